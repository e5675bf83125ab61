// The controls a reader or the keyboard alone must reach: the keyboard comes
// back where the user typed after an add, fields are named by their captions,
// the report preview reads the report, the divider, the pane grips and the
// drawn scroll bars move by keys and tell their value, and the floating
// panels' buttons are enabled and pressed through their actions.

#include "AccessFixture.h"

#include "charts/cPlotmark.h"
#include "ui/companions/CNVNamescoutDetails.h"
#include "ui/prefs/WNDPreferences.h"
#include "ui/reports/WNDAddressBook.h"
#include "ui/reports/WNDAskReportName.h"
#include "ui/reports/WNDColumnWidths.h"
#include "ui/reports/WNDReportOptions.h"
#include "ui/reports/WNDReports.h"
#include "ui/reports/WNDVariables.h"
#include "ui/reports/cPDFViewers.h"
#include "ui/windows/DRWHistory.h"
#include "ui/windows/WNDLegend.h"
#include "widgets/accessibility/FocusMark.h"
#include "widgets/controls/ActionBar.h"
#include "widgets/controls/FWListbox.h"
#include "widgets/controls/FWPushbutton.h"
#include "widgets/controls/Splitter.h"
#include "widgets/controls/cScroller.h"
#include "widgets/controls/canvasbutton.h"

#include <QAccessible>
#include <QLabel>
#include <QLineEdit>
#include <QTextEdit>
#include <QTimer>

namespace {

class Reach : public AccessFixture {
protected:
    void SetUp() override {
        AccessFixture::SetUp();
        answerOK = false;
    }

    static void Activate(QWidget* window) {
        window->raise();
        window->activateWindow();
        QApplication::setActiveWindow(window);
        ASSERT_TRUE(qvtest::WaitUntil([&] { return QApplication::activeWindow() == window; }));
    }

    // The seeded main window holding the keyboard alone.
    WNDMain* OpenActive() {
        WNDMain* main = OpenSeededAlone();
        Activate(main);
        return main;
    }

    // Each widget that takes the keyboard, in turn, while body runs.
    static QStringList FocusWhile(const std::function<void()>& body) {
        QStringList seen;
        QMetaObject::Connection c =
            QObject::connect(qApp, &QApplication::focusChanged, qApp, [&seen](QWidget*, QWidget* now) {
                seen << (now ? Describe({now}).join(QString()) : QStringLiteral("none"));
            });
        body();
        QObject::disconnect(c);
        return seen;
    }

    // The value a screen reader reads and sets.
    static QAccessibleValueInterface* ValueOf(QWidget* w) {
        QAccessibleInterface* face = QAccessible::queryAccessibleInterface(w);
        return face ? face->valueInterface() : nullptr;
    }

    // A drawn value: reached by Tab, read, moved by the arrows with the reader
    // told the new value, a frame showing while it has the keyboard.
    static void MovesByKeys(QWidget* window, QWidget* control, Qt::Key up, Qt::Key down, const std::string& what) {
        Activate(window);
        EXPECT_TRUE(control->focusPolicy() & Qt::TabFocus) << what;
        QAccessibleInterface* face = QAccessible::queryAccessibleInterface(control);
        ASSERT_NE(face, nullptr) << what;
        EXPECT_FALSE(face->text(QAccessible::Name).isEmpty()) << what;
        QAccessibleValueInterface* value = ValueOf(control);
        ASSERT_NE(value, nullptr) << what << " has no value";
        const int min = value->minimumValue().toInt(), max = value->maximumValue().toInt();
        ASSERT_LT(min, max) << what;
        value->setCurrentValue(min);
        EXPECT_EQ(value->currentValue().toInt(), min) << what;
        control->setFocus(Qt::TabFocusReason);
        ASSERT_TRUE(control->hasFocus()) << what;
        FocusMark* mark = FocusMark::Of(control);
        ASSERT_NE(mark, nullptr) << what << ": no focus shown";
        EXPECT_TRUE(mark->isVisible()) << what;
        QTest::keyClick(control, down);
        const int step = value->currentValue().toInt() - min;
        EXPECT_EQ(step, std::min(value->minimumStepSize().toInt(), max - min)) << what;
        QTest::keyClick(control, up);
        EXPECT_EQ(value->currentValue().toInt(), min) << what;
        QTest::keyClick(control, Qt::Key_End);
        EXPECT_EQ(value->currentValue().toInt(), max) << what;
        QTest::keyClick(control, down); // no farther than its end
        EXPECT_EQ(value->currentValue().toInt(), max) << what;
        control->clearFocus();
        EXPECT_FALSE(mark->isVisible()) << what;
    }
};

} // namespace

