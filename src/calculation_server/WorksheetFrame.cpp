#include "calculation_server/WorksheetFrame.h"

#include "calculation_server/LineKinds.h"
#include "calculation_server/modCalcRoutines.h"
#include "foundation/CarriedRows.h"
#include "foundation/PeriodName.h"
#include "foundation/PreloadReader.h"
#include "platform/runtime/HeldDisplay.h"
#include "platform/runtime/VbError.h"

#include <QHash>
#include <QStringList>
#include <QVarLengthArray>

#include <cstring>
#include <map>
#include <set>
#include <string>
#include <tuple>

namespace pd::srv::calculation {

namespace {

const char* const kKeyColumns[] = {"FISCAL_YEAR", "PERIOD_ID", "COUNTY_ID", "SCHOOL_DISTRICT_ID", "SCHOOL_ID"};

[[noreturn]] void fail(const QString& text) { throw VbError(5, text); }

// A statement and its parameters, as the kept rows are found by: the text
// is shared with its holder (never copied) and hashed once by whoever keeps it;
// each parameter by its type and value (a number by its bits), as it is bound.
struct RowKey {
    QString sql;
    size_t sqlHash = 0;
    QVarLengthArray<quint64, 12> params;   // type, then the number's bits or the text's place in texts
    QString texts;                          // the text parameters, each after its length

    RowKey(const QString& text, size_t hash, const db::Params& values) : sql(text), sqlHash(hash) {
        for (const Variant& p : values) {
            params.append(static_cast<quint64>(p.type()));
            if (p.isString()) {
                params.append(static_cast<quint64>(texts.size()));
                texts += QString::number(p.rawString().size()) + QLatin1Char(':') + p.rawString();
            } else if (p.isNumeric() || p.type() == VarType::Date) {
                const double d = p.rawNumber();
                quint64 bits = 0;
                std::memcpy(&bits, &d, sizeof d);
                params.append(bits);
            } else {
                params.append(0);
            }
        }
    }

    bool operator==(const RowKey& o) const {
        return sqlHash == o.sqlHash && params == o.params && texts == o.texts &&
               ((sql.constData() == o.sql.constData() && sql.size() == o.sql.size()) || sql == o.sql);
    }
};

size_t qHash(const RowKey& k, size_t seed = 0) {
    return qHashMulti(seed, k.sqlHash, qHashRange(k.params.begin(), k.params.end()), k.texts);
}

// A statement text kept for reading again, with its hash.
struct ReadText {
    QString sql;
    size_t hash = 0;
};

// Whether the reads of a table have asked for a second LEA: a single
// calculation reads on its own, a run over a county's LEAs reads the county.
struct SecondLea {
    bool loaded = false;
    double lastDistrict = 0;    // the LEA of the last read before loading
    int leas = 0;               // how many LEAs were read one by one
    bool wanted(double lea) {
        if (leas == 0 || lea != lastDistrict) ++leas;
        lastDistrict = lea;
        return leas >= 2;
    }
};

// The rows of a table for one fiscal year and county (and the read's fixed
// condition), read at once when the reads without the period ask for the rows
// of more than one LEA: a batch over a county's LEAs then reads the table once
// rather than once for each LEA. Each lookup answers the row the single-row
// read would answer first in its order (period, district, school).
struct CountyRows : SecondLea {
    bool usable = false;        // every row has numbers for its period, district and school
    struct Ordered {
        std::array<double, 3> order;   // period, district, school
        std::shared_ptr<const db::CachedRow> row;
    };
    std::optional<Ordered> first;                               // of the county
    std::map<double, Ordered> firstOfLea;                       // by district
    std::map<std::pair<double, double>, Ordered> firstOfSchool; // by district and school
    std::shared_ptr<const db::CachedRow> none;                  // no row, with the columns

    void index(std::vector<db::CachedRow> read, const std::shared_ptr<const db::ColumnIndex>& columns) {
        loaded = true;
        none = std::make_shared<const db::CachedRow>(db::CachedRow{columns, {}, false});
        int at[3] = {-1, -1, -1};
        if (columns) {
            at[0] = columns->find(QLatin1String("PERIOD_ID"));
            at[1] = columns->find(QLatin1String("SCHOOL_DISTRICT_ID"));
            at[2] = columns->find(QLatin1String("SCHOOL_ID"));
        }
        if (at[0] < 0 || at[1] < 0 || at[2] < 0) return;
        // The earlier of two rows keeps its place; a later row takes it only
        // when it comes strictly before.
        auto keepFirst = [](auto& map, const auto& key, const Ordered& o, auto before) {
            auto [it, added] = map.try_emplace(key, o);
            if (!added && before(o.order, it->second.order)) it->second = o;
        };
        for (db::CachedRow& r : read) {
            Ordered o;
            for (int i = 0; i < 3; ++i) {
                const Variant& v = r.values[static_cast<size_t>(at[i])];
                // A Null or a text orders in its own way: such a table is read row by row.
                if (!v.isNumeric()) return;
                o.order[i] = v.rawNumber();
            }
            o.row = std::make_shared<const db::CachedRow>(std::move(r));
            if (!first || o.order < first->order) first = o;
            keepFirst(firstOfLea, o.order[1], o, [](const auto& a, const auto& b) {
                return std::pair(a[0], a[2]) < std::pair(b[0], b[2]);
            });
            keepFirst(firstOfSchool, std::pair(o.order[1], o.order[2]), o,
                      [](const auto& a, const auto& b) { return a[0] < b[0]; });
        }
        usable = true;
    }
};

// The LEAs and schools that have rows of a table for one fiscal year, period
// and county (and the read's fixed condition), found once a second LEA is
// read: a read or a sum for an LEA or school without rows answers without
// asking the database, as the read of no row would.
struct PresentKeys : SecondLea {
    bool usable = false;        // every row has numbers for its district and school
    std::set<double> districts;
    std::set<std::pair<double, double>> schools;

