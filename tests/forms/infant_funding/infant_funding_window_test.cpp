// The infant funding window on the demo county as the demo SELPA's user drives
// it: a new main row from the SELPA parameters, the payment recipient, the
// engine's operated totals, the allocation and transfer rows of the record
// bar, the justification, the form's certificate over its three tables and
// record count, the reset of the later periods' checks, and the deletes.

#include "ProgramFolderFixture.h"
#include "TestSupport.h"

#include "edit_check/EngineSnapshot.h"
#include "edit_check/clsCustCalc.h"
#include "edit_check/clsECheck.h"
#include "entry_screen_services/AddRecordGlobals.h"
#include "entry_screen_services/CertKeys.h"
#include "entry_screen_services/KeyClauses.h"
#include "entry_screen_services/frmNewRec.h"
#include "forms/infant_funding/InfantFundingPages.h"
#include "forms/infant_funding/frmInfantFunding.h"
#include "foundation/clsGlobalParam.h"
#include "foundation/clsMyAdoUtils.h"
#include "platform/db/Recordset.h"
#include "platform/report/Report.h"
#include "platform/ui/MsgBox.h"
#include "platform/ui/NumericBox.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

#include <memory>
#include <ostream>

using namespace pd;
using ui::Answer;
using ui::MsgBoxScript;

namespace {

// Makes a fixed number of passes, because handling one event can post others that a single pass
// may leave in the queue. The count is bounded, so a window that keeps posting events cannot hang
// a test.
void pump() {
    for (int i = 0; i < 5; ++i) QApplication::processEvents();
}

// Each test gets a fresh program folder from the base class, then drives one real window through
// its buttons and boxes. What the window stored is read back over the shared connection with plain
// SQL, so most expectations compare the database and not just the screen. The hooks, the message
// script and the global parameters live outside the fixture, which is why SetUp and TearDown have
// to set and undo them in pairs.
class InfantFundingWindowTest : public test::ProgramFolderTest {
protected:
    void SetUp() override {
        MsgBoxScript::clear();
        test::ProgramFolderTest::SetUp();
        // Follows the base SetUp because setPeriod takes the program folder from the base's dir.
        // Tests start in P-1 unless they call setPeriod again.
        setPeriod(1);
        EngineSnapshot::resetShared();
        installCustCalc();
        report::setPrinterInstalledOverride(0);
        // The viewer stands in for the error list and keeps just its row count. It captures this
        // fixture, so TearDown must remove it before the fixture goes.
        setErrorLogViewer([this](db::Recordset& rows, const clsGlobalParam&) { findings = rows.recordCount(); });
        // The demo SELPA's region, as the main window's LEA grid gives it.
        setChosenLeaSelpaRegionSource([] { return QStringLiteral("9901"); });
    }
    void TearDown() override {
        // The window goes first, while the hooks, the engine's shared state and the program folder
        // it may use are still there. The base TearDown comes after everything that belongs to
        // this fixture.
        window.reset();
        frmNewRec::setHeadlessHook({});
        setChosenLeaSelpaRegionSource({});
        setErrorLogViewer(nullptr);
        report::setPrinterInstalledOverride(-1);
        CustomFunctions::clear();
        EngineSnapshot::resetShared();
        test::ProgramFolderTest::TearDown();
        MsgBoxScript::clear();
    }

    // Changes the global parameters only, so call it before open(). Period 3 reads Annual and 2
    // reads P-2; any other number gets the P-1 text.
    void setPeriod(int period) {
        clsGlobalParam& g = gParam();
        g.BasePath = dir.path();
        g.ReportYear = 2002;
        g.ReportPeriod = period;
        g.CountyID = 99;
        g.DistrictID = 99301;
        g.SchoolId = 0;
        g.UserGroup = 5;
        g.CountyName = "Demo County";
        g.DistrictName = "Demo County SELPA";
        g.DistrictType = "SELPA";
        g.formname = "INFANTFUNDING";
        g.FormNo = 102;
        g.FormDisplayName = "Infant Funding";
        g.FiscalYearText = "FY2002-03";
        g.PeriodText = period == 3 ? "Annual" : (period == 2 ? "P-2" : "P-1");
    }

