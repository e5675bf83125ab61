#pragma once
// Handing documents and web addresses to the desktop: a document opens in the
// program the desktop chooses for it; a web address opens in the browser.

#include "runtime/Result.h"

#include <QString>
#include <QUrl>

namespace Launcher {

// Opens an existing file or folder with the desktop's program for it; false
// when it does not exist or the desktop refused.
bool OpenDocument(const QString& path);
// The address as it goes to the browser: http and https only, with a host,
// every character of the query percent-encoded; an invalid QUrl otherwise.
QUrl BrowserURL(const QString& address);
// Opens the address in the web browser; false (and nothing opened) for an
// address that BrowserURL refuses, or when the desktop refused.
bool OpenURL(const QString& address);
// Opens the address in the web browser as OpenURL does; when that fails,
// answers the failure for the window to show: one message that gives the
// address for copying.
[[nodiscard]] Result<void> OpenURLForUser(const QString& address);

} // namespace Launcher
