/*
 * Runs the import as a chain of socket events: Start fills the queue and signs in, a successful
 * sign-in calls NextWebsite, and each answer or failed request leads to the next website until the
 * queue is empty. The member current_ tells which website an event belongs to, with 0 standing for
 * the sign-in. Every way out except Stop passes through End, which schedules OnFinished. Socket
 * and database work happen one website at a time, so no two requests overlap.
 */
#include "analytics/VisitsImport.h"

#include "analytics/AnalyticsStrings.h"
#include "analytics/socketGoogleAPI.h"
#include "db/DBGlobals.h"
#include "db/RankDB.h"
#include "prefs/Preferences.h"
#include "runtime/AppRegistry.h"
#include "runtime/Localization.h"

#include <QTimer>

namespace {
QV_LOCALIZED(kSignInFailedCheckAccount, "VisitsImport",
             "Could not sign in to Google Analytics: please check your account details in the preferences. "
             "Visits are not imported.")
//: Line of the check log; %1: why signing in failed.
QV_LOCALIZED(kSignInFailed, "VisitsImport", "Could not sign in to Google Analytics: %1")
//: Line of the check log; %1: the website's address, %2: why the visits could not be fetched.
QV_LOCALIZED(kCouldNotGetTheVisits, "VisitsImport", "Could not get the visits of %1 from Google Analytics: %2")
QV_LOCALIZED(kTheGoogleAnalyticsImportWas, "VisitsImport", "The Google Analytics import was cancelled.")
QV_LOCALIZED(kNoGoogleAnalyticsAccountIs, "VisitsImport",
             "No Google Analytics account is set up in the preferences; visits are not imported.")
QV_LOCALIZED(kNoWebsiteOfThisCheck, "VisitsImport",
             "No website of this check has a Google Analytics profile; visits are not imported.")
QV_LOCALIZED(kGettingVisitorDataFromGoogle, "VisitsImport", "Getting visitor data from Google Analytics")
//: Line of the check log; %n: how many keywords, %1: the website's address.
QV_LOCALIZED_COUNT(kVisitsImported, "VisitsImport", "Visits of %n keyword(s) of %1 imported")
//: Line of the check log; %1: the website's address.
QV_LOCALIZED(kTheVisitsOfCouldNot, "VisitsImport", "The visits of %1 could not be stored.")
//: Line of the check log; %1: the website's address.
QV_LOCALIZED(kWebsiteGone, "VisitsImport", "%1 was deleted or its address was changed: its visits are not imported.")
//: Line of the check log; %n: how many entries, %1: the website's address.
QV_LOCALIZED_COUNT(kEntriesSkipped, "VisitsImport",
                   "%n entry(ies) of the visits of %1 were not readable and were skipped.")
} // namespace

VisitsImport::VisitsImport(QObject* parent) : QObject(parent) {
    // The socket is a child of this object, so the handlers below, which capture this, are not
    // called after the import is gone.
    socket_ = new socketGoogleAPI(this);
    socket_->OnAuthenticationSuccess = [this] { NextWebsite(); };
    socket_->OnAuthenticationError = [this] {
        Log(kSignInFailedCheckAccount());
        AskForAccount();
        End();
    };
    socket_->OnCustomError = [this](const QString& text) {
        // Start sets current_ to 0 and only NextWebsite changes it, so 0 here means that signing
        // in failed and there is no website to go on with.
        if (current_ == 0) {
            Log(kSignInFailed().arg(text));
            End();
            return;
        }
        Log(kCouldNotGetTheVisits().arg(currentUrl_, text));
        // A refused token would be refused for the remaining websites too, so the import ends. Any
        // other error costs only the current website. The comparison works in any language because
        // both texts come from the same function.
        if (text == AnalyticsStrings::kBadAuthenticationToken()) {
            End();
        } else {
            NextWebsite();
        }
    };
    socket_->OnKeywordsFound = [this](const QString&) { KeywordsFound(); };
    socket_->OnCancelled = [this] {
        Log(kTheGoogleAnalyticsImportWas());
        End();
    };
}

VisitsImport::~VisitsImport() = default;

void VisitsImport::AskForAccount() {
    // The account is set up on the traffic pane of the preferences window.
    if (AppRegistry::Get().showPreferences) {
        AppRegistry::Get().showPreferences(4);
    }
}

void VisitsImport::Log(const QString& line) {
    if (OnLog) {
        OnLog(line);
    }
}

