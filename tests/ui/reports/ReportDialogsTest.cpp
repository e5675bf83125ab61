/*
 * Drives the report dialogs and the save progress bar as a user would, with synthetic keys and
 * clicks, then checks what they leave in their result fields, the template and the preferences
 * file. A test queues its steps with WhileShown and then calls ShowMe, which blocks until the
 * steps dismiss the sheet, so results are read after ShowMe returns. Message boxes and file
 * choosers are replaced by scripted answers through the session, and the message log shows what
 * the user would have been told. Several tests repeat one flow over a table of cases, taking a
 * dialog from Get for each case.
 */
#include "FileSizeLimit.h"
#include "Session.h"
#include "TestSupport.h"
#include "db/DBGlobals.h"
#include "pdf/PDFDocument.h"
#include "pdf/PDFDocumentException.h"
#include "pdf/PDFDocumentWriter.h"
#include "pdf/PDFShapes.h"
#include "pdf/PDFText.h"
#include "prefs/Preferences.h"
#include "prefs/TransportableArray.h"
#include "prefs/TransportableValues.h"
#include "runtime/Dialogs.h"
#include "runtime/Localization.h"
#include "ui/reports/SaveProgressIndicator.h"
#include "ui/reports/WNDAskReportName.h"
#include "ui/reports/WNDColumnWidths.h"
#include "ui/reports/WNDReportOptions.h"
#include "widgets/base/Canvas.h"
#include "widgets/controls/SelectColorBevel.h"
#include "widgets/controls/SpellCheckEditField.h"
#include "widgets/lists/MegaListbox.h"

#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

namespace RA = ReportAppearance;

// Owns the window the sheets open over and the session that scripts messages and choosers. Both
// are made anew for each test, so scripted answers do not carry over from one test to the next.
class ReportDialogsTest : public ::testing::Test {
protected:
    void SetUp() override {
        Preferences::TestSetup();
        DBGlobals::SetColumns();
        parent = new QWidget();
        parent->resize(800, 600);
        parent->show();
    }
    void TearDown() override {
        // The parent window is destroyed while the session is still up; ending the session comes
        // last.
        delete parent;
        session.End();
    }
    // Runs the steps once the sheet's modal wait has begun; a sheet still open
    // after a few seconds is closed and the test fails.
    static void WhileShown(QWidget* sheet, std::function<void()> steps) {
        // A zero timer fires on the first turn of an event loop, and that turn comes inside the
        // blocking ShowMe. WhileShown must therefore be called before ShowMe. The sheet is the
        // timer's context object, so the steps are dropped if the sheet is destroyed first.
        QTimer::singleShot(0, sheet, std::move(steps));
        // This also covers a failed ASSERT in the steps: it leaves just the lambda, before the
        // click that would have closed the sheet, and without this timer ShowMe would not return.
        QTimer::singleShot(5000, sheet, [sheet] {
            if (sheet->isVisible()) {
                ADD_FAILURE() << "the sheet was not dismissed";
                sheet->hide();
            }
        });
    }
    QWidget* parent = nullptr;
    qvtest::Session session;
};

// Writes a picture of one colour into the test home and returns its full path. QImage picks the
// file format from the suffix of the name, so "own.png" gives a PNG and "company.jpg" a JPEG.
QString WriteImage(const QString& name, int w, int h, QColor colour) {
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(colour);
    const QString path = QDir(qvtest::Home()).filePath(name);
    image.save(path);
    return path;
}

} // namespace

// ---- report name

