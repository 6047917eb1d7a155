// One rule for every worksheet: an empty box of a form row, or of the
// worksheet's own row, counts 0 in the sums it enters, so it never empties a
// total; the box itself still shows empty.

#include "ws_fixture.h"

#include <functional>
#include <gtest/gtest.h>

using namespace pd;
using namespace pd::test;

namespace {

class WorksheetEmptyBoxTest : public WorksheetCalcTest {
protected:
    std::vector<const char*> cleared() const override {
        return {"Param", "Preload", "DistrictLimitK12", "EDS_CS", "Tax", "TaxMisc", "RevCalc", "DistRevLt",
                "BrlSdRlada", "ATT_SD_BS", "ATT_SD_SUPP", "ATT_CS_RL", "ATT_SD", "OVM_LEAS"};
    }
    void SetUp() override {
        WorksheetCalcTest::SetUp();
        // The LEA of the worksheets and the form rows, open in the directory.
        openInDirectory(kDistrict);
    }
};

TEST_F(WorksheetEmptyBoxTest, AnEmptyBoxCountsZeroInTheSumsOfEachWorksheet) {
    struct Case {
        const char* worksheet;
        std::function<void()> sources;           // the rows read, one box empty
        std::function<void(db::Recordset&)> inputs;             // the worksheet row's own boxes
        const char* figure;
        double expected;
    };
    const Case cases[] = {
        {"RevLtAdj",
         [this] {
             insert("DistrictLimitK12", {{"InterdistrictAttendanceAgreementsGainOrLoss", Variant(-4500.0)},
                                           {"Amount", Variant::null()},
                                           {"OtherRevenueLimitAdjustment", Variant(2500.0)}});
         },
         nullptr, "Total", -2000},
        {"CatBlkFund",
         [this] {
             param({{"GPADAKto3", Variant(10.0)}, {"GPADAG4to6", Variant(10.0)}, {"GPADA7to8", Variant(10.0)},
                      {"GPADA9to12", Variant(10.0)}, {"AmtPerDisAdvStu", Variant(5.0)}});
             insert("EDS_CS", {{"Pupil_Free_Meal", Variant::null()}, {"English_Learners", Variant(10.0)}});
         },
         [](db::Recordset& r) {
             for (const char* c : {"GKto3", "G4to6ADA", "G7to8", "G9to12"}) r.setValue(c, Variant(1.0));
             r.setValue("MinBlkGrant", Variant(100.0));
         },
         "TotDisAdvSty", 10},
        {"BlkFund",
         [this] {
             param({{"BGPADAKto3", Variant(2.0)}, {"BGPADAG4to6", Variant(2.0)}, {"BGPADA7to8", Variant(2.0)},
                      {"BGPADA9to12", Variant(2.0)}});
         },
         [](db::Recordset& r) {
             r.setValue("GKto3", Variant(1.0));
             r.setValue("G4to6ADA", Variant::null());
             r.setValue("G7to8", Variant(1.0));
             r.setValue("G9to12", Variant(1.0));
         },
         "TotCSBGADA", 3},
        {"DistLoRev",
         [this] {
             insert("Tax", {{"School_District_ID", Variant(10991)}, {"Res_County_ID", Variant(kCounty)},
                              {"Res_School_District_ID", Variant(kDistrict)}, {"TaxType", Variant(1)},
                              {"Total", Variant(1000.0)}});
             insert("DistrictLimitK12", {{"CommunityRedevelopmentFund", Variant::null()}});
         },
         nullptr, "TotLocRev", 1000},
        {"OneTime",
         [this] {
             param({{"ProOneTimeFactor", Variant(0.0)}});
             insert("RevCalc", {{"PYBaseRevLtADA", Variant(4500.0)}});
             insert("DistRevLt", {{"LongDayYrPen", Variant(4600.0)}});
             // The form's box left empty; the worksheets' figures are computed.
             insert("DistrictLimitK12", {{"OtherRevenueLimitAdjustment", Variant::null()}});
             insert("BrlSdRlada", {{"TotP2ADA", Variant(100.0)}, {"AnnNonPubADA", Variant(2.0)},
                                     {"ElemAda", Variant(0.0)}, {"HighADA", Variant(5.0)}});
         },
         nullptr, "TotAdjADA", 100},
        {"DistBts",
         [this] {
             param({{"FundRateADA", Variant(1.0)}, {"InflIncrease", Variant(1.0)}, {"OptionOneRate", Variant(300.0)},
                      {"COLA", Variant(1.0)}});
             insert("Preload", {{"PYTotBts2", Variant(250.0)}, {"P2ROCPADA", Variant(0.0)}});
             // A row of the basic aid attendance with one empty ADA: its other ADA stays in the sum.
             insert("ATT_SD_BS", {{"Res_County_ID", Variant(1)}, {"Res_School_District_ID", Variant(2)},
                                  {"Elem_ADA_Tot", Variant::null()}, {"High_ADA_Tot", Variant(4.0)}});
         },
         nullptr, "ADAP22", 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.worksheet);
        SetUp();
        c.sources();
        worksheet(c.worksheet);
        if (c.inputs) c.inputs(*rows);
        ASSERT_TRUE(calculate(c.worksheet)) << server.LastFailure().toStdString();
        ASSERT_FALSE(value(c.figure).isNull()) << c.figure;
        EXPECT_DOUBLE_EQ(number(c.figure), c.expected) << c.figure;
        TearDown();
    }
}

}  // namespace

