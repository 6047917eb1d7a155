/*
 * Holds the remembered look-ups that the import's checks share and runs the stages over a table's
 * rows. A look-up is a condition with its SQL; its answers are cached under a key made of the
 * look-up's id and the bound values, so repeated rows cost no further query. AsciiStageRunner
 * sends each block through the value, width and row stages. AsciiImportChecks does the same for
 * rows already in memory, one county per call of fault, and turns a thrown Refusal into the
 * returned reason.
 */
#include "exchange/AsciiImportStages.h"

#include "exchange/SqlRows.h"
#include "platform/db/Connection.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace pd::exchange::asciiimport {

// The value check of a table, naming each column as the file does.
FormValueRules AsciiLookups::valueRules(const QString& table, const AsciiTable& rows) const {
    FormValueRules values(conn, table);
    QStringList columns;
    for (const db::FieldInfo& f : rows.fields) columns << f.name;
    values.setFileKeys(columns, fileKeys);
    return values;
}

// Comparing addresses avoids hashing a long condition for every row. It hits when a caller passes
// the same string data again, as a QStringLiteral does; a condition joined anew for each row
// misses here and is found by its text in madeLookup.
AsciiLookups::Lookup& AsciiLookups::lookup(const QString& table, const QString& where, const QString& flag, const QString& among) {
    // A condition made once is found by where its text is held: a look-up
    // holds its texts, so no other text is held there while it lives.
    // The few look-ups a row makes are each found among the last ones made
    // by where their texts are held.
    const auto held = [](const QString& a, const QString& b) { return a.constData() == b.constData() && a.size() == b.size(); };
    for (Lookup* recent : recentLookups)
        if (recent && held(recent->where, where) && held(recent->table, table) && held(recent->flag, flag) &&
            held(recent->among, among))
            return *recent;
    Lookup& made = madeLookup(table, where, flag, among);
    // The oldest entry is overwritten in turn. The pointers stay good because each Lookup is owned
    // through a unique_ptr, so growth of the vector does not move it.
    recentLookups[nextRecent] = &made;
    nextRecent = (nextRecent + 1) % recentLookups.size();
    return made;
}

// Finds a look-up by its text or creates it. Look-ups with the same condition share a list and are
// told apart by table, flag and among.
AsciiLookups::Lookup& AsciiLookups::madeLookup(const QString& table, const QString& where, const QString& flag, const QString& among) {
    std::vector<Lookup*>& same = lookupsByWhere[where];
    for (Lookup* l : same)
        if (l->table == table && l->flag == flag && l->among == among) return *l;
    auto l = std::make_unique<Lookup>();
    l->table = table;
    l->where = where;
    l->flag = flag;
    l->among = among;
    const QString from = QStringLiteral(" FROM ") + quotedProgramName(table) + QStringLiteral(" WHERE ") + where;
    // The three kinds answer differently: the distinct values of a column, the highest value of a
    // flag with null counted as 0, or merely whether a row exists. MAX over no rows gives null,
    // which foundFlagged relies on to tell a missing row from a flag of 0.
    if (!among.isEmpty()) l->sql = QStringLiteral("SELECT DISTINCT ") + among + from;
    else if (!flag.isEmpty()) l->sql = QStringLiteral("SELECT MAX(COALESCE(") + flag + QStringLiteral(", 0))") + from;
    else l->sql = QStringLiteral("SELECT 1") + from + QStringLiteral(" LIMIT 1");
    // The id is the position in lookups and starts each cache key, so it must be taken before the
    // push below.
    l->id = static_cast<std::int32_t>(lookups.size());
    same.push_back(l.get());
    lookups.push_back(std::move(l));
    return *lookups.back();
}


// The returned view points into the shared key buffer and holds only until the next call of keyOf.
// The type is written before each value, so values of different types get different keys.
QByteArrayView AsciiLookups::keyOf(const Lookup& l, const db::Params& p) {
    key.assign(reinterpret_cast<const char*>(&l.id), sizeof l.id);
    for (const Variant& v : p) {
        key += static_cast<char>(v.varType());
        appendKeyValue(key, v, false);
    }
    return QByteArrayView(key.data(), static_cast<qsizetype>(key.size()));
}

