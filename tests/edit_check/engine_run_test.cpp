// Check runs: the rows and fields walked, the error log written and scoped,
// the report or passed message, and the counts handed back.
#include "engine_test_fixture.h"

#include "platform/db/Recordset.h"

using namespace pd;
using enginetest::EngineTest;

namespace {

struct Viewed {
    int calls = 0;
    QStringList types;
    QStringList captions;
};

void captureViewer(Viewed& seen) {
    setErrorLogViewer([&seen](db::Recordset& rows, const clsGlobalParam&) {
        ++seen.calls;
        if (rows.recordCount() > 0) rows.moveFirst();
        for (; rows.recordCount() > 0 && !rows.EOF(); rows.moveNext()) {
            seen.types << vb::strOrEmpty(rows.value(QStringLiteral("ERROR_TYPE")));
            seen.captions << vb::strOrEmpty(rows.value(QStringLiteral("CAPTION")));
        }
    });
}

void logRow(int year, int period, int district, const char* table) {
    gAdoUtil().Conn().execute(
        "INSERT INTO Error_LOG (Fiscal_Year, PERIOD_ID, COUNTY_ID, SCHOOL_DISTRICT_ID, SCHOOL_ID, Table_Name, "
        "Field_Name, Error_Msg, Error_Type) VALUES (?,?,99,?,0,?,'X','old','E')",
        {Variant(year), Variant(period), Variant(district), Variant(table)});
}

int logCount(const QString& where = QString(), const db::Params& p = {}) {
    return gAdoUtil()
        .Conn()
        .scalar(QStringLiteral("SELECT COUNT(*) FROM Error_LOG") + (where.isEmpty() ? QString() : " WHERE " + where), p)
        .toLong();
}

bool passedMessageShown() {
    for (const auto& b : ui::MsgBoxScript::shown())
        if (b.text == QLatin1String("The data has passed the edit check process")) return true;
    return false;
}

}  // namespace

TEST_F(EngineTest, CheckLogsExactlyItsFindingsAndHandsBackTheCounts) {
    rule("HighRiskYouth", "AMT", 1, "Must_Be_Equal_To_Value", Variant("5"), 1);
    rule("HighRiskYouth", "AMT", 2, "Boolean_Formula_True", Variant::null(), 1, Variant("49:1:A >"));
    rule("HighRiskYouth", "AMT", 3, "   ");
    rule("HighRiskYouth", "CNT", 1, "If_Greater_Than_0_Then_Warning");
    rule("HighRiskYouth", "NAME", 1, "Required");
    // What the log held before: this scope's old findings, and findings of
    // another form, another district and another period.
    logRow(2002, 2, 99201, "HighRiskYouth");
    logRow(2002, 2, 99201, "OtherForm");
    logRow(2002, 2, 99202, "HighRiskYouth");
    logRow(2002, 1, 99201, "HighRiskYouth");

    Viewed seen;
    captureViewer(seen);
    clsECheck engine;
    engine.CheckError(gParam(), QStringLiteral("frmHighRiskYouth"));

    EXPECT_EQ(engine.ecCurrTableName, QStringLiteral("HighRiskYouth"));
    EXPECT_EQ(engine.NumError, 2);
    EXPECT_EQ(engine.NumWarning, 1);
    EXPECT_EQ(gParam().NumRecord, 1);
    EXPECT_EQ(gParam().NumError, 2);
    EXPECT_EQ(gParam().NumWarning, 1);
    EXPECT_EQ(gParam().FormNo, 61);
    EXPECT_GT(gParam().EditCheckDate.serial, 0.0);
    EXPECT_EQ(gNewDistrictId, 99201);

    // Only this check's scope was replaced.
    EXPECT_EQ(logCount(), 6);
    EXPECT_EQ(logCount("Error_Msg = 'old'"), 3);
    EXPECT_EQ(logCount("Table_Name = 'HighRiskYouth' AND SCHOOL_DISTRICT_ID = 99201 AND PERIOD_ID = 2"), 3);

    db::Recordset rows;
    rows.open(QStringLiteral("SELECT * FROM Error_LOG WHERE Error_Msg <> 'old' ORDER BY Field_Name, Error_Check"),
              conn());
    ASSERT_EQ(rows.recordCount(), 3);
    rows.moveFirst();
    EXPECT_EQ(rows.value("Error_Check").toString(), QStringLiteral("Boolean_Formula_True"));
    EXPECT_TRUE(rows.value("Error_Msg").toString().startsWith(QStringLiteral("The rule could not be evaluated.")));
    EXPECT_TRUE(rows.value("Error_Msg").toString().contains(QStringLiteral("49:1:A >")));
    EXPECT_EQ(rows.value("Where_Clause").toString(),
              QStringLiteral(" and FISCAL_YEAR = 2002 and PERIOD_ID = 2 and COUNTY_ID = 99 and "
                             "SCHOOL_DISTRICT_ID = 99201 and SCHOOL_ID = 0 2"));
    EXPECT_EQ(rows.value("Where_Clause_Desc").toString(), QStringLiteral(" = 2002;  = 2;  = 99;  = 99201;  = 0"));
    rows.moveNext();
    EXPECT_EQ(rows.value("Error_Msg").toString(), QStringLiteral("Amount is wrong  REMEDY:Enter the right amount"));
    EXPECT_EQ(rows.value("Error_Type").toString(), QStringLiteral("E"));
    EXPECT_EQ(rows.value("SCHOOL_DISTRICT_ID").toLong(), 99201);
    rows.moveNext();
    EXPECT_EQ(rows.value("Field_Name").toString(), QStringLiteral("CNT"));
    EXPECT_EQ(rows.value("Error_Type").toString(), QStringLiteral("W"));

    // The report was shown over this check's rows: errors first, then warnings.
    EXPECT_EQ(seen.calls, 1);
    EXPECT_EQ(seen.types, QStringList({"E", "E", "W"}));
    EXPECT_EQ(seen.captions.last(), QStringLiteral("Count"));
    EXPECT_FALSE(passedMessageShown());
    EXPECT_EQ(exceptionBoxes(), 0);

    // A second run starts from zero and replaces its own rows.
    engine.CheckErrorOneForm(QStringLiteral("frmHighRiskYouth"));
    EXPECT_EQ(engine.NumError, 2);
    EXPECT_EQ(logCount(), 6);
}

