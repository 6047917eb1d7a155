/*
 * Builds a long page of paired original and new values from one fixed table and sets a four-row
 * heading of county, district, school and ROC/P above it. The constructor hands the table to the
 * base page, then creates the twelve heading labels that the setters and ControlHeader work on.
 * The setters change label text and leave visibility alone. ControlHeader decides which rows show,
 * starting afresh on each call, and for a ROC/P it also queries the LEA directory and may
 * overwrite the texts that setRocppId and setRocpName wrote. Texts for the other rows have to come
 * from the setters.
 */
#include "parameters/ctlPreload_1.h"

#include "foundation/clsMyAdoUtils.h"
#include "platform/db/Recordset.h"

#include <QFont>
#include <QGridLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace pd {

// Each entry gives the line number, caption, column name, number pattern and tooltip, with {}
// where a line has no tooltip. The column name is what tells lines apart, because captions repeat:
// "Prior Year ADA" is both A-4 (PYAnnSsHADA) and A-7 (PYAnnSsADA), under different headings. Most
// patterns have two decimals, but A-40 has none and A-44 has six, so a new line should not simply
// copy its neighbour's pattern.
const std::vector<params::PairLine>& ctlPreload_1::lines() {
    // Captions and tooltips as the page has always shown them; a heading names
    // the report that the values under it feed.
    static const std::vector<params::PairLine> table = {
        params::heading(QStringLiteral("School District Meals for Needy Pupil Report")),
        {QStringLiteral("A-1"), QStringLiteral("Prior Year Amount Per Pupil Meal - (Meals for Needy)"), QStringLiteral("PyAmtMeal"), QStringLiteral("#,##0.00; (#,##0.00)"), QStringLiteral("Prior Year Amount Per Pupil Meal:")},
        params::heading(QStringLiteral("School District Revenue Limit ADA Report")),
        {QStringLiteral("A-2"), QStringLiteral("Prior Year Second Principal ADA - (Regular Revenue Limit ADA)"), QStringLiteral("PYP2ADAStudent"), QStringLiteral("#,##0.00; (#,##0.00)"), QStringLiteral("Prior Year Second Principal ADA:")},
        {QStringLiteral("A-3"), QStringLiteral("Prior Year P-2 ADA attributable to district resident pupils attending a non-charter school - (ADA Adjustments)"), QStringLiteral("PYP2ADAAtt"), QStringLiteral("#,##0.00; (#,##0.00)"), QStringLiteral("Prior Year P-2 ADA attributable to district resident pupils attending a non-charter school.:")},
        params::heading(QStringLiteral("School District Necessary Small High Schools Allowance Report")),
        {QStringLiteral("A-4"), QStringLiteral("Prior Year ADA"), QStringLiteral("PYAnnSsHADA"), QStringLiteral("#,##0.00; (#,##0.00)"), {}},
        {QStringLiteral("A-5"), QStringLiteral("Prior Year Number of Certified Teachers"), QStringLiteral("PYAnnCerTechH"), QStringLiteral("#,##0.00; (#,##0.00)"), {}},
        {QStringLiteral("A-6"), QStringLiteral("Prior year Add-on per pupil"), QStringLiteral("PYSsAnnADAH"), QStringLiteral("#,##0.00; (#,##0.00)"), {}},
        params::heading(QStringLiteral("School District Necessary Small Elementary Schools Allowance Report")),
        {QStringLiteral("A-7"), QStringLiteral("Prior Year ADA"), QStringLiteral("PYAnnSsADA"), QStringLiteral("#,##0.00; (#,##0.00)"), {}},
        {QStringLiteral("A-8"), QStringLiteral("Prior Year Number of Certified Teachers"), QStringLiteral("PYAnnCerTech"), QStringLiteral("#,##0.00; (#,##0.00)"), {}},
        {QStringLiteral("A-9"), QStringLiteral("Prior year Add-on per pupil"), QStringLiteral("PYSsAnnADA"), QStringLiteral("#,##0.00; (#,##0.00)"), {}},
        params::heading(QStringLiteral("If LEA = County, County BTS Report; If LEA = District, School District BTS Report")),
        {QStringLiteral("A-10"), QStringLiteral("P2 ADA (Revenue for BTS#1)"), QStringLiteral("PYADAP22"), QStringLiteral("#,##0.00; (#,##0.00)"), QStringLiteral("P2 ADA:")},
        {QStringLiteral("A-11"), QStringLiteral("Prior Year BTS #2"), QStringLiteral("PYTotBts2"), QStringLiteral("#,##0.00; (#,##0.00)"), QStringLiteral("Option Two Rate Per Pupil (Funding rate per ADA for Option Two Districts):")},
        {QStringLiteral("A-12"), QStringLiteral("P-2 ROC/P ADA"), QStringLiteral("P2ROCPADA"), QStringLiteral("#,##0.00; (#,##0.00)"), {}},
        params::heading(QStringLiteral("School District Adult Education Report")),
        {QStringLiteral("A-13"), QStringLiteral("Prior Year Adult Base Revenue Limit"), QStringLiteral("PYAdltBaseRevLt"), QStringLiteral("#,##0.00; (#,##0.00)"), {}},
        {QStringLiteral("A-14"), QStringLiteral("Adult Cap ADA"), QStringLiteral("PYAdultCapADA"), QStringLiteral("#,##0.00; (#,##0.00)"), {}},
        params::heading(QStringLiteral("Supplemental Instruction Report")),
        {QStringLiteral("A-15"), QStringLiteral("PY October CBEDS K-4 Enrollment"), QStringLiteral("PYCBEDSK4"), QStringLiteral("#,##0.00; (#,##0.00)"), {}},
        {QStringLiteral("A-16"), QStringLiteral("PY October CBEDS K-12 Enrollment (County Core Vivoveduvo)"), QStringLiteral("PYCBEDSK121"), QStringLiteral("#,##0.00; (#,##0.00)"), QStringLiteral("PY October CBEDS K-12 Enrollment (County Core Vivoveduvo)")},
        {QStringLiteral("A-17"), QStringLiteral("PY October CBEDS K-12 Enrollment (County Elementary Intensive Reading)"), QStringLiteral("PYCBEDSK122"), QStringLiteral("#,##0.00; (#,##0.00)"), QStringLiteral("PY October CBEDS K-12 Enrollment (County Elementary Intensive Reading)")},
        {QStringLiteral("A-18"), QStringLiteral("PY October CBEDS K-12 Enrollment (School District Core Vivoveduvo)"), QStringLiteral("PYCBEDSK12"), QStringLiteral("#,##0.00; (#,##0.00)"), QStringLiteral("PY October CBEDS K-12 Enrollment (School District Core Vivoveduvo)")},
        {QStringLiteral("A-19"), QStringLiteral("PY October CBEDS K-12 Enrollment (School District Elementary Intensive Reading)"), QStringLiteral("PYCBEDSK12L"), QStringLiteral("#,##0.00; (#,##0.00)"), QStringLiteral("PY October CBEDS K-12 Enrollment (School District Elementary Intensive Reading)")},
        {QStringLiteral("A-20"), QStringLiteral("PY October CBEDS 2-6 Enrollment"), QStringLiteral("PYCBEDS26"), QStringLiteral("#,##0.00; (#,##0.00)"), {}},
        {QStringLiteral("A-21"), QStringLiteral("PY October CBEDS 7-8 Enrollment"), QStringLiteral("PYCBEDS78"), QStringLiteral("#,##0.00; (#,##0.00)"), {}},
        params::heading(QStringLiteral("County Special Schools and Classes Report")),
        {QStringLiteral("A-22"), QStringLiteral("Prior Year Base Revenue Limit per ADA - (Juvenile Court Schools)"), QStringLiteral("JuvPYBaseRevLtADA"), QStringLiteral("#,##0.00; (#,##0.00)"), QStringLiteral("Prior Year Base Revenue Limit per ADA:")},
        {QStringLiteral("A-23"), QStringLiteral("Prior Year Base Revenue Limit per ADA - (Community Schools Grades 7-12)"), QStringLiteral("PYBaseRevLtADA12"), QStringLiteral("#,##0.00; (#,##0.00)"), QStringLiteral("Prior Year Base Revenue Limit per ADA:")},
        {QStringLiteral("A-24"), QStringLiteral("Prior Year Base Revenue Limit per ADA - (Community Schools Student Expelled)"), QStringLiteral("PYBaseRevLimitADA"), QStringLiteral("#,##0.00; (#,##0.00)"), QStringLiteral("Prior Year Base Revenue Limit per ADA:")},
        {QStringLiteral("A-25"), QStringLiteral("Prior Year Base Revenue Limit per ADA - (Technical, Agri and Natural Resources)"), QStringLiteral("PYBaseRevLtADA3"), QStringLiteral("#,##0.00; (#,##0.00)"), QStringLiteral("Prior Year Base Revenue Limit per ADA:")},
        {QStringLiteral("A-26"), QStringLiteral("Prior Year Revenue Limit - (Handicapped Adults  [E.C. 14058 and 52570] (GLENN, INYO AND SANTA CRUZ ONLY))"), QStringLiteral("PYrevLt"), QStringLiteral("#,##0.00; (#,##0.00)"), QStringLiteral("Prior Year Revenue Limit:")},
        {QStringLiteral("A-27"), QStringLiteral("Cost-of-Living Adjustment - (Juvenile Court Schools)"), QStringLiteral("JUVCOLA"), QStringLiteral("#,##0.00; (#,##0.00)"), QStringLiteral("Cost-of-Living Adjustment:")},
        params::heading(QStringLiteral("County Revenue Limit Report")),
        {QStringLiteral("A-28"), QStringLiteral("Prior Year Base Revenue Limit per ADA - (Direct Services)"), QStringLiteral("PYBaseRevLtADA11"), QStringLiteral("#,##0.00; (#,##0.00)"), QStringLiteral("Prior Year Base Revenue Limit per ADA - (Direct Services)")},
        {QStringLiteral("A-29"), QStringLiteral("Prior Year Annual ADA for Districts Qualifying for Direct Service Status"), QStringLiteral("PYAnnADA"), QStringLiteral("#,##0.00; (#,##0.00)"), {}},
        {QStringLiteral("A-30"), QStringLiteral("Prior Year Base Revenue Limit per ADA - (Service Fund Operations)"), QStringLiteral("PYBaseRevLtADAOt"), QStringLiteral("#,##0.00; (#,##0.00)"), QStringLiteral("Prior Year Base Revenue Limit per ADA - (Service Fund Operations)")},
        {QStringLiteral("A-31"), QStringLiteral("Prior Year Amount -(Minimum Teacher Salary Adjustment)"), QStringLiteral("PYAmt"), QStringLiteral("#,##0.00; (#,##0.00)"), QStringLiteral("Prior Year Amount:")},
        {QStringLiteral("A-32"), QStringLiteral("Prior Year Amount -(Teacher's Retirement Board)"), QStringLiteral("PYAmt1"), QStringLiteral("#,##0.00; (#,##0.00)"), QStringLiteral("Prior Year Amount:")},
        params::heading(QStringLiteral("County Joint Powers or School District ROC/P Revenue Limit Report")),
        {QStringLiteral("A-33"), QStringLiteral("Prior Year Base(A) ADA"), QStringLiteral("PriorYearBaseADA"), QStringLiteral("#,##0.00; (#,##0.00)"), {}},
        {QStringLiteral("A-34"), QStringLiteral("Prior Year Growth Funding"), QStringLiteral("PriorYearGrowthFunding"), QStringLiteral("#,##0.00; (#,##0.00)"), {}},
        {QStringLiteral("A-35"), QStringLiteral("Prior Year Excess Growth Funding"), QStringLiteral("PriorYearExcessGrowthFunding"), QStringLiteral("#,##0.00; (#,##0.00)"), {}},
        {QStringLiteral("A-36"), QStringLiteral("Total ROC/P Revenue Received  excluding CalWORKS Revenue"), QStringLiteral("TotalROCPRevenueReceivedCalWORKSRevenue"), QStringLiteral("#,##0.00; (#,##0.00)"), {}},
        {QStringLiteral("A-37"), QStringLiteral("Prior Year P-2 Grades 9 -12 in districts Served by the ROC/P"), QStringLiteral("PriorYearP2Grades9to12ServedByROCP"), QStringLiteral("#,##0.00; (#,##0.00)"), {}},
        {QStringLiteral("A-38"), QStringLiteral("Amount"), QStringLiteral("PyAmountRocp"), QStringLiteral("#,##0.00; (#,##0.00)"), {}},
        params::heading(QStringLiteral("Charter Revenue Limit Adjustments Report")),
        {QStringLiteral("A-39"), QStringLiteral("Base year P-2 ADA for Districts Residents"), QStringLiteral("ADAResCHD"), QStringLiteral("#,##0.00; (#,##0.00)"), {}},
        {QStringLiteral("A-40"), QStringLiteral("Base year P-2 ADA for District Non-Residents"), QStringLiteral("ADANResCHD"), QStringLiteral("#,##0"), {}},
        params::heading(QStringLiteral("School District Community Day School Funding Report")),
        {QStringLiteral("A-41"), QStringLiteral("Maximum ADA to be Funded - Prior Year P-2 ADA"), QStringLiteral("PYADA"), QStringLiteral("#,##0.00; (#,##0.00)"), {}},
        params::heading(QStringLiteral("County Office Funds Transfer Report")),
        {QStringLiteral("A-42"), QStringLiteral("Prior Year total ADA"), QStringLiteral("PYTotADA"), QStringLiteral("#,##0.00; (#,##0.00)"), {}},
        params::heading(QStringLiteral("School District revenue Limit - Calculations")),
        {QStringLiteral("A-43"), QStringLiteral("Prior Year Base Revenue Limit per ADA"), QStringLiteral("PYBaseRevLtADA"), QStringLiteral("#,##0.00; (#,##0.00)"), {}},
        params::heading(QStringLiteral("County Local Revenue Report")),
        {QStringLiteral("A-44"), QStringLiteral("Special Education Ratio"), QStringLiteral("SpEdRatio"), QStringLiteral("#,##0.000000; (#,##0.000000)"), QStringLiteral("Special Education Ratio")},
        params::heading(QStringLiteral("High Risk Youth - Funding CAP")),
        {QStringLiteral("A-45"), QStringLiteral("Grant Award Cap First Time Offenders"), QStringLiteral("GrantAwardCapFT"), QStringLiteral("#,##0.00; (#,##0.00)"), {}},
        {QStringLiteral("A-46"), QStringLiteral("Grant Award Cap Transitioning Youth"), QStringLiteral("GrantAwardCapTY"), QStringLiteral("#,##0.00; (#,##0.00)"), {}},
    };
    // The static table is filled once, on the first call, and is never changed afterwards. Callers
    // may therefore keep the reference for as long as the program runs.
    return table;
}

