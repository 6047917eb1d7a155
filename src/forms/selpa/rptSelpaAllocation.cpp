/*
 * Builds two printed allocation layouts from small helpers that place labels, fields and rules at
 * twip positions. Both constructors start from the page made by attcoe::buildReportPage and add
 * their own sections, and a start-up registration lets the layouts be created by name. The tax
 * layout has a second step, computeFigures, which copies the rows, puts freshly computed amounts
 * in the copy, binds it and fills the captions the constructor left empty. The ADA layout prints
 * its columns as they come.
 */
#include "forms/selpa/rptSelpaAllocation.h"

#include "platform/runtime/Amounts.h"

#include "forms/county_office_attendance/rptAttCoe.h"
#include "forms/selpa/SelpaAllocation.h"
#include "foundation/Utilities.h"
#include "foundation/clsGlobalParam.h"
#include "foundation/clsMyAdoUtils.h"
#include "printing/ReportCatalog.h"

namespace pd {

namespace {

using report::Align;
using report::Control;
using report::Section;

// Twenty twips make a point, so 1440 becomes 72 points, or one inch.
constexpr double pt(double twips) { return twips / 20.0; }
const QColor kDark(64, 0, 64);

Control& text(Control& c, bool bold) {
    c.bold = bold;
    c.fontSize = 9;
    return c;
}

Control& label(Section& s, const QString& name, double left, double top, double width, const QString& caption,
               Align align = Align::Left, bool bold = true) {
    return text(s.addLabel(name, {pt(left), pt(top), pt(width), pt(240)}, caption, align), bold);
}

// The column must exist under this name in the bound rows. The control is returned so that a
// caller can add an aggregate or a held precision.
Control& field(Section& s, const QString& name, double left, double top, double width, const QString& column,
               Align align, bool bold, const QString& format = QString()) {
    Control& c = text(s.addField(name, {pt(left), pt(top), pt(width), pt(240)}, column, align), bold);
    c.format = format;
    return c;
}

void rule(Section& s, const QString& name, double top, double height = 45) {
    s.addBox(name, {pt(144), pt(top), pt(9930), pt(height)}, kDark);
}

// The label comes with the shared page; a page without it is accepted.
void hideSchoolId(report::Report& r) {
    if (Control* c = r.pageHeader().control(QStringLiteral("lblSchoolID"))) c->visible = false;
}

// Initialising this constant is what runs the registration at start-up; its value carries no
// information.
[[maybe_unused]] const bool kRegistered = [] {
    registerReportLayout(QStringLiteral("rptSpEdTaxAlloc"), [] { return std::make_unique<rptSpEdTaxAlloc>(); });
    registerReportLayout(QStringLiteral("rptSelpaADAAlloc"), [] { return std::make_unique<rptSelpaADAAlloc>(); });
    return true;
}();

const QString kPercent = QStringLiteral("#,##0.000000000");
// The allocated amounts are money: cents in twos.
const QString kAmount = QStringLiteral("#,##0.00");

}  // namespace

rptSpEdTaxAlloc::rptSpEdTaxAlloc() {
    Name = QStringLiteral("rptSpEdTaxAlloc");
    report::Report& r = m_layout;
    attcoe::buildReportPage(r, QStringLiteral("Special Education Property Tax Allocation"));
    hideSchoolId(r);
    Section& ph = r.pageHeader();
    label(ph, QStringLiteral("Label6"), 144, 1550, 1440, QStringLiteral("SELPA AU"));
    label(ph, QStringLiteral("Label7"), 6048, 1550, 1440, QStringLiteral("% Allocated"), Align::Right);
    label(ph, QStringLiteral("Label11"), 7776, 1550, 1440, QStringLiteral("Amount in $"), Align::Right);
    rule(ph, QStringLiteral("Shape4"), 1830);
    label(ph, QStringLiteral("Label9"), 144, 1940, 4464, QStringLiteral("Total County Special Education Taxes"));
    label(ph, QStringLiteral("Label10"), 6300, 1940, 2916, QString(), Align::Right);
    rule(ph, QStringLiteral("Shape5"), 2250);
    ph.height = pt(2340);

    Section& d = r.detail();
    d.name = QStringLiteral("Section3");
    field(d, QStringLiteral("Text10"), 260, 0, 1296, QStringLiteral("RES_SCHOOL_DISTRICT_ID"), Align::Left, true);
    field(d, QStringLiteral("Text3"), 1700, 0, 4200, QStringLiteral("ResSchoolDistName"), Align::Left, true);
    field(d, QStringLiteral("Text8"), 5900, 0, 1588, QStringLiteral("TaxPer"), Align::Right, false, kPercent);
    field(d, QStringLiteral("Text2"), 7500, 0, 1716, QStringLiteral("TaxAmount"), Align::Right, false, kAmount).held =
        vb::HeldDecimals::Cents;
    d.height = pt(300);

    Section& rf = r.reportFooter();
    // computeFigures finds the footer labels through this section name. Renaming it here alone
    // would leave their captions empty without an error.
    rf.name = QStringLiteral("Sect65");
    rule(rf, QStringLiteral("Shape1"), 0, 15);
    label(rf, QStringLiteral("Label5"), 144, 60, 2592, QStringLiteral("Percentage Allocated"));
    field(rf, QStringLiteral("Function3"), 5900, 60, 1588, QStringLiteral("TaxPer"), Align::Right, true, kPercent)
        .aggregate = Control::Aggregate::Sum;
    // Adds up the bound rows, so after computeFigures it totals the recomputed amounts and not the
    // stored ones.
    Control& allocated =
        field(rf, QStringLiteral("Function1"), 7500, 60, 1716, QStringLiteral("TaxAmount"), Align::Right, true, kAmount);
    allocated.aggregate = Control::Aggregate::Sum;
    allocated.held = vb::HeldDecimals::Cents;
    label(rf, QStringLiteral("Label12"), 144, 348, 2592, QStringLiteral("Percentage Unallocated"));
    label(rf, QStringLiteral("Label13"), 5900, 348, 1588, QString(), Align::Right);
    label(rf, QStringLiteral("Label14"), 7500, 348, 1716, QString(), Align::Right);
    rule(rf, QStringLiteral("Shape2"), 636, 15);
    // Filled while the amounts printed differ from those stored at the last
    // Save or copy (see computeFigures).
    label(rf, QStringLiteral("lblStale1"), 144, 760, 9072, QString());
    label(rf, QStringLiteral("lblStale2"), 144, 1040, 9072, QString());
    rf.height = pt(1340);
}

// Works on a fabricated copy, so the caller's rows keep their stored amounts. The row amounts and
// the captions all come from the one AllocationNow taken at the start, which keeps them consistent
// with one another.
void rptSpEdTaxAlloc::computeFigures(db::Recordset& rows) {
    const clsGlobalParam& s = gParam();
    const selpa::AllocationNow now =
        selpa::allocationNow(gAdoUtil().Conn(), s.CountyID, s.DistrictID, s.ReportYear, s.ReportPeriod);
    // The copy has the same columns in the same order, so values can be appended by position and
    // the layout's column names still match.
    std::vector<db::FieldInfo> fields;
    for (int i = 0; i < rows.fieldCount(); ++i) fields.push_back(rows.fieldInfo(i));
    m_printedRows = db::Recordset::fabricate(std::move(fields));
    // A negative index means the column is absent; the rows are then copied unchanged and stale
    // stays false.
    const int per = rows.fieldIndex(QStringLiteral("TaxPer"));
    const int amount = rows.fieldIndex(QStringLiteral("TaxAmount"));
    bool stale = false;   // a stored amount is not the one printed
    if (rows.recordCount() > 0) {
        auto all = rows.clone();
        for (all->moveFirst(); !all->EOF(); all->moveNext()) {
            std::vector<Variant> values;
            for (int i = 0; i < all->fieldCount(); ++i) values.push_back(all->field(i).value());
            if (per >= 0 && amount >= 0) {
                // A missing percentage counts as 0 percent.
                const Variant p = values[static_cast<size_t>(per)];
                const double printed = now.amount(p.isNull() || p.isEmpty() ? 0.0 : p.toDouble());
                const Variant kept = values[static_cast<size_t>(amount)];
                // A row with nothing stored differs only if there is now an amount to print: null
                // against 0.00 is no difference, null against 12.50 is. Two real amounts go
                // through sameAmount instead of ==, since doubles for equal money can differ in
                // their last bits. One differing row marks the whole printout.
                if (kept.isNull() || kept.isEmpty() ? printed != 0.0 : !sameAmount(kept.toDouble(), printed))
                    stale = true;
                values[static_cast<size_t>(amount)] = Variant(printed);
            }
            m_printedRows->appendRow(values);
        }
        m_printedRows->moveFirst();
    }
    // The layout gets a plain pointer, so the member must keep the copy alive for as long as the
    // layout uses it.
    m_layout.setDataSource(m_printedRows.get());
    const double total = now.specialEducationTaxes();
    auto caption = [&](const char* section, const char* name, const QString& text) {
        if (Control* c = control(QString::fromLatin1(section), QString::fromLatin1(name))) c->caption = text;
    };
    caption("Section1", "Label10", printedNumber(Variant(total), kAmount, vb::HeldDecimals::Cents));
    // The remainder of a full 100 percent: with 97.25 allocated it prints 2.750000000. Percentages
    // adding up to more than 100 give a negative figure, which is not clamped.
    caption("Sect65", "Label13", printedNumber(Variant(100.0 - now.allocatedPercent), QStringLiteral("#,#0.000000000")));
    caption("Sect65", "Label14",
            printedNumber(Variant(total - now.allocatedAmount), QStringLiteral("#,#0.00"), vb::HeldDecimals::Cents));
    // The certificate number above belongs to the stored amounts: a printout
    // of other figures says so.
    caption("Sect65", "lblStale1",
            stale ? QStringLiteral("These amounts follow the county's tax total of now, not the amounts stored")
                  : QString());
    // Both note lines are assigned on every run, so a later run that finds no difference clears
    // them.
    caption("Sect65", "lblStale2",
            stale ? QStringLiteral("under the certificate number above: run Check/Save before the form is certified.")
                  : QString());
}

rptSelpaADAAlloc::rptSelpaADAAlloc() {
    Name = QStringLiteral("rptSelpaADAAlloc");
    report::Report& r = m_layout;
    attcoe::buildReportPage(r, QStringLiteral("SELPA Special Education ADA Allocation"));
    hideSchoolId(r);
    Section& d = r.detail();
    d.name = QStringLiteral("Section3");
    d.newPageBefore = true;
    label(d, QStringLiteral("Label5"), 180, 111, 1260, QStringLiteral("SELPA AU"));
    field(d, QStringLiteral("txtRES_COUNTY_ID"), 1440, 111, 1755, QStringLiteral("RES_SCHOOL_DISTRICT_ID"),
          Align::Right, true, QStringLiteral("00"));
    field(d, QStringLiteral("Text1"), 3600, 111, 6336, QStringLiteral("ResSchoolDistName"), Align::Left, true);
    rule(d, QStringLiteral("Shape3"), 432);
    // One printed line: its caption, number and source column, then the names of the four controls
    // made for it, which follow no pattern and so are spelled out.
    struct Line {
        const char *caption, *no, *column, *captionName, *noName, *valueName, *lineName;
    };
    const Line lines[] = {
        {"Attendance COE", "A-1", "AttCOE", "Item3", "Item4", "txtADA_TOT", "Line7"},
        {"Attendance County Operated Programs COE", "A-2", "AttCOEOP", "Label6", "Label7", "Text3", "Line1"},
        {"Attendance COE allocated to this SELPA", "A-3", "DistADA", "Label10", "Label11", "Text2", "Line2"},
        {"Attendance County Operated COE allocated to this SELPA", "A-4", "ADAAdjust", "Label13", "Label14", "Text4",
         "Line3"},
        {"Total", "A-5", "Total", "Label16", "Label17", "Text5", "Line4"},
    };
    // Lines step down by 432 twips: 543, 975, 1407, 1839 and 2271. The rule under the last figure
    // falls at 2571, inside the section height of 2781; a sixth line would need a taller section.
    double top = 543;
    for (const Line& l : lines) {
        label(d, QString::fromLatin1(l.captionName), 180, top, 6000, QString::fromLatin1(l.caption), Align::Left, false);
        label(d, QString::fromLatin1(l.noName), 6164, top, 500, QString::fromLatin1(l.no), Align::Center, false);
        field(d, QString::fromLatin1(l.valueName), 7024, top, 1900, QString::fromLatin1(l.column), Align::Right, false,
              QStringLiteral("#,##0.00;(#,##0.00)"));
        d.addLine(QString::fromLatin1(l.lineName), pt(7024), pt(top + 300), pt(7024 + 1900), pt(top + 300));
        top += 432;
    }
    d.height = pt(2781);
}

}  // namespace pd
