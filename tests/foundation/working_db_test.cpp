// The working database made from db/schema and db/data: its tables, keys and
// column types as the program reads them, and the coherence of the demo county.
#include "TestSupport.h"
#include "WorkingDbFixture.h"

#include "platform/db/Catalog.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"

#include <gtest/gtest.h>

#include <memory>

using namespace pd;
using namespace pd::db;

namespace {

class WorkingDb : public test::WorkingDbTest {};

TEST_F(WorkingDb, TablesAndKeysAsTheProgramReadsThem) {
    Catalog cat(&conn);
    for (const char* t : {"OVM_LEAS", "CONTACTS", "TABLE_INFO", "EXPORT_FILE_INFO",
                          "ImportContactInfo", "QTV_TRUV_FORMS"})
        EXPECT_TRUE(cat.hasTable(t)) << t;
    // Callers name tables in any letter case.
    EXPECT_TRUE(cat.hasTable("ovm_leas"));
    EXPECT_TRUE(cat.hasTable("IMPORTCONTACTINFO"));

    EXPECT_EQ(cat.primaryKey("OVM_LEAS"),
              QStringList({"FISCAL_YEAR", "COUNTY_ID", "SCHOOL_DISTRICT_ID", "SCHOOL_ID"}));
    EXPECT_EQ(cat.primaryKey("QTV_TRUV_FORMS"), QStringList({"FORM_NO"}));
    EXPECT_EQ(cat.primaryKey("CONTACTS"), QStringList({"id"}));
    EXPECT_TRUE(cat.primaryKey("TABLE_INFO").isEmpty());
}

TEST_F(WorkingDb, ColumnsThatOtherPartsReadExist) {
    Catalog cat(&conn);
    const struct { const char* table; QStringList cols; } cases[] = {
        {"OVM_LEAS",
         {"COUNTY_NAME", "SCHOOL_DISTRICT_NAME", "SCHOOL_NAME", "LEA_TYPE", "STAT_TYPE",
          "DISTRICT_TYPE", "SCHL_TYPE", "LOWEST_GRADE", "HIGHEST_GRADE", "CHARTER_ID",
          "CHARTER_TYPE", "CharterFundingType", "CS_BA_CHARTER_FILL_BY_DIST", "IS_BASIC_AID",
          "is_basic_aid_CHOICE", "SMALL_DISTRICT", "AllCharterDistrict", "ROCP", "ROCP_TYPE",
          "ROCP_SMALL", "ExceptionAttCoe", "EXCEPTION_ATT_SUPP", "EXCEPTION_ATT_SUPP_LIST",
          "EXCEPTION_SD_2501", "EXCEPTION_SD_SCH_2501", "ExceptionERAF", "ExceptionSplRLAdj",
          "AdultEdCOEParticipation", "HighRiskYouth", "selpaTax", "selpaada", "taxSlpExp",
          "InfantProgram", "NSSelpa", "SELPA_AU_REGION", "SELPA_DISTRICTREGION", "AU_COUNTY",
          "SELECTED", "PY_LEA_CORRECTED"}},
        {"TABLE_INFO",
         {"table_name", "field_name", "Page_No", "Line_No", "Column_No", "line_name", "caption",
          "CT_Fields", "LINE_ORDER"}},
        {"QTV_TRUV_FORMS",
         {"FORM_NAME", "FORM_DISPLAY_NAME", "FORM_TITLE1", "CATEGORY", "COE", "SCHD", "CHARTER",
          "SELPA", "FY_2002", "REPORTING_PERIOD", "SELECTED", "program_type"}},
    };
    for (const auto& c : cases) {
        QStringList have;
        for (const ColumnInfo& col : cat.columns(c.table)) have << col.name;
        for (const QString& col : c.cols) EXPECT_TRUE(have.contains(col)) << c.table << "." << col.toStdString();
    }

    // The export writes EXPORT_FILE_INFO by position: exactly these columns in this order.
    QStringList exportCols;
    for (const ColumnInfo& col : cat.columns("EXPORT_FILE_INFO")) exportCols << col.name;
    EXPECT_EQ(exportCols, QStringList({"FORM_GROUP_NAME", "FISCAL_YEAR", "PERIOD_ID", "COUNTY_ID",
                                       "SCHOOL_DISTRICT_ID", "SCHOOL_ID", "SCHOOL_NAME",
                                       "SCHOOL_DISTRICT_NAME", "CERTIFICATE", "CERTIFIED_DATE",
                                       "CONTACT", "PHONE", "FAX", "EMAIL", "IMPORTED"}));
}

TEST_F(WorkingDb, ColumnTypesMapToTheTypesTheProgramExpects) {
    Catalog cat(&conn);
    const struct { const char* table; const char* col; int type; } cases[] = {
        {"CONTACTS", "id", adType::Integer},
        {"CONTACTS", "USER_GROUP", adType::SmallInt},
        {"CONTACTS", "FISCAL_YEAR", adType::SmallInt},
        {"CONTACTS", "PHONE", adType::VarWChar},
        {"OVM_LEAS", "SCHOOL_ID", adType::Integer},
        {"OVM_LEAS", "HighRiskYouth", adType::SmallInt},
        {"OVM_LEAS", "SELECTED", adType::VarWChar},
        {"TABLE_INFO", "Line_No", adType::Double},
        {"TABLE_INFO", "CT_Fields", adType::LongVarWChar},
        {"EXPORT_FILE_INFO", "CERTIFIED_DATE", adType::Date},
        {"EXPORT_FILE_INFO", "CERTIFICATE", adType::Integer},
    };
    for (const auto& c : cases) EXPECT_EQ(cat.column(c.table, c.col).type, c.type) << c.table << "." << c.col;
    EXPECT_TRUE(cat.column("CONTACTS", "id").autoIncrement);
    EXPECT_EQ(cat.column("CONTACTS", "PHONE").definedSize, 20);
}

TEST_F(WorkingDb, DemoCountyIsCoherent) {
    // Exactly one open county office per county that has districts or
    // schools; the neighbouring county shows only the SELPA AU of another
    // region that the demo SELPA's transfers go to and come from.
    EXPECT_EQ(count("SELECT COUNT(*) FROM (SELECT COUNTY_ID FROM OVM_LEAS WHERE FISCAL_YEAR = 2002 "
                    "GROUP BY COUNTY_ID HAVING SUM(CASE WHEN LEA_TYPE = 2 AND STAT_TYPE = 'OPEN' "
                    "THEN 1 ELSE 0 END) <> 1 AND SUM(CASE WHEN LEA_TYPE <> 5 THEN 1 ELSE 0 END) > 0)"),
              0);
    EXPECT_EQ(count("SELECT COUNT(*) FROM OVM_LEAS WHERE LEA_TYPE = 2 AND SCHOOL_ID <> 0"), 0);

    // The three kinds of district, charter schools (each of a charter type and a
    // funding type), ordinary schools, a SELPA. Which kinds the demo holds is
    // checked in detail with the reference tables.
    for (const char* type : {"ELEMENTARY", "HIGH", "UNIFIED"})
        EXPECT_GE(count("SELECT COUNT(*) FROM OVM_LEAS WHERE LEA_TYPE = 3 AND STAT_TYPE = 'OPEN' "
                        "AND SCHOOL_ID = 0 AND DISTRICT_TYPE = ?", {Variant(type)}),
                  1) << type;
    EXPECT_EQ(count("SELECT COUNT(*) FROM OVM_LEAS WHERE LEA_TYPE = 4 AND CHARTER_ID = 'Y' "
                    "AND (CHARTER_TYPE NOT BETWEEN 1 AND 6 OR CharterFundingType IS NULL)"),
              0);
    EXPECT_GE(count("SELECT COUNT(*) FROM OVM_LEAS WHERE LEA_TYPE = 4 AND CHARTER_ID = 'N'"), 1);
    EXPECT_EQ(count("SELECT COUNT(*) FROM OVM_LEAS WHERE CHARTER_ID = 'Y' AND LEA_TYPE <> 4"), 0);
    // Every school lies in an open district or county office of its county.
    EXPECT_EQ(count("SELECT COUNT(*) FROM OVM_LEAS s WHERE s.LEA_TYPE = 4 AND NOT EXISTS "
                    "(SELECT 1 FROM OVM_LEAS d WHERE d.FISCAL_YEAR = s.FISCAL_YEAR AND "
                    "d.COUNTY_ID = s.COUNTY_ID AND d.SCHOOL_DISTRICT_ID = s.SCHOOL_DISTRICT_ID "
                    "AND d.SCHOOL_ID = 0 AND d.LEA_TYPE IN (2, 3) AND d.STAT_TYPE = 'OPEN')"),
              0);
    // The SELPA's region ties the county office and the open districts to it.
    EXPECT_EQ(count("SELECT COUNT(*) FROM OVM_LEAS WHERE LEA_TYPE = 5 AND STAT_TYPE = 'OPEN' "
                    "AND SELPA_AU_REGION = SELPA_DISTRICTREGION AND COUNTY_ID = 99"),
              1);
    EXPECT_EQ(count("SELECT COUNT(*) FROM OVM_LEAS WHERE LEA_TYPE = 5 AND STAT_TYPE = 'OPEN' "
                    "AND SELPA_AU_REGION = SELPA_DISTRICTREGION AND COUNTY_ID <> 99"),
              1);
    EXPECT_EQ(count("SELECT COUNT(*) FROM OVM_LEAS l JOIN OVM_LEAS s ON s.LEA_TYPE = 5 AND "
                    "s.SELPA_AU_REGION = l.SELPA_AU_REGION WHERE l.LEA_TYPE IN (2, 3) "
                    "AND l.STAT_TYPE = 'OPEN' AND l.SELPA_DISTRICTREGION IS NOT NULL"),
              4);

    // The closed district is in the directory, but a list of open districts leaves it out.
    EXPECT_EQ(count("SELECT COUNT(*) FROM OVM_LEAS WHERE LEA_TYPE = 3 AND STAT_TYPE = 'CLOSED'"), 1);
    EXPECT_EQ(count("SELECT COUNT(*) FROM OVM_LEAS WHERE LEA_TYPE = 3"), 4);
    EXPECT_EQ(count("SELECT COUNT(*) FROM OVM_LEAS WHERE LEA_TYPE = 3 AND STAT_TYPE = 'OPEN' "
                    "AND FISCAL_YEAR = 2002 AND COUNTY_ID = 99"),
              3);

    // Marks start cleared; every flag is filled with -1 or 0.
    EXPECT_EQ(count("SELECT COUNT(*) FROM OVM_LEAS WHERE SELECTED IS NOT 'No' "
                    "OR PY_LEA_CORRECTED IS NOT 'No'"),
              0);
    EXPECT_EQ(count("SELECT COUNT(*) FROM OVM_LEAS WHERE "
                    "HighRiskYouth NOT IN (-1, 0) OR IS_BASIC_AID NOT IN (-1, 0) OR "
                    "CS_BA_CHARTER_FILL_BY_DIST NOT IN (-1, 0) OR InfantProgram NOT IN (-1, 0) OR "
                    "EXCEPTION_ATT_SUPP_LIST NOT IN (-1, 0) OR selpaTax NOT IN (-1, 0) OR "
                    "HighRiskYouth IS NULL OR CS_BA_CHARTER_FILL_BY_DIST IS NULL"),
              0);
}

TEST_F(WorkingDb, DemoContactsCanLogOn) {
    EXPECT_EQ(count("SELECT COUNT(*) FROM CONTACTS WHERE USER_GROUP NOT IN (2, 3, 4, 5, 7) "
                    "OR USER_GROUP IS NULL"),
              0);
    for (int group : {2, 3, 4, 5, 7})
        EXPECT_GE(count("SELECT COUNT(*) FROM CONTACTS WHERE USER_GROUP = ?", {Variant(group)}), 1) << group;

    // Phones are bare digits: ten, plus up to four of extension; faxes ten or none.
    Recordset rs;
    rs.open("SELECT CONTACT, PHONE, FAX FROM CONTACTS", conn);
    for (rs.moveFirst(); !rs.EOF(); rs.moveNext()) {
        const QString phone = rs.value("PHONE").toString();
        const QString fax = vb::strOrEmpty(rs.value("FAX"));
        const QString who = rs.value("CONTACT").toString();
        EXPECT_TRUE(phone.length() >= 10 && phone.length() <= 14) << who.toStdString();
        EXPECT_TRUE(fax.isEmpty() || fax.length() == 10) << who.toStdString();
        for (QChar c : phone + fax) EXPECT_TRUE(c.isDigit()) << who.toStdString();
    }

    // Every contact's LEA is an open row of the directory (the logon joins on the county
    // and reads the district's and school's names).
    EXPECT_EQ(count("SELECT COUNT(*) FROM CONTACTS c WHERE NOT EXISTS (SELECT 1 FROM OVM_LEAS l "
                    "WHERE l.COUNTY_ID = c.COUNTY_ID AND l.SCHOOL_DISTRICT_ID = c.SCHOOL_DISTRICT_ID "
                    "AND l.SCHOOL_ID = c.SCHOOL_ID AND l.STAT_TYPE = 'OPEN')"),
              0);
    // A charter school contact names a charter school; the others the LEA itself.
    EXPECT_EQ(count("SELECT COUNT(*) FROM CONTACTS c JOIN OVM_LEAS l ON l.SCHOOL_ID = c.SCHOOL_ID "
                    "AND l.SCHOOL_DISTRICT_ID = c.SCHOOL_DISTRICT_ID WHERE c.USER_GROUP = 4 "
                    "AND l.CHARTER_ID <> 'Y'"),
              0);
    EXPECT_EQ(count("SELECT COUNT(*) FROM CONTACTS WHERE USER_GROUP <> 4 AND SCHOOL_ID <> 0"), 0);
}

TEST_F(WorkingDb, TextLookupsIgnoreCaseAndNewContactsGetNewIds) {
    EXPECT_EQ(count("SELECT COUNT(*) FROM CONTACTS WHERE CONTACT = ?", {Variant("MARLA QUENBY")}), 1);
    EXPECT_EQ(count("SELECT COUNT(*) FROM OVM_LEAS WHERE STAT_TYPE = 'open' AND CHARTER_ID = 'y'"),
              count("SELECT COUNT(*) FROM OVM_LEAS WHERE STAT_TYPE = 'OPEN' AND CHARTER_ID = 'Y'"));
    EXPECT_GE(count("SELECT COUNT(*) FROM OVM_LEAS WHERE STAT_TYPE = 'open' AND CHARTER_ID = 'y'"), 1);

    const long before = count("SELECT MAX(id) FROM CONTACTS");
    Transaction t(conn);
    conn.execute("INSERT INTO CONTACTS (CONTACT, USER_GROUP, COUNTY_ID, SCHOOL_DISTRICT_ID, "
                 "SCHOOL_ID, PHONE, FAX, EMAIL, FISCAL_YEAR) VALUES (?, 3, 99, 99201, 0, ?, '', '', 2002)",
                 {Variant("Zed O'Malley"), Variant("8005550199")});
    EXPECT_GT(count("SELECT id FROM CONTACTS WHERE CONTACT = ?", {Variant("zed o'malley")}), before);
    // A bare-digit phone stays text (no leading zero or digit run turned into a number).
    EXPECT_EQ(conn.scalar("SELECT typeof(PHONE) FROM CONTACTS WHERE CONTACT = ?",
                          {Variant("Zed O'Malley")}).toString(),
              "text");
    // rolled back with t
}

TEST(WorkingDbSchema, ScriptsRunOnAnEmptyDatabaseWithoutData) {
    test::TempDir dir;
    const QString path = dir.file("schema_only.db");
    test::buildWorkingDb(path, false);
    Connection c;
    c.open(test::connectionStringFor(path));
    EXPECT_TRUE(Catalog(&c).hasTable("QTV_TRUV_FORMS"));
    EXPECT_EQ(c.scalar("SELECT COUNT(*) FROM OVM_LEAS").toLong(), 0);
    // The main window's unload clears the program marks of the catalog.
    EXPECT_EQ(c.execute("UPDATE QTV_TRUV_FORMS SET SELECTED = 'No'"), 0);
    c.close();
}

}  // namespace
