#include "check/RankCheck.h"

#include "check/ResultPage.h"
#include "runtime/Localization.h"
#include "db/DBGlobals.h"
#include "db/RankDB.h"
#include "search/SESocket.h"

#include <QScopeGuard>
#include <QTimer>
#include <algorithm>
#include <cmath>

namespace {
QV_LOCALIZED(kCouldNotGetParseCode, "RankCheck", "Could not get parse code for the selected search engine")
QV_LOCALIZED(kTheParseCodeOfIs, "RankCheck", "The parse code of %1 is not valid: %2")
QV_LOCALIZED(kChecking, "RankCheck", "Checking %1")
QV_LOCALIZED(kNoneOfItsResultsCan, "RankCheck", "None of its results can be recognised.")
QV_LOCALIZED(kReuseFailed, "RankCheck",
             "The results found for the websites before could not be reused; the engines are asked again.")
QV_LOCALIZED(kPairsReused, "RankCheck", "Results of %n keyword and engine pair(s) taken from this check")
QV_LOCALIZED(kPageTooSlow, "RankCheck",
             "The result page for '%1' in %2 took too long to read; the query counts as failed.")
QV_LOCALIZED(kCouldNotStoreTheResults, "RankCheck", "Could not store the results for '%1' in %2")
QV_LOCALIZED(kFoundInAt, "RankCheck", "'%1' found in %2 at %3")
QV_LOCALIZED(kFinishedQueriesFailed, "RankCheck", "Finished: %1 queries, %2 failed.")
QV_LOCALIZED(kStoppedTheResultsCouldNot, "RankCheck", "Stopped: the results could not be stored in the database.")
QV_LOCALIZED(kStoppedOfQueriesDone, "RankCheck", "Stopped: %1 of %2 queries done.")

RankDB* DB() {
    return DBGlobals::MyDB();
}
} // namespace

RankCheck::RankCheck(QObject* parent) : QObject(parent), random_(RankCheckPacing::DefaultRandom()) {
    TMRCheckDelay.setSingleShot(true);
    connect(&TMRCheckDelay, &QTimer::timeout, this, [this] { TMRCheckDelay_Action(); });
    websiteTimer_.setSingleShot(true);
    connect(&websiteTimer_, &QTimer::timeout, this, [this] {
        betweenWebsites_ = false;
        StartWebsite();
    });
    Parsers = new ThreadParseSEResult(this);
    Parsers->StackSize = 1024 * 1024;
    Parsers->OnRun = [this] { Parsers_Run(); };
}

RankCheck::~RankCheck() {
    DropSockets();
}

void RankCheck::Log(const QString& line) {
    if (OnLog) {
        OnLog(line);
    }
}

void RankCheck::Progress() {
    if (OnProgress) {
        OnProgress();
    }
}

bool RankCheck::Start(const QList<qint64>& websites, const QList<qint64>& engines,
                      const RankCheckPacing::Settings& settings) {
    RankDB* db = DB();
    if (running_ || !db || websites.isEmpty() || engines.isEmpty()) {
        return false;
    }
    settings_ = settings;
    websites_ = websites;
    engines_ = engines;
    engineInfo_.clear();
    tally_ = Tally();
    pauses_.clear();
    queue_.clear();
    keywordsSent_ = 0;
    reuseFailed_ = false;
    storeFailed_ = false;
    fixedPausePending_ = false;
    betweenWebsites_ = false;
    // One moment for the whole check, as stored: whole seconds.
    checkDate_ = Date::FromTotalSeconds(std::floor(Clock::Now().TotalSeconds()));
    for (qint64 id : websites_) {
        tally_.queries += db->GetKeywordsCountForURL(id) * static_cast<int>(engines_.size());
    }
    db->CommitDB();
    checkpointer_.Start(*db);
    running_ = true;
    websiteIndex_ = 0;
    visits_.clear();
    const quint64 run = ++runNumber_;
    Progress();
    if (AnalyticsImport) {
        importing_ = true;
        AnalyticsImport(websites_, [this, run](const VisitsByWebsite& visits) {
            if (!running_ || run != runNumber_ || !importing_) {
                return;
            }
            importing_ = false;
            visits_ = visits;
            StartWebsite();
        });
        return true;
    }
    StartWebsite();
    return true;
}

