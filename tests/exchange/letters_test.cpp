/*
 * Seeds a working database with form status rows and export rows, runs the certificate letters,
 * the county office letter and the blank letters over them, and compares the log each run returns
 * and the texts each letter draws. The fixture holds the session the letters print from and an
 * output callback that renders a letter and keeps its texts, so a test reads the log and the page
 * side by side. What decides a letter is the certificate in the status row against the one in the
 * export row, and several tests change one of the two after the export. The last two tests check
 * the page's controls and the small formatting rules without a database.
 */
#include "exchange_fixture.h"
#include "FormWriteWatch.h"

#include "ReportLayoutCheck.h"

#include "entry_screen_services/FormStatus.h"
#include "exchange/CertificationLetters.h"
#include "exchange/SqlRows.h"
#include "platform/runtime/VbError.h"
#include "platform/report/Report.h"
#include "printing/ReportCatalog.h"

#include <QRegularExpression>
#include <optional>
#include <stdexcept>

using namespace pd;
using namespace pd::exchange;
using Outcome = CertifiedExportResult::Outcome;

namespace {

// Rows go into the working database through status() and certified(), then a letter run is called
// with ctx and output. The log is its return value and the pages collect in printed, in the order
// they were handed over.
class LettersTest : public test::ExchangeTest {
protected:
    // Filled in SetUp and passed to each letter run; a test that needs another user group or mode
    // changes it before the run.
    LetterContext ctx;
    std::vector<QStringList> printed;   // the texts of each letter handed to the output
    // Captures the fixture, so it must not outlive it. Every letter is written to the same file
    // name, which leaves the texts in printed as the record of how many letters came and in what
    // order.
    LetterOutput output = [this](report::Report& letter) {
        letter.renderToPdf(root.file("letter.pdf"));
        printed.push_back(letter.drawnTexts());
    };

