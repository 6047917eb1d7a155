// The computed worksheet tables of the working database (columns in the order
// their calculations fill them, keys in the key-list order) and the form
// catalog's numbers and worksheet marks, as the batch and the report lists
// read them.
#include "TestSupport.h"
#include "WorkingDbFixture.h"

#include "foundation/clsTableCols.h"
#include "platform/db/Catalog.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"

#include <gtest/gtest.h>

#include <QRegularExpression>

using namespace pd;
using namespace pd::db;

namespace {

// The five columns every worksheet row begins with, in stored order. They open each expected
// column list and also form the whole expected unique index for most tables without a key list, so
// changing the order here changes what both the column test and the key test demand.
const QStringList kKeys = {"FISCAL_YEAR", "PERIOD_ID", "COUNTY_ID", "SCHOOL_DISTRICT_ID", "SCHOOL_ID"};

// One row of expectations for a worksheet table. The names are kept as space-separated text and
// only split in expectedColumns, which joins the parts in the order common keys, extraKeys,
// columns, CERT_KEY, added. A name must not contain a space, or it would count as two columns.
struct Worksheet {
    const char* table;
    // Empty for most tables. RocpAllSmall has "ROP ROP_DISTRICT", which puts those two at
    // positions six and seven, ahead of ROPNAME. Only the column test reads this field; the key
    // test takes its expectation from the key list instead.
    const char* extraKeys;  // key columns after the five common ones
    // False for RocpSchoolAda alone, whose expected list is therefore the five keys, ROP and
    // EstAnnualROCPADA: seven columns in all.
    bool certKey;           // ends with CERT_KEY
    // SCHOOL_NAME, where a table has it, is listed here as an ordinary column and so comes just
    // before CERT_KEY.
    const char* columns;    // the other columns, in stored order
    // The default lets a row of the table below stop after four values. BrlSdNses and BrlSdNshs
    // give a fifth, so their lists end with SCHOOL_NAME, CERT_KEY, CurrentYearData.
    const char* added = ""; // columns after CERT_KEY: added to files made before them
};

// Three tests loop over this table, so a new row here is at once checked for its columns, its key
// and its catalog mark. The compiler joins neighbouring string pieces with nothing between them,
// so each piece but the last must end in a space: without it "PersTotAdj " and "PersRate" would
// become the single name PersTotAdjPersRate. The order of names within a row matters, the order of
// the rows does not.
const Worksheet kWorksheets[] = {
        {"CtyPersSfty", "", true,
         "PersTotSal PersFedFund PersChildNut PersTotSalExcl PersExclusion PersTotAdj "
         "PersRate PersCurrentRate PersChange PersTotPersAdj"},
        {"CtyLocRev", "", true,
         "CtySecTax CtyUnsecTax CtyHOX CtyOther CtyDistTimber CtyDistPY CtyReleasePYImp "
         "CtyPYMon CtySuppIncAss Eraf MiscFunds TotPropTax AdjRevLt SpEdRatio ProFactor "
         "ErafAllowFac TotErafRevLt TotAllowERAF TotSpEdPropTax TotPropOtherSpEd "
         "TotCtyLocRev"},
        {"CtyCds", "", true,
         "ManExpCDS AllOthCDS MandExp5thHr MandExp6thHr NumPup7thHr NumPup8thHr TotCDSADA "
         "JuvStateAvg TotCDSRevLtFund AppWai RevLtFund CDSRevLtFund TotElemHighUnif "
         "CDSADAGenDist CtyADAFundCap AddFudnRate MaxAddlnFund TotMandExpADA "
         "CommDaySchlFact MultTotMandExpADA AllADA5thHr AllADA6thHr TotAllOtADA "
         "CommDaySchlAddlnFund MultTotAllOthADAByFact AddlnFund TotAddlnFund5th6th "
         "Tot6thHrInstDay AftFull6thHrFundFact TotAftFull6thHourInstDay "
         "TotCommDaySchlAddln"},
        {"CtyBts", "", true,
         "FundRateADA InflIncrease IncFund ADAP21 TotCtyIncFund RocpP2ADA TotRocpIncFund "
         "TotBts1 OptionOneRate PYTotBts2 COLA IncFund2 ADAP22 TotCtyIncFund2 RocpP2ADA2 "
         "TotRocpIncFund2 TotBts2 TotBTS"},
        {"CtySuppIns", "", true,
         "SuppInsFactor1 SuppInsFactor1a SuppInsFactor2 SuppInsFactor3 SuppInsFactor4 "
         "SuppInsFactor5 SuppInsFactor6 SuppInsFactor7 SuppInsFactor8 SuppInsFactor8a "
         "PYCBEDSK1 PYCBEDSK2 PYCBEDSK4 NumPupHrs NumPupHrsC NumPupHrsE1 MaxFundHrs "
         "ActualHourCORE FundHrs TotCoreFund TotCoreFundAdj1 TotCoreFundAdj2 "
         "TotCoreFundAdj3 TotCoreFundAdj ActualHourIntensiveReading MaxFundHrsC FundHrsC "
         "TotCoreFundC TotCoreFundAdjC1 TotCoreFundAdjC2 TotCoreFundAdjC3 TotCoreFundAdjC "
         "TotRetnFund TotSupp"},
        {"CtySpClass", "", true,
         "JuvPYBaseRevLtADA JuvCola JuvBaseRevLtADA JuvCourtSchlADA EstAnnADA CommAnnADA "
         "RevHomeless ElemADA HighSchlADA VocADA AdainProg JuvResult PYBaseRevLtADA12 Cola "
         "BaseRevLt EstStateAvg ActAnnADA ADADiff Result1 Result2 Result3 SumPrev "
         "PYBaseRevLimitADA Cola2 BaseRevLtADA2 MultiplyBaserevLt SumValue BaseRevLimit "
         "HomeLessBaseRevLimit ElemClass CurrExp FundRateperElem MultiplyFundRate "
         "FundRatePerElemADA MultFundRatePerElemADA DiffValue FundRateHigh MUltiplyPrevTwo "
         "OppSchlFund TotPrevSect PYBaseRevLtADA3 VocBaseRevLtADA VocMultiplyres "
         "MultADaProgFac RevLtJail DiffPrevTwo AdCtyJail PYrevLt SumOfPreTwo"},
        {"FundsTr", "", true,
         "TotBaseRevLt TotADA TotAmtPerADA PYTotADA TrCOLA TotRedADA RevLtPerADA SpEdADA "
         "TotSpEdTrans NpsLciADA TotNpsLciTrans BaseRevLt CommSchlAda TotCommSchlTrans "
         "TotCoeTrans"},
        {"CtyRevLmt", "", true,
         "TotSpSchlClass PYBaseRevLtADA11 BaseRevLtAADA PYAnnADA DistSerrevLt "
         "PYBaseRevLtADAOt OtBaseRevLTADA OtPurpADA OtMultresult PYAmt MinTeachSal "
         "MinAmtEst PYAmt1 ColaFact AmtRep RevLtFund IncFundTot AdjrevLt UnEmpIns "
         "UnEmpIns7576 AddlnCost AmtsRep TotRevLt StateAidPort ExEraf RecptCtyBrd "
         "FedCatAid TotSourrev TotStateAid Bills Payreq AppClockHr AppPgmAid AdultEdRev "
         "AddlnFund CorePgmFund RemPgmFund EstAnnADA StateWideBaserevLt CommSchlAccc "
         "TransEdCalssRevLt AdjAmtCty TotOtheCtyInc GrandTotal"},
        {"BrlSdRlada", "", true,
         "PYP2ADA PYP2ADAStudent PYP2ADAAtt AdjADA AnnCtyNpsLciExt ADAAdjAudit GainLoss "
         "P2ADA P2CtySpEdADA CountyOfficeSplClass P2CtyCommADA AnnCtyNpsLci PYTotRegP2ADA "
         "AnnNonPubADA AnnCommADA ElemAda HighADA TotADAExl RegularADA ADAPerEC ADARl "
         "ADABgEhs ADABgURes ADABgUNRes ADABgCounty TotP2ADA RegChartADA"},
        {"DistRevLt", "", true,
         "BaseRevLt RevLtADA TotBaseRevLt AllNSES AllNSHS NSCHSRev TotBaseRevLtNss Meals "
         "OneTimeRevAdj RevLtAdj BTSIncFund ClassSizePen RevLt UnEmpRev LongDayYrPen "
         "ExcROCPRes PERSAdj PERSSchlSaf TotCtyTrans TotRevLt LocRev TotChartBGFund "
         "StPortRevLt BasicAidFactor BasicAidGuarant StAidBfAdjFactor StAidRevLtBfAdj "
         "BasicAdiGuarAdj TotStAidPortrevLt BasicAidChoRev TotStateAid"},
        {"RevCalc", "", true,
         "TotRevLmt ChartGenEntit BasicTot PYBaseRevLtADA InflIncrease TotBaseRevLt "
         "ClassSizePen TotClassSizeAdj UnEmpIns ActUnEmpExp TotUnEmpRev"},
        {"RevLtAdj", "", true,
         "GainLoss AdjAmt OtherAdj Total"},
        {"DistLoRev", "", true,
         "LoPropTax MiscFund CommReFund LocSubTotal ChartBg ChartBgUR ChartBgUNR ChartBgC "
         "Total TotLocRev"},
        {"OneTime", "", true,
         "K12P1BaseRevLt AmtPerAda BaseRevLtAdj BaseRevLtType TotAdjADA RegRevLtADA "
         "AnnNonpubADA SmElemHigh TotADAUseOneTime Adjustment ProOneTimeFactor "
         "ProOneTimeAdj"},
        {"BAidGAdj", "", true,
         "TotLocRev TotStAidPort TotalADA ElemHigh UnifNonRes TotBaAidADA BasicAidFactor "
         "BaAidGuarantee BAMinGuarantee AllowAdjust BAGuarantee IBAGuarantAdj TotBAGAdj"},
        {"DistBTS", "", true,
         "FundRateADA InflIncrease IncFund ADAP21 TotDistIncFund RocpP2ADA TotRocpIncFund "
         "TotBts1 OptionOneRate PYTotBts2 COLA IncFund2 ADAP22 TotDistIncFund2 RocpP2ADA2 "
         "TotRocpIncFund2 TotBts2 TotBTS"},
        {"DistMeals", "", true,
         "PyAmtMeal MealsFactor AmtPupil PupilPart MealsNedy"},
        {"PersSfty", "", true,
         "PersTotSal PersFedFund PersChildNut PersTotSalExcl PersExclusion PersTotAdj "
         "PersRate PersCurrentRate PersChange PersAdj PersTotPersAdj SftyTotSal "
         "SftyFedFund SftyChildNut SftyTotSalExcl SftyExclusion SftyTotAdj SftyRate "
         "SftyCurrentRate SftyChange SftyAdj SftyTotPersAdj"},
        {"CdsSd", "", true,
         "ADAQual5thHour ADAQual6thHour ADATotalr5th6thHour FundingRate1 ADATotalCDS PYADA "
         "CommDaySchCapFactor CommDaySchCap FundingRate2 CommCapFundRate ADA5thHour "
         "ADA6thHour Total5th6thHour ADAFundingRate DiffAmt AppWaiverAmt SumDayOp "
         "DayOpFactor WaiveEnDayOp CoSchlAnnFund BaseRevLtADA RevLtCommDayADA "
         "COmmDayWaiver Hr7thHr Hr8thHr Tot78ADA IncentiveRate AftSchlSupAtt "
         "TotCommDayAdlFund"},
        {"AeSd", "", true,
         "PYAdltBaseRevLt MaxAdltRevLt RatioPYRevLt RevAdj DiffRatio COLAPerADA "
         "COLAMultiplier AdultEdCOLAFactor FullCOLA EstCOLAAdjFactor AdltCOLA "
         "AdultBaseRevLt PYAdultCapADA AllowGthFactor AllowGthADA QTVApproveGthADA "
         "TotalCAPADA ActAnnAdultPgmADA AdultEdBlkEntit AdltblkEntit ProrationFactor "
         "AdjAdultBlkEntit ApproveCalWORKS ActualCalWORKSADA AllowedCalWORKSADA "
         "CalWORKSEntitlement TotalAdEdBlkEntit"},
        {"SuppIns", "", true,
         "SuppInsFactor1 SuppInsFactor1a SuppInsFactor1b SuppInsFactor1c SuppInsFactor2 "
         "SuppInsFactor3 SuppInsFactor4 SuppInsFactor4a SuppInsFactor5 SuppInsFactor6 "
         "SuppInsFactor7 SuppInsFactor8 SuppInsFactor8a PYCBEDSK12C MaxFundHrs "
         "ActualHourCORE NumPupHrs NumPupHrsC NumPupHrsD NumPupHrsE1 NumPupHrsE2 "
         "NumPupHrsE3 RiskofReten LowStarPupil RemedialHours FundHrs TotCoreFund "
         "TotCoreFundAdj1 TotCoreFundAdj2 TotCoreFundAdj3 TotCoreFundAdj PYCBEDSK12E "
         "PYCBEDSK4 MaxFundHrsC ActualHourIntensiveReading FundHrsC TotCoreFundC "
         "TotCoreFundAdjC1 TotCoreFundAdjC2 TotCoreFundAdjC3 TotCoreFundAdjC PYCBEDS78 "
         "MaxFundHrsD ActualHourIntensiveAlgebra FundHrsD TotCoreFundD TotCoreFundAdjD1 "
         "TotCoreFundAdjD2 TotCoreFundAdjD3 TotCoreFundAdjD TotRetnFund TotRisk PYCBEDS26 "
         "MaxFundHrsE FundHrsE TotStarFund TotE TotalRemedialFund TotSupp"},
        {"WsCsBg", "", true,
         "GKto3ADA G4to6ADA G7to8ADA G9to12ADA GKto3R GKto3BGR G4to6R G4to6BGR G7to8R "
         "G7to8BGR G9to12R G9to12BGR TotBGR GKto3NR GKto3BGNR G4to6NR G4to6BGNR G7to8NR "
         "G7to8BGNR G9to12NR G9to12BGNR TotBGNR TotBG TaxPerADA TotTax StAdiPortionBG "
         "SummSchlDFund TotStAid SCHOOL_NAME"},
        {"WsCsBgCoe", "", true,
         "GKto3ADA G4to6ADA G7to8ADA G9to12ADA GKto3R GKto3BGR G4to6R G4to6BGR G7to8R "
         "G7to8BGR G9to12R G9to12BGR TotBGR TotTax TotStAid SCHOOL_NAME"},
        {"CatBlkFund", "", true,
         "GKto3 GPADAKto3 TotGKto3Fund G4to6ADA GPADAG4to6 TotG4to6 G7to8 GPADA7to8 "
         "TotG7to8 G9to12 GPADA9to12 TotG9to12 TotCatADAFund FreeMeal EnglangLearn "
         "TotDisAdvSty AmtPerDisAdvStu FundPerDis MinBlkGrant TotEduDisBlkGrant "
         "TotCatBlkFund SCHOOL_NAME"},
        {"BlkFund", "", true,
         "GKto3 BGPADAKto3 TotGKto3Fund G4to6ADA BGPADAG4to6 TotG4to6 G7to8 BGPADA7to8 "
         "TotG7to8 G9to12 BGPADA9to12 TotG9to12 TotCatADAFund LocPropTax PerADATax "
         "TotCSBGADA PrilmPropTax ActinLieuPropTax TotStAidBG SCHOOL_NAME"},
        {"CharterRevenueAdj", "", true,
         "BaseYrRes BaseYrNRes TotalNonResidentADA NonResidentClassrommBasedADA TotNResADA "
         "FundApproveByState TotAdjAda TotADA BaseRevLt EstStAvg TotrevLtAdj"},
        {"BrlSdNses", "", true,
         "PYAnnSsADA PYAnnCerTech SsADA SsCerTeach ADAforFunding SsAllow PYSsAnnADA COLA "
         "AddOnProration SsAlloAddOn SsElemAllow SCHOOL_NAME", "CurrentYearData"},
        {"BrlSdNshs", "", true,
         "PYAnnSsHADA PYAnnCerTechH SsADA SsCerTeach ADAforFunding SsAllow PYSsAnnADAH "
         "COLA AddOnProration SsAlloAddOn SsHighAllow SCHOOL_NAME", "CurrentYearData"},
        {"BrlSdNschs", "", true,
         "DateApp ADAContHighSchl FTECertified ContFoundPgmAmt FoundFactor ContFound "
         "NewContFound CumCOLA TotNSCHSRev SCHOOL_NAME"},
        {"GateProcess", "", true,
         "PerADAAmt1999_00 PYP2ADA_District PYP2ADA_Charter TotalPYP2ADA "
         "PerADAAmt1999_00_times_TotalPYP2ADA StateWidePerADAAmt "
         "TotalPYP2ADA_times_StateWidePerADAAmt MinFundGuarantee DistFunding"},
        {"HighRiskYouthBP", "", true,
         "NumberOfSchDaysFT SuppAcademicHoursFT FundingSuppAcademicHoursFT "
         "NonAcademicHoursInsDaysFT NonAcademicHoursNonInsDaysFT TotNonAcademicSuppHoursFT "
         "FundingNonAcademicSuppHoursFT TotalFundingonHoursFT GrantAwardCapFT "
         "DaysOfEnrollmentFT StudentYearsFT ProgramCapFT TotalFundingFT NumberOfSchDaysTY "
         "SuppAcademicHoursTY FundingSuppAcademicHoursTY NonAcademicHoursInsDaysTY "
         "NonAcademicHoursNonInsDaysTY TotNonAcademicSuppHoursTY "
         "FundingNonAcademicSuppHoursTY TotalFundingonHoursTY GrantAwardCapTY "
         "DaysOfEnrollmentTY StudentYearsTY ProgramCapTY TotalFundingTY"},
        {"RocpAll", "ROP", true,
         "ROPNAME PriorYearBaseADA PriorYearGrowthFunding PriorYearExcessGrowthFunding "
         "TotalPriorYearGrowthFunding StatewideAverageRevenueLimitGrowth "
         "PriorYearFundedGrowthADA PriorYearFundedADA "
         "TotalROCPRevenueReceivedCalWORKSRevenue "
         "PriorYearWeightedAverageBaseRevenueLimitPerADA COLAPerADA BaseRevenueLimit1 "
         "EstimatedStatewideAverageRevenueLimitGrowthPerADA EstimatedAnnualADA ROCPBaseADA "
         "ROCPGrowthADA GuaranteedMinimumGrowthADA PriorYearP2Grades9to12ServedByROCP "
         "FundedGrowthROCPFactor TotalPriorYearP2Grades9to12ServedByROCP "
         "FundedGrowthAllocation FundDiff ActualFundedADA "
         "ActualFundedADALessThePriorYearFundedADA TotGrowthADA AllowedGrowthADA "
         "BaseRevenueLimit2 FundedGrowthRevenueLimit ProFactor ProRevLt "
         "ExcessGrowthRevenueLimit TotalROCPRevenueLimit1 ApprovedCalWORKSADA EstiCalWorks "
         "CalWORKSAllocation TotalROCPRevenueLimit2 RevLtCalWorkADA CalWorkProFactor "
         "ProRevLtCal EligExcessADA RevLtperExcessADA ExcessGrowthADA Amount "
         "EstimatedTotalADAForSmallROCP GreaterOfSmallROCPOrTotalROCPRevenueLimit "
         "PyAmountRocp ExcessLocalIncome EstimatedAmountOfExcessLocalIncomePerADA "
         "EntitlementOfExcessLocalIncome ROCPRevenueLimit AmountPerADA"},
        {"RocpAllSmall", "ROP ROP_DISTRICT", true,
         "ROPNAME EstAnnADA CYROCPADASS BaseADA FundedROCPADA TotAnnROCPADA CYBaseADA "
         "ExcessADA PYFundedADA BaseADAPrev StateAvgRLADA ROCPRL1 ROCPRL2 ROCPBRL1 "
         "ROCPBRL2 COLA ROCPRLperADA RLperBaseADA RLforBaseADA RLperExcessADA "
         "RLforExcessADA ROCPRL TotSmallHighSchlAll SmallROCPRL"},
        {"RocpAllSmallSchl", "ROP ROP_DISTRICT", true,
         "ROPNAME ROPDISTNAME ROPSCHOOL ActualEstimatedADAGrades9to12InTheSchool "
         "ConcurrentlyEnrolledAnnualROPADAInTheSmallSchool "
         "EstimatedAnnualConcurrentlyEnrolledROPADAInTheSchool "
         "FullTimeEquivalentCertifiedROPEmployeesAtSchool "
         "FullTimeEquivalentCertifiedROPEmployeesRequiredForFullFund EmployeeProration "
         "SmallSchoolROPServiceAllocation ProratedSmallROPServiceAllocation"},
        {"RocpSchoolAda", "ROP", false,
         "EstAnnualROCPADA"},
        {"SeNpsLciReport", "", true,
         "NpsNpaTypeID Name Code LCIName LCILicenseNumber ADA TuitionCosts PupilCount "
         "RelatedCosts TotSpEdADA TotExtYrADA ToTNpsNPAADA RevLtPerADA TotTransDed SubTot "
         "TotalNpsNpa"},};

// Builds the full column list in the order the table must store it. For RevLtAdj that gives the
// five keys, then GainLoss, AdjAmt, OtherAdj and Total, then CERT_KEY: ten names.
QStringList expectedColumns(const Worksheet& w) {
    QStringList cols = kKeys;
    // Splitting an empty text would otherwise yield one empty name. Skipping empty parts makes ""
    // add nothing, which tables without extra keys or added columns rely on.
    cols << QString::fromLatin1(w.extraKeys).split(QLatin1Char(' '), Qt::SkipEmptyParts);
    cols << QString::fromLatin1(w.columns).split(QLatin1Char(' '), Qt::SkipEmptyParts);
    // CERT_KEY has to go in between the two splits: columns added later stand behind it, not
    // before it.
    if (w.certKey) cols << QStringLiteral("CERT_KEY");
    cols << QString::fromLatin1(w.added).split(QLatin1Char(' '), Qt::SkipEmptyParts);
    return cols;
}

// Adds schema and list readers to the working database fixture, whose connection conn they all
// use. storedColumns and uniqueIndex look at how a table is built, while column reads data rows.
class SchemaWorksheets : public test::WorkingDbTest {
protected:
    // Returns the names in the order the catalog reports them and does not sort, so comparing the
    // result with expectedColumns checks position as well as presence.
    QStringList storedColumns(const QString& table) {
        QStringList have;
        for (const ColumnInfo& col : Catalog(&conn).columns(table)) have << col.name;
        return have;
    }

