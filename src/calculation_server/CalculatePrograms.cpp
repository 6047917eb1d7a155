/*
 * Fills the computed columns of ROC/P worksheet rows and of GATE rows, writing each result into
 * the row itself. The three ROC/P routines hand RunWorksheet two steps: the first reads the tables
 * the rows share, the second computes one row. In the second step the row is also the working
 * storage: set writes a column and later lines read it back with col, so the assignments form a
 * chain whose order matters. The GATE routine reads no table and passes a list of column totals
 * through RunCalculation instead.
 */
#include "calculation_server/CalculatePrograms.h"

#include "calculation_server/CalculateATT_SD.h"
#include "calculation_server/WorksheetFrame.h"
#include "calculation_server/modCalcRoutines.h"
#include "foundation/SmallSchoolBands.h"
#include "platform/runtime/VbError.h"

namespace pd::srv::calculation {

using namespace ws;

namespace {

// if a > b then x otherwise y (a comparison with Null is not satisfied).
Variant ifGreater(const Variant& a, const Variant& b, const Variant& x, const Variant& y) {
    // Equal values and a Null on either side both give y. Both results are computed before the
    // call, so this cannot guard a division; the quotients below use a plain conditional, which
    // runs div only when the divisor is above 0.
    return greater(a, b) ? x : y;
}
// With zero as b and x it sets a floor: a growth of -3 gives 0 and one of 4 stays 4, while a Null
// growth comes back as it is.
Variant ifLess(const Variant& a, const Variant& b, const Variant& x, const Variant& y) { return less(a, b) ? x : y; }

}  // namespace

// Works down the worksheet in three stretches: Param and Preload values are copied into the row,
// the ADA lines are derived from them, and the ADA is then priced into the revenue limit. Moving a
// set above one that it reads from would make it use the value the row held before the call.
bool CalculateRocpAll(db::Recordset& CurrentValues, const ParamCollection* /*Params*/) {
    return RunWorksheet(
        CurrentValues, KeyRowVariant::CurrentRow,
        [](WorksheetFrame& f) {
            // Asked for here, with the results dropped, so that a failure in reading either table
            // comes before the first row is changed.
            f.param();
            f.preload(3);
        },
        [](WorksheetFrame& f, db::Recordset& r) {
            const FirstRow& p = f.param();
            set(r, "StatewideAverageRevenueLimitGrowth", p.get("StatewideAverageRevenueLimitGrowth"));
            set(r, "EstimatedStatewideAverageRevenueLimitGrowthPerADA", p.get("EstStateRocp"));
            set(r, "COLAPerADA", p.get("ROCPRevLtFactor"));
            set(r, "GuaranteedMinimumGrowthADA", p.get("GMinGrthADARocp"));
            // A year without the funded growth factor divides by nothing: its quotient is 0.
            set(r, "FundedGrowthROCPFactor", p.stored("FundedGrowthROCPFactor"));
            set(r, "ProFactor", p.get("ProFactor"));
            set(r, "CalWorkProFactor", p.get("CalWorkProFactor"));
            const FirstRow& pre = f.preload(3);
            // The columns have the same names in Preload and in the row, so one list serves both
            // sides. PyAmountRocp is not used until the sum for ROCPRevenueLimit near the end.
            for (const char* c : {"PriorYearBaseADA", "PriorYearGrowthFunding", "PriorYearExcessGrowthFunding",
                                  "TotalROCPRevenueReceivedCalWORKSRevenue", "PriorYearP2Grades9to12ServedByROCP",
                                  "PyAmountRocp"})
                set(r, c, pre.get(c));
            // Reads the row at the moment of the call, so it sees what the lines above have set.
            // EstimatedAnnualADA, CalWORKSAllocation, ExcessLocalIncome and
            // EstimatedAmountOfExcessLocalIncomePerADA are not set here: they are the row's own
            // inputs.
            auto v = [&](const char* c) { return col(r, c); };
            // Serves as the floor for differences and as the quotient when a divisor is not above
            // 0. Example: growth funding of 900 and 100 over an average growth of 2000 gives 0.5
            // ADA; with a base of 99.5 the funded ADA is 100, revenue of 250000 gives 2500 per
            // ADA, and a COLA of 50 makes BaseRevenueLimit1 2550.
            const Variant zero(0);
            set(r, "TotalPriorYearGrowthFunding", add({v("PriorYearGrowthFunding"), v("PriorYearExcessGrowthFunding")}));
            set(r, "PriorYearFundedGrowthADA",
                greater(v("StatewideAverageRevenueLimitGrowth"), zero)
                    ? div(v("TotalPriorYearGrowthFunding"), v("StatewideAverageRevenueLimitGrowth"))
                    : zero);
            set(r, "PriorYearFundedADA", add({v("PriorYearBaseADA"), v("PriorYearFundedGrowthADA")}));
            set(r, "PriorYearWeightedAverageBaseRevenueLimitPerADA",
                greater(v("PriorYearFundedADA"), zero)
                    ? div(v("TotalROCPRevenueReceivedCalWORKSRevenue"), v("PriorYearFundedADA"))
                    : zero);
            set(r, "BaseRevenueLimit1", add({v("PriorYearWeightedAverageBaseRevenueLimitPerADA"), v("COLAPerADA")}));
            set(r, "ROCPBaseADA",
                ifGreater(v("PriorYearFundedADA"), v("EstimatedAnnualADA"), v("EstimatedAnnualADA"),
                          v("PriorYearFundedADA")));
            // ROCPBaseADA is the smaller of the funded prior-year ADA and the estimate, so growth
            // is what the estimate has above the funded ADA. Funded 100 and estimated 120 give
            // base 100 and growth 20; estimated 80 gives base 80 and growth 0.
            const Variant growth = sub(v("EstimatedAnnualADA"), v("ROCPBaseADA"));
            set(r, "ROCPGrowthADA", ifLess(growth, zero, zero, growth));
            set(r, "TotalPriorYearP2Grades9to12ServedByROCP",
                mul(v("PriorYearP2Grades9to12ServedByROCP"), v("FundedGrowthROCPFactor")));
            set(r, "FundedGrowthAllocation",
                greater(v("FundedGrowthROCPFactor"), zero)
                    ? div(v("TotalPriorYearP2Grades9to12ServedByROCP"), v("FundedGrowthROCPFactor"))
                    : zero);
            set(r, "FundDiff",
                ifGreater(v("GuaranteedMinimumGrowthADA"), v("FundedGrowthAllocation"), v("GuaranteedMinimumGrowthADA"),
                          v("FundedGrowthAllocation")));
            set(r, "ActualFundedADA", v("PriorYearFundedADA"));
            // A-22 - A-7, never below 0.
            const Variant less7 = sub(v("ActualFundedADA"), v("PriorYearFundedADA"));
            set(r, "ActualFundedADALessThePriorYearFundedADA", ifLess(less7, zero, zero, less7));
            set(r, "TotGrowthADA", add({v("ActualFundedADALessThePriorYearFundedADA"), v("FundDiff")}));
            set(r, "AllowedGrowthADA",
                ifLess(v("ROCPGrowthADA"), v("EstimatedAnnualADA"), v("ROCPGrowthADA"), v("EstimatedAnnualADA")));
            // The amounts priced by a rate per ADA or a factor are held in cents;
            // the rates keep their decimals.
            set(r, "BaseRevenueLimit2", mul(v("BaseRevenueLimit1"), v("ROCPBaseADA")));
            set(r, "FundedGrowthRevenueLimit",
                mul(v("EstimatedStatewideAverageRevenueLimitGrowthPerADA"), v("TotGrowthADA")));
            set(r, "ProRevLt", mul(v("FundedGrowthRevenueLimit"), v("ProFactor")));
            set(r, "ExcessGrowthRevenueLimit",
                mul(v("EstimatedStatewideAverageRevenueLimitGrowthPerADA"), v("AllowedGrowthADA")));
            // The printed line reads A-26 + A-28: the proration factor itself is added.
            set(r, "TotalROCPRevenueLimit1", add({v("BaseRevenueLimit2"), v("ProFactor")}));
            set(r, "RevLtCalWorkADA", mul(v("CalWORKSAllocation"), v("BaseRevenueLimit1")));
            set(r, "ProRevLtCal", mul(v("RevLtCalWorkADA"), v("CalWorkProFactor")));
            set(r, "EligExcessADA", mul(v("CalWORKSAllocation"), v("AllowedGrowthADA")));
            // A-41 is named ADA but is the product of two amounts that the
            // revenue limit A-35 adds: an amount, in cents.
            set(r, "ExcessGrowthADA", mul(v("EligExcessADA"), v("ProRevLtCal")));
            set(r, "TotalROCPRevenueLimit2",
                add({v("TotalROCPRevenueLimit1"), v("ProRevLtCal"), v("ExcessGrowthADA")}));
            set(r, "Amount", zero);
            set(r, "GreaterOfSmallROCPOrTotalROCPRevenueLimit",
                ifGreater(v("TotalROCPRevenueLimit2"), v("Amount"), v("TotalROCPRevenueLimit2"), v("Amount")));
            set(r, "EntitlementOfExcessLocalIncome",
                mul(add({v("EstimatedAnnualADA"), v("CalWORKSAllocation")}),
                          v("EstimatedAmountOfExcessLocalIncomePerADA")));
            set(r, "ROCPRevenueLimit",
                add({v("GreaterOfSmallROCPOrTotalROCPRevenueLimit"), v("PyAmountRocp"), v("ExcessLocalIncome"),
                     v("EntitlementOfExcessLocalIncome")}));
            const Variant sarlg = v("StatewideAverageRevenueLimitGrowth");
            const bool isZero = !sarlg.isNull() && !sarlg.isEmpty() && sarlg.toDouble() == 0;
            set(r, "AmountPerADA", isZero ? zero : div(v("ROCPRevenueLimit"), sarlg));
        });
}

// The key row is the first row here, not the current one as in CalculateRocpAll. Columns set to
// zero are written before the formulas that read them, so values left in them by an earlier
// calculation do not enter the result. RLperExcessADA is the one operand taken from the row as it
// stands.
bool CalculateRocpAllSmall(db::Recordset& CurrentValues, const ParamCollection* /*Params*/) {
    return RunWorksheet(
        CurrentValues, KeyRowVariant::FirstRow, [](WorksheetFrame& f) { f.param(); },
        [](WorksheetFrame& f, db::Recordset& r) {
            auto v = [&](const char* c) { return col(r, c); };
            const Variant zero(0);
            set(r, "EstAnnADA", zero);
            set(r, "CYROCPADASS", zero);
            set(r, "BaseADA", sub(v("EstAnnADA"), v("CYROCPADASS")));
            set(r, "FundedROCPADA", zero);
            set(r, "TotAnnROCPADA", zero);
            set(r, "CYBaseADA",
                ifLess(v("BaseADA"), v("FundedROCPADA"), sub(v("BaseADA"), v("TotAnnROCPADA")),
                       sub(v("FundedROCPADA"), v("TotAnnROCPADA"))));
            set(r, "ExcessADA", sub(sub(v("EstAnnADA"), v("CYROCPADASS")), v("CYBaseADA")));
            // A second set replaces the difference only when it is negative, so -2 becomes 0. This
            // has to come before RLforExcessADA, where a negative ADA would lower the revenue
            // limit.
            if (less(v("ExcessADA"), zero)) set(r, "ExcessADA", zero);
            set(r, "PYFundedADA", zero);
            set(r, "BaseADAPrev", v("BaseADA"));
            set(r, "StateAvgRLADA", f.param().get("EstStateRocp"));
            // ROCPBRL1 and ROCPBRL2 must be in place before ROCPRLperADA compares them; being
            // equal, they lead to its second choice, ROCPBRL2 plus the COLA.
            for (const char* c : {"ROCPRL1", "ROCPRL2", "ROCPBRL1", "ROCPBRL2"}) set(r, c, zero);
            set(r, "COLA", f.param().get("COLADIS"));
            set(r, "ROCPRLperADA",
                ifLess(v("ROCPBRL1"), v("ROCPBRL2"), add({v("ROCPBRL1"), v("COLA")}), add({v("ROCPBRL2"), v("COLA")})));
            set(r, "RLperBaseADA", ifGreater(v("StateAvgRLADA"), v("ROCPRLperADA"), v("StateAvgRLADA"), v("ROCPRLperADA")));
            set(r, "RLforBaseADA",
                ifLess(v("CYBaseADA"), v("BaseADAPrev"), mul(v("CYBaseADA"), v("RLperBaseADA")),
                             mul(v("BaseADAPrev"), v("RLperBaseADA"))));
            set(r, "RLforExcessADA",
                greater(v("RLperExcessADA"), zero) ? mul(v("RLperExcessADA"), v("ExcessADA")) : zero);
            set(r, "ROCPRL", add({v("RLforExcessADA"), v("RLforBaseADA")}));
            set(r, "TotSmallHighSchlAll", zero);
            set(r, "SmallROCPRL", add({v("ROCPRL"), v("TotSmallHighSchlAll")}));
        });
}

// Copies the school's figures into the row, looks up the required employees and the allocation
// from the same ADA, and scales the allocation by how far the staffing requirement is met. The
// school is read once, by the first row's keys, so all rows passed get the same school's figures.
bool CalculateRocpAllSmallSchl(db::Recordset& CurrentValues, const ParamCollection* /*Params*/) {
    // Declared outside both steps because the first fills it and the second reads it; both capture
    // it by reference.
    std::unique_ptr<FirstRow> school;
    return RunWorksheet(
        CurrentValues, KeyRowVariant::FirstRow,
        [&](WorksheetFrame& f) {
            school = std::make_unique<FirstRow>(f.read("RocpSchool", Clause::School));
            // Stops the worksheet before any row is written when the school has no RocpSchool row,
            // so the row step can use the pointer without testing it.
            if (!school->found()) throw VbError(3021, QStringLiteral("No current record."));
        },
        [&](WorksheetFrame&, db::Recordset& r) {
            auto v = [&](const char* c) { return col(r, c); };
            set(r, "ActualEstimatedADAGrades9to12InTheSchool", school->get("TotalGrades9to12ADASmallHighSchool"));
            set(r, "ConcurrentlyEnrolledAnnualROPADAInTheSmallSchool", school->get("PriorYearConcurrentlyEnrolledAnnualROCP"));
            set(r, "EstimatedAnnualConcurrentlyEnrolledROPADAInTheSchool",
                school->get("ConcurrentlyEnrolledAnnualROCPADASmallHighSchool"));
            set(r, "FullTimeEquivalentCertifiedROPEmployeesAtSchool",
                school->get("NumberROCPCertifiedEmployeesSmallHighSchool"));
            // The ADA box left empty counts 0 (band 1), as on the form's rules.
            const double ada = nz(v("ActualEstimatedADAGrades9to12InTheSchool")).toDouble();
            // Outside every band: no employees required and no allocation.
            const bands::RocpBand* band = bands::rocpBand(ada);
            // band is null when the ADA lies outside the table, so it is tested before employees
            // is read.
            const Variant required(band ? band->employees : 0.0);
            set(r, "FullTimeEquivalentCertifiedROPEmployeesRequiredForFullFund", required);
            const Variant atSchool = v("FullTimeEquivalentCertifiedROPEmployeesAtSchool");
            // Remains 0 only when nothing is required and the staff count is Null or negative.
            // Otherwise, 2 employees with 1 required give 1, and 0.5 with 2 required give 0.25,
            // which turns an allocation of 40000 into 10000.
            Variant proration(0);
            // Any outcome other than Less counts as full staffing, so Null has to be excluded
            // before the comparison. Staff above the requirement is capped at 1.
            if (!atSchool.isNull() && vb::compare(atSchool, required) != vb::CmpResult::Less)
                proration = Variant(1);
            else if (required.toDouble() != 0)
                proration = div(atSchool, required);
            set(r, "EmployeeProration", proration);
            // The allocation bands have edges of their own (0, 50, 100, ...).
            set(r, "SmallSchoolROPServiceAllocation", Variant(double(bands::rocpServiceAllocation(ada).value_or(0))));
            set(r, "ProratedSmallROPServiceAllocation",
                mul(v("EmployeeProration"), v("SmallSchoolROPServiceAllocation")));
        });
}

bool CalculateGATE_ALL(db::Recordset& CurrentValues, const ParamCollection* /*Params*/) {
    // Built on the first call and kept for later ones; being static, it is usable in the lambdas
    // without a capture. 12 and 30 pupils give a total of 42.
    static const std::vector<ColumnTotal> totals = {
        {"TotalADAElementary", {"NO_PUPILS_ONE_SEMESTER", "NO_PUPILS_TWO_SEMESTER"}}};
    return RunCalculation(CurrentValues, [](db::Recordset& rows) {
        ForEachRow(rows, [&] { AssignColumnTotals(rows, totals); });
    });
}

}  // namespace pd::srv::calculation
