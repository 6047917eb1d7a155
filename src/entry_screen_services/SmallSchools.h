#pragma once
// The district attendance totals that the necessary small school forms check
// their schools' ADA against: sums of the district's ATT_SD row for the year,
// period and district of the global session context (never a window's copy).
//
// Nothing is trapped here: a failed query (a missing table or column) raises
// VbError to the caller, whose own error trap reports it.

namespace pd {

// Elementary ADA: kindergarten, grades 1-3, 4-6, 7-8, opportunity, home and
// hospital, special day class and its extended year.
double GetElementaryTotalADA();
// Continuation high school ADA (HIGH_REGSCHL_CONT alone).
double GetContinuationTotalADA();
// High school ADA: grades 9-12, opportunity, home and hospital, special day
// class and its extended year.
double GetHighSchoolTotalADA();

}  // namespace pd