    // Rows of the district, or of the district and school.
    void index(const std::vector<db::CachedRow>& read, bool withSchool) {
        loaded = true;
        for (const db::CachedRow& r : read) {
            if (r.values.size() < (withSchool ? 2u : 1u) || !r.values[0].isNumeric() ||
                (withSchool && !r.values[1].isNumeric()))
                return;
            if (withSchool) schools.insert({r.values[0].rawNumber(), r.values[1].rawNumber()});
            else districts.insert(r.values[0].rawNumber());
        }
        usable = true;
    }
};

// The first row of each LEA of a county's rows, read at once when the reads
// ask for a second LEA: the rows come by LEA, each LEA's in the order its own
// read takes them, so the first of an LEA is the row its own read answers.
struct LeaFirstRows : SecondLea {
    bool usable = false;   // every row has a number for its district
    std::map<double, std::shared_ptr<const db::CachedRow>> first;
    std::shared_ptr<const db::CachedRow> none;   // no row, with the columns

    void index(std::vector<db::CachedRow> read, const std::shared_ptr<const db::ColumnIndex>& columns) {
        loaded = true;
        none = std::make_shared<const db::CachedRow>(db::CachedRow{columns, {}, false});
        const int at = columns ? columns->find(QLatin1String("SCHOOL_DISTRICT_ID")) : -1;
        if (at < 0) return;
        for (db::CachedRow& r : read) {
            const Variant& v = r.values[static_cast<size_t>(at)];
            // A Null or a text orders in its own way: such a table is read row by row.
            if (!v.isNumeric()) {
                first.clear();
                return;
            }
            if (!first.count(v.rawNumber())) first.emplace(v.rawNumber(), std::make_shared<const db::CachedRow>(std::move(r)));
        }
        usable = true;
    }
};

// A bound on the rows of one table and county kept at once.
constexpr size_t kMostCountyRows = 20000;

// The read-only connection of the worksheet calculations of this thread, the
// reads prepared on it, and the rows read on it. The kept rows serve only
// while nothing was committed to the database since they were read (the
// connection's data version is unchanged): the connection only reads, so a
// statement run again with the same parameters would give the same row.
struct KeptReads {
    KeptReadOnlyConnection connection;
    db::StatementCache statements;
    sqlite3* rowsHandle = nullptr;
    double rowsVersion = -1;
    std::uint64_t rowsHeld = 0;   // the held write mark when the data version was read
    // First rows by statement and parameters.
    QHash<RowKey, std::shared_ptr<const db::CachedRow>> rows;
    // The text of a table read, by table, clause, condition and order.
    std::map<std::tuple<std::string, int, QString, bool>, ReadText> readTexts;
    // The text of a sum, by table, expression, clause and condition.
    std::map<std::tuple<std::string, std::string, int, QString>, ReadText> sumTexts;
    // A county's rows of a table, by table, condition, fiscal year and county.
    std::map<std::tuple<std::string, QString, double, double>, CountyRows> county;
    // A county's rows of a table for one period, by table, condition, fiscal
    // year, period and county.
    std::map<std::tuple<std::string, QString, double, double, double>, CountyRows> countyPeriod;
    // The first Preload row of each LEA of a county, by fiscal year, period
    // computed and county.
    std::map<std::tuple<double, double, double>, LeaFirstRows> preloads;
    // The LEAs with rows of a table, by table, clause, condition, fiscal year,
    // period and county.
    std::map<std::tuple<std::string, int, QString, double, double, double>, PresentKeys> present;
    // The condition that holds a table's rows to those the certified export
    // carries (carriedrows::carriedRowSql), by table; empty for a table the
    // rule does not hold to its LEAs.
    std::map<std::string, QString> carried;

