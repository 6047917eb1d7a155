// The status writing of the certified import: a merged group's status row
// (its certificate number, row count, dates and correction note), the form's
// note, and the checks of the forms that read the merged ones.

#include "exchange/CertifiedImportMerge.h"

#include "entry_screen_services/CertKeys.h"
#include "entry_screen_services/FormStatus.h"
#include "entry_screen_services/KeyClauses.h"

#include <algorithm>

namespace pd::exchange::merge {

std::pair<std::int32_t, long> Merge::groupKeyAndCount(const QString& table, db::Recordset& rows) {
    if (rows.recordCount() == 0) return {0, 0};
    const QStringList children = rules::childTables(table);
    const std::int32_t mainKey = certkey::groupKey(rows, GetSortOrder(m_context, table));
    if (children.isEmpty()) return {mainKey, rows.recordCount()};

    rows.moveFirst();
    const db::Params lea{rows.value(QStringLiteral("COUNTY_ID")), rows.value(QStringLiteral("SCHOOL_DISTRICT_ID")),
                         rows.value(QStringLiteral("FISCAL_YEAR")), rows.value(QStringLiteral("PERIOD_ID")),
                         rows.value(QStringLiteral("SCHOOL_ID"))};
    QString text = mainKey == 0 ? QString() : QString::number(mainKey);
    long childRows = 0;
    for (const QString& child : children) {
        db::Recordset part;
        part.open(QStringLiteral("SELECT * FROM ") + workingTable(child) +
                      QStringLiteral(" WHERE COUNTY_ID = ? AND SCHOOL_DISTRICT_ID = ? AND FISCAL_YEAR = ? AND "
                                     "PERIOD_ID = ? AND SCHOOL_ID = ?"),
                  m_working, lea);
        childRows += part.recordCount();
        const std::int32_t key = part.recordCount() > 0 ? certkey::groupKey(part, GetSortOrder(m_context, child)) : 0;
        if (key != 0) text += QString::number(key);
    }
    const long count = table == QLatin1String("INFANTFUNDING") ? childRows + 1 : rows.recordCount() + childRows;
    return {text.isEmpty() ? 0 : certkey::crc(text), count};
}

void Merge::writeStatus(const QString& table, const ImportedRow& lea, bool checkAgain) {
    db::Params params;
    const RowsOf kind = groupRows(table, lea, &params);
    const db::NamedParams statusKey = formstatus::statusKeyParams(m_lookups.formNo(table), lea.c, lea.d, lea.s,
                                                                  Variant(m_scope.year), Variant(m_scope.period));
    // The exported status row: certificate number, check and change dates,
    // correction reason, note and mode.
    static const QString exportedSql = QStringLiteral("SELECT CERTIFICATE_NUMBER, LAST_EDIT_CHECK_DATE, "
                                                      "LAST_MODIFIED_DATE, PY_REASON_CODE, PY_CORRECTION_NOTE, "
                                                      "PY_FORMS_CORRECTED FROM LEA_FORMS_STATUS") +
                                       formstatus::statusKeyWhere();
    db::Statement& exportedRow =
        use(m_exportedRow, m_file, [&] { return exportedSql; }, m_file.byName(exportedSql, statusKey));
    if (!exportedRow.next()) throw VbError(3021, QStringLiteral("The file has no status row of %1.").arg(table));
    std::vector<Variant> exported;
    for (int i = 0; i < 6; ++i) exported.push_back(writtenValue(exportedRow, i));
    exportedRow.finish();
    const auto [key, rowCount] = statusKeyAndCount(table, kind, params, exported[0]);

    // The status row is written over as the file holds it; one the working
    // database lacks is added first.
    formstatus::writeImportedStatus(m_working, statusKey,
                                    {.certificate = Variant(key),
                                     .count = Variant(static_cast<std::int32_t>(rowCount)),
                                     .checked = exported[1],
                                     .changed = exported[2],
                                     .reason = exported[3],
                                     .note = exported[4],
                                     .corrected = exported[5],
                                     .checkAgain = checkAgain,
                                     .when = m_when});
    writeNote(table, lea);
}

bool Merge::rowsKeyed(const QString& table) {
    auto keyed = m_rowsKeyed.constFind(table);
    if (keyed == m_rowsKeyed.constEnd())
        keyed = m_rowsKeyed.insert(table, m_lookups.workingColumns(table).contains(QStringLiteral("CERT_KEY")));
    return *keyed;
}

std::pair<std::int32_t, long> Merge::statusKeyAndCount(const QString& table, RowsOf kind, const db::Params& params,
                                                       const Variant& exportedCertificate) {
    const QString& rowsWhere = whereOf(kind);
    // A worksheet whose rows carry no record keys has no group key to compute
    // again: its certificate number is the one its status row brings.
    const bool keyed = rowsKeyed(table);
    // The group's working rows: their record keys (or only how many there are).
    // The key of a group of one row is that row's key; a larger group, or a
    // form kept in more than one table, is keyed over its rows in order.
    db::Statement& counted = use(m_tables[table].keys[static_cast<int>(kind)], m_working, [&] {
        return QStringLiteral("SELECT ") + (keyed ? QStringLiteral("CERT_KEY") : QStringLiteral("NULL")) +
               QStringLiteral(" FROM ") + workingTable(table) + rowsWhere;
    }, params);
    long count = 0;
    Variant firstKey;
    while (counted.next())
        if (count++ == 0 && keyed) firstKey = counted.value(0);
    counted.finish();
    return keyAndCountOf(table, count, firstKey, exportedCertificate, [&] {
        db::Recordset rows;
        rows.open(QStringLiteral("SELECT * FROM ") + workingTable(table) + rowsWhere, m_working, params);
        return groupKeyAndCount(table, rows);
    });
}

std::pair<std::int32_t, long> Merge::keyAndCountOf(const QString& table, long count, const Variant& firstKey,
                                                   const Variant& exportedCertificate,
                                                   const std::function<std::pair<std::int32_t, long>()>& overRows) {
    if (!rowsKeyed(table)) return {static_cast<std::int32_t>(rules::idOf(exportedCertificate).value_or(0)), count};
    if (count == 1 && rules::childTables(table).isEmpty()) {
        if (firstKey.isNull() || firstKey.isEmpty())
            throw VbError(err::InvalidUseOfNull, QStringLiteral("Invalid use of Null (a row without CERT_KEY)"));
        return {certkey::crc(QString::number(firstKey.toLong())), count};
    }
    if (count > 0) return overRows();
    return {0, count};
}

void Merge::writeNote(const QString& table, const ImportedRow& lea) {
    if (!m_lookups.fileHas(QStringLiteral("TRUV_FORM_NOTES"))) return;
    if (!m_notes) {
        m_notes.emplace();
        db::Statement& all = kept(m_file,
                              QStringLiteral("SELECT COUNTY_ID, SCHOOL_DISTRICT_ID, SCHOOL_ID, UPPER(FORM_NAME) FROM "
                                             "TRUV_FORM_NOTES WHERE FISCAL_YEAR = ? AND PERIOD_ID = ?"),
                              {Variant(m_scope.year), Variant(m_scope.period)});
        while (all.next()) {
            m_anyNote = true;
            const auto c = idOf(all.value(0)), d = idOf(all.value(1)), s = idOf(all.value(2));
            const Variant name = all.value(3);
            if (c && d && s && name.isString()) m_notes->insert({*c, *d, *s, name.rawString()});
        }
        all.finish();
    }
    // A note of a whole-number LEA that the file's list lacks is not there;
    // a file with no note of the year and period has none to write.
    if (!m_anyNote) return;
    {
        const auto c = idOf(lea.c), d = idOf(lea.d), s = idOf(lea.s);
        if (c && d && s && !m_notes->count({*c, *d, *s, table})) return;
    }
    const db::Params noteKey{lea.c, lea.d, lea.s, Variant(m_scope.year), Variant(m_scope.period), Variant(table)};
    static const QString noteWhere = QStringLiteral(" WHERE COUNTY_ID = ? AND SCHOOL_DISTRICT_ID = ? AND SCHOOL_ID = ? "
                                                    "AND FISCAL_YEAR = ? AND PERIOD_ID = ? AND UPPER(FORM_NAME) = ?");
    db::Statement& note = use(m_noteRead, m_file,
                          [&] { return QStringLiteral("SELECT FORM_NOTE FROM TRUV_FORM_NOTES") + noteWhere; }, noteKey);
    if (!note.next()) return;
    const Variant text = note.value(0);
    note.finish();
    db::Params noteUpdate{text};
    noteUpdate.insert(noteUpdate.end(), noteKey.begin(), noteKey.end());
    if (kept(m_working, QStringLiteral("UPDATE main.TRUV_FORM_NOTES SET FORM_NOTE = ?") + noteWhere, noteUpdate).run() == 0)
        kept(m_working,
             QStringLiteral("INSERT INTO main.TRUV_FORM_NOTES (COUNTY_ID, SCHOOL_DISTRICT_ID, SCHOOL_ID, FISCAL_YEAR, "
                            "PERIOD_ID, FORM_NAME, FORM_NOTE) VALUES (?, ?, ?, ?, ?, ?, ?)"),
             {lea.c, lea.d, lea.s, Variant(m_scope.year), Variant(m_scope.period), Variant(table), text})
            .run();
    const auto c = idOf(lea.c), d = idOf(lea.d), s = idOf(lea.s);
    if (c && d && s) m_notesWritten.insert({*c, *d, *s, table});
}

void Merge::stored(const QString& table, const ImportedRow& r, bool checkedAgain) {
    // The forms the file brought keep the status their rows came with: a
    // dependent form imported together with the form it reads arrives
    // checked (or not) as its installation left it, unless that form is
    // checked again here.
    const auto c = idOf(r.c), d = idOf(r.d), s = idOf(r.s), y = idOf(r.y), p = idOf(r.p);
    const auto form = idOf(m_lookups.formNo(table));
    if (!c || !d || !s || !y || !p || !form) return;
    (checkedAgain ? m_checkedAgain : m_asExported)
        .push_back({static_cast<std::int32_t>(*form), static_cast<std::int32_t>(*c), static_cast<std::int32_t>(*d),
                    static_cast<std::int32_t>(*s), static_cast<std::int32_t>(*y), static_cast<std::int32_t>(*p)});
}

ImportedForms::Stored Merge::importedKeys() {
    // Each set is made from its keys in order.
    const auto inOrder = [](std::vector<formstatus::FormKey>& keys) {
        std::sort(keys.begin(), keys.end());
        return std::set<formstatus::FormKey>(keys.begin(), keys.end());
    };
    return {inOrder(m_asExported), inOrder(m_checkedAgain)};
}

}  // namespace pd::exchange::merge
