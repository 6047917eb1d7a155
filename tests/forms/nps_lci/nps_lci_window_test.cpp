// The NPS/LCI window on the demo SELPA, driven as a user drives it: the type
// chosen, schools and agencies with their institutions added through the
// add-record dialog (picked, typed, refused twice), the boxes closed for an
// agency, Save recorded as checked over the rows of both types, the two
// printouts; the rows, keys, status row and directories they leave.
#include "ProgramFolderFixture.h"
#include "TestSupport.h"

#include "entry_screen_services/CertKeys.h"
#include "entry_screen_services/FormStatus.h"
#include "entry_screen_services/PeriodCopyDialog.h"
#include "entry_screen_services/KeyClauses.h"
#include "entry_screen_services/TwoListChooser.h"
#include "forms/nps_lci/NpsLciForm.h"
#include "forms/nps_lci/frmNewRecNpsNpaLci.h"
#include "foundation/clsGlobalParam.h"
#include "foundation/clsMyAdoUtils.h"
#include "platform/db/Recordset.h"
#include "platform/report/Report.h"
#include "platform/ui/MsgBox.h"
#include "platform/ui/NumericBox.h"
#include "printing/PrintDriver.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <gtest/gtest.h>

#include <memory>
#include <ostream>

using namespace pd;

namespace {

// Runs the event loop several rounds, because handling one round of events can post more;
// afterwards the widgets can be read as the user would see them.
void pump() {
    for (int i = 0; i < 5; ++i) QApplication::processEvents();
}

// The helpers look at SELPA 99301 only, and default to period 2, the period SetUp puts in
// gParam(). A test that works in another period must pass it to status(), groupKey() and
// checkState(); rows() has no such argument and counts P-2 only.
class NpsLciWindowTest : public test::ProgramFolderTest {
protected:
    void SetUp() override {
        test::ProgramFolderTest::SetUp();
        // The window is built without arguments, so county, LEA, period and form number have to be
        // in the shared parameters before open() is called. The base SetUp runs first because dir
        // is used here.
        clsGlobalParam& g = gParam();
        g.BasePath = dir.path();
        g.ReportYear = 2002;
        g.ReportPeriod = 2;
        g.CountyID = 99;
        g.DistrictID = 99301;
        g.SchoolId = 0;
        g.UserGroup = 5;
        g.CountyName = "Demo County";
        g.DistrictName = "Demo County SELPA";
        g.formname = "SENPSLCI";
        g.FormNo = 101;
        g.FormDisplayName = "NPS/LCI";
        g.FormDisplayTitle = "Nonpublic Schools and Licensed Children's Institutions";
        g.FiscalYearText = "FY2002-03";
        g.PeriodText = "P-2";
        // This override is global and would outlast the test, so TearDown sets it back to -1.
        report::setPrinterInstalledOverride(0);
    }
    void TearDown() override {
        // The window goes first, while the hooks and the base fixture's program folder are still
        // in place. The hooks are static and may hold lambdas over a finished test's locals, so
        // they are emptied here too.
        window.reset();
        frmNewRecNpsNpaLci::setHeadlessHook({});
        setFormReportPreviewHook({});
        report::setPrinterInstalledOverride(-1);
        test::ProgramFolderTest::TearDown();
    }

