#pragma once
// The one wait for a busy database. A write of the main context that meets the
// write lock of another connection (another program, or a long work of this
// one on a connection of its own: a keyword import, a long delete, Optimize
// Database; or the rank check) waits here, on every road alike:
//
//  - The lock is tried again every kTryEveryMs while the event loop runs
//    (painting, timers, signals and the cooperative threads go on). From the
//    wait's first moment every click, key, shortcut and drop meant for the
//    program's windows is refused, never held back: held, it would come once
//    the wait is over, to lists changed meanwhile. After kShowAfterMs the
//    wait window shows (runtime/WaitWindow.h): what holds the file, in words
//    (a work of this program that cDB::Work lists, else another program),
//    and Cancel. Being modal, it refuses every click and key meant for the
//    windows behind it: nothing done meanwhile is applied once the wait is
//    over. While a loop runs inside the wait (a box a timer or a cooperative
//    thread asks for), the lock is not tried: taken then, it would be held
//    for as long as that box is up; the box takes the user's input and
//    closes as any box does.
//  - One limit, LimitMs (the setting cDB::SetMainLockWaitMs), for one user
//    action however many statements of it wait: an action is the main
//    context's work between two moments at which the event loop goes idle
//    outside a wait. Reached, the wait is refused and told in words, once.
//  - Cancel (Escape, the wait window's close box) refuses it without a
//    word: the user chose it. An end of the program (Quit by its keys, in the
//    wait window or before it shows, the close box of another window,
//    TERM/HUP/INT, a logout: whatever ends the event loops) refuses it at
//    once, without a word, and every wait after it in the end is refused at
//    once too; no wait spins. A window the program closes itself meanwhile
//    closes at once, and the change goes on waiting.
//  - Once refused, every further write lock the same action asks for is
//    refused at once and quietly (the change is refused whole: no write of
//    the action runs alone after it), and cDB tells nothing more of it.
//
// The main context only, on the GUI thread, with nothing of its own open on
// the connection (a transaction begins only outside one). Cooperative threads
// wait in turns (cDB), the system's threads as their connections allow.

#include "runtime/Failures.h"
#include "runtime/Localization.h"

#include <QString>
#include <functional>
#include <optional>

namespace DatabaseWaitStrings {
QV_LOCALIZED(kTitle, "DatabaseWait", "Database Busy")
QV_LOCALIZED(kBusy, "DatabaseWait", "The database is busy.")
// The limit is told in whole seconds from one second on, in milliseconds
// below it (a limit set that short), each a plural form by its count.
//: Explanation in the database busy window; %n: a number of seconds.
QV_LOCALIZED_COUNT(kOtherProgram, "DatabaseWait",
                   "Another program is writing the database. Your change is made as soon as it has finished, or "
                   "refused after %n second(s). Cancel refuses it now.")
//: Explanation in the database busy window; %n: a number of milliseconds (less than a second).
QV_LOCALIZED_COUNT(kOtherProgramMs, "DatabaseWait",
                   "Another program is writing the database. Your change is made as soon as it has finished, or "
                   "refused after %n millisecond(s). Cancel refuses it now.")
//: Explanation in the database busy window; %n: a number of seconds.
QV_LOCALIZED_COUNT(kRankCheck, "DatabaseWait",
                   "A rank check is writing the database. Your change is made as soon as it has finished its page, or "
                   "refused after %n second(s). Cancel refuses it now.")
//: Explanation in the database busy window; %n: a number of milliseconds (less than a second).
QV_LOCALIZED_COUNT(kRankCheckMs, "DatabaseWait",
                   "A rank check is writing the database. Your change is made as soon as it has finished its page, or "
                   "refused after %n millisecond(s). Cancel refuses it now.")
//: Explanation in the database busy window; %n: a number of seconds.
QV_LOCALIZED_COUNT(kWorker, "DatabaseWait",
                   "Quorvane is importing keywords, deleting results or optimizing the database. Your change is made "
                   "as soon as that has finished, or refused after %n second(s). Cancel refuses it now.")
//: Explanation in the database busy window; %n: a number of milliseconds (less than a second).
QV_LOCALIZED_COUNT(kWorkerMs, "DatabaseWait",
                   "Quorvane is importing keywords, deleting results or optimizing the database. Your change is made "
                   "as soon as that has finished, or refused after %n millisecond(s). Cancel refuses it now.")
QV_LOCALIZED(kNotSaved, "DatabaseWait", "Your change could not be saved.")
//: Why a change was refused; %n: a number of seconds.
QV_LOCALIZED_COUNT(kOtherProgramTooLong, "DatabaseWait",
                   "Another program kept the database busy for more than %n second(s). Nothing of the change was "
                   "kept. Try again when it has finished.")
//: Why a change was refused; %n: a number of milliseconds (less than a second).
QV_LOCALIZED_COUNT(kOtherProgramTooLongMs, "DatabaseWait",
                   "Another program kept the database busy for more than %n millisecond(s). Nothing of the change "
                   "was kept. Try again when it has finished.")
//: Why a change was refused; %n: a number of seconds.
QV_LOCALIZED_COUNT(kRankCheckTooLong, "DatabaseWait",
                   "A rank check kept the database busy for more than %n second(s). Nothing of the change was kept. "
                   "Try again when the check has finished, or stop it.")
//: Why a change was refused; %n: a number of milliseconds (less than a second).
QV_LOCALIZED_COUNT(kRankCheckTooLongMs, "DatabaseWait",
                   "A rank check kept the database busy for more than %n millisecond(s). Nothing of the change was "
                   "kept. Try again when the check has finished, or stop it.")
//: Why a change was refused; %n: a number of seconds.
QV_LOCALIZED_COUNT(kWorkerTooLong, "DatabaseWait",
                   "An import, a deletion or the optimization of the database kept it busy for more than %n "
                   "second(s). Nothing of the change was kept. Try again when it has finished.")
//: Why a change was refused; %n: a number of milliseconds (less than a second).
QV_LOCALIZED_COUNT(kWorkerTooLongMs, "DatabaseWait",
                   "An import, a deletion or the optimization of the database kept it busy for more than %n "
                   "millisecond(s). Nothing of the change was kept. Try again when it has finished.")
QV_LOCALIZED(kCancelled, "DatabaseWait", "You stopped waiting for the busy database. Nothing of the change was kept.")
QV_LOCALIZED(kEnded, "DatabaseWait", "Quorvane is ending. Nothing of the change was kept.")
} // namespace DatabaseWaitStrings

