#pragma once
// A private X server for a child copy of the program.

#include "TestSupport.h"

#include <QByteArray>
#include <QProcess>
#include <QString>

namespace qvtest {

// An X server of its own, on a display it picks (no window manager: the
// program's own focus requests give its windows the keyboard); killed to
// take the display away from its clients.
class PrivateXServer {
public:
    PrivateXServer() {
        server_.setProgram(qvtest::RequireTool(QStringLiteral("bash")));
        server_.setArguments(
            {QStringLiteral("-c"), QStringLiteral("exec '%1' -displayfd 1 -screen 0 1280x800x24 -nolisten tcp -noreset")
                                       .arg(qvtest::RequireTool(QStringLiteral("Xvfb")))});
        server_.start();
        qvtest::WaitUntil(
            [this] {
                server_.waitForReadyRead(20);
                output_ += server_.readAllStandardOutput();
                return output_.contains('\n') || server_.state() == QProcess::NotRunning;
            },
            qvtest::kHangMs);
        if (output_.contains('\n')) {
            display_ = QStringLiteral(":") + QString::fromLatin1(output_.left(output_.indexOf('\n')).trimmed());
        }
    }
    ~PrivateXServer() { Kill(); }
    PrivateXServer(const PrivateXServer&) = delete;
    PrivateXServer& operator=(const PrivateXServer&) = delete;

    const QString& Display() const { return display_; }
    void Kill() {
        if (server_.state() != QProcess::NotRunning) {
            server_.kill();
            server_.waitForFinished(10000);
        }
    }

private:
    QProcess server_;
    QByteArray output_;
    QString display_;
};

} // namespace qvtest
