// A release as a user gets it, and its update by the next one. Release N is the
// program folder `cmake --install` lays out from this build; release N+1 is the
// same program built with the next version, packed, signed and described by
// scripts/release. Its description, archive and signature are served over
// HTTPS from a local server with a throwaway authority, and N's own check and
// download windows (this process, running as version N on N's folder) find it
// and install it.

#include "UpdateWindowsSupport.h"

#include "QvPaths.h"
#include "Session.h"
#include "TestSupport.h"
#include "prefs/Preferences.h"
#include "runtime/Dialogs.h"
#include "ui/update/OnOpenVersionCheck.h"
#include "ui/update/WNDCheckNew.h"
#include "ui/update/WNDDownloadUpdate.h"
#include "update/UpdateInstaller.h"
#include "update/UpdateSignature.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QImage>
#include <QSet>
#include <sys/stat.h>

using namespace updatetest;

namespace {

const QString kDesktopAppId = QStringLiteral("com.tellmoorsoft.Quorvane");

// A tool's run, waited for to its end (a release build on a busy machine
// takes minutes): CTest's time-out per case is its only bound.
QByteArray RunChecked(const QString& program, const QStringList& args) {
    QByteArray out, err;
    const int rc = qvtest::RunProgram(program, args, &out, &err);
    EXPECT_EQ(rc, 0) << program.toStdString() << " " << args.join(' ').toStdString() << ":\n"
                     << out.toStdString() << err.toStdString();
    return out;
}

// `cmake --install` of this build into the prefix: one component, or all.
void InstallBuild(const QString& prefix, const QString& component = QString()) {
    QStringList args{QStringLiteral("--install"), QStringLiteral(QV_BINARY_DIR), QStringLiteral("--prefix"), prefix};
    if (!component.isEmpty()) {
        args << QStringLiteral("--component") << component;
    }
    RunChecked(QStringLiteral(QV_CMAKE_COMMAND), args);
}

// What the installed program says when asked for its version.
QString SaysVersion(const QString& prefix) {
    return QString::fromUtf8(RunChecked(prefix + QStringLiteral("/bin/quorvane"), {QStringLiteral("--version")}))
        .trimmed();
}

QString VersionFileOf(const QString& prefix) {
    QFile f(prefix + QStringLiteral("/share/quorvane/version"));
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

// Every file and folder below a folder, relative, in name order.
QStringList InstalledTree(const QString& folder) {
    QStringList all;
    QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        all << QDir(folder).relativeFilePath(it.next());
    }
    all.sort();
    return all;
}

ino_t FolderInode(const QString& path) {
    struct stat st {};
    return ::lstat(QFile::encodeName(path).constData(), &st) == 0 ? st.st_ino : 0;
}

void FlipArchiveByte(const QString& file, qint64 at) {
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    ASSERT_TRUE(f.seek(at));
    char c = 0;
    ASSERT_TRUE(f.getChar(&c));
    ASSERT_TRUE(f.seek(at));
    ASSERT_TRUE(f.putChar(char(c ^ 0x20)));
}

class ReleasedUpdate : public UpdateTest {
protected:
    void SetUp() override {
        UpdateTest::SetUp();
        base = qvtest::Home() + QStringLiteral("/apps");
        prefix = base + QStringLiteral("/quorvane");
        next = qvtest::Home() + QStringLiteral("/made/quorvane-" QV_NEXT_VERSION);
        // Release N, as installed.
        InstallBuild(prefix, QStringLiteral("program"));
        // Release N+1: the same folder with the program built as the next version.
        InstallBuild(next, QStringLiteral("program"));
        QFile::remove(next + QStringLiteral("/bin/quorvane"));
        ASSERT_TRUE(QFile::copy(QStringLiteral(QV_NEXT_PROGRAM), next + QStringLiteral("/bin/quorvane")));
        QFile::setPermissions(next + QStringLiteral("/bin/quorvane"),
                              QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadGroup |
                                  QFile::ExeGroup | QFile::ReadOther | QFile::ExeOther);
        QFile v(next + QStringLiteral("/share/quorvane/version"));
        ASSERT_TRUE(v.open(QIODevice::WriteOnly | QIODevice::Truncate));
        v.write(QV_NEXT_VERSION "\n");
        v.close();
        release = Release(next);
        ASSERT_FALSE(HasFailure());
        before = Digest(prefix);
        released = Digest(next);

        QCoreApplication::setApplicationVersion(QStringLiteral(QV_RUNNING_VERSION));
        session.Slots().setUpdateFile = [this](const QString& f) { updateFile = f; };
        session.AnswerMessages([this](const Dialogs::MessageRequest& r) {
            messages << r;
            return Dialogs::Button::Cancel;
        });
    }
    void TearDown() override {
        session.AnswerMessages(nullptr);
        CloseUpdateWindows();
        UpdateTest::TearDown();
    }

