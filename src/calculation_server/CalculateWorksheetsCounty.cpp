#include "calculation_server/CalculateWorksheetsCounty.h"

#include "calculation_server/WorksheetFrame.h"

namespace pd::srv::calculation {

using namespace ws;

bool CalculateCtyPersSfty(db::Recordset& CurrentValues, const ParamCollection*) {
    return RunWorksheet(
        CurrentValues, KeyRowVariant::FirstRow, [](WorksheetFrame& f) { f.param(); },
        [](WorksheetFrame& f, db::Recordset& r) {
            const FirstRow formO = f.readForRow(r, "CountyRevenueLimitFormO", Clause::School);
            set(r, "PersTotSal", formO.getOrZero("TotalSalary"));
            set(r, "PersFedFund", formO.getOrZero("PositionsSupportedFederalFund"));
            set(r, "PersChildNut", formO.getOrZero("PositionsSupportedFundReceived"));
            set(r, "PersTotSalExcl", formO.getOrZero("PositionsSupportedExtentOfEmployer"));
            set(r, "PersExclusion", add({col(r, "PersFedFund"), col(r, "PersChildNut"), col(r, "PersTotSalExcl")}));
            set(r, "PersTotAdj", sub(col(r, "PersTotSal"), col(r, "PersExclusion")));
            // Los Angeles (19) and San Diego (37) have rates of their own.
            const long county = col(r, "County_ID").toLong();
            set(r, "PersRate", f.param().get(county == 19   ? "PersRateLA"
                                             : county == 37 ? "PersRateSanDiego"
                                                            : "PersRate"));
            set(r, "PersCurrentRate", f.param().get("PersCurrentRate"));
            set(r, "PersChange", sub(col(r, "PersRate"), col(r, "PersCurrentRate")));
            set(r, "PersTotPersAdj", mul(col(r, "PersChange"), col(r, "PersTotAdj")));
        });
}

namespace {

// The county's own property tax lines (tax type 0) and their worksheet columns.
const std::pair<const char*, const char*> kCountyTaxLines[] = {
    {"CtySecTax", "Secured"},
    {"CtyUnsecTax", "Unsecured"},
    {"CtyHOX", "HOX"},
    {"CtyOther", "Subventions"},
    {"CtyDistTimber", "DistributionTimberYieldTax"},
    {"CtyDistPY", "DistributionPriorYearTax"},
    {"CtyReleasePYImp", "ReleasePriorYearTaxImpound"},
    {"CtyPYMon", "PriorYearRestrictedMonie"},
    {"CtySuppIncAss", "SupplementalTax"},
    {"Eraf", "EducationalRevenueAugmentationFund"},
};

// The adjusted revenue limit that the ERAF allowance is computed on.
constexpr double kAdjustedRevenueLimit = 1250;

}  // namespace

bool CalculateCtyLocRev(db::Recordset& CurrentValues, const ParamCollection*) {
    return RunWorksheet(
        CurrentValues, KeyRowVariant::FirstRow,
        [](WorksheetFrame& f) {
            f.param();
            f.preload(2);
        },
        [](WorksheetFrame& f, db::Recordset& r) {
            const db::Params keys{col(r, "Fiscal_Year"), col(r, "Period_ID"), col(r, "County_ID"),
                                  col(r, "School_District_ID")};
            const QString where = QStringLiteral(" WHERE Fiscal_Year = ? AND Period_ID = ? AND County_ID = ? "
                                                 "AND School_District_ID = ?");
            for (const auto& [column, taxColumn] : kCountyTaxLines)
                set(r, column,
                    nz(f.scalar(QStringLiteral("SELECT SUM(%1) FROM Tax").arg(QLatin1String(taxColumn)) + where +
                                    QStringLiteral(" AND TaxType = 0"),
                                keys)));
            set(r, "MiscFunds", nz(f.scalar(QStringLiteral("SELECT SUM(Total) FROM TaxMisc") + where, keys)));
            Variant total = col(r, "CtySecTax");
            for (const char* c : {"CtyUnsecTax", "CtyHOX", "CtyOther", "CtyDistTimber", "CtyDistPY", "CtyReleasePYImp",
                                  "CtyPYMon", "CtySuppIncAss", "Eraf", "MiscFunds"})
                total = add({total, col(r, c)});
            set(r, "TotPropTax", total);
            set(r, "AdjRevLt", Variant(kAdjustedRevenueLimit));
            set(r, "SpEdRatio", f.preload(2).get("SpEdRatio"));
            set(r, "ProFactor", Variant(f.param().get("ProrationFactor").toDouble()));
            set(r, "ErafAllowFac", sub(col(r, "ProFactor"), col(r, "SpEdRatio")));
            const double factor = col(r, "ErafAllowFac").toDouble();   // Null raises
            const double adjusted = col(r, "AdjRevLt").toDouble();
            set(r, "TotErafRevLt", Variant(factor == 0  ? 0.0
                                           : factor > 0 ? vb::roundHalfEven(adjusted / factor, 0)
                                                        : vb::roundHalfEven(factor * adjusted, 0)));
            set(r, "TotAllowERAF", sub(col(r, "TotErafRevLt"), col(r, "TotPropTax")));
            set(r, "TotSpEdPropTax",
                Variant(vb::roundHalfEven(col(r, "TotPropTax").toDouble() * col(r, "SpEdRatio").toDouble(), 0)));
            set(r, "TotPropOtherSpEd", sub(col(r, "TotPropTax"), col(r, "TotSpEdPropTax")));
            set(r, "TotCtyLocRev", add({col(r, "TotPropTax"), col(r, "TotErafRevLt"), col(r, "TotPropOtherSpEd")}));
        });
}

namespace {

// The sum of two columns of the county office attendance form; 0 without a row.
Variant attPair(const FirstRow& att, const char* a, const char* b) {
    return att.found() ? add({att.get(a), att.get(b)}) : Variant(0);
}

// The additional funding of a CtyCds row: the fifth and sixth hours, capped.
constexpr double kCountyCommunityDaySchoolAda = 80.8;

}  // namespace

bool CalculateCtyCds(db::Recordset& CurrentValues, const ParamCollection*) {
    return RunWorksheet(
        CurrentValues, KeyRowVariant::FirstRow, [](WorksheetFrame& f) { f.param(); },
        [](WorksheetFrame& f, db::Recordset& r) {
            // Without an attendance row every line taken from it is 0.
            const FirstRow att = f.readForRow(r, "AttCoe", Clause::School);
            const FirstRow formO = f.readForRow(r, "CountyRevenueLimitFormO", Clause::School);
            const FirstRow& p = f.param();
            set(r, "ManExpCDS", attPair(att, "MandatoryExpelledPupilsElementary", "MandatoryExpelledPupilsHigh"));
            set(r, "AllOthCDS", attPair(att, "AllOtherPupilsElementary", "AllOtherPupilsHigh"));
            set(r, "MandExp5thHr", attPair(att, "Th5hourADAElementary1", "Th5hourADAHigh1"));
            set(r, "MandExp6thHr", attPair(att, "Th6hourADAElementary1", "Th6hourADAHigh1"));
            set(r, "NumPup7thHr", attPair(att, "Th7hourADAElementary", "Th7hourADAHigh"));
            set(r, "NumPup8thHr", attPair(att, "Th8hourADAElementary", "Th8hourADAHigh"));
            set(r, "TotCDSADA", add({col(r, "ManExpCDS"), col(r, "AllOthCDS")}));
            set(r, "JuvStateAvg", p.get("JuvStateAvg"));
            set(r, "TotCDSRevLtFund", round(mul(col(r, "JuvStateAvg"), col(r, "TotCDSADA")), 0));
            set(r, "AppWai", formO.found() ? mul(p.get("AppWaiverFactor"), formO.get("ApprovedWaiverAmount")) : Variant(0));
            set(r, "RevLtFund", col(r, "TotCDSRevLtFund"));
            set(r, "CDSRevLtFund", round(sub(col(r, "AppWai"), col(r, "RevLtFund")), 0));
            set(r, "TotElemHighUnif",
                nz(f.scalar(QStringLiteral("SELECT SUM(TotCommDayAdlFund) FROM CdsSd WHERE FISCAL_YEAR = ? AND "
                                           "County_ID = ? AND Period_ID = ?"),
                            {col(r, "Fiscal_Year"), col(r, "County_ID"), col(r, "Period_ID")})));
            set(r, "CDSADAGenDist", Variant(kCountyCommunityDaySchoolAda));
            set(r, "CtyADAFundCap", sub(col(r, "TotElemHighUnif"), col(r, "CDSADAGenDist")));
            set(r, "AddFudnRate", p.get("AddFudnRate"));
            set(r, "MaxAddlnFund", mul(col(r, "CtyADAFundCap"), col(r, "AddFudnRate")));
            set(r, "TotMandExpADA", add({col(r, "MandExp5thHr"), col(r, "MandExp6thHr")}));
            set(r, "CommDaySchlFact", p.get("CommDaySchlFact"));
            set(r, "MultTotMandExpADA", round(mul(col(r, "TotMandExpADA"), col(r, "CommDaySchlFact")), 0));
            set(r, "AllADA5thHr", attPair(att, "Th5hourADAElementary2", "Th5hourADAHigh2"));
            set(r, "AllADA6thHr", attPair(att, "Th6hourADAElementary2", "Th6hourADAHigh2"));
            set(r, "TotAllOtADA", attPair(att, "ROCPHigh", "AdultsCorrectionalFacilitiesHigh"));
            set(r, "CommDaySchlAddlnFund", p.get("AddFudnRate"));
            set(r, "MultTotAllOthADAByFact", mul(col(r, "TotAllOtADA"), col(r, "CommDaySchlAddlnFund")));
            set(r, "AddlnFund", add({col(r, "MultTotMandExpADA"), col(r, "MultTotAllOthADAByFact")}));
            set(r, "TotAddlnFund5th6th",
                less(col(r, "MaxAddlnFund"), col(r, "AddlnFund")) ? col(r, "MaxAddlnFund") : col(r, "AddlnFund"));
            set(r, "Tot6thHrInstDay", add({col(r, "NumPup7thHr"), col(r, "NumPup8thHr")}));
            set(r, "AftFull6thHrFundFact", p.get("IncentiveRate"));
            set(r, "TotAftFull6thHourInstDay", mul(col(r, "Tot6thHrInstDay"), col(r, "AftFull6thHrFundFact")));
            set(r, "TotCommDaySchlAddln",
                add({col(r, "CDSRevLtFund"), col(r, "TotAddlnFund5th6th"), col(r, "TotAftFull6thHourInstDay")}));
        });
}

namespace {

// The county office attendance lines of the minimum salary program.
const char* const kCountyBtsAttendance[] = {
    "CountySchoolTuitionFundElementary", "CountySchoolTuitionFundHigh", "JuvenileHallsHomesCampsElementary",
    "JuvenileHallsHomesCampsHigh", "CountyGroupHomeInstitutionPupilsElementary",
    "CountyGroupHomeInstitutionPupilsHigh", "CommunitySchoolsPupilsElementary1", "CommunitySchoolsPupilsHigh1",
    "CommunitySchoolsPupilsElementary2", "CommunitySchoolsPupilsHigh2", "CommunitySchoolsPupilsElementary3",
    "CommunitySchoolsPupilsHigh3", "OpportunitySchoolsElementary", "OpportunitySchoolsHigh",
    "SpecializedSchoolsElementary", "SpecializedSchoolsHigh", "TechAGNationalResourceElementary",
    "TechAGNationalResourceHigh", "ADAStudentsCalSafeElementary", "ADAStudentsCalSafeHigh",
    "AllOtherPupilsElementary", "AllOtherPupilsHigh", "MandatoryExpelledPupilsElementary",
    "MandatoryExpelledPupilsHigh"};

}  // namespace

bool CalculateCtyBts(db::Recordset& CurrentValues, const ParamCollection*) {
    return RunWorksheet(
        CurrentValues, KeyRowVariant::FirstRow,
        [](WorksheetFrame& f) {
            f.param();
            f.preload(2);
        },
        [](WorksheetFrame& f, db::Recordset& r) {
            const FirstRow& p = f.param();
            const FirstRow& pre = f.preload(2);
            set(r, "FundRateADA", p.get("FundRateADA"));
            set(r, "InflIncrease", p.get("InflIncrease"));
            set(r, "IncFund", round(mul(col(r, "FundRateADA"), col(r, "InflIncrease")), 2));
            set(r, "ADAP21", pre.get("PYTotBts2"));
            set(r, "TotCtyIncFund", round(mul(col(r, "IncFund"), col(r, "ADAP21")), 0));
            set(r, "RocpP2ADA", pre.get("P2ROCPADA"));
            set(r, "TotRocpIncFund", round(mul(col(r, "IncFund"), col(r, "RocpP2ADA")), 0));
            set(r, "TotBts1", add({col(r, "TotCtyIncFund"), col(r, "TotRocpIncFund")}));
            set(r, "OptionOneRate", p.get("OptionOneRate"));
            set(r, "PYTotBts2", pre.get("PYTotBts2"));
            set(r, "COLA", p.get("COLA"));
            const Variant rate = greater(col(r, "OptionOneRate"), col(r, "PYTotBts2")) ? col(r, "OptionOneRate")
                                                                                     : col(r, "PYTotBts2");
            set(r, "IncFund2", round(mul(rate, col(r, "COLA")), 0));
            // Each row from its own attendance forms; without the form row its lines are 0.
            const FirstRow att = f.readForRow(r, "AttCoe", Clause::School);
            db::Params keys{col(r, "Fiscal_Year"), col(r, "Period_ID"), col(r, "County_ID"),
                            col(r, "School_District_ID"), col(r, "School_ID")};
            const Variant ccse = nz(f.scalar(QStringLiteral("SELECT sum(TotalADAElementary + TotalADAHigh) FROM "
                                                            "ATTCOECCSE WHERE Fiscal_Year = ? AND Period_ID = ? AND "
                                                            "County_ID = ? AND School_District_ID = ? AND School_ID = ?"),
                                             keys));
            Variant ada(0.0);
            if (att.found())
                for (const char* c : kCountyBtsAttendance) ada = add({ada, att.get(c)});
            set(r, "ADAP22", add({ada, Variant(ccse.toDouble())}));
            set(r, "TotCtyIncFund2", round(mul(col(r, "IncFund2"), col(r, "ADAP22")), 0));
            set(r, "RocpP2ADA2", attPair(att, "ROCPElementary", "ROCPHigh"));
            set(r, "TotRocpIncFund2", round(mul(col(r, "IncFund2"), col(r, "RocpP2ADA2")), 2));
            set(r, "TotBts2", add({col(r, "TotCtyIncFund2"), col(r, "TotRocpIncFund2")}));
            set(r, "TotBTS", add({col(r, "TotBts1"), col(r, "TotBts2")}));
        });
}

}  // namespace pd::srv::calculation
