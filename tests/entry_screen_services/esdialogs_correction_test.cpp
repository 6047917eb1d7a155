// The prior-year correction window.

#include "esdialogs_fixture.h"

#include "entry_screen_services/frmCORRECTION_REASON.h"

#include <QComboBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

using namespace pd;
using esd::DemoDbTest;
using ui::Answer;
using ui::MsgBoxScript;

namespace {

// SetUp adds the row the window works on (form 12, district 99201, period 2) and three neighbours
// that each differ from it in one key part: form 13, district 99202 or period 3. A write whose
// condition leaves out one of these parts therefore shows up in statusRows().
class CorrectionTest : public DemoDbTest {
protected:
    void SetUp() override {
        DemoDbTest::SetUp();
        // Must follow the base SetUp, which creates the context anew and sets period 1.
        gParam().ReportPeriod = 2;
        // Reasons stored out of code order, with a gap in the codes.
        exec("DELETE FROM PY_CORRECTION_REASON;"
             "INSERT INTO PY_CORRECTION_REASON VALUES (5, 'Audit finding');"
             "INSERT INTO PY_CORRECTION_REASON VALUES (0, 'None');"
             "INSERT INTO PY_CORRECTION_REASON VALUES (2, 'Late data');"
             "INSERT INTO PY_CORRECTION_REASON VALUES (1, 'Data entry error');"
             // Form 12 and form 13 of Maple Run, and form 12 of Ridgecrest.
             "INSERT INTO LEA_FORMS_STATUS (FORM_NO, COUNTY_ID, SCHOOL_DISTRICT_ID, SCHOOL_ID, "
             "FISCAL_YEAR, PERIOD_ID, PY_FORMS_CORRECTED, PY_REASON_CODE) VALUES "
             "(12, 99, 99201, 0, 2002, 2, 'No', 0), (13, 99, 99201, 0, 2002, 2, 'No', 0),"
             "(12, 99, 99202, 0, 2002, 2, 'No', 0), (12, 99, 99201, 0, 2002, 3, 'No', 0);");
        // Also after the base SetUp, whose resetHandBack() puts this global back to 0.
        gCorrectionFormNo = 12;
    }
    static void click(QPushButton* b) { QTest::mouseClick(b, Qt::LeftButton); }
    // PY_FORMS_CORRECTED|PY_REASON_CODE|PY_CORRECTION_NOTE of each status row.
    QStringList statusRows() {
        // In this order the row under test comes first, which is why the cases read
        // statusRows()[0]. A Null note and an empty one both give an empty last cell.
        db::Recordset rs;
        rs.open("SELECT * FROM LEA_FORMS_STATUS ORDER BY FORM_NO, SCHOOL_DISTRICT_ID, PERIOD_ID", conn());
        return rows(&rs, {"FORM_NO", "SCHOOL_DISTRICT_ID", "PERIOD_ID", "PY_FORMS_CORRECTED",
                          "PY_REASON_CODE", "PY_CORRECTION_NOTE"});
    }
};

TEST_F(CorrectionTest, ListsReasonsInCodeOrderAndStoresTheChosenCode) {
    frmCORRECTION_REASON w;
    EXPECT_EQ(w.windowTitle(), "Correction Reason");
    // Four reasons are stored but three are listed, because code 0 is left out. Indexes 0, 1, 2
    // stand for codes 1, 2, 5, so a window that stored the index instead of the code would be
    // caught.
    ASSERT_EQ(w.cboRCode->count(), 3);
    EXPECT_EQ(w.cboRCode->itemText(0), "Data entry error");
    EXPECT_EQ(w.cboRCode->itemText(2), "Audit finding");
    EXPECT_EQ(w.cboRCode->currentIndex(), -1);
    EXPECT_FALSE(w.cmdDelete->isEnabled());
    EXPECT_FALSE(w.bDataChanged);

    const QStringList before = statusRows();
    w.cboRCode->setCurrentIndex(2);
    EXPECT_TRUE(w.bDataChanged);
    w.txtnotes->setPlainText("  recounted ADA ");
    click(w.cmdSave);
    EXPECT_EQ(shownTexts(), QStringList{"Correction details saved"});
    EXPECT_TRUE(w.cmdDelete->isEnabled());
    EXPECT_FALSE(w.bDataChanged);
    // The chosen entry's own code, the note as typed; no other row changes.
    QStringList expected = before;
    ASSERT_TRUE(expected.contains("12|99201|2|No|0|"));
    // One line of the snapshot is replaced and the whole list compared, so a change to any other
    // status row fails the case as well. Index 2 must arrive as code 5, and the blanks around the
    // note must survive.
    expected.replace(expected.indexOf("12|99201|2|No|0|"), "12|99201|2|Yes|5|  recounted ADA ");
    EXPECT_EQ(statusRows(), expected);
    EXPECT_TRUE(before.contains("12|99202|2|No|0|"));
}

TEST_F(CorrectionTest, OpensInTheCorrectedStateFromTheHandedValues) {
    // The window takes its opening state from these globals in its constructor, so they are set
    // before it is created. The status row itself still says "No" here.
    gCorrectionReasonCode = 5;
    gCorrectionNote = "stored note ";
    frmCORRECTION_REASON w;
    EXPECT_EQ(w.cboRCode->currentText(), "Audit finding");
    EXPECT_EQ(w.txtnotes->toPlainText(), "stored note ");
    EXPECT_TRUE(w.cmdDelete->isEnabled());
    EXPECT_FALSE(w.bDataChanged);

    // A blank note opens blank; code 0 with a note selects nothing.
    gCorrectionNote = "   ";
    // Code 5 is still handed over, yet a note of blanks is enough for the window to open as not
    // corrected: no reason selected and Delete disabled.
    frmCORRECTION_REASON blank;
    EXPECT_EQ(blank.cboRCode->currentIndex(), -1);
    EXPECT_FALSE(blank.cmdDelete->isEnabled());
    gCorrectionReasonCode = 0;
    gCorrectionNote = "note";
    frmCORRECTION_REASON noReason;
    EXPECT_EQ(noReason.cboRCode->currentIndex(), -1);
    EXPECT_EQ(noReason.txtnotes->toPlainText(), "note");
    // The note is filled this time, so it is the missing reason alone that makes the save fail.
    click(noReason.cmdSave);
    EXPECT_EQ(shownTexts(), QStringList{"Reason Code / Notes cannot be blank"});
}

TEST_F(CorrectionTest, RefusesABlankReasonOrNote) {
    frmCORRECTION_REASON w;
    w.cboRCode->setCurrentIndex(0);
    // The check treats a note of blanks as empty, although an accepted note is stored with its
    // blanks, as the first case shows.
    w.txtnotes->setPlainText("   ");
    click(w.cmdSave);
    EXPECT_EQ(shownTexts(), QStringList{"Reason Code / Notes cannot be blank"});
    // A refused save keeps the change flag, so closing would still ask about the unsaved choice.
    EXPECT_TRUE(w.bDataChanged);
    EXPECT_EQ(statusRows()[0], "12|99201|2|No|0|");

    // The note box takes no more than 255 characters.
    w.txtnotes->setPlainText(QString(300, 'x'));
    EXPECT_EQ(w.txtnotes->toPlainText().size(), 255);
}

TEST_F(CorrectionTest, DeleteResetsTheRowAndTheWindow) {
    gCorrectionReasonCode = 2;
    gCorrectionNote = "old";
    // The globals set how the window opens, while Delete works on the stored row, so both are
    // brought to the same corrected state.
    exec("UPDATE LEA_FORMS_STATUS SET PY_FORMS_CORRECTED = 'Yes', PY_REASON_CODE = 2, "
         "PY_CORRECTION_NOTE = 'old' WHERE FORM_NO = 12 AND SCHOOL_DISTRICT_ID = 99201 AND PERIOD_ID = 2");
    frmCORRECTION_REASON w;
    MsgBoxScript::push(Answer::No);
    click(w.cmdDelete);
    EXPECT_EQ(statusRows()[0], "12|99201|2|Yes|2|old");

    // Forgets the question answered with No, so that the count of one below belongs to the second
    // click.
    MsgBoxScript::clear();
    MsgBoxScript::push(Answer::Yes);
    click(w.cmdDelete);
    ASSERT_EQ(MsgBoxScript::shown().size(), 1u);
    EXPECT_EQ(MsgBoxScript::shown()[0].text,
              "This would delete the Correction Reason and Correction Notes and resets the "
              "Corrected Status to \"No\" \r\nDo you really want to delete?");
    EXPECT_EQ(MsgBoxScript::shown()[0].title, "Delete?");
    EXPECT_EQ(statusRows()[0], "12|99201|2|No|0|");
    // The row text shows Null and an empty string alike, so the column is read directly to prove
    // that the note became Null.
    EXPECT_TRUE(conn().scalar("SELECT PY_CORRECTION_NOTE FROM LEA_FORMS_STATUS WHERE FORM_NO = 12 "
                              "AND SCHOOL_DISTRICT_ID = 99201 AND PERIOD_ID = 2").isNull());
    EXPECT_FALSE(w.cmdDelete->isEnabled());
    EXPECT_EQ(w.cboRCode->currentIndex(), -1);
    EXPECT_TRUE(w.txtnotes->toPlainText().isEmpty());
    EXPECT_FALSE(w.bDataChanged);
    EXPECT_FALSE(w.isUnloaded());
}

TEST_F(CorrectionTest, CloseAsksOnlyAfterAReasonWasChosen) {
    gCorrectionReasonCode = 1;
    gCorrectionNote = "x";
    {
        // Typing alone is no change.
        frmCORRECTION_REASON w;
        w.txtnotes->setPlainText("typed");
        click(w.cmdClose);
        EXPECT_TRUE(MsgBoxScript::shown().empty());
        EXPECT_TRUE(w.isUnloaded());
        // Closing clears the handed values, so a window opened later does not start with this
        // row's reason and note.
        EXPECT_EQ(gCorrectionReasonCode, 0);
        EXPECT_TRUE(gCorrectionNote.isEmpty());
    }
    {
        // Yes with a blank note: refused, the window stays open.
        frmCORRECTION_REASON w;
        // With the globals cleared by the close above, this window opens with a blank note.
        // Choosing a reason sets the change flag, and answering Yes then runs into the blank
        // check.
        w.cboRCode->setCurrentIndex(1);
        MsgBoxScript::push(Answer::Yes);
        click(w.cmdClose);
        EXPECT_EQ(shownTexts(), (QStringList{"Do you want to save the data?",
                                             "Reason Code / Notes cannot be blank"}));
        EXPECT_FALSE(w.isUnloaded());
        // No: closes without storing.
        MsgBoxScript::push(Answer::No);
        // The failed save left the change flag set, so this second attempt to close asks again and
        // uses up the No pushed above.
        QTest::keyClick(&w, Qt::Key_Escape);   // Esc presses "&Close"
        EXPECT_TRUE(w.isUnloaded());
        EXPECT_EQ(statusRows()[0], "12|99201|2|No|0|");
    }
}

TEST_F(CorrectionTest, AMissingStatusRowIsAFailureNotASave) {
    // No status row exists for form 77, so the save has nothing to update. That must reach the
    // user as an exception box and not pass for a successful save.
    gCorrectionFormNo = 77;
    frmCORRECTION_REASON w;
    w.cboRCode->setCurrentIndex(0);
    w.txtnotes->setPlainText("note");
    // Answers the exception box that the failed save raises.
    MsgBoxScript::push(Answer::Ignore);
    click(w.cmdSave);
    EXPECT_EQ(exceptionBoxes(), 1);
    EXPECT_FALSE(shownTexts().contains("Correction details saved"));
    EXPECT_TRUE(w.bDataChanged);
    EXPECT_FALSE(w.cmdDelete->isEnabled());
}

TEST_F(CorrectionTest, ModalRunDoesNotBlockWithoutADisplay) {
    // The hook stands in for the user while showModal() runs, so it has to be set before that call
    // and has to close the window itself. Index 1 is code 2, the value expected in the row at the
    // end.
    frmCORRECTION_REASON::setHeadlessHook([](frmCORRECTION_REASON& w) {
        w.cboRCode->setCurrentIndex(1);
        w.txtnotes->setPlainText("late P-2 data");
        QTest::mouseClick(w.cmdSave, Qt::LeftButton);
        QTest::mouseClick(w.cmdClose, Qt::LeftButton);
    });
    frmCORRECTION_REASON w;
    w.showModal();
    // The hook is static and would otherwise act on windows of later cases.
    frmCORRECTION_REASON::setHeadlessHook({});
    EXPECT_TRUE(w.isUnloaded());
    EXPECT_EQ(statusRows()[0], "12|99201|2|Yes|2|late P-2 data");
}

}  // namespace
