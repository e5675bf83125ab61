// The floating panels, offscreen, by their geometry: opened in turn with no
// place of their own yet, none covers another; a place the user left one at
// is where it comes back, whatever it covers.

#include "MainFixture.h"

#include "ui/reports/WNDAddressBook.h"
#include "ui/windows/DRWHistory.h"
#include "ui/windows/WNDLegend.h"

#include <QGuiApplication>
#include <QScreen>

#include <functional>

namespace {

struct PanelCase {
    const char* name;
    std::function<Window*(WNDMain*)> open;
};

TEST_F(MainFixture, PanelsOpenedInTurnLieApartAndAStoredPlaceIsKept) {
    Seed();
    db()->CommitDB();
    WNDMain* main = Open();
    Select(main, alpha);
    for (const char* key : {"History_left", "Legend_Left"}) {
        Preferences::SetIntegerValue(QString::fromLatin1(key), -10000);
    }
    const PanelCase panels[] = {
        {"History", [](WNDMain*) -> Window* { return DRWHistory::Get(); }},
        {"Legend", [](WNDMain*) -> Window* { return WNDLegend::Get(); }},
        {"Addresses",
         [](WNDMain* m) -> Window* {
             WNDAddressBook::Get()->ShowOver(m);
             return WNDAddressBook::Get();
         }},
    };
    ASSERT_NE(main->screen(), nullptr);
    const QRect area = main->screen()->availableGeometry();
    QList<std::pair<const char*, Window*>> shown;
    for (const PanelCase& p : panels) {
        SCOPED_TRACE(p.name);
        Window* w = p.open(main);
        ASSERT_TRUE(qvtest::WaitUntil([&] { return w->isVisible(); }));
        EXPECT_TRUE(area.contains(w->frameGeometry())) << "off the screen";
        for (const auto& [name, before] : shown) {
            EXPECT_FALSE(w->frameGeometry().intersects(before->frameGeometry())) << "covers " << name;
        }
        shown.append({p.name, w});
    }

    // The legend, left over the history by the user, comes back there.
    WNDLegend* legend = WNDLegend::Get();
    const QPoint chosen(DRWHistory::Get()->Left(), DRWHistory::Get()->Top());
    legend->SetPosition(chosen.x(), chosen.y());
    QPointer<Window> closing(legend);
    legend->CloseWindowNow();
    ASSERT_TRUE(qvtest::WaitUntil([&] { return closing.isNull(); }));
    legend = WNDLegend::Get();
    ASSERT_TRUE(qvtest::WaitUntil([&] { return legend->isVisible(); }));
    EXPECT_EQ(QPoint(legend->Left(), legend->Top()), chosen);
}

} // namespace
