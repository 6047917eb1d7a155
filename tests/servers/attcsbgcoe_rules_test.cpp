// The county office charter block grant rules, run through the validation
// library as the program runs them, on AttCsBgCoe and AttCsBgCoeAda tables
// built from the schema script: the allocation by district of residence
// (each row's line order, the sums against section A, another year's rows
// left out, empty values as 0), the days of operation (single-track days by
// the fiscal year's length, the track sums against the P-2 row, each track's
// classroom lines and days), the section A line order with the crossed
// columns, keys on every error row and the unexpected-error row.

#include "servers_fixture.h"

#include <gtest/gtest.h>
#include <ostream>
#include <utility>

using namespace pd;

namespace {

using Values = std::vector<std::pair<const char*, Variant>>;

const char* const kDays = "Number of school days cannot equal zero nor exceed the number of days in a year";

class AttCsBgCoeRulesTest : public test::ServersTest {
protected:
    AttCsBgCoeRulesTest() : ServersTestOn({"400_att_cs_bg_coe.sql"}) {}

    // The school's form row of the period with every number 0, then the values.
    void addRow(int period, const Values& values, int year = 2002) {
        conn.execute("INSERT INTO AttCsBgCoe (FISCAL_YEAR, PERIOD_ID, COUNTY_ID, SCHOOL_DISTRICT_ID, SCHOOL_ID) "
                     "VALUES (?, ?, 1, 10001, 7001)",
                     {Variant(year), Variant(period)});
        QStringList zeros;
        db::Recordset cols;
        cols.open("SELECT name FROM pragma_table_info('AttCsBgCoe') WHERE type IN ('DOUBLE', 'SHORT')", conn);
        for (; !cols.EOF(); cols.moveNext()) zeros << cols.value("name").toString() + " = 0";
        conn.execute("UPDATE AttCsBgCoe SET " + zeros.join(", ") + " WHERE PERIOD_ID = ? AND FISCAL_YEAR = ?",
                     {Variant(period), Variant(year)});
        for (const auto& [column, value] : values)
            conn.execute(QStringLiteral("UPDATE AttCsBgCoe SET %1 = ? WHERE PERIOD_ID = ? AND FISCAL_YEAR = ?")
                             .arg(QString::fromLatin1(column)),
                         {value, Variant(period), Variant(year)});
    }
    // An allocation row for a district of residence.
    void allocate(int period, int district, const Values& values, int year = 2002) {
        conn.execute("INSERT INTO AttCsBgCoeAda (FISCAL_YEAR, PERIOD_ID, COUNTY_ID, SCHOOL_DISTRICT_ID, SCHOOL_ID, "
                     "RES_COUNTY_ID, RES_SCHOOL_DISTRICT_ID) VALUES (?, ?, 1, 10001, 7001, 1, ?)",
                     {Variant(year), Variant(period), Variant(district)});
        for (const auto& [column, value] : values)
            conn.execute(QStringLiteral("UPDATE AttCsBgCoeAda SET %1 = ? WHERE PERIOD_ID = ? AND FISCAL_YEAR = ? AND "
                                        "RES_SCHOOL_DISTRICT_ID = ?")
                             .arg(QString::fromLatin1(column)),
                         {value, Variant(period), Variant(year), Variant(district)});
    }