    // The columns of the table's unique index, in index order.
    QStringList uniqueIndex(const QString& table) {
        // SQLite keeps the text of each index in sqlite_master. The indexes it makes by itself for
        // a primary key or UNIQUE constraint have a null sql there, so the LIKE leaves them out
        // and only an index made by its own CREATE UNIQUE INDEX is found. The comparison of
        // tbl_name minds case, so the table must be named as it was created. One value is read,
        // which fits a table with a single such index.
        const QString sql = conn.scalar(QStringLiteral("SELECT sql FROM sqlite_master WHERE type = 'index' "
                                                       "AND tbl_name = ? AND sql LIKE 'CREATE UNIQUE%'"),
                                        {Variant(table)})
                                .toString();
        // Takes the text between the first opening parenthesis and the next closing one, so "...
        // ON T (A, B)" gives "A, B". This suits an index over plain columns; an expression with
        // parentheses of its own would be cut short.
        const QRegularExpressionMatch m = QRegularExpression(QStringLiteral("\\(([^)]*)\\)")).match(sql);
        QStringList cols;
        // With no matching index the captured text is empty and the result is an empty list, which
        // then fails the comparison in the key test. Trimming drops the space after each comma;
        // quotes around a name would stay.
        for (const QString& c : m.captured(1).split(QLatin1Char(','), Qt::SkipEmptyParts)) cols << c.trimmed();
        return cols;
    }

