// The small high school ROC/P summary of the county: the rows grouped by ROC/P
// and district served, a subtotal per group, the grand total, landscape.
#include "reports_fixture.h"

#include "reports/SummaryReports.h"

namespace pd::test {
namespace {

class RocpSummaryTest : public ReportsTest {
protected:
    void school(int district, int school, int rop, int ropDistrict, const char* name, double a2) {
        conn().execute("INSERT INTO RocpSchool (FISCAL_YEAR, PERIOD_ID, COUNTY_ID, SCHOOL_DISTRICT_ID, SCHOOL_ID, ROP, "
                       "ROP_DISTRICT, ROPNAME, ROPDISTNAME, HIGHSCHOOL, PriorYearConcurrentlyEnrolledAnnualROCP, "
                       "TotalGrades9to12ADASmallHighSchool, ConcurrentlyEnrolledAnnualROCPADASmallHighSchool, "
                       "NumberROCPCertifiedEmployeesSmallHighSchool) VALUES (2002, 1, 99, ?, ?, ?, ?, ?, ?, ?, 1, ?, 2, 1)",
                       {district, school, rop, ropDistrict, QString("ROC/P %1").arg(rop),
                        QString("District %1").arg(ropDistrict), QString::fromLatin1(name), a2});
    }
};

TEST_F(RocpSummaryTest, GroupsByRocpAndDistrictWithSubtotalsAndAGrandTotal) {
    school(99202, 9900016, 99601, 99202, "Pine Flat High", 1234.5);
    school(99202, 9900018, 99601, 99202, "Granite Gap High", 100);
    school(99203, 9900019, 99602, 99203, "Birch Hollow High", 10);
    school(99203, 9900020, 99602, 99203, "Cedar Bend High", 20);
    // The county office choosing districts: every district of the county.
    gParam().LogonUserGroup = 2;
    gParam().UserGroup = 3;
    reports::SummaryRun run(reportContext(), conn());
    run.printProgram({"ROCPSCHOOL", "ROC/P", "ROC/P Small High Schools"});
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(out[0].name, "rptROCPSUMMARY");
    EXPECT_TRUE(out[0].landscape);
    const QStringList& t = out[0].texts;
    EXPECT_EQ(t.count("Sub Total"), 2) << t.join(" | ").toStdString();
    EXPECT_TRUE(t.contains("Grand Total"));
    EXPECT_TRUE(t.contains("1,234.50"));
    EXPECT_TRUE(t.contains("1,334.50"));   // the first group's A-2
    EXPECT_TRUE(t.contains("30.00"));      // the second group's A-2
    EXPECT_TRUE(t.contains("1,364.50"));   // grand total of A-2
    EXPECT_TRUE(t.contains("Pine Flat High"));
    EXPECT_TRUE(t.contains("9900016"));
}

}  // namespace
}  // namespace pd::test
