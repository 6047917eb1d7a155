// The charter school, necessary small school and basic aid revenue-limit forms
// as a demo district user reaches them: the revenue-limit LEA kind ticked
// through the main window's handler, the form clicked in the forms grid, and
// the window that opens played as the user plays it (typing, Check/Save with
// the findings, Save, Print to a PDF, Delete).

#include "navlea_fixture.h"

#include "edit_check/ServerClient.h"
#include "edit_check/clsCustCalc.h"
#include "edit_check/rptErrorLog.h"
#include "entry_screen_services/AddRecordGlobals.h"
#include "forms/charter_small_school_basic_aid_revenue_limit/RevenueLimitForms.h"
#include "forms/small_schools/frmAddSchool.h"
#include "main_window/EntryScreenRegistry.h"
#include "main_window/RegisterFormWindows.h"
#include "platform/components/ComponentLoader.h"
#include "platform/report/Report.h"
#include "platform/ui/NumericBox.h"
#include "printing/FormReport.h"
#include "printing/PrintDriver.h"

#include "entry_screen_services/frmNewRec.h"

#include <QComboBox>
#include <QLabel>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <functional>

using namespace pd;
using namespace pd::test;

namespace {

void pump() {
    for (int i = 0; i < 5; ++i) QApplication::processEvents();
}

// The form's real window, played by the test while it is up.
template <class W>
class PlayedWindow : public EntryWindow {
public:
    explicit PlayedWindow(std::function<void(W&)> play) : m_play(std::move(play)) {}
    // The window is shown without a modal loop, and the test's function takes the place of that
    // loop. The caller gets control back only after the close, as it would from a modal window.
    // The window lives on the stack, so the function must not keep pointers to it.
    void showModal() override {
        W w(hasMainWindow() ? &mainWindow() : nullptr);
        w.show();
        // Lets events raised by showing the form be handled before the user starts to type.
        pump();
        m_play(w);
        w.close();
        pump();
    }
private:
    std::function<void(W&)> m_play;
};

class RevenueLimitWalk : public NavLeaTest {
protected:
    void SetUp() override {
        NavLeaTest::SetUp();
        // The library directory has to be in place before the component is asked for. If that
        // fails, ASSERT ends SetUp and the test body is skipped, while TearDown still runs.
        sys::ComponentLoader::setProgramDir(test::builtLibraryDir());
        ASSERT_TRUE(ComponentStatus(2002, 1));
        installCustCalc();
        registerFormWindows();
        report::setPrinterInstalledOverride(0);
        rptErrorLog::setPreviewHook([this](rptErrorLog&) { ++findingsShown; });
        // Stays set for the whole test, so any number of prints can follow. Files are named after
        // the report: a second print of the same report overwrites the first, and drawn holds only
        // the newest texts.
        setFormReportPreviewHook([this](FormReport& r) {
            const QString pdf = dir.file(r.Name + ".pdf");
            r.layout().renderToPdf(pdf);
            printed << pdf;
            drawn = r.layout().drawnTexts();
        });
        gReminderShown = 0;
    }
    void TearDown() override {
        // All three names are removed whichever test ran, because a factory left behind would
        // refer to locals of a finished test.
        for (const char* f : {"CHARTERREVENUELIMITK12", "DISTSCHLLIMITK12", "BASICAID"}) unregisterEntryScreen(f);
        frmAddSchool::setHeadlessHook({});
        rptErrorLog::setPreviewHook({});
        setFormReportPreviewHook({});
        report::setPrinterInstalledOverride(-1);
        test::restoreLibraryDir();
        gSmallSchoolType = 0;
        NavLeaTest::TearDown();
    }

    // Takes the place of the program's own window for this form, so it must come before open. The
    // function is copied into the factory, but what it captures by reference must live until open
    // returns.
    template <class W>
    void play(const char* form, std::function<void(W&)> user) {
        registerEntryScreen(QString::fromLatin1(form), [user] { return std::make_unique<PlayedWindow<W>>(user); });
    }

