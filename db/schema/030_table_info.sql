-- The forms' cell map: one row per cell of a form page. A cell is addressed by
-- the form (page) number, the line number (which may carry a decimal part, as
-- in line 1.1) and the column letter; the row names the table and column that
-- hold the cell's value and, for a computed cell, its formula. A cell may have
-- more than one row, so the table has no primary key. The formula column is
-- declared LONGTEXT (a long text like MEMO) so that SQLite keeps a formula that
-- looks like a number as the text it is.
CREATE TABLE TABLE_INFO (
    table_name  TEXT(64) COLLATE NOCASE,
    field_name  TEXT(64) COLLATE NOCASE,
    Page_No     LONG,
    Line_No     DOUBLE,
    Column_No   TEXT(5) COLLATE NOCASE,
    line_name   TEXT(255) COLLATE NOCASE,
    caption     TEXT(255) COLLATE NOCASE,
    CT_Fields   LONGTEXT COLLATE NOCASE,
    LINE_ORDER  LONG
);

CREATE INDEX IX_TABLE_INFO_CELL ON TABLE_INFO (Page_No, Line_No, Column_No);
CREATE INDEX IX_TABLE_INFO_FIELD ON TABLE_INFO (table_name, field_name);
