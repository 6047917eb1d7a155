/*
 * Turns a summary declaration into a printable form report. makeSummaryLayout works down the page:
 * section names, page header, groups, detail, report footer, page footer. The column positions
 * come from one pair of functions, so captions, figures and sums line up in whichever section they
 * stand. Section and control names are part of the contract, because the printing code later finds
 * captions and blocks by them. columnsFrom expands the short column texts into the field names
 * that the grid or line detail binds.
 */
#include "reports/SummaryLayout.h"

#include "platform/runtime/VbError.h"

namespace pd::reports {

// The part after the semicolon formats negative values: 1234.5 prints as 1,234.50 and -1234.5 as
// (1,234.50).
const QString kAdaFormat = QStringLiteral("#,##0.00;(#,##0.00)");
const QString kWholeFormat = QStringLiteral("#,##0;(#,##0)");

namespace {

using report::Align;
using report::Control;
using report::Section;

constexpr double kPageWidth = 720;     // landscape letter within the margins
constexpr double kLineH = 11;
// The strip from 0 to 200 holds row names and footer captions, and figures start at its right
// edge. A field declared wider than that runs into the first column on lines that carry figures.
constexpr double kColumnsLeft = 200;

// The 520 units right of kColumnsLeft are shared out, capped at 70 a column. Seven columns would
// get 74.3 and are held to 70; eight get 65 and end exactly at the page edge, 200 + 8 * 65 = 720.
double columnWidth(size_t columns) {
    return columns == 0 ? 0 : std::min(70.0, (kPageWidth - kColumnsLeft) / static_cast<double>(columns));
}
double columnX(size_t i, size_t columns) { return kColumnsLeft + columnWidth(columns) * static_cast<double>(i); }

// Without a control name the control is called "txt" plus the field. Code that must find the
// control later depends on that name, so renaming a field renames its control too.
void addField(Section& s, const SummaryField& f) {
    const double y = f.y;
    const QString name = f.control.isEmpty() ? QStringLiteral("txt") + f.field : f.control;
    Control& c = s.addField(name, QRectF(f.x, y, f.width, kLineH), f.field);
    c.format = f.format;
    if (f.sum) c.aggregate = Control::Aggregate::Sum;
}

// The sums of every column's total field on one line of a section.
void addColumnSums(Section& s, const SummaryLayoutDecl& decl, double y, const QString& prefix) {
    for (size_t i = 0; i < decl.columns.size(); ++i) {
        const SummaryColumn& col = decl.columns[i];
        Control& c = s.addField(prefix + QString::number(i + 1),
                                QRectF(columnX(i, decl.columns.size()), y, columnWidth(decl.columns.size()) - 4, kLineH),
                                col.t, Align::Right);
        c.aggregate = Control::Aggregate::Sum;
        // The first format that is set wins: the column's total format, then its own, then the
        // layout's. A column given only a whole-number format therefore shows its sums without
        // decimals as well.
        c.format = !col.totalFormat.isEmpty() ? col.totalFormat : !col.format.isEmpty() ? col.format : decl.valueFormat;
        c.bold = true;
    }
}

}  // namespace

// The caption code looks sections up by these exact names and passes over one it cannot find, so a
// changed name leaves captions unfilled without an error.
void nameFormSections(report::Report& r) {
    r.orientation = QPageLayout::Landscape;
    r.reportHeader().name = QStringLiteral("Section2");
    r.pageHeader().name = QStringLiteral("Section1");
    r.detail().name = QStringLiteral("Section3");
    r.pageFooter().name = QStringLiteral("Sec45");
    r.reportFooter().name = QStringLiteral("Sect65");
}

// lblVersion starts empty and the title label holds a design text; both are filled just before
// printing. The second line ends at 16 + 11 = 27, inside the height of 30, and its middle from 200
// to 520 stays free for the E/H/T legend.
void addStandardFooter(Section& pf, const QString& titleLabel, const QString& pageCaption) {
    pf.height = 30;
    pf.addLine(QStringLiteral("lnFoot"), 0, 1, kPageWidth, 1);
    pf.addLabel(QStringLiteral("lblAgency"), QRectF(0, 4, 200, kLineH), QStringLiteral("Ostrevane"));
    pf.addLabel(titleLabel, QRectF(200, 4, 320, kLineH), QStringLiteral("Quorvane Software"), Align::Center);
    pf.addLabel(QStringLiteral("lblPage"), QRectF(540, 4, 180, kLineH), pageCaption, Align::Right);
    pf.addLabel(QStringLiteral("lblVersion"), QRectF(0, 16, 200, kLineH), QString());
    pf.addLabel(QStringLiteral("lblDateTime"), QRectF(540, 16, 180, kLineH), QStringLiteral("%d  %T"), Align::Right);
}

// The word count selects the form of an item. "A-1 KINDER RES_" gives RES_ELEM_KINDER,
// RES_HIGH_KINDER and RES_KINDER; "A-2 K AdaClass" gives AdaClassEK, AdaClassHK and AdaClassK. One
// word, more than four, or an unknown pattern goes to raise.
std::vector<SummaryColumn> columnsFrom(const QString& text) {
    std::vector<SummaryColumn> out;
    for (const QString& item : text.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        // SkipEmptyParts drops empty pieces but not blank ones. Texts joined from parts may end in
        // "; ", which leaves a single space here.
        if (item.trimmed().isEmpty()) continue;
        const QStringList w = item.simplified().split(QLatin1Char(' '));
        SummaryColumn c;
        c.caption = w.value(0);
        if (w.size() == 4) {
            c.e = w[1], c.h = w[2], c.t = w[3];
        } else if (w.size() == 3) {
            const QString& x = w[1];
            const QString& p = w[2];
            if (p == QLatin1String("ELEM_")) c.e = "ELEM_" + x, c.h = "HIGH_" + x, c.t = x;
            else if (p == QLatin1String("RES_")) c.e = "RES_ELEM_" + x, c.h = "RES_HIGH_" + x, c.t = "RES_" + x;
            else if (p == QLatin1String("NRES_")) c.e = "NRES_ELEM_" + x, c.h = "NRES_HIGH_" + x, c.t = "NRES_" + x;
            else if (p == QLatin1String("Elem")) c.e = x + "Elem", c.h = x + "High", c.t = x;
            else if (p.startsWith(QLatin1String("Ada"))) c.e = p + "E" + x, c.h = p + "H" + x, c.t = p + x;
            else raise(5, QStringLiteral("Unknown column pattern ") + p);
        } else if (w.size() == 2) {
            // Leaves e and h empty, so a two-word item suits line layouts only; a grid would bind
            // its E and H rows to no field.
            c.t = w[1];   // a line layout's single field
        } else {
            raise(5, QStringLiteral("Bad column declaration ") + item);
        }
        out.push_back(c);
    }
    return out;
}

std::unique_ptr<FormReport> makeSummaryLayout(const SummaryLayoutDecl& decl) {
    auto rpt = std::make_unique<FormReport>();
    rpt->fieldsTable = decl.table;
    report::Report& r = rpt->layout();
    nameFormSections(r);
    r.title = decl.name;
    const size_t n = decl.columns.size();
    const double cw = columnWidth(n);

    // Page header.
    Section& ph = r.pageHeader();
    ph.height = 70;
    {
        Control& f = ph.addLabel(QStringLiteral("lblFormName"), QRectF(0, 0, kPageWidth, 14), QString(), Align::Center);
        f.bold = true;
        f.fontSize = 11;
    }
    ph.addLabel(QStringLiteral("lblCountyName"), QRectF(0, 18, 300, kLineH), QString());
    ph.addLabel(QStringLiteral("lblDistrictName"), QRectF(0, 30, 380, kLineH), QString());
    ph.addLabel(QStringLiteral("lblCDS"), QRectF(400, 18, 50, kLineH), QStringLiteral("CDS CODE"));
    ph.addLabel(QStringLiteral("lblCountyID"), QRectF(452, 18, 18, kLineH), QString());
    ph.addLabel(QStringLiteral("lblDistrictID"), QRectF(472, 18, 40, kLineH), QString());
    ph.addLabel(QStringLiteral("lblSchoolID"), QRectF(514, 18, 90, kLineH), QString());
    ph.addLabel(QStringLiteral("lblcertkey"), QRectF(400, 30, 200, kLineH), QString());
    ph.addLabel(QStringLiteral("LBLPERIOD"), QRectF(620, 18, 100, kLineH), QString(), Align::Right);
    ph.addLabel(QStringLiteral("LBLFISCALYEAR"), QRectF(600, 30, 120, kLineH), QString(), Align::Right);
    ph.addLine(QStringLiteral("lnHead"), 0, 46, kPageWidth, 46);
    for (size_t i = 0; i < n; ++i) {
        Control& c = ph.addLabel(QStringLiteral("lblCol") + QString::number(i + 1),
                                 QRectF(columnX(i, n), 50, cw - 4, kLineH), decl.columns[i].caption, Align::Right);
        c.bold = true;
    }
    ph.addLine(QStringLiteral("lnCols"), 0, 64, kPageWidth, 64);

    // Groups.
    for (size_t g = 0; g < decl.groups.size(); ++g) {
        const SummaryGroup& grp = decl.groups[g];
        // Groups are added in declaration order, outermost first, under running names G1, G2 and
        // so on. The footer is fetched by that running name, and both sections then take the
        // declared names by which they can be hidden.
        Section& hdr = r.addGroup(QStringLiteral("G") + QString::number(g + 1), grp.key);
        Section* ftr = r.groupFooter(QStringLiteral("G") + QString::number(g + 1));
        hdr.name = grp.header;
        ftr->name = grp.footer;
        // A header with nothing to show takes no space, yet the group still exists and its footer
        // can still sum.
        hdr.height = grp.headerFields.empty() && !grp.headerSums ? 0 : 14;
        for (const SummaryField& f : grp.headerFields) addField(hdr, f);
        if (grp.headerSums) addColumnSums(hdr, decl, 2, QStringLiteral("Aggregate"));
        // Caption and footer fields share one line, and the caption covers 0 to 196, so a group
        // should declare one or the other.
        if (!grp.footerCaption.isEmpty() || grp.footerSums || !grp.footerFields.empty()) {
            ftr->height = 16;
            for (const SummaryField& f : grp.footerFields) addField(*ftr, f);
            if (!grp.footerCaption.isEmpty()) {
                Control& c = ftr->addLabel(QStringLiteral("lblFooter"), QRectF(0, 2, kColumnsLeft - 4, kLineH),
                                           grp.footerCaption);
                c.bold = true;
            }
            if (grp.footerSums) addColumnSums(*ftr, decl, 2, QStringLiteral("txtSum"));
        }
    }

    // Detail.
    Section& d = r.detail();
    d.visible = decl.detailVisible;
    for (const SummaryField& f : decl.detailFields) addField(d, f);
    if (decl.grid) {
        const char* rows[] = {"E", "H", "T"};
        for (int k = 0; k < 3; ++k) {
            // The rows stand at 2, 13 and 24. A detail field given y = 13 lines up with the H row.
            const double y = 2 + kLineH * k;
            d.addLabel(QStringLiteral("lbl") + QLatin1String(rows[k]), QRectF(kColumnsLeft - 16, y, 12, kLineH),
                       QLatin1String(rows[k]));
            for (size_t i = 0; i < n; ++i) {
                const SummaryColumn& col = decl.columns[i];
                const QString& field = k == 0 ? col.e : k == 1 ? col.h : col.t;
                Control& c = d.addField(QStringLiteral("txt") + QLatin1String(rows[k]) + QString::number(i + 1),
                                        QRectF(columnX(i, n), y, cw - 4, kLineH), field, Align::Right);
                c.format = col.format.isEmpty() ? decl.valueFormat : col.format;
                c.bold = k == 2;
            }
        }
        d.height = 2 + kLineH * 3 + 3;
    } else {
        for (size_t i = 0; i < n; ++i) {
            const SummaryColumn& col = decl.columns[i];
            Control& c = d.addField(QStringLiteral("txt") + QString::number(i + 1),
                                    QRectF(columnX(i, n), 2, cw - 4, kLineH), col.t, Align::Right);
            c.format = col.format.isEmpty() ? decl.valueFormat : col.format;
        }
        // A hidden detail collapses to nothing; the figures then have to come from group sums.
        d.height = decl.detailVisible && (n > 0 || !decl.detailFields.empty()) ? 14 : 0;
    }

    // Report footer.
    Section& rf = r.reportFooter();
    double y = 4;
    rf.addLine(QStringLiteral("lnTotal"), 0, 1, kPageWidth, 1);
    if (!decl.totalCaption.isEmpty()) {
        Control& c = rf.addLabel(QStringLiteral("lblGrandTotal"), QRectF(0, y, kColumnsLeft - 4, kLineH), decl.totalCaption);
        c.bold = true;
    }
    if (decl.grandTotals) addColumnSums(rf, decl, y, QStringLiteral("txtTotal"));
    // Legend lines start at 20 and step by 11. Four lines leave y at 64 and the section 66 high;
    // none leaves it 22 high.
    y += 16;
    for (int i = 0; i < decl.legend.size(); ++i, y += kLineH)
        rf.addLabel(QStringLiteral("lblLegend") + QString::number(i + 1), QRectF(0, y, kPageWidth, kLineH),
                    decl.legend[i]);
    rf.height = y + 2;

    // Page footer.
    Section& pf = r.pageFooter();
    addStandardFooter(pf, QStringLiteral("label13"), decl.pageCaption);
    if (decl.ehtLegend)
        pf.addLabel(QStringLiteral("lblLegend"), QRectF(200, 16, 320, kLineH),
                    QStringLiteral("E - Elementary   H - High  T - Total"), Align::Center);
    return rpt;
}

}  // namespace pd::reports
