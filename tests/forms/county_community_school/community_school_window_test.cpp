// The two county community school and special education ADA windows on the
// demo county with the build's server libraries, driven as a user drives
// them: the county office's form (rows by district of residence, columns
// closed by the residence's grade span, Save recorded as the form's check,
// Check/Save greyed) and the charter school's (classroom-based lines checked
// by Check/Save, findings with their residence); the rows, keys, totals,
// status rows and printed forms they leave.
#include "ProgramFolderFixture.h"
#include "TestSupport.h"

#include "edit_check/ServerClient.h"
#include "edit_check/rptErrorLog.h"
#include "entry_screen_services/CertKeys.h"
#include "entry_screen_services/KeyClauses.h"
#include "entry_screen_services/frmNewRec.h"
#include "forms/county_community_school/CommunitySchoolForms.h"
#include "foundation/clsGlobalParam.h"
#include "foundation/clsMyAdoUtils.h"
#include "platform/components/ComponentLoader.h"
#include "platform/db/Recordset.h"
#include "platform/report/Report.h"
#include "platform/ui/InputBlock.h"
#include "platform/ui/MsgBox.h"
#include "platform/ui/NumericBox.h"
#include "printing/PrintDriver.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <gtest/gtest.h>

#include <memory>
#include <ostream>

using namespace pd;

namespace {

// Several passes, because handling one event can post another, as showing a window does with its
// layout. A single pass could leave the boxes half set when a test reads them.
void pump() {
    for (int i = 0; i < 5; ++i) QApplication::processEvents();
}

// The names are typed into the Add New dialog and compared with the header labels, the stored
// ResSchoolDistName and the printed form, so they must match the demo directory letter for letter.
// Maple Run is district 99201 (K-8), Ridgecrest 99202 (9-12) and Willowbend 99203 (K-12).
const QString kMaple = QStringLiteral("Maple Run Elementary School District");
const QString kRidge = QStringLiteral("Ridgecrest Union High School District");
const QString kWillow = QStringLiteral("Willowbend Unified School District");

// Fixture for both forms. The helpers take the form, period and school from the program-wide
// gParam(), not from arguments, so useForm() must come before open() and before any query. One
// window is held at a time, and the database helpers read the tables past it, which lets a test
// tell what is shown from what is stored.
class CommunitySchoolWindowTest : public test::ProgramFolderTest {
protected:
    void SetUp() override {
        test::ProgramFolderTest::SetUp();
        useForm(false, 1);
        sys::ComponentLoader::setProgramDir(test::builtLibraryDir());
        // A fatal failure in SetUp keeps the test body from running, so no test goes on without
        // the server libraries. The year and period are those that useForm() has just set.
        ASSERT_TRUE(ComponentStatus(2002, 1));
        report::setPrinterInstalledOverride(0);
        // The hook stands in for the findings preview. It runs while CheckSave() is still at work,
        // which makes it the place to sample whether the window is blocked; the tests read the
        // results afterwards.
        rptErrorLog::setPreviewHook([this](rptErrorLog&) {
            ++findingsShown;
            inputWhileChecking = window && !ui::InputBlock::blocks(window.get());
        });
    }

    // The window goes first, while the database and the libraries it uses are still in place. The
    // hooks capture this fixture or locals of a test body, so they are emptied here before another
    // test could call them, and the printer override goes back to -1.
    void TearDown() override {
        window.reset();
        frmNewRec::setHeadlessHook({});
        rptErrorLog::setPreviewHook({});
        setFormReportPreviewHook({});
        report::setPrinterInstalledOverride(-1);
        test::restoreLibraryDir();
        test::ProgramFolderTest::TearDown();
    }

