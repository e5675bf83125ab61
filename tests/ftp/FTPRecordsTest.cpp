// The text helpers, the command and reply records and the action framework:
// pure functions and small state machines, checked against tables.

#include "ftp/FTPAction.h"
#include "ftp/FTPCommand.h"
#include "ftp/FTPModule.h"
#include "ftp/FTPReplyReader.h"
#include "runtime/Localization.h"

#include <QDate>
#include <QLocale>
#include <QScopeGuard>
#include <gtest/gtest.h>

using namespace FTPModule;

// The array calls every helper while it is being built; the loop only compares. An expected ""
// matches an empty and a null QString alike, so the table does not tell the two apart.
TEST(FTPModule, CutsQuotesAndPaths) {
    struct Case {
        const char* what;
        QString got;
        const char* want;
    };
    // A missing separator gives an empty string from both cutters, just as a leading one does from
    // GetBefore, so callers cannot tell these cases by the result. ParentDirectory uses its second
    // argument as the base for relative paths, and returns it unchanged for "/" and for an empty
    // path: "docs/a" with "/home" becomes "/home/docs/a" and then "/home/docs".
    const Case cases[] = {
        {"before, no separator", GetBefore(QStringLiteral("abc"), QStringLiteral("/")), ""},
        {"after, no separator", GetAfter(QStringLiteral("abc"), QStringLiteral("/")), ""},
        {"before, leading separator", GetBefore(QStringLiteral("/abc"), QStringLiteral("/")), ""},
        {"after, leading separator", GetAfter(QStringLiteral("/abc"), QStringLiteral("/")), "abc"},
        {"quote keeps inner quote", Quote(QStringLiteral("a\"b")), "\"a\"b\""},
        {"name of trailing slash", NameFromPath(QStringLiteral("/a/b/")), "b"},
        {"name of root", NameFromPath(QStringLiteral("/")), ""},
        {"name without slash", NameFromPath(QStringLiteral("file.txt")), "file.txt"},
        {"parent of folder", ParentDirectory(QStringLiteral("/pub/docs/"), QStringLiteral("/x")), "/pub"},
        {"parent of top entry", ParentDirectory(QStringLiteral("/pub"), QStringLiteral("/x")), "/"},
        {"parent of relative", ParentDirectory(QStringLiteral("docs/a"), QStringLiteral("/home")), "/home/docs"},
        {"parent of bare name", ParentDirectory(QStringLiteral("docs"), QStringLiteral("/home")), "/home"},
        {"parent of root", ParentDirectory(QStringLiteral("/"), QStringLiteral("/cur")), "/cur"},
        {"parent of empty", ParentDirectory(QString(), QStringLiteral("/cur")), "/cur"},
        {"relative against slash base", RelativeToAbsolute(QStringLiteral("/home/"), QStringLiteral("x")), "/home/x"},
        {"relative against empty base", RelativeToAbsolute(QString(), QStringLiteral("x")), "/x"},
        {"absolute stays", RelativeToAbsolute(QStringLiteral("/a"), QStringLiteral("/b")), "/b"},
        {"empty path", RelativeToAbsolute(QStringLiteral("/a"), QString()), "/a/"},
        {"257 quoted", DirectoryFromResponse(QStringLiteral("\"/usr/dir\" is current directory")), "/usr/dir"},
        {"257 unquoted", DirectoryFromResponse(QStringLiteral("/usr/dir is current")), "/usr/dir"},
        {"257 unclosed quote", DirectoryFromResponse(QStringLiteral("\"/usr/dir")), ""},
        {"257 doubled quote ends the name", DirectoryFromResponse(QStringLiteral("\"/a\"\"b\" created")), "/a"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.got, QString::fromUtf8(c.want)) << c.what;
    }
}

