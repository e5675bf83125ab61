// The floating history panel read and pressed through AT-SPI by a real
// client: its Close, Remove Search and Details buttons are enabled and each
// has an action, and a press through the bus does what a click does (the
// removal is pressed, and asks, in the offscreen test of the same buttons);
// and History and Namescout, opened from the Window menu by keys, and
// Addresses, opened from the Report Appearance sheet, told as a new window
// with the keyboard in it.

#include "../../desktop/XKeys.h"
#include "AtSpiFixture.h"

#include "ui/companions/WNDNamescout.h"
#include "ui/reports/WNDAddressBook.h"
#include "ui/reports/WNDReportOptions.h"
#include "ui/reports/WNDReports.h"
#include "ui/windows/DRWHistory.h"
#include "widgets/controls/FWListbox.h"
#include "widgets/controls/FWPushbutton.h"

#include <QScopeGuard>
#include <QTimer>

#include <functional>

using namespace atspi;

TEST_F(DesktopAtSpi, TheFloatingPanelsButtonsAreEnabledAndPressedOverTheBus) {
    OpenSeeded();
    DRWHistory* history = DRWHistory::Get();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(history, qvtest::kHangMs));
    ASSERT_GT(history->LSTHistory->ListCount(), 0);
    const QString details = history->FWPDetails->Caption();
    // The client presses before it reads: read first, then press.
    const Reading r = Read();
    ASSERT_TRUE(r.error.isEmpty()) << r.error.toStdString();
    const QJsonObject panel = Frame(r, history);
    ASSERT_FALSE(panel.isEmpty()) << "no frame named " << history->windowTitle().toStdString();
    for (const QString& name : {QStringLiteral("Close"), QStringLiteral("Remove Search"), details}) {
        const QJsonObject button = Named(panel, QStringLiteral("push button"), name);
        ASSERT_FALSE(button.isEmpty()) << name.toStdString();
        const QStringList states = Strings(button.value("states").toArray());
        EXPECT_TRUE(states.contains("enabled") && states.contains("sensitive"))
            << name.toStdString() << ": " << states.join(' ').toStdString();
        EXPECT_FALSE(Strings(button.value("actions").toArray()).isEmpty()) << name.toStdString();
    }
    const Reading pressed = Read({details});
    ASSERT_EQ(pressed.pressed.size(), 1);
    EXPECT_TRUE(pressed.pressed[0].toObject().value("done").toBool());
    EXPECT_TRUE(qvtest::WaitUntil([&] { return history->FWPDetails->Caption() != details; }))
        << "the details page shows";
    history->CloseWindowNow(true);
}

namespace {

template <class W> Window* Shown() {
    W* w = SingleInstance<W>::Peek();
    return w && w->isVisible() && !w->IsClosing() ? w : nullptr;
}

Window* ShownBook() {
    for (Window* w : Window::AllWindows()) {
        if (qobject_cast<WNDAddressBook*>(w) && w->isVisible() && !w->IsClosing()) {
            return w;
        }
    }
    return nullptr;
}

QString Told(const QJsonObject& e) {
    return QStringLiteral("%1 %2 %3 \"%4\" in \"%5\"")
        .arg(e.value("type").toString())
        .arg(e.value("detail1").toInt())
        .arg(e.value("role").toString(), e.value("name").toString(), e.value("window").toString());
}

// What a screen reader hears as a window the user opened: its frame
// activated, by the name its title bar shows, then the focus on a control
// inside it.
void ExpectToldAsANewWindow(const QJsonArray& events, Window* panel, const std::function<std::string()>& holder) {
    QAccessibleInterface* face = QAccessible::queryAccessibleInterface(panel);
    ASSERT_NE(face, nullptr);
    const QString name = face->text(QAccessible::Name);
    ASSERT_FALSE(name.isEmpty());
    QStringList told;
    int activated = -1;
    int focusedAfter = -1;
    for (int i = 0; i < events.size(); ++i) {
        const QJsonObject e = events[i].toObject();
        const QString type = e.value("type").toString();
        told << Told(e);
        const bool on = e.value("detail1").toInt() != 0;
        const bool frame = e.value("role").toString() == QLatin1String("frame") && e.value("name").toString() == name &&
                           e.value("window").toString() == name;
        if (activated < 0 && frame &&
            (type == QLatin1String("window:activate") ||
             (type == QLatin1String("object:state-changed:active") && on))) {
            activated = i;
        }
        if (activated >= 0 && focusedAfter < 0 && type == QLatin1String("object:state-changed:focused") && on &&
            e.value("window").toString() == name && e.value("role").toString() != QLatin1String("frame")) {
            focusedAfter = i;
        }
    }
    EXPECT_GE(activated, 0) << "no activation of \"" << name.toStdString() << "\" among\n  "
                            << told.join(QStringLiteral("\n  ")).toStdString();
    EXPECT_GT(focusedAfter, activated) << "no focus inside \"" << name.toStdString() << "\" after it (" << holder()
                                       << ") among\n  " << told.join(QStringLiteral("\n  ")).toStdString();
}

std::string KeyboardHolder() {
    QWidget* active = QApplication::activeWindow();
    QWidget* focus = QApplication::focusWidget();
    return QStringLiteral("active window %1, focus on %2")
        .arg(active ? active->windowTitle() : QStringLiteral("none"),
             focus ? QString::fromLatin1(focus->metaObject()->className()) + QLatin1Char(' ') +
                         QAccessible::queryAccessibleInterface(focus)->text(QAccessible::Name)
                   : QStringLiteral("nothing"))
        .toStdString();
}

// Waits until the window shown() finds has the keyboard on a control inside
// it, then ends the ear's listening and checks the window was told as new.
void ExpectToldOnceItHasTheKeyboard(EventEar& ear, const std::function<Window*()>& shown) {
    Window* w = nullptr;
    ASSERT_TRUE(qvtest::WaitUntil([&] {
        w = shown();
        QWidget* focus = QApplication::focusWidget();
        return w && QApplication::activeWindow() == w && focus && focus != w && focus->window() == w;
    })) << "it never took the keyboard: "
        << KeyboardHolder();
    ASSERT_TRUE(ear.Sync());
    QString error;
    const QJsonArray events = ear.End(&error);
    ASSERT_TRUE(error.isEmpty()) << error.toStdString();
    ExpectToldAsANewWindow(events, w, [] { return KeyboardHolder(); });
}

} // namespace

