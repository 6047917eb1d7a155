// The district attendance window on the demo county with the build's server
// libraries: entering all four pages, Save with the totals computed by the
// calculation server and the certificate number in the status row, Check/Save
// with its findings in the error log and the counts in the status row, the
// printed form, Delete; and the failures that must store nothing: a
// calculation that did not run, a failed write, a check that did not run, and
// the close question's Cancel.
#include "ProgramFolderFixture.h"
#include "TestSupport.h"

#include "edit_check/ServerClient.h"
#include "edit_check/rptErrorLog.h"
#include "entry_screen_services/CertKeys.h"
#include "forms/district_attendance/ctlATT_SD_1.h"
#include "forms/district_attendance/ctlATT_SD_2.h"
#include "forms/district_attendance/ctlATT_SD_3.h"
#include "forms/district_attendance/ctlATT_SD_4.h"
#include "forms/district_attendance/frmATT_SD.h"
#include "forms/district_attendance/rptATT_SD.h"
#include "foundation/Utilities.h"
#include "foundation/clsGlobalParam.h"
#include "foundation/clsMyAdoUtils.h"
#include "platform/components/ComponentLoader.h"
#include "platform/db/Recordset.h"
#include "platform/report/Report.h"
#include "platform/ui/MsgBox.h"
#include "platform/ui/NumericBox.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <ostream>

using namespace pd;

namespace {

void pump() {
    for (int i = 0; i < 5; ++i) QApplication::processEvents();
}

// What the user enters: a few boxes on each page (Willowbend Unified, K-12).
const std::map<QString, double> kEntered = {
    {"ELEM_REGSCHL_KINDER", 10.25},         {"ELEM_REGSCHL_GRADE1TO3", 20.5},   // page A
    {"HIGH_REGSCHL_GRADE9TO12", 100},                                            // page A (a warning: no A-6)
    {"HIGH_REG_OCCU_ADA", 5},                                                    // page B
    {"ELEM_SUMMERSCHL_GRADEK12_CORE", 120}, {"HIGH_SUMMERSCHL_GRADEK12_CORE", 40},  // page C
    {"ELEM_COMM_MAND_5TH_HR_ADA", 1},       {"HIGH_CUM_ADA_TOT", 2500},          // page D (an error: no A-12)
};

class AttSdWindowTest : public test::ProgramFolderTest {
protected:
    void SetUp() override {
        test::ProgramFolderTest::SetUp();

        clsGlobalParam& g = gParam();
        g.BasePath = dir.path();
        g.ReportYear = 2002;
        g.ReportPeriod = 2;
        g.CountyID = 99;
        g.DistrictID = 99203;
        g.SchoolId = 0;
        g.CountyName = "Demo County";
        g.DistrictName = "Willowbend Unified School District";
        g.formname = "ATT_SD";
        g.FormNo = 21;
        g.FormDisplayName = "School District Attendance";
        g.FormDisplayTitle = "School District Attendance Report";
        g.FiscalYearText = "FY2002-03";
        g.PeriodText = "P-2";
        g.GradeEditLow = 0;
        g.GradeEditHigh = 12;
        // The status rows of the small-school forms are the cases' own.
        test::removeSmallSchoolDemoRows(gAdoUtil().Conn());

        sys::ComponentLoader::setProgramDir(test::builtLibraryDir());
        ASSERT_TRUE(ComponentStatus(2002, 2)) << test::builtLibraryDir().toStdString();
        report::setPrinterInstalledOverride(0);
        rptErrorLog::setPreviewHook([this](rptErrorLog& r) {
            ++findingsShown;
            (void)r;
        });

        // Status rows of the forms that check against this one, and one of
        // another district that must stay as it is.
        for (auto [form, district, school] : {std::tuple{110, 99203, 0}, std::tuple{95, 99203, 9900011},
                                              std::tuple{111, 99202, 0}})
            conn().execute("INSERT INTO LEA_FORMS_STATUS (FORM_NO, COUNTY_ID, SCHOOL_DISTRICT_ID, SCHOOL_ID, "
                           "FISCAL_YEAR, PERIOD_ID, NUM_ERROR, NUM_WARNING, LAST_EDIT_CHECK_DATE) "
                           "VALUES (?, 99, ?, ?, 2002, 2, 4, 2, '2003-01-15 10:00:00')",
                           {Variant(form), Variant(district), Variant(school)});
    }

    void TearDown() override {
        window.reset();
        rptErrorLog::setPreviewHook({});
        setFormReportPreviewHook({});
        report::setPrinterInstalledOverride(-1);
        test::restoreLibraryDir();
        test::ProgramFolderTest::TearDown();
    }

    static db::Connection& conn() { return gAdoUtil().Conn(); }

    frmATT_SD& open() {
        window = std::make_unique<frmATT_SD>();
        window->show();
        pump();
        return *window;
    }

    QList<EntryPage*> pagesOf(frmATT_SD& w) {
        return {w.ctlATT_SD_11, w.ctlATT_SD_22, w.ctlATT_SD_33, w.ctlATT_SD_44};
    }

    ui::NumericBox* box(frmATT_SD& w, const QString& column) {
        for (EntryPage* p : pagesOf(w))
            if (QWidget* b = p->box(column)) return qobject_cast<ui::NumericBox*>(b);
        return nullptr;
    }

    void enterAll(frmATT_SD& w) {
        for (const auto& [column, value] : kEntered) {
            ui::NumericBox* b = box(w, column);
            ASSERT_NE(b, nullptr) << column.toStdString();
            b->setValue(value);
        }
    }

    // One value of the stored ATT_SD row of P-2 (Empty without a row).
    Variant stored(const QString& column) {
        return conn().scalar("SELECT " + column +
                             " FROM ATT_SD WHERE FISCAL_YEAR = 2002 AND PERIOD_ID = 2 AND COUNTY_ID = 99 "
                             "AND SCHOOL_DISTRICT_ID = 99203 AND SCHOOL_ID = 0");
    }
    long attSdRows() {
        return conn().scalar("SELECT COUNT(*) FROM ATT_SD WHERE PERIOD_ID = 2 AND SCHOOL_DISTRICT_ID = 99203").toLong();
    }

