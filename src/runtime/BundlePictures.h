#pragma once
// The program's own pictures in the Resources folder.
//
// Callers name a picture by the file name the program has always used
// ("SearchTypeButton-PressedFill.tiff", "PicAdd.pct", "AppIcon.jpg",
// "close.png"); the pictures ship as PNG files, and a name whose file is not
// there as it stands is looked up with the suffix ".png" instead.
//
// Each accessor below loads its picture the first time it succeeds and hands
// the very same Picture to every later caller for the rest of the run (of
// the application context, runtime/AppContext.h). A
// missing or unreadable file gives nullptr and is not remembered, so the next
// call tries again; no message is shown.

#include "runtime/Picture.h"

#include <QString>

namespace BundlePictures {

// The path of the file that holds the named picture in the Resources folder
// (the name itself when that file exists, else the name with ".png" in place
// of its suffix); empty when neither exists or there is no Resources folder.
QString FileFor(const QString& name);
// A new picture read from the named file (not cached); nullptr when missing or
// unreadable.
PicturePtr Load(const QString& name);
// The shared picture of the named file: loaded once, the same object after.
// nullptr (and nothing remembered) when missing or unreadable.
PicturePtr Shared(const QString& name);

} // namespace BundlePictures

// One accessor per picture; the comment gives the file each reads.
PicturePtr SearchTypeButtonPressedFill();  // "SearchTypeButton-PressedFill.tiff"
PicturePtr SearchTypeButtonPressedL();     // "SearchTypeButton-PressedL.tiff"
PicturePtr SearchTypeButtonPressedR();     // "SearchTypeButton-PressedR.tiff"
PicturePtr SearchTypeButtonRolloverFill(); // "SearchTypeButton-RolloverFill.tiff"
PicturePtr SearchTypeButtonRolloverL();    // "SearchTypeButton-RolloverL.tiff"
PicturePtr SearchTypeButtonRolloverR();    // "SearchTypeButton-RolloverR.tiff"
PicturePtr maskleft();                     // "mask_left.png"
PicturePtr maskmid();                      // "mask_mid.png"
PicturePtr maskright();                    // "mask_right.png"
PicturePtr popclickleft();                 // "pop-click-left.png"
PicturePtr popclickmid();                  // "pop-click-mid.png"
PicturePtr popclickrightnomenu();          // "pop-click-right-nomenu.png"
PicturePtr popclickright();                // "pop-click-right.png"
PicturePtr popdisright();                  // "pop-dis-right.png"
PicturePtr popnormleft();                  // "pop-norm-left.png"
PicturePtr popnormmid();                   // "pop-norm-mid.png"
PicturePtr popnormrightnomenu();           // "pop-norm-right-nomenu.png"
PicturePtr popnormright();                 // "pop-norm-right.png"
PicturePtr PicAdd();                       // "PicAdd.pct"
PicturePtr PicAddDisabled();               // "PicAddDisabled.pct"
PicturePtr PicAddPressed();                // "PicAddPressed.pct"
PicturePtr PicRemove();                    // "PicRemove.pct"
PicturePtr PicRemoveDisabled();            // "PicRemoveDisabled.pct"
PicturePtr PicRemovePressed();             // "PicRemovePressed.pct"
PicturePtr actionmenupressed();            // "actionmenupressed.pct"
PicturePtr actionmenu();                   // "actionmenu.pct"
PicturePtr actionmenudisabled();           // "actionmenudisabled.pct"
PicturePtr Untitled();                     // "2.png"
PicturePtr AppIconMask();                  // "AppIconMask.jpg"
PicturePtr AppIcon();                      // "AppIcon.jpg"
PicturePtr users();                        // "users.png"
PicturePtr color1();                       // "color.png"
PicturePtr GeneralPreferences();           // "GeneralPreferences.png"
PicturePtr Globe();                        // "Globe.png"
PicturePtr edit();                         // "edit.png"
PicturePtr actionbardown();                // "actionbar-down.png"
PicturePtr ActionBarPic();                 // "ActionBar.tiff"
