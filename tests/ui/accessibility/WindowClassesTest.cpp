// The table of window classes the window walks read: every class built on the
// window base is found, wherever it is declared and however its bases are
// listed, and a base of other windows is not a window of its own.
#include "WindowClasses.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

void Plant(const QTemporaryDir& dir, const QString& rel, const QByteArray& text) {
    const QString path = dir.filePath(rel);
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(text);
}

TEST(WindowClasses, EveryClassOnTheWindowBaseIsFoundWhereverAndHoweverDeclared) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    Plant(dir, QStringLiteral("widgets/base/Window.h"), "class Window : public QWidget {};\n");
    Plant(dir, QStringLiteral("ui/a/First.h"), "class WNDFirst : public Window {\n};\n");
    // A base of its own windows is not walked itself; the windows built on it are.
    Plant(dir, QStringLiteral("ui/a/Sheets.hpp"),
          "class SheetBase : public Window {};\n"
          "class WNDSheet final : public SheetBase {};\n");
    // A window declared in a source file, its bases over several lines, the window base second.
    Plant(dir, QStringLiteral("ui/b/Hidden.cpp"),
          "namespace {\n"
          "class WNDHidden : public QObject,\n"
          "                  public Window {\n"
          "};\n"
          "} // namespace\n");
    // Templates, access words, virtual, a namespace-qualified base, a struct.
    Plant(dir, QStringLiteral("ui/c/Mixed.h"),
          "struct WNDMixed : private Mixin<int, Pair<a, b>>, virtual public ::ui::Window {};\n"
          "class [[nodiscard]] QV_EXPORT WNDAttributed : protected Window {};\n");
    // Strings that look like comments, endings of every kind, names given outside their scope.
    Plant(dir, QStringLiteral("ui/d/Strings.cpp"),
          "const char* kTypes = \"image/*\";\n"
          "class WNDAfterAString : public Window {};\n"
          "const char* kLink = \"http://example.com\"; class WNDAfterALink : public Window {};\n"
          "const char* kRaw = R\"x(/* )x\"; class WNDAfterARaw : public Window {};\n"
          "const char* kEnd = \"*/\";\n");
    Plant(dir, QStringLiteral("ui/d/Parts.tpp"), "class WNDInATemplatePart : public Window {};\n");
    Plant(dir, QStringLiteral("ui/d/Outer.cpp"),
          "class Outer::WNDInner : public Window {};\n"
          "class alignas(16) WNDAligned : public Window {};\n"
          "class Q_DECL_DEPRECATED_X(\"old\") WNDDeprecated : public Window {};\n");
    // Not windows: a comment, a forward declaration, a qualified name, a class on another base.
    Plant(dir, QStringLiteral("ui/c/NotWindows.h"),
          "// class WNDInAComment : public Window {};\n"
          "/* class WNDInABlock : public Window {}; */\n"
          "class WNDForward;\n"
          "class Model : public QAbstractItemModel { int Window::* member; };\n"
          "void f() { std::size_t n = Window::Count(); }\n");
    EXPECT_EQ(qvtest::WindowClasses(dir.path()).join(QLatin1Char(' ')).toStdString(),
              "WNDAfterALink WNDAfterARaw WNDAfterAString WNDAligned WNDAttributed WNDDeprecated WNDFirst WNDHidden "
              "WNDInATemplatePart WNDInner WNDMixed WNDSheet");
}

TEST(WindowClasses, AWindowBaseGivenThroughAnAliasOrATemplateArgumentIsFound) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    Plant(dir, QStringLiteral("widgets/base/Window.h"), "class Window : public QWidget {};\n");
    // Aliases, in the file that uses them or in a header another file includes.
    Plant(dir, QStringLiteral("ui/a/Aliased.h"),
          "using Base = Window;\n"
          "class WNDAliased : public Base {};\n"
          "typedef ::ui::Window OldBase;\n"
          "class WNDTypedefed : public OldBase {};\n"
          "using SharedBase = Window;\n");
    Plant(dir, QStringLiteral("ui/a/User.cpp"), "class WNDOnSharedBase : public SharedBase {};\n");
    // An alias of a base of other windows: the base is still not walked, the window built on it is.
    Plant(dir, QStringLiteral("ui/a/Sheets.h"),
          "class SheetBase : public Window {};\n"
          "using Sheet = SheetBase;\n"
          "class WNDSheet final : public Sheet {};\n");
    // Templates that derive from a parameter: directly, through another such template, as a pack.
    Plant(dir, QStringLiteral("ui/b/Themed.h"),
          "template <class Base>\n"
          "class Themed : public Base, public QObject {};\n"
          "template <typename T>\n"
          "class Framed : public Themed<T> {};\n"
          "template <class T, class... Mixins>\n"
          "struct Mixed : Mixins... {};\n"
          "template <class T> class Registered;\n");
    Plant(dir, QStringLiteral("ui/b/Windows.cpp"),
          "class WNDThemed : public Themed<Window> {};\n"
          "class WNDThemedAlias : public Themed<Base> {};\n"
          "class WNDFramed : public Framed<::ui::Window> {};\n"
          "class WNDMixed : public Mixed<int, QObject, Window> {};\n"
          "using ThemedWindow = Themed<Window>;\n"
          "class WNDOnThemedAlias : public ThemedWindow {};\n"
          // Named in a template argument of its own base: still a window, and no base of itself.
          "class WNDRegistered : public Window, public Registered<WNDRegistered> {};\n");
    // Not windows: a template on another base, a file's own alias of another class, a template
    // that holds windows without deriving from them.
    Plant(dir, QStringLiteral("ui/c/NotWindows.cpp"),
          "class Registry : public Themed<QObject> {};\n"
          "using Base = QDialog;\n"
          "class Dialog : public Base {};\n"
          "class Holder : public QList<Window> {};\n"
          "template <class T> class Keeper : public Store<T> {};\n"
          "class Kept : public Keeper<Window> {};\n");
    EXPECT_EQ(qvtest::WindowClasses(dir.path()).join(QLatin1Char(' ')).toStdString(),
              "WNDAliased WNDFramed WNDMixed WNDOnSharedBase WNDOnThemedAlias WNDRegistered WNDSheet WNDThemed "
              "WNDThemedAlias WNDTypedefed");
}

TEST(WindowClasses, BaseListsAreReadToTheirOwnNames) {
    const struct {
        const char* list;
        const char* names;
    } cases[] = {
        {"public Window", "Window"},
        {"public QObject, public Window", "QObject Window"},
        {" protected ns::inner::Window ", "Window"},
        {"private Mixin<int, Pair<a, b>>, virtual public Window", "Mixin Window"},
        {"public Bases..., protected Themed<ns::Window>", "Bases Themed"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(qvtest::BaseNames(QString::fromLatin1(c.list)).join(QLatin1Char(' ')).toStdString(), c.names)
            << c.list;
    }
}

} // namespace
