// The county office, revenue-limit, tax, special education, ROC/P, GATE and
// high-risk youth form tables of the working database: their columns in stored
// order, their keys, and the uniqueness the forms rely on.
#include "WorkingDbFixture.h"

#include "foundation/clsTableCols.h"
#include "platform/db/Catalog.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"

#include <gtest/gtest.h>

using namespace pd;
using namespace pd::db;

namespace {

// Checks the live catalog of the working database against a fixed list of tables, then proves with
// real inserts that the keys act as declared. The fixture's helpers turn a table's columns, its
// extra unique index and its entry in the clsTableCols key list into string lists, which the tests
// compare in order. kTables drives both the column test and the key test, so an entry added there
// is put to both unless the key test skips it by name. Only the insert test writes, through the
// conn the helpers also use, and its transaction undoes the rows, so no test needs another to have
// run first.
class OtherFormTables : public test::WorkingDbTest {
protected:
    // Keeps the order in which the catalog hands the columns over. Nothing is sorted here, because
    // position is part of what the callers check.
    QStringList columnsOf(const QString& table) {
        QStringList names;
        // Before C++23 the temporary Catalog is gone by the time the loop body runs, so this line
        // relies on columns() returning a list of its own and not a reference into the Catalog.
        for (const ColumnInfo& c : Catalog(&conn).columns(table)) names << c.name;
        return names;
    }

    // The columns of the table's one unique index that is not its primary key.
    QStringList uniqueIndexOf(const QString& table) {
        // Stays empty when the table has no such index, so a caller that expects columns fails on
        // the comparison and not on a read from an empty recordset.
        QStringList cols;
        Recordset list;
        // In SQLite's index list, origin 'c' marks an index made by CREATE INDEX. The index behind
        // a primary key has origin 'pk' and one behind a UNIQUE constraint has 'u', so neither is
        // picked up. The column name unique is quoted because it is also an SQL keyword.
        list.open("SELECT name FROM pragma_index_list(?) WHERE \"unique\" = 1 AND origin = 'c'",
                  conn, {Variant(table)});
        if (list.EOF()) return cols;
        // Only the first row is read and the query sets no order, so the answer is definite only
        // for a table with a single created unique index.
        const QString index = list.value("name").toString();
        Recordset info;
        // seqno is the column's rank within the index. Ordering by it returns the columns as the
        // index declares them, which the callers compare position by position.
        info.open("SELECT name FROM pragma_index_info(?) ORDER BY seqno", conn, {Variant(index)});
        for (; !info.EOF(); info.moveNext()) cols << info.value("name").toString();
        return cols;
    }

