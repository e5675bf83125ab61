#pragma once
// The snapshot timer of the undo text controls and the interface it reports
// through. The timer fires once, Period milliseconds after its last Restart;
// firing tells the messenger "undoAction" (or switches the timer off when it
// has none).

#include <QObject>
#include <QString>
#include <QTimer>
#include <QVariant>

class undoMessenger {
public:
    virtual ~undoMessenger() = default;
    virtual bool sendMessage(const QString& message, const QVariant& value) = 0;
};

class TMRUndoTimer : public QObject {
    Q_OBJECT
public:
    explicit TMRUndoTimer(undoMessenger* messenger, QObject* parent = nullptr);
    ~TMRUndoTimer() override;

    int Period() const { return timer_.interval(); }
    void SetPeriod(int ms) { timer_.setInterval(ms); }
    // Counts down anew for one firing.
    void Restart();
    void Stop();
    // Armed for a firing.
    bool Armed() const { return timer_.isActive(); }
    // What a firing does; tests call it in place of waiting for the period.
    void Fire();
    // Forgets the messenger (its owner is going).
    void DropMessenger() { myMessenger = nullptr; }

private:
    undoMessenger* myMessenger;
    QTimer timer_;
};
