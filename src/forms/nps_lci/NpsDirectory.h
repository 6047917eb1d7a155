#pragma once
// The directories of nonpublic schools (OvmNps), nonpublic agencies (OvmNpa)
// and licensed children's institutions (OvmLci), as the add-record dialog of
// the NPS/LCI and cost pool forms uses them: the pick lists, the check of an
// entry typed because it is not listed, its storing, and the test whether the
// form already has a row for a choice.
//
// A typed entry is not stored when it is typed: the window stores it in the
// transaction that saves the new row (storeTyped), so an entry whose row is
// never saved leaves no trace. A typed entry equal to a listed one (the same
// code and the same name) is that listed entry, as if it had been picked.
//
// Every value enters the statements bound.

#include "foundation/clsGlobalParam.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"

#include <QString>

namespace pd::nps {

enum class Kind { Nps = 0, Npa = 1, Lci = 2 };

// The home state: the NPS/LCI form lists its schools (and those without a
// state) and gives a typed school its code.
inline constexpr const char* kHomeState = "CA";

// One directory entry as chosen (texts without outer blanks).
struct Entry {
    QString name, code, address, city, state, zip;
    bool userAdded = false;   // typed, or a listed entry that a user added
    bool typed = false;       // not listed: stored with the saved row
};

// What the dialog hands back: the NPS or NPA and, on the NPS/LCI form, the LCI.
struct Choice {
    bool chosen = false;
    Entry npsNpa;
    Entry lci;
};

// "NPS", "NPA" or "LCI".
QString word(Kind kind);

// The pick list of a directory: code, Name and the address columns and
// UserAdded, ordered by name. The NPS list of the NPS/LCI form (101) holds the
// home state's schools and those without a state; other forms list all.
db::RecordsetPtr listRows(db::Connection& conn, Kind kind, int formNo);

// Checks a typed entry: an empty message when it may be used, else the
// message that refuses it ("NPS Name cannot be blank", ...). An entry listed
// with the same code and name becomes that entry (typed false, its UserAdded).
QString checkTyped(db::Connection& conn, Kind kind, Entry& entry);

// Appends a typed entry to its directory with UserAdded -1, unless an equal
// one is listed by now. Nothing for a picked entry. Raises on failure (the
// caller's transaction is rolled back).
void storeTyped(db::Connection& conn, Kind kind, const Entry& entry);

// The SELPA location of the context's LEA: AU_COUNTY of its directory row of
// the report year (Null when the directory has none).
Variant selpaLocation(db::Connection& conn, const clsGlobalParam& ctx);

// Whether the cost pool form already has a claim at this NPS (name and
// certification code) for the context's LEA, year, period and SELPA location.
bool costPoolClaimExists(db::Connection& conn, const clsGlobalParam& ctx, const Entry& nps,
                         const Variant& selpaLoc);

// Whether the NPS/LCI form already has a row for this NPS or NPA (type 0 or
// 1) and LCI for the context's LEA, year, period and SELPA location.
bool npsLciRowExists(db::Connection& conn, const clsGlobalParam& ctx, int type, const Entry& npsNpa,
                     const Entry& lci, const Variant& selpaLoc);

}  // namespace pd::nps
