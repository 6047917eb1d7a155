#pragma once
// Which rows of the charter block grant's table (ATT_CS_BG_U, which holds the
// rows of form 43 and of form 45) each figure over it adds: conditions over
// the table's own columns, for a WHERE clause, and what each row adds. The one rule of it: the
// district worksheet's block grant lines and the edit check's sums of the
// same lines read it here, so that the two add the same rows.

namespace pd::blockgrant {

// The ADA each of those rows adds: its resident elementary and high school
// ADA, an empty box counting 0 (a row with one box empty still adds the other).
inline constexpr const char* kResidentAda = "coalesce(RES_ELEM_ADA_TOT, 0) + coalesce(RES_HIGH_ADA_TOT, 0)";

// Form 43's rows: the block grant of an elementary or high school district.
inline constexpr const char* kForm43Rows = "FORM_NO = 43";
// Form 45's resident rows (type 1): a unified district's own pupils.
inline constexpr const char* kUnifiedResidentRows = "FORM_NO = 45 AND TYPE = 1";
// Form 45's non-resident rows (type 11).
inline constexpr const char* kUnifiedNonResidentRows = "FORM_NO = 45 AND TYPE = 11";

// The county office charter block grant (form 49, its catalog name), whose
// rows of the county the district worksheet's A-25, the edit check's sum of
// it, the batch's log and the worksheet's printout read: the rows of the
// county office's charter schools, each other row named as left out.
inline constexpr const char* kCountyOfficeForm = "ATTCSBGCOE";
// The ADA each of its rows adds (A-25 and the edit check's sum of it): its
// elementary and high school totals, an empty box counting 0.
inline constexpr const char* kCountyOfficeAda = "coalesce(ADATotalsElementary, 0) + coalesce(ADATotalshigh, 0)";
inline constexpr const char* kCountyOfficeLine = "A-25";

}  // namespace pd::blockgrant
