// The table of window classes the window walks read: every class built on the
// window base is found, wherever it is declared and however its bases are
// listed, and a base of other windows is not a window of its own.
#include "EveryWindow.h"

#include <QDir>
#include <QFile>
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

TEST(WindowClasses, BaseListsAreReadToTheirOwnNames) {
    const struct {
        const char* list;
        const char* names;
    } cases[] = {
        {"public Window", "Window"},
        {"public QObject, public Window", "QObject Window"},
        {" protected ns::inner::Window ", "Window"},
        {"private Mixin<int, Pair<a, b>>, virtual public Window", "Mixin Window"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(qvtest::BaseNames(QString::fromLatin1(c.list)).join(QLatin1Char(' ')).toStdString(), c.names)
            << c.list;
    }
}

} // namespace
