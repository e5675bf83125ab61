// The staged install into a fake prefix: which prefixes may be replaced, which
// unpacked trees are accepted, and a failure at every step leaving the
// installed copy byte for byte as it was.

#include "UpdateTestSupport.h"

#include "TestSupport.h"
#include "update/UpdateInstaller.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <unistd.h>

using namespace updatetest;

namespace {

// Each test starts with a program of version 2.2.0 in a folder of its own, base/quorvane. Stages
// are made in base too, so after an install the list of base shows whether anything was left
// behind. Tests that need other folders or archives put them elsewhere in the home folder, as they
// would disturb that list.
class Installer : public ::testing::Test {
protected:
    void SetUp() override {
        base = qvtest::Home() + QStringLiteral("/apps");
        prefix = base + QStringLiteral("/quorvane");
        MakePrefix(prefix, QStringLiteral("2.2.0"));
    }
    // A stage beside the prefix holding a program of that version.
    QString Stage(const QString& version, const QString& top = QString()) {
        // With top set, the tree goes one folder deeper, like an archive that packs everything
        // into a single folder. The stage itself is returned in both cases, so the caller has to
        // look for the tree with FindTree.
        const Result<QString> made = UpdateInstaller::StageFolder(prefix);
        // The failure is read only when there is one, as the message is built even where the check
        // passes when it is streamed.
        EXPECT_TRUE(made.ok()) << (made ? std::string() : made.failure().message.toStdString());
        const QString stage = made.valueOr(QString());
        MakePrefix(top.isEmpty() ? stage : stage + QLatin1Char('/') + top, version);
        return stage;
    }
    // Hidden entries are included, so a stage or backup whose name starts with a dot is seen as
    // well.
    QStringList Beside() const { return QDir(base).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot); }
    QString base, prefix;
};

