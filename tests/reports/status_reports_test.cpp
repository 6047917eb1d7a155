// The forms status report (its column rules and crosstab) and the
// certification exception report (YES/NO answers, one LEA a page, scopes).
#include "reports_fixture.h"

#include "reports/StatusReports.h"

#include <QFileInfo>
#include <QHash>
#include <QPrinter>
#include <algorithm>
#include <map>
#include <set>

namespace pd::test {
namespace {

using reports::applyStatusColumnRules;
using reports::makeStatusLayout;

class StatusTest : public ReportsTest {
protected:
    void addStatus(int formNo, int district, int school, int period, int records) {
        conn().execute("INSERT OR REPLACE INTO LEA_FORMS_STATUS (FORM_NO, COUNTY_ID, SCHOOL_DISTRICT_ID, SCHOOL_ID, FISCAL_YEAR, "
                       "PERIOD_ID, NUM_RECORD) VALUES (?, 99, ?, ?, 2002, ?, ?)",
                       {formNo, district, school, period, records});
    }
    void addNotes(int district, int school, const Variant& q1, const Variant& q2, const QString& name) {
        conn().execute("INSERT INTO TruvLeaNotes (County_id, School_District_id, SCHOOL_ID, Fiscal_Year, period_id, "
                       "SCHOOL_DISTRICT_NAME, SCHOOL_NAME, Qn1, Qn2, Qn3, Qn4, Qn1Comments) "
                       "VALUES (99, ?, ?, 2002, 1, ?, ?, ?, ?, 1, NULL, 'a comment')",
                       {district, school, name, school ? name + " school" : QString(), q1, q2});
    }
};

TEST_F(StatusTest, ColumnRulesBindOrHideTheBoxes) {
    // Bound form column per box ("" unbound), "-" hidden.
    const struct {
        long schools;
        int period;
        bool p2, annual;
        const char* txt24;
        const char* txt48;
        const char* txt45;
        const char* txtROCP;
        const char* txt28;
        const char* txtHighRisk;
    } cases[] = {
        {1, 1, false, false, "-", "-", "-", "COL11", "COL8", "COL9"},
        {0, 2, false, false, "COL4", "-", "-", "COL11", "COL8", "COL9"},
        {2, 1, false, false, "-", "COL17", "COL12", "COL11", "COL8", "COL9"},
        {2, 3, false, false, "-", "-", "COL12", "COL11", "COL8", "COL9"},
        {2, 2, true, false, "COL4", "COL17", "COL12", "COL11", "-", "-"},
        {2, 2, false, true, "-", "-", "COL12", "COL11", "COL8", "COL9"},
    };
    for (const auto& c : cases) {
        auto rpt = makeStatusLayout();
        applyStatusColumnRules(*rpt, c.schools, c.period, c.p2, c.annual);
        auto state = [&](const char* box) {
            const report::Control* ctl = rpt->control("Section1", box);
            return !ctl->visible ? QString("-") : ctl->dataField;
        };
        const QString where = QString("schools %1 period %2").arg(c.schools).arg(c.period);
        EXPECT_EQ(state("txt24"), c.txt24) << where.toStdString();
        EXPECT_EQ(state("txt48"), c.txt48) << where.toStdString();
        EXPECT_EQ(state("txt45"), c.txt45) << where.toStdString();
        EXPECT_EQ(state("txtROCP"), c.txtROCP) << where.toStdString();
        EXPECT_EQ(state("txt28"), c.txt28) << where.toStdString();
        EXPECT_EQ(state("txtHighRisk"), c.txtHighRisk) << where.toStdString();
        EXPECT_EQ(state("txt21"), "COL1");
    }
}

// In the P-2 corrections exactly the columns of forms 27 and 28 of the form
// catalog are left out, whatever their boxes are named.
TEST_F(StatusTest, P2CorrectionsHideTheColumnsOfForms27And28) {
    auto rpt = makeStatusLayout();
    applyStatusColumnRules(*rpt, 2, 2, true, false);
    int hidden = 0;
    for (const reports::StatusColumn& col : reports::statusColumns()) {
        bool of27or28 = false;
        for (const char* form : col.forms) {
            const long number =
                conn().scalar("SELECT FORM_NO FROM QTV_TRUV_FORMS WHERE FORM_NAME = ?", {QString(form)}).toLong();
            of27or28 = of27or28 || number == 27 || number == 28;
        }
        const report::Control* ctl = rpt->control("Section1", col.box);
        ASSERT_NE(ctl, nullptr) << col.box;
        EXPECT_EQ(!ctl->visible, of27or28) << col.box;
        hidden += of27or28;
    }
    EXPECT_EQ(hidden, 2);
}

TEST_F(StatusTest, StatusReportCountsFormsPerLeaAndLeavesThePrinterAsItWas) {
    conn().execute("DELETE FROM LEA_FORMS_STATUS");   // only the status rows this case writes
    addStatus(21, 99201, 0, 1, 3);
    addStatus(110, 99201, 0, 1, 2);
    addStatus(41, 99203, 9900011, 1, 1);
    addStatus(21, 99203, 0, 2, 9);   // another period
    conn().execute("UPDATE OVM_LEAS SET CS_BA_CHARTER_FILL_BY_DIST = -1 WHERE FISCAL_YEAR = 2002 AND SCHOOL_ID = 9900015");
    printer->setPageOrientation(QPageLayout::Portrait);

    reports::ReportContext rc = reportContext();
    reports::runStatusReport(rc, {}, conn());
    ASSERT_EQ(previewed.size(), 1u);
    const PrintedReport& p = previewed[0];
    EXPECT_TRUE(p.landscape);
    EXPECT_EQ(printer->pageLayout().orientation(), QPageLayout::Portrait);
    const QString t = p.texts.join('\n');
    EXPECT_TRUE(t.contains("LEA Programs Status"));
    EXPECT_EQ(p.of("txt21"), QStringList({"3"}));   // Maple Run's form 21; the P-2 row stays out
    EXPECT_EQ(p.of("txt25"), QStringList({"2"}));   // its form 110
    EXPECT_EQ(p.of("txt49"), QStringList({"1"}));   // Brightpath's form 41: two schools, so it shows
    EXPECT_TRUE(t.contains("Ridgecrest"));        // no status rows: listed with empty columns
    EXPECT_FALSE(t.contains("Northstar"));        // filled by its district: not listed for a county office
    EXPECT_TRUE(t.contains("3. : Attendance Vivoveduvo SD"));
    EXPECT_TRUE(t.contains("1  : Attendance School District"));
    EXPECT_TRUE(t.contains("Brightpath Charter Academy"));
}

// Every LEA of the county has its line under its district's group, with the
// count of each form it holds in the period: the county office and its
// county-operated charter, districts, schools, the SELPA and the ROC/P, with
// or without status rows of their own.
TEST_F(StatusTest, EveryLeaOfTheCountyHasItsLineUnderItsDistrict) {
    struct Case {
        int formNo, district, school, period, records;
        const char* group;
        const char* line;
        const char* box;
    };
    const Case cases[] = {
        {21, 10991, 0, 1, 4, "Demo County Office of Education", "Demo County Office of Education", "txt21"},
        {44, 10991, 9900021, 1, 2, "Demo County Office of Education", "Demo County Community Charter", "txtCOOPCHart"},
        {21, 99201, 0, 1, 3, "Maple Run Elementary School District", "Maple Run Elementary School District", "txt21"},
        {111, 99203, 0, 1, 1, "Willowbend Unified School District", "Willowbend Unified School District", "txt26"},
        {45, 99203, 9900011, 1, 5, "Willowbend Unified School District", "Brightpath Charter Academy", "txt45"},
        {95, 99601, 0, 1, 6, "Tri-Valley Regional Occupational Program", "Tri-Valley Regional Occupational Program",
         "txtSmallRocp"},
    };
    for (const Case& c : cases) addStatus(c.formNo, c.district, c.school, c.period, c.records);
    // Ridgecrest has rows of another period only.
    conn().execute(QStringLiteral("DELETE FROM LEA_FORMS_STATUS WHERE SCHOOL_DISTRICT_ID = 99202 AND PERIOD_ID = 1"));
    addStatus(21, 99202, 0, 2, 9);

    reports::runStatusReport(reportContext(), {}, conn());
    ASSERT_EQ(previewed.size(), 1u);
    // The lines as drawn: the district, the LEA, then its boxes.
    struct Line {
        QString group, lea;
        std::map<QString, QString> boxes;
    };
    std::vector<Line> lines;
    for (const report::DrawnText& d : previewed[0].drawn) {
        if (d.section != "Section1") continue;
        if (d.control == "Text1") lines.push_back({d.text, QString(), {}});
        else if (!lines.empty() && d.control == "txtschool_name") lines.back().lea = d.text;
        else if (!lines.empty()) lines.back().boxes[d.control] = d.text;
    }
    auto find = [&](const QString& group, const QString& lea) -> const Line* {
        for (const Line& l : lines)
            if (l.group == group && l.lea == lea) return &l;
        return nullptr;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        const Line* l = find(c.group, c.line);
        ASSERT_NE(l, nullptr);
        EXPECT_EQ(l->boxes.count(c.box) ? l->boxes.at(c.box) : QString(), QString::number(c.records));
    }
    const Line* ridgecrest =
        find("Ridgecrest Union High School District", "Ridgecrest Union High School District");
    ASSERT_NE(ridgecrest, nullptr);   // listed, its columns empty
    EXPECT_TRUE(ridgecrest->boxes.empty());
    EXPECT_NE(find("Demo County SELPA", "Demo County SELPA"), nullptr);
    EXPECT_NE(find("Demo County Office of Education", "Riverbend Court Charter"), nullptr);
    // One line per LEA; a district's own line leads its group.
    EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                            [](const Line& l) { return l.lea == "Maple Run Elementary School District"; }),
              1);
    for (size_t i = 0; i < lines.size(); ++i)
        if (i == 0 || lines[i].group != lines[i - 1].group) { EXPECT_EQ(lines[i].lea, lines[i].group) << i; }
}

