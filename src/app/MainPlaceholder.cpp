/*
 * Keeps one current hub window and carries its frame from one showing to the next through four
 * preferences, read in Open and written back in CloseWindow.
 */
#include "app/MainPlaceholder.h"

#include "prefs/Preferences.h"

#include <QLabel>
#include <QPointer>

MainPlaceholder::MainPlaceholder() {
    SetTitle(QStringLiteral("Quorvane"));
    ShowMenuBar(true);
    MinWidth = 640;
    MinHeight = 400;
    ApplySizeLimits();
}

MainPlaceholder* MainPlaceholder::Get() {
    static QPointer<MainPlaceholder> single;
    // QPointer turns null once the window is deleted; one still closing is passed over for a new
    // window.
    if (!single || single->IsClosing()) {
        single = new MainPlaceholder();
    }
    return single.data();
}

void MainPlaceholder::Open() {
    const int left = Preferences::IntegerValue(QStringLiteral("Main_Left"), -10000);
    const int top = Preferences::IntegerValue(QStringLiteral("Main_Top"), -10000);
    const int width = Preferences::IntegerValue(QStringLiteral("Main_Width"), -10000);
    const int height = Preferences::IntegerValue(QStringLiteral("Main_Height"), -10000);
    // -10000 marks a value not stored. Each dimension falls back alone: a stored width of 700
    // without a height gives 700 by 500.
    SetSize(width == -10000 ? 892 : width, height == -10000 ? 500 : height);
    if (left != -10000 && top != -10000) {
        SetPosition(left, top);
    }
    auto* label = new QLabel(QStringLiteral("Quorvane"), Content());
    label->setAlignment(Qt::AlignCenter);
    label->setStyleSheet(QStringLiteral("color: #8a8a8a; font-size: 22px;"));
    // Needs SetSize to have run, so that the label spans the restored size.
    Place(label, 0, 0, Width(), Height(), LockLeft | LockTop | LockRight | LockBottom);
}

void MainPlaceholder::CloseWindow() {
    Preferences::SetIntegerValue(QStringLiteral("Main_Left"), Left());
    Preferences::SetIntegerValue(QStringLiteral("Main_Top"), Top());
    Preferences::SetIntegerValue(QStringLiteral("Main_Width"), Width());
    Preferences::SetIntegerValue(QStringLiteral("Main_Height"), Height());
}