    // Logs on as the district's user, ticks the revenue-limit LEA kind through
    // the main window's handler and clicks the form in the forms grid.
    void open(int district, const char* form) {
        // Period 1 is also the one status looks in.
        gParam().ReportPeriod = 1;
        logOnAs(3, 99, district, 0);
        // The main window ends with this method, so whatever a test wants to see of it or of the
        // form has to be checked from the played function.
        LeaTestMain w;
        w.show();
        pump();
        w.mnuLEA_SD_Revenue_Click();
        pump();
        // SCHOOL_ID 0 picks the row of the district itself and not one of its schools. With no
        // match the row stays -1 and the ASSERT leaves open, after which the caller's played check
        // fails too.
        int leaRow = -1;
        for (int r = 0; r < w.dgLEAModel->rowCount(); ++r)
            if (w.dgLEAModel->text(r, QStringLiteral("DISTRICT_ID")).toLong() == district &&
                w.dgLEAModel->text(r, QStringLiteral("SCHOOL_ID")).toLong() == 0)
                leaRow = r;
        ASSERT_GE(leaRow, 0);
        w.dgLEA->selectRow(leaRow);
        // The forms list depends on the selected LEA, so pending events are handled before its
        // model is read.
        pump();
        RecordsetModel* m = w.formsModel();
        int row = -1;
        for (int r = 0; m && r < m->rowCount(); ++r)
            if (m->text(r, QStringLiteral("FORM_NAME")) == QLatin1String(form)) row = r;
        ASSERT_GE(row, 0) << form;
        // Cleared just before the click, so that shown() inside the window starts with the
        // messages of the opening itself.
        ui::MsgBoxScript::clear();
        m->setCurrentRow(row);
        // The click handler takes no arguments, so the row and column it is to act on are set by
        // hand.
        w.dgFormsRowValue = static_cast<std::int16_t>(row);
        w.dgFormsColValue = -1;
        w.dgForms_Click();
        pump();
        ++opened;
    }

    // Old content is selected for numeric boxes and line edits, so typing replaces it; in other
    // controls the keys act on what is already there.
    static void type(QWidget* box, const QString& text) {
        ASSERT_NE(box, nullptr);
        box->setFocus();
        if (auto* n = qobject_cast<pd::ui::NumericBox*>(box)) n->selectAll();
        else if (auto* e = qobject_cast<QLineEdit*>(box)) e->selectAll();
        QTest::keyClicks(box, text);
    }
    static QStringList shown() {
        QStringList out;
        for (const ui::ShownBox& b : ui::MsgBoxScript::shown()) out << b.text;
        return out;
    }
    // The column name goes into the text because it cannot be bound; form and district are bound.
    static Variant status(int form, int district, const char* column) {
        return gAdoUtil().Conn().scalar(QString("SELECT ") + column +
                                            " FROM LEA_FORMS_STATUS WHERE FORM_NO = ? AND COUNTY_ID = 99 AND "
                                            "SCHOOL_DISTRICT_ID = ? AND SCHOOL_ID = 0 AND FISCAL_YEAR = 2002 AND "
                                            "PERIOD_ID = 1",
                                        {Variant(form), Variant(district)});
    }
    void exec(const QString& sql) { gAdoUtil().Conn().execute(sql); }
    // Looks at the latest print only, so call it before printing again. The list must hold each
    // text as a whole: part of a longer drawn text does not match.
    void expectPrinted(const QStringList& texts) {
        ASSERT_FALSE(printed.isEmpty());
        EXPECT_GT(QFile(printed.last()).size(), 1000);
        for (const QString& t : texts) EXPECT_TRUE(drawn.contains(t)) << t.toStdString();
    }

