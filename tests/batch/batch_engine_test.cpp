// The revenue-limit batch over the demo county: which LEAs and worksheets it
// computes, the progress it reports, the run log, abort, and the worksheet
// rows stored with their keys.

#include "TestSupport.h"

#include "batch/RevenueLimitBatch.h"
#include "calculation_server/clsCalculate.h"
#include "entry_screen_services/CertKeys.h"
#include "entry_screen_services/FormStatus.h"
#include "entry_screen_services/KeyClauses.h"
#include "foundation/clsGlobalParam.h"
#include "foundation/clsMyAdoUtils.h"
#include "platform/db/Connection.h"
#include "platform/runtime/VbError.h"

#include <gtest/gtest.h>
#include <optional>
#include <memory>

using namespace pd;
using namespace pd::batch;
using namespace pd::test;

namespace {

class BatchEngineTest : public ::testing::Test {
protected:
    void SetUp() override {
        layOutProgramFolder(dir.path(), true);
        s_path = dir.path() + QStringLiteral("/Data/OVMLEA.db");
        createGlobalParam();
        gParam().BasePath = dir.path();
        createGlobalAdoUtil();
        db().executeScript(
            "DELETE FROM DistMeals; DELETE FROM DistLoRev; DELETE FROM PersSfty; DELETE FROM GateProcess;"
            "DELETE FROM HighRiskYouthBP; DELETE FROM CtyBTS;");
    }
    void TearDown() override {
        destroyGlobalAdoUtil();
        destroyGlobalParam();
    }

    RevenueLimitBatch::Calculator server() {
        const QString cs = connectionStringFor(s_path);
        return [cs](const QString& table, db::Recordset& rows, const srv::ParamCollection* params) {
            srv::calculation::clsCalculate calc;
            calc.setConnectionString(cs);
            return calc.Calculate(table, rows, params);
        };
    }
    // The server of a run, with the reason of its failures.
    void attachServer(RevenueLimitBatch& batch) {
        auto calc = std::make_shared<srv::calculation::clsCalculate>();
        calc->setConnectionString(connectionStringFor(s_path));
        batch.setCalculator([calc](const QString& table, db::Recordset& rows,
                                   const srv::ParamCollection* params) { return calc->Calculate(table, rows, params); },
                            [calc] { return calc->LastFailure(); });
    }
    BatchContext county() const { return {99, 10991, 2, 2002, 1}; }
    long count(const char* sql) { return db().scalar(QString::fromLatin1(sql)).toLong(); }

