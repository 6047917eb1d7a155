// Days of operation of the charter attendance forms: the single-track count
// against the fiscal year and the Annual days checks, decided from the
// school's stored row.
#include "custfn_fixture.h"

using namespace pd;
using custfntest::CustFnTest;
using custfntest::Values;

namespace {
constexpr int kSchool = 6040001;
const Variant N = Variant::null();

Values days(const Variant& st, const Variant& a = Variant(0), const Variant& b = Variant(0),
            const Variant& c = Variant(0), const Variant& d = Variant(0), const Variant& e = Variant(0)) {
    return {{"NumberOfSchDayST", st}, {"ANumberOfSchDayMT", a}, {"BNumberOfSchDayMT", b},
            {"CNumberOfSchDayMT", c}, {"DNumberOfSchDayMT", d}, {"ENumberOfSchDayMT", e}};
}
}  // namespace

TEST_F(CustFnTest, SingleTrackCountMustFitTheFiscalYear) {
    charterSchool(kSchool);
    struct Case {
        int year;
        Variant count;
        bool passes;
    };
    const Case cases[] = {
        {2002, Variant(365), true},   {2002, Variant(366), false}, {2002, Variant(0), false},
        {2002, Variant(-4), false},   {2002, N, false},            {2003, Variant(366), true},
        {2003, Variant(367), false},  {2002, Variant(180.5), true},  // taken as 180
        {2002, Variant(364.5), true}, {2002, Variant(365.5), false},  // halves to even: 364, 366
    };
    for (const char* table : {"ATT_CS_RL", "ATT_CS_BG_EHS"}) {
        for (const Case& c : cases) {
            gParam().ReportYear = c.year;
            exec(QStringLiteral("DELETE FROM ") + QLatin1String(table));
            put(table, days(c.count));
            const QString token = QLatin1String(table) == QLatin1String("ATT_CS_RL") ? QStringLiteral("<@S_41_30_A>")
                                                                                    : QStringLiteral("<@S_43_37_A>");
            EXPECT_EQ(truth(token), c.passes) << table << " " << c.year << " " << vb::strOrEmpty(c.count).toStdString();
        }
    }
    // The check runs in every period, and a school without a row fails.
    gParam().ReportYear = 2002;
    period(1);
    put("ATT_CS_RL", days(Variant(400)));
    EXPECT_FALSE(truth(QStringLiteral("<@S_41_30_A>")));
    period(2);
    EXPECT_FALSE(truth(QStringLiteral("<@S_41_30_A>")));
    EXPECT_EQ(exceptionBoxes(), 0);
}

TEST_F(CustFnTest, BlockGrantDaysComeFromTheDaysOfOperationRecord) {
    charterSchool(kSchool);
    // Resident and non-resident rows come first; the days belong to TYPE 2.
    auto record = [](int type, const Variant& st) {
        put("ATT_CS_BG_U", {{"TYPE", Variant(type)}, {"NumberOfSchDayST", st}, {"FORM_NO", Variant(45)},
                            {"RES_COUNTY_ID", Variant(custfntest::kCounty)},
                            {"RES_SCHOOL_DISTRICT_ID", Variant(custfntest::kDistrict)}});
    };
    record(1, Variant(400));
    record(11, N);
    record(2, Variant(180));
    EXPECT_TRUE(truth(QStringLiteral("<@S_45_67_A>")));
    EXPECT_TRUE(truth(QStringLiteral("<@S_45_1_A>")));
    exec(QStringLiteral("UPDATE ATT_CS_BG_U SET NumberOfSchDayST = 0 WHERE TYPE = 2"));
    EXPECT_FALSE(truth(QStringLiteral("<@S_45_67_A>")));
    EXPECT_FALSE(truth(QStringLiteral("<@S_45_1_A>")));   // no days at all in the Annual period
}

