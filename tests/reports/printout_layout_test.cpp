// Every form printout read as its reader sees it: each entry screen's report
// printed through the report loop from the demo rows, and each blank form of
// the blank-forms run, for a district, a county office and a charter school,
// with no text cut off by its box or printed over another.
// PD_KEEP_REPORTS=<folder> keeps the PDFs for a look.
#include "reports_fixture.h"

#include "forms/small_schools/SmallSchoolPrint.h"
#include "reports/BlankForms.h"
#include "reports/ReportLoop.h"

#include <QFile>

namespace pd::test {
namespace {

using reports::BlankForm;
using reports::BlankLea;
using reports::LoopLea;

// The cases work through shared state: setPeriod and openForm fill the global session, the print
// call takes its form and LEA from there, and a preview hook hands the report to keep, which adds
// one entry to out. Both session helpers must therefore run before the print, and nextCase between
// two prints.
class PrintoutLayoutTest : public ReportsTest {
protected:
    // Keeps the PDFs of the last prints when asked to, and starts afresh.
    void nextCase() {
        // The running number, padded as in 007_NAME.pdf, keeps two prints of one form apart, since
        // QFile::copy does not replace an existing file. It moves on only while the PDFs are kept.
        if (!qEnvironmentVariableIsEmpty("PD_KEEP_REPORTS"))
            for (const PrintedReport& p : out)
                QFile::copy(p.pdf, qEnvironmentVariable("PD_KEEP_REPORTS") +
                                       QStringLiteral("/%1_%2.pdf").arg(kept++, 3, 10, QLatin1Char('0')).arg(p.name));
        // The tests expect exactly one report per case and read out[0], so a report left from the
        // case before would fail the count.
        out.clear();
    }

    // Sets the number and the text together so that they agree: 3 gives "Annual", 1 gives "P-1"
    // and 2 gives "P-2".
    void setPeriod(int period) {
        gParam().ReportPeriod = period;
        gParam().PeriodText = period == 3 ? QStringLiteral("Annual") : QStringLiteral("P-%1").arg(period);
    }

    // The faults of every printed layout, each line led by the layout's name.
    QStringList faults() const {
        // The result is empty when no layout has a fault, so the tests check for emptiness and
        // show the joined lines on failure.
        QStringList all;
        for (const PrintedReport& p : out)
            for (const QString& f : p.layoutFaults) all << p.name + QStringLiteral(": ") + f;
        return all;
    }

    // The session of the form and the LEA, as the main window sets it.
    void openForm(const char* form, int district, int school) {
        clsGlobalParam& g = gParam();
        db::Recordset cat;
        cat.open(QStringLiteral("SELECT * FROM QTV_TRUV_FORMS WHERE FORM_NAME = ?"), conn(), {QString::fromLatin1(form)});
        // A name that the catalog does not list still prints: it serves as its own title, and
        // FormNo keeps the value the session already had.
        if (cat.EOF()) {   // a second layout of another form's table
            g.formname = QString::fromLatin1(form);
            g.FormDisplayTitle = g.FormDisplayName = g.formname;
        } else {
            g.FormNo = cat.value("FORM_NO").toLong();
            g.formname = cat.value("FORM_NAME").toString();
            g.FormDisplayName = cat.value("FORM_DISPLAY_NAME").toString();
            g.FormDisplayTitle = cat.value("FORM_TITLE1").toString();
        }
        db::Recordset lea;
        // The year comes from the session and the county is fixed at 99. School 0 picks the row of
        // the district or county office itself.
        lea.open(QStringLiteral("SELECT * FROM OVM_LEAS WHERE FISCAL_YEAR = ? AND COUNTY_ID = 99 AND "
                                "SCHOOL_DISTRICT_ID = ? AND SCHOOL_ID = ?"),
                 conn(), {g.ReportYear, district, school});
        // A fatal assertion in a helper leaves only the helper, so the calling test goes on with
        // the LEA that was set before.
        ASSERT_FALSE(lea.EOF());
        g.DistrictID = district;
        g.SchoolId = school;
        g.DistrictName = lea.value("SCHOOL_DISTRICT_NAME").toString();
        g.SchoolName = lea.value("SCHOOL_NAME").toString();
    }

