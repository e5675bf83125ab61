// What rendering a report costs: a report of about 100 pages (one results table of
// 3,000 rows × 5 columns: keyword, found address, title, rank, change) built
// from a rank database and written to a file, with its peak memory and the
// file's size. The anchor, in the same run, is Qt's own PDF writer painting
// the same 3,000 × 5 cells (a background and the text, elided to the cell)
// on as many pages ("ratio_to_qpdfwriter").
//
// BM_PreWrap measures the pre-wrapping of a long address without blanks at
// three lengths: its cost per character must stay flat (linear), against
// QFontMetricsF measuring the same text in the same run.

#include "db/DBGlobals.h"
#include "db/FilterCondition.h"
#include "db/RankDB.h"
#include "reports/ReportRender.h"

#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QFontMetricsF>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

using namespace ReportRendering;

namespace {

constexpr int kRows = 3000;

// Peak resident memory (kB) since the last reset.
long PeakKb() {
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly)) {
        return 0;
    }
    for (const QByteArray& line : f.readAll().split('\n')) {
        if (line.startsWith("VmHWM:")) {
            return line.mid(6).trimmed().split(' ').value(0).toLong();
        }
    }
    return 0;
}
void ResetPeak() {
    QFile f(QStringLiteral("/proc/self/clear_refs"));
    if (f.open(QIODevice::WriteOnly)) {
        f.write("5");
    }
}

struct Fixture {
    QTemporaryDir dir;
    ReportInput input;
    QStringList cells; // the texts, row by row, for the anchor
};

Fixture& Data() {
    static Fixture* f = [] {
        auto* fx = new Fixture;
        cDB::SetApplicationVersion(QStringLiteral("2.2"));
        auto db = std::make_unique<RankDB>();
        db->NewDB(QStringLiteral("Ostrelle"), fx->dir.path());
        DBGlobals::SetMyDB(std::move(db));
        RankDB* rank = DBGlobals::MyDB();
        const qint64 url = rank->AddURL(QStringLiteral("http://www.example.com/"));
        QStringList names;
        QList<qint64> engines;
        rank->GetSearchEngines(names, engines, QString(), QStringLiteral("id"));
        const Date checked(2026, 3, 9, 10, 15, 0);
        for (int k = 0; k < kRows; ++k) {
            const QString keyword = QStringLiteral("keyword %1").arg(k);
            const QString found = QStringLiteral("http://ex.com/%1/p%2").arg(k % 40).arg(k);
            const QString title = QStringLiteral("Example page %1").arg(k);
            const qint64 kw = rank->AddKeywordForURL(keyword, url);
            rank->SQLExecute(QStringLiteral("INSERT INTO checks (keywordId, found, urlId, seId, rank, title, foundurl, "
                                            "dateChecked, lastRank, change) VALUES (?,1,?,?,?,?,?,?,?,?)"),
                             {kw, url, engines.value(0), 1 + k % 100, title, found, checked.SQLDateTime(),
                              1 + (k + 3) % 100, (k % 7) - 3});
            fx->cells << keyword << found << title << QString::number(1 + k % 100) << QString::number((k % 7) - 3);
        }
        rank->CommitDB();
        fx->input.reportTemplate = std::make_shared<ReportTemplate>();
        fx->input.urlId = url;
        fx->input.dates = {checked};
        auto d = std::make_shared<FilterDetails>();
        d->FIltername = QStringLiteral("All keywords");
        FilterCondition::Criteria c;
        c.all = true;
        c.rows << FilterCondition::Criterion{QStringLiteral("rank"), FilterCondition::kNumberLess,
                                             QStringLiteral("1000")};
        d->Where = FilterCondition::Write(c);
        d->Columns = QStringLiteral("keyword,foundurl,title,rank,change");
        ReportSection s;
        s.title = d->FIltername;
        s.details = d;
        s.dateText = QStringLiteral("March 9, 2026");
        fx->input.sections << s;
        return fx;
    }();
    return *f;
}

// Qt's PDF writer painting the same cells, 26 rows a page.
void PaintAnchor(const QString& path, const QStringList& cells) {
    QPdfWriter writer(path);
    writer.setPageSize(QPageSize(QPageSize::Letter));
    writer.setResolution(72);
    QPainter p(&writer);
    QFont font(QStringLiteral("Liberation Sans"));
    font.setPixelSize(10);
    p.setFont(font);
    const int widths[] = {150, 150, 150, 40, 60};
    // The report's own layout fits 26 one-line rows a page.
    int row = 0;
    for (qsizetype i = 0; i + 4 < cells.size(); i += 5) {
        if (row == 26) {
            writer.newPage();
            row = 0;
        }
        int x = 10;
        const int y = 40 + row * 26;
        for (int c = 0; c < 5; ++c) {
            p.fillRect(QRect(x, y, widths[c], 26), QColor(0xE8, 0xEF, 0xFA));
            p.drawText(QRect(x + 5, y, widths[c] - 10, 26), Qt::TextWordWrap, cells[i + c]);
            x += widths[c];
        }
        ++row;
    }
}

void BM_RenderReport(benchmark::State& state) {
    Fixture& fx = Data();
    const QString out = fx.dir.filePath(QStringLiteral("report.pdf"));
    const QString anchorOut = fx.dir.filePath(QStringLiteral("anchor.pdf"));
    qint64 renderNs = 0;
    qint64 anchorNs = 0;
    long peakKb = 0;
    int pages = 0;
    QElapsedTimer t;
    for (auto _ : state) {
        const long before = (ResetPeak(), PeakKb());
        t.start();
        const RenderResult r = ReportRenderer(fx.input).RenderTo(out);
        renderNs += t.nsecsElapsed();
        peakKb = std::max(peakKb, PeakKb() - before);
        pages = r.pageCount;
        state.PauseTiming();
        t.start();
        PaintAnchor(anchorOut, fx.cells);
        anchorNs += t.nsecsElapsed();
        state.ResumeTiming();
    }
    state.counters["pages"] = pages;
    state.counters["file_kB"] = double(QFileInfo(out).size()) / 1024.0;
    state.counters["peak_extra_MB"] = double(peakKb) / 1024.0;
    state.counters["ratio_to_qpdfwriter"] = anchorNs > 0 ? double(renderNs) / double(anchorNs) : 0.0;
}
BENCHMARK(BM_RenderReport)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_PreWrap(benchmark::State& state) {
    const QString text = QStringLiteral("http://www.example.com/") + QString(int(state.range(0)), QLatin1Char('a'));
    QFont font(QStringLiteral("Liberation Sans"));
    font.setPixelSize(10);
    const QFontMetricsF metrics(font);
    qint64 wrapNs = 0;
    qint64 anchorNs = 0;
    QElapsedTimer t;
    for (auto _ : state) {
        t.start();
        benchmark::DoNotOptimize(PreWrap(text, 140, QStringLiteral("Arial"), 10, false).size());
        wrapNs += t.nsecsElapsed();
        state.PauseTiming();
        t.start();
        benchmark::DoNotOptimize(metrics.horizontalAdvance(text));
        anchorNs += t.nsecsElapsed();
        state.ResumeTiming();
    }
    state.counters["ns_per_char"] =
        benchmark::Counter(double(wrapNs) / double(text.size()), benchmark::Counter::kAvgIterations);
    state.counters["ratio_to_qfontmetrics"] = anchorNs > 0 ? double(wrapNs) / double(anchorNs) : 0.0;
}
BENCHMARK(BM_PreWrap)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);

} // namespace
