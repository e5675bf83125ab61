/*
 * Cuts remote paths, server replies and file names into the pieces the FTP client needs, and
 * formats byte counts. The path functions build on one another: NameFromPath and ParentDirectory
 * drop one trailing slash first, and ParentDirectory ends in RelativeToAbsolute. The reply parsers
 * cut with GetBefore and GetAfter, whose empty result for a missing separator turns into an empty
 * folder or port 0. The list behind TextExtensions stays between calls, and IsTextFile reads it
 * afresh each time.
 */
#include "ftp/FTPModule.h"

#include "ftp/FTPCommand.h"
#include "runtime/Localization.h"

#include <QLocale>
#include <cmath>

namespace FTPModule {

QString GetBefore(const QString& source, const QString& separator) {
    const qsizetype at = source.indexOf(separator);
    return at < 0 ? QString() : source.left(at);
}

QString GetAfter(const QString& source, const QString& separator) {
    const qsizetype at = source.indexOf(separator);
    return at < 0 ? QString() : source.mid(at + separator.size());
}

QString Quote(const QString& text) {
    return QLatin1Char('"') + text + QLatin1Char('"');
}

namespace {
// The units of a byte count.
//: Unit written straight after a file size in bytes ("512B"); keep it short.
QV_LOCALIZED(kBytes, "FTPModule", "B")
//: Unit written straight after a file size in kilobytes ("12K"); keep it short.
QV_LOCALIZED(kKilobytes, "FTPModule", "K")
//: Unit written straight after a file size in megabytes ("1.5MB"); keep it short.
QV_LOCALIZED(kMegabytes, "FTPModule", "MB")
//: Unit written straight after a file size in gigabytes ("2.0GB"); keep it short.
QV_LOCALIZED(kGigabytes, "FTPModule", "GB")

QString DropOneSlash(const QString& path) {
    // One slash at most goes: "/a//" becomes "/a/", and "/" becomes an empty string, which callers
    // have to expect.
    return path.endsWith(QLatin1Char('/')) ? path.chopped(1) : path;
}
} // namespace

bool MatchDirectory(const QString& a, const QString& b) {
    return DropOneSlash(a) == DropOneSlash(b);
}

QString FormatBytes(double bytes) {
    QLocale locale;
    QLocale plain = locale;
    // Only counts below 1024 keep digit grouping; 1047552 bytes reads 1023K, not 1,023K.
    plain.setNumberOptions(QLocale::OmitGroupSeparator);
    if (!std::isnan(bytes) && bytes < 1024.0) {
        return locale.toString(std::llround(bytes)) + kBytes();
    }
    // Kilobytes round to whole numbers, so 1536 bytes (1.5) reads 2K, while megabytes and
    // gigabytes keep one decimal. NaN is kept out of each limit test and ends in the gigabyte
    // branch.
    if (!std::isnan(bytes) && bytes < 1048576.0) {
        return plain.toString(std::llround(bytes / 1024.0)) + kKilobytes();
    }
    if (!std::isnan(bytes) && bytes < 1073741824.0) {
        return plain.toString(bytes / 1048576.0, 'f', 1) + kMegabytes();
    }
    return plain.toString(bytes / 1073741824.0, 'f', 1) + kGigabytes();
}

QString NameFromPath(const QString& path) {
    const QString p = DropOneSlash(path);
    const qsizetype at = p.lastIndexOf(QLatin1Char('/'));
    return at < 0 ? p : p.mid(at + 1);
}

QString ParentDirectory(const QString& path, const QString& current) {
    QString p = DropOneSlash(path);
    const QString last = NameFromPath(path);
    // Counts components by slashes: "/a" has 2, the first one empty, and its parent is the root.
    // "a" has 1 and names no parent, so the current folder is the answer.
    const qsizetype fields = p.count(QLatin1Char('/')) + 1;
    if (fields == 2 && p.startsWith(QLatin1Char('/'))) {
        return QStringLiteral("/");
    }
    if (p.isEmpty() || fields < 2) {
        return current;
    }
    // Cuts the last name and the slash before it: "/a/b" gives "/a", and "a/b" gives "a", which is
    // then joined to the current folder.
    p = p.left(p.size() - last.size() - 1);
    return RelativeToAbsolute(current, p);
}

QString RelativeToAbsolute(const QString& base, const QString& path) {
    if (path.startsWith(QLatin1Char('/'))) {
        return path;
    }
    // The result is absolute only if the base is; "." and ".." components are not resolved.
    QString result = base;
    if (!result.endsWith(QLatin1Char('/'))) {
        result += QLatin1Char('/');
    }
    return result + path;
}

QString DirectoryFromResponse(const QString& message) {
    if (message.contains(QLatin1Char('"'))) {
        return GetBefore(GetAfter(message, QStringLiteral("\"")), QStringLiteral("\""));
    }
    // Without quotes, the first word of the message is taken as the folder.
    const qsizetype blank = message.indexOf(QLatin1Char(' '));
    return blank < 0 ? message : message.left(blank);
}

quint16 PassivePort(int code, const QString& message) {
    quint16 port = 0;
    if (code == 229) {
        // (|||port|): the delimiter is the first character inside the brackets.
        const QString inner = GetBefore(GetAfter(message, QStringLiteral("(")), QStringLiteral(")"));
        if (!inner.isEmpty()) {
            // Splitting "|||5001|" at "|" gives three empty fields and then the port, at index 3.
            // A missing or non-numeric field converts to 0.
            port = quint16(inner.split(inner[0]).value(3).toUInt());
        }
    } else {
        QString inner = GetAfter(message, QStringLiteral("("));
        if (inner.contains(QLatin1Char('('))) {
            inner = GetBefore(inner, QStringLiteral("("));
        }
        inner = GetBefore(inner, QStringLiteral(")"));
        const QStringList fields = inner.split(QLatin1Char(','));
        // The port arrives as two bytes, high byte first: "(10,0,0,1,19,137)" gives 19 * 256 + 137
        // = 5001.
        port = quint16(fields.value(4).trimmed().toUInt() * 256 + fields.value(5).trimmed().toUInt());
    }
    return port;
}

QStringList& TextExtensions() {
    static QStringList extensions;
    // The defaults are filled in whenever the list is empty, so a caller that clears it gets them
    // back on the next call.
    if (extensions.isEmpty()) {
        extensions = QStringLiteral("txt cgi htm html shtml xml xsl php php3 js css asp java c cp cpp m h pl py rb sh")
                         .split(QLatin1Char(' '));
    }
    return extensions;
}

bool IsTextFile(const QString& path) {
    const QString name = NameFromPath(path);
    if (name.isEmpty()) {
        return false;
    }
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    // A name without a dot counts as its own extension, so a file called "sh" is text; "notes."
    // has an empty one and is not.
    const QString extension = dot < 0 ? name : name.mid(dot + 1);
    if (extension.isEmpty()) {
        return false;
    }
    return TextExtensions().contains(extension, Qt::CaseInsensitive);
}

bool ChangeDirectories(const QString& target, const QString& current, std::shared_ptr<FTPCommand>& command) {
    // The comparison is exact, so "/a/" against "/a" still makes a command. On false, the caller's
    // command pointer is left as it was.
    if (target.isEmpty() || target == current) {
        return false;
    }
    command = std::make_shared<FTPCommand>(QStringLiteral("CWD"), target);
    return true;
}

bool IsSafeEntryName(const QString& name) {
    if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String("..")) {
        return false;
    }
    return !name.contains(QLatin1Char('/')) && !name.contains(QLatin1Char('\\')) && !name.contains(QChar(0));
}

} // namespace FTPModule
