// The version check against a real HTTPS server on 127.0.0.1: every result
// code with its message, the reading of plistlib-made and hand-made
// descriptions, redirects, hostile answers and a server that stalls.

#include "UpdateTestSupport.h"

#include "TestSupport.h"
#include "runtime/HTTPSocket.h"
#include "update/MacPADVersionCheckSocket.h"

#include <QDir>
#include <QSslCertificate>

using namespace updatetest;

namespace {

// What one check reported, copied out so that it outlives the socket. A code of -1 means that no
// result was ever raised.
struct Result {
    int code = -1;
    QString message, version, notes, page;
    QStringList urls;
};

// The server answers unless the case says otherwise: only a hang reaches the
// time-out, however busy the machine.
Result Check(const QString& url, const QString& current = QStringLiteral("2.2.0"), int timeOutMs = qvtest::kHangMs) {
    MacPADVersionCheckSocket socket;
    socket.TimeOutMs = timeOutMs;
    Result r;
    int finished = 0;
    // Everything is read inside the callback, so the tests also prove that message, version, notes
    // and addresses are already in place when the code is raised. The handler must be set before
    // CheckVersion, which can raise a result before it returns.
    socket.OnFinished = [&](int code) {
        ++finished;
        r.code = code;
        r.message = socket.ErrorMessage();
        r.version = socket.NewVersion();
        r.notes = socket.ReleaseNotes();
        r.page = socket.ProductPageURL();
        for (int i = 0; i < socket.DownloadURLCount(); ++i) {
            r.urls << socket.DownloadURL(i);
        }
        // One past the last index and a negative index both give an empty string. With no
        // addresses at all, the first of these asks for index 0.
        EXPECT_EQ(socket.DownloadURL(socket.DownloadURLCount()), QString());
        EXPECT_EQ(socket.DownloadURL(-1), QString());
    };
    socket.CheckVersion(url, current);
    EXPECT_TRUE(qvtest::WaitUntil([&] { return finished > 0; })) << url.toStdString();
    // Keeps the event loop running a little longer, so that a second, late result would be counted
    // and fail the next line.
    qvtest::Pump(50);
    EXPECT_EQ(finished, 1) << "Finished is raised once";
    return r;
}

class VersionCheck : public UpdateTest {};

TEST_F(VersionCheck, ADescriptionWrittenByPlistlibIsRead) {
    // The capital B comes back as "b": the version is reported in lower case. Against the default
    // 2.2.0 the parts 2 and "." are equal and 3 beats 2, so the code is 5. The last address holds
    // a literal "&amp", which the XML carries as "&amp;amp"; it must be decoded exactly once.
    Description(QStringLiteral("full.plist"), QStringLiteral("2.3B1"),
                {QStringLiteral("--notes"), QStringLiteral("Faster <charts> & \"reports\""), QStringLiteral("--page"),
                 QStringLiteral("https://example.com/q?a=1&b=2"), QStringLiteral("--url"),
                 QStringLiteral("https://example.com/q.dmg"), QStringLiteral("--url"),
                 QStringLiteral("https://example.com/q.zip"), QStringLiteral("--url"),
                 QStringLiteral("https://example.com/q&amp.tgz")});
    const Result r = Check(Peer::Get().Url(QStringLiteral("/full.plist")));
    EXPECT_EQ(r.code, 5);
    EXPECT_EQ(r.message, "New version found");
    EXPECT_EQ(r.version, "2.3b1");
    EXPECT_EQ(r.notes, "Faster <charts> & \"reports\"");
    EXPECT_EQ(r.page, "https://example.com/q?a=1&b=2");
    EXPECT_EQ(r.urls,
              QStringList({"https://example.com/q.dmg", "https://example.com/q.zip", "https://example.com/q&amp.tgz"}));

    // An equal version ends with code 0. Missing notes are replaced by a fixed text, while a
    // missing page or address list stays empty.
    Description(QStringLiteral("bare.plist"), QStringLiteral("2.2.0"));
    const Result same = Check(Peer::Get().Url(QStringLiteral("/bare.plist")));
    EXPECT_EQ(same.code, 0);
    EXPECT_EQ(same.message, "No new version");
    EXPECT_EQ(same.notes, "Release notes unavailable");
    EXPECT_EQ(same.page, QString());
    EXPECT_TRUE(same.urls.isEmpty());
}

TEST_F(VersionCheck, HandWrittenDescriptions) {
    struct Row {
        const char* name;
        QByteArray body;
        int code;
        const char* message;
        const char* version;
        QStringList urls;
    };
    const QByteArray head = "<?xml version=\"1.0\"?><plist version=\"1.0\"><dict>";
    const QByteArray tail = "</dict></plist>";
    // All rows are checked against 2.2.0. Code 5 is a newer version, 0 none, 4 a missing or
    // unusable version, and 3 a document that cannot be read. " 2.2.0" keeps its space and counts
    // as older, because its first part is text where the other has a number. A lone string under
    // productDownloadURL gives no address, and the array under the next key is not taken for it.
    // Where the XML breaks after a readable 3.0, the version must still come back empty.
    const Row rows[] = {
        {"text-before-xml",
         "garbage\n" + head + "<key>productVersion</key><string>3.0</string>" + tail,
         5,
         "New version found",
         "3.0",
         {}},
        {"capital-keys",
         head + "<key>PRODUCTVERSION</key>\n\t<string>1.0</string>" + tail,
         0,
         "No new version",
         "1.0",
         {}},
        {"leading-space",
         head + "<key>productVersion</key><string> 2.2.0</string>" + tail,
         0,
         "No new version",
         " 2.2.0",
         {}},
        {"no-version",
         head + "<key>productName</key><string>Q</string>" + tail,
         4,
         "productVersion tag was not found",
         "",
         {}},
        // The value is the element right after the key, nothing further on.
        {"version-not-a-string",
         head + "<key>productVersion</key><integer>9</integer><key>x</key><string>9.0</string>" + tail,
         4,
         "string key after productVersion tag was not found",
         "",
         {}},
        {"single-download-string",
         head +
             "<key>productVersion</key><string>3.0</string><key>productDownloadURL</key>"
             "<string>https://e/x.zip</string><key>other</key><array><string>https://e/y.zip</string></array>" +
             tail,
         5,
         "New version found",
         "3.0",
         {}},
        {"download-array-with-other-values",
         head +
             "<key>productVersion</key><string>3.0</string><key>productDownloadURL</key>"
             "<array><string>https://e/x.zip</string><integer>4</integer><string>https://e/&amp;.dmg</string>"
             "</array>" +
             tail,
         5,
         "New version found",
         "3.0",
         {"https://e/x.zip", "https://e/&.dmg"}},
        // Documents that are not property lists.
        {"unfinished-version", head + "<key>productVersion</key><string>3.0", 3, "File was not valid XML", "", {}},
        {"raw-less-than",
         head +
             "<key>productVersion</key><string>3.0</string><key>productReleaseNotes</key>"
             "<string>a < b</string>" +
             tail,
         3,
         "File was not valid XML",
         "",
         {}},
        {"not-a-dictionary",
         "<?xml version=\"1.0\"?><plist version=\"1.0\"><array/></plist>",
         3,
         "File was not valid XML",
         "",
         {}},
        {"empty", "", 3, "File was not valid XML", "", {}},
        {"html", "<html><body>Not here</body></html>", 3, "File was not valid XML", "", {}},
        {"binary-noise", QByteArray(3000, '\xff'), 3, "File was not valid XML", "", {}},
    };
    for (const Row& row : rows) {
        // The row's name serves as file name, as URL path and as the label of a failure.
        RawFile(QString::fromUtf8(row.name), row.body);
        const Result r = Check(Peer::Get().Url(QStringLiteral("/") + QString::fromUtf8(row.name)));
        EXPECT_EQ(r.code, row.code) << row.name;
        EXPECT_EQ(r.message, QString::fromUtf8(row.message)) << row.name;
        EXPECT_EQ(r.version, QString::fromUtf8(row.version)) << row.name;
        EXPECT_EQ(r.urls, row.urls) << row.name;
    }
}

TEST_F(VersionCheck, ServerAnswersAndRedirects) {
    // 9.0 is newer than the default 2.2.0, so reading this file gives code 5. A code of 3 below
    // therefore shows that the description was not used.
    Description(QStringLiteral("d.plist"), QStringLiteral("9.0"));
    struct Row {
        const char* path;
        int code;
        const char* message;
    };
    // 203 lies in the success range and is refused all the same. The two redirect rows hold the
    // limit from both sides: the first chain is still followed to the description, the next longer
    // one is given up.
    const Row rows[] = {
        {"/missing.plist", 3, "404 error returned from server"},
        // A valid description under an error status is not read.
        {"/status/500/d.plist", 3, "500 error returned from server"},
        {"/status/203/d.plist", 3, "203 error returned from server"},
        {"/redirect/4/d.plist", 5, "New version found"},
        {"/redirect/5/d.plist", 3, "The server redirected more than 5 times."},
    };
    for (const Row& row : rows) {
        const Result r = Check(Peer::Get().Url(QString::fromUtf8(row.path)));
        EXPECT_EQ(r.code, row.code) << row.path;
        EXPECT_EQ(r.message, QString::fromUtf8(row.message)) << row.path;
    }
    // Kept out of the table because only a part of the message is compared.
    const Result insecure = Check(Peer::Get().Url(QStringLiteral("/insecure/d.plist")));
    EXPECT_EQ(insecure.code, 3);
    EXPECT_TRUE(insecure.message.contains("not secure")) << insecure.message.toStdString();
}

TEST_F(VersionCheck, ChecksThatDoNotStart) {
    struct Row {
        QString url, current;
        const char* message;
    };
    // Each row has exactly one thing wrong, so the message can come from that check alone. No
    // description is written for the second row, as the empty version must end the check before
    // anything is fetched.
    const Row rows[] = {
        {QString(), QStringLiteral("1.0"), "URL was not given"},
        {Peer::Get().Url(QStringLiteral("/d.plist")), QString(), "Current version was not given"},
        {QStringLiteral("http://localhost/d.plist"), QStringLiteral("1.0"), "URL is not a secure (https) address"},
    };
    for (const Row& row : rows) {
        // Check() is not used here because it waits for the result, which would hide one that came
        // late. Reading the code straight after the call shows that it was raised during the call.
        // A new socket for each row keeps an earlier message from passing for this one.
        MacPADVersionCheckSocket socket;
        int code = -1;
        socket.OnFinished = [&](int c) { code = c; };
        socket.CheckVersion(row.url, row.current);
        EXPECT_EQ(code, 1) << "raised before CheckVersion returns: " << row.message;
        EXPECT_EQ(socket.ErrorMessage(), QString::fromUtf8(row.message));
    }
}

TEST_F(VersionCheck, FailuresOfTheConnectionEndWithCodeTwo) {
    // A server that never answers, one that sends without end, and one whose
    // certificate comes from an authority the program does not trust.
    const Result stalled = Check(Peer::Get().Url(QStringLiteral("/stall/d.plist")), QStringLiteral("1.0"), 500);
    // The 500 ms given above replaces the long default, so this case ends in about half a second.
    EXPECT_EQ(stalled.code, 2);
    EXPECT_EQ(stalled.message, "Socket error 102");

    const Result endless = Check(Peer::Get().Url(QStringLiteral("/endless/d.plist")));
    EXPECT_EQ(endless.code, 2);
    // Only the start of the message is fixed; the error number may vary.
    EXPECT_TRUE(endless.message.startsWith("Socket error ")) << endless.message.toStdString();

    // The change holds until TearDown resets the context, so this case comes last; the checks
    // above need the server's real authority. The description is valid and newer, and would give
    // code 5 over a trusted connection, so code 2 can only come from the connection itself.
    context.Change([](AppContext& c) { c.trustedAuthorities = Peer::Get().OtherAuthority(); });
    Description(QStringLiteral("d.plist"), QStringLiteral("9.0"));
    const Result untrusted = Check(Peer::Get().Url(QStringLiteral("/d.plist")));
    EXPECT_EQ(untrusted.code, 2);
}

} // namespace
