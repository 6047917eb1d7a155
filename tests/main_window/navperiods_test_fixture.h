#pragma once
// A logged-on session on the demo county for the tests of the period, mode
// and tool-window handlers of the main window.

#include "../session/StartupFixture.h"
#include "TestSupport.h"

#include "foundation/Globals.h"
#include "foundation/Utilities.h"
#include "main_window/ToolWindowRegistry.h"
#include "main_window/frmMain.h"
#include "platform/db/Connection.h"
#include "platform/ui/MsgBox.h"

#include <QAction>
#include <QWidget>
#include <functional>
#include <vector>

namespace pd::test {

// The main window with the program's ending recorded instead of done.
// A window still loaded at the end of a test is logged out first, as the
// program always unloads it before it goes.
class PeriodsTestMain : public frmMain {
public:
    ~PeriodsTestMain() override {
        if (isLoaded()) {
            LogOutFlag = QStringLiteral("LogOut");
            close();
        }
    }
protected:
    void endProgram(int) override {}
};

// What a registered tool window saw.
struct ToolWindowProbe {
    int created = 0;
    int shown = 0;
    clsGlobalParam* context = nullptr;   // what GlobeParam received
    bool cancel = false;                 // what GetCancel answers
    std::function<void()> onShow;        // what the window does while it is open
};

class ProbeWindow : public ToolWindow {
public:
    explicit ProbeWindow(ToolWindowProbe& probe) : m_probe(probe) { ++m_probe.created; }
    void setGlobeParam(clsGlobalParam& context) override { m_probe.context = &context; }
    void showModal() override {
        ++m_probe.shown;
        if (m_probe.onShow) m_probe.onShow();
    }
    bool GetCancel() const override { return m_probe.cancel; }
private:
    ToolWindowProbe& m_probe;
};

inline void registerProbe(const QString& name, ToolWindowProbe& probe) {
    registerToolWindow(name, [&probe] { return std::make_unique<ProbeWindow>(probe); });
}

class NavPeriodsTest : public StartupTest {
protected:
    void SetUp() override {
        StartupTest::SetUp();
        for (const QString& name : {toolwin::AB602, toolwin::Batch, toolwin::NpsLciEstimate,
                                    toolwin::FundingModel, toolwin::Param, toolwin::Preload,
                                    toolwin::LeaSelpaParams, toolwin::Reconciliation, toolwin::Transfer})
            unregisterToolWindow(name);
        frmMain::setPeriodComponentCheck(nullptr);
        gVersionText = versionText();
        openProgramSession(dir.path(), true);
        gParam().FiscalYearText = QStringLiteral("FY 2002-03");
        ModeTitle.clear();
        logons = 0;
        logonHooks().makeLogonWindow = [this] {
            ++logons;
            return new QWidget;
        };
        // The parameter tables of the forecasting windows, with one row each
        // for the demo county office and one district.
        db::Connection& c = gAdoUtil().Conn();
        c.executeScript(QStringLiteral(
            "DELETE FROM Param;"
            "INSERT INTO Param (FISCAL_YEAR, COLA) VALUES (2002, 1.5);"
            "DELETE FROM Preload;"
            "INSERT INTO Preload (FISCAL_YEAR, PERIOD_ID, COUNTY_ID, SCHOOL_DISTRICT_ID, SCHOOL_ID, PyAmtMeal) "
            "  VALUES (2002, 1, 99, 99201, 0, 10);"
            "DELETE FROM LeaSelpaParams;"
            "INSERT INTO LeaSelpaParams (AU_county, school_district_id, SELPA_AURegion, fiscal_year, "
            "  SELPA_DistrictRegion) VALUES (99, 99201, '9901', 2002, '99011');"));
    }
    void TearDown() override {
        frmMain::setPeriodComponentCheck(nullptr);
        for (const QString& name : {toolwin::AB602, toolwin::Batch, toolwin::NpsLciEstimate,
                                    toolwin::FundingModel, toolwin::Param, toolwin::Preload,
                                    toolwin::LeaSelpaParams, toolwin::Reconciliation, toolwin::Transfer})
            unregisterToolWindow(name);
        ModeTitle.clear();
        StartupTest::TearDown();
    }

    // Fills the session context as the logon does.
    void logOnAs(int group, int district = 0, int school = 0, const QString& region = QStringLiteral("9901")) {
        clsGlobalParam& p = gParam();
        p.UserGroup = p.LogonUserGroup = group;
        p.CountyID = 99;
        p.LogonCountyID = 99;
        p.DistrictID = district;
        p.SchoolId = school;
        p.AURegion = region;
        p.Username = QStringLiteral("Pat Doe");
        if (p.ReportPeriod == 0) p.ReportPeriod = 1;
    }

    // The names of the checked items among these.
    static QStringList checkedAmong(const frmMain& w, const QStringList& names) {
        QStringList out;
        for (const QString& n : names)
            if (w.menuItem(n)->isChecked()) out << n;
        return out;
    }

    // The boxes shown since the last clear whose text contains this.
    static int boxesWith(const QString& part) {
        int n = 0;
        for (const ui::ShownBox& b : ui::MsgBoxScript::shown())
            if (b.text.contains(part)) ++n;
        return n;
    }
    static int exceptionBoxes() {
        int n = 0;
        for (const ui::ShownBox& b : ui::MsgBoxScript::shown())
            if (b.title == QLatin1String("Exception")) ++n;
        return n;
    }

    static bool hasTable(const QString& file, const QString& table) {
        db::Connection c;
        c.open(connectionStringFor(file));
        return c.scalar(QStringLiteral("SELECT COUNT(*) FROM sqlite_master WHERE type = 'table' AND name = ?"),
                        {Variant(table)})
                   .toLong() > 0;
    }

    QString dataFile(const QString& name) const { return dir.path() + QStringLiteral("/Data/") + name; }

    TempDir dir;
    int logons = 0;
};

}  // namespace pd::test
