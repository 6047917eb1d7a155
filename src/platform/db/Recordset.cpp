#include "platform/db/Recordset.h"

#include "platform/db/Criteria.h"
#include "platform/db/NameMemo.h"
#include "platform/db/StatementCache.h"
#include "platform/db/Storage.h"

#include <QHash>
#include <QMutex>
#include <QSet>
#include <QRegularExpression>
#include <algorithm>
#include <cstdint>
#include <limits>
#include <map>
#include <sqlite3.h>

namespace pd::db {

using detail::quoteIdent;

namespace {

constexpr int kBadArgument = 3001;

struct Row {
    Bookmark id = 0;
    std::vector<Variant> values;    // as edited
    // The value as read (typed) of each cell assigned since the row was read or
    // written; every other cell holds its value as read. keepOriginal() before
    // any change to values. A cell has its entry here exactly when it is
    // marked assigned in changed.
    std::vector<std::pair<int, Variant>> original;
    // The stored form of a column, bound to find the row again. It is kept only
    // where it binds differently from the value as read (a number read into a
    // text column, a date stored as text, ...); everywhere else the value as
    // read stands for it.
    std::vector<std::pair<int, Variant>> rawDiff;
    std::vector<char> changed;      // assigned since the last batch; empty when none
                                    // (an assigned cell always has its entry in original)
    RecordStatus status = RecordStatus::Unmodified;
    bool gone = false;              // no longer part of the shared rows

    const Variant& originalAt(size_t f) const {
        for (const auto& o : original)
            if (o.first == static_cast<int>(f)) return o.second;
        return values[f];
    }
    // Keeps the value as read of a cell about to be assigned; a cell assigned
    // before has it kept already.
    void keepOriginal(size_t f) {
        if (isChanged(f)) return;
        if (original.empty()) original.reserve(4);   // a row edited is mostly edited in a few cells
        original.emplace_back(static_cast<int>(f), values[f]);
    }
    // Drops the kept value of a cell that is no longer marked assigned.
    void dropOriginal(size_t f) {
        original.erase(std::remove_if(original.begin(), original.end(),
                                      [f](const auto& o) { return o.first == static_cast<int>(f); }),
                       original.end());
    }
    // Puts the values as read back.
    void restoreOriginal() {
        for (auto& o : original) values[static_cast<size_t>(o.first)] = std::move(o.second);
        original.clear();
    }
    // The values as edited are now the values as read.
    void acceptValues() { original.clear(); }

    const Variant& rawAt(size_t f) const {
        for (const auto& d : rawDiff)
            if (d.first == static_cast<int>(f)) return d.second;
        return originalAt(f);
    }
    // The value as read stands for the stored form of a column again.
    void dropRaw(size_t f) {
        if (rawDiff.empty()) return;
        rawDiff.erase(std::remove_if(rawDiff.begin(), rawDiff.end(),
                                     [f](const auto& d) { return d.first == static_cast<int>(f); }),
                      rawDiff.end());
    }
    // Sets the stored form of a column; call after the value as read is final.
    void setRaw(size_t f, Variant v) {
        dropRaw(f);
        if (!detail::storageForm(v).sameAs(detail::storageForm(originalAt(f))))
            rawDiff.emplace_back(static_cast<int>(f), std::move(v));
    }

    bool isChanged(size_t f) const { return !changed.empty() && changed[f] != 0; }
    void markChanged(size_t f, size_t n) {
        if (changed.empty()) changed.assign(n, 0);
        changed[f] = 1;
    }
};
using RowPtr = std::shared_ptr<Row>;

}  // namespace

// The statements updateBatch writes a set's rows with, made once for each
// form (what is done, and which columns) and kept for the next batches of
// sets read by the same statement.
struct WriteTexts {
    QMutex lock;
    // The table and its writable columns (the first field of each base
    // column), found once.
    bool planned = false;
    QString table;
    QString quotedTable;
    std::vector<int> cols;
    QStringList quoted;               // quoted base column name, by field
    // The table key the texts were made for, and its fields.
    QStringList key;
    std::vector<int> keyFields;
    std::map<std::pair<int, std::vector<int>>, QString> texts;
};

// The fields of a statement's result as a row set describes them: made when
// the statement is first read and kept with the prepared statement, so a
// statement read again shares them instead of describing its columns again
// (a set that retypes its expression columns changes a copy of its own).
// The fields themselves, shared by the layout and every store copied from it
// until one of them changes them.
struct LayoutColumns {
    std::vector<FieldInfo> fields;
    std::vector<ColumnType> types;
    std::vector<char> typed;        // the column has a declared type
    std::vector<int> maxChars;      // declared text size, 0 when none was written
};

struct RowSetLayout {
    const LayoutColumns& cols() const { return *columns; }
    // The columns to change: this layout's own copy from now on.
    LayoutColumns& mutableCols() {
        if (columns.use_count() != 1) columns = std::make_shared<LayoutColumns>(*columns);
        return *columns;
    }
    // Field lookups: a name exactly as a field spells it, and the case-folded
    // name, each to the first field that matches it regardless of case.
    QHash<QString, int> byName;
    QHash<QString, int> byFoldedName;
    // byName for the names a Latin-1 text can spell, by that text.
    QHash<QByteArray, int> byLatin1Name;
    // byFoldedName for the names in ASCII, by the folded (lower-case) text.
    QHash<QByteArray, int> byFoldedAscii;
    // The serial of the four lookups above (see NameMemo.h); 0 before they are built.
    std::uint64_t namesSerial = 0;
    std::shared_ptr<WriteTexts> writes;

private:
    static const std::shared_ptr<LayoutColumns>& none() {
        static const auto empty = std::make_shared<LayoutColumns>();
        return empty;
    }
    std::shared_ptr<LayoutColumns> columns = none();
};

namespace {

// The rows and fields, shared by a set and its clones.
struct Store : RowSetLayout {
    std::vector<RowPtr> rows;       // read order, new rows at the end
    Bookmark nextId = 1;
    // Counts the times a row was deleted or dropped. A view that has seen the
    // current count holds no hidden row, so it need not be purged.
    std::uint64_t hideCount = 0;
};

struct SortKey {
    int field = 0;
    bool desc = false;
};

struct Stmt {
    sqlite3_stmt* st = nullptr;
    ~Stmt() { sqlite3_finalize(st); }
};

[[noreturn]] void noCurrent() {
    throw VbError(err::NoCurrentRecord,
                  QStringLiteral("Either BOF or EOF is True, or the current record has been deleted. "
                                 "Requested operation requires a current record."));
}

[[noreturn]] void closedSet() {
    throw VbError(err::ObjectClosed, QStringLiteral("Operation is not allowed when the object is closed."));
}

[[noreturn]] void itemNotFound(const QString& what) {
    throw VbError(err::ItemNotFound,
                  QStringLiteral("Item cannot be found in the collection corresponding to the "
                                 "requested name or ordinal. (%1)")
                      .arg(what));
}

[[noreturn]] void dbError(const QString& text) { throw VbError(err::DatabaseError, text); }

QString unbracket(const QString& name) {
    QString n = name.trimmed();
    if (n.startsWith('[') && n.endsWith(']')) n = n.mid(1, n.size() - 2);
    else if (n.size() >= 2 && n.startsWith('"') && n.endsWith('"')) n = n.mid(1, n.size() - 2);
    return n;
}

QStringList tableKeyRead(Connection& c, const QString& table);

// Primary-key columns of a table, in key order (remembered while the schema
// stays the same).
QStringList tableKey(Connection& c, const QString& table) {
    if (const QStringList* known = c.statements().tableKey(c, table)) return *known;
    QStringList out = tableKeyRead(c, table);
    c.statements().rememberTableKey(table, out);
    return out;
}

QStringList tableKeyRead(Connection& c, const QString& table) {
    const StatementCache::Use use = c.statements().use(
        c, QStringLiteral("SELECT name, pk FROM pragma_table_info(?1) WHERE pk > 0 ORDER BY pk"), {Variant(table)});
    sqlite3_stmt* st = use.statement();
    QStringList out;
    int rc;
    while ((rc = sqlite3_step(st)) == SQLITE_ROW)
        out << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
    if (rc != SQLITE_DONE) c.fail(QStringLiteral("reading the key of %1").arg(table));
    return out;
}

QStringList tableColumns(Connection& c, const QString& table) {
    Stmt s;
    if (sqlite3_prepare_v2(c.handle(), "SELECT name FROM pragma_table_info(?1) ORDER BY cid", -1, &s.st,
                           nullptr) != SQLITE_OK)
        return {};
    const QByteArray t = table.toUtf8();
    sqlite3_bind_text(s.st, 1, t.constData(), t.size(), SQLITE_TRANSIENT);
    QStringList out;
    while (sqlite3_step(s.st) == SQLITE_ROW)
        out << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(s.st, 0)));
    return out;
}

