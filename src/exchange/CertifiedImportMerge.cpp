// The row merge of the certified import: a group's rows of the file written
// over the working database's rows of the same key, or added, with the
// group's child rows, the LEA notes and the contacts.

#include "exchange/CertifiedImportMerge.h"

#include "entry_screen_services/FormTables.h"
#include "foundation/CarriedRows.h"

#include <QDate>
#include <QRegularExpression>

#include <algorithm>
#include <cmath>
#include <limits>

namespace pd::exchange::merge {

namespace {

// Tells which declared types hold text. bindsAsStored asks it of both the file's and the working
// column, so a text going into a number or date column takes the converting road instead.
bool isTextColumn(int t) {
    namespace a = db::adType;
    return t == a::Char || t == a::WChar || t == a::VarChar || t == a::LongVarChar || t == a::VarWChar ||
           t == a::LongVarWChar;
}

// Tells which declared types hold dates. writtenValue and bindsAsStored pair it with
// isStoredDateText, since the declared type alone does not prove that the cell holds a date in the
// stored form.
bool isDateColumn(int t) {
    namespace a = db::adType;
    return t == a::Date || t == a::DBDate || t == a::DBTime || t == a::DBTimeStamp;
}

}  // namespace

// Reads a cell, but hands a date that is stored as text back as that very text instead of a
// converted value. A column without a declared type, a date stored as a number, and a text
// isStoredDateText refuses go through row.value.
Variant writtenValue(db::Statement& row, int i) {
    bool declared = false;
    const QString decl = row.declaredType(i, &declared);
    if (declared && isDateColumn(db::columnTypeFromDecl(decl).adoType) && row.storedAs(i) == db::StoredAs::Text) {
        const QByteArrayView text = row.textAt(i);
        // fromLatin1 copies the bytes into a string of its own, so the result stays valid after
        // the statement moves to its next row.
        if (isStoredDateText(text)) return Variant(QString::fromLatin1(text.data(), text.size()));
    }
    return row.value(i);
}

// True when each key cell is a 32-bit whole number and both databases declare the column as
// Integer. Such a key is written back as the same number, which lets the callers use updateOthers
// and leave the key cells alone. A Null key fails the storage test. A value of 2147483648 is one
// past the range and fails the second test, so that row takes the full UPDATE.
bool TableCopy::plainKey(const db::Statement& row) const {
    for (int i : key) {
        const Column& c = columns[static_cast<std::size_t>(i)];
        if (row.storedAs(i) != db::StoredAs::Integer || !c.fileTyped || !c.typed ||
            c.fileType.adoType != db::adType::Integer || c.type.adoType != db::adType::Integer)
            return false;
        const std::int64_t x = row.int64At(i);
        if (x < std::numeric_limits<std::int32_t>::min() || x > std::numeric_limits<std::int32_t>::max()) return false;
    }
    return true;
}

// Converts the stored value by the type the file declares for the column. The working column's
// type plays no part yet; bind applies it afterwards to copied cells.
Variant TableCopy::read(const db::Statement& row, int i) const {
    const Column& c = columns[static_cast<std::size_t>(i)];
    const Variant raw = row.raw(i);
    return c.fileTyped ? db::detail::fromStorage(raw, c.fileType, true) : raw;
}

// Gives the row's LEA in a fixed order: county, district, year, period, school. The callers rely
// on the places: childRows takes the first four and then entry 4, and rowLacksForm reads entries
// 0, 1 and 4.
db::Params TableCopy::leaOf(const db::Statement& row) const {
    static const char* const names[] = {"COUNTY_ID", "SCHOOL_DISTRICT_ID", "FISCAL_YEAR", "PERIOD_ID", "SCHOOL_ID"};
    db::Params values;
    for (std::size_t i = 0; i < lea.size(); ++i) {
        // copyOf stores -1 for an LEA column the file's table lacks. The error is raised here and
        // not there, so a table without SCHOOL_ID, say, can still be copied as long as nothing
        // asks for its LEA.
        if (lea[i] < 0)
            throw VbError(err::ItemNotFound, QStringLiteral("Item cannot be found in the collection corresponding "
                                                            "to the requested name or ordinal. (%1)")
                                                 .arg(QLatin1String(names[i])));
        values.push_back(read(row, lea[i]));
    }
    return values;
}

// Binds column i of the file's row to parameter index, counted from 1. With copied true the cell
// is a value to store, and it is converted to the working column's type and held to its size. With
// copied false it is a key term of a WHERE, which is only read by the file's type.
void TableCopy::bind(db::Statement& st, int index, const db::Statement& row, int i, bool copied) const {
    const Column& c = columns[static_cast<std::size_t>(i)];
    const db::StoredAs storage = row.storedAs(i);
    // Null is settled before any type is looked at. The key terms are written with IS, so a Null
    // bound here finds a Null key in the working table.
    if (storage == db::StoredAs::Null) {
        st.bindNull(index);
        return;
    }
    // Only the facts that belong to the cell's storage are filled in, as bindsAsStored looks at no
    // others. The text view and the whole number are used again below to bind the cell without a
    // second read.
    TableCopy::Cell cell{storage};
    if (storage == db::StoredAs::Real) cell.finite = std::isfinite(row.doubleAt(i));
    if (storage == db::StoredAs::Integer) cell.whole = row.int64At(i);
    QByteArrayView text;
    if (storage == db::StoredAs::Text) {
        text = row.textAt(i);
        cell.bytes = text.size();
        cell.ascii = isAsciiText(text);
        cell.storedDate = isStoredDateText(text);
    }
    // The short road binds the stored form directly and skips the conversions of read and
    // coerceTo. The default branch means text here: Null has returned above, and bindsAsStored
    // refuses storage other than real, integer and text.
    if (bindsAsStored(i, cell, copied)) {
        switch (storage) {
        case db::StoredAs::Real: st.bindDouble(index, row.doubleAt(i)); return;
        case db::StoredAs::Integer: st.bindInt64(index, cell.whole); return;
        default: st.bindText(index, text); return;
        }
    }
    const Variant value = read(row, i);
    if (!copied) {
        st.bind(index, value);
        return;
    }
    // A working column without a declared type offers nothing to convert to, so the value goes in
    // as it was read, with Empty turned into Null.
    const Variant typed = c.typed ? db::detail::coerceTo(value, c.type) : (value.isEmpty() ? Variant::null() : value);
    // The size is counted in the string's characters, not in stored bytes, and 0 means no limit.
    // In a VARCHAR(10) column a value of 10 characters is bound and one of 11 raises the error
    // before the row is written.
    if (c.maxChars > 0 && typed.isString() && typed.rawString().size() > c.maxChars)
        throw VbError(err::DatabaseError,
                      QStringLiteral("The field is too small to accept the amount of data you attempted to "
                                     "add. (%1 holds at most %2 characters)")
                          .arg(c.name)
                          .arg(c.maxChars));
    st.bind(index, typed);
}

bool TableCopy::bindsAsStored(int i, const Cell& cell, bool copied) const {
    // The cells whose stored form the row set would read and write again
    // unchanged: a finite real of a Double column, a whole number of 32 bits
    // of a Long column (of 16 bits of an Integer column: read as an Integer,
    // it is written as the same number), a text of ASCII within a text
    // column's size, a date stored as the database stores dates.
    const Column& c = columns[static_cast<std::size_t>(i)];
    // Without a declared type it is unknown what a conversion would do to the cell, so the cell
    // takes the longer road. The working type matters only for copied cells; a key term needs the
    // file's type alone.
    if (!c.fileTyped || (copied && !c.typed)) return false;
    // For a key term the target type is set equal to the file's type, so the tests below then
    // judge the file's column alone.
    const int from = c.fileType.adoType, to = copied ? c.type.adoType : from;
    switch (cell.storage) {
    case db::StoredAs::Real:
        return from == db::adType::Double && to == db::adType::Double && cell.finite;
    case db::StoredAs::Integer:
        // The 16-bit range applies only when both columns are SmallInt: 40000 is refused here and
        // goes through the conversion. A SmallInt column facing an Integer one falls to the next
        // test, which refuses it as well.
        if (from == db::adType::SmallInt && to == db::adType::SmallInt)
            return cell.whole >= std::numeric_limits<std::int16_t>::min() &&
                   cell.whole <= std::numeric_limits<std::int16_t>::max();
        return from == db::adType::Integer && to == db::adType::Integer &&
               cell.whole >= std::numeric_limits<std::int32_t>::min() &&
               cell.whole <= std::numeric_limits<std::int32_t>::max();
    case db::StoredAs::Text:
        // The byte count can stand for the character count only because the text must also be
        // ASCII. Ten accented letters take 20 bytes in UTF-8, so they are refused here for a
        // column of 10, and bind then counts them as 10 characters and accepts them.
        if (isTextColumn(from) && isTextColumn(to))
            return (!copied || c.maxChars == 0 || cell.bytes <= c.maxChars) && cell.ascii;
        return isDateColumn(from) && isDateColumn(to) && cell.storedDate;
    default:
        return false;
    }
}

// The kind's number is the index, so the texts must stay in the order of the RowsOf values. The
// order of the question marks must match what groupRows and childRows push: a form kept by school
// has its school third, a child kept by school has it last.
const QString& Merge::whereOf(RowsOf kind) {
    static const QString texts[5] = {
        QStringLiteral(" WHERE COUNTY_ID = ? AND SCHOOL_DISTRICT_ID = ? AND FISCAL_YEAR = ? AND PERIOD_ID = ?"),
        QStringLiteral(" WHERE COUNTY_ID = ? AND (SCHOOL_DISTRICT_ID = ? OR SCHOOL_ID <> 0) AND FISCAL_YEAR = ? AND "
                       "PERIOD_ID = ?"),
        QStringLiteral(" WHERE COUNTY_ID = ? AND SCHOOL_DISTRICT_ID = ? AND SCHOOL_ID = ? AND FISCAL_YEAR = ? AND "
                       "PERIOD_ID = ?"),
        QStringLiteral(" WHERE COUNTY_ID = ? AND SCHOOL_DISTRICT_ID = ? AND FISCAL_YEAR = ? AND PERIOD_ID = ? AND "
                       "SCHOOL_ID = ?"),
        QStringLiteral(" WHERE COUNTY_ID = ? AND SCHOOL_DISTRICT_ID = ? AND FISCAL_YEAR = ? AND PERIOD_ID = ?")};
    return texts[static_cast<int>(kind)];
}

// Chooses which rows belong to a listed pair and fills the parameters in the order whereOf
// expects. A form kept by school gets county, district, school, year, period; the others get
// county, district, year, period. Both the kind and the parameters are needed later, by readRows,
// heldRows and took.
RowsOf Merge::groupRows(const QString& table, const ImportedRow& lea, db::Params* params) const {
    // A form that keeps its status per school takes the school's rows; the
    // others the district's (every school's rows of a district-wide form).
    RowsOf kind = RowsOf::District;
    if (formtables::keepsStatusBySchool(table)) {
        kind = RowsOf::School;
        *params = {lea.c, lea.d, lea.s};
    } else {
        // GATE: the logon's own district takes its rows and those of the
        // schools of the county's other districts.
        if (table == QLatin1String("GATE") && idOf(lea.c) == m_scope.county && idOf(lea.d) == m_scope.district)
            kind = RowsOf::DistrictAndSchools;
        *params = {lea.c, lea.d};
    }
    // Year and period come from the import's scope and not from the listed row, so rows of another
    // year or period in the file are not selected.
    params->push_back(Variant(m_scope.year));
    params->push_back(Variant(m_scope.period));
    return kind;
}

// Builds the statements and column lists for one table at first use and returns the same object
// afterwards. The column positions are those of the first fileRows, so any later statement passed
// for the table must select the same columns in the same order.
TableCopy& Merge::copyOf(const QString& table, const db::Statement& fileRows) {
    auto found = m_copies.find(table);
    if (found != m_copies.end()) return found->second;
    TableCopy copy;
    // The working table's columns with their types, as a row set over it
    // takes values.
    const QString quoted = workingTable(table);
    // This statement is prepared only to ask for column names and declared types; no row of it is
    // read.
    const db::Statement working(m_working, QStringLiteral("SELECT * FROM ") + quoted);
    struct Target {
        QString name;
        db::ColumnType type;
        bool typed;
        int maxChars;
    };
    std::vector<Target> targets;
    // Takes the first number after an opening bracket: VARCHAR(50) gives a limit of 50. A
    // declaration without a number leaves maxChars at 0, which bind treats as no limit.
    static const QRegularExpression sized(QStringLiteral(R"(\(\s*(\d+))"));
    for (int i = 0; i < working.columnCount(); ++i) {
        bool decl = false;
        const QString declText = working.declaredType(i, &decl);
        const db::ColumnType type = db::columnTypeFromDecl(declText);
        int maxChars = 0;
        const int t = type.adoType;
        if (decl && (t == db::adType::VarWChar || t == db::adType::WChar || t == db::adType::Char ||
                     t == db::adType::VarChar)) {
            const auto m = sized.match(declText);
            if (m.hasMatch()) maxChars = m.captured(1).toInt();
        }
        targets.push_back({working.columnName(i), type, decl, maxChars});
    }
    QStringList names, sets, marks;
    for (int i = 0; i < fileRows.columnCount(); ++i) {
        bool decl = false;
        const QString declText = fileRows.declaredType(i, &decl);
        const QString name = fileRows.columnName(i);
        // Names are compared without regard to case. A file column that the working table lacks
        // stops the merge with an error. The reverse passes: a working column the file lacks
        // appears in no statement, so an UPDATE leaves it as it is.
        const auto target = std::find_if(targets.begin(), targets.end(), [&](const Target& t) {
            return t.name.compare(name, Qt::CaseInsensitive) == 0;
        });
        if (target == targets.end())
            throw VbError(err::ItemNotFound, QStringLiteral("Item cannot be found in the collection corresponding to "
                                                            "the requested name or ordinal. (%1)")
                                                 .arg(name));
        TableCopy::Column c;
        c.fileType = db::columnTypeFromDecl(declText);
        c.fileTyped = decl;
        c.type = target->type;
        c.typed = target->typed;
        c.maxChars = target->maxChars;
        c.name = target->name;
        copy.columns.push_back(c);
        // The statements use the working table's spelling of the name. names, sets and marks grow
        // in step with copy.columns, which is why column i can be bound as parameter i + 1.
        names << db::detail::quoteIdent(target->name);
        sets << names.back() + QStringLiteral(" = ?");
        marks << QStringLiteral("?");
    }
    // These names stand in the same order as those in leaOf, which uses the shared index to name
    // the missing column in its error.
    for (const char* name : {"COUNTY_ID", "SCHOOL_DISTRICT_ID", "FISCAL_YEAR", "PERIOD_ID", "SCHOOL_ID"}) {
        int at = -1;
        for (int i = 0; i < static_cast<int>(copy.columns.size()) && at < 0; ++i)
            if (fileRows.columnName(i).compare(QLatin1String(name), Qt::CaseInsensitive) == 0)
                at = i;
        copy.lea.push_back(at);
    }
    QStringList match;
    // A key column that the file lacks is an error at once, since without it no working row could
    // be matched. copy.key holds positions in the file's row, in the order of the WHERE terms.
    for (const QString& k : keyColumns(table)) {
        int at = -1;
        for (int i = 0; i < static_cast<int>(copy.columns.size()) && at < 0; ++i)
            if (fileRows.columnName(i).compare(k, Qt::CaseInsensitive) == 0) at = i;
        if (at < 0)
            throw VbError(err::ItemNotFound, QStringLiteral("Item cannot be found in the collection corresponding to "
                                                            "the requested name or ordinal. (%1)")
                                                 .arg(k));
        copy.key.push_back(at);
        // IS is used in place of = because = is never true for Null in SQL; a row with a Null key
        // would not be found and would be added again.
        match << db::detail::quoteIdent(k) + QStringLiteral(" IS ?");
    }
    const QString where = QStringLiteral(" WHERE ") + match.join(QStringLiteral(" AND "));
    QStringList otherSets;
    // Splits off the columns outside the key, in file order. bind fills updateOthers in this order
    // first and adds the key cells after them.
    for (int i = 0; i < static_cast<int>(copy.columns.size()); ++i)
        if (std::find(copy.key.begin(), copy.key.end(), i) == copy.key.end()) {
            copy.others.push_back(i);
            otherSets << sets[i];
        }
    // A table made of key columns alone has nothing left to set, so updateOthers stays null.
    // writeRowLike and mergeRecord test the pointer before they use it.
    if (!otherSets.isEmpty())
        copy.updateOthers = std::make_unique<db::Statement>(m_working, QStringLiteral("UPDATE ") + quoted + QStringLiteral(" SET ") +
                                                                       otherSets.join(QStringLiteral(", ")) + where);
    copy.exists = std::make_unique<db::Statement>(m_working, QStringLiteral("SELECT COUNT(*) FROM ") + quoted + where);
    // Sets each column of the file, the key included, and then matches on the key, so it takes the
    // column cells followed by the key cells once more.
    copy.update = std::make_unique<db::Statement>(
        m_working, QStringLiteral("UPDATE ") + quoted + QStringLiteral(" SET ") + sets.join(QStringLiteral(", ")) + where);
    copy.insert = std::make_unique<db::Statement>(m_working, QStringLiteral("INSERT INTO ") + quoted + QStringLiteral(" (") +
                                                             names.join(QStringLiteral(", ")) + QStringLiteral(") VALUES (") +
                                                             marks.join(QStringLiteral(", ")) + QStringLiteral(")"));
    return m_copies.emplace(table, std::move(copy)).first->second;
}

// Keeps one prepared statement for each SQL text, apart for the file and the working database
// because a statement belongs to its connection. Calls with the same text share the statement, so
// a caller has to be done with its rows before it asks for that text again.
db::Statement& Merge::kept(db::Connection& conn, const QString& sql, const db::Params& params) {
    auto& statement = (&conn == &m_file ? m_fileStatements : m_statements)[sql];
    if (!statement) statement = std::make_unique<db::Statement>(conn, sql);
    return statement->start(params);
}

// Selects a table's rows in the file for one pair. The statement is held by table and by kind, as
// the WHERE differs with the kind. The caller calls finish when it has read the rows, as
// copyChildren does.
db::Statement& Merge::readRows(const QString& table, RowsOf kind, const db::Params& params) {
    // In the order of the key, as the set-wise merge writes an LEA's rows,
    // whatever indexes the file has.
    return use(m_tables[table].read[static_cast<int>(kind)], m_file, [&] {
        QStringList order;
        for (const QString& k : keyColumns(table)) order << db::detail::quoteIdent(k);
        return QStringLiteral("SELECT * FROM ") + db::detail::quoteIdent(table) + whereOf(kind) +
               QStringLiteral(" ORDER BY ") + order.join(QStringLiteral(", "));
    }, params);
}

// Counts the working rows with the key of the file's row; more than one also counts as found. The
// count is finished before the answer is returned, so it is no longer open when the row is
// written.
bool Merge::hasRowLike(TableCopy& copy, db::Statement& row) {
    db::Statement& st = copy.exists->start();
    for (std::size_t k = 0; k < copy.key.size(); ++k) copy.bind(st, static_cast<int>(k) + 1, row, copy.key[k], false);
    const bool found = st.next() && st.int64At(0) > 0;
    copy.exists->finish();
    return found;
}

// Writes one row of the file and returns true when it replaced a working row, false when it was
// added. known carries an answer the caller already has and saves the lookup; left out, hasRowLike
// is asked.
bool Merge::writeRowLike(const QString& table, db::Statement& row, std::optional<bool> known) {
    TableCopy& copy = copyOf(table, row);
    const bool existed = known ? *known : hasRowLike(copy, row);
    // The whole row in one statement: every column by name, keys and CERT_KEY
    // included (the file's table has the working table's columns).
    if (existed && copy.updateOthers && copy.plainKey(row)) {
        db::Statement& st = copy.updateOthers->start();
        int at = 0;
        for (int i : copy.others) copy.bind(st, ++at, row, i, true);
        for (int k : copy.key) copy.bind(st, ++at, row, k, false);
        copy.updateOthers->run();
        return true;
    }
    db::Statement& write = existed ? *copy.update : *copy.insert;
    db::Statement& st = write.start();
    // INSERT and the full UPDATE share parameters 1 to n for the columns. The UPDATE needs the key
    // again for its WHERE: with 12 columns and a key of 5, those are parameters 13 to 17.
    const int n = static_cast<int>(copy.columns.size());
    for (int i = 0; i < n; ++i) copy.bind(st, i + 1, row, i, true);
    if (existed)
        for (std::size_t k = 0; k < copy.key.size(); ++k) copy.bind(st, n + static_cast<int>(k) + 1, row, copy.key[k], false);
    write.run();
    return existed;
}

// Merges one row of a form under the user's answer. Answers 6 and 1 write the row, the others
// leave it. At a group's first row an answer of 6 or 7 is open to a new question if the working
// database already has that row; later rows follow the answer then given.
void Merge::mergeRecord(const QString& table, db::Statement& row, bool firstRow, const QString& display) {
    TableCopy& copy = copyOf(table, row);
    if (!(firstRow && (m_answer == 6 || m_answer == 7)) && copy.updateOthers && copy.plainKey(row)) {
        // No question to ask: the row is written over where the working
        // database has it (its key is one row's), else added.
        if (m_answer != 6 && m_answer != 1) return;
        // Tries the UPDATE without looking first, which saves a count for each row. The number of
        // rows changed tells whether the row was there.
        db::Statement& st = copy.updateOthers->start();
        int at = 0;
        for (int i : copy.others) copy.bind(st, ++at, row, i, true);
        for (int k : copy.key) copy.bind(st, ++at, row, k, false);
        if (copy.updateOthers->run() > 0) {
            ++m_overwritten;
        } else {
            // Nothing was changed, so the row is not there. Passing false sends writeRowLike
            // straight to the INSERT without another lookup.
            writeRowLike(table, row, false);
            ++m_copied;
        }
        return;
    }
    // The lookup comes before the question because only an existing row is asked about, and the
    // question before the write because its answer decides whether to write. exists is handed on
    // so that the row is not looked up twice.
    const bool exists = hasRowLike(copy, row);
    if (exists && (m_answer == 6 || m_answer == 7) && firstRow)
        m_answer = overwriteAnswer(display);
    if (m_answer != 6 && m_answer != 1) return;
    if (writeRowLike(table, row, exists))
        ++m_overwritten;
    else
        ++m_copied;
}

// Turns an LEA in leaOf's order into the parameters for a child table. County, district, year and
// period are the first four entries; a child kept by school gets entry 4, the school, after them.
// lastLea must therefore hold all five entries.
RowsOf Merge::childRows(const QString& child, const db::Params& lastLea, db::Params* params) {
    params->assign(lastLea.begin(), lastLea.begin() + 4);
    if (!rules::childKeyedBySchool(child)) return RowsOf::ChildByDistrict;
    params->push_back(lastLea[4]);
    return RowsOf::ChildBySchool;
}

// Counts the working rows a pair covers, in the form's table and in those child tables the working
// database has. The form is counted by params, the children by the parameters childRows makes from
// lastLea.
long Merge::heldRows(const QString& table, RowsOf kind, const db::Params& params, const db::Params& lastLea) {
    const auto countOf = [&](const QString& t, RowsOf k, const db::Params& p) {
        db::Statement& n = kept(m_working, QStringLiteral("SELECT count(*) FROM ") + workingTable(t) + whereOf(k), p);
        const long count = n.next() ? static_cast<long>(n.int64At(0)) : 0;
        // The statement is kept for later calls, so it is finished as soon as its one number is
        // read.
        n.finish();
        return count;
    };
    long held = countOf(table, kind, params);
    for (const QString& child : rules::childTables(table)) {
        if (!m_lookups.workingHas(child)) continue;
        db::Params childParams;
        const RowsOf childKind = childRows(child, lastLea, &childParams);
        held += countOf(child, childKind, childParams);
    }
    return held;
}

// Copies the child rows that belong to the form rows just merged. No question is asked here,
// unlike in mergeRecord: each row is written over the working row of its key or added, and counted
// accordingly.
void Merge::copyChildren(const QString& table, const db::Params& lastLea) {
    for (const QString& child : rules::childTables(table)) {
        // A child table the working database lacks is passed over before took, so its rows in the
        // file are not marked as taken and leaveOutUnwrittenFormRows can still name them.
        if (!m_lookups.workingHas(child)) continue;
        db::Params params;
        const RowsOf kind = childRows(child, lastLea, &params);
        db::Statement& rows = readRows(child, kind, params);
        // Records the selection itself, even if it yields no row. leaveOutUnwrittenFormRows later
        // compares the file's rows with it to find those that no pair took.
        took(child, kind, params);
        while (rows.next()) {
            if (writeRowLike(child, rows))
                ++m_overwritten;
            else
                ++m_copied;
        }
        rows.finish();
    }
}

// Copies the named columns of each source row into the working row of the same
// LEA, year and period, adding the row when there is none.
void Merge::upsertByLea(const QString& table, db::Recordset& source, const QStringList& columns) {
    // A column is copied only if both the source and the working table have it, so a file with
    // fewer or other columns does not fail here; such columns are dropped without a message.
    const QStringList workingColumns = rules::tableColumns(m_working, table);
    QStringList names;
    for (const QString& c : columns)
        if (source.hasField(c) && workingColumns.contains(c.toUpper())) names << c;
    // The school stands third here, not last as in leaOf. keyTerms and keyValues are both built
    // from this one list, which keeps the values under the right question marks.
    static const QStringList keys = {QStringLiteral("COUNTY_ID"), QStringLiteral("SCHOOL_DISTRICT_ID"),
                                     QStringLiteral("SCHOOL_ID"), QStringLiteral("FISCAL_YEAR"),
                                     QStringLiteral("PERIOD_ID")};
    QStringList keyTerms;
    for (const QString& k : keys) keyTerms << k + QStringLiteral(" = ?");
    const QString keyWhere = keyTerms.join(QStringLiteral(" AND "));
    for (; !source.EOF(); source.moveNext()) {
        // Only the rows the merge takes are copied; the others are named
        // after the merge (leaveOutUnstoredRows).
        if (!whyNotTaken(table, {idOf(source.value(keys[0])), idOf(source.value(keys[1])), idOf(source.value(keys[2]))})
                 .isEmpty())
            continue;
        db::Params keyValues;
        for (const QString& k : keys) keyValues.push_back(source.value(k));
        bool exists = m_working.scalar(QStringLiteral("SELECT COUNT(*) FROM ") + workingTable(table) + QStringLiteral(" WHERE ") + keyWhere,
                                       keyValues)
                          .toLong() > 0;
        // A missing row is first added with its keys alone and then filled by the same UPDATE that
        // serves existing rows. On an existing row, the working columns that are not in names keep
        // their values.
        if (!exists) {
            m_working.execute(QStringLiteral("INSERT INTO ") + workingTable(table) + QStringLiteral(" (") + keys.join(QStringLiteral(", ")) +
                                  QStringLiteral(") VALUES (?, ?, ?, ?, ?)"),
                              keyValues);
        }
        // With no common column there is nothing to set, but the row has still been added with its
        // keys.
        if (names.isEmpty()) continue;
        QStringList sets;
        db::Params values;
        for (const QString& n : names) {
            sets << db::detail::quoteIdent(n) + QStringLiteral(" = ?");
            values.push_back(source.value(n));
        }
        // The key values go behind the column values because the WHERE follows the SET in the
        // statement.
        values.insert(values.end(), keyValues.begin(), keyValues.end());
        m_working.execute(QStringLiteral("UPDATE ") + workingTable(table) + QStringLiteral(" SET ") + sets.join(QStringLiteral(", ")) +
                              QStringLiteral(" WHERE ") + keyWhere,
                          values);
    }
}

// A file without the table is no error: nothing is copied and the working notes stay as they are.
// The columns named here are the most that can be copied; upsertByLea drops those that either side
// lacks.
void Merge::copyLeaNotes() {
    if (!m_lookups.fileHas(QStringLiteral("TruvLeaNotes"))) return;
    db::Recordset rows;
    rows.open(QStringLiteral("SELECT * FROM TruvLeaNotes"), m_file);
    upsertByLea(QStringLiteral("TruvLeaNotes"), rows,
                {QStringLiteral("SCHOOL_DISTRICT_NAME"), QStringLiteral("SCHOOL_NAME"), QStringLiteral("Qn1"),
                 QStringLiteral("Qn1Comments"), QStringLiteral("Qn2"), QStringLiteral("Qn2Comments"), QStringLiteral("Qn3"),
                 QStringLiteral("Qn3Comments"), QStringLiteral("Qn4"), QStringLiteral("Qn4Comments")});
}

void Merge::copyContacts() {
    if (!m_lookups.fileHas(QStringLiteral("ImportContactInfo"))) return;
    // The rows the logon's contact rule takes (whyNotTaken).
    db::Recordset rows;
    rows.open(QStringLiteral("SELECT * FROM ImportContactInfo"), m_file);
    upsertByLea(QStringLiteral("ImportContactInfo"), rows,
                {QStringLiteral("SCHOOL_DISTRICT_NAME"), QStringLiteral("SCHOOL_NAME"), QStringLiteral("CERTIFIED_DATE"),
                 QStringLiteral("CONTACT"), QStringLiteral("PHONE"), QStringLiteral("FAX"), QStringLiteral("EMAIL")});
}

// Adds one line to the log and one to the count, so callers call it once for each row left out to
// keep the two in step.
void Merge::leaveOut(QString& log, const QString& line) {
    log += line + QStringLiteral("\r\n");
    ++m_leftOut;
}

// Remembers a pair whose working rows the user chose to keep, so that its form rows and notes are
// not reported as left out. The name is stored as given, while the lookups ask with the name in
// capitals, so it has to arrive in capitals to match.
void Merge::declined(const QString& table, const ImportedRow& lea) {
    const auto c = idOf(lea.c), d = idOf(lea.d), s = idOf(lea.s);
    if (c && d && s) m_declined.insert({*c, *d, *s, table});
    accounted(table, lea);
}

// Marks the pair's status row as dealt with, by form number, so that leaveOutUnwrittenStatusRows
// passes over it. Nothing is recorded when the form number or one of the ids is not to be had.
void Merge::accounted(const QString& table, const ImportedRow& lea) {
    const auto form = idOf(m_lookups.formNo(table)), c = idOf(lea.c), d = idOf(lea.d), s = idOf(lea.s);
    if (form && c && d && s) m_statusAccounted.insert({*form, *c, *d, *s});
}

// Names the file's status rows that were neither written nor accounted for, each with its reason.
// It reads the sets the merge fills, such as m_statusAccounted, m_withoutForm and
// m_outsideDirectory, so it has to run after the merge.
void Merge::leaveOutUnwrittenStatusRows(QString& log) {
    // Both lists of written status rows go into one set, so that each row of the file needs a
    // single lookup.
    std::set<StatusKey> written;
    for (const auto* keys : {&m_asExported, &m_checkedAgain})
        for (const formstatus::FormKey& k : *keys) written.insert({k.form, k.county, k.district, k.school});
    const auto idText = [](const std::optional<qint64>& v) { return v ? QString::number(*v) : QStringLiteral("(none)"); };
    db::Statement rows(m_file, QStringLiteral("SELECT FORM_NO, COUNTY_ID, SCHOOL_DISTRICT_ID, SCHOOL_ID FROM "
                                              "LEA_FORMS_STATUS ORDER BY rowid"));
    rows.start();
    while (rows.next()) {
        const auto form = idOf(rows.value(0)), c = idOf(rows.value(1)), d = idOf(rows.value(2)), s = idOf(rows.value(3));
        // A row that lacks one of the four numbers cannot match a key, so it is reported, with
        // (none) in place of the missing number.
        if (form && c && d && s) {
            const StatusKey key{*form, *c, *d, *s};
            if (written.count(key) || m_statusAccounted.count(key)) continue;
        }
        // Why: the pair's LEA is not in the directory, or the file holds rows
        // of the form for the LEA but lists no such pair, or it holds none.
        QString why = QStringLiteral("the file brings no rows of that form for that LEA that this installation imports");
        // The form's name is looked up in the working catalog by its number. An unknown number
        // gives an empty name, and the general reason set above then stands.
        const QString table =
            form ? vb::strOrEmpty(m_working.scalar(QStringLiteral("SELECT FORM_NAME FROM main.QTV_TRUV_FORMS WHERE FORM_NO = ?"),
                                                   {Variant(static_cast<std::int64_t>(*form))}))
                       .trimmed()
                 : QString();
        // The first reason that fits is given. A form the LEA does not have comes before an LEA
        // outside the directory, as in takesHeldPair, and the file's list is looked at last
        // because that test has to search the form's rows.
        if (!table.isEmpty() && c && d && s) {
            const PairKey pair = pairOf(table, *c, *d, *s);
            if (m_withoutForm.count(pair))
                why = withoutFormWhy(table, *c, *d, std::get<2>(pair)) +
                      QStringLiteral(", and the file's rows of that LEA are not imported");
            else if (m_outsideDirectory.count(pair))
                why = carriedrows::notCarriedLeaText(m_working, *c, *d, std::get<2>(pair), Variant(m_scope.year)) +
                      QStringLiteral(", and the file's rows of that LEA are not imported");
            else if (!m_listed.count(pair) && fileHoldsRowsOf(table, *c, *d,
                                                                   formtables::keepsStatusBySchool(table)
                                                                       ? std::optional<qint64>(*s)
                                                                       : std::nullopt))
                why = QStringLiteral("the file lists no pair of that form (%1) for that LEA, and the import takes the rows "
                                     "of the pairs the file lists")
                          .arg(table.toUpper());
        }
        leaveOut(log, QStringLiteral("Not Imported: LEA_FORMS_STATUS, row with FORM_NO = %1, COUNTY_ID = %2, "
                                     "SCHOOL_DISTRICT_ID = %3, SCHOOL_ID = %4: ")
                              .arg(idText(form), idText(c), idText(d), idText(s)) +
                          why + QLatin1Char('.'));
    }
    rows.finish();
}

// Returns an empty text when the row is taken, otherwise the reason it is not. upsertByLea uses it
// to choose the rows and leaveOutUnstoredRows to report them, so the copy and the log follow one
// rule.
QString Merge::whyNotTaken(const QString& table, const rules::IdRow& id) {
    if (!rules::withinFileScope(id, fileScope())) {
        // The certifier is read from the file once, at the first row outside the scope, since only
        // the text of the reason needs it.
        if (!m_certifier) m_certifier = rules::fileCertifier(m_file, m_working);
        return rules::outsideFileScopeText(id, &*m_certifier);
    }
    // The ids are used without a test from here on, which relies on withinFileScope having refused
    // a row that lacks one.
    const qint64 c = *id[0], d = *id[1], s = *id[2];
    if (table.compare(QLatin1String("TruvLeaNotes"), Qt::CaseInsensitive) == 0) {
        // The answers of the LEAs whose forms this logon imports: those of
        // its county, and the LEAs of the file's status rows (which the
        // acceptance checks held to the logon's scope).
        if (c == m_scope.county) return QString();
        // The declared LEAs are gathered at the first row from another county. The optional tells
        // a set not yet read from an empty one, so a file that declares none is still read only
        // once.
        if (!m_declaredLeas) {
            m_declaredLeas.emplace();
            rules::eachDeclaredLea(m_file, QString(), {}, [&](const rules::IdRow& lea) {
                m_declaredLeas->insert({*lea[0], *lea[1], *lea[2]});
            });
        }
        if (m_declaredLeas->count({c, d, s})) return QString();
        return QStringLiteral("its LEA is of county %1, and this logon takes the answers of the LEAs of its own county "
                              "(%2) and of the LEAs whose forms the file brings")
            .arg(c)
            .arg(m_scope.county);
    }
    if (table.compare(QLatin1String("ImportContactInfo"), Qt::CaseInsensitive) == 0) {
        // The contact rows this logon takes.
        switch (m_scope.logonUserGroup) {
        // Each of the three cases below compares one id with the logon's own. With a logon school
        // of 12, a row of school 12 gives the empty text and one of school 13 gives the reason.
        case 2:
            return c == m_scope.county ? QString()
                                       : QStringLiteral("the contact rows this logon takes are those of its county (%1)")
                                             .arg(m_scope.county);
        case 3:
            return d == m_scope.district ? QString()
                                         : QStringLiteral("the contact rows this logon takes are those of its district (%1)")
                                               .arg(m_scope.district);
        case 4:
            return s == m_scope.school ? QString()
                                       : QStringLiteral("the contact rows this logon takes are those of its school (%1)")
                                             .arg(m_scope.school);
        case 5: return QString();   // every row: the acceptance checks kept them to the SELPA's declared LEAs
        default: return QStringLiteral("a county auditor's logon takes no contact rows");
        }
    }
    // The other tables have no rule beyond the file's scope. For TRUV_FORM_NOTES,
    // leaveOutUnstoredRows adds its own test of the form.
    return QString();
}

// Names the rows of the notes, answers and contacts that were not stored. It compares form notes
// with m_notesWritten and m_declined, so it has to run after the merge has filled them.
void Merge::leaveOutUnstoredRows(QString& log) {
    for (const QString& table : rules::scopedNoteTables()) {
        const QString inFile = tableNamed(m_file, table);
        if (inFile.isEmpty()) continue;
        // Only the form notes name a form, so FORM_NAME is selected as a fourth column for that
        // table alone, and value(3) below is read only then.
        const bool notes = table == QLatin1String("TRUV_FORM_NOTES");
        db::Statement rows(m_file, QStringLiteral("SELECT COUNTY_ID, SCHOOL_DISTRICT_ID, SCHOOL_ID") +
                                       (notes ? QStringLiteral(", FORM_NAME") : QString()) + QStringLiteral(" FROM ") +
                                       db::detail::quoteIdent(inFile) + QStringLiteral(" ORDER BY rowid"));
        rows.start();
        while (rows.next()) {
            const rules::IdRow id{idOf(rows.value(0)), idOf(rows.value(1)), idOf(rows.value(2))};
            QString why = whyNotTaken(table, id);
            if (why.isEmpty() && notes) {
                // A note goes in with its form's rows; one of a pair the user
                // kept as it was is left by the user's answer.
                const Variant form = rows.value(3);
                // A form name that is Null or no text becomes an empty name and matches no written
                // note, so the row is reported.
                const QString name = form.isString() ? form.rawString().toUpper() : QString();
                // This key keeps the note's own school id, where pairOf would put 0 for a form
                // kept by district. The ids can be used because whyNotTaken returned no reason.
                const PairKey key{*id[0], *id[1], *id[2], name};
                if (m_notesWritten.count(key) || m_declined.count(key)) continue;
                why = QStringLiteral("the file brings no rows of that form (FORM_NAME = %1) for that LEA, and a form's note "
                                     "goes in only with the form's rows")
                          .arg(form.isNull() ? QStringLiteral("Null") : vb::strOrEmpty(form));
            }
            if (!why.isEmpty())
                leaveOut(log, QStringLiteral("Not Imported: ") + rules::scopedRowWords(inFile, id) + QStringLiteral(": ") +
                                  why + QLatin1Char('.'));
        }
        rows.finish();
    }
}

// Records which LEAs of a table a selection covered. The places follow the parameters: the school
// is entry 2 for a form kept by school and entry 4 for a child kept by school. An id that is no
// whole number is stored as -1.
void Merge::took(const QString& table, RowsOf kind, const db::Params& params) {
    const auto id = [&](std::size_t at) { return idOf(params.at(at)).value_or(-1); };
    Taken& taken = m_taken[table.toUpper()];
    switch (kind) {
    case RowsOf::School: taken.schools.insert({id(0), id(1), id(2)}); break;
    case RowsOf::ChildBySchool: taken.schools.insert({id(0), id(1), id(4)}); break;
    // This selection has two parts, as its WHERE does: the schools of the county, noted here, and
    // the district's own rows, noted by falling through to the next cases.
    case RowsOf::DistrictAndSchools: taken.schoolsOfCounty.insert(id(0)); [[fallthrough]];
    case RowsOf::District:
    case RowsOf::ChildByDistrict: taken.districts.insert({id(0), id(1)}); break;
    }
}

// Makes the key under which a pair is remembered. For a form kept by district the school becomes
// 0, so county 10, district 5, school 7 and county 10, district 5, school 0 give the same key. The
// name goes in as capitals so that spelling does not matter.
Merge::PairKey Merge::pairOf(const QString& table, qint64 c, qint64 d, qint64 s) {
    return {c, d, formtables::keepsStatusBySchool(table) ? s : 0, table.toUpper()};
}

// Asks the export's rule about the pair by presenting it as a single made-up row named r. The
// form's table need not hold a row of that LEA for the question to be answered.
bool Merge::carriedOn(const QString& table, const ImportedRow& lea) {
    // The listed pair as a row of the form, for the export's own rule.
    const QString sql = QStringLiteral("SELECT ") + carriedrows::carriedRowSql(m_working, table, QStringLiteral("r")) +
                        QStringLiteral(" FROM (SELECT ? AS COUNTY_ID, ? AS SCHOOL_DISTRICT_ID, ? AS SCHOOL_ID, ? AS "
                                       "FISCAL_YEAR) r");
    db::Statement& held = kept(m_working, sql, {lea.c, lea.d, lea.s, Variant(m_scope.year)});
    const bool carried = held.next() && held.int64At(0) != 0;
    held.finish();
    return carried;
}

// Builds the list for a form once and keeps it under the name in capitals, since it is asked for
// again for many rows. try_emplace constructs the list in its place in the map.
const LeasWithoutForm& Merge::leasWithoutForm(const QString& table) {
    auto at = m_leasWithoutForm.find(table.toUpper());
    if (at == m_leasWithoutForm.end())
        at = m_leasWithoutForm.try_emplace(table.toUpper(), m_working, table, m_scope.year).first;
    return at->second;
}

// Returns an empty text when the LEA has the form, otherwise the reason it does not; callers use
// the empty text as their test. The final full stop is cut off because they go on with a comma or
// add their own.
QString Merge::withoutFormWhy(const QString& table, qint64 c, qint64 d, qint64 s) {
    const LeasWithoutForm& without = leasWithoutForm(table);
    if (without.empty()) return QString();
    const auto id = [](qint64 v) { return Variant(static_cast<std::int64_t>(v)); };
    QString why = without.why(id(c), id(d), id(s), Variant(m_scope.year));
    if (why.endsWith(QLatin1Char('.'))) why.chop(1);
    return why;
}

// Decides whether a listed pair may be merged: its LEA must have the form, and the export must
// carry it on. With record true a refused pair is also remembered by its cause, from which the
// later reports choose their reason.
bool Merge::takesHeldPair(const QString& table, const ImportedRow& lea, bool record) {
    const auto c = idOf(lea.c), d = idOf(lea.d), s = idOf(lea.s);
    // A pair without three whole numbers has no key to test or record, so carriedOn alone decides
    // about it.
    if (c && d && s) {
        const PairKey pair = pairOf(table, *c, *d, *s);
        if (!withoutFormWhy(table, *c, *d, std::get<2>(pair)).isEmpty()) {
            if (record) m_withoutForm.insert(pair);
            return false;
        }
    }
    if (carriedOn(table, lea)) return true;
    if (record && c && d && s) m_outsideDirectory.insert(pairOf(table, *c, *d, *s));
    return false;
}

// Tests a row by its own LEA, as a form kept by district also selects the rows of the schools,
// which may differ from the pair's LEA. A form kept by school needs no such test: its rows have
// the school of their pair, which was tested already.
bool Merge::rowLacksForm(const QString& table, const db::Statement& row) {
    if (formtables::keepsStatusBySchool(table) || leasWithoutForm(table).empty()) return false;   // its pair's LEA is its own
    const db::Params lea = copyOf(table, row).leaOf(row);
    const auto c = idOf(lea[0]), d = idOf(lea[1]), s = idOf(lea[4]);
    return c && d && s && !withoutFormWhy(table, *c, *d, *s).isEmpty();
}

// Searches the file for one row whose LEA does not have the form. A table the file lacks, or one
// that rowsHeldTo says is not held to a form, gives false without reading rows.
bool Merge::fileHoldsRowsWithoutForm(const QString& table) {
    const QString inFile = tableNamed(m_file, table);
    if (inFile.isEmpty() || !formtables::rowsHeldTo(m_working, table)) return false;
    bool found = false;
    rules::eachIdRow(m_file,
                     QStringLiteral("SELECT COUNTY_ID, SCHOOL_DISTRICT_ID, SCHOOL_ID FROM ") + db::detail::quoteIdent(inFile),
                     {}, [&](const rules::IdRow& id) {
                         found = id[0] && id[1] && id[2] && !withoutFormWhy(table, *id[0], *id[1], *id[2]).isEmpty();
                         // Returning false ends the reading, so the search stops at the first such
                         // row and found is not overwritten by a later one.
                         return !found;
                     });
    return found;
}

// Looks for a single row of the form for the LEA. Without a school, a row of any school of the
// district counts. Year and period are not compared, so a row of another period counts too.
bool Merge::fileHoldsRowsOf(const QString& form, qint64 c, qint64 d, std::optional<qint64> s) {
    const QString inFile = tableNamed(m_file, form);
    if (inFile.isEmpty()) return false;
    const auto id = [](qint64 v) { return Variant(static_cast<std::int64_t>(v)); };
    return rules::anyRow(m_file,
                         QStringLiteral("SELECT 1 FROM ") + db::detail::quoteIdent(inFile) +
                             QStringLiteral(" WHERE COUNTY_ID = ? AND SCHOOL_DISTRICT_ID = ?") +
                             (s ? QStringLiteral(" AND SCHOOL_ID = ?") : QString()),
                         s ? db::Params{id(c), id(d), id(*s)} : db::Params{id(c), id(d)});
}

// Finds the reason a form or child row was not written. The tests run from the LEA itself, through
// the child's missing form row, to the file's list, and the first that fits is given. group is the
// form's name in capitals; table may be one of its children.
QString Merge::whyNotWritten(const QString& table, const QString& group, qint64 c, qint64 d, qint64 s) {
    const PairKey pair = pairOf(group, c, d, s);
    const QString notAdded = QStringLiteral(", so that no figure here would add the row and no export would carry it on: "
                                            "bring the directory up to date and import the file again");
    // The row's own LEA (its school, for a child row kept by school) has no such form here.
    if (const QString why = withoutFormWhy(table, c, d, s); !why.isEmpty()) return why + notAdded;
    if (m_outsideDirectory.count(pair))
        return carriedrows::notCarriedLeaText(m_working, c, d, std::get<2>(pair), Variant(m_scope.year)) + notAdded;
    // group comes in capitals, so the table's name is raised too before the two are compared; a
    // form's own table would otherwise pass for a child.
    const bool child = table.toUpper() != group;
    if (child) {
        // A child row goes in with its form's rows of its LEA.
        if (!fileHoldsRowsOf(group, c, d, rules::childKeyedBySchool(table) ? std::optional<qint64>(s) : std::nullopt))
            return QStringLiteral("it stands without a row of its form (%1) for its LEA, and a child row goes in only with "
                                  "its form's row")
                .arg(group);
    }
    if (!m_listed.count(pair))
        return QStringLiteral("the file lists no pair of its form (%1) for that LEA, and the import takes the rows of "
                              "the pairs the file lists")
            .arg(group);
    // Reached when the LEA has the form, the pair is listed and a child has its form row, yet no
    // selection took the row; only this general reason is left.
    return QStringLiteral("no pair the file lists takes it");
}

void Merge::leaveOutUnwrittenFormRows(QString& log) {
    // The file's own bookkeeping, which no road writes as form rows: its
    // list, status rows, directory and catalog; the notes, answers and
    // contacts are named by leaveOutUnstoredRows.
    QSet<QString> bookkeeping{QStringLiteral("EXPORT_FILE_INFO"), QStringLiteral("LEA_FORMS_STATUS"),
                              QStringLiteral("OVM_LEAS"), QStringLiteral("QTV_TRUV_FORMS"), rules::ownLeaTable().toUpper()};
    for (const QString& t : rules::scopedNoteTables()) bookkeeping.insert(t.toUpper());
    // An underscore stands for any one character in LIKE, so it is escaped to match SQLite's own
    // sqlite_ names and not a table whose name merely begins with sqlite.
    db::Statement tables(m_file, QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE "
                                                "'sqlite\\_%' ESCAPE '\\' ORDER BY name"));
    QStringList names;
    tables.start();
    while (tables.next()) names << tables.value(0).toString();
    tables.finish();
    for (const QString& table : names) {
        const QString upper = table.toUpper();
        if (bookkeeping.contains(upper)) continue;
        // A child table is judged under its parent's name, because pairs are listed and declined
        // by form. A table without a parent is its own group.
        const QString parent = formtables::formOfChild(table);
        const QString group = (parent.isEmpty() ? table : parent).toUpper();
        const auto taken = m_taken.find(upper);
        const QString quoted = db::detail::quoteIdent(table);
        const QStringList columns = rules::tableColumns(m_file, table);
        // Rows without the three LEA columns cannot be matched to a pair. Each gets a line of its
        // own, numbered from 1, so that the count of rows left out stays right: a table with 3
        // such rows adds 3.
        if (!columns.contains(QStringLiteral("COUNTY_ID")) || !columns.contains(QStringLiteral("SCHOOL_DISTRICT_ID")) ||
            !columns.contains(QStringLiteral("SCHOOL_ID"))) {
            const long rows = m_file.scalar(QStringLiteral("SELECT count(*) FROM ") + quoted).toLong();
            for (long i = 0; i < rows; ++i)
                leaveOut(log, QStringLiteral("Not Imported: ") + table + QStringLiteral(", row %1: the table's rows name no "
                                                                                        "LEA.")
                                  .arg(i + 1));
            continue;
        }
        rules::eachIdRow(m_file,
                         QStringLiteral("SELECT COUNTY_ID, SCHOOL_DISTRICT_ID, SCHOOL_ID FROM ") + quoted +
                             QStringLiteral(" ORDER BY rowid"),
                         {}, [&](const rules::IdRow& id) {
                             if (id[0] && id[1] && id[2]) {
                                 // A row passes without a line if a selection of its table covers
                                 // its LEA and that LEA has the form, or if the user declined its
                                 // pair. The second half of the first test is needed because
                                 // rowLacksForm may hold back a single row of a selected pair.
                                 const qint64 c = *id[0], d = *id[1], s = *id[2];
                                 // (A row whose own LEA has no such form was not written with its pair.)
                                 if (taken != m_taken.end() && taken->second.selects(c, d, s) &&
                                     withoutFormWhy(table, c, d, s).isEmpty())
                                     return true;
                                 // The user chose to keep the working rows of the pair.
                                 if (m_declined.count(pairOf(group, c, d, s))) return true;
                                 leaveOut(log, QStringLiteral("Not Imported: ") + rules::scopedRowWords(table, id) +
                                                   QStringLiteral(": ") + whyNotWritten(table, group, c, d, s) +
                                                   QLatin1Char('.'));
                                 return true;
                             }
                             // A row with a missing or unusable id has no pair to look up, so it
                             // is reported for that reason alone. Returning true goes on with the
                             // next row.
                             leaveOut(log, QStringLiteral("Not Imported: ") + rules::scopedRowWords(table, id) +
                                               QStringLiteral(": its LEA is no whole number."));
                             return true;
                         });
    }
}

}  // namespace pd::exchange::merge