    // The context of the form: the county office (its own form) or its charter school.
    void useForm(bool charter, int period) {
        // A reference, so the assignments below change the context of the whole program. table(),
        // rowCount(), stored() and status() follow it at once.
        clsGlobalParam& g = gParam();
        g.BasePath = dir.path();
        g.ReportYear = 2002;
        g.ReportPeriod = period;
        g.CountyID = 99;
        g.DistrictID = 10991;
        // School 0 marks the county office's own rows. The charter's rows carry its school number
        // under the same county and district, so the queries must filter by school to keep the two
        // apart.
        g.SchoolId = charter ? 9900021 : 0;
        g.CountyName = "Demo County";
        g.DistrictName = "Demo County Office of Education";
        g.SchoolName = charter ? "Demo County Community Charter" : "";
        g.DistrictType = "UNIFIED";
        // The form name doubles as the table name in the queries, and FormNo selects both the
        // window class in open() and the row in LEA_FORMS_STATUS. Name and number must change
        // together, or a test would read one form's rows against the other's status.
        g.formname = charter ? "AttCoeCHCcSe" : "AttCoeCcSe";
        g.FormNo = charter ? 47 : 46;
        g.FormDisplayName = charter ? "Charter County Community School and Special Education ADA"
                                    : "County Community School and Special Education ADA";
        g.FormDisplayTitle = g.FormDisplayName;
        g.FiscalYearText = "FY2002-03";
        g.PeriodText = period == 1 ? "P-1" : "P-2";
    }

    static db::Connection& conn() { return gAdoUtil().Conn(); }
    QString table() const { return gParam().formname; }

    // The returned reference lasts until the next open() or window.reset(). Form 47 gives the
    // charter's window and any other number the county office's, so the context has to be set
    // beforehand.
    CommunitySchoolWindow& open() {
        if (gParam().FormNo == 47) window = std::make_unique<frmAttCoeCHCcSe>();
        else window = std::make_unique<frmAttCoeCcSe>();
        window->show();
        pump();
        return *window;
    }

    // Returns null when the page has no numeric box for the column. Callers use the result
    // unchecked, so the name must be spelt as the table spells it,
    // "CountyCommunitySchoolsElemantary" included.
    static ui::NumericBox* box(CommunitySchoolWindow& w, const QString& column) {
        return qobject_cast<ui::NumericBox*>(w.page()->box(column));
    }

    // Add New with the dialog choosing the county and district by name ("" cancels).
    void addNew(CommunitySchoolWindow& w, const QString& district) {
        // Capturing by reference works because the dialog is opened and answered inside click(),
        // before this method returns. The hook is then emptied so that a later dialog does not get
        // this test's answers.
        frmNewRec::setHeadlessHook([&](frmNewRec& d) {
            if (district.isEmpty()) {
                d.cmdCancel_Click();
                return;
            }
            d.dcoRES_COUNTY_ID->setText("Demo County");
            d.dcoRES_SCHOOL_DISTRICT_ID->setText(district);
            d.cmdAddNew_Click();
        });
        w.cmdAddNew->click();
        frmNewRec::setHeadlessHook({});
    }

    // Counts what the table holds, not what the window shows: a record just added reads "1 of 1"
    // on screen while this still gives 0, until Save.
    long rowCount() {
        return conn()
            .scalar("SELECT COUNT(*) FROM " + table() + " WHERE PERIOD_ID = ? AND SCHOOL_ID = ?",
                    {Variant(gParam().ReportPeriod), Variant(gParam().SchoolId)})
            .toLong();
    }
    // Reads one cell straight from the database. The column and table are joined into the text
    // because SQL takes no parameters for names; the values are bound. Within a school and period,
    // the district of residence picks the row.
    Variant stored(const QString& column, int resDistrict) {
        return conn().scalar("SELECT " + column + " FROM " + table() +
                                 " WHERE FISCAL_YEAR = 2002 AND PERIOD_ID = ? AND SCHOOL_ID = ? AND "
                                 "RES_SCHOOL_DISTRICT_ID = ?",
                             {Variant(gParam().ReportPeriod), Variant(gParam().SchoolId), Variant(resDistrict)});
    }

