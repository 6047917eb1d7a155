-- The edit check's rule table, its messages and the error log.
--
-- TABLE_EC: the rules of a form cell, in Check_Order. Error_Check names the
-- rule kind; the Param columns hold the rule's parameters (numbers, cell
-- references or formulas, by kind), kept as the text they are.
CREATE TABLE TABLE_EC (
    Table_Name    TEXT(64) COLLATE NOCASE,
    Field_Name    TEXT(64) COLLATE NOCASE,
    page_no       LONG,
    line_no       DOUBLE,
    column_no     TEXT(5) COLLATE NOCASE,
    Check_Order   LONG,
    Error_Check   TEXT(70) COLLATE NOCASE,
    Param1        LONGTEXT,
    Param2        LONGTEXT,
    Param3        LONGTEXT,
    Param4        LONGTEXT,
    Param5        LONGTEXT,
    Param6        LONGTEXT,
    Param7        LONGTEXT,
    Param8        LONGTEXT,
    Error_Msg_No  LONG
);

CREATE INDEX IX_TABLE_EC_FIELD ON TABLE_EC (Table_Name, Field_Name, Check_Order);
CREATE INDEX IX_TABLE_EC_CELL ON TABLE_EC (page_no, line_no, column_no);

-- ERROR_MSGS: the message of a rule by number, with its remedy (may be empty).
CREATE TABLE ERROR_MSGS (
    Error_Msg_No  LONG NOT NULL PRIMARY KEY,
    ERROR_MSG     MEMO,
    Remedy        MEMO
);

-- Error_LOG: one row per finding of the edit checks, kept per table, LEA,
-- fiscal year and period until that table is checked again for the same LEA,
-- year and period. The columns are in this order because the validation
-- road inserts by position. The text columns are wide enough for every row
-- the validation server returns (line names up to 50, field names up to 255)
-- and for the engine's key clauses and descriptions.
CREATE TABLE Error_LOG (
    Fiscal_Year             LONG,
    PERIOD_ID               LONG,
    COUNTY_ID               LONG,
    SCHOOL_DISTRICT_ID      LONG,
    SCHOOL_ID               LONG,
    Table_Name              TEXT(64) COLLATE NOCASE,
    Field_Name              TEXT(255) COLLATE NOCASE,
    Where_Clause            MEMO,
    Error_Check             TEXT(70) COLLATE NOCASE,
    FORM_NO                 LONG,
    TYPE                    LONG,
    ENTITY_ID               LONG,
    LINE_NAME               TEXT(50) COLLATE NOCASE,
    Error_Msg               MEMO,
    Error_Type              TEXT(20) COLLATE NOCASE,
    Where_Clause_Desc       MEMO,
    RES_COUNTY_ID           LONG,
    RES_SCHOOL_DISTRICT_ID  LONG
);

CREATE INDEX IX_Error_LOG_SCOPE ON Error_LOG
    (Table_Name, Fiscal_Year, PERIOD_ID, COUNTY_ID, SCHOOL_DISTRICT_ID, SCHOOL_ID);
