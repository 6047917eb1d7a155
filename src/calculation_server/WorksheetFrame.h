#pragma once
// The frame shared by the worksheet calculations: the key row (the caller's
// current row, or the first row), the clauses built from it, one read-only
// connection per call, the Param row of the key row's fiscal year, the Preload
// row of the LEA, and first-row reads of other tables. A worksheet procedure
// gives its reads and its per-row formulas; RunWorksheet walks the rows, puts
// the caller back on its row and answers true, or false after any failure.
// The read-only connection is kept per thread for its connection string, with
// its prepared reads, so a batch of calls prepares each read once.
//
// Reads are kept between calls until something is committed to the database
// (the connection's data version changes): a batch reads each row once
// between its commits, and any change committed by another connection is seen
// by the next calculation.
//
// Reads and sums of a form whose rows are held to the LEAs that have it (the
// charter forms, the SELPA's forms, the basic aid choice attendance) see only
// the rows the certified export carries (foundation/CarriedRows.h), so that
// the sender and the receiver of a file compute the same figures.
//
// Single-row reads are ordered by the table's keys, so the row that serves is
// always the same one when a clause matches several rows (several periods or
// schools).
//
// Once the reads of a table ask for a second LEA between commits (a batch over
// a county), a read without the period is answered from the county's rows of
// the table, read once and indexed by LEA and school in the same order, and a
// read or sum with the period for an LEA that has no rows in the county's rows
// of the year and period answers "no row" without asking the database.

#include "server_interfaces/ServerInterfaces.h"

#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/db/StatementCache.h"
#include "platform/runtime/Variant.h"

#include <QString>
#include <array>
#include <functional>
#include <memory>
#include <optional>

namespace pd::srv::calculation {

// The first row of a statement's result, by upper-case column name. A read of
// a column when the result had no row raises, as reading an empty result does.
class FirstRow {
public:
    FirstRow() = default;
    FirstRow(QString table, std::shared_ptr<const db::CachedRow> row)
        : m_table(std::move(table)), m_row(std::move(row)) {}
    // The parameters of a fiscal year (kind "state parameter" for Param,
    // "preload value" for an LEA's Preload row): every read needs a value, so
    // a year without a row, or a parameter left empty, raises with the
    // parameter's name and the year (missingParameterText) instead of giving
    // Null or 0 to a formula.
    static FirstRow parameters(QString table, std::shared_ptr<const db::CachedRow> row, Variant fiscalYear,
                               QString kind);
    // The same row read as a parameters row.
    FirstRow asParameters(Variant fiscalYear, QString kind) const {
        return parameters(m_table, m_row, std::move(fiscalYear), std::move(kind));
    }
    // A row whose values another calculation or form gives: no row raises
    // missingText; with computedValues (another worksheet's row) an empty
    // value raises as well, notComputedText with the column for its %1. A
    // form row (computedValues false) gives its typed boxes as they are.
    // The texts are made only when a read fails.
    FirstRow asSource(std::function<QString()> missingText, std::function<QString(QLatin1String column)> notComputedText,
                      bool computedValues) const;
    // A value that is only shown: as stored, Null without a row; raises only
    // for a column the row does not have.
    Variant shown(const char* column) const;
    bool found() const { return m_row && m_row->found; }
    // The column's value; raises when there was no row or no such column, and
    // for a parameters row when the value is empty.
    Variant get(const char* column) const;
    // The value as stored, Null included (for a formula that counts an empty
    // value as 0 by its own rule); raises as get does without a row.
    Variant stored(const char* column) const;
    // The column's value when there was a row, else 0.
    Variant getOrZero(const char* column) const;
    // A box a user types on a form: an empty box counts 0, as it does in every
    // figure it enters (products and greater/lesser choices too); 0 when
    // there was no row.
    Variant typed(const char* column) const;
    // A box typed on a form row that must be there: without the row it raises
    // as get does (a form row read by form names the form, the LEA and the
    // period); an empty box counts 0, as it does where it is summed.
    Variant typedOfRow(const char* column) const;

private:
    friend class WorksheetFrame;
    QString m_table;
    std::shared_ptr<const db::CachedRow> m_row;
    bool m_parameters = false;
    Variant m_fiscalYear;
    QString m_kind;
    std::function<QString()> m_missingText;                   // a source row: the failure without a row
    std::function<QString(QLatin1String)> m_notComputedText;   // and the failure of an empty computed value
    bool m_computedValues = false;
};

// The failure texts of another worksheet's or a form's values for an LEA and
// period: "The district revenue limit worksheet (DistRevLt) has not been
// computed for 99201, P-2." and, with a column, "...: TotRevLt has no value.";
// a form: "The district revenue limit form (DistrictLimitK12) has no row for
// 99201, P-2."
QString notComputedText(const char* table, const Variant& lea, const Variant& period,
                        const QString& column = QString());
QString noFormRowText(const char* table, const Variant& lea, const Variant& period);

enum class KeyRowVariant {
    CurrentRow,   // the caller's current row supplies the keys
    FirstRow,     // the first row supplies the keys
};

// Clause kinds a table read is filtered by, built from the key row.
enum class Clause {
    School,      // fiscal year, period, county, district, school
    District,    // fiscal year, period, county, district
    County,      // fiscal year, county (no period)
    CountyLea,   // fiscal year, county, district (no period)
    LeaSchool,   // fiscal year, county, district, school (no period)
};

class WorksheetFrame {
public:
    WorksheetFrame(db::Recordset& rows, KeyRowVariant variant);
    ~WorksheetFrame();

