// The summary run: one log entry per chosen program with the TAB counts and
// texts of each case, the dispatch by name, the layouts each case prints, the
// logon scopes, and the printed texts read back from the PDFs.
#include "reports_fixture.h"

#include "reports/SummaryReports.h"

namespace pd::test {
namespace {

using reports::SummaryRun;

// Drives the summary print run against seeded tables and checks what it leaves behind: the log
// text, the names of the printed reports and the texts in each. A test fills tables through
// conn(), sets the logon in gParam(), builds a SummaryRun from reportContext() and calls run() for
// a list of form numbers or printProgram() for one program. Printed reports are then read from the
// shared list out, which tests that print again clear first, so that names and positions refer to
// the latest run. Expected log entries are built by entry(): a tab, the display name, a given
// number of tabs, the message and two line ends. The logon group and the ids in gParam() decide
// which layout and which rows appear, so they must be set before the program is printed.
QString entry(const QString& display, int tabs, const QString& message) {
    return "\t" + display + QString(tabs, '\t') + message + "\r\n\r\n";
}

// Adds row builders for the tax and basic aid tables and a joined view of the printed texts. Both
// builders fix the period at 1, which keeps the rows within the period the summaries are expected
// to read.
class SummaryTest : public ReportsTest {
protected:
    // The county is bound twice, as the owner of the row and as the county of residence; the
    // owning district is fixed at 10991. The residence name is derived from the id, so district
    // 99203 prints as "Res 99203" and can be searched for in the output.
    void addTax(int county, int type, int resDistrict, const QString& resType, double secured, double total) {
        conn().execute(
            "INSERT INTO Tax (COUNTY_ID, SCHOOL_DISTRICT_ID, FISCAL_YEAR, PERIOD_ID, SCHOOL_ID, RES_COUNTY_ID, "
            "RES_SCHOOL_DISTRICT_ID, TaxType, Secured, Total, ResSchoolDistName, ResDistrictType) "
            "VALUES (?, 10991, 2002, 1, 0, ?, ?, ?, ?, ?, ?, ?)",
            {county, county, resDistrict, type, secured, total, QString("Res %1").arg(resDistrict), resType});
    }
    // The year is a parameter so that a test can store a row the 2002 summaries must ignore.
    // ClassADA is fixed at 1, so tests using this builder tell rows apart by ada and by the
    // residence name.
    void addBasicAid(int district, int school, int resDistrict, double ada, int year = 2002) {
        conn().execute("INSERT INTO CS_BA (FISCAL_YEAR, PERIOD_ID, COUNTY_ID, SCHOOL_DISTRICT_ID, SCHOOL_ID, "
                       "RES_COUNTY_ID, RES_SCHOOL_DISTRICT_ID, RES_COUNTY_NAME, RES_SCHOOL_DISTRICT_NAME, ADA_TOT, ClassADA) "
                       "VALUES (?, 1, 99, ?, ?, 99, ?, 'Demo County', ?, ?, 1)",
                       {year, district, school, resDistrict, QString("Res district %1").arg(resDistrict), ada});
    }
    // Joins the texts of all reports in out, one per line. A contains() on the result finds
    // substrings, whereas contains() on a report's texts list needs one whole text to be equal, so
    // the two forms of check are not interchangeable.
    QString allText() const {
        QString t;
        for (const PrintedReport& p : out) t += p.texts.join('\n') + '\n';
        return t;
    }
};

TEST_F(SummaryTest, EveryChosenProgramGetsOneEntryAndTheRunEndsWithItsLog) {
    SummaryRun run(reportContext(), conn());
    int asked = 0;
    // The callback counts its calls and leaves gTaxSummaryType alone, which stands for a dialog
    // closed without a choice. The property taxes entry must then read "Print Cancelled", and no
    // tax layout may appear among the printed names.
    run.askTaxChoice = [&] { ++asked; };   // closed without a choice
    const QString text = run.run({"21", "89", "23", "29"}, QDateTime(QDate(2002, 12, 16), QTime(14, 7, 33)));

    EXPECT_EQ(asked, 1);
    // The log is compared as a whole, so the order of entries, the tab counts and the trailing
    // space in the second message all matter, and an extra entry would fail too.
    EXPECT_EQ(run.log(), entry("School District Attendance", 4, " - Report Printed") +
                             entry("Special Education Tax Allocation", 4, " - Not Applicable ") +
                             entry("ROC/P for Handicapped Persons", 5, " - Not Applicable") +
                             entry("Property Taxes", 4, " - Print Cancelled"));
    // The returned text wraps the log: the tab after the heading is the first entry's leading tab,
    // and the two line ends before the closing sentence are those of the last entry. The date
    // prints with an abbreviated month name, as Dec-16-2002.
    EXPECT_TRUE(text.startsWith("Summary Reports Printing.. Date & Time: Dec-16-2002 14:07:33\r\n\r\n\t"));
    EXPECT_TRUE(text.endsWith("\r\n\r\n Print Operation Completed."));
    // One program gives six layouts here, in this order; the other three chosen programs add none.
    EXPECT_EQ(printedNames(), QStringList({"rptATT_SDSUMMARY_11", "rptATT_SDSUMMARY_22", "rptATT_SDSUMMARY_33",
                                           "rptATT_SDSUMMARY_44", "rptATT_SDSUMMARY_55", "rptATT_SDSUMMARY_66"}));
    for (const PrintedReport& p : out) EXPECT_TRUE(p.landscape) << p.name.toStdString();
}

// Surrounding blanks are ignored for both kinds of name. "tax" finds TAX because that comparison
// is made upper-cased, while "att_sd" finds nothing because ATT_SD must match exactly.
// SPEDTAXALLOC has no case in either spelling.
TEST_F(SummaryTest, DispatchComparesSomeNamesUpperCasedAndOthersWithExactCase) {
    const struct {
        const char* name;
        const char* found;   // null: no case
    } cases[] = {
        {"tax", "TAX"}, {" taxmisc ", "TAXMISC"}, {"attcoeccse", "ATTCOECCSE"}, {"attcoechccse", "ATTCOECHCCSE"},
        {"rocpschool", "ROCPSCHOOL"}, {"ATT_SD", "ATT_SD"}, {" ATT_CS_BG_U ", "ATT_CS_BG_U"},
        {"att_sd", nullptr}, {"cs_ba", nullptr}, {"spedtaxalloc", nullptr}, {"SPEDTAXALLOC", nullptr},
    };
    for (const auto& c : cases) {
        const reports::SummaryCase* found = reports::summaryCaseFor(c.name);
        if (!c.found) {
            EXPECT_EQ(found, nullptr) << c.name;
        } else {
            // This must be an ASSERT: the next line dereferences the pointer, and an EXPECT would
            // carry on with null.
            ASSERT_NE(found, nullptr) << c.name;
            EXPECT_EQ(found->name, QString(c.found));
        }
    }
}

// The number of tabs and the trailing space depend on the form number alone, as the display name
// is "F" throughout. Form 110 gives one tab, so its entry is a tab, F, a tab, " - Not Applicable"
// and two line ends; forms 24 and 88 have four tabs and a blank at the end of the message.
TEST_F(SummaryTest, NotApplicableEntriesCarryTheirTabs) {
    const struct {
        int form;
        int tabs;
        const char* text;
    } cases[] = {{24, 4, " - Not Applicable "}, {88, 4, " - Not Applicable "}, {110, 1, " - Not Applicable"},
                 {212, 1, " - Not Applicable"}, {94, 2, " - Not Applicable"}, {111, 2, " - Not Applicable"},
                 {28, 3, " - Not Applicable"},  {112, 3, " - Not Applicable"}, {7, 4, " - Not Applicable"},
                 {48, 4, " - Not Applicable"},  {26, 5, " - Not Applicable"},  {500, 5, " - Not Applicable"}};
    for (const auto& c : cases)
        EXPECT_EQ(reports::notApplicableEntry(c.form, "F"), entry("F", c.tabs, c.text)) << c.form;
}

// The group is switched to 3 while the district stays as the fixture set it. The summary must name
// that district and its code 99203 and must not show another district of the same county.
TEST_F(SummaryTest, DistrictLogonPrintsItsOwnDistrictWithoutDistrictBlocks) {
    gParam().LogonUserGroup = 3;
    SummaryRun run(reportContext(), conn());
    run.printProgram({"ATT_SD", "School District Attendance Report", "School District Attendance"});
    // Stops the test before out[5] is read if fewer layouts were printed.
    ASSERT_EQ(out.size(), 6u);
    const QString t = allText();
    EXPECT_TRUE(t.contains("District: Willowbend Unified School District"));
    EXPECT_TRUE(t.contains("99203"));
    EXPECT_FALSE(t.contains("Maple Run"));
    EXPECT_TRUE(out[5].texts.contains("Section 6 Page 1 of 1"));
    EXPECT_TRUE(out[0].texts.contains("County: Demo County"));
    EXPECT_TRUE(out[0].texts.contains("99"));
}

// The logon is left as the fixture sets it, and the first layout must then list both districts,
// unlike under a district logon.
TEST_F(SummaryTest, CountyLogonListsEveryDistrictWithBlocksAndTotals) {
    SummaryRun run(reportContext(), conn());
    run.printProgram({"ATT_SD", "School District Attendance Report", "School District Attendance"});
    ASSERT_EQ(out.size(), 6u);
    const QString t = out[0].texts.join('\n');
    EXPECT_TRUE(t.contains("Maple Run Elementary School District"));
    EXPECT_TRUE(t.contains("Willowbend Unified School District"));
    EXPECT_TRUE(out[0].texts.contains("E - Elementary   H - High  T - Total"));
    // The printed texts survive in the PDF.
    QString pdf;
    // The PDF is read back only where the pdftotext tool can be run. Elsewhere this block is
    // skipped and the test rests on the recorded texts.
    if (pdftotextRuns()) {
        ASSERT_TRUE(readPdfText(out[0].pdf, &pdf));
        EXPECT_TRUE(pdf.contains("Section 1 Page 1 of 1"));
        EXPECT_TRUE(pdf.contains("School District Attendance Report"));
        EXPECT_TRUE(pdf.contains("CDS CODE"));
    }
}

// Two rows of type 1 and one of type 0 belong to county 99. The row of county 98 also has type 1,
// so only a filter on the county keeps its 7,777 out of the first pass.
TEST_F(SummaryTest, PropertyTaxesPrintTheChosenTypeInTwoLayouts) {
    conn().executeScript("DELETE FROM Tax;");   // the demo rows
    addTax(99, 1, 99201, "Elementary", 1000, 1500);
    addTax(99, 1, 99202, "High", 2000, 2500);
    addTax(99, 0, 99203, "Unified", 3000, 3500);
    addTax(98, 1, 98201, "Elementary", 7777, 7777);   // another county

    for (int choice : {1, 0}) {
        // Without this the second pass would still hold the first pass's reports, and the exact
        // list of names below would not match.
        out.clear();
        SummaryRun run(reportContext(), conn());
        // The choice reaches the run through the global gTaxSummaryType, which the callback sets
        // during printProgram(). The second pass must overwrite the 1 left there by the first.
        run.askTaxChoice = [choice] { gTaxSummaryType = static_cast<std::int16_t>(choice); };
        run.printProgram({"TAX", "Property Tax Apportionment", "Property Taxes"});
        EXPECT_EQ(run.log(), entry("Property Taxes", 4, " - Report Printed"));
        ASSERT_EQ(printedNames(), QStringList({"rptTaxSUMMARY_11", "rptTaxSUMMARY_22"}));
        const QString t = allText();
        EXPECT_FALSE(t.contains("7,777"));
        if (choice == 1) {
            EXPECT_TRUE(t.contains("Property Tax Apportionment - District"));
            // Type 1 has an Elementary and a High row, so there are two subtotals per layout and
            // four over the two layouts.
            EXPECT_EQ(t.count("Sub Total"), 4);   // two groups in each layout
            // Secured amounts 1000 + 2000 give 3,000 in the first layout, and totals 1500 + 2500
            // give 4,000 in the second. The type 0 row, with 3000 and 3500, would raise both sums
            // if it were let in.
            EXPECT_TRUE(out[0].texts.contains("3,000"));   // grand total of A-1
            EXPECT_TRUE(out[1].texts.contains("4,000"));   // grand total of A-11
        } else {
            EXPECT_TRUE(t.contains("Property Tax Apportionment - County"));
            // Type 0 prints its lines without subtotals, so the same count must be zero here.
            EXPECT_EQ(t.count("Sub Total"), 0);
            EXPECT_TRUE(t.contains("Res 99203"));
        }
        EXPECT_TRUE(out[1].texts.join('\n').contains("A-11 :  Total"));
    }
}

// Money prints its cents in twos: the miscellaneous funds' lines are typed in
// dollars (4,200.5 prints "4,200.50", never "4,200.5"), their sums too.
TEST_F(SummaryTest, MiscellaneousFundsPrintTheirCents) {
    conn().executeScript("DELETE FROM TaxMisc;");   // the demo rows
    // The stored total is the sum of the two amounts, 4200.5 + 1850.25 = 6050.75, and the three
    // values have one or two decimals, so padding to two places shows on the first.
    conn().execute("INSERT INTO TaxMisc (COUNTY_ID, SCHOOL_DISTRICT_ID, FISCAL_YEAR, PERIOD_ID, SCHOOL_ID, "
                   "RES_COUNTY_ID, RES_SCHOOL_DISTRICT_ID, RoyaltiesBonuses, FederalStateCountyLieuofTaxe, Total, "
                   "ResSchoolDistName, ResDistrictType) VALUES (99, 10991, 2002, 1, 0, 99, 99201, 4200.5, 1850.25, "
                   "6050.75, 'Res 99201', 'Elementary')");
    SummaryRun run(reportContext(), conn());
    run.printProgram({"TAXMISC", "Misc", "Miscellaneous Funds"});
    ASSERT_EQ(printedNames(), QStringList({"rptTaxMisc_11"}));
    for (const char* text : {"4,200.50", "1,850.25", "6,050.75"})
        EXPECT_TRUE(out[0].texts.contains(text)) << text << " in " << out[0].texts.join(" | ").toStdString();
    // This works because the list is searched for a whole text: "4,200.50" does not equal
    // "4,200.5". On the joined text the shorter string would be found inside the longer one.
    EXPECT_FALSE(out[0].texts.contains("4,200.5"));
}

// Two different reasons for printing nothing have their own messages: an allowed logon with an
// empty table, and a logon group for which the program has no summary. Neither may add a report to
// out.
TEST_F(SummaryTest, EmptyTablesAndLogonsWithoutScopeSaySo) {
    conn().executeScript("DELETE FROM TaxMisc;");   // the demo rows
    SummaryRun run(reportContext(), conn());
    run.printProgram({"TAXMISC", "Misc", "Miscellaneous Funds"});
    // Changed after the first run has printed and before the second is built, so the first run
    // keeps the fixture's logon and its entry gives the empty table as the reason.
    gParam().LogonUserGroup = 5;
    SummaryRun selpa(reportContext(), conn());
    selpa.printProgram({"ATT_SD", "School District Attendance Report", "School District Attendance"});
    selpa.printProgram({"ROCPSCHOOL", "ROC/P", "ROC/P Small High Schools"});
    EXPECT_EQ(run.log(), entry("Miscellaneous Funds", 7, " - No Records to Print"));
    EXPECT_EQ(selpa.log(), entry("School District Attendance", 4, " - Report not available for this logon") +
                               entry("ROC/P Small High Schools", 4, " - Report not available for this logon"));
    EXPECT_TRUE(out.empty());
}

// A district that fills in its charter schools' data itself is left out of the county summary, but
// the flag counts only for the summary's own year. District 99201 has it set for 2002 and must
// vanish; 99203 has it set for 2001 only and must stay, with its 20.00.
TEST_F(SummaryTest, CountyBasicAidLeavesOutOnlyThisCountyAndYearsDistrictFilledSchools) {
    addBasicAid(99201, 9900013, 99201, 10);
    addBasicAid(99203, 9900011, 99203, 20);
    addBasicAid(99203, 9900011, 99203, 500, 2001);   // another year
    // 99201 fills its charter data itself this year; 99203 did so in another year only.
    conn().execute("UPDATE OVM_LEAS SET CS_BA_CHARTER_FILL_BY_DIST = -1 WHERE FISCAL_YEAR = 2002 AND "
                   "SCHOOL_DISTRICT_ID = 99201 AND SCHOOL_ID = 0");
    // Going through a temporary table copies whole directory rows without naming their columns.
    // There is no filter on SCHOOL_ID, so the district's own row and its schools' rows are all
    // copied.
    conn().execute("CREATE TEMP TABLE prior AS SELECT * FROM OVM_LEAS WHERE FISCAL_YEAR = 2002 AND SCHOOL_DISTRICT_ID = 99203");
    conn().execute("UPDATE prior SET FISCAL_YEAR = 2001, CS_BA_CHARTER_FILL_BY_DIST = -1");
    // From here on the directory holds 99203 in two years. A lookup by district alone would meet
    // the 2001 flag and wrongly drop the district.
    conn().execute("INSERT INTO OVM_LEAS SELECT * FROM prior");

    SummaryRun run(reportContext(), conn());
    run.printProgram({"CS_BA", "Charter School Basic Aid Supplement", "Charter School Basic Aid"});
    ASSERT_EQ(printedNames(), QStringList({"rptCSBACOUNTYSUMMARY_11"}));
    const QString t = allText();
    EXPECT_TRUE(t.contains("Res district 99203"));
    EXPECT_FALSE(t.contains("Res district 99201"));
    EXPECT_TRUE(t.contains("Total ADA and Classroom based ADA"));
    EXPECT_TRUE(t.contains("20.00"));
    EXPECT_FALSE(t.contains("500.00"));

    // The charter school reads its own year and period only.
    out.clear();
    // Group 4 is the charter school logon. It needs the district, the school id and the school
    // name together, and it selects a different layout from the county's. The 2001 row belongs to
    // this same school, so the school id alone would not keep its 500.00 out.
    gParam().LogonUserGroup = 4;
    gParam().DistrictID = 99203;
    gParam().SchoolId = 9900011;
    gParam().SchoolName = "Brightpath Charter Academy";
    SummaryRun charter(reportContext(), conn());
    charter.printProgram({"CS_BA", "Charter School Basic Aid Supplement", "Charter School Basic Aid"});
    ASSERT_EQ(printedNames(), QStringList({"rptCS_BACHARTERSUMMARY_11"}));
    EXPECT_FALSE(allText().contains("500.00"));
    EXPECT_TRUE(allText().contains("Brightpath Charter Academy"));
}

// The county summary of the county office's charter schools' community
// school and special education form lists the rows of those schools; a row
// an earlier import left under an LEA without the form (a district, the
// county office's own) is no row of it, on either of its passes.
TEST_F(SummaryTest, CountyCharterCommunitySchoolSummaryLeavesOutRowsOfLeasWithoutTheForm) {
    conn().executeScript("DELETE FROM AttCoeCHCcSe;");
    // The two stray rows share the word "Stray" in their names, so one search below covers both.
    const struct {
        int district, school;
        const char* residence;
    } rows[] = {
        {10991, 9900022, "Kept Residence"},     // the county office's charter school
        {99201, 0, "District Stray"},           // a district's own
        {10991, 0, "County Office Stray"},      // the county office's own
    };
    int res = 0;
    // Each row gets its own residence district, 99201, 99202 and 99203 in turn, so the rows differ
    // in residence as well as in owner. The label is stored as both county and district name, so
    // it can be found whichever of the two a layout prints.
    for (const auto& r : rows)
        conn().execute("INSERT INTO AttCoeCHCcSe (FISCAL_YEAR, PERIOD_ID, COUNTY_ID, SCHOOL_DISTRICT_ID, SCHOOL_ID, "
                       "RES_COUNTY_ID, RES_SCHOOL_DISTRICT_ID, ResCountyName, ResSchoolDistName, "
                       "CountyCommunitySchoolsElemantary) VALUES (2002, 1, 99, ?, ?, 99, ?, ?, ?, 1)",
                       {r.district, r.school, 99201 + res++, QString::fromLatin1(r.residence),
                        QString::fromLatin1(r.residence)});
    SummaryRun run(reportContext(), conn());
    run.printProgram({"ATTCOECHCCSE", "Charter County Community School", "Charter County Community School"});
    ASSERT_EQ(printedNames(), QStringList({"rptATTCOECHCCSESUMMARY_11", "rptATTCOECHCCSESUMMARY_22"}));
    // Both layouts are checked separately, since each pass reads the rows itself and one could
    // filter while the other does not.
    for (const PrintedReport& p : out) {
        const QString t = p.texts.join('\n');
        EXPECT_TRUE(t.contains("Kept Residence")) << t.toStdString();
        EXPECT_FALSE(t.contains("Stray")) << t.toStdString();
    }
}

// Every county and district summary of a form held to the LEAs that have it
// (the basic aid choice attendance, the charter schools' attendance forms)
// lists and adds only the rows a certified export carries: a row stored under
// an LEA that, as the directory now stands, has not the form or is closed,
// is no row of it, on every pass and in a district's own summary, so that
// the sender's summary and the receiver's of the same file agree.
TEST_F(SummaryTest, HeldFormSummariesLeaveOutRowsNoExportCarries) {
    // Each case stores two rows, optionally changes the directory, and expects one row to stay and
    // the other to go. In the second case 99201 owns the kept row and 99202 the stray one, while
    // their residences are the other way round; the change then sets the choice for 99201 and
    // clears it for 99202. That passes only if rows are judged by their owning district and its
    // present flags, not by residence.
    const struct Case {
        const char* what;
        const char* form;
        const char* insert;   // a kept row and a stray one, each naming itself
        const char* change;   // the directory since the rows were typed
        const char* kept;
        const char* stray;
        int strayDistrict;    // whose district logon lists its own rows only
    } cases[] = {
        {"form 22 of a district that did not choose basic aid", "ATT_SD_BS",
         "INSERT INTO ATT_SD_BS (FISCAL_YEAR, PERIOD_ID, COUNTY_ID, SCHOOL_DISTRICT_ID, SCHOOL_ID, RES_COUNTY_ID, "
         "RES_SCHOOL_DISTRICT_ID, RES_SCHOOL_DISTRICT_NAME, ELEM_REGSCHL_KINDER) VALUES "
         "(2002, 1, 99, 99202, 0, 99, 99202, 'Kept Residence', 1), (2002, 1, 99, 99201, 0, 99, 99201, 'Stray Residence', 2)",
         "", "Kept Residence", "Stray Residence", 99201},
        {"form 22 of a district that stopped choosing basic aid", "ATT_SD_BS",
         "INSERT INTO ATT_SD_BS (FISCAL_YEAR, PERIOD_ID, COUNTY_ID, SCHOOL_DISTRICT_ID, SCHOOL_ID, RES_COUNTY_ID, "
         "RES_SCHOOL_DISTRICT_ID, RES_SCHOOL_DISTRICT_NAME, ELEM_REGSCHL_KINDER) VALUES "
         "(2002, 1, 99, 99201, 0, 99, 99202, 'Kept Residence', 1), (2002, 1, 99, 99202, 0, 99, 99201, 'Stray Residence', 2)",
         "UPDATE OVM_LEAS SET IS_BASIC_AID_CHOICE = -1 WHERE SCHOOL_DISTRICT_ID = 99201 AND SCHOOL_ID = 0;"
         "UPDATE OVM_LEAS SET IS_BASIC_AID_CHOICE = 0 WHERE SCHOOL_DISTRICT_ID = 99202 AND SCHOOL_ID = 0",
         "Kept Residence", "Stray Residence", 99202},
        {"form 41 of a charter school of type 2", "ATT_CS_RL",
         "INSERT INTO ATT_CS_RL (FISCAL_YEAR, PERIOD_ID, COUNTY_ID, SCHOOL_DISTRICT_ID, SCHOOL_ID, ELEM_REGSCHL_KINDER) "
         "VALUES (2002, 1, 99, 99203, 9900015, 1), (2002, 1, 99, 99203, 9900011, 2)",
         "", "Northstar", "Brightpath", 99203},
        {"form 41 of a school since closed", "ATT_CS_RL",
         "INSERT INTO ATT_CS_RL (FISCAL_YEAR, PERIOD_ID, COUNTY_ID, SCHOOL_DISTRICT_ID, SCHOOL_ID, ELEM_REGSCHL_KINDER) "
         "VALUES (2002, 1, 99, 99203, 9900015, 1), (2002, 1, 99, 99203, 9900011, 2)",
         "UPDATE OVM_LEAS SET CHARTER_TYPE = 6, CharterFundingType = 'N' WHERE SCHOOL_ID = 9900011;"
         "UPDATE OVM_LEAS SET STAT_TYPE = 'CLOSED' WHERE SCHOOL_ID = 9900011",
         "Northstar", "Brightpath", 99203},
        {"form 43 of the county office's charter school", "ATT_CS_BG_EHS",
         "INSERT INTO ATT_CS_BG_EHS (FISCAL_YEAR, PERIOD_ID, COUNTY_ID, SCHOOL_DISTRICT_ID, SCHOOL_ID) VALUES "
         "(2002, 1, 99, 99201, 9900013), (2002, 1, 99, 10991, 9900022)",
         "", "Harbor Lights", "Riverbend", 10991},
        {"form 45 of a charter school whose district now fills in its basic aid", "ATT_CS_BG_U",
         "INSERT INTO ATT_CS_BG_U (FISCAL_YEAR, PERIOD_ID, COUNTY_ID, SCHOOL_DISTRICT_ID, SCHOOL_ID, RES_COUNTY_ID, "
         "RES_SCHOOL_DISTRICT_ID, TYPE, FORM_NO, Kinder1) VALUES "
         "(2002, 1, 99, 99203, 9900011, 99, 99203, 1, 45, 1), (2002, 1, 99, 99203, 9900015, 99, 99203, 1, 45, 2)",
         "UPDATE OVM_LEAS SET CHARTER_TYPE = 2, CharterFundingType = 'D' WHERE SCHOOL_ID = 9900015;"
         "UPDATE OVM_LEAS SET CS_BA_CHARTER_FILL_BY_DIST = -1 WHERE SCHOOL_ID = 9900015",
         "Brightpath", "Northstar", 99203},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The form name serves as both table name and program name. It is put into the statement
        // as text because a table name cannot be bound as a parameter.
        conn().executeScript(QStringLiteral("DELETE FROM %1;").arg(QLatin1String(c.form)));
        conn().executeScript(QLatin1String(c.insert));
        // Keeps the directory as it stood before the case's change, so that the last step of the
        // loop can restore it and the next case starts from the same state.
        conn().executeScript("CREATE TEMP TABLE typed AS SELECT * FROM OVM_LEAS;");
        // Applied after the rows are stored, so they were entered under the old directory and must
        // be judged by the new one. The text may hold several statements, or none.
        conn().executeScript(QLatin1String(c.change));
        // The county office's summary, every pass.
        gParam().LogonUserGroup = 2;
        gParam().DistrictID = 10991;
        out.clear();
        SummaryRun county(reportContext(), conn());
        county.printProgram({c.form, "Summary", "Summary"});
        // With no reports the loop below would check nothing and pass, so at least one is
        // required.
        ASSERT_FALSE(out.empty());
        for (const PrintedReport& p : out) {
            const QString t = p.texts.join('\n');
            EXPECT_TRUE(t.contains(QLatin1String(c.kept))) << p.name.toStdString();
            EXPECT_FALSE(t.contains(QLatin1String(c.stray))) << p.name.toStdString();
        }
        // The stray row's district's own summary.
        gParam().LogonUserGroup = 3;
        // The logon takes the district that owns the stray row, the one place where a filter by
        // ownership alone would still show it.
        gParam().DistrictID = c.strayDistrict;
        out.clear();
        SummaryRun district(reportContext(), conn());
        district.printProgram({c.form, "Summary", "Summary"});
        // An empty out is accepted here. In the first case 99201 owns nothing but the stray row,
        // so there may be nothing left to print.
        for (const PrintedReport& p : out) EXPECT_FALSE(p.texts.join('\n').contains(QLatin1String(c.stray))) << p.name.toStdString();
        // Restores the directory and drops the copy; the next case creates the table under the
        // same name and would fail if it still existed.
        conn().executeScript("DELETE FROM OVM_LEAS; INSERT INTO OVM_LEAS SELECT * FROM typed; DROP TABLE typed;");
    }
}

TEST_F(SummaryTest, TitleLineCarriesModeAndCorrections) {
    // The context is a local copy, so the mode and corrections set here do not touch the fixture.
    // The title line appends the mode text and then the corrections mark, each after " - ", and
    // the same line must be printed as one whole text on the first layout.
    reports::ReportContext rc = reportContext();
    rc.session.ForecastingMode = 1;
    rc.modeText = "Forecasting 2003-2004";
    rc.corrections = true;
    EXPECT_EQ(reports::titleLine(rc), "Pellucine--Velmora Vivoveduvo - Forecasting 2003-2004 - Corrections");
    SummaryRun run(rc, conn());
    run.printProgram({"ATT_SD", "School District Attendance Report", "School District Attendance"});
    ASSERT_FALSE(out.empty());
    EXPECT_TRUE(out[0].texts.contains("Pellucine--Velmora Vivoveduvo - Forecasting 2003-2004 - Corrections"));
    EXPECT_TRUE(out[0].texts.contains("2002-" + gVersionText));
}

}  // namespace
}  // namespace pd::test

