/*
 * Finds pictures by file name in the resources folder, opens them and shares the opened ones for
 * the length of a run. A request goes from an accessor to Shared, which looks in the cache, then
 * through Load to FileFor, which settles the path. A name that can't be resolved yields an empty
 * path and so a null picture, which callers must expect.
 */
#include "runtime/BundlePictures.h"

#include "runtime/AppContext.h"
#include "runtime/Folders.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>

namespace BundlePictures {

namespace {

// The pictures of this run of the program: a new application context may name
// another Resources folder.
QHash<QString, PicturePtr>& Cache() {
    // Get empties the hash on the first use in a new run, so each access must go through Cache()
    // rather than a reference kept from an earlier run.
    static PerRun<QHash<QString, PicturePtr>> cache;
    return cache.Get();
}

} // namespace

QString FileFor(const QString& name) {
    // Refusing both kinds of slash keeps the lookup to files directly in the folder, with no way
    // into subfolders or parents.
    if (name.isEmpty() || name.contains(QLatin1Char('/')) || name.contains(QLatin1Char('\\'))) {
        return {};
    }
    const QString folder = Folders::ResourcesFolder();
    if (folder.isEmpty() || !QFileInfo(folder).isDir()) {
        return {};
    }
    const QDir dir(folder);
    const QString exact = dir.filePath(name);
    // The exact name wins; the PNG is tried only when no such file exists.
    if (QFileInfo(exact).isFile()) {
        return exact;
    }
    const int dot = name.lastIndexOf(QLatin1Char('.'));
    // "PicAdd.pct" falls back to "PicAdd.png". Only the last extension is replaced, so "a.b.tiff"
    // gives "a.b.png". A dot in first place doesn't count as an extension: ".x" gives ".x.png".
    const QString png = dir.filePath((dot > 0 ? name.left(dot) : name) + QStringLiteral(".png"));
    if (QFileInfo(png).isFile()) {
        return png;
    }
    return {};
}

PicturePtr Load(const QString& name) {
    const QString path = FileFor(name);
    return path.isEmpty() ? nullptr : Picture::Open(path);
}

PicturePtr Shared(const QString& name) {
    auto it = Cache().constFind(name);
    if (it != Cache().constEnd()) {
        return it.value();
    }
    PicturePtr pic = Load(name);
    // Only successes are kept, so a missing picture is looked for again at each call and appears
    // once its file does. The key is the name asked for, even when the PNG stood in for it.
    if (pic) {
        Cache().insert(name, pic);
    }
    return pic;
}

} // namespace BundlePictures

// Defines one global function per picture. The file must be a string literal, as QStringLiteral
// demands. Nothing is opened until the function is first called.
#define QV_BUNDLE_PICTURE(accessor, file)                                                                              \
    PicturePtr accessor() {                                                                                            \
        return BundlePictures::Shared(QStringLiteral(file));                                                           \
    }

// The accessor and file names are independent: color1 loads "color.png" and Untitled loads
// "2.png". Renaming a file therefore means changing the second argument here, while callers stay
// as they are.
QV_BUNDLE_PICTURE(SearchTypeButtonPressedFill, "SearchTypeButton-PressedFill.tiff")
QV_BUNDLE_PICTURE(SearchTypeButtonPressedL, "SearchTypeButton-PressedL.tiff")
QV_BUNDLE_PICTURE(SearchTypeButtonPressedR, "SearchTypeButton-PressedR.tiff")
QV_BUNDLE_PICTURE(SearchTypeButtonRolloverFill, "SearchTypeButton-RolloverFill.tiff")
QV_BUNDLE_PICTURE(SearchTypeButtonRolloverL, "SearchTypeButton-RolloverL.tiff")
QV_BUNDLE_PICTURE(SearchTypeButtonRolloverR, "SearchTypeButton-RolloverR.tiff")
QV_BUNDLE_PICTURE(maskleft, "mask_left.png")
QV_BUNDLE_PICTURE(maskmid, "mask_mid.png")
QV_BUNDLE_PICTURE(maskright, "mask_right.png")
QV_BUNDLE_PICTURE(popclickleft, "pop-click-left.png")
QV_BUNDLE_PICTURE(popclickmid, "pop-click-mid.png")
QV_BUNDLE_PICTURE(popclickrightnomenu, "pop-click-right-nomenu.png")
QV_BUNDLE_PICTURE(popclickright, "pop-click-right.png")
QV_BUNDLE_PICTURE(popdisright, "pop-dis-right.png")
QV_BUNDLE_PICTURE(popnormleft, "pop-norm-left.png")
QV_BUNDLE_PICTURE(popnormmid, "pop-norm-mid.png")
QV_BUNDLE_PICTURE(popnormrightnomenu, "pop-norm-right-nomenu.png")
QV_BUNDLE_PICTURE(popnormright, "pop-norm-right.png")
QV_BUNDLE_PICTURE(PicAdd, "PicAdd.pct")
QV_BUNDLE_PICTURE(PicAddDisabled, "PicAddDisabled.pct")
QV_BUNDLE_PICTURE(PicAddPressed, "PicAddPressed.pct")
QV_BUNDLE_PICTURE(PicRemove, "PicRemove.pct")
QV_BUNDLE_PICTURE(PicRemoveDisabled, "PicRemoveDisabled.pct")
QV_BUNDLE_PICTURE(PicRemovePressed, "PicRemovePressed.pct")
QV_BUNDLE_PICTURE(actionmenupressed, "actionmenupressed.pct")
QV_BUNDLE_PICTURE(actionmenu, "actionmenu.pct")
QV_BUNDLE_PICTURE(actionmenudisabled, "actionmenudisabled.pct")
QV_BUNDLE_PICTURE(Untitled, "2.png")
QV_BUNDLE_PICTURE(AppIconMask, "AppIconMask.jpg")
QV_BUNDLE_PICTURE(AppIcon, "AppIcon.jpg")
QV_BUNDLE_PICTURE(users, "users.png")
QV_BUNDLE_PICTURE(color1, "color.png")
QV_BUNDLE_PICTURE(GeneralPreferences, "GeneralPreferences.png")
QV_BUNDLE_PICTURE(Globe, "Globe.png")
QV_BUNDLE_PICTURE(edit, "edit.png")
QV_BUNDLE_PICTURE(actionbardown, "actionbar-down.png")
QV_BUNDLE_PICTURE(ActionBarPic, "ActionBar.tiff")
