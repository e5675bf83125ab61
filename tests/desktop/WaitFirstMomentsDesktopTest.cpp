// The first moments of a wait for the busy database, before any wait window
// shows, on a real desktop, every click and key through the X server: a click
// on another keyword and BackSpace meanwhile are refused, never held back and
// applied once the other program lets go (by then the rows have moved, and
// the click lands on another keyword than the one the user pointed at); the
// main window's close box, pressed through the window manager, ends the wait
// at once, and the program once the change has been refused.
//
// The wait window is left out here (no presenter), so the whole wait is its
// first moments however slow the machine: with it, the window's modality
// would refuse whatever came after it showed.

#include "KeyRoad.h"
#include "OtherProgramLock.h"

#include "db/DatabaseWait.h"
#include "runtime/WaitWindow.h"
#include "widgets/base/DatabaseWaitWindow.h"

#include <QProcess>
#include <QTimer>

namespace wait_first_moments {

namespace {

// xdotool, run to its end without turning an event loop (inside the wait's
// own, no other may run): what it sends is then on its way to the program.
void Xdotool(const QStringList& args) {
    ASSERT_EQ(QProcess::execute(qvtest::RequireTool(QStringLiteral("xdotool")), args), 0);
}
void ClickNow(const QPoint& at) {
    Xdotool({QStringLiteral("mousemove"), QString::number(at.x()), QString::number(at.y()), QStringLiteral("click"),
             QStringLiteral("1")});
}

// Runs `during` once, from a timer of the wait's own loop, as the wait begins.
class AsTheWaitBegins {
public:
    explicit AsTheWaitBegins(std::function<void()> during) : during_(std::move(during)) {
        QObject::connect(&poll_, &QTimer::timeout, &poll_, [this] {
            if (DatabaseWait::Waiting()) {
                poll_.stop();
                ran_ = true;
                during_();
            }
        });
        poll_.start(5);
    }
    bool Ran() const { return ran_; }

private:
    std::function<void()> during_;
    QTimer poll_;
    bool ran_ = false;
};

class WaitFirstMoments : public KeyRoad {
protected:
    void SetUp() override {
        KeyRoad::SetUp();
        db()->CommitDB();
        WaitWindow::SetPresenter(nullptr);
        for (QWidget* w : QApplication::topLevelWidgets()) {
            if (w != main && w->isVisible()) {
                w->close();
            }
        }
        ASSERT_TRUE(xkeys::Activate(main)) << KeyboardHolder();
        messages.clear();
    }
    void TearDown() override {
        DatabaseWaitWindow::Install();
        KeyRoad::TearDown();
    }
    int RowOf(const QString& keyword) {
        for (int row = 0; row < main->LSTKeyWORDS->ListCount(); ++row) {
            if (main->LSTKeyWORDS->Cell(row, 0) == keyword) {
                return row;
            }
        }
        return -1;
    }
    QPoint RowOnScreen(const QString& keyword) {
        return main->LSTKeyWORDS->mapToGlobal(main->LSTKeyWORDS->CellRect(RowOf(keyword), 0).center());
    }
    void ClickKeyword(const QString& keyword) {
        ClickAt(RowOnScreen(keyword));
        ASSERT_TRUE(qvtest::WaitUntil([&] { return main->LSTKeyWORDS->ListIndex() == RowOf(keyword); }))
            << "the click did not select " << keyword.toStdString();
    }
    QString Stored() {
        return Sql(QStringLiteral("SELECT group_concat(keyword, '|') FROM (SELECT keyword FROM keywords WHERE "
                                  "urlId=%1 ORDER BY keyword)")
                       .arg(alpha));
    }
};

} // namespace

// "blue hats" is deleted while another program holds the file; as the delete
// begins to wait, the user clicks "green socks" and presses BackSpace, then
// the other lets go. Only "blue hats" is deleted, and only it was asked
// about: held back, the click would have come once "blue hats" was gone and
// "red shoes" had moved under the pointer, and BackSpace would have deleted it.
TEST_F(WaitFirstMoments, AClickAndAKeyMeanwhileAreRefusedNotAppliedAfterTheWait) {
    ClickKeyword(QStringLiteral("green socks"));
    ClickKeyword(QStringLiteral("blue hats"));
    const QPoint greenSocks = RowOnScreen(QStringLiteral("green socks"));
    qvtest::OtherProgramLock other(dbFile());
    ASSERT_TRUE(other.Held());
    // Past the window manager's double-click time since the last click.
    qvtest::Pump(static_cast<int>(kPastDoubleClickMs));
    QTimer letGo;
    letGo.setSingleShot(true);
    QObject::connect(&letGo, &QTimer::timeout, &letGo, [&] { other.LetGoNow(); });
    AsTheWaitBegins during([&] {
        ClickNow(greenSocks);
        Xdotool({QStringLiteral("key"), QStringLiteral("BackSpace")});
        // Time for the X server's events to reach the program, which refuses
        // them now or holds them; no loop but the wait's turns meanwhile.
        letGo.start(300);
    });
    Key("BackSpace");
    ASSERT_TRUE(qvtest::WaitUntil([&] { return during.Ran() && !DatabaseWait::Waiting(); }))
        << "the delete never waited";
    ASSERT_TRUE(qvtest::WaitUntil([&] { return RowOf(QStringLiteral("blue hats")) < 0; }))
        << "the keyword was never deleted";
    qvtest::Pump(300);
    EXPECT_EQ(messages, QStringList{messages.value(0)}) << qPrintable(messages.join('|'));
    EXPECT_TRUE(messages.value(0).contains(QStringLiteral("\"blue hats\""))) << qPrintable(messages.join('|'));
    EXPECT_EQ(Stored(), QStringLiteral("green socks|red shoes"));
    EXPECT_EQ(KeywordRows(main), (QStringList{"green socks", "red shoes"}));
}

// The main window's close box, pressed as the delete begins to wait: the
// wait ends at once while the other still holds the file, nothing is
// deleted or said, and the program ends once the delete has been refused.
TEST_F(WaitFirstMoments, TheCloseBoxEndsTheWaitAtOnceAndTheProgramAfterIt) {
    ClickKeyword(QStringLiteral("blue hats"));
    const std::optional<QRect> frame = probe.Frame(X11Probe::Id(main));
    ASSERT_TRUE(frame);
    const QMargins extents = probe.FrameExtents(X11Probe::Id(main));
    // Openbox's close button: the last of the title bar, at its right end.
    const QPoint closeBox(frame->right() - extents.right() - 10, frame->top() + extents.top() / 2);
    qvtest::OtherProgramLock other(dbFile());
    ASSERT_TRUE(other.Held());
    // Bounds the wait should the close box not end it.
    cDB::SetMainLockWaitMs(5000);
    session.AtEnd([] { cDB::SetMainLockWaitMs(0); });
    qvtest::Pump(static_cast<int>(kPastDoubleClickMs));
    AsTheWaitBegins during([&] { ClickNow(closeBox); });
    Key("BackSpace");
    ASSERT_TRUE(qvtest::WaitUntil([&] { return during.Ran() && !DatabaseWait::Waiting(); }));
    EXPECT_TRUE(other.Holding()) << "the wait ended by the other program letting go, not by the close box";
    ASSERT_TRUE(qvtest::WaitUntil([&] { return app->IsClosed(); })) << "the close box did not end the program";
    // The program has ended: no event loop turns from here on.
    other.LetGoNow();
    EXPECT_EQ(Stored(), QStringLiteral("blue hats|green socks|red shoes"));
    ASSERT_EQ(messages.size(), 1) << qPrintable(messages.join('|'));
    EXPECT_TRUE(messages.first().contains(QStringLiteral("\"blue hats\""))) << qPrintable(messages.join('|'));
    session.End();
}

} // namespace wait_first_moments
