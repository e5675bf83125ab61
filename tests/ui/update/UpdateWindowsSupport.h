#pragma once
// What the update windows' tests share beside the update server of
// tests/update.

#include "UpdateTestSupport.h"

#include "TestSupport.h"
#include "runtime/AppRegistry.h"
#include "ui/update/WNDCheckNew.h"
#include "ui/update/WNDDownloadUpdate.h"

namespace updatetest {

// Closes the update windows a test left open and clears what the tests set on
// them (install prefix, the application's update-file hook).
inline void CloseUpdateWindows() {
    if (WNDCheckNew* w = WNDCheckNew::Peek()) {
        w->CloseWindowNow();
    }
    if (WNDDownloadUpdate* w = WNDDownloadUpdate::Peek()) {
        w->CloseWindowNow();
    }
    WNDDownloadUpdate::SetPrefixForTesting(QString());
    AppRegistry::Get().setUpdateFile = nullptr;
    qvtest::Pump(20);
}

} // namespace updatetest
