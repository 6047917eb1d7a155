#pragma once
// A logout or a system shutdown (SIGTERM) and a closed terminal (SIGHUP) end
// the program as File > Exit does: the main window closes through its own
// close path, so the working database is closed and its write-ahead log
// folded into Data/OVMLEA.db. The handler itself only notes the signal (a
// byte into a socket pair); the event loop reads it and closes the window.

namespace pd {

// Installs the handlers of SIGTERM and SIGHUP (once; a second call does
// nothing). Needs the application object.
void installShutdownSignals();

// Whether a shutdown signal has arrived.
bool shutdownRequested();

// What a shutdown signal does once the event loop reads it: the main window
// is closed as File > Exit closes it; without one, every open window is
// closed (a logon window, as its Cancel does).
void closeForShutdown();

}  // namespace pd
