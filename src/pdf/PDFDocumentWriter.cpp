/*
 * Turns a document into an ordered array of PDF objects and writes that array to a sink, adding up
 * the byte counts so that each object learns the offset where it begins. WriteToFile and
 * WriteToString supply the sink and hand over to WriteDocument, which fills the array through
 * CreateObjectArray, writes it front to back and clears it through DeleteObjectArray. The font
 * cache and the error text belong to the writer, so one writer serves one write at a time.
 */
#include "pdf/PDFDocumentWriter.h"

#include "pdf/PDFDocument.h"
#include "pdf/PDFDocumentException.h"
#include "pdf/PDFFont.h"
#include "runtime/Localization.h"
#include "runtime/RuntimeException.h"
#include "runtime/Thread.h"
#include "runtime/WriteFailure.h"

#include <QFileInfo>
#include <QSaveFile>
#include <cerrno>

namespace {
QV_LOCALIZED(kWriteCancelled, "PDFDocumentWriter", "The PDF document was not written: the write was cancelled.")

// The file sink: everything goes to a temporary file that replaces the target
// only when the whole document was written. The system's error number of the
// first refused write is kept for the words: later calls may change errno.
class SaveFileSink : public PDFWriteable {
public:
    explicit SaveFileSink(QSaveFile& file) : mFile(file) {}
    void Write(const QByteArray& bytes) override {
        if (mError) {
            return;
        }
        // Zeroed first, so a short write that sets no error number is not reported with one left
        // by an earlier call.
        errno = 0;
        if (mFile.write(bytes) != bytes.size()) {
            mError = true;
            mErrno = errno;
        }
    }
    bool WriteError() const override { return mError; }
    int Errno() const { return mErrno; }

private:
    QSaveFile& mFile;
    bool mError = false;
    int mErrno = 0;
};

} // namespace

PDFDocumentWriter::PDFDocumentWriter() = default;
PDFDocumentWriter::~PDFDocumentWriter() = default;

bool PDFDocumentWriter::WriteToFile(const QString& path, PDFWriteEventListener* listener) {
    mErrorString.clear();
    if (!SourceDocument) {
        return false;
    }
    if (path.isEmpty()) {
        throw NilObjectException(QStringLiteral("No file to write the PDF document to."));
    }
    QSaveFile file(path);
    errno = 0;
    if (!file.open(QIODevice::WriteOnly)) {
        mErrorString = WriteFailure::Reason(file, errno);
        return false;
    }
    SaveFileSink sink(file);
    bool ok = false;
    try {
        ok = WriteDocument(&sink, listener);
    } catch (...) {
        file.cancelWriting();
        throw;
    }
    if (!ok) {
        // A document error and a cancellation also end in false, but both have set their text by
        // then. The system's reason fills in when the sink refused bytes and no text stands yet.
        if (sink.WriteError() && mErrorString.isEmpty()) {
            mErrorString = WriteFailure::Reason(file, sink.Errno());
        }
        file.cancelWriting();
        return false;
    }
    mErrorString = WriteFailure::Commit(file);
    if (!mErrorString.isEmpty()) {
        return false;
    }
    return true;
}

bool PDFDocumentWriter::WriteToString(QByteArray& out, PDFWriteEventListener* listener) {
    mErrorString.clear();
    if (!SourceDocument) {
        return false;
    }
    PDFBufferedStringWriter sink;
    if (!WriteDocument(&sink, listener)) {
        return false;
    }
    out = sink.DataString();
    return true;
}

