-- Prior-year correction reasons. Code 0 means "no correction" and must exist:
-- every status row carries a code, 0 until a correction is recorded. The other
-- codes run 1, 2, 3 ... without gaps, in the order the correction window lists them.
CREATE TABLE PY_CORRECTION_REASON (
    PY_REASON_CODE  LONG NOT NULL PRIMARY KEY,
    PY_REASON_DESC  TEXT(255)
);
