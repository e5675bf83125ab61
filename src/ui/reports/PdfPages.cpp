#include "ui/reports/PdfPages.h"

#include "runtime/LateLibrary.h"
#include "runtime/Localization.h"

namespace {
//: What is lost when the PDF module cannot be loaded.
QV_LOCALIZED(kPreview, "PdfPages", "The report preview")
} // namespace

Result<std::unique_ptr<PdfPages>> MakePdfPages() {
    static LateLibrary module(LateLibrary::ModulePath(QStringLiteral("quorvane-pdf")), kPreview());
    static PdfPages* (*make)() = nullptr;
    if (!module.Load({{"QvPdfPages", make}})) {
        return Failures::Caution(module.Failure());
    }
    return std::unique_ptr<PdfPages>(make());
}
