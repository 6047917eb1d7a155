// Every printout of the report catalog prints what its rows hold: each layout
// is bound to two rows whose numbers hold decimals beyond every mask (5,000.5
// and 1,250.75), rendered, and every number it prints is read back: a form's
// line prints its row's value, and on every layout a printed total (a field
// the layout declares as the sum of a column over its rows) equals the sum of
// the lines printed above it. A layout that rounds a held 5,000.5 to "5,001"
// fails here by name.
#include "printing_fixture.h"

#include "platform/runtime/HeldDisplay.h"
#include "MoneyFields.h"
#include "forms/nps_lci/rptSeNpsLciFormSummary.h"
#include "printing/ReportCatalog.h"
#include "revenue_reports/rptWorksheet.h"

#include <QMap>
#include <QSet>
#include <cmath>

using namespace pd;
using test::PrintingTest;

namespace {

constexpr double kFirst = 5000.5, kSecond = 1250.75;

bool decimalType(int type) {
    // Single, Double, Currency, Decimal, Numeric.
    return type == 4 || type == 5 || type == 6 || type == 14 || type == 131;
}
// Keys and kinds of rows (ids, TYPE, FORM_NO) are no amounts: 1.
bool keyColumn(const QString& name) {
    const QString n = name.toUpper();
    return n == "TYPE" || n == "FORM_NO" || n.endsWith("_ID");
}
bool wholeType(int type) { return type == 2 || type == 3 || type == 11 || type == 16 || type == 17 || type == 20; }

// Whether the layout prints a total of the column over its rows.
bool summed(report::Report& layout, const QString& column) {
    for (report::Section* s : layout.sections())
        for (const report::Control& c : s->controls)
            if (c.kind == report::Control::Kind::Field && c.aggregate == report::Control::Aggregate::Sum &&
                c.dataField.compare(column, Qt::CaseInsensitive) == 0)
                return true;
    return false;
}

class HeldDecimalsTest : public PrintingTest {
protected:
    // Two rows of the form's table (and of every further column the layout
    // binds), numbers holding decimals, ids 1 and 2, other whole columns 1,
    // texts "x", the columns the layout groups by a value of each row's own.
    db::RecordsetPtr rowsFor(const QString& table, report::Report& layout, QSet<QString>* numeric) {
        std::vector<db::FieldInfo> fields;
        QSet<QString> seen;
        db::Recordset shape;
        try {
            shape.open("SELECT * FROM " + table + " WHERE 0", conn());
            for (int i = 0; i < shape.fieldCount(); ++i) {
                fields.push_back(shape.fieldInfo(i));
                seen.insert(shape.fieldInfo(i).name.toUpper());
            }
        } catch (const VbError&) {
        }
        for (report::Section* s : layout.sections())
            for (const report::Control& c : s->controls)
                if (c.kind == report::Control::Kind::Field && !c.dataField.isEmpty() &&
                    !seen.contains(c.dataField.toUpper())) {
                    // A column of the layout's own: a number where the layout
                    // sums it (its rows come from another table or query), else
                    // text (a heading it makes).
                    db::FieldInfo f;
                    f.name = c.dataField;
                    f.type = summed(layout, c.dataField) ? 5 : 202;
                    fields.push_back(f);
                    seen.insert(c.dataField.toUpper());
                }
        // Each row a group of its own, as each district's row is on paper: a
        // group's footer prints with its one row. A key the layout's query
        // makes (not a column of the table) is text.
        QSet<QString> groups;
        for (report::Section* s : layout.sections()) {
            if (s->groupField.isEmpty()) continue;
            groups.insert(s->groupField.toUpper());
            if (seen.contains(s->groupField.toUpper())) continue;
            db::FieldInfo f;
            f.name = s->groupField;
            f.type = 202;
            fields.push_back(f);
            seen.insert(s->groupField.toUpper());
        }
        auto rs = db::Recordset::fabricate(fields);
        std::int32_t n = 0;
        for (double v : {kFirst, kSecond}) {
            ++n;
            std::vector<Variant> row;
            for (const db::FieldInfo& f : fields) {
                const bool group = groups.contains(f.name.toUpper());
                if (decimalType(f.type) && !keyColumn(f.name) && !group) {
                    row.push_back(Variant(v));
                    numeric->insert(f.name.toUpper());
                } else if (wholeType(f.type) || keyColumn(f.name) || (group && decimalType(f.type))) {
                    // Each row an LEA of its own (ids 1 and 2).
                    row.push_back(Variant(group || f.name.toUpper().endsWith("_ID") ? n : std::int32_t(1)));
                } else if (group) {
                    row.push_back(Variant(QStringLiteral("x%1").arg(n)));
                } else if (f.type == 7) {
                    row.push_back(Variant::null());
                } else {
                    row.push_back(Variant(QStringLiteral("x")));
                }
            }
            rs->appendRow(row);
        }
        rs->moveFirst();
        return rs;
    }
};

bool near(double a, double b) { return std::fabs(a - b) < 1e-6; }

// The decimals a printed number shows.
int shownDecimals(const QString& text) {
    const qsizetype point = text.indexOf(u'.');
    if (point < 0) return 0;
    int n = 0;
    for (qsizetype i = point + 1; i < text.size() && text.at(i).isDigit(); ++i) ++n;
    return n;
}

}  // namespace

