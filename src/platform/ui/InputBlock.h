#pragma once
// While an action runs, a window takes no input: clicks, keys, the wheel and
// shortcuts aimed at the window or any of its children are dropped, and the
// pointer is the hourglass. The window itself is left as it is (not
// disabled): disabling a window walks and repaints every one of its controls
// twice and takes the focus out of the box the user was in.
//
// Only what arrives while the block is up is dropped (an action that shows a
// message box or lets the event loop run); windows of their own opened
// meanwhile (message boxes, dialogs) take their input as usual. Blocks nest.
// While a block is up its action is work under way (EventLoops.h).

#include "platform/ui/EventLoops.h"

#include <QObject>
#include <QPointer>
#include <QWidget>

namespace pd::ui {

class InputBlock : public QObject {
public:
    explicit InputBlock(QWidget* window);
    ~InputBlock() override;
    InputBlock(const InputBlock&) = delete;
    InputBlock& operator=(const InputBlock&) = delete;

    // Whether an event is input a block drops.
    static bool isInput(const QEvent* e);
    // Whether a block is up for the window of a control.
    static bool blocks(const QWidget* control);

protected:
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    WorkUnderWay m_work;
    QPointer<QWidget> m_window;
};

}  // namespace pd::ui
