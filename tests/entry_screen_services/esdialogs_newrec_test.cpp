// The add-record dialog: its lists by form number, its checks, the existence
// test and the hand-back variables.

#include "esdialogs_fixture.h"

#include "entry_screen_services/frmNewRec.h"

#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

using namespace pd;
using esd::DemoDbTest;
using ui::Answer;
using ui::MsgBoxScript;

namespace {

// Name of the session's own district 99201. SetUp gives district 98201 of county 98 the same name,
// so the text alone does not tell which district was chosen.
const QString kMaple = "Maple Run Elementary School District";
const QString kSameDistrictText =
    "The residence school district can not be the same as the attendance school district. "
    "Please select a different district of residence";

// Each case sets the form number and the current table, opens the dialog, makes its choice by text
// and clicks. The outcome is read from three places: the recorded boxes, whether the dialog
// unloaded, and the gNew... variables.
class NewRecTest : public DemoDbTest {
protected:
    void SetUp() override {
        DemoDbTest::SetUp();
        // A second county whose district bears the same name as Maple Run, and
        // the residence table of a form window.
        exec("INSERT INTO OVM_LEAS (FISCAL_YEAR, COUNTY_ID, SCHOOL_DISTRICT_ID, SCHOOL_ID, "
             "COUNTY_NAME, SCHOOL_DISTRICT_NAME, LEA_TYPE, STAT_TYPE) VALUES "
             "(2002, 98, 98101, 0, 'Other County', 'Other County Office', 2, 'OPEN'),"
             "(2002, 98, 98201, 0, 'Other County', 'Maple Run Elementary School District', 3, 'OPEN');"
             "DROP TABLE IF EXISTS ATT_SD_BS;"
             "CREATE TABLE ATT_SD_BS (FISCAL_YEAR LONG, PERIOD_ID LONG, COUNTY_ID LONG, "
             "SCHOOL_DISTRICT_ID LONG, SCHOOL_ID LONG, res_county_id LONG, "
             "res_school_district_id LONG, ADA DOUBLE);");
        // Form and table are set after the base SetUp, which creates the context and clears
        // gCurrentTable. Cases for other forms overwrite both before they open the dialog.
        gParam().FormNo = 12;
        gCurrentTable = "ATT_SD_BS";
    }
    // Copies the context into the dialog before showing it, so a case has to set form, period and
    // district before it calls this.
    std::unique_ptr<frmNewRec> open() {
        auto d = std::make_unique<frmNewRec>();
        gParam().CopyTo(d->GParam);
        d->show();
        return d;
    }
    static void click(QPushButton* b) { QTest::mouseClick(b, Qt::LeftButton); }
    static QStringList items(QComboBox* c) {
        QStringList out;
        for (int i = 0; i < c->count(); ++i) out << c->itemText(i);
        return out;
    }
};

TEST_F(NewRecTest, OwnDistrictIsRefusedByIdNotByName) {
    auto d = open();
    EXPECT_EQ(d->windowTitle(), "Add New Record");
    QStringList counties = items(d->dcoRES_COUNTY_ID);
    // Sorted because the case is about which counties are offered, not about their order.
    counties.sort();
    EXPECT_EQ(counties, (QStringList{"Demo County", "Other County"}));

    d->dcoRES_COUNTY_ID->setText("Demo County");   // fills the district list
    EXPECT_EQ(items(d->dcoRES_SCHOOL_DISTRICT_ID),
              (QStringList{kMaple, "Ridgecrest Union High School District",
                           "Willowbend Unified School District"}));
    d->dcoRES_SCHOOL_DISTRICT_ID->setText(kMaple);
    click(d->cmdAddNew);
    EXPECT_EQ(shownTexts(), QStringList{kSameDistrictText});
    EXPECT_FALSE(d->isUnloaded());
    // A refused choice must leave the hand-back variables at 0, the value resetHandBack() gave
    // them.
    EXPECT_EQ(gNewResDistrictId, 0);

    // The other county's district of the same name is a different district.
    MsgBoxScript::clear();
    d->dcoRES_COUNTY_ID->setText("Other County");
    EXPECT_TRUE(d->dcoRES_SCHOOL_DISTRICT_ID->text().isEmpty());   // cleared on county change
    d->dcoRES_SCHOOL_DISTRICT_ID->setText(kMaple);
    // The list now holds the districts of county 98, so the same name resolves to 98201. That id
    // differs from 99201, and the click below is accepted.
    EXPECT_EQ(d->dcoRES_SCHOOL_DISTRICT_ID->boundText(), "98201");
    click(d->cmdAddNew);
    EXPECT_TRUE(shownTexts().isEmpty());
    EXPECT_TRUE(d->isUnloaded());
    EXPECT_EQ(gNewResCountyId, 98);
    EXPECT_EQ(gNewResDistrictId, 98201);
}

TEST_F(NewRecTest, ExistingKeyOfTheSameYearAndPeriodIsRefused) {
    // Year 2002, period 1, attendance district 99201 of county 99, residence district 99202 of
    // county 99: the key that the choice below produces.
    exec("INSERT INTO ATT_SD_BS VALUES (2002, 1, 99, 99201, 0, 99, 99202, 1.5)");
    auto d = open();
    d->dcoRES_COUNTY_ID->setText("Demo County");
    d->dcoRES_SCHOOL_DISTRICT_ID->setText("Ridgecrest Union High School District");
    click(d->cmdAddNew);
    EXPECT_EQ(shownTexts(), QStringList{"Record already exists for this selection"});
    EXPECT_FALSE(d->isUnloaded());
    EXPECT_EQ(gNewResCountyId, 0);
    // The refusal leaves the dialog enabled, so the user can pick another district.
    EXPECT_TRUE(d->isEnabled());

    // The same key in P-2 is free.
    MsgBoxScript::clear();
    // Changed before the second dialog is opened, because open() copies the context. The stored
    // row is of period 1 and no longer matches.
    gParam().ReportPeriod = 2;
    auto d2 = open();
    d2->dcoRES_COUNTY_ID->setText("Demo County");
    d2->dcoRES_SCHOOL_DISTRICT_ID->setText("Ridgecrest Union High School District");
    click(d2->cmdAddNew);
    EXPECT_TRUE(d2->isUnloaded());
    EXPECT_EQ(gNewResCountyId, 99);
    EXPECT_EQ(gNewResDistrictId, 99202);
}

TEST_F(NewRecTest, ChecksAndCancel) {
    auto d = open();
    // The checks run in order and stop at the first gap: nothing chosen names the county, and the
    // second click, with a county set, names the district. Two clicks thus give exactly two
    // messages.
    click(d->cmdAddNew);
    d->dcoRES_COUNTY_ID->setText("Demo County");
    click(d->cmdAddNew);
    EXPECT_EQ(shownTexts(), (QStringList{"Please select County of Residence",
                                         "Please select District of Residence"}));
    EXPECT_FALSE(d->isUnloaded());

    // Values other than 0 make it visible which variables Cancel resets: the residence pair goes
    // back to 0, while school and type keep what they had.
    gNewResCountyId = 7;
    gNewResDistrictId = 8;
    gNewSchoolId = 5;
    gNewRecType = 2;
    click(d->cmdCancel);
    EXPECT_TRUE(d->isUnloaded());
    EXPECT_EQ(gNewResCountyId, 0);
    EXPECT_EQ(gNewResDistrictId, 0);
    EXPECT_EQ(gNewSchoolId, 5);   // untouched
    EXPECT_EQ(gNewRecType, 2);
}

TEST_F(NewRecTest, AFailedExistenceTestHandsNothingBack) {
    // Querying a table that does not exist makes the existence test fail. The failure must not be
    // taken for "no such record", or the key would be handed back unchecked.
    gCurrentTable = "NO_SUCH_TABLE";
    auto d = open();
    d->dcoRES_COUNTY_ID->setText("Demo County");
    d->dcoRES_SCHOOL_DISTRICT_ID->setText("Willowbend Unified School District");
    // Answers the exception box raised by the failed query.
    MsgBoxScript::push(Answer::Ignore);
    click(d->cmdAddNew);
    EXPECT_EQ(exceptionBoxes(), 1);
    EXPECT_FALSE(d->isUnloaded());
    EXPECT_EQ(gNewResCountyId, 0);
    EXPECT_EQ(gNewResDistrictId, 0);
    EXPECT_TRUE(d->isEnabled());
}

TEST_F(NewRecTest, ModalRunDoesNotBlockWithoutADisplay) {
    // Makes the choice and clicks while showModal() runs. An accepted Add unloads the dialog, so
    // no separate close is needed.
    frmNewRec::setHeadlessHook([](frmNewRec& w) {
        w.dcoRES_COUNTY_ID->setText("Demo County");
        w.dcoRES_SCHOOL_DISTRICT_ID->setText("Willowbend Unified School District");
        QTest::mouseClick(w.cmdAddNew, Qt::LeftButton);
    });
    frmNewRec d;
    // open() would call show(), so this case copies the context by hand before the modal run.
    gParam().CopyTo(d.GParam);
    d.showModal();
    // Cleared because the hook is static and would carry over into later cases.
    frmNewRec::setHeadlessHook({});
    EXPECT_TRUE(d.isUnloaded());
    EXPECT_EQ(gNewResDistrictId, 99203);
}

TEST_F(NewRecTest, SelpaAuFormsKeyTheRowByTheAu) {
    // On this form the district box lists SELPA AUs and the county box is hidden, so one choice is
    // enough for the key.
    gParam().FormNo = 88;
    gCurrentTable = "SelpaADAAlloc";
    auto d = open();
    EXPECT_TRUE(d->dcoRES_COUNTY_ID->isHidden());
    EXPECT_EQ(d->Label1->text(), "SELPA AU");
    click(d->cmdAddNew);
    EXPECT_EQ(shownTexts(), QStringList{"Please select a SELPA AU"});
    d->dcoRES_SCHOOL_DISTRICT_ID->setText("Demo County SELPA");
    // The bound value joins the AU's id and its school id with a colon; the two parts come back
    // below as 99301 and 0.
    EXPECT_EQ(d->dcoRES_SCHOOL_DISTRICT_ID->boundText(), " 99301: 0");
    click(d->cmdAddNew);
    EXPECT_TRUE(d->isUnloaded());
    EXPECT_EQ(gNewResDistrictId, 99301);
    EXPECT_EQ(gNewSchoolId, 0);

    // The stored row carries the AU in RES_SCHOOL_DISTRICT_ID, so choosing 99301 again for the
    // same year and period must be refused.
    exec("INSERT INTO SelpaADAAlloc (FISCAL_YEAR, PERIOD_ID, COUNTY_ID, SCHOOL_DISTRICT_ID, "
         "SCHOOL_ID, RES_SCHOOL_DISTRICT_ID) VALUES (2002, 1, 99, 99201, 0, 99301)");
    MsgBoxScript::clear();
    auto d2 = open();
    d2->dcoRES_SCHOOL_DISTRICT_ID->setText("Demo County SELPA");
    click(d2->cmdAddNew);
    EXPECT_EQ(shownTexts(), QStringList{"Record already exists for this selection"});
}

TEST_F(NewRecTest, InfantAllocationHandsBackASchoolMemberWhole) {
    // The flag is first cleared on every row and then set, together with region 9901, on school
    // 9900012 alone. That leaves exactly one member for the list to offer.
    exec("UPDATE OVM_LEAS SET AllocationProgram = 0;"
         "UPDATE OVM_LEAS SET SELPA_AU_REGION = '9901', AllocationProgram = -1 "
         "WHERE SCHOOL_ID = 9900012;");
    // Supplies the same region that was just stored on the school's row; TearDown removes the
    // source again.
    setChosenLeaSelpaRegionSource([] { return QString("9901"); });
    gParam().FormNo = 102;
    gParam().DistrictID = 99301;
    gInfantTranType = 1;
    gCurrentTable = "InfantFunding";
    auto d = open();
    EXPECT_EQ(d->Label1->text(), "Select SELPA district");
    EXPECT_EQ(items(d->dcoRES_SCHOOL_DISTRICT_ID), QStringList{kMaple});
    click(d->cmdAddNew);
    EXPECT_EQ(shownTexts(), QStringList{"Please select a SELPA district"});
    d->dcoRES_SCHOOL_DISTRICT_ID->setText(kMaple);
    click(d->cmdAddNew);
    EXPECT_TRUE(d->isUnloaded());
    // The list shows the district's name although the member is a school, so both ids must come
    // back: district 99201 and school 9900012.
    EXPECT_EQ(gNewSelpaDistId, 99201);
    EXPECT_EQ(gNewSelpaDistSchoolId, 9900012);
}

TEST_F(NewRecTest, CharterBlockGrantOffersTypesByDistrictType) {
    exec("DROP TABLE IF EXISTS ATT_CS_BG_U;"
         "CREATE TABLE ATT_CS_BG_U (FISCAL_YEAR LONG, PERIOD_ID LONG, COUNTY_ID LONG, "
         "SCHOOL_DISTRICT_ID LONG, SCHOOL_ID LONG, res_county_id LONG, res_school_district_id LONG, "
         "type LONG, form_no LONG)");
    gParam().FormNo = 45;
    gCurrentTable = "ATT_CS_BG_U";

    // With an unknown district type neither option is checked and no types are offered, so Add can
    // only end in the request for a type.
    gParam().DistrictType = "ELEM";   // none of the three known types
    auto d = open();
    EXPECT_EQ(d->Combo1->count(), 0);
    EXPECT_FALSE(d->Option1->isChecked());
    EXPECT_FALSE(d->Option2->isChecked());
    click(d->cmdAddNew);
    EXPECT_EQ(shownTexts(), QStringList{"Please select a Type"});

    MsgBoxScript::clear();
    gParam().DistrictID = 99203;
    gParam().DistrictName = "Willowbend Unified School District";
    gParam().DistrictType = "UNIFIED";
    // This row agrees with the choice made below in year, period, district and type 11. It differs
    // in its form number, 43, while the dialog is open for form 45.
    exec("INSERT INTO ATT_CS_BG_U VALUES (2002, 1, 99, 99203, 0, 99, 99203, 11, 43)");
    auto u = open();
    EXPECT_TRUE(u->Option2->isChecked());
    EXPECT_FALSE(u->Option1->isEnabled());
    EXPECT_EQ(u->Combo1->count(), 3);
    EXPECT_TRUE(u->dcoRES_COUNTY_ID->isHidden());
    EXPECT_FALSE(u->dcoRES_COUNTY_ID->isEnabled());
    // The hidden boxes are filled with the user's own county and district, which is where the
    // residence ids 99 and 99203 handed back below come from.
    EXPECT_EQ(u->dcoRES_COUNTY_ID->text(), "Demo County");
    EXPECT_EQ(u->dcoRES_SCHOOL_DISTRICT_ID->text(), "Willowbend Unified School District");
    u->Combo1->setCurrentText("Elementary and High School - NPS/LCI ADA - Non Resident");
    click(u->cmdAddNew);   // the row of form 43 does not block a unified district's
    EXPECT_TRUE(shownTexts().isEmpty());
    EXPECT_TRUE(u->isUnloaded());
    // The chosen text is handed back as its type number, 11, and not as its position in the list
    // of three.
    EXPECT_EQ(gNewRecType, 11);
    EXPECT_EQ(gNewResCountyId, 99);
    EXPECT_EQ(gNewResDistrictId, 99203);
}

TEST_F(NewRecTest, PropertyTaxShowsWhereTheTaxesGo) {
    // With the other tax rows gone, the one taxcoe1 row, linking counties 98 and 99, decides which
    // county can be chosen.
    exec("DELETE FROM taxcoe; DELETE FROM taxcoe1; DELETE FROM taxsd2;"
         "INSERT INTO taxcoe1 VALUES (98, 99, 'Other County');");
    gParam().FormNo = 29;
    gParam().ReportPeriod = 3;
    gNewRecMode = 0;
    auto d = open();
    EXPECT_FALSE(d->Label5->isHidden());
    EXPECT_EQ(d->Label5->text(), "Report amount of taxes being ");
    EXPECT_EQ(d->Label6->text(), "received from :");
    EXPECT_TRUE(d->Label6->font().bold());
    d->dcoRES_COUNTY_ID->setText("Other County");
    EXPECT_EQ(d->dcoRES_COUNTY_ID->boundText(), "98");
    // County 98 also has district 98201, but on this form its county office is the one entry
    // offered.
    EXPECT_EQ(items(d->dcoRES_SCHOOL_DISTRICT_ID), QStringList{"Other County Office"});

    // The direction in the label follows the period: period 3 gave "received from", period 1 gives
    // "disbursed to".
    gParam().ReportPeriod = 1;
    EXPECT_EQ(open()->Label6->text(), "disbursed to :");
    // In this mode the dialog shows neither of the two tax labels.
    gNewRecMode = 1;
    auto t1 = open();
    EXPECT_TRUE(t1->Label5->isHidden());
    EXPECT_TRUE(t1->Label6->isHidden());
    EXPECT_TRUE(MsgBoxScript::shown().empty());
}

TEST_F(NewRecTest, RocpSchoolForADistrictUserFixesRocpAndDistrict) {
    // The ROC/Ps of this case replace the demo one.
    exec("DELETE FROM OVM_LEAS WHERE LEA_TYPE = 6; UPDATE OVM_LEAS SET ROCP = 0;"
         "INSERT INTO OVM_LEAS (FISCAL_YEAR, COUNTY_ID, SCHOOL_DISTRICT_ID, SCHOOL_ID, "
         "SCHOOL_DISTRICT_NAME, LEA_TYPE, STAT_TYPE, ROCP_TYPE, ROCP_SMALL) VALUES "
         "(2002, 99, 99601, 0, 'Demo Valley ROP', 6, 'OPEN', 1, 1);"
         "UPDATE OVM_LEAS SET ROCP = 99601 WHERE SCHOOL_DISTRICT_ID = 99201;");
    gParam().FormNo = 95;
    gParam().UserGroup = 3;
    // Matches the ROC/P inserted above and the ROCP value stored on district 99201, so the dialog
    // can fill in both boxes itself.
    gParam().RocpId = 99601;
    gCurrentTable = "RocpSchool";
    auto d = open();
    EXPECT_EQ(d->Label2->text(), "ROC/P");
    // The county box holds the ROC/P on this form, which is why gNewResCountyId ends up as 99601
    // and not as a county number.
    EXPECT_EQ(d->dcoRES_COUNTY_ID->text(), "Demo Valley ROP");
    EXPECT_FALSE(d->dcoRES_COUNTY_ID->isEnabled());
    EXPECT_EQ(d->dcoRES_SCHOOL_DISTRICT_ID->text(), kMaple);
    EXPECT_FALSE(d->dcoRES_SCHOOL_DISTRICT_ID->isEnabled());
    EXPECT_FALSE(d->dcoSCHOOL->isHidden());
    // ROC/P and district are already fixed, so the school is the one choice left and the one the
    // check asks for.
    click(d->cmdAddNew);
    EXPECT_EQ(shownTexts(), QStringList{"Please select a small high school"});
    d->dcoSCHOOL->setText("Cedar Hollow Elementary");
    click(d->cmdAddNew);
    EXPECT_TRUE(d->isUnloaded());
    EXPECT_EQ(gNewResCountyId, 99601);
    EXPECT_EQ(gNewResDistrictId, 99201);
    EXPECT_EQ(gNewSchoolId, 9900012);
}

}  // namespace
