/*
 * Declares the entry pages, the window and the printed report for High Risk Youth, all from one
 * table of five lines. Each line occurs twice, in section A with column suffix FT and in section B
 * with TY, so a column name is the table's name plus the suffix. The window adds both pages and
 * then loads; the report walks the same table and places each line below the one before. A change
 * to the table therefore reaches both pages and the printout together.
 */
#include "forms/high_risk_youth/HighRiskYouth.h"

#include "forms/county_office_attendance/rptAttCoe.h"
#include "forms/rocp/TagWordLeaType.h"
#include "foundation/ErrHandler.h"
#include "printing/ReportCatalog.h"

namespace pd {

namespace {

// One entry stands for two columns: "DaysOfEnrollment" gives DaysOfEnrollmentFT and
// DaysOfEnrollmentTY. A new entry needs both columns in table HighRiskYouth.
struct Line {
    const char* column;   // without its FT / TY suffix
    const char* caption;
    // The most digits the entry box takes, so 3 allows values up to 999. The report does not use
    // it.
    int digits;
};

// The order sets the line numbers on the pages and in print. Inserting an entry renumbers those
// after it and shifts the index used in ctlHighRisk_1::declaration.
const Line kLines[] = {
    {"NumberOfSchDays", "Maximum number of instructional days/year", 3},
    {"SuppAcademicHours", "Number of Supplemental Academic Hours", 7},
    {"NonAcademicHoursInsDays", "Number of Non-academic Supervised Activity Hours on instructional days", 7},
    {"NonAcademicHoursNonInsDays", "Number of Non-academic Supervised Activity Hours on non-instructional days", 7},
    {"DaysOfEnrollment", "Total Student Days of Enrollment", 7},
};

EntryPageDecl pageDecl(const char* name, const char* module, const char* heading, char section, const char* suffix) {
    EntryPageDecl d;
    d.name = QString::fromLatin1(name);
    d.moduleName = QString::fromLatin1(module);
    d.lineNoAfterCaption = true;
    d.captionWidth = 390;
    // The heading is a line of its own without number or box, so it takes index 0 and the numbered
    // lines start at index 1.
    EntryLineDecl head;
    head.caption = QString::fromLatin1(heading);
    d.lines.push_back(head);
    int n = 0;
    for (const Line& l : kLines) {
        EntryLineDecl line;
        // The counter goes up before it is used, so section 'A' gives A-1 to A-5.
        line.lineNo = QStringLiteral("%1-%2").arg(QLatin1Char(section)).arg(++n);
        line.caption = QString::fromLatin1(l.caption);
        const QString tip = line.caption + QLatin1Char(':');
        line.captionToolTip = tip;
        EntryBoxDecl b(QString::fromLatin1(l.column) + QString::fromLatin1(suffix));
        b.format = QStringLiteral("#,##0");
        b.maxDigits = l.digits;
        b.decimals = 0;   // days and hours in whole numbers: a decimal is refused by name
        b.toolTip = tip;
        line.boxes.push_back(b);
        d.lines.push_back(line);
    }
    return d;
}

}  // namespace

EntryPageDecl ctlHighRisk_1::declaration() {
    EntryPageDecl d =
        pageDecl("ctlHighRisk_11", "ctlHighRisk_1", "First Time Offenders [E.C. 47760]", 'A', "FT");
    // Index 4 is line A-4, because the heading holds index 0. Only the box gets this shorter
    // tooltip; the caption keeps the one set by pageDecl.
    d.lines[4].boxes[0].toolTip =
        QStringLiteral("# of Non-academic Supervised Activity Hours on non-instructional days:");
    return d;
}

ctlHighRisk_1::ctlHighRisk_1(QWidget* parent) : EntryPage(parent) {
    build(declaration());
    leaTypeAtLayout = false;
}

EntryPageDecl ctlHighRisk_2::declaration() {
    return pageDecl("ctlHighRisk_22", "ctlHighRisk_2", "Transitioning Youth [E.C. 47765]", 'B', "TY");
}

ctlHighRisk_2::ctlHighRisk_2(QWidget* parent) : EntryPage(parent) {
    build(declaration());
    leaTypeAtLayout = false;
}

// Unlike the first page, this one passes its controls to the LEA type rules in tagword.
void ctlHighRisk_2::SetLEAType(clsGlobalParam& ctx) {
    guarded(moduleName(), QStringLiteral("SetLEAType"), [&] { tagword::SetLEAType(Controls(), ctx); });
}

// ---- Window ------------------------------------------------------------------------

FormWindowDecl frmHighRiskYouth::declaration() {
    FormWindowDecl d;
    d.table = QStringLiteral("HighRiskYouth");
    d.moduleName = QStringLiteral("frmHighRiskYouth");
    d.sizePx = QSize(740, 520);
    // By tab, for the county office or any other user group.
    const std::int32_t group = hasGlobalParam() ? gParam().UserGroup : 0;
    // The topics are listed in tab order, so the first belongs to First Time Offenders and the
    // second to Transitioning Youth. They must follow the order of the addPage calls in the
    // constructor.
    if (group == 2) d.helpTopics = {183, 185};
    else d.helpTopics = {184, 186};
    // No calculation covers the form: the save computes nothing.
    d.calculated = false;
    d.validated = true;
    return d;
}

frmHighRiskYouth::frmHighRiskYouth(QWidget* parent) : FormWindow(declaration(), parent) {
    ctlHighRisk_11 = new ctlHighRisk_1(this);
    ctlHighRisk_22 = new ctlHighRisk_2(this);
    addPage(ctlHighRisk_11, QStringLiteral("First Time Offenders"));
    addPage(ctlHighRisk_22, QStringLiteral("Transitioning Youth"));
    // Loading comes after both pages are added, so that the boxes of both are there to receive the
    // row.
    Form_Load();
}

// ---- Report -----------------------------------------------------------------------

namespace {

// Registers the layout at program start, as a side effect of initializing this constant. Each
// request for the name builds a new report.
[[maybe_unused]] const bool kRegistered = [] {
    registerReportLayout(QStringLiteral("rptHighRiskYouth"), [] { return std::make_unique<rptHighRiskYouth>(); });
    return true;
}();

constexpr double pt(double twips) { return twips / 20.0; }

}  // namespace

rptHighRiskYouth::rptHighRiskYouth() {
    Name = QStringLiteral("rptHighRiskYouth");
    report::Report& r = m_layout;
    attcoe::buildReportPage(r, QStringLiteral("High Risk Youth Education and Public Safety Program"));
    report::Section& d = r.detail();
    d.name = QStringLiteral("Section3");
    d.newPageBefore = true;
    // The running vertical position in twips. The label helper reads it by reference, so
    // everything on a line must be placed before it is advanced.
    double top = 120;
    auto label = [&](const QString& name, const QString& caption, double left, double width, bool bold,
                     report::Align align = report::Align::Left) -> report::Control& {
        report::Control& c = d.addLabel(name, {pt(left), pt(top), pt(width), pt(240)}, caption, align);
        c.bold = bold;
        c.fontSize = 9;
        return c;
    };
    for (int s = 0; s < 2; ++s) {
        const char section = s == 0 ? 'A' : 'B';
        const char* suffix = s == 0 ? "FT" : "TY";
        label(QStringLiteral("lblHeading%1").arg(QLatin1Char(section)),
              s == 0 ? QStringLiteral("First Time Offenders [E.C. 47760]")
                     : QStringLiteral("Transitioning Youth  [E.C. 47765]"),
              180, 9000, true);
        top += 360;
        int n = 0;
        for (const Line& l : kLines) {
            const QString no = QStringLiteral("%1-%2").arg(QLatin1Char(section)).arg(++n);
            const QString column = QString::fromLatin1(l.column) + QString::fromLatin1(suffix);
            const QString caption = QString::fromLatin1(l.caption);
            label(QStringLiteral("lbl") + column, caption, 180, 6200, false).canGrow = true;
            label(QStringLiteral("lblNo") + column, no, 6500, 600, false, report::Align::Center);
            report::Control& f =
                d.addField(QStringLiteral("txt") + column, {pt(7300), pt(top), pt(1700), pt(240)}, column,
                           report::Align::Right);
            // The second part of the format applies to negative values and puts them in
            // parentheses, so -1234 prints as (1,234).
            f.format = QStringLiteral("#,##0;(#,##0)");
            f.fontSize = 9;
            // The rule lies on the lower edge of the field and has its width, 7300 + 1700 = 9000,
            // so a change to the field's position or size must be repeated here.
            d.addLine(QStringLiteral("rule") + column, pt(7300), pt(top + 240), pt(9000), pt(top + 240));
            // A caption that wraps in the label's 6200 twips at size 9 gets 640 twips instead of
            // 400. Both numbers must match the label above, or the room kept would not fit what is
            // printed.
            top += attcoe::wrapsIn(caption, 6200, 9) ? 640 : 400;   // room for a second line
        }
        top += 240;
    }
    // Set last, when the position equals the space used. If no caption wraps, each section takes
    // 360 + 5 x 400 + 240 = 2600 twips, so the height is 120 + 2 x 2600 = 5320 twips, or 266
    // points; each wrapped caption adds 240 twips.
    d.height = pt(top);
}

}  // namespace pd
