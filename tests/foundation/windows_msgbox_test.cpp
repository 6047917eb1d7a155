// The four-answer message box window and MessageBox.
#include "foundation/frmMessageBox.h"
#include "foundation/frmWait.h"
#include "platform/ui/MsgBox.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

using namespace pd;

namespace {

// The scripted answers, the record of shown boxes and the headless hook are static, so they
// outlive a single test. Clearing the script before and after, and dropping the hook at the end,
// keeps one test's answers from reaching the next.
class MessageBoxWindow : public ::testing::Test {
protected:
    void SetUp() override { MessageBoxScript::clear(); }
    void TearDown() override {
        frmMessageBox::setHeadlessHook({});
        MessageBoxScript::clear();
    }
};

}  // namespace

TEST_F(MessageBoxWindow, EachButtonAnswersItsCodeAndClosesTheWindow) {
    // The index is the place in cmdAction. The codes do not follow that order: buttons 0 to 3
    // answer 6, 7, 1 and 2.
    const struct { int index; const char* caption; std::int16_t code; } cases[] = {
        {0, "&Yes", 6}, {1, "&No", 7}, {2, "Yes to &All", 1}, {3, "N&o to All", 2}};
    for (const auto& c : cases) {
        frmMessageBox w;
        w.run();
        ASSERT_TRUE(w.isVisible());
        EXPECT_EQ(w.cmdAction[c.index]->text(), c.caption);
        QTest::mouseClick(w.cmdAction[c.index], Qt::LeftButton);
        EXPECT_EQ(w.answer(), c.code) << c.caption;
        EXPECT_FALSE(w.isVisible());
    }
}

TEST_F(MessageBoxWindow, ClosingWithoutAButtonAnswersNoWhateverCameBefore) {
    // An earlier window answered Yes to All; the next one closed by its close
    // box must not repeat that answer.
    frmMessageBox::setHeadlessHook([](frmMessageBox& w) { QTest::mouseClick(w.cmdAction[2], Qt::LeftButton); });
    EXPECT_EQ(MessageBox("Overwrite LEA 1?", "Import"), 1);
    // No button is pressed here, yet the answer is 7, the same code that "&No" gives.
    frmMessageBox::setHeadlessHook([](frmMessageBox& w) { w.close(); });
    EXPECT_EQ(MessageBox("Overwrite LEA 2?", "Import"), 7);
}

TEST_F(MessageBoxWindow, EnterPressesTheFocusedButtonAndEscapeAnswersNo) {
    {
        frmMessageBox w;
        w.run();
        w.activateWindow();
        // Focus exists only in an active window. Without this wait focusWidget() could be null,
        // and the key clicks below need a widget.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
        EXPECT_EQ(QApplication::focusWidget(), w.cmdAction[0]);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        EXPECT_EQ(w.answer(), 6);
        // buttonPressed() tells a real press from a mere close: after Escape the answer is 7 too,
        // but this flag stays false.
        EXPECT_TRUE(w.buttonPressed());
    }
    {
        frmMessageBox w;
        w.run();
        w.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
        // Focus starts on button 0, so two Tabs reach button 2. The focus widget is asked for anew
        // each time because the first Tab has moved it.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        EXPECT_EQ(QApplication::focusWidget(), w.cmdAction[2]);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        EXPECT_EQ(w.answer(), 1);
    }
    {
        frmMessageBox w;
        w.run();
        w.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
        QTest::keyClick(&w, Qt::Key_Escape);
        EXPECT_FALSE(w.isVisible());
        EXPECT_FALSE(w.buttonPressed());
        EXPECT_EQ(w.answer(), 7);
    }
}

TEST_F(MessageBoxWindow, MessageBoxShowsTheMessageAndCaption) {
    QString message, caption;
    // The hook runs inside MessageBox, before it returns, so both strings are filled by the time
    // they are compared.
    frmMessageBox::setHeadlessHook([&](frmMessageBox& w) {
        message = w.lblMessage->text();
        caption = w.windowTitle();
        QTest::mouseClick(w.cmdAction[1], Qt::LeftButton);
    });
    EXPECT_EQ(MessageBox("Data for LEA 7 exists. Overwrite?", "Certified Import"), 7);
    EXPECT_EQ(message, "Data for LEA 7 exists. Overwrite?");
    EXPECT_EQ(caption, "Certified Import");
    // A box answered through the hook is recorded as well, with the answer it gave.
    ASSERT_EQ(MessageBoxScript::shown().size(), 1u);
    EXPECT_EQ(MessageBoxScript::shown()[0].answer, 7);
}

TEST_F(MessageBoxWindow, EmptyMessageAnswersZeroWithoutAWindow) {
    bool shown = false;
    frmMessageBox::setHeadlessHook([&](frmMessageBox&) { shown = true; });
    MessageBoxScript::push(6);
    EXPECT_EQ(MessageBox("", "Anything"), 0);
    // Checked before the next call, since that one asks a real question and is meant to take the
    // queued 6.
    EXPECT_FALSE(shown);
    EXPECT_TRUE(MessageBoxScript::shown().empty());
    // The scripted answer is still there for the next real question.
    EXPECT_EQ(MessageBox("Overwrite?", "Import"), 6);
}

TEST_F(MessageBoxWindow, ScriptedAnswersAreTakenInOrderAndUnansweredBoxesTakeTheDefault) {
    // Two answers for three questions: Q1 takes 2, Q2 takes 1, and Q3 finds the queue empty.
    MessageBoxScript::pushMany({2, 1});
    EXPECT_EQ(MessageBox("Q1", "C"), 2);
    EXPECT_EQ(MessageBox("Q2", "C"), 1);
    EXPECT_EQ(MessageBox("Q3", "C"), 6);   // no one to answer: the default button, Yes
    ASSERT_EQ(MessageBoxScript::shown().size(), 3u);
    EXPECT_EQ(MessageBoxScript::shown()[2].message, "Q3");
}

TEST(WaitWindow, CaptionAndMessageLabel) {
    frmWait w;
    // The blank at the end belongs to the caption.
    EXPECT_EQ(w.windowTitle(), "Please Wait ... ");
    EXPECT_EQ(w.lblMsg->objectName(), "lblMsg");
    EXPECT_TRUE(w.lblMsg->font().bold());
    EXPECT_EQ(w.lblMsg->font().family(), "Courier New");
    w.lblMsg->setText("Logging Out...");
    w.show();
    // show() must leave the window modeless, so that it does not block the program's other
    // windows.
    EXPECT_FALSE(w.isModal());
}