    // Forgets the kept rows when the connection or the committed data changed.
    // The data version is not read again while the write transaction of this
    // process that held the file when it was last read still holds it:
    // nothing can have been committed since.
    void checkRows(db::Connection& conn) {
        const std::uint64_t held = db::Connection::heldWriteMark(conn);
        if (rowsHandle == conn.handle() && held != 0 && held == rowsHeld) return;
        const double version = statements.scalar(conn, QStringLiteral("PRAGMA data_version"), {}).toDouble();
        if (rowsHandle != conn.handle() || version != rowsVersion) {
            rows.clear();
            county.clear();
            countyPeriod.clear();
            preloads.clear();
            present.clear();
            carried.clear();
            rowsHandle = conn.handle();
            rowsVersion = version;
        }
        rowsHeld = held;
    }

    // The first row of a statement, read once while the data stays the same.
    std::shared_ptr<const db::CachedRow> firstRow(db::Connection& conn, const QString& sql, size_t sqlHash,
                                                  const db::Params& params) {
        RowKey id(sql, sqlHash, params);
        auto it = rows.constFind(id);
        if (it != rows.constEnd()) return it.value();
        auto row = std::make_shared<const db::CachedRow>(statements.firstRow(conn, sql, params));
        // A bound on what one stretch between commits keeps.
        if (rows.size() >= 4096) rows.clear();
        rows.insert(std::move(id), row);
        return row;
    }
    std::shared_ptr<const db::CachedRow> firstRow(db::Connection& conn, const QString& sql, const db::Params& params) {
        return firstRow(conn, sql, qHash(sql), params);
    }
};

KeptReads& kept() {
    thread_local KeptReads reads;
    return reads;
}

// Whether the county's rows serve the reads: they are read into rows (by
// read(), which gives the statement and its parameters) once the reads ask
// for a second LEA, and serve when every row could be placed; false while the
// reads are run one by one.
template <class Rows, class Read>
bool countyRowsServe(Rows& rows, double lea, db::Connection& conn, Read read) {
    if (!rows.loaded) {
        if (!rows.wanted(lea)) return false;
        const auto [sql, params] = read();
        std::shared_ptr<const db::ColumnIndex> columns;
        std::vector<db::CachedRow> all = kept().statements.rows(conn, sql, params, &columns);
        if (all.size() > kMostCountyRows) {
            rows.loaded = true;   // read row by row
            return false;
        }
        rows.index(std::move(all), columns);
    }
    return rows.usable;
}


}  // namespace

FirstRow FirstRow::parameters(QString table, std::shared_ptr<const db::CachedRow> row, Variant fiscalYear,
                              QString kind) {
    FirstRow r(std::move(table), std::move(row));
    r.m_parameters = true;
    r.m_fiscalYear = std::move(fiscalYear);
    r.m_kind = std::move(kind);
    return r;
}

Variant FirstRow::stored(const char* column) const {
    if (!found()) fail(m_missingText ? m_missingText() : QStringLiteral("No current record in %1").arg(m_table));
    const int index = m_row->columns ? m_row->columns->find(QLatin1String(column)) : -1;
    if (index < 0) fail(QStringLiteral("Item %1 not found in %2").arg(QLatin1String(column), m_table));
    return m_row->values[static_cast<size_t>(index)];
}

Variant FirstRow::get(const char* column) const {
    if (m_missingText && !found()) fail(m_missingText());
    if (m_parameters && !found()) fail(missingParameterText(QLatin1String(column), m_fiscalYear, m_kind));
    Variant v = stored(column);
    if (m_parameters && (v.isNull() || v.isEmpty())) fail(missingParameterText(QLatin1String(column), m_fiscalYear, m_kind));
    if (m_computedValues && (v.isNull() || v.isEmpty())) fail(m_notComputedText(QLatin1String(column)));
    return v;
}

Variant FirstRow::getOrZero(const char* column) const { return found() ? get(column) : Variant(0); }

FirstRow FirstRow::asSource(std::function<QString()> missingText,
                            std::function<QString(QLatin1String column)> notComputedText, bool computedValues) const {
    FirstRow r(m_table, m_row);
    r.m_missingText = std::move(missingText);
    r.m_notComputedText = std::move(notComputedText);
    r.m_computedValues = computedValues;
    return r;
}

Variant FirstRow::shown(const char* column) const { return found() ? stored(column) : Variant::null(); }

namespace {

// What the tables that worksheets read are called in their failures.
QString describedTable(const char* table) {
    static const QHash<QString, QString> names = {
        {"DISTREVLT", "district revenue limit worksheet"},
        {"REVCALC", "district revenue limit calculation worksheet"},
        {"BRLSDRLADA", "district revenue limit ADA worksheet"},
        {"DISTMEALS", "district meals for needy pupils worksheet"},
        {"PERSSFTY", "district PERS and safety personnel worksheet"},
        {"FUNDSTR", "county office funds transfer worksheet"},
        {"DISTBTS", "district beginning teacher salary worksheet"},
        {"ONETIME", "district one-time adjustment worksheet"},
        {"BAIDGADJ", "district basic aid guarantee adjustment worksheet"},
        {"REVLTADJ", "district revenue limit adjustment worksheet"},
        {"DISTLOREV", "district local revenue worksheet"},
        {"BRLSDNSES", "necessary small elementary school worksheet"},
        {"BRLSDNSHS", "necessary small high school worksheet"},
        {"BRLSDNSCHS", "new necessary small continuation high school worksheet"},
        {"CDSSD", "district community day school worksheet"},
        {"CTYSPCLASS", "county special schools and classes worksheet"},
        {"CTYPERSSFTY", "county PERS worksheet"},
        {"CTYLOCREV", "county office local revenue worksheet"},
        {"CTYCDS", "county community day school worksheet"},
        {"CTYBTS", "county beginning teacher salary worksheet"},
        {"CTYSUPPINS", "county supplemental instruction worksheet"},
        {"DISTRICTLIMITK12", "district revenue limit form"},
        {"COUNTYREVENUELIMITFORMO", "county office revenue limit form"},
        {"ATTCOE", "county office attendance form"},
        {"TAX", "property tax form"},
        {"TAXMISC", "miscellaneous funds form"},
    };
    const QString key = QString::fromLatin1(table).toUpper();
    return QStringLiteral("%1 (%2)").arg(names.value(key, QStringLiteral("worksheet")), QLatin1String(table));
}

QString keyText(const Variant& v) { return v.isNull() || v.isEmpty() ? QStringLiteral("(none)") : vb::strOrEmpty(v); }

QString periodText(const Variant& period) {
    if (period.isNumeric()) {
        const QString name = periodName(static_cast<std::int32_t>(period.toLong()));
        if (!name.isEmpty()) return name;
    }
    return QStringLiteral("period ") + keyText(period);
}

}  // namespace

QString notComputedText(const char* table, const Variant& lea, const Variant& period, const QString& column) {
    QString text = QStringLiteral("The %1 has not been computed for %2, %3")
                       .arg(describedTable(table), keyText(lea), periodText(period));
    return text + (column.isEmpty() ? QStringLiteral(".") : QStringLiteral(": %1 has no value.").arg(column));
}

QString noFormRowText(const char* table, const Variant& lea, const Variant& period) {
    return QStringLiteral("The %1 has no row for %2, %3.").arg(describedTable(table), keyText(lea), periodText(period));
}

Variant FirstRow::typed(const char* column) const {
    const Variant v = getOrZero(column);
    return v.isNull() || v.isEmpty() ? Variant(0) : v;
}

Variant FirstRow::typedOfRow(const char* column) const {
    const Variant v = get(column);
    return v.isNull() || v.isEmpty() ? Variant(0) : v;
}

WorksheetFrame::Keys WorksheetFrame::keysOf(db::Recordset& row) {
    Keys keys;
    for (size_t i = 0; i < keys.size(); ++i) keys[i] = row.value(QLatin1String(kKeyColumns[i]));
    return keys;
}

WorksheetFrame::WorksheetFrame(db::Recordset& rows, KeyRowVariant variant) : m_rows(rows) {
    if (variant == KeyRowVariant::FirstRow) rows.moveFirst();
    m_keys = keysOf(rows);
    m_conn = &kept().connection.get(ReadConnectionString());
    kept().checkRows(*m_conn);
}

WorksheetFrame::~WorksheetFrame() = default;

Variant WorksheetFrame::key(const char* column) const {
    Variant v;
    for (size_t i = 0; i < m_keys.size(); ++i)
        if (qstricmp(column, kKeyColumns[i]) == 0) v = m_keys[i];
    if (v.isNull()) fail(QStringLiteral("Invalid use of Null: %1").arg(QLatin1String(column)));
    return v;
}

db::Connection& WorksheetFrame::connection() { return *m_conn; }

const FirstRow& WorksheetFrame::param() {
    if (!m_param) {
        const QString sql = QStringLiteral("SELECT * FROM Param WHERE Fiscal_Year = ?");
        static const size_t hash = qHash(sql);
        const Variant year = key("Fiscal_Year");
        m_param = FirstRow::parameters(QStringLiteral("Param"), kept().firstRow(*m_conn, sql, hash, {year}), year,
                                       QStringLiteral("state parameter"));
    }
    return *m_param;
}

const FirstRow& WorksheetFrame::preload(int level) {
    if (!m_preload || m_preloadLevel != level) {
        m_preload = preloadWith(m_keys, level);
        m_preloadLevel = level;
    }
    return *m_preload;
}

FirstRow WorksheetFrame::preloadForRow(db::Recordset& row, int level) { return preloadWith(keysOf(row), level); }

namespace {

// An LEA's own Preload row (preload::ownRows' first) from the county's rows
// of the year once a second LEA is read; null when it is to be read on its own.
std::shared_ptr<const db::CachedRow> countyPreload(db::Connection& conn, const preload::Keys& of) {
    for (const Variant* k : {&of.fiscalYear, &of.period, &of.county, &of.district})
        if (!k->isNumeric()) return nullptr;
    LeaFirstRows& c = kept().preloads[{of.fiscalYear.rawNumber(), of.period.rawNumber(), of.county.rawNumber()}];
    if (!countyRowsServe(c, of.district.rawNumber(), conn, [&] {
            const preload::CountyRowsRead read = preload::countyLeaRows(of);
            return std::pair(read.sql, read.params);
        }))
        return nullptr;
    const auto it = c.first.find(of.district.rawNumber());
    return it == c.first.end() ? c.none : it->second;
}

}  // namespace

FirstRow WorksheetFrame::preloadWith(const Keys& keys, int level) {
    // The LEA's own rows of the year, whatever their period: the reader's
    // order picks the row (the county office's and the district's own at
    // levels 2 and 3, the school's at level 4).
    const preload::Keys of{keys[0], keys[1], keys[2], keys[3], keys[4]};
    const preload::Owner owner = level == 4 ? preload::Owner::School : preload::Owner::Lea;
    const preload::OwnRowsRead read = preload::ownRows(of, owner);
    static const size_t leaHash = qHash(preload::ownRowsText(preload::Owner::Lea));
    static const size_t schoolHash = qHash(preload::ownRowsText(preload::Owner::School));
    std::shared_ptr<const db::CachedRow> found;
    // A school 0's own rows are the LEA's own rows.
    if (owner == preload::Owner::Lea || (of.school.isNumeric() && of.school.rawNumber() == 0))
        found = countyPreload(*m_conn, of);
    if (!found)
        found = kept().firstRow(*m_conn, read.sql, owner == preload::Owner::School ? schoolHash : leaHash, read.params);
    FirstRow row = FirstRow::parameters(QStringLiteral("Preload"), std::move(found), keys[0],
                                        QStringLiteral("preload value"));
    row.m_missingText = [of, owner] { return preload::noRowText(of, owner); };
    return row;
}

FirstRow WorksheetFrame::worksheet(const char* table) {
    const Variant& lea = m_keys[3];
    const Variant& period = m_keys[1];
    return read(table, Clause::School)
        .asSource([table, lea, period] { return notComputedText(table, lea, period); },
                  [table, lea, period](QLatin1String column) { return notComputedText(table, lea, period, column); },
                  true);
}

FirstRow WorksheetFrame::form(const char* table) { return formWith(m_keys, table); }

FirstRow WorksheetFrame::formForRow(db::Recordset& row, const char* table) { return formWith(keysOf(row), table); }

FirstRow WorksheetFrame::formWith(const Keys& keys, const char* table) {
    return readWith(keys, table, Clause::School, QString(), false)
        .asSource([table, lea = keys[3], period = keys[1]] { return noFormRowText(table, lea, period); }, {}, false);
}

FirstRow WorksheetFrame::read(const char* table, Clause clause, const QString& fixedCondition, bool leaFirst) {
    return readWith(m_keys, table, clause, fixedCondition, leaFirst);
}

FirstRow WorksheetFrame::readForRow(db::Recordset& row, const char* table, Clause clause,
                                    const QString& fixedCondition, bool leaFirst) {
    return readWith(keysOf(row), table, clause, fixedCondition, leaFirst);
}

namespace {

enum KeyIndex { kYear, kPeriod, kCounty, kDistrict, kSchool };

bool withPeriod(Clause clause) { return clause == Clause::School || clause == Clause::District; }
bool withDistrict(Clause clause) { return clause != Clause::County; }
bool withSchool(Clause clause) { return clause == Clause::School || clause == Clause::LeaSchool; }

// The row a read without the period answers (County, CountyLea or LeaSchool),
// from the county's rows of the table once a second LEA is read; null when the
// read is to be run on its own.
std::shared_ptr<const db::CachedRow> fromCountyRows(db::Connection& conn, const WorksheetFrame::Keys& keys,
                                                    const char* table, Clause clause, const QString& fixedCondition,
                                                    bool leaFirst) {
    const Variant& year = keys[kYear];
    const Variant& countyId = keys[kCounty];
    const Variant& district = keys[kDistrict];
    const Variant& school = keys[kSchool];
    const bool needsDistrict = clause != Clause::County || leaFirst;
    if (!year.isNumeric() || !countyId.isNumeric() || (needsDistrict && !district.isNumeric()) ||
        (withSchool(clause) && !school.isNumeric()))
        return nullptr;
    CountyRows& c = kept().county[{std::string(table), fixedCondition, year.rawNumber(), countyId.rawNumber()}];
    if (!countyRowsServe(c, district.isNumeric() ? district.rawNumber() : 0, conn, [&] {
            return std::pair(QStringLiteral("SELECT * FROM %1 WHERE Fiscal_Year = ? AND County_ID = ?").arg(QLatin1String(table)) +
                                 fixedCondition,
                             db::Params{year, countyId});
        }))
        return nullptr;
    auto at = [](const auto& map, const auto& key) -> std::shared_ptr<const db::CachedRow> {
        const auto it = map.find(key);
        return it == map.end() ? nullptr : it->second.row;
    };
    std::shared_ptr<const db::CachedRow> row;
    if (clause == Clause::LeaSchool) row = at(c.firstOfSchool, std::pair(district.rawNumber(), school.rawNumber()));
    else if (clause == Clause::CountyLea || leaFirst) row = at(c.firstOfLea, district.rawNumber());
    if (!row && clause == Clause::County && c.first) row = c.first->row;
    return row ? row : c.none;
}

// The row a read with the period (School or District) answers, from the
// county's rows of the table for the year and period once a second LEA is
// read; null when the read is to be run on its own.
std::shared_ptr<const db::CachedRow> fromCountyPeriodRows(db::Connection& conn, const WorksheetFrame::Keys& keys,
                                                          const char* table, Clause clause,
                                                          const QString& fixedCondition) {
    const bool school = withSchool(clause);
    for (KeyIndex k : {kYear, kPeriod, kCounty, kDistrict})
        if (!keys[k].isNumeric()) return nullptr;
    if (school && !keys[kSchool].isNumeric()) return nullptr;
    CountyRows& c = kept().countyPeriod[{std::string(table), fixedCondition, keys[kYear].rawNumber(),
                                         keys[kPeriod].rawNumber(), keys[kCounty].rawNumber()}];
    if (!countyRowsServe(c, keys[kDistrict].rawNumber(), conn, [&] {
            return std::pair(QStringLiteral("SELECT * FROM %1 WHERE Fiscal_Year = ? AND Period_ID = ? AND County_ID = ?")
                                     .arg(QLatin1String(table)) +
                                 fixedCondition,
                             db::Params{keys[kYear], keys[kPeriod], keys[kCounty]});
        }))
        return nullptr;
    // One period: the first row of the district is its lowest school's.
    const double district = keys[kDistrict].rawNumber();
    std::shared_ptr<const db::CachedRow> row;
    if (school) {
        const auto it = c.firstOfSchool.find(std::pair(district, keys[kSchool].rawNumber()));
        if (it != c.firstOfSchool.end()) row = it->second.row;
    } else {
        const auto it = c.firstOfLea.find(district);
        if (it != c.firstOfLea.end()) row = it->second.row;
    }
    return row ? row : c.none;
}

// Whether a read with the period (School or District) certainly finds no row:
// the table has no row for the key row's LEA (and school) in the county's
// rows of the year and period. False when the read is to be run.
bool certainlyNoRow(db::Connection& conn, const WorksheetFrame::Keys& keys, const char* table, Clause clause,
                    const QString& fixedCondition) {
    const bool school = withSchool(clause);
    for (KeyIndex k : {kYear, kPeriod, kCounty, kDistrict})
        if (!keys[k].isNumeric()) return false;
    if (school && !keys[kSchool].isNumeric()) return false;
    PresentKeys& p = kept().present[{std::string(table), static_cast<int>(clause), fixedCondition,
                                     keys[kYear].rawNumber(), keys[kPeriod].rawNumber(), keys[kCounty].rawNumber()}];
    if (!p.loaded) {
        if (!p.wanted(keys[kDistrict].rawNumber())) return false;
        const QString sql = QStringLiteral("SELECT DISTINCT School_District_ID%1 FROM %2 WHERE Fiscal_Year = ? "
                                           "AND Period_ID = ? AND County_ID = ?")
                                .arg(school ? QStringLiteral(", School_ID") : QString(), QLatin1String(table)) +
                            fixedCondition;
        const auto rows = kept().statements.rows(conn, sql, {keys[kYear], keys[kPeriod], keys[kCounty]});
        if (rows.size() > kMostCountyRows) p.loaded = true;   // read row by row
        else p.index(rows, school);
    }
    if (!p.usable) return false;
    const double district = keys[kDistrict].rawNumber();
    return school ? !p.schools.count({district, keys[kSchool].rawNumber()}) : !p.districts.count(district);
}

// The answer of a read that found no row.
std::shared_ptr<const db::CachedRow> noRow() {
    static const auto none = std::make_shared<const db::CachedRow>();
    return none;
}

}  // namespace

void WorksheetFrame::whereClause(const Keys& keys, Clause clause, QString* where, db::Params& params) const {
    auto keyOf = [&](KeyIndex k) {
        const Variant& v = keys[k];
        if (v.isNull()) fail(QStringLiteral("Invalid use of Null: %1").arg(QLatin1String(kKeyColumns[k])));
        params.push_back(v);
    };
    keyOf(kYear);
    if (withPeriod(clause)) keyOf(kPeriod);
    keyOf(kCounty);
    if (withDistrict(clause)) keyOf(kDistrict);
    if (withSchool(clause)) keyOf(kSchool);
    if (!where) return;
    *where = QStringLiteral(" WHERE Fiscal_Year = ?");
    if (withPeriod(clause)) *where += QStringLiteral(" AND Period_ID = ?");
    *where += QStringLiteral(" AND County_ID = ?");
    if (withDistrict(clause)) *where += QStringLiteral(" AND School_District_ID = ?");
    if (withSchool(clause)) *where += QStringLiteral(" AND School_ID = ?");
}

QString WorksheetFrame::carriedOnly(const char* table, const QString& fixedCondition) {
    const auto [at, added] = kept().carried.try_emplace(std::string(table));
    if (added && carriedrows::heldToItsLeas(QLatin1String(table)))
        at->second = QStringLiteral(" AND ") + carriedrows::carriedRowSql(*m_conn, QLatin1String(table), QLatin1String(table));
    return fixedCondition + at->second;
}

FirstRow WorksheetFrame::readWith(const Keys& keys, const char* table, Clause clause, const QString& givenCondition,
                                  bool leaFirst) {
    const QString fixedCondition = carriedOnly(table, givenCondition);
    if (!withPeriod(clause)) {
        // A key that is not a number (Null included) is read on its own.
        if (auto row = fromCountyRows(*m_conn, keys, table, clause, fixedCondition, leaFirst))
            return FirstRow(QLatin1String(table), std::move(row));
    } else {
        // The LEA first orders nothing where the clause names the LEA; it is
        // read as asked.
        if (!leaFirst)
            if (auto row = fromCountyPeriodRows(*m_conn, keys, table, clause, fixedCondition))
                return FirstRow(QLatin1String(table), std::move(row));
        if (certainlyNoRow(*m_conn, keys, table, clause, fixedCondition)) return FirstRow(QLatin1String(table), noRow());
    }
    db::Params params;
    ReadText& text = kept().readTexts[{std::string(table), static_cast<int>(clause), fixedCondition, leaFirst}];
    QString where;
    whereClause(keys, clause, text.sql.isEmpty() ? &where : nullptr, params);
    if (leaFirst) params.push_back(keys[kDistrict]);
    if (text.sql.isEmpty()) {
        // A fixed order: the same row serves whenever the clause matches several,
        // the LEA's own rows first when asked. A clause without the period
        // matches the table's key only in part: its terms are sorted as
        // expressions, so that the table is searched by the clause's columns
        // rather than walked in the order of its key.
        QString order = QStringLiteral(" ORDER BY ");
        if (leaFirst) order += QStringLiteral("(School_District_ID <> ?), ");
        order += withPeriod(clause) ? QStringLiteral("Period_ID, School_District_ID, School_ID")
                                    : QStringLiteral("+Period_ID, +School_District_ID, +School_ID");
        text.sql = QStringLiteral("SELECT * FROM %1").arg(QLatin1String(table)) + where + fixedCondition + order;
        text.hash = qHash(text.sql);
    }
    return FirstRow(QLatin1String(table), kept().firstRow(*m_conn, text.sql, text.hash, params));
}

namespace {

// A sum expression of columns joined by "+" with each column's empty value
// counted 0, so that one empty box does not drop its row from the sum.
QString emptyTermsAsZero(const char* expression) {
    QStringList terms;
    for (const QString& t : QString::fromLatin1(expression).split(u'+'))
        terms << QStringLiteral("coalesce(%1, 0)").arg(t.trimmed());
    return terms.join(QStringLiteral(" + "));
}

}  // namespace

Variant WorksheetFrame::sum(const char* table, const char* expression, Clause clause, const QString& givenCondition) {
    const QString fixedCondition = carriedOnly(table, givenCondition);
    // A sum over no row is Null.
    if (withPeriod(clause) && certainlyNoRow(*m_conn, m_keys, table, clause, fixedCondition)) return Variant::null();
    db::Params params;
    ReadText& text = kept().sumTexts[{std::string(table), std::string(expression), static_cast<int>(clause), fixedCondition}];
    QString where;
    whereClause(m_keys, clause, text.sql.isEmpty() ? &where : nullptr, params);
    if (text.sql.isEmpty()) {
        text.sql = QStringLiteral("SELECT sum(%1) FROM %2%3").arg(emptyTermsAsZero(expression), QLatin1String(table), where + fixedCondition);
        text.hash = qHash(text.sql);
    }
    const auto row = kept().firstRow(*m_conn, text.sql, text.hash, params);
    return row->found && !row->values.empty() ? row->values.front() : Variant();
}

Variant WorksheetFrame::computedSum(const char* table, const char* column, Clause clause) {
    const QString fixedCondition = carriedOnly(table, QString());
    if (withPeriod(clause) && certainlyNoRow(*m_conn, m_keys, table, clause, fixedCondition)) return Variant::null();
    db::Params params;
    QString where;
    whereClause(m_keys, clause, &where, params);
    return computedSum(column, QStringLiteral(" FROM %1").arg(QLatin1String(table)) + where + fixedCondition, params,
                       [&] { return notComputedText(table, m_keys[kDistrict], m_keys[kPeriod], QLatin1String(column)); });
}

Variant WorksheetFrame::computedSum(const char* column, const QString& from, const db::Params& params,
                                    const std::function<QString()>& notComputed) {
    return checkedSum(column, from, params, nullptr, [&](const Variant&) { return notComputed(); });
}

Variant WorksheetFrame::computedSumOfLeas(const char* table, const char* column, const QString& from,
                                          const db::Params& params, const Variant& period) {
    return checkedSum(column, from, params, "School_District_ID", [&](const Variant& lea) {
        return notComputedText(table, lea, period, QLatin1String(column));
    });
}

Variant WorksheetFrame::checkedSum(const char* column, const QString& from, const db::Params& params,
                                   const char* leaColumn, const std::function<QString(const Variant&)>& notComputed) {
    const QLatin1String c(column);
    QString sql = QStringLiteral("SELECT count(*) - count(%1), sum(%1)").arg(c);
    // The first LEA whose value is empty, for the failure.
    if (leaColumn)
        sql += QStringLiteral(", min(CASE WHEN %1 IS NULL THEN %2 END)").arg(c, QLatin1String(leaColumn));
    const auto row = kept().firstRow(*m_conn, sql + from, params);
    if (!row->found || row->values.size() < 2) return Variant::null();
    if (row->values[0].isNumeric() && row->values[0].toDouble() > 0)
        fail(notComputed(row->values.size() > 2 ? row->values[2] : Variant()));
    return row->values[1];
}

Variant WorksheetFrame::scalar(const QString& sql, const db::Params& params) {
    const auto row = kept().firstRow(*m_conn, sql, params);
    return row->found && !row->values.empty() ? row->values.front() : Variant();
}

bool RunWorksheet(db::Recordset& CurrentValues, KeyRowVariant variant, const WorksheetSetup& setup,
                  const WorksheetRowFn& rowFn) {
    return RunCalculation(CurrentValues, [&](db::Recordset& rows) {
        WorksheetFrame frame(rows, variant);
        if (setup) setup(frame);
        ForEachRow(rows, [&] { rowFn(frame, rows); });
    });
}

namespace ws {

Variant add(std::initializer_list<Variant> terms) {
    Variant sum;
    bool first = true;
    for (const Variant& t : terms) {
        sum = first ? nz(t) : vb::add(sum, nz(t));
        first = false;
    }
    return sum;
}

Variant sub(const Variant& a, const Variant& b) { return vb::sub(nz(a), nz(b)); }
Variant mul(const Variant& a, const Variant& b) { return vb::mul(a, b); }
Variant div(const Variant& a, const Variant& b) { return vb::div(a, b); }

Variant round(const Variant& v, int places) {
    if (v.isNull()) return Variant::null();
    return Variant(vb::roundEvenAsShown(v.toDouble(), places));
}

Variant cents(const Variant& v) { return holdAs({Held::Amount}, v); }

Variant toDecimal(const Variant& v) {
    if (v.isNull()) fail(QStringLiteral("Invalid use of Null"));
    return Variant::decimal(vb::fifteenDigits(v.toDouble()));
}

Variant decimalMul(std::initializer_list<Variant> factors) {
    double product = 1;
    for (const Variant& f : factors) {
        if (f.isNull()) return Variant::null();
        product *= f.toDouble();
    }
    return Variant::decimal(vb::fifteenDigits(product));
}

bool atLeast(const Variant& a, const Variant& b) {
    const vb::CmpResult c = vb::compare(a, b);
    return c == vb::CmpResult::Greater || c == vb::CmpResult::Equal;
}

bool atMost(const Variant& a, const Variant& b) {
    const vb::CmpResult c = vb::compare(a, b);
    return c == vb::CmpResult::Less || c == vb::CmpResult::Equal;
}

bool greater(const Variant& a, const Variant& b) { return vb::compare(a, b) == vb::CmpResult::Greater; }
bool less(const Variant& a, const Variant& b) { return vb::compare(a, b) == vb::CmpResult::Less; }

Variant nz(const Variant& v) { return v.isNull() || v.isEmpty() ? Variant(0) : v; }

void set(db::Recordset& row, const char* name, const Variant& v) {
    const QLatin1String column(name);
    row.setValue(column, HoldingLines::held(column, v));
}

}  // namespace ws

}  // namespace pd::srv::calculation
