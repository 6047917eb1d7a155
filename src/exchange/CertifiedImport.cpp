// The merge of an accepted certified data file into the working database.

#include "exchange/CertifiedImport.h"
#include "exchange/CertifiedImportRules.h"
#include "exchange/SqlRows.h"

#include "entry_screen_services/CertKeys.h"
#include "entry_screen_services/KeyClauses.h"
#include "foundation/WaitMessage.h"
#include "foundation/clsGlobalParam.h"
#include "platform/db/Catalog.h"
#include "platform/db/Recordset.h"
#include "platform/db/Storage.h"

#include <QLocale>
#include <QRegularExpression>

#include <sqlite3.h>

#include <algorithm>
#include <cmath>
#include <limits>

#include <map>
#include <unordered_map>
#include <set>
#include <tuple>

namespace pd::exchange {

namespace rules {

namespace {
const QStringList kDistrictWide = {QStringLiteral("BRL_SD_CSP_NEW"), QStringLiteral("BRL_SD_NSCHS_ADA"),
                                   QStringLiteral("BRL_SD_NSES_ADA"), QStringLiteral("BRL_SD_NSHS_ADA"),
                                   QStringLiteral("GATE_ALL"),       QStringLiteral("ROCPSCHOOL"),
                                   QStringLiteral("SELPAADAALLOC"),  QStringLiteral("SPEDTAXALLOC")};
}  // namespace

// Runs a statement whose columns are ids and hands each row's ids (nothing
// for a value that is no whole number) to take, until take returns false.
// Returns false when take stopped it.
template <typename Take>
bool eachIdRow(db::Connection& conn, const QString& sql, const db::Params& params, Take take) {
    sqlite3_stmt* st = db::detail::prepareStatement(conn, sql, params);
    struct Finalize {
        sqlite3_stmt* st;
        ~Finalize() { sqlite3_finalize(st); }
    } guard{st};
    std::vector<std::optional<qint64>> ids(static_cast<std::size_t>(sqlite3_column_count(st)));
    int rc;
    while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
        for (std::size_t i = 0; i < ids.size(); ++i)
            ids[i] = idOf(db::detail::fromSqlValue(sqlite3_column_value(st, static_cast<int>(i))));
        if (!take(ids)) return false;
    }
    if (rc != SQLITE_DONE) conn.fail(sql);
    return true;
}

bool isDistrictWideForm(const QString& group) { return kDistrictWide.contains(group.toUpper()); }

QStringList childTables(const QString& group) {
    const QString g = group.toUpper();
    if (g == QLatin1String("INFANTFUNDING"))
        return {QStringLiteral("INFANTFUNDINGALLOCATION"), QStringLiteral("INFANTFUNDINGTRANSFER")};
    if (g == QLatin1String("ATTCSBGCOE")) return {QStringLiteral("ATTCSBGCOEADA")};
    if (g == QLatin1String("ATTCOE")) return {QStringLiteral("AECOE")};
    return {};
}

bool childKeyedBySchool(const QString& childTable) { return childTable.toUpper() != QLatin1String("AECOE"); }

QString groupTable(db::Connection& working, const QString& group) {
    if (group.trimmed().isEmpty()) return QString();
    const Variant name = working.scalar(
        QStringLiteral("SELECT FORM_NAME FROM QTV_TRUV_FORMS WHERE UPPER(FORM_NAME) = UPPER(?)"), {Variant(group)});
    if (name.isEmpty() || name.isNull()) return QString();
    const QString table = name.toString().toUpper();
    return hasTable(working, table) ? table : QString();
}

std::optional<std::set<Lea>> declaredLeas(db::Connection& file) {
    std::set<Lea> leas;
    const bool whole = eachIdRow(file, QStringLiteral("SELECT COUNTY_ID, SCHOOL_DISTRICT_ID, SCHOOL_ID FROM LEA_FORMS_STATUS"),
                                 {}, [&](const std::vector<std::optional<qint64>>& id) {
                                     if (!id[0] || !id[1] || !id[2]) return false;
                                     leas.insert({*id[0], *id[1], *id[2]});
                                     return true;
                                 });
    if (!whole) return std::nullopt;
    return leas;
}

namespace {

struct Declared {
    std::set<Lea> leas;
    std::set<std::pair<qint64, qint64>> districts;
};

enum class LeaRule { Exact, WholeDistrict, Any };

// Reads the five scope columns of every row of a table and tests each.
bool rowsPass(db::Connection& file, const QString& table, const ImportScope& scope, const Declared& declared,
              LeaRule rule) {
    return eachIdRow(file,
                     QStringLiteral("SELECT COUNTY_ID, SCHOOL_DISTRICT_ID, SCHOOL_ID, FISCAL_YEAR, PERIOD_ID FROM ") +
                         db::detail::quoteIdent(table),
                     {}, [&](const std::vector<std::optional<qint64>>& id) {
                         const auto &c = id[0], &d = id[1], &s = id[2], &y = id[3], &p = id[4];
                         if (!c || !d || !s || !y || !p) return false;
                         if (*y != scope.year || *p != scope.period) return false;
                         if (rule == LeaRule::WholeDistrict && !declared.districts.count({*c, *d})) return false;
                         if (rule == LeaRule::Exact && !declared.leas.count({*c, *d, *s})) return false;
                         return true;
                     });
}

}  // namespace

QString Lookups::groupTable(const QString& group) {
    auto it = m_groupTables.constFind(group);
    if (it == m_groupTables.constEnd()) it = m_groupTables.insert(group, rules::groupTable(m_working, group));
    return *it;
}

Variant Lookups::formNo(const QString& table) {
    auto it = m_formNumbers.constFind(table);
    if (it == m_formNumbers.constEnd())
        it = m_formNumbers.insert(
            table, m_working.scalar(QStringLiteral("SELECT FORM_NO FROM QTV_TRUV_FORMS WHERE UPPER(FORM_NAME) = ?"),
                                    {Variant(table)}));
    return *it;
}

QString Lookups::displayName(const QString& group) {
    auto it = m_displayNames.constFind(group);
    if (it == m_displayNames.constEnd()) {
        const Variant name = m_working.scalar(
            QStringLiteral("SELECT FORM_DISPLAY_NAME FROM QTV_TRUV_FORMS WHERE UPPER(FORM_NAME) = UPPER(?)"),
            {Variant(group)});
        it = m_displayNames.insert(group, name.isEmpty() || name.isNull() ? QString() : name.toString());
    }
    return *it;
}

bool Lookups::fileHas(const QString& table) {
    auto it = m_fileTables.constFind(table);
    if (it == m_fileTables.constEnd()) it = m_fileTables.insert(table, hasTable(m_file, table));
    return *it;
}

bool Lookups::workingHas(const QString& table) {
    auto it = m_workingTables.constFind(table);
    if (it == m_workingTables.constEnd()) it = m_workingTables.insert(table, hasTable(m_working, table));
    return *it;
}

const QStringList& Lookups::workingColumns(const QString& table) {
    auto it = m_columns.constFind(table);
    if (it == m_columns.constEnd()) it = m_columns.insert(table, tableColumns(m_working, table));
    return *it;
}

bool rowsWithinDeclaredScope(db::Connection& file, db::Connection& working, const ImportScope& scope) {
    Declared declared;
    const auto leas = declaredLeas(file);
    if (!leas) return false;
    declared.leas = *leas;
    for (const Lea& l : declared.leas) declared.districts.insert({std::get<0>(l), std::get<1>(l)});
    if (!rowsPass(file, QStringLiteral("EXPORT_FILE_INFO"), scope, declared, LeaRule::Exact)) return false;

    // The file's status rows of the year and period, by form and LEA.
    std::set<std::tuple<qint64, qint64, qint64, qint64>> statusRows;
    eachIdRow(file,
              QStringLiteral("SELECT FORM_NO, COUNTY_ID, SCHOOL_DISTRICT_ID, SCHOOL_ID FROM LEA_FORMS_STATUS "
                             "WHERE FISCAL_YEAR = ? AND PERIOD_ID = ?"),
              {Variant(scope.year), Variant(scope.period)}, [&](const std::vector<std::optional<qint64>>& id) {
                  if (id[0] && id[1] && id[2] && id[3]) statusRows.insert({*id[0], *id[1], *id[2], *id[3]});
                  return true;
              });

    // The groups the merge takes, their tables and their status rows.
    Lookups lookups(file, working);
    db::Recordset info;
    info.open(QStringLiteral("SELECT FORM_GROUP_NAME, COUNTY_ID, SCHOOL_DISTRICT_ID, SCHOOL_ID FROM EXPORT_FILE_INFO"),
              file);
    std::set<QString> checked;
    std::set<std::tuple<QString, std::optional<qint64>, std::optional<qint64>, std::optional<qint64>>> pairs;
    for (; !info.EOF(); info.moveNext()) {
        const Variant groupValue = info.field(0).value();
        const QString table = lookups.groupTable(groupValue.isNull() ? QString() : groupValue.toString());
        if (table.isEmpty()) continue;
        const auto c = idOf(info.field(1).value()), d = idOf(info.field(2).value()), s = idOf(info.field(3).value());
        // A pair the file lists again has been checked.
        if (!pairs.insert({table, c, d, s}).second) continue;
        const auto form = idOf(lookups.formNo(table));
        if (!form || !c || !d || !s || !statusRows.count({*form, *c, *d, *s})) return false;
        if (checked.count(table)) continue;
        checked.insert(table);
        QStringList tables{table};
        tables << childTables(table);
        for (const QString& t : tables) {
            if (!lookups.workingHas(t)) continue;
            if (!lookups.fileHas(t) || !sameColumns(file, working, t)) return false;
            const bool wholeDistrict = t == table ? (isDistrictWideForm(t) || t == QLatin1String("GATE"))
                                                  : !childKeyedBySchool(t);
            if (!rowsPass(file, t, scope, declared, wholeDistrict ? LeaRule::WholeDistrict : LeaRule::Exact))
                return false;
        }
    }
    for (const char* t : {"TRUV_FORM_NOTES", "TruvLeaNotes", "ImportContactInfo"}) {
        const QString table = QString::fromLatin1(t);
        if (lookups.fileHas(table) && !rowsPass(file, table, scope, declared, LeaRule::Any)) return false;
    }
    return true;
}

}  // namespace rules

