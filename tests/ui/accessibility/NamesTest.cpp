// Every window and dialog of the program, opened in turn, asked through Qt's
// accessibility layer as a screen reader asks: each window has a name, every
// button it shows (icon-only and drawn ones included) says what it does,
// every field and list is named by its caption, and every control the
// keyboard can reach says what it is. Every window class the program
// declares is looked at, or left out with the reason.

#include "AccessFixture.h"
#include "CompanionFixtures.h"
#include "EveryWindow.h"

#include "ui/companions/WNDNamescout.h"
#include "ui/companions/WNDTermquarry.h"
#include "ui/competitors/WNDCompareGraph.h"
#include "ui/crash/WNDCrashQuit.h"
#include "ui/crash/WNDCrashReporter.h"
#include "ui/main/WNDImportKeywords.h"
#include "ui/prefs/WNDPreferences.h"
#include "ui/publish/WNDFTPUpload.h"
#include "ui/reports/WNDAddressBook.h"
#include "ui/reports/WNDAskReportName.h"
#include "ui/reports/WNDColumnWidths.h"
#include "ui/reports/WNDReportEditor.h"
#include "ui/reports/WNDReportOptions.h"
#include "ui/reports/WNDReports.h"
#include "ui/reports/WNDVariables.h"
#include "ui/update/WNDCheckNew.h"
#include "ui/update/WNDDownloadUpdate.h"
#include "ui/windows/AboutWindow.h"
#include "ui/windows/DRWHistory.h"
#include "ui/windows/WNDLegend.h"
#include "ui/windows/WNDOptimizeDatabase.h"
#include "widgets/controls/ActionBar.h"
#include "widgets/controls/GradientCanvas.h"
#include "widgets/controls/SpellCheckEditField.h"
#include "widgets/controls/cLSTLibraryList.h"
#include "widgets/controls/cListHeaders.h"
#include "widgets/lists/MegaListbox.h"
#include "widgets/lists/cLSTKeywords.h"
#include "widgets/lists/cLSTWebSites.h"
#include "widgets/shell/MenuAccessors.h"
#include "widgets/shell/WindowMenu.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QSet>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <cstdlib>
#include <cxxabi.h>
#include <memory>
#include <typeinfo>

namespace {

// The controls a user types in or picks from, which Qt names by the label
// that captions them.
bool IsFieldRole(QAccessible::Role role) {
    switch (role) {
    case QAccessible::EditableText:
    case QAccessible::ComboBox:
    case QAccessible::SpinBox:
    case QAccessible::List:
    case QAccessible::Table:
    case QAccessible::Tree:
        return true;
    default:
        return false;
    }
}

// The groups a screen reader names as it enters them.
bool IsGroupRole(QAccessible::Role role) {
    return role == QAccessible::ToolBar || role == QAccessible::Window || role == QAccessible::Dialog;
}

bool IsButtonRole(QAccessible::Role role) {
    switch (role) {
    case QAccessible::Button:
    case QAccessible::ButtonMenu:
    case QAccessible::ButtonDropDown:
    case QAccessible::CheckBox:
    case QAccessible::RadioButton:
    case QAccessible::PageTab:
        return true;
    default:
        return false;
    }
}

// A button as a screen reader names it, and the caption a sighted user reads
// on it (empty for a picture).
struct Spoken {
    QString name;
    QString caption;
    QString path;
};

// The window's interface and every interface under it that the user sees.
void Walk(QAccessibleInterface* node, const QString& path, QStringList& unnamed, QList<Spoken>& buttons, bool fields,
          int depth = 0) {
    if (!node || !node->isValid() || depth > 40 || node->state().invisible) {
        return;
    }
    const QString name = node->text(QAccessible::Name).trimmed();
    QWidget* widget = qobject_cast<QWidget*>(node->object());
    const QString here = path + QLatin1Char('/') +
                         (widget ? QString::fromLatin1(widget->metaObject()->className()) : QStringLiteral("part")) +
                         (widget && !widget->objectName().isEmpty() ? QLatin1Char(':') + widget->objectName() : "");
    if ((IsButtonRole(node->role()) || IsGroupRole(node->role()) || (fields && IsFieldRole(node->role()))) &&
        name.isEmpty()) {
        unnamed << here;
    }
    if (IsButtonRole(node->role()) && !name.isEmpty()) {
        QString caption;
        if (auto* button = qobject_cast<QAbstractButton*>(widget)) {
            caption = button->text().remove(QLatin1Char('&')).trimmed();
        } else if (auto* popup = qobject_cast<TigerButton*>(widget)) {
            caption = popup->text.trimmed();
        }
        buttons.append({name, caption, here});
    }
    // A list's rows and cells are its data, read by the list tests; but a
    // box in a cell is named by what it shows, and a row read as nothing
    // (a colour swatch) is unnamed.
    if (QAccessibleTableInterface* table = node->tableInterface()) {
        for (int r = 0; r < table->rowCount(); ++r) {
            QString row;
            for (int c = 0; c < table->columnCount(); ++c) {
                QAccessibleInterface* cell = table->cellAt(r, c);
                const QString text = cell ? cell->text(QAccessible::Name).trimmed() : QString();
                if (cell && cell->state().checkable && text.isEmpty()) {
                    unnamed << QStringLiteral("%1/box of row %2").arg(here).arg(r);
                }
                row += text;
            }
            if (row.isEmpty()) {
                unnamed << QStringLiteral("%1/row %2").arg(here).arg(r);
            }
        }
        // The cell being edited, drawn over its cell.
        for (QObject* child : widget ? widget->findChildren<QLineEdit*>() : QList<QLineEdit*>()) {
            Walk(QAccessible::queryAccessibleInterface(child), here, unnamed, buttons, fields, depth + 1);
        }
        return;
    }
    for (int i = 0; i < node->childCount(); ++i) {
        Walk(node->child(i), here, unnamed, buttons, fields, depth + 1);
    }
}

class NamesFixture : public AccessFixture {
protected:
    void SetUp() override {
        AccessFixture::SetUp();
        answerOK = false;
    }

