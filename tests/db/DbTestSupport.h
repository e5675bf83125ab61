#pragma once
// Helpers of the database tests: temporary database files, the sqlite3 CLI and
// Python's sqlite3 as independent readers, Python-made older files.

#include "TestSupport.h"
#include "db/RankDB.h"
#include "db/ResultsStream.h"
#include "runtime/Date.h"
#include "runtime/Dialogs.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <gtest/gtest.h>
#include <memory>

namespace dbtest {

inline QString Folder() {
    return qvtest::Home();
}

inline QString PathOf(const QString& name) {
    return QDir(Folder()).filePath(name);
}

// Opens (or creates) a rank database in the folder (the test's own unless
// given) under the version.
inline std::unique_ptr<RankDB> OpenRankDB(const QString& name = QStringLiteral("Ostrelle"),
                                          const QString& version = QStringLiteral("2.2"),
                                          const QString& folder = Folder()) {
    cDB::SetApplicationVersion(version);
    auto db = std::make_unique<RankDB>();
    db->NewDB(name, folder);
    return db;
}

// A moment in March 2012 (the fixed build date's month).
inline Date Moment(int day, int hour = 10) {
    return Date(2012, 3, day, hour, 15, 39);
}

// A rank database without the example website and keywords of a new file, so
// that a test's ids are predictable.
inline std::unique_ptr<RankDB> EmptyRankDB(const QString& name = QStringLiteral("Ostrelle")) {
    auto db = OpenRankDB(name);
    EXPECT_TRUE(db->SQLExecute(QStringLiteral("DELETE FROM keywords")));
    EXPECT_TRUE(db->SQLExecute(QStringLiteral("DELETE FROM urls")));
    EXPECT_TRUE(db->CommitDB());
    return db;
}

// The sqlite3 CLI's output for the SQL on the file (read-only).
inline QString Sqlite3(const QString& file, const QString& sql) {
    const QString tool = qvtest::RequireTool(QStringLiteral("sqlite3"));
    QByteArray out, err;
    const int rc = qvtest::RunProgram(tool, {QStringLiteral("-readonly"), file, sql}, &out, &err);
    EXPECT_EQ(rc, 0) << err.constData();
    return QString::fromUtf8(out).trimmed();
}

// Python's sqlite3 reading the file: the rows of the query as JSON arrays.
inline QJsonArray PythonRows(const QString& file, const QString& sql) {
    const QString script = QStringLiteral("import json,sqlite3,sys\n"
                                          "db=sqlite3.connect('file:'+sys.argv[1]+'?mode=ro',uri=True)\n"
                                          "print(json.dumps([list(r) for r in db.execute(sys.argv[2])]))\n");
    QByteArray out, err;
    const int rc = qvtest::RunProgram(qvtest::Python(), {QStringLiteral("-c"), script, file, sql}, &out, &err);
    EXPECT_EQ(rc, 0) << err.constData();
    return QJsonDocument::fromJson(out).array();
}

// Writes an older or foreign database with tests/db/make_old_rankdb.py.
inline QString MakeOldDatabase(const QString& variant, const QString& name = QStringLiteral("Ostrelle")) {
    const QString path = PathOf(name);
    QFile::remove(path);
    QByteArray err;
    const int rc = qvtest::RunProgram(
        qvtest::Python(), {QStringLiteral(QV_DB_TEST_SCRIPTS "/make_old_rankdb.py"), path, variant}, nullptr, &err);
    EXPECT_EQ(rc, 0) << err.constData();
    return path;
}

inline QByteArray Sha256(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        return {};
    }
    return QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256).toHex();
}

// Counts the messages shown since the log was last cleared.
inline int Messages() {
    return static_cast<int>(Dialogs::MessageLog().size());
}

inline qint64 Count(cDB& db, const QString& sql, const QVariantList& params = {}) {
    std::unique_ptr<RecordSet> rs = db.SQLSelect(sql, params);
    return rs && !rs->EndOfFile() ? rs->IdxField(1).Int64Value() : -1;
}

// Every row the stream hands over, as "id|group".
inline QStringList StreamedRows(ResultsStream& stream) {
    EXPECT_TRUE(stream.IsValid()) << stream.Error().toStdString();
    stream.Start([] {});
    QStringList rows;
    std::vector<ResultsStream::Row> batch;
    for (;;) {
        const ResultsStream::State state = stream.Take(batch, 1000, 50);
        for (const ResultsStream::Row& r : batch) {
            rows << QString::number(r.checkId) + QLatin1Char('|') + QString::fromStdString(r.group);
        }
        batch.clear();
        if (state != ResultsStream::State::More) {
            EXPECT_EQ(state, ResultsStream::State::Done) << stream.Error().toStdString();
            return rows;
        }
    }
}

} // namespace dbtest
