// The five pages no window places, each placed on an entry screen as a window
// would place it: their lines, names and box settings, a value written by the
// program against one typed, and the infant funding page's boxes opened and
// closed by the district type at every call.
#include "forms/charter_small_school_basic_aid_revenue_limit/rl_fixture.h"

#include "entry_screen_services/AddRecordGlobals.h"
#include "entry_screen_services/EntryScreen.h"
#include "forms/district_county_revenue_limit/UnhostedPages.h"

#include <QLabel>
#include <QSignalSpy>

using namespace pd;
using namespace rltest;

namespace {

ui::NumericBox* numberBox(EntryPage& p, const char* column) {
    return qobject_cast<ui::NumericBox*>(p.box(QString::fromLatin1(column)));
}

QStringList lineNumbers(EntryPage& p) {
    QStringList out;
    for (QWidget* w : p.Controls())
        if (auto* l = qobject_cast<QLabel*>(w); l && l->objectName().startsWith("lblLine") && !l->text().isEmpty())
            out << l->text();
    return out;
}

struct PageCase {
    const char* module;
    std::function<EntryPage*()> make;
    QStringList lines;
    QStringList columns;
    const char* negativeColumn;   // a box that takes a loss, shown in parentheses
    const char* lossText;
    const char* positiveColumn;   // a box that takes none
    const char* shownText;        // 1234.5 written into positiveColumn
};

TEST(UnhostedPages, EachPagePlacedOnAWindowHasItsLinesAndBoxes) {
    const PageCase cases[] = {
        {"ctlDistrictRevenueLimitK12_1", [] { return new ctlDistrictRevenueLimitK12_1; },
         {"A-1", "A-2", "A-3", "A-4", "A-5", "A-6", "A-7", "A-8", "A-9"},
         {"PriorYearADANonCharterSchlool", "PriorYearADAResidentPupilNonCharterSchlool", "ADAAdjustment",
          "AverageDailyAttendanceADA", "AdjustmentsOfADANecessarySmallSchool", "SecondPrincipalADA",
          "SecondPrincipalCountyOfficeSpecialEd", "SecondPrincipalCountyOfficeSchool", "CountyOfficeNPSLCI"},
         "ADAAdjustment", "(3.50)", "SecondPrincipalADA", "1,234.50"},
        {"ctlDistrictRevenueLimitK12_2", [] { return new ctlDistrictRevenueLimitK12_2; },
         {"B-1", "B-2", "B-3", "B-4", "B-5", "B-6", "B-7", "B-8"},
         {"RevenueLimitAdjustmentpursuantLongerDay", "RevenueLimitAdjustmentpursuantExcessRocp",
          "InterdistrictAttendanceAgreementsGainOrLoss", "AmountCapsitrano", "AmountLiveOak", "AmountAlumRock",
          "OtherRevenueLimitAdjustment", "CommunityRedevelopmentFund"},
         "InterdistrictAttendanceAgreementsGainOrLoss", "(3.5)", "AmountCapsitrano", "1,234.5"},
        {"ctlDistrictRevenueLimitK12_3", [] { return new ctlDistrictRevenueLimitK12_3; }, {"C-1", "C-2"},
         {"ApprovedWaiverAmount", "SumOfDaysOfOperation"}, nullptr, nullptr, "ApprovedWaiverAmount", "1,234.5"},
        {"ctlDistrictRevenueLimitK12_4", [] { return new ctlDistrictRevenueLimitK12_4; },
         {"D-1", "D-2", "D-3", "D-4", "D-5", "D-6", "D-7"},
         {"PupilParticipationMealsForNeedy", "TotalSalariesEmployeesPERS", "PositionsSupportedFederalFund",
          "PositionsSupportedFund", "PositionsSupportedExtenOfEmployer", "TotalSalariesSchoolSafetyPersonnel",
          "UnemploymentInsurance"},
         nullptr, nullptr, "UnemploymentInsurance", "1,234.5"},
        {"ctlSeInfantFunding_1", [] { return new ctlSeInfantFunding_1; }, {},
         {"SDC1Allocated", "SDC1Operated", "SDC1Severe", "SDC1NonSevere", "SDC2Allocated", "SDC2Operated",
          "SDC2Severe", "SDC2NonSevere", "RSPAllocated", "RSPOperated", "DISAllocated", "DISOperated"},
         nullptr, nullptr, "RSPAllocated", "1,234.50"},
    };
    // No district of residence chosen: earlier windows may have left one.
    gResCountyId = 0;
    gResDistrictId = 0;
    for (const PageCase& c : cases) {
        SCOPED_TRACE(c.module);
        EntryScreen window;
        EntryPage* page = c.make();
        window.addPage(page, QStringLiteral("Page"));
        window.show();
        pump();
        EXPECT_EQ(page->moduleName(), c.module);
        EXPECT_EQ(lineNumbers(*page), c.lines);
        EXPECT_EQ(page->columns(), c.columns);
        EXPECT_EQ(page->RES_COUNTY_ID(), "0");

        // A value the program writes raises no PropChanged, a typed one does.
        // A box shows what it holds: a fraction written into a whole-dollar
        // line is shown, never rounded away (typed, it would be refused).
        QSignalSpy changed(page, &EntryPage::PropChanged);
        page->setValue(QString::fromLatin1(c.positiveColumn), 1234.5);
        EXPECT_EQ(changed.count(), 0);
        EXPECT_EQ(numberBox(*page, c.positiveColumn)->formattedText(), c.shownText);
        EXPECT_FALSE(numberBox(*page, c.positiveColumn)->allowNegative());
        if (c.negativeColumn) {
            ui::NumericBox* loss = numberBox(*page, c.negativeColumn);
            EXPECT_TRUE(loss->allowNegative());
            page->setValue(QString::fromLatin1(c.negativeColumn), -3.5);
            EXPECT_EQ(loss->formattedText().trimmed(), c.lossText);
            loss->setFocus();
            loss->selectAll();
            QTest::keyClicks(loss, "7");
            EXPECT_EQ(changed.count(), 1);
        }

        // The district pages stay open for every district type.
        if (QString(c.module).startsWith("ctlDistrict")) {
            for (const char* type : {"Elem", "high", "UNIFIED", ""}) {
                clsGlobalParam ctx;
                ctx.DistrictType = type;
                page->SetLEAType(ctx);
                for (QWidget* b : page->boxes()) EXPECT_TRUE(b->isEnabled()) << type;
            }
        }
    }
}

TEST(UnhostedPages, InfantFundingBoxesFollowTheDistrictTypeAtEveryCall) {
    EntryScreen window;
    auto* page = new ctlSeInfantFunding_1;
    window.addPage(page, QStringLiteral("Units"));
    window.show();
    pump();
    auto open = [&] {
        QStringList out;
        for (QWidget* b : page->boxes())
            if (b->isEnabled()) out << b->objectName().mid(3);
        return out;
    };
    const QStringList designOpen = {"SDC1Severe", "SDC1NonSevere", "SDC2Severe", "SDC2NonSevere", "RSPOperated",
                                    "DISOperated"};
    EXPECT_EQ(open(), designOpen);   // in tab order, row by row
    clsGlobalParam ctx;
    for (const char* type : {"elem", "ELEM", "High", "HIGH", "UNIFIED", "", "high"}) {
        ctx.DistrictType = type;
        page->SetLEAType(ctx);
        EXPECT_EQ(open(), designOpen) << type;
    }
    ctx.DistrictType = "Elem";
    page->SetLEAType(ctx);
    EXPECT_TRUE(open().isEmpty());
    EXPECT_EQ(page->firstOpenBox(), nullptr);
    // Another district type afterwards opens them again.
    ctx.DistrictType = "UNIFIED";
    page->SetLEAType(ctx);
    EXPECT_EQ(open(), designOpen);
    // A closed box still takes and shows a value written by the program.
    page->setValue("DISAllocated", 1234.5);
    EXPECT_EQ(numberBox(*page, "DISAllocated")->formattedText(), "1,234.50");
}

}  // namespace
