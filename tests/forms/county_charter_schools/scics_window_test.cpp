// The county-operated charter schools window on the demo county-operated
// charter school with the build's server libraries: the three pages as
// declared, then a new user's round (values on every page, Save with the C-10
// totals, Check/Save with a finding and clean, Print, Delete), a save that
// fails storing nothing, and the demo row.
#include "ProgramFolderFixture.h"
#include "TestSupport.h"

#include "edit_check/ServerClient.h"
#include "edit_check/rptErrorLog.h"
#include "entry_screen_services/CertKeys.h"
#include "forms/county_charter_schools/SciCsPages.h"
#include "forms/county_charter_schools/frmSciCs.h"
#include "foundation/HelpAccess.h"
#include "foundation/clsGlobalParam.h"
#include "foundation/clsMyAdoUtils.h"
#include "platform/components/ComponentLoader.h"
#include "platform/db/Recordset.h"
#include "platform/report/Report.h"
#include "platform/ui/MsgBox.h"
#include "platform/ui/NumericBox.h"
#include "printing/FormReport.h"

#include <QApplication>
#include <QFile>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

#include <memory>
#include <ostream>

using namespace pd;

namespace {

// Several rounds, so that events posted while others are handled get their turn as well.
void pump() {
    for (int i = 0; i < 5; ++i) QApplication::processEvents();
}

// The fixture holds the window and counts the error reports shown. The school starts without a
// SciCs row in P-1, which the tests for new rows and the row counts rely on.
class SciCsWindowTest : public test::ProgramFolderTest {
protected:
    // The context must be complete before open(): the window title is put together from these
    // names. ComponentStatus needs the library folder set first, and if it fails the test body is
    // skipped while TearDown still runs.
    void SetUp() override {
        test::ProgramFolderTest::SetUp();
        clsGlobalParam& g = gParam();
        g.BasePath = dir.path();
        g.ReportYear = 2002;
        g.ReportPeriod = 1;
        g.CountyID = 99;
        g.DistrictID = 10991;
        g.SchoolId = 9900021;
        g.CountyName = "Demo County";
        g.DistrictName = "Demo County Office of Education";
        g.SchoolName = "Demo County Community Charter";
        g.formname = "SCICS";
        g.FormNo = 44;
        g.FormDisplayName = "County-Operated Charter Schools";
        g.FormDisplayTitle = "County Office Operated Charter School Attendance";
        g.FiscalYearText = "FY2002-03";
        g.PeriodText = "P-1";
        g.DistrictType = "Elem";   // no page of this window follows it
        sys::ComponentLoader::setProgramDir(test::builtLibraryDir());
        ASSERT_TRUE(ComponentStatus(2002, 1));
        report::setPrinterInstalledOverride(0);
        rptErrorLog::setPreviewHook([this](rptErrorLog&) { ++findingsShown; });
    }

    // The window is destroyed before the hooks, the libraries and the folder are taken away. The
    // preview hooks set by the tests refer to their locals or to the fixture, so they must not
    // outlast the test.
    void TearDown() override {
        window.reset();
        rptErrorLog::setPreviewHook({});
        setFormReportPreviewHook({});
        report::setPrinterInstalledOverride(-1);
        test::restoreLibraryDir();
        test::ProgramFolderTest::TearDown();
    }

    static db::Connection& conn() { return gAdoUtil().Conn(); }

    // The new window is built before the assignment destroys an old one, so a test that opens
    // several calls window.reset() between them to keep them from overlapping.
    frmSciCs& open() {
        window = std::make_unique<frmSciCs>();
        window->show();
        pump();
        return *window;
    }