TEST_F(CustFnTest, CountyOfficeCharterDaysAreTestedByTheData) {
    charterSchool(kSchool);
    struct Case {
        Values row;
        bool passes;
        const char* name;
    };
    const Case cases[] = {
        {days(Variant(0)), false, "no days"},
        {days(Variant(180), Variant(500)), true, "single track decides"},
        {days(Variant(0), Variant(120), Variant(120), Variant(120)), true, "tracks total 360"},
        {days(Variant(0), Variant(100), Variant(100), Variant(100), Variant(100)), false, "tracks total 400"},
        {days(Variant(0), Variant(120), N, Variant(120)), true, "an empty track counts 0"},
        {days(Variant(0), Variant(200), N, Variant(200)), false, "an empty track counts 0, 400"},
        {days(Variant(-5), Variant(100), Variant(100)), true, "negative single, total tested"},
    };
    for (const Case& c : cases) {
        exec(QStringLiteral("DELETE FROM AttCsBgCoe"));
        put("AttCsBgCoe", c.row);
        EXPECT_EQ(truth(QStringLiteral("<@S_49_1_A>")), c.passes) << c.name;
    }
    // Outside the Annual period it passes, row or no row.
    period(2);
    exec(QStringLiteral("DELETE FROM AttCsBgCoe"));
    EXPECT_TRUE(truth(QStringLiteral("<@S_49_1_A>")));
    EXPECT_EQ(exceptionBoxes(), 0);
}

TEST_F(CustFnTest, AnnualDaysFollowTheCalendarTheStoredRowShows) {
    charterSchool(kSchool);
    struct Case {
        Values row;
        bool passes;
        const char* name;
    };
    const Case cases[] = {
        {days(Variant(0)), false, "no days"},
        {days(N, N, N, N, N, N), false, "all empty"},
        {days(Variant(180)), true, "single track 180"},
        {days(Variant(366)), false, "single track beyond the year"},
        // A track with days makes the row multi-track: the tracks are not held
        // against the year here, whatever the single-track count.
        {days(Variant(400), Variant(90)), true, "multi-track"},
        {days(Variant(0), Variant(300), Variant(300)), true, "multi-track beyond the year"},
        {days(Variant(0), Variant(90), Variant(90), N), true, "multi-track with an empty track"},
    };
    for (const char* table : {"ATT_CS_RL", "ATT_CS_BG_EHS"}) {
        const QString token = QLatin1String(table) == QLatin1String("ATT_CS_RL") ? QStringLiteral("<@S_41_1_A>")
                                                                                : QStringLiteral("<@S_43_1_A>");
        for (const Case& c : cases) {
            exec(QStringLiteral("DELETE FROM ") + QLatin1String(table));
            put(table, c.row);
            EXPECT_EQ(truth(token), c.passes) << table << ": " << c.name;
        }
    }
    // The checked school's own row decides: another school with a bad count
    // changes nothing.
    exec(QStringLiteral("DELETE FROM ATT_CS_RL"));
    put("ATT_CS_RL", days(Variant(180)));
    put("ATT_CS_RL", {{"SCHOOL_ID", Variant(kSchool + 1)}, {"NumberOfSchDayST", Variant(999)}});
    EXPECT_TRUE(truth(QStringLiteral("<@S_41_1_A>")));
}

TEST_F(CustFnTest, AnnualDaysTestThePeriodBeforeReading) {
    charterSchool(kSchool);
    // P-1 and P-2 pass without a row and without a report.
    for (int p : {1, 2}) {
        period(p);
        for (const char* token : {"<@S_41_1_A>", "<@S_43_1_A>", "<@S_45_1_A>", "<@S_49_1_A>"})
            EXPECT_TRUE(truth(QLatin1String(token))) << token << " in " << p;
    }
    EXPECT_EQ(exceptionBoxes(), 0);
    // In the Annual period a school without a row fails.
    period(3);
    EXPECT_FALSE(truth(QStringLiteral("<@S_41_1_A>")));
    // A count beyond the 16-bit range is a failure, reported; the rule fails.
    put("ATT_CS_RL", days(Variant(40000)));
    ui::MsgBoxScript::push(ui::Answer::Ignore);
    EXPECT_FALSE(truth(QStringLiteral("<@S_41_1_A>")));
    EXPECT_EQ(exceptionBoxes(QStringLiteral("S41_1_A")), 1);
}
