#pragma once
// Which stored rows of a form the certified export carries: those of an LEA
// the directory holds in the row's own fiscal year (the export walks the
// directory's LEAs), and, for a form kept per school, an LEA that has the
// form (formholders::holdersOf) and that the directory holds open (the main
// window lists only open schools to the export); for a form held per
// district (formholders::heldPerDistrict), a district that has the form, open
// or not. The rule holds whichever LEAs the export's lists offer. The one
// rule of it: every worksheet line and edit check sum over a held form's
// rows (the worksheet frame's reads and sums, A-25), the county summaries,
// the batch's log and the worksheet's printout, and the export's log of the
// rows it leaves out read it here, so that a figure adds exactly the rows
// that travel and each row that does not is named.

#include "platform/db/Connection.h"
#include "platform/runtime/Variant.h"

#include <QString>
#include <QStringList>
#include <cstdint>
#include <vector>

namespace pd::carriedrows {

// Whether the rule holds the form's rows to the LEAs that have it
// (formholders::holdersOf): a form kept per school, and one kept per district
// that only the districts its opening looks up have (formholders::
// heldPerDistrict: the basic aid choice, supplemental, ROC/P for handicapped
// persons and high risk youth attendance), the LEAs whose own rows
// formholders::Holders::ownRows holds. A figure that adds or reads rows of
// such a form reads them through carriedRowSql.
bool heldToItsLeas(const QString& formName);

// A condition over a row of the form's table (its catalog name, FORM_NAME,
// any letter case) under the alias given: the certified export carries the
// row. The row's LEA is its school for a form kept per school
// (formholders::keptPerSchool), else its district (school 0).
QString carriedRowSql(db::Connection& conn, const QString& formName, const QString& rowAlias);

// A stored row of the form's table that no certified export carries.
struct RowNotCarried {
    QString table;        // the form's table, as the catalog names it
    std::int64_t county = 0, district = 0, school = 0;   // the row's LEA (school 0: a district's)
    bool inDirectory = false;   // the directory holds the LEA in the row's year (as one without the form; a school, open)
    QString why;          // "the LEA ... has no ...", else notCarriedLeaText's words, a sentence
    // "<table>: <why>", as a log or a printout names the row.
    QString named() const { return table + QStringLiteral(": ") + why; }
};

// Each row of the form's own table of the county, year and period that no
// certified export carries (carriedRowSql), in the order of its district and
// school.
std::vector<RowNotCarried> rowsNotCarried(db::Connection& conn, const QString& formName, const Variant& county,
                                          const Variant& year, const Variant& period);

// That the directory does not hold the LEA in the year, the start of
// RowNotCarried::why for such an LEA (no full stop).
QString notInDirectoryText(std::int64_t county, std::int64_t district, std::int64_t school, const Variant& year);

// Why the directory gives no export the LEA in the year: notInDirectoryText,
// or that it holds the LEA as one not open (its STAT_TYPE); no full stop.
QString notCarriedLeaText(db::Connection& conn, std::int64_t county, std::int64_t district, std::int64_t school,
                          const Variant& year);

// A form held to the LEAs that have it whose rows of the county lines of a
// worksheet add (its catalog name), and those lines as the worksheet prints
// them.
struct SummedForm {
    const char* form;
    const char* lines;
};

// The forms whose rows the worksheet's lines add (its table, any letter
// case; none for another): the batch's log and the worksheet's printout name
// each row of them that no certified export carries (rowsNotCarried).
std::vector<SummedForm> formsSummedBy(const QString& worksheet);

// The heading of a list of a county's rows a line's sum leaves out: "<line>
// leaves out N row(s) of the county that no certified export carries:".
QString leftOutHeading(const QString& line, qsizetype rows);

}  // namespace pd::carriedrows
