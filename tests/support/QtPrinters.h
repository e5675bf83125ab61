#pragma once
// Readable failure output for Qt's texts and bytes: a failing comparison shows
// the values ("two" and not "2-byte object <32-00>"). Every test file is
// compiled with this header included first (qv_test), so each comparison of a
// QString prints the same way everywhere.

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <ostream>

namespace qvtest {

// Bytes as a C string literal would show them: printable ASCII as it is, the
// quote and the backslash escaped, anything else as \xNN.
inline void PrintBytes(const QByteArray& bytes, std::ostream* os) {
    static const char digits[] = "0123456789abcdef";
    *os << '"';
    for (const char c : bytes) {
        const auto u = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            *os << '\\' << c;
        } else if (u >= 0x20 && u < 0x7f) {
            *os << c;
        } else if (c == '\n') {
            *os << "\\n";
        } else {
            *os << "\\x" << digits[u >> 4] << digits[u & 0xf];
        }
    }
    *os << '"';
}

} // namespace qvtest

// A text as its UTF-8, quoted; a null text reads so, apart from an empty one.
inline void PrintTo(const QString& s, std::ostream* os) {
    if (s.isNull()) {
        *os << "(null QString)";
        return;
    }
    *os << '"' << s.toStdString() << '"';
}

inline void PrintTo(const QByteArray& bytes, std::ostream* os) {
    qvtest::PrintBytes(bytes, os);
}

inline void PrintTo(const QStringList& list, std::ostream* os) {
    *os << '{';
    for (qsizetype i = 0; i < list.size(); ++i) {
        *os << (i ? ", " : "");
        PrintTo(list[i], os);
    }
    *os << '}';
}
