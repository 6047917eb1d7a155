// Values and checks read from stored tables: tax and revenue-limit sums, the
// allocation checks, the necessary small schools, the cost pool and infant
// funding.
#include "custfn_fixture.h"

using namespace pd;
using custfntest::CustFnTest;
using custfntest::kCounty;
using custfntest::kDistrict;
using custfntest::Values;

namespace {
const Variant N = Variant::null();
constexpr int kOther = 10200;
}  // namespace

TEST_F(CustFnTest, TaxLinesAddTheCountyOfficesOwnRows) {
    put("Tax", {{"RES_COUNTY_ID", Variant(kCounty)}, {"TaxType", Variant(0)}, {"RES_SCHOOL_DISTRICT_ID", Variant(1)}, {"Secured", Variant(100.25)},
                {"HOX", N}, {"Total", Variant(1.0)}}, false);
    put("Tax", {{"RES_COUNTY_ID", Variant(kCounty)}, {"TaxType", Variant(0)}, {"RES_SCHOOL_DISTRICT_ID", Variant(2)}, {"Secured", Variant(50.0)},
                {"HOX", N}}, false);
    // Not counted: district rows, another LEA's rows, another period.
    put("Tax", {{"RES_COUNTY_ID", Variant(kCounty)}, {"TaxType", Variant(1)}, {"RES_SCHOOL_DISTRICT_ID", Variant(3)}, {"Secured", Variant(7.0)}}, false);
    put("Tax", {{"RES_COUNTY_ID", Variant(kCounty)}, {"TaxType", Variant(0)}, {"SCHOOL_DISTRICT_ID", Variant(kOther)}, {"RES_SCHOOL_DISTRICT_ID", Variant(4)},
                {"Secured", Variant(9.0)}}, false);
    put("Tax", {{"RES_COUNTY_ID", Variant(kCounty)}, {"TaxType", Variant(0)}, {"PERIOD_ID", Variant(2)}, {"RES_SCHOOL_DISTRICT_ID", Variant(5)},
                {"Secured", Variant(11.0)}}, false);
    EXPECT_DOUBLE_EQ(number(QStringLiteral("<@S_14_1_A>")), 150.25);
    EXPECT_DOUBLE_EQ(number(QStringLiteral("<@S_14_3_A>")), 0);   // Null in every row
    EXPECT_DOUBLE_EQ(number(QStringLiteral("<@S_14_10_A>")), 0);
    put("TaxMisc", {{"RES_COUNTY_ID", Variant(kCounty)}, {"RES_SCHOOL_DISTRICT_ID", Variant(1)}, {"Total", Variant(4.5)}}, false);
    put("TaxMisc", {{"RES_COUNTY_ID", Variant(kCounty)}, {"RES_SCHOOL_DISTRICT_ID", Variant(2)}, {"Total", Variant(5.5)}}, false);
    EXPECT_DOUBLE_EQ(number(QStringLiteral("<@S_14_11_A>")), 10);
    period(1);
    EXPECT_DOUBLE_EQ(number(QStringLiteral("<@S_14_1_A>")), 0);
    EXPECT_DOUBLE_EQ(number(QStringLiteral("<@S_14_11_A>")), 0);
}

