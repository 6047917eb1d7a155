/*
 * Takes the time from one replaceable source shared by the whole process, or from the system clock
 * while that source is empty, and cuts each reading to the whole second.
 */
#include "platform/runtime/Clock.h"

namespace pd {

namespace {
std::function<QDateTime()>& clockSource() {
    static std::function<QDateTime()> source;
    return source;
}
}  // namespace

QDateTime toWholeSecond(const QDateTime& time) {
    if (!time.isValid()) return time;
    QTime t = time.time();
    t.setHMS(t.hour(), t.minute(), t.second(), 0);
    QDateTime whole = time;
    whole.setTime(t);
    return whole;
}

QDateTime clockTime() {
    const auto& source = clockSource();
    return toWholeSecond(source ? source() : QDateTime::currentDateTime());
}

// Overrides that nest must end in reverse order of creation, as each puts back the source it
// displaced.
ClockForTests::ClockForTests(std::function<QDateTime()> now) : m_previous(std::move(clockSource())) {
    clockSource() = std::move(now);
}
ClockForTests::~ClockForTests() { clockSource() = std::move(m_previous); }

}  // namespace pd
