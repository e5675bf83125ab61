// The saved FTP accounts: their stored form as other tools read it, fields
// read by name, an old clear password moving into the keyring, and the server
// field's host and port.

#include "PrefsTestSupport.h"
#include "TestSupport.h"

#include "prefs/FTPAccounts.h"
#include "prefs/TransportManager.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace {

// Checks how saved FTP accounts reach the preferences file and come back, and how a typed server
// field is split into host and port. The tests that use the disk share one path: a file is
// written, the stores are started afresh while the keyring service is kept, the decoder is
// registered, and Load rebuilds the list. What matches after that came from the file or the
// keyring, not from objects still in memory. Small helpers build accounts, parse single elements
// and flatten an account to one line of text for comparison.
class FTPAccountsTest : public prefstest::PrefsTest {
protected:
    void SetUp() override {
        PrefsTest::SetUp();
        Preferences::TestSetup();
    }
};

// Sets the fields directly and touches no keyring: the password stays in the record until a test
// calls StorePassword.
FTPAccountItemPtr Account(const QString& name, const QString& server, const QString& login, const QString& password,
                          bool secure, const QString& directory) {
    auto a = std::make_shared<FTPAccountItem>();
    a->Name = name;
    a->server = server;
    a->login = login;
    a->password = password;
    a->secure = secure;
    a->directory = directory;
    return a;
}

// Joins the six fields in a fixed order so that one comparison covers them all, the password
// included. An account with only a name gives "Only||||0|": empty server, login and password, then
// the secure flag, then an empty directory.
QString Text(const FTPAccountItemPtr& a) {
    return QStringList{a->Name, a->server, a->login, a->password, a->secure ? "1" : "0", a->directory}.join('|');
}

// A parse failure is recorded but does not stop the test; the account is then built from a null
// element.
FTPAccountItemPtr ReadItem(const QByteArray& xml) {
    QDomDocument doc;
    EXPECT_TRUE(doc.setContent(xml));
    return std::make_shared<FTPAccountItem>(doc.documentElement());
}

QByteArray B64(const char* text) {
    return QByteArray(text).toBase64();
}

} // namespace

// The stored form as other tools read it: well-formed XML, six children in
// their order, Base64 that Python decodes, and no password while the keyring
// holds it. A new session reads back equal accounts.
TEST_F(FTPAccountsTest, StoredFormRoundTripsAndKeepsPasswordsInTheKeyring) {
    // In UTF-8 this is 24 bytes plus 60, so 84 bytes or 112 Base64 characters, which is too long
    // for one line of 76.
    const QString longDir = QStringLiteral("/home/über/public_html/") + QString(60, QLatin1Char('d'));
    auto accounts = std::make_shared<FTPAccounts>(QList<FTPAccountItemPtr>{
        Account("Main site", "ftp.example.com", "webmaster", "Kiwi-Secret-93", true, longDir),
        Account("", "", "", "", false, ""),
        nullptr,
        Account("Second <&>", "127.0.0.1", "ann", "p@ss wörd", false, "www"),
    });
    // The null entry counts while the list is in memory but is not written to the file, which is
    // why only three accounts are expected further down.
    EXPECT_EQ(accounts->Count(), 4);
    // An index on either side of the range answers null; 4 is the first one past the end.
    EXPECT_EQ(accounts->Item(-1), nullptr);
    EXPECT_EQ(accounts->Item(4), nullptr);
    // Passwords go into the keyring before the save, which is what lets the file leave them out.
    // The null entry has to be skipped here.
    for (const FTPAccountItemPtr& a : accounts->AccountItems) {
        if (a) {
            a->StorePassword();
        }
    }
    Preferences::SetObjectValue(QStringLiteral("FTP_Accounts"), accounts);
    EXPECT_TRUE(Preferences::Save().ok());
    ASSERT_EQ(Preferences::LastError(), 0);
    const QString file = Preferences::GetPreferencesFile();
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray text = f.readAll();
    // Looks for each password both in clear and in Base64. Twelve Base64 characters stand for the
    // first nine bytes, so the search text is short enough to avoid padding and line breaks. The
    // second entry stops before the "ö"; its six bytes fill whole Base64 groups, so they encode
    // the same way at the start of the full password.
    for (const char* secret : {"Kiwi-Secret-93", "p@ss w"}) {
        EXPECT_FALSE(text.contains(secret)) << secret;
        EXPECT_FALSE(text.contains(QByteArray(secret).toBase64().left(12))) << secret;
    }

    QByteArray out, err;
    ASSERT_EQ(qvtest::RunProgram(qvtest::RequireTool("xmllint"), {"--noout", file}, &out, &err), 0) << err.data();
    // Python reads the accounts the way any other reader of the file would.
    const QString script = QStringLiteral("import base64,sys,xml.etree.ElementTree as E\n"
                                          "for a in E.parse(sys.argv[1]).getroot().iter('AccountItem'):\n"
                                          "  print('|'.join([c.tag+'='+(c.text or '' if c.tag=='secure' else "
                                          "base64.b64decode(c.text or '').decode('utf-8')) for c in a]))\n");
    ASSERT_EQ(qvtest::RunProgram(qvtest::Python(), {"-c", script, file}, &out, &err), 0) << err.data();
    const QStringList lines = QString::fromUtf8(out).trimmed().split('\n');
    // The script prints one line per AccountItem, with its children in file order. Three lines for
    // four entries show that the null one was dropped.
    ASSERT_EQ(lines.size(), 3);
    EXPECT_EQ(lines[0],
              "directory=" + longDir + "|login=webmaster|name=Main site|pass=|secure=1|server=ftp.example.com");
    EXPECT_EQ(lines[1], "directory=|login=|name=|pass=|secure=0|server=");
    EXPECT_EQ(lines[2], "directory=www|login=ann|name=Second <&>|pass=|secure=0|server=127.0.0.1");
    EXPECT_TRUE(text.contains("\n")) << "the long directory is written in 76-character lines";

    // Forgets the session's values but keeps the keyring, as a restart would. The decoder is
    // registered again before Load so that the stored element can become an FTPAccounts.
    prefstest::FreshStoresKeepingService(context);
    FTPAccounts::RegisterDecoder();
    EXPECT_TRUE(Preferences::Load().ok());
    const auto back = std::dynamic_pointer_cast<FTPAccounts>(Preferences::ObjectValue(QStringLiteral("FTP_Accounts")));
    ASSERT_TRUE(back);
    ASSERT_EQ(back->Count(), 3);
    // Text includes the password, and the file holds none, so equality also proves that it was
    // fetched from the keyring.
    EXPECT_EQ(Text(back->Item(0)), Text(accounts->Item(0)));
    EXPECT_EQ(Text(back->Item(1)), Text(accounts->Item(1)));
    // The dropped null entry moves the last account from index 3 to index 2.
    EXPECT_EQ(Text(back->Item(2)), Text(accounts->Item(3)));
}

