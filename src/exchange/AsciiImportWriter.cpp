#include "exchange/AsciiImport.h"

#include "entry_screen_services/CertKeys.h"
#include "entry_screen_services/FormTables.h"
#include "entry_screen_services/FormChange.h"
#include "entry_screen_services/FormStatus.h"
#include "entry_screen_services/SaveCalculation.h"
#include "entry_screen_services/KeyClauses.h"
#include "exchange/AsciiImportRows.h"
#include "exchange/AsciiLine.h"
#include "exchange/ExportLists.h"
#include "exchange/ImportedValues.h"
#include "exchange/SqlRows.h"
#include "foundation/clsGlobalParam.h"
#include "foundation/clsMyAdoUtils.h"
#include "foundation/clsTableCols.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/db/Statement.h"
#include "platform/db/Storage.h"
#include "platform/db/TypeMap.h"
#include "platform/runtime/KeyBytesMap.h"
#include "platform/runtime/VbError.h"

#include <QDateTime>
#include <QHash>

#include <functional>
#include <memory>
#include <set>

// The ASCII import's save: the checked rows written in one transaction, with
// the overwrite question, each form's Save calculation, the certificate and
// group keys, and the status row of every LEA written.

namespace pd::exchange {

using namespace asciiimport;

// ----- the save -----

namespace {

// Whether the runtime writes the number a text stands for (a Double or a
// Decimal) as that very text: a minus sign only before a value other than
// zero, no leading zero, no trailing zero after the point, at most 15
// significant digits and no more than three zeros between the point and the
// first of them (smaller numbers are written with an exponent).
bool numberPrintsAsWritten(QStringView text) {
    const qsizetype n = text.size();
    const auto digit = [&](qsizetype i) { return text.at(i) >= QLatin1Char('0') && text.at(i) <= QLatin1Char('9'); };
    qsizetype i = n > 0 && text.at(0) == QLatin1Char('-') ? 1 : 0;
    const qsizetype whole = i;
    while (i < n && digit(i)) ++i;
    const qsizetype wholeDigits = i - whole;
    if (wholeDigits == 0 || wholeDigits > 15 || (wholeDigits > 1 && text.at(whole) == QLatin1Char('0'))) return false;
    if (i == n) return !(whole == 1 && text.at(1) == QLatin1Char('0'));  // "-0" is written "0"
    if (text.at(i) != QLatin1Char('.')) return false;
    const qsizetype fraction = ++i;
    while (i < n && digit(i)) ++i;
    if (i != n || i == fraction || text.at(n - 1) == QLatin1Char('0')) return false;
    if (text.at(whole) != QLatin1Char('0')) return wholeDigits + (n - fraction) <= 15;
    qsizetype zeros = 0;
    while (text.at(fraction + zeros) == QLatin1Char('0')) ++zeros;
    return zeros <= 3 && n - fraction - zeros <= 15;
}

// Finds, removes and writes the rows of one table by their key. Its statements
// are made once for the whole save and kept prepared by the connection. The
// certificate key of a row is the checksum of its values' texts in the
// table's column order, worked out here from the row itself; CS_BA, whose key
// reads the directory, and a table whose columns the set does not all hold
// go through a record set opened once.
// The calculation a form's Save runs, to run on each row the import writes;
// formNo names the form to the table-driven engine.
struct RowCalculation {
    SaveCalculation how = SaveCalculation::None;
    int formNo = 0;
    QString form;   // the form by name and table, for a refusal
};

class TableWriter {
public:
    TableWriter(db::Connection& conn, const QString& table, const QStringList& keys, bool keepCertKey,
                RowCalculation calculation = {})
        : m_conn(conn), m_table(table), m_keys(keys), m_keepCertKey(keepCertKey), m_calculation(calculation) {
        QString where;
        for (const QString& c : keys)
            where += (where.isEmpty() ? QString() : QStringLiteral(" AND ")) + quotedProgramName(c) + QStringLiteral(" = ?");
        const QString qt = quotedProgramName(table);
        m_existsSql = QStringLiteral("SELECT 1 FROM ") + qt + QStringLiteral(" WHERE ") + where + QStringLiteral(" LIMIT 1");
        QString leaWhere;
        for (const char* c : {"FISCAL_YEAR", "PERIOD_ID", "COUNTY_ID", "SCHOOL_DISTRICT_ID"}) {
            qsizetype at = keys.size() - 1;
            while (at >= 0 && keys[at].compare(QLatin1String(c), Qt::CaseInsensitive) != 0) --at;
            if (at < 0) {
                m_leaKeys.clear();
                break;
            }
            m_leaKeys.push_back(static_cast<int>(at));
            leaWhere += (leaWhere.isEmpty() ? QString() : QStringLiteral(" AND ")) + quotedProgramName(keys[at]) + QStringLiteral(" = ?");
        }
        if (!m_leaKeys.empty())
            m_leaSql = QStringLiteral("SELECT 1 FROM ") + qt + QStringLiteral(" WHERE ") + leaWhere + QStringLiteral(" LIMIT 1");
        m_deleteSql = QStringLiteral("DELETE FROM ") + qt + QStringLiteral(" WHERE ") + where;
        m_rs.open(QStringLiteral("SELECT * FROM ") + qt + QStringLiteral(" WHERE 1 <> 1"), conn);
        QStringList names, marks;
        for (int i = 0; i < m_rs.fieldCount(); ++i) {
            const QString name = m_rs.fieldInfo(i).name;
            names << quotedProgramName(name);
            marks << QStringLiteral("?");
            if (name == kCertKey) m_certKey = i;
        }
        m_insertSql = QStringLiteral("INSERT INTO ") + qt + QStringLiteral(" (") + names.join(QStringLiteral(", ")) +
                      QStringLiteral(") VALUES (") + marks.join(QStringLiteral(", ")) + QLatin1Char(')');
        for (int i = 0; i < m_rs.fieldCount(); ++i)
            m_types.push_back(db::ColumnType{m_rs.fieldInfo(i).type, m_rs.fieldInfo(i).definedSize});
        // The fields of the key's texts, in the order of the table's columns.
        const QStringList columns = certkey::columnsOf(table.toUpper());
        bool inOrder = m_rs.fieldCount() == columns.size();
        for (int i = 0; inOrder && i < columns.size(); ++i) inOrder = m_rs.fieldInfo(i).name == columns[i];
        m_direct = m_certKey >= 0 && table.compare(QLatin1String("CS_BA"), Qt::CaseInsensitive) != 0;
        for (int i = 0; m_direct && i < columns.size(); ++i) {
            if (columns[i] == kCertKey) continue;
            const int field = inOrder ? i : m_rs.fieldIndex(columns[i]);
            m_direct = field >= 0;
            m_keyText.push_back(field);
        }
    }

