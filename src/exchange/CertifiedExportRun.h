#pragma once
// The certified export's run (CertifiedExport.h), shared by the files of its
// steps: CertifiedExportRun.cpp begins and ends the run and makes the copy;
// CertifiedExportWalk.cpp checks each program and LEA pair and builds the
// log; CertifiedExportPrune.cpp cuts the copy to what the file carries and
// writes its contact row, with the export file information rows of
// CertifiedExportFileRows.cpp; CertifiedExportRecord.cpp seals the copy and
// records the export in the working database. The runs file and what a
// killed run left are ExportRuns.cpp's.
//
// The run (Export::run) is its steps in turn: copyAndWalk, prune, seal,
// record. Each step starts the threads it needs and ends them before it
// returns, and names what each holds where it starts them; a step hands the
// next what it made through the Export's members (data, never a thread). Only
// three threads outlive a step, each started and ended by run() itself: the
// file's key (no connection), the record's preparation (the working
// connection, used by nothing else until it ends) and the working database's
// checkpoint after the commit. The prune's threads and the record's
// preparation wait for each other only through Export::Handover.

#include "exchange/CertifiedExport.h"

#include "entry_screen_services/FormChange.h"
#include "entry_screen_services/FormStatus.h"
#include "entry_screen_services/FormTables.h"
#include "entry_screen_services/FormValueRules.h"
#include "exchange/CertifiedImportRules.h"
#include "exchange/ExportRuns.h"
#include "exchange/SqlRows.h"
#include "foundation/CarriedRows.h"
#include "foundation/FormHolders.h"
#include "foundation/Globals.h"
#include "foundation/WaitMessage.h"
#include "foundation/WorkingDatabaseCheck.h"
#include "foundation/clsMyAdoUtils.h"
#include "platform/db/Connection.h"
#include "platform/db/MemoryDatabase.h"
#include "platform/db/Storage.h"
#include "platform/files/CheckedFile.h"
#include "platform/runtime/Clock.h"
#include "platform/runtime/VbError.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QLocale>
#include <QSet>
#include <QRandomGenerator>


#include <algorithm>
#include <chrono>
#include <array>
#include <atomic>
#include <limits>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <functional>
#include <future>
#include <sys/stat.h>
#include <unistd.h>
#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <unordered_map>
#include <unordered_set>
#include <stdexcept>

