// The merge of an accepted certified data file into the working database.

#include "exchange/CertifiedImport.h"
#include "exchange/CertifiedImportRules.h"

#include "entry_screen_services/CertKeys.h"
#include "entry_screen_services/KeyClauses.h"
#include "foundation/WaitMessage.h"
#include "foundation/clsGlobalParam.h"
#include "platform/db/Catalog.h"
#include "platform/db/Recordset.h"
#include "platform/db/Storage.h"

#include <QLocale>

#include <map>
#include <set>
#include <tuple>

namespace pd::exchange {

namespace rules {

namespace {
const QStringList kDistrictWide = {QStringLiteral("BRL_SD_CSP_NEW"), QStringLiteral("BRL_SD_NSCHS_ADA"),
                                   QStringLiteral("BRL_SD_NSES_ADA"), QStringLiteral("BRL_SD_NSHS_ADA"),
                                   QStringLiteral("GATE_ALL"),       QStringLiteral("ROCPSCHOOL"),
                                   QStringLiteral("SELPAADAALLOC"),  QStringLiteral("SPEDTAXALLOC")};
}  // namespace

bool isDistrictWideForm(const QString& group) { return kDistrictWide.contains(group.toUpper()); }

QStringList childTables(const QString& group) {
    const QString g = group.toUpper();
    if (g == QLatin1String("INFANTFUNDING"))
        return {QStringLiteral("INFANTFUNDINGALLOCATION"), QStringLiteral("INFANTFUNDINGTRANSFER")};
    if (g == QLatin1String("ATTCSBGCOE")) return {QStringLiteral("ATTCSBGCOEADA")};
    if (g == QLatin1String("ATTCOE")) return {QStringLiteral("AECOE")};
    return {};
}

bool childKeyedBySchool(const QString& childTable) { return childTable.toUpper() != QLatin1String("AECOE"); }

QString groupTable(db::Connection& working, const QString& group) {
    if (group.trimmed().isEmpty()) return QString();
    const Variant name = working.scalar(
        QStringLiteral("SELECT FORM_NAME FROM QTV_TRUV_FORMS WHERE UPPER(FORM_NAME) = UPPER(?)"), {Variant(group)});
    if (name.isEmpty() || name.isNull()) return QString();
    const QString table = name.toString().toUpper();
    return hasTable(working, table) ? table : QString();
}

std::optional<std::set<Lea>> declaredLeas(db::Connection& file) {
    std::set<Lea> leas;
    db::Recordset rs;
    rs.open(QStringLiteral("SELECT COUNTY_ID, SCHOOL_DISTRICT_ID, SCHOOL_ID FROM LEA_FORMS_STATUS"), file);
    for (; !rs.EOF(); rs.moveNext()) {
        const auto c = idOf(rs.field(0).value()), d = idOf(rs.field(1).value()), s = idOf(rs.field(2).value());
        if (!c || !d || !s) return std::nullopt;
        leas.insert({*c, *d, *s});
    }
    return leas;
}

namespace {

struct Declared {
    std::set<Lea> leas;
    std::set<std::pair<qint64, qint64>> districts;
};

enum class LeaRule { Exact, WholeDistrict, Any };

// Reads the five scope columns of every row of a table and tests each.
bool rowsPass(db::Connection& file, const QString& table, const ImportScope& scope, const Declared& declared,
              LeaRule rule) {
    db::Recordset rs;
    rs.open(QStringLiteral("SELECT COUNTY_ID, SCHOOL_DISTRICT_ID, SCHOOL_ID, FISCAL_YEAR, PERIOD_ID FROM ") +
                db::detail::quoteIdent(table),
            file);
    for (; !rs.EOF(); rs.moveNext()) {
        const auto c = idOf(rs.field(0).value()), d = idOf(rs.field(1).value()), s = idOf(rs.field(2).value()),
                   y = idOf(rs.field(3).value()), p = idOf(rs.field(4).value());
        if (!c || !d || !s || !y || !p) return false;
        if (*y != scope.year || *p != scope.period) return false;
        if (rule == LeaRule::WholeDistrict && !declared.districts.count({*c, *d})) return false;
        if (rule == LeaRule::Exact && !declared.leas.count({*c, *d, *s})) return false;
    }
    return true;
}

}  // namespace

bool rowsWithinDeclaredScope(db::Connection& file, db::Connection& working, const ImportScope& scope) {
    Declared declared;
    const auto leas = declaredLeas(file);
    if (!leas) return false;
    declared.leas = *leas;
    for (const Lea& l : declared.leas) declared.districts.insert({std::get<0>(l), std::get<1>(l)});
    if (!rowsPass(file, QStringLiteral("EXPORT_FILE_INFO"), scope, declared, LeaRule::Exact)) return false;

    // The groups the merge takes, their tables and their status rows.
    db::Recordset info;
    info.open(QStringLiteral("SELECT FORM_GROUP_NAME, COUNTY_ID, SCHOOL_DISTRICT_ID, SCHOOL_ID FROM EXPORT_FILE_INFO"),
              file);
    std::set<QString> checked;
    std::set<std::tuple<QString, std::optional<qint64>, std::optional<qint64>, std::optional<qint64>>> pairs;
    for (; !info.EOF(); info.moveNext()) {
        const Variant groupValue = info.field(0).value();
        const QString table = groupTable(working, groupValue.isNull() ? QString() : groupValue.toString());
        if (table.isEmpty()) continue;
        // A pair the file lists again has been checked.
        if (!pairs.insert({table, idOf(info.field(1).value()), idOf(info.field(2).value()), idOf(info.field(3).value())})
                 .second)
            continue;
        const Variant formNo =
            working.scalar(QStringLiteral("SELECT FORM_NO FROM QTV_TRUV_FORMS WHERE UPPER(FORM_NAME) = ?"), {Variant(table)});
        if (file.scalar(QStringLiteral("SELECT COUNT(*) FROM LEA_FORMS_STATUS WHERE COUNTY_ID = ? AND "
                                       "SCHOOL_DISTRICT_ID = ? AND SCHOOL_ID = ? AND FISCAL_YEAR = ? AND "
                                       "PERIOD_ID = ? AND FORM_NO = ?"),
                        {info.field(1).value(), info.field(2).value(), info.field(3).value(), Variant(scope.year),
                         Variant(scope.period), formNo})
                .toLong() == 0)
            return false;
        if (checked.count(table)) continue;
        checked.insert(table);
        QStringList tables{table};
        tables << childTables(table);
        for (const QString& t : tables) {
            if (!hasTable(working, t)) continue;
            if (!hasTable(file, t) || !sameColumns(file, working, t)) return false;
            const bool wholeDistrict = t == table ? (isDistrictWideForm(t) || t == QLatin1String("GATE"))
                                                  : !childKeyedBySchool(t);
            if (!rowsPass(file, t, scope, declared, wholeDistrict ? LeaRule::WholeDistrict : LeaRule::Exact))
                return false;
        }
    }
    for (const char* t : {"TRUV_FORM_NOTES", "TruvLeaNotes", "ImportContactInfo"}) {
        const QString table = QString::fromLatin1(t);
        if (hasTable(file, table) && !rowsPass(file, table, scope, declared, LeaRule::Any)) return false;
    }
    return true;
}

}  // namespace rules

namespace {

using rules::idOf;

const QString kCrLf = QStringLiteral("\r\n");

struct ImportedRow {
    QString group;
    Variant c, d, s, y, p;
};

// A merged pair: the group's table and the LEA (the year and period are the
// scope's; the checks have refused a file with any other).
std::tuple<QString, std::optional<qint64>, std::optional<qint64>, std::optional<qint64>> pairKey(const ImportedRow& r) {
    return {r.group, idOf(r.c), idOf(r.d), idOf(r.s)};
}

class Merge {
public:
    Merge(db::Connection& file, db::Connection& working, const ImportScope& scope, const QDateTime& when,
          const OverwriteQuestion& ask)
        : m_file(file), m_working(working), m_scope(scope), m_when(DateValue::fromDateTime(when)), m_ask(ask) {
        m_catalog.setActiveConnection(&working);
        m_declared = rules::declaredLeas(file).value_or(std::set<rules::Lea>{});
    }

