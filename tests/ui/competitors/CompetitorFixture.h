#pragma once
// The competitor window over a rank database whose websites, keywords,
// engines and checks the sqlite3 tool wrote: three websites (1 "own.example",
// 2 "rival.example", 3 "third.example"), two engines (900 "Engine One",
// 901 "Engine Two"), found and not-found checks, two found addresses for one
// keyword, and twelve keywords with checks under the third website.

#include "../../graphs/GraphRows.h"
#include "../main/MainFixture.h"
#include "Context.h"

#include "charts/cCurve.h"
#include "graphs/SEStatsGraph.h"
#include "ui/competitors/CompetitorAnalyses.h"
#include "ui/competitors/WNDCompareGraph.h"
#include "widgets/controls/TigerButton.h"
#include "widgets/controls/cLSTLibraryList.h"
#include "widgets/platform/MacMenu.h"

#include "widgets/charts/PlotmarkCanvas.h"
#include "widgets/controls/ActionBar.h"
#include "widgets/controls/cListHeaders.h"
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTimer>

class CompetitorFixture : public MainFixture {
protected:
    void SetUp() override {
        MainFixture::SetUp();
        MGlobals::GraphColors = MGlobals::DefaultGraphColors();
        Write(Seed());
    }
    void TearDown() override {
        context.Reset();
        // A case's own answers may hold what went with it.
        session.AnswerModals(nullptr);
        MainFixture::TearDown();
    }

    // Runs a script with the sqlite3 tool while the program's handle is closed.
    void Write(const QString& script) {
        session.ReleaseRankDB();
        QByteArray out, err;
        const int rc =
            qvtest::RunProgram(qvtest::RequireTool(QStringLiteral("sqlite3")), {dbFile()}, &out, &err, script.toUtf8());
        ASSERT_EQ(rc, 0) << err.constData();
        auto db = std::make_unique<RankDB>();
        db->NewDB(dbFile());
        session.UseRankDB(std::move(db));
    }

    static QString Check(qint64 url, qint64 keyword, qint64 engine, int rank, const QString& found, const QString& date,
                         bool isFound = true) {
        return graphtest::CheckRow(url, keyword, engine, rank, found, date, isFound);
    }

    static QString Seed() {
        QString s = QStringLiteral(
            "DELETE FROM checks; DELETE FROM keywords; DELETE FROM urls; DELETE FROM searchengines;\n"
            "INSERT INTO searchengines (id, name, url, country, parsecode) VALUES "
            "(900, 'Engine One', 'http://one.invalid/?q=%s', 'US', ''), "
            "(901, 'Engine Two', 'http://two.invalid/?q=%s', 'UK', '');\n"
            "INSERT INTO urls (id, url) VALUES (1, 'http://own.example/'), (2, 'http://rival.example/'), "
            "(3, 'http://third.example/');\n"
            "INSERT INTO keywords (id, urlId, keyword) VALUES (11, 1, 'shoes'), (12, 1, 'boots'), "
            "(21, 2, 'shoes'), (22, 2, 'socks');\n");
        const QString d1 = QStringLiteral("2012-03-01 10:00:00"), d2 = QStringLiteral("2012-03-08 10:00:00");
        s += Check(1, 11, 900, 3, QStringLiteral("http://own.example/a"), d1);
        s += Check(1, 11, 900, 5, QStringLiteral("http://own.example/a"), d2);
        s += Check(1, 11, 900, 8, QStringLiteral("http://own.example/b"), d1);
        s += Check(1, 11, 900, 70, QStringLiteral("http://own.example/b"), d2);
        s += Check(1, 11, 900, 1, QStringLiteral("http://other.example/"), d1, false);
        s += Check(1, 12, 900, 12, QStringLiteral("http://own.example/"), d1);
        s += Check(1, 12, 901, 2, QStringLiteral("http://own.example/"), d1);
        s += Check(2, 21, 900, 4, QStringLiteral("http://rival.example/"), d1);
        s += Check(2, 21, 900, 6, QStringLiteral("http://rival.example/"), d2);
        s += Check(2, 22, 901, 9, QStringLiteral("http://rival.example/socks"), d1);
        for (int i = 1; i <= 12; ++i) {
            s += QStringLiteral("INSERT INTO keywords (id, urlId, keyword) VALUES (%1, 3, 'k%2');\n")
                     .arg(300 + i)
                     .arg(i, 2, 10, QLatin1Char('0'));
            s += Check(3, 300 + i, 900, i, QStringLiteral("http://third.example/"), d1);
        }
        return s;
    }