// Each column counts the form its heading's legend names, by the form's
// number in the form catalog: one LEA with a distinct count of every form, in
// P-2 (every column shown) with two schools in the period.
TEST_F(StatusTest, EachColumnCountsTheFormItsLegendNames) {
    conn().execute("DELETE FROM LEA_FORMS_STATUS");
    gParam().ReportPeriod = 2;
    const struct {
        const char* form;   // the code in the form catalog
        const char* box;
        const char* legend;
    } cases[] = {
        {"ATT_SD", "txt21", "1  : Attendance School District"},
        {"ATT_SD_BS", "txt22", "2  : Attendance Basic Aid Choice District"},
        {"ATT_SD_SUPP", "txt23", "3. : Attendance Vivoveduvo SD"},
        {"BRL_SD_CSP_NEW", "txt24", "4  : Class Size Penalties SD"},
        {"BRL_SD_NSCHS_ADA", "txt25", "5  : New Necessary Small Continuation High School -ADA"},
        {"BRL_SD_NSES_ADA", "txt26", "6  : Necessary Small Elementary School - ADA"},
        {"BRL_SD_NSHS_ADA", "txt27", "7  : Necessary Small High School - ADA"},
        {"GATE", "txt28", "8  : Gifted and Talented Education"},
        {"HIGHRISKYOUTH", "txtHighRisk", "9  : High-Risk Youth Education and Public Safety Program"},
        {"ROCPSCHOOL", "txtSmallRocp", "10 : Small High School ROC/P ADA/Service Allocation"},
        {"SE_SDCOE_ROCPH", "txtROCP", "11 : Handicapped ROCP"},
        {"ATT_CS_BG_U", "txt45", "12 : Attendance Charter School - Block Grant"},
        {"ATT_CS_RL", "txt49", "13 : Attendance Charter School - Revenue Limit"},
        {"SCICS", "txtCOOPCHart", "14 : Attendance County Operated Charter Schools Program COE"},
        {"ATTCSBGCOE", "txtBGCOE", "15 : Attendance Charter School Block Grant COE"},
        {"CS_BA", "txt50", "16 : Basic Aid Vivoveduvo Charter School"},
        {"EDS_CS", "txt48", "17 : Educationally Disadvantaged Pupil Data"},
    };
    int records = 1;
    for (const auto& c : cases) {
        const Variant no = conn().scalar("SELECT FORM_NO FROM QTV_TRUV_FORMS WHERE FORM_NAME = ?", {QString(c.form)});
        ASSERT_FALSE(no.isNull()) << c.form << " is not in the form catalog";
        addStatus(no.toInt(), 99203, 9900011, 2, records++);
    }
    addStatus(21, 99201, 0, 2, 50);   // a second LEA in the period: the school columns show
    reports::runStatusReport(reportContext(), {}, conn());
    ASSERT_EQ(previewed.size(), 1u);
    const PrintedReport& p = previewed[0];
    // The school's line: the boxes drawn after its name.
    std::map<QString, QString> boxes;
    bool onLine = false;
    for (const report::DrawnText& d : p.drawn) {
        if (d.section != "Section1") continue;
        if (d.control == "txtschool_name") onLine = d.text == "Brightpath Charter Academy";
        else if (onLine && d.control != "Text1") boxes[d.control] = d.text;
    }
    const QString legend = p.texts.join('\n');
    records = 1;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.form);
        EXPECT_EQ(boxes.count(c.box) ? boxes.at(c.box).toStdString() : std::string(), std::to_string(records++));
        EXPECT_TRUE(legend.contains(c.legend));
    }
    EXPECT_EQ(boxes.count("txtCOERL"), 0u) << "no form of the catalog is the COE charter revenue limit attendance";
}

