#include "Session.h"

#include <QClipboard>
#include <QCoreApplication>
#include <QDir>
#include <QFont>
#include <QGuiApplication>
#include <QImage>
#include <QMimeData>
#include <QPalette>
#include <QReadLocker>
#include <QtCore/private/qcoreapplication_p.h>
#ifdef QV_TEST_WIDGETS
#include <QApplication>
#include <QPointer>
#include <QStyle>
#include <QWidget>
#endif

#include <algorithm>
#include <clocale>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <string>
#include <sys/resource.h>
#include <sys/stat.h>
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

// The mask of the modes of new files. Reading it sets it: it is read under
// the strictest mask and put straight back.
mode_t FileModeMask() {
    const mode_t mask = ::umask(077);
    ::umask(mask);
    return mask;
}

// The size no file of the process may grow beyond (a full disk's stand-in,
// FileSizeLimit.h), and what the signal of a write past it does.
rlimit FileSizeLimitNow() {
    rlimit limit{};
    ::getrlimit(RLIMIT_FSIZE, &limit);
    return limit;
}

struct sigaction FileSizeSignal() {
    struct sigaction action {};
    ::sigaction(SIGXFSZ, nullptr, &action);
    return action;
}

// Who receives Qt's messages. Qt answers it only as it installs another: the
// one it answers goes straight back.
QtMessageHandler MessageHandler() {
    const QtMessageHandler handler = qInstallMessageHandler(nullptr);
    qInstallMessageHandler(handler);
    return handler;
}

// What the clipboard holds, where the process may read it: the offscreen
// platform's clipboard is the process's own; on a desktop only what the
// process put there is read, never another program's, which answers in its
// own time.
struct Clip {
    bool read = false;
    QList<std::pair<QString, QByteArray>> data;
    QImage image;
    bool operator==(const Clip&) const = default;
};

Clip Clipboard() {
    const QClipboard* clipboard = QGuiApplication::clipboard();
    Clip clip;
    clip.read = clipboard->ownsClipboard() || QGuiApplication::platformName() == QLatin1String("offscreen");
    if (const QMimeData* d = clip.read ? clipboard->mimeData() : nullptr) {
        for (const QString& format : d->formats()) {
            clip.data.emplace_back(format, d->data(format));
        }
        if (d->hasImage()) {
            clip.image = qvariant_cast<QImage>(d->imageData());
        }
    }
    return clip;
}

void SetClipboard(const Clip& clip) {
    QClipboard* clipboard = QGuiApplication::clipboard();
    if (clip.data.isEmpty() && clip.image.isNull()) {
        clipboard->clear();
        return;
    }
    auto* d = new QMimeData;
    for (const auto& [format, bytes] : clip.data) {
        d->setData(format, bytes);
    }
    if (!clip.image.isNull()) {
        d->setImageData(clip.image);
    }
    clipboard->setMimeData(d);
}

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
    mode_t fileModeMask = FileModeMask();
    rlimit fileSizeLimit = FileSizeLimitNow();
    struct sigaction fileSizeSignal = FileSizeSignal();
    std::string cLocale = std::setlocale(LC_ALL, nullptr);
    QtMessageHandler messageHandler = MessageHandler();
    Clip clipboard = Clipboard();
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
    ::umask(s.fileModeMask);
    // The limit goes before its signal's handler, so no write past it meets
    // the handler the program began with.
    if (const rlimit limit = FileSizeLimitNow();
        limit.rlim_cur != s.fileSizeLimit.rlim_cur || limit.rlim_max != s.fileSizeLimit.rlim_max) {
        ::setrlimit(RLIMIT_FSIZE, &s.fileSizeLimit);
    }
    if (const struct sigaction action = FileSizeSignal();
        action.sa_handler != s.fileSizeSignal.sa_handler || action.sa_flags != s.fileSizeSignal.sa_flags) {
        ::sigaction(SIGXFSZ, &s.fileSizeSignal, nullptr);
    }
    if (s.cLocale != std::setlocale(LC_ALL, nullptr)) {
        std::setlocale(LC_ALL, s.cLocale.c_str());
    }
    qInstallMessageHandler(s.messageHandler);
    if (const Clip clip = Clipboard(); clip.read && clip != s.clipboard) {
        SetClipboard(s.clipboard);
    }
}

#ifdef QV_TEST_WIDGETS
namespace {

// Ends every window that shows while the test's windows close: a sheet or a
// message box a close opens runs a loop of its own, which nobody would answer.
class EndShownWindows : public QObject {
protected:
    bool eventFilter(QObject* o, QEvent* e) override {
        if (e->type() == QEvent::Show && o->isWidgetType()) {
            auto* w = static_cast<QWidget*>(o);
            if (w->isWindow() && !w->windowFlags().testFlag(Qt::Popup)) {
                std::fprintf(stderr, "%s showed as the test's windows closed; it was ended\n",
                             w->metaObject()->className());
                // Once its loop runs: hidden, the loop ends.
                QMetaObject::invokeMethod(
                    w,
                    [window = QPointer<QWidget>(w)] {
                        if (!window) {
                            return;
                        }
                        if (auto* asWindow = qobject_cast<Window*>(window.data())) {
                            asWindow->CloseWindowWithoutAsking();
                        }
                        if (window) {
                            window->hide();
                        }
                    },
                    Qt::QueuedConnection);
            }
        }
        return false;
    }
};

} // namespace

void CloseWindows() {
    AppRegistry::Calls& registry = AppRegistry::Get();
    const auto messages = registry.messageResponder;
    const auto modals = registry.modalResponder;
    if (!messages) {
        Dialogs::SetMessageResponder([](const Dialogs::MessageRequest& r) {
            return r.cancelVisible ? Dialogs::Button::Cancel : Dialogs::Button::Action;
        });
    }
    Dialogs::SetModalResponder([modals](const QString& kind, const QVariantMap& args) {
        if (modals) {
            if (std::optional<QVariant> answer = modals(kind, args)) {
                return answer;
            }
        }
        return std::optional<QVariant>(QVariant());
    });
    EndShownWindows ender;
    qApp->installEventFilter(&ender);
    for (int i = 0; i < 100 && QApplication::activePopupWidget(); ++i) {
        QApplication::activePopupWidget()->close();
    }
    // A window that closes may close others, or open one: the list is read
    // again until none is left.
    for (int round = 0; round < 100 && !Window::AllWindows().isEmpty(); ++round) {
        QList<QPointer<Window>> open;
        for (Window* w : Window::AllWindows()) {
            open << w;
        }
        for (const QPointer<Window>& w : open) {
            if (w) {
                w->CloseWindowWithoutAsking();
            }
        }
    }
    // A modal dialog of no window of the program's (a file dialog, a message
    // box shown for real) goes too.
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (w->isVisible() && w->isModal() && !qobject_cast<Window*>(w)) {
            w->hide();
        }
    }
    Pump(5);
    qApp->removeEventFilter(&ender);
    registry.messageResponder = messages;
    registry.modalResponder = modals;
}
#endif

} // namespace qvtest
