#pragma once
// A report window on a fresh rank database: the website "alpha" with three
// keywords checked on two dates in two engines, the website "unchecked"
// without checks, three saved filters, the application with its menu bar, and
// answered dialogs.

#include "AppFixture.h"
#include "Context.h"
#include "ListDrag.h"
#include "ScratchRankDB.h"
#include "TestSupport.h"

#include "app/App.h"
#include "common/MGlobals.h"
#include "db/DBGlobals.h"
#include "db/RankDB.h"
#include "prefs/FilterDetails.h"
#include "prefs/Preferences.h"
#include "prefs/TransportableArray.h"
#include "runtime/Dialogs.h"
#include "ui/reports/WNDReportEditor.h"
#include "ui/reports/WNDReports.h"
#include "widgets/controls/TigerButton.h"
#include "widgets/lists/MegaListbox.h"
#include "widgets/shell/MenuBar1.h"

#include <QApplication>
#include <QDir>
#include <QTimer>
#include <gtest/gtest.h>

class ReportsFixture : public qvtest::AppFixture, protected qvtest::ScratchRankDB {
protected:
    void SetUp() override {
        Preferences::TestSetup();
        ReportTemplate::RegisterDecoder();
        CreateScratchDB(session);
        StartApp();
        Dialogs::ClearMessageLog();
        session.AnswerMessages([this](const Dialogs::MessageRequest& r) {
            messages << r.message;
            return answers.isEmpty() ? Dialogs::Button::Action : answers.takeFirst();
        });
        MGlobals::ReportsWindowVisible = false;
        Seed();
    }
    void TearDown() override {
        // A case's own answers may hold what went with it.
        session.AnswerModals(nullptr);
        answers.clear();
        if (WNDReports* open = WNDReports::Peek()) {
            open->SetSaved(); // closing asks nothing
        }
        qDeleteAll(guards);
        guards.clear();
        AppFixture::TearDown();
        MGlobals::ReportsWindowVisible = false;
    }

    void Seed() {
        db()->SQLExecute(QStringLiteral("DELETE FROM urls"));
        db()->SQLExecute(QStringLiteral("DELETE FROM keywords"));
        alpha = db()->AddURL(QStringLiteral("http://www.alpha.test"));
        unchecked = db()->AddURL(QStringLiteral("http://unchecked.test"));
        // Added out of order: the list sorts them.
        for (const char* k : {"gamma", "alpha", "beta"}) {
            kw[QString::fromLatin1(k)] = db()->AddKeywordForURL(QString::fromLatin1(k), alpha);
        }
        db()->SQLExecute(QStringLiteral("INSERT INTO searchengines (id,name,url,country,parsecode) VALUES "
                                        "(9001,'Alpha Search','http://a.test','US',''),"
                                        "(9002,'Beta Search','http://b.test','US','')"));
        int rank = 1;
        for (const char* date : {"2026-11-02 10:00:00", "2026-12-01 09:30:00"}) {
            for (qint64 engine : {9001, 9002}) {
                for (qint64 id : kw) {
                    db()->SQLExecute(QStringLiteral("INSERT INTO checks (keywordId,found,urlId,seId,rank,title,"
                                                    "foundurl,dateChecked) VALUES (?,1,?,?,?,'t','http://www.alpha."
                                                    "test/',?)"),
                                     {id, alpha, engine, rank++, QString::fromLatin1(date)});
                }
            }
        }
        db()->CommitDB();
        auto filters = std::make_shared<TransportableArray>();
        for (const char* name : {"Top Ten", "Movers", "Third"}) {
            auto f = std::make_shared<FilterDetails>();
            f->FIltername = QString::fromLatin1(name);
            f->Where = QStringLiteral("rank < 11");
            f->Columns = QStringLiteral("keyword,rank");
            filters->Append(f);
        }
        Preferences::SetObjectValue(QStringLiteral("Filters"), filters);
    }

    // Opens the report window for a website and makes its first preview
    // request (which a second later is the window's own).
    WNDReports* Open(qint64 urlId) {
        WNDReports* w = WNDReports::Get();
        w->ShowMe(urlId);
        w = WNDReports::Peek();
        if (w) {
            w->TMRReDoScan->stop();
            w->TMRReDoScan_Action();
        }
        return w;
    }

    // Runs the steps on the shown window of the class once a modal wait has
    // begun; a window still shown after a few seconds is hidden and the test
    // fails.
    template <class T> void WhenShown(std::function<void(T&)> steps) {
        auto* guard = new QObject();
        guards << guard;
        QTimer::singleShot(0, guard, [steps] {
            for (QWidget* widget : QApplication::topLevelWidgets()) {
                auto* t = qobject_cast<T*>(widget);
                if (t && t->isVisible() && !t->IsClosing()) {
                    steps(*t);
                    return;
                }
            }
            ADD_FAILURE() << "no " << T::staticMetaObject.className() << " was shown";
        });
        QTimer::singleShot(5000, guard, [] {
            for (QWidget* widget : QApplication::topLevelWidgets()) {
                if (auto* t = qobject_cast<T*>(widget); t && t->isVisible()) {
                    ADD_FAILURE() << "the sheet was not dismissed";
                    t->hide();
                }
            }
        });
    }

    // The next pop-up menus choose the row.
    void PopUpChooses(int row) {
        menus.Change([row](AppContext& c) { c.popUpChoice = [row](const QStringList&) { return row; }; });
    }
    // Picks the row of a menu button as the user does.
    void Pick(TigerButton* button, int row) {
        PopUpChooses(row);
        button->MouseDown(1, 1);
        menus.Change([](AppContext& c) { c.popUpChoice = nullptr; });
    }

    QStringList SectionTitles(WNDReports* w) {
        QStringList titles;
        for (int row = 0; row < w->LSTFilters->ListCount(); ++row) {
            titles << w->LSTFilters->Cell(row, 0);
        }
        return titles;
    }
    // Presses the section row with the mouse, drags it and releases it over
    // the gap (0 above the first row; a gap past the shown rows is below the
    // list, which drops after the last shown row).
    void DragSection(WNDReports* w, int row, int gap) {
        MegaListbox& list = *w->LSTFilters;
        const int head = list.HeaderHeight();
        const int rh = list.RowHeight();
        qvtest::ListDrag(list, head + row * rh + rh / 2, {head + row * rh + rh / 2 + 8, head + gap * rh});
    }
    QStringList TemplateRows(WNDReports* w) {
        QStringList rows;
        for (int row = 0; row < w->popTemplates->ListCount(); ++row) {
            rows << w->popTemplates->List(row);
        }
        return rows;
    }

    qint64 alpha = -1, unchecked = -1;
    QMap<QString, qint64> kw;
    QStringList messages;
    QList<QObject*> guards;                    // the timers of WhenShown end with the test
    QList<Dialogs::Button> answers;            // the next answers to message boxes (else the action button)
    qvtest::Context menus{[](AppContext&) {}}; // who answers the pop-up menus
};
