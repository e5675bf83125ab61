// The section text editor and the report variables sheet.

#include "ReportsFixture.h"

#include "runtime/StyledText.h"
#include "ui/reports/WNDVariables.h"
#include "ui/reports/cLSTVariables.h"
#include "widgets/controls/AddRemoveButtons.h"
#include "widgets/controls/SpellCheckEditField.h"

#include "widgets/controls/AquaButton.h"

#include <QFile>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTextBlock>
#include <QTextCursor>

namespace {

// Selects characters [from, to) of the editor.
void Select(WNDReportEditor* e, int from, int to) {
    // textCursor() hands out a copy, so the selection shows in the editor only once setTextCursor
    // puts the copy back. The first setPosition sets the anchor at from and the second moves only
    // the position, which leaves characters from to to-1 selected.
    QTextCursor c = e->txtEditor->textCursor();
    c.setPosition(from);
    c.setPosition(to, QTextCursor::KeepAnchor);
    e->txtEditor->setTextCursor(c);
}

// Follows a header from typing through Apply to stored RTF, has an outside reader convert that RTF
// to HTML, then reopens the editor on it. Text, weight and colour must each survive the trip.
TEST_F(ReportsFixture, AnEditedHeaderComesBackAsStyledTextThatUnrtfReads) {
    WNDReports* w = Open(alpha);
    w->TBEditHeader_Action();
    WNDReportEditor* e = WNDReportEditor::Peek();
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->Title(), "Edit Description For: \"Edit Header\"[*]");
    EXPECT_TRUE(e->txtEditor->toPlainText().isEmpty());
    e->txtEditor->setPlainText(QStringLiteral("Plain then Bold red"));
    // "Plain then " takes positions 0 to 10, so 11 to 19 covers exactly "Bold red" and leaves the
    // rest in normal weight.
    Select(e, 11, 19);
    QTextCharFormat format;
    format.setFontWeight(QFont::Bold);
    e->txtEditor->textCursor().mergeCharFormat(format);
    // The answer must be in place before TBcolor_Action runs, as that is what asks for a colour.
    // Any other kind of modal gets nullopt, so this handler supplies no value for it.
    session.AnswerModals([](const QString& kind, const QVariantMap&) -> std::optional<QVariant> {
        if (kind == QLatin1String("color")) {
            return QVariant(QColor(0xCC, 0x00, 0x00));
        }
        return std::nullopt;
    });
    e->TBcolor_Action();
    EXPECT_TRUE(e->isWindowModified());
    e->TBReportEditor1->Click(QStringLiteral("tbapply"));
    EXPECT_FALSE(e->isWindowModified());
    ASSERT_NE(w->reportHeader, nullptr);
    EXPECT_TRUE(w->templateModified);

