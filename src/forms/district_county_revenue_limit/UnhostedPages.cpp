/*
 * Declares the captions, columns and number formats of four revenue-limit pages and of one grid of
 * infant funding units. The four pages pass their lines through ada or dollars into pageDecl,
 * which gives them a common layout. The grid is put together by hand because its rows hold several
 * boxes under column headings. Each grid box carries a rule that joins a fixed closed flag with
 * the answer of tagOpens for the current district type, and the grid's constructor also disables
 * two boxes directly.
 */
#include "forms/district_county_revenue_limit/UnhostedPages.h"

#include "forms/district_county_revenue_limit/DistrictLimitK12Pages.h"
#include "forms/district_county_revenue_limit/RevenueLimitPages.h"
#include "foundation/Utilities.h"

namespace pd {

using namespace revlimit;

namespace {

// An attendance line. Its decimals stay at -1, so the format decides and two places are accepted,
// as in 12.75. The parentheses in the format only show a loss; a minus sign can be typed only
// where negative is passed as true.
RlLine ada(const char* no, const char* caption, const char* column, bool negative = false) {
    return line(no, caption, column, kAdaFormat, "", negative);
}

// A line of whole dollars (or counts): no decimal places, a decimal is refused.
RlLine dollars(const char* no, const char* caption, const char* column, const char* unit = "$") {
    // line() has no parameter for decimals, so the limit is set afterwards. Left at -1, the box
    // would take two places in spite of the whole-number format.
    RlLine l = line(no, caption, column, kWholeFormat, unit);
    l.decimals = 0;
    return l;
}

}  // namespace

// Only A-3, A-4 and A-5 accept a negative number, in step with their captions, which ask for a
// loss in parentheses. The last string of a line is a column key and not display text, so a change
// of wording must leave it alone.
EntryPageDecl ctlDistrictRevenueLimitK12_1::declaration() {
    return pageDecl(
        QStringLiteral("ctlDistrictRevenueLimitK12_1"), QStringLiteral("ctlDistrictRevenueLimitK12_1"),
        {
            ada("A-1",
                "Prior Year P-2 ADA for students attending a charter school in Prior Year who attended a non-charter "
                "school of the district in Prior Year",
                "PriorYearADANonCharterSchlool"),
            ada("A-2",
                "Prior year P-2 ADA attributable to district resident pupils attending a non-charter school in Prior "
                "Year. Report the ADA only if all the following conditions are met: 1) The school operated as a "
                "non-charter school of the district in any year prior to Prior year 2) The school operated as a "
                "charter school of the district in Prior year 3) The school operates as a non-charter school of the "
                "district in Prior Year",
                "PriorYearADAResidentPupilNonCharterSchlool"),
            ada("A-3", "ADA Adjustments for audit findings [E.C. 41344 (b)] [If Loss, show in ( )]", "ADAAdjustment",
                true),
            ada("A-4",
                "Gain or Loss of Average Daily Attendance due to a Prior Year Reorganization or Transfer of Terittory "
                "[If Loss, show in ( )]",
                "AverageDailyAttendanceADA", true),
            ada("A-5",
                "Adjustments of ADA due to change in status of a Necessary Small School in Prior year [If Loss, show "
                "in ( )]",
                "AdjustmentsOfADANecessarySmallSchool", true),
            ada("A-6", "Second Principal ADA", "SecondPrincipalADA"),
            ada("A-7", "Second Principal County Office Special ED ADA Credited to the District",
                "SecondPrincipalCountyOfficeSpecialEd"),
            ada("A-8", "Second Principal County Office School ADA Credited to the district",
                "SecondPrincipalCountyOfficeSchool"),
            ada("A-9", "County Office NPS/LCI credited to the district", "CountyOfficeNPSLCI"),
        });
}

EntryPageDecl ctlDistrictRevenueLimitK12_2::declaration() {
    // Built ahead of the list because dollars() takes no sign or format. The finished line then
    // goes between B-2 and B-4, since the order of the list is the order on the page.
    RlLine b3 = dollars("B-3",
                        "Gain or loss from Interdistrict Attendance Agreements for any district that would have "
                        "reduction of 25% or more in P.L. 81-874 Funds [E.C. 46607(b)] [If negative show in ( ) ]",
                        "InterdistrictAttendanceAgreementsGainOrLoss");
    // The caption asks for a loss in parentheses: the format has that section.
    b3.format = kSignedWholeFormat;
    // Lets the minus sign be entered. With the format above, -1500 then shows as (1,500).
    b3.negative = true;
    return pageDecl(
        QStringLiteral("ctlDistrictRevenueLimitK12_2"), QStringLiteral("ctlDistrictRevenueLimitK12_2"),
        {
            dollars("B-1", text::kLongerDay, "RevenueLimitAdjustmentpursuantLongerDay"),
            dollars("B-2", text::kExcessRocp, "RevenueLimitAdjustmentpursuantExcessRocp"),
            b3,
            dollars("B-4", "Amount to be added for Capistrano Unified and Chino Unified School Districts",
                    "AmountCapsitrano"),
            dollars("B-5", "Amount to be added for Live Oak and Soquel Elementary School Districts", "AmountLiveOak"),
            dollars("B-6", "Amount to be added for Alum Rock and Patterson Unified School Districts", "AmountAlumRock"),
            dollars("B-7", text::kOtherAdjustments, "OtherRevenueLimitAdjustment"),
            dollars("B-8", text::kRedevelopment, "CommunityRedevelopmentFund"),
        });
}

EntryPageDecl ctlDistrictRevenueLimitK12_3::declaration() {
    return pageDecl(
        QStringLiteral("ctlDistrictRevenueLimitK12_3"), QStringLiteral("ctlDistrictRevenueLimitK12_3"),
        {
            dollars("C-1",
                    "Approved waiver amount (Not to exceed rate for 1 FTE certificated employee on Schedule F-High "
                    "School)",
                    "ApprovedWaiverAmount"),
            dollars("C-2",
                    "Sum of Days of Operation for ALL Community Day Schools In the district (Data Collection Schedule "
                    "(Annual)) (Annual Only)",
                    "SumOfDaysOfOperation"),
        });
}

// Headings are lines of their own, so each must stand directly before the group it names. D-1
// passes an empty unit, which leaves out the dollar sign that dollars() gives by default.
EntryPageDecl ctlDistrictRevenueLimitK12_4::declaration() {
    return pageDecl(
        QStringLiteral("ctlDistrictRevenueLimitK12_4"), QStringLiteral("ctlDistrictRevenueLimitK12_4"),
        {
            heading("Meals"),
            dollars("D-1", text::kMeals, "PupilParticipationMealsForNeedy", ""),
            dollars("D-2", "Total salaries for employees covered by PERS", "TotalSalariesEmployeesPERS"),
            heading("PERS Contribution Total salaries to be excluded:"),
            dollars("D-3", text::kExcludedFederal, "PositionsSupportedFederalFund"),
            dollars("D-4",
                    "Positions supported by funds received pursuant to [E.C. 42243.6] (Court or Federal Mandated "
                    "Costs)",
                    "PositionsSupportedFund"),
            dollars("D-5",
                    "Positions Supported, to the extent of employer contributions not exceeding twenty-five thousand "
                    "dollars by any single educational agency,  from a revenue source determined to be properly "
                    "excludable from the provision of this sub-division by the Superintendent of Public Instruction "
                    "with the approval of the Director of the Finance [E.C. 42238.12(d) (3)]",
                    "PositionsSupportedExtenOfEmployer"),
            dollars("D-6", "Total salaries for School Safety Personnel employees covered by PERS",
                    "TotalSalariesSchoolSafetyPersonnel"),
            heading("Unemployment Insurance"),
            dollars("D-7", text::kUnemployment, "UnemploymentInsurance"),
        });
}

// The base class receives the declaration first, so the boxes can be looked up by column here.
// These two have the plain tag "high", unlike the Allocated boxes, whose tag says "disabled", so
// they are closed by name. A column without a box is skipped.
ctlSeInfantFunding_1::ctlSeInfantFunding_1(QWidget* parent) : EntryPage(declaration(), parent) {
    for (const char* column : {"SDC1Operated", "SDC2Operated"})
        if (QWidget* b = box(QString::fromLatin1(column))) DisableControl(b);
}

// The word "disabled" wins over any district type. Otherwise the type picks the word that closes a
// box: for "Elem" the tag "high" gives false, while for "high" the word is "elem" and the same tag
// gives true. Any other type, an empty one included, leaves word empty and opens the box. Case
// matters, so a type spelled "elem" counts as one of those others.
bool ctlSeInfantFunding_1::tagOpens(const QString& tag, const QString& districtType) {
    if (tag.contains(QLatin1String("disabled"))) return false;
    QString word;
    if (districtType == QLatin1String("Elem")) word = QStringLiteral("high");
    else if (districtType == QLatin1String("high")) word = QStringLiteral("elem");
    return word.isEmpty() || !tag.contains(word);
}

EntryPageDecl ctlSeInfantFunding_1::declaration() {
    // One box of the grid. closedByDesign is kept apart from the tag because SDC1Operated and
    // SDC2Operated are closed although their tag does not say "disabled".
    struct Cell {
        const char* column;
        const char* tag;
        const char* tip;
        bool closedByDesign;
    };
    // One program kind. Its cells are listed in the order of the column headings, so RSP and DIS,
    // with two cells each, have none for Severe and Non Severe.
    struct Row {
        const char* caption;
        std::vector<Cell> cells;
    };
    const Row rows[] = {
        {"SDC1",
         {{"SDC1Allocated", "high;disabled", "Allocated:", true},
          {"SDC1Operated", "high", "Operated:", true},
          {"SDC1Severe", "high", "Severe:", false},
          {"SDC1NonSevere", "high", "Non Severe:", false}}},
        {"SDC2",
         {{"SDC2Allocated", "high;disabled", "SDC1:", true},
          {"SDC2Operated", "high", "SDC2:", true},
          {"SDC2Severe", "high", "RSP:", false},
          {"SDC2NonSevere", "high", "DIS:", false}}},
        {"RSP", {{"RSPAllocated", "high;disabled", ":", true}, {"RSPOperated", "high", ":", false}}},
        {"DIS", {{"DISAllocated", "high;disabled", ":", true}, {"DISOperated", "high", ":", false}}},
    };
    EntryPageDecl d;
    d.name = QStringLiteral("ctlSeInfantFunding_1");
    d.moduleName = QStringLiteral("ctlSeInfantFunding_1");
    d.columnHeadings = {QStringLiteral("Allocated"), QStringLiteral("Operated"), QStringLiteral("Severe"),
                        QStringLiteral("Non Severe")};
    d.columnMajor = false;   // row by row, left to right
    for (const Row& r : rows) {
        EntryLineDecl row;
        row.caption = QString::fromLatin1(r.caption);
        row.captionToolTip = row.caption + u':';
        for (const Cell& c : r.cells) {
            EntryBoxDecl b(QString::fromLatin1(c.column), QString::fromLatin1(c.tag), QString::fromLatin1(c.tip));
            b.format = QString::fromLatin1(kAdaFormat);
            b.maxDigits = 7;
            // The rule outlives this function and its rows, so it captures copies; a reference to
            // c or b would dangle once the declaration is returned.
            const QString tag = b.tag;
            const bool closed = c.closedByDesign;
            // The district type is read from the context at each call and never stored.
            // RSPOperated therefore gives false for "Elem" and true again when the type becomes
            // "high", while a box closed by design gives false for both.
            b.enabledRule = [tag, closed](const clsGlobalParam& ctx) {
                return !closed && tagOpens(tag, ctx.DistrictType);
            };
            row.boxes.push_back(std::move(b));
        }
        d.lines.push_back(std::move(row));
    }
    return d;
}

}  // namespace pd