TEST_F(EngineTest, PassingAndEmptyChecks) {
    rule("HighRiskYouth", "AMT", 1, "Must_Be_Equal_To_Value", Variant("10"), 1);
    rule("HighRiskYouth", "EMPTYF", 1, "NewValue/MissingValue");
    Viewed seen;
    captureViewer(seen);
    clsECheck engine;
    EXPECT_TRUE(engine.errorCheckTable(QStringLiteral("HighRiskYouth")));
    EXPECT_TRUE(passedMessageShown());
    EXPECT_EQ(seen.calls, 0);
    EXPECT_EQ(gParam().NumError, 0);
    EXPECT_EQ(gParam().NumWarning, 0);

    // No rows for the LEA: nothing shown and the date left alone; the counts of
    // an earlier check do not stay behind.
    ui::MsgBoxScript::clear();
    logRow(2002, 2, 99999, "HighRiskYouth");
    gParam().NumError = 7;
    gParam().NumWarning = 3;
    engine.GParam.NumError = 7;
    engine.GParam.NumWarning = 3;
    const DateValue before = gParam().EditCheckDate;
    engine.GParam.DistrictID = 99999;
    EXPECT_FALSE(engine.errorCheckTable(QStringLiteral("HighRiskYouth")));
    EXPECT_EQ(gParam().NumRecord, 0);
    EXPECT_EQ(gParam().NumError, 0);
    EXPECT_EQ(gParam().NumWarning, 0);
    EXPECT_EQ(engine.GParam.NumError, 0);
    EXPECT_EQ(engine.GParam.NumWarning, 0);
    EXPECT_EQ(gParam().EditCheckDate.serial, before.serial);
    EXPECT_TRUE(ui::MsgBoxScript::shown().empty());
    EXPECT_EQ(logCount("SCHOOL_DISTRICT_ID = 99999"), 0);
}

