// The header and footer captions: the footer's title line with the mode
// marks, the certificate number, the direct funding line, the school's CDS
// part and name, the LEA lines of the SELPA and ROC/P forms from the session,
// the charter basic-aid form's district id, and the fallback to the rows
// when the status row cannot be read.
#include "printing_fixture.h"

#include "printing/ReportCaptions.h"

using namespace pd;
using test::PrintingTest;

TEST(ReportCaptions, TheTitleLineNamesTheModeAndTheCorrections) {
    const QString p = "Pellucine--Velmora Vivoveduvo";
    EXPECT_EQ(reportTitleLine(false, "", false), p);
    EXPECT_EQ(reportTitleLine(false, "", true), p + " - Corrections");
    EXPECT_EQ(reportTitleLine(true, "Reconciliation", false), p + " - Reconciliation");
    EXPECT_EQ(reportTitleLine(true, "Forecasting 2003-2004", true), p + " - Forecasting 2003-2004 - Corrections");
}

TEST(ReportCaptions, TheCertificateNumberIsEightHexadecimalDigits) {
    const std::pair<std::int32_t, const char*> cases[] = {
        {255, "000000FF"}, {0, "00000000"}, {-1, "FFFFFFFF"}, {INT32_MIN, "80000000"}, {0x1234ABCD, "1234ABCD"}};
    for (const auto& [n, hex] : cases) EXPECT_EQ(certificateCaption(n), QString("Certificate Number: ") + hex) << n;
}

namespace {

// Prints the district attendance layout for the context and returns it.
std::unique_ptr<rptATT_SD> printed(const clsGlobalParam& ctx, const QString& pdf, const QString& table = "ATT_SD") {
    auto rpt = std::make_unique<rptATT_SD>();
    EXPECT_EQ(printFormReport(ctx, table, *rpt, PrintTarget::Pdf, pdf), PrintOutcome::Printed);
    return rpt;
}

QString caption(rptATT_SD& r, const char* name) { return r.control("Section1", name)->caption; }

}  // namespace

TEST_F(PrintingTest, TheDirectFundingLineFollowsTheFundingType) {
    const std::pair<Variant, QString> cases[] = {
        {Variant(" D "), "\r\n Direct Funded Charter School -- Yes"},
        {Variant("d"), "\r\n Direct Funded Charter School -- No"},
        {Variant("L"), "\r\n Direct Funded Charter School -- No"},
        {Variant("  "), ""},
        {Variant::null(), ""},
    };
    for (const auto& [type, line] : cases) {
        conn().execute("UPDATE OVM_LEAS SET CharterFundingType = ? WHERE SCHOOL_DISTRICT_ID = 99203 AND SCHOOL_ID = 0",
                       {type});
        auto rpt = printed(context(), dir.file("f.pdf"));
        EXPECT_EQ(caption(*rpt, "lblFormName"), "School District Attendance Report" + line) << vb::strOrEmpty(type).toStdString();
    }
}

TEST_F(PrintingTest, ASchoolShowsItsIdAndNameADistrictNeither) {
    auto district = printed(context(), dir.file("d.pdf"));
    EXPECT_EQ(caption(*district, "lblSchoolID"), "");
    EXPECT_EQ(caption(*district, "lblDistrictName"), "District: Willowbend Unified School District");
    EXPECT_EQ(caption(*district, "lblDistrictID"), "99203");
    EXPECT_EQ(caption(*district, "lblCountyID"), "99");
    EXPECT_EQ(caption(*district, "lblCountyName"), "County: Demo County");

    // The charter school of Willowbend, with a row of its own.
    conn().execute("INSERT INTO ATT_SD (FISCAL_YEAR, PERIOD_ID, COUNTY_ID, SCHOOL_DISTRICT_ID, SCHOOL_ID, "
                   "ELEM_REGSCHL_KINDER) VALUES (2002, 1, 99, 99203, 9900011, 4)");
    clsGlobalParam ctx = context();
    ctx.SchoolId = 9900011;
    auto school = printed(ctx, dir.file("s.pdf"));
    EXPECT_EQ(caption(*school, "lblSchoolID"), "9900011  ");
    EXPECT_EQ(caption(*school, "lblDistrictName"),
              "District: Willowbend Unified School District : Brightpath Charter Academy");
}

TEST_F(PrintingTest, TheCharterBasicAidFormShowsTheCountyOfficesIdWhereADistrictFillsIt) {
    struct Case {
        const char* formname;
        bool filledByDistrict;   // a charter school of the county whose district fills its form
        bool countyOffice;       // the directory has the county office
        const char* districtId;
    };
    const Case cases[] = {
        {"CS_BA", false, true, "99203"},
        {"CS_BA", true, true, "10991"},
        {"cs_ba", true, true, "99203"},   // another name: the rows' own id
        {"CS_BA", true, false, "99203"},  // no county office: the rows' own id, without a message
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.formname) + (c.filledByDistrict ? " filled" : "") + (c.countyOffice ? "" : " no office"));
        conn().execute("UPDATE OVM_LEAS SET CS_BA_CHARTER_FILL_BY_DIST = CASE WHEN SCHOOL_ID = 9900013 THEN ? ELSE 0 END",
                       {c.filledByDistrict ? -1 : 0});
        conn().execute("UPDATE OVM_LEAS SET LEA_TYPE = ? WHERE SCHOOL_DISTRICT_ID = 10991 AND SCHOOL_ID = 0",
                       {c.countyOffice ? 2 : 3});
        ui::MsgBoxScript::clear();
        clsGlobalParam ctx = context();
        ctx.formname = c.formname;
        auto rpt = printed(ctx, dir.file("c.pdf"));
        EXPECT_EQ(caption(*rpt, "lblDistrictID"), c.districtId);
        EXPECT_TRUE(ui::MsgBoxScript::shown().empty());
    }
}

TEST_F(PrintingTest, TheSelpaAndRocpFormsTakeTheirLeaLinesFromTheSession) {
    clsGlobalParam ctx = context();
    ctx.formname = "RocpSchool";   // its query lists every school row of the district
    // The session names another LEA than the rows do.
    gParam().DistrictName = "Session District";
    gParam().CountyName = "Session County";
    gParam().DistrictID = 99301;
    gParam().CountyID = 7;
    auto rpt = printed(ctx, dir.file("r.pdf"));
    EXPECT_EQ(caption(*rpt, "lblDistrictName"), "District: Session District");
    EXPECT_EQ(caption(*rpt, "lblCountyName"), "County: Session County");
    EXPECT_EQ(caption(*rpt, "lblDistrictID"), "99301");
    EXPECT_EQ(caption(*rpt, "lblCountyID"), "07");
}

TEST_F(PrintingTest, AnUnreadableStatusRowLeavesTheCaptionsToTheRows) {
    conn().execute("ALTER TABLE LEA_FORMS_STATUS RENAME TO LEA_FORMS_STATUS_AWAY");
    auto rpt = printed(context(), dir.file("x.pdf"));
    EXPECT_TRUE(ui::MsgBoxScript::shown().empty());
    EXPECT_EQ(caption(*rpt, "lblCertKey"), "");
    EXPECT_EQ(caption(*rpt, "lblDistrictName"), "District: Willowbend Unified School District");
    EXPECT_EQ(caption(*rpt, "lblDistrictID"), "99203");
}
