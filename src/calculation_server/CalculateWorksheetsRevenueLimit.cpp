/*
 * Computes the district revenue limit with its supporting worksheets, and the county revenue
 * limit. A calculation hands RunWorksheet two steps: the first reads the source values into
 * locals, the second fills the row from them, each total built from columns set just before it.
 * The worksheets feed each other through their rows. CalculateDistRevLt takes results of the four
 * other district calculations here, and three of those, CalculateRevCalc, CalculateOneTime and
 * CalculateBAidGAdj, take columns of DistRevLt in turn. So the rows must exist beforehand, and the
 * order of runs decides which figures a calculation sees.
 */
#include "calculation_server/CalculateWorksheetsRevenueLimit.h"

#include "calculation_server/CalculateSmallSchools.h"
#include "calculation_server/WorksheetFrame.h"

#include <QHash>
#include <tuple>
#include <initializer_list>

namespace pd::srv::calculation {

using namespace ws;

namespace {

// The source values a worksheet copies, read before anything is written: a
// missing row or column fails here, with the worksheet untouched.
class Sources {
public:
    // The name is a label for looking the value up later; it does not choose the row, which the
    // caller passes. Taking the same label and column twice keeps the later value.
    void take(const char* name, const FirstRow& row, std::initializer_list<const char*> columns) {
        for (const char* c : columns) m_values.insert(key(name, c), row.get(c));
    }
    // Values whose emptiness the formula itself gives a meaning: as stored,
    // empty included; a missing row still fails.
    void stored(const char* name, const FirstRow& row, std::initializer_list<const char*> columns) {
        // Uses the plain stored value instead of get, so an empty column reaches the formula as
        // empty. The caller must then test for it before doing arithmetic, as CalculateBAidGAdj
        // does for B-10.
        for (const char* c : columns) m_values.insert(key(name, c), row.stored(c));
    }
    // Values only shown: as stored, empty included.
    void show(const char* name, const FirstRow& row, std::initializer_list<const char*> columns) {
        for (const char* c : columns) m_values.insert(key(name, c), row.shown(c));
    }
    // Values only shown, of a row that must be there: without the row the
    // first of them fails as a read of it does; an empty value is shown empty.
    void showOfRow(const char* name, const FirstRow& row, std::initializer_list<const char*> columns) {
        for (const char* c : columns) m_values.insert(key(name, c), row.found() ? row.shown(c) : row.get(c));
    }
    // A label and column that were not read beforehand give a default Variant, not an error. A
    // misspelt name in a write step therefore goes unnoticed here, so every lookup must match a
    // column listed in the read step.
    Variant operator()(const char* name, const char* column) const { return m_values.value(key(name, column)); }

private:
    // The column is folded to upper case and the label is not: "Param" with "BasicAidFactor" gives
    // "Param.BASICAIDFACTOR". A lookup may differ from the read in the case of the column, but not
    // in that of the label.
    static QString key(const char* name, const char* column) {
        return QLatin1String(name) + u'.' + QString::fromLatin1(column).toUpper();
    }
    QHash<QString, Variant> m_values;
};

// A computed column summed over the district's rows; a sum over no rows is
// 0, a row left empty fails by name.
Variant sumOrZero(WorksheetFrame& f, const char* table, const char* column) {
    // The District clause limits the sum to the rows of the district being computed.
    const Variant v = f.computedSum(table, column, Clause::District);
    // Both null and empty count as no rows, so that a district without such rows adds 0 to its
    // totals instead of leaving them without a value.
    return v.isNull() || v.isEmpty() ? Variant(0) : v;
}

}  // namespace

// The rate is the prior year's base revenue limit per ADA plus an inflation amount that is added,
// not multiplied: 5000 and 150 give 5150. CalculateRevCalc stores this as B-3, from where
// CalculateDistRevLt takes it to price the ADA, so a change here moves the whole district revenue
// limit.
Variant baseRevenueLimitPerAda(WorksheetFrame& f) {
    // Each read raises before the sum is begun.
    const Variant priorYear = f.preload(3).get("PYBaseRevLtADA");
    const Variant inflation = f.param().get("InflIncrease");
    return add({priorYear, inflation});
}

// Prices the ADA at the given rate and adds the elementary and high small school allowances. The
// cents step is applied to the product alone, before the allowances are added. With an ADA of 100,
// a rate of 5150 and allowances of 2000 and 0 the total is 517000.
Variant totalWithSmallSchools(WorksheetFrame& f, const Variant& revenueLimitAda, const Variant& perAda) {
    const auto [elementary, high] = smallSchoolAllowances(f);
    return add({cents(mul(revenueLimitAda, perAda)), elementary, high});
}

// The write step runs down the worksheet: base limit with small schools, revenue limit, total with
// adjustments, state aid portion, floor, total state aid. Each line reads columns set above it, so
// the order of the set calls matters. TotChartBGFund and BasicAidChoRev are not set here; they are
// the row's own values and must be in it before the run.
bool CalculateDistRevLt(db::Recordset& CurrentValues, const ParamCollection*) {
    Sources s;
    // These are computed, not copied from a column, so they sit beside the Sources. They are
    // declared out here because the read step fills them and the write step uses them.
    Variant allNses, allNshs, nschsRev;
    return RunWorksheet(
        CurrentValues, KeyRowVariant::CurrentRow,
        [&](WorksheetFrame& f) {
            // are only shown: an empty one is shown empty, but a
            // year without state parameters is not computed.
            s.showOfRow("Param", f.param(), {"BasicAidFactor", "TotStAidPortrevLt"});
            // RegChartADA is the ADA priced at the base rate in TotBaseRevLt, and the same figure
            // is line B-1 of the basic aid worksheet in CalculateBAidGAdj.
            s.take("BrlSdRlada", f.worksheet("BrlSdRlada"), {"RegChartADA"});
            s.take("DistMeals", f.worksheet("DistMeals"), {"MealsNedy"});
            s.take("PersSfty", f.worksheet("PersSfty"), {"PersTotPersAdj", "SftyTotPersAdj"});
            s.take("FundsTr", f.worksheet("FundsTr"), {"TotCoeTrans"});
            s.take("DistBTS", f.worksheet("DistBTS"), {"IncFund2"});
            // ProOneTimeAdj is the last line of CalculateOneTime, which itself reads LongDayYrPen
            // of this worksheet. That column is a plain copy from the district form, so it does
            // not depend on the adjustment taken here.
            s.take("OneTime", f.worksheet("OneTime"), {"ProOneTimeAdj"});
            // CalculateBAidGAdj reads BasicAidGuarant back from this worksheet, where it is a copy
            // of BaAidGuarantee. Its TotBAGAdj therefore rests on the guarantee this row held when
            // that calculation ran.
            s.take("BAidGAdj", f.worksheet("BAidGAdj"), {"BaAidGuarantee", "TotBAGAdj"});
            s.take("DistrictLimitK12", f.form("DistrictLimitK12"),
                   {"RevenueLimitAdjustmentpursuantLongerDay", "RevenueLimitAdjustmentpursuantExcessRocp"});
            // Line A-4 of the adjustment worksheet, its total.
            s.take("RevLtAdj", f.worksheet("RevLtAdj"), {"Total"});
            s.take("DistLoRev", f.worksheet("DistLoRev"), {"TotLocRev"});
            // These three results of CalculateRevCalc do not depend on TotRevLt, although that
            // calculation reads it. Running it first gives this worksheet a current rate; its
            // BasicTot then follows a new TotRevLt when it is run again.
            s.take("RevCalc", f.worksheet("RevCalc"), {"TotBaseRevLt", "TotClassSizeAdj", "TotUnEmpRev"});
            // The tie assigns to the variables declared outside the step. A structured binding, as
            // in totalWithSmallSchools, would make new locals here and leave the write step with
            // unset values.
            std::tie(allNses, allNshs) = smallSchoolAllowances(f);
            nschsRev = sumOrZero(f, "BrlSdNschs", "TotNSCHSRev");
        },
        [&](WorksheetFrame&, db::Recordset& r) {
            set(r, "BaseRevLt", s("RevCalc", "TotBaseRevLt"));
            set(r, "RevLtADA", s("BrlSdRlada", "RegChartADA"));
            set(r, "TotBaseRevLt", mul(col(r, "RevLtADA"), col(r, "BaseRevLt")));
            set(r, "AllNSES", allNses);
            set(r, "AllNSHS", allNshs);
            set(r, "NSCHSRev", nschsRev);
            set(r, "TotBaseRevLtNss", add({col(r, "TotBaseRevLt"), col(r, "AllNSES"), col(r, "AllNSHS")}));
            set(r, "Meals", s("DistMeals", "MealsNedy"));
            set(r, "OneTimeRevAdj", s("OneTime", "ProOneTimeAdj"));
            set(r, "RevLtAdj", s("RevLtAdj", "Total"));
            set(r, "BTSIncFund", s("DistBTS", "IncFund2"));
            set(r, "ClassSizePen", s("RevCalc", "TotClassSizeAdj"));
            set(r, "RevLt", add({col(r, "TotBaseRevLtNss"), col(r, "Meals"), col(r, "OneTimeRevAdj"),
                                 col(r, "RevLtAdj"), col(r, "ClassSizePen")}));
            set(r, "UnEmpRev", s("RevCalc", "TotUnEmpRev"));
            set(r, "LongDayYrPen", s("DistrictLimitK12", "RevenueLimitAdjustmentpursuantLongerDay"));
            set(r, "ExcROCPRes", s("DistrictLimitK12", "RevenueLimitAdjustmentpursuantExcessRocp"));
            set(r, "PERSAdj", s("PersSfty", "PersTotPersAdj"));
            set(r, "PERSSchlSaf", s("PersSfty", "SftyTotPersAdj"));
            set(r, "TotCtyTrans", s("FundsTr", "TotCoeTrans"));
            // A-20 totals the revenue limit A-12 (which holds A-11) with its
            // adjustments.
            set(r, "TotRevLt", add({col(r, "RevLt"), col(r, "UnEmpRev"), col(r, "NSCHSRev"),
                                    col(r, "LongDayYrPen"), col(r, "ExcROCPRes"), col(r, "PERSAdj"),
                                    col(r, "PERSSchlSaf"), col(r, "TotCtyTrans")}));
            set(r, "LocRev", s("DistLoRev", "TotLocRev"));
            // A-23, the state aid portion: the revenue limit less the local
            // revenue that pays part of it, plus the charter block grant.
            set(r, "StPortRevLt", add({sub(col(r, "TotRevLt"), col(r, "LocRev")), col(r, "TotChartBGFund")}));
            set(r, "BasicAidFactor", s("Param", "BasicAidFactor"));
            set(r, "BasicAidGuarant", s("BAidGAdj", "BaAidGuarantee"));
            set(r, "StAidBfAdjFactor", s("Param", "TotStAidPortrevLt"));
            // A-27, the basic aid floor of 2400.
            const Variant port = col(r, "StPortRevLt");
            // Both amounts are read after their columns were set above, so the comparison works on
            // this run's figures.
            const Variant guarantee = col(r, "BasicAidGuarant");
            const Variant floor(2400);
            // Picks the largest of the three amounts. A portion of 3000 and a guarantee of 2900
            // give 3000; 1000 and 2500 give 2500; 2000 and 1500 give the floor, 2400. The
            // comparisons are strict, but a tie falls through to an equal amount, so the result is
            // the same. A negative portion, when local revenue exceeds the limit, is replaced here
            // as well.
            if (greater(port, guarantee) && greater(port, floor)) set(r, "StAidRevLtBfAdj", port);
            else if (greater(guarantee, floor)) set(r, "StAidRevLtBfAdj", guarantee);
            else set(r, "StAidRevLtBfAdj", floor);
            set(r, "BasicAdiGuarAdj", s("BAidGAdj", "TotBAGAdj"));
            set(r, "TotStAidPortrevLt", add({col(r, "StAidRevLtBfAdj"), col(r, "BasicAdiGuarAdj")}));
            set(r, "TotStateAid", add({col(r, "TotStAidPortrevLt"), col(r, "BasicAidChoRev")}));
        });
}

// Supplies the rate per ADA, the class size adjustment and the unemployment revenue to
// CalculateDistRevLt, and BasicTot to CalculateBAidGAdj. ChartGenEntit and ActUnEmpExp are the
// row's own entries and are added as they stand. Since C-1 is set to 0, the class size adjustment
// C-2 comes out as 0 whatever the rate.
bool CalculateRevCalc(db::Recordset& CurrentValues, const ParamCollection*) {
    Sources s;
    Variant perAda;
    return RunWorksheet(
        CurrentValues, KeyRowVariant::FirstRow,
        [&](WorksheetFrame& f) {
            // TotRevLt goes into BasicTot and into nothing else here. After the district revenue
            // limit changes, this worksheet has to run again before CalculateBAidGAdj can see the
            // new total.
            s.take("DistRevLt", f.worksheet("DistRevLt"), {"TotRevLt"});
            // The two parts of the rate are read here to be shown as B-1 and B-2. They must stay
            // the same columns that baseRevenueLimitPerAda adds, or B-3 would no longer be the sum
            // of the lines above it.
            s.take("Preload", f.preload(3), {"PYBaseRevLtADA"});
            s.take("Param", f.param(), {"InflIncrease"});
            s.take("DistrictLimitK12", f.form("DistrictLimitK12"), {"UnemploymentInsurance"});
            // Computed in the read step, so that a failing read inside it stops the run before the
            // row is written.
            perAda = baseRevenueLimitPerAda(f);
        },
        [&](WorksheetFrame&, db::Recordset& r) {
            set(r, "TotRevLmt", s("DistRevLt", "TotRevLt"));
            set(r, "BasicTot", add({col(r, "TotRevLmt"), col(r, "ChartGenEntit")}));
            set(r, "PYBaseRevLtADA", s("Preload", "PYBaseRevLtADA"));                         // B-1
            set(r, "InflIncrease", s("Param", "InflIncrease"));                               // B-2
            set(r, "TotBaseRevLt", perAda);                                                   // B-3
            set(r, "ClassSizePen", Variant(0));                                               // C-1
            set(r, "TotClassSizeAdj", mul(col(r, "TotBaseRevLt"), col(r, "ClassSizePen")));   // C-2
            set(r, "UnEmpIns", s("DistrictLimitK12", "UnemploymentInsurance"));               // D-1
            set(r, "TotUnEmpRev", add({col(r, "UnEmpIns"), col(r, "ActUnEmpExp")}));          // D-3
        });
}

// Adds three signed amounts of the district form; a loss lowers the total. With -500, 200 and 100
// the total is -200, which CalculateDistRevLt adds into RevLt.
bool CalculateRevLtAdj(db::Recordset& CurrentValues, const ParamCollection*) {
    Sources s;
    return RunWorksheet(
        CurrentValues, KeyRowVariant::FirstRow,
        [&](WorksheetFrame& f) {
            s.take("DistrictLimitK12", f.form("DistrictLimitK12"),
                   {"InterdistrictAttendanceAgreementsGainOrLoss", "Amount", "OtherRevenueLimitAdjustment"});
        },
        [&](WorksheetFrame&, db::Recordset& r) {
            set(r, "GainLoss", s("DistrictLimitK12", "InterdistrictAttendanceAgreementsGainOrLoss"));
            set(r, "AdjAmt", s("DistrictLimitK12", "Amount"));
            set(r, "OtherAdj", s("DistrictLimitK12", "OtherRevenueLimitAdjustment"));
            set(r, "Total", add({col(r, "GainLoss"), col(r, "AdjAmt"), col(r, "OtherAdj")}));
        });
}

// Works as a chain in which each column feeds the next. With a PYBaseRevLtADA of 5000 and a
// LongDayYrPen of 100, BaseRevLtAdj is 4900; an OtherRevenueLimitAdjustment of 5000 leaves 100 in
// TotAdjADA. Over a total ADA of 90 + 5 + 5 = 100 the adjustment is 10000, and a ProOneTimeFactor
// of 0.5 makes ProOneTimeAdj 5000.
bool CalculateOneTime(db::Recordset& CurrentValues, const ParamCollection*) {
    Sources s;
    return RunWorksheet(
        CurrentValues, KeyRowVariant::FirstRow,
        [&](WorksheetFrame& f) {
            s.take("RevCalc", f.worksheet("RevCalc"), {"PYBaseRevLtADA"});
            s.take("DistRevLt", f.worksheet("DistRevLt"), {"LongDayYrPen"});
            s.take("DistrictLimitK12", f.form("DistrictLimitK12"), {"OtherRevenueLimitAdjustment"});
            // All four counts end up in TotADAUseOneTime, the last two first joined in SmElemHigh.
            s.take("BrlSdRlada", f.worksheet("BrlSdRlada"), {"TotP2ADA", "AnnNonPubADA", "ElemAda", "HighADA"});
            s.take("Param", f.param(), {"ProOneTimeFactor"});
        },
        [&](WorksheetFrame&, db::Recordset& r) {
            set(r, "K12P1BaseRevLt", s("RevCalc", "PYBaseRevLtADA"));
            set(r, "AmtPerAda", s("DistRevLt", "LongDayYrPen"));
            set(r, "BaseRevLtAdj", sub(col(r, "K12P1BaseRevLt"), col(r, "AmtPerAda")));
            set(r, "BaseRevLtType", s("DistrictLimitK12", "OtherRevenueLimitAdjustment"));
            set(r, "TotAdjADA", sub(col(r, "BaseRevLtType"), col(r, "BaseRevLtAdj")));
            set(r, "RegRevLtADA", s("BrlSdRlada", "TotP2ADA"));
            set(r, "AnnNonpubADA", s("BrlSdRlada", "AnnNonPubADA"));
            set(r, "SmElemHigh", add({s("BrlSdRlada", "ElemAda"), s("BrlSdRlada", "HighADA")}));
            set(r, "TotADAUseOneTime", add({col(r, "RegRevLtADA"), col(r, "AnnNonpubADA"), col(r, "SmElemHigh")}));
            set(r, "Adjustment", mul(col(r, "TotAdjADA"), col(r, "TotADAUseOneTime")));
            set(r, "ProOneTimeFactor", s("Param", "ProOneTimeFactor"));
            set(r, "ProOneTimeAdj", mul(col(r, "Adjustment"), col(r, "ProOneTimeFactor")));
        });
}

// Section A finds the state aid left after local revenue, section B the guarantee and its
// adjustment, and C-1 decides whether the adjustment applies. CalculateDistRevLt takes B-6 and
// C-1, so this worksheet must be run again when the ADA, local revenue or BasicTot changes.
bool CalculateBAidGAdj(db::Recordset& CurrentValues, const ParamCollection*) {
    Sources s;
    return RunWorksheet(
        CurrentValues, KeyRowVariant::FirstRow,
        [&](WorksheetFrame& f) {
            // Local revenue is subtracted from BasicTot without a lower limit, so TotStAidPort can
            // be negative.
            s.take("DistLoRev", f.worksheet("DistLoRev"), {"TotLocRev"});
            s.take("RevCalc", f.worksheet("RevCalc"), {"BasicTot"});
            s.take("BrlSdRlada", f.worksheet("BrlSdRlada"), {"RegChartADA", "ADABgEhs", "ADABgURes", "ADABgCounty"});
            // Here PriorYearBaseADA serves as the rate that multiplies the ADA in B-5 and B-6, and
            // PriorYearGrowthFunding as the minimum amount in B-7. An ADA of 1060 at 120 gives
            // 127200; against a minimum of 130000, B-8 becomes 130000.
            s.take("Param", f.param(), {"PriorYearBaseADA", "PriorYearGrowthFunding"});
            // An empty district guarantee makes B-10 empty and so C-1 0.
            s.stored("DistRevLt", f.worksheet("DistRevLt"), {"BasicAidGuarant"});
        },
        [&](WorksheetFrame&, db::Recordset& r) {
            set(r, "TotLocRev", s("DistLoRev", "TotLocRev"));
            set(r, "TotStAidPort", sub(s("RevCalc", "BasicTot"), col(r, "TotLocRev")));
            // B-1 is the revenue limit ADA worksheet's A-27 (A-20 + A-21 + A-24):
            // the charter revenue limit ADA and a unified district's
            // non-resident block grant ADA are in it, so B-2 and B-3 add only
            // the block grant ADA it leaves out, and B-4 counts each line of
            // once.
            set(r, "TotalADA", s("BrlSdRlada", "RegChartADA"));                                         // B-1
            set(r, "ElemHigh", s("BrlSdRlada", "ADABgEhs"));                                            // B-2: A-22
            set(r, "UnifNonRes", add({s("BrlSdRlada", "ADABgURes"), s("BrlSdRlada", "ADABgCounty")}));  // B-3: A-23 + A-25
            set(r, "TotBaAidADA", add({col(r, "TotalADA"), col(r, "ElemHigh"), col(r, "UnifNonRes")}));  // B-4
            set(r, "BasicAidFactor", s("Param", "PriorYearBaseADA"));                                   // B-5
            set(r, "BaAidGuarantee", mul(col(r, "TotBaAidADA"), col(r, "BasicAidFactor")));             // B-6
            set(r, "BAMinGuarantee", s("Param", "PriorYearGrowthFunding"));                             // B-7
            set(r, "AllowAdjust", greater(col(r, "BaAidGuarantee"), col(r, "BAMinGuarantee"))
                                      ? col(r, "BaAidGuarantee")
                                      : col(r, "BAMinGuarantee"));                                      // B-8
            set(r, "BAGuarantee", s("DistRevLt", "BasicAidGuarant"));                                   // B-9
            set(r, "IBAGuarantAdj", col(r, "BAGuarantee").isNull()
                                        ? Variant::null()
                                        : sub(col(r, "BAGuarantee"), col(r, "AllowAdjust")));           // B-10
            // Null means that the district guarantee was empty; the test comes first, and C-1
            // becomes a plain 0. Otherwise the adjustment applies when the state aid is strictly
            // above B-8. With B-8 at 130000 and a guarantee of 127200, B-10 is -2800: state aid of
            // 140000 carries the -2800 over, while state aid of exactly 130000 gives 0.
            const Variant initial = col(r, "IBAGuarantAdj");
            set(r, "TotBAGAdj", !initial.isNull() && greater(col(r, "TotStAidPort"), col(r, "AllowAdjust"))
                                    ? initial
                                    : Variant(0));                                                      // C-1
        });
}

// Builds the county total in stages: rates and amounts of section A, the limit B-5, state aid C-6
// after other sources, other income D-14, and the grand total E-1. OtPurpADA, MinTeachSal,
// UnEmpIns7576, AdultEdRev and CommSchlAccc are not set here; they are the row's own entries and
// must be in it before the run.
bool CalculateCtyRevLmt(db::Recordset& CurrentValues, const ParamCollection*) {
    Sources s;
    return RunWorksheet(
        CurrentValues, KeyRowVariant::CurrentRow,
        [&](WorksheetFrame& f) {
            // COLA is a multiplier here, unlike the inflation amount that baseRevenueLimitPerAda
            // adds: a rate of 5000 and a COLA of 1.02 give 5100. The other two columns price the
            // clock hours D-3 and the ADA D-9.
            s.take("Param", f.param(), {"COLA", "AppPgmFactor", "StatewideAverageRevenueLimitGrowth"});
            s.take("Preload", f.preload(2), {"PYBaseRevLtADA11", "PYAnnADA", "PYBaseRevLtADAOt", "PYAmt", "PYAmt1"});
            s.take("CtySpClass", f.worksheet("CtySpClass"),
                   {"TotPrevSect", "VocMultiplyres", "SumOfPreTwo"});
            s.take("CtyPersSfty", f.worksheet("CtyPersSfty"), {"PersTotPersAdj"});
            s.take("CtyLocRev", f.worksheet("CtyLocRev"), {"TotCtyLocRev"});
            s.take("CtyCds", f.worksheet("CtyCds"), {"TotCDSRevLtFund", "AddlnFund", "TotCommDaySchlAddln"});
            // TotBTS becomes IncFundTot and enters AdjrevLt, so it counts toward the revenue limit
            // B-5 and not toward the other income D-14.
            s.take("CtyBts", f.worksheet("CtyBts"), {"TotBTS"});
            s.take("CtySuppIns", f.worksheet("CtySuppIns"), {"TotCoreFundAdj", "TotRetnFund"});
            // Elementary and high counts are read separately and added in the write step, the
            // first pair to D-3 and the second to D-9.
            s.take("AttCoe", f.form("AttCoe"),
                   {"ADAStudentsonFulltimeIndependentStudyElementary", "ADAStudentsonFulltimeIndependentStudyHigh",
                    "SpecializedSchoolsElementary", "SpecializedSchoolsHigh"});
            s.take("CountyRevenueLimitFormO", f.form("CountyRevenueLimitFormO"),
                   {"ExcessEducationRevenueAugmentationFund", "ReceiptsCountyBoardSupervisors",
                    "FederalCategoricalAidOtherThanSpecialEducation", "Expenditure", "PaymentsRequired"});
            // This is line D-3 of CalculateRevCalc, the insurance plus the actual expense, so that
            // worksheet must be up to date before this one runs.
            s.take("RevCalc", f.worksheet("RevCalc"), {"TotUnEmpRev"});
        },
        [&](WorksheetFrame&, db::Recordset& r) {
            set(r, "ColaFact", s("Param", "COLA"));
            // Source and target columns share their names, so one list serves both. A column added
            // here must also be in the Preload list of the read step, or the lookup yields a
            // default Variant.
            for (const char* c : {"PYBaseRevLtADA11", "PYAnnADA", "PYBaseRevLtADAOt", "PYAmt", "PYAmt1"})
                set(r, c, s("Preload", c));
            // A-1, the special schools and classes: each section's total once,
            // B-12 (which holds A-22 and with it ), B-16 and C-8.
            set(r, "TotSpSchlClass", add({s("CtySpClass", "TotPrevSect"), s("CtySpClass", "VocMultiplyres"),
                                          s("CtySpClass", "SumOfPreTwo")}));
            set(r, "TransEdCalssRevLt", s("CtySpClass", "SumOfPreTwo"));                                         // D-12
            set(r, "AmtsRep", s("CtyPersSfty", "PersTotPersAdj"));                                               // B-4
            set(r, "StateAidPort", s("CtyLocRev", "TotCtyLocRev"));                                              // C-1
            set(r, "RevLtFund", s("CtyCds", "TotCDSRevLtFund"));
            set(r, "AddlnFund", s("CtyCds", "AddlnFund"));                                                       // D-6
            set(r, "AdjAmtCty", s("CtyCds", "TotCommDaySchlAddln"));                                             // D-13
            set(r, "IncFundTot", s("CtyBts", "TotBTS"));
            set(r, "CorePgmFund", s("CtySuppIns", "TotCoreFundAdj"));                                            // D-7
            set(r, "RemPgmFund", s("CtySuppIns", "TotRetnFund"));                                                // D-8
            set(r, "AppClockHr", add({s("AttCoe", "ADAStudentsonFulltimeIndependentStudyElementary"),
                                      s("AttCoe", "ADAStudentsonFulltimeIndependentStudyHigh")}));               // D-3
            set(r, "EstAnnADA", add({s("AttCoe", "SpecializedSchoolsElementary"),
                                     s("AttCoe", "SpecializedSchoolsHigh")}));                                   // D-9
            set(r, "ExEraf", s("CountyRevenueLimitFormO", "ExcessEducationRevenueAugmentationFund"));             // C-2
            set(r, "RecptCtyBrd", s("CountyRevenueLimitFormO", "ReceiptsCountyBoardSupervisors"));               // C-3
            set(r, "FedCatAid", s("CountyRevenueLimitFormO", "FederalCategoricalAidOtherThanSpecialEducation"));  // C-4
            set(r, "Bills", s("CountyRevenueLimitFormO", "Expenditure"));                                        // D-1
            set(r, "Payreq", s("CountyRevenueLimitFormO", "PaymentsRequired"));                                  // D-2
            set(r, "UnEmpIns", s("RevCalc", "TotUnEmpRev"));                                                     // B-1
            // are rates per ADA: they keep their decimals, and only
            // the amounts priced by them are held in cents.
            set(r, "BaseRevLtAADA", mul(col(r, "PYBaseRevLtADA11"), col(r, "ColaFact")));
            set(r, "DistSerrevLt", mul(col(r, "BaseRevLtAADA"), col(r, "PYAnnADA")));
            set(r, "OtBaseRevLTADA", mul(col(r, "PYBaseRevLtADAOt"), col(r, "ColaFact")));
            // A-8 OtPurpADA and A-11 MinTeachSal are the row's own boxes: empty counts 0.
            set(r, "OtMultresult", mul(col(r, "OtBaseRevLTADA"), nz(col(r, "OtPurpADA"))));
            set(r, "MinAmtEst", mul(col(r, "PYAmt"), nz(col(r, "MinTeachSal"))));
            set(r, "AmtRep", mul(col(r, "PYAmt1"), col(r, "ColaFact")));
            set(r, "AdjrevLt", add({col(r, "DistSerrevLt"), col(r, "OtMultresult"), col(r, "IncFundTot")}));
            // The cost over the UnEmpIns7576 base counts when it is positive, and a decrease does
            // not lower the revenue limit. Costs of 1500 against a base of 1200 add 300; costs of
            // 900 against the same base give -300 and so add 0.
            const Variant increase = sub(col(r, "UnEmpIns"), col(r, "UnEmpIns7576"));
            set(r, "AddlnCost", less(increase, Variant(0)) ? Variant(0) : increase);                            // B-3
            set(r, "TotRevLt", add({col(r, "AdjrevLt"), col(r, "AddlnCost"), col(r, "AmtsRep")}));               // B-5
            set(r, "TotSourrev", add({col(r, "ExEraf"), col(r, "RecptCtyBrd"), col(r, "FedCatAid")}));           // C-5
            set(r, "AppPgmAid", mul(col(r, "AppClockHr"), s("Param", "AppPgmFactor")));                          // D-4
            set(r, "StateWideBaserevLt", mul(col(r, "EstAnnADA"), s("Param", "StatewideAverageRevenueLimitGrowth")));  // D-10
            set(r, "TotStateAid", sub(col(r, "TotRevLt"), col(r, "TotSourrev")));                                // C-6
            // D-14, the money lines of D-1 to D-13: the clock hours D-3 and the
            // ADA D-9 are counts, priced in D-4 and D-10.
            set(r, "TotOtheCtyInc",
                add({col(r, "Bills"), col(r, "Payreq"), col(r, "AppPgmAid"), col(r, "AdultEdRev"),
                     col(r, "AddlnFund"), col(r, "CorePgmFund"), col(r, "RemPgmFund"), col(r, "StateWideBaserevLt"),
                     col(r, "CommSchlAccc"), col(r, "TransEdCalssRevLt"), col(r, "AdjAmtCty")}));
            set(r, "GrandTotal", add({col(r, "TotStateAid"), col(r, "TotOtheCtyInc")}));                         // E-1
        });
}

}  // namespace pd::srv::calculation
