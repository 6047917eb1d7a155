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
                "BrlSdRlada", "ATT_SD_BS", "ATT_SD_SUPP", "ATT_CS_RL", "ATT_SD"};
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