bool PDFDocumentWriter::WriteDocument(PDFWriteable* sink, PDFWriteEventListener* listener) {
    if (!SourceDocument || !sink) {
        return false;
    }
    PDFObjectArray objects;
    // Whatever way the write ends (result, document error, any other exception,
    // a killed thread), its objects are cleared and no page keeps the marks and
    // numbers of this write. On the normal paths the clearing yields to other
    // threads; while an exception unwinds it must not.
    struct Cleanup {
        PDFDocumentWriter* writer;
        PDFObjectArray& objects;
        bool done = false;
        void Run(bool yield) {
            done = true;
            writer->DeleteObjectArray(objects, yield);
            PDFDocument* doc = writer->SourceDocument;
            // Goes over the document's pages rather than the array, so a page that was marked but
            // not yet listed when an exception struck is reset as well.
            for (int i = 0; i < doc->PageCount(); ++i) {
                doc->Page(i)->_ResetWriteState();
            }
        }
        ~Cleanup() {
            if (!done) {
                Run(false);
            }
        }
    } cleanup{this, objects};
    const auto finish = [&cleanup](bool result) {
        cleanup.Run(true);
        return result;
    };
    const auto fail = [&](const PDFDocumentException& e) {
        mErrorString = e.Message();
        if (listener) {
            listener->ErrorOccurred(e);
        }
        return finish(false);
    };

    try {
        CreateObjectArray(objects);
    } catch (const PDFDocumentException& e) {
        return fail(e);
    }

    // Header, cross-reference table and trailer are added to every array, so last is at least 2
    // and the division below never meets zero. With 11 objects last is 10 and the progress runs 0,
    // 0.1 and so on up to 1.
    const size_t last = objects.size() - 1;
    qint64 offset = 0;
    for (size_t i = 0; i <= last; ++i) {
        try {
            offset += objects[i]->_WritePDFCode(*sink, offset);
        } catch (const PDFDocumentException& e) {
            return fail(e);
        }
        if (sink->WriteError()) {
            return finish(false);
        }
        if (listener && listener->UpdateProgress(static_cast<double>(i) / static_cast<double>(last))) {
            mErrorString = kWriteCancelled();
            return finish(false);
        }
        Thread::Yield();
    }
    // Flushed before the last look at the error, so a failure that shows up while flushing still
    // makes the write fail.
    sink->Flush();
    return finish(!sink->WriteError());
}

// Lists the objects without making their text, so links can be completed after an object was
// added: the page tree is listed before the pages and receives them in the loop below.
void PDFDocumentWriter::CreateObjectArray(PDFObjectArray& objects) {
    mFontCache = std::make_shared<PDFFontCache>();

    std::make_shared<PDFDocumentHeader>()->_AddObjects(objects, nullptr);
    auto catalog = std::make_shared<PDFDocumentCatalogObject>();
    catalog->_AddObjects(objects, nullptr);
    auto pages = std::make_shared<PDFDocumentPagesObject>();
    catalog->PagesObject = pages;
    pages->_AddObjects(objects, nullptr);

    const auto& outline = SourceDocument->Outline;
    // An outline without a title borrows the document's and keeps it after the write. When both
    // are empty the outline is left out.
    if (outline && outline->Title.isEmpty()) {
        outline->Title = SourceDocument->Title;
    }
    if (outline && !outline->Title.isEmpty()) {
        catalog->OutlinesObject = outline;
        outline->_AddObjects(objects, nullptr);
    }

    PDFDocumentInfoForPDFPage settings;
    settings.ResourcesObject = pages->ResourcesDictionary;
    settings.PagesObject = pages;
    settings.EmbedFonts = EmbedFonts;
    settings.Sheet = Sheet;
    settings.Compress = mCompress;
    settings.FontCache = mFontCache;
    (void)mCombinePageResources;
    for (int i = 0; i < SourceDocument->PageCount(); ++i) {
        const auto page = SourceDocument->Page(i);
        page->_AddObjects(objects, &settings);
        pages->Pages.push_back(page);
        Thread::Yield();
    }

    auto info = std::make_shared<PDFDocumentInfoObject>(SourceDocument);
    info->_AddObjects(objects, nullptr);
    auto xref = std::make_shared<PDFDocumentCrossReferenceTable>();
    xref->ObjectArray = &objects;
    xref->_AddObjects(objects, nullptr);
    auto footer = std::make_shared<PDFDocumentFooter>();
    footer->XrefTable = xref;
    footer->DocumentInfoObject = info;
    footer->DocumentCatalogObject = catalog;
    footer->_AddObjects(objects, nullptr);
}

void PDFDocumentWriter::DeleteObjectArray(PDFObjectArray& objects, bool yield) {
    // References go before the array is emptied, because the objects hold shared pointers to each
    // other: the page tree holds its pages and a page its page tree. Such a ring would keep itself
    // alive.
    for (const auto& object : objects) {
        object->_ClearReferences();
        if (yield) {
            Thread::Yield();
        }
    }
    objects.clear();
    // The fonts written were cleared above and hold no font data any more, so the next write must
    // start with a new cache.
    mFontCache.reset();
}
