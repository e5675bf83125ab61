// The options menus of list cells on the private desktop, as a keyboard user
// and a screen reader's user reach them: the Termquarry import done by keys
// alone (every key pressed through the X server) and by an assistive tool's
// actions alone (sent over the accessibility bus by a real client), and
// every options column of the program (Termquarry's websites, Preferences'
// Analytics profiles, the report's check dates) opened by each of its keys,
// the choice told to the listening reader with what the cell paints.

#include "../../desktop/XKeys.h"
#include "AtSpiFixture.h"
#include "CompanionFixtures.h"
#include "PaintedTexts.h"

#include "prefs/FilterDetails.h"
#include "prefs/Preferences.h"
#include "prefs/TransportableArray.h"

#include "ui/companions/WNDTermquarry.h"
#include "ui/prefs/WNDPreferences.h"
#include "ui/reports/WNDReports.h"
#include "widgets/accessibility/ListKeys.h"
#include "widgets/lists/MegaListbox.h"
#include "widgets/lists/cLSTWebSites.h"

#include <QFile>
#include <QMenu>
#include <QPushButton>
#include <QTimer>
#include <QWindow>

namespace {

using namespace atspi;

// The menu that shows now, or nullptr.
QMenu* ShownMenu() {
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    return menu && menu->isVisible() ? menu : nullptr;
}

QString CurrentItem(QMenu* menu) {
    return menu && menu->activeAction() ? menu->activeAction()->text() : QString();
}

// Down or Up in the menu that shows until its current item reads `item`,
// then Return; each key waits for the move it makes. False (and why in the
// test's log) when the item was never reached.
bool ChooseByKeys(const QString& item) {
    QMenu* menu = ShownMenu();
    if (!menu || !qvtest::WaitUntil([&] { return menu->activeAction() != nullptr; })) {
        ADD_FAILURE() << "the menu shows no current item";
        return false;
    }
    QStringList items;
    for (QAction* a : menu->actions()) {
        items << a->text();
    }
    const int want = int(items.indexOf(item));
    if (want < 0) {
        ADD_FAILURE() << item.toStdString() << " is not among " << items.join(" | ").toStdString();
        return false;
    }
    for (int i = 0; i <= items.size() && CurrentItem(menu) != item; ++i) {
        const QString before = CurrentItem(menu);
        xkeys::Press(items.indexOf(before) < want ? "Down" : "Up");
        if (!qvtest::WaitUntil([&] { return ShownMenu() != menu || CurrentItem(menu) != before; })) {
            ADD_FAILURE() << "the arrow never moved from " << before.toStdString();
            return false;
        }
    }
    if (CurrentItem(menu) != item) {
        ADD_FAILURE() << "the arrows stopped at " << CurrentItem(menu).toStdString();
        return false;
    }
    xkeys::Press("Return");
    return qvtest::WaitUntil([&] { return !ShownMenu(); });
}

// What the list paints inside the cell, as the user sees it.
QString PaintedInCell(ListBox* list, int row, int column) {
    qvtest::PaintedTexts texts;
    const QSize size = list->viewport()->size();
    {
        Graphics g(&texts, size.width(), size.height());
        list->PaintContent(g, QRect(QPoint(0, 0), size));
        g.Flush();
    }
    const QRect cell = list->CellRect(row, column).translated(-list->viewport()->pos());
    QStringList inside;
    for (const qvtest::PaintedTexts::Line& line : texts.lines) {
        if (cell.contains(line.baseline.toPoint()) && !line.text.trimmed().isEmpty()) {
            inside << line.text.trimmed();
        }
    }
    return inside.join(QLatin1Char(' '));
}

QString CellName(ListBox* list, int row, int column) {
    QAccessibleInterface* face = QAccessible::queryAccessibleInterface(list);
    QAccessibleInterface* cell = face && face->tableInterface() ? face->tableInterface()->cellAt(row, column) : nullptr;
    return cell ? cell->text(QAccessible::Name) : QStringLiteral("(no cell)");
}

// The names heard for the list's cell in its name-change events, in order.
QStringList RenamesOf(const QJsonArray& events, const QString& listName, int row, int column) {
    QStringList out;
    for (const QJsonValue& v : events) {
        const QJsonObject e = v.toObject();
        const QJsonArray cell = e.value("cell").toArray();
        if (e.value("type").toString().startsWith(QLatin1String("object:property-change:accessible-name")) &&
            e.value("parent").toString() == listName && cell.size() == 2 && cell[0].toInt() == row &&
            cell[1].toInt() == column) {
            out << e.value("name").toString();
        }
    }
    return out;
}

class DesktopCellMenus : public DesktopAtSpi {
protected:
    void SetUp() override {
        DesktopAtSpi::SetUp();
        if (IsSkipped()) {
            return;
        }
        // The cells' menus are the real ones, answered by keys and actions.
        session.AnswerModals([](const QString&, const QVariantMap&) { return std::optional<QVariant>(); });
        // The pointer rests out of the way, as a keyboard user's does: a
        // menu that opens under it follows it instead of the keys.
        ASSERT_EQ(xkeys::Xdotool({QStringLiteral("mousemove"), QStringLiteral("0"), QStringLiteral("0")}), 0);
    }
    // The Termquarry window over the seeded main window, its websites read.
    WNDTermquarry* OpenTermquarry(bool byKeys) {
        companiontest::MakeTermquarry();
        WNDMain* main = OpenSeededAlone();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(main, qvtest::kHangMs));
        if (byKeys) {
            EXPECT_TRUE(xkeys::ActivateForKeys(main));
            EXPECT_TRUE(xkeys::ChooseMenuItem(main, "alt+w", QStringLiteral("Termquarry..."), [] {
                QWidget* w = QApplication::activeWindow();
                return w ? w->windowTitle().toStdString() : std::string("no window");
            }));
        } else {
            EXPECT_TRUE(app->DoMenuCommand(QStringLiteral("WindowTellmoorTermquarry")));
        }
        WNDTermquarry* w = nullptr;
        EXPECT_TRUE(qvtest::WaitUntil([&] {
            w = WNDTermquarry::Peek();
            return w && w->isVisible() && !w->Reading() && w->LSTTermquarrys->ListCount() == 3;
        }));
        EXPECT_TRUE(w && QTest::qWaitForWindowExposed(w, qvtest::kHangMs));
        return w;
    }
    QString Keywords(qint64 site) {
        return Sql(QStringLiteral("SELECT group_concat(keyword,'|') FROM (SELECT keyword FROM keywords "
                                  "WHERE urlid=%1 ORDER BY keyword)")
                       .arg(site));
    }
};

