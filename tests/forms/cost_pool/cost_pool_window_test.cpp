// The extraordinary cost pool window on the demo SELPA (a necessary small
// SELPA) with the table-driven engine, driven as a user drives it: claims
// added through the add-record dialog (picked and typed schools), the dates
// checked before anything is stored, the threshold box, Check/Save with the
// engine's findings, Cancel and Delete; the rows, keys, status row and the
// NPS directory they leave.
#include "ProgramFolderFixture.h"
#include "TestSupport.h"

#include "edit_check/clsCustCalc.h"
#include "edit_check/rptErrorLog.h"
#include "entry_screen_services/CertKeys.h"
#include "forms/cost_pool/CostPool.h"
#include "forms/nps_lci/frmNewRecNpsNpaLci.h"
#include "foundation/clsGlobalParam.h"
#include "foundation/clsMyAdoUtils.h"
#include "platform/db/Recordset.h"
#include "platform/ui/MaskedDateBox.h"
#include "platform/ui/MsgBox.h"
#include "platform/ui/NumericBox.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <gtest/gtest.h>

#include <memory>
#include <ostream>

using namespace pd;

namespace {

// Events handled in one pass can post further ones, so a single processEvents call could leave
// work pending. Five passes let such chains settle before the test looks at the window.
void pump() {
    for (int i = 0; i < 5; ++i) QApplication::processEvents();
}

const QString kLakeshore = QStringLiteral("Lakeshore Learning Center");

// Shared state for the window tests: the global parameters, one cost pool window and a count of
// findings reports. Apart from the database queries, the helpers dereference window, so open() has
// to run before addNew, date, amount or enter.
class CostPoolWindowTest : public test::ProgramFolderTest {
protected:
    void SetUp() override {
        test::ProgramFolderTest::SetUp();
        clsGlobalParam& g = gParam();
        g.BasePath = dir.path();
        g.ReportYear = 2002;
        g.ReportPeriod = 3;
        g.CountyID = 99;
        // 99301 is repeated as a literal in claims(), status() and the UPDATE of the second test,
        // and status() also repeats FormNo 100 and ReportPeriod 3. Change them together, or the
        // queries look at other rows.
        g.DistrictID = 99301;
        g.SchoolId = 0;
        g.UserGroup = 5;
        g.CountyName = "Demo County";
        g.DistrictName = "Demo County SELPA";
        g.formname = "SECOSTPOOL";
        g.FormNo = 100;
        g.FormDisplayName = "Special Education Cost Pool";
        g.FormDisplayTitle = g.FormDisplayName;
        g.FiscalYearText = "FY2002-03";
        g.PeriodText = "Annual";
        installCustCalc();
        // The hook captures this, so TearDown has to clear it before the fixture object is
        // destroyed.
        rptErrorLog::setPreviewHook([this](rptErrorLog&) { ++findingsShown; });
    }

    void TearDown() override {
        // The window goes first, while the hooks and the base fixture are still in place. The
        // hooks are set through static functions and would otherwise carry over into the next
        // test.
        window.reset();
        frmNewRecNpsNpaLci::setHeadlessHook({});
        rptErrorLog::setPreviewHook({});
        test::ProgramFolderTest::TearDown();
    }

    // The returned reference is valid only until the next open() or TearDown, since window owns
    // the form.
    frmSeCostPool& open() {
        window = std::make_unique<frmSeCostPool>();
        window->show();
        pump();
        return *window;
    }
    static db::Connection& conn() { return gAdoUtil().Conn(); }
    long claims() { return conn().scalar("SELECT COUNT(*) FROM SeCostPool WHERE SCHOOL_DISTRICT_ID = 99301").toLong(); }
    long directoryRows(const QString& name) {
        return conn().scalar("SELECT COUNT(*) FROM OvmNps WHERE NpsName = ?", {Variant(name)}).toLong();
    }