TEST_F(CustFnTest, DistrictTaxLinesAddEveryRowOfTheDistrictOfResidence) {
    // Rows entered by two LEAs for this district of residence: both count.
    put("Tax", {{"RES_COUNTY_ID", Variant(kCounty)}, {"TaxType", Variant(1)}, {"SCHOOL_DISTRICT_ID", Variant(10100)},
                {"RES_SCHOOL_DISTRICT_ID", Variant(kDistrict)}, {"Total", Variant(1000.0)}}, false);
    put("Tax", {{"RES_COUNTY_ID", Variant(kCounty)}, {"TaxType", Variant(1)}, {"SCHOOL_DISTRICT_ID", Variant(kOther)},
                {"RES_SCHOOL_DISTRICT_ID", Variant(kDistrict)}, {"Total", Variant(250.5)}}, false);
    put("Tax", {{"RES_COUNTY_ID", Variant(kCounty)}, {"TaxType", Variant(1)}, {"RES_SCHOOL_DISTRICT_ID", Variant(kDistrict)}, {"Total", N}}, false);
    put("Tax", {{"RES_COUNTY_ID", Variant(kCounty)}, {"TaxType", Variant(0)}, {"RES_SCHOOL_DISTRICT_ID", Variant(kDistrict)}, {"Total", Variant(9.0)}},
        false);
    EXPECT_DOUBLE_EQ(number(QStringLiteral("<@S_122_1_A>")), 1250.5);
    EXPECT_DOUBLE_EQ(number(QStringLiteral("<@S_122_2_A>")), 0);
    put("TaxMisc", {{"RES_COUNTY_ID", Variant(kCounty)}, {"SCHOOL_DISTRICT_ID", Variant(10100)}, {"RES_SCHOOL_DISTRICT_ID", Variant(kDistrict)},
                    {"Total", Variant(30.0)}}, false);
    put("TaxMisc", {{"RES_COUNTY_ID", Variant(kCounty)}, {"SCHOOL_DISTRICT_ID", Variant(kOther)}, {"RES_SCHOOL_DISTRICT_ID", Variant(kDistrict)},
                    {"Total", Variant(12.0)}}, false);
    EXPECT_DOUBLE_EQ(number(QStringLiteral("<@S_122_2_A>")), 42);
}

// The district's small school allowances are the district revenue limit's:
// each school as its worksheet computes it on the ADA its kept answer chose,
// as the ADAs stand now, not the stored worksheets' totals. One elementary
// school, 2 teachers, add-on 100 per ADA, COLA 1: a tie of 20 and 20 answered
// Yes, the form's ADA typed 30 since, is 207,800 (the stored 2,000 is stale);
// answered No, 2,000 on the prior year's 20.
TEST_F(CustFnTest, SmallSchoolAllowancesAreTheDistrictRevenueLimitsFigure) {
    exec(QStringLiteral("INSERT INTO Param (FISCAL_YEAR, COLA) VALUES (2002, 1)"));
    put("Preload", {{"SCHOOL_ID", Variant(0)}, {"PYAnnSsADA", Variant(20.0)}, {"PYSsAnnADA", Variant(100.0)}});
    exec(QStringLiteral("INSERT INTO OVM_LEAS (FISCAL_YEAR, COUNTY_ID, SCHOOL_DISTRICT_ID, SCHOOL_ID, SCHOOL_NAME, "
                        "STAT_TYPE, CHARTER_ID) VALUES (2002, ?, ?, 7, 'Small', 'OPEN', 'N')"),
         {Variant(kCounty), Variant(kDistrict)});
    put("BRL_SD_NSES_ADA", {{"SCHOOL_ID", Variant(7)}, {"NumberOfTeacher", Variant(2)}, {"ELEM_ADA_GRADEK8", Variant(30.0)}});
    put("BrlSdNses", {{"SCHOOL_ID", Variant(7)}, {"SsADA", Variant(20.0)}, {"ADAforFunding", Variant(20.0)},
                      {"SsElemAllow", Variant(2000.0)}, {"CurrentYearData", Variant(QStringLiteral("Yes"))}});
    EXPECT_DOUBLE_EQ(number(QStringLiteral("<@S_61_1_A>")), 207800);
    EXPECT_DOUBLE_EQ(number(QStringLiteral("<@S_61_2_A>")), 0);
    exec(QStringLiteral("UPDATE BrlSdNses SET CurrentYearData = 'No'"));
    EXPECT_DOUBLE_EQ(number(QStringLiteral("<@S_61_1_A>")), 2000);
}

