// The report layer's banded layout: field formats through the runtime's
// Format, sums in group and report footers, page breaks before and after a
// section, and child rows listed under a group's header. One layout pass
// feeds every device; these checks read what the last render drew.
#include "TestSupport.h"

#include "platform/db/Recordset.h"
#include "platform/report/Report.h"

#include <gtest/gtest.h>

using namespace pd;
using report::Control;
using report::Report;

namespace {

db::RecordsetPtr rowsOf(const std::vector<std::tuple<QString, QString, Variant>>& data) {
    std::vector<db::FieldInfo> fields(3);
    fields[0].name = "GRP";
    fields[0].type = 202;
    fields[1].name = "NAME";
    fields[1].type = 202;
    fields[2].name = "AMT";
    fields[2].type = 5;   // double
    auto rs = db::Recordset::fabricate(std::move(fields));
    for (const auto& [g, n, a] : data) rs->appendRow({Variant(g), Variant(n), a});
    rs->moveFirst();
    return rs;
}

// A report grouped by GRP: the group's name in its header, each row's amount
// in the detail, the group's sum in its footer and the report's in the footer.
struct GroupedReport {
    explicit GroupedReport(db::Recordset* rows) {
        r.pageHeader().height = 20;
        r.pageHeader().addLabel("lblPage", {0, 0, 200, 12}, "Page %p of %P");
        auto& header = r.addGroup("Grp", "GRP");
        header.height = 14;
        header.addField("txtGrp", {0, 0, 100, 12}, "GRP");
        r.detail().height = 14;
        r.detail().addField("txtName", {0, 0, 100, 12}, "NAME");
        r.detail().addField("txtAmt", {100, 0, 100, 12}, "AMT").format = "#,##0.00;(#,##0.00)";
        auto* footer = r.groupFooter("Grp");
        footer->height = 14;
        Control& sum = footer->addField("txtGrpSum", {100, 0, 100, 12}, "AMT");
        sum.aggregate = Control::Aggregate::Sum;
        sum.format = "#,##0.00;(#,##0.00)";
        r.reportFooter().height = 14;
        Control& total = r.reportFooter().addField("txtTotal", {100, 0, 100, 12}, "AMT");
        total.aggregate = Control::Aggregate::Sum;
        total.format = "Total #,##0";
        r.setDataSource(rows);
    }
    int render(const QString& pdf) { return r.renderToPdf(pdf); }
    Report r;
};

}  // namespace

TEST(ReportLayer, FieldsShowTheirFormatAndFootersTheSumsOfTheirGroup) {
    test::TempDir dir;
    auto rows = rowsOf({{"A", "one", Variant(1234.5)},
                        {"A", "two", Variant(-0.25)},
                        {"A", "none", Variant::null()},   // Null adds nothing and prints nothing
                        {"B", "three", Variant(2000.0)}});
    GroupedReport g(rows.get());
    EXPECT_EQ(g.render(dir.file("r.pdf")), 1);
    const QStringList drawn = g.r.drawnTexts();
    // Header, rows, footer of each group in order; the report total last.
    const QStringList expected = {"Page 1 of 1", "A",     "one",      "1,234.50", "two", "(0.25)", "none",
                                  "1,234.25",    "B",     "three",    "2,000.00", "2,000.00", "Total 3,234"};
    EXPECT_EQ(drawn, expected);
}

TEST(ReportLayer, AGroupWithOnlyNullValuesHasAnEmptySum) {
    test::TempDir dir;
    auto rows = rowsOf({{"A", "x", Variant::null()}});
    GroupedReport g(rows.get());
    g.render(dir.file("r.pdf"));
    for (const auto& t : g.r.lastRender()) EXPECT_NE(t.control, "txtGrpSum") << t.text.toStdString();
}

TEST(ReportLayer, PageBreaksBeforeAndAfterSections) {
    test::TempDir dir;
    auto rows = rowsOf({{"A", "a1", Variant(1.0)}, {"A", "a2", Variant(2.0)}, {"B", "b1", Variant(3.0)}});
    struct Case {
        const char* what;
        bool headerBefore, detailAfter;
        int pages;
        QString firstOnPage2;
    };
    const Case cases[] = {
        {"no breaks", false, false, 1, {}},
        {"each group on a new page", true, false, 2, "B"},
        {"a page after each row", false, true, 4, "a2"},
    };
    for (const Case& c : cases) {
        GroupedReport g(rows.get());
        g.r.groupHeader("Grp")->newPageBefore = c.headerBefore;
        g.r.detail().newPageAfter = c.detailAfter;
        EXPECT_EQ(g.render(dir.file("p.pdf")), c.pages) << c.what;
        if (c.pages > 1) {
            const QStringList page2 = g.r.drawnTexts(2);
            ASSERT_GE(page2.size(), 2) << c.what;
            EXPECT_EQ(page2[0], QString("Page 2 of %1").arg(c.pages)) << c.what;
            EXPECT_EQ(page2[1], c.firstOnPage2) << c.what;
        }
    }
}

TEST(ReportLayer, ChildRowsFollowTheHeaderOfTheirGroup) {
    test::TempDir dir;
    auto parents = rowsOf({{"C1", "first", Variant(1.0)}, {"C2", "second", Variant(2.0)}, {"C3", "third", Variant(3.0)}});
    // Child rows in their own order, linked by GRP; C3 has none, X belongs to no group.
    auto children = rowsOf({{"C2", "c2-a", Variant(10.0)},
                            {"C1", "c1-a", Variant(20.0)},
                            {"X", "orphan", Variant(30.0)},
                            {"C2", "c2-b", Variant(40.0)}});
    Report r;
    auto& header = r.addGroup("Cert", "GRP");
    header.height = 14;
    header.addField("txtGrp", {0, 0, 100, 12}, "GRP");
    auto& child = r.addChildRows("Cert", "Forms", children.get(), "GRP", "GRP");
    child.height = 14;
    child.addField("txtForm", {20, 0, 100, 12}, "NAME");
    child.addField("txtAmt", {120, 0, 100, 12}, "AMT").format = "0.0";
    r.detail().height = 14;
    r.detail().addField("txtName", {0, 0, 100, 12}, "NAME");
    r.setDataSource(parents.get());
    r.renderToPdf(dir.file("c.pdf"));
    const QStringList expected = {"C1",     "c1-a", "20.0", "first", "C2",    "c2-a",
                                  "10.0",   "c2-b", "40.0", "second", "C3",   "third"};
    EXPECT_EQ(r.drawnTexts(), expected);
    EXPECT_EQ(r.section("forms"), &child);
    EXPECT_NE(r.control("Forms", "txtForm"), nullptr);
}