// MatchDirectory removes at most one trailing slash before it compares: "/a/" becomes "/a" and "/"
// becomes the empty string, but "/a//" becomes "/a/" and no longer equals "/a".
TEST(FTPModule, FolderComparisonDropsOneSlashAndKeepsCase) {
    EXPECT_TRUE(MatchDirectory(QStringLiteral("/a/"), QStringLiteral("/a")));
    EXPECT_TRUE(MatchDirectory(QStringLiteral("/"), QString()));
    EXPECT_FALSE(MatchDirectory(QStringLiteral("/a//"), QStringLiteral("/a")));
    // Servers keep /Reports and /reports apart; so does the client.
    EXPECT_FALSE(MatchDirectory(QStringLiteral("/www/Reports"), QStringLiteral("/www/reports")));

    FTPCommandPtr command;
    // The first argument is the target and the second the current folder. False means that no
    // change is needed, or that no target was given, and the command pointer is left null in both
    // cases.
    EXPECT_FALSE(ChangeDirectories(QString(), QStringLiteral("/x"), command));
    EXPECT_FALSE(ChangeDirectories(QStringLiteral("/x"), QStringLiteral("/x"), command));
    EXPECT_EQ(command, nullptr);
    // This comparison is exact, unlike MatchDirectory: a trailing slash alone is enough to produce
    // a CWD, and the path goes into the command as it was given.
    ASSERT_TRUE(ChangeDirectories(QStringLiteral("/x/"), QStringLiteral("/x"), command));
    EXPECT_EQ(command->Text(), QStringLiteral("CWD /x/"));
    ASSERT_TRUE(ChangeDirectories(QStringLiteral("/X"), QStringLiteral("/x"), command));
}

// The ending is compared without regard to case, and a name without a dot counts as its own
// ending, which is why plain "sh" is text. In ".htaccess" everything after the dot is the ending,
// and it is not a known one.
TEST(FTPModule, TextFilesAndByteCounts) {
    EXPECT_TRUE(IsTextFile(QStringLiteral("/www/INDEX.HTML")));
    EXPECT_TRUE(IsTextFile(QStringLiteral("sh")));
    EXPECT_FALSE(IsTextFile(QStringLiteral("photo.jpg")));
    EXPECT_FALSE(IsTextFile(QStringLiteral("archive.")));
    EXPECT_FALSE(IsTextFile(QStringLiteral(".htaccess")));
    EXPECT_FALSE(IsTextFile(QStringLiteral("/")));
    EXPECT_FALSE(IsTextFile(QStringLiteral("report.pdf")));

    // The expected "1,023B" depends on the thousands separator, and FormatBytes follows the
    // default locale. Without a fixed locale the result would change with the machine's settings.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    // The unit is chosen from the raw count and the number is rounded afterwards. 1048575 is below
    // 1048576, so it stays in kilobytes; divided by 1024 it is 1023.999, which rounds to "1024K"
    // and not to "1.0MB". 1500 / 1024 is 1.46 and rounds to "1K".
    const struct {
        double bytes;
        const char* want;
    } sizes[] = {{0, "0B"},
                 {1023, "1,023B"},
                 {1024, "1K"},
                 {1500, "1K"},
                 {1048575, "1024K"},
                 {1048576, "1.0MB"},
                 {1073741823, "1024.0MB"},
                 {1073741824, "1.0GB"},
                 {5.0 * 1073741824, "5.0GB"}};
    for (const auto& s : sizes) {
        EXPECT_EQ(FormatBytes(s.bytes), QLatin1String(s.want)) << s.bytes;
    }
}

// The progress sheets show byte counts with these units: each follows an
// installed translation.
TEST(FTPModule, ByteCountUnitsFollowTheInstalledTranslation) {
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    Localization::InstallTranslations(QString(), {{QStringLiteral("FTPModule.kBytes"), QStringLiteral("o")},
                                                  {QStringLiteral("FTPModule.kKilobytes"), QStringLiteral("Ko")},
                                                  {QStringLiteral("FTPModule.kMegabytes"), QStringLiteral("Mo")},
                                                  {QStringLiteral("FTPModule.kGigabytes"), QStringLiteral("Go")}});
    // Translations are shared by the whole process. The guard removes them however the test ends,
    // or later tests that expect "B" and "K" would see these units.
    auto restore = qScopeGuard([] { Localization::ClearTranslations(); });
    // One value for each of the four units, so a unit that did not look up its translation would
    // show.
    EXPECT_EQ(QStringList({FormatBytes(1023), FormatBytes(1500), FormatBytes(1048576), FormatBytes(5.0 * 1073741824)}),
              QStringList(
                  {QStringLiteral("1,023o"), QStringLiteral("1Ko"), QStringLiteral("1.0Mo"), QStringLiteral("5.0Go")}));
}