// Without column metadata in the library: the table of a plain
// "SELECT ... FROM <table> [WHERE/ORDER ...]" statement.
QString singleTableOf(const QString& sql) {
    static const QRegularExpression re(
        R"re(^\s*SELECT\s.+?\sFROM\s+("([^"]+)"|\[([^\]]+)\]|(\w+))\s*(?:(?:WHERE|ORDER|GROUP)\b.*)?;?\s*$)re",
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption);
    const auto m = re.match(sql);
    if (!m.hasMatch()) return QString();
    if (QRegularExpression(R"(\bJOIN\b|\bUNION\b|\bFROM\b.*\bFROM\b)", QRegularExpression::CaseInsensitiveOption |
                                                              QRegularExpression::DotMatchesEverythingOption)
            .match(sql)
            .hasMatch())
        return QString();
    for (int g : {2, 3, 4})
        if (!m.captured(g).isEmpty()) return m.captured(g);
    return QString();
}

bool isTextType(int t) {
    return t == adType::VarWChar || t == adType::WChar || t == adType::Char || t == adType::VarChar;
}

void indexNames(RowSetLayout& store) {
    for (size_t i = 0; i < store.cols().fields.size(); ++i) {
        const QString& name = store.cols().fields[i].name;
        // The first field of the same name, whatever its case.
        const QString folded = name.toCaseFolded();
        const auto same = store.byFoldedName.constFind(folded);
        const int first = same == store.byFoldedName.constEnd() ? static_cast<int>(i) : *same;
        // A name that unbracket would change is looked up the long way.
        if (unbracket(name) == name && !store.byName.contains(name)) store.byName.insert(name, first);
        if (same == store.byFoldedName.constEnd()) store.byFoldedName.insert(folded, first);
    }
    for (auto it = store.byName.constBegin(); it != store.byName.constEnd(); ++it) {
        const QString& name = it.key();
        if (std::all_of(name.begin(), name.end(), [](QChar c) { return c.unicode() < 256; }))
            store.byLatin1Name.insert(name.toLatin1(), it.value());
    }
    for (auto it = store.byFoldedName.constBegin(); it != store.byFoldedName.constEnd(); ++it) {
        const QString& folded = it.key();
        if (std::all_of(folded.begin(), folded.end(), [](QChar c) { return c.unicode() < 128; }))
            store.byFoldedAscii.insert(folded.toLatin1(), it.value());
    }
    store.namesSerial = detail::newNameTableSerial();
}

// The fields of a statement that has been stepped once, with the key columns
// of their base tables.
std::shared_ptr<RowSetLayout> describeColumns(Connection& conn, sqlite3_stmt* st, const QString& sql) {
    auto layout = std::make_shared<RowSetLayout>();
    const int n = sqlite3_column_count(st);
    const bool metadata = sqlite3_compileoption_used("ENABLE_COLUMN_METADATA") != 0;
    QString fallbackTable;
    QStringList fallbackColumns;
    if (!metadata) {
        fallbackTable = singleTableOf(sql);
        if (!fallbackTable.isEmpty()) fallbackColumns = tableColumns(conn, fallbackTable);
    }
    static const QRegularExpression sized(R"(\(\s*(\d+))");
    for (int i = 0; i < n; ++i) {
        FieldInfo f;
        f.name = QString::fromUtf8(sqlite3_column_name(st, i));
        const char* decl = sqlite3_column_decltype(st, i);
        const QString declText = decl ? QString::fromUtf8(decl) : QString();
        const ColumnType ct = columnTypeFromDecl(declText);
        if (metadata) {
            const char* table = sqlite3_column_table_name(st, i);
            const char* origin = sqlite3_column_origin_name(st, i);
            if (table && origin) {
                f.baseTable = QString::fromUtf8(table);
                f.baseColumn = QString::fromUtf8(origin);
            }
        } else if (decl && !fallbackTable.isEmpty()) {
            for (const QString& c : fallbackColumns)
                if (c.compare(f.name, Qt::CaseInsensitive) == 0) {
                    f.baseTable = fallbackTable;
                    f.baseColumn = c;
                }
        }
        f.type = ct.adoType;
        f.definedSize = ct.definedSize;
        layout->mutableCols().fields.push_back(f);
        layout->mutableCols().types.push_back(ct);
        layout->mutableCols().typed.push_back(decl != nullptr);
        int maxChars = 0;
        if (decl && isTextType(ct.adoType)) {
            const auto m = sized.match(declText);
            if (m.hasMatch()) maxChars = m.captured(1).toInt();
        }
        layout->mutableCols().maxChars.push_back(maxChars);
    }
    indexNames(*layout);

    // Key columns of the base tables.
    QHash<QString, QStringList> keys;
    for (FieldInfo& f : layout->mutableCols().fields) {
        if (f.baseTable.isEmpty()) continue;
        auto it = keys.find(f.baseTable);
        if (it == keys.end()) it = keys.insert(f.baseTable, tableKey(conn, f.baseTable));
        f.key = it->contains(f.baseColumn, Qt::CaseInsensitive);
    }
    layout->writes = std::make_shared<WriteTexts>();
    return layout;
}

