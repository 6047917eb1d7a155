/*
 * Each total is a single SQL sum over chosen columns of one att_sd row. The public functions
 * differ only in the column list they hand to totalOf, which builds the SELECT, opens it with the
 * session's keys and turns the result into a double.
 */
#include "entry_screen_services/SmallSchools.h"

#include "foundation/clsGlobalParam.h"
#include "foundation/clsMyAdoUtils.h"
#include "platform/db/Recordset.h"

#include <QStringList>
#include <initializer_list>

namespace pd {

namespace {

// Sums the columns of the context district's ATT_SD row. A Null column counts
// as 0, so one blank cell does not wipe out the whole total. No row gives 0.
double totalOf(std::initializer_list<const char*> columns) {
    QStringList terms;
    // Column names cannot be bound as parameters, so they become part of the SQL text. The list
    // {"HIGH_REGSCHL_CONT"} gives SELECT COALESCE(HIGH_REGSCHL_CONT, 0) AS TOT_ADA; further
    // columns are joined with a plus sign.
    for (const char* c : columns) terms << QStringLiteral("COALESCE(%1, 0)").arg(QLatin1String(c));
    const QString sql = QStringLiteral("SELECT ") + terms.join(QStringLiteral(" + ")) +
                        QStringLiteral(" AS TOT_ADA FROM att_sd WHERE fiscal_year = ? AND "
                                       "county_id = ? AND period_id = ? AND school_district_id = ?");
    const clsGlobalParam& g = gParam();
    auto rs = gAdoUtil().getNewRecordSet();
    // Values bind by position, so their order must stay that of the question marks: year, county,
    // period, district.
    rs->open(sql, gAdoUtil().Conn(),
             {Variant(g.ReportYear), Variant(g.CountyID), Variant(g.ReportPeriod),
              Variant(g.DistrictID)});
    double result = 0;
    if (!rs->EOF()) {
        const Variant v = rs->value(QStringLiteral("TOT_ADA"));
        result = v.isNull() || v.isEmpty() ? 0.0 : v.toDouble();
    }
    rs->close();
    return result;
}

}  // namespace

double GetElementaryTotalADA() {
    return totalOf({"ELEM_REGSCHL_KINDER", "ELEM_REGSCHL_GRADE1TO3", "ELEM_REGSCHL_GRADE4TO6",
                    "ELEM_REGSCHL_GRADE7TO8", "ELEM_REGSCHL_OPP", "ELEM_REGSCHL_HOME",
                    "ELEM_SP_EDU_SP_DAY_CLASS", "ELEM_EXT_YEAR_SP_EDU_DAY_CLASS"});
}

double GetContinuationTotalADA() {
    return totalOf({"HIGH_REGSCHL_CONT"});
}

double GetHighSchoolTotalADA() {
    return totalOf({"HIGH_REGSCHL_GRADE9TO12", "HIGH_REGSCHL_OPP", "HIGH_REGSCHL_HOME",
                    "HIGH_SP_EDU_SP_DAY_CLASS", "HIGH_EXT_YEAR_SP_EDU_DAY_CLASS"});
}

}  // namespace pd
