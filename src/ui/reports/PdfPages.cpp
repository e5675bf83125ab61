#include "ui/reports/PdfPages.h"

#include "runtime/LateLibrary.h"
#include "runtime/Localization.h"

namespace {
//: What is lost when the PDF module cannot be loaded.
QV_LOCALIZED(kPreview, "PdfPages", "The report preview")
} // namespace

Result<std::unique_ptr<PdfPages>> MakePdfPages() {
    static LateLibrary module(LateLibrary::ModulePath(QStringLiteral("quorvane-pdf")), kPreview());
    return module.Make<PdfPages>("QvPdfPages");
}
