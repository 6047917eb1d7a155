// Which Preload row a worksheet reads: the LEA's own rows before anything
// else (a district or county office never reads a school's or a ROC/P's row
// kept under its id), and among them the period computed, else the nearest
// earlier period, else the nearest later one.

#include "ws_fixture.h"

#include <optional>
#include <vector>

namespace pd::test {
namespace {

constexpr int kSchool = 9900013;
constexpr int kCountyOffice = 10991;
constexpr int kCharterOfTheOffice = 9900021;

struct PreloadRow {
    int district;
    int school;
    int period;
    double value;
    int rop = 0;
};

// How a worksheet is computed here: the Preload column it reads, the row
// column that shows what it read (the figure less `offset`), and the
// worksheet's key row.
struct Sheet {
    const char* table;
    const char* preloadColumn;
    const char* shownColumn;
    int lea;
    int school;
    double offset;
};

const Sheet kRevCalc{"RevCalc", "PYBaseRevLtADA", "PYBaseRevLtADA", 99201, 0, 0};
const Sheet kDistMeals{"DistMeals", "PyAmtMeal", "PyAmtMeal", 99201, 0, 0};
// the district's prior-year base revenue limit per ADA plus the inflation increase of 10.
const Sheet kCharterA9{"CharterRevenueAdj", "PYBaseRevLtADA", "BaseRevLt", 99201, kSchool, 10};
// the charter school's own row.
const Sheet kCharterA1{"CharterRevenueAdj", "ADAResCHD", "BaseYrRes", 99201, kSchool, 0};
const Sheet kCtyLocRev{"CtyLocRev", "SpEdRatio", "SpEdRatio", kCountyOffice, 0, 0};
const Sheet kHighRiskCap{"HighRiskYouthBP", "GrantAwardCapFT", "GrantAwardCapFT", 99201, 0, 0};

class PreloadReadTest : public WorksheetCalcTest {
protected:
    std::vector<const char*> cleared() const override {
        return {"Param", "Preload", "DistrictLimitK12", "DistRevLt", "RevCalc", "DistMeals", "CharterRevenueAdj",
                "CharterRevenueLimitK12", "CtyLocRev", "Tax", "TaxMisc", "HighRiskYouth", "HighRiskYouthBP"};
    }

    void SetUp() override {
        WorksheetCalcTest::SetUp();
        inHighRiskYouthProgram(99201);
        param({{"InflIncrease", Variant(10.0)}, {"MealsFactor", Variant(1.0)}, {"FundApproState", Variant(0.5)},
               {"StatewideAverageRevenueLimitGrowth", Variant(1.0)}, {"ProrationFactor", Variant(1.0)},
               {"HRiskAcaPerHrFT", Variant(1.0)}, {"HRiskNonAcaPerHrFT", Variant(1.0)},
               {"HRiskEnrCapFT", Variant(1.0)}, {"HRiskAcaPerHrTY", Variant(1.0)},
               {"HRiskNonAcaPerHrTY", Variant(1.0)}, {"HRiskEnrCapTY", Variant(1.0)}});
    }