// Adding a website or a keyword edits the new row in place; when the typing
// ends the keyboard goes straight back to the list, never by way of the tool
// bar's first button.
TEST_F(Reach, AfterAnAddTheKeyboardGoesStraightBackToTheList) {
    WNDMain* main = OpenActive();
    struct Add {
        const char* what;
        QWidget* list;
        std::function<void()> add;
        QString typed;
    };
    const QList<Add> adds = {
        {"website", main->LSTWebSites, [main] { main->_FileNewWebSite_Action(); }, QStringLiteral("delta.test")},
        {"keyword", main->LSTKeyWORDS, [main] { main->_FileNewKeyword_Action(); }, QStringLiteral("grey coats")},
    };
    for (const Add& a : adds) {
        a.list->setFocus(Qt::OtherFocusReason);
        ASSERT_TRUE(a.list->hasFocus()) << a.what;
        QString field;
        const QStringList seen = FocusWhile([&] {
            a.add();
            field = Describe({QApplication::focusWidget()}).join(QString());
            ASSERT_TRUE(qobject_cast<QLineEdit*>(QApplication::focusWidget())) << a.what;
            QTest::keyClicks(QApplication::focusWidget(), a.typed);
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
            qvtest::Pump(10);
        });
        EXPECT_EQ(seen.join('\n').toStdString(), (field + '\n' + Describe({a.list}).join(QString())).toStdString())
            << a.what;
        EXPECT_TRUE(a.list->hasFocus()) << a.what;
    }
    QStringList urls;
    QList<qint64> ids;
    db()->GetURLS(urls, ids);
    EXPECT_TRUE(urls.join(' ').contains(QStringLiteral("delta.test"))) << urls.join(' ').toStdString();
}

