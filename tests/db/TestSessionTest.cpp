// What a test sets process-wide is put back by the session the test main
// holds around every test: the default locale, the installed translations and
// the application version, and the settings of the process (SessionCase.h)
// as a widget-free binary has them. Each case finds them as the program
// starts and then sets all of them; run twice over (tests/db/CMakeLists.txt),
// each runs once after the other has set everything.
#include "SessionCase.h"
#include "TestSupport.h"

#include "db/cDB.h"
#include "runtime/Localization.h"

#include <QLocale>
#include <gtest/gtest.h>

namespace {

using namespace qvtest::sessioncase;

[[maybe_unused]] const ::testing::Environment* const kStart = ::testing::AddGlobalTestEnvironment(new StartRecord);

const QString kKey = QStringLiteral("TestSession.kWord");
const QString kEnglish = QStringLiteral("Word");

void ExpectCleanThenSetAll(const QLocale& locale, const QString& version) {
    EXPECT_EQ(QLocale().name().toStdString(), QLocale::system().name().toStdString());
    EXPECT_EQ(SystemGetLocalizedString(kKey, kEnglish).toStdString(), kEnglish.toStdString());
    EXPECT_EQ(cDB::ApplicationVersion().toStdString(), cDB::kDefaultApplicationVersion);

    QLocale::setDefault(locale == QLocale::system() ? QLocale(QLocale::Japanese, QLocale::Japan) : locale);
    Localization::InstallTranslations(QString(), {{kKey, QStringLiteral("Wort")}});
    cDB::SetApplicationVersion(version);
    ASSERT_NE(QLocale(), QLocale::system());
    ASSERT_EQ(SystemGetLocalizedString(kKey, kEnglish), QStringLiteral("Wort"));
    ASSERT_EQ(cDB::ApplicationVersion(), version);

    ExpectAsAtStartThenChangeAll(version);
}

} // namespace

TEST(TestSession, OneCaseSetsEverythingProcessWide) {
    ExpectRunsAfter("the other", "one");
    ExpectCleanThenSetAll(QLocale(QLocale::German, QLocale::Germany), QStringLiteral("9.1"));
}

TEST(TestSession, TheOtherFindsItAllAsAtTheStartWhicheverRanFirst) {
    ExpectRunsAfter("one", "the other");
    ExpectCleanThenSetAll(QLocale(QLocale::French, QLocale::France), QStringLiteral("7.3"));
}
