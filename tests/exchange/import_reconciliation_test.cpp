#include "exchange/frmReconciliation.h"

#include "Fixtures.h"
#include "foundation/clsGlobalParam.h"
#include "foundation/clsMyAdoUtils.h"
#include "platform/files/CheckedFile.h"
#include "platform/ui/FileDialog.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <gtest/gtest.h>

#include <cerrno>


using namespace pd;

namespace {

// A program folder whose working database holds one marker row, and a
// reconciled copy that holds another.
class ReconciliationTest : public test::ScriptedDbTest {
protected:
    void SetUp() override {
        openContext(QStringLiteral("CREATE TABLE MARK (V TEXT); INSERT INTO MARK VALUES ('working');"));
        createGlobalAdoUtil();
        gAdoUtil().OpenConn();
        m_recon = dir.file("Data/OVMLEA_Recon.db");
        test::makeScriptedDb(m_recon, "CREATE TABLE MARK (V TEXT); INSERT INTO MARK VALUES ('reconciled');");
    }
    void TearDown() override {
        ui::FileDialogScript::clear();
        test::ScriptedDbTest::TearDown();
    }
    void choose(const QString& path) {
        ui::FileDialogScript::clear();
        ui::FileDialogScript::push(path);
    }
    static QString markOn(const QString& file) {
        db::Connection c;
        c.open(test::connectionStringFor(file));
        return c.scalar("SELECT V FROM MARK").toString();
    }
    static QString sharedMark() { return gAdoUtil().Conn().scalar("SELECT V FROM MARK").toString(); }
    QString m_recon;
};

}  // namespace

TEST_F(ReconciliationTest, RefusedChoicesChangeNothing) {
    QFile::copy(m_recon, dir.file("Data/Other.db"));
    QFile notDb(dir.file("Data/ovmlea_recon2/OVMLEA_RECON.db"));
    QDir(dir.path()).mkpath("Data/ovmlea_recon2");
    notDb.open(QIODevice::WriteOnly);
    notDb.write("not a database at all");
    notDb.close();
    QFile::copy(m_recon, dir.file("Data/OVMLEA_Recon.txt"));
    struct Case {
        QString path;
        QString message;
    } cases[] = {
        {dir.file("Data/OVMLEA_Recon.txt"), "Reconciliation operation Cannot be Processed. Invalid File Selected."},
        {dir.file("Data/Other.db"), "Reconciliation operation Cannot be Processed. Invalid File Selected."},
        {dir.file("Data/OVMLEA.db"), "Reconciliation operation Cannot be Processed. Invalid File Selected."},
        {notDb.fileName(), "Reconciliation operation Cannot be Processed. Invalid File Selected."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path.toStdString());
        frmReconciliation w;
        choose(c.path);
        ui::MsgBoxScript::clear();
        w.cmdfile_Click();
        ASSERT_EQ(ui::MsgBoxScript::shown().size(), 1u);
        EXPECT_EQ(ui::MsgBoxScript::shown()[0].text, c.message);
        EXPECT_TRUE(w.isEnabled());
        EXPECT_EQ(gParam().ReconciliationMode, 0);
        EXPECT_EQ(sharedMark(), "working");
    }
    // A missing file is no choice in the dialog; the window's own check still
    // names it should one vanish after it was chosen.
    {
        frmReconciliation w;
        choose(dir.file("Data/Missing_OVMLEA_RECON.db"));
        ui::MsgBoxScript::clear();
        w.cmdfile_Click();
        EXPECT_TRUE(ui::MsgBoxScript::shown().empty());
        EXPECT_TRUE(w.txtFileName->text().isEmpty());
        EXPECT_EQ(gParam().ReconciliationMode, 0);
        EXPECT_EQ(sharedMark(), "working");
    }
    EXPECT_EQ(reconciliationChoiceRefusal(dir.file("Data/Missing_OVMLEA_RECON.db")),
              "Reconciliation File is Not Available!");
    // The accepted name in any letter case passes.
    EXPECT_TRUE(reconciliationChoiceRefusal(m_recon).isEmpty());
    const QString lower = dir.file("Data/ovmlea_recon.DB");
    QFile::copy(m_recon, lower);
    EXPECT_TRUE(reconciliationChoiceRefusal(lower).isEmpty());
}

TEST_F(ReconciliationTest, WorkingOnTheReconciledFileSwitchesTheConnectionOnly) {
    frmReconciliation w;
    choose(m_recon);
    w.cmdfile_Click();
    EXPECT_FALSE(w.GetCancel());
    EXPECT_EQ(gParam().ReconciliationMode, -1);
    EXPECT_EQ(sharedMark(), "reconciled");
    EXPECT_EQ(markOn(dir.file("Data/OVMLEA.db")), "working");
}

