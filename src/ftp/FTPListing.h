#pragma once
// FTPListing: a remote folder listing read from the text a server sends for
// "LIST", in the Unix long format (ls -l) or the DOS format. Lines that fit
// neither are left out without an error. FTPListItem: one entry with its name,
// absolute path, type, size, date, owner, group, permissions, link count and
// link target. Items are shared between a listing and the filtered copies made
// from it.

#include <QDateTime>
#include <QList>
#include <QString>
#include <memory>

class FTPListItem {
public:
    static const QString TypeDirectory;
    static const QString TypeFile;
    static const QString TypeLink;
    static const QString TypeUnknown;

    FTPListItem();
    FTPListItem(const QString& line, const QString& base);

    // Reads one listing line; IsValid tells whether it was an entry.
    void Parse(const QString& line, const QString& base);

    QString Name() const { return myName; }
    void Name(const QString& name) { myName = name; }
    QString Path() const { return myPath; }
    void Path(const QString& path) { myPath = path; }
    int Count() const { return myCount; }
    QString Owner() const { return myOwner; }
    QString Group() const { return myGroup; }
    QString Permissions() const { return myPermissions; }
    double Size() const { return double(mySize); }
    QDateTime LastModified() const { return myDate; }
    bool IsValid() const { return myValid; }
    bool IsDirectory() const { return myType.compare(TypeDirectory, Qt::CaseInsensitive) == 0; }
    bool IsFile() const { return myType.compare(TypeFile, Qt::CaseInsensitive) == 0; }
    bool IsLink() const { return myType.compare(TypeLink, Qt::CaseInsensitive) == 0; }
    QString Type() const { return myType; }
    QString Text() const { return myText; }
    bool IsAbsolute() const { return myPath.startsWith(QLatin1Char('/')); }
    // The name does not begin with "." (".", ".." and hidden entries are not visible).
    bool Visible() const { return !myName.startsWith(QLatin1Char('.')); }
    QString LinksTo() const { return myLink; }
    QString Base() const { return myBase; }
    operator QString() const { return myPath; }

private:
    void UnixListing();
    void DOSListing();
    void Finish();
    void ClearProperties();

    QString myType;
    QString myName;
    QString myText;
    QString myOwner;
    QString myLink;
    QDateTime myDate;
    bool myValid = false;
    QString myGroup;
    QString myBase;
    int myCount = 0;
    qint64 mySize = 0;
    QString myPermissions;
    QString myPath;
};
using FTPListItemPtr = std::shared_ptr<FTPListItem>;

class FTPListing {
public:
    FTPListing() = default;
    explicit FTPListing(const QString& path) : myPath(path) {}
    FTPListing(const QString& path, const QString& text);
    // A copy sharing the items; with `visible` only the items whose Visible equals it.
    FTPListing(const FTPListing& other) = default;
    FTPListing(const FTPListing& other, bool visible);

    void Parse(const QString& text);
    QString Path() const { return myPath; }
    void Path(const QString& path) { myPath = path; }
    QString Text() const { return myText; }
    int Count() const { return int(myItems.size()); }
    FTPListItemPtr Item(int index) const { return myItems.value(index); }
    FTPListing VisibleFiles() const { return FTPListing(*this, true); }
    FTPListing InvisibleFiles() const { return FTPListing(*this, false); }
    bool IsValid() const { return myValid; }
    operator QString() const { return myPath; }

private:
    QList<FTPListItemPtr> myItems;
    QString myPath;
    QString myText;
    bool myValid = false;
};
using FTPListingPtr = std::shared_ptr<FTPListing>;
