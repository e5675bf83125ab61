#include "Session.h"

#include <QCoreApplication>
#include <QDir>
#include <QFont>
#include <QGuiApplication>
#include <QPalette>
#include <QReadLocker>
#include <QtCore/private/qcoreapplication_p.h>
#ifdef QV_TEST_WIDGETS
#include <QApplication>
#include <QStyle>
#endif

#include <algorithm>
#include <cstring>
#include <ctime>
#include <string>
#include <unistd.h>
#include <utility>
#include <vector>

namespace qvtest {

namespace {

// Every variable, sorted by name.
using Variables = std::vector<std::pair<std::string, std::string>>;

Variables Environment() {
    Variables all;
    for (char** v = environ; *v; ++v) {
        const char* equals = std::strchr(*v, '=');
        if (equals) {
            all.emplace_back(std::string(*v, std::size_t(equals - *v)), std::string(equals + 1));
        }
    }
    std::sort(all.begin(), all.end());
    return all;
}

// Sets back the variables of `saved` that `now` lacks or holds otherwise, and
// unsets those `saved` did not have.
void RestoreEnvironment(const Variables& saved, const Variables& now) {
    auto s = saved.begin();
    auto n = now.begin();
    while (s != saved.end() || n != now.end()) {
        if (n == now.end() || (s != saved.end() && s->first < n->first)) {
            qputenv(s->first.c_str(), QByteArray::fromStdString(s->second));
            ++s;
        } else if (s == saved.end() || n->first < s->first) {
            qunsetenv(n->first.c_str());
            ++n;
        } else {
            if (s->second != n->second) {
                qputenv(s->first.c_str(), QByteArray::fromStdString(s->second));
            }
            ++s;
            ++n;
        }
    }
}

// The translators installed, latest first. Qt lists them for no one but
// itself: the list is read from its own record of the application.
QList<QTranslator*> Translators() {
    auto* d = static_cast<QCoreApplicationPrivate*>(QObjectPrivate::get(QCoreApplication::instance()));
    const QReadLocker lock(&d->translateMutex);
    return d->translators;
}

#ifdef QV_TEST_WIDGETS
QString StyleName() {
    return QApplication::style()->name();
}
#endif

template <typename Value> bool Same(const Value& a, const Value& b) {
    return a == b && a.resolveMask() == b.resolveMask();
}

} // namespace

struct ProcessSettings::Saved {
    QString name = QCoreApplication::applicationName();
    QString version = QCoreApplication::applicationVersion();
    QString organization = QCoreApplication::organizationName();
    QString domain = QCoreApplication::organizationDomain();
#ifdef QV_TEST_WIDGETS
    QString style = StyleName();
    QString styleSheet = qApp->styleSheet();
#endif
    QFont font = QGuiApplication::font();
    QPalette palette = QGuiApplication::palette();
    Variables environment = Environment();
    QList<QTranslator*> translators = Translators();
    QString current = QDir::currentPath();
};

ProcessSettings::ProcessSettings() : saved_(std::make_unique<const Saved>()) {}

ProcessSettings::~ProcessSettings() = default;

void ProcessSettings::Restore() const {
    const Saved& s = *saved_;
    for (QTranslator* t : Translators()) {
        if (!s.translators.contains(t)) {
            QCoreApplication::removeTranslator(t);
        }
    }
    if (QCoreApplication::applicationName() != s.name) {
        QCoreApplication::setApplicationName(s.name);
    }
    if (QCoreApplication::applicationVersion() != s.version) {
        QCoreApplication::setApplicationVersion(s.version);
    }
    if (QCoreApplication::organizationName() != s.organization) {
        QCoreApplication::setOrganizationName(s.organization);
    }
    if (QCoreApplication::organizationDomain() != s.domain) {
        QCoreApplication::setOrganizationDomain(s.domain);
    }
#ifdef QV_TEST_WIDGETS
    // A style sheet puts a style of its own over the one set by name: the
    // sheet goes first, the style is set under it, then the sheet comes back.
    if (qApp->styleSheet() != s.styleSheet || StyleName().compare(s.style, Qt::CaseInsensitive) != 0) {
        qApp->setStyleSheet(QString());
        if (StyleName().compare(s.style, Qt::CaseInsensitive) != 0) {
            QApplication::setStyle(s.style);
        }
        qApp->setStyleSheet(s.styleSheet);
    }
#endif
    // The style brings its palette: the application's comes after it.
    if (!Same(QGuiApplication::palette(), s.palette)) {
        QGuiApplication::setPalette(s.palette);
    }
    if (!Same(QGuiApplication::font(), s.font)) {
#ifdef QV_TEST_WIDGETS
        QApplication::setFont(s.font);
#else
        QGuiApplication::setFont(s.font);
#endif
    }
    if (QDir::currentPath() != s.current) {
        QDir::setCurrent(s.current);
    }
    const Variables now = Environment();
    if (now != s.environment) {
        RestoreEnvironment(s.environment, now);
        // The C library's local time follows TZ only when told.
        tzset();
    }
}

} // namespace qvtest
