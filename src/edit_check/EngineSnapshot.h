#pragma once
// The read-only copy of the edit check's metadata that every engine works on:
// the cell map TABLE_INFO (which table and column hold each cell of a form,
// and the formulas of computed cells) and the rule table TABLE_EC.
//
// Both tables are read once per working database file and the copy is shared
// by pointer: the engines made at start-up and the engines that custom rule
// functions make later all use the same object, nothing reloads it. Rows
// changed in the database afterwards are seen only after resetShared().
//
// The copy keeps the rows twice: as disconnected row sets (for the members
// that hand out filtered clones) and as plain structures indexed for the
// lookups the engine makes on every row it checks. Clones handed out share
// the rows; they are for reading.

#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/runtime/Variant.h"

#include <QHash>
#include <QString>
#include <memory>
#include <vector>

namespace pd {

// One row of TABLE_INFO.
struct CellInfo {
    QString table;        // table_name
    QString field;        // field_name
    Variant pageNo;       // Page_No
    Variant lineNo;       // Line_No
    QString columnNo;     // Column_No
    Variant lineName;
    Variant caption;
    Variant ctFields;     // formula of a computed cell (Null or "" for an entered one)
    Variant lineOrder;
};

// One row of TABLE_EC, with the columns the engine reads.
struct RuleRow {
    QString table;        // Table_Name
    QString field;        // Field_Name
    Variant checkOrder;   // Check_Order
    Variant errorCheck;   // Error_Check as stored (blanks kept)
    Variant param1, param2, param6, param7, param8;
    Variant errorMsgNo;   // Error_Msg_No
};

class EngineSnapshot {
public:
    // Reads TABLE_INFO and TABLE_EC over conn ("select * from" each, no
    // condition, no order). Raises VbError when a table cannot be read.
    static std::shared_ptr<const EngineSnapshot> load(db::Connection& conn);

    // The shared copy of the working database that the global utility object
    // (gAdoUtil) has open: loaded on the first call, and again only when that
    // connection names another file or after resetShared().
    static std::shared_ptr<const EngineSnapshot> shared();
    static void resetShared();
    // How many times load() has read the tables in this process.
    static int loadCount();

    EngineSnapshot(const EngineSnapshot&) = delete;
    EngineSnapshot& operator=(const EngineSnapshot&) = delete;

    QString sourceFile() const { return m_sourceFile; }

    // The loaded rows as row sets (disconnected, unfiltered, in read order).
    const db::Recordset& tableInfo() const { return *m_tableInfo; }
    const db::Recordset& errorCheck() const { return *m_errorCheck; }
    std::unique_ptr<db::Recordset> cloneTableInfo() const { return m_tableInfo->clone(); }
    std::unique_ptr<db::Recordset> cloneErrorCheck() const { return m_errorCheck->clone(); }

    const std::vector<CellInfo>& cells() const { return m_cells; }
    const std::vector<RuleRow>& rules() const { return m_rules; }

    // The first cell-map row (in read order) with this page, line and column
    // letter (the letter compared without regard to case); null when none.
    const CellInfo* findCell(double pageNo, double lineNo, const QString& columnLetter) const;
    // The first cell-map row of the table and field (names compared without
    // regard to case); null when none.
    const CellInfo* findField(const QString& table, const QString& field) const;
    // The fields of a table in the cell map, in read order (one per row).
    std::vector<const CellInfo*> fieldsOf(const QString& table) const;
    // The rules of one cell, ascending Check_Order (equal orders keep the read order).
    std::vector<const RuleRow*> rulesOf(const QString& table, const QString& field) const;

private:
    EngineSnapshot() = default;

    QString m_sourceFile;
    std::unique_ptr<db::Recordset> m_tableInfo;
    std::unique_ptr<db::Recordset> m_errorCheck;
    std::vector<CellInfo> m_cells;
    std::vector<RuleRow> m_rules;
    QHash<QString, std::vector<std::size_t>> m_rulesByCell;   // "TABLE|FIELD" upper-cased
};

}  // namespace pd
