#pragma once
// The printer a report is printed on: Page Setup, the print dialog, and what
// the print job needs from the choice made there.
//
// Qt Print Support lives in the module quorvane-print.so
// (ReportPrinterModule.cpp), which MakeReportPrinter loads when the first
// print starts: the program does not link it, so no start waits for it.
// Main thread.

#include "runtime/Result.h"

#include <QByteArray>
#include <QString>
#include <memory>

class QPagedPaintDevice;
class QWidget;

// What a printer queue is asked for, as the print dialog left it.
struct PrintQueueOptions {
    QString printer;
    int copies = 1;
    bool collate = false;
    // The CUPS "sides" value ("one-sided", "two-sided-long-edge", ...).
    QByteArray sides;
    // The paper's key ("A4", "Letter", ...).
    QByteArray media;
};

class ReportPrinter {
public:
    virtual ~ReportPrinter() = default;
    // Page Setup and the print dialog, as modal windows over `parent`; false
    // when the user cancels.
    virtual bool AskPageSetup(QWidget* parent) = 0;
    virtual bool AskPrinter(QWidget* parent) = 0;
    // The printer as a paint device (a QPrinter, high resolution): its paper
    // and printable area, and the sheets painted on it.
    virtual QPagedPaintDevice& Pages() = 0;
    // "Print to File" was chosen, into OutputFile (empty when none was named).
    virtual bool ToFile() const = 0;
    virtual QString OutputFile() const = 0;
    virtual PrintQueueOptions QueueOptions() const = 0;
};

// A printer set to the system's default, or, when the module cannot be
// loaded, the failure that says so in plain words, naming the module and the
// reason.
Result<std::unique_ptr<ReportPrinter>> MakeReportPrinter();
