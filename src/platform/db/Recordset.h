#pragma once
// A client-side row set: the whole result of a statement is read into memory,
// the set can be cut loose from its connection, moved through, filtered, sorted,
// searched and edited in memory, and its pending changes written back in one
// batch inside one transaction.

#include "platform/db/Connection.h"
#include "platform/db/TypeMap.h"
#include "platform/runtime/Variant.h"

#include <QString>
#include <QStringList>
#include <cstddef>
#include <cstdio>
#include <memory>
#include <vector>

// The C library's EOF macro would turn the member EOF() into "(-1)()"; the
// standard headers define it once, so it stays undefined after this point.
// Code that needs the C value uses std::char_traits<char>::eof().
#ifdef EOF
#undef EOF
#endif

namespace pd::db {

enum class CursorLocation { Server = 2, Client = 3 };
enum class CursorType { ForwardOnly = 0, Keyset = 1, Dynamic = 2, Static = 3 };
enum class LockType { ReadOnly = 1, Pessimistic = 2, Optimistic = 3, BatchOptimistic = 4 };
enum class CommandType { Text = 1, Table = 2 };
enum class SearchDirection { Forward = 1, Backward = -1 };
enum class RecordStatus { Unmodified, Modified, New, Deleted };
enum class EditMode { None, InProgress, Add };

// Description of one column of a row set.
struct FieldInfo {
    QString name;          // as the statement names it
    int type = 202;        // ADO type code (TypeMap.h)
    int definedSize = 0;   // characters for text columns, 0 otherwise
    QString baseTable{};   // table the column comes from, empty for expressions
    QString baseColumn{};  // column name in that table
    bool key = false;      // part of the base table's primary key
};

class Recordset;

// A column of the current row. Reading or writing a field with no current row
// raises NoCurrentRecord (3021).
class Field {
public:
    Field(Recordset* rs, int index) : m_rs(rs), m_index(index) {}
    QString name() const;
    int type() const;
    int definedSize() const;
    Variant value() const;
    Variant originalValue() const;  // as read, before edits
    void setValue(const Variant& v);
    Field& operator=(const Variant& v) { setValue(v); return *this; }
    operator Variant() const { return value(); }
    int index() const { return m_index; }
private:
    Recordset* m_rs;
    int m_index;
};

using Bookmark = long long;  // stable row identity within one row set

class Recordset {
public:
    Recordset();
    ~Recordset();
    Recordset(const Recordset&) = delete;
    Recordset& operator=(const Recordset&) = delete;

    // Settings a caller may make before Open (kept for the callers' sake; the set
    // is always client-side and fully read).
    CursorLocation cursorLocation = CursorLocation::Client;
    CursorType cursorType = CursorType::Static;
    LockType lockType = LockType::BatchOptimistic;
    int pageSize = 10;

    // Reads the statement's result. With CommandType::Table the source is a table
    // name. Raises VbError when the statement fails; the set stays closed then.
    void open(const QString& source, Connection& conn, const Params& params = {},
              CommandType cmd = CommandType::Text);
    void close();
    bool isOpen() const { return m_open; }
    ObjectState state() const { return m_open ? ObjectState::Open : ObjectState::Closed; }

    // Connection binding. A disconnected set keeps its rows and edits.
    Connection* activeConnection() const { return m_conn; }
    void setActiveConnection(Connection* c) { m_conn = c; }
    void disconnect() { m_conn = nullptr; }
    QString source() const { return m_source; }

    // Fields.
    int fieldCount() const;
    const FieldInfo& fieldInfo(int index) const;
    // -1 when absent (case-insensitive). "TABLE.COLUMN" also finds the first
    // column read from that table's column when no column has that name.
    int fieldIndex(const QString& name) const;
    bool hasField(const QString& name) const { return fieldIndex(name) >= 0; }
    Field field(int index);                      // raises ItemNotFound when out of range
    Field field(const QString& name);            // raises ItemNotFound when absent
    Field operator[](const QString& name) { return field(name); }
    Field operator[](int index) { return field(index); }
    Variant value(const QString& name) const;    // current row's value
    void setValue(const QString& name, const Variant& v);
    // The same for a name the program spells (found without making a text
    // when it matches a field exactly).
    Variant value(QLatin1String name) const;
    void setValue(QLatin1String name, const Variant& v);
    // A name written as a string literal is looked up as above when it is
    // ASCII (a non-ASCII literal is read as UTF-8).
    template <std::size_t N>
    Variant value(const char (&name)[N]) const {
        const qsizetype n = literalSize(name, N);
        return isAscii(name, n) ? value(QLatin1String(name, n)) : value(QString::fromUtf8(name, n));
    }
    template <std::size_t N>
    void setValue(const char (&name)[N], const Variant& v) {
        const qsizetype n = literalSize(name, N);
        if (isAscii(name, n)) setValue(QLatin1String(name, n), v);
        else setValue(QString::fromUtf8(name, n), v);
    }

