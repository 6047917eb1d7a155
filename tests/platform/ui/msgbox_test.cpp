/*
 * Checks how a message box gets its answer: from a queue of scripted answers, from the default
 * button when the queue is empty, or from a real QMessageBox that is sent keys, closed or clicked.
 * It also checks the wait cursor that nested guards put up and take down. The queue, the record of
 * boxes shown, the on-screen and headless switches and Qt's override cursor are shared by the
 * whole process. The fixture therefore clears the script around its tests, and a test that turns a
 * switch or sets a cursor puts it back itself.
 */
#include "platform/ui/MsgBox.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCoreApplication>
#include <QCursor>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <gtest/gtest.h>
#include <memory>

using namespace pd::ui;

namespace {

class MsgBoxTest : public ::testing::Test {
protected:
    void SetUp() override { MsgBoxScript::clear(); }
    void TearDown() override { MsgBoxScript::clear(); }
};

// sendEvent() delivers straight to the widget and returns once it is handled, so neither keyboard
// focus nor an event loop is needed and the events can live on the stack.
void pressKey(QWidget* w, int key) {
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
    QCoreApplication::sendEvent(w, &press);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier);
    QCoreApplication::sendEvent(w, &release);
}

}  // namespace

TEST_F(MsgBoxTest, ScriptedAnswersAreTakenInOrderThenTheDefaultAnswers) {
    // Two answers serve three calls: No, then Yes, then the default of the third box, whose second
    // button is No.
    MsgBoxScript::pushMany({Answer::No, Answer::Yes});
    EXPECT_EQ(msgBox("Save changes?", mb::YesNo | mb::Question, "Confirm"), Answer::No);
    EXPECT_EQ(msgBox("Really?", mb::YesNo), Answer::Yes);
    // Queue empty: headless, so the default button answers.
    EXPECT_EQ(msgBox("Again?", mb::YesNo | mb::DefaultButton2), Answer::No);

    const auto& shown = MsgBoxScript::shown();
    // The size is asserted before indexing, since reading past the end of the record would be
    // undefined.
    ASSERT_EQ(shown.size(), 3u);
    EXPECT_EQ(shown[0].text, "Save changes?");
    EXPECT_EQ(shown[0].title, "Confirm");
    EXPECT_EQ(shown[0].style, mb::YesNo | mb::Question);
    EXPECT_EQ(shown[0].answer, Answer::No);
    EXPECT_EQ(shown[1].title, "Pellucine - Velmora");   // the program title by default
    EXPECT_EQ(shown[1].answer, Answer::Yes);
    EXPECT_EQ(shown[2].answer, Answer::No);

    // Were Retry still queued after the clear, the OK/Cancel box below could not come back with
    // its default, OK.
    MsgBoxScript::push(Answer::Retry);
    MsgBoxScript::clear();   // drops the queue as well as the record
    EXPECT_TRUE(MsgBoxScript::shown().empty());
    EXPECT_EQ(msgBox("x", mb::OKCancel), Answer::OK);
}

// The default flag counts buttons from the left of the set: with Abort, Retry, Ignore,
// DefaultButton2 gives Retry. A position the set does not have falls back to the first button, so
// Yes/No with DefaultButton3 gives Yes. Icon and modality bits in the style must not disturb this.
TEST_F(MsgBoxTest, DefaultAnswerFollowsButtonSetAndDefaultButtonFlag) {
    struct Case { int style; Answer expected; };
    const Case cases[] = {
        {mb::OKOnly, Answer::OK},
        {mb::OKOnly | mb::DefaultButton2, Answer::OK},   // no second button: the first
        {mb::OKCancel, Answer::OK},
        {mb::OKCancel | mb::DefaultButton2, Answer::Cancel},
        {mb::AbortRetryIgnore, Answer::Abort},
        {mb::AbortRetryIgnore | mb::DefaultButton2, Answer::Retry},
        {mb::AbortRetryIgnore | mb::DefaultButton3, Answer::Ignore},
        {mb::YesNoCancel | mb::DefaultButton3, Answer::Cancel},
        {mb::YesNo | mb::DefaultButton2 | mb::Question | mb::SystemModal, Answer::No},
        {mb::YesNo | mb::DefaultButton3, Answer::Yes},
        {mb::RetryCancel | mb::Critical, Answer::Retry},
        {mb::RetryCancel | mb::DefaultButton2, Answer::Cancel},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.style);
        EXPECT_EQ(defaultAnswer(c.style), c.expected);
        // SetUp emptied the queue and nothing is pushed here, so msgBox() has to reach the same
        // default by itself.
        EXPECT_EQ(msgBox("t", c.style), c.expected);
    }
}

