#include "companions/NamescoutDB.h"

#include "common/mURLs.h"
#include "db/KeywordStore.h"
#include "runtime/Localization.h"

#include <algorithm>
#include <sqlite3.h>

namespace {
QV_LOCALIZED(kTheNamescoutDatabaseIsNot, "NamescoutDB", "The Namescout database is not open.")
//: What Namescout's file should be, in "The file is not %1: …".
QV_LOCALIZED(kANamescoutLibrary, "NamescoutDB", "a Namescout library")
QV_LOCALIZED(kTheGroupsQueryCannotRun, "NamescoutDB",
             "The group's query could not be run: it is not a valid query, or it asks for a table or column the "
             "library does not have.")
QV_LOCALIZED(kTheGroupsQueryDoesMore, "NamescoutDB",
             "The group's query does more than read the library, and it is not run.")
QV_LOCALIZED(kTheGroupHasNoQuery, "NamescoutDB", "The group has no query.")
QV_LOCALIZED(kTheGroupsQueryHoldsMore, "NamescoutDB", "The group's query holds more than one statement.")
QV_LOCALIZED(kTheGroupsQueryWouldChange, "NamescoutDB", "The group's query would change the database.")
QV_LOCALIZED(kTheGroupsQueryListsNo, "NamescoutDB", "The group's query lists no domain names.")
QV_LOCALIZED(kTheGroupsQueryIsRecursive, "NamescoutDB",
             "The group's query is recursive, and recursive queries are not run.")

// Lets a statement read and nothing else; a recursive query (which may never
// end) is refused and noted in *recursive.
int ReadOnlyAuthorizer(void* recursive, int action, const char*, const char*, const char*, const char*) {
    switch (action) {
    case SQLITE_SELECT:
    case SQLITE_READ:
    case SQLITE_FUNCTION:
        return SQLITE_OK;
    case SQLITE_RECURSIVE:
        *static_cast<bool*>(recursive) = true;
        return SQLITE_DENY;
    default:
        return SQLITE_DENY;
    }
}

// This program's own walks over the library are fixed reads; only the views
// they read may hold a recursive query, which is refused and noted.
int WalkAuthorizer(void* recursive, int action, const char*, const char*, const char*, const char*) {
    if (action == SQLITE_RECURSIVE) {
        *static_cast<bool*>(recursive) = true;
        return SQLITE_DENY;
    }
    return SQLITE_OK;
}

// Whether the text after the first statement holds another one (blanks,
// semicolons and comments do not count).
bool HoldsMore(sqlite3* db, const char* tail) {
    while (tail != nullptr && *tail != '\0') {
        sqlite3_stmt* next = nullptr;
        const char* rest = nullptr;
        const int rc = sqlite3_prepare_v2(db, tail, -1, &next, &rest);
        sqlite3_finalize(next);
        if (rc != SQLITE_OK || next != nullptr) {
            return true;
        }
        if (rest == tail) {
            break;
        }
        tail = rest;
    }
    return false;
}

// The part of a folder group's domains that the relations numbered after ?2
// hold, at most ?3 of them: every relation gives a row with its number, and
// its domain (column 1) where column 2 says it is the group's ?1. The rows
// are those of the whole folder's query, a relation joined to every domain
// and group it names.
const QString kFolderPart = QStringLiteral(
    "SELECT r.n, d.domainName, d.domainId IS NOT NULL AND g.groupID IS NOT NULL FROM (SELECT rowid AS n, domainId, "
    "groupId FROM groupRelations WHERE rowid > ?2 ORDER BY rowid LIMIT ?3) AS r LEFT JOIN domains AS d ON r.groupId "
    "= ?1 AND d.domainId = r.domainId LEFT JOIN groups AS g ON d.domainId IS NOT NULL AND g.groupID = ?1 ORDER BY "
    "r.n");
const QString kLibraryPart =
    QStringLiteral("SELECT rowid, domainName FROM domains WHERE rowid > ?1 ORDER BY rowid LIMIT ?2");
const QString kLibrary = QStringLiteral("SELECT * FROM Domains");
const QString kFolder = QStringLiteral("SELECT * from domains LEFT JOIN groupRelations ON domains.domainId = "
                                       "groupRelations.domainId JOIN groups ON "
                                       "groupRelations.groupId=groups.groupID  WHERE groups.groupID = ?");

// A listing's domains gathered into parts, each handed over once it holds
// kDomainPart domains or kPartBytes of text, so that what waits to be taken
// stays small whatever the values hold.
class Parts {
public:
    static constexpr qint64 kPartBytes = 16 * 1024 * 1024;
    explicit Parts(const NamescoutDB::TakePart& take) : take_(take) {}
    // Keeps the domain in the column; answers what it keeps in the answer
    // (its text in UTF-16, as a list shows it, and its place).
    qint64 Keep(sqlite3_stmt* s, int column) {
        const auto* value = reinterpret_cast<const char*>(sqlite3_column_text(s, column));
        const int bytes = sqlite3_column_bytes(s, column);
        part_.AddUtf8(std::string_view(value ? value : "", size_t(bytes)));
        bytes_ += bytes;
        if (part_.Count() >= NamescoutDB::kDomainPart || bytes_ >= kPartBytes) {
            Flush();
        }
        return qint64(bytes) * 2 + 48;
    }
    void Flush() {
        if (!part_.IsEmpty() && take_) {
            take_(part_);
        }
        part_.Clear();
        bytes_ = 0;
    }

private:
    const NamescoutDB::TakePart& take_;
    KeywordStore part_;
    qint64 bytes_ = 0;
};

} // namespace

