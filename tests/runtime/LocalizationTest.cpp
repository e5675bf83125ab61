/*
 * Checks translated texts from two sides: how the program looks them up, and what the scripts hand
 * to translators. The lookup tests call the declared texts like functions and compare the answers
 * before and after translations are installed, mostly from .qm files that ReleaseTranslation
 * builds in a temporary folder. What is installed is state shared by the whole process, so a test
 * that installs something takes it out again, by a scope guard or a direct call, and the next one
 * starts from English. The last tests run scripts/texts.py on fixture folders and compare its
 * findings, or what lupdate makes of its output.
 */
#include "QvPaths.h"
#include "Session.h"
#include "TestSupport.h"

#include "runtime/Dialogs.h"
#include "runtime/Localization.h"

#include <QDir>
#include <QFile>
#include <QLocale>
#include <QTemporaryDir>
#include <QXmlStreamReader>
#include <gtest/gtest.h>

namespace {

namespace LocalizationTestTexts {
// The second argument and the constant's name, joined by a dot, form the id a translation is found
// by: this one is "LocalizationTest.kGreeting", as kGermanTs spells it. Renaming a constant
// without its ids makes the text fall back to the English given here. The counted kind is called
// with a number and fills %n.
QV_LOCALIZED(kGreeting, "LocalizationTest", "Good morning")
QV_LOCALIZED(kFileMissing, "LocalizationTest", "The file %1 is missing.")
QV_LOCALIZED(kUntranslated, "LocalizationTest", "Only in English")
QV_LOCALIZED_COUNT(kFilesLeft, "LocalizationTest", "%n file(s) left")
QV_LOCALIZED_COUNT(kDeletedKeywords, "WNDReports", "%n deleted keyword(s)")
} // namespace LocalizationTestTexts

// A translation as a translator hands it in, built by Qt's own lrelease.
QString ReleaseTranslation(const QString& folder, const QString& name, const QByteArray& ts) {
    // Both files share the base name, so the caller decides which name LoadTranslation will find:
    // "quorvane_de" gives quorvane_de.ts and quorvane_de.qm.
    const QString source = folder + QLatin1Char('/') + name + QStringLiteral(".ts");
    const QString target = folder + QLatin1Char('/') + name + QStringLiteral(".qm");
    QFile file(source);
    // The checks in here are EXPECT, since ASSERT returns without a value and cannot stand in a
    // function that returns a QString. After a failure the path is still returned, and the caller
    // notices when it installs the file.
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(ts);
    // Closing writes out the buffered bytes; lrelease is another process and reads only what has
    // reached the disk.
    file.close();
    QByteArray out;
    QByteArray err;
    // The -idbased switch keys the messages by their id attribute; the context name in these
    // sources is empty and could not tell them apart.
    EXPECT_EQ(qvtest::RunProgram(qvtest::RequireTool(QStringLiteral(QV_LRELEASE)),
                                 {QStringLiteral("-idbased"), source, QStringLiteral("-qm"), target}, &out, &err),
              0)
        << err.toStdString();
    return target;
}

// The XML declaration has to be the very first bytes, so the text starts right behind the
// parenthesis. There is no message for kUntranslated, which lets a test see one text stay English
// among German ones. The two numerusform entries are singular, then plural.
// LoadTranslationPicksTheLocalesFile replaces "Guten Morgen" and the quoted language code in a
// copy, so a new spelling here must be followed there.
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
    // Declared after the folder and therefore run before the folder is deleted, also when an
    // ASSERT leaves the test early. On the normal path the files are already removed by then, and
    // the call finds nothing left to do.
    auto restore = qScopeGuard([] { Localization::RemoveTranslationFiles(); });
    EXPECT_EQ(kGreeting(), QStringLiteral("Guten Morgen"));
    // The lookup answers with %1 still in place and arg fills it afterwards, so the name lands
    // wherever the translation puts it.
    EXPECT_EQ(kFileMissing().arg(QStringLiteral("a.txt")), QStringLiteral("Die Datei a.txt fehlt."));
    EXPECT_EQ(kUntranslated(), QStringLiteral("Only in English"));
    struct Case {
        qint64 count;
        const char* expected;
    };
    // German uses the singular for 1 only, so 0 takes the plural form. 5000000000 does not fit in
    // 32 bits: cut to that width it would read 705032704, so the count has to stay 64 bits wide
    // all the way into the text.
    for (const Case& c : {Case{0, "noch 0 Dateien"}, Case{1, "noch 1 Datei"}, Case{2, "noch 2 Dateien"},
                          Case{5000000000LL, "noch 5000000000 Dateien"}}) {
        EXPECT_EQ(kFilesLeft(c.count), QString::fromUtf8(c.expected)) << c.count;
    }
    // A text installed at run time comes before the files.
    Localization::InstallTranslations(QString(),
                                      {{QStringLiteral("LocalizationTest.kGreeting"), QStringLiteral("Moin")}});
    EXPECT_EQ(kGreeting(), QStringLiteral("Moin"));
    // Two kinds of translation are in force here: the text handed to InstallTranslations and the
    // .qm file. The English answers below need both gone.
    Localization::ClearTranslations();
    Localization::RemoveTranslationFiles();
    EXPECT_EQ(kGreeting(), QStringLiteral("Good morning"));
    // Without a file there are no plural forms to choose from, so the English source is used as
    // written and keeps its "(s)" even for 1.
    EXPECT_EQ(kFilesLeft(1), QStringLiteral("1 file(s) left"));
}