    const QByteArray rtf = w->reportHeader->RTFData();
    const QString path = QDir(qvtest::Home()).filePath(QStringLiteral("header.rtf"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(rtf);
    // Closing flushes the buffered bytes; unrtf opens the file by its path and could otherwise
    // read it short or empty.
    file.close();
    QByteArray out, err;
    ASSERT_EQ(
        qvtest::RunProgram(qvtest::RequireTool(QStringLiteral("unrtf")), {QStringLiteral("--html"), path}, &out, &err),
        0)
        << err.toStdString();
    const QString html = QString::fromUtf8(out);
    EXPECT_TRUE(html.contains(QStringLiteral("Plain then"))) << out.toStdString();
    // The converter may put other tags between the bold tag and the words, so either of two shapes
    // passes. The first accepts opening tags in between, as in <b><font color="#cc0000">Bold red;
    // the second lets any markup or line break stand between <b>, the words and a later </b>.
    EXPECT_TRUE(
        QRegularExpression(QStringLiteral("<b>[^<]*(<[^b/][^>]*>)*Bold red")).match(html).hasMatch() ||
        QRegularExpression(QStringLiteral("<b>.*Bold red.*</b>"), QRegularExpression::DotMatchesEverythingOption)
            .match(html)
            .hasMatch())
        << out.toStdString();
    EXPECT_TRUE(html.contains(QStringLiteral("#cc0000"), Qt::CaseInsensitive)) << out.toStdString();

    // The editor closes shortly after Apply, and the next header edit starts
    // from the text handed back.
    qvtest::Pump(100);
    EXPECT_EQ(WNDReportEditor::Peek(), nullptr);
    w->TBEditHeader_Action();
    e = WNDReportEditor::Peek();
    ASSERT_NE(e, nullptr);
    // Trimmed, so that a line break added at the end by the trip through RTF does not count as a
    // difference.
    EXPECT_EQ(e->txtEditor->toPlainText().trimmed(), "Plain then Bold red");
}

// Takes one editor through a section's description and then the footer. It checks what each item
// loads with, and that a refused question leaves both the item and the typed text where they were.
TEST_F(ReportsFixture, TheEditorStartsEmptyForEveryItemAndAsksBeforeReplacingOne) {
    WNDReports* w = Open(alpha);
    w->LSTFilters->SetListIndex(0);
    const FilterDetailsPtr s = w->RowSection(0);
    s->Description = QStringLiteral("About the top ten");
    s->Font = QStringLiteral("Courier");
    s->FontSize = 14;
    // This RTF holds a different text from Description. The checks below expect the plain
    // Description with the section's own Font and FontSize, so the style bytes must not decide
    // what is shown.
    s->DescriptionStyle = QByteArray("{\\rtf1 ignored}");
    w->AQEditDescription->Push();
    WNDReportEditor* e = WNDReportEditor::Peek();
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->txtEditor->toPlainText(), "About the top ten");
    EXPECT_EQ(e->TextFont(), "Courier");
    EXPECT_EQ(e->TextSize(), 14);
    // Filling the editor from an item must not count as an edit.
    EXPECT_FALSE(e->isWindowModified());

    // Another item while one is loaded: asked even without changes; No keeps it.
    answers = {Dialogs::Button::Cancel};
    // Only one answer is queued and this call uses it up, so the same call further down is not
    // refused and moves on to the footer.
    w->TBEditFooter_Action();
    EXPECT_EQ(messages.last(),
              "You are currently editing a report item. Would you like to discard the changes you have made to the "
              "current report item?");
    EXPECT_EQ(e->Item(), s);
    // Yes: the footer, which has no text yet, starts from an empty area.
    w->TBEditFooter_Action();
    EXPECT_EQ(e->Mode(), "Footer");
    EXPECT_TRUE(e->txtEditor->toPlainText().isEmpty());

    // Cancel after typing asks; its Cancel keeps the window with the text.
    e->txtEditor->setPlainText(QStringLiteral("typed"));
    answers = {Dialogs::Button::Cancel};
    e->TBReportEditor1->Click(QStringLiteral("TBCancel"));
    qvtest::Pump(100);
    EXPECT_EQ(messages.last(), "Are you sure you want to discard your changes?");
    // An assertion rather than an expectation, because the next line reads through e, which would
    // dangle had the window closed.
    ASSERT_EQ(WNDReportEditor::Peek(), e);
    EXPECT_EQ(e->txtEditor->toPlainText(), "typed");
    EXPECT_EQ(w->reportFooter, nullptr);
}

// A section stores one font and size for its description, unlike a header, which keeps styled
// text. Applying a description with mixed styles therefore has to ask first.
TEST_F(ReportsFixture, ADescriptionKeepsOneStyleAndTheUserIsAskedBeforeMixedStylesGo) {
    WNDReports* w = Open(alpha);
    w->LSTFilters->SetListIndex(1);
    const FilterDetailsPtr s = w->RowSection(1);
    w->AQEditDescription->Push();
    WNDReportEditor* e = WNDReportEditor::Peek();
    ASSERT_NE(e, nullptr);
    e->txtEditor->setPlainText(QStringLiteral("Ranks rose"));
    // Row 12 of the size menu is 72 points, as row 8 is 24 in the next test. The row is set first
    // and the handler then called directly, since it works from the chosen row.
    e->TBSize->SetListIndex(12, false);
    e->TBSize_UserChange(); // 72 over the whole text
    EXPECT_EQ(e->TextSize(), 72);
    // Bold on "Ranks" alone gives the text two styles, which is what makes Apply ask.
    Select(e, 0, 5);
    QTextCharFormat bold;
    bold.setFontWeight(QFont::Bold);
    e->txtEditor->textCursor().mergeCharFormat(bold);

    // Refused: nothing stored, the editor stays.
    answers = {Dialogs::Button::Cancel};
    e->TBReportEditor1->Click(QStringLiteral("TBApply"));
    qvtest::Pump(100);
    EXPECT_TRUE(s->Description.isEmpty());
    ASSERT_EQ(WNDReportEditor::Peek(), e);
    // Accepted: the characters and one size go into the section itself.
    QSignalSpy previews(w, &WNDReports::PreviewRequested);
    // The spy was created after the refused Apply, so the single preview counted below belongs to
    // this one. The results are read through s, the pointer taken before the edit, which shows
    // that the section was changed in place and not replaced.
    e->TBReportEditor1->Click(QStringLiteral("TBApply"));
    EXPECT_EQ(s->Description, "Ranks rose");
    EXPECT_EQ(s->FontSize, 72);
    EXPECT_EQ(previews.size(), 1);
}

// Each of the three controls is used with a different part selected, and the whole document is
// then checked for one uniform format.
TEST_F(ReportsFixture, FontSizeAndColourSetTheWholeTextWhateverIsSelected) {
    WNDReports* w = Open(alpha);
    w->LSTFilters->SetListIndex(1);
    w->AQEditDescription->Push();
    WNDReportEditor* e = WNDReportEditor::Peek();
    ASSERT_NE(e, nullptr);
    e->txtEditor->setPlainText(QStringLiteral("Ranks rose\nin spring"));
    session.AnswerModals([](const QString& kind, const QVariantMap&) -> std::optional<QVariant> {
        if (kind == QLatin1String("color")) {
            return QVariant(QColor(0x00, 0x33, 0xCC));
        }
        return std::nullopt;
    });
    // A part selected, then each of the three; then no selection, and typing.
    Select(e, 6, 10);
    e->TBFont->SetListIndex(1, false);
    e->TBFont_UserChange();
    Select(e, 0, 2);
    e->TBSize->SetListIndex(8, false);
    e->TBSize_UserChange();
    // The line break sits at position 10, so 13 to 15 is the space and the "s" of "in spring".
    // This selection lies in the second paragraph, the earlier two in the first.
    Select(e, 13, 15);
    e->TBcolor_Action();
    QTextCursor end = e->txtEditor->textCursor();
    end.movePosition(QTextCursor::End);
    e->txtEditor->setTextCursor(end);
    // Inserted without a format of its own, the text takes the one at the cursor, as typing does,
    // so it must match the rest.
    e->txtEditor->textCursor().insertText(QStringLiteral(" too"));
    ASSERT_EQ(e->txtEditor->toPlainText(), "Ranks rose\nin spring too");
    int characters = 0;
    // A document is a chain of blocks, one per paragraph, and each block is split into fragments
    // of uniform format. Visiting every fragment therefore checks every character.
    for (QTextBlock block = e->txtEditor->document()->begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            const QTextCharFormat f = fragment.charFormat();
            characters += fragment.length();
            EXPECT_EQ(f.fontFamilies().toStringList(), QStringList{"Courier"}) << fragment.text().toStdString();
            EXPECT_EQ(f.fontPointSize(), 24) << fragment.text().toStdString();
            EXPECT_EQ(f.foreground().color(), QColor(0x00, 0x33, 0xCC)) << fragment.text().toStdString();
        }
    }
    // "Ranks rose" has 10 characters and "in spring too" 13; the break between paragraphs belongs
    // to no fragment. The total also proves that the loop did not pass by visiting nothing.
    EXPECT_EQ(characters, 23);
    EXPECT_EQ(e->TBcolor->dotColor, 0x0033CCu);
    EXPECT_EQ(e->TextSize(), 24);
}

