#pragma once
// "Preload Values \ Fiscal Year : ": the prior-year values of the LEAs of the
// logon's scope, one LEA at a time, original (PreloadActual) beside new
// (Preload), with a heading that follows the kind of LEA shown.

#include "parameters/ValuePairWindow.h"
#include "parameters/ctlPreload_1.h"

namespace pd {

class frmPreload : public params::ValuePairWindow {
    Q_OBJECT
public:
    explicit frmPreload(QWidget* parent = nullptr);
    ctlPreload_1* ctlPreload_11 = nullptr;

    // The kind of heading for a listed row: 4 a ROC/P, 3 a school, 2 a
    // district (LEA type 3), 1 the county office (LEA type 2), 0 none.
    static int headingKind(std::int32_t rop, std::int32_t schoolId, std::int32_t leaType);

protected:
    std::unique_ptr<db::Recordset> readScope(db::Connection& conn) override;
    QString scopeWhere(db::Params& params) const override;
    void currentRowShown() override;
    QString windowCaption() override;

private:
    std::int32_t logonGroup() const;
};

}  // namespace pd
