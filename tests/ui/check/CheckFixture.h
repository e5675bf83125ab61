#pragma once
// The fixture of the rank check window's tests: a fresh rank database for the
// check to store into (CreateScratchDB in SetUp), and one end for every test:
// a check still running is stopped, then the session closes the windows,
// writes and closes the database and gives back every slot the test set.

#include "FakeEngine.h"
#include "ScratchRankDB.h"
#include "Session.h"

#include "db/RankDB.h"
#include "prefs/Preferences.h"
#include "ui/check/WNDCheckRank.h"

#include <QHash>
#include <gtest/gtest.h>

// The preferences of a check with the visitor import: no pauses, two pages
// per query, the top result stored, the traffic service's account.
inline void UseVisitsCheckPreferences() {
    ResetCheckPreferencesWithoutPauses();
    Preferences::SetIntegerValue(QStringLiteral("Max_Results"), 20);
    Preferences::SetIntegerValue(QStringLiteral("Store_Results"), 1);
    Preferences::SetBooleanValue(QStringLiteral("CheckRank_GetGoogle_Analytics"), true);
    Preferences::SetBinaryValue(QStringLiteral("ga_idu"), QByteArray("owner@example.test"));
    Preferences::SetBinaryValue(QStringLiteral("ga_idp"), QByteArray("s3cret"));
}

// "engineA Test" and "engineB Test" on the fake engine, and fillers enough
// for a check; their ids by "engineA" and "engineB".
inline QHash<QString, qint64> AddVisitsCheckEngines(RankDB& db, const FakeEngine& engine) {
    QHash<QString, qint64> ids;
    for (const QString& name : {QStringLiteral("engineA"), QStringLiteral("engineB")}) {
        EXPECT_TRUE(db.SQLExecute(
            QStringLiteral("INSERT INTO searchengines (name,url,country,parsecode) VALUES(?,?,?,?)"),
            {name + QStringLiteral(" Test"), engine.Template(name), QStringLiteral("Test"), FakeEngine::Expression()}));
        ids[name] = db.GetSearchEngineIDForName(name + QStringLiteral(" Test"));
    }
    for (int i = 0; i < 50; ++i) {
        db.SQLExecute(QStringLiteral("INSERT INTO searchengines (name,url,country,parsecode) VALUES(?,?,?,?)"),
                      {QStringLiteral("Filler %1").arg(i), engine.Template(QStringLiteral("filler")),
                       QStringLiteral("Zz"), FakeEngine::Expression()});
    }
    db.CommitDB();
    return ids;
}

class CheckFixture : public ::testing::Test, protected qvtest::ScratchRankDB {
protected:
    void TearDown() override {
        if (WNDCheckRank::Exists()) {
            WNDCheckRank::Get()->isChecking = false;
        }
        session.End();
    }
    qvtest::Session session;
};