// The county office charter block grant's sum over the county (S_62_13_A)
// adds the rows the certified export carries, as A-25 does: those of the
// county office's charter schools the directory holds in the row's year; not
// a row under an LEA the directory holds without the form, nor one of a
// school it does not hold.
TEST_F(CustFnTest, TheCountyOfficeCharterAdaSumAddsOnlyTheRowsOfItsCharterSchools) {
    const struct {
        int district, school, leaType;
        const char* charter;
        double ada;
    } rows[] = {
        {kDistrict, 555, 4, "Y", 1.0},   // a charter school of the county office (a district id of 10...)
        {kDistrict, 0, 2, "N", 4.0},     // the county office's own
        {64733, 0, 3, "N", 8.0},         // a district's own
        {64733, 556, 4, "Y", 16.0},      // a district's charter school
    };
    // The form as the catalog ships it: kept for the county office's charter
    // schools (those of charter type 1 or 5; each charter school here is of type 1).
    exec(QStringLiteral("INSERT INTO QTV_TRUV_FORMS (FORM_NO, FORM_NAME, FORM_DISPLAY_NAME, CATEGORY, COE) VALUES "
                        "(49, 'ATTCSBGCOE', 'County Office Charter Block Grant Attendance', 'CA', 'Y')"));
    period(2);
    for (const auto& r : rows) {
        exec(QStringLiteral("INSERT INTO OVM_LEAS (FISCAL_YEAR, COUNTY_ID, SCHOOL_DISTRICT_ID, SCHOOL_ID, LEA_TYPE, "
                            "CHARTER_ID, CHARTER_TYPE, STAT_TYPE) VALUES (?, ?, ?, ?, ?, ?, ?, 'OPEN')"),
             {Variant(gParam().ReportYear), Variant(kCounty), Variant(r.district), Variant(r.school), Variant(r.leaType),
              Variant(QString::fromLatin1(r.charter)), Variant(r.school != 0 ? 1 : 0)});
        put("AttCsBgCoe", {{"SCHOOL_DISTRICT_ID", Variant(r.district)}, {"SCHOOL_ID", Variant(r.school)},
                           {"ADATotalsElementary", Variant(r.ada)}, {"ADATotalshigh", Variant(0.0)}});
    }
    put("AttCsBgCoe", {{"SCHOOL_DISTRICT_ID", Variant(kDistrict)}, {"SCHOOL_ID", Variant(557)},
                       {"ADATotalsElementary", Variant(32.0)}, {"ADATotalshigh", Variant(0.0)}});
    // A charter school whose kind the directory leaves empty has no such form.
    exec(QStringLiteral("INSERT INTO OVM_LEAS (FISCAL_YEAR, COUNTY_ID, SCHOOL_DISTRICT_ID, SCHOOL_ID, LEA_TYPE, "
                        "CHARTER_ID, STAT_TYPE) VALUES (?, ?, ?, 558, NULL, 'Y', 'OPEN')"),
         {Variant(gParam().ReportYear), Variant(kCounty), Variant(kDistrict)});
    put("AttCsBgCoe", {{"SCHOOL_DISTRICT_ID", Variant(kDistrict)}, {"SCHOOL_ID", Variant(558)},
                       {"ADATotalsElementary", Variant(64.0)}, {"ADATotalshigh", Variant(0.0)}});
    EXPECT_DOUBLE_EQ(number(QStringLiteral("<@S_62_13_A>")), 1.0);
}

