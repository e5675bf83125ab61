#pragma once
// The pair of cases that shows the test session (Session.h) puts back the
// process's settings: each case finds every setting as the program began,
// then changes them all, so run twice over (as their ctest runs them) each
// case runs once after the other has changed everything. A record taken
// before the first test holds the settings as the program began; after the
// last test it finds them so again, the HOME and XDG folders included, which
// TestMain gives each test afresh. The settings of the binaries with widgets
// (the style and the style sheet) are in the pair of test_widgets_base.

#include "TestSupport.h"

#include <QClipboard>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFont>
#include <QGuiApplication>
#include <QPalette>
#include <QProcessEnvironment>
#include <QTranslator>
#ifdef QV_TEST_WIDGETS
#include <QApplication>
#include <QStyle>
#include <QStyleFactory>
#endif

#include <clocale>
#include <csignal>
#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <sys/resource.h>
#include <sys/stat.h>

namespace qvtest::sessioncase {

// The variables TestMain sets for each test.
inline const QStringList kHomes = {QStringLiteral("HOME"), QStringLiteral("XDG_CONFIG_HOME"),
                                   QStringLiteral("XDG_DATA_HOME"), QStringLiteral("XDG_CACHE_HOME")};

// The file mode mask, as the kernel reports it (nothing is set to read it).
inline QByteArray FileModeMask() {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly)) {
        return QByteArrayLiteral("unknown");
    }
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith("Umask:")) {
            return line.mid(6).trimmed();
        }
    }
    return QByteArrayLiteral("unknown");
}

inline rlim_t FileSizeLimit() {
    rlimit limit{};
    getrlimit(RLIMIT_FSIZE, &limit);
    return limit.rlim_cur;
}

inline void (*FileSizeSignal())(int) {
    struct sigaction action {};
    sigaction(SIGXFSZ, nullptr, &action);
    return action.sa_handler;
}

inline QtMessageHandler MessageHandler() {
    const QtMessageHandler handler = qInstallMessageHandler(nullptr);
    qInstallMessageHandler(handler);
    return handler;
}

// A handler of the pair's, which drops every message.
inline void DropMessage(QtMsgType, const QMessageLogContext&, const QString&) {}
// A handler of SIGXFSZ of the pair's, which does nothing.
inline void IgnoreSignal(int) {}

struct Settings {
    QString name = QCoreApplication::applicationName();
    QString version = QCoreApplication::applicationVersion();
    QString organization = QCoreApplication::organizationName();
    QString domain = QCoreApplication::organizationDomain();
#ifdef QV_TEST_WIDGETS
    QString style = QApplication::style()->name().toLower();
    QString styleSheet = qApp->styleSheet();
#endif
    QString font = QGuiApplication::font().toString();
    QPalette palette = QGuiApplication::palette();
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // What a text of a translator of the pair's reads.
    QString word = QCoreApplication::translate("TestSession", "Word");
    QString current = QDir::currentPath();
    QByteArray fileModeMask = FileModeMask();
    rlim_t fileSizeLimit = FileSizeLimit();
    void (*fileSizeSignal)(int) = FileSizeSignal();
    std::string cLocale = std::setlocale(LC_ALL, nullptr);
    QtMessageHandler messageHandler = MessageHandler();
    QString clipboard = QGuiApplication::clipboard()->text();
};

inline std::optional<Settings>& Start() {
    static std::optional<Settings> start;
    return start;
}

// Every setting as in `start`; the variables TestMain sets for each test are
// the test's own, or, with `homes`, as in `start` too.
inline void ExpectAsAt(const Settings& start, bool homes) {
    const Settings now;
    EXPECT_EQ(now.name.toStdString(), start.name.toStdString());
    EXPECT_EQ(now.version.toStdString(), start.version.toStdString());
    EXPECT_EQ(now.organization.toStdString(), start.organization.toStdString());
    EXPECT_EQ(now.domain.toStdString(), start.domain.toStdString());
#ifdef QV_TEST_WIDGETS
    EXPECT_EQ(now.style.toStdString(), start.style.toStdString());
    EXPECT_EQ(now.styleSheet.toStdString(), start.styleSheet.toStdString());
#endif
    EXPECT_EQ(now.font.toStdString(), start.font.toStdString());
    EXPECT_TRUE(now.palette == start.palette) << now.palette.color(QPalette::Window).name().toStdString();
    EXPECT_EQ(now.word.toStdString(), "Word");
    EXPECT_EQ(now.current.toStdString(), start.current.toStdString());
    EXPECT_EQ(now.fileModeMask.toStdString(), start.fileModeMask.toStdString());
    EXPECT_EQ(now.fileSizeLimit, start.fileSizeLimit);
    EXPECT_TRUE(now.fileSizeSignal == start.fileSizeSignal) << "what SIGXFSZ does";
    EXPECT_EQ(now.cLocale, start.cLocale);
    EXPECT_TRUE(now.messageHandler == start.messageHandler) << "who receives Qt's messages";
    EXPECT_EQ(now.clipboard.toStdString(), start.clipboard.toStdString());
    QProcessEnvironment expected = start.environment;
    if (!homes) {
        const QString home = Home();
        expected.insert(QStringLiteral("HOME"), home);
        expected.insert(QStringLiteral("XDG_CONFIG_HOME"), home + QStringLiteral("/.config"));
        expected.insert(QStringLiteral("XDG_DATA_HOME"), home + QStringLiteral("/.local/share"));
        expected.insert(QStringLiteral("XDG_CACHE_HOME"), home + QStringLiteral("/.cache"));
    }
    // The variables that differ, as NAME=VALUE: what is there but should not
    // be, and what should be there but is not.
    const QStringList want = expected.toStringList(), got = now.environment.toStringList();
    QStringList extra, missing;
    for (const QString& v : got) {
        if (!want.contains(v)) {
            extra << v;
        }
    }
    for (const QString& v : want) {
        if (!got.contains(v)) {
            missing << v;
        }
    }
    EXPECT_EQ(extra.join(QLatin1Char(' ')).toStdString(), "");
    EXPECT_EQ(missing.join(QLatin1Char(' ')).toStdString(), "");
}

