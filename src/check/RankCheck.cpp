#include "check/RankCheck.h"

#include "check/ResultPage.h"
#include "db/DBGlobals.h"
#include "db/RankDB.h"
#include "runtime/Localization.h"
#include "search/SESocket.h"

#include <QScopeGuard>
#include <QTimer>
#include <algorithm>
#include <cmath>
#include <utility>

namespace {
QV_LOCALIZED(kCouldNotGetParseCode, "RankCheck", "Could not get parse code for the selected search engine")
//: Line of the check log; %1: the search engine's name, %2: why its parse code is not valid.
QV_LOCALIZED(kTheParseCodeOfIs, "RankCheck", "The parse code of %1 is not valid: %2")
//: Line of the check log; %1: the website's address.
QV_LOCALIZED(kChecking, "RankCheck", "Checking %1")
//: Line of the check log, after the website's problem; %1: why the website's address cannot be matched (a sentence).
QV_LOCALIZED(kNoneOfItsResultsCan, "RankCheck", "%1 None of its results can be recognised.")
QV_LOCALIZED(kSharingFailed, "RankCheck",
             "The keywords this website shares with the other websites of the check could not be looked up; the "
             "engines are asked for each website's keywords on their own.")
//: Line of the check log; %n: how many keyword and search engine pairs.
QV_LOCALIZED_COUNT(kPairsReused, "RankCheck", "Results of %n keyword and engine pair(s) taken from this check")
//: Line of the check log; %1: the keyword, %2: the search engine's name.
QV_LOCALIZED(kPageTooSlow, "RankCheck",
             "The result page for '%1' in %2 took too long to read; the query counts as failed.")
//: Line of the check log; %1: the keyword, %2: the search engine's name.
QV_LOCALIZED(kCouldNotStoreTheResults, "RankCheck", "Could not store the results for '%1' in %2")
QV_LOCALIZED(kWaitingForTheDatabase, "RankCheck",
             "Waiting for another task to finish writing the database; the results are stored once it has.")
//: Line of the check log; %1: the keyword, %2: the search engine's name, %3: the rank (a number).
QV_LOCALIZED(kFoundInAt, "RankCheck", "'%1' found in %2 at %3")
//: Line of the check log for a competitor; %1: the keyword, %2: the search engine's name, %3: the competitor's address,
//: %4: the rank (a number).
QV_LOCALIZED(kFoundInAtFor, "RankCheck", "'%1' found in %2 at %4 for %3")
//: Last line of the check log; %1: how many queries were made, %2: how many of them failed.
QV_LOCALIZED(kFinishedQueriesFailed, "RankCheck", "Finished: %1 queries, %2 failed.")
//: Last line of the check log when results were not stored because their website or keyword had gone; %1: how many
//: queries were made, %2: how many of them failed, %3: how many of those were not stored for that reason.
QV_LOCALIZED(kFinishedQueriesFailedNotStored, "RankCheck",
             "Finished: %1 queries, %2 failed (%3 not stored: their website or keyword was deleted or changed).")
//: Line of the check log; %1: the website's address.
QV_LOCALIZED(kWebsiteGone, "RankCheck", "%1 was deleted or its address was changed: its results are not stored.")
//: Line of the check log; %1: the website's address.
QV_LOCALIZED(kWebsiteNotChecked, "RankCheck", "%1 was deleted or its address was changed: it is not checked.")
//: Line of the check log; %1: the keyword, %2: the website's address.
QV_LOCALIZED(kKeywordGone, "RankCheck", "'%1' of %2 was deleted or changed: its results are not stored.")
QV_LOCALIZED(kStoppedTheResultsCouldNot, "RankCheck", "Stopped: the results could not be stored in the database.")
//: Last line of the check log when the user stops; %1: queries done, %2: queries planned.
QV_LOCALIZED(kStoppedOfQueriesDone, "RankCheck", "Stopped: %1 of %2 queries done.")
//: Last line of the check log when the user stops after results were not stored because their website or keyword had
//: gone; %1: queries done, %2: queries planned, %3: how many of those done were not stored for that reason.
QV_LOCALIZED(kStoppedOfQueriesDoneNotStored, "RankCheck",
             "Stopped: %1 of %2 queries done (%3 not stored: their website or keyword was deleted or changed).")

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
                      const RankCheckPacing::Settings& settings, const QStringList& addresses) {
    RankDB* db = DB();
    if (running_ || !db || websites.isEmpty() || engines.isEmpty()) {
        return false;
    }
    // Each website as the caller took it: an id that names another website
    // now (ids are reused) is not checked.
    websites_.clear();
    QHash<qint64, QString> held;
    for (qsizetype i = 0; i < websites.size(); ++i) {
        const qint64 id = websites[i];
        if (websites_.contains(id)) {
            continue;
        }
        const QString url = i < addresses.size() ? addresses[i] : db->GetURLForID(id);
        if (url.isEmpty() || !db->WebsiteStillIs(id, url)) {
            if (!url.isEmpty()) {
                Log(kWebsiteNotChecked().arg(url));
            }
            continue;
        }
        websites_ << id;
        held.insert(id, url);
    }
    if (websites_.isEmpty()) {
        return false;
    }
    settings_ = settings;
    engines_.clear();
    for (qint64 id : engines) {
        if (!engines_.contains(id)) {
            engines_ << id;
        }
    }
    engineInfo_.clear();
    sites_.clear();
    claimed_.clear();
    targets_.clear();
    answeredUncommitted_.clear();
    recorded_.clear();
    recordedUncommitted_.clear();
    counted_.clear();
    sent_.clear();
    foundLogged_.clear();
    goneKeywords_.clear();
    notStored_.clear();
    tally_ = Tally();
    pauses_.clear();
    pauseHeld_ = false;
    queue_.clear();
    answered_.clear();
    handedAt_.clear();
    keywordsSent_ = 0;
    sharingFailed_ = false;
    storeFailed_ = false;
    fixedPausePending_ = false;
    betweenWebsites_ = false;
    // One moment for the whole check, as stored: whole seconds, and never the
    // moment of an earlier check of these websites (one started within the
    // same second), whose rows would mix with this one's.
    checkDate_ = Date::FromTotalSeconds(std::floor(Clock::Now().TotalSeconds()));
    for (int i = 0; i < 120 && db->IsCheckMomentTaken(websites_, checkDate_); ++i) {
        checkDate_ = Date::FromTotalSeconds(checkDate_.TotalSeconds() + 1);
    }
    // Each website as it stands before this check stores anything.
    QList<QPair<qint64, int>> planned;
    for (qint64 id : websites_) {
        Website site;
        site.url = held.value(id);
        site.site = SiteMatch::ForWebsite(site.url);
        site.previousDate = db->GetMaxDateForUrl(id);
        const int pairs = db->GetKeywordsCountForURL(id) * static_cast<int>(engines_.size());
        site.planned = pairs;
        sites_.insert(id, site);
        planned.append({id, pairs});
        tally_.queries += pairs;
    }
    workload_ = RankCheckPacing::Workload();
    workload_.fetches = db->CountDistinctKeywords(websites_) * static_cast<int>(engines_.size());
    workload_.engines = static_cast<int>(engines_.size());
    workload_.websites = static_cast<int>(websites_.size());
    db->CommitDB();
    checkpointer_.Start(*db);
    running_ = true;
    work_.emplace(db->DataBaseFile, cDB::WorkKind::RankCheck);
    websiteIndex_ = 0;
    visits_.clear();
    clock_.start();
    const quint64 run = ++runNumber_;
    if (!db->BeginCheckRun(planned, checkDate_)) {
        if (cDB::IsWriteFailure(db->LastErrorCode)) {
            // What of the record was written waits for no commit: nothing of
            // it stays open while the check ends.
            db->RollBackDB();
            EndAfterFailedWrite();
            return true;
        }
        // (A file that takes no record still takes the results.)
        db->RollBackDB();
    }
    if (!Commit()) {
        return true;
    }
    Progress();
    if (AnalyticsImport) {
        importing_ = true;
        QStringList urls;
        for (qint64 id : std::as_const(websites_)) {
            urls << sites_.value(id).url;
        }
        AnalyticsImport(websites_, urls, [this, run](const VisitsByWebsite& visits) {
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

double RankCheck::RemainingSeconds() const {
    if (!running_) {
        return 0;
    }
    const double left = RankCheckPacing::RemainingEstimateSeconds(settings_, workload_, tally_.requests, keywordsSent_,
                                                                  std::max(0, websiteIndex_));
    const double total = RankCheckPacing::EstimateSeconds(settings_, workload_);
    const double estimatedDone = total - left;
    const double elapsed = clock_.elapsed() / 1000.0;
    // Once a few seconds of the estimate are behind, the pace the check keeps
    // (engines slower or faster to answer than the pauses) scales the rest.
    if (estimatedDone >= 2 && elapsed > 0) {
        return left * std::clamp(elapsed / estimatedDone, 0.25, 8.0);
    }
    return std::max(left, total - elapsed);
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
        const auto tried = ResultPage::Parse(QString(), e.expression);
        if (!tried) {
            e.problem = kTheParseCodeOfIs().arg(e.name, tried.failure().message);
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
        s->OnFinishedScan = [this, s](const SearchPage& page) {
            sent_.remove(s);
            Parsers->AddQueue(page);
        };
        s->OnError = [this, s](int code) {
            Q_UNUSED(code);
            // The failed query stores nothing more: its pair counts as done,
            // and failed, for every website that has it.
            const QKeywordsPtr item = sent_.take(s);
            if (item) {
                PairDone(item, true);
            }
        };
        s->Start(websiteUrl_);
        sockets_.append(s);
    }
}

void RankCheck::DropSockets() {
    sent_.clear();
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
    const Website& site = sites_[urlId_];
    // Its keywords are read now: under an id that names another website by
    // now they would be that website's.
    if (site.gone || !db->WebsiteStillIs(urlId_, site.url)) {
        SkipWebsite(urlId_);
        ++websiteIndex_;
        StartWebsite();
        return;
    }
    websiteUrl_ = site.url;
    if (OnWebsite) {
        OnWebsite(websiteUrl_);
    }
    Log(kChecking().arg(websiteUrl_));
    if (!site.site.IsValid()) {
        Log(kNoneOfItsResultsCan().arg(site.site.Problem()));
    }
    MakeSockets();

    QStringList keywords;
    QList<qint64> keywordIds;
    db->GetkeywordsForURL(urlId_, keywords, keywordIds);
    keywords_ = keywords;
    keywordIds_ = keywordIds;
    ownKeywordsByText_.clear();
    for (qsizetype k = 0; k < keywords_.size(); ++k) {
        ownKeywordsByText_[keywords_[k]].append(keywordIds_[k]);
    }
    nextKeyword_ = 0;
    copiedThisWebsite_ = 0;
    QueueKeywords();
}

void RankCheck::QueueKeywords() {
    // A slice of keywords per turn of the event loop: each text is looked up
    // among the websites still to come (one query), so that the pages asked
    // for it serve them too; the queries of the slices done go out meanwhile.
    const qsizetype total = keywords_.size();
    const qsizetype slice = std::max<qsizetype>(1, kPairsPerTurn / std::max<qsizetype>(1, engines_.size()));
    const qsizetype end = std::min(total, nextKeyword_ + slice);
    RankDB* db = DB();
    QHash<QString, QList<RankDB::KeywordRow>> later; // the same texts of the websites after this one
    const QList<qint64> laterSites = websites_.mid(websiteIndex_ + 1);
    if (!laterSites.isEmpty() && end > nextKeyword_) {
        const std::optional<QList<RankDB::KeywordRow>> rows =
            db->KeywordsWithTexts(laterSites, keywords_.mid(nextKeyword_, end - nextKeyword_));
        if (rows) {
            for (const RankDB::KeywordRow& row : *rows) {
                later[row.keyword].append(row);
            }
        } else if (!sharingFailed_) {
            // Each website then asks the engines for its own keywords.
            sharingFailed_ = true;
            Log(kSharingFailed());
        }
    }
    for (qsizetype k = nextKeyword_; k < end; ++k) {
        for (qint64 engine : engines_) {
            const Pair pair(keywordIds_[k], engine);
            if (claimed_.contains(pair)) {
                // Answered (or being answered) with the pages asked for
                // another website's keyword of the same text.
                ++copiedThisWebsite_;
                continue;
            }
            QList<Target> targets;
            for (qint64 id : ownKeywordsByText_.value(keywords_[k])) {
                if (!claimed_.contains({id, engine})) {
                    targets.append({urlId_, id, keywords_[k]});
                }
            }
            for (const RankDB::KeywordRow& row : later.value(keywords_[k])) {
                if (!claimed_.contains({row.id, engine})) {
                    targets.append({row.urlId, row.id, row.keyword});
                }
            }
            for (const Target& t : std::as_const(targets)) {
                claimed_.insert({t.keywordId, engine});
            }
            // This keyword first: the query is its own.
            const auto own = std::find_if(targets.begin(), targets.end(),
                                          [&](const Target& t) { return t.keywordId == keywordIds_[k]; });
            if (own != targets.end() && own != targets.begin()) {
                std::iter_swap(targets.begin(), own);
            }
            targets_.insert(pair, targets);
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
        Log(kPairsReused(copiedThisWebsite_));
    }
    ScheduleNext();
    CheckWebsiteFinished();
}

bool RankCheck::PauseRunning() const {
    return TMRCheckDelay.isActive() || pauseHeld_;
}

bool RankCheck::AnswersPending() const {
    for (const SESocket* s : sockets_) {
        if (s->InUse) {
            return true;
        }
    }
    return Parsers->HasQueue() || Parsers->isWorking;
}

void RankCheck::ScheduleNext() {
    if (!running_ || NothingQueued() || PauseRunning() || betweenWebsites_) {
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
    if (pacer_) {
        pauseHeld_ = true;
        const quint64 run = runNumber_;
        pacer_(period, [this, run] {
            if (pauseHeld_ && runNumber_ == run) {
                pauseHeld_ = false;
                TMRCheckDelay_Action();
            }
        });
        return;
    }
    TMRCheckDelay.start(period);
}

void RankCheck::TMRCheckDelay_Action() {
    if (!running_) {
        return;
    }
    for (const QKeywordsPtr& next : std::as_const(answered_)) {
        queue_.append(next);
    }
    answered_.clear();
    RankCheckPacing::RunPass(
        static_cast<int>(sockets_.size()), [this](int socket) { return !sockets_[socket]->InUse; },
        [this]() -> std::optional<qint64> {
            return queue_.isEmpty() ? std::nullopt : std::optional<qint64>(queue_.last()->seId);
        },
        [this](int socket) { Hand(sockets_[socket]); });
    // Sockets left idle by the engine rule get the rest after the next pause.
    ScheduleNext();
    CheckWebsiteFinished();
}

void RankCheck::Hand(SESocket* s) {
    const QKeywordsPtr item = queue_.takeLast();
    if (item->Position == 0) {
        ++keywordsSent_;
        ++tally_.fetches;
        if (RankCheckPacing::FixedPauseDue(settings_, keywordsSent_)) {
            fixedPausePending_ = true;
        }
    }
    ++tally_.requests;
    handedAt_.insert(item.get(), ++handed_);
    sent_.insert(s, item);
    s->GetNextItem(item);
}

QList<RankCheck::Target> RankCheck::TargetsOf(const QKeywords& item) const {
    const auto it = targets_.constFind({item.keywordId, item.seId});
    if (it != targets_.constEnd() && !it->isEmpty()) {
        return *it;
    }
    return {{item.urlId, item.keywordId, item.Keyword}};
}

void RankCheck::PairDone(const QKeywordsPtr& item, bool failed) {
    handedAt_.remove(item.get());
    const QList<Target> targets = TargetsOf(*item);
    targets_.remove({item->keywordId, item->seId});
    const int pairs = static_cast<int>(targets.size());
    tally_.copied += pairs - 1;
    for (const Target& target : targets) {
        CountDone({target.keywordId, item->seId});
        Website& site = sites_[target.urlId];
        ++site.counted;
        const bool lost = site.gone || notStored_.contains({target.keywordId, item->seId});
        tally_.notStored += lost ? 1 : 0;
        tally_.failed += failed || lost ? 1 : 0;
    }
    Progress();
}

bool RankCheck::Holds(const Target& target, qint64 seId) {
    RankDB* db = DB();
    Website& site = sites_[target.urlId];
    bool holds = !site.gone && !goneKeywords_.contains(target.keywordId);
    if (holds && !db->WebsiteStillIs(target.urlId, site.url)) {
        WebsiteGone(target.urlId, kWebsiteGone());
        holds = false;
    } else if (holds && !db->KeywordStillIs(target.keywordId, target.urlId, target.keyword)) {
        goneKeywords_.insert(target.keywordId);
        Log(kKeywordGone().arg(target.keyword, site.url));
        holds = false;
    }
    if (!holds) {
        notStored_.insert({target.keywordId, seId});
    }
    return holds;
}

void RankCheck::WebsiteGone(qint64 urlId, const QString& line) {
    Website& site = sites_[urlId];
    if (!site.gone) {
        site.gone = true;
        Log(line.arg(site.url));
    }
}

void RankCheck::SkipWebsite(qint64 urlId) {
    WebsiteGone(urlId, kWebsiteNotChecked());
    Website& site = sites_[urlId];
    // Its pairs that ride on queries of the websites before it are counted
    // when those end.
    int pending = 0;
    for (const QList<Target>& targets : std::as_const(targets_)) {
        pending += static_cast<int>(
            std::count_if(targets.begin(), targets.end(), [urlId](const Target& t) { return t.urlId == urlId; }));
    }
    const int rest = std::max(0, site.planned - site.counted - pending);
    site.counted += rest;
    tally_.done += rest;
    tally_.failed += rest;
    tally_.notStored += rest;
    Progress();
}

void RankCheck::Parsers_Run() {
    {
        // A stopped check kills the parser at its Yield: it is not working then either.
        Parsers->isWorking = true;
        const auto reset = qScopeGuard([this] { Parsers->isWorking = false; });
        while (std::optional<SearchPage> page = Parsers->NextQueue()) {
            ParseItem(std::move(*page));
            // Everything of the page is committed: switching here loses nothing.
            checkpointer_.Breathe();
            Thread::Yield();
        }
    }
    QTimer::singleShot(0, this, [this] { CheckWebsiteFinished(); });
}

void RankCheck::ParseItem(SearchPage page) {
    const QKeywordsPtr item = page.query;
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
        PairDone(item, true);
        return;
    }
    if (page.Undecoded()) {
        // A large page comes undecoded: decoded here, in slices, so the event
        // loop keeps its turns.
        page.text = SESocket::DecodeText(page.bytes, page.charset);
        page.bytes = QByteArray();
        if (!running_ || storeFailed_) {
            return; // stopped while the page was decoded
        }
    }
    // Results past the depth are never stored: the page is read no further.
    const auto parsed =
        ResultPage::Parse(page.text, engine.expression, std::max(0, settings_.maxResults - item->Position));
    page.text = QString();
    if (!running_ || storeFailed_) {
        return; // stopped while the page was read
    }
    if (!parsed && ResultPage::IsOverBudget(parsed.failure())) {
        // This page only: the engine's next page may read fine.
        Log(kPageTooSlow().arg(item->Keyword, engine.name));
        PairDone(item, true);
        return;
    }
    // A page the expression could not read gives no results, as an empty one.
    const QList<ResultPage::Result> results = parsed ? *parsed : QList<ResultPage::Result>();

    // The page gives the rows of every website of the check that has this
    // keyword text, each judged by its own site match, as a check of that
    // website alone would store them.
    const QList<Target> targets = TargetsOf(*item);
    const QString source = AnalyticsFeeds::SourceOfEngine(engine.name);
    // The page's rows are stored with the write lock held: while another
    // connection writes the file, the check waits here (and says so), and
    // nothing of the page is given up for it.
    if (!db->TakeWriteLock([this] { Log(kWaitingForTheDatabase()); })) {
        if (cDB::IsWriteFailure(db->LastErrorCode)) {
            EndAfterFailedWrite();
            return;
        }
    }
    if (!running_ || storeFailed_) {
        return; // stopped while it waited
    }
    // A pair some of whose rows could not be stored counts as failed, and
    // asks for no further page.
    bool notStored = false;
    // The page's rows in one transaction, which first confirms each website
    // and keyword: nothing is stored for one deleted or changed meanwhile.
    cDB::Operation pageRows(*db);
    bool anyHeld = false;
    QSet<qint64> storedFor; // the keywords this page stored rows for
    for (const Target& target : targets) {
        if (!Holds(target, item->seId)) {
            continue;
        }
        anyHeld = true;
        const Website& site = sites_[target.urlId];
        const QueryIds ids(target.keywordId, target.urlId, item->seId);
        int firstOwn = 0;
        int visitors = -1;
        bool stored = false;
        for (qsizetype i = 0; i < results.size(); ++i) {
            const int position = item->Position + static_cast<int>(i) + 1;
            if (position > settings_.maxResults) {
                break;
            }
            const bool found = RankDB::UrlIsOurs(results[i].url, site.site);
            if (found && firstOwn == 0) {
                firstOwn = position;
            }
            if (!(found || position <= settings_.storeResults)) {
                continue;
            }
            if (found && visitors < 0) {
                const auto imported = visits_.constFind(target.urlId);
                visitors = imported != visits_.constEnd() ? imported->FromSource(target.keyword, source)
                                                          : db->GetTrafficForKeyword(target.keywordId);
            }
            if (!db->AddSearchResult(ids, results[i].url, results[i].title, position, checkDate_, found,
                                     found ? visitors : 0, site.previousDate)) {
                if (cDB::IsWriteFailure(db->LastErrorCode)) {
                    // The disk refused the row: every further row and page would
                    // fail the same way. The page's rows go with it.
                    EndAfterFailedWrite();
                    return;
                }
                Log(kCouldNotStoreTheResults().arg(target.keyword, engine.name));
                notStored = true;
                break; // the rest of this page, for this website
            }
            stored = true;
        }
        if (stored) {
            storedFor.insert(target.keywordId);
        }
        if (firstOwn > 0 && !foundLogged_.contains({target.keywordId, item->seId})) {
            foundLogged_.insert({target.keywordId, item->seId});
            Log(target.urlId == urlId_ ? kFoundInAt().arg(target.keyword, engine.name).arg(firstOwn)
                                       : kFoundInAtFor().arg(target.keyword, engine.name, site.url).arg(firstOwn));
        }
    }

    // Every query pages on to the depth: the websites' further addresses count
    // too; a query none of whose websites and keywords is left asks no more.
    const int read = item->Position + static_cast<int>(results.size());
    const bool last = notStored || results.isEmpty() || read >= settings_.maxResults || !anyHeld;
    // Counted in the record together with the page's rows: a pair once rows
    // of it are stored, or at its last page, which may store none.
    for (const Target& target : targets) {
        const Pair pair(target.keywordId, item->seId);
        const bool answered = last && !notStored && !sites_[target.urlId].gone && !notStored_.contains(pair);
        if ((storedFor.contains(target.keywordId) || answered) && !recorded_.contains(pair)) {
            recorded_.insert(pair);
            recordedUncommitted_.append(pair);
            ++answeredUncommitted_[target.urlId];
        }
    }
    pageRows.Finish(true);
    if (!Commit()) {
        return;
    }
    if (!last && running_) {
        auto next = std::make_shared<QKeywords>(*item);
        next->Position = read;
        answered_.insert(handedAt_.take(item.get()), std::move(next));
        QTimer::singleShot(0, this, [this] { ScheduleNext(); });
    } else {
        PairDone(item, notStored);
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
    if (nextKeyword_ < keywords_.size() || PauseRunning() || !NothingQueued() || Parsers->HasQueue() ||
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
    work_.reset();
    DropSockets();
    if (DB() && !storeFailed_) {
        DB()->CommitDB();
    }
    checkpointer_.Stop();
    Log(tally_.notStored > 0
            ? kFinishedQueriesFailedNotStored().arg(tally_.done).arg(tally_.failed).arg(tally_.notStored)
            : kFinishedQueriesFailed().arg(tally_.done).arg(tally_.failed));
    if (OnFinished) {
        OnFinished();
    }
}

bool RankCheck::Commit() {
    if (storeFailed_) {
        return false;
    }
    RankDB* db = DB();
    for (auto it = answeredUncommitted_.constBegin(); it != answeredUncommitted_.constEnd(); ++it) {
        if (!db->AddCheckRunAnswers(it.key(), checkDate_, it.value()) && cDB::IsWriteFailure(db->LastErrorCode)) {
            answeredUncommitted_.clear();
            recordedUncommitted_.clear();
            EndAfterFailedWrite();
            return false;
        }
    }
    answeredUncommitted_.clear();
    const QList<Pair> recorded = std::exchange(recordedUncommitted_, {});
    if (db->CommitDB()) {
        // What the record now counts, the window counts too.
        const int before = tally_.done;
        for (const Pair& pair : recorded) {
            CountDone(pair);
        }
        if (tally_.done != before) {
            Progress();
        }
        return true;
    }
    EndAfterFailedWrite();
    return false;
}

void RankCheck::CountDone(const Pair& pair) {
    if (!counted_.contains(pair)) {
        counted_.insert(pair);
        ++tally_.done;
    }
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
    work_.reset();
    importing_ = false;
    ++runNumber_;
    TMRCheckDelay.stop();
    pauseHeld_ = false;
    websiteTimer_.stop();
    betweenWebsites_ = false;
    DropSockets();
    queue_.clear();
    answered_.clear();
    handedAt_.clear();
    if (Parsers->IsRunning()) {
        Parsers->Kill();
    }
    while (Parsers->NextQueue()) {
        // pages of the stopped check are dropped
    }
    if (DB() && storeFailed_) {
        // What was written after the failed commit cannot be written either.
        answeredUncommitted_.clear();
        recordedUncommitted_.clear();
        DB()->RollBackDB();
    } else if (DB()) {
        // Rows written meanwhile go with their pairs' count.
        Commit();
    }
    answeredUncommitted_.clear();
    checkpointer_.Stop();
    Log(tally_.notStored > 0
            ? kStoppedOfQueriesDoneNotStored().arg(tally_.done).arg(tally_.queries).arg(tally_.notStored)
            : kStoppedOfQueriesDone().arg(tally_.done).arg(tally_.queries));
}
