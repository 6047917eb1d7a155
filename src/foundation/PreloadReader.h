#pragma once
// The one reader of an LEA's Preload row: the worksheets of the calculation
// server and the special education tax allocation read the prior-year values
// through it, so each LEA is given the same row everywhere.
//
// Whose rows: a district, a county office or a ROC/P reads only its own rows
// (school 0; ROP 0, or a ROC/P's own id, which its rows carry as their
// district too); a school reads its own rows. A row of one of its schools or
// of a ROC/P kept under its id is never an LEA's row.
//
// Which of them: the row of the period computed, else the nearest earlier
// period's (Annual takes P-2 before P-1), else the nearest later one. An LEA
// without a row of its own in the fiscal year has none (noRowText).

#include "platform/db/Connection.h"
#include "platform/runtime/Variant.h"

#include <QString>
#include <optional>

namespace pd::preload {

// Whose rows are read.
enum class Owner {
    Lea,      // the district, county office or ROC/P of the keys (school 0)
    School,   // the school of the keys
};

// The keys of a read: the period computed orders the LEA's rows.
struct Keys {
    Variant fiscalYear;
    Variant period;
    Variant county;
    Variant district;
    Variant school;   // read for Owner::School only
};

// The read of the owner's rows of the fiscal year, the row to use first: its
// text (one of two kept texts) and its parameters.
struct OwnRowsRead {
    const QString& sql;
    db::Params params;
};
OwnRowsRead ownRows(const Keys& keys, Owner owner);
// The kept text of the owner's statement.
const QString& ownRowsText(Owner owner);

// The read of the own rows (Owner::Lea) of every district and county office
// of a county's fiscal year, by district, each district's rows in the order
// ownRows reads them: a district's first row is the one ownRows gives it
// first. The keys' district and school are not read.
struct CountyRowsRead {
    const QString& sql;
    db::Params params;
};
CountyRowsRead countyLeaRows(const Keys& keys);

// "The preload values (Preload) have no row for 99201 in fiscal year 2002."
// (a school: "... for 99201, school 9900013 in fiscal year 2002.").
QString noRowText(const Keys& keys, Owner owner);

// The county office's special education ratio, its own row as every reader
// takes it: nothing when the row is missing or the ratio empty.
std::optional<double> specialEducationRatio(db::Connection& conn, const Keys& keys);
// The same where the ratio is needed: without it raises missingRatioText.
double requiredSpecialEducationRatio(db::Connection& conn, const Keys& keys);
// The one text for a missing special education ratio, whoever needs it.
QString missingRatioText(const Keys& keys);

}  // namespace pd::preload