// The base page receives its declaration before any label member exists. Calling lines() at that
// point is allowed because it is static and needs no finished object. The label pointers are null
// until the body below assigns them, so no setter may run earlier.
ctlPreload_1::ctlPreload_1(QWidget* parent)
    : EntryPage(params::pairPageDecl(QStringLiteral("ctlPreload_11"), QStringLiteral("ctlPreload_1"), lines()),
                parent) {
    // The heading stays above the scrolled lines.
    auto* header = new QWidget(this);
    header->setObjectName(QStringLiteral("picHeader"));
    // Constructing the grid with the header as its parent also installs it as the header's layout.
    auto* grid = new QGridLayout(header);
    // The margins are left, top, right and bottom. The wide gap between columns and the narrow one
    // between rows keep caption, id and name apart while the heading stays low.
    grid->setContentsMargins(12, 4, 12, 4);
    grid->setHorizontalSpacing(24);
    grid->setVerticalSpacing(2);
    // Creates one heading cell, places it in the grid and returns it for the member pointer. It
    // captures header and grid by reference, so it is usable only inside this constructor.
    auto label = [&](const QString& name, const QString& text, int row, int column, bool bold) {
        auto* l = new QLabel(text, header);
        // The object name repeats the member's name, so a label can also be found by name among
        // the child widgets.
        l->setObjectName(name);
        if (bold) {
            // font() gives a read-only reference, so the change is made on a copy and set back.
            // Without setFont the caption would stay in normal weight.
            QFont f = l->font();
            f.setBold(true);
            l->setFont(f);
        }
        // Every row keeps its place while another is hidden.
        QSizePolicy policy = l->sizePolicy();
        // ControlHeader hides whole rows. With the size retained, the ROC/P row stays in fourth
        // place when the district and school rows above it are hidden, and the lines below the
        // heading do not jump when the kind changes.
        policy.setRetainSizeWhenHidden(true);
        // sizePolicy() returned a copy, so the flag takes effect only once the policy is set back
        // on the label.
        l->setSizePolicy(policy);
        grid->addWidget(l, row, column);
        // All twelve labels have a name and are registered, the bold captions too.
        addControl(l);
        return l;
    };
    // Each row holds a bold caption in column 0, the id in column 1 and the name in column 2. The
    // county row comes first and is the one row that ControlHeader never hides.
    lblCtyHeader = label(QStringLiteral("lblCtyHeader"), QStringLiteral("County of Residence"), 0, 0, true);
    lblCtyId = label(QStringLiteral("lblCtyId"), QStringLiteral("County Id"), 0, 1, false);
    lblCtyName = label(QStringLiteral("lblCtyName"), QStringLiteral("County Name"), 0, 2, false);
    // The id and name texts given here are placeholders; they stay on screen until a setter
    // replaces them, even if the row is shown.
    lblDistHeader = label(QStringLiteral("lblDistHeader"), QStringLiteral("District of Residence"), 1, 0, true);
    lblDistId = label(QStringLiteral("lblDistId"), QStringLiteral("District Id"), 1, 1, false);
    lblDistName = label(QStringLiteral("lblDistName"), QStringLiteral("District Name"), 1, 2, false);
    lblSchoolHeader = label(QStringLiteral("lblSchoolHeader"), QStringLiteral("School"), 2, 0, true);
    lblSchoolId = label(QStringLiteral("lblSchoolId"), QStringLiteral("School code"), 2, 1, false);
    lblSchoolName = label(QStringLiteral("lblSchoolName"), QStringLiteral("School Name"), 2, 2, false);
    // The last row is the one that ControlHeader can fill by itself, from its lngROCPid argument.
    lblROCPHeader = label(QStringLiteral("lblROCPHeader"), QStringLiteral("ROC/P"), 3, 0, true);
    lblRocpId = label(QStringLiteral("lblRocpId"), QStringLiteral("ROC/P Id"), 3, 1, false);
    lblRocpName = label(QStringLiteral("lblRocpName"), QStringLiteral("ROC/P Name"), 3, 2, false);
    // The name column takes all the spare width, so long names get the room and the captions and
    // ids stay together on the left.
    grid->setColumnStretch(2, 1);
    // Index 0 places the heading before everything the base page has already put in its layout.
    // The cast means this happens only while the base page uses a vertical box layout, so a change
    // of layout there needs a change here.
    if (auto* v = qobject_cast<QVBoxLayout*>(layout())) v->insertWidget(0, header);
}

