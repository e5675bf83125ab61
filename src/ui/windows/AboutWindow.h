#pragma once
// The About box: the application icon, name, version and rights notice, and,
// when a caller asks for it, the credits text below them (styled by its small
// markup, see CreditsMarkup.h). There is at most one; Get() answers the open
// one or creates a new one, whose labels are fixed at creation (a box left
// open over New Year keeps its year). It is not listed in the Window menu.

#include "runtime/Localization.h"
#include "widgets/base/Window.h"

class QLabel;
class SpellCheckEditField;
class cAppIcon;

namespace AboutWinConstants {
QV_LOCALIZED(kAppCredits, "AboutWinConstants",
             "Built with Qt\nhttps://www.qt.io\n\nRank database by SQLite\nhttps://www.sqlite.org\n\n"
             "Spelling by Hunspell\nhttps://hunspell.github.io")
} // namespace AboutWinConstants

class AboutWindow : public Window {
    Q_OBJECT
public:
    // The open About box, or a new one (not shown yet).
    static AboutWindow* Get();
    static bool Exists();

    // Lays the box out with or without the credits, shows it and brings it to
    // the front; returns at once.
    void Show(bool useCredits);

    // The rights notice for a year: two lines joined by a carriage return.
    static QString RightsNotice(int year);

    static constexpr int kWidth = 284;
    static constexpr int kHeightWithCredits = 326;
    static constexpr int kHeightWithoutCredits = 220;

    SpellCheckEditField* EditAppCredits = nullptr;
    cAppIcon* AppIconCanvas = nullptr;
    QLabel* StatAppName = nullptr;
    QLabel* StatAppVersion = nullptr;
    QLabel* StatAppCopyright = nullptr;

    AboutWindow();

private:
    // How much taller than its 16 pixels the title's font makes it; what lies
    // below the title moves down by as much.
    int titleExtra_ = 0;
    void SetupWindow();
    void SetCreditsFieldText(const QString& text, bool parse);
    void SetFixedHeight(int height);

    bool UseCredits = false;
};