    // Runs a query and collects its first column as text, in the order the query delivers the
    // rows. Further columns are ignored, and a query without rows gives an empty list.
    QStringList column(const QString& sql, const Params& params = {}) {
        QStringList out;
        Recordset rs;
        rs.open(sql, conn, params);
        // The end is tested before the first read, so an empty result never reaches field(0).
        for (; !rs.EOF(); rs.moveNext()) out << rs.field(0).value().toString();
        return out;
    }

};

// Compares whole lists, so a column that is missing, extra, renamed or moved fails its table.
// Whoever changes a worksheet table must change its row in kWorksheets at the same position.
TEST_F(SchemaWorksheets, ColumnsStandInTheOrderTheCalculationsFillThem) {
    // The expectations do not stop the test on failure: the loop goes on and names every table
    // that differs in one run.
    for (const Worksheet& w : kWorksheets)
        EXPECT_EQ(storedColumns(w.table), expectedColumns(w)) << w.table;

    // AB602: the SELPA's keys, then the worksheet lines A1 to A85; no certificate key.
    QStringList ab602 = kKeys;
    // The numbers carry no leading zeros, so the names run A1, A2 and so on to A85. With the five
    // keys that makes 90 columns.
    for (int line = 1; line <= 85; ++line) ab602 << QStringLiteral("A%1").arg(line);
    EXPECT_EQ(storedColumns("AB602"), ab602);

    // The lists above compare names only. These four samples pin the types: a date, a text, a
    // calculated figure and the certificate key, which is a whole number although the figures
    // beside it are Double.
    Catalog cat(&conn);
    EXPECT_EQ(cat.column("BrlSdNschs", "DateApp").type, adType::Date);
    EXPECT_EQ(cat.column("RocpAllSmallSchl", "ROPNAME").type, adType::VarWChar);
    EXPECT_EQ(cat.column("CtyPersSfty", "PersRate").type, adType::Double);
    EXPECT_EQ(cat.column("CtyPersSfty", "CERT_KEY").type, adType::Integer);
}

// Each table must be kept unique in exactly one of two ways: by a primary key equal to the
// program's own key list, or, when that list has nothing for the table, by a separate unique index
// and no primary key.
TEST_F(SchemaWorksheets, KeysFollowTheKeyListOrElseAUniqueIndex) {
    clsTableCols tc;
    QStringList tables;
    for (const Worksheet& w : kWorksheets) tables << QString::fromLatin1(w.table);
    // AB602 has no row in kWorksheets because its column names are generated, so it is added by
    // hand to have its key checked too.
    tables << QStringLiteral("AB602");
    Catalog cat(&conn);
    for (const QString& t : tables) {
        // The expected key comes from clsTableCols and not from this test. A key changed there but
        // not in the database, or the other way round, fails here.
        const QStringList listed = tc.getPKeys(t).toStringList();
        if (!listed.isEmpty()) {
            // The order of the key columns counts, not just the set of them.
            EXPECT_EQ(cat.primaryKey(t), listed) << t.toStdString();
            // What follows in the loop holds only for tables without a key list, since it demands
            // that no primary key exists.
            continue;
        }
        // No key list: a unique index over the row's own keys.
        EXPECT_TRUE(cat.primaryKey(t).isEmpty()) << t.toStdString();
        // The extraKeys field plays no part here: an unlisted table other than SeNpsLciReport is
        // expected to be unique over just the five common columns.
        QStringList want = kKeys;
        // Three more columns make a key of eight, so two rows for the same year, period and school
        // may stand side by side if, for example, only their Code differs.
        if (t == QLatin1String("SeNpsLciReport"))
            want << QStringLiteral("NpsNpaTypeID") << QStringLiteral("Code") << QStringLiteral("LCILicenseNumber");
        // An index over the right columns in another order fails as well.
        EXPECT_EQ(uniqueIndex(t), want) << t.toStdString();
    }

    // A second row with the same key is refused.
    const char* insert = "INSERT INTO GateProcess (FISCAL_YEAR, PERIOD_ID, COUNTY_ID, SCHOOL_DISTRICT_ID, "
                         "SCHOOL_ID) VALUES (2002, 1, 99, 9910009, 0)";
    // This one must succeed, otherwise the refusal below would prove nothing about the key. It
    // fills only the five keys, so it also needs every other column of GateProcess to accept being
    // left out.
    conn.execute(QString::fromLatin1(insert));
    // Any exception counts as the refusal; its type and message are not checked. The values are
    // the same as before, so the key is what stands in the way.
    EXPECT_ANY_THROW(conn.execute(QString::fromLatin1(insert)));
    // Without a condition this empties the whole table, not just the row added above.
    conn.execute(QStringLiteral("DELETE FROM GateProcess"));
}

// Pins the number of each form listed below to its name. The closing count compares all rows with
// the distinct names in upper case, so "Tax" beside "TAX" would give a difference of 1 and fail. A
// row with a null name fails it too, because COUNT(*) includes that row and COUNT(DISTINCT) does
// not.
TEST_F(SchemaWorksheets, CatalogHoldsEveryFixedFormNumber) {
    // The numbers have gaps and the list is not the whole catalog. Worksheets such as CTYREVLMT,
    // ONETIME and REVLTADJ are absent, so their numbers are not pinned here, though the next test
    // still wants a marked row for them.
    const struct { int no; const char* name; } fixed[] = {
        {3, "CATBLKFUND"}, {4, "BLKFUND"}, {5, "CHARTERREVENUEADJ"}, {9, "CTYSPCLASS"},
        {13, "CTYPERSSFTY"}, {14, "CTYLOCREV"}, {15, "CTYCDS"}, {16, "CTYBTS"}, {17, "CTYSUPPINS"},
        {21, "ATT_SD"}, {25, "ATT_SD_SUPP"}, {26, "ATTCOE"}, {29, "TAX"}, {30, "TAXMISC"},
        {32, "ROCPALL"}, {33, "ROCPALLSMALL"}, {35, "AESD"}, {36, "ROCPALLSMALLSCHL"},
        {41, "ATT_CS_RL"}, {43, "ATT_CS_BG_EHS"}, {45, "ATT_CS_BG_U"}, {49, "ATTCSBGCOE"},
        {50, "CS_BA"}, {51, "WSCSBG"}, {52, "WSCSBGCOE"}, {56, "GATEPROCESS"}, {61, "DISTREVLT"},
        {62, "BRLSDRLADA"}, {63, "SUPPINS"}, {64, "BRLSDNSCHS"}, {65, "BRLSDNSES"},
        {66, "BRLSDNSHS"}, {67, "DISTMEALS"}, {68, "PERSSFTY"}, {70, "FUNDSTR"}, {73, "CDSSD"},
        {76, "DISTBTS"}, {81, "REVCALC"}, {82, "BAIDGADJ"}, {87, "AB602"}, {88, "SELPAADAALLOC"},
        {89, "SPEDTAXALLOC"}, {92, "DISTRICTLIMITK12"}, {93, "DISTSCHLLIMITK12"},
        {94, "ROCPDISTRICT"}, {95, "ROCPSCHOOL"}, {100, "SECOSTPOOL"}, {102, "INFANTFUNDING"},
        {110, "BRL_SD_NSCHS_ADA"}, {111, "BRL_SD_NSES_ADA"}, {112, "BRL_SD_NSHS_ADA"},
        {122, "DISTLOREV"}, {213, "HIGHRISKYOUTHBP"},
    };
    // The name is compared in C++ with case, so the catalog must store it in capitals exactly as
    // listed. The form number is added to the message to tell which entry failed.
    for (const auto& f : fixed)
        EXPECT_EQ(conn.scalar(QStringLiteral("SELECT FORM_NAME FROM QTV_TRUV_FORMS WHERE FORM_NO = ?"),
                              {Variant(f.no)})
                      .toString(),
                  QString::fromLatin1(f.name))
            << f.no;
    // One number per form: no name is catalogued twice.
    EXPECT_EQ(conn.scalar(QStringLiteral("SELECT COUNT(*) - COUNT(DISTINCT UPPER(FORM_NAME)) FROM QTV_TRUV_FORMS"))
                  .toLong(),
              0);
}

// Ties three uses of the same marks together: a row per worksheet, a real table behind each marked
// name, and the lists offered for county, district and SELPA. Changing a COE, SCHD or SELPA mark
// can therefore fail several parts at once.
TEST_F(SchemaWorksheets, WorksheetMarksServeTheBatchDeleteAndTheReportLists) {
    // Every worksheet has a catalog row, marked for the batch that fills it.
    for (const Worksheet& w : kWorksheets) {
        // Wrapping both sides compares the characters; two bare const char pointers would be
        // compared by address. The table stays in kWorksheets because its columns and key are
        // still checked by the first two tests.
        if (QLatin1String(w.table) == QLatin1String("RocpSchoolAda")) continue;  // not a worksheet of a batch
        // The expected count is exactly 1, so a second row for the same form fails like a missing
        // one. A form marked for both county and district, such as GATEPROCESS, is still one row
        // and counts once. The name is bound as "CtyPersSfty" while the county list below expects
        // "CTYPERSSFTY", so the database has to match FORM_NAME without regard to case.
        EXPECT_EQ(conn.scalar(QStringLiteral("SELECT COUNT(*) FROM QTV_TRUV_FORMS WHERE FORM_NAME = ? AND "
                                             "(COE = 'S' OR SCHD = 'S')"),
                              {Variant(QString::fromLatin1(w.table))})
                      .toLong(),
                  1)
            << w.table;
    }

    // The batch's delete removes the rows of every marked table except the two estimate
    // reports, so each of those names must be a table.
    Catalog cat(&conn);
    // Here the SELPA mark counts as well, which the per-worksheet check above leaves out, so forms
    // outside kWorksheets are covered too.
    for (const QString& name : column(QStringLiteral("SELECT FORM_NAME FROM QTV_TRUV_FORMS WHERE COE = 'S' OR "
                                                     "SCHD = 'S' OR SELPA = 'S'"))) {
        // The prefix covers both estimate reports but not SENPSLCIREPORT, which is a worksheet
        // with a table and goes on to the check.
        if (name.startsWith(QLatin1String("SENPSLCIESTIMATEREPORT"))) continue;
        // The catalog names are in capitals and the tables in mixed case, so this lookup has to
        // find CtyPersSfty when asked for CTYPERSSFTY.
        EXPECT_TRUE(cat.hasTable(name)) << name.toStdString();
    }

    // The report lists, with the queries the revenue report window runs.
    const auto programs = [&](const char* condition) {
        // The condition is pasted into the query as it stands, which is why the callers pass only
        // fixed text with its own quotes and outer spaces.
        return column(QStringLiteral("Select FORM_NAME from qtv_truv_forms where ") +
                      QString::fromLatin1(condition) + QStringLiteral(" order by form_display_name "));
    };
    // In SQL a null SELPA makes NOT IN neither true nor false, and the row drops out. A county
    // form therefore needs a non-null SELPA, even an empty one, to appear in this list.
    const QStringList county = programs(" coe='S' and SELPA not in ('Ss1','Ss2') ");
    // Only presence is checked: further forms may be in the list and the order is left open. The
    // names must match in capitals.
    for (const char* n : {"CTYPERSSFTY", "CTYLOCREV", "CTYCDS", "CTYBTS", "CTYSUPPINS", "CTYSPCLASS", "CTYREVLMT",
                          "ROCPALL", "ROCPALLSMALL", "ROCPALLSMALLSCHL", "GATEPROCESS", "HIGHRISKYOUTHBP",
                          "SENPSLCIREPORT"})
        EXPECT_TRUE(county.contains(QString::fromLatin1(n))) << n;
    // Its SELPA mark is Ss1, as the last check shows, so the second half of the condition keeps it
    // out whatever its COE mark says.
    EXPECT_FALSE(county.contains(QStringLiteral("SENPSLCIESTIMATEREPORT")));
    // A district form must not slip into the county list, and the district part below checks the
    // reverse with CTYPERSSFTY.
    EXPECT_FALSE(county.contains(QStringLiteral("DISTREVLT")));

    const QStringList district = programs(" schd='S' ");
    // GATEPROCESS and HIGHRISKYOUTHBP are in the county list as well, so these two need both marks
    // on their single row.
    for (const char* n : {"DISTMEALS", "DISTLOREV", "BRLSDRLADA", "PERSSFTY", "DISTBTS", "SUPPINS",
                          "HIGHRISKYOUTHBP", "GATEPROCESS", "CDSSD", "FUNDSTR", "AESD", "CHARTERREVENUEADJ",
                          "DISTREVLT", "REVCALC", "REVLTADJ", "ONETIME", "BAIDGADJ", "BRLSDNSES", "BRLSDNSHS",
                          "BRLSDNSCHS", "WSCSBG", "WSCSBGCOE", "BLKFUND", "CATBLKFUND"})
        EXPECT_TRUE(district.contains(QString::fromLatin1(n))) << n;
    EXPECT_FALSE(district.contains(QStringLiteral("CTYPERSSFTY")));

    // Unlike the lists above this is an exact match: a second form marked S for SELPA would fail
    // it. It reads the display name, not the form name.
    EXPECT_EQ(column(QStringLiteral("Select FORM_DISPLAY_NAME from qtv_truv_forms where  SELPA='S' ")),
              QStringList({"AB602"}));
    // Both estimate reports and nothing else, with "LEA" sorting before "SELPA". Renaming a report
    // can change the order and with it the expected list.
    EXPECT_EQ(column(QStringLiteral("Select FORM_DISPLAY_NAME from qtv_truv_forms where  SELPA in ('Ss1','Ss2') "
                                    " order by form_display_name ")),
              QStringList({"LEA Detail NPS/LCI Estimate Report", "SELPA Total NPS/LCI Estimate Report"}));
    // The mark Ss1 alone must lead to exactly one form, which leaves Ss2 for the other of the two
    // reports.
    EXPECT_EQ(column(QStringLiteral("Select FORM_NAME from qtv_truv_forms where  SELPA='Ss1' ")),
              QStringList({"SENPSLCIESTIMATEREPORT"}));
}

}  // namespace
