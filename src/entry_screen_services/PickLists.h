#pragma once
// The row sets behind the pick lists of counties, districts, schools, SELPAs and
// ROC/Ps. Each reads the LEA directory OVM_LEAS (two lists of the property tax
// forms also the tax partner tables) with conditions taken from the global
// session context (never a window's copy) and its form number. Only open LEAs
// (STAT_TYPE "OPEN") are listed, except by getSchoolList.
//
// The caller owns what it receives. "Attached" sets stay bound to the shared
// connection; "detached" ones are cut loose. A list that produces nothing comes
// back as a closed set (isOpen() false); the small-school and SELPA lists give
// no set at all (nullptr) when nothing qualifies.
//
// HashedValue (SELPA lists): district id, ":" and school id, each number with a
// leading blank when it is not negative (" 99301: 0"); callers split at the
// colon and trim both parts (splitHashedValue).

#include "platform/db/Recordset.h"
#include "platform/runtime/Variant.h"

#include <QString>
#include <cstdint>

namespace pd {

// Attached; errors ignored. county_id, county of the county offices of the year
// (form 25: only those flagged EXCEPTION_ATT_SUPP_LIST).
db::RecordsetPtr getRS_Counties();

// Detached; errors reported. Partner counties of the property tax form (29, by
// tax type gNewRecMode and period) or the county office of form 30.
db::RecordsetPtr getRS_CountiesForTax();

// Attached; errors ignored. district_id, district, county_id of the county
// given (Null or empty counts as -1; a county that is no number above 0 gives a
// closed set), by the context's form number.
db::RecordsetPtr getRS_Districts(const Variant& countyId);

// Attached; errors reported. school_id, school_name of the context district's
// small elementary schools, small high schools and continuation schools. The
// argument is not used. nullptr when none qualifies.
db::RecordsetPtr getRS_DistrictsHE(const Variant& countyId = Variant());
db::RecordsetPtr getRS_DistrictsNSHS(const Variant& countyId = Variant());
db::RecordsetPtr getRS_DistrictsNSCHS(const Variant& countyId = Variant());

// Attached; errors reported. The members of a SELPA region: SELPA_DISTRICT_ID,
// SELPA_DISTRICT_NAME, SELPA_SCHOOL_ID, HashedValue (withRegions: also
// SELPA_AU_Region, SELPA_DistrictRegion, and only AllocationProgram members).
// nullptr when none qualifies.
db::RecordsetPtr getRS_SELPADistricts(const QString& region, bool withRegions);

// Attached; errors reported. SELPA AUs: SELPA_DISTRICT_ID, SELPA_AU_NAME,
// SELPA_SCHOOL_ID, HashedValue; forms 88 and 89 those of the context's county
// and year, other forms those of regions other than the one given. nullptr
// when none qualifies.
db::RecordsetPtr getRS_SELPAAus(const QString& region);

// Attached; errors ignored. school_district_id, school_district_name of the
// county's ROC/Ps (small: by user group; a county office also gets rocp).
db::RecordsetPtr getRS_ROCPCounties(bool smallRocp);

// Attached; errors ignored. Districts of the property tax (29) and
// miscellaneous funds (30) forms.
db::RecordsetPtr getRS_DistrictsForCOETax(const Variant& countyId);

// Detached; errors ignored. Member districts of a ROC/P for forms 94 and 95.
db::RecordsetPtr getRS_DistrictsForROCP(const QString& rocpId, std::int32_t formNo);

// Detached; errors ignored. Ordinary schools of a district that belong to a ROC/P.
db::RecordsetPtr getRS_SchoolForROCP(const QString& districtId, const QString& rocpId);

// Detached; errors reported (module "modCOE"). school_id, school_name of the
// schools that have rows in the given small-school form table (BRL_SD_NSES_ADA,
// BRL_SD_NSHS_ADA or BRL_SD_NSCHS_ADA) for the context's LEA, year and period.
db::RecordsetPtr getSchoolList(const QString& formTable);

// Splits a HashedValue into district id and school id. False when the text is
// not of that form.
bool splitHashedValue(const QString& key, std::int32_t* districtId, std::int32_t* schoolId);

}  // namespace pd
