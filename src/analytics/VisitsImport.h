#pragma once
// The traffic import a rank check runs before its first query: signs in with
// the stored account ("ga_idu", the secret "ga_idp"), then, for each website
// that has a profile, asks for its visits over the stored period
// ("Google_Analytics_Date": days back, 0 for since the website's last check),
// stores each keyword's visits (AnalyticsFeeds::StoreVisits: one savepoint and
// a commit per website) and keeps the visits by source for the check.
//
// Each website is held with its address: its profile is read and its
// visits stored only while its id still names that address.
//
// OnFinished is raised exactly once per Start, from the event loop, whether
// the import ended, failed or the user cancelled it in the progress window
// (which the rank check's window attaches to Socket(): TrafficProgress in
// ui/analytics); failures are told through OnLog. Stop ends it silently (no
// OnFinished). Widget-free.

#include "analytics/AnalyticsFeeds.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <functional>

class socketGoogleAPI;

class VisitsImport : public QObject {
    Q_OBJECT
public:
    explicit VisitsImport(QObject* parent = nullptr);
    ~VisitsImport() override;

    // `addresses`, when given, are the websites' addresses as the caller holds
    // them (one each); without them each is read now. Ids are reused: a
    // website whose id no longer names its address gets nothing (said in the
    // log), at its turn and at the store of its visits.
    void Start(const QList<qint64>& websites, const QStringList& addresses = {});
    void Stop();
    bool IsRunning() const { return running_; }

    // The visits read for each website (by website id) during the last Start.
    const QHash<qint64, KeywordVisits>& Visits() const { return visits_; }

    std::function<void(const QString& line)> OnLog;
    std::function<void()> OnFinished;

    socketGoogleAPI* Socket() const { return socket_; }

private:
    void Log(const QString& line);
    // Sends the user to the preferences to set up the account.
    void AskForAccount();
    void NextWebsite();
    void KeywordsFound();
    void End();

    socketGoogleAPI* socket_ = nullptr;
    bool running_ = false;
    quint64 run_ = 0;             // counts Start and Stop, so a stale OnFinished is dropped
    QList<qint64> pending_;       // websites with a profile still to import
    QHash<qint64, QString> held_; // each website's address as taken
    qint64 current_ = 0;
    QString currentUrl_;
    QHash<qint64, KeywordVisits> visits_;
};
