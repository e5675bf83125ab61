// Reading and storing a visits answer as the traffic import does, against
// Python's ElementTree reading the same file in the same run. The answer holds
// QV_BENCH_VISITS_ENTRIES entries (50,000 by default): half as many keywords,
// each from two sources; the website tracks a tenth of those keywords. The
// figure that matters is the ratio counter (ours / ElementTree).

#include "analytics/AnalyticsFeeds.h"
#include "db/DBGlobals.h"
#include "db/RankDB.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

// Unset, unparsable, zero and negative values all give the default of 50,000.
int Entries() {
    const int n = qEnvironmentVariableIntValue("QV_BENCH_VISITS_ENTRIES");
    return n > 0 ? n : 50000;
}

// Both the answer and the tracked keywords take their text from here, so the two match exactly.
// The text goes into the XML unescaped, so it must stay free of &, < and quotes.
QString Keyword(int i) {
    return QStringLiteral("keyword phrase number %1 for the shop").arg(i);
}

// The answer as the service writes it, made without the code it measures.
QByteArray VisitsAnswer(int entries) {
    QByteArray xml = "<?xml version='1.0' encoding='UTF-8'?>\n"
                     "<feed xmlns='http://www.w3.org/2005/Atom' xmlns:dxp='http://schemas.google.com/analytics/2009' "
                     "xmlns:openSearch='http://a9.com/-/spec/opensearch/1.1/'>\n"
                     "<id>https://www.google.com/analytics/feeds/data?ids=ga:1001</id>\n"
                     "<title type='text'>Visits by keyword and source</title>\n";
    const char* sources[] = {"google", "bing"};
    for (int i = 0; i < entries; ++i) {
        // Entries 2k and 2k+1 share keyword k: entries 6 and 7 both carry keyword 3, the first
        // from google, the second from bing.
        const QByteArray keyword = Keyword(i / 2).toUtf8();
        const QByteArray source = sources[i % 2];
        xml += "<entry>\n<id>https://www.google.com/analytics/feeds/data?ids=ga:1001&amp;ga:keyword=" + keyword +
               "&amp;ga:source=" + source +
               "</id>\n<updated>2026-12-17T00:00:00.000-08:00</updated>\n"
               "<title type='text'>ga:keyword=" +
               keyword + " | ga:source=" + source +
               "</title>\n"
               "<link rel='alternate' type='text/html' href='http://www.google.com/analytics'/>\n"
               "<dxp:dimension name='ga:keyword' value='" +
               keyword +
               "'/>\n"
               "<dxp:dimension name='ga:source' value='" +
               source +
               "'/>\n"
               "<dxp:metric confidenceInterval='0.0' name='ga:visits' type='integer' value='" +
               QByteArray::number((i * 7919) % 5000) + "'/>\n</entry>\n";
    }
    return xml + "</feed>\n";
}

// Takes the file and the number of runs as arguments, sums the visits of each keyword over its
// sources, and prints the seconds of the fastest run. It parses and sums but stores nothing,
// whereas our figure includes the storing.
const char kElementTree[] = R"(
import sys, time
import xml.etree.ElementTree as ET
A = '{http://www.w3.org/2005/Atom}'
D = '{http://schemas.google.com/analytics/2009}'
best = None
for _ in range(int(sys.argv[2])):
    t = time.perf_counter()
    totals = {}
    for entry in ET.parse(sys.argv[1]).getroot().iter(A + 'entry'):
        keyword = None
        visits = None
        for d in entry.iter(D + 'dimension'):
            if d.get('name') == 'ga:keyword':
                keyword = d.get('value')
        for m in entry.iter(D + 'metric'):
            if m.get('name') == 'ga:visits':
                visits = int(m.get('value'))
        if keyword and visits is not None:
            totals[keyword] = totals.get(keyword, 0) + visits
    took = time.perf_counter() - t
    best = took if best is None else min(best, took)
print(best)
)";

// Returns 0 when Python can't be started, fails or takes more than ten minutes; the caller then
// reports a ratio of 0.
double ElementTreeSeconds(const QString& file, int runs) {
    QProcess p;
    p.start(QStringLiteral("/usr/bin/python3"),
            {QStringLiteral("-c"), QString::fromLatin1(kElementTree), file, QString::number(runs)});
    if (!p.waitForFinished(600000) || p.exitCode() != 0) {
        return 0;
    }
    return p.readAllStandardOutput().trimmed().toDouble();
}

void BM_ReadAndStoreVisits(benchmark::State& state) {
    QTemporaryDir dir;
    const int entries = Entries();
    const QString file = QDir(dir.path()).filePath(QStringLiteral("visits.xml"));
    {
        // The inner block closes the file, so its buffered end is on disk before Python or the
        // loop reads it.
        QFile f(file);
        f.open(QIODevice::WriteOnly);
        f.write(VisitsAnswer(entries));
    }
    DBGlobals::SetColumns();
    DBGlobals::SetMyDB(std::make_unique<RankDB>());
    RankDB& db = *DBGlobals::MyDB();
    db.NewDB(QStringLiteral("Ostrelle"), dir.path());
    const qint64 site = db.AddURL(QStringLiteral("http://shop.example"));
    // With 50,000 entries there are 25,000 keywords, and every tenth makes 2,500 tracked ones.
    for (int i = 0; i < entries / 2; i += 10) {
        db.AddKeywordForURL(Keyword(i), site);
    }
    db.CommitDB();

    // Runs before the timed loop, so Python's time is not in ours. A small answer is parsed once,
    // a larger one three times with the best kept.
    const double python = ElementTreeSeconds(file, entries >= 10000 ? 3 : 1);
    double total = 0;
    double reading = 0;
    int stored = 0;
    for (auto _ : state) {
        // One timer covers both steps and is not restarted: the reading figure is a part of the
        // total, and opening and decoding the file count towards it.
        QElapsedTimer t;
        t.start();
        QFile f(file);
        f.open(QIODevice::ReadOnly);
        const KeywordVisits visits = AnalyticsFeeds::ReadVisits(QString::fromUtf8(f.readAll()));
        reading += t.nsecsElapsed() / 1e9;
        // Each iteration stores the same visits into the same database, so later ones work on what
        // the first left there.
        if (AnalyticsFeeds::StoreVisits(db, site, QStringLiteral("http://shop.example"), visits) !=
            AnalyticsFeeds::Stored::All) {
            state.SkipWithError("storing failed");
            break;
        }
        // Counts the keywords read from the answer, tracked or not.
        stored = static_cast<int>(visits.Keywords().size());
        total += t.nsecsElapsed() / 1e9;
    }
    // Our figure is a mean over the iterations, while Python's is its best run.
    const double ours = state.iterations() > 0 ? total / static_cast<double>(state.iterations()) : 0;
    state.counters["entries"] = entries;
    state.counters["keywords"] = stored;
    state.counters["ours_s"] = ours;
    state.counters["reading_s"] = state.iterations() > 0 ? reading / static_cast<double>(state.iterations()) : 0;
    state.counters["elementtree_s"] = python;
    // Below 1 means ours was faster; 0 means there is no Python figure to compare with.
    state.counters["ratio"] = python > 0 ? ours / python : 0;
    // The reference db must not be used after this. It comes before dir goes out of scope and
    // removes the folder holding the database.
    DBGlobals::SetMyDB(nullptr);
}
BENCHMARK(BM_ReadAndStoreVisits)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
