// The competitor window: ticking websites and keywords, the batched rebuild,
// the graph against the sqlite3 tool's answer, the engine and rank choices,
// the title rules, the selection menus, the grip, the bounds and the legend.

#include "CompetitorFixture.h"
#include "PaintedTexts.h"

#include "charts/ChartErrors.h"
#include "ui/windows/WNDLegend.h"
#include "widgets/accessibility/Accessibility.h"
#include "widgets/base/MenuItem.h"
#include "widgets/charts/PlotmarkCanvas.h"
#include "widgets/controls/ActionBar.h"
#include "widgets/controls/FWListbox.h"
#include "widgets/lists/cLSTWebSites.h"
#include "widgets/shell/MenuAccessors.h"
#include "widgets/shell/WindowMenu.h"

#include <QAccessible>
#include <QElapsedTimer>
#include <QKeySequence>
#include <QPushButton>
#include <QSet>

namespace {

using Fixture = CompetitorFixture;

TEST_F(Fixture, ShowmeTicksTheWebsiteAndRebuildsOnceLater) {
    WNDCompareGraph* w = Show(1);
    EXPECT_EQ(w->windowTitle(), "Competitor Analysis");
    EXPECT_TRUE(mCompetitorAnalysis::CompetitorWindowOpened.Get());
    ASSERT_EQ(w->LSTWebsites->ListCount(), 3);
    EXPECT_TRUE(w->LSTWebsites->CellCheck(WebsiteRow(w, 1), 0));
    EXPECT_FALSE(w->LSTWebsites->CellCheck(WebsiteRow(w, 2), 0));
    // A header row for the website, then its keywords, none ticked.
    ASSERT_EQ(w->LSTKeywords->ListCount(), 3);
    EXPECT_TRUE(w->LSTKeywords->IsHeader(0));
    EXPECT_EQ(w->LSTKeywords->Cell(0, 0).toUpper(), "HTTP://OWN.EXAMPLE/");
    EXPECT_EQ(w->GetSelectedKeywordsAsString(), "");
    EXPECT_TRUE(w->Updater->isActive());
    EXPECT_EQ(w->GraphRebuilds(), 0);
    WaitForRebuild(w);
    EXPECT_EQ(w->GraphRebuilds(), 1);
    EXPECT_EQ(w->graph->title->Text, "Compare Keywords");
    EXPECT_EQ(w->graph->NumberOfCurves(), 0);

    // A second Showme only brings the window forward.
    TickKeyword(w, 11, true);
    EXPECT_EQ(WNDCompareGraph::Get(), w);
    w->Showme(2);
    EXPECT_EQ(TickedKeywords(w), QList<qint64>{11});
    EXPECT_FALSE(w->LSTWebsites->CellCheck(WebsiteRow(w, 2), 0));
}

TEST_F(Fixture, OpeningAndResizingReportNoChartError) {
    ChartErrors::Clear();
    WNDCompareGraph* w = Show(1);
    WaitForRebuild(w);
    w->SetSize(w->Width() + 40, w->Height() + 30);
    qvtest::Pump(5);
    EXPECT_EQ(ChartErrors::Reports(), QStringList());
}

TEST_F(Fixture, EnginesAreSortedAndTheFirstWithChecksIsChosen) {
    // Another website checked on Engine Two alone, and engines without checks
    // that sort before it.
    Write(QStringLiteral("INSERT INTO searchengines (id, name, url, country, parsecode) VALUES "
                         "(902, 'Aardvark', 'http://a.invalid/?q=%s', 'ZZ', ''), "
                         "(903, 'bing engine', 'http://b.invalid/?q=%s', 'AA', ''), "
                         "(904, 'Zeta', 'http://z.invalid/?q=%s', 'AB', '');\n"
                         "INSERT INTO urls (id, url) VALUES (4, 'http://fourth.example/');\n"
                         "INSERT INTO keywords (id, urlId, keyword) VALUES (41, 4, 'hats');\n") +
          Check(4, 41, 901, 3, QStringLiteral("http://fourth.example/"), QStringLiteral("2012-03-01 10:00:00")));
    WNDCompareGraph* w = Show(4);
    QStringList rows;
    for (int row = 0; row < w->PopSearchEngines->ListCount(); ++row) {
        rows << w->PopSearchEngines->List(row);
    }
    EXPECT_EQ(rows, (QStringList{"Aardvark", "bing engine", "Engine One", "Engine Two", "Zeta"}));
    EXPECT_EQ(w->PopSearchEngines->text, "Engine Two");
    TickKeyword(w, 41, true);
    WaitForRebuild(w);
    ASSERT_EQ(w->graph->NumberOfCurves(), 1);
    EXPECT_TRUE(w->graph->Yaxis->ShowTicks);

    // Ticking the first website too: Engine One has its checks and comes first.
    w->LSTWebsites->SetCellCheck(WebsiteRow(w, 1), 0, true);
    w->LSTWebsites_CellAction(WebsiteRow(w, 1), 0);
    EXPECT_EQ(w->PopSearchEngines->text, "Engine One");
    // An engine the user picks stays, whatever is ticked next.
    w->PopSearchEngines->SetListIndex(4);
    w->PopSearchEngines_UserChange();
    w->LSTWebsites->SetCellCheck(WebsiteRow(w, 2), 0, true);
    w->LSTWebsites_CellAction(WebsiteRow(w, 2), 0);
    EXPECT_EQ(w->PopSearchEngines->text, "Zeta");
}

TEST_F(Fixture, AnEmptyGraphLabelsNoTicks) {
    WNDCompareGraph* w = Show(1);
    WaitForRebuild(w);
    ASSERT_EQ(w->graph->NumberOfCurves(), 0);
    // Nothing is drawn: the axes' ticks carry no labels (not a row of "0").
    EXPECT_FALSE(w->graph->Xaxis->ShowTicks);
    EXPECT_FALSE(w->graph->Yaxis->ShowTicks);
    TickKeyword(w, 11, true);
    WaitForRebuild(w);
    ASSERT_GT(w->graph->NumberOfCurves(), 0);
    EXPECT_TRUE(w->graph->Yaxis->ShowTicks);
    EXPECT_NE(w->graph->Yaxis->ValueLabel(w->graph->Yaxis->TickValue(0)),
              w->graph->Yaxis->ValueLabel(w->graph->Yaxis->TickValue(w->graph->Yaxis->IntervalCount())));
    TickKeyword(w, 11, false);
    WaitForRebuild(w);
    EXPECT_FALSE(w->graph->Yaxis->ShowTicks);
}

TEST_F(Fixture, ShowmeWithoutAListedWebsiteTicksNothing) {
    for (qint64 id : {qint64(-1), qint64(77)}) {
        WNDCompareGraph* w = Show(id);
        for (int row = 0; row < w->LSTWebsites->ListCount(); ++row) {
            EXPECT_FALSE(w->LSTWebsites->CellCheck(row, 0)) << id;
        }
        EXPECT_EQ(w->LSTKeywords->ListCount(), 0);
        EXPECT_FALSE(w->Updater->isActive());
        EXPECT_EQ(w->graph->title->Text, SEStatsGraph::kDefaultTitle());
        ASSERT_TRUE(w->CloseWindowNow());
        qvtest::Pump(5);
        EXPECT_FALSE(mCompetitorAnalysis::CompetitorWindowOpened.Get());
    }
}

// Opened with no website, and with one whose keywords are all unticked, the
// graph as painted writes no number on either axis: no row of "0" for dates.
TEST_F(Fixture, AGraphWithoutDataPaintsNoNumbers) {
    for (qint64 id : {qint64(-1), qint64(1)}) {
        SCOPED_TRACE(id);
        WNDCompareGraph* w = Show(id);
        if (id > 0) {
            WaitForRebuild(w);
        }
        ASSERT_EQ(w->graph->NumberOfCurves(), 0);
        qvtest::PaintedTexts painted;
        {
            Graphics g(&painted, w->graph->Width(), w->graph->Height());
            w->graph->DrawGraph(g);
        }
        QStringList read;
        for (const qvtest::PaintedTexts::Line& line : painted.lines) {
            read << line.text;
        }
        const std::string all = read.join(QStringLiteral(" | ")).toStdString();
        EXPECT_FALSE(read.isEmpty());
        for (const QString& text : read) {
            EXPECT_FALSE(std::any_of(text.begin(), text.end(), [](QChar c) { return c.isDigit(); })) << all;
        }
        ASSERT_TRUE(w->CloseWindowNow());
        qvtest::Pump(5);
    }
}

TEST_F(Fixture, CurvesAreTheFoundRowsTheSqliteToolReturns) {
    Preferences::SetBooleanValue(QStringLiteral("One_Result"), false);
    WNDCompareGraph* w = Show(1);
    TickWebsite(w, 2, true);
    for (qint64 id : {11, 12, 21, 22}) {
        TickKeyword(w, id, true);
    }
    WaitForRebuild(w);
    // The same SELECT through the sqlite3 tool: keyword, address and rank of
    // the found rows of engine 900, in the graph's order.
    const QString rows = Sql(QStringLiteral(
        "SELECT keywords.keyword || ' - ' || checks.foundurl, -checks.rank FROM checks JOIN searchengines ON "
        "checks.seId=searchengines.id JOIN keywords ON checks.keywordId=keywords.id WHERE checks.seId=900 AND "
        "found=1 AND checks.keywordId IN (11,12,21,22) ORDER BY checks.keywordId,checks.foundurl,checks.dateChecked"));
    QList<Curve> expected;
    for (const QString& line : rows.split('\n', Qt::SkipEmptyParts)) {
        const QString name = line.section('|', 0, 0);
        if (expected.isEmpty() || expected.last().name != name) {
            expected << Curve{name, {}};
        }
        expected.last().ys << line.section('|', 1, 1).toDouble();
    }
    ASSERT_EQ(expected.size(), 4);
    EXPECT_EQ(Curves(*w->graph), expected);
    EXPECT_FALSE(Names(*w->graph).contains("shoes - http://other.example/"));      // not found
    EXPECT_FALSE(Names(*w->graph).contains("socks - http://rival.example/socks")); // other engine

    // With "One_Result" a keyword keeps one address.
    Preferences::SetBooleanValue(QStringLiteral("One_Result"), true);
    w->popRank_UserChange();
    QStringList keywords;
    for (const QString& name : Names(*w->graph)) {
        keywords << name.section(" - ", 0, 0);
    }
    EXPECT_EQ(keywords, (QStringList{"shoes", "boots", "shoes"}));

    // The other engine, chosen by the user, rebuilds at once.
    const int rebuilds = w->GraphRebuilds();
    w->PopSearchEngines->SetListIndex(w->PopSearchEngines->GetRowByRowTag(QVariant::fromValue(qint64(901))));
    w->PopSearchEngines_UserChange();
    EXPECT_EQ(w->GraphRebuilds(), rebuilds + 1);
    EXPECT_EQ(Names(*w->graph), (QStringList{"boots - http://own.example/", "socks - http://rival.example/socks"}));
}

TEST_F(Fixture, TwelveTickedRowsGraphTheFirstNine) {
    WNDCompareGraph* w = Show(3);
    for (int i = 1; i <= 12; ++i) {
        TickKeyword(w, 300 + i, true);
    }
    WaitForRebuild(w);
    EXPECT_EQ(TickedKeywords(w).size(), 12);
    QStringList expected;
    for (int i = 1; i <= 9; ++i) {
        expected << QStringLiteral("k%1 - http://third.example/").arg(i, 2, 10, QLatin1Char('0'));
    }
    EXPECT_EQ(Names(*w->graph), expected);
}

TEST_F(Fixture, TheRankChoiceLimitsTheGraph) {
    Preferences::SetBooleanValue(QStringLiteral("One_Result"), false);
    WNDCompareGraph* w = Show(1);
    TickKeyword(w, 11, true);
    WaitForRebuild(w);
    EXPECT_EQ(w->popRank->text, "Max Ranking");
    EXPECT_EQ(w->MaxRank(), 0);
    EXPECT_EQ(Curves(*w->graph)[1].ys, (QList<double>{-8, -70}));
    w->popRank->SetTo(QStringLiteral("50"));
    w->popRank_UserChange();
    EXPECT_EQ(w->MaxRank(), 50);
    EXPECT_EQ(Curves(*w->graph)[1].ys, (QList<double>{-8}));
    w->popRank->SetListIndex(0);
    w->popRank_UserChange();
    EXPECT_EQ(Curves(*w->graph)[1].ys, (QList<double>{-8, -70}));
}

// The date axis as the graph paints it: each tick names a day no other tick
// names, whether the checks fall on three days running or all on one; and
// when the highest rank chosen leaves checks of one day, they stand in the
// middle of the axis, under their day, with the days either side at its ends.
TEST_F(Fixture, TheDateAxisNamesEachDayOnceAndCentresASingleDay) {
    Write(QStringLiteral("INSERT INTO keywords (id, urlId, keyword) VALUES (13, 1, 'hats'), (14, 1, 'caps'), "
                         "(15, 1, 'gloves');\n") +
          Check(1, 13, 900, 4, QStringLiteral("http://own.example/"), QStringLiteral("2026-12-16 10:00:00")) +
          Check(1, 13, 900, 6, QStringLiteral("http://own.example/"), QStringLiteral("2026-12-17 10:00:00")) +
          Check(1, 13, 900, 5, QStringLiteral("http://own.example/"), QStringLiteral("2026-12-18 10:00:00")) +
          Check(1, 14, 900, 4, QStringLiteral("http://own.example/"), QStringLiteral("2026-12-18 10:00:00")) +
          Check(1, 14, 900, 6, QStringLiteral("http://own.example/"), QStringLiteral("2026-12-18 10:05:00")) +
          Check(1, 14, 900, 5, QStringLiteral("http://own.example/"), QStringLiteral("2026-12-18 10:10:00")) +
          Check(1, 15, 900, 3, QStringLiteral("http://own.example/"), QStringLiteral("2026-12-16 10:00:00")) +
          Check(1, 15, 900, 70, QStringLiteral("http://own.example/"), QStringLiteral("2026-12-18 10:00:00")));
    const auto day = [](int d) { return Date(2026, 12, d).ShortDate(); };
    struct Case {
        const char* what;
        qint64 keyword;
        const char* rank;  // the rank popup's choice; "" for Max Ranking
        QStringList ticks; // what the axis must read, when one layout is right
        bool centred;      // one day, in the middle
    };
    const Case cases[] = {
        {"three days running", 13, "", {}, false},
        {"three checks of one day", 14, "", {day(17), day(18), day(19)}, true},
        {"a rank choice leaving one day", 15, "50", {day(15), day(16), day(17)}, true},
    };
    WNDCompareGraph* w = Show(1);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (qint64 id : {13, 14, 15}) {
            if (w->GetKeywordForID(id) >= 0 &&
                w->LSTKeywords->CellCheck(w->GetKeywordForID(id), 0) != (id == c.keyword)) {
                TickKeyword(w, id, id == c.keyword);
            }
        }
        if (QLatin1String(c.rank).isEmpty()) {
            w->popRank->SetListIndex(0);
        } else {
            w->popRank->SetTo(QLatin1String(c.rank));
        }
        w->popRank_UserChange();
        WaitForRebuild(w);
        SEStatsGraph& g = *w->graph;
        ASSERT_EQ(g.NumberOfCurves(), 1);
        qvtest::PaintedTexts painted;
        {
            Graphics vector(&painted, g.Width(), g.Height());
            g.DrawGraph(vector);
        }
        // The tick labels stand on one baseline under the axis line.
        const int baseline = g.Xaxis->Top + g.Xaxis->AXISLabelText->TextSize + 6;
        const QStringList ticks = painted.Between(baseline - 1, baseline + 1);
        ASSERT_GE(ticks.size(), 2) << ticks.join(" | ").toStdString();
        EXPECT_EQ(QSet<QString>(ticks.begin(), ticks.end()).size(), ticks.size())
            << "a day is named twice: " << ticks.join(" | ").toStdString();
        if (!c.ticks.isEmpty()) {
            EXPECT_EQ(ticks.join(" | ").toStdString(), c.ticks.join(" | ").toStdString());
        }
        if (c.centred) {
            const cGraphObject& region = *g.GraphRegion;
            const cCurve& curve = *g.Curve[1];
            for (int n = 1; n <= curve.NodeCount(); ++n) {
                EXPECT_NEAR(curve.Node[size_t(n)]->Left, region.Left + region.Width / 2, region.Width / 10)
                    << "node " << n << " of a region " << region.Left << "+" << region.Width;
            }
        }
    }
}

