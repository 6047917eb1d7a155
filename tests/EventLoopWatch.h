#pragma once
// Watches, from the event dispatcher itself, every event loop that runs:
// each time events are about to be processed (a processEvents, a loop's exec,
// a dialog's or a box's exec, nested or not) it asks whether they run as the
// program's rule allows: no work under way, or from inside a counted loop
// (doEvents, a box that waits for its answer). A loop that runs events in the
// middle of work any other way is recorded.

#include "platform/ui/EventLoops.h"

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QObject>
#include <QThread>

#include <functional>

namespace pd::test {

class EventLoopWatch : public QObject {
public:
    // seen is called once for each uncounted run of events, with the depth
    // of the loops (QThread::loopLevel) it ran at.
    explicit EventLoopWatch(std::function<void(int loopLevel)> seen = {}) : m_seen(std::move(seen)) {
        QAbstractEventDispatcher* d = QAbstractEventDispatcher::instance(QCoreApplication::instance()->thread());
        if (!d) return;
        connect(d, &QAbstractEventDispatcher::awake, this, [this] { check(); }, Qt::DirectConnection);
        connect(d, &QAbstractEventDispatcher::aboutToBlock, this, [this] { check(); }, Qt::DirectConnection);
    }
    int uncounted() const { return m_uncounted; }
    void reset() { m_uncounted = 0; }

private:
    void check() {
        if (ui::eventsRunAsCounted()) return;
        ++m_uncounted;
        if (m_seen) m_seen(QThread::currentThread()->loopLevel());
    }
    std::function<void(int)> m_seen;
    int m_uncounted = 0;
};

}  // namespace pd::test
