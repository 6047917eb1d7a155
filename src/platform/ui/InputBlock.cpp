#include "platform/ui/InputBlock.h"

#include "platform/ui/MsgBox.h"

#include <QCoreApplication>
#include <QEvent>
#include <QList>
#include <QWindow>

namespace pd::ui {

namespace {

QList<InputBlock*>& activeBlocks() {
    static QList<InputBlock*> blocks;
    return blocks;
}

}  // namespace

InputBlock::InputBlock(QWidget* window) : m_window(window) {
    activeBlocks().append(this);
    setHourglass(true);
    if (QCoreApplication* app = QCoreApplication::instance(); app && window) app->installEventFilter(this);
}

InputBlock::~InputBlock() {
    activeBlocks().removeOne(this);
    if (QCoreApplication* app = QCoreApplication::instance()) app->removeEventFilter(this);
    setHourglass(false);
}

bool InputBlock::blocks(const QWidget* control) {
    if (!control) return false;
    const QWidget* window = control->window();
    for (const InputBlock* b : activeBlocks())
        if (b->m_window && b->m_window.data() == window) return true;
    return false;
}

bool InputBlock::isInput(const QEvent* e) {
    switch (e->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::Wheel:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::Shortcut:
    case QEvent::ShortcutOverride:
    case QEvent::ContextMenu:
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::TabletPress:
    case QEvent::TabletMove:
    case QEvent::TabletRelease:
    case QEvent::InputMethod:
    case QEvent::DragEnter:
    case QEvent::DragMove:
    case QEvent::Drop:
        return true;
    default:
        return false;
    }
}

bool InputBlock::eventFilter(QObject* watched, QEvent* e) {
    if (!m_window || !isInput(e)) return false;
    if (watched->isWindowType()) {
        // The window system's input reaches the window's surface first; taken
        // there, a click gives no control the focus either.
        return watched == m_window->windowHandle();
    }
    if (!watched->isWidgetType()) return false;
    auto* w = static_cast<QWidget*>(watched);
    // The window's own controls; another top-level window (a message box
    // parented to it) is not part of it.
    if (w->window() != m_window.data()) return false;
    // A key taken here is no shortcut of the window's menus either.
    if (e->type() == QEvent::ShortcutOverride) e->accept();
    return true;
}

}  // namespace pd::ui