// A panel the keyboard opens from the Window menu is told as any window the
// user opens: the bus hears its frame activated, by the name its title bar
// shows, and then the focus on a control inside it, so that a screen reader
// speaks the new window and where the keyboard is in it.
TEST_F(DesktopAtSpi, APanelOpenedByKeysIsToldAsANewWindowWithTheFocusInIt) {
    WNDMain* w = OpenSeededAlone();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w, qvtest::kHangMs));
    struct Panel {
        const char* item;
        std::function<Window*()> shown;
    };
    const Panel panels[] = {
        {"History Window...", [] { return Shown<DRWHistory>(); }},
        {"Namescout...", [] { return Shown<WNDNamescout>(); }},
    };
    const auto holder = [] { return KeyboardHolder(); };
    for (const Panel& p : panels) {
        SCOPED_TRACE(p.item);
        if (Window* open = p.shown()) {
            open->CloseWindowNow(true);
        }
        EventEar ear(w->Content());
        const QString begun = ear.Begin();
        ASSERT_TRUE(begun.isEmpty()) << begun.toStdString();
        // The keys go to the main window, given the keyboard again while a
        // closing panel or the window manager still moves it, just before
        // the access key.
        ASSERT_TRUE(xkeys::ActivateForKeys(w)) << holder();
        ASSERT_TRUE(xkeys::ChooseMenuItem(w, "alt+w", QString::fromLatin1(p.item), holder));
        ASSERT_TRUE(qvtest::WaitUntil([&] { return p.shown() != nullptr; })) << "the item opened nothing";
        Window* panel = p.shown();
        ExpectToldOnceItHasTheKeyboard(ear, p.shown);
        panel->CloseWindowNow(true);
        ASSERT_TRUE(qvtest::WaitUntil([&] { return p.shown() == nullptr; }));
    }
}

// Addresses, opened by keys from the Report Appearance sheet, is told the
// same way: in front of the sheet, with the keyboard, as a new window.
TEST_F(DesktopAtSpi, AddressesOpenedFromReportAppearanceIsToldAsANewWindow) {
    OpenSeededAlone();
    WNDReports* reports = WNDReports::Get();
    reports->ShowMe(alpha);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(reports, qvtest::kHangMs));
    bool walked = false;
    QObject inside;
    QTimer::singleShot(0, &inside, [&] {
        Window* sheet = nullptr;
        ASSERT_TRUE(qvtest::WaitUntil([&] { return (sheet = Shown<WNDReportOptions>()) != nullptr; }));
        auto* options = static_cast<WNDReportOptions*>(sheet);
        const auto end = qScopeGuard([&] {
            walked = true;
            if (Window* book = ShownBook()) {
                book->CloseWindowNow(true);
            }
            sheet->hide(); // its loop ends, whatever failed
        });
        ASSERT_TRUE(xkeys::ActivateForKeys(sheet)) << KeyboardHolder();
        EventEar ear(sheet->Content());
        const QString begun = ear.Begin();
        ASSERT_TRUE(begun.isEmpty()) << begun.toStdString();
        ASSERT_TRUE(xkeys::TabTo(options->PBAddresses)) << KeyboardHolder();
        xkeys::Press("space");
        ExpectToldOnceItHasTheKeyboard(ear, ShownBook);
    });
    WNDReportOptions::Get()->ShowMe(reports, nullptr);
    EXPECT_TRUE(walked);
}
