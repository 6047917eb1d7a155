#pragma once
// "State Parameters": the state parameters of the report year, original
// (ParamActual) beside new (Param), in forecasting mode.

#include "parameters/ValuePairWindow.h"
#include "parameters/ctlParam_1.h"

namespace pd {

class frmParam : public params::ValuePairWindow {
    Q_OBJECT
public:
    explicit frmParam(QWidget* parent = nullptr);
    ctlParam_1* ctlParam_11 = nullptr;

protected:
    std::unique_ptr<db::Recordset> readScope(db::Connection& conn) override;
    QString scopeWhere(db::Params& params) const override;
    db::Params newRowKeys() const override;
    bool restoreWithoutCopy() const override { return false; }
};

}  // namespace pd