    // The form's status row as "certificate|records|errors|warnings|checked|modified".
    QString status(int form = 21, int district = 99203, int school = 0) {
        db::Recordset rs;
        rs.open("SELECT * FROM LEA_FORMS_STATUS WHERE FORM_NO = ? AND COUNTY_ID = 99 AND SCHOOL_DISTRICT_ID = ? "
                "AND SCHOOL_ID = ? AND FISCAL_YEAR = 2002 AND PERIOD_ID = 2",
                conn(), {Variant(form), Variant(district), Variant(school)});
        if (rs.recordCount() == 0) return "none";
        QStringList parts;
        for (const char* c : {"CERTIFICATE_NUMBER", "NUM_RECORD", "NUM_ERROR", "NUM_WARNING", "LAST_EDIT_CHECK_DATE"})
            parts << vb::strOrEmpty(rs.value(c));
        parts << (rs.value("LAST_MODIFIED_DATE").isNull() ? "" : "modified");
        return parts.join('|');
    }

    long logCount(const QString& type) {
        return conn()
            .scalar("SELECT COUNT(*) FROM Error_LOG WHERE Table_Name = 'ATT_SD' AND SCHOOL_DISTRICT_ID = 99203 "
                    "AND Error_Type = ?",
                    {Variant(type)})
            .toLong();
    }

    static QStringList boxTexts() { return test::shownBoxTexts(); }

