#pragma once
// The work the database engine does for the statements of one connection, in
// its own units: the steps of its virtual machine. The count does not depend
// on the speed or load of the machine, so the growth of a statement's work
// with the rows it meets can be held to a bound without timing it.

#include <QString>
#include <cstdint>
#include <memory>

namespace pd::db {

class Connection;

class StatementWork {
public:
    // From now on, each run of a statement of conn is counted as it ends (at
    // its last row, or when it is reset or finalized before that), until the
    // object goes; what statements ran before is not counted. One count on a
    // connection at a time, and conn outlives it.
    explicit StatementWork(Connection& conn);
    ~StatementWork();
    StatementWork(const StatementWork&) = delete;
    StatementWork& operator=(const StatementWork&) = delete;

    // The steps of every run that has ended so far.
    std::int64_t steps() const;
    // The statement whose runs took the most steps together, with those
    // steps: the one to name where the work is too much (empty: none ran).
    struct Heaviest {
        QString statement;
        std::int64_t steps = 0;
    };
    Heaviest heaviest() const;

    struct Tally;

private:
    Connection& m_conn;
    std::unique_ptr<Tally> m_tally;
};

}  // namespace pd::db
