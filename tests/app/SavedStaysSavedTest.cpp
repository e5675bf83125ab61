// What the user saved stays saved, through the real start (App::Open):
// - a report template's Save As, a saved filter and the preferences window's
//   close are on the disk at once: the process killed right after, the next
//   start has each; a full disk is told at once, naming what was not saved;
// - a start that finds no database where one is expected (the file moved
//   away, a link into a folder that is not there, a folder in the file's
//   place) asks: Quit leaves the preferences byte for byte and the link as it
//   was, the file put back brings everything back, and a new database empties
//   the analyses and templates that named its websites, saying which;
// - a delete whose preferences write fails is told at once, and after a kill
//   no analysis or section names the keyword that took the deleted id.

#include "../ui/main/MainWindowEdits.h"
#include "AppFixture.h"
#include "Context.h"
#include "FileSizeLimit.h"
#include "StoredKeptIds.h"
#include "TestSupport.h"

#include "app/App.h"
#include "app/InstanceLock.h"
#include "db/DBGlobals.h"
#include "db/RankDB.h"
#include "prefs/FilterDetails.h"
#include "prefs/Preferences.h"
#include "prefs/TransportableArray.h"
#include "prefs/TransportableDictionary.h"
#include "reports/ReportTemplate.h"
#include "runtime/Dialogs.h"
#include "runtime/Folders.h"
#include "ui/competitors/CompetitorAnalyses.h"
#include "ui/filters/WNDFilterWindow.h"
#include "ui/main/WNDMain.h"
#include "ui/prefs/WNDPreferences.h"
#include "ui/reports/WNDAskReportName.h"
#include "ui/reports/WNDReports.h"
#include "widgets/controls/EnhancedPopup.h"
#include "widgets/controls/FocusField.h"
#include "widgets/controls/SpellCheckEditField.h"
#include "widgets/controls/TBFilterList.h"
#include "widgets/controls/TigerButton.h"
#include "widgets/lists/cLSTWebSites.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTimer>
#include <gtest/gtest.h>
#include <sys/stat.h>

// The file's own names, apart from those of the files batched with it.
namespace saved_stays_saved {

namespace {

QString DataFolder() {
    return QDir(Folders::ApplicationSupportFolder()).filePath(QStringLiteral("Quorvane"));
}

QString DatabaseFile() {
    return QDir(DataFolder()).filePath(QStringLiteral("Ostrelle"));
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

// The file's inode: an atomic save puts a new one in place, whatever it writes.
ino_t Inode(const QString& path) {
    struct stat info {};
    return ::stat(QFile::encodeName(path).constData(), &info) == 0 ? info.st_ino : 0;
}

// Moves the database and its companions from one name to another.
bool MoveDatabase(const QString& from, const QString& to) {
    bool ok = QFile::rename(from, to);
    for (const char* suffix : {"-wal", "-shm"}) {
        if (QFileInfo::exists(from + QLatin1String(suffix))) {
            ok = QFile::rename(from + QLatin1String(suffix), to + QLatin1String(suffix)) && ok;
        }
    }
    return ok;
}

// Runs the steps on the first shown window of the class once its modal wait has begun.
template <class T> void WhenShown(std::function<void(T&)> steps) {
    QTimer::singleShot(0, qApp, [steps] {
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            if (auto* t = qobject_cast<T*>(widget); t && t->isVisible()) {
                steps(*t);
                return;
            }
        }
        ADD_FAILURE() << "no " << T::staticMetaObject.className() << " was shown";
    });
}

class SavedStaysSaved : public qvtest::AppFixture {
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
            told << r.message + QLatin1Char('|') + r.explanation;
            return r.alternateCaption.isEmpty() ? answer : alternate;
        });
    }
    // A start of the program as main() makes it, reading the files afresh;
    // whether its main window came up.
    bool Start() {
        nextRun.NewRun();
        StartApp(false);
        app->Open();
        if (!WNDMain::Peek()) {
            return false;
        }
        return qvtest::WaitUntil([this] { return app->RunningCheck() == nullptr; }, qvtest::kHangMs);
    }
    // The process killed: nothing more is written than what is on the disk
    // now, and the lock says open.
    void Kill() {
        const QByteArray onDisk = ReadFile(Preferences::GetPreferencesFile());
        EndApp();
        WriteFile(Preferences::GetPreferencesFile(), onDisk);
        QFile lock(InstanceLock::FilePath(DataFolder()));
        ASSERT_TRUE(lock.open(QIODevice::WriteOnly | QIODevice::Truncate));
        lock.write("open\n");
    }
    QStringList Told(const QString& part) const { return told.filter(part); }

    // An analysis and a template naming the website and its keyword.
    void StoreAnalysisAndTemplate(qint64 website, qint64 keyword) {
        const QString w = QString::number(website);
        const QString k = QString::number(keyword);
        ASSERT_TRUE(mCompetitorAnalysis::AddTemplate(
            mCompetitorAnalysis::Make(QStringLiteral("Rivals"), 1, k, w, QStringLiteral("R"), 0)));
        auto weekly = std::make_shared<ReportTemplate>();
        weekly->ReportName = QStringLiteral("Weekly");
        auto compared = std::make_shared<FilterDetails>();
        compared->FIltername = QStringLiteral("Rivals");
        compared->ShowAsGraph = true;
        compared->GraphWebsiteIds = w;
        compared->selectedGraphKeywords = k;
        weekly->AddFilter(compared);
        auto templates = std::make_shared<TransportableArray>();
        templates->Append(weekly);
        Preferences::SetObjectValue(QStringLiteral("ReportTemplates"), templates);
        ASSERT_TRUE(Preferences::Save().ok());
    }
    static QStringList Stored() { return qvtest::StoredKeptIds(); }

    // A fresh data folder and the preferences as the test began.
    void Fresh() {
        EndApp();
        QDir(DataFolder()).removeRecursively();
        WriteFile(Preferences::GetPreferencesFile(), base);
    }

    qvtest::Context nextRun;
    QByteArray base;
    QStringList told;
    Dialogs::Button answer = Dialogs::Button::Action;
    // The answer to a question with a third button.
    Dialogs::Button alternate = Dialogs::Button::Cancel;
};

