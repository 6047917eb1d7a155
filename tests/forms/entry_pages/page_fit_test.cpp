// Every entry window at its designed size (740 x 520): each page fits its
// window with no horizontal scroll bar and no box cut off at the page's edge,
// and going back to a page's first box from further down shows the page from
// its top, with its column headings.
// PD_KEEP_PAGES=<folder> keeps a picture of every page for a look.
#include "ProgramFolderFixture.h"
#include "TestSupport.h"

#include "forms/basic_aid_choice/ResidenceAttendance.h"
#include "forms/charter_basic_aid/CharterBasicAid.h"
#include "forms/charter_block_grant/frmATT_CS_BG_U.h"
#include "forms/charter_block_grant_eh/frmATT_CS_BG_EHS.h"
#include "forms/charter_revenue_limit/frmATT_CS_RL.h"
#include "forms/cost_pool/CostPool.h"
#include "forms/county_charter_block_grant/frmAttCsBgCoe.h"
#include "forms/county_charter_schools/frmSciCs.h"
#include "forms/county_community_school/CommunitySchoolForms.h"
#include "forms/county_office_attendance/frmAttCoe.h"
#include "forms/district_attendance/frmATT_SD.h"
#include "forms/gate/Gate.h"
#include "forms/high_risk_youth/HighRiskYouth.h"
#include "forms/infant_funding/frmInfantFunding.h"
#include "forms/nps_lci/NpsLciForm.h"
#include "forms/district_county_revenue_limit/frmCountyRevenueLimitFormO.h"
#include "forms/district_county_revenue_limit/frmDistrictRevenueLimitK12.h"
#include "forms/charter_small_school_basic_aid_revenue_limit/RevenueLimitForms.h"
#include "forms/rocp/frmRocpDistrict.h"
#include "forms/rocp/frmRocpSchool.h"
#include "forms/rocp_handicapped/RocpHandicapped.h"
#include "forms/selpa/SelpaAllocation.h"
#include "forms/small_schools/SmallSchoolForms.h"
#include "forms/taxes/TaxForms.h"
#include "foundation/clsGlobalParam.h"
#include "foundation/clsMyAdoUtils.h"
#include "platform/db/Recordset.h"
#include "platform/ui/MsgBox.h"

#include <QApplication>
#include <QPixmap>
#include <QScrollArea>
#include <QScrollBar>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

using namespace pd;