    // Position among the visible rows (filter applied, sort order).
    bool BOF() const;
    bool EOF() const;
    long recordCount() const;            // visible rows
    long absolutePosition() const;       // 1-based; -1 at BOF, -2 at EOF, -3 empty
    void setAbsolutePosition(long pos);
    void moveFirst();
    void moveLast();
    void moveNext();                     // raises NoCurrentRecord when already at EOF
    void movePrevious();                 // raises NoCurrentRecord when already at BOF
    void move(long n);
    Bookmark bookmark() const;           // raises NoCurrentRecord without a current row
    void setBookmark(Bookmark b);        // raises when the row is gone or filtered out

    // Editing. A change made with setValue outside AddNew is applied at once to
    // the row (batch mode: it is a pending change until updateBatch). Values are
    // converted to the field's type on assignment (TypeMismatch when they cannot
    // be); a text longer than a TEXT(n) column allows raises. Any move ends an
    // edit as update() does. A deleted row stays current until the next move,
    // which goes on from where it stood.
    void addNew();
    void update();                        // ends AddNew or an edit in progress
    void cancelUpdate();
    void deleteRecord();                  // marks the current row deleted; it leaves the view
    EditMode editMode() const;
    RecordStatus status() const;          // of the current row
    bool hasPendingChanges() const;

    // Filter: an expression such as "COUNTY_ID = 1 AND NAME LIKE 'A*'" (fields
    // compared with =, <>, <, >, <=, >=, LIKE; AND, OR, parentheses; text in
    // quotes, dates in #...#), or the pending-rows filter. Empty removes it.
    void setFilter(const QString& criteria);
    void setFilterPending();              // only new and changed rows (deleted rows are not shown);
                                          // filter() is empty under it
    QString filter() const { return m_filter; }
    // Sort: "COL1 [ASC|DESC], COL2 ..."; empty restores the read order.
    void setSort(const QString& sort);
    QString sort() const { return m_sort; }

    // Find: one criterion "FIELD op value" from the current row (skipping
    // skipRecords rows) in the given direction; leaves the set at EOF/BOF when not found.
    bool find(const QString& criteria, long skipRecords = 0,
              SearchDirection dir = SearchDirection::Forward);

    // A second set over the same rows and fields: an edit made through either
    // is seen by both, bookmarks are shared, but position, filter and sort are
    // the clone's own (it starts unfiltered, unsorted, on the first row). Rows
    // added or deleted through one set show in the other at its next filter,
    // sort or move. Requery detaches a set from its clones.
    std::unique_ptr<Recordset> clone() const;
    // An open set that belongs to no connection and no table, built in memory
    // with the given fields (type and definedSize count; a text field with a
    // definedSize refuses longer texts) and no rows.
    static std::unique_ptr<Recordset> fabricate(std::vector<FieldInfo> fields);
    // Adds a row holding the values in field order (fields beyond the values
    // stay Null), converted as setValue converts them; the row becomes current.
    void appendRow(const std::vector<Variant>& values);
    // Reads the statement again on the active connection (or conn), dropping
    // pending changes; filter and sort stay in force; moves to the first row.
    void requery(Connection* conn = nullptr);

    // Writes every pending change (new, changed and deleted rows) of a set read
    // from one table, in one transaction on conn (or the active connection).
    // Rows are found by the table's primary key, or by all original values when
    // the table has none; a changed row must also still hold the values read for
    // the columns being changed. Only assigned columns are written (a new row's
    // other columns take their database defaults, and the row is read back).
    // Raises VbError and changes nothing in the database when any row fails
    // (or cannot be found: "Row cannot be located for updating"); the set keeps
    // its pending changes then.
    void updateBatch(Connection* conn = nullptr);
    // The same for a set that is not read again: written as updateBatch writes
    // it, then closed. No new row is read back (unless a clone of the set
    // shares its rows, which are then left as updateBatch leaves them). On a
    // failure the set stays open with its pending changes, as updateBatch's.
    void updateBatchAndClose(Connection* conn = nullptr);
    void cancelBatch();                   // drops every pending change

    // Internal access for Field.
    Variant cell(int field) const;
    Variant originalCell(int field) const;
    void setCell(int field, const Variant& v);

    struct Impl;
private:
    // updateBatch; readBack false: the rows are not read again (see
    // updateBatchAndClose), so they are neither read back nor marked as written.
    void writeBatch(Connection* conn, bool readBack);
    // The length of a text held in a char array (up to its first NUL).
    static qsizetype literalSize(const char* text, std::size_t room) {
        qsizetype n = 0;
        while (static_cast<std::size_t>(n) < room && text[n] != '\0') ++n;
        return n;
    }
    static bool isAscii(const char* text, qsizetype n) {
        for (qsizetype i = 0; i < n; ++i)
            if (static_cast<unsigned char>(text[i]) >= 128) return false;
        return true;
    }

    std::unique_ptr<Impl> d;
    bool m_open = false;
    Connection* m_conn = nullptr;
    QString m_source;
    QString m_filter;
    QString m_sort;
};

using RecordsetPtr = std::unique_ptr<Recordset>;

}  // namespace pd::db
