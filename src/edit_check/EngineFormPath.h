#pragma once
// The table-driven path of the form windows (FormWindowServices'
// engineCalculate and engineCheck), and the same calculation for the rows an
// import stores (calculateStoredRowWithEngine), served by the edit-check
// engine. The library installs them when it is loaded;
// installEngineFormPath() does it again (for a test that replaced them).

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

// The same formulas for a row that no window shows (an import's), which the
// caller has stored on conn inside its own transaction: rowContext holds the
// row's own keys (year, period, county, district, school) and its form
// (FormNo, formname), and the cells are found by those alone, never by the
// session's form or school, over conn.
bool CalculateStoredRowCells(const clsGlobalParam& rowContext, db::Recordset& rows, db::Connection& conn);

// The engine's check of the window's form (its name less "frm") for ctx's
// keys: logs the findings and leaves the counts in ctx; what there is to show
// (the "passed" box or the findings) goes into resultToShow, for the caller
// to show once it has stored the counts. False when no stored row was checked.
bool CheckFormRows(clsGlobalParam& ctx, const QString& windowName, std::function<void()>& resultToShow);

void installEngineFormPath();

}  // namespace pd