// Reads every row of a statement into a new store.
std::shared_ptr<Store> load(Connection& conn, const QString& sql, const Params& params) {
    // Kept prepared on the connection: a statement opened again is not parsed
    // again, and its fields are described once.
    const StatementCache::Use use = conn.statements().use(conn, sql, params);
    struct {
        sqlite3_stmt* st;
    } s{use.statement()};
    auto store = std::make_shared<Store>();
    // The first step comes before the columns are read: a kept statement whose
    // table has changed since it was prepared is prepared again by that step
    // (and its kept description is dropped).
    int rc = sqlite3_step(s.st);
    // Told before anything else runs on the connection, which would put
    // another result in the place of the database's message.
    if (rc != SQLITE_ROW && rc != SQLITE_DONE) conn.fail(detail::statementContext(sql));
    const int n = sqlite3_column_count(s.st);
    std::shared_ptr<const RowSetLayout> layout = use.layout();
    if (!layout || static_cast<int>(layout->cols().fields.size()) != n) {
        auto made = describeColumns(conn, s.st, sql);
        use.setLayout(made);
        layout = std::move(made);
    }
    static_cast<RowSetLayout&>(*store) = *layout;

    for (; rc == SQLITE_ROW; rc = sqlite3_step(s.st)) {
        auto row = std::make_shared<Row>();
        row->id = store->nextId++;
        row->values.reserve(static_cast<size_t>(n));
        for (int i = 0; i < n; ++i) {
            const size_t f = static_cast<size_t>(i);
            sqlite3_value* cell = sqlite3_column_value(s.st, i);
            // The common cases, where the value as read is the stored one.
            const int storage = sqlite3_value_type(cell);
            if (storage == SQLITE_NULL) {
                row->values.push_back(Variant::null());
                continue;
            }
            if (store->cols().typed[f]) {
                const int t = store->cols().types[f].adoType;
                if (storage == SQLITE_FLOAT && t == adType::Double) {
                    row->values.emplace_back(sqlite3_value_double(cell));
                    continue;
                }
                if (storage == SQLITE_INTEGER && t == adType::Integer) {
                    const sqlite3_int64 x = sqlite3_value_int64(cell);
                    if (x >= std::numeric_limits<std::int32_t>::min() && x <= std::numeric_limits<std::int32_t>::max()) {
                        row->values.emplace_back(static_cast<int>(x));
                        continue;
                    }
                }
                if (storage == SQLITE_INTEGER && t == adType::SmallInt) {
                    const sqlite3_int64 x = sqlite3_value_int64(cell);
                    if (x >= -32768 && x <= 32767) {  // binds as the same integer
                        row->values.emplace_back(static_cast<std::int16_t>(x));
                        continue;
                    }
                }
            }
            Variant raw = detail::fromSqlValue(cell);
            if (!store->cols().typed[f]) {
                row->values.push_back(std::move(raw));
                continue;
            }
            Variant v = detail::fromStorage(raw, store->cols().types[f], true);
            if (!detail::storageForm(v).sameAs(raw)) row->rawDiff.emplace_back(i, std::move(raw));
            row->values.push_back(std::move(v));
        }
        store->rows.push_back(std::move(row));
    }
    if (rc != SQLITE_DONE) conn.fail(detail::statementContext(sql));

    // An expression column takes its type from the values it holds.
    for (int i = 0; i < n; ++i) {
        if (store->cols().typed[static_cast<size_t>(i)]) continue;
        FieldInfo& f = store->mutableCols().fields[static_cast<size_t>(i)];
        f.type = adType::VarWChar;
        f.definedSize = 0;
        for (const RowPtr& r : store->rows) {
            const Variant& v = r->rawAt(static_cast<size_t>(i));
            if (v.isNull()) continue;
            f.type = v.isString() ? adType::VarWChar : v.type() == VarType::Long ? adType::Integer : adType::Double;
            break;
        }
        store->mutableCols().types[static_cast<size_t>(i)] = ColumnType{f.type, f.definedSize};
    }

    return store;
}

}  // namespace

struct Recordset::Impl {
    enum class FilterKind { None, Criteria, Pending };

    std::shared_ptr<Store> store = std::make_shared<Store>();
    std::vector<RowPtr> view;   // visible rows in order
    long pos = -1;              // index in view; -1 before the first, view.size() after the last
    std::uint64_t seenHideCount = 0;  // store->hideCount when the view was last purged or built

    EditMode edit = EditMode::None;
    RowPtr editRow;
    // What cancelUpdate puts back of an edit in progress: each cell assigned
    // in it, as it stood before its first assignment, and the row's status.
    struct SnapCell {
        int field;
        Variant value;
        bool changed;   // the cell was marked assigned before the edit
    };
    std::vector<SnapCell> snapCells;
    std::vector<char> snapped;     // by field: the cell has its entry in snapCells
    bool snapHadChanged = false;   // the row had assigned cells before the edit
    RecordStatus snapStatus = RecordStatus::Unmodified;
    long posBeforeAdd = -1;

    FilterKind filterKind = FilterKind::None;
    std::shared_ptr<const detail::Criteria> criteria;
    std::vector<SortKey> sortKeys;

    Params params;
    CommandType cmd = CommandType::Text;

    long size() const { return static_cast<long>(view.size()); }
    bool onRow() const { return pos >= 0 && pos < size(); }
    // The current row was deleted (here or through a clone): it stays current
    // until the next move, as in a keyset of deleted rows.
    bool ghost() const { return onRow() && (view[static_cast<size_t>(pos)]->status == RecordStatus::Deleted ||
                                            view[static_cast<size_t>(pos)]->gone); }
    static bool hidden(const RowPtr& r) { return r->gone || r->status == RecordStatus::Deleted; }

    Row& current() {
        if (!onRow()) noCurrent();
        return *view[static_cast<size_t>(pos)];
    }
    const Row& current() const {
        if (!onRow()) noCurrent();
        return *view[static_cast<size_t>(pos)];
    }

    // Drops deleted rows from the view. A deleted current row leaves the
    // position on the row that followed it.
    void purge() {
        if (seenHideCount == store->hideCount) return;
        seenHideCount = store->hideCount;
        std::vector<RowPtr> kept;
        kept.reserve(view.size());
        long newPos = pos;
        for (long i = 0; i < size(); ++i) {
            if (hidden(view[static_cast<size_t>(i)])) {
                if (i < pos) --newPos;
                continue;
            }
            kept.push_back(view[static_cast<size_t>(i)]);
        }
        view.swap(kept);
        pos = std::clamp(newPos, -1L, size());
        if (view.empty()) pos = -1;
    }

    void endEdit() {
        edit = EditMode::None;
        editRow.reset();
        clearSnap();
    }

    void clearSnap() {
        for (const SnapCell& s : snapCells)
            if (static_cast<size_t>(s.field) < snapped.size()) snapped[static_cast<size_t>(s.field)] = 0;
        snapCells.clear();
    }

    // Keeps the cell as it stood before the edit's first assignment to it.
    void snapCell(const Row& row, int f, size_t fields) {
        if (snapped.size() != fields) {
            snapped.assign(fields, 0);
            for (const SnapCell& s : snapCells)
                if (static_cast<size_t>(s.field) < fields) snapped[static_cast<size_t>(s.field)] = 1;
        }
        const size_t i = static_cast<size_t>(f);
        if (snapped[i]) return;
        snapped[i] = 1;
        snapCells.push_back({f, row.values[i], row.isChanged(i)});
    }

    bool passes(const Row& r) const {
        switch (filterKind) {
        case FilterKind::None: return true;
        case FilterKind::Pending: return r.status != RecordStatus::Unmodified;
        case FilterKind::Criteria: return criteria->matches(r.values);
        }
        return true;
    }