TEST_F(Fixture, TitleRules) {
    WNDCompareGraph* w = Show(1);
    TickKeyword(w, 11, true);
    WaitForRebuild(w);
    struct Case {
        QVariant answer; // invalid: Cancel
        QString titleAfterDialog;
        QString titleAfterRebuild;
    };
    const Case cases[] = {
        {QVariant(), "Compare Keywords", "Compare Keywords"},
        {QString("Shoes, us against them"), "Shoes, us against them", "Shoes, us against them"},
        {QString(""), "", ""},
        {QString("no WEBSITE selected"), "no WEBSITE selected", "Compare Keywords"},
    };
    for (const Case& c : cases) {
        // A saved analysis chosen, so the dialog's effect on the popup shows.
        w->popTemplates->SetListIndex(-1);
        QVariantMap asked;
        session.AnswerModals([&](const QString& kind, const QVariantMap& args) -> std::optional<QVariant> {
            EXPECT_EQ(kind, "competitor-graph-title");
            asked = args;
            return c.answer;
        });
        const QString before = w->graph->title->Text;
        w->PushButton1_Action();
        EXPECT_EQ(asked.value("title").toString(), before);
        EXPECT_EQ(w->graph->title->Text, c.titleAfterDialog);
        EXPECT_EQ(w->popTemplates->ListIndex(), c.answer.isValid() ? 0 : -1);
        w->popRank_UserChange();
        EXPECT_EQ(w->graph->title->Text, c.titleAfterRebuild);
    }
}

