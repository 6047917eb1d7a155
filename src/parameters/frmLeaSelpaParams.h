#pragma once
// "SELPA Parameters": the SELPA parameter rows of the logon's scope, one
// district at a time, original (LeaSelpaParamsActual, matched by the row's
// keys) beside new (LeaSelpaParams). Save stores the new values with
// InAllocTotal = A-1 + A-2 + A-3 + A-4 (an empty box counts 0) and shows it.

#include "parameters/ValuePairWindow.h"
#include "parameters/ctlLeaSelpaParams_1.h"

namespace pd {

class frmLeaSelpaParams : public params::ValuePairWindow {
    Q_OBJECT
public:
    explicit frmLeaSelpaParams(QWidget* parent = nullptr);
    ctlLeaSelpaParams_1* ctlLeaSelpaParams_11 = nullptr;

    // The allocation total of the new-value boxes.
    double allocationTotal() const;

protected:
    std::unique_ptr<db::Recordset> readScope(db::Connection& conn) override;
    QString scopeWhere(db::Params& params) const override;
    void currentRowShown() override;
    void beforeRowWrite(db::Recordset& work) override;
    void rowSaved() override;

private:
    std::int32_t logonGroup() const;
};

}  // namespace pd
