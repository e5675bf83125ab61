#pragma once
// The desktop tests' fixture: a main window on a real X server with a window
// manager (scripts/desktop-session), seeded with engines and results, and the
// checks every desktop test makes of a window from X11 itself: its frame lies
// whole on the work area and, with sweepTexts, no text is wider or taller
// than its control and no caption stands apart from its field.

#include "Context.h"
#include "FtpTestSupport.h"
#include "MainFixture.h"
#include "TextFit.h"
#include "X11Probe.h"

#include "prefs/Preferences.h"
#include "ui/publish/WNDFTPUpload.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>

#include <functional>
#include <optional>

inline QString Describe(const std::optional<QRect>& r) {
    if (!r) {
        return QStringLiteral("(not framed)");
    }
    return QStringLiteral("%1x%2+%3+%4").arg(r->width()).arg(r->height()).arg(r->x()).arg(r->y());
}

class Desktop : public MainFixture {
protected:
    qvtest::Context context;
    void SetUp() override {
        ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb"))
            << "the desktop tests run on X11 with a window manager: scripts/desktop-session";
        ASSERT_TRUE(probe.Connected()) << "no X server at DISPLAY";
        MainFixture::SetUp();
        // Nothing a window starts may leave this machine.
        context.Change([&](AppContext& c) { c.makerBase = QStringLiteral("https://127.0.0.1:9"); });
        // The windows show for real: no test answers them.
        session.AnswerModals(nullptr);
        SeedDesktop();
        main = Open();
        Select(main, alpha);
        app->UpdateMenus();
        Check(QStringLiteral("main window"), main);
        // A first start offers the engine definitions update; each test opens
        // the windows it is about itself.
        CloseAllBut(main);
    }
    void TearDown() override {
        MainFixture::TearDown();
        context.Reset();
    }

    // Enough engines for the rank check window, and results for the table,
    // the graph and the history.
    void SeedDesktop() {
        for (int i = 0; i < 50; ++i) {
            db()->SQLExecute(QStringLiteral("INSERT INTO searchengines (name,url,country,parsecode) VALUES(?,?,?,?)"),
                             {QStringLiteral("Engine %1").arg(i), QStringLiteral("http://127.0.0.1:9/?q=%KEYWORD%"),
                              QStringLiteral("Test"), QStringLiteral("<a href=\"(.*?)\">")});
        }
        Seed();
        const qint64 engine = db()->GetSearchEngineIDForName(QStringLiteral("Engine 0"));
        int rank = 1;
        for (const QString& keyword : {QStringLiteral("red shoes"), QStringLiteral("blue hats")}) {
            db()->SQLExecute(
                QStringLiteral("INSERT INTO checks (urlId,keywordId,seId,found,rank,foundurl,title,dateChecked) "
                               "VALUES(?,?,?,1,?,?,?,?)"),
                {alpha, kw[keyword], engine, rank++, QStringLiteral("http://www.alpha.test/a/long/page/address.html"),
                 QStringLiteral("A page title that is long enough to need room"),
                 QStringLiteral("2026-12-01 10:00:00")});
        }
        db()->CommitDB();
    }

    // A check that asks the engine on 127.0.0.1 without pauses, at most 20
    // results on at most two pages.
    static void QuickChecks() {
        for (const char* key : {"Connection_Delay", "URL_Connection_Delay", "URL_Min_Connection_Delay",
                                "Random_Seconds_Connection_Delay"}) {
            Preferences::SetIntegerValue(QString::fromLatin1(key), 0);
        }
        Preferences::SetIntegerValue(QStringLiteral("Max_Results"), 20);
        Preferences::SetIntegerValue(QStringLiteral("Query_Times"), 2);
    }

    // Waits for the window manager to frame the window, then checks that the
    // frame lies on the work area and that every text fits its control.
    void Check(const QString& what, QWidget* w) {
        ASSERT_NE(w, nullptr) << qPrintable(what) << " did not open";
        const std::optional<QRect> frame = probe.SettledFrame(w);
        const QRect area = probe.WorkArea();
        EXPECT_TRUE(frame && area.contains(*frame)) << qPrintable(what) << ": frame " << qPrintable(Describe(frame))
                                                    << " on a work area of " << qPrintable(Describe(area));
        if (!sweepTexts) {
            return;
        }
        const QList<TextFit::Overflow> clipped = TextFit::Sweep(w);
        EXPECT_TRUE(clipped.isEmpty()) << qPrintable(what) << " at " << QApplication::font().pointSizeF()
                                       << " pt clips:\n"
                                       << qPrintable(TextFit::Describe(clipped));
        const QStringList apart = TextFit::CaptionGaps(w);
        EXPECT_TRUE(apart.isEmpty()) << qPrintable(what) << " at " << QApplication::font().pointSizeF()
                                     << " pt: captions apart from their fields:\n"
                                     << qPrintable(apart.join(QLatin1Char('\n')));
    }