namespace {

using rules::idOf;

const QString kCrLf = QStringLiteral("\r\n");

struct ImportedRow {
    QString group;
    Variant c, d, s, y, p;
};

// A merged pair: the group's table and the LEA (the year and period are the
// scope's; the checks have refused a file with any other).
std::tuple<QString, std::optional<qint64>, std::optional<qint64>, std::optional<qint64>> pairKey(const ImportedRow& r) {
    return {r.group, idOf(r.c), idOf(r.d), idOf(r.s)};
}

bool isTextColumn(int t) {
    namespace a = db::adType;
    return t == a::Char || t == a::WChar || t == a::VarChar || t == a::LongVarChar || t == a::VarWChar ||
           t == a::LongVarWChar;
}

bool isAscii(const unsigned char* p, int n) {
    for (int i = 0; i < n; ++i)
        if (p[i] >= 0x80) return false;
    return true;
}

bool isDateColumn(int t) {
    namespace a = db::adType;
    return t == a::Date || t == a::DBDate || t == a::DBTime || t == a::DBTimeStamp;
}

// A date as the database stores one ("2002-12-01 09:00:00", a valid day and
// time): read and written again it gives the same text.
bool isStoredDateText(const unsigned char* p, int n) {
    if (n != 19) return false;
    int fields[6] = {};
    static const int starts[6] = {0, 5, 8, 11, 14, 17};
    static const int widths[6] = {4, 2, 2, 2, 2, 2};
    for (int f = 0; f < 6; ++f)
        for (int i = starts[f]; i < starts[f] + widths[f]; ++i) {
            if (p[i] < '0' || p[i] > '9') return false;
            fields[f] = fields[f] * 10 + (p[i] - '0');
        }
    if (p[4] != '-' || p[7] != '-' || p[10] != ' ' || p[13] != ':' || p[16] != ':') return false;
    return fields[0] >= 1000 && QDate(fields[0], fields[1], fields[2]).isValid() && fields[3] <= 23 &&
           fields[4] <= 59 && fields[5] <= 59;
}

// A statement prepared once for the whole merge. Each use starts by letting
// the last one's row and values go, so no read stays open between uses.
class Statement {
public:
    Statement(db::Connection& conn, const QString& sql) : m_conn(conn), m_sql(sql) {
        const QByteArray text = sql.toUtf8();
        if (sqlite3_prepare_v2(conn.handle(), text.constData(), static_cast<int>(text.size()), &m_st, nullptr) !=
            SQLITE_OK)
            conn.fail(sql);
    }
    ~Statement() { sqlite3_finalize(m_st); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    sqlite3_stmt* start() {
        sqlite3_reset(m_st);
        sqlite3_clear_bindings(m_st);
        return m_st;
    }
    sqlite3_stmt* handle() const { return m_st; }
    // The next row; false past the last. Raises the database's error.
    bool next() {
        const int rc = sqlite3_step(m_st);
        if (rc == SQLITE_ROW) return true;
        if (rc != SQLITE_DONE) m_conn.fail(m_sql);
        return false;
    }
    // Runs a statement that changes rows; returns how many it changed.
    int run() {
        while (next()) {}
        const int changed = sqlite3_changes(m_conn.handle());
        sqlite3_reset(m_st);
        return changed;
    }
    void finish() { sqlite3_reset(m_st); }
    // A column of the current row as a row set reads it.
    Variant value(int i) {
        const auto& [type, typed] = typeOf(i);
        const Variant raw = db::detail::rawColumn(m_st, i);
        return typed ? db::detail::fromStorage(raw, type, true) : raw;
    }
    // The same for writing into another row: a date the database stores as
    // it would store the date read is kept as its text.
    Variant written(int i) {
        const auto& [type, typed] = typeOf(i);
        if (typed && isDateColumn(type.adoType) && sqlite3_column_type(m_st, i) == SQLITE_TEXT) {
            const unsigned char* text = sqlite3_column_text(m_st, i);
            const int bytes = sqlite3_column_bytes(m_st, i);
            if (isStoredDateText(text, bytes))
                return Variant(QString::fromLatin1(reinterpret_cast<const char*>(text), bytes));
        }
        return value(i);
    }

private:
    const std::pair<db::ColumnType, bool>& typeOf(int i) {
        if (m_types.empty())
            for (int c = 0; c < sqlite3_column_count(m_st); ++c) {
                const char* decl = sqlite3_column_decltype(m_st, c);
                m_types.push_back({db::columnTypeFromDecl(decl ? QString::fromUtf8(decl) : QString()), decl != nullptr});
            }
        return m_types[static_cast<std::size_t>(i)];
    }
    db::Connection& m_conn;
    QString m_sql;
    sqlite3_stmt* m_st = nullptr;
    std::vector<std::pair<db::ColumnType, bool>> m_types;
};

// How the rows of one table go from the file into the working database: the
// file's columns with their types (as a row set reads them), the working
// columns they are written to with those columns' types (as a row set takes
// a value), the key that finds a working row, and the statements.
struct TableCopy {
    struct Column {
        db::ColumnType fileType;
        bool fileTyped = false;
        db::ColumnType type;
        bool typed = false;
        int maxChars = 0;
        QString name;
    };
    std::vector<Column> columns;    // in the file's column order
    std::vector<int> key;           // file columns of the working table's key
    std::vector<int> lea;           // file columns of the LEA, year and period (-1: none)
    std::unique_ptr<Statement> exists, update, insert;
    // The update that leaves the key columns alone (for a row whose key
    // values are whole numbers of whole-number columns, written as they
    // are found) and the other columns it writes.
    std::unique_ptr<Statement> updateOthers;
    std::vector<int> others;

