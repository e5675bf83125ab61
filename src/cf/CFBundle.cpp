/*
 * Finds the files, localized texts and descriptive values of a bundle: a folder on disk, or the
 * running application as the main bundle. LayoutOf() is the common start: it checks the wrapper,
 * works out the folders and reads Info.plist anew at each call, so nothing is cached between
 * calls. Lookups by name, by type and in strings tables check the names they are given and then go
 * through the folders of Layout::SearchFolders(). The QString overloads wrap their texts and call
 * the CFString ones. Some members raise on failure, others answer null, empty or nullopt, so look
 * at the one you call.
 */
#include "cf/CFBundle.h"

#include "cf/CFDictionary.h"
#include "cf/PropertyList.h"
#include "common/RuntimeExceptionPlus.h"
#include "runtime/Folders.h"
#include "runtime/Thread.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QHash>
#include <QRegularExpression>
#include <QStringDecoder>
#include <QUrl>

namespace {

const QString kCFBundle = QStringLiteral("CFBundle");

// The description of a bundle, read from its Info.plist (or, for the main
// bundle, the application's own values).
struct Info {
    QString identifier;
    QString region;
    QString packageType;
    QString signature;
    QString version;
    QString executable;
};

QString TextFor(CFRef dict, const char* key) {
    CFRef v = CFCore::DictionaryValueForKey(dict, QString::fromLatin1(key));
    return CFCore::TypeOf(v) == CFCore::kStringType ? CFCore::StringText(v) : QString();
}

Info ReadInfo(const QString& plistPath) {
    Info info;
    QFile f(plistPath);
    // The size is tested before readAll(), which would take the whole file into memory. A file
    // that is missing, too large or no dictionary leaves the fields empty; LayoutOf() goes by the
    // empty identifier to fill in the main bundle's own values.
    if (!f.open(QIODevice::ReadOnly) || f.size() > CFBundle::kMaxStringsFileSize) {
        return info;
    }
    CFRef root = PropertyList::ReadXML(f.readAll()).valueOr(nullptr);
    if (CFCore::TypeOf(root) == CFCore::kDictionaryType) {
        info.identifier = TextFor(root, "CFBundleIdentifier");
        info.region = TextFor(root, "CFBundleDevelopmentRegion");
        info.packageType = TextFor(root, "CFBundlePackageType");
        info.signature = TextFor(root, "CFBundleSignature");
        info.version = TextFor(root, "CFBundleVersion");
        info.executable = TextFor(root, "CFBundleExecutable");
    }
    CFCore::Release(root);
    return info;
}

// One step of a resource path: a plain name, never "." or "..".
bool SafeName(const QString& name) {
    // Dots are refused as whole names, so "a..b" passes. Together with the ban on both separators
    // this keeps a name to one step below the folder it is appended to.
    return !name.isEmpty() && name != QLatin1String(".") && name != QLatin1String("..") &&
           !name.contains(QLatin1Char('/')) && !name.contains(QLatin1Char('\\')) && !name.contains(QChar(0));
}

// A relative path of several steps, each held to SafeName(). An empty one means the search folder
// itself; "icons//small" passes, as empty parts are skipped, while "/icons" and "icons/../.." do
// not.
bool SafeFolder(const QString& folder) {
    if (folder.isEmpty()) {
        return true;
    }
    if (folder.startsWith(QLatin1Char('/'))) {
        return false;
    }
    for (const QString& part : folder.split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
        if (!SafeName(part)) {
            return false;
        }
    }
    return true;
}

// "logo" with "png" gives "logo.png"; an empty type leaves the name as it is, without a trailing
// dot.
QString FileName(const QString& name, const QString& type) {
    return type.isEmpty() ? name : name + QLatin1Char('.') + type;
}

} // namespace

struct CFBundle::Layout {
    QString location;
    QString contents;  // Contents/ or the location itself
    QString resources; // the Resources folder
    QString executableFolder;
    Info info;
    bool main = false;

