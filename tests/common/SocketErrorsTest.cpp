/*
 * Checks both halves of the error reporting: Qt's socket and network errors are turned into
 * numeric codes, and the codes into texts for the user. Where possible the errors come from real
 * connections on the loopback interface, so no outside network is needed.
 */
#include "QtPrinters.h"
#include "TestSupport.h"

#include "common/SocketErrors.h"
#include "common/mServer.h"

#include <QTcpServer>
#include <QTcpSocket>
#include <gtest/gtest.h>

TEST(mServer, ReturnSocketError) {
    // Texts are compared word for word. A code without a text of its own comes back as its decimal
    // number, including 0, negative codes and the gaps 104 and 106. The last entry is the smallest
    // int, written as a subtraction because 2147483648 does not fit into an int literal.
    const std::pair<int, const char*> texts[] = {
        {22, "Error 22: Could not connect to server. Check server address and try again."},
        {100, "Could not initialize drivers. Make sure Open Transport is installed and up to date."},
        {101, "Error opening connection."},
        {102, "Connection dropped."},
        {103, "Domain for address not found. Make sure your server address is correct and that you are connected to "
              "the Intenet."},
        {105, "Address in use."},
        {107, "Invalid port specified. Make sure you have the privilages to bind it."},
        {301, "The url has been moved permanently to a new location."},
        {302, "The url has been moved temporarily to a new location."},
        {403, "You do not have authorization to access this URL."},
        {404, "The requested URL could not be found."},
        {500, "Internal server error. The server encountered an unexpected condition which prevented it from "
              "fulfilling the request."},
        {10002, "Excluded by filter"},
        {104, "104"},
        {106, "106"},
        {200, "200"},
        {0, "0"},
        {-1, "-1"},
        {-2147483647 - 1, "-2147483648"},
    };
    for (auto [code, text] : texts) {
        EXPECT_EQ(mServer::ReturnSocketError(code), QString::fromUtf8(text)) << code;
    }
}

// Real failures on the loopback interface give the codes whose texts fit them.
TEST(SocketErrors, RealSocketFailuresMapToTheirCodes) {
    // Nobody listens on a port we just freed.
    QTcpServer probe;
    // Without a port argument the system picks a free one.
    ASSERT_TRUE(probe.listen(QHostAddress::LocalHost));
    const quint16 freePort = probe.serverPort();
    // Closed before the connection attempt, so the port is known but nobody answers on it.
    probe.close();
    QTcpSocket refused;
    refused.connectToHost(QHostAddress::LocalHost, freePort);
    EXPECT_FALSE(refused.waitForConnected(3000));
    EXPECT_EQ(SocketErrors::FromSocketError(refused.error()), 22);
    EXPECT_TRUE(mServer::ReturnSocketError(SocketErrors::FromSocketError(refused.error()))
                    .startsWith(QStringLiteral("Error 22: Could not connect")));

    // The peer hangs up.
    QTcpServer server;
    ASSERT_TRUE(server.listen(QHostAddress::LocalHost));
    // The slot runs only when this thread processes events. The connection below still succeeds,
    // because the system completes it for a listening socket before the server accepts it.
    QObject::connect(&server, &QTcpServer::newConnection, &server, [&] { server.nextPendingConnection()->close(); });
    QTcpSocket dropped;
    dropped.connectToHost(QHostAddress::LocalHost, server.serverPort());
    ASSERT_TRUE(dropped.waitForConnected(qvtest::kHangMs));
    // The close is carried out and noticed during this wait; before it the socket has no error
    // yet.
    EXPECT_TRUE(qvtest::WaitUntil([&] { return dropped.error() == QAbstractSocket::RemoteHostClosedError; }));
    EXPECT_EQ(SocketErrors::FromSocketError(dropped.error()), 102);

    // A port that is taken.
    QTcpServer second;
    // Depends on the server above still listening on that port.
    EXPECT_FALSE(second.listen(QHostAddress::LocalHost, server.serverPort()));
    EXPECT_EQ(SocketErrors::FromSocketError(second.serverError()), 105);

    // The remaining errors are passed in as plain values, without a connection. A failed SSL
    // handshake has no code of its own here and gives 101, the general text about opening a
    // connection.
    EXPECT_EQ(SocketErrors::FromSocketError(QAbstractSocket::HostNotFoundError), 103);
    EXPECT_EQ(SocketErrors::FromSocketError(QAbstractSocket::SocketAccessError), 107);
    EXPECT_EQ(SocketErrors::FromSocketError(QAbstractSocket::SslHandshakeFailedError), 101);
    // Network replies use another enum but must end in the same codes: refused is 22, host not
    // found 103 and closed by the peer 102, as for sockets. No error is 0.
    EXPECT_EQ(SocketErrors::FromNetworkError(QNetworkReply::NoError), 0);
    EXPECT_EQ(SocketErrors::FromNetworkError(QNetworkReply::ConnectionRefusedError), 22);
    EXPECT_EQ(SocketErrors::FromNetworkError(QNetworkReply::HostNotFoundError), 103);
    EXPECT_EQ(SocketErrors::FromNetworkError(QNetworkReply::RemoteHostClosedError), 102);
}