    // Whether the row's key values are whole numbers that the row set would
    // write unchanged, so that the working row's key already holds them.
    bool plainKey(sqlite3_stmt* row) const {
        for (int i : key) {
            const Column& c = columns[static_cast<std::size_t>(i)];
            if (sqlite3_column_type(row, i) != SQLITE_INTEGER || !c.fileTyped || !c.typed ||
                c.fileType.adoType != db::adType::Integer || c.type.adoType != db::adType::Integer)
                return false;
            const sqlite3_int64 x = sqlite3_column_int64(row, i);
            if (x < std::numeric_limits<std::int32_t>::min() || x > std::numeric_limits<std::int32_t>::max()) return false;
        }
        return true;
    }

    // The value of a file column as a row set reads it.
    Variant read(sqlite3_stmt* row, int i) const {
        const Column& c = columns[static_cast<std::size_t>(i)];
        const Variant raw = db::detail::fromSqlValue(sqlite3_column_value(row, i));
        return c.fileTyped ? db::detail::fromStorage(raw, c.fileType, true) : raw;
    }

    // The row's county, district, year, period and school as a row set reads them.
    db::Params leaOf(sqlite3_stmt* row) const {
        static const char* const names[] = {"COUNTY_ID", "SCHOOL_DISTRICT_ID", "FISCAL_YEAR", "PERIOD_ID", "SCHOOL_ID"};
        db::Params values;
        for (std::size_t i = 0; i < lea.size(); ++i) {
            if (lea[i] < 0)
                throw VbError(err::ItemNotFound, QStringLiteral("Item cannot be found in the collection corresponding "
                                                                "to the requested name or ordinal. (%1)")
                                                     .arg(QLatin1String(names[i])));
            values.push_back(read(row, lea[i]));
        }
        return values;
    }

    // Binds the value of a file column at index: as read (copied false) or as
    // written into its working column (copied true). Values whose stored form
    // comes through unchanged are bound as they are.
    void bind(sqlite3_stmt* st, int index, sqlite3_stmt* row, int i, bool copied) const {
        const Column& c = columns[static_cast<std::size_t>(i)];
        sqlite3_value* raw = sqlite3_column_value(row, i);
        const int storage = sqlite3_value_type(raw);
        if (storage == SQLITE_NULL) {
            sqlite3_bind_null(st, index);
            return;
        }
        if (c.fileTyped && (!copied || c.typed)) {
            const int from = c.fileType.adoType, to = copied ? c.type.adoType : from;
            if (storage == SQLITE_FLOAT && from == db::adType::Double && to == db::adType::Double) {
                const double x = sqlite3_value_double(raw);
                if (std::isfinite(x)) {
                    sqlite3_bind_double(st, index, x);
                    return;
                }
            } else if (storage == SQLITE_INTEGER && from == db::adType::Integer && to == db::adType::Integer) {
                const sqlite3_int64 x = sqlite3_value_int64(raw);
                if (x >= std::numeric_limits<std::int32_t>::min() && x <= std::numeric_limits<std::int32_t>::max()) {
                    sqlite3_bind_int64(st, index, x);
                    return;
                }
            } else if (storage == SQLITE_TEXT && isTextColumn(from) && isTextColumn(to)) {
                const unsigned char* text = sqlite3_value_text(raw);
                const int bytes = sqlite3_value_bytes(raw);
                if ((!copied || c.maxChars == 0 || bytes <= c.maxChars) && isAscii(text, bytes)) {
                    sqlite3_bind_text(st, index, reinterpret_cast<const char*>(text), bytes, SQLITE_TRANSIENT);
                    return;
                }
            } else if (storage == SQLITE_TEXT && isDateColumn(from) && isDateColumn(to)) {
                const unsigned char* text = sqlite3_value_text(raw);
                const int bytes = sqlite3_value_bytes(raw);
                if (isStoredDateText(text, bytes)) {
                    sqlite3_bind_text(st, index, reinterpret_cast<const char*>(text), bytes, SQLITE_TRANSIENT);
                    return;
                }
            }
        }
        const Variant value = read(row, i);
        if (!copied) {
            db::Connection::bind(st, index, value);
            return;
        }
        const Variant typed = c.typed ? db::detail::coerceTo(value, c.type) : (value.isEmpty() ? Variant::null() : value);
        if (c.maxChars > 0 && typed.isString() && typed.rawString().size() > c.maxChars)
            throw VbError(err::DatabaseError,
                          QStringLiteral("The field is too small to accept the amount of data you attempted to "
                                         "add. (%1 holds at most %2 characters)")
                              .arg(c.name)
                              .arg(c.maxChars));
        db::Connection::bind(st, index, typed);
    }
};

class Merge {
public:
    Merge(db::Connection& file, db::Connection& working, const ImportScope& scope, const QDateTime& when,
          const OverwriteQuestion& ask)
        : m_file(file), m_working(working), m_scope(scope),
          m_when(db::detail::dateToStorage(DateValue::fromDateTime(when))), m_ask(ask),
          m_lookups(file, working) {
        m_catalog.setActiveConnection(&working);
        m_declared = rules::declaredLeas(file).value_or(std::set<rules::Lea>{});
    }

    MergeResult run();

private:
    // The kind of WHERE clause, and its parameters, that select an LEA's rows
    // of a group (whereOf gives its text).
    int groupRows(const QString& table, const ImportedRow& lea, db::Params* params) const;
    // The WHERE clauses: of a group's rows (0 to 2) and of a child table's
    // rows (3 by school, 4 by district).
    static const QString& whereOf(int kind);
    // A statement kept in slot, prepared from sql() on its first use, bound
    // to the parameters and ready to step.
    template <typename Sql>
    Statement& use(std::unique_ptr<Statement>& slot, db::Connection& conn, const Sql& sql, const db::Params& params) {
        if (!slot) slot = std::make_unique<Statement>(conn, sql());
        bindAll(slot->start(), params);
        return *slot;
    }
    static void bindAll(sqlite3_stmt* st, const db::Params& params);
    // The statements over a table's rows, by the kind of their WHERE clause.
    struct TableStatements {
        std::unique_ptr<Statement> read[5], anyLocal[5], keys[5];
    };
    // A statement on the file or the working database, prepared on its first
    // use, bound to the parameters and ready to step.
    Statement& kept(db::Connection& conn, const QString& sql, const db::Params& params);
    // The file's rows of a table selected by a WHERE clause, ready to step.
    Statement& readRows(const QString& table, int kind, const db::Params& params);
    void mergeRecord(const QString& table, sqlite3_stmt* row, bool firstRow, const QString& display);
    void copyChildren(const QString& table, const db::Params& lastLea);
    void writeStatus(const QString& table, const ImportedRow& lea, int ecType, bool hadLocalRows);
    std::pair<std::int32_t, long> groupKeyAndCount(const QString& table, db::Recordset& rows);
    void resetDependentCheckDates();
    void copyLeaNotes();
    void copyContacts();
    void upsertByLea(const QString& table, db::Recordset& source, const QStringList& keys);
    // The columns that match a file's row with a working row: the table's
    // primary key, or its unique index where the table declares no primary key.
    const QStringList& keyColumns(const QString& table) {
        auto it = m_keys.find(table);
        if (it == m_keys.end()) {
            const QStringList keys = m_catalog.rowKey(table);
            if (keys.isEmpty())
                throw VbError(3251, QStringLiteral("The table %1 has no primary key or unique index.").arg(table));
            it = m_keys.emplace(table, keys).first;
        }
        return it->second;
    }
    // The copy of a table's rows, worked out on a statement over the file's table.
    TableCopy& copyOf(const QString& table, sqlite3_stmt* fileRows);
    // Whether the working table has a row with the file row's key values.
    bool hasRowLike(TableCopy& copy, sqlite3_stmt* row);
    // Writes the file's row over the working row of its key, or adds it;
    // true when it was there (found now, or as the caller found it).
    bool writeRowLike(const QString& table, sqlite3_stmt* row, std::optional<bool> known = std::nullopt);