    // The order counts in both directions: CopyResourceURL() takes the first hit from the front,
    // so a file directly in the resources folder wins over a localized one, while
    // GetLocalizedString() walks from the back. The folders need not exist.
    QStringList SearchFolders() const {
        QStringList folders{resources};
        QStringList regions;
        if (!info.region.isEmpty()) {
            regions << info.region + QStringLiteral(".lproj");
        }
        regions << QStringLiteral("Base.lproj") << QStringLiteral("en.lproj") << QStringLiteral("English.lproj");
        // Keeps the first of equal names, so the region stays in front: region "en" gives en,
        // Base, English, and region "de" gives de, Base, en, English.
        regions.removeDuplicates();
        for (const QString& r : regions) {
            folders << QDir(resources).filePath(r);
        }
        return folders;
    }
};

CFBundle::Layout CFBundle::LayoutOf(const char* method) const {
    AssertValidObject(QLatin1String(method), kCFBundle);
    Layout layout;
    layout.location = CFCore::BundleFolder(pCFObjectRef);
    layout.main = CFCore::BundleIsMain(pCFObjectRef);
    if (layout.main) {
        layout.contents = layout.location;
        layout.resources = Folders::ResourcesFolder();
        layout.executableFolder = QCoreApplication::instance() ? QCoreApplication::applicationDirPath() : QString();
        layout.info = ReadInfo(QDir(layout.contents).filePath(QStringLiteral("Info.plist")));
        // An empty identifier stands for a missing or unreadable Info.plist, and the five values
        // are then set together: a file with a version but no identifier loses that version too.
        // The executable is filled in separately below.
        if (layout.info.identifier.isEmpty()) {
            layout.info.identifier = QString::fromLatin1(Folders::kApplicationIdentifier);
            layout.info.region = QStringLiteral("en");
            layout.info.packageType = QStringLiteral("APPL");
            layout.info.signature = QStringLiteral("????");
            layout.info.version = QCoreApplication::applicationVersion();
        }
        if (layout.info.executable.isEmpty() && QCoreApplication::instance()) {
            layout.info.executable = QFileInfo(QCoreApplication::applicationFilePath()).fileName();
        }
        return layout;
    }
    const QDir dir(layout.location);
    // A bundle may have a Contents folder or be flat: /x/Foo.bundle keeps its resources in
    // /x/Foo.bundle/Contents/Resources or in /x/Foo.bundle/Resources. Info.plist is looked for
    // next to the Resources folder in both cases.
    layout.contents =
        dir.exists(QStringLiteral("Contents")) ? dir.filePath(QStringLiteral("Contents")) : layout.location;
    layout.resources = QDir(layout.contents).filePath(QStringLiteral("Resources"));
    layout.executableFolder = QDir(layout.contents).exists(QStringLiteral("MacOS"))
                                  ? QDir(layout.contents).filePath(QStringLiteral("MacOS"))
                                  : layout.contents;
    layout.info = ReadInfo(QDir(layout.contents).filePath(QStringLiteral("Info.plist")));
    return layout;
}

CFBundle::CFBundle() : CFObject(NoReference{}) {
    // The main bundle is shared and never freed, so the count the wrapper
    // gives back when it goes is harmless whoever took one.
    StoreReference(CFCore::BundleMain(QFileInfo(Folders::ResourcesFolder()).absolutePath()));
    AssertValidObject(QStringLiteral("Constructor"), kCFBundle);
}

CFBundle::CFBundle(const CFURL* url) : CFObject(NoReference{}) {
    if (!url) {
        throw NilObjectException(QStringLiteral("CFBundle.Constructor: no URL"));
    }
    std::unique_ptr<FSRef> folder = url->GetFSRef();
    // A URL that leads to no existing folder leaves the wrapper without a reference, and the
    // failure then comes out of AssertValidObject() below.
    if (folder && QFileInfo(folder->GetFSRefStruct()->path).isDir()) {
        StoreReference(CFCore::BundleCreate(folder->GetFSRefStruct()->path));
    }
    AssertValidObject(QStringLiteral("Constructor"), kCFBundle);
}

