// clsCustCalc: values and checks read straight from stored tables: column sums
// of the tax, revenue-limit, ADA and allocation forms, the necessary small
// school counts, the ROC/P allocations, the cost pool and infant funding.
#include "edit_check/clsCustCalc.h"

#include "entry_screen_services/InfantCheck.h"
#include "entry_screen_services/SmallSchools.h"
#include "foundation/BlockGrantRows.h"
#include "foundation/CarriedRows.h"
#include "foundation/SmallSchoolAllowance.h"
#include "foundation/clsMyAdoUtils.h"
#include "platform/runtime/Amounts.h"

#include <QSet>

namespace pd {

namespace {

// ---- a column (or a sum of columns) added up over the rows of the keys ---------------------

enum class PeriodRule {
    Context,   // the context's period
    P2Annual,  // the context's period in P-1 and P-2, P-2 in the Annual period
};

struct ColumnSumRow {
    const char* function;
    const char* table;
    const char* expression;   // what is summed (columns of the table)
    unsigned keys;
    PeriodRule period;
    const char* condition;    // further terms of program constants, or null
};

constexpr unsigned kCountyKeys = kKeyCounty | kKeyYear | kKeyPeriod;
constexpr unsigned kResKeys = kKeyCounty | kKeyResDistrict | kKeyYear | kKeyPeriod;

const ColumnSumRow kColumnSums[] = {
    // County local revenue: the county office's own tax rows.
    {"S_14_1_A", "Tax", "Secured", kKeysDistrict, PeriodRule::Context, "TaxType = 0"},
    {"S_14_2_A", "Tax", "Unsecured", kKeysDistrict, PeriodRule::Context, "TaxType = 0"},
    {"S_14_3_A", "Tax", "HOX", kKeysDistrict, PeriodRule::Context, "TaxType = 0"},
    {"S_14_4_A", "Tax", "Subventions", kKeysDistrict, PeriodRule::Context, "TaxType = 0"},
    {"S_14_5_A", "Tax", "DistributionTimberYieldTax", kKeysDistrict, PeriodRule::Context, "TaxType = 0"},
    {"S_14_6_A", "Tax", "DistributionPriorYearTax", kKeysDistrict, PeriodRule::Context, "TaxType = 0"},
    {"S_14_7_A", "Tax", "ReleasePriorYearTaxImpound", kKeysDistrict, PeriodRule::Context, "TaxType = 0"},
    {"S_14_8_A", "Tax", "PriorYearRestrictedMonie", kKeysDistrict, PeriodRule::Context, "TaxType = 0"},
    {"S_14_9_A", "Tax", "SupplementalTax", kKeysDistrict, PeriodRule::Context, "TaxType = 0"},
    {"S_14_10_A", "Tax", "EducationalRevenueAugmentationFund", kKeysDistrict, PeriodRule::Context, "TaxType = 0"},
    {"S_14_11_A", "TaxMisc", "Total", kKeysDistrict, PeriodRule::Context, nullptr},
    // District local revenue: every row for the district of residence.
    {"S_122_1_A", "Tax", "Total", kResKeys, PeriodRule::Context, "TaxType = 1"},
    {"S_122_2_A", "TaxMisc", "Total", kResKeys, PeriodRule::Context, nullptr},
    // Revenue-limit, ADA and allocation sums.
    {"S_15_2_A", "CdsSd", "TotCommDayAdlFund", kCountyKeys, PeriodRule::Context, nullptr},
    {"S_61_3_A", "BrlSdNschs", "TotNSCHSRev", kKeysDistrict, PeriodRule::Context, nullptr},
    {"S_62_4_A", "BRL_SD_NSES_ADA", "ELEM_ADA_GRADEK8", kKeysDistrict, PeriodRule::Context, nullptr},
    {"S_62_5_A", "BRL_SD_NSHS_ADA", "HIGH_ADA_GRADE9TO12", kKeysDistrict, PeriodRule::Context, nullptr},
    {"S_70_1_A", "BRL_SD_NSES_ADA", "ELEM_ADA_GRADEK8", kKeysDistrict, PeriodRule::Context, nullptr},
    {"S_70_2_A", "BRL_SD_NSHS_ADA", "HIGH_ADA_GRADE9TO12", kKeysDistrict, PeriodRule::Context, nullptr},
    {"S_62_9_A", "ATT_CS_RL", "ELEM_ADA_TOT + HIGH_ADA_TOT", kKeysDistrict, PeriodRule::P2Annual, nullptr},
    // The block grant's rows as the district worksheet's lines add them.
    {"S_62_10_A", "ATT_CS_BG_U", blockgrant::kResidentAda, kKeysDistrict, PeriodRule::P2Annual,
     blockgrant::kForm43Rows},
    {"S_62_11_A", "ATT_CS_BG_U", blockgrant::kResidentAda, kKeysDistrict, PeriodRule::P2Annual,
     blockgrant::kUnifiedResidentRows},
    {"S_62_12_A", "ATT_CS_BG_U", blockgrant::kResidentAda, kKeysDistrict, PeriodRule::P2Annual,
     blockgrant::kUnifiedNonResidentRows},
    {"S_62_13_A", blockgrant::kCountyOfficeForm, blockgrant::kCountyOfficeAda, kCountyKeys, PeriodRule::P2Annual,
     nullptr},
};

// The sum, as the database gives it; Null when no row has a value.
Variant sumOf(clsCustCalc& c, const char* table, const char* expression, unsigned keys, int period,
              const char* condition, const char* heldToForm = nullptr) {
    db::Params p;
    QString sql = QStringLiteral("SELECT sum(") + QLatin1String(expression) + QStringLiteral(") FROM ") +
                  QLatin1String(table) + c.keyWhere(keys, p, period);
    if (condition) sql += QStringLiteral(" and ") + QLatin1String(condition);
    if (heldToForm)
        sql += QStringLiteral(" and ") + carriedrows::carriedRowSql(gAdoUtil().Conn(), QLatin1String(heldToForm),
                                                                   QLatin1String(table));
    const Variant v = c.firstValue(sql, p);
    return v.isEmpty() ? Variant::null() : v;
}

// A sum over a form whose rows are held to the LEAs that have it adds the
// rows the certified export carries, as the worksheet line it checks does.
Variant columnSum(clsCustCalc& c, const ColumnSumRow& row) {
    const int period = row.period == PeriodRule::P2Annual && c.GParam.ReportPeriod == 3 ? 2 : 0;
    const char* heldTo = carriedrows::heldToItsLeas(QLatin1String(row.table)) ? row.table : nullptr;
    const Variant v = sumOf(c, row.table, row.expression, row.keys, period, row.condition, heldTo);
    return v.isNull() ? Variant(std::int16_t(0)) : v;
}

double number(const Variant& v) { return v.isNull() || v.isEmpty() ? 0.0 : v.toDouble(); }

// ---- the district's necessary small school allowances ------------------------------------------

// The one routine the district revenue limit takes them from, on the
// context's district, year and period.
std::pair<Variant, Variant> smallSchoolAllowances(const clsCustCalc& c) {
    return smallschool::districtAllowances(gAdoUtil().Conn(),
                                           {Variant(c.GParam.ReportYear), Variant(c.GParam.ReportPeriod),
                                            Variant(c.GParam.CountyID), Variant(c.GParam.DistrictID)});
}

Variant elementaryAllowances(clsCustCalc& c) { return smallSchoolAllowances(c).first; }
Variant highSchoolAllowances(clsCustCalc& c) { return smallSchoolAllowances(c).second; }

// ---- special education tax allocation: the SELPAs' shares add up to 100 % ---------------------

// An LEA without allocation rows (or without a share typed) passes: there is
// nothing to add up.
bool taxAllocation(clsCustCalc& c) {
    const Variant v = sumOf(c, "SpEdTaxAlloc", "TaxPer", kKeysDistrict, 0, nullptr);
    return v.isNull() || v.isEmpty() || sameAmount(v.toDouble(), 100.0);
}

// ---- necessary small schools ---------------------------------------------------------------

const char* const kSmallSchoolTables[] = {"BRL_SD_NSES_ADA", "BRL_SD_NSHS_ADA", "BRL_SD_NSCHS_ADA"};
const char* const kLimitTable = "DistSchlLimitK12";

QList<Variant> schoolIds(clsCustCalc& c, const char* table) {
    db::Params p;
    auto rs = c.rows(QStringLiteral("SELECT SCHOOL_ID FROM ") + QLatin1String(table) +
                         c.keyWhere(kKeysDistrict, p),
                     p);
    QList<Variant> ids;
    for (; !rs->EOF(); rs->moveNext()) ids.push_back(rs->value(QStringLiteral("SCHOOL_ID")));
    return ids;
}

// As many school rows on the three small-school ADA forms as on the
// revenue-limit form.
bool smallSchoolCount(clsCustCalc& c) {
    qsizetype small = 0;
    for (const char* t : kSmallSchoolTables) small += schoolIds(c, t).size();
    return small == schoolIds(c, kLimitTable).size();
}

// Every school of the small-school ADA forms has a revenue-limit row.
bool smallSchoolsOnLimitForm(clsCustCalc& c) {
    QSet<QString> limit;
    for (const Variant& id : schoolIds(c, kLimitTable)) limit.insert(vb::strOrEmpty(id));
    for (const char* t : kSmallSchoolTables)
        for (const Variant& id : schoolIds(c, t))
            if (id.isNull() || !limit.contains(vb::strOrEmpty(id))) return false;
    return true;
}

// The small schools' ADA is not above the district's own ADA of that kind.
struct SmallAdaRow {
    const char* function;
    const char* table;
    const char* column;
    double (*districtTotal)();
};
const SmallAdaRow kSmallAda[] = {
    {"S_111_1_A", "BRL_SD_NSES_ADA", "ELEM_ADA_GRADEK8", &GetElementaryTotalADA},
    {"S_110_1_A", "BRL_SD_NSCHS_ADA", "HIGH_ADA", &GetContinuationTotalADA},
    {"S_112_1_A", "BRL_SD_NSHS_ADA", "HIGH_ADA_GRADE9TO12", &GetHighSchoolTotalADA},
};

bool smallSchoolAda(clsCustCalc& c, const SmallAdaRow& row) {
    const double small = number(sumOf(c, row.table, row.column, kKeysDistrict, 0, nullptr));
    return !amountAbove(small, row.districtTotal());
}

// ---- ROC/P ----------------------------------------------------------------------------------

const char* const kRocpDistrictTable = "RocpDistrict";

// The ADA allocated to the district adds up to its estimated annual ADA. A
// district without rows, without allocations or without one estimate fails.
bool rocpAllocation(clsCustCalc& c) {
    const Variant allocated = sumOf(c, kRocpDistrictTable, "AllocatedADA", kKeysDistrict, 0, nullptr);
    if (allocated.isNull()) return false;
    db::Params p;
    auto rs = c.rows(QStringLiteral("SELECT DISTINCT EstimatedAnnualADA FROM ") + QLatin1String(kRocpDistrictTable) +
                         c.keyWhere(kKeysDistrict, p),
                     p);
    if (rs->recordCount() != 1) return false;
    const Variant estimate = rs->field(0).value();
    return !estimate.isNull() && sameAmount(allocated.toDouble(), estimate.toDouble());
}

// No small high school of the district reports more than 350 ADA in grades 9-12.
bool rocpSmallHighSchools(clsCustCalc& c) {
    db::Params p;
    auto rs = c.rows(QStringLiteral("SELECT TotalGrades9to12ADASmallHighSchool FROM RocpSchool") +
                         c.keyWhere(kKeysDistrict, p),
                     p);
    for (; !rs->EOF(); rs->moveNext()) {
        const Variant v = rs->field(0).value();
        if (!v.isNull() && amountAbove(v.toDouble(), 350.0)) return false;
    }
    return true;
}

// ---- nonpublic school cost pool --------------------------------------------------------------

// A claim of the LEA shows 0 as its nonpublic school costs. Without claims,
// or when the first claim's cost is empty, the answer is False.
bool costPoolZeroClaim(clsCustCalc& c) {
    db::Params p;
    auto rs = c.rows(QStringLiteral("SELECT TotalNonPubSinglePlace FROM SeCostPool") + c.keyWhere(kKeysSchool, p) +
                         QStringLiteral(" ORDER BY rowid"),
                     p);
    if (rs->recordCount() < 1) return false;
    if (rs->field(0).value().isNull()) return false;
    for (; !rs->EOF(); rs->moveNext()) {
        const Variant v = rs->field(0).value();
        if (!v.isNull() && v.toDouble() == 0) return true;
    }
    return false;
}

// A claim of the LEA was placed before 1 July 1998. A claim whose placement
// date is empty or no date does not count.
bool costPoolEarlyPlacement(clsCustCalc& c) {
    db::Params p;
    auto rs = c.rows(QStringLiteral("SELECT StudentPlacementDate FROM SeCostPool") + c.keyWhere(kKeysSchool, p), p);
    const DateValue cutoff = vb::dateSerial(1998, 7, 1);
    for (; !rs->EOF(); rs->moveNext()) {
        const Variant v = rs->field(0).value();
        if (v.isNull() || v.isEmpty() || !vb::isDate(v)) continue;
        if (v.toDate().serial < cutoff.serial) return true;
    }
    return false;
}

// ---- infant funding ---------------------------------------------------------------------------

const char* const kOpP1 = "P1AllocSDC1SeOp + P1AllocSDC2SeOp + P1AllocSDC1NSeOp + P1AllocSDC2NseOp + "
                          "P1AllocResSpltOp + P1AllocDISOp";
const char* const kOpP2 = "P2AllocSDC1SeOp + P2AllocSDC2SeOp + P2AllocSDC1NSeOp + P2AllocSDC2NseOp + "
                          "P2AllocResSpltOp + P2AllocDISOp";
const char* const kAllocP1 = "P1AllocSDC1Se + P1AllocSDC2Se + P1AllocSDC1NSe + P1AllocSDC2Nse + "
                             "P1AllocResSplt + P1AllocDIS";
const char* const kAllocP2 = "P2AllocSDC1Se + P2AllocSDC2Se + P2AllocSDC1NSe + P2AllocSDC2Nse + "
                             "P2AllocResSplt + P2AllocDIS";
const char* const kTransferUnits = "TrSDC1 + TrSDC2 + TrRs + TrDIS";

// A value of the LEA's main InfantFunding row: 0 when there is no row; an
// empty value in an existing row cannot be compared and is a failure.
double infantMain(clsCustCalc& c, const char* column) {
    db::Params p;
    auto rs = c.rows(QStringLiteral("SELECT ") + QLatin1String(column) + QStringLiteral(" FROM InfantFunding") +
                         c.keyWhere(kKeysSchool, p),
                     p);
    if (rs->recordCount() < 1) return 0.0;
    const Variant v = rs->field(0).value();
    if (v.isNull())
        throw VbError(err::InvalidUseOfNull, QStringLiteral("The infant funding row has no value in ") +
                                                 QLatin1String(column));
    return v.toDouble();
}

double infantTotal(clsCustCalc& c, const char* table, const char* expression, const char* condition = nullptr) {
    return number(sumOf(c, table, expression, kKeysSchool, 0, condition));
}

// The main row's value (with the transfers in and out, for the allocated
// units) equals its total over the allocation rows.
struct InfantBalanceRow {
    const char* function;
    const char* mainColumn;
    const char* totalP1;
    const char* totalP2;
    bool transfers;
};
const InfantBalanceRow kInfantBalances[] = {
    {"S_102_2_A", "InOpTotal", kOpP1, kOpP2, false},
    {"S_102_4_A", "InDTSCert", "InDTSCert", "InDTSCert", false},
    {"S_102_5_A", "InDTSClass", "InDTSClass", "InDTSClass", false},
    {"S_102_6_A", "InAllocTotal", kAllocP1, kAllocP2, true},
};

bool infantBalance(clsCustCalc& c, const InfantBalanceRow& row) {
    double main = infantMain(c, row.mainColumn);
    if (row.transfers) {
        const double in = infantTotal(c, "InfantFundingTransfer", kTransferUnits, "trtype = 1");
        const double out = infantTotal(c, "InfantFundingTransfer", kTransferUnits, "trtype = 2");
        main = (in - out) + main;
    }
    const char* total = c.GParam.ReportPeriod == 1 ? row.totalP1 : row.totalP2;
    return sameAmount(main, infantTotal(c, "InfantFundingAllocation", total));
}

bool infantHasAllocations(clsCustCalc& c) {
    db::Params p;
    return c.rows(QStringLiteral("SELECT * FROM InfantFundingAllocation") + c.keyWhere(kKeysSchool, p), p)
               ->recordCount() > 0;
}

// A redistribution of units carries a justification. A Null justification
// passes; one of blanks only fails when the units need one.
bool infantJustification(clsCustCalc& c) {
    db::Params p;
    auto rs = c.rows(QStringLiteral("SELECT * FROM InfantFunding") + c.keyWhere(kKeysSchool, p), p);
    if (rs->recordCount() < 1)
        throw VbError(err::NoCurrentRecord, QStringLiteral("The LEA has no infant funding row"));
    const Variant justification = rs->value(QStringLiteral("justification"));
    if (justification.isNull()) return true;
    if (!vb::strOrEmpty(justification).trimmed().isEmpty()) return true;
    return !bTab4CheckPassed(*rs, c.GParam);
}

}  // namespace

void addTableFunctions(CustFunctionMap& map) {
    addCustRows(map, kColumnSums, columnSum);
    addCustFunction(map, "S_61_1_A", elementaryAllowances);
    addCustFunction(map, "S_61_2_A", highSchoolAllowances);
    addCustFunction(map, "S_89_1_A", taxAllocation);
    addCustFunction(map, "S_93_1_A", smallSchoolCount);
    addCustFunction(map, "S_93_2_A", smallSchoolsOnLimitForm);
    addCustRows(map, kSmallAda, smallSchoolAda);
    addCustFunction(map, "S_94_1_A", rocpAllocation);
    addCustFunction(map, "S_95_2_A", rocpSmallHighSchools);
    addCustFunction(map, "S_100_1_A", costPoolZeroClaim);
    addCustFunction(map, "S_100_2_A", costPoolEarlyPlacement);
    addCustFunction(map, "S_102_1_A", infantHasAllocations);
    addCustRows(map, kInfantBalances, infantBalance);
    addCustFunction(map, "S_102_3_A", infantJustification);
    addCustFunction(map, "S_102_7_A", [](clsCustCalc&) { return true; });
}

}  // namespace pd
