// The domain library window on a Namescout library of a million domains made
// by the sqlite3 tool: the library, a sound smart group and a folder are
// listed whole through the real window, part by part beside a turning event
// loop; and after every message the window shows, the keyboard is back in
// its list.

#include "CompanionFixtures.h"
#include "MainFixture.h"

#include "companions/NamescoutDB.h"
#include "ui/companions/WNDNamescout.h"
#include "ui/companions/cNamescoutLibraryList.h"
#include "widgets/controls/AquaButton.h"

#include <QDialog>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QTimer>
#include <algorithm>
#include <optional>

namespace {

class NamescoutLargeWindow : public MainFixture {
protected:
    void SetUp() override {
        MainFixture::SetUp();
        QDir().mkpath(companiontest::DataHome());
    }
    static bool Listed(WNDNamescout* w) {
        return qvtest::WaitUntil([w] { return !w->Listing(); }, qvtest::kHangMs);
    }
    static int GroupRow(WNDNamescout* w, const QString& name) {
        for (int row = 0; row < w->LSTGroups->ListCount(); ++row) {
            if (w->LSTGroups->Cell(row, 0) == name) {
                return row;
            }
        }
        ADD_FAILURE() << "no group " << qPrintable(name);
        return -1;
    }
    static QStringList Rows(ListBox* list) {
        QStringList rows;
        for (int row = 0; row < list->ListCount(); ++row) {
            rows << list->Cell(row, 0);
        }
        return rows;
    }
    static void Close(WNDNamescout* w) {
        w->CloseWindowNow();
        qvtest::Pump(5);
    }
};

TEST_F(NamescoutLargeWindow, AMillionDomainsAndASoundGroupOverThemAreListed) {
    constexpr int kMillion = 1000000;
    const QString file = companiontest::LargeNamescout(kMillion);
    const QByteArray before = companiontest::Sha256(file);
    Open();
    messages.clear();
    WNDNamescout* w = nullptr;
    // Whether the window showed some of the domains, not all, while it listed.
    bool showedPart = false;
    QTimer look;
    look.setInterval(5);
    QObject::connect(&look, &QTimer::timeout, &look, [&] {
        if (w && w->Listing() && w->LSTDomains->ListCount() > 0 && w->LSTDomains->ListCount() < kMillion) {
            showedPart = true;
        }
    });
    look.start();
    companiontest::ResetPeakMemory();
    const qint64 memory = companiontest::PeakMemoryMB();
    std::optional<qvtest::EventLoopGaps> gaps(std::in_place);
    w = WNDNamescout::Get();
    ASSERT_TRUE(Listed(w));
    EXPECT_LE(gaps->LongestUntilNow(), qvtest::kTurningLoopMs) << "the longest gap while a million were listed";
    EXPECT_TRUE(messages.isEmpty()) << qPrintable(messages.join('|'));
    look.stop();
    EXPECT_TRUE(showedPart) << "listed as the parts came";
    ASSERT_EQ(w->LSTDomains->ListCount(), kMillion);
    for (const int row : {0, 12, 13, 499999, kMillion - 1}) {
        EXPECT_EQ(w->LSTDomains->Cell(row, 0), companiontest::LargeDomain(row + 1));
    }
    // The list holds the domains' texts, not a row of its own for each
    // (which would take some 250 MB).
    EXPECT_LT(companiontest::PeakMemoryMB() - memory, 150);

    // Seven conditions over the million (more work than one query's bounds
    // allow), and a folder read by its relations.
    struct Case {
        const char* group;
        int count;
        QStringList first;
    };
    const Case cases[] = {
        {"Seven likes", 13, {"quick-brown-fox-1.net", "quick-brown-fox-2.net"}},
        {"Every third", 20001, {"domain-15.com", "domain-18.com"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.group);
        gaps.emplace();
        w->LSTGroups->SetListIndex(GroupRow(w, QString::fromLatin1(c.group)));
        ASSERT_TRUE(Listed(w));
        EXPECT_LE(gaps->LongestUntilNow(), qvtest::kTurningLoopMs);
        EXPECT_TRUE(messages.isEmpty()) << qPrintable(messages.join('|'));
        const QStringList rows = Rows(w->LSTDomains);
        EXPECT_EQ(rows.size(), c.count);
        EXPECT_TRUE(rows.mid(4, 2) == c.first || rows.mid(0, 2) == c.first) << qPrintable(rows.mid(0, 6).join(' '));
    }
    EXPECT_EQ(Rows(w->LSTDomains).count(QStringLiteral("quick-brown-fox-3.net")), 2) << "related twice";
    gaps.reset();
    // A domain of the smart group is added as any other.
    w->LSTGroups->SetListIndex(GroupRow(w, QStringLiteral("Seven likes")));
    ASSERT_TRUE(Listed(w));
    w->LSTDomains->SetSelected(12, true);
    w->ABAddSites_Action();
    EXPECT_EQ(Sql(QStringLiteral("SELECT url FROM urls ORDER BY rowid DESC LIMIT 1")),
              QStringLiteral("quick-brown-fox-13.net"));
    Close(w);
    EXPECT_EQ(companiontest::Sha256(file), before);
}

// While a large listing is under way, some of its parts shown: another
// group chosen lists that group alone (no domain of the listing it stopped),
// the library chosen again lists it whole, a Cancel empties the list, and a
// window closed goes at once and lists the library whole when it opens
// again; meanwhile the window's status says how many it has listed, what
// its list shows.
TEST_F(NamescoutLargeWindow, AListingStoppedMidwayLeavesNoneOfItsDomains) {
    constexpr int kMillion = 1000000;
    const QString file = companiontest::LargeNamescout(kMillion, 0);
    Open();
    messages.clear();
    WNDNamescout* w = WNDNamescout::Get();
    ASSERT_TRUE(Listed(w));
    ASSERT_EQ(w->LSTDomains->ListCount(), kMillion);
    const QStringList seven = [] {
        QStringList domains;
        for (int i = 1; i <= 13; ++i) {
            domains << companiontest::LargeDomain(i);
        }
        return domains;
    }();
    // Starts listing every domain, and answers once some are shown.
    auto midway = [&] {
        w->LSTGroups->SetListIndex(GroupRow(w, QStringLiteral("Seven likes")));
        ASSERT_TRUE(Listed(w));
        w->LSTGroups->SetListIndex(GroupRow(w, QStringLiteral("Everything")));
        ASSERT_TRUE(qvtest::WaitUntil([&] { return w->LSTDomains->ListCount() > 0; }, qvtest::kHangMs));
        ASSERT_TRUE(w->Listing()) << "a part is shown while the rest are read";
        const int shown = w->LSTDomains->ListCount();
        ASSERT_LT(shown, kMillion);
        EXPECT_EQ(w->StatListing->text(),
                  QStringLiteral("Listing the domains… %1 so far").arg(QLocale().toString(shown)));
    };
    struct Case {
        const char* name;
        std::function<void()> then;
        int count;
        QStringList first; // the first rows
    };
    const Case cases[] = {
        {"another group chosen", [&] { w->LSTGroups->SetListIndex(GroupRow(w, QStringLiteral("Seven likes"))); }, 13,
         seven},
        {"the library chosen", [&] { w->LSTGroups->SetListIndex(0); }, kMillion, seven.mid(0, 2)},
        {"Cancel", [&] { w->ABCancelListing->OnAction(); }, 0, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        midway();
        c.then();
        ASSERT_TRUE(Listed(w));
        EXPECT_TRUE(messages.isEmpty()) << qPrintable(messages.join('|'));
        EXPECT_FALSE(w->StatListing->isVisible());
        const QStringList rows = Rows(w->LSTDomains);
        ASSERT_EQ(rows.size(), c.count);
        EXPECT_EQ(rows.mid(0, int(c.first.size())), c.first);
        if (c.count == kMillion) {
            EXPECT_EQ(rows.last(), companiontest::LargeDomain(kMillion));
        }
        EXPECT_EQ(rows.count(companiontest::LargeDomain(20)), c.count == kMillion ? 1 : 0);
    }
    midway();
    EXPECT_TRUE(qvtest::ReturnsWithoutTurningTheLoop([&] { w->CloseWindowNow(); }));
    qvtest::Pump(5);
    EXPECT_EQ(WNDNamescout::Peek(), nullptr);
    w = WNDNamescout::Get();
    ASSERT_TRUE(Listed(w));
    EXPECT_EQ(w->LSTDomains->ListCount(), kMillion);
    EXPECT_TRUE(messages.isEmpty()) << qPrintable(messages.join('|'));
    Close(w);
}

// A library whose later part cannot be read (a domain of the third part
// holds more than any value read): the parts listed before it are not the
// library, so the list is emptied and the reason told once.
TEST_F(NamescoutLargeWindow, ALibraryThatFailsInALaterPartIsNotShownAsListed) {
    const int part = NamescoutDB::kDomainPart;
    companiontest::MakeFile(
        QStringLiteral("Namescout/Namescout Database"),
        QString::fromUtf8(companiontest::kNamescoutTables) +
            QStringLiteral("WITH RECURSIVE k(i) AS (SELECT 1 UNION ALL SELECT i+1 FROM k WHERE i<%1) "
                           "INSERT INTO domains (domainId, domainName) SELECT i, CASE WHEN i=%2 THEN printf('%.*c', "
                           "17000000, 'h') ELSE 'd'||i||'.test' END FROM k;\n")
                .arg(3 * part)
                .arg(2 * part + 5));
    Open();
    messages.clear();
    Dialogs::ClearMessageLog();
    WNDNamescout* w = nullptr;
    int most = 0; // the most domains the list showed while it listed
    QTimer look;
    look.setInterval(5);
    QObject::connect(&look, &QTimer::timeout, &look,
                     [&] { most = w ? std::max(most, w->LSTDomains->ListCount()) : most; });
    look.start();
    w = WNDNamescout::Get();
    ASSERT_TRUE(Listed(w));
    look.stop();
    ASSERT_EQ(messages, QStringList{QStringLiteral("The domains of \"Library\" could not be listed.")});
    EXPECT_EQ(Dialogs::MessageLog().last().explanation,
              QStringLiteral("The file holds a value larger than 16 MB, which is not read."));
    EXPECT_LE(most, 2 * part) << "no more than the parts read";
    EXPECT_EQ(w->LSTDomains->ListCount(), 0);
    EXPECT_FALSE(w->ABAddSites->GetIsEnabled());
    Close(w);
}

// After each message of the window, the keyboard is back in its list: where
// it was when it was in one, else the list the message is about, however the
// box gave it up (the window manager hands it to the main window here, as it
// does when a box over a palette closes).
TEST_F(NamescoutLargeWindow, AfterEveryMessageTheKeyboardIsBackInItsList) {
    companiontest::MakeFile(
        QStringLiteral("Namescout/Namescout Database"),
        QString::fromUtf8(companiontest::kNamescoutSchema) +
            QStringLiteral("INSERT INTO groups VALUES(12,'Two','SELECT domainName FROM domains; SELECT 1',5);\n"));
    Seed();
    db()->AddURL(QStringLiteral("a.io"));
    WNDMain* main = Open();
    // A box as the widget presenter shows one: it takes the keyboard, and
    // when it closes the window manager gives it to the main window.
    session.AnswerMessages([&](const Dialogs::MessageRequest& r) {
        messages << r.message;
        QDialog box(r.parent);
        auto* ok = new QPushButton(QStringLiteral("OK"), &box);
        box.show();
        box.activateWindow();
        ok->setFocus();
        EXPECT_TRUE(qvtest::WaitUntil([&] { return QApplication::activeWindow() == &box; }));
        box.hide();
        main->activateWindow();
        QApplication::setActiveWindow(main);
        return Dialogs::Button::Action;
    });
    WNDNamescout* w = WNDNamescout::Get();
    ASSERT_TRUE(Listed(w));
    auto keyboardIn = [&](QWidget* list) {
        return qvtest::WaitUntil(
            [&] { return QApplication::activeWindow() == w && QApplication::focusWidget() == list; });
    };
    struct Case {
        const char* name;
        QWidget* from;                 // where the keyboard is before
        std::function<void()> message; // what shows the message
        QWidget* back;
    };
    const Case cases[] = {
        {"a group that cannot be listed", w->LSTGroups,
         [&] {
             w->LSTGroups->SetListIndex(GroupRow(w, QStringLiteral("Two")));
             ASSERT_TRUE(Listed(w));
         },
         w->LSTGroups},
        {"a tracked domain left out, from the domains", w->LSTDomains,
         [&] {
             w->LSTGroups->SetListIndex(0);
             ASSERT_TRUE(Listed(w));
             w->LSTDomains->SetSelected(3, true); // a.io
             w->ABAddSites_Action();
         },
         w->LSTDomains},
        {"a tracked domain left out, from the button", w->ABAddSites,
         [&] {
             w->LSTDomains->SetSelected(3, true);
             w->ABAddSites_Action();
         },
         w->LSTDomains},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        w->TakeKeyboard();
        c.from->setFocus(Qt::TabFocusReason);
        ASSERT_TRUE(keyboardIn(c.from));
        messages.clear();
        c.message();
        ASSERT_EQ(messages.size(), 1);
        EXPECT_TRUE(keyboardIn(c.back)) << "the keyboard is in "
                                        << qPrintable(QApplication::focusWidget()
                                                          ? QApplication::focusWidget()->metaObject()->className()
                                                          : "nothing");
    }
    Close(w);

    // Groups that cannot be read, told as the window opens from the main
    // window, which has the keyboard.
    QString broken = QString::fromUtf8(companiontest::kNamescoutSchema);
    broken.replace(QStringLiteral("groupSql TEXT, sortOrder INTEGER"),
                   QStringLiteral("groupSql TEXT, position INTEGER"));
    companiontest::MakeFile(QStringLiteral("Namescout/Namescout Database"), broken);
    main->activateWindow();
    QApplication::setActiveWindow(main);
    messages.clear();
    w = WNDNamescout::Get();
    ASSERT_TRUE(Listed(w));
    ASSERT_EQ(messages, QStringList{QStringLiteral("The groups of the Namescout library could not be read.")});
    EXPECT_TRUE(keyboardIn(w->LSTGroups));
    Close(w);
}

} // namespace
