/*
 * Turns the text of a folder listing into entries, one line at a time. FTPListing::Parse evens out
 * the line ends and makes an item from each line; the item picks the Unix or the DOS reader by the
 * line's first character. Both readers end in Finish, which resolves the paths and marks the item
 * valid, and the listing keeps only valid items. A reader that returns early therefore drops its
 * line.
 */
#include "ftp/FTPListing.h"

#include "ftp/FTPModule.h"

#include <QRegularExpression>

const QString FTPListItem::TypeDirectory = QStringLiteral("Directory");
const QString FTPListItem::TypeFile = QStringLiteral("File");
const QString FTPListItem::TypeLink = QStringLiteral("Link");
const QString FTPListItem::TypeUnknown = QString();

namespace {

// The number at the start of a text (0 when there is none).
qint64 LeadingNumber(const QString& text) {
    qsizetype end = 0;
    // Stopping after 18 digits keeps the value within qint64, whose largest value has 19 digits.
    while (end < text.size() && text[end].isDigit() && end < 18) {
        ++end;
    }
    return text.left(end).toLongLong();
}

bool AllDigits(const QString& text, int minLength, int maxLength) {
    if (text.size() < minLength || text.size() > maxLength) {
        return false;
    }
    for (const QChar c : text) {
        if (!c.isDigit()) {
            return false;
        }
    }
    return true;
}

int MonthNumber(const QString& field) {
    static const char* const months[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                         "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    for (int m = 0; m < 12; ++m) {
        if (field.compare(QLatin1String(months[m]), Qt::CaseInsensitive) == 0) {
            return m + 1;
        }
    }
    return 0;
}

// The index of the next non-empty field after `from`, or -1.
qsizetype NextField(const QStringList& fields, qsizetype from) {
    for (qsizetype i = from + 1; i < fields.size(); ++i) {
        if (!fields[i].isEmpty()) {
            return i;
        }
    }
    return -1;
}

// Accepts a four-digit year such as "2021", or a time with one or two hour digits and exactly two
// minute digits, such as "9:05".
bool IsTimeOrYear(const QString& field) {
    if (AllDigits(field, 4, 4)) {
        return true;
    }
    const qsizetype colon = field.indexOf(QLatin1Char(':'));
    return colon > 0 && AllDigits(field.left(colon), 1, 2) && AllDigits(field.mid(colon + 1), 2, 2);
}

} // namespace

FTPListItem::FTPListItem() : myDate(QDateTime::currentDateTime()) {}

FTPListItem::FTPListItem(const QString& line, const QString& base) : FTPListItem() {
    Parse(line, base);
}

// The date is not reset here, so it stays at the time of construction until a reader sets it.
void FTPListItem::ClearProperties() {
    myType.clear();
    myName.clear();
    myText.clear();
    myOwner.clear();
    myLink.clear();
    myValid = false;
    myGroup.clear();
    myBase.clear();
    myCount = 0;
    mySize = 0;
    myPermissions.clear();
    myPath.clear();
}

void FTPListItem::Parse(const QString& line, const QString& base) {
    ClearProperties();
    myBase = base;
    myText = line;
    if (line.isEmpty()) {
        return;
    }
    const QChar first = line[0].toLower();
    // The first character is the file type of a permission field, or the first digit of a month
    // from 01 to 12. Anything else, such as a "total 12" line, matches neither and stays invalid.
    if (QStringLiteral("bcdlps-").contains(first)) {
        UnixListing();
    } else if (first == QLatin1Char('0') || first == QLatin1Char('1')) {
        DOSListing();
    }
}

