// The totals and lists three layouts add to their rows: the ERAF summary of
// the tax form, the charter schools in GATE and the county office's adult
// education lines.
#include "printing_fixture.h"

#include "platform/runtime/ShownNumber.h"
#include "printing/ReportCatalog.h"
#include "printing/ReportTotals.h"

using namespace pd;
using test::PrintingTest;

namespace {

class TotalsTest : public PrintingTest {
protected:
    void SetUp() override {
        PrintingTest::SetUp();
        // The demo county's preload rows stay; the SELPA 99301 has none.
        for (const char* t : {"Tax", "SpEdTaxAlloc", "Gate", "AeCoe"})
            conn().execute(QString("DELETE FROM %1 WHERE COUNTY_ID = 99").arg(t));
    }

    // A tax row of the county office for a district of residence.
    void tax(int type, const QString& district, double total, double eraf, double college, double excess) {
        conn().execute("INSERT INTO Tax (FISCAL_YEAR, PERIOD_ID, COUNTY_ID, SCHOOL_DISTRICT_ID, SCHOOL_ID, "
                       "RES_COUNTY_ID, RES_SCHOOL_DISTRICT_ID, TaxType, rescountyname, resschooldistname, Total, "
                       "EducationalRevenueAugmentationFund, CollegeERAF, EstExcessERAF) "
                       "VALUES (2002, 1, 99, 99101, 0, 99, ?, ?, 'Demo County', ?, ?, ?, ?, ?)",
                       {Variant(++m_residence), Variant(type), Variant(district), Variant(total), Variant(eraf),
                        Variant(college), Variant(excess)});
    }
    int m_residence = 99200;
};

}  // namespace

TEST_F(TotalsTest, TheEraSummaryAddsItsLinesFromUnroundedValues) {
    EXPECT_FALSE(eraSummary().countyRows);   // no county rows: the summary is hidden
    tax(1, "Maple Run", 0, 100.4, 0, 0);
    tax(1, "Willowbend", 0, 200.4, 0, 0);
    EXPECT_FALSE(eraSummary().countyRows);
    tax(0, "Demo County Office", 0, 1000.3, 50.3, 7.4);
    const EraSummary e = eraSummary();
    ASSERT_TRUE(e.countyRows);
    const double expected[6] = {300.8, 1000.3, 50.3, 1351.4, 7.4, 1358.8};
    for (int i = 0; i < 6; ++i) EXPECT_NEAR(e.a[i], expected[i], 1e-9) << "A-" << i + 1;
    // On paper every line is money in cents, and the sub-total and total add
    // the lines printed above them (rounded to the dollar the lines would add
    // up to 1,358 under a total of 1,359).
    std::unique_ptr<FormReport> rpt = GetReport("TAX");
    ASSERT_TRUE(rpt);
    fillEraSummary(*rpt);
    const QStringList printed = [&] {
        QStringList out;
        for (int i = 1; i <= 6; ++i) out << rpt->control("Sect65", QString("A%1").arg(i))->caption;
        return out;
    }();
    EXPECT_EQ(printed, QStringList({"300.80", "1,000.30", "50.30", "1,351.40", "7.40", "1,358.80"}));
    double a[6] = {};
    for (int i = 0; i < 6; ++i) ASSERT_TRUE(vb::shownNumber(printed[i], &a[i])) << printed[i].toStdString();
    EXPECT_NEAR(a[3], a[0] + a[1] + a[2], 1e-9);
    EXPECT_NEAR(a[5], a[3] + a[4], 1e-9);
}

TEST_F(TotalsTest, TheGateListNamesTheCountysOpenChartersInGateByName) {
    gParam().LogonUserGroup = 2;
    gParam().UserGroup = 2;
    EXPECT_EQ(gateCharterList(), "");
    conn().execute("INSERT INTO Gate (FISCAL_YEAR, PERIOD_ID, COUNTY_ID, SCHOOL_DISTRICT_ID, SCHOOL_ID, "
                   "GateParticipation) VALUES (2002, 1, 99, 99203, 9900011, 1), (2002, 1, 99, 99203, 0, 1)");
    conn().execute("UPDATE OVM_LEAS SET CHARTER_ID = 'Y', SCHOOL_ID = 900011 WHERE SCHOOL_ID = 9900011");
    conn().execute("UPDATE Gate SET SCHOOL_ID = 900011 WHERE SCHOOL_ID = 9900011");
    EXPECT_EQ(gateCharterList(), "Charter Schools Funded Through Revenue Limits\r\n\r\n"
                                 "99203    0900011    Brightpath Charter Academy\r\n");
}

TEST_F(TotalsTest, AdultEducationLinesPadTheirNamesWithoutCuttingThem) {
    gParam().DistrictID = 99101;
    EXPECT_EQ(adultEducationLines(), "");
    conn().execute("INSERT INTO AeCoe (FISCAL_YEAR, PERIOD_ID, COUNTY_ID, SCHOOL_DISTRICT_ID, SCHOOL_ID, "
                   "RES_COUNTY_ID, RES_SCHOOL_DISTRICT_ID, ResCountyName, ResSchoolDistName, ADA) VALUES "
                   "(2002, 1, 99, 99101, 0, 98, 99201, 'Demo County', 'Maple Run', 1234.567), "
                   "(2002, 1, 99, 99101, 0, 99, 99203, 'A County Named At Length', 'Willowbend', 5)");
    const QString text = adultEducationLines();
    EXPECT_EQ(text, "\r\nDemo County          - Maple Run                               1,234.57"
                    "\r\nA County Named At Length - Willowbend                              5.00");
}