    std::unique_ptr<frmATT_SD> window;
    int findingsShown = 0;
};

// ---------------------------------------------------------------------------

TEST_F(AttSdWindowTest, OpensForADistrictWithoutARowWithEveryBoxAtZero) {
    frmATT_SD& w = open();
    EXPECT_EQ(w.windowTitle(), QStringLiteral("School District Attendance \\ FY2002-03 \\ P-2 \\ Demo County \\ "
                                              "Willowbend Unified School District"));
    EXPECT_EQ(w.ctlTabCombo1->pageCount(), 4);
    EXPECT_FALSE(w.bDirty());
    ASSERT_NE(w.rsATT_SD(), nullptr);
    EXPECT_EQ(w.rsATT_SD()->recordCount(), 0);
    for (EntryPage* p : pagesOf(w))
        for (QWidget* b : p->boxes()) EXPECT_EQ(qobject_cast<ui::NumericBox*>(b)->value(), 0.0);

    // Menus and shortcuts; the ASCII items stay hidden.
    const std::map<QString, QString> keys = {{"mnuFile_Save", "Ctrl+S"},  {"mnuFile_SaveAndCheck", "Ctrl+K"},
                                             {"mnuFile_Print", "Ctrl+P"}, {"mnuPrinterSetup", "Ctrl+U"},
                                             {"mnuFile_Close", "Ctrl+E"}, {"mnuNote_Add", "Ctrl+N"},
                                             {"mnuHelp_Help", "F1"}};
    for (const auto& [name, key] : keys) {
        QAction* a = w.action(name);
        ASSERT_NE(a, nullptr) << name.toStdString();
        EXPECT_EQ(a->shortcut().toString(), key);
        EXPECT_TRUE(a->isVisible());
    }
    EXPECT_FALSE(w.action("mnuFile_ImportAscii")->isVisible());
    EXPECT_FALSE(w.action("mnuFile_ExportAscii")->isVisible());

    // A form never saved has nothing to print.
    w.action("mnuFile_Print")->trigger();
    EXPECT_EQ(boxTexts(), QStringList{"No records to print"});
}

TEST_F(AttSdWindowTest, SaveCheckPrintAndDeleteEndToEnd) {
    frmATT_SD& w = open();
    enterAll(w);
    // One value typed as a user types it.
    ui::NumericBox* grade4 = box(w, "ELEM_REGSCHL_GRADE4TO6");
    grade4->setFocus();
    grade4->selectAll();
    QTest::keyClicks(grade4, "3");
    EXPECT_TRUE(w.bDirty());
    w.action("mnuFile_Print")->trigger();
    EXPECT_EQ(boxTexts(), QStringList{"Current record not saved and cannot be printed"});
    ui::MsgBoxScript::clear();

    // Save: the row with the computed totals, its key, and the status row.
    ASSERT_TRUE(w.Save());
    EXPECT_TRUE(boxTexts().isEmpty()) << boxTexts().join('\n').toStdString();
    EXPECT_FALSE(w.bDirty());
    EXPECT_EQ(attSdRows(), 1);
    EXPECT_DOUBLE_EQ(stored("ELEM_ADA_TOT").toDouble(), 33.75);   // A-1 + A-2 + A-3
    EXPECT_DOUBLE_EQ(stored("HIGH_ADA_TOT").toDouble(), 105.0);   // A-5 + B-1
    EXPECT_DOUBLE_EQ(stored("ELEM_SUMMERSCHL_HR_TOT").toDouble(), 120.0);
    EXPECT_DOUBLE_EQ(stored("HIGH_SUMMERSCHL_HR_TOT").toDouble(), 40.0);
    EXPECT_DOUBLE_EQ(stored("HIGH_CUM_ADA_TOT").toDouble(), 2500.0);
    EXPECT_EQ(stored("SCHOOL_ID").toLong(), 0);
    const Variant certKey = stored("CERT_KEY");
    ASSERT_FALSE(certKey.isNull());
    const std::int32_t group = certkey::crc(QString::number(certKey.toLong()));
    EXPECT_EQ(w.GParam.CertKey, group);
    EXPECT_EQ(status(), QString::number(group) + "|1|0|0||modified");
    // The totals show on the pages.
    EXPECT_DOUBLE_EQ(box(w, "ELEM_ADA_TOT")->value(), 33.75);
    EXPECT_DOUBLE_EQ(box(w, "HIGH_SUMMERSCHL_HR_TOT")->value(), 40.0);
    // The forms that check against this one are unchecked; another district's stay.
    EXPECT_EQ(status(110), "|||||");
    EXPECT_EQ(status(95, 99203, 9900011), "|||||");
    EXPECT_EQ(status(111, 99202), "||4|2|1/15/2003 10:00:00 AM|");

    // A second Save changes the same row.
    box(w, "ELEM_REGSCHL_KINDER")->setValue(11.25);
    ASSERT_TRUE(w.Save());
    EXPECT_EQ(attSdRows(), 1);
    EXPECT_DOUBLE_EQ(stored("ELEM_ADA_TOT").toDouble(), 34.75);

    // Check/Save: the findings in the log and their counts in the status row.
    ASSERT_TRUE(w.CheckSave());
    EXPECT_EQ(findingsShown, 1);
    const long errors = logCount("E"), warnings = logCount("W");
    EXPECT_GE(errors, 1);
    EXPECT_GE(warnings, 1);
    const QStringList parts = status().split('|');
    EXPECT_EQ(parts[2], QString::number(errors));
    EXPECT_EQ(parts[3], QString::number(warnings));
    EXPECT_FALSE(parts[4].isEmpty());
    EXPECT_EQ(w.GParam.NumError, errors);

    // Print: the report of the saved row, two pages, with its certificate number.
    QStringList drawn;
    int pages = 0;
    const QString pdf = dir.file("attsd.pdf");
    bool printEnabledDuringPrint = true;
    setFormReportPreviewHook([&](FormReport& r) {
        pages = r.layout().renderToPdf(pdf);
        drawn = r.layout().drawnTexts();
        printEnabledDuringPrint = w.action("mnuFile_Print")->isEnabled();
    });
    ui::MsgBoxScript::clear();
    w.action("mnuFile_Print")->trigger();
    EXPECT_TRUE(boxTexts().isEmpty()) << boxTexts().join('\n').toStdString();
    EXPECT_EQ(pages, 2);
    EXPECT_TRUE(QFile(pdf).size() > 1000);
    EXPECT_TRUE(drawn.contains("Page 1 of 2"));
    EXPECT_TRUE(drawn.contains("Page 2 of 2"));
    EXPECT_TRUE(drawn.contains("Certificate Number: " + FormatCertKey(w.GParam.CertKey)));
    EXPECT_TRUE(drawn.contains("34.75"));
    EXPECT_TRUE(drawn.contains("2,500"));
    EXPECT_TRUE(drawn.contains("District: Willowbend Unified School District"));
    EXPECT_TRUE(drawn.contains("99"));
    // No second print while the first runs.
    EXPECT_FALSE(printEnabledDuringPrint);
    EXPECT_TRUE(w.action("mnuFile_Print")->isEnabled());

    // Delete: no row, the status row emptied, the pages at 0.
    ui::MsgBoxScript::clear();
    ui::MsgBoxScript::push(ui::Answer::Yes);
    ASSERT_TRUE(w.Delete());
    EXPECT_EQ(attSdRows(), 0);
    EXPECT_EQ(status(), "|||||");
    EXPECT_EQ(status(95, 99203, 9900011), "|||||");
    EXPECT_EQ(box(w, "ELEM_REGSCHL_KINDER")->value(), 0.0);
    EXPECT_FALSE(w.bDirty());
    ui::MsgBoxScript::clear();
    w.Delete();
    EXPECT_EQ(boxTexts(), QStringList{"No record(s) to delete"});
}

TEST_F(AttSdWindowTest, AFailedCalculationStoresNeitherKeysNorStatus) {
    conn().execute("INSERT INTO LEA_FORMS_STATUS (FORM_NO, COUNTY_ID, SCHOOL_DISTRICT_ID, SCHOOL_ID, FISCAL_YEAR, "
                   "PERIOD_ID, CERTIFICATE_NUMBER, NUM_RECORD) VALUES (21, 99, 99203, 0, 2002, 2, 1234, 1)");
    frmATT_SD& w = open();
    enterAll(w);
    gCalculationProgID = QStringLiteral("NoSuchServer.clsCalculate");

    EXPECT_FALSE(w.Save());
    EXPECT_EQ(boxTexts().size(), 2u);
    EXPECT_EQ(boxTexts().value(0), cannotCreateCalculationText());
    EXPECT_TRUE(boxTexts().value(1).startsWith("The data has not been saved."));
    EXPECT_EQ(attSdRows(), 0);
    EXPECT_EQ(status(), "1234|1||||");
    EXPECT_EQ(status(110), "||4|2|1/15/2003 10:00:00 AM|");
    EXPECT_TRUE(w.bDirty());
    EXPECT_DOUBLE_EQ(box(w, "ELEM_REGSCHL_KINDER")->value(), 10.25);   // the typed values stay
    EXPECT_EQ(w.rsATT_SD()->recordCount(), 0);

    // With the server back the same values save.
    ASSERT_TRUE(ComponentStatus(2002, 2));
    ui::MsgBoxScript::clear();
    EXPECT_TRUE(w.Save());
    EXPECT_EQ(attSdRows(), 1);
}

TEST_F(AttSdWindowTest, AFailedWriteKeepsTheWindowChangedAndTheStatusRow) {
    conn().execute("INSERT INTO LEA_FORMS_STATUS (FORM_NO, COUNTY_ID, SCHOOL_DISTRICT_ID, SCHOOL_ID, FISCAL_YEAR, "
                   "PERIOD_ID, CERTIFICATE_NUMBER, NUM_RECORD) VALUES (21, 99, 99203, 0, 2002, 2, 1234, 1)");
    conn().execute("CREATE TRIGGER refuse_att_sd BEFORE INSERT ON ATT_SD BEGIN SELECT RAISE(ABORT, 'disk full'); END");
    frmATT_SD& w = open();
    enterAll(w);

    ui::MsgBoxScript::push(ui::Answer::Ignore);   // the Exception box
    EXPECT_FALSE(w.Save());
    ASSERT_EQ(ui::MsgBoxScript::shown().size(), 2u);
    EXPECT_EQ(ui::MsgBoxScript::shown()[0].title, QStringLiteral("Exception"));
    EXPECT_TRUE(ui::MsgBoxScript::shown()[0].text.contains("disk full"));
    EXPECT_EQ(boxTexts().value(1), QStringLiteral("The data has not been saved."));
    EXPECT_TRUE(w.bDirty());
    EXPECT_EQ(attSdRows(), 0);
    EXPECT_EQ(status(), "1234|1||||");
    // The dependent forms' reset is part of the same transaction.
    EXPECT_EQ(status(95, 99203, 9900011), "||4|2|1/15/2003 10:00:00 AM|");

    // Closing asks; Yes tries to save again, fails, and the window stays open.
    ui::MsgBoxScript::clear();
    ui::MsgBoxScript::pushMany({ui::Answer::Yes, ui::Answer::Ignore});
    w.close();
    pump();
    EXPECT_TRUE(w.isVisible());
    EXPECT_EQ(ui::MsgBoxScript::shown().front().text, QStringLiteral("Do you want to save the data?"));
    EXPECT_EQ(ui::MsgBoxScript::shown().front().title, QStringLiteral("Save Data?"));
    EXPECT_EQ(ui::MsgBoxScript::shown().front().style, ui::mb::Question | ui::mb::YesNoCancel);
}

// A Check/Save whose write fails leaves the error log as it was: the
// findings of values that were not stored never replace those of the form
// as stored.
TEST_F(AttSdWindowTest, AFailedCheckSaveKeepsTheEarlierErrorLog) {
    conn().execute("INSERT INTO Error_LOG (Table_Name, Field_Name, Fiscal_Year, PERIOD_ID, COUNTY_ID, "
                   "SCHOOL_DISTRICT_ID, SCHOOL_ID, Error_Msg, Error_Type) VALUES ('ATT_SD', 'ELEM_REGSCHL_KINDER', "
                   "2002, 2, 99, 99203, 0, 'the earlier finding', 'E')");
    const auto log = [&] {
        return vb::strOrEmpty(conn().scalar("SELECT group_concat(Error_Msg, '|') FROM Error_LOG WHERE "
                                            "Table_Name = 'ATT_SD' AND SCHOOL_DISTRICT_ID = 99203 AND PERIOD_ID = 2"));
    };
    conn().execute("CREATE TRIGGER refuse_att_sd BEFORE INSERT ON ATT_SD BEGIN SELECT RAISE(ABORT, 'disk full'); END");
    frmATT_SD& w = open();
    enterAll(w);
    ui::MsgBoxScript::push(ui::Answer::Ignore);   // the Exception box
    EXPECT_FALSE(w.CheckSave());
    EXPECT_EQ(boxTexts().value(1), QStringLiteral("The data has not been saved."));
    EXPECT_EQ(attSdRows(), 0);
    EXPECT_EQ(log(), "the earlier finding");
    EXPECT_EQ(findingsShown, 0);

    // Once the write goes through, the check's findings replace the log.
    conn().execute("DROP TRIGGER refuse_att_sd");
    ui::MsgBoxScript::clear();
    ASSERT_TRUE(w.CheckSave());
    EXPECT_EQ(attSdRows(), 1);
    EXPECT_FALSE(log().contains("the earlier finding")) << log().toStdString();
}

// Every box whose text does not read is named in one message.
TEST_F(AttSdWindowTest, ASaveNamesEveryBoxItsTextDoesNotRead) {
    frmATT_SD& w = open();
    QApplication::setActiveWindow(&w);
    w.showPage(3);
    for (const auto& [column, typed] : {std::pair{"ELEM_CUM_ADA_TOT", "2745.5"}, std::pair{"ELEM_COMM_AFTER_7TH_HR", "120.5"}}) {
        ui::NumericBox* b = box(w, column);
        ASSERT_NE(b, nullptr);
        b->setFocus();
        b->selectAll();
        QTest::keyClicks(b, typed);
    }
    ui::MsgBoxScript::clear();
    EXPECT_FALSE(w.Save());
    const QString takes = "The box takes a number of up to 7 digits with no decimals, with no minus sign.";
    EXPECT_EQ(boxTexts(), QStringList{"D-5 Grades 1-12 Cumulative Enrollment Related to the ADA Reported in Section A, "
                                      "Elementary: \"2745.5\" is not a whole number. " + takes +
                                      "\r\nD-10 Pupil Hours for 7th Hour, Elementary: \"120.5\" is not a whole number. " +
                                      takes + "\r\nNothing was saved."});
    EXPECT_EQ(attSdRows(), 0);
    EXPECT_EQ(QApplication::focusWidget(), box(w, "ELEM_CUM_ADA_TOT"));
}

// Another program writing holds the database: the save asks whether to try
// again instead of showing the Exception box, and nothing typed is lost.
TEST_F(AttSdWindowTest, ABusyDatabaseAsksToTryAgainAndLosesNothing) {
    test::OtherWriter other(conn().filePath());
    ASSERT_TRUE(other.holding());
    gAdoUtil().OpenConn();   // with the short busy timeout
    frmATT_SD& w = open();
    enterAll(w);

    // Retry runs the save again (still held), Cancel gives up.
    ui::MsgBoxScript::clear();
    ui::MsgBoxScript::pushMany({ui::Answer::Retry, ui::Answer::Cancel});
    EXPECT_FALSE(w.Save());
    const auto& shown = ui::MsgBoxScript::shown();
    ASSERT_GE(shown.size(), 2u);
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(shown[i].text, QStringLiteral("The database is in use by another program. Try again?"));
        EXPECT_EQ(shown[i].style & 0xF, ui::mb::RetryCancel);
        EXPECT_EQ(shown[i].style & 0xF00, ui::mb::DefaultButton1);
    }
    for (const ui::ShownBox& b : shown) EXPECT_NE(b.title, QStringLiteral("Exception"));
    EXPECT_TRUE(w.bDirty());
    EXPECT_EQ(attSdRows(), 0);
    for (const auto& [column, value] : kEntered) EXPECT_DOUBLE_EQ(box(w, column)->value(), value) << column.toStdString();

