#pragma once
// The set-wise plan of the certified import: whether the listed LEAs of a
// group can go into the working database in one statement for their rows
// and one for their status rows, every value stored as the row-by-row merge
// stores it, and the statements that write them; or the reason the group
// goes row by row. Merge::planSetWise makes it (CertifiedImportSetWisePlan.cpp,
// with the rules it reads: TableCopy::writesUnchanged and
// Merge::statusWritesUnchanged); Merge::mergeSetWise runs it
// (CertifiedImportSetWise.cpp).

#include "platform/db/Storage.h"

#include <QString>

#include <cstddef>
#include <map>
#include <tuple>

namespace pd::exchange::merge {

// The schema under which the working connection reads the file during a
// set-wise merge.
inline const QString kFileSchema = QStringLiteral("certified");

// The file's table of that name, as the working connection reads it then.
inline QString fileTable(const QString& table) { return kFileSchema + QLatin1Char('.') + db::detail::quoteIdent(table); }

// The listed LEAs of a set-wise merge, a table of the working connection's
// temporary schema (seq: the LEA's place in the list; c, d, s its ids).
inline const QString kImportLeas = QStringLiteral("import_leas");

// The WHERE clause that selects an LEA's rows of a table (Merge::whereOf
// gives its text): of a group's table, the district's rows, the district's
// rows with those of the county's schools (the logon's own district's GATE
// rows), or the school's rows; of a child table, the rows of the main row's
// school or of its whole district.
enum class RowsOf : int { District = 0, DistrictAndSchools = 1, School = 2, ChildBySchool = 3, ChildByDistrict = 4 };
inline constexpr int kRowsOfKinds = 5;

// How the listed LEAs of a group go in set-wise: the statements that write
// their rows, or the reason the group goes row by row.
struct SetWisePlan {
    QString rowByRow;   // why the group goes row by row; empty where the plan holds
    RowsOf rows = RowsOf::District;   // the WHERE clause that selects an LEA's rows: District or School
    // The listed LEA each county, district and school (0 by district) is.
    std::map<std::tuple<qint64, qint64, qint64>, std::size_t> placeOf;
    bool keyed = false;   // whether the table's rows carry record keys
    // Whether the key is of whole-number columns that select an LEA's rows
    // (the LEA holds one row at most): the rows it holds after the merge are
    // the rows written, without counting them.
    bool oneRowPerLea = false;
    // With the year and period as ?1 and ?2, over the listed LEAs in
    // temp.import_leas: the working rows of each LEA counted; and the file's
    // rows written over the working rows or added.
    QString countHeld, writeRows;
    // The reads of the file's rows alone: a row if two rows of the file have
    // one key; the file's rows of each listed LEA (its seq in
    // temp.import_leas) with their record keys, in the order they are
    // written. Through the working connection (attached, the file under
    // kFileSchema) or on a connection of the file's own (own, the file the
    // main database).
    struct FileReads {
        QString duplicateKeys, fileRows;
    } attached, own;
    // The LEA of each working row past a row id (?1): the rows added.
    QString addedRows;
};

}  // namespace pd::exchange::merge
