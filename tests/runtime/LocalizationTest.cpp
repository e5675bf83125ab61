#include "QvPaths.h"
#include "TestSupport.h"

#include "runtime/Dialogs.h"
#include "runtime/Localization.h"

#include <QDir>
#include <QFile>
#include <QLocale>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

namespace LocalizationTestTexts {
QV_LOCALIZED(kGreeting, "LocalizationTest", "Good morning")
QV_LOCALIZED(kFileMissing, "LocalizationTest", "The file %1 is missing.")
QV_LOCALIZED(kUntranslated, "LocalizationTest", "Only in English")
QV_LOCALIZED_COUNT(kFilesLeft, "LocalizationTest", "%n file(s) left")
QV_LOCALIZED_COUNT(kDeletedKeywords, "WNDReports", "%n deleted keyword(s)")
} // namespace LocalizationTestTexts

// A translation as a translator hands it in, built by Qt's own lrelease.
QString ReleaseTranslation(const QString& folder, const QString& name, const QByteArray& ts) {
    const QString source = folder + QLatin1Char('/') + name + QStringLiteral(".ts");
    const QString target = folder + QLatin1Char('/') + name + QStringLiteral(".qm");
    QFile file(source);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(ts);
    file.close();
    QByteArray out;
    QByteArray err;
    EXPECT_EQ(qvtest::RunProgram(qvtest::RequireTool(QStringLiteral(QV_LRELEASE)),
                                 {QStringLiteral("-idbased"), source, QStringLiteral("-qm"), target}, &out, &err),
              0)
        << err.toStdString();
    return target;
}

const QByteArray kGermanTs = R"(<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de" sourcelanguage="en">
<context><name></name>
<message id="LocalizationTest.kGreeting"><source>Good morning</source><translation>Guten Morgen</translation></message>
<message id="LocalizationTest.kFileMissing"><source>The file %1 is missing.</source><translation>Die Datei %1 fehlt.</translation></message>
<message id="LocalizationTest.kFilesLeft" numerus="yes"><source>%n file(s) left</source><translation><numerusform>noch %n Datei</numerusform><numerusform>noch %n Dateien</numerusform></translation></message>
</context>
</TS>
)";

// A .qm file is the translation of the texts it holds, in the forms its
// language counts with; everything else stays English, and so does every text
// once the files are removed.
TEST(Localization, TranslationFilesServeTheirTextsAndPluralForms) {
    using namespace LocalizationTestTexts;
    QTemporaryDir folder;
    const QString qm = ReleaseTranslation(folder.path(), QStringLiteral("quorvane_de"), kGermanTs);
    ASSERT_TRUE(Localization::InstallTranslationFile(qm));
    auto restore = qScopeGuard([] { Localization::RemoveTranslationFiles(); });
    EXPECT_EQ(kGreeting(), QStringLiteral("Guten Morgen"));
    EXPECT_EQ(kFileMissing().arg(QStringLiteral("a.txt")), QStringLiteral("Die Datei a.txt fehlt."));
    EXPECT_EQ(kUntranslated(), QStringLiteral("Only in English"));
    struct Case {
        qint64 count;
        const char* expected;
    };
    for (const Case& c : {Case{0, "noch 0 Dateien"}, Case{1, "noch 1 Datei"}, Case{2, "noch 2 Dateien"},
                          Case{5000000000LL, "noch 5000000000 Dateien"}}) {
        EXPECT_EQ(kFilesLeft(c.count), QString::fromUtf8(c.expected)) << c.count;
    }
    // A text installed at run time comes before the files.
    Localization::InstallTranslations(QString(),
                                      {{QStringLiteral("LocalizationTest.kGreeting"), QStringLiteral("Moin")}});
    EXPECT_EQ(kGreeting(), QStringLiteral("Moin"));
    Localization::ClearTranslations();
    Localization::RemoveTranslationFiles();
    EXPECT_EQ(kGreeting(), QStringLiteral("Good morning"));
    EXPECT_EQ(kFilesLeft(1), QStringLiteral("1 file(s) left"));
}

// The program carries one file per language and takes the one of the user's
// locale, region first; a language it has no file for keeps English.
TEST(Localization, LoadTranslationPicksTheLocalesFile) {
    using namespace LocalizationTestTexts;
    QTemporaryDir folder;
    ReleaseTranslation(folder.path(), QStringLiteral("quorvane_de"), kGermanTs);
    ReleaseTranslation(folder.path(), QStringLiteral("quorvane_de_AT"),
                       QByteArray(kGermanTs).replace("Guten Morgen", "Servus").replace("\"de\"", "\"de_AT\""));
    auto restore = qScopeGuard([] { Localization::RemoveTranslationFiles(); });
    struct Case {
        const char* locale;
        bool loaded;
        const char* greeting;
    };
    for (const Case& c : {Case{"de_DE", true, "Guten Morgen"}, Case{"de_AT", true, "Servus"},
                          Case{"fr_FR", false, "Good morning"}, Case{"C", false, "Good morning"}}) {
        EXPECT_EQ(Localization::LoadTranslation(QLocale(QString::fromUtf8(c.locale)), folder.path()), c.loaded)
            << c.locale;
        EXPECT_EQ(kGreeting(), QString::fromUtf8(c.greeting)) << c.locale;
        Localization::RemoveTranslationFiles();
    }
    EXPECT_FALSE(
        Localization::LoadTranslation(QLocale(QStringLiteral("de_DE")), folder.path() + QStringLiteral("/none")));
}