    // The reference stays good until the next open() or window.reset(). A new window is built
    // before the assignment destroys the old one, so reset first if the two must not exist
    // together.
    frmSeNpsLci& open() {
        window = std::make_unique<frmSeNpsLci>();
        window->show();
        pump();
        return *window;
    }
    static db::Connection& conn() { return gAdoUtil().Conn(); }
    long rows(int type) {
        return conn()
            .scalar("SELECT COUNT(*) FROM SeNpsLci WHERE SCHOOL_DISTRICT_ID = 99301 AND PERIOD_ID = 2 AND "
                    "NpsNpaTypeID = ?",
                    {Variant(type)})
            .toLong();
    }
    // The hook plays the dialog while the click is still running, so said is filled by the time
    // click() returns. It holds only the boxes shown during play, and is also empty if the dialog
    // never opened. The hook captures locals by reference, so it is emptied before they go out of
    // scope.
    QStringList addNew(const std::function<void(frmNewRecNpsNpaLci&)>& play) {
        QStringList said;
        frmNewRecNpsNpaLci::setHeadlessHook([&](frmNewRecNpsNpaLci& d) {
            ui::MsgBoxScript::clear();
            play(d);
            said = test::shownBoxTexts();
        });
        window->cmdAddNew->click();
        frmNewRecNpsNpaLci::setHeadlessHook({});
        return said;
    }
    // A failed ASSERT_TRUE leaves only this function, not the test: the dialog's Add New is then
    // not clicked and the caller carries on.
    static void pickBoth(frmNewRecNpsNpaLci& d, const QString& school, const QString& lci) {
        ASSERT_TRUE(d.pick(d.dcoNPSNPAName, school));
        ASSERT_TRUE(d.pick(d.dcoLCIName, lci));
        d.cmdAddNew_Click();
    }
    // The cast gives null when the column's control is not a numeric box, and callers use the
    // result directly, so pass numeric columns only.
    ui::NumericBox* box(const char* column) {
        return qobject_cast<ui::NumericBox*>(window->ctlSeNpsLci_11->box(column));
    }
    formstatus::CheckState checkState(int period) {
        return formstatus::checkStateOf(conn().scalar(
            "SELECT " + formstatus::checkStateSql() +
                " FROM LEA_FORMS_STATUS WHERE FORM_NO = 101 AND SCHOOL_DISTRICT_ID = 99301 AND PERIOD_ID = ?",
            {Variant(period)}));
    }
    // Gives "certificate|records|errors|warnings|checked", or "none" without a status row. A null
    // certificate leaves the first part empty, as in "|1|2|0|checked"; a row never checked ends in
    // a bare "|".
    QString status(int period = 2) {
        db::Recordset rs;
        rs.open("SELECT * FROM LEA_FORMS_STATUS WHERE FORM_NO = 101 AND SCHOOL_DISTRICT_ID = 99301 AND PERIOD_ID = ?",
                conn(), {Variant(period)});
        if (rs.recordCount() == 0) return "none";
        QStringList parts;
        for (const char* c : {"CERTIFICATE_NUMBER", "NUM_RECORD", "NUM_ERROR", "NUM_WARNING"})
            parts << vb::strOrEmpty(rs.value(c));
        // The date differs from run to run, so only its presence goes into the text.
        parts << (rs.value("LAST_EDIT_CHECK_DATE").isNull() ? "" : "checked");
        return parts.join('|');
    }
    // Works out the certificate number independently of the status row: the CERT_KEY values of the
    // period's rows, of both types, are joined and put through the CRC. The result depends on the
    // order of the rows, hence GetSortOrder; another order gives another number for the same data.
    std::int32_t groupKey(int period = 2) {
        db::Recordset rs;
        rs.open("SELECT * FROM SeNpsLci WHERE SCHOOL_DISTRICT_ID = 99301 AND PERIOD_ID = " + QString::number(period) +
                    GetSortOrder(gParam(), "SeNpsLci"),
                conn());
        rs.disconnect();
        QString keys;
        for (rs.moveFirst(); !rs.EOF(); rs.moveNext()) keys += vb::strOrEmpty(rs.value("CERT_KEY"));
        return certkey::crc(keys);
    }

