/*
 * Reads the cell map and the rule table into one immutable object and answers the engine's lookups
 * from memory. load() fills two disconnected row sets, copies their rows into plain structures and
 * then indexes the rules by cell; shared() keeps the latest result in a file-level pointer and
 * loads again when the connection names another file. The lookups return pointers into the
 * object's own vectors, so a caller must hold the shared pointer for as long as it uses them.
 */
#include "edit_check/EngineSnapshot.h"

#include "foundation/clsMyAdoUtils.h"

#include <algorithm>

namespace pd {

namespace {

int g_loadCount = 0;
std::shared_ptr<const EngineSnapshot> g_shared;

QString textOf(const db::Recordset& rs, const QString& name) {
    return vb::strOrEmpty(rs.value(name));
}

// A column that the table lacks reads as Null here, so a database without, say, Param8 still
// loads; textOf makes no such check and is used for the columns that identify a row.
Variant valueOf(const db::Recordset& rs, const QString& name) {
    return rs.hasField(name) ? rs.value(name) : Variant::null();
}

// Builds the index key: table "Abc" and field "f1" give "ABC|F1". Filling and lookup both go
// through here, which is what makes rulesOf ignore case.
QString cellKey(const QString& table, const QString& field) {
    return table.toUpper() + QLatin1Char('|') + field.toUpper();
}

// Sort key of a Check_Order value: Null and non-numbers first.
double orderOf(const Variant& v) {
    // All such values share one sort key, so among themselves they compare as equal and the stable
    // sort leaves them in read order.
    if (v.isNull() || v.isEmpty() || !vb::isNumeric(v)) return -1e300;
    return v.toDouble();
}

}  // namespace

std::shared_ptr<const EngineSnapshot> EngineSnapshot::load(db::Connection& conn) {
    std::shared_ptr<EngineSnapshot> s(new EngineSnapshot());
    s->m_sourceFile = conn.filePath();

    s->m_tableInfo = std::make_unique<db::Recordset>();
    s->m_tableInfo->cursorLocation = db::CursorLocation::Client;
    s->m_tableInfo->open(QStringLiteral("select * from TABLE_INFO"), conn);
    s->m_errorCheck = std::make_unique<db::Recordset>();
    s->m_errorCheck->cursorLocation = db::CursorLocation::Client;
    s->m_errorCheck->open(QStringLiteral("select * from TABLE_EC"), conn);
    s->m_tableInfo->disconnect();
    s->m_errorCheck->disconnect();
    // Reached only when both tables were read; a failure above raises first and leaves the count
    // as it was.
    ++g_loadCount;

    // The indexed copies, walked on a clone so the row sets keep their place.
    auto info = s->m_tableInfo->clone();
    // The row count is tested before moving as well as in the loop condition, so an empty table
    // gives no cells and no move is tried.
    if (info->recordCount() > 0) info->moveFirst();
    for (; info->recordCount() > 0 && !info->EOF(); info->moveNext()) {
        CellInfo c;
        c.table = textOf(*info, QStringLiteral("table_name"));
        c.field = textOf(*info, QStringLiteral("field_name"));
        c.pageNo = valueOf(*info, QStringLiteral("Page_No"));
        c.lineNo = valueOf(*info, QStringLiteral("Line_No"));
        c.columnNo = textOf(*info, QStringLiteral("Column_No"));
        c.lineName = valueOf(*info, QStringLiteral("line_name"));
        c.caption = valueOf(*info, QStringLiteral("caption"));
        c.ctFields = valueOf(*info, QStringLiteral("CT_Fields"));
        c.lineOrder = valueOf(*info, QStringLiteral("LINE_ORDER"));
        s->m_cells.push_back(std::move(c));
    }
    auto ec = s->m_errorCheck->clone();
    if (ec->recordCount() > 0) ec->moveFirst();
    for (; ec->recordCount() > 0 && !ec->EOF(); ec->moveNext()) {
        RuleRow r;
        r.table = textOf(*ec, QStringLiteral("Table_Name"));
        r.field = textOf(*ec, QStringLiteral("Field_Name"));
        r.checkOrder = valueOf(*ec, QStringLiteral("Check_Order"));
        r.errorCheck = valueOf(*ec, QStringLiteral("Error_Check"));
        r.param1 = valueOf(*ec, QStringLiteral("Param1"));
        r.param2 = valueOf(*ec, QStringLiteral("Param2"));
        r.param6 = valueOf(*ec, QStringLiteral("Param6"));
        r.param7 = valueOf(*ec, QStringLiteral("Param7"));
        r.param8 = valueOf(*ec, QStringLiteral("Param8"));
        r.errorMsgNo = valueOf(*ec, QStringLiteral("Error_Msg_No"));
        s->m_rules.push_back(std::move(r));
    }
    // The index holds positions in m_rules, not copies, so it is built only after the last rule
    // has been added.
    for (std::size_t i = 0; i < s->m_rules.size(); ++i)
        s->m_rulesByCell[cellKey(s->m_rules[i].table, s->m_rules[i].field)].push_back(i);
    for (auto it = s->m_rulesByCell.begin(); it != s->m_rulesByCell.end(); ++it) {
        std::vector<std::size_t>& v = it.value();
        // Orders 2, Null, 1, 2 in read order come out as Null, 1, 2, 2, with the two 2s still in
        // the order they were read.
        std::stable_sort(v.begin(), v.end(), [&](std::size_t a, std::size_t b) {
            return orderOf(s->m_rules[a].checkOrder) < orderOf(s->m_rules[b].checkOrder);
        });
    }
    return s;
}

std::shared_ptr<const EngineSnapshot> EngineSnapshot::shared() {
    db::Connection& conn = gAdoUtil().Conn();
    // The old copy is replaced only after load() has returned, so a failed load leaves g_shared
    // unchanged. Engines that hold the old copy keep it alive through their own pointers.
    if (!g_shared || g_shared->sourceFile() != conn.filePath()) g_shared = load(conn);
    return g_shared;
}

void EngineSnapshot::resetShared() { g_shared.reset(); }

int EngineSnapshot::loadCount() { return g_loadCount; }

const CellInfo* EngineSnapshot::findCell(double pageNo, double lineNo,
                                         const QString& columnLetter) const {
    for (const CellInfo& c : m_cells) {
        if (c.pageNo.isNull() || c.lineNo.isNull() || c.pageNo.isEmpty() || c.lineNo.isEmpty())
            continue;
        // Page and line are compared as numbers, so a row whose page or line is not numeric can
        // never match and is passed over before the conversion.
        if (!vb::isNumeric(c.pageNo) || !vb::isNumeric(c.lineNo)) continue;
        if (c.pageNo.toDouble() != pageNo || c.lineNo.toDouble() != lineNo) continue;
        if (c.columnNo.compare(columnLetter, Qt::CaseInsensitive) != 0) continue;
        return &c;
    }
    return nullptr;
}

const CellInfo* EngineSnapshot::findField(const QString& table, const QString& field) const {
    for (const CellInfo& c : m_cells)
        if (c.table.compare(table, Qt::CaseInsensitive) == 0 &&
            c.field.compare(field, Qt::CaseInsensitive) == 0)
            return &c;
    return nullptr;
}

std::vector<const CellInfo*> EngineSnapshot::fieldsOf(const QString& table) const {
    std::vector<const CellInfo*> out;
    for (const CellInfo& c : m_cells)
        if (c.table.compare(table, Qt::CaseInsensitive) == 0) out.push_back(&c);
    return out;
}

std::vector<const RuleRow*> EngineSnapshot::rulesOf(const QString& table,
                                                    const QString& field) const {
    std::vector<const RuleRow*> out;
    // A cell without rules gives an empty list; the const lookup adds no entry to the shared
    // index.
    auto it = m_rulesByCell.constFind(cellKey(table, field));
    if (it == m_rulesByCell.constEnd()) return out;
    for (std::size_t i : *it) out.push_back(&m_rules[i]);
    return out;
}

}  // namespace pd
