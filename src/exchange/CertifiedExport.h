#pragma once
// The certified export: one run writes one certified data file holding every
// chosen program of every chosen LEA, in five phases:
//
//  1. the file's name, the refusal of corrected LEAs outside a corrections
//     period, and a copy of the working database's pages in a private
//     temporary folder, made on a thread of its own while the walk reads;
//  2. the walk over program and LEA pairs: each pair's status row is checked
//     (on the working database itself while no other connection may commit,
//     else on the copy), rejected status rows leave the copy, the export log
//     is built;
//  3. the copy is pruned to the tables of the exported forms and the status
//     rows the logon's scope allows;
//  4. export file information rows, the charter schools' basic aid re-keying;
//  5. program rows, notes and contacts are cut to the exported LEAs and the
//     logon's scope, the copy is compacted into memory and sealed under the
//     shared password into the export folder under a temporary name.
//
// Only then does the working database change, in one transaction: the export
// date of every exported pair and its export file information rows. After
// that commit the sealed file is renamed to its name. Every failure before
// the commit abandons the export, removes its temporary files and says what
// failed; the working database is then as it was. A run names what it makes
// in the export folder in a runs file there before it makes it; a run that is
// killed leaves at most its plain copy and a sealed file under its temporary
// name, and the next start finishes the export the working database records,
// removes the rest of the run's own forms, and says which
// (finishInterruptedExports, ExportRuns.h).
//
// The run shows nothing: the caller shows the result's log or message. Where
// recording the export meets a busy or a full working database, it asks the
// request's retryRecord whether to try the record again (the sealed file
// waits meanwhile). Progress goes through the foundation's progress channel.

#include "exchange/ExportLists.h"
#include "foundation/DatabaseBusy.h"
#include "foundation/clsGlobalParam.h"
#include "platform/db/SealedFile.h"

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <functional>

namespace pd::db {
class Connection;
}

namespace pd::exchange {

// The points of a run at which it may be stopped (a kill): tests stop it there.
enum class ExportPoint {
    BeforeCopy,   // the run is begun, nothing of it made
    Compacted,    // the pruned copy is compacted, its sealing not begun
    Stamped,      // the working database's record has stamped the exported pairs, the rows it
                  // records not yet in (told on the thread that prepares the record, which holds
                  // the working connection)
    Sealed,       // the file is sealed under its temporary name, not recorded
    Recorded,     // the working database records the export; the file has its temporary name
    Named,        // the file has its name; the plain copy is still there
};

struct CertifiedExportRequest {
    bool bSelected = false;       // the ticked LEAs and programs, or the logon's whole scope
    bool bCorrections = false;    // the main window is in a prior-year corrections period
    clsGlobalParam session;       // LogonUserGroup, UserGroup, ReportYear/Period, user, SELPA flags
    LogonIds logon;               // the logon's own county, district and school
    LeaList leas;
    ProgramList programs;
    // The pairs whose LEA may not hold the form go into no file: a chosen one
    // (bSelected) is named in the log, and in the whole scope one that holds
    // rows all the same; the others are no line of the log. Unset: none.
    PairNotHeld notHeld;
    QString programFolder;        // the export goes to programFolder/Export/
    QDateTime exportTime;         // the moment the export began (the run cuts it to the second)
    QString password;             // the shared certified file password
    db::sealed::Limits limits = db::sealed::Limits::standard();
    // Asked, with the failure, when the working database is busy or full as
    // the export is recorded: true records it again, false gives the export
    // up (Cancelled). Unset: such a failure fails the export.
    RetryQuestion retryRecord;
    // Told as the run passes each point (unset in the program).
    std::function<void(ExportPoint)> passed;
};

struct CertifiedExportResult {
    enum class Outcome {
        Exported,          // the file is in place; log holds the normal-end log
        NothingExported,   // no pair qualified; log says why, no file is left
        RefusedCorrected,  // corrected LEAs outside a corrections period; message
        Failed,            // a step failed; message says which; nothing is left
        Cancelled,         // given up on a busy or full working database; nothing is left
    };
    Outcome outcome = Outcome::Failed;
    QString log;
    QString message;
    QString fileName;         // without folder
    QString filePath;
    int exportedPairs = 0;
};

// "V" major "_" minor revision ("V2_05").
QString versionTag();
// The file name for the request's logon group, ids and time, without folder.
QString exportFileName(const CertifiedExportRequest& request, bool correctionsMark);
// What a certified export says of a working database that cannot be written
// (the export is recorded there): nothing is exported.
QString readOnlyExportText();

// The applicability test of a (program, LEA) pair, the program's form as
// the catalog of the database given has it.
bool pairApplies(const CertifiedExportRequest& request, const ExportProgram& program, const ExportLea& lea,
                 db::Connection& catalog);

// Runs the export on the open shared connection to the working database.
// (These are defined with the run, in CertifiedExportRun.cpp.)
CertifiedExportResult runCertifiedExport(const CertifiedExportRequest& request, db::Connection& working);

}  // namespace pd::exchange
