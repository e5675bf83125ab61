/*
 * Takes URLs apart and joins them as plain strings, without network access or percent decoding.
 * GoUpDirectory is the basic step; GoToRoot and ReplaceWholeBase repeat it until no dot is left,
 * and ResolveRelativeURL and GetDomainName build on them. The query is cut off before a walk
 * through the directories wherever its slashes and dots could mislead it.
 */
#include "common/mURLs.h"

#include <QRegularExpression>

namespace mURLs {

namespace {
constexpr Qt::CaseSensitivity CI = Qt::CaseInsensitive;

bool Begins(const QString& text, const char* prefix) {
    return text.startsWith(QLatin1String(prefix), CI);
}

bool SchemeMarkEarly(const QString& url) {
    // The mark must end within ten characters, so a scheme has at most seven, and a "://" far
    // along in a query does not count.
    return url.left(10).contains(QLatin1String("://"), CI);
}

QString RemoveFirst(const QString& text, const char* what) {
    const qsizetype i = text.indexOf(QLatin1String(what), 0, CI);
    if (i < 0) {
        return text;
    }
    QString result = text;
    return result.remove(i, static_cast<qsizetype>(qstrlen(what)));
}

bool Ordinary(const QString& segment) {
    return segment != QLatin1String(".") && segment != QLatin1String("..");
}
} // namespace

QString StripAllVariables(const QString& url) {
    const qsizetype q = url.indexOf(QLatin1Char('?'));
    return q < 0 ? url : url.left(q);
}

int GetURLTypeID(const QString& url) {
    static const struct {
        const char* prefix;
        int code;
    } schemes[] = {{"http:", 1}, {"https:", 1}, {"mailto:", 2}, {"javascript:", 3}, {"news:", 4},  {"gopher:", 5},
                   {"ftp:", 6},  {"file:", 7},  {"fax:", 0},    {"tel:", 0},        {"skype:", 0}, {"sip:", 0}};
    // Code 1 covers web addresses and relative links alike: "page?t=10:30" has its colon only in
    // the query and gives 1, while "abc:x" gives 0.
    for (const auto& s : schemes) {
        if (Begins(url, s.prefix)) {
            return s.code;
        }
    }
    // A relative link may carry a ":" in its query.
    return StripAllVariables(url).contains(QLatin1Char(':')) ? 0 : 1;
}

bool isFullURL(const QString& url) {
    if (GetURLTypeID(url) != 1) {
        return true;
    }
    // Type 1 may still be a relative link, so the beginning of the text decides.
    return SchemeMarkEarly(url) || Begins(url, "www.");
}

bool IsRemoteAddress(const QString& url) {
    return (SchemeMarkEarly(url) || Begins(url, "www.")) && !Begins(url, "file://");
}

QString GetCurrentDirectoryName(const QString& url) {
    if (url.endsWith(QLatin1Char('/'))) {
        return QString();
    }
    const qsizetype slash = url.lastIndexOf(QLatin1Char('/'));
    return slash < 0 ? url : url.mid(slash + 1);
}

QString GoUpDirectory(const QString& url) {
    QString t = url;
    t.chop(1);
    t.chop(GetCurrentDirectoryName(t).size());
    return t;
}

QString GoToRoot(const QString& url) {
    if (!IsRemoteAddress(url)) {
        return QString();
    }
    QString current = StripAllVariables(url);
    QString lastPiece;
    do {
        const QString previous = current;
        current = GoUpDirectory(previous);
        lastPiece = previous.mid(current.size());
    } while (current.contains(QLatin1Char('.')));
    return current + lastPiece;
}

QString ReplaceWholeBase(const QString& url) {
    QString t = url;
    do {
        t = GoUpDirectory(t);
    } while (t.contains(QLatin1Char('.')));
    return t;
}

QString ResolveRelativeURL(const QString& linkIn, const QString& baseIn) {
    QString base = StripAllVariables(baseIn);
    QString link = linkIn;
    if (isFullURL(link)) {
        return link;
    }
    QString separator;
    if (!base.endsWith(QLatin1Char('/'))) {
        if (GoToRoot(base).compare(base, CI) == 0) {
            separator = QStringLiteral("/");
        } else {
            base.chop(GetCurrentDirectoryName(base).size());
        }
    }

    // Leading dots and slashes.
    for (;;) {
        bool again = false;
        if (link.startsWith(QLatin1String("../"))) {
            const QString upper = GoUpDirectory(base);
            if (GoToRoot(base).size() <= upper.size()) {
                base = upper;
                link.remove(0, 3);
                again = true;
            } else {
                // Climbing would leave the root: drop every "../".
                link.remove(QLatin1String("../"));
            }
        } else if (link.startsWith(QLatin1String(".."))) {
            // ".." without a slash stays in the link.
        } else if (link.startsWith(QLatin1String("./"))) {
            // Takes both slashes of ".//", or the one left over would send the link to the root.
            link.remove(0, link.startsWith(QLatin1String(".//")) ? 3 : 2);
            again = true;
        } else if (link.startsWith(QLatin1String("."))) {
            // "." followed by anything else stays.
        } else if (link.startsWith(QLatin1String("//"))) {
            // Only the scheme part of the base stays, since the link brings its own host.
            base = ReplaceWholeBase(base);
            separator.clear();
            link.remove(0, 2);
        } else if (link.startsWith(QLatin1String("/"))) {
            base = GoToRoot(base);
            link.remove(0, 1);
        }
        if (!again || link.isEmpty() || !(link.startsWith(QLatin1Char('/')) || link.startsWith(QLatin1Char('.')))) {
            break;
        }
    }

    link.replace(QLatin1String("/./"), QLatin1String("/"));

    // Dot segments: "." goes, ".." takes the ordinary segment before it along;
    // a ".." with nothing ordinary before it stays.
    const QStringList segments = link.split(QLatin1Char('/'));
    QStringList kept;
    for (const QString& segment : segments) {
        if (segment == QLatin1String(".")) {
            continue;
        }
        // "a/../../b" becomes "../b": the first ".." removes "a", the second finds nothing to
        // remove and stays.
        if (segment == QLatin1String("..") && !kept.isEmpty() && Ordinary(kept.last())) {
            kept.removeLast();
            continue;
        }
        kept.append(segment);
    }
    return base + separator + kept.join(QLatin1Char('/'));
}

QString StripVariables(const QString& url, const QStringList& names) {
    const qsizetype q = url.indexOf(QLatin1Char('?'));
    if (q < 0) {
        return url;
    }
    const QString head = url.left(q);
    // With "&" at both ends the first and last variables match like the others. Removing b from
    // "a=1&b=2&c=3" leaves "&a=1&c=3&", whose outer marks are cut off below.
    QString variables = QLatin1Char('&') + url.mid(q + 1) + QLatin1Char('&');

    const QString value = QStringLiteral("\\=[a-z0-9\\.+_\\-%:/]*");
    QStringList alternatives;
    for (const QString& name : names) {
        alternatives.append(QLatin1Char('&') + QRegularExpression::escape(name) + value);
    }
    const QRegularExpression re(alternatives.join(QLatin1Char('|')), QRegularExpression::CaseInsensitiveOption);
    for (;;) {
        const QRegularExpressionMatch m = re.match(variables);
        // An empty list of names makes an empty pattern, which matches without length; stopping
        // there keeps the loop from running for ever.
        if (!m.hasMatch() || m.capturedLength() == 0) {
            break;
        }
        variables.remove(m.capturedStart(), m.capturedLength());
    }
    if (variables.startsWith(QLatin1Char('&'))) {
        variables.remove(0, 1);
    }
    if (variables.endsWith(QLatin1Char('&'))) {
        variables.chop(1);
    }
    return variables.isEmpty() ? head : head + QLatin1Char('?') + variables;
}

QString GetValueForVariable(const QString& url, const QString& name) {
    const qsizetype q = url.indexOf(QLatin1Char('?'));
    if (q < 0 || name.isEmpty()) {
        return QString();
    }
    // Only a whole parameter name counts: it starts the query or follows "&".
    const QString key = name + QLatin1Char('=');
    qsizetype at = url.indexOf(key, q + 1, CI);
    // Looking for "id" in "p?xid=1&id=2" passes over the hit inside "xid" and answers "2".
    while (at >= 0 && !(at == q + 1 || url.at(at - 1) == QLatin1Char('&'))) {
        at = url.indexOf(key, at + 1, CI);
    }
    if (at < 0) {
        return QString();
    }
    const qsizetype start = at + key.size();
    const qsizetype end = url.indexOf(QLatin1Char('&'), start);
    return end < 0 ? url.mid(start) : url.mid(start, end - start);
}

QString GetDomainName(const QString& url) {
    // GoToRoot answers an empty text for an address it does not see as remote, so a bare host gets
    // a scheme first.
    QString t = url.contains(QLatin1String("://"), CI) ? url : QStringLiteral("http://") + url;
    t = GoToRoot(t);
    t = RemoveFirst(t, "http://");
    t = RemoveFirst(t, "https://");
    if (Begins(t, "www.")) {
        t.remove(0, 4);
    }
    if (t.endsWith(QLatin1Char('/'))) {
        t.chop(1);
    }
    return t;
}

QString GetDomainNoSubDomain(const QString& url) {
    QString t = RemoveFirst(url, "http://");
    t = RemoveFirst(t, "https://");
    t = RemoveFirst(t, "www.");
    const qsizetype slash = t.indexOf(QLatin1Char('/'));
    if (slash >= 0) {
        t = t.left(slash);
    }
    const QStringList labels = t.split(QLatin1Char('.'));
    if (labels.size() < 3) {
        return t;
    }
    // Keeps names such as "a.co.uk", where the last two labels alone would name no single site.
    // "shop.a.com" fails the test and loses its first label.
    if (labels.size() == 3 && QStringLiteral("com,org,net,co,me,edu,gov,").contains(labels[1] + QLatin1Char(','), CI) &&
        labels[2].size() == 2) {
        return t;
    }
    return t.mid(labels[0].size() + 1);
}

} // namespace mURLs