// A website added in the main window, with a keyword and one check, so that
// its report window opens.
qint64 AddCheckedWebsite() {
    const qint64 website = qvtest::AddInMainWindow(QStringLiteral("http://alpha.test"));
    RankDB* db = DBGlobals::MyDB();
    const qint64 word = db->AddKeywordForURL(QStringLiteral("alpha word"), website);
    EXPECT_TRUE(db->SQLExecute(QStringLiteral("INSERT INTO checks (keywordId,found,urlId,seId,rank,title,foundurl,"
                                              "dateChecked) VALUES (?,1,?,1,3,'t','http://alpha.test/',"
                                              "'2026-12-01 09:30:00')"),
                               {word, website}));
    db->CommitDB();
    return website;
}

// The template "T3" saved with Save As in the report window of the website.
bool SaveTemplateAs(qint64 website, const QString& name) {
    WNDReports* report = WNDReports::Get();
    report->ShowMe(website);
    WhenShown<WNDAskReportName>([name](WNDAskReportName& d) {
        d.txtName->SetText(name);
        d.PBOK_Action();
    });
    const bool saved = report->ReportSave(-1);
    report->SetSaved();
    report->CloseWindowNow();
    qvtest::Pump(5);
    return saved;
}

QStringList StoredTemplateNames() {
    QStringList names;
    const auto a =
        std::dynamic_pointer_cast<TransportableArray>(Preferences::ObjectValue(QStringLiteral("ReportTemplates")));
    for (int i = 0; a && i < a->Count(); ++i) {
        if (const auto t = std::dynamic_pointer_cast<ReportTemplate>(a->Item(i))) {
            names << t->ReportName;
        }
    }
    return names;
}

QStringList StoredFilterNames() {
    QStringList names;
    const auto a = std::dynamic_pointer_cast<TransportableArray>(Preferences::ObjectValue(QStringLiteral("Filters")));
    for (int i = 0; a && i < a->Count(); ++i) {
        if (const auto f = std::dynamic_pointer_cast<FilterDetails>(a->Item(i))) {
            names << f->FIltername;
        }
    }
    return names;
}

