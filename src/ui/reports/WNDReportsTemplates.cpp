// The report window's templates: the popTemplates menu, loading a template
// into the window, Save, Save As, Rename, Delete and storing the list.
//
// The menu holds "Custom", a separator, the templates, a separator and the
// four commands. A row is a command by its place (the last four rows), a
// template by its tag; texts are never compared, so a template may be named
// like a command.

#include "ui/reports/WNDReports.h"

#include "common/LocalizedStrings.h"
#include "common/MGlobals.h"
#include "db/DBGlobals.h"
#include "db/RankDB.h"
#include "prefs/Preferences.h"
#include "prefs/TransportableArray.h"
#include "runtime/Dialogs.h"
#include "runtime/Localization.h"
#include "runtime/StyledText.h"
#include "ui/reports/ReportsStrings.h"
#include "ui/reports/WNDAskReportName.h"
#include "widgets/controls/EnhancedCheckbox.h"
#include "widgets/controls/TigerButton.h"
#include "widgets/lists/MegaListbox.h"

#include <QApplication>

namespace {
//: Message of the reports window; %1: the template's name, %2: the keywords, separated by commas.
QV_LOCALIZED(kKeywordsNotOfThisWebsite, "WNDReports",
             "The graphs of the template \u201C%1\u201D leave out keywords this website does not have: %2.")
//: Message of the reports window; %1: the template's name, %2: what went, e.g. "1 deleted website".
QV_LOCALIZED(kTemplateLeftOut, "WNDReports",
             "The template \u201C%1\u201D was saved without what the database no longer holds: %2.")
//: Message of the reports window; %1: the template's name.
QV_LOCALIZED(kTemplateNotSaved, "WNDReports", "The report template \u201C%1\u201D could not be saved.")
//: Message of the reports window; %1: the template's new name.
QV_LOCALIZED(kRenameNotSaved, "WNDReports", "The report template\u2019s new name \u201C%1\u201D could not be saved.")
//: Message of the reports window; %1: the template's name.
QV_LOCALIZED(kDeleteNotSaved, "WNDReports", "The deletion of the report template \u201C%1\u201D could not be saved.")
const QString kTemplatesKey = QStringLiteral("ReportTemplates");
// Places of the commands, counted from the end of the menu.
constexpr int kSaveFromEnd = 4;
constexpr int kSaveAsFromEnd = 3;
constexpr int kRenameFromEnd = 2;
constexpr int kDeleteFromEnd = 1;
// Custom, two separators and the four commands.
constexpr int kFixedRows = 7;

// Asks for a template name; "" when cancelled.
QString AskName(QWidget* parent) {
    WNDAskReportName* dialog = WNDAskReportName::Get();
    dialog->ShowMe(parent);
    const QString name = dialog->OK ? dialog->ReportName : QString();
    dialog->CloseWindowNow();
    return name;
}
} // namespace

ReportTemplatePtr WNDReports::RowTemplate(int row) const {
    if (row < 0 || row >= popTemplates->ListCount()) {
        return nullptr;
    }
    return popTemplates->RowTag(row).value<ReportTemplatePtr>();
}

void WNDReports::LoadReportsToPopupmenu() {
    popTemplates->AddRow(mLocalization::kCustom());
    popTemplates->AddSeparator();
    const auto stored = std::dynamic_pointer_cast<TransportableArray>(Preferences::ObjectValue(kTemplatesKey));
    for (int i = 0; stored && i < stored->Count(); ++i) {
        // An item that is no template is left out; the others stay.
        if (const auto t = std::dynamic_pointer_cast<ReportTemplate>(stored->Item(i))) {
            popTemplates->AddRow(t->ReportName);
            popTemplates->SetRowTag(popTemplates->ListCount() - 1, QVariant::fromValue(t));
        }
    }
    popTemplates->AddSeparator();
    popTemplates->AddRow(kCommonStrings::kSave());
    popTemplates->AddRow(kCommonStrings::kSaveAs());
    popTemplates->AddRow(kCommonStrings::kRename());
    popTemplates->AddRow(kCommonStrings::KDelete());
    templatesLoaded_ = true;
    popTemplates->SetListIndex(0);
}