    // The figure the worksheet read for the period, or nothing when it failed
    // (the failure in LastFailure).
    std::optional<double> read(const Sheet& sheet, const std::vector<PreloadRow>& preload, int period) {
        conn.execute("DELETE FROM Preload");
        for (const PreloadRow& p : preload)
            insert("Preload", {{"School_District_ID", Variant(p.district)}, {"School_ID", Variant(p.school)},
                               {"Period_ID", Variant(p.period)}, {"ROP", Variant(p.rop)},
                               {sheet.preloadColumn, Variant(p.value)}});
        // The values the worksheets read besides the one looked at.
        for (const char* c : {"PYBaseRevLtADA", "PyAmtMeal", "ADAResCHD", "ADANResCHD", "SpEdRatio", "GrantAwardCapFT",
                              "GrantAwardCapTY"})
            conn.execute(QStringLiteral("UPDATE Preload SET %1 = 0 WHERE %1 IS NULL").arg(QLatin1String(c)));
        const std::pair<const char*, Variant> keys[] = {{"Period_ID", Variant(period)},
                                                        {"School_District_ID", Variant(sheet.lea)},
                                                        {"School_ID", Variant(sheet.school)}};
        auto sourceRow = [&](const char* table) {
            conn.execute(QStringLiteral("DELETE FROM %1").arg(QLatin1String(table)));
            insert(table, {keys[0], keys[1], keys[2]});
        };
        for (const char* t : {sheet.table, "DistrictLimitK12", "HighRiskYouth"}) sourceRow(t);
        conn.execute("DELETE FROM DistRevLt");
        insert("DistRevLt", {keys[0], keys[1], keys[2], {"TotRevLt", Variant(1.0)}});
        rows = std::make_unique<db::Recordset>();
        rows->open(QStringLiteral("SELECT * FROM %1").arg(QLatin1String(sheet.table)), conn);
        rows->moveFirst();
        if (!calculate(sheet.table)) return std::nullopt;
        return number(sheet.shownColumn) - sheet.offset;
    }
};

// The cases where a district or a county office once read a school's row of
// the period computed, and the order among the LEA's own rows.
TEST_F(PreloadReadTest, AnLeaReadsItsOwnRowsThePeriodsRowThenTheNearestEarlierThenTheNearestLater) {
    struct Case {
        const char* what;
        const Sheet& sheet;
        std::vector<PreloadRow> rows;
        int period;
        double expected;
    } cases[] = {
        {"own P-1, school P-2", kRevCalc, {{99201, 0, 1, 1000}, {99201, kSchool, 2, 3000}}, 2, 1000},
        {"own P-1, school P-2", kDistMeals, {{99201, 0, 1, 1000}, {99201, kSchool, 2, 3000}}, 2, 1000},
        {"own P-2, school P-1", kRevCalc, {{99201, 0, 2, 2000}, {99201, kSchool, 1, 3000}}, 1, 2000},
        {"own P-2, school P-1", kRevCalc, {{99201, 0, 2, 2000}, {99201, kSchool, 1, 3000}}, 3, 2000},
        {"own P-1, school P-2", kCharterA9, {{99201, 0, 1, 11}, {99201, kSchool, 2, 22}}, 2, 11},
        {"school's own row", kCharterA1, {{99201, 0, 2, 11}, {99201, kSchool, 1, 22}}, 2, 22},
        {"county office P-1, its charter P-2", kCtyLocRev,
         {{kCountyOffice, 0, 1, 0.5}, {kCountyOffice, kCharterOfTheOffice, 2, 0.8}}, 2, 0.5},
        {"own P-1, school P-2", kHighRiskCap, {{99201, 0, 1, 6000}, {99201, kSchool, 2, 9000}}, 2, 6000},
        {"a ROC/P's row kept under the district", kDistMeals, {{99201, 0, 3, 4}, {99201, 0, 2, 7, 99601}}, 2, 4},
        {"another district's row of the period", kDistMeals, {{99201, 0, 1, 4}, {99202, 0, 2, 7}}, 2, 4},
        // Among the LEA's own rows.
        {"every period", kDistMeals, {{99201, 0, 1, 1}, {99201, 0, 2, 2}, {99201, 0, 3, 3}}, 1, 1},
        {"every period", kDistMeals, {{99201, 0, 1, 1}, {99201, 0, 2, 2}, {99201, 0, 3, 3}}, 2, 2},
        {"every period", kDistMeals, {{99201, 0, 1, 1}, {99201, 0, 2, 2}, {99201, 0, 3, 3}}, 3, 3},
        {"Annual takes P-2 before P-1", kDistMeals, {{99201, 0, 1, 1}, {99201, 0, 2, 2}}, 3, 2},
        {"P-2 takes P-1 before Annual", kDistMeals, {{99201, 0, 3, 3}, {99201, 0, 1, 1}}, 2, 1},
        {"P-1 takes the nearest later", kDistMeals, {{99201, 0, 3, 3}, {99201, 0, 2, 2}}, 1, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.sheet.table << "." << c.sheet.shownColumn << ", " << c.what << ", P"
                                        << c.period);
        const std::optional<double> got = read(c.sheet, c.rows, c.period);
        ASSERT_TRUE(got.has_value()) << server.LastFailure().toStdString();
        EXPECT_DOUBLE_EQ(*got, c.expected);
    }
}

// An LEA whose only rows of the year are its schools' (or a ROC/P's kept under
// its id) has no row of its own: the worksheet fails naming it and the year.
TEST_F(PreloadReadTest, WithoutARowOfItsOwnTheLeaIsNamed) {
    struct Case {
        const Sheet& sheet;
        std::vector<PreloadRow> rows;
        const char* failure;
    } cases[] = {
        {kDistMeals, {{99201, kSchool, 2, 3000}}, "The preload values (Preload) have no row for 99201 in fiscal year 2002."},
        {kRevCalc, {{99201, 0, 2, 7, 99601}}, "The preload values (Preload) have no row for 99201 in fiscal year 2002."},
        // The county office's ratio: the one text of a missing ratio, as the tax allocation gives it.
        {kCtyLocRev, {{kCountyOffice, kCharterOfTheOffice, 2, 0.8}},
         "The special education ratio of the county office (county 99, district 10991) for fiscal year 2002 is "
         "missing from the preload values (Preload): the amounts it enters cannot be computed."},
        {kCharterA1, {{99201, 0, 2, 11}},
         "The preload values (Preload) have no row for 99201, school 9900013 in fiscal year 2002."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sheet.table);
        EXPECT_EQ(read(c.sheet, c.rows, 2), std::nullopt);
        EXPECT_EQ(server.LastFailure(), QLatin1String(c.failure));
    }
}

}  // namespace
}  // namespace pd::test