// Only the exact names "." and ".." are refused for their dots, so "..a" and ".htaccess" pass.
// Both kinds of slash are refused anywhere in the name, whatever the platform's own separator is.
TEST(FTPModule, ListingNamesThatMayBecomePaths) {
    for (const char* bad : {"", ".", "..", "a/b", "../x", "a\\b"}) {
        EXPECT_FALSE(IsSafeEntryName(QString::fromUtf8(bad))) << bad;
    }
    // Built from pieces because a C string in the list above would end at the zero character.
    EXPECT_FALSE(IsSafeEntryName(QStringLiteral("a") + QChar(0) + QStringLiteral("b")));
    for (const char* good : {"a", ".htaccess", "..a", "my file.txt"}) {
        EXPECT_TRUE(IsSafeEntryName(QString::fromUtf8(good))) << good;
    }
}

// A reply is complete only when a space follows the three digits. So "150 " is final with an empty
// message, while a bare "226" has its code but still counts as partial. A line without a code gets
// code 0 and keeps its whole text as the message, leading space included.
TEST(FTPResponse, ReplyLineGrammar) {
    const struct {
        const char* line;
        int code;
        bool partial;
        const char* message;
    } cases[] = {
        {"220 Service ready", 220, false, "Service ready"},
        {"230-Welcome", 230, true, "Welcome"},
        {" continued text", 0, true, " continued text"},
        {"226", 226, true, ""},
        {"150 ", 150, false, ""},
        {"abc def", 0, true, "abc def"},
        {"", 0, true, ""},
    };
    for (const auto& c : cases) {
        const FTPResponse r{QString::fromUtf8(c.line)};
        EXPECT_EQ(r.Code(), c.code) << c.line;
        EXPECT_EQ(r.Partial(), c.partial) << c.line;
        EXPECT_EQ(r.Message(), QString::fromUtf8(c.message)) << c.line;
        // Leaves out the bare "226", which has a code but only three characters, so nothing is
        // laid down here about its Text.
        if (c.code == 0 || QByteArray(c.line).size() > 3) {
            EXPECT_EQ(r.Text(), QString::fromUtf8(c.line)) << c.line;
        }
    }
}

TEST(FTPCommand, WireTextParsingAndSafety) {
    EXPECT_EQ(FTPCommand(QStringLiteral("PWD"), QString()).Text(), QStringLiteral("PWD"));
    EXPECT_FALSE(FTPCommand(QStringLiteral("PWD"), QString()).HasParameter());
    // Zero is a real parameter and must be sent. The cast picks the numeric overload and keeps a
    // literal 0 from being taken for something else.
    EXPECT_EQ(FTPCommand(QStringLiteral("PBSZ"), qint64(0)).Text(), QStringLiteral("PBSZ 0"));
    // 5000000000 does not fit in 32 bits, so this checks that offsets beyond 4 GB reach the wire
    // whole.
    EXPECT_EQ(FTPCommand(QStringLiteral("REST"), qint64(5000000000)).Text(), QStringLiteral("REST 5000000000"));
    EXPECT_EQ(FTPCommand(QStringLiteral("REST"), QStringLiteral("4096")).Numeric(), 4096);

    FTPCommand c;
    c.Parse(QStringLiteral("PWD"));
    EXPECT_EQ(c.Command(), QStringLiteral("PWD"));
    EXPECT_EQ(c.Parameter(), QString());
    // Parsing cuts at the first space and trims nothing. A leading space therefore gives an empty
    // command, and the second of two spaces stays in the parameter, since it may belong to a file
    // name.
    c.Parse(QStringLiteral(" PWD"));
    EXPECT_EQ(c.Command(), QString());
    EXPECT_EQ(c.Parameter(), QStringLiteral("PWD"));
    c.Parse(QStringLiteral("STOR  my file"));
    EXPECT_EQ(c.Parameter(), QStringLiteral(" my file"));

    // A variant holding a date or a bool gives a command without a parameter. A string is taken
    // with its outer spaces, as file names may have them.
    c.Create(QStringLiteral("X"), QVariant(QDate(2020, 1, 1)));
    EXPECT_FALSE(c.HasParameter());
    c.Create(QStringLiteral("X"), QVariant(true));
    EXPECT_FALSE(c.HasParameter());
    c.Create(QStringLiteral("X"), QVariant(QStringLiteral(" a ")));
    EXPECT_EQ(c.Parameter(), QStringLiteral(" a "));

    // CR, LF and the zero character are refused wherever they stand, because a line break would
    // let the rest of the text reach the server as a command of its own.
    for (const QString& p : {QStringLiteral("a\r\nDELE x"), QStringLiteral("a\nb"), QStringLiteral("a\rb"),
                             QStringLiteral("a") + QChar(0)}) {
        EXPECT_TRUE(FTPCommand(QStringLiteral("CWD"), p).IsUnsafe());
    }
    EXPECT_TRUE(FTPCommand(QStringLiteral("NOOP\r\nDELE"), QString()).IsUnsafe());
    EXPECT_FALSE(FTPCommand(QStringLiteral("CWD"), QStringLiteral("/a b/c")).IsUnsafe());
    // The command is recognised in lower case too. The mask has eight stars for a password of
    // seven characters, so it does not give away the length.
    EXPECT_EQ(FTPCommand(QStringLiteral("pass"), QStringLiteral("hunter2")).DisplayText(),
              QStringLiteral("pass ********"));
}

