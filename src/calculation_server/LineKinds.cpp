/*
 * Keeps the rounding rules of computed worksheet columns in one constant list and applies them at
 * the moment a column is set. On first use the list becomes a hash from upper-case table name to
 * that table's columns and their kinds. A HoldingLines scope names the table being calculated on
 * the current thread; ws::set passes its value through HoldingLines::held, which looks up the
 * column's kind and has holdAs round the figure before it is stored. The scope must be open before
 * the first column is set, or values are stored unrounded with no error. Threads share the hash,
 * which does not change once built, while the current table belongs to one thread.
 */
#include "calculation_server/LineKinds.h"

#include "platform/runtime/HeldDisplay.h"
#include "platform/runtime/VbError.h"

#include <QHash>
#include <string>
#include <unordered_map>

namespace pd::srv::calculation {

namespace {

// One table's declaration: its columns by kind, each list of names split by
// blanks. Every computed column of the table is named once: a money line in
// amounts, a rounding the calculation states of its own in rounded (by its
// places), a line whose caption alone says it is rounded to a whole number in
// wholeAsPrinted, and every other line (an ADA, a count, a rate or factor, a
// text, or a line taken, added or chosen from lines held in their own kinds)
// in asComputed.
struct RoundedLines {
    // Decimals kept by the columns of this entry; 0 rounds to a whole number.
    int places = 0;
    // Null marks an entry that is not used, which declare() skips.
    const char* columns = nullptr;
};

// The entries of kDeclarations name these members in designated initialisers, which C++ accepts
// only in the order the members are declared here. Reordering the members breaks the list.
struct Declaration {
    const char* table;
    const char* amounts = "";
    // Long lists are written as several adjacent literals, which the language joins with nothing
    // between them. A continuation therefore starts with a blank: without it PersRate and
    // PersCurrentRate would become one name, PersRatePersCurrentRate, and setting either column
    // would raise.
    const char* asComputed = "";
    const char* wholeAsPrinted = "";
    // One entry for each number of places a table rounds to, at most three. AeSd uses two, for 2
    // and 4 places; the entry it leaves out keeps its null columns.
    RoundedLines rounded[3] = {};
};

// The worksheet tables the server computes. A copy of a line of another
// worksheet or form is held as computed there: it keeps the kind it has at
// its source.
const Declaration kDeclarations[] = {
    {.table = "CtyPersSfty",
     .amounts = "PersTotPersAdj",
     .asComputed = "PersTotSal PersFedFund PersChildNut PersTotSalExcl PersExclusion PersTotAdj PersRate"
                   " PersCurrentRate PersChange",
    },
    {.table = "CtyLocRev",
     .asComputed = "CtySecTax CtyUnsecTax CtyHOX CtyOther CtyDistTimber CtyDistPY CtyReleasePYImp CtyPYMon"
                   " CtySuppIncAss Eraf MiscFunds TotPropTax AdjRevLt SpEdRatio ProFactor ErafAllowFac"
                   " TotAllowERAF TotPropOtherSpEd TotCtyLocRev",
     .rounded = {{0, "TotErafRevLt TotSpEdPropTax"}},
    },
    // B-2 rounds from the waiver amount as priced, not from B-1's cents.
    {.table = "CtyCds",
     .amounts = "AppWai TotElemHighUnif MaxAddlnFund MultTotAllOthADAByFact TotAftFull6thHourInstDay",
     .asComputed = "ManExpCDS AllOthCDS MandExp5thHr MandExp6thHr NumPup7thHr NumPup8thHr TotCDSADA"
                   " JuvStateAvg RevLtFund CDSADAGenDist CtyADAFundCap AddFudnRate TotMandExpADA"
                   " CommDaySchlFact AllADA5thHr AllADA6thHr TotAllOtADA CommDaySchlAddlnFund AddlnFund"
                   " TotAddlnFund5th6th Tot6thHrInstDay AftFull6thHrFundFact TotCommDaySchlAddln",
     .rounded = {{0, "TotCDSRevLtFund CDSRevLtFund MultTotMandExpADA"}},
    },
    {.table = "CtyBts",
     .asComputed = "FundRateADA InflIncrease ADAP21 RocpP2ADA TotBts1 OptionOneRate PYTotBts2 COLA ADAP22"
                   " RocpP2ADA2 TotBts2 TotBTS",
     .rounded = {{0, "TotCtyIncFund TotRocpIncFund IncFund2 TotCtyIncFund2"}, {2, "IncFund TotRocpIncFund2"}},
    },
    {.table = "CtySuppIns",
     .amounts = "TotCoreFund TotCoreFundAdj1 TotCoreFundAdj3 TotCoreFundC TotCoreFundAdjC1"
                " TotCoreFundAdjC3",
     .asComputed = "SuppInsFactor1 SuppInsFactor1a SuppInsFactor2 SuppInsFactor3 SuppInsFactor4"
                   " SuppInsFactor5 SuppInsFactor6 SuppInsFactor7 SuppInsFactor8 SuppInsFactor8a PYCBEDSK1"
                   " PYCBEDSK2 PYCBEDSK4 NumPupHrs NumPupHrsC NumPupHrsE1 ActualHourCORE FundHrs"
                   " TotCoreFundAdj2 TotCoreFundAdj ActualHourIntensiveReading MaxFundHrsC FundHrsC"
                   " TotCoreFundAdjC2 TotCoreFundAdjC TotSupp",
     .rounded = {{0, "MaxFundHrs TotRetnFund"}},
    },
    {.table = "CtySpClass",
     .amounts = "Result1 Result2 Result3 MultiplyBaserevLt HomeLessBaseRevLimit MultiplyFundRate"
                " MultFundRatePerElemADA MUltiplyPrevTwo VocMultiplyres RevLtJail",
     .asComputed = "JuvPYBaseRevLtADA JuvCola JuvBaseRevLtADA JuvCourtSchlADA EstAnnADA CommAnnADA"
                   " RevHomeless ElemADA HighSchlADA VocADA AdainProg PYBaseRevLtADA12 Cola BaseRevLt"
                   " EstStateAvg ActAnnADA ADADiff SumPrev PYBaseRevLimitADA Cola2 BaseRevLtADA2 SumValue"
                   " BaseRevLimit ElemClass CurrExp FundRateperElem FundRatePerElemADA DiffValue FundRateHigh"
                   " OppSchlFund PYBaseRevLtADA3 VocBaseRevLtADA MultADaProgFac DiffPrevTwo AdCtyJail PYrevLt"
                   " SumOfPreTwo",
     .rounded = {{0, "JuvResult TotPrevSect"}},
    },
    // Each rounding's formula adds 0.000001 first, which carries a half up.
    {.table = "FundsTr",
     .asComputed = "TotBaseRevLt TotADA PYTotADA TrCOLA TotRedADA RevLtPerADA SpEdADA NpsLciADA BaseRevLt"
                   " CommSchlAda",
     .rounded = {{0, "TotSpEdTrans TotNpsLciTrans TotCommSchlTrans TotCoeTrans"}, {2, "TotAmtPerADA"}},
    },
    {.table = "CtyRevLmt",
     .amounts = "DistSerrevLt OtMultresult MinAmtEst AmtRep AppPgmAid StateWideBaserevLt",
     .asComputed = "TotSpSchlClass PYBaseRevLtADA11 BaseRevLtAADA PYAnnADA PYBaseRevLtADAOt OtBaseRevLTADA"
                   " OtPurpADA PYAmt MinTeachSal PYAmt1 ColaFact RevLtFund IncFundTot AdjrevLt UnEmpIns"
                   " UnEmpIns7576 AddlnCost AmtsRep TotRevLt StateAidPort ExEraf RecptCtyBrd FedCatAid"
                   " TotSourrev TotStateAid Bills Payreq AppClockHr AdultEdRev AddlnFund CorePgmFund"
                   " RemPgmFund EstAnnADA CommSchlAccc TransEdCalssRevLt AdjAmtCty TotOtheCtyInc GrandTotal",
    },
    {.table = "BrlSdRlada",
     .asComputed = "PYP2ADA PYP2ADAStudent PYP2ADAAtt AdjADA AnnCtyNpsLciExt ADAAdjAudit GainLoss P2ADA"
                   " P2CtySpEdADA CountyOfficeSplClass P2CtyCommADA AnnCtyNpsLci PYTotRegP2ADA AnnNonPubADA"
                   " AnnCommADA ElemAda HighADA TotADAExl RegularADA ADAPerEC ADARl ADABgEhs ADABgURes"
                   " ADABgUNRes ADABgCounty TotP2ADA RegChartADA",
    },
    {.table = "DistRevLt",
     .amounts = "TotBaseRevLt",
     .asComputed = "BaseRevLt RevLtADA AllNSES AllNSHS NSCHSRev TotBaseRevLtNss Meals OneTimeRevAdj RevLtAdj"
                   " BTSIncFund ClassSizePen RevLt UnEmpRev LongDayYrPen ExcROCPRes PERSAdj PERSSchlSaf"
                   " TotCtyTrans TotRevLt LocRev TotChartBGFund StPortRevLt BasicAidFactor BasicAidGuarant"
                   " StAidBfAdjFactor StAidRevLtBfAdj BasicAdiGuarAdj TotStAidPortrevLt BasicAidChoRev"
                   " TotStateAid",
    },
    {.table = "RevCalc",
     .amounts = "TotClassSizeAdj",
     .asComputed = "TotRevLmt ChartGenEntit BasicTot PYBaseRevLtADA InflIncrease TotBaseRevLt ClassSizePen"
                   " UnEmpIns ActUnEmpExp TotUnEmpRev",
    },
    {.table = "RevLtAdj",
     .asComputed = "GainLoss AdjAmt OtherAdj Total",
    },
    {.table = "DistLoRev",
     .asComputed = "LoPropTax MiscFund CommReFund LocSubTotal ChartBg ChartBgUR ChartBgUNR ChartBgC Total"
                   " TotLocRev",
    },
    {.table = "OneTime",
     .amounts = "Adjustment ProOneTimeAdj",
     .asComputed = "K12P1BaseRevLt AmtPerAda BaseRevLtAdj BaseRevLtType TotAdjADA RegRevLtADA AnnNonpubADA"
                   " SmElemHigh TotADAUseOneTime ProOneTimeFactor",
    },
    {.table = "BAidGAdj",
     .amounts = "BaAidGuarantee",
     .asComputed = "TotLocRev TotStAidPort TotalADA ElemHigh UnifNonRes TotBaAidADA BasicAidFactor"
                   " BAMinGuarantee AllowAdjust BAGuarantee IBAGuarantAdj TotBAGAdj",
    },
    // B-8 says in its caption that it is rounded; say so too and
    // are rounded by the calculation's own rule.
    {.table = "DistBTS",
     .amounts = "TotDistIncFund2",
     .asComputed = "FundRateADA InflIncrease IncFund ADAP21 RocpP2ADA OptionOneRate PYTotBts2 COLA ADAP22"
                   " RocpP2ADA2 TotBts2 TotBTS",
     .wholeAsPrinted = "TotRocpIncFund2",
     .rounded = {{0, "TotDistIncFund TotRocpIncFund TotBts1"}, {2, "IncFund2"}},
    },
    {.table = "DistMeals",
     .asComputed = "PyAmtMeal MealsFactor PupilPart",
     .wholeAsPrinted = "MealsNedy",
     .rounded = {{4, "AmtPupil"}},
    },
    {.table = "PersSfty",
     .asComputed = "PersTotSal PersFedFund PersChildNut PersTotSalExcl PersExclusion PersTotAdj PersRate"
                   " PersCurrentRate PersChange PersAdj SftyTotSal SftyFedFund SftyChildNut SftyTotSalExcl"
                   " SftyExclusion SftyTotAdj SftyRate SftyCurrentRate SftyChange SftyAdj",
     .wholeAsPrinted = "PersTotPersAdj SftyTotPersAdj",
    },
    {.table = "CdsSd",
     .amounts = "ADATotalCDS CommCapFundRate ADAFundingRate WaiveEnDayOp RevLtCommDayADA AftSchlSupAtt",
     .asComputed = "ADAQual5thHour ADAQual6thHour ADATotalr5th6thHour FundingRate1 PYADA CommDaySchCapFactor"
                   " CommDaySchCap FundingRate2 ADA5thHour ADA6thHour Total5th6thHour DiffAmt AppWaiverAmt"
                   " SumDayOp DayOpFactor CoSchlAnnFund BaseRevLtADA COmmDayWaiver Hr7thHr Hr8thHr Tot78ADA"
                   " IncentiveRate TotCommDayAdlFund",
    },
    {.table = "AeSd",
     .amounts = "AdltblkEntit AdjAdultBlkEntit CalWORKSEntitlement",
     .asComputed = "PYAdltBaseRevLt MaxAdltRevLt RevAdj DiffRatio COLAPerADA COLAMultiplier"
                   " AdultEdCOLAFactor FullCOLA EstCOLAAdjFactor AdltCOLA AdultBaseRevLt PYAdultCapADA"
                   " AllowGthFactor AllowGthADA QTVApproveGthADA TotalCAPADA ActAnnAdultPgmADA"
                   " AdultEdBlkEntit ProrationFactor ActualCalWORKSADA AllowedCalWORKSADA TotalAdEdBlkEntit",
     .rounded = {{2, "ApproveCalWORKS"}, {4, "RatioPYRevLt"}},
    },
    // The core program's full amount is held as its total rounds it; the
    // intensive reading lines, the retention and remedial amounts and the
    // retention cap say in their captions that they are rounded.
    {.table = "SuppIns",
     .amounts = "TotCoreFundAdj1 TotCoreFundAdj2 TotCoreFundAdj3 TotCoreFundD TotCoreFundAdjD1"
                " TotCoreFundAdjD2 TotCoreFundAdjD3 TotStarFund",
     .asComputed = "SuppInsFactor1 SuppInsFactor1a SuppInsFactor1b SuppInsFactor1c SuppInsFactor2"
                   " SuppInsFactor3 SuppInsFactor4 SuppInsFactor4a SuppInsFactor5 SuppInsFactor6"
                   " SuppInsFactor7 SuppInsFactor8 SuppInsFactor8a PYCBEDSK12C ActualHourCORE NumPupHrs"
                   " NumPupHrsC NumPupHrsD NumPupHrsE1 NumPupHrsE2 NumPupHrsE3 RiskofReten LowStarPupil"
                   " RemedialHours FundHrs TotCoreFundAdj PYCBEDSK12E PYCBEDSK4 ActualHourIntensiveReading"
                   " FundHrsC TotCoreFundAdjC PYCBEDS78 MaxFundHrsD ActualHourIntensiveAlgebra FundHrsD"
                   " TotCoreFundAdjD PYCBEDS26 FundHrsE TotE TotSupp",
     .wholeAsPrinted = "MaxFundHrsC TotCoreFundC TotCoreFundAdjC1 TotCoreFundAdjC2 TotCoreFundAdjC3 TotRetnFund"
                       " TotRisk MaxFundHrsE TotalRemedialFund",
     .rounded = {{0, "MaxFundHrs TotCoreFund"}},
    },
    {.table = "WsCsBg",
     .amounts = "GKto3BGR G4to6BGR G7to8BGR G9to12BGR GKto3BGNR G4to6BGNR G7to8BGNR G9to12BGNR TotTax",
     .asComputed = "GKto3ADA G4to6ADA G7to8ADA G9to12ADA GKto3R G4to6R G7to8R G9to12R TotBGR GKto3NR G4to6NR"
                   " G7to8NR G9to12NR TotBGNR TotBG TaxPerADA StAdiPortionBG SummSchlDFund TotStAid"
                   " SCHOOL_NAME",
    },
    {.table = "WsCsBgCoe",
     .amounts = "GKto3BGR G4to6BGR G7to8BGR G9to12BGR TotTax",
     .asComputed = "GKto3ADA G4to6ADA G7to8ADA G9to12ADA GKto3R G4to6R G7to8R G9to12R TotBGR TotStAid"
                   " SCHOOL_NAME",
    },
    {.table = "CatBlkFund",
     .amounts = "TotGKto3Fund TotG4to6 TotG7to8 TotG9to12 FundPerDis",
     .asComputed = "GKto3 GPADAKto3 G4to6ADA GPADAG4to6 G7to8 GPADA7to8 G9to12 GPADA9to12 TotCatADAFund"
                   " FreeMeal EnglangLearn TotDisAdvSty AmtPerDisAdvStu MinBlkGrant TotEduDisBlkGrant"
                   " TotCatBlkFund SCHOOL_NAME",
    },
    {.table = "BlkFund",
     .amounts = "TotGKto3Fund TotG4to6 TotG7to8 TotG9to12 PrilmPropTax",
     .asComputed = "GKto3 BGPADAKto3 G4to6ADA BGPADAG4to6 G7to8 BGPADA7to8 G9to12 BGPADA9to12 TotCatADAFund"
                   " LocPropTax PerADATax TotCSBGADA ActinLieuPropTax TotStAidBG SCHOOL_NAME",
    },
    {.table = "CharterRevenueAdj",
     .amounts = "TotrevLtAdj",
     .asComputed = "BaseYrRes BaseYrNRes TotalNonResidentADA NonResidentClassrommBasedADA TotNResADA"
                   " FundApproveByState TotAdjAda TotADA BaseRevLt EstStAvg",
    },
    {.table = "BrlSdNses",
     .amounts = "SsAlloAddOn",
     .asComputed = "PYAnnSsADA PYAnnCerTech SsADA SsCerTeach ADAforFunding SsAllow PYSsAnnADA COLA"
                   " AddOnProration SsElemAllow SCHOOL_NAME CurrentYearData",
    },
    {.table = "BrlSdNshs",
     .amounts = "SsAlloAddOn",
     .asComputed = "PYAnnSsHADA PYAnnCerTechH SsADA SsCerTeach ADAforFunding SsAllow PYSsAnnADAH COLA"
                   " AddOnProration SsHighAllow SCHOOL_NAME CurrentYearData",
    },
    {.table = "BrlSdNschs",
     .amounts = "NewContFound TotNSCHSRev",
     .asComputed = "DateApp ADAContHighSchl FTECertified ContFoundPgmAmt FoundFactor ContFound CumCOLA SCHOOL_NAME",
    },
    {.table = "GateProcess",
     .amounts = "PerADAAmt1999_00_times_TotalPYP2ADA TotalPYP2ADA_times_StateWidePerADAAmt",
     .asComputed = "PerADAAmt1999_00 PYP2ADA_District PYP2ADA_Charter TotalPYP2ADA StateWidePerADAAmt"
                   " MinFundGuarantee DistFunding",
    },
    {.table = "HighRiskYouthBP",
     .amounts = "FundingSuppAcademicHoursFT FundingNonAcademicSuppHoursFT ProgramCapFT"
                " FundingSuppAcademicHoursTY FundingNonAcademicSuppHoursTY ProgramCapTY",
     .asComputed = "NumberOfSchDaysFT SuppAcademicHoursFT NonAcademicHoursInsDaysFT"
                   " NonAcademicHoursNonInsDaysFT TotNonAcademicSuppHoursFT TotalFundingonHoursFT"
                   " DaysOfEnrollmentFT TotalFundingFT NumberOfSchDaysTY SuppAcademicHoursTY"
                   " NonAcademicHoursInsDaysTY NonAcademicHoursNonInsDaysTY TotNonAcademicSuppHoursTY"
                   " TotalFundingonHoursTY DaysOfEnrollmentTY TotalFundingTY",
     .rounded = {{0, "GrantAwardCapFT GrantAwardCapTY"}, {2, "StudentYearsFT StudentYearsTY"}},
    },
    // A-39 is an ADA; A-41, named an ADA, prices two amounts and is one.
    {.table = "RocpAll",
     .amounts = "BaseRevenueLimit2 FundedGrowthRevenueLimit ProRevLt ExcessGrowthRevenueLimit"
                " RevLtCalWorkADA ProRevLtCal ExcessGrowthADA EntitlementOfExcessLocalIncome",
     .asComputed = "ROPNAME PriorYearBaseADA PriorYearGrowthFunding PriorYearExcessGrowthFunding"
                   " TotalPriorYearGrowthFunding StatewideAverageRevenueLimitGrowth PriorYearFundedGrowthADA"
                   " PriorYearFundedADA TotalROCPRevenueReceivedCalWORKSRevenue"
                   " PriorYearWeightedAverageBaseRevenueLimitPerADA COLAPerADA BaseRevenueLimit1"
                   " EstimatedStatewideAverageRevenueLimitGrowthPerADA EstimatedAnnualADA ROCPBaseADA"
                   " ROCPGrowthADA GuaranteedMinimumGrowthADA PriorYearP2Grades9to12ServedByROCP"
                   " FundedGrowthROCPFactor TotalPriorYearP2Grades9to12ServedByROCP FundedGrowthAllocation"
                   " FundDiff ActualFundedADA ActualFundedADALessThePriorYearFundedADA TotGrowthADA"
                   " AllowedGrowthADA ProFactor TotalROCPRevenueLimit1 ApprovedCalWORKSADA EstiCalWorks"
                   " CalWORKSAllocation TotalROCPRevenueLimit2 CalWorkProFactor EligExcessADA"
                   " RevLtperExcessADA Amount EstimatedTotalADAForSmallROCP"
                   " GreaterOfSmallROCPOrTotalROCPRevenueLimit PyAmountRocp ExcessLocalIncome"
                   " EstimatedAmountOfExcessLocalIncomePerADA ROCPRevenueLimit AmountPerADA",
    },
    {.table = "RocpAllSmall",
     .amounts = "RLforBaseADA RLforExcessADA",
     .asComputed = "ROP_DISTRICT ROPNAME EstAnnADA CYROCPADASS BaseADA FundedROCPADA TotAnnROCPADA CYBaseADA"
                   " ExcessADA PYFundedADA BaseADAPrev StateAvgRLADA ROCPRL1 ROCPRL2 ROCPBRL1 ROCPBRL2 COLA"
                   " ROCPRLperADA RLperBaseADA RLperExcessADA ROCPRL TotSmallHighSchlAll SmallROCPRL",
    },
    {.table = "RocpAllSmallSchl",
     .amounts = "ProratedSmallROPServiceAllocation",
     .asComputed = "ROP_DISTRICT ROPNAME ROPDISTNAME ROPSCHOOL ActualEstimatedADAGrades9to12InTheSchool"
                   " ConcurrentlyEnrolledAnnualROPADAInTheSmallSchool"
                   " EstimatedAnnualConcurrentlyEnrolledROPADAInTheSchool"
                   " FullTimeEquivalentCertifiedROPEmployeesAtSchool"
                   " FullTimeEquivalentCertifiedROPEmployeesRequiredForFullFund EmployeeProration"
                   " SmallSchoolROPServiceAllocation",
    },
};

}  // namespace

// Stands outside the unnamed namespace because the header declares this class by name and hands
// out pointers to it. Callers see only the declaration, so they go through declaredKind and
// declaredColumns to read it.
class TableKinds {
public:
    QString name;
    // Holds a column once, with the first kind it was declared under.
    std::unordered_map<std::string, LineKind> kinds;   // by upper-case column
    // Unlike the map, this list keeps repeats, so a column declared under two kinds can be found
    // by comparing the names here.
    QStringList columns;                               // as written, in order, each time it is named
};

namespace {

// Folds only the letters a to z, byte by byte, and leaves other characters alone. Declaring and
// looking up both go through it, so a column declared as COmmDayWaiver is also found as
// CommDayWaiver: both become COMMDAYWAIVER.
std::string upper(QLatin1String s) {
    std::string out(s.data(), static_cast<size_t>(s.size()));
    for (char& c : out)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return out;
}

// Adds the names of one list to the table under one kind. It is called once for each list, so the
// order of the calls decides which kind a repeated name gets.
void declare(TableKinds& t, const char* names, LineKind kind) {
    if (!names) return;
    // Skipping empty parts lets doubled, leading or trailing blanks pass without declaring a
    // column with no name.
    for (const QString& n : QString::fromLatin1(names).split(u' ', Qt::SkipEmptyParts)) {
        t.columns << n;
        // QLatin1String only points at the bytes, so they need a named owner that lives until
        // upper() has copied them.
        const QByteArray latin = n.toLatin1();
        // emplace does nothing when the key is already there: a name listed under both amounts and
        // asComputed stays an Amount, because amounts is declared first.
        t.kinds.emplace(upper(QLatin1String(latin)), kind);
    }
}

// Builds the lookup from kDeclarations. The language runs the initialiser of a local static once,
// even when several threads arrive together, and the result is const. The addresses of its entries
// therefore hold until the program ends, which declaredKinds and HoldingLines rely on when they
// keep pointers.
const QHash<QString, TableKinds>& declared() {
    static const QHash<QString, TableKinds> tables = [] {
        QHash<QString, TableKinds> out;
        for (const Declaration& d : kDeclarations) {
            TableKinds t;
            t.name = QString::fromLatin1(d.table);
            // The order of these calls is the order of precedence for a repeated name, and also
            // the order of the columns list. An Amount carries places 0 here, since holdAs sets
            // its two decimals itself.
            declare(t, d.amounts, {Held::Amount});
            declare(t, d.asComputed, {Held::AsComputed});
            declare(t, d.wholeAsPrinted, {Held::WholeAsPrinted});
            // Visits all three entries, used or not. For FundsTr it gives TotSpEdTrans and the
            // other transfer totals 0 places and TotAmtPerADA 2.
            for (const RoundedLines& r : d.rounded) declare(t, r.columns, {Held::Rounded, r.places});
            // insert replaces an entry with an equal key, so if two declarations named the same
            // table, in whatever case, the later one would take the place of the earlier and its
            // columns would not be merged.
            out.insert(t.name.toUpper(), std::move(t));
        }
        return out;
    }();
    return tables;
}

// What the innermost open HoldingLines has set for this thread.
struct Holding {
    // Points into the hash of declared(), which owns it. Null when no scope is open or when the
    // open scope's table has no declaration; both mean that values are stored as given.
    const TableKinds* table = nullptr;
    QString name;
};

// Each thread gets its own Holding, so calculations of different tables on different threads do
// not see each other's table. The reference lets the constructor and destructor of HoldingLines
// change it in place.
Holding& holding() {
    thread_local Holding h;
    return h;
}

}  // namespace

// Rounds on the figure's decimal form, so 1.005 held as an Amount gives 1.01 although the nearest
// double lies just below 1.005. It needs no open scope: ws::cents calls it directly to get cents
// in the middle of a formula.
Variant holdAs(const LineKind& kind, const Variant& v) {
    if (!v.isNumeric() || v.type() == VarType::Boolean) return v;
    switch (kind.held) {
    // A half goes away from zero: 2.345 becomes 2.35 and -2.345 becomes -2.35. Rounding here
    // affects later sums: two lines of 10.004 are stored as 10.00 each, so a worksheet that reads
    // them back adds up 20.00, not 20.01.
    case Held::Amount: return Variant(vb::roundAsShown(v.toDouble(), 2));
    // An exact half goes to the even neighbour: with 0 places 2.5 becomes 2 and 3.5 becomes 4;
    // with 2 places 2.125 becomes 2.12. Moving a column between Rounded and Amount therefore
    // changes results on exact halves only when the even neighbour is the one nearer zero.
    case Held::Rounded: return Variant(vb::roundEvenAsShown(v.toDouble(), kind.places));
    // Differs from Rounded with 0 places on such halves: 2.5 becomes 3 here.
    case Held::WholeAsPrinted: return Variant(vb::roundAsShown(v.toDouble(), 0));
    // Leaves the switch for the return below, so the value keeps its own type instead of passing
    // through a double. There is no default case, so a kind added to Held without a case here
    // would also come back unrounded.
    case Held::AsComputed: break;
    }
    return v;
}

// Finds a table whatever the case of its name. The pointer stays good for the life of the program
// and the caller must not delete it.
const TableKinds* declaredKinds(const QString& table) {
    const auto& tables = declared();
    const auto it = tables.constFind(table.toUpper());
    // Takes the address of the entry inside the static hash, not of a copy; this holds because
    // tables is a reference to it.
    return it == tables.constEnd() ? nullptr : &it.value();
}

// Returns a copy of the kind. An empty result means the column is not declared, which differs from
// a column declared AsComputed, although neither has a rounding.
std::optional<LineKind> declaredKind(const TableKinds& table, QLatin1String column) {
    const auto it = table.kinds.find(upper(column));
    if (it == table.kinds.end()) return std::nullopt;
    return it->second;
}

// Walks kDeclarations rather than the hash, so the names come in the order they are written there;
// a QHash keeps no such order.
QStringList tablesWithDeclaredKinds() {
    QStringList out;
    for (const Declaration& d : kDeclarations) out << QString::fromLatin1(d.table);
    return out;
}

// Lists amounts first, then asComputed, wholeAsPrinted and rounded, whatever order the kinds have
// in the worksheet, and includes repeated names.
QStringList declaredColumns(const TableKinds& table) { return table.columns; }

// The members take the state of the enclosing scope before the body overwrites it. Scopes can
// therefore be nested: when a calculation of one table opens a scope for another, the inner
// table's kinds apply until the inner scope ends.
HoldingLines::HoldingLines(const QString& table)
    : m_previous(holding().table), m_previousName(holding().name) {
    // A table with no declaration sets this to null, which turns rounding off for the inner scope
    // even when the enclosing table has a declaration.
    holding().table = declaredKinds(table);
    holding().name = table;
}

// Puts the enclosing scope's table back, also when the calculation leaves by an exception. Scopes
// must end in the reverse order of their opening and on the thread that opened them, as local
// variables do; otherwise a finished table would be restored.
HoldingLines::~HoldingLines() {
    holding().table = m_previous;
    holding().name = m_previousName;
}

// Static, so that ws::set can call it without being handed the scope; the thread's Holding tells
// it which table is being calculated. It only returns the value to store and leaves writing the
// row to ws::set.
Variant HoldingLines::held(QLatin1String column, const Variant& v) {
    const Holding& h = holding();
    if (!h.table) return v;
    // The column is looked up before the value is considered, so setting an undeclared column
    // raises even when the value is Null or text that no kind would round.
    const std::optional<LineKind> kind = declaredKind(*h.table, column);
    // Raising here stops the column from being stored with no rounding rule. A new computed column
    // therefore needs its name in kDeclarations before a calculation can set it.
    if (!kind)
        throw VbError(5, QStringLiteral("The worksheet %1 sets %2, a line of no declared kind.").arg(h.table->name, column));
    return holdAs(*kind, v);
}

}  // namespace pd::srv::calculation
