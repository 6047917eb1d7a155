#pragma once
// What the two children of the start bench share: the moment their window
// counts as shown, and how they end then.

#include <QEvent>
#include <QObject>
#include <QTimer>
#include <QWidget>

#include <cstdio>
#include <cstdlib>

namespace pd::bench {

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
