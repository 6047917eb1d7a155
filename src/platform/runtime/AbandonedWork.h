#pragma once
// Work that nobody is there to answer for (a question asked while the program
// ends, whose every answer would start work) is abandoned: AbandonedWork
// travels up to the procedure that an event ran, which ends the work without
// a report (foundation/ErrHandler.h, guarded). From its throw until that
// procedure has ended, the abandon is under way, and every write step refuses
// with it again: a transaction's commit (the transaction is undone), a
// database write outside a transaction, a checked file's commit, an upload.
// A catch on the way that swallows the abandon, or turns it into another
// failure, cannot go on into a write: the work still writes nothing, and the
// procedure's end counts the abandon as missed (a write step reached, the
// procedure returned as if nothing happened, or another failure arrived), so
// that tests see it.

#include <stdexcept>

namespace pd {

class AbandonedWork : public std::runtime_error {
public:
    // Puts the abandon under way. A copy (an exception carried to another
    // thread) puts nothing under way again.
    AbandonedWork();
    AbandonedWork(const AbandonedWork&) = default;
    AbandonedWork& operator=(const AbandonedWork&) = default;
};

// Whether an abandon is under way: thrown, and the procedure it ends has not
// ended yet.
bool abandonUnderWay();

// The check of every write step: raises AbandonedWork while an abandon is
// under way, and notes it as missed (the work went on past it).
void refuseWriteWhileAbandoning();

// The abandon under way did not arrive as itself where it was caught (a
// catch swallowed it, or turned it into another failure).
void noteAbandonMissed();

// The procedure that the abandon ends has ended: no abandon is under way any
// more. Counts it as missed when noteAbandonMissed was called for it.
void endAbandon();

// Forgets an abandon under way without counting it (a process that goes on
// after its ending: a test).
void dropAbandon();

// How many abandons were missed on their way since the process began.
int missedAbandons();

}  // namespace pd
