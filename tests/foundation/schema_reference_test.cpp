// The reference tables, summary views and demo rows of the working database:
// the tables with their columns in stored order and their keys, the views with
// the columns their readers name, and a demo county that holds every kind of LEA
// the program tells apart.
#include "WorkingDbFixture.h"

#include "foundation/clsTableCols.h"
#include "platform/db/Catalog.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"

#include <gtest/gtest.h>

using namespace pd;
using namespace pd::db;

namespace {

class ReferenceDb : public test::WorkingDbTest {
protected:
    // Column names of a table or view in stored order, as SQLite reports them.
    QStringList columnsOf(const QString& name) {
        QStringList out;
        Recordset rs;
        rs.open("SELECT name FROM pragma_table_info(?)", conn, {Variant(name)});
        for (rs.moveFirst(); !rs.EOF(); rs.moveNext()) out << rs.value("name").toString();
        return out;
    }
    // Columns of the unique index of a table that has no primary key, or an empty
    // list when it has none or more than one.
    QStringList uniqueIndexOf(const QString& table) {
        Recordset idx;
        idx.open("SELECT name FROM pragma_index_list(?) WHERE \"unique\" = 1 AND origin = 'c'", conn,
                 {Variant(table)});
        QStringList names;
        for (idx.moveFirst(); !idx.EOF(); idx.moveNext()) names << idx.value("name").toString();
        if (names.size() != 1) return {};
        QStringList cols;
        Recordset info;
        info.open("SELECT name FROM pragma_index_info(?) ORDER BY seqno", conn, {Variant(names.front())});
        for (info.moveFirst(); !info.EOF(); info.moveNext()) cols << info.value("name").toString();
        return cols;
    }
};

QStringList words(const char* text) { return QString::fromLatin1(text).split(' ', Qt::SkipEmptyParts); }

// Every table with its columns in stored order (the parameter and preload
// windows and the forecasting copies walk them in this order).
const struct {
    const char* table;
    const char* columns;
} kTables[] = {
    {"Param",
          "FISCAL_YEAR MealsFactor COLA FoundFactor CumCOLA PersRate PersCurrentRate SftyRate "
          "FundRateADA InflIncrease OptionOneRate MaxAdltRevLtFActor COLAPerADA AdultEdCOLAFactor "
          "EstCOLAAdjFactor AllowGthFactor QTVApproveGthADA ProrationFactor FundingRate1 "
          "FundingRate2 DayOpFactor IncentiveRate SuppInsFactor1 SuppInsFactor2 SuppInsFactor3 "
          "SuppInsFactor4 SuppInsFactor5 SuppInsFactor6 SuppInsFactor7 SuppInsFactor8 "
          "ProOneTimeFactor BasicAidFactor BasicAidFactor1 TotStAidPortrevLt JuvStateAvg "
          "AddFudnRate CommDaySchlFact AppPgmFactor ElemCap HighCap UnifCap "
          "StatewideAverageRevenueLimitGrowth EstStateRocp ColaRocp GMinGrthADARocp "
          "FundedGrowthROCPFactor ROCPRevLtFactor FundApproState GPADAKto3 GPADAG4to6 GPADA7to8 "
          "GPADA9to12 AmtPerDisAdvStu BGPADAKto3 BGPADAG4to6 BGPADA7to8 BGPADA9to12 GKto3 G4to6 "
          "G7to8 G9to12 TaxPerADA SummSchlDFund SuppInsFactor1a SuppInsFactor1b SuppInsFactor1c "
          "SuppInsFactor4a CtySpecialClass1 CtySpecialClass2 CtySpecialClass3 ProFactor "
          "CalWorkProFactor ROCPCOLAperADA COLASDC COLARSP COLADIS COLAAides ElemInflation "
          "FundRateHigh FundRateperElem FundRateperElemADA HighInflation HRiskAcaPerHrFT "
          "HRiskNonAcaPerHrFT HRiskEnrCapFT HRiskAcaPerHrTY HRiskNonAcaPerHrTY HRiskEnrCapTY "
          "OtherSELPAs StAvgRlHighFactor Uniflation ThreSELPa SuppInsFactor8a "
          "GATEStateWidePerADAAmt GATEMinFundGuarantee PriorYearBaseADA PriorYearGrowthFunding "
          "PersRateLA PersRateSanDiego AppWaiverFactor "},
    {"Preload",
          "FISCAL_YEAR PERIOD_ID COUNTY_ID SCHOOL_DISTRICT_ID SCHOOL_ID ROP ROP_DISTRICT PyAmtMeal "
          "PYP2ADAStudent PYP2ADAAtt PYAnnSsHADA PYAnnCerTechH PYSsAnnADAH PYAnnSsADA PYAnnCerTech "
          "PYSsAnnADA PYADAP22 PYTotBts2 P2ROCPADA PYAdltBaseRevLt PYAdultCapADA PYCBEDSK4 "
          "PYCBEDSK121 PYCBEDSK122 PYCBEDSK12 PYCBEDSK12L PYCBEDS26 PYCBEDS78 JuvPYBaseRevLtADA "
          "PYBaseRevLtADA12 PYBaseRevLimitADA PYBaseRevLtADA3 PYrevLt JUVCOLA PYBaseRevLtADA11 "
          "PYAnnADA PYBaseRevLtADAOt PYAmt PYAmt1 PriorYearBaseADA PriorYearGrowthFunding "
          "PriorYearExcessGrowthFunding TotalROCPRevenueReceivedCalWORKSRevenue "
          "PriorYearP2Grades9to12ServedByROCP PyAmountRocp ADAResCHD ADANResCHD PYADA PYTotADA "
          "PYBaseRevLtADA SpEdRatio GrantAwardCapFT GrantAwardCapTY GATE1999_00PerADA "
          "GATE_PYP2ADA_District GATE_PYP2ADA_Charter "},
    {"LeaSelpaParams",
          "AU_county county_id school_district_id school_id fiscal_year SchoolDistrictName "
          "SELPA_DistrictRegion SELPA_AURegion InAllocSDC1 InAllocSDC2 InAllocRs InAllocDIS "
          "InAllocTotal SSR NSSSR SSSR SDCrate RSPrate DISrate Aiderate"},
    {"TruvLeaNotes",
          "County_id School_District_id SCHOOL_ID Fiscal_Year period_id SCHOOL_DISTRICT_NAME SCHOOL_NAME "
          "Qn1 Qn2 Qn3 Qn4 Qn1Comments Qn2Comments Qn3Comments Qn4Comments"},
    {"TRUV_FORM_GROUP_CERT", "FORM_GROUP SNO FORM_TITLE1 CERT_CONTENT"},
    {"taxcoe", "county_id loc_county_id county_name"},
    {"taxcoe1", "county_id loc_county_id county_name"},
    {"taxsd", "county_id loc_county_id county_name SCHOOL_DISTRICT_ID SCHOOL_DISTRICT_NAME"},
    {"taxsd2", "county_id loc_county_id county_name"},
    {"OvmNps", "NpsCode NpsName NpsAddress NpsCity NpsState NpsZip UserAdded"},
    {"OvmNpa", "NpaCode NpaName UserAdded"},
    {"OvmLci", "LciLicenseNumber LciName LciAddress LciCity LciState LciZip UserAdded"},
};

TEST_F(ReferenceDb, TablesHoldTheirColumnsInStoredOrder) {
    for (const auto& t : kTables) EXPECT_EQ(columnsOf(t.table), words(t.columns)) << t.table;
    // No parameter column may contain "ACTUAL": the parameter page's box rule
    // would take its box for an original-value box.
    for (const QString& c : columnsOf("Param")) EXPECT_FALSE(c.toUpper().contains("ACTUAL")) << c.toStdString();
    // Parameters are numbers of double precision.
    Catalog cat(&conn);
    EXPECT_EQ(cat.column("Param", "ProOneTimeFactor").type, adType::Double);
    EXPECT_EQ(cat.column("Preload", "SpEdRatio").type, adType::Double);
    EXPECT_EQ(cat.column("Preload", "ROP").type, adType::Integer);
}

TEST_F(ReferenceDb, KeysFollowTheKeyListOrAUniqueIndex) {
    Catalog cat(&conn);
    clsTableCols tc;
    // Tables of the key list: the primary key in the list's order.
    for (const char* t : {"Param", "Preload"}) {
        EXPECT_FALSE(cat.primaryKey(t).isEmpty()) << t;
        EXPECT_EQ(cat.primaryKey(t), tc.getPKeys(t).toStringList()) << t;
    }
    // Tables without a list: one unique index over the columns that identify a row.
    const struct { const char* table; const char* keys; } unique[] = {
        {"LeaSelpaParams", "AU_county school_district_id school_id fiscal_year"},
        {"TruvLeaNotes", "County_id School_District_id SCHOOL_ID Fiscal_Year period_id"},
        {"TRUV_FORM_GROUP_CERT", "FORM_GROUP SNO"},
        {"taxcoe", "county_id loc_county_id"},
        {"taxcoe1", "county_id loc_county_id"},
        {"taxsd", "county_id loc_county_id SCHOOL_DISTRICT_ID"},
        {"taxsd2", "county_id loc_county_id"},
    };
    for (const auto& u : unique) {
        EXPECT_TRUE(tc.getPKeys(u.table).toStringList().isEmpty()) << u.table;
        EXPECT_EQ(uniqueIndexOf(u.table), words(u.keys)) << u.table;
    }

    // A second row under the same key is refused, and the text keys ignore case.
    Transaction t(conn);
    EXPECT_THROW(conn.execute("INSERT INTO Param (FISCAL_YEAR, COLA) VALUES (2002, 1)"), std::exception);
    conn.execute("INSERT INTO TRUV_FORM_GROUP_CERT (FORM_GROUP, SNO) VALUES ('NEWFORM', 2)");
    EXPECT_THROW(conn.execute("INSERT INTO TRUV_FORM_GROUP_CERT (FORM_GROUP, SNO) VALUES ('newform', 2)"),
                 std::exception);
    // The directories have no key: a user may add an entry whose code is listed
    // under another name.
    conn.execute("INSERT INTO OvmNps (NpsCode, NpsName, UserAdded) VALUES ('990000101', 'Another School', -1)");
    EXPECT_EQ(count("SELECT COUNT(*) FROM OvmNps WHERE NpsCode = '990000101'"), 2);
    // rolled back with t
}

// The views with the columns their readers name (compared without regard to case).
const struct {
    const char* view;
    const char* columns;
} kViews[] = {
    {"ATT_SD_Summary",
     "COUNTY_ID county_name SCHOOL_DISTRICT_ID SCHOOL_DISTRICT_NAME FISCAL_YEAR PERIOD_ID "
     "ELEM_REGSCHL_KINDER HIGH_REGSCHL_KINDER REGSCHL_KINDER SP_EDU_NONPUB_56836 COMM_DAYSCHL "
     "REG_OCCU_ADA ADA_TOT SUMMERSCHL_GRADEK12_CORE SUMMERSCHL_RISK_2TO6_1 SUMMERSCHL_HR_TOT "
     "ADA_IND_STUDY CUM_ADA_TOT COMM_AFTER_8TH_HR"},
    {"ATT_SD_BS_Summary",
     "COUNTY_ID county_name SCHOOL_DISTRICT_ID SCHOOL_DISTRICT_NAME res_county_id res_county_name "
     "res_school_district_id res_school_district_name PERIOD_ID SP_EDU_COMM GRADE1TO12_CUM_ADA ADA_TOT"},
    {"ATT_SD_SUPP_Summary", "COUNTY_ID county_name res_county_id res_school_district_name REGSCHL_KINDER"},
    {"ATT_CS_RL_Summary",
     "COUNTY_ID county_name SCHOOL_ID SCHOOL_NAME REGSCHL_KINDER AdaClassEK AdaClassHK AdaClassK SP_ED_SP_DAY_CLASS "
     "AdaSpEdDayClass ClassA18 ADA_TOT NRES_KINDER AdaNonResClass9to12 A41 ExtYrNpNS1NR NRES_GRADE1TO12_ENROLL "
     "SUMMERSCHL_RET_7TO9 G26Star1 SUPPL_INS_HR_TOT"},
    {"ATT_CS_BG_EHS_Summary",
     "COUNTY_ID county_name SCHOOL_ID SCHOOL_NAME KINDER AdaClass1to3 SpDay ClassA16 ADA_TOT ClassTot "
     "SP_ED_56836_9TO12 ClassB10 G261 SUPPL_INS_HR_TOT"},
    {"ATT_CS_BG_U_SUMM_1", "COUNTY_ID county_name SCHOOL_ID SCHOOL_NAME TYPE res_county_name"},
    {"ATT_CS_BG_U_SUMM_2", "COUNTY_ID county_name SCHOOL_ID SCHOOL_NAME TYPE res_county_name"},
    {"AttCoeCcSeSummary",
     "county_id fiscal_year period_id RES_COUNTY_ID RES_SCHOOL_DISTRICT_ID ResCountyName ResSchoolDistName "
     "CountyCommunitySchoolsElemantary CountyCommunitySchoolsHigh CountyCommunitySchools SpecialDayClass "
     "NonPublicSchoolsLicensedChildrenInstitutionExtended TotalADAElementary TotalADA"},
    {"AttCoeCHCcSeSummary",
     "county_id fiscal_year period_id RES_COUNTY_ID ResCountyName ResSchoolDistName ClassCountyCommunitySchools "
     "ClassSpecialDayClassExtendedYear ClassNPSLCIElementaryExtended ClassNPSLCIExtended TotalADAHigh ClassTotalADA"},
    {"BRL_SD_NSES_ADA_Summary",
     "COUNTY_ID county_name DISTRICT_TYPE SCHOOL_DISTRICT_ID FISCAL_YEAR PERIOD_ID school_id school_name "
     "numberofteacher ELEM_ADA_GRADEK8"},
    {"BRL_SD_NSHS_ADA_Summary",
     "COUNTY_ID county_name DISTRICT_TYPE school_id school_name numberofteacher HIGH_ADA_GRADE9TO12"},
    {"BRL_SD_NSCHS_ADA_Summary",
     "COUNTY_ID county_name DISTRICT_TYPE school_id school_name dateRapproved NumberofTeacher HIGH_ADA"},
    {"CS_County", "FISCAL_YEAR PERIOD_ID COUNTY_ID COUNTY_NAME"},
    {"Cs_District", "FISCAL_YEAR PERIOD_ID COUNTY_ID SCHOOL_DISTRICT_ID SCHOOL_DISTRICT_NAME"},
    {"cs_ResCounty", "FISCAL_YEAR PERIOD_ID COUNTY_ID SCHOOL_DISTRICT_ID RES_COUNTY_ID RES_COUNTY_NAME"},
    {"csresDist1",
     "FISCAL_YEAR PERIOD_ID COUNTY_ID SCHOOL_DISTRICT_ID RES_COUNTY_ID RES_SCHOOL_DISTRICT_ID "
     "RES_SCHOOL_DISTRICT_NAME ADA_TOT ClassADA"},
    {"csresDist",
     "FISCAL_YEAR PERIOD_ID COUNTY_ID SCHOOL_DISTRICT_ID RES_COUNTY_ID RES_SCHOOL_DISTRICT_ID "
     "RES_SCHOOL_DISTRICT_NAME ADA_TOT ClassADA"},
    {"CHECKLIST",
     "FISCAL_YEAR PERIOD_ID COUNTY_ID SCHOOL_DISTRICT_NAME SCHOOL_NAME FORM_NO NUM_RECORD "
     "cs_ba_charter_fill_by_dist"},
    {"STATUS", "school_id fiscal_year period_id county_id"},
};

TEST_F(ReferenceDb, ViewsAnswerToTheColumnsTheirReadersName) {
    for (const auto& v : kViews) {
        EXPECT_EQ(count("SELECT COUNT(*) FROM sqlite_master WHERE type = 'view' AND name = ?",
                        {Variant(v.view)}),
                  1)
            << v.view;
        QStringList have;
        for (const QString& c : columnsOf(v.view)) have << c.toUpper();
        for (const QString& c : words(v.columns)) EXPECT_TRUE(have.contains(c.toUpper())) << v.view << "." << c.toStdString();
        // Every view runs against the tables it names.
        EXPECT_NO_THROW(count(QString("SELECT COUNT(*) FROM %1").arg(v.view))) << v.view;
    }
}

TEST_F(ReferenceDb, SummaryTotalsCountAMissingHalfAsZeroAndListsKeepTheirOrder) {
    Transaction t(conn);
    // The demo attendance rows: each line's total is its two halves.
    EXPECT_EQ(count("SELECT COUNT(*) FROM ATT_SD_Summary WHERE ABS(REGSCHL_KINDER - "
                    "(IFNULL(ELEM_REGSCHL_KINDER, 0) + IFNULL(HIGH_REGSCHL_KINDER, 0))) > 0.000001"),
              0);
    conn.execute("UPDATE ATT_SD SET ELEM_ADA_IND_STUDY = NULL, HIGH_ADA_IND_STUDY = 12.5 "
                 "WHERE SCHOOL_DISTRICT_ID = 99202 AND PERIOD_ID = 1");
    EXPECT_DOUBLE_EQ(conn.scalar("SELECT ADA_IND_STUDY FROM ATT_SD_Summary WHERE SCHOOL_DISTRICT_ID = 99202 "
                                 "AND PERIOD_ID = 1").toDouble(),
                     12.5);
    EXPECT_EQ(conn.scalar("SELECT county_name FROM ATT_SD_Summary WHERE SCHOOL_DISTRICT_ID = 99202").toString(),
              QStringLiteral("Demo County"));

    // Small schools come by name, with the district's county and district type.
    conn.execute("INSERT INTO BRL_SD_NSES_ADA (FISCAL_YEAR, PERIOD_ID, COUNTY_ID, SCHOOL_DISTRICT_ID, SCHOOL_ID, "
                 "NumberOfTeacher, ELEM_ADA_GRADEK8) VALUES (2002, 1, 99, 99201, 9900013, 4, 80.5), "
                 "(2002, 1, 99, 99201, 9900012, 3, 61.25)");
    Recordset rs;
    rs.open("SELECT school_name, DISTRICT_TYPE FROM BRL_SD_NSES_ADA_Summary WHERE COUNTY_ID = 99 "
            "AND SCHOOL_DISTRICT_ID = 99201 AND FISCAL_YEAR = 2002 AND PERIOD_ID = 1",
            conn);
    QStringList names;
    for (rs.moveFirst(); !rs.EOF(); rs.moveNext()) {
        names << rs.value("school_name").toString();
        EXPECT_EQ(rs.value("DISTRICT_TYPE").toString(), QStringLiteral("ELEMENTARY"));
    }
    EXPECT_EQ(names, QStringList({"Cedar Hollow Elementary", "Harbor Lights Charter School"}));

    // The status list: an LEA without status rows still has one row, with no period.
    EXPECT_EQ(count("SELECT COUNT(*) FROM CHECKLIST WHERE SCHOOL_NAME = 'Pine Flat High' AND PERIOD_ID IS NULL"), 1);
    conn.execute("DELETE FROM LEA_FORMS_STATUS WHERE PERIOD_ID = 1");   // only the rows written here
    conn.execute("INSERT OR REPLACE INTO LEA_FORMS_STATUS (FORM_NO, COUNTY_ID, SCHOOL_DISTRICT_ID, SCHOOL_ID, FISCAL_YEAR, "
                 "PERIOD_ID, NUM_RECORD) VALUES (21, 99, 99202, 0, 2002, 1, 1), (111, 99, 99202, 0, 2002, 1, 2)");
    EXPECT_EQ(count("SELECT COUNT(*) FROM CHECKLIST WHERE SCHOOL_DISTRICT_NAME = 'Ridgecrest Union High School "
                    "District' AND SCHOOL_NAME = SCHOOL_DISTRICT_NAME AND PERIOD_ID = 1"),
              2);
    EXPECT_EQ(count("SELECT COUNT(*) FROM STATUS WHERE county_id = 99 AND fiscal_year = 2002 AND period_id = 1"), 2);
    // The district's charter school filled in by the district carries its flag.
    EXPECT_EQ(count("SELECT cs_ba_charter_fill_by_dist FROM CHECKLIST WHERE SCHOOL_NAME = 'Summit Ridge Charter High'"),
              -1);
    // rolled back with t
}

TEST_F(ReferenceDb, DemoCountyHoldsEveryKindOfLea) {
    const QString open = "FISCAL_YEAR = 2002 AND COUNTY_ID = 99 AND STAT_TYPE = 'OPEN'";
    // The county office's district id begins with "10"; no other LEA's does.
    EXPECT_EQ(count("SELECT COUNT(*) FROM OVM_LEAS WHERE LEA_TYPE = 2 AND SCHOOL_ID = 0 AND " + open +
                    " AND CAST(SCHOOL_DISTRICT_ID AS TEXT) LIKE '10%'"),
              1);
    EXPECT_EQ(count("SELECT COUNT(*) FROM OVM_LEAS WHERE LEA_TYPE <> 2 AND CAST(SCHOOL_DISTRICT_ID AS TEXT) LIKE '10%' "
                    "AND SCHOOL_ID = 0"),
              0);
    // Districts of each kind, a SELPA administrative unit, a ROC/P serving districts.
    for (const char* type : {"ELEMENTARY", "HIGH", "UNIFIED"})
        EXPECT_GE(count("SELECT COUNT(*) FROM OVM_LEAS WHERE LEA_TYPE = 3 AND SCHOOL_ID = 0 AND DISTRICT_TYPE = ? AND " +
                            open,
                        {Variant(type)}),
                  1)
            << type;
    EXPECT_GE(count("SELECT COUNT(*) FROM OVM_LEAS WHERE LEA_TYPE = 3 AND IS_BASIC_AID = -1 AND " + open), 1);
    EXPECT_EQ(count("SELECT COUNT(*) FROM OVM_LEAS WHERE LEA_TYPE = 5 AND SELPA_AU_REGION = SELPA_DISTRICTREGION AND " +
                    open),
              1);
    EXPECT_GE(count("SELECT COUNT(*) FROM OVM_LEAS r JOIN OVM_LEAS d ON d.ROCP = r.SCHOOL_DISTRICT_ID "
                    "AND d.LEA_TYPE = 3 WHERE r.LEA_TYPE = 6 AND r.STAT_TYPE = 'OPEN'"),
              1);
    // Charter schools of every charter type, in districts and in the county office.
    for (int type = 1; type <= 6; ++type)
        EXPECT_GE(count("SELECT COUNT(*) FROM OVM_LEAS WHERE LEA_TYPE = 4 AND CHARTER_ID = 'Y' AND CHARTER_TYPE = ? "
                        "AND " + open,
                        {Variant(type)}),
                  1)
            << type;
    EXPECT_GE(count("SELECT COUNT(*) FROM OVM_LEAS s JOIN OVM_LEAS c ON c.SCHOOL_DISTRICT_ID = s.SCHOOL_DISTRICT_ID "
                    "AND c.LEA_TYPE = 2 AND c.SCHOOL_ID = 0 WHERE s.LEA_TYPE = 4 AND s.CHARTER_ID = 'Y'"),
              1);
    EXPECT_GE(count("SELECT COUNT(*) FROM OVM_LEAS WHERE LEA_TYPE = 4 AND CS_BA_CHARTER_FILL_BY_DIST = -1"), 1);
    for (const char* funding : {"D", "L", "N"})
        EXPECT_GE(count("SELECT COUNT(*) FROM OVM_LEAS WHERE CharterFundingType = ? AND CHARTER_ID = 'Y'",
                        {Variant(funding)}),
                  1)
            << funding;
    // Small and continuation schools for the small-school forms.
    for (const char* type : {"ELEMENTARY", "HIGH SCHOOL", "CONTINUATION"})
        EXPECT_GE(count("SELECT COUNT(*) FROM OVM_LEAS WHERE LEA_TYPE = 4 AND CHARTER_ID = 'N' AND SCHL_TYPE = ?",
                        {Variant(type)}),
                  1)
            << type;
    // A contact for every open LEA a user logs on to (not the ROC/P, which has no user group).
    EXPECT_EQ(count("SELECT COUNT(*) FROM OVM_LEAS l WHERE " + open +
                    " AND l.LEA_TYPE IN (2, 3, 5) AND NOT EXISTS (SELECT 1 FROM CONTACTS c WHERE "
                    "c.SCHOOL_DISTRICT_ID = l.SCHOOL_DISTRICT_ID AND c.SCHOOL_ID = l.SCHOOL_ID)"),
              0);
    EXPECT_EQ(count("SELECT COUNT(*) FROM OVM_LEAS l WHERE " + open +
                    " AND l.CHARTER_ID = 'Y' AND NOT EXISTS (SELECT 1 FROM CONTACTS c WHERE "
                    "c.SCHOOL_DISTRICT_ID = l.SCHOOL_DISTRICT_ID AND c.SCHOOL_ID = l.SCHOOL_ID AND c.USER_GROUP = 4)"),
              0);
}

TEST_F(ReferenceDb, DemoParametersCoverTheYearAndEveryLea) {
    // The state parameters of 2002, with every parameter filled.
    Recordset rs;
    rs.open("SELECT * FROM Param WHERE FISCAL_YEAR = 2002", conn);
    ASSERT_FALSE(rs.EOF());
    for (int i = 0; i < rs.fieldCount(); ++i)
        EXPECT_FALSE(rs.value(rs.fieldInfo(i).name).isNull()) << rs.fieldInfo(i).name.toStdString();
    // A preload row for every open LEA but the SELPA, and one for the ROC/P (ROP its id).
    EXPECT_EQ(count("SELECT COUNT(*) FROM OVM_LEAS l WHERE l.STAT_TYPE = 'OPEN' AND l.LEA_TYPE IN (2, 3, 4) "
                    "AND NOT EXISTS (SELECT 1 FROM Preload p WHERE p.FISCAL_YEAR = l.FISCAL_YEAR AND "
                    "p.COUNTY_ID = l.COUNTY_ID AND p.SCHOOL_DISTRICT_ID = l.SCHOOL_DISTRICT_ID AND "
                    "p.SCHOOL_ID = l.SCHOOL_ID AND p.ROP = 0)"),
              0);
    EXPECT_EQ(count("SELECT COUNT(*) FROM Preload p JOIN OVM_LEAS l ON l.SCHOOL_DISTRICT_ID = p.ROP "
                    "AND l.LEA_TYPE = 6 AND l.FISCAL_YEAR = p.FISCAL_YEAR"),
              1);
    // Every preload row is listed by the preload window's join with the directory.
    EXPECT_EQ(count("SELECT COUNT(*) FROM Preload p WHERE NOT EXISTS (SELECT 1 FROM OVM_LEAS l WHERE "
                    "l.FISCAL_YEAR = p.FISCAL_YEAR AND l.COUNTY_ID = p.COUNTY_ID AND "
                    "l.SCHOOL_DISTRICT_ID = p.SCHOOL_DISTRICT_ID AND l.SCHOOL_ID = p.SCHOOL_ID)"),
              0);
    // SELPA parameters for each member of the demo SELPA's region, with the
    // allocation total the sum of its four parts.
    EXPECT_EQ(count("SELECT COUNT(*) FROM OVM_LEAS l WHERE l.STAT_TYPE = 'OPEN' AND l.LEA_TYPE IN (2, 3) "
                    "AND l.SELPA_AU_REGION = '9901' AND NOT EXISTS (SELECT 1 FROM LeaSelpaParams s WHERE "
                    "s.AU_county = l.AU_COUNTY AND s.school_district_id = l.SCHOOL_DISTRICT_ID AND "
                    "s.fiscal_year = l.FISCAL_YEAR AND s.SELPA_DistrictRegion = l.SELPA_DISTRICTREGION)"),
              0);
    EXPECT_EQ(count("SELECT COUNT(*) FROM LeaSelpaParams WHERE ABS(InAllocTotal - "
                    "(InAllocSDC1 + InAllocSDC2 + InAllocRs + InAllocDIS)) > 0.000001"),
              0);
    // Directory rows of each kind, some of the home state, none added by a user.
    for (const char* t : {"OvmNps", "OvmNpa", "OvmLci"})
        EXPECT_GE(count(QString("SELECT COUNT(*) FROM %1 WHERE UserAdded = 0").arg(t)), 3) << t;
    EXPECT_GE(count("SELECT COUNT(*) FROM OvmNps WHERE NpsState = 'CA'"), 1);
}

}  // namespace
