// The running windows read through AT-SPI by a real client, as a screen
// reader reads them: the lists' rows, the results table's cells by row and
// column, the tool bars' and drawn buttons' names, a press through the bus,
// and names on every button of the main, check and preferences windows.
// These run on the private desktop of tests/support/desktop-session.

#include "../../desktop/XKeys.h"
#include "AtSpiFixture.h"

#include "ui/check/WNDCheckRank.h"
#include "ui/competitors/WNDCompareGraph.h"
#include "ui/prefs/WNDPreferences.h"
#include "ui/reports/WNDReportEditor.h"
#include "ui/reports/WNDReports.h"
#include "widgets/accessibility/DrawnKeys.h"
#include "widgets/accessibility/ListKeys.h"
#include "widgets/controls/ActionBar.h"
#include "widgets/controls/GradientCanvas.h"
#include "widgets/controls/SpellCheckEditField.h"
#include "widgets/controls/cLSTLibraryList.h"
#include "widgets/lists/MegaListbox.h"
#include "widgets/lists/cLSTKeywords.h"
#include "widgets/lists/cLSTWebSites.h"

#include <QAccessible>
#include <QCursor>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QProcess>
#include <QRegularExpression>

namespace {

using namespace atspi;

// The rows of a list or table as the client read them, cells joined by tabs.
QStringList TableRows(const QJsonObject& node) {
    QStringList rows;
    const QJsonArray cells = node.value("table").toObject().value("cells").toArray();
    for (const QJsonValue& row : cells) {
        rows << Strings(row.toArray()).join('\t');
    }
    return rows;
}

// The same rows as the program gives them to any client in its own process
// (as many as the client reads): what the list paints, badges included, which
// the in-process tests hold to the painted texts. The bus must carry them as
// they are.
QStringList ListRows(ListBox* list, int max = 40) {
    QStringList rows;
    QAccessibleInterface* face = QAccessible::queryAccessibleInterface(list);
    QAccessibleTableInterface* table = face ? face->tableInterface() : nullptr;
    if (!table) {
        return {QStringLiteral("no table interface")};
    }
    for (int r = 0; r < std::min(list->ListCount(), max); ++r) {
        QStringList cells;
        for (int c = 0; c < list->ColumnCount(); ++c) {
            QAccessibleInterface* cell = table->cellAt(r, c);
            cells << (cell ? cell->text(QAccessible::Name) : QString());
        }
        rows << cells.join('\t');
    }
    return rows;
}

// Buttons of every kind must say what they do: the unnamed ones, with the
// names around them.
QStringList UnnamedButtons(const QJsonObject& node, const QStringList& path = {}) {
    static const QStringList roles = {"push button",  "toggle button", "check box",
                                      "radio button", "page tab",      "menu button"};
    const QString role = node.value("role").toString();
    const QStringList here = path + QStringList{role + ' ' + node.value("name").toString()};
    QStringList unnamed;
    if (roles.contains(role) && Showing(node) && node.value("name").toString().trimmed().isEmpty()) {
        unnamed << here.mid(std::max(0, int(here.size()) - 3)).join(QStringLiteral(" / "));
    }
    for (const QJsonValue& child : node.value("children").toArray()) {
        unnamed << UnnamedButtons(child.toObject(), here);
    }
    return unnamed;
}

} // namespace