// A filter made with the main window's Add Filter… and its editor, then the one chosen.
void AddFilterInMainWindow(const QString& name = QStringLiteral("Mine")) {
    WNDMain* w = WNDMain::Get();
    TBFilterList* pop = w->popFilters;
    WhenShown<WNDFilterWindow>([name](WNDFilterWindow& e) {
        e.BevelButton1_Action();
        e.Row(0)->popCriteria->SelectText(QStringLiteral("Keyword"));
        e.Row(0)->txtContent->SetText(QStringLiteral("boots"));
        e.txtFilterName->SetText(name);
        e.PushButton1_Action();
    });
    pop->SetListIndex(pop->ListCount() - 1);
    w->popFilters_UserChange();
}

// The company details set in the preferences window, which is then closed.
void SetCompanyDetails(const QString& text) {
    WNDPreferences* prefs = WNDPreferences::Get();
    prefs->Show(-1);
    prefs->txtCompanyDetails->setPlainText(text);
    ASSERT_TRUE(prefs->CloseWindowNow());
    qvtest::Pump(5);
}

} // namespace

TEST_F(SavedStaysSaved, EachSaveIsOnTheDiskAtOnceAndAKillRightAfterKeepsIt) {
    struct Case {
        const char* name;
        std::function<void(qint64 website)> save;
        std::function<bool()> there;
    };
    const Case cases[] = {
        {"a template's Save As", [](qint64 website) { ASSERT_TRUE(SaveTemplateAs(website, QStringLiteral("T3"))); },
         [] { return StoredTemplateNames().contains(QStringLiteral("T3")); }},
        {"a filter's save", [](qint64) { AddFilterInMainWindow(); },
         [] { return StoredFilterNames().contains(QStringLiteral("Mine")); }},
        {"the preferences window's close", [](qint64) { SetCompanyDetails(QStringLiteral("Acme Rank Reports")); },
         [] {
             return Preferences::StringValue(QStringLiteral("Company_Details"), QString()) ==
                    QStringLiteral("Acme Rank Reports");
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Fresh();
        ASSERT_TRUE(Start());
        const qint64 website = AddCheckedWebsite();
        ASSERT_FALSE(c.there()) << "there before the save";
        c.save(website);
        ASSERT_TRUE(c.there()) << "not in the window's store";
        Kill();
        ASSERT_TRUE(Start());
        EXPECT_TRUE(c.there()) << "lost by a kill right after the save";
        EXPECT_TRUE(told.isEmpty()) << qPrintable(told.join(u'\n'));
    }
    EndApp();
}

TEST_F(SavedStaysSaved, AFullDiskAtASaveIsToldAtOnceNamingWhatAndTheNextSaveWritesIt) {
    ASSERT_TRUE(Start());
    const qint64 website = AddCheckedWebsite();
    // The file grows past what the disk takes: the database's own files stay
    // below it.
    Preferences::SetBinaryValue(QStringLiteral("Padding"), QByteArray(4 << 20, 'p'));
    ASSERT_TRUE(Preferences::Save().ok());
    const QByteArray before = ReadFile(Preferences::GetPreferencesFile());
    {
        qvtest::FileSizeLimit full(2 << 20);
        ASSERT_TRUE(full.Holds());
        EXPECT_FALSE(SaveTemplateAs(website, QStringLiteral("T3"))) << "a save the disk refused is no save";
        EXPECT_EQ(Told(QStringLiteral("The report template \u201CT3\u201D could not be saved.")).size(), 1)
            << qPrintable(told.join(u'\n'));
        AddFilterInMainWindow();
        EXPECT_EQ(Told(QStringLiteral("The filter \"Mine\" could not be saved.")).size(), 1);
        AddFilterInMainWindow(QStringLiteral("Gone"));
        ASSERT_EQ(WNDMain::Get()->popFilters->List(WNDMain::Get()->popFilters->ListIndex()), QStringLiteral("Gone"));
        WNDMain::Get()->btndeletefilter->OnAction();
        EXPECT_EQ(Told(QStringLiteral("The deletion of the filter \"Gone\" could not be saved.")).size(), 1)
            << qPrintable(told.join(u'\n'));
        SetCompanyDetails(QStringLiteral("Acme"));
        EXPECT_EQ(Told(QStringLiteral("The preferences you set could not be saved.")).size(), 1);
        EXPECT_EQ(ReadFile(Preferences::GetPreferencesFile()), before) << "the file was left as it was";
    }
    // The window kept them: the next save writes them all.
    EXPECT_EQ(StoredTemplateNames(), QStringList({QStringLiteral("T3")}));
    SetCompanyDetails(QStringLiteral("Acme"));
    Kill();
    ASSERT_TRUE(Start());
    EXPECT_EQ(StoredTemplateNames(), QStringList({QStringLiteral("T3")}));
    EXPECT_TRUE(StoredFilterNames().contains(QStringLiteral("Mine")));
    EXPECT_FALSE(StoredFilterNames().contains(QStringLiteral("Gone")));
    EXPECT_EQ(Preferences::StringValue(QStringLiteral("Company_Details"), QString()), QStringLiteral("Acme"));
    EndApp();
}

TEST_F(SavedStaysSaved, AStartWithoutTheDatabaseAsksAndQuitChangesNothing) {
    struct Case {
        const char* name;
        // Takes the database away (it is kept at `kept`); answers what now
        // stands at the database's path.
        std::function<void(const QString& kept)> takeAway;
        std::function<void(const QString& kept)> putBack;
        const char* toldPart; // what the question says
    };
    const QString elsewhere = QDir(Folders::ApplicationSupportFolder()).filePath(QStringLiteral("unmounted"));
    const Case cases[] = {
        {"the file moved away", [](const QString& kept) { ASSERT_TRUE(MoveDatabase(DatabaseFile(), kept)); },
         [](const QString& kept) { ASSERT_TRUE(MoveDatabase(kept, DatabaseFile())); }, "The database was not found."},
        {"a link into a folder that is not there",
         [elsewhere](const QString& kept) {
             ASSERT_TRUE(MoveDatabase(DatabaseFile(), kept));
             ASSERT_TRUE(QFile::link(QDir(elsewhere).filePath(QStringLiteral("Ostrelle")), DatabaseFile()));
         },
         [elsewhere](const QString& kept) {
             ASSERT_TRUE(QDir().mkpath(elsewhere));
             ASSERT_TRUE(MoveDatabase(kept, QDir(elsewhere).filePath(QStringLiteral("Ostrelle"))));
         },
         "is a link to"},
        {"a folder in the file's place",
         [](const QString& kept) {
             ASSERT_TRUE(MoveDatabase(DatabaseFile(), kept));
             ASSERT_TRUE(QDir().mkpath(DatabaseFile()));
         },
         [](const QString& kept) {
             ASSERT_TRUE(QDir(DatabaseFile()).removeRecursively());
             ASSERT_TRUE(MoveDatabase(kept, DatabaseFile()));
         },
         "not a file"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Fresh();
        QDir(elsewhere).removeRecursively();
        answer = Dialogs::Button::Action;
        ASSERT_TRUE(Start());
        const qint64 alpha = qvtest::AddInMainWindow(QStringLiteral("http://alpha.test"));
        const qint64 word = DBGlobals::MyDB()->AddKeywordForURL(QStringLiteral("pink boots"), alpha);
        DBGlobals::MyDB()->CommitDB();
        StoreAnalysisAndTemplate(alpha, word);
        const QStringList stored = Stored();
        EndApp();
        const QString kept = QDir(Folders::ApplicationSupportFolder()).filePath(QStringLiteral("kept"));
        c.takeAway(kept);
        const QByteArray preferences = ReadFile(Preferences::GetPreferencesFile());
        const ino_t written = Inode(Preferences::GetPreferencesFile());
        const QString link = QFileInfo(DatabaseFile()).symLinkTarget();

        // Quit at the question: nothing made, nothing written.
        told.clear();
        answer = Dialogs::Button::Cancel;
        EXPECT_FALSE(Start()) << "the start went on";
        EXPECT_EQ(app->ExitCode(), 1);
        EndApp();
        const QStringList asked = Told(QString::fromLatin1(c.toldPart));
        ASSERT_EQ(asked.size(), 1) << qPrintable(told.join(u'\n'));
        EXPECT_TRUE(asked.first().contains(QDir::toNativeSeparators(DatabaseFile()))) << "the path is named";
        EXPECT_EQ(ReadFile(Preferences::GetPreferencesFile()), preferences) << "the preferences changed";
        EXPECT_EQ(Inode(Preferences::GetPreferencesFile()), written) << "the preferences were written again";
        EXPECT_EQ(QFileInfo(DatabaseFile()).symLinkTarget(), link) << "the link changed";
        EXPECT_FALSE(QFileInfo::exists(QDir(elsewhere).filePath(QStringLiteral("Ostrelle"))));
        EXPECT_EQ(QFileInfo(DatabaseFile()).isDir(), QString::fromLatin1(c.name).contains(u"folder in"));

        // The file put back: everything as before.
        c.putBack(kept);
        told.clear();
        answer = Dialogs::Button::Action;
        ASSERT_TRUE(Start());
        EXPECT_TRUE(told.isEmpty()) << qPrintable(told.join(u'\n'));
        EXPECT_EQ(Stored(), stored);
        EXPECT_GE(WNDMain::Get()->LSTWebSites->GetWebsiteRowByID(alpha), 0);
        EXPECT_EQ(QFileInfo(DatabaseFile()).symLinkTarget(), link) << "the link changed";
        EndApp();
    }
}

TEST_F(SavedStaysSaved, ANewDatabaseChosenAtTheStartEmptiesWhatNamedTheOldOneAndSaysWhich) {
    struct Case {
        const char* name;
        bool link;    // the database's path is a link whose end is missing
        bool damaged; // a damaged file in its place, set aside
        bool folder;  // a folder in its place, moved aside
        const char* asked;
    };
    for (const Case c : {Case{"the file moved away", false, false, false, "The database was not found."},
                         Case{"a link whose end is missing", true, false, false, "The database was not found."},
                         Case{"a damaged file set aside", false, true, false, "The database cannot be used."},
                         Case{"a damaged file at a link's end", true, true, false, "The database cannot be used."},
                         Case{"a folder in the file's place", false, false, true, "not a file"}}) {
        SCOPED_TRACE(c.name);
        Fresh();
        answer = Dialogs::Button::Action;
        alternate = Dialogs::Button::Alternate;
        ASSERT_TRUE(Start());
        const qint64 alpha = qvtest::AddInMainWindow(QStringLiteral("http://alpha.test"));
        const qint64 word = DBGlobals::MyDB()->AddKeywordForURL(QStringLiteral("pink boots"), alpha);
        DBGlobals::MyDB()->CommitDB();
        StoreAnalysisAndTemplate(alpha, word);
        EndApp();
        const QString end = QDir(Folders::ApplicationSupportFolder()).filePath(QStringLiteral("elsewhere/Ostrelle"));
        ASSERT_TRUE(QDir().mkpath(QFileInfo(end).absolutePath()));
        ASSERT_TRUE(
            MoveDatabase(DatabaseFile(), QDir(Folders::ApplicationSupportFolder()).filePath(QStringLiteral("kept"))));
        if (c.link) {
            ASSERT_TRUE(QFile::link(end, DatabaseFile()));
        }
        if (c.damaged) {
            WriteFile(DatabaseFile(), QByteArray("SQLite format 3") + QByteArray(4096, '\x5a'));
        }
        if (c.folder) {
            ASSERT_TRUE(QDir().mkpath(DatabaseFile()));
            WriteFile(QDir(DatabaseFile()).filePath(QStringLiteral("notes.txt")), "kept");
        }

        told.clear();
        ASSERT_TRUE(Start());
        const QStringList emptied = Told(QStringLiteral("name nothing in the new database"));
        ASSERT_EQ(emptied.size(), 1) << qPrintable(told.join(u'\n'));
        EXPECT_TRUE(emptied.first().contains(QStringLiteral("\u201CRivals\u201D")));
        EXPECT_TRUE(emptied.first().contains(QStringLiteral("\u201CWeekly\u201D")));
        EXPECT_EQ(Stored(), QStringList({QStringLiteral("0/0"), QStringLiteral("0/0")}));
        EXPECT_EQ(told.filter(QString::fromLatin1(c.asked)).size(), 1) << qPrintable(told.join(u'\n'));
        if (c.folder) {
            // Moved aside, unchanged, beside the new file.
            const QStringList aside =
                QDir(DataFolder()).entryList({QStringLiteral("Ostrelle.set-aside-*")}, QDir::Dirs);
            ASSERT_EQ(aside.size(), 1);
            EXPECT_EQ(ReadFile(QDir(DataFolder()).filePath(aside.first() + QStringLiteral("/notes.txt"))), "kept");
            EXPECT_TRUE(QFileInfo(DatabaseFile()).isFile());
        }
        if (c.damaged) {
            // Set aside, unchanged, where it was (at the link's end, named
            // there by its whole path), beside the new file.
            const QFileInfo at(c.link ? end : DatabaseFile());
            const QStringList aside = at.dir().entryList({QStringLiteral("Ostrelle.damaged-*")}, QDir::Files);
            ASSERT_EQ(aside.size(), 1);
            EXPECT_EQ(ReadFile(at.dir().filePath(aside.first())),
                      QByteArray("SQLite format 3") + QByteArray(4096, '\x5a'));
            const QString named = c.link ? QDir::toNativeSeparators(at.dir().filePath(aside.first())) : aside.first();
            EXPECT_EQ(told.filter(QStringLiteral("\"%1\"").arg(named)).size(), 1) << qPrintable(told.join(u'\n'));
        }
        // A link stays a link: the new file is made at its end.
        EXPECT_EQ(QFileInfo(DatabaseFile()).isSymLink(), c.link);
        EXPECT_EQ(QFileInfo(end).isFile(), c.link);
        EXPECT_EQ(DBGlobals::MyDB()->DataBaseFile, c.link ? end : DatabaseFile());
        // The file the next run reads says the same.
        EndApp();
        nextRun.NewRun();
        ReportTemplate::RegisterDecoder();
        ASSERT_TRUE(Preferences::Load().ok());
        EXPECT_EQ(Stored(), QStringList({QStringLiteral("0/0"), QStringLiteral("0/0")}));
        QFile::remove(QDir(Folders::ApplicationSupportFolder()).filePath(QStringLiteral("kept")));
        QDir(QFileInfo(end).absolutePath()).removeRecursively();
    }
}

TEST_F(SavedStaysSaved, AFailedWriteAtADeleteIsToldAndAKillThenNeverNamesTheIdsNewOwner) {
    ASSERT_TRUE(Start());
    RankDB* db = DBGlobals::MyDB();
    const qint64 alpha = qvtest::AddInMainWindow(QStringLiteral("http://alpha.test"));
    const qint64 word = db->AddKeywordForURL(QStringLiteral("alpha word"), alpha);
    const qint64 pink = db->AddKeywordForURL(QStringLiteral("pink boots"), alpha);
    db->CommitDB();
    StoreAnalysisAndTemplate(alpha, pink);
    mCompetitorAnalysis::AddTemplate(mCompetitorAnalysis::Make(QStringLiteral("Both"), 1,
                                                               QStringLiteral("%1,%2").arg(word).arg(pink),
                                                               QString::number(alpha), QStringLiteral("B"), 0));
    Preferences::SetBinaryValue(QStringLiteral("Padding"), QByteArray(4 << 20, 'p'));
    ASSERT_TRUE(Preferences::Save().ok());
    const QByteArray beforeTheDelete = ReadFile(Preferences::GetPreferencesFile());
    {
        qvtest::FileSizeLimit full(2 << 20);
        ASSERT_TRUE(full.Holds());
        ASSERT_TRUE(qvtest::DeleteKeywordInMainWindow(alpha, pink));
        EXPECT_EQ(Told(QStringLiteral("could not be saved without the deleted websites and keywords")).size(), 1)
            << qPrintable(told.join(u'\n'));
        EXPECT_EQ(ReadFile(Preferences::GetPreferencesFile()), beforeTheDelete);
        // A new keyword takes the deleted id while the disk is still full.
        ASSERT_EQ(db->AddKeywordForURL(QStringLiteral("newcomer"), alpha), pink) << "the id taken again";
        db->CommitDB();
    }
    Kill();
    ASSERT_EQ(ReadFile(Preferences::GetPreferencesFile()), beforeTheDelete) << "the file names the old keyword";
    told.clear();
    ASSERT_TRUE(Start());
    const QString w = QString::number(alpha);
    EXPECT_EQ(Stored(), QStringList({w + QStringLiteral("/0"), w + QLatin1Char('/') + QString::number(word),
                                     w + QStringLiteral("/0")}));
    EXPECT_TRUE(told.isEmpty()) << qPrintable(told.join(u'\n'));
    // And the start after that too (its own write held it).
    Kill();
    ASSERT_TRUE(Start());
    EXPECT_EQ(Stored(), QStringList({w + QStringLiteral("/0"), w + QLatin1Char('/') + QString::number(word),
                                     w + QStringLiteral("/0")}));
    EndApp();
}

// A preferences file that could not be read at the start (something else in
// its place, a link whose end is missing) is never written over: the start
// tells that once, and a save later in the session says the
// file was left as it was, never that it is written at the next save or the
// quit.
TEST_F(SavedStaysSaved, APreferencesFileThatCouldNotBeReadIsNeverPromisedALaterWrite) {
    struct Case {
        const char* name;
        std::function<void(const QString& path)> replace;
        std::function<bool(const QString& path)> stillThere;
    };
    const Case cases[] = {
        {"a folder in its place", [](const QString& path) { ASSERT_TRUE(QDir().mkpath(path)); },
         [](const QString& path) { return QFileInfo(path).isDir(); }},
        {"a named pipe in its place",
         [](const QString& path) { ASSERT_EQ(::mkfifo(QFile::encodeName(path).constData(), 0600), 0); },
         [](const QString& path) {
             struct stat info {};
             return ::lstat(QFile::encodeName(path).constData(), &info) == 0 && S_ISFIFO(info.st_mode);
         }},
        // The file on a disk that is not connected: nothing is made at the
        // link's end, where the file may come back.
        {"a link whose end is missing",
         [](const QString& path) {
             ASSERT_TRUE(
                 QFile::link(QDir(Folders::ApplicationSupportFolder()).filePath(QStringLiteral("disk/p.xml")), path));
             ASSERT_TRUE(QDir().mkpath(QDir(Folders::ApplicationSupportFolder()).filePath(QStringLiteral("disk"))));
         },
         [](const QString& path) {
             return QFileInfo(path).isSymLink() &&
                    QDir(QDir(Folders::ApplicationSupportFolder()).filePath(QStringLiteral("disk")))
                        .entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot)
                        .isEmpty();
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Fresh();
        ASSERT_TRUE(Start());
        // A delete leaves its count in the database.
        const qint64 website = AddCheckedWebsite();
        const qint64 pink = DBGlobals::MyDB()->AddKeywordForURL(QStringLiteral("pink boots"), website);
        DBGlobals::MyDB()->CommitDB();
        ASSERT_TRUE(qvtest::DeleteKeywordInMainWindow(website, pink));
        const QString path = Preferences::GetPreferencesFile();
        EndApp();
        ASSERT_TRUE(QFile::remove(path));
        c.replace(path);

        told.clear();
        ASSERT_TRUE(Start());
        EXPECT_EQ(Told(QStringLiteral("Could not read preferences file.")).size(), 1) << qPrintable(told.join(u'\n'));
        EXPECT_EQ(told.size(), 1) << "only the file's failure is told at the start: " << qPrintable(told.join(u'\n'));

        told.clear();
        EXPECT_FALSE(SaveTemplateAs(website, QStringLiteral("T3")));
        const QStringList notSaved = Told(QStringLiteral("The report template \u201CT3\u201D could not be saved."));
        ASSERT_EQ(notSaved.size(), 1) << qPrintable(told.join(u'\n'));
        EXPECT_TRUE(notSaved.first().contains(QStringLiteral("could not be read at start-up, so it was not replaced")))
            << qPrintable(notSaved.first());
        EXPECT_FALSE(notSaved.first().contains(QStringLiteral("writes it again"))) << qPrintable(notSaved.first());
        EndApp();
        EXPECT_TRUE(c.stillThere(path));
    }
}

} // namespace saved_stays_saved