    void sortView() {
        if (sortKeys.empty()) return;
        const auto before = [this](const RowPtr& a, const RowPtr& b) {
            for (const SortKey& k : sortKeys) {
                const Variant& x = a->values[static_cast<size_t>(k.field)];
                const Variant& y = b->values[static_cast<size_t>(k.field)];
                const bool xn = x.isNull() || x.isEmpty(), yn = y.isNull() || y.isEmpty();
                int c;
                if (xn || yn) c = xn == yn ? 0 : (xn ? -1 : 1);
                else c = detail::compareValues(x, y);
                if (c != 0) return k.desc ? c > 0 : c < 0;
            }
            return false;
        };
        // Rows read in their order already (a query by the table's key) stay
        // as they are, as a stable sort leaves them.
        if (std::is_sorted(view.begin(), view.end(), before)) return;
        std::stable_sort(view.begin(), view.end(), before);
    }

    void rebuild() {
        seenHideCount = store->hideCount;
        view.clear();
        for (const RowPtr& r : store->rows)
            if (!hidden(r) && passes(*r)) view.push_back(r);
        sortView();
        pos = view.empty() ? -1 : 0;
    }

    int fieldIndex(const QString& name) const {
        const auto exact = store->byName.constFind(name);
        if (exact != store->byName.constEnd()) return exact.value();
        const QString n = unbracket(name);
        const auto folded = store->byFoldedName.constFind(n.toCaseFolded());
        if (folded != store->byFoldedName.constEnd() &&
            store->cols().fields[static_cast<size_t>(folded.value())].name.compare(n, Qt::CaseInsensitive) == 0)
            return folded.value();
        for (size_t i = 0; i < store->cols().fields.size(); ++i)
            if (store->cols().fields[i].name.compare(n, Qt::CaseInsensitive) == 0) return static_cast<int>(i);
        // "table.column": the first column read from that table's column, as a
        // join of two tables with a column of the same name offers both.
        QString plain = name.trimmed();
        plain.remove('[').remove(']');
        const int dot = plain.lastIndexOf('.');
        if (dot > 0) {
            const QString table = plain.left(dot);
            const QString column = plain.mid(dot + 1);
            for (size_t i = 0; i < store->cols().fields.size(); ++i) {
                const FieldInfo& f = store->cols().fields[i];
                if (f.baseTable.compare(table, Qt::CaseInsensitive) == 0 &&
                    f.baseColumn.compare(column, Qt::CaseInsensitive) == 0)
                    return static_cast<int>(i);
            }
        }
        return -1;
    }

    std::shared_ptr<const detail::Criteria> parseCriteria(const QString& text) const {
        return detail::Criteria::parse(
            text, [this](const QString& n) { return fieldIndex(n); },
            [this](int i) { return store->cols().fields[static_cast<size_t>(i)].type; });
    }
};

// ----- Field -----

QString Field::name() const { return m_rs->fieldInfo(m_index).name; }
int Field::type() const { return m_rs->fieldInfo(m_index).type; }
int Field::definedSize() const { return m_rs->fieldInfo(m_index).definedSize; }
Variant Field::value() const { return m_rs->cell(m_index); }
Variant Field::originalValue() const { return m_rs->originalCell(m_index); }
void Field::setValue(const Variant& v) { m_rs->setCell(m_index, v); }

// ----- Recordset -----

Recordset::Recordset() : d(std::make_unique<Impl>()) {}
Recordset::~Recordset() = default;

void Recordset::open(const QString& source, Connection& conn, const Params& params, CommandType cmd) {
    if (m_open) close();
    const QString sql = cmd == CommandType::Table ? "SELECT * FROM " + quoteIdent(unbracket(source)) : source;
    auto store = load(conn, sql, params);
    d = std::make_unique<Impl>();
    d->store = std::move(store);
    d->params = params;
    d->cmd = cmd;
    d->rebuild();
    m_open = true;
    m_conn = &conn;
    m_source = source;
    m_filter.clear();
    m_sort.clear();
}

void Recordset::close() {
    d = std::make_unique<Impl>();
    m_open = false;
    m_conn = nullptr;
    m_filter.clear();
    m_sort.clear();
}

int Recordset::fieldCount() const {
    if (!m_open) closedSet();
    return static_cast<int>(d->store->cols().fields.size());
}

const FieldInfo& Recordset::fieldInfo(int index) const {
    if (!m_open) closedSet();
    if (index < 0 || index >= static_cast<int>(d->store->cols().fields.size())) itemNotFound(QString::number(index));
    return d->store->cols().fields[static_cast<size_t>(index)];
}

int Recordset::fieldIndex(const QString& name) const {
    if (!m_open) return -1;
    return d->fieldIndex(name);
}

Field Recordset::field(int index) {
    fieldInfo(index);
    return Field(this, index);
}

Field Recordset::field(const QString& name) {
    if (!m_open) closedSet();
    const int i = d->fieldIndex(name);
    if (i < 0) itemNotFound(name);
    return Field(this, i);
}

Variant Recordset::value(const QString& name) const {
    if (!m_open) closedSet();
    const int i = d->fieldIndex(name);
    if (i < 0) itemNotFound(name);
    return cell(i);
}

void Recordset::setValue(const QString& name, const Variant& v) { field(name).setValue(v); }

namespace {

// The field a Latin-1 name spells exactly, else the field an ASCII name
// spells in another case (as the name lookup finds it); -1 when neither
// finds one (the name lookup then decides).
int latin1FieldFound(const Store& store, QLatin1String name);

int latin1Field(const Store& store, QLatin1String name) {
    const int known = detail::recalledIndex(store.namesSerial, name);
    if (known != detail::kNotRemembered) return known;
    const int found = latin1FieldFound(store, name);
    detail::rememberIndex(store.namesSerial, name, found);
    return found;
}

int latin1FieldFound(const Store& store, QLatin1String name) {
    const int exact = store.byLatin1Name.value(QByteArray::fromRawData(name.data(), name.size()), -1);
    if (exact >= 0) return exact;
    // Only a plain name: no brackets, quotes, table prefix or spaces.
    char folded[64];
    const qsizetype n = name.size();
    if (n == 0 || n > qsizetype(sizeof folded)) return -1;
    for (qsizetype i = 0; i < n; ++i) {
        const unsigned char c = static_cast<unsigned char>(name.data()[i]);
        if (c >= 128 || c <= ' ' || c == '[' || c == ']' || c == '"' || c == '.') return -1;
        folded[i] = static_cast<char>(c >= 'A' && c <= 'Z' ? c + ('a' - 'A') : c);
    }
    return store.byFoldedAscii.value(QByteArray::fromRawData(folded, n), -1);
}

}  // namespace

Variant Recordset::value(QLatin1String name) const {
    if (!m_open) closedSet();
    const int i = latin1Field(*d->store, name);
    return i >= 0 ? cell(i) : value(QString(name));
}

void Recordset::setValue(QLatin1String name, const Variant& v) {
    if (!m_open) closedSet();
    const int i = latin1Field(*d->store, name);
    if (i >= 0) setCell(i, v);
    else setValue(QString(name), v);
}

Variant Recordset::cell(int f) const {
    fieldInfo(f);
    return d->current().values[static_cast<size_t>(f)];
}

Variant Recordset::originalCell(int f) const {
    fieldInfo(f);
    return d->current().originalAt(static_cast<size_t>(f));
}