    // Add New with the dialog played by a function; returns what it said.
    QStringList addNew(const std::function<void(frmNewRecNpsNpaLci&)>& play) {
        QStringList said;
        // The hook holds references to said and play, which live only in this call; it runs during
        // the click below and is cleared before returning. Emptying the box script first keeps
        // messages from earlier steps out of the result.
        frmNewRecNpsNpaLci::setHeadlessHook([&](frmNewRecNpsNpaLci& d) {
            ui::MsgBoxScript::clear();
            play(d);
            said = test::shownBoxTexts();
            // When play does nothing or the dialog refuses the school, the result is not Accepted
            // and the dialog is cancelled here, so the window sees a cancelled Add New.
            if (d.result() != QDialog::Accepted) d.cmdCancel_Click();
        });
        window->cmdAddNew->click();
        frmNewRecNpsNpaLci::setHeadlessHook({});
        return said;
    }
    // A failed ASSERT_TRUE returns from this function only, so the dialog's Add New is skipped and
    // the hook in addNew cancels the dialog.
    static void pickSchool(frmNewRecNpsNpaLci& d, const QString& name) {
        ASSERT_TRUE(d.pick(d.dcoNPSNPAName, name));
        d.cmdAddNew_Click();
    }
    // The address is in capitals and the state in small letters on purpose: the caller can then
    // see both converted, to "12 Elm Street" and "CA".
    static void typeSchool(frmNewRecNpsNpaLci& d, const QString& name, const QString& code) {
        d.Check1->click();
        d.txtName1->setText(name);
        d.txtCode1->setText(code);
        d.txtAddress1->setText("12 ELM STREET");
        d.txtState1->setText("ca");
        d.cmdAddNew_Click();
    }

    // The cast gives null unless the column's box is a date box, and enter() dereferences the
    // result unchecked, so pass date columns only. The same holds for amount() and numeric boxes.
    ui::MaskedDateBox* date(const char* column) {
        return qobject_cast<ui::MaskedDateBox*>(window->ctlSeCostPool_11->box(column));
    }
    ui::NumericBox* amount(const char* column) {
        return qobject_cast<ui::NumericBox*>(window->ctlSeCostPool_11->box(column));
    }
    // The dates go in as shown text, so an impossible one such as 02/30/2002 can be entered and
    // left for Save to judge. Student number and threshold are fixed; a cost of 0 is what later
    // draws the error finding.
    void enter(const QString& birth, const QString& placed, double cost) {
        date("StudentBirthDate")->setShownText(birth);
        date("StudentPlacementDate")->setShownText(placed);
        amount("CASEMISStudentID")->setValue(1234567);
        amount("TotalNonPubSinglePlace")->setValue(cost);
        amount("ThreSmallSELPA")->setValue(5000);
    }

    // Packs the status row into one string: records, errors, warnings, then "checked" if an edit
    // check date is stored. Two unchecked claims give "2|0|0|"; "none" means there is no row.
    QString status() {
        db::Recordset rs;
        rs.open("SELECT * FROM LEA_FORMS_STATUS WHERE FORM_NO = 100 AND SCHOOL_DISTRICT_ID = 99301 AND PERIOD_ID = 3",
                conn());
        if (rs.recordCount() == 0) return "none";
        QStringList parts;
        for (const char* c : {"NUM_RECORD", "NUM_ERROR", "NUM_WARNING"}) parts << vb::strOrEmpty(rs.value(c));
        parts << (rs.value("LAST_EDIT_CHECK_DATE").isNull() ? "" : "checked");
        return parts.join('|');
    }