    // The findings of a check of the period's row as "line|column|field|message"
    // (the residence district appended where a row carries one).
    QStringList check(int period, const Values& values, const Variant& singleTrack = Variant(false),
                      bool withParams = true) {
        conn.execute("DELETE FROM AttCsBgCoe WHERE PERIOD_ID = ? AND FISCAL_YEAR = 2002", {Variant(period)});
        addRow(period, values);
        db::Recordset rows;
        rows.open("SELECT * FROM AttCsBgCoe WHERE PERIOD_ID = ? AND FISCAL_YEAR = 2002", conn, {Variant(period)});
        rows.disconnect();
        srv::ParamCollection params;
        params.insert("SingleTrack", singleTrack);
        auto errors = validation->Validate("ATTCSBGCOE", rows, withParams ? &params : nullptr);
        EXPECT_NE(errors, nullptr);
        QStringList out;
        if (!errors || (errors->BOF() && errors->EOF())) return out;
        for (errors->moveFirst(); !errors->EOF(); errors->moveNext()) {
            QString line = QStringList{errors->value("Line_Name").toString(), errors->value("Column_No").toString(),
                                       errors->value("FieldName").toString(), errors->value("Error_Msg").toString()}
                               .join('|');
            const Variant res = errors->value("Res_School_District_ID");
            if (!res.isNull() && !res.isEmpty() && res.toLong() != 0) line += "|res " + res.toString();
            out << line;
            EXPECT_EQ(errors->value("SchoolDistrictID").toLong(), 10001) << line.toStdString();
            EXPECT_EQ(errors->value("School_ID").toLong(), 7001) << line.toStdString();
        }
        return out;
    }
};

TEST_F(AttCsBgCoeRulesTest, TheAllocationAddsUpToSectionAByDistrictOfResidence) {
    // Another fiscal year's row of the same school and period is no part of it.
    allocate(1, 20001, {{"KindergartenElementary", 0.1}, {"Grades1to3Elementary", 10}, {"Grades9to12High", 3}});
    allocate(1, 20002, {{"KindergartenElementary", 0.2}, {"KClassRoomADAElem", 0.5},
                        {"G9to12ClassRoomADAHigh", Variant::null()}});
    allocate(1, 20003, {{"KindergartenElementary", 99}}, 2003);
    // 0.1 + 0.2 against 0.3; grades 1 - 3 against the crossed column; 9 - 12 against the other crossing.
    const Values form{{"KindergartenElementary", 0.25}, {"Kinder3", 0.05}, {"Grades1to3High", 10},
                      {"Grades1to3Elementary", 99}, {"Grades9to12Elementary", 2}, {"G9to124", 1}};
    EXPECT_EQ(check(1, form),
              (QStringList{"A-2|A|KClassRoomADAElem|Line A-2 must be less than or equal to line A-1|res 20002",
                           "A-2|A|KClassRoomADAElem(3)|The sum of ADA allocated on line A-2 must equal the ADA on lines "
                           "A-2 + A-12 + A-22 + A32"}));
    // A thousandth off fails.
    Values off = form;
    off.push_back({"G4to64", 0.001});
    EXPECT_EQ(check(1, off).last(),
              "A-5|A|Grades4to6Elementary(3)|The sum of ADA allocated on line A-5 must equal the ADA on lines A-5 + "
              "A-15 + A-25 + A35");
}

TEST_F(AttCsBgCoeRulesTest, SingleTrackDaysFitTheFiscalYearWhereDaysAreReported) {
    struct Case {
        int period;
        int ceased;
        Variant days;
        bool fails;
    } cases[] = {
        {3, 0, 0, true},      {3, 0, 0.5, true},   {3, 0, -3, true}, {3, 0, Variant::null(), true},
        {3, 0, 1, false},     {3, 0, 365, false},  {3, 0, 366, true},
        {2, 0, 0, false},     {2, 1, 0, true},     {1, 0, 0, false},
    };
    for (const Case& c : cases) {
        const QStringList found = check(c.period, {{"NumberOfSchDayST", c.days}, {"OptionDay", c.ceased}}, true);
        EXPECT_EQ(found, c.fails ? QStringList{QString("C-1|A|NumberOfSchDayST|") + kDays} : QStringList())
            << c.period << " " << c.ceased << " " << c.days.toString().toStdString();
    }
}

TEST_F(AttCsBgCoeRulesTest, TracksAgainstTheSecondPeriodAndWithinThemselves) {
    addRow(2, {{"KindergartenElementary", 5}, {"Kinder2", 0.6}, {"G9to12ClassRoomADAHigh", 2}});
    const Values tracks{{"ANumberOfSchDayMT", 180}, {"AKADA", 3.5}, {"BKADA", 2}, {"BKClassADA", 12.5},
                        {"CKADA", 1.1}, {"CNumberOfSchDayMT", 0}, {"AG9to12ClassADA", 2}};
    const QStringList found = check(3, tracks);
    EXPECT_EQ(found,
              (QStringList{
                  "C-3|A|AKADA(1)|The sum of ADA reported on line C-3 for all Tracks must equal the ADA on lines A-1 + "
                  "A-11 + A-21 + A31 reported for the second period",
                  "C-4|A|AKClassADA(1)|The sum of ADA reported on line C-4 for all Tracks must equal the ADA on lines "
                  "A-2 + A-12 + A-22 + A32 reported for the second period",
                  "C-12|B|AG9to12ClassADA|Line C-12 must be less than or equal to line C-11 (Track A)",
                  "C-4|A|BKClassADA|Line C-4 must be less than or equal to line C-3 (Track B)",
                  "C-2|A|NumberOfSchDayMT|Number of school days cannot equal zero nor exceed the number of days in a "
                  "year (For each individual Track if any ADA Reported at P-2 > 0), Can be Zero if no P-2 ADA Reported",
              }));
    // A single-track school is not asked about tracks; P-1 without the answer runs none of it.
    EXPECT_TRUE(check(3, {{"NumberOfSchDayST", 180}, {"BKADA", 1}, {"BKClassADA", 3}}, true).isEmpty());
    EXPECT_TRUE(check(1, tracks).isEmpty());
}

TEST_F(AttCsBgCoeRulesTest, SectionALineOrderReadsTheCrossedColumns) {
    // Line A-3's total is Grades1to3High: no line-order row (the allocation
    // rows follow from the empty allocation).
    const QStringList crossed = check(1, {{"G1to3ClassRoomADAElem", 4}, {"Grades1to3High", 10}, {"Grades1to3Elementary", 0}});
    EXPECT_EQ(crossed.filter("(2)|").size(), 0) << crossed.join('\n').toStdString();
    EXPECT_EQ(check(1, {{"G9to12ClassRoomADAHigh", 3}, {"Grades9to12Elementary", 2}, {"Grades9to12High", 9},
                        {"ClassG9to123", 1.5}, {"G9to123", 1}}),
              (QStringList{"A-9|A|Grades9to12Elementary(3)|The sum of ADA allocated on line A-9 must equal the ADA on "
                           "lines A-9 + A-19 + A-29 + A39",
                           "A-10|A|G9to12ClassRoomADAHigh(3)|The sum of ADA allocated on line A-10 must equal the ADA "
                           "on lines A-10 + A-20 + A-30 + A40",
                           "A-10|B|G9to12ClassRoomADAHigh(2)|Line A-10 must be less than or equal to line A-9",
                           "A-30|B|ClassG9to123(2)|Line A-30 must be less than or equal to line A-29"}));
}

TEST_F(AttCsBgCoeRulesTest, AnAllocationRowReportsItsGradesNineToTwelveLineInColumnA) {
    allocate(1, 20004, {{"Grades9to12High", 1}, {"G9to12ClassRoomADAHigh", 2}});
    const QStringList found = check(1, {{"Grades9to12Elementary", 1}, {"G9to12ClassRoomADAHigh", 2}});
    EXPECT_EQ(found.filter("|res ").join('\n'),
              "A-10|A|G9to12ClassRoomADAHigh|Line A-10 must be less than or equal to line A-9|res 20004");
}

TEST_F(AttCsBgCoeRulesTest, AMissingCalendarParameterEndsWithTheUnexpectedErrorRow) {
    const QStringList found = check(3, {}, Variant(false), false);
    ASSERT_EQ(found.size(), 1);
    EXPECT_TRUE(found.front().startsWith("A-1|A|ATT_CS_BG_COE|Unexpected Error generated in Rule Validation Engine"))
        << found.front().toStdString();
}

}  // namespace
