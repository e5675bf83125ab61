#pragma once
// Writes a PDFDocument as a PDF 1.5 file (atomically: a failed, cancelled or
// interrupted write leaves an existing file as it was) or into memory, with
// progress reports and cancellation through a PDFWriteEventListener.
//
// Every write ends by clearing its objects, whatever way it ends; a written
// document is consumed (its pages lose their content objects).

#include "pdf/PDFObject.h"

#include <QString>
#include <optional>

class PDFDocument;

class PDFDocumentWriter {
public:
    PDFDocumentWriter();
    ~PDFDocumentWriter();

    PDFDocument* SourceDocument = nullptr;
    // Embed system fonts where their embedding permission allows it.
    bool EmbedFonts = false;
    // The sheet every page is printed on (a printer's paper); none: each page
    // keeps its own size.
    std::optional<PDFSheet> Sheet;

    // False without a document, when the file cannot be written, on a
    // PDFDocumentException (given to the listener) and on cancellation.
    bool WriteToFile(const QString& path, PDFWriteEventListener* listener = nullptr);
    // Sets `out` only on success.
    bool WriteToString(QByteArray& out, PDFWriteEventListener* listener = nullptr);
    bool WriteDocument(PDFWriteable* sink, PDFWriteEventListener* listener = nullptr);

    // Why the last write failed, for the user; empty after a success. A file
    // that could not be written is told by its cause and place
    // (runtime/WriteFailure.h: the disk that is full, the folder that is
    // read-only, gone or refused).
    QString ErrorString() const { return mErrorString; }

protected:
    // Fills `objects` (the array a write owns): header, catalog, page tree,
    // outline, the pages with what they need, information, xref, trailer.
    void CreateObjectArray(PDFObjectArray& objects);
    // Clears every object, the array and the font cache of the write.
    void DeleteObjectArray(PDFObjectArray& objects, bool yield = true);

private:
    bool mCombinePageResources = false;
    bool mCompress = false;
    std::shared_ptr<PDFFontCache> mFontCache;
    QString mErrorString;
};
