// The report window's preview requests and its output: export, print,
// publish, column widths, appearance and variables.

#include "ui/reports/WNDReports.h"

#include "common/FileCommands.h"
#include "common/MGlobals.h"
#include "runtime/Dialogs.h"
#include "runtime/Localization.h"
#include "ui/reports/ReportPrinting.h"
#include "ui/reports/WNDColumnWidths.h"
#include "ui/reports/WNDReportOptions.h"
#include "ui/reports/WNDReportsPreview.h"
#include "ui/reports/WNDVariables.h"
#include "ui/reports/cPDFViewers.h"
#include "widgets/base/StandardDialogs.h"
#include "widgets/lists/MegaListbox.h"

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>

namespace {
QV_LOCALIZED(kCantFindFile, "WNDReports", "can't find file")
QV_LOCALIZED(kExportName, "WNDReports", "Website Rank Report.pdf")
QV_LOCALIZED(kPDFFiles, "WNDReports", "PDF (*.pdf)")
//: Message of the reports window; %1: why the report could not be printed.
QV_LOCALIZED(kCouldNotPrint, "WNDReports", "The report could not be printed: %1")
QV_LOCALIZED(kReportNotExported, "WNDReports", "The report was not exported.")
QV_LOCALIZED(kReportNotPrinted, "WNDReports", "The report was not printed.")
QV_LOCALIZED(kReportNotPublished, "WNDReports", "The report was not published.")
} // namespace

// ---------------------------------------------------------------- saved state

void WNDReports::SetUnsaved() {
    // This flag and the window's modified mark change together, here and in SetSaved, so the two
    // cannot disagree.
    templateModified = true;
    setWindowModified(true);
}

void WNDReports::SetSaved() {
    templateModified = false;
    setWindowModified(false);
}

// ---------------------------------------------------------------- preview

void WNDReports::UpdateReport() {
    // The flag is good for one request only. With it set, the first UpdateReport renders without
    // marking the template and clears it; the second marks the template changed. Set it only when
    // exactly one such request follows, or a later real edit goes unmarked.
    if (DontSetSaved) {
        DontSetSaved = false;
    } else {
        SetUnsaved();
    }
    StartPreview();
}

void WNDReports::StartPreview() {
    Q_EMIT PreviewRequested();
    preview_->Request();
}

void WNDReports::RestartReDoScan() {
    // Each call begins the full second again: ticks at 0, 0.4 and 0.8 seconds give one rendering,
    // at about 1.8 seconds.
    TMRReDoScan->stop();
    TMRReDoScan->start();
    // The viewer shows the rendering state during the countdown already, before any rendering has
    // been requested.
    PDFViewer1->SetRendering(true);
}

void WNDReports::TMRReDoScan_Action() {
    UpdateReport();
}

void WNDReports::TMRUpdateReport_Action() {
    // While f is empty there is no file to show, so the viewer keeps its state and no
    // PreviewWritten goes out.
    if (!f.isEmpty()) {
        PDFViewer1->OpenPDF(f);
        PDFViewer1->SetRendering(false);
        Q_EMIT PreviewWritten(f);
    }
}

bool WNDReports::RenderTemplate(const QString& target) {
    // False here means only that no file was written for the caller; the preview has been
    // requested and follows by itself.
    if (target.isEmpty()) {
        StartPreview();
        return false;
    }
    const ReportRendering::RenderResult result = preview_->Export(target);
    // Only Failed carries a message to the user. Any other outcome that is not Written returns
    // false silently.
    if (result.outcome == ReportRendering::RenderResult::Failed) {
        MGlobals::MsgBox(result.message, 0, this);
    }
    // The website is checked only after a successful write, so a failed rendering removes no file
    // and shows no second message.
    return result.outcome == ReportRendering::RenderResult::Written &&
           StillShownAfterWriting(target, kReportNotExported());
}

bool WNDReports::StillShownAfterWriting(const QString& file, const QString& what) {
    // The rendering lets the event loop run: a website deleted meanwhile may
    // have left the report with rows of the next website under its id.
    if (WebsiteStillShown(what)) {
        return true;
    }
    QFile::remove(file);
    return false;
}

// ---------------------------------------------------------------- output