RankCheck::Engine& RankCheck::EngineFor(qint64 seId) {
    auto it = engineInfo_.find(seId);
    if (it != engineInfo_.end()) {
        return *it;
    }
    Engine e;
    RankDB* db = DB();
    e.name = db->GetSearchEngineNameForId(seId);
    e.urlTemplate = db->GetSEURLForId(seId);
    const QString code = db->GetRegExForSeID(seId);
    if (code.isEmpty()) {
        e.problem = kCouldNotGetParseCode();
    } else {
        e.expression = ResultPage::Expression(code);
        QString error;
        ResultPage::Parse(QString(), e.expression, &error);
        if (!error.isEmpty()) {
            e.problem = kTheParseCodeOfIs().arg(e.name, error);
        }
    }
    return *engineInfo_.insert(seId, e);
}

void RankCheck::MakeSockets() {
    DropSockets();
    for (int i = 0; i < settings_.maxConnections; ++i) {
        auto* s = new SESocket(this);
        s->SetTransferTimeout(SocketTimeoutMs > 0 ? SocketTimeoutMs : settings_.connectionTimeout * 1000);
        s->OnUpdateStatus = [this](const QString& line) { Log(line); };
        s->OnNextItem = [this] {
            ScheduleNext();
            CheckWebsiteFinished();
        };
        s->OnFinishedScan = [this](const QKeywordsPtr& item) { Parsers->AddQueue(item); };
        s->OnError = [this](int code) {
            Q_UNUSED(code);
            // The failed query stores nothing: it counts as done, and failed.
            PairDone(true);
        };
        s->Start(websiteUrl_);
        sockets_.append(s);
    }
}

void RankCheck::DropSockets() {
    for (SESocket* s : sockets_) {
        s->ClosePlix();
        s->deleteLater();
    }
    sockets_.clear();
}

void RankCheck::StartWebsite() {
    if (!running_) {
        return;
    }
    if (websiteIndex_ >= websites_.size()) {
        FinishCheck();
        return;
    }
    RankDB* db = DB();
    urlId_ = websites_[websiteIndex_];
    websiteUrl_ = db->GetURLForID(urlId_);
    site_ = SiteMatch::ForWebsite(websiteUrl_);
    previousDate_ = db->GetMaxDateForUrl(urlId_);
    foundLogged_.clear();
    if (OnWebsite) {
        OnWebsite(websiteUrl_);
    }
    Log(kChecking().arg(websiteUrl_));
    if (!site_.IsValid()) {
        Log(site_.Problem() + QLatin1Char(' ') + kNoneOfItsResultsCan());
    }
    MakeSockets();

    QStringList keywords;
    QList<qint64> keywordIds;
    db->GetkeywordsForURL(urlId_, keywords, keywordIds);
    keywords_ = keywords;
    keywordIds_ = keywordIds;
    nextKeyword_ = 0;
    copiedThisWebsite_ = 0;
    QueueKeywords();
}

void RankCheck::QueueKeywords() {
    // The first website queues everything at once. A further one first takes
    // what the websites before it have answered: a slice of keywords per turn
    // of the event loop, so that the copies never hold it up; the queries of
    // the slices done go out meanwhile.
    const qsizetype total = keywords_.size();
    const qsizetype slice = websiteIndex_ == 0
                                ? total
                                : std::max<qsizetype>(1, kReusedPairsPerTurn / std::max<qsizetype>(1, engines_.size()));
    const qsizetype end = std::min(total, nextKeyword_ + slice);
    RankDB* db = DB();
    RankDB::AnsweredPairs answered;
    if (websiteIndex_ > 0 && end > nextKeyword_) {
        const std::optional<RankDB::AnsweredPairs> reused =
            db->CopyAnswersOfCheck(urlId_, keywords_.mid(nextKeyword_, end - nextKeyword_), engines_,
                                   websites_.mid(0, websiteIndex_), site_, checkDate_);
        if (!reused && cDB::IsWriteFailure(db->LastErrorCode)) {
            // The disk refused the copies: the answers of the engines could
            // not be stored either.
            EndAfterFailedWrite();
            return;
        }
        if (!Commit()) {
            return;
        }
        if (reused) {
            answered = *reused;
        } else if (!reuseFailed_) {
            reuseFailed_ = true;
            Log(kReuseFailed());
        }
    }
    for (qsizetype k = nextKeyword_; k < end; ++k) {
        for (qint64 engine : engines_) {
            if (answered.contains({keywords_[k], engine})) {
                ++copiedThisWebsite_;
                ++tally_.copied;
                ++tally_.done;
                continue;
            }
            auto item = std::make_shared<QKeywords>();
            item->keywordId = keywordIds_[k];
            item->urlId = urlId_;
            item->seId = engine;
            item->URL = websiteUrl_;
            item->Keyword = keywords_[k];
            item->SearchEngineURL = EngineFor(engine).urlTemplate;
            queue_.append(item);
        }
    }
    nextKeyword_ = end;
    Progress();
    if (nextKeyword_ < total) {
        const int website = websiteIndex_;
        QTimer::singleShot(0, this, [this, website] {
            if (running_ && websiteIndex_ == website) {
                QueueKeywords();
            }
        });
    } else if (copiedThisWebsite_ > 0) {
        Log(Localization::WithCount(kPairsReused(), copiedThisWebsite_));
    }
    ScheduleNext();
    CheckWebsiteFinished();
}

