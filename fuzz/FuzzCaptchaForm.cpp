// A blocking page as an engine sends it: the first line is the page's address,
// the rest the page. The picture's and the form's addresses read from it are
// absolute http or https addresses or nothing, and the code sent with the
// form's fields reads back as exactly those fields and the code.

#include "search/CaptchaSession.h"

#include <QUrl>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {

bool WebAddress(const QString& address) {
    if (address.isEmpty()) {
        return true;
    }
    const QUrl url(address);
    const QString scheme = url.scheme().toLower();
    return url.isValid() && (scheme == QLatin1String("http") || scheme == QLatin1String("https"));
}

// What a server reads of a form-encoded body.
QList<QPair<QString, QString>> ReadBack(const QByteArray& body) {
    QList<QPair<QString, QString>> out;
    for (const QByteArray& pair : body.split('&')) {
        const qsizetype equals = pair.indexOf('=');
        out.append({QString::fromUtf8(QByteArray::fromPercentEncoding(pair.left(equals))),
                    QString::fromUtf8(QByteArray::fromPercentEncoding(pair.mid(equals + 1)))});
    }
    return out;
}

// A text as it travels: as UTF-8 (a lone surrogate goes as a replacement character).
QString Sent(const QString& text) {
    return QString::fromUtf8(text.toUtf8());
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray input(reinterpret_cast<const char*>(data), qsizetype(size));
    const qsizetype line = input.indexOf('\n');
    if (line < 0) {
        return 0;
    }
    const QString pageUrl = QString::fromUtf8(input.left(line));
    const QString page = QString::fromUtf8(input.mid(line + 1));
    const CaptchaForm form = CaptchaForm::FromPage(page, pageUrl);
    if (!WebAddress(form.imageUrl) || !WebAddress(form.action)) {
        std::abort(); // a picture or form address that is not on the web
    }
    if (form.method != QLatin1String("GET") && form.method != QLatin1String("POST") && !form.method.isEmpty()) {
        std::abort();
    }
    const QString code = page.left(8);
    QList<QPair<QString, QString>> expected;
    for (const auto& field : form.fields) {
        expected.append({Sent(field.first), Sent(field.second)});
    }
    expected.append({Sent(form.codeField), Sent(code)});
    if (ReadBack(form.Encoded(code)) != expected) {
        std::abort(); // the fields or the code read back otherwise
    }
    return 0;
}
