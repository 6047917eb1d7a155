// The county office attendance rules and the adult education allocation
// rules, run through the validation library as the program runs them, on
// AttCoe and AeCoe tables built from the schema script.

#include "servers_fixture.h"

#include <gtest/gtest.h>
#include <utility>

using namespace pd;

namespace {

using Values = std::vector<std::pair<const char*, Variant>>;

// Runs the rules end to end on real tables: store() rewrites one office's attendance row and its
// allocation rows, rowsOf() reads a table back as a recordset, Validate() works on that recordset,
// and findings() or fields() flatten the error rows into string lists that compare in order. A
// check of either table also reads the other one from the database, so store() has to come first,
// and a table change that a case needs goes in before Validate().
class AttCoeRulesTest : public test::ServersTest {
protected:
    AttCoeRulesTest() : ServersTestOn({"370_attcoe.sql"}) {}

    // The office's row (every value 0, then the given values) and its allocation.
    void store(const Values& values, const std::vector<Variant>& allocation, int office = 10991) {
        // Both tables are emptied because one test calls store() many times; leftover allocation
        // rows would add to the next case's sum.
        conn.execute("DELETE FROM AttCoe");
        conn.execute("DELETE FROM AeCoe");
        conn.execute("INSERT INTO AttCoe (FISCAL_YEAR, PERIOD_ID, COUNTY_ID, SCHOOL_DISTRICT_ID, SCHOOL_ID) "
                     "VALUES (2002, 1, 99, ?, 0)",
                     {Variant(office)});
        // The column list comes from SQLite's own table description, so a DOUBLE column added to
        // the schema is zeroed too. The zeros matter because the rules handle an empty B-4 apart
        // from a numeric one.
        QStringList zeros;
        db::Recordset cols;
        cols.open("SELECT name FROM pragma_table_info('AttCoe') WHERE type = 'DOUBLE'", conn);
        for (; !cols.EOF(); cols.moveNext()) zeros << cols.value("name").toString() + " = 0";
        conn.execute("UPDATE AttCoe SET " + zeros.join(", "));
        // Names are pasted into the statement since SQL cannot bind an identifier; the value is
        // bound, which lets a case pass a null. A column listed here overrides its zero.
        for (const auto& [column, value] : values)
            conn.execute(QStringLiteral("UPDATE AttCoe SET %1 = ?").arg(QString::fromLatin1(column)), {value});
        // Raised before use, so the first amount gets residence district 99201 and the second
        // 99202: the rows differ there even when their amounts are equal.
        int district = 99200;
        for (const Variant& ada : allocation)
            conn.execute("INSERT INTO AeCoe (COUNTY_ID, SCHOOL_DISTRICT_ID, FISCAL_YEAR, PERIOD_ID, SCHOOL_ID, "
                         "RES_COUNTY_ID, RES_SCHOOL_DISTRICT_ID, ADA) VALUES (99, 10991, 2002, 1, 0, 99, ?, ?)",
                         {Variant(++district), ada});
    }

    // The recordset is detached from conn before it is returned. The caller owns it and keeps it
    // alive while Validate() works on it by reference.
    std::unique_ptr<db::Recordset> rowsOf(const QString& table) {
        auto rs = std::make_unique<db::Recordset>();
        rs->open("SELECT * FROM " + table, conn);
        rs->disconnect();
        return rs;
    }

    // "field: message" of each error row, in order.
    static QStringList findings(db::Recordset* errors) {
        QStringList out;
        // No recordset and an empty one both give an empty list, so a test that must tell them
        // apart asserts the pointer first. After the loop the cursor is past the last row, and a
        // caller that reads columns next has to call moveFirst().
        if (!errors || (errors->BOF() && errors->EOF())) return out;
        for (errors->moveFirst(); !errors->EOF(); errors->moveNext())
            out << errors->value("FieldName").toString() + ": " + errors->value("Error_Msg").toString();
        return out;
    }
    // Cuts at the first colon, so a rule suffix stays with the name: "ROCPHigh: text" gives
    // "ROCPHigh", "ADAIncludedROCPHigh(2): text" gives "ADAIncludedROCPHigh(2)".
    static QStringList fields(db::Recordset* errors) {
        QStringList out;
        for (const QString& f : findings(errors)) out << f.section(':', 0, 0);
        return out;
    }

