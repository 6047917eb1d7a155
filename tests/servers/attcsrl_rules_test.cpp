// The charter revenue-limit attendance rules and totals, run through the
// server libraries as the program runs them, on rows of an ATT_CS_RL table
// built from the schema script: the days of operation (single track, the
// track sums against the school's P-2 row, the classroom part and the days of
// each track), the classroom-based line pairs and the cumulative enrollment.

#include "servers_fixture.h"

#include <gtest/gtest.h>
#include <ostream>
#include <utility>

using namespace pd;

namespace {

using Values = std::vector<std::pair<const char*, Variant>>;

// The annual period reports track days with this long wording, while a ceased school checked in
// period 1 gets the short one below. Single-track findings use the short one as well.
const char* const kLongDays =
    "Number of school days cannot equal zero nor exceed the number of days in a year (For each individual Track if "
    "any ADA Reported at P-2 > 0), Can be Zero if no P-2 ADA Reported";
const char* const kDays = "Number of school days cannot equal zero nor exceed the number of days in a year";

// Tests that need a second-period row seed it with addRow first; check then replaces and validates
// the row of the period asked for, and returns its findings as strings.
class AttCsRlRulesTest : public test::ServersTest {
protected:
    // Registers ATT_CS_RL under form number 41 next to the table built from the script.
    AttCsRlRulesTest() : ServersTestOn({"350_att_cs_rl.sql"}, "INSERT INTO QTV_TRUV_FORMS VALUES (41, 'ATT_CS_RL')") {}

    // The school's row of the period with every number 0, then the values.
    void addRow(int year, int period, const Values& values) {
        db::Transaction t(conn);
        conn.execute("INSERT INTO ATT_CS_RL (FISCAL_YEAR, PERIOD_ID, COUNTY_ID, SCHOOL_DISTRICT_ID, SCHOOL_ID) "
                     "VALUES (?, ?, 1, 61234, 7001)",
                     {Variant(year), Variant(period)});
        // The list is read from the table, so new number columns start at 0 without a change here.
        // CERT_KEY is the one column held back by name.
        QStringList zeros;
        db::Recordset cols;
        cols.open("SELECT name FROM pragma_table_info('ATT_CS_RL') WHERE type IN ('DOUBLE', 'SHORT') "
                  "AND name <> 'CERT_KEY'",
                  conn);
        for (; !cols.EOF(); cols.moveNext()) zeros << cols.value("name").toString() + " = 0";
        // Period and year are enough to find the row, because the insert above fixes the county,
        // district and school.
        conn.execute("UPDATE ATT_CS_RL SET " + zeros.join(", ") + " WHERE PERIOD_ID = ? AND FISCAL_YEAR = ?",
                     {Variant(period), Variant(year)});
        // Values are applied in order, one UPDATE each, so a column given twice keeps the later
        // value.
        for (const auto& [column, value] : values)
            conn.execute(QStringLiteral("UPDATE ATT_CS_RL SET %1 = ? WHERE PERIOD_ID = ? AND FISCAL_YEAR = ?")
                             .arg(QString::fromLatin1(column)),
                         {value, Variant(period), Variant(year)});
        t.commit();
    }

    // No ordering is needed: check deletes the old row of the period before adding its own, which
    // leaves one row to read.
    std::unique_ptr<db::Recordset> rowsOf(int year, int period) {
        auto rs = std::make_unique<db::Recordset>();
        rs->open("SELECT * FROM ATT_CS_RL WHERE PERIOD_ID = ? AND FISCAL_YEAR = ?", conn,
                 {Variant(period), Variant(year)});
        rs->disconnect();
        return rs;
    }

