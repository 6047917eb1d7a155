// The report catalog: names in any letter case, exact otherwise; the entries
// with layouts of another name; names without an entry; a fresh layout for
// every call; and every entry either made by a registered layout or owned by
// the part of the program that brings it.
#include "printing_fixture.h"

#include <QDir>
#include <QSet>

using namespace pd;

TEST(ReportCatalog, NamesResolveWithoutRegardToCaseButOtherwiseExactly) {
    struct Case {
        const char* name;
        const char* layout;   // nullptr: no entry
    };
    const Case cases[] = {
        {"ATT_SD", "rptATT_SD"},
        {"att_sd", "rptATT_SD"},
        {"Att_Sd", "rptATT_SD"},
        {"ATT_SD ", nullptr},
        {"ATT_CS_BG_U", "rptATT_CS_BG_U_11"},
        {"ATTCSBGCOEADA", "rptAttCoeBgADA"},
        {"rptcertpage", "rptCertPage"},
        {"TruvLeaNotes", "rptTruvLeaNotes"},
        {"TAX", "rptTax"},
        {"TAXMISC", "rptTaxMisc"},
        {"SENPSLCIESTIMATEREPORT", "rptSeNpsLciMainSummary"},
        {"SENPSLCIESTIMATEREPORTSUMMARY2", "rptSeNpsLciEstimateSummary2"},
        {"brlsdrlada", "rptBrlSdRlada"},
        {"DistRevLt", "rptDistRevLt"},
        {"INFANTFUNDINGJUSTIFICATION", "rptInfantFundingJustification"},
        {"SENPSLCI", nullptr},
        {"SECOSTPOOL", nullptr},
        {"SelpaCopy", nullptr},
    };
    for (const Case& c : cases) {
        const ReportCatalogEntry* e = reportCatalogEntry(c.name);
        if (!c.layout) {
            EXPECT_EQ(e, nullptr) << c.name;
            EXPECT_EQ(GetReport(c.name), nullptr) << c.name;
        } else {
            ASSERT_NE(e, nullptr) << c.name;
            EXPECT_EQ(e->layout, c.layout) << c.name;
        }
    }
}

TEST(ReportCatalog, EveryEntryHasALayoutOrTheFamilyThatBringsIt) {
    QSet<QString> names;
    const QDir src(test::sourceDir() + "/src");
    for (const ReportCatalogEntry& e : reportCatalog()) {
        EXPECT_FALSE(names.contains(e.name)) << e.name.toStdString();
        names.insert(e.name);
        EXPECT_EQ(e.name, e.name.toUpper());
        EXPECT_TRUE(e.layout.startsWith("rpt")) << e.name.toStdString();
        if (reportLayoutRegistered(e.layout)) continue;
        // Not yet registered: its owner is a part of the program's layout.
        EXPECT_FALSE(e.owner.isEmpty()) << e.name.toStdString();
        EXPECT_TRUE(QStringList({"batch", "exchange", "main_window"}).contains(e.owner) || e.owner.startsWith("forms/"))
            << e.name.toStdString() << " " << e.owner.toStdString();
    }
    EXPECT_GE(names.size(), 76);
}

TEST(ReportCatalog, EachCallMakesAFreshLayoutNamedAsTheEntry) {
    auto a = GetReport("ATT_SD");
    auto b = GetReport("att_sd");
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    EXPECT_NE(a.get(), b.get());
    EXPECT_EQ(a->Name, "rptATT_SD");
    EXPECT_NE(dynamic_cast<rptATT_SD*>(a.get()), nullptr);
    // A layout a family registers later is found by its entry; an entry whose
    // layout no family has registered gives none. Two entries without layouts
    // in this build stand for them.
    std::vector<const ReportCatalogEntry*> open;
    for (const ReportCatalogEntry& e : reportCatalog())
        if (!reportLayoutRegistered(e.layout)) open.push_back(&e);
    ASSERT_GE(open.size(), 2u);
    registerReportLayout(open[0]->layout, [] { return std::make_unique<FormReport>(); });
    auto late = GetReport(open[0]->name.toLower());
    ASSERT_NE(late, nullptr);
    EXPECT_EQ(late->Name, open[0]->layout);
    EXPECT_EQ(GetReport(open[1]->name), nullptr);
    registerReportLayout(open[0]->layout, {});
}
