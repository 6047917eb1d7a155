#pragma once
// The AB 602 worksheet of a SELPA administrative unit without its window: the
// twelve inputs written into the SELPA's AB602 row (added when missing) and
// the computed columns filled from the cell map's formulas of the table in
// their line order, all in one transaction.

#include "foundation/clsGlobalParam.h"
#include "platform/db/Connection.h"
#include "platform/runtime/Variant.h"

#include <QString>
#include <array>
#include <cstdint>

namespace pd::batch {

// The sixteen boxes, in their order.
using AB602Inputs = std::array<double, 16>;

// The AB602 column each box is stored in (empty: the four ADA boxes, summed
// into A27, and the total A-5, which is not stored).
const char* AB602ColumnOfBox(int box);   // box 1..16

class AB602Batch {
public:
    // context: a private copy of the session context (year, period, county).
    AB602Batch(db::Connection& conn, const clsGlobalParam& context) : m_conn(conn), m_ctx(context) {}

    // Writes the inputs into the row of one SELPA AU and computes it. Throws
    // on failure, with the database as it was.
    void AB602Process(const QString& MyTable, std::int32_t lngCountyID, std::int32_t lngdistId,
                      std::int32_t lngSchoolId, const AB602Inputs& inputs);

    // The SELPA's stored inputs as box values: the row keeps only the sum of
    // A-1 to A-4 (A27), so A-1 and the total A-5 carry that sum and
    // are 0; an empty column gives 0; false when it has no row.
    bool StoredInputs(std::int32_t lngCountyID, std::int32_t lngdistId, std::int32_t lngSchoolId,
                      AB602Inputs& out) const;

    static QString LogText();

private:
    db::Connection& m_conn;
    clsGlobalParam m_ctx;
};

}  // namespace pd::batch