    // scripts/release on a program folder, published in the server's folder;
    // answers the archive's path.
    QString Release(const QString& tree, const QString& key = Peer::Get().PrivateKeyFile(),
                    const QString& out = Peer::Get().Root()) {
        const QString notes = qvtest::WriteHomeFile(QStringLiteral("notes.txt"), "Faster checks & <better> reports\n");
        RunChecked(QStringLiteral("/bin/bash"),
                   {QStringLiteral(QV_SOURCE_DIR "/scripts/release"), QStringLiteral("--tree"), tree,
                    QStringLiteral("--key"), key, QStringLiteral("--url"),
                    Peer::Get().Url(QStringLiteral("/downloads")), QStringLiteral("--page"),
                    Peer::Get().Url(QStringLiteral("/products/")), QStringLiteral("--notes"), notes,
                    QStringLiteral("--out"), out});
        return out + QStringLiteral("/downloads/quorvane-") + VersionFileOf(tree).trimmed() + QStringLiteral(".zip");
    }

    // The update as a user takes it: Check For Update..., then Install Update in
    // the window that offers it; runs until the download window is ready to
    // relaunch or gone, and answers which.
    // The install's steps are shown to `beforeStep` when one is given.
    QString CheckAndInstall(const UpdateInstaller::StepHook& beforeStep = {}) {
        EXPECT_TRUE(qvtest::WaitUntil([] { return !WNDCheckNew::Peek() && !WNDDownloadUpdate::Peek(); }));
        Preferences::SetDoubleValue(QStringLiteral("Last_Update_Check"), 0);
        UpdateSource source = Source(prefix);
        source.beforeStep = beforeStep;
        OnOpenVersionCheck::Start(true, source);
        if (!qvtest::WaitUntil([] { return WNDCheckNew::Peek() != nullptr; })) {
            return QStringLiteral("no update offered");
        }
        EXPECT_EQ(WNDCheckNew::Peek()->DownloadUrl(),
                  Peer::Get().Url(QStringLiteral("/downloads/quorvane-" QV_NEXT_VERSION ".zip")));
        WNDCheckNew::Peek()->PBGetUpdate_Action();
        EXPECT_TRUE(qvtest::WaitUntil(
            [] { return !WNDDownloadUpdate::Peek() || WNDDownloadUpdate::Peek()->StageName() == "ready"; }));
        return WNDDownloadUpdate::Peek() ? WNDDownloadUpdate::Peek()->StageName() : QStringLiteral("closed");
    }

    QStringList Beside() const { return QDir(base).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot); }

    QString base, prefix, next, release, updateFile;
    QByteArray before, released;
    QList<Dialogs::MessageRequest> messages;
};