namespace {

// Runs the pending Qt events so that shows, layouts, focus changes and scrolling take effect
// before the test reads sizes or positions. Five rounds also catch events posted while earlier
// ones were being handled.
void pump() {
    for (int i = 0; i < 5; ++i) QApplication::processEvents();
}

// Sets up the shared session that a window is opened under. The cases run one after another in a
// single test, so openForm must be called before each window is built.
class PageFitTest : public test::ProgramFolderTest {
protected:
    // The session of the form and the LEA, as the main window sets it.
    void openForm(const char* form, int district, int school) {
        // These writes go through a reference and outlast the call. District and school are
        // therefore set for every case, even to 0, or the previous case's values would remain.
        clsGlobalParam& g = gParam();
        g.BasePath = dir.path();
        g.ReportYear = 2002;
        g.ReportPeriod = 2;
        g.PeriodText = QStringLiteral("P-2");
        g.FiscalYearText = QStringLiteral("FY2002-03");
        g.CountyID = 99;
        g.GradeEditLow = 0;
        g.GradeEditHigh = 12;
        db::Recordset cat;
        cat.open(QStringLiteral("SELECT * FROM QTV_TRUV_FORMS WHERE FORM_NAME = ?"), gAdoUtil().Conn(),
                 {QString::fromLatin1(form)});
        // A form absent from the catalog stops the helper here, before its number and names are
        // read. ASSERT_FALSE returns without a value, so this method has to stay void.
        ASSERT_FALSE(cat.EOF()) << form;
        g.FormNo = cat.value("FORM_NO").toLong();
        g.formname = cat.value("FORM_NAME").toString();
        g.FormDisplayName = cat.value("FORM_DISPLAY_NAME").toString();
        g.DistrictID = district;
        g.SchoolId = school;
    }
};

// Gives a case a factory instead of a finished window. The table can then list every form while
// each window is built only when its turn comes, after openForm has set its session.
template <class W>
std::function<std::unique_ptr<EntryScreen>()> make() {
    return [] { return std::make_unique<W>(); };
}

TEST_F(PageFitTest, EveryPageFitsItsWindowAndItsFirstBoxShowsItFromTheTop) {
    // One form with the LEA it is opened for. A row that leaves out the last field gets the 740 x
    // 520 default.
    struct Case {
        const char* form;
        int district;
        int school;
        std::function<std::unique_ptr<EntryScreen>()> window;
        QSize designed{740, 520};   // invalid: a size of the window's own
    };
    const Case cases[] = {
        {"ATT_SD", 99203, 0, make<frmATT_SD>()},
        {"ATT_SD_BS", 99202, 0, make<frmATT_SD_BS>()},
        {"ATT_SD_SUPP", 99202, 0, make<frmATT_SD_SUPP>()},
        {"BRL_SD_NSES_ADA", 99203, 0, make<frmBRL_SD_NSES_ADA>()},
        {"BRL_SD_NSHS_ADA", 99203, 0, make<frmBRL_SD_NSHS_ADA>()},
        {"BRL_SD_NSCHS_ADA", 99203, 0, make<frmBRL_SD_NSCHS_ADA>()},
        {"SE_SDCOE_ROCPH", 99203, 0, make<frmSE_SDCOE_ROCPH>()},
        {"GATE", 10991, 0, make<frmGate>()},
        {"HIGHRISKYOUTH", 10991, 0, make<frmHighRiskYouth>()},
        {"ROCPSCHOOL", 99202, 0, make<frmRocpSchool>()},
        {"ROCPDISTRICT", 10991, 0, make<frmRocpDistrict>()},
        {"EDS_CS", 99203, 9900011, make<frmEDS_CS>()},
        {"CS_BA", 99203, 9900011, make<frmCS_BA>()},
        {"ATT_CS_BG_U", 99203, 9900011, make<frmATT_CS_BG_U>()},
        {"ATT_CS_BG_EHS", 99201, 9900013, make<frmATT_CS_BG_EHS>()},
        {"ATT_CS_RL", 99203, 9900015, make<frmATT_CS_RL>()},
        {"ATTCSBGCOE", 10991, 9900022, make<frmAttCsBgCoe>()},
        {"SCICS", 10991, 9900021, make<frmSciCs>()},
        {"ATTCOECHCCSE", 10991, 9900021, make<frmAttCoeCHCcSe>()},
        {"ATTCOECCSE", 10991, 0, make<frmAttCoeCcSe>()},
        {"ATTCOE", 10991, 0, make<frmAttCoe>()},
        {"COUNTYREVENUELIMITFORMO", 10991, 0, make<frmCountyRevenueLimitFormO>()},
        {"DISTRICTLIMITK12", 99203, 0, make<frmDistrictRevenueLimitK12>()},
        {"CHARTERREVENUELIMITK12", 99203, 0, make<frmCharterRevenueLimitK12>()},
        {"DISTSCHLLIMITK12", 99203, 0, make<frmDistSchlLimitK12>()},
        {"BASICAID", 10991, 0, make<frmBasicAid>()},
        {"TAX", 10991, 0, make<frmTax>()},
        {"TAXMISC", 10991, 0, make<frmTaxMisc>()},
        {"SPEDTAXALLOC", 10991, 0, make<frmSpEdTaxAlloc>()},
        {"SELPAADAALLOC", 10991, 0, make<frmSelpaADAAlloc>()},
        {"SECOSTPOOL", 10991, 0, make<frmSeCostPool>()},
        {"SENPSLCI", 10991, 0, make<frmSeNpsLci>()},
        {"INFANTFUNDING", 10991, 0, make<frmInfantFunding>(), QSize()},
    };
    // The checks inside are EXPECTs, so one bad page does not stop the rest, and the two traces
    // name the form and the page index in a failure.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.form);
        openForm(c.form, c.district, c.school);
        std::unique_ptr<EntryScreen> w = c.window();
        w->show();
        // Qt delivers keyboard focus only within the active window, and the scrolling check
        // further down depends on focus moving.
        w->activateWindow();
        pump();
        // QSize() is -1 x -1 and so not valid, which skips this check for INFANTFUNDING. Its pages
        // still go through the checks below.
        if (c.designed.isValid()) { EXPECT_EQ(w->size(), c.designed); }
        for (int i = 0; i < w->pages().size(); ++i) {
            SCOPED_TRACE(i);
            // The page must really be showing before it is measured: a scroll bar on a hidden page
            // reports itself as not visible, and the check below would pass without testing
            // anything.
            w->showPage(i);
            pump();
            EntryPage* p = w->pages()[i];
            if (!qEnvironmentVariableIsEmpty("PD_KEEP_PAGES"))
                w->grab().save(qEnvironmentVariable("PD_KEEP_PAGES") +
                               QStringLiteral("/%1_%2.png").arg(QString::fromLatin1(c.form)).arg(i));
            const QRect view(QPoint(0, 0), p->picParent->viewport()->size());
            EXPECT_FALSE(p->picParent->horizontalScrollBar()->isVisible())
                << p->picChild->width() << " wide in a view of " << view.width();
            // No box of the page reaches past the page's right edge.
            for (QWidget* box : p->picChild->findChildren<QWidget*>()) {
                // Skips widgets that are hidden within the page and those with no focus policy
                // (Qt::NoFocus is 0), such as plain labels.
                if (!box->isVisibleTo(p->picChild) || !box->focusPolicy()) continue;
                const QRect r(box->mapTo(p->picChild, QPoint(0, 0)), box->size());
                // QRect::right() is left + width - 1, hence the - 1 here. On a page 700 wide, a
                // box at x 600 with width 100 ends at 699 and just fits; one pixel more fails.
                EXPECT_LE(r.right(), p->picChild->width() - 1) << box->objectName().toStdString();
            }
            // Back to the first box from the page's foot: the page shows from its top.
            QScrollBar* bar = p->picParent->verticalScrollBar();
            // A maximum of 0 means the whole page is in view, so there is nothing to scroll back.
            if (bar->maximum() == 0) continue;
            QList<QWidget*> boxes;
            // Keeps enabled boxes inside the scrolled area that the Tab key can reach, in the
            // order Controls() gives them. A StrongFocus box passes (11 & 1 is 1), a ClickFocus
            // one does not (2 & 1 is 0).
            for (QWidget* box : p->Controls())
                if (p->picChild->isAncestorOf(box) && box->isEnabled() && box->focusPolicy() & Qt::TabFocus)
                    boxes << box;
            // With a single box, first and last are the same widget and focus would not move.
            if (boxes.size() < 2) continue;
            QWidget* first = boxes.first();
            // Focus has to leave the first box, since setting it on a box that already has it
            // raises no focus event. The pump lets any scrolling this causes finish before the bar
            // is moved by hand.
            boxes.last()->setFocus();
            pump();
            // Starts from the very foot, so that a value of 0 afterwards can only come from the
            // focus change.
            bar->setValue(bar->maximum());
            first->setFocus();
            pump();
            EXPECT_EQ(bar->value(), 0) << first->objectName().toStdString();
        }
        // Closes the window and handles the resulting events while it still exists; the unique_ptr
        // destroys it at the end of this pass, before the next form's session is set.
        w->close();
        pump();
    }
}

}  // namespace
