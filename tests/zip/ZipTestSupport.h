#pragma once
// Helpers of the ZIP tests: fixtures made by Python's zipfile and Info-ZIP in a
// fresh folder, and the checkers that read what we write.

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

namespace ziptest {

// Runs a Python snippet (Debian's python3) with the arguments as sys.argv[1:];
// the test fails when it exits non-zero. Answers its standard output.
QByteArray Py(const QString& code, const QStringList& args = {});
// Runs a program; the test fails when it is missing. Answers the exit code.
int Tool(const QString& name, const QStringList& args, QByteArray* out = nullptr, QByteArray* err = nullptr,
         const QString& workingDir = {});
QByteArray ReadFile(const QString& path);
void WriteFile(const QString& path, const QByteArray& bytes);
QByteArray Sha256(const QString& path);
// The entry names zipinfo -1 lists, in order.
QStringList ZipinfoNames(const QString& archive);
// The links below folder (relative paths) whose target, resolved by Python's
// os.path.realpath (dangling parts taken as written), lies outside the folder.
QStringList LinksLeadingOutside(const QString& folder);

} // namespace ziptest
