// The two revenue-limit windows on the demo county: the lines opened by the
// directory's exception flags and by the period, Save recorded as a check
// with no errors, the PERS rate test of the district form (on Save and on
// closing), the printed forms, Delete, and a failed write that stores nothing.
#include "ProgramFolderFixture.h"
#include "TestSupport.h"

#include "entry_screen_services/CertKeys.h"
#include "forms/district_county_revenue_limit/CountyRevenueLimitFormOPages.h"
#include "forms/district_county_revenue_limit/DistrictLimitK12Pages.h"
#include "forms/district_county_revenue_limit/frmCountyRevenueLimitFormO.h"
#include "forms/district_county_revenue_limit/frmDistrictRevenueLimitK12.h"
#include "forms/district_county_revenue_limit/rptRevenueLimit.h"
#include "foundation/Utilities.h"
#include "foundation/clsGlobalParam.h"
#include "foundation/clsMyAdoUtils.h"
#include "platform/db/Recordset.h"
#include "platform/report/Report.h"
#include "platform/ui/MsgBox.h"
#include "platform/ui/NumericBox.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QPushButton>
#include <QSet>
#include <QTest>
#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <utility>

using namespace pd;

namespace {

// Showing or closing a window can post further events from within an event, so the queue is run
// five times, not once, before a test looks at the result.
void pump() {
    for (int i = 0; i < 5; ++i) QApplication::processEvents();
}

// Holds at most one window of each form, opened on the context last put into the global
// parameters. A test picks the context with useDistrict or useCounty, then opens the window,
// types, saves, and reads the tables back with rows and status. Without a choice it gets district
// 99201 in period 2, which starts with no stored form.
class RevLimitWindowTest : public test::ProgramFolderTest {
protected:
    void SetUp() override {
        test::ProgramFolderTest::SetUp();
        useDistrict(99201, 2);
        // Maple Run's P-2 form is typed here into an empty period.
        conn().execute("DELETE FROM DistrictLimitK12 WHERE SCHOOL_DISTRICT_ID = 99201 AND PERIOD_ID = 2");
        // The status row has to go with the form row, or the tests that expect "none" after a
        // refused save would find an old record.
        conn().execute("DELETE FROM LEA_FORMS_STATUS WHERE FORM_NO = 92 AND SCHOOL_DISTRICT_ID = 99201 AND PERIOD_ID = 2");
        report::setPrinterInstalledOverride(0);
    }

    // The windows are destroyed first, while the base fixture and its database are still up. The
    // overrides set for the test are taken back before the base class tears down.
    void TearDown() override {
        district.reset();
        county.reset();
        // The hook is global and the print test's lambda captures that test's locals by reference,
        // so it must not outlive the test body.
        setFormReportPreviewHook({});
        report::setPrinterInstalledOverride(-1);
        test::ProgramFolderTest::TearDown();
    }

    // Overwrites the shared global parameters, so it has to run before the window that is meant to
    // use them is opened. County 99 and fiscal year 2002 are fixed here, and rows and status have
    // the same two values in their queries; a change here must be made there too.
    void useContext(int lea, int period, const char* form, int formNo, const char* name) {
        clsGlobalParam& g = gParam();
        g.BasePath = dir.path();
        g.ReportYear = 2002;
        g.ReportPeriod = period;
        g.CountyID = 99;
        g.DistrictID = lea;
        g.SchoolId = 0;
        g.CountyName = "Demo County";
        g.DistrictName = name;
        g.formname = form;
        g.FormNo = formNo;
        g.FormDisplayName = formNo == 92 ? "District Revenue Limit K-12" : "County Office Revenue Limit (Form O)";
        g.FiscalYearText = "FY2002-03";
        // Period 3 reads "Annual"; the others read as their number, so period 2 gives "P-2".
        g.PeriodText = period == 3 ? "Annual" : QString("P-%1").arg(period);
    }
    void useDistrict(int lea, int period) {
        useContext(lea, period, "DISTRICTLIMITK12", 92, "Maple Run Elementary School District");
    }
    // The county office goes into DistrictID as 10991, so its rows are found through
    // SCHOOL_DISTRICT_ID just like those of a district.
    void useCounty(int period) {
        useContext(10991, period, "COUNTYREVENUELIMITFORMO", 90, "Demo County Office of Education");
    }

