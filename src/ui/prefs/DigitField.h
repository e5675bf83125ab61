#pragma once
// A field of digits only, at most a given number of them (the "##" and "###"
// masks of the preferences window). LostFocus is raised at the end of an edit:
// when the field loses the keyboard focus or Return is pressed in it.

#include <QLineEdit>
#include <functional>

class DigitField : public QLineEdit {
    Q_OBJECT
public:
    DigitField(int digits, QWidget* parent = nullptr);

    QString Text() const { return text(); }
    void SetText(const QString& t) { setText(t); }

    std::function<void()> OnLostFocus;

protected:
    virtual void LostFocus();
};