// Data from memory starts as text, and each new source resets the mode: a file makes it binary,
// data makes it text again. Once IsText has been called with a value, that choice wins and a later
// source no longer changes it.
TEST(FTPTransfer, ModeFollowsSourceUntilSetExplicitly) {
    FTPTransfer t(QStringLiteral("STOR"), QStringLiteral("x"));
    EXPECT_TRUE(t.IsText());
    t.File(QStringLiteral("/tmp/x"));
    EXPECT_FALSE(t.IsText());
    t.Data("abc");
    EXPECT_TRUE(t.IsText());
    FTPTransfer fixed(QStringLiteral("STOR"), QStringLiteral("x"));
    fixed.IsText(true);
    fixed.File(QStringLiteral("/tmp/x"));
    EXPECT_TRUE(fixed.IsText());
}

namespace {
// Overrides nothing, so what it does is the base class's default for every hook.
struct Silent : FTPAction {};
// Counts how often Initialize runs, to show that it happens once, either early or on first use.
struct Counting : FTPAction {
    int initialized = 0;
    bool goOn = true;
    explicit Counting(bool construct) {
        // Constructor() is called from this body because the object is already a Counting by then,
        // so the virtual call reaches the Initialize below. From a base class constructor it would
        // not.
        if (construct) {
            Constructor();
        }
    }
    void Initialize() override { ++initialized; }
    bool GotResponse(FTPStatus&, const FTPCommandPtr&, const FTPResponsePtr&, FTPCommandPtr&, QString& m) override {
        // Sets the message but leaves the next command alone, so any change to that command must
        // come from ProcessResponse itself.
        m = QStringLiteral("hook");
        return goOn;
    }
};
// A sequence whose start yields no action, to check how the framework records a start that has
// nothing to run.
struct OneShot : FTPSequence {
    bool next = false;
    FTPActionPtr StartSequence(FTPStatus&) override { return nullptr; }
    bool ActionCompleted(FTPStatus&, const FTPActionPtr&, FTPActionPtr&) override { return next; }
};
} // namespace

