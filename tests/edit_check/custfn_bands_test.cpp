// Amounts looked up from one stored row: the necessary small school staffing
// tables and ADA question, the ROC/P small school bands and the revenue-limit
// row lookups.
#include "custfn_fixture.h"

#include "BandEdgeCases.h"

using namespace pd;
using custfntest::CustFnTest;
using custfntest::kCounty;
using custfntest::kDistrict;
using custfntest::kYear;

namespace {
constexpr int kSchool = 7010001;
// A database Null. It is not the same as an Empty Variant, which the functions return when nothing
// applies; the tests below tell the two apart with isNull and isEmpty.
const Variant N = Variant::null();

// Adds an open school to the directory for the tests' year and district. The name matters: the ADA
// question shows it, and without a directory row the question is not put.
void directoryRow(int school, const char* name) {
    gAdoUtil().Conn().execute(
        "INSERT INTO OVM_LEAS (county_id, school_district_id, school_id, fiscal_year, lea_type, stat_type, charter_id, "
        "School_name) VALUES (?,?,?,?,5,'OPEN','N',?)",
        {Variant(kCounty), Variant(kDistrict), Variant(school), Variant(kYear), Variant(name)});
}
}  // namespace

// Each case stores one worksheet row, evaluates its token and compares the amount, which depends
// on ADA and staff together. In the continuation table ADA 19 with 3 staff pays 112020, ADA 20
// with 3 pays nothing, and ADA 20 with 4 pays 134260.
TEST_F(CustFnTest, StaffingTablesPayByBandAndStaff) {
    gParam().SchoolId = kSchool;
    struct Case {
        const char* token;
        const char* table;
        Variant ada;
        Variant staff;
        Variant amount;   // Empty: nothing applies
    };
    const Variant E;
    // The elementary amounts show the steps: 102400 for one teacher at ADA 24, twice that at 25
    // with two, four times that at 96 with four. ADA 24.5 still counts as the first band, while 25
    // with one teacher falls short of the second.
    const Case cases[] = {
        {"<@S_64_4_A>", "BrlSdNschs", Variant(19), Variant(1), Variant(22240)},
        {"<@S_64_4_A>", "BrlSdNschs", Variant(1), Variant(3), Variant(112020)},
        {"<@S_64_4_A>", "BrlSdNschs", Variant(20), Variant(3), E},
        {"<@S_64_4_A>", "BrlSdNschs", Variant(20), Variant(4), Variant(134260)},
        // Bands are continuous: an ADA between two whole numbers belongs to the lower band.
        {"<@S_64_4_A>", "BrlSdNschs", Variant(19.5), Variant(1), Variant(22240)},
        {"<@S_64_4_A>", "BrlSdNschs", Variant(19.5), Variant(4), E},
        {"<@S_64_4_A>", "BrlSdNschs", Variant(286), Variant(15), Variant(378900)},
        {"<@S_64_4_A>", "BrlSdNschs", Variant(286.5), Variant(15), E},   // above the top band
        {"<@S_64_4_A>", "BrlSdNschs", Variant(287), Variant(15), E},
        {"<@S_64_4_A>", "BrlSdNschs", Variant(0), Variant(1), E},
        {"<@S_64_4_A>", "BrlSdNschs", Variant(10), N, E},
        {"<@S_65_4_A>", "BrlSdNses", Variant(24), Variant(1), Variant(102400)},
        {"<@S_65_4_A>", "BrlSdNses", Variant(24.5), Variant(1), Variant(102400)},
        {"<@S_65_4_A>", "BrlSdNses", Variant(25), Variant(2), Variant(204800)},
        {"<@S_65_4_A>", "BrlSdNses", Variant(25), Variant(1), E},
        {"<@S_65_4_A>", "BrlSdNses", Variant(96), Variant(4), Variant(409600)},
        {"<@S_65_4_A>", "BrlSdNses", Variant(97), Variant(4), E},
        {"<@S_66_4_A>", "BrlSdNshs", Variant(10), Variant(0), Variant(83140)},
        {"<@S_66_4_A>", "BrlSdNshs", Variant(10), Variant(2), Variant(83140)},
        {"<@S_66_4_A>", "BrlSdNshs", Variant(19), Variant(3), Variant(369720)},
        {"<@S_66_4_A>", "BrlSdNshs", Variant(20), Variant(3), E},
        {"<@S_66_4_A>", "BrlSdNshs", Variant(249), Variant(15), Variant(1367400)},
    };
    // The ADA of worksheets 65 and 66 is their line 5.
    cell("BrlSdNses", "SsADA", 65, 5);
    cell("BrlSdNshs", "SsADA", 66, 5);
    gParam().FormNo = 65;   // a school worksheet: the engine reads the context's school
    for (const Case& c : cases) {
        // The previous case's row has to go, since the table would otherwise hold two rows for the
        // same school.
        exec(QStringLiteral("DELETE FROM ") + QLatin1String(c.table));
        const bool continuation = QLatin1String(c.table) == QLatin1String("BrlSdNschs");
        if (continuation)
            put(c.table, {{"ADAContHighSchl", c.ada}, {"FTECertified", c.staff}});
        else
            put(c.table, {{"SsADA", c.ada}, {"SsCerTeach", c.staff}});
        const Variant v = raw(QLatin1String(c.token));
        // Emptiness is compared on both sides, which catches an amount where none is due as well
        // as a missing one. The figure is compared just when one is expected.
        EXPECT_EQ(v.isEmpty(), c.amount.isEmpty()) << c.token << " " << vb::strOrEmpty(c.ada).toStdString();
        if (!c.amount.isEmpty()) {
            EXPECT_DOUBLE_EQ(v.toDouble(), c.amount.toDouble()) << c.token << " " << vb::strOrEmpty(c.ada).toStdString();
        }
    }
    // Another school's row of the worksheet does not lend its ADA.
    exec(QStringLiteral("DELETE FROM BrlSdNses"));
    // The other school's row would pay 204800 with ADA 30 and 2 teachers, while the school's own
    // ADA of 10 with 2 teachers pays nothing. The result turns from Empty to 204800 once the own
    // row is raised to 30, so the own row is what counts.
    put("BrlSdNses", {{"SCHOOL_ID", Variant(kSchool - 1)}, {"SsADA", Variant(30)}, {"SsCerTeach", Variant(2)}});
    put("BrlSdNses", {{"SsADA", Variant(10)}, {"SsCerTeach", Variant(2)}});
    EXPECT_TRUE(raw(QStringLiteral("<@S_65_4_A>")).isEmpty());
    exec(QStringLiteral("UPDATE BrlSdNses SET SsADA = 30 WHERE SCHOOL_ID = ?"), {Variant(kSchool)});
    EXPECT_DOUBLE_EQ(raw(QStringLiteral("<@S_65_4_A>")).toDouble(), 204800);

    // No worksheet row for the school: empty, which a formula takes as 0.
    exec(QStringLiteral("DELETE FROM BrlSdNses"));
    EXPECT_TRUE(raw(QStringLiteral("<@S_65_4_A>")).isEmpty());
    // raw gives the function's Variant untouched, number the figure a formula works with, so the
    // same token is Empty in one and 0 in the other.
    EXPECT_DOUBLE_EQ(number(QStringLiteral("<@S_65_4_A>")), 0);
    EXPECT_EQ(exceptionBoxes(), 0);
}