TEST_F(DesktopAtSpi, MainWindowListsTableAndButtons) {
    WNDMain* w = OpenSeeded();
    AddEngines(); // the press below opens the check window
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w, qvtest::kHangMs));
    // The results come in over the loop's next turns.
    ASSERT_TRUE(qvtest::WaitUntil([&] { return w->LSTResults->ListCount() > 0; }));
    const Reading r = Read({mLocalization::kCheckRankings()});
    ASSERT_TRUE(r.error.isEmpty()) << r.error.toStdString();
    const QJsonObject frame = Frame(r, w);
    ASSERT_FALSE(frame.isEmpty()) << "no frame named " << w->windowTitle().toStdString();

    struct ListCase {
        ListBox* list;
        QString role;
    } lists[] = {{w->LSTWebSites, "table"}, {w->LSTKeyWORDS, "table"}, {w->LSTResults, "table"}};
    for (const ListCase& c : lists) {
        const QString name = c.list->accessibleName();
        ASSERT_FALSE(name.isEmpty()) << c.list->metaObject()->className();
        QJsonObject node = Named(frame, QStringLiteral("table"), name);
        if (node.isEmpty()) {
            node = Named(frame, QStringLiteral("list"), name);
        }
        ASSERT_FALSE(node.isEmpty()) << name.toStdString();
        const QJsonObject table = node.value("table").toObject();
        EXPECT_EQ(table.value("rows").toInt(), c.list->ListCount()) << name.toStdString();
        EXPECT_EQ(table.value("columns").toInt(), c.list->ColumnCount()) << name.toStdString();
        EXPECT_EQ(TableRows(node), ListRows(c.list)) << name.toStdString();
    }
    // The keywords list gives its keywords, the results table a keyword in its cell.
    EXPECT_TRUE(TableRows(Named(frame, "table", w->LSTKeyWORDS->accessibleName())).join('\n').contains("red shoes"));
    EXPECT_TRUE(TableRows(Named(frame, "table", w->LSTResults->accessibleName())).join('\n').contains("blue hats"));

    // The tool bar's buttons by name, and the press worked; the view bar's
    // buttons stay on or off, and read as a stock checkable button does.
    QStringList toolNames;
    QStringList toggleNames;
    for (const QJsonObject& bar : Find(frame, [](const QJsonObject& n) { return n.value("role") == "tool bar"; })) {
        for (const QJsonValue& child : bar.value("children").toArray()) {
            const QJsonObject b = child.toObject();
            if ((b.value("role") == "push button" || b.value("role") == "check box") && Showing(b)) {
                toolNames << b.value("name").toString();
                if (b.value("role") == "check box") {
                    toggleNames << b.value("name").toString();
                }
                EXPECT_FALSE(Strings(b.value("actions").toArray()).isEmpty())
                    << b.value("name").toString().toStdString();
            }
        }
    }
    for (QAction* a : w->TBMain1->actions()) {
        if (!a->isSeparator() && !a->text().isEmpty()) {
            EXPECT_TRUE(toolNames.contains(a->text())) << a->text().toStdString();
        }
    }
    // The action bars and the view bar give their buttons.
    for (const char* name : {"Add Web Site", "Delete Web Site", "Table", "Graph"}) {
        EXPECT_TRUE(toolNames.contains(QString::fromLatin1(name))) << name;
    }
    EXPECT_TRUE(toggleNames.contains(QStringLiteral("Graph"))) << toggleNames.join(',').toStdString();
    EXPECT_FALSE(toggleNames.contains(QStringLiteral("Add Web Site")));
    ASSERT_EQ(r.pressed.size(), 1);
    EXPECT_TRUE(r.pressed[0].toObject().value("done").toBool());
    EXPECT_TRUE(qvtest::WaitUntil([] { return WNDCheckRank::Exists() && WNDCheckRank::Get()->isVisible(); }));
    EXPECT_EQ(UnnamedButtons(frame), QStringList());
}

// An edited report and the editor of its header, read over the bus: every
// name the client reads is free of the title's "[*]" marker (the report's
// tool bar is named by its window), and the editor's text area is named by
// what it edits, not read as a bare "text".
TEST_F(DesktopAtSpi, AnEditedReportAndItsTextEditorAreReadWithoutMarkersAndNamed) {
    const auto [reports, editor] = OpenEditedReport();
    ASSERT_NE(reports, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(editor, qvtest::kHangMs));
    const Reading r = Read();
    ASSERT_TRUE(r.error.isEmpty()) << r.error.toStdString();

    const QList<QJsonObject> marked =
        Find(r.app, [](const QJsonObject& n) { return n.value("name").toString().contains(QStringLiteral("[*]")); });
    QStringList heard;
    for (const QJsonObject& n : marked) {
        heard << n.value("role").toString() + QLatin1Char(' ') + n.value("name").toString();
    }
    EXPECT_EQ(heard.join(QStringLiteral(" | ")).toStdString(), std::string());
    const QJsonObject reportFrame = Frame(r, reports);
    ASSERT_FALSE(reportFrame.isEmpty());
    EXPECT_FALSE(Named(reportFrame, QStringLiteral("tool bar"), QStringLiteral("Create Report: http://www.alpha.test"))
                     .isEmpty());
    const QJsonObject editorFrame = Frame(r, editor);
    ASSERT_FALSE(editorFrame.isEmpty());
    QStringList areas;
    for (const QJsonObject& n : Find(editorFrame, [](const QJsonObject& n) { return n.value("role") == "text"; })) {
        areas << n.value("name").toString();
    }
    EXPECT_EQ(areas.join(QStringLiteral(" | ")).toStdString(), "Header text");
    editor->setWindowModified(false);
    reports->SetSaved(); // closing asks nothing
}

