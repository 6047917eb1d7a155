#pragma once
// Program start-up and the small services every window uses: the settings,
// the period text, the wait message, the printer setup and the fiscal-year
// tokens of page captions.

#include "foundation/WaitMessage.h"
#include "foundation/WorkingDatabaseCheck.h"

#include <QString>
#include <QStringList>
#include <cstdint>
#include <memory>
#include <optional>

class QPrinter;

namespace pd {

namespace db {
class Connection;
}

// How start-up ended.
enum class StartOutcome {
    AnotherCopyRunning,     // the running copy was asked to come forward
    DatabaseMissing,        // "OVMLEA Database is not available at ..."
    DatabaseUnopenable,     // "OVMLEA Database cannot be opened: ..."
    FoldersMissing,         // "Folder(s) for Export/Import/Help - Missing ..."
    ComponentCheckFailed,   // a server component is missing for a period
    LogonUnavailable,       // no logon window could be made
    LogonShown,             // the logon window was shown and has closed
    ShutDown,               // a shutdown signal came before the logon window
};

// The program's entry routine. The program folder is the executable's folder.
StartOutcome Main();
// The same on a given program folder. checkSingleInstance false skips the
// single-instance lock (the one step that is shared between processes).
StartOutcome Main(const QString& programFolder, bool checkSingleInstance = true);

// The program folder start-up ran on (the executable's folder until then).
QString ProgramFolder();

// The steps of Main, in their order.
// 1. True when this copy may run; otherwise the running copy is asked to come
//    forward. Also makes a second copy's request raise this copy's window.
bool CheckSingleInstance();
// 2. The working database Data/OVMLEA.db (letter case ignored); on failure the
//    critical message is shown.
bool CheckWorkingDatabase(const QString& programFolder);
// 3. The folders Import, Export and Help (letter case ignored); on failure the
//    critical message is shown.
bool CheckProgramFolders(const QString& programFolder);
// 4-8. Process id, version text, the global session context, BasePath written
//    to the settings, then ReadSettings.
void SetUpRun(const QString& programFolder);
// 9. Creates the database utility object, checks the working database before
//    anything writes to it (checkWorkingDatabase) and opens the shared connection.
//    True when the connection is open; otherwise the one critical message
//    naming the file and the reason has been shown (a later version's
//    database among them). An upgrade of the database that could not be made
//    is said in an OK box, and the connection is open.
bool OpenSharedConnection();
// The same, taking a connection already open on the working database in place
// of opening it again (clsMyAdoUtils::OpenConnOrThrow), and what stood beside
// the file before it opened (found, read while no connection had it open).
// A database another program holds past the wait, or on a full disk, is
// asked about (Retry and Cancel) and tried again on Retry.
bool OpenSharedConnection(std::unique_ptr<db::Connection> opened, std::optional<DatabaseLeftovers> found);
// 9a. What certified imports and exports left when they were killed: the
//    imports' plain copies are removed (exchange::removeImportLeftovers, on a
//    thread of its own while the next steps run, done before the logon
//    window); of an export, a sealed file whose export the working database
//    records is put in place, any other is removed (this function). Failures
//    are passed over (the next start tries again).
void ClearExportLeftovers(const QString& programFolder);
// 9b. The temporary files of file writes that were killed before they ended,
//    in the folders the program writes: Data, Export and Import of the program
//    folder, the working database's folder and the settings store's folder.
//    A write another running copy has in progress is left alone. Returns the
//    paths removed.
QStringList RemoveAbandonedWrites(const QString& programFolder);
// 10. The two edit-check engine objects on the shared database utility; the
//    second becomes the current engine.
void createEngineObjects();
// 11. The server component check for periods 1, 2 and 3 of the year, in this
//    order; the first period that fails (its check has told the user why)
//    ends start-up. Afterwards the class identifiers of period 3 are kept.
bool CheckServerComponents(std::int32_t year);
// The check a period switch runs for the period it switches to: the server
//    components of that period. When they are missing the identifiers of the
//    period in force are kept.
bool CheckPeriodServerComponents(std::int32_t year, std::int32_t period);

// The path of relativePath ("Data/OVMLEA.db") under folder, each part matched
// without regard to letter case; empty when it does not exist.
QString findPathNoCase(const QString& folder, const QString& relativePath);

// The messages of the start-up checks.
QString databaseMissingText(const QString& programFolder);
QString databaseUnopenableText(const QString& reason);
QString foldersMissingText();

// Settings "BasePath" and "Period" of the per-user store.
void ReadSettings();
void SaveSettings();

// "P-1", "P-2", "Annual" or "" from the global context's ReportPeriod; also
// stored in its PeriodText.
QString getPeriodText();

// ShowWaitMsg lives with the wait window in the foundation (WaitMessage.h).

// The printer setup over the program printer ("Printer Setup", object name
// "PrinterSetup"): it opens on the printer in use, a PDF file chosen before
// with "Print to File (PDF)" and its file name; OK applies the choice, Cancel
// leaves the printer as it was. Without a display the window is shown and
// the call returns: its buttons act when pressed.
void ShowPrinterSetup();
// The printer that the setup dialog configures and later printing uses.
QPrinter& ProgramPrinter();

// "$year$" -> "2002 - 03", "$pyear$" -> "2001 - 2002", "$ppyear$" -> "2000 - 2001"
// for year 2002; every occurrence, case-sensitive.
QString ReplaceFYTextCurrent(const QString& text, std::int32_t year);
QString ReplaceFYTextPrevious(const QString& text, std::int32_t year);
QString ReplaceFYTextPriorPrior(const QString& text, std::int32_t year);

// The program's names for the settings store and the window system. No display
// name is set: the window system would append it to every window title, and
// the windows carry the titles they are given, with nothing added.
void SetApplicationIdentity();

}  // namespace pd