// The program carries one file per language and takes the one of the user's
// locale, region first; a language it has no file for keeps English.
TEST(Localization, LoadTranslationPicksTheLocalesFile) {
    using namespace LocalizationTestTexts;
    QTemporaryDir folder;
    ReleaseTranslation(folder.path(), QStringLiteral("quorvane_de"), kGermanTs);
    // The replacing works in place, hence the copy of the constant. The greeting is the text that
    // differs between the two files, so it tells which of them was loaded.
    ReleaseTranslation(folder.path(), QStringLiteral("quorvane_de_AT"),
                       QByteArray(kGermanTs).replace("Guten Morgen", "Servus").replace("\"de\"", "\"de_AT\""));
    auto restore = qScopeGuard([] { Localization::RemoveTranslationFiles(); });
    struct Case {
        const char* locale;
        bool loaded;
        const char* greeting;
    };
    // de_DE has no file of its own and falls back to quorvane_de, while de_AT must take
    // quorvane_de_AT although the plain German file would fit too. fr_FR and C match neither file:
    // the answer is false and the greeting stays English.
    for (const Case& c : {Case{"de_DE", true, "Guten Morgen"}, Case{"de_AT", true, "Servus"},
                          Case{"fr_FR", false, "Good morning"}, Case{"C", false, "Good morning"}}) {
        EXPECT_EQ(Localization::LoadTranslation(QLocale(QString::fromUtf8(c.locale)), folder.path()), c.loaded)
            << c.locale;
        EXPECT_EQ(kGreeting(), QString::fromUtf8(c.greeting)) << c.locale;
        // Each round has to begin with no file installed; otherwise the greeting left by de_AT
        // would still be there when fr_FR expects English.
        Localization::RemoveTranslationFiles();
    }
    // A folder that does not exist answers false like a folder without a fitting file, even for a
    // locale that was served a moment ago.
    EXPECT_FALSE(
        Localization::LoadTranslation(QLocale(QStringLiteral("de_DE")), folder.path() + QStringLiteral("/none")));
}