    std::unique_ptr<frmSeCostPool> window;
    // GoogleTest builds a new fixture object for each test, so the count starts at zero every
    // time.
    int findingsShown = 0;
};

TEST_F(CostPoolWindowTest, DatesAreWholeMonthDayYearDates) {
    struct Case {
        const char* shown;
        bool valid;
    };
    // The cases cover a leap day that exists (2004), a day and months that do not, and masks left
    // empty or partly filled, where underscores mark the open places.
    for (const Case& c : {Case{"02/28/2002", true}, Case{"12/31/1999", true}, Case{"02/29/2004", true},
                          Case{"02/30/2002", false}, Case{"13/01/2002", false}, Case{"05/__/____", false},
                          Case{"__/__/____", false}, Case{"5_/1_/2002", false}, Case{"00/10/2002", false}}) {
        EXPECT_EQ(IsValidDate(c.shown), c.valid) << c.shown;
    }
}

// One continuous session: each step relies on the rows and window state left by the steps before
// it, so reordering them changes the expected counts.
TEST_F(CostPoolWindowTest, ClaimsAddedCheckedAndDeleted) {
    frmSeCostPool& w = open();
    EXPECT_EQ(w.windowTitle(), "Special Education Cost Pool \\ FY2002-03 \\ Annual \\ Demo County \\ Demo County SELPA");
    EXPECT_EQ(w.Text2->text(), " 0 of 0 ");
    EXPECT_FALSE(w.ctlSeCostPool_11->isEnabled());
    EXPECT_TRUE(w.bSmallSelpa());

    // Cancelled dialog: nothing starts.
    EXPECT_EQ(addNew([](frmNewRecNpsNpaLci&) {}), QStringList{});
    EXPECT_FALSE(w.bNewRecord());

    // A picked school; the LCI half is not there, every school of any state is listed.
    addNew([](frmNewRecNpsNpaLci& d) {
        // isVisibleTo asks whether the control would show if the dialog were shown, so the answer
        // does not depend on the dialog being on screen.
        EXPECT_FALSE(d.picLCI->isVisibleTo(&d));
        EXPECT_EQ(d.dcoNPSNPAName->count(), 4);
        pickSchool(d, kLakeshore);
    });
    ASSERT_TRUE(w.bNewRecord());
    EXPECT_EQ(w.Text2->text(), "1 of 1");
    EXPECT_EQ(w.ctlSeCostPool_11->NpsName(), kLakeshore);
    EXPECT_EQ(w.ctlSeCostPool_11->NpsCode(), "990000101");
    EXPECT_TRUE(w.ctlSeCostPool_11->box("ThreSmallSELPA")->isEnabled());

    // An invalid date refuses the save and stores nothing.
    enter("02/30/2002", "09/01/2002", 0);
    ui::MsgBoxScript::clear();
    EXPECT_FALSE(w.Save());
    EXPECT_EQ(test::shownBoxTexts(), QStringList{"Invalid date provided"});
    EXPECT_EQ(claims(), 0);
    // The refused record stays open as new, which lets the corrected dates below be saved without
    // another Add New.
    EXPECT_TRUE(w.bNewRecord());
    enter("02/28/1990", "06/15/1998", 0);
    ASSERT_TRUE(w.Save());
    EXPECT_EQ(claims(), 1);
    EXPECT_EQ(conn().scalar("SELECT SelpaLocation FROM SeCostPool WHERE SCHOOL_DISTRICT_ID = 99301").toLong(), 99);
    // The date reads back without leading zeros: 06/15/1998 becomes 6/15/1998.
    EXPECT_EQ(conn().scalar("SELECT StudentPlacementDate FROM SeCostPool WHERE SCHOOL_DISTRICT_ID = 99301").toString(), "6/15/1998");
    EXPECT_EQ(conn().scalar("SELECT UserAdded FROM SeCostPool WHERE SCHOOL_DISTRICT_ID = 99301").toLong(), 0);

    // The same school again is refused.
    const QStringList again = addNew([](frmNewRecNpsNpaLci& d) { pickSchool(d, kLakeshore); });
    EXPECT_EQ(again, QStringList{"Record already exists for this NPS"});
    EXPECT_FALSE(w.bNewRecord());

    // A typed school: converted case, kept out of the directory until its claim is saved.
    addNew([](frmNewRecNpsNpaLci& d) {
        typeSchool(d, "pine valley school", "990000777");
        EXPECT_EQ(d.txtName1->text(), "Pine Valley School");
        EXPECT_EQ(d.txtAddress1->text(), "12 Elm Street");
        EXPECT_EQ(d.txtState1->text(), "CA");
    });
    ASSERT_TRUE(w.bNewRecord());
    EXPECT_EQ(directoryRows("Pine Valley School"), 0);
    w.Cancel();
    EXPECT_EQ(directoryRows("Pine Valley School"), 0);
    // The same name and code are accepted again because the cancelled claim left neither a claim
    // nor a directory row behind.
    addNew([](frmNewRecNpsNpaLci& d) { typeSchool(d, "Pine Valley School", "990000777"); });
    ASSERT_TRUE(w.bNewRecord());
    enter("07/04/1991", "09/01/2002", 18250.5);
    ASSERT_TRUE(w.Save());
    EXPECT_EQ(claims(), 2);
    EXPECT_EQ(directoryRows("Pine Valley School"), 1);
    // -1 is the Visual Basic value for True; the picked school's claim above holds 0.
    EXPECT_EQ(conn().scalar("SELECT UserAdded FROM OvmNps WHERE NpsName = 'Pine Valley School'").toLong(), -1);
    EXPECT_EQ(conn().scalar("SELECT UserAdded FROM SeCostPool WHERE LicenseNumber = '990000777'").toLong(), -1);
    // Saving alone records no findings: the first claim has a zero cost, yet errors stay at 0 and
    // the last part is blank until Check/Save runs.
    EXPECT_EQ(status(), "2|0|0|");

    // Typed again, now listed: it counts as picked and is refused as a picked one is.
    EXPECT_EQ(addNew([](frmNewRecNpsNpaLci& d) { typeSchool(d, "Pine Valley School", "990000777"); }),
              QStringList{"Record already exists for this NPS"});

    // Check/Save: the zero cost and the early placement of the first claim.
    w.cmdMoveFirst->click();
    // A true result does not mean the claims passed: it is expected here although one error and
    // one warning are logged.
    ASSERT_TRUE(w.CheckSave()) << test::shownBoxTexts().join("\n").toStdString();
    EXPECT_EQ(findingsShown, 1);
    db::Recordset log;
    // Sorting by field name fixes the row order, so the list comparison below does not depend on
    // the order in which findings were logged.
    log.open("SELECT Field_Name, Error_Type, Error_Msg FROM Error_LOG WHERE Table_Name = 'SeCostPool' ORDER BY "
             "Field_Name",
             conn());
    QStringList found;
    // Messages are cut to 25 characters, which is exactly the length of "Must be greater than
    // Zero"; the longer placement message is compared by its beginning only.
    for (; !log.EOF(); log.moveNext())
        found << log.value("Field_Name").toString() + "|" + log.value("Error_Type").toString() + "|" +
                     log.value("Error_Msg").toString().left(25);
    EXPECT_EQ(found, QStringList({"StudentPlacementDate|W|Student Placement Date is",
                                  "TotalNonPubSinglePlace|E|Must be greater than Zero"}));
    EXPECT_EQ(status(), "2|1|1|checked");

    // Delete both claims: the status row is emptied.
    for (int i = 0; i < 2; ++i) {
        // The answer has to be queued before Delete runs, one for each confirmation.
        ui::MsgBoxScript::push(ui::Answer::Yes);
        ASSERT_TRUE(w.Delete());
    }
    EXPECT_EQ(claims(), 0);
    EXPECT_EQ(w.Text2->text(), " 0 of 0 ");
}

TEST_F(CostPoolWindowTest, ThresholdStaysClosedForOtherSelpas) {
    // The flag is changed before open(), so the window never sees this district as a small SELPA.
    conn().execute("UPDATE OVM_LEAS SET NSSelpa = 0 WHERE SCHOOL_DISTRICT_ID = 99301");
    frmSeCostPool& w = open();
    EXPECT_FALSE(w.bSmallSelpa());
    addNew([](frmNewRecNpsNpaLci& d) { pickSchool(d, "Bayside Day School"); });
    ASSERT_TRUE(w.bNewRecord());
    // The new record alone does not open the threshold box: the same step in the previous test,
    // with the flag left as it was, finds it enabled.
    EXPECT_FALSE(w.ctlSeCostPool_11->box("ThreSmallSELPA")->isEnabled());
}

}  // namespace
