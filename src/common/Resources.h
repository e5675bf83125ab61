#pragma once
// The resource files the program ships (toolbar and list pictures, arrows, the
// default report logo, the user guide) in the Resources folder, and pictures
// made from them.
//
// A resource is named "name.type" ("goto-selected.png"): the field before the
// first full stop is the name, the field after it the type; anything after a
// second full stop is not used. Pictures ship as PNG files, so a picture asked
// for as "x.tiff" is found as "x.png".
//
// A resource that is not there is reported to the user (the installation is
// damaged) through the application's sink (AppRegistry's missingResource),
// then the application quits; until it does, the picture functions hand out
// blank pictures so the caller can go on.

#include "runtime/Picture.h"
#include "runtime/Result.h"

#include <QString>
#include <functional>

namespace Resources {

// The path of the named resource file, or, when it is missing, the notice that
// says so (nothing shown, no quit). No Resources folder at all raises
// NilObjectException.
Result<QString> FindFile(const QString& name);
// The path of the named resource file. When it is missing the user is told,
// the application quits, and the (missing) path still comes back. No Resources
// folder at all raises NilObjectException.
QString GetFile(const QString& name);
// The picture of the resource; with a mask name, that resource's picture
// becomes its mask. A missing file gives a 32 x 32 blank picture; a file that
// is not a picture gives nullptr.
PicturePtr GetPicture(const QString& name, const QString& maskName = QString());
// The resource decoded as PNG with its transparency as mask; a missing file
// gives a 32 x 32 blank picture, one that is not a PNG a 10 x 10 one.
PicturePtr GetPNGPicture(const QString& name);
// The picture of a resource asked for as TIFF (shipped as PNG), transparency as
// mask; 32 x 32 blank when missing, 10 x 10 blank when it cannot be decoded.
PicturePtr GetTiffPicture(const QString& name);
// The Resources folder (whether or not it exists); NilObjectException when the
// program has none.
QString GetResourceFolder();

} // namespace Resources