// Children are read by their names: a file whose children stand in another
// order, miss some or carry more still fills the right fields.
TEST_F(FTPAccountsTest, AccountFieldsAreReadByName) {
    struct Case {
        QByteArray xml;
        QString expected; // name|server|login|password|secure|directory (Text)
    } cases[] = {
        {"<AccountItem><server>" + B64("s.example") + "</server><name>" + B64("N") + "</name><login>" + B64("me") +
             "</login><secure>1</secure><directory>" + B64("www") + "</directory><pass/></AccountItem>",
         "N|s.example|me||1|www"},
        {"<AccountItem><name>" + B64("Only") + "</name></AccountItem>", "Only||||0|"},
        {"<AccountItem><secure>0</secure></AccountItem>", "||||0|"},
        {"<AccountItem><secure></secure></AccountItem>", "||||0|"},
        {"<AccountItem><secure>yes</secure></AccountItem>", "||||0|"},
        {"<AccountItem><secure>2</secure></AccountItem>", "||||0|"},
        {"<AccountItem><SECURE>1</SECURE><extra>x</extra></AccountItem>", "||||1|"},
        {"<AccountItem/>", "||||0|"},
    };
    // Only "1" turns the secure flag on: an empty text, "yes" and "2" all read as off. The element
    // name matches in capitals too, and missing children leave empty fields.
    for (const Case& c : cases) {
        const FTPAccountItemPtr a = ReadItem(c.xml);
        EXPECT_EQ(Text(a), c.expected) << c.xml.constData();
    }
    // Every child of "Accounts" becomes an account, whatever its name.
    QDomDocument doc;
    ASSERT_TRUE(doc.setContent(QByteArray("<Accounts><AccountItem/><other/>text</Accounts>")));
    // The three are an element of the expected name, one of another name and a bare text node.
    EXPECT_EQ(FTPAccounts(doc.documentElement()).Count(), 3);
    EXPECT_EQ(FTPAccounts(QDomNode()).Count(), 0);
}

