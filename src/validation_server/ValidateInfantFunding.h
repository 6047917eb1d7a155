#pragma once
// Rule procedure of the infant funding form (table INFANTFUNDING): the SELPA's
// row against its allocation rows (InfantFundingAllocation) and transfer rows
// (InfantFundingTransfer) of the same keys. In period 1 the allocation rows'
// P1 columns count, in the other periods their P2 columns.
//
//  I1  at least one allocation row
//  I2  the allocations' operated units add up to InOpTotal
//  I3  the allocations' certificated DIS FTE add up to InDTSCert
//  I4  the allocations' classified DIS FTE add up to InDTSClass
//  DIS the allocations' certificated and classified FTE add up to their
//      operated DIS units (line B-6), over all districts
//  I5  units changed (P-1: operated against allocated; later periods: against
//      the period before, or that period has no row) need a justification
//  I6  the allocated units add up to InAllocTotal plus transfers in less
//      transfers out
//
// A Null in a sum or a comparison raises nothing, except a Null transfer
// total, which counts 0. Params are not read. A failure ends in the
// unexpected-error row with the rows found so far.

#include "server_interfaces/ServerInterfaces.h"

#include "platform/db/Recordset.h"

#include <memory>

namespace pd::srv::validation {

inline constexpr const char* kInfantFundingProcedureField = "InfantFunding";

std::unique_ptr<db::Recordset> ValidateInfantFunding(db::Recordset& CurrentValues, const ParamCollection* Params);

}  // namespace pd::srv::validation
