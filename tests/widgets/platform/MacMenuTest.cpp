// The menu wrapper: 1-based items, texts, fonts, check marks, styles,
// submenus and their IDs, the pop-up and its Action event, and the errors
// reported through MacOSError.

#include "widgets/platform/MacMenu.h"

#include "Context.h"

#include <QAction>
#include <QMenu>
#include <gtest/gtest.h>

namespace {

// One report from OnMacOSError: the wrapper's operation, the name of the system function behind it
// and the error code.
struct Error {
    QString label;
    QString function;
    int code;
};

// A menu whose errors are recorded.
struct RecordingMenu {
    MacMenu menu;
    QList<Error> errors;
    // The handler captures this, so a RecordingMenu must stay where it was built; copying or
    // moving it would leave the handler writing to the old object.
    RecordingMenu() {
        menu.OnMacOSError = [this](const QString& label, const QString& function, int code) {
            errors.append({label, function, code});
        };
    }
};

// Appends to what the menu already has and returns the address of the menu passed in, so the
// caller keeps ownership.
MacMenu* Filled(MacMenu& menu, const QStringList& texts) {
    for (const QString& t : texts) {
        menu.Append(t);
    }
    return &menu;
}

QStringList Texts(MacMenu& menu) {
    QStringList out;
    // Items count from 1, so the last index is Count() itself.
    for (int i = 1; i <= menu.Count(); ++i) {
        out << menu.Text(i);
    }
    return out;
}

// Chooses in the pop-ups without showing anything: given the items' texts,
// the index of the chosen one (-1: dismissed).
class PopUpChoice {
public:
    // Installs a chooser that is called for each menu level offered, so a choice inside a submenu
    // adds two entries to offered and two to shown. The answer is an index from 0, unlike the item
    // numbers of MacMenu.
    explicit PopUpChoice(std::function<int(const QStringList& items)> choose)
        : context_([this, choose](AppContext& c) {
              c.popUpChoice = [this, choose](const QStringList& items) {
                  ++shown;
                  offered.append(items);
                  return choose(items);
              };
          }) {}
    int shown = 0;
    QList<QStringList> offered;

private:
    // Declared last, so the counter and the list exist before the chooser is installed and outlive
    // this member when the object is destroyed.
    qvtest::Context context_;
};

} // namespace

TEST(MacMenu, ItemsCountFromOneAndInsertGoesBeforeTheItemAtItsIndex) {
    MacMenu menu;
    EXPECT_TRUE(menu.HasMenu());
    EXPECT_EQ(menu.MenuID(), 37);
    EXPECT_EQ(menu.Count(), 0);
    menu.Append(QStringLiteral("Keyword"));
    menu.Append(QStringLiteral("Engine"));
    EXPECT_EQ(menu.Text(2), QStringLiteral("Engine"));
    menu.Insert(1, QStringLiteral("Rank"));
    EXPECT_EQ(Texts(menu), QStringList({"Rank", "Keyword", "Engine"}));
    // The index refers to the order at the time of the call: "Engine" is item 3 after the first
    // insertion, so "Change" goes in front of it.
    menu.Insert(3, QStringLiteral("Change"));
    EXPECT_EQ(Texts(menu), QStringList({"Rank", "Keyword", "Change", "Engine"}));
    // Past the last item: at the end; 0 or less: at the start.
    menu.Insert(99, QStringLiteral("Last"));
    menu.Insert(0, QStringLiteral("First"));
    EXPECT_EQ(Texts(menu), QStringList({"First", "Rank", "Keyword", "Change", "Engine", "Last"}));
    menu.Remove(1);
    // After "First" is removed the items have moved up, which makes "Last" number 5 and no longer
    // 6.
    menu.Remove(5);
    menu.Remove(42); // no such item: nothing
    EXPECT_EQ(Texts(menu), QStringList({"Rank", "Keyword", "Change", "Engine"}));
    menu.SetText(2, QStringLiteral("Key & phrase"));
    EXPECT_EQ(menu.Text(2), QStringLiteral("Key & phrase"));
    // Indexes travel as 16-bit values.
    EXPECT_EQ(menu.Text(65536 + 3), QStringLiteral("Change"));
}

