#pragma once
// The one door out of a session. Every road that ends it goes through
// endSession: File > Exit, the main window's own close (its title bar's
// button, Alt+F4), the program's own logout, a logout or a system shutdown
// (SIGTERM) and a closed terminal (SIGHUP). The door ends nothing and closes
// nothing under work: while work is under way or a counted event loop runs
// (platform/ui/EventLoops.h) the end waits, the main window's status bar
// says so, and it is carried out once the event loop stands at its base
// again, the work finished or its transaction undone. A close asked for
// meanwhile ends as File > Exit ends.
//
// The signal handler itself only notes the signal (a byte into a socket
// pair) and ends a wait for a database lock; the event loop reads the byte
// and asks the door. Nobody is there to answer then: from the signal on
// every box answers at once with the answer it declares abandons its work
// (or abandons the work that asked; see platform/ui/MsgBox.h); every wait
// for a lock another program holds (platform/db/Connection.h) ends at one
// time, 1.5 s after the signal: a wait under way at the signal and every one
// that begins before that time may go on to it, so that the work under way
// at the signal (a person's Save, an import, an export, a batch run) is
// written where the lock goes by then, whenever its waits come, and is left
// whole as the database held it where it does not; a write step of the end
// itself that cannot be written by then is left as the database holds it,
// its transaction undone, and its busy question takes its Cancel; so the
// program still ends within two seconds; and
// every window that waits for a person is let go, innermost first, found
// from what is on screen rather than from the
// code that opened it: a menu, a box (answered so), a modal dialog of the
// program's or one of Qt's own nested ones (Page Setup, the file dialog's
// questions; rejected), so that the code that opened it goes on to its end.
// Only the window that work under way runs in stays until the work ends. A
// signal that comes while the end is being carried out lets go what the end
// itself shows. A road stronger than the one being carried out that comes
// meanwhile (a signal, or the main window's close, during a logout's end) is
// kept: once that end has finished, a logout's back at the logon, the kept
// road is carried out, and so the program ends. Nobody-there, set by a
// signal, therefore lasts only while the program ends: no session follows it.

#include <QObject>
#include <QString>

#include <functional>

namespace pd {

// The roads, weakest first: a later, stronger road replaces a waiting one.
enum class SessionEnd { Logout, Exit, WindowClose, Signal };

// Asks the door to end the session by the road. Carried out at once where
// nothing is under way (the ender runs before this returns); else it waits.
void endSession(SessionEnd road);

// What carries the end out: the main window's unload (a logout's back to the
// logon). One at a time; owner's destruction or another call replaces it.
// With no ender, or its owner not shown, every window is closed.
void setSessionEnder(QObject* owner, std::function<void(SessionEnd)> ender);

// Whether an end waits for work under way to end.
bool shutdownPending();

// The text the main window shows while an end waits.
QString sessionEndWaitText();

// Installs the handlers of SIGTERM and SIGHUP (once; a second call does
// nothing). Needs the application object.
void installShutdownSignals();

// Whether a shutdown signal has arrived.
bool shutdownRequested();

// What a shutdown signal does once the event loop reads it:
// endSession(SessionEnd::Signal).
void closeForShutdown();

// Forgets an end that has been carried out or waits, for a process that goes
// on afterwards (a test): boxes are answered by people again.
void clearShutdown();

}  // namespace pd