    // A key of the key row (raises when it is Null).
    Variant key(const char* column) const;
    // The Param row of the key row's fiscal year: the one place the state
    // parameters are read. Reading a parameter the year has no value for (no
    // row, or the column empty) raises, naming it and the year.
    const FirstRow& param();
    // The LEA's Preload row of the key row's fiscal year, as the preload
    // reader (foundation/PreloadReader.h) picks it: the county office's own
    // row (level 2) or the district's or ROC/P's (level 3), the school's at
    // level 4; of the LEA's own rows the key row's period first, else the
    // nearest earlier period's, else the nearest later one. A parameters row:
    // a value it leaves empty raises, naming it; without a row of its own in
    // the year a read raises naming the LEA and the year.
    const FirstRow& preload(int level);
    // The same with the keys of the row the row set is on.
    FirstRow preloadForRow(db::Recordset& row, int level);
    // The stored row of another worksheet by the school clause: a read raises
    // by name when the row is missing or the value empty (not computed).
    FirstRow worksheet(const char* table);
    // A form row by the school clause: a read raises by name when the row is
    // missing; its typed boxes are given as they are (an empty box counts 0
    // where it is added).
    FirstRow form(const char* table);
    // The same with the keys of the row the row set is on.
    FirstRow formForRow(db::Recordset& row, const char* table);
    // The sum of a computed column of another worksheet over the clause's
    // rows: Null when no row matched; a row whose value is empty raises, as a
    // worksheet read does.
    Variant computedSum(const char* table, const char* column, Clause clause);
    // The same over rows a statement names: from is " FROM ... WHERE ..." of
    // the procedure's own text, with its parameters; notComputed makes the
    // failure's text (only when it fails).
    Variant computedSum(const char* column, const QString& from, const db::Params& params,
                        const std::function<QString()>& notComputed);
    // The same over the rows of several LEAs of table (a county's districts):
    // a row whose value is empty raises notComputedText, naming the first such
    // LEA by School_District_ID and the given period.
    Variant computedSumOfLeas(const char* table, const char* column, const QString& from, const db::Params& params,
                              const Variant& period);
    // "SELECT * FROM <table>" with the clause, first row by the table's keys.
    // The table name comes only from the calling procedure's own text.
    // fixedCondition is program text (" AND ROP = 0"), never a value.
    // leaFirst puts the key row's own LEA before the others of a wider clause.
    FirstRow read(const char* table, Clause clause, const QString& fixedCondition = QString(),
                  bool leaFirst = false);
    // The same with the keys of the row the row set is on.
    FirstRow readForRow(db::Recordset& row, const char* table, Clause clause,
                        const QString& fixedCondition = QString(), bool leaFirst = false);
    // "SELECT sum(<expression>) FROM <table>" with the clause: Null when no row
    // matched. The expression is columns joined by "+", each column's empty
    // value counting 0. Table and expression are the procedure's own text.
    Variant sum(const char* table, const char* expression, Clause clause,
                const QString& fixedCondition = QString());
    // A single value of a statement with bound parameters (Null when no row).
    Variant scalar(const QString& sql, const db::Params& params);
    db::Connection& connection();

