// The totals of the two county community school and special education ADA
// forms and the classroom-based rules of the charter form, run through the two
// server libraries as the program runs them, on rows of the real tables built
// from the schema.

#include "servers_fixture.h"

#include <gtest/gtest.h>
#include <utility>

using namespace pd;

namespace {

using Values = std::vector<std::pair<const char*, Variant>>;

class CommunitySchoolServersTest : public test::ServersTest {
protected:
    // Both tables are built, but just AttCoeCHCcSe gets a catalog row here. Its number, 47, is the
    // Form_No expected in the error rows below.
    CommunitySchoolServersTest()
        : ServersTestOn({"380_attcoeccse.sql", "390_attcoechccse.sql"},
                        "INSERT INTO QTV_TRUV_FORMS VALUES (47, 'AttCoeCHCcSe');") {}

    // A row of residence 99/district with the given values (every other value empty).
    void addRow(const QString& table, int district, const Values& values) {
        // Only the keys are inserted, which leaves the amounts Null until the loop below sets
        // some. That is how the tests get empty lines.
        conn.execute("INSERT INTO " + table +
                         " (FISCAL_YEAR, PERIOD_ID, COUNTY_ID, SCHOOL_DISTRICT_ID, SCHOOL_ID, RES_COUNTY_ID, "
                         "RES_SCHOOL_DISTRICT_ID) VALUES (2002, 1, 99, 10991, 9900021, 99, ?)",
                     {Variant(district)});
        // The update finds its row by residence district alone, so use a district once per table;
        // a second row with the same one would be changed too. Column names are joined into the
        // text because a parameter can stand only for a value.
        for (const auto& [column, value] : values)
            conn.execute("UPDATE " + table + " SET " + QString::fromLatin1(column) +
                             " = ? WHERE RES_SCHOOL_DISTRICT_ID = ?",
                         {value, Variant(district)});
    }

    // Ordering by residence fixes which row is which, so tests can address rows by position: 99201
    // comes before 99202. A shorter select list yields rows that lack columns, which is used to
    // provoke a failure.
    std::unique_ptr<db::Recordset> rows(const QString& table, const QString& select = QStringLiteral("*")) {
        auto rs = std::make_unique<db::Recordset>();
        rs->open("SELECT " + select + " FROM " + table + " ORDER BY RES_COUNTY_ID, RES_SCHOOL_DISTRICT_ID", conn);
        rs->disconnect();
        return rs;
    }

    // "field|column|line|res district|message" of every error row.
    static QStringList findings(db::Recordset* errors) {
        QStringList out;
        // No recordset and a recordset without rows both count as no findings. The check also
        // keeps moveFirst from running on an empty set.
        if (!errors || (errors->BOF() && errors->EOF())) return out;
        for (errors->moveFirst(); !errors->EOF(); errors->moveNext())
            out << QStringList{errors->value("FieldName").toString(), errors->value("Column_No").toString(),
                               errors->value("Line_Name").toString(),
                               vb::strOrEmpty(errors->value("Res_School_District_ID")),
                               errors->value("Error_Msg").toString()}
                       .join('|');
        return out;
    }

