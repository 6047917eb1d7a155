// SIGTERM and SIGHUP end the program as File > Exit does.
#include "../session/StartupFixture.h"
#include "TestSupport.h"

#include "foundation/Utilities.h"
#include "main_window/frmMain.h"
#include "session/ShutdownSignals.h"
#include "session/modMain.h"

#include <QCoreApplication>
#include <QFileInfo>

#include <csignal>

using namespace pd;

namespace {

// The main window with the program's ending recorded instead of done.
class EndingMain : public frmMain {
public:
    std::vector<int> exitCodes;

protected:
    void endProgram(int exitCode) override { exitCodes.push_back(exitCode); }
};

class ShutdownSignalTest : public test::StartupTest {
protected:
    void SetUp() override {
        test::StartupTest::SetUp();
        gVersionText = versionText();
        test::openProgramSession(dir.path(), false);
        installShutdownSignals();
    }
    test::TempDir dir;
};

}  // namespace

// The signal is noted, the program goes on, and the event loop closes the
// main window through its own close path: the working database is closed and
// its write-ahead log folded into the database file, so a copy of
// Data/OVMLEA.db alone holds the last saves.
TEST_F(ShutdownSignalTest, TermAndHangUpCloseTheMainWindowAsExitDoesAndFoldTheLog) {
    const QString wal = dir.path() + "/Data/OVMLEA.db-wal";
    for (const int signal : {SIGTERM, SIGHUP}) {
        SCOPED_TRACE(signal == SIGTERM ? "SIGTERM" : "SIGHUP");
        if (!hasGlobalAdoUtil()) {
            createGlobalAdoUtil();
            gAdoUtil().OpenConn();
        }
        clsGlobalParam& p = gParam();
        p.UserGroup = p.LogonUserGroup = 3;
        p.CountyID = 10;
        p.DistrictID = 200;
        p.ReportYear = 2002;
        if (p.ReportPeriod == 0) p.ReportPeriod = 1;
        EndingMain w;
        w.show();
        // A save that stands only in the log as yet.
        gAdoUtil().Conn().execute(QStringLiteral("INSERT INTO QTV_TRUV_FORMS (FORM_NO, FORM_NAME, SELECTED) VALUES "
                                                 "(900 + ?, 'SAVED', 'No')"),
                                  {Variant(signal)});
        ASSERT_GT(QFileInfo(wal).size(), 0);

        ASSERT_EQ(::raise(signal), 0);   // the process is not ended by it
        EXPECT_TRUE(shutdownRequested());
        for (int turn = 0; turn < 100 && w.isVisible(); ++turn) QCoreApplication::processEvents();

        EXPECT_FALSE(w.isVisible());
        EXPECT_EQ(w.exitCodes, std::vector<int>{0});
        EXPECT_FALSE(hasGlobalAdoUtil());   // the shared connection is closed and dropped
        EXPECT_FALSE(QFileInfo::exists(wal) && QFileInfo(wal).size() > 0) << "the log was not folded in";
        // The database file alone holds the save.
        db::Connection alone;
        alone.open(test::connectionStringFor(dir.path() + "/Data/OVMLEA.db"));
        EXPECT_EQ(alone.scalar(QStringLiteral("SELECT COUNT(*) FROM QTV_TRUV_FORMS WHERE FORM_NO = 900 + ?"),
                               {Variant(signal)})
                      .toLong(),
                  1);
        alone.close();
    }
}
