// The About box: its two layouts, its labels and the credits markup.

#include "TestSupport.h"
#include "WindowsFixture.h"

#include "common/CreditsMarkup.h"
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

using CreditsMarkup::Style;

class AboutFixture : public qvtest::WindowsFixture {
protected:
    void SetUp() override { savedVersion = QCoreApplication::applicationVersion(); }
    void TearDown() override {
        WindowsFixture::TearDown();
        QCoreApplication::setApplicationVersion(savedVersion);
    }
    QString savedVersion;
};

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

TEST(CreditsMarkup, TagsAreSwitchesToTheEndOfTheText) {
    const Style base{false, false, 12};
    const Style bold{true, false, 12};
    const Style italic{false, true, 12};
    const Style both{true, true, 12};
    struct Case {
        const char* name;
        QString input;
        QString text;
        QVector<Style> style;
    };
    const Case cases[] = {
        {"plain", "ab", "ab", {base, base}},
        {"unclosed bold", "a<b>bc", "abc", {base, bold, bold}},
        {"upper case", "a<B>b", "ab", {base, bold}},
        {"attributes after the name", "a<b class=\"x\">b", "ab", {base, bold}},
        {"closing", "<b>a</b>b", "ab", {bold, base}},
        {"closing without opening", "a</b>b", "ab", {base, base}},
        {"not nested", "<b><b>a</b>b", "ab", {bold, base}},
        {"italic and bold", "<i>a<b>b</i>c", "abc", {italic, both, bold}},
        {"unknown tag only removed", "a<u>b<>c", "abc", {base, base, base}},
        {"greater-than before a tag is text", "a>b", "a>b", {base, base, base}},
        {"line ends are characters", "<b>a\rb", "a\rb", {bold, bold, bold}},
        {"a tag across a line end goes whole", "a<b\r>b", "ab", {base, base}}, // its name is "b\r"
        {"a tag left open ends the text", "ab<b", "ab", {base, base}},
        {"tag at the very end", "ab<b>", "ab", {base, base}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const CreditsMarkup::Result r = CreditsMarkup::Parse(c.input, base);
        EXPECT_EQ(r.text, c.text);
        EXPECT_EQ(r.style, c.style);
    }
}

TEST(CreditsMarkup, FontSizesUseOneSavedSize) {
    const Style base{false, false, 12};
    auto sizes = [&](const QString& input) {
        QVector<int> out;
        for (const Style& s : CreditsMarkup::Parse(input, base).style) {
            out << s.size;
        }
        return out;
    };
    EXPECT_EQ(sizes(QStringLiteral("a<font size=\"18\">b</font>c")), (QVector<int>{12, 18, 12}));
    EXPECT_EQ(sizes(QStringLiteral("<font color=\"20px\">a")), (QVector<int>{20})) << "the first quoted value";
    EXPECT_EQ(sizes(QStringLiteral("<font size=18>a")), (QVector<int>{0})) << "no quotes";
    EXPECT_EQ(sizes(QStringLiteral("<font size=\"big\">a")), (QVector<int>{0})) << "not a number";
    EXPECT_EQ(sizes(QStringLiteral("a</font>b")), (QVector<int>{12, 0})) << "no font tag before";
    EXPECT_EQ(sizes(QStringLiteral("<font s=\"99999999999999\">a")), (QVector<int>{999999999}));
    // Nested: the inner close restores the outer size, and so does the outer.
    EXPECT_EQ(sizes(QStringLiteral("a<font s=\"20\">b<font s=\"30\">c</font>d</font>e")),
              (QVector<int>{12, 20, 30, 20, 20}));
}

} // namespace