namespace DatabaseWait {

// The limit of one action's waits unless set.
constexpr int kLimitMs = 60000;
// How long a wait holds input back before its window shows.
constexpr int kShowAfterMs = 400;
// Between two tries of the lock.
constexpr int kTryEveryMs = 20;

// The limit from now on (0 or less: kLimitMs).
void SetLimitMs(int ms);
int LimitMs();

// What holds the file, as far as the program knows.
enum class Holder { AnotherProgram, RankCheck, Worker };
// The long works under way (cDB::Work): any thread may list and ask.
void AddWork(const QString& file, Holder holder);
void RemoveWork(const QString& file, Holder holder);
// The work listed on the file, the rank check first; AnotherProgram for none.
Holder HolderOf(const QString& file);

enum class Outcome { Taken, Cancelled, TimedOut, Ended };

// Waits for the write lock of `file`: `retry` tries it once (true when it is
// had, or the try failed otherwise than busy). Answers Taken once `retry` said
// true. A refusal reached at the limit is handed to `tell` (the database's own
// report), after the window has gone.
Outcome Wait(const QString& file, const std::function<bool()>& retry,
             const std::function<void(const Failures::Failure&)>& tell);

// Whether the running action was refused by a wait, and in which words
// (cancelled, at the limit, or the end); nothing while it was not.
std::optional<Failures::Failure> Refusal();
// Whether a wait runs now.
bool Waiting();
// While one lives, no wait: a write that meets another connection's lock is
// refused at once, without a word. The end of the program holds one while it
// closes the file (its last writes are worth no wait: the end is due now).
class NoWaits {
public:
    NoWaits();
    ~NoWaits();
    NoWaits(const NoWaits&) = delete;
    NoWaits& operator=(const NoWaits&) = delete;
};

// Ends the running action: what the event loop going idle does (for code that
// runs one action after another without a turn of the loop, as a test).
void ActionEnded();

} // namespace DatabaseWait

namespace DatabaseWaitStrings {
// The wait window's explanation while `leftMs` of the limit are left, and the
// words of a refusal at a limit of `limitMs`, for what holds the file: whole
// seconds (rounded down) from a second on, milliseconds below.
QString Waiting(DatabaseWait::Holder holder, qint64 leftMs);
QString TooLong(DatabaseWait::Holder holder, qint64 limitMs);
} // namespace DatabaseWaitStrings
