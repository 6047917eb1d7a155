/*
 * Decides whether an Annual (period 3) save or check may go on, from the same school's period 2
 * status row. readStatus fetches that row for both decisions, and an annual check's refusal comes
 * back as a text for the caller to show, empty meaning go on. Nothing is written to the database.
 */
#include "forms/charter_common/AnnualPrerequisite.h"

#include "entry_screen_services/FormStatus.h"
#include "foundation/clsGlobalParam.h"
#include "platform/db/Recordset.h"

namespace pd::annualprereq {

namespace {

struct StatusRow {
    bool exists = false;
    Variant lastCheck, numError, numRecord, lastModified;
};

StatusRow readStatus(db::Connection& conn, const clsGlobalParam& ctx, std::int32_t formNo, int period) {
    // Works on a copy, so the caller's context keeps its own form number and period while the key
    // is built for another.
    clsGlobalParam form = ctx;
    form.FormNo = formNo;
    form.ReportPeriod = period;
    const QString sql = QStringLiteral("SELECT LAST_EDIT_CHECK_DATE, NUM_ERROR, NUM_RECORD, LAST_MODIFIED_DATE "
                                       "FROM LEA_FORMS_STATUS") +
                        formstatus::statusKeyWhere();
    db::Recordset rs;
    rs.open(sql, conn, conn.byName(sql, formstatus::statusKeyParams(form)));
    StatusRow s;
    // No row leaves exists false and the values unset, so callers test exists first.
    if (rs.recordCount() == 0) return s;
    rs.moveFirst();
    s.exists = true;
    s.lastCheck = rs.value(QStringLiteral("LAST_EDIT_CHECK_DATE"));
    s.numError = rs.value(QStringLiteral("NUM_ERROR"));
    s.numRecord = rs.value(QStringLiteral("NUM_RECORD"));
    s.lastModified = rs.value(QStringLiteral("LAST_MODIFIED_DATE"));
    return s;
}

bool isSet(const Variant& v) { return !v.isNull() && !v.isEmpty(); }

}  // namespace

QString saveRefusalText() {
    return QStringLiteral("Data not available for second period. No data should be reported in the tracks.\r\n"
                          "Cannot Save Record(s) now.");
}

QString priorPeriodRefusalText() {
    return QStringLiteral("Prior period has not passed the edit check process.\r\nCannot process edit check(s) now.");
}

QString secondPeriodRefusalText() {
    return QStringLiteral("Data not available for second period. No data should be reported in the tracks.\r\n"
                          "Cannot process edit check(s) now.");
}

bool secondPeriodDataMissing(db::Connection& conn, const clsGlobalParam& ctx, std::int32_t formNo) {
    const StatusRow s = readStatus(conn, ctx, formNo, 2);
    // A status row alone is not enough: without a record count the data still counts as missing.
    return !s.exists || !isSet(s.numRecord);
}

QString annualCheckRefusal(db::Connection& conn, const clsGlobalParam& ctx, std::int32_t formNo, bool multiTrack) {
    if (ctx.ReportPeriod != 3) return QString();
    const StatusRow s = readStatus(conn, ctx, formNo, 2);
    // Here an absent row lets the check run, whereas secondPeriodDataMissing counts it as missing
    // data and so stops a save.
    if (!s.exists) return QString();
    if (isSet(s.numRecord)) {
        const bool passed = formstatus::passedCheck(
            conn, {formNo, ctx.CountyID, ctx.DistrictID, ctx.SchoolId, ctx.ReportYear, 2});
        return passed ? QString() : priorPeriodRefusalText();
    }
    return multiTrack ? secondPeriodRefusalText() : QString();
}

}  // namespace pd::annualprereq
