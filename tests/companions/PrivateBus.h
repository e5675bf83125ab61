#pragma once
// A D-Bus daemon of the test's own (dbus-daemon on a socket in the test's
// HOME), with a service folder for activation, and the Namescout stand-in
// (tests/peers/namescout_dbus_peer.py) run on it. A request goes over it when
// it is sent with Route().

#include "QvPaths.h"
#include "TestSupport.h"

#include "companions/NamescoutRequest.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusError>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QUuid>
#include <gtest/gtest.h>
#include <memory>

class PrivateBus {
public:
    PrivateBus() {
        const QString daemon = qvtest::RequireTool(QStringLiteral("dbus-daemon"));
        folder_ = QDir(qvtest::Home()).filePath(QStringLiteral("bus-") + QUuid::createUuid().toString(QUuid::Id128));
        services_ = QDir(folder_).filePath(QStringLiteral("services"));
        QDir().mkpath(services_);
        log_ = QDir(folder_).filePath(QStringLiteral("received.log"));
        const QString config = QDir(folder_).filePath(QStringLiteral("bus.conf"));
        QFile file(config);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(QStringLiteral(R"(<!DOCTYPE busconfig PUBLIC "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig>
  <type>session</type>
  <listen>unix:path=%1</listen>
  <servicedir>%2</servicedir>
  <policy context="default">
    <allow send_destination="*" eavesdrop="true"/>
    <allow eavesdrop="true"/>
    <allow own="*"/>
  </policy>
</busconfig>
)")
                       .arg(QDir(folder_).filePath(QStringLiteral("socket")), services_)
                       .toUtf8());
        file.close();
        daemon_.start(daemon, {QStringLiteral("--config-file=") + config, QStringLiteral("--nofork"),
                               QStringLiteral("--print-address=1")});
        EXPECT_TRUE(daemon_.waitForStarted(qvtest::kHangMs)) << "dbus-daemon did not start";
        EXPECT_TRUE(qvtest::WaitUntil([&] { return daemon_.canReadLine(); })) << "dbus-daemon gave no address";
        address_ = QString::fromUtf8(daemon_.readLine()).trimmed();
        name_ = QStringLiteral("namescout-test-") + QUuid::createUuid().toString(QUuid::Id128);
        const QDBusConnection bus = QDBusConnection::connectToBus(address_, name_);
        EXPECT_TRUE(bus.isConnected()) << qPrintable(bus.lastError().message());
    }
    ~PrivateBus() {
        QDBusConnection::disconnectFromBus(name_);
        for (auto& peer : peers_) {
            peer->kill();
            peer->waitForFinished(5000);
        }
        daemon_.kill();
        daemon_.waitForFinished(5000);
    }

    // Runs the stand-in on the bus (mode "record", "error" or "stall") and
    // waits until it owns the name.
    void RunPeer(const QString& mode) {
        auto peer = std::make_unique<QProcess>();
        peer->setProcessChannelMode(QProcess::ForwardedErrorChannel);
        peer->start(qvtest::Python(), {Script(), QStringLiteral("--address"), address_, QStringLiteral("--mode"), mode,
                                       QStringLiteral("--log"), log_});
        ASSERT_TRUE(peer->waitForStarted(qvtest::kHangMs));
        ASSERT_TRUE(qvtest::WaitUntil([&] { return peer->canReadLine(); })) << "the D-Bus peer did not start";
        peers_.push_back(std::move(peer));
    }
    // Lets the bus start the stand-in itself when the name is called.
    void MakeActivatable(const QString& mode) {
        QFile file(QDir(services_).filePath(QStringLiteral("com.tellmoorsoft.namescout.service")));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(QStringLiteral("[D-BUS Service]\nName=com.tellmoorsoft.namescout\nExec=%1 %2 --mode %3 --log %4\n")
                       .arg(qvtest::Python(), Script(), mode, log_)
                       .toUtf8());
        file.close();
        // The daemon reads its service folder again when asked.
        QDBusConnection(name_).interface()->call(QStringLiteral("ReloadConfig"));
    }
    // The route of a request over this bus.
    NamescoutRequest::Route Route(int timeoutMs = NamescoutRequest::kTimeoutMs) const {
        const QString name = name_;
        return {[name] { return QDBusConnection(name); }, timeoutMs};
    }
    // The domains the stand-in was handed, in order.
    QStringList Received() const {
        QFile file(log_);
        if (!file.open(QIODevice::ReadOnly)) {
            return {};
        }
        return QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    }

private:
    static QString Script() { return QStringLiteral(QV_TEST_PEERS "/namescout_dbus_peer.py"); }

    QProcess daemon_;
    std::vector<std::unique_ptr<QProcess>> peers_;
    QString folder_, services_, log_, address_, name_;
};
