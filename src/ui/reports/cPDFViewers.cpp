/*
 * Shows a PDF report as a scrolling column of pages, and prints it. OpenPDF loads the document and
 * takes the first page's size as the size of each page, so the scroll bars' values are plain
 * distances down and across the document. A drag or wheel turn only changes a bar's value; that
 * triggers a redraw, and DrawMe works out from the values which two pages to render. Without a
 * document the same canvas shows a message panel. Changes to the document, its text or the
 * rendering flag must be followed by UpdateSpokenText, so that screen readers keep up.
 */
#include "ui/reports/cPDFViewers.h"

#include "common/LocalizedStrings.h"
#include "common/MGlobals.h"
#include "runtime/Dialogs.h"
#include "runtime/Picture.h"
#include "runtime/Thread.h"
#include "ui/reports/PdfPages.h"
#include "ui/reports/ReportPrinter.h"
#include "widgets/controls/DoubleBufferCanvas.h"

#include <QApplication>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QScrollBar>
#include <QTimer>

namespace {
QV_LOCALIZED(kFailedToOpenPDFFile, "cPDFViewers", "Failed to open PDF file!")
QV_LOCALIZED(kPreparingTheReport, "cPDFViewers", "Preparing the report\u2026")
//: Name a screen reader says for the report window's preview of the report.
QV_LOCALIZED(kReportPreviewName, "cPDFViewers", "Report Preview")

const QColor kGrey(128, 128, 128);
const QColor kPanel(85, 85, 85);
constexpr int kBar = 16;
// The finest a printed page is rasterised, in dots per inch.
constexpr double kPrintDpi = 300.0;
} // namespace

cPDFViewers::cPDFViewers(QWidget* parent) : QWidget(parent) {
    resize(391, 330);
    pictureCanvas = new DoubleBufferCanvas(this);
    pictureCanvas->setFocusPolicy(Qt::NoFocus);
    verticalScroll = new QScrollBar(Qt::Vertical, this);
    horizontalScroll = new QScrollBar(Qt::Horizontal, this);
    for (QScrollBar* bar : {verticalScroll, horizontalScroll}) {
        bar->setRange(0, 0);
        bar->setValue(0);
        bar->setSingleStep(1);
        bar->setPageStep(20);
        bar->setTracking(true);
        bar->setFocusPolicy(Qt::StrongFocus);
        // Read as "Report Preview, vertical scroll bar".
        bar->setAccessibleName(kReportPreviewName());
    }
    scrolltimer = new QTimer(this);
    scrolltimer->setInterval(500);
    scrolltimer->setSingleShot(true);

    pictureCanvas->OnPaint = [this](Graphics& g) { DrawMe(g); };
    pictureCanvas->OnMouseDown = [this](int x, int y) { return pictureCanvas_MouseDown(x, y); };
    pictureCanvas->OnMouseDrag = [this](int x, int y) { pictureCanvas_MouseDrag(x, y); };
    pictureCanvas->OnMouseUp = [this](int x, int y) { pictureCanvas_MouseUp(x, y); };
    pictureCanvas->OnMouseMove = [this](int x, int y) { pictureCanvas_MouseMove(x, y); };
    pictureCanvas->OnMouseWheel = [this](int x, int y, int dx, int dy) {
        return pictureCanvas_MouseWheel(x, y, dx, dy);
    };
    connect(verticalScroll, &QScrollBar::valueChanged, this, [this] {
        // DrawMe shows the page number while this flag is set and then clears it. Each scroll
        // restarts the single-shot timer, so 500 ms after the last one the flag is down and a
        // plain redraw takes the number away.
        IsScrolling = true;
        repaint();
        scrolltimer->start();
    });
    connect(horizontalScroll, &QScrollBar::valueChanged, this, [this] { repaint(); });
    connect(scrolltimer, &QTimer::timeout, this, [this] {
        if (!IsScrolling) {
            repaint();
        }
    });
    setAttribute(Qt::WA_OpaquePaintEvent);
    UpdateSpokenText();
}

void cPDFViewers::UpdateSpokenText() {
    setAccessibleName(kReportPreviewName());
    setAccessibleDescription(pdf ? documentText_ : NoDocumentText());
}

cPDFViewers::~cPDFViewers() = default;

void cPDFViewers::resizeEvent(QResizeEvent* e) {
    QWidget::resizeEvent(e);
    // The bars take 16 at the right and bottom: a 391 by 330 control leaves 375 by 314 for the
    // canvas. A tiny control gives 0, not a negative size.
    const int w = std::max(0, width() - kBar);
    const int h = std::max(0, height() - kBar);
    pictureCanvas->setGeometry(0, 0, w, h);
    verticalScroll->setGeometry(w, 0, kBar, h);
    horizontalScroll->setGeometry(0, h, w, kBar);
    updateMeasurements();
}

