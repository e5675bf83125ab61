// The spell checker over enchant: finding misspelt words with and without
// wrapping, guesses, per-document ignoring, learning into the personal
// dictionary, word counts.

#include "runtime/SpellChecker.h"
#include "TestSupport.h"

#include <QFile>
#include <gtest/gtest.h>

namespace {

// Each test that looks words up calls this first, so a machine without the dictionary gets a
// message naming the package to install and not just a puzzling failed comparison.
void RequireDictionary(const SpellChecker& checker) {
    if (!checker.IsAvailable()) {
        FAIL() << "The en_US hunspell dictionary is missing: install hunspell-en-us (scripts/install-deps).";
    }
}

TEST(SpellChecker, FindsMisspeltWordWithReceiveAmongGuesses) {
    SpellChecker checker;
    RequireDictionary(checker);
    const QString text = QStringLiteral("I will recieve the parcel.");
    // The misspelt word is cut back out of the text with the returned start and length, so a range
    // that is off by one character fails on the next line.
    const SpellChecker::Range r = checker.CheckSpelling(text, 0, true);
    EXPECT_EQ(text.mid(r.start, r.length), QStringLiteral("recieve"));
    EXPECT_TRUE(checker.Guesses(QStringLiteral("recieve")).contains(QStringLiteral("receive")));
    EXPECT_TRUE(checker.IsWordCorrect(QStringLiteral("receive")));
    EXPECT_FALSE(checker.IsWordCorrect(QStringLiteral("recieve")));
}

TEST(SpellChecker, SearchStartsAfterTheStartAndWrapsToTheBeginning) {
    SpellChecker checker;
    RequireDictionary(checker);
    //                         0         1         2         3
    //                         0123456789012345678901234567890123
    const QString text = QStringLiteral("teh cat sat on teh mat");
    // The text has 22 characters and the misspelling stands at 0 to 2 and at 15 to 17. A start of
    // 3 is the space behind the first one and no longer counts as inside it, while 1 does. From 18
    // only "mat" lies ahead, so a find needs the wrap.
    struct Case {
        int start;
        bool wrap;
        SpellChecker::Range expected;
    } cases[] = {
        {0, true, {0, 3}},   // the first word
        {3, true, {15, 3}},  // after the first misspelling: the second one
        {18, true, {0, 3}},  // from the end: wraps to the first
        {18, false, {0, 0}}, // without wrap nothing more is found
        {1, true, {0, 3}},   // a start inside a word checks that word
        {22, true, {0, 3}},  // from the very end
        {100, true, {0, 3}}, // beyond the end
    };
    for (const Case& c : cases) {
        EXPECT_EQ(checker.CheckSpelling(text, c.start, c.wrap), c.expected) << "start " << c.start;
    }
    // Even with wrapping on, a search through text without a misspelling has to end and give the
    // default Range, as empty text does.
    EXPECT_EQ(checker.CheckSpelling(QStringLiteral("All is well here."), 0, true), SpellChecker::Range{});
    EXPECT_EQ(checker.CheckSpelling(QString(), 0, true), SpellChecker::Range{});
}

TEST(SpellChecker, WordsWithDigitsAndPunctuationAreNotChecked) {
    SpellChecker checker;
    RequireDictionary(checker);
    // The apostrophe in "isn't" belongs to the word; splitting there would look up the pieces
    // instead.
    EXPECT_EQ(checker.CheckSpelling(QStringLiteral("MP3 files, 2nd try, 1234 -- isn't it?"), 0, true),
              SpellChecker::Range{});
}

TEST(SpellChecker, IgnoringCountsInItsOwnDocumentOnlyUntilItCloses) {
    SpellChecker checker;
    RequireDictionary(checker);
    const int a = checker.OpenDocument();
    const int b = checker.OpenDocument();
    ASSERT_NE(a, 0);
    // If both ids were equal, the checks on b below would read the ignore list of a.
    ASSERT_NE(a, b);
    checker.IgnoreWord(QStringLiteral("zorbulent"), a);
    // Ignoring the same word again must not add a second entry: the list read below has exactly
    // one.
    checker.IgnoreWord(QStringLiteral("zorbulent"), a);
    EXPECT_TRUE(checker.IsWordCorrect(QStringLiteral("zorbulent"), a));
    EXPECT_FALSE(checker.IsWordCorrect(QStringLiteral("zorbulent"), b));
    EXPECT_FALSE(checker.IsWordCorrect(QStringLiteral("zorbulent")));
    EXPECT_EQ(checker.IgnoredWords(a), QStringList{QStringLiteral("zorbulent")});
    EXPECT_EQ(checker.CheckSpelling(QStringLiteral("a zorbulent day"), 0, true, a), SpellChecker::Range{});
    // Closing drops the ignore list, yet the old id may still be asked about: it gives an empty
    // list and the plain verdict of the dictionary.
    checker.CloseDocument(a);
    EXPECT_TRUE(checker.IgnoredWords(a).isEmpty());
    EXPECT_FALSE(checker.IsWordCorrect(QStringLiteral("zorbulent"), a));
}

TEST(SpellChecker, LearnedWordSurvivesARestart) {
    const QString path = SpellChecker::DefaultPersonalDictionary(QStringLiteral("en_US"));
    // Learn writes to disk, so the path has to lie under the home of the tests before anything is
    // learned; otherwise the test ends here.
    ASSERT_TRUE(path.startsWith(qvtest::Home())) << path.toStdString();
    {
        SpellChecker checker;
        RequireDictionary(checker);
        // The word must be unknown at first, or its being correct later would prove nothing about
        // learning.
        EXPECT_FALSE(checker.IsWordCorrect(QStringLiteral("Quorvanix")));
        EXPECT_TRUE(checker.Learn(QStringLiteral("Quorvanix")));
        EXPECT_TRUE(checker.IsWordCorrect(QStringLiteral("Quorvanix")));
        EXPECT_FALSE(checker.Learn(QStringLiteral("  ")));
    }
    // The first checker is gone by now and a new one stands in for the next start of the program.
    // The file itself is read as well, to show that the word was really stored there.
    SpellChecker again;
    EXPECT_TRUE(again.IsWordCorrect(QStringLiteral("Quorvanix")));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_TRUE(file.readAll().contains("Quorvanix"));
}

TEST(SpellChecker, SharedCheckerFollowsTheUsersHome) {
    SpellChecker& shared = SpellChecker::Shared();
    // The expected path is worked out anew here, so a shared checker still holding the path of an
    // earlier home would differ.
    EXPECT_EQ(shared.PersonalDictionary(), SpellChecker::DefaultPersonalDictionary(QStringLiteral("en_US")));
    // A word learned by an earlier test (another HOME) is unknown here.
    EXPECT_FALSE(shared.IsWordCorrect(QStringLiteral("Quorvanix")));
}

TEST(SpellChecker, CountsWords) {
    // An apostrophe does not split a word, a number counts as one, and a run of blanks or line
    // breaks separates only once: "Hello, world! 42 times." gives 4 and "line\nbreak\n\nend" gives
    // 3.
    struct Case {
        const char* text;
        int words;
    } cases[] = {
        {"", 0},
        {"   ", 0},
        {"one", 1},
        {"one two", 2},
        {"don't stop", 2},
        {"Hello, world! 42 times.", 4},
        {"  spaced   out  ", 2},
        {"line\nbreak\n\nend", 3},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(SpellChecker::CountWords(QString::fromUtf8(c.text)), c.words) << c.text;
    }
}

} // namespace