TEST_F(Fixture, FiveTicksAHundredMillisecondsApartRebuildOnce) {
    WNDCompareGraph* w = Show(3);
    WaitForRebuild(w);
    const int before = w->GraphRebuilds();
    QElapsedTimer clock;
    for (int i = 1; i <= 5; ++i) {
        TickKeyword(w, 300 + i, true);
        clock.start();
        qvtest::Pump(100);
    }
    EXPECT_EQ(w->GraphRebuilds(), before);
    WaitForRebuild(w);
    qvtest::Pump(20);
    EXPECT_EQ(w->GraphRebuilds(), before + 1);
    EXPECT_GE(clock.elapsed(), 480);
    EXPECT_EQ(w->graph->NumberOfCurves(), 5);
}

TEST_F(Fixture, TicksComeBackWithTheirWebsite) {
    WNDCompareGraph* w = Show(1);
    TickWebsite(w, 2, true);
    TickKeyword(w, 21, true);
    TickKeyword(w, 12, true);
    TickKeyword(w, 12, false);
    TickWebsite(w, 2, false);
    EXPECT_EQ(w->GetKeywordForID(21), -1);
    TickWebsite(w, 2, true);
    EXPECT_EQ(TickedKeywords(w), QList<qint64>{21});
    EXPECT_EQ(w->CheckedKeywords.value(12, true), false);
    // A double click toggles the tick as the check box does.
    w->LSTKeywords_ItemDoubleClicked(w->GetKeywordForID(11));
    EXPECT_EQ(TickedKeywords(w), (QList<qint64>{11, 21}));
    EXPECT_TRUE(w->CheckedKeywords.value(11));
    w->LSTWebsites->SetListIndex(WebsiteRow(w, 2));
    w->LSTWebsites_DoubleClick(WebsiteRow(w, 2));
    EXPECT_EQ(TickedKeywords(w), QList<qint64>{11});
}

