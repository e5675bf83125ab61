// The road of a consultant's results on a real desktop (Xvfb + openbox): two
// websites that share keywords, checked on three dates, the last through
// Check Rankings against a search engine on 127.0.0.1; then every window of
// the road in turn: the main window's results table and graph, the
// competitor analysis, the report window with its preview and its filter
// sheet, FTP Accounts, the main window's filter editor and Preferences. Each
// is read from X11 and from its widgets: its frame whole on the work area and
// by its owner's, no text wider or taller than its control, no control over
// another, and the keyboard closes it (Escape where it has a Cancel or close
// role, Ctrl+W for every window but the main one). Screenshots go to
// QV_DESKTOP_SHOTS when set.

#include "../check/FakeEngine.h"
#include "DesktopFixture.h"
#include "XKeys.h"

#include "check/RankCheck.h"

#include "graphs/SEStatsGraph.h"
#include "ui/check/WNDCheckRank.h"
#include "ui/competitors/WNDCompareGraph.h"
#include "ui/filters/WNDFilterWindow.h"
#include "ui/prefs/WNDPreferences.h"
#include "ui/reports/WNDReports.h"
#include "widgets/controls/ActionBar.h"
#include "widgets/controls/TBFilterList.h"
#include "widgets/controls/cLSTLibraryList.h"

#include <QAbstractScrollArea>
#include <QComboBox>
#include <QDir>
#include <QPointer>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QStyle>
#include <QTabBar>
#include <QToolBar>

#include <algorithm>
#include <iostream>

namespace {

// Keys that close a window, as the user types them (xdotool's names).
constexpr const char* kEscape = "Escape";
constexpr const char* kCloseWindow = "ctrl+w";

class ResultRoad : public Desktop {
protected:
    void SetUp() override {
        Desktop::SetUp();
        QuickChecks();
        ASSERT_TRUE(
            db()->SQLExecute(QStringLiteral("INSERT INTO searchengines (name,url,country,parsecode) VALUES(?,?,?,?)"),
                             {QStringLiteral("Fake Engine 01"), engine.Template(QStringLiteral("one")),
                              QStringLiteral("Test"), FakeEngine::Expression()}));
        engineId = db()->GetSearchEngineIDForName(QStringLiteral("Fake Engine 01"));
        // The second website shares two of the first one's keywords.
        for (const char* k : {"red shoes", "blue hats"}) {
            shared[QString::fromLatin1(k)] = db()->AddKeywordForURL(QString::fromLatin1(k), beta);
        }
        // Two earlier checks of both websites.
        int rank = 2;
        for (const char* date : {"2026-12-05 09:30:00", "2026-12-12 09:30:00"}) {
            for (const QString& keyword : {QStringLiteral("red shoes"), QStringLiteral("blue hats")}) {
                for (const auto& [site, id] : {std::pair{alpha, kw[keyword]}, std::pair{beta, shared[keyword]}}) {
                    db()->SQLExecute(
                        QStringLiteral("INSERT INTO checks (urlId,keywordId,seId,found,rank,foundurl,title,"
                                       "dateChecked) VALUES(?,?,?,1,?,?,?,?)"),
                        {site, id, engineId, rank++, QStringLiteral("http://www.alpha.test/landing"),
                         QStringLiteral("A landing page"), QString::fromLatin1(date)});
                }
            }
        }
        db()->CommitDB();
        engine.positions[QStringLiteral("one")] = {
            {QStringLiteral("red shoes"), 3}, {QStringLiteral("blue hats"), 12}, {QStringLiteral("green socks"), 7}};
        sweepTexts = true;
    }

    // One window of the road: placed whole on the work area with its texts
    // fitting (Check), no control over another in any pane the window lays
    // out itself, its frame's middle on its owner's frame, and a screenshot.
    void Look(const QString& what, QWidget* w, QWidget* owner) {
        ASSERT_NE(w, nullptr) << qPrintable(what) << " did not open";
        Check(what, w);
        const QStringList overlaps = Overlaps(w);
        EXPECT_TRUE(overlaps.isEmpty()) << qPrintable(what) << ":\n" << qPrintable(overlaps.join(QLatin1Char('\n')));
        if (owner) {
            const std::optional<QRect> frame = probe.SettledFrame(w);
            const std::optional<QRect> by = probe.SettledFrame(owner);
            EXPECT_TRUE(frame && by && by->contains(frame->center()))
                << qPrintable(what) << " at " << qPrintable(Describe(frame)) << ", off its owner at "
                << qPrintable(Describe(by));
        }
        ++shot;
        const QString name =
            QStringLiteral("road-%1-%2.png")
                .arg(shot, 2, 10, QLatin1Char('0'))
                .arg(what.toLower().replace(QRegularExpression(QStringLiteral("[^a-z0-9]+")), QStringLiteral("-")));
        EXPECT_FALSE(X11Probe::Screenshot(QDir(X11Probe::ShotsFolder()).filePath(name)).isNull())
            << "no screenshot of " << qPrintable(what);
    }