void AsciiLookups::remember(QByteArrayView k, int answer) {
    // Bounds the memory: past 100000 answers the cache is emptied whole, and a forgotten answer is
    // simply queried again.
    if (answers.size() > 100000) answers.clear();
    answers.tryEmplace(k, answer);
}


// Both outcomes are remembered, so a missing row is not queried again for the next line that names
// it.
bool AsciiLookups::found(db::Connection& c, const QString& where, const db::Params& p, const QString& table) {
    const Lookup& l = lookup(table, where, QString());
    if (const std::int32_t* hit = answers.find(keyOf(l, p))) return *hit != 0;
    const Variant v = c.scalar(l.sql, p);
    const bool yes = !v.isEmpty() && !v.isNull();
    remember(keyOf(l, p), yes ? 1 : 0);
    return yes;
}


// Returns -1 when no row meets the condition, 1 when the flag's highest value is nonzero and 0
// when it is zero.
int AsciiLookups::foundFlagged(const QString& where, const QString& flag, const db::Params& p) {
    const Lookup& l = lookup(kLeaDirectory, where, flag);
    if (const std::int32_t* hit = answers.find(keyOf(l, p))) return *hit;
    const Variant v = conn.scalar(l.sql, p);
    const int answer = v.isEmpty() || v.isNull() ? -1 : v.toLong() != 0 ? 1 : 0;
    remember(keyOf(l, p), answer);
    // The same query has also settled whether a row exists, so that answer is stored under the
    // look-up without a flag, where found will meet it.
    remember(keyOf(lookup(kLeaDirectory, where, QString()), p), answer >= 0 ? 1 : 0);
    return answer;
}


// Reads the whole set of values for a condition once and then answers each value by binary search,
// which suits many rows that differ only in that value. An empty set is remembered as well.
bool AsciiLookups::foundAmong(const QString& where, const db::Params& p, const QString& among, std::int32_t value) {
    Lookup& l = lookup(kLeaDirectory, where, QString(), among);
    const QByteArrayView set = keyOf(l, p);
    std::size_t at = 0;
    if (const std::int32_t* read = amongRead.find(set)) {
        at = static_cast<std::size_t>(*read);
    } else {
        // The limit counts values, not sets. Both containers must go together, because amongRead
        // holds positions in amongSets.
        if (amongCount > 200000) {
            amongSets.clear();
            amongRead.clear();
            amongCount = 0;
        }
        std::vector<std::int32_t> values;
        // The prepared statement stays with the look-up and is only started again with new
        // parameters.
        if (!l.statement) l.statement = std::make_unique<db::Statement>(conn, l.sql, p);
        else l.statement->start(p);
        while (l.statement->next()) {
            std::int64_t n = 0;
            const db::StoredAs stored = l.statement->storedAs(0);
            if (stored == db::StoredAs::Integer) {
                n = l.statement->int64At(0);
            } else if (stored == db::StoredAs::Real) {
                // A whole number stored as a real compares equal to it.
                const double d = l.statement->doubleAt(0);
                // 5.0 is kept as 5, while 5.5 is skipped, as is NaN, which is not equal to itself.
                // The size limit keeps the conversion to an integer exact.
                if (!(std::floor(d) == d && std::fabs(d) < 9e15)) continue;
                n = static_cast<std::int64_t>(d);
            } else {
                continue;  // no text or binary value equals a number of a whole-number column
            }
            // The value asked for is 32-bit, so a number outside that range could not equal it;
            // skipping it also keeps the cast from changing it.
            if (n < std::numeric_limits<std::int32_t>::min() || n > std::numeric_limits<std::int32_t>::max()) continue;
            values.push_back(static_cast<std::int32_t>(n));
        }
        l.statement->finish();
        std::sort(values.begin(), values.end());
        values.erase(std::unique(values.begin(), values.end()), values.end());
        amongCount += values.size();
        at = amongSets.size();
        amongSets.push_back(std::move(values));
        // The set's key is still the one made above: the read made no other.
        amongRead.tryEmplace(set, static_cast<std::int32_t>(at));
    }
    const std::vector<std::int32_t>& values = amongSets[at];
    return std::binary_search(values.begin(), values.end(), value);
}

