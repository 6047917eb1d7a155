#pragma once
// The Annual period's dependence on the second period (P-2) of the same
// charter form and school, read from the forms' status rows:
//  - an Annual multi-track save needs saved P-2 data (the tracks report the
//    ADA reported at P-2);
//  - an Annual check runs only when the P-2 form has passed its own check
//    since its last change;
//  - a P-2 save withdraws the Annual form's check, which must then run again.
// Every value is bound; the form number is the caller's.

#include "platform/db/Connection.h"

#include <QString>
#include <cstdint>

namespace pd {

class clsGlobalParam;

namespace annualprereq {

// True when the school has no saved P-2 data of the form: no P-2 status row,
// or one without a record count.
bool secondPeriodDataMissing(db::Connection& conn, const clsGlobalParam& ctx, std::int32_t formNo);

// The refusal of an Annual multi-track save without P-2 data.
QString saveRefusalText();
QString priorPeriodRefusalText();
QString secondPeriodRefusalText();

// Empty when the check of the context's form may run; else the message that
// says why not. Only the Annual period depends on P-2: a P-2 status row with
// a record count must show a check without errors made after its last change;
// a P-2 status row without one refuses a multi-track check. No P-2 status row
// lets the check run.
QString annualCheckRefusal(db::Connection& conn, const clsGlobalParam& ctx, std::int32_t formNo, bool multiTrack);


}  // namespace annualprereq

}  // namespace pd
