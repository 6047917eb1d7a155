// The county office attendance window on the demo county office with the
// build's validation library: the pages' open and closed boxes, Save with the
// certificate number over the attendance row and its adult education
// allocation, Check/Save with the findings, the printed form with the
// allocation list, the allocation button storing line B-4 High School alone,
// and Delete taking the allocation with the row.
#include "ProgramFolderFixture.h"
#include "TestSupport.h"

#include "edit_check/ServerClient.h"
#include "edit_check/rptErrorLog.h"
#include "entry_screen_services/AddRecordGlobals.h"
#include "entry_screen_services/CertKeys.h"
#include "entry_screen_services/frmNewRec.h"
#include "forms/county_office_attendance/AttCoePages.h"
#include "forms/county_office_attendance/frmAeCoe.h"
#include "forms/county_office_attendance/frmAttCoe.h"
#include "foundation/clsGlobalParam.h"
#include "foundation/clsMyAdoUtils.h"
#include "platform/components/ComponentLoader.h"
#include "platform/db/Recordset.h"
#include "platform/report/Report.h"
#include "platform/ui/MsgBox.h"
#include "platform/ui/NumericBox.h"

#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

#include <memory>
#include <ostream>

using namespace pd;

namespace {

// Five passes, so that events posted while others are handled, such as a layout after a resize,
// are also done before a test reads the boxes.
void pump() {
    for (int i = 0; i < 5; ++i) QApplication::processEvents();
}

// Fixture for two windows that write to one status row: the attendance form and its adult
// education allocation both count under form 26. Each window has its own pointer because some
// tests open the allocation directly and others reach it through the button of the attendance
// window. The database helpers read past both windows.
class AttCoeWindowTest : public test::ProgramFolderTest {
protected:
    void SetUp() override {
        test::ProgramFolderTest::SetUp();
        clsGlobalParam& g = gParam();
        g.BasePath = dir.path();
        g.ReportYear = 2002;
        g.ReportPeriod = 1;
        g.CountyID = 99;
        g.DistrictID = 10991;
        g.SchoolId = 0;
        g.CountyName = "Demo County";
        g.DistrictName = "Demo County Office of Education";
        g.formname = "ATTCOE";
        g.FormNo = 26;
        g.FormDisplayName = "County Office Attendance";
        g.FormDisplayTitle = "County Office of Education Attendance";
        g.FiscalYearText = "FY2002-03";
        g.PeriodText = "P-1";
        g.DistrictType = "Elem";   // no page of this window follows it
        sys::ComponentLoader::setProgramDir(test::builtLibraryDir());
        // The libraries are loaded for the year and period set above. If that fails, the test body
        // does not run.
        ASSERT_TRUE(ComponentStatus(2002, 1));
        report::setPrinterInstalledOverride(0);
        // Counts the previews of findings in place of showing them, so a test can tell a check
        // with findings from one without.
        rptErrorLog::setPreviewHook([this](rptErrorLog&) { ++findingsShown; });

        // Form 95 of the office under two schools, and of another district.
        for (auto [district, school] : {std::pair{10991, 0}, std::pair{10991, 9900021}, std::pair{99202, 0}})
            conn().execute("INSERT INTO LEA_FORMS_STATUS (FORM_NO, COUNTY_ID, SCHOOL_DISTRICT_ID, SCHOOL_ID, "
                           "FISCAL_YEAR, PERIOD_ID, NUM_ERROR, NUM_WARNING, LAST_EDIT_CHECK_DATE) "
                           "VALUES (95, 99, ?, ?, 2002, 1, 4, 2, '2003-01-15 10:00:00')",
                           {Variant(district), Variant(school)});
    }

    // Both windows are destroyed before the hooks, the library folder and the database under them
    // are put back. The hooks hold references to locals of test bodies, so they must not outlast
    // the test.
    void TearDown() override {
        window.reset();
        allocation.reset();
        frmNewRec::setHeadlessHook({});
        // The accessor gives a reference to the stored handler, so assigning nullptr empties it.
        // With no handler the allocation button opens the real window again, which other tests
        // depend on.
        frmAttCoe::allocationWindow() = nullptr;
        FormWindow::headlessHook() = nullptr;
        // The residence last chosen is program-wide: no other test sees ours.
        gResCountyId = gResDistrictId = gNewResCountyId = gNewResDistrictId = 0;
        rptErrorLog::setPreviewHook({});
        setFormReportPreviewHook({});
        report::setPrinterInstalledOverride(-1);
        test::restoreLibraryDir();
        test::ProgramFolderTest::TearDown();
    }