    static db::Connection& db() { return gAdoUtil().Conn(); }
    TempDir dir;
    QString s_path;

};

TEST_F(BatchEngineTest, CountyUserComputesEveryOpenDistrictInNameOrder) {
    RevenueLimitBatch batch(db(), county());
    batch.setCalculator(server());
    const auto leas = batch.Leas(3);
    ASSERT_EQ(leas.size(), 3u);
    EXPECT_EQ(leas[0].second, QStringLiteral("Maple Run Elementary School District"));
    EXPECT_EQ(leas[2].second, QStringLiteral("Willowbend Unified School District"));
    ASSERT_EQ(batch.DistrictProcess(), RevenueLimitBatch::Outcome::Completed);
    EXPECT_EQ(count("SELECT count(*) FROM DistMeals WHERE FISCAL_YEAR = 2002 AND PERIOD_ID = 1 AND CERT_KEY IS NOT NULL"),
              3);
    EXPECT_EQ(count("SELECT count(*) FROM DistMeals WHERE MealsFactor IS NULL"), 0);
    EXPECT_EQ(count("SELECT count(*) FROM PersSfty WHERE CERT_KEY IS NOT NULL"), 3);
    // The log lists each LEA and ends the run.
    const QString log = batch.log();
    EXPECT_TRUE(log.startsWith("District Revenue Limits - Batch Process.. Date & Time:  "));
    EXPECT_TRUE(log.contains("\tLEA - Maple Run Elementary School District\r\n"));
    EXPECT_TRUE(log.endsWith("Operation Completed.\r\n"));
    // The connection's log settings are its own again.
    EXPECT_EQ(db().scalar("PRAGMA synchronous").toLong(), 2);
    EXPECT_EQ(db().scalar("PRAGMA wal_autocheckpoint").toLong(), 1000);
    // The percents of one LEA, in order.
    QStringList percents;
    for (const BatchProgress& p : batch.progressHistory())
        if (p.status == QLatin1String("Maple Run Elementary School District") && !p.batchName.isEmpty() &&
            p.batchName != QLatin1String("Loading required data...") &&
            (percents.isEmpty() || percents.back() != p.percent))
            percents << p.percent;
    EXPECT_EQ(percents, QStringList({"0 %", "5 %", "15 %", "25 %", "35 %", "45 %", "55 %", "65 %", "75 %", "85 %",
                                     "87%", "89%", "91%", "100 %"}));
}

// Each district's A-25 adds the county's county office charter block grant
// rows the certified export carries (of the county office's charter schools
// the directory holds): the run's log names, once, each row of the county the
// sum leaves out, under an LEA without the form or one the directory does not
// hold, and says nothing where there is none (a stray row of another period
// is none of the run's). The other lines over a held form's rows name theirs
// alike: a form 41 row of a school the directory does not hold (A-21 and
// DistBTS B-5) and a form 22 row of Maple Run, which did not choose basic aid
// (B-5).
TEST_F(BatchEngineTest, TheRunNamesTheRowsOfTheCountyEachLineLeavesOut) {
    db().execute("DELETE FROM AttCsBgCoe WHERE FISCAL_YEAR = 2002 AND PERIOD_ID = 1");
    db().execute("INSERT INTO AttCsBgCoe (FISCAL_YEAR, PERIOD_ID, COUNTY_ID, SCHOOL_DISTRICT_ID, SCHOOL_ID, "
                 "ADATotalsElementary, ADATotalshigh) VALUES (2002, 2, 99, 99203, 0, 5, 5)");
    RevenueLimitBatch clean(db(), county());
    clean.setCalculator(server());
    ASSERT_EQ(clean.DistrictProcess(), RevenueLimitBatch::Outcome::Completed);
    EXPECT_FALSE(clean.log().contains("leaves out")) << clean.log().toStdString();

    db().execute("INSERT INTO AttCsBgCoe (FISCAL_YEAR, PERIOD_ID, COUNTY_ID, SCHOOL_DISTRICT_ID, SCHOOL_ID, "
                 "ADATotalsElementary, ADATotalshigh) VALUES (2002, 1, 99, 99202, 0, 5, 5)");
    db().execute("INSERT INTO AttCsBgCoe (FISCAL_YEAR, PERIOD_ID, COUNTY_ID, SCHOOL_DISTRICT_ID, SCHOOL_ID, "
                 "ADATotalsElementary, ADATotalshigh) VALUES (2002, 1, 99, 10991, 9900099, 7, 7)");
    db().execute("INSERT INTO ATT_CS_RL (FISCAL_YEAR, PERIOD_ID, COUNTY_ID, SCHOOL_DISTRICT_ID, SCHOOL_ID, ELEM_ADA_TOT, "
                 "HIGH_ADA_TOT) VALUES (2002, 1, 99, 99202, 9900098, 5, 5)");
    db().execute("INSERT INTO ATT_SD_BS (FISCAL_YEAR, PERIOD_ID, COUNTY_ID, SCHOOL_DISTRICT_ID, SCHOOL_ID, RES_COUNTY_ID, "
                 "RES_SCHOOL_DISTRICT_ID, ELEM_ADA_TOT, HIGH_ADA_TOT) VALUES (2002, 1, 99, 99201, 0, 99, 99203, 3, 0)");
    RevenueLimitBatch batch(db(), county());
    batch.setCalculator(server());
    ASSERT_EQ(batch.DistrictProcess(), RevenueLimitBatch::Outcome::Completed);
    const QString log = batch.log();
    const QString named = "\tBrlSdRlada A-25 leaves out 2 row(s) of the county that no certified export carries:\r\n"
                          "\t\tATTCSBGCOE: the directory holds no LEA 99-10991-9900099 in the fiscal year 2002, and no "
                          "export carries its rows.\r\n"
                          "\t\tATTCSBGCOE: the LEA 99-99202-0 (";
    EXPECT_EQ(log.count(named), 1) << log.toStdString();
    EXPECT_TRUE(log.contains(") has no County Office Charter Block Grant Attendance (form 49): the form is kept for the "
                             "county office's charter schools that their district does not fill in, of charter type 1 or 5.\r\n"))
        << log.toStdString();
    const QString rl = "\t\tATT_CS_RL: the directory holds no LEA 99-99202-9900098 in the fiscal year 2002, and no export "
                       "carries its rows.\r\n";
    EXPECT_EQ(log.count("\tBrlSdRlada A-21 leaves out 1 row(s) of the county that no certified export carries:\r\n" + rl), 1)
        << log.toStdString();
    EXPECT_EQ(log.count("\tDistBTS B-5 leaves out 1 row(s) of the county that no certified export carries:\r\n" + rl), 1)
        << log.toStdString();
    EXPECT_EQ(log.count("\tDistBTS B-5 leaves out 1 row(s) of the county that no certified export carries:\r\n"
                        "\t\tATT_SD_BS: the LEA 99-99201-0 (Maple Run Elementary School District) has no Basic Aid "
                        "Choice Attendance (form 22): the form is kept for the districts that chose basic aid.\r\n"),
              1)
        << log.toStdString();
}

// The rows the worksheets read (Param, Preload, the district's forms) are read
// once for many worksheets; a change committed between two runs is seen by the
// second.
TEST_F(BatchEngineTest, SecondRunSeesParamAndPreloadChangedAfterTheFirst) {
    const char* meals = "SELECT %1 FROM DistMeals WHERE FISCAL_YEAR = 2002 AND PERIOD_ID = 1 AND SCHOOL_DISTRICT_ID = 99202";
    auto value = [&](const char* column) { return db().scalar(QString::fromLatin1(meals).arg(QLatin1String(column))).toDouble(); };
    RevenueLimitBatch first(db(), county());
    first.setCalculator(server());
    ASSERT_EQ(first.DistrictProcess(), RevenueLimitBatch::Outcome::Completed);
    const double factor = value("MealsFactor");
    ASSERT_NE(value("PyAmtMeal"), 123.25);

    db().execute("UPDATE Param SET MealsFactor = MealsFactor + 1 WHERE FISCAL_YEAR = 2002");
    db().execute("UPDATE Preload SET PyAmtMeal = 123.25 WHERE FISCAL_YEAR = 2002 AND SCHOOL_DISTRICT_ID = 99202");
    db().execute("UPDATE DistrictLimitK12 SET PupilParticipationMealsForNeedy = 321 WHERE FISCAL_YEAR = 2002 "
                 "AND SCHOOL_DISTRICT_ID = 99202");
    RevenueLimitBatch second(db(), county());
    second.setCalculator(server());
    ASSERT_EQ(second.DistrictProcess(), RevenueLimitBatch::Outcome::Completed);
    EXPECT_DOUBLE_EQ(value("MealsFactor"), factor + 1);
    EXPECT_DOUBLE_EQ(value("PyAmtMeal"), 123.25);
    EXPECT_DOUBLE_EQ(value("PupilPart"), 321);
    // Another district's Preload row is not taken for the changed one.
    EXPECT_EQ(count("SELECT count(*) FROM DistMeals WHERE PyAmtMeal = 123.25"), 1);
}

// The youth and GATE worksheets of an LEA are computed only when the LEA has
// rows of their program for the year and period (a row of one of its schools
// counts); rows added between two runs are seen by the second.
TEST_F(BatchEngineTest, ProgramWorksheetsOnlyForLeasWithProgramRowsOfThePeriod) {
    db().executeScript(
        "INSERT INTO HighRiskYouth (FISCAL_YEAR, PERIOD_ID, COUNTY_ID, SCHOOL_DISTRICT_ID, SCHOOL_ID) "
        "VALUES (2002, 1, 99, 99202, 0), (2002, 2, 99, 99203, 0);"
        "INSERT INTO Gate (FISCAL_YEAR, PERIOD_ID, COUNTY_ID, SCHOOL_DISTRICT_ID, SCHOOL_ID) "
        "VALUES (2002, 1, 99, 99203, 9900031);");
    auto computed = [&](const char* table) {
        QStringList ids;
        db::Recordset rs;
        rs.open(QStringLiteral("SELECT SCHOOL_DISTRICT_ID FROM %1 WHERE FISCAL_YEAR = 2002 AND PERIOD_ID = 1 "
                               "ORDER BY 1").arg(QLatin1String(table)),
                db());
        if (!(rs.BOF() && rs.EOF()))
            for (rs.moveFirst(); !rs.EOF(); rs.moveNext()) ids << rs.value("SCHOOL_DISTRICT_ID").toString();
        return ids;
    };
    RevenueLimitBatch first(db(), county());
    attachServer(first);
    ASSERT_EQ(first.DistrictProcess(), RevenueLimitBatch::Outcome::Completed);
    EXPECT_EQ(computed("HighRiskYouthBP"), QStringList({"99202"}));
    EXPECT_EQ(computed("GateProcess"), QStringList({"99203"}));

    db().execute("INSERT INTO Gate (FISCAL_YEAR, PERIOD_ID, COUNTY_ID, SCHOOL_DISTRICT_ID, SCHOOL_ID) "
                 "VALUES (2002, 1, 99, 99201, 0)");
    ASSERT_EQ(first.DistrictProcess(), RevenueLimitBatch::Outcome::Completed);
    EXPECT_EQ(computed("GateProcess"), QStringList({"99201", "99203"}));
}

// The funds transfer worksheet reads the revenue limit ADA worksheet: it is
// computed from the row stored by the same run, never from an older one, also
// when the run is aborted after it.
TEST_F(BatchEngineTest, FundsTransferReadsTheAdaWorksheetOfTheSameRun) {
    auto stale = [&] {
        db().executeScript(
            "DELETE FROM BrlSdRlada; DELETE FROM FundsTr; DELETE FROM AeSd;"
            "INSERT INTO BrlSdRlada (FISCAL_YEAR, PERIOD_ID, COUNTY_ID, SCHOOL_DISTRICT_ID, SCHOOL_ID, P2CtySpEdADA, "
            "AnnCtyNpsLci) SELECT 2002, 1, 99, school_district_id, 0, 999999, 999999 FROM ovm_leas WHERE LEA_TYPE = 3 "
            "AND COUNTY_ID = 99 AND FISCAL_YEAR = 2002 AND SCHOOL_ID = 0 AND stat_type = 'OPEN';");
    };
    const char* fresh =
        "SELECT count(*) FROM FundsTr f JOIN BrlSdRlada b ON b.FISCAL_YEAR = f.FISCAL_YEAR AND b.PERIOD_ID = "
        "f.PERIOD_ID AND b.COUNTY_ID = f.COUNTY_ID AND b.SCHOOL_DISTRICT_ID = f.SCHOOL_DISTRICT_ID AND b.SCHOOL_ID = "
        "f.SCHOOL_ID WHERE f.SpEdADA IS b.P2CtySpEdADA AND f.NpsLciADA IS b.AnnCtyNpsLci "
        "AND b.P2CtySpEdADA IS NOT 999999 AND f.CERT_KEY IS NOT NULL";

    stale();
    RevenueLimitBatch whole(db(), county());
    whole.setCalculator(server());
    ASSERT_EQ(whole.DistrictProcess(), RevenueLimitBatch::Outcome::Completed);
    EXPECT_EQ(count(fresh), 3);
    EXPECT_FALSE(whole.log().contains("the calculation failed")) << whole.log().toStdString();

    // Aborted after the first district's funds transfer step.
    stale();
    RevenueLimitBatch aborted(db(), county());
    aborted.setCalculator(server());
    int steps = 0;
    aborted.abortRequested = [&] { return ++steps >= 10; };
    ASSERT_EQ(aborted.DistrictProcess(), RevenueLimitBatch::Outcome::Aborted);
    EXPECT_EQ(count("SELECT count(*) FROM FundsTr"), 1);
    EXPECT_EQ(count(fresh), 1);
    EXPECT_EQ(count("SELECT count(*) FROM AeSd"), 0);
}

// The funds transfer and community day school lines that price ADA take the
// base revenue limit per ADA and the revenue limit ADA from what the run has
// computed (the prior year's base revenue limit per ADA with the inflation
// increase, the revenue limit ADA worksheet), never from a stored district
// revenue limit row the run does not compute; the waiver is reduced by it, and
// the county sums the reduced totals.
TEST_F(BatchEngineTest, TransfersAndWaiverFromWhatTheRunComputes) {
    db().executeScript(
        "DELETE FROM FundsTr; DELETE FROM CdsSd; DELETE FROM CtyCds;"
        "UPDATE Preload SET PYTotAda = 120 WHERE SCHOOL_DISTRICT_ID = 99201 AND SCHOOL_ID = 0;"
        "UPDATE ATT_SD SET ELEM_COMM_DAYSCHL = 10, HIGH_COMM_DAYSCHL = 0 WHERE SCHOOL_DISTRICT_ID = 99201;"
        "UPDATE DistrictLimitK12 SET ApprovedWaiverAmount = 50000 WHERE SCHOOL_DISTRICT_ID = 99201;"
        // A district revenue limit row stored with its keys only is not read.
        "INSERT INTO DistRevLt (FISCAL_YEAR, PERIOD_ID, COUNTY_ID, SCHOOL_DISTRICT_ID, SCHOOL_ID) "
        "VALUES (2002, 1, 99, 99201, 0);"
        // Non-resident charter ADA, 40 of it classroom based.
        "INSERT INTO CharterRevenueLimitK12 (FISCAL_YEAR, PERIOD_ID, COUNTY_ID, SCHOOL_DISTRICT_ID, SCHOOL_ID, "
        "TotalNonResidentADA, NonResidentClassrommBasedADA) VALUES (2002, 1, 99, 99201, 0, 100, 40);");
    RevenueLimitBatch district(db(), county());
    attachServer(district);
    ASSERT_EQ(district.DistrictProcess(), RevenueLimitBatch::Outcome::Completed);
    EXPECT_FALSE(district.log().contains("failed")) << district.log().toStdString();
    auto figure = [&](const char* table, const char* column, int lea) {
        return db().scalar(QStringLiteral("SELECT %1 FROM %2 WHERE SCHOOL_DISTRICT_ID = %3 AND FISCAL_YEAR = 2002 AND "
                                          "PERIOD_ID = 1")
                               .arg(QLatin1String(column), QLatin1String(table))
                               .arg(lea))
            .toDouble();
    };
    // 4718.22 + 118.5 per ADA.
    const double perAda = 4836.72;
    EXPECT_NEAR(figure("FundsTr", "BaseRevLt", 99201), perAda, 1e-9);
    const double regChart = figure("BrlSdRlada", "RegChartADA", 99201);
    ASSERT_GT(regChart, 0);
    // Money in cents, as it prints.
    const auto inCents = [](double v) { return std::round(v * 100) / 100; };
    EXPECT_NEAR(figure("FundsTr", "TotBaseRevLt", 99201), inCents(regChart * perAda), 1e-6);
    // 2447.80 ADA: A-18 excludes the extended year lines A-15 and A-17 (1.35 ADA), which B-8 adds.
    EXPECT_NEAR(figure("FundsTr", "TotBaseRevLt", 99201), 11839323.22, 1e-6);
    EXPECT_DOUBLE_EQ(figure("FundsTr", "TotCoeTrans", 99201), 44227.0);         // not -386
    EXPECT_NEAR(figure("CdsSd", "BaseRevLtADA", 99201), perAda, 1e-9);
    // The charter adjustment prices its ADA alike: (100 - 40) x (1 + 0.7), the
    // demo's funding determination held as the fraction the worksheet multiplies by.
    EXPECT_NEAR(figure("CharterRevenueAdj", "BaseRevLt", 99201), perAda, 1e-9);
    EXPECT_DOUBLE_EQ(figure("CharterRevenueAdj", "FundApproveByState", 99201), 0.7);
    EXPECT_NEAR(figure("CharterRevenueAdj", "TotADA", 99201), 102.0, 1e-9);
    EXPECT_NEAR(figure("CharterRevenueAdj", "TotrevLtAdj", 99201), inCents(perAda * 102), 1e-6);
    EXPECT_NEAR(figure("CdsSd", "RevLtCommDayADA", 99201), 48367.2, 1e-6);
    EXPECT_NEAR(figure("CdsSd", "COmmDayWaiver", 99201), 1632.8, 1e-6);
    const double total = figure("CdsSd", "TotCommDayAdlFund", 99201);
    EXPECT_NEAR(total, figure("CdsSd", "ADATotalCDS", 99201) + figure("CdsSd", "DiffAmt", 99201) + 1632.8 +
                           figure("CdsSd", "AftSchlSupAtt", 99201),
                1e-6);
    // The county office sums the districts' reduced totals.
    RevenueLimitBatch office(db(), county());
    attachServer(office);
    ASSERT_EQ(office.CountyProcess(), RevenueLimitBatch::Outcome::Completed);
    EXPECT_NEAR(figure("CtyCds", "TotElemHighUnif", 10991),
                db().scalar("SELECT sum(TotCommDayAdlFund) FROM CdsSd WHERE FISCAL_YEAR = 2002 AND PERIOD_ID = 1")
                    .toDouble(),
                1e-6);
    // 1632.8 of the waiver and 3366.50 of the other lines (the unreduced
    // waiver gave 53,366.50); the other districts' waivers are reduced below 0
    // by their day school ADA (Willowbend's day school revenue limit a half
    // cent, held as it prints, away from zero).
    EXPECT_NEAR(total, 4999.30, 1e-6);
    EXPECT_NEAR(figure("CtyCds", "TotElemHighUnif", 10991), 4999.30 - 61380.22 - 112323.35, 1e-6);

    // Without the prior year's base revenue limit per ADA both fail by name,
    // are logged and keep their stored rows.
    const double transfer = figure("FundsTr", "TotCoeTrans", 99201);
    db().execute("UPDATE Preload SET PYBaseRevLtADA = NULL WHERE SCHOOL_DISTRICT_ID = 99201");
    RevenueLimitBatch again(db(), county());
    attachServer(again);
    ASSERT_EQ(again.DistrictProcess(), RevenueLimitBatch::Outcome::Completed);
    for (const char* table : {"CdsSd", "FundsTr", "CharterRevenueAdj"})
        EXPECT_TRUE(again.log().contains(QLatin1String(table) +
                                         QStringLiteral(": the calculation failed; the stored worksheet was kept.\r\n"
                                                        "\t\t\tThe preload value PYBaseRevLtADA has no value for "
                                                        "fiscal year 2002.\r\n")))
            << table;
    EXPECT_TRUE(again.log().contains("\tCalculations that failed (3):\r\n"));
    EXPECT_DOUBLE_EQ(figure("FundsTr", "TotCoeTrans", 99201), transfer);
    EXPECT_NEAR(figure("CdsSd", "COmmDayWaiver", 99201), 1632.8, 1e-6);
}

// Another program writing holds the database: the run stops with the busy
// error (the window asks to try again), stores nothing and leaves the
// connection as it was; once the other program is done the run completes.
TEST_F(BatchEngineTest, ABusyDatabaseStopsTheRunWithTheBusyErrorAndStoresNothing) {
    OtherWriter other(s_path);
    ASSERT_TRUE(other.holding());
    gAdoUtil().OpenConn();   // with the short busy timeout
    RevenueLimitBatch batch(db(), county());
    batch.setCalculator(server());
    try {
        batch.DistrictProcess();
        ADD_FAILURE() << "no error";
    } catch (const VbError& e) {
        EXPECT_TRUE(db::isDatabaseBusy(e)) << e.description().toStdString();
    }
    EXPECT_FALSE(db().inTransaction());
    EXPECT_EQ(db().scalar("PRAGMA synchronous").toLong(), 2);
    EXPECT_EQ(count("SELECT count(*) FROM DistMeals"), 0);

    other.release();
    ASSERT_EQ(batch.DistrictProcess(), RevenueLimitBatch::Outcome::Completed);
    EXPECT_EQ(count("SELECT count(*) FROM FundsTr WHERE CERT_KEY IS NOT NULL"), 3);
}

TEST_F(BatchEngineTest, DistrictUserComputesOnlyItsDistrictAndStoresTypedLocalRevenue) {
    BatchContext ctx = county();
    ctx.userGroup = 3;
    ctx.districtId = 99202;
    RevenueLimitBatch batch(db(), ctx);
    batch.setCalculator(server());
    batch.setLocalRevenueBoxes({"12.5", "13.5", "100"});
    batch.setCellEvaluator([](const QString& cell, const BatchContext&, std::int32_t district) {
        EXPECT_EQ(cell, QStringLiteral("92:12:A"));
        EXPECT_EQ(district, 99202);
        return Variant(7.0);
    });
    ASSERT_EQ(batch.DistrictProcess(), RevenueLimitBatch::Outcome::Completed);
    EXPECT_EQ(count("SELECT count(*) FROM DistMeals"), 1);
    EXPECT_EQ(count("SELECT SCHOOL_DISTRICT_ID FROM DistMeals"), 99202);
    db::Recordset rs;
    rs.open("SELECT * FROM DistLoRev", db());
    ASSERT_FALSE(rs.EOF());
    EXPECT_EQ(rs.value("LoPropTax").toDouble(), 12.0);
    EXPECT_EQ(rs.value("MiscFund").toDouble(), 14.0);
    EXPECT_EQ(rs.value("CommReFund").toDouble(), 7.0);
    EXPECT_EQ(rs.value("TotLocRev").toDouble(), 133.0);
    EXPECT_FALSE(rs.value("CERT_KEY").isNull());
}

TEST_F(BatchEngineTest, FailedCalculationKeepsTheStoredRowAndIsLogged) {
    db().execute("INSERT INTO DistMeals (FISCAL_YEAR, PERIOD_ID, COUNTY_ID, SCHOOL_DISTRICT_ID, SCHOOL_ID, MealsNedy) "
                 "VALUES (2002, 1, 99, 99201, 0, 42)");
    RevenueLimitBatch batch(db(), county());
    batch.setCalculator([](const QString& table, db::Recordset& rows, const srv::ParamCollection*) {
        if (table != QLatin1String("DistMeals")) return true;
        rows.setValue("MealsNedy", Variant(1.0));
        return false;
    });
    ASSERT_EQ(batch.DistrictProcess(), RevenueLimitBatch::Outcome::Completed);
    EXPECT_EQ(count("SELECT MealsNedy FROM DistMeals WHERE SCHOOL_DISTRICT_ID = 99201"), 42);
    EXPECT_EQ(count("SELECT count(*) FROM DistMeals"), 1);   // no key-only rows for the others
    EXPECT_TRUE(batch.log().contains("DistMeals: the calculation failed; the stored worksheet was kept."));
}

// A parameter the year does not hold fails the worksheets that need it, by
// name, for every LEA; nothing of them is stored, a worksheet that reads a
// failed one is not computed, and the run goes on and ends with the failures.
TEST_F(BatchEngineTest, AMissingParameterIsReportedAndNothingIsStoredFromIt) {
    db().execute("DELETE FROM FundsTr");
    db().execute("UPDATE Param SET MealsFactor = NULL WHERE FISCAL_YEAR = 2002");
    db().execute("UPDATE Preload SET PYP2ADAStudent = NULL WHERE FISCAL_YEAR = 2002 AND SCHOOL_DISTRICT_ID = 99202");
    RevenueLimitBatch batch(db(), county());
    attachServer(batch);
    ASSERT_EQ(batch.DistrictProcess(), RevenueLimitBatch::Outcome::Completed);
    EXPECT_EQ(count("SELECT count(*) FROM DistMeals"), 0);
    EXPECT_EQ(count("SELECT count(*) FROM PersSfty WHERE CERT_KEY IS NOT NULL"), 3);
    EXPECT_EQ(count("SELECT count(*) FROM FundsTr WHERE SCHOOL_DISTRICT_ID = 99202"), 0);
    EXPECT_EQ(count("SELECT count(*) FROM FundsTr"), 2);
    const QString log = batch.log();
    EXPECT_EQ(log.count("DistMeals: the calculation failed; the stored worksheet was kept.\r\n"
                        "\t\t\tThe state parameter MealsFactor has no value for fiscal year 2002.\r\n"),
              3);
    EXPECT_TRUE(log.contains("BrlSdRlada: the calculation failed; the stored worksheet was kept.\r\n"
                             "\t\t\tThe preload value PYP2ADAStudent has no value for fiscal year 2002.\r\n"));
    EXPECT_EQ(log.count("FundsTr: not computed, BrlSdRlada failed; the stored worksheet was kept."), 1);
    EXPECT_TRUE(log.contains("\tCalculations that failed (5):\r\n"));
    EXPECT_TRUE(log.endsWith("Operation Completed with 5 failed calculation(s): their worksheets were not stored.\r\n"));
}

// One worksheet at a time: each needs its parameters, and one the year leaves
// empty fails the worksheet, names the value and the year, and leaves the
// stored row as it was.
TEST_F(BatchEngineTest, EachWorksheetReportsItsMissingParameterAndKeepsItsStoredRow) {
    struct Case {
        const char* table;
        int formNo;
        std::int32_t lea;
        const char* clear;     // the statement that empties the value
        const char* message;   // the whole text when it ends with "."
    };
    const Case cases[] = {
        {"DistMeals", 67, 99201, "UPDATE Param SET MealsFactor = NULL", "The state parameter MealsFactor"},
        {"DistMeals", 67, 99201, "UPDATE Preload SET PyAmtMeal = NULL", "The preload value PyAmtMeal"},
        {"PersSfty", 68, 99202, "UPDATE Param SET PersRate = NULL", "The state parameter PersRate"},
        {"DistBTS", 76, 99201, "UPDATE Param SET FundRateADA = NULL", "The state parameter FundRateADA"},
        {"SuppIns", 63, 99201, "UPDATE Param SET SuppInsFactor5 = NULL", "The state parameter SuppInsFactor5"},
        {"BrlSdRlada", 62, 99201, "UPDATE Preload SET PYP2ADAStudent = NULL", "The preload value PYP2ADAStudent"},
        {"AeSd", 35, 99201, "UPDATE Param SET MaxAdltRevLtFActor = NULL", "The state parameter MaxAdltRevLtFactor"},
        {"CtyBTS", 16, 10991, "UPDATE Param SET InflIncrease = NULL", "The state parameter InflIncrease"},
        {"CtyPersSfty", 13, 10991, "UPDATE Param SET PersCurrentRate = NULL", "The state parameter PersCurrentRate"},
        // The one text of a missing special education ratio, whoever reads it.
        {"CtyLocRev", 14, 10991, "UPDATE Preload SET SpEdRatio = NULL",
         "The special education ratio of the county office (county 99, district 10991) for fiscal year 2002 is "
         "missing from the preload values (Preload): the amounts it enters cannot be computed."},
    };
    auto stored = [&](const char* table, std::int32_t lea) {
        db::Recordset rs;
        rs.open(QStringLiteral("SELECT * FROM %1 WHERE SCHOOL_DISTRICT_ID = ? AND FISCAL_YEAR = 2002 AND PERIOD_ID = 1")
                    .arg(QLatin1String(table)),
                db(), {Variant(lea)});
        QStringList values;
        if (!(rs.BOF() && rs.EOF()))
            for (int i = 0; i < rs.fieldCount(); ++i) values << vb::strOrEmpty(rs.cell(i));
        return values;
    };
    // The server reads what is committed: each case empties its value and puts
    // the tables back after it.
    db().executeScript("CREATE TABLE keepParam AS SELECT * FROM Param; CREATE TABLE keepPreload AS SELECT * FROM Preload;");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.clear);
        RevenueLimitBatch batch(db(), county());
        attachServer(batch);
        ASSERT_EQ(batch.Base_Revenue(QLatin1String(c.table), c.lea, c.formNo, 0),
                  RevenueLimitBatch::WorksheetResult::Computed)
            << batch.lastFailure().toStdString();
        const QStringList before = stored(c.table, c.lea);
        ASSERT_FALSE(before.isEmpty());
        db().execute(QString::fromLatin1(c.clear) + QStringLiteral(" WHERE FISCAL_YEAR = 2002"));
        EXPECT_EQ(batch.Base_Revenue(QLatin1String(c.table), c.lea, c.formNo, 0),
                  RevenueLimitBatch::WorksheetResult::Failed);
        const QString message = QString::fromLatin1(c.message);
        EXPECT_EQ(batch.lastFailure(),
                  message.endsWith(u'.') ? message : message + " has no value for fiscal year 2002.");
        EXPECT_EQ(stored(c.table, c.lea), before);
        db().executeScript("DELETE FROM Param; INSERT INTO Param SELECT * FROM keepParam;"
                           "DELETE FROM Preload; INSERT INTO Preload SELECT * FROM keepPreload;");
    }
}