void WNDReports::SaveReportTemplates() {
    // Stored at each of the menu's commands (so that a delete's clean-up and
    // the preferences file it writes hold every template) and at the close.
    // A window closed before its menu was filled leaves the stored list alone.
    if (!templatesLoaded_) {
        return;
    }
    auto array = std::make_shared<TransportableArray>();
    for (int row = 2; row < popTemplates->ListCount(); ++row) {
        const ReportTemplatePtr t = RowTemplate(row);
        if (!t) {
            break;
        }
        array->Append(t);
    }
    Preferences::SetObjectValue(kTemplatesKey, array);
}

bool WNDReports::WriteReportTemplates(const QString& notSaved) {
    SaveReportTemplates();
    return Preferences::SaveNow(notSaved, Dialogs::ShowFailure, this);
}

void WNDReports::popTemplates_Change() {
    const int n = popTemplates->ListCount();
    if (n < kFixedRows) {
        return;
    }
    const bool isTemplate = RowTemplate(popTemplates->ListIndex()) != nullptr;
    for (int fromEnd : {kSaveFromEnd, kRenameFromEnd, kDeleteFromEnd}) {
        if (isTemplate) {
            popTemplates->EnableRow(n - fromEnd);
        } else {
            popTemplates->DisableRow(n - fromEnd);
        }
    }
}

void WNDReports::popTemplates_UserChange() {
    const int row = popTemplates->ListIndex();
    const int n = popTemplates->ListCount();
    if (row < 0 || n < kFixedRows || row == 0) {
        return;
    }
    const int previous = popTemplates->LastSelectedIndex;
    if (row == n - kSaveAsFromEnd) {
        ReportSave(-1);
        return;
    }
    if (row == n - kSaveFromEnd) {
        ReportSave(previous);
        return;
    }
    if (row == n - kDeleteFromEnd) {
        ReportDelete(previous);
        return;
    }
    if (row == n - kRenameFromEnd) {
        ReportRename(previous);
        return;
    }
    DontSetSaved = true;
    const ReportTemplatePtr t = RowTemplate(row);
    if (!t) {
        return;
    }
    LSTFilters->DeleteAllRows();
    // Graph sections name keywords by id: a template made for another website
    // gets this website's keywords of the same texts, and hears which it lacks.
    QStringList missing;
    int deleted = 0;
    RankDB* db = DBGlobals::MyDB();
    for (int i = 0; i < t->filterCount(); ++i) {
        if (FilterDetailsPtr section = t->GetFilter(i)) {
            FilterDetails copy(*section);
            if (db) {
                const GraphKeywordResolution r = ResolveGraphKeywords(copy, URLId, *db);
                for (const QString& text : r.missing) {
                    if (!missing.contains(text)) {
                        missing << text;
                    }
                }
                deleted += r.deleted;
            }
            AddFilterToList(copy);
        }
    }
    chkUseFooter->SetValueNoAction(t->Footer != nullptr);
    reportFooter = t->Footer;
    chkUseHeader->SetValueNoAction(t->Header != nullptr);
    reportHeader = t->Header;
    CurrentReportTemplate = t;
    LSTFilters_Change();
    UpdateReport();
    if (!missing.isEmpty() || deleted > 0) {
        QStringList names;
        for (const QString& text : missing) {
            names << QStringLiteral("\u201C") + text + QStringLiteral("\u201D");
        }
        if (deleted > 0) {
            names << ReportsStrings::kDeletedKeywords(deleted);
        }
        MGlobals::MsgBox(kKeywordsNotOfThisWebsite().arg(t->ReportName, names.join(QStringLiteral(", "))));
    }
}