// A damaged, cut or empty translation file is refused and English stays.
TEST(Localization, DamagedTranslationFilesAreRefused) {
    using namespace LocalizationTestTexts;
    QTemporaryDir folder;
    // Built for its bytes only and never installed, so a German greeting below could come only
    // from a damaged copy.
    const QString qm = ReleaseTranslation(folder.path(), QStringLiteral("quorvane_de"), kGermanTs);
    QFile good(qm);
    ASSERT_TRUE(good.open(QIODevice::ReadOnly));
    const QByteArray bytes = good.readAll();
    struct Case {
        const char* name;
        QByteArray content;
    };
    QByteArray garbage(4096, '\xA5');
    // A .qm file opens with a 16-byte magic number. "header only" therefore passes a look at the
    // opening bytes and has nothing behind them, and "cut" stops four bytes later. "garbage" is
    // long enough but opens wrongly, so neither a length check nor a header check alone refuses
    // all four.
    for (const Case& c : {Case{"empty", QByteArray()}, Case{"garbage", garbage}, Case{"cut", bytes.left(20)},
                          Case{"header only", bytes.left(16)}}) {
        const QString path = folder.filePath(QString::fromUtf8(c.name) + QStringLiteral(".qm"));
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(c.content);
        f.close();
        EXPECT_FALSE(Localization::InstallTranslationFile(path)) << c.name;
        // Being refused is not enough: the failed attempt must not leave anything behind that
        // changes the lookup.
        EXPECT_EQ(kGreeting(), QStringLiteral("Good morning")) << c.name;
    }
    EXPECT_FALSE(Localization::InstallTranslationFile(folder.filePath(QStringLiteral("missing.qm"))));
    // The folder exists, so a mere check that the path is there would let it through.
    EXPECT_FALSE(Localization::InstallTranslationFile(folder.path()));
    Localization::RemoveTranslationFiles();
}

// The English file the program carries gives the plural forms English counts with.
TEST(Localization, EnglishFileGivesEnglishPlurals) {
    // Taken from the build folder, so the program's translations must have been built before this
    // test runs. The path is joined while compiling, which needs QV_BINARY_DIR to be a string
    // literal.
    ASSERT_TRUE(Localization::InstallTranslationFile(QStringLiteral(QV_BINARY_DIR "/translations/quorvane_en.qm")));
    auto restore = qScopeGuard([] { Localization::RemoveTranslationFiles(); });
    using namespace LocalizationTestTexts;
    // The source text is "%n deleted keyword(s)"; the forms without the brackets come from the
    // installed file, so English needs a translation file as well.
    EXPECT_EQ(kDeletedKeywords(1), QStringLiteral("1 deleted keyword"));
    EXPECT_EQ(kDeletedKeywords(3), QStringLiteral("3 deleted keywords"));
}

// The run-time's own dialog captions go through the program's lookup, so an
// installed translation reaches them as it reaches every other window.
TEST(Localization, DialogCaptionsFollowTheInstalledTranslation) {
    qvtest::Session session;
    QStringList captions;
    // Takes the user's place: it notes the two captions of each request and answers with the
    // action button.
    session.AnswerMessages([&captions](const Dialogs::MessageRequest& request) {
        captions << request.actionCaption + QLatin1Char('/') + request.cancelCaption;
        return Dialogs::Button::Action;
    });
    Localization::InstallTranslations(QString(), {{QStringLiteral("Dialogs.kYes"), QStringLiteral("Ja")},
                                                  {QStringLiteral("Dialogs.kNo"), QStringLiteral("Nein")}});
    // The action button comes back as 6 here and again after the translation is cleared: only the
    // captions change with the language, not the answer a caller tests for.
    EXPECT_EQ(Dialogs::AskYesNo(QStringLiteral("Delete?"), QString()), 6);
    Localization::ClearTranslations();
    EXPECT_EQ(Dialogs::AskYesNo(QStringLiteral("Delete?"), QString()), 6);
    // The list is in the order of asking. The second entry being English shows that the captions
    // are looked up for each question and not kept from the first.
    EXPECT_EQ(captions, (QStringList{QStringLiteral("Ja/Nein"), QStringLiteral("Yes/No")}));
}