TEST_F(BatchEngineTest, NoServerRunsNothingAndAbortStopsAfterTheStep) {
    RevenueLimitBatch none(db(), county());
    EXPECT_EQ(none.DistrictProcess(), RevenueLimitBatch::Outcome::NoServer);
    EXPECT_EQ(count("SELECT count(*) FROM DistMeals"), 0);

    RevenueLimitBatch batch(db(), county());
    batch.setCalculator(server());
    int steps = 0;
    batch.abortRequested = [&] { return ++steps >= 2; };
    EXPECT_EQ(batch.DistrictProcess(), RevenueLimitBatch::Outcome::Aborted);
    EXPECT_TRUE(batch.log().isEmpty());
    EXPECT_EQ(count("SELECT count(*) FROM DistMeals"), 1);
    EXPECT_EQ(count("SELECT count(*) FROM DistLoRev"), 1);
    EXPECT_EQ(count("SELECT count(*) FROM PersSfty"), 0);
}

TEST_F(BatchEngineTest, CountyBatchComputesTheCountyOfficeAndCostPoolClaimsOfTheYear) {
    db().execute("DELETE FROM SeCostPool");
    db().execute("INSERT INTO SeCostPool (SCHOOL_DISTRICT_ID, COUNTY_ID, SCHOOL_ID, FISCAL_YEAR, PERIOD_ID, "
                 "SelpaLocation, LicenseNumber, Name, TotalNonPubSinglePlace) VALUES "
                 "(99201, 99, 0, 2002, 1, 1, 'L-1', 'O''Brien House', 5000),"
                 "(99201, 99, 0, 2001, 1, 1, 'L-1', 'Old claim', 5000)");
    RevenueLimitBatch batch(db(), county());
    batch.setCalculator(server());
    ASSERT_EQ(batch.CountyProcess(), RevenueLimitBatch::Outcome::Completed);
    EXPECT_EQ(count("SELECT count(*) FROM CtyBTS WHERE SCHOOL_DISTRICT_ID = 10991 AND CERT_KEY IS NOT NULL"), 1);
    EXPECT_EQ(count("SELECT count(*) FROM SeCostPool"), 2);
    EXPECT_EQ(count("SELECT count(*) FROM SeCostPool WHERE ThreSmallSELPA IS NOT NULL AND FISCAL_YEAR = 2002"), 1);
    EXPECT_EQ(count("SELECT count(*) FROM SeCostPool WHERE ThreSmallSELPA IS NULL AND FISCAL_YEAR = 2001"), 1);
    EXPECT_TRUE(batch.log().startsWith("County Revenue Limits - Batch Process.. Date & Time:  "));
    EXPECT_TRUE(batch.log().contains("Cost pool: threshold set on 1 claim(s)."));
    EXPECT_TRUE(batch.log().contains("\tLEA - Demo County Office of Education\r\n"));
}

}  // namespace

