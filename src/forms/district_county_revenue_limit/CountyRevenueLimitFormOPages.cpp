/*
 * Declares the boxes of the county office's three pages as ordered lists of lines and headings,
 * from which EntryPage makes the pages. Pages 1 and 3 pass their static declaration() straight to
 * the base constructor. Page 2 has boxes that open by rule, so its constructor fetches the list,
 * ties a condition to each tag and only then calls build(). The tag letters in its declaration and
 * in its constructor have to match for the rules to reach their lines.
 */
#include "forms/district_county_revenue_limit/CountyRevenueLimitFormOPages.h"

namespace pd {

using namespace revlimit;

namespace {

// The digit limit has no default, so each line states its own: 7 for A-1, A-2, B-5 and B-6, 10 for
// the rest. The box tip comes before the label tip, and B-6 passes different ones. Because the tag
// is last, B-1 and B-5 must spell out both tips although they equal the defaults.
RlLine line(const char* no, const char* caption, const char* column, const char* unit, int digits,
            Tip box = Tip::Colon, Tip label = Tip::Colon, const char* tag = "") {
    RlLine l;
    l.no = no;
    l.caption = caption;
    l.column = column;
    l.unit = unit;
    l.maxDigits = digits;
    l.decimals = 0;   // every line of the form takes whole numbers
    l.boxTip = box;
    l.captionTip = label;
    l.tag = tag;
    return l;
}

}  // namespace

EntryPageDecl ctlCountyRevenueLimitFormO_1::declaration() {
    return pageDecl(QStringLiteral("ctlCountyRevenueLimitFormO_11"), QStringLiteral("ctlCountyRevenueLimitFormO_1"), {
        line("A-1", "Number of Elementary Classes", "NumberOfElementaryClass", "", 7),
        heading("Supplemental Instructions"),
        line("A-2", "CBEDS COE Community School Enrollment, October Prior Year", "CBEDSCOE", "", 7),
    });
}

EntryPageDecl ctlCountyRevenueLimitFormO_2::declaration() {
    // The 2,501 ADA condition is heading text: B-4 carries no tag, and B-5's rule looks at the
    // period alone.
    return pageDecl(QStringLiteral("ctlCountyRevenueLimitFormO_22"), QStringLiteral("ctlCountyRevenueLimitFormO_2"), {
        heading("Taxes"),
        line("B-1", "Excess Education Revenue Augmentation Fund", "ExcessEducationRevenueAugmentationFund", "$", 10,
             Tip::Colon, Tip::Colon, "S"),
        line("B-2", "Receipts from County Board of Supervisors [E.C. 1510]", "ReceiptsCountyBoardSupervisors", "$", 10),
        line("B-3", "Federal Categorical Aid other than Special Education",
             "FederalCategoricalAidOtherThanSpecialEducation", "$", 10),
        heading("Community Day School Waiver (Only for county offices with fewer than 2,501 ADA, and only if the SPI "
                "has approved a Community Day School Waiver)"),
        line("B-4", "Number of Community Day Schools in the District", "ApprovedWaiverAmount", "", 10, Tip::Caption,
             Tip::Caption),
        line("B-5", "Sum of days of Operation", "DaysofOperation", "", 7, Tip::Colon, Tip::Colon, "A"),
        line("B-6", "Apprenticeship Program Cap Hours", "AppPgmCapHrs", "", 7, Tip::Caption, Tip::Colon),
    });
}

// The base gets only the parent here. Passing it declaration() would build the page before the
// rules were attached and before m_eraf, a member and so constructed after the base, existed.
ctlCountyRevenueLimitFormO_2::ctlCountyRevenueLimitFormO_2(QWidget* parent)
    : EntryPage(parent), m_eraf(LeaFlag::CountyOfficeEraf, QStringLiteral("ctlCountyRevenueLimitFormO_2")) {
    EntryPageDecl d = declaration();
    // The condition says when the box is open, hence the negation: with the ERAF exception set,
    // isBlocked() is false and B-1 opens. It captures this because the lookup belongs to the page,
    // and it judges the context it is handed, not one fixed at construction.
    openWhenTagged(d, QStringLiteral("S"), [this](const clsGlobalParam& ctx) { return !isBlocked(ctx); });
    openWhenTagged(d, QStringLiteral("A"), annualPeriod);
    build(d);
}

EntryPageDecl ctlCountyRevenueLimitFormO_3::declaration() {
    return pageDecl(QStringLiteral("ctlCountyRevenueLimitFormO_33"), QStringLiteral("ctlCountyRevenueLimitFormO_3"), {
        line("C-1", "Actual current expense of Educating Adults in County Jails",
             "ActualCurrentExpenseEducatingAdultsCountyJail", "$", 10),
        line("C-2", "Unemployment Insurance", "UnemploymentInsurance", "$", 10),
        heading("PERS"),
        line("C-3",
             "Total Salaries for Employees Covered by PERS (Do not Include salaries for Block Grant Charter Schools)",
             "TotalSalary", "$", 10),
        heading("Total Salaries to Be Excluded:"),
        line("C-4",
             "Positions or portions of positions supported by federal funds that are subject to supplanting "
             "restrictions",
             "PositionsSupportedFederalFund", "$", 10),
        line("C-5",
             "Positions supported by funds received pursuant to [E.C. 42243.6] (Court or Federal Mandated Costs)",
             "PositionsSupportedFundReceived", "$", 10),
        line("C-6",
             "Positions supported,  to the extent of employer contributions not exceeding Twenty-five thousand "
             "dollars by any single educational agency, from a revenue source determined to be properly excludable "
             "from the provisions of this subdivision by the superintendent of public instruction with the approval "
             "of the Director of Finance",
             "PositionsSupportedExtentOfEmployer", "$", 10),
        line("C-7", "Ending balance in the Juvenile Court and Community School Account", "EndingBalance", "$", 10),
        heading("County School Tuition (out-of-state) [E.C. 2005 and 2554]"),
        line("C-8", "Expenditures", "Expenditure", "$", 10),
        heading("School Building Aid Law [E.C. 2555]"),
        line("C-9", "Payments required", "PaymentsRequired", "$", 10),
    });
}

}  // namespace pd
