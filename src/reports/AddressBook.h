#pragma once
// The user's address book, read-only: every vCard file (*.vcf, vCard 3 or 4,
// UTF-8) in the Contacts folder of the application data folder
// ($XDG_DATA_HOME/Quorvane/Contacts). A file may hold several cards. Cards of
// kind "group" are groups: their FN is the name and their MEMBER entries
// ("urn:uuid:…" or the member's UID) name the cards they hold. Every other
// card is a contact: first and last name from N (or FN when N is missing) and
// the company from the first part of ORG.
//
// Every AddressBook made reads the folder anew, so every object shows the
// book as it is now. Cards are given in file-name order, then in file order;
// groups in the same order. A missing folder is an empty book. A folder or
// file that cannot be read, or a file larger than kMaxFileBytes, raises
// IOException with a message for the user. Main thread.

#include <QList>
#include <QString>

struct AddressBookContact {
    QString FirstName;
    QString LastName;
    QString CompanyName;
    QString Uid;
};

struct AddressBookGroup {
    QString Name;
    QList<AddressBookContact> Contacts;
};

class AddressBook {
public:
    static constexpr qint64 kMaxFileBytes = 8 * 1024 * 1024;
    static constexpr int kMaxCards = 100000;

    // Reads the folder (the default one when empty).
    explicit AddressBook(const QString& folder = QString());
    // A book with nothing in it, read from nowhere.
    static AddressBook Empty() { return AddressBook(EmptyTag{}); }

    const QList<AddressBookGroup>& Groups() const { return groups_; }
    const QList<AddressBookContact>& Contacts() const { return contacts_; }

    static QString DefaultFolder();

private:
    struct EmptyTag {};
    explicit AddressBook(EmptyTag) {}
    QList<AddressBookGroup> groups_;
    QList<AddressBookContact> contacts_;
};
