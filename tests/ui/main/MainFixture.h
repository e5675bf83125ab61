#pragma once
// A main window on a fresh rank database, with the application object and its
// menu bar, answered dialogs and a recorded definitions-update offer.

#include "AppFixture.h"
#include "MainWindowEdits.h"
#include "OrphanRows.h"
#include "ScratchRankDB.h"
#include "TestSupport.h"

#include "app/App.h"
#include "common/MGlobals.h"
#include "db/DBGlobals.h"
#include "db/RankDB.h"
#include "prefs/Preferences.h"
#include "runtime/Dialogs.h"
#include "ui/main/WNDMain.h"
#include "ui/search/WNDUpdateSearchEngines.h"
#include "widgets/accessibility/Accessibility.h"
#include "widgets/lists/cLSTKeywords.h"
#include "widgets/lists/cLSTWebSites.h"
#include "widgets/shell/MenuBar1.h"

#include <QCoreApplication>

#include <QDir>
#include <QLineEdit>
#include <QTest>
#include <gtest/gtest.h>

class MainFixture : public qvtest::AppFixture, protected qvtest::ScratchRankDB {
protected:
    void SetUp() override {
        // As the program starts (main() installs it before the first
        // window): the drawn controls take the keyboard and speak. It stays
        // for the process, so every case runs with it, never only those
        // after a case that happened to install it.
        Accessibility::Install();
        CreateScratchDB(session);
        StartApp();
        QCoreApplication::setApplicationVersion(QStringLiteral("2.5"));
        Dialogs::ClearMessageLog();
        session.AnswerMessages([this](const Dialogs::MessageRequest& r) {
            messages << r.message;
            if (r.cancelVisible) {
                return answerOK ? Dialogs::Button::Action : Dialogs::Button::Cancel;
            }
            return Dialogs::Button::Action;
        });
        MGlobals::IsCheckingRanking = false;
    }
    void TearDown() override {
        AppFixture::TearDown();
        MGlobals::IsCheckingRanking = false;
    }

    // Opens the main window with its websites loaded.
    WNDMain* Open() {
        WNDMain* w = WNDMain::Get();
        w->LSTWebSites->LoadURLSFromDB();
        return w;
    }
    // `count` keywords to import, none alike: "imported keyword number 0", …
    static QStringList ManyKeywords(int count) {
        QStringList out;
        out.reserve(count);
        for (int i = 0; i < count; ++i) {
            out << QStringLiteral("imported keyword number %1").arg(i);
        }
        return out;
    }
    // Three websites with keywords: alpha (3), beta (2), gamma (0).
    void Seed() {
        // A new database holds a sample website; these tests start without it.
        db()->SQLExecute(QStringLiteral("DELETE FROM urls"));
        db()->SQLExecute(QStringLiteral("DELETE FROM keywords"));
        alpha = db()->AddURL(QStringLiteral("http://www.alpha.test"));
        beta = db()->AddURL(QStringLiteral("http://www.beta.test"));
        gamma = db()->AddURL(QStringLiteral("https://gamma.test"));
        for (const char* k : {"red shoes", "blue hats", "green socks"}) {
            kw[QString::fromLatin1(k)] = db()->AddKeywordForURL(QString::fromLatin1(k), alpha);
        }
        for (const char* k : {"o'brien shoes", "100% cotton"}) {
            kw[QString::fromLatin1(k)] = db()->AddKeywordForURL(QString::fromLatin1(k), beta);
        }
    }
    // Seeds the websites, gives alpha one check in which "red shoes" and
    // "blue hats" are found at firstRank and the rank after, and opens the
    // main window on alpha.
    // Commits what the test stored and opens the main window on alpha with
    // every result shown.
    WNDMain* OpenOnAllResults() {
        db()->CommitDB();
        WNDMain* w = Open();
        Select(w, alpha);
        w->_ViewShowAllResults_Action();
        qvtest::Pump(5);
        return w;
    }
    WNDMain* OpenWithOneCheck(int firstRank) {
        Seed();
        int rank = firstRank;
        for (const char* k : {"red shoes", "blue hats"}) {
            EXPECT_TRUE(db()->SQLExecute(
                QStringLiteral("INSERT INTO checks (urlId,keywordId,seId,found,rank,foundurl,title,dateChecked) "
                               "VALUES(?,?,?,1,?,'http://www.alpha.test/x','T','2012-01-02 03:04:05')"),
                {alpha, kw[QString::fromLatin1(k)], FirstEngine(), rank++}));
        }
        db()->CommitDB();
        WNDMain* w = Open();
        Select(w, alpha);
        return w;
    }
    qint64 FirstEngine() { return db()->GetSearchEngineIDForName(db()->GetSearchEngineNameForId(1)); }
    void Select(WNDMain* w, qint64 urlId) {
        for (int row = 0; row < w->LSTWebSites->ListCount(); ++row) {
            if (w->LSTWebSites->GetIDForRow(row) == urlId) {
                w->LSTWebSites->SetListIndex(row);
            }
        }
    }
    QStringList KeywordRows(WNDMain* w) {
        QStringList rows;
        for (int row = 0; row < w->LSTKeyWORDS->ListCount(); ++row) {
            rows << w->LSTKeyWORDS->Cell(row, 0);
        }
        return rows;
    }
    // Types into the open cell editor and ends the editing.
    static void TypeAndCommit(ListBox* list, const QString& text) {
        ASSERT_NE(list->ActiveCell(), nullptr);
        list->ActiveCell()->SetText(text);
        list->EndEditing(true);
    }
    static void Escape(ListBox* list) {
        ASSERT_NE(list->ActiveCell(), nullptr);
        QTest::keyClick(list->ActiveCell()->Widget(), Qt::Key_Escape);
    }
    // A stored check row for a keyword.
    void AddCheck(qint64 urlId, qint64 keywordId) {
        ASSERT_TRUE(db()->SQLExecute(QStringLiteral("INSERT INTO checks (urlId,keywordId,seId,found) VALUES(?,?,1,1)"),
                                     {urlId, keywordId}));
        db()->CommitDB();
    }

    // The INSERT of one found check row (for the sqlite3 tool).
    static QString CheckRow(qint64 urlId, qint64 keywordId, qint64 seId, int rank, const char* date) {
        return QStringLiteral("INSERT INTO checks (urlId, keywordId, seId, found, rank, foundurl, dateChecked) "
                              "VALUES (%1, %2, %3, 1, %4, 'http://www.alpha.test/', '%5');")
            .arg(urlId)
            .arg(keywordId)
            .arg(seId)
            .arg(rank)
            .arg(QString::fromLatin1(date));
    }

    // Deletes the website in the main window as the user does (selected,
    // Delete, confirmed); whether it is gone from the file.
    bool DeleteInMain(qint64 urlId) {
        Open();
        const bool wasOK = std::exchange(answerOK, true);
        const bool gone = qvtest::DeleteInMainWindow(urlId);
        answerOK = wasOK;
        return gone && Sql(QStringLiteral("SELECT count(*) FROM urls WHERE id=%1").arg(urlId)) == QLatin1String("0");
    }
    // Adds a website in the main window as the user does (New Website, the
    // address typed); answers its id (-1 when none was stored).
    static qint64 AddInMain(const QString& url) { return qvtest::AddInMainWindow(url); }

    // Whether the main window offered the engine definitions update.
    static bool DefinitionsOffered() { return WNDUpdateSearchEngines::Peek() != nullptr; }
    bool answerOK = true;
    QStringList messages;
    qint64 alpha = -1, beta = -1, gamma = -1;
    QHash<QString, qint64> kw;
};
