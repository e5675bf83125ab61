/*
 * Keeps at most one strip per table, found again by its object name instead of through a stored
 * pointer. ShowFor creates it on first need and afterwards only refills, shows or hides it.
 */
#include "ui/results/ResultsNotice.h"

#include "db/RankDB.h"

#include <QAbstractScrollArea>
#include <QEvent>
#include <QLabel>

namespace ResultsNotice {

namespace {

const char* const kNoticeName = "incompleteCheckNotice";

// Keeps the strip along the bottom of the viewport.
class NoticeStrip : public QLabel {
public:
    explicit NoticeStrip(QWidget* viewport) : QLabel(viewport) {
        setObjectName(QLatin1String(kNoticeName));
        setTextFormat(Qt::PlainText);
        setWordWrap(true);
        setMargin(4);
        setAutoFillBackground(true);
        setStyleSheet(QStringLiteral("background: #FFF4CE; color: #4A3B00; border-top: 1px solid #E0C060;"));
        // The viewport's resizes reach eventFilter this way; as its child, the strip is also
        // deleted with it.
        viewport->installEventFilter(this);
    }
    void Place() {
        QWidget* viewport = parentWidget();
        // The text wraps, so a narrower viewport needs a taller strip.
        const int height = heightForWidth(viewport->width());
        setGeometry(0, viewport->height() - height, viewport->width(), height);
        raise();
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == parentWidget() && event->type() == QEvent::Resize) {
            Place();
        }
        // Place only reacts to the resize; the event still goes on to the viewport.
        return QLabel::eventFilter(watched, event);
    }
};

} // namespace

QLabel* Label(QAbstractScrollArea& table) {
    return table.viewport()->findChild<QLabel*>(QLatin1String(kNoticeName), Qt::FindDirectChildrenOnly);
}

void Hide(QAbstractScrollArea& table) {
    if (QLabel* label = Label(table)) {
        label->hide();
    }
}

void ShowFor(QAbstractScrollArea& table, RankDB& db, qint64 urlId, const QString& date) {
    // An empty date skips the database and counts as no record.
    const std::optional<RankDB::CheckRun> run = date.isEmpty() ? std::nullopt : db.GetCheckRun(urlId, date);
    if (!run || run->Complete()) {
        Hide(table);
        return;
    }
    // The cast holds because the name looked up is the one NoticeStrip gives itself.
    auto* strip = static_cast<NoticeStrip*>(Label(table));
    if (!strip) {
        strip = new NoticeStrip(table.viewport());
    }
    strip->setText(RankDB::IncompleteCheckText(*run));
    // Must follow setText, since the height depends on the new sentence.
    strip->Place();
    strip->show();
}

} // namespace ResultsNotice
