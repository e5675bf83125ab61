#pragma once
// A real AT-SPI client read the running windows as a screen reader reads
// them (atspi_client.py): the fixture that runs it on this process and finds
// what it read. The Desktop* cases run on the private desktop of
// scripts/desktop-session with an accessibility bus of its own.

#include "AccessFixture.h"
#include "TestSupport.h"

#include <QAccessible>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <functional>

namespace atspi {

// What the client read: the application's tree, and its presses.
struct Reading {
    QJsonObject app;
    QJsonArray pressed;
    QString error;
};

inline void Collect(const QJsonObject& node, const std::function<bool(const QJsonObject&)>& take,
                    QList<QJsonObject>& out) {
    if (take(node)) {
        out << node;
    }
    const QJsonArray children = node.value(QStringLiteral("children")).toArray();
    for (const QJsonValue& child : children) {
        Collect(child.toObject(), take, out);
    }
}

inline QList<QJsonObject> Find(const QJsonObject& root, const std::function<bool(const QJsonObject&)>& take) {
    QList<QJsonObject> out;
    Collect(root, take, out);
    return out;
}

inline QJsonObject Named(const QJsonObject& root, const QString& role, const QString& name) {
    const QList<QJsonObject> found = Find(root, [&](const QJsonObject& n) {
        return n.value("role").toString() == role && n.value("name").toString() == name;
    });
    return found.value(0);
}

inline QStringList Strings(const QJsonArray& a) {
    QStringList out;
    for (const QJsonValue& v : a) {
        out << v.toString();
    }
    return out;
}

// What the user sees (a tool bar's hidden overflow button is no control).
inline bool Showing(const QJsonObject& n) {
    return Strings(n.value("states").toArray()).contains(QStringLiteral("showing"));
}

} // namespace atspi

class DesktopAtSpi : public AccessFixture {
protected:
    using Reading = atspi::Reading;

    void SetUp() override {
        if (qgetenv("QV_DESKTOP") != "1") {
            GTEST_SKIP() << "runs on the private desktop (ctest ui_accessibility_desktop)";
        }
        AccessFixture::SetUp();
    }

    // Runs the client on this process while the event loop answers it.
    Reading Read(const QStringList& presses = {}) {
        Reading reading;
        const QString python = qvtest::RequireTool(QStringLiteral("/usr/bin/python3"));
        QStringList args{QStringLiteral(QV_ATSPI_CLIENT), QString::number(QCoreApplication::applicationPid())};
        for (const QString& p : presses) {
            args << QStringLiteral("--press") << p;
        }
        QProcess client;
        client.start(python, args);
        if (!client.waitForStarted(qvtest::kHangMs)) {
            reading.error = client.errorString();
            return reading;
        }
        if (!qvtest::WaitUntil([&] { return client.state() == QProcess::NotRunning; }, 120000)) {
            client.kill();
            client.waitForFinished();
            reading.error = QStringLiteral("the client did not finish");
            return reading;
        }
        const QByteArray out = client.readAllStandardOutput();
        const QJsonObject doc = QJsonDocument::fromJson(out).object();
        reading.app = doc.value("app").toObject();
        reading.pressed = doc.value("pressed").toArray();
        reading.error = doc.value("error").toString();
        if (reading.app.isEmpty() && reading.error.isEmpty()) {
            reading.error = QString::fromUtf8(client.readAllStandardError() + out);
        }
        return reading;
    }

    // The window as a screen reader finds it: a frame, or a dialog, by the
    // name the program gives it (its title as its frame shows it).
    QJsonObject Frame(const Reading& r, QWidget* window) {
        QAccessibleInterface* face = QAccessible::queryAccessibleInterface(window);
        const QString name = face ? face->text(QAccessible::Name) : window->windowTitle();
        const QJsonObject frame = atspi::Named(r.app, QStringLiteral("frame"), name);
        return frame.isEmpty() ? atspi::Named(r.app, QStringLiteral("dialog"), name) : frame;
    }
};