namespace pd::exchange::certexport {

using Outcome = CertifiedExportResult::Outcome;

inline const QString kTab = QStringLiteral("\t");
inline const QString kNothingExported = QStringLiteral("Export Operation Completed. Nothing was exported.");

// A failed step: what was being done, and why it failed; givenUp when the
// user chose not to try again.
struct StepFailure : std::runtime_error {
    StepFailure(const QString& step, const QString& why, bool givenUp = false, const QString& toDo = QString())
        : std::runtime_error(why.toStdString()), step(step), why(why), givenUp(givenUp), toDo(toDo) {}
    QString step;
    QString why;   // the technical reason, without the statement
    bool givenUp;
    QString toDo;  // what the user can do about it (whatToDoAfter)
};

// Runs fn; any failure becomes a StepFailure naming the step.
template <typename Fn>
auto step(const QString& name, Fn&& fn) -> decltype(fn()) {
    try {
        return fn();
    } catch (const StepFailure&) {
        throw;
    } catch (const db::sealed::SealError& e) {
        throw StepFailure(name, e.message(), false, whatToDoAfter(e, QStringLiteral("export again")));
    } catch (const std::exception& e) {
        throw StepFailure(name, db::databaseReason(e), false, whatToDoAfter(e, QStringLiteral("export again")));
    }
}

// Renames from over to, replacing a file of that name in one step.
bool renameOver(const QString& from, const QString& to);

// ---- What the steps share -------------------------------------------------

// What the applicability test of a (program, LEA) pair reads of each, made
// once for a program or an LEA that is tested many times.
struct PairFacts {
    struct Program {
        // catalog: the database whose form catalog and directory the pairs
        // are read from; year: the fiscal year exported.
        Program(const ExportProgram& program, db::Connection& catalog, std::int32_t year)
            : type(program.programType.trimmed()), p(type.toLongLong()), selpa(program.programType.toLongLong() == 5),
              countyOfficeToo(formholders::alsoCountyOfficesOwn(catalog, program.formName.trimmed())),
              holders(p == 5 ? holdersOfForm(catalog, program.formName.trimmed(), year) : std::set<rules::Lea>{}) {}
        QString type;   // the LEA type the program belongs to, trimmed
        std::int64_t p;
        bool selpa;     // a SELPA program, as the log names its LEAs
        bool countyOfficeToo;   // a district program that is the county office's own form as well
        // For a SELPA program, the LEAs of the directory in the year that
        // have its form (formholders::holdersOf): the members of a SELPA's
        // list whose pairs it exports, whatever their region codes look like.
        std::set<rules::Lea> holders;
        // The LEAs of the directory in the year that have the form.
        static std::set<rules::Lea> holdersOfForm(db::Connection& catalog, const QString& form, std::int32_t year);
    };
    struct Lea {
        explicit Lea(const ExportLea& lea)
            : lea(&lea), type(lea.leaType.trimmed()), county(lea.county()), district(lea.district()), school(lea.school()) {}
        const ExportLea* lea;
        QString type;
        std::int64_t county;
        std::int64_t district;
        std::int64_t school;
    };
    static bool applies(const CertifiedExportRequest& r, const Program& program, const Lea& lea) {
        const std::int64_t p = program.p;
        if (lea.type != program.type) {
            // A member of a SELPA's list that has the SELPA's form, of the
            // main window's county.
            const bool selpa = p == 5 && program.holders.count(rules::Lea{lea.county, lea.district, lea.school}) != 0 &&
                               lea.lea->selpaLocation == QString::number(r.logon.countyId);
            const bool otherLocation = r.session.bDifferentSelpaLocation != 0 && r.bSelected;
            const bool coeDistrictForm = p == 3 && lea.type == QStringLiteral("2") && program.countyOfficeToo;
            if (!selpa && !otherLocation && !coeDistrictForm) return false;
        }
        if ((p == 2 || p == 3 || p == 4) && lea.county != r.logon.countyId) return false;
        if (r.session.LogonUserGroup == 3 && (p == 3 || p == 4) && lea.district != r.logon.districtId) return false;
        return true;
    }
};

// Threads that take jobs 0 .. count - 1 in order, a few at a time, each job
// on the first thread free, until they are all done or the workers are
// finished.
class Workers {
public:
    using Job = std::function<void(std::size_t)>;
    Workers(std::size_t count, Job job) : count(count), job(std::move(job)) {
        const std::size_t threads = std::min<std::size_t>(count, kThreads);
        for (std::size_t i = 0; i < threads; ++i)
            workers.push_back(std::async(std::launch::async, [this] {
                for (std::size_t at = next++; at < this->count && !stopped; at = next++) this->job(at);
            }));
    }
    ~Workers() { finish(); }
    Workers(const Workers&) = delete;
    Workers& operator=(const Workers&) = delete;
    // Lets each worker end the job it does, and waits for them.
    void finish() {
        stopped = true;
        for (std::future<void>& w : workers)
            if (w.valid()) w.wait();
        workers.clear();
    }
    // Waits for every job to be done.
    void wait() {
        for (std::future<void>& w : workers)
            if (w.valid()) w.wait();
        workers.clear();
    }

private:
    static constexpr std::size_t kThreads = 4;
    const std::size_t count;
    const Job job;
    std::atomic<std::size_t> next{0};
    std::atomic<bool> stopped{false};
    std::vector<std::future<void>> workers;
};

// Each status row's form and LEA: a status row gives one export file
// information row for each pair of catalog rows it has; and the status rows
// joined to them.
inline const QString kFormOfStatus = QStringLiteral("f.FORM_NO = s.FORM_NO");
inline const QString kLeaOfStatus = QStringLiteral(
    "l.FISCAL_YEAR = s.FISCAL_YEAR AND l.COUNTY_ID = s.COUNTY_ID AND l.SCHOOL_DISTRICT_ID = s.SCHOOL_DISTRICT_ID "
    "AND l.SCHOOL_ID = s.SCHOOL_ID");
inline const QString kStatusRows = QStringLiteral("LEA_FORMS_STATUS s JOIN QTV_TRUV_FORMS f ON ") + kFormOfStatus +
                                   QStringLiteral(" JOIN OVM_LEAS l ON ") + kLeaOfStatus;

// The basic aid status rows of a charter school (county, district, school).
inline const QString kCharterBasicAidStatus =
    QStringLiteral("COUNTY_ID = ? AND SCHOOL_DISTRICT_ID = ? AND SCHOOL_ID = ? AND FORM_NO = 50");

// The rows of the form tables and child tables the file does not keep, as
// reader threads find them.
struct RowFinder {
    struct Prune {
        QString group;
        bool schoolPart;          // the group's rows are kept by school
        QString table;            // quoted
        QString extraKeep;
        db::Params extra;
        QString name;             // the table, as named
        std::vector<std::int64_t> removed;   // rowids
        // The rows it keeps of the year and period, counted for every LEA as
        // the log counts the rows of its group's tables.
        rules::FormRows::EveryLea kept;
        std::exception_ptr failed;
    };
    struct Reader {
        std::unique_ptr<db::Connection> c;
        QString group;   // the group whose rows its list keeps
    };
    std::vector<Prune> prunes;
    std::mutex readersLock;
    std::vector<Reader> idle;
    std::unique_ptr<Workers> readers;   // last: ended first
};

// The walk reports its progress once for this many pairs, the first time
// and then once this long has passed since it last did.
constexpr std::size_t kPairsPerProgress = 64;
constexpr std::chrono::milliseconds kWalkProgressEvery{10};

// One exported (program, LEA) pair, as the walk leaves it.
struct Exported {
    std::int64_t formNo;
    std::int64_t county;
    std::int64_t district;
    std::int64_t school;
    QString form;              // the form's table
    qsizetype countAt = -1;    // where its log line takes the count of the rows written
};

// Has a connection read the pages of its database file from a map of the
// file rather than by a read call for each page: for the connections that
// read the working database while no other can write it (the copy's source,
// the walk's), and for those of the copy, which no other program writes.
inline void readThroughMap(db::Connection& c) { c.scalar(QStringLiteral("PRAGMA mmap_size = 1073741824")); }

// Creates an empty file only this user may read or write; the database written
// into it keeps those permissions.
void createPrivateFile(const QString& path);

// The page cache of the copy, and of the working database while the export is
// recorded, in KiB: enough to hold every page an export of a large county
// changes.
constexpr int kRecordCacheKiB = 65536;

// The export file information rows of the working database's record are kept
// apart, as written, in a database of their own: the working connection
// attaches it under this name and takes them from its table in set
// statements.
inline const QString kRecordSchema = QStringLiteral("export_record");
// The file's export file information rows, in a database of their own held
// in memory: the name it is attached under.
inline const QString kFileRowsSchema = QStringLiteral("file_rows");
// An index's declaration, for the same index in the given schema.
QString inSchema(QString index, const QString& schema);

// The user's own export file information row for the logon's LEA among the
// rows of a table of its columns, latest certification first.
inline QString ownInfoSql(const QString& table) {
    return QStringLiteral("SELECT SCHOOL_DISTRICT_NAME, SCHOOL_NAME, CERTIFIED_DATE, CONTACT, PHONE, FAX, EMAIL FROM ") +
           table +
           QStringLiteral(" WHERE CONTACT = ? COLLATE BINARY AND COUNTY_ID = ? AND SCHOOL_DISTRICT_ID = ? AND "
                          "SCHOOL_ID = ? ORDER BY CERTIFIED_DATE DESC, rowid DESC LIMIT 1");
}

// The folder of a run's plain copy, removed with all it holds when the run
// ends, through what was opened when the run made it (runs::OwnFolder).
struct PlainCopyFolder {
    explicit PlainCopyFolder(QString path) : path(std::move(path)), folder(this->path) {}
    PlainCopyFolder(const PlainCopyFolder&) = delete;
    PlainCopyFolder& operator=(const PlainCopyFolder&) = delete;
    QString filePath(const QString& name) const { return path + QLatin1Char('/') + name; }
    QString path;
    runs::OwnFolder folder;
};

class Export {
public:
    // Made and ended where the record's pending transaction is known
    // (CertifiedExportRecord.cpp).
    Export(const CertifiedExportRequest& r, db::Connection& working);
    ~Export();
    Export(const Export&) = delete;
    Export& operator=(const Export&) = delete;
    CertifiedExportResult run();

private:
    const CertifiedExportRequest& r;
    db::Connection& working;
    CertifiedExportResult result;
    std::unique_ptr<PlainCopyFolder> tempDir;
    QString copyPath;
    QString recordPath;     // the export file information rows the working database takes
    // Where nothing re-keys the file's rows, the record takes them from the
    // file's own rows (those of its pairs of the same key but the last left
    // out); else from rows of its own, written as the status rows stand.
    bool recordOfFileRows = false;
    QString recordTable;    // their table, once written (Handover::recordRowsIn)
    std::vector<std::int64_t> recordOut;   // the row ids of the file's rows the record leaves out
    QString sealingPath;    // the sealed file until the working database records it
    bool recorded = false;  // the working database records the export
    QString runName;        // the run's line in the runs file (its sealing name), once written
    bool runKept = false;   // the line stays for the next start: the recorded file waits for its name
    QString copyName;       // the plain copy's folder, while the runs file names it
    bool copyGone = false;  // the folder is removed: its line goes with the run's (endRun)
    QString walkPath;   // the database file the walk reads: the working database, or the copy
    db::Connection copy;
    QString body;   // the log's group headers and pair lines
    std::vector<Exported> exported;
    // By program and LEA (program * LEAs + LEA): why the LEA may not hold the
    // form ("" it may), asked of the request before the run takes the
    // working database; empty without the request's rule.
    std::vector<QString> notHeld;
    std::set<QString> fileInfoGroups;   // the form groups of the export file information rows
    // What the steps after the record's preparation read of the working
    // database, read before it begins: the charter schools the basic aid
    // rows are re-keyed for and the county office's district, and the
    // user's own export file information row.
    SqlResult otherCharters;   // charter schools of other districts whose status rows leave
    SqlResult charters;
    SqlResult countyOffice;
    // The user's own row is read where the record is prepared, first of all.
    void readOwnInfo();
    // The record in the working database, prepared on a thread of its own
    // while the copy is pruned and sealed (the working connection is used by
    // nothing else meanwhile: workingInUse) and committed once the file is
    // sealed.
    struct PendingRecord;
    std::unique_ptr<PendingRecord> pending;
    bool workingInUse = false;
    // What the prune's threads and the record's preparation hand each other
    // across the steps; each wait is settled once: kept, failed, or given up.
    struct Handover {
        // The file's export file information rows and their indexes,
        // committed in their database (the prune's file rows, for the record).
        std::promise<void> fileRowsCommitted;
        std::shared_future<void> fileRowsIn = fileRowsCommitted.get_future().share();
        // The rows the record takes (recordTable), written (the prune's file
        // rows or record rows, for the record).
        std::promise<void> recordRowsWritten;
        std::shared_future<void> recordRowsIn = recordRowsWritten.get_future().share();
        // The user's own row as the working database holds it (the record's
        // preparation, for the prune's contact row).
        std::promise<SqlResult> ownInfoRead;
        std::shared_future<SqlResult> ownInfo = ownInfoRead.get_future().share();
        // Settles every wait not settled yet with the failure.
        void giveUp(const std::exception_ptr& failure);
    } handover;
    // The file's export file information rows are written into a database
    // of their own held in memory, in the copy's table with the copy's
    // indexes, on a connection and thread of their own from the copy as its
    // status rows stand (the re-keying of the charter schools' rows done
    // there too), while the pruning goes on; the compacted copy takes them
    // last, as they are stored, its own table left empty (seal).
    std::shared_ptr<db::MemoryDatabase> fileRowsDb;
    QString fileRowsPath;   // its URI
    QString fileInfoTable;         // the statement of the table, as the copy declared it
    QStringList fileInfoIndexes;   // the statements of the table's indexes, as the copy declared them
    // The counts of every exported form's rows, as the finders of the rows
    // removed counted the rows kept, where each of the form's tables was
    // pruned by the form's finder alone; else counted by startCounting.
    using FormCounts = std::map<QString, rules::FormRows::EveryLea>;
    std::optional<FormCounts> keptCounts;
    // The threads of the prune, each started by a step of it and ended
    // before it returns (prune()), and what each holds.
    struct PruneThreads;

