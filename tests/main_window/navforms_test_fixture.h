/*
 * Seeds a program session with LEA and form rows, then drives the forms grid by setting state and
 * calling handlers instead of sending real input. A test calls focusOn to fill gParam(), the
 * window's copy of it and the LEA recordset, and clickForm then runs the grid's click handler. A
 * registered ProbeEntryWindow records the context it finds when it is shown, while listed,
 * statusForms and shownTexts read back the grid, the database and the message boxes. Because
 * gParam() and the entry window registry are shared by the whole process, SetUp and TearDown both
 * clean up around each test.
 */
#pragma once
// A small county for the tests of the forms grid: a county office, two
// districts, a charter school and a SELPA, a few catalog forms, and a main
// window (never shown) whose LEA grid stands on a chosen LEA.

#include "../session/StartupFixture.h"
#include "TestSupport.h"

#include "entry_screen_services/AddRecordGlobals.h"
#include "entry_screen_services/frmCORRECTION_REASON.h"
#include "foundation/Utilities.h"
#include "foundation/clsMyAdoUtils.h"
#include "main_window/EntryScreenRegistry.h"
#include "main_window/RecordsetModel.h"
#include "main_window/frmMain.h"
#include "platform/ui/MsgBox.h"

#include <QAction>
#include <functional>

namespace pd::test {

// The empty override keeps a program end requested by the window from running the base class's
// endProgram inside the test process.
class FormsTestMain : public frmMain {
protected:
    void endProgram(int) override {}
};

// What a registered entry window saw.
struct EntryProbe {
    // The counts outlive the windows: created minus released is the number of probe windows still
    // alive.
    int created = 0;
    int shown = 0;
    int released = 0;
    clsGlobalParam seen;
};

// Reports into a probe owned by the test. The probe must outlive the window, because the
// destructor still writes to it.
class ProbeEntryWindow : public EntryWindow {
public:
    explicit ProbeEntryWindow(EntryProbe& p) : m_p(p) { ++m_p.created; }
    ~ProbeEntryWindow() override { ++m_p.released; }
    // Returns at once instead of waiting for a user. The context is copied at this moment, so
    // later changes to gParam() do not alter what the test compares; a second show overwrites the
    // first copy.
    void showModal() override {
        ++m_p.shown;
        gParam().CopyTo(m_p.seen);
    }
private:
    EntryProbe& m_p;
};

class FormsGridTest : public StartupTest {
protected:
    void SetUp() override {
        StartupTest::SetUp();
        // Tests that walk the program's own windows leave the families' factories
        // registered; these tests start from an empty registry.
        for (const auto& d : entryScreenDispatchTable()) unregisterEntryScreen(d.formName);
        openProgramSession(dir.path(), false);
        ui::MsgBoxScript::setHeadless(true);
        db::Connection& c = conn();
        // SCHOOL_ID 0 marks the row of the district or office itself, so 61119/0 is Maple
        // Elementary and 61119/112345 is the charter school under it. Code that looks up a
        // district must ask for both columns.
        c.executeScript(QStringLiteral(
            "INSERT INTO OVM_LEAS (FISCAL_YEAR, COUNTY_ID, SCHOOL_DISTRICT_ID, SCHOOL_ID, COUNTY_NAME,"
            " SCHOOL_DISTRICT_NAME, SCHOOL_NAME, LEA_TYPE, STAT_TYPE, DISTRICT_TYPE, LOWEST_GRADE, HIGHEST_GRADE,"
            " CHARTER_ID, CHARTER_TYPE, CharterFundingType, CS_BA_CHARTER_FILL_BY_DIST, AllCharterDistrict,"
            " ROCP, ROCP_TYPE, ROCP_SMALL, selpaada, SELPA_AU_REGION, SELPA_DISTRICTREGION, PY_LEA_CORRECTED) VALUES"
            " (2002, 1, 10017, 0, 'One', 'One County Office', 'One County Office', 2, 'OPEN', 'UNIFIED', 0, 12,"
            "  'N', 0, NULL, 0, 0, 0, 0, 0, -1, 'R1', 'R1', 'No'),"
            " (2002, 1, 61119, 0, 'One', 'Maple Elementary', 'Maple Elementary', 3, 'OPEN', 'ELEMENTARY', NULL, NULL,"
            "  'N', 0, NULL, 0, 0, 7, 3, 1, 0, 'R1', 'R1', 'No'),"
            " (2002, 1, 61120, 0, 'One', 'Ridge High', 'Ridge High', 3, 'OPEN', 'HIGH', 9, 12,"
            "  'N', 0, NULL, 0, 0, 0, 0, 0, 0, 'R1', 'R1', 'No'),"
            " (2002, 1, 61119, 112345, 'One', 'Maple Elementary', 'Brightpath Charter', 4, 'OPEN', 'ELEMENTARY', 0, 8,"
            "  'Y', 2, 'L', 0, 0, 0, 0, 0, 0, 'R1', 'R1', 'No'),"
            " (2002, 1, 61190, 0, 'One', 'One SELPA', 'One SELPA', 5, 'OPEN', NULL, NULL, NULL,"
            "  'N', 0, NULL, 0, 0, 0, 0, 0, 0, 'R1', 'R2', 'No');"
            "INSERT INTO PY_CORRECTION_REASON VALUES (0, ''), (1, 'Data entry error');"));
        // A nullptr flag is stored as NULL, not as "N". ROCPSCHOOL carries both the COE and the
        // SCHD flag, and OLDFORM is the one form with "N" for 2002.
        const struct {
            int no;
            const char *name, *display, *category, *coe, *schd, *charter, *fy;
        } forms[] = {
            {21, "ATT_SD", "School District Attendance", "A", nullptr, "Y", nullptr, "Y"},
            {24, "BRL_SD_CSP_NEW", "Class Size Penalty", "A", nullptr, "Y", nullptr, "Y"},
            {27, "GATE", "Gifted", "A", nullptr, "Y", nullptr, "Y"},
            {28, "HIGHRISKYOUTH", "High Risk Youth", "A", nullptr, "Y", nullptr, "Y"},
            {94, "ROCPDISTRICT", "County ROC/P", "A", nullptr, "Y", nullptr, "Y"},
            {95, "ROCPSCHOOL", "ROC/P Small High Schools", "A", "Y", "Y", nullptr, "Y"},
            {99, "OLDFORM", "Retired Form", "A", nullptr, "Y", nullptr, "N"},
            {92, "DISTRICTLIMITK12", "District Revenue Limit", "R", nullptr, "Y", nullptr, "Y"},
            {26, "ATTCOE", "County Office Attendance", "A", "Y", nullptr, nullptr, "Y"},
            {29, "TAX", "Property Taxes", "T", "Y", nullptr, nullptr, "Y"},
            {88, "SELPAADAALLOC", "SELPA ADA Allocation", "T", "Y", nullptr, nullptr, "Y"},
            {41, "ATT_CS_RL", "Charter Revenue Limit Attendance", "CA", nullptr, nullptr, "Y", "Y"},
            {42, "EDS_CS", "Charter Meals", "CA", nullptr, nullptr, "Y", "Y"},
        };
        for (const auto& f : forms) {
            auto v = [](const char* s) { return s ? Variant(QString::fromLatin1(s)) : Variant::null(); };
            // The form number is bound twice, as FORM_NO and as program_type, so each form has a
            // program type of its own.
            c.execute(QStringLiteral("INSERT INTO QTV_TRUV_FORMS (FORM_NO, FORM_NAME, FORM_DISPLAY_NAME, FORM_TITLE1,"
                                     " CATEGORY, COE, SCHD, CHARTER, FY_2002, REPORTING_PERIOD, SELECTED, program_type)"
                                     " VALUES (?, ?, ?, 'Title', ?, ?, ?, ?, ?, 'P-1,P-2,Annual', 'No', ?)"),
                      {Variant(f.no), v(f.name), v(f.display), v(f.category), v(f.coe), v(f.schd), v(f.charter),
                       v(f.fy), Variant(f.no)});
        }
        w = new FormsTestMain;
        w->connectFormsItems();
    }

