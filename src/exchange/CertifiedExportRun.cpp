// The certified export run: its begin and end, its steps in their order, and
// the copy of the working database they work on, made while the walk reads.

#include "exchange/CertifiedExportRun.h"

namespace pd::exchange::certexport {

std::set<rules::Lea> PairFacts::Program::holdersOfForm(db::Connection& catalog, const QString& form, std::int32_t year) {
    std::set<rules::Lea> leas;
    const formholders::Holders h = formholders::holdersOf(catalog, form);
    if (!h.known) return leas;
    for (const auto& row : queryRows(catalog,
                                     QStringLiteral("SELECT COUNTY_ID, SCHOOL_DISTRICT_ID, SCHOOL_ID FROM OVM_LEAS WHERE "
                                                    "FISCAL_YEAR = ? AND ") +
                                         h.hasForm(),
                                     {Variant(year)})
                               .rows)
        leas.insert(rules::Lea{row[0].toLong(), row[1].toLong(), row[2].toLong()});
    return leas;
}

QString dateText(const QDateTime& t) { return QLocale::c().toString(t, QStringLiteral("MMM-dd-yyyy")); }
QString clockText(const QDateTime& t) { return t.toString(QStringLiteral("HH:mm:ss")); }

// Creates an empty file only this user may read or write; the database written
// into it keeps those permissions.
void createPrivateFile(const QString& path) {
    files::writeFile(path, QByteArray(),
                     {.access = files::WriteOptions::Access::OwnerOnly, .existing = files::WriteOptions::Existing::Keep});
}

QString Export::headerLines() const {
    return QStringLiteral("Export Date & Time: ") + dateText(r.exportTime) + QStringLiteral("  ") +
           clockText(r.exportTime) + kCrLf + kCrLf;
}

CertifiedExportResult Export::run() {
    // The working database's checkpoint after the record's commit, on a
    // thread of its own (no connection but the working one, which nothing
    // else uses then) while the run ends; it ends last.
    std::future<void> checkpoint;
    struct EndRun {
        Export& e;
        ~EndRun() { e.endRun(); }
    } endRun{*this};
    // Corrected LEAs: refused outside a corrections period, named in the file inside one.
    const bool anyCorrected = std::any_of(r.leas.begin(), r.leas.end(), [](const ExportLea& l) {
        return l.corrected.toUpper() == QStringLiteral("YES");
    });
    if (anyCorrected && !r.bCorrections) {
        result.outcome = Outcome::RefusedCorrected;
        result.message = QStringLiteral("LEA(s) have corrected programs. Cannot export in this mode");
        return result;
    }
    result.fileName = exportFileName(r, anyCorrected && r.bCorrections);
    const QString exportFolder = QDir(r.programFolder).filePath(QStringLiteral("Export"));
    result.filePath = QDir(exportFolder).filePath(result.fileName);
    if (r.programs.empty()) {
        result.outcome = Outcome::NothingExported;
        result.log = headerLines() + kCrLf + kNothingExported;
        return result;
    }
    if (r.password.isEmpty()) {
        result.outcome = Outcome::Failed;
        result.message = QStringLiteral("The certified data file password is not set. Nothing was exported.");
        return result;
    }
    if (r.notHeld) {
        notHeld.reserve(r.programs.size() * r.leas.size());
        for (const ExportProgram& p : r.programs)
            for (const ExportLea& lea : r.leas) notHeld.push_back(r.notHeld(lea, p));
    }
    // A folder the run may not use fails every run the same way until it is
    // changed: said as a refusal, with what to change (the run checks it
    // again where it makes each thing there).
    if (const QString refusal = runs::folderRefusal(QDir(exportFolder)); !refusal.isEmpty()) {
        result.outcome = Outcome::Failed;
        result.message = QStringLiteral("The certified export cannot use the Export folder ") +
                         QDir::toNativeSeparators(exportFolder) + QStringLiteral(": ") + refusal +
                         QStringLiteral(". Nothing was exported; export again once the folder is changed.");
        return result;
    }
    // The export is recorded in the working database: one that cannot be
    // written exports nothing, and says so before any work.
    if (working.isReadOnly()) {
        result.outcome = Outcome::Failed;
        result.message = readOnlyExportText();
        return result;
    }
    // The record's preparation, on a thread of its own that holds the working
    // connection, beside the prune and the seal: begun here and ended by the
    // record step, or by the failure that gives the export up.
    std::future<void> preparing;
    try {
        copyAndWalk();
        if (exported.empty()) {
            cleanUp();
            result.outcome = Outcome::NothingExported;
            result.log = headerLines() + body + kCrLf + kNothingExported;
            return result;
        }
        // The file's key takes a fixed, deliberately long time to derive: it is
        // derived on a thread of its own, which holds no connection, while the
        // copy is pruned (not while the walk reads: its memory would be taken
        // from the walk's threads); the seal takes it.
        std::future<db::sealed::SealingKey> key =
            std::async(std::launch::async, [password = r.password, limits = r.limits] {
                return db::sealed::SealingKey(password, limits);
            });
        readWorkingRows();
        preparing = startRecord();
        const std::shared_ptr<db::MemoryDatabase> compacted = prune();
        step(QStringLiteral("Sealing the certified data file"), [&] { seal(*compacted, std::move(key)); });
        step(QStringLiteral("Recording the export in the working database"),
             [&] { recordInWorkingDatabase(preparing, checkpoint); });
        step(QStringLiteral("Giving the certified data file its name"), [&] { placeSealedFile(); });
        passed(ExportPoint::Named);
    } catch (const StepFailure& f) {
        abandonRecord(preparing);   // the working database is as it was
        cleanUp();
        if (!recorded && !sealingPath.isEmpty()) QFile::remove(sealingPath);
        result.outcome = Outcome::Failed;
        if (f.givenUp) {
            result.outcome = Outcome::Cancelled;
            result.message = QStringLiteral("The certified export was cancelled: ") + f.why + kCrLf +
                             QStringLiteral("Nothing was exported.");
            return result;
        }
        if (recorded) {
            runKept = true;
            // The export is recorded; its file is complete under its temporary
            // name and the next start puts it in place.
            result.message = QStringLiteral("The certified export is recorded, but its file could not be given its name: ") +
                             f.why + kCrLf + QStringLiteral("The file ") + result.fileName +
                             QStringLiteral(" is put in place when the program starts next.");
            return result;
        }
        // What failed and what to do, with the technical reason below.
        const QString toDo = f.toDo.isEmpty() ? QStringLiteral("export again.") : f.toDo;
        result.message = QStringLiteral("The certified export failed while ") + f.step.at(0).toLower() + f.step.mid(1) +
                         QStringLiteral(". Nothing was exported: ") + toDo + kCrLf + f.why;
        return result;
    }
    cleanUp();
    result.outcome = Outcome::Exported;
    result.exportedPairs = static_cast<int>(exported.size());
    result.log = headerLines() + QStringLiteral("Certified Data FileName: ") +
                 QDir::toNativeSeparators(QDir(exportFolder).absolutePath()) + QDir::separator() + result.fileName +
                 kCrLf + kCrLf + body + kCrLf + QStringLiteral("Export Operation Completed.");
    return result;
}

void Export::cleanUp() {
    copy.close();
    tempDir.reset();   // removes the plain copy
    copyGone = !copyName.isEmpty();
}

void Export::endRun() {
    // The lines of what the run leaves no more, taken out at once.
    std::vector<runs::Entry> ended;
    if (copyGone) ended.push_back({runs::Kind::Copy, copyName});
    if (!runName.isEmpty() && !runKept) ended.push_back({runs::Kind::Export, runName});
    runs::remove(exportFolder(), ended);
}

void Export::copyAndWalk() {
    // The copy and the walk, with the threads they start, all ended here:
    //  - the copy, on a thread of its own: it writes `copy` from `source`, a
    //    connection of its own to the working database, while `guard`, a
    //    second one, holds off every other writer;
    //  - the walk, on `guard` (else on a connection of its own to the copy),
    //    with its checkers and status readers, each on a connection of its
    //    own to the database it reads (walk(), which ends them).
    // Without a guard (a working connection inside a transaction of its own
    // or one that names no file, or a lock another program holds) the copy
    // is made first, from the working connection as it stands, and the walk
    // reads the copy.
    std::unique_ptr<db::Connection> guard;
    std::unique_ptr<db::Connection> source;
    std::future<void> copying;
    // The copy ends before its folder goes, and the guard after it: a
    // failed step leaves through here.
    struct Ended {
        std::future<void>& copying;
        std::unique_ptr<db::Connection>& guard;
        ~Ended() {
            if (copying.valid()) copying.wait();
            releaseGuard(guard);
        }
    } ended{copying, guard};
    step(QStringLiteral("Copying the working database"), [&] {
        prepareCopy();
        if (!working.inTransaction() && !working.filePath().isEmpty() && QFileInfo(working.filePath()).isFile())
            guard = holdWriters();
        walkPath = copyPath;
        if (!guard) {
            makeCopy(working, false);
            progress();
            return;
        }
        source = std::make_unique<db::Connection>();
        source->openFile(working.filePath());
        readThroughMap(*source);
        walkPath = working.filePath();
        copying = std::async(std::launch::async, [this, &source] { makeCopy(*source, true); });
    });
    const std::vector<std::int64_t> removed =
        step(QStringLiteral("Checking the forms' status"), [&] { return walk(guard.get()); });
    step(QStringLiteral("Copying the working database"), [&] {
        if (copying.valid()) copying.get();
    });
    source.reset();
    releaseGuard(guard);
    // The status rows the walk rejected leave the copy.
    step(QStringLiteral("Checking the forms' status"), [&] {
        db::Transaction t(copy);
        db::Statement removeStatus(copy, QStringLiteral("DELETE FROM LEA_FORMS_STATUS WHERE rowid = ?"));
        for (const std::int64_t rowid : removed) {
            removeStatus.start();
            removeStatus.bindInt64(1, rowid);
            removeStatus.run();
        }
        t.commit();
        progress();
    });
}

void Export::prepareCopy() {
    const QString exportFolder = QDir(r.programFolder).filePath(QStringLiteral("Export"));
    if (!QDir().mkpath(exportFolder)) throw std::runtime_error("the export folder cannot be created");
    runs::removePlainCopies(QDir(exportFolder));   // left by a run that was killed
    // The run's line goes to the runs file before anything of it is made.
    const QString name = runs::sealingName(r.exportTime, result.fileName);
    runs::add(QDir(exportFolder), {runs::Kind::Export, name});
    runName = name;
    passed(ExportPoint::BeforeCopy);
    // The plain copy lives in a folder only this user may read, in a file only
    // this user may read (the next start removes both when a run is killed);
    // the runs file names the folder before it is made.
    const QString folderName = runs::newCopyName();
    runs::add(QDir(exportFolder), {runs::Kind::Copy, folderName});
    copyName = folderName;
    const QString folderPath = QDir(exportFolder).filePath(folderName);
    if (::mkdir(QFile::encodeName(folderPath).constData(), 0700) != 0)
        throw std::runtime_error(QFileInfo(exportFolder).fileName().toStdString() + ": " + std::strerror(errno));
    tempDir = std::make_unique<PlainCopyFolder>(folderPath);
    copyPath = tempDir->filePath(QStringLiteral("copy.db"));
    createPrivateFile(copyPath);
}

void Export::makeCopy(db::Connection& from, bool whileWalked) {
    // The working database's pages as they stand, copied one for one; the
    // copy is compacted when it is sealed. The copy is scratch: it keeps no
    // journal and is never synced while its pages are copied. Once they are
    // in (the first names the working database's mode) it takes a write-ahead
    // log, never checkpointed and never synced, so that a connection of its
    // own reads the copy as one step left it while the next steps change it.
    copy.openFile(copyPath);
    copy.execute(QStringLiteral("PRAGMA journal_mode = OFF"));
    copy.execute(QStringLiteral("PRAGMA synchronous = OFF"));
    // What the steps remove from the copy never reaches the file (the copy is
    // compacted into it): it need not be overwritten in the copy.
    copy.scalar(QStringLiteral("PRAGMA secure_delete = OFF"));
    copy.copyPagesFrom(from);
    if (copy.scalar(QStringLiteral("PRAGMA journal_mode = WAL")).toString().toLower() != QStringLiteral("wal"))
        throw std::runtime_error("the copy cannot take a write-ahead log");
    copy.execute(QStringLiteral("PRAGMA wal_autocheckpoint = 0"));
    readThroughMap(copy);
    copy.execute(QStringLiteral("PRAGMA cache_size = -%1").arg(kRecordCacheKiB));
    // The file carries none of the tables but the chosen programs' and those
    // it always keeps: where the walk reads the working database, they go
    // while it reads.
    if (!whileWalked) return;
    std::vector<std::int64_t> chosen;
    for (const ExportProgram& p : r.programs) chosen.push_back(p.formNo.toLongLong());
    if (const QSet<QString> names = formNamesOf(chosen); !names.isEmpty()) dropTablesOutside(names, false);
    // Nor the working database's export file information rows.
    emptyCopysFileInfo();
}

std::unique_ptr<db::Connection> Export::holdWriters() const {
    // The copy is taken on a connection of its own while this one holds the
    // working database's write lock: no connection commits until the walk has
    // read the status rows and the forms' values from the working database
    // itself, which is then page for page what the copy holds.
    auto held = std::make_unique<db::Connection>();
    held->openFile(working.filePath());
    // Taken at once or not at all.
    held->scalar(QStringLiteral("PRAGMA busy_timeout = 0"));
    // The walk reads on it while it holds off every writer.
    readThroughMap(*held);
    try {
        held->execute(QStringLiteral("BEGIN IMMEDIATE"));
    } catch (const std::exception& e) {
        if (!db::isDatabaseBusy(e)) throw;
        return nullptr;
    }
    return held;
}

void Export::releaseGuard(std::unique_ptr<db::Connection>& guard) {
    if (!guard) return;
    try {
        guard->execute(QStringLiteral("ROLLBACK"));   // it wrote nothing to the working database
    } catch (...) {
        // Closing it ends the transaction as well.
    }
    guard.reset();
}

}  // namespace pd::exchange::certexport