    MergeResult run();

private:
    // Statement tail and parameters that select an LEA's rows of a group.
    QString groupRows(const QString& table, const ImportedRow& lea, db::Params* params) const;
    void mergeRecord(const QString& table, db::Recordset& source, bool firstRow, const QString& display);
    void copyChildren(const QString& table, db::Recordset& lastSource);
    void writeStatus(const QString& table, const ImportedRow& lea, int ecType, bool hadLocalRows);
    std::pair<std::int32_t, long> groupKeyAndCount(const QString& table, db::Recordset& rows);
    void resetDependentCheckDates();
    void copyLeaNotes();
    void copyContacts();
    void upsertByLea(const QString& table, db::Recordset& source, const QStringList& keys);
    // The columns that match a file's row with a working row: the table's
    // primary key, or its unique index where the table declares no primary key.
    const QStringList& keyColumns(const QString& table) {
        auto it = m_keys.find(table);
        if (it == m_keys.end()) {
            const QStringList keys = m_catalog.rowKey(table);
            if (keys.isEmpty())
                throw VbError(3251, QStringLiteral("The table %1 has no primary key or unique index.").arg(table));
            it = m_keys.emplace(table, keys).first;
        }
        return it->second;
    }
    // " K1 IS ? AND K2 IS ? ..." over the table's key, with the source row's
    // key values appended to params.
    QString keyMatch(const QString& table, db::Recordset& source, db::Params* params) {
        QStringList terms;
        for (const QString& k : keyColumns(table)) {
            terms << db::detail::quoteIdent(k) + QStringLiteral(" IS ?");
            params->push_back(source.value(k));
        }
        return terms.join(QStringLiteral(" AND "));
    }
    // Finds the local row with the source row's key values, or adds one.
    bool writeRowLike(const QString& table, db::Recordset& source);