    // Null when no page has the column or when its box is not numeric. The columns without a box,
    // such as GradesK4IntensiveReadingHigh, give null as well.
    static ui::NumericBox* box(frmSciCs& w, const QString& column) {
        for (EntryPage* p : w.pages())
            if (QWidget* b = p->box(column)) return qobject_cast<ui::NumericBox*>(b);
        return nullptr;
    }
    // The object name is the column name behind a prefix of three characters, which mid(3) takes
    // off. The order is that of the page's boxes(), so comparing the list checks the order too.
    static QStringList openBoxes(EntryPage* p) {
        QStringList out;
        for (QWidget* b : p->boxes())
            if (b->isEnabled()) out << b->objectName().mid(3);
        return out;
    }
    // Selects the old text first, so that the keys replace it. The ASSERT ends only this helper:
    // after a wrong column name the calling test runs on.
    static void type(frmSciCs& w, const QString& column, const QString& text) {
        ui::NumericBox* b = box(w, column);
        ASSERT_NE(b, nullptr) << column.toStdString();
        b->setFocus();
        b->selectAll();
        QTest::keyClicks(b, text);
    }

    // Reads one column of the school's row by its five keys, in P-1 unless another period is
    // named. The column name is joined into the SQL, so pass literal names only.
    Variant stored(const QString& column, int period = 1) {
        return conn().scalar("SELECT " + column + " FROM SciCs WHERE FISCAL_YEAR = 2002 AND PERIOD_ID = ? AND "
                             "COUNTY_ID = 99 AND SCHOOL_DISTRICT_ID = 10991 AND SCHOOL_ID = 9900021",
                             {Variant(period)});
    }
    // Counts the rows of P-1 for every school. It can stand for this school's row because the
    // table starts out with none in that period.
    long rowCount() { return conn().scalar("SELECT COUNT(*) FROM SciCs WHERE PERIOD_ID = 1").toLong(); }
    // "certificate|records|errors|warnings|checked|modified" of a status row.
    QString status(int form = 44) {
        db::Recordset rs;
        rs.open("SELECT * FROM LEA_FORMS_STATUS WHERE FORM_NO = ? AND COUNTY_ID = 99 AND SCHOOL_DISTRICT_ID = 10991 "
                "AND SCHOOL_ID = 9900021 AND FISCAL_YEAR = 2002 AND PERIOD_ID = 1",
                conn(), {Variant(form)});
        // A row that doesn't exist gives "none", while a row whose columns were emptied gives five
        // bars with nothing between them. The tests use the difference to tell a save that failed
        // from a delete that reset the row.
        if (rs.recordCount() == 0) return "none";
        QStringList parts;
        for (const char* c : {"CERTIFICATE_NUMBER", "NUM_RECORD", "NUM_ERROR", "NUM_WARNING", "LAST_EDIT_CHECK_DATE"})
            parts << vb::strOrEmpty(rs.value(c));
        // The time of the last change differs on each run, so just its presence goes into the
        // text.
        parts << (rs.value("LAST_MODIFIED_DATE").isNull() ? "" : "modified");
        return parts.join('|');
    }
    QStringList boxTexts() const {
        QStringList out;
        for (const ui::ShownBox& b : ui::MsgBoxScript::shown()) out << b.text;
        return out;
    }