TEST_F(ReconciliationTest, CancelAndAnsweredCancelKeepEverything) {
    {
        frmReconciliation w;
        w.cmdCancel_Click();
        EXPECT_TRUE(w.GetCancel());
    }
    frmReconciliation w;
    w.chkPerm->setChecked(true);
    choose(m_recon);
    ui::MsgBoxScript::clear();
    ui::MsgBoxScript::push(ui::Answer::Cancel);
    w.cmdfile_Click();
    EXPECT_FALSE(w.GetCancel());
    EXPECT_EQ(markOn(dir.file("Data/OVMLEA.db")), "working");
    EXPECT_FALSE(QFile::exists(dir.file("Data/OVMLEAOLD.db")));
}

TEST_F(ReconciliationTest, MakePermanentKeepsThePreviousDatabaseAsTheBackup) {
    QFile::copy(m_recon, dir.file("Data/OVMLEAOLD.db"));   // an older backup is replaced
    frmReconciliation w;
    w.chkPerm->setChecked(true);
    choose(m_recon);
    ui::MsgBoxScript::clear();
    ui::MsgBoxScript::push(ui::Answer::OK);
    w.cmdfile_Click();
    EXPECT_FALSE(w.GetCancel());
    EXPECT_EQ(gParam().ReconciliationMode, 0);
    EXPECT_EQ(markOn(dir.file("Data/OVMLEAOLD.db")), "working");
    EXPECT_EQ(markOn(dir.file("Data/OVMLEA.db")), "reconciled");
    EXPECT_EQ(gAdoUtil().Conn().filePath(), dir.file("Data/OVMLEA.db"));
    EXPECT_EQ(sharedMark(), "reconciled");
    // No temporary file is left in the folder (beside the databases and the
    // open working database's log files).
    for (const QString& name : QDir(dir.file("Data")).entryList(QDir::Files))
        EXPECT_TRUE(name.startsWith("OVMLEA.db") || name == "OVMLEAOLD.db" || name == "OVMLEA_Recon.db")
            << name.toStdString();
}

TEST_F(ReconciliationTest, FailedSwapLeavesTheWorkingDatabaseAndReopensIt) {
    // The backup cannot be written (a folder stands in its place): the message
    // says what failed and why, not that a file is locked.
    const ReconciliationFiles files = ReconciliationFiles::forProgramFolder(dir.path());
    QDir().mkpath(files.backup);
    const QString message = makeReconciledFilePermanent(m_recon, files);
    EXPECT_EQ(message, files.working + " could not be copied to " + files.backup +
                           ": The target is not a file\r\nThe working database is as it was.")
        << message.toStdString();
    EXPECT_EQ(markOn(files.working), "working");
    EXPECT_EQ(gAdoUtil().Conn().filePath(), files.working);
    QDir().rmdir(files.backup);

    // The backup written, the swap failing: the working database stays as it was.
    QFile::remove(m_recon);
    const QString second = makeReconciledFilePermanent(m_recon, files);
    EXPECT_TRUE(second.startsWith(m_recon + " could not be copied to " + files.working + ": "))
        << second.toStdString();
    EXPECT_EQ(markOn(files.working), "working");
    EXPECT_EQ(markOn(files.backup), "working");
    EXPECT_EQ(gAdoUtil().Conn().filePath(), files.working);
    EXPECT_EQ(sharedMark(), "working");
}

// A disk that fills while the reconciled file is copied over the working
// database, in its last part: no short, malformed database takes the working
// database's place, and the message says the disk refused it.
TEST_F(ReconciliationTest, AFullDiskDuringTheSwapLeavesTheWorkingDatabaseWhole) {
    {
        db::Connection recon;
        recon.open(test::connectionStringFor(m_recon));
        recon.execute("CREATE TABLE FILL (B BLOB)");
        recon.execute("INSERT INTO FILL VALUES (zeroblob(1500000))");
    }
    const ReconciliationFiles files = ReconciliationFiles::forProgramFolder(dir.path());
    const qint64 room = QFileInfo(m_recon).size() - 4096;
    ASSERT_GT(room, QFileInfo(files.working).size());
    QString message;
    {
        test::FileSizeLimit limit(room);
        message = makeReconciledFilePermanent(m_recon, files);
    }
    EXPECT_EQ(message, m_recon + " could not be copied to " + files.working + ": OVMLEA.db could not be written: " +
                           files::systemReason(EFBIG) + ".\r\nThe working database is as it was.");
    EXPECT_EQ(markOn(files.working), "working");
    EXPECT_EQ(gAdoUtil().Conn().scalar("PRAGMA integrity_check").toString(), "ok");
    EXPECT_EQ(sharedMark(), "working");
}