TEST_F(DesktopAtSpi, CheckAndPreferencesWindowsAreNamedThroughout) {
    WNDCheckRank* check = OpenCheckWindow();
    WNDPreferences* prefs = WNDPreferences::Get();
    prefs->Show(0);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(check, qvtest::kHangMs));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(prefs, qvtest::kHangMs));
    const Reading r = Read();
    ASSERT_TRUE(r.error.isEmpty()) << r.error.toStdString();

    const QJsonObject checkFrame = Frame(r, check);
    ASSERT_FALSE(checkFrame.isEmpty()) << check->windowTitle().toStdString();
    EXPECT_EQ(checkFrame.value("role").toString().toStdString(), "dialog");
    EXPECT_EQ(UnnamedButtons(checkFrame), QStringList());
    const QJsonObject start = Named(checkFrame, QStringLiteral("push button"), check->BTNCheck->text());
    EXPECT_FALSE(start.isEmpty());
    // The websites to check, with alpha among them.
    bool alphaListed = false;
    for (const QJsonObject& t : Find(checkFrame, [](const QJsonObject& n) { return n.contains("table"); })) {
        alphaListed = alphaListed || TableRows(t).join('\n').contains("alpha.test");
    }
    EXPECT_TRUE(alphaListed);

    const QJsonObject prefsFrame = Frame(r, prefs);
    ASSERT_FALSE(prefsFrame.isEmpty()) << prefs->windowTitle().toStdString();
    EXPECT_EQ(prefsFrame.value("role").toString().toStdString(), "dialog");
    EXPECT_EQ(UnnamedButtons(prefsFrame), QStringList());
    EXPECT_FALSE(Find(prefsFrame, [](const QJsonObject& n) { return n.value("role") == "tool bar"; }).isEmpty());

    // Every window the client saw has a name.
    for (const QJsonValue& window : r.app.value("children").toArray()) {
        EXPECT_FALSE(window.toObject().value("name").toString().isEmpty())
            << window.toObject().value("role").toString().toStdString();
    }
}

// Each action a pane's button of Preferences offers an assistive tool (the
// Toggle a screen reader or a switch device sends, and Press) shows its pane,
// as a click does, with its button the one turned on; sent from another pane
// each time.
TEST_F(DesktopAtSpi, EveryActionOfAPreferencesPaneButtonShowsItsPane) {
    WNDPreferences* prefs = WNDPreferences::Get();
    prefs->Show(0);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(prefs, qvtest::kHangMs));
    ASSERT_TRUE(qvtest::WaitUntil([&] { return prefs->CurrentPanel() == 0; }));
    const Reading r = Read();
    ASSERT_TRUE(r.error.isEmpty()) << r.error.toStdString();
    const QJsonObject frame = Frame(r, prefs);
    ASSERT_FALSE(frame.isEmpty());
    const auto shownPane = [prefs](int pane) {
        for (int i = 0; i < prefs->TBPrefs1->Count(); ++i) {
            if (prefs->TBPrefs1->Item(i)->isChecked() != (i == pane)) {
                return false;
            }
        }
        return prefs->CurrentPanel() == pane;
    };
    for (int pane = 0; pane < prefs->TBPrefs1->Count(); ++pane) {
        const QString name = prefs->TBPrefs1->Item(pane)->text().remove(QLatin1Char('&'));
        SCOPED_TRACE(name.toStdString());
        // The one control of that name an assistive tool can act on.
        const QList<QJsonObject> named = Find(r.app, [&](const QJsonObject& n) {
            return n.value("name").toString() == name && !n.value("actions").toArray().isEmpty();
        });
        ASSERT_EQ(named.size(), 1);
        const QStringList actions = Strings(named.first().value("actions").toArray());
        EXPECT_TRUE(actions.contains(QStringLiteral("Toggle"))) << actions.join(", ").toStdString();
        for (const QString& action : actions) {
            if (action == QLatin1String("SetFocus")) {
                continue; // gives the keyboard, as Tab does: no pane of its own
            }
            SCOPED_TRACE(action.toStdString());
            const int other = pane == 0 ? 1 : 0;
            prefs->TBPrefs1->Click(other);
            ASSERT_TRUE(qvtest::WaitUntil([&] { return shownPane(other); }));
            const Reading acted = Act(name, action);
            ASSERT_TRUE(acted.error.isEmpty()) << acted.error.toStdString();
            EXPECT_TRUE(acted.pressed.at(0).toObject().value("done").toBool());
            EXPECT_TRUE(qvtest::WaitUntil([&] { return shownPane(pane); }))
                << "pane " << prefs->CurrentPanel() << " shows, not " << pane;
        }
    }
}

