// The input block of a busy window: input to the window and its controls is
// dropped while the block is up, the window stays enabled with its focus
// where it was, other windows take input, and all is as before once it ends.
#include "platform/ui/InputBlock.h"

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>
#include <QWidget>
#include <gtest/gtest.h>

#include <memory>

using pd::ui::InputBlock;

namespace {

// A click as the window system delivers it: to the window, at the control.
void click(QWidget* control) {
    QTest::mouseClick(control->window()->windowHandle(), Qt::LeftButton, {},
                      control->mapTo(control->window(), control->rect().center()));
}

struct Window {
    QWidget w;
    QLineEdit* edit = new QLineEdit;
    QPushButton* button = new QPushButton(QStringLiteral("Save"));
    Window() {
        auto* l = new QVBoxLayout(&w);
        l->addWidget(edit);
        l->addWidget(button);
        w.show();
        QApplication::setActiveWindow(&w);
        edit->setFocus();
    }
};

TEST(InputBlock, DropsInputToTheWindowOnlyWhileUp) {
    Window win;
    QSignalSpy clicked(win.button, &QPushButton::clicked);
    QWidget other;
    auto* otherEdit = new QLineEdit(&other);
    other.show();
    {
        InputBlock block(&win.w);
        click(win.button);
        QTest::keyClicks(win.edit, QStringLiteral("12"));
        QTest::keyClicks(otherEdit, QStringLiteral("ab"));
        EXPECT_EQ(clicked.count(), 0);
        EXPECT_EQ(win.edit->text(), QString());
        EXPECT_EQ(otherEdit->text(), QStringLiteral("ab"));   // another window is not blocked
        // The window is not disabled and keeps its focus.
        EXPECT_TRUE(win.w.isEnabled());
        EXPECT_TRUE(win.edit->isEnabled());
        EXPECT_EQ(win.w.focusWidget(), win.edit);
        EXPECT_TRUE(InputBlock::blocks(win.edit));
        EXPECT_FALSE(InputBlock::blocks(otherEdit));
        {
            InputBlock nested(&win.w);
        }
        click(win.button);   // still blocked after a nested block ended
        EXPECT_EQ(clicked.count(), 0);
    }
    EXPECT_FALSE(InputBlock::blocks(win.edit));
    click(win.button);
    QTest::keyClicks(win.edit, QStringLiteral("12"));
    EXPECT_EQ(clicked.count(), 1);
    EXPECT_EQ(win.edit->text(), QStringLiteral("12"));
}

TEST(InputBlock, ShortcutsOfTheWindowDoNotFire) {
    Window win;
    auto* save = new QAction(&win.w);
    save->setShortcut(QKeySequence(QStringLiteral("Ctrl+S")));
    win.w.addAction(save);
    QSignalSpy triggered(save, &QAction::triggered);
    {
        InputBlock block(&win.w);
        QTest::keyClick(win.edit, Qt::Key_S, Qt::ControlModifier);
        EXPECT_EQ(triggered.count(), 0);
    }
    QTest::keyClick(win.edit, Qt::Key_S, Qt::ControlModifier);
    EXPECT_EQ(triggered.count(), 1);
}

TEST(InputBlock, AWindowGoneWhileBlockedIsNoHarm) {
    auto win = std::make_unique<Window>();
    InputBlock block(&win->w);
    win.reset();
    QWidget other;
    auto* edit = new QLineEdit(&other);
    other.show();
    QTest::keyClicks(edit, QStringLiteral("x"));
    EXPECT_EQ(edit->text(), QStringLiteral("x"));
}

}  // namespace