// WithCount only fills in the number and chooses no plural form, so a count of 1 still gives "1
// line(s) skipped". It replaces each %n, leaves %1 for a later arg, and returns a text without %n
// unchanged.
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

// Translations made for an earlier version wrote the placeholders "^0", "^1"
// ...; read today, each is the "%1", "%2" ... of the text it translates, and a
// "%1" such a text also had comes after them.
TEST(Localization, EarlierPlaceholdersReadAsTodays) {
    struct Case {
        const char* earlier;
        const char* today;
    };
    // The digit decides, not the position: ^0 becomes %1 and ^1 becomes %2 even where ^1 comes
    // first. A repeated ^0 gives %1 twice, %L1 keeps its L when it moves to %L2, and a caret with
    // no digit behind it is ordinary text.
    for (const Case& c :
         {Case{"Copyright ^0 Tellmoor.", "Copyright %1 Tellmoor."},
          Case{"Neu ist ^0 (Sie haben ^1).", "Neu ist %1 (Sie haben %2)."},
          Case{"Sie haben ^1, neu ist ^0.", "Sie haben %2, neu ist %1."},
          Case{"Im Ordner ^0, oder unter %1.", "Im Ordner %1, oder unter %2."}, Case{"%L1 von ^0", "%L2 von %1"},
          Case{"^0 und ^0", "%1 und %1"}, Case{"%n Dateien in ^0", "%n Dateien in %1"},
          Case{"Die Datei %1 fehlt.", "Die Datei %1 fehlt."}, Case{"2^x und ^", "2^x und ^"}}) {
        // Only the text is passed, so it alone must show whether %1 moves: beside a ^0 it becomes
        // %2, but in "Die Datei %1 fehlt.", which has no caret, it stays.
        EXPECT_EQ(Localization::WithNumberedPlaceholders(QString::fromUtf8(c.earlier)), QString::fromUtf8(c.today))
            << c.earlier;
    }
}

namespace LocalizationTestTexts {
// Numbered the way callers fill them now: the folder is %1 and the address %2. The older German
// text below calls the same two ^0 and %1.
QV_LOCALIZED(kManualFolder, "LocalizationTest", "The manual is in the %1 folder, or at %2.")
QV_LOCALIZED(kNewVersion, "LocalizationTest", "%1 is now available (you have %2).")
} // namespace LocalizationTestTexts

