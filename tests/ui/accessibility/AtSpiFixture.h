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
#include <QLabel>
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

// A screen reader's ear on this process: the client listening for events
// while the test works the windows. Events between Begin and End are kept;
// a renamed mark tells the client where they begin and end, and the bus keeps
// the order the program sent them in.
class EventEar {
public:
    explicit EventEar(QWidget* window) : mark_(new QLabel(window)) {
        mark_->setGeometry(0, 0, 1, 1);
        mark_->show();
    }
    ~EventEar() {
        if (client_.state() != QProcess::NotRunning) {
            client_.kill();
            client_.waitForFinished();
        }
        delete mark_;
    }

    // Starts the client and waits until the program sends it events.
    QString Begin() {
        const QString python = qvtest::RequireTool(QStringLiteral("/usr/bin/python3"));
        client_.start(python, {QStringLiteral(QV_ATSPI_CLIENT), QString::number(QCoreApplication::applicationPid()),
                               QStringLiteral("--listen"), QString::fromLatin1(kEnd)});
        if (!client_.waitForStarted(qvtest::kHangMs)) {
            return client_.errorString();
        }
        if (!qvtest::WaitUntil([&] { return Said("ready"); })) {
            return QStringLiteral("the client never listened: ") + QString::fromUtf8(client_.readAllStandardError());
        }
        int n = 0;
        const bool started = qvtest::WaitUntil([&] {
            mark_->setAccessibleName(QStringLiteral("qv-start-%1").arg(++n));
            qvtest::Pump(2);
            return Said("started");
        });
        return started ? QString() : QStringLiteral("the client heard no event");
    }

    // Returns once the client has heard (and asked about) every event sent so far.
    bool Sync() {
        const QString name = QStringLiteral("qv-sync-%1").arg(++syncs_);
        mark_->setAccessibleName(name);
        return qvtest::WaitUntil([&] { return Said(("seen " + name.toStdString()).c_str()); });
    }

    // The events heard since Begin.
    QJsonArray End(QString* error) {
        mark_->setAccessibleName(QString::fromLatin1(kEnd));
        if (!qvtest::WaitUntil([&] { return client_.state() == QProcess::NotRunning; })) {
            *error = QStringLiteral("the client did not finish");
            return {};
        }
        out_ += client_.readAllStandardOutput();
        const QList<QByteArray> lines = out_.trimmed().split('\n');
        const QJsonDocument doc = QJsonDocument::fromJson(lines.value(lines.size() - 1));
        if (!doc.isObject()) {
            *error = QString::fromUtf8(out_ + client_.readAllStandardError());
        }
        return doc.object().value("events").toArray();
    }

private:
    static constexpr const char* kEnd = "qv-end-of-events";
    bool Said(const char* line) {
        out_ += client_.readAllStandardOutput();
        return out_.split('\n').contains(QByteArray(line));
    }
    QProcess client_;
    QByteArray out_;
    QLabel* mark_;
    int syncs_ = 0;
};

inline QStringList Focused(const QJsonArray& events) {
    QStringList out;
    for (const QJsonValue& v : events) {
        const QJsonObject e = v.toObject();
        if (e.value("type").toString() == QLatin1String("object:state-changed:focused") && e.value("detail1").toInt()) {
            const QJsonArray cell = e.value("cell").toArray();
            out << (cell.isEmpty() ? e.value("role").toString() + ' ' + e.value("name").toString()
                                   : QStringLiteral("%1 %2,%3")
                                         .arg(e.value("parent").toString())
                                         .arg(cell[0].toInt())
                                         .arg(cell[1].toInt()));
        }
    }
    return out;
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
        QStringList args;
        for (const QString& p : presses) {
            args << QStringLiteral("--press") << p;
        }
        return RunClient(args);
    }

    // The named action of the first control of that name with actions, done
    // by the client as an assistive tool does it, without reading the tree:
    // the answer's `pressed` tells the actions it offers and whether the
    // action was done.
    Reading Act(const QString& name, const QString& action) {
        return RunClient({QStringLiteral("--act"), name, action, QStringLiteral("--no-tree")});
    }

    Reading RunClient(const QStringList& options) {
        Reading reading;
        const QString python = qvtest::RequireTool(QStringLiteral("/usr/bin/python3"));
        QStringList args{QStringLiteral(QV_ATSPI_CLIENT), QString::number(QCoreApplication::applicationPid())};
        args << options;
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
        if (doc.isEmpty() && reading.error.isEmpty()) {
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
