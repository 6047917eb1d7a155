#pragma once
// Small fixtures shared by the tests.

#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/ui/MsgBox.h"

#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>
#include <ostream>
#include <vector>

class QProcess;

// gtest prints texts as text in every test program's failures: a QString in
// double quotes, a QStringList as its texts in braces.
void PrintTo(const QString& s, std::ostream* os);
void PrintTo(const QStringList& list, std::ostream* os);

namespace pd::test {

// The source tree (for the schema scripts under db/).
QString sourceDir();

// Every box this test program shows from now on is kept, one line each, in a
// file of its own in the folder PD_SHOWN_BOXES_DIR names (nothing without
// it): the boxes a whole test run showed, each by the call that asked it.
void keepEveryBoxShown();
// The boxes kept in the folder by every test program that ran. A box shown
// while a test's file size limit stands (FileSizeLimit) is kept as well: held
// back until the limit goes, or at the latest until the program ends.
std::vector<ui::ShownBox> boxesKept(const QString& folder);
// The marks of boxes held back and not yet written ("boxes-<pid>.held"):
// after a program has ended, its lines that never reached the folder.
QStringList boxesHeldBack(const QString& folder);

// A private folder that is removed with the object.
class TempDir {
public:
    TempDir();
    QString path() const { return m_dir.path(); }
    QString file(const QString& name) const { return m_dir.filePath(name); }
private:
    QTemporaryDir m_dir;
};

// The test program, and so every program it starts, has no session bus: the
// bus address names none, so the bus library neither connects to the user's
// bus nor starts one. (Started, it would fork a launcher from a program whose
// other threads may hold the allocator's lock at the fork, as a sanitizer's
// allocator does, and the forked child would wait for it for good.) The
// shared test main calls it first.
void leaveTheSessionBusOut();

// A program a test starts with QProcess runs in a process group of its own
// (led by it), so that what it starts can be found and ended with it.
void inItsOwnGroup(QProcess& p);
// Kills what still runs of the group of the program started so (its process
// id): the program's children end with it.
void endItsGroup(qint64 pid);
// What each thread of a running program is doing, and of each process it
// started (its group and its descendants), as gdb sees them: the lines for a
// failure. Without gdb, the processes alone.
QStringList threadStacks(qint64 pid);

// How a program the tests ran ended, and what it wrote.
struct ChildRun {
    bool succeeded = false;   // it ran to its end within its time, exit code 0
    QByteArray output;        // its standard output (with its errors, when merged)
};

// Runs program (found on PATH when it names no folder) with args, its input
// empty, in a process group of its own, and waits for its end, at most
// timeoutMs; one still running then is killed, and so is what it started. Its errors go with its output when mergeErrors, else nowhere.
// Started by posix_spawn, not QProcess: QProcess starts a child as vfork does,
// and a child that runs the test's own code in its memory until it executes
// the program leaves ThreadSanitizer blind, from then on, to every lock the
// starting thread takes (tests/sanitizers/tsan.supp).
ChildRun runChild(const QString& program, const QStringList& args, int timeoutMs, bool mergeErrors = false);

// A program a test starts and talks to while it runs (a server), started as
// runChild starts one, its input empty, its output and errors each a pipe;
// killed and waited for when the object goes. What it started is killed once
// it has ended.
class Child {
public:
    Child(const QString& program, const QStringList& args);
    ~Child();
    Child(const Child&) = delete;
    Child& operator=(const Child&) = delete;
    // Its process id; 0 when it could not be started.
    qint64 pid() const { return m_pid; }
    // The next line of its output without its end of line, waiting for it at
    // most timeoutMs; empty at the output's end or when none came in time.
    QByteArray readLine(int timeoutMs);
    // What it wrote to its errors since last asked, without waiting.
    QByteArray takeErrors();
    // Sends it sig and waits for its end, at most timeoutMs; kills it then.
    void end(int sig, int timeoutMs);

private:
    qint64 m_pid = 0;
    int m_out = -1;
    int m_err = -1;
    QByteArray m_pending;   // output read past the last line taken
};

// Creates a database file at path from the scripts of db/schema (and, when
// withData, db/data), in file-name order, with pd_makedb as the build does:
// the keys of the rows the scripts wrote are worked out by the program.
void buildWorkingDb(const QString& path, bool withData = true);

// A connection string of the program's form naming the file.
QString connectionStringFor(const QString& path);

// Lays out a program folder (Data/OVMLEA.db, Import, Export, Help) under root.
void layOutProgramFolder(const QString& root, bool withData = true);

// Lays out a program folder under root, makes the global context with its
// BasePath there and the global database utility with its connection open.
// The caller's TearDown destroys both.
void openProgramSession(const QString& root, bool withData = true);

// As layOutProgramFolder(root, true), but copies a working database built once
// per test program instead of running the scripts again for every case.
void layOutProgramFolderFromCopy(const QString& root);

// Creates an empty database file at path (and its folder), then runs script on
// it when it is not empty.
void makeScriptedDb(const QString& path, const QString& script = QString());

// The folder the build put the server libraries in: PD_PROGRAM_DIR (set by
// ctest), else the build's bin folder beside the test programs.
QString builtLibraryDir();

// Points the server-library loader back at builtLibraryDir(), as the test main
// leaves it; fixtures that point it elsewhere call this when they end.
void restoreLibraryDir();

// Every row of the record set from where it stands to its end, each as its
// cells' text joined by ";" (a Null cell "<Null>"), in the set's order.
QStringList rowsAsText(db::Recordset& rs);

// The texts of the message boxes shown since MsgBoxScript was last cleared.
QStringList shownBoxTexts();

// A file written that did not fit: path holds the earlier file's bytes again,
// and the next message box (the writer's Retry or Cancel) takes answer.
::testing::AssertionResult earlierFileAndAnswer(const QString& path, const QByteArray& earlier, ui::Answer answer);

// Whether the tests run in continuous integration: CI is set to something
// other than "", "0" or "false", as .ci/run sets it. There every tool and service the tests use is
// installed and started, so a test that would skip for a missing one fails.
bool inCI();

// The exit code of a test program that skipped a case and failed none,
// which CTest counts as skipped (SKIP_RETURN_CODE, cmake/PdLibrary.cmake).
inline constexpr int kSkippedExitCode = PD_TEST_SKIP_RETURN_CODE;

// The close of a test program's run, given what RUN_ALL_TESTS returned: the
// cases skipped, each with its reason, on the output. In CI a case skipped
// that the README's list of the cases that may skip there does not name
// fails the program. A run that skipped a case and failed none says so on a
// line of its own ("... skipped, none failed") and returns kSkippedExitCode;
// a run that ran no case (a filter or shard that matches none) fails.
int closeTheRun(int status);

// Skips the test, saying why, outside CI; fails it, saying why, in CI.
#define PD_SKIP_UNLESS_CI(reason)                                                                  \
    do {                                                                                           \
        if (::pd::test::inCI()) FAIL() << (reason) << " (in CI nothing may be skipped for this)";  \
        GTEST_SKIP() << (reason);                                                                  \
    } while (0)

// Whether pdftotext (poppler-utils) runs on this machine (asked once).
bool pdftotextRuns();

// The path of pdftoppm (poppler-utils); empty when it is not installed.
QString pdftoppmPath();

// The text of a PDF file as pdftotext -layout reads it, pages ending in form
// feeds; ligatures the font shaped ("fi" as one glyph) read back as their
// letters. Empty when the file is missing or unreadable.
QString pdfText(const QString& path);

// The text of a PDF file into text; a failure naming the file when it is
// missing or empty or holds no text.
::testing::AssertionResult readPdfText(const QString& path, QString* text);

// A test that reads PDF text skips only when pdftotext cannot run (and fails
// then in CI, where it must be installed).
#define PD_REQUIRE_PDFTOTEXT()                                                                     \
    do {                                                                                           \
        if (!::pd::test::pdftotextRuns()) PD_SKIP_UNLESS_CI("pdftotext (poppler-utils) is not installed"); \
    } while (0)

// The same for a test that looks at a PDF page as a picture.
#define PD_REQUIRE_PDFTOPPM()                                                                      \
    do {                                                                                           \
        if (::pd::test::pdftoppmPath().isEmpty()) PD_SKIP_UNLESS_CI("pdftoppm (poppler-utils) is not installed"); \
    } while (0)

// Removes the unified district's (99203) P-2 demo rows of the three small-school
// forms and the class size penalty form, and their status rows, for fixtures
// that build these forms of that district and period themselves.
void removeSmallSchoolDemoRows(db::Connection& conn);

// Another program writing: holds the database file's write lock from a
// connection of its own until release() or the end of the object. Meanwhile
// connections opened by the program wait only a moment for a lock (the busy
// timeout), so a test meets the busy database at once.
class OtherWriter {
public:
    explicit OtherWriter(const QString& path);
    ~OtherWriter();
    OtherWriter(const OtherWriter&) = delete;
    OtherWriter& operator=(const OtherWriter&) = delete;
    bool holding() const { return m_db != nullptr; }
    void release();   // the other program is done
private:
    sqlite3* m_db = nullptr;
};

// Another program writing, in a process of its own: this test program run
// again as "--hold-write-lock <file>" (holdWriteLockAndWait) takes the file's
// write lock (BEGIN IMMEDIATE) and keeps it until release() or the end of the
// object, which end that process. Meanwhile the program's connections wait
// only a moment for a lock, as under OtherWriter.
class OtherProcessWriter {
public:
    explicit OtherProcessWriter(const QString& path);
    ~OtherProcessWriter();
    OtherProcessWriter(const OtherProcessWriter&) = delete;
    OtherProcessWriter& operator=(const OtherProcessWriter&) = delete;
    // True once the other process said it holds the lock (and until release()).
    bool holding() const { return m_holding; }
    // What the other process said when it did not take the lock.
    QByteArray said() const { return m_said; }
    void release();
private:
    std::unique_ptr<Child> m_child;
    bool m_holding = false;
    QByteArray m_said;
};

// The other process's part: takes the write lock of the file, writes "held"
// on its output (or why not), and keeps the lock until it is ended. Returns
// only when the lock was not taken (the exit code).
int holdWriteLockAndWait(const char* path);

// A file (or a folder, in which then no name can be made) that cannot be
// written from the start, as a database copied from a disc or a folder
// without write rights is: to a user its mode is made
// read-only; root, whom modes do not stop, meets it immutable (chattr +i).
// made() is false where neither can be had (a file system without the flag,
// no right to set it); the object's end puts the file back as it was.
class UnwritableFile {
public:
    explicit UnwritableFile(const QString& path);
    ~UnwritableFile();
    UnwritableFile(const UnwritableFile&) = delete;
    UnwritableFile& operator=(const UnwritableFile&) = delete;
    bool made() const { return m_made; }
private:
    QString m_path;
    bool m_immutable = false;
    bool m_made = false;
    unsigned m_mode = 0;
};

// The working database as an earlier version's database builder made it (the
// demo county; tests/fixtures/working_db_4509f8d.db.qz, made by
// make_earlier_working_db.sh there): PRAGMA user_version 0, form 45 not
// marked for county offices, forms 44, 47 and 49 in program group 2. Written
// to path, its folder made; a failure names what went wrong.
::testing::AssertionResult writeEarlierWorkingDb(const QString& path);

// A full disk for the writes of one connection into one table: each row
// inserted into it brings more bytes along (a temporary trigger of the
// connection) than the database may grow by (the connection's page limit), so
// SQLite refuses the write as a full disk would. makeRoom() lifts the limit;
// the end of the object takes the trigger and its table away.
class FullDisk {
public:
    FullDisk(db::Connection& conn, const QString& table);
    ~FullDisk();
    FullDisk(const FullDisk&) = delete;
    FullDisk& operator=(const FullDisk&) = delete;
    void makeRoom();
private:
    db::Connection& m_conn;
    long m_pages = 0;
};

// A disk with room for so many bytes of each file: for the object's lifetime
// the process may write no file past that size (its file size limit, with the
// signal for a write past it ignored), and the system refuses such a write
// as it refuses one on a full disk. Every file the process writes meanwhile
// is held to it.
class FileSizeLimit {
public:
    explicit FileSizeLimit(qint64 bytes);
    ~FileSizeLimit();
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;
private:
    struct Saved;
    std::unique_ptr<Saved> m_saved;
};

// A disk with room for so many bytes of each file in one folder: for the
// object's lifetime a checked write (files::CheckedFile) of a file directly
// in that folder past that size is refused as the system refuses one past the
// file size limit (the part that fits is written, then EFBIG). Every other
// write, the database engine's and those of other folders, has room, so
// threads that write elsewhere meanwhile are not held to it.
class FolderFileSizeLimit {
public:
    FolderFileSizeLimit(const QString& folder, qint64 bytes);
    ~FolderFileSizeLimit();
    FolderFileSizeLimit(const FolderFileSizeLimit&) = delete;
    FolderFileSizeLimit& operator=(const FolderFileSizeLimit&) = delete;
private:
    struct Installed;
    std::unique_ptr<Installed> m_installed;
};

}  // namespace pd::test
