#include "calculation_server/WorksheetFrame.h"

#include "calculation_server/modCalcRoutines.h"
#include "platform/runtime/VbError.h"

#include <QHash>
#include <QStringList>
#include <QVarLengthArray>

#include <charconv>
#include <cstring>
#include <map>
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
    // First rows by statement and parameters.
    QHash<RowKey, std::shared_ptr<const db::CachedRow>> rows;
    // The text of a table read, by table, clause, condition and order.
    std::map<std::tuple<std::string, int, QString, bool>, ReadText> readTexts;
    // The text of a sum, by table, expression, clause and condition.
    std::map<std::tuple<std::string, std::string, int, QString>, ReadText> sumTexts;

    // Forgets the kept rows when the connection or the committed data changed.
    void checkRows(db::Connection& conn) {
        const double version = statements.scalar(conn, QStringLiteral("PRAGMA data_version"), {}).toDouble();
        if (rowsHandle != conn.handle() || version != rowsVersion) {
            rows.clear();
            rowsHandle = conn.handle();
            rowsVersion = version;
        }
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
    if (!found()) fail(QStringLiteral("No current record in %1").arg(m_table));
    const int index = m_row->columns ? m_row->columns->find(QLatin1String(column)) : -1;
    if (index < 0) fail(QStringLiteral("Item %1 not found in %2").arg(QLatin1String(column), m_table));
    return m_row->values[static_cast<size_t>(index)];
}

Variant FirstRow::get(const char* column) const {
    if (m_parameters && !found()) fail(missingParameterText(QLatin1String(column), m_fiscalYear, m_kind));
    Variant v = stored(column);
    if (m_parameters && (v.isNull() || v.isEmpty())) fail(missingParameterText(QLatin1String(column), m_fiscalYear, m_kind));
    return v;
}

Variant FirstRow::getOrZero(const char* column) const { return found() ? get(column) : Variant(0); }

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
        // An LEA's own rows only (a ROC/P's rows carry its id in ROP); at the
        // county level the county office's own row first.
        const Clause clause = level == 2 ? Clause::County : level == 4 ? Clause::LeaSchool : Clause::CountyLea;
        m_preload = read("Preload", clause, QStringLiteral(" AND ROP = 0"), level == 2)
                        .asParameters(key("Fiscal_Year"), QStringLiteral("preload value"));
        m_preloadLevel = level;
    }
    return *m_preload;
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

FirstRow WorksheetFrame::readWith(const Keys& keys, const char* table, Clause clause, const QString& fixedCondition,
                                  bool leaFirst) {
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

Variant WorksheetFrame::sum(const char* table, const char* expression, Clause clause, const QString& fixedCondition) {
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
    return Variant(vb::roundHalfEven(v.toDouble(), places));
}

namespace {

double fifteenDigits(double v) {
    char buf[40];
    const auto res = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::scientific, 14);
    double out = v;
    std::from_chars(buf, res.ptr, out, std::chars_format::scientific);
    return out;
}

}  // namespace

Variant toDecimal(const Variant& v) {
    if (v.isNull()) fail(QStringLiteral("Invalid use of Null"));
    return Variant::decimal(fifteenDigits(v.toDouble()));
}

Variant decimalMul(std::initializer_list<Variant> factors) {
    double product = 1;
    for (const Variant& f : factors) {
        if (f.isNull()) return Variant::null();
        product *= f.toDouble();
    }
    return Variant::decimal(fifteenDigits(product));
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

}  // namespace ws

}  // namespace pd::srv::calculation
