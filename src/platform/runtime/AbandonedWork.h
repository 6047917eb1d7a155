#pragma once
// Work that nobody is there to answer for (a question asked while the program
// ends, whose every answer would start work) is abandoned: AbandonedWork
// travels up to the procedure that an event ran, which ends the work without
// a report (foundation/ErrHandler.h, guarded). The abandon belongs to that
// procedure, on its thread: from its throw until that procedure has ended,
// and only there, every write step refuses with it again: a transaction's
// commit (the transaction is undone), a database write outside a
// transaction, a checked file's commit, a copy of a database's pages, an
// upload. A procedure that another loop's event runs meanwhile (a doEvents
// turn, a modal window) is work of its own: its end ends nothing of the
// abandoned one, and the abandoned one's refusal does not reach into it.
// Another thread's procedures are work of their own as well.
//
// A catch on the way that swallows the abandon, or turns it into another
// failure, cannot go on into a write: the work still writes nothing, and the
// procedure's end counts the abandon as missed (a write step reached, the
// procedure returned as if nothing happened, or another failure arrived), so
// that tests see it.
//
// An abandon thrown where no procedure runs (in the loop of its thread, or
// of the nested loop it was thrown in) belongs to that loop: it ends with a
// nested loop, or, in a thread's own loop, when people answer again
// (dropAbandon). A nested loop that an exception leaves hands its abandon to
// the loop around it, held by the procedure running there, if any.

#include <stdexcept>

namespace pd {

class AbandonedWork : public std::runtime_error {
public:
    // Puts the abandon under way for the work that runs now on this thread.
    // A copy (an exception carried to another thread) puts nothing under way
    // again.
    AbandonedWork();
    AbandonedWork(const AbandonedWork&) = default;
    AbandonedWork& operator=(const AbandonedWork&) = default;
};

// A procedure (foundation/ErrHandler.h, guarded) for its lifetime, on the
// thread that runs it. The outermost one of its loop (no procedure runs
// around it since the innermost nested loop of its thread began) is the
// procedure an event ran: an abandon thrown inside it belongs to it and
// ends when it ends, counted as missed when it was noted so.
namespace abandon_detail {
// The work of one loop of a thread: its thread's own, or a nested one's.
struct Level {
    Level* outer = nullptr;   // the loop whose work runs this one
    int procedures = 0;       // how many procedures run in it now
    bool underWay = false;    // an abandon is under way in it
    bool held = false;        // by its outermost procedure (else by the loop)
    bool missed = false;      // noted as missed on its way
};
}  // namespace abandon_detail

class ProcedureRun {
public:
    ProcedureRun();
    ~ProcedureRun();
    ProcedureRun(const ProcedureRun&) = delete;
    ProcedureRun& operator=(const ProcedureRun&) = delete;

    bool outermost() const { return m_outermost; }

private:
    abandon_detail::Level* m_level;
    bool m_outermost;
};

// An event loop run from inside work on this thread (a doEvents turn, a
// modal window's loop), for its lifetime: a procedure that one of its events
// runs is the outermost of its own, and the abandon of the work around the
// loop is not under way inside it (it is again when the loop ends). An
// abandon under way in the loop itself (thrown where none of its procedures
// runs) ends with the loop, unless an exception leaves the loop: then it is
// under way in the work around the loop, which that exception reaches.
class NestedLoopRun {
public:
    NestedLoopRun();
    ~NestedLoopRun();
    NestedLoopRun(const NestedLoopRun&) = delete;
    NestedLoopRun& operator=(const NestedLoopRun&) = delete;

private:
    abandon_detail::Level m_level;
    int m_exceptionsAtStart;   // exceptions on their way when the loop began
};

// Whether an abandon is under way for the work that runs now on this thread:
// thrown, and what it belongs to has not ended yet.
bool abandonUnderWay();

// The check of every write step: raises AbandonedWork while an abandon is
// under way, and notes it as missed (the work went on past it).
void refuseWriteWhileAbandoning();

// The abandon under way did not arrive as itself where it was caught (a
// catch swallowed it, or turned it into another failure).
void noteAbandonMissed();

// People answer again: forgets an abandon under way that no procedure holds
// (one thrown in this thread's loop, outside every procedure), uncounted. An
// abandon that a procedure holds ends with that procedure only.
void dropAbandon();

// How many abandons were missed on their way since the process began.
int missedAbandons();

}  // namespace pd