// The band edges the calculation server's worksheets are tested with give the
// same figure here (no band: Empty).
TEST_F(CustFnTest, BandEdgesGiveTheWorksheetsFigure) {
    gParam().SchoolId = kSchool;
    cell("BrlSdNses", "SsADA", 65, 5);
    cell("BrlSdNshs", "SsADA", 66, 5);
    gParam().FormNo = 65;
    for (const bandcases::StaffCase& c : bandcases::kStaffCases) {
        // Token and table must be chosen by the same kind, or the row would go to a table that the
        // function does not read.
        const char* token = c.kind == bandcases::Kind::Continuation ? "<@S_64_4_A>"
                            : c.kind == bandcases::Kind::Elementary ? "<@S_65_4_A>"
                                                                     : "<@S_66_4_A>";
        const char* table = c.kind == bandcases::Kind::Continuation ? "BrlSdNschs"
                            : c.kind == bandcases::Kind::Elementary ? "BrlSdNses"
                                                                     : "BrlSdNshs";
        exec(QStringLiteral("DELETE FROM ") + QLatin1String(table));
        if (c.kind == bandcases::Kind::Continuation)
            put(table, {{"ADAContHighSchl", Variant(c.ada)}, {"FTECertified", Variant(c.staff)}});
        else
            put(table, {{"SsADA", Variant(c.ada)}, {"SsCerTeach", Variant(c.staff)}});
        const Variant v = raw(QLatin1String(token));
        const std::string name = std::string(token) + " " + std::to_string(c.staff) + " / " + std::to_string(c.ada);
        // The shared cases write 0 where no band applies, whereas the function returns Empty, so 0
        // is checked as emptiness and not as a number.
        if (c.amount == 0) {
            EXPECT_TRUE(v.isEmpty()) << name;
        } else {
            EXPECT_DOUBLE_EQ(v.toDouble(), c.amount) << name;
        }
    }
    for (const bandcases::RocpCase& c : bandcases::kRocpCases) {
        exec(QStringLiteral("DELETE FROM RocpAllSmallSchl"));
        put("RocpAllSmallSchl",
            {{"ROP", Variant(1)}, {"ROP_DISTRICT", Variant(1)}, {"ActualEstimatedADAGrades9to12InTheSchool", Variant(c.ada)}});
        const Variant employees = raw(QStringLiteral("<@S_36_1_A>"));
        const Variant allocation = raw(QStringLiteral("<@S_36_3_A>"));
        // Empty is taken as 0 to match the shared cases. This cannot tell an Empty result from a
        // real 0; RocpSmallSchoolBands checks that separately.
        EXPECT_DOUBLE_EQ(employees.isEmpty() ? 0.0 : employees.toDouble(), c.employees) << c.ada;
        EXPECT_DOUBLE_EQ(allocation.isEmpty() ? 0.0 : allocation.toDouble(), c.allocation) << c.ada;
    }
    EXPECT_EQ(exceptionBoxes(), 0);
}

