#pragma once
// The texts the traffic service's socket and the visits import share.

#include "runtime/Localization.h"

namespace AnalyticsStrings {
// What CustomError carries when the service refused the sign-in token; the
// import compares with it to stop asking for the remaining websites.
QV_LOCALIZED(kBadAuthenticationToken, "AnalyticsStrings", "Bad Authentication Token")
} // namespace AnalyticsStrings