// Alpha's own, and those of the two Termquarry websites given to it (a
// keyword in another letter case is another keyword).
const char* const kAlphaKeywords =
    "Blue Widgets|blue hats|blue widgets|cheap shoes|green socks|o'neill boots|red shoes|red widgets";

} // namespace

// Opened from the Window menu, the list reached by Tab, each row's website
// cell reached by the arrows and its menu opened by another of the keys, the
// website chosen by the arrows and Return, and Import pressed by Return, the
// window's default button: the keywords are stored.
TEST_F(DesktopCellMenus, TheTermquarryImportIsDoneByKeysAlone) {
    WNDTermquarry* w = OpenTermquarry(true);
    ASSERT_NE(w, nullptr);
    ASSERT_TRUE(qvtest::WaitUntil([&] { return xkeys::KeysGoTo(w); }));
    MegaListbox* list = w->LSTTermquarrys;
    ASSERT_TRUE(xkeys::TabTo(list));
    xkeys::Press("Down");
    ASSERT_TRUE(qvtest::WaitUntil([&] { return list->ListIndex() == 0; }));
    const struct {
        const char* key;
        QString website;
    } rows[] = {{"space", QStringLiteral("http://www.alpha.test")},
                {"alt+Down", QStringLiteral("http://www.alpha.test")},
                {"F4", QStringLiteral("https://gamma.test")}};
    for (int row = 0; row < 3; ++row) {
        SCOPED_TRACE(rows[row].key);
        ASSERT_EQ(list->ListIndex(), row);
        while (ListKeys::CurrentColumn(list) != 2) {
            const int before = ListKeys::CurrentColumn(list);
            xkeys::Press("Right");
            ASSERT_TRUE(qvtest::WaitUntil([&] { return ListKeys::CurrentColumn(list) != before; }));
        }
        xkeys::Press(rows[row].key);
        ASSERT_TRUE(qvtest::WaitUntil([] { return ShownMenu() && ShownMenu()->activeAction(); })) << "no menu opened";
        EXPECT_EQ(CurrentItem(ShownMenu()).toStdString(), "none") << "the keyboard starts on what the cell shows";
        ASSERT_TRUE(ChooseByKeys(rows[row].website));
        ASSERT_TRUE(qvtest::WaitUntil([&] { return list->Cell(row, 2) == rows[row].website; }));
        EXPECT_TRUE(list->hasFocus()) << "the keyboard is back in the list";
        if (row < 2) {
            xkeys::Press("Down");
            ASSERT_TRUE(qvtest::WaitUntil([&] { return list->ListIndex() == row + 1; }));
        }
    }
    // The menu opened again starts on the website the cell shows; Escape
    // leaves it as it was.
    xkeys::Press("F4");
    ASSERT_TRUE(qvtest::WaitUntil([] { return ShownMenu() && ShownMenu()->activeAction(); }));
    EXPECT_EQ(CurrentItem(ShownMenu()).toStdString(), "https://gamma.test");
    xkeys::Press("Escape");
    ASSERT_TRUE(qvtest::WaitUntil([] { return !ShownMenu(); }));
    EXPECT_EQ(list->Cell(2, 2).toStdString(), "https://gamma.test") << "Escape changes nothing";

    QPointer<WNDTermquarry> window(w);
    ASSERT_TRUE(qvtest::WaitUntil([&] { return xkeys::KeysGoTo(w); }));
    xkeys::Press("Return");
    ASSERT_TRUE(qvtest::WaitUntil([&] { return !window; })) << "the import never ended";
    EXPECT_EQ(Keywords(alpha).toStdString(), kAlphaKeywords);
}