TEST_F(CustFnTest, RevenueLimitAndAdaSums) {
    // The district's rows and, for the county sums, another district's.
    put("CdsSd", {{"TotCommDayAdlFund", Variant(100.0)}});
    put("CdsSd", {{"SCHOOL_DISTRICT_ID", Variant(kOther)}, {"TotCommDayAdlFund", Variant(20.0)}});
    put("BRL_SD_NSES_ADA", {{"SCHOOL_ID", Variant(1)}, {"ELEM_ADA_GRADEK8", Variant(40.5)}});
    put("BRL_SD_NSES_ADA", {{"SCHOOL_ID", Variant(2)}, {"ELEM_ADA_GRADEK8", Variant(9.5)}});
    EXPECT_DOUBLE_EQ(number(QStringLiteral("<@S_15_2_A>")), 120);
    EXPECT_DOUBLE_EQ(number(QStringLiteral("<@S_62_4_A>")), 50);
    EXPECT_DOUBLE_EQ(number(QStringLiteral("<@S_70_1_A>")), 50);
    EXPECT_DOUBLE_EQ(number(QStringLiteral("<@S_62_5_A>")), 0);

    // The charter sums read P-2 in the Annual period; a row with one Null term adds nothing.
    // Schools 1 to 5 are charter schools the directory holds open, whose rows
    // the certified export carries.
    for (int school = 1; school <= 5; ++school)
        exec(QStringLiteral("INSERT INTO OVM_LEAS (FISCAL_YEAR, COUNTY_ID, SCHOOL_DISTRICT_ID, SCHOOL_ID, LEA_TYPE, "
                            "CHARTER_ID, STAT_TYPE) VALUES (?, ?, ?, ?, 4, 'Y', 'OPEN')"),
             {Variant(gParam().ReportYear), Variant(kCounty), Variant(kDistrict), Variant(school)});
    period(2);
    put("ATT_CS_RL", {{"SCHOOL_ID", Variant(1)}, {"ELEM_ADA_TOT", Variant(10.0)}, {"HIGH_ADA_TOT", Variant(5.0)}});
    put("ATT_CS_RL", {{"SCHOOL_ID", Variant(2)}, {"ELEM_ADA_TOT", Variant(7.0)}, {"HIGH_ADA_TOT", N}});
    put("ATT_CS_BG_U", blockGrant(1, {{"SCHOOL_ID", Variant(3)}, {"FORM_NO", Variant(43)},
                                      {"RES_ELEM_ADA_TOT", Variant(1.0)}, {"RES_HIGH_ADA_TOT", Variant(2.0)}}));
    put("ATT_CS_BG_U", blockGrant(11, {{"SCHOOL_ID", Variant(4)}, {"RES_ELEM_ADA_TOT", Variant(10.0)},
                                       {"RES_HIGH_ADA_TOT", Variant(20.0)}}));
    put("ATT_CS_BG_U", blockGrant(1, {{"SCHOOL_ID", Variant(4)}, {"RES_ELEM_ADA_TOT", Variant(100.0)},
                                      {"RES_HIGH_ADA_TOT", Variant(200.0)}}));
    // A row of an LEA the directory holds: one the certified export carries.
    exec(QStringLiteral("INSERT INTO OVM_LEAS (FISCAL_YEAR, COUNTY_ID, SCHOOL_DISTRICT_ID, SCHOOL_ID, STAT_TYPE) VALUES "
                        "(?, ?, ?, 0, 'OPEN')"),
         {Variant(gParam().ReportYear), Variant(kCounty), Variant(kOther)});
    // A block grant row with one box empty adds its other box, as the
    // worksheet's lines add it.
    put("ATT_CS_BG_U", blockGrant(1, {{"SCHOOL_ID", Variant(5)}, {"RES_ELEM_ADA_TOT", Variant(7.0)},
                                      {"RES_HIGH_ADA_TOT", N}}));
    put("AttCsBgCoe", {{"SCHOOL_DISTRICT_ID", Variant(kOther)}, {"ADATotalsElementary", Variant(4.0)},
                       {"ADATotalshigh", Variant(1.0)}});
    period(3);
    put("ATT_CS_RL", {{"SCHOOL_ID", Variant(1)}, {"ELEM_ADA_TOT", Variant(999.0)}, {"HIGH_ADA_TOT", Variant(1.0)}});
    for (int p : {2, 3}) {
        period(p);
        EXPECT_DOUBLE_EQ(number(QStringLiteral("<@S_62_9_A>")), 15) << p;
        EXPECT_DOUBLE_EQ(number(QStringLiteral("<@S_62_10_A>")), 3) << p;
        // The rows the district worksheet's A-23 adds: form 45's resident rows, not form 43's or type 11.
        EXPECT_DOUBLE_EQ(number(QStringLiteral("<@S_62_11_A>")), 307) << p;
        EXPECT_DOUBLE_EQ(number(QStringLiteral("<@S_62_12_A>")), 30) << p;
        EXPECT_DOUBLE_EQ(number(QStringLiteral("<@S_62_13_A>")), 5) << p;
    }
    period(1);
    EXPECT_DOUBLE_EQ(number(QStringLiteral("<@S_62_9_A>")), 0);
    EXPECT_EQ(exceptionBoxes(), 0);
}

