#include "ui/reports/WNDReportEditor.h"

#include "common/LocalizedStrings.h"
#include "common/MGlobals.h"
#include "runtime/StyledText.h"
#include "ui/reports/NamedToolbar.h"
#include "ui/reports/WNDReports.h"
#include "widgets/base/DialogSupport.h"
#include "widgets/base/StandardDialogs.h"
#include "widgets/controls/SpellCheckEditField.h"
#include "widgets/controls/TigerButton.h"

#include <QPalette>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextDocumentFragment>
#include <QTimer>
#include <QVBoxLayout>

namespace {
//: Menu button of the report text editor: chooses the font.
QV_LOCALIZED(kFont, "WNDReportEditor", "Font")
//: Title of the report text editor; %1: the section's name.
QV_LOCALIZED(kEditTextForTitle, "WNDReportEditor", "Edit Description For: \"%1\"")
//: Menu button of the report text editor: chooses the text size.
QV_LOCALIZED(kSize, "WNDReportEditor", "Size")
//: Toolbar button of the report text editor: takes the text into the report.
QV_LOCALIZED(kApply, "WNDReportEditor", "Apply")
//: Menu button of the report text editor: chooses the text colour.
QV_LOCALIZED(kColor, "WNDReportEditor", "Color")
QV_LOCALIZED(kSelectATextColor, "WNDReportEditor", "Select a text color")

QV_LOCALIZED(kSectionText, "WNDReportEditor", "Section Text[*]")
//: What a screen reader calls the report text editor's text area before it has a text to edit.
QV_LOCALIZED(kTextArea, "WNDReportEditor", "Section text")
//: What a screen reader calls the report text editor's text area while it edits the report's header.
QV_LOCALIZED(kHeaderArea, "WNDReportEditor", "Header text")
//: What a screen reader calls the report text editor's text area while it edits the report's footer.
QV_LOCALIZED(kFooterArea, "WNDReportEditor", "Footer text")
//: What a screen reader calls the report text editor's text area while it edits a section's
//: description; %1: the section's name.
QV_LOCALIZED(kDescriptionArea, "WNDReportEditor", "Description of \"%1\"")

bool IsMode(const QString& mode, const char* word) {
    return mode.compare(QLatin1String(word), Qt::CaseInsensitive) == 0;
}

// Whether the text carries more than one style (font, size, colour, bold,
// italic or underline) over its visible characters.
bool HasMixedStyles(const StyledText& text) {
    const StyleRun* first = nullptr;
    for (const StyleRun& run : text.StyleRuns()) {
        if (run.Text.trimmed().isEmpty()) {
            continue;
        }
        if (!first) {
            first = &run;
        } else if (!first->SameStyle(run)) {
            return true;
        }
    }
    return false;
}

QV_LOCALIZED(kDiscardChanges, "WNDReportEditor",
             "Are you sure you want to discard your changes?\n\nYou will lose any modifications that you have made.")
QV_LOCALIZED(
    kMixedStyles, "WNDReportEditor",
    "Keep this description in one style?\n\nA section description is printed in one font, size and colour. The "
    "other fonts, sizes, colours and bold, italic or underlined parts of this text will not be kept.")

} // namespace

WNDReportEditor* WNDReportEditor::Get() {
    return SingleInstance<WNDReportEditor>::Instance();
}

WNDReportEditor* WNDReportEditor::Peek() {
    return SingleInstance<WNDReportEditor>::Peek();
}

