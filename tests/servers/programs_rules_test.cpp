// The small high school ROC/P rules and the high-risk youth rules, run through
// the validation library as the program runs them, on tables built from the
// schema scripts.

#include "servers_fixture.h"

#include <ostream>
#include <gtest/gtest.h>

using namespace pd;

namespace {

// Builds the district, COE and program tables from the schema scripts and gives the tests a way to
// read a table's rows, run the validation and flatten the result to text.
class ProgramRulesTest : public test::ServersTest {
protected:
    ProgramRulesTest() : ServersTestOn({"200_att_sd.sql", "370_attcoe.sql", "450_rocp_gate_high_risk_youth.sql"}) {}

    std::unique_ptr<db::Recordset> rowsOf(const QString& table) {
        auto rs = std::make_unique<db::Recordset>();
        // The order of the rows decides the order of the findings, and the expected lists name the
        // lower school number first.
        rs->open("SELECT * FROM " + table + " ORDER BY 1, 2, 3, 4, 5", conn);
        rs->disconnect();
        return rs;
    }
    // "field@school: message" of each error row.
    static QStringList findings(db::Recordset* errors) {
        QStringList out;
        // A null result and an empty recordset are both read as no findings.
        if (!errors || (errors->BOF() && errors->EOF())) return out;
        for (errors->moveFirst(); !errors->EOF(); errors->moveNext())
            out << errors->value("FieldName").toString() + "@" + errors->value("School_ID").toString() + ": " +
                       errors->value("Error_Msg").toString();
        return out;
    }

