-- County community school and special education ADA of the county office's
-- charter schools, by district of residence: for one charter school
-- (SCHOOL_ID), fiscal year and period, one row per district of residence. The
-- residence names are copied from the LEA directory when the row is added.
-- Lines A-1 to A-12, each ADA line followed by its classroom-based part,
-- Elementary column first, then High School; the A-11 and A-12 totals are
-- filled by the calculation when the form is saved. CERT_KEY is the row's
-- certificate key. The key's column order is the form's sort order.
CREATE TABLE AttCoeCHCcSe (
    FISCAL_YEAR                              LONG NOT NULL,
    PERIOD_ID                                LONG NOT NULL,
    COUNTY_ID                                LONG NOT NULL,
    SCHOOL_DISTRICT_ID                       LONG NOT NULL,
    SCHOOL_ID                                LONG NOT NULL DEFAULT 0,
    RES_COUNTY_ID                            LONG NOT NULL,
    RES_SCHOOL_DISTRICT_ID                   LONG NOT NULL,
    ResCountyName                            TEXT(100) COLLATE NOCASE,
    ResSchoolDistName                        TEXT(100) COLLATE NOCASE,
    -- lines A-1 to A-12
    CountyCommunitySchoolsElemantary         DOUBLE,
    ClassCountyCommunitySchoolsElemantary    DOUBLE,
    SpecialDayClassElementary                DOUBLE,
    ClassSpecialDayClassElementary           DOUBLE,
    SpecialDayClassExtendedYearElementary    DOUBLE,
    ClassSpecialDayClassExtendedYearElementary DOUBLE,
    NonPublicSchoolsLicensedChildrenInstitutionElementary DOUBLE,
    ClassNonPublicSchoolsLicensedChildrenInstitutionElementary DOUBLE,
    NonPublicSchoolsLicensedChildrenInstitutionElementaryExtended DOUBLE,
    ClassNPSLCIElementaryExtended            DOUBLE,
    TotalADAElementary                       DOUBLE,
    ClassTotalADAElementary                  DOUBLE,
    CountyCommunitySchoolsHigh               DOUBLE,
    ClassCountyCommunitySchoolsHigh          DOUBLE,
    SpecialDayClassHigh                      DOUBLE,
    ClassSpecialDayClassHigh                 DOUBLE,
    SpecialDayClassExtendedYearHigh          DOUBLE,
    ClassSpecialDayClassExtendedYearHigh     DOUBLE,
    NonPublicSchoolsLicensedChildrenInstitutionHigh DOUBLE,
    ClassNonPublicSchoolsLicensedChildrenInstitutionHigh DOUBLE,
    NonPublicSchoolsLicensedChildrenInstitutionHighExtended DOUBLE,
    ClassNPSLCIHighExtended                  DOUBLE,
    TotalADAHigh                             DOUBLE,
    ClassTotalADAHigh                        DOUBLE,
    CERT_KEY                                 LONG,
    PRIMARY KEY (SCHOOL_DISTRICT_ID, FISCAL_YEAR, COUNTY_ID, PERIOD_ID, RES_COUNTY_ID, RES_SCHOOL_DISTRICT_ID, SCHOOL_ID)
);
