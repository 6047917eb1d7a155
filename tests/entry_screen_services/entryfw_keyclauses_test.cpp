// Key clauses of the session context and sort orders of form tables.
#include "entryfw_fixture.h"

#include "entry_screen_services/KeyClauses.h"

using namespace pd;

namespace {

// The clause starts with a blank so that it can be appended to a select. Table names match in any
// case, an empty name falls back to the context's formname ("Tax" here), and an unknown table
// gives an empty clause instead of an error.
TEST(KeyClauses, SortOrdersOfSomeTables) {
    clsGlobalParam ctx;
    ctx.formname = "Tax";
    struct Case {
        QString table;
        QString order;
    };
    const Case cases[] = {
        {"ATT_SD", " Order by SCHOOL_DISTRICT_ID, FISCAL_YEAR, PERIOD_ID, COUNTY_ID, SCHOOL_ID"},
        {"att_sd", " Order by SCHOOL_DISTRICT_ID, FISCAL_YEAR, PERIOD_ID, COUNTY_ID, SCHOOL_ID"},
        {"AttCsBgCoe", " Order by COUNTY_ID, SCHOOL_DISTRICT_ID, PERIOD_ID, FISCAL_YEAR, SCHOOL_ID"},
        {"InfantFundingTransfer",
         " Order by SCHOOL_DISTRICT_ID, COUNTY_ID, SCHOOL_ID, FISCAL_YEAR, PERIOD_ID, SelpaAU, "
         "SelpaAuSchoolId, SelpaDist, SelpaDistSchoolId, TrType"},
        {"", " Order by SCHOOL_DISTRICT_ID, FISCAL_YEAR, COUNTY_ID, PERIOD_ID, SCHOOL_ID, RES_COUNTY_ID, "
             "RES_SCHOOL_DISTRICT_ID"},   // the context's form
        {"NO_SUCH_TABLE", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(GetSortOrder(ctx, c.table), c.order) << c.table.toStdString();
    // sortColumns drops the leading " Order by " and leaves the bare column list.
    EXPECT_EQ(sortColumns(GetSortOrder(ctx, "ATT_SD")),
              "SCHOOL_DISTRICT_ID, FISCAL_YEAR, PERIOD_ID, COUNTY_ID, SCHOOL_ID");
}

// In these cases logon groups 2 and 7 see the whole county whatever the working group is: 2 with 3
// still stops at COUNTY_ID. For the other logons the working group sets the depth, 3 down to the
// district and 4 or 5 down to the school, so logon 3 working as 4 gets the school clause.
TEST(KeyClauses, WhereClauseByLogonAndWorkingGroup) {
    clsGlobalParam ctx;
    ctx.ReportPeriod = 2;
    ctx.ReportYear = 2002;
    ctx.CountyID = 99;
    ctx.DistrictID = 99201;
    ctx.SchoolId = 6112345;
    // Each level extends the one before, so a wider clause is a prefix of the narrower.
    const QString county = " Where PERIOD_ID = 2 and FISCAL_YEAR = 2002 and COUNTY_ID = 99";
    const QString district = county + " and SCHOOL_DISTRICT_ID = 99201";
    const QString school = district + " and SCHOOL_ID = 6112345";
    struct Case {
        int logon, group;
        QString clause;
    };
    const Case cases[] = {
        {2, 3, county}, {7, 3, county}, {2, 2, county}, {3, 3, district},
        {3, 4, school}, {4, 4, school}, {5, 5, school},
    };
    for (const Case& c : cases) {
        ctx.LogonUserGroup = c.logon;
        ctx.UserGroup = c.group;
        EXPECT_EQ(GetWhereClause(ctx), c.clause) << c.logon << "/" << c.group;
    }
}

}  // namespace