NamescoutDB::NamescoutDB() {
    SetShape(kANamescoutLibrary(),
             {{QStringLiteral("groups"),
               {QStringLiteral("groupid"), QStringLiteral("groupName"), QStringLiteral("groupSql"),
                QStringLiteral("sortOrder")}},
              {QStringLiteral("domains"),
               {QStringLiteral("domainId"), QStringLiteral("domainName"), QStringLiteral("Created"),
                QStringLiteral("currentPageRank"), QStringLiteral("currentAlexaRank"), QStringLiteral("totalTags"),
                QStringLiteral("totalLinks"), QStringLiteral("diggStories"), QStringLiteral("blogRank"),
                QStringLiteral("thumbnail"), QStringLiteral("pageDescription")}},
              {QStringLiteral("groupRelations"), {QStringLiteral("domainId"), QStringLiteral("groupId")}}});
}

Result<void> NamescoutDB::GetGroupNames(QList<DomainGroup>& groups) {
    std::unique_ptr<RecordSet> rs = RunQuery(QStringLiteral("SELECT * FROM GROUPS ORDER BY sortOrder"), {});
    if (!rs) {
        return Failures::Caution(ErrorMessage()).Through(QStringLiteral("NamescoutDB.GetGroupNames"));
    }
    for (; !rs->EndOfFile(); rs->MoveNext()) {
        DomainGroup group(rs->Field(QStringLiteral("groupName")).StringValue(), false,
                          rs->Field(QStringLiteral("groupSql")).StringValue());
        group.ID = rs->Field(QStringLiteral("groupid")).IntegerValue();
        groups.append(group);
    }
    return {};
}