// The grips that widen the main window's panes, the address book's divider
// and the legend's drawn scroll bar: each a stop of the Tab chain whose value
// a reader reads and the arrows move, moving what a drag moves.
TEST_F(Reach, TheGripsTheDividerAndTheDrawnScrollBarMoveByKeysAndTellTheirValue) {
    WNDMain* main = OpenSeeded();
    struct Grip {
        const char* what;
        ActionBar* bar;
        QWidget* list;
    };
    for (const Grip& g : {Grip{"websites grip", main->ActionBar1, main->LSTWebSites},
                          Grip{"keywords grip", main->ABAddKeyword, main->LSTKeyWORDS}}) {
        ASSERT_NE(g.bar->Grip(), nullptr) << g.what;
        MovesByKeys(main, g.bar->Grip(), Qt::Key_Left, Qt::Key_Right, g.what);
        // The pane's list follows its bar's width.
        const int before = g.list->width();
        QTest::keyClick(g.bar->Grip(), Qt::Key_Home);
        EXPECT_EQ(g.list->width() - before, g.bar->width() - g.bar->Maximum) << g.what;
    }
    // The divider of the main window lies above and left of its content at
    // the opening size and anything smaller; anchored top and bottom, it
    // grows with the window, and its lower end enters the content once the
    // window is taller than 539 pixels. Tab reaches it exactly while it shows.
    for (const int height : {main->MinHeight, 500, 539, 540, 700}) {
        main->SetSize(main->Width(), height);
        qvtest::Pump(5);
        ASSERT_EQ(main->Height(), height);
        const bool shows = main->Content()->rect().intersects(main->Splitter1->geometry());
        EXPECT_EQ(shows, height > 539) << "at height " << height;
        EXPECT_EQ(bool(main->Splitter1->focusPolicy() & Qt::TabFocus), shows) << "at height " << height;
        EXPECT_EQ(TabCycle(main->LSTWebSites, 60).contains(main->Splitter1), shows) << "at height " << height;
        // A reader reads its value within its range, and lists it only while it shows.
        QAccessibleInterface* divider = QAccessible::queryAccessibleInterface(main->Splitter1);
        ASSERT_NE(divider, nullptr);
        QAccessibleValueInterface* value = divider->valueInterface();
        ASSERT_NE(value, nullptr);
        EXPECT_LE(value->minimumValue().toInt(), value->currentValue().toInt()) << "at height " << height;
        EXPECT_LE(value->currentValue().toInt(), value->maximumValue().toInt()) << "at height " << height;
        EXPECT_EQ(bool(divider->state().invisible), !shows) << "at height " << height;
    }
    main->SetSize(main->Width(), 500);
    qvtest::Pump(5);
    const QList<QWidget*> cycle = TabCycle(main->LSTWebSites, 60);
    EXPECT_TRUE(cycle.contains(main->ActionBar1->Grip()) && cycle.contains(main->ABAddKeyword->Grip()));

    WNDAddressBook* book = WNDAddressBook::Get();
    book->ShowWindow();
    qvtest::Pump(5);
    ASSERT_TRUE(book->Splitter1->isVisible());
    const int groupsWidth = book->LSTGroups->width();
    const int dividerAt = book->Splitter1->x();
    MovesByKeys(book, book->Splitter1, Qt::Key_Left, Qt::Key_Right, "address book divider");
    EXPECT_NE(book->Splitter1->x(), dividerAt);
    EXPECT_EQ(book->LSTGroups->width() - groupsWidth, book->Splitter1->x() - dividerAt)
        << "the groups list follows the divider";
    book->CloseWindowNow(true);

    cPlotmark chart;
    for (int i = 0; i < 30; ++i) {
        chart.AddCurve(std::make_shared<cCurve>(&chart, QStringLiteral("keyword %1").arg(i), 0x336699));
    }
    WNDLegend* legend = WNDLegend::Get();
    legend->AddCurves(&chart);
    qvtest::Pump(5);
    ASSERT_TRUE(legend->cScroller1->isVisible()) << "thirty rows fit the legend";
    MovesByKeys(legend, legend->cScroller1, Qt::Key_Up, Qt::Key_Down, "legend scroll bar");
    EXPECT_EQ(legend->LSTCurves->ScrollPosition(), legend->cScroller1->Value() - 1) << "the list follows its bar";
    legend->CloseWindowNow(true);
}

namespace {

// The value changes a screen reader would be told of while one of these
// lives (heard in place of the bus).
class ValueEar {
public:
    ValueEar() {
        heard_.clear();
        previous_ = QAccessible::installUpdateHandler(&Hear);
    }
    ~ValueEar() { QAccessible::installUpdateHandler(previous_); }
    // The values told for control, in order.
    static QList<int> Told(const QObject* control) {
        QList<int> out;
        for (const auto& [object, value] : heard_) {
            if (object == control) {
                out << value;
            }
        }
        return out;
    }

private:
    static void Hear(QAccessibleEvent* e) {
        if (e->type() == QAccessible::ValueChanged) {
            heard_.append({e->object(), static_cast<QAccessibleValueChangeEvent*>(e)->value().toInt()});
        }
    }
    static inline QList<std::pair<const QObject*, int>> heard_;
    QAccessible::UpdateHandler previous_ = nullptr;
};

// Where the program speaks to a screen reader at all: on the private desktop
// with its accessibility bus (ctest ui_accessibility_desktop).
class DesktopReach : public Reach {
protected:
    void SetUp() override {
        if (qgetenv("QV_DESKTOP") != "1") {
            GTEST_SKIP() << "runs on the private desktop (ctest ui_accessibility_desktop)";
        }
        Reach::SetUp();
    }
};

} // namespace

