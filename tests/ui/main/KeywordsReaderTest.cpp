// A website of many keywords is listed from a reader of its own: the
// program's connection, on the GUI thread, runs no statement over the
// website's keywords while they come, and each row shows its keyword and
// visitor count as stored, whatever the text holds (digits and blanks first,
// a filter). An import's end lists the website shown again the same way,
// its selection kept.

#include "MainFixture.h"
#include "QueryPlans.h"
#include "runtime/AppRegistry.h"
#include "widgets/platform/HISearchField.h"

namespace keywordsreader {

// Statements of the program's connection that read a website's keywords.
bool ReadsKeywords(const QString& sql) {
    return sql.contains(QLatin1String("FROM keywords")) && sql.contains(QLatin1String("keyword,traffic"));
}

class KeywordsReader : public MainFixture {
protected:
    void SetUp() override {
        MainFixture::SetUp();
        Seed();
        // Texts that begin as the reader's own column does ("<count> <text>"),
        // blanks, a very large count, none, and no count at all.
        ASSERT_TRUE(db()->SQLExecute(
            QStringLiteral("WITH RECURSIVE k(i) AS (SELECT 1 UNION ALL SELECT i+1 FROM k WHERE i<?) "
                           "INSERT INTO keywords (urlId, keyword, traffic) SELECT ?, CASE i%5 WHEN 0 THEN "
                           "'12 monkeys '||i WHEN 1 THEN ' leading blank '||i WHEN 2 THEN '-7 below '||i WHEN 3 "
                           "THEN 'plain '||i ELSE 'wide  gap '||i END, CASE i%4 WHEN 0 THEN NULL WHEN 1 THEN "
                           "2147483647 WHEN 2 THEN 0 ELSE i END FROM k"),
            {3 * RankDB::kFewToCount, gamma}));
        ASSERT_TRUE(db()->CommitDB());
        w = Open();
    }
    // What the file holds for the website: "id|keyword|visitors" by id.
    QStringList Stored(const QString& filter = QString()) {
        const QString where =
            filter.isEmpty() ? QString() : QStringLiteral(" AND instr(lower(keyword),'%1')>0").arg(filter.toLower());
        return Sql(QStringLiteral("SELECT id||'|'||keyword||'|'||ifnull(traffic,0) FROM keywords WHERE urlid=%1%2 "
                                  "ORDER BY id")
                       .arg(gamma)
                       .arg(where))
            .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    }
    // What the list shows, in the same form and order.
    QStringList Shown() const {
        std::vector<std::pair<qint64, QString>> rows;
        for (int row = 0; row < w->LSTKeyWORDS->ListCount(); ++row) {
            const qint64 id = w->LSTKeyWORDS->GetKeywordID(row);
            rows.emplace_back(id, QStringLiteral("%1|%2|%3")
                                      .arg(id)
                                      .arg(w->LSTKeyWORDS->Cell(row, 0))
                                      .arg(w->LSTKeyWORDS->VisitorCount(row)));
        }
        std::sort(rows.begin(), rows.end());
        QStringList out;
        for (const auto& r : rows) {
            out << r.second;
        }
        return out;
    }
    void SelectAndWait(qint64 site) {
        Select(w, site);
        ASSERT_TRUE(qvtest::WaitUntil([this] { return !w->LSTKeyWORDS->Filling(); }));
    }
    WNDMain* w = nullptr;
};

TEST_F(KeywordsReader, ManyKeywordsComeFromAReaderAndShowAsStored) {
    struct Case {
        const char* name;
        const char* search;
    };
    const Case cases[] = {{"every keyword", ""}, {"a search", "monkeys"}, {"a search with a blank", "wide  gap 1"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SelectAndWait(alpha);
        qvtest::StatementTrace trace(db()->LinksDb->Handle());
        SelectAndWait(gamma);
        // A search lists the website again, with the filter.
        if (*c.search) {
            w->SearchKeywords->SetText(QString::fromUtf8(c.search));
            ASSERT_TRUE(qvtest::WaitUntil([this] { return !w->LSTKeyWORDS->Filling(); }));
        }
        for (const QString& sql : trace.Statements()) {
            EXPECT_FALSE(ReadsKeywords(sql)) << "the program's connection read " << sql.toStdString();
        }
        const QStringList stored = Stored(QString::fromUtf8(c.search));
        ASSERT_GT(stored.size(), 0);
        // The visitor counts are read from the list's own cells: none is asked of the file.
        const QStringList shown = Shown();
        EXPECT_EQ(shown.size(), stored.size());
        for (qsizetype i = 0; i < std::min(shown.size(), stored.size()); ++i) {
            if (shown[i] != stored[i]) {
                ADD_FAILURE() << "row " << i << ": shown " << shown[i].toStdString() << ", stored "
                              << stored[i].toStdString();
                break;
            }
        }
        for (const QString& sql : trace.Statements()) {
            EXPECT_FALSE(sql.contains(QLatin1String("traffic"))) << sql.toStdString();
        }
    }
}

// The Termquarry import ends while the main window shows the website it
// filled: the list is read again in turns (the import's end returns before a
// keyword is read), from the reader, with the selected keyword still
// selected and the new keywords in.
TEST_F(KeywordsReader, AnImportsEndListsTheShownLargeWebsiteAgainInTurnsKeepingTheSelection) {
    SelectAndWait(gamma);
    const QStringList before = Stored();
    const qint64 chosen = before.at(before.size() / 2).section(QLatin1Char('|'), 0, 0).toLongLong();
    const int row = w->LSTKeyWORDS->GetRowByKeywordByID(chosen);
    ASSERT_GE(row, 0);
    w->LSTKeyWORDS->SetListIndex(row);
    // Another connection commits the import's keywords.
    QByteArray err;
    ASSERT_EQ(qvtest::RunProgram(qvtest::RequireTool(QStringLiteral("sqlite3")),
                                 {dbFile(), QStringLiteral("WITH RECURSIVE k(i) AS (SELECT 1 UNION ALL SELECT i+1 "
                                                           "FROM k WHERE i<500) INSERT INTO keywords (urlid,keyword) "
                                                           "SELECT %1, 'imported '||i FROM k")
                                                .arg(gamma)},
                                 nullptr, &err),
              0)
        << err.constData();
    qvtest::StatementTrace trace(db()->LinksDb->Handle());
    ASSERT_TRUE(AppRegistry::Get().keywordsImported);
    AppRegistry::Get().keywordsImported();
    EXPECT_TRUE(w->LSTKeyWORDS->Filling()) << "listed in turns";
    EXPECT_FALSE(std::any_of(trace.Statements().cbegin(), trace.Statements().cend(), ReadsKeywords));
    ASSERT_TRUE(qvtest::WaitUntil([this] { return !w->LSTKeyWORDS->Filling(); }));
    EXPECT_FALSE(std::any_of(trace.Statements().cbegin(), trace.Statements().cend(), ReadsKeywords));
    EXPECT_EQ(Shown(), Stored());
    ASSERT_EQ(w->LSTKeyWORDS->SelCount(), 1);
    EXPECT_EQ(w->LSTKeyWORDS->GetKeywordID(w->LSTKeyWORDS->ListIndex()), chosen);
}

} // namespace keywordsreader
