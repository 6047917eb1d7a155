// The district attendance rules, run through the validation library as the
// program runs them: a clsValidate made by the component loader, form rows read
// from an ATT_SD table built from the schema script.

#include "servers_fixture.h"

#include "validation_server/ErrorRows.h"

#include <gtest/gtest.h>
#include <initializer_list>
#include <utility>

using namespace pd;

namespace {

// kWhere spells this number out as text, so the two must be changed together; the error rows are
// compared with both.
constexpr int kDistrict = 61234;
// Compared letter for letter with Where_Clause and Where_Clause_Description, so the order of the
// keys, the spacing and the mixed-case names are all part of the expectation. addRow() inserts the
// matching keys.
const QString kWhere = QStringLiteral(
    "Fiscal_Year = 2002 AND Period_ID = 2 AND County_ID = 1 AND School_District_ID = 61234 AND School_ID = 0");

// What a rule's error row says, as the form's rule list gives it.
struct Expected {
    const char* lineName;
    // The same line with its number padded to three digits, so that sorting as text keeps line
    // order: D-2 sorts after D-10, but D-002 sorts before D-010.
    const char* lineName2;
    // A for the rules on ELEM_ columns, B for those on HIGH_ columns.
    const char* column;
    // W for rules 1, 2, 9 and 11, which point to a line that may have been left out; E for the
    // rest.
    const char* type;
    // Together with the message this identifies the rule in rulesOf(), so no two entries may share
    // both.
    const char* field;
    const char* caption;
    const char* message;
};

const char* const kCalW1 =
    "ADA for Students Participating in the CALWORKS Program Pursuant to E.C. 33117.5 Included in B-1";
const char* const kCalW2 =
    "ADA for Students Participating in the CALWORKS Program Pursuant to E.C. 33117.5 Included in B-3 and B-4";
const char* const kCum = "Grades 1-12 Cumulative Enrollment Related to the ADA Reported in section A";
const char* const kInd = "ADA For Students on Full-time Independent Study Included in section A";
const char* const kCds = "Community Day School (Divisor 70/135/180)";

// Indexed by rule number (entry 0 unused).
const Expected kRule[] = {
    {},
    {"A-5", "A-005", "B", "W", "HIGH_REGSCHL_GRADE9TO12", "Grades 9 - 12",
     "If you have Continuation Education ADA to report, do so on line A-6"},
    {"A-6", "A-006", "B", "W", "HIGH_REGSCHL_CONT", "Continuation Education",
     "If you have Grades 9-12 ADA to report, do so on line A-5"},
    {"A-12", "A-012", "A", "E", "ELEM_COMM_DAYSCHL", kCds,
     "Elementary Community Day School ADA must be reported on line A-12 to report any ADA and Hours for additional "
     "funding on lines D-6 to D-11"},
    {"A-12", "A-012", "B", "E", "HIGH_COMM_DAYSCHL", kCds,
     "High School Community Day School ADA must be reported on line A-12 to report any ADA and Hours for additional "
     "funding on lines D-6 to D-11"},
    {"B-1", "B-001", "B", "E", "HIGH_REG_OCCU_ADA", "Regional Occupational Centers/Progs ADA (Divisor 85/135/175)",
     "You must have ROC/P ADA on line B-1 to enter CalWorks ADA on line D-2"},
    {"D-1", "D-001", "A", "E", "ELEM_ADA_IND_STUDY", kInd,
     "Line D-1 Elementary Independent Study ADA cannot exceed the sum of ADA reported on lines A-1 to A-4, A-7, A-9 "
     "and A-13"},
    {"D-1", "D-001", "B", "E", "HIGH_ADA_IND_STUDY", kInd,
     "Line D-1 High School Independent Study ADA cannot exceed the sum of ADA reported on lines A-5 to A-7, A-9 and "
     "A-13"},
    {"D-2", "D-002", "B", "E", "HIGH_ADA_CALWORK1", kCalW1, "Line D-2 must be less than or equal to line B-1."},
    {"D-2", "D-002", "B", "W", "HIGH_ADA_CALWORK1", kCalW1, "If you have CalWORKS ADA to report, do so on line D-2"},
    {"D-3", "D-003", "B", "E", "HIGH_ADA_CALWORK2", kCalW2,
     "CalWORKS ADA reported on line D-3 cannot exceed the sum of ADA reported on lines B-3 plus B-4"},
    {"D-3", "D-003", "B", "W", "HIGH_ADA_CALWORK2", kCalW2, "If you have CalWORKS ADA to report, do so on line D-3"},
    {"D-5", "D-005", "A", "E", "ELEM_CUM_ADA_TOT", kCum,
     "Elementary cumulative enrollment on line D-5 must be greater than or equal to the sum of the Elementary ADA on "
     "lines A-2 + A-3 + A-4"},
    {"D-5", "D-005", "B", "E", "HIGH_CUM_ADA_TOT", kCum,
     "High School cumulative enrollment on line D-5 must be greater than or equal to the High School ADA on line A-5"},
    {"D-6", "D-006", "A", "E", "ELEM_COMM_MAND_5TH_HR_ADA", "5th Hour ADA",
     "Elementary 5th hour ADA (D-6 + D-8) cannot exceed ADA on line A-12"},
    {"D-6", "D-006", "B", "E", "HIGH_COMM_MAND_5TH_HR_ADA", "5th Hour ADA",
     "High School 5th hour ADA (D-6 + D-8) cannot exceed ADA on line A-12"},
    {"D-7", "D-007", "A", "E", "ELEM_COMM_MAND_6TH_HR_ADA", "6th Hour ADA",
     "Line D-7 must be less than or equal to line D-6"},
    {"D-7", "D-007", "B", "E", "HIGH_COMM_MAND_6TH_HR_ADA", "6th Hour ADA",
     "Line D-7 must be less than or equal to line D-6"},
    {"D-9", "D-009", "A", "E", "ELEM_COMM_ALL_OTHR_6TH_HR_ADA", "6th Hour ADA",
     "Line D-9 must be less than or equal to D-8"},
    {"D-9", "D-009", "B", "E", "HIGH_COMM_ALL_OTHR_6TH_HR_ADA", "6th Hour ADA",
     "Line D-9 must be less than or equal to line D-8"},
    {"D-10", "D-010", "A", "E", "ELEM_COMM_AFTER_7TH_HR", "Pupil Hours for 7th Hour",
     "6th hour Elementary ADA must be reported on line D-7 or D-9 to report 7th hour pupil hours on line D-10"},
    {"D-10", "D-010", "B", "E", "HIGH_COMM_AFTER_7TH_HR", "Pupil Hours for 7th Hour",
     "6th hour High School ADA must be reported on line D-7 or D-9 to report 7th hour pupil hours on line D-10"},
    {"D-11", "D-011", "A", "E", "ELEM_COMM_AFTER_8TH_HR", "Pupil Hours for 8th Hour",
     "Elementary 7th hour pupil hours must be reported on line D-10 to report 8th hour pupil hours on line D-11."},
    {"D-11", "D-011", "B", "E", "HIGH_COMM_AFTER_8TH_HR", "Pupil Hours for 8th Hour",
     "High School 7th hour pupil hours must be reported on line D-10 to report 8th hour pupil hours on line D-11."},
    {"D-11", "D-011", "A", "E", "ELEM_COMM_AFTER_8TH_HR", "Pupil Hours for 8th Hour",
     "Line D-11 must be less than or equal to line D-10"},
    {"D-11", "D-011", "B", "E", "HIGH_COMM_AFTER_8TH_HR", "Pupil Hours for 8th Hour",
     "Line D-11 must be less than or equal to line D-10"},
};

using Values = std::vector<std::pair<const char*, Variant>>;

// Each test writes ATT_SD rows, reads them back as form rows, runs the validation library on them
// and looks at the error rows. conn and validation come from the base fixture. Single-row cases go
// through validate() and rulesOf(); tests that need two rows, none or a reduced column list call
// addRow() and formRows() themselves.
class AttSdRulesTest : public test::ServersTest {
protected:
    AttSdRulesTest() : ServersTestOn({"200_att_sd.sql"}) {}