namespace {

// The cost pool worksheet of a claim: the two thresholds of the year, the
// larger of them, and the claim's cost above it.
TEST_F(BatchEngineTest, CostPoolWorksheetTakesTheLargerThresholdAndTheCostAboveIt) {
    // A working database made before the worksheet's computed columns gets
    // them when it opens, and from the batch when it was open before.
    auto dropColumns = [&] {
        for (const char* c : {"ThreSmallOtherSELPA", "Thre", "ExcessCost"})
            db().execute(QStringLiteral("ALTER TABLE SeCostPool DROP COLUMN ") + QLatin1String(c));
    };
    const char* kAdded = "SELECT count(*) FROM pragma_table_info('SeCostPool') WHERE name IN "
                         "('ThreSmallOtherSELPA', 'Thre', 'ExcessCost')";
    dropColumns();
    EXPECT_EQ(count(kAdded), 0);
    gAdoUtil().CloseConn();
    gAdoUtil().OpenConn();
    EXPECT_EQ(count(kAdded), 3);
    dropColumns();
    db().execute("DELETE FROM SeCostPool");
    db().execute("INSERT INTO SeCostPool (SCHOOL_DISTRICT_ID, COUNTY_ID, SCHOOL_ID, FISCAL_YEAR, PERIOD_ID, "
                 "SelpaLocation, LicenseNumber, Name, TotalNonPubSinglePlace) VALUES "
                 "(99201, 99, 0, 2002, 1, 1, 'L-1', 'Above', 150000),"
                 "(99201, 99, 0, 2002, 1, 2, 'L-2', 'Below', 60000),"
                 "(99201, 99, 0, 2002, 1, 3, 'L-3', 'No cost', NULL)");
    struct Case {
        Variant small, other;
        double thre, excess[3];   // per claim, in the order above
    };
    const Case cases[] = {
        {Variant(100000.0), Variant(80000.0), 100000, {50000, -40000, -100000}},
        {Variant(70000.0), Variant(120000.0), 120000, {30000, -60000, -120000}},
        {Variant(90000.0), Variant(90000.0), 90000, {60000, -30000, -90000}},
    };
    for (const Case& c : cases) {
        db().execute("UPDATE Param SET ThreSELPa = ?, OtherSELPAs = ? WHERE FISCAL_YEAR = 2002", {c.small, c.other});
        RevenueLimitBatch batch(db(), county());
        EXPECT_EQ(batch.CostPoolClaims(), "Cost pool: threshold set on 3 claim(s).");
        db::Recordset rs;
        rs.open("SELECT * FROM SeCostPool ORDER BY SelpaLocation", db());
        int i = 0;
        for (rs.moveFirst(); !rs.EOF(); rs.moveNext(), ++i) {
            EXPECT_EQ(rs.value("ThreSmallSELPA").isNull(), c.small.isNull());
            if (!c.small.isNull()) { EXPECT_DOUBLE_EQ(rs.value("ThreSmallSELPA").toDouble(), c.small.toDouble()); }
            EXPECT_DOUBLE_EQ(rs.value("ThreSmallOtherSELPA").toDouble(), c.other.toDouble());
            EXPECT_DOUBLE_EQ(rs.value("Thre").toDouble(), c.thre) << i;
            EXPECT_DOUBLE_EQ(rs.value("ExcessCost").toDouble(), c.excess[i]) << i;
            EXPECT_FALSE(rs.value("CERT_KEY").isNull());
        }
        EXPECT_EQ(i, 3);
    }
    // A threshold the year leaves empty is no 0: named, and the claims stay as they are.
    db().execute("UPDATE Param SET ThreSELPa = NULL, OtherSELPAs = 25000 WHERE FISCAL_YEAR = 2002");
    {
        RevenueLimitBatch batch(db(), county());
        EXPECT_EQ(batch.CostPoolClaims(), "Cost pool: 3 claim(s) left unchanged. The state parameter ThreSELPa has "
                                          "no value for fiscal year 2002.");
        EXPECT_DOUBLE_EQ(db().scalar("SELECT ExcessCost FROM SeCostPool WHERE SelpaLocation = 1").toDouble(), 60000);
    }
    // No state parameters for the year: the claims stay as they are.
    db().execute("DELETE FROM Param WHERE FISCAL_YEAR = 2002");
    RevenueLimitBatch batch(db(), county());
    EXPECT_EQ(batch.CostPoolClaims(), "Cost pool: 3 claim(s) left unchanged, no state parameters for the year.");
    EXPECT_DOUBLE_EQ(db().scalar("SELECT ExcessCost FROM SeCostPool WHERE SelpaLocation = 1").toDouble(), 60000);
}

// The claims are the rows of the cost pool form. An LEA whose claims the run
// changes has its form's status row written as a save that ran no check
// writes it: the certificate number of its rows now, the counts of its last
// check kept, and the form to be checked again. An LEA whose claims the run
// leaves as they were keeps its check.
TEST_F(BatchEngineTest, ACostPoolFormWhoseClaimsTheRunChangesIsLeftToCheckUnderItsNewCertificate) {
    // The demo claims of Maple Run and Willowbend (P-1), both checked, Maple
    // Run's with one error.
    db().execute("UPDATE LEA_FORMS_STATUS SET NUM_ERROR = CASE SCHOOL_DISTRICT_ID WHEN 99201 THEN 1 ELSE 0 END, "
                 "LAST_EDIT_CHECK_DATE = LAST_MODIFIED_DATE WHERE FORM_NO = 100");
    ASSERT_EQ(count("SELECT count(*) FROM LEA_FORMS_STATUS WHERE FORM_NO = 100 AND PERIOD_ID = 1"), 2);
    const auto state = [](int district) {
        return formstatus::checkStateOf(db().scalar(
            "SELECT " + formstatus::checkStateSql() +
                " FROM LEA_FORMS_STATUS WHERE FORM_NO = 100 AND SCHOOL_DISTRICT_ID = ? AND PERIOD_ID = 1",
            {Variant(district)}));
    };
    const auto certificate = [](int district) {
        return db()
            .scalar("SELECT CERTIFICATE_NUMBER FROM LEA_FORMS_STATUS WHERE FORM_NO = 100 AND SCHOOL_DISTRICT_ID = ? "
                    "AND PERIOD_ID = 1",
                    {Variant(district)})
            .toLong();
    };
    // The group key of the LEA's claims, as the form's window keys them.
    const auto rowsKey = [](int district) {
        db::Recordset rs;
        rs.open("SELECT * FROM SeCostPool WHERE COUNTY_ID = 99 AND SCHOOL_DISTRICT_ID = ? AND SCHOOL_ID = 0 AND "
                "FISCAL_YEAR = 2002 AND PERIOD_ID = 1",
                db(), {Variant(district)});
        return static_cast<long>(certkey::groupKey(rs, GetSortOrder(gParam(), "SeCostPool")));
    };
    // Only Willowbend's claim changes: Maple Run's holds the thresholds of the
    // year already.
    db().execute("UPDATE Param SET ThreSELPa = 100000, OtherSELPAs = 80000 WHERE FISCAL_YEAR = 2002");
    db().execute("UPDATE SeCostPool SET ThreSmallSELPA = 100000, ThreSmallOtherSELPA = 80000, Thre = 100000, "
                 "ExcessCost = TotalNonPubSinglePlace - 100000 WHERE SCHOOL_DISTRICT_ID = 99201");
    {
        db::Recordset rs;
        rs.open("SELECT * FROM SeCostPool WHERE SCHOOL_DISTRICT_ID = 99201", db());
        SetCertKeysInRs("SeCostPool", rs, false);
        rs.updateBatch(&db());
    }
    db().execute("UPDATE LEA_FORMS_STATUS SET CERTIFICATE_NUMBER = ? WHERE FORM_NO = 100 AND SCHOOL_DISTRICT_ID = 99201",
                 {Variant(static_cast<std::int32_t>(rowsKey(99201)))});
    const long mapleRun = certificate(99201);
    const long willowbendBefore = certificate(99203);

    RevenueLimitBatch batch(db(), county());
    EXPECT_EQ(batch.CostPoolClaims(), "Cost pool: threshold set on 2 claim(s).");
    EXPECT_EQ(state(99203), formstatus::CheckState::ChangedSinceCheck);
    EXPECT_EQ(certificate(99203), rowsKey(99203));
    EXPECT_NE(certificate(99203), willowbendBefore);
    EXPECT_EQ(count("SELECT NUM_ERROR FROM LEA_FORMS_STATUS WHERE FORM_NO = 100 AND SCHOOL_DISTRICT_ID = 99203"), 0);
    EXPECT_EQ(count("SELECT NUM_RECORD FROM LEA_FORMS_STATUS WHERE FORM_NO = 100 AND SCHOOL_DISTRICT_ID = 99203"), 1);
    // Maple Run's claim is as it was: its check and its counts stay.
    EXPECT_EQ(state(99201), formstatus::CheckState::Checked);
    EXPECT_EQ(certificate(99201), mapleRun);
    EXPECT_EQ(count("SELECT NUM_ERROR FROM LEA_FORMS_STATUS WHERE FORM_NO = 100 AND SCHOOL_DISTRICT_ID = 99201"), 1);

    // Checked again, a second run with the same thresholds changes nothing.
    db().execute("UPDATE LEA_FORMS_STATUS SET LAST_EDIT_CHECK_DATE = LAST_MODIFIED_DATE WHERE FORM_NO = 100");
    EXPECT_EQ(batch.CostPoolClaims(), "Cost pool: threshold set on 2 claim(s).");
    EXPECT_EQ(state(99203), formstatus::CheckState::Checked);
    EXPECT_EQ(state(99201), formstatus::CheckState::Checked);
}

}  // namespace

