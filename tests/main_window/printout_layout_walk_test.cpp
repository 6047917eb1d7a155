// The printouts of the charter and community school forms as their users
// reach them: the demo contact's LEA and form picked in the main window, the
// stored rows saved and printed from the window's File menu, and the printed
// page read back for texts that are cut off or overlap.

#include "ReportLayoutCheck.h"
#include "navlea_fixture.h"

#include "edit_check/ServerClient.h"
#include "entry_screen_services/FormWindow.h"
#include "forms/charter_basic_aid/CharterBasicAid.h"
#include "forms/charter_block_grant/frmATT_CS_BG_U.h"
#include "forms/county_community_school/CommunitySchoolForms.h"
#include "main_window/EntryScreenRegistry.h"
#include "main_window/RegisterFormWindows.h"
#include "platform/components/ComponentLoader.h"
#include "platform/report/Report.h"
#include "printing/FormReport.h"
#include "printing/PrintDriver.h"

#include <functional>

using namespace pd;
using namespace pd::test;

namespace {

// Carries the test body into the opened window: set before open(), called from showModal() with a
// window that lives only for that call. The test's lambda captures its locals by reference, so
// TearDown empties this.
std::function<void(FormWindow&)> gAtWindow;

// The opened window, handed to the test while it is open.
template <class Window>
class WindowForTest : public EntryWindow {
public:
    void showModal() override {
        // The real window is built here on the stack, so nothing the hook keeps may point to it
        // once showModal() returns.
        Window w;
        w.showModal();   // shown; offscreen it does not block
        QApplication::processEvents();
        if (gAtWindow) gAtWindow(w);
        // The hook may already have closed the window.
        if (w.isVisible()) w.close();
        QApplication::processEvents();
    }
};

template <class Window>
void openAsTest(const char* form) {
    registerEntryScreen(QString::fromLatin1(form), [] { return std::make_unique<WindowForTest<Window>>(); });
}

class PrintoutLayoutWalkTest : public NavLeaTest {
protected:
    void SetUp() override {
        NavLeaTest::SetUp();
        // The program's windows are registered first and the five test wrappers after them, under
        // the same form names; the other way round the wrappers would be replaced and the hook
        // never called.
        registerFormWindows();
        openAsTest<frmATT_CS_BG_U>("ATT_CS_BG_U");
        openAsTest<frmCS_BA>("CS_BA");
        openAsTest<frmEDS_CS>("EDS_CS");
        openAsTest<frmAttCoeCcSe>("ATTCOECCSE");
        openAsTest<frmAttCoeCHCcSe>("ATTCOECHCCSE");
        report::setPrinterInstalledOverride(0);
        // The Save in the test needs the build's own libraries for its calculation.
        sys::ComponentLoader::setProgramDir(builtLibraryDir());
    }
    void TearDown() override {
        gAtWindow = {};
        registerFormWindows();   // the program's own windows again
        setFormReportPreviewHook({});
        report::setPrinterInstalledOverride(-1);
        restoreLibraryDir();
        NavLeaTest::TearDown();
    }

    // Picks the LEA row and clicks the record selector of the form's row.
    static void open(frmMain& w, int district, long school, const char* form) {
        RecordsetModel* leas = w.dgLEAModel;
        // Stays -1 when no row matches. The ASSERT below then leaves only open(), not the test,
        // which goes on and stops at its check for an empty drawn list.
        int leaRow = -1;
        for (int r = 0; r < leas->rowCount(); ++r)
            if (leas->text(r, QStringLiteral("DISTRICT_ID")).toLong() == district &&
                leas->text(r, QStringLiteral("SCHOOL_ID")).toLong() == school)
                leaRow = r;
        ASSERT_GE(leaRow, 0) << district << "/" << school;
        w.dgLEA->selectRow(leaRow);
        QApplication::processEvents();
        RecordsetModel* m = w.formsModel();
        int row = -1;
        // A null model skips the loop and leaves row at -1, so the ASSERT returns before m is
        // dereferenced.
        for (int r = 0; m && r < m->rowCount(); ++r)
            if (m->text(r, QStringLiteral("FORM_NAME")).compare(QLatin1String(form), Qt::CaseInsensitive) == 0) row = r;
        ASSERT_GE(row, 0) << form;
        m->setCurrentRow(row);
        // No mouse event is sent: the row and column the click handler works from are set by hand,
        // column -1 standing for the record selector.
        w.dgFormsRowValue = static_cast<std::int16_t>(row);
        w.dgFormsColValue = -1;
        w.dgForms_Click();
        QApplication::processEvents();
    }
};

TEST_F(PrintoutLayoutWalkTest, DemoRowsPrintWithoutCutOrOverlappingTexts) {
    struct Case {
        int group, district;
        long school;
        const char* schoolName;
        int period;
        const char* form;
    };
    // School 0 with an empty name is the LEA itself, as in 10991 with ATTCOECCSE; the other rows
    // pick a charter school by both numbers.
    const Case cases[] = {
        {4, 99203, 9900011, "Brightpath Charter Academy", 2, "ATT_CS_BG_U"},
        {4, 99201, 9900013, "Harbor Lights Charter School", 2, "ATT_CS_BG_U"},
        {4, 99203, 9900011, "Brightpath Charter Academy", 1, "CS_BA"},
        {4, 99203, 9900011, "Brightpath Charter Academy", 1, "EDS_CS"},
        {2, 10991, 0, "", 2, "ATTCOECCSE"},
        {4, 10991, 9900021, "Demo County Community Charter", 1, "ATTCOECHCCSE"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.form) + " of " + std::to_string(c.school));
        gParam().ReportPeriod = c.period;
        logOnAs(c.group, 99, c.district, c.school);
        gParam().SchoolName = QString::fromLatin1(c.schoolName);
        ASSERT_TRUE(ComponentStatus(2002, c.period));
        LeaTestMain w;
        w.show();
        QApplication::processEvents();

        // Declared afresh for each case, so one form's result cannot pass for the next one's.
        QStringList drawn, faults;
        gAtWindow = [&](FormWindow& f) {
            // A failed ASSERT in here leaves only the lambda; drawn then stays empty and the case
            // fails after open().
            ASSERT_TRUE(f.hasRow());
            ASSERT_TRUE(f.Save());
            setFormReportPreviewHook([&](FormReport& r) {
                // Rendered first, because the texts and faults are read back from the drawn page.
                r.layout().renderToPdf(dir.path() + QStringLiteral("/printout.pdf"));
                drawn = r.layout().drawnTexts();
                faults = printoutLayoutFaults(r.layout());
            });
            f.action(QStringLiteral("mnuFile_Print"))->trigger();
            setFormReportPreviewHook({});
        };
        open(w, c.district, c.school, c.form);
        // Without this check a form that never printed would pass, as its fault list is empty too.
        ASSERT_FALSE(drawn.isEmpty());
        EXPECT_TRUE(faults.isEmpty()) << faults.join(QLatin1Char('\n')).toStdString();
    }
}

}  // namespace