void cPDFViewers::OpenPDF(const QString& path) {
    Result<std::unique_ptr<PdfPages>> made = MakePdfPages();
    std::unique_ptr<PdfPages> doc = made ? std::move(*made) : nullptr;
    // Either failure, no reader or a file that will not load, also drops the document shown
    // before. Only the first comes with a message to add.
    if (!doc || !doc->Load(path)) {
        pdf.reset();
        documentText_.clear();
        UpdateSpokenText();
        Dialogs::MessageRequest r;
        r.message = kFailedToOpenPDFFile();
        r.explanation = made ? QString() : made.failure().message;
        Dialogs::ShowMessage(r);
        return;
    }
    pdf = std::move(doc);
    PageCount = pdf->PageCount();
    // A screen reader reads the report's text where a sighted user reads the pages.
    QStringList pages;
    for (int i = 0; i < PageCount; ++i) {
        pages << pdf->PageText(i).trimmed();
    }
    documentText_ = pages.join(QStringLiteral("\n\n"));
    UpdateSpokenText();
    const QSizeF first = PageCount >= 1 ? pdf->PagePointSize(0) : QSizeF();
    if (PageCount >= 1 && first.isValid() && first.width() >= 1 && first.height() >= 1) {
        // Fractions of a point are dropped: ten pages of 612 by 792 make a document 7920 high. A
        // new maximum moves a scroll bar only if its value no longer fits, so a reopened report
        // stays at its place.
        PageWidth = int(first.width());
        PageHeight = qint64(first.height());
        DocumentHeight = qint64(PageCount) * PageHeight;
        updateMeasurements();
    } else {
        // No pages, or a first page under one point in size, counts as no document, because
        // positions in the document are worked out from that page's size.
        pdf.reset();
        documentText_.clear();
        verticalScroll->setMaximum(0);
        pictureCanvas->Refresh();
        UpdateSpokenText();
    }
}

void cPDFViewers::ClosePDF() {
    pdf.reset();
    documentText_.clear();
    UpdateSpokenText();
}

void cPDFViewers::SetRendering(bool on) {
    if (rendering_ == on) {
        return;
    }
    rendering_ = on;
    UpdateSpokenText();
    // With a document open the canvas shows its pages whatever the flag says; without one the
    // panel's text has just changed.
    if (!pdf) {
        pictureCanvas->Refresh();
    }
}

QString cPDFViewers::NoDocumentText() const {
    return rendering_ ? kPreparingTheReport() : mLocalization::kCantCreateReport();
}

int cPDFViewers::GetPageFromY(qint64 y) {
    if (PageHeight <= 0 || y < PageHeight) {
        return 1;
    }
    // The page whose end is at or below y: ⌈y / PageHeight⌉.
    Thread::Yield();
    // With pages 792 high, 792 still gives page 1 (1583 / 792) and 793 gives page 2 (1584 / 792).
    return int((y + PageHeight - 1) / PageHeight);
}

void cPDFViewers::updateMeasurements() {
    // The view's size in document units. A page 612 wide in a view 400 wide at scale 1 can scroll
    // by 212; in a view wider than the page the maximum is 0, which makes DrawMe centre it.
    const double cw = pictureCanvas->width() / double(scale);
    const double ch = pictureCanvas->height() / double(scale);
    if (pdf) {
        horizontalScroll->setMaximum(int(std::max(PageWidth - cw, 0.0)));
        verticalScroll->setMaximum(int(std::max(double(DocumentHeight) - ch, 0.0)));
    }
    const int hPage = int(std::min(double(horizontalScroll->maximum()), cw));
    const int vPage = int(std::min(double(verticalScroll->maximum()), ch));
    horizontalScroll->setPageStep(std::max(hPage, 1));
    verticalScroll->setPageStep(std::max(vPage, 1));
    horizontalScroll->setSingleStep(std::max(hPage / 100, 10));
    verticalScroll->setSingleStep(std::max(vPage / 100, 10));
    repaint();
}

void cPDFViewers::repaint() {
    pictureCanvas->Redraw();
}

QImage cPDFViewers::RenderPage(int page, int width, int height) {
    // Pages count from 1 here and from 0 in PdfPages. DrawMe can ask for the page after the last
    // one and gets a null image, which it skips.
    if (!pdf || page < 1 || page > pdf->PageCount() || width <= 0 || height <= 0) {
        return QImage();
    }
    return pdf->Render(page - 1, QSize(width, height));
}

