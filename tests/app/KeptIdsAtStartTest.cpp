// The ids the preferences keep after an unclean end: a website and a keyword
// are deleted in the main window, the program is killed (the preferences file
// as the delete wrote it, or as it was before the delete when the end came
// between the delete and that write), and the next start, the real one, reads
// the file; a new website and new keywords take the deleted ids. No stored
// analysis or template names them, neither in the windows nor in the file the
// run after that reads.

#include "../ui/main/MainWindowEdits.h"
#include "AppFixture.h"
#include "Context.h"
#include "FileSizeLimit.h"
#include "OrphanRows.h"
#include "StoredKeptIds.h"
#include "TestSupport.h"

#include "app/App.h"
#include "app/InstanceLock.h"
#include "db/DBGlobals.h"
#include "db/RankDB.h"
#include "prefs/Preferences.h"
#include "prefs/TransportableArray.h"
#include "prefs/TransportableDictionary.h"
#include "reports/ReportTemplate.h"
#include "runtime/Dialogs.h"
#include "runtime/Folders.h"
#include "ui/competitors/CompetitorAnalyses.h"
#include "ui/competitors/WNDCompareGraph.h"
#include "ui/main/WNDMain.h"
#include "ui/reports/WNDReports.h"
#include "widgets/controls/TigerButton.h"
#include "widgets/lists/cLSTWebSites.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