    // Adds the district's row with every value 0, then the given values.
    void addRow(int district, const Values& values) {
        db::Transaction t(conn);
        conn.execute("INSERT INTO ATT_SD (FISCAL_YEAR, PERIOD_ID, COUNTY_ID, SCHOOL_DISTRICT_ID, SCHOOL_ID) "
                     "VALUES (2002, 2, 1, ?, 0)",
                     {Variant(district)});
        // Zero and null mean different things to the rules: a null can keep a rule from firing, so
        // a column that a case does not mention must hold 0. The SET list is built from the
        // columns declared DOUBLE, which covers columns added to the schema later and leaves the
        // keys alone.
        QStringList zeros;
        db::Recordset cols;
        cols.open("SELECT name FROM pragma_table_info('ATT_SD') WHERE type = 'DOUBLE'", conn);
        for (; !cols.EOF(); cols.moveNext()) zeros << cols.value("name").toString() + " = 0";
        conn.execute("UPDATE ATT_SD SET " + zeros.join(", ") + " WHERE SCHOOL_DISTRICT_ID = ?", {Variant(district)});
        // Runs after the zeroing so that the given values win. A column name cannot be a bound
        // parameter, so it goes into the statement text, while the value, which may be null, is
        // bound.
        for (const auto& [column, value] : values)
            conn.execute(QStringLiteral("UPDATE ATT_SD SET %1 = ? WHERE SCHOOL_DISTRICT_ID = ?")
                             .arg(QString::fromLatin1(column)),
                         {value, Variant(district)});
        t.commit();
    }

