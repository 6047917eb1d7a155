// The hidden funding model window, driven headless: the two lists by funding
// model, a school whose rows carry different models in the two tables, the
// update of models, row keys and certificate numbers in one transaction, and
// the caller's context left as it was.
#include "ProgramFolderFixture.h"
#include "TestSupport.h"

#include "entry_screen_services/CertKeys.h"
#include "entry_screen_services/FormStatus.h"
#include "entry_screen_services/frmNewRec.h"
#include "forms/small_schools/frmFEFHFundingModel.h"
#include "foundation/clsGlobalParam.h"
#include "foundation/clsMyAdoUtils.h"
#include "platform/db/Recordset.h"
#include "platform/ui/MsgBox.h"

#include <QListWidget>
#include <QPushButton>
#include <gtest/gtest.h>

using namespace pd;

namespace {

class FundingModelTest : public test::ProgramFolderTest {
protected:
    void SetUp() override {
        test::ProgramFolderTest::SetUp();
        clsGlobalParam& g = gParam();
        g.BasePath = dir.path();
        g.ReportYear = 2002;
        g.ReportPeriod = 2;
        g.CountyID = 99;
        g.DistrictID = 99203;
        g.DistrictName = "Willowbend Unified School District";
        g.LogonUserGroup = 3;
        g.formname = "ATT_SD";
        // The cases build the schools' P-2 rows themselves.
        test::removeSmallSchoolDemoRows(gAdoUtil().Conn());
        // (table, school, model): 9900031 carries 0 as elementary and 1 as high school.
        for (auto [table, school, model] : {std::tuple{"BRL_SD_NSES_ADA", 9900031, 0}, std::tuple{"BRL_SD_NSES_ADA", 9900032, 1},
                                            std::tuple{"BRL_SD_NSHS_ADA", 9900033, 0}, std::tuple{"BRL_SD_NSHS_ADA", 9900031, 1}})
            conn().execute(QStringLiteral("INSERT INTO %1 (FISCAL_YEAR, PERIOD_ID, COUNTY_ID, SCHOOL_DISTRICT_ID, "
                                          "SCHOOL_ID, NumberOfTeacher, FundingModel) VALUES (2002, 2, 99, 99203, ?, 2, ?)")
                               .arg(table),
                           {Variant(school), Variant(model)});
        for (int form : {111, 112})
            conn().execute("INSERT INTO LEA_FORMS_STATUS (FORM_NO, COUNTY_ID, SCHOOL_DISTRICT_ID, SCHOOL_ID, FISCAL_YEAR, "
                           "PERIOD_ID, NUM_RECORD, NUM_ERROR, LAST_EDIT_CHECK_DATE, LAST_MODIFIED_DATE) VALUES (?, 99, 99203, 0, "
                           "2002, 2, 2, 0, '2003-01-15 10:00:00', '2003-01-15 10:00:00')",
                           {Variant(form)});
    }
    void TearDown() override {
        test::ProgramFolderTest::TearDown();
    }
    static db::Connection& conn() { return gAdoUtil().Conn(); }
    static QStringList items(QListWidget* l) {
        QStringList s;
        for (int i = 0; i < l->count(); ++i) s << l->item(i)->text();
        return s;
    }
    static int model(const char* table, int school) {
        return conn().scalar(QStringLiteral("SELECT FundingModel FROM %1 WHERE SCHOOL_ID = ?").arg(table),
                             {Variant(school)}).toLong();
    }
};

TEST_F(FundingModelTest, EachTablesRowKeepsItsOwnModelAndTheKeysAreRewritten) {
    const clsGlobalParam before = gParam();
    frmFEFHFundingModel w;
    w.setGlobeParam(gParam());
    EXPECT_EQ(w.windowTitle(), "New Necessary Small School Funding Model selection");
    EXPECT_FALSE(w.dcoDistrict->isEnabled());   // a district user's own district
    EXPECT_EQ(items(w.lstNSSSchools), (QStringList{"99203    9900031    Fernhill Elementary",
                                                   "99203    9900033    Stony Ford High"}));
    EXPECT_EQ(items(w.lstRevSchools), (QStringList{"99203    9900032    Lark Meadow Elementary",
                                                   "99203    9900031    Fernhill Elementary"}));
    EXPECT_TRUE(w.cmdAddNew->isEnabled());

    // Nothing selected: nothing moves.
    w.MoveSchoolsRightGate();
    EXPECT_FALSE(w.bListsChanged);
    w.lstNSSSchools->item(1)->setSelected(true);
    w.MoveSchoolsRightGate();
    EXPECT_TRUE(w.bListsChanged);
    w.cmdAddNew_Click();
    EXPECT_EQ(test::shownBoxTexts(), QStringList{"Record(s) saved"});
    EXPECT_FALSE(w.bListsChanged);

    EXPECT_EQ(model("BRL_SD_NSES_ADA", 9900031), 0);
    EXPECT_EQ(model("BRL_SD_NSHS_ADA", 9900031), 1);   // not reset to 0 by the elementary entry
    EXPECT_EQ(model("BRL_SD_NSHS_ADA", 9900033), 1);
    for (const char* table : {"BRL_SD_NSES_ADA", "BRL_SD_NSHS_ADA"}) {
        EXPECT_EQ(conn().scalar(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE CERT_KEY IS NULL").arg(table)).toLong(), 0);
        db::Recordset rows;
        rows.open(QStringLiteral("SELECT * FROM %1 ORDER BY FISCAL_YEAR, PERIOD_ID, COUNTY_ID, SCHOOL_DISTRICT_ID, "
                                 "SCHOOL_ID").arg(table),
                  conn());
        const int form = QString(table) == "BRL_SD_NSES_ADA" ? 111 : 112;
        EXPECT_EQ(conn().scalar("SELECT CERTIFICATE_NUMBER FROM LEA_FORMS_STATUS WHERE FORM_NO = ? AND "
                                "SCHOOL_DISTRICT_ID = 99203", {Variant(form)}).toLong(),
                  certkey::groupKey(rows, QString()));
        EXPECT_EQ(conn().scalar("SELECT NUM_RECORD FROM LEA_FORMS_STATUS WHERE FORM_NO = ? AND SCHOOL_DISTRICT_ID = 99203",
                                {Variant(form)}).toLong(), 2);
    }
    // The high school form's rows changed: it is to be checked again, with the
    // counts of its last check. The elementary form's models stayed as they
    // were: it keeps its check.
    const auto state = [](int form) {
        return formstatus::checkStateOf(conn().scalar(QStringLiteral("SELECT ") + formstatus::checkStateSql() +
                                                          QStringLiteral(" FROM LEA_FORMS_STATUS WHERE FORM_NO = ? AND "
                                                                         "SCHOOL_DISTRICT_ID = 99203"),
                                                      {Variant(form)}));
    };
    EXPECT_EQ(state(112), formstatus::CheckState::ChangedSinceCheck);
    EXPECT_EQ(conn().scalar("SELECT NUM_ERROR FROM LEA_FORMS_STATUS WHERE FORM_NO = 112").toLong(), 0);
    EXPECT_EQ(state(111), formstatus::CheckState::Checked);
    EXPECT_TRUE(gParam() == before);
    EXPECT_EQ(w.context().formname, "ATT_SD");   // the window's copy is left alone too

    // Close after a move, answering No: nothing written.
    w.lstRevSchools->item(0)->setSelected(true);
    w.MoveSchoolsLeftGate();
    ui::MsgBoxScript::clear();
    ui::MsgBoxScript::push(ui::Answer::No);
    w.cmdCancel_Click();
    EXPECT_EQ(test::shownBoxTexts(), QStringList{"Do you want to save the data?"});
    EXPECT_EQ(model("BRL_SD_NSES_ADA", 9900032), 1);
}

}  // namespace
