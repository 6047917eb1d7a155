// The rules and totals of the two attendance forms kept per district of
// residence (ATT_SD_BS, ATT_SD_SUPP), run through the two server libraries as
// the program runs them, on rows of the real tables built from the schema.

#include "servers_fixture.h"

#include <gtest/gtest.h>
#include <utility>

using namespace pd;

namespace {

using Values = std::vector<std::pair<const char*, Variant>>;

// The per-row test compares this text in full, so a change of wording or spacing in the rule fails
// it. Both forms share it, unlike the high school message.
const char* const kElemMsg =
    "Elementary cumulative enrollment on line B-7 must be greater than or equal to the sum of the Elementary ADA on "
    "lines A-2 + A-3 + A-4";

// The test parameter is the table name, so each TEST_P below runs once per form with the same rows
// and expectations. Where the forms differ, in the high school message and the form number, the
// code asks table().
class ResidenceServersTest : public test::ServersTestOn<::testing::TestWithParam<const char*>> {
protected:
    // The ids inserted here are the numbers the error rows are expected to carry in Form_No.
    ResidenceServersTest()
        : ServersTestOn({"300_att_sd_bs.sql", "310_att_sd_supp.sql"},
                        "INSERT INTO QTV_TRUV_FORMS VALUES (22, 'ATT_SD_BS');"
                        "INSERT INTO QTV_TRUV_FORMS VALUES (25, 'ATT_SD_SUPP');") {}

    QString table() const { return QString::fromLatin1(GetParam()); }

    // A row of residence (county, district) with every value 0, then the given values.
    void addRow(int county, int district, const Values& values) {
        // The reporting keys are the same for all rows, so the residence pair alone tells rows
        // apart. The updates below filter on that pair, so a test must use each pair once per
        // table.
        conn.execute("INSERT INTO " + table() +
                         " (FISCAL_YEAR, PERIOD_ID, COUNTY_ID, SCHOOL_DISTRICT_ID, SCHOOL_ID, RES_COUNTY_ID, "
                         "RES_SCHOOL_DISTRICT_ID) VALUES (2002, 2, 1, 61234, 0, ?, ?)",
                     {Variant(county), Variant(district)});
        QStringList zeros;
        db::Recordset cols;
        // The columns to zero are read from the schema, so a DOUBLE column added there is covered
        // without a change here. The zeros matter: a Null B-7 fails nothing, so a row left Null
        // would pass where 0 has to fail.
        cols.open("SELECT name FROM pragma_table_info('" + table() + "') WHERE type = 'DOUBLE'", conn);
        for (; !cols.EOF(); cols.moveNext()) zeros << cols.value("name").toString() + " = 0";
        const QString where = " WHERE RES_COUNTY_ID = ? AND RES_SCHOOL_DISTRICT_ID = ?";
        conn.execute("UPDATE " + table() + " SET " + zeros.join(", ") + where, {Variant(county), Variant(district)});
        // Applied after the zeros so that a given value wins, including an explicit Null. Column
        // names are pasted into the SQL and only the values are bound, so the names must be real
        // columns of both tables.
        for (const auto& [column, value] : values)
            conn.execute("UPDATE " + table() + " SET " + QString::fromLatin1(column) + " = ?" + where,
                         {value, Variant(county), Variant(district)});
    }

    // The ordering makes row positions predictable, which the tests that place the cursor by
    // number depend on. A narrower select list lets a test leave out a column that a rule needs.
    std::unique_ptr<db::Recordset> rows(const QString& select = QStringLiteral("*")) {
        auto rs = std::make_unique<db::Recordset>();
        rs->open("SELECT " + select + " FROM " + table() + " ORDER BY RES_COUNTY_ID, RES_SCHOOL_DISTRICT_ID", conn);
        rs->disconnect();
        return rs;
    }

    // "field|res county|res district|message" of every error row.
    static QStringList findings(db::Recordset* errors) {
        // A null set and an empty one both give an empty list, so a caller that must tell them
        // apart checks the pointer first. The loop leaves the cursor past the last row; a caller
        // reading the errors again has to call moveFirst.
        QStringList out;
        if (!errors || (errors->BOF() && errors->EOF())) return out;
        for (errors->moveFirst(); !errors->EOF(); errors->moveNext())
            out << QStringList{errors->value("FieldName").toString(), vb::strOrEmpty(errors->value("Res_County_ID")),
                               vb::strOrEmpty(errors->value("Res_School_District_ID")),
                               errors->value("Error_Msg").toString()}
                       .join('|');
        return out;
    }

