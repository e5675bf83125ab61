/*
 * Checks which addresses and documents are passed on to the desktop, and in what form. The fixture
 * registers itself as Qt's URL handler for several schemes, so whatever would be opened ends up in
 * a list, and a refused address leaves the list empty. The last test takes the handlers away to
 * bring about the failure and then has to put them back.
 */
#include "QtPrinters.h"
#include "Session.h"
#include "TestSupport.h"

#include "common/Launcher.h"
#include "runtime/Dialogs.h"

#include <QDesktopServices>
#include <QFile>
#include <gtest/gtest.h>

namespace {
class Opened : public QObject {
    Q_OBJECT
public:
    // A list, not a single value, so that an address opened twice would be noticed.
    QList<QUrl> urls;
public Q_SLOTS:
    void open(const QUrl& url) { urls.append(url); }
};

// Catches what would go to the desktop.
class LauncherTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The schemes that must be refused are covered too. If one got through, it would be
        // recorded here and not opened on the machine running the test.
        for (const char* scheme : {"http", "https", "file", "ftp", "javascript", "mailto"}) {
            QDesktopServices::setUrlHandler(QString::fromLatin1(scheme), &opened_, "open");
        }
    }
    // The handlers point to opened_, a member of the fixture, so they must be removed before it is
    // destroyed.
    void TearDown() override {
        for (const char* scheme : {"http", "https", "file", "ftp", "javascript", "mailto"}) {
            QDesktopServices::unsetUrlHandler(QString::fromLatin1(scheme));
        }
    }
    Opened opened_;
    qvtest::Session session;
};
} // namespace

TEST_F(LauncherTest, OnlyWebAddressesWithAnEncodedQueryGoToTheBrowser) {
    // The expected text is the fully encoded form. A blank becomes %20 and the scheme turns to
    // lower case, while %26 and %3D must stay encoded, or they would split the query value into
    // further fields. Other schemes, an address without a scheme and one without a host are
    // refused.
    struct Case {
        const char* address;
        const char* sent; // nullptr: refused
    } cases[] = {
        {"https://www.example.com/support/", "https://www.example.com/support/"},
        {"HTTP://www.example.com/a b", "http://www.example.com/a%20b"},
        {"https://www.example.com/s?q=rank check&lang=en", "https://www.example.com/s?q=rank%20check&lang=en"},
        {"https://www.example.com/s?q=a%26b%3Dc", "https://www.example.com/s?q=a%26b%3Dc"},
        {"https://www.example.com/s?q=a+b&x=\"<>\"", "https://www.example.com/s?q=a+b&x=%22%3C%3E%22"},
        {"https://www.example.com/s?q=caf\xc3\xa9", "https://www.example.com/s?q=caf%C3%A9"},
        // An encoded plus is a plus, a bare one a blank.
        {"https://www.example.com/s?q=c%2B%2B+tips&n=%2b1", "https://www.example.com/s?q=c%2B%2B+tips&n=%2B1"},
        {"file:///etc/passwd", nullptr},
        {"javascript:alert(1)", nullptr},
        {"ftp://ftp.example.com/", nullptr},
        {"mailto:someone@example.com", nullptr},
        {"www.example.com", nullptr},
        {"http://", nullptr},
        {"", nullptr},
    };
    for (const Case& c : cases) {
        // Emptied for each case, so the counts below belong to this address alone.
        opened_.urls.clear();
        const bool ok = Launcher::OpenURL(QString::fromUtf8(c.address));
        if (c.sent) {
            EXPECT_TRUE(ok) << c.address;
            ASSERT_EQ(opened_.urls.size(), 1) << c.address;
            // By default QUrl shows some characters decoded; only the encoded form reveals what is
            // really sent.
            EXPECT_EQ(opened_.urls[0].toString(QUrl::FullyEncoded), QString::fromUtf8(c.sent)) << c.address;
        } else {
            EXPECT_FALSE(ok) << c.address;
            EXPECT_TRUE(opened_.urls.isEmpty()) << c.address;
        }
    }
}

TEST_F(LauncherTest, DocumentsOpenOnlyWhenTheyExist) {
    const QString guide = qvtest::Home() + QStringLiteral("/User Guide.pdf");
    EXPECT_FALSE(Launcher::OpenDocument(guide));
    EXPECT_FALSE(Launcher::OpenDocument(QString()));
    QFile f(guide);
    // An empty file is enough: existence counts, not content.
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    EXPECT_TRUE(Launcher::OpenDocument(guide));
    // Exactly one entry, so the two refused calls above opened nothing.
    ASSERT_EQ(opened_.urls.size(), 1);
    EXPECT_EQ(opened_.urls[0], QUrl::fromLocalFile(guide));
}

// Without a browser the address is offered for copying, in one message the
// window shows; with one, nothing is said.
TEST_F(LauncherTest, AnAddressNoBrowserTookIsSaidOnceWithTheAddress) {
    QList<Dialogs::MessageRequest> said;
    // The handler refers to the local list, so it must be removed before the test ends, as session
    // lives longer.
    session.AnswerMessages([&said](const Dialogs::MessageRequest& r) {
        said << r;
        return Dialogs::Button::Action;
    });
    const QString address = QStringLiteral("https://www.example.com/products/namescout.html?from=quorvane");

    // The fixture's handler still takes the address here, so the result is ok and no message
    // appears.
    EXPECT_TRUE(Launcher::OpenURLForUser(address).ok());
    EXPECT_TRUE(said.isEmpty());
    ASSERT_EQ(opened_.urls.size(), 1);

    // No handler and nothing on the PATH that could start a browser: the
    // desktop refuses, as on a machine without one.
    TearDown();
    // Set after the handlers are gone; with one still in place the address would be taken and
    // nothing would fail.
    qputenv("PATH", qvtest::Home().toLocal8Bit());
    qunsetenv("BROWSER");
    qunsetenv("DEFAULT_BROWSER");
    // The second form has blanks around it, yet the explanation must end with the bare address,
    // ready to be copied.
    for (const QString& a : {address, QStringLiteral("  ") + address + QStringLiteral(" ")}) {
        said.clear();
        const Result<void> opened = Launcher::OpenURLForUser(a);
        EXPECT_FALSE(opened.ok());
        EXPECT_TRUE(said.isEmpty()) << "the window that asked shows it";
        // The failure is only returned; showing it is a step of its own, which then gives exactly
        // one message.
        Dialogs::ShowFailure(opened.failure());
        ASSERT_EQ(said.size(), 1);
        EXPECT_EQ(said[0].message, "The web page could not be opened.");
        EXPECT_TRUE(said[0].explanation.endsWith(QStringLiteral(": ") + address)) << said[0].explanation.toStdString();
    }
    session.AnswerMessages(nullptr);
    // Puts the handlers back, as the framework still calls TearDown after the test.
    SetUp();
}

#include "LauncherTest.moc"