namespace {

// A box typed empty on a form counts 0 in the products and the greater/lesser
// choices it enters as well: the lines computed from it show their values.
class WorksheetEmptyTypedBoxTest : public WorksheetCalcTest {
protected:
    std::vector<const char*> cleared() const override {
        return {"Param", "Preload", "AttCoe", "CountyRevenueLimitFormO", "DistrictLimitK12", "ATT_SD", "OVM_LEAS"};
    }
    // The worksheet's one row, with the keys given beside the defaults.
    void worksheetRow(const char* table, Cols keys) {
        conn.execute(QStringLiteral("DELETE FROM %1").arg(QLatin1String(table)));
        insert(table, keys);
        rows = std::make_unique<db::Recordset>();
        rows->open(QStringLiteral("SELECT * FROM %1").arg(QLatin1String(table)), conn);
        rows->moveFirst();
    }
    // The county special classes worksheet's rates and prior-year amounts.
    void specialClasses(int county) {
        param({{"COLA", Variant(1.0)}, {"JuvStateAvg", Variant(4000.0)}, {"FundRatePerElem", Variant(100.0)},
               {"FundRateperElemADA", Variant(10.0)}, {"FundRateHigh", Variant(20.0)}});
        insert("Preload", {{"County_ID", Variant(county)}, {"JuvPYBaseRevLtADA", Variant(0.0)},
                           {"PYBaseRevLtADA12", Variant(0.0)}, {"PYBaseRevLtADA3", Variant(0.0)}});
    }
};

TEST_F(WorksheetEmptyTypedBoxTest, AnEmptyBoxCountsZeroInProductsAndChoices) {
    using Figures = std::vector<std::pair<const char*, double>>;
    const Variant empty = Variant::null();
    struct Case {
        const char* name;
        const char* worksheet;
        int county, period;
        std::function<void()> sources;   // the rows read, one typed box empty
        Figures figures;
    };
    const Case cases[] = {
        // Two classes at 100 and no opportunity-school ADA typed: B-6 is 0 and
        // B-7 the class amount.
        {"elementary opportunity ADA empty", "CtySpClass", 99, kPeriod,
         [&] {
             specialClasses(99);
             insert("AttCoe", {{"OpportunitySchoolsElementary", empty}});
             insert("CountyRevenueLimitFormO", {{"NumberOfElementaryClass", Variant(2.0)}});
         },
         {{"ElemADA", 0}, {"MultiplyFundRate", 200}, {"MultFundRatePerElemADA", 0}, {"DiffValue", 200},
          {"OppSchlFund", 200}, {"TotPrevSect", 200}}},
        {"number of classes empty", "CtySpClass", 99, kPeriod,
         [&] {
             specialClasses(99);
             insert("AttCoe", {{"OpportunitySchoolsElementary", Variant(4.0)}, {"OpportunitySchoolsHigh", empty}});
             insert("CountyRevenueLimitFormO", {{"NumberOfElementaryClass", empty}});
         },
         {{"ElemClass", 0}, {"MultiplyFundRate", 0}, {"MultFundRatePerElemADA", 40}, {"DiffValue", 40},
          {"MUltiplyPrevTwo", 0}, {"OppSchlFund", 40}, {"TotPrevSect", 40}}},
        // A jail county: the lesser of the jail revenue limit and an empty current expense is 0.
        {"jail current expense empty", "CtySpClass", 7, kPeriod,
         [&] {
             specialClasses(7);
             insert("AttCoe", {{"County_ID", Variant(7)}, {"AdultsCorrectionalFacilitiesElementary", Variant(2.0)}});
             insert("CountyRevenueLimitFormO",
                    {{"County_ID", Variant(7)}, {"ActualCurrentExpenseEducatingAdultsCountyJail", empty}});
         },
         {{"RevLtJail", 4}, {"CurrExp", 0}, {"DiffPrevTwo", 0}, {"AdCtyJail", 0}, {"SumOfPreTwo", 0}}},
        {"approved waiver empty", "CtyCds", 99, kPeriod,
         [&] {
             param({{"JuvStateAvg", Variant(1.0)}, {"AppWaiverFactor", Variant(1.0)}, {"AddFudnRate", Variant(2.0)},
                    {"CommDaySchlFact", Variant(1.0)}, {"IncentiveRate", Variant(3.0)}});
             insert("AttCoe", {{"MandatoryExpelledPupilsElementary", Variant(10.0)}});
             insert("CountyRevenueLimitFormO", {{"ApprovedWaiverAmount", empty}});
         },
         {{"TotCDSRevLtFund", 10}, {"AppWai", 0}, {"CDSRevLtFund", -10}}},
        {"meals participation empty", "DistMeals", 99, kPeriod,
         [&] {
             param({{"MealsFactor", Variant(1.0)}});
             insert("Preload", {{"PyAmtMeal", Variant(0.5)}});
             insert("DistrictLimitK12", {{"PupilParticipationMealsForNeedy", empty}});
         },
         {{"PupilPart", 0}, {"MealsNedy", 0}}},
        // Annual CalWORKs: the least of the approved ADA (5), the actual ADA
        // typed empty (0) and the ADA left after the block entitlement (4).
        {"actual CalWORKs ADA empty", "AeSd", 99, 3,
         [&] {
             param({{"MaxAdltRevLtFactor", Variant(1100.0)}, {"COLAPerADA", Variant(0.0)},
                    {"AdultEdCOLAFactor", Variant(50.0)}, {"EstCOLAAdjFactor", Variant(1.0)},
                    {"AllowGthFactor", Variant(0.0)}, {"QTVApproveGthADA", Variant(0.0)},
                    {"ProrationFactor", Variant(1.0)}});
             insert("Preload", {{"Period_ID", Variant(3)}, {"PYAdltBaseRevLt", Variant(1000.0)},
                                {"PYAdultCapADA", Variant(100.0)}});
             insert("ATT_SD", {{"Period_ID", Variant(3)}, {"HIGH_ADULT_EDU_CONCURR", Variant(104.0)},
                               {"HIGH_ADULT_EDU_NOT_CONCURR", Variant(0.0)},
                               {"HIGH_ADULT_STU_18TH_FULL_STUDY", Variant(0.0)}, {"ELEM_ADA_CALWORK1", Variant(5.0)},
                               {"HIGH_ADA_CALWORK1", Variant(0.0)}, {"HIGH_ADA_CALWORK2", empty}});
         },
         {{"ApproveCalWORKS", 5}, {"ActualCalWORKSADA", 0}, {"AllowedCalWORKSADA", 0}, {"CalWORKSEntitlement", 0}}},
        // Annual community day school waiver: no days of operation typed, so the
        // entitlement is 0 and the waiver is minus the waiver ADA at the base
        // revenue limit per ADA (1 x 4,000), whatever waiver amount is approved.
        {"days of operation empty", "CdsSd", kCounty, 3,
         [&] {
             param({{"FundingRate1", Variant(10.0)}, {"FundingRate2", Variant(30.0)}, {"DayOpFactor", Variant(2.0)},
                    {"IncentiveRate", Variant(1.0)}, {"InflIncrease", Variant(100.0)}});
             insert("Preload", {{"Period_ID", Variant(3)}, {"PYADA", Variant(200.0)},
                                {"PYBaseRevLtADA", Variant(3900.0)}});
             insert("ATT_SD", {{"Period_ID", Variant(3)}, {"ELEM_COMM_DAYSCHL", Variant(1.0)},
                               {"HIGH_COMM_DAYSCHL", Variant(0.0)}});
             insert("DistrictLimitK12", {{"Period_ID", Variant(3)}, {"ApprovedWaiverAmount", Variant(1000.0)},
                                         {"SumOfDaysOfOperation", empty}});
         },
         {{"SumDayOp", 0}, {"WaiveEnDayOp", 0}, {"RevLtCommDayADA", 4000}, {"COmmDayWaiver", -4000},
          {"TotCommDayAdlFund", -4000}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        c.sources();
        worksheetRow(c.worksheet, {{"County_ID", Variant(c.county)}, {"Period_ID", Variant(c.period)}});
        ASSERT_TRUE(calculate(c.worksheet)) << server.LastFailure().toStdString();
        for (const auto& [column, expected] : c.figures) {
            if (value(column).isNull()) {
                ADD_FAILURE() << column << " is empty";
                continue;
            }
            EXPECT_DOUBLE_EQ(number(column), expected) << column;
        }
        TearDown();
    }
}

}  // namespace
