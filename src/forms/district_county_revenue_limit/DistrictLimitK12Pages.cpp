/*
 * Declares the district form's four pages as ordered lines and headings. Two local helpers fill in
 * the lines: ada() for attendance figures and dollars() for whole amounts, hours and counts. A
 * line that needs a setting the helpers have no parameter for is made first as a local variable,
 * changed, and then placed in the list by name. Pages 1 and 3 give their declaration directly to
 * the base constructor, while pages 2 and 4 attach a tag rule to it before calling build().
 */
#include "forms/district_county_revenue_limit/DistrictLimitK12Pages.h"

namespace pd {

using namespace revlimit;

namespace {

using text::kExcludedFederal;
// Shared by C-4 and C-8, so a change of wording here reaches both lists of excluded salaries.
constexpr const char* kExcludedMandated =
    "Positions supported by funds received pursuant to [E.C. 54203 (a)(1)] (Court or Federal Mandated Costs)";
// Shared by C-5 and C-9.
constexpr const char* kExcludedEmployer =
    "Positions supported, to the extent of employer contributions not exceeding twenty-five thousand dollars by "
    "any single educational agency,  from a revenue source determined to be properly excludable from the "
    "provision of this sub-division by the Superintendent of Public Instruction with the approval of the "
    "Director of the Finance [E.C. 42238.12 (a) (4) (c)]";

// One tip kind serves both the box and its label, unlike dollars(), which takes them separately.
// Negative entry is off unless asked for; A-4 and A-5 ask for it. The format comes last, so A-3
// has to pass false for negative just to reach it.
RlLine ada(const char* no, const char* caption, const char* column, Tip tip, bool negative = false,
           const char* format = kAdaFormat) {
    RlLine l;
    l.no = no;
    l.caption = caption;
    l.column = column;
    l.format = format;
    l.negative = negative;
    l.boxTip = tip;
    l.captionTip = tip;
    return l;
}

// A line of whole dollars (or whole hours, counts): a decimal is refused.
RlLine dollars(const char* no, const char* caption, const char* column, Tip box, Tip label, const char* unit = "$") {
    RlLine l;
    l.no = no;
    l.caption = caption;
    l.column = column;
    l.unit = unit;
    // Shared by every line made here, so a line that needs decimals, such as C-10, is filled in by
    // hand instead.
    l.decimals = 0;
    l.boxTip = box;
    l.captionTip = label;
    return l;
}

}  // namespace

EntryPageDecl ctlDistrictLimitK12_1::declaration() {
    constexpr const char* a2 =
        "P-2 ADA attributable to district resident pupils attending a non-charter school. Report the ADA only if "
        "all the following conditions are met: 1) The school operated as a non-charter school of the district in "
        "any year prior to prior year 2) The school operated as a charter school of the district in prior year 3) "
        "The school operates as a non-charter school of the district in the Current year";
    // Differs from the caption only at the end: it stops at "of the district:" where the caption
    // goes on with "in the Current year". That is why A-2 uses Tip::Own with a text of its own.
    constexpr const char* a2Tip =
        "P-2 ADA attributable to district resident pupils attending a non-charter school. Report the ADA only if "
        "all the following conditions are met: 1) The school operated as a non-charter school of the district in "
        "any year prior to prior year 2) The school operated as a charter school of the district in prior year 3) "
        "The school operates as a non-charter school of the district:";
    RlLine a2Line = ada("A-2", a2, "PriorYearADAResidentPupilNonCharterSchlool", Tip::Own);
    // ada() has no parameter for this text, so a line created with Tip::Own needs it set before
    // the line enters the list.
    a2Line.ownTip = a2Tip;
    // A loss is entered with its sign, so a reduction of 12.5 ADA is typed as -12.5; the true at
    // the end permits that. The caption has a wide gap before the bracket and the tip a narrow
    // one, so the two texts are kept apart.
    RlLine a5Line = ada("A-5",
                        "Adjustments of ADA due to change in status of a necessary small school       [If reducing "
                        "ADA, enter as negative value]",
                        "AdjustmentsOfADANecessarySmallSchool", Tip::Own, true);
    a5Line.ownTip =
        "Adjustments of ADA due to change in status of a necessary small school  [If reducing ADA, enter as "
        "negative value]";
    return pageDecl(QStringLiteral("ctlDistrictLimitK12_11"), QStringLiteral("ctlDistrictLimitK12_1"), {
        heading("Prior Year ADA"),
        ada("A-1",
            "P-2 ADA for students attending a charter school who attended a non-charter school of the district in "
            "Prior Year",
            "PriorYearADANonCharterSchlool", Tip::Colon),
        a2Line,
        ada("A-3", "ADA adjustments for audit findings [E.C. 41344 (b)]", "ADAAdjustment", Tip::Caption, false,
            "#,##0.00;"),
        ada("A-4",
            "Gain or loss of ADA due to a reorganization or transfer of terittory  [If loss, enter as negative "
            "Value]",
            "AverageDailyAttendanceADA", Tip::Caption, true),
        a5Line,
        heading("Current Year ADA"),
        ada("A-6", "P-2 ADA (Includes annual ADA where applicable)", "SecondPrincipalADA", Tip::Colon),
        ada("A-7", "P-2 County Office Community School ADA credited to the district",
            "SecondPrincipalCountyOfficeSchool", Tip::Colon),
        ada("A-8", "P-2 County Office Special Day Class ADA credited to the district",
            "SecondPrincipalCountyOfficeSpecialEd", Tip::Colon),
        ada("A-9", "Annual Extended Year Special Day Class ADA credited to the district", "CountyOfficeSplClass",
            Tip::Colon),
        ada("A-10", "Annual County Office NPS/LCI ADA credited to the district", "CountyOfficeNPSLCI", Tip::Caption),
        ada("A-11", "Annual Extended Year NPS/LCI ADA credited to the district", "CountyOfficeNPSLCIExt",
            Tip::Caption),
    });
}

EntryPageDecl ctlDistrictLimitK12_2::declaration() {
    RlLine b4 = dollars("B-4",
                        "Gain or loss from Interdistrict Attendance Agreements for any district that would have "
                        "reduction of 25% or more in P.L. 81-874 Funds [E.C. 46607(b)] (If loss, enter as negative "
                        "value)",
                        "InterdistrictAttendanceAgreementsGainOrLoss", Tip::Caption, Tip::Caption);
    // B-4 is the one line of this page that takes a negative amount: a loss of 1,500 is entered as
    // -1500. dollars() leaves both the format and the sign permission at their defaults, so both
    // are set here.
    b4.format = kSignedWholeFormat;
    b4.negative = true;
    RlLine b5 = dollars("B-5", "Special Revenue Limit Adjustment", "Amount", Tip::Colon, Tip::Colon);
    // Tag letters have meaning only within a page. Here "A" stands for the district's exception,
    // while on page 4 the same letter stands for the Annual period.
    b5.tag = "A";
    RlLine b7 = dollars("B-7", "Apprenticeship Program Cap Hours", "AppPgmCapHrs", Tip::Caption, Tip::Colon, "");
    // Hours get the same limit of 7 digits as the matching line B-6 on the county office form,
    // which uses the same column name.
    b7.maxDigits = 7;
    return pageDecl(QStringLiteral("ctlDistrictLimitK12_22"), QStringLiteral("ctlDistrictLimitK12_2"), {
        dollars("B-1", text::kLongerDay, "RevenueLimitAdjustmentpursuantLongerDay", Tip::Colon, Tip::Colon),
        dollars("B-2", text::kExcessRocp, "RevenueLimitAdjustmentpursuantExcessRocp", Tip::Colon, Tip::Colon),
        dollars("B-3", text::kRedevelopment, "CommunityRedevelopmentFund", Tip::Colon, Tip::Colon),
        b4,
        b5,
        dollars("B-6", text::kOtherAdjustments, "OtherRevenueLimitAdjustment", Tip::Colon, Tip::Colon),
        b7,
    });
}

// The declaration is fetched in the body, not passed to the base, so that the rule can be added
// before build() and m_exception is already constructed.
ctlDistrictLimitK12_2::ctlDistrictLimitK12_2(QWidget* parent)
    : EntryPage(parent), m_exception(LeaFlag::SpecialRevenueLimitAdjustment, QStringLiteral("ctlDistrictLimitK12_2")) {
    EntryPageDecl d = declaration();
    // The condition answers whether the box is open, so bIsBlocked() is negated: a district with
    // the exception is not blocked and B-5 opens. The lookup runs against the context passed in.
    openWhenTagged(d, QStringLiteral("A"), [this](const clsGlobalParam& ctx) { return !bIsBlocked(ctx); });
    build(d);
}

EntryPageDecl ctlDistrictLimitK12_3::declaration() {
    // Built by hand because the rate needs five decimals, which neither helper provides. A rate of
    // 0.1142 prints as 0.11420.
    RlLine c10;
    c10.no = "C-10";
    c10.caption = "PERS Rate for School Safety Personnel";
    // PERSssp() in the class reads the box by this column name, so the two must change together.
    c10.column = "PERSssp";
    c10.format = "0.00000;(0.00000)";
    c10.maxDigits = 1;
    c10.boxTip = Tip::Caption;
    c10.captionTip = Tip::Colon;
    RlLine c1 = dollars("C-1", text::kMeals, "PupilParticipationMealsForNeedy", Tip::Colon, Tip::Colon, "");
    // C-7 to C-9 repeat the captions of C-3 to C-5 for the school safety salaries. Their columns
    // end in 1, which keeps the two sets of amounts apart in the row.
    return pageDecl(QStringLiteral("ctlDistrictLimitK12_33"), QStringLiteral("ctlDistrictLimitK12_3"), {
        heading("Meals"),
        c1,
        heading("PERS"),
        dollars("C-2", "Total Salaries for Employees covered by PERS", "TotalSalariesEmployeesPERS", Tip::Caption,
                Tip::Caption),
        heading("Total Salaries to be excluded"),
        dollars("C-3", kExcludedFederal, "PositionsSupportedFederalFund", Tip::Colon, Tip::Colon),
        dollars("C-4", kExcludedMandated, "PositionsSupportedFund", Tip::Caption, Tip::Caption),
        dollars("C-5", kExcludedEmployer, "PositionsSupportedExtenOfEmployer", Tip::Caption, Tip::Caption),
        heading("School Safety"),
        dollars("C-6", "Total Salaries for School Safety Personnel Employees covered by PERS",
                "TotalSalariesSchoolSafetyPersonnel", Tip::Caption, Tip::Caption),
        heading("Total Salaries to be excluded"),
        dollars("C-7", kExcludedFederal, "PositionsSupportedFederalFund1", Tip::Colon, Tip::Colon),
        dollars("C-8", kExcludedMandated, "PositionsSupportedFund1", Tip::Caption, Tip::Caption),
        dollars("C-9", kExcludedEmployer, "PositionsSupportedExtenOfEmployer1", Tip::Caption, Tip::Caption),
        c10,
        heading("Unemployment Insurance"),
        dollars("C-11", text::kUnemployment, "UnemploymentInsurance", Tip::Colon, Tip::Colon),
    });
}

EntryPageDecl ctlDistrictLimitK12_4::declaration() {
    RlLine d1 = dollars("D-1", "Number of Community Day Schools in the District", "ApprovedWaiverAmount",
                        Tip::Caption, Tip::Caption, "");
    // Takes the same digit limit and tag as line B-5 of the county office form, its counterpart
    // there.
    RlLine d2 = dollars("D-2", "Sum of Days of Operation for all Community Day Schools in the district",
                        "SumOfDaysOfOperation", Tip::Colon, Tip::Colon, "");
    d2.maxDigits = 7;
    d2.tag = "A";
    return pageDecl(QStringLiteral("ctlDistrictLimitK12_44"), QStringLiteral("ctlDistrictLimitK12_4"), {
        heading("Community Day School Waiver (Only for districts with fewer than 2,501 ADA, and only if the SPI has "
                "approved a Community Day School Waiver)"),
        d1,
        d2,
    });
}

ctlDistrictLimitK12_4::ctlDistrictLimitK12_4(QWidget* parent) : EntryPage(parent) {
    EntryPageDecl d = declaration();
    // Only D-2 carries the tag, so D-1 stays open in every period. The condition needs nothing
    // from the page, so a plain predicate does where page 2 needs a lambda. It must be attached
    // before build() uses the declaration.
    openWhenTagged(d, QStringLiteral("A"), annualPeriod);
    build(d);
}

}  // namespace pd
