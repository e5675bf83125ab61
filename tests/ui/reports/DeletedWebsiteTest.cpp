// The report window beside the main window while its website is edited or
// deleted and the next website added takes its id: the window follows at
// once, and Export, Print and Publish write nothing of the website that took
// the id under the deleted one's name.

#include "../main/MainWindowEdits.h"
#include "OrphanRows.h"
#include "ReportsFixture.h"

#include "pdf/PDFObject.h"
#include "prefs/Preferences.h"
#include "prefs/TransportableDictionary.h"
#include "prefs/TransportableValues.h"
#include "ui/main/WNDMain.h"

#include <QDir>
#include <QFileInfo>

namespace {

// Gives each test a second website, gamma, and the means to swap it for delta under the same id,
// either through the main window or directly in the database file. The save dialog is answered
// with one fixed path, so whether that file exists tells whether a report was written.
class ReportOfADeletedWebsite : public ReportsFixture {
protected:
    void SetUp() override {
        ReportsFixture::SetUp();
        // Gamma, the newest website, checked like alpha.
        gamma = db()->AddURL(QStringLiteral("http://www.gamma.test"));
        const qint64 word = db()->AddKeywordForURL(QStringLiteral("gamma word"), gamma);
        // Copies alpha's checks for one keyword, replacing the keyword and website ids, so gamma's
        // report has rows of its own. The values bind in the order of the question marks: new
        // keyword, new website, then the two that select the source rows.
        ASSERT_TRUE(
            db()->SQLExecute(QStringLiteral("INSERT INTO checks (keywordId,found,urlId,seId,rank,title,foundurl,"
                                            "dateChecked) SELECT ?,1,?,seId,rank,title,foundurl,dateChecked "
                                            "FROM checks WHERE urlId=? AND keywordId=?"),
                             {word, gamma, alpha, kw["alpha"]}));
        db()->CommitDB();
        file = QDir(qvtest::Home()).filePath(QStringLiteral("gamma.pdf"));
    }
    // Gamma goes and delta comes with its id and checks of its own.
    void Replace(bool inMainWindow) {
        if (inMainWindow) {
            ASSERT_TRUE(qvtest::DeleteInMainWindow(gamma));
            // The tests rest on the id being taken again, so it is asserted here. Gamma was added
            // last, which leaves its id as the next one free once it is deleted.
            ASSERT_EQ(qvtest::AddInMainWindow(QStringLiteral("http://www.delta.test")), gamma);
            const qint64 word = db()->AddKeywordForURL(QStringLiteral("delta word"), gamma);
            // Gives delta a check, so a report that merely followed the id would have something to
            // show under gamma's name.
            ASSERT_TRUE(db()->SQLExecute(
                QStringLiteral("INSERT INTO checks (keywordId,found,urlId,seId,rank,title,foundurl,dateChecked) "
                               "VALUES (?,1,?,9001,7,'d','http://www.delta.test/','2026-12-01 09:30:00')"),
                {word, gamma}));
            db()->CommitDB();
            return;
        }
        // Ends the open transaction before the file is changed by path, outside db(). The main
        // window takes no part in this route, so the report window is not told and has to notice
        // by itself. One arg() call fills every %1.
        db()->CommitDB();
        qvtest::SqliteQuery(dbFile(), QStringLiteral("DELETE FROM checks WHERE urlId=%1; DELETE FROM keywords WHERE "
                                                     "urlId=%1; DELETE FROM urls WHERE id=%1; INSERT INTO urls "
                                                     "(id,url) VALUES (%1,'http://www.delta.test');")
                                          .arg(gamma));
    }
    // Runs the given step while the save dialog is being asked, then returns the path as if the
    // user had chosen it. Other kinds of dialog get nullopt and are not answered here. The
    // function is captured by value because the handler is used after this call has returned.
    void AnswerSaveWith(std::function<void()> meanwhile) {
        session.AnswerModals([this, meanwhile](const QString& kind, const QVariantMap&) -> std::optional<QVariant> {
            if (kind != QLatin1String("file-save")) {
                return std::nullopt;
            }
            // An empty std::function tests false, so passing {} means that nothing happens during
            // the dialog.
            if (meanwhile) {
                meanwhile();
            }
            return QVariant(file);
        });
    }
    QString Told() const { return messages.join(QLatin1Char('|')); }

    qint64 gamma = -1;
    QString file;
};

} // namespace

TEST_F(ReportOfADeletedWebsite, AnEditedAddressIsTheReportsTitleAtOnce) {
    WNDReports* w = Open(gamma);
    ASSERT_NE(w, nullptr);
    WNDMain* main = WNDMain::Get();
    // Gamma went in through the database, so the list is loaded again before its row is looked up
    // by id.
    main->LSTWebSites->LoadURLSFromDB();
    const int row = main->LSTWebSites->GetWebsiteRowByID(gamma);
    main->LSTWebSites->SetListIndex(row);
    main->EditWebSite(row);
    ASSERT_NE(main->LSTWebSites->ActiveCell(), nullptr);
    main->LSTWebSites->ActiveCell()->SetText(QStringLiteral("https://gamma.example"));
    main->LSTWebSites->EndEditing(true);
    // Checked with no event pumping after the edit, so the change has to arrive within EndEditing
    // itself. The [*] is Qt's placeholder for the modified mark and belongs to the title text.
    EXPECT_EQ(w->Title(), QStringLiteral("Create Report: https://gamma.example[*]"));
    EXPECT_EQ(w->Variables->Text(QStringLiteral("(%URL%)")), QStringLiteral("https://gamma.example"));
    EXPECT_EQ(w->URLAddress, QStringLiteral("https://gamma.example"));
}