    // Clears the table first, so each call validates exactly one row, residence 99201, and cases
    // cannot affect one another.
    QStringList check(const Values& values) {
        conn.execute("DELETE FROM AttCoeCHCcSe");
        addRow("AttCoeCHCcSe", 99201, values);
        auto form = rows("AttCoeCHCcSe");
        return findings(validation->Validate("AttCoeCHCcSe", *form, nullptr).get());
    }
};

TEST_F(CommunitySchoolServersTest, EachClassroomBasedLineAgainstItsLine) {
    struct Case {
        const char* what;
        Values values;
        QStringList found;
    };
    // The end of an A-2 finding; the case puts field and column letter in front. Column A holds
    // the elementary amounts and B the high school ones.
    const QString a2 = "|A-2|99201|Line A-2 must be less than or equal to line A-1";
    // Each classroom-based line is held against the line numbered just before it: A-2 against A-1,
    // A-6 against A-5, up to A-10 against A-9. Empty amounts count as 0, so a classroom-based 1
    // fails against an empty line, while an empty classroom-based amount passes against 3. In the
    // A-10 case 12.5 exceeds 10 in column A, and 0.25 exceeds an unset line in column B, giving
    // two findings with A first.
    const Case cases[] = {
        {"equal passes", {{"CountyCommunitySchoolsElemantary", 5}, {"ClassCountyCommunitySchoolsElemantary", 5}}, {}},
        {"above by a cent fails",
         {{"CountyCommunitySchoolsElemantary", 5}, {"ClassCountyCommunitySchoolsElemantary", 5.01}},
         {"ClassCountyCommunitySchoolsElemantary|A" + a2}},
        {"0.1 + 0.2 stored against 0.3 passes",
         {{"SpecialDayClassHigh", 0.1 + 0.2}, {"ClassSpecialDayClassHigh", 0.3}}, {}},
        {"the High School column alone",
         {{"SpecialDayClassExtendedYearHigh", 2}, {"ClassSpecialDayClassExtendedYearHigh", 2.5}},
         {"ClassSpecialDayClassExtendedYearHigh|B|A-6|99201|Line A-6 must be less than or equal to line A-5"}},
        {"an empty line counts as 0",
         {{"ClassNonPublicSchoolsLicensedChildrenInstitutionElementary", 1}},
         {"ClassNonPublicSchoolsLicensedChildrenInstitutionElementary|A|A-8|99201|Line A-8 must be less than or "
          "equal to line A-7"}},
        {"an empty classroom-based line passes", {{"NonPublicSchoolsLicensedChildrenInstitutionHigh", 3}}, {}},
        {"A-10 against A-9 in both columns",
         {{"NonPublicSchoolsLicensedChildrenInstitutionElementaryExtended", 10}, {"ClassNPSLCIElementaryExtended", 12.5},
          {"ClassNPSLCIHighExtended", 0.25}},
         {"ClassNPSLCIElementaryExtended|A|A-10|99201|Line A-10 must be less than or equal to line A-9",
          "ClassNPSLCIHighExtended|B|A-10|99201|Line A-10 must be less than or equal to line A-9"}},
        {"the totals have no rule", {{"TotalADAElementary", 1}, {"ClassTotalADAElementary", 9}}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(check(c.values), c.found);
    }
}

TEST_F(CommunitySchoolServersTest, EveryRowIsCheckedWithItsResidenceAndThePositionKept) {
    // Has to come before the first addRow: the table is still empty, and validating no rows must
    // give no findings.
    EXPECT_TRUE(findings(validation->Validate("AttCoeCHCcSe", *rows("AttCoeCHCcSe"), nullptr).get()).isEmpty());
    addRow("AttCoeCHCcSe", 99201, {{"CountyCommunitySchoolsElemantary", 1}});
    // Fails in both columns: 2 against an empty line counted as 0, and 3 against 1. The rows on
    // either side pass, so both findings must carry 99202.
    addRow("AttCoeCHCcSe", 99202,
           {{"ClassCountyCommunitySchoolsElemantary", 2}, {"CountyCommunitySchoolsHigh", 1},
            {"ClassCountyCommunitySchoolsHigh", 3}});
    addRow("AttCoeCHCcSe", 99203, {});
    auto form = rows("AttCoeCHCcSe");
    // Starting on the last row shows two things: the check still reaches row 2, so it does not
    // begin at the current row, and it returns to where it started.
    form->setAbsolutePosition(3);
    auto errors = validation->Validate("AttCoeCHCcSe", *form, nullptr);
    EXPECT_EQ(findings(errors.get()),
              QStringList({"ClassCountyCommunitySchoolsElemantary|A|A-2|99202|Line A-2 must be less than or equal "
                           "to line A-1",
                           "ClassCountyCommunitySchoolsHigh|B|A-2|99202|Line A-2 must be less than or equal to "
                           "line A-1"}));
    EXPECT_EQ(form->absolutePosition(), 3);
    // findings has left the error rows at their end, so they are moved back to the first before
    // being read again.
    for (errors->moveFirst(); !errors->EOF(); errors->moveNext()) {
        EXPECT_EQ(errors->value("Line_Name2").toString(), "A-002");
        EXPECT_EQ(errors->value("Error_Type").toString(), "E");
        EXPECT_EQ(errors->value("Caption").toString(), "Classroom-based ADA included in line A-1");
        EXPECT_EQ(errors->value("Res_County_ID").toLong(), 99);
        EXPECT_EQ(errors->value("School_ID").toLong(), 9900021);
        EXPECT_EQ(errors->value("Form_No").toLong(), 47);
    }

    // A failure inside (a column the rows lack) keeps the findings so far,
    // adds the unexpected-error row and puts the rows back where they stood.
    conn.execute("UPDATE AttCoeCHCcSe SET ClassCountyCommunitySchoolsElemantary = 2 WHERE RES_SCHOOL_DISTRICT_ID = "
                 "99201");
    // Holds the columns for A-1 and A-2 but none for the later lines. Row 99201 now has 2 against
    // 1, so its A-2 finding is made before the first missing column is reached.
    auto partial = rows("AttCoeCHCcSe", "FISCAL_YEAR, PERIOD_ID, COUNTY_ID, SCHOOL_DISTRICT_ID, SCHOOL_ID, "
                                        "RES_COUNTY_ID, RES_SCHOOL_DISTRICT_ID, CountyCommunitySchoolsElemantary, "
                                        "ClassCountyCommunitySchoolsElemantary, CountyCommunitySchoolsHigh, "
                                        "ClassCountyCommunitySchoolsHigh");
    partial->setAbsolutePosition(3);
    const QStringList found = findings(validation->Validate("AttCoeCHCcSe", *partial, nullptr).get());
    // One finding and the unexpected-error row. The two findings of 99202 seen earlier are absent
    // because the failure ends the whole run, not just the row it happens in.
    ASSERT_EQ(found.size(), 2);
    EXPECT_TRUE(found[0].startsWith("ClassCountyCommunitySchoolsElemantary|A|A-2|99201|"));
    // The unexpected-error row names the table where a finding names its field, and stands at
    // column A, line A-1.
    EXPECT_TRUE(found[1].startsWith("AttCoeCHCcSe|A|A-1|"));
    // The message is the fifth part of the joined text, and counting starts at 0. Taking
    // everything from there on keeps it whole even if it contains a bar itself.
    EXPECT_TRUE(found[1].section('|', 4).startsWith("Unexpected Error generated in Rule Validation Engine"));
    EXPECT_EQ(partial->absolutePosition(), 3);
}

TEST_F(CommunitySchoolServersTest, TotalsOfEveryRowCountAnEmptyLineAsZero) {
    // The county office's form: into A-6.
    addRow("AttCoeCcSe", 99201,
           {{"CountyCommunitySchoolsElemantary", 1}, {"SpecialDayClassElementary", 2},
            {"SpecialDayClassExtendedYearElementary", 3}, {"NonPublicSchoolsLicensedChildrenInstitutionElementary", 4},
            {"NonPublicSchoolsLicensedChildrenInstitutionElementaryExtended", 5.25}, {"CountyCommunitySchoolsHigh", 7}});
    // One high school amount and nothing else, so the elementary total has to come out as 0 from
    // empty lines alone.
    addRow("AttCoeCcSe", 99202, {{"NonPublicSchoolsLicensedChildrenInstitutionHighExtended", 0.5}});
    addRow("AttCoeCcSe", 99203, {});
    auto office = rows("AttCoeCcSe");
    // Rows on both sides of the current one must be filled too, and row 2 must be current again
    // afterwards.
    office->setAbsolutePosition(2);
    ASSERT_TRUE(calculation->Calculate("AttCoeCcSe", *office, nullptr));
    EXPECT_EQ(office->absolutePosition(), 2);
    // Elementary and high school totals by row. For 99201, 1 + 2 + 3 + 4 + 5.25 = 15.25 and a
    // single 7. The amounts are quarters and halves, which a double holds exactly, so plain
    // equality is enough.
    const std::pair<double, double> expected[] = {{15.25, 7}, {0, 0.5}, {0, 0}};
    office->moveFirst();
    for (const auto& [elem, high] : expected) {
        EXPECT_EQ(office->value("TotalADAElementary").toDouble(), elem);
        // Tested apart from the amount, so that a total left Null is not taken for one computed as
        // 0.
        EXPECT_FALSE(office->value("TotalADAHigh").isNull());
        EXPECT_EQ(office->value("TotalADAHigh").toDouble(), high);
        office->moveNext();
    }

    // The charter form: the same two totals and the classroom-based ones.
    addRow("AttCoeCHCcSe", 99201,
           {{"CountyCommunitySchoolsElemantary", 1}, {"SpecialDayClassElementary", 2},
            {"SpecialDayClassExtendedYearElementary", 3}, {"NonPublicSchoolsLicensedChildrenInstitutionElementary", 4},
            {"NonPublicSchoolsLicensedChildrenInstitutionElementaryExtended", 5.25},
            {"ClassCountyCommunitySchoolsElemantary", 0.5}, {"ClassSpecialDayClassElementary", 0.25},
            {"ClassSpecialDayClassExtendedYearElementary", 1}, {"ClassNPSLCIElementaryExtended", 0.75},
            {"ClassNonPublicSchoolsLicensedChildrenInstitutionHigh", 2}, {"SpecialDayClassHigh", 6}});
    auto charter = rows("AttCoeCHCcSe");
    ASSERT_TRUE(calculation->Calculate("AttCoeCHCcSe", *charter, nullptr));
    // The classroom-based amounts must stay out of this total: it is 15.25, the same as on the
    // office form, although 2.5 of them are set in the same row.
    EXPECT_EQ(charter->value("TotalADAElementary").toDouble(), 15.25);
    // 0.5 + 0.25 + 1 + 0.75 = 2.5. The classroom-based line for A-8 is left empty in this column
    // and adds 0.
    EXPECT_EQ(charter->value("ClassTotalADAElementary").toDouble(), 2.5);
    EXPECT_EQ(charter->value("TotalADAHigh").toDouble(), 6);
    // Only the classroom-based high school amount counts here; the 6 beside it belongs to the
    // total checked just before.
    EXPECT_EQ(charter->value("ClassTotalADAHigh").toDouble(), 2);
}

}  // namespace
