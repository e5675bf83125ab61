// Extraction: archives made by Info-ZIP, bsdtar and Python extract as unzip does;
// hostile and damaged archives are refused without writing outside the target;
// Mac metadata; the extraction thread's report, cancel and progress bar.

#include "TestSupport.h"
#include "ZipTestSupport.h"
#include "common/Messenger.h"
#include "runtime/Dialogs.h"
#include "runtime/ForkStore.h"
#include "runtime/Localization.h"
#include "ui/zip/ZipProgressWin.h"
#include "ui/zip/ZipThread.h"
#include "zip/ZipArchive.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace ziptest;

namespace {

// Takes the one report a ZipThread sends when it ends. The fields hold the last message and its
// value, while count lets a test wait for the first report and check that no second one had
// arrived by then.
struct Receiver : messenger {
    QString message;
    QString item;
    int count = 0;
    bool SendMessage(const QString& msg, const QVariant& value) override {
        message = msg;
        item = value.toString();
        ++count;
        return true;
    }
};

// Google Test builds a new fixture for each test, so each test gets its own temporary folder,
// removed with all archives and output when the test ends. Names need to be unique only within one
// test. The dialog log is not part of the fixture and has to be cleared separately.
class ZipExtract : public ::testing::Test {
protected:
    QTemporaryDir dir;
    QString P(const QString& rel) { return dir.filePath(rel); }
    // Has the Python script write an archive into the temporary folder and returns its path. The
    // default name is the fixture followed directly by its arguments: Make("hostile",
    // {"link_out"}) gives hostilelink_out.zip, and two arguments would be joined by an underscore.
    // The same fixture and arguments give the same path again. A failing script is recorded with
    // its error output, but the path is still returned.
    QString Make(const QString& fixture, const QStringList& extra = {}, const QString& name = {}) {
        const QString out = P((name.isEmpty() ? fixture + extra.join(QLatin1Char('_')) : name) + ".zip");
        QStringList args{QStringLiteral(QV_ZIP_TEST_DIR "/fixtures.py"), fixture, out};
        args += extra;
        QByteArray err;
        EXPECT_EQ(qvtest::RunProgram(qvtest::Python(), args, nullptr, &err), 0) << err.toStdString();
        return out;
    }
    // Runs the extraction thread to its report; the dialogs' texts are collected.
    Receiver Run(const QString& archive, const QString& dest, int64_t cap = ZipThread::kDefaultMaxTotalBytes,
                 bool cancel = false) {
        // EXPECT is used here, since ASSERT returns without a value and so does not compile in a
        // function that returns a Receiver.
        auto a = std::make_unique<ZipArchive>();
        EXPECT_TRUE(a->Open(archive, false, std::nullopt, false, true)) << a->ErrorMessage().toStdString();
        Receiver r;
        auto* t = new ZipThread();
        // The archive moves into the thread, so it cannot be used here afterwards. The thread is
        // also given the address of the local receiver, which is why Run waits for the report
        // before it returns a copy.
        t->Decompress(std::move(a), dest, true, &r, cap);
        // The click comes right after Decompress returns and before the wait begins. It needs the
        // progress window to exist by then.
        if (cancel) {
            t->ProgressWindow()->cancelBut()->click();
        }
        EXPECT_TRUE(qvtest::WaitUntil([&] { return r.count > 0; }, 120000));
        return r;
    }
    // Messages come in the order they were shown, so value(0) is the first failure, or an empty
    // string when nothing was shown. The log is shared by all runs, so a test clears it before the
    // run it wants to look at.
    QStringList Messages() {
        QStringList out;
        for (const auto& m : Dialogs::MessageLog()) {
            out << m.message;
        }
        return out;
    }
    // Everything under root, with its mode and link target.
    QStringList Listing(const QString& root) {
        // Gives one line per entry, with the path cut to start below root so that two trees can be
        // compared. A file App/readme with mode 0600 gives "/App/readme 600" and its hash, a
        // folder gives only path and mode, and a link gives its target in place of a hash. Linked
        // folders are listed but not entered, and QDir::System makes links with a missing target
        // show up too.
        QStringList out;
        QDirIterator it(root, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                        QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString p = it.next();
            // lstat reads the link itself; stat would report the mode and type of what it points
            // at, and the link branch below would not be reached.
            struct stat st {};
            ::lstat(p.toUtf8().constData(), &st);
            // The mask 07777 keeps the set-id and sticky bits beside the permissions, so a
            // surviving setuid bit shows as 4755 and not 755.
            QString line = p.mid(root.size()) + QStringLiteral(" %1").arg(st.st_mode & 07777, 0, 8);
            if (S_ISLNK(st.st_mode)) {
                // symLinkTarget returns an absolute path even for a relative link. Cutting off the
                // length of root makes the same link in ours-x and ref-x read alike, though the
                // two roots differ in length. The cut goes by length alone, so the text is only
                // meaningful for targets below root.
                line += QStringLiteral(" -> ") + QFile::symLinkTarget(p).mid(root.size());
            } else if (S_ISREG(st.st_mode)) {
                line += QStringLiteral(" ") + QString::fromLatin1(Sha256(p));
            }
            out << line;
        }
        // QDirIterator promises no order, so two equal trees could otherwise give different lists.
        out.sort();
        return out;
    }
};

} // namespace