namespace {

// The demo county's district and county batches in every period: the demo
// holds one preload row per LEA and year (P-1), which serves every period, so
// a run refuses only the county office worksheets that need its attendance
// form of the period, which the demo leaves for the user to save.
// Every period's batches compute from the demo's rows, with a school's
// preload row of another period among the district's and the county office's
// rows (Harbor Lights Charter under Maple Run, the county office's charter):
// each LEA reads its own row, P-1's, whatever the period computed, and the
// district's ADA comes from its revenue limit form of the period.
TEST_F(BatchEngineTest, DemoBatchesComputeInEveryPeriod) {
    struct Case {
        int period;
        bool districts;
        QStringList failed;   // the worksheets refused, each for want of the county office attendance form
        double p2Ada;         // Maple Run's DistrictLimitK12 A-6 of the period
    } cases[] = {
        {1, true, {}, 2468.4}, {1, false, {}, 0},
        {2, true, {}, 2452.85}, {2, false, {"CtyBTS", "CtyCDS"}, 0},
        {3, true, {}, 2459.1}, {3, false, {"CtyBTS", "CtyCDS"}, 0},
    };
    std::optional<double> countyBts;   // the county office's P-1 BTS total, its own row read
    for (int schoolPeriod : {1, 2, 3}) {
        db().execute("UPDATE Preload SET PERIOD_ID = ? WHERE FISCAL_YEAR = 2002 AND SCHOOL_ID IN (9900013, 9900021)",
                     {Variant(schoolPeriod)});
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << "P" << c.period << (c.districts ? " districts" : " county")
                                            << ", the schools' preload rows in period " << schoolPeriod);
            BatchContext ctx = county();
            ctx.reportPeriod = c.period;
            RevenueLimitBatch batch(db(), ctx);
            attachServer(batch);
            ASSERT_EQ(c.districts ? batch.DistrictProcess() : batch.CountyProcess(),
                      RevenueLimitBatch::Outcome::Completed);
            QStringList failed, reasons;
            for (const QString& line : batch.log().split(QStringLiteral("\r\n"))) {
                if (line.endsWith(QLatin1String(": the calculation failed; the stored worksheet was kept.")))
                    failed << line.trimmed().section(u':', 0, 0);
                else if (line.contains(QLatin1String("not computed,")))
                    failed << line.trimmed();
                else if (line.startsWith(QLatin1String("\t\t\t")))
                    reasons << line.trimmed();
            }
            EXPECT_EQ(failed, c.failed) << batch.log().toStdString();
            const QString period = c.period == 2 ? QStringLiteral("P-2") : QStringLiteral("Annual");
            for (const QString& r : reasons)
                EXPECT_EQ(r,
                          QStringLiteral("The county office attendance form (AttCoe) has no row for 10991, %1.").arg(period));
            auto stored = [&](const char* table, const char* column, int lea) {
                return db().scalar(QStringLiteral("SELECT %1 FROM %2 WHERE FISCAL_YEAR = 2002 AND PERIOD_ID = ? AND "
                                                  "SCHOOL_DISTRICT_ID = ?")
                                       .arg(QLatin1String(column), QLatin1String(table)),
                                   {Variant(c.period), Variant(lea)});
            };
            if (c.districts) {
                EXPECT_NEAR(stored("FundsTr", "BaseRevLt", 99201).toDouble(), 4836.72, 1e-6);
                EXPECT_NEAR(stored("CdsSd", "BaseRevLtADA", 99201).toDouble(), 4836.72, 1e-6);
                EXPECT_NEAR(stored("CharterRevenueAdj", "BaseRevLt", 99201).toDouble(), 4836.72, 1e-6);
                EXPECT_NEAR(stored("BrlSdRlada", "PYP2ADA", 99201).toDouble(), 1320.45, 1e-6);
                EXPECT_NEAR(stored("BrlSdRlada", "P2ADA", 99201).toDouble(), c.p2Ada, 1e-6);
                EXPECT_GT(stored("BrlSdRlada", "RegularADA", 99201).toDouble(), 0.0);
            } else {
                EXPECT_NEAR(stored("CtyLocRev", "SpEdRatio", 10991).toDouble(), 0.112345, 1e-12);
                if (c.period == 1) {
                    const double bts = stored("CtyBts", "TotBTS", 10991).toDouble();
                    if (!countyBts) countyBts = bts;
                    EXPECT_DOUBLE_EQ(bts, *countyBts);
                    EXPECT_GT(bts, 1e6);
                }
            }
        }
    }
}

