// The two windows of the forms kept per district of residence (basic-aid
// choice attendance, supplemental attendance) on the demo county with the
// build's server libraries, driven as a user drives them: the rows in
// residence order and the navigator, Add New through the add-record dialog,
// Save with the totals of the calculation library and the certificate keys of
// every row, Check/Save with the findings of the validation library, the
// printed form, Cancel, Delete; and the grade span of the row shown.
#include "ProgramFolderFixture.h"
#include "TestSupport.h"

#include "edit_check/ServerClient.h"
#include "edit_check/rptErrorLog.h"
#include "entry_screen_services/AddRecordGlobals.h"
#include "entry_screen_services/CertKeys.h"
#include "entry_screen_services/KeyClauses.h"
#include "entry_screen_services/frmNewRec.h"
#include "forms/basic_aid_choice/ResidenceAttendance.h"
#include "forms/basic_aid_choice/rptResidenceAttendance.h"
#include "foundation/Utilities.h"
#include "foundation/clsGlobalParam.h"
#include "foundation/clsMyAdoUtils.h"
#include "platform/components/ComponentLoader.h"
#include "platform/db/Recordset.h"
#include "platform/report/Report.h"
#include "platform/ui/MsgBox.h"
#include "platform/ui/NumericBox.h"
#include "printing/PrintDriver.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

#include <memory>
#include <ostream>

using namespace pd;

namespace {

// Handling one event can post others, so a few passes let a window that was just shown settle.
void pump() {
    for (int i = 0; i < 5; ++i) QApplication::processEvents();
}

// What differs between the two forms; every test below runs once for each. helpA and helpB are the
// help topics of the first and second page.
struct FormCase {
    const char* table;
    int formNo;
    const char* title;
    int helpA, helpB;
};
// GoogleTest finds this overload by the argument's type and uses it to name the form in a failure,
// in place of the bytes of the struct.
void PrintTo(const FormCase& f, std::ostream* os) { *os << f.table << " (form " << f.formNo << ")"; }

// The window reads the global parameters, and the libraries, printer setting and hooks are global
// too. SetUp therefore fills them all and TearDown puts them back.
class ResidenceWindowTest : public test::ProgramFolderTest, public ::testing::WithParamInterface<FormCase> {
protected:
    void SetUp() override {
        test::ProgramFolderTest::SetUp();
        // Gives the parameters usable values before anything below asks for them; a test then
        // calls useDistrict() again with its own district and period.
        useDistrict(99202, "Ridgecrest Union High School District", "HIGH", 1);
        // The loader must know the folder of the built libraries before one of them is needed for
        // a calculation or a check.
        sys::ComponentLoader::setProgramDir(test::builtLibraryDir());
        ASSERT_TRUE(ComponentStatus(2002, 1));
        report::setPrinterInstalledOverride(0);
        // Takes the place of the preview of the findings and counts how often it is asked for.
        rptErrorLog::setPreviewHook([this](rptErrorLog&) { ++findingsShown; });
        // A second county with a district that may be chosen on either form.
        conn().execute("INSERT INTO OVM_LEAS (FISCAL_YEAR, COUNTY_ID, SCHOOL_DISTRICT_ID, SCHOOL_ID, COUNTY_NAME, "
                       "SCHOOL_DISTRICT_NAME, LEA_TYPE, STAT_TYPE, DISTRICT_TYPE, LOWEST_GRADE, HIGHEST_GRADE, "
                       "IS_BASIC_AID, EXCEPTION_ATT_SUPP_LIST) VALUES "
                       "(2002, 98, 98000, 0, 'Far County', 'Far County Office', 2, 'OPEN', 'UNIFIED', 0, 12, 0, -1), "
                       "(2002, 98, 99500, 0, 'Far County', 'Far Harbor Unified', 3, 'OPEN', 'UNIFIED', 0, 12, 0, -1), "
                       "(2001, 99, 99203, 0, 'Demo County', 'Willowbend (old name)', 3, 'OPEN', 'UNIFIED', 0, 12, 0, -1)");
    }

    // The window goes first, while the database and the parameters it works on still exist. The
    // hooks follow, as they may hold references to this fixture or to locals of the test.
    void TearDown() override {
        window.reset();
        frmNewRec::setHeadlessHook({});
        rptErrorLog::setPreviewHook({});
        setFormReportPreviewHook({});
        report::setPrinterInstalledOverride(-1);
        test::restoreLibraryDir();
        test::ProgramFolderTest::TearDown();
    }

    // Call it before open(): the district, its type and the period decide which rows are shown and
    // which boxes take entry. The form itself comes from the test's parameter.
    void useDistrict(int district, const char* name, const char* type, int period) {
        const FormCase& f = GetParam();
        clsGlobalParam& g = gParam();
        g.BasePath = dir.path();
        g.ReportYear = 2002;
        g.ReportPeriod = period;
        g.CountyID = 99;
        g.DistrictID = district;
        g.SchoolId = 0;
        g.CountyName = "Demo County";
        g.DistrictName = name;
        g.DistrictType = type;
        g.formname = f.table;
        g.FormNo = f.formNo;
        g.FormDisplayName = f.title;
        g.FormDisplayTitle = f.title;
        g.FiscalYearText = "FY2002-03";
        g.PeriodText = period == 1 ? "P-1" : "P-2";
        // The same span for every district type. The tests for an elementary and a unified
        // district still find the kindergarten box open, so the window does not settle its open
        // boxes by these two values alone.
        g.GradeEditLow = 9;
        g.GradeEditHigh = 12;
    }