TEST(FTPAction, HookDefaultsAndBookkeeping) {
    FTPStatus status;
    Silent silent;
    QString message = QStringLiteral("old");
    // Asking for a command clears the old message even when there is no command to send.
    EXPECT_EQ(silent.GetCommand(status, message), nullptr);
    EXPECT_EQ(message, QString());
    EXPECT_EQ(silent.LastCommand(), nullptr);
    FTPCommandPtr command = std::make_shared<FTPCommand>(QStringLiteral("KEEP"), QString());
    message = QStringLiteral("keep");
    auto reply = std::make_shared<FTPResponse>(QStringLiteral("200 ok"));
    // The default hook returns false, and then the caller's command and message must come back
    // untouched, though the reply is still remembered.
    EXPECT_FALSE(silent.ProcessResponse(status, reply, command, message));
    EXPECT_EQ(command->Command(), QStringLiteral("KEEP"));
    EXPECT_EQ(message, QStringLiteral("keep"));
    EXPECT_EQ(silent.LastResponse(), reply);
    EXPECT_FALSE(silent.HasResult());

    Counting constructed(true);
    Counting lazy(false);
    EXPECT_EQ(constructed.initialized, 1);
    EXPECT_EQ(lazy.initialized, 0);
    // Starts out pointing at the KEEP command. The hook never touches it, so a null pointer
    // afterwards proves that ProcessResponse cleared it before calling the hook.
    FTPCommandPtr next = command;
    EXPECT_TRUE(lazy.ProcessResponse(status, reply, next, message));
    EXPECT_EQ(lazy.initialized, 1);
    EXPECT_EQ(next, nullptr); // true without a command: the action has ended
    EXPECT_EQ(message, QStringLiteral("hook"));
    // A second entry point on the same action must not run Initialize again.
    lazy.GetCommand(status, message);
    EXPECT_EQ(lazy.initialized, 1);

    OneShot sequence;
    EXPECT_FALSE(sequence.HasStarted());
    EXPECT_EQ(sequence.GetAction(status), nullptr);
    EXPECT_TRUE(sequence.HasStarted());

    // Reading a setting creates it with its default value, so HasSetting turns true after a mere
    // LoggedIn(). Code that needs to know whether a value was ever stored has to ask HasSetting
    // before it calls the getter.
    EXPECT_FALSE(status.HasSetting(QStringLiteral("LoggedIn")));
    EXPECT_FALSE(status.LoggedIn());
    EXPECT_TRUE(status.HasSetting(QStringLiteral("LoggedIn")));
    EXPECT_EQ(status.TransferMax(), 0);
    status.TransferOffset(1.5);
    EXPECT_EQ(status.TransferOffset(), 1.5);
    EXPECT_EQ(status.CurrentDirectory(), QString());
    EXPECT_TRUE(status.HasSetting(QStringLiteral("CurrentDirectory")));
}

TEST(FTPReplyReader, TheLongestLineIsTakenWhereverItsBytesAreSplit) {
    // 8192 characters of reply line, its CR LF, and then one character more.
    const QByteArray longest = "220 " + QByteArray(FTPReplyReader::kMaxLine - 4, 'a');
    const QByteArray stream = longest + "\r\n";
    // The cuts fall after the first byte, between text and CR, between CR and LF, and after the
    // whole line. The third is the delicate one: the reader then holds 8193 bytes without a line
    // end, yet must not complain, because the last of them is the CR.
    for (const qsizetype split : {qsizetype(1), longest.size(), longest.size() + 1, stream.size()}) {
        for (const bool tooLong : {false, true}) {
            // Puts one "x" after "220 ", which makes 8193 characters of text, one above the limit.
            const QByteArray bytes = tooLong ? "220 x" + stream.mid(4) : stream;
            // The added character moves the later cuts along by one, so that they fall at the same
            // places. The cut after byte 1 lies before the insertion and stays.
            const qsizetype at = split + (tooLong && split > 1 ? 1 : 0);
            FTPReplyReader reader;
            FTPReplyReader::Fault fault = FTPReplyReader::Fault::None;
            std::optional<QByteArray> line;
            for (const QByteArray& piece : {bytes.left(at), bytes.mid(at)}) {
                reader.Append(piece);
                line = reader.TakeLine(fault);
                // Stops at the first result. No line and no fault means that the reader needs more
                // bytes, and the second piece follows.
                if (line || fault != FTPReplyReader::Fault::None) {
                    break;
                }
            }
            const QString where =
                QStringLiteral("split at %1, %2").arg(at).arg(QLatin1String(tooLong ? "one too long" : "longest"));
            if (tooLong) {
                EXPECT_FALSE(line) << qPrintable(where);
                EXPECT_EQ(fault, FTPReplyReader::Fault::LineTooLong) << qPrintable(where);
            } else {
                ASSERT_TRUE(line) << qPrintable(where);
                EXPECT_EQ(*line, longest) << qPrintable(where);
                const FTPResponsePtr reply = reader.Add(*line, TextEncoding::Latin1, fault);
                ASSERT_TRUE(reply) << qPrintable(where);
                EXPECT_EQ(reply->Code(), 220);
                // The limit counts the whole line, so the message is 8192 - 4 = 8188 characters
                // once the code and its space are gone.
                EXPECT_EQ(reply->Message().size(), FTPReplyReader::kMaxLine - 4);
            }
        }
    }
}