void WNDReports::ExportReport() {
    if (!WebsiteStillShown(kReportNotExported())) {
        return;
    }
    Dialogs::FileRequest request;
    request.kind = QStringLiteral("save");
    request.suggestedName = kExportName();
    request.filters = {kPDFFiles()};
    request.parent = this;
    const std::optional<QString> file = Dialogs::ChooseFile(request);
    // A dismissed dialog ends the export quietly. An empty path must stop here too, because
    // RenderTemplate would take it as a request for a new preview.
    if (!file || file->isEmpty()) {
        return;
    }
    // The question lets the event loop run: the website may be gone since.
    if (!WebsiteStillShown(kReportNotExported())) {
        return;
    }
    // The result can be dropped: RenderTemplate has already told the user of a failure.
    RenderTemplate(*file);
}

void WNDReports::PrintReport() {
    PDFViewer1->PrintPDF();
}

bool WNDReports::PrintInto(const QString& file, const PDFSheet& sheet) {
    if (!WebsiteStillShown(kReportNotPrinted())) {
        return false;
    }
    const ReportRendering::RenderResult result = preview_->Print(file, sheet);
    if (result.outcome == ReportRendering::RenderResult::Failed) {
        MGlobals::MsgBox(kCouldNotPrint().arg(result.message), 0, this);
    }
    return result.outcome == ReportRendering::RenderResult::Written &&
           StillShownAfterWriting(file, kReportNotPrinted());
}

bool WNDReports::PrintTo(ReportPrinter& printer) {
    // Worked out once, so printing to a file and printing through the queue lay out the pages for
    // the same paper.
    const PDFSheet sheet = ReportPrinting::SheetFor(printer.Pages());
    if (printer.ToFile()) {
        // "Print to File": the pages themselves, on the chosen paper.
        return !printer.OutputFile().isEmpty() && PrintInto(printer.OutputFile(), sheet);
    }
    // The folder and the PDF in it are deleted on every return from here, so SubmitToPrinter must
    // be done with the file by the time it returns.
    QTemporaryDir folder;
    if (!folder.isValid()) {
        MGlobals::MsgBox(kCouldNotPrint().arg(folder.errorString()), 0, this);
        return false;
    }
    const QString file = folder.filePath(QStringLiteral("report.pdf"));
    // PrintInto has shown the reason itself, so no message is added.
    if (!PrintInto(file, sheet)) {
        return false;
    }
    if (const Result<void> queued = ReportPrinting::SubmitToPrinter(file, printer.QueueOptions(), kExportName());
        !queued) {
        MGlobals::MsgBox(kCouldNotPrint().arg(queued.failure().message), 0, this);
        return false;
    }
    return true;
}

void WNDReports::DoEditColumnWidths() {
    // Holding the pointer keeps the section alive while the dialog is open, even if its row goes.
    const FilterDetailsPtr section = SelectedSection();
    if (!section) {
        // The command needs a section; without one there is nothing to edit.
        QApplication::beep();
        return;
    }
    WNDColumnWidths* dialog = WNDColumnWidths::Get();
    dialog->ShowMe(*section, this);
    // Read before the dialog is closed; an empty text leaves the section as it was.
    const QString widths = dialog->NewColumnWidths;
    dialog->CloseWindowNow();
    // Compares the object, not its contents: the widths are stored only if the selected row still
    // holds this very section, and an identical duplicate does not count.
    if (!widths.isEmpty() && RowSection(LSTFilters->ListIndex()) == section) {
        section->ColumnWidths = widths;
        UpdateReport();
    }
}

void WNDReports::PublishReport() {
    // Publisher is tested first, so without one the command ends with no message about the
    // website.
    if (!Publisher || !WebsiteStillShown(kReportNotPublished())) {
        return;
    }
    // The rendering of the report as it stands now, also right after an edit
    // or an export.
    const Result<QString> file = preview_->PublishFile();
    if (!file) {
        Dialogs::ShowFailureOver(file.failure(), this);
        return;
    }
    if (!FileCommands::FileIsOK(*file)) {
        MGlobals::MsgBox(kCantFindFile(), 0, this);
        return;
    }
    Publisher(*file, this);
}

void WNDReports::ShowAppearance() {
    WNDReportOptions* options = WNDReportOptions::Get();
    // Connected before the options are shown, so that the first change made there already reaches
    // UpdateReport.
    options->OnUpdateReport.Connect(this, [this] { UpdateReport(); });
    options->ShowMe(this, CurrentReportTemplate);
}

void WNDReports::ShowVariables() {
    // Passes the window's shared dictionary, not a copy of it; this method itself requests no
    // preview.
    WNDVariables::Get()->ShowMe(Variables, this);
}