// A district without its revenue limit form of the period: the ADA worksheet
// fails naming the form, the district and the period, and the worksheets that
// read it are not computed for that district; the batch still completes.
TEST_F(BatchEngineTest, ADistrictWithoutItsRevenueLimitFormOfThePeriodIsNamed) {
    db().execute("DELETE FROM DistrictLimitK12 WHERE SCHOOL_DISTRICT_ID = 99201 AND PERIOD_ID = 2");
    BatchContext ctx = county();
    ctx.reportPeriod = 2;
    RevenueLimitBatch batch(db(), ctx);
    attachServer(batch);
    ASSERT_EQ(batch.DistrictProcess(), RevenueLimitBatch::Outcome::Completed);
    EXPECT_TRUE(batch.log().contains(
        QLatin1String("The district revenue limit form (DistrictLimitK12) has no row for 99201, P-2.")))
        << batch.log().toStdString();
    EXPECT_TRUE(batch.log().contains(QLatin1String("Calculations that failed"))) << batch.log().toStdString();
}


// A county total of the districts' rows (the county community day school
// worksheet sums the districts' community day school worksheets) is computed
// from every open district's row as its sources give it now, or not at all:
// a district whose worksheet failed in the district batch, fresh or over a
// row of an earlier run, or whose attendance changed since its row was
// stored, is named, the county's stored row is kept, and the log does not end
// as if all was well.
TEST_F(BatchEngineTest, ACountyTotalOfDistrictRowsTakesOnlyEveryDistrictsCurrentRow) {
    db().executeScript("DELETE FROM CdsSd; DELETE FROM CtyCds;");
    auto run = [&](bool districts) {
        auto batch = std::make_unique<RevenueLimitBatch>(db(), county());
        attachServer(*batch);
        EXPECT_EQ(districts ? batch->DistrictProcess() : batch->CountyProcess(), RevenueLimitBatch::Outcome::Completed);
        return batch;
    };
    auto countyTotal = [&] {
        return db().scalar("SELECT TotElemHighUnif FROM CtyCds WHERE SCHOOL_DISTRICT_ID = 10991 AND FISCAL_YEAR = 2002 "
                           "AND PERIOD_ID = 1");
    };
    const QString mapleRun = QStringLiteral("Maple Run Elementary School District (99201): ");
    const QString refused = QStringLiteral("\t\tCtyCDS: not computed, the CdsSd is not current for 1 district(s); the "
                                           "stored worksheet was kept.\r\n\t\t\t");

    // Fresh: Maple Run's worksheet fails and stores no row.
    db().execute("UPDATE Preload SET PYBaseRevLtADA = NULL WHERE SCHOOL_DISTRICT_ID = 99201");
    run(true);
    ASSERT_EQ(count("SELECT count(*) FROM CdsSd WHERE SCHOOL_DISTRICT_ID = 99201"), 0);
    ASSERT_EQ(count("SELECT count(*) FROM CdsSd"), 2);
    {
        const auto office = run(false);
        const QString log = office->log();
        // The cause is named, as the district run met it: running that batch
        // again would not help.
        EXPECT_TRUE(log.contains(refused + mapleRun +
                                 "no CdsSd row of the period; its CdsSd cannot be computed: The preload value "
                                 "PYBaseRevLtADA has no value for fiscal year 2002.\r\n"))
            << log.toStdString();
        EXPECT_TRUE(log.contains("\tCalculations that failed (1):\r\n\t\tDemo County Office of Education: CtyCDS\r\n"))
            << log.toStdString();
        EXPECT_FALSE(log.endsWith("\r\nOperation Completed.\r\n"));
        EXPECT_TRUE(log.endsWith("\r\nOperation Completed with 1 failed calculation(s): their worksheets were not "
                                 "stored.\r\n"));
        EXPECT_EQ(count("SELECT count(*) FROM CtyCds"), 0);   // no county row made from two districts' rows
        // The other county worksheets are computed as before.
        EXPECT_EQ(count("SELECT count(*) FROM CtyLocRev WHERE SCHOOL_DISTRICT_ID = 10991 AND PERIOD_ID = 1 AND "
                        "CERT_KEY IS NOT NULL"),
                  1);
    }
    // The county worksheet on its own names the district without a row.
    {
        db::Recordset row;
        row.open("SELECT * FROM CtyCds WHERE 0", db());
        row.addNew();
        for (const auto& [c, v] : {std::pair{"FISCAL_YEAR", 2002}, {"PERIOD_ID", 1}, {"COUNTY_ID", 99},
                                   {"SCHOOL_DISTRICT_ID", 10991}, {"SCHOOL_ID", 0}})
            row.setValue(QLatin1String(c), Variant(v));
        srv::calculation::clsCalculate calc;
        calc.setConnectionString(connectionStringFor(s_path));
        EXPECT_FALSE(calc.Calculate("CtyCds", row, nullptr));
        EXPECT_EQ(calc.LastFailure(), "The district community day school worksheet (CdsSd) has not been computed for "
                                      "Maple Run Elementary School District (99201), P-1.");
    }

    // A clean run: the county adds all three districts.
    db().execute("UPDATE Preload SET PYBaseRevLtADA = 4718.22 WHERE SCHOOL_DISTRICT_ID = 99201");
    run(true);
    EXPECT_FALSE(run(false)->log().contains("failed"));
    const double allThree = db().scalar("SELECT sum(TotCommDayAdlFund) FROM CdsSd WHERE PERIOD_ID = 1").toDouble();
    EXPECT_NEAR(countyTotal().toDouble(), allThree, 1e-6);
    // A row gone since, that its district batch would store: run that batch.
    {
        db().execute("DELETE FROM CdsSd WHERE SCHOOL_DISTRICT_ID = 99201");
        const QString log = run(false)->log();
        EXPECT_TRUE(log.contains(refused + mapleRun + "no CdsSd row of the period; run the district batch.\r\n"))
            << log.toStdString();
        EXPECT_EQ(count("SELECT count(*) FROM CdsSd WHERE SCHOOL_DISTRICT_ID = 99201"), 0);   // nothing stored by the check
        run(true);
    }

    // Over that run: the same failure after a change of Maple Run's attendance
    // keeps its row of the earlier run, which the county does not take.
    db().execute("UPDATE Preload SET PYBaseRevLtADA = NULL WHERE SCHOOL_DISTRICT_ID = 99201");
    db().execute("UPDATE ATT_SD SET ELEM_COMM_DAYSCHL = coalesce(ELEM_COMM_DAYSCHL, 0) + 5 WHERE "
                 "SCHOOL_DISTRICT_ID = 99201 AND PERIOD_ID = 1");
    run(true);
    ASSERT_EQ(count("SELECT count(*) FROM CdsSd WHERE SCHOOL_DISTRICT_ID = 99201"), 1);
    {
        const QString log = run(false)->log();
        EXPECT_TRUE(log.contains(refused + mapleRun +
                                 "its CdsSd cannot be computed now: The preload value PYBaseRevLtADA has no value for "
                                 "fiscal year 2002.\r\n"))
            << log.toStdString();
        EXPECT_NEAR(countyTotal().toDouble(), allThree, 1e-6);   // the stored county row, kept
    }

    // A change of a district's attendance with no district batch since: its
    // row is older than its sources.
    db().execute("UPDATE Preload SET PYBaseRevLtADA = 4718.22 WHERE SCHOOL_DISTRICT_ID = 99201");
    run(true);
    EXPECT_FALSE(run(false)->log().contains("failed"));
    db().execute("UPDATE ATT_SD SET ELEM_COMM_DAYSCHL = coalesce(ELEM_COMM_DAYSCHL, 0) + 2, "
                 "HIGH_COMM_DAYSCHL = coalesce(HIGH_COMM_DAYSCHL, 0) + 2 WHERE SCHOOL_DISTRICT_ID = 99203 AND "
                 "PERIOD_ID = 1");
    {
        const QString log = run(false)->log();
        EXPECT_TRUE(log.contains(refused + "Willowbend Unified School District (99203): its stored CdsSd was computed "
                                           "before its sources changed (CoSchlAnnFund); run the district batch.\r\n"))
            << log.toStdString();
    }
}