    static db::Connection& conn() { return gAdoUtil().Conn(); }

    // The reference is good until the pointer is reset or another district window is opened. A new
    // window is built before the old one is destroyed, so tests that open several in turn reset
    // the pointer first.
    frmDistrictRevenueLimitK12& openDistrict() {
        district = std::make_unique<frmDistrictRevenueLimitK12>();
        district->show();
        pump();
        return *district;
    }
    frmCountyRevenueLimitFormO& openCounty() {
        county = std::make_unique<frmCountyRevenueLimitFormO>();
        county->show();
        pump();
        return *county;
    }

    // Looks through the pages in order and takes the first one that has a box for the column. The
    // result is null when no page has it, or when the box found is not a NumericBox; type checks
    // for that, while the direct callers do not.
    static ui::NumericBox* box(const QList<EntryPage*>& pages, const QString& column) {
        for (EntryPage* p : pages)
            if (QWidget* b = p->box(column)) return qobject_cast<ui::NumericBox*>(b);
        return nullptr;
    }
    static QList<EntryPage*> pagesOf(frmDistrictRevenueLimitK12& w) {
        return {w.ctlDistrictLimitK12_11, w.ctlDistrictLimitK12_22, w.ctlDistrictLimitK12_33,
                w.ctlDistrictLimitK12_44};
    }
    static QList<EntryPage*> pagesOf(frmCountyRevenueLimitFormO& w) {
        return {w.ctlCountyRevenueLimitFormO_11, w.ctlCountyRevenueLimitFormO_22, w.ctlCountyRevenueLimitFormO_33};
    }

    // Types a value into a box as the user would.
    static void type(ui::NumericBox* b, const QString& text) {
        // A fatal assertion leaves only this helper, not the test that called it, so a wrong
        // column name fails here and the test still runs on.
        ASSERT_NE(b, nullptr);
        b->setFocus();
        // With the old content selected, the first key replaces it; otherwise the new digits would
        // be added to the value already in the box.
        b->selectAll();
        QTest::keyClicks(b, text);
    }

    // Counts the form rows for one district and period. A table name cannot be bound as a
    // parameter, so it is joined into the text, while the ids are bound.
    static int rows(const QString& table, int lea, int period) {
        return int(conn()
                       .scalar("SELECT COUNT(*) FROM " + table +
                                   " WHERE COUNTY_ID = 99 AND SCHOOL_DISTRICT_ID = ? AND FISCAL_YEAR = 2002 AND "
                                   "PERIOD_ID = ?",
                               {Variant(lea), Variant(period)})
                       .toLong());
    }

    // CERTIFICATE_NUMBER|NUM_RECORD|NUM_ERROR|NUM_WARNING|check date is modified date
    static QString status(int form, int lea, int period) {
        db::Recordset rs;
        rs.open("SELECT * FROM LEA_FORMS_STATUS WHERE FORM_NO = ? AND COUNTY_ID = 99 AND SCHOOL_DISTRICT_ID = ? "
                "AND SCHOOL_ID = 0 AND FISCAL_YEAR = 2002 AND PERIOD_ID = ?",
                conn(), {Variant(form), Variant(lea), Variant(period)});
        // "none" means there is no status row at all. A row whose columns are empty gives
        // "||||unchecked" instead, so the two cases stay apart.
        if (rs.recordCount() == 0) return "none";
        QStringList parts;
        for (const char* c : {"CERTIFICATE_NUMBER", "NUM_RECORD", "NUM_ERROR", "NUM_WARNING"})
            parts << vb::strOrEmpty(rs.value(c));
        const Variant checked = rs.value("LAST_EDIT_CHECK_DATE");
        const Variant modified = rs.value("LAST_MODIFIED_DATE");
        // The two dates are compared as text. Equal means the save wrote the check date together
        // with the modified date; a check date that differs gives "other date".
        parts << (checked.isNull() ? QString("unchecked")
                                   : vb::strOrEmpty(checked) == vb::strOrEmpty(modified) ? QString("checked at save")
                                                                                         : QString("other date"));
        return parts.join('|');
    }

