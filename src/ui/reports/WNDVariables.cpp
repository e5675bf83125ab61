/*
 * Runs the sheet that edits the report variables: ShowMe copies the dictionary's names and values
 * into list rows, the user changes the rows, and OK rebuilds the dictionary's custom entries from
 * them. A dictionary passed to ShowMe is shared with the caller, so what OK writes is seen there
 * too, while edits stay in the rows until then. ShowMe must run before OK can, as it sets the
 * dictionary OK writes to.
 */
#include "ui/reports/WNDVariables.h"

#include "common/LocalizedStrings.h"
#include "prefs/Preferences.h"
#include "reports/ReportVariables.h"
#include "runtime/Dialogs.h"
#include "ui/reports/cLSTVariables.h"
#include "widgets/base/DialogSupport.h"
#include "widgets/controls/AddRemoveButtons.h"

#include <QLabel>
#include <QPushButton>

namespace {
//: Title of the report variables window.
QV_LOCALIZED(kVariables, "WNDVariables", "Variables")
QV_LOCALIZED(kVariablesNotSaved, "WNDVariables", "The report variables could not be saved.")

QV_LOCALIZED(kAddCustomVariables, "WNDVariables",
             "Add custom variables that will be automatically replaced in all your reports.")
//: Heading of the report variables about the client.
QV_LOCALIZED(kClientHeader, "WNDVariables", "Client")
QV_LOCALIZED(kNewVariable, "WNDVariables", "New Variable")

const QString kClientStart = QStringLiteral("(%c");

// The list puts a variable under a header found by its text, so the headers'
// texts are taken from the list's own header rows (built-in variables first,
// custom ones second), whatever language it shows them in. "" when the list
// has no such header.
QString HeaderText(const cLSTVariables& list, int which) {
    // The count goes down on header rows only, since && skips it on others: asked for 1, the first
    // header takes it to 0 and the second one matches.
    for (int row = 0; row < list.ListCount(); ++row) {
        if (list.IsHeader(row) && which-- == 0) {
            return list.Cell(row, 0);
        }
    }
    return QString();
}
constexpr int kBuiltInHeader = 0;
constexpr int kCustomHeader = 1;
} // namespace

WNDVariables* WNDVariables::Get() {
    return SingleInstance<WNDVariables>::Instance();
}

WNDVariables::WNDVariables() : WindowMenuWindow(nullptr, Qt::Dialog) {
    SetTitle(kVariables());
    Frame = FrameSheet;
    MinimizeButton = false;
    ZoomIcon = false;
    SetSize(370, 349);
    MinWidth = 300;
    MinHeight = 300;
    ApplySizeLimits();

    StaticText1 = new QLabel(kAddCustomVariables(), Content());
    StaticText1->setTextFormat(Qt::PlainText);
    StaticText1->setWordWrap(true);
    QFont small = StaticText1->font();
    small.setPointSizeF(small.pointSizeF() * 0.85);
    StaticText1->setFont(small);
    Place(StaticText1, 20, 14, 330, 38, LockLeft | LockTop | LockRight);

    LSTVariables = new cLSTVariables(Content());
    LSTVariables->SetColumnWidths(QStringLiteral("50%,*"));
    LSTVariables->SetHasHeading(false);
    StaticText1->setBuddy(LSTVariables);
    LSTVariables->SetSelectionType(ListBox::SelectionSingle);
    Place(LSTVariables, 20, 54, 330, 218, LockLeft | LockTop | LockRight | LockBottom);
    LSTVariables->OnChange = [this] { LSTVariables_Change(); };
    LSTVariables->AddMenuHandler(QStringLiteral("EditSelectAll"),
                                 [this] { return LSTVariables->EditSelectAllAction(); });

    AddRemoveButtons1 = new AddRemoveButtons(Content());
    Place(AddRemoveButtons1, 299, 278, 51, 20, LockRight | LockBottom);
    AddRemoveButtons1->SetRemoveEnabled(false);
    AddRemoveButtons1->OnAdd = [this] { AddRemoveButtons1_Add(); };
    AddRemoveButtons1->OnRemove = [this] { AddRemoveButtons1_Remove(); };

    PushButton2 = new QPushButton(kCommonStrings::kCancel(), Content());
    Place(PushButton2, 178, 309, 80, 20, LockRight | LockBottom);
    PushButton1 = new QPushButton(kCommonStrings::kOK(), Content());
    PushButton1->setDefault(true);
    Place(PushButton1, 270, 309, 80, 20, LockRight | LockBottom);
    connect(PushButton1, &QPushButton::clicked, this, [this] { PushButton1_Action(); });
    connect(PushButton2, &QPushButton::clicked, this, [this] { PushButton2_Action(); });
    // Cancel is created before OK, so the tab order is set by hand: list, then OK, then Cancel.
    setTabOrder(LSTVariables, PushButton1);
    setTabOrder(PushButton1, PushButton2);
    WindowMenuManager::AddWindowMenuHandlers(this);
}