// The editor depends on the report window that opened it: it goes when that window goes, and
// without one its Apply reaches no other report window.
TEST_F(ReportsFixture, TheEditorClosesWithItsReportWindowAndHandsBackToNoOther) {
    WNDReports* w = Open(alpha);
    w->TBEditHeader_Action();
    WNDReportEditor* e = WNDReportEditor::Peek();
    ASSERT_NE(e, nullptr);
    e->txtEditor->setPlainText(QStringLiteral("unsent"));
    // Marks the report itself as saved, so a question during the close could only come from the
    // editor's unsent text. None is expected.
    w->SetSaved();
    messages.clear();
    ASSERT_TRUE(w->CloseWindowNow());
    qvtest::Pump(5);
    EXPECT_EQ(WNDReportEditor::Peek(), nullptr);
    EXPECT_TRUE(messages.isEmpty());

    // An editor whose report window has gone hands nothing to a new one.
    WNDReports* second = Open(alpha);
    WNDReportEditor* orphan = WNDReportEditor::Get();
    // The null last argument stands for the missing report window; Apply below must cope with it
    // and must not fall back on the window that is open.
    orphan->ShowMe(std::make_shared<FilterDetails>(), QStringLiteral("header"), nullptr);
    orphan->txtEditor->setPlainText(QStringLiteral("lost"));
    orphan->TBReportEditor1->Click(QStringLiteral("TBApply"));
    EXPECT_EQ(second->reportHeader, nullptr);
}