// A drag moves what the reader reads, so the reader is told each new value
// as the keys tell it: once for each change, never for a move of the mouse
// that changes nothing (a pause, a push past the end).
TEST_F(DesktopReach, ADragTellsTheReaderEachNewValueOnce) {
    WNDMain* main = OpenActive();
    struct Drag {
        const char* what;
        QWidget* told = nullptr;  // the control the reader reads
        QWidget* under = nullptr; // the control under the mouse
        QPoint press;             // in under's parent
        QPoint step;              // one step of the drag
        std::function<void()> close = [] {};
    };
    cPlotmark chart;
    for (int i = 0; i < 30; ++i) {
        chart.AddCurve(std::make_shared<cCurve>(&chart, QStringLiteral("keyword %1").arg(i), 0x336699));
    }
    // Each control opened in its window as its turn comes (the legend, a
    // floating panel, shows only beside an active document window).
    const QList<std::function<Drag()>> drags = {
        [main] {
            ActionBar* bar = main->ActionBar1;
            return Drag{"websites grip", bar->Grip(), bar, QPoint(bar->x() + bar->width() - 8, bar->y() + 10),
                        QPoint(10, 0)};
        },
        [&chart] {
            WNDLegend* legend = WNDLegend::Get();
            legend->AddCurves(&chart);
            qvtest::Pump(5);
            cScroller* bar = legend->cScroller1;
            return Drag{"legend scroll bar",
                        bar,
                        bar,
                        QPoint(bar->x() + 3, bar->y() + bar->WidgetTop + 5),
                        QPoint(0, 20),
                        [legend] { legend->CloseWindowNow(true); }};
        },
        [] {
            WNDAddressBook* book = WNDAddressBook::Get();
            book->ShowWindow();
            qvtest::Pump(5);
            return Drag{"address book divider", book->Splitter1,
                        book->Splitter1,        book->Splitter1->geometry().center(),
                        QPoint(12, 0),          [book] { book->CloseWindowNow(true); }};
        },
    };
    for (const auto& open : drags) {
        const Drag d = open();
        ASSERT_NE(d.told, nullptr) << d.what;
        ASSERT_TRUE(d.told->isVisible()) << d.what;
        QAccessibleValueInterface* value = ValueOf(d.told);
        ASSERT_NE(value, nullptr) << d.what;
        // Two steps, a pause, a sideways slip, far past the end and on beyond
        // it, and back a little.
        const QList<QPoint> moves = {d.press + d.step,       d.press + d.step * 2,
                                     d.press + d.step * 2,   d.press + d.step * 2 + d.step.transposed() / 5,
                                     d.press + d.step * 200, d.press + d.step * 220,
                                     d.press + d.step * 3};
        QList<int> read;
        ValueEar ear;
        ASSERT_TRUE(QAccessible::isActive());
        auto at = [&d](QPoint p) { return d.under->mapFrom(d.under->parentWidget(), p); };
        QTest::mousePress(d.under, Qt::LeftButton, {}, at(d.press));
        int last = value->currentValue().toInt();
        for (const QPoint& p : moves) {
            QTest::mouseMove(d.under, at(p));
            const int now = value->currentValue().toInt();
            if (now != last) {
                read << now;
            }
            last = now;
        }
        QTest::mouseRelease(d.under, Qt::LeftButton, {}, at(moves.last()));
        EXPECT_GE(read.size(), 4) << d.what << ": the drag moved it only " << read.size() << " times";
        EXPECT_EQ(read.value(read.size() - 2), value->maximumValue().toInt()) << d.what << " went to its end";
        EXPECT_EQ(ValueEar::Told(d.told), read) << d.what;
        d.close();
    }
}

