/*
 * Draws the four infant funding printouts as layouts: each constructor fills its m_layout with
 * sections, labels, lines and fields bound by name to columns of the report's record. Small
 * helpers place a caption, a number and a value in fixed columns, so the constructors read as
 * lists of lines with their tops. The sums named in the captions are not worked out here, except
 * the summary's total of C17; the other values are read ready-made from the record. Control and
 * section names are part of the contract, since placeTotalUnderLists finds its controls by them.
 * At start-up the layouts are registered by name with factories that build a new one on each call.
 */
#include "forms/infant_funding/rptInfantFunding.h"

#include "foundation/PeriodName.h"
#include "printing/ReportCatalog.h"
#include "printing/WorksheetPageFrame.h"

#include <algorithm>

namespace pd {

using report::Align;
using report::Control;
using report::Section;

namespace {

// Places are in twips, as the layouts are drawn; the report layer works in points.
constexpr double pt(double twips) { return twips / 20.0; }
// Turns twips into a rectangle in points: a left of 180 becomes 9 points, and the default height
// of 240 becomes 12, one line of the 9-point text.
QRectF box(double l, double t, double w, double h = 240) { return {pt(l), pt(t), pt(w), pt(h)}; }

const QString kFont = QStringLiteral("Courier New");
const QColor kDark(64, 64, 64);
// The part after the semicolon is for negative values, which print in brackets: 1234.5 units show
// as 1,234.50 and -2.5 as (2.50).
const QString kUnits = QStringLiteral("#,##0.00;(#,##0.00)");
const QString kMoney = QStringLiteral("#,##0;(#,##0)");
const QString kRatio = QStringLiteral("#,##0.0000;(#,##0.0000)");

// The columns of the line layouts: caption, line number, "$", first and
// second value column.
constexpr double kCaptionLeft = 180, kCaptionWidth = 5000;
constexpr double kNumberLeft = 5300, kNumberWidth = 500;
// The "$" column ends at 8104, just left of the second value column at 8180, but lies over the end
// of the first one, which runs from 6160 to 8060. A line with a "$" must therefore leave the first
// column empty.
constexpr double kDollarLeft = 7748, kDollarWidth = 356;
constexpr double kFirstLeft = 6160, kSecondLeft = 8180, kValueWidth = 1900;

// Gives text and fields the same 9-point size and hands the control back, so that callers can go
// on setting it, for example canGrow.
Control& styled(Control& c, bool bold) {
    c.bold = bold;
    c.fontSize = 9;
    return c;
}

Control& text(Section& s, const QString& name, double l, double t, double w, const QString& caption,
              bool bold = false, Align align = Align::Left) {
    return styled(s.addLabel(name, box(l, t, w), caption, align), bold);
}

// Binds a box to a column of the record. The cents rule below hangs on the text of the format: a
// field given plain "#,##0" does not match kMoney and has to set held itself, as Function1 on the
// summary page does.
Control& field(Section& s, const QString& name, double l, double t, double w, const QString& column,
               const QString& format = QString(), bool bold = false, Align align = Align::Left) {
    Control& c = styled(s.addField(name, box(l, t, w), column, align), bold);
    c.format = format;
    // Amounts of money show their cents, both of them, when they hold any.
    if (format == kMoney) c.held = vb::HeldDecimals::Cents;
    return c;
}

// Draws the thick line as a filled black box 45 twips high, so top is its upper edge, not its
// middle.
void rule(Section& s, const QString& name, double top, double left = 144, double width = 9930) {
    s.addBox(name, box(left, top, width, 45), Qt::black);
}

// A value right-aligned in its column with a thin line under it.
void value(Section& s, const QString& column, double left, double top, const QString& format) {
    // Both control names are made from the column name, so a column may be placed this way once in
    // a section, or two controls would share a name. The line lies 15 twips below the 240-high
    // value.
    field(s, QStringLiteral("txt") + column, left, top, kValueWidth, column, format, false, Align::Right);
    s.addLine(QStringLiteral("ln") + column, pt(left), pt(top + 255), pt(left + kValueWidth), pt(top + 255));
}

// A cell that has no value: a dark box over it.
void filledCell(Section& s, const QString& name, double left, double top) {
    s.addBox(name, box(left, top, kValueWidth, 240), kDark);
}

// A line's caption (wrapping onto a second line where it is long) and number.
void lineCaption(Section& s, const QString& number, double top, const QString& caption, bool bold = false) {
    // The dash is dropped for the control names: "A-1" gives lblLineA1 and lblNoA1.
    const QString id = QString(number).remove(QLatin1Char('-'));
    Control& c = text(s, QStringLiteral("lblLine") + id, kCaptionLeft, top, kCaptionWidth, caption, bold);
    // The caption column is 5000 twips or 250 points wide, and a Courier New character at 9 points
    // takes 5.4, so about 46 characters fit on a line. The 57 characters of line A-19 need a
    // second one, and the tops of the lines must leave room for it.
    c.canGrow = true;
    text(s, QStringLiteral("lblNo") + id, kNumberLeft, top, kNumberWidth, number, false, Align::Center);
}

// A units line: the first and second column each a column name, empty for
// none, or "#" for a dark cell.
void unitsLine(Section& s, const QString& number, double top, const QString& caption, const QString& first,
               const QString& second, const QString& format = kUnits) {
    lineCaption(s, number, top, caption);
    const QString id = QString(number).remove(QLatin1Char('-'));
    // An empty column name leaves the cell blank and "#" darkens it; other texts are taken as a
    // column name. For A-6 the first column shows P1AllocDIS and the second gets the box shpA6B.
    for (const auto& [column, left, tag] :
         {std::tuple{first, kFirstLeft, "A"}, std::tuple{second, kSecondLeft, "B"}}) {
        if (column == QLatin1String("#")) filledCell(s, QStringLiteral("shp") + id + QLatin1String(tag), left, top);
        else if (!column.isEmpty()) value(s, column, left, top, format);
    }
}

// A money line: "$" and the value in the second column.
void moneyLine(Section& s, const QString& number, double top, const QString& caption, const QString& column,
               bool bold = false, const QString& format = kMoney) {
    // Draws nothing in the first value column, where the "$" would run into it.
    lineCaption(s, number, top, caption, bold);
    text(s, QStringLiteral("lblDollar") + column, kDollarLeft, top, kDollarWidth, QStringLiteral("$"), false,
         Align::Center);
    value(s, column, kSecondLeft, top, format);
}

// Like moneyLine but without the "$" and with four decimals, so a ratio of 0.25 prints as 0.2500.
void ratioLine(Section& s, const QString& number, double top, const QString& caption, const QString& column) {
    lineCaption(s, number, top, caption);
    value(s, column, kSecondLeft, top, kRatio);
}

void heading(Section& s, const QString& name, double top, const QString& caption, double width = kCaptionWidth) {
    text(s, name, kCaptionLeft, top, width, caption, true);
}

// The heads are as wide as the value columns but stand 96 twips further left, so their right edge
// falls short of the values' by that much. The tag keeps the names apart where a section has
// several pairs of heads, as with P1, P2 and Avg.
void columnHeads(Section& s, const QString& tag, double top) {
    text(s, QStringLiteral("lblAllocated") + tag, kFirstLeft - 96, top, kValueWidth, QStringLiteral("Allocated"),
         true, Align::Right);
    text(s, QStringLiteral("lblOperated") + tag, kSecondLeft - 96, top, kValueWidth, QStringLiteral("Operated"), true,
         Align::Right);
}

// The district's county, id and name, bold, at the top of each of its bands.
void districtLine(Section& s, const QString& tag, double top) {
    // The format "00" pads the county to two digits: 7 prints as 07. The tag goes into the control
    // names, so that the line can be repeated in the bands of one report under different names.
    field(s, QStringLiteral("txtAuCounty") + tag, 144, top, 366, QStringLiteral("Au_County"), QStringLiteral("00"),
          true);
    field(s, QStringLiteral("txtDistrictId") + tag, 576, top, 1008, QStringLiteral("school_district_id"), QString(),
          true);
    field(s, QStringLiteral("txtDistrictName") + tag, 1728, top, 3888, QStringLiteral("SchoolDistrictName"),
          QString(), true);
}

// The shared page set-up, called first by each layout. The margins are in points, not twips: 36
// points are half an inch.
void frame(report::Report& r) {
    r.fontFamily = kFont;
    r.margins = QMarginsF(36, 36, 36, 36);
    r.orientation = QPageLayout::Portrait;
    addWorksheetPageHeader(r);
    addWorksheetPageFooter(r);
}

const QString kSdc1Se = QStringLiteral("Special Day Class (1 Aide) Severe");
const QString kSdc2Se = QStringLiteral("Special Day Class (2 Aides) Severe");
const QString kSdc1Nse = QStringLiteral("Special Day Class (1 Aide) Non-Severe");
const QString kSdc2Nse = QStringLiteral("Special Day Class (2 Aides) Non-Severe");
const QString kRsp = QStringLiteral("Resource Specialist Programs (1 Aide)");
const QString kDis = QStringLiteral("Designated Instruction & Services");

// The six settings in the order of the lines, with their column stems.
struct Setting {
    // A reference, not a copy: it points to the caption constants above, which therefore have to
    // be defined before kSettings in this file and live as long as it does.
    const QString& caption;
    const char* stem;
    bool operated;   // the settings whose operated units are shown
};
// The order gives the line numbers of the entitlement report and the rows of the allocation data.
// The stems go into the column names letter for letter, so their capitals count wherever names are
// compared exactly.
const Setting kSettings[] = {{kSdc1Se, "SDC1Se", true},   {kSdc2Se, "SDC2Se", true},
                             {kSdc1Nse, "SDC1NSe", true}, {kSdc2Nse, "SDC2Nse", true},
                             {kRsp, "ResSplt", true},     {kDis, "DIS", false}};

// Builds a column name from its parts: "P1", "SDC1Se" and true give P1AllocSDC1SeOp, and false
// gives P1AllocSDC1Se. The prefix P1P2 names the averages in the same way.
QString unitColumn(const char* prefix, const char* stem, bool operated) {
    return QLatin1String(prefix) + QStringLiteral("Alloc") + QLatin1String(stem) +
           (operated ? QStringLiteral("Op") : QString());
}

}  // namespace

// ---- Entitlement -----------------------------------------------------------------------

rptInfantFundingAllocation::rptInfantFundingAllocation() {
    Name = QStringLiteral("rptInfantFundingAllocation");
    report::Report& r = m_layout;
    frame(r);
    r.reportHeader().name = QStringLiteral("Section5");
    r.reportHeader().height = 0;

    // Lines A-1 to A-20: the units of P-1 and P-2 and their averages.
    Section& a = r.addGroup(QStringLiteral("Section3A"), QStringLiteral("DistrictKey"));
    // The group header holds part A, the detail part B and the group footer part C, each starting
    // a new page. A DistrictKey with one row so gives three pages in the order A, B, C; further
    // rows with the same key would repeat part B alone.
    a.name = QStringLiteral("Section3A");
    // The height has to cover the lowest line: A-20 stands at 10110 and its underline at 10365,
    // within the 10500.
    a.height = pt(10500);
    a.newPageBefore = true;
    heading(a, QStringLiteral("lblEC"), 111, QStringLiteral("[E.C. 56432]"));
    districtLine(a, QStringLiteral("A"), 432);
    heading(a, QStringLiteral("lblComparison"), 807,
            QStringLiteral("Comparison of Units Allocated to Units Operated for all settings"), 9000);
    // The counter runs on through three passes over the settings: A-1 to A-6 for P-1, A-7 to A-12
    // for P-2 and A-13 to A-18 for the averages. A-19 and A-20 are written out below, so a seventh
    // setting would collide with them and would also need new tops.
    int line = 1;
    for (const auto& [period, top] : {std::pair{"P1", 1095.0}, std::pair{"P2", 3825.0}}) {
        const QString tag = QLatin1String(period);
        heading(a, QStringLiteral("lblPeriod") + tag, top,
                periodName(tag == QLatin1String("P1") ? 1 : 2), 1440);
        columnHeads(a, tag, top);
        // The first line of P-1 stands at 1095 + 375 = 1470 and its sixth at 3270, above the rule
        // at 3744. P-2 starts at 4206 and ends at 6006, above the rule at 6480.
        double lineTop = top + (tag == QLatin1String("P1") ? 375 : 381);
        for (const Setting& s : kSettings) {
            unitsLine(a, QStringLiteral("A-%1").arg(line++), lineTop, s.caption, unitColumn(period, s.stem, false),
                      s.operated ? unitColumn(period, s.stem, true) : QStringLiteral("#"));
            lineTop += 360;
        }
    }
    rule(a, QStringLiteral("Shape3A1"), 3744);
    rule(a, QStringLiteral("Shape3A2"), 6480);
    heading(a, QStringLiteral("lblAverage"), 6561, QStringLiteral("Average Units"));
    heading(a, QStringLiteral("lblAverageHow"), 6849,
            QStringLiteral("(P-1 + P-2 Allocated) / 2 vs. (P-1 + P-2 Operated) / 2"), 6700);
    columnHeads(a, QStringLiteral("Avg"), 6849);
    double lineTop = 7230;
    for (const Setting& s : kSettings) {
        unitsLine(a, QStringLiteral("A-%1").arg(line++), lineTop, s.caption, unitColumn("P1P2", s.stem, false),
                  s.operated ? unitColumn("P1P2", s.stem, true) : QStringLiteral("#"));
        lineTop += 360;
    }
    // Shows the operated average that A-18 leaves dark. It is the column unitColumn would build
    // for DIS with operated set, so switching that flag on in kSettings would place P1P2AllocDISOp
    // twice in this section.
    unitsLine(a, QStringLiteral("A-19"), 9462, QStringLiteral("Designated Instruction & Services Full - Time Equivalents"),
              QStringLiteral("#"), QStringLiteral("P1P2AllocDISOp"));
    // The totals are columns of the record, not sums made by the layout; a change to the lines
    // above does not alter them.
    unitsLine(a, QStringLiteral("A-20"), 10110, QStringLiteral("TOTAL"), QStringLiteral("P1P2TotalAlloc"),
              QStringLiteral("P1P2TotalOp"));

    // Lines B-1 to B-16: the rates and ratios (tops as drawn, less 11553).
    Section& b = r.detail();
    b.name = QStringLiteral("Section3");
    b.height = pt(8900);
    b.newPageBefore = true;
    districtLine(b, QStringLiteral("B"), 111);
    // Takes the drawn position back to the top of this section: the heading at 12033 lands at 480,
    // and the closing rule at 20304 lands at 8751, within the height of 8900. Tops passed to the
    // helpers here must go through it, or they fall far below the section.
    auto bt = [](double top) { return top - 11553; };
    heading(b, QStringLiteral("lblRates"), bt(12033), QStringLiteral("Rates & Ratios"));
    moneyLine(b, QStringLiteral("B-1"), bt(12414), QStringLiteral("Base COLA Amount Increase - Special Day Class"),
              QStringLiteral("COLASDC"));
    moneyLine(b, QStringLiteral("B-2"), bt(12846),
              QStringLiteral("Base COLA Amount Increase - Resource Specialist Program"), QStringLiteral("COLARSP"));
    moneyLine(b, QStringLiteral("B-3"), bt(13422),
              QStringLiteral("Base COLA Amount Increase - Designated Instruction & Services"),
              QStringLiteral("COLADIS"));
    moneyLine(b, QStringLiteral("B-4"), bt(13998), QStringLiteral("Base COLA Amount -  Aides"),
              QStringLiteral("COLAAides"));
    heading(b, QStringLiteral("lblSdcRate"), bt(14358), QStringLiteral("Special Day Class Base Rate -"));
    // The formulas in the captions are only text. The prior year's rate comes from SDCrate and the
    // current one from its own column CYSDCrate; the RSP, DIS and aide rates below follow the same
    // pattern.
    moneyLine(b, QStringLiteral("B-5"), bt(14718), QStringLiteral("Prior Year SDC Base Rate"), QStringLiteral("SDCrate"));
    moneyLine(b, QStringLiteral("B-6"), bt(15078), QStringLiteral("SDC Base Rate (B-1 + B-5)"),
              QStringLiteral("CYSDCrate"));
    heading(b, QStringLiteral("lblRspRate"), bt(15438), QStringLiteral("Resource Specialist Program Base Rate -"));
    moneyLine(b, QStringLiteral("B-7"), bt(15798), QStringLiteral("Prior Year RSP Base Rate"), QStringLiteral("RSPrate"));
    moneyLine(b, QStringLiteral("B-8"), bt(16158), QStringLiteral("RSP Base Rate (B-2 + B-7)"),
              QStringLiteral("CYRSPrate"));
    heading(b, QStringLiteral("lblDisRate"), bt(16518), QStringLiteral("Designated Instruction & Services Base Rate -"));
    moneyLine(b, QStringLiteral("B-9"), bt(16878), QStringLiteral("Prior Year DIS Base Rate"), QStringLiteral("DISrate"));
    moneyLine(b, QStringLiteral("B-10"), bt(17238), QStringLiteral("DIS Base Rate (B-3 + B-9)"),
              QStringLiteral("CYDISrate"));
    heading(b, QStringLiteral("lblAideRate"), bt(17598), QStringLiteral("Aide Base Rate -"));
    moneyLine(b, QStringLiteral("B-11"), bt(17958), QStringLiteral("Prior Year Aide Base Rate"),
              QStringLiteral("Aiderate"));
    moneyLine(b, QStringLiteral("B-12"), bt(18300), QStringLiteral("Aide Base Rate 1 (B-4 + B-11)"),
              QStringLiteral("CY1AideRate"));
    moneyLine(b, QStringLiteral("B-13"), bt(18678), QStringLiteral("Aide Base Rate 2 (B-12 * 2)"),
              QStringLiteral("CY2AideRate"));
    // The three ratios go through ratioLine, since the money format would round them to whole
    // numbers or cents.
    ratioLine(b, QStringLiteral("B-14"), bt(19200), QStringLiteral("Support Services Ratio (SSR)"),
              QStringLiteral("SSR"));
    ratioLine(b, QStringLiteral("B-15"), bt(19542), QStringLiteral("Non-Severe Support Services Ratio (NSSSR)"),
              QStringLiteral("NSSSR"));
    ratioLine(b, QStringLiteral("B-16"), bt(19914), QStringLiteral("Severe Support Services Ratio (SSSR)"),
              QStringLiteral("SSSR"));
    rule(b, QStringLiteral("Shape3B"), bt(20304));

    // Lines C-1 to C-17: the entitlement (tops as drawn, less 19911).
    Section& c = *r.groupFooter(QStringLiteral("Section3A"));
    // The footer is looked up under the name given to addGroup and the pointer is used unchecked,
    // so the group must be added first and the two names must stay equal.
    c.name = QStringLiteral("Section3C");
    c.height = pt(10450);
    c.newPageBefore = true;
    districtLine(c, QStringLiteral("C"), 111);
    // The same shift as bt with this part's own origin: C-1 at 21126 lands at 1215, and the
    // closing rule at 30240 lands at 10329, within the height of 10450.
    auto ct = [](double top) { return top - 19911; };
    heading(c, QStringLiteral("lblCalculation"), ct(20391),
            QStringLiteral("Calculation of Funding for Instructional Personnel Service Units"), 9000);
    heading(c, QStringLiteral("lblSevere"), ct(20766), QStringLiteral("Special Day Class Severe Units"));
    struct MoneyRow {
        const char* number;
        double top;
        const char* caption;
        const char* column;
    };
    // Unlike part A, these lines have no even step: each row carries its own drawn top, which
    // leaves more room where captions wrap. The tops are stored unshifted; the money lambda below
    // applies ct once, so a shifted value must not be entered here.
    const MoneyRow severe[] = {
        {"C-1", 21126, "Special Day Class (1 Aide) - Severe Infant Units", "C1"},
        {"C-2", 21630, "Special Day Class (2 Aides) - Severe Infant Units", "C2"},
        {"C-3", 22134, "TOTAL (C-1 + C-2)", "C3"},
        {"C-4", 22494, "Severe Support Services Entitlement (C-3 * B-16)", "C4"},
        {"C-5", 22998, "TOTAL SDC Severe Entitlement (C-3 + C-4)", "C5"},
    };
    const MoneyRow nonSevere[] = {
        {"C-6", 23574, "Special Day Class (1 Aide) - Non Severe Infant Units", "C6"},
        {"C-7", 24348, "Special Day Class (2 Aides) - Non Severe Infant Units", "C7"},
        {"C-8", 24870, "TOTAL (C-6 + C-7)", "C8"},
        {"C-9", 25248, "Non Severe Support Services Entitlement (C-8 * B-15)", "C9"},
        {"C-10", 25734, "TOTAL SDC Non-Severe Entitlement (C-8 + C-9)", "C10"},
    };
    const MoneyRow rsp[] = {
        {"C-11", 26454, "Resource Specialist Program (1 Aide) Units", "C11"},
        {"C-12", 26796, "Non Severe Support Services Entitlement (C-11 * B-15)", "C12"},
        {"C-13", 27318, "TOTAL RSP Non-Severe Entitlement (C-11 + C-12)", "C13"},
    };
    const MoneyRow dis[] = {
        {"C-14", 28182, "Designated Instruction & Services Units", "C14"},
        {"C-15", 28524, "Non Severe Support Services Entitlement (C-14 * B-15)", "C15"},
        {"C-16", 29046, "TOTAL DIS Non-Severe Entitlement (C-14 + C-15)", "C16"},
    };
    auto money = [&](const MoneyRow& m) {
        moneyLine(c, QString::fromLatin1(m.number), ct(m.top), QString::fromLatin1(m.caption),
                  QString::fromLatin1(m.column));
    };
    for (const MoneyRow& m : severe) money(m);
    heading(c, QStringLiteral("lblNonSevere"), ct(23300), QStringLiteral("Special Day Class Non-Severe Units"));
    for (const MoneyRow& m : nonSevere) money(m);
    heading(c, QStringLiteral("lblRsp"), ct(26094), QStringLiteral("Resource Specialist Program Units"));
    for (const MoneyRow& m : rsp) money(m);
    heading(c, QStringLiteral("lblDis"), ct(27822), QStringLiteral("Designated Instruction & Services Units"));
    for (const MoneyRow& m : dis) money(m);
    // C17 is read here for the district and summed again by Function1 on the summary page, so both
    // must name the same column.
    moneyLine(c, QStringLiteral("C-17"), ct(29622),
              QStringLiteral("Total State Infant Program Entitlement (C-5 + C-10 + C-13 + C-16)"),
              QStringLiteral("C17"), true);
    rule(c, QStringLiteral("Shape3C"), ct(30240));

    // The summary page.
    Section& f = r.reportFooter();
    // The report footer comes once, after the last district, on a page of its own.
    f.name = QStringLiteral("Section6");
    f.height = pt(9576);
    f.newPageBefore = true;
    text(f, QStringLiteral("lblSummary"), 180, 105, 1440, QStringLiteral("SUMMARY"), true);
    // Three empty labels side by side from the same top, in the order 1, 3, 2 from left to right;
    // the narrow middle one stands in the column of the "$" below. They can grow downwards, which
    // is why the total under them has to be movable.
    text(f, QStringLiteral("lblList1"), 165, 537, 6447, QString()).canGrow = true;
    text(f, QStringLiteral("lblList3"), 7740, 537, 360, QString(), false, Align::Center).canGrow = true;
    text(f, QStringLiteral("lblList2"), 8190, 537, 1875, QString(), false, Align::Right).canGrow = true;
    // placeTotalUnderLists looks up Label178, Label210, Function1 and Shape9 by these names and
    // passes over one it does not find. A renamed control would stay where it is drawn here,
    // without any error.
    text(f, QStringLiteral("Label178"), 195, 1094, 4380, QStringLiteral("Total SELPA Infant Program Entitlement"), true);
    text(f, QStringLiteral("Label210"), 7740, 1094, 360, QStringLiteral("$"), false, Align::Center);
    Control& sum = field(f, QStringLiteral("Function1"), 8180, 1094, 1900, QStringLiteral("C17"),
                         QStringLiteral("#,##0"), false, Align::Right);
    // Adds up C17 over the report's rows. The cents are set by hand because this format is not
    // kMoney, which field looks for.
    sum.aggregate = Control::Aggregate::Sum;
    sum.held = vb::HeldDecimals::Cents;
    rule(f, QStringLiteral("Shape9"), 1440, 144, 9936);
    // Twenty blank summary lines for a blank form, three controls each.
    for (int k = 0; k < 20; ++k) {
        // The names run from Extra1 to Extra60, three to a line: the first line has Extra1 to
        // Extra3, the last Extra58 to Extra60. The last line's top is 843 + 19 * 440 = 9203 and
        // its rule lies at 9458, just inside the section's 9576.
        const double top = 843 + k * 440;
        f.addLine(QStringLiteral("Extra%1").arg(3 * k + 1), pt(116), pt(top + 255), pt(116 + 7084), pt(top + 255));
        text(f, QStringLiteral("Extra%1").arg(3 * k + 2), kDollarLeft - 8, top, 360, QStringLiteral("$"), false,
             Align::Center);
        f.addLine(QStringLiteral("Extra%1").arg(3 * k + 3), pt(8180), pt(top + 255), pt(8180 + 1900),
                  pt(top + 255));
    }
}

// Moves the total and the rule below it to clear a list of the given number of lines. One line
// gives 897, so the drawn top of 1094 stands; three give 537 + 720 + 120 = 1377, with the rule at
// 1723. Zero or a negative count is taken as one line.
void rptInfantFundingAllocation::placeTotalUnderLists(int lines) {
    // One list line takes less than 240 twips in the layout's font.
    const double top = std::max(1094.0, 537.0 + 240.0 * std::max(lines, 1) + 120.0);
    for (const char* name : {"Label178", "Label210", "Function1"})
        if (Control* c = control(QStringLiteral("Section6"), QString::fromLatin1(name))) c->rect.moveTop(pt(top));
    // The rule keeps its drawn distance from the total, 1440 - 1094 = 346.
    if (Control* c = control(QStringLiteral("Section6"), QStringLiteral("Shape9"))) c->rect.moveTop(pt(top + 346));
    Section* f = m_layout.section(QStringLiteral("Section6"));
    // The section only ever grows: its 9576 twips suffice up to 35 lines, and 36 put the total at
    // 9297 and need 9777. A later call with fewer lines moves the total back up but leaves the
    // height.
    if (f) f->height = std::max(f->height, pt(top + 480));
}

// ---- Allocation data ---------------------------------------------------------------------

rptInfantFundingAllocationData::rptInfantFundingAllocationData() {
    Name = QStringLiteral("rptInfantFundingAllocationData");
    report::Report& r = m_layout;
    frame(r);
    r.reportHeader().height = 0;
    Section& d = r.detail();
    d.name = QStringLiteral("Section3");
    // The detail asks for no new page, unlike those of the other three layouts, so districts
    // follow one another down the page, 153 points each.
    d.height = pt(3060);
    districtLine(d, QString(), 111);
    text(d, QStringLiteral("lblSdcRate"), 6120, 111, 2000, QStringLiteral("SDC Base Rate"), true, Align::Right);
    // The "$" stands 500 twips right of its usual column, because the value here starts at 8680
    // instead of 8180.
    text(d, QStringLiteral("lblDollar"), kDollarLeft + 500, 111, kDollarWidth, QStringLiteral("$"), false,
         Align::Center);
    field(d, QStringLiteral("txtSDCrate"), 8680, 111, 1400, QStringLiteral("SDCrate"), kMoney, false, Align::Right);
    rule(d, QStringLiteral("Shape1"), 420);
    // Four value columns: P-1 and P-2, allocated and operated.
    constexpr double kLefts[] = {4500, 5900, 7300, 8700};
    constexpr double kWidth = 1380;
    // The period's head spans its two columns and the gap of 20 between them: P-1 runs from 4500
    // for 2780 twips to 7280, where its operated column ends.
    for (int p = 0; p < 2; ++p) {
        const QString period = periodName(p + 1);
        text(d, QStringLiteral("lblPeriod%1").arg(p + 1), kLefts[2 * p], 540, 2 * kWidth + 20, period, true,
             Align::Center);
        text(d, QStringLiteral("lblAllocated%1").arg(p + 1), kLefts[2 * p], 800, kWidth, QStringLiteral("Allocated"),
             true, Align::Right);
        text(d, QStringLiteral("lblOperated%1").arg(p + 1), kLefts[2 * p + 1], 800, kWidth, QStringLiteral("Operated"),
             true, Align::Right);
    }
    text(d, QStringLiteral("lblSetting"), kCaptionLeft, 800, 4200, QStringLiteral("Setting"), true);
    // Six rows of 300 twips put the last at 2620 and its underline at 2875, just above the rule at
    // 2900. Another setting would need the rule and the section height moved down.
    double top = 1120;
    for (const Setting& s : kSettings) {
        text(d, QStringLiteral("lbl") + QLatin1String(s.stem), kCaptionLeft, top, 4200, s.caption);
        // Counts the columns from left to right, so the loops must keep the order of kLefts and of
        // the heads: P-1 allocated, P-1 operated, P-2 allocated, P-2 operated.
        int k = 0;
        for (const char* period : {"P1", "P2"})
            for (bool operated : {false, true}) {
                // Both kinds of units are shown for all six settings. The operated flag of
                // kSettings is not consulted, so DIS reads P1AllocDISOp and P2AllocDISOp here,
                // while the entitlement report darkens those cells.
                const QString column = unitColumn(period, s.stem, operated);
                const double left = kLefts[k++];
                field(d, QStringLiteral("txt") + column, left, top, kWidth, column, kUnits, false, Align::Right);
                // The underline starts 60 twips inside the column, so that the lines of
                // neighbouring columns do not run together.
                d.addLine(QStringLiteral("ln") + column, pt(left + 60), pt(top + 255), pt(left + kWidth),
                          pt(top + 255));
            }
        top += 300;
    }
    rule(d, QStringLiteral("Shape2"), 2900);
}

// ---- Transfer ------------------------------------------------------------------------------

rptInfantFundingTransfer::rptInfantFundingTransfer() {
    Name = QStringLiteral("rptInfantFundingTransfer");
    report::Report& r = m_layout;
    frame(r);
    r.reportHeader().name = QStringLiteral("Section2");
    r.reportHeader().height = 0;
    r.reportFooter().name = QStringLiteral("Sect65");
    r.reportFooter().height = pt(3);
    Section& d = r.detail();
    d.name = QStringLiteral("Section3");
    d.height = pt(2715);
    // Each transfer row takes a page of its own.
    d.newPageBefore = true;
    // The captions of the SELPA and of the district are columns too, so the record decides how a
    // page words its direction.
    field(d, QStringLiteral("txtSELPACaption"), 112, 111, 3488, QStringLiteral("SELPACaption"), QString(), true);
    field(d, QStringLiteral("txtSelpaAU"), 3568, 111, 1616, QStringLiteral("SelpaAU"), QString(), true, Align::Right);
    field(d, QStringLiteral("txtSelpaAUName"), 5296, 111, 4784, QStringLiteral("SelpaAUName"), QString(), true);
    field(d, QStringLiteral("txtDISTRICTCaption"), 112, 471, 3484, QStringLiteral("DISTRICTCaption"), QString(), true);
    field(d, QStringLiteral("txtSelpaDist"), 3568, 471, 1612, QStringLiteral("SelpaDist"), QString(), true,
          Align::Right);
    field(d, QStringLiteral("txtSelpaDistrictName"), 5296, 471, 4780, QStringLiteral("SelpaDistrictName"), QString(),
          true);
    rule(d, QStringLiteral("Shape4"), 864);
    // These lines number from C-1 like part C of the entitlement report but hold units, not money.
    // The empty second column draws nothing, where "#" would have drawn a dark box.
    unitsLine(d, QStringLiteral("C-1"), 1119, kSdc1Se, QStringLiteral("TrSDC1"), QString());
    unitsLine(d, QStringLiteral("C-2"), 1551, kSdc2Se, QStringLiteral("TrSDC2"), QString());
    unitsLine(d, QStringLiteral("C-3"), 1983, kRsp, QStringLiteral("TrRs"), QString());
    unitsLine(d, QStringLiteral("C-4"), 2415, kDis, QStringLiteral("TrDIS"), QString());
    // The general captions, shown by a blank form where the direction's stand.
    Control& selpa = text(d, QStringLiteral("lblSELPACaption"), 112, 111, 5000,
                          QStringLiteral("Sending / Receiving SELPA AU"), true);
    // Hidden because it shares its left and top with txtSELPACaption and, at 5000 wide, also
    // reaches across txtSelpaAU. Code that shows it has to hide those fields, or the texts print
    // over each other; the same goes for the district caption below, which reaches into the name
    // as well.
    selpa.visible = false;
    Control& district = text(d, QStringLiteral("lblDistrictCaption"), 112, 471, 7016,
                             QStringLiteral("Transfering in / Transfering out SELPA District"), true);
    district.visible = false;
}

// ---- Justification -------------------------------------------------------------------------

rptInfantFundingJustification::rptInfantFundingJustification() {
    Name = QStringLiteral("rptInfantFundingJustification");
    report::Report& r = m_layout;
    frame(r);
    r.reportHeader().visible = false;
    r.reportFooter().visible = false;
    Section& d = r.detail();
    d.name = QStringLiteral("Section3");
    d.height = pt(960);
    d.newPageBefore = true;
    text(d, QStringLiteral("lblJustification"), 180, 87, 3270, QStringLiteral("Programmatic Justification"), true);
    // The justification can be of any length: the field starts one line high and canGrow lets it
    // take the lines it needs.
    field(d, QStringLiteral("txtJustification"), 165, 540, 9870, QStringLiteral("Justification")).canGrow = true;
}

namespace {

// The lambda runs while the program's static objects are set up, so nothing has to call it; the
// bool exists only to trigger it, hence maybe_unused.
[[maybe_unused]] const bool kRegistered = [] {
    // The names equal those the constructors put into Name, and have to be changed together. The
    // factory hands over a new object on each call, so a change to one layout, such as a moved
    // total, does not reach the next printout.
    registerReportLayout(QStringLiteral("rptInfantFundingAllocation"),
                         [] { return std::make_unique<rptInfantFundingAllocation>(); });
    registerReportLayout(QStringLiteral("rptInfantFundingAllocationData"),
                         [] { return std::make_unique<rptInfantFundingAllocationData>(); });
    registerReportLayout(QStringLiteral("rptInfantFundingTransfer"),
                         [] { return std::make_unique<rptInfantFundingTransfer>(); });
    registerReportLayout(QStringLiteral("rptInfantFundingJustification"),
                         [] { return std::make_unique<rptInfantFundingJustification>(); });
    return true;
}();

}  // namespace

}  // namespace pd
