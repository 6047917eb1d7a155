// District ADA totals of the small school forms and the infant funding
// page-four check.

#include "esdialogs_fixture.h"

#include "entry_screen_services/InfantCheck.h"
#include "entry_screen_services/SmallSchools.h"

using namespace pd;
using esd::DemoDbTest;
using ui::Answer;
using ui::MsgBoxScript;

namespace {

const char* kAttSd = R"(
DROP TABLE IF EXISTS ATT_SD;
CREATE TABLE ATT_SD (
    FISCAL_YEAR LONG, COUNTY_ID LONG, SCHOOL_DISTRICT_ID LONG, SCHOOL_ID LONG, PERIOD_ID LONG,
    ELEM_REGSCHL_KINDER DOUBLE, ELEM_REGSCHL_GRADE1TO3 DOUBLE, ELEM_REGSCHL_GRADE4TO6 DOUBLE,
    ELEM_REGSCHL_GRADE7TO8 DOUBLE, ELEM_REGSCHL_OPP DOUBLE, ELEM_REGSCHL_HOME DOUBLE,
    ELEM_SP_EDU_SP_DAY_CLASS DOUBLE, ELEM_EXT_YEAR_SP_EDU_DAY_CLASS DOUBLE,
    ELEM_REGSCHL_CONT DOUBLE, ELEM_REGSCHL_GRADE9TO12 DOUBLE,
    HIGH_REGSCHL_CONT DOUBLE, HIGH_REGSCHL_GRADE9TO12 DOUBLE, HIGH_REGSCHL_OPP DOUBLE,
    HIGH_REGSCHL_HOME DOUBLE, HIGH_SP_EDU_SP_DAY_CLASS DOUBLE, HIGH_EXT_YEAR_SP_EDU_DAY_CLASS DOUBLE,
    HIGH_REGSCHL_KINDER DOUBLE);
-- Maple Run, P-1: ELEM_REGSCHL_OPP left blank; continuation entered in the
-- elementary column too (not counted); a kindergarten value in the high school
-- columns (not counted).
INSERT INTO ATT_SD VALUES (2002, 99, 99201, 0, 1,
    10.25, 20.5, 30, 40, NULL, 1.5, 2, 0.75,
    99, 99,
    5.5, 100, 3, NULL, 4.25, 1,
    77);
-- Ridgecrest, P-1: continuation only in the elementary column.
INSERT INTO ATT_SD (FISCAL_YEAR, COUNTY_ID, SCHOOL_DISTRICT_ID, SCHOOL_ID, PERIOD_ID, ELEM_REGSCHL_CONT)
VALUES (2002, 99, 99202, 0, 1, 12);
)";

TEST_F(DemoDbTest, SmallSchoolTotalsCountABlankColumnAsZero) {
    exec(kAttSd);
    EXPECT_DOUBLE_EQ(GetElementaryTotalADA(), 10.25 + 20.5 + 30 + 40 + 1.5 + 2 + 0.75);
    EXPECT_DOUBLE_EQ(GetContinuationTotalADA(), 5.5);
    EXPECT_DOUBLE_EQ(GetHighSchoolTotalADA(), 100 + 3 + 4.25 + 1);

    // Continuation entered only in the elementary column counts nothing.
    gParam().DistrictID = 99202;
    EXPECT_DOUBLE_EQ(GetContinuationTotalADA(), 0);
    EXPECT_DOUBLE_EQ(GetElementaryTotalADA(), 0);   // every added column blank
}

TEST_F(DemoDbTest, SmallSchoolTotalsFollowTheGlobalContextAndAreZeroWithoutARow) {
    exec(kAttSd);
    // A window's copy with other keys does not matter.
    clsGlobalParam copy;
    gParam().CopyTo(copy);
    copy.DistrictID = 99203;
    EXPECT_GT(GetElementaryTotalADA(), 0);

    gParam().ReportPeriod = 2;   // no P-2 row
    EXPECT_DOUBLE_EQ(GetElementaryTotalADA(), 0);
    EXPECT_DOUBLE_EQ(GetContinuationTotalADA(), 0);
    EXPECT_DOUBLE_EQ(GetHighSchoolTotalADA(), 0);
}

TEST_F(DemoDbTest, SmallSchoolTotalsLeaveAMissingTableToTheCaller) {
    exec("DROP TABLE IF EXISTS ATT_SD");
    try {
        GetElementaryTotalADA();
        FAIL() << "no error raised";
    } catch (const VbError& e) {
        EXPECT_NE(e.number(), 0);
    }
    EXPECT_TRUE(MsgBoxScript::shown().empty());   // nothing reported here
}

// --- infant funding page-four check ----------------------------------------