    // The window classes looked at so far.
    QSet<QString> looked;

    // What a screen reader names a control by: its name (a combo box's is
    // its current text, on Linux), or else the caption linked to it as its
    // label.
    static QString ReadName(QAccessibleInterface* face) {
        QString name = face->text(QAccessible::Name).trimmed();
        for (const auto& [label, relation] : face->relations(QAccessible::Label)) {
            if (name.isEmpty() && label) {
                name = label->text(QAccessible::Name).trimmed();
            }
        }
        return name;
    }

    // The controls of the window that the keyboard can reach (now, or once
    // they are enabled) and that a screen reader reads by no name.
    static QStringList UnnamedFocusable(QWidget* window, const QString& title) {
        QStringList unnamed;
        const QList<QWidget*> all = window->findChildren<QWidget*>();
        for (QWidget* w : all) {
            // A sheet is a child of the window it opens over, and looked at on its own.
            if (w->window() != window || w->isWindow() || !w->isVisibleTo(window) || w->focusPolicy() == Qt::NoFocus ||
                w->focusProxy() || InsideCompound(w, window)) {
                continue;
            }
            QAccessibleInterface* face = QAccessible::queryAccessibleInterface(w);
            // The pane that a click beside every control gives the keyboard
            // (so that a field lets it go) is no control: no key reaches it
            // and it takes nothing in.
            if (face && face->role() == QAccessible::Client && !(w->focusPolicy() & Qt::TabFocus)) {
                continue;
            }
            if (!face || ReadName(face).isEmpty()) {
                const QPoint at = w->mapTo(window, QPoint(0, 0));
                unnamed << QStringLiteral("%1/%2:%3 at %4,%5 (role 0x%6)")
                               .arg(title, QString::fromLatin1(w->metaObject()->className()), w->objectName())
                               .arg(at.x())
                               .arg(at.y())
                               .arg(face ? int(face->role()) : 0, 0, 16);
            }
        }
        return unnamed;
    }

