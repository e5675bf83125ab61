// The About box: its two layouts, its labels and the credits markup.

#include "TestSupport.h"
#include "WindowsFixture.h"

#include "ui/windows/AboutWindow.h"
#include "widgets/controls/SpellCheckEditField.h"
#include "widgets/controls/cAppIcon.h"

#include <QCoreApplication>
#include <QDate>
#include <QLabel>
#include <QPointer>
#include <QTextBlock>
#include <QTextCursor>
#include <algorithm>
#include <gtest/gtest.h>

namespace {

class AboutFixture : public qvtest::WindowsFixture {};

TEST_F(AboutFixture, LayoutSwitchesWithAndWithoutCredits) {
    AboutWindow* box = AboutWindow::Get();
    EXPECT_EQ(AboutWindow::Get(), box) << "one About box";
    struct Case {
        bool credits;
        int height;
        int noticeTop;
    };
    // The title holds its large font whole; what lies below it moves down by
    // what the font takes beyond 16 pixels.
    const int extra = std::max(0, box->StatAppName->fontMetrics().height() - 16);
    // Without, with, and without again on the same window.
    for (const Case& c : {Case{false, 220, 132}, Case{true, 326, 280}, Case{false, 220, 132}}) {
        SCOPED_TRACE(c.credits);
        box->Show(c.credits);
        EXPECT_TRUE(box->isVisible());
        EXPECT_EQ(box->Height(), c.height + extra);
        EXPECT_EQ(box->Width(), 284);
        EXPECT_EQ(box->EditAppCredits->isVisibleTo(box), c.credits);
        EXPECT_EQ(box->StatAppCopyright->y(), c.noticeTop + extra);
        EXPECT_EQ(box->StatAppName->y(), 86);
        EXPECT_EQ(box->StatAppName->height(), 16 + extra);
        EXPECT_EQ(box->StatAppVersion->y(), 112 + extra);
        EXPECT_EQ(box->AppIconCanvas->geometry(), QRect(110, 8, 64, 64));
    }
    EXPECT_EQ(AboutWindow::Get(), box) << "still one About box";
}

TEST_F(AboutFixture, LabelsAreFixedWhenTheBoxIsMade) {
    QCoreApplication::setApplicationVersion(QString());
    AboutWindow* box = AboutWindow::Get();
    EXPECT_EQ(box->StatAppVersion->text(), QStringLiteral("Version ")) << "the blank stays";
    EXPECT_EQ(box->StatAppName->text(), QCoreApplication::applicationName());
    const QString year = QString::number(QDate::currentDate().year());
    EXPECT_TRUE(box->StatAppCopyright->text().contains(year));
    EXPECT_EQ(box->StatAppCopyright->text().count(QLatin1Char('\n')), 1) << "two lines";

    QCoreApplication::setApplicationVersion(QStringLiteral("3.1 (build 7)"));
    box->Show(false);
    EXPECT_EQ(box->StatAppVersion->text(), QStringLiteral("Version ")) << "not refreshed while open";
    // The closed box may be freed by now and its address handed to the new
    // one, so the old box is followed by a guarded pointer, not its address.
    const QPointer<AboutWindow> closed(box);
    box->CloseWindowNow();
    qvtest::Pump(5);
    AboutWindow* fresh = AboutWindow::Get();
    EXPECT_TRUE(closed.isNull() || closed.data() != fresh) << "a new box";
    EXPECT_EQ(fresh->StatAppVersion->text(), QStringLiteral("Version 3.1 (build 7)"));
    EXPECT_EQ(AboutWindow::RightsNotice(2031).count(QStringLiteral("2031")), 1);
    EXPECT_FALSE(AboutWindow::RightsNotice(2031).contains(QStringLiteral("^0")));
}

TEST_F(AboutFixture, TheShippedCreditsShowUnchangedAtTheTop) {
    AboutWindow* box = AboutWindow::Get();
    box->Show(true);
    QString expected = AboutWinConstants::kAppCredits();
    EXPECT_FALSE(expected.contains(QLatin1Char('<')));
    EXPECT_EQ(expected.count(QLatin1Char('\n')), 7) << "eight lines";
    expected.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    EXPECT_EQ(box->EditAppCredits->Text(), expected);
    EXPECT_EQ(box->EditAppCredits->SelLength(), 0);
    EXPECT_EQ(box->EditAppCredits->ScrollPosition(), 0);
    // Laid out again, the text is set again rather than appended.
    box->Show(true);
    EXPECT_EQ(box->EditAppCredits->Text(), expected);
}

} // namespace