namespace {

QString KeptIdsDataFolder() {
    return QDir(Folders::ApplicationSupportFolder()).filePath(QStringLiteral("Quorvane"));
}

QString Ids(const QList<qint64>& ids) {
    QStringList texts;
    for (const qint64 id : ids) {
        texts << QString::number(id);
    }
    return texts.join(QLatin1Char(','));
}

QByteArray ReadFile(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void WriteFile(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ASSERT_EQ(f.write(bytes), bytes.size());
}

class KeptIdsAtStart : public qvtest::AppFixture {
protected:
    void SetUp() override {
        QDir().mkpath(Folders::PreferencesFolder());
        QFile(Preferences::GetPreferencesFile()).open(QIODevice::WriteOnly);
        Preferences::SetBooleanValue(QStringLiteral("Check_Version"), false);
        Preferences::SetStringValue(QStringLiteral("Current_Version"), QCoreApplication::applicationVersion());
        Preferences::SetDoubleValue(QStringLiteral("ses_updated"), 4e9);
        ASSERT_TRUE(Preferences::Save().ok());
        base = ReadFile(Preferences::GetPreferencesFile());
        session.AnswerMessages([this](const Dialogs::MessageRequest& r) {
            told << r.message;
            return Dialogs::Button::Action;
        });
    }
    // A start of the program as main() makes it, reading the files afresh.
    void Start() {
        nextRun.NewRun();
        StartApp(false);
        app->Open();
        ASSERT_NE(WNDMain::Peek(), nullptr);
        // After an unclean end the file is checked on its own connection.
        ASSERT_TRUE(qvtest::WaitUntil([this] { return app->RunningCheck() == nullptr; }, qvtest::kHangMs));
    }
    // The process killed: nothing more is written, the lock says open.
    void Kill(const QByteArray& preferencesOnDisk) {
        EndApp();
        WriteFile(Preferences::GetPreferencesFile(), preferencesOnDisk);
        QFile lock(InstanceLock::FilePath(KeptIdsDataFolder()));
        ASSERT_TRUE(lock.open(QIODevice::WriteOnly | QIODevice::Truncate));
        lock.write("open\n");
    }
    static QStringList Stored() { return qvtest::StoredKeptIds(); }

    qvtest::Context nextRun;
    QByteArray base;
    QStringList told;
};

} // namespace

TEST_F(KeptIdsAtStart, AfterAnUncleanEndNoStoredIdNamesTheWebsiteOrKeywordThatTakesIt) {
    struct Case {
        const char* name;
        bool asBeforeTheDelete; // the end came between the delete and its write
    };
    for (const Case c : {Case{"killed after the delete", false}, Case{"killed within the delete", true}}) {
        SCOPED_TRACE(c.name);
        EndApp();
        QDir(KeptIdsDataFolder()).removeRecursively();
        WriteFile(Preferences::GetPreferencesFile(), base);
        Start();
        RankDB* db = DBGlobals::MyDB();
        const qint64 alpha = qvtest::AddInMainWindow(QStringLiteral("http://alpha.test"));
        const qint64 gamma = qvtest::AddInMainWindow(QStringLiteral("http://gamma.test"));
        ASSERT_GT(gamma, alpha);
        const qint64 word = db->AddKeywordForURL(QStringLiteral("alpha word"), alpha);
        const qint64 gammaWord = db->AddKeywordForURL(QStringLiteral("gamma word"), gamma);
        const qint64 pink = db->AddKeywordForURL(QStringLiteral("pink boots"), alpha);
        ASSERT_TRUE(db->SQLExecute(QStringLiteral("INSERT INTO checks (keywordId,found,urlId,seId,rank,title,foundurl,"
                                                  "dateChecked) VALUES (?,1,?,1,3,'t','http://alpha.test/',"
                                                  "'2026-12-01 09:30:00')"),
                                   {word, alpha}));
        db->CommitDB();
        ASSERT_TRUE(mCompetitorAnalysis::AddTemplate(mCompetitorAnalysis::Make(
            QStringLiteral("Rivals"), 1, Ids({word, gammaWord, pink}), Ids({alpha, gamma}), QStringLiteral("R"), 0)));
        auto weekly = std::make_shared<ReportTemplate>();
        weekly->ReportName = QStringLiteral("Weekly");
        auto compared = std::make_shared<FilterDetails>();
        compared->FIltername = QStringLiteral("Rivals");
        compared->ShowAsGraph = true;
        compared->GraphWebsiteIds = Ids({alpha, gamma});
        compared->selectedGraphKeywords = Ids({word, gammaWord, pink});
        auto ranks = std::make_shared<FilterDetails>();
        ranks->FIltername = QStringLiteral("Ranks");
        ranks->ShowAsGraph = true;
        ranks->selectedGraphKeywords = Ids({word, pink});
        weekly->AddFilter(compared);
        weekly->AddFilter(ranks);
        auto templates = std::make_shared<TransportableArray>();
        templates->Append(weekly);
        Preferences::SetObjectValue(QStringLiteral("ReportTemplates"), templates);
        ASSERT_TRUE(Preferences::Save().ok());
        const QByteArray beforeTheDelete = ReadFile(Preferences::GetPreferencesFile());

        ASSERT_TRUE(qvtest::DeleteKeywordInMainWindow(alpha, pink));
        ASSERT_TRUE(qvtest::DeleteInMainWindow(gamma));
        const QByteArray afterTheDelete = ReadFile(Preferences::GetPreferencesFile());
        EXPECT_NE(afterTheDelete, beforeTheDelete) << "the delete did not write the preferences";
        Kill(c.asBeforeTheDelete ? beforeTheDelete : afterTheDelete);

        // The next start; then a new website and keywords take the ids.
        Start();
        db = DBGlobals::MyDB();
        const QStringList expected = {Ids({alpha}) + QLatin1Char('/') + Ids({word}),
                                      Ids({alpha}) + QLatin1Char('/') + Ids({word}), QStringLiteral("/") + Ids({word})};
        EXPECT_EQ(Stored(), expected);
        ASSERT_EQ(qvtest::AddInMainWindow(QStringLiteral("http://newcomer.test")), gamma) << "the id taken again";
        const qint64 taken1 = db->AddKeywordForURL(QStringLiteral("newcomer word"), gamma);
        const qint64 taken2 = db->AddKeywordForURL(QStringLiteral("alpha new"), alpha);
        db->CommitDB();
        ASSERT_EQ(QList<qint64>({taken1, taken2}), QList<qint64>({gammaWord, pink})) << "the ids taken again";
        EXPECT_EQ(qvtest::OrphanRows(db->DataBaseFile), QStringList());

        // Competitor Analysis: the analysis ticks alpha and its word alone.
        WNDCompareGraph* competitors = WNDCompareGraph::Get();
        competitors->Showme(alpha);
        const int rivals = competitors->popTemplates->GetRowByText(QStringLiteral("Rivals"));
        ASSERT_GE(rivals, 0);
        competitors->popTemplates->SetListIndex(rivals);
        competitors->popTemplates_UserChange();
        EXPECT_EQ(competitors->LSTWebsites->GetCheckedWebsitesAsString(), Ids({alpha}));
        EXPECT_EQ(competitors->GetSelectedKeywordsAsString(), Ids({word}));
        competitors->CloseWindowNow();

        // The report window: the template's graphs name nothing new.
        WNDReports* report = WNDReports::Get();
        report->ShowMe(alpha);
        ASSERT_EQ(WNDReports::Peek(), report);
        const int weeklyRow = report->popTemplates->GetRowByText(QStringLiteral("Weekly"));
        ASSERT_GE(weeklyRow, 0);
        report->popTemplates->SetListIndex(weeklyRow);
        report->popTemplates_UserChange();
        ASSERT_EQ(report->LSTFilters->ListCount(), 2);
        EXPECT_EQ(report->RowSection(0)->GraphWebsiteIds, Ids({alpha}));
        EXPECT_EQ(report->RowSection(0)->selectedGraphKeywords, Ids({word}));
        EXPECT_EQ(report->RowSection(1)->selectedGraphKeywords, Ids({word}));
        report->SetSaved();
        report->CloseWindowNow();

        // Killed again: the file the next start reads names nothing new either.
        Kill(ReadFile(Preferences::GetPreferencesFile()));
        nextRun.NewRun();
        ReportTemplate::RegisterDecoder();
        ASSERT_TRUE(Preferences::Load().ok());
        EXPECT_EQ(Stored(), expected);
        EXPECT_TRUE(told.filter(QStringLiteral("no longer holds")).isEmpty())
            << qPrintable(told.join(QLatin1Char('|')));
    }
    EndApp();
}

// Another program (an older copy, a sync tool, a hand edit) left a count of
// deletes in the database's options that the preferences cannot hold: too
// large for them, negative, or no number. Nothing the user stores afterwards
// is dropped at a later start for it, and a delete whose write fails is still
// caught after a kill.
TEST_F(KeptIdsAtStart, ACountOfDeletesNoPreferencesCanHoldDropsNothingStoredAfterIt) {
    for (const char* count :
         {"4294967296", "2147483648", "2147483647", "9223372036854775807", "99999999999999999999", "-3", "junk"}) {
        SCOPED_TRACE(count);
        EndApp();
        QDir(KeptIdsDataFolder()).removeRecursively();
        WriteFile(Preferences::GetPreferencesFile(), base);
        Start();
        RankDB* db = DBGlobals::MyDB();
        const qint64 alpha = qvtest::AddInMainWindow(QStringLiteral("http://alpha.test"));
        const qint64 word = db->AddKeywordForURL(QStringLiteral("alpha word"), alpha);
        const qint64 pink = db->AddKeywordForURL(QStringLiteral("pink boots"), alpha);
        db->CommitDB();
        ASSERT_TRUE(qvtest::DeleteKeywordInMainWindow(alpha, pink));
        const QString file = db->DataBaseFile;
        EndApp();
        qvtest::SqliteQuery(file, QStringLiteral("UPDATE options SET keyvalue='%1' WHERE key='kept_ids_generation'")
                                      .arg(QString::fromLatin1(count)));
        ASSERT_EQ(qvtest::SqliteQuery(file, QStringLiteral("SELECT keyvalue FROM options WHERE "
                                                           "key='kept_ids_generation'")),
                  QString::fromLatin1(count));

        // The user goes on: a new keyword (the deleted one's id) in an analysis.
        Start();
        db = DBGlobals::MyDB();
        const qint64 newcomer = db->AddKeywordForURL(QStringLiteral("newcomer"), alpha);
        db->CommitDB();
        ASSERT_EQ(newcomer, pink) << "the id taken again";
        ASSERT_TRUE(mCompetitorAnalysis::AddTemplate(mCompetitorAnalysis::Make(
            QStringLiteral("Rivals"), 1, Ids({word, newcomer}), Ids({alpha}), QStringLiteral("R"), 0)));
        ASSERT_TRUE(Preferences::Save().ok());
        const QStringList stored = {Ids({alpha}) + QLatin1Char('/') + Ids({word, newcomer})};
        ASSERT_EQ(Stored(), stored);
        for (const char* start : {"the next start", "the start after it"}) {
            SCOPED_TRACE(start);
            EndApp();
            Start();
            EXPECT_EQ(Stored(), stored);
        }

        // A delete whose write the disk refuses, its id taken again, a kill:
        // the next start still drops it.
        Preferences::SetBinaryValue(QStringLiteral("Padding"), QByteArray(4 << 20, 'p'));
        ASSERT_TRUE(Preferences::Save().ok());
        const QByteArray beforeTheDelete = ReadFile(Preferences::GetPreferencesFile());
        db = DBGlobals::MyDB();
        {
            qvtest::FileSizeLimit full(2 << 20);
            ASSERT_TRUE(full.Holds());
            ASSERT_TRUE(qvtest::DeleteKeywordInMainWindow(alpha, newcomer));
            ASSERT_EQ(db->AddKeywordForURL(QStringLiteral("latest"), alpha), newcomer) << "the id taken again";
            db->CommitDB();
        }
        Kill(beforeTheDelete);
        Start();
        EXPECT_EQ(Stored(), QStringList({Ids({alpha}) + QLatin1Char('/') + Ids({word})}));
    }
    EndApp();
}
