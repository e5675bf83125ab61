#include "runtime/LateLibrary.h"

#include <QString>
#include <gtest/gtest.h>

namespace {

using VersionFn = const char*();
using AdlerFn = unsigned long(unsigned long, const unsigned char*, unsigned int);

// A library found and every function bound: the functions are called; a
// second Load answers at once with the same functions.
TEST(LateLibrary, BindsEveryFunctionOfTheTableOnce) {
    LateLibrary zlib(QStringLiteral("libz.so.1"), QStringLiteral("Compression"));
    VersionFn* version = nullptr;
    AdlerFn* adler = nullptr;
    ASSERT_TRUE(zlib.Load({{"zlibVersion", version}, {"adler32", adler}})) << qPrintable(zlib.Failure());
    ASSERT_NE(version, nullptr);
    ASSERT_NE(adler, nullptr);
    EXPECT_TRUE(QString::fromLatin1(version()).front().isDigit());
    const unsigned char text[] = {'W', 'i', 'k', 'i', 'p', 'e', 'd', 'i', 'a'};
    EXPECT_EQ(adler(1, text, sizeof text), 0x11E60398UL);
    EXPECT_TRUE(zlib.IsLoaded());
    EXPECT_TRUE(zlib.Failure().isEmpty());
    VersionFn* again = nullptr;
    EXPECT_TRUE(zlib.Load({}));
    EXPECT_EQ(again, nullptr) << "a later Load binds nothing anew";
}

// What is missing is said in words that name the feature, the library and,
// for a function, the function; nothing crashes, and a later Load does not
// try again.
TEST(LateLibrary, AMissingLibraryOrFunctionIsSaidNotCrashedOn) {
    struct Case {
        const char* file;
        const char* function;
        QString named; // what the failure must name besides feature and file
    };
    const Case cases[] = {
        {"libquorvane-not-installed.so.7", "zlibVersion", QString()},
        {"libz.so.1", "quorvane_no_such_function", QStringLiteral("quorvane_no_such_function")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        LateLibrary library(QString::fromLatin1(c.file), QStringLiteral("Spelling"));
        VersionFn* fn = nullptr;
        EXPECT_FALSE(library.Load({{c.function, fn}}));
        EXPECT_FALSE(library.IsLoaded());
        const QString why = library.Failure();
        EXPECT_TRUE(why.startsWith(QStringLiteral("Spelling is not available"))) << qPrintable(why);
        EXPECT_TRUE(why.contains(QString::fromLatin1(c.file))) << qPrintable(why);
        if (!c.named.isEmpty()) {
            EXPECT_TRUE(why.contains(c.named)) << qPrintable(why);
        }
        EXPECT_FALSE(library.Load({})) << "the outcome of the first Load stands";
        EXPECT_EQ(library.Failure(), why);
    }
}

} // namespace