namespace {

QStringList Checked(const QJsonArray& events) {
    QStringList out;
    for (const QJsonValue& v : events) {
        const QJsonObject e = v.toObject();
        if (e.value("type").toString() == QLatin1String("object:state-changed:checked")) {
            out << QStringLiteral("%1 %2").arg(e.value("name").toString()).arg(e.value("detail1").toInt());
        }
    }
    return out;
}

// Gives the control the keyboard, its window activated again should the
// window manager have moved the focus elsewhere meanwhile.
bool Focus(QWidget* control) {
    return qvtest::WaitUntil([control] {
        if (QApplication::activeWindow() != control->window()) {
            control->window()->raise();
            control->window()->activateWindow();
        }
        control->setFocus(Qt::TabFocusReason);
        qvtest::Pump(2);
        return control->hasFocus();
    });
}

} // namespace

// The events a screen reader speaks from, as a stock table and checkable
// button send them: one focus event for each move in the results table, by
// row or by cell, and a checked event for each view button turned on or off.
TEST_F(DesktopAtSpi, OneFocusEventForEachMoveAndACheckedEventForEachToggle) {
    WNDMain* w = OpenSeeded();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w, qvtest::kHangMs));
    ASSERT_TRUE(xkeys::Activate(w));
    MegaListbox* results = w->LSTResults;
    ASSERT_TRUE(qvtest::WaitUntil([&] { return results->ListCount() > 1; })) << "the results never came in";
    QList<int> shown;
    for (int c = 0; c < results->ColumnCount(); ++c) {
        if (results->WidthActual(c) > 0) {
            shown << c;
        }
    }
    ASSERT_GE(shown.size(), 2);
    ASSERT_TRUE(Focus(results));
    results->SetListIndex(0);
    GradientCanvas* views = w->GradientCanvas1;
    const QList<DrawnPart> parts = DrawnParts::Of(views);
    int graph = -1;
    for (int i = 0; i < parts.size(); ++i) {
        graph = parts[i].name == QLatin1String("Graph") ? i : graph;
    }
    ASSERT_GE(graph, 0);
    ASSERT_FALSE(parts[graph].checked);
    qvtest::Pump(10);

    EventEar ear(w->Content());
    const QString begun = ear.Begin();
    ASSERT_TRUE(begun.isEmpty()) << begun.toStdString();
    // Each step waits until the client has heard it, as a user waits for the
    // reader to speak.
    ASSERT_TRUE(Focus(results));
    QTest::keyClick(results, Qt::Key_Down);
    ASSERT_TRUE(qvtest::WaitUntil([&] { return results->ListIndex() == 1; }));
    ASSERT_TRUE(ear.Sync());
    ASSERT_TRUE(Focus(results));
    QTest::keyClick(results, Qt::Key_Right);
    ASSERT_TRUE(qvtest::WaitUntil([&] { return ListKeys::CurrentColumn(results) == shown[1]; }));
    ASSERT_TRUE(ear.Sync());
    ASSERT_TRUE(Focus(views));
    DrawnKeys::SetCurrentPart(views, graph);
    ASSERT_TRUE(ear.Sync());
    // The accessibility bridge hands each key to the screen reader's
    // registry before the program gets it: the press comes a turn later.
    QTest::keyClick(views, Qt::Key_Space);
    ASSERT_TRUE(qvtest::WaitUntil([&] { return DrawnParts::Of(views).value(graph).checked; }));
    views->repaint();
    ASSERT_TRUE(ear.Sync());
    QString error;
    const QJsonArray events = ear.End(&error);
    ASSERT_TRUE(error.isEmpty()) << error.toStdString();

    const QString table = results->accessibleName();
    const QStringList focused = Focused(events);
    QStringList cells = focused.filter(table + ' ');
    // The cell the keyboard was on before the moves may be told once as the
    // window settles; each move is told once.
    if (cells.value(0) == table + QStringLiteral(" 0,%1").arg(shown[0])) {
        cells.removeFirst();
    }
    EXPECT_EQ(cells.join(" | ").toStdString(),
              QStringLiteral("%1 1,%2 | %1 1,%3").arg(table).arg(shown[0]).arg(shown[1]).toStdString())
        << "all focus events: " << focused.join(" | ").toStdString()
        << QJsonDocument(events).toJson(QJsonDocument::Compact).toStdString();
    const QStringList checked = Checked(events);
    EXPECT_TRUE(checked.contains(QStringLiteral("Graph 1"))) << checked.join(" | ").toStdString();
    EXPECT_TRUE(checked.contains(QStringLiteral("Table 0"))) << checked.join(" | ").toStdString();
    EXPECT_EQ(checked.filter(QStringLiteral("Graph ")).size(), 1) << checked.join(" | ").toStdString();
}