// A damaged, cut or empty translation file is refused and English stays.
TEST(Localization, DamagedTranslationFilesAreRefused) {
    using namespace LocalizationTestTexts;
    QTemporaryDir folder;
    const QString qm = ReleaseTranslation(folder.path(), QStringLiteral("quorvane_de"), kGermanTs);
    QFile good(qm);
    ASSERT_TRUE(good.open(QIODevice::ReadOnly));
    const QByteArray bytes = good.readAll();
    struct Case {
        const char* name;
        QByteArray content;
    };
    QByteArray garbage(4096, '\xA5');
    for (const Case& c : {Case{"empty", QByteArray()}, Case{"garbage", garbage}, Case{"cut", bytes.left(20)},
                          Case{"header only", bytes.left(16)}}) {
        const QString path = folder.filePath(QString::fromUtf8(c.name) + QStringLiteral(".qm"));
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(c.content);
        f.close();
        EXPECT_FALSE(Localization::InstallTranslationFile(path)) << c.name;
        EXPECT_EQ(kGreeting(), QStringLiteral("Good morning")) << c.name;
    }
    EXPECT_FALSE(Localization::InstallTranslationFile(folder.filePath(QStringLiteral("missing.qm"))));
    EXPECT_FALSE(Localization::InstallTranslationFile(folder.path()));
    Localization::RemoveTranslationFiles();
}

// The English file the program carries gives the plural forms English counts with.
TEST(Localization, EnglishFileGivesEnglishPlurals) {
    ASSERT_TRUE(Localization::InstallTranslationFile(QStringLiteral(QV_BINARY_DIR "/translations/quorvane_en.qm")));
    auto restore = qScopeGuard([] { Localization::RemoveTranslationFiles(); });
    using namespace LocalizationTestTexts;
    EXPECT_EQ(kDeletedKeywords(1), QStringLiteral("1 deleted keyword"));
    EXPECT_EQ(kDeletedKeywords(3), QStringLiteral("3 deleted keywords"));
}

// The run-time's own dialog captions go through the program's lookup, so an
// installed translation reaches them as it reaches every other window.
TEST(Localization, DialogCaptionsFollowTheInstalledTranslation) {
    QStringList captions;
    Dialogs::SetMessageResponder([&captions](const Dialogs::MessageRequest& request) {
        captions << request.actionCaption + QLatin1Char('/') + request.cancelCaption;
        return Dialogs::Button::Action;
    });
    Localization::InstallTranslations(QString(), {{QStringLiteral("Dialogs.kYes"), QStringLiteral("Ja")},
                                                  {QStringLiteral("Dialogs.kNo"), QStringLiteral("Nein")}});
    EXPECT_EQ(Dialogs::AskYesNo(QStringLiteral("Delete?"), QString()), 6);
    Localization::ClearTranslations();
    EXPECT_EQ(Dialogs::AskYesNo(QStringLiteral("Delete?"), QString()), 6);
    Dialogs::SetMessageResponder(nullptr);
    EXPECT_EQ(captions, (QStringList{QStringLiteral("Ja/Nein"), QStringLiteral("Yes/No")}));
}

TEST(Localization, WithCountFillsEveryCountPlace) {
    struct Case {
        const char* text;
        qint64 count;
        const char* expected;
    };
    for (const Case& c :
         {Case{"%n line(s) skipped", 0, "0 line(s) skipped"}, Case{"%n line(s) skipped", 1, "1 line(s) skipped"},
          Case{"Visits of %n keyword(s) of %1", 5000000000LL, "Visits of 5000000000 keyword(s) of %1"},
          Case{"%n of %n", 3, "3 of 3"}, Case{"no count", 7, "no count"}}) {
        EXPECT_EQ(Localization::WithCount(QString::fromUtf8(c.text), c.count), QString::fromUtf8(c.expected)) << c.text;
    }
}

} // namespace

namespace {

// The check the suite runs over the code finds each way a text can reach a
// translator as a fragment, across lines, and leaves whole sentences,
// paragraphs joined by line breaks, commented code and the room before a
// heading alone.
TEST(Localization, FragmentCheckFindsEveryGluedText) {
    QByteArray out;
    QByteArray err;
    const int code = qvtest::RunProgram(qvtest::Python(),
                                        {QStringLiteral(QV_TEST_FIXTURES_DIR "/../../scripts/texts.py"),
                                         QStringLiteral("check"), qvtest::Fixture(QStringLiteral("texts"))},
                                        &out, &err);
    EXPECT_EQ(code, 1) << err.toStdString();
    QStringList found = QString::fromUtf8(out).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    found.removeLast(); // the advice
    const QStringList expected = {
        QStringLiteral("src/Fragments.cpp:16: kWhole is glued to the text after it"),
        QStringLiteral("src/Fragments.cpp:17: kOther is glued to the text before it"),
        QStringLiteral("src/Fragments.cpp:20: kOther is glued to the text after it"),
        QStringLiteral("src/Fragments.cpp:21: kAddress is glued to the text before it"),
        QStringLiteral("src/Fragments.cpp:25: kOther is glued to the text before it"),
        QStringLiteral("src/Fragments.cpp:26: kOther is glued to the text before it"),
        QStringLiteral("src/Fragments.cpp:4: Fixture.kTrailing begins or ends with a blank: 'Transferring '"),
        QStringLiteral("src/Fragments.cpp:5: Fixture.kLeading begins or ends with a blank: ' more'"),
        QStringLiteral("src/Fragments.cpp:6: Fixture.kParagraphEnd begins or ends with a blank: "
                       "'Could not read the file.\\r\\r'"),
        QStringLiteral("src/Fragments.cpp:9: Fixture.kPlural counts with \"(s)\": declare it with QV_LOCALIZED_COUNT "
                       "and %n"),
    };
    EXPECT_EQ(found, expected);
}

} // namespace
