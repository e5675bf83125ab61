// Report templates in the report window: the menu, loading, Save, Save As,
// Rename, Delete and the stored list.

#include "Context.h"
#include "FileSizeLimit.h"
#include "ReportsFixture.h"

#include "graphs/SEStatsGraph.h"
#include "prefs/TransportableValues.h"
#include "reports/ReportRender.h"
#include "runtime/StyledText.h"
#include "ui/reports/WNDAskReportName.h"
#include "widgets/controls/EnhancedCheckbox.h"
#include "widgets/controls/SpellCheckEditField.h"

#include <QFile>
#include <QSignalSpy>

namespace {

// Builds a template in memory without storing it. Each title becomes its own FilterDetails with
// the same condition, so sections differ by title alone unless a test changes more. An empty list
// gives a template with no sections.
ReportTemplatePtr Named(const QString& name, const QStringList& sections) {
    auto t = std::make_shared<ReportTemplate>();
    t->ReportName = name;
    for (const QString& title : sections) {
        auto f = std::make_shared<FilterDetails>();
        f->FIltername = title;
        f->Where = QStringLiteral("rank < 4");
        t->AddFilter(f);
    }
    return t;
}

// Replaces the whole stored list. The array holds the same shared objects the test passes in, so a
// test can keep its pointer and later check by identity which template the window works on. Taking
// the base item type lets a test plant something that is not a template.
void Store(const QList<TransportableItemPtr>& items) {
    auto array = std::make_shared<TransportableArray>();
    for (const auto& item : items) {
        array->Append(item);
    }
    Preferences::SetObjectValue(QStringLiteral("ReportTemplates"), array);
}

// Reads the names from the preferences and not from a window. A missing value, or one of another
// type, makes the cast null and gives an empty list. A stray item yields a marker text instead of
// being skipped, so a comparison with the expected names fails on it.
QStringList StoredNames() {
    QStringList names;
    auto a = std::dynamic_pointer_cast<TransportableArray>(Preferences::ObjectValue(QStringLiteral("ReportTemplates")));
    for (int i = 0; a && i < a->Count(); ++i) {
        auto t = std::dynamic_pointer_cast<ReportTemplate>(a->Item(i));
        names << (t ? t->ReportName : QStringLiteral("<not a template>"));
    }
    return names;
}

class Templates : public ReportsFixture {
protected:
    // The name dialog answers with the text ("" cancels).
    void NameAnswer(const QString& name) {
        // This sets the answer up ahead of time, so it has to come before the action that opens
        // the dialog. The name is captured by value because the handler runs after NameAnswer has
        // returned, when the reference parameter may be gone.
        WhenShown<WNDAskReportName>([name](WNDAskReportName& d) {
            if (name.isEmpty()) {
                d.PushButton2_Action();
            } else {
                d.txtName->SetText(name);
                d.PBOK_Action();
            }
        });
    }
};

TEST_F(Templates, TheMenuListsTheStoredTemplatesBetweenCustomAndTheCommands) {
    // A stored item that is no template is left out; the others stay.
    Store(
        {Named(QStringLiteral("Weekly"), {}), std::make_shared<FilterDetails>(), Named(QStringLiteral("Delete"), {})});
    WNDReports* w = Open(alpha);
    // "Delete" appears twice: row 3 is the template and row 8 the command. This is why the tests
    // pick rows by number and not by text where names can collide.
    EXPECT_EQ(TemplateRows(w),
              QStringList({"Custom", "-", "Weekly", "Delete", "-", "Save", "Save As...", "Rename", "Delete"}));
    EXPECT_EQ(w->popTemplates->ListIndex(), 0);
    const int n = w->popTemplates->ListCount();
    // Commands are counted from the end because the number of templates before them varies. Here n
    // is 9, so n - 4 = 5 is Save, 6 is Save As, 7 is Rename and 8 is Delete. While Custom is
    // chosen there is no template to act on, and Save As is the one command left enabled.
    EXPECT_FALSE(w->popTemplates->RowEnabled(n - 4));
    EXPECT_TRUE(w->popTemplates->RowEnabled(n - 3));
    EXPECT_FALSE(w->popTemplates->RowEnabled(n - 2));
    EXPECT_FALSE(w->popTemplates->RowEnabled(n - 1));
    w->CloseWindowNow();
    qvtest::Pump(5);
    // The item that was no template has now left the stored array as well, not just the menu;
    // otherwise its marker text would stand between the two names.
    EXPECT_EQ(StoredNames(), QStringList({"Weekly", "Delete"}));

    // With nothing stored: Custom, the separators and the commands.
    Preferences::SetObjectValue(QStringLiteral("ReportTemplates"), nullptr);
    w = Open(alpha);
    EXPECT_EQ(TemplateRows(w), QStringList({"Custom", "-", "-", "Save", "Save As...", "Rename", "Delete"}));
}

TEST_F(Templates, ATemplateIsChosenByItsRowWhateverItsName) {
    auto header = std::make_shared<StyledText>();
    header->SetText(QStringLiteral("Head"));
    // The names are picked to clash with commands, one exactly and one except for its letter case.
    // A lookup by text would run the command instead of loading the template.
    ReportTemplatePtr deleteNamed = Named(QStringLiteral("Delete"), {QStringLiteral("A"), QStringLiteral("B")});
    deleteNamed->Header = header;
    ReportTemplatePtr saveNamed = Named(QStringLiteral("save"), {QStringLiteral("C")});
    Store({deleteNamed, saveNamed});
    WNDReports* w = Open(alpha);
    // The check after loading that the flag is still false means something only if it was false to
    // begin with.
    ASSERT_FALSE(w->templateModified);

    // "Delete" loads: its sections are copies, its header is shown and ticked.
    Pick(w->popTemplates, 2);
    EXPECT_TRUE(messages.isEmpty()) << "nothing was asked";
    EXPECT_EQ(SectionTitles(w), QStringList({"A", "B"}));
    // This compares pointers: the window edits its own section objects, so changes there cannot
    // reach the stored template before a Save. The header below is different, as the window shows
    // the very object the template holds.
    EXPECT_NE(w->RowSection(0), deleteNamed->GetFilter(0));
    EXPECT_TRUE(w->chkUseHeader->Value());
    EXPECT_FALSE(w->chkUseFooter->Value());
    EXPECT_EQ(w->reportHeader, header);
    EXPECT_EQ(w->CurrentReportTemplate, deleteNamed);
    EXPECT_FALSE(w->templateModified) << "loading is no edit";
    const int n = w->popTemplates->ListCount();
    EXPECT_TRUE(w->popTemplates->RowEnabled(n - 4));
    EXPECT_TRUE(w->popTemplates->RowEnabled(n - 1));

    // "save" loads too.
    Pick(w->popTemplates, 3);
    EXPECT_EQ(SectionTitles(w), QStringList({"C"}));
    // Rows 2 and 3 still hold both templates, so picking the one named "Delete" did not run the
    // Delete command.
    EXPECT_EQ(TemplateRows(w).mid(2, 2), QStringList({"Delete", "save"}));

    // Custom changes nothing but the commands.
    Pick(w->popTemplates, 0);
    EXPECT_EQ(SectionTitles(w), QStringList({"C"}));
    // The last loaded template stays current although the menu shows Custom. The count n is still
    // right, since no template was added or removed since it was taken.
    EXPECT_EQ(w->CurrentReportTemplate, saveNamed);
    EXPECT_FALSE(w->popTemplates->RowEnabled(n - 1));
    // The next edit counts.
    w->AddNewReportText();
    EXPECT_TRUE(w->templateModified);
}

TEST_F(Templates, SaveAsMakesANewCurrentTemplateAndSaveWritesIntoTheChosenOne) {
    Store({Named(QStringLiteral("Weekly"), {QStringLiteral("W")})});
    WNDReports* w = Open(alpha);
    // Sets the look on the window's current template before any template was chosen. The later
    // check of the title on "Monthly" shows that Save As carries these properties over.
    w->CurrentReportTemplate->Properties->SetValue(ReportAppearance::kTitle,
                                                   std::make_shared<TransportableString>(QStringLiteral("Look")));
    // The window opens with two sections, so this makes the three that are counted in the saved
    // template below.
    w->AddNewReportText();
    auto header = std::make_shared<StyledText>();
    header->SetText(QStringLiteral("Header text"));
    w->UpdateHeader(header);
    w->chkUseHeader->SetValueNoAction(true);
    w->chkUseFooter->SetValueNoAction(true); // ticked without a text: an empty footer is kept

    // Cancelled: nothing saved, the menu back where it was.
    NameAnswer(QString());
    Pick(w->popTemplates, w->popTemplates->ListCount() - 3);
    // Eight rows are the seven fixed ones plus "Weekly", so no template was added. The selection
    // is back on row 0 and does not rest on the command row that was picked.
    EXPECT_EQ(TemplateRows(w).size(), 8);
    EXPECT_EQ(w->popTemplates->ListIndex(), 0);
    EXPECT_TRUE(w->templateModified);

    // Each dialog needs its own answer, so a new one is set before the command is picked again.
    NameAnswer(QStringLiteral("Monthly"));
    Pick(w->popTemplates, w->popTemplates->ListCount() - 3);
    EXPECT_EQ(TemplateRows(w),
              QStringList({"Custom", "-", "Weekly", "Monthly", "-", "Save", "Save As...", "Rename", "Delete"}));
    EXPECT_EQ(w->popTemplates->ListIndex(), 3);
    EXPECT_FALSE(w->templateModified);
    // Row 3 is the new template, behind Custom, the separator and "Weekly". Holding its pointer
    // lets the checks further down see whether a later Save changes this same object.
    const ReportTemplatePtr monthly = w->RowTemplate(3);
    ASSERT_NE(monthly, nullptr);
    EXPECT_EQ(w->CurrentReportTemplate, monthly) << "the new template is the one now edited";
    EXPECT_EQ(ReportAppearance::Title(*monthly), "Look");
    EXPECT_EQ(monthly->filterCount(), 3);
    EXPECT_NE(monthly->GetFilter(0), w->RowSection(0));
    ASSERT_NE(monthly->Header, nullptr);
    EXPECT_EQ(monthly->Header->Text().trimmed(), "Header text");
    // Save As copies the header, while loading a template shares it. A change to the header object
    // made by the test would therefore not show up in the saved template.
    EXPECT_NE(monthly->Header, header);
    ASSERT_NE(monthly->Footer, nullptr);
    EXPECT_TRUE(monthly->Footer->Text().trimmed().isEmpty());

    // Later edits reach the template only with the next Save.
    w->RowSection(0)->FIltername = QStringLiteral("Renamed section");
    EXPECT_EQ(monthly->GetFilter(0)->FIltername, "Top Ten");
    // SaveReport writes into the current template in place: the pointer taken before sees the new
    // title, and no new row is made.
    ASSERT_TRUE(w->SaveReport());
    EXPECT_EQ(monthly->GetFilter(0)->FIltername, "Renamed section");
    EXPECT_EQ(w->RowTemplate(2)->filterCount(), 1) << "Weekly untouched";

    // Save As from the menu bar needs a selected section.
    w->LSTFilters->SetListIndex(-1);
    w->HandleMenuCommand(QStringLiteral("ReportsSaveReportTemplateAs"));
    EXPECT_EQ(TemplateRows(w).size(), 9);
}

TEST_F(Templates, SectionsDraggedWithTheMouseAreSavedInTheirNewOrder) {
    ReportTemplatePtr t = Named(QStringLiteral("Weekly"), {"A", "B", "C", "D"});
    for (int i = 0; i < t->filterCount(); ++i) {
        t->GetFilter(i)->Columns = QStringLiteral("keyword,rank");
    }
    Store({t});
    WNDReports* w = Open(alpha);
    Pick(w->popTemplates, 2);
    ASSERT_EQ(SectionTitles(w), QStringList({"A", "B", "C", "D"}));
    ASSERT_FALSE(w->templateModified);
    // Kept to check by identity that the drag moves the section object itself and not just the
    // text in the list.
    const FilterDetailsPtr a = w->RowSection(0);

    // "A" below "C": the section goes with its title and stays selected; the
    // template counts as edited once the preview follows, a second later.
    QSignalSpy previews(w, &WNDReports::PreviewRequested);
    DragSection(w, 0, 3);
    // The drop target is a gap between rows, counted before the move. Gap 3 lies between "C" and
    // "D"; once "A" is taken out of row 0 the rows below it shift up, so it lands in row 2.
    EXPECT_EQ(SectionTitles(w), QStringList({"B", "C", "A", "D"}));
    EXPECT_EQ(w->RowSection(2), a);
    EXPECT_EQ(w->LSTFilters->ListIndex(), 2);
    EXPECT_FALSE(w->templateModified);
    // The drag only starts the timer. Until the preview is requested the template does not count
    // as edited, so the flag has to be checked both before and after the wait.
    EXPECT_TRUE(w->TMRReDoScan->isActive());
    ASSERT_TRUE(qvtest::WaitUntil([&] { return !previews.isEmpty(); }));
    EXPECT_TRUE(w->templateModified);

    // A drop back into its own place moves and renders nothing.
    DragSection(w, 2, 2);
    // The gaps on both sides of row 2 are 2 and 3, and a drop into either leaves the section where
    // it is. The timer staying idle shows that no new preview was scheduled.
    DragSection(w, 2, 3);
    EXPECT_EQ(SectionTitles(w), QStringList({"B", "C", "A", "D"}));
    EXPECT_FALSE(w->TMRReDoScan->isActive());

    // "B", reporting on the older check, dropped below the list goes last
    // with its date.
    w->LSTFilters->SetCell(0, 1, w->LSTFilters->ColumnOptions(1)->Options[1]);
    // The handler is called directly with option index 1, which becomes the section's dateIndex,
    // checked after the next drag.
    w->LSTFilters_CellOptionChange(0, 1, QString(), 1);
    DragSection(w, 0, 40);
    // Gap 40 is far past the four rows and counts as the end of the list, so "B" goes from row 0
    // to row 3.
    EXPECT_EQ(SectionTitles(w), QStringList({"C", "A", "D", "B"}));
    EXPECT_EQ(w->Sections()[3].dateIndex, 1);
    // The date must travel with its section. If dates stayed with the row, row 0 would now report
    // on the older check under the title "C".
    EXPECT_EQ(w->Sections()[0].dateIndex, 0);

    // Save writes the new order into the chosen template.
    ASSERT_TRUE(w->SaveReport());
    EXPECT_FALSE(w->templateModified);
    // Reads the order back from the preferences, so the check does not depend on what the window
    // itself shows.
    auto stored =
        std::dynamic_pointer_cast<TransportableArray>(Preferences::ObjectValue(QStringLiteral("ReportTemplates")));
    ASSERT_NE(stored, nullptr);
    ASSERT_EQ(stored->Count(), 1);
    auto weekly = std::dynamic_pointer_cast<ReportTemplate>(stored->Item(0));
    ASSERT_NE(weekly, nullptr);
    QStringList saved;
    for (int i = 0; i < weekly->filterCount(); ++i) {
        saved << weekly->GetFilter(i)->FIltername;
    }
    EXPECT_EQ(saved, QStringList({"C", "A", "D", "B"}));
}

TEST_F(Templates, RenameAndDeleteActOnTheChosenTemplate) {
    Store({Named(QStringLiteral("One"), {QStringLiteral("x")}), Named(QStringLiteral("Two"), {})});
    WNDReports* w = Open(alpha);
    // Rename and Delete are disabled while Custom is chosen, so a template has to be picked first.
    Pick(w->popTemplates, 2);
    const ReportTemplatePtr one = w->RowTemplate(2);
    NameAnswer(QStringLiteral("Two"));
    Pick(w->popTemplates, w->popTemplates->ListCount() - 2);
    // Rename changes the template object in place, so the pointer taken before sees the new name.
    // From here on both stored templates are called "Two", and only row or pointer tells them
    // apart.
    EXPECT_EQ(one->ReportName, "Two") << "names need not be unique";
    EXPECT_EQ(w->popTemplates->ListIndex(), 2);
    EXPECT_EQ(w->popTemplates->text, "Two");

    // Cancelling the delete keeps it; the menu shows Custom.
    answers = {Dialogs::Button::Cancel};
    Pick(w->popTemplates, w->popTemplates->ListCount() - 1);
    EXPECT_EQ(TemplateRows(w).mid(2, 2), QStringList({"Two", "Two"}));
    EXPECT_EQ(w->popTemplates->ListIndex(), 0);
    EXPECT_EQ(messages.last(), "Are you sure you want to permanently delete this report template?");

    // Deleting the current template: the window keeps its look in a copy.
    Pick(w->popTemplates, 2);
    ASSERT_EQ(w->CurrentReportTemplate, one);
    Pick(w->popTemplates, w->popTemplates->ListCount() - 1);
    EXPECT_EQ(TemplateRows(w).size(), 8);
    // The window goes on with a separate object that has the same name and its one section. If it
    // kept the deleted object, a later Save would write into a template that is in no list.
    EXPECT_NE(w->CurrentReportTemplate, one);
    EXPECT_EQ(w->CurrentReportTemplate->ReportName, "Two");
    EXPECT_EQ(w->CurrentReportTemplate->filterCount(), 1);
    // A later Save As does not bring the deleted one back.
    NameAnswer(QStringLiteral("Three"));
    // The call asks for a name, answered by "Three", and adds a new template under it.
    ASSERT_TRUE(w->ReportSave(-1));
    w->SetSaved();
    w->CloseWindowNow();
    qvtest::Pump(5);
    // The remaining "Two" is the template that had this name from the start. The renamed one was
    // deleted, and coming back it would show as a second "Two".
    EXPECT_EQ(StoredNames(), QStringList({"Two", "Three"}));
}

// Each template command writes the preferences file at once. On a full disk it
// is told at once, naming the template, the file stays as it was, and the
// window keeps what it did: the next command's write holds it too.
TEST_F(Templates, EachTemplateCommandIsOnTheDiskAtOnceAndAFullDiskIsToldByName) {
    Store({Named(QStringLiteral("Weekly"), {QStringLiteral("W")})});
    // The file grows past what the full disk takes; the database stays below it.
    Preferences::SetBinaryValue(QStringLiteral("Padding"), QByteArray(4 << 20, 'p'));
    // Writes the starting file while no limit is in force. The padding alone is 4 << 20 = 4194304
    // bytes, twice the limit of 2 << 20 = 2097152 set in the loop, so writing the file whole
    // cannot succeed there.
    ASSERT_TRUE(Preferences::Save().ok());
    WNDReports* w = Open(alpha);
    ASSERT_NE(w, nullptr);
    // Reads the file anew on each call, so it shows what is on the disk and not what the
    // preferences hold in memory. A file that cannot be opened gives an empty array.
    const auto file = [] {
        QFile f(Preferences::GetPreferencesFile());
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    };
    // Names and titles are kept in base64.
    const auto onDisk = [&file](const QString& text) { return file().contains(text.toUtf8().toBase64()); };
    // Finding a row by its text works in this test because none of the names used equals another
    // template or a command.
    const auto row = [w](const QString& name) { return w->popTemplates->GetRowByText(name); };
    // Chooses a template, which enables the commands, and then picks a command by its distance
    // from the end: 1 is Delete and 2 is Rename.
    const auto command = [this, w](int templateRow, int fromEnd) {
        Pick(w->popTemplates, templateRow);
        Pick(w->popTemplates, w->popTemplates->ListCount() - fromEnd);
    };
    // One command, run twice: first with the name in full under the size limit, then with the name
    // in ok without it. The steps build on each other, so their order matters. Save As creates
    // "Monthly" and "Yearly", Rename turns them into "Quarterly" and "Annual", Save changes
    // "Annual", and Delete removes both.
    struct Step {
        const char* name;
        std::function<void(const QString& name)> run; // on the template or with the name given
        QString full, ok;                             // the names of the run on a full disk and then of the one after
        std::function<QString(const QString& name)> told;
        std::function<bool()> written; // after the second run: both runs' work is on the disk
    };
    const Step steps[] = {
        {"Save As",
         [&](const QString& name) {
             NameAnswer(name);
             Pick(w->popTemplates, w->popTemplates->ListCount() - 3);
         },
         QStringLiteral("Monthly"), QStringLiteral("Yearly"),
         [](const QString& name) {
             return QStringLiteral("The report template \u201C%1\u201D could not be saved.").arg(name);
         },
         [&] { return onDisk(QStringLiteral("Monthly")) && onDisk(QStringLiteral("Yearly")); }},
        {"Rename",
         [&](const QString& name) {
             NameAnswer(name);
             // The new name decides which template is renamed: "Quarterly" replaces "Monthly", and
             // the other run's "Annual" replaces "Yearly".
             command(row(name == QLatin1String("Quarterly") ? QStringLiteral("Monthly") : QStringLiteral("Yearly")), 2);
         },
         QStringLiteral("Quarterly"), QStringLiteral("Annual"),
         [](const QString& name) {
             return QStringLiteral("The report template\u2019s new name \u201C%1\u201D could not be saved.").arg(name);
         },
         [&] {
             // The old names must be gone as well, which shows that Rename replaced them and did
             // not add further templates.
             return onDisk(QStringLiteral("Quarterly")) && onDisk(QStringLiteral("Annual")) &&
                    !onDisk(QStringLiteral("Monthly")) && !onDisk(QStringLiteral("Yearly"));
         }},
        {"Save",
         [&](const QString& title) {
             // Picking the template loads its sections again, so each run sets its title on a
             // fresh copy and then picks Save, the fourth row from the end.
             Pick(w->popTemplates, row(QStringLiteral("Annual")));
             w->RowSection(0)->FIltername = title;
             Pick(w->popTemplates, w->popTemplates->ListCount() - 4);
         },
         QStringLiteral("Title on a full disk"), QStringLiteral("Title saved"),
         [](const QString&) { return QStringLiteral("The report template \u201CAnnual\u201D could not be saved."); },
         [&] { return onDisk(QStringLiteral("Title saved")); }},
        {"Delete", [&](const QString& name) { command(row(name), 1); }, QStringLiteral("Quarterly"),
         QStringLiteral("Annual"),
         [](const QString& name) {
             return QStringLiteral("The deletion of the report template \u201C%1\u201D could not be saved.").arg(name);
         },
         [&] { return !onDisk(QStringLiteral("Quarterly")) && !onDisk(QStringLiteral("Annual")); }},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        {
            // The limit lasts until the end of this inner block. The second run comes after it and
            // can write again.
            qvtest::FileSizeLimit full(2 << 20);
            ASSERT_TRUE(full.Holds());
            // Taken anew for each step, since the second run of the step before changed the file.
            const QByteArray before = file();
            // Emptied so that a message from an earlier run cannot satisfy the check below.
            messages.clear();
            step.run(step.full);
            EXPECT_TRUE(messages.contains(step.told(step.full))) << qPrintable(messages.join(u'|'));
            EXPECT_EQ(file(), before) << "the full disk's file changed";
        }
        messages.clear();
        step.run(step.ok);
        EXPECT_FALSE(messages.join(u'|').contains(QStringLiteral("could not be saved")))
            << qPrintable(messages.join(u'|'));
        // Asks for the work of both runs. The first could not reach the disk, so finding it now
        // proves the window kept it in memory and wrote it along with the second.
        EXPECT_TRUE(step.written()) << "not on the disk at once";
    }
    EXPECT_TRUE(onDisk(QStringLiteral("Weekly")));
}

TEST_F(Templates, TemplatesSurviveThePreferencesFileAndReadBackAfterAReload) {
    WNDReports* w = Open(alpha);
    w->LSTFilters->SetListIndex(1);
    w->RowSection(1)->ShowAsGraph = true;
    w->RowSection(1)->GraphFirstDate = QStringLiteral("6 months");
    // Keywords are stored by their database id written as text, so the test compares ids after the
    // reload.
    w->RowSection(1)->selectedGraphKeywords = QString::number(kw["beta"]);
    auto header = std::make_shared<StyledText>();
    StyleRun bold;
    // The angle brackets, ampersand and quotes have a meaning in XML. Together with the template
    // name below they check that text is escaped on writing and comes back unchanged.
    bold.Text = QStringLiteral("Quarterly <ranks> & \"more\"");
    bold.Font = QStringLiteral("Arial");
    bold.Bold = true;
    bold.TextColor = 0xCC0000;
    header->AppendStyleRun(bold);
    w->UpdateHeader(header);
    w->chkUseHeader->SetValueNoAction(true);
    NameAnswer(QStringLiteral("Q & A <1>"));
    ASSERT_TRUE(w->ReportSave(-1));
    w->CloseWindowNow();
    qvtest::Pump(5);

    EXPECT_TRUE(Preferences::Save().ok());
    ASSERT_EQ(Preferences::LastError(), 0);
    QByteArray out, err;
    // xmllint exits with 0 when the file is well-formed XML and prints its complaints to the error
    // stream, which the failure message shows. This catches a file that only the program's own
    // reader would accept.
    ASSERT_EQ(qvtest::RunProgram(qvtest::RequireTool(QStringLiteral("xmllint")),
                                 {QStringLiteral("--noout"), Preferences::GetPreferencesFile()}, &out, &err),
              0)
        << err.toStdString();
    // The object has a name so that it lives until the end of the test; a temporary would already
    // be destroyed at the end of this statement.
    const qvtest::Context nextRun([](AppContext& c) { c.NewRun(); });
    EXPECT_TRUE(Preferences::Load().ok());
    ASSERT_EQ(StoredNames(), QStringList({"Q & A <1>"}));

    w = Open(alpha);
    Pick(w->popTemplates, 2);
    EXPECT_EQ(SectionTitles(w), QStringList({"Top Ten", "Movers"}));
    const FilterDetailsPtr graph = w->RowSection(1);
    EXPECT_TRUE(graph->ShowAsGraph);
    EXPECT_EQ(graph->GraphFirstDate, "6 months");
    EXPECT_EQ(graph->selectedGraphKeywords, QString::number(kw["beta"]));
    ASSERT_NE(w->reportHeader, nullptr);
    EXPECT_TRUE(w->chkUseHeader->Value());
    // The header was built from a single run, so run 0 has to hold the whole text with its
    // formatting.
    const StyleRun run = w->reportHeader->GetStyleRun(0);
    EXPECT_EQ(run.Text, bold.Text);
    EXPECT_TRUE(run.Bold);
    EXPECT_EQ(run.TextColor, 0xCC0000u);
}

} // namespace