TEST_F(CustFnTest, SmallSchoolAdaIsAskedOncePerSchoolInARun) {
    gParam().SchoolId = kSchool;
    directoryRow(kSchool, "Pine Hollow");
    put("BrlSdNses", {{"SsADA", Variant(12.5)}, {"PYAnnSsADA", Variant(14.0)}});
    // Outside a run every evaluation asks.
    ui::MsgBoxScript::pushMany({ui::Answer::Yes, ui::Answer::No});
    // Yes picks SsADA, 12.5, and No picks PYAnnSsADA, 14. Two evaluations of one token use up both
    // answers, so nothing was remembered between them.
    EXPECT_DOUBLE_EQ(number(QStringLiteral("<@S_65_3_A>")), 12.5);
    EXPECT_DOUBLE_EQ(number(QStringLiteral("<@S_65_3_A>")), 14.0);
    ASSERT_EQ(ui::MsgBoxScript::shown().size(), 2u);
    // The reference points into the list of shown boxes, so it may be used just until the clear in
    // the block below.
    const ui::ShownBox& box = ui::MsgBoxScript::shown().front();
    EXPECT_EQ(box.title, QStringLiteral("Current year Data?"));
    EXPECT_EQ(box.text, QStringLiteral("Pine Hollow\r\nCurrent Year ADA = 12.5   Prior Year ADA = 14 \r\n"
                                       "Press Yes for Current Year and No for Prior year ADA Data"));
    EXPECT_EQ(box.style, ui::mb::YesNo | ui::mb::Question);
    {
        // Within a run the school is asked once; another school is asked anew.
        CustCalcRun run;
        ui::MsgBoxScript::clear();
        // The queue is No, then Yes. Were the first school asked a second time, it would take the
        // Yes and give 12.5 instead of 14, and no answer would be left for the second school.
        ui::MsgBoxScript::pushMany({ui::Answer::No, ui::Answer::Yes});
        EXPECT_DOUBLE_EQ(number(QStringLiteral("<@S_65_3_A>")), 14.0);
        EXPECT_DOUBLE_EQ(number(QStringLiteral("<@S_65_3_A>")), 14.0);
        EXPECT_EQ(ui::MsgBoxScript::shown().size(), 1u);
        // The school is switched before the row is written because put files a row under the
        // current school unless SCHOOL_ID is given.
        gParam().SchoolId = kSchool + 1;
        directoryRow(kSchool + 1, "Cedar Flat");
        put("BrlSdNses", {{"SsADA", Variant(3.0)}, {"PYAnnSsADA", Variant(4.0)}});
        EXPECT_DOUBLE_EQ(number(QStringLiteral("<@S_65_3_A>")), 3.0);
        EXPECT_EQ(ui::MsgBoxScript::shown().size(), 2u);
    }
    // The run has ended: asked again.
    ui::MsgBoxScript::clear();
    ui::MsgBoxScript::push(ui::Answer::No);
    // The current school is still the second one, for which Yes was chosen during the run. The No
    // now gives 4; a leftover answer would have given 3.
    EXPECT_DOUBLE_EQ(number(QStringLiteral("<@S_65_3_A>")), 4.0);
    EXPECT_EQ(ui::MsgBoxScript::shown().size(), 1u);
}

