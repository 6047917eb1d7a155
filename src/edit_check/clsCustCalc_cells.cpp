// clsCustCalc: worksheet lines computed from a few cells of the worksheet:
// quotients, the supplemental instruction amounts and single-cell formulas.
// Cells are read through the object's engine; nothing is rounded here (the
// engine rounds a quotient token's value to two decimals).
//
// Where a formula compares amounts, floating-point noise never decides: "a is
// below b" means below by a real difference (amountAbove).
#include "edit_check/clsCustCalc.h"

#include "foundation/clsGlobalParam.h"
#include "platform/runtime/Amounts.h"

#include <algorithm>

namespace pd {

namespace {

double cellOf(clsCustCalc& c, const char* reference) { return c.cellNumber(QLatin1String(reference)); }
bool below(double a, double b) { return amountAbove(b, a); }
bool notBelow(double a, double b) { return !below(a, b); }
bool notAbove(double a, double b) { return !amountAbove(a, b); }

// ---- quotients ---------------------------------------------------------------------------------

// numerator / divisor when the divisor is above 0, else 0. Both cells are read.
struct QuotientRow {
    const char* function;
    const char* numerator;
    const char* divisor;
};
const QuotientRow kQuotients[] = {
    {"D_14_1_A", "14:13:A", "14:16:A"}, {"D_16_1_A", "16:10:A", "16:11:A"},
    {"D_32_1_A", "32:4:A", "32:5:A"},   {"D_32_2_A", "32:8:A", "32:7:A"},
    {"D_32_3_A", "32:20:A", "32:19:A"}, {"D_32_4_A", "32:41:A", "32:5:A"},
    {"D_35_1_A", "35:2:A", "35:1:A"},   {"D_35_2_A", "35:5:A", "35:6:A"},
    {"D_70_1_A", "70:1:A", "70:5:A"},   {"D_76_1_A", "76:10:A", "76:11:A"},
};

Variant quotient(clsCustCalc& c, const QuotientRow& row) {
    const double n = cellOf(c, row.numerator);
    const double d = cellOf(c, row.divisor);
    if (d > 0) return Variant(n / d);
    return Variant(std::int16_t(0));
}

// ---- supplemental instruction ------------------------------------------------------------------

// A product of three cells held up to a floor: the floor when the product is
// below it, otherwise the product (district) or 0 (county). No floor: the
// product.
struct FloorRow {
    const char* function;
    const char* first;
    const char* second;   // null: the constant factor
    double constant;
    const char* third;
    const char* floor;    // null: no floor
    bool productAtFloor;  // at or above the floor: the product (else 0)
};
const FloorRow kFloors[] = {
    {"S_17_1_A", "17:9:A", "17:1:A", 0, "17:2:A", "17:3:A", false},
    {"S_17_4_A", "17:16:A", nullptr, 0.1, "17:2:A", "17:3:A", false},
    {"S_63_1_A", "63:9:A", "63:1:A", 0, "63:2:A", "63:3:A", true},
    {"S_63_5_A", "63:16:A", "63:1.1:A", 0, "63:2:A", "63:3:A", true},
    {"S_63_9_A", "63:22:A", "63:1.2:A", 0, "63:2:A", "63:3:A", true},
    {"S_63_15_A", "63:32:A", "63:1.3:A", 0, "63:2:A", nullptr, true},
};

Variant floorOfProduct(clsCustCalc& c, const FloorRow& row) {
    const double a = cellOf(c, row.first);
    const double b = row.second ? cellOf(c, row.second) : row.constant;
    const double p = (a * b) * cellOf(c, row.third);
    if (!row.floor) return Variant(p);
    const double floor = cellOf(c, row.floor);
    if (below(p, floor)) return Variant(floor);
    return row.productAtFloor ? Variant(p) : Variant(std::int16_t(0));
}

// The regular amount (hours times rate) when the size reaches the threshold;
// otherwise 0, or the size itself.
struct SizeRow {
    const char* function;
    const char* size;
    const char* threshold;
    const char* hours;
    const char* rate;
    bool sizeWhenSmall;
};
const SizeRow kSizes[] = {
    {"S_17_2_A", "17:9:A", "17:4:A", "17:12:A", "17:5:A", false},
    {"S_17_5_A", "17:15:A", "17:4:A", "17:19:A", "17:5:A", false},
    {"S_63_3_A", "63:9:A", "63:4:A", "63:12:A", "63:5:A", false},
    {"S_63_7_A", "63:15:A", "63:4:A", "63:19:A", "63:5:A", true},
    {"S_63_11_A", "63:22:A", "63:4.1:A", "63:25:A", "63:5:A", true},
};

Variant sizeTest(clsCustCalc& c, const SizeRow& row) {
    const double size = cellOf(c, row.size);
    const double threshold = cellOf(c, row.threshold);
    if (notBelow(size, threshold)) return Variant(cellOf(c, row.hours) * cellOf(c, row.rate));
    return row.sizeWhenSmall ? Variant(size) : Variant(std::int16_t(0));
}

// Three tiers for an LEA below the size threshold: hours up to L1 at rate R1;
// above L1 up to L2 the fixed amount F; above L2 at rate R3.
struct TierCells {
    const char *size, *threshold, *hours, *lower, *rate1, *upper, *fixed, *rate3;
};
const TierCells kTier17a{"17:9:A", "17:4:A", "17:12:A", "17:8.1:A", "17:6:A", "17:7:A", "17:8:A", "17:5:A"};
const TierCells kTier17b{"17:15:A", "17:4:A", "17:19:A", "17:8.1:A", "17:6:A", "17:7:A", "17:8:A", "17:5:A"};
const TierCells kTier63a{"63:9:A", "63:4:A", "63:12:A", "63:8.1:A", "63:6:A", "63:7:A", "63:8:A", "63:5:A"};
const TierCells kTier63b{"63:15:A", "63:4:A", "63:19:A", "63:8.1:A", "63:6:A", "63:7:A", "63:8:A", "63:5:A"};
const TierCells kTier63c{"63:22:A", "63:4.1:A", "63:25:A", "63:8.1:A", "63:8.2:A", "63:8.3:A", "63:8.4:A",
                         "63:5:A"};

struct TierRow {
    const char* function;
    const TierCells* cells;
    int tier;   // 1, 2 or 3
};
const TierRow kTiers[] = {
    {"S_17_31_A", &kTier17a, 1},  {"S_17_32_A", &kTier17a, 2},  {"S_17_33_A", &kTier17a, 3},
    {"S_17_61_A", &kTier17b, 1},  {"S_17_62_A", &kTier17b, 2},  {"S_17_63_A", &kTier17b, 3},
    {"S_63_41_A", &kTier63a, 1},  {"S_63_42_A", &kTier63a, 2},  {"S_63_43_A", &kTier63a, 3},
    {"S_63_81_A", &kTier63b, 1},  {"S_63_82_A", &kTier63b, 2},  {"S_63_83_A", &kTier63b, 3},
    {"S_63_121_A", &kTier63c, 1}, {"S_63_122_A", &kTier63c, 2}, {"S_63_123_A", &kTier63c, 3},
};

Variant tier(clsCustCalc& c, const TierRow& row) {
    const TierCells& t = *row.cells;
    if (!below(cellOf(c, t.size), cellOf(c, t.threshold))) return Variant(std::int16_t(0));
    const double h = cellOf(c, t.hours);
    switch (row.tier) {
    case 1:
        if (notAbove(h, cellOf(c, t.lower))) return Variant(h * cellOf(c, t.rate1));
        break;
    case 2:
        if (amountAbove(h, cellOf(c, t.lower)) && notAbove(h, cellOf(c, t.upper))) return Variant(cellOf(c, t.fixed));
        break;
    default:
        if (amountAbove(h, cellOf(c, t.upper))) return Variant(h * cellOf(c, t.rate3));
        break;
    }
    return Variant(std::int16_t(0));
}

// The greatest of three sub-lines, but not below the base line.
struct GreatestRow {
    const char* function;
    const char* a;
    const char* b;
    const char* c;
    const char* base;
};
const GreatestRow kGreatest[] = {
    {"S_17_3_A", "17:13.1:A", "17:13.2:A", "17:13.3:A", "17:13:A"},
    {"S_17_6_A", "17:20.1:A", "17:20.2:A", "17:20.3:A", "17:20:A"},
    {"S_63_4_A", "63:13.1:A", "63:13.2:A", "63:13.3:A", "63:13:A"},
    {"S_63_8_A", "63:21.1:A", "63:21.2:A", "63:21.3:A", "63:20:A"},
    {"S_63_12_A", "63:122.1:A", "63:122.2:A", "63:122.3:A", "63:26:A"},
};

Variant greatest(clsCustCalc& c, const GreatestRow& row) {
    const double g = std::max({cellOf(c, row.a), cellOf(c, row.b), cellOf(c, row.c)});
    const double base = cellOf(c, row.base);
    return Variant(g > base ? g : base);
}

// ---- single-cell line formulas ---------------------------------------------------------------------

// County PERS: the line of form 1 the session's county uses.
Variant countyPers(clsCustCalc& c) {
    const std::int32_t county = gParam().CountyID;
    const char* line = county == 19 ? "1:90:A" : county == 37 ? "1:91:A" : "1:5:A";
    return c.cell(QLatin1String(line));
}

// Adult education factor: 1.1 above 1.1, else 1.02.
Variant adultEdFactor(clsCustCalc& c) { return Variant(amountAbove(cellOf(c, "35:3:A"), 1.1) ? 1.1 : 1.02); }

Variant adultEdLessOne(clsCustCalc& c) { return Variant(cellOf(c, "35:4:A") - 1); }

// Adult education ADA: the attendance line of P-1 and P-2, the four Annual cells.
Variant adultEdAda(clsCustCalc& c) {
    if (c.GParam.ReportPeriod == 1 || c.GParam.ReportPeriod == 2) return c.cell(QStringLiteral("2:14:A"));
    return Variant(((cellOf(c, "21:38:A") + cellOf(c, "21:38:B")) + cellOf(c, "21:39:A")) + cellOf(c, "21:39:B"));
}

// The greatest of lines 23 and 25 of the revenue limit and 2400.
Variant revenueLimitFloor(clsCustCalc& c) {
    return Variant(std::max({cellOf(c, "61:23:A"), cellOf(c, "61:25:A"), 2400.0}));
}

// Community day school: line 16 (P-1, P-2) or 19 (Annual) less line 22.
Variant communityDayDifference(clsCustCalc& c) {
    const std::int32_t period = c.GParam.ReportPeriod;
    if (period == 1 || period == 2) return Variant(cellOf(c, "73:16:A") - cellOf(c, "73:22:A"));
    if (period == 3) return Variant(cellOf(c, "73:19:A") - cellOf(c, "73:22:A"));
    return Variant();
}

}  // namespace

void addCellFunctions(CustFunctionMap& map) {
    addCustRows(map, kQuotients, quotient);
    addCustRows(map, kFloors, floorOfProduct);
    addCustRows(map, kSizes, sizeTest);
    addCustRows(map, kTiers, tier);
    addCustRows(map, kGreatest, greatest);
    addCustFunction(map, "S_13_A", countyPers);
    addCustFunction(map, "S_35_1_A", adultEdFactor);
    addCustFunction(map, "S_35_2_A", adultEdLessOne);
    addCustFunction(map, "S_35_4_A", adultEdAda);
    addCustFunction(map, "S_61_4_A", revenueLimitFloor);
    addCustFunction(map, "S_73_8_A", communityDayDifference);
}

}  // namespace pd