// An older file kept the password in "pass": it moves into the keyring and
// the next save leaves it out of the file.
TEST_F(FTPAccountsTest, OldFilePasswordMovesIntoTheKeyring) {
    const QByteArray old = "<?xml version=\"1.0\"?><TransportableItem><dictionary><item><key>FTP_Accounts</key>"
                           "<Accounts><AccountItem><directory>" +
                           B64("www") + "</directory><login>" + B64("bob") + "</login><name>" + B64("Old") +
                           "</name><pass>" + B64("Old-Clear-77") + "</pass><secure>0</secure><server>" +
                           B64("old.example") +
                           "</server></AccountItem></Accounts></item></dictionary></TransportableItem>";
    const QString file = Preferences::GetPreferencesFile();
    // The file is written by hand here, before any save, so its folder may not exist yet.
    QDir().mkpath(QFileInfo(file).absolutePath());
    {
        // The inner scope closes the file, which flushes the buffered text before Load reads it.
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(old);
    }
    prefstest::FreshStoresKeepingService(context);
    FTPAccounts::RegisterDecoder();
    EXPECT_TRUE(Preferences::Load().ok());
    // Loading alone does not show the file changed; it is this save that rewrites it without the
    // password.
    EXPECT_TRUE(Preferences::Save().ok());
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray text = f.readAll();
    EXPECT_FALSE(text.contains(B64("Old-Clear-77")));
    // The server must still be there, otherwise a file that lost the whole account would pass the
    // check above.
    EXPECT_TRUE(text.contains(B64("old.example")));

    prefstest::FreshStoresKeepingService(context);
    QByteArray stored;
    // The entry is found by login and server together, and is read before the accounts are loaded
    // again.
    EXPECT_EQ(CredentialStore::Read(FTPAccountItem::PasswordKey("bob", "old.example"), &stored),
              CredentialStore::Status::Found);
    EXPECT_EQ(stored, "Old-Clear-77");
    EXPECT_TRUE(Preferences::Load().ok());
    const auto back = std::dynamic_pointer_cast<FTPAccounts>(Preferences::ObjectValue(QStringLiteral("FTP_Accounts")));
    ASSERT_TRUE(back && back->Count() == 1);
    // The saved file no longer holds the password, so this value can only come from the keyring.
    EXPECT_EQ(back->Item(0)->password, "Old-Clear-77");
}

// A list made from an array keeps the very records it was given.
TEST_F(FTPAccountsTest, ListSharesItsRecords) {
    auto a = Account("A", "h", "u", "", false, "");
    FTPAccounts list({a});
    // The change is made through the caller's pointer and must show through the list, which a list
    // of copies would not do.
    a->Name = "Renamed";
    EXPECT_EQ(list.Item(0)->Name, "Renamed");
    EXPECT_EQ(FTPAccounts().Count(), 0);
}

// A single colon separates host and port, while several colons without brackets are read as an
// IPv6 address with the default port. Brackets are removed from the host. A port must be plain
// digits from 1 to 65535, though blanks around it are allowed.
TEST(FTPServerField, HostPortAndBracketedAddresses) {
    const struct {
        const char* typed;
        const char* host; // nullptr: refused
        int port;
    } cases[] = {
        {"ftp.example.com", "ftp.example.com", 21},
        {"  ftp.example.com  ", "ftp.example.com", 21},
        {"ftp.example.com:2121", "ftp.example.com", 2121},
        {"127.0.0.1:65535", "127.0.0.1", 65535},
        {"127.0.0.1: 990 ", "127.0.0.1", 990},
        {"[::1]:2121", "::1", 2121},
        {"[fe80::1%eth0]", "fe80::1%eth0", 21},
        {"::1", "::1", 21},
        {"2001:db8::7", "2001:db8::7", 21},
        {"host:", nullptr, 0},
        {"host:0", nullptr, 0},
        {"host:65536", nullptr, 0},
        {"host:-5", nullptr, 0},
        {"host:+5", nullptr, 0},
        {"host:21x", nullptr, 0},
        {":21", nullptr, 0},
        {"[::1", nullptr, 0},
        {"[::1]x", nullptr, 0},
        {"[]:21", nullptr, 0},
        {"", nullptr, 0},
        {"   ", nullptr, 0},
    };
    for (const auto& c : cases) {
        const std::optional<FTPServerAddress> a = ParseFTPServer(QString::fromUtf8(c.typed), 21);
        // A refused text gives an empty optional, so the loop must move on before host and port
        // are read from it.
        if (!c.host) {
            EXPECT_FALSE(a.has_value()) << c.typed;
            continue;
        }
        ASSERT_TRUE(a.has_value()) << c.typed;
        EXPECT_EQ(a->host, QString::fromUtf8(c.host)) << c.typed;
        EXPECT_EQ(a->port, c.port) << c.typed;
    }
    // The default is the caller's.
    EXPECT_EQ(ParseFTPServer(QStringLiteral("h"), 2100)->port, 2100);
}
