#include "calculation_server/CalculateWorksheetsCharter.h"

#include "calculation_server/WorksheetFrame.h"

#include <tuple>

namespace pd::srv::calculation {

using namespace ws;

namespace {

using GradeSpans = std::tuple<const char*, const char*, const char*>[4];

// The grade spans of the block grants: the ADA input, the amount per ADA and the funding.
const GradeSpans kBlockGrantSpans = {
    {"GKto3", "BGPADAKto3", "TotGKto3Fund"},
    {"G4to6ADA", "BGPADAG4to6", "TotG4to6"},
    {"G7to8", "BGPADA7to8", "TotG7to8"},
    {"G9to12", "BGPADA9to12", "TotG9to12"},
};
const GradeSpans kCategoricalSpans = {
    {"GKto3", "GPADAKto3", "TotGKto3Fund"},
    {"G4to6ADA", "GPADAG4to6", "TotG4to6"},
    {"G7to8", "GPADA7to8", "TotG7to8"},
    {"G9to12", "GPADA9to12", "TotG9to12"},
};

// Section A of both worksheets: each span's amount per ADA (a rate, with its
// decimals) and funding (an amount, in cents), and their total in
// TotCatADAFund.
void gradeSpanFunding(WorksheetFrame& f, db::Recordset& r, const GradeSpans& spans) {
    for (const auto& [ada, rate, funding] : spans) set(r, rate, f.param().get(rate));
    for (const auto& [ada, rate, funding] : spans) set(r, funding, mul(col(r, ada), col(r, rate)));
    set(r, "TotCatADAFund", add({col(r, "TotGKto3Fund"), col(r, "TotG4to6"), col(r, "TotG7to8"), col(r, "TotG9to12")}));
}

// The in-lieu property tax per ADA of the block grant worksheet.
constexpr double kPropertyTaxPerAda = 1;

}  // namespace

bool CalculateBlkFund(db::Recordset& CurrentValues, const ParamCollection*) {
    return RunWorksheet(
        CurrentValues, KeyRowVariant::CurrentRow, [](WorksheetFrame& f) { f.param(); },
        [](WorksheetFrame& f, db::Recordset& r) {
            gradeSpanFunding(f, r, kBlockGrantSpans);
            set(r, "PerADATax", Variant(kPropertyTaxPerAda));
            set(r, "TotCSBGADA", add({col(r, "GKto3"), col(r, "G4to6ADA"), col(r, "G7to8"), col(r, "G9to12")}));
            set(r, "PrilmPropTax", mul(col(r, "PerADATax"), col(r, "TotCSBGADA")));
            set(r, "ActinLieuPropTax", less(col(r, "TotCatADAFund"), col(r, "PrilmPropTax")) ? col(r, "TotCatADAFund")
                                                                                           : col(r, "PrilmPropTax"));
            set(r, "TotStAidBG", sub(col(r, "TotCatADAFund"), col(r, "ActinLieuPropTax")));
        });
}

bool CalculateCatBlkFund(db::Recordset& CurrentValues, const ParamCollection*) {
    return RunWorksheet(
        CurrentValues, KeyRowVariant::CurrentRow, [](WorksheetFrame& f) { f.param(); },
        [](WorksheetFrame& f, db::Recordset& r) {
            set(r, "AmtPerDisAdvStu", f.param().get("AmtPerDisAdvStu"));
            // The school of each row: its own disadvantaged student counts.
            const FirstRow eds = f.readForRow(r, "EDS_CS", Clause::School);
            set(r, "FreeMeal", eds.getOrZero("Pupil_Free_Meal"));
            set(r, "EnglangLearn", eds.getOrZero("English_Learners"));
            gradeSpanFunding(f, r, kCategoricalSpans);
            set(r, "TotDisAdvSty", add({col(r, "FreeMeal"), col(r, "EnglangLearn")}));
            set(r, "FundPerDis", mul(col(r, "TotDisAdvSty"), col(r, "AmtPerDisAdvStu")));
            set(r, "TotEduDisBlkGrant",
                less(col(r, "FundPerDis"), col(r, "MinBlkGrant")) ? col(r, "FundPerDis") : col(r, "MinBlkGrant"));
            set(r, "TotCatBlkFund", add({col(r, "TotCatADAFund"), col(r, "TotEduDisBlkGrant")}));
        });
}

namespace {

// The grade spans of the general purpose block grant: the Param amount per ADA,
// the row's copy of it, and the resident and non-resident ADA and grants.
struct GeneralPurposeSpan {
    const char* param;
    const char* rate;
    const char* residentAda;
    const char* residentGrant;
    const char* nonResidentAda;
    const char* nonResidentGrant;
};
const GeneralPurposeSpan kGeneralPurposeSpans[] = {
    {"GKto3", "GKto3ADA", "GKto3R", "GKto3BGR", "GKto3NR", "GKto3BGNR"},
    {"G4to6", "G4to6ADA", "G4to6R", "G4to6BGR", "G4to6NR", "G4to6BGNR"},
    {"G7to8", "G7to8ADA", "G7to8R", "G7to8BGR", "G7to8NR", "G7to8BGNR"},
    {"G9to12", "G9to12ADA", "G9to12R", "G9to12BGR", "G9to12NR", "G9to12BGNR"},
};

// Lines, the same on both worksheets.
void residentBlockGrant(WorksheetFrame& f, db::Recordset& r) {
    for (const auto& s : kGeneralPurposeSpans) set(r, s.rate, f.param().get(s.param));
    Variant total;   // Empty counts as 0
    for (const auto& s : kGeneralPurposeSpans) {
        set(r, s.residentGrant, mul(col(r, s.rate), col(r, s.residentAda)));
        total = add({total, col(r, s.residentGrant)});
    }
    set(r, "TotBGR", total);
}

}  // namespace

bool CalculateWsCsBg(db::Recordset& CurrentValues, const ParamCollection*) {
    return RunWorksheet(
        CurrentValues, KeyRowVariant::FirstRow, [](WorksheetFrame& f) { f.param(); },
        [](WorksheetFrame& f, db::Recordset& r) {
            residentBlockGrant(f, r);
            Variant nonResident;   // Empty counts as 0
            for (const auto& s : kGeneralPurposeSpans) {
                set(r, s.nonResidentGrant, mul(col(r, s.rate), col(r, s.nonResidentAda)));
                nonResident = add({nonResident, col(r, s.nonResidentGrant)});
            }
            set(r, "TotBGNR", nonResident);
            set(r, "TotBG", add({col(r, "TotBGR"), col(r, "TotBGNR")}));
            set(r, "TaxPerADA", f.param().get("TaxPerADA"));
            // The eight ADA columns, resident spans first.
            Variant ada;
            for (const auto& s : kGeneralPurposeSpans) ada = add({ada, col(r, s.residentAda)});
            for (const auto& s : kGeneralPurposeSpans) ada = add({ada, col(r, s.nonResidentAda)});
            set(r, "TotTax", mul(col(r, "TaxPerADA"), ada));
            set(r, "StAdiPortionBG", sub(col(r, "TotBG"), col(r, "TotTax")));
            set(r, "SummSchlDFund", f.param().get("SummSchlDFund"));
            set(r, "TotStAid", add({col(r, "StAdiPortionBG"), col(r, "SummSchlDFund")}));
        });
}

bool CalculateWsCsBgCoe(db::Recordset& CurrentValues, const ParamCollection*) {
    return RunWorksheet(
        CurrentValues, KeyRowVariant::FirstRow, [](WorksheetFrame& f) { f.param(); },
        [](WorksheetFrame& f, db::Recordset& r) {
            residentBlockGrant(f, r);
            set(r, "TotStAid", sub(col(r, "TotBGR"), col(r, "TotTax")));
        });
}

}  // namespace pd::srv::calculation
