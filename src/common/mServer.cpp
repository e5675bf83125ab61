/*
 * Turns a numeric code into a sentence for the user by one switch over the localized texts
 * declared above it. Nothing is stored, and the function does not tell errors from successes: it
 * answers some text for any number, so the caller must decide first whether there is an error to
 * show.
 */
#include "common/mServer.h"

#include "runtime/Localization.h"

namespace mServer {

namespace {
QV_LOCALIZED(kCouldNotConnect, "mServer", "Error 22: Could not connect to server. Check server address and try again.")
QV_LOCALIZED(kCouldNotInitialize, "mServer",
             "Could not initialize drivers. Make sure Open Transport is installed and up to date.")
QV_LOCALIZED(kErrorOpeningConnection, "mServer", "Error opening connection.")
QV_LOCALIZED(kConnectionDropped, "mServer", "Connection dropped.")
QV_LOCALIZED(kDomainNotFound, "mServer",
             "Domain for address not found. Make sure your server address is correct and that you are connected to "
             "the Intenet.")
QV_LOCALIZED(kAddressInUse, "mServer", "Address in use.")
QV_LOCALIZED(kInvalidPort, "mServer", "Invalid port specified. Make sure you have the privilages to bind it.")
QV_LOCALIZED(kMovedPermanently, "mServer", "The url has been moved permanently to a new location.")
QV_LOCALIZED(kMovedTemporarily, "mServer", "The url has been moved temporarily to a new location.")
QV_LOCALIZED(kNotAuthorized, "mServer", "You do not have authorization to access this URL.")
QV_LOCALIZED(kNotFound, "mServer", "The requested URL could not be found.")
QV_LOCALIZED(kInternalServerError, "mServer",
             "Internal server error. The server encountered an unexpected condition which prevented it from "
             "fulfilling the request.")
QV_LOCALIZED(kExcludedByFilter, "mServer", "Excluded by filter")
} // namespace

QString ReturnSocketError(int code) {
    switch (code) {
    // The text of this case names the number 22 itself, so the two must change together.
    case 22:
        return kCouldNotConnect();
    case 100:
        return kCouldNotInitialize();
    case 101:
        return kErrorOpeningConnection();
    case 102:
        return kConnectionDropped();
    case 103:
        return kDomainNotFound();
    case 105:
        return kAddressInUse();
    case 107:
        return kInvalidPort();
    // From here on the codes are HTTP statuses; they can share the switch because the socket codes
    // above end at 107.
    case 301:
        return kMovedPermanently();
    case 302:
        return kMovedTemporarily();
    case 403:
        return kNotAuthorized();
    case 404:
        return kNotFound();
    case 500:
        return kInternalServerError();
    case 10002:
        return kExcludedByFilter();
    // Also takes the gaps between the cases: 104 gives "104", 503 gives "503" and -1 gives "-1".
    default:
        return QString::number(code);
    }
}

} // namespace mServer
