#pragma once
// The certified import: a certified data file exported by an LEA is checked
// against the logon's scope, year, period and corrections mode, and its
// groups, status rows, notes, certification answers and contacts are merged
// into the working database.
//
// The chosen file is never written. It is checked and decrypted into memory,
// where SQLite opens it as an in-memory database with its defensive settings;
// nothing of the decrypted content is written to a disk, so an import that is
// killed leaves nothing behind. Every step reads (and, for the charter
// re-keying, writes) that in-memory copy only.
//
// Acceptance runs before anything is written and refuses the file, for one
// reason the window does not tell apart, when:
//   - a status row is of another year or period, or outside the logon's scope,
//     or of the other corrections mode (the rules by logon user group);
//   - any row the merge would write (export information, form rows of the
//     groups and their child tables, form notes, certification answers,
//     contacts) is of another year or period or of an LEA the status rows do
//     not declare;
//   - a group's table has other columns than the working database's table of
//     that name, or a merged LEA has no exported status row;
//   - a value of a table the merge writes (form rows, status rows, form
//     notes, certification answers, contacts) is none a window could have
//     stored in its column (the shared value check of ImportedValues.h).
//
// The merge of one file is one transaction on the working connection: either
// every row is written and the log counts them, or nothing is and the failure
// is reported.

#include "exchange/ImportedValues.h"
#include "platform/db/Connection.h"
#include "platform/db/SealedFile.h"

#include <QDateTime>
#include <QString>
#include <cstdint>
#include <functional>
#include <memory>

namespace pd::exchange {

// What the checks and the merge take from the session.
struct ImportScope {
    std::int32_t year = 0;
    std::int32_t period = 0;
    std::int32_t logonUserGroup = 0;
    bool selpaAu = false;
    std::int32_t county = 0;      // of the main window's context
    std::int32_t district = 0;
    std::int32_t school = 0;
    QString auRegion;
    bool corrections = false;     // a prior-year corrections period is chosen
};

// The decrypted copy of a certified data file, in memory.
class CertifiedSource {
public:
    enum class Failure { None, CannotOpen, Damaged };
    CertifiedSource();
    ~CertifiedSource();
    // Checks and decrypts sealedPath with the password and opens the copy.
    // A wrong password, a file of another kind, a damaged or truncated file
    // give CannotOpen or Damaged; the copy is gone then. The copy's pages are
    // checked by the acceptance checks (acceptCertifiedFile).
    Failure open(const QString& sealedPath, const QString& password);
    // Opens an unsealed database file as a copy in memory (tests, fuzzing).
    Failure openPlain(const QString& plainPath);
    db::Connection& conn() { return m_conn; }
    void close();
private:
    Failure openImage(db::sealed::PlainImage image);
    db::Connection m_conn;
};

// Removes what imports of earlier versions of the program left in the temporary
// folder when they were killed: this user's folders of decrypted copies.
// Returns how many were removed.
int removeImportLeftovers();

// Applies the defensive settings to an open connection on an outside file:
// no triggers or views run, the schema is not trusted, every cell's size is
// checked as it is read. Returns false where they cannot be applied.
bool hardenOutsideDatabase(db::Connection& conn);
// What SQLite's check of the whole file (every page, every index against its
// table) finds wrong with it, in words for the user; empty for a sound file.
QString fileDamage(db::Connection& conn);

// The acceptance checks. Re-keys the copy's charter basic aid rows where the
// logon's rules say so. True when the file may be merged. A file refused for
// a value of a table the merge writes gets the table, the row's key, the
// column and the value in reason, one for a listed pair without its status
// row the pair and what it lacks, one for a row of another year or period or
// of an LEA the status rows do not declare (or whose ids are no whole
// numbers) the row and what is wrong with it, one for a status row that the
// logon's rule refuses the row and the rule; other refusals leave it empty. A file that
// fails SQLite's check of the whole file is refused before any row of it is
// read, with that check's finding in reason (fileDamage). What the value checks saw of each table goes to seen, for the
// merge.
bool acceptCertifiedFile(db::Connection& file, db::Connection& working, const ImportScope& scope,
                         QString* reason = nullptr, SeenValues* seen = nullptr);

// The overwrite question: returns 6 Yes, 7 No, 1 Yes to All or 2 No to All.
using OverwriteQuestion = std::function<int(const QString& text, const QString& caption)>;

struct MergeResult {
    bool ok = false;
    bool busy = false;   // not ok: another program held the working database, or it was full
    bool full = false;   // busy because the working database or its disk was full
    QString log;         // the group paragraphs
    QString error;       // what failed, when not ok (the database's own text included)
    QString reason;      // the same for the user: no statement or database text
    QString toDo;        // what the user can do about it (whatToDoAfter)
    QString technical;   // the technical reason, without the statement (db::databaseReason)
    int copied = 0;      // every row written, all groups
    int overwritten = 0;
    int leftOut = 0;     // the rows of the file not imported, each named in the log ("Not Imported")
    int setWiseLeas = 0;  // the listed LEAs whose rows went in set-wise
    QStringList rowByRow; // of each group that could have gone set-wise and went row by row: "table: why"
};

// Merges an accepted file in one transaction. Progress goes through the
// foundation's progress channel. With what its acceptance checks saw of the
// file's values (seen), the rows and status rows of a group's LEAs go in one
// statement of each kind wherever every value of them is stored as the
// row-by-row writing would store it; without, and elsewhere, row by row.
// Both leave the same rows and values.
MergeResult mergeCertifiedFile(db::Connection& file, db::Connection& working, const ImportScope& scope,
                               const QDateTime& importTime, const OverwriteQuestion& ask,
                               const SeenValues* seen = nullptr);

// The import log around the merge log; its closing line says how many rows
// of the file the merge left out (MergeResult::leftOut), where it left any.
QString importLogText(const QDateTime& importTime, const QString& chosenName, const QString& mergeLog, int leftOut = 0);

// "The file selected for import failed due to one or more of the following
// import criteria: " and its three numbered lines.
QString importCriteriaText();

}  // namespace pd::exchange