// What the keyword list shows: a header per ticked website ("H title"),
// then its keywords ("id text", "+" when ticked).
QStringList KeywordListing(WNDCompareGraph* w) {
    QStringList out;
    for (int row = 0; row < w->LSTKeywords->ListCount(); ++row) {
        if (w->LSTKeywords->IsHeader(row)) {
            out << QStringLiteral("H ") + w->LSTKeywords->Cell(row, 0);
        } else {
            out << QStringLiteral("%1 %2%3")
                       .arg(w->LSTKeywords->CellTag(row, 0).toLongLong())
                       .arg(w->LSTKeywords->Cell(row, 0),
                            w->LSTKeywords->CellCheck(row, 0) ? QStringLiteral("+") : QString());
        }
    }
    return out;
}

// A tick changes only the ticked website's part of the keyword list; in any
// order of ticks, and whatever changed the keywords in between, the list is
// the one a fresh fill gives: the ticked websites in the websites list's
// order, each with its keywords as people read them, ticked as the user
// ticked them.
TEST_F(Fixture, EveryTickListsWhatAFreshFillLists) {
    WNDCompareGraph* w = Show(-1);
    const QString own = QStringLiteral("H HTTP://OWN.EXAMPLE/");
    const QString rival = QStringLiteral("H HTTP://RIVAL.EXAMPLE/");
    const QString third = QStringLiteral("H HTTP://THIRD.EXAMPLE/");
    QStringList thirds;
    for (int i = 1; i <= 12; ++i) {
        thirds << QStringLiteral("%1 k%2").arg(300 + i).arg(i, 2, 10, QLatin1Char('0'));
    }
    TickWebsite(w, 3, true);
    EXPECT_EQ(KeywordListing(w), QStringList{third} + thirds);
    // Above the one listed, then between.
    TickWebsite(w, 1, true);
    EXPECT_EQ(KeywordListing(w), (QStringList{own, "12 boots", "11 shoes", third} + thirds));
    TickKeyword(w, 12, true);
    TickKeyword(w, 305, true);
    TickWebsite(w, 2, true);
    QStringList thirdsTicked = thirds;
    thirdsTicked[4] += QLatin1Char('+');
    EXPECT_EQ(KeywordListing(w),
              (QStringList{own, "12 boots+", "11 shoes", rival, "21 shoes", "22 socks", third} + thirdsTicked));
    // Out of the middle, and from the end.
    TickWebsite(w, 2, false);
    EXPECT_EQ(KeywordListing(w), (QStringList{own, "12 boots+", "11 shoes", third} + thirdsTicked));
    TickWebsite(w, 3, false);
    EXPECT_EQ(KeywordListing(w), (QStringList{own, "12 boots+", "11 shoes"}));
    // A tick that the user did not make one by one (the selection menu) goes
    // at the next website tick, as in a fresh fill.
    w->LSTKeywords->SetCellCheck(w->GetKeywordForID(11), 0, true);
    TickWebsite(w, 2, true);
    EXPECT_EQ(KeywordListing(w), (QStringList{own, "12 boots+", "11 shoes", rival, "21 shoes", "22 socks"}));

    // Keywords added, renamed and deleted since, on the program's connection
    // and on another one: read afresh at the next tick.
    const qint64 added = db()->AddKeywordForURL(QStringLiteral("sandals"), 1);
    ASSERT_GT(added, 0);
    db()->CommitDB();
    TickWebsite(w, 3, true);
    EXPECT_EQ(KeywordListing(w), (QStringList{own, "12 boots+", QStringLiteral("%1 sandals").arg(added), "11 shoes",
                                              rival, "21 shoes", "22 socks", third} +
                                  thirdsTicked));
    {
        RankDB other;
        other.NewDB(dbFile());
        ASSERT_TRUE(other.SQLExecute(QStringLiteral("UPDATE keywords SET keyword='slippers' WHERE id=21")));
        ASSERT_TRUE(other.SQLExecute(QStringLiteral("DELETE FROM keywords WHERE id=22")));
        ASSERT_TRUE(other.CommitDB());
    }
    TickWebsite(w, 3, false);
    EXPECT_EQ(KeywordListing(w), (QStringList{own, "12 boots+", QStringLiteral("%1 sandals").arg(added), "11 shoes",
                                              rival, "21 slippers"}));
    // Nothing ticked: nothing listed.
    for (qint64 site : {1, 2}) {
        TickWebsite(w, site, false);
    }
    EXPECT_EQ(w->LSTKeywords->ListCount(), 0);
}

