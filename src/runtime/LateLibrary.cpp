#include "runtime/LateLibrary.h"

#include "runtime/Localization.h"

#include "QvPaths.h"
#include <QCoreApplication>
#include <QFileInfo>

namespace {
//: A feature could not start: %1 the feature ("Spelling"), %2 the library's
//: file name, %3 the system's reason.
QV_LOCALIZED(kLibraryMissing, "LateLibrary", "%1 is not available: the library %2 could not be loaded (%3).")
//: %1 the feature, %2 the library's file name, %3 the missing function's name.
QV_LOCALIZED(kFunctionMissing, "LateLibrary",
             "%1 is not available: the library %2 does not have the function %3 (it is not the version this "
             "program was built for).")
} // namespace

// The library is opened by its file name alone, so the loader's search path
// finds it as it finds a library the program links.
LateLibrary::LateLibrary(QString fileName, QString feature)
    : library_(std::move(fileName)), feature_(std::move(feature)) {}

bool LateLibrary::Load(std::initializer_list<Function> functions) {
    if (state_ != State::NotTried) {
        return state_ == State::Loaded;
    }
    state_ = State::Failed;
    if (!library_.load()) {
        failure_ = kLibraryMissing().arg(feature_, library_.fileName(), library_.errorString());
        return false;
    }
    for (const Function& f : functions) {
        const QFunctionPointer found = library_.resolve(f.name_);
        if (!found) {
            failure_ = kFunctionMissing().arg(feature_, library_.fileName(), QString::fromLatin1(f.name_));
            return false;
        }
        f.set_(found);
    }
    state_ = State::Loaded;
    return true;
}

QString LateLibrary::ModulePath(const QString& name) {
    const QString file = name + QStringLiteral(".so");
    if (QCoreApplication::instance()) {
        const QString installed = QCoreApplication::applicationDirPath() + QStringLiteral("/../lib/quorvane/") + file;
        if (QFileInfo::exists(installed)) {
            return QFileInfo(installed).absoluteFilePath();
        }
    }
    return QStringLiteral(QV_BINARY_DIR "/modules/") + file;
}
