#pragma once
// Where a caller's row set stands, so a server can move through the rows and put
// them back: the 1-based ordinal of the current row, -1 before the first row, -2
// after the last, 0 when the row set is empty. RestorePosition moves from the
// first row forward by the ordinal less one; it does nothing for 0 or an empty set.

#include "platform/db/Recordset.h"

namespace pd::srv {

inline bool IsEmpty(const db::Recordset& rs) { return rs.BOF() && rs.EOF(); }

inline long SavePosition(const db::Recordset& rs) {
    if (IsEmpty(rs)) return 0;
    return rs.absolutePosition();
}

inline void RestorePosition(db::Recordset& rs, long saved) {
    if (saved == 0 || IsEmpty(rs)) return;
    if (saved == -1) {
        rs.moveFirst();
        rs.movePrevious();
    } else if (saved == -2) {
        rs.moveLast();
        rs.moveNext();
    } else {
        rs.moveFirst();
        if (saved > 1) rs.move(saved - 1);
    }
}

}  // namespace pd::srv