// Packs one small tree with several tools and unpacks each archive twice, with unzip as the
// reference and with ZipThread. The tree holds what is easily lost on the way: an executable with
// mode 0750, a private file with 0600, a relative link and a file of 300000 bytes.
TEST_F(ZipExtract, ExtractsAsUnzipDoes) {
    QDir(dir.path()).mkpath(QStringLiteral("src/App/Contents/MacOS"));
    WriteFile(P(QStringLiteral("src/App/Contents/Info.plist")), "<plist/>");
    QByteArray big;
    for (int i = 0; i < 300000; ++i) {
        // The i / 1000 term shifts the pattern at each thousand bytes: byte 1000 is (7000 + 1) %
        // 26 = 7, an 'h', where the plain pattern would give a 'g'. A block written twice or left
        // out therefore changes the contents.
        big += char('a' + (i * 7 + i / 1000) % 26);
    }
    WriteFile(P(QStringLiteral("src/App/Contents/MacOS/tool")), big);
    ::chmod(P(QStringLiteral("src/App/Contents/MacOS/tool")).toUtf8().constData(), 0750);
    WriteFile(P(QStringLiteral("src/App/readme")), "r");
    ::chmod(P(QStringLiteral("src/App/readme")).toUtf8().constData(), 0600);
    ASSERT_EQ(::symlink("Contents/Info.plist", P(QStringLiteral("src/App/plist")).toUtf8().constData()), 0);
    const QString src = P(QStringLiteral("src"));
    // Without --symlinks, zip follows the link and stores plist as an ordinary file; the next
    // archive stores it as a link. Both run inside src so that the entry names start with App/.
    ASSERT_EQ(Tool(QStringLiteral("zip"),
                   {QStringLiteral("-q"), QStringLiteral("-r"), QStringLiteral("-X"), P(QStringLiteral("x.zip")),
                    QStringLiteral("App")},
                   nullptr, nullptr, src),
              0);
    ASSERT_EQ(Tool(QStringLiteral("zip"),
                   {QStringLiteral("-q"), QStringLiteral("-r"), QStringLiteral("--symlinks"),
                    P(QStringLiteral("links.zip")), QStringLiteral("App")},
                   nullptr, nullptr, src),
              0);
    // With -a, bsdtar picks the format from the suffix, so the name has to end in .zip.
    ASSERT_EQ(Tool(QStringLiteral("bsdtar"),
                   {QStringLiteral("-a"), QStringLiteral("-cf"), P(QStringLiteral("bsd.zip")), QStringLiteral("App")},
                   nullptr, nullptr, src),
              0);
    const QStringList archives{P(QStringLiteral("x.zip")), P(QStringLiteral("links.zip")), P(QStringLiteral("bsd.zip")),
                               Make(QStringLiteral("streamed"))};
    for (const QString& archive : archives) {
        SCOPED_TRACE(archive.toStdString());
        const QString ours = P(QStringLiteral("ours-") + QFileInfo(archive).baseName());
        const QString ref = P(QStringLiteral("ref-") + QFileInfo(archive).baseName());
        ASSERT_EQ(Tool(QStringLiteral("unzip"), {QStringLiteral("-q"), archive, QStringLiteral("-d"), ref}), 0);
        // The log still holds what earlier archives of the loop caused, and the check below
        // expects it to be empty.
        Dialogs::ClearMessageLog();
        const Receiver r = Run(archive, ours);
        EXPECT_EQ(r.message, QStringLiteral("Uncompressed")) << Messages().join(QLatin1Char('\n')).toStdString();
        EXPECT_EQ(r.count, 1);
        EXPECT_TRUE(Messages().isEmpty()) << Messages().join(QLatin1Char('\n')).toStdString();
        EXPECT_EQ(Listing(ours), Listing(ref));
        QByteArray out;
        // A second comparison by another program, which does not depend on Listing. With
        // --no-dereference diff compares the links themselves and not the files behind them.
        EXPECT_EQ(
            Tool(QStringLiteral("diff"), {QStringLiteral("-r"), QStringLiteral("--no-dereference"), ours, ref}, &out),
            0)
            << out.toStdString();
        // On success the report carries the path of the first entry's top item: for entries
        // starting with App/ that is ours-x/App.
        const QString first = ZipinfoNames(archive).value(0).section(QLatin1Char('/'), 0, 0);
        EXPECT_EQ(r.item, ours + QLatin1Char('/') + first);
    }
}