void Recordset::setCell(int f, const Variant& v) {
    const FieldInfo& info = fieldInfo(f);
    if (d->ghost()) noCurrent();
    Row& row = d->current();
    const size_t i = static_cast<size_t>(f);
    Variant value = d->store->cols().typed[i] ? detail::coerceTo(v, d->store->cols().types[i])
                                       : (v.isEmpty() ? Variant::null() : v);
    const int maxChars = d->store->cols().maxChars[i];
    if (maxChars > 0 && value.isString() && value.rawString().size() > maxChars)
        dbError(QStringLiteral("The field is too small to accept the amount of data you attempted to "
                               "add. (%1 holds at most %2 characters)")
                    .arg(info.name)
                    .arg(maxChars));
    if (d->edit == EditMode::None) {
        d->edit = EditMode::InProgress;
        d->editRow = d->view[static_cast<size_t>(d->pos)];
        d->clearSnap();
        d->snapHadChanged = !row.changed.empty();
        d->snapStatus = row.status;
    }
    if (d->edit == EditMode::InProgress) d->snapCell(row, f, d->store->cols().fields.size());
    row.keepOriginal(i);
    row.values[i] = std::move(value);
    row.markChanged(i, d->store->cols().fields.size());
    if (row.status == RecordStatus::Unmodified) row.status = RecordStatus::Modified;
}

// ----- position -----

bool Recordset::BOF() const {
    if (!m_open) closedSet();
    return d->view.empty() || d->pos < 0;
}

bool Recordset::EOF() const {
    if (!m_open) closedSet();
    return d->view.empty() || d->pos >= d->size();
}

long Recordset::recordCount() const {
    if (!m_open) closedSet();
    if (d->seenHideCount == d->store->hideCount) return d->size();  // no hidden row in the view
    return static_cast<long>(std::count_if(d->view.begin(), d->view.end(),
                                           [](const RowPtr& r) { return !Impl::hidden(r); }));
}

long Recordset::absolutePosition() const {
    if (!m_open) closedSet();
    if (d->view.empty()) return -3;
    if (d->pos < 0) return -1;
    if (d->pos >= d->size()) return -2;
    if (d->seenHideCount == d->store->hideCount) return d->pos + 1;  // no hidden row in the view
    long p = 1;
    for (long i = 0; i < d->pos; ++i)
        if (!Impl::hidden(d->view[static_cast<size_t>(i)])) ++p;
    return p;
}

void Recordset::setAbsolutePosition(long p) {
    if (!m_open) closedSet();
    d->endEdit();
    d->purge();
    if (p < 1 || p > d->size())
        throw VbError(kBadArgument, QStringLiteral("Arguments are of the wrong type, are out of acceptable "
                                                   "range, or are in conflict with one another. "
                                                   "(position %1 of %2 rows)")
                                        .arg(p)
                                        .arg(d->size()));
    d->pos = p - 1;
}

void Recordset::moveFirst() {
    if (!m_open) closedSet();
    d->endEdit();
    d->purge();
    if (d->view.empty()) noCurrent();
    d->pos = 0;
}

void Recordset::moveLast() {
    if (!m_open) closedSet();
    d->endEdit();
    d->purge();
    if (d->view.empty()) noCurrent();
    d->pos = d->size() - 1;
}

void Recordset::moveNext() {
    if (EOF()) noCurrent();
    d->endEdit();
    const bool ghost = d->ghost();
    d->purge();
    if (d->view.empty()) return;
    if (!ghost) ++d->pos;
    d->pos = std::min(d->pos, d->size());
}

void Recordset::movePrevious() {
    if (BOF()) noCurrent();
    d->endEdit();
    d->purge();
    if (d->view.empty()) return;
    d->pos = std::max(d->pos - 1, -1L);
}

void Recordset::move(long n) {
    const bool bof = BOF(), eof = EOF();
    if ((bof && eof) || (n == 0 && (bof || eof)) || (n < 0 && bof) || (n > 0 && eof)) noCurrent();
    d->endEdit();
    const bool ghost = d->ghost();
    d->purge();
    if (d->view.empty()) return;
    long target = d->pos + n;
    if (ghost && n > 0) target -= 1;  // the row after a deleted one is one step away
    if (target < 0) d->pos = -1;
    else if (target >= d->size()) d->pos = d->size();
    else d->pos = target;
}

Bookmark Recordset::bookmark() const {
    if (!m_open) closedSet();
    return d->current().id;
}

void Recordset::setBookmark(Bookmark b) {
    if (!m_open) closedSet();
    d->endEdit();
    d->purge();
    for (long i = 0; i < d->size(); ++i)
        if (d->view[static_cast<size_t>(i)]->id == b) {
            d->pos = i;
            return;
        }
    throw VbError(kBadArgument,
                  QStringLiteral("The row of the bookmark is deleted or not among the visible rows."));
}

// ----- editing -----

void Recordset::addNew() {
    if (!m_open) closedSet();
    d->endEdit();
    d->purge();
    auto row = std::make_shared<Row>();
    const size_t n = d->store->cols().fields.size();
    row->id = d->store->nextId++;
    row->values.assign(n, Variant::null());
    row->status = RecordStatus::New;
    d->store->rows.push_back(row);
    d->posBeforeAdd = d->onRow() ? d->pos : -1;
    d->view.push_back(row);
    d->pos = d->size() - 1;
    d->edit = EditMode::Add;
    d->editRow = row;
}

void Recordset::update() {
    if (!m_open) closedSet();
    d->endEdit();
}

void Recordset::cancelUpdate() {
    if (!m_open) closedSet();
    if (d->edit == EditMode::Add && d->editRow) {
        RowPtr row = d->editRow;
        row->gone = true;
        ++d->store->hideCount;
        auto& rows = d->store->rows;
        rows.erase(std::remove(rows.begin(), rows.end(), row), rows.end());
        d->view.erase(std::remove(d->view.begin(), d->view.end(), row), d->view.end());
        d->pos = d->view.empty() ? -1 : std::clamp(d->posBeforeAdd, 0L, d->size() - 1);
    } else if (d->edit == EditMode::InProgress && d->editRow) {
        Row& row = *d->editRow;
        for (Impl::SnapCell& cell : d->snapCells) {
            const size_t f = static_cast<size_t>(cell.field);
            row.values[f] = std::move(cell.value);
            if (!row.changed.empty()) row.changed[f] = cell.changed ? 1 : 0;
            // A cell not assigned before the edit holds its value as read again.
            if (!cell.changed) row.dropOriginal(f);
        }
        if (!d->snapHadChanged) {
            row.changed.clear();
            row.original.clear();
        }
        row.status = d->snapStatus;
    }
    d->endEdit();
}

void Recordset::deleteRecord() {
    if (!m_open) closedSet();
    if (d->ghost()) noCurrent();
    RowPtr row = d->view.empty() || !d->onRow() ? nullptr : d->view[static_cast<size_t>(d->pos)];
    if (!row) noCurrent();
    d->endEdit();
    if (row->status == RecordStatus::New) {
        // Never written: it simply goes.
        row->gone = true;
        auto& rows = d->store->rows;
        rows.erase(std::remove(rows.begin(), rows.end(), row), rows.end());
    }
    row->status = RecordStatus::Deleted;
    ++d->store->hideCount;
}

