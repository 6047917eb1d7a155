#pragma once
// Prepared statements kept for one connection and run again with new
// parameters, so that code running the same statements many times (a batch
// over many LEAs) parses each once. Every connection keeps one
// (Connection::statements()); a statement is prepared on its first use and
// kept until the connection closes or the cache is full. A use resets its
// statement when it ends, so no read stays open between uses.

#include "platform/db/Connection.h"
#include "platform/runtime/Variant.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

namespace pd::db {

// A row set's description of a statement's columns (defined with the row set).
struct RowSetLayout;

// The columns of a statement's result by name, in any case.
class ColumnIndex {
public:
    void add(const QString& name, int index);   // the first of a name stays
    // The column's index; -1 when there is none of that name.
    int find(QLatin1String name) const;

private:
    int findByHash(QLatin1String name) const;
    QHash<QString, int> m_upper;      // upper-case name -> index
    QHash<QByteArray, int> m_ascii;   // the same, for upper-case names in ASCII
    std::uint64_t m_serial = 0;       // of the names as they stand (NameMemo.h)
};

// The first row of a statement: its column names and values.
struct CachedRow {
    std::shared_ptr<const ColumnIndex> columns;
    std::vector<Variant> values;
    bool found = false;
};

class StatementCache {
public:
    StatementCache();
    ~StatementCache();
    StatementCache(const StatementCache&) = delete;
    StatementCache& operator=(const StatementCache&) = delete;

    // One use of a kept statement: prepared (or reset) and bound; the caller
    // steps it. A statement in use is not handed out again until the use ends.
    struct Entry;
    class Use {
    public:
        Use(Use&&) noexcept = default;
        ~Use();
        sqlite3_stmt* statement() const;
        // The description of the statement's columns that a row set made,
        // kept with the statement for its next use.
        // It is dropped when the statement is prepared again (the schema
        // changed): call it after the first step, which prepares again.
        std::shared_ptr<const RowSetLayout> layout() const;
        void setLayout(std::shared_ptr<const RowSetLayout> layout) const;
        Use(const Use&) = delete;
        Use& operator=(const Use&) = delete;
        Use& operator=(Use&&) = delete;

    private:
        friend class StatementCache;
        explicit Use(std::shared_ptr<Entry> e) : m_entry(std::move(e)) {}
        std::shared_ptr<Entry> m_entry;
    };
    // Raises VbError as Connection's statements do (the text does not compile,
    // holds more than one statement, or takes another number of parameters).
    Use use(Connection& conn, const QString& sql, const Params& params);

    // The first row of sql (the column names even when there is no row),
    // values read by the columns' declared types as a row set reads them.
    CachedRow firstRow(Connection& conn, const QString& sql, const Params& params);
    // Every row of sql in its order, each read as firstRow reads its row; the
    // rows share one description of the columns, also given in columns (when
    // asked) when there is no row.
    std::vector<CachedRow> rows(Connection& conn, const QString& sql, const Params& params,
                                std::shared_ptr<const ColumnIndex>* columns = nullptr);
    // The first column of the first row; Empty when there is no row.
    Variant scalar(Connection& conn, const QString& sql, const Params& params);
    // The primary-key columns of a table, remembered while the database's
    // schema version stays the same; null when not known yet.
    const QStringList* tableKey(Connection& conn, const QString& table);
    void rememberTableKey(const QString& table, const QStringList& key);
    // Finalizes every statement.
    void clear();

private:
    static std::shared_ptr<Entry> prepare(Connection& conn, const QString& sql, const Params& params);
    static void describe(Entry& e);
    static void readRow(const Entry& e, CachedRow& row);

    sqlite3* m_handle = nullptr;
    std::unordered_map<QString, std::shared_ptr<Entry>> m_entries;
    // Entries by where their kept text is held (see use).
    QHash<const QChar*, const std::pair<const QString, std::shared_ptr<Entry>>*> m_byHeldText;
    QHash<QString, QStringList> m_tableKeys;
    Variant m_tableKeysSchema;   // the schema version the keys were read under
};

}  // namespace pd::db