TEST_F(MsgBoxTest, OffscreenPlatformCountsAsHeadless) {
    // Turning the switch off is not enough on the offscreen platform. It is turned on again at the
    // end for the tests that follow in this process.
    MsgBoxScript::setHeadless(false);
    EXPECT_TRUE(MsgBoxScript::headless());   // the tests run on the offscreen platform
    MsgBoxScript::setHeadless(true);
}

TEST_F(MsgBoxTest, RealBoxTakesIconButtonsDefaultAndTopmostFromStyle) {
    // The caller owns the box that createMessageBox() returns, hence the unique_ptr.
    std::unique_ptr<QMessageBox> box(createMessageBox(
        "Error No: 5", mb::Exclamation | mb::AbortRetryIgnore | mb::DefaultButton1 | mb::SystemModal,
        "Exception"));
    EXPECT_EQ(box->windowTitle(), "Exception");
    EXPECT_EQ(box->text(), "Error No: 5");
    EXPECT_EQ(box->icon(), QMessageBox::Warning);
    EXPECT_EQ(box->standardButtons(), QMessageBox::Abort | QMessageBox::Retry | QMessageBox::Ignore);
    EXPECT_TRUE(box->windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_TRUE(box->isModal());

    // show() returns at once where exec() would wait, so the test can send keys and look at the
    // box in between.
    box->show();
    pressKey(box.get(), Qt::Key_Escape);   // no Cancel button: Escape does nothing
    EXPECT_EQ(box->clickedButton(), nullptr);
    EXPECT_TRUE(box->isVisible());
    pressKey(box.get(), Qt::Key_Return);   // Enter chooses the default button
    ASSERT_NE(box->clickedButton(), nullptr);
    EXPECT_EQ(box->standardButton(box->clickedButton()), QMessageBox::Abort);
}

// The title-bar close that a window manager shows anyway: the error report
// (Abort, Retry, Ignore) closes as Ignore; a Yes/No question stays until a
// button is chosen.
TEST_F(MsgBoxTest, TitleBarCloseAnswersIgnoreOnlyWhereTheBoxHasIgnore) {
    struct Case {
        int style;
        bool closes;
        QMessageBox::StandardButton answer;
    };
    const Case cases[] = {
        {mb::Exclamation | mb::AbortRetryIgnore | mb::SystemModal, true, QMessageBox::Ignore},
        {mb::Question | mb::YesNo, false, QMessageBox::NoButton},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.style);
        std::unique_ptr<QMessageBox> box(createMessageBox("Error No: 5", c.style, "Exception"));
        box->show();
        box->close();
        // close() takes effect before it returns, so visibility tells at once whether the box
        // refused. The answer field is compared only for a box that closes.
        EXPECT_EQ(box->isVisible(), !c.closes);
        if (!c.closes) {
            EXPECT_EQ(box->clickedButton(), nullptr);
            continue;
        }
        ASSERT_NE(box->clickedButton(), nullptr);
        EXPECT_EQ(box->standardButton(box->clickedButton()), c.answer);
    }
}

TEST_F(MsgBoxTest, RealBoxDefaultButtonAndEscapeWithCancel) {
    std::unique_ptr<QMessageBox> box(
        createMessageBox("Save?", mb::YesNoCancel | mb::Question | mb::DefaultButton2, QString()));
    EXPECT_EQ(box->windowTitle(), programTitle());
    EXPECT_EQ(box->icon(), QMessageBox::Question);
    EXPECT_FALSE(box->windowFlags() & Qt::WindowStaysOnTopHint);
    // The second of Yes, No, Cancel is No. Escape below still gives Cancel, so it does not follow
    // the default button.
    EXPECT_EQ(static_cast<QAbstractButton*>(box->defaultButton()), box->button(QMessageBox::No));
    box->show();
    pressKey(box.get(), Qt::Key_Escape);
    ASSERT_NE(box->clickedButton(), nullptr);
    EXPECT_EQ(box->standardButton(box->clickedButton()), QMessageBox::Cancel);
}