void VisitsImport::Start(const QList<qint64>& websites, const QStringList& addresses) {
    // Stopping first drops the events of an earlier run that are still queued in the socket, so
    // they cannot act on the lists cleared below.
    Stop();
    ++run_;
    // Set before the checks below because End does nothing unless an import is running; otherwise
    // a missing account or profile would leave the caller waiting for OnFinished.
    running_ = true;
    visits_.clear();
    pending_.clear();
    held_.clear();
    current_ = 0;
    currentUrl_.clear();
    RankDB* db = DBGlobals::MyDB();
    if (db) {
        for (qsizetype i = 0; i < websites.size(); ++i) {
            const qint64 id = websites[i];
            // Addresses are matched to websites by position; an index past the end of the shorter
            // list falls back to the database.
            const QString url = i < addresses.size() ? addresses[i] : db->GetURLForID(id);
            // A website listed twice is queued once, with the address of its first mention that
            // has a profile.
            if (!db->GetgaTableIdForURLId(id).isEmpty() && !held_.contains(id)) {
                pending_.append(id);
                held_.insert(id, url);
            }
        }
    }
    socket_->userName = QString::fromUtf8(Preferences::BinaryValue(QStringLiteral("ga_idu"), QByteArray()));
    socket_->password = QString::fromUtf8(Preferences::BinaryValue(QStringLiteral("ga_idp"), QByteArray()));
    // A negative stored value counts as 0, which means since the last check.
    socket_->keywordDateRange = std::max(0, Preferences::IntegerValue(QStringLiteral("Google_Analytics_Date"), 0));
    if (socket_->userName.isEmpty()) {
        Log(kNoGoogleAnalyticsAccountIs());
        AskForAccount();
        End();
        return;
    }
    if (pending_.isEmpty()) {
        Log(kNoWebsiteOfThisCheck());
        End();
        return;
    }
    Log(kGettingVisitorDataFromGoogle());
    socket_->Authenticate();
}

void VisitsImport::NextWebsite() {
    RankDB* db = DBGlobals::MyDB();
    if (!running_) {
        return;
    }
    if (pending_.isEmpty() || !db) {
        End();
        return;
    }
    current_ = pending_.takeFirst();
    currentUrl_ = held_.value(current_);
    // The profile of whatever website took the id would fetch another
    // website's visits.
    if (!db->WebsiteStillIs(current_, currentUrl_)) {
        Log(kWebsiteGone().arg(currentUrl_));
        // Each call takes one entry off pending_, so the recursion ends at the latest when the
        // queue is empty.
        NextWebsite();
        return;
    }
    // A website without any check passes an invalid date, which VisitsStart turns into today when
    // keywordDateRange is 0.
    const std::optional<Date> last = db->GetMaxDateForUrlAsDate(current_);
    socket_->GetKeywordsFeed(db->GetgaTableIdForURLId(current_), last ? last->ToQDate() : QDate());
}

void VisitsImport::KeywordsFound() {
    RankDB* db = DBGlobals::MyDB();
    if (!running_ || !db) {
        return;
    }
    // This refers to the socket's own copy, which the next readable visits answer replaces; what
    // the check needs later is therefore copied into visits_.
    const KeywordVisits& visits = socket_->LastVisits();
    // StoreVisits gets the held address as well as the id, since the website may have been deleted
    // or changed while the request was under way. Only a complete store puts the visits into
    // visits_.
    switch (AnalyticsFeeds::StoreVisits(*db, current_, currentUrl_, visits)) {
    case AnalyticsFeeds::Stored::All:
        visits_.insert(current_, visits);
        Log(kVisitsImported(visits.Keywords().size()).arg(currentUrl_));
        break;
    case AnalyticsFeeds::Stored::WebsiteGone:
        Log(kWebsiteGone().arg(currentUrl_));
        break;
    case AnalyticsFeeds::Stored::Failed:
        Log(kTheVisitsOfCouldNot().arg(currentUrl_));
        break;
    }
    if (visits.skipped > 0) {
        Log(kEntriesSkipped(visits.skipped).arg(currentUrl_));
    }
    // Comes last, because it overwrites current_ and currentUrl_, which the log lines above still
    // use.
    NextWebsite();
}

void VisitsImport::End() {
    if (!running_) {
        return;
    }
    // Cleared first, so a second End during the calls below returns at once and OnFinished is not
    // scheduled twice.
    running_ = false;
    socket_->Done();
    socket_->Close();
    // On a new object the first Start leaves run_ at 2. If Stop makes it 3, or another Start makes
    // it 4, before the timer fires, the captured 2 no longer matches and this OnFinished is
    // dropped.
    const quint64 run = run_;
    QTimer::singleShot(0, this, [this, run] {
        if (run == run_ && OnFinished) {
            OnFinished();
        }
    });
}

void VisitsImport::Stop() {
    ++run_;
    running_ = false;
    socket_->Close();
}
