// The report loop (forms by LEAs, form-major, its status text, the session put
// back, LEAs without a directory row skipped) and the blank forms run
// (LEA-major, the blank row in memory, headings, no form table written).
#include "reports_fixture.h"

#include "reports/BlankForms.h"
#include "entry_screen_services/FormTables.h"
#include "exchange/SqlRows.h"
#include "printing/ReportCaptions.h"
#include "reports/ReportLoop.h"
#include "forms/small_schools/SmallSchoolPrint.h"
#include "main_window/RegisterFormWindows.h"
#include "platform/report/Report.h"
#include "printing/PrintState.h"

namespace pd::test {
namespace {

using reports::BlankForm;
using reports::BlankLea;
using reports::LoopLea;
using exchange::queryRows;
using exchange::SqlResult;

class LoopTest : public ReportsTest {
protected:
    void TearDown() override {
        reports::setLoopPrinters({});
        ReportsTest::TearDown();
    }
    static BlankLea lea(const char* selected, int district, int school, const QString& type = "ELEMENTARY") {
        BlankLea l;
        l.selected = selected;
        l.districtId = district;
        l.schoolId = school;
        l.countyId = 99;
        l.countyName = "Demo County";
        l.districtType = type;
        return l;
    }
    static BlankForm form(const char* selected, const QString& name, const QString& display, const QString& title) {
        return {selected, name, display, title};
    }
    long count(const QString& table) { return conn().scalar("SELECT COUNT(*) FROM " + table).toLong(); }
};

TEST_F(LoopTest, ReportLoopPrintsFormByFormAndPutsTheSessionBack) {
    const clsGlobalParam before = gParam();
    std::vector<QString> printedFor;
    reports::setLoopPrinters({[&](int form, std::int32_t district) {
                                  printedFor.push_back(QString("%1/%2").arg(form).arg(district));
                                  PrintLogText += " - Small school printed\r\n";
                              },
                              [&](const reports::InfantFundingArgs& a) {
                                  printedFor.push_back(a.reportName);
                                  PrintLogText += "\t- infant\r\n";
                              }});
    reports::ReportLoop loop(reportContext(), conn());
    int contexts = 0;
    loop.contextChanged = [&](const clsGlobalParam&) { ++contexts; };
    const std::vector<LoopLea> leas = {{"99201", "0000000", "99", "3"},
                                       {"99203", "9900011", "99", "4"},
                                       {"99204", "0000000", "99", "3"}};   // closed: no open directory row
    const QString text = loop.run(leas, {"21", "110", "102"}, QDateTime(QDate(2002, 12, 16), QTime(14, 7, 33)));

    EXPECT_TRUE(text.startsWith("Reports Printing.. Date & Time: Dec-16-2002 14:07:33\r\n\r\nSchool District Attendance\r\n"
                                "\tLEA: 99201\t- Number of Record(s) Printed = "));
    EXPECT_TRUE(text.contains("\tLEA: 99203-9900011"));
    EXPECT_TRUE(text.contains("\tLEA: 99204 - Not printed: the LEA has no open directory row for the fiscal year\r\n"));
    EXPECT_TRUE(text.contains("\tLEA: 99201-3\r\n\t\t Infant Funding Allocation \t- infant\r\n"));
    EXPECT_TRUE(text.contains("\tLEA: 99203-4"));
    EXPECT_TRUE(text.endsWith("\r\n Print Operation Completed."));
    // Form-major: the three LEAs of form 21, then of form 110, then of form 102.
    EXPECT_LT(text.indexOf("School District Attendance"), text.indexOf("Necessary Small Continuation"));
    EXPECT_LT(text.indexOf("Necessary Small Continuation"), text.indexOf("Infant Funding"));
    EXPECT_EQ(printedFor, (std::vector<QString>{"110/99201", "110/99203", "INFANTFUNDINGALLOCATIONDATA",
                                                "INFANTFUNDINGALLOCATION", "INFANTFUNDINGTRANSFER",
                                                "INFANTFUNDINGJUSTIFICATION", "INFANTFUNDINGALLOCATIONDATA",
                                                "INFANTFUNDINGALLOCATION", "INFANTFUNDINGTRANSFER",
                                                "INFANTFUNDINGJUSTIFICATION"}));
    EXPECT_EQ(contexts, 6);
    EXPECT_TRUE(gParam() == before);
    EXPECT_FALSE(ReportLoopActive);
}

// Every form entered for a school's LEA (the catalog's charter attendance
// and SELPA forms) prints for the LEA of a school of a district: the context
// the printouts read the status row with is the school's, and a printed
// heading carries the school's own certificate, not its district's. A SELPA
// form prints for a SELPA keyed under its administrative unit's district by
// a school id of its own (Willowbend Unified's, here), given the demo's rows.
TEST_F(LoopTest, FormsKeptPerSchoolPrintTheSchoolsOwnRowsAndStatus) {
    PD_REQUIRE_PDFTOTEXT();
    registerFormWindows();   // the infant funding printouts
    db::Recordset forms;
    forms.open("SELECT FORM_NO, FORM_NAME, SELPA FROM QTV_TRUV_FORMS WHERE CATEGORY = 'CA' OR SELPA = 'Y' ORDER BY FORM_NO",
               conn());
    int headings = 0;
    for (; !forms.EOF(); forms.moveNext()) {
        const int formNo = static_cast<int>(forms.field(0).value().toLong());
        const QString table = forms.field(1).value().toString();
        const bool selpa = vb::strOrEmpty(forms.field(2).value()) == "Y";
        SCOPED_TRACE(table.toStdString());
        // The LEA: the demo's first school with rows of the form, or the SELPA.
        const SqlResult any = queryRows(conn(), "SELECT SCHOOL_DISTRICT_ID, SCHOOL_ID, PERIOD_ID FROM " + table +
                                                    " WHERE COUNTY_ID = 99 AND FISCAL_YEAR = 2002" +
                                                    (selpa ? QString() : QString(" AND SCHOOL_ID <> 0")) +
                                                    " ORDER BY PERIOD_ID, SCHOOL_DISTRICT_ID, SCHOOL_ID LIMIT 1");
        ASSERT_EQ(any.rows.size(), 1u) << "the demo holds no rows of the form";
        long district = any.rows[0][0].toLong(), school = any.rows[0][1].toLong();
        const int period = static_cast<int>(any.rows[0][2].toLong());
        if (selpa) {
            const QString from = QString(" WHERE COUNTY_ID = 99 AND SCHOOL_DISTRICT_ID = %1 AND SCHOOL_ID = %2").arg(district).arg(school);
            district = 99203;
            school = 9900041;
            const QString to = QString(" SET SCHOOL_DISTRICT_ID = %1, SCHOOL_ID = %2").arg(district).arg(school);
            for (const QString& t : QStringList{table} + formtables::childTables(table)) {
                conn().execute("CREATE TEMP TABLE copied AS SELECT * FROM " + t + from);
                conn().execute("UPDATE temp.copied" + to);
                conn().execute("INSERT INTO " + t + " SELECT * FROM temp.copied");
                conn().execute("DROP TABLE temp.copied");
            }
            conn().execute("CREATE TEMP TABLE copied AS SELECT * FROM OVM_LEAS WHERE FISCAL_YEAR = 2002 AND COUNTY_ID = 99 "
                           "AND LEA_TYPE = 5 LIMIT 1");
            conn().execute("UPDATE temp.copied" + to + ", SCHOOL_NAME = 'Willowbend SELPA'");
            conn().execute("INSERT OR IGNORE INTO OVM_LEAS SELECT * FROM temp.copied");
            conn().execute("DROP TABLE temp.copied");
        }
        // The school's status row and its district's, each a certificate of its own.
        const std::int32_t own = 0x5C400000 + formNo, ofDistrict = 0x0D150000 + formNo;
        for (const auto& [s, certificate] : {std::pair{school, own}, std::pair{0L, ofDistrict}})
            conn().execute("INSERT OR REPLACE INTO LEA_FORMS_STATUS (FORM_NO, COUNTY_ID, SCHOOL_DISTRICT_ID, SCHOOL_ID, "
                           "FISCAL_YEAR, PERIOD_ID, CERTIFICATE_NUMBER, NUM_RECORD, NUM_ERROR, NUM_WARNING, "
                           "PY_FORMS_CORRECTED) VALUES (?, 99, ?, ?, 2002, ?, ?, 1, 0, 0, 'No')",
                           {Variant(formNo), Variant(static_cast<std::int32_t>(district)), Variant(static_cast<std::int32_t>(s)),
                            Variant(period), Variant(certificate)});

        gParam().ReportPeriod = period;
        gParam().PeriodText = QStringList{"P-1", "P-2", "Annual"}[period - 1];
        out.clear();
        QFile::remove(dir.file("printer.pdf"));
        std::vector<std::int32_t> read;
        const QString schoolText = QString("%1").arg(school, 7, 10, QLatin1Char('0'));
        QString text;
        {
            report::PrintCommandRun run;
            reports::ReportLoop loop(reportContext(), conn());
            loop.contextChanged = [&](const clsGlobalParam& c) { read.push_back(c.SchoolId); };
            text = loop.run({{QString::number(district), schoolText, "99", selpa ? "5" : "4"}}, {QString::number(formNo)});
        }
        EXPECT_EQ(read, std::vector<std::int32_t>{static_cast<std::int32_t>(school)}) << text.toStdString();
        EXPECT_TRUE(text.contains("\tLEA: " + QString::number(district) + "-" + (selpa ? QString("5") : schoolText)))
            << text.toStdString();
        // What was printed: on the printer's PDF file, or through the printouts' own output.
        QString printed;
        if (QFile::exists(dir.file("printer.pdf"))) {
            ASSERT_TRUE(test::readPdfText(dir.file("printer.pdf"), &printed));
        }
        for (const PrintedReport& p : out) printed += p.texts.join('\n');
        if (!text.contains("Number of Record(s) Printed")) continue;
        ++headings;
        EXPECT_TRUE(printed.contains(certificateCaption(own))) << printed.toStdString();
        EXPECT_FALSE(printed.contains(certificateCaption(ofDistrict))) << "the district's status was printed";
    }
    EXPECT_GT(headings, 0) << "no printout carried a certificate";
}

// The necessary small school forms print through the printouts the program
// registers with its form windows: the demo district's saved schools, even
// right after a form window's own print.
TEST_F(LoopTest, SmallSchoolFormsPrintTheDistrictsSchoolsThroughTheRegisteredPrintouts) {
    registerFormWindows();
    gParam().ReportPeriod = 2;
    gParam().PeriodText = "P-2";
    PrintSource = "FORM";   // left so by a small school window's Print
    QStringList printed;
    setSmallSchoolPreviewHook([&](FormReport& r) {
        r.layout().renderToPdf(dir.file("small.pdf"));
        printed << r.layout().drawnTexts().join('|');
    });
    reports::ReportLoop loop(reportContext(), conn());
    const QString text = loop.run({{"99203", "0000000", "99", "3"}, {"99201", "0000000", "99", "3"}},
                                  {"110", "111", "112"});
    setSmallSchoolPreviewHook({});

    EXPECT_EQ(printed.size(), 3) << text.toStdString();
    EXPECT_TRUE(ui::MsgBoxScript::shown().empty());
    for (const char* school : {"Willowbend Continuation High"}) EXPECT_TRUE(printed.join('|').contains(school));
    // Willowbend's one school on each form; Maple Run has none of P-2.
    EXPECT_EQ(text.count("\tLEA: 99203\t-  Number of Record(s) Printed = 1\r\n"), 3) << text.toStdString();
    EXPECT_EQ(text.count("\tLEA: 99201\t-  No Records to Print\r\n"), 3) << text.toStdString();
    EXPECT_TRUE(PrintSource.isEmpty());
}

// One File > Print command is one run: with the printer setup's PDF file,
// every LEA's printout lands in that file, in the order printed.
TEST_F(LoopTest, AReportRunPrintsEveryLeaIntoThePdfFileOfThePrinterSetup) {
    PD_REQUIRE_PDFTOTEXT();
    {
        report::PrintCommandRun run;
        reports::ReportLoop loop(reportContext(), conn());
        loop.run({{"99201", "0000000", "99", "3"}, {"99202", "0000000", "99", "3"}, {"99203", "0000000", "99", "3"}},
                 {"21"});
    }
    QString text;
    ASSERT_TRUE(test::readPdfText(dir.file("printer.pdf"), &text));
    const qsizetype maple = text.indexOf("Maple Run Elementary");
    const qsizetype ridgecrest = text.indexOf("Ridgecrest Union High");
    const qsizetype willowbend = text.indexOf("Willowbend Unified");
    EXPECT_GE(maple, 0);
    EXPECT_GT(ridgecrest, maple);
    EXPECT_GT(willowbend, ridgecrest);
}

TEST_F(LoopTest, BlockGrantChoiceIsAskedOnTheCountyOfficeBlockGrantRoad) {
    int asked = 0;
    printServices().blockGrantChoice = [&](bool) {
        ++asked;
        BlockGrantPrintChoice = 1;
    };
    reports::ReportLoop loop(reportContext(), conn());
    const QString text = loop.run({{"10991", "9900021", "99", "4"}}, {"49"});
    EXPECT_EQ(asked, 1);
    EXPECT_TRUE(text.contains("County Office Charter Block Grant Attendance\r\n\tLEA: 10991-9900021")) << text.toStdString();
}

TEST_F(LoopTest, BlankRunPrintsLeaByLeaFromAnInMemoryRowAndWritesNoFormTable) {
    const long attSd = count("ATT_SD"), csp = count("BRL_SD_CSP_NEW");
    reports::BlankRun run(reportContext(), conn());
    const std::vector<BlankLea> leas = {lea("Yes", 99201, 0), lea("no", 99202, 0), lea("yes", 99203, 9900011)};
    const std::vector<BlankForm> forms = {
        form("Yes", "ATT_SD", "School District Attendance", "School District Attendance Report"),
        form("No", "TAX", "Property Taxes", "Property Tax Apportionment"),
        form("YES", "BRL_SD_CSP_NEW", "Class Size Penalties", "Class Size Penalty"),
        form("Yes", "BRL_SD_NSES_ADA", "Necessary Small Elementary Schools", "Necessary Small Elementary Schools ADA")};
    const QString text = run.run(leas, forms, QDateTime(QDate(2002, 12, 16), QTime(14, 7, 33)));

    EXPECT_EQ(count("ATT_SD"), attSd);
    EXPECT_EQ(count("BRL_SD_CSP_NEW"), csp);
    // LEA-major: the three forms for the first LEA, then the three for the second.
    ASSERT_EQ(out.size(), 6u);
    EXPECT_EQ(printedNames(), QStringList({"rptATT_SD", "rptJ7_1TO3_BLANK", "rptBRL_SD_NSES_ADA", "rptATT_SD",
                                           "rptJ7_1TO3_BLANK", "rptBRL_SD_NSES_ADA"}));
    EXPECT_FALSE(out[0].landscape);
    EXPECT_TRUE(out[1].landscape);
    EXPECT_FALSE(out[2].landscape);
    // Heading of the district; heading B of the school on the ordinary layout.
    EXPECT_TRUE(out[0].texts.contains("District: Maple Run Elementary School District"));
    EXPECT_TRUE(out[0].texts.contains("Fiscal Year:  2002-03"));
    EXPECT_TRUE(out[3].texts.contains("9900011  "));   // no charter number in the directory
    EXPECT_TRUE(out[3].texts.join('\n').contains("Willowbend Unified School District : Brightpath Charter Academy"));
    EXPECT_TRUE(out[4].texts.contains("9900011"));
    EXPECT_TRUE(out[4].texts.contains("District: Willowbend Unified School District"));
    // The class size paper form prints its grade names whole.
    EXPECT_TRUE(out[1].layoutFaults.isEmpty()) << out[1].layoutFaults.join('\n').toStdString();
    // The small school paper form: its column headings and its total line.
    EXPECT_TRUE(out[2].texts.contains("Number of FTE Certificated Teachers"));
    EXPECT_TRUE(out[2].texts.contains("ADA Total"));
    // Nothing stored prints: the demo row's figures are not on the blank form.
    for (const PrintedReport& p : out)
        for (const auto& d : p.drawn)
            if (d.section.compare("Section3", Qt::CaseInsensitive) == 0 && d.control.startsWith('T', Qt::CaseInsensitive))
                ADD_FAILURE() << "a stored value printed: " << d.text.toStdString();

    EXPECT_TRUE(text.startsWith("Blank Reports Printing.. Date & Time: Dec-16-2002 14:07:33\r\n\r\nSelected LEA(s) \r\n\r\n"
                                "\t99201\r\n\t99203-9900011\r\n\r\nSelected Program(s)\r\n\r\n\tSchool District Attendance\r\n"
                                "\tClass Size Penalties\r\n\tNecessary Small Elementary Schools\r\n\r\n"));
    EXPECT_EQ(run.failures().size(), 0);
    EXPECT_TRUE(text.endsWith("Print Operation Completed."));
}

TEST_F(LoopTest, BlankRunPrintsTheCharterBasicAidAndCountsFormsEmpty) {
    reports::BlankRun run(reportContext(), conn());
    const QString text =
        run.run({lea("Yes", 99203, 9900011, "UNIFIED")},
                {form("Yes", "CS_BA", "Charter School Basic Aid", "Charter School Basic Aid Supplement"),
                 form("Yes", "EDS_CS", "Charter School Meals and English Learners",
                      "Charter School Economically Disadvantaged and English Learner Counts")});
    EXPECT_EQ(printedNames(), QStringList({"rptCS_BA_Blank", "rptEDS_CS"})) << text.toStdString();
    ASSERT_EQ(out.size(), 2u);
    EXPECT_TRUE(out[0].texts.contains("Classroom based ADA included in Total ADA"));
    EXPECT_TRUE(out[1].texts.contains("A-2"));
    // The demo rows' figures are not on the blank forms.
    for (const PrintedReport& p : out)
        for (const char* stored : {"12.50", "10.25", "142", "37"})
            EXPECT_FALSE(p.texts.contains(QString::fromLatin1(stored))) << stored;
    EXPECT_TRUE(run.failures().empty());
}

TEST_F(LoopTest, BlankRunWithoutLeasPrintsOnceWithTheEmptyHeading) {
    reports::BlankRun run(reportContext(), conn());
    run.noLea = true;
    const QString text = run.run({lea("No", 99201, 0), lea("No", 99203, 0)},
                                 {form("Yes", "ATT_SD", "School District Attendance", "School District Attendance Report")});
    ASSERT_EQ(out.size(), 1u);
    EXPECT_TRUE(out[0].texts.contains("District: "));
    EXPECT_TRUE(out[0].texts.contains("County: "));
    EXPECT_TRUE(out[0].texts.contains("Fiscal Year:" + QString(8, QChar(0x00A0))));
    EXPECT_FALSE(out[0].texts.contains("P-1"));
    EXPECT_FALSE(text.contains("Selected LEA(s)"));
    EXPECT_TRUE(text.contains("Selected Program(s)\r\n\r\n\tSchool District Attendance\r\n"));

    // The first row not marked "No": nothing prints, the forms list is empty.
    out.clear();
    reports::BlankRun none(reportContext(), conn());
    none.noLea = true;
    const QString empty = none.run({lea("", 99201, 0)}, {form("Yes", "ATT_SD", "School District Attendance", "T")});
    EXPECT_TRUE(out.empty());
    EXPECT_TRUE(empty.contains("Selected Program(s)\r\n\r\n\r\nPrint Operation Completed."));
}

TEST_F(LoopTest, BlankColumnListAndRefusalForAFormWithoutTable) {
    conn().execute("CREATE TABLE BlankProbe (FISCAL_YEAR LONG, PERIOD_ID LONG, COUNTY_ID LONG, SCHOOL_DISTRICT_ID LONG, "
                   "SCHOOL_ID LONG, LINE_A DOUBLE, Code LONG)");
    clsGlobalParam s;
    s.ReportYear = 2002;
    s.ReportPeriod = 2;
    s.CountyID = 19;
    EXPECT_EQ(reports::blankColumnList(conn(), "BlankProbe", lea("Yes", 12345, 0), s),
              "2002 as FISCAL_YEAR,2 as PERIOD_ID,19 as COUNTY_ID,12345 as SCHOOL_DISTRICT_ID,0 as SCHOOL_ID,"
              "Null as LINE_A, 213  as Code");

    ui::MsgBoxScript::clear();
    reports::BlankRun run(reportContext(), conn());
    const QString text = run.run({lea("Yes", 99201, 0)}, {form("Yes", "NOSUCHFORM", "Nothing", "Nothing")});
    EXPECT_TRUE(text.isEmpty());
    EXPECT_EQ(boxTexts(), QStringList({"Selectable columns are not defined for this entry screen or entry screen not "
                                       "implemented",
                                       "Print job cannot be completed"}));
}

}  // namespace
}  // namespace pd::test
