/*
 * Edits the state parameters of a single fiscal year. The reading query, the scope condition and
 * the keys of a new row all draw the year from newRowKeys, so they cannot disagree on it.
 */
#include "parameters/frmParam.h"

namespace pd {

namespace {

params::PairWindowDecl paramDecl() {
    params::PairWindowDecl d;
    d.moduleName = QStringLiteral("frmParam");
    d.caption = QStringLiteral("State Parameters");
    d.tabCaption = QStringLiteral("State Parameters");
    d.workTable = QStringLiteral("Param");
    d.copyTable = QStringLiteral("ParamActual");
    d.keyColumns = {QStringLiteral("FISCAL_YEAR")};
    d.helpTopics = {601};
    return d;
}

}  // namespace

frmParam::frmParam(QWidget* parent) : ValuePairWindow(paramDecl(), new ctlParam_1, parent) {
    ctlParam_11 = static_cast<ctlParam_1*>(page());
}

std::unique_ptr<db::Recordset> frmParam::readScope(db::Connection& conn) {
    auto rs = std::make_unique<db::Recordset>();
    rs->open(QStringLiteral("SELECT * FROM Param WHERE FISCAL_YEAR = ?"), conn, newRowKeys());
    rs->disconnect();
    return rs;
}

QString frmParam::scopeWhere(db::Params& params) const {
    // Replaces whatever the list held; its one value fills the one placeholder below.
    params = newRowKeys();
    return QStringLiteral("FISCAL_YEAR = ?");
}

// The values stand for keyColumns in order. A second key column would need a second value here and
// a second placeholder in both SQL texts.
db::Params frmParam::newRowKeys() const {
    return {Variant(const_cast<frmParam*>(this)->context().ReportYear)};
}

}  // namespace pd