// Both answers choose a year's ADA: with nobody there (a shutdown) the check
// that asked is abandoned, and no answer is remembered as if chosen.
TEST_F(CustFnTest, NobodysAnswerToTheAdaQuestionAbandonsTheCheck) {
    gParam().SchoolId = kSchool;
    directoryRow(kSchool, "Pine Hollow");
    put("BrlSdNses", {{"SsADA", Variant(12.5)}, {"PYAnnSsADA", Variant(14.0)}});
    // The run stays open to the end of the test, since answers are kept within a run: a wrongly
    // kept one would stop the second evaluation from asking.
    CustCalcRun run;
    ui::setUnattended(true);
    // The check, as a window's command runs it.
    bool evaluated = false;
    // The evaluation leaves the function before evaluated is set, and guarded turns that into
    // false. Giving up on an unanswered question is not reported as an error, so no exception box
    // is expected.
    EXPECT_FALSE(guarded(QStringLiteral("test"), QStringLiteral("check"), [&] {
        value(QStringLiteral("<@S_65_3_A>"));
        evaluated = true;
    }));
    ui::setUnattended(false);
    EXPECT_FALSE(evaluated) << "the check went on with a value nobody chose";
    EXPECT_EQ(exceptionBoxes(), 0);
    ui::MsgBoxScript::clear();
    ui::MsgBoxScript::push(ui::Answer::Yes);
    EXPECT_DOUBLE_EQ(number(QStringLiteral("<@S_65_3_A>")), 12.5);
    EXPECT_EQ(ui::MsgBoxScript::shown().size(), 1u) << "an answer nobody gave was remembered";
}

TEST_F(CustFnTest, SmallSchoolAdaQuestionEdges) {
    gParam().SchoolId = kSchool;
    // No worksheet row: empty, and nothing is asked.
    EXPECT_TRUE(raw(QStringLiteral("<@S_66_3_A>")).isEmpty());
    EXPECT_TRUE(ui::MsgBoxScript::shown().empty());
    // An empty current-year ADA shows as nothing; Yes gives an empty value, no error.
    directoryRow(kSchool, "Ridge High");
    // The high school table names its prior-year column PYAnnSsHADA, not PYAnnSsADA. Null for the
    // current year leaves the place after the equals sign blank, and choosing it with Yes ends as
    // 0 in number.
    put("BrlSdNshs", {{"SsADA", N}, {"PYAnnSsHADA", Variant(80.0)}});
    ui::MsgBoxScript::push(ui::Answer::Yes);
    EXPECT_DOUBLE_EQ(number(QStringLiteral("<@S_66_3_A>")), 0);
    EXPECT_TRUE(ui::MsgBoxScript::shown().front().text.contains(QStringLiteral("Current Year ADA =    Prior Year ADA = 80")));
    EXPECT_EQ(exceptionBoxes(), 0);
    // A school missing from the directory is reported; going on gives the current year's ADA unasked.
    exec(QStringLiteral("DELETE FROM OVM_LEAS"));
    exec(QStringLiteral("UPDATE BrlSdNshs SET SsADA = 70"));
    ui::MsgBoxScript::clear();
    ui::MsgBoxScript::push(ui::Answer::Ignore);
    EXPECT_DOUBLE_EQ(number(QStringLiteral("<@S_66_3_A>")), 70);
    EXPECT_EQ(exceptionBoxes(QStringLiteral("S_66_3_A")), 1);
    // One box in total: the exception box took the Ignore, and the question was not put.
    EXPECT_EQ(ui::MsgBoxScript::shown().size(), 1u);
}