EditMode Recordset::editMode() const {
    if (!m_open) closedSet();
    return d->edit;
}

RecordStatus Recordset::status() const {
    if (!m_open) closedSet();
    return d->current().status;
}

bool Recordset::hasPendingChanges() const {
    if (!m_open) return false;
    return std::any_of(d->store->rows.begin(), d->store->rows.end(),
                       [](const RowPtr& r) { return r->status != RecordStatus::Unmodified; });
}

// ----- filter, sort, find -----

void Recordset::setFilter(const QString& criteria) {
    if (!m_open) closedSet();
    d->endEdit();
    if (criteria.trimmed().isEmpty()) {
        d->filterKind = Impl::FilterKind::None;
        d->criteria.reset();
        m_filter.clear();
    } else {
        auto parsed = d->parseCriteria(criteria);  // raises before anything changes
        d->filterKind = Impl::FilterKind::Criteria;
        d->criteria = std::move(parsed);
        m_filter = criteria;
    }
    d->rebuild();
}

void Recordset::setFilterPending() {
    if (!m_open) closedSet();
    d->endEdit();
    d->filterKind = Impl::FilterKind::Pending;
    d->criteria.reset();
    m_filter.clear();
    d->rebuild();
}

void Recordset::setSort(const QString& sort) {
    if (!m_open) closedSet();
    std::vector<SortKey> keys;
    for (const QString& partRaw : sort.split(',', Qt::SkipEmptyParts)) {
        QString part = partRaw.trimmed();
        if (part.isEmpty()) continue;
        SortKey k;
        static const QRegularExpression dir(R"(\s+(ASC|DESC)$)", QRegularExpression::CaseInsensitiveOption);
        const auto m = dir.match(part);
        if (m.hasMatch()) {
            k.desc = m.captured(1).compare("DESC", Qt::CaseInsensitive) == 0;
            part = part.left(m.capturedStart()).trimmed();
        }
        k.field = d->fieldIndex(part);
        if (k.field < 0) itemNotFound(part);
        keys.push_back(k);
    }
    d->endEdit();
    d->sortKeys = std::move(keys);
    m_sort = sort.trimmed().isEmpty() ? QString() : sort;
    d->rebuild();
}

bool Recordset::find(const QString& criteria, long skipRecords, SearchDirection dir) {
    if (!m_open) closedSet();
    auto parsed = d->parseCriteria(criteria);
    d->endEdit();
    const bool ghost = d->ghost();
    const bool atEnd = d->pos >= d->size();
    d->purge();
    if (d->view.empty()) return false;
    if (dir == SearchDirection::Forward) {
        long i = (d->pos < 0 ? 0 : d->pos) + skipRecords;
        for (i = std::max(i, 0L); i < d->size(); ++i)
            if (parsed->matches(d->view[static_cast<size_t>(i)]->values)) {
                d->pos = i;
                return true;
            }
        d->pos = d->size();
    } else {
        long start = (atEnd || d->pos >= d->size()) ? d->size() - 1 : d->pos;
        if (ghost) start -= 1;  // the deleted row's successor is not behind it
        for (long i = std::min(start - skipRecords, d->size() - 1); i >= 0; --i)
            if (parsed->matches(d->view[static_cast<size_t>(i)]->values)) {
                d->pos = i;
                return true;
            }
        d->pos = -1;
    }
    return false;
}

// ----- clone, requery -----

std::unique_ptr<Recordset> Recordset::clone() const {
    if (!m_open) closedSet();
    auto r = std::make_unique<Recordset>();
    r->d->store = d->store;
    r->d->params = d->params;
    r->d->cmd = d->cmd;
    r->d->rebuild();
    r->m_open = true;
    r->m_conn = m_conn;
    r->m_source = m_source;
    r->cursorLocation = cursorLocation;
    r->cursorType = cursorType;
    r->lockType = lockType;
    r->pageSize = pageSize;
    return r;
}

std::unique_ptr<Recordset> Recordset::fabricate(std::vector<FieldInfo> fields) {
    auto r = std::make_unique<Recordset>();
    auto store = std::make_shared<Store>();
    for (FieldInfo& f : fields) {
        f.baseTable.clear();
        f.baseColumn.clear();
        f.key = false;
        store->mutableCols().types.push_back(ColumnType{f.type, f.definedSize});
        store->mutableCols().typed.push_back(1);
        store->mutableCols().maxChars.push_back(isTextType(f.type) && f.definedSize > 0 ? f.definedSize : 0);
    }
    store->mutableCols().fields = std::move(fields);
    indexNames(*store);
    r->d->store = std::move(store);
    r->d->rebuild();
    r->m_open = true;
    return r;
}

void Recordset::appendRow(const std::vector<Variant>& values) {
    if (!m_open) closedSet();
    if (values.size() > d->store->cols().fields.size())
        throw VbError(kBadArgument, QStringLiteral("Arguments are of the wrong type, are out of acceptable "
                                                   "range, or are in conflict with one another. "
                                                   "(%1 values for %2 fields)")
                                        .arg(values.size())
                                        .arg(d->store->cols().fields.size()));
    addNew();
    try {
        for (size_t i = 0; i < values.size(); ++i) setCell(static_cast<int>(i), values[i]);
    } catch (...) {
        cancelUpdate();
        throw;
    }
    update();
}

void Recordset::requery(Connection* conn) {
    if (!m_open) closedSet();
    Connection* c = conn ? conn : m_conn;
    if (!c || !c->isOpen())
        throw VbError(err::ObjectClosed,
                      QStringLiteral("Operation is not allowed when the object is closed. "
                                     "(the row set has no open connection to read from)"));
    const QString sql = d->cmd == CommandType::Table ? "SELECT * FROM " + quoteIdent(unbracket(m_source))
                                                     : m_source;
    auto store = load(*c, sql, d->params);
    d->endEdit();
    d->store = std::move(store);
    // A filter or sort names fields; keep them when the fields are still there.
    if (d->filterKind == Impl::FilterKind::Criteria) {
        try {
            d->criteria = d->parseCriteria(m_filter);
        } catch (const VbError&) {
            d->filterKind = Impl::FilterKind::None;
            d->criteria.reset();
            m_filter.clear();
        }
    }
    for (const SortKey& k : d->sortKeys)
        if (k.field >= static_cast<int>(d->store->cols().fields.size())) {
            d->sortKeys.clear();
            m_sort.clear();
            break;
        }
    d->rebuild();
    if (conn) m_conn = conn;
}

// ----- batch -----

void Recordset::cancelBatch() {
    if (!m_open) closedSet();
    d->endEdit();
    auto& rows = d->store->rows;
    for (const RowPtr& r : rows) {
        if (r->status == RecordStatus::New) {
            r->gone = true;
            ++d->store->hideCount;
        } else if (r->status != RecordStatus::Unmodified) {
            r->restoreOriginal();
            r->status = RecordStatus::Unmodified;
        }
        r->changed.clear();
        r->original.clear();
    }
    rows.erase(std::remove_if(rows.begin(), rows.end(), [](const RowPtr& r) { return r->gone; }), rows.end());
    d->rebuild();
}

void Recordset::updateBatch(Connection* conn) { writeBatch(conn, true); }

