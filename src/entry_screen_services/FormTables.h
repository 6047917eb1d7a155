#pragma once
// Which tables a form keeps its rows in, and which forms' rows span the
// schools of their district: declared once here, read by every path that
// walks a form's rows (a window's Save and Delete, Check/Save, both exports,
// both imports).

#include "foundation/FormHolders.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace pd::formtables {

// The tables of rows that belong to a form's rows, besides the form's own
// table, as the schema names them and in the order they are written and
// merged; none for a form kept in one table. Letter case of form ignored.
QStringList childTables(const QString& form);
// The form whose child table this is (as the schema names it); "" for a
// table that is no form's child. Letter case ignored.
QString formOfChild(const QString& table);
// Whether a child table's rows belong to the main row's school (false: to the
// whole district, as the adult education rows of the county office).
bool childKeyedBySchool(const QString& childTable);

// The forms whose status row is the district's while their rows name its
// schools: every school's rows of the district travel, and are counted, with
// the district's form.
bool isDistrictWideForm(const QString& form);
// The forms whose rows of one district and period name more than one school:
// the district-wide forms and GATE (the office's own row, school 0, and a row
// for each participating charter school), whose status row is the LEA's own.
bool rowsSpanSchools(const QString& form);
// Whether a form keeps its status row per school (formholders::keptPerSchool):
// that of the school its rows name. Every other form has one status row per
// district (school 0), its rows those of the district. Read by the ASCII import (an LEA's rows, its
// change and its status row), both certified merge paths (a group's rows)
// and the report loop (the school of the printout's context).
bool keepsStatusBySchool(const QString& form);
// The LEAs a table's rows are held to (formholders): the rows of a form kept
// per school for the county office's charter schools alone
// (formholders::Holders::ownRows), and those of a child table kept by the main
// row's school of any form kept per school, are each of an LEA that has the
// form, and the rows of a form kept per district that its opening test holds
// to some districts (formholders::heldPerDistrict); none for any other table. Letter case ignored;
// prefix as formholders::holdersOf.
std::optional<formholders::Holders> rowsHeldTo(db::Connection& conn, const QString& table,
                                               const QString& prefix = QString());
// The forms whose rows of an LEA include a row for each participating charter
// school of the county, under the school's own district (GATE: the county
// office's form lists the county's charter schools).
bool rowsNameCountyCharters(const QString& form);

}  // namespace pd::formtables