    // The session values come back on the page: CountyName as "County: Demo County",
    // FiscalYearText as "Fiscal Year: FY 2002-03", and ReportYear with versionText as "2002-2.05".
    void SetUp() override {
        ExchangeTest::SetUp();
        ctx.session.ReportYear = 2002;
        ctx.session.ReportPeriod = 1;
        ctx.session.CountyID = 99;
        ctx.session.CountyName = "Demo County";
        ctx.session.FiscalYearText = "FY 2002-03";
        ctx.session.PeriodText = "P-1";
        // Group 3 keeps the school code off the page; the test with long names switches to 4, the
        // charter school user.
        ctx.session.UserGroup = 3;
        ctx.session.Username = "Marla Quenby";
        // Ten digits of number followed by the extension: the county office letter shows it as
        // (800)555-0102 * 1234.
        ctx.session.UserPhone = "80055501021234";
        ctx.versionText = "2.05";
    }
    // A status row that passes its check, and its export row with the
    // certificate the export recorded: the form's own, unless the form was
    // changed and checked again since (`now`).
    void certified(int district, int school, int certificate, std::optional<int> now = std::nullopt) {
        // Both dates lie before the export of 2002-12-02 10:00:00 set below, so by its dates the
        // form was not touched after it was exported.
        status(district, school, 4, 0, "2002-12-01 10:00:00", "2002-12-01 09:00:00");
        // The status row takes `now` when it is given, while the export row below keeps
        // `certificate`. With certified(99202, 0, 77, 78) the status says 78 and the export 77,
        // and the letter is refused.
        working.execute("UPDATE LEA_FORMS_STATUS SET LAST_EXPORT_DATE = '2002-12-02 10:00:00', CERTIFICATE_NUMBER = ? "
                        "WHERE SCHOOL_DISTRICT_ID = ? AND SCHOOL_ID = ?",
                        {Variant(now.value_or(certificate)), Variant(district), Variant(school)});
        // The values are given without column names, so their order must match the columns of
        // EXPORT_FILE_INFO. The school name is 'School' for a district's own row too, where the
        // school is 0.
        working.execute("INSERT INTO EXPORT_FILE_INFO VALUES ('ATT_SD', 2002, 1, 99, ?, ?, 'School', ?, ?, "
                        "'2002-12-02 10:00:00', 'Ines', '(800)555-0111 * ', '', '', '')",
                        {Variant(district), Variant(school), Variant(QString("District %1").arg(district)),
                         Variant(certificate)});
    }
    static ProgramList attSdOnly() { return {attSd()}; }
};

// One LEA for each way a run can end: 99201 has equal certificates, 99202 has two different ones,
// 99203 has no export row, and 99204 gets no row at all here and leaves no line in the log.
TEST_F(LettersTest, CertificationPagePrintsForCertifiedFormsAndTheLogSaysWhatHappened) {
    certified(99201, 0, 6699);
    certified(99202, 0, 77, 78);   // changed and checked again since its export
    status(99203, 0, 4, 0, "2002-12-01 10:00:00", "2002-12-01 09:00:00");
    // An export date without a row in EXPORT_FILE_INFO is the state behind "No Certificate Found
    // in the Export Information".
    working.execute("UPDATE LEA_FORMS_STATUS SET LAST_EXPORT_DATE = '2002-12-05' WHERE SCHOOL_DISTRICT_ID = 99203");
    const QString log = runCertificationLetters(working, ctx, {lea("99201"), lea("99202"), lea("99203"), lea("99204")},
                                                attSdOnly(), "Dec-16-2002 15:17:44", output);
    EXPECT_EQ(log, "Certification Printing.. Date and Time Dec-16-2002 15:17:44\r\n\r\n"
                   "Certification Group: School District Attendance\r\n\r\n"
                   "\tLEA: 99201 - Certification Letter Generated\r\n"
                   "\tLEA: 99202 - Print Failed due to Error(s) in Certification Process\r\n"
                   "\tLEA: 99203 - No Certificate Found in the Export Information\r\n"
                   "\r\n\r\nPrint Operation Completed.");
    // The assertion ends the test when nothing was printed, since front() of an empty vector is
    // undefined.
    ASSERT_EQ(printed.size(), 1u);
    const QStringList& page = printed.front();
    // Each text must equal a whole drawn text, so "99" has to stand alone and is not satisfied by
    // "District 99201". "00001A2B" is certificate 6699 in eight hexadecimal digits.
    for (const char* text : {"County: Demo County", "Fiscal Year: FY 2002-03", "P-1", "99", "District 99201",
                             "00001A2B", "Certification of School District Attendance", "Ines", "2002-2.05",
                             "Pellucine--Velmora Vivoveduvo"})
        EXPECT_TRUE(page.contains(text)) << text << " not on the page: " << page.join("|").toStdString();
    EXPECT_FALSE(page.contains("0000000")) << "the school code shows for a charter school user only";
}

// The county office re-exports district forms whose check and change dates
// keep the district's clock, ahead of its own or behind it: a letter follows
// what was exported, never how the two clocks compare. A form changed after
// the export, here or by a file brought in since, prints no letter.
TEST_F(LettersTest, ALetterFollowsWhatWasExportedWhicheverClockDatedTheCheck) {
    // The status statements themselves, as the one change of a form's rows runs them.
    const test::FixtureWrites statementsUnderTest;
    const QDateTime exportTime(QDate(2002, 12, 16), QTime(15, 17, 22));
    // Gives a database time so many seconds from the export at 15:17:22 onwards: at(600) is
    // 15:27:22 and at(-600) is 15:07:22.
    const auto at = [&](int seconds) { return exportTime.addSecs(seconds).toString("yyyy-MM-dd HH:mm:ss"); };
    // As an import leaves them: checked and changed by the district's clock.
    status(99201, 0, 4, 0, at(600), at(600));     // ten minutes ahead of the county office's
    status(99202, 0, 4, 0, at(-600), at(-600));   // ten minutes behind
    status(99203, 0, 4, 0, at(-600), at(-600));
    auto request = districtRequest();
    // The export is run by the county office, 99-10991, on behalf of the three districts.
    request.session.LogonUserGroup = 2;
    request.logon = {99, 10991, 0};
    request.leas = {lea("99201"), lea("99202"), lea("99203")};
    request.exportTime = exportTime;
    const CertifiedExportResult exported = runCertifiedExport(request, working);
    // Everything after this compares with the rows the export stored, so the test stops here if
    // the export did not store all three.
    ASSERT_EQ(exported.outcome, Outcome::Exported) << exported.message.toStdString();
    ASSERT_EQ(exported.exportedPairs, 3) << exported.log.toStdString();
    // Since the export, 99203's district sent its form again, changed and
    // checked there by a clock that stands before this export.
    working.execute("UPDATE LEA_FORMS_STATUS SET CERTIFICATE_NUMBER = 7777, LAST_EDIT_CHECK_DATE = ?, "
                    "LAST_MODIFIED_DATE = ? WHERE SCHOOL_DISTRICT_ID = 99203",
                    {Variant(at(-300)), Variant(at(-300))});

    // Empties printed, runs the letters for the three districts and compares the entire log, so a
    // line too many or in another order fails as well.
    const auto letters = [&](const char* d1, const char* d2, const char* d3) {
        printed.clear();
        const QString log = runCertificationLetters(working, ctx, request.leas, attSdOnly(), "t", output);
        const auto line = [](const char* district, const char* outcome) {
            return QString("\tLEA: %1 - %2\r\n").arg(district, outcome);
        };
        EXPECT_EQ(log, "Certification Printing.. Date and Time t\r\n\r\nCertification Group: School District "
                       "Attendance\r\n\r\n" + line("99201", d1) + line("99202", d2) + line("99203", d3) +
                       "\r\n\r\nPrint Operation Completed.");
    };
    const char* generated = "Certification Letter Generated";
    const char* failed = "Print Failed due to Error(s) in Certification Process";
    letters(generated, generated, failed);
    EXPECT_EQ(printed.size(), 2u);
    runCoeCertification(working, ctx, attSdOnly(), "t", output);
    // letters() left two pages in printed and the county office run adds its list without clearing
    // them, which makes the list the third and last.
    ASSERT_EQ(printed.size(), 3u);
    const QString list = printed.back().join("|");
    EXPECT_TRUE(list.contains("99-99201\r\n99-99202")) << list.toStdString();
    EXPECT_FALSE(list.contains("99-99203")) << list.toStdString();

    // Here, after the export: 99201 saved without a check, by this clock;
    // 99202 checked again as it was exported.
    const auto here = [&](int district, int seconds, bool checked) {
        // Builds the form state that a save on this machine would hand to the status writer. The
        // check date is filled in just for a checked form, and then equals the change date.
        clsGlobalParam form;
        form.FormNo = 21;
        form.CountyID = 99;
        form.DistrictID = district;
        form.ReportYear = 2002;
        form.ReportPeriod = 1;
        form.CertKey = 6699;
        form.NumRecord = 4;
        form.LastModifiedDate = DateValue::fromDateTime(exportTime.addSecs(seconds));
        if (checked) form.EditCheckDate = form.LastModifiedDate;
        formstatus::writeCOEStatus(working, form, checked);
    };
    here(99201, 1, false);
    here(99202, 30, true);
    // 99201 loses its letter through a save without a check one second after the export. 99202 was
    // checked again 30 seconds after it and keeps its letter, while 99203 stays refused from the
    // change made earlier.
    letters(failed, generated, failed);
}

// An exception from the output is caught inside the run: its text ends up on the LEA's line and
// the run still returns its log.
TEST_F(LettersTest, AFailedPrintIsLoggedAsFailed) {
    certified(99201, 0, 6699);
    const QString log = runCertificationLetters(working, ctx, {lea("99201")}, attSdOnly(), "t",
                                                [](report::Report&) { throw std::runtime_error("printer offline"); });
    EXPECT_TRUE(log.contains("\tLEA: 99201 - Print Failed: printer offline\r\n")) << log.toStdString();
}

// The rows are added out of order, so the expected list shows that the letter sorts by district
// and then by school, with the district's own row (school 0) ahead of its schools.
TEST_F(LettersTest, CountyOfficeLetterListsTheCountysCertifiedLeasInOrder) {
    certified(99203, 0, -1);
    certified(99201, 9900012, 6699);
    certified(99201, 0, 1);
    certified(99202, 0, 2, 3);   // changed since its export: left out
    ProgramList programs = attSdOnly();
    // A second program for which no form was certified. Its heading in the log is "Basic Aid
    // Choice Attendance", not the "Basic Aid" given here, so the heading is looked up elsewhere.
    programs.push_back({"Basic Aid", "22", "ATT_SD_BS", "No", "3"});
    const QString log = runCoeCertification(working, ctx, programs, "Dec-16-2002 15:17:44", output);
    EXPECT_EQ(log, "Reports Printing.. Date & Time: Dec-16-2002 15:17:44\r\n\r\n"
                   "School District Attendance\r\n\tLEA: 99-10991\r\n\r\n"
                   "Basic Aid Choice Attendance\r\n\tNo Certified LEA Found.\r\n\r\n"
                   "\r\n Print Operation Completed.");
    // One letter for two programs: a program without certified LEAs gets a line in the log but no
    // page.
    ASSERT_EQ(printed.size(), 1u);
    const QString all = printed.front().join("|");
    EXPECT_TRUE(all.contains("99-99201\r\n99-99201-9900012\r\n99-99203")) << all.toStdString();
    // Certificates follow the order of the codes: 1 for 99201, 6699 for its school and -1 for
    // 99203, which prints as FFFFFFFF.
    EXPECT_TRUE(all.contains("00000001\r\n00001A2B\r\nFFFFFFFF"));
    // A school is named after its district, a district by its own name alone.
    EXPECT_TRUE(all.contains("District 99201 : School"));
    EXPECT_TRUE(all.contains("(800)555-0102 * 1234"));
    EXPECT_TRUE(all.contains("CERTIFIED LEA LIST"));
}

// No status or export row is seeded, because a blank letter does not depend on an export. 10017
// gets the county office's wording and 99203 the district's.
TEST_F(LettersTest, BlankLettersChooseTheTextByTheLeasDistrictCode) {
    const QString log = runBlankCertification(working, ctx, {lea("10017"), lea("99203", "9900011", "4")},
                                              attSdOnly(), false, "t", output);
    ASSERT_EQ(printed.size(), 2u);
    EXPECT_TRUE(printed[0].contains("Certification of School District Attendance by the County Office"));
    // Must match a whole drawn text, so the longer title ending in "by the County Office" would
    // not pass here.
    EXPECT_TRUE(printed[1].contains("Certification of School District Attendance"));
    EXPECT_TRUE(printed[1].contains("9900011"));
    EXPECT_FALSE(printed[0].contains("CERTIFIED LEA LIST"));
    // The LEAs of a blank run share one line of the log, each led by a tab; a school is written as
    // 99203-9900011.
    EXPECT_EQ(log, "Reports Printing.. Date & Time: t\r\n\r\nSchool District Attendance\r\n"
                   "\tLEA: 10017\tLEA: 99203-9900011\r\n\r\n\r\n Print Operation Completed.");

    printed.clear();
    // With the flag set to true the run prints one letter that belongs to no LEA: the county label
    // has nothing after it, and the log names no LEA although 99201 was passed in.
    const QString none = runBlankCertification(working, ctx, {lea("99201")}, attSdOnly(), true, "t", output);
    ASSERT_EQ(printed.size(), 1u);
    EXPECT_TRUE(printed[0].contains("County: "));
    EXPECT_FALSE(printed[0].contains("Demo County"));
    EXPECT_EQ(none, "Reports Printing.. Date & Time: t\r\n\r\nSchool District Attendance\r\n\r\n\r\n Print "
                    "Operation Completed.");
}

TEST_F(LettersTest, EveryFormAnLeaCertifiesHasBothLetterTexts) {
    // Pairs every form with text numbers 1 and 2, keeps the forms flagged Y in at least one of
    // four columns, and returns the pairs that lack a non-empty title and content. IFNULL and
    // UPPER let an empty flag count as no and a small y as yes.
    const SqlResult missing = queryRows(
        working, "SELECT f.FORM_NAME, v.SNO FROM QTV_TRUV_FORMS f CROSS JOIN (SELECT 1 AS SNO UNION SELECT 2) v "
                 "WHERE 'Y' IN (UPPER(IFNULL(f.COE, '')), UPPER(IFNULL(f.SCHD, '')), UPPER(IFNULL(f.CHARTER, '')), "
                 "UPPER(IFNULL(f.SELPA, ''))) AND NOT EXISTS (SELECT 1 FROM TRUV_FORM_GROUP_CERT c WHERE "
                 "c.FORM_GROUP = f.FORM_NAME AND c.SNO = v.SNO AND c.FORM_TITLE1 <> '' AND c.CERT_CONTENT <> '')");
    // One failure per missing text, so a single run of the test lists them all.
    for (const auto& row : missing.rows)
        ADD_FAILURE() << "no letter text " << row[1].toLong() << " for " << row[0].toString().toStdString();
    EXPECT_EQ(count("SELECT COUNT(*) FROM TRUV_FORM_GROUP_CERT WHERE FORM_GROUP = 'ATTCOE' AND SNO = 2 AND "
                    "FORM_TITLE1 LIKE '%County Office Attendance%'"),
              1)
        << "a letter names its own program";
}

// A form without letter texts still prints each letter: the LEA, the contact
// lines and the certified-LEA list, without a title or a body; the log says
// that each was printed without its statement.
TEST_F(LettersTest, AFormWithoutLetterTextPrintsTheLetterWithoutItsBody) {
    // Takes away the texts of one program while its form, status and export rows stay usable.
    working.execute("DELETE FROM TRUV_FORM_GROUP_CERT WHERE FORM_GROUP = 'ATT_SD'");
    certified(99201, 0, 6699);
    const QString note = "No certification letter text for School District Attendance: printed without its statement.";
    const QString page =
        runCertificationLetters(working, ctx, {lea("99201")}, attSdOnly(), "t", output);
    // The note takes the place of "Certification Letter Generated" on the LEA's line; in the blank
    // run below, two notes stand on one line.
    EXPECT_TRUE(page.contains("\tLEA: 99201 - " + note + "\r\n")) << page.toStdString();
    EXPECT_FALSE(page.contains("Certification Letter Generated")) << page.toStdString();
    const QString coe = runCoeCertification(working, ctx, attSdOnly(), "t", output);
    EXPECT_TRUE(coe.contains("\tLEA: 99-10991 - " + note + "\r\n")) << coe.toStdString();
    const QString blank =
        runBlankCertification(working, ctx, {lea("10017"), lea("99203")}, attSdOnly(), false, "t", output);
    EXPECT_TRUE(blank.contains("\tLEA: 10017 - " + note + "\tLEA: 99203 - " + note + "\r\n")) << blank.toStdString();
    // In order: the certification page, the county office letter, and one blank letter for each of
    // the two LEAs.
    ASSERT_EQ(printed.size(), 4u);
    for (const QStringList& letter : printed) {
        const QString all = letter.join("|");
        EXPECT_FALSE(all.contains("Certification of")) << all.toStdString();
        EXPECT_TRUE(all.contains("CONTACT NAME")) << all.toStdString();
        EXPECT_TRUE(all.contains("District")) << all.toStdString();
    }
    EXPECT_TRUE(printed[0].contains("00001A2B"));
    EXPECT_TRUE(printed[1].join("|").contains("99-99201"));

    // Missing letter text is a note in the log, but an unknown form name throws, since there is no
    // catalog entry to print from.
    EXPECT_THROW(runBlankCertification(working, ctx, {lea("99201")}, {{"Unknown", "999", "NOFORM", "No", "3"}}, false,
                                       "t", output),
                 VbError)
        << "a program the catalog does not know is an error";
}

// Long LEA names wrap inside their own line of each letter's header instead of
// printing over the CDS code, and no header text is printed twice.
TEST_F(LettersTest, LongLeaNamesStandClearInEveryLetter) {
    const QString district = "Ridgecrest Valley Joint Unified Elementary and High School District of the Foothills";
    const QString school = "Northstar Independent Charter Academy of Science, Technology and the Arts";
    certified(99201, 0, 6699);
    certified(99201, 9900012, 77);
    // The district's own row (school 0) gets the district's name as its school name as well, which
    // would put the name on the page twice if both were printed. The check for one occurrence
    // below relies on this.
    working.execute("UPDATE EXPORT_FILE_INFO SET SCHOOL_DISTRICT_NAME = ?, SCHOOL_NAME = CASE WHEN SCHOOL_ID = 0 "
                    "THEN ? ELSE ? END",
                    {Variant(district), Variant(district), Variant(school)});
    // Charter school user, forecasting and corrections together give the fullest page: the school
    // code is shown and the footer title carries both additions.
    ctx.session.UserGroup = 4;
    ctx.correctionMode = true;
    ctx.session.ForecastingMode = -1;
    ctx.modeText = "Forecasting 2003-2004";
    std::vector<QStringList> faults;
    std::vector<QStringList> texts;
    // Faults are collected for each letter and judged after the runs, so a failure can say which
    // letter it belongs to.
    const LetterOutput check = [&](report::Report& letter) {
        letter.renderToPdf(root.file("letter.pdf"));
        faults.push_back(test::printoutLayoutFaults(letter));
        texts.push_back(letter.drawnTexts());
    };
    runCertificationLetters(working, ctx, {lea("99201"), lea("99201", "9900012", "4")}, attSdOnly(), "t", check);
    runCoeCertification(working, ctx, attSdOnly(), "t", check);
    // This letter takes its names from the ExportLea passed in, so they are set here as well as in
    // the export rows.
    ExportLea named = lea("99201", "9900012", "4");
    named.districtName = district;
    named.schoolName = school;
    runBlankCertification(working, ctx, {named}, attSdOnly(), false, "t", check);
    // Letters 0 and 1 are the pages of the district and its school, 2 is the county office's list
    // and 3 the blank letter. The indexes below depend on this order.
    ASSERT_EQ(faults.size(), 4u);
    for (std::size_t i = 0; i < faults.size(); ++i)
        EXPECT_TRUE(faults[i].isEmpty()) << "letter " << i << ":\n" << faults[i].join("\n").toStdString();
    EXPECT_EQ(texts[0].filter(district).size(), 1) << "the district's name prints once on its page";
    EXPECT_TRUE(texts[1].contains(district + " : " + school));
    // The county office's list: a wrapped name takes as many lines of the codes
    // and certificates, so that the three columns stay in step.
    const QStringList codes = texts[2].filter(QRegularExpression("^\\r\\n99-99201"));
    // Finds the certificate column by its leading zeros: 6699 is 00001A2B and 77 is 0000004D.
    const QStringList certificates = texts[2].filter(QRegularExpression("^\\r\\n0000"));
    ASSERT_EQ(codes.size(), 1);
    ASSERT_EQ(certificates.size(), 1);
    EXPECT_EQ(codes[0].count("\r\n"), certificates[0].count("\r\n"));
    // One break before the first LEA and one between the two make 2 without wrapping, so a larger
    // count comes from the lines added for the long names.
    EXPECT_GT(codes[0].count("\r\n"), 2) << "the long names wrap";
    EXPECT_TRUE(texts[3].contains("District: " + district + " : " + school));
}

TEST(LetterRules, TheReportCatalogMakesTheCertificationPage) {
    // The page is fetched by name from the report catalog, and each section and control listed
    // must be found in it.
    std::unique_ptr<FormReport> page = GetReport("rptcertpage");
    ASSERT_TRUE(page);
    for (const auto& [section, control] : std::vector<std::pair<const char*, const char*>>{
             {"Section2", "LBLFISCALYEAR"}, {"Section8", "TEXT8"}, {"Section8", "lblCountyCode"},
             {"Section1", "Text2"}, {"Section9", "Text6"}, {"Section3", "label4"}})
        EXPECT_NE(page->control(section, control), nullptr) << section << "." << control;
}

TEST(LetterRules, FooterTitleTextVariantAndCertificateText) {
    // One context is changed step by step. Forecasting stands before corrections when both are on,
    // and each appears alone when the other is off.
    LetterContext c;
    EXPECT_EQ(letterFooterTitle(c), "Pellucine--Velmora Vivoveduvo");
    c.correctionMode = true;
    EXPECT_EQ(letterFooterTitle(c), "Pellucine--Velmora Vivoveduvo - Corrections");
    c.session.ForecastingMode = -1;
    c.modeText = "Forecasting 2003-2004";
    EXPECT_EQ(letterFooterTitle(c), "Pellucine--Velmora Vivoveduvo - Forecasting 2003-2004 - Corrections");
    c.correctionMode = false;
    EXPECT_EQ(letterFooterTitle(c), "Pellucine--Velmora Vivoveduvo - Forecasting 2003-2004");

    // Variant 2 needs both the district code and the form name, here in small letters: 10017 with
    // another form gives 1, and so does GATE with another district.
    EXPECT_EQ(certPageTextVariant("10017", "gate"), 2);
    EXPECT_EQ(certPageTextVariant("10017", "ATT_SD"), 1);
    EXPECT_EQ(certPageTextVariant("61234", "GATE"), 1);
    EXPECT_EQ(certificateHex(6699), "00001A2B");
    // A negative certificate prints as its 32-bit pattern, so -1 becomes eight Fs.
    EXPECT_EQ(certificateHex(-1), "FFFFFFFF");
    // A phone number keeps its brackets, dash and star even when the extension or the whole number
    // is missing, while a blank fax number gives an empty text.
    EXPECT_EQ(phoneDisplay("8005550111"), "(800)555-0111 * ");
    EXPECT_EQ(phoneDisplay(""), "()- * ");
    EXPECT_EQ(faxDisplay("  "), "");
}

}  // namespace