    // The row's key values, in the order of the keys.
    const db::Params& keyParams(const AsciiTable& t, std::size_t r) {
        if (m_keyIndex.empty())
            for (const QString& c : m_keys) m_keyIndex.push_back(t.index(c));
        m_params.clear();
        for (int i : m_keyIndex) m_params.push_back(i < 0 ? Variant::null() : t.rows[r][static_cast<std::size_t>(i)]);
        return m_params;
    }

    // Whether a stored record has the row's key. A row whose LEA (year,
    // period, county and district) had no row in the table when the save
    // first came to it has none: the rows of the file written since are of
    // other keys (the check refused a key given twice), so that LEA is asked
    // once, not each of its rows.
    bool exists(const AsciiTable& t, std::size_t r) {
        const db::Params& key = keyParams(t, r);
        if (!m_leaKeys.empty()) {
            m_leaKey.clear();
            m_leaParams.clear();
            for (const int k : m_leaKeys) {
                const Variant& v = key[static_cast<std::size_t>(k)];
                m_leaKey += static_cast<char>(v.varType());
                appendKeyValue(m_leaKey, v, false);
                m_leaParams.push_back(v);
            }
            const QByteArrayView lea(m_leaKey.data(), static_cast<qsizetype>(m_leaKey.size()));
            const std::int32_t* known = m_leaStored.find(lea);
            std::int32_t stored = known ? *known : 0;
            if (!known) {
                const Variant any = m_conn.scalar(m_leaSql, m_leaParams);
                stored = !any.isEmpty() && !any.isNull() ? 1 : 0;
                m_leaStored.tryEmplace(lea, stored);
            }
            if (stored == 0) return false;
        }
        const Variant v = m_conn.scalar(m_existsSql, key);
        return !v.isEmpty() && !v.isNull();
    }

