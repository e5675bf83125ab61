#pragma once
// Turns an ended operation into its outcome event, chosen by the operation's
// Name (and class), on anything that speaks the socket's event vocabulary:
// FTPSocket for the operation it runs, FTPQueue for each of its items.

#include "ftp/FTPAction.h"

#include <functional>

template <typename Target> struct FTPOutcome {
    // A succeeded action. `directory` is the folder that ChangedDirectory and
    // GotDirectory name.
    static void Action(Target& target, const FTPActionPtr& action, const QString& directory);
    // An ended sequence; a failed folder operation goes to `failure` with the
    // reply that stopped it.
    static void Sequence(Target& target, const FTPSequencePtr& sequence,
                         const std::function<void(const FTPResponsePtr&)>& failure);
};