// The totals a layout declares: its fields that sum a column over the rows
// of a group or of the whole report, in the footers that print them.
QStringList declaredTotals(report::Report& layout, const QSet<QString>& numeric) {
    QStringList out;
    for (report::Section* s : layout.sections()) {
        if (s->kind != report::SectionKind::GroupFooter && s->kind != report::SectionKind::ReportFooter) continue;
        for (const report::Control& c : s->controls)
            if (c.kind == report::Control::Kind::Field && c.visible && s->visible &&
                c.aggregate == report::Control::Aggregate::Sum && numeric.contains(c.dataField.toUpper()))
                out << s->name + "." + c.name;
    }
    return out;
}

TEST_F(HeldDecimalsTest, EveryPrintoutPrintsTheDecimalsItsRowsHoldAndItsTotalsAddUp) {
    // The computed worksheets' layouts, made by the catalog like the forms'.
    rptWorksheet::registerLayouts();
    QStringList checked, faults, unmade;
    QMap<QString, QStringList> declared;   // layout -> its totals over columns of numbers
    QSet<QString> totalled;                // the layouts whose printed totals were added up
    QSet<QString> moneyPrinted;            // the layouts whose money fields printed cents
    std::vector<ReportCatalogEntry> printouts = reportCatalog();
    // The NPS/LCI form's summary, which the print driver makes by its layout
    // name (registered again: a driver test stands a layout of its own in).
    registerReportLayout("rptSeNpsLciFormSummary", [] { return std::make_unique<rptSeNpsLciFormSummary>(); });
    printouts.push_back({"SENPSLCI", "rptSeNpsLciFormSummary", "forms/nps_lci"});
    for (const ReportCatalogEntry& e : printouts) {
        const bool form = e.owner.startsWith("forms/");
        std::unique_ptr<FormReport> rpt =
            reportCatalogEntry(e.name) ? GetReport(e.name) : makeReportLayout(e.layout);
        if (!rpt) {
            // Made by the parts of the program that print them (the
            // certification page, the LEA notes), which print no form's rows.
            if (form) unmade << e.layout;
            continue;
        }
        QSet<QString> numeric;
        db::RecordsetPtr rows = rowsFor(e.name, rpt->layout(), &numeric);
        try {
            rpt->bind(*rows);
            rpt->layout().renderToPdf(dir.file(e.layout + ".pdf"));
        } catch (const VbError& err) {
            faults << e.layout + ": " + err.description();
            continue;
        }
        if (const QStringList totals = declaredTotals(rpt->layout(), numeric); !totals.isEmpty())
            declared[e.layout] = totals;
        // The printed number of every field bound to a column that holds
        // decimals, and every printed total against the lines printed since
        // the last total of its group level (a report total: all of them).
        QMap<QString, double> sinceGroupTotal, all;   // column -> the sum of its printed lines
        int numbers = 0;
        for (const report::DrawnText& d : rpt->layout().lastRender()) {
            const report::Section* s = rpt->layout().section(d.section);
            const report::Control* c = rpt->layout().control(d.section, d.control);
            if (!s || !c || c->kind != report::Control::Kind::Field) continue;
            double v = 0.0;
            if (!vb::shownNumber(d.text, &v)) continue;
            const QString column = c->dataField.toUpper();
            if (c->aggregate == report::Control::Aggregate::Sum) {
                // A total above its lines (a header's) is judged by the one below them.
                if (s->kind == report::SectionKind::GroupHeader || s->kind == report::SectionKind::ReportHeader) continue;
                if (!numeric.contains(column)) continue;   // a total of texts the layout makes
                const bool group = s->kind == report::SectionKind::GroupFooter;
                const double lines = group ? sinceGroupTotal.value(column) : all.value(column);
                if (group) sinceGroupTotal[column] = 0;
                totalled.insert(e.layout);
                if (!near(v, lines))
                    faults << QString("%1: the total %2 printed \"%3\" over lines that add to %4")
                                  .arg(e.layout, c->name, d.text, vb::str(Variant(lines)));
                continue;
            }
            // A layout that prints texts of its own binds them as text, under
            // the names of the columns that hold the numbers.
            if (!numeric.contains(column)) continue;
            // Money shows its cents in twos: 5,000.50, never 5,000.5 (a mask
            // of more decimals shows them; a line said to be rounded rounds).
            if (c->held != vb::HeldDecimals::Rounded && test::printsMoney(e.name, *s, *c)) {
                moneyPrinted.insert(e.layout);
                const int mask = shownDecimals(vb::format(Variant(1.0), c->format));
                if (shownDecimals(d.text) != std::max(2, mask))
                    faults << QString("%1: the money field %2 printed \"%3\"").arg(e.layout, c->name, d.text);
            }
            ++numbers;
            sinceGroupTotal[column] += v;
            all[column] += v;
            // A worksheet's lines may say they are rounded ("Rounded to Whole
            // Number"): only a form's line must print its row's value whole.
            if (form && !near(v, kFirst) && !near(v, kSecond))
                faults << QString("%1: %2 printed \"%3\" for a row holding %4 or %5")
                              .arg(e.layout, c->name, d.text, vb::str(Variant(kFirst)), vb::str(Variant(kSecond)));
        }
        if (form && numbers > 0) checked << e.layout;
    }
    EXPECT_TRUE(faults.isEmpty()) << faults.join('\n').toStdString();
    EXPECT_TRUE(unmade.isEmpty()) << "form layouts the catalog names but does not make: " << unmade.join(", ").toStdString();
    // Every layout that declares a total over a column of numbers printed it
    // and had it added up.
    QStringList unchecked;
    for (auto it = declared.cbegin(); it != declared.cend(); ++it)
        if (!totalled.contains(it.key())) unchecked << it.key() + " (" + it.value().join(", ") + ")";
    EXPECT_TRUE(unchecked.isEmpty()) << "declared totals that printed no number: " << unchecked.join("; ").toStdString();
    // Among them totals over rows of the form's own table (the tax
    // allocation's, the charter basic aid's), over rows of another (the
    // small schools' summary, the infant funding allocation's per district)
    // and a worksheet's.
    for (const char* layout : {"rptSpEdTaxAlloc", "rptCS_BA", "rptBRL_SD_NSES_ADASUMMARY_11",
                               "rptInfantFundingAllocation", "rptSeNpsLciEstimateSummary2"})
        EXPECT_TRUE(totalled.contains(layout)) << layout << "; totalled: " << QStringList(totalled.values()).join(", ").toStdString();
    // The printouts whose lines print bound numbers are all checked; among
    // them those that print hours and ADA texts of their own.
    // Money fields printed in cents: typed in dollars on their forms, or
    // printed beside a "$".
    for (const char* layout : {"rptTax", "rptTaxMisc", "rptSeNpsLciFormSummary", "rptSpEdTaxAlloc",
                               "rptDistrictLimitK12", "rptInfantFundingAllocation"})
        EXPECT_TRUE(moneyPrinted.contains(layout)) << layout << "; money printed: "
                                                   << QStringList(moneyPrinted.values()).join(", ").toStdString();
    for (const char* layout : {"rptATT_SD", "rptAttCoe", "rptSciCs", "rptATT_CS_BG_U_11", "rptDistrictLimitK12",
                               "rptCountyRevenueLimitFormO", "rptAttCsBgCoe", "rptInfantFundingAllocation"})
        EXPECT_TRUE(checked.contains(layout)) << layout << " printed no number of its rows; checked: "
                                              << checked.join(", ").toStdString();
}
