/*
 * Fills in the certificate keys of the stored demo rows and the form status rows that go with
 * them, in two passes inside one transaction. The first pass computes a key for each row of the
 * tables that have a CERT_KEY column and writes it back. The second reads those keyed rows again,
 * grouped by LEA, year and period, and derives one key and one row count per group for
 * LEA_FORMS_STATUS. Both passes work through the global ADO connection, and the first also changes
 * the county in the global parameters.
 */
#include "DemoRows.h"

#include "entry_screen_services/CertKeys.h"
#include "entry_screen_services/KeyClauses.h"
#include "foundation/clsGlobalParam.h"
#include "foundation/clsMyAdoUtils.h"
#include "platform/db/Catalog.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/runtime/VbError.h"

#include <QStringList>

namespace pd::demo {

namespace {

// Forms whose window shows the rows of a whole district (its schools' rows
// included) under the district's status row.
const QStringList kDistrictWide = {
    QStringLiteral("BRL_SD_CSP_NEW"), QStringLiteral("BRL_SD_NSCHS_ADA"), QStringLiteral("BRL_SD_NSES_ADA"),
    QStringLiteral("BRL_SD_NSHS_ADA"), QStringLiteral("DISTSCHLLIMITK12"), QStringLiteral("GATE"),
    QStringLiteral("ROCPSCHOOL"),     QStringLiteral("SELPAADAALLOC"),   QStringLiteral("SPEDTAXALLOC")};

// The further tables of a form kept in more than one, in the order their keys
// follow the main table's.
QStringList furtherTables(const QString& form) {
    // The order of the list matters: statusRows joins the keys as text in this order before taking
    // the CRC, so swapping two tables gives another certificate number.
    if (form == QLatin1String("ATTCOE")) return {QStringLiteral("AECOE")};
    if (form == QLatin1String("ATTCSBGCOE")) return {QStringLiteral("ATTCSBGCOEADA")};
    if (form == QLatin1String("INFANTFUNDING"))
        return {QStringLiteral("INFANTFUNDINGALLOCATION"), QStringLiteral("INFANTFUNDINGTRANSFER")};
    return {};
}

// The day a demo form of a period reads as saved.
QString savedOn(qint64 period) {
    // Any period other than 1 or 2 gets the July date.
    switch (period) {
    case 1: return QStringLiteral("2002-12-16 09:00:00");
    case 2: return QStringLiteral("2003-04-16 09:00:00");
    default: return QStringLiteral("2003-07-16 09:00:00");
    }
}

// A double quote inside the name is not doubled, so pass plain table names only.
QString quoted(const QString& name) { return QLatin1Char('"') + name + QLatin1Char('"'); }

bool hasColumn(db::Connection& conn, const QString& table, const QString& column) {
    for (const db::ColumnInfo& c : db::Catalog(&conn).columns(table))
        if (c.name.compare(column, Qt::CaseInsensitive) == 0) return true;
    return false;
}

// Needs a table with a rowid, since each row is updated through the rowid selected as PD_DEMO_ROW.
void keyTable(db::Connection& conn, const QString& table) {
    const QStringList columns = certkey::columnsOf(table);
    db::Recordset rows;
    rows.open(QStringLiteral("SELECT rowid AS PD_DEMO_ROW, * FROM ") + quoted(table), conn);
    rows.disconnect();
    for (; !rows.EOF(); rows.moveNext()) {
        // The global county follows the row being keyed and is not put back: on return it holds
        // the county of the last row. A table without COUNTY_ID leaves it as it was.
        if (rows.fieldIndex(QStringLiteral("COUNTY_ID")) >= 0)
            gParam().CountyID = static_cast<std::int32_t>(rows.value(QStringLiteral("COUNTY_ID")).toLong());
        const std::int32_t key = certkey::crc(certkey::recordText(table, rows, columns));
        conn.execute(QStringLiteral("UPDATE ") + quoted(table) + QStringLiteral(" SET CERT_KEY = ? WHERE rowid = ?"),
                     {Variant(key), rows.value(QStringLiteral("PD_DEMO_ROW"))});
    }
}

// The key of one table's rows of an LEA, year and period, and their count.
std::int32_t tableKey(db::Connection& conn, const QString& table, const QString& where, const db::Params& params,
                      long* count) {
    // The where text must bring its own leading space, and params must follow the order of its
    // question marks.
    db::Recordset rows;
    rows.open(QStringLiteral("SELECT * FROM ") + quoted(table) + where, conn, params);
    rows.disconnect();
    *count = std::max(0L, rows.recordCount());
    // No rows means key 0, which statusRows treats as "no key" when it joins several tables.
    if (*count == 0) return 0;
    clsGlobalParam ctx;
    return certkey::groupKey(rows, GetSortOrder(ctx, table.toUpper()));
}

void statusRows(db::Connection& conn, const QString& form, std::int32_t formNo) {
    const bool wide = kDistrictWide.contains(form);
    // A constant 0 as the school makes DISTINCT fold a district's schools together. Rows of
    // schools 0, 11 and 12 in one district, year and period give one group owned by school 0 with
    // a count of 3; for other forms they give three groups.
    const QString school = wide ? QStringLiteral("0") : QStringLiteral("SCHOOL_ID");
    db::Recordset groups;
    groups.open(QStringLiteral("SELECT DISTINCT COUNTY_ID, SCHOOL_DISTRICT_ID, %1 AS OWNER_SCHOOL, FISCAL_YEAR, "
                               "PERIOD_ID FROM %2")
                    .arg(school, quoted(form)),
                conn);
    groups.disconnect();
    for (; !groups.EOF(); groups.moveNext()) {
        const Variant c = groups.value(QStringLiteral("COUNTY_ID")), d = groups.value(QStringLiteral("SCHOOL_DISTRICT_ID")),
                      s = groups.value(QStringLiteral("OWNER_SCHOOL")), y = groups.value(QStringLiteral("FISCAL_YEAR")),
                      p = groups.value(QStringLiteral("PERIOD_ID"));
        const QString leaWhere = QStringLiteral(" WHERE COUNTY_ID = ? AND SCHOOL_DISTRICT_ID = ? AND FISCAL_YEAR = ? "
                                                "AND PERIOD_ID = ?");
        long count = 0;
        std::int32_t key = wide ? tableKey(conn, form, leaWhere, {c, d, y, p}, &count)
                                : tableKey(conn, form, leaWhere + QStringLiteral(" AND SCHOOL_ID = ?"),
                                           {c, d, y, p, s}, &count);
        const QStringList further = furtherTables(form);
        if (!further.isEmpty()) {
            // Keys are joined as signed decimal text, zeros left out: 12, 0 and -5 become "12-5",
            // and the CRC of that text is the form's key.
            QString text = key != 0 ? QString::number(key) : QString();
            long furtherRows = 0;
            for (const QString& t : further) {
                long n = 0;
                const std::int32_t k =
                    tableKey(conn, t, leaWhere + QStringLiteral(" AND SCHOOL_ID = ?"), {c, d, y, p, s}, &n);
                if (k != 0) text += QString::number(k);
                furtherRows += n;
            }
            key = text.isEmpty() ? 0 : certkey::crc(text);
            // INFANTFUNDING counts its main table as one row: 4 allocations and 2 transfers give
            // 7. Other forms add up the actual rows.
            count = form == QLatin1String("INFANTFUNDING") ? furtherRows + 1 : count + furtherRows;
        }
        const db::Params lea{Variant(formNo), c, d, s, y, p};
        // A status row that already exists under the same unique key is left alone here and keeps
        // its date and error counts; the UPDATE below then sets key and count for old and new rows
        // alike.
        conn.execute(QStringLiteral("INSERT OR IGNORE INTO LEA_FORMS_STATUS (FORM_NO, COUNTY_ID, SCHOOL_DISTRICT_ID, "
                                    "SCHOOL_ID, FISCAL_YEAR, PERIOD_ID, NUM_ERROR, NUM_WARNING, LAST_MODIFIED_DATE, "
                                    "PY_FORMS_CORRECTED, PY_REASON_CODE) VALUES (?, ?, ?, ?, ?, ?, 0, 0, ?, 'No', 0)"),
                     {lea[0], lea[1], lea[2], lea[3], lea[4], lea[5], Variant(savedOn(p.toLong()))});
        conn.execute(QStringLiteral("UPDATE LEA_FORMS_STATUS SET CERTIFICATE_NUMBER = ?, NUM_RECORD = ? WHERE "
                                    "FORM_NO = ? AND COUNTY_ID = ? AND SCHOOL_DISTRICT_ID = ? AND SCHOOL_ID = ? AND "
                                    "FISCAL_YEAR = ? AND PERIOD_ID = ?"),
                     {Variant(key), Variant(static_cast<std::int32_t>(count)), lea[0], lea[1], lea[2], lea[3], lea[4],
                      lea[5]});
    }
}

}  // namespace

// Every table must be keyed before any status row is made, because the group keys are taken from
// rows read back with their CERT_KEY, those of the further tables included.
void keyStoredRows() {
    db::Connection& conn = gAdoUtil().Conn();
    db::Transaction t(conn);
    for (const QString& table : db::Catalog(&conn).tables())
        if (hasColumn(conn, table, QStringLiteral("CERT_KEY"))) keyTable(conn, table);

    db::Recordset forms;
    forms.open(QStringLiteral("SELECT FORM_NO, UPPER(FORM_NAME) AS FORM_NAME FROM QTV_TRUV_FORMS WHERE 'Y' IN "
                              "(UPPER(IFNULL(COE, '')), UPPER(IFNULL(SCHD, '')), UPPER(IFNULL(CHARTER, '')), "
                              "UPPER(IFNULL(SELPA, ''))) ORDER BY FORM_NO"),
               conn);
    forms.disconnect();
    db::Catalog catalog(&conn);
    for (; !forms.EOF(); forms.moveNext()) {
        const QString form = forms.value(QStringLiteral("FORM_NAME")).toString();
        // A listed form without a table of its own, or whose table has no CERT_KEY, gets no status
        // row.
        if (!catalog.hasTable(form) || !hasColumn(conn, form, QStringLiteral("CERT_KEY"))) continue;
        statusRows(conn, form, static_cast<std::int32_t>(forms.value(QStringLiteral("FORM_NO")).toLong()));
    }
    t.commit();
}

}  // namespace pd::demo