    // What the user sees of a control: a one-line label only where its text
    // is painted (its alignment in its box), any other control its box.
    static QRect Painted(const QWidget* w, const QWidget* root) {
        QRect r(w->mapTo(root, QPoint(0, 0)), w->size());
        const auto* label = qobject_cast<const QLabel*>(w);
        if (!label || label->wordWrap() || !label->pixmap().isNull() || label->text().isEmpty() ||
            Qt::mightBeRichText(label->text())) {
            return r;
        }
        const QRect inner = label->contentsRect();
        const QSize text = TextFit::TextSize(label->fontMetrics(), TextFit::ShownText(label->text()));
        const QRect placed =
            QStyle::alignedRect(label->layoutDirection(), label->alignment(), text.boundedTo(inner.size()), inner);
        return placed.translated(r.topLeft());
    }

    // The controls of a window that overlap one another where they are
    // painted, and those its edge cuts (a control wholly outside it is not
    // shown, so not cut). Qt's own composite controls (lists, scroll areas,
    // popups, tool bars, tab bars) are left to Qt; a control may stand on a
    // background of no children of its own (TextFit::LaidOutApart), and
    // controls drawn as one share their one-pixel border.
    static QStringList Overlaps(QWidget* window) {
        const auto composite = [](const QWidget* w) {
            return qobject_cast<const QAbstractScrollArea*>(w) || qobject_cast<const QComboBox*>(w) ||
                   qobject_cast<const QToolBar*>(w) || qobject_cast<const QTabBar*>(w) ||
                   qobject_cast<const QAbstractSpinBox*>(w);
        };
        const auto shown = [window](const QWidget* w) {
            return w == window || (!w->isWindow() && w->isVisibleTo(window) && w->width() > 0 && w->height() > 0);
        };
        const auto insideComposite = [&](const QWidget* w) {
            for (const QWidget* up = w->parentWidget(); up && up != window; up = up->parentWidget()) {
                if (composite(up)) {
                    return true;
                }
            }
            return false;
        };
        QWidget* content = window;
        if (auto* own = qobject_cast<Window*>(window)) {
            content = own->Content();
        }
        const QRect area(content->mapTo(window, QPoint(0, 0)), content->size());
        QStringList out;
        for (QWidget* w : window->findChildren<QWidget*>()) {
            if (!shown(w) || insideComposite(w)) {
                continue;
            }
            // Cut by the window's edge: a control, or a pane that shows no
            // control of its own (a pane's controls answer for it).
            const QRect r = Painted(w, window);
            const bool holdsControls = std::any_of(w->children().begin(), w->children().end(), [&](QObject* o) {
                auto* child = qobject_cast<QWidget*>(o);
                return child && shown(child);
            });
            if (!holdsControls && content->isAncestorOf(w) && r.intersects(area) &&
                !area.adjusted(-1, -1, 1, 1).contains(r)) {
                out << QStringLiteral("%1 at %2 is cut by the window's edge %3")
                           .arg(TextFit::PathOf(w), TextFit::RectText(r), TextFit::RectText(area));
            }
            // Over a sibling, in a pane laid out by hand.
            if (composite(w) || w->layout()) {
                continue;
            }
            QList<const QWidget*> placed;
            for (const QWidget* child : w->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
                if (shown(child)) {
                    placed << child;
                }
            }
            for (int i = 0; i < placed.size(); ++i) {
                for (int j = i + 1; j < placed.size(); ++j) {
                    const QRect a = Painted(placed[i], window), b = Painted(placed[j], window);
                    const QRect common = a.intersected(b);
                    if (common.width() <= 1 || common.height() <= 1) {
                        continue;
                    }
                    const auto background = [](const QWidget* under, const QRect& u, const QRect& over) {
                        return !TextFit::IsField(under) && !qobject_cast<const QAbstractButton*>(under) &&
                               !qobject_cast<const QLabel*>(under) &&
                               under->findChildren<QWidget*>(Qt::FindDirectChildrenOnly).isEmpty() && u.contains(over);
                    };
                    if (background(placed[i], a, b) || background(placed[j], b, a)) {
                        continue;
                    }
                    out << QStringLiteral("%1 at %2 overlaps %3 at %4")
                               .arg(TextFit::PathOf(placed[i]), TextFit::RectText(a), TextFit::PathOf(placed[j]),
                                    TextFit::RectText(b));
                }
            }
        }
        return out;
    }

