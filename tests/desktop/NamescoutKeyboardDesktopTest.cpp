// On a real desktop: each message the Namescout window shows is a real box,
// answered by Return through the X server; as it closes, the keyboard is back
// in the window's list, by the X server's view and Qt's.

#include "CompanionFixtures.h"
#include "KeyRoad.h"

#include "ui/companions/WNDNamescout.h"
#include "ui/companions/cNamescoutLibraryList.h"

#include <QMessageBox>
#include <QPointer>
#include <QTimer>

#include <functional>

namespace {

using NamescoutKeyboard = KeyRoad;

TEST_F(NamescoutKeyboard, AfterEachMessageTheKeyboardIsBackInTheList) {
    QDir().mkpath(companiontest::DataHome());
    companiontest::MakeFile(
        QStringLiteral("Namescout/Namescout Database"),
        QString::fromUtf8(companiontest::kNamescoutSchema) +
            QStringLiteral("INSERT INTO groups VALUES(12,'Two','SELECT domainName FROM domains; SELECT 1',5);\n"));
    db()->AddURL(QStringLiteral("a.io"));
    session.AnswerMessages(nullptr); // the real boxes
    WNDNamescout* w = WNDNamescout::Get();
    ASSERT_TRUE(X11Probe::WaitUntil([&] { return !w->Listing() && w->LSTDomains->ListCount() == 4; }));
    // Each box, once it has the keyboard, is answered by Return.
    int answered = 0;
    QTimer answer;
    answer.setInterval(50);
    QObject::connect(&answer, &QTimer::timeout, &answer, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (box && box->isVisible() && probe.ActiveWindow() == X11Probe::Id(box) &&
            QApplication::activeWindow() == box) {
            const QPointer<QMessageBox> alive(box);
            xkeys::Press("Return");
            if (X11Probe::WaitUntil([&] { return !alive || !alive->isVisible(); })) {
                ++answered;
            }
        }
    });
    answer.start();
    struct Case {
        const char* name;
        QWidget* list;                 // has the keyboard before, and after
        std::function<void()> message; // shows a message
    };
    const Case cases[] = {
        {"a group that cannot be listed", w->LSTGroups,
         [&] { w->LSTGroups->SetListIndex(w->LSTGroups->ListCount() - 1); }},
        {"a tracked domain left out", w->LSTDomains,
         [&] {
             w->LSTGroups->SetListIndex(0);
             ASSERT_TRUE(X11Probe::WaitUntil([&] { return !w->Listing() && w->LSTDomains->ListCount() == 4; }));
             w->LSTDomains->SetSelected(3, true); // a.io, tracked
             w->ABAddSites_Action();
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(xkeys::ActivateForKeys(w)) << KeyboardHolder();
        c.list->setFocus(Qt::TabFocusReason);
        ASSERT_TRUE(X11Probe::WaitUntil([&] { return QApplication::focusWidget() == c.list; }));
        const int before = answered;
        c.message();
        ASSERT_TRUE(X11Probe::WaitUntil([&] { return answered == before + 1; })) << "the box was never answered";
        EXPECT_TRUE(X11Probe::WaitUntil([&] {
            return probe.ActiveWindow() == X11Probe::Id(w) && QApplication::activeWindow() == w &&
                   QApplication::focusWidget() == c.list;
        })) << KeyboardHolder();
    }
    answer.stop();
    w->CloseWindowNow();
    qvtest::Pump(5);
}

// Quit while the window lists a library of a million domains, some of them
// shown: the program quits without a word, the window and its listing go,
// and the library stays as Namescout left it.
TEST_F(NamescoutKeyboard, QuittingWhileALibraryIsListedEndsTheListing) {
    QDir().mkpath(companiontest::DataHome());
    const QString file = companiontest::LargeNamescout(1000000, 0);
    const QByteArray before = companiontest::Sha256(file);
    QStringList asked;
    session.AnswerMessages([&](const Dialogs::MessageRequest& r) {
        asked << r.message;
        return Dialogs::Button::Action;
    });
    const QPointer<WNDNamescout> w = WNDNamescout::Get();
    ASSERT_TRUE(X11Probe::WaitUntil([&] { return w->LSTDomains->ListCount() > 0; }));
    ASSERT_TRUE(w->Listing()) << "a part is shown while the rest are read";
    app->DoMenuCommand(QStringLiteral("FileQuit"));
    ASSERT_TRUE(X11Probe::WaitUntil([&] { return app->IsClosed(); })) << "Quit did not quit";
    EXPECT_TRUE(asked.isEmpty()) << qPrintable(asked.join('|'));
    EXPECT_TRUE(X11Probe::WaitUntil([&] { return w.isNull(); })) << "the window is gone";
    EXPECT_EQ(companiontest::Sha256(file), before);
}

} // namespace