    // The stored keys of the form's rows in the table's key order, as stored
    // and as computed afresh from their columns.
    struct Keys {
        // Equal lists show that each stored key still matches its row's columns. Two empty lists
        // are equal too, so a test that needs rows must also check their number.
        QStringList stored, fresh;
    };
    Keys keys() {
        db::Recordset rs;
        // The order matters as much as the keys: groupKey() joins them in this sequence, and
        // another order would give another certificate number.
        rs.open("SELECT * FROM " + table() + " WHERE PERIOD_ID = ? AND SCHOOL_ID = ?" + GetSortOrder(gParam(), table()),
                conn(), {Variant(gParam().ReportPeriod), Variant(gParam().SchoolId)});
        // Cut off from the connection, the rows can take fresh keys in memory. Without an
        // updateBatch() the table keeps its stored ones.
        rs.disconnect();
        Keys k;
        // The stored keys have to be copied first, since setKeys() below puts the new ones into
        // the same CERT_KEY column.
        for (rs.moveFirst(); !rs.EOF(); rs.moveNext()) k.stored << vb::strOrEmpty(rs.value("CERT_KEY"));
        if (rs.recordCount() > 0) {
            certkey::setKeys(table(), rs, false);
            for (rs.moveFirst(); !rs.EOF(); rs.moveNext()) k.fresh << vb::strOrEmpty(rs.value("CERT_KEY"));
        }
        return k;
    }
    // The expected certificate number: a CRC over the stored row keys joined with no separator, so
    // keys 12 and 34 are hashed as "1234". It is compared with the status row, the window's
    // CertKey and the printed number.
    std::int32_t groupKey() { return certkey::crc(keys().stored.join(QString())); }

    // "certificate|records|errors|warnings|checked|modified" of the form's
    // status row; "same" in place of checked when both dates are equal.
    QString status() {
        db::Recordset rs;
        rs.open("SELECT * FROM LEA_FORMS_STATUS WHERE FORM_NO = ? AND COUNTY_ID = 99 AND SCHOOL_DISTRICT_ID = 10991 "
                "AND SCHOOL_ID = ? AND FISCAL_YEAR = 2002 AND PERIOD_ID = ?",
                conn(), {Variant(gParam().FormNo), Variant(gParam().SchoolId), Variant(gParam().ReportPeriod)});
        // "none" means that there is no status row at all. A row whose fields were emptied gives
        // "|||||" instead, which is what deleting the last record leaves.
        if (rs.recordCount() == 0) return "none";
        QStringList parts;
        for (const char* c : {"CERTIFICATE_NUMBER", "NUM_RECORD", "NUM_ERROR", "NUM_WARNING"})
            parts << vb::strOrEmpty(rs.value(c));
        const Variant checked = rs.value("LAST_EDIT_CHECK_DATE");
        const Variant modified = rs.value("LAST_MODIFIED_DATE");
        // Three outcomes: empty when no check was recorded, "same" when the save counted as the
        // check and stamped both dates alike, "checked" when the two differ, as after a delete
        // that moves the modified date on.
        parts << (checked.isNull() ? "" : vb::compare(checked, modified) == vb::CmpResult::Equal ? "same" : "checked");
        parts << (modified.isNull() ? "" : "modified");
        return parts.join('|');
    }

    // Enabled state of First, Previous, Next, Last, Add New, Delete, Save, Check/Save, Cancel as "1"/"0".
    static QString buttons(CommunitySchoolWindow& w) {
        // The position carries the meaning. "001111101" is the first of several rows in the county
        // office's form: First and Previous closed, the next five open, Check/Save greyed, Cancel
        // open.
        QString s;
        for (QPushButton* b : {w.cmdMoveFirst, w.cmdMovePrevious, w.cmdMoveNext, w.cmdMoveLast, w.cmdAddNew,
                               w.cmdDelete, w.cmdRecalculate, w.cmdEditCheck, w.cmdCancel})
            s += b->isEnabled() ? u'1' : u'0';
        return s;
    }

    static QString residenceShown(CommunitySchoolWindow& w) {
        ResidenceHeader* h = w.residence;
        return QStringList{h->LBLRESCOUNTYID->text(), h->LBLRESSCHOOLDISTID->text(), h->LBLRESSCHOOLDISTNAME->text()}
            .join('|');
    }

    // "elem|high": which columns' entered boxes are open, as "1"/"0" each.
    static QString openColumns(CommunitySchoolWindow& w) {
        // One box stands for each column, so a change that closes just some lines of a column
        // could go unseen here. The leading QString is needed because two plain string literals
        // cannot be added.
        return QString(box(w, "CountyCommunitySchoolsElemantary")->isEnabled() ? "1" : "0") + "|" +
               (box(w, "NonPublicSchoolsLicensedChildrenInstitutionHighExtended")->isEnabled() ? "1" : "0");
    }

