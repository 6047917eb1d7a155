/*
 * Lists the SELPA parameter rows of a logon's scope for editing, one row at a time. The
 * declaration built here tells the base window which tables to pair and by which keys. The
 * overrides supply the rows, the matching SQL condition, the heading fields and the stored total.
 * Query and condition take the same logon group and context, so a change of scope has to reach
 * both.
 */
#include "parameters/frmLeaSelpaParams.h"

#include "parameters/SelpaParamsScope.h"

namespace pd {

namespace {

params::PairWindowDecl selpaDecl() {
    params::PairWindowDecl d;
    d.moduleName = QStringLiteral("frmLeaSelpaParams");
    d.caption = QStringLiteral("SELPA Parameters");
    d.tabCaption = QStringLiteral("SELPA Parameters");
    d.workTable = QStringLiteral("LeaSelpaParams");
    d.copyTable = QStringLiteral("LeaSelpaParamsActual");
    // The table's own key: each original row is the one with the same keys.
    d.keyColumns = {QStringLiteral("AU_county"), QStringLiteral("school_district_id"), QStringLiteral("school_id"),
                    QStringLiteral("fiscal_year")};
    d.helpTopics = {605};
    d.navigator = true;
    d.noRowsText = QStringLiteral("No matching parameters available for this login. Cannot continue..");
    return d;
}

// Null and empty both read as 0, and a fraction is cut toward zero: 12.9 gives 12.
std::int32_t number(const Variant& v) {
    return v.isNull() || v.isEmpty() ? 0 : static_cast<std::int32_t>(v.toDouble());
}
QString text(const Variant& v) { return v.isNull() || v.isEmpty() ? QString() : v.toString(); }

const QStringList kAllocations = {QStringLiteral("InAllocSDC1"), QStringLiteral("InAllocSDC2"),
                                  QStringLiteral("InAllocRs"), QStringLiteral("InAllocDIS")};

}  // namespace

frmLeaSelpaParams::frmLeaSelpaParams(QWidget* parent)
    : ValuePairWindow(selpaDecl(), new ctlLeaSelpaParams_1, parent) {
    // The cast relies on page() being the control handed to the base constructor just above.
    ctlLeaSelpaParams_11 = static_cast<ctlLeaSelpaParams_1*>(page());
}

// The global parameters' group takes precedence; the context's group serves when there are none.
std::int32_t frmLeaSelpaParams::logonGroup() const {
    return hasGlobalParam() ? gParam().LogonUserGroup
                            : const_cast<frmLeaSelpaParams*>(this)->context().LogonUserGroup;
}

std::unique_ptr<db::Recordset> frmLeaSelpaParams::readScope(db::Connection& conn) {
    auto rs = std::make_unique<db::Recordset>();
    db::Params params;
    const QString sql = params::selpaParamsQuery(QStringLiteral("LeaSelpaParams"), logonGroup(), context(), params);
    // An empty query text means there is nothing to read for this logon: the recordset goes back
    // unopened.
    if (sql.isEmpty()) return rs;
    rs->open(sql, conn, params);
    rs->disconnect();
    return rs;
}

QString frmLeaSelpaParams::scopeWhere(db::Params& params) const {
    return params::selpaParamsScopeWhere(logonGroup(), const_cast<frmLeaSelpaParams*>(this)->context(), params);
}

void frmLeaSelpaParams::currentRowShown() {
    // Without a current row there are no values to read, so the heading fields are left alone.
    if (!hasCurrent()) return;
    db::Recordset* rs = scopeRows();
    ctlLeaSelpaParams_1& p = *ctlLeaSelpaParams_11;
    p.setAuCty(number(rs->value(QStringLiteral("AU_county"))));
    p.setAuCtyName(context().CountyName);
    p.setdistid(number(rs->value(QStringLiteral("school_district_id"))));
    p.setDistName(text(rs->value(QStringLiteral("SchoolDistrictName"))));
    p.setSELPAcodeId(text(rs->value(QStringLiteral("SELPA_DistrictRegion"))));
}

double frmLeaSelpaParams::allocationTotal() const {
    double total = 0.0;
    // Sums the boxes on the page, not the stored row: 10, 20, 0 and 5 give 35.
    for (const QString& c : kAllocations) total += ctlLeaSelpaParams_11->value(c);
    return total;
}

void frmLeaSelpaParams::beforeRowWrite(db::Recordset& work) {
    // Puts the total into the same row as the values it sums, so that they are stored together.
    work.setValue(QStringLiteral("InAllocTotal"), Variant(allocationTotal()));
}

void frmLeaSelpaParams::rowSaved() { ctlLeaSelpaParams_11->setInAllocTotal(allocationTotal()); }

}  // namespace pd