// Runs the variables sheet twice, first ending in Cancel and then in OK, and compares the window's
// dictionary and the stored one afterwards.
TEST_F(ReportsFixture, VariablesAreAddedRenamedAndRemovedOnlyOnOK) {
    VariableDictionary stored;
    stored.SetValue(QStringLiteral("(%-Agency%)"), QStringLiteral("Blue Ltd"));
    stored.SetValue(QStringLiteral("(%client%)"), QStringLiteral("ACME"));
    // Saved before the report window opens, so that the window starts with these two custom
    // variables.
    VariableSaving::Save(&stored);
    WNDReports* w = Open(alpha);

    auto rows = [](cLSTVariables* list) {
        QStringList out;
        for (int row = 0; row < list->ListCount(); ++row) {
            out << list->Cell(row, 0);
        }
        return out;
    };
    // Cancel keeps everything.
    QStringList listed;
    // Registered before ShowVariables, because the sheet is worked and closed within that call;
    // the captured list is ready to read once it returns.
    WhenShown<WNDVariables>([&](WNDVariables& v) {
        listed = rows(v.LSTVariables);
        v.LSTVariables->SetListIndex(1); // a built-in variable
        EXPECT_FALSE(v.AddRemoveButtons1->RemoveEnabled());
        // Looked up by its text, as row numbers shift when rows are added. In the second visit the
        // new row pushes this one from 8 to 9.
        v.LSTVariables->SetListIndex(v.LSTVariables->getRowByText(QStringLiteral("(%-Agency%)"), 0));
        EXPECT_TRUE(v.AddRemoveButtons1->RemoveEnabled());
        v.AddRemoveButtons1_Remove();
        v.PushButton2_Action();
    });
    w->ShowVariables();
    EXPECT_EQ(listed, QStringList({"Built In", "(%URL%)", "(%TODAY%)", "(%TIME%)", "(%DAY%)", "(%MONTH%)", "(%YEAR%)",
                                   "Custom", "(%-Agency%)", "(%client%)"}));
    EXPECT_EQ(w->Variables->Text(QStringLiteral("(%-Agency%)")), "Blue Ltd");

    // Add under the Built In header: placed above "Custom", stored as custom.
    WhenShown<WNDVariables>([&](WNDVariables& v) {
        v.LSTVariables->SetListIndex(0);
        v.AddRemoveButtons1_Add();
        const int added = v.LSTVariables->getRowByText(QStringLiteral("(%-NEW%)"), 0);
        // The new row lands at the end of the built-in group, at row 7, and moves the "Custom"
        // header to row 8. Its place in the list does not make it a built-in variable.
        EXPECT_EQ(v.LSTVariables->Cell(added + 1, 0), "Custom");
        v.LSTVariables->SetCell(added, 0, cLSTVariables::FinishName(QStringLiteral("Region")));
        // FinishValue takes the opening "(%" out of a value, so "North (%URL%)" is stored as
        // "North URL%)" and no longer contains a variable. FinishName does the reverse for names
        // and wraps "Region" as "(%-Region%)".
        v.LSTVariables->SetCell(added, 1, cLSTVariables::FinishValue(QStringLiteral("North (%URL%)")));
        v.LSTVariables->SetListIndex(v.LSTVariables->getRowByText(QStringLiteral("(%-Agency%)"), 0));
        v.AddRemoveButtons1_Remove();
        v.PushButton1_Action();
    });
    w->ShowVariables();
    EXPECT_FALSE(w->Variables->HasKey(QStringLiteral("(%-Agency%)")));
    EXPECT_EQ(w->Variables->Text(QStringLiteral("(%-Region%)")), "North URL%)");
    EXPECT_EQ(w->Variables->Text(QStringLiteral("(%client%)")), "ACME");
    // Read into a fresh dictionary, so these checks show what OK wrote to the store and not just
    // what the window holds in memory.
    VariableDictionary reread;
    VariableSaving::Load(reread);
    EXPECT_TRUE(reread.HasKey(QStringLiteral("(%-Region%)")));
    EXPECT_FALSE(reread.HasKey(QStringLiteral("(%-Agency%)")));
    EXPECT_FALSE(w->templateModified) << "variables ask for no preview";
}

} // namespace
