// The rules of the charter school and necessary small school revenue-limit
// forms, run through the validation library as the program runs it, and the
// necessary small school allowance worksheets of the calculation library, on
// tables built from the schema.

#include "BandEdgeCases.h"
#include "servers_fixture.h"
#include "ws_fixture.h"

#include "calculation_server/CalculateSmallSchools.h"
#include "platform/ui/MsgBox.h"

#include <gtest/gtest.h>
#include <ostream>

using namespace pd;

namespace {

class RevenueLimitRulesTest : public test::ServersTest {
protected:
    RevenueLimitRulesTest()
        : ServersTestOn({"320_brl_sd_small_school_ada.sql", "420_revenue_limit.sql"},
                        "INSERT INTO QTV_TRUV_FORMS VALUES (93, 'DISTSCHLLIMITK12');"
                        "INSERT INTO QTV_TRUV_FORMS VALUES (96, 'CHARTERREVENUELIMITK12');") {}

    std::unique_ptr<db::Recordset> rows(const QString& table) {
        auto rs = std::make_unique<db::Recordset>();
        rs->open("SELECT * FROM " + table + " ORDER BY SCHOOL_ID", conn);
        rs->disconnect();
        return rs;
    }
    // "line|column|field|school|message" of every error row.
    QStringList check(const QString& table) {
        auto form = rows(table);
        auto errors = validation->Validate(table, *form, nullptr);
        QStringList out;
        if (!errors || (errors->BOF() && errors->EOF())) return out;
        for (errors->moveFirst(); !errors->EOF(); errors->moveNext())
            out << QStringList{errors->value("Line_Name").toString(), errors->value("Column_No").toString(),
                               errors->value("FieldName").toString(), vb::strOrEmpty(errors->value("School_ID")),
                               errors->value("Error_Msg").toString()}
                       .join('|');
        return out;
    }
    void charter(int school, const Variant& total, const Variant& classroom) {
        conn.execute("INSERT INTO CharterRevenueLimitK12 (FISCAL_YEAR, PERIOD_ID, COUNTY_ID, SCHOOL_DISTRICT_ID, "
                     "SCHOOL_ID, TotalNonResidentADA, NonResidentClassrommBasedADA) VALUES (2002, 2, 99, 99203, ?, ?, ?)",
                     {Variant(school), total, classroom});
    }
    void school(const char* table, int id, int type = 0) {
        const bool limit = QLatin1String(table) == QLatin1String("DistSchlLimitK12");
        conn.execute(QString("INSERT INTO %1 (FISCAL_YEAR, PERIOD_ID, COUNTY_ID, SCHOOL_DISTRICT_ID, SCHOOL_ID%2) "
                             "VALUES (2002, 2, 99, 99203, ?%3)")
                         .arg(table, limit ? ", TYPE" : "", limit ? ", ?" : ""),
                     limit ? db::Params{Variant(id), Variant(std::int16_t(type))} : db::Params{Variant(id)});
    }
};

TEST_F(RevenueLimitRulesTest, CharterClassroomBasedAdaAtMostTheTotalOnEveryRow) {
    const QString a2 = "|A|NonResidentClassrommBasedADA|%1|Line A-2 must be less than or equal to line A-1";
    struct Case {
        const char* what;
        Variant total, classroom;
        bool fails;
    };
    const Case cases[] = {
        {"equal passes", Variant(12.5), Variant(12.5), false},
        {"above by a hundredth fails", Variant(12.5), Variant(12.51), true},
        {"0.1 + 0.2 against 0.3 passes", Variant(0.3), Variant(0.1 + 0.2), false},
        {"an empty total passes", Variant::null(), Variant(5.0), false},
        {"an empty classroom line passes", Variant(5.0), Variant::null(), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        conn.execute("DELETE FROM CharterRevenueLimitK12");
        charter(9900011, c.total, c.classroom);
        EXPECT_EQ(check("CharterRevenueLimitK12"), c.fails ? QStringList{"A-2" + a2.arg(9900011)} : QStringList{});
    }
    // Every row is examined, not only the first.
    conn.execute("DELETE FROM CharterRevenueLimitK12");
    charter(9900011, Variant(10.0), Variant(4.0));
    charter(9900015, Variant(3.0), Variant(4.0));
    EXPECT_EQ(check("CharterRevenueLimitK12"), QStringList{"A-2" + a2.arg(9900015)});
}

TEST_F(RevenueLimitRulesTest, SmallSchoolListAndCountAgainstTheAdaForms) {
    const QString list = "A-1|A|Type|%1|School list should not be different";
    const QString count = "A-1|A|Type|%1|Same number of schools should be added again";
    EXPECT_EQ(check("DistSchlLimitK12"), QStringList{});   // no row: nothing

    // Two elementary and one high school, each once on the form: passes.
    for (int s : {1, 2}) school("BRL_SD_NSES_ADA", s);
    school("BRL_SD_NSHS_ADA", 3);
    school("DistSchlLimitK12", 1, 1);
    school("DistSchlLimitK12", 2, 1);
    school("DistSchlLimitK12", 3, 2);
    EXPECT_EQ(check("DistSchlLimitK12"), QStringList{});

    // A fourth row of a school no ADA form lists: both rules, the list first.
    school("DistSchlLimitK12", 9, 3);
    EXPECT_EQ(check("DistSchlLimitK12"), (QStringList{list.arg(9), count.arg(1)}));

    // A listed school without a row: the list rule (with the first row's keys)
    // and the count.
    conn.execute("DELETE FROM DistSchlLimitK12 WHERE SCHOOL_ID IN (2, 9)");
    EXPECT_EQ(check("DistSchlLimitK12"), (QStringList{list.arg(1), count.arg(1)}));
    // As many rows as ADA rows but one school exchanged (the school of a row
    // other than the first is looked at too): the list rule alone, in both
    // directions.
    school("DistSchlLimitK12", 9, 1);
    EXPECT_EQ(check("DistSchlLimitK12"), (QStringList{list.arg(9), list.arg(1)}));
}

// ---- The allowance worksheets ------------------------------------------------------

TEST(SmallSchoolBands, AStaffBandHoldsItsAdaUpToTheNextBandsLowerBound) {
    using namespace srv::calculation;
    auto table = [](bandcases::Kind k) {
        return k == bandcases::Kind::Continuation ? bands::continuation()
               : k == bandcases::Kind::Elementary ? bands::elementary()
                                                   : bands::high();
    };
    // The edges the edit check's rule functions are tested with: one figure.
    for (const bandcases::StaffCase& c : bandcases::kStaffCases)
        EXPECT_EQ(lookUpBand(table(c.kind), Variant(c.staff), Variant(c.ada)).toLong(), c.amount)
            << int(c.kind) << " " << c.staff << " / " << c.ada;
    // Not the two-teacher amount; a Null gives 0; an Empty ADA counts 0.
    EXPECT_EQ(lookUpBand(bands::elementary(), Variant(1), Variant(30.0)).toLong(), 0);
    EXPECT_EQ(lookUpBand(bands::elementary(), Variant::null(), Variant(10.0)).toLong(), 0);
    EXPECT_EQ(lookUpBand(bands::continuation(), Variant(1), Variant::null()).toLong(), 0);
    EXPECT_EQ(lookUpBand(bands::high(), Variant(2), Variant()).toLong(), 0);
}

class SmallSchoolWorksheetTest : public test::WorksheetCalcTest {
protected:
    std::vector<const char*> cleared() const override {
        return {"Param", "Preload", "BRL_SD_NSES_ADA", "BRL_SD_NSCHS_ADA", "OVM_LEAS"};
    }
    void SetUp() override {
        WorksheetCalcTest::SetUp();
        ui::MsgBoxScript::clear();
        for (int school : {0, 1})
            conn.execute("INSERT INTO OVM_LEAS (FISCAL_YEAR, COUNTY_ID, SCHOOL_DISTRICT_ID, SCHOOL_ID, SCHOOL_NAME, "
                         "LEA_TYPE, STAT_TYPE, CHARTER_ID) VALUES (2002, 99, 99201, ?, ?, 4, 'OPEN', 'N')",
                         {Variant(school), Variant(QString("Small School %1").arg(school))});
    }
    void TearDown() override {
        ui::MsgBoxScript::clear();
        WorksheetCalcTest::TearDown();
    }
};

TEST_F(SmallSchoolWorksheetTest, ElementaryAsksOncePerCallAndTakesTheChosenAda) {
    param({{"COLA", Variant(1.05)}});
    insert("Preload", {{"PYAnnSsADA", Variant(30.0)}, {"PYAnnCerTech", Variant(1)}, {"PYSsAnnADA", Variant(100.0)}});
    insert("BRL_SD_NSES_ADA", {{"ELEM_ADA_GRADEK8", Variant(20.0)}, {"NumberOfTeacher", Variant(1)}});
    // No: the prior year's 30 with one teacher gives no allowance.
    worksheet("BrlSdNses", 2);
    ui::MsgBoxScript::pushMany({ui::Answer::No});
    ASSERT_TRUE(calculate("BrlSdNses"));
    ASSERT_EQ(ui::MsgBoxScript::shown().size(), 1u);
    EXPECT_EQ(ui::MsgBoxScript::shown()[0].title, "Current year Data?");
    EXPECT_EQ(ui::MsgBoxScript::shown()[0].text,
              "Small School 0\rCurrent Year ADA = 20  Prior Year ADA = 30\rPress Yes for Current Year and No for "
              "Prior year ADA Data");
    for (rows->moveFirst(); !rows->EOF(); rows->moveNext()) {
        EXPECT_EQ(number("ADAforFunding"), 30.0);
        EXPECT_EQ(number("SsAllow"), 0.0);
        EXPECT_DOUBLE_EQ(number("AddOnProration"), 105.0);
        EXPECT_DOUBLE_EQ(number("SsElemAllow"), 3150.0);
    }
    // Yes: the current year's 20 gives 102400 plus the add-on.
    ui::MsgBoxScript::clear();
    ui::MsgBoxScript::pushMany({ui::Answer::Yes});
    ASSERT_TRUE(calculate("BrlSdNses"));
    rows->moveFirst();
    EXPECT_EQ(number("SsAllow"), 102400.0);
    EXPECT_DOUBLE_EQ(number("SsElemAllow"), 102400.0 + 20 * 105.0);
}

// Both answers of "Press Yes for Current Year and No for Prior year ADA Data"
// compute on a year's ADA: nobody there (a shutdown) abandons the
// calculation instead, so no figure and no answer is stored as chosen.
TEST_F(SmallSchoolWorksheetTest, NobodysAnswerAbandonsTheCalculation) {
    param({{"COLA", Variant(1.05)}});
    insert("Preload", {{"PYAnnSsADA", Variant(30.0)}, {"PYAnnCerTech", Variant(1)}, {"PYSsAnnADA", Variant(100.0)}});
    insert("BRL_SD_NSES_ADA", {{"ELEM_ADA_GRADEK8", Variant(20.0)}, {"NumberOfTeacher", Variant(1)}});
    worksheet("BrlSdNses", 2);
    ui::setUnattended(true);
    const bool calculated = calculate("BrlSdNses");
    ui::setUnattended(false);
    EXPECT_FALSE(calculated);
    ASSERT_EQ(ui::MsgBoxScript::shown().size(), 1u);
    EXPECT_TRUE(ui::MsgBoxScript::shown()[0].abandoned);
    for (rows->moveFirst(); !rows->EOF(); rows->moveNext()) {
        EXPECT_TRUE(rows->value(QStringLiteral("ADAforFunding")).isNull() || rows->value(QStringLiteral("ADAforFunding")).isEmpty());
        EXPECT_TRUE(rows->value(QStringLiteral("CurrentYearData")).isNull() || rows->value(QStringLiteral("CurrentYearData")).isEmpty());
    }
}

TEST_F(SmallSchoolWorksheetTest, AnEmptyPriorAdaShowsEmptyAndMissingParametersAreReported) {
    param({});
    insert("Preload", {{"PYAnnCerTech", Variant(1)}, {"PYSsAnnADA", Variant(100.0)}});
    insert("BRL_SD_NSES_ADA", {{"ELEM_ADA_GRADEK8", Variant(10.0)}, {"NumberOfTeacher", Variant(1)}});
    worksheet("BrlSdNses");
    // No COLA for the year: reported before anything is asked.
    expectMissingParameter("BrlSdNses", "COLA");
    EXPECT_TRUE(ui::MsgBoxScript::shown().empty());
    conn.execute("UPDATE Param SET COLA = 1.05");
    // The current year's ADA chosen: the empty prior-year ADA is not needed.
    ui::MsgBoxScript::pushMany({ui::Answer::Yes});
    ASSERT_TRUE(calculate("BrlSdNses"));
    EXPECT_TRUE(ui::MsgBoxScript::shown()[0].text.contains("Prior Year ADA = \r"));
    EXPECT_EQ(number("SsAllow"), 102400.0);
    EXPECT_DOUBLE_EQ(number("SsElemAllow"), 102400.0 + 10 * 105.0);
    // The prior year's chosen while it is empty: reported, not taken as 0.
    ui::MsgBoxScript::pushMany({ui::Answer::No});
    expectMissingPreload("BrlSdNses", "PYAnnSsADA");
}

// The prior-year staff count is only shown: left empty it is shown empty and
// the allowance is computed, whichever year's ADA the user chooses.
TEST_F(SmallSchoolWorksheetTest, AnEmptyPriorYearStaffCountIsShownEmpty) {
    struct Case {
        const char* worksheet;
        const char* form;
        const char* formAda;
        const char* priorAda;
        const char* priorStaff;
        const char* priorAddOn;
        const char* total;
    } cases[] = {
        {"BrlSdNses", "BRL_SD_NSES_ADA", "ELEM_ADA_GRADEK8", "PYAnnSsADA", "PYAnnCerTech", "PYSsAnnADA", "SsElemAllow"},
        {"BrlSdNshs", "BRL_SD_NSHS_ADA", "HIGH_ADA_GRADE9TO12", "PYAnnSsHADA", "PYAnnCerTechH", "PYSsAnnADAH",
         "SsHighAllow"},
    };
    for (const Case& c : cases) {
        for (const ui::Answer answer : {ui::Answer::Yes, ui::Answer::No}) {
            SCOPED_TRACE(testing::Message() << c.worksheet << (answer == ui::Answer::Yes ? " current" : " prior"));
            SetUp();
            conn.execute(QStringLiteral("DELETE FROM %1").arg(QLatin1String(c.form)));
            param({{"COLA", Variant(1.0)}});
            insert("Preload", {{c.priorAda, Variant(30.0)}, {c.priorStaff, Variant::null()},
                               {c.priorAddOn, Variant(10.0)}});
            insert(c.form, {{c.formAda, Variant(20.0)}, {"NumberOfTeacher", Variant(1)}});
            worksheet(c.worksheet);
            ui::MsgBoxScript::pushMany({answer});
            ASSERT_TRUE(calculate(c.worksheet)) << server.LastFailure().toStdString();
            EXPECT_TRUE(value(c.priorStaff).isNull());
            EXPECT_DOUBLE_EQ(number("ADAforFunding"), answer == ui::Answer::Yes ? 20.0 : 30.0);
            // The answer itself is kept with the row.
            EXPECT_EQ(vb::strOrEmpty(value("CurrentYearData")), answer == ui::Answer::Yes ? "Yes" : "No");
            EXPECT_FALSE(value(c.total).isNull());
            TearDown();
        }
    }
}

TEST_F(SmallSchoolWorksheetTest, AnAdaTypedEmptyCountsZeroInTheProductsItEnters) {
    param({{"COLA", Variant(1.05)}, {"FoundFactor", Variant(0.5)}, {"CumCOLA", Variant(1.1)}});
    insert("Preload", {{"PYAnnSsADA", Variant(30.0)}, {"PYAnnCerTech", Variant(1)}, {"PYSsAnnADA", Variant(100.0)}});
    insert("BRL_SD_NSES_ADA", {{"ELEM_ADA_GRADEK8", Variant::null()}, {"NumberOfTeacher", Variant(1)}});
    insert("BRL_SD_NSCHS_ADA", {{"HIGH_ADA", Variant::null()}, {"NumberOfTeacher", Variant(2)}});
    worksheet("BrlSdNses");
    ui::MsgBoxScript::pushMany({ui::Answer::Yes});
    ASSERT_TRUE(calculate("BrlSdNses"));
    EXPECT_TRUE(value("ADAforFunding").isNull());   // shown as typed
    ASSERT_FALSE(value("SsAlloAddOn").isNull());
    EXPECT_DOUBLE_EQ(number("SsAlloAddOn"), 0.0);
    EXPECT_DOUBLE_EQ(number("SsElemAllow"), 0.0);
    worksheet("BrlSdNschs");
    ASSERT_TRUE(calculate("BrlSdNschs"));
    EXPECT_TRUE(value("ADAContHighSchl").isNull());
    for (const char* c : {"ContFound", "NewContFound", "TotNSCHSRev"}) {
        ASSERT_FALSE(value(c).isNull()) << c;
        EXPECT_DOUBLE_EQ(number(c), 0.0) << c;
    }
}

TEST_F(SmallSchoolWorksheetTest, ContinuationRevenueAndItsMissingSources) {
    worksheet("BrlSdNschs");
    EXPECT_FALSE(calculate("BrlSdNschs"));   // no Param row
    param({{"FoundFactor", Variant(0.5)}, {"CumCOLA", Variant(1.1)}});
    EXPECT_FALSE(calculate("BrlSdNschs"));   // no form row
    insert("BRL_SD_NSCHS_ADA", {{"HIGH_ADA", Variant(19.0)}, {"NumberOfTeacher", Variant(2)}});
    ASSERT_TRUE(calculate("BrlSdNschs"));
    EXPECT_EQ(number("ContFoundPgmAmt"), 44480.0);
    EXPECT_DOUBLE_EQ(number("ContFound"), 9.5);
    EXPECT_DOUBLE_EQ(number("TotNSCHSRev"), 9.5 * 44480 * 1.1);
}

}  // namespace