    // The export time as the databases store it, converted once for every row.
    const Variant storedTime = db::detail::storageForm(Variant(r.exportTime));

    std::int32_t year() const { return r.session.ReportYear; }
    std::int32_t period() const { return r.session.ReportPeriod; }
    std::int32_t group() const { return r.session.LogonUserGroup; }

    // What the import's own value check refuses of an exported form's rows:
    // the first refusal of each LEA's rows (of a district-wide form or child
    // table, of each district's), read once for a form when a pair first
    // asks.
    struct FormFaults {
        std::map<std::tuple<std::int64_t, std::int64_t, std::int64_t>, QString> bySchool;
        std::map<std::pair<std::int64_t, std::int64_t>, QString> byDistrict;
    };
    // The rows of a form's table and child tables the value check refuses,
    // as a checker read them on a connection of its own: each row's values
    // by upper-case column, why the check refuses it and whether in a box.
    struct RefusedCopy {
        QHash<QString, Variant> values;
        QString why;
        bool inBox = false;
        bool strayLea = false;   // RefusedRow::strayLea
    };
    struct TableRead {
        QString stored;   // the table as the copy names it
        bool byDistrict = false;
        QStringList keys;   // the keys that tell a row from the LEA's other rows
        std::vector<RefusedCopy> rows;
    };
    struct FormRead {
        std::vector<TableRead> tables;
        QString unread;   // why a table could not be read ("" when each was)
    };
    // An exported form as its pairs' checks read it: its table (trimmed), its
    // child tables (upper case), its rows as a checker reads them and, once
    // a pair asks, its faults.
    struct FormCheck {
        explicit FormCheck(const QString& form) : form(form), children(rules::childTables(form)) {}
        QString form;
        QStringList children;
        std::promise<FormRead> reading;
        std::future<FormRead> read = reading.get_future();
        std::optional<FormFaults> faults;
    };
    // The rows a form's value check refuses, read on a checker's connection
    // c to the database the walk reads.
    FormRead readFormValues(db::Connection& c, const QString& form, const QStringList& children) const;
    // Why the import would refuse the pair's rows ("" when it takes them),
    // pairRows counting the rows of the walk's pairs.
    QString refusedValue(FormCheck& check, rules::FormRows& pairRows, std::int64_t county, std::int64_t district,
                         std::int64_t school);