// A translation file and an installed text of an earlier version fill in as
// today's texts do.
TEST(Localization, EarlierTranslationsFillTheirPlaceholders) {
    using namespace LocalizationTestTexts;
    QTemporaryDir folder;
    const QString qm =
        ReleaseTranslation(folder.path(), QStringLiteral("quorvane_de"), R"(<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de" sourcelanguage="en">
<context><name></name>
<message id="LocalizationTest.kManualFolder"><source>The manual is in the ^0 folder, or at %1.</source><translation>Das Handbuch liegt im Ordner ^0 oder unter %1.</translation></message>
</context>
</TS>
)");
    ASSERT_TRUE(Localization::InstallTranslationFile(qm));
    // This test uses a file and a text installed at run time, so the guard takes back both. It is
    // set before the second is installed.
    auto restore = qScopeGuard([] {
        Localization::RemoveTranslationFiles();
        Localization::ClearTranslations();
    });
    // ^0 is read as %1 and takes "Quorvane"; the old %1 is read as %2 and takes the address.
    // Unconverted, ^0 would stay visible and the folder's name would land in the address's place.
    EXPECT_EQ(kManualFolder().arg(QStringLiteral("Quorvane"), QStringLiteral("https://example.test/")),
              QStringLiteral("Das Handbuch liegt im Ordner Quorvane oder unter https://example.test/."));
    Localization::InstallTranslations(
        QString(), {{QStringLiteral("LocalizationTest.kNewVersion"), QStringLiteral("Sie haben ^1, neu ist ^0.")}});
    // The translation turns the order round: ^1 is %2 and gets "2.2", ^0 is %1 and gets "2.3",
    // though callers pass the new version first.
    EXPECT_EQ(kNewVersion().arg(QStringLiteral("2.3"), QStringLiteral("2.2")),
              QStringLiteral("Sie haben 2.2, neu ist 2.3."));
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
    // An exit code of 1 is the wanted outcome, since the script answers with it when it has
    // findings.
    EXPECT_EQ(code, 1) << err.toStdString();
    QStringList found = QString::fromUtf8(out).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    found.removeLast(); // the advice
    // The lists are compared in order and to the letter. The findings are sorted as text, not by
    // line number, so ":14" comes before ":5", and a new finding must be put in at that place. One
    // text can be reported twice, as kParagraphEnd is.
    const QStringList expected = {
        QStringLiteral("src/Fragments.cpp:14: Fixture.kPlural counts with \"(s)\": declare it with QV_LOCALIZED_COUNT "
                       "and %n"),
        QStringLiteral("src/Fragments.cpp:23: kWhole is glued to the text after it"),
        QStringLiteral("src/Fragments.cpp:24: kOther is glued to the text before it"),
        QStringLiteral("src/Fragments.cpp:27: kOther is glued to the text after it"),
        QStringLiteral("src/Fragments.cpp:28: kAddress is glued to the text before it"),
        QStringLiteral("src/Fragments.cpp:32: kOther is glued to the text before it"),
        QStringLiteral("src/Fragments.cpp:33: kOther is glued to the text before it"),
        QStringLiteral("src/Fragments.cpp:5: Fixture.kTrailing begins or ends with a blank: 'Transferring '"),
        QStringLiteral("src/Fragments.cpp:7: Fixture.kLeading begins or ends with a blank: ' more'"),
        QStringLiteral("src/Fragments.cpp:8: Fixture.kParagraphEnd begins or ends with a blank: "
                       "'Could not read the file.\\r\\r'"),
        QStringLiteral("src/Fragments.cpp:8: Fixture.kParagraphEnd holds a carriage return: write \\n for a line "
                       "break"),
    };
    EXPECT_EQ(found, expected);
}

// The check also fails on every text a translator cannot place: a single word
// or a text with a placeholder that no "//:" line above describes, a "^0"
// placeholder, a carriage return, and a note a developer left for himself.
TEST(Localization, TranslatorCheckFindsEveryTextATranslatorCannotPlace) {
    QByteArray out;
    QByteArray err;
    const int code =
        qvtest::RunProgram(qvtest::Python(),
                           {QStringLiteral(QV_TEST_FIXTURES_DIR "/../../scripts/texts.py"), QStringLiteral("check"),
                            qvtest::Fixture(QStringLiteral("texts-for-translators"))},
                           &out, &err);
    EXPECT_EQ(code, 1) << err.toStdString();
    QStringList found = QString::fromUtf8(out).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    found.removeLast(); // the advice
    const QString uncommented =
        QStringLiteral(" has no translator comment: write a //: line above it saying where it is "
                       "shown and what fills each placeholder");
    const QStringList expected = {
        QStringLiteral("src/Texts.cpp:11: Fixture.kBareCount") + uncommented,
        QStringLiteral("src/Texts.cpp:13: Fixture.kPlainComment") + uncommented,
        QStringLiteral("src/Texts.cpp:16: Fixture.kCaret has a \"^0\" placeholder: write %1, %2 ... and fill them with "
                       ".arg"),
        QStringLiteral("src/Texts.cpp:17: Fixture.kCarriageReturn holds a carriage return: write \\n for a line break"),
        QStringLiteral("src/Texts.cpp:19: Fixture.kStub is a developer's note, not a user text: "
                       "'HTMLParese.GetHTMLFileEncoding Not IMplemented'"),
        QStringLiteral("src/Texts.cpp:20: Fixture.kNote is a developer's note, not a user text: "
                       "'TODO write the explanation'"),
        QStringLiteral("src/Texts.cpp:24: Fixture.kDirect") + uncommented,
        QStringLiteral("src/Texts.cpp:4: Fixture.kBareWord") + uncommented,
        QStringLiteral("src/Texts.cpp:7: Fixture.kBarePlaceholder") + uncommented,
    };
    EXPECT_EQ(found, expected);
}