    // The findings of a check of the row as "line|column|field|message".
    QStringList check(int year, int period, const Values& values, const Variant& singleTrack = Variant(false),
                      bool withParams = true) {
        // Only the checked period is cleared. A P-2 row seeded beforehand thus survives an annual
        // check, but checking period 2 replaces it.
        conn.execute("DELETE FROM ATT_CS_RL WHERE PERIOD_ID = ? AND FISCAL_YEAR = ?", {Variant(period), Variant(year)});
        addRow(year, period, values);
        auto rows = rowsOf(year, period);
        srv::ParamCollection params;
        params.insert("SingleTrack", singleTrack);
        // With withParams false the whole collection is withheld, not just SingleTrack, which is
        // how the failure row is provoked.
        auto errors = validation->Validate("ATT_CS_RL", *rows, withParams ? &params : nullptr);
        EXPECT_NE(errors, nullptr);
        QStringList out;
        // An empty set is both at its beginning and at its end, and it leaves before moveFirst is
        // called.
        if (!errors || (errors->BOF() && errors->EOF())) return out;
        for (errors->moveFirst(); !errors->EOF(); errors->moveNext()) {
            out << QStringList{errors->value("Line_Name").toString(), errors->value("Column_No").toString(),
                               errors->value("FieldName").toString(), errors->value("Error_Msg").toString()}
                       .join('|');
            // Holds the district of the last finding, with 0 standing for a null key. It is set
            // inside the loop only, so read it after a check that returned findings.
            lastKeys = errors->value("SchoolDistrictID").isNull() ? 0 : errors->value("SchoolDistrictID").toLong();
        }
        return out;
    }