// The floating panels' buttons read as enabled while a click works them, and
// a reader's press does what the click does.
TEST_F(Reach, TheFloatingPanelsButtonsAreEnabledAndPressedThroughTheirActions) {
    OpenSeeded();
    DRWHistory* history = DRWHistory::Get();
    WNDLegend* legend = WNDLegend::Get();
    qvtest::Pump(10);
    ASSERT_GT(history->LSTHistory->ListCount(), 0) << "the seeded check is in the history";
    auto press = [](QWidget* button, const std::string& what) {
        QAccessibleInterface* face = QAccessible::queryAccessibleInterface(button);
        ASSERT_NE(face, nullptr) << what;
        EXPECT_FALSE(face->state().disabled) << what << " reads as not enabled";
        QAccessibleActionInterface* actions = face->actionInterface();
        ASSERT_NE(actions, nullptr) << what;
        ASSERT_TRUE(actions->actionNames().contains(QAccessibleActionInterface::pressAction()))
            << what << ": " << actions->actionNames().join(' ').toStdString();
        actions->doAction(QAccessibleActionInterface::pressAction());
        qvtest::Pump(5);
    };

    const qsizetype asked = messages.size();
    press(history->FWPRemove, "Remove Search");
    EXPECT_EQ(messages.size(), asked + 1) << "the removal asks first (and is cancelled)";
    EXPECT_GT(history->LSTHistory->ListCount(), 0);

    const QString details = history->FWPDetails->Caption();
    press(history->FWPDetails, "Details");
    EXPECT_TRUE(qvtest::WaitUntil([&] { return history->FWPDetails->Caption() != details; }))
        << "the details page shows";

    press(history->CNVCloseWindow, "history Close");
    EXPECT_TRUE(qvtest::WaitUntil([] { return !DRWHistory::Exists(); }));
    press(legend->CNVCloseWindow, "legend Close");
    EXPECT_TRUE(qvtest::WaitUntil([] { return !WNDLegend::Exists(); }));
}

// The report preview gives a reader the text of the report it shows.
TEST_F(Reach, TheReportPreviewReadsTheReportsText) {
    OpenSeeded();
    WNDReports::Get()->ShowMe(alpha);
    WNDReports* reports = WNDReports::Peek();
    ASSERT_NE(reports, nullptr);
    auto* preview = reports->findChild<cPDFViewers*>();
    ASSERT_NE(preview, nullptr);
    ASSERT_TRUE(qvtest::WaitUntil([&] { return preview->HasDocument() || !preview->Rendering(); }));
    ASSERT_TRUE(preview->HasDocument());
    reports->TMRReDoScan->stop();
    QAccessibleInterface* face = QAccessible::queryAccessibleInterface(preview);
    ASSERT_NE(face, nullptr);
    const QString read = face->text(QAccessible::Description);
    EXPECT_EQ(read.toStdString(), preview->DocumentText().toStdString());
    for (const QString& shown :
         {QStringLiteral("Search Engine Rank Report"), QStringLiteral("http://www.alpha.test")}) {
        EXPECT_TRUE(read.contains(shown)) << shown.toStdString() << " is not read in:\n" << read.toStdString();
    }
    reports->SetSaved();
    reports->CloseWindowNow(true);
}

// Every field of the preferences panes and of the report window and its
// sheets is named by the caption beside it, as Qt names a field by its buddy
// label (a list by the heading over it).
TEST_F(Reach, TheFieldsOfThePreferencesAndTheReportSheetsAreNamedByTheirCaptions) {
    OpenSeeded();
    QStringList unnamed;
    auto look = [&unnamed](QWidget* window, const QString& what) {
        qvtest::Pump(5);
        const QList<QWidget*> all = window->findChildren<QWidget*>();
        for (QWidget* w : all) {
            if (!w->isVisibleTo(window) || InsideCompound(w, window)) {
                continue;
            }
            QAccessibleInterface* face = QAccessible::queryAccessibleInterface(w);
            if (!face) {
                continue;
            }
            const QAccessible::Role role = face->role();
            const bool field = role == QAccessible::EditableText || role == QAccessible::ComboBox ||
                               role == QAccessible::SpinBox || role == QAccessible::List ||
                               role == QAccessible::Table || role == QAccessible::Tree;
            if (!field) {
                continue;
            }
            // Qt on Linux names a combo box by its current text and links its
            // caption as its label instead.
            QString caption = role == QAccessible::ComboBox ? QString() : face->text(QAccessible::Name).trimmed();
            for (const auto& [label, relation] : face->relations(QAccessible::Label)) {
                if (caption.isEmpty() && label) {
                    caption = label->text(QAccessible::Name).trimmed();
                }
            }
            if (caption.isEmpty()) {
                unnamed << QStringLiteral("%1: %2 %3")
                               .arg(what, QString::fromLatin1(w->metaObject()->className()), w->objectName());
            }
        }
    };
    WNDPreferences* prefs = WNDPreferences::Get();
    for (int pane = 0; pane < prefs->PagePanel1->count() - 1; ++pane) {
        prefs->Show(pane);
        look(prefs, QStringLiteral("preferences pane %1").arg(pane));
    }
    prefs->CloseWindowNow(true);

    WNDReports::Get()->ShowMe(alpha);
    WNDReports* reports = WNDReports::Peek();
    ASSERT_NE(reports, nullptr);
    reports->TMRReDoScan->stop();
    look(reports, QStringLiteral("reports"));
    const std::vector<std::pair<QString, std::function<Window*()>>> sheets = {
        {QStringLiteral("report options"),
         [reports] {
             WNDReportOptions::Get()->ShowMe(reports, nullptr);
             return WNDReportOptions::Get();
         }},
        {QStringLiteral("report name"),
         [reports] {
             WNDAskReportName::Get()->ShowMe(reports);
             return WNDAskReportName::Get();
         }},
        {QStringLiteral("column widths"),
         [reports] {
             WNDColumnWidths::Get()->ShowMe(FilterDetails(), reports);
             return WNDColumnWidths::Get();
         }},
        {QStringLiteral("variables"),
         [reports] {
             WNDVariables::Get()->ShowMe(nullptr, reports);
             return WNDVariables::Get();
         }},
    };
    for (const auto& [what, show] : sheets) {
        // A sheet runs modally: looked at while it shows, then dismissed.
        QTimer::singleShot(20, qApp, [&look, what = what] {
            for (Window* w : Window::AllWindows()) {
                if (w->isVisible() && w != WNDMain::Peek() && w != WNDReports::Peek()) {
                    look(w, what);
                    w->hide();
                }
            }
        });
        show();
    }
    WNDAddressBook* book = WNDAddressBook::Get();
    look(book, QStringLiteral("address book"));
    reports->SetSaved();
    for (Window* w : Window::AllWindows()) {
        w->CloseWindowNow(true);
    }
    qvtest::Pump(5);
    EXPECT_EQ(unnamed.join('\n').toStdString(), std::string());
}

