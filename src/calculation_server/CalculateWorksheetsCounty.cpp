#include "calculation_server/CalculateWorksheetsCounty.h"

#include "calculation_server/WorksheetFrame.h"
#include "foundation/PreloadReader.h"
#include "platform/runtime/VbError.h"

namespace pd::srv::calculation {

using namespace ws;

namespace {

// The reads before the loop: Param and the county office's Preload row.
void readParamAndCountyPreload(WorksheetFrame& f) {
    f.param();
    f.preload(2);
}

}  // namespace

bool CalculateCtyPersSfty(db::Recordset& CurrentValues, const ParamCollection*) {
    return RunWorksheet(
        CurrentValues, KeyRowVariant::FirstRow, [](WorksheetFrame& f) { f.param(); },
        [](WorksheetFrame& f, db::Recordset& r) {
            const FirstRow formO = f.readForRow(r, "CountyRevenueLimitFormO", Clause::School);
            set(r, "PersTotSal", formO.getOrZero("TotalSalary"));
            set(r, "PersFedFund", formO.getOrZero("PositionsSupportedFederalFund"));
            set(r, "PersChildNut", formO.getOrZero("PositionsSupportedFundReceived"));
            set(r, "PersTotSalExcl", formO.getOrZero("PositionsSupportedExtentOfEmployer"));
            set(r, "PersExclusion", add({col(r, "PersFedFund"), col(r, "PersChildNut"), col(r, "PersTotSalExcl")}));
            set(r, "PersTotAdj", sub(col(r, "PersTotSal"), col(r, "PersExclusion")));
            // Los Angeles (19) and San Diego (37) have rates of their own.
            const long county = col(r, "County_ID").toLong();
            set(r, "PersRate", f.param().get(county == 19   ? "PersRateLA"
                                             : county == 37 ? "PersRateSanDiego"
                                                            : "PersRate"));
            set(r, "PersCurrentRate", f.param().get("PersCurrentRate"));
            set(r, "PersChange", sub(col(r, "PersRate"), col(r, "PersCurrentRate")));
            set(r, "PersTotPersAdj", mul(col(r, "PersChange"), col(r, "PersTotAdj")));
        });
}

namespace {

// The county's own property tax lines (tax type 0) and their worksheet columns.
const std::pair<const char*, const char*> kCountyTaxLines[] = {
    {"CtySecTax", "Secured"},
    {"CtyUnsecTax", "Unsecured"},
    {"CtyHOX", "HOX"},
    {"CtyOther", "Subventions"},
    {"CtyDistTimber", "DistributionTimberYieldTax"},
    {"CtyDistPY", "DistributionPriorYearTax"},
    {"CtyReleasePYImp", "ReleasePriorYearTaxImpound"},
    {"CtyPYMon", "PriorYearRestrictedMonie"},
    {"CtySuppIncAss", "SupplementalTax"},
    {"Eraf", "EducationalRevenueAugmentationFund"},
};

// The adjusted revenue limit that the ERAF allowance is computed on.
constexpr double kAdjustedRevenueLimit = 1250;

}  // namespace

bool CalculateCtyLocRev(db::Recordset& CurrentValues, const ParamCollection*) {
    return RunWorksheet(
        CurrentValues, KeyRowVariant::FirstRow, [](WorksheetFrame& f) { f.param(); },
        [](WorksheetFrame& f, db::Recordset& r) {
            const db::Params keys{col(r, "Fiscal_Year"), col(r, "Period_ID"), col(r, "County_ID"),
                                  col(r, "School_District_ID")};
            const QString where = QStringLiteral(" WHERE Fiscal_Year = ? AND Period_ID = ? AND County_ID = ? "
                                                 "AND School_District_ID = ?");
            for (const auto& [column, taxColumn] : kCountyTaxLines)
                set(r, column,
                    nz(f.scalar(QStringLiteral("SELECT SUM(%1) FROM Tax").arg(QLatin1String(taxColumn)) + where +
                                    QStringLiteral(" AND TaxType = 0"),
                                keys)));
            set(r, "MiscFunds", nz(f.scalar(QStringLiteral("SELECT SUM(Total) FROM TaxMisc") + where, keys)));
            Variant total = col(r, "CtySecTax");
            for (const char* c : {"CtyUnsecTax", "CtyHOX", "CtyOther", "CtyDistTimber", "CtyDistPY", "CtyReleasePYImp",
                                  "CtyPYMon", "CtySuppIncAss", "Eraf", "MiscFunds"})
                total = add({total, col(r, c)});
            set(r, "TotPropTax", total);
            set(r, "AdjRevLt", Variant(kAdjustedRevenueLimit));
            // The county office's ratio as the tax allocation reads it, with its one text when it is missing.
            set(r, "SpEdRatio",
                Variant(preload::requiredSpecialEducationRatio(
                    f.connection(), preload::Keys{col(r, "Fiscal_Year"), col(r, "Period_ID"), col(r, "County_ID"),
                                                  col(r, "School_District_ID"), Variant(0)})));
            // The factor, the ERAF amount and the special education share are
            // decimal arithmetic: 1.1 - 1.722 is -0.622, and -0.622 x 1250
            // is -777.5, which rounds to -778.
            set(r, "ProFactor", toDecimal(f.param().get("ProrationFactor")));
            set(r, "ErafAllowFac", toDecimal(sub(col(r, "ProFactor"), col(r, "SpEdRatio"))));
            const Variant factor = col(r, "ErafAllowFac");
            const Variant adjusted = toDecimal(col(r, "AdjRevLt"));
            set(r, "TotErafRevLt", factor.toDouble() == 0 ? Variant(0.0)
                                   : factor.toDouble() > 0 ? toDecimal(div(adjusted, factor))
                                                           : decimalMul({factor, adjusted}));
            set(r, "TotAllowERAF", sub(col(r, "TotErafRevLt"), col(r, "TotPropTax")));
            set(r, "TotSpEdPropTax", decimalMul({toDecimal(col(r, "TotPropTax")), col(r, "SpEdRatio")}));
            set(r, "TotPropOtherSpEd", sub(col(r, "TotPropTax"), col(r, "TotSpEdPropTax")));
            set(r, "TotCtyLocRev", add({col(r, "TotPropTax"), col(r, "TotErafRevLt"), col(r, "TotPropOtherSpEd")}));
        });
}

namespace {

// The sum of two columns of the county office attendance form; 0 without a row.
Variant attPair(const FirstRow& att, const char* a, const char* b) {
    return att.found() ? add({att.get(a), att.get(b)}) : Variant(0);
}

// The same for lines that need the row: without it the read raises.
Variant neededPair(const FirstRow& att, const char* a, const char* b) {
    const Variant first = att.get(a);
    const Variant second = att.get(b);
    return add({first, second});
}

// The additional funding of a CtyCds row: the fifth and sixth hours, capped.
constexpr double kCountyCommunityDaySchoolAda = 80.8;

// The districts a failure names in full; of more, the count and the first ones.
constexpr int kDistrictsNamed = 3;

// Raises when open districts of the row's county and year have no row of the
// district worksheet for the row's period, naming how many and the first few
// (the batch's log lists every one). Only the program's own table names reach
// the statement.
void districtsWithRows(WorksheetFrame& f, db::Recordset& r, const char* table) {
    const Variant lacking = f.scalar(
        QStringLiteral("SELECT group_concat(lea, char(10)) FROM (SELECT l.school_district_name || ' (' || "
                       "l.school_district_id || ')' AS lea FROM ovm_leas l WHERE l.LEA_TYPE = 3 AND "
                       "l.stat_type = 'OPEN' AND l.SCHOOL_ID = 0 AND l.FISCAL_YEAR = ? AND l.COUNTY_ID = ? AND "
                       "NOT EXISTS (SELECT 1 FROM %1 w WHERE w.FISCAL_YEAR = l.FISCAL_YEAR AND w.PERIOD_ID = ? AND "
                       "w.COUNTY_ID = l.COUNTY_ID AND w.SCHOOL_DISTRICT_ID = l.school_district_id) "
                       "ORDER BY l.school_district_name)")
            .arg(QLatin1String(table)),
        {col(r, "Fiscal_Year"), col(r, "County_ID"), col(r, "Period_ID")});
    if (lacking.isNull() || lacking.isEmpty()) return;
    const QStringList names = lacking.toString().split(QLatin1Char('\n'));
    QString named = names.mid(0, kDistrictsNamed).join(QStringLiteral(", "));
    if (names.size() > kDistrictsNamed)
        named = QStringLiteral("%1 districts: %2 and %3 more").arg(names.size()).arg(named).arg(names.size() - kDistrictsNamed);
    throw VbError(err::NoCurrentRecord, notComputedText(table, Variant(named), col(r, "Period_ID")));
}

}  // namespace

bool CalculateCtyCds(db::Recordset& CurrentValues, const ParamCollection*) {
    return RunWorksheet(
        CurrentValues, KeyRowVariant::FirstRow, [](WorksheetFrame& f) { f.param(); },
        [](WorksheetFrame& f, db::Recordset& r) {
            // Without an attendance row the first six lines are 0; the lines
            // from its 5th and 6th hours need the row.
            const FirstRow att = f.formForRow(r, "AttCoe");
            const FirstRow formO = f.readForRow(r, "CountyRevenueLimitFormO", Clause::School);
            const FirstRow& p = f.param();
            set(r, "ManExpCDS", attPair(att, "MandatoryExpelledPupilsElementary", "MandatoryExpelledPupilsHigh"));
            set(r, "AllOthCDS", attPair(att, "AllOtherPupilsElementary", "AllOtherPupilsHigh"));
            set(r, "MandExp5thHr", attPair(att, "Th5hourADAElementary1", "Th5hourADAHigh1"));
            set(r, "MandExp6thHr", attPair(att, "Th6hourADAElementary1", "Th6hourADAHigh1"));
            set(r, "NumPup7thHr", attPair(att, "Th7hourADAElementary", "Th7hourADAHigh"));
            set(r, "NumPup8thHr", attPair(att, "Th8hourADAElementary", "Th8hourADAHigh"));
            set(r, "TotCDSADA", add({col(r, "ManExpCDS"), col(r, "AllOthCDS")}));
            set(r, "JuvStateAvg", p.get("JuvStateAvg"));
            set(r, "TotCDSRevLtFund", decimalMul({col(r, "JuvStateAvg"), col(r, "TotCDSADA")}));
            // B-1 is held in cents; B-2 rounds B-1 less A-5 from the waiver
            // amount as it is priced, before B-1's cents.
            const Variant waiver = formO.found() ? mul(p.get("AppWaiverFactor"), formO.typed("ApprovedWaiverAmount")) : Variant(0);
            set(r, "AppWai", waiver);
            set(r, "RevLtFund", col(r, "TotCDSRevLtFund"));
            // B-2, B-1 less A-5, rounded to a whole number.
            set(r, "CDSRevLtFund", sub(waiver, col(r, "RevLtFund")));
            // The districts' computed totals: every open district of the
            // county has its row (the district batch computes one for each),
            // so a district without one fails by name, as does a district row
            // whose total is empty (not computed).
            districtsWithRows(f, r, "CdsSd");
            set(r, "TotElemHighUnif",
                nz(f.computedSumOfLeas("CdsSd", "TotCommDayAdlFund",
                                       QStringLiteral(" FROM CdsSd WHERE FISCAL_YEAR = ? AND County_ID = ? AND "
                                                      "Period_ID = ?"),
                                       {col(r, "Fiscal_Year"), col(r, "County_ID"), col(r, "Period_ID")},
                                       col(r, "Period_ID"))));
            set(r, "CDSADAGenDist", Variant(kCountyCommunityDaySchoolAda));
            set(r, "CtyADAFundCap", sub(col(r, "TotElemHighUnif"), col(r, "CDSADAGenDist")));
            set(r, "AddFudnRate", p.get("AddFudnRate"));
            set(r, "MaxAddlnFund", mul(col(r, "CtyADAFundCap"), col(r, "AddFudnRate")));
            set(r, "TotMandExpADA", add({col(r, "MandExp5thHr"), col(r, "MandExp6thHr")}));
            set(r, "CommDaySchlFact", p.get("CommDaySchlFact"));
            set(r, "MultTotMandExpADA", decimalMul({col(r, "TotMandExpADA"), col(r, "CommDaySchlFact")}));
            set(r, "AllADA5thHr", neededPair(att, "Th5hourADAElementary2", "Th5hourADAHigh2"));
            set(r, "AllADA6thHr", neededPair(att, "Th6hourADAElementary2", "Th6hourADAHigh2"));
            // D-10, the all other pupils' 5th and 6th hour ADA: D-8 + D-9.
            set(r, "TotAllOtADA", add({col(r, "AllADA5thHr"), col(r, "AllADA6thHr")}));
            set(r, "CommDaySchlAddlnFund", p.get("AddFudnRate"));
            set(r, "MultTotAllOthADAByFact", mul(col(r, "TotAllOtADA"), col(r, "CommDaySchlAddlnFund")));
            set(r, "AddlnFund", add({col(r, "MultTotMandExpADA"), col(r, "MultTotAllOthADAByFact")}));
            set(r, "TotAddlnFund5th6th",
                less(col(r, "MaxAddlnFund"), col(r, "AddlnFund")) ? col(r, "MaxAddlnFund") : col(r, "AddlnFund"));
            set(r, "Tot6thHrInstDay", add({col(r, "NumPup7thHr"), col(r, "NumPup8thHr")}));
            set(r, "AftFull6thHrFundFact", p.get("IncentiveRate"));
            set(r, "TotAftFull6thHourInstDay", mul(col(r, "Tot6thHrInstDay"), col(r, "AftFull6thHrFundFact")));
            set(r, "TotCommDaySchlAddln",
                add({col(r, "CDSRevLtFund"), col(r, "TotAddlnFund5th6th"), col(r, "TotAftFull6thHourInstDay")}));
        });
}

namespace {

// The county office attendance lines of the minimum salary program.
const char* const kCountyBtsAttendance[] = {
    "CountySchoolTuitionFundElementary", "CountySchoolTuitionFundHigh", "JuvenileHallsHomesCampsElementary",
    "JuvenileHallsHomesCampsHigh", "CountyGroupHomeInstitutionPupilsElementary",
    "CountyGroupHomeInstitutionPupilsHigh", "CommunitySchoolsPupilsElementary1", "CommunitySchoolsPupilsHigh1",
    "CommunitySchoolsPupilsElementary2", "CommunitySchoolsPupilsHigh2", "CommunitySchoolsPupilsElementary3",
    "CommunitySchoolsPupilsHigh3", "OpportunitySchoolsElementary", "OpportunitySchoolsHigh",
    "SpecializedSchoolsElementary", "SpecializedSchoolsHigh", "TechAGNationalResourceElementary",
    "TechAGNationalResourceHigh", "ADAStudentsCalSafeElementary", "ADAStudentsCalSafeHigh",
    "AllOtherPupilsElementary", "AllOtherPupilsHigh", "MandatoryExpelledPupilsElementary",
    "MandatoryExpelledPupilsHigh"};

}  // namespace

bool CalculateCtyBts(db::Recordset& CurrentValues, const ParamCollection*) {
    return RunWorksheet(
        CurrentValues, KeyRowVariant::FirstRow,
        readParamAndCountyPreload,
        [](WorksheetFrame& f, db::Recordset& r) {
            const FirstRow& p = f.param();
            const FirstRow& pre = f.preload(2);
            set(r, "FundRateADA", p.get("FundRateADA"));
            set(r, "InflIncrease", p.get("InflIncrease"));
            set(r, "IncFund", mul(col(r, "FundRateADA"), col(r, "InflIncrease")));
            set(r, "ADAP21", pre.get("PYTotBts2"));
            set(r, "TotCtyIncFund", mul(col(r, "IncFund"), col(r, "ADAP21")));
            set(r, "RocpP2ADA", pre.get("P2ROCPADA"));
            set(r, "TotRocpIncFund", mul(col(r, "IncFund"), col(r, "RocpP2ADA")));
            set(r, "TotBts1", add({col(r, "TotCtyIncFund"), col(r, "TotRocpIncFund")}));
            // A year without an option one rate takes the prior-year rate.
            set(r, "OptionOneRate", p.stored("OptionOneRate"));
            set(r, "PYTotBts2", pre.get("PYTotBts2"));
            set(r, "COLA", p.get("COLA"));
            const Variant rate = greater(col(r, "OptionOneRate"), col(r, "PYTotBts2")) ? col(r, "OptionOneRate")
                                                                                     : col(r, "PYTotBts2");
            set(r, "IncFund2", mul(rate, col(r, "COLA")));
            // Each row from its own attendance forms: the attendance form row
            // is needed, the county community school rows may be missing.
            const FirstRow att = f.formForRow(r, "AttCoe");
            db::Params keys{col(r, "Fiscal_Year"), col(r, "Period_ID"), col(r, "County_ID"),
                            col(r, "School_District_ID"), col(r, "School_ID")};
            const Variant ccse = nz(f.scalar(QStringLiteral("SELECT sum(coalesce(TotalADAElementary, 0) + coalesce(TotalADAHigh, 0)) FROM "
                                                            "ATTCOECCSE WHERE Fiscal_Year = ? AND Period_ID = ? AND "
                                                            "County_ID = ? AND School_District_ID = ? AND School_ID = ?"),
                                             keys));
            Variant ada(0.0);
            for (const char* c : kCountyBtsAttendance) {
                const Variant line = att.get(c);   // raises before the sum is begun
                ada = add({ada, line});
            }
            set(r, "ADAP22", add({ada, Variant(ccse.toDouble())}));
            set(r, "TotCtyIncFund2", mul(col(r, "IncFund2"), col(r, "ADAP22")));
            set(r, "RocpP2ADA2", attPair(att, "ROCPElementary", "ROCPHigh"));
            set(r, "TotRocpIncFund2", mul(col(r, "IncFund2"), col(r, "RocpP2ADA2")));
            set(r, "TotBts2", add({col(r, "TotCtyIncFund2"), col(r, "TotRocpIncFund2")}));
            set(r, "TotBTS", add({col(r, "TotBts1"), col(r, "TotBts2")}));
        });
}

namespace {

const char* const kCountySuppInsFactors[] = {"SuppInsFactor1", "SuppInsFactor1a", "SuppInsFactor2", "SuppInsFactor3",
                                             "SuppInsFactor4", "SuppInsFactor5", "SuppInsFactor6", "SuppInsFactor7",
                                             "SuppInsFactor8", "SuppInsFactor8a"};

// The small county office amounts of a program: the reduced hourly amount up
// to SuppInsFactor8a hours, the minimum amount up to SuppInsFactor7 hours, the
// regular hourly amount above. Each is 0 outside its range or for an office
// that is not small (a Null enrollment, threshold or hours fails every test).
void smallOfficeAmounts(db::Recordset& r, const char* enrollment, const char* hoursColumn, const char* first,
                        const char* second, const char* third) {
    const bool small = less(col(r, enrollment), col(r, "SuppInsFactor4"));
    const Variant hours = col(r, hoursColumn);
    set(r, first,
        small && atMost(hours, col(r, "SuppInsFactor8a")) ? mul(hours, col(r, "SuppInsFactor6")) : Variant(0));
    set(r, second, small && greater(hours, col(r, "SuppInsFactor8a")) && atMost(hours, col(r, "SuppInsFactor7"))
                       ? col(r, "SuppInsFactor8")
                       : Variant(0));
    set(r, third,
        small && greater(hours, col(r, "SuppInsFactor7")) ? mul(hours, col(r, "SuppInsFactor5")) : Variant(0));
}

// The lesser of two values; the second when the test fails (a Null side).
Variant lesser(const Variant& a, const Variant& b) { return less(a, b) ? a : b; }

}  // namespace

bool CalculateCtySuppIns(db::Recordset& CurrentValues, const ParamCollection*) {
    return RunWorksheet(
        CurrentValues, KeyRowVariant::FirstRow,
        readParamAndCountyPreload,
        [](WorksheetFrame& f, db::Recordset& r) {
            const FirstRow& pre = f.preload(2);
            for (const char* c : kCountySuppInsFactors) set(r, c, f.param().get(c));
            set(r, "PYCBEDSK1", pre.get("PYCBEDSK121"));
            set(r, "PYCBEDSK2", pre.get("PYCBEDSK122"));
            set(r, "PYCBEDSK4", pre.get("PYCBEDSK4"));
            // Each row's hours from its own attendance row; 0 without one.
            const FirstRow att = f.readForRow(r, "AttCoe", Clause::School);
            set(r, "NumPupHrs", attPair(att, "GradesKto12CoreInstructionElementary", "GradesKto12CoreInstructionHigh"));
            set(r, "NumPupHrsC", attPair(att, "ApprenticeHoursPursuantElementary", "ApprenticeHoursPursuantHigh"));
            set(r, "NumPupHrsE1",
                attPair(att, "Grades712RemedialInstructionElementary", "Grades712RemedialInstructionHigh"));

            // The hour cap: a decimal product, at least 1500 hours.
            Variant cap = round(decimalMul({toDecimal(col(r, "PYCBEDSK4")), col(r, "SuppInsFactor1a"),
                                            toDecimal(col(r, "SuppInsFactor2"))}),
                                0);
            if (less(cap, Variant(1500))) cap = Variant(1500);
            set(r, "MaxFundHrs", cap);

            // Core program: the hours served are the greater of the cap and
            // the minimum cap hours, and the fundable hours the lesser of
            // those and the pupil hours.
            set(r, "ActualHourCORE",
                less(col(r, "MaxFundHrs"), col(r, "SuppInsFactor3")) ? col(r, "SuppInsFactor3") : col(r, "MaxFundHrs"));
            set(r, "FundHrs", lesser(col(r, "ActualHourCORE"), col(r, "NumPupHrs")));
            const bool coreNotSmall = atLeast(col(r, "PYCBEDSK1"), col(r, "SuppInsFactor4"));
            set(r, "TotCoreFund", coreNotSmall ? mul(col(r, "FundHrs"), col(r, "SuppInsFactor5")) : Variant(0));
            smallOfficeAmounts(r, "PYCBEDSK1", "FundHrs", "TotCoreFundAdj1", "TotCoreFundAdj2", "TotCoreFundAdj3");
            Variant core(0);
            if (coreNotSmall) {
                core = col(r, "TotCoreFund");
            } else {
                for (const char* c : {"TotCoreFundAdj1", "TotCoreFundAdj2", "TotCoreFundAdj3"})
                    if (greater(col(r, c), Variant(0))) core = col(r, c);
            }
            set(r, "TotCoreFundAdj", core);

            // Intensive reading program: the greater of the cap and the
            // minimum cap hours, the lesser of those and the pupil hours.
            set(r, "ActualHourIntensiveReading",
                less(col(r, "MaxFundHrs"), col(r, "SuppInsFactor3")) ? col(r, "SuppInsFactor3") : col(r, "MaxFundHrs"));
            set(r, "MaxFundHrsC",
                less(mul(mul(col(r, "PYCBEDSK4"), Variant(0.1)), col(r, "SuppInsFactor2")), col(r, "SuppInsFactor3"))
                    ? col(r, "SuppInsFactor3")
                    : Variant(0));
            set(r, "FundHrsC", lesser(col(r, "ActualHourIntensiveReading"), col(r, "NumPupHrsC")));
            set(r, "TotCoreFundC", atLeast(col(r, "PYCBEDSK2"), col(r, "SuppInsFactor4"))
                                       ? decimalMul({toDecimal(col(r, "FundHrsC")), toDecimal(col(r, "SuppInsFactor5"))})
                                       : Variant(0));
            smallOfficeAmounts(r, "PYCBEDSK2", "FundHrsC", "TotCoreFundAdjC1", "TotCoreFundAdjC2", "TotCoreFundAdjC3");
            // The greatest of the four amounts, a tie to the earlier one.
            const Variant full = col(r, "TotCoreFundC"), a1 = col(r, "TotCoreFundAdjC1"),
                          a2 = col(r, "TotCoreFundAdjC2"), a3 = col(r, "TotCoreFundAdjC3");
            set(r, "TotCoreFundAdjC", atLeast(full, a1) && atLeast(full, a2) && atLeast(full, a3) ? full
                                      : atLeast(a1, a2) && atLeast(a1, a3)                        ? a1
                                      : atLeast(a2, a3)                                           ? a2
                                                                                                  : a3);

            set(r, "TotRetnFund", mul(col(r, "NumPupHrsE1"), col(r, "SuppInsFactor5")));
            set(r, "TotSupp", add({col(r, "TotCoreFundAdj"), col(r, "TotCoreFundAdjC"), col(r, "TotRetnFund")}));
        });
}

namespace {

bool countyIn(db::Recordset& r, std::initializer_list<long> counties) {
    const Variant id = col(r, "County_ID");
    if (id.isNull()) return false;
    for (long c : counties)
        if (id.toLong() == c) return true;
    return false;
}

// The homeless pupils' revenue limit per ADA.
constexpr int kHomelessRevenueLimitPerAda = 11;

}  // namespace

bool CalculateCtySpClass(db::Recordset& CurrentValues, const ParamCollection*) {
    return RunWorksheet(
        CurrentValues, KeyRowVariant::FirstRow,
        readParamAndCountyPreload,
        [](WorksheetFrame& f, db::Recordset& r) {
            const FirstRow& p = f.param();
            const FirstRow& pre = f.preload(2);
            // Each row from its own forms; without a form row its lines are 0.
            const FirstRow att = f.readForRow(r, "AttCoe", Clause::School);
            const FirstRow formO = f.readForRow(r, "CountyRevenueLimitFormO", Clause::School);
            const bool jail = countyIn(r, {7, 21, 33});
            const bool handicapped = countyIn(r, {11, 14, 44});
            auto one = [&](const char* c) { return att.typed(c); };

            set(r, "JuvPYBaseRevLtADA", pre.get("JuvPYBaseRevLtADA"));
            set(r, "JuvCola", p.get("COLA"));
            // and B-14 are rates per ADA: they keep their
            // decimals, and the amounts priced by them are held in cents.
            set(r, "JuvBaseRevLtADA", mul(col(r, "JuvPYBaseRevLtADA"), col(r, "JuvCola")));
            set(r, "JuvCourtSchlADA", attPair(att, "JuvenileHallsHomesCampsElementary", "JuvenileHallsHomesCampsHigh"));
            set(r, "EstAnnADA", attPair(att, "CommunitySchoolsPupilsElementary1", "CommunitySchoolsPupilsHigh1"));
            set(r, "CommAnnADA", attPair(att, "CommunitySchoolsPupilsElementary2", "CommunitySchoolsPupilsHigh2"));
            set(r, "RevHomeless", attPair(att, "CommunitySchoolsPupilsElementary3", "CommunitySchoolsPupilsHigh3"));
            set(r, "ElemADA", one("OpportunitySchoolsElementary"));                                     // B-4
            set(r, "HighSchlADA", one("OpportunitySchoolsHigh"));                                       // B-8
            set(r, "VocADA", attPair(att, "TechAGNationalResourceElementary", "TechAGNationalResourceHigh"));
            set(r, "AdainProg", jail ? attPair(att, "AdultsCorrectionalFacilitiesElementary",
                                               "AdultsCorrectionalFacilitiesHigh")
                                     : Variant(0));                                                     // C-1
            set(r, "JuvResult",
                add({mul(col(r, "JuvBaseRevLtADA"), col(r, "JuvCourtSchlADA")), Variant(0.000001)}));

            set(r, "PYBaseRevLtADA12", pre.get("PYBaseRevLtADA12"));
            set(r, "Cola", p.get("COLA"));
            set(r, "BaseRevLt", mul(col(r, "PYBaseRevLtADA12"), col(r, "Cola")));
            set(r, "EstStateAvg", p.get("JuvStateAvg"));
            set(r, "ActAnnADA", Variant(0));
            set(r, "ADADiff", sub(col(r, "EstAnnADA"), col(r, "ActAnnADA")));
            // The amounts below are held in cents; B-12 adds them as they are
            // priced, before their cents (as printed, A-16, A-22 and B-11 add
            // the lines held).
            const Variant result1 = atMost(col(r, "EstAnnADA"), col(r, "ActAnnADA"))
                                        ? mul(col(r, "EstAnnADA"), col(r, "BaseRevLt"))
                                        : Variant(0);
            set(r, "Result1", result1);
            const Variant result2 = greater(col(r, "EstAnnADA"), col(r, "ActAnnADA"))
                                        ? mul(col(r, "ActAnnADA"), col(r, "BaseRevLt"))
                                        : Variant(0);
            set(r, "Result2", result2);
            const Variant over = sub(col(r, "EstAnnADA"), col(r, "ActAnnADA"));
            const Variant result3 = greater(over, Variant(0)) ? mul(over, col(r, "EstStateAvg")) : Variant(0);
            set(r, "Result3", result3);
            set(r, "SumPrev", add({col(r, "Result1"), col(r, "Result2"), col(r, "Result3")}));

            set(r, "PYBaseRevLimitADA", pre.get("PYBaseRevLtADA3"));
            set(r, "Cola2", p.get("COLA"));
            set(r, "BaseRevLtADA2", mul(col(r, "PYBaseRevLimitADA"), col(r, "Cola2")));
            const Variant expelled = mul(col(r, "BaseRevLtADA2"), col(r, "CommAnnADA"));
            set(r, "MultiplyBaserevLt", expelled);
            set(r, "SumValue", add({col(r, "JuvResult"), col(r, "SumPrev"), col(r, "MultiplyBaserevLt")}));
            set(r, "BaseRevLimit", Variant(kHomelessRevenueLimitPerAda));
            const Variant homeless = mul(col(r, "RevHomeless"), col(r, "BaseRevLimit"));
            set(r, "HomeLessBaseRevLimit", homeless);

            set(r, "ElemClass", formO.typed("NumberOfElementaryClass"));                                // B-1
            set(r, "CurrExp", jail ? formO.typed("ActualCurrentExpenseEducatingAdultsCountyJail")
                                   : Variant(0));                                                       // C-4
            set(r, "FundRateperElem", p.get("FundRatePerElem"));                                        // B-2
            const Variant byClass = mul(col(r, "ElemClass"), col(r, "FundRateperElem"));
            set(r, "MultiplyFundRate", byClass);                                                        // B-3
            set(r, "FundRatePerElemADA", p.get("FundRateperElemADA"));                                  // B-5
            const Variant byAda = mul(col(r, "ElemADA"), col(r, "FundRatePerElemADA"));
            set(r, "MultFundRatePerElemADA", byAda);                                                    // B-6
            const bool byClassGreater = greater(col(r, "MultiplyFundRate"), col(r, "MultFundRatePerElemADA"));
            set(r, "DiffValue", byClassGreater ? col(r, "MultiplyFundRate") : col(r, "MultFundRatePerElemADA"));  // B-7
            set(r, "FundRateHigh", p.get("FundRateHigh"));                                              // B-9
            const Variant high = mul(col(r, "HighSchlADA"), col(r, "FundRateHigh"));
            set(r, "MUltiplyPrevTwo", high);                                                            // B-10
            set(r, "OppSchlFund", add({col(r, "DiffValue"), col(r, "MUltiplyPrevTwo")}));                // B-11
            // B-12, rounded to a whole number; the small amount added carries a half up.
            set(r, "TotPrevSect", add({col(r, "JuvResult"), result1, result2, result3, expelled, homeless,
                                       byClassGreater ? byClass : byAda, high, Variant(0.0000001)}));

            set(r, "PYBaseRevLtADA3", pre.get("PYBaseRevLtADA3"));                                       // B-13
            set(r, "VocBaseRevLtADA", mul(col(r, "PYBaseRevLtADA3"), p.get("COLA")));                           // B-14
            set(r, "VocMultiplyres", mul(col(r, "VocBaseRevLtADA"), col(r, "VocADA")));                  // B-16

            set(r, "MultADaProgFac", jail ? mul(col(r, "AdainProg"), p.get("COLA")) : Variant(0));        // C-2
            set(r, "RevLtJail", jail ? mul(col(r, "AdainProg"), col(r, "MultADaProgFac")) : Variant(0));  // C-3
            // The lesser of the two lines above it: the jail revenue limit and the current expense.
            set(r, "DiffPrevTwo", jail ? lesser(col(r, "RevLtJail"), col(r, "CurrExp")) : Variant(0));     // C-5
            set(r, "AdCtyJail", jail ? col(r, "CurrExp") : Variant(0));                                  // C-6
            set(r, "PYrevLt", handicapped ? pre.get("PYrevLt") : Variant(0));                            // C-7
            set(r, "SumOfPreTwo", add({col(r, "AdCtyJail"), col(r, "PYrevLt")}));                        // C-8
        });
}

}  // namespace pd::srv::calculation
