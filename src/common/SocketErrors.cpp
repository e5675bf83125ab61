/*
 * Maps Qt's socket errors to the program's codes with a switch, and hands network request errors
 * to the HTTP socket's own mapping.
 */
#include "common/SocketErrors.h"

#include "runtime/HTTPSocket.h"

namespace SocketErrors {

// The answer is never 0, so call this only once an error has occurred.
int FromSocketError(QAbstractSocket::SocketError error) {
    switch (error) {
    case QAbstractSocket::ConnectionRefusedError:
    case QAbstractSocket::SocketTimeoutError:
    case QAbstractSocket::ProxyConnectionRefusedError:
    case QAbstractSocket::ProxyConnectionTimeoutError:
        return 22;
    case QAbstractSocket::RemoteHostClosedError:
    case QAbstractSocket::NetworkError:
    case QAbstractSocket::ProxyConnectionClosedError:
    case QAbstractSocket::TemporaryError:
        return 102;
    case QAbstractSocket::HostNotFoundError:
    case QAbstractSocket::ProxyNotFoundError:
        return 103;
    case QAbstractSocket::AddressInUseError:
        return 105;
    case QAbstractSocket::UnfinishedSocketOperationError:
    case QAbstractSocket::OperationError:
        return 106;
    case QAbstractSocket::SocketAccessError:
    case QAbstractSocket::SocketAddressNotAvailableError:
        return 107;
    case QAbstractSocket::SocketResourceError:
    case QAbstractSocket::UnsupportedSocketOperationError:
    case QAbstractSocket::SslInternalError:
        return 100;
    // TLS handshake failures, proxy authentication and protocol errors, unknown errors and values
    // not listed above all end up here.
    default:
        return 101;
    }
}

int FromNetworkError(QNetworkReply::NetworkError error) {
    // Delegating keeps both callers on one mapping; a change to these codes belongs in
    // HTTPSocket::ErrorCodeFor.
    return HTTPSocket::ErrorCodeFor(error);
}

} // namespace SocketErrors
