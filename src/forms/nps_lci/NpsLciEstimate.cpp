/*
 * Recalculates the NPS/LCI cost estimate for the open LEAs the user may see and stores one report
 * row per LEA. estimateScope turns the logon group into a condition with its parameter, and
 * runNpsLciEstimate walks the LEAs it selects. For each one it sums the NPS/LCI rows, takes
 * attendance and revenue limit from other tables, and works out the deduction and totals. All
 * writes of a run stand in one transaction, and the log text is put together after the commit.
 */
#include "forms/nps_lci/NpsLciEstimate.h"

#include "platform/db/Recordset.h"
#include "platform/runtime/HeldDisplay.h"

#include <QDateTime>
#include <QLocale>
#include <cmath>

namespace pd::nps {

namespace {

// Both fragments begin with " AND" because they are appended to a WHERE clause that already has a
// condition.
const QString kBothRegions = QStringLiteral(" AND SELPA_AU_REGION IS NOT NULL AND SELPA_DISTRICTREGION IS NOT NULL");
const QString kTypes = QStringLiteral(" AND LEA_TYPE IN (3, 2, 5)");

// Halves go away from zero on both sides: 2.5 gives 3 and -2.5 gives -3.
int roundAway(double v) { return static_cast<int>(v < 0 ? -std::floor(-v + 0.5) : std::floor(v + 0.5)); }

// An empty value counts as missing just like Null, so it is never computed with as zero.
bool blank(const Variant& v) { return v.isNull() || v.isEmpty(); }

// a op b with a Null operand giving Null.
Variant combine(const Variant& a, const Variant& b, double (*op)(double, double)) {
    // The operation is a plain function pointer, so the lambdas passed in must not capture
    // anything.
    if (blank(a) || blank(b)) return Variant();
    return Variant(op(a.toDouble(), b.toDouble()));
}

}  // namespace

// Returns false for a logon group without an estimate; params is then empty and where is left as
// it was. On success where holds exactly one placeholder and params its one value.
bool estimateScope(const clsGlobalParam& ctx, std::int32_t auCountyId, bool bSelpaAu, QString& where,
                   db::Params& params) {
    params.clear();
    // Group 2 is limited by county: by au_COUNTY when auCountyId is 0, otherwise by COUNTY_ID,
    // with the context's county bound in both cases. Group 3 sees its whole AU region when
    // bSelpaAu is set and otherwise only its own district, for which the AU region may be Null.
    // Group 5 always gets the AU region.
    switch (ctx.LogonUserGroup) {
    case 2:
        where = kTypes + (auCountyId == 0 ? QStringLiteral(" AND au_COUNTY = ?") : QStringLiteral(" AND COUNTY_ID = ?")) +
                kBothRegions;
        params.push_back(Variant(ctx.CountyID));
        return true;
    case 3:
        if (bSelpaAu) {
            where = kTypes + QStringLiteral(" AND SELPA_AU_REGION = ?") + kBothRegions;
            params.push_back(Variant(ctx.AURegion));
        } else {
            where = kTypes + QStringLiteral(" AND SCHOOL_DISTRICT_ID = ? AND SELPA_DISTRICTREGION IS NOT NULL");
            params.push_back(Variant(ctx.DistrictID));
        }
        return true;
    case 5:
        where = kTypes + QStringLiteral(" AND SELPA_AU_REGION = ?") + kBothRegions;
        params.push_back(Variant(ctx.AURegion));
        return true;
    default:
        return false;
    }
}

// An unsupported group and an empty LEA list both return the untouched run, before anything is
// written. The progress callback may be empty; it is called inside the open transaction, before
// the LEA's figures are read.
EstimateRun runNpsLciEstimate(db::Connection& conn, const clsGlobalParam& ctx, std::int32_t auCountyId, bool bSelpaAu,
                              const std::function<void(const EstimateProgress&)>& progress) {
    EstimateRun run;
    QString scope;
    db::Params params;
    if (!estimateScope(ctx, auCountyId, bSelpaAu, scope, params)) return run;
    // The report year goes first because its placeholder stands before the one in the scope text.
    db::Params listParams{Variant(ctx.ReportYear)};
    listParams.insert(listParams.end(), params.begin(), params.end());
    db::Recordset leas;
    leas.open(QStringLiteral("SELECT COUNTY_ID, SCHOOL_DISTRICT_ID, SCHOOL_ID, FISCAL_YEAR, SCHOOL_DISTRICT_NAME, "
                             "au_COUNTY, SELPA_AU_REGION, SELPA_DISTRICTREGION, LEA_TYPE FROM OVM_LEAS WHERE "
                             "STAT_TYPE = 'OPEN' AND FISCAL_YEAR = ?") +
                  scope + QStringLiteral(" ORDER BY SELPA_AU_REGION, SELPA_DISTRICTREGION"),
              conn, listParams);
    // The list is detached here, since the loop below reads and writes other tables on the same
    // connection.
    leas.disconnect();
    if (leas.recordCount() <= 0) return run;
    run.inScope = true;
    run.leas = static_cast<int>(leas.recordCount());

    QString lines;
    db::Transaction t(conn);
    int k = 0;
    const Variant period(ctx.ReportPeriod);
    for (leas.moveFirst(); !leas.EOF(); leas.moveNext()) {
        ++k;
        const QString name = leas.value(QStringLiteral("SCHOOL_DISTRICT_NAME")).toString();
        // Both figures are shares of the LEA count less 2. With 4 LEAs the second one reports 50 -
        // 2 = 48 and 3875 - 2 = 3873, and the last one 98 and 7748.
        if (progress)
            progress({name, roundAway(100.0 / run.leas * k) - 2, roundAway(7750.0 / run.leas * k) - 2});
        lines += QStringLiteral("\tLEA - ") + name + QStringLiteral("\r\n");

        const Variant county = leas.value(QStringLiteral("COUNTY_ID"));
        const Variant district = leas.value(QStringLiteral("SCHOOL_DISTRICT_ID"));
        const Variant school = leas.value(QStringLiteral("SCHOOL_ID"));
        const Variant year = leas.value(QStringLiteral("FISCAL_YEAR"));
        // lea fits the four placeholders of leaWhere, and leaSchool the five of schoolWhere with
        // the school last. The attendance and revenue tables are read without the school, the
        // NPS/LCI and report tables with it.
        const db::Params lea{county, district, year, period};
        const db::Params leaSchool{county, district, year, period, school};
        const QString leaWhere =
            QStringLiteral(" WHERE COUNTY_ID = ? AND SCHOOL_DISTRICT_ID = ? AND FISCAL_YEAR = ? AND PERIOD_ID = ?");
        const QString schoolWhere = leaWhere + QStringLiteral(" AND SCHOOL_ID = ?");

        db::Recordset sums;
        sums.open(QStringLiteral("SELECT COUNT(*) AS N, SUM(ADA) AS ADA, SUM(TuitionCosts) AS TuitionCosts, "
                                 "SUM(RelatedCosts) AS RelatedCosts FROM SeNpsLci") +
                      schoolWhere,
                  conn, leaSchool);
        // The aggregate query returns a row even when nothing matches, so the count tells an LEA
        // without rows, not EOF. Such an LEA still stands in the log and in run.leas.
        if (sums.value(QStringLiteral("N")).toLong() == 0) {
            // No NPS/LCI rows (any more): no estimate either.
            conn.execute(QStringLiteral("DELETE FROM SeNpsLciEstimateReport") + schoolWhere, leaSchool);
            continue;
        }

        // The four attendance figures.
        const bool ownOffice = ctx.LogonUserGroup == 2 && district.toLong() == ctx.DistrictID;
        // The user's own office in group 2 takes sums from AttCoeCcSe, any other LEA a single row
        // of ATT_SD. Both queries use the same column aliases, so the code below need not know
        // which one ran.
        db::Recordset att;
        if (ownOffice)
            att.open(QStringLiteral(
                         "SELECT COUNT(*) AS N, SUM(NonPublicSchoolsLicensedChildrenInstitutionElementary) AS ELEM1, "
                         "SUM(NonPublicSchoolsLicensedChildrenInstitutionHigh) AS HIGH1, "
                         "SUM(NonPublicSchoolsLicensedChildrenInstitutionElementaryExtended) AS ELEM2, "
                         "SUM(NonPublicSchoolsLicensedChildrenInstitutionHighExtended) AS HIGH2 FROM AttCoeCcSe") +
                         leaWhere,
                     conn, lea);
        else
            att.open(QStringLiteral("SELECT 1 AS N, ELEM_SP_EDU_NONPUB_56836 AS ELEM1, HIGH_SP_EDU_NONPUB_56836 AS HIGH1, "
                                    "ELEM_EXT_YEAR_NONPUB_56836 AS ELEM2, HIGH_EXT_YEAR_NONPUB_56836 AS HIGH2 FROM "
                                    "ATT_SD") +
                         leaWhere + QStringLiteral(" LIMIT 1"),
                     conn, lea);
        // Two tests are needed: the summing query always gives a row and shows missing data as N =
        // 0, while the ATT_SD query has a fixed N of 1 and shows it as EOF.
        const bool noAttendance = att.EOF() || att.value(QStringLiteral("N")).toLong() == 0;

        // The revenue limit per ADA.
        Variant revenue;
        // For LEA type 2 and the own office the limit is the sum over the whole county; other LEAs
        // take the row of their district.
        if (leas.value(QStringLiteral("LEA_TYPE")).toLong() == 2 || ownOffice)
            revenue = conn.scalar(QStringLiteral("SELECT SUM(RevLtPerADA) FROM FundsTr WHERE COUNTY_ID = ? AND "
                                                 "FISCAL_YEAR = ? AND PERIOD_ID = ?"),
                                  {county, year, period});
        else
            revenue = conn.scalar(QStringLiteral("SELECT RevLtPerADA FROM FundsTr") + leaWhere + QStringLiteral(" LIMIT 1"),
                                  lea);
        // A missing limit becomes 0, so with known attendance the deduction is 0 and the tuition
        // stays whole.
        const Variant revenueLimit = blank(revenue) ? Variant(0.0) : Variant(revenue.toDouble());

        // Without an attendance row the figures are zeros, not Null, so the totals can still be
        // worked out.
        Variant e1(0.0), h1(0.0), e2(0.0), h2(0.0), total(0.0);
        if (!noAttendance) {
            e1 = att.value(QStringLiteral("ELEM1"));
            h1 = att.value(QStringLiteral("HIGH1"));
            e2 = att.value(QStringLiteral("ELEM2"));
            h2 = att.value(QStringLiteral("HIGH2"));
            const auto add = [](double a, double b) { return a + b; };
            // One Null figure in an attendance row makes the total Null, and with it the
            // deduction, the subtotal and the grand total.
            total = combine(combine(combine(e1, h1, add), e2, add), h2, add);
        }
        // With tuition 20000, related costs 300, attendance 2.5 and a limit of 5000.123, the
        // product 12500.3075 is held as 12500.31. The subtotal is then 7499.69 and the total
        // 7799.69. A deduction above the tuition gives a negative subtotal, which is kept.
        const Variant tuition = sums.value(QStringLiteral("TuitionCosts"));
        const Variant related = sums.value(QStringLiteral("RelatedCosts"));
        // The deduction is an amount, held in cents as it prints; the revenue
        // limit per ADA keeps its decimals.
        const Variant deduction = combine(total, revenueLimit, [](double a, double b) { return vb::roundAsShown(a * b, 2); });
        const Variant subTotal = combine(tuition, deduction, [](double a, double b) { return a - b; });
        const Variant grand = combine(subTotal, related, [](double a, double b) { return a + b; });

        // Makes sure the row exists, so that the update below always has one to fill and a
        // repeated run overwrites its earlier figures. Skipping an existing row relies on a unique
        // key over these five columns.
        conn.execute(QStringLiteral("INSERT OR IGNORE INTO SeNpsLciEstimateReport (COUNTY_ID, SCHOOL_DISTRICT_ID, "
                                    "SCHOOL_ID, FISCAL_YEAR, PERIOD_ID) VALUES (?, ?, ?, ?, ?)"),
                     {county, district, school, year, period});
        // The values follow the SET list, then the keys in the order of schoolWhere, with the
        // school last; the insert above has the school third.
        conn.execute(QStringLiteral("UPDATE SeNpsLciEstimateReport SET DistrictName = ?, SELPA_AU_REGION = ?, "
                                    "SELPA_DISTRICTREGION = ?, au_COUNTY = ?, ADA = ?, TuitionCosts = ?, "
                                    "RelatedCosts = ?, ELEM1 = ?, HIGH1 = ?, ELEM2 = ?, HIGH2 = ?, TotNPSLCIAda = ?, "
                                    "RevenueLimit = ?, Deduction = ?, NPSTuitionCostSubTot = ?, Total = ?") +
                         schoolWhere,
                     {leas.value(QStringLiteral("SCHOOL_DISTRICT_NAME")), leas.value(QStringLiteral("SELPA_AU_REGION")),
                      leas.value(QStringLiteral("SELPA_DISTRICTREGION")), leas.value(QStringLiteral("au_COUNTY")),
                      sums.value(QStringLiteral("ADA")), tuition, related, e1, h1, e2, h2, total, revenueLimit,
                      deduction, subTotal, grand, county, district, year, period, school});
    }
    // Committed once after the last LEA, so the report rows of a run are changed together.
    t.commit();
    const QDateTime now = QDateTime::currentDateTime();
    // The C locale keeps the month name in English whatever the user's settings are.
    run.log = QStringLiteral("NPS/LCI Estimate Calculation.. Date & Time:  ") +
              QLocale::c().toString(now, QStringLiteral("MMM-dd-yyyy HH:mm:ss")) + QStringLiteral("\r\n\r\n") + lines +
              QStringLiteral("\r\n\r\nOperation Completed.\r\n");
    return run;
}

}  // namespace pd::nps
