-- Certification answers: one row per LEA, fiscal year and period with the
-- answers to the four questions asked before a certified export (Qn1 to Qn4:
-- 1 Yes, 0 No; anything else reads as No) and the comment on each answer,
-- stored as typed. The district and school names are those passed when the row
-- was made. The table travels in certified data files.
CREATE TABLE TruvLeaNotes (
    County_id             LONG NOT NULL,
    School_District_id    LONG NOT NULL,
    SCHOOL_ID             LONG NOT NULL DEFAULT 0,
    Fiscal_Year           LONG NOT NULL,
    period_id             LONG NOT NULL,
    SCHOOL_DISTRICT_NAME  TEXT(100) COLLATE NOCASE,
    SCHOOL_NAME           TEXT(100) COLLATE NOCASE,
    Qn1                   LONG,
    Qn2                   LONG,
    Qn3                   LONG,
    Qn4                   LONG,
    Qn1Comments           MEMO,
    Qn2Comments           MEMO,
    Qn3Comments           MEMO,
    Qn4Comments           MEMO
);

CREATE UNIQUE INDEX UX_TruvLeaNotes_LEA ON TruvLeaNotes
    (County_id, School_District_id, SCHOOL_ID, Fiscal_Year, period_id);

-- Certification letter texts: one row per form group (a catalog FORM_NAME) and
-- text variant SNO (2 the county office's letter, 1 any other LEA's), with the
-- letter's title line and body.
CREATE TABLE TRUV_FORM_GROUP_CERT (
    FORM_GROUP    TEXT(64) COLLATE NOCASE NOT NULL,
    SNO           LONG NOT NULL,
    FORM_TITLE1   TEXT(255) COLLATE NOCASE,
    CERT_CONTENT  MEMO
);

CREATE UNIQUE INDEX UX_TRUV_FORM_GROUP_CERT ON TRUV_FORM_GROUP_CERT (FORM_GROUP, SNO);