TEST_F(CustFnTest, TaxAllocationSharesAddUpToAHundred) {
    struct Case {
        std::vector<double> shares;
        bool passes;
    };
    const Case cases[] = {
        {{60, 40}, true}, {{99.99}, false}, {{100.01}, false}, {{33.3, 33.3, 33.4}, true},
        // No allocation rows: nothing to add up, the check passes.
        {{}, true},
    };
    for (const Case& c : cases) {
        exec(QStringLiteral("DELETE FROM SpEdTaxAlloc"));
        int selpa = 0;
        for (double s : c.shares) put("SpEdTaxAlloc", {{"RES_SCHOOL_DISTRICT_ID", Variant(++selpa)}, {"TaxPer", Variant(s)}});
        EXPECT_EQ(truth(QStringLiteral("<@S_89_1_A>")), c.passes) << c.shares.size();
    }
    // Shares that are all empty are no allocation either; one share typed is added up.
    put("SpEdTaxAlloc", {{"RES_SCHOOL_DISTRICT_ID", Variant(1)}, {"TaxPer", N}});
    EXPECT_TRUE(truth(QStringLiteral("<@S_89_1_A>")));
    put("SpEdTaxAlloc", {{"RES_SCHOOL_DISTRICT_ID", Variant(2)}, {"TaxPer", Variant(60.0)}});
    EXPECT_FALSE(truth(QStringLiteral("<@S_89_1_A>")));
}

TEST_F(CustFnTest, SmallSchoolsMatchTheRevenueLimitForm) {
    auto school = [](const char* table, int id, const Values& more = {}) {
        Values v = {{"SCHOOL_ID", Variant(id)}};
        v.insert(v.end(), more.begin(), more.end());
        put(table, v);
    };
    // No rows anywhere: both pass.
    EXPECT_TRUE(truth(QStringLiteral("<@S_93_1_A>")));
    EXPECT_TRUE(truth(QStringLiteral("<@S_93_2_A>")));
    // Small-school rows without revenue-limit rows: both fail.
    school("BRL_SD_NSES_ADA", 1);
    school("BRL_SD_NSES_ADA", 2);
    school("BRL_SD_NSHS_ADA", 3);
    EXPECT_FALSE(truth(QStringLiteral("<@S_93_1_A>")));
    EXPECT_FALSE(truth(QStringLiteral("<@S_93_2_A>")));
    // The same schools once each: both pass.
    school("DistSchlLimitK12", 1, {{"TYPE", Variant(1)}});
    school("DistSchlLimitK12", 2, {{"TYPE", Variant(1)}});
    school("DistSchlLimitK12", 3, {{"TYPE", Variant(2)}});
    EXPECT_TRUE(truth(QStringLiteral("<@S_93_1_A>")));
    EXPECT_TRUE(truth(QStringLiteral("<@S_93_2_A>")));
    // A school on two small-school forms and once on the revenue-limit form.
    school("BRL_SD_NSCHS_ADA", 3);
    EXPECT_FALSE(truth(QStringLiteral("<@S_93_1_A>")));
    EXPECT_TRUE(truth(QStringLiteral("<@S_93_2_A>")));
    // Another school on the revenue-limit form: counts agree, a school is missing.
    exec(QStringLiteral("DELETE FROM BRL_SD_NSCHS_ADA"));
    exec(QStringLiteral("UPDATE DistSchlLimitK12 SET SCHOOL_ID = 9 WHERE SCHOOL_ID = 3"));
    EXPECT_TRUE(truth(QStringLiteral("<@S_93_1_A>")));
    EXPECT_FALSE(truth(QStringLiteral("<@S_93_2_A>")));
    // Rows of another district or period do not count.
    put("DistSchlLimitK12", {{"SCHOOL_ID", Variant(3)}, {"SCHOOL_DISTRICT_ID", Variant(kOther)}, {"TYPE", Variant(2)}});
    put("DistSchlLimitK12", {{"SCHOOL_ID", Variant(3)}, {"PERIOD_ID", Variant(2)}, {"TYPE", Variant(2)}});
    EXPECT_FALSE(truth(QStringLiteral("<@S_93_2_A>")));
}

