// Start-up's server component check for the three periods, and the check a
// period switch runs for its period.
#include "StartupFixture.h"
#include "TestSupport.h"

#include "edit_check/ServerClient.h"
#include "edit_check/clsECheck.h"
#include "main_window/frmMain.h"
#include "platform/components/ComponentLoader.h"
#include "session/modMain.h"

#include <QCoreApplication>
#include <QDir>

namespace pd::test {
namespace {

// Gives each test its own program folder in a temporary directory, with components loaded from the
// built library directory. The logon hook counts its calls and returns no window, so a start-up
// that passes the server check ends with LogonUnavailable, and one that fails it leaves the count
// at zero.
class ClientStartupTest : public StartupTest {
protected:
    void SetUp() override {
        StartupTest::SetUp();
        layOutProgramFolder(dir.path(), true);
        sys::ComponentLoader::setProgramDir(builtLibraryDir());
        logonHooks().makeLogonWindow = [this] {
            ++logons;
            return nullptr;
        };
    }
    // The logon hook captures this fixture; the base TearDown replaces the hooks, so the lambda
    // does not outlive the counter it increments.
    void TearDown() override {
        restoreLibraryDir();
        frmMain::setPeriodComponentCheck(nullptr);
        destroySessionEngines();
        StartupTest::TearDown();
    }
    // Deletes the period's rows straight from the database file, so a later check finds neither a
    // validation nor a calculation component for it.
    void dropPeriod(int period) {
        db::Connection c;
        c.open(connectionStringFor(dir.file("Data/OVMLEA.db")));
        c.execute("DELETE FROM ComponentConfiguration WHERE Period_ID = ?", {Variant(period)});
    }

    TempDir dir;
    int logons = 0;
};

TEST_F(ClientStartupTest, AllThreePeriodsConfiguredLetStartUpGoOn) {
    EXPECT_EQ(Main(dir.path(), false), StartOutcome::LogonUnavailable);   // past the check
    EXPECT_EQ(logons, 1);
    // All three periods are checked, but the ids left in force are those of period 2, matching the
    // current engine below.
    EXPECT_EQ(gValidationProgID, QStringLiteral("Veritask2002_P2.clsValidate"));
    EXPECT_EQ(gCalculationProgID, QStringLiteral("Sumwright2002_P2.clsCalculate"));
    // The engines: the second is current until the main window loads.
    ASSERT_NE(sessionEngine(0), nullptr);
    ASSERT_NE(sessionEngine(1), nullptr);
    EXPECT_EQ(gCurrentECheck(), sessionEngine(1));
}

TEST_F(ClientStartupTest, APeriodWithoutServersEndsStartUp) {
    for (int period : {2, 3}) {
        SCOPED_TRACE(period);
        layOutProgramFolder(dir.path(), true);
        dropPeriod(period);
        // Shown messages and the logon count carry over between passes; without this reset the
        // second pass would count the first one's box too.
        ui::MsgBoxScript::clear();
        logons = 0;
        EXPECT_EQ(Main(dir.path(), false), StartOutcome::ComponentCheckFailed);
        EXPECT_EQ(logons, 0);
        ASSERT_EQ(ui::MsgBoxScript::shown().size(), 1u);
        EXPECT_EQ(ui::MsgBoxScript::shown().front().text,
                  QStringLiteral("No Validation Component defined in database\r"
                                 "No Calculation Component defined in database\r"));
        // The engines go first because they work on the utility object; the next pass's Main then
        // starts without either.
        destroySessionEngines();
        destroyGlobalAdoUtil();
    }
}

TEST_F(ClientStartupTest, APeriodSwitchChecksItsOwnPeriodAndKeepsTheServersInForce) {
    createGlobalParam();
    gParam().BasePath = dir.path();
    createGlobalAdoUtil();
    gAdoUtil().OpenConn();
    ASSERT_TRUE(CheckServerComponents(2002));
    // Only period 1 is broken, after the full check has put period 2's ids in force; the failed
    // check below must leave those ids alone.
    gAdoUtil().Conn().execute("UPDATE ComponentConfiguration SET ComponentName = 'Gone' WHERE Period_ID = 1");

    EXPECT_FALSE(CheckPeriodServerComponents(2002, 1));
    EXPECT_EQ(ui::MsgBoxScript::shown().size(), 1u);
    EXPECT_EQ(gValidationProgID, QStringLiteral("Veritask2002_P2.clsValidate"));
    EXPECT_EQ(gCalculationProgID, QStringLiteral("Sumwright2002_P2.clsCalculate"));

    EXPECT_TRUE(CheckPeriodServerComponents(2002, 2));
    EXPECT_FALSE(CheckServerComponents(2002));   // period 1 now fails first
}

}  // namespace
}  // namespace pd::test
