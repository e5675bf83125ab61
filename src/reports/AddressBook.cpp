/*
 * Loads an address book in its constructor: the vCard files of one folder are read in name order,
 * cut into cards and turned into contacts and groups. Contacts are stored as they are met, while
 * group cards wait until the last file is read, because a group may name a member from a later
 * file. An index from UID to contact position, built along the way, then resolves the members. A
 * folder or file that cannot be used ends the constructor with an IOException, so no half-filled
 * book comes out.
 */
#include "reports/AddressBook.h"

#include "runtime/Folders.h"
#include "runtime/Localization.h"
#include "runtime/RuntimeException.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <algorithm>

namespace {

// Why the cards could not be read; the address book window shows them.
//: Why the address book could not be read; %1: the folder's path.
QV_LOCALIZED(kFolderCannotBeRead, "AddressBook", "The contacts folder \"%1\" cannot be read.")
//: Why the address book could not be read; %1: the file's name.
QV_LOCALIZED(kFileTooLarge, "AddressBook", "The contacts file \"%1\" is too large to be read.")
//: Why the address book could not be read; %1: the file's name.
QV_LOCALIZED(kFileCannotBeRead, "AddressBook", "The contacts file \"%1\" cannot be read.")
QV_LOCALIZED(kTooManyCards, "AddressBook", "The contacts folder holds too many cards.")

struct Card {
    // Trimmed and in lower case, "" when the card has no KIND; only "group" is treated apart.
    QString kind;
    QString fn;
    // The parts of N in their stored order, last name first. An N line without text still gives
    // one empty part, so the list is empty only when the card has no N.
    QStringList n;
    QString org;
    QString uid;
    // Kept as written; BareUid brings them to the form of the index when they are looked up.
    QStringList members;
};

// The text of a value with the vCard escapes (\n \, \; \\) undone.
QString Unescape(const QString& v) {
    QString out;
    out.reserve(v.size());
    for (qsizetype i = 0; i < v.size(); ++i) {
        const QChar c = v.at(i);
        // A backslash at the very end has nothing to escape and is kept. Escapes are taken in
        // pairs from the left, so two backslashes followed by "n" give one backslash and an "n",
        // not a line break.
        if (c == QLatin1Char('\\') && i + 1 < v.size()) {
            const QChar d = v.at(++i);
            out += (d == QLatin1Char('n') || d == QLatin1Char('N')) ? QChar(QLatin1Char('\n')) : d;
        } else {
            out += c;
        }
    }
    return out;
}

// Splits a structured value at unescaped ";" and undoes the escapes.
QStringList SplitParts(const QString& v) {
    QStringList parts;
    QString current;
    for (qsizetype i = 0; i < v.size(); ++i) {
        const QChar c = v.at(i);
        if (c == QLatin1Char('\\') && i + 1 < v.size()) {
            // The pair is copied whole, so an escaped ";" does not split, and Unescape undoes it
            // later: "A\;B;C" gives "A;B" and "C".
            current += c;
            current += v.at(++i);
        } else if (c == QLatin1Char(';')) {
            parts << Unescape(current);
            current.clear();
        } else {
            current += c;
        }
    }
    // The last part has no ";" after it. An empty value therefore gives one empty part, never an
    // empty list.
    parts << Unescape(current);
    return parts;
}

// Properties count only between BEGIN:VCARD and END. A second BEGIN drops the card still open, and
// a card without its END is never added.
QList<Card> ParseCards(const QString& text) {
    // Unfold: a line that starts with a space or tab continues the one before.
    QStringList lines;
    for (const QString& raw : text.split(QLatin1Char('\n'))) {
        QString line = raw;
        if (line.endsWith(QLatin1Char('\r'))) {
            line.chop(1);
        }
        // The first line has nothing before it to continue. Just one space or tab is removed, so
        // further blanks belong to the value.
        if (!lines.isEmpty() && (line.startsWith(QLatin1Char(' ')) || line.startsWith(QLatin1Char('\t')))) {
            lines.last() += line.mid(1);
        } else {
            lines << line;
        }
    }
    QList<Card> cards;
    Card card;
    bool inCard = false;
    for (const QString& line : lines) {
        const qsizetype colon = line.indexOf(QLatin1Char(':'));
        if (colon <= 0) {
            continue;
        }
        QString name = line.left(colon);
        const QString value = line.mid(colon + 1);
        // Parameters are cut off before the group prefix is looked for, so a dot inside a
        // parameter is not taken for one: "item1.ORG;X=a.b" becomes "item1.ORG", then "ORG".
        const qsizetype semi = name.indexOf(QLatin1Char(';'));
        if (semi >= 0) {
            name.truncate(semi);
        }
        const qsizetype dot = name.indexOf(QLatin1Char('.')); // a group prefix ("item1.EMAIL")
        if (dot >= 0) {
            name = name.mid(dot + 1);
        }
        name = name.toUpper();
        if (name == QLatin1String("BEGIN") &&
            value.trimmed().compare(QLatin1String("VCARD"), Qt::CaseInsensitive) == 0) {
            card = Card();
            inCard = true;
        } else if (name == QLatin1String("END") && inCard) {
            cards << card;
            inCard = false;
        } else if (!inCard) {
            continue;
        } else if (name == QLatin1String("FN")) {
            card.fn = Unescape(value);
        } else if (name == QLatin1String("N")) {
            card.n = SplitParts(value);
        } else if (name == QLatin1String("ORG")) {
            card.org = SplitParts(value).value(0);
        } else if (name == QLatin1String("UID")) {
            card.uid = value.trimmed();
        } else if (name == QLatin1String("KIND") || name == QLatin1String("X-ADDRESSBOOKSERVER-KIND")) {
            card.kind = value.trimmed().toLower();
        } else if (name == QLatin1String("MEMBER") || name == QLatin1String("X-ADDRESSBOOKSERVER-MEMBER")) {
            card.members << value.trimmed();
        }
    }
    return cards;
}

// Index keys and member entries both pass through here, so "urn:uuid:AB-1" and "ab-1" meet.
QString BareUid(QString uid) {
    if (uid.startsWith(QLatin1String("urn:uuid:"), Qt::CaseInsensitive)) {
        uid = uid.mid(9);
    }
    return uid.toLower();
}

} // namespace

