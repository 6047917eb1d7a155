#pragma once
// The table-driven path of the form windows (FormWindowServices'
// engineCalculate and engineCheck), served by the edit-check engine. The
// library installs both when it is loaded; installEngineFormPath() does it
// again (for a test that replaced them).

#include "foundation/clsGlobalParam.h"
#include "platform/db/Recordset.h"

#include <QString>
#include <functional>

namespace pd {

// Sets the current row's calculated cells of ctx.formname from the cell map's
// formulas (CT_Fields, in LINE_ORDER; rows without a field name are passed
// over). The formulas read the stored cells over the shared connection. False
// when a formula gave no value (the engine has reported it).
bool CalculateFormCells(const clsGlobalParam& ctx, db::Recordset& rows);

// The engine's check of the window's form (its name less "frm") for ctx's
// keys: logs the findings and leaves the counts in ctx; what there is to show
// (the "passed" box or the findings) goes into resultToShow, for the caller
// to show once it has stored the counts. False when no stored row was checked.
bool CheckFormRows(clsGlobalParam& ctx, const QString& windowName, std::function<void()>& resultToShow);

void installEngineFormPath();

}  // namespace pd
