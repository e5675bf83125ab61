#include "db/DatabaseCheck.h"

#include "runtime/SQLiteDatabase.h"

#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <cstdio>
#include <cstring>

namespace DatabaseCheck {

namespace {
QV_LOCALIZED(kTableMissing, "DatabaseCheck", "The table \"%1\" is missing.")
} // namespace

const QStringList& RequiredTables() {
    static const QStringList tables = {QStringLiteral("urls"), QStringLiteral("keywords"), QStringLiteral("checks"),
                                       QStringLiteral("searchengines")};
    return tables;
}

Result Examine(const QString& file) {
    Result r;
    if (!QFileInfo::exists(file)) {
        return r;
    }
    r.state = State::Unusable;
    SQLiteDatabase db(file);
    db.SetReadOnly(true);
    if (!db.Connect()) {
        r.detail = db.ErrorMessage();
        return r;
    }
    const QStringList tables = db.TableNames();
    if (db.Error()) {
        r.detail = db.ErrorMessage();
        return r;
    }
    for (const QString& table : RequiredTables()) {
        if (!tables.contains(table, Qt::CaseInsensitive)) {
            r.detail = kTableMissing().arg(table);
            return r;
        }
    }
    // What every start reads at once must be readable, or each look at the
    // lists would fail again.
    for (const char* sql :
         {"SELECT id,url FROM urls", "SELECT id,urlId,keyword FROM keywords", "SELECT id,name FROM searchengines"}) {
        if (!db.Select(QString::fromLatin1(sql))) {
            r.detail = db.ErrorMessage();
            return r;
        }
    }
    std::unique_ptr<RecordSet> check = db.Select(QStringLiteral("PRAGMA quick_check"));
    if (!check) {
        r.state = State::Damaged;
        r.detail = db.ErrorMessage();
        return r;
    }
    QStringList faults;
    for (; !check->EndOfFile(); check->MoveNext()) {
        const QString line = check->IdxField(1).StringValue();
        if (line != QLatin1String("ok")) {
            faults << line;
        }
    }
    if (faults.isEmpty()) {
        r.state = State::Sound;
    } else {
        r.state = State::Damaged;
        r.detail = faults.mid(0, 5).join(QLatin1Char('\n'));
    }
    return r;
}

QString SetAside(const QString& file, const QDateTime& when, QString* why) {
    QString target = file + QStringLiteral(".damaged-") + when.toString(QStringLiteral("yyyyMMdd-HHmmss"));
    // Never over an earlier copy.
    for (int n = 2; QFileInfo::exists(target) || QFileInfo(target).isSymLink(); ++n) {
        target = file + QStringLiteral(".damaged-") + when.toString(QStringLiteral("yyyyMMdd-HHmmss")) +
                 QStringLiteral("-%1").arg(n);
    }
    // The file's own name first: once it has moved, the start-up goes on with a
    // new database even if a companion stays behind.
    const QByteArray from = QFile::encodeName(file);
    const QByteArray to = QFile::encodeName(target);
    if (std::rename(from.constData(), to.constData()) != 0) {
        if (why) {
            *why = QString::fromLocal8Bit(std::strerror(errno));
        }
        return {};
    }
    SQLiteDatabase::RestrictToOwner(target);
    for (const char* suffix : {"-wal", "-shm", "-journal"}) {
        const QString companion = file + QLatin1String(suffix);
        if (QFileInfo::exists(companion)) {
            const QString moved = target + QLatin1String(suffix);
            std::rename(QFile::encodeName(companion).constData(), QFile::encodeName(moved).constData());
            SQLiteDatabase::RestrictToOwner(moved);
        }
    }
    return target;
}

} // namespace DatabaseCheck