namespace {

// The values heard for the control named name, in order.
QList<int> ValuesTold(const QJsonArray& events, const QString& name) {
    QList<int> out;
    for (const QJsonValue& v : events) {
        const QJsonObject e = v.toObject();
        const QString type = e.value("type").toString();
        const bool value = type.startsWith(QLatin1String("object:property-change:accessible-value")) ||
                           type.startsWith(QLatin1String("object:value-changed"));
        if (value && e.value("name").toString() == name) {
            out << qRound(e.value("value").toDouble(-1));
        }
    }
    return out;
}

// Counts the mouse events a control receives, so that a test knows when the
// program has had a move sent through the X server.
class MouseCount : public QObject {
public:
    explicit MouseCount(QWidget* control) { control->installEventFilter(this); }
    int presses = 0;
    int moves = 0;
    int releases = 0;

protected:
    bool eventFilter(QObject*, QEvent* e) override {
        presses += e->type() == QEvent::MouseButtonPress;
        moves += e->type() == QEvent::MouseMove;
        releases += e->type() == QEvent::MouseButtonRelease;
        return false;
    }
};

// The windows showing, with their places on the screen.
QString ShownWindows() {
    QString out;
    const QPoint at = QCursor::pos();
    QWidget* under = QApplication::widgetAt(at);
    out += QStringLiteral("\n  pointer at %1,%2 over %3; grabber %4, popup %5, modal %6")
               .arg(at.x())
               .arg(at.y())
               .arg(under ? QString::fromLatin1(under->metaObject()->className()) : QStringLiteral("none"))
               .arg(QWidget::mouseGrabber() ? QWidget::mouseGrabber()->metaObject()->className() : "none")
               .arg(QApplication::activePopupWidget() ? "yes" : "no")
               .arg(QApplication::activeModalWidget() ? "yes" : "no");
    // The X server's own answer: the window under the pointer, whoever's.
    QProcess where;
    where.start(
        QStringLiteral("bash"),
        {QStringLiteral("-c"), QStringLiteral("eval $(xdotool getmouselocation --shell) && xwininfo -id $WINDOW "
                                              "| grep -E 'Window id|Absolute|Width|Height'")});
    where.waitForFinished(qvtest::kHangMs);
    out += QStringLiteral("\n") + QString::fromUtf8(where.readAllStandardOutput());
    for (QWidget* top : QApplication::topLevelWidgets()) {
        if (top->isVisible()) {
            const QRect r = top->frameGeometry();
            out += QStringLiteral("\n  %1 \"%2\" at %3,%4 %5x%6")
                       .arg(QString::fromLatin1(top->metaObject()->className()), top->windowTitle())
                       .arg(r.x())
                       .arg(r.y())
                       .arg(r.width())
                       .arg(r.height());
        }
    }
    return out;
}

} // namespace

