#include "exchange_fixture.h"

#include "exchange/CertificationLetters.h"
#include "platform/report/Report.h"
#include "printing/ReportCatalog.h"

#include <stdexcept>

using namespace pd;
using namespace pd::exchange;

namespace {

class LettersTest : public test::ExchangeTest {
protected:
    LetterContext ctx;
    std::vector<QStringList> printed;   // the texts of each letter handed to the output
    LetterOutput output = [this](report::Report& letter) {
        letter.renderToPdf(root.file("letter.pdf"));
        printed.push_back(letter.drawnTexts());
    };

    void SetUp() override {
        ExchangeTest::SetUp();
        ctx.session.ReportYear = 2002;
        ctx.session.ReportPeriod = 1;
        ctx.session.CountyID = 99;
        ctx.session.CountyName = "Demo County";
        ctx.session.FiscalYearText = "FY 2002-03";
        ctx.session.PeriodText = "P-1";
        ctx.session.UserGroup = 3;
        ctx.session.Username = "Marla Quenby";
        ctx.session.UserPhone = "80055501021234";
        ctx.versionText = "2.05";
    }
    // A status row that passes the certification rule, and its export row.
    void certified(int district, int school, int certificate, const QString& exported = "2002-12-02 10:00:00") {
        status(district, school, 4, 0, "2002-12-01 10:00:00", "2002-12-01 09:00:00");
        working.execute("UPDATE LEA_FORMS_STATUS SET LAST_EXPORT_DATE = ? WHERE SCHOOL_DISTRICT_ID = ? AND SCHOOL_ID = ?",
                        {Variant(exported), Variant(district), Variant(school)});
        working.execute("INSERT INTO EXPORT_FILE_INFO VALUES ('ATT_SD', 2002, 1, 99, ?, ?, 'School', ?, ?, "
                        "'2002-12-02 10:00:00', 'Ines', '(800)555-0111 * ', '', '', '')",
                        {Variant(district), Variant(school), Variant(QString("District %1").arg(district)),
                         Variant(certificate)});
    }
    static ProgramList attSdOnly() { return {attSd()}; }
};

TEST_F(LettersTest, CertificationPagePrintsForCertifiedFormsAndTheLogSaysWhatHappened) {
    certified(99201, 0, 6699);
    certified(99202, 0, 77, "2002-11-30 10:00:00");   // exported before its last check
    status(99203, 0, 4, 0, "2002-12-01 10:00:00", "2002-12-01 09:00:00");
    working.execute("UPDATE LEA_FORMS_STATUS SET LAST_EXPORT_DATE = '2002-12-05' WHERE SCHOOL_DISTRICT_ID = 99203");
    const QString log = runCertificationLetters(working, ctx, {lea("99201"), lea("99202"), lea("99203"), lea("99204")},
                                                attSdOnly(), "Dec-16-2002 15:17:44", output);
    EXPECT_EQ(log, "Certification Printing.. Date and Time Dec-16-2002 15:17:44\r\n\r\n"
                   "Certification Group: School District Attendance\r\n\r\n"
                   "\tLEA: 99201 - Certification Letter Generated\r\n"
                   "\tLEA: 99202 - Print Failed due to Error(s) in Certification Process\r\n"
                   "\tLEA: 99203 - No Certificate Found in the Export Information\r\n"
                   "\r\n\r\nPrint Operation Completed.");
    ASSERT_EQ(printed.size(), 1u);
    const QStringList& page = printed.front();
    for (const char* text : {"County: Demo County", "Fiscal Year: FY 2002-03", "P-1", "99", "District 99201",
                             "00001A2B", "Certification of School District Attendance", "Ines", "2002-2.05",
                             "Pellucine--Velmora Vivoveduvo"})
        EXPECT_TRUE(page.contains(text)) << text << " not on the page: " << page.join("|").toStdString();
    EXPECT_FALSE(page.contains("0000000")) << "the school code shows for a charter school user only";
}

TEST_F(LettersTest, AFailedPrintIsLoggedAsFailed) {
    certified(99201, 0, 6699);
    const QString log = runCertificationLetters(working, ctx, {lea("99201")}, attSdOnly(), "t",
                                                [](report::Report&) { throw std::runtime_error("printer offline"); });
    EXPECT_TRUE(log.contains("\tLEA: 99201 - Print Failed: printer offline\r\n")) << log.toStdString();
}

TEST_F(LettersTest, CountyOfficeLetterListsTheCountysCertifiedLeasInOrder) {
    certified(99203, 0, -1);
    certified(99201, 9900012, 6699);
    certified(99201, 0, 1);
    certified(99202, 0, 2, "2002-11-01 10:00:00");   // not certified: left out
    ProgramList programs = attSdOnly();
    programs.push_back({"Basic Aid", "22", "ATT_SD_BS", "No", "3"});
    EXPECT_THROW(runCoeCertification(working, ctx, programs, "t", output), std::exception)
        << "a program without a county office letter text is an error";
    printed.clear();
    working.execute("INSERT INTO TRUV_FORM_GROUP_CERT VALUES ('ATT_SD_BS', 2, 'Basic aid', 'Text')");
    const QString log = runCoeCertification(working, ctx, programs, "Dec-16-2002 15:17:44", output);
    EXPECT_EQ(log, "Reports Printing.. Date & Time: Dec-16-2002 15:17:44\r\n\r\n"
                   "School District Attendance\r\n\tLEA: 99-10991\r\n\r\n"
                   "Basic Aid Choice Attendance\r\n\tNo Certified LEA Found.\r\n\r\n"
                   "\r\n Print Operation Completed.");
    ASSERT_EQ(printed.size(), 1u);
    const QString all = printed.front().join("|");
    EXPECT_TRUE(all.contains("99-99201\r\n99-99201-9900012\r\n99-99203")) << all.toStdString();
    EXPECT_TRUE(all.contains("00000001\r\n00001A2B\r\nFFFFFFFF"));
    EXPECT_TRUE(all.contains("District 99201 : School"));
    EXPECT_TRUE(all.contains("(800)555-0102 * 1234"));
    EXPECT_TRUE(all.contains("CERTIFIED LEA LIST"));
}

TEST_F(LettersTest, BlankLettersChooseTheTextByTheLeasDistrictCode) {
    const QString log = runBlankCertification(working, ctx, {lea("10017"), lea("99203", "9900011", "4")},
                                              attSdOnly(), false, "t", output);
    ASSERT_EQ(printed.size(), 2u);
    EXPECT_TRUE(printed[0].contains("Certification of School District Attendance by the County Office"));
    EXPECT_TRUE(printed[1].contains("Certification of School District Attendance"));
    EXPECT_TRUE(printed[1].contains("9900011"));
    EXPECT_FALSE(printed[0].contains("CERTIFIED LEA LIST"));
    EXPECT_EQ(log, "Reports Printing.. Date & Time: t\r\n\r\nSchool District Attendance\r\n"
                   "\tLEA: 10017\tLEA: 99203-9900011\r\n\r\n\r\n Print Operation Completed.");

    printed.clear();
    const QString none = runBlankCertification(working, ctx, {lea("99201")}, attSdOnly(), true, "t", output);
    ASSERT_EQ(printed.size(), 1u);
    EXPECT_TRUE(printed[0].contains("County: "));
    EXPECT_FALSE(printed[0].contains("Demo County"));
    EXPECT_EQ(none, "Reports Printing.. Date & Time: t\r\n\r\nSchool District Attendance\r\n\r\n\r\n Print "
                    "Operation Completed.");
}

TEST(LetterRules, TheReportCatalogMakesTheCertificationPage) {
    std::unique_ptr<FormReport> page = GetReport("rptcertpage");
    ASSERT_TRUE(page);
    for (const auto& [section, control] : std::vector<std::pair<const char*, const char*>>{
             {"Section2", "LBLFISCALYEAR"}, {"Section8", "TEXT8"}, {"Section8", "lblCountyCode"},
             {"Section1", "Text2"}, {"Section9", "Text6"}, {"Section3", "label4"}})
        EXPECT_NE(page->control(section, control), nullptr) << section << "." << control;
}

TEST(LetterRules, FooterTitleTextVariantAndCertificateText) {
    LetterContext c;
    EXPECT_EQ(letterFooterTitle(c), "Pellucine--Velmora Vivoveduvo");
    c.correctionMode = true;
    EXPECT_EQ(letterFooterTitle(c), "Pellucine--Velmora Vivoveduvo - Corrections");
    c.session.ForecastingMode = -1;
    c.modeText = "Forecasting 2003-2004";
    EXPECT_EQ(letterFooterTitle(c), "Pellucine--Velmora Vivoveduvo - Forecasting 2003-2004 - Corrections");
    c.correctionMode = false;
    EXPECT_EQ(letterFooterTitle(c), "Pellucine--Velmora Vivoveduvo - Forecasting 2003-2004");

    EXPECT_EQ(certPageTextVariant("10017", "gate"), 2);
    EXPECT_EQ(certPageTextVariant("10017", "ATT_SD"), 1);
    EXPECT_EQ(certPageTextVariant("61234", "GATE"), 1);
    EXPECT_EQ(certificateHex(6699), "00001A2B");
    EXPECT_EQ(certificateHex(-1), "FFFFFFFF");
    EXPECT_EQ(phoneDisplay("8005550111"), "(800)555-0111 * ");
    EXPECT_EQ(phoneDisplay(""), "()- * ");
    EXPECT_EQ(faxDisplay("  "), "");
}

}  // namespace
