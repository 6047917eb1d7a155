// The charter school and basic aid revenue-limit windows on the demo county:
// the charter school's one row keyed by its school, Check/Save with the
// validation library's finding, the printed forms, Delete; the basic aid rows
// by district of residence with the names of the directory's year, the save
// recorded as checked, and Delete down to an empty form.
#include "rl_fixture.h"

#include "entry_screen_services/CertKeys.h"
#include "forms/charter_small_school_basic_aid_revenue_limit/RevenueLimitForms.h"
#include "printing/FormReport.h"

#include <QAction>
#include <QFile>
#include <QLabel>
#include <QPushButton>

using namespace pd;
using namespace rltest;

namespace {

// The district and school go into useForm as the session's context and again into the status
// lookups, so the tests read back the status row this window writes.
constexpr int kCharterDistrict = 99203, kCharterSchool = 9900011;
constexpr int kBasicAidDistrict = 99202;

// Runs the charter form for one district and school. The window is held as a member so that a test
// can destroy it and open it again over the same stored row.
class CharterRevenueLimitTest : public RlFixture {
protected:
    void SetUp() override {
        RlFixture::SetUp();
        // The period is left at its default of 2, which is also the default of status(), so the
        // lookups below need not name it.
        useForm(kCharterDistrict, kCharterSchool, "CHARTERREVENUELIMITK12", 96, "Charter School Revenue Limit K-12");
        exec("DELETE FROM LEA_FORMS_STATUS WHERE FORM_NO = 96");
    }
    void TearDown() override {
        // The window was opened after the base set-up and therefore goes before the base teardown.
        // In the other order it would still be alive while the fixture under it is taken down.
        window.reset();
        RlFixture::TearDown();
    }
    // The assignment builds the new window before it destroys the old one. A test that opens the
    // form twice therefore resets window first, and a reference returned earlier is dead from then
    // on.
    frmCharterRevenueLimitK12& open() {
        window = std::make_unique<frmCharterRevenueLimitK12>();
        window->show();
        pump();
        return *window;
    }
    // Needs an open window. It looks the control up through the member at each call, so after a
    // second open() it reaches the new window's boxes.
    QWidget* box(const char* column) { return window->ctlCharterRevenueLimitK12_11->box(column); }
    std::unique_ptr<frmCharterRevenueLimitK12> window;
};

TEST_F(CharterRevenueLimitTest, CheckSaveFindsA2AboveA1AndTheRowIsKeyedByItsSchool) {
    frmCharterRevenueLimitK12& w = open();
    EXPECT_EQ(w.pages().size(), 1);
    EXPECT_EQ(w.ctlCharterRevenueLimitK12_11->value("TotalNonResidentADA"), 0.0);
    EXPECT_FALSE(w.bDirty());
    // With no stored row Delete returns false. The exact list below also shows that no
    // confirmation was asked first, and so no answer has to be queued here.
    EXPECT_FALSE(w.Delete());
    EXPECT_EQ(shownTexts(), QStringList{"No record(s) to delete"});

    type(box("TotalNonResidentADA"), "10.5");
    // 12.25 on line A-2 against 10.5 on line A-1 breaks the one rule under test, which gives the
    // single finding counted below.
    type(box("NonResidentClassrommBasedADA"), "12.25");
    EXPECT_TRUE(w.bDirty());
    // True here means that the data was saved and the check ran, not that it passed: the finding
    // is still reported and counted.
    ASSERT_TRUE(w.CheckSave());
    EXPECT_EQ(findingsShown, 1);
    EXPECT_EQ(count("SELECT COUNT(*) FROM CharterRevenueLimitK12 WHERE SCHOOL_ID = ?", {Variant(kCharterSchool)}), 1);
    // Reads as one record, one error, no warning, a check date equal to the modified date, and the
    // certificate number the window holds.
    EXPECT_EQ(status(96, kCharterDistrict, kCharterSchool), QString("1|1|0|checked|%1").arg(w.GParam.CertKey));
    EXPECT_EQ(count("SELECT COUNT(*) FROM Error_LOG WHERE ERROR_MSG = 'Line A-2 must be less than or equal to line A-1'"),
              1);

    // Opened again, the row is found under its school; corrected, it passes.
    window.reset();
    // From here on w refers to a destroyed window, so the rest of the test goes through again.
    frmCharterRevenueLimitK12& again = open();
    EXPECT_EQ(again.ctlCharterRevenueLimitK12_11->value("NonResidentClassrommBasedADA"), 12.25);
    type(box("NonResidentClassrommBasedADA"), "8");
    // Drops the messages of the first check, so that the exact list below holds only what the
    // second one shows.
    ui::MsgBoxScript::clear();
    ASSERT_TRUE(again.CheckSave());
    EXPECT_EQ(shownTexts(), QStringList{"The data has passed the edit check process"});
    // 8 is not above 10.5, so the error count of the first check is replaced by 0. The record
    // count stays 1 because the same row was updated.
    EXPECT_EQ(status(96, kCharterDistrict, kCharterSchool).section('|', 0, 2), "1|0|0");

    // Print: both lines and the certificate number.
    QStringList drawn;
    const QString pdf = dir.file("charter.pdf");
    // The hook runs inside trigger() and copies the drawn texts out while the report still exists,
    // which lets the checks below run after it has gone.
    setFormReportPreviewHook([&](FormReport& r) {
        r.layout().renderToPdf(pdf);
        drawn = r.layout().drawnTexts();
    });
    again.action("mnuFile_Print")->trigger();
    EXPECT_GT(QFile(pdf).size(), 1000);
    // Amounts are drawn with two decimals: the typed 10.5 appears as 10.50 and 8 as 8.00.
    for (const char* t : {"10.50", "8.00", "Total Non-Resident ADA", "A-2"}) EXPECT_TRUE(drawn.contains(t)) << t;
    EXPECT_TRUE(drawn.contains("Certificate Number: " + FormatCertKey(again.GParam.CertKey)));

    // Delete asks for confirmation while it runs, so the answer has to be queued before the call.
    ui::MsgBoxScript::push(ui::Answer::Yes);
    ASSERT_TRUE(again.Delete());
    EXPECT_EQ(count("SELECT COUNT(*) FROM CharterRevenueLimitK12"), 0);
    // The result is "empty" and not "none": the status row stays and only loses its modified date.
    EXPECT_EQ(status(96, kCharterDistrict, kCharterSchool), "empty");
}

// Runs the basic aid form, whose rows are told apart by county and district of residence. The
// district is the same throughout, and the school is 0.
class BasicAidTest : public RlFixture {
protected:
    void SetUp() override {
        RlFixture::SetUp();
        // This form runs in period 1, while status() assumes 2. The status lookups below therefore
        // pass the period explicitly.
        useForm(kBasicAidDistrict, 0, "BASICAID", 91, "Basic Aid Revenue Limit", 1);
        exec("DELETE FROM LEA_FORMS_STATUS WHERE FORM_NO = 91");
        // A county of residence whose district id recurs in another county and
        // an earlier year under other names.
        exec("INSERT INTO OVM_LEAS (FISCAL_YEAR, COUNTY_ID, SCHOOL_DISTRICT_ID, SCHOOL_ID, COUNTY_NAME, "
             "SCHOOL_DISTRICT_NAME, LEA_TYPE, STAT_TYPE, DISTRICT_TYPE) VALUES "
             "(2002, 98, 98000, 0, 'Far County', 'Far County Office', 2, 'OPEN', 'UNIFIED'), "
             "(2002, 98, 99500, 0, 'Far County', 'Far Harbor Unified', 3, 'OPEN', 'UNIFIED'), "
             "(2002, 97, 99500, 0, 'Near County', 'Near Harbor Elementary', 3, 'OPEN', 'ELEMENTARY'), "
             "(2001, 98, 99500, 0, 'Far County (old)', 'Far Harbor (old name)', 3, 'OPEN', 'UNIFIED')");
    }
    void TearDown() override {
        window.reset();
        RlFixture::TearDown();
    }
    frmBasicAid& open() {
        window = std::make_unique<frmBasicAid>();
        window->show();
        pump();
        return *window;
    }
    // Drives the modal Add New dialog through its hook. An empty county cancels it; otherwise both
    // names are entered as text and confirmed.
    void addNew(const QString& county, const QString& district) {
        frmNewRec::setHeadlessHook([&](frmNewRec& d) {
            if (county.isEmpty()) {
                d.cmdCancel_Click();
                return;
            }
            d.dcoRES_COUNTY_ID->setText(county);
            d.dcoRES_SCHOOL_DISTRICT_ID->setText(district);
            d.cmdAddNew_Click();
        });
        window->cmdAddNew->click();
        // The hook holds references to this call's arguments, so it must not stay installed after
        // the call returns.
        frmNewRec::setHeadlessHook({});
    }
    std::unique_ptr<frmBasicAid> window;
};

TEST_F(BasicAidTest, RowsByResidenceSavedAsCheckedPrintedAndDeleted) {
    frmBasicAid& w = open();
    // The demo data brings two rows for this district, and the counts further down (2, then 3)
    // build on them.
    EXPECT_EQ(w.Text2->text(), "1 of 2");
    ResidenceHeader* r = w.ctlBasicAid_11->residence;
    EXPECT_EQ(r->LBLRESCOUNTYID->text(), "99");
    EXPECT_EQ(r->LBLRESSCHOOLDISTNAME->text(), "Maple Run Elementary School District");
    EXPECT_EQ(w.ctlBasicAid_11->value("ADA"), 4512.37);
    w.cmdMoveLast->click();
    EXPECT_EQ(w.Text2->text(), "2 of 2");
    // The edit check cannot be started on this form. A plain Save records the row as checked
    // instead, as the status after the second Add New shows.
    EXPECT_FALSE(w.cmdEditCheck->isEnabled());
    EXPECT_FALSE(w.action("mnuFile_SaveAndCheck")->isEnabled());

    // Add New, then Cancel: the chosen residence is dropped.
    addNew("Far County", "Far Harbor Unified");
    // The new row already counts in the position text, 3 of 3, but nothing is stored until Save.
    ASSERT_TRUE(w.bNewRecord());
    EXPECT_EQ(w.Text2->text(), "3 of 3");
    EXPECT_EQ(r->LBLRESSCHOOLDISTNAME->text(), "Far Harbor Unified");
    w.cmdCancel->click();
    EXPECT_FALSE(w.bNewRecord());
    // A Save after Cancel succeeds and still leaves two rows, which proves that the pending
    // residence was dropped and not merely hidden.
    ASSERT_TRUE(w.Save());
    EXPECT_EQ(count("SELECT COUNT(*) FROM BasicAid WHERE SCHOOL_DISTRICT_ID = ?", {Variant(kBasicAidDistrict)}), 2);

    // Added and saved: the names of the directory's year, county and district.
    addNew("Far County", "Far Harbor Unified");
    type(w.ctlBasicAid_11->box("ADA"), "1234.5");
    ASSERT_TRUE(w.Save());
    db::Recordset rs;
    // Three directory rows carry district 99500. A lookup without the county could return Near
    // Harbor Elementary, and one without the year the old name, so the two names read here prove
    // that both are used.
    rs.open("SELECT ResCountyName, ResSchoolDistName, ADA FROM BasicAid WHERE RES_COUNTY_ID = 98", conn());
    ASSERT_EQ(rs.recordCount(), 1);
    EXPECT_EQ(rs.value("ResCountyName").toString(), "Far County");
    EXPECT_EQ(rs.value("ResSchoolDistName").toString(), "Far Harbor Unified");
    EXPECT_EQ(rs.value("ADA").toDouble(), 1234.5);
    // The two demo rows and the added one make 3. The check date equals the modified date although
    // no edit check was run.
    EXPECT_EQ(status(91, kBasicAidDistrict, 0, 1), QString("3|0|0|checked|%1").arg(w.GParam.CertKey));

    // Print: every residence with its names and amount.
    QStringList drawn;
    const QString pdf = dir.file("basicaid.pdf");
    setFormReportPreviewHook([&](FormReport& rpt) {
        rpt.layout().renderToPdf(pdf);
        drawn = rpt.layout().drawnTexts();
    });
    w.action("mnuFile_Print")->trigger();
    EXPECT_GT(QFile(pdf).size(), 1000);
    // Amounts are drawn with a thousands separator and two decimals, so the typed 1234.5 is looked
    // for as 1,234.50. Ids stand two blanks before their names.
    for (const char* t : {"99201  Maple Run Elementary School District", "99500  Far Harbor Unified", "1,234.50",
                          "4,512.37", "98  Far County"})
        EXPECT_TRUE(drawn.contains(t)) << t;

    // Delete every row: the status row is emptied and the form asks for Add New.
    for (int i = 0; i < 3; ++i) {
        // Each Delete asks once, so one answer is queued per round. Three rounds take away the two
        // demo rows and the added one.
        ui::MsgBoxScript::push(ui::Answer::Yes);
        ASSERT_TRUE(w.Delete());
    }
    EXPECT_EQ(w.Text2->text(), " 0 of 0 ");
    EXPECT_EQ(status(91, kBasicAidDistrict, 0, 1), "empty");
    // Only the last message is compared, because the list also holds those from earlier in the
    // test.
    EXPECT_EQ(shownTexts().last(), "Click Add New to add a new record");
}

}  // namespace