    static db::Connection& conn() { return gAdoUtil().Conn(); }
    QString table() const { return QString::fromLatin1(GetParam().table); }

    // Returns a reference to the window the fixture owns; it is valid until the next open() or
    // TearDown. The events are processed so that a notice given on showing is already recorded.
    ResidenceAttendanceWindow& open() {
        if (table() == QLatin1String("ATT_SD_BS")) window = std::make_unique<frmATT_SD_BS>();
        else window = std::make_unique<frmATT_SD_SUPP>();
        window->show();
        pump();
        return *window;
    }

    // Looks through the pages for the first that has a box for the column. The result is null when
    // no page has one or when the widget is not a numeric box, so a column name must be right
    // before the result is used.
    ui::NumericBox* box(ResidenceAttendanceWindow& w, const QString& column) {
        for (EntryPage* p : w.pages())
            if (QWidget* b = p->box(column)) return qobject_cast<ui::NumericBox*>(b);
        return nullptr;
    }

    // Add New with the dialog choosing the county and district by name ("" cancels).
    void addNew(ResidenceAttendanceWindow& w, const QString& county, const QString& district) {
        // The dialog blocks until it is closed, so its user has to be in place before the click.
        // The county is set first because the districts offered depend on it.
        frmNewRec::setHeadlessHook([&](frmNewRec& d) {
            if (county.isEmpty()) {
                d.cmdCancel_Click();
                return;
            }
            d.dcoRES_COUNTY_ID->setText(county);
            d.dcoRES_SCHOOL_DISTRICT_ID->setText(district);
            d.cmdAddNew_Click();
        });
        w.cmdAddNew->click();
        // The hook refers to this call's arguments and must not stay behind when they are gone.
        frmNewRec::setHeadlessHook({});
    }

    // Counts the rows of district 99202 for every residence, which tells an added row from a
    // changed one.
    long rowCount(int period) {
        return conn()
            .scalar("SELECT COUNT(*) FROM " + table() + " WHERE PERIOD_ID = ? AND SCHOOL_DISTRICT_ID = 99202",
                    {Variant(period)})
            .toLong();
    }
    // Reads one column of one residence straight from the table, past whatever the window shows.
    Variant stored(const QString& column, int resDistrict, int period = 2) {
        return conn().scalar("SELECT " + column + " FROM " + table() +
                                 " WHERE FISCAL_YEAR = 2002 AND PERIOD_ID = ? AND SCHOOL_DISTRICT_ID = 99202 AND "
                                 "RES_SCHOOL_DISTRICT_ID = ?",
                             {Variant(period), Variant(resDistrict)});
    }

    // The stored rows of a period in the table's key order; their keys as
    // stored and as computed afresh from their columns.
    struct Keys {
        QStringList stored, fresh;
    };
    // The order of the rows matters: the certificate number is a checksum over the keys joined in
    // this order, and the same keys in another order would give another number.
    Keys keys(int period) {
        db::Recordset rs;
        rs.open("SELECT * FROM " + table() + " WHERE PERIOD_ID = ? AND SCHOOL_DISTRICT_ID = 99202" +
                    GetSortOrder(gParam(), table()),
                conn(), {Variant(period)});
        // Cut off from the database first, so that computing the keys below changes this copy and
        // not the table under test.
        rs.disconnect();
        Keys k;
        // The stored keys are taken before setKeys() replaces them in the same recordset.
        for (rs.moveFirst(); !rs.EOF(); rs.moveNext()) k.stored << vb::strOrEmpty(rs.value("CERT_KEY"));
        if (rs.recordCount() > 0) {
            certkey::setKeys(table(), rs, false);
            for (rs.moveFirst(); !rs.EOF(); rs.moveNext()) k.fresh << vb::strOrEmpty(rs.value("CERT_KEY"));
        }
        return k;
    }

    // "certificate|records|errors|warnings|checked|modified" of the form's status row.
    QString status(int period = 2) {
        // Dates are reduced to a word, since their exact time depends on when the test runs. Two
        // checked rows with one error read as the certificate followed by
        // "|2|1|0|checked|modified".
        db::Recordset rs;
        rs.open("SELECT * FROM LEA_FORMS_STATUS WHERE FORM_NO = ? AND COUNTY_ID = 99 AND SCHOOL_DISTRICT_ID = 99202 "
                "AND SCHOOL_ID = 0 AND FISCAL_YEAR = 2002 AND PERIOD_ID = ?",
                conn(), {Variant(GetParam().formNo), Variant(period)});
        // "none" means that there is no status row; a row whose columns were emptied reads
        // "|||||".
        if (rs.recordCount() == 0) return "none";
        QStringList parts;
        for (const char* c : {"CERTIFICATE_NUMBER", "NUM_RECORD", "NUM_ERROR", "NUM_WARNING"})
            parts << vb::strOrEmpty(rs.value(c));
        parts << (rs.value("LAST_EDIT_CHECK_DATE").isNull() ? "" : "checked");
        parts << (rs.value("LAST_MODIFIED_DATE").isNull() ? "" : "modified");
        return parts.join('|');
    }

