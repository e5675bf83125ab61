// The websites and keywords lists at a consultant's size: one website with
// 100,000 keywords among others of ordinary size. Selecting that website
// refills the keywords list (one query, the rows, one sort), as the main window
// does; the list is then sorted by visitors and typed into. The anchor is a
// plain QListWidget given the same texts and sorted, in the same run.

#include "BenchKeywords.h"
#include "db/DBGlobals.h"
#include "db/RankDB.h"
#include "runtime/AppContext.h"
#include "widgets/accessibility/Accessibility.h"
#include "widgets/lists/cLSTKeywords.h"
#include "widgets/lists/cLSTWebSites.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QListWidget>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

constexpr int kBigSite = 100000;

// The rank database of the run: 20 websites, the fifth with 100,000 keywords,
// the others with 200; visitor counts on a third of them.
struct Data {
    QTemporaryDir folder;
    qint64 bigSite = 0;
    QStringList bigKeywords;

    Data() {
        auto db = std::make_unique<RankDB>();
        db->inHibitMsgBox = true;
        db->NewDB(QStringLiteral("Ostrelle"), folder.path());
        RankDB& d = *db;
        for (int s = 0; s < 20; ++s) {
            const qint64 site = d.AddURL(QStringLiteral("http://site%1.example/").arg(s));
            const int count = s == 4 ? kBigSite : 200;
            const QStringList keywords = BenchKeywords::Make(count, 7 + s, 1000000);
            if (s == 4) {
                bigSite = site;
                bigKeywords = keywords;
            }
            for (int k = 0; k < count; ++k) {
                d.SQLExecute(QStringLiteral("INSERT INTO keywords (urlId, keyword, traffic) VALUES (?,?,?)"),
                             {site, keywords[k], k % 3 == 0 ? QVariant(k % 997) : QVariant()});
            }
            d.CommitDB();
        }
        DBGlobals::SetMyDB(std::move(db));
    }
};

Data& TheData() {
    static Data data;
    return data;
}

// The main window's keywords list: settings as it opens them.
std::unique_ptr<cLSTKeywords> MakeKeywordsList() {
    Accessibility::Install(); // as the program does at start: no screen reader listens
    auto l = std::make_unique<cLSTKeywords>();
    l->SetColumnWidths(QStringLiteral("100%"));
    l->SetDefaultRowHeight(24);
    l->UseGradient = true;
    l->UseAlternateRows = true;
    l->SetSelectionType(ListBox::SelectionMultiple);
    l->SetColumnAlignmentOffset(0, 10);
    l->EnableTypeSelection = true;
    l->AddButton(std::make_shared<cListButton>());
    l->OnGetButtonCaption = [list = l.get()](int row) { return QString::number(list->VisitorCount(row)); };
    l->SetSortedColumn(0);
    l->resize(260, 700);
    l->show();
    QApplication::sendPostedEvents();
    return l;
}

// Selecting the website: the refill with an empty search text, and the first
// frame of the list painted.
void BM_SelectWebsiteWith100kKeywords(benchmark::State& state) {
    Data& data = TheData();
    auto list = MakeKeywordsList();
    for (auto _ : state) {
        list->ListKeywords(data.bigSite, QString());
        QImage frame = list->RenderViewport();
        benchmark::DoNotOptimize(frame);
    }
    state.counters["rows"] = list->ListCount();
}
BENCHMARK(BM_SelectWebsiteWith100kKeywords)->Unit(benchmark::kMillisecond);

// The anchor: a plain Qt list of the same texts, filled and sorted.
void BM_Anchor_QListWidgetFillAndSort(benchmark::State& state) {
    Data& data = TheData();
    QListWidget plain;
    plain.resize(260, 700);
    plain.show();
    for (auto _ : state) {
        plain.clear();
        plain.addItems(data.bigKeywords);
        plain.sortItems();
        QApplication::sendPostedEvents();
        QImage frame = plain.grab().toImage();
        benchmark::DoNotOptimize(frame);
    }
}
BENCHMARK(BM_Anchor_QListWidgetFillAndSort)->Unit(benchmark::kMillisecond);

// Filtering by a search text narrows the refill.
void BM_SearchKeywordsIn100k(benchmark::State& state) {
    Data& data = TheData();
    auto list = MakeKeywordsList();
    for (auto _ : state) {
        list->ListKeywords(data.bigSite, QStringLiteral("paris"));
    }
    state.counters["rows"] = list->ListCount();
}
BENCHMARK(BM_SearchKeywordsIn100k)->Unit(benchmark::kMillisecond);

// The View menu's sorts: by visitors (the rows' own comparison), then
// alphabetically (the list's own), each from the other's order.
void BM_SortKeywords100k(benchmark::State& state) {
    Data& data = TheData();
    auto list = MakeKeywordsList();
    list->ListKeywords(data.bigSite, QString());
    const int column = static_cast<int>(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        list->SetSortedColumn(1 - column);
        list->Sort();
        state.ResumeTiming();
        list->SetSortedColumn(column);
        list->Sort();
    }
}
BENCHMARK(BM_SortKeywords100k)->Arg(1)->Arg(0)->ArgName("column")->Unit(benchmark::kMillisecond);

// The first key of a type-ahead burst (the index is built) and a following one.
void BM_TypeAheadIn100k(benchmark::State& state) {
    Data& data = TheData();
    auto list = MakeKeywordsList();
    list->ListKeywords(data.bigSite, QString());
    qint64 ticks = 1000;
    AppContext fake;
    fake.ticks = [&ticks] { return ticks; };
    const AppContext::Use clock(std::move(fake));
    QKeyEvent first(QEvent::KeyPress, Qt::Key_P, Qt::NoModifier, QStringLiteral("p"));
    QKeyEvent next(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
    const bool firstKey = state.range(0) == 0;
    for (auto _ : state) {
        ticks += firstKey ? 100 : 1;
        QApplication::sendEvent(list.get(), firstKey ? &first : &next);
    }
}
BENCHMARK(BM_TypeAheadIn100k)->Arg(0)->Arg(1)->ArgName("following")->Unit(benchmark::kMicrosecond);

// The websites list filled from the database.
void BM_LoadWebsites(benchmark::State& state) {
    TheData();
    cLSTWebSites list;
    list.resize(260, 700);
    list.show();
    for (auto _ : state) {
        list.LoadURLSFromDB();
    }
}
BENCHMARK(BM_LoadWebsites)->Unit(benchmark::kMicrosecond);

// The websites list's badge of that website: its keyword count, read at
// each paint of the row.
void BM_KeywordCountBadgeOf100k(benchmark::State& state) {
    Data& data = TheData();
    for (auto _ : state) {
        benchmark::DoNotOptimize(DBGlobals::MyDB()->GetKeywordsCountForURL(data.bigSite));
    }
}
BENCHMARK(BM_KeywordCountBadgeOf100k)->Unit(benchmark::kMicrosecond);

} // namespace
