// Deleting a website in the main window while another program holds the
// file, as the delete's worker first asks for it: the busy window shows over
// the progress window and names another program; once the other lets go, the
// website goes whole and its row leaves the list, nothing more said; Escape
// (the window's Cancel) deletes nothing and says nothing.

#include "MainFixture.h"
#include "ShownWaitWindow.h"

#include "runtime/SQLiteDatabase.h"
#include "widgets/base/DatabaseWaitWindow.h"

#include <QLabel>
#include <QTimer>
#include <optional>

// The file's own names, apart from those of the files batched with it.
namespace delete_website_wait {

namespace {

class DeleteWebsiteWait : public MainFixture {
protected:
    void SetUp() override {
        MainFixture::SetUp();
        Seed();
        db()->CommitDB();
        main = Open();
    }
    WNDMain* main = nullptr;
};

} // namespace

TEST_F(DeleteWebsiteWait, TheWorkerWaitsInTheBusyWindowAndDeletesWholeOnceTheOtherLetsGo) {
    for (const bool cancel : {true, false}) {
        SCOPED_TRACE(cancel ? "Escape" : "the other lets go");
        Select(main, beta);
        qvtest::Pump(5);
        const QString rows = QStringLiteral("SELECT (SELECT count(*) FROM urls WHERE id=%1)||'/'||(SELECT count(*) "
                                            "FROM keywords WHERE urlId=%1)")
                                 .arg(beta);
        const QString before = Sql(rows);
        ASSERT_NE(before, QStringLiteral("0/0"));
        std::optional<SQLiteDatabase> other(std::in_place, dbFile());
        ASSERT_TRUE(other->Connect());
        ASSERT_TRUE(other->Begin());
        QString said;
        QTimer poll;
        QObject::connect(&poll, &QTimer::timeout, &poll, [&] {
            DatabaseWaitWindow* w = qvtest::ShownWaitWindow();
            if (!w || !said.isEmpty()) {
                return;
            }
            said = w->explanation()->text();
            EXPECT_EQ(QApplication::activeModalWidget(), w);
            if (cancel) {
                QTest::keyClick(w, Qt::Key_Escape);
            } else {
                EXPECT_TRUE(other->Commit());
            }
        });
        poll.start(5);
        messages.clear();
        main->DeleteWebSite();
        poll.stop();
        other.reset();
        EXPECT_TRUE(said.startsWith(QStringLiteral("Another program"))) << said.toStdString();
        ASSERT_EQ(messages.size(), 1) << "the question alone: " << messages.join(u'|').toStdString();
        EXPECT_EQ(qvtest::ShownWaitWindow(), nullptr);
        EXPECT_FALSE(db()->LinksDb->InTransaction());
        if (cancel) {
            EXPECT_EQ(Sql(rows), before) << "nothing deleted";
            EXPECT_GE(main->LSTWebSites->GetWebsiteRowByID(beta), 0);
            continue;
        }
        EXPECT_EQ(Sql(rows), QStringLiteral("0/0")) << "deleted whole";
        EXPECT_EQ(main->LSTWebSites->GetWebsiteRowByID(beta), -1);
    }
}

} // namespace delete_website_wait
