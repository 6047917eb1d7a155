#pragma once
// What the two children of the start bench share: the moment their window
// counts as shown, how they end then, and the lines that tell the bench how
// far a start had come when (its phases).

#include <QEvent>
#include <QObject>
#include <QTimer>
#include <QWidget>

#include <chrono>
#include <cstdio>
#include <cstdlib>

namespace pd::bench {

// Prints "@phase <name> <ms>": the milliseconds since the bench started the
// process (PD_BENCH_T0, nanoseconds of the steady clock, which every process
// of the machine shares). Nothing without PD_BENCH_T0.
inline void phase(const char* name) {
    static const char* t0 = std::getenv("PD_BENCH_T0");
    if (!t0) return;
    const long long now =
        std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch()).count();
    std::printf("@phase %s %.3f\n", name, (now - std::atoll(t0)) / 1e6);
}

// Watches a top-level window: once it has been shown and has painted itself
// (its children paint in the same pass), the process ends at once with code 0,
// without tearing anything down, so that a run times the start alone. Before
// that, beforeExit (when given) lets go of what the next start must find free.
class ExitWhenShown : public QObject {
public:
    explicit ExitWhenShown(QWidget* window, void (*beforeExit)() = nullptr) : QObject(window), m_beforeExit(beforeExit) {
        window->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint && !m_done) {
            m_done = true;
            phase("painted");
            // After the paint pass has finished.
            QTimer::singleShot(0, [this] {
                if (m_beforeExit) m_beforeExit();
                std::fflush(stdout);
                std::_Exit(0);
            });
        }
        return QObject::eventFilter(watched, event);
    }

private:
    void (*m_beforeExit)() = nullptr;
    bool m_done = false;
};

}  // namespace pd::bench
