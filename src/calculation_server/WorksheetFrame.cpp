#include "calculation_server/WorksheetFrame.h"

#include "calculation_server/modCalcRoutines.h"
#include "platform/runtime/VbError.h"

#include <charconv>

namespace pd::srv::calculation {

namespace {

const char* const kKeyColumns[] = {"FISCAL_YEAR", "PERIOD_ID", "COUNTY_ID", "SCHOOL_DISTRICT_ID", "SCHOOL_ID"};

[[noreturn]] void fail(const QString& text) { throw VbError(5, text); }

// The read-only connection of the worksheet calculations of this thread, the
// reads prepared on it, and the Param and Preload rows read on it. The kept
// rows serve only while nothing was committed to the database since they were
// read (the connection's data version is unchanged), so a batch reads Param
// and an LEA's Preload once between its commits, and any change committed by
// another connection is seen by the next calculation.
struct KeptReads {
    KeptReadOnlyConnection connection;
    db::StatementCache statements;
    sqlite3* rowsHandle = nullptr;
    double rowsVersion = -1;
    QHash<QString, std::shared_ptr<const FirstRow>> rows;   // by table, clause and keys

    // Forgets the kept rows when the connection or the committed data changed.
    void checkRows(db::Connection& conn) {
        const double version = statements.scalar(conn, QStringLiteral("PRAGMA data_version"), {}).toDouble();
        if (rowsHandle != conn.handle() || version != rowsVersion) {
            rows.clear();
            rowsHandle = conn.handle();
            rowsVersion = version;
        }
    }
};

KeptReads& kept() {
    thread_local KeptReads reads;
    return reads;
}

FirstRow readFirstRow(db::Connection& conn, const QString& table, const QString& sql, const db::Params& params) {
    return FirstRow(table, kept().statements.firstRow(conn, sql, params));
}

}  // namespace

Variant FirstRow::get(const char* column) const {
    if (!m_row.found) fail(QStringLiteral("No current record in %1").arg(m_table));
    const int index = m_row.columns ? m_row.columns->value(QString::fromLatin1(column).toUpper(), -1) : -1;
    if (index < 0) fail(QStringLiteral("Item %1 not found in %2").arg(QLatin1String(column), m_table));
    return m_row.values[static_cast<size_t>(index)];
}

Variant FirstRow::getOrZero(const char* column) const { return m_row.found ? get(column) : Variant(0); }

WorksheetFrame::WorksheetFrame(db::Recordset& rows, KeyRowVariant variant) : m_rows(rows) {
    if (variant == KeyRowVariant::FirstRow) rows.moveFirst();
    for (const char* k : kKeyColumns) m_keys.insert(QLatin1String(k), rows.value(QLatin1String(k)));
    m_conn = &kept().connection.get(ReadConnectionString());
    kept().checkRows(*m_conn);
}

WorksheetFrame::~WorksheetFrame() = default;

Variant WorksheetFrame::key(const char* column) const {
    const Variant v = m_keys.value(QString::fromLatin1(column).toUpper());
    if (v.isNull()) fail(QStringLiteral("Invalid use of Null: %1").arg(QLatin1String(column)));
    return v;
}

db::Connection& WorksheetFrame::connection() { return *m_conn; }

const FirstRow& WorksheetFrame::param() {
    if (!m_param) {
        const Variant year = key("Fiscal_Year");
        auto& kept_ = kept().rows[QStringLiteral("Param/") + year.toString()];
        if (!kept_)
            kept_ = std::make_shared<const FirstRow>(readFirstRow(
                *m_conn, QStringLiteral("Param"), QStringLiteral("SELECT * FROM Param WHERE Fiscal_Year = ?"), {year}));
        m_param = kept_;
    }
    return *m_param;
}

const FirstRow& WorksheetFrame::preload(int level) {
    if (!m_preload || m_preloadLevel != level) {
        // An LEA's own rows only (a ROC/P's rows carry its id in ROP); at the
        // county level the county office's own row first.
        const Clause clause = level == 2 ? Clause::County : level == 4 ? Clause::LeaSchool : Clause::CountyLea;
        db::Params params;
        const QString name = QStringLiteral("Preload/%1").arg(level) + whereClause(m_keys, clause, params);
        QString id = name;
        for (const Variant& p : params) id += QLatin1Char('/') + p.toString();
        auto& kept_ = kept().rows[id];
        if (!kept_) kept_ = std::make_shared<const FirstRow>(read("Preload", clause, QStringLiteral(" AND ROP = 0"), level == 2));
        m_preload = kept_;
        m_preloadLevel = level;
    }
    return *m_preload;
}

FirstRow WorksheetFrame::read(const char* table, Clause clause, const QString& fixedCondition, bool leaFirst) {
    return readWith(m_keys, table, clause, fixedCondition, leaFirst);
}

FirstRow WorksheetFrame::readForRow(db::Recordset& row, const char* table, Clause clause,
                                    const QString& fixedCondition, bool leaFirst) {
    QHash<QString, Variant> keys;
    for (const char* k : kKeyColumns) keys.insert(QLatin1String(k), row.value(QLatin1String(k)));
    return readWith(keys, table, clause, fixedCondition, leaFirst);
}

QString WorksheetFrame::whereClause(const QHash<QString, Variant>& keys, Clause clause, db::Params& params) const {
    auto keyOf = [&](const char* column) {
        const Variant v = keys.value(QLatin1String(column));
        if (v.isNull()) fail(QStringLiteral("Invalid use of Null: %1").arg(QLatin1String(column)));
        return v;
    };
    QString where = QStringLiteral(" WHERE Fiscal_Year = ?");
    params.push_back(keyOf("FISCAL_YEAR"));
    if (clause == Clause::School || clause == Clause::District) {
        where += QStringLiteral(" AND Period_ID = ?");
        params.push_back(keyOf("PERIOD_ID"));
    }
    where += QStringLiteral(" AND County_ID = ?");
    params.push_back(keyOf("COUNTY_ID"));
    if (clause != Clause::County) {
        where += QStringLiteral(" AND School_District_ID = ?");
        params.push_back(keyOf("SCHOOL_DISTRICT_ID"));
    }
    if (clause == Clause::School || clause == Clause::LeaSchool) {
        where += QStringLiteral(" AND School_ID = ?");
        params.push_back(keyOf("SCHOOL_ID"));
    }
    return where;
}

FirstRow WorksheetFrame::readWith(const QHash<QString, Variant>& keys, const char* table, Clause clause,
                                  const QString& fixedCondition, bool leaFirst) {
    db::Params params;
    const QString where = whereClause(keys, clause, params) + fixedCondition;
    // A fixed order: the same row serves whenever the clause matches several,
    // the LEA's own rows first when asked.
    QString order = QStringLiteral(" ORDER BY ");
    if (leaFirst) {
        order += QStringLiteral("(School_District_ID <> ?), ");
        params.push_back(keys.value(QStringLiteral("SCHOOL_DISTRICT_ID")));
    }
    order += QStringLiteral("Period_ID, School_District_ID, School_ID");
    const QString sql = QStringLiteral("SELECT * FROM %1%2%3").arg(QLatin1String(table), where, order);
    return readFirstRow(*m_conn, QLatin1String(table), sql, params);
}

Variant WorksheetFrame::sum(const char* table, const char* expression, Clause clause, const QString& fixedCondition) {
    db::Params params;
    const QString where = whereClause(m_keys, clause, params) + fixedCondition;
    return kept().statements.scalar(
        *m_conn, QStringLiteral("SELECT sum(%1) FROM %2%3").arg(QLatin1String(expression), QLatin1String(table), where),
        params);
}

Variant WorksheetFrame::scalar(const QString& sql, const db::Params& params) {
    return kept().statements.scalar(*m_conn, sql, params);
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
        sum = first ? (t.isEmpty() ? Variant(0) : t) : vb::add(sum, t);
        first = false;
    }
    return sum;
}

Variant sub(const Variant& a, const Variant& b) { return vb::sub(a, b); }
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