    // Renders the report and records what the checks need. The drawn texts are read from
    // lastRender(), so the rendering has to come first. The file name uses the current number, so
    // without PD_KEEP_REPORTS each print writes over the one before.
    void keep(FormReport& r) {
        PrintedReport p;
        p.name = r.Name;
        p.pdf = dir.file(QStringLiteral("filled%1.pdf").arg(kept));
        p.landscape = r.layout().orientation == QPageLayout::Landscape;
        p.pages = r.layout().renderToPdf(p.pdf);
        p.drawn = r.layout().lastRender();
        p.layoutFaults = printoutLayoutFaults(r.layout());
        out.push_back(p);
    }

    // Static because GoogleTest builds a new fixture object for each test; the numbers of the kept
    // files thus run on from test to test.
    inline static int kept = 0;
};

TEST_F(PrintoutLayoutTest, FilledFormsPrintEveryTextWhole) {
    // The driver's preview keeps what it would show.
    setFormReportPreviewHook([this](FormReport& r) { keep(r); });
    struct Case {
        const char* form;
        int period;
        int district;
        int school;
        int blockGrantChoice = 0;   // the county office charter block grant: 1 the form, 2 the ADA allocation
    };
    // A row gives form, period, district and school, with school 0 for a form of the district or
    // county office. ATT_CS_BG_U runs for two charter schools and ATTCSBGCOE once for each of its
    // two choices.
    const Case cases[] = {
        {"ATT_SD", 1, 99203, 0},
        {"ATT_SD_BS", 1, 99202, 0},
        {"BRL_SD_CSP_NEW", 2, 99203, 0},
        {"ATT_SD_SUPP", 1, 99202, 0},
        {"ATTCOE", 1, 10991, 0},
        {"AECOE", 1, 10991, 0},
        {"GATE", 1, 10991, 9900022},
        {"HIGHRISKYOUTH", 2, 10991, 0},
        {"TAX", 2, 10991, 0},
        {"TAXMISC", 2, 10991, 0},
        {"ATT_CS_RL", 2, 99203, 9900015},
        {"EDS_CS", 1, 99203, 9900011},
        {"ATT_CS_BG_EHS", 2, 99201, 9900013},
        {"SCICS", 2, 10991, 9900021},
        {"ATT_CS_BG_U", 2, 99203, 9900011},
        {"ATT_CS_BG_U", 2, 99201, 9900013},
        {"ATTCOECCSE", 2, 10991, 0},
        {"ATTCOECHCCSE", 1, 10991, 9900021},
        {"ATTCSBGCOE", 2, 10991, 9900022, 1},
        {"ATTCSBGCOE", 2, 10991, 9900022, 2},
        {"CS_BA", 1, 99203, 9900011},
        {"COUNTYREVENUELIMITFORMO", 1, 10991, 0},
        {"BASICAID", 1, 99202, 0},
        {"DISTRICTLIMITK12", 1, 99203, 0},
        {"DISTSCHLLIMITK12", 1, 99203, 0},
        {"ROCPDISTRICT", 1, 10991, 0},
        {"ROCPSCHOOL", 2, 99202, 0},
    };
    for (const Case& c : cases) {
        // Names the case in a failure, for example "GATE of 10991-9900022".
        SCOPED_TRACE(std::string(c.form) + " of " + std::to_string(c.district) + "-" + std::to_string(c.school));
        nextCase();
        setPeriod(c.period);
        openForm(c.form, c.district, c.school);
        // The answer goes back through the global BlockGrantPrintChoice, not as a return value.
        // The lambda refers to the current row, so it is set again for each case; forms without
        // the choice get 0.
        printServices().blockGrantChoice = [&](bool) { BlockGrantPrintChoice = c.blockGrantChoice; };
        QString table = gParam().formname;
        EXPECT_EQ(mPrintForm(gParam(), table), PrintOutcome::Previewed) << boxTexts().join('\n').toStdString();
        // This one is an ASSERT because out[0] is read below and must exist.
        ASSERT_EQ(out.size(), 1u);
        EXPECT_TRUE(faults().isEmpty()) << faults().join('\n').toStdString();
        // The wide forms print across the page.
        const QString form = QString::fromLatin1(c.form);
        // The equality checks both directions: these two forms must be landscape and all the
        // others must not be.
        EXPECT_EQ(out[0].landscape, form == QLatin1String("ATT_SD_BS") || form == QLatin1String("BRL_SD_CSP_NEW"));
    }
    // The loop calls nextCase at its start, so the last case still needs one here, both to keep
    // its PDF and to leave out empty for the prints below.
    nextCase();

    // The small school forms print their own summary of the district's schools.
    setSmallSchoolPreviewHook([this](FormReport& r) { keep(r); });
    // A global that outlives the test, so it is cleared again at the end.
    PrintSource = "FORM";
    setPeriod(2);
    // These functions take the district directly and their result is not looked at; the single
    // entry in out shows that the preview was reached.
    for (auto print : {&PrintSmallContinuationADA, &PrintSmallElementaryADA, &PrintSmallHighADA}) {
        openForm("ATT_SD", 99203, 0);
        print(99203);
        ASSERT_EQ(out.size(), 1u);
        SCOPED_TRACE(out[0].name.toStdString());
        EXPECT_TRUE(faults().isEmpty()) << faults().join('\n').toStdString();
        // Here the clearing comes at the end of each round, so every round, the first included,
        // starts with an empty list.
        nextCase();
    }
    setSmallSchoolPreviewHook({});
    PrintSource.clear();
}

TEST_F(PrintoutLayoutTest, TheCeasedOperationQuestionPrintsInTheFirstAndSecondPeriodsOnly) {
    struct Case {
        const char* form;
        const char* table;
        int district;
        int school;
        int blockGrantChoice;
    };
    // The form name opens the session, while the table name is the one written into the SQL that
    // prepares the rows.
    for (const Case& c : {Case{"ATT_CS_RL", "ATT_CS_RL", 99203, 9900015, 0},
                          Case{"ATTCSBGCOE", "AttCsBgCoe", 10991, 9900022, 1}}) {
        SCOPED_TRACE(c.form);
        // The demo's second-period row, also as the first period's and the Annual row.
        for (int period : {1, 3}) {
            // Going through a temporary table lets the period change without listing the form's
            // columns. Each round copies the period 2 row afresh and drops the table at its end,
            // so the next round can create it under the same name.
            conn().execute(QStringLiteral("CREATE TEMP TABLE period_copy AS SELECT * FROM %1 WHERE PERIOD_ID = 2 AND "
                                          "SCHOOL_ID = ?")
                               .arg(QLatin1String(c.table)),
                           {c.school});
            conn().execute(QStringLiteral("UPDATE period_copy SET PERIOD_ID = ?"), {period});
            conn().execute(QStringLiteral("INSERT INTO %1 SELECT * FROM period_copy").arg(QLatin1String(c.table)));
            conn().execute(QStringLiteral("DROP TABLE period_copy"));
        }
        for (int period : {1, 2, 3}) {
            SCOPED_TRACE(period);
            setPeriod(period);
            openForm(c.form, c.district, c.school);
            printServices().blockGrantChoice = [&](bool) { BlockGrantPrintChoice = c.blockGrantChoice; };
            // Declared inside the period loop so that each print starts with empty lists. The hook
            // refers to these locals, which is why it is set again for each period and removed
            // after the loops.
            QStringList question, answer;
            bool rule = false;
            setFormReportPreviewHook([&](FormReport& r) {
                // The file itself is not examined, so each round may write over it; rendering is
                // what fills lastRender().
                r.layout().renderToPdf(dir.file(QStringLiteral("cease.pdf")));
                for (const report::DrawnText& t : r.layout().lastRender()) {
                    if (t.control == QLatin1String("Lbl200")) question << t.text;
                    if (t.control == QLatin1String("Txt200")) answer << t.text;
                }
                // The line carries no text and so cannot be found among the drawn texts; its
                // visibility is read from the control instead, after the rendering.
                rule = r.control(QStringLiteral("Ln200"))->visible;
            });
            QString table = gParam().formname;
            ASSERT_EQ(mPrintForm(gParam(), table), PrintOutcome::Previewed) << boxTexts().join('\n').toStdString();
            if (period == 3) {
                EXPECT_TRUE(question.isEmpty()) << question.join('|').toStdString();
                EXPECT_TRUE(answer.isEmpty()) << answer.join('|').toStdString();
                EXPECT_FALSE(rule);
            } else {
                // Comparing whole lists also catches a question that is drawn twice or in pieces.
                EXPECT_EQ(question, QStringList{
                                        QStringLiteral("Did the charter school cease operation during the current fiscal year?")});
                EXPECT_EQ(answer, QStringList{QStringLiteral("No")});
                EXPECT_TRUE(rule);
            }
        }
    }
    setFormReportPreviewHook({});
}

// The rows are added in two steps within one test, so the second print holds the rows of the first
// and eight more.
TEST_F(PrintoutLayoutTest, ALongAdultEducationListOfTheCountyOfficeStaysClearOfThePageFooter) {
    setFormReportPreviewHook([this](FormReport& r) { keep(r); });
    setPeriod(1);
    // The demo's two districts of residence and more: 6 fill the page, 14 go on over the next.
    int districts = 2;
    for (int total : {6, 14}) {
        SCOPED_TRACE(total);
        // The counter lives outside the outer loop, so the second total only adds what is missing.
        // The first round adds ids 99302 to 99305, named "Residence District 3" to "6"; the second
        // adds 99306 to 99313, named "7" to "14".
        for (; districts < total; ++districts)
            conn().execute(QStringLiteral("INSERT INTO AeCoe (COUNTY_ID, SCHOOL_DISTRICT_ID, FISCAL_YEAR, PERIOD_ID, "
                                          "SCHOOL_ID, RES_COUNTY_ID, RES_SCHOOL_DISTRICT_ID, ResCountyName, "
                                          "ResSchoolDistName, ADA) VALUES (99, 10991, 2002, 1, 0, 99, ?, 'Demo County', ?, ?)"),
                           {99300 + districts, QStringLiteral("Residence District %1").arg(districts + 1), 10.5 * districts});
        nextCase();
        openForm("ATTCOE", 10991, 0);
        QString table = gParam().formname;
        ASSERT_EQ(mPrintForm(gParam(), table), PrintOutcome::Previewed) << boxTexts().join('\n').toStdString();
        ASSERT_EQ(out.size(), 1u);
        EXPECT_EQ(out[0].pages, total == 6 ? 1 : 2);
        // Every district printed once, and nothing runs into the page footer.
        QString list;
        // A list that goes on over the next page may be drawn in several pieces, so they are
        // joined before counting.
        for (const report::DrawnText& t : out[0].drawn)
            if (t.control == QLatin1String("lblAdultEdADA")) list += t.text;
        // Each line of the list carries the county name once, so its count is the number of lines
        // printed: 6, then 14.
        EXPECT_EQ(list.count(QStringLiteral("Demo County")), total) << list.toStdString();
        // The first two names are the demo's own districts and the third is the last one added,
        // where a cut-off list would lose its end. The space after the number stops it from
        // matching a longer number.
        for (const QString& name : {QStringLiteral("Maple Run Elementary School District"),
                                    QStringLiteral("Willowbend Unified School District"),
                                    QStringLiteral("Residence District %1 ").arg(total)})
            EXPECT_EQ(list.count(name), 1) << name.toStdString() << "\n" << list.toStdString();
        EXPECT_TRUE(faults().isEmpty()) << faults().join('\n').toStdString();
    }
    nextCase();
}

TEST_F(PrintoutLayoutTest, ListsLongerThanAPagePrintClearOfEachOtherAndOfThePageFooter) {
    setFormReportPreviewHook([this](FormReport& r) { keep(r); });
    struct Case {
        const char* form;
        const char* table;   // the rows of the list, one per district of residence
        int period;
        int district;
        int school;
        int blockGrantChoice = 0;
        // Appended to the WHERE clause as it stands, so a value has to begin with " AND ".
        const char* rows = "";   // which of the LEA's rows are copied, when not all
        int copies = 30;
    };
    const Case cases[] = {
        {"ATT_SD_BS", "ATT_SD_BS", 1, 99202, 0},
        {"ATTCSBGCOE", "AttCsBgCoeAda", 2, 10991, 9900022, 2},
        {"BASICAID", "BasicAid", 1, 99202, 0},
        {"TAX", "Tax", 2, 10991, 0},
        {"TAXMISC", "TaxMisc", 2, 10991, 0},
        // The non-resident pupils of the charter school, two pages each.
        {"ATT_CS_BG_U", "ATT_CS_BG_U", 2, 99203, 9900011, 0, " AND TYPE = 11", 45},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.form);
        // The LEA's demo rows again and again under other districts of
        // residence (the ids keep their five digits).
        const QString where = QStringLiteral("PERIOD_ID = %1 AND SCHOOL_DISTRICT_ID = %2 AND SCHOOL_ID = %3")
                                  .arg(c.period)
                                  .arg(c.district)
                                  .arg(c.school) +
                             QLatin1String(c.rows);
        const QString table = QString::fromLatin1(c.table);
        // Without a row to copy the list would stay short and the page count below would fail for
        // the wrong reason.
        ASSERT_GT(conn().scalar(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2").arg(table, where)).toLong(), 0);
        conn().execute(QStringLiteral("CREATE TEMP TABLE list_copy AS SELECT * FROM %1 WHERE %2").arg(table, where));
        for (int copy = 1; copy <= c.copies; ++copy) {
            // The last two digits survive every update, so rows that differ in them stay distinct
            // within a copy, and the copy number separates the copies. District 99203 becomes
            // 20103 in copy 1, 20203 in copy 2 and 24503 in copy 45.
            conn().execute(QStringLiteral("UPDATE list_copy SET RES_SCHOOL_DISTRICT_ID = 20000 + ? * 100 + "
                                          "RES_SCHOOL_DISTRICT_ID % 100"),
                           {copy});
            conn().execute(QStringLiteral("INSERT INTO %1 SELECT * FROM list_copy").arg(table));
        }
        conn().execute(QStringLiteral("DROP TABLE list_copy"));
        nextCase();
        setPeriod(c.period);
        openForm(c.form, c.district, c.school);
        printServices().blockGrantChoice = [&](bool) { BlockGrantPrintChoice = c.blockGrantChoice; };
        // The print gets the form's name, not that of the table filled above. The two can differ:
        // ATTCSBGCOE with choice 2 lists the rows of AttCsBgCoeAda.
        QString printed = gParam().formname;
        ASSERT_EQ(mPrintForm(gParam(), printed), PrintOutcome::Previewed) << boxTexts().join('\n').toStdString();
        ASSERT_EQ(out.size(), 1u);
        // Proves that the list really broke over a page; on a single page the fault check would
        // say nothing about the break.
        EXPECT_GT(out[0].pages, 1);
        EXPECT_TRUE(faults().isEmpty()) << faults().join('\n').toStdString();
    }
    nextCase();
}

TEST_F(PrintoutLayoutTest, LongSmallSchoolListsPrintClearOfEachOtherAndOfThePageFooter) {
    setSmallSchoolPreviewHook([this](FormReport& r) { keep(r); });
    PrintSource = "FORM";
    setPeriod(2);
    const char* tables[] = {"BRL_SD_NSES_ADA", "BRL_SD_NSHS_ADA", "BRL_SD_NSCHS_ADA"};
    // Runs on across the three tables because their schools all go into the one directory,
    // OVM_LEAS. The first table uses the numbers 1 to 40, the second 41 to 80 and the third 81 to
    // 120.
    int copied = 0;
    for (const char* t : tables) {
        // The district's demo schools again under other school ids, in the
        // directory and in the form.
        const QString table = QString::fromLatin1(t);
        // Rows with school 0 belong to no single school and are left out. The period matches the
        // one set above for the print.
        const QString where = QStringLiteral("FISCAL_YEAR = 2002 AND PERIOD_ID = 2 AND SCHOOL_DISTRICT_ID = 99203 AND "
                                             "SCHOOL_ID <> 0");
        conn().execute(QStringLiteral("CREATE TEMP TABLE form_copy AS SELECT * FROM %1 WHERE %2").arg(table, where));
        // The schools are looked up by the ids in form_copy, so this has to run before the loop
        // below changes those ids.
        conn().execute(QStringLiteral("CREATE TEMP TABLE lea_copy AS SELECT * FROM OVM_LEAS WHERE FISCAL_YEAR = 2002 AND "
                                      "SCHOOL_ID IN (SELECT SCHOOL_ID FROM form_copy)"));
        for (int copy = 1; copy <= 40; ++copy, ++copied) {
            // Both tables get the same number, so a form row and its directory row still share one
            // id. A school ending in 11 becomes 8000111 in the first copy and 8004111 in the first
            // copy of the second table.
            for (const char* c : {"form_copy", "lea_copy"})
                conn().execute(QStringLiteral("UPDATE %1 SET SCHOOL_ID = 8000000 + ? * 100 + SCHOOL_ID % 100")
                                   .arg(QLatin1String(c)),
                               {copied + 1});
            conn().execute(QStringLiteral("INSERT INTO %1 SELECT * FROM form_copy").arg(table));
            conn().execute(QStringLiteral("INSERT INTO OVM_LEAS SELECT * FROM lea_copy"));
        }
        conn().execute(QStringLiteral("DROP TABLE form_copy"));
        conn().execute(QStringLiteral("DROP TABLE lea_copy"));
    }
    // Printing starts only after all three tables are filled, and each summary must then run past
    // one page.
    for (auto print : {&PrintSmallElementaryADA, &PrintSmallHighADA, &PrintSmallContinuationADA}) {
        openForm("ATT_SD", 99203, 0);
        print(99203);
        ASSERT_EQ(out.size(), 1u);
        SCOPED_TRACE(out[0].name.toStdString());
        EXPECT_GT(out[0].pages, 1);
        EXPECT_TRUE(faults().isEmpty()) << faults().join('\n').toStdString();
        nextCase();
    }
    setSmallSchoolPreviewHook({});
    PrintSource.clear();
}

TEST_F(PrintoutLayoutTest, BlankFormsPrintEveryTextWhole) {
    auto lea = [](int district, int school, const char* type, const char* selpaLocation = "") {
        BlankLea l;
        l.selected = "Yes";
        l.districtId = district;
        l.schoolId = school;
        l.countyId = 99;
        l.countyName = "Demo County";
        l.districtType = type;
        l.selpaLocation = QString::fromLatin1(selpaLocation);
        return l;
    };
    struct Case {
        std::vector<BlankLea> leas;
        const char* category;   // the forms that the kind of LEA keeps
    };
    // The category is also the name of the catalog column that marks the forms of that kind of
    // LEA. The charter case passes two schools in one run, one in a unified and one in an
    // elementary district.
    const Case cases[] = {
        {{lea(99203, 0, "UNIFIED")}, "SCHD"},
        {{lea(10991, 0, "UNIFIED")}, "COE"},
        {{lea(99203, 9900011, "UNIFIED"), lea(99201, 9900013, "ELEMENTARY")}, "CHARTER"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.category);
        db::Recordset rs;
        // A column name cannot be bound as a parameter, so the category is put into the statement
        // text; it comes from the fixed list above.
        rs.open(QStringLiteral("SELECT FORM_NAME, FORM_DISPLAY_NAME, FORM_TITLE1 FROM QTV_TRUV_FORMS WHERE %1 = 'Y' "
                               "AND FORM_NAME <> 'INFANTFUNDING' ORDER BY FORM_NO")
                    .arg(QLatin1String(c.category)),
                conn());
        std::vector<BlankForm> forms;
        for (; !rs.EOF(); rs.moveNext())
            forms.push_back({"Yes", rs.value("FORM_NAME").toString(), rs.value("FORM_DISPLAY_NAME").toString(),
                             rs.value("FORM_TITLE1").toString()});
        // An empty selection would leave the run below with nothing to print.
        ASSERT_FALSE(forms.empty());
        // Every category is printed both with the LEA's details and without them, each time with a
        // new run object, so failures of one pass do not show in the other.
        for (bool noLea : {false, true}) {
            nextCase();
            reports::BlankRun run(reportContext(), conn());
            run.noLea = noLea;
            const QString text = run.run(c.leas, forms);
            EXPECT_TRUE(run.failures().isEmpty()) << text.toStdString();
            // A run without failures could still have printed nothing, and the fault list would
            // then be empty as well.
            EXPECT_FALSE(out.empty()) << text.toStdString();
            EXPECT_TRUE(faults().isEmpty()) << (noLea ? "without LEA\n" : "") << faults().join('\n').toStdString();
        }
    }
    // Keeps the PDFs of the last pass, which no further round would copy.
    nextCase();
}

}  // namespace
}  // namespace pd::test
