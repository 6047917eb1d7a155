#include "calculation_server/CalculateWorksheetsCharter.h"

#include "calculation_server/WorksheetFrame.h"

#include <tuple>

namespace pd::srv::calculation {

using namespace ws;

namespace {

// The grade spans of the block grant: the ADA input, the amount per ADA and the funding.
const std::tuple<const char*, const char*, const char*> kBlockGrantSpans[] = {
    {"GKto3", "BGPADAKto3", "TotGKto3Fund"},
    {"G4to6ADA", "BGPADAG4to6", "TotG4to6"},
    {"G7to8", "BGPADA7to8", "TotG7to8"},
    {"G9to12", "BGPADA9to12", "TotG9to12"},
};

// The in-lieu property tax per ADA of the block grant worksheet.
constexpr double kPropertyTaxPerAda = 1;

}  // namespace

bool CalculateBlkFund(db::Recordset& CurrentValues, const ParamCollection*) {
    return RunWorksheet(
        CurrentValues, KeyRowVariant::CurrentRow, [](WorksheetFrame& f) { f.param(); },
        [](WorksheetFrame& f, db::Recordset& r) {
            for (const auto& [ada, rate, funding] : kBlockGrantSpans) set(r, rate, f.param().get(rate));
            for (const auto& [ada, rate, funding] : kBlockGrantSpans) set(r, funding, mul(col(r, ada), col(r, rate)));
            set(r, "TotCatADAFund",
                add({col(r, "TotGKto3Fund"), col(r, "TotG4to6"), col(r, "TotG7to8"), col(r, "TotG9to12")}));
            set(r, "PerADATax", Variant(kPropertyTaxPerAda));
            set(r, "TotCSBGADA", add({col(r, "GKto3"), col(r, "G4to6ADA"), col(r, "G7to8"), col(r, "G9to12")}));
            set(r, "PrilmPropTax", mul(col(r, "PerADATax"), col(r, "TotCSBGADA")));
            set(r, "ActinLieuPropTax", less(col(r, "TotCatADAFund"), col(r, "PrilmPropTax")) ? col(r, "TotCatADAFund")
                                                                                           : col(r, "PrilmPropTax"));
            set(r, "TotStAidBG", sub(col(r, "TotCatADAFund"), col(r, "ActinLieuPropTax")));
        });
}

}  // namespace pd::srv::calculation