// What a translator reads: the "//:" lines above a text, joined, as the
// message's comment in the file lupdate writes; paragraphs broken by line feeds.
TEST(Localization, TranslatorCommentsReachTheTranslationFile) {
    QTemporaryDir folder;
    const QString source = folder.filePath(QStringLiteral("texts.cpp"));
    const QString ts = folder.filePath(QStringLiteral("texts.ts"));
    QByteArray out;
    QByteArray err;
    // The script first writes the fixture's texts into one C++ source, which lupdate then scans.
    // Both steps are ASSERTs because each needs the file the one before it made.
    ASSERT_EQ(
        qvtest::RunProgram(qvtest::Python(),
                           {QStringLiteral(QV_TEST_FIXTURES_DIR "/../../scripts/texts.py"), QStringLiteral("source"),
                            source, qvtest::Fixture(QStringLiteral("texts-for-translators"))},
                           &out, &err),
        0)
        << err.toStdString();
    ASSERT_EQ(qvtest::RunProgram(qvtest::RequireTool(QStringLiteral(QV_LUPDATE)),
                                 {QStringLiteral("-silent"), QStringLiteral("-locations"), QStringLiteral("none"),
                                  QStringLiteral("-source-language"), QStringLiteral("en"), source,
                                  QStringLiteral("-ts"), ts},
                                 &out, &err),
              0)
        << err.toStdString();
    QFile file(ts);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    QHash<QString, QString> comments;
    QHash<QString, QString> sources;
    QXmlStreamReader xml(&file);
    QString id;
    while (!xml.atEnd()) {
        // The reader also reports its end when the XML is broken, so the loop stops in either case
        // and the error check after it tells the two apart.
        if (xml.readNext() != QXmlStreamReader::StartElement) {
            continue;
        }
        if (xml.name() == QLatin1String("message")) {
            // Remembered for the elements nested in this message, so its comment and its source
            // are filed under the same id whichever comes first.
            id = xml.attributes().value(QLatin1String("id")).toString();
        } else if (xml.name() == QLatin1String("extracomment")) {
            comments[id] = xml.readElementText();
        } else if (xml.name() == QLatin1String("source")) {
            // A carriage return reaches the file as a <byte/> element inside
            // the text (the fixture's kCarriageReturn, which the check refuses).
            sources[id] = xml.readElementText(QXmlStreamReader::SkipChildElements);
        }
    }
    ASSERT_FALSE(xml.hasError()) << xml.errorString().toStdString();
    struct Case {
        const char* id;
        const char* comment;
    };
    for (const Case& c : {Case{"Fixture.kCommentedWord", "Button of the fixture window: opens the file."},
                          Case{"Fixture.kCommentedPlaceholder",
                               "Message of the fixture window; %1: the file's name, which the second line goes on "
                               "describing."},
                          Case{"Fixture.kCaret", "Explanation; %1: the guide's path."}, Case{"Fixture.kBareWord", ""},
                          Case{"Fixture.kPlainComment", ""}}) {
        const QString key = QString::fromLatin1(c.id);
        // Checked apart from the comment, because a message that is absent would also give an
        // empty comment and pass as kBareWord or kPlainComment.
        EXPECT_TRUE(sources.contains(key)) << c.id;
        // A message without a comment has no entry, and the null QString that value then returns
        // compares equal to the empty text expected.
        EXPECT_EQ(comments.value(key), QString::fromUtf8(c.comment)) << c.id;
    }
    EXPECT_EQ(sources.value(QStringLiteral("Fixture.kLineFeed")),
              QStringLiteral("The file could not be read.\n\nTry again."));
}

} // namespace