    int findingsShown = 0;
    int opened = 0;
    QStringList printed, drawn;
};

TEST_F(RevenueLimitWalk, CharterSchoolRevenueLimitOfTheElementaryDistrict) {
    bool played = false;
    play<frmCharterRevenueLimitK12>("CHARTERREVENUELIMITK12", [&](frmCharterRevenueLimitK12& w) {
        played = true;
        EXPECT_TRUE(w.windowTitle().startsWith("Charter School Revenue Limit K-12 \\ "));
        EntryPage* page = w.ctlCharterRevenueLimitK12_11;
        type(page->box("TotalNonResidentADA"), "25.5");
        // 30 lies above the 25.5 just typed and gives one error; 20, typed further down, lies
        // below it and gives none.
        type(page->box("NonResidentClassrommBasedADA"), "30");
        w.cmdEditCheck->click();
        EXPECT_EQ(findingsShown, 1);
        EXPECT_EQ(status(96, 99201, "NUM_ERROR").toLong(), 1);
        // Corrected and saved.
        type(page->box("NonResidentClassrommBasedADA"), "20");
        w.cmdRecalculate->click();
        EXPECT_EQ(status(96, 99201, "NUM_ERROR").toLong(), 1);   // a save keeps the last check's counts
        // Only a new check renews the counts: the corrected 20 is already saved, yet the error
        // goes from 1 to 0 here.
        w.cmdEditCheck->click();
        EXPECT_EQ(status(96, 99201, "NUM_ERROR").toLong(), 0);
        EXPECT_TRUE(shown().contains("The data has passed the edit check process"));
        w.action("mnuFile_Print")->trigger();
        // Values print with two decimals, so 25.5 is looked for as 25.50.
        expectPrinted({"25.50", "20.00", "Non-Resident classroom based ADA"});
        ui::MsgBoxScript::push(ui::Answer::Yes);
        w.cmdDelete->click();
        EXPECT_TRUE(status(96, 99201, "LAST_MODIFIED_DATE").isNull());
    });
    open(99201, "CHARTERREVENUELIMITK12");
    EXPECT_TRUE(played);
}

TEST_F(RevenueLimitWalk, NecessarySmallSchoolsOfTheElementaryDistrict) {
    // Cedar Hollow Elementary on the small elementary school ADA form, not yet
    // checked; a continuation school row to try the date with.
    exec("INSERT INTO BRL_SD_NSES_ADA (FISCAL_YEAR, PERIOD_ID, COUNTY_ID, SCHOOL_DISTRICT_ID, SCHOOL_ID, "
         "NumberOfTeacher, ELEM_ADA_GRADEK8) VALUES (2002, 1, 99, 99201, 9900012, 1, 20)");
    exec("INSERT INTO BRL_SD_NSCHS_ADA (FISCAL_YEAR, PERIOD_ID, COUNTY_ID, SCHOOL_DISTRICT_ID, SCHOOL_ID, "
         "NumberOfTeacher, HIGH_ADA) VALUES (2002, 1, 99, 99201, 9900012, 1, 10)");
    // Writes a single status row for the form, deleting any old one first so that it can be called
    // again. Both variants have no errors; they differ only in the check date, which is one day
    // after the last change when passed and NULL when not.
    auto passed = [&](int form, bool yes) {
        exec(QString("DELETE FROM LEA_FORMS_STATUS WHERE FORM_NO = %1 AND SCHOOL_DISTRICT_ID = 99201").arg(form));
        exec(QString("INSERT INTO LEA_FORMS_STATUS (FORM_NO, COUNTY_ID, SCHOOL_DISTRICT_ID, SCHOOL_ID, FISCAL_YEAR, "
                     "PERIOD_ID, NUM_RECORD, NUM_ERROR, NUM_WARNING, LAST_EDIT_CHECK_DATE, LAST_MODIFIED_DATE) VALUES "
                     "(%1, 99, 99201, 0, 2002, 1, 1, 0, 0, %2, '2003-01-15 00:00:00')")
                 .arg(form)
                 .arg(yes ? "'2003-01-16 00:00:00'" : "NULL"));
    };
    // Form 111 starts unchecked and is switched to passed midway; 110 counts as passed from the
    // start.
    passed(111, false);
    passed(110, true);
    auto addSchool = [](frmDistSchlLimitK12& w) {
        // The dialog is answered inside the click on Add New, so the hook must be set before it.
        // It takes the first school offered.
        frmAddSchool::setHeadlessHook([](frmAddSchool& d) {
            d.dcoSchool_name->setCurrentIndex(0);
            d.cmdAddNew->click();
        });
        w.cmdAddNew->click();
        frmAddSchool::setHeadlessHook({});
    };
    bool played = false;
    play<frmDistSchlLimitK12>("DISTSCHLLIMITK12", [&](frmDistSchlLimitK12& w) {
        played = true;
        // The whole list is compared, so the notice must be the only message the opening shows.
        EXPECT_EQ(shown(), QStringList{frmDistSchlLimitK12::kNotice});
        EXPECT_FALSE(w.cmdAddNew->isEnabled());
        w.cboKind->setCurrentIndex(0);
        w.ChooseKind(0);
        // An empty list reads " 0 of 0 " with blanks around it, a filled one "1 of 1" without; the
        // comparison is exact.
        EXPECT_EQ(w.Text2->text(), " 0 of 0 ");
        // Refused until the ADA form has passed its check.
        ui::MsgBoxScript::clear();
        addSchool(w);
        EXPECT_FALSE(w.bNewRecord());
        EXPECT_TRUE(shown().first().contains("has not passed the edit check process")) << shown().join('|').toStdString();
        // The window stays open while the status changes, so the second attempt passes only if the
        // form looks at the status afresh.
        passed(111, true);
        addSchool(w);
        ASSERT_TRUE(w.bNewRecord());
        EXPECT_EQ(w.ctlDistSchlLimitK12_11->lblSchoolName->text(), "Cedar Hollow Elementary");
        type(w.ctlDistSchlLimitK12_11->box("NumberOfTeacher"), "1");
        w.cmdRecalculate->click();
        EXPECT_EQ(w.Text2->text(), "1 of 1");
        EXPECT_EQ(status(93, 99201, "NUM_RECORD").toLong(), 1);

        // The continuation school: a date that is none is refused.
        w.ChooseKind(2);
        addSchool(w);
        ASSERT_TRUE(w.bNewRecord());
        // 13 and 45 cannot be a month and a day in either order, so the save must refuse it.
        type(w.ctlDistSchlLimitK12_11->box("DaterApproved"), "13452002");
        ui::MsgBoxScript::clear();
        w.cmdRecalculate->click();
        EXPECT_EQ(shown(), QStringList{"Invalid date provided"});
        // Drops the unsaved record, which leaves the continuation kind without a row for the check
        // that follows.
        w.cmdCancel->click();
        EXPECT_FALSE(w.bNewRecord());

        // Check/Save: the continuation school has no row, so the engine finds
        // the lists and counts different.
        w.ChooseKind(0);
        findingsShown = 0;
        ui::MsgBoxScript::clear();
        w.cmdEditCheck->click();
        EXPECT_GT(status(93, 99201, "NUM_ERROR").toLong(), 0);
        EXPECT_FALSE(shown().contains("The data has passed the edit check process"));
        // The check date is written even when the check finds errors.
        EXPECT_FALSE(status(93, 99201, "LAST_EDIT_CHECK_DATE").isNull());

        w.action("mnuFile_Print")->trigger();
        expectPrinted({"9900012  Cedar Hollow Elementary", "Elementary School", "Number of FTE Certificated Employees"});
        ui::MsgBoxScript::push(ui::Answer::Yes);
        w.cmdDelete->click();
        EXPECT_TRUE(status(93, 99201, "LAST_MODIFIED_DATE").isNull());
    });
    open(99201, "DISTSCHLLIMITK12");
    EXPECT_TRUE(played);
}

TEST_F(RevenueLimitWalk, BasicAidOfTheBasicAidDistrict) {
    bool played = false;
    play<frmBasicAid>("BASICAID", [&](frmBasicAid& w) {
        played = true;
        // The district starts with two stored records, which the counts and the two deletes below
        // rely on.
        EXPECT_EQ(w.Text2->text(), "1 of 2");
        w.cmdMoveNext->click();
        EXPECT_EQ(w.Text2->text(), "2 of 2");
        EXPECT_EQ(w.ctlBasicAid_11->residence->LBLRESSCHOOLDISTNAME->text(), "Willowbend Unified School District");
        type(w.ctlBasicAid_11->box("ADA"), "5200");
        w.cmdRecalculate->click();
        // The save changes an existing record, so the count stays at 2.
        EXPECT_EQ(status(91, 99202, "NUM_RECORD").toLong(), 2);
        // No check was asked for, yet after the save the check date equals the date of the last
        // change.
        EXPECT_EQ(vb::strOrEmpty(status(91, 99202, "LAST_EDIT_CHECK_DATE")),
                  vb::strOrEmpty(status(91, 99202, "LAST_MODIFIED_DATE")));
        w.action("mnuFile_Print")->trigger();
        // 5,200.00 is the value just typed; 4,512.37 was not typed here and comes from the stored
        // data.
        expectPrinted({"5,200.00", "4,512.37", "99201  Maple Run Elementary School District"});
        // One Delete removes one record and asks once, so two rounds with an answer each empty the
        // form, and only then is the modified date gone.
        for (int i = 0; i < 2; ++i) {
            ui::MsgBoxScript::push(ui::Answer::Yes);
            w.cmdDelete->click();
        }
        EXPECT_EQ(w.Text2->text(), " 0 of 0 ");
        EXPECT_TRUE(status(91, 99202, "LAST_MODIFIED_DATE").isNull());
        EXPECT_EQ(shown().last(), "Click Add New to add a new record");
    });
    open(99202, "BASICAID");
    EXPECT_TRUE(played);
}

}  // namespace
