// PdfPages over Qt Pdf, built as the module quorvane-pdf.so that the report
// preview loads when it first opens a document (ui/reports/PdfPages.cpp). It
// links Qt Gui and Qt Pdf only and uses no code of the program but the
// header's interface.

#include "ui/reports/PdfPages.h"

#include <QPdfDocument>
#include <QPdfSelection>

namespace {

class QtPdfPages : public PdfPages {
public:
    bool Load(const QString& path) override { return document_.load(path) == QPdfDocument::Error::None; }
    int PageCount() const override { return document_.pageCount(); }
    QSizeF PagePointSize(int index) const override { return document_.pagePointSize(index); }
    QImage Render(int index, QSize size) override { return document_.render(index, size); }
    QString PageText(int index) override {
        return index >= 0 && index < document_.pageCount() ? document_.getAllText(index).text() : QString();
    }

private:
    QPdfDocument document_;
};

} // namespace

// The module's one entry: a new reader, owned by the caller.
extern "C" Q_DECL_EXPORT PdfPages* QvPdfPages() {
    return new QtPdfPages();
}