    // Owned by the fixture so TearDown can destroy it at a known point. addNew() and box() use it
    // unchecked, so open() must come first.
    std::unique_ptr<frmSeNpsLci> window;
};

TEST_F(NpsLciWindowTest, SchoolsAndAgenciesAddedSavedAndPrinted) {
    frmSeNpsLci& w = open();
    EXPECT_EQ(w.windowTitle(), "NPS/LCI \\ FY2002-03 \\ P-2 \\ Demo County \\ Demo County SELPA");
    EXPECT_FALSE(w.cmdAddNew->isEnabled());   // no type chosen yet
    EXPECT_FALSE(w.cmdEditCheck->isEnabled());

    ui::MsgBoxScript::clear();
    // Type 0 is the schools. The SELPA has none in P-2 yet, so choosing the type brings the hint.
    w.ChooseKind(0);
    EXPECT_EQ(test::shownBoxTexts(), QStringList{"Click Add New to add a new record"});
    EXPECT_TRUE(w.cmdAddNew->isEnabled());

    // Two schools with their institutions picked; the home state's schools only.
    addNew([](frmNewRecNpsNpaLci& d) {
        // isVisibleTo asks whether the picture would show once the dialog does, so the answer does
        // not depend on the dialog being on screen.
        EXPECT_TRUE(d.picLCI->isVisibleTo(&d));
        EXPECT_EQ(d.dcoNPSNPAName->findText("High Desert Therapeutic School"), -1);   // another state
        EXPECT_NE(d.dcoNPSNPAName->findText("Bayside Day School"), -1);               // no state
        pickBoth(d, "Lakeshore Learning Center", "Willow Creek Group Home");
    });
    // Add New only fills the form with an unsaved record. The values typed below belong to it and
    // reach the table with Save.
    ASSERT_TRUE(w.bNewRecord());
    EXPECT_EQ(w.ctlSeNpsLci_11->text("LCIAddress"), "310 Creek Lane");
    box("ADA")->setValue(2.5);
    box("TuitionCosts")->setValue(42000);
    ASSERT_TRUE(w.Save());
    addNew([](frmNewRecNpsNpaLci& d) { pickBoth(d, "Bayside Day School", "Hillside Children's Residence"); });
    box("PupilCount")->setValue(3);
    ASSERT_TRUE(w.Save());
    EXPECT_EQ(w.Text2->text(), "2 of 2");
    EXPECT_EQ(rows(0), 2);
    // The test never enters SelpaLocation; the 99 expected here equals the county number set in
    // SetUp.
    EXPECT_EQ(conn().scalar("SELECT SelpaLocation FROM SeNpsLci WHERE Code = '990000104' AND PERIOD_ID = 2").toLong(), 99);

    // The same combination again is refused; no LCI at all is refused.
    EXPECT_EQ(addNew([](frmNewRecNpsNpaLci& d) { pickBoth(d, "Bayside Day School", "Hillside Children's Residence"); }),
              QStringList{"Record already exists for this NPS & LCI combination"});
    EXPECT_EQ(addNew([](frmNewRecNpsNpaLci& d) {
                  d.pick(d.dcoNPSNPAName, "Bayside Day School");
                  d.cmdAddNew_Click();
              }),
              QStringList{"LCI Name cannot be blank"});

    // An agency typed as not listed: proper case, no address; ADA and tuition closed.
    w.ChooseKind(1);
    // The position text counts the chosen type only, so the two schools just saved do not show
    // among the agencies.
    EXPECT_EQ(w.Text2->text(), " 0 of 0 ");
    addNew([](frmNewRecNpsNpaLci& d) {
        d.Check1->click();
        EXPECT_FALSE(d.txtAddress1->isEnabled());
        d.txtName1->setText("bright path therapy");
        d.txtCode1->setText("990000888");
        ASSERT_TRUE(d.pick(d.dcoLCIName, "Cedar House Foster Family Agency"));
        d.cmdAddNew_Click();
    });
    ASSERT_TRUE(w.bNewRecord());
    EXPECT_EQ(w.ctlSeNpsLci_11->text("Name"), "Bright Path Therapy");
    EXPECT_FALSE(box("ADA")->isEnabled());
    EXPECT_FALSE(box("TuitionCosts")->isEnabled());
    EXPECT_TRUE(box("RelatedCosts")->isEnabled());
    // The typed agency is not listed in OvmNpa when the dialog closes; Save adds it, as the query
    // after Save shows.
    EXPECT_EQ(conn().scalar("SELECT COUNT(*) FROM OvmNpa WHERE NpaName = 'Bright Path Therapy'").toLong(), 0);
    box("RelatedCosts")->setValue(1500);
    ASSERT_TRUE(w.Save());
    EXPECT_EQ(rows(1), 1);
    // True is stored as -1, not 1, both in the agency list and on the placement row.
    EXPECT_EQ(conn().scalar("SELECT UserAdded FROM OvmNpa WHERE NpaName = 'Bright Path Therapy'").toLong(), -1);
    EXPECT_EQ(conn().scalar("SELECT UserAddedNpsNpa FROM SeNpsLci WHERE NpsNpaTypeID = 1 AND PERIOD_ID = 2").toLong(), -1);
    // Saved is checked; the number and count cover both types.
    EXPECT_EQ(status(), QString::number(groupKey()) + "|3|0|0|checked");

    // Printouts: Report is not there; Summary lists all three rows with totals.
    ui::MsgBoxScript::clear();
    w.mnu_Report->trigger();
    EXPECT_EQ(test::shownBoxTexts(), QStringList{"Not yet implemented"});
    QStringList drawn;
    int pages = 0;
    // If the preview is never reached, pages stays 0 and the check below fails.
    setFormReportPreviewHook([&](FormReport& r) {
        pages = r.layout().renderToPdf(dir.file("summary.pdf"));
        drawn = r.layout().drawnTexts(1);
    });
    w.mnu_Summary->trigger();
    EXPECT_EQ(pages, 1);
    // contains() on a list matches whole drawn pieces, so the format counts: the 42000 typed must
    // be drawn as "42,000.00" and the 1500 as "1,500".
    for (const QString& t : {QStringLiteral("Summary NPS/LCI Data Entry Report"), QStringLiteral("TOTALS"),
                             QStringLiteral("42,000.00"), QStringLiteral("1,500"), QStringLiteral("NPA")})
        EXPECT_TRUE(drawn.contains(t)) << t.toStdString();
}

// Both copies (P-1 to P-2, P-2 to Annual) mark the items whose rows the
// target period already holds, ask before replacing them (Cancel writes
// nothing), and leave the form to be checked: a copy never turns the
// errors of the last check into none.
TEST_F(NpsLciWindowTest, CopyDataAsksBeforeReplacingTypedRowsAndLeavesTheFormToBeChecked) {
    for (const int to : {2, 3}) {
        SCOPED_TRACE(to);
        const int from = to - 1;
        // Each pass starts from the P-1 rows alone, so nothing the P-2 pass copied is left for the
        // Annual pass.
        conn().execute("DELETE FROM SeNpsLci WHERE SCHOOL_DISTRICT_ID = 99301 AND PERIOD_ID > 1");
        conn().execute("DELETE FROM LEA_FORMS_STATUS WHERE FORM_NO = 101 AND SCHOOL_DISTRICT_ID = 99301 AND PERIOD_ID > 1");
        // The source period's rows (P-2's made from P-1's), and in the target
        // period Lakeshore's row as typed there.
        const auto copyRows = [](int period, const QString& where) {
            // Lists the table's columns with the target's number in place of PERIOD_ID, so the
            // INSERT ... SELECT repeats each P-1 row with only its period changed.
            QStringList columns;
            for (const QString& c : certkey::columnsOf("SeNpsLci"))
                columns << (c.compare("PERIOD_ID", Qt::CaseInsensitive) == 0 ? QString::number(period) : c);
            conn().execute("INSERT INTO SeNpsLci (" + certkey::columnsOf("SeNpsLci").join(',') + ") SELECT " +
                           columns.join(',') + " FROM SeNpsLci WHERE SCHOOL_DISTRICT_ID = 99301 AND PERIOD_ID = 1" +
                           where);
        };
        // For Annual the source is P-2, which was emptied above and has to be filled again from
        // P-1.
        if (from == 2) copyRows(2, QString());
        copyRows(to, " AND Code = '990000101'");
        // 777 marks the target's row as typed there; the source row holds 48750, so the figure
        // tells which of the two survived.
        conn().execute("UPDATE SeNpsLci SET TuitionCosts = 777 WHERE SCHOOL_DISTRICT_ID = 99301 AND PERIOD_ID = ?",
                       {Variant(to)});
        // Its last check found 2 errors.
        conn().execute("INSERT INTO LEA_FORMS_STATUS (FORM_NO, COUNTY_ID, SCHOOL_DISTRICT_ID, SCHOOL_ID, FISCAL_YEAR, "
                       "PERIOD_ID, NUM_RECORD, NUM_ERROR, NUM_WARNING, LAST_EDIT_CHECK_DATE, LAST_MODIFIED_DATE) "
                       "VALUES (101, 99, 99301, 0, 2002, ?, 1, 2, 0, '2003-01-10 10:00:00', '2003-01-10 10:00:00')",
                       {Variant(to)});
        gParam().ReportPeriod = to;
        frmSeNpsLci& w = open();
        ASSERT_TRUE(w.mnu_Copy->isEnabled());
        w.ChooseKind(0);
        // group_concat joins the figures of all matching rows, so this is a single plain figure
        // only while the period holds one row of that code. A copy added beside the old row would
        // not read as a clean replacement.
        const auto tuition = [to] {
            return conn()
                .scalar("SELECT group_concat(TuitionCosts) FROM SeNpsLci WHERE SCHOOL_DISTRICT_ID = 99301 AND "
                        "PERIOD_ID = ? AND Code = '990000101'",
                        {Variant(to)})
                .toDouble();
        };
        // Cancel has to come first: it must leave the 777 row and the status as they were, and Yes
        // then starts from the same state. After Yes the 777 is gone.
        for (const ui::Answer answer : {ui::Answer::Cancel, ui::Answer::Yes}) {
            QStringList offered, asked;
            PeriodCopyDialog::setHeadlessHook([&](PeriodCopyDialog& d) {
                // The offers are read before moveAllRight() takes them to the other list.
                for (int i = 0; i < d.chooser->lstSchools->count(); ++i)
                    offered << d.chooser->lstSchools->item(i)->text();
                d.chooser->moveAllRight();
                ui::MsgBoxScript::clear();
                // The answer is queued before the click, since the question comes up while
                // cmdAddNew_Click() runs.
                ui::MsgBoxScript::push(answer);
                d.cmdAddNew_Click();
                asked = test::shownBoxTexts();
            });
            w.mnu_Copy->trigger();
            PeriodCopyDialog::setHeadlessHook({});
            // The dialog offers the source rows of both types, two schools and one agency,
            // although the window is on the schools.
            ASSERT_EQ(offered.size(), 3);
            const QString target = to == 2 ? "P-2" : "Annual";
            EXPECT_EQ(offered.front(), "NPS,Lakeshore Learning Center,990000101,Willow Creek Group Home,990000301   [" +
                                           target + " rows exist]");
            ASSERT_FALSE(asked.isEmpty());
            EXPECT_TRUE(asked.front().startsWith("The copy would replace the " + target + " rows of:"))
                << asked.front().toStdString();
            if (answer == ui::Answer::Cancel) {
                EXPECT_EQ(asked.size(), 1) << "Cancel copies nothing";
                EXPECT_EQ(tuition(), 777);
                EXPECT_EQ(status(to), "|1|2|0|checked");
            } else {
                // Yes renews the certificate number and raises the record count from 1 to 3, while
                // the 2 errors and the check date stay. status() shows only that a check date
                // exists; checkState() shows that the rows changed after it.
                EXPECT_EQ(asked.back(), "Copy operation completed");
                EXPECT_EQ(tuition(), 48750);
                EXPECT_EQ(status(to), QString::number(groupKey(to)) + "|3|2|0|checked")
                    << "the counts of the last check stay";
                EXPECT_EQ(checkState(to), formstatus::CheckState::ChangedSinceCheck);
            }
        }
        // Closes this pass's window before the next pass deletes rows and changes the report
        // period.
        window.reset();
    }
}

// A copy into the period the window shows: the typing not yet saved is
// offered for saving first, as Close offers it, and the window then shows
// the stored rows, so its next Save counts and certifies every stored row
// (not the rows it held before the copy).
TEST_F(NpsLciWindowTest, CopyDataOffersTheTypingForSavingAndTheWindowShowsTheStoredRows) {
    frmSeNpsLci& w = open();
    w.ChooseKind(0);
    addNew([](frmNewRecNpsNpaLci& d) { pickBoth(d, "Bayside Day School", "Hillside Children's Residence"); });
    box("PupilCount")->setValue(3);
    ASSERT_TRUE(w.Save());
    ASSERT_EQ(rows(0), 1);
    // Typed, not saved.
    box("PupilCount")->setValue(7);
    ASSERT_TRUE(w.bDirty());

    QStringList asked;
    PeriodCopyDialog::setHeadlessHook([&](PeriodCopyDialog& d) {
        d.chooser->moveAllRight();
        ui::MsgBoxScript::clear();
        ui::MsgBoxScript::push(ui::Answer::Yes);   // save the typing
        d.cmdAddNew_Click();
        asked = test::shownBoxTexts();
    });
    w.mnu_Copy->trigger();
    PeriodCopyDialog::setHeadlessHook({});
    // The exact list also shows that no replace question came: the saved Bayside and Hillside pair
    // is not among the P-1 rows.
    ASSERT_EQ(asked, (QStringList{"Do you want to save the data?", "Copy operation completed"}));
    EXPECT_EQ(conn().scalar("SELECT PupilCount FROM SeNpsLci WHERE SCHOOL_DISTRICT_ID = 99301 AND PERIOD_ID = 2 AND "
                            "Name = 'Bayside Day School'").toLong(),
              7);
    // The saved school plus two copied from P-1 make 3, and the copied agency makes 1.
    ASSERT_EQ(rows(0), 3);
    ASSERT_EQ(rows(1), 1);
    // The window shows the stored rows of the type chosen.
    EXPECT_FALSE(w.bDirty());
    // Only the part after " of " is compared, so the record the window stands on does not matter.
    // It is 3 and not 4 because the agency is not of the chosen type.
    EXPECT_EQ(w.Text2->text().section(" of ", 1).trimmed(), "3");

    // Bayside is already stored with Hillside, but a different institution makes a new combination
    // and is accepted.
    addNew([](frmNewRecNpsNpaLci& d) { pickBoth(d, "Bayside Day School", "Willow Creek Group Home"); });
    ASSERT_TRUE(w.bNewRecord());
    box("ADA")->setValue(2.5);
    ASSERT_TRUE(w.Save());
    const long stored =
        conn().scalar("SELECT COUNT(*) FROM SeNpsLci WHERE SCHOOL_DISTRICT_ID = 99301 AND PERIOD_ID = 2").toLong();
    // Three schools, one agency and the new record make 5. A window still holding its rows from
    // before the copy would have counted fewer in the status row checked next.
    ASSERT_EQ(stored, 5);
    EXPECT_EQ(status(), QString::number(groupKey()) + "|5|0|0|checked");
}

}  // namespace