// A website ticked again sorts its keywords as they read now: unchanged texts
// in the same language keep their order, a renamed keyword goes where its
// new text belongs, and another language puts them in its own order.
TEST_F(Fixture, AWebsiteTickedAgainSortsItsKeywordsAsTheyReadNow) {
    const QLocale before;
    struct Restore {
        QLocale locale;
        ~Restore() { QLocale::setDefault(locale); }
    } restore{before};
    ASSERT_TRUE(db()->SQLExecute(QStringLiteral("UPDATE keywords SET keyword='öl' WHERE id=11")));
    ASSERT_TRUE(db()->SQLExecute(QStringLiteral("UPDATE keywords SET keyword='zoo' WHERE id=12")));
    ASSERT_TRUE(db()->CommitDB());
    const QString own = QStringLiteral("H HTTP://OWN.EXAMPLE/");
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    WNDCompareGraph* w = Show(-1);
    const QStringList german{own, "11 öl", "12 zoo"};
    const QStringList swedish{own, "12 zoo", "11 öl"};
    TickWebsite(w, 1, true);
    EXPECT_EQ(KeywordListing(w), german);
    for (int again = 0; again < 3; ++again) {
        TickWebsite(w, 1, false);
        TickWebsite(w, 1, true);
        EXPECT_EQ(KeywordListing(w), german);
    }
    TickWebsite(w, 1, false);
    QLocale::setDefault(QLocale(QLocale::Swedish, QLocale::Sweden));
    TickWebsite(w, 1, true);
    EXPECT_EQ(KeywordListing(w), swedish);
    // Renamed on another connection while unticked, then while ticked with
    // another website ticked beside it.
    TickWebsite(w, 1, false);
    auto rename = [this](qint64 id, const char* text) {
        RankDB other;
        other.NewDB(dbFile());
        ASSERT_TRUE(other.SQLExecute(
            QStringLiteral("UPDATE keywords SET keyword='%1' WHERE id=%2").arg(QString::fromUtf8(text)).arg(id)));
        ASSERT_TRUE(other.CommitDB());
    };
    rename(12, "apple");
    TickWebsite(w, 1, true);
    EXPECT_EQ(KeywordListing(w), (QStringList{own, "12 apple", "11 öl"}));
    rename(11, "akvavit");
    TickWebsite(w, 2, true);
    EXPECT_EQ(KeywordListing(w), (QStringList{own, "11 akvavit", "12 apple", QStringLiteral("H HTTP://RIVAL.EXAMPLE/"),
                                              "21 shoes", "22 socks"}));
}