// A pane's grip tells a screen reader its new width over the bus whichever
// road moves it: an arrow key, and a real drag of the mouse through the X
// server, once for each change and never for a move that changes nothing.
TEST_F(DesktopAtSpi, AGripsNewValueReachesTheBusByKeyAndByDrag) {
    WNDMain* w = OpenSeededAlone();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w, qvtest::kHangMs));
    ActionBar* bar = w->ActionBar1;
    QWidget* grip = bar->Grip();
    ASSERT_NE(grip, nullptr);
    QAccessibleInterface* face = QAccessible::queryAccessibleInterface(grip);
    ASSERT_NE(face, nullptr);
    const QString name = face->text(QAccessible::Name);
    ASSERT_FALSE(name.isEmpty());
    ASSERT_LE(bar->width() + 50, bar->Maximum) << "room for the key and the drag";
    qvtest::Pump(10);

    EventEar ear(w->Content());
    const QString begun = ear.Begin();
    ASSERT_TRUE(begun.isEmpty()) << begun.toStdString();
    QList<int> moved;
    ASSERT_TRUE(Focus(grip));
    const int start = bar->width();
    QTest::keyClick(grip, Qt::Key_Right);
    ASSERT_TRUE(qvtest::WaitUntil([&] { return bar->width() != start; }));
    moved << bar->width();
    ASSERT_TRUE(ear.Sync());

    MouseCount mouse(bar);
    // Places in the window's own frame, where the X server puts them for
    // certain (the program's idea of where its window lies can lag behind).
    const QString window = QString::number(w->winId());
    auto pointTo = [&window](QPoint at) {
        return xkeys::Xdotool({QStringLiteral("mousemove"), QStringLiteral("--window"), window, QString::number(at.x()),
                               QString::number(at.y())});
    };
    const QPoint from = grip->mapTo(w, grip->rect().center());
    // Onto the grip, pressed, and dragged right twice, then past the widest
    // the bar goes, and on beyond it.
    ASSERT_EQ(pointTo(from), 0);
    qvtest::Pump(5);
    ASSERT_EQ(xkeys::Xdotool({QStringLiteral("mousedown"), QStringLiteral("1")}), 0);
    ASSERT_TRUE(qvtest::WaitUntil([&] { return mouse.presses > 0; }))
        << "the press never reached the bar" << ShownWindows().toStdString();
    const QList<QPoint> steps = {{20, 0}, {20, 2}, {40, 0}, {bar->Maximum, 0}, {bar->Maximum + 40, 0}};
    for (const QPoint& step : steps) {
        const int before = mouse.moves;
        ASSERT_EQ(pointTo(from + step), 0);
        ASSERT_TRUE(qvtest::WaitUntil([&] { return mouse.moves > before; }))
            << "the program never had the move by " << step.x() << ShownWindows().toStdString();
        if (bar->width() != moved.last()) {
            moved << bar->width();
        }
        ASSERT_TRUE(ear.Sync());
    }
    ASSERT_EQ(xkeys::Xdotool({QStringLiteral("mouseup"), QStringLiteral("1")}), 0);
    ASSERT_TRUE(qvtest::WaitUntil([&] { return mouse.releases > 0; }));
    QString error;
    const QJsonArray events = ear.End(&error);
    ASSERT_TRUE(error.isEmpty()) << error.toStdString();

    EXPECT_EQ(moved.last(), bar->Maximum) << "the drag reached the widest";
    EXPECT_GE(moved.size(), 4) << "the key and three steps of the drag each moved the grip";
    const QList<int> told = ValuesTold(events, name);
    EXPECT_EQ(told, moved) << QJsonDocument(events).toJson(QJsonDocument::Compact).toStdString();
}