void cPDFViewers::DrawMe(Graphics& g) {
    if (!isVisible()) {
        return;
    }
    const int cw = g.Width();
    const int ch = g.Height();
    g.SetForeColor(kGrey);
    g.FillRect(0, 0, cw, ch);
    if (pdf && PageHeight > 0 && PageWidth > 0) {
        const qint64 v = verticalScroll->value();
        const int i0 = GetPageFromY(v);
        const int ph = int(PageHeight);
        const int pictureHeight = 2 * ph + 20;
        QImage strip(PageWidth, pictureHeight, QImage::Format_ARGB32_Premultiplied);
        // A new QImage holds undefined pixels, and a slot with no page stays as filled here.
        strip.fill(Qt::white);
        {
            QPainter p(&strip);
            // Slot 1 holds the page at the top, slot 0 the page after it; a
            // slot's rectangle counts from the strip's bottom.
            for (int n : {1, 0}) {
                const int page = n == 1 ? i0 : i0 + 1;
                int bottom;
                // True only for page 2 in slot 0 while page 1 is at the top. With pages 792 high
                // the strip is 1604 high: slot 1 has bottom 802 and is drawn at y = 1604 - 802 -
                // 792 = 10, slot 0 has bottom 10 and is drawn at 802. In this case bottom 0 puts
                // it at 812.
                if (page == 2 && v < PageHeight) {
                    bottom = n * ph;
                } else {
                    p.fillRect(0, n * ph, PageWidth, 10, kGrey);
                    bottom = n * ph + 10;
                }
                const QImage img = RenderPage(page, PageWidth, ph);
                if (!img.isNull()) {
                    p.drawImage(0, pictureHeight - bottom - ph, img);
                }
                Thread::Yield();
            }
        }
        // A page narrower than the view is centred on the control; a wider
        // one follows the horizontal scroll bar.
        const int x = horizontalScroll->maximum() > 0 ? -horizontalScroll->value() : (width() - PageWidth) / 2;
        // Moves the strip up by how far the view is into page i0: at 1000 with pages 792 high,
        // page 2 is on top and y is -208.
        const int y = int(-(v - qint64(i0 - 1) * PageHeight));
        g.DrawImage(strip, x, y, strip.width(), strip.height(), 0, 0, strip.width(), strip.height());
        if (IsScrolling) {
            DrawBadge(g, i0);
            IsScrolling = false;
        }
    } else {
        DrawNoDocument(g);
    }
    g.SetForeColor(kGrey);
    g.SetPenWidth(1);
    g.SetPenHeight(1);
    g.DrawRect(0, 0, cw, ch);
}

void cPDFViewers::DrawBadge(Graphics& g, int page) {
    PicturePtr badge = Picture::Create(60, 30, 32);
    if (!badge) {
        return;
    }
    Graphics* bg = badge->Graphics();
    bg->SetForeColor(QColor(0, 0, 0));
    bg->FillRect(0, 0, 60, 30);
    // The mask is white outside the rounded shape and grey inside, where DrawNoDocument uses
    // black, so the page shows faintly through the badge.
    Graphics* mask = badge->Mask()->Graphics();
    mask->SetForeColor(QColor(255, 255, 255));
    mask->FillRect(0, 0, 60, 30);
    mask->SetForeColor(kPanel);
    mask->FillRoundRect(0, 0, 60, 30, 30, 30);
    bg->SetForeColor(QColor(255, 255, 255));
    bg->SetTextSize(20);
    const QString text = QString::number(page);
    bg->DrawString(text, (60 - int(bg->StringWidth(text))) / 2, (30 - bg->TextHeight()) / 2 + bg->TextAscent());
    // The control's width includes the scroll bar, so the badge ends 4 short of the canvas edge:
    // in a control 391 wide it covers 311 to 371 of 375.
    g.DrawPicture(badge, width() - 60 - 20, 20);
}

void cPDFViewers::DrawNoDocument(Graphics& g) {
    PicturePtr panel = Picture::Create(300, 150, 32);
    if (!panel) {
        return;
    }
    Graphics* pg = panel->Graphics();
    pg->SetForeColor(kPanel);
    pg->FillRoundRect(0, 0, 300, 150, 20, 20);
    pg->SetForeColor(QColor(255, 255, 255));
    pg->SetBold(true);
    pg->DrawString(NoDocumentText(), 30, 30, 240);
    pg->SetPenWidth(3);
    pg->SetPenHeight(3);
    pg->DrawRoundRect(0, 0, 300, 150, 20, 20);
    Graphics* mask = panel->Mask()->Graphics();
    mask->SetForeColor(QColor(255, 255, 255));
    mask->FillRect(0, 0, 300, 150);
    mask->SetForeColor(QColor(0, 0, 0));
    mask->FillRoundRect(0, 0, 300, 150, 20, 20);
    g.DrawPicture(panel, int((g.Width() - 300) / 2.0), (g.Height() - 150) / 2);
}

