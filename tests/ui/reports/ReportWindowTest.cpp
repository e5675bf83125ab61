// Opening the report window for a website, its menus and toolbar, and the
// question before closing.

#include "FileSizeLimit.h"
#include "ReportsFixture.h"

#include "reports/AddressBook.h"
#include "ui/reports/WNDAddressBook.h"
#include "ui/reports/WNDAskReportName.h"
#include "ui/reports/WNDReportOptions.h"
#include "ui/reports/WNDVariables.h"
#include "ui/reports/cPDFViewers.h"
#include "widgets/base/MenuItem.h"
#include "widgets/controls/SpellCheckEditField.h"

#include <QAction>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <optional>

namespace {

// Checks the state of a newly opened window against the fixture's data: two checks and three
// keywords for the website alpha, and saved filters of which the first two become sections.
TEST_F(ReportsFixture, OpensForAWebsiteWithItsChecksFiltersKeywordsAndEngines) {
    WNDReports* w = Open(alpha);
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(w->isVisible());
    EXPECT_TRUE(MGlobals::ReportsWindowVisible);
    // The title is compared in its raw form. Qt replaces the [*] on screen with a mark while the
    // window is flagged as modified and with nothing otherwise.
    EXPECT_EQ(w->Title(), "Create Report: http://www.alpha.test[*]") << "[*] marks unsaved changes";
    // The size is asserted first because the next line and the date cell below index both entries.
    ASSERT_EQ(w->Dates.size(), 2);
    EXPECT_GT(w->Dates[0], w->Dates[1]) << "newest first";

    // The first two saved filters, each reporting on the newest check.
    EXPECT_EQ(SectionTitles(w), QStringList({"Top Ten", "Movers"}));
    EXPECT_EQ(w->LSTFilters->Cell(0, 1), w->Dates[0].ShortDate() + "; " + w->Dates[0].ShortTime());
    // The cell shows the date of the newest check, but its tag is empty: the section carries no
    // particular check until one is picked.
    EXPECT_FALSE(w->LSTFilters->CellTag(0, 1).isValid());
    ASSERT_NE(w->LSTFilters->ColumnOptions(1), nullptr);
    // One option for each of the two checks.
    EXPECT_EQ(w->LSTFilters->ColumnOptions(1)->Options.size(), 2);
    // A section is a copy: editing it leaves the stored filter alone.
    w->RowSection(0)->FIltername = QStringLiteral("changed");
    // Read again from the preferences after the edit, so a section sharing its object with the
    // stored filter would show up as "changed".
    auto stored = std::dynamic_pointer_cast<TransportableArray>(Preferences::ObjectValue(QStringLiteral("Filters")));
    EXPECT_EQ(std::dynamic_pointer_cast<FilterDetails>(stored->Item(0))->FIltername, "Top Ten");

    // Keywords sorted, ids in the tags, nothing ticked; engines with checks.
    ASSERT_EQ(w->LSTKeywords->ListCount(), 3);
    // The text is in column 1, while the tag with the database id sits on column 0, next to the
    // tick.
    EXPECT_EQ(w->LSTKeywords->Cell(0, 1), "alpha");
    EXPECT_EQ(w->LSTKeywords->Cell(2, 1), "gamma");
    EXPECT_EQ(w->LSTKeywords->CellTag(0, 0).toLongLong(), kw["alpha"]);
    EXPECT_FALSE(w->LSTKeywords->HasACheckedRow(0));
    ASSERT_EQ(w->popSearchEngines->ListCount(), 2);
    EXPECT_EQ(w->popSearchEngines->ListIndex(), 0);
    // The shown engine is known by the id in the row's tag, not by its position in the list.
    EXPECT_EQ(w->ShownSearchEngine(), w->popSearchEngines->RowTag(0).toLongLong());

    // The built-in variables replace stored ones of the same name.
    EXPECT_EQ(w->Variables->Text(QStringLiteral("(%URL%)")), "http://www.alpha.test");
    EXPECT_EQ(w->Variables->Value(QStringLiteral("(%YEAR%)")).toInt(), Date().Year());
    // Opening is no edit.
    EXPECT_FALSE(w->templateModified);
}

// From the moment the window opens until its first rendering shows, the
// preview says it is working; the no-report message shows only when the
// rendering failed (here: a full disk for the preview file).
TEST_F(ReportsFixture, ThePreviewSaysItWorksUntilTheReportShowsOrFails) {
    struct Case {
        const char* what;
        bool diskFull;
    };
    const Case cases[] = {{"a report that renders", false}, {"a preview that cannot be written", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Held in an optional so that it can be set for one case only and lifted partway through
        // the loop, before the window closes.
        std::optional<qvtest::FileSizeLimit> full;
        if (c.diskFull) {
            // 512 bytes are too few for the preview file, so the rendering fails on writing.
            full.emplace(512);
        }
        WNDReports* w = WNDReports::Get();
        w->ShowMe(alpha);
        // Peek returns the open window or null and does not create one, so a window that closed
        // itself in ShowMe is noticed here.
        w = WNDReports::Peek();
        ASSERT_NE(w, nullptr);
        // No events are pumped by the test between ShowMe and these checks, so they see the window
        // before its first rendering is shown.
        EXPECT_FALSE(w->PDFViewer1->HasDocument());
        EXPECT_EQ(w->PDFViewer1->NoDocumentText(), QStringLiteral("Preparing the report\u2026"))
            << "the preview says it failed before anything was rendered";
        // Ends on either outcome. Waiting for a document alone would time out in the case where
        // the write fails.
        ASSERT_TRUE(qvtest::WaitUntil([&] { return w->PDFViewer1->HasDocument() || !w->PDFViewer1->Rendering(); }));
        EXPECT_EQ(w->PDFViewer1->HasDocument(), !c.diskFull);
        if (c.diskFull) {
            EXPECT_TRUE(w->PDFViewer1->NoDocumentText().startsWith(
                QStringLiteral("A report could not be generated for the selected website.")));
        }
        // Lifted before the window is closed, so that nothing written on closing or in the next
        // round meets the limit.
        full.reset();
        // Stopped first so that it cannot fire while the window is going away.
        w->TMRReDoScan->stop();
        w->CloseWindowNow();
        // The next round needs a new window, so the old one must really be gone before Get is
        // called again.
        ASSERT_TRUE(qvtest::WaitUntil([] { return WNDReports::Peek() == nullptr; }));
    }
}

TEST_F(ReportsFixture, AStoredVariableNamedLikeABuiltInOneIsReplaced) {
    VariableDictionary stored;
    // The stored name is in lower case and is looked up below in upper case, so names match
    // without regard to case. The second variable is not built in and must survive the opening.
    stored.SetValue(QStringLiteral("(%url%)"), QStringLiteral("stale"));
    stored.SetValue(QStringLiteral("(%-Client%)"), QStringLiteral("ACME"));
    // Has to happen before Open, since the window takes up the stored variables when it opens.
    VariableSaving::Save(&stored);
    WNDReports* w = Open(alpha);
    EXPECT_EQ(w->Variables->Text(QStringLiteral("(%URL%)")), "http://www.alpha.test");
    EXPECT_EQ(w->Variables->Text(QStringLiteral("(%-Client%)")), "ACME");
}

TEST_F(ReportsFixture, AWebsiteWithoutChecksIsToldSoAndLeavesTheTemplatesAlone) {
    // Puts one named template in the preferences as a marker; the checks at the end find it
    // unchanged if the refused opening wrote nothing there.
    auto templates = std::make_shared<TransportableArray>();
    auto kept = std::make_shared<ReportTemplate>();
    kept->ReportName = QStringLiteral("Kept");
    templates->Append(kept);
    Preferences::SetObjectValue(QStringLiteral("ReportTemplates"), templates);

    // For this website Open yields no window, just the message, and the flag for a visible report
    // window stays off.
    WNDReports* w = Open(unchecked);
    qvtest::Pump(5);
    EXPECT_EQ(w, nullptr);
    EXPECT_FALSE(MGlobals::ReportsWindowVisible);
    ASSERT_EQ(messages.size(), 1);
    EXPECT_EQ(messages[0], "You have not yet checked the ranking for the selected website.");
    auto after =
        std::dynamic_pointer_cast<TransportableArray>(Preferences::ObjectValue(QStringLiteral("ReportTemplates")));
    ASSERT_NE(after, nullptr);
    ASSERT_EQ(after->Count(), 1);
    EXPECT_EQ(std::dynamic_pointer_cast<ReportTemplate>(after->Item(0))->ReportName, "Kept");
}

// The window starts with up to two saved filters; these are the two counts below that, where
// taking a first or second entry blindly would go wrong.
TEST_F(ReportsFixture, NoSavedFilterStartsEmptyAndOneStartsWithOne) {
    for (int count : {0, 1}) {
        auto filters = std::make_shared<TransportableArray>();
        for (int i = 0; i < count; ++i) {
            auto f = std::make_shared<FilterDetails>();
            f->FIltername = QStringLiteral("Only");
            f->Where = QStringLiteral("rank < 3");
            filters->Append(f);
        }
        // Replaces the fixture's filters. For a count of 0 this is an empty list, not a missing
        // one.
        Preferences::SetObjectValue(QStringLiteral("Filters"), filters);
        WNDReports* w = Open(alpha);
        EXPECT_EQ(w->LSTFilters->ListCount(), count);
        // The sections are taken when the window opens, so each count needs a new window. Nothing
        // was edited, and no question holds up the close.
        w->CloseWindowNow();
        qvtest::Pump(5);
    }
}

TEST_F(ReportsFixture, MenuItemsFollowTheSelectionAndTheTemplatesMenu) {
    WNDReports* w = Open(alpha);
    // Items keep their last state until EnableMenuItems runs, so it is called before each reading.
    // The item itself is looked up by name in the shared menu bar.
    auto enabled = [this, w](const char* name) {
        w->EnableMenuItems();
        return MenuBar1::Instance()->FindItem(QString::fromLatin1(name))->Enabled();
    };
    // -1 selects no row, which turns off the commands that act on a single section.
    w->LSTFilters->SetListIndex(-1);
    EXPECT_FALSE(enabled("ReportsDuplicate"));
    EXPECT_FALSE(enabled("ReportsEditDescription"));
    EXPECT_FALSE(enabled("ReportsEditFilterProperties"));
    EXPECT_TRUE(enabled("ReportsSaveReportTemplateAs")) << "sections and a chosen template row";
    w->LSTFilters->SetListIndex(1);
    EXPECT_TRUE(enabled("ReportsDuplicate"));
    EXPECT_TRUE(enabled("ReportsEditDescription"));
    EXPECT_TRUE(enabled("ReportsEditFilterProperties"));
    w->LSTFilters->DeleteAllRows();
    // Saving as a template needs at least one section, with or without a selection.
    EXPECT_FALSE(enabled("ReportsSaveReportTemplateAs"));

    // The window answers its commands by name.
    for (const char* name : {"ReportsNewFilter", "ReportsAddTextItem", "ReportsSaveReport", "FilePrint", "FileClose",
                             "ReportsExportReportAsPDF", "ReportsEditColumnWidths", "ReportsPublishReport"}) {
        // Asks only whether a handler is there; no command is run, so no sheet or print dialog
        // opens.
        EXPECT_TRUE(w->HasMenuHandler(QString::fromLatin1(name))) << name;
    }
}

TEST_F(ReportsFixture, ToolbarItemsRunTheirCommandsByNameIgnoringCase) {
    WNDReports* w = Open(alpha);
    QStringList names = w->TbReport1->ItemNames();
    // The order counts as well as the names. The ToolItem entries are the spacing items.
    EXPECT_EQ(names,
              QStringList({"TBVariables", "ToolItem2", "ToolItem3", "ToolItem4", "TBReportsFilter", "TBTextSection",
                           "TBAppearance", "ToolItem1", "TBPrintReport", "TBPublish", "TBCreateReport"}));
    EXPECT_FALSE(w->TbReport1->Item(QStringLiteral("TBVariables"))->icon().isNull());

    // A text section, by either spelling.
    const int before = w->LSTFilters->ListCount();
    // Adds its row at once, without a sheet, so the count can be read on the next line.
    w->TbReport1->Click(QStringLiteral("tbtextsection"));
    EXPECT_EQ(w->LSTFilters->ListCount(), before + 1);
    // Spacing items and unknown names do nothing.
    const int windows = Window::AllWindows().size();
    for (const char* name : {"ToolItem2", "ToolItem1", "TBNothing", ""}) {
        w->TbReport1->Click(QString::fromLatin1(name));
    }
    EXPECT_EQ(w->LSTFilters->ListCount(), before + 1);
    EXPECT_EQ(Window::AllWindows().size(), windows);
    // Variables open as a sheet over the window.
    bool sawVariables = false;
    // Must be set up before the click, which does not return until the sheet has been closed. That
    // is why the flag can be checked straight after it, and why the lambda may hold it by
    // reference.
    WhenShown<WNDVariables>([&](WNDVariables& v) {
        sawVariables = true;
        v.PushButton2_Action();
    });
    w->TbReport1->Click(QStringLiteral("TBVARIABLES"));
    EXPECT_TRUE(sawVariables);
    // Publishing is available.
    EXPECT_TRUE(w->TbReport1->Item(QStringLiteral("TBPublish"))->isEnabled());
}

TEST_F(ReportsFixture, TheAppearanceSheetOpensTheAddressBookBesideTheRecipient) {
    // A book of two cards.
    const QString book = AddressBook::DefaultFolder();
    // The folder has to be made before a card file can be written into it.
    ASSERT_TRUE(QDir().mkpath(book));
    QFile cards(QDir(book).filePath(QStringLiteral("cards.vcf")));
    ASSERT_TRUE(cards.open(QIODevice::WriteOnly));
    // The second card has no ORG line, so a card without an organisation must be listed too.
    cards.write("BEGIN:VCARD\nVERSION:4.0\nN:Lee;Ann;;;\nORG:Andes Ltd\nEND:VCARD\n"
                "BEGIN:VCARD\nVERSION:4.0\nN:Bryant;Joe;;;\nEND:VCARD\n");
    // Closing flushes the cards to disk before the address book reads them.
    cards.close();

    WNDReports* w = Open(alpha);
    bool shown = false;
    WhenShown<WNDReportOptions>([&](WNDReportOptions& sheet) {
        shown = true;
        // The button sits beside the recipient's caption, above its field.
        ASSERT_NE(sheet.PBAddresses, nullptr);
        EXPECT_EQ(sheet.PBAddresses->text(), QStringLiteral("Addresses..."));
        EXPECT_TRUE(sheet.PBAddresses->isEnabled());
        const QRect button = sheet.PBAddresses->geometry();
        const QRect field = sheet.txtReportDescription->geometry();
        // Together these keep the button above the field and within its left and right edges,
        // without fixing exact positions that depend on the font.
        EXPECT_LE(button.bottom(), field.top());
        EXPECT_LE(button.right(), field.right());
        EXPECT_GE(button.left(), field.left());
        QLabel* caption = nullptr;
        // The caption is not kept as a member of the sheet, so it is found by its text.
        for (QLabel* label : sheet.findChildren<QLabel*>()) {
            if (label->text() == QStringLiteral("Report Recipient:")) {
                caption = label;
            }
        }
        ASSERT_NE(caption, nullptr);
        EXPECT_LT(caption->geometry().right(), button.left()) << "the caption and the button do not overlap";
        EXPECT_EQ(caption->geometry().top(), button.top());

        // A real mouse click on the button, sent through Qt's event handling, unlike the plain
        // click() used further down.
        QTest::mouseClick(sheet.PBAddresses, Qt::LeftButton);
        // Checked before Get, which would create the window itself and so hide a button that did
        // nothing.
        ASSERT_TRUE(SingleInstance<WNDAddressBook>::Exists());
        WNDAddressBook* addresses = WNDAddressBook::Get();
        EXPECT_TRUE(addresses->isVisible());
        EXPECT_EQ(addresses->Title(), QStringLiteral("Addresses"));
        EXPECT_TRUE(sheet.isVisible()) << "the sheet stays open";
        // Usable while the sheet is open: a click on "All" lists the cards
        // (a window the sheet blocked would not get the click).
        const QRect all = addresses->LSTGroups->CellRect(0, 0);
        // Item views take mouse events on their viewport, and the cell's rectangle is used in that
        // widget's coordinates. Row 0 is "All".
        QTest::mouseClick(addresses->LSTGroups->viewport(), Qt::LeftButton, {}, all.center());
        EXPECT_EQ(addresses->LSTGroups->ListIndex(), 0);
        EXPECT_EQ(addresses->LSTnames->ListCount(), 2);
        EXPECT_EQ(addresses->lblCount->text(), QStringLiteral("2 cards"));
        // A second press brings the same window to the front, unchanged.
        sheet.PBAddresses->click();
        // The same pointer and the same two names show that the window was neither built again nor
        // reset.
        EXPECT_EQ(WNDAddressBook::Get(), addresses);
        EXPECT_EQ(addresses->LSTnames->ListCount(), 2);
        // The address book is closed on its own, before the sheet: cancelling the sheet is not
        // relied on to close it.
        addresses->CloseWindowNow();
        sheet.PushButton2->click();
    });
    w->TbReport1->Click(QStringLiteral("TBAppearance"));
    EXPECT_TRUE(shown);
    qvtest::Pump(10);
}

TEST_F(ReportsFixture, ClosingAsksOnlyAfterAnEditAndFollowsTheAnswer) {
    // One closing attempt: whether there was an edit, the scripted answer, and what should follow.
    // Closes is the result expected of CloseWindowNow, and questions the number of messages on the
    // way.
    struct Case {
        const char* what;
        bool edit;
        QList<Dialogs::Button> answers;
        bool nameDialog; // the Save answer leads to the name dialog
        QString name;    // typed there ("" cancels it)
        bool closes;
        int questions;
    };
    // Action saves, Alternate discards and Cancel stays. In the last row the question is answered
    // with a save, but cancelling the name must then stop the close as well, or the edit would be
    // lost.
    const Case cases[] = {
        {"no edit", false, {}, false, {}, true, 0},
        {"don't save", true, {Dialogs::Button::Alternate}, false, {}, true, 1},
        {"cancel", true, {Dialogs::Button::Cancel}, false, {}, false, 1},
        {"save under a name", true, {Dialogs::Button::Action}, true, QStringLiteral("Monthly"), true, 1},
        {"save, then cancel the name", true, {Dialogs::Button::Action}, true, {}, false, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Clears what an earlier case saved. The check for exactly one stored template depends on
        // it.
        Preferences::SetObjectValue(QStringLiteral("ReportTemplates"), nullptr);
        WNDReports* w = Open(alpha);
        if (c.edit) {
            // Adds a text section to the two filters the window starts with, which makes the three
            // sections counted below, and marks the template as modified.
            w->AddNewReportText();
        }
        EXPECT_EQ(w->templateModified, c.edit);
        // Cleared after opening and editing, so that the count covers the closing alone.
        messages.clear();
        answers = c.answers;
        if (c.nameDialog) {
            // Copied, because the handler keeps its own name and runs later, while the close is
            // waiting.
            const QString name = c.name;
            // Prepared before the close, since CloseWindowNow does not return until the name
            // dialog has been answered.
            WhenShown<WNDAskReportName>([name](WNDAskReportName& d) {
                if (name.isEmpty()) {
                    d.PushButton2_Action();
                } else {
                    d.txtName->SetText(name);
                    d.PBOK_Action();
                }
            });
        }
        const bool closed = w->CloseWindowNow();
        qvtest::Pump(5);
        EXPECT_EQ(closed, c.closes);
        EXPECT_EQ(messages.size(), c.questions);
        // Without a question the list is empty, so the first entry may be read only in this
        // branch.
        if (c.questions) {
            EXPECT_EQ(messages[0], "Do you want to save changes to this report template before closing?");
            EXPECT_EQ(Dialogs::MessageLog().last().explanation,
                      "If you don't save your report template, your changes will be lost the next time you create "
                      "a report.");
        }
        if (!c.name.isEmpty()) {
            auto stored = std::dynamic_pointer_cast<TransportableArray>(
                Preferences::ObjectValue(QStringLiteral("ReportTemplates")));
            ASSERT_NE(stored, nullptr);
            ASSERT_EQ(stored->Count(), 1);
            auto t = std::dynamic_pointer_cast<ReportTemplate>(stored->Item(0));
            EXPECT_EQ(t->ReportName, c.name);
            // The template holds the two filters and the added text section, so the edit that
            // raised the question was saved too.
            EXPECT_EQ(t->filterCount(), 3);
        }
        if (!closed) {
            EXPECT_EQ(w->LSTFilters->ListCount(), 3) << "the window keeps its sections";
            // The window refused to close and still has its edit, so it is closed here by
            // discarding. Otherwise the next case would find it open.
            answers = {Dialogs::Button::Alternate};
            EXPECT_TRUE(w->CloseWindowNow());
            qvtest::Pump(5);
        }
        EXPECT_FALSE(MGlobals::ReportsWindowVisible);
    }
}

} // namespace

#include "ui/main/WNDMain.h"
#include "ui/search/WNDUpdateSearchEngines.h"
#include "widgets/lists/cLSTWebSites.h"
#include "widgets/shell/MenuAccessors.h"

namespace {

TEST_F(ReportsFixture, TheMainWindowOpensTheReportWindowForTheSelectedWebsite) {
    WNDMain* main = WNDMain::Get();
    main->LSTWebSites->LoadURLSFromDB();
    // With no website selected the command must stop at a message and open nothing.
    main->LSTWebSites->SetListIndex(-1);
    main->ShowReportWindow();
    EXPECT_EQ(WNDReports::Peek(), nullptr);
    ASSERT_FALSE(messages.isEmpty());
    EXPECT_EQ(messages.last(), "Please select a website to create a report");

    for (int row = 0; row < main->LSTWebSites->ListCount(); ++row) {
        // The row is found by its id, so the test does not depend on how the list is sorted.
        if (main->LSTWebSites->GetIDForRow(row) == alpha) {
            main->LSTWebSites->SetListIndex(row);
        }
    }
    // This goes through the application's menu command, and the toolbar is used further down, so
    // both routes to the window are covered.
    app->DoMenuCommand(QStringLiteral("ReportsCreateReport"));
    WNDReports* w = WNDReports::Peek();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->URLId, alpha);
    // While it is open the command only brings it forward, whatever is selected.
    main->LSTWebSites->SetListIndex(-1);
    messages.clear();
    main->TBMain1_Action(QStringLiteral("TBReports"));
    EXPECT_EQ(WNDReports::Peek(), w);
    EXPECT_TRUE(messages.isEmpty());
    // Two sections as after the first opening; filling the open window a second time could have
    // added more.
    EXPECT_EQ(w->LSTFilters->ListCount(), 2) << "opened once";
}

// The main window in front of a report with unsaved changes: Quit asks the
// report, and its Cancel leaves both windows as they were, the main window
// shown and taking its commands. Quitting again without Cancel ends it all.
TEST_F(ReportsFixture, ACancelledQuitKeepsEveryWindowAndTheNextQuitEnds) {
    WNDMain* main = WNDMain::Get();
    main->LSTWebSites->LoadURLSFromDB();
    // This window may or may not have come up with the main one. It is closed if present, so it
    // can neither take the keyboard nor be counted among the windows.
    if (WNDUpdateSearchEngines* offer = WNDUpdateSearchEngines::Peek()) {
        offer->CloseWindowNow();
    }
    WNDReports* report = Open(alpha);
    ASSERT_NE(report, nullptr);
    report->AddNewReportText();
    ASSERT_TRUE(report->templateModified);
    main->TakeKeyboard();
    // Key presses are matched to shortcuts through the active window, so Ctrl+Q may be sent only
    // once the main window has the focus.
    ASSERT_TRUE(qvtest::WaitUntil([main] { return QApplication::activeWindow() == main; }));
    // The report must be behind: the quit has to find an edited window that is not the front one.
    ASSERT_EQ(Window::FrontWindow(), main);
    // The menus follow the focus on a turn of the event loop.
    qvtest::Pump(5);

    messages.clear();
    answers = {Dialogs::Button::Cancel};
    QTest::keyClick(main, Qt::Key_Q, Qt::ControlModifier);
    qvtest::Pump(5);
    ASSERT_EQ(messages.size(), 1) << "the report was not asked";
    EXPECT_EQ(messages[0], "Do you want to save changes to this report template before closing?");
    EXPECT_FALSE(app->IsQuitting());
    EXPECT_FALSE(app->IsClosed());
    // The same object, not one opened again after having been closed.
    ASSERT_EQ(WNDMain::Peek(), main) << "the cancelled quit closed the main window";
    EXPECT_TRUE(main->isVisible());
    ASSERT_EQ(WNDReports::Peek(), report);
    EXPECT_TRUE(report->isVisible());
    // The edit is still unsaved, and the second quit relies on this to ask its question again.
    EXPECT_TRUE(report->templateModified);
    // The main window still works and stands in the Window menu.
    QStringList listed;
    MenuItem* windowMenu = MenuAccess::Find(QStringLiteral("WindowMenu"));
    ASSERT_NE(windowMenu, nullptr);
    // Brings the menu up to date before its items are read.
    app->UpdateMenus();
    for (int i = 0; i < windowMenu->Count(); ++i) {
        listed << windowMenu->Item(i)->Text();
    }
    EXPECT_TRUE(listed.contains(main->Title())) << qPrintable(listed.join(QStringLiteral(" | ")));
    // The selection is cleared and set again through the list, which shows that the main window
    // still takes input after the cancelled quit.
    main->LSTWebSites->SetListIndex(-1);
    for (int row = 0; row < main->LSTWebSites->ListCount(); ++row) {
        if (main->LSTWebSites->GetIDForRow(row) == unchecked) {
            main->LSTWebSites->SetListIndex(row);
        }
    }
    EXPECT_EQ(main->LSTWebSites->GetIDForSelectedURL(), unchecked);

    messages.clear();
    // Discards the edit, so nothing stands in the way of the quit this time.
    answers = {Dialogs::Button::Alternate};
    QTest::keyClick(main, Qt::Key_Q, Qt::ControlModifier);
    qvtest::Pump(5);
    // The question comes once more, and one discarding answer is enough to close both windows.
    EXPECT_EQ(messages.size(), 1);
    EXPECT_TRUE(app->IsClosed()) << "the second quit did not end the program";
    EXPECT_EQ(WNDMain::Peek(), nullptr);
    EXPECT_EQ(WNDReports::Peek(), nullptr);
    EXPECT_TRUE(Window::AllWindows().isEmpty());
}

// With the main window closed, Bring All To Front opens it again with its
// websites, as activating the program does; and the main window closed as
// the last window in sight ends the program rather than leave it running
// with no window.
TEST_F(ReportsFixture, BringAllToFrontOpensTheMainWindowAndClosingTheLastWindowEnds) {
    WNDReports* report = Open(alpha);
    ASSERT_NE(report, nullptr);
    // The test starts with the report as the only one of the two open; otherwise the command would
    // have nothing to open.
    ASSERT_EQ(WNDMain::Peek(), nullptr);
    ASSERT_TRUE(app->DoMenuCommand(QStringLiteral("WindowBringAllToFront")));
    WNDMain* main = WNDMain::Peek();
    ASSERT_NE(main, nullptr) << "Bring All To Front left the main window closed";
    EXPECT_TRUE(main->isVisible());
    // The test does not load the list itself here, unlike the tests above, so the two websites
    // must come from the way the window is opened.
    EXPECT_EQ(main->LSTWebSites->ListCount(), 2);
    // Left open, it would be one more window, and closing the main one would no longer close the
    // last.
    if (WNDUpdateSearchEngines* offer = WNDUpdateSearchEngines::Peek()) {
        offer->CloseWindowNow();
    }

    // The report has no edits, so it closes without a question. With the main window still open,
    // this must not end the program.
    ASSERT_TRUE(report->CloseWindowNow());
    qvtest::Pump(5);
    EXPECT_FALSE(app->IsClosed()) << "the report's close ended the program";
    // The window manager's close button.
    main->close();
    // The program may end on a later turn of the event loop, so this waits rather than checking at
    // once.
    EXPECT_TRUE(qvtest::WaitUntil([this] { return app->IsClosed(); })) << "the program runs on with no window";
    EXPECT_TRUE(Window::AllWindows().isEmpty());
}

} // namespace