// Takes the settings as the program begins, before the first test, and finds
// them so after the last.
class StartRecord : public ::testing::Environment {
    void SetUp() override {
        if (!Start()) {
            Start().emplace();
        }
    }
    void TearDown() override { ExpectAsAt(*Start(), true); }
};

// A translator that knows one text of the pair's.
class OneWord : public QTranslator {
public:
    using QTranslator::QTranslator;
    QString translate(const char* context, const char* source, const char*, int) const override {
        return qstrcmp(context, "TestSession") == 0 && qstrcmp(source, "Word") == 0 ? QStringLiteral("Wort")
                                                                                    : QString();
    }
    bool isEmpty() const override { return false; }
};

// The case run before the one running, run twice over: each comes after the
// other, or first.
inline void ExpectRunsAfter(const char* other, const char* self) {
    static const char* last = nullptr;
    if (last) {
        EXPECT_STREQ(last, other) << "the cases alternate";
    }
    last = self;
}

// Finds every setting as the program began, then changes each of them (to
// values of `tag`'s own) and sees it changed.
inline void ExpectAsAtStartThenChangeAll(const QString& tag) {
    ASSERT_TRUE(Start()) << "the start is recorded before the first test";
    ExpectAsAt(*Start(), false);

    QCoreApplication::setApplicationName(QStringLiteral("Name ") + tag);
    QCoreApplication::setApplicationVersion(QStringLiteral("Version ") + tag);
    QCoreApplication::setOrganizationName(QStringLiteral("Organisation ") + tag);
    QCoreApplication::setOrganizationDomain(tag + QStringLiteral(".example"));
#ifdef QV_TEST_WIDGETS
    for (const QString& key : QStyleFactory::keys()) {
        if (key.toLower() != Start()->style) {
            QApplication::setStyle(key);
            break;
        }
    }
    qApp->setStyleSheet(QStringLiteral("QLabel { color: #123456; }"));
#endif
    QFont font = QGuiApplication::font();
    font.setFamily(QStringLiteral("Family ") + tag);
    font.setPointSize(font.pointSize() + 7);
#ifdef QV_TEST_WIDGETS
    QApplication::setFont(font);
#else
    QGuiApplication::setFont(font);
#endif
    QPalette palette = QGuiApplication::palette();
    palette.setColor(QPalette::Window, QColor(0x12, 0x34, 0x56));
    QGuiApplication::setPalette(palette);
    qputenv("QV_TEST_SESSION_NEW", tag.toUtf8());
    qputenv("PATH", qgetenv("PATH") + ":/" + tag.toUtf8());
    qunsetenv("QT_QPA_PLATFORM");
    qputenv("HOME", QFile::encodeName(Home() + QStringLiteral("/elsewhere")));
    qunsetenv("XDG_CONFIG_HOME");
    QCoreApplication::installTranslator(new OneWord(qApp));
    ASSERT_TRUE(QDir::setCurrent(Home()));
    const Settings& start = *Start();
    umask(start.fileModeMask == "0077" ? 022 : 077);
    rlimit limit{};
    getrlimit(RLIMIT_FSIZE, &limit);
    limit.rlim_cur = limit.rlim_cur == RLIM_INFINITY ? rlim_t(1) << 40 : limit.rlim_cur - 1;
    setrlimit(RLIMIT_FSIZE, &limit);
    std::signal(SIGXFSZ, start.fileSizeSignal == SIG_IGN ? IgnoreSignal : SIG_IGN);
    std::setlocale(LC_NUMERIC, std::string(std::setlocale(LC_NUMERIC, nullptr)) == "C" ? "C.UTF-8" : "C");
    qInstallMessageHandler(DropMessage);
    QGuiApplication::clipboard()->setText(QStringLiteral("Clipboard ") + tag);

    const Settings now;
    EXPECT_NE(now.name, start.name);
    EXPECT_NE(now.version, start.version);
    EXPECT_NE(now.organization, start.organization);
    EXPECT_NE(now.domain, start.domain);
#ifdef QV_TEST_WIDGETS
    EXPECT_NE(now.style, start.style);
    EXPECT_NE(now.styleSheet, start.styleSheet);
#endif
    EXPECT_NE(now.font, start.font);
    EXPECT_FALSE(now.palette == start.palette);
    EXPECT_NE(now.environment, start.environment);
    EXPECT_EQ(now.word, QStringLiteral("Wort"));
    EXPECT_NE(now.current, start.current);
    EXPECT_NE(now.fileModeMask, start.fileModeMask);
    EXPECT_NE(now.fileSizeLimit, start.fileSizeLimit);
    EXPECT_FALSE(now.fileSizeSignal == start.fileSizeSignal);
    EXPECT_NE(now.cLocale, start.cLocale);
    EXPECT_FALSE(now.messageHandler == start.messageHandler);
    EXPECT_NE(now.clipboard, start.clipboard);
}

} // namespace qvtest::sessioncase