    // Once the other program is done, the same save goes through.
    other.release();
    ui::MsgBoxScript::clear();
    EXPECT_TRUE(w.Save());
    EXPECT_EQ(attSdRows(), 1);
    EXPECT_FALSE(w.bDirty());
}

// A full disk is met as a busy database is: the save says so and asks whether
// to try again, the window keeps what was typed, and once there is room the
// same save goes through.
TEST_F(AttSdWindowTest, AFullDiskAsksToTryAgainAndLosesNothing) {
    frmATT_SD& w = open();
    enterAll(w);
    test::FullDisk disk(conn(), "ATT_SD");

    ui::MsgBoxScript::clear();
    ui::MsgBoxScript::pushMany({ui::Answer::Retry, ui::Answer::Cancel});
    EXPECT_FALSE(w.Save());
    const QString full = "The database or disk is full: nothing was written. Make room on the disk, then try again?";
    EXPECT_EQ(test::shownBoxTexts(), (QStringList{full, full, "The data has not been saved."}));
    for (const ui::ShownBox& b : ui::MsgBoxScript::shown()) {
        if (b.text == full) { EXPECT_EQ(b.style & 0xF, ui::mb::RetryCancel); }
        EXPECT_NE(b.title, QStringLiteral("Exception"));
    }
    EXPECT_TRUE(w.isVisible());
    EXPECT_TRUE(w.bDirty());
    EXPECT_EQ(attSdRows(), 0);
    for (const auto& [column, value] : kEntered) EXPECT_DOUBLE_EQ(box(w, column)->value(), value) << column.toStdString();

    // Room is made while the question waits: Retry saves.
    ui::MsgBoxScript::clear();
    ui::MsgBoxScript::setWhenShown([&](const ui::ShownBox&) { disk.makeRoom(); });
    ui::MsgBoxScript::push(ui::Answer::Retry);
    EXPECT_TRUE(w.Save());
    ui::MsgBoxScript::setWhenShown({});
    EXPECT_EQ(ui::MsgBoxScript::shown().size(), 1u);
    EXPECT_EQ(attSdRows(), 1);
    EXPECT_FALSE(w.bDirty());
    EXPECT_DOUBLE_EQ(stored("HIGH_CUM_ADA_TOT").toDouble(), 2500);
}