    // A school's row: A-2 (total grades 9-12 ADA) and A-3 (concurrent ROC/P ADA).
    void school(int id, const Variant& total, const Variant& concurrent) {
        // Everything but the school number and the two ADA values is fixed, so the schools of a
        // case belong to one district and period and are summed together.
        conn.execute("INSERT INTO RocpSchool (FISCAL_YEAR, PERIOD_ID, COUNTY_ID, SCHOOL_DISTRICT_ID, SCHOOL_ID, ROP, "
                     "ROP_DISTRICT, TotalGrades9to12ADASmallHighSchool, "
                     "ConcurrentlyEnrolledAnnualROCPADASmallHighSchool) VALUES (2002, 1, 99, 99202, ?, 99601, 99202, ?, ?)",
                     {Variant(id), total, concurrent});
    }
    // The user group goes in as a parameter; it decides which attendance table supplies the limit
    // for the sum.
    QStringList checkRocp(const QString& group) {
        auto rows = rowsOf("RocpSchool");
        srv::ParamCollection params;
        params.insert("UserGroup", Variant(group));
        return findings(validation->Validate("RocpSchool", *rows, &params).get());
    }
};

const QString kOver350 = "TotalGrades9to12ADASmallHighSchool@%1: ADA must be less than or equal to 350";
// The sum concerns the whole district but is reported once, on the first school's row.
const QString kSumDistrict =
    "ConcurrentlyEnrolledAnnualROCPADASmallHighSchool@%1: The sum of concurrently enrolled ROC/P ADA in all small "
    "high schools must be less than or equal to line B-1 of Attendance School District";

TEST_F(ProgramRulesTest, RocpSchoolRulesAgainstTheDistrictsLineB1) {
    const Variant null = Variant::null();
    // b1 has three states: a number, Null for an attendance row with an empty B-1, and Empty for
    // no attendance row at all.
    struct Case {
        const char* name;
        std::vector<std::tuple<int, Variant, Variant>> schools;
        Variant b1;   // Empty: no ATT_SD row
        QStringList expected;
    };
    // The limits are inclusive: 350 passes and 350.01 fails, 12.5 + 7.5 = 20 passes and 12.5 + 7.6
    // = 20.1 fails. The findings of the single schools come before the one on the sum.
    const std::vector<Case> cases = {
        {"350 itself passes", {{9900016, 350.0, 10.0}}, 20.0, {}},
        {"350.01 fails", {{9900016, 350.01, 10.0}}, 20.0, {kOver350.arg(9900016)}},
        {"an empty A-2 passes", {{9900016, null, 0.0}}, 20.0, {}},
        {"sum equal to B-1 passes", {{9900016, 100.0, 12.5}, {9900018, 100.0, 7.5}}, 20.0, {}},
        {"sum over B-1", {{9900016, 400.0, 12.5}, {9900018, 360.0, 7.6}}, 20.0,
         {kOver350.arg(9900016), kOver350.arg(9900018), kSumDistrict.arg(9900016)}},
        // An empty A-3 counts 0: the others still count.
        {"an empty A-3 counts as 0", {{9900016, 100.0, null}, {9900018, 100.0, 25.0}}, 20.0, {kSumDistrict.arg(9900016)}},
        // An empty B-1, or no attendance row, is a limit of 0.
        {"an empty B-1 counts as 0", {{9900016, 100.0, 1.0}}, null, {kSumDistrict.arg(9900016)}},
        {"no attendance row: limit 0", {{9900016, 100.0, 1.0}}, Variant(), {kSumDistrict.arg(9900016)}},
        {"no attendance row, nothing concurrent", {{9900016, 100.0, 0.0}}, Variant(), {}},
    };
    for (const Case& c : cases) {
        // Both tables are emptied, since a leftover ATT_SD row would give the cases without one a
        // limit.
        conn.execute("DELETE FROM RocpSchool");
        conn.execute("DELETE FROM ATT_SD");
        for (const auto& [id, total, concurrent] : c.schools) school(id, total, concurrent);
        // Null is not Empty, so a Null b1 still inserts a row.
        if (!c.b1.isEmpty())
            conn.execute("INSERT INTO ATT_SD (FISCAL_YEAR, PERIOD_ID, COUNTY_ID, SCHOOL_DISTRICT_ID, SCHOOL_ID, "
                         "HIGH_REG_OCCU_ADA) VALUES (2002, 1, 99, 99202, 0, ?)",
                         {c.b1});
        const QStringList got = checkRocp("School District");
        EXPECT_EQ(got, c.expected) << c.name << ": " << got.join(" | ").toStdString();
    }
}

TEST_F(ProgramRulesTest, RocpSchoolCountyReadsAttCoeAndEachRowCarriesItsOwnClause) {
    // Both schools exceed 350, which gives two findings, and 30 + 0 against the 29.5 in AttCoe
    // gives the third.
    school(9900016, 351.0, 30.0);
    school(9900018, 352.0, 0.0);
    conn.execute("INSERT INTO AttCoe (FISCAL_YEAR, PERIOD_ID, COUNTY_ID, SCHOOL_DISTRICT_ID, SCHOOL_ID, ROCPHigh) "
                 "VALUES (2002, 1, 99, 99202, 0, 29.5)");
    auto rows = rowsOf("RocpSchool");
    srv::ParamCollection params;
    // Written in odd case on purpose, like the table name in the call: neither the group nor the
    // table is matched by case.
    params.insert("UserGroup", Variant("cOUNTY"));
    auto errors = validation->Validate("ROCPSCHOOL", *rows, &params);
    const QStringList got = findings(errors.get());
    ASSERT_EQ(got.size(), 3);
    EXPECT_TRUE(got[2].endsWith("line B-1 of Attendance COE")) << got[2].toStdString();
    QStringList clauses;
    // Collected in the order of the findings. The third clause names the first school again,
    // because that row carries the finding on the sum.
    for (errors->moveFirst(); !errors->EOF(); errors->moveNext()) clauses << errors->value("Where_Clause").toString();
    EXPECT_TRUE(clauses[0].endsWith("School_ID = 9900016")) << clauses[0].toStdString();
    EXPECT_TRUE(clauses[1].endsWith("School_ID = 9900018")) << clauses[1].toStdString();
    EXPECT_TRUE(clauses[2].endsWith("School_ID = 9900016")) << clauses[2].toStdString();

    // An unknown user group, or none, ends in the unexpected-error row.
    params.insert("UserGroup", Variant("County Office"));
    // The casts give both entries one pointer type, without which the list could not be deduced.
    for (const srv::ParamCollection* p : {static_cast<const srv::ParamCollection*>(&params),
                                          static_cast<const srv::ParamCollection*>(nullptr)}) {
        const QStringList failed = findings(validation->Validate("RocpSchool", *rows, p).get());
        // The same rows gave three findings above; here the unexpected-error row stands alone.
        ASSERT_EQ(failed.size(), 1);
        EXPECT_TRUE(failed[0].startsWith("RocpSchool@")) << failed[0].toStdString();
    }
}

// The days of a line are tested only when the line counts as in use, and the conditions for that
// differ between A and B.
TEST_F(ProgramRulesTest, HighRiskYouthDaysInUseLieIn1To365) {
    const Variant null = Variant::null();
    const QString a1 = "NumberOfSchDaysFT@0: Maximum number of instructional days/year on line A-1 must be greater "
                       "than 0 and less than or equal to 365";
    const QString b1 = "NumberOfSchDaysTY@0: Maximum number of instructional days/year on line B-1 must be greater "
                       "than 0 and less than or equal to 365";
    using V = std::vector<std::pair<const char*, Variant>>;
    struct Case {
        const char* name;
        V values;
        QStringList expected;
    };
    // Zero days fail only beside other entries: with 40 hours line B is reported, with all zeros
    // it is not. Days other than 0 are enough to test B, as 366 shows. On line A,
    // non-instructional hours without days of enrolment switch the test off, even for 400 days; 30
    // days of enrolment switch it on again. Null days are not taken as 0 and raise nothing.
    const std::vector<Case> cases = {
        {"all zero", {}, {}},
        {"B hours without days", {{"SuppAcademicHoursTY", 40}}, {b1}},
        {"B 180 days", {{"SuppAcademicHoursTY", 40}, {"NumberOfSchDaysTY", 180}}, {}},
        {"B 366 days", {{"NumberOfSchDaysTY", 366}}, {b1}},
        {"B 365 and 1 pass", {{"NumberOfSchDaysTY", 365}, {"NumberOfSchDaysFT", 1}}, {}},
        {"A hours without days", {{"SuppAcademicHoursFT", 40}}, {a1}},
        {"A non-instructional hours without enrolment: A not tested",
         {{"NonAcademicHoursNonInsDaysFT", 12}, {"NonAcademicHoursNonInsDaysTY", 12}}, {b1}},
        {"A 400 days, non-instructional hours, no enrolment", {{"NumberOfSchDaysFT", 400}, {"NonAcademicHoursNonInsDaysFT", 12}},
         {}},
        {"A 400 days with enrolment", {{"NumberOfSchDaysFT", 400}, {"NonAcademicHoursNonInsDaysFT", 12},
                                       {"DaysOfEnrollmentFT", 30}},
         {a1}},
        {"both fail, A first", {{"NumberOfSchDaysFT", 400}, {"NumberOfSchDaysTY", 0}, {"DaysOfEnrollmentTY", 5}},
         {a1, b1}},
        {"empty B days never fire", {{"NumberOfSchDaysTY", null}, {"SuppAcademicHoursTY", 3}}, {}},
    };
    for (const Case& c : cases) {
        conn.execute("DELETE FROM HighRiskYouth");
        // The row starts with 0 in all ten boxes, so a case lists just the columns it changes.
        conn.execute("INSERT INTO HighRiskYouth (FISCAL_YEAR, PERIOD_ID, COUNTY_ID, SCHOOL_DISTRICT_ID, SCHOOL_ID, "
                     "NumberOfSchDaysFT, SuppAcademicHoursFT, NonAcademicHoursInsDaysFT, NonAcademicHoursNonInsDaysFT, "
                     "DaysOfEnrollmentFT, NumberOfSchDaysTY, SuppAcademicHoursTY, NonAcademicHoursInsDaysTY, "
                     "NonAcademicHoursNonInsDaysTY, DaysOfEnrollmentTY) VALUES (2002, 1, 99, 99202, 0, 0, 0, 0, 0, 0, "
                     "0, 0, 0, 0, 0)");
        // A column name cannot be bound as a parameter, so it is put into the text; the value is
        // bound, which also lets Null through.
        for (const auto& [column, value] : c.values)
            conn.execute(QStringLiteral("UPDATE HighRiskYouth SET %1 = ?").arg(QString::fromLatin1(column)), {value});
        auto rows = rowsOf("HighRiskYouth");
        EXPECT_EQ(findings(validation->Validate("HighRiskYouth", *rows, nullptr).get()), c.expected) << c.name;
    }
}

}  // namespace
