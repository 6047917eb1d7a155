#pragma once
// Certificate keys.
//
// A row's record key CERT_KEY is the CRC-32 (clsMyCRC32) of its record text:
// the texts of all the table's columns in stored order (clsTableCols::getCols),
// the column named exactly CERT_KEY left out, one directly behind the other.
// The text of a value is fixed and locale-free (the runtime's CStr, vb::str):
//   Null, Empty      nothing
//   text             as stored, not trimmed
//   whole numbers    decimal digits, "-" for negatives ("-42")
//   Double/Decimal   15 significant digits, "." as decimal point, no trailing
//                    zeros, "0." below 1, exponent form E+nn / E-nn from 1E15
//                    and below 1E-4 ("1234.5", "0.25", "1E+15", "1E-05")
//   Single           the same with 7 significant digits
//   Currency         at most four decimals, no trailing zeros ("12.5")
//   date/time        M/d/yyyy, then " h:mm:ss AM/PM" when the time is not
//                    midnight ("7/1/2002", "7/1/2002 1:05:00 PM"); a time
//                    without a date shows the time alone
//   Boolean          "True" / "False"
// In CS_BA the SCHOOL_DISTRICT_ID of a district whose charter the district
// fills (a directory row with LEA_TYPE 4 and CS_BA_CHARTER_FILL_BY_DIST -1)
// counts as the county office's district id.
//
// A form's group key is the CRC-32 of its rows' CERT_KEY values written as
// decimal text one behind the other, in the table's sort order; 0 without rows.
// Shown as 8 upper-case hexadecimal digits.
//
// The public operations report a failure (sources "modCOE" / "modMain") and
// then return their failure result; the certkey:: functions raise instead, for
// callers that run them inside a transaction of their own.

#include "foundation/clsGlobalParam.h"
#include "platform/db/Recordset.h"

#include <QString>
#include <QStringList>
#include <cstdint>
#include <optional>

namespace pd {

namespace certkey {
// The text of one value in a record text.
QString valueText(const Variant& v);
// CRC-32 of a text as certificate keys take it.
std::int32_t crc(const QString& text);
// The table's columns in the schema's order, whatever order the database
// keeps them in (a key reads the same values alike in every database).
QStringList columnsOf(const QString& table);
// Record text of the current row over the given columns.
QString recordText(const QString& table, db::Recordset& rs, const QStringList& columns);
// Sets CERT_KEY of the current row, or of every row (leaving the set after
// its last row).
void setKeys(const QString& table, db::Recordset& rs, bool currentRowOnly);
// Group key of the set's visible rows, in the given sort order (an ORDER BY
// text as GetSortOrder returns it, or ""). The caller's position, sort and
// filter are left alone. A Null CERT_KEY raises.
std::int32_t groupKey(const db::Recordset& rs, const QString& sortText);
// Group key of a form kept in two tables: the main table's key and the other
// table's key as decimal text (a key of 0 gives nothing), in that order.
// Sets ctx.NumRecord to the rows of both.
std::int32_t twoTableGroupKey(clsGlobalParam& ctx, db::Recordset& rs, bool bMainForm,
                              const QString& mainTable, const QString& otherTable);
}  // namespace certkey

// "0000ABCD": the display form of a key.
QString FormatCertKey(std::int32_t key);

QString fcnGetStringForCertKey(const QString& table, db::Recordset& rs);
bool SetCertKeysInRs(const QString& table, db::Recordset& rs, bool bCurrentRowOnly);
std::optional<std::int32_t> GetGroupCertKey(db::Recordset& rs, const QString& sortText);
// Group key of the rows in their present order.
std::optional<std::int32_t> genFormCertKey(db::Recordset& rs);
std::optional<std::int32_t> getAttCsBgCoeGroupCertKey(clsGlobalParam& ctx, db::Recordset& rs,
                                                      bool bMainForm);
std::optional<std::int32_t> getAttCoeAeCoeGroupCertKey(clsGlobalParam& ctx, db::Recordset& rs,
                                                       bool bMainForm);

}  // namespace pd