// Opens a refusal's text. When rowNames is set, lineNo is an index into that list and not a line
// of a file.
QString AsciiLookups::lead(int lineNo) const {
    if (!rowNames) return lineText(lineNo);
    const QString& name = rowNames->at(lineNo);
    return name.isEmpty() ? QString() : name + QStringLiteral(": ");
}

// The row stage comes last, so its look-ups run on rows that the value and width stages have let
// through.
void AsciiStageRunner::block(const QString& t, const AsciiTable& rows) {
    m_values.block(t, rows);
    m_widths.widthRules(t, rows);
    m_rows.rowLookups(t, rows);
}

void AsciiStageRunner::finish(const QString& t) { m_widths.finishWidthRules(t); }

void AsciiStageRunner::further(const QString& name, const AsciiTable& rows) { m_rows.furtherChecks(name, rows); }

}  // namespace pd::exchange::asciiimport

namespace pd::exchange {

using namespace asciiimport;

// The look-ups serve every LEA's pass; each LEA's rows are a pass of their own.
struct AsciiImportChecks::Held {
    // Members are built in the order they are declared, so scope must stay above look, which is
    // made from it.
    explicit Held(db::Connection& c) : look(c, scope) {}
    AsciiImportScope scope;
    AsciiLookups look;
    QStringList fileKeys;
};

AsciiImportChecks::AsciiImportChecks(db::Connection& conn, const QString& table, bool form, std::int32_t reportYear,
                                     std::int32_t reportPeriod)
    : m_table(table), m_form(form), m_held(std::make_unique<Held>(conn)) {
    // The county office imports the rows of every LEA of its county.
    m_held->scope.logonUserGroup = 2;
    m_held->scope.reportYear = reportYear;
    m_held->scope.reportPeriod = reportPeriod;
    // Falls back to the name as given when the database has no such table.
    const QString stored = tableNamed(conn, table);
    m_keys = rowKeyBeyondLea(conn, stored.isEmpty() ? table : stored);
}

AsciiImportChecks::~AsciiImportChecks() = default;

void AsciiImportChecks::setFileKeys(const QStringList& items) { m_held->fileKeys = items; }

// Returns the first reason found, or an empty text when the rows pass or there are none. The
// scope's county is set anew on each call, while the look-ups and their answers are kept.
QString AsciiImportChecks::fault(std::int32_t countyId, const std::vector<db::FieldInfo>& fields,
                                 std::vector<std::vector<Variant>> rows) {
    if (rows.empty()) return QString();
    AsciiTable t;
    t.table = m_table;
    t.fields = fields;
    t.rows = std::move(rows);
    QStringList names;
    for (std::size_t r = 0; r < t.rows.size(); ++r) {
        // The row's index takes the place of a line number, so that lead can find the row's name
        // in names.
        t.lineNos.push_back(static_cast<int>(r));
        QStringList named;
        // With keys A and B holding 1 and 2, the name reads "the row with A = 1, B = 2"; without
        // keys it is empty and lead adds nothing.
        for (const QString& k : m_keys) named << k + QStringLiteral(" = ") + shortValueText(t.value(r, k));
        names << (named.isEmpty() ? QString() : QStringLiteral("the row with ") + named.join(QStringLiteral(", ")));
    }
    m_held->scope.countyId = countyId;
    AsciiLookups& look = m_held->look;
    // The names live only for this call.
    struct Named {
        // The destructor clears the pointer on every way out, exceptions included. It is declared
        // after names and so runs before that list is destroyed.
        AsciiLookups& look;
        ~Named() { look.rowNames = nullptr; }
    } named{look};
    look.rowNames = &names;
    try {
        AsciiStageRunner runner(look);
        runner.setFileKeys(m_held->fileKeys);
        if (m_form) {
            runner.block(m_table, t);
            runner.finish(m_table);
        } else {
            runner.further(m_table, t);
        }
    } catch (const Refusal& refused) {
        return refused.reason;
    }
    return QString();
}

}  // namespace pd::exchange
