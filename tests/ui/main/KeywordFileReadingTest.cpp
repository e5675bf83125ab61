// A keyword list file read a megabyte at a time gives exactly what reading it
// whole gives, wherever a character, a line end or a bad byte falls between two
// pieces; and the import panel reads a large file with progress and Cancel.

#include "MainFixture.h"

#include "db/KeywordImport.h"
#include "runtime/ReadingOrder.h"
#include "ui/main/WNDImportKeywords.h"
#include "widgets/controls/FWPushbutton.h"
#include "widgets/controls/MixedStateListbox.h"

#include <QDialog>
#include <QPushButton>
#include <QRandomGenerator>
#include <QTimer>

namespace {

// Small pieces, so that many files are read quickly; the reading is the same.
constexpr qsizetype kPiece = 4096;

// Copies the store out by index, so the list keeps the store's own order and can be compared with
// `whole` position by position.
QStringList Keywords(const KeywordStore& store) {
    QStringList out;
    for (qsizetype i = 0; i < store.Count(); ++i) {
        out << store.At(i);
    }
    return out;
}

// Writes each 16-bit unit as two bytes and adds no byte-order mark, so a caller that wants one
// puts it in the head. A character beyond U+FFFF takes two units: U+1F600 is D83D DE00, written 3D
// D8 00 DE when `littleEndian` is set.
QByteArray Utf16(const QString& text, bool littleEndian) {
    QByteArray out;
    for (const QChar c : text) {
        const char lo = char(c.unicode() & 0xFF), hi = char(c.unicode() >> 8);
        // The explicit length of 1 keeps zero bytes, which ASCII text has as the high byte of each
        // unit.
        out += littleEndian ? QByteArray{&lo, 1} + QByteArray{&hi, 1} : QByteArray{&hi, 1} + QByteArray{&lo, 1};
    }
    return out;
}

enum class Enc { Bytes, Utf16LE, Utf16BE };
// Text for `Enc::Bytes` passes through unchanged, so UTF-8 and bad bytes survive. For the UTF-16
// kinds each byte widens to one unit, which is right for ASCII input.
QByteArray Encode(const QByteArray& ascii, Enc enc) {
    return enc == Enc::Bytes ? ascii : Utf16(QString::fromLatin1(ascii), enc == Enc::Utf16LE);
}

// The head, lines of filler up to `at` (or one byte short, for two-byte
// units), then the tricky bytes, then the tail.
QByteArray Around(const QByteArray& head, qsizetype at, const QByteArray& tricky, const QByteArray& line,
                  const QByteArray& tail, Enc enc) {
    // `head`, `tricky` and `tail` are joined as they stand and must already be in the file's
    // encoding; just the filler lines and the blanks go through Encode.
    QByteArray bytes = head;
    for (int i = 0;; ++i) {
        const QByteArray next = Encode(line + QByteArray::number(i) + "\r\n", enc);
        // Stopping 8 bytes early leaves room for blanks, which can land on `at` where whole lines
        // of varying length could not.
        if (bytes.size() + next.size() + 8 > at) {
            break;
        }
        bytes += next;
    }
    const QByteArray space = Encode(" ", enc);
    // One-byte blanks end exactly at `at`. Two-byte ones keep the units aligned and may stop one
    // short: with `at` 8193 and a two-byte head, the tricky text starts at 8192.
    while (bytes.size() + space.size() <= at) {
        bytes += space;
    }
    return bytes + tricky + tail;
}

TEST(KeywordFileReading, PiecesGiveWhatTheWholeFileGives) {
    // One kind of file. `line` is plain text that Around numbers and encodes; the other byte
    // fields are final file content.
    struct Case {
        const char* name;
        Enc enc;
        QByteArray head, tricky, line, tail;
    };
    // Each tricky text begins with what must not be split.
    const QString smile = QStringLiteral("\U0001F600 smile é");
    // Where the filler is plain ASCII, the first byte above 0x7F may come only near the end of the
    // second piece, so the first piece says nothing about the encoding. The NUL texts give their
    // lengths because a literal would otherwise end at its first NUL.
    const QList<Case> kinds = {
        {"a two-byte character", Enc::Bytes, {}, "\xC3\xA9t\xC3\xA9 au lait", "plain keyword ", "\r\nend \xC3\xA9\r\n"},
        {"a three-byte character", Enc::Bytes, {}, "\xE2\x82\xAC 10", "plain keyword ", "\nlast\n"},
        {"a four-byte character", Enc::Bytes, {}, "\xF0\x9F\x98\x80 now", "plain keyword ", "\r\n"},
        {"CR LF", Enc::Bytes, "first\r\n", "\r\nafter", "plain keyword ", "\r\n"},
        {"a bad byte among good characters", Enc::Bytes, "\xC3\xA9t\xC3\xA9\r\n", "\xFF\xC3\xA9 byte",
         "\xC3\xA9l\xC3\xA8ve ", "\r\nbad \xFE again\r\n"},
        {"a cut-off sequence", Enc::Bytes, "\xC3\xA9t\xC3\xA9\r\n", "\xE2\x82 cut", "\xC3\xA9l\xC3\xA8ve ", " off\r\n"},
        {"Windows-1252", Enc::Bytes, {}, "\xE9\x80 caf\xE9", "plain keyword ", "\r\nna\xEFve\r\n"},
        {"a comma-separated list", Enc::Bytes, "one, two,three\r\n", ",caf\xC3\xA9,y", "a,b,", ",z\r\n"},
        {"lines of NULs", Enc::Bytes, QByteArray("\0\0\0\r\n", 5), QByteArray("\0\0\r\n\0", 5), "plain keyword ",
         QByteArray("\0ok\0\r\n", 6)},
        {"UTF-16LE", Enc::Utf16LE, "\xFF\xFE", Utf16(smile, true), "wide keyword ",
         Utf16(QStringLiteral("\r\nlast\r\n"), true)},
        {"UTF-16BE", Enc::Utf16BE, "\xFE\xFF", Utf16(smile, false), "wide keyword ",
         Utf16(QStringLiteral("\r\nlast"), false)},
        {"a byte-order mark for UTF-8", Enc::Bytes, "\xEF\xBB\xBF", "\xC3\xA9t\xC3\xA9", "plain keyword ", "\r\n"},
    };
    for (const Case& kind : kinds) {
        // The tricky bytes begin a few bytes before the end of a piece, so that
        // each of their first bytes in turn is the last of it.
        for (qsizetype before = 1; before <= 4; ++before) {
            SCOPED_TRACE(std::string(kind.name) + ", " + std::to_string(before) + " byte(s) before the end");
            // Pieces are counted after a byte-order mark.
            const qsizetype mark = kind.head.startsWith("\xEF\xBB\xBF")                                   ? 3
                                   : kind.head.startsWith("\xFF\xFE") || kind.head.startsWith("\xFE\xFF") ? 2
                                                                                                          : 0;
            // With a three-byte mark and `before` 1, the tricky text starts at 8192 + 3 - 1 =
            // 8194, the last byte of the second piece (4099 to 8194). In UTF-16, 1 and 2 give the
            // same file, with the surrogate pair split between pieces; 3 and 4 put the whole pair
            // just before the boundary.
            const QByteArray bytes =
                Around(kind.head, 2 * kPiece + mark - before, kind.tricky, kind.line, kind.tail, kind.enc);
            const QString path = qvtest::WriteHomeFile(QStringLiteral("pieces.txt"), bytes);
            int invalidLines = -1;
            KeywordImport::Corrections corrections;
            // The reference result: all the bytes decoded and split in one go, with its own counts
            // of invalid lines and corrections to hold the piecewise reading against.
            const QStringList whole =
                KeywordImport::SplitFileText(KeywordImport::DecodeText(bytes, &invalidLines), &corrections);
            KeywordStore store(true);
            // The start values differ, so a reading that reports no progress fails the check that
            // `last` equals `total`.
            qint64 last = 0, total = -1;
            bool rising = true;
            const KeywordImport::FileReading r = KeywordImport::ReadFile(
                path, store,
                [&](qint64 done, qint64 all) {
                    // Each report must be above the one before, and the first above 0. One failure
                    // keeps `rising` false for the rest of the reading.
                    rising = rising && done > last;
                    last = done;
                    total = all;
                    return true;
                },
                kPiece);
            ASSERT_EQ(r.outcome, KeywordImport::FileReading::Read);
            EXPECT_EQ(r.invalidLines, invalidLines);
            EXPECT_EQ(r.corrections, corrections);
            const QStringList pieces = Keywords(store);
            ASSERT_EQ(pieces.size(), whole.size());
            EXPECT_EQ(pieces, whole);
            // Two equal but nearly empty lists would prove nothing; the filler alone gives a few
            // hundred lines.
            EXPECT_GT(whole.size(), 100);
            EXPECT_TRUE(rising);
            EXPECT_EQ(last, total) << "progress reaches the end";
        }
    }
}

TEST(KeywordFileReading, FailuresAndCancelAreTold) {
    KeywordStore store(true);
    // Called with neither a progress function nor a piece size, so this also covers the defaults.
    const KeywordImport::FileReading missing =
        KeywordImport::ReadFile(QDir(qvtest::Home()).filePath(QStringLiteral("no such file.txt")), store);
    EXPECT_EQ(missing.outcome, KeywordImport::FileReading::NotOpened);
    EXPECT_FALSE(missing.error.isEmpty());
    // A folder has a path that exists but no text to read. The test asks for a failure with an
    // error text and leaves open which failure it is.
    const KeywordImport::FileReading folder = KeywordImport::ReadFile(qvtest::Home(), store);
    EXPECT_NE(folder.outcome, KeywordImport::FileReading::Read);
    EXPECT_FALSE(folder.error.isEmpty());

    // Filler up to 12288 bytes, then 10 more, so there is still something to read when the second
    // report asks to stop.
    const QString path = qvtest::WriteHomeFile(
        QStringLiteral("three.txt"), Around({}, 3 * kPiece, "last one", "keyword number ", "\r\n", Enc::Bytes));
    int calls = 0;
    // The first report returns true and the second false. Exactly two calls means that no report
    // follows the refusal.
    const KeywordImport::FileReading cancelled = KeywordImport::ReadFile(
        path, store, [&](qint64, qint64) { return ++calls < 2; }, kPiece);
    EXPECT_EQ(cancelled.outcome, KeywordImport::FileReading::Cancelled);
    EXPECT_EQ(calls, 2);
}

TEST_F(MainFixture, ThePanelReadsALargeFileWithProgressAndCancel) {
    Seed();
    WNDMain* w = Open();
    Select(w, gamma);
    QByteArray bytes;
    // The numbers run from 0 to 149999, so in reading order row n shows number n; the checks on
    // rows 7 and 149999 rest on this.
    for (int i = 0; i < 150000; ++i) {
        bytes += "large file keyword " + QByteArray::number(i) + "\r\n";
    }
    bytes += "Large File Keyword 7\r\n"; // a repeat in other letters
    const QString path = qvtest::WriteHomeFile(QStringLiteral("large.txt"), bytes);
    // The lines come to 3938912 bytes against a bound of 2097152. Shortening the filler too far
    // stops the test here instead of quietly testing a small file.
    ASSERT_GT(bytes.size(), 2 << 20);
    // Cancelling comes first, so the full reading also shows that a cancelled one leaves nothing
    // behind that hinders the next.
    for (const bool cancel : {true, false}) {
        SCOPED_TRACE(cancel ? "cancelled" : "read whole");
        WNDImportKeywords* panel = WNDImportKeywords::Get();
        bool sawWindow = false;
        // Runs in the reading's event loop: the progress window is up.
        QTimer::singleShot(0, panel, [&] {
            // A missing dialog leaves `sawWindow` false and skips the click, so the test reports a
            // failure instead of following a null pointer.
            auto* dialog = panel->findChild<QDialog*>(QStringLiteral("ImportProgress"));
            sawWindow = dialog && dialog->isVisible();
            if (dialog && cancel) {
                dialog->findChild<QPushButton*>()->click();
            }
        });
        // The timer has to be set before this call, because LoadFile runs the event loop itself
        // and returns when the reading is over. The lambda's references to locals are still valid
        // then.
        panel->LoadFile(path, w);
        EXPECT_TRUE(sawWindow);
        if (cancel) {
            // After a cancel the panel goes away, so `panel` is not used again in this round; the
            // next round asks Get() for one.
            qvtest::Pump(200);
            EXPECT_FALSE(WNDImportKeywords::Exists()) << "nothing was read: the panel is gone";
            EXPECT_TRUE(messages.isEmpty());
            continue;
        }
        ASSERT_TRUE(WNDImportKeywords::Exists());
        // The file has 150001 lines, but the repeat in other letters adds no row.
        EXPECT_EQ(panel->ListBox1->ListCount(), 150000);
        EXPECT_EQ(panel->ListBox1->Cell(149999, 0), QStringLiteral("large file keyword 149999"));
        EXPECT_EQ(panel->ListBox1->CheckboxValue(7, 0), 1);
        // Unticking one row makes the number ticked differ from the number listed, so an import
        // that ignored the ticks would show in the counts below.
        panel->ListBox1->SetCheckboxValue(7, 0, 0);
        EXPECT_EQ(panel->TickedIndexes().size(), 149999u);
        panel->FWPushbutton1_Action();
        qvtest::Pump(200);
        EXPECT_FALSE(WNDImportKeywords::Exists());
        // An exact count works because gamma has no keywords before this import, the cancelled
        // round having stored none.
        EXPECT_EQ(Sql(QStringLiteral("SELECT count(*) FROM keywords WHERE urlid=%1").arg(gamma)),
                  QStringLiteral("149999"));
        EXPECT_EQ(Sql(QStringLiteral("SELECT count(*) FROM keywords WHERE urlid=%1 AND keyword='large file keyword 7'")
                          .arg(gamma)),
                  QStringLiteral("0"));
        EXPECT_EQ(w->LSTKeyWORDS->ListCount(), 149999);
        // The one word at the end: what was added.
        EXPECT_EQ(messages, QStringList{QStringLiteral("149999 keyword(s) added to the website.")});
    }
}

TEST_F(MainFixture, ThePanelsImportButtonIsWhollyShownAndEnabled) {
    Seed();
    WNDMain* w = Open();
    Select(w, gamma);
    const QString path = qvtest::WriteHomeFile(QStringLiteral("short.txt"), "one\r\ntwo\r\n");
    WNDImportKeywords* panel = WNDImportKeywords::Get();
    panel->LoadFile(path, w);
    qvtest::Pump(100);
    // Held as a plain QWidget pointer, the type childAt returns, for the comparison below.
    QWidget* button = panel->FWPushbutton1;
    ASSERT_TRUE(button->isVisible());
    EXPECT_TRUE(button->isEnabled());
    // The button's own position is relative to its parent, which need not be the panel, so the
    // corner is mapped to the panel's coordinates first.
    const QRect inPanel(button->mapTo(panel, QPoint(0, 0)), button->size());
    EXPECT_TRUE(panel->rect().contains(inPanel))
        << "panel " << panel->width() << "x" << panel->height() << ", button at " << inPanel.x() << "," << inPanel.y()
        << " " << inPanel.width() << "x" << inPanel.height();
    // Nothing lies over it: the panel shows the button at its centre.
    EXPECT_EQ(panel->childAt(inPanel.center()), button);
    // Saves a picture of the panel to the path in this variable, for looking at by eye; the test's
    // result does not depend on it.
    if (!qEnvironmentVariableIsEmpty("QV_SAVE_PANEL")) {
        panel->grab().save(qEnvironmentVariable("QV_SAVE_PANEL"));
    }
    // Nothing is imported here, so the test closes the panel itself.
    panel->CloseWindowNow();
}

} // namespace