void RankCheck::ScheduleNext() {
    if (!running_ || queue_.isEmpty() || TMRCheckDelay.isActive() || betweenWebsites_) {
        return;
    }
    int period;
    if (fixedPausePending_) {
        fixedPausePending_ = false;
        period = RankCheckPacing::FixedPauseMs(settings_);
    } else {
        period = RankCheckPacing::QueryDelayMs(settings_, random_);
    }
    pauses_.append(period);
    TMRCheckDelay.start(period);
}

void RankCheck::TMRCheckDelay_Action() {
    if (!running_) {
        return;
    }
    qint64 served = -1;
    for (SESocket* s : sockets_) {
        if (queue_.isEmpty()) {
            break;
        }
        if (s->InUse) {
            continue;
        }
        const QKeywordsPtr item = queue_.last();
        if (item->seId == served) {
            break; // the next query is for the engine just served: wait for the next pass
        }
        queue_.removeLast();
        served = item->seId;
        if (item->Position == 0) {
            ++keywordsSent_;
            if (RankCheckPacing::FixedPauseDue(settings_, keywordsSent_)) {
                fixedPausePending_ = true;
            }
        }
        ++tally_.requests;
        s->GetNextItem(item);
    }
    // Sockets left idle by the engine rule get the rest after the next pause.
    ScheduleNext();
    CheckWebsiteFinished();
}

void RankCheck::PairDone(bool failed) {
    ++tally_.done;
    if (failed) {
        ++tally_.failed;
    }
    Progress();
}

void RankCheck::Parsers_Run() {
    {
        // A stopped check kills the parser at its Yield: it is not working then either.
        Parsers->isWorking = true;
        const auto reset = qScopeGuard([this] { Parsers->isWorking = false; });
        while (QKeywordsPtr item = Parsers->NextQueue()) {
            ParseItem(item);
            // Everything of the page is committed: switching here loses nothing.
            Thread::Yield();
        }
    }
    QTimer::singleShot(0, this, [this] { CheckWebsiteFinished(); });
}

