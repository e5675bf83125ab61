/*
 * Keeps one notice per window, found again by its object name among the window's direct children
 * rather than through a stored pointer. Tell makes it on first use as a child of the window, which
 * then owns and destroys it, and the notice's accessible name is the one place where the last news
 * is kept.
 */
#include "widgets/accessibility/ReaderNotice.h"

#include <QString>
#include <QWidget>

namespace {

const char* const kNoticeName = "qvReaderNotice";

class Notice : public QWidget {
public:
    explicit Notice(QWidget* window) : QWidget(window) {
        setObjectName(QString::fromLatin1(kNoticeName));
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setFocusPolicy(Qt::NoFocus);
        setGeometry(0, 0, 1, 1);
    }
};

Notice* NoticeOf(const QWidget* window) {
    return window ? window->findChild<Notice*>(QString::fromLatin1(kNoticeName), Qt::FindDirectChildrenOnly) : nullptr;
}

} // namespace

namespace ReaderNotice {

void Tell(QWidget* window, const QString& news) {
    // Empty news leaves an earlier notice and its name as they are, so Last still returns the
    // earlier news.
    if (!window || news.isEmpty()) {
        return;
    }
    Notice* notice = NoticeOf(window);
    if (!notice) {
        notice = new Notice(window);
    }
    // Hidden, named, shown: a reader hears a notification show with the news.
    notice->hide();
    notice->setAccessibleName(news);
    notice->show();
}

QString Last(const QWidget* window) {
    const Notice* notice = NoticeOf(window);
    return notice ? notice->accessibleName() : QString();
}

bool Is(const QObject* object) {
    return object && object->objectName() == QLatin1String(kNoticeName) && dynamic_cast<const Notice*>(object);
}

} // namespace ReaderNotice