TEST_F(ReportOfADeletedWebsite, DeletedInTheMainWindowTheWindowSaysSoAndCloses) {
    ASSERT_NE(Open(gamma), nullptr);
    Replace(true);
    qvtest::Pump(5);
    EXPECT_TRUE(Told().contains(QStringLiteral("The website http://www.gamma.test was deleted.")))
        << qPrintable(Told());
    EXPECT_EQ(WNDReports::Peek(), nullptr) << "the window stayed open on a deleted website";
    EXPECT_EQ(qvtest::OrphanRows(dbFile()), QStringList());
}

TEST_F(ReportOfADeletedWebsite, DeletedWhileTheFileIsAskedNothingIsExported) {
    WNDReports* w = Open(gamma);
    ASSERT_NE(w, nullptr);
    // Gamma still exists when the export starts and is gone when the path comes back, so a check
    // made only before the dialog would miss it.
    AnswerSaveWith([this] { Replace(true); });
    w->ExportReport();
    EXPECT_FALSE(QFileInfo::exists(file)) << "a report of another website was written under this one's name";
    EXPECT_TRUE(Told().contains(QStringLiteral("The report was not exported."))) << qPrintable(Told());
    EXPECT_EQ(qvtest::OrphanRows(dbFile()), QStringList());
}

TEST_F(ReportOfADeletedWebsite, DeletedByAnotherProgramNoOutputIsWritten) {
    WNDReports* w = Open(gamma);
    ASSERT_NE(w, nullptr);
    QStringList handed;
    // Records the files handed over for publishing in place of the real step. The list is captured
    // by reference and has to outlive the calls on w below.
    w->Publisher = [&handed](const QString& f, QWidget*) { handed << f; };
    Replace(false);
    // The dialog is still answered with a real path, so a missing file means the export was
    // refused, not that the user cancelled.
    AnswerSaveWith({});
    w->ExportReport();
    EXPECT_FALSE(QFileInfo::exists(file));
    w->PublishReport();
    EXPECT_TRUE(handed.isEmpty()) << "a report was published for a deleted website";
    EXPECT_FALSE(w->PrintInto(file, PDFSheet()));
    EXPECT_FALSE(QFileInfo::exists(file));
    const QString told = Told();
    EXPECT_TRUE(told.contains(QStringLiteral("The report was not exported."))) << qPrintable(told);
    EXPECT_TRUE(told.contains(QStringLiteral("The report was not published."))) << qPrintable(told);
    EXPECT_TRUE(told.contains(QStringLiteral("The report was not printed."))) << qPrintable(told);
    EXPECT_EQ(qvtest::OrphanRows(dbFile()), QStringList());
}

// A competitor graph of alpha's report names gamma and its keyword; gamma is
// deleted in the main window and delta takes its id: the open window's section
// keeps neither id, so neither the report nor a template saved from it shows
// delta under gamma's name.
TEST_F(ReportOfADeletedWebsite, ACompetitorGraphShownKeepsNoIdOfADeletedWebsite) {
    // Gamma's second keyword, so its id comes back with delta's second one: "delta word" takes the
    // id of "gamma word", then "delta second" takes this one.
    const qint64 gammaWord = db()->AddKeywordForURL(QStringLiteral("gamma second"), gamma);
    auto analyses = std::make_shared<TransportableArray>();
    auto rivals = std::make_shared<TransportableDictionary>();
    rivals->SetValue(QStringLiteral("MyName"), std::make_shared<TransportableString>(QStringLiteral("Rivals")));
    rivals->SetValue(QStringLiteral("websiteIDs"),
                     std::make_shared<TransportableString>(QStringLiteral("%1,%2").arg(alpha).arg(gamma)));
    analyses->Append(rivals);
    // Stored before the window opens, so that the template is among the popup's choices; its place
    // there is asserted before it is picked.
    Preferences::SetObjectValue(QStringLiteral("Competitor_Analysis_Templates"), analyses);
    WNDReports* w = Open(alpha);
    ASSERT_NE(w, nullptr);
    ASSERT_EQ(w->popCompareGraphs->List(2), "Rivals");
    const int before = w->LSTFilters->ListCount();
    Pick(w->popCompareGraphs, 2);
    ASSERT_EQ(w->LSTFilters->ListCount(), before + 1);
    // Rows count from 0, so the old row count is the index of the row just added. The pointer is
    // shared with the window, and changes made to the section later can be read through it.
    const FilterDetailsPtr graph = w->RowSection(before);
    graph->selectedGraphKeywords = QStringLiteral("%1,%2").arg(kw["alpha"]).arg(gammaWord);

    Replace(true);
    ASSERT_EQ(db()->AddKeywordForURL(QStringLiteral("delta second"), gamma), gammaWord) << "the id taken again";
    // Alpha's report stays open, as its own website is still there; only gamma's part is removed,
    // turning "alpha,gamma" into alpha's id with no comma left behind.
    EXPECT_EQ(graph->GraphWebsiteIds, QString::number(alpha)) << "gamma's id would name delta now";
    EXPECT_EQ(graph->selectedGraphKeywords, QString::number(kw["alpha"]));
    EXPECT_EQ(qvtest::OrphanRows(dbFile()), QStringList());
}