    std::unique_ptr<frmSciCs> window;
    int findingsShown = 0;
};

// Checks the declared layout by column names: which boxes exist, in what order, which are open,
// and how they show numbers. Nothing is saved, so values can be written into the pages freely.
TEST_F(SciCsWindowTest, ThreePagesWithTheirLinesClosedBoxesAndTabOrder) {
    frmSciCs& w = open();
    EXPECT_EQ(w.windowTitle(), "County-Operated Charter Schools \\ FY2002-03 \\ P-1 \\ Demo County \\ Demo County "
                               "Office of Education \\ Demo County Community Charter");
    EXPECT_FALSE(w.bDirty());
    w.resize(900, 700);   // a layout changes no box
    pump();

    // Page A: 34 lines, each column down in line order, a classroom-based
    // line under each ADA line; A-15 to A-18 Elementary closed.
    const QStringList a = w.ctlSciCs_11->columns();
    // 68 is 34 lines in two columns. The Elementary column takes places 0 to 33 and High starts at
    // 34, as the two checks at that border show.
    ASSERT_EQ(a.size(), 68);
    EXPECT_EQ(a.mid(0, 4), (QStringList{"CountySchoolTuitionFundElementary", "ClassCountySchoolTuitionFundElementary",
                                        "JuvenileHallsHomesCampsElementary", "ClassJuvenileHallsHomesCampsElementary"}));
    EXPECT_EQ(a.mid(20, 5), (QStringList{"MandatoryExpelledPupilsElementary", "ClassMandatoryExpelledPupilsElementary",
                                         "AllOtherPupilsElementary", "ClassAllOtherPupilsElementary",
                                         "Th5hourADAElementary1"}));
    EXPECT_EQ(a.value(33), "Th8hourADAElementary");
    EXPECT_EQ(a.value(34), "CountySchoolTuitionFundHigh");
    const QStringList closedA = {"SpecializedSchoolsElementary", "ClassSpecializedSchoolsElementary",
                                 "TechAGNationalResourceElementary", "ClassTechAGNationalResourceElementary"};
    // Goes through the whole page, so a box that is wrongly closed fails just as one that is
    // wrongly open.
    for (const QString& c : a) EXPECT_EQ(w.ctlSciCs_11->box(c)->isEnabled(), !closedA.contains(c)) << c.toStdString();

    // Tooltips and formats.
    struct Tip {
        const char* column;
        const char* tip;
    };
    for (const Tip& t : {Tip{"JuvenileHallsHomesCampsHigh", "Juvenile Halls, Homes, and  Camps:"},
                         Tip{"ClassJuvenileHallsHomesCampsHigh", "Classroom-based ADA Included in line A-3"},
                         Tip{"MandatoryExpelledPupilsHigh", "Mandatory Expelled Pupils ADA"},
                         Tip{"AllOtherPupilsElementary", "All Other Pupils ADA"},
                         Tip{"Th7hourADAHigh", "Pupil Hours for 7th hour:"},
                         Tip{"ADAIncludedAdultsHigh", "ADA - included in Line B-7 (Adults):"},
                         Tip{"ClassROCPHigh", "Classroom-based ADA Included in line B-1"},
                         Tip{"ELEM_SUMMERSCHL_RET_7TO9", "Grades 2 - 9 for Pupils Retained / Recommended for Retention:"},
                         Tip{"G261Elem", "Grades 2 - 6 Pupils At Risk of Retention (Report only hours served from "
                                         "January 1, 2003 through June 30, 2003)"}})
        EXPECT_EQ(box(w, t.column)->toolTip(), t.tip) << t.column;
    // The two kinds of box format differently: pupil hours show 1234 as 1,234, while attendance
    // shows 1234.5 with two decimals as 1,234.50.
    w.ctlSciCs_11->setValue("Th7hourADAElementary", 1234);
    w.ctlSciCs_11->setValue("ClassCountySchoolTuitionFundHigh", 1234.5);
    EXPECT_EQ(box(w, "Th7hourADAElementary")->text(), "1,234");
    EXPECT_EQ(box(w, "ClassCountySchoolTuitionFundHigh")->text(), "1,234.50");
    EXPECT_FALSE(w.bDirty());   // a program write is no change of the user's

    // Page B: twelve lines, the Elementary column closed.
    const QStringList b = w.ctlSciCs_22->columns();
    // 24 is twelve lines in two columns, so mid(12) is the whole High column, and it has to equal
    // the list of open boxes.
    ASSERT_EQ(b.size(), 24);
    EXPECT_EQ(b.mid(12, 4),
              (QStringList{"ROCPHigh", "ClassROCPHigh", "AdultsCorrectionalFacilitiesHigh",
                           "ClassAdultsCorrectionalFacilitiesHigh"}));
    EXPECT_EQ(openBoxes(w.ctlSciCs_22), b.mid(12));

    // Page C: the open boxes in their tab order; the totals and C-11
    // Elementary closed; the High School column of C-4 to C-9 grey 0s that
    // no row fills.
    EXPECT_EQ(openBoxes(w.ctlSciCs_33),
              (QStringList{"GradesKto12CoreInstructionElementary", "Grades712RemedialInstructionElementary",
                           "ELEM_SUMMERSCHL_RET_7TO9", "ELEM_SUMMERSCHL_RET_2TO6", "G261Elem",
                           "ELEM_SUMMERSCHL_STAR_2TO6", "G26Star1Elem", "GradesK4IntensiveReadingElementary",
                           "ELEM_SUMMERSCHL_7TO8_INT_PGM", "GradesKto12CoreInstructionHigh",
                           "Grades712RemedialInstructionHigh", "HIGH_SUMMERSCHL_RET_7TO9",
                           "ApprenticeHoursPursuantHigh"}));
    for (const char* closed : {"ELEM_SUPPL_INS_HR_TOT", "HIGH_SUPPL_INS_HR_TOT", "ApprenticeHoursPursuantElementary"})
        EXPECT_FALSE(box(w, closed)->isEnabled()) << closed;
    // The six placeholders stand in the High column for C-4 to C-9. They are reached through
    // placeholder() because they belong to no column, and they take no focus, so the tab order
    // passes over them.
    for (const char* st : {"ST1", "ST2", "ST3", "ST4", "ST5", "ST6"}) {
        auto* p = qobject_cast<ui::NumericBox*>(w.ctlSciCs_33->placeholder(st));
        ASSERT_NE(p, nullptr) << st;
        EXPECT_FALSE(p->isEnabled());
        EXPECT_EQ(p->text(), "0");
        EXPECT_EQ(p->focusPolicy(), Qt::NoFocus);
    }
    // This value has no box, yet its getter and setter work: the 75 written is read back, although
    // box() finds nothing for the column.
    EXPECT_EQ(w.ctlSciCs_33->GradesK4IntensiveReadingHigh(), 0.0);
    w.ctlSciCs_33->setGradesK4IntensiveReadingHigh(75);
    EXPECT_EQ(w.ctlSciCs_33->GradesK4IntensiveReadingHigh(), 75.0);
    EXPECT_EQ(w.ctlSciCs_33->box("GradesK4IntensiveReadingHigh"), nullptr);

    // The pages' own district-type rule, which the window never runs.
    struct Lea {
        const char* type;
        int openA;
    };
    // Elem leaves 30 boxes open, the 34 of its column less the four closed ones. With high it is
    // the 34 of the other column, and with any other text both columns, 64. The word ELEMENTARY
    // falls in that last group, so the type must match the short form.
    for (const Lea& l : {Lea{"Elem", 30}, Lea{"high", 34}, Lea{"ELEMENTARY", 64}, Lea{"", 64}}) {
        ctlSciCs_1 page;
        clsGlobalParam ctx;
        ctx.DistrictType = l.type;
        // Called twice on purpose of the check: the second run must give the same boxes as the
        // first, not close further ones.
        page.SetLEAType(ctx);
        page.SetLEAType(ctx);
        EXPECT_EQ(openBoxes(&page).size(), l.openA) << l.type;
    }
}

// One long round in which each step builds on the state left by the step before. The figures typed
// at the start are those that the totals, the check, the printed pages and the delete are later
// compared with.
TEST_F(SciCsWindowTest, ANewSchoolSavedCheckedPrintedAndDeleted) {
    // Another form's status row of the school, which nothing here touches.
    conn().execute("INSERT OR REPLACE INTO LEA_FORMS_STATUS (FORM_NO, COUNTY_ID, SCHOOL_DISTRICT_ID, SCHOOL_ID, FISCAL_YEAR, "
                   "PERIOD_ID, NUM_ERROR, NUM_WARNING, LAST_EDIT_CHECK_DATE) "
                   "VALUES (47, 99, 10991, 9900021, 2002, 1, 4, 2, '2003-01-15 10:00:00')");
    // Taken once here and compared after the save, the check and the delete, to show that form 44
    // leaves the status row of form 47 as it was.
    const QString other = status(47);

    frmSciCs& w = open();
    EXPECT_EQ(w.rsForm()->recordCount(), 0);
    EXPECT_EQ(box(w, "CountySchoolTuitionFundElementary")->text(), "0");
    // With no row there is no question to answer, just the message, so no answer is queued.
    w.Delete();
    EXPECT_EQ(boxTexts(), QStringList{"No record(s) to delete"});

    // Print before any save: no status row.
    ui::MsgBoxScript::clear();
    w.action("mnuFile_Print")->trigger();
    EXPECT_EQ(boxTexts(), QStringList{"No records to print"});

    // Page A with one classroom-based line above its line, page B, and the
    // hours of C-1 to C-9.
    type(w, "CountySchoolTuitionFundElementary", "10.5");
    // 12 is more than the 10.5 of the line it belongs to. A plain Save accepts this, and the later
    // Check/Save reports it.
    type(w, "ClassCountySchoolTuitionFundElementary", "12");
    type(w, "CountySchoolTuitionFundHigh", "20");
    type(w, "ClassCountySchoolTuitionFundHigh", "15");
    type(w, "ROCPHigh", "6.5");
    type(w, "ADAIncludedROCPHigh", "1.25");
    // The first nine values make up the Elementary total and the next three the High total. The
    // apprentice hours at the end belong to neither.
    const std::pair<const char*, const char*> hours[] = {
        {"GradesKto12CoreInstructionElementary", "1200"}, {"Grades712RemedialInstructionElementary", "300.5"},
        {"ELEM_SUMMERSCHL_RET_7TO9", "240"}, {"ELEM_SUMMERSCHL_RET_2TO6", "60"}, {"G261Elem", "80"},
        {"ELEM_SUMMERSCHL_STAR_2TO6", "40"}, {"G26Star1Elem", "55"}, {"GradesK4IntensiveReadingElementary", "150"},
        {"ELEM_SUMMERSCHL_7TO8_INT_PGM", "30"}, {"GradesKto12CoreInstructionHigh", "1800"},
        {"Grades712RemedialInstructionHigh", "650"}, {"HIGH_SUMMERSCHL_RET_7TO9", "180"},
        {"ApprenticeHoursPursuantHigh", "420.25"}};
    for (const auto& [column, value] : hours) type(w, column, value);
    EXPECT_TRUE(w.bDirty());
    ui::MsgBoxScript::clear();
    // The same command as before the typing, but with unsaved edits the message is a different
    // one, although there is still no stored row.
    w.action("mnuFile_Print")->trigger();
    EXPECT_EQ(boxTexts(), QStringList{"Current record not saved and cannot be printed"});

    // The summer school hours are whole: a decimal is refused by its line and
    // nothing is stored. Core and remedial instruction, intensive reading and
    // apprentice hours take the decimals they hold (Grades712RemedialInstructionElementary 300.5).
    type(w, "ELEM_SUMMERSCHL_RET_7TO9", "240.5");
    ui::MsgBoxScript::clear();
    EXPECT_FALSE(w.Save());
    ASSERT_EQ(boxTexts().size(), 1);
    EXPECT_TRUE(boxTexts().front().contains(
        "\"240.5\" is not a whole number. The box takes a number of up to 7 digits with no decimals"))
        << boxTexts().front().toStdString();
    EXPECT_EQ(rowCount(), 0);
    // The whole number has to be put back, both for the save to go through and for the total
    // expected below.
    type(w, "ELEM_SUMMERSCHL_RET_7TO9", "240");

    // Save: the row under its five keys, the C-10 totals shown, the key and
    // the certificate number.
    ui::MsgBoxScript::clear();
    ASSERT_TRUE(w.Save());
    EXPECT_FALSE(w.bDirty());
    EXPECT_EQ(rowCount(), 1);
    EXPECT_DOUBLE_EQ(stored("ClassCountySchoolTuitionFundElementary").toDouble(), 12.0);
    EXPECT_DOUBLE_EQ(stored("Grades712RemedialInstructionElementary").toDouble(), 300.5);
    EXPECT_DOUBLE_EQ(stored("ApprenticeHoursPursuantHigh").toDouble(), 420.25);
    // 1200 + 300.5 + 240 + 60 + 80 + 40 + 55 + 150 + 30 is 2155.5. For High, 1800 + 650 + 180 is
    // 2630, without the 420.25 apprentice hours.
    EXPECT_DOUBLE_EQ(stored("ELEM_SUPPL_INS_HR_TOT").toDouble(), 2155.5);
    EXPECT_DOUBLE_EQ(stored("HIGH_SUPPL_INS_HR_TOT").toDouble(), 2630.0);
    EXPECT_EQ(box(w, "ELEM_SUPPL_INS_HR_TOT")->text(), "2,155.5");
    EXPECT_EQ(box(w, "HIGH_SUPPL_INS_HR_TOT")->text(), "2,630");
    const Variant rowKey = stored("CERT_KEY");
    ASSERT_FALSE(rowKey.isNull());
    // With one row in the form, the certificate number is the CRC of that row's key written as
    // decimal text. The window's context and the status row must both carry it.
    const std::int32_t group = certkey::crc(QString::number(rowKey.toLong()));
    EXPECT_EQ(w.GParam.CertKey, group);
    // One record, no errors, no warnings. The empty fifth part is the check date, which a plain
    // save leaves out.
    EXPECT_EQ(status(), QString::number(group) + "|1|0|0||modified");
    EXPECT_EQ(status(47), other);

    // Check/Save: line A-2 above A-1 is an error, shown in the report.
    ASSERT_TRUE(w.CheckSave());
    EXPECT_EQ(findingsShown, 1);
    EXPECT_EQ(conn().scalar("SELECT COUNT(*) FROM Error_LOG WHERE Table_Name = 'SciCs' AND Error_Type = 'E'").toLong(),
              1);
    EXPECT_EQ(conn().scalar("SELECT Field_Name FROM Error_LOG WHERE Table_Name = 'SciCs'").toString(),
              "ClassCountySchoolTuitionFundElementary");
    QStringList parts = status().split('|');
    // Parts 1 to 3 are records, errors and warnings, so this reads one record with one error. Part
    // 4, the check date, is now filled.
    EXPECT_EQ(parts.mid(1, 3), (QStringList{"1", "1", "0"}));
    EXPECT_FALSE(parts[4].isEmpty());

    // Corrected, the check passes clean.
    type(w, "ClassCountySchoolTuitionFundElementary", "10");
    ui::MsgBoxScript::clear();
    ASSERT_TRUE(w.CheckSave());
    // Still 1 from the check before: a clean check shows a message instead of the report.
    EXPECT_EQ(findingsShown, 1);
    EXPECT_TRUE(boxTexts().contains("The data has passed the edit check process")) << boxTexts().join('\n').toStdString();
    parts = status().split('|');
    EXPECT_EQ(parts.mid(1, 3), (QStringList{"1", "0", "0"}));
    EXPECT_EQ(parts[0], QString::number(w.GParam.CertKey));
    EXPECT_EQ(status(47), other);

    // Print: page A, then pages B and C.
    QStringList first, second;
    int pages = 0;
    const QString pdf = dir.file("scics.pdf");
    // The preview hook renders the report to a file and keeps the texts of both pages, since the
    // report is at hand only during the call. It writes to locals of this test and is removed in
    // TearDown.
    setFormReportPreviewHook([&](FormReport& r) {
        pages = r.layout().renderToPdf(pdf);
        first = r.layout().drawnTexts(1);
        second = r.layout().drawnTexts(2);
    });
    ui::MsgBoxScript::clear();
    w.action("mnuFile_Print")->trigger();
    EXPECT_TRUE(boxTexts().isEmpty()) << boxTexts().join('\n').toStdString();
    EXPECT_EQ(pages, 2);
    EXPECT_GT(QFile(pdf).size(), 1000);
    EXPECT_TRUE(first.contains("Certificate Number: " + FormatCertKey(w.GParam.CertKey))) << first.join('\n').toStdString();
    EXPECT_TRUE(first.contains("10.50"));
    // The total line belongs to page C, so it may appear on the second sheet but not on the first.
    EXPECT_FALSE(first.contains("Total Supplemental Instructional Hours"));
    EXPECT_TRUE(second.contains("2,155.5"));
    EXPECT_TRUE(second.contains("300.5"));
    EXPECT_TRUE(second.contains("420.25"));
    EXPECT_TRUE(second.contains("6.50"));
    EXPECT_TRUE(second.contains("Total Supplemental Instructional Hours"));

    // Delete: the stored row goes by its keys, the status row is reset.
    ui::MsgBoxScript::clear();
    // No is tried first and must leave the row alone. Each answer is queued right before the
    // Delete that asks for it.
    ui::MsgBoxScript::push(ui::Answer::No);
    EXPECT_FALSE(w.Delete());
    EXPECT_EQ(rowCount(), 1);
    ui::MsgBoxScript::push(ui::Answer::Yes);
    ASSERT_TRUE(w.Delete());
    EXPECT_EQ(rowCount(), 0);
    // Five bars mean that the status row is still there with all six parts empty. A removed row
    // would read "none".
    EXPECT_EQ(status(), "|||||");
    EXPECT_EQ(status(47), other);
    // After the delete the page shows zeros and counts as unchanged, so printing falls back to the
    // message for a missing record.
    EXPECT_EQ(box(w, "CountySchoolTuitionFundElementary")->value(), 0.0);
    EXPECT_FALSE(w.bDirty());
    ui::MsgBoxScript::clear();
    w.action("mnuFile_Print")->trigger();
    EXPECT_EQ(boxTexts(), QStringList{"No records to print"});
}

// The failure has to come from the database itself, after the window has accepted the input. The
// whole save must then be undone, the status row included.
TEST_F(SciCsWindowTest, ASaveThatFailsStoresNothing) {
    // RAISE(ABORT) makes SQLite reject each insert into the table and hand back the text as the
    // error.
    conn().execute("CREATE TRIGGER refuse_scics BEFORE INSERT ON SciCs BEGIN SELECT RAISE(ABORT, 'locked'); END");
    frmSciCs& w = open();
    type(w, "CountySchoolTuitionFundElementary", "3");
    // Queued ahead of time, as the boxes come up inside Save, and they are answered in this order.
    ui::MsgBoxScript::pushMany({ui::Answer::Ignore, ui::Answer::OK});
    EXPECT_FALSE(w.Save());
    EXPECT_EQ(rowCount(), 0);
    EXPECT_EQ(status(), "none");   // no certificate number, no status
    // The edit and the typed 3 are kept, so the user can try again without entering the figures a
    // second time.
    EXPECT_TRUE(w.bDirty());
    EXPECT_DOUBLE_EQ(box(w, "CountySchoolTuitionFundElementary")->value(), 3.0);
}

// Four ways to answer the closing question, each with a fresh window, followed by a Check/Save
// without a server. The case that stores the row must stay last, because the three before it
// expect an empty table.
TEST_F(SciCsWindowTest, ClosingAsksYesNoCancelAndACheckThatDidNotRunStampsNoDate) {
    struct Case {
        const char* what;
        std::vector<ui::Answer> answers;
        bool closes;
        long rows;
    };
    // This table works as a switch for the trigger: inserts into SciCs fail while it holds a row
    // and go through when it is empty. The trigger itself can then stay in place for all four
    // cases.
    conn().execute("CREATE TABLE refuse_on (x)");
    conn().execute("CREATE TRIGGER refuse_scics BEFORE INSERT ON SciCs WHEN EXISTS (SELECT 1 FROM refuse_on) "
                   "BEGIN SELECT RAISE(ABORT, 'locked'); END");
    for (const Case& c : {Case{"Cancel keeps the window open", {ui::Answer::Cancel}, false, 0},
                          Case{"a failed save on Yes keeps it open", {ui::Answer::Yes, ui::Answer::Ignore}, false, 0},
                          Case{"No closes without saving", {ui::Answer::No}, true, 0},
                          Case{"Yes saves, then closes", {ui::Answer::Yes}, true, 1}}) {
        SCOPED_TRACE(c.what);
        conn().execute("DELETE FROM refuse_on");
        // Two answers mark the case whose save is meant to fail: Yes to the question, then Ignore
        // to the error that follows.
        if (c.answers.size() > 1) conn().execute("INSERT INTO refuse_on VALUES (1)");
        ui::MsgBoxScript::clear();
        frmSciCs& w = open();
        type(w, "ROCPHigh", "4");
        for (ui::Answer a : c.answers) ui::MsgBoxScript::push(a);
        w.cmdClose->click();
        pump();
        EXPECT_EQ(boxTexts().value(0), "Do you want to save the data?");
        // A closed window is hidden but still exists, so w can be asked here. It is destroyed by
        // the reset at the end of the round.
        EXPECT_EQ(w.isVisible(), !c.closes);
        EXPECT_EQ(rowCount(), c.rows);
        window.reset();
    }
    // The saved row has no check date; a Check/Save whose server cannot be
    // made stores the row and still none.
    EXPECT_EQ(status().split('|').value(4), "");
    frmSciCs& w = open();
    type(w, "ROCPHigh", "5");
    // The program id is global, so it is put back right after the call. The EXPECT in between
    // doesn't leave the function on failure, so the restoring line is reached either way.
    const QString kept = gValidationProgID;
    gValidationProgID = QStringLiteral("NoSuchServer.clsValidate");
    ui::MsgBoxScript::clear();
    // The row is stored before the server is needed, so the result is true and the 5 is in the
    // table. The check date stays empty because no check took place.
    EXPECT_TRUE(w.CheckSave());
    gValidationProgID = kept;
    EXPECT_EQ(boxTexts(), QStringList{cannotCreateValidationText()});
    EXPECT_DOUBLE_EQ(stored("ROCPHigh").toDouble(), 5.0);
    EXPECT_EQ(status().split('|').value(4), "");
    EXPECT_EQ(findingsShown, 0);
}

// Walks through the pages with NextControl and asks for help on each. The first topic stands at
// the end again, because the step after the third page leads back to the first.
TEST_F(SciCsWindowTest, HelpOpensTheTopicOfTheShownPage) {
    // QFile::copy doesn't overwrite, so the assertion also fails if the folder already has one of
    // these pages.
    for (const char* page : {"index.html", "topic-190.html", "topic-191.html", "topic-192.html"})
        ASSERT_TRUE(QFile::copy(test::sourceDir() + "/help/" + page, dir.file(QStringLiteral("Help/") + page)));
    frmSciCs& w = open();
    for (const char* topic : {"topic-190.html", "topic-191.html", "topic-192.html", "topic-190.html"}) {
        w.action("mnuHelp_Help")->trigger();
        // Looked up anew in each round by its name, since nothing here keeps a pointer to the help
        // window.
        HelpWindow* help = findHelpWindow("Second");
        ASSERT_NE(help, nullptr);
        EXPECT_TRUE(help->currentPage().endsWith(topic)) << help->currentPage().toStdString();
        w.ctlTabCombo1->NextControl();
        pump();
    }
    // The help window is not a member of the fixture, so closing the form's window wouldn't be a
    // sure way to be rid of it for the next test. Deleting null is harmless if none is open.
    delete findHelpWindow("Second");
}

// P-2 has a stored row for this school. The period must be switched before the window is opened,
// and the key is read before it too, so that it is the one from ahead of the save.
TEST_F(SciCsWindowTest, TheDemoRowOpensAndSavesToItsOwnKey) {
    gParam().ReportPeriod = 2;
    gParam().PeriodText = "P-2";
    const Variant demoKey = stored("CERT_KEY", 2);
    frmSciCs& w = open();
    EXPECT_EQ(box(w, "ClassCountySchoolTuitionFundHigh")->text(), "10.00");
    EXPECT_EQ(box(w, "HIGH_SUPPL_INS_HR_TOT")->text(), "2,630");
    // A whole value shows no decimals in this box, unlike the attendance box above, which shows
    // 10.00.
    EXPECT_EQ(box(w, "ApprenticeHoursPursuantHigh")->text(), "420");
    ui::MsgBoxScript::clear();
    ASSERT_TRUE(w.CheckSave());
    EXPECT_EQ(findingsShown, 0);   // the demo passes the check
    // Both sides go through strOrEmpty, so a null and an empty key would compare as equal. The row
    // was saved without an edit and must keep its key.
    EXPECT_EQ(vb::strOrEmpty(stored("CERT_KEY", 2)), vb::strOrEmpty(demoKey));
}

}  // namespace