WNDReportEditor::WNDReportEditor() {
    // "[*]" is where the title shows the unsaved-changes mark.
    SetTitle(kSectionText());
    SetSize(527, 300);
    MinWidth = 527;
    MinHeight = 300;
    ApplySizeLimits();
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, QColor(226, 226, 226));
    setPalette(pal);

    TBReportEditor1 = new NamedToolbar(QStringLiteral("TBReportEditor1"),
                                       {{"TBCancel", NamedToolbar::Button, kCommonStrings::kCancel(), "cancel.png"},
                                        {"ToolItem3", NamedToolbar::FlexibleSpace, QString(), ""},
                                        {"TBApply", NamedToolbar::Button, kApply(), "apply.png"}},
                                       this);
    if (auto* box = qobject_cast<QVBoxLayout*>(layout())) {
        box->insertWidget(0, TBReportEditor1);
    }
    TBReportEditor1->OnAction = [this](const QString& name) { TBReportEditor1_Action(name); };

    auto menuButton = [this](const QString& caption, int left, int width) {
        auto* b = new TigerButton(Content());
        b->HasMenu = true;
        b->SetCaption(caption);
        b->setFocusPolicy(Qt::NoFocus);
        Place(b, left, 5, width, 18);
        return b;
    };
    TBFont = menuButton(kFont(), 8, 173);
    for (const char* font : {"Arial", "Courier", "Helvetica", "Times New Roman", "Verdana"}) {
        TBFont->AddRow(QString::fromLatin1(font));
    }
    TBFont->SetCaption(kFont());
    TBFont->OnUserChange = [this] { TBFont_UserChange(); };
    TBSize = menuButton(kSize(), 193, 71);
    for (int size : {8, 9, 10, 12, 14, 16, 18, 20, 24, 28, 36, 48, 72}) {
        TBSize->AddRow(QString::number(size));
    }
    TBSize->SetCaption(kSize());
    TBSize->OnUserChange = [this] { TBSize_UserChange(); };

    txtEditor = new SpellCheckEditField(Content());
    txtEditor->setAcceptRichText(true);
    txtEditor->setTabChangesFocus(true);
    txtEditor->setLineWrapMode(QTextEdit::WidgetWidth);
    txtEditor->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // No caption shows over the area: it is named by the text it edits.
    txtEditor->setAccessibleName(kTextArea());
    Place(txtEditor, 0, 30, 527, 257, LockLeft | LockTop | LockRight | LockBottom);
    SetTextFont(textFont_);
    SetTextSize(textSize_);
    SetTextColor(textColor_);
    connect(txtEditor, &QTextEdit::textChanged, this, [this] { setWindowModified(true); });
    connect(txtEditor, &QTextEdit::selectionChanged, this, [this] { txtEditor_SelChange(); });

    TBcolor = new TigerButton(Content());
    TBcolor->SetCaption(kColor());
    TBcolor->hasDot = true;
    TBcolor->dotColor = 0x000000;
    TBcolor->setFocusPolicy(Qt::NoFocus);
    Place(TBcolor, 276, 5, 83, 18);
    TBcolor->OnAction = [this] { TBcolor_Action(); };

    Timer1 = new QTimer(this);
    Timer1->setSingleShot(true);
    Timer1->setInterval(30);
    connect(Timer1, &QTimer::timeout, this, [this] { CloseWindowNow(); });

    AddMenuHandler(QStringLiteral("FileClose"), [this] {
        CloseWindowNow();
        return true;
    });
    WindowMenuManager::AddWindowMenuHandlers(this);
    setWindowModified(false);
}

void WNDReportEditor::Open() {
    TBReportEditor1->SetIcons();
}

void WNDReportEditor::ShowMe(const FilterDetailsPtr& item, const QString& mode, WNDReports* owner) {
    if (MyFilterItem) {
        ShowWindow();
        if (MGlobals::MsgBox(mLocalization::kDiscardReportEditorChanges(), 1, this) == 7) {
            ShowWindow();
            return;
        }
    }
    const QString name = item ? item->FIltername : QString();
    SetTitle(kEditTextForTitle().arg(name) + QStringLiteral("[*]"));
    txtEditor->setAccessibleName(IsMode(mode, "header")   ? kHeaderArea()
                                 : IsMode(mode, "footer") ? kFooterArea()
                                                          : kDescriptionArea().arg(name));
    Action = mode;
    MyFilterItem = item;
    owner_ = owner;

    // Nothing of an earlier item stays behind.
    txtEditor->clear();
    textFont_ = QStringLiteral("Arial");
    textSize_ = 11;
    textColor_ = QColor(0, 0, 0);
    if (item && !item->Description.isEmpty()) {
        textFont_ = item->Font;
        textSize_ = item->FontSize;
        textColor_ = item->FontColor;
        QTextCharFormat format;
        format.setFontFamilies({textFont_});
        format.setFontPointSize(textSize_ > 0 ? textSize_ : 11);
        format.setForeground(textColor_);
        QTextCursor cursor(txtEditor->document());
        cursor.setCharFormat(format);
        cursor.insertText(item->Description, format);
    } else if (item && !item->DescriptionStyle.isEmpty()) {
        StyledText styled;
        if (styled.SetRTFData(item->DescriptionStyle)) {
            QTextCursor cursor(txtEditor->document());
            cursor.insertFragment(QTextDocumentFragment(&styled.Document()));
        }
    }
    TBcolor->dotColor = textColor_.rgb() & 0xFFFFFF;
    TBcolor->update();
    txtEditor->moveCursor(QTextCursor::Start);
    txtEditor->setFocus();
    ShowWindow();
    setWindowModified(false);
}