    // Gives the texts in the order the boxes were shown since the last clear. Tests compare the
    // whole list, so an extra box fails them as well as a missing one.
    static QStringList boxTexts() {
        QStringList out;
        for (const ui::ShownBox& b : ui::MsgBoxScript::shown()) out << b.text;
        return out;
    }

    std::unique_ptr<frmDistrictRevenueLimitK12> district;
    std::unique_ptr<frmCountyRevenueLimitFormO> county;
};

// ---------------------------------------------------------------------------

TEST_F(RevLimitWindowTest, DistrictLinesOpenByExceptionAndPeriod) {
    // The two openings are independent: the exception flag of the district decides B-5 and period
    // 3 decides D-2. The four cases cover each combination once.
    struct Case {
        int lea;
        int period;
        bool specialAdjustmentOpen;   // B-5
        bool daysOpen;                // D-2
    };
    // 99201 has no special adjustment exception, 99203 has it.
    for (const Case c : {Case{99201, 1, false, false}, Case{99201, 3, false, true}, Case{99203, 2, true, false},
                         Case{99203, 3, true, true}}) {
        SCOPED_TRACE(testing::Message() << c.lea << " period " << c.period);
        useDistrict(c.lea, c.period);
        frmDistrictRevenueLimitK12& w = openDistrict();
        EXPECT_EQ(box(pagesOf(w), "Amount")->isEnabled(), c.specialAdjustmentOpen);
        EXPECT_EQ(box(pagesOf(w), "SumOfDaysOfOperation")->isEnabled(), c.daysOpen);
        // Every other box is open for every district and period.
        for (EntryPage* p : pagesOf(w))
            for (QWidget* b : p->boxes())
                if (b->objectName() != "txtAmount" && b->objectName() != "txtSumOfDaysOfOperation") {
                    // The object names are the column names with "txt" in front, which is how the
                    // two conditional boxes are left out above.
                    EXPECT_TRUE(b->isEnabled()) << b->objectName().toStdString();
                }
        // The directory is asked once however often the pages are laid out.
        w.resize(800, 600);
        // The resize only leads to a new layout once its events have run, so the query count is
        // read after the pump.
        pump();
        EXPECT_EQ(w.ctlDistrictLimitK12_22->directoryQueries(), 1);
        // Closes this window before the next case changes the global context.
        district.reset();
    }
}

// Goes through three states of the office: no flag in period 1, the flag set in period 3, and the
// flag set on a closed row. Each state is read by a newly opened window.
TEST_F(RevLimitWindowTest, FormOLinesOpenByEraFExceptionAndPeriod) {
    // The demo county office has no ERAF exception.
    useCounty(1);
    openCounty();
    EXPECT_FALSE(box(pagesOf(*county), "ExcessEducationRevenueAugmentationFund")->isEnabled());
    EXPECT_FALSE(box(pagesOf(*county), "DaysofOperation")->isEnabled());
    EXPECT_TRUE(box(pagesOf(*county), "ReceiptsCountyBoardSupervisors")->isEnabled());
    county.reset();

    conn().execute("UPDATE OVM_LEAS SET ExceptionERAF = -1 WHERE SCHOOL_DISTRICT_ID = 10991 AND SCHOOL_ID = 0");
    useCounty(3);
    openCounty();
    EXPECT_TRUE(box(pagesOf(*county), "ExcessEducationRevenueAugmentationFund")->isEnabled());
    EXPECT_TRUE(box(pagesOf(*county), "DaysofOperation")->isEnabled());
    county.reset();

    // The flag counts only on the open county office row.
    conn().execute("UPDATE OVM_LEAS SET STAT_TYPE = 'CLOSED' WHERE SCHOOL_DISTRICT_ID = 10991 AND SCHOOL_ID = 0");
    // The context is still period 3 and the flag is still set, so the closed status alone can
    // account for the disabled box.
    openCounty();
    EXPECT_FALSE(box(pagesOf(*county), "ExcessEducationRevenueAugmentationFund")->isEnabled());
}

// Uses period 1 because SetUp clears only period 2, so the demo row is still there to load.
TEST_F(RevLimitWindowTest, DemoRowLoadsIntoThePagesWithTheirFormats) {
    useDistrict(99201, 1);
    frmDistrictRevenueLimitK12& w = openDistrict();
    // Filling the boxes from the stored row must not count as an edit, or closing an untouched
    // window would ask to save.
    EXPECT_FALSE(w.bDirty());
    // The odd spelling in the column name has to stay, as boxes are looked up by the stored name.
    // The three formats differ: two decimals here, whole numbers with thousands separators for the
    // salaries, five decimals for the rate.
    EXPECT_EQ(box(pagesOf(w), "PriorYearADANonCharterSchlool")->formattedText(), QStringLiteral("12.50"));
    EXPECT_EQ(box(pagesOf(w), "TotalSalariesEmployeesPERS")->formattedText(), QStringLiteral("8,450,000"));
    EXPECT_EQ(box(pagesOf(w), "PERSssp")->formattedText(), QStringLiteral("0.12500"));
    EXPECT_DOUBLE_EQ(w.ctlDistrictLimitK12_33->PERSssp(), 0.125);
    EXPECT_EQ(w.ctlTabCombo1->pageCount(), 4);
}

TEST_F(RevLimitWindowTest, CheckSaveShowsGreyedAndDoesNothing) {
    // Neither form has a check of its own: the button and the menu item stand
    // greyed, after a save too, and Ctrl+K saves nothing.
    for (bool ofDistrict : {true, false}) {
        SCOPED_TRACE(ofDistrict ? "district" : "county office");
        if (ofDistrict) useDistrict(99201, 1);
        else useCounty(2);
        // One branch is cast to the base class because the two window types have no common type of
        // their own for the conditional.
        FormWindow* w = ofDistrict ? static_cast<FormWindow*>(&openDistrict()) : &openCounty();
        // The first pass looks at the window as opened, the second after the save that ends the
        // first pass.
        for (int pass = 0; pass < 2; ++pass) {
            EXPECT_TRUE(w->cmdEditCheck->isVisible());
            EXPECT_FALSE(w->cmdEditCheck->isEnabled());
            EXPECT_FALSE(w->action("mnuFile_SaveAndCheck")->isEnabled());
            EXPECT_FALSE(w->CheckSave());
            ASSERT_TRUE(w->Save());
        }
    }
}

// Follows one form through its whole life in a single window. Each step builds on the one before:
// the refused saves must leave the period empty for the first insert, and the print needs the
// saved row that the delete then removes.
TEST_F(RevLimitWindowTest, DistrictSavePersRefusalCertificatePrintAndDelete) {
    frmDistrictRevenueLimitK12& w = openDistrict();   // 99201, P-2: no row yet
    const QList<EntryPage*> pages = pagesOf(w);
    type(box(pages, "SecondPrincipalADA"), "2468.4");
    type(box(pages, "AverageDailyAttendanceADA"), "-3.5");
    type(box(pages, "CommunityRedevelopmentFund"), "18500");
    type(box(pages, "TotalSalariesEmployeesPERS"), "8450000");
    type(box(pages, "ApprovedWaiverAmount"), "1");
    EXPECT_TRUE(w.bDirty());

    // A rate of 1 (and a negative one read from a row) is refused: nothing is stored.
    for (const char* refused : {"1", "1.5"}) {
        // The accepted range includes 0 and excludes 1, so "1" tests the limit itself and "1.5" a
        // value beyond it.
        type(box(pages, "PERSssp"), refused);
        ui::MsgBoxScript::clear();
        EXPECT_FALSE(w.Save());
        EXPECT_EQ(boxTexts(), QStringList{"PERS Rate for School Safety Personnel Should be >=0 and < 1"});
        EXPECT_EQ(rows("DistrictLimitK12", 99201, 2), 0);
        EXPECT_EQ(status(92, 99201, 2), "none");
        // The window stays dirty after a refusal, so the values typed before it are still there
        // for the next attempt.
        EXPECT_TRUE(w.bDirty());
    }
    // Set directly instead of typed, to stand for a negative value that came from a stored row.
    box(pages, "PERSssp")->setValue(-0.05);
    EXPECT_EQ(box(pages, "PERSssp")->formattedText(), QStringLiteral("(0.05000)"));
    ui::MsgBoxScript::clear();
    EXPECT_FALSE(w.Save());
    EXPECT_EQ(rows("DistrictLimitK12", 99201, 2), 0);

    // Only the rate is corrected. The save below then stores the other values typed before the
    // refusals as well.
    type(box(pages, "PERSssp"), "0.125");
    ui::MsgBoxScript::clear();
    ASSERT_TRUE(w.Save());
    EXPECT_TRUE(boxTexts().isEmpty()) << boxTexts().join('\n').toStdString();
    EXPECT_FALSE(w.bDirty());
    db::Recordset rs;
    // Searches by district and period only, so that the school and year can be checked as values
    // taken from the context.
    rs.open("SELECT * FROM DistrictLimitK12 WHERE SCHOOL_DISTRICT_ID = 99201 AND PERIOD_ID = 2", conn());
    ASSERT_EQ(rs.recordCount(), 1);
    EXPECT_EQ(rs.value("SCHOOL_ID").toLong(), 0);
    EXPECT_EQ(rs.value("FISCAL_YEAR").toLong(), 2002);
    EXPECT_DOUBLE_EQ(rs.value("SecondPrincipalADA").toDouble(), 2468.4);
    EXPECT_DOUBLE_EQ(rs.value("AverageDailyAttendanceADA").toDouble(), -3.5);
    EXPECT_DOUBLE_EQ(rs.value("PERSssp").toDouble(), 0.125);
    EXPECT_FALSE(rs.value("CERT_KEY").isNull());
    // Recorded as checked with no errors and no warnings.
    EXPECT_EQ(status(92, 99201, 2), QString("%1|1|0|0|checked at save").arg(w.GParam.CertKey));

    // A second Save updates the same row.
    type(box(pages, "CommunityRedevelopmentFund"), "19000");
    ASSERT_TRUE(w.Save());
    // Still one row, so the second save updated the first one and did not insert another.
    EXPECT_EQ(rows("DistrictLimitK12", 99201, 2), 1);
    EXPECT_EQ(status(92, 99201, 2), QString("%1|1|0|0|checked at save").arg(w.GParam.CertKey));

    // Print: every line with its caption and value, and the certificate number.
    QStringList drawn;
    int printed = 0;
    const QString pdf = dir.file("district.pdf");
    // Receives the report in place of a preview. The layout is rendered first and its texts are
    // collected afterwards, into locals that outlive the trigger below.
    setFormReportPreviewHook([&](FormReport& r) {
        printed = r.layout().renderToPdf(pdf);
        drawn = r.layout().drawnTexts();
    });
    ui::MsgBoxScript::clear();
    w.action("mnuFile_Print")->trigger();
    EXPECT_TRUE(boxTexts().isEmpty()) << boxTexts().join('\n').toStdString();
    EXPECT_GE(printed, 1);
    EXPECT_GT(QFile(pdf).size(), 1000);
    // A loss prints in parentheses (after the blank of its format).
    EXPECT_FALSE(drawn.filter("(3.50)").isEmpty());
    // The expected texts are the formatted values: 2468.4 prints as "2,468.40", and "19,000" comes
    // from the second save, so the print shows the updated row and not the 18500 typed first.
    for (const char* t : {"2,468.40", "19,000", "8,450,000", "0.12500", "D-2", "C-10",
                          "PERS Rate for School Safety Personnel", "Current Year ADA"})
        EXPECT_TRUE(drawn.contains(t)) << t;
    EXPECT_TRUE(drawn.contains("Certificate Number: " + FormatCertKey(w.GParam.CertKey)));

    // Delete: the row and the status row go; Print has nothing left.
    ui::MsgBoxScript::clear();
    // The answer has to be queued before Delete, which asks for confirmation.
    ui::MsgBoxScript::push(ui::Answer::Yes);
    ASSERT_TRUE(w.Delete());
    EXPECT_EQ(rows("DistrictLimitK12", 99201, 2), 0);
    // The status row is still found but its columns are empty; with no row at all this would read
    // "none".
    EXPECT_EQ(status(92, 99201, 2), "||||unchecked");
    EXPECT_EQ(box(pages, "SecondPrincipalADA")->value(), 0.0);
    ui::MsgBoxScript::clear();
    w.action("mnuFile_Print")->trigger();
    EXPECT_EQ(boxTexts(), QStringList{"No records to print"});
}

// Answering Yes on closing runs the same rate test as Save. The refusal cancels the close, so the
// typed data is not lost.
TEST_F(RevLimitWindowTest, ClosingWithARefusedPersRateKeepsTheWindowOpen) {
    frmDistrictRevenueLimitK12& w = openDistrict();
    type(box(pagesOf(w), "PERSssp"), "1");
    ui::MsgBoxScript::push(ui::Answer::Yes);
    w.close();
    pump();
    EXPECT_TRUE(w.isVisible());
    EXPECT_TRUE(w.bDirty());
    // The order matters: the question comes first, and the rate is tested only after the answer
    // Yes.
    EXPECT_EQ(boxTexts(), QStringList({"Do you want to save the data?",
                                       "PERS Rate for School Safety Personnel Should be >=0 and < 1"}));
    EXPECT_EQ(rows("DistrictLimitK12", 99201, 2), 0);

    // No closes without the test and without saving.
    ui::MsgBoxScript::clear();
    ui::MsgBoxScript::push(ui::Answer::No);
    w.close();
    pump();
    // The closed window can still be asked, because the fixture owns it until TearDown.
    EXPECT_FALSE(w.isVisible());
    EXPECT_EQ(boxTexts(), QStringList{"Do you want to save the data?"});
    EXPECT_EQ(rows("DistrictLimitK12", 99201, 2), 0);
}

// Lines of whole dollars, hours and counts take no decimal: cents typed there
// are refused by the line at the save and nothing is stored; ADA lines take
// two decimals.
TEST_F(RevLimitWindowTest, WholeDollarLinesRefuseADecimalByName) {
    // The text starts with the closing quote of the typed value, which each check puts in front.
    // For the first column the whole reads: "18500.5" is not a whole number. The box takes a
    // number of up to 10 digits with no decimals.
    const QString takes = "\" is not a whole number. The box takes a number of up to %1 digits with no decimals";
    {
        frmDistrictRevenueLimitK12& w = openDistrict();   // 99201, P-2: no row yet
        const QList<EntryPage*> pages = pagesOf(w);
        type(box(pages, "SecondPrincipalADA"), "2468.45");
        // The first element spells out std::pair so that the type of the list can be deduced; the
        // other two are converted to it.
        for (const auto& [column, digits] : {std::pair{"CommunityRedevelopmentFund", 10},
                                             {"TotalSalariesEmployeesPERS", 10}, {"AppPgmCapHrs", 7}}) {
            SCOPED_TRACE(column);
            type(box(pages, column), "18500.5");
            ui::MsgBoxScript::clear();
            EXPECT_FALSE(w.Save());
            ASSERT_EQ(boxTexts().size(), 1);
            EXPECT_TRUE(boxTexts().front().contains("\"18500.5" + takes.arg(digits))) << boxTexts().front().toStdString();
            EXPECT_EQ(rows("DistrictLimitK12", 99201, 2), 0);
            // The whole number, typed with its separator, is accepted. Each column is put right
            // before the next one is tried, so exactly one box appears per refused save.
            type(box(pages, column), "18,500");
        }
        ui::MsgBoxScript::clear();
        ASSERT_TRUE(w.Save()) << boxTexts().join('\n').toStdString();
        // The second decimal of 2468.45 must survive the save, which shows that the ADA line is
        // not held to whole numbers.
        EXPECT_DOUBLE_EQ(conn()
                             .scalar("SELECT SecondPrincipalADA FROM DistrictLimitK12 WHERE SCHOOL_DISTRICT_ID = "
                                     "99201 AND PERIOD_ID = 2")
                             .toDouble(),
                         2468.45);
    }
    useCounty(2);
    frmCountyRevenueLimitFormO& w = openCounty();
    // Eight digits stand before the point, within the limit of 10, so the decimals alone cause the
    // refusal.
    type(box(pagesOf(w), "TotalSalary"), "11850000.25");
    ui::MsgBoxScript::clear();
    EXPECT_FALSE(w.Save());
    ASSERT_EQ(boxTexts().size(), 1);
    EXPECT_TRUE(boxTexts().front().contains("\"11850000.25" + takes.arg(10))) << boxTexts().front().toStdString();
    EXPECT_EQ(rows("CountyRevenueLimitFormO", 10991, 2), 0);
}

TEST_F(RevLimitWindowTest, FormOSavesAnEmptyFormAsCheckedAndCloseCanBeCancelled) {
    useCounty(2);
    frmCountyRevenueLimitFormO& w = openCounty();
    ASSERT_TRUE(w.Save());   // nothing typed: the row is made with the context's keys
    EXPECT_EQ(rows("CountyRevenueLimitFormO", 10991, 2), 1);
    EXPECT_EQ(status(90, 10991, 2), QString("%1|1|0|0|checked at save").arg(w.GParam.CertKey));

    type(box(pagesOf(w), "TotalSalary"), "11850000");
    // Cancel neither saves nor closes, and the edit stays pending for the second close below.
    ui::MsgBoxScript::push(ui::Answer::Cancel);
    w.close();
    pump();
    EXPECT_TRUE(w.isVisible());
    EXPECT_TRUE(w.bDirty());

    ui::MsgBoxScript::clear();
    ui::MsgBoxScript::push(ui::Answer::Yes);
    w.close();
    pump();
    EXPECT_FALSE(w.isVisible());
    // The row already exists from the first save, so closing with Yes writes the typed salary into
    // it.
    EXPECT_DOUBLE_EQ(conn()
                         .scalar("SELECT TotalSalary FROM CountyRevenueLimitFormO WHERE SCHOOL_DISTRICT_ID = 10991 "
                                 "AND PERIOD_ID = 2")
                         .toDouble(),
                     11850000);
}

TEST_F(RevLimitWindowTest, AFailedWriteStoresNeitherRowNorStatus) {
    useCounty(2);
    // The trigger fires on inserts only. It works here because the office has no row for period 2,
    // so Save has to insert one.
    conn().execute("CREATE TRIGGER refuse_form_o BEFORE INSERT ON CountyRevenueLimitFormO "
                   "BEGIN SELECT RAISE(ABORT, 'disk full'); END");
    frmCountyRevenueLimitFormO& w = openCounty();
    type(box(pagesOf(w), "EndingBalance"), "131000");
    ui::MsgBoxScript::push(ui::Answer::Ignore);   // the Exception box
    EXPECT_FALSE(w.Save());
    // Stops the test before the element access below if no box was shown.
    ASSERT_FALSE(ui::MsgBoxScript::shown().empty());
    EXPECT_TRUE(ui::MsgBoxScript::shown()[0].text.contains("disk full"));
    EXPECT_EQ(rows("CountyRevenueLimitFormO", 10991, 2), 0);
    // The form row and its status belong together: a status without the row would report a form
    // that was never stored.
    EXPECT_EQ(status(90, 10991, 2), "none");
    EXPECT_TRUE(w.bDirty());
    // The typed value stays in the box after the failure, so the user can try again without typing
    // it anew.
    EXPECT_DOUBLE_EQ(box(pagesOf(w), "EndingBalance")->value(), 131000);
}

// Every value column of both tables has exactly one box and one printed value,
// and the names match the stored columns letter for letter.
TEST_F(RevLimitWindowTest, PagesAndLayoutsCoverEveryColumnOfTheirTable) {
    // The report pointer makes this type movable but not copyable, which is why the forms sit in a
    // plain array and are visited by reference.
    struct Form {
        QString table;
        QList<EntryPageDecl> pages;
        std::unique_ptr<FormReport> report;
    };
    Form forms[] = {
        {"DistrictLimitK12",
         {ctlDistrictLimitK12_1::declaration(), ctlDistrictLimitK12_2::declaration(),
          ctlDistrictLimitK12_3::declaration(), ctlDistrictLimitK12_4::declaration()},
         rptRevenueLimit::districtLimitK12()},
        {"CountyRevenueLimitFormO",
         {ctlCountyRevenueLimitFormO_1::declaration(), ctlCountyRevenueLimitFormO_2::declaration(),
          ctlCountyRevenueLimitFormO_3::declaration()},
         rptRevenueLimit::countyRevenueLimitFormO()},
    };
    // These columns are filled from the context and the certificate, not typed, so they have no
    // box and are left out of the comparison.
    const QSet<QString> keys = {"FISCAL_YEAR", "PERIOD_ID", "COUNTY_ID", "SCHOOL_DISTRICT_ID", "SCHOOL_ID",
                                "CERT_KEY"};
    for (Form& f : forms) {
        SCOPED_TRACE(f.table.toStdString());
        db::Recordset rs;
        // The condition is false for every row, so the query returns only the field list, which is
        // all that is needed.
        rs.open("SELECT * FROM " + f.table + " WHERE 0", conn());
        QStringList stored;
        for (int i = 0; i < rs.fieldCount(); ++i)
            if (!keys.contains(rs.fieldInfo(i).name)) stored << rs.fieldInfo(i).name;
        QStringList onPages;
        for (const EntryPageDecl& p : f.pages)
            for (const EntryLineDecl& l : p.lines)
                for (const EntryBoxDecl& b : l.boxes) onPages << b.column;
        // Sorted lists are compared and not sets, so a column with two boxes fails just as a
        // missing one does.
        QStringList a = stored, b = onPages;
        a.sort();
        b.sort();
        EXPECT_EQ(a, b);
        // The cast is unchecked and relies on both factories building an rptRevenueLimit.
        QStringList printed = static_cast<rptRevenueLimit&>(*f.report).boundColumns();
        printed.sort();
        EXPECT_EQ(printed, a);
        // The cell map names the same columns.
        QStringList mapped;
        db::Recordset ti;
        ti.open("SELECT field_name FROM TABLE_INFO WHERE table_name = ? ORDER BY field_name", conn(),
                {Variant(f.table)});
        for (ti.moveFirst(); !ti.EOF(); ti.moveNext()) mapped << vb::strOrEmpty(ti.value("field_name"));
        // Sorted again although the query orders the names, so that both lists follow the same
        // string order whatever collation the database uses.
        mapped.sort();
        EXPECT_EQ(mapped, a);
    }
}

}  // namespace
