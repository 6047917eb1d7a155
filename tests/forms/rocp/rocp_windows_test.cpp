// The ROC/P windows on the demo county with the build's validation library:
// the small high school form as the high school district's user (reminder,
// Add New through the add-record dialog, Save, Check/Save behind the district
// attendance form, the finding over 350, print and delete), the attendance
// prerequisite by user group, the ROC/P district form (checked at save, one
// page per row), the type look-up and the pages' tag-word SetLEAType.
#include "entry_screen_services/FormValueRules.h"
#include "forms/rocp/program_forms_fixture.h"

#include "forms/rocp/RocpPages.h"
#include "forms/rocp/TagWordLeaType.h"
#include "forms/rocp/frmRocpDistrict.h"
#include "forms/rocp/frmRocpSchool.h"
#include "entry_screen_services/AddRecordGlobals.h"
#include "entry_screen_services/PageCopy.h"
#include "platform/ui/NumericBox.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

using namespace pd;

namespace {

// Every test here runs in the demo county, fiscal year 2002, period 1. The class adds the session
// of a high school district's user and a writer of status rows, which lets a test put another form
// into a passed, failed or unchecked state without opening that form's window.
class RocpWindowsTest : public test::ProgramFormsTest {
protected:
    // The session's ROC/P type is 3, while the type look-up gives 1 for ROC/P 99601 in 2002. The
    // row saved under this session is expected to hold 1, so the two sources can be told apart.
    void districtUser() {
        lea(99202, 3, 95, "ROCPSCHOOL", "ROC/P Small High Schools", "Ridgecrest Union High School District");
        gParam().RocpId = 99601;
        gParam().RocpType = 3;
    }
    // The cast gives null for an entry box of another kind, and the callers use the result
    // directly, so pass numeric columns of the page only.
    ui::NumericBox* box(EntryPage* page, const char* column) {
        return qobject_cast<ui::NumericBox*>(page->box(QString::fromLatin1(column)));
    }
    // With its defaults this writes a passed form: one record, no errors, and a check date equal
    // to the modification date. A null date pointer is stored as SQL NULL. The warning count is
    // fixed at 3, so the passing cases also show that warnings do not block the check.
    static void passForm(int form, int district, const char* checked = "2003-01-15 10:00:00",
                         const char* modified = "2003-01-15 10:00:00", const Variant& errors = Variant(0),
                         const Variant& records = Variant(1)) {
        // Repeated calls for one form and district must leave a single row. The delete names no
        // year or period, so rows of other periods go as well.
        conn().execute("DELETE FROM LEA_FORMS_STATUS WHERE FORM_NO = ? AND SCHOOL_DISTRICT_ID = ?",
                       {Variant(form), Variant(district)});
        // The records value is bound before the errors value, the reverse of the parameter order
        // above.
        conn().execute("INSERT INTO LEA_FORMS_STATUS (FORM_NO, COUNTY_ID, SCHOOL_DISTRICT_ID, SCHOOL_ID, FISCAL_YEAR, "
                       "PERIOD_ID, NUM_RECORD, NUM_ERROR, NUM_WARNING, LAST_EDIT_CHECK_DATE, LAST_MODIFIED_DATE) "
                       "VALUES (?, 99, ?, 0, 2002, 1, ?, ?, 3, ?, ?)",
                       {Variant(form), Variant(district), records, errors,
                        checked ? Variant(QString::fromLatin1(checked)) : Variant::null(),
                        modified ? Variant(QString::fromLatin1(modified)) : Variant::null()});
    }
};

// One window lives through the whole test and each step builds on the one before: the row added
// first is the one checked, corrected, printed and finally deleted.
TEST_F(RocpWindowsTest, SmallHighSchoolFormAsTheDistrictsUser) {
    districtUser();
    // The district's attendance form as never saved.
    conn().execute("DELETE FROM LEA_FORMS_STATUS WHERE FORM_NO = 21 AND SCHOOL_DISTRICT_ID = 99202");
    frmRocpSchool w;
    w.show();
    test::pump();
    EXPECT_EQ(boxTexts(), (QStringList{"If you change the Attendance School District data, \nyou must revalidate Small "
                                       "High School ROC/P ADA/Service Allocation",
                                       "Click Add New to add a new record"}));
    // The form has no row yet, so the counter is at zero and the page stays disabled until Add New
    // creates a record.
    EXPECT_EQ(w.Text2->text(), " 0 of 0 ");
    EXPECT_FALSE(w.ctlRocpSchool_11->isEnabled());

    // Add New: the dialog offers the district's ROC/P and the district; the user picks the school.
    frmNewRec::setHeadlessHook([](frmNewRec& d) {
        d.dcoSCHOOL->setText("Pine Flat High");
        d.cmdAddNew_Click();
    });
    w.cmdAddNew->click();
    // The empty hook is put back at once so that this lambda answers no later dialog.
    frmNewRec::setHeadlessHook({});
    // A fatal assertion, because everything below works on the new record.
    ASSERT_TRUE(w.bNewRecord());
    ctlRocpSchool_1* page = w.ctlRocpSchool_11;
    EXPECT_EQ(page->header->lblROP->text(), "99601");
    EXPECT_EQ(page->RopName(), "Tri-Valley Regional Occupational Program");
    EXPECT_EQ(page->SDName(), "Ridgecrest Union High School District");
    EXPECT_EQ(page->header->lblSchool->text(), "9900016");
    EXPECT_EQ(page->SchoolName(), "Pine Flat High");
    EXPECT_EQ(w.Text2->text(), "1 of 1");

    // 351.5 lies above the limit of 350. Save accepts it all the same; only the later Check/Save
    // reports it.
    box(page, "TotalGrades9to12ADASmallHighSchool")->setValue(351.5);
    box(page, "ConcurrentlyEnrolledAnnualROCPADASmallHighSchool")->setValue(12);
    ASSERT_TRUE(w.Save());
    // %1 takes the expression to read. The query filters on neither ROC/P nor school, so it relies
    // on the district having a single row in the period.
    const QString row = "SELECT %1 FROM RocpSchool WHERE SCHOOL_DISTRICT_ID = 99202 AND PERIOD_ID = 1";
    // The last part is the type: 1 as the look-up gives it, not the 3 held in the session.
    EXPECT_EQ(conn().scalar(row.arg("ROP || '/' || ROP_DISTRICT || '/' || SCHOOL_ID || '/' || ROCPTYPE")).toString(),
              "99601/99202/9900016/1");
    EXPECT_EQ(conn().scalar(row.arg("HIGHSCHOOL")).toString(), "Pine Flat High");
    EXPECT_FALSE(conn().scalar(row.arg("CERT_KEY")).isNull());
    // The fifth part is empty: on this form a plain Save records the modification but no check.
    EXPECT_EQ(status(95, 99202), QString::number(w.GParam.CertKey) + "|1|0|0||modified");

    // Check/Save before the district attendance form passed: saved, not checked.
    // A county office attendance row of the district is not the district's test.
    passForm(26, 99202);
    ui::MsgBoxScript::clear();
    // The result is true although no check ran, so it cannot tell whether the check took place.
    // The messages, the findings count and the status row show that.
    EXPECT_TRUE(w.CheckSave());
    EXPECT_EQ(boxTexts(), QStringList{"No records in Attendance School District.\nCannot process edit check(s) now."});
    EXPECT_EQ(findingsShown, 0);
    EXPECT_FALSE(status(95, 99202).contains("checked"));
    // No errors and one record, but the check at 09:00 is older than the change at 10:00, so the
    // form counts as not passed.
    passForm(21, 99202, "2003-01-15 09:00:00", "2003-01-15 10:00:00");
    ui::MsgBoxScript::clear();
    EXPECT_TRUE(w.CheckSave());
    EXPECT_EQ(boxTexts(),
              QStringList{"Attendance School District has not passed the edit check process.\nCannot process edit "
                          "check(s) now."});

    // Once it has passed: the finding over 350, then none after the correction.
    passForm(21, 99202);
    EXPECT_TRUE(w.CheckSave());
    EXPECT_EQ(findingsShown, 1);
    EXPECT_EQ(count("SELECT COUNT(*) FROM Error_LOG WHERE Table_Name = 'RocpSchool' AND Error_Msg = "
                    "'ADA must be less than or equal to 350'"),
              1);
    // Sections 1 to 4 leave out the certificate number in front and the modification mark at the
    // end. What remains is records, errors, warnings and the check mark, here one record with one
    // error.
    EXPECT_EQ(status(95, 99202).section('|', 1, 4), "1|1|0|checked");
    // The existing record is edited, so the record count stays at 1 while the error count falls
    // back to 0.
    box(page, "TotalGrades9to12ADASmallHighSchool")->setValue(300);
    EXPECT_TRUE(w.CheckSave());
    EXPECT_EQ(status(95, 99202).section('|', 1, 4), "1|0|0|checked");

    // Print: a page for the row, the row's own school.
    int pages = 0;
    // Triggering the menu action covers its connection to the print code as well as the printout.
    const QStringList drawn = printed([&] { w.action("mnuFile_Print")->trigger(); }, &pages);
    EXPECT_EQ(pages, 1);
    for (const char* text : {"99601", "Tri-Valley Regional Occupational Program", "9900016", "Pine Flat High",
                             "300.00", "12.00", "Small High School"})
        EXPECT_TRUE(drawn.contains(QString::fromLatin1(text))) << text;

    // Help follows the user group: the district's topic.
    EXPECT_EQ(frmRocpSchool::declaration().helpTopics, std::vector<std::int32_t>{67});

    // Delete the only row: the status row is emptied.
    ui::MsgBoxScript::clear();
    // Delete asks for confirmation, so the answer has to be queued before the call.
    ui::MsgBoxScript::push(ui::Answer::Yes);
    ASSERT_TRUE(w.Delete());
    EXPECT_EQ(count("SELECT COUNT(*) FROM RocpSchool WHERE PERIOD_ID = 1"), 0);
    // Five bars separate six empty parts. The status row itself is still there, since a missing
    // row would read "none".
    EXPECT_EQ(status(95, 99202), "|||||");
    w.close();
    // Both values are program-wide, so closing the window has to reset them or the next window
    // would start with them.
    EXPECT_EQ(gNewRocpType, 0);
    EXPECT_FALSE(gFormActivated);
}

// The prerequisite is called directly with a context of its own, without a window. An empty text
// means the edit check may go on; any other text is the message that stops it.
TEST_F(RocpWindowsTest, AttendancePrerequisiteByUserGroup) {
    clsGlobalParam ctx;
    ctx.ReportYear = 2002;
    ctx.ReportPeriod = 1;
    ctx.CountyID = 99;
    ctx.DistrictID = 99202;
    const QString tail = "\nCannot process edit check(s) now.";
    const QString noSd = "No records in Attendance School District." + tail;
    const QString notSd = "Attendance School District has not passed the edit check process." + tail;
    const QString noCoe = "No records in Attendance COE." + tail;
    const QString notCoe = "Attendance COE has not passed the edit check process." + tail;
    // One row of the table. Null date pointers become NULL dates in the status row, and the errors
    // and records are variants so that a case can store NULL there too.
    struct Case {
        const char* name;
        int group;
        int form;   // the status row written (0: none)
        const char* checked;
        const char* modified;
        Variant errors;
        Variant records;
        QString expected;
    };
    const Variant null = Variant::null();
    // The user group picks the form: group 3 is tested on form 21 and group 2 on form 26, and the
    // other form's row does not count. Zero or NULL records give the "No records" text. Errors
    // above zero, NULL errors, a missing check date or a check older than the change give "has not
    // passed". A missing change date passes if a check date is there.
    const std::vector<Case> cases = {
        {"district, no row", 3, 0, nullptr, nullptr, null, null, noSd},
        {"district, form 26 only", 3, 26, "2003-01-15", "2003-01-15", Variant(0), Variant(1), noSd},
        {"district, passed", 3, 21, "2003-01-15", "2003-01-15", Variant(0), Variant(1), ""},
        {"district, no records", 3, 21, "2003-01-15", "2003-01-15", Variant(0), Variant(0), noSd},
        {"district, null records", 3, 21, "2003-01-15", "2003-01-15", Variant(0), null, noSd},
        {"district, errors", 3, 21, "2003-01-15", "2003-01-15", Variant(2), Variant(1), notSd},
        {"district, null errors", 3, 21, "2003-01-15", "2003-01-15", null, Variant(1), notSd},
        {"district, never checked", 3, 21, nullptr, "2003-01-15", Variant(0), Variant(1), notSd},
        {"district, changed since", 3, 21, "2003-01-14", "2003-01-15", Variant(0), Variant(1), notSd},
        {"district, no change date", 3, 21, "2003-01-14", nullptr, Variant(0), Variant(1), ""},
        {"county office, form 21 only", 2, 21, "2003-01-15", "2003-01-15", Variant(0), Variant(1), noCoe},
        {"county office, passed", 2, 26, "2003-01-15", "2003-01-15", Variant(0), Variant(1), ""},
        {"county office, errors", 2, 26, "2003-01-15", "2003-01-15", Variant(1), Variant(1), notCoe},
    };
    for (const Case& c : cases) {
        // passForm clears only the form it writes, so both forms are emptied here; otherwise the
        // row of an earlier case could decide a later one.
        conn().execute("DELETE FROM LEA_FORMS_STATUS WHERE FORM_NO IN (21, 26)");
        if (c.form) passForm(c.form, 99202, c.checked, c.modified, c.errors, c.records);
        ctx.UserGroup = static_cast<std::int16_t>(c.group);
        EXPECT_EQ(rocp::attendancePrerequisite(conn(), ctx), c.expected) << c.name;
    }
}

TEST_F(RocpWindowsTest, DistrictFormIsCheckedAtSaveAndPrintsAPagePerRow) {
    // A negative allocation, as the printout shows it in parentheses: no box
    // holds the program's own write of it to a sign.
    setEntryBoxSource([](const QString&, const QString&) { return std::optional<EntryBox>(); });
    // The destructor restores the box source even when a failed ASSERT leaves the test early. It
    // is declared before the window, so it runs after the window is destroyed.
    struct Reset {
        ~Reset() { setEntryBoxSource({}); }
    } reset;
    lea(10991, 2, 94, "ROCPDISTRICT", "County, Joint Powers and School District ROC/P",
        "Demo County Office of Education");
    frmRocpDistrict w;
    w.show();
    test::pump();
    EXPECT_TRUE(boxTexts().isEmpty());
    EXPECT_EQ(w.Text2->text(), "1 of 1");
    EXPECT_EQ(w.ctlRocpDistrict_11->header->lblROP->text(), "99601");
    EXPECT_EQ(w.ctlRocpDistrict_11->SDName(), "Ridgecrest Union High School District");
    EXPECT_DOUBLE_EQ(w.ctlRocpDistrict_11->AllocatedADA(), 40.25);
    // This form is checked inside Save, so its check button stays disabled, before and after the
    // save, and CheckSave below returns false.
    EXPECT_FALSE(w.cmdEditCheck->isEnabled());

    frmNewRec::setHeadlessHook([](frmNewRec& d) {
        // In this form's dialog the box named for the county takes the ROC/P and the box named for
        // the school district takes the member district.
        d.dcoRES_COUNTY_ID->setText("Tri-Valley Regional Occupational Program");
        d.dcoRES_SCHOOL_DISTRICT_ID->setText("Willowbend Unified School District");
        d.cmdAddNew_Click();
    });
    w.cmdAddNew->click();
    frmNewRec::setHeadlessHook({});
    ASSERT_TRUE(w.bNewRecord());
    // The counter already includes the new record, though it is not saved yet.
    EXPECT_EQ(w.Text2->text(), "2 of 2");
    w.ctlRocpDistrict_11->box("AllocatedADA")->setFocus();
    qobject_cast<ui::NumericBox*>(w.ctlRocpDistrict_11->box("AllocatedADA"))->setValue(-12.5);
    ASSERT_TRUE(w.Save());
    // District 99203 is the one picked by name in the dialog. The row stores both names beside the
    // ids, and school 0.
    EXPECT_EQ(conn().scalar("SELECT ROPNAME || '/' || ROPDISTNAME || '/' || SCHOOL_ID FROM RocpDistrict WHERE "
                            "ROP_DISTRICT = 99203").toString(),
              "Tri-Valley Regional Occupational Program/Willowbend Unified School District/0");
    // Save alone leaves the check mark, unlike on the school form. The count of 2 is the row that
    // was there at opening plus the new one.
    EXPECT_EQ(status(94, 10991), QString::number(w.GParam.CertKey) + "|2|0|0|checked|modified");
    // Equal dates matter because a check date older than the modification date would read as
    // changed since the check.
    EXPECT_TRUE(checkedAtModification(94, 10991));
    EXPECT_FALSE(w.cmdEditCheck->isEnabled());
    EXPECT_FALSE(w.CheckSave());

    int pages = 0;
    const QStringList drawn = printed([&] { w.action("mnuFile_Print")->trigger(); }, &pages);
    // The two rows give two pages: the existing allocation of 40.25 and the new -12.5, drawn as
    // (12.50).
    EXPECT_EQ(pages, 2);
    EXPECT_TRUE(drawn.contains("(12.50)"));
    EXPECT_TRUE(drawn.contains("40.25"));
    EXPECT_TRUE(drawn.contains("ROCP DISTRICT"));
    EXPECT_EQ(frmRocpDistrict::declaration().helpTopics, std::vector<std::int32_t>{104});
}

// Zero is the answer for no match: the id is right but the year is not, or the id belongs to a
// district.
TEST_F(RocpWindowsTest, TypeLookUpBindsTheIdAndTheYear) {
    EXPECT_EQ(rocp::getROCPType(99601, 2002), 1);
    EXPECT_EQ(rocp::getROCPType(99601, 2003), 0);
    EXPECT_EQ(rocp::getROCPType(99202, 2002), 0);   // a district, not a ROC/P
}

// Pages are built here without a window, so the key setters and the names they look up are tested
// alone.
TEST_F(RocpWindowsTest, PagesKeysAndTagWordLeaType) {
    ctlRocpSchool_1 page;
    // A one-digit key is padded to two digits, while the empty key further down stays empty
    // instead of becoming zeros. No ROC/P has the key 05, so the name is empty.
    page.setROP("5");
    EXPECT_EQ(page.ROP(), "05");
    EXPECT_EQ(page.RopName(), "");
    page.setROP_DISTRICT("10991");   // a county office is named
    EXPECT_EQ(page.ROP_DISTRICT(), "10991");
    EXPECT_EQ(page.SDName(), "Demo County Office of Education");
    page.setROPSchool("9900015");    // a charter school is not
    EXPECT_EQ(page.SchoolName(), "");
    page.setROPSchool("1 OR 1=1");   // no whole number: no name
    EXPECT_EQ(page.SchoolName(), "");
    page.setROP("");
    EXPECT_EQ(page.ROP(), "");

    // The second page: placed nowhere, reads the program-wide residence (none
    // chosen; earlier windows may have left one).
    gResCountyId = 0;
    ctlRocpSchool_2 second;
    EXPECT_EQ(second.RES_COUNTY_ID(), "0");
    second.setEstimatedAnnualADA(12);
    EXPECT_DOUBLE_EQ(second.EstimatedAnnualADA(), 12);

    // The tag-word form on labels of its own.
    tagword::yearTexts() = {[](const QString& t, std::int32_t y) { return QString(t).replace("$year$", QString::number(y)); },
                            {}, {}};
    // The caption gets no tag; only its text is changed, by the first of the year functions, which
    // turns $year$ into 2002.
    QLabel disabled, high, elem, caption("Fiscal year $year$");
    setControlTag(&disabled, "disabled");
    setControlTag(&high, "high");
    setControlTag(&elem, "elem");
    clsGlobalParam ctx;
    ctx.ReportYear = 2002;
    ctx.DistrictType = "Elem";
    // With the district type Elem the label tagged elem stays enabled and the one tagged high is
    // disabled. The tag disabled switches its label off.
    tagword::SetLEAType({&disabled, &high, &elem, &caption}, ctx);
    EXPECT_FALSE(disabled.isEnabled());
    EXPECT_FALSE(high.isEnabled());
    EXPECT_TRUE(elem.isEnabled());
    EXPECT_EQ(caption.text(), "Fiscal year 2002");
    EXPECT_EQ(tagword::spanWord("ELEMENTARY"), "");
    // The year functions are shared state reached by reference, so they are emptied again for the
    // tests that follow.
    tagword::yearTexts() = {};
}

}  // namespace
