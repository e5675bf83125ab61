#pragma once
// Puts an unpacked update in place of the installed program.
//
// The program lives in an install prefix P holding bin/quorvane,
// share/quorvane/ and its modules in lib/quorvane/. P is replaced only when it
// is a folder of its own (P holds only bin, share and, when there, lib; each of
// them only quorvane), lies outside
// /usr, and the user may write P and the folder that holds it. A package-managed
// copy, a shared prefix such as ~/.local or a build tree is left alone: it is
// updated through the package manager.
//
// The update is unpacked into a fresh private folder beside P (StageFolder), so
// that every move is a rename on one file system. Install checks the unpacked
// tree (bin/quorvane, its resources, share/quorvane/version naming the version
// announced, which must be newer than the running one), renames P to a backup
// beside it, renames the new tree to P, and puts everything back on any
// failure. Only after success does the backup go to the Trash.

#include "runtime/Result.h"

#include <QString>
#include <functional>

namespace UpdateInstaller {

// The prefix of the running program: the folder above the executable's.
QString RunningPrefix();

// Empty when P may be replaced, else why not.
QString CheckPrefix(const QString& prefix);

// A new private (0700) folder beside P to unpack into, or why none could be made.
Result<QString> StageFolder(const QString& prefix);

// The unpacked program inside a stage folder: the folder itself when it holds
// bin/quorvane, else its one child folder that does; empty when neither.
QString FindTree(const QString& stage);

// Empty when the tree is a complete program of the announced version, newer
// than `running`, whose links all lead inside it (as extraction checks them);
// else why not. Every mode in the tree is cut to 0755 on the way (no set-id,
// sticky or group/world-writable item is installed).
QString CheckTree(const QString& tree, const QString& announcedVersion, const QString& running);

// The steps of an install.
enum class Step { CheckTree, Backup, Swap, Verify };
// Called before each step, when given; answering false makes that step fail
// (how tests make one fail).
using StepHook = std::function<bool(Step)>;

struct Outcome {
    bool ok = false;
    QString why;        // the reason of a failure
    QString executable; // P/bin/quorvane after success
};
// Replaces P with the program in `tree` (inside `stage`); the stage folder is
// removed in every case.
Outcome Install(const QString& prefix, const QString& stage, const QString& tree, const QString& announcedVersion,
                const QString& running, const StepHook& beforeStep = {});

} // namespace UpdateInstaller
