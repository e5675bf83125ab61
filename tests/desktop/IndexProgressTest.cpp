// A start with a large file of an earlier version on a real desktop: the
// window that says the results are being indexed comes up centred on the
// screen's work area, in front and active, its texts whole; a screenshot taken
// from the X server shows it drawn; it closes by itself once the indexes are
// made, and the main window comes up on the file with them.

#include "AppFixture.h"
#include "Context.h"
#include "TestSupport.h"
#include "TextFit.h"
#include "X11Probe.h"

#include "app/App.h"
#include "db/DBGlobals.h"
#include "db/RankDB.h"
#include "prefs/Preferences.h"
#include "runtime/Dialogs.h"
#include "runtime/Folders.h"
#include "ui/main/WNDMain.h"
#include "widgets/base/Window.h"
#include "widgets/shell/MenuBar1.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QLabel>
#include <QPointer>
#include <QSet>
#include <QTemporaryDir>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>

namespace {

// Just over the number of check rows above which the indexes are made at
// start-up, with progress, instead of while the file opens.
constexpr qint64 kStartupCheckRows = RankDB::kManyChecks + 5000;

QStringList LongIndexNames() {
    return {QString::fromLatin1(RankDB::kOwnResultsIndex), QString::fromLatin1(RankDB::kAllResultsIndex)};
}

// The data folder's database as an earlier version left it: one website's
// weekly checks on five engines, without the indexes that read every row.
QString MakeLargeEarlierFile() {
    const QString folder = QDir(Folders::ApplicationSupportFolder()).filePath(QStringLiteral("Quorvane"));
    EXPECT_TRUE(QDir().mkpath(folder));
    {
        RankDB db;
        db.inHibitMsgBox = true;
        db.NewDB(QStringLiteral("Ostrelle"), folder);
        db.CommitDB();
    }
    const QString file = QDir(folder).filePath(QStringLiteral("Ostrelle"));
    const QString make =
        QStringLiteral("BEGIN;"
                       "DROP INDEX %1; DROP INDEX %2;"
                       "INSERT INTO urls (id,url) VALUES (500,'http://www.large.test/');"
                       "WITH RECURSIVE k(i) AS (SELECT 1 UNION ALL SELECT i+1 FROM k WHERE i<1000) "
                       "INSERT INTO keywords (id,urlId,keyword) SELECT 50000+i,500,'large keyword '||i FROM k;"
                       "WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i+1 FROM n WHERE i<%3) "
                       "INSERT INTO checks (keywordId,found,urlId,seId,rank,title,foundurl,dateChecked) "
                       "SELECT 50001+(i/5)%1000, 1, 500, 1+i%5, 1+i%50, 'Title '||i, 'http://www.large.test/'||i, "
                       "datetime('2025-01-06 09:00:00', '+'||(7*(i/5000))||' days') FROM n;"
                       "COMMIT; PRAGMA wal_checkpoint(TRUNCATE);")
            .arg(LongIndexNames().at(0), LongIndexNames().at(1))
            .arg(kStartupCheckRows - 1);
    QByteArray err;
    EXPECT_EQ(qvtest::RunProgram(qvtest::RequireTool(QStringLiteral("sqlite3")), {file, make}, nullptr, &err), 0)
        << err.toStdString();
    return file;
}

int LongIndexCount(const QString& file) {
    return qvtest::SqliteQuery(file, QStringLiteral("SELECT count(*) FROM sqlite_master WHERE type='index' AND "
                                                    "name IN ('%1','%2')")
                                         .arg(LongIndexNames().at(0), LongIndexNames().at(1)))
        .toInt();
}

// Calls `look` with the progress window once it shows, from inside the loop
// that runs while the indexes are made: the window stays up until it returns.
class ProgressWatch : public QObject {
public:
    explicit ProgressWatch(std::function<void(QWidget*)> look) : look_(std::move(look)) {}
    bool seen = false;

protected:
    bool eventFilter(QObject* object, QEvent* event) override {
        if (event->type() == QEvent::Show && !seen && object->isWidgetType() &&
            object->objectName() == QLatin1String("DatabaseIndexProgress")) {
            seen = true;
            QPointer<QWidget> window = static_cast<QWidget*>(object);
            QTimer::singleShot(0, this, [this, window] {
                if (window) {
                    look_(window);
                }
            });
        }
        return false;
    }

private:
    std::function<void(QWidget*)> look_;
};

class IndexProgressDesktop : public qvtest::AppFixture {
protected:
    void SetUp() override {
        ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb"))
            << "the desktop tests run on X11 with a window manager: scripts/desktop-session";
        ASSERT_TRUE(probe.Connected()) << "no X server at DISPLAY";
        // Nothing else comes up at start: no version check, no definitions update.
        EXPECT_TRUE(Preferences::Load().ok());
        Preferences::SetBooleanValue(QStringLiteral("Check_Version"), false);
        Preferences::SetStringValue(QStringLiteral("Current_Version"), QCoreApplication::applicationVersion());
        Preferences::SetDoubleValue(QStringLiteral("ses_updated"), 4e9);
        EXPECT_TRUE(Preferences::Save().ok());
        // The start reads them afresh.
        nextRun.NewRun();
        Dialogs::ClearMessageLog();
        session.AnswerMessages([this](const Dialogs::MessageRequest& r) {
            messages << r.message;
            return Dialogs::Button::Cancel;
        });
        StartApp(false);
    }
    X11Probe probe;
    qvtest::Context nextRun;
    QStringList messages;
};

} // namespace