CFBundle::CFBundle(const CFString* identifier) : CFObject(NoReference{}) {
    if (!identifier) {
        throw CFNilObjectException(QStringLiteral("Constructor"), kCFBundle);
    }
    identifier->AssertValidObject(QStringLiteral("Constructor"), kCFBundle);
    const QString wanted = identifier->Value();
    CFBundle main; // makes sure the main bundle is known
    for (CFRef bundle : CFCore::LiveBundles()) {
        CFBundle probe(bundle, true);
        // An empty wanted identifier is ruled out, as it would equal that of a bundle whose
        // Info.plist has none. Each GetIdentifier() reads that bundle's file again.
        if (!wanted.isEmpty() && probe.GetIdentifier() == wanted) {
            // A count of its own, so the release when this wrapper goes is
            // balanced for a bundle that is not shared.
            StoreReference(CFCore::Retain(bundle));
            break;
        }
    }
    AssertValidObject(QStringLiteral("Constructor"), kCFBundle);
}

CFBundle::CFBundle(const FolderItem& item) : CFObject(NoReference{}) {
    FSRef file(item);
    CFURL url(&file);
    CFBundle made(&url);
    // made gives its count back when the constructor ends, so a second one is taken for this
    // wrapper first.
    StoreReference(CFCore::Retain(made.GetReference()));
    AssertValidObject(QStringLiteral("Constructor"), kCFBundle);
}

// ---- resources by name ----

CFRef CFBundle::CopyResourceURL(const CFString* name, const CFString* type, const CFString* folder) const {
    // name and type are used without a null test, which GetNamedResource() has made before. A
    // reference returned from here carries a count for the caller, who hands it to a CFURL with
    // false.
    const Layout layout = LayoutOf("GetNamedResourceInDirectory");
    const QString n = name->Value();
    const QString t = type->Value();
    const QString f = folder ? folder->Value() : QString();
    if (!SafeName(n) || !(t.isEmpty() || SafeName(t)) || !SafeFolder(f)) {
        return nullptr;
    }
    for (const QString& base : layout.SearchFolders()) {
        // For the base /b/Resources, folder "icons", name "logo" and type "png" this is
        // /b/Resources/icons/logo.png. A folder of that name counts as a hit too, since exists()
        // does not ask for the kind.
        const QString path = QDir(QDir(base).filePath(f)).filePath(FileName(n, t));
        if (QFileInfo::exists(path)) {
            // Fully encoded, because the text is to be read as a URL: a space in the path becomes
            // %20, and a # becomes %23 rather than starting a fragment.
            return CFCore::URLCreate(QUrl::fromLocalFile(QDir::cleanPath(path)).toString(QUrl::FullyEncoded));
        }
    }
    return nullptr;
}

std::shared_ptr<CFURL> CFBundle::GetNamedResource(const CFString* name, const CFString* type, const CFString* folder) {
    try {
        AssertValidObject(QStringLiteral("GetNamedResourceInDirectory"), kCFBundle);
        if (!name || !type) {
            throw CFNilObjectException(QStringLiteral("GetNamedResourceInDirectory"), kCFBundle);
        }
        name->AssertValidObject(QStringLiteral("GetNamedResourceInDirectory"), kCFBundle);
        type->AssertValidObject(QStringLiteral("GetNamedResourceInDirectory"), kCFBundle);
        if (folder) {
            folder->AssertValidObject(QStringLiteral("GetNamedResourceInDirectory"), kCFBundle);
        }
        // A missing resource fails in the URL wrapper's own reference test.
        return std::make_shared<CFURL>(CopyResourceURL(name, type, folder), false);
    }
    QV_CASCADE(QStringLiteral("CFBundle.GetNamedResource(name,type,dirname)"))
}