TEST_F(ReportDialogsTest, ReportNameIsConfirmedOnlyWhenNotEmptyAndKeptAsTyped) {
    WNDAskReportName* dialog = WNDAskReportName::Get();
    // The field starts empty, so OK is off before the sheet is shown and not just after a first
    // edit.
    EXPECT_FALSE(dialog->PBOK->isEnabled());
    WhileShown(dialog, [dialog] {
        QTest::keyClick(dialog->txtName, Qt::Key_Return); // empty: nothing
        EXPECT_TRUE(dialog->isVisible());
        QTest::keyClicks(dialog->txtName, QStringLiteral("x"));
        EXPECT_TRUE(dialog->PBOK->isEnabled());
        QTest::keyClick(dialog->txtName, Qt::Key_Backspace);
        EXPECT_FALSE(dialog->PBOK->isEnabled());
        // The two spaces on either side and the non-ASCII letters must come back unchanged in
        // ReportName; trimming or a narrow character conversion would fail the comparison after
        // ShowMe.
        dialog->txtName->insertPlainText(QStringLiteral("  Größe  ")); // as typed (QTest types ASCII only)
        QTest::keyClick(dialog->txtName, Qt::Key_Return);
    });
    dialog->ShowMe(parent);
    EXPECT_TRUE(dialog->OK);
    EXPECT_EQ(dialog->ReportName, QStringLiteral("  Größe  "));

    // Shown again, it keeps its text; Cancel leaves the name as it was.
    WhileShown(dialog, [dialog] {
        EXPECT_EQ(dialog->txtName->Text(), QStringLiteral("  Größe  "));
        EXPECT_TRUE(dialog->PBOK->isEnabled());
        // This text goes into the field but must not reach ReportName, which changes on OK alone.
        QTest::keyClicks(dialog->txtName, QStringLiteral("more"));
        dialog->PushButton2->click();
    });
    dialog->ShowMe(parent);
    EXPECT_FALSE(dialog->OK);
    EXPECT_EQ(dialog->ReportName, QStringLiteral("  Größe  "));
    dialog->CloseWindowNow();
    // Lets the event loop finish the close, so that the next Get yields a new dialog with no name
    // from before.
    qvtest::Pump(10);

    WNDAskReportName* fresh = WNDAskReportName::Get();
    WhileShown(fresh, [fresh] { fresh->PushButton2->click(); });
    fresh->ShowMe(parent);
    EXPECT_FALSE(fresh->OK);
    // Cancel on a dialog that has not yet been confirmed leaves the name empty, which is what a
    // caller sees besides OK being false.
    EXPECT_EQ(fresh->ReportName, QString());

    // Escape closes it as Close Window does, and that is Cancel, also right
    // after an OK: the name given then is kept, and no OK is read.
    WhileShown(fresh, [fresh] {
        QTest::keyClicks(fresh->txtName, QStringLiteral("q4"));
        QTest::keyClick(fresh->txtName, Qt::Key_Return);
    });
    fresh->ShowMe(parent);
    // The next showing starts with OK left true by this one. Without that, the later check for
    // false would not prove that Escape resets it.
    ASSERT_TRUE(fresh->OK);
    WhileShown(fresh, [fresh] {
        // The field now reads "q4 draft", while ReportName must stay at "q4", the last confirmed
        // name.
        QTest::keyClicks(fresh->txtName, QStringLiteral(" draft"));
        QTest::keyClick(fresh->txtName, Qt::Key_Escape);
        EXPECT_FALSE(fresh->isVisible());
    });
    fresh->ShowMe(parent);
    EXPECT_FALSE(fresh->OK);
    EXPECT_EQ(fresh->ReportName, QStringLiteral("q4"));
    fresh->CloseWindowNow();
}

// ---- column widths