void WNDReports::FillTemplateFromWindow(ReportTemplate& t, const QString& name) {
    t.ClearFilters();
    // Only what the file still holds is saved, in the window as in the template.
    StoredIds::Dropped dropped;
    for (int row = 0; row < LSTFilters->ListCount(); ++row) {
        if (FilterDetailsPtr section = RowSection(row)) {
            const StoredIds::Dropped went = LeaveOutGone(*section);
            dropped.websites += went.websites;
            dropped.keywords += went.keywords;
            t.AddFilter(std::make_shared<FilterDetails>(*section));
        }
    }
    if (dropped.Any()) {
        ShowSectionOptions();
        MGlobals::ShowNotice(kTemplateLeftOut().arg(name, DroppedText(dropped)), this);
    }
    auto copy = [](bool used, const std::shared_ptr<StyledText>& text) -> std::shared_ptr<StyledText> {
        if (!used) {
            return nullptr;
        }
        auto kept = std::make_shared<StyledText>();
        if (text && !text->RTFData().isEmpty()) {
            kept->SetRTFData(text->RTFData());
        }
        return kept;
    };
    t.Header = copy(chkUseHeader->Value(), reportHeader);
    t.Footer = copy(chkUseFooter->Value(), reportFooter);
    t.ReportName = name;
}

bool WNDReports::ReportSave(int row) {
    const int n = popTemplates->ListCount();
    if (n < kFixedRows) {
        return false;
    }
    if (row == -1) {
        auto t = std::make_shared<ReportTemplate>(*CurrentReportTemplate);
        const QString name = AskName(this);
        if (name.isEmpty()) {
            // Nothing saved: the menu goes back to the row it showed before.
            const int back = popTemplates->LastSelectedIndex;
            popTemplates->SetListIndex(back >= 0 && back < n - kSaveFromEnd ? back : 0);
            return false;
        }
        FillTemplateFromWindow(*t, name);
        popTemplates->InsertRow(n - 5, name);
        const int inserted = popTemplates->ListCount() - 6;
        popTemplates->SetRowTag(inserted, QVariant::fromValue(t));
        // The new template is the one the window now edits.
        CurrentReportTemplate = t;
        popTemplates->SetListIndex(inserted);
        // Written at once; should the disk refuse it, the window stays
        // unsaved, so its close offers the save again.
        if (!WriteReportTemplates(kTemplateNotSaved().arg(name))) {
            return false;
        }
        SetSaved();
        return true;
    }
    const ReportTemplatePtr t = RowTemplate(row);
    if (!t) {
        // No template at that row: saving there means saving a new one.
        return ReportSave(-1);
    }
    FillTemplateFromWindow(*t, t->ReportName);
    popTemplates->SetListIndex(row);
    if (!WriteReportTemplates(kTemplateNotSaved().arg(t->ReportName))) {
        return false;
    }
    SetSaved();
    return true;
}

bool WNDReports::SaveReport() {
    const int row = popTemplates->ListIndex();
    return ReportSave(row <= 0 ? -1 : row);
}

void WNDReports::ReportDelete(int row) {
    const ReportTemplatePtr t = RowTemplate(row);
    if (t) {
        if (MGlobals::MsgBox(mLocalization::kConfirmDeleteTemplate(), 1, this) == 6) {
            popTemplates->RemoveRow(row);
            WriteReportTemplates(kDeleteNotSaved().arg(t->ReportName));
            if (t == CurrentReportTemplate) {
                // The window keeps the look of the deleted template, but no
                // longer edits an object that is gone from the list.
                CurrentReportTemplate = std::make_shared<ReportTemplate>(*t);
            }
        }
    } else {
        QApplication::beep();
    }
    popTemplates->SetListIndex(0);
}

void WNDReports::ReportRename(int row) {
    if (const ReportTemplatePtr t = RowTemplate(row)) {
        const QString name = AskName(this);
        if (!name.isEmpty()) {
            t->ReportName = name;
            popTemplates->SetList(row, name);
            WriteReportTemplates(kRenameNotSaved().arg(name));
        }
    }
    if (row >= 0 && row < popTemplates->ListCount()) {
        popTemplates->SetListIndex(row);
    } else {
        popTemplates->SetListIndex(0);
    }
}