    void TearDown() override {
        for (const auto& d : entryScreenDispatchTable()) unregisterEntryScreen(d.formName);
        // Comes after the loop, which would otherwise remove this window again if the dispatch
        // table lists it.
        registerStandardCorrectionReasonWindow();
        frmCORRECTION_REASON::setHeadlessHook({});
        gCorrectionFormNo = 0;
        gCorrectionNote.clear();
        gCorrectionReasonCode = 0;
        // The window goes before the base class tears down, since it may still hold recordsets
        // opened on the session's connection. If SetUp stopped early, w is null and the delete
        // does nothing.
        delete w;
        StartupTest::TearDown();
    }

    db::Connection& conn() { return gAdoUtil().Conn(); }

    // Logs on and puts the LEA grid on one LEA, with one LEA-kind item ticked.
    void focusOn(int group, int district, int school, const char* tickedItem, int logonGroup = 0) {
        clsGlobalParam& p = gParam();
        p.UserGroup = group;
        // A logonGroup of 0 means the same group as the focus. With focusOn(4, 61119, 112345,
        // item, 2), a logon of group 2 works on a charter school: UserGroup is 4 and
        // LogonUserGroup is 2.
        p.LogonUserGroup = logonGroup ? logonGroup : group;
        p.CountyID = 1;
        p.DistrictID = district;
        p.SchoolId = school;
        p.ReportYear = 2002;
        p.ReportPeriod = 1;
        p.PeriodText = QStringLiteral("P-1");
        const Variant row = conn().scalar(QStringLiteral("SELECT SCHOOL_NAME FROM OVM_LEAS WHERE SCHOOL_DISTRICT_ID = ?"
                                                         " AND SCHOOL_ID = ?"),
                                          {Variant(district), Variant(school)});
        // For a district the name stays empty although its row has one: 61119/0 gives "",
        // 61119/112345 gives "Brightpath Charter".
        p.SchoolName = school ? vb::strOrEmpty(row) : QString();
        // Read from the district's own row (SCHOOL_ID 0) even when a school has the focus. The
        // SELPA row holds NULL here, hence strOrEmpty.
        p.DistrictType = vb::strOrEmpty(conn().scalar(
            QStringLiteral("SELECT DISTRICT_TYPE FROM OVM_LEAS WHERE SCHOOL_DISTRICT_ID = ? AND SCHOOL_ID = 0"),
            {Variant(district)}));
        // The window keeps its own copy of the context, so this must follow the last change to p;
        // a field set later would differ between the two.
        p.CopyTo(w->GParam);
        // Clears the two prior-year items along with the LEA kinds, so a second focusOn in one
        // test inherits no tick. setChecked does not emit triggered, so handlers connected to that
        // signal do not run.
        for (const char* item : {"mnuLEA_COE_Attendance", "mnuLEA_COE_Revenue", "mnuLEA_SD_Attendance",
                                 "mnuLEA_SD_Revenue", "mnuLEA_Charter_Attendance", "mnuTAX_SD", "mnuSelpa",
                                 "mnu_PY_P2", "mnu_PY_Annual"})
            w->menuItem(QString::fromLatin1(item))->setChecked(false);
        if (tickedItem) w->menuItem(QString::fromLatin1(tickedItem))->setChecked(true);
        // The LEA grid lets go of the set it shows before the set is replaced.
        if (w->dgLEAModel) w->dgLEAModel->unbind();
        w->rsDist = gAdoUtil().getNewRecordSet();
        // The aliases give the columns the names the LEA grid uses, such as DISTRICT_ID. The seed
        // has one row for each district and school pair, so the set holds a single row.
        w->rsDist->open(QStringLiteral("SELECT SELECTED, SCHOOL_DISTRICT_ID AS DISTRICT_ID, SCHOOL_ID,"
                                       " SCHOOL_DISTRICT_NAME AS DISTRICT_NAME, SCHOOL_NAME, SELPA_AU_REGION,"
                                       " SELPA_DISTRICTREGION AS SELPA_REGION FROM OVM_LEAS"
                                       " WHERE SCHOOL_DISTRICT_ID = ? AND SCHOOL_ID = ?"),
                        conn(), {Variant(district), Variant(school)});
    }