    static db::Connection& conn() { return gAdoUtil().Conn(); }
    // Reads the period at each call, so the queries follow a test that switches gParam() from P-1
    // to P-2 midway.
    static QString periodIs() { return "PERIOD_ID = " + QString::number(gParam().ReportPeriod); }

    // The reference is good until window.reset() or the next open(). The values shown are those
    // stored when the window is built, so a test that changes the table directly opens a new
    // window afterwards.
    frmAttCoe& open() {
        window = std::make_unique<frmAttCoe>();
        window->show();
        pump();
        return *window;
    }

    // Looks through the pages in order and stops at the first that has the column. The result is
    // null when no page has it or when the box is not numeric.
    static ui::NumericBox* box(frmAttCoe& w, const QString& column) {
        for (EntryPage* p : w.pages())
            if (QWidget* b = p->box(column)) return qobject_cast<ui::NumericBox*>(b);
        return nullptr;
    }
    // Gives the column names of the enabled boxes in the page's own order. A box's object name is
    // its column behind a three-character prefix, which mid(3) drops.
    static QStringList openBoxes(EntryPage* p) {
        QStringList out;
        for (QWidget* b : p->boxes())
            if (b->isEnabled()) out << b->objectName().mid(3);
        return out;
    }

    // Reads the stored value of the office's own row, school 0, and nothing that is merely typed
    // in a window. It follows the current period through periodIs().
    Variant stored(const QString& column) {
        return conn().scalar("SELECT " + column + " FROM AttCoe WHERE FISCAL_YEAR = 2002 AND " + periodIs() +
                             " AND COUNTY_ID = 99 AND SCHOOL_DISTRICT_ID = 10991 AND SCHOOL_ID = 0");
    }
    // No filter by school, so rows of another school under the same district count here as well,
    // unlike in stored().
    long count(const QString& table) {
        return conn().scalar("SELECT COUNT(*) FROM " + table + " WHERE SCHOOL_DISTRICT_ID = 10991 AND " + periodIs())
            .toLong();
    }
    // "certificate|records|errors|warnings|checked|modified" of a status row.
    QString status(int form = 26, int district = 10991, int school = 0) {
        // Without arguments this is the office's own form 26. A missing row gives "none" and an
        // emptied one "|||||". The check date stands as text, so "||4|2|1/15/2003 10:00:00 AM|" is
        // a row with 4 errors and 2 warnings that has no certificate, record count or modified
        // date.
        db::Recordset rs;
        rs.open("SELECT * FROM LEA_FORMS_STATUS WHERE FORM_NO = ? AND COUNTY_ID = 99 AND SCHOOL_DISTRICT_ID = ? "
                "AND SCHOOL_ID = ? AND FISCAL_YEAR = 2002 AND " + periodIs(),
                conn(), {Variant(form), Variant(district), Variant(school)});
        if (rs.recordCount() == 0) return "none";
        QStringList parts;
        for (const char* c : {"CERTIFICATE_NUMBER", "NUM_RECORD", "NUM_ERROR", "NUM_WARNING", "LAST_EDIT_CHECK_DATE"})
            parts << vb::strOrEmpty(rs.value(c));
        parts << (rs.value("LAST_MODIFIED_DATE").isNull() ? "" : "modified");
        return parts.join('|');
    }
    QStringList boxTexts() const {
        QStringList out;
        for (const ui::ShownBox& b : ui::MsgBoxScript::shown()) out << b.text;
        return out;
    }

    // Opens the allocation on its own, with no attendance window beneath, for the tests of its
    // rows and of the status that it writes.
    frmAeCoe& openAllocation() {
        allocation = std::make_unique<frmAeCoe>();
        allocation->show();
        pump();
        return *allocation;
    }
    // Add New with the dialog choosing a district of the office's county.
    void addNew(frmAeCoe& w, const QString& district) {
        // The county is left as the dialog has it. The captured district stays valid because the
        // dialog is answered within click(), and the hook is emptied straight after.
        frmNewRec::setHeadlessHook([&](frmNewRec& d) {
            d.dcoRES_SCHOOL_DISTRICT_ID->setText(district);
            d.cmdAddNew_Click();
        });
        w.cmdAddNew->click();
        frmNewRec::setHeadlessHook({});
    }