TEST_F(IndexProgressDesktop, ALargeEarlierFileIsIndexedBehindAProgressWindowThenTheMainWindowOpens) {
    const QString file = MakeLargeEarlierFile();
    ASSERT_EQ(LongIndexCount(file), 0);
    ASSERT_TRUE(RankDB::IndexesMissing(file));

    bool looked = false;
    ProgressWatch watch([&](QWidget* progress) {
        looked = true;
        // Nothing but the progress shows before the file is ready.
        EXPECT_TRUE(WNDMain::Peek() == nullptr || !WNDMain::Peek()->isVisible()) << "the main window is up already";
        // Centred on the work area: Qt places it, the window manager frames
        // it where it was placed (its title bar may shift it by its height).
        const std::optional<QRect> frame = probe.SettledFrame(progress);
        const QRect area = probe.WorkArea();
        ASSERT_TRUE(frame) << "the progress window was not framed";
        const QMargins extents = probe.FrameExtents(X11Probe::Id(progress));
        const QString where = QStringLiteral("frame %1 on a work area of %2x%3+%4+%5")
                                  .arg(QStringLiteral("%1x%2+%3+%4")
                                           .arg(frame->width())
                                           .arg(frame->height())
                                           .arg(frame->x())
                                           .arg(frame->y()))
                                  .arg(area.width())
                                  .arg(area.height())
                                  .arg(area.x())
                                  .arg(area.y());
        EXPECT_TRUE(area.contains(*frame)) << qPrintable(where);
        EXPECT_LE(std::abs(frame->center().x() - area.center().x()), std::max(extents.left(), extents.right()) + 2)
            << qPrintable(where);
        EXPECT_LE(std::abs(frame->center().y() - area.center().y()), std::max(extents.top(), extents.bottom()) + 2)
            << qPrintable(where);
        // In front of everything, and the active window, titled.
        const QList<X11Probe::WindowId> stacking = probe.Stacking();
        ASSERT_FALSE(stacking.isEmpty());
        EXPECT_EQ(stacking.last(), X11Probe::Id(progress)) << "not on top";
        EXPECT_TRUE(X11Probe::WaitUntil([&] { return probe.ActiveWindow() == X11Probe::Id(progress); }))
            << "not the active window";
        EXPECT_EQ(probe.Name(X11Probe::Id(progress)), progress->windowTitle());
        // Every text whole, the message with the file's path too.
        const QList<TextFit::Overflow> clipped = TextFit::Sweep(progress);
        EXPECT_TRUE(clipped.isEmpty()) << qPrintable(TextFit::Describe(clipped));
        const QLabel* message = progress->findChild<QLabel*>();
        ASSERT_NE(message, nullptr);
        EXPECT_TRUE(message->text().contains(file));
        EXPECT_LE(message->sizeHint().width(), message->width());
        // What the screen shows: the window's content drawn inside its frame,
        // not a blank or a black rectangle.
        const QImage screen =
            X11Probe::Screenshot(QDir(X11Probe::ShotsFolder()).filePath(QStringLiteral("index-progress.png")));
        ASSERT_FALSE(screen.isNull()) << "no screenshot";
        EXPECT_EQ(screen.size(), probe.Root().size());
        const QImage shown = screen.copy(frame->marginsRemoved(extents));
        QSet<QRgb> colours;
        for (int y = 0; y < shown.height(); y += 2) {
            for (int x = 0; x < shown.width(); x += 2) {
                colours.insert(shown.pixel(x, y));
            }
        }
        EXPECT_GE(colours.size(), 8) << "the window's area holds " << colours.size() << " colours";
    });
    qApp->installEventFilter(&watch);
    // Opened from the event loop, as Run() opens it.
    QTimer::singleShot(0, app, [this] { app->Open(); });
    EXPECT_TRUE(qvtest::WaitUntil([&] { return WNDMain::Peek() && WNDMain::Peek()->isVisible(); }))
        << "the main window never opened";
    qApp->removeEventFilter(&watch);
    EXPECT_TRUE(watch.seen) << "the progress window never showed";
    EXPECT_TRUE(looked);

    // The indexes were made, the window closed by itself, and the main window
    // is up on the file with them.
    for (QWidget* w : QApplication::topLevelWidgets()) {
        EXPECT_FALSE(w->objectName() == QLatin1String("DatabaseIndexProgress") && w->isVisible());
    }
    EXPECT_EQ(LongIndexCount(file), 2);
    EXPECT_FALSE(RankDB::IndexesMissing(file));
    EXPECT_TRUE(messages.isEmpty()) << messages.join(QStringLiteral(" / ")).toStdString();
    ASSERT_NE(WNDMain::Peek(), nullptr);
    EXPECT_TRUE(probe.SettledFrame(WNDMain::Peek()));
}