// Pads with zeros to two places: 7 shows as "07", 19 as "19", and a longer number is not cut.
void ctlPreload_1::setCtyId(std::int32_t v) { lblCtyId->setText(QStringLiteral("%1").arg(v, 2, 10, QLatin1Char('0'))); }
// No padding here, unlike the county and school ids: 64 shows as "64".
void ctlPreload_1::setDistId(std::int32_t v) { lblDistId->setText(QString::number(v)); }
void ctlPreload_1::setSchoolId(std::int32_t v) {
    // Seven places, filled with zeros on the left: 123456 shows as "0123456". The number type
    // drops leading zeros, so they have to be put back for display.
    lblSchoolId->setText(QStringLiteral("%1").arg(v, 7, 10, QLatin1Char('0')));
}
// Writes the same label as the ROC/P case of ControlHeader, so whichever of the two runs last
// decides the text.
void ctlPreload_1::setRocppId(std::int32_t v) { lblRocpId->setText(QString::number(v)); }
void ctlPreload_1::setCtyName(const QString& v) { lblCtyName->setText(v); }
void ctlPreload_1::setDistName(const QString& v) { lblDistName->setText(v); }
void ctlPreload_1::setSchoolName(const QString& v) { lblSchoolName->setText(v); }
// Shares its label with the directory lookup in ControlHeader. A name set before that call is
// replaced when the lookup finds a row, and one set after it stays.
void ctlPreload_1::setRocpName(const QString& v) { lblRocpName->setText(v); }

