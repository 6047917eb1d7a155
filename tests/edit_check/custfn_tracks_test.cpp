// Tracks of the charter attendance forms: in the Annual period the tracks' ADA
// adds up to the school's whole ADA of the prior period, and every track's
// days agree with its ADA.
#include "custfn_fixture.h"

using namespace pd;
using custfntest::CustFnTest;
using custfntest::Values;

namespace {
constexpr int kSchool = 6040002;
const Variant N = Variant::null();
const char* const kSpans[] = {"KADA",     "KClassADA",     "G1to3ADA", "G1to3ClassADA",  "G4to6ADA",
                              "G4to6ClassADA", "G7to8ADA", "G7to8ClassADA", "G9to12ADA", "G9to12ClassADA"};

// The column of track t (0 = A) and span k (1 to 10; 0 = its days).
QByteArray trackColumn(int t, int k) {
    const char letter = char('A' + t);
    return QByteArray(1, letter) + (k == 0 ? QByteArray("NumberOfSchDayMT") : QByteArray(kSpans[k - 1]));
}
}  // namespace

class TrackTest : public CustFnTest {
protected:
    // The cell map of a form's tracks: five blocks of eleven lines from the
    // first block's days line.
    static void trackCells(const char* table, int form, int firstDaysLine) {
        for (int t = 0; t < 5; ++t)
            for (int k = 0; k <= 10; ++k) {
                static std::vector<QByteArray> names;   // keeps the texts alive
                names.push_back(trackColumn(t, k));
                cell(table, names.back().constData(), form, firstDaysLine + 11 * t + k);
            }
    }
    // A row whose tracks hold the given values on span k (tracks A to E).
    static Values tracks(int k, std::initializer_list<double> values, Values more = {}) {
        static std::vector<QByteArray> names;
        int t = 0;
        for (double v : values) {
            names.push_back(trackColumn(t++, k));
            more.push_back({names.back().constData(), Variant(v)});
        }
        return more;
    }
    static Values multiTrack(Values more = {}) {
        more.push_back({"NumberOfSchDayST", Variant(0)});
        more.push_back({"ANumberOfSchDayMT", Variant(90)});
        more.push_back({"BNumberOfSchDayMT", Variant(90)});
        more.push_back({"CNumberOfSchDayMT", Variant(0)});
        more.push_back({"DNumberOfSchDayMT", Variant(0)});
        more.push_back({"ENumberOfSchDayMT", Variant(0)});
        return more;
    }
};

TEST_F(TrackTest, CharterTracksAddUpToTheWholeSchoolAtP2) {
    charterSchool(kSchool);
    trackCells("ATT_CS_RL", 41, 38);
    cell("ATT_CS_RL", "ELEM_REGSCHL_KINDER", 41, 5);
    cell("ATT_CS_RL", "NRES_ELEM_KINDER", 41, 21.01);
    cell("ATT_CS_RL", "HIGH_REGSCHL_GRADE9TO12", 41, 9.5, "B");
    cell("ATT_CS_RL", "NRES_HIGH_GRADE9TO12", 41, 21.1, "B");
    period(2);
    put("ATT_CS_RL", {{"ELEM_REGSCHL_KINDER", Variant(20.0)}, {"NRES_ELEM_KINDER", Variant(10.0)},
                      {"HIGH_REGSCHL_GRADE9TO12", Variant(0.1)}, {"NRES_HIGH_GRADE9TO12", Variant(0.2)}});
    period(3);
    put("ATT_CS_RL", multiTrack(tracks(1, {10, 10, 10, 0, 0}, tracks(10, {0.3}))));
    EXPECT_TRUE(truth(QStringLiteral("<@S_41_2_A>")));
    // Line 21.1 follows 21.09; noise of the last places never decides.
    EXPECT_TRUE(truth(QStringLiteral("<@S_41_11_A>")));
    // A real difference always does.
    exec(QStringLiteral("UPDATE ATT_CS_RL SET NRES_ELEM_KINDER = 9.99 WHERE PERIOD_ID = 2"));
    EXPECT_FALSE(truth(QStringLiteral("<@S_41_2_A>")));
    // A county office user checking the school reads the same school's rows.
    gParam().UserGroup = 2;
    EXPECT_FALSE(truth(QStringLiteral("<@S_41_2_A>")));
    exec(QStringLiteral("UPDATE ATT_CS_RL SET NRES_ELEM_KINDER = 10 WHERE PERIOD_ID = 2"));
    EXPECT_TRUE(truth(QStringLiteral("<@S_41_2_A>")));
    charterSchool(kSchool);
    // Outside the Annual period every check passes.
    for (int p : {1, 2}) {
        period(p);
        EXPECT_TRUE(truth(QStringLiteral("<@S_41_2_A>")));
    }
    EXPECT_EQ(exceptionBoxes(), 0);
}

