// The necessary small school ADA rule, one procedure over the three forms, run
// through the validation library: the schools' ADA against the district's
// matching attendance lines, an empty cell on either side counting as 0.

#include "servers_fixture.h"

#include <gtest/gtest.h>

using namespace pd;

namespace {

// Fixture for a rule that compares two tables: the schools' rows are passed in as the form, while
// the district's attendance row has to be found in the database.
class SmallSchoolRulesTest : public test::ServersTest {
protected:
    // Adds no catalog rows, as these tests look only at the field names of the findings and not at
    // form numbers.
    SmallSchoolRulesTest() : ServersTestOn({"200_att_sd.sql", "320_brl_sd_small_school_ada.sql"}) {}

    // The district's attendance row (none when district is empty) and the
    // schools' ADA; returns the FieldName of each finding.
    QStringList check(const char* table, const char* adaColumn, const std::vector<std::pair<const char*, Variant>>& district,
                      const std::vector<Variant>& schools) {
        // Both tables are emptied for each case; a district row left from an earlier case would
        // spoil the cases that expect none.
        conn.execute("DELETE FROM ATT_SD");
        conn.execute(QStringLiteral("DELETE FROM %1").arg(table));
        if (!district.empty()) {
            // The district row has school 0 and shares its other keys with the school rows below.
            // Lines that are not set afterwards count as 0.
            conn.execute("INSERT INTO ATT_SD (FISCAL_YEAR, PERIOD_ID, COUNTY_ID, SCHOOL_DISTRICT_ID, SCHOOL_ID) "
                         "VALUES (2002, 2, 99, 99203, 0)");
            for (const auto& [column, value] : district)
                conn.execute(QStringLiteral("UPDATE ATT_SD SET %1 = ?").arg(column), {value});
        }
        // Raised before each insert, so the schools get 9900031, 9900032 and so on, and no two
        // rows share a key.
        int school = 9900030;
        for (const Variant& ada : schools)
            conn.execute(QStringLiteral("INSERT INTO %1 (FISCAL_YEAR, PERIOD_ID, COUNTY_ID, SCHOOL_DISTRICT_ID, SCHOOL_ID, "
                                        "%2) VALUES (2002, 2, 99, 99203, ?, ?)").arg(table, adaColumn),
                         {Variant(++school), ada});
        db::Recordset rows;
        rows.open(QStringLiteral("SELECT * FROM %1 ORDER BY SCHOOL_ID").arg(table), conn);
        rows.disconnect();
        // The form holds only the schools' table and no parameters are passed, so the district's
        // lines must already be stored when this call is made.
        auto errors = validation->Validate(table, rows, nullptr);
        QStringList out;
        // Guards against a missing set as well as an empty one before moving to the first row.
        if (errors && !(errors->BOF() && errors->EOF()))
            for (errors->moveFirst(); !errors->EOF(); errors->moveNext()) out << errors->value("FieldName").toString();
        return out;
    }
};

// It is the sum over the schools that counts: 30 and 10.01 are each below the district's 40, but
// together they make 40.01 and the rule fires.
TEST_F(SmallSchoolRulesTest, SchoolsAdaMayNotExceedTheDistrictsLines) {
    const Variant null = Variant::null();
    struct Case {
        const char* what;
        const char* table;
        const char* ada;
        std::vector<std::pair<const char*, Variant>> district;
        std::vector<Variant> schools;
        bool fires;
    };
    // Equality passes: 40 + 20.5 = 60.5 against 30 + 30.5. For continuation schools 15 + 5.5 =
    // 20.5 exceeds the 20 of their own line, and the 500 on the grade 9 to 12 line does not help.
    const std::vector<Case> cases = {
        {"elementary equal", "BRL_SD_NSES_ADA", "ELEM_ADA_GRADEK8", {{"ELEM_REGSCHL_KINDER", 40}, {"ELEM_SP_EDU_SP_DAY_CLASS", 20.5}},
         {Variant(30.0), Variant(30.5)}, false},
        {"elementary above", "BRL_SD_NSES_ADA", "ELEM_ADA_GRADEK8", {{"ELEM_REGSCHL_KINDER", 40}}, {Variant(30.0), Variant(10.01)}, true},
        {"an empty district line counts 0", "BRL_SD_NSES_ADA", "ELEM_ADA_GRADEK8",
         {{"ELEM_REGSCHL_KINDER", 40}, {"ELEM_REGSCHL_OPP", null}}, {Variant(41.0)}, true},
        {"an empty school counts 0", "BRL_SD_NSES_ADA", "ELEM_ADA_GRADEK8", {{"ELEM_REGSCHL_KINDER", 40}},
         {null, Variant(41.0)}, true},
        {"no district row: 0", "BRL_SD_NSES_ADA", "ELEM_ADA_GRADEK8", {}, {Variant(0.5)}, true},
        {"no district row, no ADA", "BRL_SD_NSES_ADA", "ELEM_ADA_GRADEK8", {}, {Variant(0.0)}, false},
        {"high school lines", "BRL_SD_NSHS_ADA", "HIGH_ADA_GRADE9TO12",
         {{"HIGH_REGSCHL_GRADE9TO12", 100}, {"HIGH_EXT_YEAR_SP_EDU_DAY_CLASS", 5}}, {Variant(105.0)}, false},
        {"continuation takes line A-6 alone", "BRL_SD_NSCHS_ADA", "HIGH_ADA",
         {{"HIGH_REGSCHL_CONT", 20}, {"HIGH_REGSCHL_GRADE9TO12", 500}}, {Variant(15.0), Variant(5.5)}, true},
    };
    // A firing case gives one finding for the whole form, named after the ADA column, even when it
    // has two schools.
    for (const Case& c : cases)
        EXPECT_EQ(check(c.table, c.ada, c.district, c.schools),
                  c.fires ? QStringList{QString::fromLatin1(c.ada)} : QStringList{})
            << c.what;
    // No rows: no finding, nothing read.
    EXPECT_EQ(check("BRL_SD_NSES_ADA", "ELEM_ADA_GRADEK8", {}, {}), QStringList{});
}

}  // namespace