std::shared_ptr<CFURL> CFBundle::GetNamedResource(const CFString* name, const CFString* type) {
    try {
        return GetNamedResource(name, type, nullptr);
    }
    QV_CASCADE(QStringLiteral("CFBundle.GetNamedResource(name,type)"))
}

std::optional<FolderItem> CFBundle::GetNamedResource(const QString& name, const QString& type) {
    try {
        CFString n(name);
        CFString t(type);
        return GetNamedResource(&n, &t)->GetFolderItem();
    }
    QV_CASCADE(QStringLiteral("CFBundle.GetNamedResource(name,type) folderitem"))
}

std::optional<FolderItem> CFBundle::GetNamedResource(const QString& name, const QString& type, const QString& folder) {
    try {
        CFString n(name);
        CFString t(type);
        CFString f(folder);
        std::unique_ptr<FSRef> file = GetNamedResource(&n, &t, &f)->GetFSRef();
        if (!file) {
            throw NilObjectException(QStringLiteral("CFBundle.GetNamedResource: the resource is no file"));
        }
        return file->GetFolderItem();
    }
    QV_CASCADE(QStringLiteral("CFBundle.GetNamedResource(name,type,dirname) folderitem"))
}

std::optional<FolderItem> CFBundle::GetNamedResourceInDirectory(const QString& name, const QString& type,
                                                                const QString& folder) {
    return GetNamedResource(name, type, folder);
}

// ---- resources by type ----

std::shared_ptr<CFArray> CFBundle::GetResourcesOfType(const CFString* type, const CFString* folder) {
    try {
        const Layout layout = LayoutOf("GetResourcesOfType");
        if (!type) {
            throw CFNilObjectException(QStringLiteral("GetResourcesOfType"), kCFBundle);
        }
        type->AssertValidObject(QStringLiteral("GetResourcesOfType"), kCFBundle);
        QString f;
        if (folder) {
            folder->AssertValidObject(QStringLiteral("GetResourcesOfType"), kCFBundle);
            f = folder->Value();
        }
        const QString t = type->Value();
        // A name refused here gives the same null as the catch below, so a caller cannot tell the
        // two apart; a valid request without hits gives an empty array instead.
        if ((!t.isEmpty() && !SafeName(t)) || !SafeFolder(f)) {
            return nullptr;
        }
        auto list = std::make_shared<CFMutableArray>();
        for (const QString& base : layout.SearchFolders()) {
            const QDir dir(QDir(base).filePath(f));
            // A language folder that does not exist yields an empty list and adds nothing. Names
            // are sorted within one folder, not across folders, and a name found in two folders is
            // listed twice, with different paths.
            const QStringList names = dir.entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
            for (const QString& entry : names) {
                // The dot is part of the test: type "png" takes logo.png but not logopng. The case
                // has to match, so logo.PNG is left out.
                if (t.isEmpty() || entry.endsWith(QLatin1Char('.') + t)) {
                    CFURL url(dir.filePath(entry), CFURL::kPOSIXPathStyle, QFileInfo(dir.filePath(entry)).isDir());
                    list->Append(&url);
                }
            }
        }
        return std::make_shared<CFArray>(CFCore::ArrayCreateMutableCopy(list->GetReference()), false);
    } catch (const std::exception&) {
        return nullptr;
    }
}

std::shared_ptr<CFArray> CFBundle::GetResourcesOfType(const CFString* type) {
    return GetResourcesOfType(type, nullptr);
}

