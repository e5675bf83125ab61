#pragma once
// What the companion benchmarks that import share: a fresh copy of a rank
// database made once, opened as the program opens it.

#include "db/RankDB.h"

#include <QDir>
#include <QFile>
#include <memory>

namespace bench {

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
