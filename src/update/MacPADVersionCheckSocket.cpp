/*
 * Fetches an update description over https and decides whether it names a newer version than the
 * running one. CheckVersion tests its arguments and sends the request; PageReceived follows
 * redirects and hands the body to ReadDescription. Outcomes, good or bad, end in returnError,
 * which shuts out later events through finished_ before it calls Finished. compareVersion settles
 * the order by splitting both versions into typed parts.
 */
#include "update/MacPADVersionCheckSocket.h"

#include "cf/CFCore.h"
#include "cf/PropertyList.h"
#include "update/CheckVersionStrings.h"
#include "update/UpdateUrls.h"

#include <memory>
#include <vector>

namespace {

// The value of a key of the description, the key matched in any letter case
// (an exact match first); borrowed, null when there is none.
CFCore::CFRef KeyValue(CFCore::CFRef dictionary, const QString& key) {
    if (CFCore::CFRef exact = CFCore::DictionaryValueForKey(dictionary, key)) {
        return exact;
    }
    std::vector<CFCore::CFRef> keys, values;
    CFCore::DictionaryKeysAndValues(dictionary, &keys, &values);
    for (std::size_t i = 0; i < keys.size(); ++i) {
        if (CFCore::TypeOf(keys[i]) == CFCore::kStringType &&
            CFCore::StringText(keys[i]).compare(key, Qt::CaseInsensitive) == 0) {
            return values[i];
        }
    }
    return nullptr;
}

bool IsDigit(QChar c) {
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

// The digits of a number part without its leading zeros.
QStringView Significant(QStringView digits) {
    qsizetype i = 0;
    while (i < digits.size() && digits[i] == QLatin1Char('0')) {
        ++i;
    }
    return digits.mid(i);
}

// -1, 0, 1 as a's value is below, equal to or above b's.
int CompareNumbers(const QString& a, const QString& b) {
    // Nothing is converted to an integer, so long numbers cannot overflow. Without leading zeros
    // the longer number is the larger, 10 over 9; at equal length character order is value order,
    // 12 below 15. Zeros alone become empty, so 0 equals 000.
    const QStringView x = Significant(a), y = Significant(b);
    if (x.size() != y.size()) {
        return x.size() < y.size() ? -1 : 1;
    }
    const int c = x.compare(y);
    return c < 0 ? -1 : c > 0 ? 1 : 0;
}

// The codes of getCharType are not in order of precedence, hence the mapping. In 1.2 against 1b2
// the second parts are a period and a text, so 1.2 is newer.
int Rank(int type) {
    // number above period above text
    return type == 1 ? 3 : type == 3 ? 2 : 1;
}

} // namespace

MacPADVersionCheckSocket::MacPADVersionCheckSocket(QObject* parent) : TimeOutSocket(parent) {}

QString MacPADVersionCheckSocket::DownloadURL(int index) const {
    return index >= 0 && index < pDownloadURLs.size() ? pDownloadURLs[index] : QString();
}

QString MacPADVersionCheckSocket::ChooseDownload(const QStringList& urls) {
    // The ending is the outer loop, so a .zip listed after a .dmg still wins. Text after the
    // ending, such as a query, prevents a match.
    for (const char* ending : {".zip", ".dmg"}) {
        for (const QString& url : urls) {
            if (url.endsWith(QLatin1String(ending), Qt::CaseInsensitive)) {
                return url;
            }
        }
    }
    return {};
}

void MacPADVersionCheckSocket::CheckVersion(const QString& url, const QString& currentVersion) {
    // Text parts compare case-sensitively, so both versions must be in lower case; ReadDescription
    // lowers the other one.
    pCurrentVersion = currentVersion.toLower();
    pNewVersion.clear();
    pReleaseNotes.clear();
    pErrorMessage.clear();
    // From here on an outcome can be reported again. The argument checks below report at once, so
    // OnFinished can run before CheckVersion returns.
    finished_ = false;
    if (url.isEmpty()) {
        returnError(1, QStringLiteral("URL was not given"));
        return;
    }
    if (pCurrentVersion.isEmpty()) {
        returnError(1, QStringLiteral("Current version was not given"));
        return;
    }
    if (!UpdateUrls::IsHttps(url)) {
        returnError(1, QStringLiteral("URL is not a secure (https) address"));
        return;
    }
    redirects_ = 0;
    SetMaxContentBytes(kMaxDescriptionBytes);
    Get(url, QString(), TimeOutMs);
}

// Ends a check with any code, 0 and 5 included. finished_ is set before Disconnect so that events
// from closing report nothing, and Finished comes last, when message and results are in place.
void MacPADVersionCheckSocket::returnError(int code, const QString& message) {
    pErrorMessage = message;
    finished_ = true;
    Disconnect();
    Finished(code);
}

void MacPADVersionCheckSocket::Finished(int code) {
    if (OnFinished) {
        OnFinished(code);
    }
}

void MacPADVersionCheckSocket::Error(int code) {
    // An event after the outcome must not report a second one.
    if (!finished_) {
        returnError(2, QStringLiteral("Socket error ") + QString::number(code));
    }
}

void MacPADVersionCheckSocket::TimedOut() {
    if (!finished_) {
        returnError(2, QStringLiteral("Socket error ") + QString::number(kTimedOutCode));
    }
}

void MacPADVersionCheckSocket::PageReceived(const QString& url, int status, const InternetHeaders& headers,
                                            const QByteArray& content) {
    if (finished_) {
        return;
    }
    if (UpdateUrls::IsRedirect(status)) {
        // redirects_ is passed by address and reset only in CheckVersion, so the count spans all
        // hops of one check.
        const Result<QString> next = UpdateUrls::RedirectTarget(url, headers, &redirects_);
        if (!next) {
            returnError(3, next.failure().message);
        } else {
            Get(*next, QString(), TimeOutMs);
        }
        return;
    }
    if (status != 200) {
        returnError(3, QString::number(status) + QStringLiteral(" error returned from server"));
        return;
    }
    const Description read = ReadDescription(content, pCurrentVersion);
    // Codes 3 and 4 bring no results; version and notes then stay empty, as CheckVersion left
    // them.
    if (read.code == 0 || read.code == 5) {
        pNewVersion = read.version;
        pReleaseNotes = read.releaseNotes;
        pProductPageURL = read.productPage;
        pDownloadURLs = read.downloads;
    }
    returnError(read.code, read.message);
}

MacPADVersionCheckSocket::Description MacPADVersionCheckSocket::ReadDescription(const QByteArray& content,
                                                                                const QString& currentVersion) {
    Description out;
    // Skips whatever precedes the XML header, such as a byte order mark. Lowering keeps the
    // length, so the index found also fits content.
    const qsizetype start = content.toLower().indexOf("<?xml");
    if (start < 0) {
        out.message = QStringLiteral("File was not valid XML");
        return out;
    }
    CFCore::CFRef root = PropertyList::ReadXML(content.mid(start)).valueOr(nullptr);
    // Releases the tree at every return; the values KeyValue hands out belong to it. A null root
    // is not passed to Release.
    const std::unique_ptr<CFCore::Object, void (*)(CFCore::CFRef)> owned(root, CFCore::Release);
    if (!root || CFCore::TypeOf(root) != CFCore::kDictionaryType) {
        out.message = QStringLiteral("File was not valid XML");
        return out;
    }
    const CFCore::CFRef version = KeyValue(root, QStringLiteral("productVersion"));
    // Set ahead of the two version checks, which both fail with 4; the result of compareVersion
    // replaces it at the end.
    out.code = 4;
    if (!version) {
        out.message = QStringLiteral("productVersion tag was not found");
        return out;
    }
    if (CFCore::TypeOf(version) != CFCore::kStringType) {
        out.message = QStringLiteral("string key after productVersion tag was not found");
        return out;
    }
    out.version = CFCore::StringText(version).toLower();
    const CFCore::CFRef notes = KeyValue(root, QStringLiteral("productReleaseNotes"));
    out.releaseNotes = CFCore::TypeOf(notes) == CFCore::kStringType ? CFCore::StringText(notes)
                                                                    : CheckVersionStrings::kReleaseNotesUnavailable();
    const CFCore::CFRef page = KeyValue(root, QStringLiteral("productPageURL"));
    out.productPage = CFCore::TypeOf(page) == CFCore::kStringType ? CFCore::StringText(page) : QString();
    const CFCore::CFRef urls = KeyValue(root, QStringLiteral("productDownloadURL"));
    // A single string instead of an array gives no downloads, and elements that are not strings
    // are left out. The order is kept, and ChooseDownload takes the first match.
    if (CFCore::TypeOf(urls) == CFCore::kArrayType) {
        for (std::size_t i = 0; i < CFCore::ArrayCount(urls); ++i) {
            const CFCore::CFRef url = CFCore::ArrayValueAt(urls, i);
            if (CFCore::TypeOf(url) == CFCore::kStringType) {
                out.downloads.append(CFCore::StringText(url));
            }
        }
    }
    if (compareVersion(out.version, currentVersion)) {
        out.code = 5;
        out.message = QStringLiteral("New version found");
    } else {
        out.code = 0;
        out.message = QStringLiteral("No new version");
    }
    return out;
}

QString MacPADVersionCheckSocket::translateEntities(const QString& text) {
    QString out = text;
    out.replace(QStringLiteral("&lt;"), QStringLiteral("<"), Qt::CaseInsensitive);
    out.replace(QStringLiteral("&gt;"), QStringLiteral(">"), Qt::CaseInsensitive);
    out.replace(QStringLiteral("&quot;"), QStringLiteral("\""), Qt::CaseInsensitive);
    // The ampersand comes last; replaced first, an escaped entity such as &amp;lt; would be
    // decoded twice.
    out.replace(QStringLiteral("&amp;"), QStringLiteral("&"), Qt::CaseInsensitive);
    return out;
}

int MacPADVersionCheckSocket::getCharType(const QString& part) {
    if (part == QLatin1String(".")) {
        return 3;
    }
    // The loop below looks for a digit above 0, so a lone 0 needs its own case; without it
    // splitVersion would cut 10 into 1 and 0.
    if (part == QLatin1String("0")) {
        return 1;
    }
    // A number that does not begin the text, or begins it with the value 0, is text.
    for (qsizetype i = 0; i < part.size() && IsDigit(part[i]); ++i) {
        if (part[i] != QLatin1Char('0')) {
            return 1;
        }
    }
    return 2;
}

void MacPADVersionCheckSocket::splitVersion(const QString& version, QStringList& parts) {
    parts.clear();
    QString current = version.left(1);
    for (qsizetype i = 1; i < version.size(); ++i) {
        const QString c = version.mid(i, 1);
        const QString before = version.mid(i - 1, 1);
        // The second test gives each period its own part; the type test alone would join the two
        // in 1..2.
        if (getCharType(c) != getCharType(before) || before == QLatin1String(".")) {
            parts.append(current);
            current = c;
        } else {
            current += c;
        }
    }
    // Also runs for an empty version, so the list holds at least one part, possibly an empty one.
    parts.append(current);
}

bool MacPADVersionCheckSocket::compareVersion(const QString& newVersion, const QString& current) {
    QStringList fresh, old;
    splitVersion(newVersion, fresh);
    splitVersion(current, old);
    const qsizetype common = qMin(fresh.size(), old.size());
    for (qsizetype i = 0; i < common; ++i) {
        const int oldType = getCharType(old[i]);
        const int newType = getCharType(fresh[i]);
        if (oldType != newType) {
            return Rank(newType) > Rank(oldType);
        }
        int c = 0;
        if (newType == 1) {
            c = CompareNumbers(fresh[i], old[i]);
        } else if (newType == 2) {
            c = fresh[i].compare(old[i]);
        }
        if (c != 0) {
            return c > 0;
        }
    }
    if (fresh.size() == old.size()) {
        return false;
    }
    // All common parts are equal here, so the first surplus part decides. 1.2.1 beats 1.2, as its
    // surplus starts with a period; 1.2b1 loses to 1.2, as its surplus is text. With 1.2 new and
    // 1.2b1 current both flags are false, so the result is true.
    const bool newIsLonger = fresh.size() > old.size();
    const QString& surplus = newIsLonger ? fresh[common] : old[common];
    const bool longerWins = getCharType(surplus) != 2;
    return newIsLonger == longerWins;
}