void WNDReportEditor::CloseForReportWindow() {
    owner_ = nullptr;
    closingQuietly_ = true;
    CloseWindowNow();
}

void WNDReportEditor::TBReportEditor1_Action(const QString& item) {
    if (item.compare(QLatin1String("TBApply"), Qt::CaseInsensitive) == 0) {
        Apply();
    } else if (item.compare(QLatin1String("TBCancel"), Qt::CaseInsensitive) == 0) {
        StartDeferredClose();
    }
}

void WNDReportEditor::Apply() {
    auto copy = std::make_shared<StyledText>();
    QTextCursor(&copy->Document()).insertFragment(QTextDocumentFragment(txtEditor->document()));
    WNDReports* owner = owner_.data();
    if (owner && owner->IsClosing()) {
        owner = nullptr;
    }
    if (IsMode(Action, "header")) {
        if (owner) {
            owner->UpdateHeader(copy);
        }
    } else if (IsMode(Action, "footer")) {
        if (owner) {
            owner->UpdateFooter(copy);
        }
    } else if (IsMode(Action, "filter")) {
        if (HasMixedStyles(*copy) && MGlobals::MsgBox(kMixedStyles(), 1, this) != 6) {
            return; // the user goes on editing
        }
        if (MyFilterItem) {
            MyFilterItem->Description = txtEditor->toPlainText();
            MyFilterItem->Font = textFont_;
            MyFilterItem->FontSize = textSize_;
            MyFilterItem->FontColor = textColor_;
            if (owner) {
                owner->UpdateFilter(MyFilterItem);
            }
        }
    }
    setWindowModified(false);
    StartDeferredClose();
}

void WNDReportEditor::StartDeferredClose() {
    Timer1->start();
}

bool WNDReportEditor::CancelClose(bool) {
    if (closingQuietly_ || !isWindowModified()) {
        return false;
    }
    switch (MGlobals::MsgBox(kDiscardChanges(), 1, this)) {
    case 6:
        // The changes stay marked: a quit another window refuses keeps the
        // window, and its next close asks again.
        return false;
    case 7:
        return true;
    default:
        return false;
    }
}

void WNDReportEditor::MergeFormat(const QTextCharFormat& format) {
    // The font, size and colour are the text area's own: they go to the whole
    // text, whatever is selected, and to what is typed next.
    QTextCursor cursor(txtEditor->document());
    cursor.select(QTextCursor::Document);
    cursor.mergeCharFormat(format);
    QTextCharFormat typing = txtEditor->currentCharFormat();
    typing.merge(format);
    txtEditor->setCurrentCharFormat(typing);
}

void WNDReportEditor::SetTextFont(const QString& font) {
    textFont_ = font;
    QTextCharFormat format;
    format.setFontFamilies({font});
    MergeFormat(format);
}

void WNDReportEditor::SetTextSize(int size) {
    textSize_ = size;
    QTextCharFormat format;
    format.setFontPointSize(size);
    MergeFormat(format);
}

void WNDReportEditor::SetTextColor(const QColor& colour) {
    textColor_ = colour;
    QTextCharFormat format;
    format.setForeground(colour);
    MergeFormat(format);
}

void WNDReportEditor::TBFont_UserChange() {
    SetTextFont(TBFont->text);
}

void WNDReportEditor::TBSize_UserChange() {
    SetTextSize(TBSize->text.toInt());
}

void WNDReportEditor::TBcolor_Action() {
    const std::optional<QColor> chosen = Dialogs::ChooseColor(QColor(0, 0, 0), kSelectATextColor(), this);
    if (!chosen) {
        return;
    }
    TBcolor->dotColor = chosen->rgb() & 0xFFFFFF;
    SetTextColor(*chosen);
    TBcolor->update();
}

void WNDReportEditor::txtEditor_SelChange() {
    const quint32 colour = txtEditor->textCursor().charFormat().foreground().color().rgb() & 0xFFFFFF;
    if (colour != TBcolor->dotColor) {
        TBcolor->dotColor = colour;
        TBcolor->update();
    }
}