    // The form rows as the entry screen hands them over: the period's rows of
    // the table, disconnected.
    std::unique_ptr<db::Recordset> formRows(const QString& select = QStringLiteral("*")) {
        auto rs = std::make_unique<db::Recordset>();
        // The sort decides which row is first, and the first row is the one the rules are run on.
        rs->open("SELECT " + select + " FROM ATT_SD ORDER BY SCHOOL_DISTRICT_ID", conn);
        rs->disconnect();
        return rs;
    }

    // Empties the table first, so a test can loop through many cases and each one sees a single
    // form row. The table name is passed as "ATT_SD" because rulesOf() expects that exact spelling
    // back.
    std::unique_ptr<db::Recordset> validate(const Values& values) {
        conn.execute("DELETE FROM ATT_SD");
        addRow(kDistrict, values);
        auto rows = formRows();
        return validation->Validate("ATT_SD", *rows, nullptr);
    }

    // The rule numbers of the error rows, checking each row against its rule.
    static std::vector<int> rulesOf(db::Recordset& errors) {
        // The numbers are kept in row order, so comparing the vector checks order and repeats as
        // well as which rules fired. The checks use EXPECT because the fatal ASSERT macros do not
        // compile in a function that returns a value.
        std::vector<int> found;
        if (IsEmptySet(errors)) return found;
        for (errors.moveFirst(); !errors.EOF(); errors.moveNext()) {
            const QString msg = errors.value("Error_Msg").toString();
            const QString field = errors.value("FieldName").toString();
            int rule = 0;
            // Message and field are both needed to tell rules apart. Rules 16 and 17 share a
            // message and differ in field; rules 22 and 24 share ELEM_COMM_AFTER_8TH_HR and differ
            // in message. The bound 25 is the last index of kRule and has to grow with the table.
            for (int i = 1; i <= 25; ++i)
                if (msg == QLatin1String(kRule[i].message) && field == QLatin1String(kRule[i].field)) rule = i;
            EXPECT_NE(rule, 0) << "unknown row: " << msg.toStdString();
            // An unmatched row has already failed the test; it is skipped because entry 0 holds
            // nothing to compare with.
            if (rule == 0) continue;
            const Expected& e = kRule[rule];
            SCOPED_TRACE(rule);
            EXPECT_EQ(errors.value("Line_Name").toString(), QLatin1String(e.lineName));
            EXPECT_EQ(errors.value("Line_Name2").toString(), QLatin1String(e.lineName2));
            EXPECT_EQ(errors.value("Column_No").toString(), QLatin1String(e.column));
            EXPECT_EQ(errors.value("Error_Type").toString(), QLatin1String(e.type));
            EXPECT_EQ(errors.value("Caption").toString(), QLatin1String(e.caption));
            EXPECT_EQ(errors.value("Error_Check").toString(), ".");
            EXPECT_EQ(errors.value("Table_Name").toString(), "ATT_SD");
            EXPECT_EQ(errors.value("Form_No").toLong(), 21);
            EXPECT_EQ(errors.value("Where_Clause").toString(), kWhere);
            EXPECT_EQ(errors.value("Where_Clause_Description").toString(), kWhere);
            EXPECT_EQ(errors.value("FiscalYear").toLong(), 2002);
            EXPECT_EQ(errors.value("PeriodID").toLong(), 2);
            EXPECT_EQ(errors.value("CountyID").toLong(), 1);
            // Ties rulesOf() to rows of kDistrict; a test that validates another district has to
            // check its error rows itself.
            EXPECT_EQ(errors.value("SchoolDistrictID").toLong(), kDistrict);
            EXPECT_EQ(errors.value("School_ID").toLong(), 0);
            EXPECT_TRUE(errors.value("Res_County_ID").isNull());
            EXPECT_TRUE(errors.value("Res_School_District_ID").isNull());
            EXPECT_TRUE(errors.value("Caption2").isNull());
            found.push_back(rule);
        }
        return found;
    }
    static bool IsEmptySet(const db::Recordset& rs) { return rs.BOF() && rs.EOF(); }
};

// Two rows that must pass every rule: one with nothing reported, and one with many amounts right
// at their limits, so that a rule with the wrong strictness would fire.
TEST_F(AttSdRulesTest, CleanRowsGiveNoErrorRows) {
    // Every value 0.
    auto errors = validate({});
    ASSERT_NE(errors, nullptr);
    EXPECT_EQ(errors->recordCount(), 0);

    // A district reporting on every page, consistently.
    errors = validate({
        {"ELEM_REGSCHL_KINDER", 40.25},          {"ELEM_REGSCHL_GRADE1TO3", 120.5},
        {"ELEM_REGSCHL_GRADE4TO6", 110.75},      {"ELEM_REGSCHL_GRADE7TO8", 80},
        {"ELEM_REGSCHL_OPP", 2},                 {"ELEM_SP_EDU_SP_DAY_CLASS", 5},
        {"ELEM_EXT_YEAR_SP_EDU_DAY_CLASS", 1},   {"HIGH_REGSCHL_GRADE9TO12", 300},
        {"HIGH_REGSCHL_CONT", 20},               {"HIGH_REGSCHL_OPP", 3},
        {"ELEM_COMM_DAYSCHL", 10},               {"HIGH_COMM_DAYSCHL", 8},
        {"HIGH_REG_OCCU_ADA", 15},               {"HIGH_ADULT_EDU_NOT_CONCURR", 12},
        {"HIGH_ADULT_STU_18TH_FULL_STUDY", 4},   {"ELEM_ADA_IND_STUDY", 359.5},
        {"HIGH_ADA_IND_STUDY", 20},              {"HIGH_ADA_CALWORK1", 15},
        {"HIGH_ADA_CALWORK2", 16},               {"ELEM_CUM_ADA_TOT", 311.25},
        {"HIGH_CUM_ADA_TOT", 320},               {"ELEM_COMM_MAND_5TH_HR_ADA", 4},
        {"ELEM_COMM_ALL_OTHR_5TH_HR_ADA", 6},    {"ELEM_COMM_MAND_6TH_HR_ADA", 4},
        {"ELEM_COMM_ALL_OTHR_6TH_HR_ADA", 1},    {"ELEM_COMM_AFTER_7TH_HR", 100},
        {"ELEM_COMM_AFTER_8TH_HR", 100},         {"HIGH_COMM_MAND_5TH_HR_ADA", 3},
        {"HIGH_COMM_ALL_OTHR_5TH_HR_ADA", 5},    {"HIGH_COMM_MAND_6TH_HR_ADA", 0},
        {"HIGH_COMM_ALL_OTHR_6TH_HR_ADA", 2},    {"HIGH_COMM_AFTER_7TH_HR", 50},
        {"HIGH_COMM_AFTER_8TH_HR", 10},
    });
    ASSERT_NE(errors, nullptr);
    // Several limits are met exactly. Elementary D-1 is 359.5 = 40.25 + 120.5 + 110.75 + 80 + 2 +
    // 5 + 1, and D-5 is 311.25 = 120.5 + 110.75 + 80. D-3 is 16 = 12 + 4. D-6 plus D-8 is 4 + 6 =
    // 10, the same as A-12, and 3 + 5 = 8 for High School. Elementary D-11 equals D-10 at 100.
    // Equality is allowed in all of these.
    EXPECT_EQ(rulesOf(*errors), std::vector<int>{});
}

// Some cases set a further value just to keep a neighbouring rule quiet: the 12.5 in
// HIGH_CUM_ADA_TOT, for example, stops rule 13 from joining rule 1. Where one value breaks several
// rules, the list names them all.
TEST_F(AttSdRulesTest, EachBrokenRuleGivesItsRowsInRuleOrder) {
    struct Case {
        const char* what;
        Values values;  // on a row that is otherwise all 0
        std::vector<int> rules;
    };
    // A lone elementary D-11 of 10 gives 3, 22 and 24: A-12 is 0, D-10 is 0, and 10 exceeds that
    // 0. With 10 on both D-10 and D-11 but no 6th hour ADA, rule 20 fires alone, since 10 does not
    // exceed 10. A D-2 of 3 gives 5 and 8 while B-1 is 0, but just 8 when B-1 is 2.
    const Case cases[] = {
        {"9-12 ADA without continuation", {{"HIGH_REGSCHL_GRADE9TO12", 12.5}, {"HIGH_CUM_ADA_TOT", 12.5}}, {1}},
        {"continuation without 9-12 ADA", {{"HIGH_REGSCHL_CONT", 3}}, {2}},
        {"elementary D-6 without A-12", {{"ELEM_COMM_MAND_5TH_HR_ADA", 2}}, {3, 14}},
        {"high D-6 without A-12", {{"HIGH_COMM_MAND_5TH_HR_ADA", 2}}, {4, 15}},
        {"CalWORKs D-2 without ROC/P", {{"HIGH_ADA_CALWORK1", 3}}, {5, 8}},
        {"elementary independent study", {{"ELEM_REGSCHL_GRADE1TO3", 5}, {"ELEM_ADA_IND_STUDY", 5.01},
                                          {"ELEM_CUM_ADA_TOT", 5}}, {6}},
        {"high independent study", {{"HIGH_ADA_IND_STUDY", 1}}, {7}},
        {"D-2 over B-1", {{"HIGH_REG_OCCU_ADA", 2}, {"HIGH_ADA_CALWORK1", 3}}, {8}},
        {"ROC/P without CalWORKs", {{"HIGH_REG_OCCU_ADA", 4}}, {9}},
        {"D-3 over B-3 + B-4", {{"HIGH_ADA_CALWORK2", 5}, {"HIGH_ADULT_EDU_NOT_CONCURR", 2},
                                {"HIGH_ADULT_STU_18TH_FULL_STUDY", 2.99}}, {10}},
        {"adults without CalWORKs", {{"HIGH_ADULT_EDU_NOT_CONCURR", 2}}, {11}},
        {"B-4 alone is not read for the D-3 warning", {{"HIGH_ADULT_STU_18TH_FULL_STUDY", 5}}, {}},
        {"elementary cumulative enrollment short", {{"ELEM_REGSCHL_GRADE4TO6", 10}, {"ELEM_CUM_ADA_TOT", 9.99}}, {12}},
        {"cumulative enrollment equal to A-2 + A-3 + A-4",
         {{"ELEM_REGSCHL_GRADE1TO3", 1.25}, {"ELEM_REGSCHL_GRADE4TO6", 2.5}, {"ELEM_REGSCHL_GRADE7TO8", 3},
          {"ELEM_CUM_ADA_TOT", 6.75}}, {}},
        {"kindergarten does not count", {{"ELEM_REGSCHL_KINDER", 50}}, {}},
        {"high cumulative enrollment short",
         {{"HIGH_REGSCHL_GRADE9TO12", 10}, {"HIGH_REGSCHL_CONT", 1}, {"HIGH_CUM_ADA_TOT", 9}}, {13}},
        {"elementary 5th hour over A-12",
         {{"ELEM_COMM_DAYSCHL", 3}, {"ELEM_COMM_MAND_5TH_HR_ADA", 2}, {"ELEM_COMM_ALL_OTHR_5TH_HR_ADA", 1.5}}, {14}},
        {"high 5th hour over A-12",
         {{"HIGH_COMM_DAYSCHL", 3}, {"HIGH_COMM_MAND_5TH_HR_ADA", 2}, {"HIGH_COMM_ALL_OTHR_5TH_HR_ADA", 1.5}}, {15}},
        {"elementary D-7 over D-6",
         {{"ELEM_COMM_DAYSCHL", 5}, {"ELEM_COMM_MAND_5TH_HR_ADA", 1}, {"ELEM_COMM_MAND_6TH_HR_ADA", 2}}, {16}},
        {"high D-7 over D-6",
         {{"HIGH_COMM_DAYSCHL", 5}, {"HIGH_COMM_MAND_5TH_HR_ADA", 1}, {"HIGH_COMM_MAND_6TH_HR_ADA", 2}}, {17}},
        {"elementary D-9 over D-8",
         {{"ELEM_COMM_DAYSCHL", 5}, {"ELEM_COMM_ALL_OTHR_5TH_HR_ADA", 1}, {"ELEM_COMM_ALL_OTHR_6TH_HR_ADA", 2}}, {18}},
        {"high D-9 over D-8",
         {{"HIGH_COMM_DAYSCHL", 5}, {"HIGH_COMM_ALL_OTHR_5TH_HR_ADA", 1}, {"HIGH_COMM_ALL_OTHR_6TH_HR_ADA", 2}}, {19}},
        {"elementary 7th hour without 6th hour ADA",
         {{"ELEM_COMM_DAYSCHL", 5}, {"ELEM_COMM_AFTER_7TH_HR", 10}, {"ELEM_COMM_AFTER_8TH_HR", 10}}, {20}},
        {"high 7th hour without 6th hour ADA",
         {{"HIGH_COMM_DAYSCHL", 5}, {"HIGH_COMM_AFTER_7TH_HR", 10}, {"HIGH_COMM_AFTER_8TH_HR", 10}}, {21}},
        {"elementary 8th hour without 7th hour, no A-12", {{"ELEM_COMM_AFTER_8TH_HR", 10}}, {3, 22, 24}},
        {"high 8th hour without 7th hour", {{"HIGH_COMM_DAYSCHL", 5}, {"HIGH_COMM_AFTER_8TH_HR", 10}}, {23, 25}},
        {"elementary D-11 over D-10",
         {{"ELEM_COMM_DAYSCHL", 5}, {"ELEM_COMM_MAND_5TH_HR_ADA", 1}, {"ELEM_COMM_MAND_6TH_HR_ADA", 1},
          {"ELEM_COMM_AFTER_7TH_HR", 5}, {"ELEM_COMM_AFTER_8TH_HR", 6}}, {24}},
        {"high D-11 over D-10",
         {{"HIGH_COMM_DAYSCHL", 5}, {"HIGH_COMM_ALL_OTHR_5TH_HR_ADA", 1}, {"HIGH_COMM_ALL_OTHR_6TH_HR_ADA", 1},
          {"HIGH_COMM_AFTER_7TH_HR", 5}, {"HIGH_COMM_AFTER_8TH_HR", 6}}, {25}},
        {"many at once, each rule once and in order",
         {{"HIGH_REGSCHL_CONT", 3}, {"HIGH_ADA_CALWORK1", 3}, {"HIGH_ADULT_EDU_NOT_CONCURR", 2},
          {"ELEM_COMM_AFTER_8TH_HR", 10}, {"HIGH_COMM_MAND_5TH_HR_ADA", 2}}, {2, 3, 4, 5, 8, 11, 15, 22, 24}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto errors = validate(c.values);
        ASSERT_NE(errors, nullptr);
        // In the last case continuation ADA gives 2, D-2 gives 5 and 8, B-3 gives 11, elementary
        // D-11 gives 3, 22 and 24, and high school D-6 gives 4 and 15. The rows must come in rule
        // order, not grouped by the value that caused them.
        EXPECT_EQ(rulesOf(*errors), c.rules);
    }
}

// Nulls behave as in SQL logic: a sum or comparison with a null term has no answer, and a rule
// without a definite yes gives no error row.
TEST_F(AttSdRulesTest, EmptyValuesKeepTheirRulesFromFiring) {
    const Variant null = Variant::null();
    struct Case {
        const char* what;
        Values values;
        std::vector<int> rules;
    };
    // In the second case rule 3 reads the null D-11 and stays quiet, while rule 14 compares D-6 +
    // D-8 = 2 + 0 with an A-12 of 0 and fires. In the third, a 0 in place of the null would make
    // the sum 10, above the D-5 of 0, and give rule 12. The empty ROC/P value silences both rule 5
    // and rule 8.
    const Case cases[] = {
        {"continuation empty", {{"HIGH_REGSCHL_GRADE9TO12", 5}, {"HIGH_REGSCHL_CONT", null}, {"HIGH_CUM_ADA_TOT", 5}},
         {}},
        // A sum with an empty term is empty; the rule beside it still runs.
        {"one community day column empty",
         {{"ELEM_COMM_MAND_5TH_HR_ADA", 2}, {"ELEM_COMM_AFTER_8TH_HR", null}}, {14}},
        {"one term of A-2 + A-3 + A-4 empty", {{"ELEM_REGSCHL_GRADE1TO3", null}, {"ELEM_REGSCHL_GRADE4TO6", 10}}, {}},
        {"cumulative enrollment empty", {{"ELEM_REGSCHL_GRADE4TO6", 10}, {"ELEM_CUM_ADA_TOT", null}}, {}},
        {"ROC/P empty", {{"HIGH_REG_OCCU_ADA", null}, {"HIGH_ADA_CALWORK1", 3}}, {}},
        {"the false half of a rule decides even beside an empty half",
         {{"HIGH_REGSCHL_GRADE9TO12", null}, {"HIGH_REGSCHL_CONT", 0}}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto errors = validate(c.values);
        ASSERT_NE(errors, nullptr);
        // In the last case rule 2 needs continuation ADA and no 9-12 ADA. The first half is false,
        // so the rule is false whatever the null stands for.
        EXPECT_EQ(rulesOf(*errors), c.rules);
    }
}

// Differences that come from binary arithmetic must not count, while a real one in the third
// decimal must. Rounding both sides to two places would satisfy the first cases but fail those
// with 0.124 and 0.001.
TEST_F(AttSdRulesTest, SumsCompareAsAmountsWithoutRoundingEitherSide) {
    // 0.1 + 0.2 is not 0.3 in binary arithmetic; on the form it is. A third
    // decimal (an imported value may carry one) still counts.
    struct Case {
        const char* what;
        Values values;
        std::vector<int> rules;
    };
    // As doubles, 0.1 + 0.2 is 0.30000000000000004, so a plain comparison would report rule 14 in
    // the first case and rule 12 in the second. In the case with 0.001, D-7 counts as filled, so
    // D-10 may hold hours; taken as 0 it would give rule 20.
    const Case cases[] = {
        {"5th hour ADA equal to A-12",
         {{"ELEM_COMM_DAYSCHL", 0.3}, {"ELEM_COMM_MAND_5TH_HR_ADA", 0.1}, {"ELEM_COMM_ALL_OTHR_5TH_HR_ADA", 0.2}}, {}},
        {"cumulative enrollment equal to the ADA",
         {{"ELEM_REGSCHL_GRADE1TO3", 0.1}, {"ELEM_REGSCHL_GRADE4TO6", 0.2}, {"ELEM_CUM_ADA_TOT", 0.3}}, {}},
        {"one hundredth short still fires",
         {{"ELEM_REGSCHL_GRADE1TO3", 0.1}, {"ELEM_REGSCHL_GRADE4TO6", 0.2}, {"ELEM_CUM_ADA_TOT", 0.29}}, {12}},
        {"an imported 0.124 exceeds a section sum of 0.12",
         {{"ELEM_REGSCHL_GRADE1TO3", 0.12}, {"ELEM_ADA_IND_STUDY", 0.124}, {"ELEM_CUM_ADA_TOT", 0.12}}, {6}},
        {"0.001 of 6th hour ADA is reported 6th hour ADA",
         {{"ELEM_COMM_DAYSCHL", 5}, {"ELEM_COMM_MAND_5TH_HR_ADA", 1}, {"ELEM_COMM_MAND_6TH_HR_ADA", 0.001},
          {"ELEM_COMM_AFTER_7TH_HR", 10}, {"ELEM_COMM_AFTER_8TH_HR", 10}}, {}},
        {"large sums: noise below a billionth is no difference",
         {{"ELEM_REGSCHL_GRADE1TO3", 123456789.1}, {"ELEM_REGSCHL_GRADE4TO6", 0.2},
          {"ELEM_REGSCHL_GRADE7TO8", 0.3}, {"ELEM_CUM_ADA_TOT", 123456789.6}, {"ELEM_ADA_IND_STUDY", 123456789.6}}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto errors = validate(c.values);
        ASSERT_NE(errors, nullptr);
        // Near 123456789 neighbouring doubles are about 0.000000015 apart, so the sum in the last
        // case may land a step away from 123456789.6. It has to count as equal both for rule 6,
        // which forbids more than the sum, and for rule 12, which forbids less.
        EXPECT_EQ(rulesOf(*errors), c.rules);
    }
}

// The second row breaks rule 2 and is the caller's current row, yet no error row may come from it.
// Validate goes to the first row by itself and puts the caller back on row 2 afterwards.
TEST_F(AttSdRulesTest, OnlyTheFirstRowIsCheckedAndTheCallersRowStays) {
    conn.execute("DELETE FROM ATT_SD");
    addRow(kDistrict, {{"HIGH_REG_OCCU_ADA", 4}});                 // rule 9
    addRow(kDistrict + 1, {{"HIGH_REGSCHL_CONT", 3}});             // rule 2, not checked
    auto rows = formRows();
    ASSERT_EQ(rows->recordCount(), 2);
    rows->moveLast();
    const srv::ParamCollection params{{"UserGroup", Variant("SCHOOL DISTRICT")}};  // not read
    auto errors = validation->Validate("att_sd", *rows, &params);
    ASSERT_NE(errors, nullptr);
    ASSERT_EQ(errors->recordCount(), 1);
    errors->moveFirst();
    EXPECT_EQ(errors->value("Error_Msg").toString(), QLatin1String(kRule[9].message));
    EXPECT_EQ(errors->value("SchoolDistrictID").toLong(), kDistrict);
    // The error row repeats the table name as the caller spelled it, while the rules are found
    // whatever its case. rulesOf() expects "ATT_SD", so this test reads the fields directly.
    EXPECT_EQ(errors->value("Table_Name").toString(), "att_sd");
    EXPECT_EQ(rows->absolutePosition(), 2);
    EXPECT_EQ(rows->value("HIGH_REGSCHL_CONT").toDouble(), 3.0);  // values untouched
}

// Having no form row is not a failure: the result is an open set without rows, not null, so a
// caller can read its recordCount() as usual.
TEST_F(AttSdRulesTest, EmptyFormRowsGiveAnEmptyErrorSet) {
    conn.execute("DELETE FROM ATT_SD");
    auto rows = formRows();
    auto errors = validation->Validate("ATT_SD", *rows, nullptr);
    ASSERT_NE(errors, nullptr);
    EXPECT_TRUE(errors->isOpen());
    EXPECT_EQ(errors->recordCount(), 0);
}

// A failure inside a rule does not escape Validate and does not discard what was found: the row of
// rule 2 stays first, and one more row describes the failure. Rules run in number order, so the
// failure in rule 4 ends the run before the later ones.
TEST_F(AttSdRulesTest, AMissingColumnEndsTheRulesWithTheUnexpectedErrorRow) {
    conn.execute("DELETE FROM ATT_SD");
    addRow(kDistrict, {{"HIGH_REGSCHL_CONT", 3}});  // rule 2 fires before the failure
    // Every column but one that rule 4 reads (rule 3 reads only Elementary columns).
    QStringList columns;
    db::Recordset info;
    info.open("SELECT name FROM pragma_table_info('ATT_SD')", conn);
    // The comparison is case-sensitive and relies on the schema's upper-case names. If no column
    // were left out, rule 4 would run normally and the count of 2 below would fail.
    for (; !info.EOF(); info.moveNext())
        if (info.value("name").toString() != "HIGH_COMM_AFTER_8TH_HR") columns << info.value("name").toString();
    auto rows = formRows(columns.join(", "));

    auto errors = validation->Validate("ATT_SD", *rows, nullptr);
    ASSERT_NE(errors, nullptr);
    ASSERT_EQ(errors->recordCount(), 2);
    errors->moveFirst();
    EXPECT_EQ(errors->value("Error_Msg").toString(), QLatin1String(kRule[2].message));
    errors->moveNext();
    const QString message = errors->value("Error_Msg").toString();
    // The fixed text comes first and the cause after it, and the cause names the missing column.
    EXPECT_TRUE(message.startsWith(srv::validation::kUnexpectedErrorMsg + ": ")) << message.toStdString();
    EXPECT_TRUE(message.contains("HIGH_COMM_AFTER_8TH_HR")) << message.toStdString();
    // The failure belongs to no line of the form, so the row carries fixed position values, with
    // the table name as its field and an empty caption.
    EXPECT_EQ(errors->value("Line_Name").toString(), "A-1");
    EXPECT_EQ(errors->value("Line_Name2").toString(), "A-001");
    EXPECT_EQ(errors->value("Column_No").toString(), "A");
    EXPECT_EQ(errors->value("Error_Type").toString(), "E");
    EXPECT_EQ(errors->value("FieldName").toString(), "ATT_SD");
    EXPECT_EQ(errors->value("Caption").toString(), "");
    // The key columns are still in the select list, so the failure row can point to the district
    // just as the rule rows do.
    EXPECT_EQ(errors->value("Where_Clause").toString(), kWhere);
    EXPECT_EQ(errors->value("Where_Clause_Description").toString(), kWhere);
}

}  // namespace