    // Only the ATT_SD_BS text ends with a full stop.
    QString highMsg() const {
        return QStringLiteral("High cumulative enrollment on line B-7 must be greater than or equal to line A-5") +
               (table() == QLatin1String("ATT_SD_BS") ? QStringLiteral(".") : QString());
    }
};

TEST_P(ResidenceServersTest, LineB7AgainstSectionA) {
    struct Case {
        const char* what;
        Values values;
        QStringList fields;   // the findings' field names, in order
    };
    // The limits are inclusive: 4 + 4 + 2 = 10 passes against 10, while 4 + 4 + 2.5 = 10.5 fails.
    // In doubles 0.1 + 0.2 comes out slightly above 0.3, so the third case passes only if the rule
    // does not compare the raw sums.
    const Case cases[] = {
        {"10 against 4 + 4 + 2 passes",
         {{"ELEM_GRADE1TO12_CUM_ADA", 10}, {"ELEM_REGSCHL_GRADE1TO3", 4}, {"ELEM_REGSCHL_GRADE4TO6", 4},
          {"ELEM_REGSCHL_GRADE7TO8", 2}},
         {}},
        {"10 against 4 + 4 + 2.5 fails",
         {{"ELEM_GRADE1TO12_CUM_ADA", 10}, {"ELEM_REGSCHL_GRADE1TO3", 4}, {"ELEM_REGSCHL_GRADE4TO6", 4},
          {"ELEM_REGSCHL_GRADE7TO8", 2.5}},
         {"ELEM_GRADE1TO12_CUM_ADA"}},
        {"0.3 against 0.1 + 0.2 passes",
         {{"ELEM_GRADE1TO12_CUM_ADA", 0.3}, {"ELEM_REGSCHL_GRADE1TO3", 0.1}, {"ELEM_REGSCHL_GRADE4TO6", 0.2}},
         {}},
        {"kindergarten is not enrollment", {{"ELEM_REGSCHL_KINDER", 50}}, {}},
        {"high school below A-5", {{"HIGH_REGSCHL_GRADE9TO12", 120.5}, {"HIGH_GRADE1TO12_CUM_ADA", 120}},
         {"HIGH_GRADE1TO12_CUM_ADA"}},
        {"a Null B-7 fails nothing", {{"HIGH_REGSCHL_GRADE9TO12", 5}, {"HIGH_GRADE1TO12_CUM_ADA", Variant::null()}},
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case reuses the same residence pair, so the row of the case before has to go first.
        conn.execute("DELETE FROM " + table());
        addRow(99, 99203, c.values);
        auto form = rows();
        auto errors = validation->Validate(table(), *form, nullptr);
        // Without this a missing result set would look like a case that passes, because findings()
        // returns an empty list for null.
        ASSERT_NE(errors, nullptr);
        QStringList fields;
        for (const QString& f : findings(errors.get())) fields << f.section('|', 0, 0);
        EXPECT_EQ(fields, c.fields);
    }
}

TEST_P(ResidenceServersTest, EveryRowIsCheckedAndEachFindingNamesItsOwnRow) {
    // B-7 is not set and so stays 0, which breaks both rules: 0 is below 3 for elementary and
    // below 2 for high school.
    const Values failing = {{"ELEM_REGSCHL_GRADE1TO3", 3}, {"HIGH_REGSCHL_GRADE9TO12", 2}};
    addRow(12, 12345, {});
    addRow(99, 99201, failing);
    addRow(99, 99203, {});
    auto form = rows();
    // The failing row is second in the order, behind this cursor. A check that began at the
    // current row would miss it, and one that did not put the cursor back would fail the position
    // test below.
    form->setAbsolutePosition(3);
    auto errors = validation->Validate(table(), *form, nullptr);
    EXPECT_EQ(findings(errors.get()),
              QStringList({"ELEM_GRADE1TO12_CUM_ADA|99|99201|" + QString::fromLatin1(kElemMsg),
                           "HIGH_GRADE1TO12_CUM_ADA|99|99201|" + highMsg()}));
    EXPECT_EQ(form->absolutePosition(), 3);
    // Compared as exact text, so the order of the keys and their capitalisation count. The
    // residence pair at the end is what makes the clause point to one row.
    const QString where = "Fiscal_Year = 2002 AND Period_ID = 2 AND County_ID = 1 AND School_District_ID = 61234 AND "
                          "School_ID = 0 AND Res_County_ID = 99 AND Res_School_District_ID = 99201";
    QStringList columns;
    for (errors->moveFirst(); !errors->EOF(); errors->moveNext()) {
        columns << errors->value("Column_No").toString();
        EXPECT_EQ(errors->value("Where_Clause").toString(), where);
        EXPECT_EQ(errors->value("Where_Clause_Description").toString(), where);
        EXPECT_EQ(errors->value("Line_Name").toString(), "B-7");
        EXPECT_EQ(errors->value("Line_Name2").toString(), "B-007");
        EXPECT_EQ(errors->value("Error_Type").toString(), "E");
        EXPECT_EQ(errors->value("Caption").toString(),
                  "Grades 1 - 12 Cumulative Enrollment Related to the ADA Reported in section A");
        EXPECT_EQ(errors->value("Table_Name").toString(), table());
        EXPECT_EQ(errors->value("Form_No").toLong(), table() == QLatin1String("ATT_SD_BS") ? 22 : 25);
        EXPECT_EQ(errors->value("SchoolDistrictID").toLong(), 61234);
    }
    // The elementary finding is in column A and the high school one in column B, in that order.
    EXPECT_EQ(columns, QStringList({"A", "B"}));

    // A row set without a rule's column gives only the unexpected-error row.
    auto partial = rows("FISCAL_YEAR, PERIOD_ID, COUNTY_ID, SCHOOL_DISTRICT_ID, SCHOOL_ID, RES_COUNTY_ID, "
                        "RES_SCHOOL_DISTRICT_ID, ELEM_GRADE1TO12_CUM_ADA, ELEM_REGSCHL_GRADE1TO3, "
                        "ELEM_REGSCHL_GRADE4TO6, ELEM_REGSCHL_GRADE7TO8, HIGH_REGSCHL_GRADE9TO12");
    // The column left out is HIGH_GRADE1TO12_CUM_ADA. Row 99201 still breaks the elementary rule,
    // yet a single finding is expected, so the error row must stand alone and not follow that
    // finding.
    const QStringList unexpected = findings(validation->Validate(table(), *partial, nullptr).get());
    ASSERT_EQ(unexpected.size(), 1);
    EXPECT_EQ(unexpected.first().section('|', 0, 0), table());
    EXPECT_TRUE(unexpected.first().section('|', 3).startsWith("Unexpected Error generated in Rule Validation Engine"));
}

// The values of 100 sit in columns that must stay out of the sums, so one counted by mistake shows
// at once. The same line can be a term on one side only: kindergarten counts for elementary but
// not for high school.
TEST_P(ResidenceServersTest, TotalsOfEveryRowFromTheirOwnTerms) {
    // Elementary and High School and B-7 are not terms.
    addRow(99, 99201,
           {{"ELEM_REGSCHL_KINDER", 1.25}, {"ELEM_REGSCHL_GRADE9TO12", 100}, {"ELEM_REGSCHL_CONT", 100},
            {"ELEM_SP_EDU_COMM", 2}, {"ELEM_EXT_YEAR_NONPUB_56836", 0.5}, {"ELEM_REG_OCCU_ADA", 100},
            {"HIGH_REGSCHL_KINDER", 100}, {"HIGH_REGSCHL_GRADE9TO12", 10}, {"HIGH_SP_EDU_COMM", 3},
            {"HIGH_REG_OCCU_ADA", 1.5}, {"HIGH_ADULT_EDU_CORRECTIONAL", 0.25}, {"HIGH_GRADE1TO12_CUM_ADA", 100}});
    // A Null term counts 0.
    addRow(99, 99203, {{"ELEM_REGSCHL_OPP", 4}, {"HIGH_REGSCHL_HOME", Variant::null()}});
    auto form = rows();
    // With the cursor on the last row, the first gets its totals only if the calculation goes back
    // to the start.
    form->setAbsolutePosition(2);
    ASSERT_TRUE(calculation->Calculate(table(), *form, nullptr));
    EXPECT_EQ(form->absolutePosition(), 2);
    form->moveFirst();
    // 1.25 + 2 + 0.5.
    EXPECT_DOUBLE_EQ(form->value("ELEM_ADA_TOT").toDouble(), 3.75);
    // 10 + 3 + 1.5 + 0.25.
    EXPECT_DOUBLE_EQ(form->value("HIGH_ADA_TOT").toDouble(), 14.75);
    form->moveNext();
    // Only this row's own 4; a sum carried over from the first row would give 7.75.
    EXPECT_DOUBLE_EQ(form->value("ELEM_ADA_TOT").toDouble(), 4.0);
    EXPECT_DOUBLE_EQ(form->value("HIGH_ADA_TOT").toDouble(), 0);
}

// substr(7) drops the leading ATT_SD_, so the tests are named BS and SUPP. A parameter shorter
// than seven characters would make it throw.
INSTANTIATE_TEST_SUITE_P(BothForms, ResidenceServersTest, ::testing::Values("ATT_SD_BS", "ATT_SD_SUPP"),
                         [](const auto& info) { return std::string(info.param).substr(7); });

}  // namespace
