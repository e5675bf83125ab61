#pragma once
// A rank database for the graph tests: the program creates the empty file,
// then the sqlite3 command-line tool writes the websites, keywords, engines
// and checks, and the program opens it again as the shared handle.

#include "GraphRows.h"
#include "Session.h"
#include "TestSupport.h"

#include "common/MGlobals.h"
#include "db/DBGlobals.h"
#include "db/RankDB.h"
#include "prefs/Preferences.h"

#include <QDir>
#include <gtest/gtest.h>

namespace graphtest {

// Engine ids of the fixture's own engines.
constexpr qint64 kEngine = 900;
constexpr qint64 kOtherEngine = 901;

class GraphDatabase : public ::testing::Test {
protected:
    void SetUp() override {
        Preferences::TestSetup();
        MGlobals::GraphColors = MGlobals::DefaultGraphColors();
        file_ = QDir(qvtest::Home()).filePath(QStringLiteral("Ostrelle"));
        cDB::SetApplicationVersion(QStringLiteral("2.2"));
        auto db = std::make_unique<RankDB>();
        db->NewDB(QStringLiteral("Ostrelle"), qvtest::Home());
        ASSERT_TRUE(db->DatabaseExists());
        db->CloseDB();
        // The new file's sample website and keywords make way for the test's own.
        Sql(QStringLiteral("DELETE FROM checks; DELETE FROM keywords; DELETE FROM urls;\n"
                           "INSERT INTO searchengines (id, name, url, country, parsecode) VALUES "
                           "(900, 'Engine One', 'http://one.invalid/?q=%s', 'US', ''), "
                           "(901, 'Engine Two', 'http://two.invalid/?q=%s', 'UK', '');"));
        Reopen();
    }
    void TearDown() override { session.End(); }

    // Runs SQL with the sqlite3 tool while the program's handle is released.
    void Sql(const QString& script) {
        session.ReleaseRankDB();
        QByteArray out, err;
        const int rc =
            qvtest::RunProgram(qvtest::RequireTool(QStringLiteral("sqlite3")), {file_}, &out, &err, script.toUtf8());
        ASSERT_EQ(rc, 0) << err.constData();
        Reopen();
    }
    void Reopen() {
        auto db = std::make_unique<RankDB>();
        db->NewDB(file_);
        session.UseRankDB(std::move(db));
    }
    QString Count(const QString& sql) { return qvtest::SqliteQuery(file_, sql); }

    // One check row as an INSERT statement.
    static QString Check(qint64 url, qint64 keyword, qint64 engine, int rank, const QString& foundUrl,
                         const QString& date, bool found = true) {
        return CheckRow(url, keyword, engine, rank, foundUrl, date, found);
    }

    qvtest::Session session;
    QString file_;
};

} // namespace graphtest