    // The log's lines of the form's rows in the logon's scope of the year and
    // period that no export carries (carriedrows::rowsNotCarried: strays, by
    // LEA) and that no pair's line names (namedByPairs), one for each LEA;
    // the rowids of their status rows of the form (formNo) are added to
    // removed. A Selected export writes no such line.
    QString rowsNoPairNamed(db::Connection& reader, const std::map<rules::Lea, carriedrows::RowNotCarried>& strays,
                            const std::set<rules::Lea>& namedByPairs, std::int64_t formNo,
                            std::vector<std::int64_t>& removed) const;

    // ---- The steps, in the order the run takes them -----------------------
    // Each ends the threads it starts before it returns.

    // The copy and the walk over the pairs (CertifiedExportRun.cpp names the
    // threads they run).
    void copyAndWalk();
    // The prune of the copy to what the file carries, with the export file
    // information rows and the contact row (CertifiedExportPrune.cpp; its
    // threads are PruneThreads): the copy compacted into memory.
    std::shared_ptr<db::MemoryDatabase> prune();
    // The compacted copy sealed under its temporary name, key the file's key
    // as it is derived (CertifiedExportRecord.cpp).
    void seal(const db::MemoryDatabase& compact, std::future<db::sealed::SealingKey> key);
    // Records the export: the preparation (begun beside the prune and the
    // seal, or else done here) is ended and committed; checkpoint: the
    // working database's checkpoint after the commit, on a thread of its own
    // while the run ends (the run waits for it before it returns).
    void recordInWorkingDatabase(std::future<void>& preparing, std::future<void>& checkpoint);
    void placeSealedFile();

