// Every form printout of the report catalog prints what its rows hold: each
// layout is bound to two rows whose numbers hold decimals beyond every mask
// (5,000.5 and 1,250.25), rendered, and every number it prints is read back:
// a line prints its row's value, and a printed total (a sum over its rows)
// equals the sum of the lines printed above it. A layout that rounds a held
// 5,000.5 to "5,001" fails here by name.
#include "printing_fixture.h"

#include "platform/runtime/HeldDisplay.h"

#include <QMap>
#include <QSet>
#include <cmath>

using namespace pd;
using test::PrintingTest;

namespace {

constexpr double kFirst = 5000.5, kSecond = 1250.25;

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

class HeldDecimalsTest : public PrintingTest {
protected:
    // Two rows of the form's table (and of every further column the layout
    // binds), numbers holding decimals, whole columns 1, texts "x".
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
                    // A column of the layout's own (a heading it makes): text.
                    db::FieldInfo f;
                    f.name = c.dataField;
                    f.type = 202;
                    fields.push_back(f);
                    seen.insert(c.dataField.toUpper());
                }
        auto rs = db::Recordset::fabricate(fields);
        for (double v : {kFirst, kSecond}) {
            std::vector<Variant> row;
            for (const db::FieldInfo& f : fields) {
                if (decimalType(f.type) && !keyColumn(f.name)) {
                    row.push_back(Variant(v));
                    numeric->insert(f.name.toUpper());
                } else if (wholeType(f.type) || keyColumn(f.name)) {
                    row.push_back(Variant(std::int32_t(1)));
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

}  // namespace

TEST_F(HeldDecimalsTest, EveryFormPrintoutPrintsTheDecimalsItsRowsHoldAndItsTotalsAddUp) {
    QStringList checked, faults;
    QSet<QString> totalled;   // the layouts whose printed totals were added up
    for (const ReportCatalogEntry& e : reportCatalog()) {
        if (!e.owner.startsWith("forms/")) continue;
        std::unique_ptr<FormReport> rpt = GetReport(e.name);
        ASSERT_NE(rpt, nullptr) << e.name.toStdString();
        QSet<QString> numeric;
        db::RecordsetPtr rows = rowsFor(e.name, rpt->layout(), &numeric);
        try {
            rpt->bind(*rows);
            rpt->layout().renderToPdf(dir.file(e.layout + ".pdf"));
        } catch (const VbError& err) {
            faults << e.layout + ": " + err.description();
            continue;
        }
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
            ++numbers;
            sinceGroupTotal[column] += v;
            all[column] += v;
            if (!near(v, kFirst) && !near(v, kSecond))
                faults << QString("%1: %2 printed \"%3\" for a row holding %4 or %5")
                              .arg(e.layout, c->name, d.text, vb::str(Variant(kFirst)), vb::str(Variant(kSecond)));
        }
        if (numbers > 0) checked << e.layout;
    }
    EXPECT_TRUE(faults.isEmpty()) << faults.join('\n').toStdString();
    // Totals over rows: the tax allocation's and the charter basic aid's.
    for (const char* layout : {"rptSpEdTaxAlloc", "rptCS_BA"})
        EXPECT_TRUE(totalled.contains(layout)) << layout << "; totalled: " << QStringList(totalled.values()).join(", ").toStdString();
    // The printouts whose lines print bound numbers are all checked; among
    // them those that print hours and ADA texts of their own.
    for (const char* layout : {"rptATT_SD", "rptAttCoe", "rptSciCs", "rptATT_CS_BG_U_11", "rptDistrictLimitK12",
                               "rptCountyRevenueLimitFormO", "rptAttCsBgCoe", "rptInfantFundingAllocation"})
        EXPECT_TRUE(checked.contains(layout)) << layout << " printed no number of its rows; checked: "
                                              << checked.join(", ").toStdString();
}
