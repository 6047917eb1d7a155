#pragma once
// The printed charter school, necessary small school and basic aid
// revenue-limit forms, drawn from their pages' declarations on the printed
// revenue-limit layout (page header and footer of every printed form). The
// necessary small school form prints every row of the district, of all three
// types, in type and school order, each under its school (id and name from its
// directory row) and type; the basic aid form prints every district of
// residence in residence order under its county and district.

#include "forms/district_county_revenue_limit/rptRevenueLimit.h"

#include <memory>

namespace pd {

std::unique_ptr<FormReport> rptCharterRevenueLimitK12();
std::unique_ptr<FormReport> rptDistSchlLimitK12();
std::unique_ptr<FormReport> rptBasicAid();

// The name of a necessary small school type (1, 2, 3); "" for another value.
QString smallSchoolTypeName(const Variant& type);

}  // namespace pd