    // The record of the overwrite question in words: its LEA and its
    // district of residence by name and number, then its other key values
    // ("GRADE K"). The year, period and county are the logon's.
    QString shown(const AsciiTable& t, std::size_t r) {
        const Variant year = t.value(r, QStringLiteral("FISCAL_YEAR"));
        const Variant county = t.value(r, QStringLiteral("COUNTY_ID"));
        const Variant district = t.value(r, QStringLiteral("SCHOOL_DISTRICT_ID"));
        const Variant school = t.value(r, QStringLiteral("SCHOOL_ID"));
        const bool ofSchool = !school.isNull() && school.toLong() != 0;
        QString text = leaInWords(year, county, district, ofSchool ? school : Variant(0));
        const int resDistrict = t.index(QStringLiteral("RES_SCHOOL_DISTRICT_ID"));
        if (resDistrict >= 0 && m_keys.contains(QStringLiteral("RES_SCHOOL_DISTRICT_ID"))) {
            const Variant resCounty = t.value(r, QStringLiteral("RES_COUNTY_ID"));
            text += QStringLiteral(" for the district of residence ") +
                    leaInWords(year, resCounty.isNull() ? county : resCounty, t.rows[r][static_cast<std::size_t>(resDistrict)],
                               Variant(0));
            if (!resCounty.isNull() && !county.isNull() && resCounty.toLong() != county.toLong())
                text += QStringLiteral(" of county ") + vb::strOrEmpty(resCounty);
        }
        QStringList others;
        for (const QString& c : m_keys) {
            if (inExact(c, {"FISCAL_YEAR", "PERIOD_ID", "COUNTY_ID", "SCHOOL_DISTRICT_ID", "SCHOOL_ID",
                            "RES_SCHOOL_DISTRICT_ID", "RES_COUNTY_ID"}))
                continue;
            others << c + QLatin1Char(' ') + shortValueText(t.value(r, c));
        }
        if (!others.isEmpty()) text += QStringLiteral(" (") + others.join(QStringLiteral(", ")) + QLatin1Char(')');
        return text;
    }

    // Deletes the stored record (when there is one) and inserts the row whole;
    // CERT_KEY from the file (when the table keeps it and the file gives one)
    // or computed over the row. written are the row's values as the file
    // wrote them.
    // A form whose window's Save computes its totals has them computed here
    // by the same calculation, whatever the file says, before the row is
    // keyed and stored: the calculation server's over the row as the file
    // gives it; the table-driven engine's over the row stored as the file
    // gives it (its formulas read the stored cells), inside the import's
    // transaction, for the row's own keys. A calculation that does not run
    // refuses the file by the row's line.
    void write(const AsciiTable& t, std::size_t r, bool stored, const FormFileLine& written) {
        const bool keepCertKey = m_keepCertKey && m_certKey >= 0 && !t.rows[r][static_cast<std::size_t>(m_certKey)].isNull();
        if (stored) m_conn.execute(m_deleteSql, keyParams(t, r));
        if (m_direct && m_calculation.how == SaveCalculation::None) {
            // The values as the record set would hold them.
            m_params.clear();
            for (std::size_t i = 0; i < m_types.size(); ++i)
                m_params.push_back(static_cast<int>(i) == m_certKey && !keepCertKey
                                       ? Variant::null()
                                       : db::detail::coerceTo(t.rows[r][i], m_types[i]));
            if (!keepCertKey) {
                m_text.resize(0);
                for (const int f : m_keyText) {
                    const Variant& v = m_params[static_cast<std::size_t>(f)];
                    // A number written as the runtime writes it is taken as written.
                    const int at = t.filePos[static_cast<std::size_t>(f)];
                    if ((v.type() == VarType::Double || v.type() == VarType::Decimal) && at >= 0 && at < written.count() &&
                        numberPrintsAsWritten(written.value(static_cast<std::size_t>(at))))
                        m_text += written.value(static_cast<std::size_t>(at));
                    else
                        vb::appendStrOrEmpty(m_text, v);
                }
                m_params[static_cast<std::size_t>(m_certKey)] =
                    db::detail::coerceTo(Variant(certkey::crc(m_text)), m_types[static_cast<std::size_t>(m_certKey)]);
            }
            insert(m_params);
            return;
        }
        m_rs.addNew();
        for (std::size_t i = 0; i < t.fields.size(); ++i) {
            if (static_cast<int>(i) == m_certKey && !keepCertKey) continue;
            m_rs.setCell(static_cast<int>(i), t.rows[r][i]);
        }
        m_rs.update();
        if (m_calculation.how == SaveCalculation::Engine) {
            insertCurrentRow();
            const bool computed = calculateStoredRowWithEngine(rowContext(t, r), m_rs, m_conn);
            m_conn.execute(m_deleteSql, keyParams(t, r));
            if (!computed) refuseUncomputed(written);
            if (m_rs.editMode() != db::EditMode::None) m_rs.update();
        } else if (m_calculation.how == SaveCalculation::Server) {
            if (!calculateOnServer(m_table, m_rs)) refuseUncomputed(written);
            if (m_rs.editMode() != db::EditMode::None) m_rs.update();
        }
        if (!keepCertKey) certkey::setKeys(m_table.toUpper(), m_rs, true);
        insertCurrentRow();
        m_rs.cancelBatch();
    }

private:
    // Inserts the record set's current row as it stands.
    void insertCurrentRow() {
        m_params.clear();
        for (int i = 0; i < m_rs.fieldCount(); ++i) m_params.push_back(m_rs.cell(i));
        insert(m_params);
    }
    // Inserts a row whole, by the statement the writer holds prepared.
    void insert(const db::Params& values) {
        if (!m_insert) m_insert = std::make_unique<db::Statement>(m_conn, m_insertSql, values);
        else m_insert->start(values);
        m_insert->run();
    }
    [[noreturn]] void refuseUncomputed(const FormFileLine& written) {
        m_rs.cancelBatch();
        throw VbError(err::InvalidProcedureCall,
                      lineText(written.lineNo) + QStringLiteral("the totals of the row could not be computed as the Save of ") +
                          m_calculation.form + QStringLiteral(" computes them."));
    }
    // The engine's context of a row: its own keys and its form.
    clsGlobalParam rowContext(const AsciiTable& t, std::size_t r) const {
        const auto number = [&](const char* column) {
            const Variant v = t.value(r, QLatin1String(column));
            return v.isNull() || v.isEmpty() ? std::int32_t(0) : static_cast<std::int32_t>(v.toLong());
        };
        clsGlobalParam ctx;
        ctx.formname = m_table;
        ctx.FormNo = m_calculation.formNo;
        ctx.ReportYear = number("FISCAL_YEAR");
        ctx.ReportPeriod = number("PERIOD_ID");
        ctx.CountyID = number("COUNTY_ID");
        ctx.DistrictID = number("SCHOOL_DISTRICT_ID");
        ctx.SchoolId = number("SCHOOL_ID");
        return ctx;
    }