    QStringList checkAttCoe(const Values& values, const std::vector<Variant>& allocation = {}) {
        store(values, allocation);
        auto rows = rowsOf("AttCoe");
        auto errors = validation->Validate("AttCoe", *rows, nullptr);
        return fields(errors.get());
    }
};

// Each case starts from zeros and fills the columns its rule needs, plus values that keep other
// rules quiet: B-4 at 12.5 comes with B-6 at 1, so that only the missing allocation is reported.
TEST_F(AttCoeRulesTest, EachRuleFiresOnItsOwnCase) {
    const Variant null = Variant::null();
    struct Case {
        const char* name;
        Values values;
        std::vector<Variant> allocation;
        // Order counts in the comparison; an empty list means that no rule may fire.
        QStringList expected;
    };
    // The tie allows for rounding noise but not for a real difference: 0.1 + 0.2 is
    // 0.30000000000000004 as a double and still matches 0.3, while 10.5 + 20.0 + 0.0 = 30.5
    // against 30.51 is reported. The C-5 limit is inclusive: 3 against 2 + 1 passes, 3.01 against
    // 3 does not.
    const std::vector<Case> cases = {
        {"all zero", {}, {}, {}},
        {"B-4 without allocation", {{"AdultsHigh", 12.5}, {"ADAIncludedAdultsHigh", 1}}, {}, {"ADA"}},
        {"allocation adds up through binary noise", {{"AdultsHigh", 0.3}, {"ADAIncludedAdultsHigh", 0.1}},
         {Variant(0.1), Variant(0.2)}, {}},
        {"allocation short by a cent", {{"AdultsHigh", 30.51}, {"ADAIncludedAdultsHigh", 1}},
         {Variant(10.5), Variant(20.0), Variant(0.0)}, {"ADA"}},
        {"an empty allocation amount adds nothing", {{"AdultsHigh", 10.5}, {"ADAIncludedAdultsHigh", 1}},
         {Variant(10.5), null}, {}},
        {"empty B-4 passes the tie", {{"AdultsHigh", null}}, {Variant(4.0)}, {}},
        {"8th hour without 7th", {{"Th8hourADAElementary", 5}},
         {}, {"Th8hourADAElementary(1)", "Th8hourADAElementary"}},
        {"7th hour with 6th hour on A-16 only", {{"Th7hourADAHigh", 100}, {"Th6hourADAHigh2", 1}, {"Th5hourADAHigh2", 1},
                                                  {"AllOtherPupilsHigh", 1}},
         {}, {}},
        {"7th hour without 6th hour", {{"Th7hourADAHigh", 100}}, {}, {"Th7hourADAHigh(2)"}},
        {"5th and 6th hour over their lines", {{"Th5hourADAElementary1", 2}, {"Th6hourADAElementary1", 3},
                                               {"MandatoryExpelledPupilsElementary", 1}},
         {}, {"Th5hourADAElementary1", "Th6hourADAElementary1"}},
        {"B-5 without B-1", {{"ADAIncludedROCPHigh", 2}}, {}, {"ROCPHigh", "ADAIncludedROCPHigh(1)"}},
        {"B-1 without B-5", {{"ROCPHigh", 5}}, {}, {"ADAIncludedROCPHigh(2)"}},
        {"B-6 without B-4", {{"ADAIncludedAdultsHigh", 2}}, {}, {"AdultsHigh", "ADAIncludedAdultsHigh(1)"}},
        {"B-4 without B-6", {{"AdultsHigh", 3}}, {Variant(3.0)}, {"ADAIncludedAdultsHigh(2)"}},
        {"C-5 within A-1 to A-10 (A-10 counts)",
         {{"ADAStudentsonFulltimeIndependentStudyElementary", 3}, {"ADAStudentsCalSafeElementary", 2},
          {"CountySchoolTuitionFundElementary", 1}},
         {}, {}},
        {"C-5 over section A", {{"ADAStudentsonFulltimeIndependentStudyHigh", 3.01}, {"ADAStudentsCalSafeHigh", 3}},
         {}, {"ADAStudentsonFulltimeIndependentStudyHigh"}},
    };
    for (const Case& c : cases) EXPECT_EQ(checkAttCoe(c.values, c.allocation), c.expected) << c.name;
}

// B-4 is 12.5 with no allocation and B-6 at 0, and C-5 is 1 over a section A of 0, so three rules
// fire in one run and their order is checked too.
TEST_F(AttCoeRulesTest, ErrorRowsCarryTheQuotedTextsAndTheOfficesKeys) {
    store({{"AdultsHigh", 12.5}, {"ADAIncludedAdultsHigh", 0}, {"ADAStudentsonFulltimeIndependentStudyElementary", 1}},
          {});
    auto rows = rowsOf("AttCoe");
    // The upper-case form name finds the same rules as "AttCoe" does elsewhere.
    auto errors = validation->Validate("ATTCOE", *rows, nullptr);
    EXPECT_EQ(findings(errors.get()),
              (QStringList{"ADA: The sum of Adult Education allocations must equal line B-4",
                           "ADAIncludedAdultsHigh(2): If you have Adults ADA included in line B-4 to report, do so "
                           "on line B-6",
                           "ADAStudentsonFulltimeIndependentStudyElementary: Line C-5 Elementary Independent Study ADA "
                           "cannot exced the sum of ADA reported on lines A-1 to A-10"}));
    // findings() left the cursor at the end; the columns below belong to the first row, the failed
    // tie.
    errors->moveFirst();
    EXPECT_EQ(errors->value("Line_Name").toString(), "B-4");
    EXPECT_EQ(errors->value("Column_No").toString(), "B");
    EXPECT_EQ(errors->value("Error_Type").toString(), "E");
    EXPECT_EQ(errors->value("Caption").toString(), "Adults [E.C. 52616.21]");
    EXPECT_EQ(errors->value("Form_No").toLong(), 26);
    EXPECT_EQ(errors->value("SchoolDistrictID").toLong(), 10991);
    errors->moveNext();
    EXPECT_EQ(errors->value("Error_Type").toString(), "W");

    // The double blank of rule 19.
    store({{"ADAIncludedAdultsHigh", 2}}, {});
    rows = rowsOf("AttCoe");
    errors = validation->Validate("AttCoe", *rows, nullptr);
    // contains() matches whole strings, so both blanks count. The list also holds the row for
    // ADAIncludedAdultsHigh(1).
    EXPECT_TRUE(findings(errors.get()).contains(
        "AdultsHigh: You must have ADA reported on line B-4 to enter ADA on line B-6.  Use the Adult Ed. Allocation "
        "button to enter Adult Education ADA into line B-4"));
}

// The same tie from the allocation side. Here an empty B-4 is reported, though the attendance form
// lets it pass.
TEST_F(AttCoeRulesTest, TheAllocationIsCheckedAgainstTheStoredB4) {
    const Variant null = Variant::null();
    struct Case {
        const char* name;
        bool withAttendance;
        Variant adultsHigh;
        std::vector<Variant> allocation;
        QString expected;   // empty: no row
    };
    // A null amount adds nothing: 10.5 and null equal a B-4 of 10.5 but fall short of 20.0. Two
    // allocation rows without an attendance row give one finding, not one per row.
    const std::vector<Case> cases = {
        {"equal", true, Variant(30.5), {Variant(10.5), Variant(20.0)}, {}},
        {"noise only", true, Variant(0.3), {Variant(0.1), Variant(0.2)}, {}},
        {"an empty amount counts as 0", true, Variant(10.5), {Variant(10.5), null}, {}},
        {"an empty amount still shows a difference", true, Variant(20.0), {Variant(10.5), null},
         "The sum of Adult Education Allocations must equal Attendance COE line B-4"},
        {"no attendance row", false, Variant(0.0), {Variant(1.0), Variant(2.0)},
         "Attendance COE must be saved prior to validating Adult Education COE"},
        {"empty B-4", true, null, {Variant(1.0)}, "There must be valid adult attendance in Attendance COE line B-4"},
    };
    for (const Case& c : cases) {
        store({{"AdultsHigh", c.adultsHigh}}, c.allocation);
        // store() always writes an attendance row, so the case without one removes it afterwards.
        if (!c.withAttendance) conn.execute("DELETE FROM AttCoe");
        auto rows = rowsOf("AeCoe");
        rows->moveLast();   // the caller's position comes back
        auto errors = validation->Validate("AeCoe", *rows, nullptr);
        const QStringList found = findings(errors.get());
        EXPECT_EQ(found, c.expected.isEmpty() ? QStringList{} : QStringList{"ADA: " + c.expected}) << c.name;
        // Positions count from 1: with two rows the cursor must be back on 2, not on the first row
        // or past the end.
        EXPECT_EQ(rows->absolutePosition(), rows->recordCount()) << c.name;
    }

    // Rows of another office are not added to this office's total.
    store({{"AdultsHigh", 10.0}}, {Variant(10.0)});
    // Counting this row would make 17 against a B-4 of 10. Office 10992 has no attendance row
    // either, and the empty result shows that this is not reported.
    conn.execute("INSERT INTO AeCoe (COUNTY_ID, SCHOOL_DISTRICT_ID, FISCAL_YEAR, PERIOD_ID, SCHOOL_ID, RES_COUNTY_ID, "
                 "RES_SCHOOL_DISTRICT_ID, ADA) VALUES (99, 10992, 2002, 1, 0, 99, 99201, 7)");
    auto rows = rowsOf("AeCoe");
    EXPECT_TRUE(findings(validation->Validate("AeCoe", *rows, nullptr).get()).isEmpty());
}

// A failure inside a rule comes back as an error row whose FieldName is the form's name, not as an
// exception. It is provoked twice: by a dropped table, then by a recordset without the ADA column.
TEST_F(AttCoeRulesTest, AFailureKeepsTheFindingsSoFarAndAddsTheUnexpectedErrorRow) {
    // The allocation table is gone: the tie cannot be read.
    store({{"ROCPHigh", 5}}, {});
    conn.execute("DROP TABLE AeCoe");
    auto rows = rowsOf("AttCoe");
    auto errors = validation->Validate("AttCoe", *rows, nullptr);
    ASSERT_NE(errors, nullptr);
    const QStringList found = findings(errors.get());
    // ROCPHigh at 5 without B-5 would normally give ADAIncludedROCPHigh(2). With exactly one row
    // expected, the run must end at the failed allocation read before that rule adds its own.
    ASSERT_EQ(found.size(), 1);
    EXPECT_TRUE(found[0].startsWith("AttCoe: Unexpected Error generated in Rule Validation Engine")) << found[0].toStdString();

    // The allocation side restores the caller's row after a failure too.
    auto allocation = db::Recordset::fabricate({test::longField("FISCAL_YEAR"), test::longField("PERIOD_ID"),
                                                test::longField("COUNTY_ID"), test::longField("SCHOOL_DISTRICT_ID"),
                                                test::longField("SCHOOL_ID")});
    // Three rows with the cursor on the middle one, so position 2 cannot be confused with a cursor
    // left on the first or last row.
    for (int i = 0; i < 3; ++i)
        allocation->appendRow({Variant(2002), Variant(1), Variant(99), Variant(10991), Variant(0)});
    allocation->moveFirst();
    allocation->moveNext();   // no ADA column: the walk fails
    errors = validation->Validate("AeCoe", *allocation, nullptr);
    ASSERT_NE(errors, nullptr);
    // value(0) gives an empty string for an empty list, so a missing row fails the check instead
    // of indexing out of range.
    EXPECT_TRUE(findings(errors.get()).value(0).startsWith("AeCoe: Unexpected Error"));
    EXPECT_EQ(allocation->absolutePosition(), 2);
}

}  // namespace
