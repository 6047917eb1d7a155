// The high-risk youth program worksheet: student years, the smallest of the
// three fundings, the caps by LEA and the two forms chosen by the user group.

#include "ws_fixture.h"

#include <gtest/gtest.h>

using namespace pd;
using namespace pd::test;

namespace {

class HighRiskYouthTest : public WorksheetCalcTest {
protected:
    std::vector<const char*> cleared() const override {
        return {"Param", "Preload", "HighRiskYouth"};
    }
    void SetUp() override {
        WorksheetCalcTest::SetUp();
        inHighRiskYouthProgram(kDistrict);
        inHighRiskYouthProgram(99202);
        param({{"HRiskAcaPerHrFT", Variant(10.0)}, {"HRiskNonAcaPerHrFT", Variant(5.0)},
               {"HRiskEnrCapFT", Variant(8000.0)}, {"HRiskAcaPerHrTY", Variant(10.0)},
               {"HRiskNonAcaPerHrTY", Variant(5.0)}, {"HRiskEnrCapTY", Variant(4000.0)}});
    }
    // A form row whose section A hours fund `hours` (academic hours at 10) and
    // whose section B is the same with its own days.
    void form(double hours, const Variant& daysFT, const Variant& daysTY, int school = 0) {
        insert("HighRiskYouth", {{"School_ID", Variant(school)},
                                 {"SuppAcademicHoursFT", Variant(hours / 10)},
                                 {"NonAcademicHoursInsDaysFT", Variant(0.0)},
                                 {"NonAcademicHoursNonInsDaysFT", Variant(0.0)},
                                 {"DaysOfEnrollmentFT", daysFT},
                                 {"SuppAcademicHoursTY", Variant(hours / 10)},
                                 {"NonAcademicHoursInsDaysTY", Variant(0.0)},
                                 {"NonAcademicHoursNonInsDaysTY", Variant(0.0)},
                                 {"DaysOfEnrollmentTY", daysTY}});
    }
    void caps(const Variant& ft, const Variant& ty, int district = kDistrict) {
        insert("Preload", {{"School_District_ID", Variant(district)}, {"GrantAwardCapFT", ft},
                           {"GrantAwardCapTY", ty}});
    }
    bool run(const QString& group = QString()) {
        srv::ParamCollection params;
        if (!group.isNull()) params.insert(QStringLiteral("UserGroup"), Variant(group));
        return server.Calculate("HighRiskYouthBP", *rows, group.isNull() ? nullptr : &params);
    }
};

TEST_F(HighRiskYouthTest, StudentYearsAndSmallestFunding) {
    // Section A: 365 days, program cap 8000. Section B: 365 days, program cap 4000.
    struct Case {
        double hours, grantCap, totalFT, totalTY;
    } cases[] = {
        {5000, 6000, 5000, 4000},  // hours under both caps; B limited by its program cap
        {9000, 6000, 6000, 4000},  // the grant award cap
        {6000, 6000, 6000, 4000},  // hours equal to the grant cap: the hours
    };
    for (const Case& c : cases) {
        conn.execute("DELETE FROM HighRiskYouth");
        conn.execute("DELETE FROM Preload");
        form(c.hours, Variant(365.0), Variant(365.0));
        caps(Variant(c.grantCap), Variant(c.grantCap));
        worksheet("HighRiskYouthBP");
        ASSERT_TRUE(run("SchoolDistrict"));
        EXPECT_DOUBLE_EQ(number("StudentYearsFT"), 1.0);
        EXPECT_DOUBLE_EQ(number("TotalFundingFT"), c.totalFT) << c.hours;
        EXPECT_DOUBLE_EQ(number("TotalFundingTY"), c.totalTY) << c.hours;
    }
    for (const auto& [days, years] : {std::pair{73.0, 0.2}, std::pair{100.0, 0.27}}) {
        conn.execute("DELETE FROM HighRiskYouth");
        form(100, Variant(days), Variant(days));
        worksheet("HighRiskYouthBP");
        ASSERT_TRUE(run());
        EXPECT_DOUBLE_EQ(number("StudentYearsFT"), years);
    }
}

TEST_F(HighRiskYouthTest, NullInputs) {
    form(9000, Variant::null(), Variant(365.0));
    caps(Variant::null(), Variant(2500.4));
    worksheet("HighRiskYouthBP");
    ASSERT_TRUE(run());
    // A Null cap is 0; Null days make the program cap Null and the grant cap wins.
    EXPECT_DOUBLE_EQ(number("GrantAwardCapFT"), 0.0);
    EXPECT_TRUE(value("ProgramCapFT").isNull());
    EXPECT_DOUBLE_EQ(number("TotalFundingFT"), 0.0);
    // The cap is a whole number.
    EXPECT_DOUBLE_EQ(number("GrantAwardCapTY"), 2500.0);
    EXPECT_DOUBLE_EQ(number("TotalFundingTY"), 2500.0);
}

TEST_F(HighRiskYouthTest, EachRowReadsItsOwnFormAndNoCapIsCarriedOver) {
    form(1000, Variant(365.0), Variant(365.0), 0);
    form(3000, Variant(365.0), Variant(365.0), 1);
    caps(Variant(6000.0), Variant(6000.0));
    conn.execute("DELETE FROM HighRiskYouthBP");
    insert("HighRiskYouthBP", {{"School_ID", Variant(0)}});
    insert("HighRiskYouthBP", {{"School_ID", Variant(1)}, {"School_District_ID", Variant(99202)}});
    conn.execute("UPDATE HighRiskYouth SET School_District_ID = 99202 WHERE School_ID = 1");
    rows = std::make_unique<db::Recordset>();
    rows->open("SELECT * FROM HighRiskYouthBP ORDER BY School_ID", conn);
    rows->moveLast();
    ASSERT_TRUE(run("SchoolDistrict"));
    EXPECT_EQ(rows->absolutePosition(), 2);
    rows->moveFirst();
    EXPECT_DOUBLE_EQ(number("TotalFundingFT"), 1000.0);
    EXPECT_DOUBLE_EQ(number("GrantAwardCapFT"), 6000.0);
    rows->moveNext();
    EXPECT_DOUBLE_EQ(number("TotalFundingonHoursFT"), 3000.0);
    // District 99202 has no prior-year row: its caps are 0, not the first row's.
    EXPECT_DOUBLE_EQ(number("GrantAwardCapFT"), 0.0);
    EXPECT_DOUBLE_EQ(number("TotalFundingFT"), 0.0);
}

// Both forms read the LEA's own prior-year row, as every worksheet reads its
// preload row: another LEA's caps are never taken, and the LEA's own row of
// another period serves.
TEST_F(HighRiskYouthTest, EitherFormReadsTheLeasOwnRow) {
    form(1000, Variant(365.0), Variant(365.0));
    caps(Variant(500.0), Variant(500.0), 99202);
    worksheet("HighRiskYouthBP");
    const QString groups[] = {QString(), "schooldistrict", "School District", "County"};
    for (const QString& g : groups) {
        ASSERT_TRUE(run(g));
        EXPECT_DOUBLE_EQ(number("GrantAwardCapFT"), 0.0) << g.toStdString();
    }
    insert("Preload", {{"Period_ID", Variant(2)}, {"GrantAwardCapFT", Variant(700.0)},
                       {"GrantAwardCapTY", Variant(700.0)}});
    for (const QString& g : groups) {
        ASSERT_TRUE(run(g));
        EXPECT_DOUBLE_EQ(number("GrantAwardCapFT"), 700.0) << g.toStdString();
    }
}

TEST_F(HighRiskYouthTest, MissingFormRowFails) {
    worksheet("HighRiskYouthBP");
    EXPECT_FALSE(run());
}

}  // namespace