QString AddressBook::DefaultFolder() {
    return QDir(Folders::ApplicationDataFolder()).filePath(QStringLiteral("Contacts"));
}

AddressBook::AddressBook(const QString& given) {
    const QString folder = given.isEmpty() ? DefaultFolder() : given;
    QDir dir(folder);
    if (!dir.exists()) {
        return;
    }
    if (!QFileInfo(folder).isReadable()) {
        throw IOException(kFolderCannotBeRead().arg(folder));
    }
    const QStringList files =
        dir.entryList({QStringLiteral("*.vcf"), QStringLiteral("*.VCF")}, QDir::Files | QDir::Readable, QDir::Name);
    QList<Card> groupCards;
    QHash<QString, int> byUid;
    int cardCount = 0;
    for (const QString& name : files) {
        QFile file(dir.filePath(name));
        // Checked before opening, so nothing of an oversized file is read.
        if (file.size() > kMaxFileBytes) {
            throw IOException(kFileTooLarge().arg(name));
        }
        if (!file.open(QIODevice::ReadOnly)) {
            throw IOException(kFileCannotBeRead().arg(name));
        }
        // No more than the file holds (read(kMaxFileBytes) sets aside the whole
        // limit for every file).
        const QList<Card> cards = ParseCards(QString::fromUtf8(file.read(std::min(file.size(), kMaxFileBytes))));
        for (const Card& c : cards) {
            // Counts across all files, group cards included.
            if (++cardCount > kMaxCards) {
                throw IOException(kTooManyCards());
            }
            if (c.kind == QLatin1String("group")) {
                groupCards << c;
                continue;
            }
            AddressBookContact contact;
            if (!c.n.isEmpty()) {
                contact.LastName = c.n.value(0);
                contact.FirstName = c.n.value(1);
            } else {
                contact.FirstName = c.fn;
            }
            contact.CompanyName = c.org;
            contact.Uid = c.uid;
            if (!c.uid.isEmpty()) {
                // The size before the append is the position the contact is about to take. When
                // two contacts share a UID, the later one replaces the earlier in the index,
                // though both stay in the book.
                byUid.insert(BareUid(c.uid), int(contacts_.size()));
            }
            contacts_ << contact;
        }
    }
    for (const Card& g : groupCards) {
        AddressBookGroup group;
        group.Name = g.fn;
        for (const QString& member : g.members) {
            const auto it = byUid.constFind(BareUid(member));
            // A member that matches no contact is passed over. That includes a group named as a
            // member, since group cards are not in the index.
            if (it != byUid.constEnd()) {
                group.Contacts << contacts_.at(*it);
            }
        }
        groups_ << group;
    }
}
