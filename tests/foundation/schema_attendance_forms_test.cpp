// The form tables of the district, charter and county office attendance forms
// in the working database: their columns in stored order (a row's certificate
// key is computed over that order), their keys in the order the key list gives,
// the column types the pages rely on, and keys that hold apart exactly the rows
// a form keeps.
#include "TestSupport.h"

#include "foundation/clsTableCols.h"
#include "platform/db/Catalog.h"
#include "platform/db/Connection.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace pd;
using namespace pd::db;

namespace {

// Gives each test its own folder and an open connection to the database in it. GoogleTest builds a
// new fixture object for every TEST_F, so nothing one test does to its connection or folder
// carries over to the next. The tests read the table layout through Catalog and try out the keys
// by running real inserts, and those that insert roll their rows back.
class AttendanceFormTables : public ::testing::Test {
protected:
    // The folder has to be laid out before the connection is opened, because the database file is
    // addressed inside it.
    void SetUp() override {
        test::layOutProgramFolderFromCopy(dir.path());
        conn.open(test::connectionStringFor(dir.file("Data/OVMLEA.db")));
    }
    // Closes the connection while the folder still exists; the members are destroyed only after
    // TearDown has run.
    void TearDown() override { conn.close(); }

    // Sorts by the stored position instead of relying on the order in which Catalog returns the
    // columns. The result can then be compared as a sequence, where a moved column counts as a
    // difference.
    QStringList storedColumns(const QString& table) {
        std::vector<ColumnInfo> cols = Catalog(&conn).columns(table);
        std::sort(cols.begin(), cols.end(),
                  [](const ColumnInfo& a, const ColumnInfo& b) { return a.ordinal < b.ordinal; });
        QStringList names;
        for (const ColumnInfo& c : cols) names << c.name;
        return names;
    }

    // Runs the statements inside a transaction that is always rolled back; true
    // when the database accepted every one.
    bool acceptsAll(const QStringList& inserts) {
        // The statements share one transaction, so each insert meets the rows put in before it,
        // and that is how a repeated key is noticed. The first failure ends the loop. Any
        // exception counts as a refusal, whatever its cause, so a test that expects false should
        // use rows whose statement is also accepted elsewhere; then only the repetition can
        // explain the refusal.
        conn.beginTrans();
        bool ok = true;
        try {
            for (const QString& sql : inserts) conn.execute(sql);
        } catch (const std::exception&) {
            ok = false;
        }
        // Reached on both paths, since the catch above swallows the exception. Rolling back even
        // after success lets the next call insert the same rows again: the first class size line
        // below is used in an accepted set and then in a refused pair.
        conn.rollbackTrans();
        return ok;
    }