TEST_F(TrackTest, SchoolsWithNothingToCompareOnTheirTracksPass) {
    charterSchool(kSchool);
    trackCells("ATT_CS_RL", 41, 38);
    cell("ATT_CS_RL", "ELEM_REGSCHL_KINDER", 41, 5);
    // No P-2 row: passes whatever the tracks hold.
    put("ATT_CS_RL", multiTrack(tracks(1, {10, 10, 10})));
    EXPECT_TRUE(truth(QStringLiteral("<@S_41_2_A>")));
    // A P-2 row and a single-track Annual row: passes.
    period(2);
    put("ATT_CS_RL", {{"ELEM_REGSCHL_KINDER", Variant(25.0)}});
    period(3);
    exec(QStringLiteral("UPDATE ATT_CS_RL SET NumberOfSchDayST = 175, ANumberOfSchDayMT = 0, BNumberOfSchDayMT = 0 "
                        "WHERE PERIOD_ID = 3"));
    EXPECT_TRUE(truth(QStringLiteral("<@S_41_2_A>")));
    // An empty single-track count is no single-track row: compared, and 30 is not 25.
    exec(QStringLiteral("UPDATE ATT_CS_RL SET NumberOfSchDayST = NULL WHERE PERIOD_ID = 3"));
    EXPECT_FALSE(truth(QStringLiteral("<@S_41_2_A>")));
    // A P-2 row without an Annual row cannot be decided: reported, and the rule fails.
    exec(QStringLiteral("DELETE FROM ATT_CS_RL WHERE PERIOD_ID = 3"));
    ui::MsgBoxScript::push(ui::Answer::Ignore);
    EXPECT_FALSE(truth(QStringLiteral("<@S_41_2_A>")));
    EXPECT_EQ(exceptionBoxes(QStringLiteral("S41_2_A")), 1);
}

TEST_F(TrackTest, BlockGrantTracksCompareWithTheirOwnP2Lines) {
    charterSchool(kSchool);
    // Form 43: spans 1 to 8 in the Elementary column, 9 and 10 in the High School column.
    trackCells("ATT_CS_BG_EHS", 43, 38);
    cell("ATT_CS_BG_EHS", "ELEM_KINDER", 43, 1);
    cell("ATT_CS_BG_EHS", "ELEM_GRADE9TO12", 43, 9, "A");
    cell("ATT_CS_BG_EHS", "HIGH_GRADE9TO12", 43, 9, "B");
    period(2);
    put("ATT_CS_BG_EHS", {{"ELEM_KINDER", Variant(100.0)},
                          {"ELEM_GRADE9TO12", Variant(50.0)},
                          {"HIGH_GRADE9TO12", Variant(40.0)}});
    period(3);
    put("ATT_CS_BG_EHS", multiTrack(tracks(1, {20, 20, 20, 20, 20}, tracks(9, {10, 10, 10, 10, 0}))));
    EXPECT_TRUE(truth(QStringLiteral("<@S_43_2_A>")));
    EXPECT_TRUE(truth(QStringLiteral("<@S_43_10_A>")));   // 40 in column B; column A is not looked at
    exec(QStringLiteral("UPDATE ATT_CS_BG_EHS SET AKADA = 19.99 WHERE PERIOD_ID = 3"));
    EXPECT_FALSE(truth(QStringLiteral("<@S_43_2_A>")));

    // Form 45: span k against lines k and k + 12 of P-2, over the school's
    // resident and non-resident records; the tracks from its days record.
    trackCells("ATT_CS_BG_U", 45, 43);
    cell("ATT_CS_BG_U", "Kinder1", 45, 1);
    cell("ATT_CS_BG_U", "Kinder2", 45, 13);
    period(2);
    put("ATT_CS_BG_U", blockGrant(1, {{"Kinder1", Variant(20.0)}, {"Kinder2", Variant(4.0)}}));
    put("ATT_CS_BG_U", blockGrant(11, {{"Kinder1", Variant(10.0)}, {"Kinder2", Variant(2.0)}}, 10300));
    put("ATT_CS_BG_U", blockGrant(2, {{"Kinder1", Variant(500.0)}}));
    period(3);
    put("ATT_CS_BG_U", blockGrant(1, {{"AKADA", Variant(99.0)}}));
    put("ATT_CS_BG_U", blockGrant(2, multiTrack(tracks(1, {12, 12, 12}))));
    EXPECT_TRUE(truth(QStringLiteral("<@S_45_2_A>")));
    exec(QStringLiteral("UPDATE ATT_CS_BG_U SET CKADA = 0 WHERE PERIOD_ID = 3"));   // 24 against 36
    EXPECT_FALSE(truth(QStringLiteral("<@S_45_2_A>")));
    // A school whose only P-2 records are resident ones is still compared.
    exec(QStringLiteral("DELETE FROM ATT_CS_BG_U WHERE PERIOD_ID = 2 AND TYPE = 2"));
    EXPECT_FALSE(truth(QStringLiteral("<@S_45_2_A>")));
    EXPECT_EQ(exceptionBoxes(), 0);
}