// Check/Save shows its result only once the row and the status row are
// committed: read from a second connection while the result shows, as after
// a crash with the box open, the file holds the edit and its check.
TEST_F(AttSdWindowTest, CheckSaveShowsItsResultOnceTheRowAndTheStatusAreStored) {
    struct Case {
        const char* what;
        int period;
        int district;
        const char* name;
        int gradeHigh;
        const char* column;   // the box typed, D-1 of Maple Run
        bool findings;        // the findings show, else "passed"
    };
    const Case cases[] = {
        {"findings", 2, 99203, "Willowbend Unified School District", 12, "ELEM_REGSCHL_KINDER", true},
        {"passed", 1, 99201, "Maple Run Elementary School District", 8, "ELEM_ADA_IND_STUDY", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        gParam().ReportPeriod = c.period;
        gParam().PeriodText = c.period == 1 ? "P-1" : "P-2";
        gParam().DistrictID = c.district;
        gParam().DistrictName = c.name;
        gParam().GradeEditHigh = c.gradeHigh;
        ui::MsgBoxScript::clear();
        findingsShown = 0;
        frmATT_SD& w = open();
        if (c.findings) enterAll(w);
        box(w, c.column)->setValue(13);
        const QString sql = "SELECT a." + QString(c.column) +
                            " || '|' || s.NUM_ERROR || '|' || s.NUM_WARNING || '|' || "
                            "s.LAST_EDIT_CHECK_DATE FROM ATT_SD a JOIN LEA_FORMS_STATUS s ON s.FORM_NO = 21 AND "
                            "s.SCHOOL_DISTRICT_ID = a.SCHOOL_DISTRICT_ID AND s.SCHOOL_ID = 0 AND s.FISCAL_YEAR = 2002 "
                            "AND s.PERIOD_ID = a.PERIOD_ID WHERE a.PERIOD_ID = ? AND a.SCHOOL_DISTRICT_ID = ?";
        const db::Params keys{Variant(c.period), Variant(c.district)};
        QStringList seen;
        const auto look = [&] {
            db::Connection other;
            other.openFile(conn().filePath());
            seen << vb::strOrEmpty(other.scalar(sql, keys));
        };
        rptErrorLog::setPreviewHook([&](rptErrorLog&) {
            ++findingsShown;
            look();
        });
        ui::MsgBoxScript::setWhenShown([&](const ui::ShownBox& b) {
            if (b.text == passedEditCheckText()) look();
        });
        ASSERT_TRUE(w.CheckSave());
        ui::MsgBoxScript::setWhenShown({});
        EXPECT_EQ(findingsShown, c.findings ? 1 : 0);
        EXPECT_EQ(boxTexts().contains(passedEditCheckText()), !c.findings) << boxTexts().join('\n').toStdString();
        const QString now = vb::strOrEmpty(conn().scalar(sql, keys));
        EXPECT_TRUE(now.startsWith("13.0|")) << now.toStdString();
        EXPECT_EQ(seen, QStringList{now});
        window.reset();
    }
}

TEST_F(AttSdWindowTest, CheckSaveWithoutAValidationServerLeavesTheCheckStatusAlone) {
    conn().execute("INSERT INTO LEA_FORMS_STATUS (FORM_NO, COUNTY_ID, SCHOOL_DISTRICT_ID, SCHOOL_ID, FISCAL_YEAR, "
                   "PERIOD_ID, NUM_ERROR, NUM_WARNING, LAST_EDIT_CHECK_DATE) "
                   "VALUES (21, 99, 99203, 0, 2002, 2, 3, 5, '2003-02-01 09:30:00')");
    frmATT_SD& w = open();   // the window's context holds other counts than the row
    enterAll(w);
    gValidationProgID = QStringLiteral("NoSuchServer.clsValidate");

    EXPECT_TRUE(w.CheckSave());
    EXPECT_EQ(boxTexts(), QStringList{cannotCreateValidationText()});
    EXPECT_EQ(attSdRows(), 1);
    const QStringList parts = status().split('|');
    EXPECT_EQ(parts[1], "1");
    EXPECT_EQ(parts[2], "3");
    EXPECT_EQ(parts[3], "5");
    EXPECT_EQ(parts[4], "2/1/2003 9:30:00 AM");
    EXPECT_EQ(findingsShown, 0);
}

TEST_F(AttSdWindowTest, TheCloseQuestionAnswersYesNoAndCancel) {
    struct Case {
        const char* what;
        ui::Answer answer;
        bool closes;
        long rows;
    };
    for (const Case& c : {Case{"Cancel keeps the window open", ui::Answer::Cancel, false, 0},
                          Case{"No discards the values", ui::Answer::No, true, 0},
                          Case{"Yes saves, then closes", ui::Answer::Yes, true, 1}}) {
        SCOPED_TRACE(c.what);
        conn().execute("DELETE FROM ATT_SD WHERE PERIOD_ID = 2");
        ui::MsgBoxScript::clear();
        frmATT_SD& w = open();
        enterAll(w);
        ui::MsgBoxScript::push(c.answer);
        w.cmdClose->click();
        pump();
        EXPECT_EQ(boxTexts().value(0), QStringLiteral("Do you want to save the data?"));
        EXPECT_EQ(w.isVisible(), !c.closes);
        EXPECT_EQ(w.rsATT_SD() != nullptr, !c.closes);
        EXPECT_EQ(attSdRows(), c.rows);
    }
    // Without a change closing asks nothing.
    ui::MsgBoxScript::clear();
    frmATT_SD& w = open();
    w.close();
    EXPECT_FALSE(w.isVisible());
    EXPECT_TRUE(boxTexts().isEmpty());
}

TEST_F(AttSdWindowTest, CancelRestoresTheLoadedRowWithoutReadingTheDatabase) {
    gParam().ReportPeriod = 1;   // the demo row of P-1
    frmATT_SD& w = open();
    EXPECT_DOUBLE_EQ(box(w, "ELEM_REGSCHL_KINDER")->value(), 318.6);
    EXPECT_FALSE(w.bDirty());
    box(w, "ELEM_REGSCHL_KINDER")->setValue(1);
    conn().execute("UPDATE ATT_SD SET ELEM_REGSCHL_KINDER = 5 WHERE PERIOD_ID = 1 AND SCHOOL_DISTRICT_ID = 99203");
    w.cmdCancel->click();
    EXPECT_DOUBLE_EQ(box(w, "ELEM_REGSCHL_KINDER")->value(), 318.6);
    EXPECT_FALSE(w.bDirty());
}

TEST_F(AttSdWindowTest, SaveLeavesTheFocusInTheBoxTheUserWasIn) {
    frmATT_SD& w = open();
    QApplication::setActiveWindow(&w);
    ui::NumericBox* kinder = box(w, "ELEM_REGSCHL_KINDER");
    kinder->setFocus();
    kinder->selectAll();
    QTest::keyClicks(kinder, "12.5");
    ASSERT_TRUE(w.Save());
    EXPECT_TRUE(w.isEnabled());
    EXPECT_EQ(QApplication::focusWidget(), kinder);
    EXPECT_EQ(kinder->text(), "12.5");   // still being edited: the plain number
    ASSERT_TRUE(w.CheckSave());
    EXPECT_EQ(QApplication::focusWidget(), kinder);
    EXPECT_DOUBLE_EQ(stored("ELEM_REGSCHL_KINDER").toDouble(), 12.5);
}

// ---------------------------------------------------------------------------
// What is typed is what is stored, or the box says why not.

// Typing as a user types, into the Annual form: a number with a decimal point
// is stored as typed in the boxes shown as whole hours, and the boxes and the
// printout show the decimals they hold, so that the printed C-10 adds up from
// its printed lines (rounded they read 1 + 821 + 1 + 960 + 745 + 380 + 12 =
// 2,920 over a C-10 of 2,919).
TEST_F(AttSdWindowTest, HoursTypedWithADecimalPointAreStoredShownAndPrintedAsTyped) {
    gParam().ReportPeriod = 3;
    gParam().PeriodText = "Annual";
    conn().execute("DELETE FROM ATT_SD WHERE PERIOD_ID = 3 AND SCHOOL_DISTRICT_ID = 99203");
    frmATT_SD& w = open();
    QApplication::setActiveWindow(&w);
    const struct {
        const char* column;
        const char* typed;
        double stored;
        const char* shown;
    } cases[] = {
        {"ELEM_SUMMERSCHL_GRADEK12_CORE", "0.5", 0.5, "0.5"},       // C-1
        {"ELEM_SUMMERSCHL_GRADE7TO12", "820.5", 820.5, "820.5"},    // C-2
        {"ELEM_SUMMERSCHL_RISK_7TO9", "0.5", 0.5, "0.5"},           // C-3
        {"ELEM_SUMMERSCHL_RISK_2TO6", "960", 960, "960"},           // C-4
        {"ELEM_SUMMERSCHL_RISK_2TO6_1", "745", 745, "745"},         // C-5
        {"ELEM_SUMMERSCHL_STAR_2TO6", "380", 380, "380"},           // C-6
        {"ELEM_SUMMERSCHL_STAR_2TO6_1", "12", 12, "12"},            // C-7
        {"ELEM_SUMMERSCHL_INT_K4", "1,000.25", 1000.25, "1,000.25"},  // C-8
        {"ELEM_REGSCHL_KINDER", "1,234.5", 1234.5, "1,234.50"},     // A-1, two decimals
    };
    w.showPage(2);
    for (const auto& c : cases) {
        ui::NumericBox* b = box(w, c.column);
        ASSERT_NE(b, nullptr) << c.column;
        if (!b->isVisible()) w.showPage(0);
        b->setFocus();
        b->selectAll();
        QTest::keyClicks(b, QString::fromLatin1(c.typed));
    }
    ASSERT_TRUE(w.Save()) << boxTexts().join('\n').toStdString();
    auto storedAnnual = [&](const QString& column) {
        return conn()
            .scalar("SELECT " + column + " FROM ATT_SD WHERE PERIOD_ID = 3 AND SCHOOL_DISTRICT_ID = 99203")
            .toDouble();
    };
    for (const auto& c : cases) EXPECT_DOUBLE_EQ(storedAnnual(c.column), c.stored) << c.column;
    EXPECT_DOUBLE_EQ(storedAnnual("ELEM_SUMMERSCHL_HR_TOT"), 3918.75);   // C-10
    // The boxes show what they hold, read again from the stored row.
    w.cmdCancel->click();
    w.showPage(2);
    for (const auto& c : cases) EXPECT_EQ(box(w, c.column)->text(), QString::fromLatin1(c.shown)) << c.column;
    EXPECT_EQ(box(w, "ELEM_SUMMERSCHL_HR_TOT")->text(), "3,918.75");

    QStringList drawn;
    setFormReportPreviewHook([&](FormReport& r) {
        r.layout().renderToPdf(dir.file("annual.pdf"));
        drawn = r.layout().drawnTexts();
    });
    ui::MsgBoxScript::clear();
    w.action("mnuFile_Print")->trigger();
    EXPECT_TRUE(boxTexts().isEmpty()) << boxTexts().join('\n').toStdString();
    for (const auto& c : cases) EXPECT_TRUE(drawn.contains(QString::fromLatin1(c.shown))) << c.column;
    EXPECT_TRUE(drawn.contains("3,918.75"));
    for (const char* rounded : {"821", "3,919", "1,000"}) EXPECT_FALSE(drawn.contains(rounded)) << rounded;
}

// The count lines of page D take whole numbers: a decimal typed there is
// refused by the line's name at the save, and nothing is stored; the same
// decimal on an hours line is stored.
TEST_F(AttSdWindowTest, ADecimalOnACountLineIsRefusedByNameAtTheSave) {
    frmATT_SD& w = open();
    QApplication::setActiveWindow(&w);
    const QString takes = "The box takes a number of up to 7 digits with no decimals, with no minus sign. Nothing "
                          "was saved.";
    const struct {
        const char* column;
        const char* line;
    } counts[] = {
        {"ELEM_CUM_ADA_TOT", "D-5 Grades 1-12 Cumulative Enrollment Related to the ADA Reported in Section A, "
                             "Elementary"},
        {"HIGH_APPRENTICE_HR", "D-4 Apprentice Hours Pursuant to Section 3074 of the Labor Code, High School"},
        {"ELEM_COMM_AFTER_7TH_HR", "D-10 Pupil Hours for 7th Hour, Elementary"},
        {"HIGH_COMM_AFTER_8TH_HR", "D-11 Pupil Hours for 8th Hour, High School"},
    };
    w.showPage(3);
    for (const auto& c : counts) {
        SCOPED_TRACE(c.column);
        ui::NumericBox* b = box(w, c.column);
        ASSERT_NE(b, nullptr);
        b->setFocus();
        b->selectAll();
        QTest::keyClicks(b, "1520.5");
        ui::MsgBoxScript::clear();
        EXPECT_FALSE(w.Save());
        EXPECT_EQ(boxTexts(), QStringList{QString::fromLatin1(c.line) + ": \"1520.5\" is not a whole number. " + takes});
        EXPECT_EQ(attSdRows(), 0);
        EXPECT_EQ(b->text(), "1520.5");
        b->setFocus();
        b->selectAll();
        QTest::keyClicks(b, "1,521");
    }
    ui::MsgBoxScript::clear();
    ASSERT_TRUE(w.Save()) << boxTexts().join('\n').toStdString();
    for (const auto& c : counts) EXPECT_DOUBLE_EQ(stored(c.column).toDouble(), 1521) << c.column;
}

// A text the box cannot read exactly as the number it says stays in its box,
// and the save names the box and what it takes; nothing is stored.
TEST_F(AttSdWindowTest, ATextTheBoxCannotReadExactlyStaysAndTheSaveNamesTheBox) {
    frmATT_SD& w = open();
    QApplication::setActiveWindow(&w);
    ui::NumericBox* kinder = box(w, "ELEM_REGSCHL_KINDER");
    const QString takes = "The box takes a number of up to 10 digits before the decimal point and 2 after it, with "
                          "no minus sign. Nothing was saved.";
    for (const char* typed : {"12,50", "0,500", "1,2,3", "1.2.3", "12.345", "123456789012345", "-5", "1 234.5"}) {
        SCOPED_TRACE(typed);
        ui::MsgBoxScript::clear();
        w.showPage(0);
        kinder->setFocus();
        kinder->selectAll();
        QTest::keyClicks(kinder, QString::fromLatin1(typed));
        w.showPage(1);   // the user has moved on to another page
        EXPECT_FALSE(w.Save());
        EXPECT_EQ(boxTexts(), QStringList{QStringLiteral("A-1 Kindergarten, Elementary: \"%1\" is not a number. ")
                                              .arg(QString::fromLatin1(typed)) +
                                          takes});
        EXPECT_EQ(attSdRows(), 0);
        EXPECT_TRUE(w.bDirty());
        EXPECT_EQ(kinder->text(), QString::fromLatin1(typed));
        EXPECT_EQ(QApplication::focusWidget(), kinder);   // on its page, to be put right
        EXPECT_TRUE(kinder->isVisible());
        // Closing with Yes to the question is refused the same way and keeps the window.
        ui::MsgBoxScript::clear();
        ui::MsgBoxScript::push(ui::Answer::Yes);
        EXPECT_FALSE(w.close());
        EXPECT_TRUE(w.isVisible());
        EXPECT_EQ(attSdRows(), 0);
    }
    kinder->selectAll();
    QTest::keyClicks(kinder, "12.34");
    ui::MsgBoxScript::clear();
    ASSERT_TRUE(w.Save());
    EXPECT_DOUBLE_EQ(stored("ELEM_REGSCHL_KINDER").toDouble(), 12.34);
}

// ---------------------------------------------------------------------------
// The printed form.

TEST_F(AttSdWindowTest, TheReportPrintsTheReportYearsDirectoryRowOnceInItsFormats) {
    gParam().ReportPeriod = 1;
    gParam().PeriodText = "P-1";
    // A directory row of another year for the same district must not print the form twice.
    conn().execute("INSERT INTO OVM_LEAS (FISCAL_YEAR, COUNTY_ID, SCHOOL_DISTRICT_ID, SCHOOL_ID, COUNTY_NAME, "
                   "SCHOOL_DISTRICT_NAME, LEA_TYPE, STAT_TYPE) VALUES (2001, 99, 99203, 0, 'Old County', "
                   "'Old Name', 3, 'OPEN')");
    conn().execute("UPDATE ATT_SD SET ELEM_REGSCHL_KINDER = -1234.5, ELEM_REGSCHL_GRADE1TO3 = 0, "
                   "HIGH_REGSCHL_KINDER = 777, ELEM_SUMMERSCHL_GRADEK12_CORE = 12345.4, HIGH_ADA_CALWORK1 = 3 "
                   "WHERE PERIOD_ID = 1 AND SCHOOL_DISTRICT_ID = 99203");
    // The form as never saved: its status row has no certificate number.
    conn().execute("UPDATE LEA_FORMS_STATUS SET CERTIFICATE_NUMBER = NULL WHERE FORM_NO = 21 AND PERIOD_ID = 1 AND "
                   "SCHOOL_DISTRICT_ID = 99203");
    clsGlobalParam ctx;
    gParam().CopyTo(ctx);
    rptATT_SD rpt;
    int pages = 0;
    EXPECT_EQ(printFormReport(ctx, "ATT_SD", rpt, PrintTarget::Pdf, dir.file("p1.pdf"), &pages), PrintOutcome::Printed);
    EXPECT_EQ(pages, 2);
    const QStringList page1 = rpt.layout().drawnTexts(1);
    const QStringList page2 = rpt.layout().drawnTexts(2);
    EXPECT_TRUE(page1.contains("(1,234.50)"));
    EXPECT_TRUE(page1.contains("0.00"));
    EXPECT_TRUE(page2.contains("12,345.4"));   // C-1 leads its section on the second page, as it holds
    EXPECT_FALSE(page1.contains("777.00"));   // a covered cell
    EXPECT_TRUE(page1.contains("County: Demo County"));
    EXPECT_FALSE(page1.contains("County: Old County"));
    EXPECT_TRUE(page1.contains("Fiscal Year: 2002-03"));
    EXPECT_TRUE(page1.contains("P-1"));
    EXPECT_TRUE(page2.contains("Page 2 of 2"));
    EXPECT_TRUE(page2.contains("County: Demo County"));   // the header repeats
    EXPECT_TRUE(page2.contains("3.00"));                  // D-2
    EXPECT_TRUE(page2.contains("D-11"));
    // No certificate number while the status row has none.
    EXPECT_EQ(rpt.control("lblCertKey")->caption, QString());
    EXPECT_EQ(rptATT_SD::boundColumns().size(), 75);
    const QString out = qEnvironmentVariable("PD_SCREENSHOT_DIR");
    if (!out.isEmpty()) QFile::copy(dir.file("p1.pdf"), QDir(out).filePath("attsd_report.pdf"));
}

TEST_F(AttSdWindowTest, WithoutAPrinterThePrintErrorShowsOneMessage) {
    rptATT_SD rpt;
    bool showError = true;
    rpt.DataReport_Error(showError);
    EXPECT_FALSE(showError);
    EXPECT_EQ(boxTexts(), QStringList{FormReport::printerProblemText()});
    report::setPrinterInstalledOverride(1);
    ui::MsgBoxScript::clear();
    showError = true;
    rpt.DataReport_Error(showError);
    EXPECT_TRUE(showError);
    EXPECT_TRUE(boxTexts().isEmpty());
}

TEST_F(AttSdWindowTest, PagesInsideTheWindowLookRight) {
    gParam().ReportPeriod = 1;
    frmATT_SD& w = open();
    const QString out = qEnvironmentVariable("PD_SCREENSHOT_DIR");
    for (int i = 0; i < 4; ++i) {
        w.showPage(i);
        pump();
        const QImage shot = w.grab().toImage();
        EXPECT_EQ(shot.size(), w.size());
        if (!out.isEmpty()) shot.save(QDir(out).filePath(QStringLiteral("attsd_page%1.png").arg(i + 1)));
    }
}

}  // namespace