    // An LEA by its directory name and its number: "Maple Run Elementary
    // (99201)", a school "Fernhill Elementary (9900031) of Willowbend Unified
    // (99203)"; its number alone when the directory has no name for it.
    QString leaInWords(const Variant& year, const Variant& county, const Variant& district, const Variant& school) {
        const auto named = [](const QString& name, const Variant& id) {
            return name.isEmpty() ? vb::strOrEmpty(id) : name + QStringLiteral(" (") + vb::strOrEmpty(id) + QLatin1Char(')');
        };
        const QString districtText = named(nameOf(year, county, district, Variant(0), "SCHOOL_DISTRICT_NAME"), district);
        if (school.isNull() || school.toLong() == 0) return districtText;
        return named(nameOf(year, county, district, school, "SCHOOL_NAME"), school) + QStringLiteral(" of ") + districtText;
    }
    // The directory's name of the LEA, "" without one; each asked once.
    QString nameOf(const Variant& year, const Variant& county, const Variant& district, const Variant& school,
                   const char* column) {
        const QString key = vb::strOrEmpty(year) + QLatin1Char('|') + vb::strOrEmpty(county) + QLatin1Char('|') +
                            vb::strOrEmpty(district) + QLatin1Char('|') + vb::strOrEmpty(school) + QLatin1Char('|') +
                            QLatin1String(column);
        auto known = m_names.constFind(key);
        if (known == m_names.constEnd()) {
            const Variant name = m_conn.scalar(QStringLiteral("SELECT ") + QLatin1String(column) +
                                                   QStringLiteral(" FROM OVM_LEAS WHERE FISCAL_YEAR = ? AND COUNTY_ID = ? AND "
                                                                  "SCHOOL_DISTRICT_ID = ? AND SCHOOL_ID = ? LIMIT 1"),
                                               {year, county, district, school});
            known = m_names.insert(key, vb::strOrEmpty(name).trimmed());
        }
        return *known;
    }
    QHash<QString, QString> m_names;   // the directory's names asked