void FTPListItem::UnixListing() {
    // Runs of blanks leave empty fields in the list. They are kept so that the name can be joined
    // again exactly, which is why the steps below skip empty fields.
    const QStringList fields = myText.split(QLatin1Char(' '));
    // The month field is the first month name that a day and a time or year
    // follow, so an owner or group that happens to be called "May" is not taken
    // for the date.
    qsizetype monthAt = -1;
    int month = 0;
    qsizetype dayAt = -1;
    qsizetype timeAt = -1;
    for (qsizetype i = 1; i < fields.size() && monthAt < 0; ++i) {
        const int m = MonthNumber(fields[i]);
        if (m == 0) {
            continue;
        }
        const qsizetype d = NextField(fields, i);
        const qsizetype t = d < 0 ? -1 : NextField(fields, d);
        if (d < 0 || t < 0 || !AllDigits(fields[d], 1, 2) || !IsTimeOrYear(fields[t])) {
            continue;
        }
        monthAt = i;
        month = m;
        dayAt = d;
        timeAt = t;
    }
    if (monthAt < 1) {
        return;
    }
    // The columns are found from the date outwards. In "-rw-r--r-- 1 bob staff 1024 May 3 10:15
    // a.txt" the month is field 5, so the size is field 4, fields 0 to 3 go through the states
    // below, and the name starts at field 8.
    mySize = LeadingNumber(fields[monthAt - 1]);

    enum { ReadingPermissions, ReadingLinkCount, ReadingOwner, ReadingGroup } state = ReadingPermissions;
    for (qsizetype i = 0; i < monthAt - 1; ++i) {
        const QString& field = fields[i];
        if (field.isEmpty()) {
            continue;
        }
        switch (state) {
        case ReadingPermissions:
            myPermissions = field;
            switch (field[0].unicode()) {
            case '-':
                myType = TypeFile;
                break;
            case 'd':
                myType = TypeDirectory;
                break;
            case 'l':
                myType = TypeLink;
                break;
            default:
                myType = TypeUnknown;
            }
            state = ReadingLinkCount;
            break;
        case ReadingLinkCount:
            // Some listings have no link count. A "folder" word or a bracketed field in its place
            // is skipped, and any other text is already the owner. The limit of nine digits keeps
            // the number within int.
            if (AllDigits(field, 1, 9)) {
                myCount = field.toInt();
                state = ReadingOwner;
            } else if (field == QLatin1String("folder") || field.startsWith(QLatin1Char('['))) {
                state = ReadingOwner;
            } else {
                myOwner = field;
                state = ReadingGroup;
            }
            break;
        case ReadingOwner:
            myOwner = field;
            state = ReadingGroup;
            break;
        case ReadingGroup:
            myGroup = field;
            break;
        }
    }

    const QDate today = QDate::currentDate();
    const int day = int(LeadingNumber(fields[dayAt]));
    const QString& timeOrYear = fields[timeAt];
    int year = today.year();
    QTime time(0, 0);
    if (!timeOrYear.contains(QLatin1Char(':'))) {
        year = int(LeadingNumber(timeOrYear));
    } else {
        time = QTime(int(LeadingNumber(timeOrYear)),
                     int(LeadingNumber(FTPModule::GetAfter(timeOrYear, QStringLiteral(":")))));
        // A time stands in place of the year, so the year has to be inferred: a month later than
        // the current one must belong to last year. Read in March, "Nov 5 10:30" is dated to the
        // previous November.
        if (today.month() < month) {
            year -= 1;
        }
    }
    myDate = QDateTime(QDate(year, month, day), time);

    // Joining with single blanks restores the name, since "a  b" was split into "a", an empty
    // field and "b".
    myName = fields.mid(timeAt + 1).join(QLatin1Char(' '));
    // A link line holds name and target together: "lib -> usr/lib" gives the name "lib" and the
    // target "usr/lib". The 4 is the length of the arrow with its blanks.
    const qsizetype arrow = myName.indexOf(QLatin1String(" -> "));
    if (arrow >= 0) {
        myLink = myName.mid(arrow + 4);
        myName = myName.left(arrow);
    }
    Finish();
}

