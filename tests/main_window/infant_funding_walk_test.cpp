// The infant funding form as the demo SELPA's user meets it: logged on as the
// SELPA, its row clicked in the LEA grid and Infant Funding in the forms grid;
// the window that opens is played as a user plays it, on the empty P-1 of the
// demo data, while P-2 holds the demo form as its Check/Save left it.

#include "navlea_fixture.h"

#include "edit_check/EngineSnapshot.h"
#include "edit_check/clsCustCalc.h"
#include "edit_check/rptErrorLog.h"
#include "entry_screen_services/EntryPage.h"
#include "entry_screen_services/frmNewRec.h"
#include "forms/infant_funding/InfantFundingPages.h"
#include "forms/infant_funding/frmInfantFunding.h"
#include "foundation/ctlTabCombo.h"
#include "main_window/RegisterFormWindows.h"
#include "platform/ui/NumericBox.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabBar>

using namespace pd;
using namespace pd::test;

namespace {

class InfantFundingWalkTest : public NavLeaTest {
protected:
    void SetUp() override {
        NavLeaTest::SetUp();
        EngineSnapshot::resetShared();
        installCustCalc();
        registerFormWindows();
        registerEntryScreen(QStringLiteral("INFANTFUNDING"),
                            [this] { return std::make_unique<UserAtWindow<frmInfantFunding>>(user); });
        rptErrorLog::setPreviewHook([this](rptErrorLog&) { ++findingsShown; });
    }
    void TearDown() override {
        registerFormWindows();   // the program's own windows again
        rptErrorLog::setPreviewHook({});
        frmNewRec::setHeadlessHook({});
        CustomFunctions::clear();
        EngineSnapshot::resetShared();
        NavLeaTest::TearDown();
    }

    // Logs on as the demo SELPA's user and opens the form from the grids.
    void openAsTheSelpa() {
        gParam().ReportPeriod = 1;
        logOnAs(5, 99, 99301, 0, QStringLiteral("9901"), true);
        LeaTestMain w;
        w.show();
        QApplication::processEvents();
        ui::MsgBoxScript::clear();
        open(w, 99301, "INFANTFUNDING");
    }

    static void type(EntryPage* page, const char* column, const QString& text) {
        QWidget* b = page->box(QLatin1String(column));
        ASSERT_NE(b, nullptr) << column;
        ASSERT_TRUE(b->isEnabled()) << column;
        b->setFocus();
        if (auto* n = qobject_cast<pd::ui::NumericBox*>(b)) n->selectAll();
        else if (auto* e = qobject_cast<QLineEdit*>(b)) e->selectAll();
        QTest::keyClicks(b, text);
    }
    static void clickTab(frmInfantFunding& w, int index) {
        QTabBar* bar = w.ctlTabCombo1->tabCtl;
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(index).center());
        QApplication::processEvents();
    }
    // Add New on the record bar, choosing by the dialog's list texts.
    static void addNew(frmInfantFunding& w, const QString& au, const QString& district) {
        frmNewRec::setHeadlessHook([&](frmNewRec& d) {
            if (!au.isEmpty()) d.dcoRES_COUNTY_ID->setText(au);
            d.dcoRES_SCHOOL_DISTRICT_ID->setText(district);
            d.cmdAddNew_Click();
            if (!d.isUnloaded()) d.cmdCancel_Click();
        });
        w.cmdRecAddNew->click();
        frmNewRec::setHeadlessHook({});
    }
    static QStringList shown() {
        QStringList out;
        for (const ui::ShownBox& b : ui::MsgBoxScript::shown()) out << b.text;
        return out;
    }
    static long rows(const char* table, int period) {
        return gAdoUtil()
            .Conn()
            .scalar(QString("SELECT COUNT(*) FROM %1 WHERE SCHOOL_DISTRICT_ID = 99301 AND PERIOD_ID = ?").arg(table),
                    {Variant(period)})
            .toLong();
    }
    static Variant status(int period, const char* column) {
        return gAdoUtil().Conn().scalar(QString("SELECT ") + column +
                                            " FROM LEA_FORMS_STATUS WHERE FORM_NO = 102 AND SCHOOL_DISTRICT_ID = 99301 "
                                            "AND FISCAL_YEAR = 2002 AND PERIOD_ID = ?",
                                        {Variant(period)});
    }

    std::function<void(frmInfantFunding&)> user;
    int findingsShown = 0;
};