    // Returns the key columns as the program's own key list gives them, not as the database has
    // them. Comparing the two is what ties the schema to the code that builds keys from the list.
    static QStringList keysOf(const QString& table) {
        QStringList keys;
        // The collection is held by value, so it outlives the temporary clsTableCols it came from.
        const clsMyCollection c = clsTableCols().getPKeys(table);
        // clsMyCollection is read here from 1 up to and including Count(). A collection with no
        // items gives no rounds and so an empty list.
        for (long i = 1; i <= c.Count(); ++i) keys << c.Item(i).toString();
        return keys;
    }

};

// Every table with its columns in stored order (certificate keys are computed over
// that order, and the wide-row writes take the data columns from the sixth on).
const struct {
    // Spelled as the tests use it everywhere: for the catalog lookups, for the key list and for
    // the skip by name in the key test, which is a case-sensitive comparison.
    const char* table;
    // One space stands between names and none after the last, since the text is compared with the
    // catalog's names joined by a single space. A piece of a split literal must therefore end in a
    // space, or two names run together. Letter case and odd spellings count too: ADATotalshigh has
    // to stay exactly so.
    const char* columns;
} kTables[] = {
    {"AttCsBgCoe",
     "COUNTY_ID SCHOOL_DISTRICT_ID PERIOD_ID FISCAL_YEAR SCHOOL_ID KindergartenElementary "
     "KClassRoomADAElem Grades1to3High G1to3ClassRoomADAElem Grades4to6Elementary "
     "G4to6ClassRoomADAElem Grades7to8Elementary G7to8ClassRoomADAElem Grades9to12High "
     "G9to12ClassRoomADAElem ADATotalsElementary KindergartenHigh KClassRoomADAHigh "
     "Grades1to3Elementary G1to3ClassRoomADAHigh Grades4to6High G4to6ClassRoomADAHigh "
     "Grades7to8High G7to8ClassRoomADAHigh Grades9to12Elementary G9to12ClassRoomADAHigh "
     "ADATotalshigh Kinder2 ClassKinder2 G1to32 ClassG1to32 G4to62 ClassG4to62 G7to82 "
     "ClassG7to82 G9to122 ClassG9to122 Kinder3 ClassKinder3 G1to33 ClassG1to33 G4to63 "
     "ClassG4to63 G7to83 ClassG7to83 G9to123 ClassG9to123 Kinder4 ClassKinder4 G1to34 "
     "ClassG1to34 G4to64 ClassG4to64 G7to84 ClassG7to84 G9to124 ClassG9to124 ClassTotElem "
     "ClassTotHigh Dater OptionDay GradesK12CoreInstructionElementary "
     "GradesK12CoreInstructionHigh Grades7to12RemedialInstructionElementary "
     "Grades7to12RemedialInstructionHigh Grades7to9PupilsRetainedElementary "
     "Grades7to9PupilsRetainedHigh ELEM_SUMMERSCHL_RET_2TO6 HIGH_SUMMERSCHL_RET_2TO6 G261Elem "
     "G261High ELEM_SUMMERSCHL_STAR_2TO6 HIGH_SUMMERSCHL_STAR_2TO6 G26Star1Elem G26Star1High "
     "Grades7to8IntensiveAlgebraInstructionAcademiesProgramElementary "
     "Grades7to8IntensiveAlgebraInstructionAcademiesProgramHigh "
     "TotalSupplementalInstructionalHoursHigh TotalSupplementalInstructionalHoursElementary "
     "NumberOfSchDayST CHECKSBEAppWa ANumberOfSchDayMT AKADA AKClassADA AG1to3ADA "
     "AG1to3ClassADA AG4to6ADA AG4to6ClassADA AG7to8ADA AG7to8ClassADA AG9to12ADA "
     "AG9to12ClassADA BNumberOfSchDayMT BKADA BKClassADA BG1to3ADA BG1to3ClassADA BG4to6ADA "
     "BG4to6ClassADA BG7to8ADA BG7to8ClassADA BG9to12ADA BG9to12ClassADA CNumberOfSchDayMT "
     "CKADA CKClassADA CG1to3ADA CG1to3ClassADA CG4to6ADA CG4to6ClassADA CG7to8ADA "
     "CG7to8ClassADA CG9to12ADA CG9to12ClassADA DNumberOfSchDayMT DKADA DKClassADA DG1to3ADA "
     "DG1to3ClassADA DG4to6ADA DG4to6ClassADA DG7to8ADA DG7to8ClassADA DG9to12ADA "
     "DG9to12ClassADA ENumberOfSchDayMT EKADA EKClassADA EG1to3ADA EG1to3ClassADA EG4to6ADA "
     "EG4to6ClassADA EG7to8ADA EG7to8ClassADA EG9to12ADA EG9to12ClassADA CERT_KEY"},
    {"AttCsBgCoeAda",
     "COUNTY_ID SCHOOL_DISTRICT_ID PERIOD_ID FISCAL_YEAR SCHOOL_ID RES_COUNTY_ID "
     "RES_SCHOOL_DISTRICT_ID RES_COUNTY_NAME RES_SCHOOL_DISTRICT_NAME KindergartenElementary "
     "KClassRoomADAElem Grades1to3Elementary G1to3ClassRoomADAElem Grades4to6Elementary "
     "G4to6ClassRoomADAElem Grades7to8Elementary G7to8ClassRoomADAElem Grades9to12High "
     "G9to12ClassRoomADAHigh CERT_KEY"},
    {"SciCs",
     "COUNTY_ID SCHOOL_DISTRICT_ID FISCAL_YEAR PERIOD_ID SCHOOL_ID "
     "CountySchoolTuitionFundElementary CountySchoolTuitionFundHigh "
     "JuvenileHallsHomesCampsElementary JuvenileHallsHomesCampsHigh "
     "CountyGroupHomeInstitutionPupilsElementary CountyGroupHomeInstitutionPupilsHigh "
     "CommunitySchoolsPupilsElementary1 CommunitySchoolsPupilsHigh1 "
     "CommunitySchoolsPupilsElementary2 CommunitySchoolsPupilsHigh2 "
     "CommunitySchoolsPupilsElementary3 CommunitySchoolsPupilsHigh3 "
     "OpportunitySchoolsElementary OpportunitySchoolsHigh SpecializedSchoolsElementary "
     "SpecializedSchoolsHigh TechAGNationalResourceElementary TechAGNationalResourceHigh "
     "ADAStudentsCalSafeElementary ADAStudentsCalSafeHigh MandatoryExpelledPupilsElementary "
     "MandatoryExpelledPupilsHigh Th5hourADAElementary1 Th5hourADAHigh1 Th6hourADAElementary1 "
     "Th6hourADAHigh1 Th5hourADAElementary2 Th5hourADAHigh2 Th6hourADAElementary2 "
     "Th6hourADAHigh2 Th7hourADAElementary Th7hourADAHigh Th8hourADAElementary Th8hourADAHigh "
     "ClassCountySchoolTuitionFundElementary ClassCountySchoolTuitionFundHigh "
     "ClassJuvenileHallsHomesCampsElementary ClassJuvenileHallsHomesCampsHigh "
     "ClassCountyGroupHomeInstitutionPupilsElementary "
     "ClassCountyGroupHomeInstitutionPupilsHigh ClassCommunitySchoolsPupilsElementary1 "
     "ClassCommunitySchoolsPupilsHigh1 ClassCommunitySchoolsPupilsElementary2 "
     "ClassCommunitySchoolsPupilsHigh2 ClassCommunitySchoolsPupilsElementary3 "
     "ClassCommunitySchoolsPupilsHigh3 ClassOpportunitySchoolsElementary "
     "ClassOpportunitySchoolsHigh ClassSpecializedSchoolsElementary "
     "ClassSpecializedSchoolsHigh ClassTechAGNationalResourceElementary "
     "ClassTechAGNationalResourceHigh ClassADAStudentsCalSafeElementary "
     "ClassADAStudentsCalSafeHigh ClassMandatoryExpelledPupilsElementary "
     "ClassMandatoryExpelledPupilsHigh AllOtherPupilsElementary AllOtherPupilsHigh "
     "ClassAllOtherPupilsElementary ClassAllOtherPupilsHigh ClassTh5hourADAElementary1 "
     "ClassTh5hourADAHigh1 ClassTh6hourADAElementary1 ClassTh6hourADAHigh1 "
     "ClassTh5hourADAElementary2 ClassTh5hourADAHigh2 ClassTh6hourADAElementary2 "
     "ClassTh6hourADAHigh2 ROCPElementary ROCPHigh ClassROCPElementary ClassROCPHigh "
     "AdultsCorrectionalFacilitiesElementary AdultsCorrectionalFacilitiesHigh "
     "ClassAdultsCorrectionalFacilitiesElementary ClassAdultsCorrectionalFacilitiesHigh "
     "HandicappedAdultsElementary HandicappedAdultsHigh ClassHandicappedAdultsElementary "
     "ClassHandicappedAdultsHigh AdultsElementary AdultsHigh ClassAdultsElementary "
     "ClassAdultsHigh ADAIncludedROCPElementary ADAIncludedROCPHigh "
     "ClassADAIncludedROCPElementary ClassADAIncludedROCPHigh ADAIncludedAdultsElementary "
     "ADAIncludedAdultsHigh ClassADAIncludedAdultsElementary ClassADAIncludedAdultsHigh "
     "GradesKto12CoreInstructionElementary GradesKto12CoreInstructionHigh "
     "Grades712RemedialInstructionElementary Grades712RemedialInstructionHigh "
     "ELEM_SUMMERSCHL_RET_7TO9 HIGH_SUMMERSCHL_RET_7TO9 ELEM_SUMMERSCHL_RET_2TO6 G261Elem "
     "ELEM_SUMMERSCHL_STAR_2TO6 G26Star1Elem GradesK4IntensiveReadingElementary "
     "ELEM_SUMMERSCHL_7TO8_INT_PGM ELEM_SUPPL_INS_HR_TOT HIGH_SUPPL_INS_HR_TOT "
     "ApprenticeHoursPursuantElementary ApprenticeHoursPursuantHigh CERT_KEY"},
    {"DistrictLimitK12",
     "FISCAL_YEAR PERIOD_ID COUNTY_ID SCHOOL_DISTRICT_ID SCHOOL_ID "
     "PriorYearADANonCharterSchlool PriorYearADAResidentPupilNonCharterSchlool ADAAdjustment "
     "AverageDailyAttendanceADA AdjustmentsOfADANecessarySmallSchool SecondPrincipalADA "
     "SecondPrincipalCountyOfficeSpecialEd SecondPrincipalCountyOfficeSchool "
     "CountyOfficeNPSLCI CountyOfficeSplClass CountyOfficeNPSLCIExt "
     "RevenueLimitAdjustmentpursuantLongerDay RevenueLimitAdjustmentpursuantExcessRocp "
     "CommunityRedevelopmentFund InterdistrictAttendanceAgreementsGainOrLoss Amount "
     "OtherRevenueLimitAdjustment AppPgmCapHrs PupilParticipationMealsForNeedy "
     "TotalSalariesEmployeesPERS PositionsSupportedFederalFund PositionsSupportedFund "
     "PositionsSupportedExtenOfEmployer TotalSalariesSchoolSafetyPersonnel "
     "UnemploymentInsurance PositionsSupportedFederalFund1 PositionsSupportedFund1 "
     "PositionsSupportedExtenOfEmployer1 PERSssp ApprovedWaiverAmount SumOfDaysOfOperation "
     "CERT_KEY"},
    {"CountyRevenueLimitFormO",
     "FISCAL_YEAR PERIOD_ID COUNTY_ID SCHOOL_DISTRICT_ID SCHOOL_ID NumberOfElementaryClass "
     "CBEDSCOE ExcessEducationRevenueAugmentationFund ReceiptsCountyBoardSupervisors "
     "FederalCategoricalAidOtherThanSpecialEducation ApprovedWaiverAmount DaysofOperation "
     "AppPgmCapHrs ActualCurrentExpenseEducatingAdultsCountyJail UnemploymentInsurance "
     "TotalSalary PositionsSupportedFederalFund PositionsSupportedFundReceived "
     "PositionsSupportedExtentOfEmployer EndingBalance Expenditure PaymentsRequired CERT_KEY"},
    {"CharterRevenueLimitK12",
     "FISCAL_YEAR PERIOD_ID COUNTY_ID SCHOOL_DISTRICT_ID SCHOOL_ID TotalNonResidentADA "
     "NonResidentClassrommBasedADA CERT_KEY"},
    {"DistSchlLimitK12",
     "COUNTY_ID SCHOOL_DISTRICT_ID FISCAL_YEAR PERIOD_ID SCHOOL_ID TYPE SCHOOLNAME "
     "NumberOfTeacher DaterApproved CERT_KEY"},
    {"BasicAid",
     "FISCAL_YEAR PERIOD_ID COUNTY_ID SCHOOL_DISTRICT_ID SCHOOL_ID RES_COUNTY_ID "
     "RES_SCHOOL_DISTRICT_ID ResCountyName ResSchoolDistName ADA CERT_KEY"},
    {"Tax",
     "COUNTY_ID SCHOOL_DISTRICT_ID FISCAL_YEAR PERIOD_ID SCHOOL_ID RES_COUNTY_ID "
     "RES_SCHOOL_DISTRICT_ID TaxType Secured Unsecured HOX Subventions "
     "DistributionTimberYieldTax DistributionPriorYearTax ReleasePriorYearTaxImpound "
     "SupplementalTax EducationalRevenueAugmentationFund PriorYearRestrictedMonie Total "
     "CollegeERAF EstExcessERAF ResCountyName ResSchoolDistName ResDistrictType CERT_KEY"},
    {"TaxMisc",
     "COUNTY_ID SCHOOL_DISTRICT_ID FISCAL_YEAR PERIOD_ID SCHOOL_ID RES_COUNTY_ID "
     "RES_SCHOOL_DISTRICT_ID RoyaltiesBonuses FederalStateCountyLieuofTaxe Total ResCountyName "
     "ResSchoolDistName ResDistrictType CERT_KEY"},
    {"SpEdTaxAlloc",
     "COUNTY_ID SCHOOL_DISTRICT_ID FISCAL_YEAR PERIOD_ID SCHOOL_ID RES_SCHOOL_DISTRICT_ID "
     "TaxPer TaxAmount ResSchoolDistName CERT_KEY"},
    {"SelpaADAAlloc",
     "COUNTY_ID SCHOOL_DISTRICT_ID FISCAL_YEAR PERIOD_ID RES_SCHOOL_DISTRICT_ID SCHOOL_ID "
     "ResSchoolDistName AttCOE AttCOEOP DistADA ADAAdjust Total CERT_KEY"},
    {"SeNpsLci",
     "SCHOOL_DISTRICT_ID COUNTY_ID SCHOOL_ID PERIOD_ID FISCAL_YEAR NpsNpaTypeID SelpaLocation "
     "Code LCILicenseNumber Name UserAddedNpsNpa LCIName LCIAddress LCICity LCIState LCIZip "
     "UserAddedLci ADA TuitionCosts PupilCount RelatedCosts CERT_KEY"},
    {"SeCostPool",
     "SCHOOL_DISTRICT_ID COUNTY_ID SCHOOL_ID FISCAL_YEAR PERIOD_ID SelpaLocation LicenseNumber "
     "Name Address City State Zip UserAdded StudentBirthDate StudentPlacementDate "
     "CASEMISStudentID TotalNonPubSinglePlace ThreSmallSELPA ThreSmallOtherSELPA Thre ExcessCost CERT_KEY"},
    {"SE_SDCOE_ROCPH",
     "COUNTY_ID SCHOOL_DISTRICT_ID FISCAL_YEAR PERIOD_ID SCHOOL_ID ADA_HADICAPPED_PERSONS "
     "ADA_DEAF_PERSONS ADA_ORTHO_HANDICAP ADA_TOT EXP_HADICAPPED_PERSONS EXP_DEAF_PERSONS "
     "EXP_ORTHO_HANDICAP EXP_TOT CERT_KEY"},
    {"InfantFunding",
     "SCHOOL_DISTRICT_ID COUNTY_ID SCHOOL_ID FISCAL_YEAR PERIOD_ID InAllocSDC1 InAllocSDC2 "
     "InAllocRs InAllocDIS InAllocTotal InOpSDC1 InOpSDC2 InOpRs InOpDIS InOpTotal InSeSDC1 "
     "InSeSDC2 InNSeSDC1 InNSeSDC2 InDTSCert InDTSClass InPmtType Justification CERT_KEY"},
    {"InfantFundingAllocation",
     "SCHOOL_DISTRICT_ID COUNTY_ID SCHOOL_ID FISCAL_YEAR PERIOD_ID SelpaAUDist "
     "SelpaAUDistSchoolId P1AllocSDC1Se P1AllocSDC1SeOp P2AllocSDC1Se P2AllocSDC1SeOp "
     "P1AllocSDC2Se P1AllocSDC2SeOp P2AllocSDC2Se P2AllocSDC2SeOp P1AllocSDC1NSe "
     "P1AllocSDC1NSeOp P2AllocSDC1NSe P2AllocSDC1NSeOp P1AllocSDC2Nse P1AllocSDC2NseOp "
     "P2AllocSDC2Nse P2AllocSDC2NseOp P1AllocResSplt P1AllocResSpltOp P2AllocResSplt "
     "P2AllocResSpltOp P1AllocDIS P1AllocDISOp P2AllocDIS P2AllocDISOp InDTSCert InDTSClass "
     "CERT_KEY"},
    {"InfantFundingTransfer",
     "SCHOOL_DISTRICT_ID COUNTY_ID SCHOOL_ID FISCAL_YEAR PERIOD_ID SelpaAU SelpaAuSchoolId "
     "SelpaAuName SelpaDist SelpaDistSchoolId SelpaDistrictName TrType TrSDC1 TrSDC2 TrRs "
     "TrDIS CERT_KEY"},
    {"SeNpsLciEstimateReport",
     "COUNTY_ID SCHOOL_DISTRICT_ID SCHOOL_ID FISCAL_YEAR PERIOD_ID DistrictName "
     "SELPA_AU_REGION SELPA_DISTRICTREGION au_COUNTY ADA TuitionCosts RelatedCosts ELEM1 HIGH1 "
     "ELEM2 HIGH2 TotNPSLCIAda RevenueLimit Deduction NPSTuitionCostSubTot Total"},
    {"RocpDistrict",
     "FISCAL_YEAR PERIOD_ID COUNTY_ID SCHOOL_DISTRICT_ID SCHOOL_ID ROP ROP_DISTRICT ROPNAME "
     "ROPDISTNAME AllocatedADA EstimatedAnnualADA CERT_KEY"},
    {"RocpSchool",
     "FISCAL_YEAR PERIOD_ID COUNTY_ID SCHOOL_DISTRICT_ID SCHOOL_ID ROP ROP_DISTRICT ROCPTYPE "
     "ROPNAME ROPDISTNAME HIGHSCHOOL PriorYearConcurrentlyEnrolledAnnualROCP "
     "TotalGrades9to12ADASmallHighSchool ConcurrentlyEnrolledAnnualROCPADASmallHighSchool "
     "NumberROCPCertifiedEmployeesSmallHighSchool CERT_KEY"},
    {"Gate",
     "COUNTY_ID SCHOOL_DISTRICT_ID FISCAL_YEAR PERIOD_ID SCHOOL_ID GateParticipation CERT_KEY"},
    {"HighRiskYouth",
     "FISCAL_YEAR PERIOD_ID COUNTY_ID SCHOOL_DISTRICT_ID SCHOOL_ID NumberOfSchDaysFT "
     "SuppAcademicHoursFT NonAcademicHoursInsDaysFT NonAcademicHoursNonInsDaysFT "
     "DaysOfEnrollmentFT NumberOfSchDaysTY SuppAcademicHoursTY NonAcademicHoursInsDaysTY "
     "NonAcademicHoursNonInsDaysTY DaysOfEnrollmentTY CERT_KEY"},
};

// Each table is compared as one joined string, so a column that is added, dropped, renamed or
// moved fails the test, even if the set of names is otherwise the same.
TEST_F(OtherFormTables, ColumnsInStoredOrder) {
    Catalog cat(&conn);
    for (const auto& t : kTables) {
        // Adds the table name to the failures reported in this round of the loop, the column
        // mismatch below included, as neither check names the table itself.
        SCOPED_TRACE(t.table);
        // A missing table ends the whole test here, so the tables after it in the list go
        // unchecked until it is back. A column mismatch, by contrast, lets the loop go on.
        ASSERT_TRUE(cat.hasTable(t.table));
        EXPECT_EQ(columnsOf(t.table).join(' '), QString::fromLatin1(t.columns));
    }
    // The forms that write their wide row in slices take the data columns from the
    // sixth on: their five keys come first, whatever else changes.
    for (const char* table : {"AttCsBgCoe", "SciCs"}) {
        // The five keys may stand in any order among themselves: AttCsBgCoe stores PERIOD_ID
        // before FISCAL_YEAR and SciCs the other way round. Sorting makes both lists equal to the
        // one expected text, so only a data column among the first five, or a key pushed out of
        // them, fails.
        QStringList firstFive = columnsOf(table).mid(0, 5);
        firstFive.sort();
        EXPECT_EQ(firstFive.join(' '), "COUNTY_ID FISCAL_YEAR PERIOD_ID SCHOOL_DISTRICT_ID SCHOOL_ID") << table;
    }
}

// Sorts the tables into three cases: a primary key equal to the key list, a unique index equal to
// the key list plus one column, and a primary key spelled out here because no list exists. A new
// table in kTables falls into the first case unless it is named in the skip below.
TEST_F(OtherFormTables, KeysFollowTheKeyList) {
    Catalog cat(&conn);
    // Where the key list makes a row unique it is the primary key, in its order.
    for (const auto& t : kTables) {
        const QString table = t.table;
        // These three are checked one by one after the loop. Tax and DistSchlLimitK12 have no
        // primary key, and the estimate report has no key list to compare with.
        if (table == "Tax" || table == "DistSchlLimitK12" || table == "SeNpsLciEstimateReport") continue;
        // The lists are compared in order, so the same columns declared in another sequence fail
        // as well.
        EXPECT_EQ(cat.primaryKey(table), keysOf(table)) << t.table;
        // Guards the comparison above: a table with no primary key and no entry in the key list
        // would give two empty lists, which are equal and would pass.
        EXPECT_FALSE(keysOf(table).isEmpty()) << t.table;
    }
    // Where it does not, a unique index adds the column that tells the rows apart.
    EXPECT_TRUE(cat.primaryKey("Tax").isEmpty());
    // TaxType has to be the last column of the index, after the key list's columns in their own
    // order. The primary key is checked to be empty first, because a key over the list alone would
    // refuse the second tax row of a residence whatever the index allows.
    EXPECT_EQ(uniqueIndexOf("Tax"), keysOf("TAX") + QStringList{"TaxType"});
    EXPECT_TRUE(cat.primaryKey("DistSchlLimitK12").isEmpty());
    // The same pattern with TYPE as the added column, so one school can hold several rows that
    // differ in TYPE alone.
    EXPECT_EQ(uniqueIndexOf("DistSchlLimitK12"), keysOf("DISTSCHLLIMITK12") + QStringList{"TYPE"});
    // The estimate has no key list: one row per LEA, year and period.
    EXPECT_EQ(cat.primaryKey("SeNpsLciEstimateReport").join(' '),
              "COUNTY_ID SCHOOL_DISTRICT_ID SCHOOL_ID FISCAL_YEAR PERIOD_ID");
}

// Tries the keys with rows that agree in every key column but one. Each group inserts two rows
// that must be kept and then repeats one that must be refused. The last statement covers nulls:
// SQLite lets a null into the composite primary key of an ordinary table unless the column is
// declared NOT NULL, so the key by itself would not refuse it.
TEST_F(OtherFormTables, RowsThatDifferOnlyInTheirKindAreKept) {
    // Has to come before the first insert so that it covers them all. In SQLite a refused insert
    // undoes only its own statement by default, so the transaction stays open and the later groups
    // can go on after an expected failure.
    Transaction tx(conn);  // rolled back: the suite's database keeps no form rows
    // A residence has a County and a District tax row; a third row of either kind is refused.
    const QString tax = "INSERT INTO Tax (COUNTY_ID, SCHOOL_DISTRICT_ID, FISCAL_YEAR, PERIOD_ID, "
                        "SCHOOL_ID, RES_COUNTY_ID, RES_SCHOOL_DISTRICT_ID, TaxType, Secured) "
                        "VALUES (99, 10991, 2002, 1, 0, 99, 65001, ?, 1)";
    // The inserts that must succeed stand without a check of their own, since an exception from
    // one already fails the test. They also show that the columns left out, CERT_KEY among them,
    // may be omitted.
    conn.execute(tax, {Variant(0)});
    conn.execute(tax, {Variant(1)});
    // The seven key values are the same in all three rows. Types 0 and 1 are both kept because the
    // index includes TaxType, and the second 1 repeats a full index entry. Without the index this
    // row would be accepted.
    EXPECT_ANY_THROW(conn.execute(tax, {Variant(1)}));
    // A necessary small school has a row per school type.
    const QString small = "INSERT INTO DistSchlLimitK12 (COUNTY_ID, SCHOOL_DISTRICT_ID, FISCAL_YEAR, "
                          "PERIOD_ID, SCHOOL_ID, TYPE) VALUES (99, 65001, 2002, 1, 6000001, ?)";
    conn.execute(small, {Variant(1)});
    // TYPE 3 after TYPE 1 for school 6000001 is kept. An index without TYPE would already refuse
    // this row.
    conn.execute(small, {Variant(3)});
    EXPECT_ANY_THROW(conn.execute(small, {Variant(3)}));
    // Residence-keyed forms: a second row for the same residence is refused, another is kept.
    const QString ada = "INSERT INTO AttCsBgCoeAda (COUNTY_ID, SCHOOL_DISTRICT_ID, FISCAL_YEAR, "
                        "PERIOD_ID, SCHOOL_ID, RES_COUNTY_ID, RES_SCHOOL_DISTRICT_ID) "
                        "VALUES (99, 10991, 2002, 1, 7, 99, ?)";
    conn.execute(ada, {Variant(65001)});
    // Only the residence district changes, from 65001 to 65002, so this row is kept only if
    // RES_SCHOOL_DISTRICT_ID is part of the primary key.
    conn.execute(ada, {Variant(65002)});
    // Repeats the first row, not the one just before it, so the check is against every stored row
    // of the key.
    EXPECT_ANY_THROW(conn.execute(ada, {Variant(65001)}));
    // Key columns are required.
    EXPECT_ANY_THROW(conn.execute("INSERT INTO Gate (COUNTY_ID, SCHOOL_DISTRICT_ID, FISCAL_YEAR, "
                                  "PERIOD_ID) VALUES (99, NULL, 2002, 1)"));
}

// Samples columns whose type can't be told from the name, or differs between tables, and leaves
// the rest of kTables unchecked. SCHOOL_ID is Integer in AttCsBgCoe but SmallInt in Tax, and
// StudentBirthDate is text while Dater is a real date.
TEST_F(OtherFormTables, ColumnTypesAsTheFormsHandleThem) {
    Catalog cat(&conn);
    // Each case names its table as well as its column, because one column name can have different
    // types in different tables. The type is the adType constant that the catalog is expected to
    // report.
    const struct { const char* table; const char* col; int type; } cases[] = {
        {"AttCsBgCoe", "SCHOOL_ID", adType::Integer},
        {"AttCsBgCoe", "Grades1to3High", adType::Double},
        {"AttCsBgCoe", "EG9to12ClassADA", adType::Double},
        {"AttCsBgCoe", "Dater", adType::Date},
        {"AttCsBgCoe", "OptionDay", adType::SmallInt},
        {"AttCsBgCoe", "CHECKSBEAppWa", adType::SmallInt},
        {"AttCsBgCoe", "CERT_KEY", adType::Integer},
        {"DistSchlLimitK12", "TYPE", adType::SmallInt},
        {"DistSchlLimitK12", "DaterApproved", adType::Date},
        {"DistSchlLimitK12", "SCHOOLNAME", adType::VarWChar},
        {"Tax", "TaxType", adType::SmallInt},
        {"Tax", "SCHOOL_ID", adType::SmallInt},
        {"Tax", "ResDistrictType", adType::VarWChar},
        {"SeNpsLci", "NpsNpaTypeID", adType::SmallInt},
        {"SeNpsLci", "Code", adType::VarWChar},
        {"SeNpsLci", "UserAddedLci", adType::SmallInt},
        {"SeCostPool", "StudentBirthDate", adType::VarWChar},
        {"InfantFunding", "InPmtType", adType::VarWChar},
        {"InfantFunding", "Justification", adType::LongVarWChar},
        {"InfantFundingTransfer", "TrType", adType::SmallInt},
        {"RocpSchool", "ROCPTYPE", adType::SmallInt},
        {"Gate", "GateParticipation", adType::SmallInt},
    };
    // A mismatch doesn't stop the loop, so one run lists every wrong type, each labelled as
    // table.column.
    for (const auto& c : cases) EXPECT_EQ(cat.column(c.table, c.col).type, c.type) << c.table << "." << c.col;
}

}  // namespace
