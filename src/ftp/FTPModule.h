#pragma once
// FTPModule: the stateless text and path routines the FTP client shares.
// Remote paths use "/" as separator; a path that begins with "/" is absolute.
// Remote paths compare with letter case (servers are case-sensitive); the
// text-file extensions compare without it.

#include <QString>
#include <QStringList>
#include <memory>

class FTPCommand;

namespace FTPModule {

// The text before / after the first occurrence of the separator; empty when the
// separator does not occur.
QString GetBefore(const QString& source, const QString& separator);
QString GetAfter(const QString& source, const QString& separator);
// The text between two double quotes (inner quotes stay as they are).
QString Quote(const QString& text);
// Both paths name the same folder: equal after dropping one trailing "/" each.
bool MatchDirectory(const QString& a, const QString& b);
// A short byte count: 1,023B, 1K, 1.0MB, 5.0GB (the user's number settings).
QString FormatBytes(double bytes);
// The parent folder of a path, made absolute against the current folder.
QString ParentDirectory(const QString& path, const QString& current);
// The last component of a path (one trailing "/" dropped).
QString NameFromPath(const QString& path);
// The path made absolute against the base folder.
QString RelativeToAbsolute(const QString& base, const QString& path);
// The folder named in the message of a 257 reply.
QString DirectoryFromResponse(const QString& message);
// The port of a passive reply: "229 ... (|||port|)" or "227 ... (h1,h2,h3,h4,p1,p2)";
// 0 when the reply names none. The host fields are never read.
quint16 PassivePort(int code, const QString& message);
// The shared list of extensions that travel in text mode (callers may add to it).
QStringList& TextExtensions();
// The file travels in text mode, judged by its name's extension.
bool IsTextFile(const QString& path);
// Makes a "CWD" to the target when it is not empty and differs from the current
// folder; answers whether it made one.
bool ChangeDirectories(const QString& target, const QString& current, std::shared_ptr<FTPCommand>& command);
// A name from a server listing that may be used as one local or remote path
// component: not empty, not "." or "..", and without "/", "\" or NUL.
bool IsSafeEntryName(const QString& name);

} // namespace FTPModule
