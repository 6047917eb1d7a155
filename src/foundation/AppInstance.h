#pragma once
// Single running copy of the program and its process identity (the Utilities
// module's instance services). The lock is taken at start-up and held until the
// program leaves through its main window.

#include <QString>
#include <cstdint>
#include <functional>

class QWidget;

namespace pd {

// The program's own process id.
std::int32_t GetProcessID();

// The lock name: program title "-" major "." minor "." revision
// "_APPLICATION_MUTEX" ("Pellucine - Velmora-2.0.5_APPLICATION_MUTEX").
QString lockName();

// True when another copy already holds the lock (this copy then does not hold
// it); false when this copy now holds it.
bool IsAppInstance();

// Takes the named lock and keeps it for the process. False when another copy
// already holds it; true otherwise, a lock that could not be made included.
bool WeAreAlone(const QString& lockName);

// Releases the lock if held and forgets it.
void EndApp();

// Asks the running copy to bring its window forward, then returns; the caller
// ends this copy.
void SetFocusToApplication();

// The first visible top-level window without a parent whose caption (its first
// 127 characters) matches the pattern under the Like rules. Unless case counts,
// pattern and caption are compared upper-cased. Null when none matches.
QWidget* FindWindowWild(const QString& pattern, bool caseSensitive);

// The per-window test of FindWindowWild: true to go on with the next window,
// false when this window matched (it is then the found window).
bool EnumWinProc(QWidget* window, bool caseSensitive);

// What the holding copy does when a second copy asks it to come forward. The
// default brings forward the window captioned with the program title.
void SetActivationHandler(std::function<void()> handler);

}  // namespace pd