TEST_F(ReportDialogsTest, ColumnWidthsAreWholeNumbersWithinThePage) {
    // One run of the dialog. Columns and stored widths are comma lists matched by position, and
    // shownFirst is read before the edit runs.
    struct Case {
        const char* what;
        const char* columns;
        const char* stored;
        std::function<void(WNDColumnWidths*)> edit; // nullptr: OK without edits
        const char* shownFirst;                     // the first row's width as shown
        const char* result;                         // NewColumnWidths after OK
    };
    // Builds an edit step that opens the width cell of a row, empties it and types the keys one by
    // one, so the field's own input filter is exercised. The keys pointer is kept until the sheet
    // is up, which is fine for string literals.
    auto type = [](int row, const char* keys) {
        return [row, keys](WNDColumnWidths* d) {
            d->Listbox1->EditCell(row, 1);
            ASSERT_NE(d->Listbox1->ActiveCell(), nullptr);
            QLineEdit* e = d->Listbox1->ActiveCell()->Widget();
            e->selectAll();
            QTest::keyClick(e, Qt::Key_Backspace);
            QTest::keyClicks(e, QString::fromUtf8(keys));
            // Ends the cell edit, so the typed text is in the row before Return is sent to the
            // dialog.
            d->Listbox1->EndEditing(true);
        };
    };
    // The result has one number per column, held between 0 and 540. Stored "120,,80" for five
    // columns gives 120, 0 for the gap, 80, then 0 and 0 for the two missing at the end; "9999,-4"
    // becomes "540,0". Typing "1a2b3" drops the letters and leaves 123, and a typed 999 is cut to
    // 540.
    const std::vector<Case> cases = {
        {"stored widths, some missing", "keyword,rank,change,lastrank,foundurl", "120,,80", nullptr, "120",
         "120,0,80,0,0"},
        {"more entries than columns", "keyword,rank", "10,20,30,40", nullptr, "10", "10,20"},
        {"a space before the number", "keyword,rank", " 80,5", nullptr, "80", "80,5"},
        {"no number stored", "keyword", "wide", nullptr, "0", "0"},
        {"wider than the page", "keyword,rank", "9999,-4", nullptr, "540", "540,0"},
        {"nothing stored", "keyword,rank", "", nullptr, "0", "0,0"},
        {"an emptied field is 0, and a change", "keyword", "120", type(0, ""), "120", "0"},
        {"letters cannot be typed", "keyword,rank", "", type(1, "1a2b3"), "0", "0,123"},
        {"typed past the page", "keyword", "", type(0, "999"), "0", "540"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FilterDetails section;
        section.Columns = QString::fromUtf8(c.columns);
        section.ColumnWidths = QString::fromUtf8(c.stored);
        WNDColumnWidths* dialog = WNDColumnWidths::Get();
        WhileShown(dialog, [&] {
            // Column 0 of the list holds the heading and column 1 the width.
            EXPECT_EQ(dialog->Listbox1->Cell(0, 1), QString::fromUtf8(c.shownFirst));
            if (c.edit) {
                c.edit(dialog);
            }
            QTest::keyClick(dialog, Qt::Key_Return);
        });
        dialog->ShowMe(section, parent);
        EXPECT_EQ(dialog->NewColumnWidths, QString::fromUtf8(c.result));
        EXPECT_EQ(section.ColumnWidths, QString::fromUtf8(c.stored)); // the section itself is not changed
        dialog->CloseWindowNow();
        qvtest::Pump(5);
    }
}

TEST_F(ReportDialogsTest, ColumnWidthsListHeadingsAndCancelChangesNothing) {
    FilterDetails section;
    // The unknown name at the end must still get a row, with an empty heading. Dropping it would
    // shift rows against the column list, which the widths follow by position.
    section.Columns = QStringLiteral("keyword,rank,change,lastrank,foundurl,nosuchcolumn");
    section.ColumnWidths = QStringLiteral("120,,80");
    for (bool escape : {false, true}) {
        WNDColumnWidths* dialog = WNDColumnWidths::Get();
        WhileShown(dialog, [dialog, escape] {
            QStringList headings;
            for (int i = 0; i < dialog->Listbox1->ListCount(); ++i) {
                headings << dialog->Listbox1->Cell(i, 0);
            }
            EXPECT_EQ(headings, (QStringList{"Keyword", "Rank", "Change", "Last Rank", "Found URL", ""}));
            if (escape) {
                QTest::keyClick(dialog, Qt::Key_Escape);
            } else {
                dialog->PushButton2->click();
            }
        });
        dialog->ShowMe(section, parent);
        // Empty means cancelled. An OK cannot be mistaken for it, since it gives "0,0" for two
        // columns even when nothing was stored.
        EXPECT_EQ(dialog->NewColumnWidths, QString());
        qvtest::Pump(5);
    }
}

// ---- report options

// The appearance's OK writes the preferences file at once (a stored
// template's appearance is in it); a full disk is told at once, by name.
TEST_F(ReportDialogsTest, OptionsOkWritesThePreferencesFileAtOnceAndTellsAFullDisk) {
    QStringList told;
    // Records the text of each message and answers it with the default action, so no message box
    // holds up the test.
    session.AnswerMessages([&told](const Dialogs::MessageRequest& r) {
        told << r.message;
        return Dialogs::Button::Action;
    });
    auto t = std::make_shared<ReportTemplate>();
    auto stored = std::make_shared<TransportableArray>();
    // The template edited below is also in the stored list, so writing the preferences puts its
    // title into the file, where the test looks for it.
    stored->Append(t);
    Preferences::SetObjectValue(QStringLiteral("ReportTemplates"), stored);
    // Reads the file from disk on each call, so it shows what was really written rather than what
    // is held in memory. A file that cannot be opened reads as empty.
    const auto file = [] {
        QFile f(Preferences::GetPreferencesFile());
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    };
    // One whole round of the options sheet: show it for the template, replace the title, press OK.
    // The save under test happens inside ShowMe.
    const auto setTitle = [this, &t](const QString& title) {
        WNDReportOptions* dialog = WNDReportOptions::Get();
        WhileShown(dialog, [dialog, title] {
            dialog->txtReportTitle->SetText(title);
            dialog->PushButton1->click();
        });
        dialog->ShowMe(parent, t);
        qvtest::Pump(5);
    };
    // Looks for the title's bytes in the raw file without parsing it.
    const auto onDisk = [&file](const QString& title) { return file().contains(title.toUtf8()); };
    setTitle(QStringLiteral("Written at once"));
    EXPECT_TRUE(onDisk(QStringLiteral("Written at once")));
    EXPECT_TRUE(told.isEmpty()) << qPrintable(told.join(u'|'));
    // The file grows past what the full disk takes.
    Preferences::SetBinaryValue(QStringLiteral("Padding"), QByteArray(4 << 20, 'p'));
    // The padding is 4 << 20, or 4,194,304 bytes, and the limit below is 2 << 20, or 2,097,152, so
    // the next write cannot fit. This save has to run before the limit is set, or there would be
    // no complete file to compare with.
    ASSERT_TRUE(Preferences::Save().ok());
    const QByteArray before = file();
    {
        // The braces bound the life of the limit, so the checks after them run without it. If the
        // limit did not take hold, the save would succeed and the test would prove nothing, hence
        // the ASSERT.
        qvtest::FileSizeLimit full(2 << 20);
        ASSERT_TRUE(full.Holds());
        setTitle(QStringLiteral("On a full disk"));
    }
    // The list was still empty after the first save, so this also checks that the failure is told
    // once.
    EXPECT_EQ(told, QStringList({QStringLiteral("The report appearance could not be saved.")}));
    // A failed save must leave the earlier file byte for byte, neither cut short nor half
    // overwritten.
    EXPECT_EQ(file(), before);
    EXPECT_EQ(RA::Title(*t), QStringLiteral("On a full disk")) << "the window keeps it";
}

TEST_F(ReportDialogsTest, OptionsOkWritesAllElevenSettingsAndCancelNone) {
    auto t = std::make_shared<ReportTemplate>();
    int updates = 0;
    {
        WNDReportOptions* dialog = WNDReportOptions::Get();
        dialog->OnUpdateReport.Connect(parent, [&] { ++updates; });
        WhileShown(dialog, [dialog] {
            // An empty template shows the defaults in the sheet. Opening it writes nothing to the
            // template; that is left to OK.
            EXPECT_EQ(dialog->txtReportTitle->Text(), QStringLiteral("Quorvane Search Engine Rank Report"));
            EXPECT_EQ(dialog->txtReportDescription->Text(), RA::DefaultRecipient());
            EXPECT_EQ(dialog->CLBTableHeader->GetColor(), QColor(21, 154, 241));
            EXPECT_EQ(dialog->CLBRowColor->GetColor(), dialog->CLBRowColorEven->GetColor());
            EXPECT_FALSE(dialog->PBCompanyDetails->isEnabled()); // nothing opens the company details yet
            // Just one colour and the title are changed here, yet OK must store the untouched
            // settings too, as the checks below show with the table row colour.
            dialog->CLBHeaderText->SetColor(QColor(10, 20, 30));
            // End puts the cursor after the default title, so the typed text is appended to it.
            QTest::keyClick(dialog->txtReportTitle, Qt::Key_End);
            QTest::keyClicks(dialog->txtReportTitle, QStringLiteral(" & Co"));
            QTest::keyClick(dialog->txtReportTitle, Qt::Key_Return);
        });
        dialog->ShowMe(parent, t);
    }
    qvtest::Pump(10);
    // One OK sends one update, however many settings it writes.
    EXPECT_EQ(updates, 1);
    const TransportableDictionary& p = *t->Properties;
    // The total is checked besides the keys, so a setting stored under an unexpected key fails as
    // well.
    EXPECT_EQ(p.Count(), 11);
    for (const QString& key : RA::ColorKeys()) {
        ASSERT_TRUE(p.Value(key)) << key.toStdString();
        EXPECT_EQ(p.Value(key)->Type(), TransportableType::Color);
    }
    EXPECT_EQ(RA::Color(*t, RA::kHeaderText), QColor(10, 20, 30));
    EXPECT_EQ(RA::Color(*t, RA::kTableRow), QColor(232, 239, 250));
    EXPECT_EQ(RA::Title(*t), QStringLiteral("Quorvane Search Engine Rank Report & Co"));
    EXPECT_EQ(RA::Recipient(*t), RA::DefaultRecipient());
    // The logo key is written even though no logo was chosen.
    ASSERT_TRUE(p.HasKey(RA::kLogo));

    // Cancel (and Escape) after changes: nothing is written.
    for (bool escape : {false, true}) {
        // A new template for each way of cancelling, so a count of 0 shows that neither wrote a
        // setting, not even a default.
        auto untouched = std::make_shared<ReportTemplate>();
        WNDReportOptions* dialog = WNDReportOptions::Get();
        dialog->OnUpdateReport.Connect(parent, [&] { ++updates; });
        WhileShown(dialog, [dialog, escape] {
            dialog->CLBRowColor->SetColor(QColor(1, 1, 1));
            dialog->txtReportDescription->SetText(QStringLiteral("changed"));
            if (escape) {
                // Sent to the multi-line field rather than the sheet: Escape must close the sheet
                // while the user is typing there.
                QTest::keyClick(dialog->txtReportDescription, Qt::Key_Escape);
            } else {
                dialog->PushButton2->click();
            }
        });
        dialog->ShowMe(parent, untouched);
        qvtest::Pump(10);
        EXPECT_EQ(untouched->Properties->Count(), 0);
    }
    // Still 1 from the OK above, although the cancelled dialogs were connected to the same
    // counter.
    EXPECT_EQ(updates, 1);
}

TEST_F(ReportDialogsTest, OptionsTextFieldsKeepTheirLimits) {
    auto t = std::make_shared<ReportTemplate>();
    WNDReportOptions* dialog = WNDReportOptions::Get();
    WhileShown(dialog, [dialog] {
        dialog->txtReportTitle->SetText(QString(300, QLatin1Char('t')));
        EXPECT_EQ(dialog->txtReportTitle->Text().size(), WNDReportOptions::kTitleLimit);
        // The title is a single line: the line break is dropped without a space in its place.
        dialog->txtReportTitle->SetText(QStringLiteral("two\nlines"));
        EXPECT_EQ(dialog->txtReportTitle->Text(), QStringLiteral("twolines"));
        dialog->txtReportDescription->SetText(QString(800, QLatin1Char('r')));
        EXPECT_EQ(dialog->txtReportDescription->Text().size(), WNDReportOptions::kRecipientLimit);
        // The recipient keeps its line breaks but loses the tab.
        dialog->txtReportDescription->SetText(QStringLiteral("To:\tJane\nACME"));
        EXPECT_EQ(dialog->txtReportDescription->Text(), QStringLiteral("To:Jane\nACME"));
        dialog->PushButton1->click();
    });
    dialog->ShowMe(parent, t);
    EXPECT_EQ(RA::Recipient(*t), QStringLiteral("To:Jane\nACME"));
}

TEST_F(ReportDialogsTest, LogoIsFittedCentredAndNeverEnlarged) {
    struct Case {
        int w, h;
        QRect expected;
    };
    // The box is 255 by 84. A 510 by 84 logo is halved to 255 by 42 and starts at (84 - 42) / 2 =
    // 21. A 100 by 50 one fits and keeps its size, at 77 from the left because 77.5 is rounded
    // down. At 3000 by 2 the scaled height would be 0.17, so it is held at 1 pixel.
    const std::vector<Case> cases = {
        {510, 84, QRect(0, 21, 255, 42)},
        {1020, 336, QRect(0, 0, 255, 84)},
        {100, 50, QRect(77, 17, 100, 50)},
        {3000, 2, QRect(0, 41, 255, 1)},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(WNDReportOptions::FitLogo(Picture::Create(c.w, c.h), 255, 84), c.expected) << c.w << "x" << c.h;
    }
    // No picture gives an empty rectangle rather than a crash.
    EXPECT_EQ(WNDReportOptions::FitLogo(nullptr, 255, 84), QRect());

    // The preview draws the template's own logo there.
    auto t = std::make_shared<ReportTemplate>();
    t->Properties->SetValue(
        RA::kLogo, std::make_shared<TransportableFolderItem>(WriteImage(QStringLiteral("wide.png"), 510, 84, Qt::red)));
    WNDReportOptions* dialog = WNDReportOptions::Get();
    WhileShown(dialog, [dialog] {
        ASSERT_TRUE(qvtest::WaitUntil([dialog] { return dialog->CVLogo->isVisible(); }));
        dialog->CVLogo->grab(); // paints now, exposed or not
        const QImage shot = dialog->CVLogo->LastPaint();
        // Makes sure that the pixels read next lie inside the picture.
        ASSERT_GE(shot.width(), 255) << shot.width() << "x" << shot.height();
        // The 510 by 84 logo covers rows 21 to 62 of the canvas, so row 40 is red and row 10 is
        // background.
        EXPECT_EQ(QColor(shot.pixel(100, 40)), QColor(Qt::red));
        EXPECT_NE(QColor(shot.pixel(100, 10)), QColor(Qt::red)); // above the fitted logo
        dialog->PushButton2->click();
    });
    dialog->ShowMe(parent, t);
}

TEST_F(ReportDialogsTest, LogoChoicesAndFallbacks) {
    // The widths tell the logos apart in the checks below: 40 is the template's own, 30 the
    // company's.
    const QString own = WriteImage(QStringLiteral("own.png"), 40, 20, Qt::blue);
    const QString company = WriteImage(QStringLiteral("company.jpg"), 30, 30, Qt::green);
    const QString fake = qvtest::WriteHomeFile(QStringLiteral("fake.png"), "this is no picture");
    // A huge PNG header: decoding would need far more than the limit allows.
    QImage big(12000, 12000, QImage::Format_Mono);
    // At one bit per pixel this takes 18,000,000 bytes to build, while 32 bits per pixel would
    // need 576,000,000. Being uniform, it also compresses to a small file.
    big.fill(0);
    const QString huge = QDir(qvtest::Home()).filePath(QStringLiteral("huge.png"));
    ASSERT_TRUE(big.save(huge));
    // Set for the whole test, so the company logo is there as a fallback in each case below.
    Preferences::SetFolderItemValue(QStringLiteral("Company_Logo"), company);

    // OK without changes keeps the template's own logo.
    auto withOwn = std::make_shared<ReportTemplate>();
    withOwn->Properties->SetValue(RA::kLogo, std::make_shared<TransportableFolderItem>(own));
    WNDReportOptions* dialog = WNDReportOptions::Get();
    WhileShown(dialog, [dialog] {
        ASSERT_TRUE(dialog->Logo());
        EXPECT_EQ(dialog->Logo()->Width(), 40);
        dialog->PushButton1->click();
    });
    dialog->ShowMe(parent, withOwn);
    qvtest::Pump(10);
    EXPECT_EQ(RA::OwnLogoFile(*withOwn), own);

    // An own logo file that is no picture: nothing to show, and OK keeps the file.
    auto withFake = std::make_shared<ReportTemplate>();
    withFake->Properties->SetValue(RA::kLogo, std::make_shared<TransportableFolderItem>(fake));
    dialog = WNDReportOptions::Get();
    WhileShown(dialog, [dialog] {
        // The company logo does not stand in for an own file that cannot be read; it is used when
        // the template names no file at all.
        EXPECT_FALSE(dialog->Logo());
        dialog->PushButton1->click();
    });
    dialog->ShowMe(parent, withFake);
    qvtest::Pump(10);
    EXPECT_EQ(RA::OwnLogoFile(*withFake), fake);

    // Without an own logo, the company logo shows and OK stores no file.
    auto plain = std::make_shared<ReportTemplate>();
    dialog = WNDReportOptions::Get();
    WhileShown(dialog, [dialog] {
        ASSERT_TRUE(dialog->Logo());
        EXPECT_EQ(dialog->Logo()->Width(), 30);
        // The shown picture and the chosen file are separate: the company logo appears, but no
        // file of the template's own is reported. OK would otherwise pin the company logo to this
        // template.
        EXPECT_EQ(dialog->Logofile(), QString());
        dialog->PushButton1->click();
    });
    dialog->ShowMe(parent, plain);
    qvtest::Pump(10);
    // The key is present but names no file, which reads back as no own logo.
    ASSERT_TRUE(plain->Properties->HasKey(RA::kLogo));
    EXPECT_EQ(RA::OwnLogoFile(*plain), QString());

    // Choosing: no file, a file that is no picture, a picture too large to
    // decode, then a good one.
    QStringList answers = {QString(), fake, huge, own};
    session.AnswerModals([&](const QString& kind, const QVariantMap& args) -> std::optional<QVariant> {
        if (kind == QLatin1String("file-open")) {
            EXPECT_EQ(args.value("prompt").toString(), QStringLiteral("Select a logo to add to your reports"));
            const QString next = answers.takeFirst();
            return next.isEmpty() ? QVariant() : QVariant(next);
        }
        return QVariant();
    });
    // The counts below start from zero, so the two entries expected are those of the two files
    // that cannot be used.
    Dialogs::ClearMessageLog();
    auto choosing = std::make_shared<ReportTemplate>();
    dialog = WNDReportOptions::Get();
    WhileShown(dialog, [dialog] {
        // The template has no logo, so this is the company's. Comparing the pointers shows that a
        // failed choice keeps the very same picture.
        const PicturePtr before = dialog->Logo();
        dialog->PBSelectLogo->click(); // cancelled
        EXPECT_EQ(dialog->Logo(), before);
        EXPECT_TRUE(Dialogs::MessageLog().isEmpty());
        dialog->PBSelectLogo->click(); // no picture
        dialog->PBSelectLogo->click(); // too large
        EXPECT_EQ(dialog->Logo(), before);
        EXPECT_EQ(dialog->Logofile(), QString());
        // One message for each unusable file and none for the cancelled chooser. The ASSERT guards
        // the at(0) calls.
        ASSERT_EQ(Dialogs::MessageLog().size(), 2);
        EXPECT_EQ(Dialogs::MessageLog().at(0).message, QStringLiteral("Can not open image file"));
        EXPECT_TRUE(Dialogs::MessageLog().at(0).explanation.contains(QStringLiteral("JPEG or PNG")));
        dialog->PBSelectLogo->click(); // good
        EXPECT_EQ(dialog->Logo()->Width(), 40);
        dialog->PushButton1->click();
    });
    dialog->ShowMe(parent, choosing);
    EXPECT_EQ(RA::OwnLogoFile(*choosing), own);
}

// ---- save progress

TEST_F(ReportDialogsTest, SaveProgressFollowsTheWriterAndNeverStopsIt) {
    SaveProgressIndicator bar;
    struct Case {
        int maximum;
        double fraction;
        int value;
    };
    // The value is maximum times fraction with the remainder cut off: 100 at 0.999 is 99.9 and
    // shows 99, so the bar is not full before the write ends. A maximum of 0 stays at 0. The false
    // returned each time lets the writer go on.
    for (const Case& c :
         std::vector<Case>{{100, 0.5, 50}, {100, 0.999, 99}, {100, 1.0, 100}, {0, 0.7, 0}, {1, 0.99, 0}}) {
        bar.SetMaximum(c.maximum);
        EXPECT_FALSE(bar.UpdateProgress(c.fraction));
        EXPECT_EQ(bar.Value(), c.value) << c.maximum << " " << c.fraction;
    }
    Dialogs::ClearMessageLog();
    bar.SetMaximum(100);
    bar.SetValue(30);
    bar.ErrorOccurred(PDFDocumentException(QStringLiteral("Could not find font \"Nowhere.\""), 7));
    ASSERT_EQ(Dialogs::MessageLog().size(), 1);
    EXPECT_EQ(Dialogs::MessageLog().at(0).message, QStringLiteral("Could not find font \"Nowhere.\""));
    // An error is told but does not move the bar.
    EXPECT_EQ(bar.Value(), 30);

    // As the listener of a real write: the bar ends full and the file is whole.
    PDFDocument doc;
    for (int i = 0; i < 3; ++i) {
        auto page = std::make_shared<PDFPage>(200, 200);
        page->Append(std::make_shared<PDFRectangle>(10, 10, 50, 50));
        doc.AppendPage(page);
    }
    PDFDocumentWriter writer;
    writer.SourceDocument = &doc;
    const QString path = QDir(qvtest::Home()).filePath(QStringLiteral("progress.pdf"));
    // Starts from 0 so that the final 100 must come from the writer's own progress calls; the
    // maximum is still 100 from above.
    bar.SetValue(0);
    ASSERT_TRUE(writer.WriteToFile(path, &bar));
    EXPECT_EQ(bar.Value(), 100);
    QByteArray out;
    // A separate program reads the file, so its structure is checked without relying on the code
    // that wrote it.
    ASSERT_EQ(qvtest::RunProgram(qvtest::RequireTool(QStringLiteral("pdfinfo")), {path}, &out), 0);
    EXPECT_TRUE(QString::fromUtf8(out).contains(QRegularExpression(QStringLiteral("Pages:\\s+3\\n"))))
        << out.toStdString();
}

// The PDF classes' failures reach the window in the user's language: a write
// that cannot find its font shows the installed translation of the message.
TEST_F(ReportDialogsTest, SaveProgressShowsAPdfFailureInTheInstalledLanguage) {
    Localization::InstallTranslations(
        QString(), {{QStringLiteral("PDFStrings.kCouldNotFindFont"), QStringLiteral("Schrift \"%1\" fehlt.")}});
    // Runs on every way out, a failed ASSERT included, so the translation does not leak into later
    // tests.
    const auto untranslate = qScopeGuard([] { Localization::ClearTranslations(); });
    PDFDocument doc;
    auto page = std::make_shared<PDFPage>(200, 200);
    // The message quotes this font name in place of %1. The test depends on no such font being
    // found.
    page->Append(std::make_shared<PDFText>(QStringLiteral("x"), QStringLiteral("Nowhere Sans"), 12, 10, 10));
    doc.AppendPage(page);
    PDFDocumentWriter writer;
    writer.SourceDocument = &doc;
    const QString path = QDir(qvtest::Home()).filePath(QStringLiteral("nofont.pdf"));
    SaveProgressIndicator bar;
    Dialogs::ClearMessageLog();
    EXPECT_FALSE(writer.WriteToFile(path, &bar));
    // The bar is the listener here, and the failure is shown once, by it, not a second time by the
    // writer.
    ASSERT_EQ(Dialogs::MessageLog().size(), 1);
    EXPECT_EQ(Dialogs::MessageLog().at(0).message, QStringLiteral("Schrift \"Nowhere Sans\" fehlt."));
    EXPECT_EQ(writer.ErrorString(), Dialogs::MessageLog().at(0).message);
    // A failed write leaves no partial file behind.
    EXPECT_FALSE(QFile::exists(path));
}