    // Every window open now: its name, its buttons' names and, with fields,
    // its fields' and lists' names.
    void LookAtOpenWindows(const QString& what, bool fields = true) {
        qvtest::Pump(10);
        for (Window* w : Window::AllWindows()) {
            if (!w->isVisible()) {
                continue;
            }
            QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(w);
            ASSERT_NE(iface, nullptr) << what.toStdString();
            const QString title = iface->text(QAccessible::Name).trimmed();
            EXPECT_FALSE(title.isEmpty()) << what.toStdString() << ": a window without a name";
            EXPECT_TRUE(iface->role() == QAccessible::Window || iface->role() == QAccessible::Dialog)
                << what.toStdString() << ": " << title.toStdString() << " is no window to a screen reader";
            // By its own class, which the meta-object names only where the
            // class declares Q_OBJECT.
            looked.insert(ClassOf(w));
            QStringList unnamed;
            QList<Spoken> buttons;
            Walk(iface, title, unnamed, buttons, fields);
            if (fields) {
                unnamed << UnnamedFocusable(w, title);
                // A tab panel shows one page at a time: every page is read
                // in turn, as the user turns to it.
                for (QTabWidget* tabs : w->findChildren<QTabWidget*>()) {
                    if (tabs->window() != w || !tabs->isVisibleTo(w)) {
                        continue;
                    }
                    const int shown = tabs->currentIndex();
                    for (int page = 0; page < tabs->count(); ++page) {
                        if (page != shown && tabs->isTabEnabled(page)) {
                            tabs->setCurrentIndex(page);
                            unnamed << UnnamedFocusable(w, title + QStringLiteral(", page ") + tabs->tabText(page));
                        }
                    }
                    tabs->setCurrentIndex(shown);
                }
            }
            EXPECT_EQ(unnamed.join('\n').toStdString(), std::string()) << what.toStdString();
            // Two buttons of a window share a name only when they show the same caption.
            QStringList shared;
            for (qsizetype i = 0; i < buttons.size(); ++i) {
                for (qsizetype j = i + 1; j < buttons.size(); ++j) {
                    const Spoken& a = buttons[i];
                    const Spoken& b = buttons[j];
                    if (a.name.compare(b.name, Qt::CaseInsensitive) == 0 &&
                        (a.caption.isEmpty() || a.caption != b.caption)) {
                        shared << QStringLiteral("\"%1\": %2 and %3").arg(a.name, a.path, b.path);
                    }
                }
            }
            EXPECT_EQ(shared.join('\n').toStdString(), std::string()) << what.toStdString();
        }
    }
    // A sheet runs modally: looked at while it shows, then dismissed. The
    // timer is the context's, which outlives the sheet's run.
    static void WhileSheetShows(const QString& what, QObject* context, const std::function<void()>& run,
                                const std::function<void(QWidget* sheet)>& look) {
        QTimer::singleShot(20, context, [what, look] {
            QWidget* sheet = QApplication::activeModalWidget();
            ASSERT_NE(sheet, nullptr) << what.toStdString() << ": no sheet showed";
            look(sheet);
            sheet->hide();
        });
        run();
    }
    void LookAtSheet(const QString& what, QObject* context, const std::function<void()>& run) {
        WhileSheetShows(what, context, run, [this, what](QWidget*) { LookAtOpenWindows(what); });
    }
    static void CloseAll() {
        for (Window* w : Window::AllWindows()) {
            w->CloseWindowNow(true);
        }
        qvtest::Pump(5);
    }
};

} // namespace