    // The key columns of a row, in the order of kKeyColumns.
    using Keys = std::array<Variant, 5>;

private:
    static Keys keysOf(db::Recordset& row);
    Variant checkedSum(const char* column, const QString& from, const db::Params& params, const char* leaColumn,
                       const std::function<QString(const Variant&)>& notComputed);
    FirstRow formWith(const Keys& keys, const char* table);
    // fixedCondition, and for a table of a form whose rows are held to the
    // LEAs that have it (carriedrows::heldToItsLeas), the rows the certified
    // export carries only: every read and sum of such a form reads the rule.
    QString carriedOnly(const char* table, const QString& fixedCondition);
    FirstRow preloadWith(const Keys& keys, int level);
    void whereClause(const Keys& keys, Clause clause, QString* where, db::Params& params) const;
    FirstRow readWith(const Keys& keys, const char* table, Clause clause, const QString& fixedCondition,
                      bool leaFirst);

    db::Recordset& m_rows;
    Keys m_keys;
    db::Connection* m_conn = nullptr;   // the thread's kept read-only connection
    std::optional<FirstRow> m_param;
    std::optional<FirstRow> m_preload;
    int m_preloadLevel = 0;
};

// Reads done once per call, before the loop.
using WorksheetSetup = std::function<void(WorksheetFrame& frame)>;
// The formulas of one row; row is the caller's row set on that row.
using WorksheetRowFn = std::function<void(WorksheetFrame& frame, db::Recordset& row)>;

// The frame: an empty row set answers true and opens nothing; otherwise the
// position is remembered, the key row chosen, setup run, rowFn run on every
// row from the first, and the caller put back on its row. Any failure: back to
// the remembered row and false (values set before the failure stay set).
bool RunWorksheet(db::Recordset& CurrentValues, KeyRowVariant variant, const WorksheetSetup& setup,
                  const WorksheetRowFn& rowFn);

// ----- arithmetic with the value rules -----
// A sum or a difference counts an empty (Null) term as 0, as the totals of a
// form do: one empty box never empties a whole figure. Products, quotients and
// the tests below see Null as it is (a test of emptiness still sees it empty).
namespace ws {
Variant add(std::initializer_list<Variant> terms);
Variant sub(const Variant& a, const Variant& b);
Variant mul(const Variant& a, const Variant& b);
Variant div(const Variant& a, const Variant& b);   // Double; 0 divisor raises
// A calculation's own rounding: half to even to the given places on the
// figure's decimal form (vb::roundEvenAsShown), so 514.18 x 775 is the half
// 398,489.5 however the product is held in binary. Null stays Null.
Variant round(const Variant& v, int places);
// A figure of money that is no line of its own (a part of a sum), in cents as
// a line of money is held (LineKinds.h). Null stays Null.
Variant cents(const Variant& v);
// The value as a decimal number (15 significant digits, as a Double converts);
// a Null raises.
Variant toDecimal(const Variant& v);
// The product in decimal arithmetic: the binary product carried to 15
// significant digits, so that 41 x 0.05 is 2.05 and rounds as 2.05 does.
// A Null factor gives Null.
Variant decimalMul(std::initializer_list<Variant> factors);
// a >= b, false when either side is Null.
bool atLeast(const Variant& a, const Variant& b);
bool atMost(const Variant& a, const Variant& b);
// a > b, false when either side is Null.
bool greater(const Variant& a, const Variant& b);
bool less(const Variant& a, const Variant& b);
// The value with Null as 0.
Variant nz(const Variant& v);
// Column of the current row.
inline Variant col(db::Recordset& row, const char* name) { return row.value(QLatin1String(name)); }
// Sets a computed line of the current row, held as the table's declaration
// says its kind holds it (LineKinds.h): a formula gives the figure, never its
// rounding.
void set(db::Recordset& row, const char* name, const Variant& v);
}  // namespace ws

}  // namespace pd::srv::calculation