std::unique_ptr<RecordSet> NamescoutDB::GetDetailsForDomain(const QString& domainOrURL) {
    const QString domain = mURLs::GetDomainNoSubDomain(domainOrURL.trimmed());
    if (domain.isEmpty()) {
        return nullptr;
    }
    // The figures are read first, then the picture with its size asked before
    // it (a blob's length costs nothing to read). A picture too large or too
    // slow to read (a text too long even to measure) is left out, so a look-up
    // takes at most one query's bounds for the figures and one for the picture.
    const QString query =
        QStringLiteral("SELECT Created, currentPageRank,currentAlexaRank,totalTags,totalLinks,diggStories,blogRank,%1,"
                       "pageDescription FROM domains WHERE domainName = ? COLLATE NOCASE LIMIT 1");
    const QString withoutPicture = query.arg(QStringLiteral("NULL AS thumbnail"));
    std::unique_ptr<RecordSet> figures = RunQuery(withoutPicture, {domain});
    if (!figures) {
        ReportFailure(withoutPicture);
        return nullptr;
    }
    const QString withPicture = query.arg(
        QStringLiteral("CASE WHEN length(thumbnail) <= %1 THEN thumbnail END AS thumbnail").arg(kMaxThumbnailBytes));
    std::unique_ptr<RecordSet> rs = RunQuery(withPicture, {domain});
    if (!rs && (LastErrorCode == SQLITE_TOOBIG || LastErrorCode == SQLITE_INTERRUPT)) {
        qWarning().noquote() << "The Namescout picture of" << domain << "is too large and was left out.";
        LastErrorCode = 0;
        LinksDb->SetError(0, QString());
        return figures;
    }
    if (!rs) {
        ReportFailure(withPicture);
    }
    return rs;
}

Result<void> NamescoutDB::ListDomains(const DomainGroup* group, QStringList& domains) {
    QStringList found;
    const Result<void> listed = ListDomains(group, [&found](KeywordStore& part) {
        for (qsizetype i = 0; i < part.Count(); ++i) {
            found << part.At(i);
        }
    });
    if (listed) {
        domains << found;
    }
    return listed;
}

Result<void> NamescoutDB::ListDomains(const DomainGroup* group, const TakePart& take) {
    if (group != nullptr && group->IsSmart()) {
        return RunDomainQuery(group->SQL, {}, take, true, LibraryParts());
    }
    if (!IsOpen()) {
        return Failures::Caution(kTheNamescoutDatabaseIsNot()).Through(QStringLiteral("NamescoutDB.ListDomains"));
    }
    Parts parts(take);
    // The tables may be views, which may be recursive.
    sqlite3* db = LinksDb->Handle();
    bool recursive = false;
    sqlite3_set_authorizer(db, WalkAuthorizer, &recursive);
    // The parts are read in one read transaction, so that they are the
    // library as it was when the listing began, whatever Namescout writes
    // meanwhile (parts by row number over a library renumbered by VACUUM
    // would skip and repeat domains). It ends with the walk.
    struct Snapshot {
        sqlite3* db;
        bool began;
        ~Snapshot() {
            // (A failed read may have ended it already.)
            if (began && sqlite3_get_autocommit(db) == 0) {
                sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
            }
        }
    } snapshot{db,
               sqlite3_get_autocommit(db) != 0 && sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr) == SQLITE_OK};
    const Walk walk = group == nullptr
                          ? EachPart(
                                QStringLiteral("domains"), kLibraryPart, {},
                                [&parts](sqlite3_stmt* s) { return parts.Keep(s, 1); }, {}, kDomainPart)
                          : EachPart(
                                QStringLiteral("groupRelations"), kFolderPart, {group->ID},
                                [&parts](sqlite3_stmt* s) {
                                    return sqlite3_column_int(s, 2) != 0 ? parts.Keep(s, 1) : kSteppedRowBytes;
                                },
                                {}, kDomainPart, Numbers::RiseOrRepeat);
    sqlite3_set_authorizer(db, nullptr, nullptr);
    if (recursive) {
        return Failures::Caution(kTheGroupsQueryIsRecursive()).Through(QStringLiteral("NamescoutDB.ListDomains"));
    }
    switch (walk) {
    case Walk::Done:
        parts.Flush();
        return {};
    case Walk::Failed:
        return Failures::Caution(ErrorMessage()).Through(QStringLiteral("NamescoutDB.ListDomains"));
    case Walk::Unnumbered:
        break;
    }
    // A view: its rows in one query.
    if (group == nullptr) {
        return RunDomainQuery(kLibrary, {}, take, false);
    }
    return RunDomainQuery(kFolder, {group->ID}, take, false);
}

