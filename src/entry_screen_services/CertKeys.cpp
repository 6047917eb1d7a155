#include "entry_screen_services/CertKeys.h"

#include "entry_screen_services/KeyClauses.h"
#include "foundation/ErrHandler.h"
#include "foundation/WorkingDatabaseCheck.h"
#include "foundation/clsMyAdoUtils.h"
#include "foundation/clsMyCRC32.h"
#include "foundation/clsTableCols.h"
#include "foundation/clsGlobalParam.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>

#include <map>
#include <optional>

namespace pd {

namespace {

const QString kCOE = QStringLiteral("modCOE");
const QString kMain = QStringLiteral("modMain");
const QString kCertKey = QStringLiteral("CERT_KEY");

const clsMyCRC32& crcEngine() {
    static const clsMyCRC32 engine;
    return engine;
}

// The county office's district id that CS_BA rows of a district-filled
// charter count with; the row's own id otherwise.
QString csBaDistrictText(db::Recordset& rs) {
    const Variant own = rs.value(QStringLiteral("SCHOOL_DISTRICT_ID"));
    db::Connection& conn = gAdoUtil().Conn();
    const Variant filled = conn.scalar(
        QStringLiteral("SELECT COUNT(*) FROM OVM_LEAS WHERE COUNTY_ID = ? AND SCHOOL_DISTRICT_ID = ? "
                       "AND LEA_TYPE = 4 AND CS_BA_CHARTER_FILL_BY_DIST = -1"),
        {rs.value(QStringLiteral("COUNTY_ID")), own});
    if (filled.isEmpty() || filled.toLong() == 0) return certkey::valueText(own);
    const Variant coe = conn.scalar(
        QStringLiteral("SELECT SCHOOL_DISTRICT_ID FROM OVM_LEAS WHERE COUNTY_ID = ? AND LEA_TYPE = 2"),
        {Variant(gParam().CountyID)});
    if (coe.isEmpty() || coe.isNull())
        throw VbError(err::NoCurrentRecord,
                      QStringLiteral("The LEA directory has no county office row for county %1")
                          .arg(gParam().CountyID));
    return QString::number(coe.toLong());
}

QString sortedCopyKeys(const db::Recordset& rs, const QString& sortText, long* count) {
    std::unique_ptr<db::Recordset> walk = rs.clone();
    if (!rs.filter().isEmpty()) walk->setFilter(rs.filter());
    const QString sort = sortColumns(sortText);
    if (!sort.isEmpty()) walk->setSort(sort);
    QString text;
    long n = 0;
    if (walk->recordCount() > 0) {
        for (walk->moveFirst(); !walk->EOF(); walk->moveNext()) {
            const Variant k = walk->value(kCertKey);
            if (k.isNull() || k.isEmpty())
                throw VbError(err::InvalidUseOfNull,
                              QStringLiteral("Invalid use of Null (a row without CERT_KEY)"));
            text += QString::number(k.toLong());
            ++n;
        }
    }
    if (count) *count = n;
    return text;
}

// The program's database file as an absolute path, worked out again only
// when its name changes (a relative name each time: it hangs on the folder).
const QString& programFilePath() {
    static QString name;
    static QString absolute;
    static bool nameAbsolute = false;
    const QString mdb = gParam().MDBFile();
    if (mdb != name || absolute.isEmpty() || !nameAbsolute) {
        absolute = QFileInfo(mdb).absoluteFilePath();
        name = mdb;
        nameAbsolute = QDir::isAbsolutePath(mdb);
    }
    return absolute;
}

// The set's field of each column of a record text, found once for all the
// rows of a set.
struct RecordColumns {
    RecordColumns(const QString& table, const db::Recordset& rs, const QStringList& columns)
        : names(columns) {
        const bool csBa = table.compare(QLatin1String("CS_BA"), Qt::CaseInsensitive) == 0;
        // A set read with "SELECT *" has the table's columns in the same order:
        // then each field stands where its column does. (Column names of a
        // table differ even in case, so the field found by name is that one.)
        const int n = int(columns.size());
        bool inOrder = rs.fieldCount() == n;
        for (int i = 0; inOrder && i < n; ++i) inOrder = rs.fieldInfo(i).name == columns[i];
        fields.reserve(size_t(n));
        for (int i = 0; i < n; ++i) {
            const QString& col = columns[i];
            if (col == kCertKey) {
                fields.push_back(kLeftOut);
                certKey = inOrder ? i : rs.fieldIndex(col);
            } else {
                fields.push_back(inOrder ? i : rs.fieldIndex(col));
            }
            if (csBa && col == QLatin1String("SCHOOL_DISTRICT_ID")) csBaDistrict = i;
        }
    }
    static constexpr int kLeftOut = -2;
    const QStringList& names;
    std::vector<int> fields;   // the field of each name; -1 where the set has none
    int csBaDistrict = -1;     // the CS_BA district id's place in names
    int certKey = -1;          // the set's CERT_KEY field; -1 where the set has none
};

// Stores the row's key in its CERT_KEY field (by name when the table's columns
// do not name it, which raises as a missing field does).
void storeKey(const RecordColumns& cols, db::Recordset& rs, std::int32_t key) {
    if (cols.certKey >= 0) rs.setCell(cols.certKey, Variant(key));
    else rs.setValue(kCertKey, Variant(key));
}

// The record columns of the last set of each table, found again while the
// table's columns and the set's field names are the very same texts (a set
// opened again by the same statement shares its field names): a batch that
// keys one row at a time matches the columns to the fields once per table.
struct KeptColumns {
    QStringList columns;
    std::vector<QString> fieldNames;   // held, so that their places stay theirs
    std::optional<RecordColumns> cols;
};

const RecordColumns& recordColumnsFor(const QString& table, const db::Recordset& rs, const QStringList& columns) {
    thread_local std::map<QString, KeptColumns> kept;   // its values stay in place
    KeptColumns& k = kept[table];
    const int n = rs.fieldCount();
    bool same = k.cols && k.columns.size() == columns.size() && k.columns.constData() == columns.constData() &&
                int(k.fieldNames.size()) == n;
    for (int i = 0; same && i < n; ++i) same = rs.fieldInfo(i).name.constData() == k.fieldNames[size_t(i)].constData();
    if (!same) {
        k.cols.reset();
        k.columns = columns;
        k.fieldNames.clear();
        for (int i = 0; i < n; ++i) k.fieldNames.push_back(rs.fieldInfo(i).name);
        k.cols.emplace(table, rs, k.columns);
    }
    return *k.cols;
}

// The record text into text (emptied first; its room is kept from row to row).
void textOf(const RecordColumns& cols, db::Recordset& rs, QString& text) {
    text.resize(0);
    for (int i = 0; i < int(cols.fields.size()); ++i) {
        const int field = cols.fields[size_t(i)];
        if (field == RecordColumns::kLeftOut) continue;
        if (i == cols.csBaDistrict) text += csBaDistrictText(rs);
        else if (field < 0) text += certkey::valueText(rs.value(cols.names[i]));  // raises
        else vb::appendStrOrEmpty(text, rs.cell(field));   // certkey::valueText's text
    }
}

QString textOf(const RecordColumns& cols, db::Recordset& rs) {
    QString text;
    textOf(cols, rs, text);
    return text;
}

}  // namespace

namespace certkey {

QString valueText(const Variant& v) {
    // The runtime's CStr: locale-free by construction (see the header).
    return vb::strOrEmpty(v);
}

std::int32_t crc(const QString& text) { return crcEngine().GetCRC32(text); }

QStringList columnsOf(const QString& table) {
    // The program's open connection to the same file answers at once; a
    // connection of its own (clsTableCols) would read the whole schema first.
    if (hasGlobalAdoUtil()) {
        db::Connection& conn = gAdoUtil().Conn();
        const QString& file = programFilePath();
        if (conn.isOpen() && !file.isEmpty() && conn.filePath() == file) {
            // Kept for the file and per table while the schema stays the same
            // (its version number changes with every change of any table).
            struct Known {
                qint64 schemaVersion = -1;
                QStringList columns;
            };
            static QString knownFile;
            static QHash<QString, Known> known;
            if (knownFile != file) {
                known.clear();
                knownFile = file;
            }
            // A text held for good: the connection finds its kept statement
            // by where the text is held.
            static const QString schemaVersion = QStringLiteral("PRAGMA schema_version");
            const qint64 version = conn.scalar(schemaVersion).toDouble();
            Known& k = known[vb::upperCase(table)];
            if (k.schemaVersion != version || k.columns.isEmpty()) {
                k.columns = inSchemaOrder(table, clsTableCols::columnsOn(conn, table));
                k.schemaVersion = version;
            }
            return k.columns;
        }
    }
    return inSchemaOrder(table, clsTableCols().getCols(table).toStringList());
}

QString recordText(const QString& table, db::Recordset& rs, const QStringList& columns) {
    return textOf(RecordColumns(table, rs, columns), rs);
}

void setKeys(const QString& table, db::Recordset& rs, bool currentRowOnly) {
    const RecordColumns& cols = recordColumnsFor(table, rs, columnsOf(table));
    QString text;
    if (currentRowOnly) {
        textOf(cols, rs, text);
        storeKey(cols, rs, crc(text));
        return;
    }
    if (rs.recordCount() <= 0) return;
    for (rs.moveFirst(); !rs.EOF(); rs.moveNext()) {
        textOf(cols, rs, text);
        storeKey(cols, rs, crc(text));
    }
}

std::int32_t groupKey(const db::Recordset& rs, const QString& sortText) {
    if (rs.recordCount() < 1) return 0;
    return crc(sortedCopyKeys(rs, sortText, nullptr));
}

std::int32_t twoTableGroupKey(clsGlobalParam& ctx, db::Recordset& rs, bool bMainForm,
                              const QString& mainTable, const QString& otherTable) {
    const QString readTable = bMainForm ? otherTable : mainTable;
    requireProgramIdentifier(readTable, QStringLiteral("table"));
    db::Recordset other;
    other.open(QStringLiteral("SELECT * FROM ") + readTable +
                   QStringLiteral(" WHERE COUNTY_ID = ? AND SCHOOL_DISTRICT_ID = ? AND FISCAL_YEAR = ? "
                                  "AND PERIOD_ID = ? AND SCHOOL_ID = ?"),
               gAdoUtil().Conn(),
               {Variant(ctx.CountyID), Variant(ctx.DistrictID), Variant(ctx.ReportYear),
                Variant(ctx.ReportPeriod), Variant(ctx.SchoolId)});
    other.disconnect();
    db::Recordset& mainRows = bMainForm ? rs : other;
    db::Recordset& otherRows = bMainForm ? other : rs;
    const std::int32_t kMainKey = groupKey(mainRows, GetSortOrder(ctx, mainTable.toUpper()));
    const std::int32_t kOtherKey = groupKey(otherRows, GetSortOrder(ctx, otherTable.toUpper()));
    QString text;
    if (kMainKey != 0) text += QString::number(kMainKey);
    if (kOtherKey != 0) text += QString::number(kOtherKey);
    const long count = std::max(0L, mainRows.recordCount()) + std::max(0L, otherRows.recordCount());
    if (count > 32767) throw VbError(err::Overflow, QStringLiteral("Overflow"));
    ctx.NumRecord = static_cast<std::int16_t>(count);
    return crc(text);
}

}  // namespace certkey

QString FormatCertKey(std::int32_t key) { return vb::hexPadded(key, 8); }

QString fcnGetStringForCertKey(const QString& table, db::Recordset& rs) {
    return guardedValue<QString>(kCOE, QStringLiteral("fcnGetStringForCertKey"), [&] {
        return certkey::recordText(table, rs, certkey::columnsOf(table));
    }, QString());
}

bool SetCertKeysInRs(const QString& table, db::Recordset& rs, bool bCurrentRowOnly) {
    return guarded(kCOE, QStringLiteral("SetCertKeysInRs"),
                   [&] { certkey::setKeys(table, rs, bCurrentRowOnly); });
}

std::optional<std::int32_t> GetGroupCertKey(db::Recordset& rs, const QString& sortText) {
    std::optional<std::int32_t> key;
    guarded(kCOE, QStringLiteral("GetGroupCertKey"), [&] { key = certkey::groupKey(rs, sortText); });
    return key;
}

std::optional<std::int32_t> genFormCertKey(db::Recordset& rs) {
    std::optional<std::int32_t> key;
    guarded(kMain, QStringLiteral("genFormCertKey"), [&] { key = certkey::groupKey(rs, QString()); });
    return key;
}

std::optional<std::int32_t> getAttCsBgCoeGroupCertKey(clsGlobalParam& ctx, db::Recordset& rs,
                                                      bool bMainForm) {
    std::optional<std::int32_t> key;
    guarded(kCOE, QStringLiteral("getAttCsBgCoeGroupCertKey"), [&] {
        key = certkey::twoTableGroupKey(ctx, rs, bMainForm, QStringLiteral("AttCsBgCoe"),
                                        QStringLiteral("AttCsBgCoeAda"));
    });
    return key;
}

std::optional<std::int32_t> getAttCoeAeCoeGroupCertKey(clsGlobalParam& ctx, db::Recordset& rs,
                                                       bool bMainForm) {
    std::optional<std::int32_t> key;
    guarded(kCOE, QStringLiteral("getAttCoeAeCoeGroupCertKey"), [&] {
        key = certkey::twoTableGroupKey(ctx, rs, bMainForm, QStringLiteral("AttCoe"),
                                        QStringLiteral("AeCoe"));
    });
    return key;
}

}  // namespace pd
