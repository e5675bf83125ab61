#pragma once
// What the update windows' tests share beside the update server of
// tests/update.

#include "UpdateTestSupport.h"

#include "TestSupport.h"
#include "ui/update/WNDCheckNew.h"
#include "ui/update/WNDDownloadUpdate.h"

namespace updatetest {

// Closes the update windows a test left open.
inline void CloseUpdateWindows() {
    if (WNDCheckNew* w = WNDCheckNew::Peek()) {
        w->CloseWindowNow();
    }
    if (WNDDownloadUpdate* w = WNDDownloadUpdate::Peek()) {
        w->CloseWindowNow();
    }
    qvtest::Pump(20);
}

} // namespace updatetest
