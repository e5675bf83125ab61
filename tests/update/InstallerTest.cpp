// The staged install into a fake prefix: which prefixes may be replaced, which
// unpacked trees are accepted, and a failure at every step leaving the
// installed copy byte for byte as it was.

#include "UpdateTestSupport.h"

#include "TestSupport.h"
#include "update/UpdateInstaller.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <unistd.h>

using namespace updatetest;

namespace {

class Installer : public ::testing::Test {
protected:
    void SetUp() override {
        base = qvtest::Home() + QStringLiteral("/apps");
        prefix = base + QStringLiteral("/quorvane");
        MakePrefix(prefix, QStringLiteral("2.2.0"));
    }
    void TearDown() override { UpdateInstaller::SetStepHookForTesting(nullptr); }

    // A stage beside the prefix holding a program of that version.
    QString Stage(const QString& version, const QString& top = QString()) {
        QString why;
        const QString stage = UpdateInstaller::StageFolder(prefix, &why);
        EXPECT_FALSE(stage.isEmpty()) << why.toStdString();
        MakePrefix(top.isEmpty() ? stage : stage + QLatin1Char('/') + top, version);
        return stage;
    }
    QStringList Beside() const {
        return QDir(base).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    }
    QString base, prefix;
};

TEST_F(Installer, OnlyAFolderOfItsOwnOutsideUsrIsReplaced) {
    EXPECT_EQ(UpdateInstaller::CheckPrefix(prefix), QString());
    struct Row {
        const char* name;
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
             QDir().mkpath(p + QStringLiteral("/lib"));
             return p;
         }},
        {"a link as the program",
         [&] {
             const QString p = home + QStringLiteral("/linked");
             QDir().mkpath(p + QStringLiteral("/bin"));
             QDir().mkpath(p + QStringLiteral("/share/quorvane"));
             QFile::link(QStringLiteral("/bin/sh"), p + QStringLiteral("/bin/quorvane"));
             return p;
         }},
    };
    for (const Row& row : rows) {
        EXPECT_NE(UpdateInstaller::CheckPrefix(row.make()), QString()) << row.name;
    }
    if (::geteuid() != 0) {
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
            continue; // root may run anything
        }
        const auto outcome = UpdateInstaller::Install(prefix, stage, stage, row.announced, QStringLiteral("2.2.0"));
        EXPECT_FALSE(outcome.ok) << row.name;
        EXPECT_FALSE(outcome.why.isEmpty()) << row.name;
        EXPECT_EQ(Digest(prefix), before) << row.name;
        EXPECT_EQ(Beside(), QStringList{"quorvane"}) << row.name << ": the stage is removed";
    }
}

TEST_F(Installer, TheNewTreeTakesThePlaceAndTheOldGoesToTheTrash) {
    for (const QString& top : {QString(), QStringLiteral("quorvane-2.3.0")}) {
        const QString stage = Stage(QStringLiteral("2.3.0"), top);
        const QString tree = UpdateInstaller::FindTree(stage);
        ASSERT_FALSE(tree.isEmpty());
        const QByteArray expected = Digest(tree);
        const auto outcome =
            UpdateInstaller::Install(prefix, stage, tree, QStringLiteral("2.3.0"), QStringLiteral("2.2.0"));
        ASSERT_TRUE(outcome.ok) << outcome.why.toStdString();
        EXPECT_EQ(outcome.executable, QFileInfo(prefix).canonicalFilePath() + QStringLiteral("/bin/quorvane"));
        // The tree arrives whole; the prefix keeps the old folder's mode.
        QByteArray got = Digest(prefix), want = expected;
        EXPECT_EQ(got.mid(got.indexOf('\n')), want.mid(want.indexOf('\n')));
        EXPECT_EQ(Beside(), QStringList{"quorvane"});
        const QString trash =
            QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + QStringLiteral("/Trash/files");
        EXPECT_FALSE(QDir(trash).entryList(QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot).isEmpty());
        QDir(prefix).removeRecursively();
        MakePrefix(prefix, QStringLiteral("2.2.0"));
    }
}

TEST_F(Installer, AFailureAtAnyStepLeavesTheInstalledCopyAsItWas) {
    const QByteArray before = Digest(prefix);
    for (auto failing : {UpdateInstaller::Step::CheckTree, UpdateInstaller::Step::Backup, UpdateInstaller::Step::Swap,
                         UpdateInstaller::Step::Verify}) {
        const QString stage = Stage(QStringLiteral("2.3.0"));
        UpdateInstaller::SetStepHookForTesting([failing](UpdateInstaller::Step s) { return s != failing; });
        const auto outcome =
            UpdateInstaller::Install(prefix, stage, stage, QStringLiteral("2.3.0"), QStringLiteral("2.2.0"));
        EXPECT_FALSE(outcome.ok) << int(failing);
        EXPECT_EQ(Digest(prefix), before) << int(failing);
        EXPECT_EQ(Beside(), QStringList{"quorvane"}) << int(failing) << ": no backup or stage is left";
    }
    // The rename itself refused: a tree that is not there.
    UpdateInstaller::SetStepHookForTesting(nullptr);
    const QString stage = Stage(QStringLiteral("2.3.0"));
    UpdateInstaller::SetStepHookForTesting([&](UpdateInstaller::Step s) {
        if (s == UpdateInstaller::Step::Swap) {
            QDir(stage).rename(QStringLiteral("bin"), QStringLiteral("gone"));
            QFile::rename(stage, stage + QStringLiteral("-moved"));
        }
        return true;
    });
    EXPECT_FALSE(UpdateInstaller::Install(prefix, stage, stage, QStringLiteral("2.3.0"), QStringLiteral("2.2.0")).ok);
    EXPECT_EQ(Digest(prefix), before);
    QDir(stage + QStringLiteral("-moved")).removeRecursively();
}

TEST_F(Installer, TheTreeIsFoundAtTheTopOrInOneFolder) {
    QString why;
    const QString empty = UpdateInstaller::StageFolder(prefix, &why);
    EXPECT_EQ(QFileInfo(empty).permissions() & (QFile::ReadOther | QFile::ReadGroup), QFile::Permissions());
    EXPECT_EQ(UpdateInstaller::FindTree(empty), QString());
    QDir().mkpath(empty + QStringLiteral("/a"));
    QDir().mkpath(empty + QStringLiteral("/b"));
    MakePrefix(empty + QStringLiteral("/a"), QStringLiteral("2.3.0"));
    MakePrefix(empty + QStringLiteral("/b"), QStringLiteral("2.3.0"));
    EXPECT_EQ(UpdateInstaller::FindTree(empty), QString()) << "two candidates: neither";
    QDir(empty).removeRecursively();
}

} // namespace
