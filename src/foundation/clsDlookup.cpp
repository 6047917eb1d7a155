/*
 * Answers single-value lookups by two routes, chosen by whether the table asked for equals
 * m_currentTable. Other tables go through lookupCached, which fetches whole rows, so one read
 * serves lookups of different columns under the same table and where text. For the current table
 * the public methods differ: Dlookup reads the row set held in m_current, while DlookupNz queries
 * the database and never consults m_current. DlookupNz passes what it finds on either route
 * through nzType to get a literal.
 */
#include "foundation/clsDlookup.h"

#include "foundation/ErrHandler.h"
#include "foundation/clsMyAdoUtils.h"
#include "platform/db/TypeMap.h"

namespace pd {

namespace {
const QString kSource = QStringLiteral("clsDlookup");

[[noreturn]] void noCurrentSet() {
    throw VbError(err::ObjectClosed,
                  QStringLiteral("Operation is not allowed when the object is closed."));
}
}  // namespace

clsDlookup::clsDlookup() = default;
clsDlookup::~clsDlookup() = default;

void clsDlookup::CurrentTable(const QString& name) {
    // There is no test for an unchanged name, so assigning the same table again also empties the
    // cache and drops the row set. CurrentRecordset must therefore be called after this, not
    // before.
    m_currentTable = name;
    m_cache.clear();
    m_current = nullptr;
}

void clsDlookup::CurrentRecordset(db::Recordset* rs) { m_current = rs; }

clsDlookup::Found clsDlookup::lookupCached(const QString& field, const QString& table,
                                           const QString& where) {
    // The field is left out of the key because the cached rows hold every column. Upper-casing
    // lets "id = 5" and "ID = 5" share one entry.
    const QString key = (table + where).toUpper();
    Found found;
    auto it = m_cache.constFind(key);
    if (it != m_cache.constEnd()) {
        // A cached entry: every failure gives the empty value.
        try {
            db::Recordset& rs = **it;
            if (rs.recordCount() > 0) {
                // The index is tested first, so an unknown column in a cached entry leaves hasRow
                // false instead of raising an error as the first read does.
                const int index = rs.fieldIndex(field);
                if (index >= 0) {
                    found.value = rs.value(field);
                    found.type = rs.fieldInfo(index).type;
                    found.hasRow = true;
                }
            }
        } catch (...) {
            found = Found{};
        }
        return found;
    }

    // First read of this key: failures reach the caller and nothing is cached.
    requireProgramIdentifier(table, QStringLiteral("table"));
    auto rs = std::make_shared<db::Recordset>();
    rs->cursorLocation = db::CursorLocation::Client;
    rs->cursorType = db::CursorType::Static;
    rs->open(QStringLiteral("Select * from ") + table + QStringLiteral(" where ") + where,
             gAdoUtil().Conn());
    rs->disconnect();
    if (rs->recordCount() > 0) {
        db::Field f = rs->field(field);   // an unknown name fails here
        found.value = f.value();
        found.type = f.type();
        found.hasRow = true;
    }
    // Stored last, so a throw above leaves the key uncached and the next call queries again. A
    // result without rows is stored too, which spares later lookups the query.
    m_cache.insert(key, rs);
    return found;
}

Variant clsDlookup::Dlookup(const QString& field, const QString& table, const QString& where) {
    if (table == m_currentTable) {
        if (!m_current) noCurrentSet();
        if (m_current->recordCount() > 0) return m_current->value(field);
        return Variant();
    }
    Found found = lookupCached(field, table, where);
    return found.hasRow ? found.value : Variant();
}

Variant clsDlookup::DlookupNz(const QString& field, const QString& table, const QString& where) {
    if (table == m_currentTable) {
        // The saved rows of the current table, read afresh every time.
        requireProgramIdentifier(field, QStringLiteral("field"));
        requireProgramIdentifier(table, QStringLiteral("table"));
        QString sql = QStringLiteral("Select ") + field + QStringLiteral(" from ") + table;
        if (!where.trimmed().isEmpty()) sql += QStringLiteral(" where ") + where;
        db::Recordset rs;
        rs.cursorType = db::CursorType::Static;
        rs.open(sql, gAdoUtil().Conn());
        rs.disconnect();
        if (rs.recordCount() > 0) {
            db::Field f = rs.field(field);
            return nzType(f.value(), f.type());
        }
        return Variant();
    }
    Found found = lookupCached(field, table, where);
    // A missing row stays Empty and never reaches nzType, whereas a row whose numeric column is
    // Null gives 0.
    return found.hasRow ? nzType(found.value, found.type) : Variant();
}

Variant clsDlookup::nzType(const Variant& value, int adoType) const {
    return guardedValue<Variant>(kSource, QStringLiteral("nzType"), [&]() -> Variant {
        const QString kind = db::typeKind(adoType);
        if (kind == QLatin1String("NUMBER"))
            return value.isNull() ? Variant(std::int16_t(0)) : value;
        if (kind == QLatin1String("DATE"))
            return Variant(QStringLiteral("#") + vb::strOrEmpty(value) + QStringLiteral("#"));
        if (kind == QLatin1String("STRING")) {
            // A literal of the rule language: an inner apostrophe is doubled so
            // the text stays one literal.
            QString text = vb::strOrEmpty(value);
            // For example, O'Neil becomes 'O''Neil' once the outer apostrophes are added.
            text.replace(QLatin1Char('\''), QStringLiteral("''"));
            return Variant(QStringLiteral("'") + text + QStringLiteral("'"));
        }
        return Variant(value.toString());   // Null cannot be written as text
    }, Variant());
}

}  // namespace pd
