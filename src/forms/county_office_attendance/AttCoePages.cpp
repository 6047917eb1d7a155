/*
 * Turns short line lists into the page declarations of the county office attendance form and
 * closes the boxes that take no entry. pageDecl is the common builder, used by CommunitySchoolPage
 * as well; the three pages here pass it their lines and build from the result. Boxes are closed by
 * tag, by a page's constructor after build, or by SetLEAType, which goes by the district type on
 * page A and by a flag on page B. disableByDistrictType reads the tags written in the
 * declarations, so the words used in both places must agree.
 */
#include "forms/county_office_attendance/AttCoePages.h"

#include "foundation/ErrHandler.h"
#include "foundation/Utilities.h"
#include "entry_screen_services/PageCopy.h"

namespace pd {

namespace attcoe {

// Sets the caption alone. With neither column set, pageDecl gives the line no boxes and no
// tooltip.
CoeLine heading(const char* text) {
    CoeLine l;
    l.caption = text;
    return l;
}

// Lets a page write its lines in braces. The vector overload does the work and also serves lists
// built in a loop, as in CommunitySchoolPage::declaration.
EntryPageDecl pageDecl(const char* name, const char* moduleName, std::initializer_list<CoeLine> lines) {
    return pageDecl(name, moduleName, std::vector<CoeLine>(lines));
}

EntryPageDecl pageDecl(const char* name, const char* moduleName, const std::vector<CoeLine>& lines) {
    EntryPageDecl d;
    d.name = QString::fromLatin1(name);
    d.moduleName = QString::fromLatin1(moduleName);
    d.columnHeadings = {QStringLiteral("Elementary"), QStringLiteral("High School")};
    d.columnMajor = true;   // down the Elementary column, then the High School column
    d.lineNoAfterCaption = true;
    d.captionWidth = 390;
    for (const CoeLine& l : lines) {
        EntryLineDecl line;
        line.lineNo = QString::fromLatin1(l.no);
        line.caption = QString::fromUtf8(l.caption);
        if (l.elem || l.high) {
            // Without a tip of its own a line shows its caption, spacing included. On page A, A-5
            // does so while A-4 brings its own text.
            const QString tip = QString::fromUtf8(l.tip ? l.tip : l.caption);
            line.toolTip = tip;
            line.captionToolTip = tip;
            auto box = [&](const char* column, const char* tag) {
                EntryBoxDecl b(QString::fromLatin1(column), QString::fromLatin1(tag));
                b.format = QString::fromLatin1(l.format);
                // Hours are whole numbers on this form: a decimal is refused.
                if (b.format == QLatin1String(kHoursFormat)) b.decimals = 0;
                return b;
            };
            // Elementary is box 0 and High School box 1. A line with High School alone gets an
            // empty declaration in front to hold the Elementary place; a line with Elementary
            // alone has a single box.
            line.boxes.push_back(l.elem ? box(l.elem, l.elemTag) : EntryBoxDecl());
            // Replaces the tooltip on the Elementary box and leaves the line's own as it is; C-4
            // on page C uses this.
            if (l.elemTip) line.boxes.front().toolTip = QString::fromUtf8(l.elemTip);
            if (l.high) line.boxes.push_back(box(l.high, l.highTag));
        }
        d.lines.push_back(std::move(line));
    }
    return d;
}

// Closes boxes and opens none, so a box closed by an earlier call stays closed if the district
// type changes. It goes by tags, not by column names.
void disableByDistrictType(EntryPage& page, clsGlobalParam& ctx) {
    // The blocked column, compared exactly: "Elem" closes the High School
    // column, "high" the Elementary column, anything else neither.
    const QString blocked = ctx.DistrictType == QLatin1String("Elem")   ? QStringLiteral("high")
                            : ctx.DistrictType == QLatin1String("high") ? QStringLiteral("elem")
                                                                        : QString();
    guarded(page.moduleName(), QStringLiteral("SetLEAType"), [&] {
        for (QWidget* w : page.Controls()) {
            const QString tag = controlTag(w);
            // With "Elem" blocked is "high", so a box tagged "high" closes; "elem;disabled" closes
            // for any district type. The test for an empty blocked is needed because every string
            // contains the empty one, and without it all controls would close.
            if (tag.contains(QLatin1String("disabled")) || (!blocked.isEmpty() && tag.contains(blocked)))
                DisableControl(w);
        }
    });
}

}  // namespace attcoe

using namespace attcoe;

namespace {
constexpr const char* kElemClosed = "elem;disabled";
}

// ---- Page A -------------------------------------------------------------------

EntryPageDecl ctlAttCoe_1::declaration() {
    // The braces fill a line in this order: number, caption, Elementary column and tag, High
    // School column and tag, tooltip, format, Elementary tooltip. To reach a later one, those
    // before it must be given, with nullptr for no tooltip.
    CoeLine a4{"A-4",
               "Community Schools Pupils - Probation referred or on probation or parole          [E.C. 1981(c)(1) "
               "and (2) and E.C. 1982]",
               "CommunitySchoolsPupilsElementary1", "elem", "CommunitySchoolsPupilsHigh1", "high",
               "Community Schools Pupils - Probation referred or on probation or parole          [E.C.1981 (c)(1) "
               "and (2) and E.C.1982]"};
    CoeLine a5{"A-5",
               "Community Schools Pupils - Pupils expelled under                               [E.C. 48915 (c), "
               "E.C. 1981(c)(3), and 1982.5]",
               "CommunitySchoolsPupilsElementary2", "elem", "CommunitySchoolsPupilsHigh2", "high"};
    // Lines with the same caption differ in the digit that ends their columns: "5th hour ADA" is
    // Th5hourADAElementary1 in A-13 and Th5hourADAElementary2 in A-15. A-8 and A-9 take High
    // School values alone. A-17 and A-18 carry kHoursFormat and so refuse decimals.
    return pageDecl("ctlAttCoe_11", "ctlAttCoe_1", {
        heading("Elementary and High School (Use divisors 70/135/175)"),
        {"A-1", "County School Tuition Fund [E.C. 2000 and E.C. 46380]", "CountySchoolTuitionFundElementary", "elem",
         "CountySchoolTuitionFundHigh", "high"},
        {"A-2", "Juvenile Halls, Homes and Camps [E.C. 14057(b)-14058]", "JuvenileHallsHomesCampsElementary", "elem",
         "JuvenileHallsHomesCampsHigh", "high"},
        {"A-3", "County Group Home and Institution Pupils [E.C. 42238.18]", "CountyGroupHomeInstitutionPupilsElementary",
         "elem", "CountyGroupHomeInstitutionPupilsHigh", "high"},
        a4,
        a5,
        {"A-6", "Community Schools Pupils - Homeless [E.C. 1981(d) and E.C. 1981.2]",
         "CommunitySchoolsPupilsElementary3", "elem", "CommunitySchoolsPupilsHigh3", "high",
         "Community Schools Pupils - Homeless [E.C. 1981 (d) and E.C. 1981.2]"},
        {"A-7", "Opportunity Schools and Full-day Opportunity Classes [E.C. 48633-48634]",
         "OpportunitySchoolsElementary", "elem", "OpportunitySchoolsHigh", "high",
         "Opportunity Schools and Full-day Opportunity Classes:"},
        {"A-8", "Specialized Schools [E.C. 58801]", "SpecializedSchoolsElementary", kElemClosed,
         "SpecializedSchoolsHigh", "high"},
        {"A-9", "Technical, Agricultural and Natural Resource Conservation Schools [E.C. 1790]",
         "TechAGNationalResourceElementary", kElemClosed, "TechAGNationalResourceHigh", "high"},
        {"A-10", "ADA for Students in Cal-SAFE", "ADAStudentsCalSafeElementary", "elem", "ADAStudentsCalSafeHigh",
         "high"},
        heading("Community Day School Program [E.C. 48664] (Use divisors 70/135/180)"),
        {"A-11", "Mandatory Expelled Pupils ADA", "MandatoryExpelledPupilsElementary", "elem",
         "MandatoryExpelledPupilsHigh", "high"},
        {"A-12", "All Other Pupils ADA", "AllOtherPupilsElementary", "elem", "AllOtherPupilsHigh", "high"},
        heading("Community Day School - Additional Funding"),
        heading("Mandatory Expelled Pupils [E.C. 48915(d)]"),
        {"A-13", "5th hour ADA", "Th5hourADAElementary1", "elem", "Th5hourADAHigh1", "high", "5th hour ADA:"},
        {"A-14", "6th hour ADA", "Th6hourADAElementary1", "elem", "Th6hourADAHigh1", "high", "6th hour ADA:"},
        heading("All Other Community Day School Pupils"),
        {"A-15", "5th hour ADA", "Th5hourADAElementary2", "elem", "Th5hourADAHigh2", "high", "5th hour ADA:"},
        {"A-16", "6th hour ADA", "Th6hourADAElementary2", "elem", "Th6hourADAHigh2", "high", "6th hour ADA:"},
        heading("After-School Supervised Attendance"),
        {"A-17", "Pupil Hours for 7th hour", "Th7hourADAElementary", "elem", "Th7hourADAHigh", "high",
         "Pupil Hours for 7th hour:", kHoursFormat},
        {"A-18", "Pupil Hours for 8th hour", "Th8hourADAElementary", "elem", "Th8hourADAHigh", "high",
         "Pupil Hours for 8th hour:", kHoursFormat},
    });
}

ctlAttCoe_1::ctlAttCoe_1(QWidget* parent) : EntryPage(parent) { build(declaration()); }

// An "Elem" district closes the High School boxes. A-8 and A-9 then have no open box left, as
// their Elementary side is closed by tag.
void ctlAttCoe_1::SetLEAType(clsGlobalParam& ctx) { disableByDistrictType(*this, ctx); }

// ---- Page B -------------------------------------------------------------------

EntryPageDecl ctlAttCoe_2::declaration() {
    // The Elementary boxes on this page are all tagged closed, so entry goes into the High School
    // column. B-5 and B-6 are shares of B-1 and B-4, as their captions say.
    return pageDecl("ctlAttCoe_22", "ctlAttCoe_2", {
        heading("Regional Occupational Centers/Programs (Use divisors 85/135/175)"),
        {"B-1", "Regional Occupational Centers/Programs [E.C. 52314.5]", "ROCPElementary", kElemClosed, "ROCPHigh",
         "high"},
        heading("Adult Education (Use divisors 85/135/175)"),
        {"B-2", "Adults in Correctional Facilities [E.C. 1909]", "AdultsCorrectionalFacilitiesElementary", kElemClosed,
         "AdultsCorrectionalFacilitiesHigh", "high"},
        {"B-3", "Handicapped Adults [E.C. 52570]", "HandicappedAdultsElementary", kElemClosed, "HandicappedAdultsHigh",
         "high"},
        {"B-4", "Adults [E.C. 52616.21]", "AdultsElementary", kElemClosed, "AdultsHigh", "high"},
        heading("ADA for Students in CalWORKS [E.C. 331175]        (Use divisors 85/135/175) "),
        {"B-5", "ROC/P ADA included in line B-1", "ADAIncludedROCPElementary", kElemClosed, "ADAIncludedROCPHigh",
         "high"},
        {"B-6", "Adults ADA included in line B-4", "ADAIncludedAdultsElementary", kElemClosed, "ADAIncludedAdultsHigh",
         "high"},
    });
}

// AdultsHigh keeps a plain "high" tag in the declaration, so its closing rests on this
// constructor, and has to follow build, which makes the box.
ctlAttCoe_2::ctlAttCoe_2(QWidget* parent) : EntryPage(parent) {
    build(declaration());
    // B-4 High School takes the allocation's total, never typed input.
    DisableControl(box(QStringLiteral("AdultsHigh")));
}

// Goes by the flag and not by the district type, unlike page A. At 0 nothing changes; any other
// value closes B-1 and B-5, the ROC/P line and its CalWORKS share, in both columns.
void ctlAttCoe_2::SetLEAType(clsGlobalParam& ctx) {
    // The window's own context: it holds the flag of the LEA it was opened for.
    if (ctx.AttCoeBlockRocp == 0) return;
    for (const char* column : {"ROCPElementary", "ROCPHigh", "ADAIncludedROCPElementary", "ADAIncludedROCPHigh"})
        if (QWidget* w = box(QString::fromLatin1(column))) DisableControl(w);
}

// ---- Page C -------------------------------------------------------------------

EntryPageDecl ctlAttCoe_3::declaration() {
    // C-1 to C-4 are hours and take whole numbers through kHoursFormat; C-5 is ADA and has a
    // format of its own. C-4 passes nullptr as its tooltip, so its caption serves, and ends with a
    // separate text for the Elementary box.
    EntryPageDecl d = pageDecl("ctlAttCoe_33", "ctlAttCoe_3", {
        heading("Supplemental Instruction Hours (Community School Only)                                           "
                "Summer School/Before School/After School/Saturday/Intersession"),
        {"C-1", "Grades K - 12 Core Instruction [E.C. 37253 and E.C. 42239]", "GradesKto12CoreInstructionElementary",
         "elem", "GradesKto12CoreInstructionHigh", "high", "Grades K-12 Core Instruction [E.C. 37253 and E.C. 42239]",
         kHoursFormat},
        {"C-2", "Grades 7 - 12 Remedial Instruction [E.C. 37252 and E.C. 42239]",
         "Grades712RemedialInstructionElementary", "elem", "Grades712RemedialInstructionHigh", "high",
         "Grades 7-12 Remedial Instruction [E.C. 37252 and E.C. 42239]", kHoursFormat},
        {"C-3", "Grades K - 4 Elementary Intensive Reading [E.C. 42239.1 and E.C. 53027]",
         "GradesK4ElemIntensiveElementary", "elem", "GradesK4ElemIntensiveHigh", "high",
         "Grades K-4 Elementary Intensive Reading [E.C. 42239.1 and E.C. 53027]", kHoursFormat},
        heading("Apprentice Program"),
        {"C-4", "Apprentice Hours pursuant to Section 3074 of the Labor Code        (60-Minute Clock Hours (E.C. 8152))",
         "ApprenticeHoursPursuantElementary", kElemClosed, "ApprenticeHoursPursuantHigh", "high", nullptr, kHoursFormat,
         "Apprentice Hours pursuant to Section 3074 of the Labor Code [60 Minute Clock Hours(E.C. 8152)]"},
        heading("Independent Study Program"),
        {"C-5", "ADA for Students on Full-Time Independent Study included in Section A",
         "ADAStudentsonFulltimeIndependentStudyElementary", "elem", "ADAStudentsonFulltimeIndependentStudyHigh", "high",
         nullptr, kPlainAdaFormat},
    });
    // The first heading runs on into the column title: it wraps within the window.
    d.headingWidth = 700;
    return d;
}

// The High School box of C-3, the line for grades K - 4, is closed here although its tag is plain
// "high". The declaration does not show this, so a change to that line has to take this
// constructor into account.
ctlAttCoe_3::ctlAttCoe_3(QWidget* parent) : EntryPage(parent) {
    build(declaration());
    DisableControl(box(QStringLiteral("GradesK4ElemIntensiveHigh")));
}

}  // namespace pd
