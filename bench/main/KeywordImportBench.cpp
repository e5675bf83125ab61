// The keyword import as users meet it: 10,000 keywords, a few of them already
// there in other letter case, imported into a website that has 10,000 keywords
// and is shown in the main window (its list gets the new rows). Also the
// reading of a 10,000-line keyword file.

#include "db/DBGlobals.h"
#include "db/RankDB.h"
#include "ui/lists/cLSTKeywords.h"
#include "ui/lists/cLSTWebSites.h"
#include "ui/main/KeywordImport.h"
#include "ui/main/WNDMain.h"

#include <QApplication>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

QStringList MakeKeywords(int count, const QString& prefix, quint32 seed) {
    static const char* words[] = {"cheap",  "best",   "hotel",  "paris",   "flight", "review", "online", "buy",
                                  "london", "garden", "rental", "service", "repair", "near",   "me",     "price"};
    QRandomGenerator rng(seed);
    QStringList out;
    out.reserve(count);
    for (int i = 0; i < count; ++i) {
        out << QStringLiteral("%1 %2 %3 %4")
                   .arg(prefix, QString::fromLatin1(words[rng.bounded(16)]),
                        QString::fromLatin1(words[rng.bounded(16)]))
                   .arg(i);
    }
    return out;
}

void BM_ImportIntoWebsiteWith10000(benchmark::State& state) {
    const int count = int(state.range(0));
    const QStringList existing = MakeKeywords(count, QStringLiteral("old"), 1);
    QStringList incoming = MakeKeywords(count, QStringLiteral("new"), 2);
    for (int i = 0; i < count / 100; ++i) {
        incoming[i * 100] = existing[i * 100].toUpper(); // already there, other case
    }
    for (auto _ : state) {
        state.PauseTiming();
        QTemporaryDir dir;
        DBGlobals::SetMyDB(std::make_unique<RankDB>());
        RankDB* db = DBGlobals::MyDB();
        db->NewDB(QStringLiteral("Ostrelle"), dir.path());
        db->SQLExecute(QStringLiteral("DELETE FROM urls"));
        db->SQLExecute(QStringLiteral("DELETE FROM keywords"));
        const qint64 site = db->AddURL(QStringLiteral("http://www.site.test"));
        db->BeginTransaction();
        for (const QString& k : existing) {
            db->SQLExecute(QStringLiteral("INSERT INTO keywords (urlId,keyword) VALUES(?,?)"), {site, k});
        }
        db->CommitDB();
        WNDMain* w = WNDMain::Get();
        w->LSTWebSites->LoadURLSFromDB();
        w->LSTWebSites->SetListIndex(0);
        state.ResumeTiming();

        benchmark::DoNotOptimize(w->LoadKeywords(incoming, -1));

        state.PauseTiming();
        state.counters["rows"] = w->LSTKeyWORDS->ListCount();
        w->CloseWindowNow();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        DBGlobals::SetMyDB(nullptr);
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_ImportIntoWebsiteWith10000)->Arg(10000)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_ReadKeywordFile(benchmark::State& state) {
    const QByteArray bytes =
        MakeKeywords(int(state.range(0)), QStringLiteral("file"), 3).join(QStringLiteral("\r\n")).toUtf8();
    for (auto _ : state) {
        benchmark::DoNotOptimize(KeywordImport::SplitFileText(KeywordImport::DecodeText(bytes)));
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_ReadKeywordFile)->Arg(10000)->Unit(benchmark::kMillisecond);

} // namespace
