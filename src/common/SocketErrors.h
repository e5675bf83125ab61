#pragma once
// The one table from Qt's socket and network errors to the program's socket
// error codes, which mServer::ReturnSocketError turns into user texts:
//
//   22   could not connect (refused, or no answer while connecting)
//   100  the network layer itself failed (no network, out of resources)
//   101  the connection could not be opened (TLS, proxy, protocol, other)
//   102  the connection dropped (closed by the peer, timed out, cancelled)
//   103  the host name could not be resolved
//   105  the local address is in use
//   106  the operation does not fit the socket's state
//   107  the port cannot be bound (no permission, or not available)
//
// 0 means no error (a network request that succeeded).

#include <QAbstractSocket>
#include <QNetworkReply>

namespace SocketErrors {

int FromSocketError(QAbstractSocket::SocketError error);
// An HTTP request's failure. The answer is the same code the run-time HTTP
// socket reports. Failures that carry an HTTP answer (4xx, 5xx) are not socket
// errors: show the answer's status instead.
int FromNetworkError(QNetworkReply::NetworkError error);

} // namespace SocketErrors