// Every county office worksheet of the batch, walked from its step list:
// with one district's rows of every district worksheet gone, a worksheet that
// sums district rows fails naming the district and keeps its stored row; every
// other one computes the same figures as with them (it reads no district row).
TEST_F(BatchEngineTest, EveryCountyWorksheetThatSumsDistrictRowsNamesTheDistrictItLacks) {
    db().executeScript(
        "INSERT OR IGNORE INTO HighRiskYouth (FISCAL_YEAR, PERIOD_ID, COUNTY_ID, SCHOOL_DISTRICT_ID, SCHOOL_ID, "
        "NumberOfSchDaysFT) VALUES (2002, 1, 99, 10991, 0, 10);"
        "INSERT OR IGNORE INTO Gate (FISCAL_YEAR, PERIOD_ID, COUNTY_ID, SCHOOL_DISTRICT_ID, SCHOOL_ID) "
        "VALUES (2002, 1, 99, 10991, 0);");
    RevenueLimitBatch district(db(), county());
    attachServer(district);
    ASSERT_EQ(district.DistrictProcess(), RevenueLimitBatch::Outcome::Completed);
    RevenueLimitBatch first(db(), county());
    attachServer(first);
    ASSERT_EQ(first.CountyProcess(), RevenueLimitBatch::Outcome::Completed);
    auto storedRow = [&](const char* table) {
        db::Recordset rs;
        rs.open(QStringLiteral("SELECT * FROM %1 WHERE FISCAL_YEAR = 2002 AND PERIOD_ID = 1 AND "
                               "SCHOOL_DISTRICT_ID = 10991 AND SCHOOL_ID = 0")
                    .arg(QLatin1String(table)),
                db());
        QStringList values;
        if (!rs.EOF())
            for (int i = 0; i < rs.fieldCount(); ++i) values << vb::strOrEmpty(rs.value(rs.fieldInfo(i).name));
        return values;
    };
    std::map<std::string, QStringList> before;
    for (const BatchStep& step : CountySteps())
        if (step.table) {
            before[step.table] = storedRow(step.table);
            EXPECT_FALSE(before[step.table].isEmpty()) << step.table << ": " << first.log().toStdString();
        }
    for (const BatchStep& step : DistrictSteps())
        db().execute(QStringLiteral("DELETE FROM %1 WHERE SCHOOL_DISTRICT_ID = 99202").arg(QLatin1String(step.table)));

    RevenueLimitBatch second(db(), county());
    attachServer(second);
    ASSERT_EQ(second.CountyProcess(), RevenueLimitBatch::Outcome::Completed);
    const QString log = second.log();
    for (const BatchStep& step : CountySteps()) {
        if (!step.table) continue;
        SCOPED_TRACE(step.table);
        const QString table = QLatin1String(step.table);
        EXPECT_EQ(storedRow(step.table), before[step.table]);
        if (step.districtRows) {
            EXPECT_TRUE(log.contains("\t\t" + table + ": not computed, the " + QLatin1String(step.districtRows) +
                                     " is not current for 1 district(s); the stored worksheet was kept.\r\n\t\t\t"
                                     "Ridgecrest Union High School District (99202): no " +
                                     QLatin1String(step.districtRows) + " row of the period"))
                << log.toStdString();
        } else {
            EXPECT_FALSE(log.contains("\t\t" + table + ":")) << log.toStdString();
        }
    }
}