TEST_F(ReleasedUpdate, TheNextReleaseIsFoundAndReplacesTheInstalledCopy) {
    // What cmake --install lays out is a folder the updater may replace, and
    // the program in it is release N.
    EXPECT_EQ(UpdateInstaller::CheckPrefix(prefix), QString());
    EXPECT_EQ(SaysVersion(prefix), "Quorvane " QV_RUNNING_VERSION);
    EXPECT_EQ(VersionFileOf(prefix), QV_RUNNING_VERSION "\n");
    const ino_t oldFolder = FolderInode(prefix);

    // The folder is looked at before every step of the install: it is always
    // release N or release N+1 whole, never a mix. (Between setting N aside and
    // moving N+1 in, the folder is briefly absent.)
    QStringList seen;
    const auto look = [&](UpdateInstaller::Step) {
        const QByteArray now = QFileInfo::exists(prefix) ? Digest(prefix) : QByteArray();
        seen << (now == before ? "N" : now == released ? "N+1" : now.isEmpty() ? "absent" : "a mix");
        return true;
    };

    ASSERT_EQ(CheckAndInstall(look), "ready");
    EXPECT_TRUE(messages.isEmpty()) << messages.value(0).explanation.toStdString();
    EXPECT_FALSE(seen.contains("a mix")) << seen.join(' ').toStdString();
    EXPECT_EQ(seen.value(0), "N");
    EXPECT_EQ(seen.last(), "N+1");

    // The installed program is N+1, exactly the folder released.
    EXPECT_EQ(VersionFileOf(prefix), QV_NEXT_VERSION "\n");
    EXPECT_EQ(SaysVersion(prefix), "Quorvane " QV_NEXT_VERSION);
    EXPECT_EQ(Digest(prefix), released);
    EXPECT_EQ(updateFile, QFileInfo(prefix).canonicalFilePath() + QStringLiteral("/bin/quorvane"));
    // N's folder was replaced by a rename, not rewritten: N+1 is another
    // folder, N went whole to the Trash, and nothing is left beside them.
    EXPECT_NE(FolderInode(prefix), oldFolder);
    EXPECT_EQ(Beside(), QStringList{"quorvane"});
    QStringList trashed;
    const QString trash = qvtest::Home() + QStringLiteral("/.local/share/Trash/files");
    for (const QString& name : QDir(trash).entryList(QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot)) {
        if (FolderInode(trash + QLatin1Char('/') + name) == oldFolder) {
            EXPECT_EQ(Digest(trash + QLatin1Char('/') + name), before);
            trashed << name;
        }
    }
    EXPECT_EQ(trashed.size(), 1) << "release N is in the Trash";
}

TEST_F(ReleasedUpdate, ADamagedOrForeignReleaseLeavesTheInstalledCopyAlone) {
    const QString good = qvtest::Home() + QStringLiteral("/good.zip");
    ASSERT_TRUE(QFile::copy(release, good));
    ASSERT_TRUE(QFile::copy(release + QStringLiteral(".sig"), good + QStringLiteral(".sig")));
    // Release N itself, correctly signed: what an attacker could replay.
    const QString older = Release(prefix, Peer::Get().PrivateKeyFile(), qvtest::Home() + QStringLiteral("/older"));

    const QString mismatch = QStringLiteral("The update's signature does not match");
    const struct {
        const char* name;
        std::function<void()> damage;
        QString why;
    } cases[] = {
        {"a byte of the archive changed on the way", [&] { FlipArchiveByte(release, QFileInfo(release).size() / 2); },
         mismatch},
        {"the archive signed with another key",
         [&] { Release(next, Peer::Get().OtherPrivateKeyFile(), Peer::Get().Root()); }, mismatch},
        {"the signature of another archive",
         [&] {
             QFile::remove(release + QStringLiteral(".sig"));
             QFile::copy(older + QStringLiteral(".sig"), release + QStringLiteral(".sig"));
         },
         mismatch},
        {"an older signed release under the new name",
         [&] {
             QFile::remove(release);
             QFile::remove(release + QStringLiteral(".sig"));
             QFile::copy(older, release);
             QFile::copy(older + QStringLiteral(".sig"), release + QStringLiteral(".sig"));
         },
         QStringLiteral("The update is version " QV_RUNNING_VERSION ", not the version " QV_NEXT_VERSION
                        " announced.")},
    };
    const ino_t folder = FolderInode(prefix);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QFile::remove(release);
        QFile::remove(release + QStringLiteral(".sig"));
        ASSERT_TRUE(QFile::copy(good, release));
        ASSERT_TRUE(QFile::copy(good + QStringLiteral(".sig"), release + QStringLiteral(".sig")));
        c.damage();
        messages.clear();
        updateFile.clear();

        EXPECT_EQ(CheckAndInstall(), "closed");
        ASSERT_EQ(messages.size(), 1);
        EXPECT_EQ(messages[0].message,
                  "The application can not be installed, would you like to download the update from our website?");
        EXPECT_TRUE(messages[0].explanation.contains(c.why)) << messages[0].explanation.toStdString();
        EXPECT_TRUE(updateFile.isEmpty());
        EXPECT_EQ(Digest(prefix), before);
        EXPECT_EQ(FolderInode(prefix), folder);
        EXPECT_EQ(SaysVersion(prefix), "Quorvane " QV_RUNNING_VERSION);
        EXPECT_EQ(Beside(), QStringList{"quorvane"});
        if (WNDCheckNew* w = WNDCheckNew::Peek()) {
            w->CloseWindowNow();
        }
        qvtest::Pump(20);
    }
}

