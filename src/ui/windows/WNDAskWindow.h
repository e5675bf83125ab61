#pragma once
// A small modal form that asks for named text values at once. The caller
// makes one cAskOption per value, calls ShowMe, then reads OK and, when it is
// true, each answer with GetNamedValue, and closes the window. Every use makes
// a new window; it is never listed in the Window menu.
//
// A row's text reaches its option when the row's field loses the keyboard
// focus (Tab, a click elsewhere, or OK, which takes the focus first); Cancel
// moves no focus, so a caller reads the values only after OK. The form opens
// with the keyboard in its first field, that field's text selected; Return
// is OK. A caller that refuses some answers sets CheckAnswers: OK then shows
// its reason and leaves the form open for another try.

#include "widgets/base/Window.h"

#include <QList>
#include <functional>
#include <memory>

class DialogKeys;
class QLabel;
class QPushButton;
class SpellCheckEditField;
class cAppIcon;

class cAskOption {
public:
    static constexpr int kTextField = 1; // the only kind that gets a row
    qint32 ObjectType = 0;
    QString Label;
    QString Value; // the initial text; then the text the user committed
    QString Name;  // the key of the value, compared without regard to case
};
using cAskOptionPtr = std::shared_ptr<cAskOption>;

class WNDAskWindow : public Window {
    Q_OBJECT
public:
    explicit WNDAskWindow(QWidget* parent = nullptr);

    // Builds one row per text option, sizes the form to its rows, shows it
    // modally and returns once OK or Cancel has hidden it. One call per window.
    void ShowMe(const QList<cAskOptionPtr>& options, const QString& title, const QString& aboutText);
    // The value of the first option of that name (any case); empty when none.
    QString GetNamedValue(const QString& name) const;

    bool OK = false;
    // Why the answers as they stand cannot be taken ("" when they can);
    // asked on OK, once every field has committed its text.
    std::function<QString()> CheckAnswers;

    // Member 0 of each array is the hidden design-time member; rows use 1 on.
    SpellCheckEditField* EditField1(int index) const { return editFields_.value(index); }
    QLabel* StaticText1(int index) const { return labels_.value(index); }
    int RowCount() const { return int(editFields_.size()) - 1; }
    QPushButton* BtOK = nullptr;
    QPushButton* BtnCancel = nullptr;
    QLabel* LblAbout = nullptr;
    cAppIcon* cAppIcon1 = nullptr;

    void BtOK_Action();
    void BtnCancel_Action();
    void EditField1_LostFocus(SpellCheckEditField* field);

    static constexpr int kWidth = 414;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    QString FittedAbout(const QString& text) const;
    SpellCheckEditField* NewEditField();
    QLabel* NewLabel();
    void SetValueForObject(const QString& name, const QString& value);

    QList<cAskOptionPtr> WindowObjects;
    QList<SpellCheckEditField*> editFields_;
    QList<QLabel*> labels_;
    QWidget* parent_ = nullptr;
    DialogKeys* keys_ = nullptr;
    bool focused_ = false; // the first field had the keyboard given once
};
