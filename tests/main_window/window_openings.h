#pragma once
// Every entry window the main window opens, each for an LEA and logon group
// that opens it with rows (the forms whose windows differ by logon group for
// both groups), and the charter block grant window of elementary and high
// school districts, which is built but not yet listed there; and the session
// a walk of them runs in.

#include "../session/StartupFixture.h"
#include "TestSupport.h"

#include "foundation/clsGlobalParam.h"
#include "foundation/clsMyAdoUtils.h"
#include "forms/charter_block_grant_eh/frmATT_CS_BG_EHS.h"
#include "main_window/EntryScreenRegistry.h"
#include "main_window/RegisterFormWindows.h"
#include "platform/ui/MsgBox.h"

#include <QAction>
#include <QApplication>
#include <QDialog>

#include <QSet>
#include <QString>

#include <memory>
#include <utility>
#include <vector>

namespace pd::test {

struct WindowOpening {
    int group, district, school, period = 2;
};

// The window of a form that is built but that the main window does not open yet.
class UnlistedCharterWindow : public EntryWindow {
public:
    void showModal() override { m_window.showModal(); }
private:
    frmATT_CS_BG_EHS m_window;
};

// Registers the unlisted window for the openings, and removes it again.
struct UnlistedWindowRegistration {
    UnlistedWindowRegistration() {
        registerEntryScreen("ATT_CS_BG_EHS", [] { return std::make_unique<UnlistedCharterWindow>(); });
    }
    ~UnlistedWindowRegistration() { unregisterEntryScreen("ATT_CS_BG_EHS"); }
};

// Every registered window with the LEA it opens for.
inline std::vector<std::pair<QString, WindowOpening>> everyWindowOpening() {
    // (a form kept per district of residence at the district whose demo rows
    // hold two, in P-1: an empty one keeps its pages closed.)
    const WindowOpening district{3, 99203, 0}, county{2, 10991, 0}, charter{4, 99203, 9900011},
        elementaryCharter{4, 99201, 9900013}, countyCharter{4, 10991, 9900022}, selpa{5, 99301, 0},
        residence{3, 99202, 0, 1};
    const QSet<QString> byGroup = {"GATE", "HIGHRISKYOUTH", "ROCPSCHOOL"};
    std::vector<std::pair<QString, WindowOpening>> openings;
    for (const EntryScreenDispatch& e : entryScreenDispatchTable()) {
        if (!isEntryScreenRegistered(e.formName) || e.formName == "ATT_CS_BG_EHS") continue;
        WindowOpening o = e.test == EntryTest::Charter ? charter : e.test == EntryTest::District ? district : county;
        if (e.formName == "ATTCSBGCOE" || e.formName == "ATTCOECHCCSE" || e.formName == "SCICS") o = countyCharter;
        if (e.formName == "INFANTFUNDING" || e.formName == "SECOSTPOOL" || e.formName == "SENPSLCI") o = selpa;
        if (e.formName == "ATT_SD_BS" || e.formName == "ATT_SD_SUPP") o = residence;
        openings.push_back({e.formName, o});
        if (byGroup.contains(e.formName)) openings.push_back({e.formName, o.group == 2 ? district : county});
    }
    openings.push_back({"ATT_CS_BG_EHS", elementaryCharter});
    return openings;
}

// A walk of the entry windows: a session on the demo database in a program
// folder of its own, every window registered, the unlisted one included.
class EntryWindowWalk : public StartupTest {
protected:
    void SetUp() override {
        StartupTest::SetUp();
        openProgramSession(dir.path(), true);
        registerFormWindows();
        unlisted = std::make_unique<UnlistedWindowRegistration>();
    }
    void TearDown() override {
        unlisted.reset();
        StartupTest::TearDown();
    }

    TempDir dir;
    std::unique_ptr<UnlistedWindowRegistration> unlisted;
};

// The session of a logon of the group on the LEA, the form chosen.
inline void chooseForm(const QString& form, const WindowOpening& o) {
    clsGlobalParam& p = gParam();
    p.UserGroup = p.LogonUserGroup = o.group;
    p.ReportYear = 2002;
    p.ReportPeriod = o.period;
    p.PeriodText = o.period == 1 ? "P-1" : "P-2";
    p.CountyID = 99;
    p.DistrictID = o.district;
    p.SchoolId = o.school;
    p.CountyName = "Demo County";
    p.formname = form;
    const Variant no = gAdoUtil().Conn().scalar("SELECT FORM_NO FROM QTV_TRUV_FORMS WHERE FORM_NAME = ?", {form});
    p.FormNo = no.isNull() ? 0 : no.toInt();
    const auto name = [&](const char* column) {
        return gAdoUtil()
            .Conn()
            .scalar(QStringLiteral("SELECT %1 FROM OVM_LEAS WHERE FISCAL_YEAR = 2002 AND COUNTY_ID = 99 AND "
                                   "SCHOOL_DISTRICT_ID = ? AND SCHOOL_ID = ?")
                        .arg(column),
                    {o.district, o.school})
            .toString();
    };
    p.DistrictName = name("SCHOOL_DISTRICT_NAME");
    p.SchoolName = o.school ? name("SCHOOL_NAME") : QString();
}

// Opens the form's window for the opening (kept in entry) and gives the
// window shown: the dialog up with the entry screens' Help menu, its Help
// item in helpItem; null when no window opened.
inline QDialog* openEntryWindow(const QString& form, const WindowOpening& o, std::unique_ptr<EntryWindow>& entry,
                                QAction** helpItem = nullptr) {
    chooseForm(form, o);
    ui::MsgBoxScript::clear();
    entry = createEntryScreen(form);
    if (!entry) return nullptr;
    entry->showModal();   // shown; offscreen it does not block
    for (QWidget* t : QApplication::topLevelWidgets())
        if (auto* d = qobject_cast<QDialog*>(t); d && d->isVisible())
            for (QAction* a : d->findChildren<QAction*>())
                if (a->objectName() == "mnuHelp_Help") {
                    if (helpItem) *helpItem = a;
                    return d;
                }
    return nullptr;
}

}  // namespace pd::test
