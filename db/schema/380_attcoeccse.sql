-- County community school and special education ADA of a county office, by
-- district of residence: for the county office (SCHOOL_ID 0), fiscal year and
-- period, one row per district of residence. The residence names are copied
-- from the LEA directory when the row is added. Lines A-1 to A-6, Elementary
-- column first, then High School; TotalADAElementary and TotalADAHigh (A-6)
-- are filled by the calculation when the form is saved. CERT_KEY is the row's
-- certificate key. The key's column order is the form's sort order.
CREATE TABLE AttCoeCcSe (
    FISCAL_YEAR                              LONG NOT NULL,
    PERIOD_ID                                LONG NOT NULL,
    COUNTY_ID                                LONG NOT NULL,
    SCHOOL_DISTRICT_ID                       LONG NOT NULL,
    SCHOOL_ID                                LONG NOT NULL DEFAULT 0,
    RES_COUNTY_ID                            LONG NOT NULL,
    RES_SCHOOL_DISTRICT_ID                   LONG NOT NULL,
    ResCountyName                            TEXT(100) COLLATE NOCASE,
    ResSchoolDistName                        TEXT(100) COLLATE NOCASE,
    -- lines A-1 to A-6
    CountyCommunitySchoolsElemantary         DOUBLE,
    SpecialDayClassElementary                DOUBLE,
    SpecialDayClassExtendedYearElementary    DOUBLE,
    NonPublicSchoolsLicensedChildrenInstitutionElementary DOUBLE,
    NonPublicSchoolsLicensedChildrenInstitutionElementaryExtended DOUBLE,
    TotalADAElementary                       DOUBLE,
    CountyCommunitySchoolsHigh               DOUBLE,
    SpecialDayClassHigh                      DOUBLE,
    SpecialDayClassExtendedYearHigh          DOUBLE,
    NonPublicSchoolsLicensedChildrenInstitutionHigh DOUBLE,
    NonPublicSchoolsLicensedChildrenInstitutionHighExtended DOUBLE,
    TotalADAHigh                             DOUBLE,
    CERT_KEY                                 LONG,
    PRIMARY KEY (SCHOOL_DISTRICT_ID, FISCAL_YEAR, COUNTY_ID, PERIOD_ID, RES_COUNTY_ID, RES_SCHOOL_DISTRICT_ID, SCHOOL_ID)
);
