-- Property tax partner lists, shipped with the database and only read by the
-- tax forms' pick lists. Each row pairs a county (county_id) with a location
-- county (loc_county_id) between which property taxes pass:
--   taxcoe   county offices' taxes disbursed (periods 1 and 2), by county_id;
--   taxcoe1  county offices' taxes received (period 3), by loc_county_id;
--   taxsd2   counties of the districts' taxes, by either county;
--   taxsd    the districts of another county that share taxes with a location
--            county.
-- county_name names the county the list offers.
CREATE TABLE taxcoe (
    county_id      LONG NOT NULL,
    loc_county_id  LONG NOT NULL,
    county_name    TEXT(100) COLLATE NOCASE
);
CREATE UNIQUE INDEX UX_taxcoe ON taxcoe (county_id, loc_county_id);

CREATE TABLE taxcoe1 (
    county_id      LONG NOT NULL,
    loc_county_id  LONG NOT NULL,
    county_name    TEXT(100) COLLATE NOCASE
);
CREATE UNIQUE INDEX UX_taxcoe1 ON taxcoe1 (county_id, loc_county_id);

CREATE TABLE taxsd (
    county_id             LONG NOT NULL,
    loc_county_id         LONG NOT NULL,
    county_name           TEXT(100) COLLATE NOCASE,
    SCHOOL_DISTRICT_ID    LONG NOT NULL,
    SCHOOL_DISTRICT_NAME  TEXT(100) COLLATE NOCASE
);
CREATE UNIQUE INDEX UX_taxsd ON taxsd (county_id, loc_county_id, SCHOOL_DISTRICT_ID);

CREATE TABLE taxsd2 (
    county_id      LONG NOT NULL,
    loc_county_id  LONG NOT NULL,
    county_name    TEXT(100) COLLATE NOCASE
);
CREATE UNIQUE INDEX UX_taxsd2 ON taxsd2 (county_id, loc_county_id);
