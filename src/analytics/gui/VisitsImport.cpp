/*
 * Imports visits website by website, driven by the events of its socket: Start queues the websites
 * that have a profile and signs in, then NextWebsite and KeywordsFound alternate until the queue
 * is empty. Failures are logged, and they either move on to the next website or end the run. End
 * reports through OnFinished from the event loop, while Stop ends the run without it.
 */
#include "analytics/gui/VisitsImport.h"

#include "analytics/gui/socketGoogleAPI.h"
#include "db/DBGlobals.h"
#include "db/RankDB.h"
#include "prefs/Preferences.h"
#include "shell/AppRegistry.h"

#include <QTimer>

VisitsImport::VisitsImport(QObject* parent) : QObject(parent) {
    socket_ = new socketGoogleAPI(this);
    socket_->showProgressWindow = true;
    socket_->OnAuthenticationSuccess = [this] { NextWebsite(); };
    socket_->OnAuthenticationError = [this] {
        Log(tr("Could not sign in to Google Analytics: please check your account details in the preferences. "
               "Visits are not imported."));
        AskForAccount();
        End();
    };
    socket_->OnCustomError = [this](const QString& text) {
        // No website has been taken from the queue while current_ is 0, so the error belongs to
        // the sign-in and the run ends.
        if (current_ == 0) {
            Log(tr("Could not sign in to Google Analytics: %1").arg(text));
            End();
            return;
        }
        Log(tr("Could not get the visits of %1 from Google Analytics: %2").arg(currentUrl_, text));
        // The text must equal the socket's message letter for letter. It marks a refused token,
        // with which asking for the other websites is pointless; other errors skip just this
        // website.
        if (text == QLatin1String("Bad Authentication Token")) {
            End();
        } else {
            NextWebsite();
        }
    };
    socket_->OnKeywordsFound = [this](const QString&) { KeywordsFound(); };
    socket_->OnCancelled = [this] {
        Log(tr("The Google Analytics import was cancelled."));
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

void VisitsImport::Start(const QList<qint64>& websites) {
    Stop();
    ++run_;
    // End returns early unless this is set, so it comes before the account and profile checks that
    // finish through End.
    running_ = true;
    visits_.clear();
    pending_.clear();
    current_ = 0;
    currentUrl_.clear();
    RankDB* db = DBGlobals::MyDB();
    if (db) {
        for (qint64 id : websites) {
            if (!db->GetgaTableIdForURLId(id).isEmpty()) {
                pending_.append(id);
            }
        }
    }
    socket_->userName = QString::fromUtf8(Preferences::BinaryValue(QStringLiteral("ga_idu"), QByteArray()));
    socket_->password = QString::fromUtf8(Preferences::BinaryValue(QStringLiteral("ga_idp"), QByteArray()));
    // Negative stored values are raised to 0.
    socket_->keywordDateRange = std::max(0, Preferences::IntegerValue(QStringLiteral("Google_Analytics_Date"), 0));
    if (socket_->userName.isEmpty()) {
        Log(tr("No Google Analytics account is set up in the preferences; visits are not imported."));
        AskForAccount();
        End();
        return;
    }
    // Also reached when there is no database, since the queue is then never filled.
    if (pending_.isEmpty()) {
        Log(tr("No website of this check has a Google Analytics profile; visits are not imported."));
        End();
        return;
    }
    Log(tr("Getting visitor data from Google Analytics"));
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
    // The address is read at the website's turn and serves the log lines; the requests and the
    // store go by id.
    currentUrl_ = db->GetURLForID(current_);
    const std::optional<Date> last = db->GetMaxDateForUrlAsDate(current_);
    socket_->GetKeywordsFeed(db->GetgaTableIdForURLId(current_), last ? last->ToQDate() : QDate());
}

void VisitsImport::KeywordsFound() {
    RankDB* db = DBGlobals::MyDB();
    if (!running_ || !db) {
        return;
    }
    const KeywordVisits& visits = socket_->LastVisits();
    if (AnalyticsFeeds::StoreVisits(*db, current_, visits)) {
        visits_.insert(current_, visits);
        // tr() fills in %n and picks the plural form from the count, then arg() puts the address
        // in %1.
        Log(tr("Visits of %n keyword(s) of %1 imported", nullptr, static_cast<int>(visits.Keywords().size()))
                .arg(currentUrl_));
    } else {
        Log(tr("The visits of %1 could not be stored.").arg(currentUrl_));
    }
    if (visits.skipped > 0) {
        Log(tr("%n entry(ies) of the visits of %1 were not readable and were skipped.", nullptr, visits.skipped)
                .arg(currentUrl_));
    }
    // Moves on whether or not the store succeeded, so one failed website does not hold up the
    // rest.
    NextWebsite();
}

void VisitsImport::End() {
    if (!running_) {
        return;
    }
    running_ = false;
    socket_->Done();
    socket_->Close();
    // The number is compared again when the timer fires: a Stop or a new Start in between has
    // raised run_, and the old run's OnFinished is dropped.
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