void Recordset::updateBatchAndClose(Connection* conn) {
    if (!m_open) closedSet();
    // A clone reads the shared rows after the write: they are made to match it.
    writeBatch(conn, d->store.use_count() > 1);
    close();
}

void Recordset::writeBatch(Connection* conn, bool readBack) {
    if (!m_open) closedSet();
    Connection* c = conn ? conn : m_conn;
    if (!c || !c->isOpen())
        throw VbError(err::ObjectClosed,
                      QStringLiteral("Operation is not allowed when the object is closed. "
                                     "(the row set has no open connection to write to)"));
    d->endEdit();
    Store& st = *d->store;
    if (!hasPendingChanges()) return;

    // The table, its writable columns and key fields: found once for the
    // statement the set was read by, while the table's key stays the same.
    if (!st.writes) st.writes = std::make_shared<WriteTexts>();
    WriteTexts& writes = *st.writes;
    QMutexLocker writesLock(&writes.lock);
    if (!writes.planned) {
        // The one table the columns come from; expression columns are not written.
        QString table;
        for (const FieldInfo& f : st.cols().fields) {
            if (f.baseTable.isEmpty()) continue;
            if (table.isEmpty()) table = f.baseTable;
            else if (f.baseTable.compare(table, Qt::CaseInsensitive) != 0)
                dbError(QStringLiteral("The changes cannot be written: the row set's columns come from "
                                       "more than one table (%1, %2).")
                            .arg(table, f.baseTable));
        }
        if (table.isEmpty())
            dbError(QStringLiteral("The changes cannot be written: no column of the row set comes from a table."));
        // Writable columns (the first field of each base column).
        std::vector<int> cols;
        QSet<QString> seen;
        QStringList quoted;
        for (size_t i = 0; i < st.cols().fields.size(); ++i) {
            const FieldInfo& f = st.cols().fields[i];
            quoted << (f.baseTable.isEmpty() ? QString() : quoteIdent(f.baseColumn));
            if (f.baseTable.isEmpty()) continue;
            const QString folded = f.baseColumn.toCaseFolded();
            if (seen.contains(folded)) continue;
            seen.insert(folded);
            cols.push_back(static_cast<int>(i));
        }
        writes.table = table;
        writes.quotedTable = quoteIdent(table);
        writes.cols = std::move(cols);
        writes.quoted = std::move(quoted);
        writes.key.clear();
        writes.keyFields.clear();
        writes.texts.clear();
        writes.planned = true;
    }
    const QString& table = writes.table;
    const std::vector<int>& cols = writes.cols;
    const QStringList key = tableKey(*c, table);
    if (key != writes.key) {
        std::vector<int> keyFields;
        for (const QString& k : key) {
            int idx = -1;
            for (int f : cols)
                if (st.cols().fields[static_cast<size_t>(f)].baseColumn.compare(k, Qt::CaseInsensitive) == 0) {
                    idx = f;
                    break;
                }
            if (idx < 0)
                dbError(QStringLiteral("Insufficient key column information for updating: the row set "
                                       "lacks the key column %1 of %2.")
                            .arg(k, table));
            keyFields.push_back(idx);
        }
        writes.key = key;
        writes.keyFields = std::move(keyFields);
        writes.texts.clear();
    }
    const std::vector<int>& keyFields = writes.keyFields;
    const QString& qt = writes.quotedTable;
    auto colName = [&](int field) { return writes.quoted[field]; };
    // A statement's text, made once for each form.
    auto textFor = [&](int kind, const std::vector<int>& columns, const auto& buildSql) -> const QString& {
        auto it = writes.texts.find({kind, columns});
        if (it == writes.texts.end()) it = writes.texts.emplace(std::make_pair(kind, columns), buildSql()).first;
        return it->second;
    };

    // Where clause finding a row by its stored values, and its parameters.
    auto locateWhere = [&](const std::vector<int>& extra) {
        QStringList terms;
        if (!keyFields.empty()) {
            for (int f : keyFields) terms << colName(f) + " IS ?";
            for (int f : extra) {
                if (std::find(keyFields.begin(), keyFields.end(), f) != keyFields.end()) continue;
                terms << colName(f) + " IS ?";
            }
            return terms.join(" AND ");
        }
        for (int f : cols) terms << colName(f) + " IS ?";
        return "rowid IN (SELECT rowid FROM " + qt + " WHERE " + terms.join(" AND ") + " LIMIT 1)";
    };
    // A statement's parameters are the values it binds, held where they stand
    // (the rows are not changed while the batch runs).
    using Args = std::vector<const Variant*>;
    auto locateParams = [&](const Row& r, const std::vector<int>& extra, Args* args) {
        if (!keyFields.empty()) {
            for (int f : keyFields) args->push_back(&r.rawAt(static_cast<size_t>(f)));
            for (int f : extra) {
                if (std::find(keyFields.begin(), keyFields.end(), f) != keyFields.end()) continue;
                args->push_back(&r.rawAt(static_cast<size_t>(f)));
            }
        } else {
            for (int f : cols) args->push_back(&r.rawAt(static_cast<size_t>(f)));
        }
    };
    const QString lostRow = QStringLiteral(
        "Row cannot be located for updating. Some values may have been changed since it was last read. (%1)");

    // Statements of the batch, prepared once for each form (what is done, and
    // which columns) and run again with each row's values.
    enum { DeleteRow, UpdateRow, InsertRow, ReadBack };
    // The statements themselves are kept on the connection between batches.
    struct Prepared {
        sqlite3_stmt* st = nullptr;
        QString sql;
        std::unique_ptr<StatementCache::Use> use;
    };
    struct BatchStatements {
        std::map<std::pair<int, std::vector<int>>, Prepared> map;
        Prepared* last = nullptr;  // the statement run last, and its form
        int lastKind = -1;
        std::vector<int> lastColumns;
    } cache;
    auto statementFor = [&](int kind, const std::vector<int>& columns, const auto& buildSql,
                            const Args& args) -> Prepared& {
        // Rows in a run mostly take the same form as the row before them.
        if (!cache.last || cache.lastKind != kind || cache.lastColumns != columns) {
            auto key = std::make_pair(kind, columns);
            auto it = cache.map.find(key);
            if (it == cache.map.end()) {
                Prepared p;
                p.sql = textFor(kind, columns, buildSql);
                Params params;
                params.reserve(args.size());
                for (const Variant* a : args) params.push_back(*a);
                p.use = std::make_unique<StatementCache::Use>(c->statements().use(*c, p.sql, params));  // checks and binds
                p.st = p.use->statement();
                Prepared& added = cache.map.emplace(std::move(key), std::move(p)).first->second;
                cache.last = &added;
                cache.lastKind = kind;
                cache.lastColumns = columns;
                return added;
            }
            cache.last = &it->second;
            cache.lastKind = kind;
            cache.lastColumns = columns;
        }
        sqlite3_stmt* st = cache.last->st;
        sqlite3_reset(st);
        for (size_t i = 0; i < args.size(); ++i) Connection::bind(st, static_cast<int>(i) + 1, *args[i]);
        return *cache.last;
    };
    // Runs a statement that returns no rows; the number of rows it changed.
    auto run = [&](int kind, const std::vector<int>& columns, const auto& buildSql, const Args& args) {
        Prepared& p = statementFor(kind, columns, buildSql, args);
        int rc;
        while ((rc = sqlite3_step(p.st)) == SQLITE_ROW) {}
        if (rc != SQLITE_DONE) {
            sqlite3_reset(p.st);
            c->fail(detail::statementContext(p.sql));
        }
        const int changes = sqlite3_changes(c->handle());
        sqlite3_reset(p.st);
        return changes;
    };

    struct Written {
        RowPtr row;
        std::vector<Variant> raw;  // for new rows: the stored row; for changed rows: unused
    };
    std::vector<Written> done;
    // Whether a field is a writable column (its base column's first field).
    std::vector<char> writable(st.cols().fields.size(), 0);
    for (int f : cols) writable[static_cast<size_t>(f)] = 1;
    // The columns a changed row writes: assigned since the batch before and
    // holding another value than the one read.
    auto writesCell = [&](const Row& r, size_t f) {
        return writable[f] && r.isChanged(f) && !r.values[f].sameAs(r.originalAt(f));
    };
    Args args;                 // of the row in hand
    std::vector<int> setCols;  // of the row in hand

    bool began = false;
    try {
        c->beginTrans();
        began = true;
        // Deleted rows first, then changed rows, then new rows, so that a key
        // freed by a deletion can be taken by a new row of the same batch.
        for (const RowPtr& r : st.rows) {
            if (r->status != RecordStatus::Deleted) continue;
            args.clear();
            locateParams(*r, {}, &args);
            const auto sql = [&] { return "DELETE FROM " + qt + " WHERE " + locateWhere({}); };
            if (run(DeleteRow, {}, sql, args) == 0) dbError(lostRow.arg(table));
            done.push_back({r, {}});
        }
        for (const RowPtr& r : st.rows) {
            if (r->status != RecordStatus::Modified) continue;
            setCols.clear();
            for (const auto& o : r->original)
                if (writesCell(*r, static_cast<size_t>(o.first))) setCols.push_back(o.first);
            std::sort(setCols.begin(), setCols.end());   // one statement for the same columns in any order
            if (setCols.empty()) {
                done.push_back({r, {}});
                continue;
            }
            args.clear();
            for (int f : setCols) args.push_back(&r->values[static_cast<size_t>(f)]);
            locateParams(*r, setCols, &args);
            const auto sql = [&] {
                QStringList sets;
                for (int f : setCols) sets << colName(f) + " = ?";
                return "UPDATE " + qt + " SET " + sets.join(", ") + " WHERE " + locateWhere(setCols);
            };
            if (run(UpdateRow, setCols, sql, args) == 0) dbError(lostRow.arg(table));
            done.push_back({r, {}});
        }
        for (const RowPtr& r : st.rows) {
            if (r->status != RecordStatus::New) continue;
            std::vector<int>& assigned = setCols;
            assigned.clear();
            args.clear();
            for (int f : cols)
                if (r->isChanged(static_cast<size_t>(f))) {
                    assigned.push_back(f);
                    args.push_back(&r->values[static_cast<size_t>(f)]);
                }
            const auto sql = [&] {
                QStringList names, marks;
                for (int f : assigned) {
                    names << colName(f);
                    marks << "?";
                }
                return names.isEmpty() ? "INSERT INTO " + qt + " DEFAULT VALUES"
                                       : "INSERT INTO " + qt + " (" + names.join(", ") + ") VALUES (" +
                                             marks.join(", ") + ")";
            };
            run(InsertRow, assigned, sql, args);
            if (!readBack) continue;
            // Read the stored row back: defaults and counters take their values.
            Written w{r, {}};
            const sqlite3_int64 rowid = sqlite3_last_insert_rowid(c->handle());
            auto reread = cache.map.find({ReadBack, {}});
            if (reread == cache.map.end()) {
                Prepared p;
                p.sql = textFor(ReadBack, {}, [&] {
                    QStringList all;
                    for (int f : cols) all << colName(f);
                    return "SELECT " + all.join(", ") + " FROM " + qt + " WHERE rowid = ?";
                });
                try {
                    p.use = std::make_unique<StatementCache::Use>(
                        c->statements().use(*c, p.sql, {Variant(static_cast<std::int64_t>(rowid))}));
                    p.st = p.use->statement();
                } catch (const VbError&) {
                    p.st = nullptr;   // the row is not read back
                }
                reread = cache.map.emplace(std::make_pair(int(ReadBack), std::vector<int>()), std::move(p)).first;
            }
            if (sqlite3_stmt* s = reread->second.st) {
                sqlite3_reset(s);
                sqlite3_bind_int64(s, 1, rowid);
                if (sqlite3_step(s) == SQLITE_ROW) {
                    w.raw.reserve(cols.size());
                    for (int i = 0; i < static_cast<int>(cols.size()); ++i) w.raw.push_back(detail::rawColumn(s, i));
                }
                sqlite3_reset(s);
            }
            done.push_back(std::move(w));
        }
        began = false;
        c->commitTrans();
    } catch (...) {
        if (began) {
            try { c->rollbackTrans(); } catch (...) {}
        }
        throw;
    }
    if (!readBack) return;

    // Written: the rows now match the database.
    std::vector<std::pair<size_t, Variant>> kept;   // stored forms of a changed row's assigned cells
    for (Written& w : done) {
        Row& r = *w.row;
        if (r.status == RecordStatus::Deleted) {
            r.gone = true;
            ++st.hideCount;
            continue;
        }
        if (r.status == RecordStatus::New) {
            // Every column's stored form (a written one's is set below), then
            // the values as read back.
            std::vector<Variant> raw(r.values.size());
            for (size_t f = 0; f < r.values.size(); ++f)
                if (!writable[f]) raw[f] = r.rawAt(f);
            if (w.raw.size() == cols.size()) {
                for (size_t i = 0; i < cols.size(); ++i) {
                    const size_t f = static_cast<size_t>(cols[i]);
                    raw[f] = w.raw[i];
                    r.values[f] = detail::fromStorage(w.raw[i], st.cols().types[f], st.cols().typed[f] != 0);
                }
            } else {
                for (int f : cols) raw[static_cast<size_t>(f)] = detail::storageForm(r.values[static_cast<size_t>(f)]);
            }
            r.acceptValues();
            r.rawDiff.clear();
            // As setRaw, each column once against the values now read.
            for (size_t f = 0; f < raw.size(); ++f)
                if (!detail::storageForm(raw[f]).sameAs(detail::storageForm(r.values[f])))
                    r.rawDiff.emplace_back(static_cast<int>(f), std::move(raw[f]));
        } else {
            // Only assigned columns can differ from the values as read: the
            // written ones are stored as they are now held (their value stands
            // for their stored form), the others keep their stored form.
            kept.clear();
            for (const auto& o : r.original) {
                const size_t f = static_cast<size_t>(o.first);
                if (!r.isChanged(f)) continue;
                if (writesCell(r, f)) r.dropRaw(f);
                else kept.emplace_back(f, r.rawAt(f));
            }
            r.acceptValues();
            for (auto& e : kept) r.setRaw(e.first, std::move(e.second));
        }
        r.changed.clear();
        r.status = RecordStatus::Unmodified;
    }
    auto& rows = st.rows;
    rows.erase(std::remove_if(rows.begin(), rows.end(), [](const RowPtr& r) { return r->gone; }), rows.end());
    d->purge();
}

}  // namespace pd::db
