#pragma once
// The report preview: shows a PDF file as one tall stack of pages, every page
// counted with the size of page 1, and draws at each paint only the page at
// the top of the view and the one after it. The user scrolls with the scroll
// bars, the wheel (5 positions per unit) or by dragging the page with the
// hand; while the vertical position changes a badge shows the page number.
// Without a document it shows a panel: "Preparing the report…" while its owner
// says a rendering is under way (SetRendering), else the no-report message. Prints
// through its owner's OnPrint when one is set (the report window prints its
// own pages); otherwise one sheet per page, each page a picture fitted to the
// printable area.
//
// A page wider than the view follows the horizontal scroll bar; a narrower
// one is centred. Main thread; the page loops yield to cooperative threads.

#include "runtime/Graphics.h"

#include <QImage>
#include <QPointer>
#include <QWidget>
#include <functional>
#include <memory>

class DoubleBufferCanvas;
class PdfPages;
class ReportPrinter;
class QScrollBar;
class QTimer;

class cPDFViewers : public QWidget {
    Q_OBJECT
public:
    explicit cPDFViewers(QWidget* parent = nullptr);
    ~cPDFViewers() override;

    // Opens the file and shows it; the scroll positions stay within the new
    // ranges. A file that is no PDF shows "Failed to open PDF file!" and leaves
    // no document (so does a program whose PDF module cannot be loaded, with
    // the reason); one without pages shows the no-document panel.
    void OpenPDF(const QString& path);
    // Lets go of the document (no repaint; the ranges stay).
    void ClosePDF();
    // Page setup and print dialogs, then one sheet per page (a program whose
    // printing module cannot be loaded says why and prints nothing).
    void PrintPDF();
    // Prints every page on the printer, one sheet each, fitted to the
    // printable area (through OnPrint when set). False without a document or
    // when printing failed.
    bool PrintTo(ReportPrinter& printer);
    // The owner's printing of the document shown, given the chosen printer.
    std::function<bool(ReportPrinter& printer)> OnPrint;
    // The page (from 1) at a document position.
    int GetPageFromY(qint64 y);

    bool HasDocument() const { return pdf != nullptr; }
    // A rendering of the report is under way (the panel says so instead of
    // the no-report message until a document shows or the rendering failed).
    void SetRendering(bool on);
    bool Rendering() const { return rendering_; }
    // The text the panel shows without a document.
    QString NoDocumentText() const;
    // The text of the document's pages, as a screen reader reads it (empty
    // without a document).
    QString DocumentText() const { return documentText_; }
    int PageCount = 0;
    qint64 PageHeight = 0;
    qint64 DocumentHeight = 0;
    int PageWidth = 0;
    bool IsScrolling = false;

    DoubleBufferCanvas* pictureCanvas = nullptr;
    QScrollBar* verticalScroll = nullptr;
    QScrollBar* horizontalScroll = nullptr;
    QTimer* scrolltimer = nullptr;

protected:
    void DrawMe(Graphics& g);
    void resizeEvent(QResizeEvent* e) override;

    int lastX = 0;
    int lastY = 0;
    float scale = 1.0f;
    bool rendering_ = false;
    QString documentText_;
    std::unique_ptr<PdfPages> pdf;

private:
    // Names the preview for a screen reader and gives it the notice it shows
    // while it has no document.
    void UpdateSpokenText();
    void updateMeasurements();
    void repaint();
    // Page n (from 1) rendered at its size in page 1's points; null beyond the
    // document.
    QImage RenderPage(int page, int width, int height);
    void DrawBadge(Graphics& g, int page);
    void DrawNoDocument(Graphics& g);
    bool pictureCanvas_MouseDown(int x, int y);
    void pictureCanvas_MouseDrag(int x, int y);
    void pictureCanvas_MouseUp(int x, int y);
    void pictureCanvas_MouseMove(int x, int y);
    bool pictureCanvas_MouseWheel(int x, int y, int dx, int dy);
};
