#pragma once
// URL values, and file URLs to and from file references and folder items. A
// file-system path becomes a "file:" URL; the path style says how the path is
// written (0 POSIX "/a/b", 1 HFS "Volume:a:b" with the volume's name, 2 Windows
// "C:\a\b"); a path that cannot be placed makes no URL (CFNilObjectException).
//
// GetFolderItem sounds the alert once when the URL names no existing item; the
// sound goes through the registry's alertSound slot (the application fills it,
// tests count it). No code of the program uses these wrappers yet.

#include "cf/CFObject.h"
#include "cf/FSRef.h"

#include <memory>
#include <optional>

class CFString;

class CFURL : public CFObject {
public:
    using CFObject::CFObject;
    enum PathStyle { kPOSIXPathStyle = 0, kHFSPathStyle = 1, kWindowsPathStyle = 2 };

    // A null path raises NilObjectException.
    CFURL(const CFString* path, int pathStyle, bool isDirectory);
    CFURL(const QString& path, int pathStyle, bool isDirectory);
    // A null reference raises CFNilObjectException, one without a record
    // NilObjectException.
    explicit CFURL(const FSRef* file);

    // The file reference of an existing item the URL names, else null.
    std::unique_ptr<FSRef> GetFSRef() const;
    std::shared_ptr<CFString> GetString() const;
    std::optional<FolderItem> GetFolderItem() const;
    operator std::optional<FolderItem>() const { return GetFolderItem(); }
    // Replaces the URL with one of the item (FSRefException for a missing one;
    // the old URL stays then).
    CFURL& operator=(const FolderItem& item);

private:
    static CFRef CreateFromPath(const QString& path, int pathStyle, bool isDirectory);
    static CFRef CreateFromRecord(const FSRefRecord& record);
};
