#pragma once
// The necessary small school allowance, the one routine of it: the lines a
// school's worksheet computes and the district's allowances of
// the year and period, which the district revenue limit, the funds
// transfer and the edit check's S_61_1_A and S_61_2_A take. The
// calculation server's worksheets and the edit check both call it, so the
// figure is the same wherever it is read.

#include "foundation/SmallSchoolBands.h"

#include "platform/db/Connection.h"
#include "platform/runtime/Variant.h"

#include <span>
#include <utility>

namespace pd::smallschool {

// What tells the elementary and the high school worksheet apart.
struct Kind {
    const char* worksheet;    // the school's worksheet table
    const char* form;         // the ADA form read for the school
    const char* formAda;      // its ADA column
    const char* priorAda;     // A-1, row column = Preload column
    const char* priorStaff;
    const char* priorAddOn;
    const char* total;
    std::span<const bands::StaffBand> (*bands)();
};
extern const Kind kElementary;
extern const Kind kHigh;

// The column of a school's worksheet that keeps the answer its ADA for
// funding was chosen by: "Yes" the current year's, "No" the prior year's.
inline constexpr const char* kAnswerColumn = "CurrentYearData";

// The amount of the band that holds the staff count and the ADA; 0 when none
// does or either is Null (Empty counts 0).
Variant bandAmount(std::span<const bands::StaffBand> table, const Variant& staff, const Variant& ada);

// Lines of one school: the band's allowance for its staff and the
// ADA used for funding, the prior year's add-on per ADA raised by the COLA
// (a rate, with its decimals) times the ADA (an amount, in cents as it prints;
// an empty ADA counts 0 in it), and their total.
struct Allowance {
    Variant allow, priorAddOn, cola, proration, addOn, total;
};
Allowance allowanceOf(const Kind& kind, const Variant& staff, const Variant& adaForFunding, const Variant& priorAddOn,
                      const Variant& cola);

// The keys of a district's allowances.
struct DistrictKeys {
    Variant fiscalYear, period, county, district;
};

// The district's elementary and high school allowances of the year and
// period: each school on its small school form computed as its worksheet
// computes it, on the ADA that the answer kept with the school's worksheet of
// the period chooses (the form's ADA for Yes, the prior year's for No, as they
// stand now; a worksheet stored before answers were kept says it by its A-5
// against its A-3), the prior year's where no worksheet of the period is
// stored; 0 without a school on a form. A school that is not open, a preload
// value or the COLA missing raises by name.
std::pair<Variant, Variant> districtAllowances(db::Connection& conn, const DistrictKeys& keys);

// The school's open, non-charter row of the year in the LEA directory: its
// name; raises naming the school when there is none.
QString openSchoolName(db::Connection& conn, const Variant& fiscalYear, const Variant& county, const Variant& school);

}  // namespace pd::smallschool
