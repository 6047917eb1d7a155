-- The program group of each entry form for the certified export: the kind of
-- LEA whose form it is (2 county office, 3 school district, 4 charter school,
-- 5 SELPA), from the form's entry-screen marks. A form that is an entry screen
-- of both the county office and the districts is a district program (the
-- export also takes it for the county office). Worksheets keep their value.
UPDATE QTV_TRUV_FORMS SET program_type = CASE
    WHEN SELPA = 'Y' THEN 5
    WHEN CHARTER = 'Y' THEN 4
    WHEN SCHD = 'Y' THEN 3
    WHEN COE = 'Y' THEN 2
    ELSE program_type END;
