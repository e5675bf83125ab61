#pragma once
// The canvas-drawn bevel button of the windows, 18 pixels tall. With HasMenu
// it is a popup button holding its own rows (text, tag, enabled, check mark;
// a "-" row shows as a divider): a press pops the menu over the button, the
// picked row gets the check mark and its text becomes the caption, and
// UserChange then Change are raised. Without a menu it is a push button
// (Action on a release inside) or, through Value, a toggle that stays pressed.
//
// Change is raised for every change of the choice, by code or by the user
// (also on assigning ListIndex its current value); UserChange only for the
// user's pick of another row. Lookups answer -1 when nothing matches.
//
// The look is composed from the bundle's popup slices and masks (left cap,
// stretched middle, right cap by state, enabled and menu), with an optional
// colour dot and the caption in the small system font over a light highlight.

#include "widgets/base/Canvas.h"

#include <QPoint>
#include <QVariant>
#include <QVector>
#include <functional>

class TigerButton : public Canvas {
    Q_OBJECT
public:
    explicit TigerButton(QWidget* parent = nullptr);
    ~TigerButton() override;

    QString text;
    int lastIndex = 0;
    bool HasMenu = false;
    bool hasDot = false;
    quint32 dotColor = 0x000000;
    quint32 circlecolor = 0x000000;
    int AlignCaption = 0;
    int LastSelectedIndex = 0;

    // Owner handlers.
    std::function<void()> OnChange;
    std::function<void()> OnUserChange;
    std::function<void()> OnAction;
    std::function<void()> OnClose;
    // Raised just before the menu pops, so that an owner whose rows name what
    // may have gone meanwhile fills them anew as the menu opens.
    std::function<void()> OnMenuOpening;

    void AddRow(const QString& rowText);
    void AddRow(const QString& rowText, const QVariant& tag);
    void AddSeparator();
    void InsertRow(int index, const QString& rowText);
    void InsertRow(int index, const QString& rowText, const QString& tagText);
    // Removes the row, then chooses row 0 (Change); removing the only row
    // leaves no choice (-1, Change) and an empty caption.
    void RemoveRow(int index);
    // Removes every row and empties the caption; the choice is kept as it was.
    void DeleteAllRows();
    int ListCount() const { return int(rows_.size()); }
    // The row's text; OutOfBoundsException for a row that does not exist (as
    // for SetList, EnableRow, DisableRow, SetText and SetListIndex).
    QString List(int index) const;
    void SetList(int index, const QString& rowText);
    void SetText(const QString& rowText);
    void EnableRow(int index);
    void DisableRow(int index);
    bool RowEnabled(int index) const;
    // An index outside the rows is ignored.
    void CheckRow(int index, bool checked);
    bool RowChecked(int index) const;
    QVariant RowTag(int index) const;
    void SetRowTag(int index, const QVariant& tag);
    // -1 when no row matches (texts compared ignoring case).
    int GetRowByRowTag(const QVariant& tag) const;
    int GetRowByText(const QString& rowText) const;

    int ListIndex() const { return PListIndex; }
    // Chooses a row (-1: none), raises Change and repaints. OutOfBoundsException
    // for an index past the rows, before anything changes.
    void SetListIndex(int index);
    // Chooses a row without repainting; Change only when raiseChange.
    void SetListIndex(int index, bool raiseChange);
    // Chooses the row with the text (Change); without one, a non-empty text
    // becomes the caption.
    void SetTo(const QString& rowText);
    void SetCaption(const QString& caption);

    bool Value() const { return State == 1; }
    void SetValue(bool pressed);
    int GetState() const { return State; }

    int PGetUniqueMenuID1() const { return 0; }
    int GetMenuHeight1() const { return 0; }

    // The handlers of the mouse, public so that a window can forward to them.
    bool MouseDown(int x, int y) override;
    void MouseUp(int x, int y) override;
    // The button has no rollover look and does not follow a held mouse; the
    // owners' handlers of these are not called.
    void MouseDrag(int, int) override {}
    void MouseEnter() override {}
    void MouseExit() override {}

protected:
    void Open() override;
    void Paint(Graphics& g) override;
    virtual void Change();
    virtual void UserChange();
    virtual void Action();
    virtual void Close();
    void closeEvent(QCloseEvent* e) override;

    void PDisplayMenu();
    virtual void PRenderControl(Graphics& g);
    virtual void PRenderText(Graphics& g);

    int PListIndex = -1;
    int State = 0;

private:
    struct Row {
        QString text;
        QVariant tag;
        bool enabled = true;
        bool checked = false;
    };
    void RequireRow(int index, const char* operation) const;
    // Pops the rows up with the menu's corner at the global point and answers
    // the chosen row, or -1 when the menu was dismissed (MacMenu::PopUp, which
    // a test answers through the application context).
    int PopUpRows(const QPoint& globalPoint);

    QVector<Row> rows_;
    bool closed_ = false;
};
