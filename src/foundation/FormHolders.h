#pragma once
// Which LEAs of the directory have a form kept per school, from the kinds of
// LEA the form catalog marks for it (QTV_TRUV_FORMS): a form marked for
// county offices is their charter schools' (a county office keeps no such
// form for itself, school 0), one marked for charter schools is the
// districts' charter schools', one marked for SELPAs is the SELPAs'. The one
// rule of it: the ASCII import's check (and so the ASCII export), the
// certified import's and export's reading of a form's rows, and the sums over
// the county's rows of the county office charter block grant read it here.

#include "platform/db/Connection.h"
#include "platform/runtime/Variant.h"

#include <QString>
#include <QStringList>
#include <cstdint>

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
    // rows: a form of the county office's charter schools alone. The
    // districts' charter forms keep rows a district files for its charter
    // schools (the basic aid it fills in, re-keyed by the export), and a
    // SELPA's forms keep rows under their members' keys (the cost pool's
    // districts), so only their child rows are held.
    bool ownRows = false;
    // The one condition of it over the columns of OVM_LEAS (qualified as
    // kinds are): the LEA has the form; a kind the directory leaves empty is
    // none that has it. lacksForm(): the LEA has no such form.
    QString hasForm() const { return QStringLiteral("coalesce(") + kinds + QStringLiteral(", 0)"); }
    QString lacksForm() const { return QStringLiteral("NOT ") + hasForm(); }
};

// The LEAs that have the form (its catalog name, FORM_NAME, any letter case).
// prefix qualifies the directory's columns in kinds.
Holders holdersOf(db::Connection& conn, const QString& formName, const QString& prefix = QString());

// Why a row of the LEA may not be of the form: the LEA, by its ids and its
// name (school 0: the district's name; else the school's; "" none), has no
// such form, and whom the form is kept for.
QString noSuchFormText(const Holders& holders, const QString& county, const QString& district, const QString& school,
                       const QString& name);

// A condition over a row of the form's table (or a child table) under the
// alias given: the directory does not hold the row's LEA, in the row's fiscal
// year, as an LEA without the form. A sum over a county's rows adds only the
// rows it holds ("1" for a form the catalog does not have).
QString notOfLeaWithoutFormSql(db::Connection& conn, const QString& formName, const QString& rowAlias);

// Each row of the form's own table of the county, year and period that a sum
// over the county's rows leaves out (notOfLeaWithoutFormSql: the directory
// holds its LEA, in the row's year, as an LEA without the form), in the order
// of its district and school: the row's table and LEA and why
// (noSuchFormText), for a log or a printout to name it.
QStringList strayRowsOf(db::Connection& conn, const QString& formName, const Variant& county, const Variant& year,
                        const Variant& period);

}  // namespace pd::formholders