TEST_F(StatusTest, CertificationExceptionPrintsAnswersOneLeaAPage) {
    addNotes(99201, 0, 1, 0, "Maple Run Elementary School District");
    addNotes(99203, 0, Variant::null(), 2, "Willowbend Unified School District");
    addNotes(99203, 9900011, 1, 1, "Willowbend Unified School District");

    reports::ReportContext rc = reportContext();
    EXPECT_EQ(reports::runCertExceptionReport(rc, conn()), reports::CertExceptionOutcome::Previewed);
    ASSERT_EQ(previewed.size(), 1u);
    const PrintedReport& p = previewed[0];
    const QString all = p.texts.join('\n');
    EXPECT_EQ(p.pages, 3);

    EXPECT_EQ(p.texts.count("YES"), 1 + 0 + 2 + 3);   // Qn3 is 1 for every row
    EXPECT_TRUE(p.texts.contains("9900011"));
    EXPECT_TRUE(all.contains("Certification Exception Report"));
    EXPECT_TRUE(p.title.startsWith("Certification Exception Report \\ Fiscal Year:  2002-03 \\ P-1 \\ County : "));
    EXPECT_TRUE(all.contains("District: Willowbend Unified School District"));

    // A district logon sees its district and schools; a SELPA logon has no scope.
    previewed.clear();
    gParam().LogonUserGroup = 3;
    gParam().DistrictID = 99201;
    EXPECT_EQ(reports::runCertExceptionReport(reportContext(), conn()), reports::CertExceptionOutcome::Previewed);
    ASSERT_EQ(previewed.size(), 1u);
    EXPECT_EQ(previewed[0].pages, 1);
    gParam().LogonUserGroup = 5;
    ui::MsgBoxScript::clear();
    EXPECT_EQ(reports::runCertExceptionReport(reportContext(), conn()), reports::CertExceptionOutcome::NotAvailable);
    EXPECT_EQ(boxTexts(), QStringList({"The Certification Exception Report is not available for this logon."}));
    gParam().LogonUserGroup = 4;
    gParam().SchoolId = 9900099;
    EXPECT_EQ(reports::runCertExceptionReport(reportContext(), conn()), reports::CertExceptionOutcome::NoRecords);
}