TEST_F(Fixture, SelectionMenus) {
    WNDCompareGraph* w = Show(1);
    TickWebsite(w, 2, true);
    TickKeyword(w, 12, true);
    WaitForRebuild(w);
    const QHash<qint64, bool> remembered = w->CheckedKeywords;
    const int rebuilds = w->GraphRebuilds();

    // Keywords: "Select All" graphs at once, ticks keyword rows only and
    // leaves the remembered ticks alone.
    ChooseInMenu(QStringLiteral("Select All"));
    w->ABAddKeyword_ButtonAction(nullptr);
    EXPECT_EQ(w->GraphRebuilds(), rebuilds + 1);
    EXPECT_FALSE(w->Updater->isActive());
    EXPECT_EQ(TickedKeywords(w), (QList<qint64>{12, 11, 21, 22})); // each website's keywords in reading order
    for (int row = 0; row < w->LSTKeywords->ListCount(); ++row) {
        if (w->LSTKeywords->IsHeader(row)) {
            EXPECT_FALSE(w->LSTKeywords->CellCheck(row, 0)) << row;
        }
    }
    EXPECT_EQ(w->CheckedKeywords, remembered);
    EXPECT_EQ(w->graph->NumberOfCurves(), 3); // 22 has no check in engine 900
    // A dismissed menu changes nothing.
    ChooseInMenu(QString());
    w->ABAddKeyword_ButtonAction(nullptr);
    EXPECT_EQ(w->GraphRebuilds(), rebuilds + 1);
    // A website tick lists the remembered ticks again.
    TickWebsite(w, 3, true);
    EXPECT_EQ(TickedKeywords(w), QList<qint64>{12});

    // Websites: "Deselect All" empties the keyword list and, later, the graph.
    ChooseInMenu(QStringLiteral("Deselect All"));
    w->ActionBar1_ButtonAction(nullptr);
    EXPECT_EQ(w->LSTKeywords->ListCount(), 0);
    EXPECT_TRUE(w->Updater->isActive());
    WaitForRebuild(w);
    EXPECT_EQ(w->graph->NumberOfCurves(), 0);
    ChooseInMenu(QStringLiteral("Select All"));
    w->ActionBar1_ButtonAction(nullptr);
    EXPECT_EQ(w->LSTKeywords->ListCount(), 3 + 2 + 2 + 12);
}

TEST_F(Fixture, KeywordLookupsAnswerOnlyKeywordRows) {
    WNDCompareGraph* w = Show(1);
    TickWebsite(w, 2, true);
    struct Case {
        qint64 id;
        int row;
    };
    // Rows, each website's keywords in reading order: 0 header, 1 boots (12),
    // 2 shoes (11), 3 header, 4 shoes (21), 5 socks (22).
    for (const Case& c :
         {Case{11, 2}, Case{12, 1}, Case{22, 5}, Case{0, -1}, Case{-4, -1}, Case{300 + 1, -1}, Case{999, -1}}) {
        EXPECT_EQ(w->GetKeywordForID(c.id), c.row) << c.id;
    }
    TickKeyword(w, 22, true);
    TickKeyword(w, 11, true);
    EXPECT_EQ(w->GetSelectedKeywordsAsString(), "11,22");
}

TEST_F(Fixture, TheWebsitesGripWidensTheListAndMovesTheRest) {
    WNDCompareGraph* w = Show(-1);
    qvtest::Pump(5);
    QHash<QWidget*, QRect> before;
    const QList<QWidget*> moved = {w->ABAddKeyword,     w->LSTKeywords,   w->cListHeaders2,   w->PopSearchEngines,
                                   w->txtShowRank,      w->popRank,       w->txtSearchEngine, w->popTemplates,
                                   w->TBDeleteAnalysis, w->TBSaveAnalysis};
    for (QWidget* c : moved + QList<QWidget*>{w->LSTWebsites, w->cListHeaders1, w->cGraphCompare, w->PushButton1}) {
        before.insert(c, c->geometry());
    }
    const int grip = w->ActionBar1->width() - 8;
    const int y = w->ActionBar1->height() / 2;
    w->ActionBar1->MouseDown(grip, y);
    w->ActionBar1->MouseDrag(grip + 40, y);
    w->ActionBar1->MouseUp(grip + 40, y);
    EXPECT_EQ(w->ActionBar1->width(), 229);
    EXPECT_EQ(w->LSTWebsites->width(), before[w->LSTWebsites].width() + 40);
    EXPECT_EQ(w->cListHeaders1->width(), before[w->cListHeaders1].width() + 40);
    for (QWidget* c : moved) {
        EXPECT_EQ(c->geometry(), before[c].translated(40, 0)) << c->objectName().toStdString();
    }
    const QRect graph = w->cGraphCompare->geometry();
    EXPECT_EQ(graph.left(), before[w->cGraphCompare].left() + 40);
    EXPECT_EQ(graph.right(), before[w->cGraphCompare].right());
    EXPECT_EQ(w->graph->Width(), graph.width());
    EXPECT_EQ(w->PushButton1->geometry(), before[w->PushButton1]);
}

