#pragma once
// The check every imported value passes, whichever file brought it (an ASCII
// form file or a certified data file): each value of a file's rows against
// what its column of the working database takes (FormValueRules, the rule
// the exports and the windows' Check/Save apply as well), and what a read of
// the rows saw of each column.

#include "entry_screen_services/FormValueRules.h"
#include "foundation/FormHolders.h"
#include "platform/db/Recordset.h"
#include "platform/runtime/Variant.h"

#include <QByteArrayView>
#include <QHash>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>
#include <limits>
#include <map>
#include <optional>
#include <set>
#include <tuple>
#include <vector>

namespace pd::db {
class Connection;
class Statement;
enum class StoredAs;
}

namespace pd::exchange {

// A date as the database stores one ("2002-12-01 09:00:00", a valid day and
// time): read and written again it gives the same text.
bool isStoredDateText(QByteArrayView text);

// Whether every byte of a UTF-8 text is below 128.
bool isAsciiText(QByteArrayView text);

// The place (from 0) of the first byte of a text that begins no UTF-8
// character or whose character is cut short, malformed, overlong, a
// surrogate or past U+10FFFF; -1 when the whole text is UTF-8.
qsizetype firstNonUtf8Byte(QByteArrayView text);

// What a read of every row of a table saw in one of its columns: the kinds of
// cells it holds and their bounds.
struct SeenCells {
    bool nulls = false, integers = false, reals = false, texts = false, blobs = false;
    std::int64_t least = std::numeric_limits<std::int64_t>::max();   // of the whole numbers
    std::int64_t most = std::numeric_limits<std::int64_t>::min();
    bool infinite = false;       // a number that is not finite
    bool beyondAscii = false;    // a text with a byte past 127, or a NUL
    qsizetype longestText = 0;   // in bytes
    bool notStoredDates = false;  // a text that is no stored date ("2002-12-01 09:00:00")

    // Records one cell, stored as type, as it was read: its whole number (an
    // Integer), its number (a Real) or its text (a Text).
    void see(db::StoredAs type, std::int64_t whole, double real, QByteArrayView text);
};

// The columns of a table as such a read saw them, in the table's column order.
struct SeenTable {
    QStringList columns;
    std::vector<SeenCells> cells;
};

// The tables read, by their names in upper case; with a certified data
// file's, the LEAs of the file's scope as its checks found them (the county,
// district and school of each), which its merge takes again.
struct SeenValues : std::map<QString, SeenTable> {
    std::optional<std::set<std::tuple<qint64, qint64, qint64>>> fileScope;
};

// Reads every row of a table of an outside database (file) and checks each
// value against the working database's column of the same name in its table
// of that name (a column the working table lacks is not written, and not
// checked); binary data is no value of any column. Returns the first fault,
// naming the table and the row by its key values (by its number when the
// table has no key), or "".
// A number in a date column is refused (the program stores a date as its
// text).
QString importedTableFault(db::Connection& file, db::Connection& working, const QString& table,
                           SeenTable* seen = nullptr);

// What the working database's directory lacks for the values of an outside
// database's rows (file) that the check held to the answers of every kind of
// district (FormValueRules::directoryGap), each once, as an import's log
// says it: for every table of the file that the working database has.
QStringList directoryGapsOf(db::Connection& file, db::Connection& working);

// The LEAs of the working database's directory whose rows of a table may
// not stand there: where the table's rows are held to the LEAs that have its
// form (formtables::rowsHeldTo: a form kept per school, the basic aid choice
// attendance, and the child tables kept by the main row's school), each LEA
// the holders rule does not take, with why. An LEA that the rule cannot
// decide for, because the directory leaves a fact of it empty (a district
// type, a charter flag), is said as such: an empty fact is no proof that it
// has no such form.
class LeasWithoutForm {
public:
    // Every year of the directory, or only the fiscal year given.
    LeasWithoutForm(db::Connection& working, const QString& table, std::optional<std::int32_t> year = std::nullopt);
    // Why a row of the LEA (ids as the row holds them) in the fiscal year may
    // not stand in the table, a sentence; "" where it may.
    QString why(const Variant& county, const Variant& district, const Variant& school, const Variant& year) const;
    bool empty() const { return m_without.isEmpty(); }

private:
    formholders::Holders m_holders;
    // By "county/district/school/year": the LEA's name, and whether the rule
    // ends undecided for it (the words are made only for a row that asks).
    struct Without {
        QString name;
        bool undecided = false;
    };
    QHash<QString, Without> m_without;
};

// The same check over the rows of a table, telling every refused row (its
// first refused value) rather than only the first row.
struct ImportedRowsCheck {
    SeenTable* seen = nullptr;
    // Only the rows of this fiscal year and period are read (the table has
    // those columns); unset, every row.
    std::optional<std::pair<std::int32_t, std::int32_t>> yearAndPeriod = std::nullopt;
    // A value is named as its window shows it (FormValueRules::sayInWindowWords):
    // for rows of this installation, which the user mends in the window.
    bool windowWords = false;
    // A row of an LEA without the form (LeasWithoutForm) is no fault of the
    // file: the certified import's merge leaves it out by name. Unset, it is
    // refused as any other row (RefusedRow::strayLea).
    bool strayRowsLeftOut = false;
};
struct RefusedRow {
    QString row;   // the row named by its key ("row with COUNTY_ID = 99, ..."), or its number
    QString why;   // why its value is refused (FormValueRules::fault and the checks of a stored cell)
    bool inBox = false;   // the value refused is one the user types into a box of the form
    // A value of the refused row by its column name (Null for none).
    std::function<Variant(const QString&)> value;
    // The row stands under an LEA that has no such form (formholders), whatever its values.
    bool strayLea = false;
};
// Hands each refused row to refused, which returns false to stop the read.
// Returns "" when the whole table was read, else the reason it could not be.
QString eachImportedRowFault(db::Connection& file, db::Connection& working, const QString& table,
                             const ImportedRowsCheck& check, const std::function<bool(const RefusedRow&)>& refused);

// The same check in two steps: what the working database says of the table's
// columns, read on the working connection when it is made, then the read of
// the file's rows, on any connection to the file (one thread's at a time), the
// working connection no longer used.
class ImportedRowsChecker {
public:
    ImportedRowsChecker(db::Connection& working, const QString& table, const ImportedRowsCheck& check);
    // As eachImportedRowFault.
    QString eachFault(db::Connection& file, const std::function<bool(const RefusedRow&)>& refused);
    // As importedTableFault: the first fault, named with the table and row, or "".
    QString firstFault(db::Connection& file);

private:
    QString m_table;
    ImportedRowsCheck m_check;
    std::vector<db::FieldInfo> m_fields;
    FormValueRules m_rules;
    QStringList m_key;
    // Where the table's rows are held to the LEAs that have its form, the
    // directory's LEAs without it.
    LeasWithoutForm m_withoutForm;
};

}  // namespace pd::exchange