    // Enabled state of First, Previous, Next, Last, Add New, Delete, Save, Cancel as "1"/"0".
    static QString buttons(ResidenceAttendanceWindow& w) {
        // On the first of two rows this gives "00111111": First and Previous are closed and
        // everything else is open.
        QString s;
        for (QPushButton* b : {w.cmdMoveFirst, w.cmdMovePrevious, w.cmdMoveNext, w.cmdMoveLast, w.cmdAddNew,
                               w.cmdDelete, w.cmdRecalculate, w.cmdCancel})
            s += b->isEnabled() ? u'1' : u'0';
        return s;
    }

    // County number and name, then district number and name, as the header labels show them. A
    // window without a row gives "|||".
    static QString residenceShown(ResidenceAttendanceWindow& w) {
        ResidenceHeader* h = w.residence;
        return QStringList{h->LBLRESCOUNTYID->text(), h->LBLRESCOUNTYNAME->text(), h->LBLRESSCHOOLDISTID->text(),
                           h->LBLRESSCHOOLDISTNAME->text()}
            .join('|');
    }

    static QStringList boxTexts() { return test::shownBoxTexts(); }

    // Owned here so that TearDown can destroy the window before the things it uses.
    std::unique_ptr<ResidenceAttendanceWindow> window;
    int findingsShown = 0;
};

// The names exactly as the directory of 2002 has them: the tests both pick a district by this text
// and compare the header with it.
const QString kMaple = QStringLiteral("Maple Run Elementary School District");
const QString kWillow = QStringLiteral("Willowbend Unified School District");

// ---------------------------------------------------------------------------

TEST_P(ResidenceWindowTest, ShowsTheRowsInResidenceOrderAndMovesBetweenThem) {
    // Period 1 of the demo county holds two residences, 99201 and 99203, for this district on
    // either form.
    useDistrict(99202, "Ridgecrest Union High School District", "HIGH", 1);
    ResidenceAttendanceWindow& w = open();
    EXPECT_EQ(w.ctlTabCombo1->pageCount(), 2);
    EXPECT_EQ(w.Text2->text(), "1 of 2");
    EXPECT_EQ(buttons(w), "00111111");
    EXPECT_EQ(residenceShown(w), "99|Demo County|99201|" + kMaple);
    const double mapleA5 = table() == "ATT_SD_BS" ? 64.25 : 42;
    EXPECT_DOUBLE_EQ(box(w, "HIGH_REGSCHL_GRADE9TO12")->value(), mapleA5);
    // A high school district: its own span, whatever the residence.
    EXPECT_TRUE(box(w, "HIGH_REGSCHL_GRADE9TO12")->isEnabled());
    // The elementary boxes stay closed although the residence shown, Maple Run, is an elementary
    // district.
    EXPECT_FALSE(box(w, "ELEM_REGSCHL_KINDER")->isEnabled());
    EXPECT_FALSE(box(w, "ELEM_GRADE1TO12_CUM_ADA")->isEnabled());

    w.cmdMoveNext->click();
    EXPECT_EQ(w.Text2->text(), "2 of 2");
    EXPECT_EQ(buttons(w), "11001111");
    // SetUp added a 2001 entry with another name for 99203, so a lookup that ignored the year
    // could show the wrong one here.
    EXPECT_EQ(residenceShown(w), "99|Demo County|99203|" + kWillow);   // the name of the report year
    EXPECT_DOUBLE_EQ(box(w, "HIGH_REGSCHL_GRADE9TO12")->value(), table() == "ATT_SD_BS" ? 120.5 : 18.75);
    // Moving from row to row must not count as a change, or the next move would be closed.
    EXPECT_FALSE(w.bDirty());
    w.cmdMoveFirst->click();
    EXPECT_EQ(w.Text2->text(), "1 of 2");
    w.cmdMoveLast->click();
    w.cmdMovePrevious->click();
    EXPECT_EQ(w.Text2->text(), "1 of 2");

    // Typing closes the moves, Add New and Delete; Cancel brings the row back.
    ui::NumericBox* a5 = box(w, "HIGH_REGSCHL_GRADE9TO12");
    // Selecting all first makes the key replace the old value. Real key strokes are used because
    // it is typing that has to mark the row as changed.
    a5->setFocus();
    a5->selectAll();
    QTest::keyClicks(a5, "7");
    EXPECT_TRUE(w.bDirty());
    EXPECT_EQ(buttons(w), "00000011");
    w.cmdCancel->click();
    EXPECT_FALSE(w.bDirty());
    EXPECT_DOUBLE_EQ(a5->value(), mapleA5);
    EXPECT_EQ(buttons(w), "00111111");

    // Help by tab.
    EXPECT_EQ(w.declaration().helpTopics, (std::vector<std::int32_t>{GetParam().helpA, GetParam().helpB}));
}

TEST_P(ResidenceWindowTest, AnEmptyWindowOffersOnlyAddNew) {
    // The district has no rows in period 2, so the window opens with nothing to show.
    useDistrict(99202, "Ridgecrest Union High School District", "HIGH", 2);
    ResidenceAttendanceWindow& w = open();
    EXPECT_EQ(w.Text2->text(), " 0 of 0 ");
    EXPECT_EQ(buttons(w), "00001000");
    EXPECT_FALSE(w.sectionA->isEnabled());
    // Holds when either the tab control or section B is closed, as one of them is enough to keep
    // the second page from taking entry.
    EXPECT_FALSE(w.ctlTabCombo1->isEnabled() && w.sectionB->isEnabled());
    EXPECT_EQ(residenceShown(w), "|||");
    // The mode is already "AddNew" before the button is used; cancelling the dialog is what resets
    // it to an empty text.
    EXPECT_EQ(w.strMode(), "AddNew");
    EXPECT_EQ(boxTexts(), QStringList{"Click Add New to add a new record"});   // on showing

    ui::MsgBoxScript::clear();
    w.Note();   // back from another window: the notice again
    addNew(w, "", "");   // the dialog cancelled
    // One notice from Note() and one after the cancelled dialog.
    EXPECT_EQ(boxTexts(), QStringList({"Click Add New to add a new record", "Click Add New to add a new record"}));
    EXPECT_EQ(w.strMode(), "");
    ui::MsgBoxScript::clear();
    w.Delete();
    w.Print();
    EXPECT_EQ(boxTexts(), QStringList({"No record(s) to delete", "No records to print"}));
    EXPECT_EQ(rowCount(2), 0);
}

TEST_P(ResidenceWindowTest, AddSaveCheckPrintAndDelete) {
    useDistrict(99202, "Ridgecrest Union High School District", "HIGH", 2);
    ResidenceAttendanceWindow& w = open();
    ui::MsgBoxScript::clear();

    // The first residence: pages open and blank, one row more than stored.
    w.showPage(1);
    // The second page was in front, so finding page 0 afterwards shows that Add New returns to the
    // first one.
    addNew(w, "Demo County", kWillow);
    ASSERT_TRUE(w.bNewRecord());
    EXPECT_EQ(w.currentPageIndex(), 0);
    // The new row is counted in the navigator as soon as it is opened, while the table still has
    // none.
    EXPECT_EQ(w.Text2->text(), "1 of 1");
    EXPECT_EQ(buttons(w), "00000011");
    EXPECT_EQ(residenceShown(w), "99|Demo County|99203|" + kWillow);
    EXPECT_TRUE(w.sectionA->isEnabled());
    EXPECT_EQ(rowCount(2), 0);
    // A row that is not yet saved is refused for printing with a message and stays open for entry.
    w.Print();
    EXPECT_EQ(boxTexts(), QStringList{"Current record not saved and cannot be printed"});
    box(w, "HIGH_REGSCHL_GRADE9TO12")->setValue(100);
    box(w, "HIGH_REG_OCCU_ADA")->setValue(2.5);
    box(w, "HIGH_GRADE1TO12_CUM_ADA")->setValue(90);   // below A-5: a finding
    ui::MsgBoxScript::clear();
    ASSERT_TRUE(w.Save());
    EXPECT_TRUE(boxTexts().isEmpty()) << boxTexts().join('\n').toStdString();
    EXPECT_FALSE(w.bNewRecord());
    EXPECT_EQ(rowCount(2), 1);
    EXPECT_EQ(stored("SCHOOL_ID", 99203).toLong(), 0);
    EXPECT_EQ(stored("RES_COUNTY_ID", 99203).toLong(), 99);
    EXPECT_EQ(stored("RES_COUNTY_NAME", 99203).toString(), "Demo County");
    EXPECT_EQ(stored("RES_SCHOOL_DISTRICT_NAME", 99203).toString(), kWillow);
    // The total is computed during the save: 100 + 2.5 = 102.5, in the table and in the box alike.
    EXPECT_DOUBLE_EQ(stored("HIGH_ADA_TOT", 99203).toDouble(), 102.5);
    EXPECT_DOUBLE_EQ(box(w, "HIGH_ADA_TOT")->value(), 102.5);
    EXPECT_EQ(w.Text2->text(), "1 of 1");

    // The second residence, in another county.
    addNew(w, "Far County", "Far Harbor Unified");
    ASSERT_TRUE(w.bNewRecord());
    // Before the save the new row stands last. Afterwards the rows are sorted again, and county 98
    // moves ahead of county 99, which makes it 1 of 2.
    EXPECT_EQ(w.Text2->text(), "2 of 2");
    box(w, "HIGH_REGSCHL_CONT")->setValue(4.25);
    box(w, "HIGH_GRADE1TO12_CUM_ADA")->setValue(5);
    ASSERT_TRUE(w.Save());
    EXPECT_EQ(rowCount(2), 2);
    EXPECT_EQ(stored("RES_COUNTY_NAME", 99500).toString(), "Far County");
    // The rows in residence order (county, then district), on the row saved.
    EXPECT_EQ(w.Text2->text(), "1 of 2");
    EXPECT_EQ(residenceShown(w), "98|Far County|99500|Far Harbor Unified");
    w.cmdMoveNext->click();
    EXPECT_EQ(residenceShown(w), "99|Demo County|99203|" + kWillow);

    // Every row keyed; the certificate number over the keys in the table's own key order.
    const Keys k = keys(2);
    // Computing the keys again from the stored columns must give the stored keys; a column changed
    // after its key was made would show here.
    EXPECT_EQ(k.stored, k.fresh);
    // The keys are joined without a separator before the checksum is taken, and the window and the
    // status row must both hold the result.
    const std::int32_t group = certkey::crc(k.stored.join(QString()));
    EXPECT_EQ(w.GParam.CertKey, group);
    EXPECT_EQ(status(), QString::number(group) + "|2|0|0||modified");

    // Check/Save: the finding of the Willowbend row, with its residence.
    ASSERT_TRUE(w.CheckSave());
    // One finding in all: the 90 entered against 100 for Willowbend. The Far County row, with 5
    // against 4.25, adds none.
    EXPECT_EQ(findingsShown, 1);
    db::Recordset log;
    log.open("SELECT Field_Name, RES_COUNTY_ID, RES_SCHOOL_DISTRICT_ID, Where_Clause FROM Error_LOG WHERE "
             "Table_Name = ?",
             conn(), {Variant(table())});
    ASSERT_EQ(log.recordCount(), 1);
    EXPECT_EQ(log.value("Field_Name").toString(), "HIGH_GRADE1TO12_CUM_ADA");
    EXPECT_EQ(log.value("RES_SCHOOL_DISTRICT_ID").toLong(), 99203);
    // The clause ends with the residence, as the district and period alone would fit both rows of
    // the form.
    EXPECT_TRUE(log.value("Where_Clause").toString().endsWith("Res_County_ID = 99 AND Res_School_District_ID = 99203"));
    // The check fills in the error count and the check date and leaves the certificate as it was,
    // since no value changed.
    EXPECT_EQ(status(), QString::number(group) + "|2|1|0|checked|modified");

    // Print: a residence per page, in residence order; the basic-aid choice
    // form prints across the page, each residence over two of them.
    const int pagesPerRow = table() == "ATT_SD_BS" ? 2 : 1;
    QStringList drawn;
    int pages = 0;
    bool landscape = false;
    const QString pdf = dir.file("residence.pdf");
    // Stands in for the preview window: it renders the report to a file and keeps the texts of the
    // first residence's pages, which is Far Harbor in county 98.
    setFormReportPreviewHook([&](FormReport& r) {
        landscape = r.layout().orientation == QPageLayout::Landscape;
        pages = r.layout().renderToPdf(pdf);
        for (int p = 1; p <= pagesPerRow; ++p) drawn += r.layout().drawnTexts(p);
    });
    ui::MsgBoxScript::clear();
    w.Print();
    EXPECT_TRUE(boxTexts().isEmpty()) << boxTexts().join('\n').toStdString();
    EXPECT_EQ(landscape, pagesPerRow == 2);
    EXPECT_EQ(pages, 2 * pagesPerRow);
    EXPECT_GT(QFile(pdf).size(), 1000);
    EXPECT_TRUE(drawn.contains("Far Harbor Unified"));
    EXPECT_TRUE(drawn.contains("98"));
    EXPECT_TRUE(drawn.contains(QStringLiteral("Page 1 of %1").arg(pages)));
    EXPECT_TRUE(drawn.contains("5"));             // B-7 in whole numbers
    EXPECT_TRUE(drawn.contains("4.25"));
    // The certificate printed is the one for the form as a whole, not the key of the row on the
    // page.
    EXPECT_TRUE(drawn.contains("Certificate Number: " + FormatCertKey(group)));

    // Delete the row shown: the first left is shown; the counts of the check stay.
    ui::MsgBoxScript::clear();
    // The answer has to be waiting before Delete() asks its question.
    ui::MsgBoxScript::push(ui::Answer::Yes);
    ASSERT_TRUE(w.Delete());
    EXPECT_EQ(rowCount(2), 1);
    EXPECT_EQ(w.Text2->text(), "1 of 1");
    // Willowbend was the row shown and is gone, so the window falls back to the one residence
    // left.
    EXPECT_EQ(residenceShown(w), "98|Far County|99500|Far Harbor Unified");
    const QStringList after = status().split('|');
    EXPECT_EQ(after[0], QString::number(certkey::crc(keys(2).stored.join(QString()))));
    // The record count drops to 1 with the deletion. The error count stays 1 although the row with
    // the finding no longer exists, as no new check was run.
    EXPECT_EQ(after.mid(1), QStringList({"1", "1", "0", "checked", "modified"}));
    // Delete the last: the status row emptied, the pages closed.
    ui::MsgBoxScript::clear();
    ui::MsgBoxScript::push(ui::Answer::Yes);
    ASSERT_TRUE(w.Delete());
    EXPECT_EQ(rowCount(2), 0);
    // The status row itself remains, with its six columns empty; without a row this would read
    // "none".
    EXPECT_EQ(status(), "|||||");
    EXPECT_EQ(w.Text2->text(), " 0 of 0 ");
    EXPECT_EQ(residenceShown(w), "|||");
    EXPECT_FALSE(w.sectionA->isEnabled());
    // The question before deleting, then the notice of an empty window once the last row is gone.
    EXPECT_EQ(boxTexts(), QStringList({"Do you really want to delete?", "Click Add New to add a new record"}));
}

TEST_P(ResidenceWindowTest, SaveKeysEveryRowAndKeepsTheStoredCounts) {
    useDistrict(99202, "Ridgecrest Union High School District", "HIGH", 1);
    // OR REPLACE takes over a status row that may already exist. The 3 errors, 1 warning and the
    // check date are the values a plain save has to leave alone.
    conn().execute("INSERT OR REPLACE INTO LEA_FORMS_STATUS (FORM_NO, COUNTY_ID, SCHOOL_DISTRICT_ID, SCHOOL_ID, FISCAL_YEAR, "
                   "PERIOD_ID, NUM_ERROR, NUM_WARNING, LAST_EDIT_CHECK_DATE) "
                   "VALUES (?, 99, 99202, 0, 2002, 1, 3, 1, '2003-01-15 10:00:00')",
                   {Variant(GetParam().formNo)});
    // The other row's total is stale: the save recomputes it, and keys it.
    conn().execute("UPDATE " + table() + " SET HIGH_ADA_TOT = 1 WHERE RES_SCHOOL_DISTRICT_ID = 99203");
    ResidenceAttendanceWindow& w = open();
    // Only the first row, 99201, is changed; whatever happens to 99203 comes from the save
    // treating all rows of the form.
    box(w, "HIGH_REGSCHL_HOME")->setValue(1);
    ASSERT_TRUE(w.Save());
    const Keys k = keys(1);
    ASSERT_EQ(k.stored.size(), 2);
    EXPECT_FALSE(k.stored.contains(QString()));
    EXPECT_EQ(k.stored, k.fresh);
    // The stale total of 1 has been replaced, though that row was never shown.
    EXPECT_GT(stored("HIGH_ADA_TOT", 99203, 1).toDouble(), 1.0);
    EXPECT_EQ(status(1), QString::number(certkey::crc(k.stored.join(QString()))) + "|2|3|1|checked|modified");

    // Cancel after Add New: the row before again, and a Save changes it, adding nothing.
    addNew(w, "Demo County", kWillow);
    // The dialog refuses a residence that is already on the form, and no new row is opened. It is
    // also the only message so far, so the save before it gave none.
    EXPECT_EQ(boxTexts(), QStringList{"Record already exists for this selection"});
    EXPECT_FALSE(w.bNewRecord());
    addNew(w, "Far County", "Far Harbor Unified");
    ASSERT_TRUE(w.bNewRecord());
    w.cmdCancel->click();
    EXPECT_FALSE(w.bNewRecord());
    EXPECT_EQ(w.Text2->text(), "1 of 2");
    EXPECT_EQ(residenceShown(w), "99|Demo County|99201|" + kMaple);
    // The value saved earlier is back in the box, which shows that the blank new row left nothing
    // behind.
    EXPECT_DOUBLE_EQ(box(w, "HIGH_REGSCHL_HOME")->value(), 1.0);
    box(w, "HIGH_REGSCHL_HOME")->setValue(2);
    ASSERT_TRUE(w.Save());
    // Still two rows: after a cancelled Add New, the save writes to the row shown.
    EXPECT_EQ(rowCount(1), 2);
    EXPECT_DOUBLE_EQ(stored("HIGH_REGSCHL_HOME", 99201, 1).toDouble(), 2.0);
}

TEST_P(ResidenceWindowTest, AFailedCalculationStoresNothingAndKeepsTheNewRow) {
    useDistrict(99202, "Ridgecrest Union High School District", "HIGH", 2);
    ResidenceAttendanceWindow& w = open();
    addNew(w, "Demo County", kWillow);
    box(w, "HIGH_REGSCHL_GRADE9TO12")->setValue(7);
    // Names a calculation library that does not exist, after the window is open and the row is
    // filled in, so the save fails at its calculation.
    gCalculationProgID = QStringLiteral("NoSuchServer.clsCalculate");
    ui::MsgBoxScript::clear();
    EXPECT_FALSE(w.Save());
    // value(0) gives an empty text when no message came, so the comparison fails without reading
    // past the end of the list.
    EXPECT_EQ(boxTexts().value(0), cannotCreateCalculationText());
    EXPECT_EQ(rowCount(2), 0);
    // Not even a status row was written, so nothing is stored before the calculation has
    // succeeded.
    EXPECT_EQ(status(), "none");
    // The row is still new, still changed and still holds its 7, so the user can try again without
    // typing it anew.
    EXPECT_TRUE(w.bNewRecord());
    EXPECT_TRUE(w.bDirty());
    EXPECT_DOUBLE_EQ(box(w, "HIGH_REGSCHL_GRADE9TO12")->value(), 7.0);
    // Sets the library for the year and period again, after which the same window saves the same
    // row.
    ASSERT_TRUE(ComponentStatus(2002, 2));
    EXPECT_TRUE(w.Save());
    EXPECT_EQ(rowCount(2), 1);
}

TEST_P(ResidenceWindowTest, AUnifiedDistrictTakesTheSpanOfTheResidenceShown) {
    // Willowbend (unified) reports two residences: Maple Run (K-8) and one
    // the directory does not know (the whole span, not the row before's).
    useDistrict(99203, "Willowbend Unified School District", "UNIFIED", 2);
    // Added out of order; the window sorts them as 99201, 99998, 99999. The rows carry no
    // residence names, so the names in the header must come from the directory.
    for (int district : {99201, 99999, 99998})
        conn().execute("INSERT INTO " + table() +
                           " (FISCAL_YEAR, PERIOD_ID, COUNTY_ID, SCHOOL_DISTRICT_ID, SCHOOL_ID, RES_COUNTY_ID, "
                           "RES_SCHOOL_DISTRICT_ID) VALUES (2002, 2, 99, 99203, 0, 99, ?)",
                       {Variant(district)});
    ResidenceAttendanceWindow& w = open();
    EXPECT_EQ(residenceShown(w), "99|Demo County|99201|" + kMaple);
    // Maple Run ends at grade 8, so the elementary boxes are open and the high school ones closed
    // on both pages, although the reporting district is unified.
    EXPECT_TRUE(box(w, "ELEM_REGSCHL_KINDER")->isEnabled());
    EXPECT_FALSE(box(w, "HIGH_REGSCHL_GRADE9TO12")->isEnabled());
    EXPECT_TRUE(box(w, "ELEM_GRADE1TO12_CUM_ADA")->isEnabled());
    EXPECT_FALSE(box(w, "HIGH_GRADE1TO12_CUM_ADA")->isEnabled());
    EXPECT_EQ(w.Text2->text(), "1 of 3");
    // The middle row is reached from the end. It is the one place where all four moves are open,
    // which makes the buttons read "11111111".
    w.cmdMoveLast->click();
    w.cmdMovePrevious->click();
    EXPECT_EQ(w.Text2->text(), "2 of 3");
    EXPECT_EQ(buttons(w), "11111111");
    w.cmdMoveNext->click();
    // The last part is empty because the directory has no name for 99999; the county is still
    // known.
    EXPECT_EQ(residenceShown(w), "99|Demo County|99999|");
    EXPECT_TRUE(box(w, "ELEM_REGSCHL_KINDER")->isEnabled());
    EXPECT_TRUE(box(w, "HIGH_REGSCHL_GRADE9TO12")->isEnabled());
    // Never open whatever the span: elementary, B-1 to B-6, high, B-6.
    for (const char* c : {"ELEM_REGSCHL_GRADE9TO12", "ELEM_REGSCHL_CONT", "ELEM_REG_OCCU_ADA", "ELEM_ADA_TOT",
                          "HIGH_REGSCHL_KINDER", "HIGH_REGSCHL_GRADE7TO8", "HIGH_ADA_TOT"})
        EXPECT_FALSE(box(w, c)->isEnabled()) << c;
}

// An elementary district's empty form: the dialog lists the district itself
// first among the districts of residence. Choosing it is refused with a
// message and the dialog stays open on that choice; choosing another
// district closes it and opens a blank row whose open boxes take entry.
TEST_P(ResidenceWindowTest, AddNewRefusesTheDistrictItselfAndOpensARowForAnother) {
    // An elementary district in a period without rows, so that the window starts with its sections
    // closed.
    useDistrict(99201, "Maple Run Elementary School District", "ELEMENTARY", 2);
    ResidenceAttendanceWindow& w = open();
    ASSERT_FALSE(w.sectionA->isEnabled());
    ui::MsgBoxScript::clear();
    QStringList offered, afterRefusal;
    bool openAfterRefusal = false, openAfterChoice = true;
    // Written out here instead of using addNew(), because the test has to look at the dialog
    // between the refusal and the second choice.
    frmNewRec::setHeadlessHook([&](frmNewRec& d) {
        d.dcoRES_COUNTY_ID->setText("Demo County");
        for (int i = 0; i < d.dcoRES_SCHOOL_DISTRICT_ID->count(); ++i)
            offered << d.dcoRES_SCHOOL_DISTRICT_ID->itemText(i);
        // The first entry is the attending district itself, the one that must be refused.
        d.dcoRES_SCHOOL_DISTRICT_ID->setCurrentIndex(0);
        d.cmdAddNew->click();
        openAfterRefusal = d.isVisible();
        // A copy of the messages as they stand now; the comparison after the dialog shows that the
        // second choice added none.
        afterRefusal = boxTexts();
        d.dcoRES_SCHOOL_DISTRICT_ID->setText(kWillow);
        d.cmdAddNew->click();
        openAfterChoice = d.isVisible();
    });
    w.cmdAddNew->click();
    frmNewRec::setHeadlessHook({});

    EXPECT_EQ(offered, (QStringList{kMaple, kWillow}));
    EXPECT_TRUE(openAfterRefusal);
    EXPECT_EQ(afterRefusal, QStringList{"The residence school district can not be the same as the attendance "
                                        "school district. Please select a different district of residence"});
    EXPECT_FALSE(openAfterChoice);
    EXPECT_EQ(boxTexts(), afterRefusal);   // nothing more after the choice
    ASSERT_TRUE(w.bNewRecord());
    EXPECT_EQ(w.Text2->text(), "1 of 1");
    EXPECT_EQ(residenceShown(w), "99|Demo County|99203|" + kWillow);
    EXPECT_TRUE(w.sectionA->isEnabled());
    // K-8: the elementary boxes of page A take entry, the high school ones not.
    ui::NumericBox* kinder = box(w, "ELEM_REGSCHL_KINDER");
    ASSERT_NE(kinder, nullptr);
    // A box can be enabled and still refuse typing, so both states are checked before keys are
    // sent to it.
    EXPECT_TRUE(kinder->isEnabled() && !kinder->isReadOnly());
    EXPECT_FALSE(box(w, "HIGH_REGSCHL_GRADE9TO12")->isEnabled());
    kinder->setFocus();
    kinder->selectAll();
    QTest::keyClicks(kinder, "12.5");
    ui::MsgBoxScript::clear();
    ASSERT_TRUE(w.Save()) << boxTexts().join('\n').toStdString();
    // Read with its own statement, because stored() looks at the rows of district 99202.
    EXPECT_DOUBLE_EQ(conn()
                         .scalar("SELECT ELEM_REGSCHL_KINDER FROM " + table() +
                                 " WHERE SCHOOL_DISTRICT_ID = 99201 AND PERIOD_ID = 2 AND RES_SCHOOL_DISTRICT_ID = 99203")
                         .toDouble(),
                     12.5);
}

// The last argument names the runs by cutting the first seven characters, "ATT_SD_", which leaves
// "BS" and "SUPP".
INSTANTIATE_TEST_SUITE_P(BothForms, ResidenceWindowTest,
                         ::testing::Values(FormCase{"ATT_SD_BS", 22, "Basic Aid Choice Attendance", 47, 48},
                                           FormCase{"ATT_SD_SUPP", 25, "Supplemental Attendance", 34, 50}),
                         [](const auto& info) { return std::string(info.param.table).substr(7); });

}  // namespace

