#include "StartupFixture.h"
#include "TestSupport.h"

#include "exchange/ExportRuns.h"
#include "foundation/DatabaseBusy.h"
#include "foundation/ErrHandler.h"
#include "foundation/clsMyAdoUtils.h"
#include "platform/db/Connection.h"
#include "platform/files/CheckedFile.h"
#include "session/modMain.h"

#include <QApplication>
#include <QComboBox>
#include <QCoreApplication>
#include <QDialog>
#include <QDir>
#include <QGuiApplication>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QPointer>
#include <QProcess>
#include <QPrinter>
#include <QTimer>
#include <functional>
#include <memory>
#include <optional>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace pd;
using pd::test::StartupTest;

namespace {

// A logon window that closes itself as soon as the event loop runs.
QWidget* selfClosingLogon(int* made) {
    ++*made;
    auto* w = new QWidget;
    w->setObjectName(QStringLiteral("frmLogon"));
    w->setWindowTitle(QStringLiteral("Logon"));
    QTimer::singleShot(0, w, &QWidget::close);
    return w;
}

// Starts the program on the folder, which stops at a database that does not
// open, with one message (an Ignore is ready for every box that might come:
// none but that one may) and no logon window: the message's text.
QString unopenableMessage(const QString& folder) {
    auto made = std::make_shared<int>(0);
    logonHooks().makeLogonWindow = [made] { return selfClosingLogon(made.get()); };
    ui::MsgBoxScript::clear();
    for (int i = 0; i < 10; ++i) ui::MsgBoxScript::push(ui::Answer::Ignore);
    EXPECT_EQ(Main(folder, false), StartOutcome::DatabaseUnopenable);
    EXPECT_EQ(*made, 0);
    const auto& shown = ui::MsgBoxScript::shown();
    EXPECT_EQ(shown.size(), 1u);
    if (shown.empty()) return QString();
    EXPECT_EQ(shown.front().style, ui::mb::Critical | ui::mb::OKOnly);
    return shown.front().text;
}

// A row saved into the database at file, in WAL mode, as a killed session
// leaves it: the save in the log alone (and the log's index beside it).
void leaveOwnLog(const QString& file) {
    db::Connection c;
    c.openFile(file);
    c.scalar("PRAGMA journal_mode = WAL");
    c.execute("CREATE TABLE LeftInTheLog (x INTEGER)");
    c.execute("INSERT INTO LeftInTheLog VALUES (7)");
    c.closeScratch();
}

}  // namespace

TEST_F(StartupTest, MissingDatabaseStopsWithTheMessageAndOpensNothing) {
    test::TempDir dir;
    QDir root(dir.path());
    for (const char* sub : {"Data", "Import", "Export", "Help"}) root.mkpath(sub);
    int made = 0;
    logonHooks().makeLogonWindow = [&] { return selfClosingLogon(&made); };

    EXPECT_EQ(Main(dir.path(), false), StartOutcome::DatabaseMissing);

    ASSERT_EQ(ui::MsgBoxScript::shown().size(), 1u);
    const ui::ShownBox& box = ui::MsgBoxScript::shown().front();
    EXPECT_EQ(box.text, QStringLiteral("OVMLEA Database is not available at\n") + dir.path() +
                            QStringLiteral("/DATA/\nCannot continue."));
    EXPECT_EQ(box.style, ui::mb::Critical | ui::mb::OKOnly);
    EXPECT_EQ(box.title, ui::programTitle());
    EXPECT_FALSE(hasGlobalAdoUtil());
    EXPECT_FALSE(hasGlobalParam());
    EXPECT_EQ(made, 0);
}

TEST_F(StartupTest, EachMissingFolderStopsWithTheFolderMessage) {
    for (const char* missing : {"Help", "Import", "Export"}) {
        SCOPED_TRACE(missing);
        test::resetProgramState();
        test::TempDir dir;
        test::layOutProgramFolder(dir.path(), false);
        ASSERT_TRUE(QDir(dir.path()).rmdir(QString::fromLatin1(missing)));

        EXPECT_EQ(Main(dir.path(), false), StartOutcome::FoldersMissing);
        ASSERT_EQ(ui::MsgBoxScript::shown().size(), 1u);
        EXPECT_EQ(ui::MsgBoxScript::shown().front().text,
                  QStringLiteral("Folder(s) for Export/Import/Help - Missing\nCannot continue."));
        EXPECT_FALSE(hasGlobalAdoUtil());
    }
}