    db::Connection& m_file;
    db::Connection& m_working;
    const ImportScope& m_scope;
    Variant m_when;   // the import's time as the database stores it
    const OverwriteQuestion& m_ask;
    rules::Lookups m_lookups;
    db::Catalog m_catalog;
    int m_answer = 6;
    int m_copied = 0, m_overwritten = 0;
    int m_totalCopied = 0, m_totalOverwritten = 0;
    std::vector<ImportedRow> m_imported;
    std::set<rules::Lea> m_declared;
    std::map<QString, QStringList> m_keys;
    std::map<QString, TableCopy> m_copies;
    std::unordered_map<QString, std::unique_ptr<Statement>> m_statements, m_fileStatements;   // by their text
    std::map<QString, TableStatements> m_tables;
    std::unique_ptr<Statement> m_exportedRow, m_statusUpdate[2], m_noteRead;
    std::set<std::tuple<QString, std::optional<qint64>, std::optional<qint64>, std::optional<qint64>>> m_merged;
    QHash<QString, bool> m_rowsKeyed;   // whether a table's rows carry record keys
    // The county, district, school and upper-case form name of the file's
    // notes of the year and period, read on the first note looked for.
    std::optional<std::set<std::tuple<qint64, qint64, qint64, QString>>> m_notes;
    clsGlobalParam m_context;
};

const QString& Merge::whereOf(int kind) {
    static const QString texts[5] = {
        QStringLiteral(" WHERE COUNTY_ID = ? AND SCHOOL_DISTRICT_ID = ? AND FISCAL_YEAR = ? AND PERIOD_ID = ?"),
        QStringLiteral(" WHERE COUNTY_ID = ? AND (SCHOOL_DISTRICT_ID = ? OR SCHOOL_ID <> 0) AND FISCAL_YEAR = ? AND "
                       "PERIOD_ID = ?"),
        QStringLiteral(" WHERE COUNTY_ID = ? AND SCHOOL_DISTRICT_ID = ? AND SCHOOL_ID = ? AND FISCAL_YEAR = ? AND "
                       "PERIOD_ID = ?"),
        QStringLiteral(" WHERE COUNTY_ID = ? AND SCHOOL_DISTRICT_ID = ? AND FISCAL_YEAR = ? AND PERIOD_ID = ? AND "
                       "SCHOOL_ID = ?"),
        QStringLiteral(" WHERE COUNTY_ID = ? AND SCHOOL_DISTRICT_ID = ? AND FISCAL_YEAR = ? AND PERIOD_ID = ?")};
    return texts[kind];
}

int Merge::groupRows(const QString& table, const ImportedRow& lea, db::Params* params) const {
    int kind = 0;
    if (rules::isDistrictWideForm(table)) {
        *params = {lea.c, lea.d};
    } else if (table == QLatin1String("GATE")) {
        // The logon's own district takes its rows and those of the schools of
        // the county's other districts.
        if (idOf(lea.c) == m_scope.county && idOf(lea.d) == m_scope.district) kind = 1;
        *params = {lea.c, lea.d};
    } else {
        kind = 2;
        *params = {lea.c, lea.d, lea.s};
    }
    params->push_back(Variant(m_scope.year));
    params->push_back(Variant(m_scope.period));
    return kind;
}

TableCopy& Merge::copyOf(const QString& table, sqlite3_stmt* fileRows) {
    auto found = m_copies.find(table);
    if (found != m_copies.end()) return found->second;
    TableCopy copy;
    // The working table's columns with their types, as a row set over it
    // takes values.
    const QString quoted = db::detail::quoteIdent(table);
    Statement working(m_working, QStringLiteral("SELECT * FROM ") + quoted);
    struct Target {
        QString name;
        db::ColumnType type;
        bool typed;
        int maxChars;
    };
    std::vector<Target> targets;
    static const QRegularExpression sized(QStringLiteral(R"(\(\s*(\d+))"));
    for (int i = 0; i < sqlite3_column_count(working.handle()); ++i) {
        const char* decl = sqlite3_column_decltype(working.handle(), i);
        const QString declText = decl ? QString::fromUtf8(decl) : QString();
        const db::ColumnType type = db::columnTypeFromDecl(declText);
        int maxChars = 0;
        const int t = type.adoType;
        if (decl && (t == db::adType::VarWChar || t == db::adType::WChar || t == db::adType::Char ||
                     t == db::adType::VarChar)) {
            const auto m = sized.match(declText);
            if (m.hasMatch()) maxChars = m.captured(1).toInt();
        }
        targets.push_back({QString::fromUtf8(sqlite3_column_name(working.handle(), i)), type, decl != nullptr, maxChars});
    }
    QStringList names, sets, marks;
    for (int i = 0; i < sqlite3_column_count(fileRows); ++i) {
        const char* decl = sqlite3_column_decltype(fileRows, i);
        const QString name = QString::fromUtf8(sqlite3_column_name(fileRows, i));
        const auto target = std::find_if(targets.begin(), targets.end(), [&](const Target& t) {
            return t.name.compare(name, Qt::CaseInsensitive) == 0;
        });
        if (target == targets.end())
            throw VbError(err::ItemNotFound, QStringLiteral("Item cannot be found in the collection corresponding to "
                                                            "the requested name or ordinal. (%1)")
                                                 .arg(name));
        TableCopy::Column c;
        c.fileType = db::columnTypeFromDecl(decl ? QString::fromUtf8(decl) : QString());
        c.fileTyped = decl != nullptr;
        c.type = target->type;
        c.typed = target->typed;
        c.maxChars = target->maxChars;
        c.name = target->name;
        copy.columns.push_back(c);
        names << db::detail::quoteIdent(target->name);
        sets << names.back() + QStringLiteral(" = ?");
        marks << QStringLiteral("?");
    }
    for (const char* name : {"COUNTY_ID", "SCHOOL_DISTRICT_ID", "FISCAL_YEAR", "PERIOD_ID", "SCHOOL_ID"}) {
        int at = -1;
        for (int i = 0; i < static_cast<int>(copy.columns.size()) && at < 0; ++i)
            if (QString::fromUtf8(sqlite3_column_name(fileRows, i)).compare(QLatin1String(name), Qt::CaseInsensitive) == 0)
                at = i;
        copy.lea.push_back(at);
    }
    QStringList match;
    for (const QString& k : keyColumns(table)) {
        int at = -1;
        for (int i = 0; i < static_cast<int>(copy.columns.size()) && at < 0; ++i)
            if (QString::fromUtf8(sqlite3_column_name(fileRows, i)).compare(k, Qt::CaseInsensitive) == 0) at = i;
        if (at < 0)
            throw VbError(err::ItemNotFound, QStringLiteral("Item cannot be found in the collection corresponding to "
                                                            "the requested name or ordinal. (%1)")
                                                 .arg(k));
        copy.key.push_back(at);
        match << db::detail::quoteIdent(k) + QStringLiteral(" IS ?");
    }
    const QString where = QStringLiteral(" WHERE ") + match.join(QStringLiteral(" AND "));
    QStringList otherSets;
    for (int i = 0; i < static_cast<int>(copy.columns.size()); ++i)
        if (std::find(copy.key.begin(), copy.key.end(), i) == copy.key.end()) {
            copy.others.push_back(i);
            otherSets << sets[i];
        }
    if (!otherSets.isEmpty())
        copy.updateOthers = std::make_unique<Statement>(m_working, QStringLiteral("UPDATE ") + quoted + QStringLiteral(" SET ") +
                                                                       otherSets.join(QStringLiteral(", ")) + where);
    copy.exists = std::make_unique<Statement>(m_working, QStringLiteral("SELECT COUNT(*) FROM ") + quoted + where);
    copy.update = std::make_unique<Statement>(
        m_working, QStringLiteral("UPDATE ") + quoted + QStringLiteral(" SET ") + sets.join(QStringLiteral(", ")) + where);
    copy.insert = std::make_unique<Statement>(m_working, QStringLiteral("INSERT INTO ") + quoted + QStringLiteral(" (") +
                                                             names.join(QStringLiteral(", ")) + QStringLiteral(") VALUES (") +
                                                             marks.join(QStringLiteral(", ")) + QStringLiteral(")"));
    return m_copies.emplace(table, std::move(copy)).first->second;
}

Statement& Merge::kept(db::Connection& conn, const QString& sql, const db::Params& params) {
    auto& statement = (&conn == &m_file ? m_fileStatements : m_statements)[sql];
    if (!statement) statement = std::make_unique<Statement>(conn, sql);
    bindAll(statement->start(), params);
    return *statement;
}

void Merge::bindAll(sqlite3_stmt* st, const db::Params& params) {
    for (std::size_t i = 0; i < params.size(); ++i) db::Connection::bind(st, static_cast<int>(i) + 1, params[i]);
}

Statement& Merge::readRows(const QString& table, int kind, const db::Params& params) {
    return use(m_tables[table].read[kind], m_file,
               [&] { return QStringLiteral("SELECT * FROM ") + db::detail::quoteIdent(table) + whereOf(kind); }, params);
}

bool Merge::hasRowLike(TableCopy& copy, sqlite3_stmt* row) {
    sqlite3_stmt* st = copy.exists->start();
    for (std::size_t k = 0; k < copy.key.size(); ++k) copy.bind(st, static_cast<int>(k) + 1, row, copy.key[k], false);
    const bool found = copy.exists->next() && sqlite3_column_int64(st, 0) > 0;
    copy.exists->finish();
    return found;
}

bool Merge::writeRowLike(const QString& table, sqlite3_stmt* row, std::optional<bool> known) {
    TableCopy& copy = copyOf(table, row);
    const bool existed = known ? *known : hasRowLike(copy, row);
    // The whole row in one statement: every column by name, keys and CERT_KEY
    // included (the file's table has the working table's columns).
    if (existed && copy.updateOthers && copy.plainKey(row)) {
        sqlite3_stmt* st = copy.updateOthers->start();
        int at = 0;
        for (int i : copy.others) copy.bind(st, ++at, row, i, true);
        for (int k : copy.key) copy.bind(st, ++at, row, k, false);
        copy.updateOthers->run();
        return true;
    }
    Statement& write = existed ? *copy.update : *copy.insert;
    sqlite3_stmt* st = write.start();
    const int n = static_cast<int>(copy.columns.size());
    for (int i = 0; i < n; ++i) copy.bind(st, i + 1, row, i, true);
    if (existed)
        for (std::size_t k = 0; k < copy.key.size(); ++k) copy.bind(st, n + static_cast<int>(k) + 1, row, copy.key[k], false);
    write.run();
    return existed;
}

void Merge::mergeRecord(const QString& table, sqlite3_stmt* row, bool firstRow, const QString& display) {
    TableCopy& copy = copyOf(table, row);
    if (!(firstRow && (m_answer == 6 || m_answer == 7)) && copy.updateOthers && copy.plainKey(row)) {
        // No question to ask: the row is written over where the working
        // database has it (its key is one row's), else added.
        if (m_answer != 6 && m_answer != 1) return;
        sqlite3_stmt* st = copy.updateOthers->start();
        int at = 0;
        for (int i : copy.others) copy.bind(st, ++at, row, i, true);
        for (int k : copy.key) copy.bind(st, ++at, row, k, false);
        if (copy.updateOthers->run() > 0) {
            ++m_overwritten;
        } else {
            writeRowLike(table, row, false);
            ++m_copied;
        }
        return;
    }
    const bool exists = hasRowLike(copy, row);
    if (exists && (m_answer == 6 || m_answer == 7) && firstRow)
        m_answer = m_ask(QStringLiteral("Record for ") + display + QStringLiteral(" already exists, Overwrite?"),
                         QStringLiteral("Import"));
    if (m_answer != 6 && m_answer != 1) return;
    if (writeRowLike(table, row, exists))
        ++m_overwritten;
    else
        ++m_copied;
}

void Merge::copyChildren(const QString& table, const db::Params& lastLea) {
    for (const QString& child : rules::childTables(table)) {
        if (!m_lookups.workingHas(child)) continue;
        int kind = 4;
        db::Params params(lastLea.begin(), lastLea.begin() + 4);
        if (rules::childKeyedBySchool(child)) {
            kind = 3;
            params.push_back(lastLea[4]);
        }
        Statement& rows = readRows(child, kind, params);
        while (rows.next()) {
            if (writeRowLike(child, rows.handle()))
                ++m_overwritten;
            else
                ++m_copied;
        }
        rows.finish();
    }
}

std::pair<std::int32_t, long> Merge::groupKeyAndCount(const QString& table, db::Recordset& rows) {
    if (rows.recordCount() == 0) return {0, 0};
    const QStringList children = rules::childTables(table);
    const std::int32_t mainKey = certkey::groupKey(rows, GetSortOrder(m_context, table));
    if (children.isEmpty()) return {mainKey, rows.recordCount()};

    rows.moveFirst();
    const db::Params lea{rows.value(QStringLiteral("COUNTY_ID")), rows.value(QStringLiteral("SCHOOL_DISTRICT_ID")),
                         rows.value(QStringLiteral("FISCAL_YEAR")), rows.value(QStringLiteral("PERIOD_ID")),
                         rows.value(QStringLiteral("SCHOOL_ID"))};
    QString text = mainKey == 0 ? QString() : QString::number(mainKey);
    long childRows = 0;
    for (const QString& child : children) {
        db::Recordset part;
        part.open(QStringLiteral("SELECT * FROM ") + db::detail::quoteIdent(child) +
                      QStringLiteral(" WHERE COUNTY_ID = ? AND SCHOOL_DISTRICT_ID = ? AND FISCAL_YEAR = ? AND "
                                     "PERIOD_ID = ? AND SCHOOL_ID = ?"),
                  m_working, lea);
        childRows += part.recordCount();
        const std::int32_t key = part.recordCount() > 0 ? certkey::groupKey(part, GetSortOrder(m_context, child)) : 0;
        if (key != 0) text += QString::number(key);
    }
    const long count = table == QLatin1String("INFANTFUNDING") ? childRows + 1 : rows.recordCount() + childRows;
    return {text.isEmpty() ? 0 : certkey::crc(text), count};
}

void Merge::writeStatus(const QString& table, const ImportedRow& lea, int ecType, bool hadLocalRows) {
    db::Params params;
    const int kind = groupRows(table, lea, &params);
    const QString& rowsWhere = whereOf(kind);
    const Variant formNo = m_lookups.formNo(table);
    const db::Params statusKey{formNo, lea.c, lea.d, lea.s, Variant(m_scope.year), Variant(m_scope.period)};
    static const QString where = QStringLiteral(" WHERE FORM_NO = ? AND COUNTY_ID = ? AND SCHOOL_DISTRICT_ID = ? AND "
                                                "SCHOOL_ID = ? AND FISCAL_YEAR = ? AND PERIOD_ID = ?");
    // The exported status row: certificate number, check and change dates,
    // correction reason, note and mode.
    static const QString exportedSql = QStringLiteral("SELECT CERTIFICATE_NUMBER, LAST_EDIT_CHECK_DATE, "
                                                      "LAST_MODIFIED_DATE, PY_REASON_CODE, PY_CORRECTION_NOTE, "
                                                      "PY_FORMS_CORRECTED FROM LEA_FORMS_STATUS") +
                                       where;
    Statement& exportedRow = use(m_exportedRow, m_file, [&] { return exportedSql; }, statusKey);
    if (!exportedRow.next()) throw VbError(3021, QStringLiteral("The file has no status row of %1.").arg(table));
    std::vector<Variant> exported;
    for (int i = 0; i < 6; ++i) exported.push_back(exportedRow.written(i));
    exportedRow.finish();
    // A worksheet whose rows carry no record keys has no group key to compute
    // again: its certificate number is the one its status row brings.
    auto keyed = m_rowsKeyed.constFind(table);
    if (keyed == m_rowsKeyed.constEnd())
        keyed = m_rowsKeyed.insert(table, m_lookups.workingColumns(table).contains(QStringLiteral("CERT_KEY")));
    const bool rowsKeyed = *keyed;
    // The group's working rows: their record keys (or only how many there are).
    // The key of a group of one row is that row's key; a larger group, or a
    // form kept in more than one table, is keyed over its rows in order.
    Statement& counted = use(m_tables[table].keys[kind], m_working, [&] {
        return QStringLiteral("SELECT ") + (rowsKeyed ? QStringLiteral("CERT_KEY") : QStringLiteral("NULL")) +
               QStringLiteral(" FROM ") + db::detail::quoteIdent(table) + rowsWhere;
    }, params);
    long count = 0;
    Variant firstKey;
    while (counted.next())
        if (count++ == 0 && rowsKeyed) firstKey = counted.value(0);
    counted.finish();
    std::pair<std::int32_t, long> keyAndCount{0, count};
    if (!rowsKeyed) {
        keyAndCount.first =
            static_cast<std::int32_t>(rules::idOf(exported[0]).value_or(0));
    } else if (count == 1 && rules::childTables(table).isEmpty()) {
        if (firstKey.isNull() || firstKey.isEmpty())
            throw VbError(err::InvalidUseOfNull, QStringLiteral("Invalid use of Null (a row without CERT_KEY)"));
        keyAndCount.first = certkey::crc(QString::number(firstKey.toLong()));
    } else if (count > 0) {
        db::Recordset rows;
        rows.open(QStringLiteral("SELECT * FROM ") + db::detail::quoteIdent(table) + rowsWhere, m_working, params);
        keyAndCount = groupKeyAndCount(table, rows);
    }
    const auto [key, rowCount] = keyAndCount;

    // The local check stands only where a worksheet of the second edit-check
    // type had rows of its own.
    const bool checkAgain = ecType == 2 && hadLocalRows;
    static const QString tail = QStringLiteral(
        ", LAST_IMPORT_DATE = ?, PY_REASON_CODE = ?, PY_CORRECTION_NOTE = ?, PY_FORMS_CORRECTED = ?");
    static const QString setsAgain = QStringLiteral("CERTIFICATE_NUMBER = ?, NUM_RECORD = ?, LAST_EDIT_CHECK_DATE = "
                                                    "NULL, LAST_MODIFIED_DATE = ?") + tail;
    static const QString setsExported = QStringLiteral("CERTIFICATE_NUMBER = ?, NUM_RECORD = ?, NUM_ERROR = 0, "
                                                       "NUM_WARNING = 0, LAST_EDIT_CHECK_DATE = ?, "
                                                       "LAST_MODIFIED_DATE = ?") + tail;
    db::Params values{Variant(key), Variant(static_cast<std::int32_t>(rowCount))};
    if (checkAgain) {
        values.push_back(m_when);
    } else {
        values.push_back(exported[1]);
        values.push_back(exported[2]);
    }
    values.push_back(m_when);
    values.insert(values.end(), exported.begin() + 3, exported.end());
    values.insert(values.end(), statusKey.begin(), statusKey.end());
    // The status row is written over; one the working database lacks is
    // added first.
    static const QString updateAgain = QStringLiteral("UPDATE LEA_FORMS_STATUS SET ") + setsAgain + where;
    static const QString updateExported = QStringLiteral("UPDATE LEA_FORMS_STATUS SET ") + setsExported + where;
    const QString& update = checkAgain ? updateAgain : updateExported;
    std::unique_ptr<Statement>& updateSlot = m_statusUpdate[checkAgain ? 1 : 0];
    if (use(updateSlot, m_working, [&] { return update; }, values).run() == 0) {
        kept(m_working,
             QStringLiteral("INSERT OR IGNORE INTO LEA_FORMS_STATUS (FORM_NO, COUNTY_ID, SCHOOL_DISTRICT_ID, SCHOOL_ID, "
                            "FISCAL_YEAR, PERIOD_ID) VALUES (?, ?, ?, ?, ?, ?)"),
             statusKey)
            .run();
        use(updateSlot, m_working, [&] { return update; }, values).run();
    }

    // The form's note.
    if (!m_lookups.fileHas(QStringLiteral("TRUV_FORM_NOTES"))) return;
    if (!m_notes) {
        m_notes.emplace();
        Statement& all = kept(m_file,
                              QStringLiteral("SELECT COUNTY_ID, SCHOOL_DISTRICT_ID, SCHOOL_ID, UPPER(FORM_NAME) FROM "
                                             "TRUV_FORM_NOTES WHERE FISCAL_YEAR = ? AND PERIOD_ID = ?"),
                              {Variant(m_scope.year), Variant(m_scope.period)});
        while (all.next()) {
            const auto c = idOf(all.value(0)), d = idOf(all.value(1)), s = idOf(all.value(2));
            const Variant name = all.value(3);
            if (c && d && s && name.isString()) m_notes->insert({*c, *d, *s, name.rawString()});
        }
        all.finish();
    }
    // A note of a whole-number LEA that the file's list lacks is not there.
    {
        const auto c = idOf(lea.c), d = idOf(lea.d), s = idOf(lea.s);
        if (c && d && s && !m_notes->count({*c, *d, *s, table})) return;
    }
    const db::Params noteKey{lea.c, lea.d, lea.s, Variant(m_scope.year), Variant(m_scope.period), Variant(table)};
    static const QString noteWhere = QStringLiteral(" WHERE COUNTY_ID = ? AND SCHOOL_DISTRICT_ID = ? AND SCHOOL_ID = ? "
                                                    "AND FISCAL_YEAR = ? AND PERIOD_ID = ? AND UPPER(FORM_NAME) = ?");
    Statement& note = use(m_noteRead, m_file,
                          [&] { return QStringLiteral("SELECT FORM_NOTE FROM TRUV_FORM_NOTES") + noteWhere; }, noteKey);
    if (!note.next()) return;
    const Variant text = note.value(0);
    note.finish();
    db::Params noteUpdate{text};
    noteUpdate.insert(noteUpdate.end(), noteKey.begin(), noteKey.end());
    if (kept(m_working, QStringLiteral("UPDATE TRUV_FORM_NOTES SET FORM_NOTE = ?") + noteWhere, noteUpdate).run() == 0)
        kept(m_working,
             QStringLiteral("INSERT INTO TRUV_FORM_NOTES (COUNTY_ID, SCHOOL_DISTRICT_ID, SCHOOL_ID, FISCAL_YEAR, "
                            "PERIOD_ID, FORM_NAME, FORM_NOTE) VALUES (?, ?, ?, ?, ?, ?, ?)"),
             {lea.c, lea.d, lea.s, Variant(m_scope.year), Variant(m_scope.period), Variant(table), text})
            .run();
}

void Merge::resetDependentCheckDates() {
    // The year is compared as a value ("+"), so that the rows are found by the
    // table's key (form, county, district), not by the district's index over
    // every form of the year.
    const QString head = QStringLiteral("UPDATE LEA_FORMS_STATUS SET LAST_EDIT_CHECK_DATE = NULL WHERE NUM_RECORD > 0 "
                                        "AND COUNTY_ID = ? AND SCHOOL_DISTRICT_ID = ? AND +FISCAL_YEAR = ?");
    for (const ImportedRow& r : m_imported) {
        const QString g = r.group;
        const auto p = idOf(r.p).value_or(0);
        const db::Params district{r.c, r.d, r.y};
        db::Params school = district;
        school.push_back(r.s);
        auto run = [&](const QString& tail, db::Params params, const std::vector<Variant>& more) {
            params.insert(params.end(), more.begin(), more.end());
            kept(m_working, head + tail, params).run();
        };
        if (g == QLatin1String("ATT_SD")) {
            run(QStringLiteral(" AND +PERIOD_ID = ? AND FORM_NO IN (110, 111, 112, 95)"), district, {r.p});
        } else if (g == QLatin1String("INFANTFUNDING")) {
            if (p == 1)
                run(QStringLiteral(" AND SCHOOL_ID = ? AND FORM_NO = 102 AND PERIOD_ID IN (2, 3)"), school, {});
            else if (p == 2)
                run(QStringLiteral(" AND SCHOOL_ID = ? AND FORM_NO = 102 AND PERIOD_ID = 3"), school, {});
        } else if (g == QLatin1String("ATT_CS_BG_U") || g == QLatin1String("ATT_CS_RL") ||
                   g == QLatin1String("ATTCSBGCOE")) {
            const int annualForm = g == QLatin1String("ATT_CS_BG_U") ? 45 : g == QLatin1String("ATT_CS_RL") ? 41 : 49;
            if (p == 2)
                run(QStringLiteral(" AND SCHOOL_ID = ? AND PERIOD_ID = 3 AND FORM_NO = ?"), school, {Variant(annualForm)});
            if (g == QLatin1String("ATT_CS_BG_U"))
                run(QStringLiteral(" AND SCHOOL_ID = ? AND PERIOD_ID = ? AND FORM_NO = 50"), school, {r.p});
        } else if (g == QLatin1String("ATTCOE")) {
            run(QStringLiteral(" AND PERIOD_ID = ? AND FORM_NO = 95"), district, {r.p});
        }
    }
}

// Copies the named columns of each source row into the working row of the same
// LEA, year and period, adding the row when there is none.
void Merge::upsertByLea(const QString& table, db::Recordset& source, const QStringList& columns) {
    const QStringList workingColumns = rules::tableColumns(m_working, table);
    QStringList names;
    for (const QString& c : columns)
        if (source.hasField(c) && workingColumns.contains(c.toUpper())) names << c;
    static const QStringList keys = {QStringLiteral("COUNTY_ID"), QStringLiteral("SCHOOL_DISTRICT_ID"),
                                     QStringLiteral("SCHOOL_ID"), QStringLiteral("FISCAL_YEAR"),
                                     QStringLiteral("PERIOD_ID")};
    QStringList keyTerms;
    for (const QString& k : keys) keyTerms << k + QStringLiteral(" = ?");
    const QString keyWhere = keyTerms.join(QStringLiteral(" AND "));
    for (; !source.EOF(); source.moveNext()) {
        // Only rows of the LEAs the file declares are copied.
        const auto c = idOf(source.value(keys[0])), d = idOf(source.value(keys[1])), s = idOf(source.value(keys[2]));
        if (!c || !d || !s || !m_declared.count({*c, *d, *s})) continue;
        db::Params keyValues;
        for (const QString& k : keys) keyValues.push_back(source.value(k));
        bool exists = m_working.scalar(QStringLiteral("SELECT COUNT(*) FROM ") + table + QStringLiteral(" WHERE ") + keyWhere,
                                       keyValues)
                          .toLong() > 0;
        if (!exists) {
            m_working.execute(QStringLiteral("INSERT INTO ") + table + QStringLiteral(" (") + keys.join(QStringLiteral(", ")) +
                                  QStringLiteral(") VALUES (?, ?, ?, ?, ?)"),
                              keyValues);
        }
        if (names.isEmpty()) continue;
        QStringList sets;
        db::Params values;
        for (const QString& n : names) {
            sets << db::detail::quoteIdent(n) + QStringLiteral(" = ?");
            values.push_back(source.value(n));
        }
        values.insert(values.end(), keyValues.begin(), keyValues.end());
        m_working.execute(QStringLiteral("UPDATE ") + table + QStringLiteral(" SET ") + sets.join(QStringLiteral(", ")) +
                              QStringLiteral(" WHERE ") + keyWhere,
                          values);
    }
}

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
    QString where;
    db::Params params;
    switch (m_scope.logonUserGroup) {
    case 2: where = QStringLiteral(" WHERE COUNTY_ID = ?"); params = {Variant(m_scope.county)}; break;
    case 3: where = QStringLiteral(" WHERE SCHOOL_DISTRICT_ID = ?"); params = {Variant(m_scope.district)}; break;
    case 4: where = QStringLiteral(" WHERE SCHOOL_ID = ?"); params = {Variant(m_scope.school)}; break;
    case 5: break;   // every row: the acceptance checks kept them to the SELPA's declared LEAs
    default: return;  // a county auditor copies no contact
    }
    db::Recordset rows;
    rows.open(QStringLiteral("SELECT * FROM ImportContactInfo") + where, m_file, params);
    upsertByLea(QStringLiteral("ImportContactInfo"), rows,
                {QStringLiteral("SCHOOL_DISTRICT_NAME"), QStringLiteral("SCHOOL_NAME"), QStringLiteral("CERTIFIED_DATE"),
                 QStringLiteral("CONTACT"), QStringLiteral("PHONE"), QStringLiteral("FAX"), QStringLiteral("EMAIL")});
}

MergeResult Merge::run() {
    MergeResult result;
    QString log;
    Statement list(m_file, QStringLiteral("SELECT FORM_GROUP_NAME, COUNTY_ID, SCHOOL_DISTRICT_ID, SCHOOL_ID, FISCAL_YEAR, "
                                          "PERIOD_ID FROM EXPORT_FILE_INFO ORDER BY FORM_GROUP_NAME, COUNTY_ID, "
                                          "SCHOOL_DISTRICT_ID, SCHOOL_ID"));
    list.start();
    QString currentGroup;
    QString display;
    bool started = false;
    bool firstRow = true;
    const auto paragraph = [&] {
        log += QStringLiteral("Import Group: ") + display + kCrLf;
        if (m_copied == 0 && m_overwritten == 0) log += QStringLiteral("\tProgram Skipped.") + kCrLf;
        log += QStringLiteral("\tNumber of Records Copied = %1").arg(m_copied) + kCrLf;
        log += QStringLiteral("\tNumber of Records Overwritten = %1").arg(m_overwritten) + kCrLf + kCrLf;
        m_totalCopied += m_copied;
        m_totalOverwritten += m_overwritten;
        m_copied = m_overwritten = 0;
    };

    while (list.next()) {
        const Variant groupValue = list.value(0);
        const QString group = groupValue.isNull() ? QString() : groupValue.toString();
        if (!started || group.toUpper() != currentGroup.toUpper()) {
            if (started) paragraph();
            started = true;
            currentGroup = group;
            firstRow = true;
            display = m_lookups.displayName(group);
        }
        const QString table = m_lookups.groupTable(group);
        if (table.isEmpty()) continue;
        ImportedRow lea{table, list.value(1), list.value(2), list.value(3), list.value(4), list.value(5)};
        // Each pair is merged once, however often the file lists it.
        if (!m_merged.insert(pairKey(lea)).second) continue;
        reportProgress(QStringLiteral("Importing ") + display);

        db::Params params;
        const int kind = groupRows(table, lea, &params);
        Statement& source = readRows(table, kind, params);
        if (!source.next()) continue;

        const int ecType = GetFormECtype(table);
        bool hadLocalRows = false;
        if (ecType == 2) {
            Statement& local = use(m_tables[table].anyLocal[kind], m_working, [&] {
                return QStringLiteral("SELECT 1 FROM ") + db::detail::quoteIdent(table) + whereOf(kind);
            }, params);
            hadLocalRows = local.next();
            local.finish();
        }
        // The LEA of the group's last row: its child rows are copied.
        db::Params lastLea;
        do {
            mergeRecord(table, source.handle(), firstRow, display);
            firstRow = false;
            lastLea = copyOf(table, source.handle()).leaOf(source.handle());
        } while (source.next());
        source.finish();
        if (m_answer != 6 && m_answer != 1) continue;
        copyChildren(table, lastLea);
        writeStatus(table, lea, ecType, hadLocalRows);
        m_imported.push_back(lea);
    }
    if (started) paragraph();

    resetDependentCheckDates();
    copyLeaNotes();
    copyContacts();
    result.ok = true;
    result.log = log;
    result.copied = m_totalCopied;
    result.overwritten = m_totalOverwritten;
    return result;
}

}  // namespace