TEST_F(CustFnTest, RocpSmallSchoolBands) {
    gParam().SchoolId = kSchool;
    struct Case {
        Variant ada;
        double employees;   // 0: empty
        double allocation;
    };
    // A fraction above an inner edge stays in the lower band: 50.5 pays like 50, and 51 pays the
    // next amount. The top edge has no such margin, so 350 pays 97914 and 350.5 nothing. Below 0
    // nothing applies either, though 0 itself is in the first band.
    const Case cases[] = {
        {Variant(0), 0.5, 29315},      {Variant(50), 0.5, 29315},       {Variant(50.5), 0.5, 29315},
        {Variant(51), 0.83, 48664},    {Variant(100), 0.83, 48664},     {Variant(100.25), 0.83, 48664},
        {Variant(101), 1.0, 58631},    {Variant(350), 1.67, 97914},     {Variant(350.5), 0, 0},
        {Variant(351), 0, 0},          {Variant(-1), 0, 0},
        // An empty ADA box counts 0: band 1, and no error.
        {N, 0.5, 29315},
    };
    for (const Case& c : cases) {
        exec(QStringLiteral("DELETE FROM RocpAllSmallSchl"));
        put("RocpAllSmallSchl", {{"ROP", Variant(1)}, {"ROP_DISTRICT", Variant(1)}, {"ActualEstimatedADAGrades9to12InTheSchool", c.ada}});
        const Variant employees = raw(QStringLiteral("<@S_36_1_A>"));
        const Variant allocation = raw(QStringLiteral("<@S_36_3_A>"));
        const std::string name = vb::strOrEmpty(c.ada).toStdString();
        if (c.employees == 0) {
            EXPECT_TRUE(employees.isEmpty()) << name;
            EXPECT_TRUE(allocation.isEmpty()) << name;
        } else {
            EXPECT_DOUBLE_EQ(employees.toDouble(), c.employees) << name;
            EXPECT_DOUBLE_EQ(allocation.toDouble(), c.allocation) << name;
        }
    }
    // No row: every function gives empty.
    exec(QStringLiteral("DELETE FROM RocpAllSmallSchl"));
    for (const char* t : {"<@S_36_1_A>", "<@S_36_2_A>", "<@S_36_3_A>"}) EXPECT_TRUE(raw(QLatin1String(t)).isEmpty()) << t;
    // The employee proration.
    struct Prorate {
        Variant at, required;
        Variant expected;
    };
    // The share is employees at the school divided by employees required, with 1 as the ceiling:
    // 1.5 / 2 gives 0.75, 3 / 2 gives 1. With 0 required, the number at the school decides: 0
    // gives 1, while -1 or Null gives 0. In the remaining cases a Null on either side gives Null.
    const Prorate prorations[] = {
        {Variant(1.5), Variant(2), Variant(0.75)}, {Variant(2), Variant(2), Variant(1)},
        {Variant(3), Variant(2), Variant(1)},      {Variant(0), Variant(0), Variant(1)},
        {Variant(-1), Variant(0), Variant(0)},     {N, Variant(0), Variant(0)},
        {N, Variant(2), N},                        {Variant(1), N, N},
    };
    for (const Prorate& p : prorations) {
        exec(QStringLiteral("DELETE FROM RocpAllSmallSchl"));
        put("RocpAllSmallSchl", {{"ROP", Variant(1)}, {"ROP_DISTRICT", Variant(1)},
                                 {"FullTimeEquivalentCertifiedROPEmployeesAtSchool", p.at},
                                 {"FullTimeEquivalentCertifiedROPEmployeesRequiredForFullFund", p.required}});
        const Variant v = raw(QStringLiteral("<@S_36_2_A>"));
        EXPECT_EQ(v.isNull(), p.expected.isNull()) << vb::strOrEmpty(p.at).toStdString();
        if (!p.expected.isNull()) {
            EXPECT_DOUBLE_EQ(v.toDouble(), p.expected.toDouble());
        }
    }
    EXPECT_EQ(exceptionBoxes(), 0);
}