// The same import by an assistive tool's actions alone: each website cell's
// ShowMenu or Press, the website's menu item's Press, then Import's Press.
TEST_F(DesktopCellMenus, TheTermquarryImportIsDoneByAssistiveActionsAlone) {
    WNDTermquarry* w = OpenTermquarry(false);
    ASSERT_NE(w, nullptr);
    MegaListbox* list = w->LSTTermquarrys;
    const QString table = QAccessible::queryAccessibleInterface(list)->text(QAccessible::Name);
    const Reading r = Read();
    ASSERT_TRUE(r.error.isEmpty()) << r.error.toStdString();
    const QJsonObject node = Named(Frame(r, w), QStringLiteral("table"), table);
    ASSERT_FALSE(node.isEmpty()) << table.toStdString();
    const QJsonArray kinds = node.value("table").toObject().value("kinds").toArray();
    ASSERT_EQ(kinds.size(), 3);
    for (int row = 0; row < 3; ++row) {
        const QJsonObject cell = kinds[row].toArray()[2].toObject();
        const QStringList actions = Strings(cell.value("actions").toArray());
        EXPECT_TRUE(actions.contains(QStringLiteral("ShowMenu")) && actions.contains(QStringLiteral("Press")))
            << actions.join(", ").toStdString();
        EXPECT_FALSE(Strings(kinds[row].toArray()[1].toObject().value("actions").toArray()).contains("ShowMenu"))
            << "a cell without options opens no menu";
    }

    const QStringList websites = {QStringLiteral("http://www.alpha.test"), QStringLiteral("http://www.alpha.test"),
                                  QStringLiteral("https://gamma.test")};
    for (int row = 0; row < 3; ++row) {
        SCOPED_TRACE(row);
        const Reading acted = RunClient({QStringLiteral("--act-cell"), table, QString::number(row), QStringLiteral("2"),
                                         row == 1 ? QStringLiteral("Press") : QStringLiteral("ShowMenu"),
                                         QStringLiteral("--act-when-shown"), websites[row], QStringLiteral("Press"),
                                         QStringLiteral("--no-tree")});
        ASSERT_TRUE(acted.error.isEmpty()) << acted.error.toStdString();
        ASSERT_EQ(acted.pressed.size(), 2);
        EXPECT_TRUE(acted.pressed[0].toObject().value("done").toBool());
        EXPECT_TRUE(acted.pressed[1].toObject().value("done").toBool())
            << QJsonDocument(acted.pressed).toJson(QJsonDocument::Compact).toStdString();
        ASSERT_TRUE(qvtest::WaitUntil([&] { return list->Cell(row, 2) == websites[row] && !ShownMenu(); }));
        EXPECT_EQ(list->ListIndex(), row) << "the action took the keyboard to its row";
    }
    QPointer<WNDTermquarry> window(w);
    const Reading imported = Act(w->PushButton1->text(), QStringLiteral("Press"));
    ASSERT_TRUE(imported.error.isEmpty()) << imported.error.toStdString();
    EXPECT_TRUE(imported.pressed.at(0).toObject().value("done").toBool());
    ASSERT_TRUE(qvtest::WaitUntil([&] { return !window; })) << "the import never ended";
    EXPECT_EQ(Keywords(alpha).toStdString(), kAlphaKeywords);
}