    // Declared before conn, and members are destroyed in reverse order, so the folder object
    // outlives the connection that uses a file in it.
    test::TempDir dir;
    Connection conn;
};

// The tables whose primary key and CERT_KEY type are checked in a loop. ColumnsInStoredOrder lists
// the same fifteen tables again together with their columns, so a table added here needs an entry
// there too.
const char* const kTables[] = {"ATT_SD_BS", "ATT_SD_SUPP", "BRL_SD_NSES_ADA", "BRL_SD_NSHS_ADA",
                               "BRL_SD_NSCHS_ADA", "BRL_SD_CSP_NEW", "CS_BA", "EDS_CS",
                               "ATT_CS_RL", "ATT_CS_BG_U", "ATT_CS_BG_EHS", "AttCoe", "AeCoe",
                               "AttCoeCcSe", "AttCoeCHCcSe"};

// The eleven per-track fields, in the order each form's save visits them; the
// 55 track columns are the letters A to E, each followed by all eleven.
const char* const kRevenueLimitTrackFields =
    "G1to3ADA G1to3ClassADA G4to6ADA G4to6ClassADA G7to8ADA G7to8ClassADA G9to12ADA "
    "G9to12ClassADA KADA KClassADA NumberOfSchDayMT";
// The same eleven names as the list above, but with NumberOfSchDayMT first instead of last and
// KADA and KClassADA ahead of the grade groups. The two lists can't stand in for each other: track
// A begins with ANumberOfSchDayMT here and with AG1to3ADA there. ATT_CS_RL uses the other order,
// ATT_CS_BG_U and ATT_CS_BG_EHS use this one.
const char* const kBlockGrantTrackFields =
    "NumberOfSchDayMT KADA KClassADA G1to3ADA G1to3ClassADA G4to6ADA G4to6ClassADA G7to8ADA "
    "G7to8ClassADA G9to12ADA G9to12ClassADA";

// " AKADA ... ENumberOfSchDayMT ", blank on both sides.
QString tracks(const char* fields) {
    // The letter is the outer loop, so all eleven fields of track A come before the first field of
    // track B. Swapping the loops would give the same 55 names in an order the tables don't have.
    QStringList cols;
    for (const char* letter : {"A", "B", "C", "D", "E"})
        for (const QString& f : QString::fromLatin1(fields).split(' '))
            cols << QString::fromLatin1(letter) + f;
    // The callers add this between literals that carry no blank of their own. Without the outer
    // blanks the names would run together, as in NumberOfSchDaySTAG1to3ADA, and the comparison of
    // the whole text would fail.
    return " " + cols.join(' ') + " ";
}

// The basic-aid choice and the supplemental attendance forms share one layout.
const char* const kResidenceAttendanceCols =
    "FISCAL_YEAR PERIOD_ID COUNTY_ID SCHOOL_DISTRICT_ID SCHOOL_ID RES_COUNTY_ID "
    "RES_SCHOOL_DISTRICT_ID RES_COUNTY_NAME RES_SCHOOL_DISTRICT_NAME ELEM_REGSCHL_KINDER "
    "ELEM_REGSCHL_GRADE1TO3 ELEM_REGSCHL_GRADE4TO6 ELEM_REGSCHL_GRADE7TO8 "
    "ELEM_REGSCHL_GRADE9TO12 ELEM_REGSCHL_CONT ELEM_REGSCHL_OPP ELEM_REGSCHL_HOME "
    "ELEM_SP_EDU_SP_DAY_CLASS ELEM_SP_EDU_NONPUB_56366 ELEM_SP_EDU_NONPUB_56836 "
    "ELEM_SP_EDU_COMM ELEM_EXT_YEAR_SP_EDU_DAY_CLASS ELEM_EXT_YEAR_NONPUB_56366 "
    "ELEM_EXT_YEAR_NONPUB_56836 HIGH_REGSCHL_KINDER HIGH_REGSCHL_GRADE1TO3 "
    "HIGH_REGSCHL_GRADE4TO6 HIGH_REGSCHL_GRADE7TO8 HIGH_REGSCHL_GRADE9TO12 HIGH_REGSCHL_CONT "
    "HIGH_REGSCHL_OPP HIGH_REGSCHL_HOME HIGH_SP_EDU_SP_DAY_CLASS HIGH_SP_EDU_NONPUB_56366 "
    "HIGH_SP_EDU_NONPUB_56836 HIGH_SP_EDU_COMM HIGH_EXT_YEAR_SP_EDU_DAY_CLASS "
    "HIGH_EXT_YEAR_NONPUB_56366 HIGH_EXT_YEAR_NONPUB_56836 ELEM_REG_OCCU_ADA "
    "ELEM_ADULT_EDU_CONCURR ELEM_ADULT_EDU_NOT_CONCURR ELEM_ADULT_STU_18TH_FULL_STUDY "
    "ELEM_ADULT_EDU_CORRECTIONAL ELEM_ADA_TOT ELEM_GRADE1TO12_CUM_ADA HIGH_REG_OCCU_ADA "
    "HIGH_ADULT_EDU_CONCURR HIGH_ADULT_EDU_NOT_CONCURR HIGH_ADULT_STU_18TH_FULL_STUDY "
    "HIGH_ADULT_EDU_CORRECTIONAL HIGH_ADA_TOT HIGH_GRADE1TO12_CUM_ADA CERT_KEY";

// Compares each table's columns as one text, names parted by single blanks, so a missing, added,
// renamed or moved column fails. The comparison heeds letter case, and the names must stand here
// exactly as stored, odd spellings such as CountyCommunitySchoolsElemantary included. Changing an
// expected list to match a changed table also means accepting another order for the certificate
// key.
TEST_F(AttendanceFormTables, ColumnsInStoredOrder) {
    // Tables that look alike differ in small ways, so lists shouldn't be copied from one to
    // another. EDS_CS and AeCoe order their leading id columns differently from the rest.
    // OptionDay follows Dater in ATT_CS_RL, stands just before CERT_KEY in ATT_CS_BG_U and is
    // absent from ATT_CS_BG_EHS. Even letter case varies: ADAClassEK in ATT_CS_RL is AdaClassEK in
    // ATT_CS_BG_EHS. CERT_KEY comes last in every table.
    const struct { const char* table; QString cols; } cases[] = {
        {"ATT_SD_BS", kResidenceAttendanceCols},
        {"ATT_SD_SUPP", kResidenceAttendanceCols},
        {"BRL_SD_NSES_ADA",
         "FISCAL_YEAR PERIOD_ID COUNTY_ID SCHOOL_DISTRICT_ID SCHOOL_ID NumberOfTeacher "
         "ELEM_ADA_GRADEK8 FundingModel CERT_KEY"},
        {"BRL_SD_NSHS_ADA",
         "FISCAL_YEAR PERIOD_ID COUNTY_ID SCHOOL_DISTRICT_ID SCHOOL_ID NumberOfTeacher "
         "HIGH_ADA_GRADE9TO12 FundingModel CERT_KEY"},
        {"BRL_SD_NSCHS_ADA",
         "FISCAL_YEAR PERIOD_ID COUNTY_ID SCHOOL_DISTRICT_ID SCHOOL_ID DATERAPPROVED "
         "NumberOfTeacher HIGH_ADA CERT_KEY"},
        {"BRL_SD_CSP_NEW",
         "FISCAL_YEAR PERIOD_ID COUNTY_ID SCHOOL_DISTRICT_ID SCHOOL_ID GRADE FULL_PERIOD "
         "AVG_CLASS_ENROLL_SIZE NO_CLASSES_SIZE FRACTION_IN_SESSION CERT_KEY"},
        {"CS_BA",
         "FISCAL_YEAR PERIOD_ID COUNTY_ID SCHOOL_DISTRICT_ID SCHOOL_ID RES_COUNTY_ID "
         "RES_SCHOOL_DISTRICT_ID RES_COUNTY_NAME RES_SCHOOL_DISTRICT_NAME ADA_TOT ClassADA "
         "CERT_KEY"},
        {"EDS_CS",
         "FISCAL_YEAR SCHOOL_DISTRICT_ID COUNTY_ID PERIOD_ID SCHOOL_ID PUPIL_FREE_MEAL "
         "ENGLISH_LEARNERS CERT_KEY"},
        {"ATT_CS_RL",
         "FISCAL_YEAR PERIOD_ID COUNTY_ID SCHOOL_DISTRICT_ID SCHOOL_ID Dater OptionDay "
         "ELEM_REGSCHL_KINDER ADAClassEK ELEM_REGSCHL_GRADE1TO3 ADAClassE1to3 "
         "ELEM_REGSCHL_GRADE4TO6 ADAClassE4to6 ELEM_REGSCHL_GRADE7TO8 ADAClassE7to8 "
         "ELEM_REGSCHL_GRADE9TO12 ADAClassE9to12 ELEM_SP_ED_SP_DAY_CLASS AdaSpEdDayClassE "
         "ELEM_SP_ED_NONPUB_56366 AdaSpEdNps56366E ELEM_SP_ED_NONPUB_56836 AdaSpEdNps56836E "
         "SpDayElem ClassA18Elem ExtYrNpNSElem ClassA20Elem ExtYrNpNS1Elem ClassA22Elem "
         "ELEM_ADA_TOT ClassTotElem ELEM_GRADE1TO12_CUM_ENROLL NRES_ELEM_KINDER AdaNonResClassEK "
         "NRES_ELEM_GRADE1TO3 AdaNonResClassE1to3 NRES_ELEM_GRADE4TO6 AdaNonResClassE4to6 "
         "NRES_ELEM_GRADE7TO8 AdaNonResClassE7to8 NRES_ELEM_GRADE9TO12 AdaNonResClassE9to12 "
         "A36Elem A37Elem A38Elem A39Elem A40Elem A41Elem SpDayNRElem ClassA31Elem ExtYrNpNSNRElem "
         "ClassA33Elem ExtYrNpNS1NRElem ClassA35Elem NRES_ELEM_ADA_TOT ClassTotNRElem "
         "NRES_ELEM_GRADE1TO12_ENROLL HIGH_REGSCHL_KINDER ADAClassHK HIGH_REGSCHL_GRADE1TO3 "
         "ADAClassH1to3 HIGH_REGSCHL_GRADE4TO6 ADAClassH4to6 HIGH_REGSCHL_GRADE7TO8 ADAClassH7to8 "
         "HIGH_REGSCHL_GRADE9TO12 ADAClassH9to12 HIGH_SP_ED_SP_DAY_CLASS AdaSpEdDayClassH "
         "HIGH_SP_ED_NONPUB_56366 AdaSpEdNps56366H HIGH_SP_ED_NONPUB_56836 AdaSpEdNps56836H "
         "SpDayHigh ClassA18High ExtYrNpNSHigh ClassA20High ExtYrNpNS1High ClassA22High "
         "HIGH_ADA_TOT ClassTotHigh HIGH_GRADE1TO12_CUM_ENROLL NRES_HIGH_KINDER AdaNonResClassHK "
         "NRES_HIGH_GRADE1TO3 AdaNonResClassH1to3 NRES_HIGH_GRADE4TO6 AdaNonResClassH4to6 "
         "NRES_HIGH_GRADE7TO8 AdaNonResClassH7to8 NRES_HIGH_GRADE9TO12 AdaNonResClassH9to12 "
         "A36High A37High A38High A39High A40High A41High SpDayNRHigh ClassA31High ExtYrNpNSNRHigh "
         "ClassA33High ExtYrNpNS1NRHigh ClassA35High NRES_HIGH_ADA_TOT ClassTotNRHigh "
         "NRES_HIGH_GRADE1TO12_ENROLL ELEM_SUMMERSCHL_GRADEK12_CORE ELEM_SUMMERSCHL_GRADE7TO12 "
         "ELEM_SUMMERSCHL_RET_7TO9 ELEM_SUMMERSCHL_RET_2TO6 G261Elem ELEM_SUMMERSCHL_STAR_2TO6 "
         "G26Star1Elem ELEM_SUMMERSCHL_INT_K4 ELEM_SUMMERSCHL_7TO8_INT_PGM ELEM_SUPPL_INS_HR_TOT "
         "HIGH_SUMMERSCHL_GRADEK12_CORE HIGH_SUMMERSCHL_GRADE7TO12 HIGH_SUMMERSCHL_RET_7TO9 "
         "HIGH_SUMMERSCHL_RET_2TO6 G261High HIGH_SUMMERSCHL_STAR_2TO6 G26Star1High "
         "HIGH_SUMMERSCHL_INT_K4 HIGH_SUMMERSCHL_7TO8_INT_PGM HIGH_SUPPL_INS_HR_TOT "
         "NumberOfSchDayST" +
         tracks(kRevenueLimitTrackFields) +
         "CHECKSBEAppWa CERT_KEY"},
        {"ATT_CS_BG_U",
         "FISCAL_YEAR PERIOD_ID COUNTY_ID SCHOOL_DISTRICT_ID SCHOOL_ID RES_COUNTY_ID "
         "RES_SCHOOL_DISTRICT_ID TYPE FORM_NO Kinder1 ClassKinder1 G1to31 ClassG1to31 G4to61 "
         "ClassG4to61 G7to81 ClassG7to81 G9to121 ClassG9to121 Kinder2 ClassKinder2 G1to32 "
         "ClassG1to32 G4to62 ClassG4to62 G7to82 ClassG7to82 G9to122 ClassG9to122 Kinder3 "
         "ClassKinder3 G1to33 ClassG1to33 G4to63 ClassG4to63 G7to83 ClassG7to83 G9to123 "
         "ClassG9to123 Kinder4 ClassKinder4 G1to34 ClassG1to34 G4to64 ClassG4to64 G7to84 "
         "ClassG7to84 G9to124 ClassG9to124 RES_ELEM_ADA_TOT RES_HIGH_ADA_TOT ClassTotElem "
         "ClassTotHigh RES_ELEM_GRADE1TO12_ENROLL RES_HIGH_GRADE1TO12_ENROLL RES_ELEM_SP_ED_KINDER "
         "ClassB2Elem RES_ELEM_SP_ED_56836_1TO3 ClassB4Elem RES_ELEM_SP_ED_56836_4TO6 ClassB6Elem "
         "RES_ELEM_SP_ED_56836_7TO8 ClassB8Elem RES_HIGH_SP_ED_56836_9TO12 ClassB10High Dater "
         "ELEM_SUMMERSCHL_GRADEK12_CORE ELEM_SUMMERSCHL_GRADE7TO12 ELEM_SUMMERSCHL_RET_7TO9 "
         "ELEM_SUMMERSCHL_RET_2TO6 G261Elem ELEM_SUMMERSCHL_STAR_2TO6 G26Star1Elem "
         "ELEM_SUMMERSCHL_7TO8_INT_PGM ELEM_SUPPL_INS_HR_TOT HIGH_SUMMERSCHL_GRADEK12_CORE "
         "HIGH_SUMMERSCHL_GRADE7TO12 HIGH_SUMMERSCHL_RET_7TO9 HIGH_SUPPL_INS_HR_TOT "
         "NumberOfSchDayST" +
         tracks(kBlockGrantTrackFields) +
         "CHECKSBEAppWa OptionDay CERT_KEY"},
        {"ATT_CS_BG_EHS",
         "FISCAL_YEAR PERIOD_ID COUNTY_ID SCHOOL_DISTRICT_ID SCHOOL_ID Dater ELEM_KINDER "
         "AdaClassEK ELEM_GRADE1TO3 AdaClassE1to3 ELEM_GRADE4TO6 AdaClassE4to6 ELEM_GRADE7TO8 "
         "AdaClassE7to8 ELEM_GRADE9TO12 AdaClassE9to12 SpDayElem ClassA12Elem ExtYrNpNsElem "
         "ClassA14Elem ExtYrNpNs1Elem ClassA16Elem ELEM_ADA_TOT ClassTotElem "
         "ELEM_GRADE1TO12_CUM_ENROLL HIGH_KINDER AdaClassHK HIGH_GRADE1TO3 AdaClassH1to3 "
         "HIGH_GRADE4TO6 AdaClassH4to6 HIGH_GRADE7TO8 AdaClassH7to8 HIGH_GRADE9TO12 AdaClassH9to12 "
         "SpDayHigh ClassA12High ExtYrNpNsHigh ClassA14High ExtYrNpNs1High ClassA16High "
         "HIGH_ADA_TOT ClassTotHigh HIGH_GRADE1TO12_CUM_ENROLL ELEM_SP_ED_56836_KINDER ClassB2Elem "
         "ELEM_SP_ED_56836_1TO3 ClassB4Elem ELEM_SP_ED_56836_4TO6 ClassB6Elem "
         "ELEM_SP_ED_56836_7TO8 ClassB8Elem ELEM_SP_ED_56836_9TO12 ClassB10Elem "
         "HIGH_SP_ED_56836_KINDER ClassB2High HIGH_SP_ED_56836_1TO3 ClassB4High "
         "HIGH_SP_ED_56836_4TO6 ClassB6High HIGH_SP_ED_56836_7TO8 ClassB8High "
         "HIGH_SP_ED_56836_9TO12 ClassB10High ELEM_SUMMERSCHL_GRADEK12_CORE "
         "ELEM_SUMMERSCHL_GRADE7TO12 ELEM_SUMMERSCHL_RET_7TO9 ELEM_SUMMERSCHL_RET_2TO6 G261Elem "
         "ELEM_SUMMERSCHL_STAR_2TO6 G26Star1Elem ELEM_SUMMERSCHL_7TO8_INT_PGM "
         "ELEM_SUPPL_INS_HR_TOT HIGH_SUMMERSCHL_GRADEK12_CORE HIGH_SUMMERSCHL_GRADE7TO12 "
         "HIGH_SUMMERSCHL_RET_7TO9 HIGH_SUMMERSCHL_RET_2TO6 G261High HIGH_SUMMERSCHL_STAR_2TO6 "
         "G26Star1High HIGH_SUMMERSCHL_7TO8_INT_PGM HIGH_SUPPL_INS_HR_TOT NumberOfSchDayST" +
         tracks(kBlockGrantTrackFields) +
         "CHECKSBEAppWa CERT_KEY"},
        {"AttCoe",
         "FISCAL_YEAR PERIOD_ID COUNTY_ID SCHOOL_DISTRICT_ID SCHOOL_ID "
         "CountySchoolTuitionFundElementary JuvenileHallsHomesCampsElementary "
         "CountyGroupHomeInstitutionPupilsElementary CommunitySchoolsPupilsElementary1 "
         "CommunitySchoolsPupilsElementary2 CommunitySchoolsPupilsElementary3 "
         "OpportunitySchoolsElementary SpecializedSchoolsElementary "
         "TechAGNationalResourceElementary ADAStudentsCalSafeElementary "
         "MandatoryExpelledPupilsElementary AllOtherPupilsElementary Th5hourADAElementary1 "
         "Th6hourADAElementary1 Th5hourADAElementary2 Th6hourADAElementary2 Th7hourADAElementary "
         "Th8hourADAElementary CountySchoolTuitionFundHigh JuvenileHallsHomesCampsHigh "
         "CountyGroupHomeInstitutionPupilsHigh CommunitySchoolsPupilsHigh1 "
         "CommunitySchoolsPupilsHigh2 CommunitySchoolsPupilsHigh3 OpportunitySchoolsHigh "
         "SpecializedSchoolsHigh TechAGNationalResourceHigh ADAStudentsCalSafeHigh "
         "MandatoryExpelledPupilsHigh AllOtherPupilsHigh Th5hourADAHigh1 Th6hourADAHigh1 "
         "Th5hourADAHigh2 Th6hourADAHigh2 Th7hourADAHigh Th8hourADAHigh ROCPElementary "
         "AdultsCorrectionalFacilitiesElementary HandicappedAdultsElementary AdultsElementary "
         "ADAIncludedROCPElementary ADAIncludedAdultsElementary ROCPHigh "
         "AdultsCorrectionalFacilitiesHigh HandicappedAdultsHigh AdultsHigh ADAIncludedROCPHigh "
         "ADAIncludedAdultsHigh GradesKto12CoreInstructionElementary "
         "Grades712RemedialInstructionElementary GradesK4ElemIntensiveElementary "
         "ApprenticeHoursPursuantElementary ADAStudentsonFulltimeIndependentStudyElementary "
         "GradesKto12CoreInstructionHigh Grades712RemedialInstructionHigh "
         "GradesK4ElemIntensiveHigh ApprenticeHoursPursuantHigh "
         "ADAStudentsonFulltimeIndependentStudyHigh CERT_KEY"},
        {"AeCoe",
         "COUNTY_ID SCHOOL_DISTRICT_ID FISCAL_YEAR PERIOD_ID SCHOOL_ID RES_COUNTY_ID "
         "RES_SCHOOL_DISTRICT_ID ResCountyName ResSchoolDistName ADA CERT_KEY"},
        {"AttCoeCcSe",
         "FISCAL_YEAR PERIOD_ID COUNTY_ID SCHOOL_DISTRICT_ID SCHOOL_ID RES_COUNTY_ID "
         "RES_SCHOOL_DISTRICT_ID ResCountyName ResSchoolDistName CountyCommunitySchoolsElemantary "
         "SpecialDayClassElementary SpecialDayClassExtendedYearElementary "
         "NonPublicSchoolsLicensedChildrenInstitutionElementary "
         "NonPublicSchoolsLicensedChildrenInstitutionElementaryExtended TotalADAElementary "
         "CountyCommunitySchoolsHigh SpecialDayClassHigh SpecialDayClassExtendedYearHigh "
         "NonPublicSchoolsLicensedChildrenInstitutionHigh "
         "NonPublicSchoolsLicensedChildrenInstitutionHighExtended TotalADAHigh CERT_KEY"},
        {"AttCoeCHCcSe",
         "FISCAL_YEAR PERIOD_ID COUNTY_ID SCHOOL_DISTRICT_ID SCHOOL_ID RES_COUNTY_ID "
         "RES_SCHOOL_DISTRICT_ID ResCountyName ResSchoolDistName CountyCommunitySchoolsElemantary "
         "ClassCountyCommunitySchoolsElemantary SpecialDayClassElementary "
         "ClassSpecialDayClassElementary SpecialDayClassExtendedYearElementary "
         "ClassSpecialDayClassExtendedYearElementary "
         "NonPublicSchoolsLicensedChildrenInstitutionElementary "
         "ClassNonPublicSchoolsLicensedChildrenInstitutionElementary "
         "NonPublicSchoolsLicensedChildrenInstitutionElementaryExtended "
         "ClassNPSLCIElementaryExtended TotalADAElementary ClassTotalADAElementary "
         "CountyCommunitySchoolsHigh ClassCountyCommunitySchoolsHigh SpecialDayClassHigh "
         "ClassSpecialDayClassHigh SpecialDayClassExtendedYearHigh "
         "ClassSpecialDayClassExtendedYearHigh NonPublicSchoolsLicensedChildrenInstitutionHigh "
         "ClassNonPublicSchoolsLicensedChildrenInstitutionHigh "
         "NonPublicSchoolsLicensedChildrenInstitutionHighExtended ClassNPSLCIHighExtended "
         "TotalADAHigh ClassTotalADAHigh CERT_KEY"},
    };
    // EXPECT lets the loop go on after a mismatch, so one run reports every table that differs,
    // each by its name.
    for (const auto& c : cases)
        EXPECT_EQ(storedColumns(c.table).join(' '), c.cols) << c.table;
}

// Holds the key declared in the database against the one clsTableCols gives for the same table.
// Both are lists, so the order of the key columns must agree as well as their names.
TEST_F(AttendanceFormTables, PrimaryKeyFollowsTheKeyList) {
    Catalog cat(&conn);
    clsTableCols tc;
    for (const char* t : kTables) {
        const QStringList keys = tc.getPKeys(t).toStringList();
        // An empty key list would equal the key of a table that has none, and the comparison below
        // would pass without checking anything. ASSERT ends the whole test here, so the tables
        // after this one are not looked at.
        ASSERT_FALSE(keys.isEmpty()) << t;
        // Key columns are compared as the key list spells them; the table may
        // spell them in another letter case.
        QStringList pk = cat.primaryKey(t);
        // Both sides are put in upper case, so only the letter case is forgiven; another name or
        // another position still fails.
        for (QString& k : pk) k = k.toUpper();
        QStringList want = keys;
        for (QString& k : want) k = k.toUpper();
        EXPECT_EQ(pk, want) << t;
    }
}

// Covers columns where the type decides what can be kept. The date columns must be text, because
// an unfilled box is stored as its mask, which is no date. FRACTION_IN_SESSION must be a Double to
// hold a value such as 0.5, while AVG_CLASS_ENROLL_SIZE is a whole number.
TEST_F(AttendanceFormTables, ColumnTypesThePagesRelyOn) {
    Catalog cat(&conn);
    const struct { const char* table; const char* col; int type; } cases[] = {
        // Date boxes store their mask text as it stands.
        {"ATT_CS_RL", "Dater", adType::VarWChar},
        {"ATT_CS_BG_U", "Dater", adType::VarWChar},
        {"ATT_CS_BG_EHS", "Dater", adType::VarWChar},
        {"BRL_SD_NSCHS_ADA", "DATERAPPROVED", adType::VarWChar},
        {"BRL_SD_CSP_NEW", "GRADE", adType::VarWChar},
        {"BRL_SD_CSP_NEW", "FULL_PERIOD", adType::SmallInt},
        {"BRL_SD_CSP_NEW", "AVG_CLASS_ENROLL_SIZE", adType::Integer},
        {"BRL_SD_CSP_NEW", "FRACTION_IN_SESSION", adType::Double},
        {"ATT_CS_BG_U", "TYPE", adType::SmallInt},
        {"ATT_CS_BG_U", "FORM_NO", adType::SmallInt},
        {"ATT_CS_RL", "OptionDay", adType::SmallInt},
        {"ATT_CS_RL", "CHECKSBEAppWa", adType::SmallInt},
        {"ATT_CS_RL", "ENumberOfSchDayMT", adType::Double},
        {"BRL_SD_NSES_ADA", "FundingModel", adType::SmallInt},
        {"AeCoe", "ResCountyName", adType::VarWChar},
        {"AttCoeCHCcSe", "ClassNPSLCIHighExtended", adType::Double},
        {"EDS_CS", "PUPIL_FREE_MEAL", adType::Double},
    };
    // Table and column are both put in the message because several entries share a column name,
    // such as Dater.
    for (const auto& c : cases) EXPECT_EQ(cat.column(c.table, c.col).type, c.type) << c.table << "." << c.col;
    // The certificate key is checked in all the tables, not just those sampled above, since each
    // of them has the column.
    for (const char* t : kTables) EXPECT_EQ(cat.column(t, "CERT_KEY").type, adType::Integer) << t;
}

// Tests the keys by their effect. Each accepted set has rows that differ in just one of the values
// meant to part them, which shows that this value belongs to the key. Each refused pair repeats
// one row of an accepted set, which shows that the table doesn't take the same row twice.
TEST_F(AttendanceFormTables, KeysHoldApartTheRowsAFormKeeps) {
    // The markers stand for school, grade, FULL_PERIOD, class size and fraction. Each arg() call
    // fills the lowest marker left, so the calls must follow that order. The grade is text and has
    // its quotes in the statement. NO_CLASSES_SIZE is the same in every row, so it can't be what
    // keeps two rows apart.
    const QString csp =
        "INSERT INTO BRL_SD_CSP_NEW (FISCAL_YEAR, PERIOD_ID, COUNTY_ID, SCHOOL_DISTRICT_ID, "
        "SCHOOL_ID, GRADE, FULL_PERIOD, AVG_CLASS_ENROLL_SIZE, NO_CLASSES_SIZE, "
        "FRACTION_IN_SESSION) VALUES (2002, 2, 99, 99102, %1, '%2', %3, %4, 1, %5)";
    // Class size lines of one grade group and period kind differ by size or by
    // fraction; the same grade group may also have a less-than-full-period line.
    EXPECT_TRUE(acceptsAll({csp.arg(0).arg("K").arg(0).arg(31).arg(1),
                            csp.arg(0).arg("K").arg(0).arg(32).arg(1),
                            csp.arg(0).arg("K").arg(0).arg(31).arg(0.5),
                            csp.arg(0).arg("K").arg(1).arg(31).arg(1),
                            csp.arg(0).arg("O").arg(0).arg(31).arg(1)}));
    // The first row of the set above, twice. It was accepted there, so the refusal comes from the
    // repetition and not from the statement.
    EXPECT_FALSE(acceptsAll({csp.arg(0).arg("K").arg(0).arg(31).arg(1),
                             csp.arg(0).arg("K").arg(0).arg(31).arg(1)}));
    // One excluded-school row per school, all measures 0.
    EXPECT_TRUE(acceptsAll({csp.arg(0).arg("F").arg(0).arg(0).arg(0),
                            csp.arg(9912345).arg("S").arg(0).arg(0).arg(0),
                            csp.arg(9912346).arg("S").arg(0).arg(0).arg(0)}));
    // The two S rows accepted above differ in SCHOOL_ID alone, 9912345 and 9912346, so the school
    // is what parts them. With the same school in both, nothing is left to tell the rows apart.
    EXPECT_FALSE(acceptsAll({csp.arg(9912345).arg("S").arg(0).arg(0).arg(0),
                             csp.arg(9912345).arg("S").arg(0).arg(0).arg(0)}));

    // A charter block grant row per district of residence and record type.
    const QString bg =
        "INSERT INTO ATT_CS_BG_U (FISCAL_YEAR, PERIOD_ID, COUNTY_ID, SCHOOL_DISTRICT_ID, "
        "SCHOOL_ID, RES_COUNTY_ID, RES_SCHOOL_DISTRICT_ID, TYPE, FORM_NO) "
        "VALUES (2002, 1, 99, 99102, 9912345, 99, %1, %2, 45)";
    // Against the first row, the second and fourth change only TYPE, to 11 and 2, and the third
    // changes only the district of residence, to 99103. FORM_NO is 45 throughout, so the rows are
    // told apart without its help.
    EXPECT_TRUE(acceptsAll({bg.arg(99102).arg(1), bg.arg(99102).arg(11), bg.arg(99103).arg(1),
                            bg.arg(99102).arg(2)}));
    // Same district of residence and same TYPE: the second row has to be refused.
    EXPECT_FALSE(acceptsAll({bg.arg(99102).arg(1), bg.arg(99102).arg(1)}));

    // Supplemental attendance: the same district id in two counties of residence.
    const QString supp =
        "INSERT INTO ATT_SD_SUPP (FISCAL_YEAR, PERIOD_ID, COUNTY_ID, SCHOOL_DISTRICT_ID, "
        "SCHOOL_ID, RES_COUNTY_ID, RES_SCHOOL_DISTRICT_ID) VALUES (2002, 1, 99, 99102, 0, %1, 12345)";
    // The district of residence is 12345 in both rows and only RES_COUNTY_ID differs, 98 against
    // 99. Without the county in the key, the second row would be taken for a repetition of the
    // first.
    EXPECT_TRUE(acceptsAll({supp.arg(98), supp.arg(99)}));
    // With the county equal too, the rows are the same and the second is refused.
    EXPECT_FALSE(acceptsAll({supp.arg(99), supp.arg(99)}));
}

// Stores values the way the form does, as bound text, and reads them back before the transaction
// ends. The rows are visible to these queries because they run on the connection that inserted
// them.
TEST_F(AttendanceFormTables, DateTextAndNumberBoxesRoundTrip) {
    // The window stores a date box's text unchanged, the empty mask included,
    // and a number box's text as a number.
    conn.beginTrans();
    // Both values are bound as text. The mask must stay text, while 1234.5 must become a number on
    // its way into ELEM_REGSCHL_KINDER.
    conn.execute("INSERT INTO ATT_CS_RL (FISCAL_YEAR, PERIOD_ID, COUNTY_ID, SCHOOL_DISTRICT_ID, "
                 "SCHOOL_ID, Dater, ELEM_REGSCHL_KINDER) VALUES (2002, 1, 99, 99102, 1, ?, ?)",
                 {Variant("__/__/____"), Variant("1234.5")});
    // A filled date box beside the empty one above; the slashes and leading zeros have to survive.
    // School 2 keeps its key apart from the first row's.
    conn.execute("INSERT INTO ATT_CS_RL (FISCAL_YEAR, PERIOD_ID, COUNTY_ID, SCHOOL_DISTRICT_ID, "
                 "SCHOOL_ID, Dater) VALUES (2002, 1, 99, 99102, 2, ?)",
                 {Variant("09/03/2002")});
    EXPECT_EQ(conn.scalar("SELECT Dater FROM ATT_CS_RL WHERE SCHOOL_ID = 1").toString(),
              "__/__/____");
    EXPECT_EQ(conn.scalar("SELECT Dater FROM ATT_CS_RL WHERE SCHOOL_ID = 2").toString(),
              "09/03/2002");
    // Asks the database for the type of the stored value itself. Reading the value and converting
    // it to a number here would succeed even if the column had kept the text, and so would not
    // show the difference.
    EXPECT_EQ(conn.scalar("SELECT typeof(ELEM_REGSCHL_KINDER) FROM ATT_CS_RL WHERE SCHOOL_ID = 1")
                  .toString(),
              "real");
    // Ends the transaction before TearDown closes the connection, and takes both rows out again.
    conn.rollbackTrans();
}

}  // namespace
