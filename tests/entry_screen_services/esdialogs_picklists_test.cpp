// The LEA pick lists over the demo county (county 99, fiscal year 2002).

#include "esdialogs_fixture.h"

#include "entry_screen_services/PickLists.h"

using namespace pd;
using esd::DemoDbTest;
using ui::Answer;
using ui::MsgBoxScript;

namespace {

// Expected rows are written as rows() returns them: the requested fields in order, joined by "|",
// here the id and then the name. Lists are compared whole, so a changed name, order or extra row
// fails a case.
const QString kMaple = "99201|Maple Run Elementary School District";
const QString kRidge = "99202|Ridgecrest Union High School District";
const QString kWillow = "99203|Willowbend Unified School District";
// The office's id begins with "10", which matters below: several district lists leave such ids
// out, while form 45 and the tax lists show this row.
const QString kCoe = "10991|Demo County Office of Education";

// Fixture for the pick list cases. The list functions take most of their conditions from gParam()
// and not from arguments, so a case first shapes OVM_LEAS with exec(), then sets the context
// fields, then calls the list and compares its rows. Context fields stay set until the case
// changes them, so the order of the steps inside a case matters.
class PickListTest : public DemoDbTest {
protected:
    // Sets the form number in the global context and leaves it there, so later direct calls in the
    // same case run under it too. The row set is held in rs until rows() has read it.
    QStringList districts(int formNo, const Variant& county = Variant(99)) {
        gParam().FormNo = formNo;
        auto rs = getRS_Districts(county);
        return rows(rs.get(), {"district_id", "district"});
    }
};

TEST_F(PickListTest, CountiesListOpenCountyOfficesAndFollowTheFormNumber) {
    // Each added county fails a different condition: 98 is open and current but not flagged, 97 is
    // flagged but closed, 96 is flagged and open but belongs to 2001. So 97 and 96 are missing
    // from both lists below, and 98 only from the flagged one.
    exec("INSERT INTO OVM_LEAS (FISCAL_YEAR, COUNTY_ID, SCHOOL_DISTRICT_ID, SCHOOL_ID, COUNTY_NAME, "
         "LEA_TYPE, STAT_TYPE, EXCEPTION_ATT_SUPP_LIST) VALUES "
         "(2002, 98, 98101, 0, 'Other County', 2, 'OPEN', 0),"
         "(2002, 97, 97101, 0, 'Closed County', 2, 'CLOSED', -1),"
         "(2001, 96, 96101, 0, 'Last Year County', 2, 'OPEN', -1)");
    auto rs = getRS_Counties();
    ASSERT_TRUE(rs->isOpen());
    EXPECT_NE(rs->activeConnection(), nullptr);   // attached
    QStringList got = rows(rs.get(), {"COUNTY_ID", "COUNTY"});
    // Sorted here so that the check does not depend on the order the list comes in.
    got.sort();
    EXPECT_EQ(got, (QStringList{"98|Other County", "99|Demo County"}));

    gParam().FormNo = 25;   // only counties flagged for the supplemental list
    EXPECT_EQ(rows(getRS_Counties().get(), {"county_id", "county"}), QStringList{"99|Demo County"});
}

TEST_F(PickListTest, DistrictListsByFormNumber) {
    // A district whose id begins with "10", flagged for the supplemental list,
    // and the closed demo district (left out everywhere).
    exec("INSERT INTO OVM_LEAS (FISCAL_YEAR, COUNTY_ID, SCHOOL_DISTRICT_ID, SCHOOL_ID, "
         "SCHOOL_DISTRICT_NAME, LEA_TYPE, STAT_TYPE, DISTRICT_TYPE, LOWEST_GRADE, HIGHEST_GRADE, "
         "EXCEPTION_ATT_SUPP_LIST) VALUES "
         "(2002, 99, 1012345, 0, 'Arbor Ten District', 3, 'OPEN', 'ELEMENTARY', 0, 8, -1)");
    const QString kArbor = "1012345|Arbor Ten District";

    // Both ids beginning with "10" are missing from the default list: Arbor Ten (1012345) and the
    // county office (10991).
    EXPECT_EQ(districts(0), (QStringList{kMaple, kRidge, kWillow}));   // default list
    EXPECT_EQ(districts(25), (QStringList{kArbor, kMaple, kWillow}));   // "10" kept
    EXPECT_EQ(districts(45), (QStringList{kArbor, kCoe, kMaple, kRidge, kWillow}));   // each once
    EXPECT_EQ(districts(26), (QStringList{kMaple, kWillow}));          // adult education

    // Charter basic aid: the district-type rule on the context's type; the
    // basic-aid high school district never shows.
    gParam().DistrictType = "ELEMENTARY";
    EXPECT_EQ(districts(50), (QStringList{kMaple, kWillow}));
    gParam().DistrictType = "UNIFIED";
    EXPECT_EQ(districts(50), (QStringList{kMaple, kWillow}));
    // While Ridgecrest is marked basic aid, ELEMENTARY and UNIFIED give the same two rows.
    // Clearing the mark brings the high school district back, and the type rule can then be seen
    // by itself: UNIFIED admits all three districts, HIGH drops Maple Run.
    exec("UPDATE OVM_LEAS SET IS_BASIC_AID = 0 WHERE SCHOOL_DISTRICT_ID = 99202");
    EXPECT_EQ(districts(50), (QStringList{kMaple, kRidge, kWillow}));
    gParam().DistrictType = "HIGH";
    EXPECT_EQ(districts(50), (QStringList{kRidge, kWillow}));
    gParam().DistrictType = "high";   // compared exactly: no district-type condition
    EXPECT_EQ(districts(50), (QStringList{kMaple, kRidge, kWillow}));
}

TEST_F(PickListTest, BasicAidChoiceListsDistrictsWithAnOverlappingGradeSpan) {
    // Context district Maple Run spans 0-8; Willowbend is made 6-12 and
    // Ridgecrest (9-12) no longer basic aid.
    exec("UPDATE OVM_LEAS SET LOWEST_GRADE = 6 WHERE SCHOOL_DISTRICT_ID = 99203 AND SCHOOL_ID = 0;"
         "UPDATE OVM_LEAS SET IS_BASIC_AID = 0 WHERE SCHOOL_DISTRICT_ID = 99202");
    // No LEA-type condition here, but the county office (0-12) is left out: its
    // district id begins with "10".
    EXPECT_EQ(districts(22), (QStringList{kMaple, kWillow}));
    // With 6-12, Willowbend shared grades 6 to 8 with the context district's 0-8. From 9 upwards
    // nothing is shared, since 9 is above 8, and only Maple Run itself remains.
    exec("UPDATE OVM_LEAS SET LOWEST_GRADE = 9 WHERE SCHOOL_DISTRICT_ID = 99203 AND SCHOOL_ID = 0");
    EXPECT_EQ(districts(22), (QStringList{kMaple}));

    // No list when the context district's grades are unknown.
    exec("UPDATE OVM_LEAS SET HIGHEST_GRADE = NULL WHERE SCHOOL_DISTRICT_ID = 99201 AND SCHOOL_ID = 0");
    gParam().FormNo = 22;
    // The function still returns an object here, only a closed one, so a caller has to test
    // isOpen() and not the pointer.
    EXPECT_FALSE(getRS_Districts(Variant(99))->isOpen());
}

TEST_F(PickListTest, DistrictListNeedsACountyAboveZero) {
    // Null, empty, blank text, text that is no number, zero and a negative number all end the same
    // way: a closed set and, as checked at the end, no message box.
    for (const Variant& bad : {Variant::null(), Variant(), Variant(""), Variant("abc"), Variant(0),
                               Variant(-3)}) {
        gParam().FormNo = 0;
        EXPECT_FALSE(getRS_Districts(bad)->isOpen());
    }
    // Numeric text is accepted as a county, so "99" gives the same list as the number 99.
    EXPECT_EQ(districts(0, Variant("99")), (QStringList{kMaple, kRidge, kWillow}));
    EXPECT_TRUE(MsgBoxScript::shown().empty());
}

TEST_F(PickListTest, SmallSchoolListsOfTheContextDistrict) {
    // Ridge High is stored for 2002 and 2003 to show the missing year condition, and Closed High
    // must stay out because of its status. Canyon Continuation has the type CONTINUATION, which
    // separates the two high school lists.
    exec("INSERT INTO OVM_LEAS (FISCAL_YEAR, COUNTY_ID, SCHOOL_DISTRICT_ID, SCHOOL_ID, SCHOOL_NAME, "
         "LEA_TYPE, STAT_TYPE, DISTRICT_TYPE, SCHL_TYPE, CHARTER_ID, EXCEPTION_SD_SCH_2501) VALUES "
         "(2002, 99, 99202, 2730133, 'Canyon Continuation', 4, 'OPEN', 'HIGH', 'CONTINUATION', 'N', -1),"
         "(2002, 99, 99202, 2730200, 'Ridge High', 4, 'OPEN', 'HIGH', 'HIGH SCHOOL', 'N', -1),"
         "(2003, 99, 99202, 2730200, 'Ridge High', 4, 'OPEN', 'HIGH', 'HIGH SCHOOL', 'N', -1),"
         "(2002, 99, 99202, 2730300, 'Closed High', 4, 'CLOSED', 'HIGH', 'HIGH SCHOOL', 'N', -1)");
    auto he = getRS_DistrictsHE();
    // Stops the case before a null pointer is read, because these functions return null when there
    // are no rows, unlike getRS_Districts, which returns a closed set.
    ASSERT_TRUE(he);
    EXPECT_EQ(rows(he.get(), {"school_id", "school_name"}), QStringList{"9900012|Cedar Hollow Elementary"});
    EXPECT_EQ(getRS_DistrictsNSHS(), nullptr);   // no rows: no row set
    EXPECT_EQ(getRS_DistrictsNSCHS(), nullptr);

    gParam().DistrictID = 99202;
    // School 2730133 counts as a small high school whatever its type; no year
    // condition, so a school held for two years shows twice.
    EXPECT_EQ(rows(getRS_DistrictsNSHS().get(), {"school_id", "school_name"}),
              (QStringList{"2730133|Canyon Continuation", "9900016|Pine Flat High", "2730200|Ridge High",
                           "2730200|Ridge High"}));
    // Only the school of type CONTINUATION is listed here, although the list before it shows the
    // same school as well.
    EXPECT_EQ(rows(getRS_DistrictsNSCHS().get(), {"school_id", "school_name"}),
              QStringList{"2730133|Canyon Continuation"});
    EXPECT_TRUE(MsgBoxScript::shown().empty());
}

TEST_F(PickListTest, SelpaListsCarryHashedKeys) {
    // The elementary school is a member of the region; its id is above 32767.
    exec("UPDATE OVM_LEAS SET SELPA_AU_REGION = '9901', SELPA_DISTRICTREGION = '99015' "
         "WHERE SCHOOL_ID = 9900012");
    auto members = getRS_SELPADistricts("9901", false);
    ASSERT_TRUE(members);
    // By name (the two Maple Run rows in either order); the closed district is left out.
    QStringList got = rows(members.get(), {"SELPA_DISTRICT_NAME", "HashedValue", "SELPA_SCHOOL_ID"});
    // Both Maple Run rows have the same name, so sorting by name leaves their order open. The
    // district's row ends in "|0" and the school's in "|9900012"; if the district's comes first
    // the two are swapped to match the expected order. The size test keeps the indexes 2 and 3 in
    // range.
    if (got.size() > 3 && got[2].endsWith("|0")) got.swapItemsAt(2, 3);
    // HashedValue is the district id, a colon, a blank and the school id. The leading blank stands
    // where a negative number has its minus sign, and school 0 marks a district's own row.
    EXPECT_EQ(got,
              (QStringList{"Demo County Office of Education| 10991: 0|0",
                           "Demo County SELPA| 99301: 0|0",
                           "Maple Run Elementary School District| 99201: 9900012|9900012",
                           "Maple Run Elementary School District| 99201: 0|0",
                           "Ridgecrest Union High School District| 99202: 0|0",
                           "Willowbend Unified School District| 99203: 0|0"}));
    EXPECT_EQ(getRS_SELPADistricts("7777", false), nullptr);

    // With regions: only members in the allocation program, two more columns.
    exec("UPDATE OVM_LEAS SET AllocationProgram = 0;"
         "UPDATE OVM_LEAS SET AllocationProgram = -1 WHERE SCHOOL_DISTRICT_ID = 99202");
    EXPECT_EQ(rows(getRS_SELPADistricts("9901", true).get(),
                   {"SELPA_DISTRICT_ID", "HashedValue", "SELPA_AU_Region", "SELPA_DistrictRegion"}),
              QStringList{"99202| 99202: 0|9901|9912"});

    // SELPA AUs: of other regions, or for forms 88/89 those of the county and year.
    exec("INSERT INTO OVM_LEAS (FISCAL_YEAR, COUNTY_ID, SCHOOL_DISTRICT_ID, SCHOOL_ID, "
         "SCHOOL_DISTRICT_NAME, LEA_TYPE, STAT_TYPE, SELPA_AU_REGION) VALUES "
         "(2001, 98, 98301, 0, 'Northern SELPA', 5, 'OPEN', '9801')");
    // Northern SELPA belongs to county 98 and year 2001, so its presence shows that this list
    // applies neither the context's county nor its year. Demo County SELPA is absent because its
    // region is the one passed in.
    EXPECT_EQ(rows(getRS_SELPAAus("9901").get(), {"SELPA_AU_NAME", "HashedValue"}),
              (QStringList{"Lakeside SELPA| 98301: 0", "Northern SELPA| 98301: 0"}));
    gParam().FormNo = 88;
    // The same argument now gives the opposite result: under form 88 the region 9901 is not
    // excluded, and the county and year decide.
    EXPECT_EQ(rows(getRS_SELPAAus("9901").get(), {"SELPA_DISTRICT_ID", "SELPA_AU_NAME", "HashedValue"}),
              QStringList{"99301|Demo County SELPA| 99301: 0"});

    std::int32_t d = 0, s = 0;
    // Reads back the key format checked above. The leading blank is accepted, a minus sign is
    // kept, and text without a colon is refused with false.
    EXPECT_TRUE(splitHashedValue(" 99201: 9900012", &d, &s));
    EXPECT_EQ(d, 99201);
    EXPECT_EQ(s, 9900012);
    EXPECT_TRUE(splitHashedValue("-5: 0", &d, &s));
    EXPECT_EQ(d, -5);
    EXPECT_FALSE(splitHashedValue("99201", &d, &s));
}

TEST_F(PickListTest, AFailingReportedListIsReportedAndGivesNoSet) {
    // A directory without the AllocationProgram column.
    exec("ALTER TABLE OVM_LEAS DROP COLUMN AllocationProgram");
    // The answer has to be queued before the failing call, since that call shows the message box.
    MsgBoxScript::push(Answer::Ignore);
    EXPECT_EQ(getRS_SELPADistricts("9901", true), nullptr);
    EXPECT_EQ(exceptionBoxes(), 1);
}

TEST_F(PickListTest, RocpLists) {
    // The ROC/Ps of this case replace the demo one.
    exec("DELETE FROM OVM_LEAS WHERE LEA_TYPE = 6; UPDATE OVM_LEAS SET ROCP = 0;"
         "INSERT INTO OVM_LEAS (FISCAL_YEAR, COUNTY_ID, SCHOOL_DISTRICT_ID, SCHOOL_ID, "
         "SCHOOL_DISTRICT_NAME, LEA_TYPE, STAT_TYPE, ROCP_TYPE, ROCP_SMALL) VALUES "
         "(2002, 99, 99601, 0, 'Demo Valley ROP', 6, 'OPEN', 1, 1),"
         "(2002, 99, 99602, 0, 'Big Basin ROP', 6, 'OPEN', 1, 0),"
         "(2002, 99, 99603, 0, 'Old ROP', 6, 'CLOSED', 1, 1);"
         "UPDATE OVM_LEAS SET ROCP = 99601 WHERE SCHOOL_DISTRICT_ID IN (99201, 99202);"
         "UPDATE OVM_LEAS SET ROCP = 99601 WHERE SCHOOL_ID = 9900012;");
    const QStringList cols{"school_district_id", "school_district_name"};
    // Sorted by name and not by id: Big Basin (99602) comes before Demo Valley (99601). The closed
    // Old ROP is left out.
    EXPECT_EQ(rows(getRS_ROCPCounties(false).get(), cols),
              (QStringList{"99602|Big Basin ROP", "99601|Demo Valley ROP"}));
    gParam().UserGroup = 3;
    gParam().RocpId = 99601;
    EXPECT_EQ(rows(getRS_ROCPCounties(true).get(), cols), QStringList{"99601|Demo Valley ROP"});
    // The list for user group 3 is tied to the user's own ROC/P and also requires a small one, so
    // 99602 gives an open set without rows.
    gParam().RocpId = 99602;   // not small
    EXPECT_TRUE(rows(getRS_ROCPCounties(true).get(), cols).isEmpty());
    // RocpId still holds 99602, yet 99601 is listed: for group 2 the user's own ROC/P plays no
    // part, only whether a ROC/P is small.
    gParam().UserGroup = 2;
    EXPECT_EQ(rows(getRS_ROCPCounties(true).get(), {"school_district_id", "rocp"}),
              QStringList{"99601|0"});
    gParam().UserGroup = 4;
    // A group without a list gets a closed set, which differs from the open but empty set above.
    EXPECT_FALSE(getRS_ROCPCounties(true)->isOpen());

    // Member districts and schools.
    auto d94 = getRS_DistrictsForROCP("99601", 94);
    EXPECT_EQ(d94->activeConnection(), nullptr);   // detached
    EXPECT_EQ(rows(d94.get(), cols), (QStringList{kMaple, kRidge}));
    gParam().UserGroup = 3;
    // On form 95 the user group changes the result: group 3 sees only Maple Run, group 2 sees both
    // member districts.
    EXPECT_EQ(rows(getRS_DistrictsForROCP("99601", 95).get(), cols), QStringList{kMaple});
    gParam().UserGroup = 2;
    EXPECT_EQ(rows(getRS_DistrictsForROCP("99601", 95).get(), cols), (QStringList{kMaple, kRidge}));
    EXPECT_FALSE(getRS_DistrictsForROCP("", 94)->isOpen());
    // The district comes first and the ROC/P second. The district's own row also carries ROCP
    // 99601 but is not listed as a school.
    EXPECT_EQ(rows(getRS_SchoolForROCP("99201", "99601").get(), {"school_id", "school_name"}),
              QStringList{"9900012|Cedar Hollow Elementary"});
    // Checked before an answer is queued, so that the one box counted below can only come from the
    // call for form 12.
    EXPECT_TRUE(MsgBoxScript::shown().empty());

    // A form without a ROC/P list: the read fails and is reported.
    MsgBoxScript::push(Answer::Ignore);
    EXPECT_FALSE(getRS_DistrictsForROCP("99601", 12)->isOpen());
    EXPECT_EQ(exceptionBoxes(), 1);
}

TEST_F(PickListTest, PropertyTaxAndMiscellaneousFundsLists) {
    // Each partner table gets one row, with the own county 99 first in taxcoe and second in the
    // others. Third County stands only in taxcoe1, so its name shows which table was read.
    exec("DELETE FROM taxcoe; DELETE FROM taxcoe1; DELETE FROM taxsd2; DELETE FROM taxsd;"
         "INSERT INTO taxcoe VALUES (99, 98, 'Other County');"
         "INSERT INTO taxcoe1 VALUES (97, 99, 'Third County');"
         "INSERT INTO taxsd2 VALUES (98, 99, 'Other County');"
         "INSERT INTO taxsd (county_id, loc_county_id, SCHOOL_DISTRICT_ID, SCHOOL_DISTRICT_NAME) "
         "VALUES (98, 99, 98201, 'Other District');");
    gParam().FormNo = 29;
    gNewRecMode = 0;
    EXPECT_EQ(rows(getRS_CountiesForTax().get(), {"COUNTYID", "COUNTY"}), QStringList{"98|Other County"});
    // Period 3 switches the county list from the taxcoe row to the taxcoe1 row.
    gParam().ReportPeriod = 3;
    EXPECT_EQ(rows(getRS_CountiesForTax().get(), {"COUNTYID", "COUNTY"}), QStringList{"97|Third County"});
    gNewRecMode = 1;
    gParam().ReportPeriod = 1;
    // The record mode changes the field names as well as the source: COUNTYID and COUNTY in mode
    // 0, COUNTY_ID and COUNTY_NAME in mode 1.
    EXPECT_EQ(rows(getRS_CountiesForTax().get(), {"COUNTY_ID", "COUNTY_NAME"}), QStringList{"98|Other County"});

    // Districts: the county office, the own county's districts, or a partner's.
    gNewRecMode = 0;
    EXPECT_EQ(rows(getRS_DistrictsForCOETax(Variant(99)).get(), {"DISTRICT_ID", "DISTRICT"}), QStringList{kCoe});
    gNewRecMode = 1;
    EXPECT_EQ(rows(getRS_DistrictsForCOETax(Variant(99)).get(), {"SCHOOL_DISTRICT_ID", "SCHOOL_DISTRICT_NAME"}),
              (QStringList{kMaple, kRidge, kWillow}));
    // For a county other than the own one, the districts come from the taxsd partner row and not
    // from OVM_LEAS.
    EXPECT_EQ(rows(getRS_DistrictsForCOETax(Variant(98)).get(), {"SCHOOL_DISTRICT_ID", "SCHOOL_DISTRICT_NAME"}),
              QStringList{"98201|Other District"});
    // Text that is no number gives a closed set without a message, while Null on the next line
    // still runs the query.
    EXPECT_FALSE(getRS_DistrictsForCOETax(Variant("x"))->isOpen());
    EXPECT_TRUE(getRS_DistrictsForCOETax(Variant::null())->isOpen());   // -1: runs, no rows

    gParam().FormNo = 30;
    EXPECT_EQ(rows(getRS_CountiesForTax().get(), {"COUNTY_ID", "COUNTY_NAME"}), QStringList{"99|Demo County"});
    // Form 30 needs no county argument: an empty Variant still gives the office and the own
    // county's districts.
    EXPECT_EQ(rows(getRS_DistrictsForCOETax(Variant()).get(), {"DISTRICT_ID", "DISTRICT"}),
              (QStringList{kCoe, kMaple, kRidge, kWillow}));
    EXPECT_TRUE(MsgBoxScript::shown().empty());

    // No list for another form: reported.
    gParam().FormNo = 31;
    MsgBoxScript::push(Answer::Ignore);
    EXPECT_FALSE(getRS_CountiesForTax()->isOpen());
    EXPECT_EQ(exceptionBoxes(), 1);
}

TEST_F(PickListTest, TaxListsWithoutTheirPartnerTablesFailQuietlyOrReported) {
    exec("DROP TABLE taxcoe; DROP TABLE taxcoe1; DROP TABLE taxsd2; DROP TABLE taxsd;");
    gParam().FormNo = 29;
    gNewRecMode = 1;
    EXPECT_FALSE(getRS_DistrictsForCOETax(Variant(98))->isOpen());   // errors ignored
    EXPECT_TRUE(MsgBoxScript::shown().empty());
    // Queued only now because the district list before it must fail without showing a box, whereas
    // the county list reports its error.
    MsgBoxScript::push(Answer::Ignore);
    EXPECT_FALSE(getRS_CountiesForTax()->isOpen());
    EXPECT_EQ(exceptionBoxes(), 1);
}

TEST_F(PickListTest, SchoolListJoinsTheSmallSchoolTable) {
    // The school has a row for period 1 and one for period 2, so a join that took in both periods
    // could show it twice. It is expected once.
    exec("DROP TABLE IF EXISTS BRL_SD_NSES_ADA;"
         "CREATE TABLE BRL_SD_NSES_ADA (FISCAL_YEAR LONG, PERIOD_ID LONG, COUNTY_ID LONG, "
         "SCHOOL_DISTRICT_ID LONG, SCHOOL_ID LONG);"
         "INSERT INTO BRL_SD_NSES_ADA VALUES (2002, 1, 99, 99201, 9900012);"
         "INSERT INTO BRL_SD_NSES_ADA VALUES (2002, 2, 99, 99201, 9900012);");
    EXPECT_EQ(rows(getSchoolList("BRL_SD_NSES_ADA").get(), {"SCHOOL_ID", "SCHOOL_NAME"}),
              QStringList{"9900012|Cedar Hollow Elementary"});
    // Only the small-school tables may be named.
    MsgBoxScript::push(Answer::Ignore);
    // The argument is used as a table name, so a text carrying a second statement must be refused
    // before anything runs. The count on CONTACTS afterwards shows that the table still exists.
    EXPECT_FALSE(getSchoolList("OVM_LEAS; DROP TABLE CONTACTS")->isOpen());
    EXPECT_EQ(exceptionBoxes(), 1);
    EXPECT_GE(count("SELECT COUNT(*) FROM CONTACTS"), 1);
}

}  // namespace
