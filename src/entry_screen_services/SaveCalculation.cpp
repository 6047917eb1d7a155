#include "entry_screen_services/SaveCalculation.h"

#include <utility>

namespace pd {

namespace {

StoredRowEngine& storedRowEngine() {
    static StoredRowEngine calculate;
    return calculate;
}

}  // namespace

void setStoredRowEngine(StoredRowEngine calculate) { storedRowEngine() = std::move(calculate); }

bool calculateStoredRowWithEngine(const clsGlobalParam& rowContext, db::Recordset& rows, db::Connection& conn) {
    const StoredRowEngine& calculate = storedRowEngine();
    return calculate && calculate(rowContext, rows, conn);
}

}  // namespace pd
