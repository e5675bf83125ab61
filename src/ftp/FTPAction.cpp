/*
 * Wraps the hooks of actions and sequences in fixed entry points, so that initialisation and the
 * bookkeeping of the current command, reply or action happen in one place. GetCommand or GetAction
 * comes first; ProcessResponse or ProcessAction then takes each outcome. Hooks fill local
 * variables, which reach the caller and the fields after the hook returns.
 */
#include "ftp/FTPAction.h"

QVariant FTPStatus::Retrieve(const QString& key, const QVariant& defaultValue) {
    auto it = myValues.find(key);
    if (it == myValues.end()) {
        // Reading stores the default, so HasSetting is true for this key from here on.
        it = myValues.insert(key, defaultValue);
    }
    return it.value();
}

void FTPAction::Constructor() {
    myInitialized = true;
    Initialize();
}

void FTPAction::EnsureInitialized() {
    if (!myInitialized) {
        myInitialized = true;
        Initialize();
    }
}

FTPCommandPtr FTPAction::GetCommand(FTPStatus& status, QString& message) {
    EnsureInitialized();
    QString hookMessage;
    FTPCommandPtr command = SendCommand(status, hookMessage);
    myCommand = command;
    message = hookMessage;
    return command;
}

bool FTPAction::ProcessResponse(FTPStatus& status, const FTPResponsePtr& reply, FTPCommandPtr& command,
                                QString& message) {
    EnsureInitialized();
    FTPCommandPtr next;
    QString hookMessage;
    // The hook gets the command being answered from myCommand; until it returns, LastResponse
    // still gives the earlier reply.
    const bool goOn = GotResponse(status, myCommand, reply, next, hookMessage);
    if (goOn) {
        command = next;
        message = hookMessage;
        myCommand = next;
    }
    // A local failure's explanation stays the reply that reports the action.
    if (!myLocalFailure) {
        myResponse = reply;
    }
    return goOn;
}

FTPCommandPtr FTPAction::SendCommand(FTPStatus&, QString&) {
    return nullptr;
}

bool FTPAction::GotResponse(FTPStatus&, const FTPCommandPtr&, const FTPResponsePtr&, FTPCommandPtr&, QString&) {
    return false;
}

void FTPSequence::Constructor() {
    myInitialized = true;
    Initialize();
}

void FTPSequence::EnsureInitialized() {
    if (!myInitialized) {
        myInitialized = true;
        Initialize();
    }
}

FTPActionPtr FTPSequence::GetAction(FTPStatus& status) {
    EnsureInitialized();
    // Stays true even when the hook returns no action.
    myStarted = true;
    myAction = StartSequence(status);
    return myAction;
}

bool FTPSequence::ProcessAction(FTPStatus& status, const FTPActionPtr& ended, FTPActionPtr& next) {
    EnsureInitialized();
    FTPActionPtr hookNext;
    // An ended sequence keeps myAction, so LastAction still gives the action handed out last.
    if (!ActionCompleted(status, ended, hookNext)) {
        return false;
    }
    next = hookNext;
    myAction = hookNext;
    return true;
}

bool FTPSequence::ActionCompleted(FTPStatus&, const FTPActionPtr&, FTPActionPtr&) {
    return false;
}

FTPActionPtr FTPSequence::StartSequence(FTPStatus&) {
    return nullptr;
}