    db::Connection& m_file;
    db::Connection& m_working;
    const ImportScope& m_scope;
    DateValue m_when;
    const OverwriteQuestion& m_ask;
    db::Catalog m_catalog;
    int m_answer = 6;
    int m_copied = 0, m_overwritten = 0;
    int m_totalCopied = 0, m_totalOverwritten = 0;
    std::vector<ImportedRow> m_imported;
    std::set<rules::Lea> m_declared;
    std::map<QString, QStringList> m_keys;
    std::set<std::tuple<QString, std::optional<qint64>, std::optional<qint64>, std::optional<qint64>>> m_merged;
    clsGlobalParam m_context;
};

QString Merge::groupRows(const QString& table, const ImportedRow& lea, db::Params* params) const {
    QString where;
    if (rules::isDistrictWideForm(table)) {
        where = QStringLiteral(" WHERE COUNTY_ID = ? AND SCHOOL_DISTRICT_ID = ?");
        *params = {lea.c, lea.d};
    } else if (table == QLatin1String("GATE")) {
        const bool own = idOf(lea.c) == m_scope.county && idOf(lea.d) == m_scope.district;
        // The logon's own district takes its rows and those of the schools of
        // the county's other districts.
        where = own ? QStringLiteral(" WHERE COUNTY_ID = ? AND (SCHOOL_DISTRICT_ID = ? OR SCHOOL_ID <> 0)")
                    : QStringLiteral(" WHERE COUNTY_ID = ? AND SCHOOL_DISTRICT_ID = ?");
        *params = {lea.c, lea.d};
    } else {
        where = QStringLiteral(" WHERE COUNTY_ID = ? AND SCHOOL_DISTRICT_ID = ? AND SCHOOL_ID = ?");
        *params = {lea.c, lea.d, lea.s};
    }
    where += QStringLiteral(" AND FISCAL_YEAR = ? AND PERIOD_ID = ?");
    params->push_back(Variant(m_scope.year));
    params->push_back(Variant(m_scope.period));
    return QStringLiteral("SELECT * FROM ") + db::detail::quoteIdent(table) + where;
}

bool Merge::writeRowLike(const QString& table, db::Recordset& source) {
    db::Params params;
    const QString match = keyMatch(table, source, &params);
    db::Recordset local;
    local.open(QStringLiteral("SELECT * FROM ") + db::detail::quoteIdent(table) + QStringLiteral(" WHERE ") + match,
               m_working, params);
    const bool existed = !local.EOF();
    if (!existed) local.addNew();
    // The whole row in one statement: every column by name, keys and CERT_KEY
    // included (the file's table has the working table's columns).
    for (int i = 0; i < source.fieldCount(); ++i) local.setValue(source.fieldInfo(i).name, source.field(i).value());
    if (!existed) local.update();
    local.updateBatch(&m_working);
    return existed;
}

void Merge::mergeRecord(const QString& table, db::Recordset& source, bool firstRow, const QString& display) {
    db::Params params;
    const QString match = keyMatch(table, source, &params);
    const bool exists = m_working
                            .scalar(QStringLiteral("SELECT COUNT(*) FROM ") + db::detail::quoteIdent(table) +
                                        QStringLiteral(" WHERE ") + match,
                                    params)
                            .toLong() > 0;
    if (exists && (m_answer == 6 || m_answer == 7) && firstRow)
        m_answer = m_ask(QStringLiteral("Record for ") + display + QStringLiteral(" already exists, Overwrite?"),
                         QStringLiteral("Import"));
    if (m_answer != 6 && m_answer != 1) return;
    if (writeRowLike(table, source))
        ++m_overwritten;
    else
        ++m_copied;
}

void Merge::copyChildren(const QString& table, db::Recordset& lastSource) {
    for (const QString& child : rules::childTables(table)) {
        if (!hasTable(m_working, child)) continue;
        QString where = QStringLiteral(" WHERE COUNTY_ID = ? AND SCHOOL_DISTRICT_ID = ? AND FISCAL_YEAR = ? AND PERIOD_ID = ?");
        db::Params params{lastSource.value(QStringLiteral("COUNTY_ID")),
                          lastSource.value(QStringLiteral("SCHOOL_DISTRICT_ID")),
                          lastSource.value(QStringLiteral("FISCAL_YEAR")), lastSource.value(QStringLiteral("PERIOD_ID"))};
        if (rules::childKeyedBySchool(child)) {
            where += QStringLiteral(" AND SCHOOL_ID = ?");
            params.push_back(lastSource.value(QStringLiteral("SCHOOL_ID")));
        }
        db::Recordset rows;
        rows.open(QStringLiteral("SELECT * FROM ") + db::detail::quoteIdent(child) + where, m_file, params);
        for (; !rows.EOF(); rows.moveNext()) {
            if (writeRowLike(child, rows))
                ++m_overwritten;
            else
                ++m_copied;
        }
    }
}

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
        part.open(QStringLiteral("SELECT * FROM ") + db::detail::quoteIdent(child) +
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

void Merge::writeStatus(const QString& table, const ImportedRow& lea, int ecType, bool hadLocalRows) {
    db::Params params;
    db::Recordset rows;
    rows.open(groupRows(table, lea, &params), m_working, params);
    const Variant formNo = m_working.scalar(
        QStringLiteral("SELECT FORM_NO FROM QTV_TRUV_FORMS WHERE UPPER(FORM_NAME) = ?"), {Variant(table)});
    const db::Params statusKey{formNo, lea.c, lea.d, lea.s, Variant(m_scope.year), Variant(m_scope.period)};
    const QString where = QStringLiteral(" WHERE FORM_NO = ? AND COUNTY_ID = ? AND SCHOOL_DISTRICT_ID = ? AND "
                                         "SCHOOL_ID = ? AND FISCAL_YEAR = ? AND PERIOD_ID = ?");
    db::Recordset exported;
    exported.open(QStringLiteral("SELECT * FROM LEA_FORMS_STATUS") + where, m_file, statusKey);
    if (exported.EOF()) throw VbError(3021, QStringLiteral("The file has no status row of %1.").arg(table));
    // A worksheet whose rows carry no record keys has no group key to compute
    // again: its certificate number is the one its status row brings.
    const bool rowsKeyed = rules::tableColumns(m_working, table).contains(QStringLiteral("CERT_KEY"));
    const auto [key, count] =
        rowsKeyed ? groupKeyAndCount(table, rows)
                  : std::pair<std::int32_t, long>{
                        static_cast<std::int32_t>(
                            rules::idOf(exported.value(QStringLiteral("CERTIFICATE_NUMBER"))).value_or(0)),
                        rows.recordCount()};

    m_working.execute(QStringLiteral("INSERT OR IGNORE INTO LEA_FORMS_STATUS (FORM_NO, COUNTY_ID, SCHOOL_DISTRICT_ID, "
                                     "SCHOOL_ID, FISCAL_YEAR, PERIOD_ID) VALUES (?, ?, ?, ?, ?, ?)"),
                      statusKey);
    QString sets = QStringLiteral("CERTIFICATE_NUMBER = ?, NUM_RECORD = ?");
    db::Params values{Variant(key), Variant(static_cast<std::int32_t>(count))};
    if (ecType == 2 && hadLocalRows) {
        sets += QStringLiteral(", LAST_EDIT_CHECK_DATE = NULL, LAST_MODIFIED_DATE = ?");
        values.push_back(Variant(m_when));
    } else {
        sets += QStringLiteral(", NUM_ERROR = 0, NUM_WARNING = 0, LAST_EDIT_CHECK_DATE = ?, LAST_MODIFIED_DATE = ?");
        values.push_back(exported.value(QStringLiteral("LAST_EDIT_CHECK_DATE")));
        values.push_back(exported.value(QStringLiteral("LAST_MODIFIED_DATE")));
    }
    sets += QStringLiteral(", LAST_IMPORT_DATE = ?, PY_REASON_CODE = ?, PY_CORRECTION_NOTE = ?, PY_FORMS_CORRECTED = ?");
    values.push_back(Variant(m_when));
    values.push_back(exported.value(QStringLiteral("PY_REASON_CODE")));
    values.push_back(exported.value(QStringLiteral("PY_CORRECTION_NOTE")));
    values.push_back(exported.value(QStringLiteral("PY_FORMS_CORRECTED")));
    values.insert(values.end(), statusKey.begin(), statusKey.end());
    m_working.execute(QStringLiteral("UPDATE LEA_FORMS_STATUS SET ") + sets + where, values);

    // The form's note.
    if (!hasTable(m_file, QStringLiteral("TRUV_FORM_NOTES"))) return;
    const db::Params noteKey{lea.c, lea.d, lea.s, Variant(m_scope.year), Variant(m_scope.period), Variant(table)};
    const QString noteWhere = QStringLiteral(" WHERE COUNTY_ID = ? AND SCHOOL_DISTRICT_ID = ? AND SCHOOL_ID = ? AND "
                                             "FISCAL_YEAR = ? AND PERIOD_ID = ? AND UPPER(FORM_NAME) = ?");
    db::Recordset note;
    note.open(QStringLiteral("SELECT FORM_NOTE FROM TRUV_FORM_NOTES") + noteWhere, m_file, noteKey);
    if (note.EOF()) return;
    const Variant text = note.field(0).value();
    db::Params update{text};
    update.insert(update.end(), noteKey.begin(), noteKey.end());
    if (m_working.execute(QStringLiteral("UPDATE TRUV_FORM_NOTES SET FORM_NOTE = ?") + noteWhere, update) == 0)
        m_working.execute(QStringLiteral("INSERT INTO TRUV_FORM_NOTES (COUNTY_ID, SCHOOL_DISTRICT_ID, SCHOOL_ID, "
                                         "FISCAL_YEAR, PERIOD_ID, FORM_NAME, FORM_NOTE) VALUES (?, ?, ?, ?, ?, ?, ?)"),
                          {lea.c, lea.d, lea.s, Variant(m_scope.year), Variant(m_scope.period), Variant(table), text});
}

void Merge::resetDependentCheckDates() {
    const QString head = QStringLiteral("UPDATE LEA_FORMS_STATUS SET LAST_EDIT_CHECK_DATE = NULL WHERE NUM_RECORD > 0 "
                                        "AND COUNTY_ID = ? AND SCHOOL_DISTRICT_ID = ? AND FISCAL_YEAR = ?");
    for (const ImportedRow& r : m_imported) {
        const QString g = r.group;
        const auto p = idOf(r.p).value_or(0);
        const db::Params district{r.c, r.d, r.y};
        db::Params school = district;
        school.push_back(r.s);
        auto run = [&](const QString& tail, db::Params params, const std::vector<Variant>& more) {
            params.insert(params.end(), more.begin(), more.end());
            m_working.execute(head + tail, params);
        };
        if (g == QLatin1String("ATT_SD")) {
            for (int form : {110, 111, 112, 95})
                run(QStringLiteral(" AND PERIOD_ID = ? AND FORM_NO = ?"), district, {r.p, Variant(form)});
        } else if (g == QLatin1String("INFANTFUNDING")) {
            if (p == 1)
                run(QStringLiteral(" AND SCHOOL_ID = ? AND FORM_NO = 102 AND PERIOD_ID IN (2, 3)"), school, {});
            else if (p == 2)
                run(QStringLiteral(" AND SCHOOL_ID = ? AND FORM_NO = 102 AND PERIOD_ID = 3"), school, {});
        } else if (g == QLatin1String("ATT_CS_BG_U") || g == QLatin1String("ATT_CS_RL") ||
                   g == QLatin1String("ATTCSBGCOE")) {
            const int annualForm = g == QLatin1String("ATT_CS_BG_U") ? 45 : g == QLatin1String("ATT_CS_RL") ? 41 : 49;
            if (p == 2)
                run(QStringLiteral(" AND SCHOOL_ID = ? AND PERIOD_ID = 3 AND FORM_NO = ?"), school, {Variant(annualForm)});
            if (g == QLatin1String("ATT_CS_BG_U"))
                run(QStringLiteral(" AND SCHOOL_ID = ? AND PERIOD_ID = ? AND FORM_NO = 50"), school, {r.p});
        } else if (g == QLatin1String("ATTCOE")) {
            run(QStringLiteral(" AND PERIOD_ID = ? AND FORM_NO = 95"), district, {r.p});
        }
    }
}

// Copies the named columns of each source row into the working row of the same
// LEA, year and period, adding the row when there is none.
void Merge::upsertByLea(const QString& table, db::Recordset& source, const QStringList& columns) {
    const QStringList workingColumns = rules::tableColumns(m_working, table);
    QStringList names;
    for (const QString& c : columns)
        if (source.hasField(c) && workingColumns.contains(c.toUpper())) names << c;
    static const QStringList keys = {QStringLiteral("COUNTY_ID"), QStringLiteral("SCHOOL_DISTRICT_ID"),
                                     QStringLiteral("SCHOOL_ID"), QStringLiteral("FISCAL_YEAR"),
                                     QStringLiteral("PERIOD_ID")};
    QStringList keyTerms;
    for (const QString& k : keys) keyTerms << k + QStringLiteral(" = ?");
    const QString keyWhere = keyTerms.join(QStringLiteral(" AND "));
    for (; !source.EOF(); source.moveNext()) {
        // Only rows of the LEAs the file declares are copied.
        const auto c = idOf(source.value(keys[0])), d = idOf(source.value(keys[1])), s = idOf(source.value(keys[2]));
        if (!c || !d || !s || !m_declared.count({*c, *d, *s})) continue;
        db::Params keyValues;
        for (const QString& k : keys) keyValues.push_back(source.value(k));
        bool exists = m_working.scalar(QStringLiteral("SELECT COUNT(*) FROM ") + table + QStringLiteral(" WHERE ") + keyWhere,
                                       keyValues)
                          .toLong() > 0;
        if (!exists) {
            m_working.execute(QStringLiteral("INSERT INTO ") + table + QStringLiteral(" (") + keys.join(QStringLiteral(", ")) +
                                  QStringLiteral(") VALUES (?, ?, ?, ?, ?)"),
                              keyValues);
        }
        if (names.isEmpty()) continue;
        QStringList sets;
        db::Params values;
        for (const QString& n : names) {
            sets << db::detail::quoteIdent(n) + QStringLiteral(" = ?");
            values.push_back(source.value(n));
        }
        values.insert(values.end(), keyValues.begin(), keyValues.end());
        m_working.execute(QStringLiteral("UPDATE ") + table + QStringLiteral(" SET ") + sets.join(QStringLiteral(", ")) +
                              QStringLiteral(" WHERE ") + keyWhere,
                          values);
    }
}

void Merge::copyLeaNotes() {
    if (!hasTable(m_file, QStringLiteral("TruvLeaNotes"))) return;
    db::Recordset rows;
    rows.open(QStringLiteral("SELECT * FROM TruvLeaNotes"), m_file);
    upsertByLea(QStringLiteral("TruvLeaNotes"), rows,
                {QStringLiteral("SCHOOL_DISTRICT_NAME"), QStringLiteral("SCHOOL_NAME"), QStringLiteral("Qn1"),
                 QStringLiteral("Qn1Comments"), QStringLiteral("Qn2"), QStringLiteral("Qn2Comments"), QStringLiteral("Qn3"),
                 QStringLiteral("Qn3Comments"), QStringLiteral("Qn4"), QStringLiteral("Qn4Comments")});
}

void Merge::copyContacts() {
    if (!hasTable(m_file, QStringLiteral("ImportContactInfo"))) return;
    QString where;
    db::Params params;
    switch (m_scope.logonUserGroup) {
    case 2: where = QStringLiteral(" WHERE COUNTY_ID = ?"); params = {Variant(m_scope.county)}; break;
    case 3: where = QStringLiteral(" WHERE SCHOOL_DISTRICT_ID = ?"); params = {Variant(m_scope.district)}; break;
    case 4: where = QStringLiteral(" WHERE SCHOOL_ID = ?"); params = {Variant(m_scope.school)}; break;
    case 5: break;   // every row: the acceptance checks kept them to the SELPA's declared LEAs
    default: return;  // a county auditor copies no contact
    }
    db::Recordset rows;
    rows.open(QStringLiteral("SELECT * FROM ImportContactInfo") + where, m_file, params);
    upsertByLea(QStringLiteral("ImportContactInfo"), rows,
                {QStringLiteral("SCHOOL_DISTRICT_NAME"), QStringLiteral("SCHOOL_NAME"), QStringLiteral("CERTIFIED_DATE"),
                 QStringLiteral("CONTACT"), QStringLiteral("PHONE"), QStringLiteral("FAX"), QStringLiteral("EMAIL")});
}

MergeResult Merge::run() {
    MergeResult result;
    QString log;
    db::Recordset list;
    list.open(QStringLiteral("SELECT FORM_GROUP_NAME, COUNTY_ID, SCHOOL_DISTRICT_ID, SCHOOL_ID, FISCAL_YEAR, PERIOD_ID "
                             "FROM EXPORT_FILE_INFO ORDER BY FORM_GROUP_NAME, COUNTY_ID, SCHOOL_DISTRICT_ID, SCHOOL_ID"),
              m_file);
    QString currentGroup;
    QString display;
    bool started = false;
    bool firstRow = true;
    const auto paragraph = [&] {
        log += QStringLiteral("Import Group: ") + display + kCrLf;
        if (m_copied == 0 && m_overwritten == 0) log += QStringLiteral("\tProgram Skipped.") + kCrLf;
        log += QStringLiteral("\tNumber of Records Copied = %1").arg(m_copied) + kCrLf;
        log += QStringLiteral("\tNumber of Records Overwritten = %1").arg(m_overwritten) + kCrLf + kCrLf;
        m_totalCopied += m_copied;
        m_totalOverwritten += m_overwritten;
        m_copied = m_overwritten = 0;
    };

    for (; !list.EOF(); list.moveNext()) {
        const Variant groupValue = list.field(0).value();
        const QString group = groupValue.isNull() ? QString() : groupValue.toString();
        if (!started || group.toUpper() != currentGroup.toUpper()) {
            if (started) paragraph();
            started = true;
            currentGroup = group;
            firstRow = true;
            const Variant name = m_working.scalar(
                QStringLiteral("SELECT FORM_DISPLAY_NAME FROM QTV_TRUV_FORMS WHERE UPPER(FORM_NAME) = UPPER(?)"),
                {Variant(group)});
            display = name.isEmpty() || name.isNull() ? QString() : name.toString();
        }
        const QString table = rules::groupTable(m_working, group);
        if (table.isEmpty()) continue;
        ImportedRow lea{table, list.field(1).value(), list.field(2).value(), list.field(3).value(),
                        list.field(4).value(), list.field(5).value()};
        // Each pair is merged once, however often the file lists it.
        if (!m_merged.insert(pairKey(lea)).second) continue;
        reportProgress(QStringLiteral("Importing ") + display);

        db::Params params;
        const QString select = groupRows(table, lea, &params);
        db::Recordset source;
        source.open(select, m_file, params);
        if (source.EOF()) continue;

        const int ecType = GetFormECtype(table);
        bool hadLocalRows = false;
        if (ecType == 2) {
            db::Recordset local;
            local.open(select, m_working, params);
            hadLocalRows = !local.EOF();
        }
        for (; !source.EOF(); source.moveNext()) {
            mergeRecord(table, source, firstRow, display);
            firstRow = false;
        }
        if (m_answer != 6 && m_answer != 1) continue;
        source.moveLast();
        copyChildren(table, source);
        writeStatus(table, lea, ecType, hadLocalRows);
        m_imported.push_back(lea);
    }
    if (started) paragraph();

    resetDependentCheckDates();
    copyLeaNotes();
    copyContacts();
    result.ok = true;
    result.log = log;
    result.copied = m_totalCopied;
    result.overwritten = m_totalOverwritten;
    return result;
}

}  // namespace

int GetFormECtype(const QString& tableName) {
    static const QStringList two = {"ATT_SD_BS", "BRL_SD_NSCHS_ADA", "BRL_SD_NSES_ADA", "BRL_SD_NSHS_ADA", "CS_BA",
                                    "ATT_CS_BG_U", "ROCPSCHOOL", "ATTCSBGCOE", "INFANTFUNDING", "SECOSTPOOL",
                                    "SPEDTAXALLOC", "ATTCOECHCCSE", "ATTCOE"};
    static const QStringList three = {"ATT_SD", "ATT_SD_SUPP", "ATT_CS_RL", "SCICS", "CHARTERREVENUELIMITK12",
                                      "HIGHRISKYOUTH", "SE_SDCOE_ROCPH"};
    const QString name = tableName.toUpper();
    if (two.contains(name)) return 2;
    if (three.contains(name)) return 3;
    return 1;
}

MergeResult mergeCertifiedFile(db::Connection& file, db::Connection& working, const ImportScope& scope,
                               const QDateTime& importTime, const OverwriteQuestion& ask) {
    MergeResult result;
    try {
        db::Transaction transaction(working);
        Merge merge(file, working, scope, importTime, ask);
        result = merge.run();
        transaction.commit();
    } catch (const VbError& e) {
        result = MergeResult{};
        result.busy = db::isDatabaseBusy(e);
        result.error = QStringLiteral("%1: %2").arg(e.number()).arg(e.description());
    } catch (const std::exception& e) {
        result = MergeResult{};
        result.error = QString::fromUtf8(e.what());
    }
    return result;
}

QString importLogText(const QDateTime& importTime, const QString& chosenName, const QString& mergeLog) {
    const QLocale c = QLocale::c();
    return QStringLiteral("Import Date & Time: ") + c.toString(importTime.date(), QStringLiteral("MMM-dd-yyyy")) +
           QStringLiteral("  ") + c.toString(importTime.time(), QStringLiteral("HH:mm:ss")) + kCrLf + kCrLf +
           QStringLiteral("Certified Data FileName: ") + chosenName + kCrLf + kCrLf + mergeLog + kCrLf +
           QStringLiteral("Import Operation Completed.");
}

QString importCriteriaText() {
    return QStringLiteral("The file selected for import failed due to one or more of the following import criteria: ") +
           kCrLf + QStringLiteral("1. Invalid LEA / Charter / Period has been selected") + kCrLf +
           QStringLiteral("2. Insufficient information in the import file") + kCrLf +
           QStringLiteral("3. Corrupted Data in the import file") + kCrLf;
}

}  // namespace pd::exchange