TEST_F(CustFnTest, RevenueLimitRowLookups) {
    // Basic-aid guarantee adjustment.
    EXPECT_DOUBLE_EQ(number(QStringLiteral("<@S_82_1_A>")), 0);
    // The adjustment of 55.5 is paid while TotStAidPort does not exceed AllowAdjust: 100 against
    // 100 pays, 101 gives 0, and Null counts as not exceeding. A Null adjustment ends as 0.
    put("BAidGAdj", {{"TotStAidPort", Variant(100)}, {"AllowAdjust", Variant(100)}, {"IBAGuarantAdj", Variant(55.5)}});
    EXPECT_DOUBLE_EQ(number(QStringLiteral("<@S_82_1_A>")), 55.5);
    exec(QStringLiteral("UPDATE BAidGAdj SET TotStAidPort = 101"));
    EXPECT_DOUBLE_EQ(number(QStringLiteral("<@S_82_1_A>")), 0);
    exec(QStringLiteral("UPDATE BAidGAdj SET TotStAidPort = NULL"));
    EXPECT_DOUBLE_EQ(number(QStringLiteral("<@S_82_1_A>")), 55.5);
    exec(QStringLiteral("UPDATE BAidGAdj SET IBAGuarantAdj = NULL"));
    EXPECT_DOUBLE_EQ(number(QStringLiteral("<@S_82_1_A>")), 0);

    // The prior-year base ADA of P-1, whatever the period.
    EXPECT_DOUBLE_EQ(number(QStringLiteral("<@S_81_1_A>")), 0);
    put("RevCalc", {{"PERIOD_ID", Variant(1)}, {"PYBaseRevLtADA", Variant(812.25)}});
    // A row for another period with a clearly different 1.0 shows that the lookup picks period 1
    // and not simply some row of RevCalc.
    put("RevCalc", {{"PERIOD_ID", Variant(3)}, {"PYBaseRevLtADA", Variant(1.0)}});
    EXPECT_DOUBLE_EQ(number(QStringLiteral("<@S_81_1_A>")), 812.25);
    exec(QStringLiteral("UPDATE RevCalc SET PYBaseRevLtADA = NULL WHERE PERIOD_ID = 1"));
    // The row exists but its value is Null, and that Null is passed on instead of being turned
    // into 0 or into the value of period 3.
    EXPECT_TRUE(raw(QStringLiteral("<@S_81_1_A>")).isNull());

    // The line of form 1 for the open district's type.
    exec("CREATE TABLE FormOne (FISCAL_YEAR LONG, UNI DOUBLE, HI DOUBLE, ELEM DOUBLE)");
    exec("INSERT INTO FormOne VALUES (?, 3, 2, 1)", {Variant(kYear)});
    cell("FormOne", "ELEM", 1, 41);
    cell("FormOne", "HI", 1, 42);
    cell("FormOne", "UNI", 1, 43);
    EXPECT_TRUE(raw(QStringLiteral("<@S_73_3_A>")).isEmpty());   // no directory row
    // Replaces the whole directory with one row for the district itself, school 0, so the lookup
    // sees just the type and status under test and not those of an earlier call.
    auto district = [](const char* type, const char* status = "OPEN") {
        gAdoUtil().Conn().execute(QStringLiteral("DELETE FROM OVM_LEAS"));
        gAdoUtil().Conn().execute(
            "INSERT INTO OVM_LEAS (county_id, school_district_id, school_id, fiscal_year, lea_type, stat_type, "
            "district_type) VALUES (?,?,0,?,3,?,?)",
            {Variant(kCounty), Variant(kDistrict), Variant(kYear), Variant(status), Variant(type)});
    };
    for (auto [type, expected] : {std::pair{"UNIFIED", 3.0}, std::pair{"HIGH", 2.0}, std::pair{"ELEMENTARY", 1.0}}) {
        district(type);
        EXPECT_DOUBLE_EQ(number(QStringLiteral("<@S_73_3_A>")), expected) << type;
    }
    // The type must be spelled out: UNIF is not taken for UNIFIED and yields nothing. A closed
    // district yields nothing either, although an open HIGH one gives 2.
    district("UNIF");
    EXPECT_TRUE(raw(QStringLiteral("<@S_73_3_A>")).isEmpty());
    district("HIGH", "CLOSED");
    EXPECT_TRUE(raw(QStringLiteral("<@S_73_3_A>")).isEmpty());
    EXPECT_EQ(exceptionBoxes(), 0);
}