// Tab onto a drawn bar, as onto a table: the reader is told the bar, then
// the part the keyboard is on (what Space presses), which ends as the one
// with the focus.
TEST_F(DesktopAtSpi, TabOntoADrawnBarTellsThePartThatHasTheKeyboard) {
    WNDMain* w = OpenSeeded();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w, qvtest::kHangMs));
    ASSERT_TRUE(xkeys::Activate(w));
    qvtest::Pump(10);
    QList<QWidget*> bars{w->ActionBar1, w->ABAddKeyword, w->GradientCanvas1};
    if (w->cDomainDetails->isVisible() && w->cDomainDetails->focusPolicy() != Qt::NoFocus) {
        bars << w->cDomainDetails;
    }
    EventEar ear(w->Content());
    const QString begun = ear.Begin();
    ASSERT_TRUE(begun.isEmpty()) << begun.toStdString();
    // Each time from the results table (told as the table or one of its cells).
    QWidget* start = w->LSTResults;
    const QString startName = QAccessible::queryAccessibleInterface(start)->text(QAccessible::Name);
    ASSERT_FALSE(startName.isEmpty());
    const QRegularExpression fromStart(
        QStringLiteral("^(%1 \\d+,\\d+|table %1)$").arg(QRegularExpression::escape(startName)));
    QStringList expected;
    for (QWidget* bar : bars) {
        ASSERT_TRUE(Focus(start));
        ASSERT_TRUE(ear.Sync());
        ASSERT_TRUE(Focus(bar));
        QAccessibleInterface* face = QAccessible::queryAccessibleInterface(bar);
        ASSERT_NE(face, nullptr);
        QAccessibleInterface* part = face->focusChild();
        ASSERT_NE(part, nullptr) << face->text(QAccessible::Name).toStdString();
        EXPECT_TRUE(part->state().focused);
        EXPECT_EQ(part, face->child(DrawnKeys::CurrentPart(bar)));
        expected << part->text(QAccessible::Name);
        // Qt's own focus event for the bar, then ours for its part, a turn later.
        qvtest::Pump(5);
        ASSERT_TRUE(ear.Sync());
    }
    QString error;
    const QJsonArray events = ear.End(&error);
    ASSERT_TRUE(error.isEmpty()) << error.toStdString();
    // What the reader heard last each time the keyboard left the table.
    const QStringList focused = Focused(events);
    QStringList last;
    for (const QString& f : focused) {
        if (fromStart.match(f).hasMatch()) {
            last << QString();
        } else if (!last.isEmpty()) {
            last.last() = f;
        }
    }
    ASSERT_EQ(last.size(), expected.size()) << focused.join(" | ").toStdString();
    for (qsizetype i = 0; i < expected.size(); ++i) {
        EXPECT_TRUE(last[i].endsWith(' ' + expected[i]))
            << last[i].toStdString() << " for " << expected[i].toStdString()
            << "; all: " << focused.join(" | ").toStdString();
    }
}

// A list with group headings through the bus: in the competitor window's
// keyword list of two websites, the keys step over the headings, and each
// keyword the keyboard reaches is told with its website as its group; Space
// ticks it, and the tick is told too.
TEST_F(DesktopAtSpi, AKeywordUnderAHeadingIsToldWithItsGroup) {
    WNDMain* main = OpenSeeded();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(main, qvtest::kHangMs));
    WNDCompareGraph* w = CompareAlphaAndBeta(false);
    cLSTLibraryList* list = w->LSTKeywords;
    ASSERT_EQ(list->ListCount(), 2 + 3 + 2);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w, qvtest::kHangMs));
    ASSERT_TRUE(Focus(list));
    qvtest::Pump(10);

    EventEar ear(w->Content());
    const QString begun = ear.Begin();
    ASSERT_TRUE(begun.isEmpty()) << begun.toStdString();
    for (const Qt::Key key : {Qt::Key_Down, Qt::Key_Space, Qt::Key_End, Qt::Key_Up, Qt::Key_Space}) {
        const int before = list->ListIndex();
        const bool ticked = list->ListIndex() >= 0 && list->CellCheck(list->ListIndex(), 0);
        ASSERT_TRUE(Focus(list));
        QTest::keyClick(list, key);
        ASSERT_TRUE(qvtest::WaitUntil([&] {
            return key == Qt::Key_Space ? list->CellCheck(list->ListIndex(), 0) != ticked : list->ListIndex() != before;
        }));
        ASSERT_TRUE(ear.Sync());
    }
    QString error;
    const QJsonArray events = ear.End(&error);
    ASSERT_TRUE(error.isEmpty()) << error.toStdString();

    QStringList told;
    QStringList checked;
    for (const QJsonValue& v : events) {
        const QJsonObject e = v.toObject();
        const QString type = e.value("type").toString();
        const QString what = e.value("name").toString() + " (" + e.value("description").toString() + ")";
        if (type == QLatin1String("object:state-changed:focused") && e.value("detail1").toInt() &&
            !e.value("cell").toArray().isEmpty()) {
            told << what;
        } else if (type == QLatin1String("object:state-changed:checked") && e.value("detail1").toInt()) {
            checked << what;
        }
    }
    told.removeDuplicates();
    const QString alphaGroup = QStringLiteral("(Group: HTTP://WWW.ALPHA.TEST)");
    const QString betaGroup = QStringLiteral("(Group: HTTP://WWW.BETA.TEST)");
    EXPECT_EQ(told, QStringList({"blue hats " + alphaGroup, "o'brien shoes " + betaGroup, "100% cotton " + betaGroup}))
        << QJsonDocument(events).toJson(QJsonDocument::Compact).toStdString();
    EXPECT_EQ(checked, QStringList({"blue hats " + alphaGroup, "100% cotton " + betaGroup}))
        << QJsonDocument(events).toJson(QJsonDocument::Compact).toStdString();
}

