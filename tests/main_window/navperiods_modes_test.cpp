// The forecasting copies and the switches of the shared connection between
// the working, forecast and reconciliation databases.

#include "navperiods_test_fixture.h"

#include "foundation/clsMyAdoUtils.h"
#include "main_window/ModeDatabases.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace pd;
using pd::test::NavPeriodsTest;
using pd::test::PeriodsTestMain;
using pd::test::ToolWindowProbe;

namespace {

// A file that cannot be opened gives the same empty array as an empty file. The comparisons below
// expect non-empty content, so a missing target fails them.
QByteArray readAll(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// ASSERT_TRUE needs a function returning void. On failure it leaves only this helper, and the
// calling test goes on.
void writeAll(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

// Every file of the folder, to see that no temporary file is left behind.
QStringList filesIn(const QString& folder) {
    // Hidden files are included, so a temporary file with a leading dot would show up too. Folders
    // are left out, and sorting by name lets the result be compared with a fixed list.
    return QDir(folder).entryList(QDir::Files | QDir::Hidden, QDir::Name);
}

// The path the shared connection points at is how these tests tell which database the program is
// working on.
QString sharedFile() {
    return gAdoUtil().Conn().filePath();
}

// Another process holding a write lock on a file for as long as it lives.
class LockHolder {
public:
    // The lock needs a second process because fcntl locks belong to a process: one held by the
    // test itself would never conflict with its own calls. The constructor returns only after the
    // child has reported through the pipe, so the lock is in place, or known to have failed,
    // before the test goes on.
    explicit LockHolder(const QString& path) {
        // A failed pipe leaves m_pid at -1. locked() is then false, and the destructor only closes
        // the descriptors that were opened.
        if (::pipe(m_toParent) != 0 || ::pipe(m_toChild) != 0) return;
        // The name is encoded before the fork, so the child needs only plain system calls.
        const QByteArray native = QFile::encodeName(path);
        m_pid = ::fork();
        if (m_pid == 0) {
            const int fd = ::open(native.constData(), O_RDWR);
            // The braces zero the structure. With l_start and l_len at 0 and SEEK_SET, the lock
            // covers the whole file, however long it grows.
            struct flock w {};
            w.l_type = F_WRLCK;
            w.l_whence = SEEK_SET;
            // F_SETLK does not wait: if someone else holds a conflicting lock, the child reports
            // 'n' at once.
            const char ok = (fd >= 0 && ::fcntl(fd, F_SETLK, &w) == 0) ? 'y' : 'n';
            (void)!::write(m_toParent[1], &ok, 1);
            // The child stays blocked in this read, holding the lock, until the destructor writes
            // its byte.
            char go = 0;
            (void)!::read(m_toChild[0], &go, 1);
            ::_exit(0);
        }
        char ok = 0;
        // locked() is true only if the fork worked, one byte arrived and it was 'y'. Tests assert
        // it first, since without the lock they would prove nothing.
        m_locked = m_pid > 0 && ::read(m_toParent[0], &ok, 1) == 1 && ok == 'y';
    }
    // Waiting for the child matters as much as waking it: the kernel drops the lock when the child
    // ends, so after waitpid the file is free for the next step.
    ~LockHolder() {
        if (m_pid > 0) {
            const char go = 'g';
            (void)!::write(m_toChild[1], &go, 1);
            int status = 0;
            ::waitpid(m_pid, &status, 0);
        }
        for (int fd : {m_toParent[0], m_toParent[1], m_toChild[0], m_toChild[1]})
            if (fd >= 0) ::close(fd);
    }
    bool locked() const { return m_locked; }
private:
    pid_t m_pid = -1;
    int m_toParent[2] = {-1, -1};
    int m_toChild[2] = {-1, -1};
    bool m_locked = false;
};

}  // namespace

// ---- File copies -----------------------------------------------------------

TEST(NavPeriodsFileCopy, NewCopyAndReplacementLeaveOnlyTheCompleteFile) {
    test::TempDir dir;
    const QString source = dir.file("source.db");
    const QString target = dir.file("target.db");
    // 3145745 bytes, 17 more than a round 3 MiB, so a copy made in blocks must also handle a short
    // last one.
    QByteArray content(3 * 1024 * 1024 + 17, '\0');
    // The bytes repeat only every 256 positions, because 31 is odd. Index 9 gives 279, stored as
    // 23. Lost or shifted pieces therefore show up in the comparison.
    for (int i = 0; i < content.size(); ++i) content[i] = static_cast<char>(i * 31);
    writeAll(source, content);

    // A new copy.
    FileCopyResult r = replaceFileWithCopy(source, target);
    EXPECT_TRUE(r.ok()) << r.error.toStdString();
    EXPECT_EQ(readAll(target), content);

    // An existing copy replaced, its stale journal removed with it.
    writeAll(target, "old");
    // SQLite may roll a journal lying beside a database back into it when the file is opened. An
    // old journal left next to the new copy could damage it.
    writeAll(target + "-journal", "stale journal");
    writeAll(source, "new content");
    r = replaceFileWithCopy(source, target);
    EXPECT_TRUE(r.ok()) << r.error.toStdString();
    EXPECT_EQ(readAll(target), QByteArray("new content"));
    EXPECT_EQ(filesIn(dir.path()), (QStringList{"source.db", "target.db"}));
}

TEST(NavPeriodsFileCopy, FailureKeepsTheOldTargetAndTellsTheRealCause) {
    test::TempDir dir;
    const QString target = dir.file("target.db");
    writeAll(target, "old copy");
    // A folder with a database's name exists but cannot be copied as a file, which gives a second
    // cause besides the missing one. filesIn does not list it, so only target.db is expected
    // below.
    QDir(dir.path()).mkdir("folder.db");

    struct Case {
        QString source;
        const char* cause;
    };
    const Case cases[] = {
        {dir.file("missing.db"), "No such file"},
        {dir.file("folder.db"), "not a file"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cause);
        const FileCopyResult r = replaceFileWithCopy(c.source, target);
        EXPECT_EQ(r.status, FileCopyResult::Status::Failed);
        EXPECT_TRUE(r.error.contains(QString::fromLatin1(c.cause))) << r.error.toStdString();
        EXPECT_EQ(readAll(target), QByteArray("old copy"));
        EXPECT_EQ(filesIn(dir.path()), QStringList{"target.db"});
    }
}

TEST(NavPeriodsFileCopy, LockedSourceOrTargetIsRefusedAndNothingChanges) {
    test::TempDir dir;
    const QString source = dir.file("source.db");
    const QString target = dir.file("target.db");
    writeAll(source, "source");
    writeAll(target, "old copy");
    {
        // The block ends this holder before the next one starts. The second call then meets only
        // the target's lock and must name that one.
        LockHolder holder(source);
        ASSERT_TRUE(holder.locked());
        const FileCopyResult r = replaceFileWithCopy(source, target);
        EXPECT_EQ(r.status, FileCopyResult::Status::SourceLocked);
    }
    {
        LockHolder holder(target);
        ASSERT_TRUE(holder.locked());
        const FileCopyResult r = replaceFileWithCopy(source, target);
        EXPECT_EQ(r.status, FileCopyResult::Status::TargetLocked);
    }
    EXPECT_EQ(readAll(target), QByteArray("old copy"));
    EXPECT_EQ(filesIn(dir.path()), (QStringList{"source.db", "target.db"}));
}

// ---- Forecasting -------------------------------------------------------------

TEST_F(NavPeriodsTest, FirstForecastYearCopiesTheWorkingDatabaseWithActualTables) {
    logOnAs(2, 10991);
    PeriodsTestMain w;
    w.show();
    w.mnuFY0_Click();

    const QString copy = dataFile("OVMLEA_Forecast2002-2003.db");
    ASSERT_TRUE(QFileInfo::exists(copy));
    EXPECT_EQ(sharedFile(), copy);
    // True is kept as -1 in this flag and false as 0. The forecast year counts from 0 for
    // 2002-2003 and is -1 outside forecasting.
    EXPECT_EQ(gParam().ForecastingMode, -1);
    EXPECT_EQ(w.mintForecastYear, 0);
    EXPECT_EQ(ModeTitle, QStringLiteral("Forecasting 2002-2003"));
    for (const char* table : {"ParamActual", "PreloadActual", "LeaSelpaParamsActual"}) {
        // The three tables must be in the copy and not in the working database, so they were added
        // after copying and the original stayed unchanged.
        EXPECT_TRUE(hasTable(copy, table)) << table;
        EXPECT_FALSE(hasTable(dataFile("OVMLEA.db"), table)) << table;
    }
    db::Connection c;
    c.open(test::connectionStringFor(copy));
    EXPECT_EQ(c.scalar("SELECT COLA FROM ParamActual").toDouble(), 1.5);
    // The switch ends with a logout.
    EXPECT_FALSE(w.isLoaded());
    EXPECT_EQ(logons, 1);
    EXPECT_EQ(exceptionBoxes(), 0);
}

TEST_F(NavPeriodsTest, SecondYearCopiesTheFirstYearsCopyWithItsActualTables) {
    logOnAs(2, 10991);
    PeriodsTestMain w;
    w.show();
    w.mnuFY0_Click();
    // An edit in the 2002-2003 copy shows that the next year starts from it.
    {
        // The block closes this connection before the file serves as the source of the next copy.
        db::Connection c;
        c.open(test::connectionStringFor(dataFile("OVMLEA_Forecast2002-2003.db")));
        c.execute("UPDATE Param SET COLA = 2.5");
    }
    // The switch before ended with a logout that unloaded the window, so it is shown again before
    // the next menu click.
    w.show();
    w.mnuFY1_Click();
    const QString copy = dataFile("OVMLEA_Forecast2003-2004.db");
    EXPECT_EQ(sharedFile(), copy);
    db::Connection c;
    c.open(test::connectionStringFor(copy));
    EXPECT_EQ(c.scalar("SELECT COLA FROM Param").toDouble(), 2.5);
    // Param now has 2.5 while ParamActual still has 1.5. Had the table been made again from Param
    // in the second copy, it would hold 2.5 as well.
    EXPECT_EQ(c.scalar("SELECT COLA FROM ParamActual").toDouble(), 1.5);
    // Carried, not made again: no failing statement was reported.
    EXPECT_EQ(exceptionBoxes(), 0);
    EXPECT_EQ(logons, 2);
}

TEST_F(NavPeriodsTest, ExistingCopyIsKeptOnNoAndReplacedOnYes) {
    logOnAs(2, 10991);
    const QString copy = dataFile("OVMLEA_Forecast2002-2003.db");
    PeriodsTestMain w;
    w.show();
    w.mnuFY0_Click();
    {
        db::Connection c;
        c.open(test::connectionStringFor(copy));
        // 9 marks the old copy: after No it must still be there, after Yes the working database's
        // 1.5 must have replaced it.
        c.execute("UPDATE Param SET COLA = 9");
    }
    // Back to certification, then the same year again.
    w.show();
    bool back = true;
    w.ToggleForecastingMode(back);
    EXPECT_EQ(sharedFile(), dataFile("OVMLEA.db"));

    ui::MsgBoxScript::clear();
    // The answer is queued before the click, because the question appears while the handler runs.
    ui::MsgBoxScript::push(ui::Answer::No);
    w.show();
    w.mnuFY0_Click();
    ASSERT_EQ(boxesWith("Do you want to copy the 2002-2003 year's latest data to the forecasting database? \r\n"
                        "If Yes, all data in the forecasting database will be overwritten!"),
              1);
    EXPECT_EQ(sharedFile(), copy);
    {
        db::Connection c;
        c.open(test::connectionStringFor(copy));
        EXPECT_EQ(c.scalar("SELECT COLA FROM Param").toDouble(), 9.0);
    }

    w.show();
    w.ToggleForecastingMode(back);
    ui::MsgBoxScript::clear();
    ui::MsgBoxScript::push(ui::Answer::Yes);
    w.show();
    w.mnuFY0_Click();
    EXPECT_EQ(sharedFile(), copy);
    db::Connection c;
    c.open(test::connectionStringFor(copy));
    EXPECT_EQ(c.scalar("SELECT COLA FROM Param").toDouble(), 1.5);
    EXPECT_EQ(c.scalar("SELECT COLA FROM ParamActual").toDouble(), 1.5);
    EXPECT_EQ(exceptionBoxes(), 0);
    // The working database and its copy; the open database's log files and
    // the record of what the logs are written against aside.
    QStringList files = QDir(dir.path() + "/Data").entryList(QDir::Files);
    files.removeIf([](const QString& f) { return f.endsWith("-wal") || f.endsWith("-shm") || f.endsWith("-logbases"); });
    // The two left are OVMLEA.db and the 2002-2003 copy; a temporary file forgotten by the
    // replacement would make three.
    EXPECT_EQ(files.size(), 2) << files.join(' ').toStdString();
}

TEST_F(NavPeriodsTest, FailedCopyAfterYesKeepsTheOldCopyReportsTheCauseAndSwitchesBack) {
    logOnAs(2, 10991);
    // The 2003-2004 copy exists; its source, the 2002-2003 "copy", is no file.
    const QString copy = dataFile("OVMLEA_Forecast2003-2004.db");
    // The target has to exist already, otherwise the question about overwriting it would not come
    // up.
    QFile::copy(dataFile("OVMLEA.db"), copy);
    const QByteArray before = readAll(copy);
    // The folder takes the place of the source, so the prior year seems to be there and the
    // failure comes only in the copying, after the Yes.
    QDir(dir.path() + "/Data").mkdir("OVMLEA_Forecast2002-2003.db");

    PeriodsTestMain w;
    w.show();
    ui::MsgBoxScript::clear();
    ui::MsgBoxScript::push(ui::Answer::Yes);
    w.mnuFY1_Click();

    EXPECT_EQ(boxesWith("Do you want to copy the forecasted 2002-2003 year's"), 1);
    EXPECT_EQ(boxesWith("not a file"), 1);
    // The message must give the real cause and not blame a lock.
    EXPECT_EQ(boxesWith("locked"), 0);
    EXPECT_EQ(readAll(copy), before);
    // Back in certification mode on the working database, logged out once.
    EXPECT_EQ(gParam().ForecastingMode, 0);
    EXPECT_EQ(w.mintForecastYear, -1);
    EXPECT_TRUE(ModeTitle.isEmpty());
    EXPECT_EQ(sharedFile(), dataFile("OVMLEA.db"));
    // Even a failed switch ends in a logout and a new logon, exactly one.
    EXPECT_EQ(logons, 1);
}

TEST_F(NavPeriodsTest, LockedSourceGivesTheLockedFileMessage) {
    logOnAs(2, 10991);
    PeriodsTestMain w;
    w.show();
    w.mnuFY0_Click();
    w.show();
    w.mnuFY1_Click();
    ASSERT_TRUE(QFileInfo::exists(dataFile("OVMLEA_Forecast2003-2004.db")));
    w.show();
    const QString source = dataFile("OVMLEA_Forecast2003-2004.db");
    // The shared connection stands on this very file after the second switch. It is closed first
    // so that locks of this process cannot keep the child from getting its own.
    gAdoUtil().CloseConn();
    LockHolder holder(source);
    ASSERT_TRUE(holder.locked());
    ui::MsgBoxScript::clear();
    w.mnuFY2_Click();
    EXPECT_EQ(boxesWith(source + " is currently open and locked by another process. Cannot continue."), 1);
    // The refusal comes before anything is created for 2004-2005.
    EXPECT_FALSE(QFileInfo::exists(dataFile("OVMLEA_Forecast2004-2005.db")));
    EXPECT_EQ(gParam().ForecastingMode, 0);
}

TEST_F(NavPeriodsTest, LaterYearWithoutThePriorCopyIsRefused) {
    logOnAs(2, 10991);
    PeriodsTestMain w;
    w.show();
    ui::MsgBoxScript::clear();
    // mnuFY2 stands for 2004-2005 and needs the 2003-2004 copy as its source. No forecast was made
    // here, so it is refused, and the program ends in certification mode.
    w.mnuFY2_Click();
    EXPECT_EQ(boxesWith("Prior year 2003-2004 forecasted database is not available. Cannot continue.."), 1);
    EXPECT_FALSE(QFileInfo::exists(dataFile("OVMLEA_Forecast2004-2005.db")));
    EXPECT_EQ(gParam().ForecastingMode, 0);
    EXPECT_EQ(w.mintForecastYear, -1);
    EXPECT_EQ(sharedFile(), dataFile("OVMLEA.db"));
    EXPECT_EQ(logons, 1);
}

TEST_F(NavPeriodsTest, ChoosingTheCheckedYearSwitchesBackAndOtherYearGoesStraightThere) {
    logOnAs(2, 10991);
    PeriodsTestMain w;
    w.show();
    w.mnuFY0_Click();
    w.show();
    w.mnuFY1_Click();   // straight from one forecast copy to the next
    EXPECT_EQ(sharedFile(), dataFile("OVMLEA_Forecast2003-2004.db"));
    EXPECT_EQ(ModeTitle, QStringLiteral("Forecasting 2003-2004"));

    w.show();
    w.menuItem("mnuFY1")->setChecked(true);   // as the load shows the mode
    // Triggering a checkable item flips its mark before the handler runs, so the click arrives
    // with the item already unchecked and must still be taken as leaving the mode.
    w.menuItem("mnuFY1")->trigger();
    EXPECT_EQ(gParam().ForecastingMode, 0);
    EXPECT_EQ(sharedFile(), dataFile("OVMLEA.db"));
    // One logon for each switch: to the first year, to the second and back.
    EXPECT_EQ(logons, 3);
}

// ---- Reconciliation ------------------------------------------------------------

TEST_F(NavPeriodsTest, ReconciliationPointsTheSharedConnectionAtTheReconFileAndBack) {
    logOnAs(2, 10991);
    const QString recon = dataFile("OVMLEA_Recon.db");
    QFile::copy(dataFile("OVMLEA.db"), recon);
    ToolWindowProbe probe;
    // What the reconciliation window does with an accepted file.
    probe.onShow = [&] {
        pointSharedConnectionAt(recon);
        gParam().ReconciliationMode = -1;
    };
    test::registerProbe(toolwin::Reconciliation, probe);

    PeriodsTestMain w;
    w.show();
    w.mnuReconciliation_Click();
    EXPECT_EQ(probe.shown, 1);
    EXPECT_EQ(sharedFile(), recon);
    EXPECT_EQ(ModeTitle, QStringLiteral("Reconciliation"));
    EXPECT_EQ(logons, 1);

    w.show();
    w.mnuReconciliation_Click();
    // Still 1: leaving reconciliation opens no window, it only points the connection back and
    // clears the mode.
    EXPECT_EQ(probe.shown, 1);
    EXPECT_EQ(gParam().ReconciliationMode, 0);
    EXPECT_EQ(sharedFile(), dataFile("OVMLEA.db"));
    EXPECT_TRUE(ModeTitle.isEmpty());
    EXPECT_FALSE(w.menuItem("mnuReconciliation")->isChecked());
    EXPECT_EQ(logons, 2);
}

TEST_F(NavPeriodsTest, CancelledOrMissingReconciliationWindowChangesNothing) {
    logOnAs(2, 10991);
    PeriodsTestMain w;
    w.show();
    // No window in this build.
    ui::MsgBoxScript::clear();
    // No probe is registered yet, so this takes the path without a window. trigger is used instead
    // of the handler because it can flip the mark, which must end up cleared.
    w.menuItem("mnuReconciliation")->trigger();
    EXPECT_EQ(boxesWith("is not available in this build"), 1);
    EXPECT_FALSE(w.menuItem("mnuReconciliation")->isChecked());
    EXPECT_TRUE(w.isLoaded());

    ToolWindowProbe probe;
    probe.cancel = true;
    test::registerProbe(toolwin::Reconciliation, probe);
    w.menuItem("mnuReconciliation")->trigger();
    EXPECT_EQ(probe.shown, 1);
    EXPECT_FALSE(w.menuItem("mnuReconciliation")->isChecked());
    EXPECT_TRUE(w.isLoaded());
    // No logon at all: unlike a refused forecast, a cancelled reconciliation leaves the session
    // and the window as they were.
    EXPECT_EQ(logons, 0);
    EXPECT_EQ(sharedFile(), dataFile("OVMLEA.db"));
}