bool cPDFViewers::pictureCanvas_MouseDown(int x, int y) {
    if (pictureCanvas->IsContextualClick()) {
        return false;
    }
    // The open hand, set by pictureCanvas_MouseMove when a bar has room to move, is what allows a
    // drag; the closed hand then marks it as under way.
    if (pictureCanvas->cursor().shape() != Qt::OpenHandCursor) {
        return false;
    }
    lastX = x;
    lastY = y;
    pictureCanvas->setCursor(Qt::ClosedHandCursor);
    return true;
}

void cPDFViewers::pictureCanvas_MouseDrag(int x, int y) {
    // The page follows the hand, so the bar moves the other way: 30 down at scale 1 takes 200 to
    // 170. The last point moves along, so each call adds only the new distance.
    horizontalScroll->setValue(int(horizontalScroll->value() - (x - lastX) / double(scale)));
    verticalScroll->setValue(int(verticalScroll->value() - (y - lastY) / double(scale)));
    lastX = x;
    lastY = y;
}

void cPDFViewers::pictureCanvas_MouseUp(int, int) {
    if (pictureCanvas->cursor().shape() == Qt::ClosedHandCursor) {
        pictureCanvas->setCursor(Qt::OpenHandCursor);
    }
}

void cPDFViewers::pictureCanvas_MouseMove(int, int) {
    const bool canMove = horizontalScroll->maximum() > 0 || verticalScroll->maximum() > 0;
    pictureCanvas->setCursor(canMove ? Qt::OpenHandCursor : Qt::ArrowCursor);
}

bool cPDFViewers::pictureCanvas_MouseWheel(int, int, int dx, int dy) {
    verticalScroll->setValue(verticalScroll->value() + 5 * dy);
    horizontalScroll->setValue(horizontalScroll->value() + 5 * dx);
    return true;
}

void cPDFViewers::PrintPDF() {
    if (!pdf) {
        QApplication::beep();
        MGlobals::MsgBox(mLocalization::kCantCreateReport(), 0, window());
        return;
    }
    Result<std::unique_ptr<ReportPrinter>> made = MakeReportPrinter();
    if (!made) {
        MGlobals::MsgBox(made.failure().message, 0, window());
        return;
    }
    const std::unique_ptr<ReportPrinter> printer = std::move(*made);
    const bool setUp = Dialogs::RunModal(QStringLiteral("page-setup"), {}, [&] {
                           return QVariant(printer->AskPageSetup(window()));
                       }).toBool();
    if (!setUp) {
        return;
    }
    const bool chosen =
        Dialogs::RunModal(QStringLiteral("print"), {}, [&] { return QVariant(printer->AskPrinter(nullptr)); }).toBool();
    if (!chosen) {
        return;
    }
    PrintTo(*printer);
}

bool cPDFViewers::PrintTo(ReportPrinter& printer) {
    if (!pdf) {
        return false;
    }
    if (OnPrint) {
        return OnPrint(printer);
    }
    QPagedPaintDevice& sheets = printer.Pages();
    QPainter painter;
    if (!painter.begin(&sheets)) {
        return false;
    }
    const QRect area = painter.viewport();
    for (int i = 1; i <= pdf->PageCount(); ++i) {
        const QSizeF points = pdf->PagePointSize(i - 1);
        if (points.width() > 0 && points.height() > 0) {
            // Fit the page into the printable area, keeping its proportions.
            const QSizeF fitted = points.scaled(area.size(), Qt::KeepAspectRatio);
            const QSizeF finest = points * (kPrintDpi / 72.0);
            // Renders at the smaller of the size on paper and 300 dpi, and drawImage stretches the
            // result to the target. A 612 by 792 page on a 5100 by 6600 area is rendered at 2550
            // by 3300; on 1275 by 1650 it is rendered at just that. Both sizes share the page's
            // proportions, so comparing widths is enough.
            const QSize pixels = (fitted.width() < finest.width() ? fitted : finest).toSize();
            const QImage image = pdf->Render(i - 1, pixels);
            const QRectF target(area.x() + (area.width() - fitted.width()) / 2,
                                area.y() + (area.height() - fitted.height()) / 2, fitted.width(), fitted.height());
            painter.drawImage(target, image);
        }
        // Painting begins on a first sheet, so a new one is asked for only between pages. A page
        // skipped for its empty size still takes up a sheet.
        if (i < pdf->PageCount()) {
            sheets.newPage();
        }
        Thread::Yield();
    }
    return painter.end();
}