TEST_F(Fixture, ResizingTheWindowCarriesTheControlsAndTheGraph) {
    WNDCompareGraph* w = Show(1);
    TickKeyword(w, 11, true);
    WaitForRebuild(w);
    qvtest::Pump(5);
    ASSERT_EQ(QSize(w->Width(), w->Height()), QSize(900, 433));
    // How each control follows the window's growth: x and y move, w and h grow.
    struct Follow {
        QWidget* control;
        bool x, y, w, h;
    };
    const Follow follows[] = {
        {w->cGraphCompare, false, false, true, true},      {w->LSTWebsites, false, false, false, true},
        {w->LSTKeywords, false, false, false, true},       {w->cListHeaders1, false, false, false, false},
        {w->cListHeaders2, false, false, false, false},    {w->PopSearchEngines, false, true, false, false},
        {w->txtShowRank, false, true, false, false},       {w->popRank, false, true, false, false},
        {w->ActionBar1, false, true, false, false},        {w->ABAddKeyword, false, true, false, false},
        {w->txtSearchEngine, false, true, false, false},   {w->PushButton1, true, true, false, false},
        {w->RoundRectangle1, false, false, true, false},   {w->StaticText1, false, false, true, false},
        {w->popTemplates, false, false, false, false},     {w->TBSaveAnalysis, false, false, false, false},
        {w->TBDeleteAnalysis, false, false, false, false},
    };
    QHash<QWidget*, QRect> start;
    for (const Follow& f : follows) {
        start.insert(f.control, f.control->geometry());
    }
    const int insets = 120; // the plot region keeps 60 pixels on each side
    const QList<Curve> curves = Curves(*w->graph);
    ASSERT_FALSE(curves.isEmpty());

    // Sizes as the user drags the corner; the last is below the smallest
    // height, which the window keeps.
    const QSize sizes[] = {{1100, 600}, {1320, 433}, {900, 433}, {1000, 300}};
    for (const QSize& size : sizes) {
        SCOPED_TRACE(QStringLiteral("%1x%2").arg(size.width()).arg(size.height()).toStdString());
        w->resize(w->width() + size.width() - w->Width(), w->height() + size.height() - w->Height());
        const QSize reached(size.width(), std::max(size.height(), 400));
        ASSERT_TRUE(qvtest::WaitUntil([&] { return QSize(w->Width(), w->Height()) == reached; }));
        const int dw = reached.width() - 900;
        const int dh = reached.height() - 433;
        for (const Follow& f : follows) {
            const QRect s = start[f.control];
            const QRect expected(s.x() + (f.x ? dw : 0), s.y() + (f.y ? dh : 0), s.width() + (f.w ? dw : 0),
                                 s.height() + (f.h ? dh : 0));
            EXPECT_EQ(f.control->geometry(), expected) << f.control->objectName().toStdString();
        }
        // The chart takes its control's new size, and its plot region follows.
        const QRect canvas = w->cGraphCompare->geometry();
        EXPECT_EQ(QSize(w->graph->Width(), w->graph->Height()), canvas.size());
        EXPECT_EQ(w->graph->GraphRegion->Width, canvas.width() - insets);
        EXPECT_EQ(w->graph->GraphRegion->Height, canvas.height() - insets);
        EXPECT_EQ(Curves(*w->graph), curves) << "a resize redraws, it does not rebuild";
    }
}

TEST_F(Fixture, BoundsAreStoredAndRestoredInsideTheScreen) {
    const qvtest::Context screens([](AppContext& c) {
        c.screens = [] { return QList<AppContext::Screen>{{QRect(0, 0, 1440, 900), QRect(0, 25, 1440, 875)}}; };
    });
    struct Case {
        QRect stored;   // left -10000: nothing stored
        QRect restored; // empty: the layout size at the default place
    };
    const Case cases[] = {
        {QRect(-10000, 0, 0, 0), QRect()},
        {QRect(100, 120, 1000, 500), QRect(100, 120, 1000, 500)},
        {QRect(3000, -400, 1000, 500), QRect(440, 25, 1000, 500)},
        // Wider than the screen and below the window's smallest height.
        {QRect(50, 60, 5000, 120), QRect(0, 60, 1440, 400)},
    };
    for (const Case& c : cases) {
        Preferences::SetIntegerValue("Compare_Left", c.stored.left());
        Preferences::SetIntegerValue("Compare_Top", c.stored.top());
        Preferences::SetIntegerValue("Compare_Width", c.stored.width());
        Preferences::SetIntegerValue("Compare_Height", c.stored.height());
        WNDCompareGraph* w = Show(-1);
        if (c.restored.isEmpty()) {
            EXPECT_EQ(QSize(w->Width(), w->Height()), QSize(900, 433));
        } else {
            EXPECT_EQ(QPoint(w->Left(), w->Top()), c.restored.topLeft()) << c.stored.left();
            EXPECT_LE(w->Width(), c.restored.width());
            EXPECT_GE(w->Height(), c.restored.height());
            EXPECT_LE(w->Left() + w->Width(), 1440);
        }
        w->SetBounds(40, 50, 950, 450);
        ASSERT_TRUE(w->CloseWindowNow());
        qvtest::Pump(5);
        EXPECT_EQ(Preferences::IntegerValue("Compare_Left", 0), w ? 40 : 0);
        EXPECT_EQ(Preferences::IntegerValue("Compare_Top", 0), 50);
        EXPECT_EQ(Preferences::IntegerValue("Compare_Width", 0), 950);
        EXPECT_EQ(Preferences::IntegerValue("Compare_Height", 0), 450);
    }
}

TEST_F(Fixture, TheLegendFollowsThisGraph) {
    WNDMain* main = Open();
    WNDCompareGraph* w = Show(1);
    TickKeyword(w, 11, true);
    WaitForRebuild(w);
    ASSERT_FALSE(MGlobals::LegendWindowVisible);
    EXPECT_TRUE(w->_ViewShowLegend_Action());
    ASSERT_TRUE(MGlobals::LegendWindowVisible);
    WNDLegend* legend = WNDLegend::Get();
    auto rows = [legend] {
        QStringList out;
        for (int row = 0; row < legend->LSTCurves->ListCount(); ++row) {
            out << legend->LSTCurves->Cell(row, 0);
        }
        return out;
    };
    const QStringList ours = rows();
    ASSERT_EQ(ours.size(), w->graph->NumberOfCurves());
    EXPECT_TRUE(ours.first().startsWith("shoes")) << ours.first().toStdString();
    // Another window's graph in the legend; activating this one takes it back.
    legend->AddCurves(nullptr);
    EXPECT_NE(rows(), ours);
    w->Activate();
    EXPECT_EQ(rows(), ours);
    // A rebuild refills it; the menu item toggles it closed.
    TickKeyword(w, 12, true);
    WaitForRebuild(w);
    EXPECT_EQ(rows().size(), w->graph->NumberOfCurves());
    w->EnableMenuItems();
    EXPECT_TRUE(MenuAccess::Find("ViewShowLegend")->Checked());
    EXPECT_TRUE(w->_ViewShowLegend_Action());
    qvtest::Pump(5);
    EXPECT_FALSE(MGlobals::LegendWindowVisible);
    (void)main;
}