// The order the import lists new keywords in is the list's own, reading order:
// numbers by their value, accented and capital letters among their letters,
// texts that read the same in the order given; so many that the runs sorted
// block by block are merged in several passes, the last run short.
TEST(KeywordFileReading, ListedOrderIsTheListsOrder) {
    struct Case {
        const char* name;
        int draws;
        bool numbered; // each keyword carries its own number (no repeats refused)
    };
    // The draws are doubled because every other stored keyword is taken below: 65538 stored would
    // give 32769 indexes, 2 × 16384 + 1, and 163994 would give 81997, 5 × 16384 + 77.
    const Case cases[] = {
        {"a few thousand, drawn with repeats", 6000, false},
        {"two runs and one key more", 2 * 2 * 16384 + 2, true},
        {"several passes, the last run short", 2 * (5 * 16384 + 77), true},
    };
    // Spellings that differ by case, accent, blank or punctuation, to bring about ties and near
    // ties. U+212A is the Kelvin sign, which Unicode folds to a plain k.
    const QStringList parts = {"hotel",     "Hotel paris", "hotelparis", "HOTELPARIS2", "Été",
                               "été hiver", "straße",      "strasse",    "\u212Aelvin", "kelvin",
                               "a",         "A!",          "zz",         "Zürich",      "\U0001F600 smile",
                               "x\tTab",    "x007y",       "A-1",        "a 1"};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        KeywordStore store(true);
        // A fixed seed, so that a failure can be repeated.
        QRandomGenerator rng(11);
        for (int i = 0; i < c.draws; ++i) {
            const QString k = parts[rng.bounded(int(parts.size()))] +
                              QString::number(c.numbered ? i : rng.bounded(500)) +
                              parts[rng.bounded(int(parts.size()))];
            store.Add(k);
        }
        std::vector<quint32> indexes;
        // The index is signed, so that counting down by two can pass below zero and end the loop,
        // also for an empty store.
        for (qsizetype i = store.Count() - 1; i >= 0; i -= 2) { // not the store's order, and not all of it
            indexes.push_back(quint32(i));
        }
        // The result holds positions in `indexes`, not store indexes: with indexes {5, 3, 1}, an
        // order that starts with 2 puts store keyword 1 first.
        const std::vector<quint32> order = KeywordImport::ListedOrder(store, indexes);
        ASSERT_EQ(order.size(), indexes.size());
        std::vector<bool> seen(order.size(), false);
        for (size_t k = 0; k < order.size(); ++k) {
            // Checked with ASSERT because the value is used as a subscript right after. Together
            // with the equal sizes and `seen`, it proves that no position is lost or doubled.
            ASSERT_LT(order[k], order.size());
            EXPECT_FALSE(seen[order[k]]) << "each position once";
            seen[order[k]] = true;
            if (k > 0) {
                const int reads =
                    ReadingOrder::CompareUtf8(store.Utf8At(indexes[order[k - 1]]), store.Utf8At(indexes[order[k]]));
                // Keywords that read the same must keep the order of their positions: if 4 and 9
                // tie, 4 comes first. As `indexes` runs downwards, that is the reverse of the
                // store's order.
                ASSERT_TRUE(reads < 0 || (reads == 0 && order[k - 1] < order[k]))
                    << store.At(indexes[order[k - 1]]).toStdString() << " / "
                    << store.At(indexes[order[k]]).toStdString();
            }
        }
    }
    const KeywordStore store(true);
    EXPECT_TRUE(KeywordImport::ListedOrder(store, {}).empty());
}

