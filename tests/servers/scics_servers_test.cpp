// The rules and totals of the county-operated charter schools form, run
// through the two server libraries as the program runs them, on a row of the
// real SciCs table built from the schema.

#include "servers_fixture.h"

#include "validation_server/ValidateSciCs.h"

#include <QSet>
#include <gtest/gtest.h>
#include <utility>

using namespace pd;

namespace {

using Values = std::vector<std::pair<const char*, Variant>>;

// Fixture over the real SciCs table. row() stores one school and reads it back as the form,
// check() passes that form to the validation library, and findings() turns the returned error set
// into plain strings, so whole results can be compared in one step.
class SciCsServersTest : public test::ServersTest {
protected:
    // The shared catalog has no entry for this form, so the script adds one. Its number 44 is what
    // the error rows must carry as Form_No.
    SciCsServersTest() : ServersTestOn({"410_sci_cs.sql"}, "INSERT INTO QTV_TRUV_FORMS VALUES (44, 'SCICS');") {}

    // The school's one row with the given values, every other value empty.
    std::unique_ptr<db::Recordset> row(const Values& values, const QString& select = QStringLiteral("*")) {
        // Emptying the table first leaves one row in it, so a test can call row() repeatedly and
        // no value of an earlier case stays behind.
        conn.execute("DELETE FROM SciCs");
        // The five keys are filled because validation builds its where clause from them and fails
        // on an empty key.
        conn.execute("INSERT INTO SciCs (FISCAL_YEAR, PERIOD_ID, COUNTY_ID, SCHOOL_DISTRICT_ID, SCHOOL_ID) "
                     "VALUES (2002, 2, 99, 10991, 9900021)");
        // A column name cannot be bound as a parameter, so it is joined into the statement, while
        // the value is bound and keeps its type. No WHERE is needed with a single row.
        for (const auto& [column, value] : values)
            conn.execute("UPDATE SciCs SET " + QString::fromLatin1(column) + " = ?", {value});
        auto rs = std::make_unique<db::Recordset>();
        // Naming fewer columns in select gives a form that lacks some, which is how the failure
        // cases are made.
        rs->open("SELECT " + select + " FROM SciCs", conn);
        // Detached from the connection, the form stays usable after a later row() call has emptied
        // the table.
        rs->disconnect();
        return rs;
    }