// An empty P-2 ADA on the district revenue limit form counts 0, so Maple
// Run's P-1 regular ADA would be 0 less its excluded ADA: below 0, it
// fails the ADA worksheet by name, the worksheets that read it are not
// computed, and the stored rows are kept.
TEST_F(BatchEngineTest, ARegularAdaBelowZeroFailsTheAdaWorksheetByName) {
    RevenueLimitBatch clean(db(), county());
    attachServer(clean);
    ASSERT_EQ(clean.DistrictProcess(), RevenueLimitBatch::Outcome::Completed);
    const QString fundsTr = "SELECT TotBaseRevLt FROM FundsTr WHERE SCHOOL_DISTRICT_ID = 99201 AND PERIOD_ID = 1";
    const double transfer = db().scalar(fundsTr).toDouble();
    db().execute("UPDATE DistrictLimitK12 SET SecondPrincipalADA = NULL WHERE SCHOOL_DISTRICT_ID = 99201 AND "
                 "PERIOD_ID = 1");
    RevenueLimitBatch batch(db(), county());
    attachServer(batch);
    ASSERT_EQ(batch.DistrictProcess(), RevenueLimitBatch::Outcome::Completed);
    const QString log = batch.log();
    EXPECT_TRUE(log.contains("\t\tBrlSdRlada: the calculation failed; the stored worksheet was kept.\r\n\t\t\t"
                             "The regular ADA (A-19) of the district revenue limit ADA worksheet (BrlSdRlada) for "
                             "99201, P-1 is below 0: -15.35, the P-2 ADA 0.00 (SecondPrincipalADA of the district "
                             "revenue limit form) less the ADA excluded 15.35 (A-18).\r\n"))
        << log.toStdString();
    EXPECT_EQ(log.count("FundsTr: not computed, BrlSdRlada failed; the stored worksheet was kept."), 1);
    EXPECT_GT(db().scalar("SELECT RegularADA FROM BrlSdRlada WHERE SCHOOL_DISTRICT_ID = 99201 AND PERIOD_ID = 1")
                  .toDouble(),
              0.0);
    EXPECT_DOUBLE_EQ(db().scalar(fundsTr).toDouble(), transfer);
    EXPECT_TRUE(log.contains("\tCalculations that failed (2):\r\n")) << log.toStdString();
}

}  // namespace
