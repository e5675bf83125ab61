#pragma once
// The contract of every indirect object of a written PDF file, the listener of a
// write and the per-write settings handed to pages and fonts.
//
// A write runs in three passes over one object array: every object appends
// itself and what it depends on (_AddObjects; an object's number is its
// position), every object writes its text in array order with the byte offset
// at which it starts (_WritePDFCode, by default the text of _GetPDFCode), and
// every object drops its references (_ClearReferences).

#include <QByteArray>
#include <algorithm>
#include <memory>
#include <optional>
#include <vector>

class PDFObject;
class PDFDocumentPagesObject;
class PDFResourcesDictionary;
class PDFFontCache;
class PDFDocumentException;
class PDFWriteable;

using PDFObjectArray = std::vector<std::shared_ptr<PDFObject>>;

// Settings of one write.
// The sheet pages are printed on, in points: its size, and the part of it
// (top-left based) every page is fitted into, scaled with its proportions
// kept and centred.
struct PDFSheet {
    double width = 0;
    double height = 0;
    double areaLeft = 0;
    double areaTop = 0;
    double areaWidth = 0;
    double areaHeight = 0;
};

struct PDFDocumentInfoForPDFPage {
    std::shared_ptr<PDFResourcesDictionary> ResourcesObject; // shared by all pages; none: one per page
    std::shared_ptr<PDFDocumentPagesObject> PagesObject;
    bool EmbedFonts = false;
    bool Compress = false;
    // The fonts of this write, one object per resolved face.
    std::shared_ptr<PDFFontCache> FontCache;
    // None: each page is its own sheet.
    std::optional<PDFSheet> Sheet;
};

class PDFObject : public std::enable_shared_from_this<PDFObject> {
public:
    virtual ~PDFObject() = default;
    // Records the offset and answers the object's complete text.
    virtual QByteArray _GetPDFCode(qint64 byteOffset) = 0;
    // The same text written to the sink; answers its length. Large objects
    // write their parts without first joining them.
    virtual qint64 _WritePDFCode(PDFWriteable& sink, qint64 byteOffset);
    // Appends the objects this one needs (not yet in the array), then itself.
    virtual void _AddObjects(PDFObjectArray& objects, const PDFDocumentInfoForPDFPage* settings) = 0;
    // The object number, -1 for the unnumbered parts (header, xref, trailer).
    virtual int _GetObjectIndex() const = 0;
    virtual qint64 _GetByteOffset() const = 0;
    virtual void _ClearReferences() = 0;

protected:
    // Appends this object and answers its number.
    int AppendSelf(PDFObjectArray& objects) {
        objects.push_back(shared_from_this());
        return static_cast<int>(objects.size()) - 1;
    }
};

// Numbered objects keep their number and offset.
class PDFNumberedObject : public PDFObject {
public:
    // By default an object needs nothing else: it appends itself.
    void _AddObjects(PDFObjectArray& objects, const PDFDocumentInfoForPDFPage*) override {
        mObjectIndex = AppendSelf(objects);
    }
    int _GetObjectIndex() const override { return mObjectIndex; }
    qint64 _GetByteOffset() const override { return mByteOffset; }

protected:
    int mObjectIndex = 0;
    qint64 mByteOffset = 0;
};

// Progress and errors of a write.
class PDFWriteEventListener {
public:
    virtual ~PDFWriteEventListener() = default;
    // Fraction 0.0 … 1.0 after each object; true cancels the write.
    virtual bool UpdateProgress(double fractionDone) = 0;
    // Once, when a PDFDocumentException ends a write.
    virtual void ErrorOccurred(const PDFDocumentException& error) = 0;
};

// A byte sink a write goes to.
class PDFWriteable {
public:
    virtual ~PDFWriteable() = default;
    virtual void Write(const QByteArray& bytes) = 0;
    virtual void Flush() {}
    virtual bool WriteError() const = 0;
};

// The in-memory sink of WriteToString.
class PDFBufferedStringWriter : public PDFWriteable {
public:
    void Write(const QByteArray& bytes) override {
        // Grown by doubling, so that a document's bytes are copied a bounded
        // number of times whatever the number of objects.
        const qsizetype needed = mBuffer.size() + bytes.size();
        if (needed > mBuffer.capacity()) {
            mBuffer.reserve(std::max<qsizetype>(needed, 2 * mBuffer.capacity()));
        }
        mBuffer.append(bytes.constData(), bytes.size());
    }
    bool WriteError() const override { return false; }
    const QByteArray& DataString() const { return mBuffer; }

private:
    QByteArray mBuffer;
};

inline qint64 PDFObject::_WritePDFCode(PDFWriteable& sink, qint64 byteOffset) {
    const QByteArray code = _GetPDFCode(byteOffset);
    sink.Write(code);
    return code.size();
}