TEST_F(ReleasedUpdate, TheReleaseFilesAreWhatTheUpdaterReads) {
    // The archive holds the program folder in one folder named after the
    // release, with the program executable.
    QByteArray listing = RunChecked(qvtest::RequireTool(QStringLiteral("zipinfo")), {release});
    EXPECT_TRUE(listing.contains("-rwxr-xr-x")) << "bin/quorvane keeps its mode";
    QByteArray names = RunChecked(QStringLiteral("zipinfo"), {QStringLiteral("-1"), release});
    QSet<QString> tops;
    for (const QByteArray& line : names.split('\n')) {
        if (!line.isEmpty()) {
            tops << QString::fromUtf8(line.left(line.indexOf('/')));
        }
    }
    EXPECT_EQ(tops, QSet<QString>{"quorvane-" QV_NEXT_VERSION});
    EXPECT_TRUE(names.contains("quorvane-" QV_NEXT_VERSION "/bin/quorvane\n"));
    EXPECT_TRUE(names.contains("quorvane-" QV_NEXT_VERSION "/share/quorvane/version\n"));

    // The signature is the archive's, by the signing key: the program's own
    // check and openssl agree.
    QFile sig(release + QStringLiteral(".sig"));
    ASSERT_TRUE(sig.open(QIODevice::ReadOnly));
    const Result<void> verified = UpdateSignature::VerifyFile(release, sig.readAll(), Peer::Get().PublicKey());
    EXPECT_TRUE(verified.ok()) << (verified ? std::string() : verified.failure().message.toStdString());

    // The description, read by python's plistlib.
    const QByteArray read = RunChecked(
        qvtest::Python(),
        {QStringLiteral("-c"),
         QStringLiteral("import plistlib,sys; d=plistlib.load(open(sys.argv[1],'rb')); "
                        "print(d['productVersion']); print(d['productDownloadURL'][0]); print(d['productPageURL']); "
                        "print(d['productReleaseNotes'])"),
         Peer::Get().Root() + QStringLiteral("/pads/quorvanePAD.plist")});
    EXPECT_EQ(QString::fromUtf8(read),
              QStringLiteral(QV_NEXT_VERSION "\n") +
                  Peer::Get().Url(QStringLiteral("/downloads/quorvane-" QV_NEXT_VERSION ".zip")) + QLatin1Char('\n') +
                  Peer::Get().Url(QStringLiteral("/products/")) +
                  QStringLiteral("\nFaster checks & <better> reports\n"));

    // The key built into the program is the one of the file the build was
    // configured with (read here by openssl).
    QByteArray der;
    ASSERT_EQ(qvtest::RunProgram(QStringLiteral("openssl"),
                                 {QStringLiteral("pkey"), QStringLiteral("-pubin"), QStringLiteral("-in"),
                                  QStringLiteral(QV_UPDATE_PUBLIC_KEY_FILE), QStringLiteral("-outform"),
                                  QStringLiteral("DER")},
                                 &der),
              0);
    EXPECT_EQ(QByteArray(UpdateSignature::kUpdatePublicKey), der.right(32).toBase64());
    QFile program(prefix + QStringLiteral("/bin/quorvane"));
    ASSERT_TRUE(program.open(QIODevice::ReadOnly));
    EXPECT_TRUE(program.readAll().contains(der.right(32).toBase64())) << "the installed program holds the key";

    // Without a usable key nothing is published.
    const QString bad = qvtest::WriteHomeFile(QStringLiteral("not-a-key.pem"), "-----BEGIN PRIVATE KEY-----\nAAAA\n");
    QByteArray out, err;
    EXPECT_NE(qvtest::RunProgram(QStringLiteral("/bin/bash"),
                                 {QStringLiteral(QV_SOURCE_DIR "/scripts/release"), QStringLiteral("--tree"), next,
                                  QStringLiteral("--key"), bad, QStringLiteral("--out"),
                                  qvtest::Home() + QStringLiteral("/bad")},
                                 &out, &err),
              0);
    EXPECT_TRUE(err.contains("not a private key")) << err.toStdString();
    EXPECT_FALSE(QFileInfo::exists(qvtest::Home() + QStringLiteral("/bad/downloads")));
}

