#pragma once
// RankDB: the rank database. The tables urls, keywords, checks and
// searchengines (plus cDB's options), the upgrades that bring a file of an
// older version up to date, the seed engine definitions, and every query the
// windows, the rank check and the reports make.
//
// Upgrades: a file records the version that last wrote it. Opening a file of
// an older version runs, in order, each step introduced after that version (and
// not after the running one), then the guarded column and index additions, and
// records the running version, all in one transaction. A file of a newer
// version is opened read-only.

#include "db/cDB.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

class RankDB : public cDB {
public:
    RankDB() = default;
    ~RankDB() override = default;

    // The event handlers.
    void Event_CreateTables();
    void Event_SetFileType();
    void Event_VersionUpdated();

    // --- search-engine definitions ---
    // True when an engine of exactly that name exists (the type is not used).
    bool HasSearchEngine(const QString& name, const QString& type = QString());
    // The engine's id; 0 when no engine has that name.
    qint64 GetSearchEngineIDForName(const QString& name);

    // The upgrade steps and the version that introduced each, in order.
    struct UpgradeStep {
        const char* name;
        const char* version;
        void (RankDB::*run)();
    };
    static const QList<UpgradeStep>& UpgradeSteps();

protected:
    void CreateTables() override { Event_CreateTables(); }
    void VersionUpdated() override { Event_VersionUpdated(); }
    void SetFileType() override { Event_SetFileType(); }
    bool RefusesNewerVersions() const override { return true; }

private:
    void AddAllTablesForNewVersions();
    void V1InsertSearchEngines();
    void V11InsertSearchEngines();
    void V16Columns();
    void Version17Update();
    void Version18Updates() {}
    void Version181Updates() {}
    void Version19Insert();
    void Version20Update();
    // The guarded additions every version change makes sure of.
    void AddMissingColumns();
    void AddMissingIndexes();

    bool InsertEngine(const QString& name, const QString& url, const QString& country, const QString& parsecode);
    // Inserts the engine unless one of the given names exists.
    void InsertEngineUnless(const QStringList& guardNames, const QString& name, const QString& url,
                            const QString& country, const QString& parsecode);
    // Sets the expression on the engines matching the pattern whose current
    // expression is one this program seeded (or none).
    void ResetSeededExpression(const QString& likePattern, const QString& parsecode);
    // Rewrites each url of the engines matching the pattern.
    void RewriteTemplates(const QString& likePattern, const std::function<QString(const QString&)>& change);
    void Notice(const QString& text);
};
