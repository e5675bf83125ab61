#pragma once
// The nested-loop guard. While the main context holds a change of a database
// open (a cDB::Operation, a transaction of its own), no event loop may turn:
// a message box, a dialog's exec, a sheet, a file dialog, a progress loop or
// a wait that pumps events would let cooperative threads, timers and other
// windows run in the middle of the change, and make it wait for the user.
//
// Holders (each cDB) register what they hold; while the guard is on (every
// build with debug checks, and any program that turns it on: the test suite
// does), the main context running an event loop while something is held
// stops the program with what is held and where it was opened, as the fibers'
// switch checks do (runtime/Thread.h). It is checked at every turn of the GUI
// thread's event dispatcher, and where the dialog service is asked for a
// message or a modal window, even when a test's responder answers it.
//
// The rest guard, on with it: whenever the GUI thread's event loop goes idle
// (a user action has ended, or a loop waits for input), no database
// connection of the program may be inside a transaction: one left open holds
// the write lock and every other program's write is refused for as long as
// the program rests. Holders register what they have open (AddOpenAtRest),
// and the guard stops the program with it, naming where it began.

#include <QString>
#include <functional>

namespace LoopGuard {

// Whether the guard stops the program (see above).
bool On();
// Turns the guard on for the rest of the process.
void TurnOn();

// While one lives, the guard lets the loops run: for a test of what the
// database layer does when a program breaks the rule (a build without the
// guard), never for the program itself.
class Unguarded {
public:
    Unguarded();
    ~Unguarded();
    Unguarded(const Unguarded&) = delete;
    Unguarded& operator=(const Unguarded&) = delete;
};

// What `key` holds now in the running context (the main context, or the
// cooperative thread that runs): "" for nothing. Registered until
// RemoveHolder.
void AddHolder(const void* key, std::function<QString()> held);
void RemoveHolder(const void* key);
// What `key` has open that must not be open at rest ("" for nothing), asked
// each time the GUI thread's event loop goes idle; registered until
// RemoveHolder.
void AddOpenAtRest(const void* key, std::function<QString()> open);
// What is open at rest now ("" for nothing), every holder asked.
QString OpenAtRest();
// What the running context holds now ("" for nothing), every holder asked;
// nothing on a thread other than the GUI thread.
QString Held();
// Where the running context is about to run an event loop or wait for one
// (`place`: what runs it; a cooperative thread waits while the main context
// runs it): stops the program when the guard is on and something is held.
void Entering(const QString& place);

} // namespace LoopGuard