// Imported keywords are stored in the order given (their ids follow it) and
// listed in the list's order, each row with its own keyword's id.
TEST_F(MainFixture, ImportedRowsAreListedInOrderWithTheIdsOfTheOrderGiven) {
    Seed();
    WNDMain* w = Open();
    Select(w, gamma);
    const QStringList given = {"zebra crossing", "Apple pie", "hotel 10", "mango",       "Éclair",
                               "apple tart",     "hotel 2",   "eggs",     "Banana split"};
    ASSERT_TRUE(w->LoadKeywords(given, -1));
    // The inner query sorts by id before the texts are joined, so the string shows the order in
    // which the ids were given out.
    const QString stored = Sql(QStringLiteral("SELECT group_concat(keyword, '|') FROM (SELECT keyword FROM keywords "
                                              "WHERE urlId=%1 ORDER BY id)")
                                   .arg(gamma));
    // Comparing just the end leaves room for keywords the website had before.
    EXPECT_TRUE(stored.endsWith(given.join(QLatin1Char('|')))) << stored.toStdString();
    QStringList listed;
    // Looks up each row's id in the database and compares the text, which catches a list that
    // sorted its texts without moving their ids along.
    for (int row = 0; row < w->LSTKeyWORDS->ListCount(); ++row) {
        const QString keyword = w->LSTKeyWORDS->Cell(row, 0);
        listed << keyword;
        EXPECT_EQ(
            Sql(QStringLiteral("SELECT keyword FROM keywords WHERE id=%1").arg(w->LSTKeyWORDS->GetKeywordID(row))),
            keyword);
    }
    QStringList sorted = listed;
    ReadingOrder::Sort(sorted);
    EXPECT_EQ(listed, sorted);
    // By value 2 comes before 10, while comparing character by character would put "hotel 10"
    // first.
    EXPECT_LT(listed.indexOf(QStringLiteral("hotel 2")), listed.indexOf(QStringLiteral("hotel 10")));
    // É counts as an e here, so c against g decides; by code point É would come after every plain
    // letter.
    EXPECT_LT(listed.indexOf(QStringLiteral("Éclair")), listed.indexOf(QStringLiteral("eggs")));
    // indexOf gives -1 for a missing keyword, which could satisfy the two comparisons above, so
    // the presence of each is checked too.
    for (const QString& k : given) {
        EXPECT_TRUE(listed.contains(k)) << k.toStdString();
    }
}
