-- DEMO DATA. A charter school of the invented demo county 99 to which the
-- charter revenue-limit attendance form (form 41) applies: Lanternfield
-- Charter School (9900013), a locally funded charter school (type 6, funding
-- "N") of Willowbend Unified (99203), with a contact, and its P-2 row of
-- 2002-03 (saved from the window, it becomes the P-2 data that an Annual
-- multi-track form needs). The figures are made up; the totals are those the
-- calculation gives.
INSERT INTO OVM_LEAS (
    FISCAL_YEAR, COUNTY_ID, SCHOOL_DISTRICT_ID, SCHOOL_ID,
    COUNTY_NAME, SCHOOL_DISTRICT_NAME, SCHOOL_NAME,
    LEA_TYPE, STAT_TYPE, DISTRICT_TYPE, SCHL_TYPE, LOWEST_GRADE, HIGHEST_GRADE,
    CHARTER_ID, CHARTER_TYPE, CharterFundingType, CS_BA_CHARTER_FILL_BY_DIST,
    IS_BASIC_AID, is_basic_aid_CHOICE, SMALL_DISTRICT, AllCharterDistrict,
    ROCP, ROCP_TYPE, ROCP_SMALL,
    ExceptionAttCoe, EXCEPTION_ATT_SUPP, EXCEPTION_ATT_SUPP_LIST, EXCEPTION_SD_2501,
    EXCEPTION_SD_SCH_2501, ExceptionERAF, ExceptionSplRLAdj, AdultEdCOEParticipation,
    HighRiskYouth, selpaTax, selpaada, taxSlpExp, InfantProgram, NSSelpa,
    SELPA_AU_REGION, SELPA_DISTRICTREGION, AU_COUNTY,
    SELECTED, PY_LEA_CORRECTED, AllocationProgram)
VALUES
    (2002, 99, 99203, 9900013,
     'Demo County', 'Willowbend Unified School District', 'Lanternfield Charter School',
     4, 'OPEN', 'UNIFIED', 'K-12', 0, 12,
     'Y', 6, 'N', 0,
     0, 0, 0, 0,
     0, 0, 0,
     0, 0, 0, 0,
     0, 0, 0, 0,
     0, 0, 0, 0, 0, 0,
     NULL, NULL, NULL,
     'No', 'No', 0);

INSERT INTO CONTACTS (CONTACT, USER_GROUP, COUNTY_ID, SCHOOL_DISTRICT_ID, SCHOOL_ID, PHONE, FAX, EMAIL, FISCAL_YEAR)
VALUES
    ('Rosalind Quarrey', 4, 99, 99203, 9900013, '8005550143', '8005550149', 'rquarrey@lanternfield.demo.example', 2002);