TEST_F(NamesFixture, EveryWindowAndEveryButtonInItHasAName) {
    WNDMain* main = OpenSeeded();
    AddEngines();
    LookAtOpenWindows(QStringLiteral("main, table"));
    // The fields a new website and a new keyword are typed in.
    main->AddNewWebsite();
    ASSERT_NE(main->LSTWebSites->ActiveCell(), nullptr);
    LookAtOpenWindows(QStringLiteral("main, new website"));
    main->LSTWebSites->EndEditing(false);
    main->_FileNewKeyword_Action();
    ASSERT_NE(main->LSTKeyWORDS->ActiveCell(), nullptr);
    LookAtOpenWindows(QStringLiteral("main, new keyword"));
    main->LSTKeyWORDS->EndEditing(false);
    main->_ViewShowGraph_Action();
    LookAtOpenWindows(QStringLiteral("main, graph"));

    const qvtest::WindowOpeners windows = EveryWindowOpener();
    OverEveryWindow(windows, main, [this](const QString& what) { LookAtOpenWindows(what); });
    for (const qvtest::SheetOpener& sheet : qvtest::EverySheet(alpha)) {
        Window* over = sheet.over();
        ASSERT_NE(over, nullptr) << sheet.what.toStdString();
        LookAtSheet(sheet.what, over, [&sheet, over] { sheet.run(over); });
        for (Window* w : Window::AllWindows()) {
            if (w != main) {
                w->CloseWindowNow(true);
            }
        }
        qvtest::Pump(5);
    }

    for (int pane = 0; pane < WNDPreferences::Get()->PagePanel1->count(); ++pane) {
        WNDPreferences::Get()->Show(pane);
        LookAtOpenWindows(QStringLiteral("preferences pane %1").arg(pane));
    }
    WNDPreferences::Get()->CloseWindowNow(true);

    WNDReports::Get()->ShowMe(alpha);
    WNDReports* reports = WNDReports::Peek();
    ASSERT_NE(reports, nullptr);
    reports->TMRReDoScan->stop();
    LookAtOpenWindows(QStringLiteral("reports"));
    for (const auto& [what, open] : ReportSheets()) {
        LookAtSheet(what, reports, [&open = open, reports] { open(reports); });
    }
    WNDAddressBook::Get()->ShowOver(reports);
    LookAtOpenWindows(QStringLiteral("address book"));
    // The text editor of the header, a footer and a section's description.
    for (const char* mode : {"header", "Footer", "filter"}) {
        auto item = std::make_shared<FilterDetails>();
        item->FIltername = QStringLiteral("Top Ten");
        WNDReportEditor::Get()->ShowMe(item, QString::fromLatin1(mode), reports);
        LookAtOpenWindows(QStringLiteral("report text editor, ") + QLatin1String(mode));
    }
    WNDReportEditor::Get()->setWindowModified(false);
    reports->SetSaved(); // closing asks nothing
    CloseAll();

    // Every window class was looked at, but those left out here with why;
    // a window added later is looked at too, or says here why not.
    const std::vector<std::pair<const char*, const char*>> leftOut = {};
    const QStringList classes = qvtest::WindowClasses(QStringLiteral(QV_SOURCE_DIR));
    QStringList missing;
    for (const QString& cls : classes) {
        const bool left = std::any_of(leftOut.begin(), leftOut.end(),
                                      [&cls](const auto& out) { return cls == QLatin1String(out.first); });
        if (!looked.contains(cls) && !left) {
            missing << cls;
        }
    }
    EXPECT_EQ(missing.join(QStringLiteral(", ")).toStdString(), std::string())
        << "window classes neither looked at nor left out";
    for (const auto& [cls, why] : leftOut) {
        EXPECT_TRUE(classes.contains(QString::fromLatin1(cls))) << cls << " is left out (" << why << ") but gone";
    }
}

// A field named by its caption is read by the caption's words as painted,
// but for the colon that ends a caption: the Advanced Settings sheet's one
// field reads "Graph Title", not "Graph Title:" nor a bare "text".
TEST_F(NamesFixture, AFieldIsReadByItsCaptionsWordsWithoutTheColon) {
    OpenSeeded();
    const struct {
        const char* sheet;
        const char* painted;
        const char* name;
    } cases[] = {
        {"advanced settings", "Graph Title:", "Graph Title"},
        {"filter editor", "Filter Name:", "Filter Name"},
        {"ask", "Title:", "Title"},
    };
    const std::vector<qvtest::SheetOpener> sheets = qvtest::EverySheet(alpha);
    for (const auto& c : cases) {
        const auto sheet = std::find_if(sheets.begin(), sheets.end(), [&c](const qvtest::SheetOpener& s) {
            return s.what == QLatin1String(c.sheet);
        });
        ASSERT_NE(sheet, sheets.end()) << c.sheet;
        Window* over = sheet->over();
        QString read = QStringLiteral("no caption painted so");
        WhileSheetShows(
            sheet->what, over, [&sheet, over] { sheet->run(over); },
            [&](QWidget* shown) {
                for (QLabel* caption : shown->findChildren<QLabel*>()) {
                    if (caption->text() == QLatin1String(c.painted) && caption->isVisibleTo(shown)) {
                        QWidget* field = caption->buddy();
                        read = field ? QAccessible::queryAccessibleInterface(field)->text(QAccessible::Name)
                                     : QStringLiteral("a caption of no field");
                    }
                }
            });
        EXPECT_EQ(read.toStdString(), c.name) << c.sheet;
    }
    CloseAll();
}

