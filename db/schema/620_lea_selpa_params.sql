-- SELPA parameters: one row per district (or school) of a SELPA and fiscal
-- year, under the county of the SELPA's administrative unit (AU_county). The
-- row carries the district's names and SELPA regions, its infant program
-- allocations (InAllocTotal is the sum of the four, written when the row is
-- saved), its support services ratios and its prior-year base rates; the
-- infant funding printouts add the state's cost-of-living adjustments to the
-- rates. All values may be Null. LeaSelpaParamsActual, the forecasting copy,
-- is made at run time from this table.
CREATE TABLE LeaSelpaParams (
    AU_county             LONG NOT NULL,
    county_id             LONG,
    school_district_id    LONG NOT NULL,
    school_id             LONG NOT NULL DEFAULT 0,
    fiscal_year           LONG NOT NULL,
    SchoolDistrictName    TEXT(100) COLLATE NOCASE,
    SELPA_DistrictRegion  TEXT(10) COLLATE NOCASE,
    SELPA_AURegion        TEXT(10) COLLATE NOCASE,
    InAllocSDC1           DOUBLE,
    InAllocSDC2           DOUBLE,
    InAllocRs             DOUBLE,
    InAllocDIS            DOUBLE,
    InAllocTotal          DOUBLE,
    SSR                   DOUBLE,
    NSSSR                 DOUBLE,
    SSSR                  DOUBLE,
    SDCrate               DOUBLE,
    RSPrate               DOUBLE,
    DISrate               DOUBLE,
    Aiderate              DOUBLE
);

-- One row per SELPA member (district, and school where a school is a member)
-- and fiscal year; the window lists a scope's rows by region.
CREATE UNIQUE INDEX UX_LeaSelpaParams_KEY ON LeaSelpaParams
    (AU_county, school_district_id, school_id, fiscal_year);
CREATE INDEX IX_LeaSelpaParams_REGION ON LeaSelpaParams
    (fiscal_year, AU_county, SELPA_AURegion, SELPA_DistrictRegion);
