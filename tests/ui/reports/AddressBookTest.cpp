/*
 * Checks how vCard files in a folder become contacts and groups, and how the address book window
 * lists, searches and lays them out. Small helpers build vCard text and write it to disk; a test
 * then constructs the book or opens the window, so the files have to exist before the step meant
 * to read them. The window tests drive the controls themselves: choosing a group row fills the
 * card list, search text narrows it, and the count label follows. They share the default folder's
 * path and the window from Get(), so each closes that window before it ends.
 */
#include "reports/AddressBook.h"
#include "TestSupport.h"
#include "runtime/Dialogs.h"
#include "runtime/Folders.h"
#include "runtime/RuntimeException.h"
#include "ui/reports/WNDAddressBook.h"
#include "widgets/controls/Splitter.h"
#include "widgets/lists/MegaListbox.h"
#include "widgets/platform/HISearchField.h"

#include <QAccessible>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QMouseEvent>
#include <QScrollBar>
#include <QTextDocument>
#include <QTextEdit>
#include <gtest/gtest.h>

namespace {

// A null argument leaves its line out, while an empty but non-null one would still write the
// property with no value. The defaults are null, so Card("2", "Bryant;Joe;;;") has neither ORG nor
// FN. Values go in as given: the caller does the escaping and folding.
QString Card(const QString& uid, const QString& n, const QString& org = QString(), const QString& fn = QString()) {
    QString c = QStringLiteral("BEGIN:VCARD\r\nVERSION:4.0\r\nUID:urn:uuid:%1\r\n").arg(uid);
    if (!n.isNull()) {
        c += QStringLiteral("N:%1\r\n").arg(n);
    }
    if (!fn.isNull()) {
        c += QStringLiteral("FN:%1\r\n").arg(fn);
    }
    if (!org.isNull()) {
        c += QStringLiteral("ORG:%1\r\n").arg(org);
    }
    return c + QStringLiteral("END:VCARD\r\n");
}

// Members are bare uids; the urn:uuid: prefix added here has to match the one Card writes, or no
// member would find its card. Lines end in LF alone where Card uses CRLF, so the book is read with
// both endings.
QString Group(const QString& name, const QStringList& members) {
    QString c = QStringLiteral("BEGIN:VCARD\nVERSION:4.0\nKIND:group\nFN:%1\n").arg(name);
    for (const QString& m : members) {
        c += QStringLiteral("MEMBER:urn:uuid:%1\n").arg(m);
    }
    return c + QStringLiteral("END:VCARD\n");
}

// An ASSERT in a helper returns from the helper only, so a failed open is reported but the calling
// test runs on. The file closes when f goes out of scope, which puts the bytes on disk before the
// caller reads the folder.
void Write(const QString& folder, const QString& name, const QByteArray& bytes) {
    QDir().mkpath(folder);
    QFile f(QDir(folder).filePath(name));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// The book of the examples: three groups (two of one name), five cards.
QString MakeBook() {
    const QString folder = AddressBook::DefaultFolder();
    Write(folder, QStringLiteral("a-people.vcf"),
          (Card(QStringLiteral("1"), QStringLiteral("Lee;Ann;;;"), QStringLiteral("Andes Ltd;Sales")) +
           Card(QStringLiteral("2"), QStringLiteral("Bryant;Joe;;;")) +
           // folded line, escaped comma and semicolon
           Card(QStringLiteral("3"), QStringLiteral("M\\;ller;Z\r\n oe;;;"), QStringLiteral("Andes\\, Inc.")) +
           Card(QStringLiteral("4"), QStringLiteral(";Ann;;;")) + Card(QStringLiteral("5"), QStringLiteral("Lee;;;;")))
              .toUtf8());
    // "art" has no members and the second "Bank" names a uid that no card has, which covers the
    // empty group and the dangling member.
    Write(folder, QStringLiteral("b-groups.vcf"),
          (Group(QStringLiteral("clients"), {"1", "2"}) + Group(QStringLiteral("Bank"), {"3"}) +
           Group(QStringLiteral("art"), {}) + Group(QStringLiteral("Bank"), {"4", "missing"}))
              .toUtf8());
    // Holds a card under another extension: if it were read, the book would have six contacts, not
    // five.
    Write(folder, QStringLiteral("notes.txt"), "BEGIN:VCARD\nN:Not;Read\nEND:VCARD\n");
    return folder;
}

QStringList Column(const MegaListbox* list, int column) {
    QStringList out;
    for (int i = 0; i < list->ListCount(); ++i) {
        out << list->Cell(i, column);
    }
    return out;
}

} // namespace

TEST(AddressBook, ReadsCardsAndGroupsFromVCardFiles) {
    MakeBook();
    AddressBook book;
    ASSERT_EQ(book.Contacts().size(), 5);
    EXPECT_EQ(book.Contacts()[0].FirstName, QStringLiteral("Ann"));
    EXPECT_EQ(book.Contacts()[0].LastName, QStringLiteral("Lee"));
    // ORG is "Andes Ltd;Sales"; only the part before the first unescaped semicolon is the company.
    EXPECT_EQ(book.Contacts()[0].CompanyName, QStringLiteral("Andes Ltd"));
    // The file holds N:M\;ller;Z, a line break, a space, then oe. Unfolding drops the break and
    // that one space, giving "Zoe", and the escaped semicolon stays inside the last name instead
    // of splitting it.
    EXPECT_EQ(book.Contacts()[2].LastName, QStringLiteral("M;ller"));
    EXPECT_EQ(book.Contacts()[2].FirstName, QStringLiteral("Zoe"));
    EXPECT_EQ(book.Contacts()[2].CompanyName, QStringLiteral("Andes, Inc."));
    ASSERT_EQ(book.Groups().size(), 4);
    EXPECT_EQ(book.Groups()[0].Contacts.size(), 2);
    EXPECT_EQ(book.Groups()[3].Contacts.size(), 1); // an unknown member is left out

    // No folder: an empty book. A file too large: an error to show.
    EXPECT_TRUE(AddressBook(QDir(qvtest::Home()).filePath(QStringLiteral("none"))).Contacts().isEmpty());
    const QString big = QDir(qvtest::Home()).filePath(QStringLiteral("big"));
    QDir().mkpath(big);
    QFile f(QDir(big).filePath(QStringLiteral("huge.vcf")));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // Resizing gives a file one byte over the limit without writing that much data.
    ASSERT_TRUE(f.resize(AddressBook::kMaxFileBytes + 1));
    f.close();
    // The braces matter: AddressBook(big); as a statement would declare a new variable named big,
    // built from the default folder, and the path would not be tested.
    EXPECT_THROW(AddressBook{big}, IOException);
}

TEST(AddressBook, WindowListsGroupsCardsAndSearches) {
    MakeBook();
    WNDAddressBook* w = WNDAddressBook::Get();
    w->ShowWindow();
    // "All", then the groups by name ignoring case; two of one name both.
    EXPECT_EQ(Column(w->LSTGroups, 0), (QStringList{"All", "art", "Bank", "Bank", "clients"}));
    // No group is chosen on opening, so the card list stays empty although the book has five
    // cards.
    EXPECT_EQ(w->LSTGroups->ListIndex(), -1);
    EXPECT_EQ(w->LSTnames->ListCount(), 0);
    EXPECT_EQ(w->lblCount->text(), QStringLiteral("0 cards")) << "never a word without its number";
    EXPECT_FALSE(w->txtNoCards->isVisible()) << "the book has cards";

    w->LSTGroups->SetListIndex(0); // All
    // First and last name are joined by one space that stays when either is missing, hence "Ann "
    // and " Lee". The rows keep the order of the cards in the file, unlike the groups, which are
    // sorted.
    EXPECT_EQ(Column(w->LSTnames, 0), (QStringList{"Ann Lee", "Joe Bryant", "Zoe M;ller", "Ann ", " Lee"}));
    EXPECT_EQ(Column(w->LSTnames, 1), (QStringList{"Andes Ltd", "", "Andes, Inc.", "", ""}));
    EXPECT_EQ(w->lblCount->text(), QStringLiteral("5 cards"));

    struct Case {
        const char* search;
        QStringList names;
        const char* count;
    };
    const std::vector<Case> cases = {
        {"an", {"Ann Lee", "Joe Bryant", "Ann "}, "3 cards"}, // the company Andes is not searched
        {"ZOE", {"Zoe M;ller"}, "1 card"},
        {"Ann Lee", {}, "0 cards"}, // names are searched one at a time
        {"", {"Ann Lee", "Joe Bryant", "Zoe M;ller", "Ann ", " Lee"}, "5 cards"},
    };
    // Matching ignores case and finds text anywhere in a name: "an" hits Ann twice and the middle
    // of Bryant. The searches follow one another in the same group, so the empty one at the end
    // also proves that the full list comes back.
    for (const Case& c : cases) {
        w->HISearchField1->SetText(QString::fromUtf8(c.search));
        EXPECT_EQ(Column(w->LSTnames, 0), c.names) << c.search;
        EXPECT_EQ(w->lblCount->text(), QString::fromUtf8(c.count)) << c.search;
    }
    // Another group clears the search.
    w->HISearchField1->SetText(QStringLiteral("zoe"));
    w->LSTGroups->SetListIndex(4); // clients
    EXPECT_EQ(w->HISearchField1->Text(), QString());
    EXPECT_EQ(Column(w->LSTnames, 0), (QStringList{"Ann Lee", "Joe Bryant"}));
    EXPECT_EQ(Column(w->LSTnames, 1), (QStringList{"Andes Ltd", ""}));
    w->LSTGroups->SetListIndex(1); // art: empty group
    EXPECT_EQ(w->lblCount->text(), QStringLiteral("0 cards"));
    // Taking the selection away has to empty the list as well, not leave the last group's cards
    // standing.
    w->LSTGroups->SetListIndex(-1);
    EXPECT_EQ(w->LSTnames->ListCount(), 0);
    EXPECT_EQ(w->lblCount->text(), QStringLiteral("0 cards"));
    w->CloseWindowNow();
    qvtest::Pump(10);
}

TEST(AddressBook, AnUnreadableBookShowsAnEmptyListAndSaysWhy) {
    const QString folder = AddressBook::DefaultFolder();
    Write(folder, QStringLiteral("big.vcf"), QByteArray());
    // Write has to create the file first, because resizing an unopened QFile works on an existing
    // file.
    QFile(QDir(folder).filePath(QStringLiteral("big.vcf"))).resize(AddressBook::kMaxFileBytes + 10);
    // Cleared before the window opens, so that entry 0 below is the message this window caused.
    Dialogs::ClearMessageLog();
    WNDAddressBook* w = WNDAddressBook::Get();
    w->ShowWindow();
    // The "All" row is there even when reading fails, so the list can still be used and simply
    // shows no cards.
    EXPECT_EQ(Column(w->LSTGroups, 0), QStringList{"All"});
    w->LSTGroups->SetListIndex(0);
    EXPECT_EQ(w->LSTnames->ListCount(), 0);
    ASSERT_FALSE(Dialogs::MessageLog().isEmpty());
    EXPECT_EQ(Dialogs::MessageLog().at(0).message, QStringLiteral("The address book could not be read."));
    EXPECT_TRUE(Dialogs::MessageLog().at(0).explanation.contains(QStringLiteral("big.vcf")));
    w->CloseWindowNow();
    qvtest::Pump(10);
}

TEST(AddressBook, AnEmptyBookSaysWhichFolderTheCardsAreReadFrom) {
    // No folder yet, then an empty one: the card list says where cards come
    // from, as a reader hears it too, and stays inside the list as it moves.
    const QString folder = AddressBook::DefaultFolder();
    // The order counts: the first pass needs the folder to be absent, and the second creates it
    // with a file that is not a vCard.
    for (bool made : {false, true}) {
        if (made) {
            QDir().mkpath(folder);
            Write(folder, QStringLiteral("notes.txt"), "not a card");
        }
        WNDAddressBook* w = WNDAddressBook::Get();
        w->ShowWindow();
        EXPECT_EQ(WNDAddressBook::CardsFolder(), folder);
        ASSERT_TRUE(w->txtNoCards->isVisible()) << made;
        const QString said = w->txtNoCards->toPlainText();
        EXPECT_TRUE(said.contains(QStringLiteral("vCard files (.vcf)"))) << said.toStdString();
        EXPECT_TRUE(said.endsWith(QDir::toNativeSeparators(folder))) << said.toStdString();
        QAccessibleInterface* read = QAccessible::queryAccessibleInterface(w->txtNoCards);
        ASSERT_NE(read, nullptr);
        EXPECT_EQ(read->text(QAccessible::Value), said);
        // All of it is drawn: wrapped inside the list, never past its edges.
        EXPECT_LE(w->txtNoCards->document()->idealWidth(), w->txtNoCards->viewport()->width());
        EXPECT_EQ(w->txtNoCards->verticalScrollBar()->maximum(), 0) << "no line below the list's end";
        EXPECT_EQ(w->lblCount->text(), QStringLiteral("0 cards"));
        w->LSTGroups->SetListIndex(0); // All
        EXPECT_EQ(w->lblCount->text(), QStringLiteral("0 cards"));
        EXPECT_TRUE(w->LSTnames->geometry().contains(w->txtNoCards->geometry())) << made;
        ASSERT_TRUE(w->Splitter1->MouseDown(5, 5));
        // The drag is measured from the point pressed, so going from x 5 to 85 asks the divider to
        // move 80 to the right.
        w->Splitter1->MouseDrag(5 + 80, 5);
        EXPECT_TRUE(w->LSTnames->geometry().contains(w->txtNoCards->geometry())) << "after the divider moved";
        w->CloseWindowNow();
        qvtest::Pump(10);
    }
    // A card arrives while the window is open: the next listing shows it and
    // the folder's words go.
    WNDAddressBook* w = WNDAddressBook::Get();
    w->ShowWindow();
    ASSERT_TRUE(w->txtNoCards->isVisible());
    // Written only after the window is open and showing its hint, so the card can appear only if
    // choosing a group reads the folder again.
    Write(folder, QStringLiteral("ann.vcf"), Card(QStringLiteral("9"), QStringLiteral("Lee;Ann;;;")).toUtf8());
    w->LSTGroups->SetListIndex(0);
    EXPECT_EQ(Column(w->LSTnames, 0), QStringList{"Ann Lee"});
    EXPECT_EQ(w->lblCount->text(), QStringLiteral("1 card"));
    EXPECT_FALSE(w->txtNoCards->isVisible());
    w->CloseWindowNow();
    qvtest::Pump(10);
}

TEST(AddressBook, ClickOnTheBackgroundGivesTheFocusBackToTheLastList) {
    MakeBook();
    WNDAddressBook* w = WNDAddressBook::Get();
    w->ShowWindow();
    w->activateWindow();
    w->LSTnames->setFocus();
    ASSERT_TRUE(qvtest::WaitUntil([w] { return w->LSTnames->HasFocus; }));
    // Sent while the card list has the focus. The group list takes the focus afterwards, yet the
    // click must return it to the card list, so what counts is the list focused at deactivation,
    // not the latest one.
    QEvent deactivate(QEvent::WindowDeactivate);
    QApplication::sendEvent(w, &deactivate);
    w->LSTGroups->setFocus();
    ASSERT_TRUE(qvtest::WaitUntil([w] { return w->LSTGroups->HasFocus; }));
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(300, 240), w->Content()->mapToGlobal(QPointF(300, 240)),
                      Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    // Sending the press straight to the content widget skips Qt's search for the child under the
    // pointer, so no list can take the click.
    QApplication::sendEvent(w->Content(), &press);
    EXPECT_TRUE(qvtest::WaitUntil([w] { return w->LSTnames->HasFocus; }));
    w->CloseWindowNow();
    qvtest::Pump(10);
}

TEST(AddressBook, DividerStopsAtItsLimits) {
    MakeBook();
    WNDAddressBook* w = WNDAddressBook::Get();
    w->ShowWindow();
    struct Case {
        int dragBy;
        int left; // the divider's left edge afterwards
    };
    // The drags build on each other. The first is held at 150, the second at 536 - 100 - 11 = 425,
    // and the third ends at 325, exactly 100 back from the limit, so the part of the second drag
    // beyond the limit is not carried over.
    for (const Case& c : std::vector<Case>{{-500, 150}, {+2000, 536 - 100 - 11}, {-100, 536 - 100 - 11 - 100}}) {
        ASSERT_TRUE(w->Splitter1->MouseDown(5, 5));
        w->Splitter1->MouseDrag(5 + c.dragBy, 5);
        EXPECT_EQ(w->Splitter1->x(), c.left) << c.dragBy;
        // The group list keeps its one-point gap to the divider; the card list starts after it.
        EXPECT_EQ(w->LSTGroups->x() + w->LSTGroups->width(), w->Splitter1->x() - 1) << c.dragBy;
        // With the divider at 150, the group list ends at 149 and the card list starts at 161.
        EXPECT_EQ(w->LSTnames->x(), w->Splitter1->x() + 11) << c.dragBy;
    }
    w->CloseWindowNow();
    qvtest::Pump(10);
}
