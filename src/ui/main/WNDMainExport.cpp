// The main window's XML export of the results table.

#include "ui/main/WNDMain.h"

#include "common/TextFileWriter.h"
#include "db/XSLsamples.h"
#include "runtime/Localization.h"
#include "ui/results/ResultsExport.h"
#include "ui/results/ResultsPane.h"
#include "widgets/base/StandardDialogs.h"
#include "widgets/lists/MegaListbox.h"
#include "widgets/lists/cLSTWebSites.h"

namespace {
QV_LOCALIZED(kExportTableAsXML, "WNDMain", "Export Table As XML")
} // namespace

void WNDMain::ExportAsXML() {
    if (!results_->CanExport()) {
        return;
    }
    Dialogs::FileRequest request;
    request.kind = QStringLiteral("save");
    request.prompt = kExportTableAsXML();
    request.suggestedName =
        ResultsExport::SuggestedName(LSTWebSites->Cell(LSTWebSites->ListIndex(), 0), QStringLiteral("-ranking.xml"));
    request.parent = this;
    const std::optional<QString> path = Dialogs::ChooseFile(request);
    if (!path || path->isEmpty() || !results_->TableStillOfItsWebsite()) {
        return;
    }
    // The document is complete before the file is touched: a table that
    // yields none (its error already shown) leaves the file as it was.
    const QDomDocument document = LSTResults->AsXML();
    if (document.documentElement().isNull()) {
        return;
    }
    if (const Result<void> written = TextFileWriter::Write(*path, XSLsamples::xmlclean(document)); !written) {
        Dialogs::ShowFailureOver(written.failure(), this);
    }
}

bool WNDMain::_FileExportAsXML_Action() {
    ExportAsXML();
    return true;
}
