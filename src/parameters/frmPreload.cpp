/*
 * Steps through the preload rows of a logon's scope and fits the page's heading to the row shown.
 * The base window gets its tables and keys from the declaration, its rows from readScope and the
 * matching condition from scopeWhere. Each time a row is shown, currentRowShown fills the heading
 * fields and lets headingKind choose the heading.
 */
#include "parameters/frmPreload.h"

#include "parameters/PreloadScope.h"

namespace pd {

namespace {

params::PairWindowDecl preloadDecl() {
    params::PairWindowDecl d;
    d.moduleName = QStringLiteral("frmPreload");
    d.caption = QStringLiteral("Preload Values \\ Fiscal Year : ");
    d.tabCaption = QStringLiteral("Preload");
    d.workTable = QStringLiteral("Preload");
    d.copyTable = QStringLiteral("PreloadActual");
    d.keyColumns = {QStringLiteral("FISCAL_YEAR"), QStringLiteral("PERIOD_ID"),   QStringLiteral("COUNTY_ID"),
                    QStringLiteral("SCHOOL_DISTRICT_ID"), QStringLiteral("SCHOOL_ID"), QStringLiteral("ROP"),
                    QStringLiteral("ROP_DISTRICT")};
    d.helpTopics = {602};
    d.navigator = true;
    d.noRowsText = QStringLiteral("No matching parameters available for this login. Cannot continue..");
    return d;
}

// A null or empty column reads as 0, which the tests on ROP, school and LEA type below take as
// none.
std::int32_t number(const Variant& v) { return v.isNull() || v.isEmpty() ? 0 : static_cast<std::int32_t>(v.toDouble()); }
QString text(const Variant& v) { return v.isNull() || v.isEmpty() ? QString() : v.toString(); }

}  // namespace

frmPreload::frmPreload(QWidget* parent) : ValuePairWindow(preloadDecl(), new ctlPreload_1, parent) {
    ctlPreload_11 = static_cast<ctlPreload_1*>(page());
}

std::int32_t frmPreload::logonGroup() const {
    return hasGlobalParam() ? gParam().LogonUserGroup : const_cast<frmPreload*>(this)->context().LogonUserGroup;
}

// The declared caption ends in a colon and a blank, so the year's text follows directly: with 2004
// the title ends in "Fiscal Year : 2004".
QString frmPreload::windowCaption() { return declaration().caption + context().FiscalYearText; }

std::unique_ptr<db::Recordset> frmPreload::readScope(db::Connection& conn) {
    auto rs = std::make_unique<db::Recordset>();
    db::Params params;
    const QString sql = params::preloadScopeQuery(QStringLiteral("Preload"), logonGroup(), context(), params);
    // Leaves before open, which would otherwise be given an empty statement.
    if (sql.isEmpty()) return rs;   // closed: no rows
    rs->open(sql, conn, params);
    rs->disconnect();
    return rs;
}

QString frmPreload::scopeWhere(db::Params& params) const {
    return params::preloadScopeWhere(logonGroup(), const_cast<frmPreload*>(this)->context(), params);
}

// The first test that holds decides, so the order matters: ROP 5 with school 12 gives 4, and
// school 12 in a row of LEA type 3 gives 3. The LEA type counts when both numbers are 0.
int frmPreload::headingKind(std::int32_t rop, std::int32_t schoolId, std::int32_t leaType) {
    if (rop != 0) return 4;
    if (schoolId != 0) return 3;
    if (leaType == 3) return 2;
    if (leaType == 2) return 1;
    return 0;
}

void frmPreload::currentRowShown() {
    db::Recordset* rs = scopeRows();
    // rs is read after this check, since without a current row it has no values to give.
    if (!hasCurrent()) return;
    ctlPreload_1& p = *ctlPreload_11;
    const std::int32_t rop = number(rs->value(QStringLiteral("ROP")));
    const std::int32_t school = number(rs->value(QStringLiteral("SCHOOL_ID")));
    p.setCtyId(number(rs->value(QStringLiteral("COUNTY_ID"))));
    p.setCtyName(context().CountyName);
    // Both branches set the same five fields, so no district, school or ROC/P number of the row
    // shown before stays on the page.
    if (rop == 0) {
        p.setDistId(number(rs->value(QStringLiteral("SCHOOL_DISTRICT_ID"))));
        p.setDistName(text(rs->value(QStringLiteral("SCHOOL_DISTRICT_NAME"))));
        p.setSchoolId(school);
        p.setSchoolName(text(rs->value(QStringLiteral("SCHOOL_NAME"))));
        p.setRocppId(0);
    } else {
        p.setDistId(0);
        p.setDistName(QStringLiteral(" "));
        p.setSchoolId(0);
        p.setSchoolName(QStringLiteral(" "));
        p.setRocppId(rop);
    }
    p.setRocpName(QStringLiteral(" "));
    const int kind = headingKind(rop, school, number(rs->value(QStringLiteral("lea_type"))));
    // Kind 0 makes no heading call: a row with neither ROP nor school whose LEA type is not 2 or
    // 3.
    if (kind != 0) p.ControlHeader(kind, rop);
}

}  // namespace pd
