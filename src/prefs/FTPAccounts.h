#pragma once
// The user's saved FTP accounts: FTPAccountItem (one account) and FTPAccounts
// (the ordered list), stored in the preferences under "FTP_Accounts".
//
// Stored form: an "Accounts" element holding one "AccountItem" per account;
// each "AccountItem" has the children "directory", "login", "name", "pass",
// "secure" and "server", written in that order, the texts in Base64 (lines of
// 76 characters) and "secure" as "1" or "0". Children are read by their names,
// so a file whose children stand in another order still reads right.
//
// Passwords never go into the file: "pass" is written empty, and the password
// lives in the credential store under a name made of the login and the server
// (PasswordKey). A file of an older version that still holds a password in
// "pass" has it moved into the store when it is read; only while the store
// cannot be reached is such a password written back into the file, so that it
// is not lost.

#include "prefs/TransportableItem.h"

#include <QDomNode>
#include <QList>
#include <QString>
#include <memory>
#include <optional>

class FTPAccountItem;
using FTPAccountItemPtr = std::shared_ptr<FTPAccountItem>;

class FTPAccountItem : public TransportableItem {
public:
    FTPAccountItem() = default;
    // Reads an "AccountItem" element; a null node gives an empty account.
    explicit FTPAccountItem(const QDomNode& node);

    QString Name;
    QString server;
    QString password;
    QString login;
    bool secure = false;
    QString directory;

    int Type() const override { return TransportableType::StoredObject; }
    QDomElement AsXMLElement() const override;

    // Puts the password into the credential store (an empty one removes it).
    void StorePassword() const;
    // The credential store's name of an account's password.
    static QString PasswordKey(const QString& login, const QString& server);

private:
    // The password came from the file itself (an older version wrote it there).
    bool passwordFromFile_ = false;
};

class FTPAccounts : public TransportableItem {
public:
    FTPAccounts() = default;
    // Reads an "Accounts" element: every child node becomes an account.
    explicit FTPAccounts(const QDomNode& node);
    // Takes the given accounts as they are (the records are shared, not copied).
    explicit FTPAccounts(QList<FTPAccountItemPtr> items) : AccountItems(std::move(items)) {}

    QList<FTPAccountItemPtr> AccountItems;

    // The account at a zero-based index, or none.
    FTPAccountItemPtr Item(int index) const;
    int Count() const { return int(AccountItems.size()); }

    int Type() const override { return TransportableType::StoredObject; }
    QDomElement AsXMLElement() const override;

    // Lets the preferences read "Accounts" and "AccountItem" elements.
    static void RegisterDecoder();
};
using FTPAccountsPtr = std::shared_ptr<FTPAccounts>;

// The server field of an account as typed: "host", "host:port", "[v6]:port",
// "[v6]" or a bare IPv6 address (more than one colon, no brackets). The port is
// defaultPort when none is written. nullopt when there is no host, or when the
// port is not a whole number from 1 to 65535. Spaces around the text and the
// port are ignored; the account keeps the field as typed.
struct FTPServerAddress {
    QString host;
    int port = 21;
};
std::optional<FTPServerAddress> ParseFTPServer(const QString& text, int defaultPort);
