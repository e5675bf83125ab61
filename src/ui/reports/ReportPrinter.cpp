#include "ui/reports/ReportPrinter.h"

#include "runtime/LateLibrary.h"
#include "runtime/Localization.h"

namespace {
//: What is lost when the printing module cannot be loaded.
QV_LOCALIZED(kPrinting, "ReportPrinter", "Printing")
} // namespace

Result<std::unique_ptr<ReportPrinter>> MakeReportPrinter() {
    static LateLibrary module(LateLibrary::ModulePath(QStringLiteral("quorvane-print")), kPrinting());
    return module.Make<ReportPrinter>("QvReportPrinter");
}
