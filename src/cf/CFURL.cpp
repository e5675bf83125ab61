/*
 * Turns file-system paths into file URLs, and file URLs back into file references and folder
 * items. Paths in the three styles meet in CreateFromPath, which brings them to a slash-separated
 * form and encodes them; the constructors defined here and the assignment from a folder item all
 * end there. The way back runs from GetFolderItem through GetFSRef, which resolves the URL and
 * needs the item to exist.
 */
#include "cf/CFURL.h"

#include "cf/CFString.h"
#include "runtime/AppRegistry.h"

#include <QDir>
#include <QStorageInfo>
#include <QUrl>

namespace {

const QString kCFURL = QStringLiteral("CFURL");

// The POSIX path of an HFS path ("Volume:a:b", or ":a:b" from the current
// folder); empty when no mounted volume has that name.
QString FromHFS(const QString& path) {
    // Slashes and colons trade places: "Disk:a/b:c" splits into "Disk", "a/b" and "c", and below
    // the root of Disk it becomes "a:b/c".
    QStringList parts = path.split(QLatin1Char(':'));
    for (QString& part : parts) {
        part.replace(QLatin1Char('/'), QLatin1Char(':')); // a slash inside a name
    }
    if (path.startsWith(QLatin1Char(':'))) {
        parts.removeFirst();
        return QDir::current().absoluteFilePath(parts.join(QLatin1Char('/')));
    }
    const QString volume = parts.takeFirst();
    for (const QStorageInfo& info : QStorageInfo::mountedVolumes()) {
        if (!volume.isEmpty() && (info.name() == volume || info.displayName() == volume)) {
            return QDir(info.rootPath()).absoluteFilePath(parts.join(QLatin1Char('/')));
        }
    }
    return {};
}

} // namespace

CFRef CFURL::CreateFromPath(const QString& path, int pathStyle, bool isDirectory) {
    QString posix;
    switch (pathStyle) {
    case kPOSIXPathStyle:
        posix = path.isEmpty() ? QString() : QDir::current().absoluteFilePath(path);
        break;
    case kHFSPathStyle:
        posix = FromHFS(path);
        break;
    case kWindowsPathStyle:
        // "C:\a\b" becomes "/C:/a/b", as a file URL writes a drive.
        posix = QString(path).replace(QLatin1Char('\\'), QLatin1Char('/'));
        if (!posix.isEmpty() && !posix.startsWith(QLatin1Char('/'))) {
            posix.prepend(QLatin1Char('/'));
        }
        break;
    default:
        break;
    }
    // Also the way out for an unknown style or volume. The null makes the constructors fail in
    // their closing AssertValidObject.
    if (posix.isEmpty()) {
        return nullptr;
    }
    // cleanPath drops a trailing slash, so isDirectory alone decides whether "/a/b/" ends in one.
    // The root keeps its slash, hence the endsWith test before another is added.
    QString text = QUrl::fromLocalFile(QDir::cleanPath(posix)).toString(QUrl::FullyEncoded);
    if (isDirectory && !text.endsWith(QLatin1Char('/'))) {
        text += QLatin1Char('/');
    }
    return CFCore::URLCreate(text);
}

CFRef CFURL::CreateFromRecord(const FSRefRecord& record) {
    // The disk is asked at this moment whether the item is a folder, which settles the URL's
    // trailing slash.
    return CreateFromPath(record.path, kPOSIXPathStyle, QFileInfo(record.path).isDir());
}

CFURL::CFURL(const CFString* path, int pathStyle, bool isDirectory) : CFObject(NoReference{}) {
    if (!path) {
        throw NilObjectException(QStringLiteral("CFURL.Constructor: no path"));
    }
    path->AssertValidObject(QStringLiteral("Constructor"), kCFURL);
    StoreReference(CreateFromPath(path->Value(), pathStyle, isDirectory));
    AssertValidObject(QStringLiteral("Constructor"), kCFURL);
}

// The temporary CFString lives until the delegated constructor has returned, so the raw pointer
// stays valid throughout.
CFURL::CFURL(const QString& path, int pathStyle, bool isDirectory)
    : CFURL(std::make_unique<CFString>(path).get(), pathStyle, isDirectory) {}

CFURL::CFURL(const FSRef* file) : CFObject(NoReference{}) {
    if (!file) {
        throw CFNilObjectException(QStringLiteral("Constructor"), kCFURL);
    }
    if (!file->GetFSRefStruct()) {
        throw NilObjectException(QStringLiteral("CFURL.Constructor: the file reference holds no record"));
    }
    StoreReference(CreateFromRecord(*file->GetFSRefStruct()));
    AssertValidObject(QStringLiteral("Constructor"), kCFURL);
}

std::unique_ptr<FSRef> CFURL::GetFSRef() const {
    AssertValidObject(QStringLiteral("GetFSRef"), kCFURL);
    QUrl url(CFCore::URLText(pCFObjectRef));
    // A relative URL needs its base: "c.txt" against a base path "/a/b/" gives "/a/b/c.txt", but
    // against "/a/b" it gives "/a/c.txt", so a folder's trailing slash matters.
    if (CFRef base = CFCore::URLBase(pCFObjectRef)) {
        url = QUrl(CFCore::URLText(base)).resolved(url);
    }
    if (!url.isLocalFile()) {
        return nullptr;
    }
    // FSRef throws for an item that does not exist; here that becomes the null that GetFolderItem
    // tests for.
    try {
        return std::make_unique<FSRef>(FolderItem(url.toLocalFile()));
    } catch (const FSRefException&) {
        return nullptr;
    }
}

std::shared_ptr<CFString> CFURL::GetString() const {
    AssertValidObject(QStringLiteral("GetString"), kCFURL);
    CFRef string = CFCore::URLString(pCFObjectRef);
    return string ? std::make_shared<CFString>(string, true) : nullptr;
}

std::optional<FolderItem> CFURL::GetFolderItem() const {
    std::unique_ptr<FSRef> file = GetFSRef();
    if (!file) {
        if (const auto& sound = AppRegistry::Get().alertSound) {
            sound();
        }
        return std::nullopt;
    }
    return file->GetFolderItem();
}

CFURL& CFURL::operator=(const FolderItem& item) {
    FSRef file(item); // made before the old URL goes, so a failure leaves it
    CFRef made = CreateFromRecord(*file.GetFSRefStruct());
    // Tested before Destructor runs, so a failed creation also leaves the old URL in place.
    if (!made) {
        throw CFNilObjectException(QStringLiteral("Constructor"), kCFURL);
    }
    Destructor();
    StoreReference(made);
    return *this;
}
