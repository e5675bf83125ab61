/*
 * Finds shipped files by name and decodes them into pictures. PathFor works out the path, and
 * FindFile and GetFile differ in what they do when nothing is there: the first returns the notice
 * as a failure, the second reports it, starts the quit and still returns the path. The picture
 * functions go through GetFile and therefore test the path again before decoding.
 */
#include "common/Resources.h"

#include "common/FileCommands.h"
#include "common/MGlobals.h"
#include "common/Maker.h"
#include "common/RuntimeExceptionPlus.h"
#include "runtime/AppRegistry.h"
#include "runtime/BundlePictures.h"
#include "runtime/Folders.h"
#include "runtime/Graphics.h"
#include "runtime/Localization.h"
#include "runtime/RuntimeException.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QImageReader>
#include <QTimer>

namespace Resources {

namespace {
// After a missing resource was reported: the application's orderly quit
// (the registry's quit slot), or else the event loop is asked to quit.
void Quit() {
    if (const auto& quit = AppRegistry::Get().quit) {
        quit(1);
    } else if (QCoreApplication::instance()) {
        // The zero timer queues the quit for the event loop, so GetFile can still return and its
        // caller can finish. Without a quit slot and without an application object nothing
        // happens.
        QTimer::singleShot(0, QCoreApplication::instance(), &QCoreApplication::quit);
    }
}

//: Message, then its explanation after the blank line; %1: the program's name, %2: the missing file's name, %3: the
//: maker's web site, %4: the maker's products page.
QV_LOCALIZED(kCouldNotLocate, "Resources",
             "%1 could not locate some important resource files.\n\nThe file %2 could not be found within the bundle. "
             "This may be the case if you made changes to the application bundle or did not download from %3. Try "
             "downloading the application again from %4. The application will now quit.")

QString MissingResourceMessage(const QString& name) {
    // One arg call with all four values fills the markers in a single pass, so a "%1" inside a
    // file name is not replaced in turn.
    return kCouldNotLocate().arg(QCoreApplication::applicationName(), name, Maker::WebSite(), Maker::ProductsPage());
}

PicturePtr Blank(int size) {
    return Picture::Create(size, size, 32);
}

// The picture of an image file in the given format ("" = any Qt reads);
// nullptr when it cannot be decoded.
PicturePtr Decode(const QString& path, const QByteArray& format) {
    QImageReader reader(path, format);
    // Without a given format the content alone decides and the file's suffix is ignored. With
    // "png" detection is off, so a file in another format fails to decode.
    reader.setDecideFormatFromContent(format.isEmpty());
    const QImage image = reader.read();
    return image.isNull() ? nullptr : Picture::FromImage(image);
}
} // namespace

QString GetResourceFolder() {
    try {
        const QString folder = Folders::ResourcesFolder();
        if (folder.isEmpty()) {
            throw NilObjectException(QStringLiteral("The application has no Resources folder."));
        }
        return folder;
    }
    // The macro expands to the catch clause and so must directly follow the try block. Cascade
    // does not return, which is why no value is returned after it.
    QV_CASCADE(QStringLiteral("Resources.GetResourceFolder"))
}

namespace {
// The path the bundle gives for the name, whether or not the file exists.
QString PathFor(const QString& name) {
    // Only the first two fields count: "a.b.c" looks for "a.b", and "a" without a full stop looks
    // for "a" with no suffix.
    const QStringList fields = name.split(QLatin1Char('.'));
    const QString resource = fields.value(0);
    const QString type = fields.value(1);
    const QString folder = Folders::ResourcesFolder();
    if (folder.isEmpty()) {
        throw NilObjectException(QStringLiteral("The application has no Resources folder."));
    }
    const QString fileName = type.isEmpty() ? resource : resource + QLatin1Char('.') + type;
    const QString path = BundlePictures::FileFor(fileName);
    // When the bundle lookup gives nothing, the plain path in the Resources folder is the answer,
    // so callers have a path to test and must check for themselves that the file exists.
    return path.isEmpty() ? QDir(folder).absoluteFilePath(fileName) : path;
}
} // namespace

Result<QString> FindFile(const QString& name) {
    const QString path = PathFor(name);
    if (!QFileInfo::exists(path)) {
        return MGlobals::NoticeFailure(MissingResourceMessage(name)).Through(QStringLiteral("Resources.FindFile"));
    }
    return path;
}

QString GetFile(const QString& name) {
    // Declared outside the try block so that the handler can name the path; it is still empty when
    // PathFor itself threw.
    QString path;
    try {
        path = PathFor(name);
        if (!QFileInfo::exists(path)) {
            const Failures::Failure notice = MGlobals::NoticeFailure(MissingResourceMessage(name));
            if (const auto& show = AppRegistry::Get().missingResource) {
                show(notice);
            } else {
                Failures::Log(notice);
            }
            // Quit can return, and the path of the missing file then goes back to the caller.
            Quit();
        }
        return path;
    } catch (RuntimeException& e) {
        // The trail gains two lines here, first the method with the resource name, then the path
        // from Cascade, which rethrows the same exception.
        RuntimeExceptionPlus::setStackTrace(e, RuntimeExceptionPlus::stackTrace(e) + RuntimeExceptionPlus::EndOfLine() +
                                                   QStringLiteral("Resources.GetFile: Name: ") + name);
        RuntimeExceptionPlus::Cascade(e, QStringLiteral("Folderitem: ") + (FileCommands::FileIsOK(path)
                                                                               ? QFileInfo(path).absoluteFilePath()
                                                                               : QStringLiteral("nil")));
    }
}

PicturePtr GetPicture(const QString& name, const QString& maskName) {
    const QString f = GetFile(name);
    if (!FileCommands::FileIsOK(f)) {
        // The mask is not looked up when the picture itself is missing, so one call does not
        // report two files.
        return Blank(32);
    }
    PicturePtr picture = Decode(f, QByteArray());
    if (picture && !maskName.isEmpty()) {
        // A missing mask goes through GetFile as well and is reported and starts the quit like a
        // missing picture. A mask that cannot be decoded leaves the picture without one.
        const QString m = GetFile(maskName);
        if (FileCommands::FileIsOK(m)) {
            if (PicturePtr mask = Decode(m, QByteArray())) {
                picture->Mask(true)->Graphics()->DrawPicture(mask, 0, 0);
            }
        }
    }
    return picture;
}

PicturePtr GetPNGPicture(const QString& name) {
    try {
        const QString f = GetFile(name);
        if (!FileCommands::FileIsOK(f)) {
            return Blank(32);
        }
        PicturePtr picture = Decode(f, QByteArrayLiteral("png"));
        // The blank's size tells the cases apart: 32 for a missing file, 10 for one that does not
        // decode.
        return picture ? picture : Blank(10);
    }
    QV_CASCADE(QStringLiteral("Resources.GetPNGPicture: Name: ") + name)
}

PicturePtr GetTiffPicture(const QString& name) {
    const QString f = GetFile(name);
    if (!FileCommands::FileIsOK(f)) {
        return Blank(32);
    }
    // No format is forced, because the file found for a TIFF name may be a PNG.
    PicturePtr picture = Decode(f, QByteArray());
    return picture ? picture : Blank(10);
}

} // namespace Resources
