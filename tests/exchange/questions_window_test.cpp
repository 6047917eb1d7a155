/*
 * Runs the window with the four certification questions without a person at the screen: a hook
 * plays the user while the window is open, and the result of showModal() tells whether the export
 * may go on. The answers are read back from TruvLeaNotes and the messages from the message box
 * script. Both the hook and the script are shared by all windows, so the hook must be set before a
 * window is shown and each test starts with an empty script.
 */
#include "exchange_fixture.h"

#include "exchange/frmQuestions.h"
#include "platform/ui/MsgBox.h"

#include <QAccessible>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

using namespace pd;
using namespace pd::exchange;

namespace {

// run() plays one visit to the window; boxTexts() and notes() then tell what the user was shown
// and what was stored.
class QuestionsTest : public test::ExchangeTest {
protected:
    void SetUp() override {
        ExchangeTest::SetUp();
        // Messages recorded earlier would otherwise be counted among those of this test.
        ui::MsgBoxScript::clear();
    }
    void TearDown() override {
        // The hook is static and may refer to a test's local variables, so it is dropped before
        // the next test.
        frmQuestions::setHeadlessHook({});
        ExchangeTest::TearDown();
    }
    // Opens the window for district 99201, 2002 P-1, plays the user and
    // returns whether the answers were stored.
    bool run(const std::function<void(frmQuestions&)>& user) {
        frmQuestions w(working);
        w.CtyId = 99;
        w.distid = 99201;
        w.SchId = 0;
        w.YearId = 2002;
        w.PeriodId = 1;
        w.SchDistName = "Maple Run";
        // Must come before showModal(), which does not return until the window is closed.
        frmQuestions::setHeadlessHook(user);
        return w.showModal();
    }
    QStringList boxTexts() {
        QStringList t;
        for (const auto& b : ui::MsgBoxScript::shown()) t << b.text;
        return t;
    }
    // Counts the rows of the district in all years and periods, so a second row for the same
    // answers shows up as 2.
    long notes() { return count("SELECT COUNT(*) FROM TruvLeaNotes WHERE County_id = 99 AND School_District_id = 99201"); }
};

TEST_F(QuestionsTest, FirstAnswersAreAllNoAndOkStoresOneRowAfterTheStatement) {
    EXPECT_TRUE(run([](frmQuestions& w) {
        // Index n stands for question n + 1. A comment box stays closed as long as its answer is
        // No.
        for (int n = 0; n < 4; ++n) {
            EXPECT_TRUE(w.optNo[n]->isChecked());
            EXPECT_FALSE(w.txtComments[n]->isEnabled());
        }
        QTest::mouseClick(w.cmdOK, Qt::LeftButton);
    }));
    EXPECT_EQ(boxTexts(), QStringList{frmQuestions::certificationStatement()});
    EXPECT_EQ(notes(), 1);
    // No is stored as 0, and an unused comment as an empty text: a null would not match = '' and
    // the count would be 0.
    EXPECT_EQ(count("SELECT COUNT(*) FROM TruvLeaNotes WHERE Qn1 = 0 AND Qn4 = 0 AND Qn2Comments = '' AND "
                    "SCHOOL_DISTRICT_NAME = 'Maple Run' AND SCHOOL_NAME = ''"),
              1);
}

// Choosing Yes shows that question's message at once, and OK shows the message of the first
// question still lacking a comment. The boxes are therefore question 3, question 1, then 1 again
// and 3 again from the two refusals.
TEST_F(QuestionsTest, YesNeedsACommentAndTheStoredAnswersComeBack) {
    EXPECT_TRUE(run([](frmQuestions& w) {
        w.optYes[2]->click();   // question 3
        w.optYes[0]->click();   // question 1
        EXPECT_TRUE(w.txtComments[2]->isEnabled());
        // Blanks alone do not count as a comment.
        w.txtComments[2]->setPlainText("   ");
        w.cmdOK->click();       // refused: question 1 first
        EXPECT_TRUE(w.isVisible());
        w.txtComments[0]->setPlainText("Changed line A-1");
        w.cmdOK->click();       // refused: question 3's comment is blank
        EXPECT_TRUE(w.isVisible());
        w.txtComments[2]->setPlainText("Exception noted");
        w.cmdOK->click();
    }));
    const QStringList texts = boxTexts();
    // Compares the first four messages and leaves out whatever follows the accepted OK.
    EXPECT_EQ(texts.mid(0, 4), (QStringList{frmQuestions::questionMessage(2), frmQuestions::questionMessage(0),
                                            frmQuestions::questionMessage(0), frmQuestions::questionMessage(2)}));
    EXPECT_EQ(notes(), 1);

    ui::MsgBoxScript::clear();
    // A new window object, so the answers it shows can come from the stored row alone.
    EXPECT_TRUE(run([](frmQuestions& w) {
        EXPECT_TRUE(w.optYes[0]->isChecked());
        EXPECT_EQ(w.txtComments[0]->toPlainText(), "Changed line A-1");
        EXPECT_TRUE(w.txtComments[0]->isEnabled());
        EXPECT_TRUE(w.optNo[1]->isChecked());
        // Yes, a new comment, No, Yes again: the comment as loaded comes back.
        w.txtComments[0]->setPlainText("typed");
        w.optNo[0]->click();
        EXPECT_EQ(w.txtComments[0]->toPlainText(), "");
        w.optYes[0]->click();
        EXPECT_EQ(w.txtComments[0]->toPlainText(), "Changed line A-1");
        w.cmdOK->click();
    }));
    EXPECT_EQ(notes(), 1) << "reopening changes the row, it adds none";
}

// A screen reader names each comment box and each Yes / No pair by its own
// question, not by the heading the four share.
TEST_F(QuestionsTest, EachAnswerAndCommentBoxIsNamedByItsQuestion) {
    // The window is built but never shown; the names must be in place from construction.
    frmQuestions w(working);
    QStringList names;
    for (int n = 0; n < 4; ++n) {
        SCOPED_TRACE(n);
        // The cast gives both entries of the list one type. The Yes / No pair is reached through
        // the widget that holds the two buttons.
        for (QWidget* box : {static_cast<QWidget*>(w.txtComments[n]), w.optYes[n]->parentWidget()}) {
            QAccessibleInterface* a = QAccessible::queryAccessibleInterface(box);
            ASSERT_NE(a, nullptr);
            const QString name = a->text(QAccessible::Name);
            EXPECT_TRUE(name.contains(QString::number(n + 1) + ". ")) << name.toStdString();
            names << name;
        }
    }
    EXPECT_TRUE(names[0].startsWith("Comments on 1. Have you modified any of the data received from a Lower-Level"))
        << names[0].toStdString();
    // Four questions with two widgets each: eight names remain if no two are alike.
    names.removeDuplicates();
    EXPECT_EQ(names.size(), 8);
}

TEST_F(QuestionsTest, CancelAndAFailedSaveStopTheExport) {
    // Cancel stores nothing and shows no message, so the script is still empty for the second
    // half.
    EXPECT_FALSE(run([](frmQuestions& w) { w.cmdCancel->click(); }));
    EXPECT_EQ(notes(), 0);
    EXPECT_TRUE(boxTexts().isEmpty());

    EXPECT_FALSE(run([&](frmQuestions& w) {
        // The table is replaced while the window is already open, with a single column, so the
        // save after OK is what fails.
        working.execute("DROP TABLE TruvLeaNotes");
        working.execute("CREATE TABLE TruvLeaNotes (County_id LONG)");
        w.cmdOK->click();
    }));
    // The first box is the statement shown before saving, the second the failure.
    ASSERT_EQ(boxTexts().size(), 2);
    // The second line carries the reason and must be free of SQL words, in capitals or not.
    const QStringList lines = boxTexts()[1].split("\r\n");
    ASSERT_EQ(lines.size(), 2) << boxTexts()[1].toStdString();
    EXPECT_EQ(lines[0], "The certification answers could not be saved; the export is not run. Export again; if it "
                        "fails again, report the reason below.");
    for (const char* technical : {"INSERT", "UPDATE", "SELECT", "VALUES", "WHERE"})
        EXPECT_FALSE(lines[1].contains(QLatin1String(technical), Qt::CaseInsensitive)) << technical << ": " << lines[1].toStdString();
}

}  // namespace
