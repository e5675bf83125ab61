#pragma once
// Printing a report as the report's own pages, text kept as text, fitted to
// the paper chosen in Page Setup: "Print to File" gets that PDF itself, a
// printer gets it through the CUPS queue, which takes PDF as it stands.

#include "pdf/PDFObject.h"
#include "runtime/Result.h"
#include "ui/reports/ReportPrinter.h"

#include <QString>

class QPagedPaintDevice;

namespace ReportPrinting {

// The printer's paper and its printable area, in points.
PDFSheet SheetFor(const QPagedPaintDevice& printer);

// Hands a PDF file to the printer's CUPS queue with the copies, sides and
// paper chosen (ReportPrinter::QueueOptions). When CUPS cannot be reached or refuses the job, answers why
// (the failure's message, for the window to show).
[[nodiscard]] Result<void> SubmitToPrinter(const QString& pdfPath, const PrintQueueOptions& chosen,
                                           const QString& title);

} // namespace ReportPrinting