    // Tests clear the script before the step they judge, so that an exact comparison of these
    // texts covers that step alone.
    static QStringList boxTexts() { return test::shownBoxTexts(); }

    std::unique_ptr<CommunitySchoolWindow> window;
    int findingsShown = 0;
    // Starts as true so that expecting false also proves that the hook ran; a check that never
    // showed its findings would leave it true and fail.
    bool inputWhileChecking = true;
};

// ---------------------------------------------------------------------------

TEST_F(CommunitySchoolWindowTest, CountyOfficeAddsThreeResidencesSavesPrintsAndDeletes) {
    // The steps build on each other: the three rows added here are the ones moved through, printed
    // and deleted further down, so a step cannot be moved or dropped on its own.
    useForm(false, 1);
    CommunitySchoolWindow& w = open();
    EXPECT_EQ(w.windowTitle(), "County Community School and Special Education ADA \\ FY2002-03 \\ P-1 \\ "
                               "Demo County \\ Demo County Office of Education");
    EXPECT_EQ(w.ctlTabCombo1->pageCount(), 1);
    EXPECT_EQ(w.Text2->text(), " 0 of 0 ");
    EXPECT_EQ(boxTexts(), QStringList{"Click Add New to add a new record"});
    // No check of its own: Check/Save shows greyed, and Ctrl+K does nothing.
    EXPECT_TRUE(w.cmdEditCheck->isVisible());
    EXPECT_EQ(buttons(w), "000010000");
    ui::MsgBoxScript::clear();
    w.Print();   // no status row at all
    // With no status row the form has nothing on record, and Print answers with a message before
    // any report is made.
    EXPECT_EQ(boxTexts(), QStringList{"No records to print"});

    // Maple Run (K-8): the High School column closes; the totals stay closed.
    addNew(w, kMaple);
    ASSERT_TRUE(w.bNewRecord());
    EXPECT_EQ(w.Text2->text(), "1 of 1");
    // A new record must be settled first: Save and Cancel are open, while moving, adding and
    // deleting are closed.
    EXPECT_EQ(buttons(w), "000000101");
    EXPECT_FALSE(w.action("mnuFile_SaveAndCheck")->isEnabled());
    EXPECT_EQ(residenceShown(w), "99|99201|" + kMaple);
    EXPECT_EQ(openColumns(w), "1|0");
    EXPECT_FALSE(box(w, "TotalADAElementary")->isEnabled());
    // Called directly, past the greyed button, the check still refuses, and the row count of 0
    // after it shows that it did not save the new record on the way.
    EXPECT_FALSE(w.CheckSave());
    EXPECT_EQ(rowCount(), 0);
    box(w, "CountyCommunitySchoolsElemantary")->setValue(10.5);
    box(w, "NonPublicSchoolsLicensedChildrenInstitutionElementaryExtended")->setValue(0.25);
    ui::MsgBoxScript::clear();
    ASSERT_TRUE(w.Save());
    EXPECT_TRUE(boxTexts().isEmpty()) << boxTexts().join('\n').toStdString();
    // 10.5 + 0.25, two lines of the Elementary column. The total box is closed to typing and is
    // filled by the calculation that runs within Save().
    EXPECT_DOUBLE_EQ(box(w, "TotalADAElementary")->value(), 10.75);
    EXPECT_EQ(stored("SCHOOL_ID", 99201).toLong(), 0);
    EXPECT_EQ(stored("ResCountyName", 99201).toString(), "Demo County");
    EXPECT_EQ(stored("ResSchoolDistName", 99201).toString(), kMaple);
    EXPECT_EQ(stored("TotalADAHigh", 99201).toDouble(), 0.0);   // an empty column totals 0
    // Saved is checked: no errors, the check date the save's time.
    EXPECT_EQ(status(), QString::number(groupKey()) + "|1|0|0|same|modified");

    // Ridgecrest (9-12) closes the Elementary column; Willowbend (K-12) neither.
    addNew(w, kRidge);
    EXPECT_EQ(openColumns(w), "0|1");
    box(w, "SpecialDayClassHigh")->setValue(4);
    ASSERT_TRUE(w.Save());
    addNew(w, kWillow);
    EXPECT_EQ(openColumns(w), "1|1");
    box(w, "SpecialDayClassElementary")->setValue(1.5);
    box(w, "CountyCommunitySchoolsHigh")->setValue(2.25);
    ASSERT_TRUE(w.Save());
    EXPECT_EQ(w.Text2->text(), "3 of 3");
    EXPECT_EQ(rowCount(), 3);
    const Keys k = keys();
    EXPECT_EQ(k.stored, k.fresh);
    // The number held by the window, the one computed from the table and the one in the status row
    // must agree after three saves, so each save has to take in all the rows and not just its own.
    EXPECT_EQ(w.GParam.CertKey, groupKey());
    EXPECT_EQ(status(), QString::number(groupKey()) + "|3|0|0|same|modified");

    // Moving: the residence, the values and the columns of each row.
    w.cmdMoveFirst->click();
    EXPECT_EQ(residenceShown(w), "99|99201|" + kMaple);
    EXPECT_EQ(openColumns(w), "1|0");
    EXPECT_EQ(buttons(w), "001111101");
    w.cmdMoveNext->click();
    EXPECT_EQ(w.Text2->text(), "2 of 3");
    EXPECT_EQ(openColumns(w), "0|1");
    EXPECT_DOUBLE_EQ(box(w, "TotalADAHigh")->value(), 4.0);

    // Print: a block per district of residence, in residence order.
    QStringList drawn;
    int pages = 0;
    const QString pdf = dir.file("community.pdf");
    // The report is reached only inside the hook, so the page count and the texts of page 1 are
    // copied out to locals that the expectations below can read.
    setFormReportPreviewHook([&](FormReport& r) {
        pages = r.layout().renderToPdf(pdf);
        drawn = r.layout().drawnTexts(1);
    });
    ui::MsgBoxScript::clear();
    w.Print();
    EXPECT_TRUE(boxTexts().isEmpty()) << boxTexts().join('\n').toStdString();
    EXPECT_EQ(pages, 1);
    EXPECT_GT(QFile(pdf).size(), 1000);
    for (const QString& text : {kMaple, kRidge, kWillow, QStringLiteral("10.75"), QStringLiteral("2.25"),
                                QStringLiteral("Total ADA"), QStringLiteral("County of Residence"),
                                "Certificate Number: " + FormatCertKey(groupKey())})
        EXPECT_TRUE(drawn.contains(text)) << text.toStdString();
    // Meaningful only after the loop above: indexOf() gives -1 for a missing text, which would
    // also count as less.
    EXPECT_LT(drawn.indexOf(kMaple), drawn.indexOf(kRidge));

    // Delete stamps the time of the delete, not the time the window opened with.
    conn().execute("UPDATE LEA_FORMS_STATUS SET LAST_MODIFIED_DATE = '2003-01-15 10:00:00', "
                   "LAST_EDIT_CHECK_DATE = '2003-01-15 10:00:00' WHERE FORM_NO = 46");
    // The window's remembered time is set to the same old value as both stored dates. Had Delete()
    // written that time back, the dates would stay equal and the status below would read "same" in
    // place of "checked".
    w.GParam.LastModifiedDate = DateValue::fromDateTime(QDateTime(QDate(2003, 1, 15), QTime(10, 0)));
    ui::MsgBoxScript::clear();
    ui::MsgBoxScript::push(ui::Answer::Yes);
    ASSERT_TRUE(w.Delete());
    EXPECT_EQ(rowCount(), 2);
    EXPECT_EQ(w.Text2->text(), "1 of 2");
    EXPECT_EQ(status(), QString::number(groupKey()) + "|2|0|0|checked|modified");
    EXPECT_GT(conn().scalar("SELECT LAST_MODIFIED_DATE FROM LEA_FORMS_STATUS WHERE FORM_NO = 46").toDouble(),
              conn().scalar("SELECT LAST_EDIT_CHECK_DATE FROM LEA_FORMS_STATUS WHERE FORM_NO = 46").toDouble());
    // Each delete asks for its own confirmation, so one answer is queued per round. After the last
    // row the status fields are empty, but the status row itself remains.
    for (int i = 0; i < 2; ++i) {
        ui::MsgBoxScript::push(ui::Answer::Yes);
        ASSERT_TRUE(w.Delete());
    }
    EXPECT_EQ(rowCount(), 0);
    EXPECT_EQ(status(), "|||||");
    EXPECT_EQ(w.Text2->text(), " 0 of 0 ");
    EXPECT_EQ(residenceShown(w), "||");
}

// Each added district isolates one rule: a span that differs between years, a record in another
// year only, and grades left empty. Grade 0 is kindergarten, so 0 to 12 opens both columns.
TEST_F(CommunitySchoolWindowTest, TheColumnsFollowTheResidenceSpanOfTheReportYear) {
    conn().execute("INSERT INTO OVM_LEAS (FISCAL_YEAR, COUNTY_ID, SCHOOL_DISTRICT_ID, SCHOOL_ID, COUNTY_NAME, "
                   "SCHOOL_DISTRICT_NAME, LEA_TYPE, STAT_TYPE, LOWEST_GRADE, HIGHEST_GRADE) VALUES "
                   "(2001, 99, 99211, 0, 'Demo County', 'Old High', 3, 'OPEN', 9, 12), "
                   "(2002, 99, 99211, 0, 'Demo County', 'Old High', 3, 'OPEN', 0, 12), "
                   "(2001, 99, 99212, 0, 'Demo County', 'Gone High', 3, 'OPEN', 9, 12), "
                   "(2002, 99, 99213, 0, 'Demo County', 'No Grades', 3, 'OPEN', NULL, NULL), "
                   "(2002, 99, 99214, 0, 'Demo County', 'Upper Grades', 3, 'OPEN', 10, NULL)");
    useForm(false, 2);
    CommunitySchoolWindow& w = open();
    EXPECT_EQ(w.Text2->text(), "1 of 2");   // the demo rows
    EXPECT_EQ(openColumns(w), "1|0");
    struct Case {
        int county, district;
        const char* open;
    };
    // A column closes only when the span is known to miss it. For 99214 the empty highest grade
    // counts as 12, so 10 to 12 closes Elementary and gives "0|1"; a district not found for the
    // report year closes nothing.
    const Case cases[] = {
        {99, 99202, "0|1"},   // 9-12
        {99, 99201, "1|0"},   // K-8
        {99, 99211, "1|1"},   // 9-12 the year before, K-12 in the report year
        {99, 99212, "1|1"},   // only in another year: unknown
        {99, 99299, "1|1"},   // not in the directory
        {99, 99213, "1|1"},   // empty grades: K-12
        {99, 99214, "0|1"},   // from grade 10, highest empty
        {0, 0, "1|1"},        // no residence: nothing closed, whatever was closed before
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.district);
        // Each case starts from the K-8 state "1|0". A call that did nothing would leave that
        // state and fail the cases that expect another, including those where a closed column has
        // to open again.
        w.SetGradeSpanBlocking(99, 99201);
        w.SetGradeSpanBlocking(c.county, c.district);
        EXPECT_EQ(openColumns(w), QString::fromLatin1(c.open));
        EXPECT_FALSE(box(w, "TotalADAElementary")->isEnabled());
        EXPECT_FALSE(box(w, "TotalADAHigh")->isEnabled());
    }
    // A closed column keeps its values, and a save writes them.
    w.cmdMoveLast->click();   // Willowbend
    // Willowbend serves K-12, so the High School box is open when the 9 goes in. The column is
    // then closed under it, which must stop typing but not the saving of the value.
    box(w, "SpecialDayClassHigh")->setValue(9);
    w.SetGradeSpanBlocking(99, 99201);
    ASSERT_TRUE(w.Save());
    EXPECT_EQ(stored("SpecialDayClassHigh", 99203).toDouble(), 9.0);
}

