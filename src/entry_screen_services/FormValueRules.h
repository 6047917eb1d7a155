#pragma once
// What a column of a form's table takes, whichever road brings the value: an
// import (an ASCII form file or a certified data file), an export, which
// carries only what an import takes, or a window's Check/Save, which records a
// form as checked only when every value of its rows fits. The column's type (a
// whole number where the column holds whole numbers, a date, text within the
// column's size), a finite number, the width of its integer part, the
// decimals and the minus sign its entry box takes, and the answers a window
// gives.
//
// The width of a number is the count of the digits of its integer part,
// measured on its plain decimal text (1E+20 has the 21 digits of
// 100000000000000000000); the minus sign is not a digit. A column typed in
// through an entry box takes as many digits as that box; any other number
// (a total the calculation computes) as many as its type holds. A box takes
// what its declaration says (digits, decimals, sign), not what its display
// mask shows: a box shows more decimals than its mask where it holds them.

#include "entry_screen_services/FormStatus.h"
#include "platform/db/Recordset.h"
#include "platform/runtime/Variant.h"

#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

#include <array>
#include <functional>
#include <optional>

namespace pd {

// 10^n: exact for the exponents a width limit takes (0 to 22).
double powerOfTen(int n);

// A value as a message shows it: its text cut to kQuotedValueLength
// characters ("..." ending a cut text); a number as the runtime writes it
// where that text is the same number, else exactly ("999999999999999.5", not
// "1E+15"), a non-finite one as Infinity, -Infinity or NaN; Null as "".
// quotedValue puts it in double quotes.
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

// The text of a value's integer part, its sign included: the digits of the
// number's whole part, exactly (999999999999999.5 gives "999999999999999");
// "0" for Null or Empty.
QString plainIntegerPart(const Variant& v);

// Whether a number has more than n digits after its point: in its shortest
// exact text and in the runtime's text of it alike (0.1 + 0.2, shown 0.3,
// has one).
bool hasMoreDecimalsThan(const Variant& number, int n);

// What the import takes from a form's entry box: the digits it takes before
// the point (none: the box sets no limit of its own), whether it takes a
// minus sign, whether the user types in it (false: it only shows what the
// program computes), and the digits it takes after the point (none: no limit
// of its own). The library that declares boxes registers them as it loads
// (registerEntryBoxes: the forms' pages, the certification questions), so
// that every caller of the imports, the exports and the checks holds a value
// to its box without a registration of its own. Where no source knows the box
// it sets no limit and takes a minus sign, so that nothing a form accepts is
// refused.
//
// A box is written with designated initializers, naming what it sets, so
// that an opt-out shows where the box is made:
//   EntryBox{.maxDigits = 7, .takesMinusSign = false, .maxDecimals = 2}
//
// A column may stand in different boxes on different rows of its table (the
// class size penalty form keeps its grades K-3 rows and its grades 4-8 row in
// one table, a column on both): its box then knows the box of each row
// (inRow), and the value of a row is held to its row's box. Checked without
// its row, the value is held to the column's box, which takes what every one
// of its boxes takes.
struct EntryBox;
// The values of the row a value stands in, by column name (Null for a column
// the row lacks); an empty one where the value is checked without its row.
using RowValues = std::function<Variant(const QString& column)>;
struct EntryBox {
    std::optional<int> maxDigits = std::nullopt;
    bool takesMinusSign = true;
    bool typed = true;
    std::optional<int> maxDecimals = std::nullopt;
    // The form's line the box stands on ("A-3"), as a refusal names it; empty
    // where the box stands on no numbered line.
    QString line = QString();
    // The box holds money: its line is typed in dollars ("$"); a printout
    // shows its cents in twos.
    bool money = false;
    // The box of the column on a row, by the row's values; nothing where the
    // row tells no box of its own (this box holds). Unset, every row's box is
    // this one.
    std::function<std::optional<EntryBox>(const RowValues& row)> inRow = nullptr;
    // The answers the box gives where it is a check box, an option list or a
    // choice of codes, as its column holds them (a check box's "0" and "1",
    // the class size grades' "K", "O", "F" and "S"): a value of the column is
    // one of them, a number by its value, a text as it is written. Empty: the
    // box gives any value its digits allow.
    QStringList answers = {};
    // Where a row's answers are those of the kind of the row's district (the
    // directory's DISTRICT_TYPE of its county and district, in upper case:
    // "UNIFIED", "ELEMENTARY", ...; "" for a district the directory does not
    // hold): the answers of a row of a district of that kind. answers are
    // then those of every kind, for a value checked without its row.
    std::function<QStringList(const QString& districtKind)> answersOfDistrictKind = nullptr;
};
using EntryBoxSource = std::function<std::optional<EntryBox>(const QString& table, const QString& column)>;
// Adds the boxes of a library's tables; a box is asked of the sources in the
// order they were registered, the first that knows it answering.
void registerEntryBoxes(EntryBoxSource source);
// Sets a source that answers in place of the registered ones (a test's
// boxes); an empty one gives the registered ones back.
void setEntryBoxSource(EntryBoxSource source);
std::optional<EntryBox> entryBoxOf(const QString& table, const QString& column);
bool entryTakesMinusSign(const QString& table, const QString& column);

// Column types that hold whole numbers only (a fraction would be rounded).
bool isWholeNumberColumn(int adoType);
// The most digits before the point a number of the type holds as the program
// computes it (15 for a Double or Currency, 7 for a Single, 28 for a
// Decimal); none for the other types.
std::optional<int> typeWidth(int adoType);

// Why a whole-number column cannot take the value ("" when it can): a number,
// or the plain decimal text of one, with a fraction, which the column would
// round. Names the column and quotes the value.
QString fractionFault(const db::FieldInfo& field, const Variant& value);

// The typed-in cells of a table's pages (TABLE_INFO rows with a line order
// and no formula).
QSet<QString> entryFieldsOf(db::Connection& working, const QString& table);

// The rules of one table. tableName is the name as the file (or the form)
// gives it.
class FormValueRules {
public:
    FormValueRules(db::Connection& working, const QString& tableName);

