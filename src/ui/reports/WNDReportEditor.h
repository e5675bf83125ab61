#pragma once
// "Section Text": the small document window in which the user writes one
// piece of report text: a section's description (mode "filter"), the
// report's header ("header") or its footer ("Footer"); modes match without
// regard to letter case.
//
// ShowMe loads the item into an emptied text area: its plain Description in
// its Font, FontSize and FontColor, or else the styled text of its
// DescriptionStyle. Apply hands the text back to the report window that
// opened the editor, and to no other: a header or footer as a new styled
// text, a description as plain text with one font, size and colour written
// into the section itself (styles mixed inside the text are not kept, and
// the user is asked before they are dropped). The editor closes with that
// report window. Closing with unsaved changes asks first. Main thread.

#include "prefs/FilterDetails.h"
#include "widgets/shell/WindowMenu.h"

#include <QColor>
#include <QPointer>

class NamedToolbar;
class QTimer;
class SpellCheckEditField;
class TigerButton;
class WNDReports;

class WNDReportEditor : public WindowMenuWindow {
    Q_OBJECT
public:
    WNDReportEditor();

    // The open editor, or a new one (created, not shown).
    static WNDReportEditor* Get();
    static WNDReportEditor* Peek();

    // Loads the item for the mode and shows the editor; while another item is
    // loaded the user is asked first, and a refusal keeps the old item.
    void ShowMe(const FilterDetailsPtr& item, const QString& mode, WNDReports* owner);

    // The report window that opened the editor closes: so does the editor,
    // handing nothing back and asking nothing.
    void CloseForReportWindow();

    NamedToolbar* TBReportEditor1 = nullptr;
    TigerButton* TBFont = nullptr;
    TigerButton* TBSize = nullptr;
    SpellCheckEditField* txtEditor = nullptr;
    TigerButton* TBcolor = nullptr;
    QTimer* Timer1 = nullptr;

    // The font, size and colour the text area works with.
    QString TextFont() const { return textFont_; }
    int TextSize() const { return textSize_; }
    QColor TextColor() const { return textColor_; }
    void SetTextFont(const QString& font);
    void SetTextSize(int size);
    void SetTextColor(const QColor& colour);

    void TBReportEditor1_Action(const QString& item);
    void TBFont_UserChange();
    void TBSize_UserChange();
    void TBcolor_Action();
    void txtEditor_SelChange();

    FilterDetailsPtr Item() const { return MyFilterItem; }
    QString Mode() const { return Action; }

protected:
    void Open() override;
    bool CancelClose(bool appQuitting) override;

private:
    void Apply();
    void StartDeferredClose();
    // Applies a character format to the whole text and to what is typed next.
    void MergeFormat(const class QTextCharFormat& format);

    FilterDetailsPtr MyFilterItem;
    QString Action;
    QPointer<WNDReports> owner_;
    QString textFont_ = QStringLiteral("Arial");
    int textSize_ = 11;
    QColor textColor_ = QColor(0, 0, 0);
    bool closingQuietly_ = false;
};