INSERT INTO ATT_CS_RL (FISCAL_YEAR, PERIOD_ID, COUNTY_ID, SCHOOL_DISTRICT_ID, SCHOOL_ID, Dater, OptionDay,
    ELEM_REGSCHL_KINDER, HIGH_REGSCHL_KINDER, ADAClassEK, ADAClassHK, ELEM_REGSCHL_GRADE1TO3,
    HIGH_REGSCHL_GRADE1TO3, ADAClassE1to3, ADAClassH1to3, ELEM_REGSCHL_GRADE4TO6, HIGH_REGSCHL_GRADE4TO6,
    ADAClassE4to6, ADAClassH4to6, ELEM_REGSCHL_GRADE7TO8, HIGH_REGSCHL_GRADE7TO8, ADAClassE7to8,
    ADAClassH7to8, ELEM_REGSCHL_GRADE9TO12, HIGH_REGSCHL_GRADE9TO12, ADAClassE9to12, ADAClassH9to12,
    ELEM_SP_ED_SP_DAY_CLASS, HIGH_SP_ED_SP_DAY_CLASS, AdaSpEdDayClassE, AdaSpEdDayClassH,
    ELEM_SP_ED_NONPUB_56366, HIGH_SP_ED_NONPUB_56366, AdaSpEdNps56366E, AdaSpEdNps56366H,
    ELEM_SP_ED_NONPUB_56836, HIGH_SP_ED_NONPUB_56836, AdaSpEdNps56836E, AdaSpEdNps56836H, SpDayElem,
    SpDayHigh, ClassA18Elem, ClassA18High, ExtYrNpNSElem, ExtYrNpNSHigh, ClassA20Elem, ClassA20High,
    ExtYrNpNS1Elem, ExtYrNpNS1High, ClassA22Elem, ClassA22High, ELEM_ADA_TOT, HIGH_ADA_TOT, ClassTotElem,
    ClassTotHigh, ELEM_GRADE1TO12_CUM_ENROLL, HIGH_GRADE1TO12_CUM_ENROLL, NRES_ELEM_KINDER, NRES_HIGH_KINDER,
    AdaNonResClassEK, AdaNonResClassHK, NRES_ELEM_GRADE1TO3, NRES_HIGH_GRADE1TO3, AdaNonResClassE1to3,
    AdaNonResClassH1to3, NRES_ELEM_GRADE4TO6, NRES_HIGH_GRADE4TO6, AdaNonResClassE4to6, AdaNonResClassH4to6,
    NRES_ELEM_GRADE7TO8, NRES_HIGH_GRADE7TO8, AdaNonResClassE7to8, AdaNonResClassH7to8, NRES_ELEM_GRADE9TO12,
    NRES_HIGH_GRADE9TO12, AdaNonResClassE9to12, AdaNonResClassH9to12, A36Elem, A36High, A37Elem, A37High,
    A38Elem, A38High, A39Elem, A39High, A40Elem, A40High, A41Elem, A41High, SpDayNRElem, SpDayNRHigh,
    ClassA31Elem, ClassA31High, ExtYrNpNSNRElem, ExtYrNpNSNRHigh, ClassA33Elem, ClassA33High,
    ExtYrNpNS1NRElem, ExtYrNpNS1NRHigh, ClassA35Elem, ClassA35High, NRES_ELEM_ADA_TOT, NRES_HIGH_ADA_TOT,
    ClassTotNRElem, ClassTotNRHigh, NRES_ELEM_GRADE1TO12_ENROLL, NRES_HIGH_GRADE1TO12_ENROLL,
    ELEM_SUMMERSCHL_GRADEK12_CORE, HIGH_SUMMERSCHL_GRADEK12_CORE, ELEM_SUMMERSCHL_GRADE7TO12,
    HIGH_SUMMERSCHL_GRADE7TO12, ELEM_SUMMERSCHL_RET_7TO9, HIGH_SUMMERSCHL_RET_7TO9, ELEM_SUMMERSCHL_RET_2TO6,
    HIGH_SUMMERSCHL_RET_2TO6, G261Elem, G261High, ELEM_SUMMERSCHL_STAR_2TO6, HIGH_SUMMERSCHL_STAR_2TO6,
    G26Star1Elem, G26Star1High, ELEM_SUMMERSCHL_INT_K4, HIGH_SUMMERSCHL_INT_K4, ELEM_SUMMERSCHL_7TO8_INT_PGM,
    HIGH_SUMMERSCHL_7TO8_INT_PGM, ELEM_SUPPL_INS_HR_TOT, HIGH_SUPPL_INS_HR_TOT, NumberOfSchDayST,
    ANumberOfSchDayMT, AKADA, AKClassADA, AG1to3ADA, AG1to3ClassADA, AG4to6ADA, AG4to6ClassADA, AG7to8ADA,
    AG7to8ClassADA, AG9to12ADA, AG9to12ClassADA, BNumberOfSchDayMT, BKADA, BKClassADA, BG1to3ADA,
    BG1to3ClassADA, BG4to6ADA, BG4to6ClassADA, BG7to8ADA, BG7to8ClassADA, BG9to12ADA, BG9to12ClassADA,
    CNumberOfSchDayMT, CKADA, CKClassADA, CG1to3ADA, CG1to3ClassADA, CG4to6ADA, CG4to6ClassADA, CG7to8ADA,
    CG7to8ClassADA, CG9to12ADA, CG9to12ClassADA, DNumberOfSchDayMT, DKADA, DKClassADA, DG1to3ADA,
    DG1to3ClassADA, DG4to6ADA, DG4to6ClassADA, DG7to8ADA, DG7to8ClassADA, DG9to12ADA, DG9to12ClassADA,
    ENumberOfSchDayMT, EKADA, EKClassADA, EG1to3ADA, EG1to3ClassADA, EG4to6ADA, EG4to6ClassADA, EG7to8ADA,
    EG7to8ClassADA, EG9to12ADA, EG9to12ClassADA, CHECKSBEAppWa)
VALUES
    (2002, 2, 99, 99203, 9900013, NULL, 0,
     40.5, 0, 30, 0, 120.25, 0, 100, 0, 95.5, 0, 80, 0, 60, 0, 50, 0, 0, 45, 0, 40, 0, 0, 0, 0, 0, 0, 0, 0, 0,
     0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 316.25, 45, 260, 40, 300, 50, 5, 0, 4, 0, 10, 0, 8, 0, 6, 0,
     5, 0, 3, 0, 2, 0, 0, 2, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 24,
     2, 19, 1, 20, 2, 1200, 300, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1200, 300, 0, 0, 0, 0, 0, 0,
     0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
     0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0);