TEST(Hourglass, NestedCallsKeepTheWaitCursorUntilTheLastOff) {
    // overrideCursor() is null when no override is set. Starting from null lets the later null
    // checks prove that the guards removed what they added.
    ASSERT_EQ(QGuiApplication::overrideCursor(), nullptr);
    {
        HourglassGuard outer;
        ASSERT_NE(QGuiApplication::overrideCursor(), nullptr);
        EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::WaitCursor);
        {
            HourglassGuard inner;
        }
        // The inner guard has ended but the outer one still holds the wait cursor; a plain on/off
        // flag would have dropped it here.
        ASSERT_NE(QGuiApplication::overrideCursor(), nullptr);
        EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::WaitCursor);
    }
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);

    // A window waiting for the user shows the normal pointer over the hourglass.
    {
        HourglassGuard busy;
        {
            NormalCursorGuard arrow;
            ASSERT_NE(QGuiApplication::overrideCursor(), nullptr);
            EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::ArrowCursor);
        }
        EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::WaitCursor);
    }
    {
        NormalCursorGuard arrow;   // no hourglass: nothing to change
        EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
    }
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);

    // An "off" without an "on" leaves somebody else's cursor alone.
    QGuiApplication::setOverrideCursor(Qt::CrossCursor);
    // No hourglass is on, so this must not pop the cross cursor. The test then removes that cursor
    // itself, leaving none for later tests.
    setHourglass(false);
    ASSERT_NE(QGuiApplication::overrideCursor(), nullptr);
    EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::CrossCursor);
    QGuiApplication::restoreOverrideCursor();
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}

// On screen, a box is a modal window even on the offscreen platform: it waits
// for a button of its own to be pressed (the queued answers stay queued for
// whoever presses it), and is recorded with the answer it was given.
TEST_F(MsgBoxTest, OnScreenBoxWaitsForItsButtonAndIsRecorded) {
    MsgBoxScript::setOnScreen(true);
    MsgBoxScript::push(Answer::No);
    QString shownTitle;
    bool wasVisible = false;
    QTimer press;
    press.setInterval(1);
    // msgBox() below blocks until the box is answered, so the press has to come from a timer
    // running in the box's own event loop. It fires again each millisecond until a modal box is
    // up, and stops before the click so that the box is pressed once.
    QObject::connect(&press, &QTimer::timeout, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box) return;
        press.stop();
        shownTitle = box->windowTitle();
        wasVisible = box->isVisible();
        QAbstractButton* no = buttonFor(*box, Answer::No);
        ASSERT_NE(no, nullptr);
        EXPECT_EQ(buttonFor(*box, Answer::Cancel), nullptr);   // not a button of a Yes/No box
        no->click();
    });
    press.start();
    const Answer a = msgBox("Replace the file?", mb::YesNo | mb::Question, "Export");
    // Switched off before the checks, because a failed ASSERT leaves the test early and would keep
    // later boxes on screen.
    MsgBoxScript::setOnScreen(false);
    EXPECT_EQ(a, Answer::No);
    EXPECT_EQ(shownTitle, "Export");
    EXPECT_TRUE(wasVisible);
    ASSERT_EQ(MsgBoxScript::shown().size(), 1u);
    EXPECT_EQ(MsgBoxScript::shown()[0].text, "Replace the file?");
    EXPECT_EQ(MsgBoxScript::shown()[0].answer, Answer::No);
    Answer queued;
    // The No pushed at the start is still there, which shows that the answer came from the click
    // and not from the queue.
    EXPECT_TRUE(MsgBoxScript::take(&queued));   // left for the player
    EXPECT_EQ(queued, Answer::No);
}
