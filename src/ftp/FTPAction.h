#pragma once
// The operation framework of the FTP client.
//
// An FTPAction is one dialogue of commands and replies that does one thing; a
// subclass overrides the hooks SendCommand (its first command), GotResponse
// (the verdict on each reply and the next command) and Initialize (sets Name
// and Task). An FTPSequence hands out actions one after another through the
// hooks StartSequence and ActionCompleted. A subclass constructor calls
// Constructor() at the point where Initialize is to run (C++ cannot reach a
// subclass's hook from the base constructor); an object whose constructor
// never did gets its Initialize at its first use.
//
// FTPStatus is the per-login record every hook receives: logged-in flag,
// current remote folder and the totals of progress that spans transfers.
// Everything here runs on the thread of the socket's event loop.

#include "ftp/FTPCommand.h"

#include <QHash>
#include <QString>
#include <QVariant>
#include <any>
#include <memory>

class FTPStatus {
public:
    // The value under the key; an absent key first gets the default.
    QVariant Retrieve(const QString& key, const QVariant& defaultValue);
    void Set(const QString& key, const QVariant& value) { myValues.insert(key, value); }
    bool HasSetting(const QString& key) const { return myValues.contains(key); }

    bool LoggedIn() { return Retrieve(QStringLiteral("LoggedIn"), false).toBool(); }
    void LoggedIn(bool value) { Set(QStringLiteral("LoggedIn"), value); }
    double TransferOffset() { return Retrieve(QStringLiteral("TransferOffset"), 0).toDouble(); }
    void TransferOffset(double value) { Set(QStringLiteral("TransferOffset"), value); }
    double TransferMax() { return Retrieve(QStringLiteral("TransferMax"), 0).toDouble(); }
    void TransferMax(double value) { Set(QStringLiteral("TransferMax"), value); }
    QString CurrentDirectory() { return Retrieve(QStringLiteral("CurrentDirectory"), QString()).toString(); }
    void CurrentDirectory(const QString& value) { Set(QStringLiteral("CurrentDirectory"), value); }

private:
    QHash<QString, QVariant> myValues;
};
using FTPStatusPtr = std::shared_ptr<FTPStatus>;

// The common base of actions and sequences.
class FTPObject {
public:
    virtual ~FTPObject() = default;
};
using FTPObjectPtr = std::shared_ptr<FTPObject>;

class FTPAction : public FTPObject {
public:
    FTPAction() = default;

    // The first command of the dialogue (or none); the message is replaced by
    // the hook's progress text.
    FTPCommandPtr GetCommand(FTPStatus& status, QString& message);
    // Hands a reply in. True with a command: send it next; otherwise the action
    // has ended. On false the caller's command and message stay as they were.
    bool ProcessResponse(FTPStatus& status, const FTPResponsePtr& reply, FTPCommandPtr& command, QString& message);

    QString State() const { return myState; }
    void State(const QString& state) { myState = state; }
    QString Name() const { return myName; }
    void Name(const QString& name) { myName = name; }
    // The name equals the given one, ignoring letter case.
    bool IsNamed(const char* name) const { return myName.compare(QLatin1String(name), Qt::CaseInsensitive) == 0; }
    bool Failed() const { return myFailed; }
    void Failed(bool failed) { myFailed = failed; }
    FTPCommandPtr LastCommand() const { return myCommand; }
    FTPResponsePtr LastResponse() const { return myResponse; }
    QString Task() const { return myTask; }
    void Task(const QString& task) { myTask = task; }
    const std::any& Result() const { return myResult; }
    bool HasResult() const { return myResult.has_value(); }

    // Marks the action failed with the reply that explains it (a server's
    // refusal, or one made up for a failure on this side). That reply stays the
    // one the action reports, also when a change back to the starting folder
    // follows.
    void FailWith(const FTPResponsePtr& reason) {
        myFailed = true;
        myResponse = reason;
        myLocalFailure = true;
    }

protected:
    // Sets the initialised flag and raises Initialize now.
    void Constructor();
    void Result(std::any value) { myResult = std::move(value); }

    virtual FTPCommandPtr SendCommand(FTPStatus& status, QString& message);
    virtual void Initialize() {}
    virtual bool GotResponse(FTPStatus& status, const FTPCommandPtr& last, const FTPResponsePtr& reply,
                             FTPCommandPtr& next, QString& message);

private:
    void EnsureInitialized();

    bool myFailed = false;
    FTPCommandPtr myCommand;
    QString myState;
    bool myInitialized = false;
    QString myName;
    FTPResponsePtr myResponse;
    QString myTask;
    std::any myResult;
    bool myLocalFailure = false;
};
using FTPActionPtr = std::shared_ptr<FTPAction>;

class FTPSequence : public FTPObject {
public:
    FTPSequence() = default;

    // The first action (or none); sets HasStarted.
    FTPActionPtr GetAction(FTPStatus& status);
    // After an action ended: true and the next action to go on.
    bool ProcessAction(FTPStatus& status, const FTPActionPtr& ended, FTPActionPtr& next);

    QString Name() const { return myName; }
    void Name(const QString& name) { myName = name; }
    bool IsNamed(const char* name) const { return myName.compare(QLatin1String(name), Qt::CaseInsensitive) == 0; }
    QString State() const { return myState; }
    void State(const QString& state) { myState = state; }
    FTPActionPtr LastAction() const { return myAction; }
    bool HasResult() const { return myResult.has_value(); }
    const std::any& Result() const { return myResult; }
    bool Failed() const { return myFailed; }
    void Failed(bool failed) { myFailed = failed; }
    bool HasStarted() const { return myStarted; }

protected:
    void Constructor();
    void Result(std::any value) { myResult = std::move(value); }

    virtual bool ActionCompleted(FTPStatus& status, const FTPActionPtr& ended, FTPActionPtr& next);
    virtual FTPActionPtr StartSequence(FTPStatus& status);
    virtual void Initialize() {}

private:
    void EnsureInitialized();

    FTPActionPtr myAction;
    bool myInitialized = false;
    std::any myResult;
    bool myFailed = false;
    QString myName;
    QString myState;
    bool myStarted = false;
};
using FTPSequencePtr = std::shared_ptr<FTPSequence>;