TEST_F(TrackTest, CountyOfficeCharterTracksCompareForEverySchool) {
    charterSchool(kSchool);
    trackCells("AttCsBgCoe", 49, 16);
    cell("AttCsBgCoe", "KindergartenElementary", 49, 1);
    cell("AttCsBgCoe", "Grades9to12High", 49, 5);
    period(2);
    put("AttCsBgCoe", {{"KindergartenElementary", Variant(25.5)}});
    period(3);
    // A single-track school with empty tracks is compared too: 0 is not 25.5.
    put("AttCsBgCoe", {{"NumberOfSchDayST", Variant(180)}, {"Grades9to12High", Variant(7.0)}});
    EXPECT_FALSE(truth(QStringLiteral("<@S_49_2_A>")));
    exec(QStringLiteral("UPDATE AttCsBgCoe SET KindergartenElementary = 0 WHERE PERIOD_ID = 2"));
    EXPECT_TRUE(truth(QStringLiteral("<@S_49_2_A>")));
    // Line 5 is read in the Annual period itself, not at P-2.
    exec(QStringLiteral("UPDATE AttCsBgCoe SET AG9to12ADA = 3, BG9to12ADA = 4 WHERE PERIOD_ID = 3"));
    EXPECT_TRUE(truth(QStringLiteral("<@S_49_10_A>")));
    exec(QStringLiteral("UPDATE AttCsBgCoe SET BG9to12ADA = 5 WHERE PERIOD_ID = 3"));
    EXPECT_FALSE(truth(QStringLiteral("<@S_49_10_A>")));
}

TEST_F(TrackTest, TrackDaysAgreeWithTrackAda) {
    charterSchool(kSchool);
    trackCells("ATT_CS_RL", 41, 38);
    struct Case {
        Values row;
        int year;
        bool passes;
        const char* name;
    };
    auto row = [](int t, double days, int span, double ada) {
        static std::vector<QByteArray> names;
        names.push_back(trackColumn(t, 0));
        const char* d = names.back().constData();
        if (span == 0) return Values{{d, Variant(days)}};
        names.push_back(trackColumn(t, span));
        return Values{{d, Variant(days)}, {names.back().constData(), Variant(ada)}};
    };
    const Case cases[] = {
        {{}, 2002, true, "all empty"},
        {row(0, 180, 1, 12.5), 2002, true, "ADA with 180 days"},
        {row(0, 0, 1, 12.5), 2002, false, "ADA without days"},
        {row(0, 366, 1, 12.5), 2002, false, "366 days in 2002-03"},
        {row(0, 365, 1, 12.5), 2002, true, "365 days in 2002-03"},
        {row(0, 366, 1, 12.5), 2003, true, "366 days in 2003-04"},
        {row(1, 180, 0, 0), 2002, false, "days without ADA"},
        {row(1, 0.3, 0, 0), 2002, false, "a fraction of a day without ADA"},
        {row(2, 0.5, 3, 4), 2002, false, "half a day rounds to 0"},
        {row(2, 364.5, 3, 4), 2002, true, "364.5 rounds to 364"},
        {row(2, 365.5, 3, 4), 2002, false, "365.5 rounds to 366"},
        {row(3, 100, 10, 2), 2002, true, "classroom-based grades 9-12 alone"},
        {row(4, 0, 5, -3), 2002, true, "negative ADA is no ADA"},
    };
    for (const Case& c : cases) {
        gParam().ReportYear = c.year;
        exec(QStringLiteral("DELETE FROM ATT_CS_RL"));
        put("ATT_CS_RL", c.row);
        EXPECT_EQ(truth(QStringLiteral("<@S_41_111_A>")), c.passes) << c.name;
    }
    // The check runs in every period.
    period(1);
    put("ATT_CS_RL", row(1, 180, 0, 0));
    EXPECT_FALSE(truth(QStringLiteral("<@S_41_111_A>")));

    // Form 45 numbers its tracks from line 43.
    gParam().ReportYear = 2002;
    period(3);
    trackCells("ATT_CS_BG_U", 45, 43);
    put("ATT_CS_BG_U", blockGrant(1, {{"ENumberOfSchDayMT", Variant(170)}}));
    put("ATT_CS_BG_U", blockGrant(2, {{"EKADA", Variant(3.0)}, {"ENumberOfSchDayMT", Variant(400)}}));
    EXPECT_FALSE(truth(QStringLiteral("<@S_45_111_A>")));
    exec(QStringLiteral("UPDATE ATT_CS_BG_U SET ENumberOfSchDayMT = 170 WHERE TYPE = 2"));
    EXPECT_TRUE(truth(QStringLiteral("<@S_45_111_A>")));
    EXPECT_EQ(exceptionBoxes(), 0);
}