    const QString& table() const { return m_table; }
    bool isEntry(const QString& column) const;

    // The most digits the integer part of the column may hold: its entry
    // box's where the user types the column in, else its type's width; none
    // for a column whose type has no width limit. With the row, the box is
    // the row's (EntryBox::inRow).
    std::optional<int> widthLimit(const db::FieldInfo& field, const RowValues& row = {}) const;
    // The most decimals the column may hold: its entry box's where the user
    // types the column in; none elsewhere.
    std::optional<int> decimalsLimit(const db::FieldInfo& field, const RowValues& row = {}) const;
    // Whether the column's box differs from row to row: a value of it is
    // checked with its row.
    bool boxVariesByRow(const QString& column) const;

    // Why the value does not fit the column ("" when it does): not of the
    // column's type (a fraction in a whole-number column included), not
    // finite, wider than its width limit, with more decimals than its entry
    // box takes, negative in an entry box that takes no minus sign, or none
    // of the answers the column's window gives. The reason quotes the value
    // (quotedValue) and names its box as the sender finds it (valueOf), and
    // says what the box takes in the box's words ("its box takes whole
    // numbers only"). A Null passes. The box is the one of the value's row
    // where the row is given.
    QString fault(const db::FieldInfo& field, const Variant& value, const RowValues& row = {}) const;

    // Whether the column takes only the answers of its box (EntryBox::answers).
    bool hasChoices(const QString& column) const;

    // Where the column's answers are those of the kind of the row's district
    // (EntryBox::answersOfDistrictKind) and the directory does not tell a
    // kind that has answers (it holds no row of the district, or its row has
    // no DISTRICT_TYPE, or one no kind of the box's is), what the directory
    // lacks, as an import's log says it: the value is then held to the
    // answers of every kind (fault), not refused for the directory's gap.
    // "" where the directory tells the kind, or the column's answers are not
    // by kind.
    QString directoryGap(const QString& column, const RowValues& row) const;
    bool answersByDistrictKind(const QString& column) const;

    // The columns as the file being read names them (an ASCII file's
    // header items, by column, in the table's column order); unset, a
    // column is named by its own name.
    void setFileKeys(const QStringList& columns, const QStringList& keys);
    // A value is named as the window shows it: by the caption of its box's
    // line alone, without the column's name, where the box has a line.
    void sayInWindowWords() { m_windowWords = true; }
    // "the value "-1.5" of line A-3 (ADAAdjustment)": the value, the form's
    // line of its box (of the row's box, given the row) and its column; with
    // a file key of its own, that key too ("of line C-2 (the file's C-2-E,
    // ELEM_REGSCHL_KINDER)"); a column on no line by its name (and key).
    QString valueOf(const db::FieldInfo& field, const Variant& value, const RowValues& row = {}) const;
    // Whether the user types the column into a box of its form (on the row,
    // given the row).
    bool typedInBox(const QString& column, const RowValues& row = {}) const;

private:
    // The entry box of a column, asked of the source once.
    const std::optional<EntryBox>& box(const QString& column) const;
    // The entry box of a column on the row: the column's box, or the row's
    // where the column's box knows one.
    std::optional<EntryBox> boxIn(const QString& column, const RowValues& row) const;
    // The same without a copy: the column's box, or the row's box held in own.
    const std::optional<EntryBox>& boxIn(const QString& column, const RowValues& row, std::optional<EntryBox>& own) const;
    QString valueIn(const db::FieldInfo& field, const Variant& value, const std::optional<EntryBox>& box) const;

