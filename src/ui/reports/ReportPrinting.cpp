/*
 * Measures the chosen paper for the PDF layout and queues a finished PDF through CUPS. SheetFor
 * reads only the paint device's page layout. SubmitToPrinter gets its entry points from LoadCups,
 * turns the dialog's choices into name and value pairs, and returns a Caution failure when there
 * is no print function or no job results.
 */
#include "ui/reports/ReportPrinting.h"

#include <QPageLayout>
#include <QPagedPaintDevice>
#include <dlfcn.h>
#include <utility>
#include <vector>

namespace ReportPrinting {

PDFSheet SheetFor(const QPagedPaintDevice& printer) {
    const QPageLayout layout = printer.pageLayout();
    const QRectF paper = layout.fullRect(QPageLayout::Point);
    QRectF area = layout.paintRect(QPageLayout::Point);
    // An empty printable area falls back to the whole sheet, so the page still has room to be laid
    // out.
    if (area.isEmpty()) {
        area = paper;
    }
    PDFSheet sheet;
    sheet.width = paper.width();
    sheet.height = paper.height();
    sheet.areaLeft = area.left();
    sheet.areaTop = area.top();
    sheet.areaWidth = area.width();
    sheet.areaHeight = area.height();
    return sheet;
}

namespace {

// The part of the CUPS client library a job needs, loaded when first used
// (the print dialog has already talked to the same library).
struct CupsOption {
    char* name;
    char* value;
};
using PrintFileFn = int (*)(const char*, const char*, const char*, int, CupsOption*);
using LastErrorFn = const char* (*)();

struct Cups {
    PrintFileFn printFile = nullptr;
    LastErrorFn lastError = nullptr;
};

const Cups& LoadCups() {
    // Runs once per process: a failed load is remembered too, so later calls see the same null
    // pointers. The library is never closed, which keeps the function pointers valid.
    static const Cups cups = [] {
        Cups c;
        void* lib = dlopen("libcups.so.2", RTLD_NOW | RTLD_LOCAL);
        if (lib) {
            c.printFile = reinterpret_cast<PrintFileFn>(dlsym(lib, "cupsPrintFile"));
            c.lastError = reinterpret_cast<LastErrorFn>(dlsym(lib, "cupsLastErrorString"));
        }
        return c;
    }();
    return cups;
}

} // namespace

Result<void> SubmitToPrinter(const QString& pdfPath, const PrintQueueOptions& chosen, const QString& title) {
    const Cups& cups = LoadCups();
    if (!cups.printFile) {
        return Failures::Caution(QStringLiteral("the printing system (CUPS) is not installed"));
    }
    const QByteArray name = chosen.printer.toUtf8();
    const QByteArray file = pdfPath.toLocal8Bit();
    const QByteArray job = title.toUtf8();
    std::vector<std::pair<QByteArray, QByteArray>> values = {
        {"copies", QByteArray::number(std::max(1, chosen.copies))},
        {"sides", chosen.sides},
        {"media", chosen.media},
    };
    // Collation matters only between copies: one copy sends three options, two copies send four.
    if (chosen.copies > 1) {
        values.emplace_back("collate", chosen.collate ? "true" : "false");
    }
    // These entries only point into the byte arrays held by values, which must stay unchanged
    // until printFile returns.
    std::vector<CupsOption> options;
    options.reserve(values.size());
    for (auto& [key, value] : values) {
        options.push_back(CupsOption{key.data(), value.data()});
    }
    const int id =
        cups.printFile(name.constData(), file.constData(), job.constData(), int(options.size()), options.data());
    // CUPS answers with a positive job id, or 0 when it failed.
    if (id <= 0) {
        const char* why = cups.lastError ? cups.lastError() : nullptr;
        return Failures::Caution(why ? QString::fromUtf8(why) : QStringLiteral("the printer refused the job"));
    }
    return {};
}

} // namespace ReportPrinting