TEST(MacMenu, AmpersandsShowAsTheyAreNotAsMnemonics) {
    MacMenu menu;
    menu.Append(QStringLiteral("Search & replace"));
    // Qt reads a single ampersand in an action's text as a mnemonic mark, so it is doubled there,
    // while Text gives it back single.
    EXPECT_EQ(menu.Ref()->Menu()->actions().at(0)->text(), QStringLiteral("Search && replace"));
}

TEST(MacMenu, MissingItemsAreReportedThroughMacOSErrorWithTheirDefaults) {
    RecordingMenu r;
    r.menu.Append(QStringLiteral("Only"));
    EXPECT_EQ(r.menu.Text(2), QString());
    // Index 0 is as absent as one past the end, because items start at 1.
    r.menu.SetText(0, QStringLiteral("x"));
    EXPECT_FALSE(r.menu.Enabled(5));
    r.menu.SetEnabled(5, false);
    EXPECT_EQ(r.menu.Indent(7), 0);
    r.menu.SetIndent(7, 2);
    EXPECT_EQ(r.menu.Submenu(3), nullptr);
    r.menu.SetIcon(3, QStringLiteral("caut"));
    // Listed in the order of the calls above, since the recorded errors are compared one by one.
    const QList<std::pair<QString, QString>> expected = {
        {"GetText", "CopyMenuItemTextAsCFString"},
        {"SetText", "SetMenuItemTextWithCFString"},
        {"GetEnabled", "GetMenuItemAttributes"},
        {"SetEnabled", "ChangeMenuItemAttributes"},
        {"GetIndent", "GetMenuItemIndent"},
        {"SetIndent", "SetMenuItemIndent"},
        {"GetSubmenu", "GetMenuItemHierarchicalMenu"},
        {"SetIcon", "SetMenuItemIconHandle"},
    };
    // Must stop on a difference, because the loop below indexes both lists with the same counter.
    ASSERT_EQ(r.errors.size(), expected.size());
    for (qsizetype i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(r.errors[i].label, expected[i].first);
        EXPECT_EQ(r.errors[i].function, expected[i].second);
        EXPECT_EQ(r.errors[i].code, MacMenu::kMenuItemNotFound);
    }
    // Count, Remove, the check mark and the styles report nothing.
    r.errors.clear();
    r.menu.Remove(9);
    r.menu.SetChecked(9, true);
    EXPECT_FALSE(r.menu.Checked(9));
    r.menu.SetBold(9, true);
    EXPECT_FALSE(r.menu.Bold(9));
    EXPECT_TRUE(r.errors.isEmpty());
    EXPECT_EQ(r.menu.Count(), 1);
}

TEST(MacMenu, CheckMarksAndEnabling) {
    MacMenu menu;
    Filled(menu, {"Keyword", "Engine", "Rank"});
    for (int i = 1; i <= 3; ++i) {
        EXPECT_FALSE(menu.Checked(i));
        EXPECT_TRUE(menu.Enabled(i));
    }
    // What the results filter does on a choice: clear every mark, set one.
    menu.SetChecked(1, true);
    for (int i = 1; i <= menu.Count(); ++i) {
        menu.SetChecked(i, false);
    }
    menu.SetChecked(2, true);
    EXPECT_FALSE(menu.Checked(1));
    EXPECT_TRUE(menu.Checked(2));
    EXPECT_FALSE(menu.Checked(3));
    // An unchecked item shows no mark at all.
    EXPECT_FALSE(menu.Ref()->Menu()->actions().at(0)->isCheckable());
    menu.SetEnabled(3, false);
    EXPECT_FALSE(menu.Enabled(3));
    EXPECT_FALSE(menu.Ref()->Menu()->actions().at(2)->isEnabled());
    menu.SetEnabled(3, true);
    EXPECT_TRUE(menu.Enabled(3));
}