// Everything `cmake --install` puts under a prefix, checked by the desktop's
// own tools: the program folder, the menu entry, the icons and the metainfo.
TEST(InstalledRelease, TheDesktopFilesValidateAndFindTheProgram) {
    // A prefix with characters the menu entry must quote or escape.
    const QString prefix = qvtest::Home() + QStringLiteral("/my apps/$ure \"q\" `x`");
    InstallBuild(prefix);
    const QStringList tree = InstalledTree(prefix);
    QStringList icons;
    for (const char* size : {"16", "24", "32", "48", "64", "128", "256", "512"}) {
        icons << QStringLiteral("share/icons/hicolor/%1x%1/apps/%2.png").arg(QLatin1String(size), kDesktopAppId);
    }
    for (const QString& expected : QStringList{QStringLiteral("bin/quorvane"), QStringLiteral("share/quorvane/version"),
                                               QStringLiteral("share/quorvane/Resources/AppIcon.png"),
                                               QStringLiteral("share/applications/") + kDesktopAppId + ".desktop",
                                               QStringLiteral("share/metainfo/") + kDesktopAppId + ".metainfo.xml"} +
                                       icons) {
        EXPECT_TRUE(tree.contains(expected)) << expected.toStdString();
    }
    EXPECT_EQ(QDir(prefix).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), (QStringList{"bin", "lib", "share"}));
    EXPECT_EQ(QDir(prefix + "/bin").entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList{"quorvane"});
    // The modules the program loads on a feature's first use.
    EXPECT_EQ(QDir(prefix + "/lib").entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList{"quorvane"});
    EXPECT_EQ(QDir(prefix + "/lib/quorvane").entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
              (QStringList{"quorvane-keychain.so", "quorvane-pdf.so", "quorvane-print.so"}));
    EXPECT_EQ(QDir(prefix + "/share").entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
              (QStringList{"applications", "icons", "metainfo", "quorvane"}));
    EXPECT_EQ(QDir(prefix + "/share/quorvane").entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
              (QStringList{"Resources", "version"}));
    for (const char* kept : {"tools", "desktop"}) {
        EXPECT_FALSE(QFileInfo::exists(prefix + "/share/quorvane/Resources/" + kept)) << kept;
    }
    for (const QString& icon : icons) {
        const QImage image(prefix + QLatin1Char('/') + icon);
        const int size = icon.section(QLatin1Char('/'), 3, 3).section(QLatin1Char('x'), 0, 0).toInt();
        EXPECT_EQ(image.size(), QSize(size, size)) << icon.toStdString();
        EXPECT_TRUE(image.hasAlphaChannel()) << icon.toStdString();
    }

    const QString entry = prefix + "/share/applications/" + kDesktopAppId + ".desktop";
    QByteArray out, err;
    EXPECT_EQ(qvtest::RunProgram(qvtest::RequireTool(QStringLiteral("desktop-file-validate")), {entry}, &out, &err), 0)
        << out.toStdString() << err.toStdString();
    EXPECT_EQ(out + err, QByteArray()) << "no hints either";
    out.clear();
    err.clear();
    EXPECT_EQ(qvtest::RunProgram(qvtest::RequireTool(QStringLiteral("appstreamcli")),
                                 {QStringLiteral("validate"), QStringLiteral("--no-net"), QStringLiteral("--pedantic"),
                                  prefix + "/share/metainfo/" + kDesktopAppId + ".metainfo.xml"},
                                 &out, &err),
              0)
        << out.toStdString() << err.toStdString();

    // GLib, as a desktop reads the entry: it is shown (TryExec finds the
    // program), names our icon, and its command line is the installed program.
    const QByteArray read =
        RunChecked(qvtest::Python(),
                   {QStringLiteral("-c"),
                    QStringLiteral("import sys, gi\n"
                                   "gi.require_version('Gio', '2.0')\n"
                                   "from gi.repository import Gio, GLib\n"
                                   "info = Gio.DesktopAppInfo.new_from_filename(sys.argv[1])\n"
                                   "print(info.get_name()); print(info.get_string('Icon'))\n"
                                   "print(GLib.shell_parse_argv(info.get_commandline().replace('%%', '%'))[1][0])\n"),
                    entry});
    EXPECT_EQ(QString::fromUtf8(read), QStringLiteral("Quorvane\n") + kDesktopAppId + QLatin1Char('\n') + prefix +
                                           QStringLiteral("/bin/quorvane\n"));
    EXPECT_EQ(SaysVersion(prefix), "Quorvane " QV_RUNNING_VERSION);
}

} // namespace
