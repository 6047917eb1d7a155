#pragma once
// The program's clock. An operation reads it once and names, logs and stores
// that one reading: the time is cut to the whole second, so that a file name,
// a log line and a stored date (which keep whole seconds) all show the same
// second.

#include <QDateTime>

#include <functional>

namespace pd {

// The local wall-clock time, to the whole second.
QDateTime clockTime();

// A time cut to the whole second (the clock's one rule, for a time given).
QDateTime toWholeSecond(const QDateTime& time);

// While it lives, the clock reads now() in place of the system's clock
// (tests set a time within a second, say hh:mm:ss.700).
class ClockForTests {
public:
    explicit ClockForTests(std::function<QDateTime()> now);
    ~ClockForTests();
    ClockForTests(const ClockForTests&) = delete;
    ClockForTests& operator=(const ClockForTests&) = delete;

private:
    std::function<QDateTime()> m_previous;
};

}  // namespace pd