namespace {

// Placed after the instantiation but still run for both forms, as GoogleTest joins the tests of a
// suite with their parameters when the program starts.
TEST_P(ResidenceWindowTest, ThePrintedFormShowsOnlyTheCellsThatApply) {
    // Sets one row that mixes cells a high school district fills in with two it cannot: 777 for
    // high school kindergarten and 888 for elementary continuation. Their values are found nowhere
    // else, so a text on the page shows exactly which cell was printed.
    conn().execute("INSERT INTO " + table() +
                   " (FISCAL_YEAR, PERIOD_ID, COUNTY_ID, SCHOOL_DISTRICT_ID, SCHOOL_ID, RES_COUNTY_ID, "
                   "RES_SCHOOL_DISTRICT_ID, RES_COUNTY_NAME, HIGH_REGSCHL_GRADE9TO12, HIGH_REGSCHL_KINDER, "
                   "ELEM_REGSCHL_CONT, HIGH_GRADE1TO12_CUM_ADA, HIGH_ADA_TOT) "
                   "VALUES (2002, 2, 99, 99202, 0, 1, 1234, 'County One', -1234.5, 777, 888, 1234, 12.5)");
    useDistrict(99202, "Ridgecrest Union High School District", "HIGH", 2);
    // Prints through the report directly, without a window, so that what is left out is decided by
    // the report and not by closed boxes.
    rptResidenceAttendance rpt(table() == "ATT_SD_BS" ? basicAidChoiceForm() : supplementalForm());
    int pages = 0;
    EXPECT_EQ(printFormReport(gParam(), table(), rpt, PrintTarget::Pdf, dir.file("form.pdf"), &pages),
              PrintOutcome::Printed);
    // The basic-aid choice form prints its residence across two pages.
    EXPECT_EQ(pages, table() == "ATT_SD_BS" ? 2 : 1);
    const QStringList drawn = rpt.layout().drawnTexts();
    // The formats side by side: county 1 as two digits, a negative amount in brackets, the
    // cumulative figure in whole numbers and the total with two decimals. Each must be a drawn
    // text of its own, so "(1,234.50)" does not stand in for "1,234".
    for (const char* text : {"01", "1234", "County One", "(1,234.50)", "1,234", "12.50"})
        EXPECT_TRUE(drawn.contains(QString::fromLatin1(text))) << text;
    EXPECT_TRUE(drawn.contains(QStringLiteral("Page 1 of %1").arg(pages)));
    // The two cells that do not apply must be absent, and so must the cumulative figure written
    // with decimals.
    for (const char* text : {"777.00", "888.00", "1,234.00"})
        EXPECT_FALSE(drawn.contains(QString::fromLatin1(text))) << text;
}

}  // namespace
