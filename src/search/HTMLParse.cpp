#include "search/HTMLParse.h"

#include "common/StringFunctions.h"
#include "runtime/Localization.h"

#include <QRegularExpression>

void TagAttributes::SetValue(const QString& key, const QString& value) {
    for (auto& e : entries_) {
        if (e.first.compare(key, Qt::CaseInsensitive) == 0) {
            e.second = value;
            return;
        }
    }
    entries_.append({key, value});
}

bool TagAttributes::HasKey(const QString& key) const {
    for (const auto& e : entries_) {
        if (e.first.compare(key, Qt::CaseInsensitive) == 0) {
            return true;
        }
    }
    return false;
}

QString TagAttributes::Lookup(const QString& key, const QString& defaultValue) const {
    for (const auto& e : entries_) {
        if (e.first.compare(key, Qt::CaseInsensitive) == 0) {
            return e.second;
        }
    }
    return defaultValue;
}

QStringList TagAttributes::Keys() const {
    QStringList out;
    for (const auto& e : entries_) {
        out << e.first;
    }
    return out;
}

namespace {
// A developer's notice of a method no caller reaches, kept word for word and
// left out of the translations.
const char* const kEncodingNotImplemented = "HTMLParese.GetHTMLFileEncoding Not IMplemented";

// Positions are 1-based as in the rest of the scanner; 0 means "not found".
int Find(const QString& s, QChar c, int from) {
    if (from < 1) {
        from = 1;
    }
    if (from > s.size()) {
        return 0;
    }
    return int(s.indexOf(c, from - 1)) + 1;
}

bool IsSpace(QChar c) {
    return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r' || c == u'\v' || c == u'\f';
}

// Line ends to blanks, tabs removed, white space around "=" removed — in one
// linear pass.
QString Normalise(const QString& tag) {
    QString out;
    out.reserve(tag.size() + 1);
    if (!tag.startsWith(u'<')) {
        out += u'<';
    }
    const int n = int(tag.size());
    for (int i = 0; i < n; ++i) {
        QChar c = tag[i];
        if (c == u'\r') {
            if (i + 1 < n && tag[i + 1] == u'\n') {
                ++i;
            }
            c = u' ';
        } else if (c == u'\n') {
            c = u' ';
        } else if (c == u'\t') {
            continue;
        }
        if (c == u'=') {
            while (!out.isEmpty() && IsSpace(out.back())) {
                out.chop(1);
            }
            out += u'=';
            while (i + 1 < n && IsSpace(tag[i + 1])) {
                ++i;
            }
            continue;
        }
        out += c;
    }
    return out;
}

} // namespace

int HTMLParse::FindCharInSet(int start, const QString& source, const QString& set) {
    if (set.isEmpty()) {
        return 0;
    }
    for (int i = qMax(1, start); i <= source.size(); ++i) {
        if (set.contains(source[i - 1], Qt::CaseInsensitive)) {
            return i;
        }
    }
    return 0;
}

TagAttributes HTMLParse::ParseTag(const QString& tag) {
    TagAttributes dict;
    const QString s = Normalise(tag);
    const int n = int(s.size());
    auto at = [&s, n](int i) { return i >= 1 && i <= n ? s[i - 1] : QChar(); };
    auto mid = [&s](int from, int to) { return to >= from ? s.mid(from - 1, to - from + 1) : QString(); };

    int p = StringFunctions::FindEither(s, QStringLiteral(" "), QStringLiteral(">"), 1);
    if (p == 0) {
        p = n + 1;
    }
    TagName = mid(2, p - 1);
    if (TagName.endsWith(u'/')) {
        TagName.chop(1);
    }
    if (TagName.startsWith(u'/')) {
        IsEndingTag = true;
        ActualTagName = TagName.mid(1);
    } else if (TagName.startsWith(u'!')) {
        ActualTagName = mid(2, n - 1);
        IsComment = true;
        return dict;
    } else {
        ActualTagName = TagName;
    }
    if (s.endsWith(QLatin1String("/>")) || s.endsWith(u'/')) {
        IsXHTMLTag = true;
    }
    if (s.startsWith(QLatin1String("<?xml"), Qt::CaseInsensitive)) {
        IsXMLDeclarationTag = true;
    }

    // The next "=" at or after a position, remembered so that a long run of
    // blanks is not searched again and again.
    int eqFrom = -1, eqPos = 0;
    auto nextEq = [&](int from) {
        if (eqFrom < 0 || from < eqFrom || (eqPos != 0 && from > eqPos)) {
            eqPos = Find(s, u'=', from);
            eqFrom = from;
        }
        return eqPos;
    };

    int i = p;
    while (i <= n) {
        if (at(i) != u' ') {
            ++i;
            continue;
        }
        const int e = nextEq(i + 1);
        const int b = Find(s, u' ', i + 1);
        if (b > 0 && b < e) {
            const QString name = mid(i + 1, b - 1);
            if (!name.isEmpty()) {
                dict.SetValue(name, QString());
            }
            i = b;
            continue;
        }
        if (e == 0) {
            break;
        }
        const QString name = mid(i + 1, e - 1).trimmed();
        const QChar open = at(e + 1);
        int valueStart, closer;
        bool quoted = open == u'"' || open == u'\'';
        if (quoted) {
            valueStart = e + 2;
            closer = Find(s, open, e + 2);
        } else {
            valueStart = e + 1;
            closer = Find(s, u' ', e + 2);
        }
        int valueEnd = closer > 0 ? closer - 1 : n - 1;
        QString value = mid(valueStart, valueEnd);
        if (value.contains(QLatin1String("<?php"), Qt::CaseInsensitive)) {
            const int q = int(s.indexOf(QLatin1String("?>"), valueStart - 1)) + 1;
            if (q > 0) {
                const QChar opening = quoted ? open : at(valueStart);
                const int r = Find(s, opening, q + 1);
                if (r > 0) {
                    closer = r;
                    valueEnd = r - 1;
                    value = mid(valueStart, valueEnd);
                }
            }
        }
        dict.SetValue(name, value);
        if (closer == 0) {
            break;
        }
        i = quoted ? closer + 1 : closer;
    }
    return dict;
}

QString HTMLParse::DictVal(const TagAttributes& dict, const QString& key, const QString& defaultValue) {
    return dict.Lookup(key, defaultValue);
}

QString HTMLParse::RecreateTag(const TagAttributes& dict) const {
    QString out = QStringLiteral("<") + TagName;
    for (const auto& e : dict.Entries()) {
        if (e.first.isEmpty()) {
            continue;
        }
        out += u' ' + e.first + u'=';
        if (!e.second.isEmpty()) {
            out += u'"' + e.second + u'"';
        }
    }
    if (IsXHTMLTag) {
        out += QStringLiteral(" /");
    }
    if (IsXMLDeclarationTag) {
        out += u'?';
    }
    out += u'>';
    return out;
}

Result<QString> HTMLParse::GetHTMLFileEncoding() const {
    const Failures::Failure note{QString::fromLatin1(kEncodingNotImplemented), QString(), Failures::Severity::Note};
    if (OnFailure) {
        OnFailure(note);
    }
    return note;
}

bool HTMLParse::ParseHTML(const QString& text) const {
    Q_UNUSED(text);
    return false;
}

QStringList HTMLParse::Tags(const QString& page) {
    static const QRegularExpression re(QStringLiteral("<.*?>"), QRegularExpression::DotMatchesEverythingOption);
    QStringList out;
    auto it = re.globalMatch(page);
    while (it.hasNext()) {
        out << it.next().captured(0);
    }
    return out;
}