// Every options column of the program, opened by each of its keys through
// the X server from the cell that has the keyboard: the menu opens below the
// cell, the choice made by the arrows and Return is the cell's, and the
// listening reader hears the cell renamed to what it now paints.
TEST_F(DesktopCellMenus, EveryOptionsColumnOpensByEachKeyAndTellsTheChoice) {
    companiontest::MakeTermquarry();
    WNDMain* main = OpenSeededAlone();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(main, qvtest::kHangMs));
    struct Column {
        QString what;
        std::function<MegaListbox*()> open;
        int column;
    };
    const std::vector<Column> columns = {
        {QStringLiteral("Termquarry's websites"),
         [this] {
             EXPECT_TRUE(app->DoMenuCommand(QStringLiteral("WindowTellmoorTermquarry")));
             WNDTermquarry* w = nullptr;
             EXPECT_TRUE(qvtest::WaitUntil([&] {
                 w = WNDTermquarry::Peek();
                 return w && w->isVisible() && !w->Reading() && w->LSTTermquarrys->ListCount() == 3;
             }));
             return w ? w->LSTTermquarrys : nullptr;
         },
         2},
        {QStringLiteral("Preferences' Analytics profiles"),
         [] {
             WNDPreferences* prefs = WNDPreferences::Get();
             prefs->Show(4);
             QFile accounts(QStringLiteral(QV_SOURCE_DIR "/../tests/analytics/fixtures/accounts.xml"));
             EXPECT_TRUE(accounts.open(QIODevice::ReadOnly));
             // The account's answer, as the sign-in hands it to the pane.
             prefs->sockGaAPI_ParseAccountDetails(QString::fromUtf8(accounts.readAll()));
             return static_cast<MegaListbox*>(prefs->LSTWebSites);
         },
         1},
        {QStringLiteral("the report's check dates"),
         [this] {
             // A second check, so that there are two dates to choose from.
             EXPECT_TRUE(db()->SQLExecute(
                 QStringLiteral("INSERT INTO checks (urlId,keywordId,seId,found,rank,foundurl,title,dateChecked) "
                                "VALUES(?,?,?,1,9,'http://www.alpha.test/x','T','2012-02-03 04:05:06')"),
                 {alpha, kw.value(QStringLiteral("red shoes")), FirstEngine()}));
             db()->CommitDB();
             // A saved filter, which a new report starts with.
             auto filters = std::make_shared<TransportableArray>();
             auto filter = std::make_shared<FilterDetails>();
             filter->FIltername = QStringLiteral("Top Ten");
             filter->Where = QStringLiteral("rank < 11");
             filter->Columns = QStringLiteral("keyword,rank");
             filters->Append(filter);
             Preferences::SetObjectValue(QStringLiteral("Filters"), filters);
             WNDReports::Get()->ShowMe(alpha);
             WNDReports* reports = WNDReports::Peek();
             return reports ? reports->LSTFilters : nullptr;
         },
         1},
    };
    for (const Column& c : columns) {
        SCOPED_TRACE(c.what.toStdString());
        MegaListbox* list = c.open();
        ASSERT_NE(list, nullptr);
        ASSERT_TRUE(list->isEnabled());
        ASSERT_NE(list->ColumnOptions(c.column), nullptr);
        ASSERT_GE(list->ListCount(), 1);
        const QStringList options = list->ColumnOptions(c.column)->Options;
        ASSERT_GE(options.size(), 2);
        Window* window = static_cast<Window*>(list->window());
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window, qvtest::kHangMs));
        const QString listName = QAccessible::queryAccessibleInterface(list)->text(QAccessible::Name);

        int step = 0;
        for (const char* key : {"space", "alt+Down", "F4"}) {
            SCOPED_TRACE(key);
            ASSERT_TRUE(xkeys::ActivateForKeys(window));
            list->setFocus(Qt::TabFocusReason);
            ASSERT_TRUE(qvtest::WaitUntil([&] { return list->hasFocus(); }));
            list->SetListIndex(0);
            ListKeys::SetCurrentColumn(list, c.column);
            qvtest::Pump(5);
            // Each key chooses another option than the cell shows.
            const int now = int(options.indexOf(list->Cell(0, c.column)));
            const QString choice = options.value((std::max(now, 0) + 1 + step++) % options.size());
            EventEar ear(window->Content());
            const QString begun = ear.Begin();
            ASSERT_TRUE(begun.isEmpty()) << begun.toStdString();
            const QRect cell(list->mapToGlobal(list->CellRect(0, c.column).topLeft()),
                             list->CellRect(0, c.column).size());
            xkeys::Press(key);
            ASSERT_TRUE(qvtest::WaitUntil([] { return ShownMenu() != nullptr; })) << "no menu opened";
            const QRect menuAt = ShownMenu()->geometry();
            ASSERT_TRUE(ChooseByKeys(choice));
            EXPECT_LE(std::abs(menuAt.top() - cell.bottom()), 4)
                << "the menu opens below the cell, not at the mouse: " << menuAt.top() << " for " << cell.bottom();
            ASSERT_TRUE(qvtest::WaitUntil([&] { return !ShownMenu() && list->hasFocus(); }));
            ASSERT_TRUE(ear.Sync());
            QString error;
            const QJsonArray events = ear.End(&error);
            ASSERT_TRUE(error.isEmpty()) << error.toStdString();

            const QString painted = PaintedInCell(list, 0, c.column);
            EXPECT_EQ(CellName(list, 0, c.column).trimmed().toStdString(), painted.toStdString());
            const QStringList renamed = RenamesOf(events, listName, 0, c.column);
            EXPECT_EQ(renamed.value(renamed.size() - 1).trimmed().toStdString(), painted.toStdString())
                << QJsonDocument(events).toJson(QJsonDocument::Compact).toStdString();
            EXPECT_FALSE(Focused(events).filter(QStringLiteral("%1 0,%2").arg(listName).arg(c.column)).isEmpty())
                << "the cell is told again as the keyboard comes back to it: "
                << Focused(events).join(" | ").toStdString();
        }
        if (auto* reports = qobject_cast<WNDReports*>(window)) {
            reports->SetSaved(); // closing asks nothing
        }
        window->CloseWindowNow(true);
        qvtest::Pump(5);
    }
}
