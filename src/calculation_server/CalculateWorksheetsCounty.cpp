#include "calculation_server/CalculateWorksheetsCounty.h"

#include "calculation_server/WorksheetFrame.h"

namespace pd::srv::calculation {

using namespace ws;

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
        CurrentValues, KeyRowVariant::FirstRow,
        [](WorksheetFrame& f) {
            f.param();
            f.preload(2);
        },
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
            set(r, "SpEdRatio", f.preload(2).get("SpEdRatio"));
            set(r, "ProFactor", Variant(f.param().get("ProrationFactor").toDouble()));
            set(r, "ErafAllowFac", sub(col(r, "ProFactor"), col(r, "SpEdRatio")));
            const double factor = col(r, "ErafAllowFac").toDouble();   // Null raises
            const double adjusted = col(r, "AdjRevLt").toDouble();
            set(r, "TotErafRevLt", Variant(factor == 0  ? 0.0
                                           : factor > 0 ? vb::roundHalfEven(adjusted / factor, 0)
                                                        : vb::roundHalfEven(factor * adjusted, 0)));
            set(r, "TotAllowERAF", sub(col(r, "TotErafRevLt"), col(r, "TotPropTax")));
            set(r, "TotSpEdPropTax",
                Variant(vb::roundHalfEven(col(r, "TotPropTax").toDouble() * col(r, "SpEdRatio").toDouble(), 0)));
            set(r, "TotPropOtherSpEd", sub(col(r, "TotPropTax"), col(r, "TotSpEdPropTax")));
            set(r, "TotCtyLocRev", add({col(r, "TotPropTax"), col(r, "TotErafRevLt"), col(r, "TotPropOtherSpEd")}));
        });
}

}  // namespace pd::srv::calculation