    static db::Connection& conn() { return gAdoUtil().Conn(); }

    frmInfantFunding& open() {
        // The old window is destroyed before the new one is built; the assignment below would
        // otherwise construct the second while the first still lived. References returned by an
        // earlier open() are dead from here on.
        window.reset();
        window = std::make_unique<frmInfantFunding>();
        window->show();
        pump();
        return *window;
    }
    void type(EntryPage* page, const QString& column, const QString& text) {
        QWidget* b = page->box(column);
        ASSERT_NE(b, nullptr) << column.toStdString();
        // A disabled box would silently swallow the keys, so it is reported here by column name. A
        // failed ASSERT leaves only this helper, and the calling test goes on.
        ASSERT_TRUE(b->isEnabled()) << column.toStdString();
        b->setFocus();
        // Selecting the old content makes the keys replace it: typing 3 over a stored 2 gives 3,
        // not 23 or 32. A box of another type gets no selection, so its text is added at the
        // cursor.
        if (auto* n = qobject_cast<pd::ui::NumericBox*>(b)) n->selectAll();
        else if (auto* e = qobject_cast<QLineEdit*>(b)) e->selectAll();
        QTest::keyClicks(b, text);
    }
    void choosePayment(const QString& text) {
        auto* c = qobject_cast<QComboBox*>(window->ctlInfantFunding_11->box("InPmtType"));
        ASSERT_NE(c, nullptr);
        // findText gives -1 for a text not in the list, and index -1 leaves the combo with nothing
        // chosen. A misspelt recipient therefore behaves like a missing one.
        c->setCurrentIndex(c->findText(text));
    }
    // Types the main row's units and saves it.
    void saveMain(const char* se1 = "2", const char* nse1 = "6.5", const char* se2 = "1", const char* nse2 = "5",
                  const char* rs = "2", const char* dis = "9") {
        // The defaults are picked to equal the allocation: SDC 1 is 2 + 6.5 = 8.5, SDC 2 is 1 + 5
        // = 6, and with 2 for RS and 9 for DIS the total is 25.5. A test that wants a deviation
        // changes one argument, as saveMain("3") does.
        EntryPage* p = window->ctlInfantFunding_11;
        type(p, "InSeSDC1", se1);
        type(p, "InNSeSDC1", nse1);
        type(p, "InSeSDC2", se2);
        type(p, "InNSeSDC2", nse2);
        type(p, "InOpRs", rs);
        type(p, "InOpDIS", dis);
        choosePayment("Districts");
        window->cmdRecalculate->click();
    }
    // Add New on the record bar, choosing by the dialog's list texts.
    void addChild(const QString& au, const QString& district) {
        // The hook holds both arguments by reference, so it is cleared again before this helper
        // returns. An empty au leaves the dialog's own choice alone. If Add New did not close the
        // dialog, Cancel does, so that a refused entry cannot keep the test waiting.
        frmNewRec::setHeadlessHook([&](frmNewRec& d) {
            if (!au.isEmpty()) d.dcoRES_COUNTY_ID->setText(au);
            d.dcoRES_SCHOOL_DISTRICT_ID->setText(district);
            d.cmdAddNew_Click();
            if (!d.isUnloaded()) d.cmdCancel_Click();
        });
        window->cmdRecAddNew->click();
        frmNewRec::setHeadlessHook({});
    }
    static Variant stored(const QString& sql) { return conn().scalar(sql); }
    static long count(const QString& table) {
        // Period 1 is fixed in the query whatever setPeriod last chose, so this helper says
        // nothing about P-2 or Annual rows.
        return conn()
            .scalar("SELECT COUNT(*) FROM " + table + " WHERE SCHOOL_DISTRICT_ID = 99301 AND PERIOD_ID = 1")
            .toLong();
    }
    // "records|errors|warnings|checked" of the form's status row of a period.
    static QString status(int period) {
        db::Recordset rs;
        rs.open("SELECT * FROM LEA_FORMS_STATUS WHERE FORM_NO = 102 AND SCHOOL_DISTRICT_ID = 99301 "
                "AND PERIOD_ID = ? AND FISCAL_YEAR = 2002",
                conn(), {Variant(period)});
        // "none" means there is no status row at all, while "null" in a part means the row exists
        // with that column empty. The tests rely on the difference: after a full delete the row
        // stays and reads "null|null|null|null".
        if (rs.recordCount() == 0) return "none";
        QStringList parts;
        for (const char* c : {"NUM_RECORD", "NUM_ERROR", "NUM_WARNING", "LAST_EDIT_CHECK_DATE"})
            parts << (rs.value(c).isNull() ? QStringLiteral("null") : vb::strOrEmpty(rs.value(c)));
        return parts.join('|');
    }
    static void setStatus(int period, const QString& values) {
        // The values are spliced into the statement as SQL text, so the caller writes four
        // literals in column order, with quotes around the date. It is a plain INSERT, meant for a
        // period that has no status row yet.
        conn().execute("INSERT INTO LEA_FORMS_STATUS (FORM_NO, COUNTY_ID, SCHOOL_DISTRICT_ID, SCHOOL_ID, "
                       "FISCAL_YEAR, PERIOD_ID, NUM_RECORD, NUM_ERROR, NUM_WARNING, LAST_EDIT_CHECK_DATE) "
                       "VALUES (102, 99, 99301, 0, 2002, ?, " + values + ")",
                       {Variant(period)});
    }
    static QStringList boxTexts() {
        QStringList out;
        // Lists the texts in the order shown, gathered since the script was last cleared. Tests
        // clear it just before the step they watch, or earlier boxes would be counted in.
        for (const ui::ShownBox& b : MsgBoxScript::shown()) out << b.text;
        return out;
    }
    // The certificate number recomputed from the stored rows.
    static std::int32_t expectedCertKey(int period = 1) {
        // Works on a copy, so asking for another period's number does not move the global
        // parameters under an open window.
        clsGlobalParam ctx = gParam();
        ctx.ReportPeriod = period;
        db::Recordset main;
        main.open("SELECT * FROM InfantFunding WHERE SCHOOL_DISTRICT_ID = 99301 AND PERIOD_ID = ?", conn(),
                  {Variant(period)});
        return getInfantFundingGroupCertKey(ctx, main);
    }
    static constexpr const char* kTables[] = {"InfantFunding", "InfantFundingAllocation", "InfantFundingTransfer"};
    // Every stored row of the form's three tables and its status rows, as text.
    static QString storedForm() {
        QStringList out;
        for (const char* t : {"InfantFunding", "InfantFundingAllocation", "InfantFundingTransfer", "LEA_FORMS_STATUS"}) {
            db::Recordset rs;
            // Sorting by the first seven columns gives a repeatable row order, so two pictures of
            // the form can be compared as plain strings. There is no period filter, so a change to
            // another period shows as well. The status table also serves other forms and needs the
            // extra FORM_NO condition.
            rs.open(QString("SELECT * FROM %1 WHERE SCHOOL_DISTRICT_ID = 99301%2 ORDER BY 1, 2, 3, 4, 5, 6, 7")
                        .arg(t, QString(t) == "LEA_FORMS_STATUS" ? " AND FORM_NO = 102" : ""),
                    conn());
            for (; !rs.EOF(); rs.moveNext()) {
                QStringList row{t};
                for (int i = 0; i < rs.fieldCount(); ++i)
                    row << rs.fieldInfo(i).name + "=" + vb::strOrEmpty(rs.value(rs.fieldInfo(i).name));
                out << row.join(' ');
            }
        }
        return out.join('\n');
    }
    // Each stored row of a period whose CERT_KEY is not its record text's.
    static QStringList wronglyKeyedRows(int period) {
        QStringList wrong;
        for (const char* t : kTables) {
            db::Recordset rs;
            rs.open(QString("SELECT * FROM %1 WHERE SCHOOL_DISTRICT_ID = 99301 AND PERIOD_ID = ?").arg(t), conn(),
                    {Variant(period)});
            const QStringList columns = certkey::columnsOf(t);
            for (; !rs.EOF(); rs.moveNext()) {
                // The key is computed afresh from the stored columns, in the order certkey gives
                // them, and compared as a signed number. Collecting a line for each mismatch, not
                // just a yes or no, lets a failure name the table and row.
                const std::int32_t key = certkey::crc(certkey::recordText(t, rs, columns));
                if (rs.value("CERT_KEY").toLong() != key)
                    wrong << QString("%1 row %2: CERT_KEY %3, a save gives %4")
                                 .arg(t)
                                 .arg(rs.absolutePosition())
                                 .arg(rs.value("CERT_KEY").toLong())
                                 .arg(key);
            }
        }
        return wrong;
    }

