#pragma once
// The check every imported number passes, whichever file brought it (an ASCII
// form file or a certified data file): the column's type, a finite value, the
// width of its integer part on the form's tables, and a minus sign only where
// the entry box takes one.
//
// Widths are measured on the value's plain decimal text (1E+20 counts as the
// 21 characters of 100000000000000000000), the minus sign included.

#include "platform/db/Recordset.h"
#include "platform/runtime/Variant.h"

#include <QSet>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace pd::db {
class Connection;
}

namespace pd::exchange {

// A value as a message shows it: its text cut to kQuotedValueLength
// characters ("..." ending a cut text); a number as the runtime writes it, a
// non-finite one as Infinity, -Infinity or NaN; Null as "". quotedValue puts
// it in double quotes.
constexpr int kQuotedValueLength = 40;
QString shortValueText(const Variant& v);
QString quotedValue(const Variant& v);

// Column types whose values are numbers (integers, floating, currency, decimal).
bool isNumberColumn(int adoType);
// Column types whose integer part the width rules limit.
bool isWidthLimitedColumn(int adoType);

// A number as an imported text may write it: blanks, an optional sign, digits
// with at most one "." (".5" and "5." included), blanks. Exponents ("1e308"),
// hexadecimal and octal ("&H10", "&O7", "0x10"), "inf" and "nan" are not.
bool isPlainDecimalText(const QString& text);

// A number as decimal digits without an exponent: the runtime's text when it
// has none, else the same value written out in full (1E+20 gives
// "100000000000000000000", 1E-05 gives "0.00001").
QString plainDecimalText(const Variant& v);

// The text of a value's integer part, its sign included: the plain decimal
// text up to its first "."; "0" for Null or Empty.
QString plainIntegerPart(const Variant& v);

// Whether an entry box of the table's form takes a minus sign. The forms'
// page declarations know it; the program hands them over at start-up. With
// no source set (or a source that does not know the box) a minus sign is
// taken, so that nothing a form accepts is refused.
using EntryMinusSignSource = std::function<std::optional<bool>(const QString& table, const QString& column)>;
void setEntryMinusSignSource(EntryMinusSignSource source);
bool entryTakesMinusSign(const QString& table, const QString& column);

// The typed-in cells of a table's pages (TABLE_INFO rows with a line order
// and no formula).
QSet<QString> entryFieldsOf(db::Connection& working, const QString& table);

// The rules of one table. tableName is the name as the file gives it: the
// width rules compare some names exactly and others in any case.
class ImportedValueRules {
public:
    ImportedValueRules(db::Connection& working, const QString& tableName);

    const QString& table() const { return m_table; }
    bool isEntry(const QString& column) const;

    // The most characters the integer part of the column may hold, or none
    // when the table's rules leave it unlimited. rowValue reads the row's
    // other columns (a school's row of the district-wide gifted program is
    // limited by the form rules instead).
    std::optional<int> widthLimit(const QString& column, const std::function<Variant(const QString&)>& rowValue) const;
    // Whether widthLimit reads the row's other columns (else a column's limit
    // is the same on every row).
    bool limitReadsRow() const { return m_giftedRows; }

    // Why the value does not fit the column ("" when it does): not of the
    // column's type, not finite, wider than limit, or negative in an entry box
    // that takes no minus sign. The reason names the column and quotes the
    // value (quotedValue). A Null passes.
    QString fault(const db::FieldInfo& field, const Variant& value, std::optional<int> limit) const;
    // The same with the table's own width limit.
    QString fault(const db::FieldInfo& field, const Variant& value,
                  const std::function<Variant(const QString&)>& rowValue) const;

private:
    enum class Kind { General, RocpHandicapped, BasicAid, Gifted, DistrictLimit, CountyLimit, Exempt };
    QString m_table;
    QSet<QString> m_entries;
    Kind m_kind = Kind::Exempt;
    bool m_giftedRows = false;   // a school's row of the gifted program is not limited
    bool m_daterPassedOver = false;
};

// Reads every row of a table of an outside database (file) and checks each
// value against the column of the same position in the working database's
// table of that name. Returns the first fault, naming the table and the row
// by its key values (by its number when the table has no key), or "".
QString importedTableFault(db::Connection& file, db::Connection& working, const QString& table);

}  // namespace pd::exchange