    // The FORM_NAME values of the listing, in its order.
    QStringList listed() {
        // An unbound model gives an empty list, the same result as a bound listing without rows.
        QStringList out;
        RecordsetModel* m = w->formsModel();
        if (!m || !m->isBound()) return out;
        for (int r = 0; r < m->rowCount(); ++r) out << m->text(r, QStringLiteral("FORM_NAME"));
        return out;
    }

    // The form numbers with a status row for the LEA and period now in gParam(), in ascending
    // order. County 1 and year 2002 are fixed to match focusOn, which has to run first.
    QList<int> statusForms() {
        auto rs = gAdoUtil().getNewRecordSet();
        rs->open(QStringLiteral("SELECT FORM_NO FROM LEA_FORMS_STATUS WHERE COUNTY_ID = 1 AND SCHOOL_DISTRICT_ID = ?"
                                " AND SCHOOL_ID = ? AND FISCAL_YEAR = 2002 AND PERIOD_ID = ? ORDER BY FORM_NO"),
                 conn(), {Variant(gParam().DistrictID), Variant(gParam().SchoolId), Variant(gParam().ReportPeriod)});
        QList<int> out;
        for (; !rs->EOF(); rs->moveNext()) out << rs->value(QStringLiteral("FORM_NO")).toLong();
        return out;
    }

    // A click on a form's row in a column (-1: its record selector).
    void clickForm(const QString& formName, int column) {
        RecordsetModel* m = w->formsModel();
        int row = -1;
        for (int r = 0; m && r < m->rowCount(); ++r)
            if (m->text(r, QStringLiteral("FORM_NAME")) == formName) row = r;
        // A form that is not listed leaves row at -1 and fails here. ASSERT_GE returns from this
        // helper only, so the calling test runs on unless it checks for the failure.
        ASSERT_GE(row, 0) << formName.toStdString();
        m->setCurrentRow(row);
        // Row and column are set by hand because no mouse event supplies them; they must be in
        // place before dgForms_Click is called.
        w->dgFormsRowValue = static_cast<std::int16_t>(row);
        w->dgFormsColValue = static_cast<std::int16_t>(column);
        w->dgForms_Click();
    }

    QStringList shownTexts() {
        QStringList out;
        for (const auto& b : ui::MsgBoxScript::shown()) out << b.text;
        return out;
    }

    // As a member, the folder exists before SetUp opens the session in it and is removed only
    // after TearDown has finished.
    TempDir dir;
    // Owned by the fixture: created in SetUp, deleted in TearDown.
    FormsTestMain* w = nullptr;
};

}  // namespace pd::test
