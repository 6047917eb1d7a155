#include "foundation/clsMyAdoUtils.h"

#include "foundation/WorkingDatabaseCheck.h"

#include "foundation/ErrHandler.h"
#include "foundation/FormHolders.h"
#include "foundation/Globals.h"
#include "foundation/WorkingDatabaseCheck.h"
#include "foundation/clsGlobalParam.h"
#include "foundation/clsTableCols.h"
#include "platform/db/TypeMap.h"
#include "platform/ui/MsgBox.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <algorithm>
#include <iterator>
#include <optional>
#include <utility>
#include <vector>

namespace pd {

namespace {
const QString kSource = QStringLiteral("clsMyAdoUtils");

// The schema scripts whose views the program carries (as built into it from
// db/schema), so that a working database made with older definitions, or
// whose view of a program name another program defined, gets the current ones.
const char* const kViewScripts[] = {":/schema/800_attendance_summaries.sql", ":/schema/810_small_school_summaries.sql",
                                    ":/schema/820_charter_basic_aid_lists.sql", ":/schema/830_forms_status_lists.sql"};

// The CREATE VIEW statements of a schema script, by view name, as SQLite keeps
// their text: from CREATE to the end of the statement, the comment lines
// between statements (which may hold a ";") left out.
std::vector<std::pair<QString, QString>> viewStatements(QString script) {
    static const QRegularExpression comment(QStringLiteral("^\\s*--[^\\n]*\\n?"),
                                            QRegularExpression::MultilineOption);
    static const QRegularExpression view(QStringLiteral("^CREATE VIEW ([A-Za-z_][A-Za-z0-9_]*) AS\\b"),
                                         QRegularExpression::CaseInsensitiveOption);
    script.remove(comment);
    std::vector<std::pair<QString, QString>> out;
    for (QString statement : script.split(QLatin1Char(';'))) {
        statement = statement.trimmed();
        const QRegularExpressionMatch m = view.match(statement);
        if (m.hasMatch()) out.emplace_back(m.captured(1), statement);
    }
    return out;
}

// The views whose stored definition differs from the program's (or that the
// database lacks), with the program's definition.
std::vector<std::pair<QString, QString>> staleViews(db::Connection& conn) {
    std::vector<std::pair<QString, QString>> stale;
    for (const char* name : kViewScripts) {
        QFile file(QString::fromLatin1(name));
        if (!file.open(QIODevice::ReadOnly))
            throw VbError(err::DatabaseError, QStringLiteral("The program lacks its schema script %1").arg(name));
        for (auto& [view, sql] : viewStatements(QString::fromUtf8(file.readAll()))) {
            const Variant stored = conn.scalar(
                QStringLiteral("SELECT sql FROM sqlite_master WHERE type = 'view' AND name = ? COLLATE NOCASE"),
                {Variant(view)});
            if (stored.isNull() || stored.isEmpty() || stored.toString() != sql) stale.emplace_back(view, sql);
        }
    }
    return stale;
}

void redefineViews(db::Connection& conn, const std::vector<std::pair<QString, QString>>& stale) {
    for (const auto& [view, sql] : stale) {
        // View names come from the program's own scripts only.
        conn.execute(QStringLiteral("DROP VIEW IF EXISTS ") + view);
        conn.execute(sql);
    }
}

std::unique_ptr<clsMyAdoUtils>& globalSlot() {
    static std::unique_ptr<clsMyAdoUtils> slot;
    return slot;
}
}  // namespace

bool isProgramIdentifier(const QString& name) {
    static const QRegularExpression re(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
    return re.match(name).hasMatch();
}

void requireProgramIdentifier(const QString& name, const QString& what) {
    if (!isProgramIdentifier(name))
        throw VbError(err::InvalidProcedureCall,
                      QStringLiteral("Invalid %1 name: \"%2\"").arg(what, name));
}

QString clsMyAdoUtils::connectionStringFor(const QString& path) {
    return db::connectionStringFor(path);
}

clsMyAdoUtils::clsMyAdoUtils() : m_conn(std::make_unique<db::Connection>()) {
    ConnectionString = connectionStringFor(gParam().MDBFile());
    gConnectionString = ConnectionString;
    m_cat.setActiveConnection(nullptr);
}

clsMyAdoUtils::~clsMyAdoUtils() {
    try {
        m_conn->close();
    } catch (...) {
    }
}

void clsMyAdoUtils::ResetMDBFile(QString& path) {
    guarded(kSource, QStringLiteral("ResetMDBFile"), [&] {
        if (path.isEmpty()) path = gParam().MDBFile();
        // The object stays; what it held is let go, as a new unopened connection.
        m_conn->close();
        ConnectionString = connectionStringFor(path);
        m_conn->setConnectionString(ConnectionString);
        m_cat.setActiveConnection(nullptr);
    });
}

std::unique_ptr<db::Recordset> clsMyAdoUtils::getNewRecordSet() const {
    auto rs = std::make_unique<db::Recordset>();
    rs->cursorType = db::CursorType::Dynamic;
    rs->cursorLocation = db::CursorLocation::Client;
    rs->pageSize = 1;
    rs->lockType = db::LockType::Pessimistic;
    return rs;
}

db::Connection& clsMyAdoUtils::Conn() {
    if (!m_conn->isOpen()) OpenConn();
    return *m_conn;
}

db::Catalog& clsMyAdoUtils::cat() {
    if (!m_conn->isOpen()) OpenConn();
    return m_cat;
}

void clsMyAdoUtils::OpenConn() {
    guarded(kSource, QStringLiteral("OpenConn"), [&] { OpenConnOrThrow(); });
}

void clsMyAdoUtils::OpenConnOrThrow() { OpenConnOrThrow(nullptr); }

void clsMyAdoUtils::OpenConnOrThrow(std::unique_ptr<db::Connection> opened) {
    // An open connection is closed before it is opened on the (new) string, so
    // no handle is left behind.
    m_conn->close();
    m_cat.setActiveConnection(nullptr);
    const QString path = db::dataSourceOf(ConnectionString);
    if (opened && opened->isOpen() && !path.isEmpty() &&
        QFileInfo(opened->filePath()).canonicalFilePath() == QFileInfo(path).canonicalFilePath()) {
        m_conn = std::move(opened);
        m_conn->setConnectionString(ConnectionString);
    } else {
        // Closed as it was found: no checkpoint of a file it did not write.
        if (opened) opened->closeScratch();
        opened.reset();
        m_conn->setConnectionString(ConnectionString);
        m_conn->open(ConnectionString);
    }
    m_upgradeDue.clear();
    try {
        refuseLaterVersion(*m_conn);
    } catch (const VbError&) {
        // Left as it was found: not even its journal mode is changed.
        m_conn->closeScratch();
        throw;
    }
    m_cat.setActiveConnection(m_conn.get());
    useWriteAheadLog(*m_conn);
    // Marked before the upgrade writes, so that a log it leaves is one the
    // record names.
    markLogBase(*m_conn);
    runUpgrade();
}

bool clsMyAdoUtils::runUpgrade() {
    try {
        upgradeWorkingDatabase(*m_conn);
        m_upgradeDue.clear();
        return true;
    } catch (const VbError& e) {
        m_upgradeDue = upgradeFailedText(e);
        return false;
    }
}

bool clsMyAdoUtils::upgradeIfDue(QString* why) {
    if (!m_conn->isOpen()) OpenConn();
    if (!m_conn->isOpen()) {
        if (why) *why = QStringLiteral("The working database is not open.");
        return false;
    }
    if (m_upgradeDue.isEmpty() || runUpgrade()) return true;
    if (why) *why = m_upgradeDue;
    return false;
}

bool workingDatabaseUpToDate() {
    if (!hasGlobalAdoUtil()) return true;
    QString why;
    if (gAdoUtil().upgradeIfDue(&why)) return true;
    ui::msgBox(why, ui::mb::Exclamation | ui::mb::OKOnly);
    return false;
}

void refuseLaterVersion(db::Connection& conn) {
    const long marked = conn.scalar(QStringLiteral("PRAGMA user_version")).toLong();
    if (marked <= catalogVersion()) return;
    throw VbError(err::DatabaseError,
                  QStringLiteral("%1 was made by a later version of the program: its form catalog has had %2 changes, "
                                 "this version knows %3. This version leaves it as it is; use it with the version that "
                                 "made it.")
                      .arg(QDir::toNativeSeparators(conn.filePath()))
                      .arg(marked)
                      .arg(catalogVersion()));
}

QString upgradeFailedText(const std::exception& failure) {
    QString why;
    QString then = QStringLiteral(" The program tries again before each of them.");
    QString todo;
    if (db::isDatabaseBusy(failure)) {
        why = QStringLiteral("another program is using the database");
        todo = QStringLiteral("Let the other program finish its work, then try again.");
    } else if (db::isDatabaseFull(failure)) {
        why = QStringLiteral("the database or disk is full");
        todo = QStringLiteral("Make room on the disk, then try again.");
    } else if (db::isDatabaseReadOnly(failure)) {
        why = QStringLiteral("its file, or the folder it is in, is read-only");
        todo = QStringLiteral("Have them made writable, then start the program again.");
        then.clear();
    } else {
        why = db::databaseReason(failure);
        while (why.endsWith(QLatin1Char('.'))) why.chop(1);
        todo = QStringLiteral("Start the program again.");
        then.clear();
    }
    return QStringLiteral("The working database could not be brought up to date for this version: ") + why +
           QStringLiteral(". Until it is, nothing is certified, exported, imported or printed, so that no file or "
                          "report lacks forms.") +
           then + QLatin1Char(' ') + todo;
}

namespace {

// The changes to the form catalog's rows that a database made before them
// lacks, in the order they were made. Each is decided by the catalog's rows
// themselves (due), never by the count PRAGMA user_version keeps: a header
// that another program wrote neither skips a change nor makes one again.
// What is due is made, and the count written after it, in one transaction.
struct CatalogStep {
    bool (*due)(db::Connection&);
    void (*apply)(db::Connection&);
};

// A county office's charter school files the charter block grant as a
// district's charter school does.
const QString kCharterBlockGrantUnmarked =
    QStringLiteral("FORM_NO = 45 AND UPPER(FORM_NAME) = 'ATT_CS_BG_U' AND IFNULL(COE, '') <> 'Y'");

bool charterBlockGrantUnmarked(db::Connection& conn) {
    return conn.scalar(QStringLiteral("SELECT COUNT(*) FROM QTV_TRUV_FORMS WHERE ") + kCharterBlockGrantUnmarked).toLong() > 0;
}

void markCharterBlockGrantForCountyOffices(db::Connection& conn) {
    conn.execute(QStringLiteral("UPDATE QTV_TRUV_FORMS SET COE = 'Y' WHERE ") + kCharterBlockGrantUnmarked);
}

// Each form's program group of the certified export is the kind of LEA whose
// form it is; a worksheet keeps its value. The forms whose stored group
// differs, with the group they take.
std::vector<std::pair<QString, int>> programTypesDue(db::Connection& conn) {
    std::vector<std::pair<QString, int>> types;
    db::Recordset catalog;
    catalog.open(QStringLiteral("SELECT FORM_NAME, program_type FROM QTV_TRUV_FORMS"), conn);
    for (; !catalog.EOF(); catalog.moveNext()) {
        const QString form = vb::strOrEmpty(catalog.value(QStringLiteral("FORM_NAME")));
        const std::optional<int> type = formholders::programTypeOf(conn, form);
        const Variant stored = catalog.value(QStringLiteral("program_type"));
        if (type && (stored.isNull() || stored.isEmpty() || stored.toLong() != *type)) types.emplace_back(form, *type);
    }
    return types;
}

bool programTypesDiffer(db::Connection& conn) { return !programTypesDue(conn).empty(); }

void deriveProgramTypes(db::Connection& conn) {
    for (const auto& [form, type] : programTypesDue(conn))
        conn.execute(QStringLiteral("UPDATE QTV_TRUV_FORMS SET program_type = ? WHERE FORM_NAME = ?"),
                     {Variant(type), Variant(form)});
}

constexpr CatalogStep kCatalogSteps[] = {{charterBlockGrantUnmarked, markCharterBlockGrantForCountyOffices},
                                         {programTypesDiffer, deriveProgramTypes}};

bool hasFormCatalog(db::Connection& conn) {
    return conn.scalar(QStringLiteral("SELECT COUNT(*) FROM sqlite_master WHERE type = 'table' AND name = "
                                      "'QTV_TRUV_FORMS'")).toLong() > 0;
}

// The steps the catalog's rows lack; empty for a database without the catalog.
std::vector<const CatalogStep*> catalogStepsDue(db::Connection& conn) {
    std::vector<const CatalogStep*> due;
    if (!hasFormCatalog(conn)) return due;
    for (const CatalogStep& step : kCatalogSteps)
        if (step.due(conn)) due.push_back(&step);
    return due;
}

}  // namespace

int catalogVersion() { return static_cast<int>(std::size(kCatalogSteps)); }

namespace {
struct AddedColumn {
    const char* table;
    const char* column;
    const char* type;
};
const AddedColumn kAdded[] = {
    {"SeCostPool", "ThreSmallOtherSELPA", "DOUBLE"},
    {"SeCostPool", "Thre", "DOUBLE"},
    {"SeCostPool", "ExcessCost", "DOUBLE"},
    {"BrlSdNses", "CurrentYearData", "TEXT(3) COLLATE NOCASE"},
    {"BrlSdNshs", "CurrentYearData", "TEXT(3) COLLATE NOCASE"},
};
}  // namespace

bool isColumnAddedAtOpening(const QString& table, const QString& column) {
    return std::any_of(std::begin(kAdded), std::end(kAdded), [&](const AddedColumn& a) {
        return table.compare(QLatin1String(a.table), Qt::CaseInsensitive) == 0 &&
               column.compare(QLatin1String(a.column), Qt::CaseInsensitive) == 0;
    });
}

void upgradeWorkingDatabase(db::Connection& conn) {
    refuseLaterVersion(conn);
    auto count = [&](const QString& sql, const db::Params& p) {
        const Variant n = conn.scalar(sql, p);
        return n.isNull() || n.isEmpty() ? 0L : n.toLong();
    };
    // What is due is read first: a database that has everything is not
    // written (nor is a read-only or busy file asked for its write lock).
    std::vector<const AddedColumn*> missing;
    for (const AddedColumn& a : kAdded) {
        const Variant table(QString::fromLatin1(a.table));
        if (count(QStringLiteral("SELECT COUNT(*) FROM sqlite_master WHERE type = 'table' AND name = ? COLLATE NOCASE"),
                  {table}) > 0 &&
            count(QStringLiteral("SELECT COUNT(*) FROM pragma_table_info(?) WHERE name = ? COLLATE NOCASE"),
                  {table, Variant(QString::fromLatin1(a.column))}) == 0)
            missing.push_back(&a);
    }
    // The class size penalty form is of the second period alone (its rows,
    // its import and the forms status report are); an earlier catalog offered
    // its window in every period.
    const QString classSizePenaltyElsewhere = QStringLiteral(
        "FORM_NO = 24 AND UPPER(FORM_NAME) = 'BRL_SD_CSP_NEW' AND IFNULL(REPORTING_PERIOD, '') <> 'P-2'");
    const bool periodDue =
        hasFormCatalog(conn) && count(QStringLiteral("SELECT COUNT(*) FROM QTV_TRUV_FORMS WHERE ") + classSizePenaltyElsewhere, {}) > 0;
    const std::vector<std::pair<QString, QString>> views = staleViews(conn);
    if (missing.empty() && !periodDue && views.empty() && catalogStepsDue(conn).empty()) {
        // Nothing the program reads is missing: at most the count differs (a
        // header another program wrote). It is put right where the file can
        // be written; a read-only or busy file keeps it, and is up to date.
        try {
            upgradeCatalog(conn);
        } catch (const VbError&) {
        }
        return;
    }
    // One transaction: an upgrade that fails part-way leaves the database as
    // it was, and the next opening takes it whole.
    db::Transaction t(conn);
    for (const AddedColumn* a : missing)
        // Table and column names come from the list above only.
        conn.execute(QStringLiteral("ALTER TABLE %1 ADD COLUMN %2 %3")
                         .arg(QLatin1String(a->table), QLatin1String(a->column), QLatin1String(a->type)));
    if (periodDue)
        conn.execute(QStringLiteral("UPDATE QTV_TRUV_FORMS SET REPORTING_PERIOD = 'P-2' WHERE ") + classSizePenaltyElsewhere);
    upgradeCatalog(conn);
    redefineViews(conn, views);
    t.commit();
}

void upgradeCatalog(db::Connection& conn) {
    refuseLaterVersion(conn);
    if (!hasFormCatalog(conn)) return;
    // Read first: a catalog that has every change is not written (nor is a
    // read-only or busy file asked for its write lock).
    const std::vector<const CatalogStep*> due = catalogStepsDue(conn);
    if (due.empty() && conn.scalar(QStringLiteral("PRAGMA user_version")).toLong() == catalogVersion()) return;
    conn.beginTrans();
    try {
        for (const CatalogStep* step : due) step->apply(conn);
        // Last, after the rows: a step that fails leaves no count behind. A
        // number of the program's own list, never outside input.
        conn.execute(QStringLiteral("PRAGMA user_version = %1").arg(catalogVersion()));
        conn.commitTrans();
    } catch (...) {
        if (conn.inTransaction()) conn.rollbackTrans();
        throw;
    }
}

void useWriteAheadLog(db::Connection& conn) {
    // The working database keeps a write-ahead log: a commit then syncs the
    // log once instead of a rollback journal and the file, and it is still
    // durable when it returns (synchronous stays FULL). The mode stays with
    // the file. When another connection holds the file the switch waits for
    // a later opening; the database works the same either way.
    try {
        conn.scalar(QStringLiteral("PRAGMA journal_mode = WAL"));
        conn.execute(QStringLiteral("PRAGMA synchronous = FULL"));
    } catch (const VbError&) {
    }
}

void clsMyAdoUtils::CloseConn() {
    guarded(kSource, QStringLiteral("CloseConn"), [&] {
        if (m_conn->isOpen()) m_conn->close();
    });
}

clsMyCollection clsMyAdoUtils::getTables() {
    return guardedValue<clsMyCollection>(kSource, QStringLiteral("getTables"), [&] {
        return clsMyCollection::fromStringList(cat().tables());
    }, clsMyCollection());
}

clsMyCollection clsMyAdoUtils::getFields(const QString& tableName) {
    return guardedValue<clsMyCollection>(kSource, QStringLiteral("getFields"), [&] {
        clsMyCollection out;
        for (const db::ColumnInfo& c : cat().columns(tableName)) out.Add(Variant(c.name));
        return out;
    }, clsMyCollection());
}

clsMyCollection clsMyAdoUtils::getPKFields(const QString& tableName) const {
    return guardedValue<clsMyCollection>(kSource, QStringLiteral("getPKFields"), [&] {
        return clsTableCols().getPKeys(tableName);
    }, clsMyCollection());
}

QString clsMyAdoUtils::getFieldDataType(const QString& tableName, const QString& fieldName) {
    if (tableName.isEmpty() || fieldName.isEmpty()) return QStringLiteral("NA");
    return guardedValue<QString>(kSource, QStringLiteral("getFieldDataType"), [&] {
        return db::typeKind(cat().column(tableName, fieldName).type);
    }, QString(""));
}

QString clsMyAdoUtils::getFieldDataTypeNew(const db::Field& field) {
    return guardedValue<QString>(kSource, QStringLiteral("getFieldDataTypeNew"), [&] {
        if (field.value().isNull()) return QStringLiteral("NA");
        return db::typeKind(field.type());
    }, QStringLiteral("NA"));
}

Variant clsMyAdoUtils::Dlookup(const QString& fieldText, const QString& tableName,
                               const QString& whereText) {
    return Dlookup(fieldText, tableName, whereText, db::Params{});
}

Variant clsMyAdoUtils::Dlookup(const QString& fieldText, const QString& tableName,
                               const QString& whereWithPlaceholders, const db::Params& params) {
    std::unique_ptr<db::Recordset> rs;
    QString column;
    bool opened = guarded(kSource, QStringLiteral("Dlookup"), [&] {
        static const QRegularExpression fieldRe(
            QStringLiteral("^(?:distinct )?[A-Za-z_][A-Za-z0-9_]*$"),
            QRegularExpression::CaseInsensitiveOption);
        if (!fieldRe.match(fieldText).hasMatch())
            throw VbError(err::InvalidProcedureCall,
                          QStringLiteral("Invalid field name: \"%1\"").arg(fieldText));
        requireProgramIdentifier(tableName, QStringLiteral("table"));
        // The first nine characters are the query word and its blank.
        column = fieldText.mid(9);
        rs = getNewRecordSet();
        rs->open(QStringLiteral("Select ") + fieldText + QStringLiteral(" from ") + tableName +
                     QStringLiteral(" where ") + whereWithPlaceholders,
                 Conn(), params);
        if (column.isEmpty() || !rs->hasField(column))
            throw VbError(err::ItemNotFound,
                          QStringLiteral("Item cannot be found in the collection corresponding "
                                         "to the requested name or ordinal."));
    });
    if (!opened) return Variant();
    // No matching row: the caller's use of the value fails in the caller.
    if (rs->EOF() || rs->BOF()) raise(err::NoCurrentRecord);
    return rs->value(column);
}

clsMyAdoUtils& gAdoUtil() {
    if (!globalSlot()) raise(err::ObjectRequired);
    return *globalSlot();
}

bool hasGlobalAdoUtil() { return static_cast<bool>(globalSlot()); }

void createGlobalAdoUtil() {
    globalSlot().reset();
    globalSlot() = std::make_unique<clsMyAdoUtils>();
}

void destroyGlobalAdoUtil() { globalSlot().reset(); }

}  // namespace pd