    db::Connection& m_conn;
    QString m_table;
    QStringList m_keys;
    bool m_keepCertKey;
    RowCalculation m_calculation;
    int m_certKey = -1;
    QString m_existsSql, m_deleteSql, m_insertSql;
    std::unique_ptr<db::Statement> m_insert;  // of m_insertSql, made on the first row
    std::vector<int> m_leaKeys;  // where the LEA's columns stand among the keys (none: the keys do not name an LEA)
    QString m_leaSql;            // whether the table holds a row of an LEA
    KeyBytesMap m_leaStored;     // the LEAs asked: whether the table held a row of theirs
    std::string m_leaKey;
    db::Params m_leaParams;
    db::Recordset m_rs;
    std::vector<int> m_keyIndex;
    db::Params m_params;
    std::vector<db::ColumnType> m_types;
    bool m_direct = false;       // the key's texts are read from the row itself
    std::vector<int> m_keyText;  // the fields of the key's texts, in order
    QString m_text;
};

std::int16_t saturate(long n) { return static_cast<std::int16_t>(std::min<long>(n, 32767)); }

struct Lea {
    Variant year, period, county, district, school;
};

// The columns of an LEA in a section's rows, in Lea's order (-1: absent).
struct LeaColumns {
    int at[5];
    explicit LeaColumns(const AsciiTable& t)
        : at{t.index(QStringLiteral("FISCAL_YEAR")), t.index(QStringLiteral("PERIOD_ID")), t.index(QStringLiteral("COUNTY_ID")),
             t.index(QStringLiteral("SCHOOL_DISTRICT_ID")), t.index(QStringLiteral("SCHOOL_ID"))} {}
    // The LEA of row r of t (school 0 where the row names none).
    Lea of(const AsciiTable& t, std::size_t r) const {
        const auto cell = [&](int i) { return i < 0 ? Variant::null() : t.rows[r][static_cast<std::size_t>(i)]; };
        Lea l{cell(at[0]), cell(at[1]), cell(at[2]), cell(at[3]), cell(at[4])};
        if (l.school.isNull()) l.school = Variant(0);
        return l;
    }
};

// The columns a group key reads: the sort columns and CERT_KEY.
QString groupKeyColumns(const QString& sortOrder) {
    QString columns;
    for (const QString& c : sortColumns(sortOrder).split(QLatin1Char(','), Qt::SkipEmptyParts))
        columns += quotedProgramName(c.trimmed()) + QStringLiteral(", ");
    return columns + quotedProgramName(kCertKey);
}

// The query of the given columns of table's rows of an LEA (school compared when withSchool).
QString leaRowsQuery(const QString& table, const QString& columns, bool withSchool) {
    return QStringLiteral("SELECT ") + columns + QStringLiteral(" FROM ") + quotedProgramName(table) +
           QStringLiteral(" WHERE FISCAL_YEAR = ? AND PERIOD_ID = ? AND COUNTY_ID = ? AND SCHOOL_DISTRICT_ID = ?") +
           (withSchool ? QStringLiteral(" AND SCHOOL_ID = ?") : QString());
}

// The rows of an LEA that the query (of leaRowsQuery) reads.
std::unique_ptr<db::Recordset> leaRows(db::Connection& conn, const QString& query, const Lea& lea, bool withSchool) {
    auto rs = std::make_unique<db::Recordset>();
    db::Params p{lea.year, lea.period, lea.county, lea.district};
    if (withSchool) p.push_back(lea.school);
    rs->open(query, conn, p);
    return rs;
}

// The group key of an LEA's rows (of leaRows); a single row needs no sorting:
// its key is the checksum of its own record key.
std::int32_t leaGroupKey(db::Recordset& rs, const QString& sort) {
    if (rs.recordCount() == 1) {
        const Variant key = rs.value(kCertKey);
        if (!key.isNull() && !key.isEmpty()) return certkey::crc(QString::number(key.toLong()));
    }
    return certkey::groupKey(rs, sort);
}

// The text of an LEA's key values into text (its school's too where
// withSchool); gives text.
const std::string& leaText(std::string& text, const Lea& lea, bool withSchool) {
    text.clear();
    for (const Variant* v : {&lea.year, &lea.period, &lea.county, &lea.district})
        appendKeyValue(text, v->isNull() ? Variant(QString()) : *v, false);
    if (withSchool) appendKeyValue(text, lea.school, false);
    return text;
}

// What a failed save tells the user first, and what it asks them to do again.
const QString kSaveFailed = QStringLiteral("The ASCII data file could not be imported; nothing was written.");
const QString kImportAgain = QStringLiteral("import the file again");

}  // namespace

AsciiSaveResult saveAsciiFormFile(db::Connection& conn, const AsciiCheckResult& checked, const AsciiImportScope& scope,
                                  const AsciiOverwriteQuestion& ask, const AsciiProgress& progress) {
    AsciiSaveResult result;
    if (!checked.accepted) {
        result.message = QStringLiteral("The file has not passed its checks.");
        return result;
    }
    const QString table = checked.main.table;
    long long skipped = 0, copied = 0, overwritten = 0;
    try {
        db::Recordset form;
        form.open(QStringLiteral("SELECT FORM_NO, FORM_DISPLAY_NAME FROM QTV_TRUV_FORMS WHERE FORM_NAME = ?"), conn, {Variant(table)});
        if (form.EOF()) throw VbError(3021, QStringLiteral("The form ") + table + QStringLiteral(" is not in the form catalog."));
        const int formNo = form.field(0).value().toLong();
        const QString display = vb::strOrEmpty(form.field(1).value());
        // The rows are stored as the form's window stores them, or not at all.
        const std::optional<SaveCalculation> calculation = saveCalculationOf(table);
        if (!calculation)
            throw VbError(err::InvalidProcedureCall,
                          QStringLiteral("The calculation the Save of ") + display + QStringLiteral(" (") + table +
                              QStringLiteral(") runs is not known to the program, so its rows cannot be stored as its "
                                             "window stores them."));
        const clsTableCols cols;
        const QStringList keys = keysIn(cols.getPKeys(table), kRecordKeyOrder);
        if (keys.isEmpty()) throw VbError(3021, QStringLiteral("The table ") + table + QStringLiteral(" has no key columns."));
        const bool wide = keepsFileRecordKey(table);
        const long long total = checked.main.rows;

        // The file is read again from its start; the digest at the end tells
        // whether these are the bytes the check read.
        AsciiSource source;
        QIODevice* device = nullptr;
        try {
            device = source.open(checked.path, checked.bytes);
        } catch (const Refusal& r) {
            throw VbError(75, r.reason);
        }
        FormFileReader reader(device);
        if (!reader.start()) throw VbError(75, reader.error());
        // Reads the current section's rows a block at a time, with their
        // values converted (the file's CERT_KEY kept where the rows keep it).
        // The file's columns are matched by name as the check matched them.
        auto eachBlock = [&](const QString& into, bool keepCertKey,
                             const std::function<void(const AsciiTable&, std::span<const FormFileLine>)>& write) {
            const QStringList fileColumns = headerColumns(conn, into, formNo, reader.section()).fileColumns;
            AsciiTable rows;
            SectionBlocks blocks(reader);
            for (;;) {
                const SectionBlocks::Block block = blocks.next();
                if (block.last && !reader.error().isEmpty()) throw VbError(75, reader.error());
                if (!block.lines.empty()) {
                    loadTable(conn, into, block.lines, keepCertKey, fileColumns, rows);
                    write(rows, block.lines);
                }
                if (block.last) break;
            }
        };

        // A large file touches many pages of the table in its one
        // transaction: a page cache of 64 MB for the import spares rereading them.
        struct PageCache {
            db::Connection& c;
            Variant before;
            explicit PageCache(db::Connection& conn) : c(conn), before(conn.scalar(QStringLiteral("PRAGMA cache_size"))) {
                c.execute(QStringLiteral("PRAGMA cache_size = -65536"));
            }
            ~PageCache() {
                try {
                    c.execute(QStringLiteral("PRAGMA cache_size = ") + QString::number(before.toLong()));
                } catch (...) {
                }
            }
        } pageCache(conn);
        // The file's rows of every LEA in one pass, then each LEA's change.
        // The LEAs written, in the order the file first gave them: each gets
        // its change after the last row is written.
        std::vector<Lea> written;
        applyFormChanges(conn, [&](db::Connection&) -> NextLeaChange {
            int standing = 0;
            KeyBytesMap writtenKeys;  // the LEAs of written, by their values' texts
            std::string leaKey;
            long long done = 0;
            // The LEAs of the main rows written and of those left as stored
            // (by district, and by district and school), whose child rows
            // go with them.
            const bool hasChildren = !formtables::childTables(table).isEmpty();
            std::set<std::string> mainWritten[2], mainKept[2];
            TableWriter mainWriter(conn, table, keys, wide,
                                   {*calculation, formNo, display + QStringLiteral(" (") + table + QLatin1Char(')')});
            // The LEA of a row, whose change and status row its rows get: the
            // school's where the form keeps its status per school. Every LEA
            // whose rows are written, main or child, gets its change.
            const bool schoolInLea = formtables::keepsStatusBySchool(table);
            const auto rowsWritten = [&](const Lea& l) {
                leaText(leaKey, l, schoolInLea);
                if (writtenKeys.tryEmplace(QByteArrayView(leaKey.data(), static_cast<qsizetype>(leaKey.size())), 0).second)
                    written.push_back(l);
            };
            eachBlock(table, wide, [&](const AsciiTable& main, std::span<const FormFileLine> lines) {
                const LeaColumns leaColumns(main);
                for (std::size_t r = 0; r < main.rows.size(); ++r) {
                    const bool there = mainWriter.exists(main, r);
                    bool write;
                    if (there) {
                        if (standing != 1 && standing != 2) {
                            standing = ask ? ask(display + QStringLiteral(": the record of ") + mainWriter.shown(main, r) +
                                                     QStringLiteral(" already exists. Do you want to Overwrite?"),
                                                 QStringLiteral("Importing ASCII File - ") + display)
                                           : 7;
                        }
                        write = standing == 6 || standing == 1;
                        (write ? overwritten : skipped)++;
                    } else {
                        write = standing != 2;
                        (write ? copied : skipped)++;
                    }
                    const Lea l = leaColumns.of(main, r);
                    if (hasChildren)
                        for (const bool bySchool : {false, true})
                            (write ? mainWritten : mainKept)[bySchool].insert(leaText(leaKey, l, bySchool));
                    if (write) {
                        mainWriter.write(main, r, there, lines[r]);
                        rowsWritten(l);
                    }
                    if (progress && (++done % 256 == 0 || done == total)) progress(done, total);
                }
            });

            const bool nothingWritten = copied == 0 && overwritten == 0;
            std::size_t nextFurther = 0;
            while (nextFurther < checked.further.size() && reader.nextSection()) {
                const AsciiSection& further = checked.further[nextFurther];
                if (reader.section().name.compare(further.table, Qt::CaseInsensitive) != 0) continue;
                ++nextFurther;
                if (nothingWritten) {
                    skipped += further.rows;
                    continue;
                }
                const QStringList fkeys = keysIn(cols.getPKeys(further.table), kGroupKeyOrder);
                if (fkeys.isEmpty()) throw VbError(3021, QStringLiteral("The table ") + further.table + QStringLiteral(" has no key columns."));
                TableWriter writer(conn, further.table, fkeys, false);
                const bool bySchool = formtables::childKeyedBySchool(further.table);
                std::string childLea;
                eachBlock(further.table, false, [&](const AsciiTable& rows, std::span<const FormFileLine> lines) {
                    const LeaColumns leaColumns(rows);
                    for (std::size_t r = 0; r < rows.rows.size(); ++r) {
                        // The child rows of a record left as stored stay as stored.
                        const Lea l = leaColumns.of(rows, r);
                        const std::string& lea = leaText(childLea, l, bySchool);
                        if (mainKept[bySchool].count(lea) && !mainWritten[bySchool].count(lea)) {
                            ++skipped;
                            continue;
                        }
                        // Each row is found and replaced by its own key.
                        const bool stored = writer.exists(rows, r);
                        (stored ? overwritten : copied)++;
                        writer.write(rows, r, stored, lines[r]);
                        // An LEA whose main row the file does not bring
                        // gets its change all the same.
                        rowsWritten(l);
                    }
                });
            }
            if (!reader.error().isEmpty()) throw VbError(75, reader.error());
            if (nextFurther < checked.further.size() || reader.finish() != checked.digest)
                throw VbError(75, QStringLiteral("The file changed after it was checked."));

            // The status row of every LEA written: its rows' key and count, or for
            // a group form the key and count over all its tables.
            const QStringList group = formtables::childTables(table);
            clsGlobalParam sortCtx;
            const QDateTime now = QDateTime::currentDateTime();
            // The sort orders of the keys and the group's tables, the same for every LEA.
            // Only the columns a group key reads are read.
            const QString mainSort = GetSortOrder(sortCtx, table.toUpper());
            const bool mainWithSchool = formtables::keepsStatusBySchool(table);
            const QString mainQuery = leaRowsQuery(table, groupKeyColumns(mainSort), mainWithSchool);
            struct GroupTable {
                QString sort, query;
                bool bySchool;
            };
            std::vector<GroupTable> groupTables;
            for (const QString& g : group) {
                const QString gt = tableNamed(conn, g);
                const QString sort = GetSortOrder(sortCtx, g.toUpper());
                if (!gt.isEmpty())
                    groupTables.push_back({sort, leaRowsQuery(gt, groupKeyColumns(sort), formtables::childKeyedBySchool(g)),
                                           formtables::childKeyedBySchool(g)});
            }
            // Each LEA's change is made as the service comes to it.
            return [&, group, now, mainSort, mainWithSchool, mainQuery, groupTables,
                    at = std::size_t(0)](db::Connection&, LeaChange& next) mutable {
                if (at == written.size()) return false;
                const Lea& lea = written[at++];
                auto rs = leaRows(conn, mainQuery, lea, mainWithSchool);
                std::int32_t key = leaGroupKey(*rs, mainSort);
                long count = rs->recordCount();
                if (!group.isEmpty()) {
                    QString keyText = key != 0 ? QString::number(key) : QString();
                    for (const GroupTable& g : groupTables) {
                        auto grs = leaRows(conn, g.query, lea, g.bySchool);
                        if (grs->recordCount() == 0) continue;
                        const std::int32_t gk = leaGroupKey(*grs, g.sort);
                        count += grs->recordCount();
                        if (gk != 0) keyText += QString::number(gk);
                    }
                    key = certkey::crc(keyText);
                }
                clsGlobalParam ctx;
                ctx.FormNo = formNo;
                ctx.CountyID = lea.county.toLong();
                ctx.DistrictID = lea.district.toLong();
                ctx.SchoolId = mainWithSchool ? lea.school.toLong() : 0;
                ctx.ReportPeriod = lea.period.toLong();
                ctx.ReportYear = lea.year.toLong();
                ctx.CertKey = key;
                ctx.NumRecord = saturate(count);
                ctx.NumError = 0;
                ctx.NumWarning = 0;
                ctx.EditCheckDate = DateValue{};
                ctx.LastModifiedDate = DateValue::fromDateTime(now);
                // The status row, through the change service; it withdraws the checks of the forms that read this one.
                FormChange change;
                change.table = table;
                change.recorded = FormChange::Recorded::CheckWithdrawn;
                change.certificate = [count = ctx.NumRecord, key = ctx.CertKey](db::Connection&, clsGlobalParam& c) {
                    c.NumRecord = count;
                    return key;
                };
                next = {std::move(ctx), std::move(change)};
                return true;
            };
        });
        result.saved = true;
        result.skipped = skipped;
        result.copied = copied;
        result.overwritten = overwritten;
        // A file without rows writes nothing and reports no import group.
        if (total == 0) return result;
        result.groupLog = QStringLiteral("Import Group: ") + display + kCrLf + QLatin1Char('\t') +
                          QStringLiteral("Number of Records Skipped     = ") + QString::number(result.skipped) + kCrLf +
                          QLatin1Char('\t') + QStringLiteral("Number of Records Copied      = ") +
                          QString::number(result.copied) + kCrLf + QLatin1Char('\t') +
                          QStringLiteral("Number of Records Overwritten = ") + QString::number(result.overwritten) + kCrLf +
                          kCrLf;
        for (const QString& note : checked.notes) result.groupLog += note + kCrLf;
    } catch (const Refusal& r) {
        // A value the second reading cannot take (the check read the same
        // values): the transaction is gone, nothing was written.
        result = AsciiSaveResult{};
        result.message = failureBoxText(kSaveFailed, VbError(75, r.reason), kImportAgain);
    } catch (const std::exception& e) {
        result = AsciiSaveResult{};
        result.full = db::isDatabaseFull(e);
        result.busy = db::isDatabaseBusy(e) || result.full;
        result.message = failureBoxText(kSaveFailed, e, kImportAgain);
    }
    return result;
}

QString asciiImportLog(const QString& dateText, const QString& timeText, const QString& fileName, const QString& groupLog) {
    return QStringLiteral("Import Date & Time: ") + dateText + QStringLiteral("  ") + timeText + kCrLf + kCrLf +
           QStringLiteral("ASCII Data FileName: ") + fileName + kCrLf + kCrLf + kCrLf + kCrLf + kCrLf + groupLog + kCrLf +
           QStringLiteral("Import Operation Completed.");
}

}  // namespace pd::exchange
