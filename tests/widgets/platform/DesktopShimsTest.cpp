// The shims for desktop services this desktop lacks: the object run-time bridge
// and process activation by creator code.

#include "widgets/platform/Cocoa.h"
#include "widgets/platform/Processes.h"

#include <gtest/gtest.h>

namespace {

TEST(CocoaBridge, NothingIsRegisteredAndNoPoolTimerRuns) {
    Cocoa::Initialize();
    // Initialize leaves the shared pool null; the timer built further down has its own.
    EXPECT_EQ(Cocoa::AutoreleasePool(), nullptr);
    try {
        Cocoa::ClassRef(QStringLiteral("NSNoSuchThing"));
        // FAIL is reached when the lookup returns normally, so a missing exception cannot pass
        // unnoticed.
        FAIL() << "no exception";
    } catch (const CocoaUnregisteredClassException& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("The class NSNoSuchThing is not registered with the Cocoa runtime."));
    }
    try {
        Cocoa::Selector(QStringLiteral("frob:"));
        FAIL() << "no exception";
    } catch (const CocoaUnregisteredSelectorException& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("The selector frob: is not registered with the Cocoa runtime."));
    }
    // Built directly, the timer is active at once with a one-second interval, and its pool exists
    // but carries a zero reference.
    AutoreleaseTimer timer;
    EXPECT_TRUE(timer.isActive());
    EXPECT_EQ(timer.interval(), 1000);
    ASSERT_NE(timer.Pool(), nullptr);
    EXPECT_EQ(timer.Pool()->ObjCRef(), 0);
}

TEST(Processes, NoProgramRunsUnderACreatorCode) {
    // Known-looking, lower-case, empty and placeholder codes all get the same false answer.
    for (const char* code : {"TNSC", "tnsc", "", "????"}) {
        EXPECT_FALSE(Processes::BringProcessToFront(QString::fromLatin1(code))) << code;
    }
}

} // namespace