TEST_F(StatusTest, ALandscapeJobLeavesTheProgramPrinterAsItWas) {
    printing::setReportOutput({});
    printer->setPageOrientation(QPageLayout::Portrait);
    auto rpt = makeStatusLayout();
    printing::printReport(*rpt);
    EXPECT_EQ(printer->pageLayout().orientation(), QPageLayout::Portrait);
    EXPECT_GT(QFileInfo(dir.file("printer.pdf")).size(), 0);
}

}  // namespace
}  // namespace pd::test

namespace pd::test {
namespace {

// Every column shown counts, on each LEA's line, the records of the forms its
// heading names, as the working database stores them: the demo county's
// status rows of P-1, P-2 and Annual (and one row of the handicapped ROC/P
// form, which the demo does not hold), read by the forms' codes in the form
// catalog.
TEST_F(StatusTest, EveryColumnCountsTheStoredRecordsOfTheFormsItsHeadingNames) {
    const std::map<QString, QStringList> headingForms = {
        {"txt21", {"ATT_SD"}},
        {"txt22", {"ATT_SD_BS"}},
        {"txt23", {"ATT_SD_SUPP"}},
        {"txt24", {"BRL_SD_CSP_NEW"}},
        {"txt25", {"BRL_SD_NSCHS_ADA"}},
        {"txt26", {"BRL_SD_NSES_ADA"}},
        {"txt27", {"BRL_SD_NSHS_ADA"}},
        {"txt28", {"GATE"}},
        {"txtHighRisk", {"HIGHRISKYOUTH"}},
        {"txtSmallRocp", {"ROCPSCHOOL"}},
        {"txtROCP", {"SE_SDCOE_ROCPH"}},
        // Block grant attendance: a charter school of a unified district, or
        // of an elementary or high school district.
        {"txt45", {"ATT_CS_BG_U", "ATT_CS_BG_EHS"}},
        {"txt49", {"ATT_CS_RL"}},
        {"txtCOOPCHart", {"SCICS"}},
        {"txtBGCOE", {"ATTCSBGCOE"}},
        {"txt50", {"CS_BA"}},
        {"txt48", {"EDS_CS"}},
        {"txtCOERL", {}},
    };
    QHash<QString, QString> boxOfForm;
    for (const auto& [box, forms] : headingForms)
        for (const QString& form : forms) boxOfForm.insert(form.toUpper(), box);
    addStatus(23, 99202, 0, 1, 4);

    std::map<QString, int> compared;   // by box: the counts compared that were not empty
    for (const int period : {1, 2, 3}) {
        SCOPED_TRACE(period);
        gParam().ReportPeriod = period;
        // Each LEA's line (its district and its own name) and the records of
        // each heading's forms that the database holds for the period.
        std::map<std::pair<QString, QString>, std::map<QString, long>> stored;
        db::Recordset rows;
        rows.open("SELECT COALESCE(d.SCHOOL_DISTRICT_NAME, l.SCHOOL_DISTRICT_NAME), "
                  "COALESCE(l.SCHOOL_NAME, l.SCHOOL_DISTRICT_NAME), f.FORM_NAME, s.NUM_RECORD "
                  "FROM LEA_FORMS_STATUS s JOIN QTV_TRUV_FORMS f ON f.FORM_NO = s.FORM_NO "
                  "JOIN OVM_LEAS l ON l.FISCAL_YEAR = s.FISCAL_YEAR AND l.COUNTY_ID = s.COUNTY_ID AND "
                  "l.SCHOOL_DISTRICT_ID = s.SCHOOL_DISTRICT_ID AND l.SCHOOL_ID = s.SCHOOL_ID "
                  "LEFT JOIN OVM_LEAS d ON d.FISCAL_YEAR = l.FISCAL_YEAR AND d.COUNTY_ID = l.COUNTY_ID AND "
                  "d.SCHOOL_DISTRICT_ID = l.SCHOOL_DISTRICT_ID AND d.SCHOOL_ID = 0 "
                  "WHERE s.FISCAL_YEAR = 2002 AND s.COUNTY_ID = 99 AND s.PERIOD_ID = ?",
                  conn(), {period});
        for (; !rows.EOF(); rows.moveNext()) {
            const QString box = boxOfForm.value(rows.field(2).value().toString().toUpper());
            if (box.isEmpty()) continue;   // a form without a column
            stored[{rows.field(0).value().toString(), rows.field(1).value().toString()}][box] +=
                rows.field(3).value().toLong();
        }

        previewed.clear();
        std::unique_ptr<FormReport> rpt = reports::runStatusReport(reportContext(), {}, conn());
        ASSERT_EQ(previewed.size(), 1u);
        // The lines as drawn: the district, the LEA, then its boxes.
        std::vector<std::pair<std::pair<QString, QString>, std::map<QString, QString>>> lines;
        for (const report::DrawnText& d : previewed[0].drawn) {
            if (d.section != "Section1") continue;
            if (d.control == "Text1") lines.push_back({{d.text, QString()}, {}});
            else if (!lines.empty() && d.control == "txtschool_name") lines.back().first.second = d.text;
            else if (!lines.empty()) lines.back().second[d.control] = d.text;
        }
        ASSERT_FALSE(lines.empty());
        std::set<std::pair<QString, QString>> printed;
        for (const auto& [lea, boxes] : lines) {
            SCOPED_TRACE((lea.first + " / " + lea.second).toStdString());
            printed.insert(lea);
            const auto counts = stored.find(lea);
            for (const auto& [box, forms] : headingForms) {
                const report::Control* column = rpt->control("Section1", box);
                ASSERT_NE(column, nullptr) << box.toStdString();
                if (!column->visible) continue;
                const long want = counts == stored.end() || !counts->second.count(box) ? 0 : counts->second.at(box);
                const auto shown = boxes.find(box);
                EXPECT_EQ(shown == boxes.end() ? QString() : shown->second, want ? QString::number(want) : QString())
                    << box.toStdString() << " (" << forms.join(", ").toStdString() << ")";
                if (want) ++compared[box];
            }
        }
        // Every LEA with records of a shown column has its line.
        for (const auto& [lea, counts] : stored)
            for (const auto& [box, records] : counts) {
                const report::Control* column = rpt->control("Section1", box);
                if (column && column->visible && records) {
                    EXPECT_TRUE(printed.count(lea)) << (lea.first + " / " + lea.second).toStdString() << " has "
                                                    << records << " records under " << box.toStdString()
                                                    << " and no line";
                }
            }
    }
    // Each column with forms counted something stored in one period or another.
    for (const auto& [box, forms] : headingForms)
        if (!forms.isEmpty()) { EXPECT_GT(compared[box], 0) << box.toStdString() << " compared no stored records"; }
}

}  // namespace
}  // namespace pd::test