    long lastKeys = 0;
};

// The values break two rules at once, 0 days and a classroom part of 5 on a line of 1. Silence in
// periods 1 and 2 therefore means that the rules did not run.
TEST_F(AttCsRlRulesTest, DaysOfOperationRunOnlyInTheAnnualPeriodOrForACeasedSchool) {
    const Values contradictory{{"NumberOfSchDayST", 0}, {"BG4to6ClassADA", 5}, {"BG4to6ADA", 1}};
    EXPECT_TRUE(check(2002, 1, contradictory).isEmpty());
    EXPECT_TRUE(check(2002, 2, contradictory, true).isEmpty());
    // OptionDay of 1 switches the days check on in period 1. The finding spells its field
    // NumberOfSchDaySt, unlike the column, and the comparison is case-sensitive.
    EXPECT_EQ(check(2002, 1, {{"OptionDay", 1}, {"NumberOfSchDayST", 0}}, true),
              QStringList{QString("C-1|A|NumberOfSchDaySt|") + kDays});
}

TEST_F(AttCsRlRulesTest, SingleTrackDaysFitTheFiscalYear) {
    struct Case {
        int year;
        Variant days;
        bool fails;
    } cases[] = {
        {2002, 0, true},   {2002, 0.5, true}, {2002, -3, true},  {2002, Variant::null(), true},
        {2002, 1, false},  {2002, 365, false}, {2002, 366, true},
        // July 2003 to June 2004 holds February 29.
        {2003, 366, false}, {2003, 367, true},
    };
    for (const Case& c : cases) {
        // BG4to6ClassADA of 5 on a line of 0 would break the track rule. Counting at most one
        // finding also shows that the track rules are skipped for a single-track school.
        const QStringList found = check(c.year, 3, {{"NumberOfSchDayST", c.days}, {"BG4to6ClassADA", 5}}, true);
        EXPECT_EQ(found.size(), c.fails ? 1 : 0) << c.year << " " << c.days.toString().toStdString();
    }
}

TEST_F(AttCsRlRulesTest, TrackSumsEqualTheSecondPeriodLines) {
    // Lines to be met by the tracks: kindergarten 40.1 + 0.2 = 40.3, grades 9 to 12 12 + 0 = 12,
    // and their classroom part 10 + 2 = 12.
    addRow(2002, 2, {{"ELEM_REGSCHL_KINDER", 40.1}, {"NRES_ELEM_KINDER", 0.2}, {"HIGH_REGSCHL_GRADE9TO12", 12},
                     {"AdaClassH9to12", 10}, {"AdaNonResClassH9to12", 2}});
    // Both tracks get valid days in advance, so only the sums can produce findings.
    const Values days{{"ANumberOfSchDayMT", 180}, {"BNumberOfSchDayMT", 175}};
    // 40.3 over two tracks, with the noise of binary sums; C-12 also matches.
    EXPECT_TRUE(check(2002, 3, [&] {
                    // 20.1 + 20.2 need not equal 40.1 + 0.2 bit for bit, so an exact comparison of
                    // doubles could report a false difference.
                    Values v = days;
                    v.insert(v.end(), {{"AKADA", 20.1}, {"BKADA", 20.2}, {"AG9to12ClassADA", 12},
                                       {"AG9to12ADA", 12}});
                    return v;
                }())
                    .isEmpty());
    // A kindergarten difference of 0.01; an empty track counts 0 and does not
    // hide the difference of C-12.
    EXPECT_EQ(check(2002, 3, [&] {
                  // Kindergarten is now 20.1 + 20.19 = 40.29 against 40.3. Track B alone carries
                  // the 12 of lines C-11 and C-12, so both still match and C-3 is the single
                  // finding.
                  Values v = days;
                  v.insert(v.end(), {{"AKADA", 20.1}, {"BKADA", 20.19}, {"AG9to12ClassADA", Variant::null()},
                                     {"BG9to12ClassADA", 12}, {"BG9to12ADA", 12}});
                  return v;
              }()),
              (QStringList{"C-3|A|AKADA(1)|The sum of ADA reported on line C-3 for all Tracks must equal the ADA on "
                           "lines A-1 + A-26 reported for the second period"}));
    // Checked in P-2 (a ceased school), the P-2 row is the row itself: no suffix.
    conn.execute("DELETE FROM ATT_CS_RL");
    // Line and track come from the same row, 3 against 3, so the sum holds without a separately
    // seeded row.
    const QStringList p2 =
        check(2002, 2, {{"OptionDay", 1}, {"ELEM_REGSCHL_KINDER", 3}, {"ANumberOfSchDayMT", 100}, {"AKADA", 3}});
    EXPECT_TRUE(p2.isEmpty()) << p2.join('\n').toStdString();
    // No P-2 row: no sums; the track rules still run.
    conn.execute("DELETE FROM ATT_CS_RL");
    EXPECT_EQ(check(2002, 3, {{"AKADA", 3}, {"AKClassADA", 4}, {"ANumberOfSchDayMT", 100}}),
              QStringList{"C-4|A|AKClassADA|Line C-4 must be less than or equal to line C-3 (Track A)"});
}

// No period 2 row is seeded, so the sum rules have nothing to compare with and each expected list
// holds track findings alone.
TEST_F(AttCsRlRulesTest, EachTrackKeepsItsClassroomPartAndReportsItsDays) {
    // Track B's classroom part above its line: column A, the track's field.
    EXPECT_EQ(check(2002, 3, {{"BG4to6ADA", 1}, {"BG4to6ClassADA", 1.01}, {"BNumberOfSchDayMT", 180}}),
              QStringList{"C-8|A|BG4to6ClassADA|Line C-8 must be less than or equal to line C-7 (Track B)"});
    // Grades 9 to 12 are reported in column B, where the grades 4 to 6 case above is reported in
    // column A.
    EXPECT_EQ(check(2002, 3, {{"EG9to12ADA", 2}, {"EG9to12ClassADA", 3}, {"ENumberOfSchDayMT", 180}}),
              QStringList{"C-12|B|EG9to12ClassADA|Line C-12 must be less than or equal to line C-11 (Track E)"});
    // A track with ADA needs days from 1 to the length of the year; the days
    // row comes once however many tracks fail; a track without ADA needs none.
    const QString longRow = QString("C-2|A|NumberOfSchDayMt|") + kLongDays;
    // In the second case tracks C and D both have ADA and 0 days, yet one row is expected, because
    // the finding is not repeated per track.
    struct Case {
        Values values;
        int rows;
    } cases[] = {
        {{{"CKADA", 5}, {"CNumberOfSchDayMT", 0}}, 1},
        {{{"CKADA", 5}, {"DG7to8ADA", 2}}, 1},
        {{{"CKADA", 5}, {"CNumberOfSchDayMT", -5}}, 1},
        {{{"CKADA", 5}, {"CNumberOfSchDayMT", 0.5}}, 1},
        {{{"CKADA", 5}, {"CNumberOfSchDayMT", 366}}, 1},
        {{{"CKADA", 5}, {"CNumberOfSchDayMT", Variant::null()}}, 1},
        {{{"CKADA", 5}, {"CNumberOfSchDayMT", 365}}, 0},
        {{{"CKADA", 0}, {"CNumberOfSchDayMT", 0}}, 0},
    };
    for (const Case& c : cases) {
        const QStringList found = check(2002, 3, c.values);
        EXPECT_EQ(found, c.rows ? QStringList{longRow} : QStringList{}) << found.join('\n').toStdString();
    }
    // A ceased school gets the short message.
    EXPECT_EQ(check(2002, 1, {{"OptionDay", 1}, {"AKADA", 5}}), QStringList{QString("C-2|A|NumberOfSchDayMt|") + kDays});
}

TEST_F(AttCsRlRulesTest, ClassroomPairsAndEnrollment) {
    // Equal values pass: the classroom part may reach its line but not exceed it, as 2.01 against
    // 2 does below.
    EXPECT_TRUE(check(2002, 1, {{"ELEM_REGSCHL_KINDER", 2}, {"ADAClassEK", 2}}).isEmpty());
    // SQLite ignores case in column names, so ADAClassEK can be written here although the finding
    // spells it AdaClassEK. The three broken pairs are 2.01 over 2, 1.5 over 1 and 3 over 1.
    EXPECT_EQ(check(2002, 1,
                    {{"ELEM_REGSCHL_KINDER", 2}, {"ADAClassEK", 2.01}, {"A40High", 1}, {"A41High", 1.5},
                     {"ExtYrNpNSNRElem", 1}, {"ClassA33Elem", 3}}),
              (QStringList{"A-2|A|AdaClassEK(2)|Line A-2 must be less than or equal to line A-1",
                           "A-41|B|A41High|Line A-41 must be less than or equal to line A-40",
                           "A-45|A|ClassA33Elem|Line A-45 must be less than or equal to line A-44"}));
    // An empty value decides nothing.
    EXPECT_TRUE(check(2002, 1, {{"ELEM_REGSCHL_KINDER", Variant::null()}, {"ADAClassEK", 2}}).isEmpty());
    // Enrollment against grades 1 to 8 (kindergarten not counted): the noise of
    // the sum passes, a real shortfall does not.
    const Values ada{{"ELEM_REGSCHL_KINDER", 50}, {"ELEM_REGSCHL_GRADE1TO3", 0.1}, {"ELEM_REGSCHL_GRADE4TO6", 0.2}};
    // In doubles 0.1 + 0.2 comes out slightly above 0.3, so a plain comparison would reject this
    // enrollment. Were the 50 of kindergarten counted, it would fail by far.
    Values passes = ada;
    passes.push_back({"ELEM_GRADE1TO12_CUM_ENROLL", 0.3});
    EXPECT_TRUE(check(2002, 1, passes).isEmpty());
    Values short_ = ada;
    // 0.29 is a hundredth below the sum of 0.3, and 3 enrolled is below the 4 on line A-34. This
    // gives one finding for each half of the form.
    short_.insert(short_.end(), {{"ELEM_GRADE1TO12_CUM_ENROLL", 0.29}, {"NRES_HIGH_GRADE9TO12", 4},
                                 {"NRES_HIGH_GRADE1TO12_ENROLL", 3}});
    EXPECT_EQ(check(2002, 1, short_),
              (QStringList{"A-25|A|ELEM_GRADE1TO12_CUM_ENROLL|Elementary cumulative enrollment on line A-25 must be "
                           "greater than or equal to the sum of the Elementary ADA on lines A-3 + A-5 + A-7",
                           "A-50|B|NRES_HIGH_GRADE1TO12_ENROLL|High cumulative enrollment on line A-50 must be "
                           "greater than or equal to line A-34"}));
}

TEST_F(AttCsRlRulesTest, ACheckWithoutTheCalendarParameterIsAFailureRowWithKeys) {
    // The row holds only zeros, so the single finding comes from the withheld parameters and not
    // from its data.
    const QStringList failure = check(2002, 3, {}, false, false);
    ASSERT_EQ(failure.size(), 1);
    // Only the start of the message is fixed; whatever text follows it is left open.
    EXPECT_TRUE(failure[0].startsWith("A-1|A|ATT_CS_RL|Unexpected Error generated in Rule Validation Engine"))
        << failure[0].toStdString();
    EXPECT_EQ(lastKeys, 61234);
    // Nothing to check: an empty error set.
    auto none = db::Recordset::fabricate({test::longField("Fiscal_Year"), test::longField("Period_ID"),
                                          test::longField("County_ID"), test::longField("School_District_ID"),
                                          test::longField("School_ID")});
    // The parameters are null here as well, but with no rows the result is an empty set instead of
    // a failure row.
    auto errors = validation->Validate("ATT_CS_RL", *none, nullptr);
    ASSERT_NE(errors, nullptr);
    EXPECT_EQ(errors->recordCount(), 0);
}

TEST_F(AttCsRlRulesTest, TotalsOfBothHalvesAndTheHours) {
    // Some values are planted where they must not count: 99 in high kindergarten, 77 in elementary
    // grades 9 to 12, 8 in AdaNonResClassE9to12 and 40 in the high school retention for grades 2
    // to 6. A total that picked one up would be far off.
    addRow(2002, 2, {{"ELEM_REGSCHL_KINDER", 10.25}, {"ELEM_REGSCHL_GRADE1TO3", 20.5}, {"HIGH_REGSCHL_KINDER", 99},
                     {"ELEM_REGSCHL_GRADE9TO12", 77}, {"HIGH_REGSCHL_GRADE9TO12", 30}, {"SpDayHigh", 1.5},
                     {"AdaClassEK", 5}, {"ClassA22High", 0.5}, {"NRES_ELEM_KINDER", 2}, {"A40Elem", 1},
                     {"A41High", 0.25}, {"AdaNonResClassE9to12", 8}, {"ELEM_SUMMERSCHL_GRADEK12_CORE", 120},
                     {"G26Star1Elem", 3}, {"HIGH_SUMMERSCHL_RET_7TO9", 5}, {"HIGH_SUMMERSCHL_RET_2TO6", 40}});
    auto rows = rowsOf(2002, 2);
    ASSERT_TRUE(calculation->Calculate("ATT_CS_RL", *rows, nullptr));
    // Worked sums: 10.25 + 20.5 = 30.75, 30 + 1.5 = 31.5, 2 + 1 = 3 and 120 + 3 = 123.
    const std::pair<const char*, double> expected[] = {
        {"ELEM_ADA_TOT", 30.75}, {"HIGH_ADA_TOT", 31.5},       {"ClassTotElem", 5},   {"ClassTotHigh", 0.5},
        {"NRES_ELEM_ADA_TOT", 3}, {"NRES_HIGH_ADA_TOT", 0},    {"ClassTotNRElem", 0}, {"ClassTotNRHigh", 0.25},
        {"ELEM_SUPPL_INS_HR_TOT", 123}, {"HIGH_SUPPL_INS_HR_TOT", 5}};
    for (const auto& [column, value] : expected) EXPECT_DOUBLE_EQ(rows->value(column).toDouble(), value) << column;
    // A Null term counts 0.
    const double spDayHigh = rows->value("SpDayHigh").toDouble();
    // The change is made in the disconnected set that already holds totals. The second run must
    // give 31.5 - 1.5 = 30, which shows that totals are computed anew and not added to the stored
    // ones.
    rows->setValue("SpDayHigh", Variant::null());
    ASSERT_TRUE(calculation->Calculate("ATT_CS_RL", *rows, nullptr));
    EXPECT_DOUBLE_EQ(rows->value("HIGH_ADA_TOT").toDouble(), 31.5 - spDayHigh);
}

}  // namespace