    QString m_table;
    // The entry boxes by column, from the entry box source of that count.
    mutable QHash<QString, std::optional<EntryBox>> m_boxes;
    mutable unsigned m_boxesOf = ~0u;
    // The boxes of the names asked last (box()), pointing into m_boxes: a
    // copy of the rules starts with none.
    struct Seen {
        QString name;
        const std::optional<EntryBox>* box = nullptr;
    };
    struct SeenBoxes : std::array<Seen, 64> {
        SeenBoxes() = default;
        SeenBoxes(const SeenBoxes&) : std::array<Seen, 64>{} {}
        SeenBoxes& operator=(const SeenBoxes&) {
            fill(Seen{});
            return *this;
        }
    };
    mutable SeenBoxes m_seen;
    QHash<QString, QString> m_fileKeys;   // upper-case column: the file's key
    bool m_windowWords = false;
    QSet<QString> m_entries;
    // The kind of each district of the directory (as its answers of a row's
    // district kind take it; "" for a row without DISTRICT_TYPE), read with
    // the rules where a box of the table has such answers: by
    // "county/district/year", and by "county/district" that of its latest
    // year. A district the directory holds no row of has neither.
    QHash<QString, QString> m_districtKinds;
    // The kind of the row's district; nothing where the directory holds no row of it.
    std::optional<QString> districtKindOf(const RowValues& row) const;
    // The answers of the row's box by the kind of the row's district, and in
    // gap what the directory lacks where they are those of every kind.
    QStringList answersOfRowsKind(const EntryBox& box, const RowValues& row, QString* gap) const;
};

// What the user does about a value its column does not take, as a refusal
// asks it: type a value its box takes where the value stands in a box the
// user types, else save the form again (its calculation writes the value
// anew); then run the step that records the form as checked.
QString refusalAdvice(bool inBox, formstatus::CheckStep step = formstatus::CheckStep::CheckSave);

// The keys that tell a row of a form's table from the LEA's other rows of it:
// the table's key without the county, district, school, fiscal year and
// period (none for a form of one row per LEA); the school first for a form
// whose rows span the schools of a district (formtables::rowsSpanSchools).
QStringList rowKeyBeyondLea(db::Connection& working, const QString& table);

// The first value of a form's rows that its column does not take.
struct RefusedStoredValue {
    QString table; // the table of the rows
    QString row;   // "row of GRADE = K": the keys that tell the row from the LEA's other rows; "" where it has none
    QString why;   // FormValueRules::fault
    bool inBox = false;   // the value stands in a box the user types
};
// How a window names a row by one of its key columns' values ("District" for
// the tax type 1), the row's other values and the working database at hand:
// nothing where the window does not name the key so (it is named by its
// column and value); an empty text where the key tells nothing the row's other
// words do not (a school id 0 beside the district's name).
using RowKeyWords = std::function<std::optional<QString>(db::Connection& working, const QString& column,
                                                         const Variant& value, const RowValues& row)>;
// How each form's window names its rows, by form table (letter case
// ignored): registered with the form's window at start-up, asked for when a
// path names a row (a Save's refusal, the certified export's); nothing for a
// window that names its rows by their keys alone.
void registerRowWords(const QString& table, std::function<RowKeyWords()> words);
RowKeyWords rowWordsOf(const QString& table);
// The words a form's window shows for the rows of one of its child tables
// (the title of their window, the caption of their tab), registered with the
// window; a refusal names a child row by them. Unregistered: the table's name.
void registerChildRowsCaption(const QString& table, const QString& caption);
QString childRowsCaptionOf(const QString& table);
// A row named as the window shows it by the keys that tell it from the LEA's
// other rows: its school by name (the LEA's own, school 0, by nothing), its
// district of residence by name, a key by words, else by its column and value
// ("row of the district of residence Maple Run Elementary School District,
// TaxType = 1"); empty where it has no such keys.
QString rowInWindowWords(db::Connection& working, const QStringList& keys, const RowValues& row,
                         const RowKeyWords& words = {});
// Reads rows from its first row to its last (its current row is kept) and
// checks each value; nothing when every value fits. The value and its row
// are named in the window's words: the line's caption, the district of
// residence by its name, a key by words (else by its column and value).
std::optional<RefusedStoredValue> firstRefusedValue(db::Connection& working, const QString& table, db::Recordset& rows,
                                                    const RowKeyWords& words = {});

// The refused value and its row as a refusal names them: a row of a child
// table (not formTable) after the table's name, the row, then why
// ("row of ...: the value ... of line A-1 is not a whole number; ...").
QString refusedValueWords(const RefusedStoredValue& refused, const QString& formTable);

// What a window says once its save has stored the form without recording it
// as checked (step: the window's step that records a check) for the value
// refused in a row of the form's table (formTable) or of a child table (then
// named): "The data was saved, but it has not passed the edit check process:
// the value ... of line C-2 (...) has more than 2 digits after its decimal
// point; its box takes 2 at most.", and on a second line what to do.
QString savedButNotChecked(const RefusedStoredValue& refused, const QString& formTable, formstatus::CheckStep step);

}  // namespace pd