// The competitor window's keyword list of two websites with ten keywords
// between them, through the bus: a list of twelve items as a stock list of
// checkable rows is, each heading a row too (a screen reader says "List
// with 12 items" as it enters it), each keyword a checkable item with its
// state, a heading no box.
TEST_F(DesktopAtSpi, AListWithHeadingsIsReadWithEveryRowAnItem) {
    WNDMain* main = OpenSeeded();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(main, qvtest::kHangMs));
    WNDCompareGraph* w = CompareAlphaAndBeta(true);
    cLSTLibraryList* list = w->LSTKeywords;
    ASSERT_EQ(list->ListCount(), 2 + 7 + 3);
    // Both states shown: the first keyword ticked, the last not.
    list->SetCellCheck(1, 0, true);
    list->SetCellCheck(list->ListCount() - 1, 0, false);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w, qvtest::kHangMs));
    const Reading r = Read();
    ASSERT_TRUE(r.error.isEmpty()) << r.error.toStdString();
    const QJsonObject frame = Frame(r, w);
    ASSERT_FALSE(frame.isEmpty()) << w->windowTitle().toStdString();
    const QString name = QAccessible::queryAccessibleInterface(list)->text(QAccessible::Name);
    const QJsonObject node = Named(frame, QStringLiteral("list"), name);
    ASSERT_FALSE(node.isEmpty()) << "no list named " << name.toStdString();
    const QJsonObject table = node.value("table").toObject();
    EXPECT_EQ(table.value("rows").toInt(), 12);
    EXPECT_EQ(node.value("childCount").toInt(), 12);
    EXPECT_EQ(QJsonDocument(table.value("childRoles").toObject()).toJson(QJsonDocument::Compact).toStdString(),
              R"({"list item":12})");
    const QJsonArray kinds = table.value("kinds").toArray();
    ASSERT_EQ(kinds.size(), 12);
    // The bus of Qt 6.4 carries no checkable state: a stock list's checkable
    // row, as ours, says it by the toggle it offers.
    QStringList read, shown;
    for (int row = 0; row < 12; ++row) {
        const QJsonObject cell = kinds[row].toArray()[0].toObject();
        const QStringList states = Strings(cell.value("states").toArray());
        const bool toggles = Strings(cell.value("actions").toArray()).contains(QStringLiteral("Toggle"));
        read << QStringLiteral("%1 %2 %3")
                    .arg(cell.value("role").toString(), toggles || states.contains("checkable") ? "checkable" : "plain",
                         states.contains("checked") ? "checked" : "-");
        shown << QStringLiteral("list item %1 %2")
                     .arg(list->IsGroupHeading(row) ? "plain" : "checkable",
                          !list->IsGroupHeading(row) && list->CellCheck(row, 0) ? "checked" : "-");
    }
    EXPECT_EQ(read.join(" | ").toStdString(), shown.join(" | ").toStdString())
        << QJsonDocument(kinds).toJson(QJsonDocument::Compact).toStdString();
    EXPECT_TRUE(read.value(0).startsWith("list item plain")) << "the first row is a heading";
    EXPECT_EQ(read.value(1).toStdString(), "list item checkable checked");
    EXPECT_EQ(read.value(11).toStdString(), "list item checkable -");
    w->CloseWindowNow(true);
}
