/*
 * Turns semicolon-separated extension lists into dialog filters and keeps two shared file types,
 * filled by _Initialize or on first access.
 */
#include "common/Documents.h"

QStringList FileType::Suffixes() const {
    QStringList suffixes;
    for (QString s : Extensions.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        s = s.trimmed();
        // One leading dot is dropped, so ".jpg" and "jpg" both give "jpg"; an entry that is only a
        // dot ends up empty and is skipped.
        if (s.startsWith(QLatin1Char('.'))) {
            s.remove(0, 1);
        }
        if (!s.isEmpty()) {
            suffixes.append(s);
        }
    }
    return suffixes;
}

QString FileType::Filter() const {
    QStringList patterns;
    for (const QString& s : Suffixes()) {
        patterns.append(QStringLiteral("*.") + s);
    }
    return Name + QStringLiteral(" (") + patterns.join(QLatin1Char(' ')) + QLatin1Char(')');
}

namespace Documents {

namespace {
FileType& Text() {
    static FileType t;
    return t;
}
FileType& Image() {
    static FileType t;
    return t;
}
} // namespace

void _Initialize() {
    Text() = {QStringLiteral("TEXT"), QStringLiteral("txt"), QStringLiteral("TEXT"), QStringLiteral("????")};
    Image() = {QStringLiteral("IMAGE"), QStringLiteral(".jpg;.jpeg;.gif;.png"), QStringLiteral("????"),
               QStringLiteral("????")};
}

const FileType& TEXT() {
    // An empty name marks a type not yet filled; _Initialize assigns both objects in place, so
    // references handed out earlier stay valid.
    if (Text().Name.isEmpty()) {
        _Initialize();
    }
    return Text();
}

const FileType& image() {
    if (Image().Name.isEmpty()) {
        _Initialize();
    }
    return Image();
}

} // namespace Documents