void RankCheck::ParseItem(const QKeywordsPtr& item) {
    RankDB* db = DB();
    if (!db || !running_ || storeFailed_) {
        return;
    }
    Engine& engine = EngineFor(item->seId);
    if (!engine.problem.isEmpty()) {
        // Said once per engine and check; the pair counts as failed.
        if (!engine.problemLogged) {
            engine.problemLogged = true;
            Log(engine.problem + QStringLiteral(" (") + engine.name + QStringLiteral(")"));
        }
        PairDone(true);
        return;
    }
    bool overBudget = false;
    const QList<ResultPage::Result> results = ResultPage::Parse(item->Content, engine.expression, nullptr, &overBudget);
    item->Content.clear();
    if (overBudget) {
        // This page only: the engine's next page may read fine.
        Log(kPageTooSlow().arg(item->Keyword, engine.name));
        PairDone(true);
        return;
    }

    bool storing = true;
    int firstOwn = 0;
    int visitors = -1;
    for (qsizetype i = 0; i < results.size(); ++i) {
        const int position = item->Position + static_cast<int>(i) + 1;
        if (position > settings_.maxResults) {
            break;
        }
        const bool found = RankDB::UrlIsOurs(results[i].url, site_);
        if (found && firstOwn == 0) {
            firstOwn = position;
        }
        if (!storing || !(found || position <= settings_.storeResults)) {
            continue;
        }
        if (found && visitors < 0) {
            const auto imported = visits_.constFind(item->urlId);
            visitors = imported != visits_.constEnd()
                           ? imported->FromSource(item->Keyword, AnalyticsFeeds::SourceOfEngine(engine.name))
                           : db->GetTrafficForKeyword(item->keywordId);
        }
        if (!db->AddSearchResult(*item, results[i].url, results[i].title, position, checkDate_, found,
                                 found ? visitors : 0, previousDate_)) {
            if (cDB::IsWriteFailure(db->LastErrorCode)) {
                // The disk refused the row: every further row and page would
                // fail the same way. The page's rows go with it.
                EndAfterFailedWrite();
                return;
            }
            storing = false;
            Log(kCouldNotStoreTheResults().arg(item->Keyword, engine.name));
        }
    }
    if (!Commit()) {
        return;
    }
    if (firstOwn > 0 && !foundLogged_.contains({item->keywordId, item->seId})) {
        foundLogged_.insert({item->keywordId, item->seId});
        Log(kFoundInAt().arg(item->Keyword, engine.name).arg(firstOwn));
    }

    // Every query pages on to the depth: the website's further addresses count too.
    const int read = item->Position + static_cast<int>(results.size());
    if (!results.isEmpty() && read < settings_.maxResults && running_) {
        auto next = std::make_shared<QKeywords>(*item);
        next->Position = read;
        queue_.append(next);
        QTimer::singleShot(0, this, [this] { ScheduleNext(); });
    } else {
        PairDone(false);
    }
}

void RankCheck::CheckWebsiteFinished() {
    if (!running_ || importing_ || betweenWebsites_ || websiteIndex_ < 0 || websiteIndex_ >= websites_.size()) {
        return;
    }
    for (SESocket* s : sockets_) {
        if (s->InUse) {
            return;
        }
    }
    if (nextKeyword_ < keywords_.size() || TMRCheckDelay.isActive() || !queue_.isEmpty() || Parsers->HasQueue() ||
        Parsers->isWorking || Parsers->IsRunning()) {
        return;
    }
    if (!Commit()) {
        return;
    }
    ++websiteIndex_;
    if (websiteIndex_ < websites_.size()) {
        betweenWebsites_ = true;
        DropSockets();
        const int pause = RankCheckPacing::WebsiteDelayMs(settings_, random_);
        pauses_.append(pause);
        websiteTimer_.start(pause);
    } else {
        FinishCheck();
    }
}

void RankCheck::FinishCheck() {
    running_ = false;
    DropSockets();
    if (DB() && !storeFailed_) {
        DB()->CommitDB();
    }
    checkpointer_.Stop();
    Log(kFinishedQueriesFailed().arg(tally_.done).arg(tally_.failed));
    if (OnFinished) {
        OnFinished();
    }
}

bool RankCheck::Commit() {
    if (storeFailed_) {
        return false;
    }
    if (DB()->CommitDB()) {
        return true;
    }
    EndAfterFailedWrite();
    return false;
}

void RankCheck::EndAfterFailedWrite() {
    if (storeFailed_) {
        return;
    }
    // The user has been told why the database could not be written (a full
    // disk, a lost volume). Every further page would fail the same way and
    // tell the user again, so the check ends here, once, from the event loop:
    // this may run on the parse thread, which Stop ends.
    storeFailed_ = true;
    Log(kStoppedTheResultsCouldNot());
    QTimer::singleShot(0, this, [this] {
        if (!running_) {
            return;
        }
        Stop();
        if (OnFinished) {
            OnFinished();
        }
    });
}

void RankCheck::Stop() {
    if (!running_) {
        return;
    }
    running_ = false;
    importing_ = false;
    ++runNumber_;
    TMRCheckDelay.stop();
    websiteTimer_.stop();
    betweenWebsites_ = false;
    DropSockets();
    queue_.clear();
    if (Parsers->IsRunning()) {
        Parsers->Kill();
    }
    while (Parsers->NextQueue()) {
        // pages of the stopped check are dropped
    }
    if (DB() && storeFailed_) {
        // What was written after the failed commit cannot be written either.
        DB()->RollBackDB();
    } else if (DB()) {
        DB()->CommitDB();
    }
    checkpointer_.Stop();
    Log(kStoppedOfQueriesDone().arg(tally_.done).arg(tally_.queries));
}