void WNDVariables::ShowMe(const std::shared_ptr<VariableDictionary>& variables, QWidget* parent) {
    // A null dictionary is replaced by an empty one, so the loops here and in PushButton1_Action
    // need no null check.
    variables_ = variables ? variables : std::make_shared<VariableDictionary>();
    // The header rows have to be in the list before the loop, as HeaderText reads the group titles
    // from them.
    LSTVariables->OpenControl();
    for (int i = 0; i < variables_->Count(); ++i) {
        const QString name = variables_->Key(i);
        // The prefix decides the group: "(%-A%)" goes under the second header, "(%cA%)" to
        // "Client", others under the first. The list's Open adds no "Client" header, so
        // AddToHeader puts those rows at the end.
        const QString group =
            name.startsWith(kCustomVariableStart, Qt::CaseInsensitive) ? HeaderText(*LSTVariables, kCustomHeader)
            : name.startsWith(kClientStart, Qt::CaseInsensitive)       ? kClientHeader()
                                                                       : HeaderText(*LSTVariables, kBuiltInHeader);
        LSTVariables->AddToHeader(group, name, variables_->Text(name));
    }
    DialogSupport::RunSheet(this, parent);
}

void WNDVariables::LSTVariables_Change() {
    const int row = LSTVariables->ListIndex();
    AddRemoveButtons1->SetRemoveEnabled(row >= 0 && LSTVariables->IsCustomVariable(row));
    AddRemoveButtons1->update();
}

void WNDVariables::AddRemoveButtons1_Add() {
    const int row = LSTVariables->ListIndex();
    // A selected header takes the new row into its group; otherwise the row goes under the custom
    // header. It is a custom variable either way, because AddToHeader tags it by the "(%-" its
    // name starts with.
    const QString header =
        LSTVariables->IsHeader(row) ? LSTVariables->Cell(row, 0) : HeaderText(*LSTVariables, kCustomHeader);
    LSTVariables->AddToHeader(header, QStringLiteral("(%-NEW%)"), kNewVariable());
    LSTVariables->SetScrollPosition(1000);
}

void WNDVariables::AddRemoveButtons1_Remove() {
    const int row = LSTVariables->ListIndex();
    if (!LSTVariables->IsCustomVariable(row)) {
        return;
    }
    LSTVariables->RemoveSingleRow(row);
    // The removal can change what is selected, so the button's state is worked out again.
    LSTVariables_Change();
}

void WNDVariables::PushButton1_Action() {
    // Ends an open cell edit first, since the rows are read below.
    LSTVariables->EndEditing(true);
    // Runs from the last key down, so a removal shifts only keys already visited. Clearing the
    // custom entries first makes deleted rows vanish and renamed ones lose their old name:
    // "(%-A%)" renamed to "(%-B%)" leaves only the latter. Built-in and client entries stay.
    for (int i = variables_->Count() - 1; i >= 0; --i) {
        const QString name = variables_->Key(i);
        if (name.startsWith(kCustomVariableStart, Qt::CaseInsensitive)) {
            variables_->Remove(name);
        }
    }
    for (int row = 0; row < LSTVariables->ListCount(); ++row) {
        if (LSTVariables->IsCustomVariable(row)) {
            variables_->SetValue(LSTVariables->VariableName(row), LSTVariables->VariableValue(row));
        }
    }
    VariableSaving::Save(variables_.get());
    Preferences::SaveNow(kVariablesNotSaved(), Dialogs::ShowFailure, this);
    CloseWindowNow();
}

void WNDVariables::PushButton2_Action() {
    CloseWindowNow();
}