TEST_F(ZipExtract, HostileArchivesWriteNothingOutside) {
    struct Case {
        const char* which;
        const char* message; // the first failure shown, empty when the archive is accepted
    };
    // A path is judged by where it ends up: a/../../x goes into a, back to the base and then one
    // level above it, so it is refused. An absolute name is accepted, since it is placed below the
    // base, and set-id archives are accepted with their modes reduced. The checks after the loop
    // look at the trees these runs leave behind.
    const Case cases[] = {
        {"dotdot", "Extraction of \"../x\" failed: The entry's path leads outside the destination folder"},
        {"dotdot_nested", "Extraction of \"a/../../x\" failed: The entry's path leads outside the destination folder"},
        {"absolute", ""},
        {"link_then_write",
         "Extraction of \"a\" failed: The entry is a link that points outside the destination folder"},
        {"link_out", "Extraction of \"l\" failed: The entry is a link that points outside the destination folder"},
        {"link_abs", "Extraction of \"l\" failed: The entry is a link that points outside the destination folder"},
        {"setuid", ""},
        {"link_in", ""},
        {"chain", "Extraction of \"t\" failed: The entry is a link that points outside the destination folder"},
        {"chain_write", "Extraction of \"t\" failed: The entry is a link that points outside the destination folder"},
        {"climb_missing", "Extraction of \"a\" failed: The entry is a link that points outside the destination folder"},
        {"climb_link", "Extraction of \"a\" failed: The entry is a link that points outside the destination folder"},
        {"relink", "Extraction of \"l\" failed: The entry is a link that points outside the destination folder"},
        {"links_ok", ""},
        {"setid_all", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.which);
        // The base lies two levels down, so a file that climbs out by one level lands in run-x/in
        // and by two levels in run-x. Both places are listed below, and each case has its own, so
        // nothing left by one case can be blamed on another.
        const QString outer = P(QStringLiteral("run-") + QLatin1String(c.which));
        const QString base = outer + QStringLiteral("/in/base");
        QDir().mkpath(base);
        Dialogs::ClearMessageLog();
        const Receiver r = Run(Make(QStringLiteral("hostile"), {QString::fromLatin1(c.which)}), base);
        const QStringList shown = Messages();
        if (*c.message) {
            // Only the first message is compared, as one archive may cause several failures.
            EXPECT_EQ(r.message, QStringLiteral("Error"));
            EXPECT_EQ(shown.value(0), QString::fromUtf8(c.message));
        } else {
            EXPECT_EQ(r.message, QStringLiteral("Uncompressed")) << shown.join(QLatin1Char('\n')).toStdString();
        }
        // Nothing outside the base, nothing through a link.
        QStringList outside = Listing(outer);
        // Drops the folder "in" and all below it; what remains was written beside it.
        outside.removeIf([](const QString& l) { return l.startsWith(QLatin1String("/in")); });
        EXPECT_TRUE(outside.isEmpty()) << outside.join(QLatin1Char('\n')).toStdString();
        // Inside "in" each line has to contain "base", so the two counts differ as soon as
        // something lies next to the base folder.
        EXPECT_EQ(Listing(outer + QStringLiteral("/in")).filter(QStringLiteral("base")).size(),
                  Listing(outer + QStringLiteral("/in")).size());
        // This fixed path lies outside the folders listed above, so it needs a check of its own.
        EXPECT_FALSE(QFileInfo::exists(QStringLiteral("/tmp/t/x")));
        EXPECT_EQ(LinksLeadingOutside(base), QStringList());
    }
    // The leading slash is dropped and the rest of the path is made below the base.
    EXPECT_TRUE(QFileInfo::exists(P(QStringLiteral("run-absolute/in/base/etc/x"))));

    // A link already in the destination (from an earlier run, say) is never
    // written through.
    const QString base = P(QStringLiteral("prelinked/base"));
    const QString outside = P(QStringLiteral("prelinked/outside"));
    QDir().mkpath(base);
    QDir().mkpath(outside);
    ASSERT_EQ(::symlink(outside.toUtf8().constData(), (base + QStringLiteral("/a")).toUtf8().constData()), 0);
    ZipArchive a;
    ASSERT_TRUE(a.Open(Make(QStringLiteral("hostile"), {QStringLiteral("link_then_write")}), false));
    // Entries are counted from 1, so this is the second one, whose path leads through a. Here a is
    // a link on the disk that the archive did not make. Looking only at the names and links within
    // the archive would miss it, so MakeDestination has to look at the destination folder as well.
    auto through = a.Entry(2);
    EXPECT_FALSE(through->MakeDestination(base));
    EXPECT_EQ(through->ErrorMessage(), QStringLiteral("The entry's path passes through a symbolic link"));
    // Now the last part of the path is the link, and Extract is given that path directly, without
    // MakeDestination. Opening it for writing would follow the link and overwrite victim.
    ASSERT_EQ(::symlink((outside + QStringLiteral("/victim")).toUtf8().constData(),
                        (base + QStringLiteral("/file")).toUtf8().constData()),
              0);
    WriteFile(outside + QStringLiteral("/victim"), "keep");
    auto plain = a.Entry(2);
    EXPECT_TRUE(plain->Extract(base + QStringLiteral("/file"))) << plain->ErrorMessage().toStdString();
    EXPECT_EQ(ReadFile(outside + QStringLiteral("/victim")), QByteArray("keep"))
        << "the link was replaced, not followed";
    EXPECT_EQ(ReadFile(base + QStringLiteral("/file")), QByteArray("through the link"));
    struct stat st {};
    // The trees made in the loop above are still there, as all cases share one temporary folder.
    ASSERT_EQ(::lstat(P(QStringLiteral("run-setuid/in/base/tool")).toUtf8().constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0755u) << "setuid dropped";
    EXPECT_EQ(QFile::symLinkTarget(P(QStringLiteral("run-link_in/in/base/d/l"))),
              P(QStringLiteral("run-link_in/in/base/d/target")));
    // Chains that stay inside are made as stored.
    const QString ok = P(QStringLiteral("run-links_ok/in/base"));
    // Reading goes through the links, so this shows that they resolve to the stored file.
    EXPECT_EQ(ReadFile(ok + QStringLiteral("/other")), QByteArray("tool"));
    EXPECT_EQ(QFileInfo(ok + QStringLiteral("/u")).canonicalFilePath().toStdString(),
              QFileInfo(ok + QStringLiteral("/lib")).canonicalFilePath().toStdString());
    // No set-id, sticky or group/world-write bit survives.
    const QStringList modes = Listing(P(QStringLiteral("run-setid_all/in/base")));
    // The hashes are removed so that the expected text holds names and modes only.
    EXPECT_EQ(modes.join(QLatin1Char('\n')).replace(QRegularExpression(QStringLiteral(" [0-9a-f]{64}")), QString()),
              QStringLiteral("/d 755\n/d/f 755\n/open 644\n/tool 755"));
}

// Archives made by Info-ZIP (zip -y stores links as links) and Python, every
// entry extracted one by one with failures passed over, as a careless caller
// would: nothing lands outside and no link leads out, whatever order the links
// and files come in.
TEST_F(ZipExtract, LinkChainsNeverLeadOutside) {
    const QString src = P(QStringLiteral("src"));
    QDir().mkpath(src + QStringLiteral("/one"));
    QDir().mkpath(src + QStringLiteral("/two/t"));
    QDir().mkpath(src + QStringLiteral("/two/m"));
    // Since s points to its own folder, s/s/s is still that folder, and the ".." after it leads
    // one level above. Read as plain text, s/s/s/.. would shorten to s/s and seem to stay inside.
    // A check therefore has to follow the links and not just count the names.
    ASSERT_EQ(::symlink(".", (src + QStringLiteral("/one/s")).toUtf8().constData()), 0);
    ASSERT_EQ(::symlink("s/s/s/..", (src + QStringLiteral("/one/t")).toUtf8().constData()), 0);
    ASSERT_EQ(::symlink("s/s/s/..", (src + QStringLiteral("/one/m")).toUtf8().constData()), 0);
    // In this tree t and m are real folders, with the same names as the links in the other tree.
    // If the link t were made, t/x would be written through it to a place outside the base.
    WriteFile(src + QStringLiteral("/two/t/x"), "through the chain");
    WriteFile(src + QStringLiteral("/two/m/y"), "set-id");
    // Set-id and sticky bits that must not reach the destination. The modes come after the files,
    // since writing to a file can clear its set-id bits.
    ASSERT_EQ(::chmod((src + QStringLiteral("/two/m/y")).toUtf8().constData(), 06777), 0);
    ASSERT_EQ(::chmod((src + QStringLiteral("/two/m")).toUtf8().constData(), 01777), 0);
    // Links first, then files through them; then the same in the other order.
    const QString linksFirst = P(QStringLiteral("links-first.zip")), filesFirst = P(QStringLiteral("files-first.zip"));
    const QStringList zipArgs{QStringLiteral("-q"), QStringLiteral("-y"), QStringLiteral("-r")};
    // zip adds to an archive that already exists, so the order of the runs fixes the order of the
    // entries: links-first.zip gets the tree "one" and then "two", files-first.zip the reverse.
    const std::pair<QString, const char*> runs[] = {
        {linksFirst, "/one"}, {linksFirst, "/two"}, {filesFirst, "/two"}, {filesFirst, "/one"}};
    for (const auto& [archive, folder] : runs) {
        ASSERT_EQ(Tool(QStringLiteral("zip"), zipArgs + QStringList{archive, QStringLiteral(".")}, nullptr, nullptr,
                       src + QLatin1String(folder)),
                  0);
    }
    QStringList archives{linksFirst, filesFirst};
    for (const char* which : {"chain_write", "climb_missing", "climb_link", "relink", "setid_all"}) {
        archives << Make(QStringLiteral("hostile"), {QString::fromLatin1(which)});
    }
    for (const QString& archive : archives) {
        SCOPED_TRACE(archive.toStdString());
        const QString outer = P(QStringLiteral("each-") + QFileInfo(archive).baseName());
        const QString base = outer + QStringLiteral("/base");
        QDir().mkpath(base);
        ZipArchive a;
        ASSERT_TRUE(a.Open(archive, false));
        // In the second pass the folders, files and links of the first are already there, so an
        // entry that was harmless on an empty folder is tried again on a filled one.
        for (int pass = 0; pass < 2; ++pass) { // the second pass meets what the first made
            for (int i = 1; i <= a.EntryCount(); ++i) {
                auto e = a.Entry(i);
                // MakeDestination gives no path for a refused entry, which is then skipped. The
                // result of Extract is ignored on purpose, so that later entries are still tried
                // after a failure.
                if (const auto where = e->MakeDestination(base)) {
                    e->Extract(*where);
                }
            }
        }
        // The slash or space after "/base" matters: it matches "/base 755" and "/base/t 755" but
        // not a neighbour such as "/base2".
        EXPECT_EQ(Listing(outer).filter(QRegularExpression(QStringLiteral("^/base(/| )"))).size(),
                  Listing(outer).size());
        EXPECT_EQ(LinksLeadingOutside(base), QStringList());
        for (const QString& line : Listing(base)) {
            // The mode is the second word of a line, which works as long as no path holds a space.
            // Any bit outside 0755 fails: 0777 leaves 022, and 06777 leaves 06022. Links are
            // passed over, because Linux gives them mode 0777 whatever was stored.
            const uint mode = line.section(QLatin1Char(' '), 1, 1).toUInt(nullptr, 8);
            if (!line.contains(QLatin1String(" -> "))) {
                EXPECT_EQ(mode & ~0755u, 0u) << line.toStdString();
            }
        }
    }
    // The links that stay inside were made; the ones that lead out were not.
    EXPECT_EQ(QFile::symLinkTarget(P(QStringLiteral("each-links-first/base/s"))),
              P(QStringLiteral("each-links-first/base")));
    EXPECT_FALSE(QFileInfo(P(QStringLiteral("each-links-first/base/t"))).isSymLink());
    // Here the folder t and its file came first, and the refused link t must not have replaced
    // them.
    EXPECT_EQ(ReadFile(P(QStringLiteral("each-files-first/base/t/x"))), QByteArray("through the chain"));
}

TEST_F(ZipExtract, BombsAndSizeLiesAreRefused) {
    const QString zeros = Make(QStringLiteral("zeros"), {QStringLiteral("1024")});
    const QString base = P(QStringLiteral("bomb"));
    Dialogs::ClearMessageLog();
    // The fixture's 1024 stands for 1073741824 bytes and the cap is 100 << 20 = 104857600. The
    // refusal comes before the first write, so the folder has to be empty or missing.
    const Receiver r = Run(zeros, base, int64_t(100) << 20);
    EXPECT_EQ(r.message, QStringLiteral("Error"));
    EXPECT_EQ(Messages().value(0),
              QStringLiteral("The archive would unpack to 1073741824 bytes, more than the 104857600 allowed."));
    EXPECT_TRUE(QDir(base).entryList(QDir::NoDotAndDotDot | QDir::AllEntries).isEmpty());

    struct Case {
        const char* which;
        const char* message;
    };
    // The size in the header does not match the data, or is out of proportion to it. Only the
    // start of each message is compared, as the "bomb" text goes on after "for".
    const Case cases[] = {
        {"smaller", "File corrupted"},
        {"larger", "Damaged"},
        {"bomb", "The entry declares 2147483632 bytes for"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.which);
        ZipArchive a;
        ASSERT_TRUE(a.Open(Make(QStringLiteral("size_lie"), {QString::fromLatin1(c.which)}), false));
        auto e = a.Entry(1);
        // The result is used without a check, so the fixture's entry name has to be one that stays
        // inside the folder. All three cases extract to the same folder, which works because each
        // must leave no file.
        const QString where = *e->MakeDestination(P(QStringLiteral("lie")));
        EXPECT_FALSE(e->Extract(where));
        EXPECT_TRUE(e->ErrorMessage().startsWith(QString::fromLatin1(c.message))) << e->ErrorMessage().toStdString();
        EXPECT_FALSE(QFileInfo::exists(where)) << "no partial file";
    }
}

TEST_F(ZipExtract, DamagedEntries) {
    struct Case {
        const char* which;
        const char* message;
    };
    const Case cases[] = {
        {"crc_stored", "Damaged"},
        {"crc_deflated", "Damaged"},
        {"mismatch", "File Headers mismatch"},
        {"method12", "Unsupported compression method (12)"},
        {"encrypted", "Unsupported format (encrypted)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.which);
        const QString base = P(QStringLiteral("dmg-") + QLatin1String(c.which));
        Dialogs::ClearMessageLog();
        // One archive holds a good entry and a spoiled one. The bad entry makes the whole run
        // report an error, but the good file stays on the disk. The reported item is then the
        // destination folder itself, not a path below it.
        const Receiver r = Run(Make(QStringLiteral("damaged"), {QString::fromLatin1(c.which)}), base);
        EXPECT_EQ(r.message, QStringLiteral("Error"));
        EXPECT_EQ(r.item, base);
        EXPECT_EQ(Messages().value(0),
                  QStringLiteral("Extraction of \"data.bin\" failed: ") + QString::fromLatin1(c.message));
        EXPECT_TRUE(QFileInfo::exists(base + QStringLiteral("/first.txt")));
        EXPECT_FALSE(QFileInfo::exists(base + QStringLiteral("/data.bin")));
    }
    // Cuts of an archive, opened by walking their local headers.
    const QString plain = Make(QStringLiteral("damaged"), {QStringLiteral("none")});
    const QByteArray bytes = ReadFile(plain);
    const QString cut = P(QStringLiteral("cut.zip"));
    // The first "data.bin" in the bytes is the name in the entry's local header, since the central
    // directory comes at the end. The cut keeps that header and the start of the data but loses
    // the rest and the directory, so both entries are found and only the first is complete.
    WriteFile(cut, bytes.left(bytes.indexOf("data.bin") + 2000));
    ZipArchive a;
    ASSERT_TRUE(a.Open(cut, false, std::nullopt, true, false));
    ASSERT_EQ(a.EntryCount(), 2);
    EXPECT_TRUE(a.Entry(1)->Verify());
    EXPECT_FALSE(a.Entry(2)->Verify());
    // The reason is read through a new call of Entry(2), so the error of Verify has to outlast the
    // first call.
    EXPECT_EQ(a.Entry(2)->ErrorMessage(), QStringLiteral("Incomplete"));
}

// The archive classes' reasons are looked up when the failure happens, so an
// installed translation reaches the message the extraction window shows.
TEST_F(ZipExtract, TheReasonShownFollowsTheInstalledTranslation) {
    const QString archive = Make(QStringLiteral("damaged"), {QStringLiteral("encrypted")});
    // Only the reason has a translation, so the sentence around it stays English in the expected
    // message.
    Localization::InstallTranslations(QString(), {{QStringLiteral("ZipEntryExtract.kEncrypted"),
                                                   QStringLiteral("Format nicht unterstützt (verschlüsselt)")}});
    Dialogs::ClearMessageLog();
    const Receiver r = Run(archive, P(QStringLiteral("translated")));
    // Translations apply to the whole program; they are removed before the checks so that no later
    // test sees German text. The log already holds the finished message.
    Localization::ClearTranslations();
    EXPECT_EQ(r.message, QStringLiteral("Error"));
    EXPECT_EQ(Messages().value(0),
              QStringLiteral("Extraction of \"data.bin\" failed: Format nicht unterstützt (verschlüsselt)"));
}

// A cancel ends like a failed entry: the report says "Error", the message names the entry with
// "Aborted" as the reason, and the file begun is gone.
TEST_F(ZipExtract, CancelLeavesNoPartialFile) {
    const QString archive = Make(QStringLiteral("zeros"), {QStringLiteral("64")});
    const QString base = P(QStringLiteral("cancel"));
    Dialogs::ClearMessageLog();
    const Receiver r = Run(archive, base, ZipThread::kDefaultMaxTotalBytes, true);
    EXPECT_EQ(r.message, QStringLiteral("Error"));
    EXPECT_EQ(Messages().value(0), QStringLiteral("Extraction of \"zeros.bin\" failed: Aborted"));
    EXPECT_FALSE(QFileInfo::exists(base + QStringLiteral("/zeros.bin")));
}

TEST_F(ZipExtract, ProgressBarScale) {
    BetterProgressBar bar;
    // Sizes are 64-bit but a progress bar counts in int, so large maxima are scaled down. The
    // pairs fit dividing by ten until the value is at most 30000: 30001 becomes 3000, and
    // 1000000000000 goes through 100000 to 10000. Zero stays zero, which Qt shows as a busy bar.
    const std::pair<int64_t, int> cases[] = {{30000, 30000}, {30001, 3000}, {1000000000000LL, 10000}, {0, 0}};
    for (auto [max, shown] : cases) {
        bar.SetMaximum(max);
        EXPECT_EQ(bar.maximum(), shown) << max;
    }
    bar.SetMaximum(100);
    bar.SetValue(50);
    EXPECT_EQ(bar.value(), 50);
    bar.SetValue(500);
    EXPECT_EQ(bar.value(), 50) << "a value over the maximum leaves the bar";

    ZipProgressWin win;
    win.Setup(nullptr);
    bool cancel = false;
    win.Update(QStringLiteral("a"), 0, 0, cancel);
    EXPECT_EQ(win.progBar()->maximum(), 0);
    // The click alone does not change the local flag; the next Update passes it on. That is how
    // the worker learns of a cancel while it reports progress.
    win.cancelBut()->click();
    win.Update(QStringLiteral("a"), 10, 5, cancel);
    EXPECT_TRUE(cancel);
    EXPECT_FALSE(win.close()) << "closing only asks the worker to stop";
}

TEST_F(ZipExtract, MacBinaryAndAppleDouble) {
    struct Case {
        const char* fixture;
        const char* arg;
        const char* data;    // the data fork extracted
        const char* fork;    // the resource fork in the attribute
        const char* failure; // or the message
    };
    // A row has either data and fork, or a failure. The null pointers in the failing rows are not
    // read, since the loop continues before it reaches them.
    const Case cases[] = {
        {"macbinary", "2", "data fork bytes", "resource fork!", nullptr},
        {"macbinary", "3", "data fork bytes", "resource fork!", nullptr},
        {"appledouble", "good", "the data fork", "RSRCRSRCRSRCRSRCRSRCRSRCRSRCRSRCRSRCRSRC", nullptr},
        {"appledouble", "bad_offset", nullptr, nullptr, "Mac meta data is damaged: Invalid AppleDouble entry"},
        {"appledouble", "bad_length", nullptr, nullptr, "Mac meta data is damaged: Invalid AppleDouble entry"},
        {"appledouble", "bad_magic", nullptr, nullptr, "Mac meta data is damaged: Invalid AppleDouble header"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.fixture) + " " + c.arg);
        ZipArchive a;
        ASSERT_TRUE(a.Open(Make(QString::fromLatin1(c.fixture), {QString::fromLatin1(c.arg)}), false));
        auto e = a.Entry(1);
        const QString where = *e->MakeDestination(P(QStringLiteral("mac-%1-%2").arg(c.fixture, c.arg)));
        const bool ok = e->Extract(where);
        if (c.failure) {
            EXPECT_FALSE(ok);
            EXPECT_TRUE(e->ErrorMessage().startsWith(QString::fromLatin1(c.failure)))
                << e->ErrorMessage().toStdString();
            EXPECT_FALSE(QFileInfo::exists(where));
            continue;
        }
        ASSERT_TRUE(ok) << e->ErrorMessage().toStdString();
        EXPECT_EQ(ReadFile(where), QByteArray(c.data));
        QByteArray attr;
        // The exit code is not checked: if the attribute is missing, attr stays empty and the
        // comparison fails. With --only-values the raw bytes come out without a name or line end.
        // The temporary folder has to be on a file system that keeps user attributes.
        Tool(QStringLiteral("getfattr"),
             {QStringLiteral("--only-values"), QStringLiteral("-n"), QStringLiteral("user.com.apple.ResourceFork"),
              where},
             &attr);
        EXPECT_EQ(attr, QByteArray(c.fork));
    }
    ZipArchive bad;
    ASSERT_TRUE(bad.Open(Make(QStringLiteral("macbinary"), {QStringLiteral("bad")}), false));
    QByteArray hdr;
    EXPECT_FALSE(bad.Entry(1)->GetMacBinaryHeader(hdr)) << "a header with a wrong CRC is no header";
    // Without a valid header the file comes out as stored, 384 bytes: a header of 128 bytes and
    // two forks, each padded to 128.
    EXPECT_EQ(bad.Entry(1)->Extract(true)->size(), 128 + 128 + 128);
}

TEST_F(ZipExtract, CompressingOnTheThread) {
    QDir(dir.path()).mkpath(QStringLiteral("book/OEBPS"));
    WriteFile(P(QStringLiteral("book/OEBPS/text.xhtml")), QByteArray(5000, 't'));
    // The mixed case is part of the test: this name too must be recognised as the mimetype item
    // and stored without compression, as the method check below shows.
    WriteFile(P(QStringLiteral("MimeType")), "application/epub+zip");
    const QString archive = P(QStringLiteral("made.zip"));
    auto a = std::make_unique<ZipArchive>();
    ASSERT_TRUE(a->Open(archive, true));
    Receiver r;
    (new ZipThread())
        ->Compress(std::move(a), {P(QStringLiteral("MimeType")), P(QStringLiteral("book"))}, 0, 0, false, &r);
    ASSERT_TRUE(qvtest::WaitUntil([&] { return r.count > 0; }));
    // Compressing reports with the same word as extracting, but without an item.
    EXPECT_EQ(r.message, QStringLiteral("Uncompressed"));
    EXPECT_TRUE(r.item.isEmpty());
    // Items keep the order in which they were given, names start at the item itself and not at the
    // root, and a folder's entry comes before its contents.
    EXPECT_EQ(ZipinfoNames(archive),
              (QStringList{QStringLiteral("MimeType"), QStringLiteral("book/"), QStringLiteral("book/OEBPS/"),
                           QStringLiteral("book/OEBPS/text.xhtml")}));
    ZipArchive check;
    ASSERT_TRUE(check.Open(archive, false));
    EXPECT_EQ(check.Entry(1)->CompressionMethod(), 0) << "a mimetype item is stored";
    // Method 8 is deflate, 0 is stored.
    EXPECT_EQ(check.Entry(4)->CompressionMethod(), 8);
    EXPECT_EQ(Tool(QStringLiteral("unzip"), {QStringLiteral("-tq"), archive}), 0);

    // Exactly 2 GB (a sparse file) is refused before anything is added.
    const QString big = P(QStringLiteral("big"));
    WriteFile(big, QByteArray());
    // 1 << 31 is 2147483648, one more than a signed 32-bit number can hold. truncate sets the
    // length without writing data, so the test needs hardly any disk space.
    ASSERT_EQ(::truncate(big.toUtf8().constData(), int64_t(1) << 31), 0);
    auto b = std::make_unique<ZipArchive>();
    ASSERT_TRUE(b->Open(P(QStringLiteral("big.zip")), true));
    Receiver rb;
    Dialogs::ClearMessageLog();
    (new ZipThread())->Compress(std::move(b), {big}, 0, 0, false, &rb);
    ASSERT_TRUE(qvtest::WaitUntil([&] { return rb.count > 0; }));
    EXPECT_EQ(rb.message, QStringLiteral("Error"));
    EXPECT_EQ(Messages().value(0), QStringLiteral("data exceeds archive limit of 2GB"));
    // A zip file without entries is just its end record, which is 22 bytes long when it has no
    // comment.
    EXPECT_EQ(QFileInfo(P(QStringLiteral("big.zip"))).size(), 22) << "closed, empty";
}
