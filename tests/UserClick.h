#pragma once
// A click as the window system delivers it to a busy program: the release is
// already queued when the press is handled, so a handler of the press that
// lets pending events run sees the release (and the click) inside it. The
// click returns once the release has reached the widget (or the widget is
// gone), however many turns of the event loop that takes.

#include <QApplication>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QMouseEvent>
#include <QObject>
#include <QPoint>
#include <QPointer>
#include <QWidget>
#include <gtest/gtest.h>

namespace pd::test {

// Queues the press and the release of a left click at pos, as the window
// system does; the event loop delivers them.
inline void postClick(QWidget* target, const QPoint& pos) {
    const QPointF local(pos);
    const QPointF global(target->mapToGlobal(pos));
    QCoreApplication::postEvent(target, new QMouseEvent(QEvent::MouseButtonPress, local, global, Qt::LeftButton,
                                                        Qt::LeftButton, Qt::NoModifier));
    QCoreApplication::postEvent(target, new QMouseEvent(QEvent::MouseButtonRelease, local, global, Qt::LeftButton,
                                                        Qt::NoButton, Qt::NoModifier));
}

inline void userClick(QWidget* target, const QPoint& pos) {
    struct ReleaseSeen : QObject {
        bool seen = false;
        bool eventFilter(QObject*, QEvent* e) override {
            if (e->type() == QEvent::MouseButtonRelease) seen = true;
            return false;
        }
    } release;
    target->installEventFilter(&release);
    QPointer<QWidget> guard(target);
    postClick(target, pos);
    QElapsedTimer t;
    t.start();
    while (guard && !release.seen && t.elapsed() < 20000) QApplication::processEvents();
    if (guard) {
        EXPECT_TRUE(release.seen) << "the click's release did not reach " << target->metaObject()->className();
        target->removeEventFilter(&release);
    }
    // What the click posted runs before the caller looks.
    QApplication::processEvents();
}

}  // namespace pd::test
