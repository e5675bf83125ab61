#pragma once
// The results page panel of the main window, whose pages show and hide their
// controls.

#include "widgets/base/Canvas.h"
#include "widgets/base/ListBox.h"

#include <QList>
#include <QPointer>
#include <QWidget>

class MainPagePanel : public QWidget {
    Q_OBJECT
public:
    explicit MainPagePanel(QWidget* parent = nullptr);
    int Value() const { return value_; }
    void SetValue(int page);
    // A control shown only while its page is.
    void AddToPage(int page, QWidget* control);
    std::function<void()> OnChange;

private:
    int value_ = 0;
    QList<QPair<int, QPointer<QWidget>>> members_;
};
