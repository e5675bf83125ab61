#include "companions/NamescoutDB.h"

#include "common/mURLs.h"
#include "runtime/Localization.h"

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
    if (group == nullptr) {
        return RunDomainQuery(QStringLiteral("SELECT * FROM Domains"), {}, domains, false);
    }
    if (group->IsSmart()) {
        return RunDomainQuery(group->SQL, {}, domains);
    }
    return RunDomainQuery(QStringLiteral("SELECT * from domains LEFT JOIN groupRelations ON domains.domainId = "
                                         "groupRelations.domainId JOIN groups ON "
                                         "groupRelations.groupId=groups.groupID  WHERE groups.groupID = ?"),
                          {group->ID}, domains, false);
}

Result<void> NamescoutDB::RunDomainQuery(const QString& sql, const QVariantList& params, QStringList& domains,
                                         bool groupsOwn) {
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
    QStringList found;
    const bool ok = StepAll(
        stmt,
        [&found, column](sqlite3_stmt* s) {
            const auto* value = reinterpret_cast<const char*>(sqlite3_column_text(s, column));
            const int bytes = sqlite3_column_bytes(s, column);
            found << (value ? QString::fromUtf8(value, bytes) : QString());
            // A list entry: the text in UTF-16 and its place in the list.
            return qint64(bytes) * 2 + 48;
        },
        otherwise);
    if (!ok) {
        return fail(ErrorMessage());
    }
    domains << found;
    return {};
}
