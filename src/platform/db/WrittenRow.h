#pragma once
// The row a write observer (Connection::setWriteObserver) is told of, while
// it is told: on the observer's thread, during its call.

#include "platform/runtime/Variant.h"

#include <optional>

struct sqlite3;

namespace pd::db {

class WrittenRow {
public:
    // The row's values by the column's place in the table: as they were (an
    // update's or a delete's row) and as they are written (an insert's or an
    // update's row); unset where the write has no such side or column.
    int columns() const;
    std::optional<Variant> before(int column) const;
    std::optional<Variant> after(int column) const;

private:
    friend struct WrittenRowAccess;
    sqlite3* m_handle = nullptr;
    int m_op = 0;
};

// The row the write observer is being told of; nullptr outside its call.
const WrittenRow* rowBeingWritten();

}  // namespace pd::db
