#pragma once
// A click as the window system delivers it to a busy program: the release is
// already queued when the press is handled, so a handler of the press that
// lets pending events run sees the release (and the click) inside it.

#include <QApplication>
#include <QCoreApplication>
#include <QMouseEvent>
#include <QPoint>
#include <QWidget>

namespace pd::test {

inline void userClick(QWidget* target, const QPoint& pos) {
    const QPointF local(pos);
    const QPointF global(target->mapToGlobal(pos));
    QCoreApplication::postEvent(target, new QMouseEvent(QEvent::MouseButtonPress, local, global, Qt::LeftButton,
                                                        Qt::LeftButton, Qt::NoModifier));
    QCoreApplication::postEvent(target, new QMouseEvent(QEvent::MouseButtonRelease, local, global, Qt::LeftButton,
                                                        Qt::NoButton, Qt::NoModifier));
    QApplication::processEvents();
    QApplication::processEvents();
}

}  // namespace pd::test
