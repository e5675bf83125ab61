#pragma once
// The user texts of socket error codes and HTTP status codes. Both share one
// number space; a code without a text of its own is shown as its number.

#include <QString>

namespace mServer {

// The text for a socket error code (22, 100–107) or an HTTP status (301, 302,
// 403, 404, 500), "Excluded by filter" for 10002, else the code in decimal.
QString ReturnSocketError(int code);

} // namespace mServer