qint64 NamescoutDB::LibraryParts() {
    qint64 rows = 0;
    for (const QString& table : {QStringLiteral("domains"), QStringLiteral("groupRelations")}) {
        bool isTable = false;
        EachRow(QStringLiteral("SELECT count(*) FROM sqlite_master WHERE type = 'table' AND name = ?1 COLLATE NOCASE"),
                {table}, [&isTable](sqlite3_stmt* s) {
                    isTable = sqlite3_column_int64(s, 0) > 0;
                    return kSteppedRowBytes;
                });
        // A table's rows are counted without stepping over them; a view
        // would be read whole.
        if (isTable) {
            EachRow(QStringLiteral("SELECT count(*) FROM %1").arg(table), {}, [&rows](sqlite3_stmt* s) {
                rows += std::max<qint64>(0, sqlite3_column_int64(s, 0));
                return kSteppedRowBytes;
            });
        }
    }
    return std::max<qint64>(1, (rows + kDomainPart - 1) / kDomainPart);
}

Result<void> NamescoutDB::RunDomainQuery(const QString& sql, const QVariantList& params, QStringList& domains,
                                         bool groupsOwn) {
    QStringList found;
    const Result<void> listed = RunDomainQuery(
        sql, params,
        [&found](KeywordStore& part) {
            for (qsizetype i = 0; i < part.Count(); ++i) {
                found << part.At(i);
            }
        },
        groupsOwn);
    if (listed) {
        domains << found;
    }
    return listed;
}

Result<void> NamescoutDB::RunDomainQuery(const QString& sql, const QVariantList& params, const TakePart& take,
                                         bool groupsOwn, qint64 parts) {
    auto fail = [](const QString& why) -> Result<void> {
        return Failures::Caution(why).Through(QStringLiteral("NamescoutDB.RunDomainQuery"));
    };
    if (!IsOpen()) {
        return fail(kTheNamescoutDatabaseIsNot());
    }
    sqlite3* db = LinksDb->Handle();
    currentSQL = sql;
    // What no table or column the library lacks explains: the group's own
    // query at fault, or (for this program's own) the library.
    const QString otherwise = groupsOwn ? kTheGroupsQueryCannotRun() : QString();
    const QByteArray text = sql.toUtf8();
    sqlite3_stmt* stmt = nullptr;
    const char* tail = nullptr;
    bool recursive = false;
    sqlite3_set_authorizer(db, ReadOnlyAuthorizer, &recursive);
    const int prepared = sqlite3_prepare_v2(db, text.constData(), static_cast<int>(text.size()) + 1, &stmt, &tail);
    const bool more = prepared == SQLITE_OK && HoldsMore(db, tail);
    sqlite3_set_authorizer(db, nullptr, nullptr);
    struct Finalizer {
        sqlite3_stmt*& s;
        ~Finalizer() { sqlite3_finalize(s); }
    } finalizer{stmt};
    if (recursive) {
        return fail(kTheGroupsQueryIsRecursive());
    }
    if ((prepared & 0xff) == SQLITE_AUTH) {
        return fail(kTheGroupsQueryDoesMore());
    }
    if (prepared != SQLITE_OK) {
        FailWith(prepared, otherwise);
        return fail(ErrorMessage());
    }
    if (stmt == nullptr) {
        return fail(kTheGroupHasNoQuery());
    }
    if (more) {
        return fail(kTheGroupsQueryHoldsMore());
    }
    if (!sqlite3_stmt_readonly(stmt)) {
        return fail(kTheGroupsQueryWouldChange());
    }
    int column = -1;
    for (int i = 0; i < sqlite3_column_count(stmt); ++i) {
        if (QString::fromUtf8(sqlite3_column_name(stmt, i)).compare(QLatin1String("domainName"), Qt::CaseInsensitive) ==
            0) {
            column = i;
            break;
        }
    }
    if (column < 0) {
        return fail(kTheGroupsQueryListsNo());
    }
    Bind(stmt, params);
    Parts found(take);
    const bool ok = StepAll(
        stmt, [&found, column](sqlite3_stmt* s) { return found.Keep(s, column); }, otherwise, parts);
    if (!ok) {
        return fail(ErrorMessage());
    }
    found.Flush();
    return {};
}
