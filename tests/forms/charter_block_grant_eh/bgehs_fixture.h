#pragma once
// The charter block grant elementary/high window on the demo county, for the
// demo charter school of the elementary district, Harbor Lights (99201 /
// 9900013), whose P-2 and Annual rows of 2002-03 the demo data holds. The form
// is computed and checked by the edit-check engine over the working
// database's cell map and rules.

#include "forms/form_window_fixture.h"

#include "edit_check/EngineSnapshot.h"
#include "edit_check/clsCustCalc.h"
#include "edit_check/clsECheck.h"
#include "forms/charter_block_grant_eh/ctlATT_CS_BG_EHS_1.h"
#include "forms/charter_block_grant_eh/ctlATT_CS_BG_EHS_2.h"
#include "forms/charter_block_grant_eh/ctlATT_CS_BG_EHS_3.h"
#include "forms/charter_block_grant_eh/ctlAttCsBgEhs4.h"
#include "forms/charter_block_grant_eh/frmATT_CS_BG_EHS.h"
#include "forms/charter_common/CharterGlobals.h"

#include <QComboBox>

namespace pd::test {

class BgEhsWindowTest : public FormWindowTest<frmATT_CS_BG_EHS> {
protected:
    static constexpr int kSchool = 9900013;

    BgEhsWindowTest() : FormWindowTest({.period = 2, .freshForm = 43, .servers = false, .countFindings = false}) {}
    void useContext() override { setPeriod(2); }
    void SetUp() override {
        FormWindowTest::SetUp();
        EngineSnapshot::resetShared();
        installCustCalc();
        setErrorLogViewer([this](db::Recordset& rows, const clsGlobalParam&) { findings = rows.recordCount(); });
    }
    void TearDown() override {
        window.reset();
        setErrorLogViewer(nullptr);
        CustomFunctions::clear();
        EngineSnapshot::resetShared();
        FormWindowTest::TearDown();
    }

    void setPeriod(int period) {
        useSession(period);
        clsGlobalParam& g = gParam();
        g.DistrictID = 99201;
        g.SchoolId = kSchool;
        g.UserGroup = 3;
        g.DistrictName = "Maple Run Elementary School District";
        g.SchoolName = "Harbor Lights Charter School";
        g.formname = "ATT_CS_BG_EHS";
        g.FormNo = 43;
        g.FormDisplayName = "Charter Block Grant Attendance (Elementary/High)";
        g.FormDisplayTitle = "Charter School Block Grant Attendance, Elementary and High School Districts";
    }

    ctlATT_CS_BG_EHS_1& p1() { return *window->ctlATT_CS_BG_EHS_11; }
    ctlATT_CS_BG_EHS_2& p2() { return *window->ctlATT_CS_BG_EHS_22; }
    ctlATT_CS_BG_EHS_3& p3() { return *window->ctlATT_CS_BG_EHS_33; }
    ctlAttCsBgEhs4& p4() { return *window->ctlAttCsBgEhs4_; }

    // A stored value of the school's row of the period (Empty without a row).
    static Variant stored(const QString& column, int period) {
        return conn().scalar("SELECT " + column +
                                 " FROM ATT_CS_BG_EHS WHERE FISCAL_YEAR = 2002 AND PERIOD_ID = ? AND COUNTY_ID = 99 "
                                 "AND SCHOOL_DISTRICT_ID = 99201 AND SCHOOL_ID = ?",
                             {Variant(period), Variant(kSchool)});
    }
    // The form's status row as "records|errors|warnings|checked|modified".
    static QString status(int period) { return schoolStatus(43, kSchool, period); }
    static void setStatus(int period, const QString& values) { setStatusRow(43, 99201, kSchool, period, values); }

    long findings = -1;
};

}  // namespace pd::test