namespace {
// Every name a screen reader reads in the window, the window's own first.
void Names(QAccessibleInterface* node, QStringList& out, int depth = 0) {
    if (!node || !node->isValid() || depth > 40) {
        return;
    }
    out << node->text(QAccessible::Name);
    if (QAccessibleTableInterface* table = node->tableInterface()) {
        for (int r = 0; r < std::min(table->rowCount(), 20); ++r) {
            for (int c = 0; c < table->columnCount(); ++c) {
                QAccessibleInterface* cell = table->cellAt(r, c);
                out << (cell ? cell->text(QAccessible::Name) : QString());
            }
        }
        return;
    }
    for (int i = 0; i < node->childCount(); ++i) {
        Names(node->child(i), out, depth + 1);
    }
}
} // namespace

// An edited report and its edited header: the frame marks the unsaved changes
// as the desktop does, but nothing else taken from the titles shows or says
// Qt's marker "[*]": not the Window menu's items as they paint, not the
// windows' names, not the tool bars named by their windows.
TEST_F(NamesFixture, AnEditedWindowsTitleIsShownAndReadWithoutItsMarker) {
    const auto [reports, editor] = OpenEditedReport();
    ASSERT_NE(reports, nullptr);
    app->UpdateMenus();

    const struct {
        Window* window;
        QString shown;
    } windows[] = {
        {reports, QStringLiteral("Create Report: http://www.alpha.test")},
        {editor, QStringLiteral("Edit Description For: \"Edit Header\"")},
    };
    QStringList items;
    for (int i = 0; i < WindowMenu()->Count(); ++i) {
        if (auto* item = qobject_cast<WindowMenuItem*>(WindowMenu()->Item(i)); item && item->GetWindow()) {
            items << item->Action()->text();
        }
    }
    for (const auto& [window, shown] : windows) {
        SCOPED_TRACE(shown.toStdString());
        EXPECT_TRUE(items.contains(shown))
            << "the Window menu paints: " << items.join(QStringLiteral(" | ")).toStdString();
        QStringList names;
        Names(QAccessible::queryAccessibleInterface(window), names);
        ASSERT_FALSE(names.isEmpty());
        EXPECT_TRUE(names.first().startsWith(shown)) << names.first().toStdString();
        const QStringList marked = names.filter(QStringLiteral("[*]"));
        EXPECT_TRUE(marked.isEmpty()) << "read with the marker: " << marked.join(QStringLiteral(" | ")).toStdString();
        // A tool bar without a title of its own is read by its window's.
        for (QToolBar* bar : window->findChildren<QToolBar*>()) {
            if (bar->windowTitle().isEmpty() && bar->accessibleName().isEmpty()) {
                EXPECT_EQ(QAccessible::queryAccessibleInterface(bar)->text(QAccessible::Name).toStdString(),
                          shown.toStdString());
            }
        }
    }
    EXPECT_TRUE(items.filter(QStringLiteral("[*]")).isEmpty()) << items.join(QStringLiteral(" | ")).toStdString();
    editor->setWindowModified(false);
    reports->SetSaved(); // closing asks nothing
    CloseAll();
}

// The picture buttons under the lists, read as a screen reader reads them:
// each says which list it acts on.
TEST_F(NamesFixture, TheBarsUnderTheListsNameTheirListsButtons) {
    WNDMain* main = OpenSeeded();
    WNDCompareGraph* compare = WNDCompareGraph::Get();
    compare->Showme(alpha);
    qvtest::Pump(10);
    const struct {
        const char* what;
        QWidget* bar;
        QStringList names;
    } bars[] = {
        // The grip that widens the pane comes after the buttons.
        {"websites",
         main->ActionBar1,
         {QStringLiteral("Add Web Site"), QStringLiteral("Delete Web Site"), QStringLiteral("Web Sites Width")}},
        {"keywords",
         main->ABAddKeyword,
         {QStringLiteral("Add Keyword"), QStringLiteral("Keyword Actions"), QStringLiteral("Delete Keyword"),
          QStringLiteral("Keywords Width")}},
        {"competitor websites",
         compare->ActionBar1,
         {QStringLiteral("Website Actions"), QStringLiteral("Websites Width")}},
        {"competitor keywords",
         compare->ABAddKeyword,
         {QStringLiteral("Keyword Actions"), QStringLiteral("Keywords Width")}},
    };
    for (const auto& [what, bar, names] : bars) {
        QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(bar);
        ASSERT_NE(iface, nullptr) << what;
        QStringList heard;
        for (int i = 0; i < iface->childCount(); ++i) {
            heard << iface->child(i)->text(QAccessible::Name);
        }
        EXPECT_EQ(heard.join(QStringLiteral(", ")).toStdString(), names.join(QStringLiteral(", ")).toStdString())
            << what;
    }
    compare->CloseWindowNow(true);
}

