#pragma once
// Single-value lookup for the edit-check engine: the value a column holds in the
// first row that a where text selects from a table. Each distinct table and
// where text is read once over the shared connection (gAdoUtil().Conn()) and its
// rows kept in memory, cut loose from the connection, until CurrentTable is
// assigned again. DlookupNz returns the value written as a literal of the rule
// language: numbers bare, dates between "#", texts between "'".
//
// The where texts come from the engine's own rule rows (program data), so they
// are kept as text and spliced into the statement; table and field names must be
// program identifiers. The engine must not build where texts from values a user
// typed.
//
// Lookups on the current table answer from the rows the form is editing: the
// form hands its row set to CurrentRecordset after assigning CurrentTable. That
// set is not owned here; the form keeps it alive while it is current, and
// assigning CurrentTable (or CurrentRecordset(nullptr)) forgets it. A lookup on
// the current table while no set is current fails with ObjectClosed (3704).

#include "platform/db/Recordset.h"
#include "platform/runtime/Variant.h"

#include <QHash>
#include <QString>
#include <memory>

namespace pd {

class clsDlookup {
public:
    clsDlookup();
    ~clsDlookup();
    clsDlookup(const clsDlookup&) = delete;
    clsDlookup& operator=(const clsDlookup&) = delete;

    // Names the table of the form being worked on (compared exactly, letter
    // case included), empties the cache and forgets the current row set.
    void CurrentTable(const QString& name);
    // Makes rs (not owned; may be null) the current row set.
    void CurrentRecordset(db::Recordset* rs);

    // The named column of the first row that "Select * from <table> where
    // <where>" gives, or Empty when there is no row. On the current table, the
    // column at the current row of the current row set (the where text plays no
    // part), Empty when that set has no rows. Failures of a first read reach
    // the caller and cache nothing; failures while reading a cached entry give
    // Empty.
    Variant Dlookup(const QString& field, const QString& table, const QString& where);
    // As Dlookup, written as a literal (nzType). On the current table the saved
    // rows are read afresh with "Select <field> from <table> [where <where>]"
    // and nothing is cached.
    Variant DlookupNz(const QString& field, const QString& table, const QString& where);

    // Number of cached row sets (for tests and diagnostics).
    int cacheSize() const { return static_cast<int>(m_cache.size()); }

private:
    // The value written for the rule language by the kind of adoType: a number
    // (0 for Null), "#date#", "'text'" with inner apostrophes doubled, or the
    // value as text.
    Variant nzType(const Variant& value, int adoType) const;

    struct Found {
        bool hasRow = false;
        Variant value;
        int type = 0;
    };
    Found lookupCached(const QString& field, const QString& table, const QString& where);

    QString m_currentTable;
    db::Recordset* m_current = nullptr;
    QHash<QString, std::shared_ptr<db::Recordset>> m_cache;
};

}  // namespace pd