std::vector<FolderItem> CFBundle::GetResourcesOfType(const QString& type, const QString& folder) {
    std::vector<FolderItem> items;
    CFString t(type);
    std::unique_ptr<CFString> f = folder.isEmpty() ? nullptr : std::make_unique<CFString>(folder);
    std::shared_ptr<CFArray> urls = GetResourcesOfType(&t, f.get());
    if (!urls) {
        throw CFNilObjectException(QStringLiteral("GetResourcesOfType"), kCFBundle);
    }
    const std::size_t count = urls->Count();
    for (std::size_t i = 0; i < count; ++i) {
        if (auto url = std::dynamic_pointer_cast<CFURL>(urls->Value(i))) {
            if (std::optional<FolderItem> item = url->GetFolderItem()) {
                items.push_back(*item);
            }
        }
        Thread::Yield();
    }
    return items;
}

std::vector<FolderItem> CFBundle::GetResourcesOfType(const QString& type) {
    return GetResourcesOfType(type, QString());
}

std::vector<FolderItem> CFBundle::GetResourcesOfTypeInDirectory(const QString& type, const QString& folder) {
    return GetResourcesOfType(type, folder);
}

// ---- standard locations ----

std::optional<FolderItem> CFBundle::Location(const char* method, QString (*pick)(const Layout&)) {
    try {
        // pick is a plain function pointer, so the lambdas passed in cannot capture; what they
        // need has to be in Layout. Whether the path exists is not tested here, and an exception
        // from LayoutOf() ends as nullopt.
        const QString path = pick(LayoutOf(method));
        if (path.isEmpty()) {
            return std::nullopt;
        }
        CFURL url(path, CFURL::kPOSIXPathStyle, false);
        return url.GetFolderItem();
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

std::optional<FolderItem> CFBundle::GetResourceFolder() {
    return Location("GetResourceFolder", [](const Layout& l) { return l.resources; });
}

std::optional<FolderItem> CFBundle::GetExecutable() {
    return Location("GetExecutable", [](const Layout& l) {
        // The name can come from Info.plist, so it is held to the same rule as a resource name:
        // "../tool" gives an empty path and so nullopt.
        return l.info.executable.isEmpty() || !SafeName(l.info.executable)
                   ? QString()
                   : QDir(l.executableFolder).filePath(l.info.executable);
    });
}

std::optional<FolderItem> CFBundle::GetAuxiliaryExecutable(const CFString* name) {
    try {
        AssertValidObject(QStringLiteral("GetAuxiliaryExecutable"), kCFBundle);
        if (!name) {
            return std::nullopt;
        }
        name->AssertValidObject(QStringLiteral("GetAuxiliaryExecutable"), kCFBundle);
        const QString n = name->Value();
        if (!SafeName(n)) {
            return std::nullopt;
        }
        const QString path = QDir(LayoutOf("GetAuxiliaryExecutable").executableFolder).filePath(n);
        if (!QFileInfo::exists(path)) {
            return std::nullopt;
        }
        return CFURL(path, CFURL::kPOSIXPathStyle, false).GetFolderItem();
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

std::optional<FolderItem> CFBundle::GetPrivateFrameworksFolder() {
    return Location("GetPrivateFrameworksFolder",
                    [](const Layout& l) { return QDir(l.contents).filePath(QStringLiteral("Frameworks")); });
}

std::optional<FolderItem> CFBundle::GetSharedFrameworksFolder() {
    return Location("GetSharedFrameworksFolder",
                    [](const Layout& l) { return QDir(l.contents).filePath(QStringLiteral("SharedFrameworks")); });
}

std::optional<FolderItem> CFBundle::GetSharedSupportFolder() {
    return Location("GetSharedSupportFolder",
                    [](const Layout& l) { return QDir(l.contents).filePath(QStringLiteral("SharedSupport")); });
}

std::optional<FolderItem> CFBundle::GetSupportFolder() {
    return Location("GetSupportFolder", [](const Layout& l) { return l.contents; });
}

std::optional<FolderItem> CFBundle::GetBuiltInPlugIns() {
    try {
        // Tested outside Location(), whose catch would turn an invalid wrapper into nullopt; here
        // the exception reaches QV_CASCADE instead.
        AssertValidObject(QStringLiteral("GetBuiltInPlugIns"), kCFBundle);
        return Location("GetBuiltInPlugIns",
                        [](const Layout& l) { return QDir(l.contents).filePath(QStringLiteral("PlugIns")); });
    }
    QV_CASCADE(QStringLiteral("CFBundle.GetBuiltInPlugIns"))
}

std::optional<FolderItem> CFBundle::GetLocation() {
    const Layout layout = LayoutOf("GetLocation");
    return CFURL(layout.location, CFURL::kPOSIXPathStyle, true).GetFolderItem();
}

std::vector<FolderItem> CFBundle::GetPlugins(const QString& type) {
    try {
        std::vector<FolderItem> items;
        std::optional<FolderItem> folder = GetBuiltInPlugIns();
        if (!folder) {
            return items;
        }
        const QString suffix = type.isEmpty() ? QString() : QLatin1Char('.') + type;
        const QFileInfoList entries =
            QDir(folder->filePath())
                .entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
        for (const QFileInfo& entry : entries) {
            const bool hiddenDotName = entry.fileName().startsWith(QLatin1Char('.'));
            // Case is ignored here, unlike in GetResourcesOfType(): type "plugin" takes both
            // a.plugin and B.PLUGIN. The listing above includes hidden entries, so names with a
            // leading dot have to be dropped by hand.
            if (!hiddenDotName && (suffix.isEmpty() || entry.fileName().endsWith(suffix, Qt::CaseInsensitive))) {
                items.push_back(entry);
            }
            Thread::Yield();
        }
        return items;
    }
    QV_CASCADE(QStringLiteral("CFBundle.GetPlugins"))
}

std::vector<FolderItem> CFBundle::GetPlugins() {
    return GetPlugins(QString());
}

// ---- localized strings ----

namespace {

// Reads an old-style strings table: "key" = "value"; pairs, "key"; alone,
// comments, and the escapes \" \\ \n \t \r \Uxxxx.
class StringsParser {
public:
    explicit StringsParser(QString text) : s_(std::move(text)) {}

    // The text "a" = "b"; "c"; maps a to b and c to itself. A repeated key keeps its last value,
    // as insert() replaces. The semicolon is needed after the last pair too. On false, the pairs
    // read so far stay in out, so the caller has to ignore the table.
    bool Parse(QHash<QString, QString>* out) {
        // The comma skips space and comments before the end is tested, so a comment at the end of
        // the file lets the loop finish instead of being followed by a failed Token().
        while (SkipSpace(), i_ < s_.size()) {
            QString key;
            if (!Token(&key)) {
                return false;
            }
            SkipSpace();
            QString value = key;
            if (Peek(u'=')) {
                ++i_;
                SkipSpace();
                if (!Token(&value)) {
                    return false;
                }
                SkipSpace();
            }
            if (!Peek(u';')) {
                return false;
            }
            ++i_;
            out->insert(key, value);
        }
        return true;
    }

private:
    bool Peek(char16_t c) const { return i_ < s_.size() && s_[i_] == QChar(c); }

    void SkipSpace() {
        for (;;) {
            while (i_ < s_.size() && s_[i_].isSpace()) {
                ++i_;
            }
            if (s_.mid(i_, 2) == QLatin1String("//")) {
                while (i_ < s_.size() && s_[i_] != QLatin1Char('\n')) {
                    ++i_;
                }
            } else if (s_.mid(i_, 2) == QLatin1String("/*")) {
                const qsizetype end = s_.indexOf(QLatin1String("*/"), i_ + 2);
                i_ = end < 0 ? s_.size() : end + 2;
            } else {
                return;
            }
        }
    }

    bool Token(QString* out) {
        out->clear();
        // A bare word runs up to the first character outside the set below. A slash belongs to the
        // set, so a comment right after a bare word needs a space before it.
        if (!Peek(u'"')) {
            while (i_ < s_.size() && (s_[i_].isLetterOrNumber() || QStringLiteral("_.$:/-").contains(s_[i_]))) {
                *out += s_[i_++];
            }
            return !out->isEmpty();
        }
        ++i_;
        while (i_ < s_.size() && s_[i_] != QLatin1Char('"')) {
            QChar c = s_[i_++];
            if (c == QLatin1Char('\\') && i_ < s_.size()) {
                const QChar e = s_[i_++];
                if (e == QLatin1Char('n')) {
                    c = QLatin1Char('\n');
                } else if (e == QLatin1Char('t')) {
                    c = QLatin1Char('\t');
                } else if (e == QLatin1Char('r')) {
                    c = QLatin1Char('\r');
                } else if (e == QLatin1Char('U') || e == QLatin1Char('u')) {
                    bool ok = false;
                    // Four hexadecimal digits give one UTF-16 unit: \U0041 is A, and a character
                    // beyond U+FFFF takes two escapes. Near the end of the text mid() can return
                    // fewer than four, and i_ then passes the end, which is why the test after the
                    // loop is >= and not ==.
                    const ushort code = s_.mid(i_, 4).toUShort(&ok, 16);
                    if (!ok) {
                        return false;
                    }
                    i_ += 4;
                    c = QChar(code);
                } else {
                    // Covers \" and \\, and drops the backslash before an unknown letter: \q
                    // becomes q.
                    c = e;
                }
            }
            *out += c;
        }
        if (i_ >= s_.size()) {
            return false; // unterminated
        }
        ++i_;
        return true;
    }

    QString s_;
    qsizetype i_ = 0;
};

// False means the table cannot be used, and GetLocalizedString() goes on to the next folder. The
// content decides between the two formats, not the file name, which ends in .strings for both.
bool ReadStringsTable(const QString& path, QHash<QString, QString>* table) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly) || f.size() > CFBundle::kMaxStringsFileSize) {
        return false;
    }
    const QByteArray bytes = f.readAll();
    if (bytes.trimmed().startsWith("<?xml") || bytes.trimmed().startsWith("<plist")) {
        CFRef root = PropertyList::ReadXML(bytes).valueOr(nullptr);
        const bool ok = CFCore::TypeOf(root) == CFCore::kDictionaryType;
        if (ok) {
            std::vector<CFRef> keys;
            std::vector<CFRef> values;
            CFCore::DictionaryKeysAndValues(root, &keys, &values);
            for (std::size_t i = 0; i < keys.size(); ++i) {
                if (CFCore::TypeOf(keys[i]) == CFCore::kStringType &&
                    CFCore::TypeOf(values[i]) == CFCore::kStringType) {
                    table->insert(CFCore::StringText(keys[i]), CFCore::StringText(values[i]));
                }
            }
        }
        CFCore::Release(root);
        return ok;
    }
    // A byte order mark decides the encoding; without one the file is read as UTF-8, and bytes
    // that are not valid in it make the whole table unusable rather than giving damaged texts.
    auto encoding = QStringConverter::encodingForData(bytes);
    QStringDecoder decode(encoding.value_or(QStringConverter::Utf8));
    QString text = decode(bytes);
    if (decode.hasError()) {
        return false;
    }
    if (text.startsWith(QChar(0xFEFF))) {
        text.remove(0, 1);
    }
    return StringsParser(text).Parse(table);
}

} // namespace

std::shared_ptr<CFString> CFBundle::GetLocalizedString(const CFString* key, const CFString* value,
                                                       const CFString* table) {
    try {
        const Layout layout = LayoutOf("GetLocalizedString");
        if (!key || !table) {
            return nullptr;
        }
        key->AssertValidObject(QStringLiteral("GetLocalizedString"), kCFBundle);
        table->AssertValidObject(QStringLiteral("GetLocalizedString"), kCFBundle);
        if (value) {
            value->AssertValidObject(QStringLiteral("GetLocalizedString"), kCFBundle);
        }
        const QString name = table->Value() + QStringLiteral(".strings");
        if (!SafeName(name)) {
            return nullptr;
        }
        const QString k = key->Value();
        const QStringList folders = layout.SearchFolders();
        // The language folders first: a table there is the localized one.
        for (auto it = folders.rbegin(); it != folders.rend(); ++it) {
            // A fresh table for each folder, so pairs from a file that failed halfway do not mix
            // with the next one. A table that lacks the key is passed over, and the search goes
            // on.
            QHash<QString, QString> strings;
            if (ReadStringsTable(QDir(*it).filePath(name), &strings) && strings.contains(k)) {
                return std::make_shared<CFString>(strings.value(k));
            }
        }
        const QString fallback = value ? value->Value() : QString();
        // Nothing was found: with key "Open" and value "Open file" the result is "Open file"; with
        // a null or empty value it is the key itself.
        return std::make_shared<CFString>(fallback.isEmpty() ? k : fallback);
    } catch (const std::exception&) {
        return nullptr;
    }
}

std::shared_ptr<CFString> CFBundle::GetLocalizedString(const CFString* key, const CFString* table) {
    return GetLocalizedString(key, nullptr, table);
}

// ---- information ----

const void* CFBundle::GetDataPointerForName(const CFString* name) {
    AssertValidObject(QStringLiteral("GetDataPointerForName"), kCFBundle);
    if (!name) {
        throw NilObjectException(QStringLiteral("CFBundle.GetDataPointerForName: no name"));
    }
    return nullptr;
}

std::intptr_t CFBundle::GetDataPointerForNameAsInteger(const CFString* name) {
    return reinterpret_cast<std::intptr_t>(GetDataPointerForName(name));
}

QString CFBundle::GetIdentifier() {
    return LayoutOf("GetIdentifier").info.identifier;
}

QString CFBundle::GetDevelopmentRegion() {
    return LayoutOf("GetDevelopmentRegion").info.region;
}

void CFBundle::GetPackageInfo(QByteArray& type, QByteArray& creator) {
    const Info info = LayoutOf("GetPackageInfo").info;
    auto four = [](const QString& code) {
        QByteArray b = code.toLatin1().left(4);
        return b.size() == 4 ? b : QByteArray("????");
    };
    type = four(info.packageType);
    creator = four(info.signature);
}

std::uint32_t CFBundle::GetVersionNumber() {
    const QString version = LayoutOf("GetVersionNumber").info.version.trimmed();
    // The second and third parts have one digit each, so "1.10" does not match and gives 0.
    static const QRegularExpression form(
        QStringLiteral("^(\\d{1,2})(?:\\.(\\d))?(?:\\.(\\d))?(?:(d|a|b|fc|f)(\\d{1,3}))?$"));
    const auto m = form.match(version);
    if (!m.hasMatch()) {
        return 0;
    }
    const int major = m.captured(1).toInt();
    const int build = m.captured(5).toInt();
    // The pattern lets through three digits, up to 999, but the result has one byte for the build;
    // a larger one would spill into the stage.
    if (build > 255) {
        return 0;
    }
    std::uint32_t stage = 0x80;
    const QString s = m.captured(4);
    if (s == QLatin1String("d")) {
        stage = 0x20;
    } else if (s == QLatin1String("a")) {
        stage = 0x40;
    } else if (s == QLatin1String("b")) {
        stage = 0x60;
    }
    // The major version takes a byte as two decimal digits, the next two parts four bits each,
    // then come a byte for the stage and one for the build. "10.5.8" gives 0x10588000 and "1.2b3"
    // gives 0x01206003; a part left out of the text counts as 0. The stages rise in value, so a
    // plain comparison puts 1.0d1 before 1.0b1 and that before 1.0.
    return std::uint32_t((major / 10) << 28 | (major % 10) << 24) | std::uint32_t(m.captured(2).toInt()) << 20 |
           std::uint32_t(m.captured(3).toInt()) << 16 | stage << 8 | std::uint32_t(build);
}
