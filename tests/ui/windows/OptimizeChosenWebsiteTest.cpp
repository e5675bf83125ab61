// The optimisation's chosen website deleted by another program while the
// dialog is open, and its id taken by a new website: nothing of the new one is
// removed, and the user is told.

#include "../main/MainFixture.h"

#include "ui/windows/WNDOptimizeDatabase.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

TEST_F(MainFixture, TheOptimisationRemovesNothingForAWebsiteDeletedWhileItWasChosen) {
    Seed();
    db()->CommitDB();
    WNDMain* w = Open();
    bool ran = false;
    QTimer::singleShot(0, w, [&] {
        ASSERT_TRUE(qvtest::WaitUntil([] { return WNDOptimizeDatabase::Exists(); }));
        WNDOptimizeDatabase* d = WNDOptimizeDatabase::Get();
        ASSERT_TRUE(qvtest::WaitUntil([d] { return d->isVisible(); }));
        d->PopupMenu1->setCurrentIndex(d->PopupMenu1->findText(QStringLiteral("https://gamma.test")));
        ASSERT_EQ(d->SelectedWebsite(), gamma);
        d->EditField1->setText(QStringLiteral("1"));
        // Gamma goes; delta takes its id with twenty results of other sites.
        Sql(QStringLiteral("SELECT 1"));
        qvtest::SqliteQuery(
            dbFile(),
            QStringLiteral("DELETE FROM urls WHERE id=%1; INSERT INTO urls (id,url) VALUES (%1,'http://delta.test'); "
                           "INSERT INTO keywords (id,urlId,keyword) VALUES (900,%1,'delta word'); "
                           "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i+1 FROM n WHERE i<20) "
                           "INSERT INTO checks (keywordId,found,urlId,seId,rank,title,foundurl,dateChecked) "
                           "SELECT 900,0,%1,1,i,'Other','http://other.test/','2026-03-01 10:00:00' FROM n;")
                .arg(gamma));
        messages.clear();
        d->PushButton1->click();
        qvtest::Pump(5);
        EXPECT_TRUE(messages.join('|').contains(QStringLiteral("Nothing was removed.")))
            << qPrintable(messages.join('|'));
        // The list is read again: delta is listed, gamma is not.
        EXPECT_EQ(d->PopupMenu1->findText(QStringLiteral("https://gamma.test")), -1);
        EXPECT_GE(d->PopupMenu1->findText(QStringLiteral("http://delta.test")), 0);
        ran = true;
        d->PushButton2->click();
    });
    ASSERT_TRUE(w->HandleMenuCommand(QStringLiteral("FileOptimizeDatabase")));
    EXPECT_TRUE(ran);
    EXPECT_EQ(Sql(QStringLiteral("SELECT count(*) FROM checks WHERE urlId=%1").arg(gamma)), "20")
        << "the new website's results were cut for the deleted one";
    EXPECT_EQ(qvtest::OrphanRows(dbFile()), QStringList());
}
