// The class size penalty window on the demo unified district: the tabs the
// grade span opens, K-3 rows (add, equal-row refusals, a save with no change,
// negative entries, delete), the grades 4-8 row, the excluded small schools
// (a refused save keeps the choice; a save books every key and the status row
// in its transaction) and the search by average size.
#include "ReportLayoutCheck.h"
#include "TestSupport.h"
#include "class_size_fixture.h"

#include "entry_screen_services/FormStatus.h"
#include "entry_screen_services/FormValueRules.h"
#include "exchange/ImportedValues.h"
#include "forms/EntryBoxes.h"
#include "forms/class_size_penalty/frmBRL_SD_CSP_NEW.h"
#include "foundation/clsGlobalParam.h"
#include "foundation/clsMyAdoUtils.h"
#include "platform/db/Recordset.h"
#include "platform/ui/MsgBox.h"
#include "platform/ui/NumericBox.h"
#include "printing/PrintDriver.h"
#include "platform/report/Report.h"

#include <QComboBox>
#include <QFontMetricsF>
#include <QImage>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>
#include <QApplication>
#include <QTest>
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <vector>

using namespace pd;

namespace {

class ClassSizeWindowTest : public test::ClassSizeDistrictTest {
protected:
    void TearDown() override {
        window.reset();
        ClassSizeDistrictTest::TearDown();
    }
    frmBRL_SD_CSP_NEW& open(int low = 0, int high = 12) {
        gParam().GradeEditLow = low;
        gParam().GradeEditHigh = high;
        window = std::make_unique<frmBRL_SD_CSP_NEW>();
        window->show();
        return *window;
    }
    void choose(frmBRL_SD_CSP_NEW& w, int grade, int period) {
        w.cboGrade->setCurrentIndex(grade);
        w.cboGrade_Click();
        w.cboFullPeriod->setCurrentIndex(period);
        w.cboFullPeriod_Click();
    }
    // Add New, type the three values, Save.
    void addRow(frmBRL_SD_CSP_NEW& w, double size, double classes, double fraction = -1) {
        w.cmdAddNew_Click();
        w.txtAVG_CLASS_ENROLL_SIZE->setValue(size);
        w.txt_NO_CLASSES_SIZE->setValue(classes);
        if (fraction >= 0) w.txt_FRACTION->setValue(fraction);
        w.cmdSave_Click();
    }
    long count(const QString& where) {
        return conn().scalar("SELECT COUNT(*) FROM BRL_SD_CSP_NEW WHERE SCHOOL_DISTRICT_ID = 99203 AND " + where).toLong();
    }
    Variant status(const char* column) {
        return conn().scalar(QStringLiteral("SELECT %1 FROM LEA_FORMS_STATUS WHERE FORM_NO = 24 AND SCHOOL_DISTRICT_ID = "
                                            "99203 AND FISCAL_YEAR = 2002 AND PERIOD_ID = 2").arg(column));
    }
    std::unique_ptr<frmBRL_SD_CSP_NEW> window;
};

TEST_F(ClassSizeWindowTest, GradeLettersOpenTheTabs) {
    struct Case { int low, high; const char* letters; bool k, o, f, s; };
    const Case cases[] = {
        {0, 12, "KLLLMMMMMHHHH", true, true, true, true},
        {1, 6, "LLLMMM", false, true, true, true},
        {6, 8, "MMM", false, false, true, true},
        {1, 3, "LLL", false, true, false, true},
        {5, 3, "", false, false, false, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(frmBRL_SD_CSP_NEW::gradeLetters(c.low, c.high), QString::fromLatin1(c.letters));
        ui::MsgBoxScript::clear();
        frmBRL_SD_CSP_NEW& w = open(c.low, c.high);
        w.cboFullPeriod->setCurrentIndex(0);
        w.cboGrade->setCurrentIndex(0);
        EXPECT_EQ(w.EnableGradeControls(), c.k) << c.letters;
        w.cboGrade->setCurrentIndex(1);
        EXPECT_EQ(w.EnableGradeControls(), c.o) << c.letters;
        w.SSTabGrade->setCurrentIndex(1);
        EXPECT_EQ(w.txt_NO_PUPILS_ENROLL->isEnabled(), c.f) << c.letters;
        w.SSTabGrade->setCurrentIndex(2);
        EXPECT_EQ(w.cmdSave3->isEnabled(), c.s) << c.letters;
        window.reset();
    }
}

TEST_F(ClassSizeWindowTest, ClassRowsAreStoredWithTheirKeysAndStatus) {
    frmBRL_SD_CSP_NEW& w = open();
    choose(w, 0, 0);   // kindergarten, full second period
    EXPECT_EQ(w.Text2->text(), "0 of 0");
    EXPECT_EQ(test::shownBoxTexts().last(), "Click Add New to add a new record");

    addRow(w, 20, 3);
    EXPECT_EQ(count("GRADE = 'K' AND FULL_PERIOD = 0 AND AVG_CLASS_ENROLL_SIZE = 20 AND FRACTION_IN_SESSION = 1"), 1);
    EXPECT_EQ(count("CERT_KEY IS NULL"), 0);
    EXPECT_EQ(status("NUM_RECORD").toLong(), 1);
    EXPECT_EQ(status("NUM_ERROR").toLong(), 0);
    EXPECT_EQ(vb::strOrEmpty(status("LAST_EDIT_CHECK_DATE")), vb::strOrEmpty(status("LAST_MODIFIED_DATE")));
    addRow(w, 24, 2);
    EXPECT_EQ(w.Text2->text(), "2 of 2");

    // Refusals: an equal new row; an entry of 0; a negative entry.
    struct Refusal { double size, classes; const char* message; };
    for (const Refusal& r : {Refusal{20, 5, "Record already exists. Cannot save"},
                             Refusal{0, 5, "Invalid data. Cannot save"},
                             Refusal{-3, 5, "Invalid data. Cannot save"}}) {
        ui::MsgBoxScript::clear();
        addRow(w, r.size, r.classes);
        EXPECT_EQ(test::shownBoxTexts(), QStringList{QString::fromLatin1(r.message)}) << r.size;
        EXPECT_FALSE(w.bK3SaveOK);
        w.cmdCancel_Click();
    }
    // Typed texts the boxes cannot read exactly stay in them and are refused by line.
    QApplication::setActiveWindow(&w);
    for (const auto& [typed, message] :
         {std::pair{"12.5", "A-1 Average Class Enrollment Size: \"12.5\" is not a whole number. The box takes a number of up "
                            "to 2 digits with no decimals, with no minus sign. Nothing was saved."},
          {"125", "A-1 Average Class Enrollment Size: \"125\" is not a number. The box takes a number of up to 2 "
                  "digits with no decimals, with no minus sign. Nothing was saved."}}) {
        w.cmdAddNew_Click();
        w.txtAVG_CLASS_ENROLL_SIZE->setFocus();
        w.txtAVG_CLASS_ENROLL_SIZE->selectAll();
        QTest::keyClicks(w.txtAVG_CLASS_ENROLL_SIZE, QString::fromLatin1(typed));
        w.txt_NO_CLASSES_SIZE->setValue(5);
        ui::MsgBoxScript::clear();
        w.cmdSave_Click();
        EXPECT_EQ(test::shownBoxTexts(), QStringList{QString::fromLatin1(message)}) << typed;
        EXPECT_FALSE(w.bK3SaveOK);
        EXPECT_EQ(w.txtAVG_CLASS_ENROLL_SIZE->text(), QString::fromLatin1(typed));
        w.cmdCancel_Click();
    }
    EXPECT_EQ(count("GRADE = 'K'"), 2);

    // Changing the shown row (24) to the size of the other: refused; saving it
    // unchanged: accepted with nothing written; changing its classes: stored.
    w.cmdMoveLast_Click();
    ui::MsgBoxScript::clear();
    w.txtAVG_CLASS_ENROLL_SIZE->setValue(20);
    w.cmdSave_Click();
    EXPECT_EQ(test::shownBoxTexts(), QStringList{"Record already exists. Cannot update"});
    w.cmdCancel_Click();
    ui::MsgBoxScript::clear();
    w.cmdSave_Click();
    EXPECT_TRUE(w.bK3SaveOK);
    EXPECT_EQ(test::shownBoxTexts(), QStringList{});
    w.txt_NO_CLASSES_SIZE->setValue(7);
    w.cmdSave_Click();
    EXPECT_EQ(count("AVG_CLASS_ENROLL_SIZE = 24 AND NO_CLASSES_SIZE = 7"), 1);

    // Less than full period: the fraction lies strictly between 0 and 1.
    choose(w, 1, 1);
    ui::MsgBoxScript::clear();
    addRow(w, 18, 2, 1);
    EXPECT_EQ(test::shownBoxTexts().last(), "Fraction of period in session for less than full second period should be "
                                            "greater than 0 and less than 1");
    w.cmdCancel_Click();
    addRow(w, 18, 2, 0.5);
    EXPECT_EQ(count("GRADE = 'O' AND FULL_PERIOD = 1 AND FRACTION_IN_SESSION = 0.5"), 1);

    // Grades 4-8.
    w.SSTabGrade->setCurrentIndex(1);
    w.txt_NO_PUPILS_ENROLL->setValue(300);
    w.txt_NO_FULLTIME_TEACHERS->setValue(12.5);
    w.cmdSave2_Click();
    EXPECT_FALSE(w.bGrade48SaveRefused);
    EXPECT_EQ(count("GRADE = 'F' AND AVG_CLASS_ENROLL_SIZE = 300 AND FRACTION_IN_SESSION = 12.5"), 1);
    EXPECT_EQ(status("NUM_RECORD").toLong(), 4);

    // Delete the grades 4-8 row.
    ui::MsgBoxScript::push(ui::Answer::Yes);
    w.cmdDelete2_Click();
    EXPECT_EQ(count("GRADE = 'F'"), 0);
    EXPECT_EQ(status("NUM_RECORD").toLong(), 3);
}

// The form's Save is its check; a Delete runs none: a form never checked
// stays so after a Delete, its status counting the rows left, and the
// export tells it to be saved (its Check/Save is greyed).
TEST_F(ClassSizeWindowTest, ADeleteRecordsNoCheck) {
    frmBRL_SD_CSP_NEW& w = open();
    choose(w, 0, 0);
    for (double size : {20, 24, 22}) addRow(w, size, 2);
    // Three rows that no check saw (an import, say).
    conn().execute("UPDATE LEA_FORMS_STATUS SET NUM_ERROR = NULL, NUM_WARNING = NULL, LAST_EDIT_CHECK_DATE = NULL "
                   "WHERE FORM_NO = 24 AND SCHOOL_DISTRICT_ID = 99203 AND PERIOD_ID = 2");
    const long before = status("NUM_RECORD").toLong();
    ASSERT_EQ(before, 3);
    ui::MsgBoxScript::push(ui::Answer::Yes);
    w.cmdDelete_Click();
    EXPECT_EQ(status("NUM_RECORD").toLong(), before - 1);
    EXPECT_TRUE(status("LAST_EDIT_CHECK_DATE").isNull());
    EXPECT_TRUE(status("NUM_ERROR").isNull());
    EXPECT_EQ(formstatus::checkStepOf("BRL_SD_CSP_NEW"), formstatus::CheckStep::Save);
    EXPECT_EQ(formstatus::exportRefusal(formstatus::CheckState::NeverChecked, 0, formstatus::checkStepOf("BRL_SD_CSP_NEW")),
              "-- Export Failed: not checked; run Save.");
    // Its Save records the check.
    addRow(w, 21, 2);
    EXPECT_EQ(status("NUM_RECORD").toLong(), before);
    EXPECT_EQ(status("NUM_ERROR").toLong(), 0);
    EXPECT_FALSE(status("LAST_EDIT_CHECK_DATE").isNull());
}

// Every box whose text does not read is named in the one message of a Save,
// on either tab, and the focus goes to the first; a fraction in a box of
// whole numbers is named as such. Nothing is stored.
TEST_F(ClassSizeWindowTest, ASaveNamesEveryBoxThatDoesNotReadInOneMessage) {
    frmBRL_SD_CSP_NEW& w = open();
    choose(w, 0, 0);
    QApplication::setActiveWindow(&w);
    const auto typeInto = [](ui::NumericBox* box, const char* text) {
        box->setFocus();
        box->selectAll();
        QTest::keyClicks(box, QString::fromLatin1(text));
    };
    w.cmdAddNew_Click();
    typeInto(w.txtAVG_CLASS_ENROLL_SIZE, "1,2");
    typeInto(w.txt_NO_CLASSES_SIZE, "1.5");
    ui::MsgBoxScript::clear();
    w.cmdSave_Click();
    EXPECT_EQ(test::shownBoxTexts(),
              QStringList{"A-1 Average Class Enrollment Size: \"1,2\" is not a number. The box takes a number of up to "
                          "2 digits with no decimals, with no minus sign.\r\n"
                          "A-2 Number of Classes of this Size: \"1.5\" is not a whole number. The box takes"
                          " a number of up to 4 digits with no decimals, with no minus "
                          "sign.\r\nNothing was saved."});
    EXPECT_FALSE(w.bK3SaveOK);
    EXPECT_EQ(QApplication::focusWidget(), w.txtAVG_CLASS_ENROLL_SIZE);
    w.cmdCancel_Click();

    w.SSTabGrade->setCurrentIndex(1);
    typeInto(w.txt_NO_PUPILS_ENROLL, "30.5");
    typeInto(w.txt_NO_FULLTIME_TEACHERS, "1.25");
    ui::MsgBoxScript::clear();
    w.cmdSave2_Click();
    EXPECT_EQ(test::shownBoxTexts(),
              QStringList{"B-1 Total number of pupils enrolled: \"30.5\" is not a whole number. The box takes"
                          " a number of up to 7 digits with no decimals, with no minus "
                          "sign.\r\n"
                          "B-2 Total number of full-time equivalent classroom teachers: \"1.25\" is not a number. The "
                          "box takes a number of up to 7 digits before the decimal point and 1 after it, with no minus "
                          "sign.\r\nNothing was saved."});
    EXPECT_TRUE(w.bGrade48SaveRefused);
    EXPECT_EQ(QApplication::focusWidget(), w.txt_NO_PUPILS_ENROLL);
    EXPECT_EQ(count("1 = 1"), 0);
}

// What the export advises for rows no check recorded works in the window: a
// Save of the shown rows, unchanged, records the check (after rows stored
// without one, as an import stores them, and after a Delete), and keys a row
// stored without its record key; with the check on record it writes nothing.
TEST_F(ClassSizeWindowTest, ASaveOfUnchangedRowsRecordsTheCheckTheStoredRowsLack) {
    addRows({{"K", 0, 20, 3, 1}, {"K", 0, 24, 2, 1}, {"K", 0, 26, 1, 1}});
    // The program's own boxes, as the main window registers them.
    setEntryBoxSource(&formEntryBox);
    struct Reset {
        ~Reset() { setEntryBoxSource({}); }
    } reset;
    const auto exportFault = [&] {
        QString said;
        const QString unread = exchange::eachImportedRowFault(conn(), conn(), "BRL_SD_CSP_NEW", {.windowWords = true},
                                                    [&](const exchange::RefusedRow& row) {
                                                        said = row.why + QLatin1Char(' ') +
                                                               refusalAdvice(row.inBox, formstatus::checkStepOf("BRL_SD_CSP_NEW"));
                                                        return false;
                                                    });
        EXPECT_TRUE(unread.isEmpty()) << unread.toStdString();
        return said;
    };
    // Rows as an import leaves them: no check on record, no record keys.
    EXPECT_EQ(exportFault(), "the row has no record key (CERT_KEY is empty). Save the form again.");
    EXPECT_FALSE(formstatus::passedCheck(conn(), formstatus::keyOf(gParam())));

    frmBRL_SD_CSP_NEW& w = open();
    choose(w, 0, 0);
    ui::MsgBoxScript::clear();
    w.cmdSave_Click();
    EXPECT_TRUE(w.bK3SaveOK);
    EXPECT_EQ(test::shownBoxTexts(), QStringList{});
    EXPECT_TRUE(formstatus::passedCheck(conn(), formstatus::keyOf(gParam())));
    EXPECT_EQ(count("CERT_KEY IS NULL"), 0);
    EXPECT_EQ(exportFault(), "");
    EXPECT_EQ(count("AVG_CLASS_ENROLL_SIZE IN (20, 24, 26)"), 3);

    // Checked as they stand: the Save writes nothing, not even the status row.
    conn().execute("UPDATE LEA_FORMS_STATUS SET LAST_EDIT_CHECK_DATE = '2001-01-01 00:00:00', LAST_MODIFIED_DATE = "
                   "'2001-01-01 00:00:00' WHERE FORM_NO = 24 AND SCHOOL_DISTRICT_ID = 99203 AND PERIOD_ID = 2");
    const QString checkedAt = vb::strOrEmpty(status("LAST_EDIT_CHECK_DATE"));
    ASSERT_TRUE(formstatus::passedCheck(conn(), formstatus::keyOf(gParam())));
    w.cmdSave_Click();
    EXPECT_TRUE(w.bK3SaveOK);
    EXPECT_EQ(vb::strOrEmpty(status("LAST_EDIT_CHECK_DATE")), checkedAt);

    // A row without its record key under a recorded check: the Save keys it.
    conn().execute("UPDATE BRL_SD_CSP_NEW SET CERT_KEY = NULL WHERE SCHOOL_DISTRICT_ID = 99203 AND "
                   "AVG_CLASS_ENROLL_SIZE = 24");
    ASSERT_EQ(exportFault(), "the row has no record key (CERT_KEY is empty). Save the form again.");
    w.cmdSave_Click();
    EXPECT_EQ(count("CERT_KEY IS NULL"), 0);
    EXPECT_EQ(exportFault(), "");

    // After a Delete the form reads as changed since its check: a Save of the
    // rows shown records it again.
    ui::MsgBoxScript::push(ui::Answer::Yes);
    w.cmdDelete_Click();
    ASSERT_EQ(count("GRADE = 'K'"), 2);
    EXPECT_FALSE(formstatus::passedCheck(conn(), formstatus::keyOf(gParam())));
    ui::MsgBoxScript::clear();
    w.cmdSave_Click();
    EXPECT_TRUE(w.bK3SaveOK);
    EXPECT_TRUE(formstatus::passedCheck(conn(), formstatus::keyOf(gParam())));
    EXPECT_EQ(status("NUM_RECORD").toLong(), 2);
}

// Only a key that changes a box's text is an edit: moving through the boxes
// (Tab, Shift+Tab), copying (Ctrl+C) and the arrows leave the shown row as it
// is, with Add New and the choices open; a typed digit, Backspace or Delete
// makes the row changed.
TEST_F(ClassSizeWindowTest, KeysThatChangeNoTextAreNoEdit) {
    addRows({{"K", 0, 20, 3, 1}});
    frmBRL_SD_CSP_NEW& w = open();
    choose(w, 0, 0);
    QApplication::setActiveWindow(&w);
    w.txtAVG_CLASS_ENROLL_SIZE->setFocus();
    const struct {
        const char* name;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        bool edits;
    } keys[] = {
        {"Tab", Qt::Key_Tab, Qt::NoModifier, false},
        {"Shift+Tab", Qt::Key_Backtab, Qt::ShiftModifier, false},
        {"Ctrl+C", Qt::Key_C, Qt::ControlModifier, false},
        {"Ctrl+A", Qt::Key_A, Qt::ControlModifier, false},
        {"Left", Qt::Key_Left, Qt::NoModifier, false},
        {"a digit", Qt::Key_5, Qt::NoModifier, true},
        {"Backspace", Qt::Key_Backspace, Qt::NoModifier, true},
        {"Delete", Qt::Key_Delete, Qt::NoModifier, true},
    };
    for (const auto& k : keys) {
        SCOPED_TRACE(k.name);
        for (ui::NumericBox* box : {w.txtAVG_CLASS_ENROLL_SIZE, w.txt_NO_CLASSES_SIZE}) {
            w.cmdCancel_Click();
            w.bDataChanged = false;
            ASSERT_TRUE(w.cmdAddNew->isEnabled());
            box->setFocus();
            QTest::keyClick(box, k.key, k.modifiers);
            EXPECT_EQ(w.bDataChanged, k.edits);
            EXPECT_EQ(w.cmdSave->isEnabled(), k.edits);
            EXPECT_EQ(w.cmdAddNew->isEnabled(), !k.edits);
            EXPECT_EQ(w.cboGrade->isEnabled(), !k.edits);
        }
    }
}

TEST_F(ClassSizeWindowTest, SearchStepsThroughTheRowsOfASize) {
    for (auto [size, fraction] : {std::pair{20, 0.5}, std::pair{22, 0.5}, std::pair{20, 0.25}})
        conn().execute("INSERT INTO BRL_SD_CSP_NEW (FISCAL_YEAR, PERIOD_ID, COUNTY_ID, SCHOOL_DISTRICT_ID, SCHOOL_ID, "
                       "GRADE, FULL_PERIOD, AVG_CLASS_ENROLL_SIZE, NO_CLASSES_SIZE, FRACTION_IN_SESSION) VALUES "
                       "(2002, 2, 99, 99203, 0, 'O', 1, ?, 1, ?)",
                       {Variant(size), Variant(fraction)});
    frmBRL_SD_CSP_NEW& w = open();
    choose(w, 1, 1);
    ui::MsgBoxScript::clear();
    w.txtFIND->setText("20");
    QStringList positions;
    for (int i = 0; i < 4; ++i) {
        w.cmdFIND_Click();
        positions << w.Text2->text();
    }
    EXPECT_EQ(positions, (QStringList{"1 of 3", "3 of 3", "3 of 3", "1 of 3"}));
    EXPECT_EQ(test::shownBoxTexts(), QStringList{"Average Class Enrollment Size search completed"});
    // An empty or non-numeric search value finds nothing, and nothing fails.
    w.cmdMoveFirst_Click();   // a move ends the run
    ui::MsgBoxScript::clear();
    w.txtFIND->setText("");
    w.cmdFIND_Click();
    EXPECT_EQ(test::shownBoxTexts(), QStringList{"Average Class Enrollment Size was not found"});
}

TEST_F(ClassSizeWindowTest, ExcludedSchoolsAreSavedInOneTransactionOrKeptWhenRefused) {
    frmBRL_SD_CSP_NEW& w = open();
    w.SSTabGrade->setCurrentIndex(2);
    ASSERT_EQ(w.lstAvailableSchools->count(), 2);   // the district's open elementary and middle schools
    EXPECT_TRUE(w.lstAvailableSchools->item(0)->text().startsWith("9900031     Fernhill Elementary"));

    // The district has no class row yet: refused, and the choice stays.
    w.lstAvailableSchools->item(0)->setSelected(true);
    w.MoveSchoolsRight();
    EXPECT_FALSE(w.SaveSmallSchools());
    EXPECT_EQ(w.lstSelectedSchools->count(), 1);
    EXPECT_TRUE(w.bDataChanged);
    EXPECT_EQ(count("GRADE = 'S'"), 0);

    // With a class row the save stores the school, every key and the status row.
    conn().execute("INSERT INTO BRL_SD_CSP_NEW (FISCAL_YEAR, PERIOD_ID, COUNTY_ID, SCHOOL_DISTRICT_ID, SCHOOL_ID, GRADE, "
                   "FULL_PERIOD, AVG_CLASS_ENROLL_SIZE, NO_CLASSES_SIZE, FRACTION_IN_SESSION) VALUES "
                   "(2002, 2, 99, 99203, 0, 'K', 0, 20, 1, 1)");
    ui::MsgBoxScript::clear();
    EXPECT_TRUE(w.SaveSmallSchools());
    EXPECT_EQ(test::shownBoxTexts(), QStringList{"Record(s) saved"});
    EXPECT_EQ(count("GRADE = 'S' AND SCHOOL_ID = 9900031"), 1);
    EXPECT_EQ(count("CERT_KEY IS NULL"), 0);
    EXPECT_EQ(status("NUM_RECORD").toLong(), 2);

    // Deleting the last class row asks the stronger question and takes the
    // excluded schools with it.
    w.SSTabGrade->setCurrentIndex(0);
    choose(w, 0, 0);
    ui::MsgBoxScript::clear();
    ui::MsgBoxScript::push(ui::Answer::Yes);
    w.cmdDelete_Click();
    EXPECT_EQ(test::shownBoxTexts().value(0),
              "This will delete the excluded necessary schools.\rDo you really want to delete?");
    EXPECT_EQ(count("1 = 1"), 0);
}

TEST_F(ClassSizeWindowTest, PrintedFormComputesTheExcessEnrollment) {
    addRows({{"K", 0, 34, 2, 1}, {"K", 0, 33, 1, 1}, {"K", 1, 34, 1, 0.4}, {"K", 1, 38, 1, 0.5}, {"O", 1, 35, 1, 0.5},
             {"F", 0, 300, 0, 12.5}});
    conn().execute("INSERT INTO BRL_SD_CSP_NEW (FISCAL_YEAR, PERIOD_ID, COUNTY_ID, SCHOOL_DISTRICT_ID, SCHOOL_ID, GRADE) "
                   "VALUES (2002, 2, 99, 99203, 9900031, 'S')");
    frmBRL_SD_CSP_NEW& w = open();
    std::map<QString, QString> captions;
    bool landscape = false;
    QStringList layoutFaults;
    setFormReportPreviewHook([&](FormReport& r) {
        landscape = r.layout().orientation == QPageLayout::Landscape;
        r.layout().renderToPdf(dir.path() + QStringLiteral("/printout.pdf"));
        layoutFaults = test::printoutLayoutFaults(r.layout());
        for (const char* name : {"lblKinderFull", "lblKinderLess", "lblKinderLessTotal", "lblKinderComp", "lblGradeLess",
                                 "lblGradeFullTotal", "lblGrade48comp", "lblSmallSchool"})
            captions[name] = r.control(name)->caption;
    });
    try {
        w.mnuFile_Print_Click();
    } catch (...) {
        ADD_FAILURE() << test::shownBoxTexts().join("|").toStdString();
    }
    setFormReportPreviewHook({});
    EXPECT_TRUE(landscape);
    EXPECT_TRUE(layoutFaults.isEmpty()) << layoutFaults.join('\n').toStdString();
    auto words = [&](const char* name) {
        QString t = captions[name];
        t.replace(QChar(0xA0), u' ');
        return t.simplified().split(u' ', Qt::SkipEmptyParts);
    };
    // 33: marks under (4) and (5); 34 x 2: 68, 66 and 2.
    EXPECT_EQ(words("lblKinderFull"), (QStringList{"33", "1", "33", "*******", "*******", "34", "2", "68", "66", "2"}));
    // Modified excess 0.4 prints 1, 2.5 prints 3 for kindergarten and 2 for grades 1-3.
    EXPECT_EQ(words("lblKinderLess"), (QStringList{"34", "1", "33", "1", "0.40", "1", "38", "1", "33", "5", "0.50", "3"}));
    EXPECT_EQ(words("lblGradeLess"), (QStringList{"35", "1", "30", "5", "0.50", "2"}));
    EXPECT_EQ(words("lblKinderLessTotal").last(), "4");
    EXPECT_EQ(words("lblGradeFullTotal"), (QStringList{"Total", "******", "******", "*******", "*******"}));
    // Lines 12 to 15: 5 classes, 67 + 72 = 173 pupils, 34.6, excess 2 + 4 = 6.
    EXPECT_EQ(words("lblKinderComp"), (QStringList{"5", "173", "34.6", "6"}));
    EXPECT_EQ(words("lblGrade48comp"), (QStringList{"300", "12.5", "24.0"}));
    EXPECT_TRUE(captions["lblSmallSchool"].contains("9900031 Fernhill Elementary"));
}

}  // namespace

namespace {

// The end of each blank-separated column of a fixed-pitch line, in characters.
std::vector<int> columnEnds(const QString& line) {
    std::vector<int> ends;
    for (int i = 0; i < line.size(); ++i) {
        const bool blank = line[i] == u' ' || line[i] == QChar(0xA0) || line[i] == u'\r';
        const bool nextBlank =
            i + 1 == line.size() || line[i + 1] == u' ' || line[i + 1] == QChar(0xA0) || line[i + 1] == u'\r';
        if (!blank && nextBlank) ends.push_back(i + 1);
    }
    return ends;
}

}  // namespace

TEST_F(ClassSizeWindowTest, ListsOfAnyLengthPushWhatFollowsDownAndStandUnderTheirHeadings) {
    using Row = ClassRow;
    const std::vector<Row> demo = {{"K", 0, 28, 6, 1}, {"K", 0, 31, 2, 1}, {"O", 0, 29, 14, 1}, {"O", 1, 30, 3, 0.5},
                                   {"F", 0, 1840, 0, 62.5}};
    std::vector<Row> six = {{"F", 0, 250, 0, 10}};
    for (const char* grade : {"K", "O"})
        for (int full : {0, 1})
            for (double size : {5.0, 12.0, 30.5, 33.6, 40.0, 123.0}) six.push_back({grade, full, size, 3, 0.75});
    // Longer than a page.
    std::vector<Row> forty = {{"F", 0, 250, 0, 10}};
    for (const char* grade : {"K", "O"})
        for (int full : {0, 1})
            for (int n = 0; n < 40; ++n) forty.push_back({grade, full, 20.0 + n, 2, 0.5});
    struct Case {
        const char* name;
        const std::vector<Row>* rows;
    };
    for (const Case& c :
         {Case{"demo rows", &demo}, Case{"six rows in each list", &six}, Case{"forty rows in each list", &forty}}) {
        SCOPED_TRACE(c.name);
        conn().execute("DELETE FROM BRL_SD_CSP_NEW WHERE SCHOOL_DISTRICT_ID = 99203");
        addRows(*c.rows);
        frmBRL_SD_CSP_NEW& w = open();
        bool printed = false;
        setFormReportPreviewHook([&](FormReport& r) {
            printed = true;
            report::Report& layout = r.layout();
            layout.renderToPdf(dir.path() + QStringLiteral("/lists.pdf"));
            const QStringList faults = test::printoutLayoutFaults(layout);
            EXPECT_TRUE(faults.isEmpty()) << faults.join('\n').toStdString();

            // Every list line is printed, and each of its columns ends under
            // the heading of its column.
            QImage surface(1, 1, QImage::Format_RGB32);
            surface.setDotsPerMeterX(qRound(300 / 0.0254));
            surface.setDotsPerMeterY(qRound(300 / 0.0254));
            struct List {
                const char* label;
                std::vector<const char*> headings;
                bool total;
            };
            const std::vector<const char*> full = {"Label22", "Label23", "Label24", "Label25", "Label10"};
            const std::vector<const char*> less = {"Label21", "Label20", "Label19", "Label18", "lee1", "Label17"};
            for (const List& l : {List{"lblKinderFull", full, false}, List{"lblGradeFull", full, false},
                                  List{"lblKinderLess", less, false}, List{"lblGradeLess", less, false},
                                  List{"lblKinderFullTotal", {"Label23", "Label24", "Label25", "Label10"}, true},
                                  List{"lblGradeLessTotal", {"Label20", "Label18", "lee1", "Label17"}, true}}) {
                SCOPED_TRACE(l.label);
                const report::Control* list = r.control("Section3", l.label);
                ASSERT_NE(list, nullptr);
                QString printedText;
                for (const report::DrawnText& t : layout.lastRender())
                    if (t.control == QLatin1String(l.label)) printedText += t.text;
                EXPECT_EQ(printedText.count(u'\n'), list->caption.count(u'\n'));
                QFont font(layout.fontFamily);
                font.setPointSizeF(list->fontSize);
                font.setBold(list->bold);
                const double pitch = QFontMetricsF(font, &surface).horizontalAdvance(u'0') * 72 / 300;
                for (QString line : list->caption.split(QStringLiteral("\r\n"), Qt::SkipEmptyParts)) {
                    if (l.total) line.remove(0, line.indexOf(QStringLiteral("Total")) + 5);
                    const int shift = l.total ? list->caption.indexOf(QStringLiteral("Total")) + 5 : 0;
                    const std::vector<int> ends = columnEnds(line);
                    ASSERT_EQ(ends.size(), l.headings.size()) << line.toStdString();
                    for (size_t i = 0; i < ends.size(); ++i) {
                        const report::Control* heading = r.control("Section1", l.headings[i]);
                        const double end = list->rect.left() + (ends[i] + shift) * pitch;
                        EXPECT_GE(end, heading->rect.left()) << l.headings[i] << ": " << line.toStdString();
                        EXPECT_LE(end, heading->rect.right()) << l.headings[i] << ": " << line.toStdString();
                    }
                }
            }
        });
        w.mnuFile_Print_Click();
        setFormReportPreviewHook({});
        EXPECT_TRUE(printed) << test::shownBoxTexts().join("|").toStdString();
        window.reset();
    }
}

TEST_F(ClassSizeWindowTest, ListLinesKeepTheirFixedColumns) {
    // Each line as a reader of the fixed-pitch form counts its places: "_"
    // a blank, "~" a no-break space, the line break left off.
    addRows({{"K", 0, 33.6, 2, 1}, {"K", 0, 40, 3, 1}, {"K", 1, 5, 1, 0.5}, {"K", 1, 123, 2, 0.25}, {"O", 1, 30.5, 2, 1}});
    frmBRL_SD_CSP_NEW& w = open();
    std::map<QString, QString> captions;
    setFormReportPreviewHook([&](FormReport& r) {
        for (const char* name : {"lblKinderFull", "lblKinderFullTotal", "lblKinderLess", "lblKinderLessTotal",
                                 "lblGradeFullTotal", "lblGradeLess", "lblGradeLessTotal", "lblKinderComp"}) {
            QString t = r.control(name)->caption;
            t.replace(u' ', u'_').replace(QChar(0xA0), u'~');
            captions[name] = t;
        }
    });
    w.mnuFile_Print_Click();
    setFormReportPreviewHook({});
    const std::pair<const char*, const char*> expected[] = {
        // 33.6 prints what it holds and, above the limit, its values; its
        // decimals take places from the blanks, so the columns end where
        // whole numbers end. 40 x 3 is over the limit.
        {"lblKinderFull", "~~~~33.6___________2___________67.2__________66_________1.2\r\n"
                          "~~~~40_____________3____________120__________99__________21\r\n"},
        // The totals add up from the lines above them.
        {"lblKinderFullTotal", "~~Total____________5__________187.2_________165________22.2\r\n"},
        // An average of one or three characters takes five no-break spaces.
        {"lblKinderLess", "~~~~~5___________1_________**_______*******_____*******______*******\r\n"
                          "~~~~~123___________2_________33___________180________0.25___________45\r\n"},
        {"lblKinderLessTotal", "~~Total__________3______________________180________0.25___________45\r\n"},
        {"lblGradeFullTotal", "~~Total_______******_________******_____*******_____*******\r\n"},
        // 30.5 is above the limit: an excess of 1, modified 1.
        {"lblGradeLess", "~~~~30.5_________2_________30_____________1________1.00____________1\r\n"},
        {"lblGradeLessTotal", "~~Total__________2________________________1________1.00____________1\r\n"},
        // An empty first and an empty last line around lines 12 to 15:
        // 187.2 + 5 + 246 pupils, 438.2 / 8 to one decimal, 22.2 + 45.
        {"lblKinderComp", "\r\n8\r\n438.2\r\n54.8\r\n67.2\r\n\r\n"},
    };
    for (const auto& [name, text] : expected) EXPECT_EQ(captions[name], QString::fromLatin1(text)) << name;
}