// The calculation comes before the write, so when its server cannot be created the table, the
// status row and the check date must all stay as they were, and the user's edit must stay in the
// window for another try.
TEST_F(CommunitySchoolWindowTest, AFailedCalculationStoresNothingAndRecordsNoCheck) {
    useForm(false, 2);
    conn().execute("INSERT OR REPLACE INTO LEA_FORMS_STATUS (FORM_NO, COUNTY_ID, SCHOOL_DISTRICT_ID, SCHOOL_ID, FISCAL_YEAR, "
                   "PERIOD_ID, NUM_RECORD) VALUES (46, 99, 10991, 0, 2002, 2, 2)");
    CommunitySchoolWindow& w = open();
    // The demo rows carry the keys and totals a save gives them.
    const Keys demo = keys();
    EXPECT_EQ(demo.stored, demo.fresh);
    EXPECT_DOUBLE_EQ(box(w, "TotalADAElementary")->value(), 18.25);

    box(w, "CountyCommunitySchoolsElemantary")->setValue(99);
    gCalculationProgID = QStringLiteral("NoSuchServer.clsCalculate");
    ui::MsgBoxScript::clear();
    EXPECT_FALSE(w.Save());
    // value(0) looks at the first message only and gives an empty text, not an assertion, if no
    // box was shown.
    EXPECT_EQ(boxTexts().value(0), cannotCreateCalculationText());
    EXPECT_EQ(stored("CountyCommunitySchoolsElemantary", 99201).toDouble(), 12.5);
    EXPECT_EQ(status(), "|2||||");
    EXPECT_TRUE(w.bDirty());
    EXPECT_DOUBLE_EQ(box(w, "CountyCommunitySchoolsElemantary")->value(), 99.0);
    // Loading the components again replaces the bad server name set above, and the same unsaved
    // edit then goes through.
    ASSERT_TRUE(ComponentStatus(2002, 2));
    ASSERT_TRUE(w.Save());
    // The demo total 18.25 had 12.5 on this line; with 99 in its place the total is 18.25 - 12.5 +
    // 99 = 104.75.
    EXPECT_DOUBLE_EQ(stored("TotalADAElementary", 99201).toDouble(), 104.75);
    EXPECT_EQ(status(), QString::number(groupKey()) + "|2|0|0|same|modified");
}