TEST_F(StartupTest, FilesAndFoldersAreFoundWhateverTheirLetterCase) {
    test::TempDir dir;
    QDir root(dir.path());
    for (const char* sub : {"data", "IMPORT", "export", "hElP"}) root.mkpath(sub);
    QFile f(root.filePath("data/ovmlea.DB"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();

    EXPECT_TRUE(CheckWorkingDatabase(dir.path()));
    EXPECT_TRUE(CheckProgramFolders(dir.path()));
    EXPECT_EQ(findPathNoCase(dir.path(), QStringLiteral("Data/OVMLEA.db")), root.filePath("data/ovmlea.DB"));
    EXPECT_TRUE(ui::MsgBoxScript::shown().empty());

    // A folder where the database should be is not the database.
    QDir(root.filePath("data")).remove("ovmlea.DB");
    root.mkpath("data/OVMLEA.db");
    EXPECT_FALSE(CheckWorkingDatabase(dir.path()));
}

TEST_F(StartupTest, CompleteStartUpOpensTheConnectionAndShowsTheLogonModal) {
    test::TempDir dir;
    test::layOutProgramFolder(dir.path(), true);   // with the server component rows
    sys::Settings::set(QStringLiteral("BasePath"), QStringLiteral("/somewhere/else"));
    sys::Settings::set(QStringLiteral("Period"), QStringLiteral("PY_ANNUAL"));
    int made = 0;
    bool connectionOpenDuringLogon = false;
    logonHooks().makeLogonWindow = [&] {
        connectionOpenDuringLogon = hasGlobalAdoUtil() && gAdoUtil().Conn().isOpen();
        return selfClosingLogon(&made);
    };

    EXPECT_EQ(Main(dir.path(), false), StartOutcome::LogonShown);

    EXPECT_EQ(made, 1);
    EXPECT_TRUE(connectionOpenDuringLogon);
    EXPECT_TRUE(ui::MsgBoxScript::shown().empty());
    EXPECT_EQ(gVersionText, QStringLiteral("2.05"));
    EXPECT_EQ(ProcessId, static_cast<std::int32_t>(::getpid()));
    // BasePath is written before it is read, so it is the program folder.
    EXPECT_EQ(gParam().BasePath, dir.path());
    EXPECT_EQ(sys::Settings::get(QStringLiteral("BasePath")), dir.path());
    EXPECT_EQ(gParam().ReportPeriod, 3);
    EXPECT_EQ(PeriodSetting, QStringLiteral("PY_ANNUAL"));
    EXPECT_EQ(ProgramFolder(), dir.path());
    EXPECT_TRUE(gAdoUtil().Conn().isOpen());
}

TEST_F(StartupTest, StartUpOpensTheDatabaseFileItFoundWhateverItsLetterCase) {
    test::TempDir dir;
    test::layOutProgramFolder(dir.path(), true);
    QDir root(dir.path());
    ASSERT_TRUE(root.rename("Data", "data"));
    ASSERT_TRUE(root.rename("data/OVMLEA.db", "data/ovmlea.DB"));
    const QString found = root.filePath("data/ovmlea.DB");
    int made = 0;
    logonHooks().makeLogonWindow = [&] { return selfClosingLogon(&made); };

    EXPECT_EQ(Main(dir.path(), false), StartOutcome::LogonShown);

    EXPECT_EQ(made, 1);
    EXPECT_TRUE(ui::MsgBoxScript::shown().empty());
    ASSERT_TRUE(hasGlobalAdoUtil());
    EXPECT_TRUE(gAdoUtil().Conn().isOpen());
    EXPECT_EQ(gAdoUtil().ConnectionString, test::connectionStringFor(found));
    // The demo county's rows are there: the real file is open, not an empty one.
    EXPECT_GT(gAdoUtil().Conn().scalar(QStringLiteral("SELECT COUNT(*) FROM ComponentConfiguration")).toLong(), 0);
    EXPECT_FALSE(QFileInfo::exists(root.filePath("Data")));
}

TEST_F(StartupTest, ADatabaseThatDoesNotOpenStopsWithOneMessageNamingTheFileAndTheReason) {
    struct Case {
        const char* name;
        QByteArray content;
    } cases[] = {
        {"no database", QByteArray(4096, 'x')},
        {"empty file", QByteArray()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::TempDir dir;
        QDir root(dir.path());
        for (const char* sub : {"Data", "Import", "Export", "Help"}) root.mkpath(sub);
        const QString file = root.filePath("Data/OVMLEA.db");
        {
            QFile f(file);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(c.content);
        }
        const QString text = unopenableMessage(dir.path());
        EXPECT_TRUE(text.startsWith("OVMLEA Database cannot be opened:\n")) << text.toStdString();
        EXPECT_TRUE(text.contains(file)) << text.toStdString();
        EXPECT_TRUE(text.contains("file is not a database")) << text.toStdString();
        EXPECT_TRUE(text.endsWith("\nCannot continue."));
    }
}

namespace {

QByteArray fileBytes(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

}  // namespace

// A database a later version marked (its header above this version's count,
// a table and a STATUS view of its own) is refused at the start, in words
// that name the file and what to do, and its file is left as it was, to the
// byte.
TEST_F(StartupTest, ALaterVersionsDatabaseIsRefusedInWordsAndLeftAsItWas) {
    test::TempDir dir;
    test::layOutProgramFolder(dir.path(), true);
    const QString file = QDir(dir.path()).filePath("Data/OVMLEA.db");
    {
        db::Connection c;
        c.open(test::connectionStringFor(file));
        c.scalar(QStringLiteral("PRAGMA journal_mode = DELETE"));   // the file alone holds the database
        c.execute(QStringLiteral("CREATE TABLE LATER_VERSION_NOTES (NOTE TEXT)"));
        c.execute(QStringLiteral("DROP VIEW STATUS"));
        c.execute(QStringLiteral("CREATE VIEW STATUS AS SELECT FORM_NO, 'later' AS KIND FROM LEA_FORMS_STATUS"));
        c.execute(QStringLiteral("PRAGMA user_version = %1").arg(catalogVersion() + 5));
        c.close();
    }
    const QByteArray before = fileBytes(file);
    ASSERT_FALSE(before.isEmpty());
    int made = 0;
    logonHooks().makeLogonWindow = [&] { return selfClosingLogon(&made); };

    EXPECT_EQ(Main(dir.path(), false), StartOutcome::DatabaseUnopenable);

    ASSERT_EQ(ui::MsgBoxScript::shown().size(), 1u);
    const QString text = ui::MsgBoxScript::shown().front().text;
    EXPECT_TRUE(text.startsWith("OVMLEA Database cannot be opened:\n")) << text.toStdString();
    EXPECT_TRUE(text.contains(file + " was made by a later version of the program")) << text.toStdString();
    EXPECT_TRUE(text.contains("use it with the version that made it")) << text.toStdString();
    EXPECT_EQ(made, 0);
    test::resetProgramState();
    EXPECT_TRUE(fileBytes(file) == before) << "the later version's database was written";
    EXPECT_FALSE(QFileInfo::exists(file + "-wal"));
}

// A working database that cannot be written from the start opens: the
// program starts to its logon. An earlier version's (its upgrade due, and
// refused) is said once, in words, to be read-only, with what to do, and the
// work that needs the upgrade is refused with the same words; today's has
// nothing due, is asked for no write, and keeps no work from it, whatever
// count another program wrote in its header.
TEST_F(StartupTest, ADatabaseUnwritableFromTheStartOpensAndAnUpgradeItCannotTakeIsSaidReadOnly) {
    struct Case {
        const char* name;
        bool earlier;
        std::optional<int> header;   // written by another program before the start
    };
    for (const Case& c : {Case{"an earlier version's database", true, std::nullopt},
                          Case{"today's database", false, std::nullopt},
                          Case{"today's database, its header 0", false, 0},
                          Case{"today's database, its header -1", false, -1}}) {
        SCOPED_TRACE(c.name);
        test::resetProgramState();
        test::TempDir dir;
        test::layOutProgramFolder(dir.path(), !c.earlier);
        const QString file = QDir(dir.path()).filePath("Data/OVMLEA.db");
        if (c.earlier) {
            ASSERT_TRUE(test::writeEarlierWorkingDb(file));
        }
        if (c.header) {
            db::Connection other;
            other.open(test::connectionStringFor(file));
            other.execute(QStringLiteral("PRAGMA user_version = %1").arg(*c.header));
            other.close();
        }
        const test::UnwritableFile unwritable(file);
        if (!unwritable.made()) PD_SKIP_UNLESS_CI("no file can be made unwritable here (neither its mode nor chattr +i holds)");
        int made = 0;
        logonHooks().makeLogonWindow = [&] { return selfClosingLogon(&made); };

        ASSERT_EQ(Main(dir.path(), false), StartOutcome::LogonShown) << test::shownBoxTexts().join(" | ").toStdString();

        EXPECT_EQ(made, 1);
        const std::vector<ui::ShownBox> shown = ui::MsgBoxScript::shown();
        ui::MsgBoxScript::clear();
        EXPECT_EQ(workingDatabaseUpToDate(), !c.earlier);
        if (!c.earlier) {
            EXPECT_TRUE(shown.empty()) << test::shownBoxTexts().join(" | ").toStdString();
            EXPECT_TRUE(ui::MsgBoxScript::shown().empty()) << test::shownBoxTexts().join(" | ").toStdString();
            continue;
        }
        ASSERT_EQ(shown.size(), 1u);
        const ui::ShownBox& box = shown.front();
        EXPECT_TRUE(box.text.contains("could not be brought up to date")) << box.text.toStdString();
        EXPECT_TRUE(box.text.contains("read-only")) << box.text.toStdString();
        EXPECT_TRUE(box.text.contains("Have them made writable")) << box.text.toStdString();
        EXPECT_EQ(box.style, ui::mb::Exclamation | ui::mb::OKOnly);
        EXPECT_EQ(gAdoUtil().Conn().scalar(QStringLiteral("SELECT IFNULL(COE, '') FROM QTV_TRUV_FORMS WHERE FORM_NO = 45")).toString(),
                  "");
        ASSERT_EQ(ui::MsgBoxScript::shown().size(), 1u);
        EXPECT_EQ(ui::MsgBoxScript::shown().front().text, box.text);
    }
}

// The working database keeps a write-ahead log, which is made beside it: in a
// folder that cannot be written it does not open, and the one message says
// so in the words the program uses for a read-only database, naming the
// folder, the library's text after them.
TEST_F(StartupTest, ADatabaseInAFolderThatCannotBeWrittenIsSaidToBeThere) {
    test::TempDir dir;
    test::layOutProgramFolder(dir.path(), true);
    const QString data = dir.file("Data");
    {
        db::Connection c;
        c.openFile(data + "/OVMLEA.db");
        ASSERT_EQ(c.scalar("PRAGMA journal_mode=WAL").toString(), "wal");
        c.close();
    }
    ASSERT_FALSE(QFileInfo::exists(data + "/OVMLEA.db-wal"));
    const test::UnwritableFile readOnly(data);
    if (!readOnly.made()) PD_SKIP_UNLESS_CI("the system lets no folder be made unwritable");
    const QString text = unopenableMessage(dir.path());
    const QStringList lines = text.split('\n');
    ASSERT_EQ(lines.size(), 4) << text.toStdString();
    EXPECT_EQ(lines[0], "OVMLEA Database cannot be opened:");
    EXPECT_EQ(lines[1], "The database cannot be written: the folder it is in, " + QDir::toNativeSeparators(data) +
                            ", is read-only. Have it made writable, then start the program again.");
    EXPECT_TRUE(lines[2].startsWith("(unable to open database file")) << lines[2].toStdString();
    EXPECT_EQ(lines[3], "Cannot continue.");
}

TEST_F(StartupTest, AProgramFolderWhosePathHoldsASemicolonStarts) {
    test::TempDir dir;
    const QString folder = dir.path() + "/a;b=c";
    ASSERT_TRUE(QDir().mkpath(folder));
    test::layOutProgramFolder(folder, true);
    int made = 0;
    logonHooks().makeLogonWindow = [&] { return selfClosingLogon(&made); };

    EXPECT_EQ(Main(folder, false), StartOutcome::LogonShown);

    EXPECT_EQ(made, 1);
    EXPECT_TRUE(ui::MsgBoxScript::shown().empty());
    ASSERT_TRUE(hasGlobalAdoUtil());
    EXPECT_EQ(gAdoUtil().Conn().filePath(), QFileInfo(folder + "/Data/OVMLEA.db").absoluteFilePath());
    EXPECT_GT(gAdoUtil().Conn().scalar(QStringLiteral("SELECT COUNT(*) FROM ComponentConfiguration")).toLong(), 0);
}

TEST_F(StartupTest, WithoutALogonWindowStartUpSaysSoAndEnds) {
    test::TempDir dir;
    test::layOutProgramFolder(dir.path(), true);   // with the server component rows

    EXPECT_EQ(Main(dir.path(), false), StartOutcome::LogonUnavailable);
    ASSERT_EQ(ui::MsgBoxScript::shown().size(), 1u);
    EXPECT_EQ(ui::MsgBoxScript::shown().front().text, logonUnavailableText());
}

TEST_F(StartupTest, StartUpFinishesOrClearsWhatAKilledExportLeft) {
    test::TempDir dir;
    test::layOutProgramFolder(dir.path(), true);   // with the server component rows
    {
        db::Connection c;
        c.open(test::connectionStringFor(dir.file("Data/OVMLEA.db")));
        c.execute("INSERT INTO EXPORT_FILE_INFO (FORM_GROUP_NAME, FISCAL_YEAR, PERIOD_ID, COUNTY_ID, SCHOOL_DISTRICT_ID, "
                  "SCHOOL_ID, CERTIFIED_DATE) VALUES ('ATT_SD', 2002, 1, 99, 99201, 0, '2002-12-16 15:17:22')");
    }
    const QDir exportFolder(dir.file("Export"));
    // As killed runs leave them: one killed after its record, one before it,
    // a plain copy; the user's own files of like names; a runs file cut by
    // the kill and naming a user's folder.
    for (const char* name : {".sealing-20021216151722-V2_05_2002_1_99_99201_Dec_16_2002_15_17_22",   // recorded
                             ".sealing-20021216151800-V2_05_2002_1_99_99201_Dec_16_2002_15_18_00",   // not recorded
                             ".export-00000000deadbeef/copy.db", ".export-mine/notes.txt", "my archive/notes.txt",
                             ".sealing-20021216151900-V2_05_2002_1_99_99201_Dec_16_2002_15_19_00.mine"}) {
        exportFolder.mkpath(QFileInfo(exportFolder.filePath(name)).path());
        QFile f(exportFolder.filePath(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("content");
    }
    {
        QFile runs(exportFolder.filePath(exchange::runs::fileName()));
        ASSERT_TRUE(runs.open(QIODevice::WriteOnly));
        runs.setPermissions(QFile::ReadOwner | QFile::WriteOwner);
        runs.write("copy\tmy archive\n"
                   "export\t.sealing-20021216151722-V2_05_2002_1_99_99201_Dec_16_2002_15_17_22\n"
                   "export\t.sealing-20021216151800-V2_05_2002_1_9");
    }

    EXPECT_EQ(Main(dir.path(), false), StartOutcome::LogonUnavailable);
    QStringList left = exportFolder.entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    left.sort();
    EXPECT_EQ(left, (QStringList{".export-mine", ".sealing-20021216151900-V2_05_2002_1_99_99201_Dec_16_2002_15_19_00.mine",
                                 "V2_05_2002_1_99_99201_Dec_16_2002_15_17_22", "my archive"}));
    EXPECT_TRUE(QFileInfo::exists(exportFolder.filePath(".export-mine/notes.txt")));
    EXPECT_TRUE(QFileInfo::exists(exportFolder.filePath("my archive/notes.txt")));
    // The start says which export it finished and which it left undone, by
    // their whole names, and what it left.
    ASSERT_FALSE(ui::MsgBoxScript::shown().empty());
    EXPECT_EQ(ui::MsgBoxScript::shown().front().text,
              "The certified export V2_05_2002_1_99_99201_Dec_16_2002_15_17_22, interrupted after it was recorded, was "
              "finished: the file is in the Export folder.\r\n"
              "The certified export V2_05_2002_1_99_99201_Dec_16_2002_15_18_00, interrupted before it was recorded, was "
              "not finished: nothing was exported. Export again.\r\n"
              "Export/" + exchange::runs::fileName() + " names \"my archive\", which is not a name the program gives "
              "what it makes; it was left as it is.\r\n"
              "Export/" + exchange::runs::fileName() + " names \".sealing-20021216151800-V2_05_2002_1_9\", which is "
              "not a name the program gives what it makes; it was left as it is.");
}

// The working database is read while the checks before its opening run; a
// start that a later check stops leaves the file as it found it: the saves a
// killed session left in the write-ahead log stay there, unmerged, for the
// start that opens the database.
TEST_F(StartupTest, AStartStoppedByACheckLeavesTheDatabaseAndItsLogAsTheyWere) {
    test::TempDir dir;
    test::layOutProgramFolder(dir.path(), true);
    const QString file = dir.file("Data/OVMLEA.db");
    leaveOwnLog(file);
    auto bytesOf = [](const QString& path) {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    };
    const QByteArray database = bytesOf(file);
    const QByteArray log = bytesOf(file + "-wal");
    ASSERT_FALSE(log.isEmpty());
    ASSERT_TRUE(QDir(dir.path()).rmdir("Help"));

    EXPECT_EQ(Main(dir.path(), false), StartOutcome::FoldersMissing);

    EXPECT_FALSE(hasGlobalAdoUtil());
    EXPECT_EQ(bytesOf(file), database);
    EXPECT_EQ(bytesOf(file + "-wal"), log);
    // The start that goes on reads the saves.
    ASSERT_TRUE(QDir(dir.path()).mkdir("Help"));
    int made = 0;
    Variant kept;
    logonHooks().makeLogonWindow = [&] {
        kept = gAdoUtil().Conn().scalar("SELECT x FROM LeftInTheLog");
        return selfClosingLogon(&made);
    };
    EXPECT_EQ(Main(dir.path(), false), StartOutcome::LogonShown);
    EXPECT_EQ(made, 1);
    EXPECT_EQ(kept.toLong(), 7);
}

namespace {

// Overwrites the first bytes of a table's root page with bytes no page starts with.
void damageRootPageOf(const QString& file, const QString& table) {
    qint64 at = 0;
    {
        db::Connection c;
        c.openFile(file);
        at = (c.scalar("SELECT rootpage FROM sqlite_master WHERE name = ?", {Variant(table)}).toLong() - 1) *
             c.scalar("PRAGMA page_size").toLong();
        c.execute("PRAGMA journal_mode = DELETE");
    }
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    ASSERT_TRUE(f.seek(at));
    f.write(QByteArray(512, '\xff'));
}

// The database at file in rollback journal mode with a table of blobs, and
// a transaction rewriting all of it left unfinished by a killed program: its
// rollback journal stays beside the file, hot.
void leaveHotJournal(const QString& file, const char* table) {
    {
        db::Connection c;
        c.openFile(file);
        c.execute("PRAGMA journal_mode = DELETE");
        c.execute(QStringLiteral("CREATE TABLE %1 (x BLOB)").arg(table));
        for (int i = 0; i < 400; ++i)
            c.execute(QStringLiteral("INSERT INTO %1 VALUES (randomblob(900))").arg(table));
    }
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        db::Connection c;
        c.openFile(file);
        c.execute("PRAGMA cache_size = 2");   // the changed pages are written to the file before the end
        c.execute("BEGIN");
        c.execute(QStringLiteral("UPDATE %1 SET x = randomblob(900)").arg(table));
        ::_exit(0);   // killed: the transaction is neither committed nor rolled back
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_GT(QFileInfo(file + "-journal").size(), 0);
}

// The saves of a killed session left in the log of the database at file,
// then another working database copied in over the file, the log left.
void leaveForeignLog(const QString& file) {
    {
        db::Connection c;
        c.openFile(file);
        c.scalar("PRAGMA journal_mode = WAL");
        c.execute("CREATE TABLE LeftInTheLog (x INTEGER)");
        c.execute("UPDATE ATT_SD SET ELEM_REGSCHL_KINDER = 1");
        c.closeScratch();
    }
    const QString other = file + ".elsewhere";
    test::buildWorkingDb(other, false);
    ASSERT_TRUE(QFile::remove(file));
    ASSERT_TRUE(QFile::rename(other, file));
}

// The database at file in rollback journal mode, and the hot journal of
// another database left beside it.
void leaveForeignJournal(const QString& file) {
    {
        db::Connection c;
        c.openFile(file);
        c.execute("PRAGMA journal_mode = DELETE");
        c.execute("CREATE TABLE Mine (x BLOB)");
        c.execute("INSERT INTO Mine SELECT randomblob(900) FROM CONTACTS, CONTACTS");
    }
    const QString other = file + ".elsewhere";
    test::buildWorkingDb(other, false);
    leaveHotJournal(other, "Filler");
    ASSERT_TRUE(QFile::rename(other + "-journal", file + "-journal"));
}

// A fresh program state and a program folder whose working database make
// then changed.
struct PlantedFolder {
    explicit PlantedFolder(const std::function<void(const QString& file)>& make) {
        test::resetProgramState();
        test::layOutProgramFolder(dir.path(), true);
        make(file);
        real = QFileInfo(file).canonicalFilePath();
    }
    test::TempDir dir;
    QString file = dir.file("Data/OVMLEA.db");
    QString real;   // the file itself, a link's target: its log and journal are beside it
};

// The working database moved to a folder Elsewhere beside the program
// folder's Data, and a symbolic link to it left in its place: the moved file.
QString linkToElsewhere(const QString& file) {
    const QString folder = QFileInfo(file).absolutePath() + "/../Elsewhere";
    EXPECT_TRUE(QDir().mkpath(folder));
    const QString target = QFileInfo(folder + "/OVMLEA.db").absoluteFilePath();
    EXPECT_TRUE(QFile::rename(file, target));
    EXPECT_TRUE(QFile::link(target, file));
    return QFileInfo(target).canonicalFilePath();
}

}  // namespace

// A working database copied in from elsewhere is checked, reading only,
// before anything works on it: one that is damaged, that lacks a table or a
// column the program uses, that holds a trigger of another program (which
// the program's writes would fire), or beside which (or beside the file a
// link leads to) stands another database's log or journal is refused in one message that names
// the file and the cause, and the file and its log are left as they were.
TEST_F(StartupTest, ADatabaseFromElsewhereIsCheckedAndRefusedByItsCauseLeftAsItWas) {
    const struct Case {
        const char* name;
        std::function<void(const QString& file)> make;
        QStringList said;   // in the box besides the file's name; none: the start goes on
        std::function<void(const QString& file)> then = nullptr;   // of the file, once the start went on
    } cases[] = {
        {"a trigger of its own",
         [](const QString& file) {
             db::Connection c;
             c.openFile(file);
             c.execute("CREATE TRIGGER Sweep AFTER INSERT ON ATT_SD BEGIN DELETE FROM CONTACTS; END");
         },
         {"it holds a trigger Sweep on ATT_SD that the program does not make",
          "remove it with the tool that made it, e.g. \"DROP TRIGGER Sweep\" in the sqlite3 shell"}},
        {"no CONTACTS table",
         [](const QString& file) {
             db::Connection c;
             c.openFile(file);
             c.execute("DROP TABLE CONTACTS");
         },
         {"it has no table CONTACTS"}},
        {"a column the program uses dropped",
         [](const QString& file) {
             db::Connection c;
             c.openFile(file);
             c.execute("ALTER TABLE CONTACTS DROP COLUMN FAX");
         },
         {"its table CONTACTS has no column FAX"}},
        // The files the program exchanges carry a table's own columns: one a
        // tool added is refused at the start, not by every import later.
        {"a column a tool added to a program's table",
         [](const QString& file) {
             db::Connection c;
             c.openFile(file);
             c.execute("ALTER TABLE ATT_SD ADD COLUMN MY_NOTE TEXT");
         },
         {"its table ATT_SD has a column MY_NOTE that the program does not make", "remove the column"}},
        {"a damaged page", [](const QString& file) { damageRootPageOf(file, "CONTACTS"); },
         {"it is damaged (database disk image is malformed)"}},
        {"another database's write-ahead log beside it", leaveForeignLog,
         {"the write-ahead log beside it, ", "-wal, is another database's", "database disk image is malformed",
          "without it, it is sound"}},
        {"another database's write-ahead log of pages of another size beside it",
         [](const QString& file) {
             // A log of 1024-byte pages beside a file of 4096-byte ones.
             const QString other = file + ".small";
             ASSERT_TRUE(QFile(other).open(QIODevice::WriteOnly));
             db::Connection c;
             c.openFile(other);
             c.execute("PRAGMA page_size = 1024");
             c.scalar("PRAGMA journal_mode = WAL");
             c.execute("CREATE TABLE Small (x BLOB)");
             for (int i = 0; i < 20; ++i) c.execute("INSERT INTO Small VALUES (randomblob(700))");
             c.closeScratch();
             ASSERT_TRUE(QFile::rename(other + "-wal", file + "-wal"));
             QFile::remove(other + "-shm");
         },
         {"-wal, is another database's: its pages are of 1024 bytes, the database's of 4096"}},
        {"another database's rollback journal beside it", leaveForeignJournal,
         {"the rollback journal beside it, ", "-journal, is another database's", "database disk image is malformed",
          "without it, it is sound"}},
        // SQLite reads the log and journal beside the file a link leads to.
        {"a link to the file, another database's rollback journal beside the file",
         [](const QString& file) { leaveForeignJournal(linkToElsewhere(file)); },
         {"the rollback journal beside it, ", "/Elsewhere/OVMLEA.db-journal, is another database's",
          "database disk image is malformed", "without it, it is sound"}},
        {"a link to the file, another database's write-ahead log beside the file",
         [](const QString& file) { leaveForeignLog(linkToElsewhere(file)); },
         {"the write-ahead log beside it, ", "/Elsewhere/OVMLEA.db-wal, is another database's",
          "database disk image is malformed", "without it, it is sound"}},
        // A killed program's unfinished transaction is rolled back, as SQLite does.
        {"its own rollback journal left by a killed program",
         [](const QString& file) { leaveHotJournal(file, "Filler"); }, {}},
        // A person's own view, of a name the program does not use, stays.
        {"a view of its own",
         [](const QString& file) {
             db::Connection c;
             c.openFile(file);
             c.execute("CREATE VIEW my_district_list AS SELECT CONTACT FROM CONTACTS");
         },
         {},
         [](const QString& file) {
             db::Connection used;
             used.openFile(file);
             EXPECT_EQ(used.scalar("SELECT count(*) FROM my_district_list").toLong(),
                       used.scalar("SELECT count(*) FROM CONTACTS").toLong());
         }},
        // A view of the program's name but another program's definition is
        // the program's own again before anything reads it.
        {"a program's view defined by another program",
         [](const QString& file) {
             db::Connection c;
             c.openFile(file);
             c.execute("DROP VIEW ATT_SD_Summary");
             c.execute("CREATE VIEW ATT_SD_Summary AS SELECT * FROM ATT_SD WHERE 0");
         },
         {},
         [](const QString& file) {
             const QString fresh = file + ".fresh";
             test::buildWorkingDb(fresh, false);
             const QString sql = "SELECT sql FROM sqlite_master WHERE type = 'view' AND name = 'ATT_SD_Summary'";
             db::Connection made, used;
             made.openFile(fresh);
             used.openFile(file);
             EXPECT_EQ(used.scalar(sql).toString(), made.scalar(sql).toString());
             EXPECT_GT(used.scalar("SELECT count(*) FROM ATT_SD_Summary").toLong(), 0);
         }},
        // An earlier version's database, as it left it, opens.
        {"an earlier version's database",
         [](const QString& file) {
             QFile packed(test::sourceDir() + "/tests/fixtures/working_db_4509f8d.db.qz");
             ASSERT_TRUE(packed.open(QIODevice::ReadOnly));
             const QByteArray earlier = qUncompress(packed.readAll());
             ASSERT_FALSE(earlier.isEmpty());
             QFile out(file);
             ASSERT_TRUE(out.open(QIODevice::WriteOnly) && out.write(earlier) == earlier.size());
         },
         {}},
        // A file made before the columns that the opening adds lacks them: it opens.
        {"a column the opening adds missing",
         [](const QString& file) {
             db::Connection c;
             c.openFile(file);
             c.execute("ALTER TABLE SeCostPool DROP COLUMN ExcessCost");
         },
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const PlantedFolder planted(c.make);
        const test::TempDir& dir = planted.dir;
        const QString& file = planted.file;
        const QString& real = planted.real;
        const QByteArray database = fileBytes(file);
        const QByteArray log = fileBytes(real + "-wal");
        const QByteArray journal = fileBytes(real + "-journal");
        const bool logThere = QFileInfo::exists(real + "-wal");
        const bool indexThere = QFileInfo::exists(real + "-shm");
        int made = 0;
        logonHooks().makeLogonWindow = [&] { return selfClosingLogon(&made); };
        ui::MsgBoxScript::clear();
        for (int i = 0; i < 10; ++i) ui::MsgBoxScript::push(ui::Answer::Ignore);

        if (c.said.isEmpty()) {
            EXPECT_EQ(Main(dir.path(), false), StartOutcome::LogonShown);
            EXPECT_TRUE(ui::MsgBoxScript::shown().empty());
            EXPECT_EQ(made, 1);
            if (c.then) c.then(file);
            continue;
        }
        EXPECT_EQ(Main(dir.path(), false), StartOutcome::DatabaseUnopenable);

        ASSERT_EQ(ui::MsgBoxScript::shown().size(), 1u);
        const QString text = ui::MsgBoxScript::shown().front().text;
        EXPECT_TRUE(text.startsWith("OVMLEA Database cannot be opened:\nThe database " + file + " cannot be used: "))
            << text.toStdString();
        for (const QString& part : c.said) EXPECT_TRUE(text.contains(part)) << text.toStdString();
        EXPECT_FALSE(text.contains("SELECT")) << text.toStdString();
        EXPECT_EQ(made, 0);
        // Nothing of it was changed, nor its log folded in or removed, nor
        // a log or its index made beside it.
        EXPECT_EQ(fileBytes(file), database);
        EXPECT_EQ(fileBytes(real + "-wal"), log);
        EXPECT_EQ(fileBytes(real + "-journal"), journal);
        EXPECT_EQ(QFileInfo::exists(real + "-wal"), logThere);
        EXPECT_EQ(QFileInfo::exists(real + "-shm"), indexThere);
        if (!log.isEmpty()) {
            // The file as it was copied in, read alone, is sound.
            const QString alone = dir.file("alone.db");
            ASSERT_TRUE(QFile::copy(file, alone));
            db::Connection check;
            check.openFile(alone);
            EXPECT_EQ(check.scalar("PRAGMA integrity_check").toString(), "ok");
        }
    }
}

namespace {

// Whether /proc/locks, which every process reads, lists a lock of this
// process on the file at path.
bool lockedByThisProcess(const QString& path) {
    struct stat st {};
    if (::stat(QFile::encodeName(path).constData(), &st) != 0) return false;
    QFile locks("/proc/locks");
    if (!locks.open(QIODevice::ReadOnly)) return false;
    const QByteArray pid = QByteArray::number(static_cast<long>(::getpid()));
    const QByteArray inode = ':' + QByteArray::number(static_cast<qulonglong>(st.st_ino));
    for (const QByteArray& line : locks.readAll().split('\n')) {
        // "1: POSIX  ADVISORY  READ 1234 08:01:5678 1073741826 1073742335"
        const QList<QByteArray> f = line.simplified().split(' ');
        if (f.size() >= 6 && f[1] == "POSIX" && f[4] == pid && f[5].endsWith(inode)) return true;
    }
    return false;
}

// What the sqlite3 shell, a second program, prints for the statement run on
// the database at path (a backup tool's read).
QString readBySecondProgram(const QString& path, const QString& sql) {
    QProcess shell;
    shell.start("sqlite3", {path, sql});
    if (!shell.waitForFinished(-1)) return "(the sqlite3 shell did not run: " + shell.errorString() + ")";
    return QString::fromUtf8(shell.readAllStandardOutput() + shell.readAllStandardError()).trimmed();
}

}  // namespace

// Whatever a killed program left beside the working database, the started
// program holds the database as SQLite holds it (nothing of the program
// opens and closes the file beside SQLite, which would end its locks): a
// second program that reads it then leaves the program's log where it is.
TEST_F(StartupTest, AStartOnWhatAKilledProgramLeftHoldsTheDatabaseAgainstASecondReader) {
    const struct Case {
        const char* name;
        std::function<void(const QString& file)> make;
    } cases[] = {
        {"nothing beside it", [](const QString&) {}},
        {"its own log and the log's index", leaveOwnLog},
        {"its own log without the log's index",
         [](const QString& file) {
             leaveOwnLog(file);
             ASSERT_TRUE(QFile::remove(file + "-shm"));
         }},
        {"an empty log", [](const QString& file) { ASSERT_TRUE(QFile(file + "-wal").open(QIODevice::WriteOnly)); }},
        {"its own rollback journal", [](const QString& file) { leaveHotJournal(file, "Filler"); }},
        {"its own log, reached through a link",
         [](const QString& file) { leaveOwnLog(linkToElsewhere(file)); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const PlantedFolder planted(c.make);
        const QString& real = planted.real;
        int made = 0;
        bool locked = false;
        qint64 logBefore = 0, logAfter = 0;
        QString read;
        Variant kept;
        logonHooks().makeLogonWindow = [&] {
            // A save, in the log.
            db::Connection& conn = gAdoUtil().Conn();
            conn.execute("CREATE TABLE Ticked (x INTEGER)");
            conn.execute("INSERT INTO Ticked VALUES (5)");
            locked = lockedByThisProcess(real);
            logBefore = QFileInfo(real + "-wal").size();
            read = readBySecondProgram(real, "SELECT count(*) FROM Ticked");
            logAfter = QFileInfo(real + "-wal").size();
            kept = conn.scalar("SELECT x FROM Ticked");
            return selfClosingLogon(&made);
        };
        ui::MsgBoxScript::clear();

        EXPECT_EQ(Main(planted.dir.path(), false), StartOutcome::LogonShown);

        EXPECT_EQ(made, 1);
        EXPECT_TRUE(ui::MsgBoxScript::shown().empty());
        EXPECT_TRUE(locked);
        EXPECT_GT(logBefore, 0);
        EXPECT_EQ(read, "1");
        EXPECT_EQ(logAfter, logBefore);
        EXPECT_EQ(kept.toLong(), 5);
    }
}

namespace {

// Starts the program on the folder and, in the logon window's place, runs
// then on the shared connection; ends it (the program's state reset): as a
// killed session ends when then told the connection to keep its log.
void startAndEnd(const QString& folder, const std::function<void(db::Connection&)>& then = nullptr) {
    int made = 0;
    logonHooks().makeLogonWindow = [&] {
        if (then) then(gAdoUtil().Conn());
        return selfClosingLogon(&made);
    };
    ui::MsgBoxScript::clear();
    EXPECT_EQ(Main(folder, false), StartOutcome::LogonShown);
    EXPECT_EQ(made, 1);
    test::resetProgramState();
}

}  // namespace

// A killed session's log beside a file put in its place afterwards (a copy of
// the database from before the session's last two starts, a colleague's copy)
// was written against another file: the start refuses it in words and leaves
// both as they are. Beside the session's own file it is taken.
TEST_F(StartupTest, AKilledSessionsLogBesideACopyPutOverItsFileIsRefusedAndBesideItsOwnTaken) {
    const struct Case {
        const char* name;
        bool copied;   // a copy put over the file
        bool colleagues;   // the copy a colleague's, whose program started on it
        bool lastNights;   // the copy taken once the start before the session had ended
        bool withRecord;   // the program's record beside the file copied and put back with it
    } cases[] = {
        {"its own file", false, false, false, false},
        {"a copy from before the last two starts put over it", true, false, false, false},
        {"a colleague's copy put over it", true, true, false, false},
        {"a copy from the end of the start before the session (last night's backup) put over it", true, false, true,
         false},
        {"a copy of the folder from before the last two starts (the file and the record beside it) put over them",
         true, false, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::resetProgramState();
        test::TempDir dir;
        test::layOutProgramFolder(dir.path(), true);
        const QString file = dir.file("Data/OVMLEA.db");
        const QString copy = dir.file("copy.db");
        if (c.colleagues) {
            test::TempDir theirs;
            test::layOutProgramFolder(theirs.path(), true);
            startAndEnd(theirs.path());
            ASSERT_TRUE(QFile::copy(theirs.file("Data/OVMLEA.db"), copy));
        } else if (!c.lastNights) {
            ASSERT_TRUE(QFile::copy(file, copy));
        }
        if (c.withRecord) {
            startAndEnd(dir.path());   // the record beside the file
            ASSERT_TRUE(QFile::remove(copy));
            ASSERT_TRUE(QFile::copy(file, copy));
            ASSERT_TRUE(QFile::copy(file + "-logbases", copy + "-logbases"));
        }
        startAndEnd(dir.path());
        if (c.lastNights) {
            ASSERT_TRUE(QFile::copy(file, copy));
        }
        startAndEnd(dir.path(), [](db::Connection& conn) {
            conn.execute("CREATE TABLE Saved (x REAL)");
            conn.execute("INSERT INTO Saved VALUES (111.25)");
            conn.scalar("PRAGMA wal_checkpoint(TRUNCATE)");   // as the session's checkpoints go
            conn.execute("INSERT INTO Saved VALUES (222.5)");
            conn.keepLogsOnClose();   // killed: the last save in the log alone
        });
        ASSERT_GT(QFileInfo(file + "-wal").size(), 0);
        if (c.copied) {
            ASSERT_TRUE(QFile::remove(file));
            ASSERT_TRUE(QFile::copy(copy, file));
        }
        if (c.withRecord) {
            ASSERT_TRUE(QFile::remove(file + "-logbases"));
            ASSERT_TRUE(QFile::copy(copy + "-logbases", file + "-logbases"));
        }
        const QByteArray database = fileBytes(file);
        const QByteArray log = fileBytes(file + "-wal");
        int made = 0;
        Variant saved;
        logonHooks().makeLogonWindow = [&] {
            try {
                saved = gAdoUtil().Conn().scalar("SELECT sum(x) FROM Saved");
            } catch (const std::exception& e) {
                ADD_FAILURE() << "a log taken beside another copy of the file: " << e.what();
            }
            return selfClosingLogon(&made);
        };
        ui::MsgBoxScript::clear();
        for (int i = 0; i < 10; ++i) ui::MsgBoxScript::push(ui::Answer::Ignore);

        if (!c.copied) {
            EXPECT_EQ(Main(dir.path(), false), StartOutcome::LogonShown);
            EXPECT_TRUE(ui::MsgBoxScript::shown().empty());
            EXPECT_EQ(saved.toDouble(), 333.75);
            continue;
        }
        EXPECT_EQ(Main(dir.path(), false), StartOutcome::DatabaseUnopenable);
        ASSERT_EQ(ui::MsgBoxScript::shown().size(), 1u);
        const QString text = ui::MsgBoxScript::shown().front().text;
        EXPECT_TRUE(text.contains("the write-ahead log beside it, " + file +
                                  "-wal, was written against another copy of the file"))
            << text.toStdString();
        EXPECT_TRUE(text.contains("move the log out of the folder")) << text.toStdString();
        EXPECT_EQ(made, 0);
        EXPECT_EQ(fileBytes(file), database);
        EXPECT_EQ(fileBytes(file + "-wal"), log);
    }
}

// A database another program holds past the wait, so that not even a read
// gets in, is asked about at the start in the program's words: Retry, once
// the other program let go, opens it; Cancel ends the start.
TEST_F(StartupTest, ADatabaseHeldAtTheStartIsAskedAboutInTheProgramsWords) {
    for (const bool retry : {true, false}) {
        SCOPED_TRACE(retry ? "Retry" : "Cancel");
        const PlantedFolder planted([](const QString& file) {
            db::Connection c;
            c.openFile(file);
            c.scalar("PRAGMA journal_mode = DELETE");
        });
        db::Connection holder;
        holder.openFile(planted.file);
        holder.execute("BEGIN EXCLUSIVE");
        db::Connection::setBusyTimeoutMs(50);
        int made = 0;
        logonHooks().makeLogonWindow = [&] { return selfClosingLogon(&made); };
        ui::MsgBoxScript::clear();
        ui::MsgBoxScript::push(retry ? ui::Answer::Retry : ui::Answer::Cancel);
        ui::MsgBoxScript::setWhenShown([&](const ui::ShownBox&) {
            if (retry && holder.isOpen()) holder.close();
        });

        const StartOutcome outcome = Main(planted.dir.path(), false);
        db::Connection::setBusyTimeoutMs(db::Connection::kDefaultBusyTimeoutMs);

        EXPECT_EQ(outcome, retry ? StartOutcome::LogonShown : StartOutcome::DatabaseUnopenable);
        EXPECT_EQ(made, retry ? 1 : 0);
        ASSERT_EQ(ui::MsgBoxScript::shown().size(), 1u);
        EXPECT_EQ(ui::MsgBoxScript::shown().front().text, kDatabaseBusyQuestion);
    }
}

// A start on a full disk (no room for the log's index SQLite makes beside the
// file) says the disk is full and what to do, as a save on it does.
TEST_F(StartupTest, AStartOnAFullDiskSaysTheDiskIsFullAndWhatToDo) {
    const PlantedFolder planted([](const QString& file) {
        db::Connection c;
        c.openFile(file);
        c.scalar("PRAGMA journal_mode = WAL");
    });
    ASSERT_FALSE(QFileInfo::exists(planted.real + "-shm"));
    ui::MsgBoxScript::clear();
    ui::MsgBoxScript::push(ui::Answer::Cancel);
    StartOutcome outcome;
    {
        test::FileSizeLimit room(4096);
        outcome = Main(planted.dir.path(), false);
    }
    EXPECT_EQ(outcome, StartOutcome::DatabaseUnopenable);
    ASSERT_EQ(ui::MsgBoxScript::shown().size(), 1u);
    EXPECT_EQ(ui::MsgBoxScript::shown().front().text, kDatabaseFullQuestion);
}

// Killed imports leave their folders of plain copies in the temporary folder;
// they are gone by the time the logon window is made, and a folder of the
// user's own with a like name stays.
TEST_F(StartupTest, StartUpRemovesWhatKilledImportsLeftBeforeTheLogonWindow) {
    test::TempDir dir;
    test::layOutProgramFolder(dir.path(), true);   // with the server component rows
    test::TempDir temp;
    struct TempFolderSet {
        bool wasSet = qEnvironmentVariableIsSet("TMPDIR");
        QByteArray was = qgetenv("TMPDIR");
        ~TempFolderSet() { wasSet ? qputenv("TMPDIR", was) : qunsetenv("TMPDIR"); }
    } restore;
    qputenv("TMPDIR", temp.path().toLocal8Bit());
    const QDir tempFolder(temp.path());
    for (const char* name : {"pd-import-Ab12Cd/copy.db", "pd-unsealed-Zx9y8W/plain.db", "pd-import-mine/notes.txt"}) {
        tempFolder.mkpath(QFileInfo(tempFolder.filePath(name)).path());
        QFile f(tempFolder.filePath(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("content");
    }
    QStringList leftAtLogon;
    int made = 0;
    logonHooks().makeLogonWindow = [&] {
        leftAtLogon = tempFolder.entryList(QDir::Dirs | QDir::NoDotAndDotDot);
        return selfClosingLogon(&made);
    };

    EXPECT_EQ(Main(dir.path(), false), StartOutcome::LogonShown);
    EXPECT_EQ(made, 1);
    EXPECT_EQ(leftAtLogon, QStringList{"pd-import-mine"});
    EXPECT_TRUE(QFileInfo::exists(tempFolder.filePath("pd-import-mine/notes.txt")));
}

// A write killed before it ended leaves its temporary file beside its target;
// start-up removes those of every folder the program writes, and leaves a
// write another running copy has in progress, and every other file.
TEST_F(StartupTest, StartUpRemovesTheTemporariesOfKilledWritesOnly) {
    test::TempDir dir;
    test::layOutProgramFolder(dir.path(), true);   // with the server component rows
    const QString settingsFolder = QFileInfo(sys::Settings::storePath()).absolutePath();
    const QStringList folders = {dir.file("Data"), dir.file("Export"), dir.file("Import"), settingsFolder};
    // Names of the temporaries' old form and a user's own ".part" files stay.
    const QStringList kept = {"kept.part", ".att.txt.part.txt", ".notes.backup.part", ".att.txt.1x2y3z.part"};
    QStringList killed;   // the temporary a killed write left in each folder, which no writer holds
    for (const QString& folder : folders) {
        for (const QString& name : kept) {
            QFile f(QDir(folder).filePath(name));
            ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << f.fileName().toStdString();
            f.write("content");
        }
        const QStringList before = QDir(folder).entryList(QDir::Files | QDir::Hidden);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            files::CheckedFile out(QDir(folder).filePath("att.txt"));
            out.write("half of it");
            ::_exit(0);   // killed: nothing is cleaned up
        }
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        QStringList left = QDir(folder).entryList(QDir::Files | QDir::Hidden);
        for (const QString& name : before) left.removeOne(name);
        ASSERT_EQ(left.size(), 1) << folder.toStdString();
        ASSERT_TRUE(files::isCheckedTemporaryName(left.front()));
        killed << QDir(folder).filePath(left.front());
    }
    files::CheckedFile inProgress(dir.file("Data/OVMLEAOLD.db"));
    inProgress.write("a copy being made");

    EXPECT_EQ(Main(dir.path(), false), StartOutcome::LogonUnavailable);
    for (const QString& folder : folders) {
        SCOPED_TRACE(folder.toStdString());
        for (const QString& name : kept) EXPECT_TRUE(QFileInfo::exists(QDir(folder).filePath(name))) << name.toStdString();
    }
    for (const QString& path : killed) EXPECT_FALSE(QFileInfo::exists(path)) << path.toStdString();
    inProgress.commit();
    QFile copy(dir.file("Data/OVMLEAOLD.db"));
    ASSERT_TRUE(copy.open(QIODevice::ReadOnly));
    EXPECT_EQ(copy.readAll(), "a copy being made");
}

TEST_F(StartupTest, ReadSettingsTurnsThePeriodSettingIntoTheReportPeriod) {
    struct Case {
        const char* setting;
        int period;
    } cases[] = {{"PY_ANNUAL", 3}, {"PY_P2", 2}, {"2", 2}, {"", 1}, {"3", 3}, {"0", 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.setting);
        createGlobalParam();
        sys::Settings::set(QStringLiteral("BasePath"), QStringLiteral("/opt/pd"));
        sys::Settings::set(QStringLiteral("Period"), QString::fromLatin1(c.setting));
        ReadSettings();
        EXPECT_EQ(gParam().ReportPeriod, c.period);
        EXPECT_EQ(PeriodSetting, QString::fromLatin1(c.setting));
        EXPECT_EQ(gParam().BasePath, QStringLiteral("/opt/pd"));
        // Period is written back only when BasePath had to be defaulted.
        EXPECT_EQ(sys::Settings::get(QStringLiteral("Period")), QString::fromLatin1(c.setting));
    }
    EXPECT_TRUE(ui::MsgBoxScript::shown().empty());
}

TEST_F(StartupTest, AnUnreadablePeriodIsReportedAndLeavesThePeriodUnset) {
    for (const char* bad : {"garbage", "py_p2"}) {
        SCOPED_TRACE(bad);
        ui::MsgBoxScript::clear();
        createGlobalParam();
        sys::Settings::set(QStringLiteral("BasePath"), QStringLiteral("/opt/pd"));
        sys::Settings::set(QStringLiteral("Period"), QString::fromLatin1(bad));
        ui::MsgBoxScript::push(ui::Answer::Ignore);

        ReadSettings();

        ASSERT_EQ(ui::MsgBoxScript::shown().size(), 1u);
        const ui::ShownBox& box = ui::MsgBoxScript::shown().front();
        EXPECT_EQ(box.title, QStringLiteral("Exception"));
        EXPECT_TRUE(box.text.contains(QStringLiteral("Error No: 13")));
        EXPECT_TRUE(box.text.contains(QStringLiteral("Source: modMain")));
        EXPECT_TRUE(box.text.contains(QStringLiteral("Procedure: ReadSettings")));
        EXPECT_EQ(gParam().ReportPeriod, 0);
        // The base path is still read after the reported step.
        EXPECT_EQ(gParam().BasePath, QStringLiteral("/opt/pd"));
    }
}

TEST_F(StartupTest, AnEmptyBasePathIsDefaultedAndBothSettingsAreSaved) {
    createGlobalParam();
    sys::Settings::set(QStringLiteral("Period"), QStringLiteral("PY_ANNUAL"));

    ReadSettings();

    const QString expected = QDir::homePath() + QStringLiteral("/QTV-OVM/FY2002");
    EXPECT_EQ(gParam().BasePath, expected);
    EXPECT_EQ(sys::Settings::get(QStringLiteral("BasePath")), expected);
    EXPECT_EQ(sys::Settings::get(QStringLiteral("Period")), QStringLiteral("PY_ANNUAL"));
}

TEST_F(StartupTest, SaveSettingsKeepsTheCorrectionsFormsElseWritesTheNumber) {
    createGlobalParam();
    gParam().BasePath = QStringLiteral("/opt/pd");
    struct Case {
        const char* setting;
        int period;
        const char* stored;
    } cases[] = {{"PY_P2", 2, "PY_P2"}, {"PY_ANNUAL", 3, "PY_ANNUAL"}, {"3", 2, "2"}, {"", 1, "1"}};
    for (const Case& c : cases) {
        PeriodSetting = QString::fromLatin1(c.setting);
        gParam().ReportPeriod = c.period;
        SaveSettings();
        EXPECT_EQ(sys::Settings::get(QStringLiteral("Period")), QString::fromLatin1(c.stored)) << c.setting;
        EXPECT_EQ(sys::Settings::get(QStringLiteral("BasePath")), QStringLiteral("/opt/pd"));
    }
}

TEST_F(StartupTest, PeriodTextFollowsTheReportPeriod) {
    createGlobalParam();
    const std::pair<int, const char*> cases[] = {{1, "P-1"}, {2, "P-2"}, {3, "Annual"}, {4, ""}, {0, ""}};
    for (const auto& [period, text] : cases) {
        gParam().PeriodText = QStringLiteral("stale");
        gParam().ReportPeriod = period;
        EXPECT_EQ(getPeriodText(), QString::fromLatin1(text)) << period;
        EXPECT_EQ(gParam().PeriodText, QString::fromLatin1(text)) << period;
    }
}

TEST_F(StartupTest, FiscalYearTokensAreReplacedEverywhereAndOnlyInTheirOwnSpelling) {
    EXPECT_EQ(ReplaceFYTextCurrent(QStringLiteral("FY $year$ / $year$"), 2002),
              QStringLiteral("FY 2002 - 03 / 2002 - 03"));
    EXPECT_EQ(ReplaceFYTextPrevious(QStringLiteral("$pyear$ and $pyear$"), 2002),
              QStringLiteral("2001 - 2002 and 2001 - 2002"));
    EXPECT_EQ(ReplaceFYTextPriorPrior(QStringLiteral("($ppyear$)"), 2002), QStringLiteral("(2000 - 2001)"));
    EXPECT_EQ(ReplaceFYTextCurrent(QStringLiteral("$year$"), 1999), QStringLiteral("1999 - 00"));
    // Each function replaces its own token only, with letter case counting.
    EXPECT_EQ(ReplaceFYTextCurrent(QStringLiteral("$YEAR$ $pyear$"), 2002), QStringLiteral("$YEAR$ $pyear$"));
    EXPECT_EQ(ReplaceFYTextPrevious(QStringLiteral("$ppyear$"), 2002), QStringLiteral("$ppyear$"));
}

TEST_F(StartupTest, TheProgramPrinterGivesTheReportsALetterWidePage) {
    // The reports are laid out 540 points wide between half-inch margins.
    QPrinter& printer = ProgramPrinter();
    printer.setPageMargins(QMarginsF(36, 36, 36, 36), QPageLayout::Point);
    EXPECT_GE(printer.pageLayout().paintRect(QPageLayout::Point).width(), 540 - 0.01);
}

// The printer setup opens on the printer in use: a PDF file chosen before
// shows as "Print to File (PDF)" with its file name, and Cancel or OK keeps
// it; a system queue chosen there is used from then on, and shown next time.
TEST_F(StartupTest, ThePrinterSetupOpensOnThePdfFileInUseAndOkKeepsIt) {
    test::TempDir dir;
    QPrinter& printer = ProgramPrinter();
    const QString fileWas = printer.outputFileName();
    const QString path = dir.file("setup.pdf");
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(path);
    auto setup = [] {
        ShowPrinterSetup();
        QApplication::processEvents();
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->objectName() == "PrinterSetup" && w->isVisible()) return qobject_cast<QDialog*>(w);
        return static_cast<QDialog*>(nullptr);
    };
    auto printerList = [](QDialog& d) -> QComboBox* {
        for (QComboBox* c : d.findChildren<QComboBox*>())
            if (c->findText("Print to File (PDF)") >= 0) return c;
        return nullptr;
    };
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round == 0 ? "first opening" : "opened again");
        QPointer<QDialog> d = setup();
        ASSERT_NE(d, nullptr);
        EXPECT_EQ(d->windowTitle(), "Printer Setup");
        QComboBox* list = printerList(*d);
        ASSERT_NE(list, nullptr);
        EXPECT_EQ(list->currentText(), "Print to File (PDF)");
        bool fileShown = false;
        for (QLineEdit* e : d->findChildren<QLineEdit*>())
            if (e->text() == path) fileShown = e->isEnabled();
        EXPECT_TRUE(fileShown) << "the file name is not shown for editing";
        // Cancel leaves the file in use, and so does OK.
        if (round == 0) d->reject();
        else d->accept();
        QApplication::processEvents();
        EXPECT_EQ(printer.outputFormat(), QPrinter::PdfFormat);
        EXPECT_EQ(printer.outputFileName(), path);
    }
    // A system queue chosen in the setup is used from then on.
    QPointer<QDialog> d = setup();
    ASSERT_NE(d, nullptr);
    QComboBox* list = printerList(*d);
    ASSERT_NE(list, nullptr);
    if (list->count() > 2) {
        list->setCurrentIndex(0);
        const QString queue = list->itemText(0);
        d->accept();
        QApplication::processEvents();
        EXPECT_EQ(printer.outputFormat(), QPrinter::NativeFormat);
        EXPECT_EQ(printer.printerName(), queue);
        d = setup();
        ASSERT_NE(d, nullptr);
        EXPECT_EQ(printerList(*d)->currentIndex(), 0);
        d->reject();
        EXPECT_EQ(printer.outputFormat(), QPrinter::NativeFormat);
    } else if (d) {
        d->reject();
    }
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(fileWas);
}

// The window system appends an application display name to every window
// title; the program sets none, so its windows show their own titles only.
TEST(ApplicationIdentity, NamesTheProgramAndAddsNothingToWindowTitles) {
    SetApplicationIdentity();
    EXPECT_EQ(QCoreApplication::organizationName(), "QTV-OVM");
    EXPECT_EQ(QCoreApplication::applicationName(), "PellucineDesk");
    // Without a display name of its own the application reports its name.
    EXPECT_EQ(QGuiApplication::applicationDisplayName(), QCoreApplication::applicationName());
}