TEST_F(Installer, OnlyAFolderOfItsOwnOutsideUsrIsReplaced) {
    // CheckPrefix returns the reason against replacing the folder, so an empty string means that
    // it may be replaced.
    EXPECT_EQ(UpdateInstaller::CheckPrefix(prefix), QString());
    struct Row {
        const char* name;
        // A function and not a path, so that each folder is built only when its row is checked.
        std::function<QString()> make;
    };
    const QString home = qvtest::Home();
    const Row rows[] = {
        {"/usr", [] { return QStringLiteral("/usr"); }},
        {"the root", [] { return QStringLiteral("/"); }},
        {"missing", [&] { return home + QStringLiteral("/nowhere"); }},
        {"a shared bin",
         [&] {
             const QString p = home + QStringLiteral("/shared");
             MakePrefix(p, QStringLiteral("2.2.0"));
             // One foreign file in bin is enough: replacing the whole folder would take the other
             // program away with it.
             QFile(p + QStringLiteral("/bin/other")).open(QIODevice::WriteOnly);
             return p;
         }},
        {"a shared share",
         [&] {
             const QString p = home + QStringLiteral("/shared2");
             MakePrefix(p, QStringLiteral("2.2.0"));
             QDir().mkpath(p + QStringLiteral("/share/applications"));
             return p;
         }},
        {"more than bin and share",
         [&] {
             const QString p = home + QStringLiteral("/lib");
             MakePrefix(p, QStringLiteral("2.2.0"));
             // An empty lib already counts as more than the program's own. Only lib/quorvane is
             // accepted, and only if nothing lies beside it, as the next row and the modules check
             // after the loop show.
             QDir().mkpath(p + QStringLiteral("/lib"));
             return p;
         }},
        {"a shared lib",
         [&] {
             const QString p = home + QStringLiteral("/sharedlib");
             MakePrefix(p, QStringLiteral("2.2.0"));
             QDir().mkpath(p + QStringLiteral("/lib/quorvane"));
             QDir().mkpath(p + QStringLiteral("/lib/other"));
             return p;
         }},
        {"a link as the program",
         [&] {
             const QString p = home + QStringLiteral("/linked");
             QDir().mkpath(p + QStringLiteral("/bin"));
             QDir().mkpath(p + QStringLiteral("/share/quorvane"));
             // The link leads to a program that exists and runs, so only the fact that it is a
             // link can cause the refusal.
             QFile::link(QStringLiteral("/bin/sh"), p + QStringLiteral("/bin/quorvane"));
             return p;
         }},
    };
    for (const Row& row : rows) {
        EXPECT_NE(UpdateInstaller::CheckPrefix(row.make()), QString()) << row.name;
    }
    // The program's own modules beside it.
    const QString withModules = home + QStringLiteral("/modules");
    MakePrefix(withModules, QStringLiteral("2.2.0"));
    QDir().mkpath(withModules + QStringLiteral("/lib/quorvane"));
    EXPECT_EQ(UpdateInstaller::CheckPrefix(withModules), QString());
    // Root may write whatever the mode says, so the check would not hold there.
    if (::geteuid() != 0) {
        // Replacing the prefix means renaming it, and that needs write permission on the folder
        // above, not on the prefix itself. The permission is given back afterwards so that base
        // can be changed again.
        QFile::setPermissions(base, QFile::ReadOwner | QFile::ExeOwner);
        EXPECT_NE(UpdateInstaller::CheckPrefix(prefix), QString()) << "a folder the user may not change";
        QFile::setPermissions(base, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
}

TEST_F(Installer, ATreeIsCheckedBeforeAnythingMoves) {
    const QByteArray before = Digest(prefix);
    struct Row {
        const char* name;
        QString announced;
        std::function<void(const QString&)> spoil;
    };
    // Each row breaks one rule and keeps the others. "Not newer" has a tree and an announcement
    // that agree on 2.1.9, so only the comparison with the installed 2.2.0 can refuse it. The
    // first row has a 2.3.0 tree announced as 2.4.0.
    const Row rows[] = {
        {"another version than announced", QStringLiteral("2.4.0"), nullptr},
        {"not newer", QStringLiteral("2.1.9"), nullptr},
        {"no resources", QStringLiteral("2.3.0"),
         [](const QString& t) { QDir(t + QStringLiteral("/share/quorvane/Resources")).removeRecursively(); }},
        {"no version file", QStringLiteral("2.3.0"),
         [](const QString& t) { QFile::remove(t + QStringLiteral("/share/quorvane/version")); }},
        {"a program that may not run", QStringLiteral("2.3.0"),
         [](const QString& t) { QFile::setPermissions(t + QStringLiteral("/bin/quorvane"), QFile::ReadOwner); }},
    };
    for (const Row& row : rows) {
        const QString version = QString::fromUtf8(row.name) == QLatin1String("not newer") ? QStringLiteral("2.1.9")
                                                                                          : QStringLiteral("2.3.0");
        const QString stage = Stage(version);
        if (row.spoil) {
            row.spoil(stage);
        }
        if (QString::fromUtf8(row.name) == QLatin1String("a program that may not run") && ::geteuid() == 0) {
            // The stage stays behind here, so this row has to remain the last one: a row after it
            // would find that stage in the list of base.
            continue; // root may run anything
        }
        // The stage is passed twice because the tree lies directly in it. The first is the folder
        // to clear away, the second the tree to install.
        const auto outcome = UpdateInstaller::Install(prefix, stage, stage, row.announced, QStringLiteral("2.2.0"));
        EXPECT_FALSE(outcome.ok) << row.name;
        EXPECT_FALSE(outcome.why.isEmpty()) << row.name;
        EXPECT_EQ(Digest(prefix), before) << row.name;
        EXPECT_EQ(Beside(), QStringList{"quorvane"}) << row.name << ": the stage is removed";
    }
}

TEST_F(Installer, TheNewTreeTakesThePlaceAndTheOldGoesToTheTrash) {
    // An empty top puts bin and share directly into the stage, the other one puts them in a folder
    // named after the version. FindTree has to return the right folder for both.
    for (const QString& top : {QString(), QStringLiteral("quorvane-2.3.0")}) {
        const QString stage = Stage(QStringLiteral("2.3.0"), top);
        const QString tree = UpdateInstaller::FindTree(stage);
        ASSERT_FALSE(tree.isEmpty());
        // Taken before the install, because the tree is gone from the stage afterwards.
        const QByteArray expected = Digest(tree);
        const auto outcome =
            UpdateInstaller::Install(prefix, stage, tree, QStringLiteral("2.3.0"), QStringLiteral("2.2.0"));
        ASSERT_TRUE(outcome.ok) << outcome.why.toStdString();
        // The program's path is given with links resolved, so the expected path has to be resolved
        // too, in case the home folder is reached through a link.
        EXPECT_EQ(outcome.executable, QFileInfo(prefix).canonicalFilePath() + QStringLiteral("/bin/quorvane"));
        // The tree arrives whole; the prefix keeps the old folder's mode.
        QByteArray got = Digest(prefix), want = expected;
        // Both digests are compared from their first line end on, which leaves out the first line
        // and with it the one permitted difference.
        EXPECT_EQ(got.mid(got.indexOf('\n')), want.mid(want.indexOf('\n')));
        EXPECT_EQ(Beside(), QStringList{"quorvane"});
        // The trash folder of the freedesktop.org standard, below the user's data folder.
        const QString trash =
            QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + QStringLiteral("/Trash/files");
        EXPECT_FALSE(QDir(trash).entryList(QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot).isEmpty());
        // Puts version 2.2.0 back, so that the second round is an upgrade again and not an install
        // of the same version.
        QDir(prefix).removeRecursively();
        MakePrefix(prefix, QStringLiteral("2.2.0"));
    }
}

TEST_F(Installer, AFailureAtAnyStepLeavesTheInstalledCopyAsItWas) {
    const QByteArray before = Digest(prefix);
    // Install asks the function before it goes on with a step, and false makes that step fail. The
    // later the step, the more has been moved and has to be put back, yet the same three checks
    // hold for each of them.
    for (auto failing : {UpdateInstaller::Step::CheckTree, UpdateInstaller::Step::Backup, UpdateInstaller::Step::Swap,
                         UpdateInstaller::Step::Verify}) {
        // A new stage for each round, since the failed install removes the one it was given.
        const QString stage = Stage(QStringLiteral("2.3.0"));
        const auto outcome =
            UpdateInstaller::Install(prefix, stage, stage, QStringLiteral("2.3.0"), QStringLiteral("2.2.0"),
                                     [failing](UpdateInstaller::Step s) { return s != failing; });
        EXPECT_FALSE(outcome.ok) << int(failing);
        EXPECT_EQ(Digest(prefix), before) << int(failing);
        EXPECT_EQ(Beside(), QStringList{"quorvane"}) << int(failing) << ": no backup or stage is left";
    }
    // The rename itself refused: a tree that is not there.
    const QString stage = Stage(QStringLiteral("2.3.0"));
    // This function lets each step go on but takes the tree away when the swap is due. The failure
    // then comes from the file system and not from the function's answer, and the old copy has to
    // be put back all the same.
    const auto moveTheTreeAway = [&](UpdateInstaller::Step s) {
        if (s == UpdateInstaller::Step::Swap) {
            QDir(stage).rename(QStringLiteral("bin"), QStringLiteral("gone"));
            QFile::rename(stage, stage + QStringLiteral("-moved"));
        }
        return true;
    };
    EXPECT_FALSE(UpdateInstaller::Install(prefix, stage, stage, QStringLiteral("2.3.0"), QStringLiteral("2.2.0"),
                                          moveTheTreeAway)
                     .ok);
    EXPECT_EQ(Digest(prefix), before);
    // Install does not know the new name of the moved stage, so the test removes it.
    QDir(stage + QStringLiteral("-moved")).removeRecursively();
}

// Update archives with link chains and set-id modes, made by Python's zipfile
// and Info-ZIP's zip -y and unpacked by Info-ZIP's unzip (which makes links as
// stored and, with -K, keeps set-id bits): the installer refuses a tree with a
// link that leads out of it and installs no mode beyond 0755.
TEST_F(Installer, LinksLeadingOutAreRefusedAndModesCut) {
    const QString work = qvtest::Home() + QStringLiteral("/archives");
    QDir().mkpath(work);
    // Python: the program tree plus whatever links and modes the row adds.
    auto archive = [&](const QString& name, const QString& extra) {
        const QString out = work + QLatin1Char('/') + name + QStringLiteral(".zip");
        // The mode goes into the upper 16 bits of external_attr, and create_system 3 marks it as a
        // Unix mode. 0o100755 is a plain file, 0o120777 a link whose data is its target. The extra
        // lines are indented by four spaces because they continue the "with" block; without that
        // they would run after the archive is closed.
        const QString code = QStringLiteral(R"(
import sys, zipfile
def add(z, name, data, mode):
    i = zipfile.ZipInfo(name, (2026, 1, 2, 3, 4, 6))
    i.create_system = 3
    i.external_attr = mode << 16
    z.writestr(i, data)
with zipfile.ZipFile(sys.argv[1], "w", zipfile.ZIP_DEFLATED) as z:
    add(z, "bin/quorvane", "#!/bin/sh\n", 0o100755)
    add(z, "share/quorvane/version", "2.3.0\n", 0o100644)
    add(z, "share/quorvane/Resources/readme.txt", "new\n", 0o100644)
)") + extra;
        QByteArray err;
        EXPECT_EQ(qvtest::RunProgram(qvtest::Python(), {QStringLiteral("-c"), code, out}, nullptr, &err), 0)
            << err.toStdString();
        return out;
    };
    // Info-ZIP: the same chain taken from the disk with zip -y.
    const QString src = work + QStringLiteral("/src");
    MakePrefix(src, QStringLiteral("2.3.0"));
    ASSERT_EQ(::symlink(".", (src + QStringLiteral("/share/quorvane/Resources/s")).toUtf8().constData()), 0);
    // s is the folder Resources itself, so s/s/s is still Resources, and the four steps up lead to
    // share/quorvane, share, the top of the tree and then out of it. Read as text, three of the
    // steps would only cancel the three s, and the link would seem to end in share/quorvane.
    ASSERT_EQ(
        ::symlink("s/s/s/../../../..", (src + QStringLiteral("/share/quorvane/Resources/t")).toUtf8().constData()), 0);
    const QString infoZip = work + QStringLiteral("/infozip.zip");
    // The word after the script becomes $0, so src is $1 and the archive $2. The change of folder
    // makes the names start with bin and share.
    ASSERT_EQ(qvtest::RunProgram(qvtest::RequireTool(QStringLiteral("sh")),
                                 {QStringLiteral("-c"), QStringLiteral("cd \"$1\" && zip -q -r -y \"$2\" bin share"),
                                  QStringLiteral("zip"), src, infoZip}),
              0);
    struct Row {
        const char* name;
        QString archive;
        const char* refused; // the link named in the refusal; empty when installed
    };
    // The name "later" in bin/up does not exist, but the path still counts: bin/later, then bin,
    // the top and out. In the last row bin/quorvane is stored a second time with set-id bits, and
    // its two links end inside the tree.
    const Row rows[] = {
        {"chain", archive(QStringLiteral("chain"), QStringLiteral(R"(
    add(z, "share/quorvane/Resources/s", ".", 0o120777)
    add(z, "share/quorvane/Resources/t", "s/s/s/../../../..", 0o120777)
)")),
         "share/quorvane/Resources/t"},
        {"info-zip chain", infoZip, "share/quorvane/Resources/t"},
        {"absolute", archive(QStringLiteral("absolute"), QStringLiteral(R"(
    add(z, "bin/sh", "/bin/sh", 0o120777)
)")),
         "bin/sh"},
        {"through a missing name", archive(QStringLiteral("missing"), QStringLiteral(R"(
    add(z, "bin/up", "later/../../..", 0o120777)
)")),
         "bin/up"},
        {"links inside and set-id modes", archive(QStringLiteral("modes"), QStringLiteral(R"(
    add(z, "bin/quorvane", "#!/bin/sh\n", 0o106777)
    add(z, "bin/alias", "quorvane", 0o120777)
    add(z, "share/quorvane/Resources/", "", 0o041777)
    add(z, "share/quorvane/Resources/open.txt", "anyone\n", 0o100666)
    add(z, "share/quorvane/Resources/up", "../version", 0o120777)
)")),
         ""},
    };
    const QByteArray before = Digest(prefix);
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // The stage is made without the usual program tree, since unzip fills it.
        const Result<QString> made = UpdateInstaller::StageFolder(prefix);
        ASSERT_TRUE(made.ok()) << made.failure().message.toStdString();
        const QString stage = *made;
        QByteArray err;
        // With -o the second bin/quorvane of the last row replaces the first without a question,
        // which would otherwise hold up the test.
        ASSERT_EQ(qvtest::RunProgram(qvtest::RequireTool(QStringLiteral("unzip")),
                                     {QStringLiteral("-q"), QStringLiteral("-o"), QStringLiteral("-K"), row.archive,
                                      QStringLiteral("-d"), stage},
                                     nullptr, &err),
                  0)
            << err.toStdString();
        const auto outcome =
            UpdateInstaller::Install(prefix, stage, stage, QStringLiteral("2.3.0"), QStringLiteral("2.2.0"));
        EXPECT_EQ(Beside(), QStringList{"quorvane"}) << "the stage is removed";
        if (*row.refused) {
            EXPECT_FALSE(outcome.ok);
            // The link is named by its path within the tree. In the chain rows that is t, the link
            // that leads out, and not s, which stays inside.
            EXPECT_EQ(outcome.why.toStdString(),
                      "The update holds a link that leads outside it: \"" + std::string(row.refused) + "\".");
            EXPECT_EQ(Digest(prefix), before);
            continue;
        }
        ASSERT_TRUE(outcome.ok) << outcome.why.toStdString();
        QByteArray listing;
        // Prints the path below the prefix, the octal mode and the link target. The prefix itself
        // has an empty path, which gives the first expected line, " 755 ".
        ASSERT_EQ(qvtest::RunProgram(qvtest::RequireTool(QStringLiteral("find")),
                                     {prefix, QStringLiteral("-printf"), QStringLiteral("%P %m %l\n")}, &listing),
                  0);
        QStringList lines = QString::fromUtf8(listing).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        // find lists in the order of the folder, which is not fixed.
        lines.sort();
        // The set-id program 06777 became 755, the sticky folder 01777 became 755, and the file
        // 0666 became 644. The links show 777, which is what Linux reports for any link.
        EXPECT_EQ(lines.join(QLatin1Char('\n')).toStdString(), " 755 \n"
                                                               "bin 755 \n"
                                                               "bin/alias 777 quorvane\n"
                                                               "bin/quorvane 755 \n"
                                                               "share 755 \n"
                                                               "share/quorvane 755 \n"
                                                               "share/quorvane/Resources 755 \n"
                                                               "share/quorvane/Resources/open.txt 644 \n"
                                                               "share/quorvane/Resources/readme.txt 644 \n"
                                                               "share/quorvane/Resources/up 777 ../version\n"
                                                               "share/quorvane/version 644 ");
    }
}

TEST_F(Installer, TheTreeIsFoundAtTheTopOrInOneFolder) {
    const QString empty = UpdateInstaller::StageFolder(prefix).valueOr(QString());
    // The stage must not be readable for the group or for others while the update is unpacked.
    EXPECT_EQ(QFileInfo(empty).permissions() & (QFile::ReadOther | QFile::ReadGroup), QFile::Permissions());
    EXPECT_EQ(UpdateInstaller::FindTree(empty), QString());
    QDir().mkpath(empty + QStringLiteral("/a"));
    QDir().mkpath(empty + QStringLiteral("/b"));
    MakePrefix(empty + QStringLiteral("/a"), QStringLiteral("2.3.0"));
    MakePrefix(empty + QStringLiteral("/b"), QStringLiteral("2.3.0"));
    // With two folders that both hold a full program there is no way to tell which is meant, so
    // FindTree gives no answer instead of the first one found.
    EXPECT_EQ(UpdateInstaller::FindTree(empty), QString()) << "two candidates: neither";
    QDir(empty).removeRecursively();
}

} // namespace
