// The anchor of the start-up benchmark: a plain Qt Widgets program that links
// Qt Widgets only and shows a main window of the program's size. Started as
// the program is, it shows what any Qt program pays to put a window up here,
// and tells its first frame the way the program does.

#include "app/FirstFrameMark.h"

#include <QApplication>
#include <QLabel>
#include <QMainWindow>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    FirstFrameMark::Install();
    QMainWindow window;
    window.setWindowTitle(QStringLiteral("Plain window"));
    window.setCentralWidget(new QLabel(QStringLiteral("A plain Qt window"), &window));
    window.resize(892, 500);
    window.show();
    return app.exec();
}
