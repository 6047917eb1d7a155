// The charter meal and English-learner counts window on the demo county: a
// school without a row opens on zeros, its row comes into being at the first
// Save and is recorded as checked with no errors, Check/Save stays greyed,
// Cancel, Print (refused before a save and with unsaved input) and Delete with
// the reset status row. Also the blank basic aid form and the counts' printout
// rendered to PDF.
#include "ProgramFolderFixture.h"
#include "TestSupport.h"

#include "entry_screen_services/CertKeys.h"
#include "forms/charter_basic_aid/CharterBasicAid.h"
#include "forms/charter_basic_aid/rptCharterBasicAid.h"
#include "foundation/clsGlobalParam.h"
#include "foundation/clsMyAdoUtils.h"
#include "platform/db/Recordset.h"
#include "platform/report/Report.h"
#include "platform/ui/MsgBox.h"
#include "platform/ui/NumericBox.h"
#include "printing/PrintDriver.h"
#include "printing/ReportCatalog.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

#include <memory>
#include <ostream>

using namespace pd;

namespace {

void pump() {
    for (int i = 0; i < 5; ++i) QApplication::processEvents();
}

class MealCountsWindowTest : public test::ProgramFolderTest {
protected:
    void SetUp() override {
        test::ProgramFolderTest::SetUp();
        clsGlobalParam& g = gParam();
        g.BasePath = dir.path();
        g.ReportYear = 2002;
        g.ReportPeriod = 2;
        g.CountyID = 99;
        g.DistrictID = 99203;
        g.SchoolId = 9900011;
        g.CountyName = "Demo County";
        g.DistrictName = "Willowbend Unified School District";
        g.SchoolName = "Brightpath Charter Academy";
        g.DistrictType = "UNIFIED";
        g.formname = "EDS_CS";
        g.FormNo = 42;
        g.FormDisplayName = "Charter School Meals and English Learners";
        g.FormDisplayTitle = "Charter School Economically Disadvantaged and English Learner Counts";
        g.FiscalYearText = "FY2002-03";
        g.PeriodText = "P-2";
        report::setPrinterInstalledOverride(0);
    }
    void TearDown() override {
        window.reset();
        setFormReportPreviewHook({});
        report::setPrinterInstalledOverride(-1);
        test::ProgramFolderTest::TearDown();
    }

    static db::Connection& conn() { return gAdoUtil().Conn(); }
    frmEDS_CS& open() {
        window = std::make_unique<frmEDS_CS>();
        window->show();
        pump();
        return *window;
    }
    static ui::NumericBox* box(frmEDS_CS& w, const char* column) {
        return qobject_cast<ui::NumericBox*>(w.ctlEDS_CS_11->box(QString::fromLatin1(column)));
    }
    // "meals|learners|cert key set" of each stored row of the school and period.
    static QStringList rows() {
        db::Recordset rs;
        rs.open("SELECT * FROM EDS_CS WHERE SCHOOL_ID = 9900011 AND PERIOD_ID = 2", conn());
        QStringList out;
        if (rs.recordCount() == 0) return out;
        for (rs.moveFirst(); !rs.EOF(); rs.moveNext())
            out << vb::strOrEmpty(rs.value("PUPIL_FREE_MEAL")) + "|" + vb::strOrEmpty(rs.value("ENGLISH_LEARNERS")) +
                       "|" + (rs.value("CERT_KEY").isNull() ? "" : "keyed");
        return out;
    }
    // "certificate|records|errors|warnings|same dates|corrected" of the status row.
    static QString status() {
        db::Recordset rs;
        rs.open("SELECT * FROM LEA_FORMS_STATUS WHERE FORM_NO = 42 AND SCHOOL_ID = 9900011 AND PERIOD_ID = 2 AND "
                "FISCAL_YEAR = 2002 AND COUNTY_ID = 99 AND SCHOOL_DISTRICT_ID = 99203",
                conn());
        if (rs.recordCount() == 0) return "none";
        QStringList parts;
        for (const char* c : {"CERTIFICATE_NUMBER", "NUM_RECORD", "NUM_ERROR", "NUM_WARNING"})
            parts << vb::strOrEmpty(rs.value(c));
        const Variant checked = rs.value("LAST_EDIT_CHECK_DATE"), modified = rs.value("LAST_MODIFIED_DATE");
        parts << (checked.isNull() && modified.isNull()
                      ? QString()
                      : (vb::strOrEmpty(checked) == vb::strOrEmpty(modified) ? QString("same") : QString("differ")));
        parts << vb::strOrEmpty(rs.value("PY_FORMS_CORRECTED"));
        return parts.join('|');
    }
    static QStringList boxTexts() { return test::shownBoxTexts(); }