namespace pd::exchange {

using namespace certexport;

QString versionTag() {
    return QStringLiteral("V%1_%2%3").arg(kVersionMajor).arg(kVersionMinor).arg(kVersionRevision);
}

QString exportFileName(const CertifiedExportRequest& r, bool correctionsMark) {
    QString name = versionTag() + QLatin1Char('_') + QString::number(r.session.ReportYear) + QLatin1Char('_') +
                   QString::number(r.session.ReportPeriod) + (correctionsMark ? QStringLiteral("C") : QString()) +
                   QLatin1Char('_') + QString::number(r.logon.countyId);
    const std::int32_t g = r.session.LogonUserGroup;
    if (g == 3 || g == 5 || g == 4) name += QLatin1Char('_') + QString::number(r.logon.districtId);
    if (g == 4) name += QLatin1Char('_') + QString::number(r.logon.schoolId);
    QString stamp = QLocale::c().toString(r.exportTime, QStringLiteral("MMM_dd_yyyy_")) + clockText(r.exportTime);
    stamp.replace(QLatin1Char(':'), QLatin1Char('_'));
    return name + QLatin1Char('_') + stamp;
}

bool pairApplies(const CertifiedExportRequest& r, const ExportProgram& program, const ExportLea& lea,
                 db::Connection& catalog) {
    return PairFacts::applies(r, PairFacts::Program(program, catalog, r.session.ReportYear), PairFacts::Lea(lea));
}

QString readOnlyExportText() {
    const VbError readOnly(db::kDatabaseReadOnlyError, db::kDatabaseReadOnlyText);
    return db::kDatabaseReadOnlyText + QStringLiteral(" Nothing was exported: ") +
           whatToDoAfter(readOnly, QStringLiteral("export again"));
}

CertifiedExportResult runCertifiedExport(const CertifiedExportRequest& request, db::Connection& working) {
    // One reading of the time for the whole export, to the second: the file
    // name, the log, the stored dates and the sealing name all show it.
    CertifiedExportRequest r = request;
    r.exportTime = toWholeSecond(request.exportTime);
    return Export(r, working).run();
}

}  // namespace pd::exchange