// By keys alone, the keyword list of two ticked websites is walked as a
// stock list walks its rows: every key that moves the selection steps over
// the websites' headings, Space ticks the keyword that has the keyboard, and
// a screen reader hears that keyword with its website as its group.
TEST_F(Fixture, KeysStepOverTheHeadingsAndSpaceTicksTheFirstKeywordOfEachWebsite) {
    Accessibility::Install();
    WNDCompareGraph* w = Show(1);
    TickWebsite(w, 2, true);
    cLSTLibraryList* list = w->LSTKeywords;
    // Two headings, each above its website's keywords as people read them.
    ASSERT_EQ(KeywordListing(w), QStringList({"H HTTP://OWN.EXAMPLE/", "12 boots", "11 shoes",
                                              "H HTTP://RIVAL.EXAMPLE/", "21 shoes", "22 socks"}));
    w->TakeKeyboard();
    QApplication::setActiveWindow(w);
    ASSERT_TRUE(qvtest::WaitUntil([w] { return QApplication::activeWindow() == w; }));
    list->setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(list->hasFocus());
    ASSERT_EQ(list->ListIndex(), -1);

    QAccessibleInterface* reader = QAccessible::queryAccessibleInterface(list);
    ASSERT_NE(reader, nullptr);
    QAccessibleTableInterface* table = reader->tableInterface();
    ASSERT_NE(table, nullptr);
    // The cell a screen reader finds focused, read as it reads it.
    const auto focused = [&]() -> QString {
        QStringList cells;
        for (int r = 0; r < list->ListCount(); ++r) {
            QAccessibleInterface* cell = table->cellAt(r, 0);
            if (cell->state().focused) {
                cells << QStringLiteral("%1 (%2)%3")
                             .arg(cell->text(QAccessible::Name), cell->text(QAccessible::Description),
                                  cell->state().checked ? QStringLiteral(" checked") : QString());
            }
        }
        return cells.join(QStringLiteral(" | "));
    };
    const QString own = QStringLiteral("(Group: HTTP://OWN.EXAMPLE/)");
    const QString rival = QStringLiteral("(Group: HTTP://RIVAL.EXAMPLE/)");

    struct Step {
        Qt::Key key;
        qint64 keyword; // the keyword selected after the key
        QString heard;  // the focused cell, as read
    };
    const Step steps[] = {
        {Qt::Key_Down, 12, "boots " + own},
        {Qt::Key_Space, 12, "boots " + own + " checked"},
        {Qt::Key_End, 22, "socks " + rival},
        {Qt::Key_Up, 21, "shoes " + rival},
        {Qt::Key_Up, 11, "shoes " + own},
        {Qt::Key_Up, 12, "boots " + own + " checked"},
        {Qt::Key_Up, 12, "boots " + own + " checked"}, // nothing above but the heading
        {Qt::Key_PageDown, 22, "socks " + rival},
        {Qt::Key_PageUp, 12, "boots " + own + " checked"},
        {Qt::Key_End, 22, "socks " + rival},
        {Qt::Key_Home, 12, "boots " + own + " checked"},
        {Qt::Key_Down, 11, "shoes " + own},
        {Qt::Key_Down, 21, "shoes " + rival},
        {Qt::Key_Space, 21, "shoes " + rival + " checked"},
        {Qt::Key_Down, 22, "socks " + rival},
        {Qt::Key_Down, 22, "socks " + rival}, // the last row
    };
    int n = 0;
    for (const Step& step : steps) {
        SCOPED_TRACE(QStringLiteral("step %1: %2").arg(++n).arg(QKeySequence(step.key).toString()).toStdString());
        QTest::keyClick(list, step.key);
        ASSERT_EQ(list->SelCount(), 1);
        EXPECT_FALSE(list->IsHeader(list->ListIndex())) << "a heading was selected";
        EXPECT_EQ(list->CellTag(list->ListIndex(), 0).toLongLong(), step.keyword);
        EXPECT_EQ(focused(), step.heard);
    }
    // The ticks are the window's: listed, kept for the next fill, charted.
    EXPECT_EQ(TickedKeywords(w), (QList<qint64>{12, 21}));
    EXPECT_TRUE(w->CheckedKeywords.value(12));
    EXPECT_TRUE(w->CheckedKeywords.value(21));
    EXPECT_EQ(KeywordListing(w), QStringList({"H HTTP://OWN.EXAMPLE/", "12 boots+", "11 shoes",
                                              "H HTTP://RIVAL.EXAMPLE/", "21 shoes+", "22 socks"}));
    // A heading is no stop for the reader either.
    EXPECT_FALSE(table->cellAt(0, 0)->state().selectable);
    EXPECT_FALSE(table->cellAt(0, 0)->state().focusable);
    EXPECT_TRUE(table->cellAt(1, 0)->state().selectable);
}

} // namespace