TEST(MacMenu, StylesSetAndClearOnlyTheirOwnBit) {
    MacMenu menu;
    Filled(menu, {"Item"});
    menu.SetItalic(1, true);
    menu.SetBold(1, true);
    EXPECT_TRUE(menu.Bold(1));
    EXPECT_TRUE(menu.Italic(1));
    EXPECT_FALSE(menu.Underline(1));
    menu.SetItalic(1, false);
    EXPECT_TRUE(menu.Bold(1));
    EXPECT_FALSE(menu.Italic(1));
    menu.SetUnderline(1, true);
    // By now italic has been set and cleared again, so the action's font must carry bold and
    // underline from the other two calls.
    const QFont shown = menu.Ref()->Menu()->actions().at(0)->font();
    EXPECT_TRUE(shown.bold());
    EXPECT_FALSE(shown.italic());
    EXPECT_TRUE(shown.underline());
}

TEST(MacMenu, IndentIsKeptAndShownWithoutChangingTheText) {
    MacMenu menu;
    Filled(menu, {"Child"});
    menu.SetIndent(1, 2);
    EXPECT_EQ(menu.Indent(1), 2);
    EXPECT_EQ(menu.Text(1), QStringLiteral("Child"));
    EXPECT_TRUE(menu.Ref()->Menu()->actions().at(0)->text().endsWith(QStringLiteral("Child")));
    // The indent goes in front of the action's text, making it longer, while Text answers without
    // it. Code that reads the action directly must expect the extra characters.
    EXPECT_GT(menu.Ref()->Menu()->actions().at(0)->text().size(), QStringLiteral("Child").size());
}

TEST(MacMenu, TextSizeAcceptsZeroAndNineToTwentyFour) {
    MacMenu menu;
    EXPECT_EQ(menu.TextSize(), 0);
    struct Case {
        int size;
        // The cases run on one menu in this order, so a refused size shows as the one before it: 8
        // and 25 both leave 12. The bounds 9 and 24 are accepted, and so is 0.
        int expected;
    } cases[] = {{12, 12}, {8, 12}, {25, 12}, {9, 9}, {24, 24}, {0, 0}};
    for (const Case& c : cases) {
        menu.SetTextSize(c.size);
        EXPECT_EQ(menu.TextSize(), c.expected) << "after " << c.size;
    }
    menu.SetTextSize(12);
    EXPECT_EQ(menu.Ref()->Menu()->font().pixelSize(), 12);
    // A font keeps the size; the empty name goes back to the standard font.
    const QString standard = menu.TextFont();
    EXPECT_FALSE(standard.isEmpty());
    menu.SetTextFont(QStringLiteral("Monaco"));
    EXPECT_NE(menu.TextFont(), QString());
    EXPECT_EQ(menu.TextSize(), 12);
    menu.SetTextFont(QString());
    // Going back to the standard font changes the name alone; the size of 12 set earlier survives.
    EXPECT_EQ(menu.TextSize(), 12);
}

TEST(MacMenu, GetMenuIndexWithTextIgnoresCaseAndAnswersTheFirst) {
    MacMenu menu;
    Filled(menu, {"Keyword", "Engine", "engine"});
    EXPECT_EQ(menu.GetMenuIndexWithText(QStringLiteral("KEYWORD")), 1);
    EXPECT_EQ(menu.GetMenuIndexWithText(QStringLiteral("Engine")), 2);
    // 0 can mean "not found" because no item has that number.
    EXPECT_EQ(menu.GetMenuIndexWithText(QStringLiteral("Rank")), 0);
}

TEST(MacMenu, SubmenusGetTheAttachingObjectsNextID) {
    MacMenu root;
    Filled(root, {"Engines", "Countries", "Plain"});
    MacMenu engines;
    Filled(engines, {"Google", "Bing"});
    MacMenu countries;
    Filled(countries, {"UK"});
    root.SetSubmenu(1, &engines);
    EXPECT_EQ(engines.MenuID(), 1);
    // Were the counter to move on a null submenu, the next one attached would get 3 instead of 2.
    root.SetSubmenu(2, nullptr); // nothing, and the counter does not move
    root.SetSubmenu(2, &countries);
    EXPECT_EQ(countries.MenuID(), 2);
    // Attaching again gives a new ID.
    root.SetSubmenu(1, &engines);
    EXPECT_EQ(engines.MenuID(), 3);

    const MacMenuPtr sub = root.Submenu(1);
    ASSERT_NE(sub, nullptr);
    // Submenu answers with a wrapper around the same menu, so the references are compared, not the
    // wrapper objects.
    EXPECT_EQ(sub->Ref(), engines.Ref());
    EXPECT_EQ(sub->Text(2), QStringLiteral("Bing"));
    EXPECT_EQ(root.Submenu(3), nullptr);
    EXPECT_EQ(root.Ref()->Menu()->actions().at(0)->menu(), engines.Ref()->Menu());
}

