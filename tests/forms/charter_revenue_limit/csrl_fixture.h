#pragma once
// The charter revenue-limit attendance window on the demo county with the
// build's server libraries, for the demo charter school Northstar (99203 /
// 9900015), whose P-2 row of 2002-03 the demo data holds.

#include "forms/form_window_fixture.h"

#include "forms/charter_common/CharterGlobals.h"
#include "forms/charter_common/DaysOfOperation.h"
#include "forms/charter_revenue_limit/ctlATT_CS_RL_1.h"
#include "forms/charter_revenue_limit/ctlATT_CS_RL_2.h"
#include "forms/charter_revenue_limit/ctlATT_CS_RL_3.h"
#include "forms/charter_revenue_limit/frmATT_CS_RL.h"
#include "foundation/Utilities.h"

#include <QComboBox>

namespace pd::test {

class CsRlWindowTest : public FormWindowTest<frmATT_CS_RL> {
protected:
    static constexpr int kSchool = 9900015;

    CsRlWindowTest() : FormWindowTest({.period = 2, .freshForm = 41}) {}
    void useContext() override { setPeriod(2); }

    void setPeriod(int period) {
        useSession(period);
        clsGlobalParam& g = gParam();
        g.DistrictID = 99203;
        g.SchoolId = kSchool;
        g.DistrictName = "Willowbend Unified School District";
        g.SchoolName = "Northstar Independent Charter";
        g.formname = "ATT_CS_RL";
        g.FormNo = 41;
        g.FormDisplayName = "Charter School Revenue Limit Attendance";
        g.FormDisplayTitle = "Charter School Revenue Limit Attendance";
        g.GradeEditLow = 0;
        g.GradeEditHigh = 12;
    }

public:
    ctlATT_CS_RL_1& p1() { return *window->ctlATT_CS_RL_11; }
    ctlATT_CS_RL_2& p2() { return *window->ctlATT_CS_RL_22; }
    ctlATT_CS_RL_3& p3() { return *window->ctlATT_CS_RL_33; }

protected:
    // A stored value of the school's row of the period (Empty without a row).
    Variant stored(const QString& column, int period) {
        return conn().scalar("SELECT " + column +
                             " FROM ATT_CS_RL WHERE FISCAL_YEAR = 2002 AND PERIOD_ID = ? AND COUNTY_ID = 99 "
                             "AND SCHOOL_DISTRICT_ID = 99203 AND SCHOOL_ID = ?",
                             {Variant(period), Variant(kSchool)});
    }
    long rowsOfPeriod(int period) {
        return conn()
            .scalar("SELECT COUNT(*) FROM ATT_CS_RL WHERE PERIOD_ID = ? AND SCHOOL_ID = ?",
                    {Variant(period), Variant(kSchool)})
            .toLong();
    }
    // The form's status row as "records|errors|warnings|checked|modified".
    QString status(int period) { return schoolStatus(41, kSchool, period); }
    void setStatus(int period, const QString& values) { setStatusRow(41, 99203, kSchool, period, values); }
};

}  // namespace pd::test