    std::unique_ptr<frmAttCoe> window;
    std::unique_ptr<frmAeCoe> allocation;
    int findingsShown = 0;
};

TEST_F(AttCoeWindowTest, PagesKeepTheirDesignedStateAndPageBClosesROCPForTheFlaggedOffice) {
    // The expected list comes from the page's declaration minus the two boxes that are closed by
    // design, so a line added to the page is expected to be open without a change here.
    const QStringList pageA = [] {
        QStringList all;
        for (const EntryLineDecl& l : ctlAttCoe_1::declaration().lines)
            for (const EntryBoxDecl& b : l.boxes) all << b.column;
        all.removeAll("SpecializedSchoolsElementary");
        all.removeAll("TechAGNationalResourceElementary");
        return all;
    }();
    // A flag of 0 leaves page B's five boxes open. With -1 the two ROCP boxes, ROCPHigh and
    // ADAIncludedROCPHigh, drop out and three remain.
    struct Case {
        std::int16_t flag;
        QStringList pageB;
    };
    const Case cases[] = {
        {0, {"ROCPHigh", "AdultsCorrectionalFacilitiesHigh", "HandicappedAdultsHigh", "ADAIncludedROCPHigh",
             "ADAIncludedAdultsHigh"}},
        {-1, {"AdultsCorrectionalFacilitiesHigh", "HandicappedAdultsHigh", "ADAIncludedAdultsHigh"}},
    };
    for (const Case& c : cases) {
        // Set before open(), so that the window already finds the flag when it is built.
        gParam().AttCoeBlockRocp = c.flag;
        frmAttCoe& w = open();
        w.resize(900, 700);   // a layout again changes nothing
        pump();
        // The fixed count backs up the comparison below: if the declaration lost a line, the list
        // and the page would shrink together and still agree, but not with 34.
        EXPECT_EQ(openBoxes(w.ctlAttCoe_11).size(), 34);
        // Sorted on both sides, as page A is judged by which boxes are open and not by their
        // order. Pages B and C are compared in page order.
        QStringList shownA = openBoxes(w.ctlAttCoe_11), wantA = pageA;
        shownA.sort();
        wantA.sort();
        EXPECT_EQ(shownA, wantA);
        EXPECT_EQ(openBoxes(w.ctlAttCoe_22), c.pageB) << c.flag;
        EXPECT_EQ(openBoxes(w.ctlAttCoe_33),
                  (QStringList{"GradesKto12CoreInstructionElementary", "Grades712RemedialInstructionElementary",
                               "GradesK4ElemIntensiveElementary", "ADAStudentsonFulltimeIndependentStudyElementary",
                               "GradesKto12CoreInstructionHigh", "Grades712RemedialInstructionHigh",
                               "ApprenticeHoursPursuantHigh", "ADAStudentsonFulltimeIndependentStudyHigh"}));
        // Closed boxes still show the stored values.
        EXPECT_DOUBLE_EQ(box(w, "AdultsHigh")->value(), 30.75);
        EXPECT_DOUBLE_EQ(box(w, "ROCPHigh")->value(), 45.6);
        // Neither loading the values nor laying out the window again may count as an edit, or the
        // user would be asked to save something never typed.
        EXPECT_FALSE(w.bDirty());
        window.reset();
    }

    // Page A's own district-type rule (which this window does not run).
    ctlAttCoe_1 page;
    // A context of its own, so that the district type "high" does not reach the program-wide one.
    // The page is used without a window, since the rule is called directly.
    clsGlobalParam ctx;
    ctx.DistrictType = "high";
    page.SetLEAType(ctx);
    for (const QString& c : openBoxes(&page)) EXPECT_TRUE(c.endsWith("High") || c.contains("High")) << c.toStdString();
    // The loop above would pass on an empty list; the count shows that 18 boxes did stay open.
    EXPECT_EQ(openBoxes(&page).size(), 18);
}

// One record is followed through its life: the later steps rely on the 16 saved and the 5000
// checked before them, and the final delete on both tables still being filled.
TEST_F(AttCoeWindowTest, SaveCheckPrintAndDeleteOverBothTables) {
    frmAttCoe& w = open();
    EXPECT_EQ(w.windowTitle(), "County Office Attendance \\ FY2002-03 \\ P-1 \\ Demo County \\ Demo County Office of "
                               "Education");
    EXPECT_DOUBLE_EQ(box(w, "CountySchoolTuitionFundElementary")->value(), 14.5);
    ui::NumericBox* a1 = box(w, "CountySchoolTuitionFundElementary");
    // Selecting the text first lets the keys replace the stored 14.5. Typing, unlike setting the
    // value, takes the path of a real user, which is what must turn the window dirty.
    a1->setFocus();
    a1->selectAll();
    QTest::keyClicks(a1, "16");
    EXPECT_TRUE(w.bDirty());

    // Save: the row, its key, and one certificate number over both tables.
    ASSERT_TRUE(w.Save());
    EXPECT_FALSE(w.bDirty());
    EXPECT_DOUBLE_EQ(stored("CountySchoolTuitionFundElementary").toDouble(), 16.0);
    const Variant rowKey = stored("CERT_KEY");
    ASSERT_FALSE(rowKey.isNull());
    // The number the form would have with no allocation. The row keys of a table are hashed first,
    // then the table results are hashed together; with a single row in a single table that is a
    // CRC of a CRC, each taken over the number's decimal text.
    const std::int32_t alone = certkey::crc(QString::number(certkey::crc(QString::number(rowKey.toLong()))));
    EXPECT_NE(w.GParam.CertKey, alone);   // the allocation's rows enter it
    // 3 is the attendance row plus the two demo allocation rows. The fifth field is empty because
    // Save records no check.
    EXPECT_EQ(status(), QString::number(w.GParam.CertKey) + "|3|0|0||modified");
    // Form 95 of the office is unchecked under every school; another district's stays.
    EXPECT_EQ(status(95, 10991, 0), "|||||");
    EXPECT_EQ(status(95, 10991, 9900021), "|||||");
    EXPECT_EQ(status(95, 99202, 0), "||4|2|1/15/2003 10:00:00 AM|");

    // Check/Save: 8th-hour hours over the 7th give an error.
    box(w, "Th8hourADAHigh")->setValue(5000);
    // True although the check finds an error: the return value tells that save and check were
    // carried out, and the outcome is read from the log and the status row.
    ASSERT_TRUE(w.CheckSave());
    EXPECT_EQ(findingsShown, 1);
    const long errors = conn().scalar("SELECT COUNT(*) FROM Error_LOG WHERE Table_Name = 'AttCoe' AND "
                                      "Error_Type = 'E'").toLong();
    EXPECT_EQ(errors, 1);
    // Split at the bars: index 1 is the record count, 2 the errors and 4 the check date, whose
    // exact time is not known to the test and is only required to be there.
    const QStringList parts = status().split('|');
    EXPECT_EQ(parts[1], "3");
    EXPECT_EQ(parts[2], "1");
    EXPECT_FALSE(parts[4].isEmpty());

    // Print: the form with the allocation by district of residence.
    QStringList drawn;
    int pages = 0;
    const QString pdf = dir.file("attcoe.pdf");
    // Takes the place of the preview and copies the page count and all drawn texts out of the
    // report, which is within reach only inside the hook.
    setFormReportPreviewHook([&](FormReport& r) {
        pages = r.layout().renderToPdf(pdf);
        drawn = r.layout().drawnTexts();
    });
    ui::MsgBoxScript::clear();
    w.action("mnuFile_Print")->trigger();
    EXPECT_TRUE(boxTexts().isEmpty()) << boxTexts().join('\n').toStdString();
    EXPECT_EQ(pages, 1);
    EXPECT_GT(QFile(pdf).size(), 1000);
    EXPECT_TRUE(drawn.contains("Certificate Number: " + FormatCertKey(w.GParam.CertKey)));
    // ADA amounts print with two decimals, while hours print as whole numbers with a thousands
    // separator, so 16 and 5000 must look different on paper.
    EXPECT_TRUE(drawn.contains("16.00"));
    EXPECT_TRUE(drawn.contains("5,000"));
    EXPECT_TRUE(drawn.contains("Adult Education ADA by District of Residence"));
    // The list is laid out by padding: the district name is filled to 40 characters so that the
    // amounts line up. The spaces are part of the expected text.
    const QString allocationLine = QStringLiteral("Demo County          - ") +
                                   QStringLiteral("Maple Run Elementary School District").leftJustified(40) + "12.50";
    // The drawn texts are joined so that the line is also found when it is drawn as part of a
    // longer text.
    EXPECT_TRUE(drawn.join('\n').contains(allocationLine)) << drawn.join('\n').toStdString();

    // Delete names the allocation; No keeps everything.
    ui::MsgBoxScript::clear();
    // The answer is queued before the call because Delete() asks its question midway. Declining
    // gives false and must leave the one attendance row and both allocation rows.
    ui::MsgBoxScript::push(ui::Answer::No);
    EXPECT_FALSE(w.Delete());
    EXPECT_EQ(boxTexts(), QStringList{"This will delete the Adult Education ADA allocation.\nDo you really want to "
                                      "delete?"});
    EXPECT_EQ(count("AttCoe"), 1);
    EXPECT_EQ(count("AeCoe"), 2);
    // Yes removes the row and its allocation together.
    ui::MsgBoxScript::push(ui::Answer::Yes);
    ASSERT_TRUE(w.Delete());
    EXPECT_EQ(count("AttCoe"), 0);
    EXPECT_EQ(count("AeCoe"), 0);
    EXPECT_EQ(status(), "|||||");
    // With its record gone the window shows empty boxes, and emptying them is not an edit.
    EXPECT_EQ(box(w, "CountySchoolTuitionFundElementary")->value(), 0.0);
    EXPECT_FALSE(w.bDirty());
    ui::MsgBoxScript::clear();
    // The result is left aside, since the message is the point here: a second delete finds nothing
    // and asks nothing.
    w.Delete();
    EXPECT_EQ(boxTexts(), QStringList{"No record(s) to delete"});
}

// The hours lines of this form take whole hours: a decimal, or a text the box
// cannot read, is refused by its line and nothing is stored.
TEST_F(AttCoeWindowTest, HoursAreStoredAsTypedOrTheBoxSaysWhyNot) {
    // One window serves all the cases in turn, so each starts from what the one before it stored
    // or left typed.
    frmAttCoe& w = open();
    ui::NumericBox* c2 = box(w, "Grades712RemedialInstructionElementary");
    ASSERT_NE(c2, nullptr);
    // "5,201" reads as 5201 because the comma parts off three digits. "5,2005" parts off four and
    // is no number, and "5200.5" is a number but not a whole one, so the two refusals give
    // different reasons.
    const struct {
        const char* typed;
        double stored;           // when it reads
        const char* refusal;     // the message, else ""
    } cases[] = {
        {"5200", 5200, ""},
        {"5,201", 5201, ""},
        {"5200.5", 0, "C-2 Grades 7 - 12 Remedial Instruction [E.C. 37252 and E.C. 42239], Elementary: \"5200.5\" "
                      "is not a whole number. The box takes a number of up to 10 digits with no decimals, with no minus "
                      "sign. Nothing was saved."},
        {"5,2005", 0, "C-2 Grades 7 - 12 Remedial Instruction [E.C. 37252 and E.C. 42239], Elementary: \"5,2005\" "
                      "is not a number. The box takes a number of up to 10 digits with no decimals, with no minus "
                      "sign. Nothing was saved."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        // Taken anew in each case: by the time the refused texts are typed the stored value is
        // 5201 from the second case, and that is what must survive.
        const Variant before = stored("Grades712RemedialInstructionElementary");
        // Index 2 is the third page, which holds line C-2. It has to be in front before its box
        // can take the focus.
        w.showPage(2);
        c2->setFocus();
        c2->selectAll();
        QTest::keyClicks(c2, QString::fromLatin1(c.typed));
        ui::MsgBoxScript::clear();
        // An empty refusal marks a text that must be accepted. In a refusal the box also keeps the
        // text as typed, so that the user can correct it.
        if (*c.refusal) {
            EXPECT_FALSE(w.Save());
            EXPECT_EQ(test::shownBoxTexts(), QStringList{QString::fromLatin1(c.refusal)});
            EXPECT_EQ(stored("Grades712RemedialInstructionElementary").toString(), before.toString());
            EXPECT_EQ(c2->text(), QString::fromLatin1(c.typed));
        } else {
            ASSERT_TRUE(w.Save()) << test::shownBoxTexts().join('\n').toStdString();
            EXPECT_DOUBLE_EQ(stored("Grades712RemedialInstructionElementary").toDouble(), c.stored);
        }
    }
}

// The trigger makes SQLite reject the delete of the attendance row alone; allocation rows could
// still go. That both remain shows that the two deletes stand or fall together.
TEST_F(AttCoeWindowTest, ADeleteThatFailsKeepsTheAllocation) {
    conn().execute("CREATE TRIGGER refuse_attcoe BEFORE DELETE ON AttCoe BEGIN SELECT RAISE(ABORT, 'locked'); END");
    frmAttCoe& w = open();
    // Two answers in the order of the questions: Yes to the confirmation, then Ignore to the error
    // box that the failed delete brings up.
    ui::MsgBoxScript::pushMany({ui::Answer::Yes, ui::Answer::Ignore});
    EXPECT_FALSE(w.Delete());
    EXPECT_EQ(count("AttCoe"), 1);
    EXPECT_EQ(count("AeCoe"), 2);   // one transaction: the allocation stays with the row
}

// A function stands in for the allocation window and writes its rows straight into the table. What
// is tested is the attendance window's part after the visit: adding up the amounts and storing
// line B-4 without the user's other edits.
TEST_F(AttCoeWindowTest, TheAllocationButtonStoresLineB4Alone) {
    int visits = 0;
    frmAttCoe::allocationWindow() = [&](clsGlobalParam& ctx, QWidget*) {
        ++visits;
        EXPECT_EQ(ctx.DistrictID, 10991);
        // The allocation window adds two districts, one with an empty amount.
        conn().execute("INSERT INTO AeCoe (COUNTY_ID, SCHOOL_DISTRICT_ID, FISCAL_YEAR, PERIOD_ID, SCHOOL_ID, "
                       "RES_COUNTY_ID, RES_SCHOOL_DISTRICT_ID, ADA) VALUES (99, 10991, 2002, 1, 0, 99, 99202, 7.25), "
                       "(99, 10991, 2002, 1, 0, 99, 99204, NULL)");
        // A row of another school of the office does not count.
        conn().execute("INSERT INTO AeCoe (COUNTY_ID, SCHOOL_DISTRICT_ID, FISCAL_YEAR, PERIOD_ID, SCHOOL_ID, "
                       "RES_COUNTY_ID, RES_SCHOOL_DISTRICT_ID, ADA) VALUES (99, 10991, 2002, 1, 9900021, 99, 99202, 99)");
        // Each row saved there carries its key.
        db::Recordset added;
        // Batch locking is set before opening, so that changes are held in the recordset until
        // updateBatch() sends them.
        added.lockType = db::LockType::BatchOptimistic;
        // The empty key picks out the rows just inserted. Their keys are needed because the
        // certificate number is built from the stored row keys.
        added.open("SELECT * FROM AeCoe WHERE CERT_KEY IS NULL", conn());
        added.disconnect();
        certkey::setKeys("AeCoe", added, false);
        // The recordset was cut off from its connection above, so the one to write through is
        // named here.
        added.updateBatch(&conn());
    };

    // Without a stored row the allocation does not open.
    conn().execute("DELETE FROM AttCoe");
    frmAttCoe& empty = open();
    empty.cmdAdultEd->click();
    EXPECT_EQ(boxTexts(), QStringList{"Attendance COE data must be saved before access to Adult Education ADA "
                                      "allocation is allowed."});
    EXPECT_EQ(visits, 0);
    ASSERT_TRUE(empty.Save());
    // Gives the saved empty record a known amount behind the window's back. The window is then
    // closed, so that the next one reads 14.5 as the stored value to compare with the unsaved 99.
    conn().execute("UPDATE AttCoe SET CountySchoolTuitionFundElementary = 14.5");
    window.reset();

    frmAttCoe& w = open();
    EXPECT_EQ(w.cmdAdultEd->text(), "&Adult Ed. Allocation");
    box(w, "CountySchoolTuitionFundElementary")->setValue(99);   // an edit the user has not saved
    ui::MsgBoxScript::clear();
    w.cmdAdultEd->click();
    EXPECT_EQ(visits, 1);
    EXPECT_TRUE(boxTexts().isEmpty()) << boxTexts().join('\n').toStdString();
    // The empty amount adds 0, and the 99 of the other school stays out; with it the sum would be
    // 137.
    EXPECT_DOUBLE_EQ(box(w, "AdultsHigh")->value(), 38.0);   // 12.5 + 18.25 + 7.25 + 0
    EXPECT_DOUBLE_EQ(stored("AdultsHigh").toDouble(), 38.0);
    // The unsaved 99 must not slip into the table along with B-4. It stays in its box, and the
    // window stays dirty, until the user saves or cancels.
    EXPECT_DOUBLE_EQ(stored("CountySchoolTuitionFundElementary").toDouble(), 14.5);
    EXPECT_TRUE(w.bDirty());
    EXPECT_DOUBLE_EQ(box(w, "CountySchoolTuitionFundElementary")->value(), 99.0);
    // value(1) gives an empty text if the status has no second field, so a missing row fails the
    // comparison and does not stop the program.
    EXPECT_EQ(status().split('|').value(1), "5");   // the row and four allocation rows
    EXPECT_EQ(status(95, 10991, 9900021), "|||||");

    // Cancel shows the stored row again, B-4 included.
    w.Cancel();
    EXPECT_DOUBLE_EQ(box(w, "CountySchoolTuitionFundElementary")->value(), 14.5);
    EXPECT_DOUBLE_EQ(box(w, "AdultsHigh")->value(), 38.0);
}

}  // namespace

namespace {

// Runs the allocation from an empty period to full and back to empty, checking at each turn what
// form 26's shared status row and line B-4 make of it.
TEST_F(AttCoeWindowTest, TheAllocationWindowKeepsOneRowPerDistrictOfResidenceInForm26) {
    // P-1: the demo allocation, one row per district of residence.
    frmAeCoe& demo = openAllocation();
    EXPECT_EQ(demo.windowTitle(), "Adult Education COE");
    EXPECT_EQ(demo.Text2->text(), "1 of 2");
    EXPECT_EQ(demo.residence->RES_SCHOOL_DISTRICT_ID(), "99201");
    EXPECT_EQ(demo.residence->LBLRESSCHOOLDISTNAME->text(), "Maple Run Elementary School District");
    EXPECT_DOUBLE_EQ(demo.ctlAeCoe_11->ADA(), 12.5);
    allocation.reset();

    // P-2, from the start: the attendance row first, then two districts.
    gParam().ReportPeriod = 2;
    // The attendance row comes first, as the allocation belongs to it and is counted with it under
    // form 26. P-2 starts without allocation rows, so the counts below are this test's own.
    ASSERT_TRUE(open().Save());
    window.reset();
    frmAeCoe& w = openAllocation();
    EXPECT_EQ(w.Text2->text(), " 0 of 0 ");
    for (auto [district, ada] : {std::pair{"Maple Run Elementary School District", "10.5"},
                                 std::pair{"Willowbend Unified School District", "20"}}) {
        ui::MsgBoxScript::clear();
        addNew(w, district);
        // Stops here if the dialog refused the district, since the keys typed next would otherwise
        // go into some other row or none.
        ASSERT_TRUE(w.bNewRecord()) << boxTexts().join('\n').toStdString();
        w.ctlAeCoe_11->box("ADA")->setFocus();
        QTest::keyClicks(w.ctlAeCoe_11->box("ADA"), ada);
        ASSERT_TRUE(w.Save());
    }
    EXPECT_EQ(w.Text2->text(), "2 of 2");
    // The two rows of P-1 are still in the table but are left out, because count() filters by the
    // current period.
    EXPECT_EQ(count("AeCoe"), 2);
    EXPECT_EQ(conn().scalar("SELECT ResSchoolDistName FROM AeCoe WHERE PERIOD_ID = 2 AND RES_SCHOOL_DISTRICT_ID = 99203")
                  .toString(),
              "Willowbend Unified School District");
    EXPECT_EQ(conn().scalar("SELECT ResCountyName FROM AeCoe WHERE PERIOD_ID = 2 AND RES_SCHOOL_DISTRICT_ID = 99203")
                  .toString(),
              "Demo County");
    // Form 26's status: the attendance row and the two allocation rows.
    const QStringList afterAdd = status().split('|');
    EXPECT_EQ(afterAdd[1], "3");

    // A district already allocated is refused by the dialog.
    ui::MsgBoxScript::clear();
    // Add New is refused here, so the hook goes on to cancel, as a user would have to, and the
    // dialog ends without a new record.
    frmNewRec::setHeadlessHook([&](frmNewRec& d) {
        d.dcoRES_SCHOOL_DISTRICT_ID->setText("Willowbend Unified School District");
        d.cmdAddNew_Click();
        d.cmdCancel_Click();
    });
    w.cmdAddNew->click();
    frmNewRec::setHeadlessHook({});
    EXPECT_TRUE(boxTexts().contains("Record already exists for this selection")) << boxTexts().join('\n').toStdString();
    EXPECT_FALSE(w.bNewRecord());

    // Closing the allocation from the attendance window puts its total into B-4.
    allocation.reset();
    frmAttCoe& att = open();
    // An empty handler acts as an allocation window that is opened and closed without changes. The
    // total is still taken from the table: 10.5 + 20 = 30.5.
    frmAttCoe::allocationWindow() = [](clsGlobalParam&, QWidget*) {};
    att.cmdAdultEd->click();
    EXPECT_DOUBLE_EQ(stored("AdultsHigh").toDouble(), 30.5);
    window.reset();

    // Deleting allocation rows keeps form 26's status: the last one leaves the
    // attendance row alone in the certificate number.
    frmAeCoe& again = openAllocation();
    // One confirmation per row. The index in the message tells which of the two deletes failed.
    for (int i = 0; i < 2; ++i) {
        ui::MsgBoxScript::push(ui::Answer::Yes);
        ASSERT_TRUE(again.Delete()) << i;
    }
    EXPECT_EQ(count("AeCoe"), 0);
    EXPECT_EQ(count("AttCoe"), 1);
    const QStringList afterDelete = status().split('|');
    // Only the attendance row is left to count. Unlike a delete in the attendance window, which
    // empties the status, this one must leave it filled in and stamped as modified.
    EXPECT_EQ(afterDelete[1], "1");
    EXPECT_FALSE(afterDelete[5].isEmpty());
    // With no allocation rows the number falls back to the attendance row's key hashed twice, once
    // for its table and once for the form.
    const std::int32_t alone = certkey::crc(QString::number(certkey::crc(QString::number(stored("CERT_KEY").toLong()))));
    EXPECT_EQ(afterDelete[0], QString::number(alone));
}

// The status is compared before and after a save that the database refuses. A status written ahead
// of the rows, or apart from them, would show here as a changed certificate number or date.
TEST_F(AttCoeWindowTest, AFailedAllocationWriteStoresNoStatus) {
    const QString before = status();
    conn().execute("CREATE TRIGGER refuse_aecoe BEFORE UPDATE ON AeCoe BEGIN SELECT RAISE(ABORT, 'locked'); END");
    frmAeCoe& w = openAllocation();
    w.ctlAeCoe_11->box("ADA")->setFocus();
    QTest::keyClicks(w.ctlAeCoe_11->box("ADA"), "9");
    // Answers the error box that the trigger's refusal brings up. The typed amount then stays in
    // the window as unsaved.
    ui::MsgBoxScript::push(ui::Answer::Ignore);
    EXPECT_FALSE(w.Save());
    EXPECT_TRUE(w.bDirty());
    EXPECT_EQ(status(), before);
    EXPECT_DOUBLE_EQ(conn().scalar("SELECT ADA FROM AeCoe WHERE RES_SCHOOL_DISTRICT_ID = 99201").toDouble(), 12.5);
}

TEST_F(AttCoeWindowTest, ASaveInTheAllocationWindowKeepsWhatIsTypedBeneath) {
    frmAttCoe& w = open();
    // ASSERT_NE needs a function that returns nothing, and on failure it leaves just this lambda,
    // not the test around it.
    auto typeInto = [](QWidget* b, const QString& text) {
        ASSERT_NE(b, nullptr);
        b->setFocus();
        qobject_cast<ui::NumericBox*>(b)->selectAll();
        QTest::keyClicks(b, text);
    };
    typeInto(box(w, "CountySchoolTuitionFundElementary"), "123");   // line A-1, stored 14.5
    ASSERT_TRUE(w.bDirty());
    int visits = 0;
    // Here the button opens the real allocation window, and the hook plays the user inside it. Any
    // form window could arrive at this hook, so its type is checked before use.
    FormWindow::headlessHook() = [&](FormWindow& opened) {
        auto* allocation = qobject_cast<frmAeCoe*>(&opened);
        ASSERT_NE(allocation, nullptr);
        ++visits;
        typeInto(allocation->ctlAeCoe_11->box("ADA"), "20");   // the first district's 12.5
        ASSERT_TRUE(allocation->Save());
        // Closing ends the visit, after which the attendance window takes over the new total. The
        // save has to come first, because that total is read from the stored rows.
        allocation->close();
    };
    w.cmdAdultEd->click();
    EXPECT_EQ(visits, 1);
    EXPECT_DOUBLE_EQ(box(w, "CountySchoolTuitionFundElementary")->value(), 123.0);
    EXPECT_TRUE(w.bDirty());
    EXPECT_DOUBLE_EQ(box(w, "AdultsHigh")->value(), 38.25);   // 20 + 18.25
    EXPECT_DOUBLE_EQ(stored("AdultsHigh").toDouble(), 38.25);
    // Three states side by side: the typed 123 is still only on screen, the table keeps 14.5, and
    // B-4 is already the same in both.
    EXPECT_DOUBLE_EQ(stored("CountySchoolTuitionFundElementary").toDouble(), 14.5);

    // The hook refers to locals of this test, so it is emptied as soon as the visit is over. The
    // ordinary save below then stores the 123 and must not put an older B-4 back.
    FormWindow::headlessHook() = nullptr;
    ASSERT_TRUE(w.Save());
    EXPECT_DOUBLE_EQ(stored("CountySchoolTuitionFundElementary").toDouble(), 123.0);
    EXPECT_DOUBLE_EQ(stored("AdultsHigh").toDouble(), 38.25);
    EXPECT_FALSE(w.bDirty());
}

// No handler and no hook are set, so this covers the button's own path to the real window.
TEST_F(AttCoeWindowTest, TheButtonOpensTheAllocationAndStoresItsTotal) {
    frmAttCoe& w = open();
    // Takes away the 18.25 of district 99203 behind the window's back, leaving 12.5 as the total.
    // The record count drops to 2: the attendance row and one allocation row.
    conn().execute("DELETE FROM AeCoe WHERE RES_SCHOOL_DISTRICT_ID = 99203");
    w.cmdAdultEd->click();   // headless: the allocation window shows and closes at once
    EXPECT_DOUBLE_EQ(box(w, "AdultsHigh")->value(), 12.5);
    EXPECT_DOUBLE_EQ(stored("AdultsHigh").toDouble(), 12.5);
    EXPECT_EQ(status().split('|').value(1), "2");
}

}  // namespace