TEST_F(InfantFundingWalkTest, TheSelpaFillsChecksAndDeletesItsFirstPeriodForm) {
    ASSERT_FALSE(status(2, "LAST_EDIT_CHECK_DATE").isNull());
    bool played = false;
    user = [&](frmInfantFunding& w) {
        played = true;
        auto* p1 = w.ctlInfantFunding_11;
        // The SELPA's own units from the SELPA parameters.
        EXPECT_EQ(qobject_cast<ui::NumericBox*>(p1->box("InAllocSDC1"))->formattedText(), "8.50");
        EXPECT_EQ(qobject_cast<ui::NumericBox*>(p1->box("InAllocTotal"))->formattedText(), "25.50");

        // Save without a payment recipient: refused, nothing stored.
        type(p1, "InSeSDC1", "2");
        type(p1, "InNSeSDC1", "6.5");
        type(p1, "InSeSDC2", "1");
        type(p1, "InNSeSDC2", "5");
        type(p1, "InOpRs", "2");
        type(p1, "InOpDIS", "9");
        type(p1, "InDTSCert", "1.5");
        ui::MsgBoxScript::clear();
        w.cmdRecalculate->click();
        EXPECT_EQ(shown(), QStringList{"Please select the payment recipient"});
        EXPECT_EQ(rows("InfantFunding", 1), 0);

        // With one: stored with its operated totals; P-2's check is undone.
        auto* pay = qobject_cast<QComboBox*>(p1->box("InPmtType"));
        pay->setCurrentIndex(pay->findText("SelpaAU"));
        ui::MsgBoxScript::clear();
        w.cmdRecalculate->click();
        EXPECT_EQ(shown(), QStringList{});
        ASSERT_EQ(rows("InfantFunding", 1), 1);
        EXPECT_EQ(qobject_cast<ui::NumericBox*>(p1->box("InOpTotal"))->formattedText(), "25.50");
        EXPECT_TRUE(status(2, "NUM_ERROR").isNull());
        EXPECT_TRUE(status(2, "LAST_EDIT_CHECK_DATE").isNull());
        EXPECT_EQ(status(2, "NUM_RECORD").toLong(), 6);

        // Allocation: the county office and two districts.
        ui::MsgBoxScript::clear();
        clickTab(w, 1);
        ASSERT_EQ(w.currentPageIndex(), 1);
        EXPECT_EQ(shown(), QStringList{"Click Add New to add a new record"});
        for (const char* d : {"Demo County Office of Education", "Maple Run Elementary School District",
                              "Willowbend Unified School District"}) {
            addNew(w, {}, QLatin1String(d));
            EXPECT_EQ(w.ctlInfantFunding_22->lblDistrictName->text(), QLatin1String(d));
            type(w.ctlInfantFunding_22, "P1AllocSDC1Se", "2");
            type(w.ctlInfantFunding_22, "P1AllocSDC1SeOp", "2");
            type(w.ctlInfantFunding_22, "InDTSCert", "0.5");
            w.cmdRecSave->click();
        }
        EXPECT_EQ(w.txtRecPosition->text(), "3 of 3");
        EXPECT_EQ(rows("InfantFundingAllocation", 1), 3);

        // Transfer: one in from the AU of the other region, one out to it.
        clickTab(w, 2);
        ASSERT_EQ(w.currentPageIndex(), 2);
        w.cboTranType->setCurrentIndex(0);
        emit w.cboTranType->activated(0);
        EXPECT_EQ(w.ctlInfantFunding_33->lblAU->text(), "Sending SELPA AU");
        EXPECT_EQ(w.ctlInfantFunding_33->lblFieldsHE->text(), "Transfer in Units");
        addNew(w, "Lakeside SELPA", "Maple Run Elementary School District");
        EXPECT_EQ(w.ctlInfantFunding_33->lblAUName->text(), "Lakeside SELPA");
        type(w.ctlInfantFunding_33, "TrSDC1", "1");
        w.cmdRecSave->click();
        w.cboTranType->setCurrentIndex(1);
        emit w.cboTranType->activated(1);
        EXPECT_EQ(w.ctlInfantFunding_33->lblAU->text(), "Receiving SELPA AU");
        EXPECT_EQ(w.ctlInfantFunding_33->lblDist->text(), "Transferring out SELPA District");
        addNew(w, "Lakeside SELPA", "Willowbend Unified School District");
        type(w.ctlInfantFunding_33, "TrDIS", "0.5");
        w.cmdRecSave->click();
        EXPECT_EQ(w.txtRecPosition->text(), "1 of 1");
        EXPECT_EQ(rows("InfantFundingTransfer", 1), 2);

        // Operated units unlike the allocated ones ask for the justification.
        clickTab(w, 0);
        type(p1, "InSeSDC1", "3");
        ui::MsgBoxScript::clear();
        w.cmdRecalculate->click();
        EXPECT_EQ(shown(),
                  QStringList{"Please complete the programmatic justification for redistribution of units"});
        clickTab(w, 3);
        ASSERT_EQ(w.currentPageIndex(), 3);
        ASSERT_TRUE(w.ctlInfantFunding_44->isEnabled());
        w.ctlInfantFunding_44->txtJustification->setFocus();
        QTest::keyClicks(w.ctlInfantFunding_44->txtJustification, "One more severe class at Maple Run");
        w.cmdRecalculate->click();

        // Check/Save lists the findings (the allocation adds up to 6 units).
        findingsShown = 0;
        w.cmdEditCheck->click();
        EXPECT_EQ(findingsShown, 1);
        EXPECT_GT(status(1, "NUM_ERROR").toLong(), 0);
        EXPECT_FALSE(status(1, "LAST_EDIT_CHECK_DATE").isNull());

        // Delete on the first tab removes the whole form, P-2 stays.
        clickTab(w, 0);
        ui::MsgBoxScript::push(ui::Answer::Yes);
        w.cmdDelete->click();
        for (const char* t : {"InfantFunding", "InfantFundingAllocation", "InfantFundingTransfer"}) {
            EXPECT_EQ(rows(t, 1), 0) << t;
            EXPECT_GT(rows(t, 2), 0) << t;
        }
        EXPECT_TRUE(status(1, "NUM_RECORD").isNull());
    };
    openAsTheSelpa();
    EXPECT_TRUE(played);
    for (const ui::ShownBox& b : ui::MsgBoxScript::shown()) EXPECT_NE(b.title, "Exception") << b.text.toStdString();
}

}  // namespace
