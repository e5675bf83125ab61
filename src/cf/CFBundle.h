#pragma once
// Bundles: a folder of resources with a description. The main bundle is the
// program's own install layout (its Resources folder is Folders::ResourcesFolder
// and its identifier the application's); any other bundle is a folder laid out
// either as "Contents/Info.plist, Contents/Resources, Contents/MacOS, …" or flat
// ("Info.plist, Resources, …"). Info.plist is an XML property list.
//
// Resources are looked up in the Resources folder, then in the language folders
// ("<region>.lproj", "Base.lproj", "en.lproj", "English.lproj"). A name, type or
// folder that would lead outside the Resources folder ("..", a slash in a name,
// an absolute folder) names no resource.
//
// Failure styles: the location getters, the CFString listing and the localized
// strings answer null on any failure; the named-resource lookups never answer
// null — a missing resource raises CFNilObjectException ("Constructor",
// "CFObject") whose trail names each lookup it passed; the rest raise plainly.
// Exported data symbols cannot be looked up here: GetDataPointerForName
// answers null. Listing loops yield to other cooperative threads.

#include "cf/CFArray.h"
#include "cf/CFString.h"
#include "cf/CFURL.h"

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

class CFBundle : public CFObject {
public:
    using CFObject::CFObject;
    // The main bundle.
    CFBundle();
    // The bundle at the URL's folder; a null URL raises NilObjectException.
    explicit CFBundle(const CFURL* url);
    // A bundle alive in this run with that identifier (the main bundle's is the
    // application's); none raises CFNilObjectException ("Constructor", "CFBundle").
    explicit CFBundle(const CFString* identifier);
    explicit CFBundle(const FolderItem& item);

    std::optional<FolderItem> GetNamedResourceInDirectory(const QString& name, const QString& type,
                                                          const QString& folder);
    std::vector<FolderItem> GetResourcesOfType(const QString& type);
    std::vector<FolderItem> GetResourcesOfTypeInDirectory(const QString& type, const QString& folder);
    std::optional<FolderItem> GetResourceFolder();
    // Not available on this platform: always null / 0 (after the checks).
    const void* GetDataPointerForName(const CFString* name);
    std::intptr_t GetDataPointerForNameAsInteger(const CFString* name);
    std::shared_ptr<CFURL> GetNamedResource(const CFString* name, const CFString* type);
    std::shared_ptr<CFURL> GetNamedResource(const CFString* name, const CFString* type, const CFString* folder);
    std::optional<FolderItem> GetNamedResource(const QString& name, const QString& type, const QString& folder);
    std::optional<FolderItem> GetNamedResource(const QString& name, const QString& type);
    std::optional<FolderItem> GetExecutable();
    std::optional<FolderItem> GetAuxiliaryExecutable(const CFString* name);
    std::optional<FolderItem> GetPrivateFrameworksFolder();
    std::optional<FolderItem> GetSharedFrameworksFolder();
    std::optional<FolderItem> GetBuiltInPlugIns();
    std::optional<FolderItem> GetSharedSupportFolder();
    std::optional<FolderItem> GetSupportFolder();
    std::shared_ptr<CFArray> GetResourcesOfType(const CFString* type, const CFString* folder);
    std::vector<FolderItem> GetResourcesOfType(const QString& type, const QString& folder);
    std::shared_ptr<CFArray> GetResourcesOfType(const CFString* type);
    // The text for the key in "<table>.strings" (old-style or XML property
    // list); the value, else the key, when the table lacks it; null without a
    // key or table.
    std::shared_ptr<CFString> GetLocalizedString(const CFString* key, const CFString* value, const CFString* table);
    std::shared_ptr<CFString> GetLocalizedString(const CFString* key, const CFString* table);
    std::optional<FolderItem> GetLocation();
    QString GetDevelopmentRegion();
    QString GetIdentifier();
    // Four bytes each ("APPL", "????"): CFBundlePackageType and CFBundleSignature.
    void GetPackageInfo(QByteArray& type, QByteArray& creator);
    // CFBundleVersion ("1.2.3b4") packed as major (BCD), minor, bug-fix nibbles,
    // stage (0x20 development, 0x40 alpha, 0x60 beta, 0x80 release) and build.
    std::uint32_t GetVersionNumber();
    std::vector<FolderItem> GetPlugins(const QString& type);
    std::vector<FolderItem> GetPlugins();

    // The largest strings table read.
    static constexpr qint64 kMaxStringsFileSize = 4 * 1024 * 1024;

private:
    struct Layout;
    Layout LayoutOf(const char* method) const;
    std::optional<FolderItem> Location(const char* method, QString (*pick)(const Layout&));
    CFRef CopyResourceURL(const CFString* name, const CFString* type, const CFString* folder) const;
};
