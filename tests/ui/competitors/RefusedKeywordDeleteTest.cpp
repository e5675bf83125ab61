// A keyword the main window deletes while the competitor window has it
// ticked: when the file refuses the delete (a full disk at its commit,
// another program holding the file past the limit) the competitor window
// keeps it listed and ticked, as the file keeps it, and the refusal is told
// once; once a delete is stored, the window lets the keyword go at once.

#include "CompetitorFixture.h"
#include "FileSizeLimit.h"

#include "db/DatabaseWait.h"
#include "runtime/SQLiteDatabase.h"

#include <optional>

// The file's own names, apart from those of the files batched with it.
namespace refused_keyword_delete {

namespace {

class RefusedKeywordDelete : public CompetitorFixture {
protected:
    // Another program's connection holding the file's write lock.
    struct AnotherProgram {
        SQLiteDatabase connection;
        explicit AnotherProgram(const QString& file) : connection(file) {
            EXPECT_TRUE(connection.Connect());
            EXPECT_TRUE(connection.Begin());
        }
        ~AnotherProgram() { connection.Rollback(); }
    };
};

TEST_F(RefusedKeywordDelete, TheCompetitorWindowKeepsARefusedDeletesKeywordTicked) {
    enum class Outcome { FullDisk, Busy, Stored };
    struct Case {
        const char* name;
        Outcome outcome;
    };
    WNDCompareGraph* w = Show(1);
    TickKeyword(w, 11, true);
    WNDMain* main = WNDMain::Get();
    main->LSTWebSites->LoadURLSFromDB();
    Select(main, 1);
    qvtest::Pump(5);
    const QString kept = QStringLiteral("SELECT count(*) FROM keywords WHERE id=11");
    ASSERT_EQ(Sql(kept), QStringLiteral("1"));
    for (const Case c : {Case{"a full disk at the commit", Outcome::FullDisk},
                         Case{"another program past the limit", Outcome::Busy}, Case{"stored", Outcome::Stored}}) {
        SCOPED_TRACE(c.name);
        qvtest::Pump(1); // an action of its own
        for (int row = 0; row < main->LSTKeyWORDS->ListCount(); ++row) {
            main->LSTKeyWORDS->SetSelected(row, main->LSTKeyWORDS->GetKeywordID(row) == 11);
        }
        messages.clear();
        {
            std::optional<qvtest::FileSizeLimit> full;
            std::optional<AnotherProgram> other;
            if (c.outcome == Outcome::FullDisk) {
                full.emplace(1024);
                ASSERT_TRUE(full->Holds());
            } else if (c.outcome == Outcome::Busy) {
                cDB::SetMainLockWaitMs(200);
                other.emplace(dbFile());
            }
            main->DeleteKeyWord();
            cDB::SetMainLockWaitMs(0);
        }
        if (c.outcome != Outcome::Stored) {
            // The question, then the refusal, once.
            ASSERT_EQ(messages.size(), 2) << messages.join(u'|').toStdString();
            EXPECT_EQ(messages[1],
                      c.outcome == Outcome::FullDisk ? cDBStrings::kWriteFailed() : DatabaseWaitStrings::kNotSaved());
            EXPECT_EQ(Sql(kept), QStringLiteral("1")) << "the file keeps it";
            EXPECT_GE(w->GetKeywordForID(11), 0) << "the competitor window forgot a keyword the file keeps";
            EXPECT_TRUE(w->CheckedKeywords.value(11));
            EXPECT_EQ(TickedKeywords(w), QList<qint64>{11});
            EXPECT_GE(main->LSTKeyWORDS->GetRowByKeywordByID(11), 0);
            continue;
        }
        ASSERT_EQ(messages.size(), 1) << messages.join(u'|').toStdString();
        EXPECT_EQ(Sql(kept), QStringLiteral("0"));
        EXPECT_EQ(w->GetKeywordForID(11), -1);
        EXPECT_FALSE(w->CheckedKeywords.contains(11));
        EXPECT_EQ(TickedKeywords(w), QList<qint64>{});
        EXPECT_EQ(main->LSTKeyWORDS->GetRowByKeywordByID(11), -1);
    }
}

} // namespace

} // namespace refused_keyword_delete