namespace pd::test {
namespace {

// The charter basic aid summaries with bound rows: each level's sums cover its
// own rows only.
class BasicAidSummaryTest : public ReportsTest {
protected:
    // The base class prepares the connection first; then the table is emptied, so that counts and
    // sums below come from the added rows alone.
    void SetUp() override {
        ReportsTest::SetUp();
        conn().execute("DELETE FROM CS_BA");
    }
    // The owning district is fixed at 99203, so rows differ by school and residence. Both
    // residence names are derived from their ids, as in "County 98" and "Residence 98100".
    void add(int school, int resCounty, int resDistrict, double ada, double classroom) {
        conn().execute("INSERT INTO CS_BA (FISCAL_YEAR, PERIOD_ID, COUNTY_ID, SCHOOL_DISTRICT_ID, SCHOOL_ID, "
                       "RES_COUNTY_ID, RES_SCHOOL_DISTRICT_ID, RES_COUNTY_NAME, RES_SCHOOL_DISTRICT_NAME, ADA_TOT, "
                       "ClassADA) VALUES (2002, 1, 99, 99203, ?, ?, ?, ?, ?, ?, ?)",
                       {school, resCounty, resDistrict, QString("County %1").arg(resCounty),
                        QString("Residence %1").arg(resDistrict), ada, classroom});
    }
    // Prints the basic aid summary under the given logon group and returns the texts of the last
    // report, or an empty list if none was printed. The school id and name are reset for groups
    // other than 4 because gParam() keeps values between calls. It does not clear out, which is
    // left to the caller.
    QStringList printed(int group) {
        gParam().LogonUserGroup = group;
        gParam().DistrictID = 99203;
        gParam().SchoolId = group == 4 ? 9900011 : 0;
        gParam().SchoolName = group == 4 ? "Brightpath Charter Academy" : "";
        reports::SummaryRun run(reportContext(), conn());
        run.printProgram({"CS_BA", "Charter School Basic Aid Supplement", "Charter School Basic Aid"});
        return out.empty() ? QStringList() : out.back().texts;
    }
};

TEST_F(BasicAidSummaryTest, EachLevelSumsItsOwnRows) {
    // Two schools share one district of residence; a second residence county.
    add(9900011, 99, 99201, 10, 4);
    add(9900015, 99, 99201, 5.5, 1);
    add(9900011, 98, 98100, 7, -2.5);

    // Charter school: one group per county of residence, each with its total.
    const QStringList charter = printed(4);
    ASSERT_EQ(printedNames(), QStringList({"rptCS_BACHARTERSUMMARY_11"}));
    EXPECT_EQ(charter.count("Total ADA and Classroom based ADA"), 2);
    // The school has one row in each residence county, so each total equals its row: 7.00 and
    // (2.50) for county 98, 10.00 and 4.00 for county 99. Negative amounts print in parentheses.
    for (const char* text : {"98", "County 98", "Residence 98100", "7.00", "(2.50)", "10.00", "4.00", "A-1", "A-2"})
        EXPECT_TRUE(charter.contains(QString::fromLatin1(text))) << text;
    EXPECT_FALSE(charter.contains("5.50"));   // another school's row

    // District: the residence district's sum over both schools, the district's and the county's totals.
    out.clear();
    const QStringList district = printed(3);
    ASSERT_EQ(printedNames(), QStringList({"rptCS_BASUMMARY_11"}));
    // Residence 99201 adds both schools: 10 + 5.5 = 15.50 and 4 + 1 = 5.00. With the row of county
    // 98 the totals become 15.5 + 7 = 22.50 and 5 - 2.5 = 2.50.
    for (const char* text : {"Residence 99201", "99201", "15.50", "5.00", "22.50", "2.50"})
        EXPECT_TRUE(district.contains(QString::fromLatin1(text))) << text;

    // County office: one line per district of residence with its sums, a total per district, no grand total.
    out.clear();
    const QStringList county = printed(2);
    ASSERT_EQ(printedNames(), QStringList({"rptCSBACOUNTYSUMMARY_11"}));
    for (const char* text : {"Residence 99201", "15.50", "5.00", "Total ADA and Classroom based ADA", "22.50"})
        EXPECT_TRUE(county.contains(QString::fromLatin1(text))) << text;
    EXPECT_FALSE(county.contains("Grand Total"));
    // All three rows belong to district 99203, so there is one total line, the 22.50 checked
    // above.
    EXPECT_EQ(county.count("Total ADA and Classroom based ADA"), 1);
}

}  // namespace
}  // namespace pd::test
