#pragma once
// A logout or a system shutdown (SIGTERM) and a closed terminal (SIGHUP) end
// the program as File > Exit does: the main window closes through its own
// close path, so the working database is closed and its write-ahead log
// folded into Data/OVMLEA.db. The handler itself only notes the signal (a
// byte into a socket pair); the event loop reads it and carries it out.
//
// A shutdown never runs under work: while an operation lets events run
// (doEvents) it waits, and it ends the program only once the event loop
// stands at its base again, the operation finished or its transaction undone.
// Nobody is there to answer: from the signal on every message box answers at
// once with the answer that starts nothing further (a question to save is
// answered No, so typing not yet saved is not saved), and a window that waits
// for a person (a modal window, a box, a menu) is closed or answered so that
// the code that opened it goes on to its end.

namespace pd {

// Installs the handlers of SIGTERM and SIGHUP (once; a second call does
// nothing). Needs the application object.
void installShutdownSignals();

// Whether a shutdown signal has arrived.
bool shutdownRequested();

// What a shutdown signal does once the event loop reads it. With no work
// under way the main window is closed as File > Exit closes it; without one,
// every open window is closed (a logon window, as its Cancel does). Under
// work it waits, and is carried out once the work has ended.
void closeForShutdown();

// Whether a shutdown waits for work under way to end.
bool shutdownPending();

// Forgets a shutdown that has been carried out, for a process that goes on
// afterwards (a test): boxes are answered by people again.
void clearShutdown();

}  // namespace pd