TEST_F(EngineTest, FormRulesOfTheCounts) {
    // Infant funding (form 102): the error count handed back is the count logged.
    exec("INSERT INTO InfantFunding VALUES (2002, 2, 99, 99201, 0, 5)");
    rule("InfantFunding", "AMT", 1, "Must_Be_Equal_To_Value", Variant("1"), 1);
    rule("InfantFunding", "AMT", 2, "Must_Be_Equal_To_Value", Variant("2"), 1);
    rule("InfantFunding", "AMT", 3, "Must_Be_Equal_To_Value", Variant("3"), 1);
    // Form 95: a dropped warning takes back the warning it counted, not an error.
    rule("HighRiskYouth", "CNT", 1, "If_Greater_Than_0_Then_Warning");
    Viewed seen;
    captureViewer(seen);
    clsECheck engine;

    engine.GParam.FormNo = 102;
    EXPECT_FALSE(engine.errorCheckTable(QStringLiteral("InfantFunding")));
    EXPECT_EQ(engine.NumError, 3);
    EXPECT_EQ(gParam().NumError, 3);
    EXPECT_EQ(engine.GParam.NumError, 3);
    EXPECT_EQ(gParam().FormNo, 102);
    EXPECT_EQ(seen.types, QStringList({"E", "E", "E"}));
    EXPECT_EQ(logCount("Table_Name = 'InfantFunding'"), 3);

    engine.GParam.FormNo = 95;
    engine.GParam.SchoolId = 0;
    EXPECT_TRUE(engine.errorCheckTable(QStringLiteral("HighRiskYouth")));
    EXPECT_EQ(engine.NumWarning, 0);
    EXPECT_EQ(engine.NumError, 0);
    EXPECT_EQ(logCount("Table_Name = 'HighRiskYouth'"), 0);

    // With a small high school above 350 the warning stays.
    exec("INSERT INTO RocpSchool (FISCAL_YEAR, PERIOD_ID, COUNTY_ID, SCHOOL_DISTRICT_ID, SCHOOL_ID, "
         "TotalGrades9to12ADASmallHighSchool) VALUES (2002, 2, 99, 99201, 0, 351)");
    EXPECT_TRUE(engine.errorCheckTable(QStringLiteral("HighRiskYouth")));
    EXPECT_EQ(engine.NumWarning, 1);
    EXPECT_EQ(logCount("Table_Name = 'HighRiskYouth'"), 1);
    EXPECT_EQ(exceptionBoxes(), 0);
}

TEST_F(EngineTest, TextKeysAreBoundAndAFailedSaveIsReported) {
    // Two cost pool rows of the LEA, one with a quote in its license number.
    exec("INSERT INTO SeCostPool (FISCAL_YEAR, PERIOD_ID, COUNTY_ID, SCHOOL_DISTRICT_ID, SCHOOL_ID, SelpaLocation, "
         "LicenseNumber, AMT) VALUES (2002, 2, 99, 99201, 0, 1, 'A''B', 5)");
    exec("INSERT INTO SeCostPool (FISCAL_YEAR, PERIOD_ID, COUNTY_ID, SCHOOL_DISTRICT_ID, SCHOOL_ID, SelpaLocation, "
         "LicenseNumber, AMT) VALUES (2002, 2, 99, 99201, 0, 1, 'Z'' OR ''1''=''1', 0)");
    rule("SeCostPool", "AMT", 1, "Must_Be_Equal_To_Value", Variant("0"), 1);
    Viewed seen;
    captureViewer(seen);
    clsECheck engine;
    EXPECT_FALSE(engine.errorCheckTable(QStringLiteral("SeCostPool")));
    EXPECT_EQ(engine.NumError, 1);   // each row read its own amount
    db::Recordset rows;
    rows.open(QStringLiteral("SELECT Where_Clause, Where_Clause_Desc FROM Error_LOG"), conn());
    ASSERT_EQ(rows.recordCount(), 1);
    EXPECT_TRUE(rows.value("Where_Clause").toString().contains(QStringLiteral("LicenseNumber = 'A''B'")));
    EXPECT_TRUE(rows.value("Where_Clause_Desc").toString().contains(QStringLiteral(" = 'A'B'")));

    // A row that cannot be saved is reported; the finding is still counted.
    exec("CREATE TRIGGER no_log BEFORE INSERT ON Error_LOG BEGIN SELECT RAISE(ABORT, 'disk full'); END");
    ui::MsgBoxScript::clear();
    ui::MsgBoxScript::push(ui::Answer::Ignore);
    EXPECT_FALSE(engine.errorCheckTable(QStringLiteral("SeCostPool")));
    EXPECT_EQ(exceptionBoxes(QStringLiteral("addErrorLog")), 1);
    EXPECT_EQ(engine.NumError, 1);
    EXPECT_EQ(logCount(), 0);
}