TEST_F(CustFnTest, SmallSchoolAdaStaysWithinTheDistrictsAda) {
    // The district's attendance: elementary 100 (two columns), high 50, continuation 10.
    put("ATT_SD", {{"ELEM_REGSCHL_KINDER", Variant(60.0)}, {"ELEM_REGSCHL_GRADE1TO3", Variant(40.0)},
                   {"ELEM_REGSCHL_GRADE4TO6", Variant(0)}, {"ELEM_REGSCHL_GRADE7TO8", Variant(0)},
                   {"ELEM_REGSCHL_OPP", Variant(0)}, {"ELEM_REGSCHL_HOME", Variant(0)},
                   {"ELEM_SP_EDU_SP_DAY_CLASS", Variant(0)}, {"ELEM_EXT_YEAR_SP_EDU_DAY_CLASS", Variant(0)},
                   {"HIGH_REGSCHL_GRADE9TO12", Variant(50.0)}, {"HIGH_REGSCHL_OPP", Variant(0)},
                   {"HIGH_REGSCHL_HOME", N}, {"HIGH_SP_EDU_SP_DAY_CLASS", Variant(0)},
                   {"HIGH_EXT_YEAR_SP_EDU_DAY_CLASS", Variant(0)}, {"HIGH_REGSCHL_CONT", Variant(10.0)}});
    put("BRL_SD_NSES_ADA", {{"SCHOOL_ID", Variant(1)}, {"ELEM_ADA_GRADEK8", Variant(60.1)}});
    put("BRL_SD_NSES_ADA", {{"SCHOOL_ID", Variant(2)}, {"ELEM_ADA_GRADEK8", Variant(39.9)}});
    EXPECT_TRUE(truth(QStringLiteral("<@S_111_1_A>")));   // exactly the total
    exec(QStringLiteral("UPDATE BRL_SD_NSES_ADA SET ELEM_ADA_GRADEK8 = 39.91 WHERE SCHOOL_ID = 2"));
    EXPECT_FALSE(truth(QStringLiteral("<@S_111_1_A>")));
    put("BRL_SD_NSCHS_ADA", {{"SCHOOL_ID", Variant(3)}, {"HIGH_ADA", Variant(10.0)}});
    EXPECT_TRUE(truth(QStringLiteral("<@S_110_1_A>")));
    // An empty high school column counts 0 in the district's total of 50.
    EXPECT_TRUE(truth(QStringLiteral("<@S_112_1_A>")));   // no high small schools
    put("BRL_SD_NSHS_ADA", {{"SCHOOL_ID", Variant(4)}, {"HIGH_ADA_GRADE9TO12", Variant(50.0)}});
    EXPECT_TRUE(truth(QStringLiteral("<@S_112_1_A>")));
    exec(QStringLiteral("UPDATE BRL_SD_NSHS_ADA SET HIGH_ADA_GRADE9TO12 = 50.01"));
    EXPECT_FALSE(truth(QStringLiteral("<@S_112_1_A>")));
}

TEST_F(CustFnTest, RocpAllocationsAddUpToTheEstimate) {
    auto rop = [](int id, const Variant& allocated, const Variant& estimate) {
        put("RocpDistrict", {{"ROP", Variant(id)}, {"ROP_DISTRICT", Variant(id)}, {"AllocatedADA", allocated},
                             {"EstimatedAnnualADA", estimate}});
    };
    // No rows: the allocation is missing and the rule fails.
    EXPECT_FALSE(truth(QStringLiteral("<@S_94_1_A>")));
    rop(1, Variant(10.0), Variant(60.5));
    rop(2, Variant(20.0), Variant(60.5));
    rop(3, Variant(30.5), Variant(60.5));
    EXPECT_TRUE(truth(QStringLiteral("<@S_94_1_A>")));
    exec(QStringLiteral("UPDATE RocpDistrict SET EstimatedAnnualADA = 60.49"));
    EXPECT_FALSE(truth(QStringLiteral("<@S_94_1_A>")));
    // Two different estimates cannot both be met.
    exec(QStringLiteral("UPDATE RocpDistrict SET EstimatedAnnualADA = 60.5 WHERE ROP = 1"));
    EXPECT_FALSE(truth(QStringLiteral("<@S_94_1_A>")));
    EXPECT_EQ(exceptionBoxes(), 0);
}

TEST_F(CustFnTest, SmallHighSchoolsStayAtOrBelow350Ada) {
    auto school = [](int id, const Variant& ada, int district = kDistrict) {
        put("RocpSchool", {{"SCHOOL_ID", Variant(id)}, {"SCHOOL_DISTRICT_ID", Variant(district)}, {"ROP", Variant(1)},
                           {"ROP_DISTRICT", Variant(1)},
                           {"TotalGrades9to12ADASmallHighSchool", ada}});
    };
    EXPECT_TRUE(truth(QStringLiteral("<@S_95_2_A>")));
    school(1, Variant(120.5));
    school(2, Variant(350.0));
    school(3, Variant(349.99));
    school(4, N);
    school(5, Variant(500.0), kOther);
    EXPECT_TRUE(truth(QStringLiteral("<@S_95_2_A>")));
    school(6, Variant(350.01));
    EXPECT_FALSE(truth(QStringLiteral("<@S_95_2_A>")));
}