    // ---- The copy and the walk ----------------------------------------------
    // The run's line in the runs file, and the plain copy's folder and file.
    void prepareCopy();
    // The copy's pages from the connection from; whileWalked: the walk reads
    // the working database meanwhile.
    void makeCopy(db::Connection& from, bool whileWalked);
    // A connection holding the working database's write lock, or none where
    // another holds it.
    std::unique_ptr<db::Connection> holdWriters() const;
    static void releaseGuard(std::unique_ptr<db::Connection>& guard);
    // The walk, reading on guard (else on a connection of its own to the
    // copy): the rowids of the status rows it rejects.
    std::vector<std::int64_t> walk(db::Connection* guard);
    // The tables of the forms numbered (upper case), as the copy's catalog
    // names them.
    QSet<QString> formNamesOf(const std::vector<std::int64_t>& forms);
    // Drops the copy's views, and the tables a file of forms among formNames
    // does not carry; tell: report progress as it goes.
    void dropTablesOutside(const QSet<QString>& formNames, bool tell);
    // Empties the copy's table of its rows and its indexes, once; their
    // declarations are kept (nothing where the copy has no such table).
    void emptyCopysFileInfo();

    // ---- The prune ------------------------------------------------------------
    void pruneTables();
    // Rebuilds each table of the copy whose columns stand in another order
    // than the schema's, in the schema's order.
    void putColumnsInSchemaOrder();
    void writeFileInformation(PruneThreads& threads);
    // The parameters of the export file information rows' statement.
    db::Params fileInfoParams() const;
    void startFileRows(PruneThreads& threads);
    // Where nothing moves the file's rows once written (no re-keying), the
    // copy's status rows give them, as they give the rows written: the user's
    // own row is read from those on the copy, without waiting for the rows.
    SqlResult ownFileInfoOfStatus();
    // A reader of the copy, as readerOfCopy, that reads the file's export
    // file information rows under the table's name, once they are written.
    std::shared_ptr<db::Connection> readerOfFile(PruneThreads& threads);
    // Whether the charter schools' basic aid rows move to the county office's
    // district (as read before the record was begun).
    bool rekeysCharters() const;
    // A connection of its own to the copy, in a read transaction whose
    // snapshot is the copy as it stands (attach runs before it begins).
    std::shared_ptr<db::Connection> readerOfCopy(const std::function<void(db::Connection&)>& attach = {}) const;
    // The LEAs of the file's listed pairs whose rows it holds (the first
    // part of the file's scope), read on a reader of the copy, on a thread of
    // its own: as the export file information is written, where the pruning
    // of the program rows and the re-keying leave every row of a listed pair
    // as it is, else as the re-keying left the copy, while the notes and
    // contacts are pruned.
    bool scopeReadBeforePruning() const;
    void startScope(PruneThreads& threads);
    // The rows of the working database's record, written into their own file
    // on a connection and thread of their own while the pruning goes on.
    void startRecordRows(PruneThreads& threads);
    void writeRecordRows(db::Connection& reader);
    // The record's table of the file's rows, written on the file rows'
    // connection c inside its snapshot of the copy.
    // namesDistinct: whether the catalog names each form once.
    void recordTheFileRows(db::Connection& c, bool namesDistinct);
    // Settles the wait for the record's export file information rows, once:
    // written (no failure), failed, or given up.
    void fileInformationWritten(std::exception_ptr failure);
    // The rows of each form table the file does not keep, found on reader
    // threads while the export file information is written, and removed.
    void startFindingRemovedRows(PruneThreads& threads);
    void pruneProgramRows(PruneThreads& threads);
    // The rows the file holds of each exported pair, counted into its log
    // line: read on a connection of its own, on a thread of its own, from the
    // copy as the pruning of the program rows left it, while the steps after
    // it go on; the log takes the counts when they are done.
    void startCounting(PruneThreads& threads);
    void finishCounting(PruneThreads& threads);
    // The log with the counts of each exported form's rows (by upper-case
    // form table) in its places.
    QString countedBody(const FormCounts& byForm) const;
    void rekeyCharterBasicAid();
    void pruneNotesAndContacts();
    void pruneOutsideFileScope(PruneThreads& threads);
    void writeContactRow(PruneThreads& threads);
    db::Params ownInfoParams() const;
    // The logon's LEA, which the file names as its own (the certifier of its
    // forms); none for a logon that writes no contact row.
    std::optional<rules::Lea> ownLea() const;
    // The certifier's contact as this export writes it: CONTACT, PHONE, FAX
    // and EMAIL.
    db::Params certifierContact() const;
    // The pruned copy, compacted into a database held in memory; then the
    // file's rows added to it, and the copy closed.
    std::shared_ptr<db::MemoryDatabase> compactCopy();
    void addFileRows(db::MemoryDatabase& compact);

