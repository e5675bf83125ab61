#pragma once
// Reading keyword lists: the text of a keyword list file (its encoding found
// from a byte-order mark, else UTF-8, else Windows-1252), the keywords
// of a file (separated by commas or tabs when the first line holds one, and by
// line ends), and the keywords of pasted or dropped text (one a line). Every
// keyword is trimmed; empty ones and repeats (letter case ignored) are left out.

#include <QByteArray>
#include <QSet>
#include <QString>
#include <QStringList>

namespace KeywordImport {

// A file that is UTF-8 but for a few bytes stays UTF-8: those bytes read as
// U+FFFD, and *invalidLines (when given) counts the lines that held them. A
// file with no valid multi-byte UTF-8 sequence, or more bad bytes than good
// sequences, is read as Windows-1252.
QString DecodeText(const QByteArray& bytes, int* invalidLines = nullptr);
// A keyword as stored: NUL characters taken out, then trimmed (a line of NULs
// is an empty keyword, so none).
QString CleanKeyword(const QString& piece);
// The keywords of a keyword list file's text.
QStringList SplitFileText(const QString& text);
// The keywords of a text with one keyword a line (CR, LF or CR LF).
QStringList SplitLines(const QString& text);
// The key under which two keywords count as the same.
inline QString Key(const QString& keyword) {
    return keyword.toCaseFolded();
}

} // namespace KeywordImport
