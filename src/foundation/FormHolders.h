#pragma once
// Which LEAs of the directory have a form kept per school, or a district form
// whose opening looks its district up: the one rule of it (holdersOf, and
// leaHoldsForm for one LEA), read by the forms grid (its lists and the
// removal of rows stored under an LEA without the form), the ASCII import's
// check (and so the ASCII export), the certified import's and export's
// reading of a form's rows, the certification letters and the sums over the
// county's rows.
//
// The kinds of LEA come from the form catalog's marks (QTV_TRUV_FORMS): a
// form marked for county offices is their charter schools' (a county office
// keeps no such form for itself, school 0), one marked for charter schools is
// the districts' charter schools'. Among them, a charter form goes to the
// schools its opening test opens it for (charter type, the district's fill-in
// flag, funding type and, for the unified block grant, district type). A form
// marked for SELPAs goes to the LEAs of a SELPA's list that its window opens
// for: the cost pool and NPS/LCI to every district, county office and SELPA
// with both SELPA regions, the infant funding to the SELPAs in the infant
// program whose own region is their administrative unit's. The kind of LEA
// whose form it is (programTypeOf) groups the certified export's programs.

#include "platform/db/Connection.h"
#include "platform/runtime/Variant.h"

#include <QString>
#include <QStringList>
#include <cstdint>
#include <optional>

namespace pd::formholders {

struct Holders {
    bool known = false;      // the catalog has the form
    QString form;            // as the catalog shows it: "<display name> (form <number>)"
    QString words;           // whom the form is kept for: "the county office's charter schools"
    // A condition over the columns of OVM_LEAS, each qualified by the prefix
    // given ("l." or ""), that holds for an LEA that has the form ("0" where
    // the catalog marks no kind of LEA it is kept per school for).
    QString kinds;
    // The form's own rows are held to these LEAs too, not only its child
    // rows: every form kept per school, and every form held per district.
    bool ownRows = false;
    // The kind of LEA (LEA_TYPE of OVM_LEAS) of those that have it: 4 charter
    // schools, 5 SELPAs, 0 none.
    int leaType = 0;
    // The one condition of it over the columns of OVM_LEAS (qualified as
    // kinds are): the LEA has the form; a kind the directory leaves empty is
    // none that has it. lacksForm(): the LEA has no such form.
    QString hasForm() const { return QStringLiteral("coalesce(") + kinds + QStringLiteral(", 0)"); }
    QString lacksForm() const { return QStringLiteral("NOT ") + hasForm(); }
    // Among those, an LEA for which the condition ends undecided: the
    // directory leaves empty a fact it reads (a district type, a charter
    // flag), which is no proof that the LEA has no such form.
    QString undecided() const { return QStringLiteral("(") + kinds + QStringLiteral(") IS NULL"); }
};

// Whether a form keeps its rows and status row per school, as the forms grid
// opens it for the LEA of the school: the charter forms (41 to 50) for a
// charter school's LEA, the SELPA's forms for its own. Every other form is
// kept per district (school 0). Letter case ignored.
bool keptPerSchool(const QString& formName);

// Whether a form kept per district (school 0) is held to the districts its
// opening test opens it for, as a form kept per school is to its LEAs: the
// basic aid choice attendance (form 22) to the districts that chose basic
// aid, the supplemental attendance (25) to the districts marked for it, the
// ROC/P for handicapped persons (23) to the districts and county offices that
// are no elementary district, the high risk youth (28) to the districts and
// county offices in that program.
bool heldPerDistrict(const QString& formName);

// The LEAs that have the form (its catalog name, FORM_NAME, any letter case).
// prefix qualifies the directory's columns in kinds.
Holders holdersOf(db::Connection& conn, const QString& formName, const QString& prefix = QString());

// Whether the directory holds the LEA, in the year, as one that has the form
// (holdersOf): false for a form the catalog does not have.
bool leaHoldsForm(db::Connection& conn, const QString& formName, const Variant& county, const Variant& district,
                  const Variant& school, const Variant& year);

// How many rows of the form's own table (its catalog name) stand under the
// LEA in the year and period; 0 for a form without a table.
long ownRowsOfLea(db::Connection& conn, const QString& formName, const Variant& county, const Variant& district,
                  const Variant& school, const Variant& year, const Variant& period);

// The kind of LEA (LEA_TYPE: 2 county office, 3 district, 4 charter school,
// 5 SELPA) whose form it is, the program group of the certified export: for a
// form kept per school that of the LEAs that have it; else, from the kinds of
// LEA the catalog marks it an entry screen for, the district's where it is an
// entry screen of both the districts and the county office (the export also
// takes it for the county office). None for a computed worksheet (no entry
// screen mark) or a form the catalog does not have.
std::optional<int> programTypeOf(db::Connection& conn, const QString& formName);

// Whether a form the export groups as the districts' (programTypeOf 3) is
// the county office's own form as well: kept per district, an entry screen of
// both the districts and the county offices.
bool alsoCountyOfficesOwn(db::Connection& conn, const QString& formName);

// Why a row of the LEA may not be of the form: the LEA, by its ids and its
// name (school 0: the district's name; else the school's; "" none), has no
// such form, and whom the form is kept for.
QString noSuchFormText(const Holders& holders, const QString& county, const QString& district, const QString& school,
                       const QString& name);

}  // namespace pd::formholders