    // The user's keys to a window: it is made the active one, then the keys
    // go through the X server. Answers whether the window closed.
    bool ClosesByKeys(QWidget* w, const char* keys) {
        QPointer<QWidget> window(w);
        const X11Probe::WindowId id = X11Probe::Id(w);
        w->raise();
        w->activateWindow();
        if (!X11Probe::WaitUntil([&] { return probe.ActiveWindow() == id && QApplication::activeWindow() == w; })) {
            ADD_FAILURE() << qPrintable(w->windowTitle()) << " never became the active window";
            return false;
        }
        xkeys::Press(keys);
        return X11Probe::WaitUntil([&] { return !window || !window->isVisible(); });
    }

    // A window that runs in a loop of its own (a sheet): looked at and closed
    // by the keys from inside that loop; open() returns once it closed.
    void LookModal(const QString& what, const std::function<void()>& open, QWidget* owner, const char* keys) {
        bool seen = false;
        bool closed = false;
        QObject timerContext;
        QTimer::singleShot(0, &timerContext, [&] {
            QWidget* w = nullptr;
            seen = X11Probe::WaitUntil([&] {
                w = QApplication::activeModalWidget();
                return w && w->isVisible();
            });
            if (!seen) {
                return;
            }
            Look(what, w, owner);
            closed = ClosesByKeys(w, keys);
            if (!closed && QApplication::activeModalWidget() == w) {
                w->hide(); // ends the sheet's loop
            }
        });
        open();
        EXPECT_TRUE(seen) << qPrintable(what) << " never showed";
        EXPECT_TRUE(closed) << qPrintable(what) << ": " << keys << " left it open";
    }