void FTPListItem::DOSListing() {
    // date, time, size or <DIR>, then the name with its own blanks kept.
    static const QRegularExpression form(QStringLiteral("^\\s*(\\S+)\\s+(\\S+)\\s+(\\S+)\\s+(.*\\S)\\s*$"));
    const QRegularExpressionMatch m = form.match(myText);
    if (!m.hasMatch()) {
        return;
    }
    const QString date = m.captured(1);
    QString time = m.captured(2);
    const QString size = m.captured(3);
    if (size.compare(QLatin1String("<DIR>"), Qt::CaseInsensitive) == 0) {
        myType = TypeDirectory;
    } else {
        myType = TypeFile;
        mySize = LeadingNumber(size);
    }
    myName = m.captured(4);

    const QStringList parts = date.split(QLatin1Char('-'));
    // Two-digit years are split at 50: 21 becomes 2021 and 99 becomes 1999. A four-digit year
    // passes both tests unchanged.
    int year = int(LeadingNumber(parts.value(2)));
    if (year < 50) {
        year += 2000;
    }
    if (year < 1000) {
        year += 1900;
    }
    const QString marker = time.right(2);
    time.remove(time.indexOf(marker), marker.size());
    int hour = int(LeadingNumber(FTPModule::GetBefore(time, QStringLiteral(":"))));
    const int minute = int(LeadingNumber(FTPModule::GetAfter(time, QStringLiteral(":"))));
    // Converts to the 24-hour clock: 02 PM becomes 14, 12 PM stays 12 and 12 AM becomes 0.
    if (marker.compare(QLatin1String("PM"), Qt::CaseInsensitive) == 0 && hour >= 1 && hour <= 11) {
        hour += 12;
    } else if (marker.compare(QLatin1String("AM"), Qt::CaseInsensitive) == 0 && hour == 12) {
        hour = 0;
    }
    // The date is written month first, so "03-15-21" is 15 March 2021.
    myDate = QDateTime(QDate(year, int(LeadingNumber(parts.value(0))), int(LeadingNumber(parts.value(1)))),
                       QTime(hour, minute));
    Finish();
}

// The one place that makes an item valid; a line without a name stops here and is dropped. The
// link target is resolved against the listed folder, like the name.
void FTPListItem::Finish() {
    if (myName.isEmpty()) {
        return;
    }
    if (!myLink.isEmpty()) {
        myLink = FTPModule::RelativeToAbsolute(myBase, myLink);
    }
    myPath = FTPModule::RelativeToAbsolute(myBase, myName);
    myValid = true;
}

FTPListing::FTPListing(const QString& path, const QString& text) : myPath(path) {
    Parse(text);
}

// The items are shared with the other listing, so a change to one shows in both. Validity is
// copied as well, so a filtered listing can be valid and have no items.
FTPListing::FTPListing(const FTPListing& other, bool visible)
    : myPath(other.myPath), myText(other.myText), myValid(other.myValid) {
    for (const FTPListItemPtr& item : other.myItems) {
        if (item->Visible() == visible) {
            myItems.append(item);
        }
    }
}

void FTPListing::Parse(const QString& text) {
    myItems.clear();
    myValid = false;
    myText = text;
    QString normal = text;
    // The pair must be replaced before the single CR, or each CRLF would become two line ends.
    normal.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    normal.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    // Only an absolute folder path serves as the base for the items' paths, so the path has to be
    // set before the text is parsed.
    const QString base = myPath.startsWith(QLatin1Char('/')) ? myPath : QString();
    for (const QString& line : normal.split(QLatin1Char('\n'))) {
        auto item = std::make_shared<FTPListItem>(line, base);
        // One readable line makes the whole listing valid. The empty piece after a final line end
        // is not an entry and falls out here, and a text without any entry leaves the listing
        // invalid.
        if (item->IsValid()) {
            myItems.append(item);
            myValid = true;
        }
    }
}