// The drawn bars are named by the pane they serve, as its heading or list
// names it: a heading row by its list, the bar under a list and the view bar
// over the results by the list they act on.
TEST_F(NamesFixture, TheDrawnBarsAreNamedByTheirPanes) {
    WNDMain* main = OpenSeeded();
    WNDCompareGraph* compare = WNDCompareGraph::Get();
    compare->Showme(alpha);
    qvtest::Pump(10);
    const struct {
        const char* what;
        QWidget* bar;
        ListBox* list;
    } bars[] = {
        {"websites' actions", main->ActionBar1, main->LSTWebSites},
        {"websites' heading", main->cListHeaders1, main->LSTWebSites},
        {"keywords' actions", main->ABAddKeyword, main->LSTKeyWORDS},
        {"keywords' heading", main->cLHKeywords, main->LSTKeyWORDS},
        {"view bar", main->GradientCanvas1, main->LSTResults},
        {"competitor websites' actions", compare->ActionBar1, compare->LSTWebsites},
        {"competitor keywords' actions", compare->ABAddKeyword, compare->LSTKeywords},
    };
    for (const auto& [what, bar, list] : bars) {
        QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(bar);
        ASSERT_NE(iface, nullptr) << what;
        EXPECT_EQ(iface->role(), QAccessible::ToolBar) << what;
        const QString listName = QAccessible::queryAccessibleInterface(list)->text(QAccessible::Name);
        EXPECT_FALSE(listName.isEmpty()) << what;
        EXPECT_EQ(iface->text(QAccessible::Name).toStdString(), listName.toStdString()) << what;
    }
    compare->CloseWindowNow(true);
}

// The windows the user answers or sets things in and ends with their own
// buttons are dialogs to a screen reader, as a stock QDialog is; the main
// window and the floating panels are windows.
TEST_F(NamesFixture, DialogsAreToldAsDialogs) {
    WNDMain* main = OpenSeeded();
    AddEngines();
    WNDCheckRank::Get()->ShowMe(main, alpha);
    WNDPreferences::Get()->Show(0);
    WNDCheckNew::Get();
    WNDDownloadUpdate::Get();
    WNDOptimizeDatabase::Get();
    DRWHistory::Get();
    qvtest::Pump(10);
    const struct {
        QWidget* window;
        QAccessible::Role role;
    } windows[] = {
        {main, QAccessible::Window},
        {WNDCheckRank::Get(), QAccessible::Dialog},
        {WNDPreferences::Get(), QAccessible::Dialog},
        {WNDCheckNew::Get(), QAccessible::Dialog},
        {WNDDownloadUpdate::Get(), QAccessible::Dialog},
        {WNDOptimizeDatabase::Get(), QAccessible::Dialog},
        {DRWHistory::Get(), QAccessible::Window},
    };
    for (const auto& [window, role] : windows) {
        QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(window);
        ASSERT_NE(iface, nullptr);
        EXPECT_EQ(iface->role(), role) << window->windowTitle().toStdString();
    }
    // Within the main window nothing reads as a window of its own (a reader
    // says "frame" for one each time it shows, as the view switch shows and
    // hides parts of the page), in either view.
    for (const bool graph : {false, true}) {
        graph ? main->_ViewShowGraph_Action() : main->_ViewShowTable_Action();
        for (QWidget* part : main->findChildren<QWidget*>()) {
            QAccessibleInterface* iface = part->isWindow() ? nullptr : QAccessible::queryAccessibleInterface(part);
            if (iface) {
                EXPECT_NE(iface->role(), QAccessible::Border) << part->metaObject()->className() << " " << graph;
                EXPECT_NE(iface->role(), QAccessible::Window) << part->metaObject()->className() << " " << graph;
            }
        }
    }
    CloseAll();
}