TEST_F(EngineTest, ReportedCountsMatchTheReportAndTheLogIsKept) {
    exec("CREATE TABLE BRL_SD_NSES_ADA (FISCAL_YEAR LONG NOT NULL, PERIOD_ID LONG NOT NULL, COUNTY_ID LONG NOT NULL, "
         "SCHOOL_DISTRICT_ID LONG NOT NULL, SCHOOL_ID LONG NOT NULL, AMT DOUBLE, CNT DOUBLE, "
         "PRIMARY KEY (FISCAL_YEAR, PERIOD_ID, COUNTY_ID, SCHOOL_DISTRICT_ID, SCHOOL_ID))");
    exec("CREATE TABLE CountyRevenueLimitRocpDistrict (FISCAL_YEAR LONG NOT NULL, PERIOD_ID LONG NOT NULL, "
         "COUNTY_ID LONG NOT NULL, SCHOOL_DISTRICT_ID LONG NOT NULL, SCHOOL_ID LONG NOT NULL, AMT DOUBLE, "
         "PRIMARY KEY (FISCAL_YEAR, PERIOD_ID, COUNTY_ID, SCHOOL_DISTRICT_ID, SCHOOL_ID))");
    cell("BRL_SD_NSES_ADA", "AMT", 111, 1, "A", "S-1", "School amount");
    cell("BRL_SD_NSES_ADA", "CNT", 111, 2, "A", "S-2", "School count");
    cell("CountyRevenueLimitRocpDistrict", "AMT", 33, 1, "A", "R-1", "ROCP amount");
    // Two small schools: school 1 with two errors, school 2 (checked last)
    // with two errors and a warning.
    exec("INSERT INTO BRL_SD_NSES_ADA VALUES (2002, 2, 99, 99201, 1, 5, 0)");
    exec("INSERT INTO BRL_SD_NSES_ADA VALUES (2002, 2, 99, 99201, 2, 5, 3)");
    rule("BRL_SD_NSES_ADA", "AMT", 1, "Must_Be_Equal_To_Value", Variant("0"), 1);
    rule("BRL_SD_NSES_ADA", "AMT", 2, "Must_Be_Equal_To_Value", Variant("1"), 1);
    rule("BRL_SD_NSES_ADA", "CNT", 1, "If_Greater_Than_0_Then_Warning");
    // The county ROCP form with three errors on one row.
    exec("INSERT INTO CountyRevenueLimitRocpDistrict VALUES (2002, 2, 99, 99201, 0, 5)");
    rule("CountyRevenueLimitRocpDistrict", "AMT", 1, "Must_Be_Equal_To_Value", Variant("0"), 1);
    rule("CountyRevenueLimitRocpDistrict", "AMT", 2, "Must_Be_Equal_To_Value", Variant("1"), 1);
    rule("CountyRevenueLimitRocpDistrict", "AMT", 3, "Must_Be_Equal_To_Value", Variant("2"), 1);

    Viewed seen;
    captureViewer(seen);
    clsECheck engine;

    // The small-school report shows the school checked last; the counts handed
    // back are the findings it shows, and every school's findings stay logged.
    gParam().FormNo = 111;
    engine.GParam.FormNo = 111;
    EXPECT_FALSE(engine.errorCheckTable(QStringLiteral("BRL_SD_NSES_ADA")));
    EXPECT_EQ(engine.GParam.SchoolId, 2);
    EXPECT_EQ(seen.calls, 1);
    EXPECT_EQ(seen.types, QStringList({"E", "E", "W"}));
    EXPECT_EQ(gParam().NumError, 2);
    EXPECT_EQ(gParam().NumWarning, 1);
    EXPECT_EQ(engine.GParam.NumError, 2);
    EXPECT_EQ(logCount("Table_Name = 'BRL_SD_NSES_ADA'"), 5);
    EXPECT_EQ(logCount("Table_Name = 'BRL_SD_NSES_ADA' AND SCHOOL_ID = 1"), 2);

    // The ROCP district form: the log keeps all three findings and the report
    // lists all three.
    seen = Viewed();
    gParam().FormNo = 61;
    engine.GParam.FormNo = 61;
    engine.GParam.SchoolId = 0;
    EXPECT_FALSE(engine.errorCheckTable(QStringLiteral("CountyRevenueLimitRocpDistrict")));
    EXPECT_EQ(logCount("Table_Name = 'CountyRevenueLimitRocpDistrict'"), 3);
    EXPECT_EQ(seen.calls, 1);
    EXPECT_EQ(seen.types, QStringList({"E", "E", "E"}));
    EXPECT_EQ(gParam().NumError, 3);
    EXPECT_EQ(exceptionBoxes(), 0);
}