int GetFormECtype(const QString& tableName) {
    static const QStringList two = {"ATT_SD_BS", "BRL_SD_NSCHS_ADA", "BRL_SD_NSES_ADA", "BRL_SD_NSHS_ADA", "CS_BA",
                                    "ATT_CS_BG_U", "ROCPSCHOOL", "ATTCSBGCOE", "INFANTFUNDING", "SECOSTPOOL",
                                    "SPEDTAXALLOC", "ATTCOECHCCSE", "ATTCOE"};
    static const QStringList three = {"ATT_SD", "ATT_SD_SUPP", "ATT_CS_RL", "SCICS", "CHARTERREVENUELIMITK12",
                                      "HIGHRISKYOUTH", "SE_SDCOE_ROCPH"};
    const QString name = tableName.toUpper();
    if (two.contains(name)) return 2;
    if (three.contains(name)) return 3;
    return 1;
}

namespace {

// The merge reads and writes much of the working database in one transaction.
// While it runs, the working connection's page cache is made large enough to
// hold that database and the file together, so that no page is read twice and
// no changed page is written out before the commit; the setting is given back
// afterwards.
class MergeCache {
public:
    explicit MergeCache(db::Connection& working, db::Connection& file) : m_working(working) {
        try {
            m_before = working.scalar(QStringLiteral("PRAGMA cache_size")).toLong();
            const auto bytes = [](db::Connection& c) {
                return static_cast<double>(c.scalar(QStringLiteral("PRAGMA page_count")).toLong()) *
                       static_cast<double>(c.scalar(QStringLiteral("PRAGMA page_size")).toLong());
            };
            const double pageSize = static_cast<double>(working.scalar(QStringLiteral("PRAGMA page_size")).toLong());
            const double before = m_before < 0 ? -1024.0 * static_cast<double>(m_before)
                                               : static_cast<double>(m_before) * pageSize;
            constexpr double kMost = 1024.0 * 1024 * 1024;   // 1 GiB
            const double wanted = std::min(kMost, 2 * (bytes(working) + bytes(file)) + 8.0 * 1024 * 1024);
            if (wanted > before) {
                working.executeScript(QStringLiteral("PRAGMA cache_size = -%1").arg(static_cast<qint64>(wanted / 1024)));
                m_raised = true;
            }
        } catch (const std::exception&) {
            // The merge runs with the cache as it is.
        }
    }
    ~MergeCache() {
        if (!m_raised) return;
        try {
            m_working.executeScript(QStringLiteral("PRAGMA cache_size = %1").arg(m_before));
        } catch (const std::exception&) {
        }
    }
    MergeCache(const MergeCache&) = delete;
    MergeCache& operator=(const MergeCache&) = delete;

private:
    db::Connection& m_working;
    long m_before = 0;
    bool m_raised = false;
};

}  // namespace

