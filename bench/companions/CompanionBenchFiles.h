#pragma once
// What the companion benchmarks share: their files made once by one script,
// and a fresh copy of a rank database made once, opened as the program opens
// it.

#include "db/RankDB.h"

#include <QDir>
#include <QFile>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <sqlite3.h>

namespace bench {

// The file `name` in `folder`, made once by the statements (the generator's
// rows come from recursive queries, so the data is the same in every run).
inline QString MakeOnce(const QString& folder, const QString& name, const QString& script) {
    const QString path = QDir(folder).filePath(name);
    if (QFile::exists(path)) {
        return path;
    }
    const QString partial = path + QStringLiteral(".part");
    QFile::remove(partial);
    sqlite3* db = nullptr;
    sqlite3_open(partial.toUtf8().constData(), &db);
    char* error = nullptr;
    if (sqlite3_exec(db, script.toUtf8().constData(), nullptr, nullptr, &error) != SQLITE_OK) {
        std::fprintf(stderr, "%s: %s\n", qPrintable(name), error ? error : sqlite3_errmsg(db));
        std::abort();
    }
    sqlite3_close(db);
    QFile::rename(partial, path);
    return path;
}

// `name` in `folder` made afresh from the template and opened; `site` is the
// id of its website "example.com" (a new file holds a sample website too), 0
// when it has none.
inline std::unique_ptr<RankDB> WorkingRanks(const QString& templ, const QString& folder, const QString& name,
                                            qint64& site) {
    const QString work = QDir(folder).filePath(name);
    QFile::remove(work);
    QFile::copy(templ, work);
    auto ranks = std::make_unique<RankDB>();
    ranks->NewDB(name, folder);
    QStringList urls;
    QList<qint64> ids;
    ranks->GetURLS(urls, ids);
    const qsizetype at = urls.indexOf(QStringLiteral("example.com"));
    site = at >= 0 ? ids.at(at) : 0;
    return ranks;
}

} // namespace bench
