/*
 * Shows one row per column of a report section and turns the edited widths back into a
 * comma-separated list. ShowMe fills the list box, runs the sheet and, after OK, reads the rows
 * back in the same order, so a row's index is the column's position in the section. Stored, typed
 * and returned widths go through NormalizeWidth with the same limit, contentWidth_, which ShowMe
 * sets before it adds the first row.
 */
#include "ui/reports/WNDColumnWidths.h"

#include "common/LocalizedStrings.h"
#include "db/DBGlobals.h"
#include "prefs/FilterDetails.h"
#include "runtime/Localization.h"
#include "widgets/base/DialogSupport.h"
#include "widgets/lists/MegaListbox.h"

#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {
QV_LOCALIZED(kCustomColumnWidths, "WNDColumnWidths", "Custom Column Widths")
QV_LOCALIZED(kSetCustomColumnWidthsHere, "WNDColumnWidths",
             "Set custom column widths here for the selected filter. Set a column width to "
             "0 to have Quorvane automatically set its width.")
//: Column heading of the column widths window: the report column's name.
QV_LOCALIZED(kColumn, "WNDColumnWidths", "Column")
//: Column heading of the column widths window: the report column's width.
QV_LOCALIZED(kWidth, "WNDColumnWidths", "Width")
} // namespace

WNDColumnWidths* WNDColumnWidths::Get() {
    return SingleInstance<WNDColumnWidths>::Instance();
}

WNDColumnWidths::WNDColumnWidths() : WindowMenuWindow(nullptr, Qt::Dialog) {
    SetTitle(kCustomColumnWidths());
    Frame = FrameSheet;
    MinimizeButton = false;
    ZoomIcon = false;
    SetSize(312, 303);

    Listbox1 = new MegaListbox(Content());
    Place(Listbox1, 0, 70, 312, 180, LockLeft | LockTop | LockRight | LockBottom);
    Listbox1->SetColumnCount(2);
    Listbox1->SetHasHeading(true);
    Listbox1->SetHeading(0, kColumn());
    Listbox1->SetHeading(1, kWidth());
    Listbox1->SetColumnWidths(QStringLiteral("50%,50%"));
    Listbox1->SetDefaultRowHeight(20);
    Listbox1->SetTextFont(QStringLiteral("SmallSystem"));
    Listbox1->UseAlternateRows = true;
    Listbox1->disableHeaders = true;
    Listbox1->EnableTabColumns = true;
    StaticText1 = new QLabel(kSetCustomColumnWidthsHere(), Content());
    StaticText1->setWordWrap(true);
    QFont small = StaticText1->font();
    small.setPointSizeF(small.pointSizeF() * 0.85);
    StaticText1->setFont(small);
    Place(StaticText1, 14, 14, 284, 44);
    PushButton2 = new QPushButton(kCommonStrings::kCancel(), Content());
    Place(PushButton2, 126, 263, 80, 20, LockRight | LockBottom);
    PushButton1 = new QPushButton(kCommonStrings::kOK(), Content());
    Place(PushButton1, 218, 263, 80, 20, LockRight | LockBottom);
    setTabOrder(Listbox1, PushButton1);
    setTabOrder(PushButton1, PushButton2);

    Listbox1->AddMenuHandler(QStringLiteral("EditSelectAll"), [this] { return Listbox1->EditSelectAllAction(); });
    Listbox1->OnOpen = [this] { Listbox1_Open(); };
    // The validator is made when a width cell gets the focus, so it uses the limit of the current
    // showing and not the one known at construction. The edit is its parent and deletes it.
    Listbox1->OnCellGotFocus = [this](int, int column) {
        if (column == 1 && Listbox1->ActiveCell()) {
            QLineEdit* edit = Listbox1->ActiveCell()->Widget();
            edit->setValidator(new QIntValidator(0, contentWidth_, edit));
        }
    };
    // A validator lets an emptied field stand while the user types, so the finished entry is
    // normalized here and the row shows the value that OK will return.
    Listbox1->OnCellAction = [this](int row, int column) {
        if (column == 1) {
            Listbox1->SetCell(row, 1, NormalizeWidth(Listbox1->Cell(row, 1), contentWidth_));
        }
    };
    connect(PushButton1, &QPushButton::clicked, this, [this] { PushButton1_Action(); });
    connect(PushButton2, &QPushButton::clicked, this, [this] { PushButton2_Action(); });
    auto* keys = new DialogKeys(this);
    keys->OnReturn = [this] {
        if (Listbox1->ActiveCell()) {
            return false; // Return ends the cell's edit first
        }
        PushButton1->click();
        return true;
    };
    keys->OnEscape = [this] {
        if (Listbox1->ActiveCell()) {
            return false;
        }
        PushButton2->click();
        return true;
    };
    // OnOpen was assigned above, so the handler that makes the width column editable is in place
    // before the control opens.
    Listbox1->OpenControl();
    WindowMenuManager::AddWindowMenuHandlers(this);
}