    FakeEngine engine;
    qint64 engineId = -1;
    QHash<QString, qint64> shared;
    int shot = 0;
};

TEST_F(ResultRoad, EveryWindowOfTheRoadFitsSitsByItsOwnerAndClosesByTheKeyboard) {
    // The third date: a check of both websites through Check Rankings.
    ASSERT_TRUE(app->DoMenuCommand(QStringLiteral("FileCheckRankings")));
    ASSERT_TRUE(WNDCheckRank::Exists());
    WNDCheckRank* check = WNDCheckRank::Get();
    Look(QStringLiteral("check rankings"), check, main);
    check->Checker->SocketTimeoutMs = qvtest::kHangMs; // the engine answers; a stalled answer is a hang
    check->SetWebsiteTicked(alpha, true);
    check->SetWebsiteTicked(beta, true);
    check->SelectAllEngines(false);
    check->SetEngineTicked(engineId, true);
    check->CheckRankings();
    ASSERT_TRUE(X11Probe::WaitUntil([] { return !WNDCheckRank::Exists(); })) << "the check never ended";
    ASSERT_EQ(Sql(QStringLiteral("SELECT count(DISTINCT date(dateChecked)) FROM checks WHERE seId=%1").arg(engineId)),
              QStringLiteral("3"));
    ASSERT_EQ(Sql(QStringLiteral("SELECT count(DISTINCT urlId) FROM checks WHERE seId=%1 AND date(dateChecked)="
                                 "(SELECT max(date(dateChecked)) FROM checks)")
                      .arg(engineId)),
              QStringLiteral("2"));

    // Check Rankings again, closed by the keyboard (no check runs).
    for (const char* keys : {kEscape, kCloseWindow}) {
        app->DoMenuCommand(QStringLiteral("FileCheckRankings"));
        ASSERT_TRUE(WNDCheckRank::Exists());
        WNDCheckRank* again = WNDCheckRank::Get();
        ASSERT_TRUE(probe.SettledFrame(again));
        EXPECT_TRUE(ClosesByKeys(again, keys)) << keys << " left Check Rankings open";
    }

    // The main window: the results table, then the graph.
    Select(main, alpha);
    app->DoMenuCommand(QStringLiteral("ViewShowTable"));
    qvtest::Pump(20);
    Look(QStringLiteral("results table"), main, nullptr);
    app->DoMenuCommand(QStringLiteral("ViewShowGraph"));
    qvtest::Pump(20);
    Look(QStringLiteral("results graph"), main, nullptr);
    app->DoMenuCommand(QStringLiteral("ViewShowTable"));

    // The competitor analysis, from its toolbar button, both websites ticked.
    main->TBMain1->Click(QStringLiteral("TBCompetitor"));
    WNDCompareGraph* compare = WNDCompareGraph::Get();
    ASSERT_TRUE(probe.SettledFrame(compare));
    compare->PopSearchEngines->SetListIndex(compare->PopSearchEngines->GetRowByRowTag(QVariant::fromValue(engineId)));
    compare->PopSearchEngines_UserChange();
    for (int row = 0; row < compare->LSTWebsites->ListCount(); ++row) {
        if (compare->LSTWebsites->GetIDForRow(row) == beta) {
            compare->LSTWebsites->SetCellCheck(row, 0, true);
            compare->LSTWebsites_CellAction(row, 0);
        }
    }
    for (int row = 0; row < compare->LSTKeywords->ListCount(); ++row) {
        if (!compare->LSTKeywords->IsHeader(row)) {
            compare->LSTKeywords->SetCellCheck(row, 0, true);
            compare->LSTKeywords_CellAction(row, 0);
        }
    }
    ASSERT_TRUE(X11Probe::WaitUntil([&] { return !compare->Updater->isActive(); }));
    EXPECT_GT(compare->graph->NumberOfCurves(), 1);
    Look(QStringLiteral("competitor analysis"), compare, main);
    EXPECT_TRUE(ClosesByKeys(compare, kCloseWindow)) << "the keys left it open";

    // The report window and its preview, its filter sheet and FTP Accounts.
    app->DoMenuCommand(QStringLiteral("ReportsCreateReport"));
    WNDReports* reports = WNDReports::Peek();
    ASSERT_NE(reports, nullptr);
    QSignalSpy written(reports, &WNDReports::PreviewWritten);
    EXPECT_TRUE(X11Probe::WaitUntil([&] { return written.count() > 0; })) << "the preview was never written";
    qvtest::Pump(50);
    Look(QStringLiteral("report window and preview"), reports, main);
    LookModal(
        QStringLiteral("report filter sheet"), [&] { reports->AddNewReportFilter(); }, reports, kEscape);
    const QString file = qvtest::WriteHomeFile(QStringLiteral("report.pdf"), QByteArrayLiteral("%PDF-1.4\n"));
    for (const char* keys : {kEscape, kCloseWindow}) {
        WNDFTPUpload* ftp = WNDFTPUpload::Get();
        ftp->ShowMe(file, reports);
        Look(QStringLiteral("FTP accounts"), ftp, reports);
        EXPECT_TRUE(ClosesByKeys(ftp, keys)) << keys << " left FTP Accounts open";
    }
    EXPECT_TRUE(ClosesByKeys(reports, kCloseWindow)) << "Ctrl+W left the report window open";

    // The main window's filter editor, for a new filter.
    LookModal(
        QStringLiteral("filter editor"),
        [&] {
            main->popFilters->SetListIndex(main->popFilters->ListCount() - 1);
            main->popFilters_UserChange();
        },
        main, kEscape);

    // Preferences, every pane.
    app->DoMenuCommand(QStringLiteral("EditPreferences"));
    WNDPreferences* prefs = WNDPreferences::Get();
    for (int pane = 0; prefs->TBPrefs1->Item(pane); ++pane) {
        prefs->Show(pane);
        EXPECT_TRUE(qvtest::WaitUntil([&] { return prefs->CurrentPanel() == pane; })) << "pane " << pane;
        Look(QStringLiteral("preferences pane %1").arg(pane), prefs, main);
    }
    EXPECT_TRUE(ClosesByKeys(prefs, kEscape)) << "the keys left it open";
    app->DoMenuCommand(QStringLiteral("EditPreferences"));
    ASSERT_TRUE(probe.SettledFrame(WNDPreferences::Get()));
    EXPECT_TRUE(ClosesByKeys(WNDPreferences::Get(), kCloseWindow)) << "the keys left it open";
}

} // namespace