// The main window's domain details pane, without the domain program: a
// reader hears its message and its Download button, Tab reaches it and Space
// presses the button as a click does.
TEST_F(Reach, TheDomainDetailsPaneIsReadAndReachedByTab) {
    WNDMain* main = OpenActive();
    auto* pane = main->cDomainDetails;
    ASSERT_TRUE(pane->isVisible());
    pane->repaint();
    ASSERT_EQ(pane->CurrentView(), CNVNamescoutDetails::View::NotInstalled);
    QAccessibleInterface* face = QAccessible::queryAccessibleInterface(pane);
    ASSERT_NE(face, nullptr);
    EXPECT_EQ(face->role(), QAccessible::Pane);
    EXPECT_EQ(face->text(QAccessible::Name).toStdString(), "Domain Details");
    ASSERT_EQ(face->childCount(), 2);
    EXPECT_EQ(face->child(0)->role(), QAccessible::StaticText);
    EXPECT_EQ(face->child(0)->text(QAccessible::Name).toStdString(), pane->DrawnTexts().value(0).toStdString());
    EXPECT_TRUE(face->child(0)->text(QAccessible::Name).startsWith(QStringLiteral("Namescout will retrieve")));
    EXPECT_EQ(face->child(1)->role(), QAccessible::Button);
    EXPECT_EQ(face->child(1)->text(QAccessible::Name).toStdString(), "Download Namescout");
    EXPECT_TRUE(face->child(1)->actionInterface()->actionNames().contains(QAccessibleActionInterface::pressAction()));

    EXPECT_TRUE(TabCycle(main->LSTWebSites, 60).contains(pane)) << "Tab never reaches the pane";
    pane->setFocus(Qt::TabFocusReason);
    FocusMark* mark = FocusMark::Of(pane);
    ASSERT_NE(mark, nullptr);
    EXPECT_TRUE(mark->isVisible());
    EXPECT_EQ(mark->geometry(),
              face->child(1)->rect().translated(-pane->mapToGlobal(QPoint(0, 0))).adjusted(1, 1, -1, -1))
        << "the frame marks the button";
    // The button offers the download page: the question is asked (and cancelled).
    const qsizetype asked = messages.size();
    QTest::keyClick(pane, Qt::Key_Space);
    qvtest::Pump(5);
    EXPECT_EQ(messages.size(), asked + 1);
}