MergeResult mergeCertifiedFile(db::Connection& file, db::Connection& working, const ImportScope& scope,
                               const QDateTime& importTime, const OverwriteQuestion& ask) {
    MergeResult result;
    try {
        const MergeCache cache(working, file);
        db::Transaction transaction(working);
        Merge merge(file, working, scope, importTime, ask);
        result = merge.run();
        transaction.commit();
    } catch (const VbError& e) {
        result = MergeResult{};
        result.full = db::isDatabaseFull(e);
        result.busy = db::isDatabaseBusy(e) || result.full;
        result.error = QStringLiteral("%1: %2").arg(e.number()).arg(e.description());
        result.reason = failureForUser(e);
    } catch (const std::exception& e) {
        result = MergeResult{};
        result.error = QString::fromUtf8(e.what());
        result.reason = failureForUser(e);
    }
    return result;
}

QString importLogText(const QDateTime& importTime, const QString& chosenName, const QString& mergeLog) {
    const QLocale c = QLocale::c();
    return QStringLiteral("Import Date & Time: ") + c.toString(importTime.date(), QStringLiteral("MMM-dd-yyyy")) +
           QStringLiteral("  ") + c.toString(importTime.time(), QStringLiteral("HH:mm:ss")) + kCrLf + kCrLf +
           QStringLiteral("Certified Data FileName: ") + chosenName + kCrLf + kCrLf + mergeLog + kCrLf +
           QStringLiteral("Import Operation Completed.");
}

QString importCriteriaText() {
    return QStringLiteral("The file selected for import failed due to one or more of the following import criteria: ") +
           kCrLf + QStringLiteral("1. Invalid LEA / Charter / Period has been selected") + kCrLf +
           QStringLiteral("2. Insufficient information in the import file") + kCrLf +
           QStringLiteral("3. Corrupted Data in the import file") + kCrLf;
}

}  // namespace pd::exchange