void WNDColumnWidths::Listbox1_Open() {
    Listbox1->SetColumnType(1, ListBox::TypeEditable);
}

// With a limit of 540, "72" stays "72", " 900 " becomes "540", and "-5", "12.5" and an empty text
// become "0". The 64-bit parse lets a number too large for int still be cut to the limit; one too
// large even for 64 bits fails to parse and gives "0". The limit must not be negative, or the
// result would be too.
QString WNDColumnWidths::NormalizeWidth(const QString& typed, int contentWidth) {
    bool ok = false;
    const qlonglong n = typed.trimmed().toLongLong(&ok);
    if (!ok || n < 0) {
        return QStringLiteral("0");
    }
    return QString::number(std::min<qlonglong>(n, contentWidth));
}

// The heading of a result column, its name matched without regard to case.
static QString HeadingFor(const QString& column) {
    for (const QString& known : DBGlobals::DBColumns()) {
        if (known.compare(column, Qt::CaseInsensitive) == 0) {
            return DBGlobals::GetHeaderForDBColumn(known);
        }
    }
    // An unknown column gets an empty heading but still its row, so the rows stay in step with the
    // section's columns.
    return QString();
}

void WNDColumnWidths::ShowMe(const FilterDetails& section, QWidget* parent, int contentWidth) {
    // A negative width would turn the validator's range around and let NormalizeWidth return
    // negative numbers.
    contentWidth_ = std::max(0, contentWidth);
    // Empty parts are kept: "a,,b" gives three rows, and an empty text gives one row without a
    // heading.
    const QStringList columns = section.Columns.split(QLatin1Char(','));
    const QStringList widths =
        section.ColumnWidths.isEmpty() ? QStringList() : section.ColumnWidths.split(QLatin1Char(','));
    const int last = int(columns.size()) - 1;
    for (int i = 0; i <= last; ++i) {
        Listbox1->AddRow(HeadingFor(columns.at(i)));
        // Widths are matched by position. Three columns with the stored text "100" show 100, 0 and
        // 0; widths beyond the last column are ignored.
        const QString stored = i < widths.size() ? widths.at(i) : QStringLiteral("0");
        Listbox1->SetCell(Listbox1->LastIndex(), 1, NormalizeWidth(stored, contentWidth_));
    }
    DialogSupport::RunSheet(this, parent);
    if (!OK) {
        return;
    }
    // Ends an edit still open when OK was clicked, before the cells are read below.
    Listbox1->EndEditing(true);
    QStringList entries;
    for (int i = 0; i <= last && i < Listbox1->ListCount(); ++i) {
        entries << NormalizeWidth(Listbox1->Cell(i, 1), contentWidth_);
    }
    NewColumnWidths = entries.join(QLatin1Char(','));
}

void WNDColumnWidths::PushButton1_Action() {
    OK = true;
    // Only hidden, not closed: ShowMe goes on to read the rows once the sheet has ended.
    hide();
}

void WNDColumnWidths::PushButton2_Action() {
    OK = false;
    CloseWindowNow();
}