TEST_F(Templates, AGraphTemplateReusedForAnotherWebsiteTakesItsKeywordsByText) {
    // A second website with two of alpha's keyword texts (one in other letter
    // case) and one of its own, checked once in the first engine.
    const qint64 other = db()->AddURL(QStringLiteral("http://www.other.test"));
    // The same keyword text has a different id for each website. A template stores ids, so using
    // it for another website means finding each keyword's text there, and "BETA" has to match
    // "beta".
    const qint64 otherAlpha = db()->AddKeywordForURL(QStringLiteral("alpha"), other);
    const qint64 otherBeta = db()->AddKeywordForURL(QStringLiteral("BETA"), other);
    // No template keyword has this text, so it must not turn up in the loaded section.
    db()->AddKeywordForURL(QStringLiteral("delta"), other);
    // A third website with none of them.
    const qint64 third = db()->AddURL(QStringLiteral("http://www.third.test"));
    const qint64 zeta = db()->AddKeywordForURL(QStringLiteral("zeta"), third);
    for (const auto& [id, site] :
         QList<std::pair<qint64, qint64>>{{otherAlpha, other}, {otherBeta, other}, {zeta, third}}) {
        // Gives each listed keyword one check in engine 9001, the engine the graph is set to
        // below, so that it has a rank to draw.
        db()->SQLExecute(
            QStringLiteral("INSERT INTO checks (keywordId,found,urlId,seId,rank,title,foundurl,dateChecked) "
                           "VALUES (?,1,?,9001,3,'t','http://www.other.test/','2026-12-01 09:30:00')"),
            {id, site});
    }
    db()->CommitDB();
    // The graph was made on alpha with three of its keywords and one since deleted.
    ReportTemplatePtr t = Named(QStringLiteral("Graphs"), {QStringLiteral("Ranks")});
    FilterDetailsPtr graph = t->GetFilter(0);
    graph->ShowAsGraph = true;
    graph->GraphSearchEngineId = 9001;
    // The ids stand in an order that is neither alphabetical nor reversed, so the expected lists
    // also show that loading keeps the order. The last id belongs to no keyword and plays the
    // deleted one.
    graph->selectedGraphKeywords = QStringLiteral("%1,%2,%3,987654")
                                       .arg(kw[QStringLiteral("beta")])
                                       .arg(kw[QStringLiteral("gamma")])
                                       .arg(kw[QStringLiteral("alpha")]);
    // Kept as text, because the test later checks that loading for another website leaves the
    // template's own ids alone.
    const QString stored = graph->selectedGraphKeywords;
    Store({t});

    struct Case {
        const char* name;
        qint64 website;
        QString keywords; // the loaded section's ids
        int curves;       // curves the report graph draws
        QStringList said; // in the one message ("" for none)
    };
    // On alpha three ids remain and the unknown one is reported. On the second website beta and
    // alpha become that site's ids, gamma is named as not found, and two curves remain. On the
    // third nothing matches, so the stored ids stay as they are, the unknown one included, and no
    // curve is drawn.
    const QList<Case> cases = {
        {"the website it was made on",
         alpha,
         QStringLiteral("%1,%2,%3")
             .arg(kw[QStringLiteral("beta")])
             .arg(kw[QStringLiteral("gamma")])
             .arg(kw[QStringLiteral("alpha")]),
         3,
         {QStringLiteral("1 deleted keyword")}},
        {"another website",
         other,
         QStringLiteral("%1,%2").arg(otherBeta).arg(otherAlpha),
         2,
         {QStringLiteral("\u201CGraphs\u201D"), QStringLiteral("\u201Cgamma\u201D"),
          QStringLiteral("1 deleted keyword")}},
        {"a website with none of them",
         third,
         stored,
         0,
         {QStringLiteral("\u201Cbeta\u201D"), QStringLiteral("\u201Cgamma\u201D"),
          QStringLiteral("\u201Calpha\u201D")}},
    };
    for (const Case& c : cases) {
        messages.clear();
        // A window left from the case before is closed first, so that each case opens a new one
        // for its own website.
        if (WNDReports* open = WNDReports::Peek()) {
            open->SetSaved();
            open->CloseWindowNow();
            qvtest::Pump(5);
        }
        WNDReports* w = Open(c.website);
        ASSERT_NE(w, nullptr) << c.name;
        Pick(w->popTemplates, 2);
        ASSERT_EQ(SectionTitles(w), QStringList({"Ranks"})) << c.name;
        EXPECT_EQ(w->RowSection(0)->selectedGraphKeywords, c.keywords) << c.name;
        // The pointer t is the stored template itself, so this shows that the translated ids went
        // into the window's copy alone. Otherwise the next case would start from the wrong ids.
        EXPECT_EQ(t->GetFilter(0)->selectedGraphKeywords, stored) << c.name << ": the template itself is kept";
        if (c.said.isEmpty()) {
            EXPECT_TRUE(messages.isEmpty()) << c.name << ": " << messages.join(QLatin1Char('|')).toStdString();
        } else {
            // What was left out has to come in a single message and not one per keyword. Stopping
            // here on another count also keeps the access to the first message within range.
            ASSERT_EQ(messages.size(), 1) << c.name << ": " << messages.join(QLatin1Char('|')).toStdString();
            for (const QString& part : c.said) {
                EXPECT_TRUE(messages[0].contains(part)) << c.name << ": " << messages[0].toStdString();
            }
        }
        const ReportInput input = w->Snapshot();
        ASSERT_EQ(input.sections.size(), 1) << c.name;
        SEStatsGraph drawn;
        ReportRendering::RenderGraph(drawn, input.sections[0], input);
        // Counts what is really drawn, since a list of ids may be kept and still give nothing: on
        // the third website four ids remain but the graph has 0 curves.
        EXPECT_EQ(drawn.NumberOfCurves(), c.curves) << c.name;
    }
}