TEST(MacMenu, AMenuCannotBecomeItsOwnSubmenu) {
    RecordingMenu outer;
    Filled(outer.menu, {"Inner"});
    RecordingMenu inner;
    Filled(inner.menu, {"Back to outer"});
    outer.menu.SetSubmenu(1, &inner.menu);
    // The loop is indirect: outer already holds inner, so the check has to look through nested
    // submenus and not just compare the two menus. As parents hold their submenus by shared
    // reference, such a loop would keep both alive for good.
    inner.menu.SetSubmenu(1, &outer.menu);
    ASSERT_EQ(inner.errors.size(), 1);
    EXPECT_EQ(inner.errors[0].label, QStringLiteral("SetSubmenu"));
    EXPECT_EQ(inner.menu.Submenu(1), nullptr);
    // The direct case, a menu attached to its own item, is refused with one error as well.
    outer.menu.SetSubmenu(1, &outer.menu);
    EXPECT_EQ(outer.errors.size(), 1);
}

TEST(MacMenu, SubmenusLiveWhileTheirParentHoldsThem) {
    MacMenu root;
    Filled(root, {"More"});
    // A weak reference observes the menu's data without keeping it alive, so it shows when the
    // last owner lets go.
    std::weak_ptr<MacMenuData> watched;
    {
        MacMenu more;
        Filled(more, {"Deep"});
        root.SetSubmenu(1, &more);
        watched = more.Ref();
    }
    ASSERT_FALSE(watched.expired());
    // The wrapper from Submenu is a temporary that ends with this statement. Kept in a variable,
    // it would hold the menu and the check after Remove would fail.
    EXPECT_EQ(root.Submenu(1)->Text(1), QStringLiteral("Deep"));
    root.Remove(1);
    EXPECT_TRUE(watched.expired());
}

TEST(MacMenu, AWrapperOfAReferenceSharesTheMenuAndLeavesItsLifeAlone) {
    MacMenu original;
    Filled(original, {"One"});
    const long before = original.Ref().use_count();
    {
        MacMenu other(original.Ref());
        other.Append(QStringLiteral("Two"));
        EXPECT_EQ(original.Count(), 2);
    }
    // The second wrapper has given back its reference, and the original is left with the count it
    // had before.
    EXPECT_EQ(original.Ref().use_count(), before);
    // An empty reference makes a wrapper without a menu; appending to it is ignored and the count
    // stays 0.
    MacMenu none(MenuRef{});
    EXPECT_FALSE(none.HasMenu());
    none.Append(QStringLiteral("lost"));
    EXPECT_EQ(none.Count(), 0);
}

TEST(MacMenu, ACopyIsIndependentOfItsOriginal) {
    MacMenu original;
    Filled(original, {"Keyword", "Engine"});
    original.SetChecked(2, true);
    original.SetBold(1, true);
    original.SetEnabled(1, false);
    // Construction from a pointer copies the menu, whereas construction from a reference shares
    // it. Marks, styles, enabling and even the menu ID come along, but later changes on either
    // side stay apart.
    MacMenu copy(&original);
    ASSERT_TRUE(copy.HasMenu());
    EXPECT_EQ(Texts(copy), Texts(original));
    EXPECT_TRUE(copy.Checked(2));
    EXPECT_TRUE(copy.Bold(1));
    EXPECT_FALSE(copy.Enabled(1));
    EXPECT_EQ(copy.MenuID(), original.MenuID());
    copy.Append(QStringLiteral("Rank"));
    copy.SetChecked(2, false);
    EXPECT_EQ(original.Count(), 2);
    EXPECT_TRUE(original.Checked(2));

    MacMenu empty(MenuRef{});
    MacMenu fromEmpty(&empty);
    // The cast selects the copying constructor, which must accept a null pointer and, like a copy
    // of an empty wrapper, end up without a menu.
    MacMenu fromNothing(static_cast<const MacMenu*>(nullptr));
    EXPECT_FALSE(fromEmpty.HasMenu());
    EXPECT_FALSE(fromNothing.HasMenu());
    fromEmpty.Append(QStringLiteral("x"));
    EXPECT_EQ(fromEmpty.Count(), 0);
}