    std::unique_ptr<frmEDS_CS> window;
};

TEST_F(MealCountsWindowTest, TheRowComesAtTheFirstSaveAndEachSaveIsRecordedAsChecked) {
    frmEDS_CS& w = open();
    EXPECT_EQ(w.ctlTabCombo1->pageCount(), 1);
    EXPECT_EQ(w.declaration().helpTopics, std::vector<std::int32_t>{75});
    EXPECT_EQ(box(w, "PUPIL_FREE_MEAL")->text(), "0");
    EXPECT_EQ(box(w, "ENGLISH_LEARNERS")->text(), "0");
    EXPECT_FALSE(w.bDirty());
    // Check/Save greyed, as button and menu item, and doing nothing.
    EXPECT_FALSE(w.cmdEditCheck->isEnabled());
    EXPECT_FALSE(w.action("mnuFile_SaveAndCheck")->isEnabled());
    EXPECT_FALSE(w.CheckSave());
    // Never saved: nothing to print or delete.
    w.Print();
    w.Delete();
    EXPECT_EQ(boxTexts(), QStringList({"No records to print", "No record(s) to delete"}));

    // Typed counts: Print refuses until they are saved.
    ui::NumericBox* meals = box(w, "PUPIL_FREE_MEAL");
    meals->setFocus();
    meals->selectAll();
    QTest::keyClicks(meals, "1234");
    EXPECT_TRUE(w.bDirty());
    box(w, "ENGLISH_LEARNERS")->setValue(56);
    ui::MsgBoxScript::clear();
    w.Print();
    EXPECT_EQ(boxTexts(), QStringList{"Current record not saved and cannot be printed"});
    EXPECT_EQ(rows(), QStringList());

    ui::MsgBoxScript::clear();
    ASSERT_TRUE(w.Save());
    EXPECT_TRUE(boxTexts().isEmpty()) << boxTexts().join('\n').toStdString();
    EXPECT_EQ(rows(), QStringList{"1234|56|keyed"});
    const std::int32_t key = conn()
                                 .scalar("SELECT CERT_KEY FROM EDS_CS WHERE SCHOOL_ID = 9900011 AND PERIOD_ID = 2")
                                 .toLong();
    EXPECT_EQ(status(), QString::number(certkey::crc(QString::number(key))) + "|1|0|0|same|No");
    // The box keeps the focus through the save; leaving it shows the format.
    box(w, "ENGLISH_LEARNERS")->setFocus();
    EXPECT_EQ(meals->text(), "1,234");

    // A later save changes the one row.
    box(w, "ENGLISH_LEARNERS")->setValue(60);
    ASSERT_TRUE(w.Save());
    EXPECT_EQ(rows(), QStringList{"1234|60|keyed"});

    // Cancel brings back the values last saved.
    meals->setFocus();
    meals->selectAll();
    QTest::keyClicks(meals, "9");
    w.cmdCancel->click();
    EXPECT_FALSE(w.bDirty());
    EXPECT_DOUBLE_EQ(meals->value(), 1234);

    // Print: the two counts as stored.
    QStringList drawn;
    int pages = 0;
    const QString pdf = dir.file("counts.pdf");
    setFormReportPreviewHook([&](FormReport& r) {
        pages = r.layout().renderToPdf(pdf);
        drawn = r.layout().drawnTexts(1);
    });
    ui::MsgBoxScript::clear();
    w.Print();
    EXPECT_TRUE(boxTexts().isEmpty()) << boxTexts().join('\n').toStdString();
    EXPECT_EQ(pages, 1);
    EXPECT_GT(QFile(pdf).size(), 1000);
    for (const char* text : {"1234", "60", "A-1", "A-2", "Ostrevane", "Page 1 of 1", "CDS CODE"})
        EXPECT_TRUE(drawn.contains(QString::fromLatin1(text))) << text;

    // Delete: No keeps the row; Yes removes it and resets the status row.
    ui::MsgBoxScript::clear();
    ui::MsgBoxScript::push(ui::Answer::No);
    EXPECT_FALSE(w.Delete());
    EXPECT_EQ(rows().size(), 1);
    ui::MsgBoxScript::push(ui::Answer::Yes);
    ASSERT_TRUE(w.Delete());
    EXPECT_EQ(rows(), QStringList());
    EXPECT_EQ(status(), "|||||No");
    EXPECT_EQ(meals->text(), "0");
    EXPECT_FALSE(w.bDirty());
    ui::MsgBoxScript::clear();
    w.Print();
    EXPECT_EQ(boxTexts(), QStringList{"No records to print"});
}

TEST_F(MealCountsWindowTest, AFailedWriteStoresNothingAndSaysSo) {
    frmEDS_CS& w = open();
    box(w, "PUPIL_FREE_MEAL")->setValue(5);
    w.cmdCancel->click();   // clears the changed mark; type again
    ui::NumericBox* meals = box(w, "PUPIL_FREE_MEAL");
    meals->setFocus();
    meals->selectAll();
    QTest::keyClicks(meals, "5");
    conn().execute("CREATE TRIGGER no_rows BEFORE INSERT ON EDS_CS BEGIN SELECT RAISE(ABORT, 'disk full'); END");
    ui::MsgBoxScript::clear();
    ui::MsgBoxScript::push(ui::Answer::Ignore);   // the Exception box
    EXPECT_FALSE(w.Save());
    EXPECT_TRUE(boxTexts().contains("The data has not been saved.")) << boxTexts().join('\n').toStdString();
    EXPECT_EQ(rows(), QStringList());
    EXPECT_EQ(status(), "none");
    EXPECT_TRUE(w.bDirty());
    EXPECT_DOUBLE_EQ(meals->value(), 5);

    conn().execute("DROP TRIGGER no_rows");
    ASSERT_TRUE(w.Save());
    const QString saved = status();
    conn().execute("CREATE TRIGGER keep_rows BEFORE DELETE ON EDS_CS BEGIN SELECT RAISE(ABORT, 'locked'); END");
    ui::MsgBoxScript::clear();
    ui::MsgBoxScript::pushMany({ui::Answer::Yes, ui::Answer::Ignore});
    EXPECT_FALSE(w.Delete());
    EXPECT_TRUE(boxTexts().contains("The data has not been deleted.")) << boxTexts().join('\n').toStdString();
    EXPECT_EQ(rows(), QStringList{"5|0|keyed"});
    EXPECT_EQ(status(), saved);
    EXPECT_DOUBLE_EQ(meals->value(), 5);
}

TEST_F(MealCountsWindowTest, TheBlankBasicAidFormAndTheDemoCounts) {
    // The blank basic aid form: the headings and the two amount columns only.
    std::unique_ptr<FormReport> blank = makeReportLayout("rptCS_BA_Blank");
    ASSERT_NE(blank, nullptr);
    auto row = db::Recordset::fabricate({db::FieldInfo{"ADA_TOT", 5},
                                         db::FieldInfo{"ClassADA", 5}});
    row->appendRow({Variant(), Variant()});
    blank->bind(*row);
    EXPECT_EQ(blank->layout().renderToPdf(dir.file("blank.pdf")), 1);
    const QStringList drawn = blank->layout().drawnTexts(1);
    for (const char* text : {"County of Residence", "District of Residence", "Total ADA", "CDS CODE", "lblformname",
                             "lblperiod", "lblFiscalYear", "Ostrevane"})
        EXPECT_TRUE(drawn.contains(QString::fromLatin1(text))) << text;
    EXPECT_EQ(blank->control("Sect65", "TotalADA_TOT"), nullptr);

    // The demo row of P-1 through the printing engine.
    gParam().ReportPeriod = 1;
    gParam().PeriodText = "P-1";
    rptEDS_CS rpt;
    int pages = 0;
    EXPECT_EQ(printFormReport(gParam(), "EDS_CS", rpt, PrintTarget::Pdf, dir.file("demo.pdf"), &pages),
              PrintOutcome::Printed);
    EXPECT_EQ(pages, 1);
    const QStringList counts = rpt.layout().drawnTexts(1);
    for (const char* text : {"142", "37", "District: Willowbend Unified School District : Brightpath Charter Academy"})
        EXPECT_TRUE(counts.contains(QString::fromLatin1(text))) << text;

    // The demo basic aid row, negative amounts in parentheses and a county id in two digits.
    conn().execute("INSERT INTO CS_BA (FISCAL_YEAR, PERIOD_ID, COUNTY_ID, SCHOOL_DISTRICT_ID, SCHOOL_ID, RES_COUNTY_ID, "
                   "RES_SCHOOL_DISTRICT_ID, RES_COUNTY_NAME, RES_SCHOOL_DISTRICT_NAME, ADA_TOT, ClassADA) VALUES "
                   "(2002, 1, 99, 99203, 9900011, 7, 1234, 'County Seven', 'District 1234', -12.5, 0)");
    gParam().formname = "CS_BA";
    gParam().FormNo = 50;
    rptCS_BA form;
    EXPECT_EQ(printFormReport(gParam(), "CS_BA", form, PrintTarget::Pdf, dir.file("ba.pdf"), &pages),
              PrintOutcome::Printed);
    const QStringList lines = form.layout().drawnTexts(1);
    for (const char* text : {"07", "1234", "County Seven", "(12.50)", "12.50", "10.25", "0.00"})
        EXPECT_TRUE(lines.contains(QString::fromLatin1(text))) << text;
}

}  // namespace