    // A window that runs in a loop of its own (a sheet, a modal dialog): it is
    // checked and closed from inside that loop. open() returns once it closed.
    void CheckModal(const QString& what, const std::function<void()>& open, const std::function<Window*()>& find) {
        bool seen = false;
        QObject timerContext;
        QTimer::singleShot(0, &timerContext, [&] {
            Window* w = nullptr;
            seen = qvtest::WaitUntil([&] { return (w = find()) && w->isVisible(); });
            if (!seen) {
                // Whatever shows instead is named and ended, so the test goes on.
                if (QWidget* other = QApplication::activeModalWidget()) {
                    ADD_FAILURE() << qPrintable(what) << ": " << other->metaObject()->className() << " showed instead";
                    other->hide();
                }
                return;
            }
            if (w) {
                Check(what, w);
                // Hidden, the sheet's loop ends and its owner closes it.
                w->hide();
            }
        });
        open();
        EXPECT_TRUE(seen) << qPrintable(what) << " never showed";
    }

    // A click of the user's at a point of the screen. Two clicks on a title
    // bar within the window manager's double-click time (openbox: 500 ms)
    // maximise the window, and the next click then lands on whatever lies
    // there now: each click waits until the last one is long past.
    void ClickAt(const QPoint& p) {
        if (lastClick.isValid() && lastClick.elapsed() < kPastDoubleClickMs) {
            qvtest::Pump(static_cast<int>(kPastDoubleClickMs - lastClick.elapsed()));
        }
        const QStringList args{QStringLiteral("mousemove"), QString::number(p.x()), QString::number(p.y()),
                               QStringLiteral("click"), QStringLiteral("1")};
        ASSERT_EQ(qvtest::RunProgram(qvtest::RequireTool(QStringLiteral("xdotool")), args), 0);
        lastClick.start();
    }
    static constexpr qint64 kPastDoubleClickMs = 800;
    QElapsedTimer lastClick;

    void CloseAllBut(QWidget* keep) {
        for (Window* w : Window::AllWindows()) {
            if (w != keep) {
                w->CloseWindowNow();
            }
        }
        qvtest::Pump(1);
    }

    // FTP Accounts grows below its fields for the status of an upload: one
    // that fails at once (no server named) and, against a real FTP server, one
    // refused at login and one refused at the folder (the fields usable again
    // at once, the answer shown). The grown window lies whole on the screen, shows
    // every control whole inside it without overlaps, and its texts fit.
    void CheckFTPUploads(QWidget* owner) {
        ftptest::PyFtpd server;
        ASSERT_NE(server.port, 0);
        const QString file = qvtest::WriteHomeFile(QStringLiteral("report.pdf"), QByteArrayLiteral("%PDF-1.4\n"));
        struct Upload {
            const char* what;
            const char* server;
            const char* password;
            const char* directory;
            const char* status; // the start of the status line it ends with
        };
        const Upload uploads[] = {
            {"missing server", "", "secret", "", ""},
            {"refused login", "127.0.0.1", "wrong", "", "Authentication failed"},
            {"refused folder", "127.0.0.1", "secret", "no/such/folder", ""},
        };
        for (const Upload& u : uploads) {
            const QString what = QStringLiteral("FTP accounts after a %1").arg(QLatin1String(u.what));
            WNDFTPUpload* ftp = WNDFTPUpload::Get();
            ftp->SetDefaultPort(server.port);
            ftp->ShowMe(file, owner);
            Check(QStringLiteral("FTP accounts"), ftp);
            const std::optional<QRect> before = probe.SettledFrame(ftp);
            ftp->TXTServer->setText(QLatin1String(u.server));
            ftp->TXTName->setText(QStringLiteral("user"));
            ftp->TXTPass->setText(QLatin1String(u.password));
            ftp->TXTDir->setText(QLatin1String(u.directory));
            ftp->txtfileName->setText(QStringLiteral("report.pdf"));
            ftp->BTNUpload_Action(); // Upload is disabled without a server
            const QString status = QLatin1String(u.status);
            const bool ended = qvtest::WaitUntil([&] {
                const QString shown = ftp->TXTResponse->text();
                return !shown.isEmpty() && shown != QLatin1String(":") && shown != QLatin1String("Connecting") &&
                       shown != QLatin1String("Logged In") && !shown.startsWith(QLatin1String("Uploading")) &&
                       shown.startsWith(status);
            });
            EXPECT_TRUE(ended) << qPrintable(what) << ": the status reads \"" << qPrintable(ftp->TXTResponse->text())
                               << "\"";
            const std::optional<QRect> grown = probe.SettledFrame(ftp);
            EXPECT_TRUE(before && grown && grown->height() > before->height())
                << qPrintable(what) << ": the window did not grow from " << qPrintable(Describe(before)) << " to "
                << qPrintable(Describe(grown));
            const bool texts = sweepTexts;
            sweepTexts = true;
            Check(what, ftp);
            sweepTexts = texts;
            const QStringList layout = TextFit::LaidOutApart(ftp->Content());
            EXPECT_TRUE(layout.isEmpty()) << qPrintable(what) << ":\n" << qPrintable(layout.join(QLatin1Char('\n')));
            for (const QWidget* row : QList<const QWidget*>{ftp->TXTResponse, ftp->PBBytesSent, ftp->BTNStop}) {
                EXPECT_TRUE(row->isVisible() && ftp->Content()->rect().contains(row->geometry()))
                    << qPrintable(what) << ": " << qPrintable(TextFit::PathOf(row)) << " is not shown whole";
            }
            if (ftp->BTNStop->isEnabled()) {
                ftp->BTNStop->click();
            }
            ftp->CloseWindowNow();
            qvtest::Pump(20);
        }
    }

    X11Probe probe;
    bool sweepTexts = false;
    WNDMain* main = nullptr;
};