TEST(MacMenu, ShowRaisesActionWithTheMenuTheItemWasChosenIn) {
    MacMenu root;
    Filled(root, {"Keyword", "Engines"});
    MacMenu engines;
    Filled(engines, {"Google", "Bing", "Yandex"});
    root.SetSubmenu(2, &engines);

    struct Raised {
        // Holds the reference so that comparisons identify the menu itself, whichever wrapper the
        // handler was given.
        MenuRef menu;
        int item;
        int id;
    };
    QList<Raised> raised;
    // Set on the root alone, yet it must also hear of choices made in the submenu.
    root.OnAction = [&](MacMenu& menu, int item, int id) { raised.append({menu.Ref(), item, id}); };

    {
        // Dismissed: no Action.
        PopUpChoice choice([](const QStringList&) { return -1; });
        root.Show(10, 10);
        EXPECT_EQ(choice.shown, 1);
        EXPECT_TRUE(raised.isEmpty());
    }
    {
        // "Engines", then the third engine in its submenu.
        PopUpChoice choice([](const QStringList& items) { return items.contains(QStringLiteral("Yandex")) ? 2 : 1; });
        root.Show(10, 10);
        // The first list lacks "Yandex", so the chooser answers 1 and opens "Engines"; the second
        // has it and gets 2, the third engine. Index 2 arrives in the handler as item 3, with ID 1
        // given to the submenu when it was attached.
        EXPECT_EQ(choice.offered, QList<QStringList>({{"Keyword", "Engines"}, {"Google", "Bing", "Yandex"}}));
    }
    {
        PopUpChoice choice([](const QStringList&) { return 0; });
        root.Show(10, 10);
    }
    ASSERT_EQ(raised.size(), 2);
    EXPECT_EQ(raised[0].menu, engines.Ref());
    EXPECT_EQ(raised[0].item, 3);
    EXPECT_EQ(raised[0].id, 1);
    EXPECT_EQ(raised[1].menu, root.Ref());
    EXPECT_EQ(raised[1].item, 1);
    EXPECT_EQ(raised[1].id, 37);
}

// A stand-in user sees the items as shown and can choose only what a user
// could: a separator, a disabled item or an index out of range chooses nothing.
TEST(MacMenu, AStandInUserChoosesOnlyWhatAUserCould) {
    MacMenu root;
    Filled(root, {"Keyword", "R&D", "Rank"});
    root.SetIndent(1, 1);
    // The separator goes before "R&D" and counts as an item, so "R&D" becomes item 3 and "Rank"
    // item 4, the one disabled next.
    root.Ref()->Menu()->insertSeparator(root.Ref()->Menu()->actions().at(1));
    root.SetEnabled(4, false);
    QList<int> raised;
    root.OnAction = [&](MacMenu&, int item, int) { raised.append(item); };
    struct Case {
        int chosen;
        QList<int> raised;
    } cases[] = {{-1, {}}, {1, {}}, {3, {}}, {4, {}}, {99, {}}, {2, {3}}, {0, {1}}};
    for (const Case& c : cases) {
        raised.clear();
        // Capturing the case by reference is fine because the chooser ends with this pass of the
        // loop.
        PopUpChoice choice([&c](const QStringList&) { return c.chosen; });
        root.Show(10, 10);
        EXPECT_EQ(choice.shown, 1) << c.chosen;
        EXPECT_EQ(raised, c.raised) << c.chosen;
        ASSERT_EQ(choice.offered.size(), 1);
        // Texts are offered as a user sees them: one indent level as four leading spaces, the
        // separator as an empty text and the ampersand single.
        EXPECT_EQ(choice.offered[0], QStringList({"    Keyword", "", "R&D", "Rank"}));
    }
}