TEST_F(CustFnTest, CostPoolClaims) {
    auto claim = [](const char* license, const Variant& cost, const Variant& placed) {
        put("SeCostPool", {{"SelpaLocation", Variant(1)}, {"LicenseNumber", Variant(license)},
                           {"TotalNonPubSinglePlace", cost}, {"StudentPlacementDate", placed}});
    };
    EXPECT_FALSE(truth(QStringLiteral("<@S_100_1_A>")));
    EXPECT_FALSE(truth(QStringLiteral("<@S_100_2_A>")));
    claim("L1", Variant(1200.0), Variant("07/01/1998"));
    claim("L2", Variant(450.0), N);
    EXPECT_FALSE(truth(QStringLiteral("<@S_100_1_A>")));
    EXPECT_FALSE(truth(QStringLiteral("<@S_100_2_A>")));   // 1 July 1998 is not before
    claim("L3", Variant(0.0), Variant("6/30/1998"));
    EXPECT_TRUE(truth(QStringLiteral("<@S_100_1_A>")));
    EXPECT_TRUE(truth(QStringLiteral("<@S_100_2_A>")));
    // The first claim's cost empty: False, even with a claim of 0.
    exec(QStringLiteral("UPDATE SeCostPool SET TotalNonPubSinglePlace = NULL WHERE LicenseNumber = 'L1'"));
    EXPECT_FALSE(truth(QStringLiteral("<@S_100_1_A>")));
    // Claims of another LEA or period are not seen.
    exec(QStringLiteral("UPDATE SeCostPool SET PERIOD_ID = 2 WHERE LicenseNumber = 'L3'"));
    EXPECT_FALSE(truth(QStringLiteral("<@S_100_2_A>")));
}

