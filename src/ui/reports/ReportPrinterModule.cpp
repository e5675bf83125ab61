// ReportPrinter over Qt Print Support, built as the module quorvane-print.so
// that the report window loads when the first print starts
// (ui/reports/ReportPrinter.cpp). It links Qt Widgets and Qt Print Support
// only and uses no code of the program but the header's interface.

#include "ui/reports/ReportPrinter.h"

#include <QPageSetupDialog>
#include <QPrintDialog>
#include <QPrinter>

namespace {

class QtReportPrinter : public ReportPrinter {
public:
    bool AskPageSetup(QWidget* parent) override {
        QPageSetupDialog dialog(&printer_, parent);
        return dialog.exec() == QDialog::Accepted;
    }
    bool AskPrinter(QWidget* parent) override {
        QPrintDialog dialog(&printer_, parent);
        return dialog.exec() == QDialog::Accepted;
    }
    QPagedPaintDevice& Pages() override { return printer_; }
    bool ToFile() const override { return printer_.outputFormat() == QPrinter::PdfFormat; }
    QString OutputFile() const override { return printer_.outputFileName(); }
    PrintQueueOptions QueueOptions() const override {
        PrintQueueOptions options;
        options.printer = printer_.printerName();
        options.copies = std::max(1, printer_.copyCount());
        options.collate = printer_.collateCopies();
        options.sides = Sides();
        options.media = printer_.pageLayout().pageSize().key().toUtf8();
        return options;
    }

private:
    QByteArray Sides() const {
        switch (printer_.duplex()) {
        case QPrinter::DuplexLongSide:
            return "two-sided-long-edge";
        case QPrinter::DuplexShortSide:
            return "two-sided-short-edge";
        case QPrinter::DuplexAuto:
            return printer_.pageLayout().orientation() == QPageLayout::Landscape ? "two-sided-short-edge"
                                                                                 : "two-sided-long-edge";
        case QPrinter::DuplexNone:
            break;
        }
        return "one-sided";
    }

    QPrinter printer_{QPrinter::HighResolution};
};

} // namespace

// The module's one entry: a new printer, owned by the caller.
extern "C" Q_DECL_EXPORT ReportPrinter* QvReportPrinter() {
    return new QtReportPrinter();
}