    // The window's picture for a person to look at, when asked for.
    static void snapshot(QWidget& w, const QString& name) {
        // Without the variable nothing is grabbed or written, so a normal run is unaffected. The
        // pump lets pending layout and painting finish before the picture is taken.
        const QString folder = qEnvironmentVariable("PD_SCREENSHOT_DIR");
        if (folder.isEmpty()) return;
        pump();
        w.grab().save(QDir(folder).filePath(name));
    }

    std::unique_ptr<frmInfantFunding> window;
    // Stays -1 until the error list viewer is called, which keeps "never shown" apart from "shown
    // with no rows".
    long findings = -1;
};

TEST_F(InfantFundingWindowTest, ANewRowStartsFromTheParametersAndNeedsARecipient) {
    frmInfantFunding& w = open();
    auto* p1 = w.ctlInfantFunding_11;
    // Nothing has been typed or stored yet, so these figures can only be the allocation the window
    // filled in itself. The allocated and operated totals are computed, hence the disabled boxes
    // below.
    EXPECT_DOUBLE_EQ(p1->value("InAllocSDC1"), 8.5);
    EXPECT_DOUBLE_EQ(p1->value("InAllocTotal"), 25.5);
    for (const char* c : {"InAllocSDC1", "InAllocTotal", "InOpSDC1", "InOpSDC2", "InOpTotal"})
        EXPECT_FALSE(p1->box(c)->isEnabled()) << c;

    // The other tabs wait for the main row.
    MsgBoxScript::clear();
    w.ChooseTab(1);
    // The refused move leaves the user on the first tab; the message alone would not prove that.
    EXPECT_EQ(w.currentPageIndex(), 0);
    EXPECT_EQ(boxTexts(), QStringList{"Infant Funding data must be saved before data entry into other tabs are allowed"});

    // No payment recipient: nothing stored.
    MsgBoxScript::clear();
    type(p1, "InSeSDC1", "2");
    w.cmdRecalculate->click();
    EXPECT_EQ(boxTexts(), QStringList{"Please select the payment recipient"});
    EXPECT_EQ(count("InfantFunding"), 0);

    // Operated units as allocated: no justification asked for.
    MsgBoxScript::clear();
    saveMain();
    EXPECT_TRUE(boxTexts().isEmpty()) << boxTexts().join(" / ").toStdString();
    EXPECT_EQ(stored("SELECT InPmtType FROM InfantFunding WHERE PERIOD_ID = 1").toString(), "Districts");
    EXPECT_DOUBLE_EQ(stored("SELECT InOpSDC1 FROM InfantFunding WHERE PERIOD_ID = 1").toDouble(), 8.5);
    EXPECT_DOUBLE_EQ(stored("SELECT InOpSDC2 FROM InfantFunding WHERE PERIOD_ID = 1").toDouble(), 6);
    EXPECT_DOUBLE_EQ(stored("SELECT InOpTotal FROM InfantFunding WHERE PERIOD_ID = 1").toDouble(), 25.5);
    EXPECT_DOUBLE_EQ(stored("SELECT InAllocTotal FROM InfantFunding WHERE PERIOD_ID = 1").toDouble(), 25.5);
    EXPECT_DOUBLE_EQ(p1->value("InOpTotal"), 25.5);
    // One record with zero errors and warnings but no check date: saving the main row does not
    // count as a Check/Save.
    EXPECT_EQ(status(1), "1|0|0|null");
    EXPECT_EQ(stored("SELECT CERTIFICATE_NUMBER FROM LEA_FORMS_STATUS WHERE FORM_NO = 102 AND PERIOD_ID = 1").toLong(),
              expectedCertKey());
    EXPECT_FALSE(w.bJustificationRequired());
}

TEST_F(InfantFundingWindowTest, TheDemoFormIsStoredAsItsSaveAndCheckLeaveIt) {
    // The demo data's filled form is in P-2, so the period has to be changed before the window
    // opens.
    setPeriod(2);
    EXPECT_EQ(wronglyKeyedRows(2), QStringList{});
    EXPECT_EQ(stored("SELECT CERTIFICATE_NUMBER FROM LEA_FORMS_STATUS WHERE FORM_NO = 102 AND PERIOD_ID = 2").toLong(),
              expectedCertKey(2));
    // Six records are the main row, three allocations and two transfers, one in each direction.
    // The record positions shown on the tabs below add up to the same number.
    EXPECT_EQ(status(2).section('|', 0, 2), "6|0|0");
    // Taken before the window opens, so that a write made by merely opening, paging or closing
    // would show in the later comparison.
    const QString before = storedForm();

    // Shown as stored, each tab with its rows; closing asks nothing and
    // changes nothing.
    frmInfantFunding& w = open();
    auto* p1 = w.ctlInfantFunding_11;
    EXPECT_EQ(p1->InPmtType(), "SelpaAU");
    EXPECT_DOUBLE_EQ(p1->value("InOpTotal"), 26);
    EXPECT_TRUE(w.bJustificationRequired());   // no P-1 form to compare with
    snapshot(w, "frmInfantFunding-1.png");
    MsgBoxScript::clear();
    w.ChooseTab(1);
    EXPECT_EQ(w.txtRecPosition->text(), "1 of 3");
    EXPECT_EQ(w.ctlInfantFunding_22->lblDistrictName->text(), "Demo County Office of Education");
    snapshot(w, "frmInfantFunding-2.png");
    w.ChooseTab(2);
    w.ChooseTranType(0);
    EXPECT_EQ(w.txtRecPosition->text(), "1 of 1");
    EXPECT_EQ(w.ctlInfantFunding_33->lblAUName->text(), "Lakeside SELPA");
    EXPECT_EQ(w.ctlInfantFunding_33->lblDistrictName->text(), "Maple Run Elementary School District");
    snapshot(w, "frmInfantFunding-3-in.png");
    w.ChooseTranType(1);
    EXPECT_EQ(w.txtRecPosition->text(), "1 of 1");
    EXPECT_EQ(w.ctlInfantFunding_33->lblDistrictName->text(), "Willowbend Unified School District");
    snapshot(w, "frmInfantFunding-3-out.png");
    w.ChooseTab(3);
    EXPECT_TRUE(w.ctlInfantFunding_44->isEnabled());
    EXPECT_FALSE(w.ctlInfantFunding_44->Justification().isEmpty());
    snapshot(w, "frmInfantFunding-4.png");
    EXPECT_TRUE(w.close());
    EXPECT_EQ(boxTexts(), QStringList{});
    EXPECT_EQ(storedForm(), before);

    // Its Check/Save finds nothing and keys the rows as they are.
    conn().execute("UPDATE LEA_FORMS_STATUS SET NUM_ERROR = NULL, NUM_WARNING = NULL, LAST_EDIT_CHECK_DATE = NULL "
                   "WHERE FORM_NO = 102 AND PERIOD_ID = 2");
    frmInfantFunding& again = open();
    findings = -1;
    again.cmdEditCheck->click();
    // Accepts both 0 and -1, as a check without findings may show an empty list or not call the
    // viewer at all.
    EXPECT_LE(findings, 0);
    EXPECT_EQ(status(2).section('|', 0, 2), "6|0|0");
    EXPECT_NE(status(2).section('|', 3, 3), "null");
    EXPECT_EQ(wronglyKeyedRows(2), QStringList{});
    EXPECT_EQ(stored("SELECT CERTIFICATE_NUMBER FROM LEA_FORMS_STATUS WHERE FORM_NO = 102 AND PERIOD_ID = 2").toLong(),
              expectedCertKey(2));
}

TEST_F(InfantFundingWindowTest, AllocationAndTransferRowsCountInTheCertificate) {
    frmInfantFunding& w = open();
    saveMain();
    MsgBoxScript::clear();
    w.ChooseTab(1);
    ASSERT_EQ(w.currentPageIndex(), 1);
    // The two bars take turns: the child tabs show the record bar in place of the main control
    // bar.
    EXPECT_TRUE(w.picRecordBar->isVisibleTo(&w));
    EXPECT_FALSE(w.picControl->isVisibleTo(&w));
    EXPECT_EQ(boxTexts(), QStringList{"Click Add New to add a new record"});

    const QStringList districts = {"Demo County Office of Education", "Maple Run Elementary School District",
                                   "Willowbend Unified School District"};
    for (const QString& d : districts) {
        addChild({}, d);
        ASSERT_TRUE(w.ctlInfantFunding_22->isEnabled()) << d.toStdString();
        EXPECT_EQ(w.ctlInfantFunding_22->lblDistrictName->text(), d);
        type(w.ctlInfantFunding_22, "P1AllocSDC1Se", "1");
        type(w.ctlInfantFunding_22, "InDTSCert", "0.5");
        // Each row is saved before the next Add New, so every pass begins with no pending entry.
        ASSERT_TRUE(w.SaveChild());
    }
    EXPECT_EQ(w.txtRecPosition->text(), "3 of 3");
    EXPECT_EQ(count("InfantFundingAllocation"), 3);
    // One main row and three allocations.
    EXPECT_EQ(status(1).section('|', 0, 0), "4");

    // Transfers, with the demo SELPA AU of another region: the direction
    // words the page and selects the rows.
    w.ChooseTab(2);
    ASSERT_EQ(w.currentPageIndex(), 2);
    MsgBoxScript::clear();
    w.ChooseTranType(0);
    EXPECT_EQ(w.ctlInfantFunding_33->lblAU->text(), "Sending SELPA AU");
    EXPECT_EQ(w.ctlInfantFunding_33->lblDist->text(), "Transferring in SELPA District");
    EXPECT_EQ(w.ctlInfantFunding_33->lblFieldsHE->text(), "Transfer in Units");
    // The hook below is used for two Add New clicks and appends to this list each time, so the
    // list must live until the hook is cleared. The comparison comes after the first click, when
    // it holds one dialog's entries.
    auto* dialogAu = new QStringList;
    frmNewRec::setHeadlessHook([&](frmNewRec& d) {
        for (int i = 0; i < d.dcoRES_COUNTY_ID->count(); ++i) *dialogAu << d.dcoRES_COUNTY_ID->itemText(i);
        d.dcoRES_COUNTY_ID->setCurrentIndex(0);
        d.dcoRES_SCHOOL_DISTRICT_ID->setCurrentIndex(1);
        d.cmdAddNew_Click();
        if (!d.isUnloaded()) d.cmdCancel_Click();
    });
    w.cmdRecAddNew->click();
    ASSERT_EQ(*dialogAu, QStringList{"Lakeside SELPA"});
    EXPECT_EQ(w.ctlInfantFunding_33->lblAUName->text(), "Lakeside SELPA");
    type(w.ctlInfantFunding_33, "TrSDC1", "1.5");
    ASSERT_TRUE(w.SaveChild());
    w.ChooseTranType(1);
    EXPECT_EQ(w.ctlInfantFunding_33->lblAU->text(), "Receiving SELPA AU");
    EXPECT_EQ(w.ctlInfantFunding_33->lblFieldsHE->text(), "Transfer out Units");
    // The transfer just saved belongs to the other direction, so this one starts empty. The blanks
    // around the text are part of what the window shows.
    EXPECT_EQ(w.txtRecPosition->text(), " 0 of 0 ");
    w.cmdRecAddNew->click();
    type(w.ctlInfantFunding_33, "TrDIS", "1");
    ASSERT_TRUE(w.SaveChild());
    frmNewRec::setHeadlessHook({});
    delete dialogAu;
    // The choice index counts from 0 while the stored TrType counts from 1: ChooseTranType(0)
    // writes type 1 and ChooseTranType(1) writes type 2.
    EXPECT_EQ(stored("SELECT COUNT(*) FROM InfantFundingTransfer WHERE PERIOD_ID = 1 AND TrType = 1").toLong(), 1);
    EXPECT_EQ(stored("SELECT COUNT(*) FROM InfantFundingTransfer WHERE PERIOD_ID = 1 AND TrType = 2").toLong(), 1);
    EXPECT_FALSE(stored("SELECT SelpaDistrictName FROM InfantFundingTransfer WHERE PERIOD_ID = 1 AND TrType = 2").toString().isEmpty());
    // The four records from before plus one transfer in each direction.
    EXPECT_EQ(status(1).section('|', 0, 0), "6");
    EXPECT_EQ(stored("SELECT CERTIFICATE_NUMBER FROM LEA_FORMS_STATUS WHERE FORM_NO = 102 AND PERIOD_ID = 1").toLong(),
              expectedCertKey());

    // Check/Save of the whole form lists the engine's findings: the operated
    // units of the allocations (3) are not the form's 25.5.
    w.ChooseTab(0);
    findings = -1;
    w.cmdEditCheck->click();
    EXPECT_GT(findings, 0);
    EXPECT_NE(status(1).section('|', 1, 1), "0");

    // Delete on tab 1 takes everything, in one go.
    MsgBoxScript::clear();
    // The answer must be queued before the delete, which asks its question while it runs.
    MsgBoxScript::push(Answer::Yes);
    ASSERT_TRUE(w.DeleteMain());
    EXPECT_EQ(boxTexts().value(0),
              "This will delete all other infant funding data, if available.\r\nDo you really want to delete?");
    EXPECT_EQ(count("InfantFunding"), 0);
    EXPECT_EQ(count("InfantFundingAllocation"), 0);
    EXPECT_EQ(count("InfantFundingTransfer"), 0);
    // The status row is emptied, not removed; a missing row would read "none".
    EXPECT_EQ(status(1), "null|null|null|null");
    // The page is back to a new row, filled from the parameters as when the window first opened.
    EXPECT_DOUBLE_EQ(w.ctlInfantFunding_11->value("InAllocTotal"), 25.5);
}

TEST_F(InfantFundingWindowTest, ADeleteThatFailsRemovesNothing) {
    frmInfantFunding& w = open();
    saveMain();
    w.ChooseTab(1);
    addChild({}, "Maple Run Elementary School District");
    ASSERT_TRUE(w.SaveChild());
    w.ChooseTab(0);
    // The last step of the delete fails: the rows deleted before it come back.
    conn().execute("CREATE TRIGGER refuse BEFORE DELETE ON InfantFundingTransfer BEGIN SELECT RAISE(ABORT, 'no'); END");
    // The trigger fires once for each row being deleted. Without a transfer row the DELETE would
    // match nothing, the trigger would stay silent and the delete would succeed.
    conn().execute("INSERT INTO InfantFundingTransfer (SCHOOL_DISTRICT_ID, COUNTY_ID, SCHOOL_ID, FISCAL_YEAR, "
                   "PERIOD_ID, SelpaAU, SelpaAuSchoolId, SelpaDist, SelpaDistSchoolId, TrType) "
                   "VALUES (99301, 99, 0, 2002, 1, 99301, 0, 99201, 0, 1)");
    MsgBoxScript::clear();
    MsgBoxScript::push(Answer::Yes);
    // Yes confirms the delete, and Ignore is queued for the box that follows the failure.
    MsgBoxScript::push(Answer::Ignore);
    EXPECT_FALSE(w.DeleteMain());
    EXPECT_EQ(count("InfantFunding"), 1);
    EXPECT_EQ(count("InfantFundingAllocation"), 1);
    EXPECT_EQ(count("InfantFundingTransfer"), 1);
}

TEST_F(InfantFundingWindowTest, SavesEmptyTheLaterPeriodsChecks) {
    // P-2 holds the demo form as its Check/Save left it.
    ASSERT_EQ(status(2).section('|', 0, 2), "6|0|0");
    ASSERT_NE(status(2).section('|', 3, 3), "null");
    // Annual starts with no record count but with check results, to show that these are cleared
    // even where the form holds no records.
    setStatus(3, "NULL, 4, 4, '10/2/2002'");
    open();
    saveMain();
    // Only the check columns are emptied. The count of 6 stays, since the P-2 rows themselves were
    // not touched.
    EXPECT_EQ(status(2), "6|null|null|null");
    EXPECT_EQ(status(3), "null|null|null|null") << "a row without records keeps no check either";

    // A P-2 save resets Annual only; a P-1 row is left alone.
    conn().execute("UPDATE LEA_FORMS_STATUS SET NUM_RECORD = 1, NUM_ERROR = 0 WHERE PERIOD_ID = 3 AND FORM_NO = 102");
    // The P-1 window is closed before the global period changes, so it never runs with P-2
    // parameters.
    window.reset();
    setPeriod(2);
    open();
    saveMain();
    EXPECT_EQ(status(3), "1|null|null|null");
    EXPECT_EQ(status(1).section('|', 0, 0), "1");
}

TEST_F(InfantFundingWindowTest, RedistributedUnitsAskForTheJustification) {
    frmInfantFunding& w = open();
    MsgBoxScript::clear();
    saveMain("3");   // SDC 1 operated 9.5 against 8.5 allocated
    EXPECT_EQ(boxTexts(), QStringList{"Please complete the programmatic justification for redistribution of units"});
    EXPECT_TRUE(w.bJustificationRequired());
    w.ChooseTab(3);
    ASSERT_EQ(w.currentPageIndex(), 3);
    EXPECT_TRUE(w.ctlInfantFunding_44->isEnabled());
    w.ctlInfantFunding_44->txtJustification->setFocus();
    QTest::keyClicks(w.ctlInfantFunding_44->txtJustification, "Moved one unit to SDC 1");
    MsgBoxScript::clear();
    w.cmdRecalculate->click();
    // The units still differ from the allocation, but with a justification entered the save no
    // longer asks for one.
    EXPECT_TRUE(boxTexts().isEmpty());
    EXPECT_EQ(stored("SELECT Justification FROM InfantFunding WHERE PERIOD_ID = 1").toString(), "Moved one unit to SDC 1");

    // Delete on tab 4 takes the justification only.
    MsgBoxScript::push(Answer::Yes);
    ASSERT_TRUE(w.DeleteMain());
    EXPECT_EQ(stored("SELECT Justification FROM InfantFunding WHERE PERIOD_ID = 1").toString(), "");
    EXPECT_EQ(count("InfantFunding"), 1);
    MsgBoxScript::clear();
    // The justification is already gone, so this delete ends with a message and asks no question;
    // no answer is queued for it.
    EXPECT_FALSE(w.DeleteMain());
    EXPECT_EQ(boxTexts(), QStringList{"Nothing to delete"});

    // Back to the allocated units: the justification tab closes.
    w.ChooseTab(0);
    // 2 + 6.5 is 8.5 again, equal to the allocation, so the need for a justification falls away
    // with this save.
    type(w.ctlInfantFunding_11, "InSeSDC1", "2");
    w.cmdRecalculate->click();
    EXPECT_FALSE(w.bJustificationRequired());
    w.ChooseTab(3);
    EXPECT_FALSE(w.ctlInfantFunding_44->isEnabled());
}

TEST_F(InfantFundingWindowTest, TheHeadersNameDirectoryRowsOfTheWindowsCountyAndYear) {
    frmInfantFunding& w = open();
    auto* p2 = w.ctlInfantFunding_22;
    struct Case {
        const char* id;
        int school;
        int year;
        const char* name;
    };
    // The name appears only when id, school and year all fit a directory row. Blanks around the id
    // do not matter, while an id containing quotes is taken as one whole text and names nothing.
    // The third case follows two that found a name, so it also shows that the old label is
    // cleared.
    const Case cases[] = {
        {"99201", 0, 2002, "Maple Run Elementary School District"},
        {" 99201 ", 0, 2002, "Maple Run Elementary School District"},
        {"99201", 7, 2002, ""},
        {"99201", 0, 1999, ""},
        {"99201' OR '1'='1", 0, 2002, ""},
        {"", 0, 2002, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        // Year and school go in before the id, so that the name shown once the id is set answers
        // to all three values of this case.
        w.GParam.ReportYear = c.year;
        p2->DISTRICT_SCHOOL_ID(c.school);
        p2->DISTRICT_ID(QString::fromLatin1(c.id));
        // The id is handed back exactly as given, blanks included, even when no district was
        // found.
        EXPECT_EQ(p2->DISTRICT_ID(), QString::fromLatin1(c.id));
        EXPECT_EQ(p2->lblDistrictName->text(), QString::fromLatin1(c.name));
    }
}

}  // namespace
