#pragma once
// Whether the infant funding form needs its "Justification for redistribution
// of Units" page for the current row: in P-1 when the operated units differ
// from the allocated ones, in P-2 and Annual when they differ from the units
// operated in the period before (or that period has no row).

#include "platform/db/Recordset.h"

namespace pd {

class clsGlobalParam;

// rs: the window's INFANTFUNDING row set, positioned on the row to judge; it
// is not changed. Period and keys come from ctx, the context of the window or
// engine that judges the row. A pair with a Null on either side never counts
// as different. An unexpected error is reported (module "modCOE"); when the
// user goes on the result is true.
bool bTab4CheckPassed(db::Recordset& rs, const clsGlobalParam& ctx);
// The same with the global session context.
bool bTab4CheckPassed(db::Recordset& rs);

}  // namespace pd
