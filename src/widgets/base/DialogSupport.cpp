/*
 * Runs windows as modal sheets and gives dialogs their field and key handling. RunSheet blocks its
 * caller in a local event loop that a filter on the sheet ends. LimitText corrects a field's text
 * after each change, and the wrap mode it sets is what DialogKeys later reads to tell a one-line
 * field from one that needs Return for itself.
 */
#include "widgets/base/DialogSupport.h"

#include "widgets/base/Window.h"

#include <QEventLoop>
#include <QKeyEvent>
#include <QLabel>
#include <QTextEdit>

namespace {

// Ends a modal wait when its window hides or goes.
class HideWatcher : public QObject {
public:
    // The loop is not owned and must outlive the watcher; RunSheet declares it first for that
    // reason.
    explicit HideWatcher(QEventLoop* loop) : loop_(loop) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        // Only observes: the event still goes on to the window.
        if (event->type() == QEvent::Hide || event->type() == QEvent::Close) {
            loop_->quit();
        }
        return QObject::eventFilter(watched, event);
    }

private:
    QEventLoop* loop_;
};

// A caption's words, as a field it names is read by them.
QString CaptionName(const QString& caption) {
    // "&Save && Load: " becomes "Save & Load". A lone ampersand at the very end has nothing to
    // mark and is kept.
    QString words;
    for (qsizetype i = 0; i < caption.size(); ++i) {
        // "&&" paints one ampersand; a single one marks the access key.
        if (caption.at(i) == QLatin1Char('&') && i + 1 < caption.size()) {
            ++i;
        }
        words += caption.at(i);
    }
    // Trimmed before the colon test, so that spaces after the colon do not hide it, and again
    // afterwards for spaces before it.
    words = words.trimmed();
    if (words.endsWith(QLatin1Char(':'))) {
        words.chop(1);
    }
    return words.trimmed();
}

} // namespace

namespace DialogSupport {

void RunSheet(Window* sheet, QWidget* parent) {
    if (!sheet) {
        return;
    }
    // The sheet may be destroyed while the loop runs; the guard then turns null and the cleanup is
    // skipped.
    QPointer<Window> guard(sheet);
    if (parent && sheet->parentWidget() != parent) {
        // Changing the parent hides a widget, so this has to come before the sheet is shown and
        // the watcher installed.
        sheet->setParent(parent->window(), Qt::Sheet | Qt::Dialog);
    }
    sheet->setWindowModality(parent ? Qt::WindowModal : Qt::ApplicationModal);
    // Closed while it runs, the sheet stays readable until its caller has taken
    // the answer.
    sheet->HoldDeletion(true);
    QEventLoop loop;
    HideWatcher watcher(&loop);
    sheet->installEventFilter(&watcher);
    QObject::connect(sheet, &QObject::destroyed, &loop, &QEventLoop::quit);
    sheet->ShowWindow();
    // If the sheet was dismissed while being shown, its Hide has already passed, and a quit before
    // exec has no effect: the loop would wait forever.
    if (sheet->isVisible()) {
        loop.exec();
    }
    if (guard) {
        guard->removeEventFilter(&watcher);
        guard->HoldDeletion(false);
    }
}

void LimitText(QTextEdit* field, int maxChars, bool allowLineEnds, bool allowTabs) {
    field->setAcceptRichText(false);
    field->setTabChangesFocus(!allowTabs);
    if (!allowLineEnds) {
        field->setLineWrapMode(QTextEdit::NoWrap);
        field->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        field->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    }
    QObject::connect(field, &QTextEdit::textChanged, field, [field, maxChars, allowLineEnds, allowTabs] {
        const QString text = field->toPlainText();
        QString clean = text;
        if (!allowLineEnds) {
            clean.remove(QLatin1Char('\n')).remove(QLatin1Char('\r')).remove(QChar(0x2029));
        }
        if (!allowTabs) {
            clean.remove(QLatin1Char('\t'));
        }
        // Counted after the removals; a negative maxChars means no limit. With 5 and no line ends,
        // "ab", a line end and "cdef" become "abcde".
        if (maxChars >= 0 && clean.size() > maxChars) {
            clean.truncate(maxChars);
        }
        // Text that is already acceptable is left alone, since setPlainText would reset the cursor
        // and the undo history.
        if (clean != text) {
            const QSignalBlocker block(field);
            field->setPlainText(clean);
            field->moveCursor(QTextCursor::End);
            Q_EMIT field->textChanged(); // the owner's change handler sees the kept text
        }
    });
}

void NameByCaption(QLabel* caption, QWidget* field) {
    caption->setBuddy(field);
    field->setAccessibleName(CaptionName(caption->text()));
}

} // namespace DialogSupport

DialogKeys::DialogKeys(QWidget* window) : QObject(window) {
    Watch(window);
}

void DialogKeys::Watch(QWidget* widget) {
    widget->installEventFilter(this);
}

bool DialogKeys::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        const auto* edit = qobject_cast<QTextEdit*>(watched);
        // A text edit that wraps keeps Return as a line end; one set to NoWrap, as LimitText does
        // for one-line fields, leaves it to the dialog.
        const bool multiLine = edit && edit->lineWrapMode() != QTextEdit::NoWrap;
        if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) && !multiLine && OnReturn) {
            // When the handler answers false, the key continues to the watched widget as usual.
            if (OnReturn()) {
                return true;
            }
        } else if (key->key() == Qt::Key_Escape && OnEscape) {
            if (OnEscape()) {
                return true;
            }
        }
    }
    return QObject::eventFilter(watched, event);
}