    // "type|field|line|column|message" of every error row.
    static QStringList findings(db::Recordset* errors) {
        // Gives an empty list both for no error set and for a set without rows, so callers cannot
        // tell the two apart here. The walk leaves the set after its last row, and a caller that
        // reads it again must call moveFirst() first.
        QStringList out;
        if (!errors || (errors->BOF() && errors->EOF())) return out;
        for (errors->moveFirst(); !errors->EOF(); errors->moveNext())
            out << QStringList{errors->value("Error_Type").toString(), errors->value("FieldName").toString(),
                               errors->value("Line_Name").toString(), errors->value("Column_No").toString(),
                               errors->value("Error_Msg").toString()}
                       .join('|');
        return out;
    }
    // The form is a local because Validate takes it by reference. The temporary error set lives
    // until findings() has copied its text out.
    QStringList check(const Values& values) {
        auto form = row(values);
        return findings(validation->Validate("SciCs", *form, nullptr).get());
    }
};

// Checks the rule table itself, without running a rule: its size, its numbering and the uniqueness
// of its field names.
TEST_F(SciCsServersTest, FiftySevenRulesInTheirOrderWithDistinctFieldNames) {
    const auto& rules = srv::validation::SciCsRules();
    // Stops the test on a wrong size, since the checks below count on 57 entries.
    ASSERT_EQ(rules.size(), 57u);
    QSet<QString> fields;
    int warnings = 0;
    for (size_t i = 0; i < rules.size(); ++i) {
        // The number is the position plus one, so a rule put in the middle means renumbering all
        // that follow it.
        EXPECT_EQ(rules[i].number, static_cast<int>(i) + 1);
        fields.insert(QString::fromLatin1(rules[i].fieldName));
        if (QLatin1String(rules[i].type) == QLatin1String("W")) ++warnings;
    }
    // A set drops duplicates, so 57 entries prove the names distinct. Two rules on one field
    // therefore need different spellings: rule 46 uses Th8hourADAElementary(1) and rule 50 the
    // plain name.
    EXPECT_EQ(fields.size(), 57);
    // These are rules 56 and 57, whose W findings appear in the cases of the next test.
    EXPECT_EQ(warnings, 2);
}

// Each case stores only the columns it names, so rules that read other lines meet empty values and
// stay silent.
TEST_F(SciCsServersTest, RulesFireAsTheFormsCasesSay) {
    // found holds the complete expected list in rule order; an empty list means that no rule may
    // fire.
    struct Case {
        const char* what;
        Values values;
        QStringList found;
    };
    const QString a2 = "E|ClassCountySchoolTuitionFundElementary|A-2|A|Line A-2 must be less than or equal to line A-1";
    // Some values only keep other rules quiet. In the B-12 case AdultsHigh is 5 so that B-11 with
    // 1 is both reported and within its limit, leaving 2 > 1 on B-12 as the one finding. With 6th
    // hour ADA on A-31 only, the terms 0 + 0.5 are enough, and the 5th hour value of 0.5 keeps the
    // 6th hour within its own limit. One wrong entry can break two rules: 8th hour 10 with 7th
    // hour 0 is both above its limit and without the hours it depends on.
    const Case cases[] = {
        {"no values at all", {}, {}},
        {"all zero", {{"CountySchoolTuitionFundElementary", 0}, {"ClassCountySchoolTuitionFundElementary", 0},
                      {"ROCPHigh", 0}, {"ADAIncludedROCPHigh", 0}, {"Th8hourADAHigh", 0}, {"Th7hourADAHigh", 0}},
         {}},
        {"classroom-based equal to its line",
         {{"CountySchoolTuitionFundElementary", 5}, {"ClassCountySchoolTuitionFundElementary", 5}}, {}},
        {"classroom-based above its line by a cent",
         {{"CountySchoolTuitionFundElementary", 5}, {"ClassCountySchoolTuitionFundElementary", 5.01}}, {a2}},
        {"an empty line decides nothing", {{"ClassCountySchoolTuitionFundElementary", 5}}, {}},
        {"floating-point noise decides nothing",
         {{"JuvenileHallsHomesCampsHigh", 0.1 + 0.2}, {"ClassJuvenileHallsHomesCampsHigh", 0.3}}, {}},
        {"A-16 High School; the Elementary side has no rule",
         {{"SpecializedSchoolsHigh", 1}, {"ClassSpecializedSchoolsHigh", 2}, {"SpecializedSchoolsElementary", 0},
          {"ClassSpecializedSchoolsElementary", 9}},
         {"E|ClassSpecializedSchoolsHigh|A-16|B|Line A-16 must be less than or equal to line A-15"}},
        {"A-24 under All Other Pupils",
         {{"AllOtherPupilsHigh", 1}, {"ClassAllOtherPupilsHigh", 1.5}},
         {"E|ClassAllOtherPupilsHigh|A-24|B|Line A-24 must be less than or equal to line A-23"}},
        {"6th hour above 5th in the High School column keeps the slip of its message",
         {{"Th5hourADAHigh2", 1}, {"Th6hourADAHigh2", 2}, {"AllOtherPupilsHigh", 3}},
         {"E|Th6hourADAHigh2|A-31|B|Line A31 must be less than or equal to line A-29"}},
        {"5th hour above the mandatory expelled pupils",
         {{"MandatoryExpelledPupilsElementary", 1}, {"Th5hourADAElementary1", 1.5}},
         {"E|Th5hourADAElementary1|A-25|A|Line A-25 must be less than or equal to line A-21"}},
        {"8th hour without 7th: rules 46 and 50",
         {{"Th8hourADAElementary", 10}, {"Th7hourADAElementary", 0}},
         {"E|Th8hourADAElementary(1)|A-34|A|Line A-34 must be less than or equal to line A-33",
          "E|Th8hourADAElementary|A-34|A|Elementary 7th Hour Pupil Hours must be reported on line A-33 to report 8th "
          "Hour Pupil Hours on line A-34"}},
        {"7th hour without 6th hour ADA",
         {{"Th7hourADAHigh", 5}, {"Th6hourADAHigh1", 0}, {"Th6hourADAHigh2", 0}},
         {"E|Th7hourADAHigh(2)|A-33|B|6th Hour High ADA must be reported on line A-27 or A-31 to report 7th Hour "
          "Pupil Hours on line A-33"}},
        {"7th hour with 6th hour ADA on A-31 only",
         {{"Th7hourADAElementary", 5}, {"Th6hourADAElementary1", 0}, {"Th6hourADAElementary2", 0.5},
          {"Th5hourADAElementary2", 0.5}},
         {}},
        {"a Null 6th hour term decides nothing", {{"Th7hourADAElementary", 5}, {"Th6hourADAElementary1", 0}}, {}},
        {"B-9 without ROC/P: rules 52 and 54",
         {{"ROCPHigh", 0}, {"ADAIncludedROCPHigh", 2}},
         {"E|ADAIncludedRocpHigh|B-9|B|You must have ROC/P ADA on Line B-1 to enter ADA - included in Line B-1 "
          "(ROC/P)",
          "E|ADA included in Line B-9 (ROC/P)(3)|B-9|B|Line B-9 must be less than or equal to line B-1"}},
        {"ROC/P without B-9: the warning 56 only",
         {{"ROCPHigh", 3}, {"ADAIncludedROCPHigh", 0}},
         {"W|ADAIncludedROCPHigh(2)|B-9|B|If you have ADA included in Line B-1 (ROC/P) to report, do so on Line B-9"}},
        {"B-11 without adults: rules 53 and 55",
         {{"AdultsHigh", 0}, {"ADAIncludedAdultsHigh", 1}},
         {"E|ADAIncludedAdultsHigh|B-11|B|You must have Adults ADA on Line B-7 to enter ADA - included in Line B-7 "
          "(Adults)",
          "E|ADA - included in Line B-7 (Adults)(3)|B-11|B|Line B-11 must be less than or equal to line B-7"}},
        {"adults without B-11: the warning 57 only",
         {{"AdultsHigh", 3}, {"ADAIncludedAdultsHigh", 0}},
         {"W|ADAIncludedAdultsHigh(2)|B-11|B|If you have ADA - included in Line B-7 (Adults) to report, do so on "
          "Line B-11"}},
        {"B-12 above B-11",
         {{"ADAIncludedAdultsHigh", 1}, {"ClassADAIncludedAdultsHigh", 2}, {"AdultsHigh", 5}},
         {"E|ClassADAIncludedAdultsHigh|B-12|B|Line B-12 must be less than or equal to line B-11"}},
        {"page C and the Elementary side of B-3 to B-12 are read by no rule",
         {{"AdultsCorrectionalFacilitiesElementary", 0}, {"ClassAdultsCorrectionalFacilitiesElementary", 5},
          {"GradesKto12CoreInstructionElementary", -5}, {"ELEM_SUPPL_INS_HR_TOT", 99}},
         {}},
    };
    for (const Case& c : cases) {
        // Names the case in a failure report, as all cases share the one comparison below.
        SCOPED_TRACE(c.what);
        // Comparing whole lists also catches an extra finding or a changed order. EXPECT lets the
        // remaining cases run after a mismatch.
        EXPECT_EQ(check(c.values), c.found);
    }
}

// Looks at the columns that findings() leaves out, then at what remains of the results when a rule
// fails halfway.
TEST_F(SciCsServersTest, ErrorRowsCarryTheFormAndKeysAndAFailureEndsWithItsOwnRow) {
    // 2 on the classroom-based line against 1 on the line above it breaks one High School rule.
    auto form = row({{"CountySchoolTuitionFundHigh", 1}, {"ClassCountySchoolTuitionFundHigh", 2}});
    auto errors = validation->Validate("SciCs", *form, nullptr);
    ASSERT_EQ(findings(errors.get()).size(), 1);
    // Needed because findings() has left the set after its last row.
    errors->moveFirst();
    EXPECT_EQ(errors->value("Caption").toString(), "Classroom-based ADA included in line A-1");
    // Comes from the catalog row that the fixture's constructor adds.
    EXPECT_EQ(errors->value("Form_No").toLong(), 44);
    // The school key is copied from the form row, so an error can be traced to its school.
    EXPECT_EQ(errors->value("School_ID").toLong(), 9900021);

    // A column the rows lack: the rules stop with the unexpected-error row.
    auto partial = row({{"CountySchoolTuitionFundElementary", 1}, {"ClassCountySchoolTuitionFundElementary", 2}},
                       "FISCAL_YEAR, PERIOD_ID, COUNTY_ID, SCHOOL_DISTRICT_ID, SCHOOL_ID, "
                       "CountySchoolTuitionFundElementary, ClassCountySchoolTuitionFundElementary");
    // The first rule has both of its columns and fires on 2 > 1. A later rule asks for a column
    // that was not selected, which ends the run, but the finding made before it is kept.
    const QStringList found = findings(validation->Validate("SciCs", *partial, nullptr).get());
    ASSERT_EQ(found.size(), 2);
    EXPECT_TRUE(found[0].startsWith("E|ClassCountySchoolTuitionFundElementary|A-2|A|"));
    // The failure row names the field Sci_Cs, unlike the form name SciCs, and has the fixed place
    // A-1, column A. Only the start is compared because the text of the failure follows.
    EXPECT_TRUE(found[1].startsWith("E|Sci_Cs|A-1|A|Unexpected Error generated in Rule Validation Engine"));
}

// The amounts are chosen so that a missing or extra term changes the sum visibly.
TEST_F(SciCsServersTest, TotalsOfSupplementalHours) {
    // The nine Elementary lines; the High School total of C-1 to C-3 only; the
    // apprentice hours enter neither.
    auto form = row({{"ELEM_SUMMERSCHL_RET_7TO9", 1}, {"ELEM_SUMMERSCHL_RET_2TO6", 2}, {"ELEM_SUMMERSCHL_STAR_2TO6", 3},
                     {"G261Elem", 4}, {"G26Star1Elem", 5}, {"ELEM_SUMMERSCHL_7TO8_INT_PGM", 6},
                     {"GradesKto12CoreInstructionElementary", 100}, {"Grades712RemedialInstructionElementary", 200},
                     {"GradesK4IntensiveReadingElementary", 300}, {"ApprenticeHoursPursuantElementary", 5000},
                     {"HIGH_SUMMERSCHL_RET_7TO9", 7}, {"GradesKto12CoreInstructionHigh", 70},
                     {"Grades712RemedialInstructionHigh", 700}, {"ApprenticeHoursPursuantHigh", 9000}});
    // Calculate writes the totals into the form it is given; its result only tells whether it
    // succeeded.
    ASSERT_TRUE(calculation->Calculate("SciCs", *form, nullptr));
    // 1 + 2 + 3 + 4 + 5 + 6 = 21, and 100 + 200 + 300 brings it to 621. Had the 5000 apprentice
    // hours been counted, the total would be 5621.
    EXPECT_EQ(form->value("ELEM_SUPPL_INS_HR_TOT").toDouble(), 621);
    // 7 + 70 + 700 = 777, with the 9000 apprentice hours left out.
    EXPECT_EQ(form->value("HIGH_SUPPL_INS_HR_TOT").toDouble(), 777);

    // An empty term counts 0.
    form = row({{"HIGH_SUMMERSCHL_RET_7TO9", 7}, {"GradesKto12CoreInstructionHigh", 70},
                {"Grades712RemedialInstructionHigh", 700}, {"GradesKto12CoreInstructionElementary", 1}});
    ASSERT_TRUE(calculation->Calculate("SciCs", *form, nullptr));
    // Eight of the nine terms are empty here, and the total is still a number, 1, not an empty
    // value.
    EXPECT_EQ(form->value("ELEM_SUPPL_INS_HR_TOT").toDouble(), 1);
    EXPECT_EQ(form->value("HIGH_SUPPL_INS_HR_TOT").toDouble(), 777);

    // A row without the total's column fails.
    form = row({}, "FISCAL_YEAR, PERIOD_ID, COUNTY_ID, SCHOOL_DISTRICT_ID, SCHOOL_ID, ELEM_SUMMERSCHL_RET_7TO9");
    // The failure comes back as false, not as an exception, so a caller has to look at the result.
    EXPECT_FALSE(calculation->Calculate("SciCs", *form, nullptr));
}

}  // namespace