// The charter form separates what the county office's joins: Save stores and calculates, and
// Check/Save also validates and stamps the check date. The test follows one row with a fault
// through both, then corrects it.
TEST_F(CommunitySchoolWindowTest, CharterSchoolChecksItsClassroomBasedLines) {
    useForm(true, 1);
    CommunitySchoolWindow& w = open();
    EXPECT_TRUE(w.windowTitle().endsWith("\\ Demo County Office of Education \\ Demo County Community Charter"));
    EXPECT_EQ(w.Text2->text(), "1 of 2");
    EXPECT_EQ(residenceShown(w), "99|99201|" + kMaple);
    EXPECT_EQ(openColumns(w), "1|1");   // both columns open, whatever the residence serves
    EXPECT_EQ(buttons(w), "001111111");
    EXPECT_DOUBLE_EQ(box(w, "ClassTotalADAElementary")->value(), 7.25);
    EXPECT_FALSE(box(w, "ClassTotalADAHigh")->isEnabled());
    const Keys demo = keys();
    EXPECT_EQ(demo.stored, demo.fresh);

    // A classroom-based line above its line is stored as typed by Save and found by Check/Save.
    addNew(w, kWillow);
    ASSERT_TRUE(w.bNewRecord());
    EXPECT_EQ(w.Text2->text(), "3 of 3");
    EXPECT_EQ(buttons(w), "000000111");
    // Two pairs are entered: 4.5 classroom-based over a line of 3, which breaks the rule, and 1.5
    // under a line of 2, which keeps it. Exactly one finding may come of them.
    box(w, "CountyCommunitySchoolsElemantary")->setValue(3);
    box(w, "ClassCountyCommunitySchoolsElemantary")->setValue(4.5);
    box(w, "NonPublicSchoolsLicensedChildrenInstitutionHighExtended")->setValue(2);
    box(w, "ClassNPSLCIHighExtended")->setValue(1.5);
    ui::MsgBoxScript::clear();
    ASSERT_TRUE(w.Save());
    EXPECT_TRUE(boxTexts().isEmpty()) << boxTexts().join('\n').toStdString();
    EXPECT_EQ(findingsShown, 0);
    EXPECT_EQ(stored("SCHOOL_ID", 99203).toLong(), 9900021);
    EXPECT_EQ(stored("ResSchoolDistName", 99203).toString(), kWillow);
    EXPECT_DOUBLE_EQ(stored("TotalADAElementary", 99203).toDouble(), 3.0);
    EXPECT_DOUBLE_EQ(stored("ClassTotalADAElementary", 99203).toDouble(), 4.5);
    EXPECT_DOUBLE_EQ(stored("ClassTotalADAHigh", 99203).toDouble(), 1.5);
    EXPECT_DOUBLE_EQ(box(w, "ClassTotalADAHigh")->value(), 1.5);
    // The empty fifth field is the check date: Save alone does not count as a check on this form,
    // though the record count and certificate number are already up to date.
    EXPECT_EQ(status(), QString::number(groupKey()) + "|3|0|0||modified");

    // Check/Save: the window takes no input while it runs; the finding names its residence.
    ASSERT_TRUE(w.CheckSave());
    // CheckSave() returned true although an error was found, so its result says that the process
    // ran through, not that the data passed. The findings and the error count tell that.
    EXPECT_EQ(findingsShown, 1);
    EXPECT_FALSE(inputWhileChecking);
    EXPECT_TRUE(w.isEnabled());
    db::Recordset log;
    log.open("SELECT Field_Name, Line_Name, RES_COUNTY_ID, RES_SCHOOL_DISTRICT_ID, Error_Msg FROM Error_LOG "
             "WHERE Table_Name = ?",
             conn(), {Variant(table())});
    ASSERT_EQ(log.recordCount(), 1);
    EXPECT_EQ(log.value("Field_Name").toString(), "ClassCountyCommunitySchoolsElemantary");
    EXPECT_EQ(log.value("Line_Name").toString(), "A-2");
    EXPECT_EQ(log.value("RES_COUNTY_ID").toLong(), 99);
    EXPECT_EQ(log.value("RES_SCHOOL_DISTRICT_ID").toLong(), 99203);
    EXPECT_EQ(log.value("Error_Msg").toString(), "Line A-2 must be less than or equal to line A-1");
    EXPECT_EQ(status(), QString::number(groupKey()) + "|3|1|0|same|modified");

    // Corrected: a clean check.
    box(w, "ClassCountyCommunitySchoolsElemantary")->setValue(3);
    ui::MsgBoxScript::clear();
    // 3 against 3 passes, since the rule allows equal values. A clean check shows a message in
    // place of the findings, so findingsShown stays at 1.
    ASSERT_TRUE(w.CheckSave());
    EXPECT_EQ(boxTexts(), QStringList{"The data has passed the edit check process"});
    EXPECT_EQ(findingsShown, 1);
    EXPECT_EQ(status(), QString::number(groupKey()) + "|3|0|0|same|modified");

    // Print, then delete every row: the status row emptied.
    int pages = 0;
    QStringList drawn;
    setFormReportPreviewHook([&](FormReport& r) {
        pages = r.layout().renderToPdf(dir.file("charter.pdf"));
        drawn = r.layout().drawnTexts(1);
    });
    w.Print();
    EXPECT_GE(pages, 1);
    EXPECT_TRUE(drawn.contains("Classroom-based Total ADA"));
    EXPECT_TRUE(drawn.contains(kRidge));
    for (int i = 0; i < 3; ++i) {
        ui::MsgBoxScript::push(ui::Answer::Yes);
        ASSERT_TRUE(w.Delete());
    }
    EXPECT_EQ(rowCount(), 0);
    EXPECT_EQ(status(), "|||||");
    EXPECT_EQ(w.Text2->text(), " 0 of 0 ");
}

// A check that could not run must not look like one that did. The save before it still counts: the
// stored total 13.25 includes the 5 typed here, while the check date in the status stays empty.
TEST_F(CommunitySchoolWindowTest, CharterCheckWithoutAValidationServerStampsNoCheckDate) {
    useForm(true, 1);
    CommunitySchoolWindow& w = open();
    box(w, "SpecialDayClassElementary")->setValue(5);
    gValidationProgID = QStringLiteral("NoSuchServer.clsValidate");
    ui::MsgBoxScript::clear();
    EXPECT_TRUE(w.CheckSave());
    EXPECT_EQ(boxTexts(), QStringList{cannotCreateValidationText()});
    EXPECT_DOUBLE_EQ(stored("TotalADAElementary", 99201).toDouble(), 13.25);
    EXPECT_EQ(status(), QString::number(groupKey()) + "|2|0|0||modified");
}

}  // namespace