// First shows the three optional rows, then hides those that do not belong to the kind, so the
// result does not depend on the kind shown before. Going from 1 to 3, for example, brings back
// district and school and leaves ROC/P hidden. The id argument is used for kind 4 alone.
void ctlPreload_1::ControlHeader(int iNowShowing, std::int32_t lngROCPid) {
    // The lists hold pointers to the page's own labels, grouped by row, so that a row is shown or
    // hidden as a whole. The county labels are in none of them, which is why that row stays
    // visible for every kind.
    const QList<QLabel*> district = {lblDistHeader, lblDistId, lblDistName};
    const QList<QLabel*> school = {lblSchoolHeader, lblSchoolId, lblSchoolName};
    const QList<QLabel*> rocp = {lblROCPHeader, lblRocpId, lblRocpName};
    // This reset has to come before the switch; without it, rows hidden by an earlier call would
    // stay hidden. The loop goes over the addresses of the lists, so they are not copied.
    for (const auto* row : {&district, &school, &rocp})
        for (QLabel* l : *row) l->setVisible(true);
    // Hiding leaves the text in place, so a row shown again later still has the values last set.
    auto hide = [](const QList<QLabel*>& row) {
        for (QLabel* l : row) l->setVisible(false);
    };
    // Each kind names the rows to take away, not the rows to show. A further optional row would
    // need its own list, a place in the reset loop above and a hide call in each case that must
    // not show it.
    switch (iNowShowing) {
    case 1:
        hide(district);
        hide(school);
        hide(rocp);
        break;
    // District and county remain.
    case 2:
        hide(school);
        hide(rocp);
        break;
    // Only the ROC/P row goes, leaving county, district and school.
    case 3:
        hide(rocp);
        break;
    // The braces give the recordset its own scope; without them the jump to the default label
    // would cross its initialization, which C++ does not allow.
    case 4: {
        // The rows are switched before the query runs, so if the lookup raises, the heading
        // already has the layout of this kind while the ROC/P texts are still the old ones.
        hide(district);
        hide(school);
        db::Recordset rs;
        // The id is bound to the placeholder as a value and not written into the SQL text. The 6
        // compared with lea_type belongs to the directory table and is separate from the 4 of
        // iNowShowing; changing one does not call for changing the other.
        rs.open(QStringLiteral("Select school_district_name from Ovm_leas where lea_type = 6 and school_district_id = ?"),
                gAdoUtil().Conn(), {Variant(lngROCPid)});
        // Both labels are written only when a row was found. Otherwise they keep the text they
        // had, be it the placeholder or what the setters wrote.
        if (rs.recordCount() > 0 && !rs.EOF()) {
            // The query selects the name alone, so the id shown comes from the argument, without
            // padding, as in setRocppId.
            lblRocpId->setText(QString::number(lngROCPid));
            const Variant name = rs.value(QStringLiteral("school_district_name"));
            // A null name in the directory clears the label, so the name of a ROC/P shown earlier
            // cannot stand beside the new id. Just the current row, the first one after opening,
            // is read.
            lblRocpName->setText(name.isNull() ? QString() : name.toString());
        }
        break;
    }
    // Any other number, such as 0 or 5, hides nothing, so after the reset all four rows are
    // visible.
    default:
        break;
    }
}

}  // namespace pd
