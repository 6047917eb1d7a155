// Clicks on the forms grid: opening an entry screen through the registry, the
// refusals and their messages, the program mark and the correction window.

#include "navforms_test_fixture.h"

#include <QComboBox>
#include <QPlainTextEdit>
#include <QPushButton>

#include "platform/runtime/VbError.h"

using namespace pd;
using namespace pd::test;

namespace {

using FormsOpening = FormsGridTest;

const QString kNotApplicable = QStringLiteral("This entry screen is not applicable for ");

TEST_F(FormsOpening, FormWithoutWindowSaysNotYetImplemented) {
    focusOn(3, 61119, 0, "mnuLEA_SD_Attendance");
    w->Refresh_Forms_By_Category();
    // A form name that has no entry screen at all, and one whose window no
    // family has registered yet.
    clickForm(QStringLiteral("ROCPDISTRICT"), -1);
    clickForm(QStringLiteral("ATT_SD"), -1);
    EXPECT_EQ(shownTexts(), QStringList({"County ROC/P not yet implemented!",
                                         "School District Attendance not yet implemented!"}));
    EXPECT_EQ(ui::MsgBoxScript::shown()[0].style & ui::mb::Information, ui::mb::Information);
    EXPECT_TRUE(w->isEnabled());
    EXPECT_EQ(gParam().formname, QStringLiteral("ATT_SD"));
}

TEST_F(FormsOpening, RegisteredWindowOpensModalWithTheFormInTheContext) {
    focusOn(3, 61119, 0, "mnuLEA_SD_Attendance");
    conn().execute(QStringLiteral("INSERT INTO LEA_FORMS_STATUS (FORM_NO, COUNTY_ID, SCHOOL_DISTRICT_ID, SCHOOL_ID,"
                                  " FISCAL_YEAR, PERIOD_ID, PY_FORMS_CORRECTED, PY_REASON_CODE)"
                                  " VALUES (21, 1, 61119, 0, 2002, 1, 'No', 0)"));
    gParam().NumRecord = 9;
    gParam().GradeEditLow = 5;
    EntryProbe probe;
    registerEntryScreen(QStringLiteral("att_sd"), [&] { return std::make_unique<ProbeEntryWindow>(probe); });
    w->Refresh_Forms_By_Category();
    const db::Recordset* leaSetBefore = w->rsDist.get();
    clickForm(QStringLiteral("ATT_SD"), -1);

    EXPECT_EQ(probe.created, 1);
    EXPECT_EQ(probe.shown, 1);
    EXPECT_EQ(probe.released, 1);
    EXPECT_EQ(probe.seen.formname, QStringLiteral("ATT_SD"));
    EXPECT_EQ(probe.seen.FormDisplayName, QStringLiteral("School District Attendance"));
    EXPECT_EQ(probe.seen.FormNo, 21);
    // Null counts and dates give 0 and the zero date, not the earlier form's values.
    EXPECT_EQ(probe.seen.NumRecord, 0);
    EXPECT_EQ(probe.seen.LastModifiedDate, DateValue());
    // The district's grades: Null lowest and highest give 0 and 12.
    EXPECT_EQ(probe.seen.GradeEditLow, 0);
    EXPECT_EQ(probe.seen.GradeEditHigh, 12);
    EXPECT_EQ(probe.seen.RocpId, 7);
    EXPECT_EQ(probe.seen.SmallRocp, -1);
    EXPECT_TRUE(shownTexts().isEmpty());
    EXPECT_TRUE(w->isEnabled());
    // Both grids were rebuilt after the window closed.
    EXPECT_NE(w->rsDist.get(), leaSetBefore);
}

TEST_F(FormsOpening, RefusalsNameTheLeaAndOpenNothing) {
    const struct {
        int group, district, school, logon;
        const char* item;
        const char* form;
        const char* name;
    } cases[] = {
        // Property taxes only for a county office (district id 10...).
        {7, 61119, 0, 7, "mnuTAX_SD", "TAX", "Maple Elementary"},
        // A district whose lowest grade is above 8 has no class size penalty form.
        {3, 61120, 0, 3, "mnuLEA_SD_Attendance", "BRL_SD_CSP_NEW", "Ridge High"},
        // Small ROC/P of type 3 for a county office: refused.
        {2, 10017, 0, 2, "mnuLEA_COE_Attendance", "ROCPSCHOOL", "One County Office"},
        // The SELPA ADA allocation only for a county office logon.
        {7, 10017, 0, 3, "mnuTAX_SD", "SELPAADAALLOC", "One County Office"},
        // A charter school refused by the charter test is named by its school name.
        {4, 61119, 112345, 4, "mnuLEA_Charter_Attendance", "ATT_CS_RL", "Brightpath Charter"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.form);
        ui::MsgBoxScript::clear();
        focusOn(c.group, c.district, c.school, c.item, c.logon);
        if (QString::fromLatin1(c.form) == QLatin1String("ROCPSCHOOL"))
            conn().execute(QStringLiteral("UPDATE OVM_LEAS SET ROCP_SMALL = 1, ROCP_TYPE = 3 WHERE SCHOOL_DISTRICT_ID = 10017"));
        EntryProbe probe;
        registerEntryScreen(QString::fromLatin1(c.form), [&] { return std::make_unique<ProbeEntryWindow>(probe); });
        w->refreshForms();
        clickForm(QString::fromLatin1(c.form), -1);
        EXPECT_EQ(probe.created, 0);
        EXPECT_EQ(shownTexts(), QStringList({kNotApplicable + QString::fromLatin1(c.name)}));
        EXPECT_TRUE(w->isEnabled());
        unregisterEntryScreen(QString::fromLatin1(c.form));
    }
}

TEST_F(FormsOpening, PassingChecksOpenTheWindow) {
    // The county office's own taxes; the district test with a small ROC/P of type 3.
    EntryProbe tax, rocp;
    registerEntryScreen(QStringLiteral("TAX"), [&] { return std::make_unique<ProbeEntryWindow>(tax); });
    registerEntryScreen(QStringLiteral("ROCPSCHOOL"), [&] { return std::make_unique<ProbeEntryWindow>(rocp); });
    focusOn(7, 10017, 0, "mnuTAX_SD");
    w->refreshForms();
    clickForm(QStringLiteral("TAX"), -1);
    EXPECT_EQ(tax.shown, 1);
    focusOn(3, 61119, 0, "mnuLEA_SD_Attendance");
    w->refreshForms();
    clickForm(QStringLiteral("ROCPSCHOOL"), -1);
    EXPECT_EQ(rocp.shown, 1);
    EXPECT_TRUE(shownTexts().isEmpty()) << shownTexts().join('|').toStdString();
}

TEST_F(FormsOpening, ATestThatCannotRunRefusesAfterIgnore) {
    focusOn(4, 61119, 112345, "mnuLEA_Charter_Attendance");
    conn().execute(QStringLiteral("UPDATE OVM_LEAS SET CHARTER_TYPE = 1 WHERE SCHOOL_ID = 112345"));
    EntryProbe probe;
    registerEntryScreen(QStringLiteral("EDS_CS"), [&] { return std::make_unique<ProbeEntryWindow>(probe); });
    w->Refresh_Forms_By_Category();
    conn().execute(QStringLiteral("ALTER TABLE OVM_LEAS DROP COLUMN CharterFundingType"));
    ui::MsgBoxScript::push(ui::Answer::Ignore);
    clickForm(QStringLiteral("EDS_CS"), -1);
    EXPECT_EQ(probe.created, 0);
    ASSERT_EQ(ui::MsgBoxScript::shown().size(), 2u);
    EXPECT_EQ(ui::MsgBoxScript::shown()[0].title, QStringLiteral("Exception"));
    EXPECT_EQ(shownTexts()[1], kNotApplicable + QStringLiteral("Brightpath Charter"));
    EXPECT_TRUE(w->isEnabled());
}

TEST_F(FormsOpening, AFailingStepIsReportedAndNothingIsRefreshed) {
    focusOn(3, 61119, 0, "mnuLEA_SD_Attendance");
    int attempts = 0;
    registerEntryScreen(QStringLiteral("GATE"), [&]() -> std::unique_ptr<EntryWindow> {
        ++attempts;
        throw VbError(7, QStringLiteral("Out of memory"));
    });
    w->Refresh_Forms_By_Category();
    const db::Recordset* leaSetBefore = w->rsDist.get();
    const db::Recordset* formSetBefore = w->rsForm.get();
    // Retry runs the opening again; Ignore gives it up.
    ui::MsgBoxScript::pushMany({ui::Answer::Retry, ui::Answer::Ignore});
    clickForm(QStringLiteral("GATE"), -1);
    EXPECT_EQ(attempts, 2);
    ASSERT_EQ(ui::MsgBoxScript::shown().size(), 2u);
    for (const auto& b : ui::MsgBoxScript::shown()) EXPECT_EQ(b.title, QStringLiteral("Exception"));
    EXPECT_TRUE(w->isEnabled());
    // Nothing was refreshed as if a window had been shown.
    EXPECT_EQ(w->rsDist.get(), leaSetBefore);
    EXPECT_EQ(w->rsForm.get(), formSetBefore);
}

TEST_F(FormsOpening, ClicksOutsideTheRecordSelectorAndEmptyFormName) {
    focusOn(3, 61119, 0, "mnuLEA_SD_Attendance");
    EntryProbe probe;
    registerEntryScreen(QStringLiteral("GATE"), [&] { return std::make_unique<ProbeEntryWindow>(probe); });
    w->Refresh_Forms_By_Category();
    clickForm(QStringLiteral("GATE"), 1);    // the name column
    clickForm(QStringLiteral("GATE"), 7);    // a status column
    w->dgFormsRowValue = -1;                  // a press below the last row
    w->dgFormsColValue = -1;
    w->dgForms_Click();
    EXPECT_EQ(probe.created, 0);
    EXPECT_TRUE(shownTexts().isEmpty());

    // A row without a form name: no window, no message, the window enabled again.
    conn().execute(QStringLiteral("UPDATE QTV_TRUV_FORMS SET FORM_NAME = '' WHERE FORM_NO = 27"));
    gParam().formname.clear();
    w->Refresh_Forms_By_Category();
    clickForm(QString(), -1);
    EXPECT_EQ(probe.created, 0);
    EXPECT_TRUE(shownTexts().isEmpty());
    EXPECT_TRUE(w->isEnabled());
}

TEST_F(FormsOpening, CharterListWithoutSchoolAsksToReselect) {
    focusOn(4, 61119, 112345, "mnuLEA_Charter_Attendance");
    w->Refresh_Forms_By_Category();
    gParam().SchoolName = QStringLiteral("  ");
    clickForm(QStringLiteral("EDS_CS"), 0);
    EXPECT_EQ(shownTexts(), QStringList({"Please re-select the LEA."}));
    EXPECT_EQ(vb::strOrEmpty(conn().scalar(QStringLiteral("SELECT SELECTED FROM QTV_TRUV_FORMS WHERE FORM_NO = 42"))),
              QStringLiteral("No"));
}

TEST_F(FormsOpening, SelectionColumnTogglesTheProgramMark) {
    focusOn(3, 61119, 0, "mnuLEA_SD_Attendance");
    w->Refresh_Forms_By_Category();
    auto mark = [&] {
        return vb::strOrEmpty(conn().scalar(QStringLiteral("SELECT SELECTED FROM QTV_TRUV_FORMS WHERE FORM_NO = 27")));
    };
    clickForm(QStringLiteral("GATE"), 0);
    EXPECT_EQ(mark(), QStringLiteral("Yes"));
    EXPECT_EQ(w->mintSavedFormPosition, 3);
    EXPECT_EQ(w->formsModel()->text(2, QStringLiteral("SELECTED")), QStringLiteral("Yes"));
    clickForm(QStringLiteral("GATE"), 0);
    EXPECT_EQ(mark(), QStringLiteral("No"));
    // Any other value stays as it is.
    conn().execute(QStringLiteral("UPDATE QTV_TRUV_FORMS SET SELECTED = 'Maybe' WHERE FORM_NO = 27"));
    w->Refresh_Forms_By_Category();
    clickForm(QStringLiteral("GATE"), 0);
    EXPECT_EQ(mark(), QStringLiteral("Maybe"));
}

TEST_F(FormsOpening, CorrectionColumnGoesThroughTheCorrectionWindowSeam) {
    focusOn(3, 61119, 0, "mnuLEA_SD_Attendance");
    conn().execute(QStringLiteral("INSERT INTO LEA_FORMS_STATUS (FORM_NO, COUNTY_ID, SCHOOL_DISTRICT_ID, SCHOOL_ID,"
                                  " FISCAL_YEAR, PERIOD_ID, PY_FORMS_CORRECTED, PY_REASON_CODE, PY_CORRECTION_NOTE,"
                                  " NUM_RECORD) VALUES (27, 1, 61119, 0, 2002, 1, 'Yes', 1, 'fixed', 3)"));
    w->menuItem(QStringLiteral("mnu_PY_Annual"))->setChecked(true);
    w->Refresh_Forms_By_Category();

    // A form without records cannot be marked corrected.
    clickForm(QStringLiteral("ATT_SD"), 2);
    EXPECT_TRUE(shownTexts().isEmpty());
    EXPECT_EQ(gCorrectionFormNo, 0);

    // Without a correction window: said so.
    registerCorrectionReasonWindow({});
    clickForm(QStringLiteral("GATE"), 2);
    EXPECT_EQ(shownTexts(), QStringList({"Correction Reason not yet implemented!"}));
    EXPECT_EQ(gCorrectionFormNo, 27);
    EXPECT_EQ(gCorrectionReasonCode, 1);
    EXPECT_EQ(gCorrectionNote, QStringLiteral("fixed"));

    // With a window: it opens, and the LEA's flag follows the status rows.
    EntryProbe probe;
    registerCorrectionReasonWindow([&] { return std::make_unique<ProbeEntryWindow>(probe); });
    ui::MsgBoxScript::clear();
    clickForm(QStringLiteral("GATE"), 2);
    EXPECT_EQ(probe.shown, 1);
    EXPECT_EQ(vb::strOrEmpty(conn().scalar(QStringLiteral("SELECT PY_LEA_CORRECTED FROM OVM_LEAS"
                                                          " WHERE SCHOOL_DISTRICT_ID = 61119 AND SCHOOL_ID = 0"))),
              QStringLiteral("Yes"));
}

TEST_F(FormsOpening, TheProgramsCorrectionWindowGetsTheRowsValuesAndTheLeaFlagFollowsIt) {
    focusOn(3, 61119, 0, "mnuLEA_SD_Attendance");
    conn().executeScript(QStringLiteral(
        "INSERT OR REPLACE INTO PY_CORRECTION_REASON (PY_REASON_CODE, PY_REASON_DESC) VALUES (1, 'Audit'), (2, 'Late data');"
        "INSERT INTO LEA_FORMS_STATUS (FORM_NO, COUNTY_ID, SCHOOL_DISTRICT_ID, SCHOOL_ID, FISCAL_YEAR, PERIOD_ID,"
        " PY_FORMS_CORRECTED, PY_REASON_CODE, PY_CORRECTION_NOTE, NUM_RECORD)"
        " VALUES (27, 1, 61119, 0, 2002, 1, 'Yes', 2, 'late figures', 3);"
        "UPDATE OVM_LEAS SET PY_LEA_CORRECTED = 'Yes' WHERE SCHOOL_DISTRICT_ID = 61119 AND SCHOOL_ID = 0;"));
    w->menuItem(QStringLiteral("mnu_PY_Annual"))->setChecked(true);
    w->Refresh_Forms_By_Category();
    w->mintSavedLEAPosition = 1;   // as the LEA's record selector leaves it
    ASSERT_TRUE(isCorrectionReasonWindowRegistered());

    // A corrected form opens the window on its stored reason and note; taking
    // the mark away there clears the LEA's flag once the window has closed.
    int opened = 0;
    frmCORRECTION_REASON::setHeadlessHook([&](frmCORRECTION_REASON& d) {
        ++opened;
        EXPECT_EQ(d.txtnotes->toPlainText(), QStringLiteral("late figures"));
        EXPECT_EQ(d.cboRCode->currentText(), QStringLiteral("Late data"));
        EXPECT_TRUE(d.cmdDelete->isEnabled());
        ui::MsgBoxScript::push(ui::Answer::Yes);
        d.cmdDelete_Click();
        d.cmdClose_Click();
    });
    clickForm(QStringLiteral("GATE"), 2);
    EXPECT_EQ(opened, 1);
    EXPECT_EQ(gCorrectionFormNo, 27);
    EXPECT_EQ(gCorrectionReasonCode, 0);   // the window's close hands nothing back
    EXPECT_TRUE(gCorrectionNote.isEmpty());
    EXPECT_EQ(vb::strOrEmpty(conn().scalar(QStringLiteral("SELECT PY_FORMS_CORRECTED FROM LEA_FORMS_STATUS"
                                                          " WHERE FORM_NO = 27 AND SCHOOL_DISTRICT_ID = 61119"))),
              QStringLiteral("No"));
    EXPECT_EQ(vb::strOrEmpty(conn().scalar(QStringLiteral("SELECT PY_LEA_CORRECTED FROM OVM_LEAS"
                                                          " WHERE SCHOOL_DISTRICT_ID = 61119 AND SCHOOL_ID = 0"))),
              QStringLiteral("No"));

    // The form is no longer corrected: the next opening starts blank, even
    // though values of an earlier opening were left behind.
    focusOn(3, 61119, 0, "mnuLEA_SD_Attendance");
    w->menuItem(QStringLiteral("mnu_PY_Annual"))->setChecked(true);
    w->Refresh_Forms_By_Category();
    w->mintSavedLEAPosition = 1;   // as the LEA's record selector leaves it
    gCorrectionReasonCode = 2;
    gCorrectionNote = QStringLiteral("stale");
    frmCORRECTION_REASON::setHeadlessHook([&](frmCORRECTION_REASON& d) {
        ++opened;
        EXPECT_TRUE(d.txtnotes->toPlainText().isEmpty());
        EXPECT_EQ(d.cboRCode->currentIndex(), -1);
        EXPECT_FALSE(d.cmdDelete->isEnabled());
        d.cboRCode->setCurrentIndex(0);
        d.txtnotes->setPlainText(QStringLiteral("audit finding"));
        d.cmdSave_Click();
        d.cmdClose_Click();
    });
    ui::MsgBoxScript::clear();
    clickForm(QStringLiteral("GATE"), 2);
    EXPECT_EQ(opened, 2);
    EXPECT_EQ(shownTexts(), QStringList({"Correction details saved"}));
    EXPECT_EQ(vb::strOrEmpty(conn().scalar(QStringLiteral("SELECT PY_CORRECTION_NOTE FROM LEA_FORMS_STATUS"
                                                          " WHERE FORM_NO = 27 AND SCHOOL_DISTRICT_ID = 61119"))),
              QStringLiteral("audit finding"));
    EXPECT_EQ(vb::strOrEmpty(conn().scalar(QStringLiteral("SELECT PY_LEA_CORRECTED FROM OVM_LEAS"
                                                          " WHERE SCHOOL_DISTRICT_ID = 61119 AND SCHOOL_ID = 0"))),
              QStringLiteral("Yes"));
}

}  // namespace