    using Curve = graphtest::Curve;
    static QList<Curve> Curves(const SEStatsGraph& g) { return graphtest::CurvesOf(g); }
    static QStringList Names(const SEStatsGraph& g) {
        QStringList out;
        for (const Curve& c : Curves(g)) {
            out << c.name;
        }
        return out;
    }

    // A new competitor window shown for a website (-1 for none).
    WNDCompareGraph* Show(qint64 urlId) {
        WNDCompareGraph* w = WNDCompareGraph::Get();
        w->Showme(urlId);
        return w;
    }
    static int WebsiteRow(WNDCompareGraph* w, qint64 id) {
        for (int row = 0; row < w->LSTWebsites->ListCount(); ++row) {
            if (w->LSTWebsites->GetIDForRow(row) == id) {
                return row;
            }
        }
        return -1;
    }
    // The user's tick of a website's check box.
    static void TickWebsite(WNDCompareGraph* w, qint64 id, bool on) {
        const int row = WebsiteRow(w, id);
        ASSERT_GE(row, 0);
        w->LSTWebsites->SetCellCheck(row, 0, on);
        w->LSTWebsites_CellAction(row, 0);
    }
    // The user's tick of a keyword's check box, its row scrolled into view.
    static void TickKeyword(WNDCompareGraph* w, qint64 id, bool on) {
        const int listRow = w->GetKeywordForID(id);
        ASSERT_GE(listRow, 0) << id;
        w->LSTKeywords->ShowRow(listRow);
        const int row = w->LSTKeywords->HeldRowOf(listRow);
        ASSERT_GE(row, 0) << id;
        w->LSTKeywords->SetCellCheck(row, 0, on);
        w->LSTKeywords_CellAction(row, 0);
    }
    static QList<qint64> TickedKeywords(WNDCompareGraph* w) {
        QList<qint64> out;
        for (const QString& id : w->GetSelectedKeywordsAsString().split(',', Qt::SkipEmptyParts)) {
            out << id.toLongLong();
        }
        return out;
    }
    // Waits for the batched rebuild.
    static void WaitForRebuild(WNDCompareGraph* w) {
        ASSERT_TRUE(qvtest::WaitUntil([w] { return !w->Updater->isActive(); }));
    }
    // Answers the selection menu with the item of that text ("" dismisses it).
    void ChooseInMenu(const QString& text) {
        context.Change([text](AppContext& c) {
            c.popUpChoice = [text](const QStringList& items) { return qvtest::ItemOf(items, text); };
        });
    }
    // Answers the save-name and title questions.
    void Answer(const QString& kind, const QVariant& value) {
        session.AnswerModals([kind, value](const QString& k, const QVariantMap&) -> std::optional<QVariant> {
            if (k == kind) {
                return value;
            }
            return std::nullopt;
        });
    }

    qvtest::Context context;
};

namespace competitortest {

// Saves the window's choices under a name as the user does (a null name:
// the name sheet cancelled).
inline void Save(qvtest::Session& session, WNDCompareGraph* w, const QString& name) {
    session.AnswerModals([name](const QString& kind, const QVariantMap&) -> std::optional<QVariant> {
        EXPECT_EQ(kind, "competitor-analysis-name");
        return name.isNull() ? QVariant() : QVariant(name);
    });
    w->TBSaveAnalysis_Action();
    session.AnswerModals(nullptr);
}

// Chooses a row of the analyses popup as the user does.
inline void Choose(WNDCompareGraph* w, const QString& rowText) {
    const int row = w->popTemplates->GetRowByText(rowText);
    ASSERT_GE(row, 0) << rowText.toStdString();
    w->popTemplates->SetListIndex(row);
    w->popTemplates_UserChange();
}

} // namespace competitortest