class InfantCheckTest : public DemoDbTest {
protected:
    void SetUp() override {
        DemoDbTest::SetUp();
        gParam().DistrictID = 99301;
        // The cases store their own rows in place of the demo form.
        exec("DELETE FROM INFANTFUNDING");
    }
    // Stores a row: allocated and operated units of the four lines.
    void putRow(int period, std::initializer_list<Variant> units) {
        db::Params p{Variant(2002), Variant(period), Variant(99), Variant(99301), Variant(0)};
        p.insert(p.end(), units.begin(), units.end());
        conn().execute("INSERT INTO INFANTFUNDING (FISCAL_YEAR, PERIOD_ID, COUNTY_ID, "
                       "SCHOOL_DISTRICT_ID, SCHOOL_ID, InAllocSDC1, InOpSDC1, InAllocSDC2, "
                       "InOpSDC2, InAllocRs, InOpRs, InAllocDIS, InOpDIS) VALUES "
                       "(?,?,?,?,?,?,?,?,?,?,?,?,?)",
                       p);
    }
    bool judge(int period, const QString& periodText) {
        gParam().ReportPeriod = period;
        gParam().PeriodText = periodText;
        db::Recordset rs;
        rs.open("SELECT * FROM INFANTFUNDING WHERE PERIOD_ID = ?", conn(), {Variant(period)});
        return bTab4CheckPassed(rs);
    }
};

TEST_F(InfantCheckTest, P1ComparesOperatedWithAllocatedUnits) {
    const Variant N = Variant::null();
    struct Case {
        std::initializer_list<Variant> units;
        bool expected;
        const char* what;
    };
    const Case cases[] = {
        {{2, 2, 1, 1, 3, 3, 0, 0}, false, "all equal"},
        {{2, 2, 1, 1, 3, 4, 0, 0}, true, "resource line differs"},
        {{2, N, 1, 1, N, 4, 0, 0}, false, "Null on either side is no difference"},
        {{2.5, 2.5, 1, 1, 3, 3, 0, 0.5}, true, "DIS differs by a half"},
    };
    for (const Case& c : cases) {
        exec("DELETE FROM INFANTFUNDING");
        putRow(1, c.units);
        EXPECT_EQ(judge(1, "P-1"), c.expected) << c.what;
    }
}

TEST_F(InfantCheckTest, LaterPeriodsCompareWithThePeriodBefore) {
    // P-2 without a P-1 row needs the justification even when all is equal.
    putRow(2, {2, 2, 1, 1, 3, 3, 0, 0});
    EXPECT_TRUE(judge(2, "P-2"));

    // P-1 operated the same units: allocated values play no part.
    putRow(1, {9, 2, 9, 1, 9, 3, 9, 0});
    EXPECT_FALSE(judge(2, "P-2"));

    // Annual compares with P-2, not with P-1.
    putRow(3, {0, 2, 0, 1, 0, 3, 0, 0});
    EXPECT_FALSE(judge(3, "Annual"));
    exec("UPDATE INFANTFUNDING SET InOpSDC2 = 5 WHERE PERIOD_ID = 2");
    EXPECT_TRUE(judge(3, "Annual"));
    // A Null operated value in the earlier row is no difference by itself.
    exec("UPDATE INFANTFUNDING SET InOpSDC2 = NULL WHERE PERIOD_ID = 2");
    EXPECT_FALSE(judge(3, "Annual"));

    // Any other period text: never required.
    EXPECT_FALSE(judge(3, "Forecast"));
    EXPECT_TRUE(MsgBoxScript::shown().empty());
}

TEST_F(InfantCheckTest, TheCallersContextDecidesPeriodAndKeys) {
    // The global context stands on another LEA's P-1; the window's context
    // on the SELPA's P-2, whose P-1 operated the same units.
    putRow(1, {9, 2, 9, 1, 9, 3, 9, 0});
    putRow(2, {2, 2, 1, 1, 3, 3, 0, 0});
    gParam().PeriodText = "P-1";
    gParam().ReportPeriod = 1;
    gParam().DistrictID = 99201;
    clsGlobalParam window;
    window.CountyID = 99;
    window.DistrictID = 99301;
    window.SchoolId = 0;
    window.ReportYear = 2002;
    window.ReportPeriod = 2;
    window.PeriodText = "P-2";
    db::Recordset rs;
    rs.open("SELECT * FROM INFANTFUNDING WHERE PERIOD_ID = 2", conn());
    EXPECT_FALSE(bTab4CheckPassed(rs, window));
    window.DistrictID = 99201;   // an LEA without a P-1 row
    EXPECT_TRUE(bTab4CheckPassed(rs, window));
}

TEST_F(InfantCheckTest, AFailedReadIsReportedAndRequiresTheJustification) {
    putRow(2, {2, 2, 1, 1, 3, 3, 0, 0});
    db::Recordset rs;
    rs.open("SELECT * FROM INFANTFUNDING", conn());
    exec("DROP TABLE INFANTFUNDING");
    gParam().PeriodText = "P-2";
    MsgBoxScript::push(Answer::Ignore);
    EXPECT_TRUE(bTab4CheckPassed(rs));
    EXPECT_EQ(exceptionBoxes(), 1);
}

}  // namespace
