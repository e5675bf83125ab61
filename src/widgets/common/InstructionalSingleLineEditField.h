#pragma once
// A single-line text field that shows a grey instruction ("Enter Data Here...")
// while it is empty and does not have the focus. The instruction goes when the
// field gets the focus and comes back when it loses the focus empty. GetText
// never returns the instruction; the owner learns of changes through the
// field's TextChanged event.
//
// The instruction counts as shown while the text colour is Colinstructions;
// user text is always black.

#include <QColor>
#include <QLineEdit>
#include <QString>
#include <functional>

class InstructionalSingleLineEditField : public QLineEdit {
    Q_OBJECT
public:
    explicit InstructionalSingleLineEditField(QWidget* parent = nullptr);

    QColor Colinstructions = QColor(192, 192, 192);
    // "Enter Data Here..." until the owner sets its own.
    QString InstructionalText;
    // True from GotFocus until LostFocus.
    bool HasFocus = false;

    // The user's text: "" while the field shows the instruction (or text equal
    // to it, in any letter case).
    QString GetText() const;
    QColor TextColor() const;
    void SetTextColor(const QColor& colour);

    // Raised at the end of every change the field handles, typed or set from
    // code; the default body calls OnTextChanged.
    virtual void TextChanged();
    std::function<void()> OnTextChanged;

    // The field's Open event: shows the instruction when the field is empty.
    // Runs by itself when the field is first shown; owners that set the field
    // up before that may call it earlier.
    void Open();

protected:
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void GotFocus();
    void LostFocus();
    void TextChange();
    void SetDefaultText();

    bool NoTextChange = false;
    bool opened_ = false;
};
