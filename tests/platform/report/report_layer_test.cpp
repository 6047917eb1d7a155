// The report layer's banded layout: field formats through the runtime's
// Format, sums in group and report footers, page breaks before and after a
// section, and child rows listed under a group's header. One layout pass
// feeds every device; these checks read what the last render drew.
#include "ReportLayoutCheck.h"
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

namespace {

// A page of 200 points with a 20-point page header and footer, one detail
// band per row: a label and a growing text field (NAME) under it.
struct TallBandReport {
    explicit TallBandReport(db::Recordset* rows) {
        r.pageSize = QPageSize(QSizeF(300, 272), QPageSize::Point);
        r.margins = QMarginsF(36, 36, 36, 36);
        r.pageHeader().height = 20;
        r.pageHeader().addLabel("lblPage", {0, 0, 200, 12}, "Page %p of %P");
        r.pageFooter().height = 20;
        r.pageFooter().addLabel("lblFoot", {0, 4, 200, 12}, "footer");
        r.detail().height = 30;
        r.detail().addLabel("lblTitle", {0, 0, 200, 12}, "Title");
        r.detail().addField("txtText", {0, 14, 200, 12}, "NAME").canGrow = true;
        r.setDataSource(rows);
    }
    // What a control drew, in order.
    std::vector<report::DrawnText> of(const QString& control) const {
        std::vector<report::DrawnText> drawn;
        for (const report::DrawnText& t : r.lastRender())
            if (t.control == control) drawn.push_back(t);
        return drawn;
    }
    Report r;
};

QString numberedLines(int n, const QString& sep = "\r\n") {
    QStringList l;
    for (int i = 1; i <= n; ++i) l << QString("line %1").arg(i);
    return l.join(sep);
}

}  // namespace

TEST(ReportLayer, ABandTallerThanAPageGoesOnOverTheNextPagesUnderTheirHeaders) {
    test::TempDir dir;
    const QString words = QString("word ").repeated(400).trimmed();   // wraps onto many lines
    struct Case {
        const char* what;
        QString text;
    };
    const Case cases[] = {
        {"150 lines", numberedLines(150)},
        {"lines ending in a break", numberedLines(40) + "\r\n"},
        {"a wrapping paragraph", words},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto rows = rowsOf({{"A", c.text, Variant(1.0)}, {"B", "short", Variant(2.0)}});
        TallBandReport t(rows.get());
        const int pages = t.r.renderToPdf(dir.file("tall.pdf"));
        ASSERT_GT(pages, 2);
        // Every line printed once, in order, one piece a page: the pieces put
        // together give the text. The second row's band follows.
        const std::vector<report::DrawnText> text = t.of("txtText");
        ASSERT_GE(text.size(), 3u);
        QString joined;
        for (size_t i = 0; i + 1 < text.size(); ++i) {
            EXPECT_EQ(text[i].page, static_cast<int>(i) + 1);
            joined += text[i].text;
        }
        EXPECT_EQ(joined, c.text);
        EXPECT_EQ(text.back().text, "short");
        // The label above the text prints once, on the first page.
        ASSERT_EQ(t.of("lblTitle").size(), 2u);
        EXPECT_EQ(t.of("lblTitle")[0].page, 1);
        for (int p = 1; p <= pages; ++p)
            EXPECT_EQ(t.r.drawnTexts(p).front(), QString("Page %1 of %2").arg(p).arg(pages));
        // Nothing runs into the page header or footer.
        EXPECT_TRUE(test::printoutLayoutFaults(t.r).isEmpty()) << test::printoutLayoutFaults(t.r).join('\n').toStdString();
    }
}

TEST(ReportLayer, ListsSideBySideInATallBandBreakAtTheSameLine) {
    test::TempDir dir;
    Report r;
    r.pageSize = QPageSize(QSizeF(300, 272), QPageSize::Point);
    r.margins = QMarginsF(36, 36, 36, 36);
    r.pageFooter().height = 20;
    r.pageFooter().addLabel("lblFoot", {0, 4, 200, 12}, "footer");
    report::Section& f = r.reportFooter();
    f.height = 40;
    f.addLabel("lblNames", {0, 10, 120, 12}, numberedLines(60)).canGrow = true;
    f.addLabel("lblAmounts", {130, 10, 60, 12}, numberedLines(60, "\n").replace("line", "$")).canGrow = true;
    // A total placed under the lists, and a rule under it.
    f.addLabel("lblTotal", {0, 760, 120, 12}, "Total");
    f.addLine("lnTotal", 0, 774, 200, 774);
    r.renderToPdf(dir.file("lists.pdf"));
    ASSERT_GT(r.pageCount(), 2);
    int names = 0;
    for (int p = 1; p <= r.pageCount(); ++p) {
        QStringList pieces;
        QList<double> tops;
        for (const report::DrawnText& t : r.lastRender())
            if (t.page == p && t.control.startsWith("lbl") && t.section == f.name && t.control != "lblTotal") {
                pieces << t.text;
                tops << t.rect.top();
            }
        if (pieces.isEmpty()) continue;
        ASSERT_EQ(pieces.size(), 2) << "page " << p;
        // Both lists hold the same lines of the page, side by side.
        EXPECT_EQ(pieces[0].count("line"), pieces[1].count("$")) << "page " << p;
        EXPECT_DOUBLE_EQ(tops[0], tops[1]);
        names += pieces[0].count("line");
    }
    EXPECT_EQ(names, 60);
    const QStringList last = r.drawnTexts(r.pageCount());
    EXPECT_TRUE(last.contains("Total")) << last.join('|').toStdString();
    EXPECT_TRUE(test::printoutLayoutFaults(r).isEmpty()) << test::printoutLayoutFaults(r).join('\n').toStdString();
}