TEST_F(CustFnTest, InfantFundingBalances) {
    period(1);
    // Neither a main row nor allocation rows.
    EXPECT_FALSE(truth(QStringLiteral("<@S_102_1_A>")));
    for (const char* t : {"<@S_102_2_A>", "<@S_102_4_A>", "<@S_102_5_A>", "<@S_102_6_A>", "<@S_102_7_A>"})
        EXPECT_TRUE(truth(QLatin1String(t))) << t;

    auto alloc = [](int id, Values v) {
        v.push_back({"SelpaAUDist", Variant(id)});
        v.push_back({"SelpaAUDistSchoolId", Variant(0)});
        put("InfantFundingAllocation", v);
    };
    alloc(1, {{"P1AllocSDC1SeOp", Variant(2.0)}, {"P1AllocSDC2SeOp", Variant(1.0)}, {"P1AllocSDC1NSeOp", Variant(0)},
              {"P1AllocSDC2NseOp", Variant(0)}, {"P1AllocResSpltOp", Variant(0)}, {"P1AllocDISOp", Variant(0)},
              {"InDTSCert", Variant(0.5)}, {"InDTSClass", Variant(1.0)},
              {"P1AllocSDC1Se", Variant(4.0)}, {"P1AllocSDC2Se", Variant(5.0)}, {"P1AllocSDC1NSe", Variant(0)},
              {"P1AllocSDC2Nse", Variant(0)}, {"P1AllocResSplt", Variant(0)}, {"P1AllocDIS", Variant(0)}});
    alloc(2, {{"P1AllocSDC1SeOp", Variant(1.0)}, {"P1AllocSDC2SeOp", N}, {"P1AllocSDC1NSeOp", Variant(0)},
              {"P1AllocSDC2NseOp", Variant(0)}, {"P1AllocResSpltOp", Variant(0)}, {"P1AllocDISOp", Variant(0)},
              {"InDTSCert", Variant(1.0)}, {"InDTSClass", Variant(1.0)}});
    put("InfantFunding", {{"InOpTotal", Variant(3.0)}, {"InAllocTotal", Variant(10.0)},
                          {"InDTSCert", Variant(1.5)}, {"InDTSClass", Variant(2.5)}});
    EXPECT_TRUE(truth(QStringLiteral("<@S_102_1_A>")));
    EXPECT_TRUE(truth(QStringLiteral("<@S_102_2_A>")));    // the row with a Null adds nothing
    EXPECT_TRUE(truth(QStringLiteral("<@S_102_4_A>")));    // 0.5 + 1.0
    EXPECT_FALSE(truth(QStringLiteral("<@S_102_5_A>")));   // 2.0 against 2.5
    // Allocated units: transfers in 2, out 3, allocated 9 against 10.
    int partner = 0;
    auto transfer = [&partner](int type, Values v) {
        ++partner;
        v.push_back({"SelpaAU", Variant(kDistrict)});
        v.push_back({"SelpaAuSchoolId", Variant(0)});
        v.push_back({"SelpaDist", Variant(20000 + partner)});
        v.push_back({"SelpaDistSchoolId", Variant(0)});
        v.push_back({"TrType", Variant(type)});
        put("InfantFundingTransfer", v);
    };
    transfer(1, {{"TrSDC1", Variant(2.0)}, {"TrSDC2", Variant(0)},
                                  {"TrRs", Variant(0)}, {"TrDIS", Variant(0)}});
    transfer(2, {{"TrSDC1", Variant(1.0)}, {"TrSDC2", Variant(2.0)},
                                  {"TrRs", Variant(0)}, {"TrDIS", Variant(0)}});
    transfer(2, {{"TrSDC1", Variant(5.0)}, {"TrSDC2", N},
                                  {"TrRs", Variant(0)}, {"TrDIS", Variant(0)}});
    transfer(3, {{"TrSDC1", Variant(50.0)}, {"TrSDC2", Variant(0)},
                                  {"TrRs", Variant(0)}, {"TrDIS", Variant(0)}});
    EXPECT_TRUE(truth(QStringLiteral("<@S_102_6_A>")));
    exec(QStringLiteral("UPDATE InfantFundingAllocation SET P1AllocSDC2Se = 6 WHERE SelpaAUDist = 1"));
    EXPECT_FALSE(truth(QStringLiteral("<@S_102_6_A>")));
    // P-2 reads the P2 columns; the P1 columns have no effect.
    exec(QStringLiteral("UPDATE InfantFunding SET PERIOD_ID = 2"));
    exec(QStringLiteral("UPDATE InfantFundingAllocation SET PERIOD_ID = 2"));
    period(2);
    EXPECT_FALSE(truth(QStringLiteral("<@S_102_2_A>")));   // 3 against 0
    // An empty total in an existing main row is reported; the rule fails.
    exec(QStringLiteral("UPDATE InfantFunding SET InOpTotal = NULL"));
    ui::MsgBoxScript::push(ui::Answer::Ignore);
    EXPECT_FALSE(truth(QStringLiteral("<@S_102_2_A>")));
    EXPECT_EQ(exceptionBoxes(QStringLiteral("S_102_2_A")), 1);
}

TEST_F(CustFnTest, InfantFundingJustification) {
    gParam().PeriodText = QStringLiteral("P-1");
    period(1);
    put("InfantFunding", {{"InAllocSDC1", Variant(2.0)}, {"InOpSDC1", Variant(3.0)}, {"InAllocSDC2", Variant(1.0)},
                          {"InOpSDC2", Variant(1.0)}, {"justification", Variant("   ")}});
    EXPECT_FALSE(truth(QStringLiteral("<@S_102_3_A>")));
    exec(QStringLiteral("UPDATE InfantFunding SET justification = 'x'"));
    EXPECT_TRUE(truth(QStringLiteral("<@S_102_3_A>")));
    exec(QStringLiteral("UPDATE InfantFunding SET justification = NULL"));
    EXPECT_TRUE(truth(QStringLiteral("<@S_102_3_A>")));
    exec(QStringLiteral("UPDATE InfantFunding SET justification = '', InOpSDC1 = 2"));
    EXPECT_TRUE(truth(QStringLiteral("<@S_102_3_A>")));   // nothing redistributed
    // P-2 without a P-1 row: the units need a justification.
    exec(QStringLiteral("UPDATE InfantFunding SET PERIOD_ID = 2"));
    gParam().PeriodText = QStringLiteral("P-2");
    period(2);
    EXPECT_FALSE(truth(QStringLiteral("<@S_102_3_A>")));
    EXPECT_EQ(exceptionBoxes(), 0);
}
