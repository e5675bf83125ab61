// What Save Analysis… and an analysis' delete leave behind: the preferences
// file written at once (read back by Python's ElementTree, and by the next
// run after an end that wrote nothing more), a write the disk refuses told at
// once by the analysis' name with the store and the menu as the file holds
// them, and the rank database free for another program's write right after
// (the sqlite3 tool's BEGIN IMMEDIATE, with no wait).

#include "CompetitorFixture.h"

#include "FileSizeLimit.h"

#include "app/InstanceLock.h"
#include "runtime/Folders.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <sqlite3.h>

// The file's own names, apart from those of the files batched with it.
namespace analysis_writes {

namespace {

using Fixture = CompetitorFixture;

using competitortest::Choose;
using competitortest::Save;

QStringList PopupRows(WNDCompareGraph* w) {
    QStringList rows;
    for (int i = 2; i < w->popTemplates->ListCount(); ++i) {
        rows << w->popTemplates->List(i);
    }
    return rows;
}

QStringList StoredNames() {
    QStringList out;
    const TransportableArrayPtr list = mCompetitorAnalysis::LoadTemplates();
    for (int i = 0; i < list->Count(); ++i) {
        const auto a = mCompetitorAnalysis::Read(*std::dynamic_pointer_cast<TransportableDictionary>(list->Item(i)));
        out << (a ? a->name : QStringLiteral("<damaged>"));
    }
    return out;
}

// The analyses the preferences file on disk holds, "name:websites/keywords"
// each, read by Python (empty when the file holds none).
QStringList NamesInFile() {
    const QString script =
        QStringLiteral("import sys, xml.etree.ElementTree as ET\n"
                       "root = ET.parse(sys.argv[1]).getroot()\n"
                       "for item in root.iter('item'):\n"
                       "    key = item.find('key')\n"
                       "    if key is not None and key.text == 'Competitor_Analysis_Templates':\n"
                       "        for d in item.find('array').findall('dictionary'):\n"
                       "            v = {i.find('key').text: ([c for c in i if c.tag != 'key'][0].text or '') "
                       "for i in d.findall('item')}\n"
                       "            print(v['MyName'] + ':' + v['websiteIDs'] + '/' + v['keywordIDs'])\n");
    QByteArray out, err;
    const int rc = qvtest::RunProgram(qvtest::RequireTool("python3"), {"-c", script, Preferences::GetPreferencesFile()},
                                      &out, &err);
    EXPECT_EQ(rc, 0) << err.constData();
    return QString::fromUtf8(out).split('\n', Qt::SkipEmptyParts);
}

// The next start after an end that wrote nothing more (a kill, a crash, the
// power gone): a new run reads the file as it is on disk.
void StartAfresh(qvtest::Context& context) {
    context.NewRun();
    ASSERT_TRUE(Preferences::Load().ok());
}

} // namespace

TEST_F(Fixture, SaveAndDeleteAreInTheFileAtOnceAndAfterAnUncleanEnd) {
    WNDCompareGraph* w = Show(1);
    TickWebsite(w, 3, true);
    TickKeyword(w, 12, true);
    TickKeyword(w, 305, true);
    Save(session, w, QStringLiteral("Rivals"));
    TickKeyword(w, 305, false);
    Save(session, w, QStringLiteral("Own only"));
    // On disk before anything else is written (no quit, no Preferences::Save).
    EXPECT_EQ(NamesInFile(), (QStringList{"Rivals:1,3/12,305", "Own only:1,3/12"}));
    EXPECT_TRUE(messages.isEmpty()) << messages.join('|').toStdString();
    ASSERT_TRUE(w->CloseWindowNow());
    qvtest::Pump(5);

    StartAfresh(context);
    w = Show(-1);
    EXPECT_EQ(PopupRows(w), (QStringList{"Rivals", "Own only"}));
    Choose(w, "Rivals");
    EXPECT_EQ(w->LSTWebsites->GetCheckedWebsitesAsString(), "1,3");
    EXPECT_EQ(w->GetSelectedKeywordsAsString(), "12,305");
    w->TBDeleteAnalysis_Action();
    EXPECT_EQ(NamesInFile(), QStringList{"Own only:1,3/12"});
    ASSERT_TRUE(w->CloseWindowNow());
    qvtest::Pump(5);

    StartAfresh(context);
    w = Show(-1);
    EXPECT_EQ(PopupRows(w), QStringList{"Own only"});
    EXPECT_EQ(StoredNames(), QStringList{"Own only"});
}

TEST_F(Fixture, AWriteTheDiskRefusesIsToldAtOnceByNameAndNothingIsShownAsSaved) {
    // The file is large enough for the full disk's limit to refuse it.
    Preferences::SetStringValue(QStringLiteral("Company_Details"), QString(8000, QLatin1Char('x')));
    struct Case {
        const char* name;
        bool folderInPlace; // else a full disk
    };
    for (const Case c : {Case{"a folder where the file should be", true}, Case{"a full disk", false}}) {
        SCOPED_TRACE(c.name);
        Preferences::SetObjectValue(mCompetitorAnalysis::TemplatesKey(), std::make_shared<TransportableArray>());
        const QString file = Preferences::GetPreferencesFile();
        ASSERT_TRUE(Preferences::Save().ok());
        WNDCompareGraph* w = Show(1);
        Save(session, w, QStringLiteral("Kept"));
        ASSERT_EQ(NamesInFile(), QStringList{"Kept:1/"});
        TickWebsite(w, 3, true);
        TickKeyword(w, 305, true);
        const QByteArray before = [&file] {
            QFile f(file);
            return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
        }();
        messages.clear();
        Dialogs::ClearMessageLog();
        {
            std::optional<qvtest::FileSizeLimit> full;
            if (c.folderInPlace) {
                ASSERT_TRUE(QFile::remove(file));
                ASSERT_TRUE(QDir().mkpath(file));
            } else {
                full.emplace(1024);
                ASSERT_TRUE(full->Holds());
            }
            Save(session, w, QStringLiteral("Rivals"));
            ASSERT_EQ(messages.size(), 1);
            EXPECT_EQ(messages[0], "The analysis “Rivals” was not saved.");
            ASSERT_EQ(Dialogs::MessageLog().size(), 1);
            EXPECT_TRUE(Dialogs::MessageLog()[0].explanation.contains(file))
                << Dialogs::MessageLog()[0].explanation.toStdString();
            // Not listed, not in the store: nothing says it is kept.
            EXPECT_EQ(PopupRows(w), QStringList{"Kept"});
            EXPECT_EQ(StoredNames(), QStringList{"Kept"});
            // The choices stay for a save that can be written.
            EXPECT_EQ(w->LSTWebsites->GetCheckedWebsitesAsString(), "1,3");
            EXPECT_EQ(w->GetSelectedKeywordsAsString(), "305");

            Choose(w, "Kept");
            messages.clear();
            w->TBDeleteAnalysis_Action();
            ASSERT_EQ(messages.size(), 2) << messages.join('|').toStdString(); // the question, then the failure
            EXPECT_EQ(messages[1], "The analysis “Kept” was not deleted.");
            EXPECT_EQ(PopupRows(w), QStringList{"Kept"});
            EXPECT_EQ(StoredNames(), QStringList{"Kept"});
            EXPECT_TRUE(w->TBDeleteAnalysis->isEnabled());
        }
        if (c.folderInPlace) {
            ASSERT_TRUE(QDir(file).removeRecursively());
            QFile f(file);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(before);
        } else {
            QFile f(file);
            ASSERT_TRUE(f.open(QIODevice::ReadOnly));
            EXPECT_EQ(f.readAll(), before) << "the old file left as it was";
        }
        // The disk has room again: the same choices save, once.
        TickWebsite(w, 3, true);
        Save(session, w, QStringLiteral("Rivals"));
        EXPECT_EQ(NamesInFile(), (QStringList{"Kept:1/", "Rivals:1,3/305"}));
        EXPECT_EQ(PopupRows(w), (QStringList{"Kept", "Rivals"}));
        ASSERT_TRUE(w->CloseWindowNow());
        qvtest::Pump(5);
    }
}

TEST_F(Fixture, SaveAnalysisLeavesTheDatabaseFreeForAnotherProgramsWrite) {
    struct Case {
        const char* name;
        bool websiteGone; // deleted by another program after it was listed
    };
    for (const Case c : {Case{"every website still there", false}, Case{"a ticked website gone", true}}) {
        SCOPED_TRACE(c.name);
        Write(Seed());
        WNDCompareGraph* w = Show(1);
        TickWebsite(w, 2, true);
        TickKeyword(w, 21, true);
        RankDB* db = DBGlobals::MyDB();
        ASSERT_NE(db, nullptr);
        const QString tool = qvtest::RequireTool(QStringLiteral("sqlite3"));
        QByteArray out, err;
        if (c.websiteGone) {
            ASSERT_EQ(qvtest::RunProgram(tool, {"-bail", db->DataBaseFile}, &out, &err,
                                         "DELETE FROM keywords WHERE urlId=2; DELETE FROM urls WHERE id=2;"),
                      0)
                << err.constData();
        }
        messages.clear();
        Save(session, w, QStringLiteral("Rivals"));
        EXPECT_EQ(messages.size(), c.websiteGone ? 1 : 0) << messages.join('|').toStdString();
        EXPECT_NE(sqlite3_get_autocommit(db->LinksDb->Handle()), 0) << "a transaction is open";
        // No busy wait: a lock the program held would refuse this at once.
        ASSERT_EQ(qvtest::RunProgram(tool, {"-bail", db->DataBaseFile}, &out, &err,
                                     "BEGIN IMMEDIATE; INSERT INTO urls (url) VALUES ('http://after.example/'); "
                                     "COMMIT;"),
                  0)
            << err.constData();
        EXPECT_EQ(NamesInFile().size(), 1);
        ASSERT_TRUE(w->CloseWindowNow());
        qvtest::Pump(5);
        Preferences::SetObjectValue(mCompetitorAnalysis::TemplatesKey(), std::make_shared<TransportableArray>());
    }
}

namespace {

QString StartDataFolder() {
    return QDir(Folders::ApplicationSupportFolder()).filePath(QStringLiteral("Quorvane"));
}

QByteArray FileBytes(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The real start (App::Open) and a kill -9 of it: nothing written at the
// end, the file as it was on disk, the instance lock left saying "open".
class AnalysisAcrossAKill : public qvtest::AppFixture {
protected:
    void SetUp() override {
        QDir().mkpath(Folders::PreferencesFolder());
        Preferences::SetBooleanValue(QStringLiteral("Check_Version"), false);
        Preferences::SetStringValue(QStringLiteral("Current_Version"), QCoreApplication::applicationVersion());
        Preferences::SetDoubleValue(QStringLiteral("ses_updated"), 4e9);
        ASSERT_TRUE(Preferences::Save().ok());
        session.AnswerMessages([this](const Dialogs::MessageRequest& r) {
            told << r.message;
            return Dialogs::Button::Action;
        });
    }
    void Start() {
        nextRun.NewRun();
        StartApp(false);
        app->Open();
        ASSERT_NE(WNDMain::Peek(), nullptr);
        ASSERT_TRUE(qvtest::WaitUntil([this] { return app->RunningCheck() == nullptr; }, qvtest::kHangMs));
    }
    void Kill(const QByteArray& preferencesOnDisk) {
        EndApp();
        QFile prefs(Preferences::GetPreferencesFile());
        ASSERT_TRUE(prefs.open(QIODevice::WriteOnly | QIODevice::Truncate));
        prefs.write(preferencesOnDisk);
        QFile lock(InstanceLock::FilePath(StartDataFolder()));
        ASSERT_TRUE(lock.open(QIODevice::WriteOnly | QIODevice::Truncate));
        lock.write("open\n");
    }

    qvtest::Context nextRun;
    QStringList told;
};

} // namespace

TEST_F(AnalysisAcrossAKill, SavedThroughTheWindowItIsThereAfterTheNextStart) {
    EndApp();
    Start();
    RankDB* db = DBGlobals::MyDB();
    ASSERT_NE(db, nullptr);
    const qint64 site = qvtest::AddInMainWindow(QStringLiteral("http://kept.test"));
    const qint64 word = db->AddKeywordForURL(QStringLiteral("kept word"), site);
    db->CommitDB();
    WNDCompareGraph* w = WNDCompareGraph::Get();
    w->Showme(site);
    const int wordRow = w->GetKeywordForID(word);
    ASSERT_GE(wordRow, 0);
    w->LSTKeywords->SetCellCheck(wordRow, 0, true);
    w->LSTKeywords_CellAction(wordRow, 0);
    Save(session, w, QStringLiteral("Kept across a kill"));
    // Killed right after the save: the file as the save left it.
    Kill(FileBytes(Preferences::GetPreferencesFile()));

    Start();
    w = WNDCompareGraph::Get();
    w->Showme(-1);
    EXPECT_EQ(PopupRows(w), QStringList{"Kept across a kill"});
    Choose(w, "Kept across a kill");
    EXPECT_EQ(w->LSTWebsites->GetCheckedWebsitesAsString(), QString::number(site));
    EXPECT_EQ(w->GetSelectedKeywordsAsString(), QString::number(word));
    EXPECT_TRUE(told.isEmpty()) << told.join('|').toStdString();
    w->CloseWindowNow();
}

} // namespace analysis_writes
