/*
 * Builds the SQL text that picks and orders a form's rows for a session context, and turns the
 * sort clause back into a bare column list.
 */
#include "entry_screen_services/KeyClauses.h"

#include "foundation/ErrHandler.h"
#include "foundation/clsTableCols.h"

namespace pd {

namespace {
const QString kSource = QStringLiteral("modMain");
}

QString GetWhereClause(const clsGlobalParam& ctx) {
    return guardedValue<QString>(kSource, QStringLiteral("GetWhereClause"), [&] {
        QString s = QStringLiteral(" Where PERIOD_ID = %1 and FISCAL_YEAR = %2 and COUNTY_ID = %3")
                        .arg(ctx.ReportPeriod)
                        .arg(ctx.ReportYear)
                        .arg(ctx.CountyID);
        // The clause narrows from county to district to school, and each early return leaves out
        // the levels below it.
        if (ctx.LogonUserGroup == 2 || ctx.LogonUserGroup == 7) return s;
        s += QStringLiteral(" and SCHOOL_DISTRICT_ID = %1").arg(ctx.DistrictID);
        if (ctx.LogonUserGroup == 3 && ctx.UserGroup == 3) return s;
        return s + QStringLiteral(" and SCHOOL_ID = %1").arg(ctx.SchoolId);
    }, QString());
}

QString GetSortOrder(const clsGlobalParam& ctx, const QString& table) {
    return guardedValue<QString>(kSource, QStringLiteral("GetSortOrder"), [&] {
        const QString name = table.isEmpty() ? ctx.formname : table;
        const QStringList keys = clsTableCols().getPKeys(name.toUpper()).toStringList();
        if (keys.isEmpty()) return QString();
        return QStringLiteral(" Order by ") + keys.join(QStringLiteral(", "));
    }, QString());
}

QString sortColumns(const QString& sortOrder) {
    QString s = sortOrder;
    // The match is case-sensitive and fits the spelling GetSortOrder writes: " Order by K1, K2"
    // becomes "K1, K2", and an empty text stays empty.
    s.remove(QStringLiteral("Order by"));
    return s.trimmed();
}

}  // namespace pd