    // ---- The record -----------------------------------------------------------
    // What the steps after the record's preparation read of the working
    // database, read before it begins.
    void readWorkingRows();
    // Begins the record's preparation on a thread of its own.
    std::future<void> startRecord();
    void prepareRecord();
    // Removes the working database's export file information rows that the
    // record's rows (those of the table rowsTable) replace.
    void removeReplacedRows(const QString& rowsTable);
    // Gives the record up: its preparation (when begun) is ended, nothing of
    // it kept.
    void abandonRecord(std::future<void>& preparing);
    bool mayRetryRecord(const std::exception& e) const;
    void commitToWorkingDatabase(std::future<void>& preparing, std::future<void>& checkpoint);

    // ---- The run's begin and end ----------------------------------------------
    void progress();
    void cleanUp();
    void endRun();
    void passed(ExportPoint point) const {
        if (r.passed) r.passed(point);
    }
    QDir exportFolder() const { return QDir(QDir(r.programFolder).filePath(QStringLiteral("Export"))); }
    QString headerLines() const;
};

struct Export::PruneThreads {
    // Each is waited for as the prune leaves, the last first: the readers of
    // the copy end before it is compacted or removed.
    // The file's export file information rows: a connection of its own to
    // their database in memory, the copy attached to it as its status rows
    // stood (startFileRows); then, where they are re-keyed, this export's own
    // row for the logon's LEA among them.
    std::promise<SqlResult> fileRowsWritten;
    std::shared_future<SqlResult> fileOwnInfo = fileRowsWritten.get_future().share();
    std::future<void> fileRows;   // after its promise: it ends first
    // The rows of the working database's record, where the file's are
    // re-keyed: a reader of the copy with the record's file attached
    // (startRecordRows).
    std::future<void> recordRows;
    // The finders of the rows the form tables do not keep: a few readers of
    // the copy, a connection each (startFindingRemovedRows).
    std::unique_ptr<RowFinder> finder;
    // The log's counts: a reader of the copy as the pruning of the program
    // rows left it, or none where the finders counted (startCounting).
    std::future<QString> counting;
    // The LEAs of the file's listed pairs: readers of the copy, each on a
    // thread of its own, or one of the copy and the file's rows (startScope).
    std::future<std::optional<std::set<rules::Lea>>> listedScope;
};

}  // namespace pd::exchange::certexport
