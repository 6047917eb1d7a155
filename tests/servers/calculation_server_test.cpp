/*
 * Checks how a table name given to Calculate selects a procedure, what becomes of the caller's
 * rows and row position around it, and how the connection strings and where clauses that
 * procedures rely on behave. The fixture tests mostly put their own lambdas behind a procedure
 * name, call Calculate with the matching table name and inspect the rows left behind. Overrides
 * and connection strings are shared by every server object, so the fixture resets them after each
 * test. The last two suites call the free routines directly and need no server.
 */
#include "servers_fixture.h"

#include "calculation_server/clsCalculate.h"
#include "calculation_server/modCalcRoutines.h"

#include <gtest/gtest.h>
#include <stdexcept>

using namespace pd;
using namespace pd::srv::calculation;

namespace {

class CalculationServerTest : public ::testing::Test {
protected:
    // What a test leaves set would reach the next one: the first CtyCds call below has to fail for
    // want of a connection string, and the dispatch test runs its procedures with no database set.
    void TearDown() override {
        for (const QString& p : installed) SetCalculationProcedureForTest(p, {});
        SetConnectionString(QString());
        SetPYConnectionString(QString());
    }
    // Takes the procedure's name ("CalculateTax"), not the table's ("Tax"). Override through this
    // helper rather than directly, because TearDown resets just the names recorded here.
    void install(const QString& procedure, CalculationProcedureFn fn) {
        SetCalculationProcedureForTest(procedure, std::move(fn));
        installed << procedure;
    }
    // Walks a clone so that the caller's current row stays put; several tests check
    // absolutePosition right after calling this. A Null reads as -999, which keeps it apart from a
    // computed 0.
    static std::vector<double> adaColumn(db::Recordset& rows) {
        std::vector<double> out;
        auto copy = rows.clone();
        for (copy->moveFirst(); !copy->EOF(); copy->moveNext())
            out.push_back(copy->value("ADA").isNull() ? -999 : copy->value("ADA").toDouble());
        return out;
    }

    clsCalculate server;
    QStringList installed;
};

TEST_F(CalculationServerTest, DispatchSelectsTheProcedureOfEachNameInAnyCase) {
    // Table name on the left, procedure on the right. The right side is written out because it is
    // not always "Calculate" plus the left: CtyBTS goes to CalculateCtyBts.
    const std::pair<const char*, const char*> names[] = {
        {"ATT_SD", "CalculateATT_SD"},
        {"ATT_SD_BS", "CalculateATT_SD_BS"},
        {"ATT_SD_SUPP", "CalculateATT_SD_SUPP"},
        {"ATT_CS_RL", "CalculateATT_CS_RL"},
        {"ATT_CS_BG_U", "CalculateATT_CS_BG_U"},
        {"AttCsBgCoe", "CalculateAttCsBgCoe"},
        {"AttCoeCcSe", "CalculateAttCoeCcSe"},
        {"SE_SDCOE_ROCPH", "CalculateSE_SDCOE_ROCPH"},
        {"GATE_ALL", "CalculateGATE_ALL"},
        {"AttCoeCHCcSe", "CalculateAttCoeCHCcSe"},
        {"SciCs", "CalculateSciCs"},
        {"GateProcess", "CalculateGateProcess"},
        {"CatBlkFund", "CalculateCatBlkFund"},
        {"BlkFund", "CalculateBlkFund"},
        {"CharterRevenueAdj", "CalculateCharterRevenueAdj"},
        {"RocpAll", "CalculateRocpAll"},
        {"RocpAllSmall", "CalculateRocpAllSmall"},
        {"RocpAllSmallSchl", "CalculateRocpAllSmallSchl"},
        {"AeSd", "CalculateAeSd"},
        {"DistRevLt", "CalculateDistRevLt"},
        {"BrlSdRlAda", "CalculateBrlSdRlAda"},
        {"SuppIns", "CalculateSuppIns"},
        {"BrlSdNschs", "CalculateBrlSdNschs"},
        {"BrlSdNses", "CalculateBrlSdNses"},
        {"BrlSdNshs", "CalculateBrlSdNshs"},
        {"DistMeals", "CalculateDistMeals"},
        {"PersSfty", "CalculatePersSfty"},
        {"DistBts", "CalculateDistBts"},
        {"OneTime", "CalculateOneTime"},
        {"BAidGAdj", "CalculateBAidGAdj"},
        {"RevLtAdj", "CalculateRevLtAdj"},
        {"DistLoRev", "CalculateDistLoRev"},
        {"RevCalc", "CalculateRevCalc"},
        {"CtyRevLmt", "CalculateCtyRevLmt"},
        {"HighRiskYouthBP", "CalculateHighRiskYouthBP"},
        {"InfantFunding", "CalculateInfantFunding"},
        {"Tax", "CalculateTax"},
        {"TaxMisc", "CalculateTaxMisc"},
        {"CtyPersSfty", "CalculateCtyPersSfty"},
        {"CtyLocRev", "CalculateCtyLocRev"},
        {"CtyCds", "CalculateCtyCds"},
        {"CtyBTS", "CalculateCtyBts"},
        {"CtySuppIns", "CalculateCtySuppIns"},
        {"CtySpClass", "CalculateCtySpClass"},
        {"WsCsBg", "CalculateWsCsBg"},
        {"WsCsBgCoe", "CalculateWsCsBgCoe"},
        {"FundsTr", "CalculateFundsTr"},
        {"CdsSd", "CalculateCdsSd"},
    };
    // Equals the number of pairs above, so an entry added to the dispatch table without a pair
    // here stops the test.
    ASSERT_EQ(CalculationDispatchTable().size(), 48u);
    // An entry may carry a null procedure, meaning the name is known but nothing is computed for
    // it. The comparison upper-cases only the name passed in, so it matches entries whose
    // tableName is in upper case.
    auto isBuilt = [](const QString& name) {
        for (const CalculationDispatchEntry& e : CalculationDispatchTable())
            if (name.toUpper() == QLatin1String(e.tableName)) return e.procedure != nullptr;
        return false;
    };
    auto rows = test::formRows(2);
    for (const auto& [name, procedure] : names) {
        const QString n = QString::fromLatin1(name);
        // AttCsBgCoe, ATTCSBGCOE and attcsbgcoe must all lead to CalculateAttCsBgCoe.
        for (const QString& spelled : {n, n.toUpper(), n.toLower()}) {
            // A procedure that is built computes the rows (these test rows lack its
            // columns, and no database is set); the others answer true without a change.
            const bool ok = server.Calculate(spelled, *rows, nullptr);
            if (!isBuilt(n)) { EXPECT_TRUE(ok) << spelled.toStdString(); }
            // Checked whatever Calculate answered: the selected name has to be recorded even when
            // the procedure then fails on these rows.
            EXPECT_EQ(LastDispatchedProcedure(), QLatin1String(procedure)) << spelled.toStdString();
        }
    }
}

TEST_F(CalculationServerTest, TablesItDoesNotComputeAnswerTrueAndChangeNothing) {
    auto rows = test::formRows(3);
    // The middle row of three, so that a stray move to either end would show.
    rows->setAbsolutePosition(2);
    const auto before = adaColumn(*rows);
    // Tables without an entry, a blank name and a name with a trailing blank.
    for (const char* name : {"HighRiskYouth", "SECOSTPOOL", "", "TAX "}) {
        // "TAX " differs from a dispatched name only by its blank, so names are matched without
        // trimming, though case is ignored.
        EXPECT_TRUE(server.Calculate(QString::fromLatin1(name), *rows, nullptr)) << name;
        EXPECT_EQ(adaColumn(*rows), before) << name;
        EXPECT_EQ(rows->absolutePosition(), 2) << name;
    }
}

TEST_F(CalculationServerTest, TheFrameFillsEveryRowAndRestoresTheCallersRow) {
    int calls = 0;
    install("CalculateATT_SD", [&](db::Recordset& rows, const srv::ParamCollection*) {
        return RunCalculation(rows, [&](db::Recordset& r) {
            // Counts runs of the body, not rows: the frame calls it once and ForEachRow does the
            // walking.
            ++calls;
            ForEachRow(r, [&] { r.setValue("ADA", vb::mul(r.value("ADA"), Variant(2))); });
        });
    });
    // Middle, first and last row, then the two positions off the rows: -1 is before the first and
    // -2 is after the last. The frame must bring back even those.
    for (long start : {3L, 1L, 5L, -1L, -2L}) {
        auto rows = test::formRows(5);
        if (start > 0) rows->setAbsolutePosition(start);
        else if (start == -1) rows->movePrevious();
        else rows->moveLast(), rows->moveNext();
        EXPECT_TRUE(server.Calculate("Att_Sd", *rows, nullptr)) << start;
        EXPECT_EQ(rows->absolutePosition(), start);
        // The rows start at 1.5, 3, 4.5, 6 and 7.5, and each is doubled exactly once.
        EXPECT_EQ(adaColumn(*rows), (std::vector<double>{3, 6, 9, 12, 15}));
    }
    // No rows: true, and the body never runs.
    calls = 0;
    auto none = test::formRows(0);
    EXPECT_TRUE(server.Calculate("ATT_SD", *none, nullptr));
    EXPECT_EQ(calls, 0);
}

TEST_F(CalculationServerTest, AFailureInsideAProcedureAnswersFalse) {
    // Inside the frame: rows already computed keep their values, the caller's
    // row comes back.
    install("CalculateATT_SD_BS", [](db::Recordset& rows, const srv::ParamCollection*) {
        return RunCalculation(rows, [](db::Recordset& r) {
            ForEachRow(r, [&] {
                // School 1003 is the third row. Reading a column that does not exist raises the
                // failure before that row's ADA is set.
                if (r.value("School_ID").toLong() == 1003) r.value("NoSuchColumn");
                r.setValue("ADA", Variant(0));
            });
        });
    });
    auto rows = test::formRows(5);
    rows->setAbsolutePosition(4);
    EXPECT_FALSE(server.Calculate("ATT_SD_BS", *rows, nullptr));
    EXPECT_EQ(rows->absolutePosition(), 4);
    // Rows 1 and 2 were already set to 0; the third fails before its write and the rest are never
    // reached, so they keep 4.5, 6 and 7.5. Nothing is rolled back.
    EXPECT_EQ(adaColumn(*rows), (std::vector<double>{0, 0, 4.5, 6, 7.5}));

    // A failure that leaves a procedure reaches the caller as false, never as
    // an exception.
    install("CalculateTax", [](db::Recordset&, const srv::ParamCollection*) -> bool {
        throw std::runtime_error("boom");
    });
    EXPECT_FALSE(server.Calculate("Tax", *rows, nullptr));
    install("CalculateTaxMisc", [](db::Recordset&, const srv::ParamCollection*) -> bool {
        throw VbError(13, "Type mismatch");
    });
    EXPECT_FALSE(server.Calculate("TaxMisc", *rows, nullptr));
}

TEST_F(CalculationServerTest, ProceduresThatReadNeedAConnectionStringAndOnlyRead) {
    test::TempDir tmp;
    const QString path = tmp.file("catalog.db");
    test::buildCatalogDb(path);
    // Starts at a value no count can give, so a body that never ran is not mistaken for an empty
    // table.
    int formsSeen = -1;
    install("CalculateCtyCds", [&](db::Recordset& rows, const srv::ParamCollection*) {
        return RunCalculation(rows, [&](db::Recordset&) {
            // Opened inside the frame, so a missing connection string becomes a false answer
            // instead of an exception in the test.
            auto conn = OpenReadConnection();
            formsSeen = conn->scalar("SELECT COUNT(*) FROM QTV_TRUV_FORMS").toLong();
        });
    });
    install("CalculateCtyBts", [&](db::Recordset& rows, const srv::ParamCollection*) {
        return RunCalculation(rows, [&](db::Recordset&) {
            auto conn = OpenReadConnection();
            conn->execute("DELETE FROM QTV_TRUV_FORMS");
        });
    });
    auto rows = test::formRows(1);
    EXPECT_FALSE(server.Calculate("CtyCds", *rows, nullptr));  // no connection string yet
    server.setConnectionString(test::connectionStringFor(path));
    EXPECT_TRUE(server.Calculate("CtyCds", *rows, nullptr));
    EXPECT_EQ(formsSeen, 4);
    EXPECT_FALSE(server.Calculate("CtyBts", *rows, nullptr));  // the write is refused
    // A false answer alone would not prove that nothing was deleted, so a separate connection
    // counts the four forms again.
    db::Connection check;
    check.open(test::connectionStringFor(path));
    EXPECT_EQ(check.scalar("SELECT COUNT(*) FROM QTV_TRUV_FORMS").toLong(), 4);
}

// Each string is set through one object and read through the other, then through the free
// functions. Changing the working string a second time must leave the prior year's alone.
TEST_F(CalculationServerTest, ConnectionStringsAreSharedAndKeptApart) {
    clsCalculate second;
    server.setConnectionString("working");
    second.setPYConnectionString("prior year");
    EXPECT_EQ(second.ConnectionString(), "working");
    EXPECT_EQ(server.PYConnectionString(), "prior year");
    server.setConnectionString("working 2");
    EXPECT_EQ(second.PYConnectionString(), "prior year");
    EXPECT_EQ(ReadConnectionString(), "working 2");
    EXPECT_EQ(GetPYConnectionString(), "prior year");
}

TEST(CalculationWhereClauses, KeysOfTheCurrentRow) {
    auto rows = test::formRows(3);
    rows->setAbsolutePosition(2);
    // Each part begins with a carriage return, so the clause can be appended straight to a
    // statement. School 1002 is the key of row 2, the current row.
    const QString school = "\rWHERE Fiscal_Year = 2002\rAND Period_ID = 2\rAND County_ID = 1"
                           "\rAND School_District_ID = 61234\rAND School_ID = 1002";
    EXPECT_EQ(BuildSchoolWhereClause(*rows), school);
    EXPECT_EQ(BuildDistrictWhereClause(*rows),
              "\rWHERE Fiscal_Year = 2002\rAND Period_ID = 2\rAND County_ID = 1\rAND School_District_ID = 61234");
    // The clauses by level leave out Period_ID, unlike the school and district clauses above.
    const QString county = "\rWHERE Fiscal_Year = 2002\rAND County_ID = 1";
    EXPECT_EQ(BuildWhereClauseByLevel(*rows, 2), county);
    EXPECT_EQ(BuildWhereClauseByLevel(*rows, 1), county);
    // Level 3 adds the district and level 4 the district and school; 1, 2 and 5 stop at the
    // county.
    EXPECT_EQ(BuildWhereClauseByLevel(*rows, 5), county);
    EXPECT_EQ(BuildWhereClauseByLevel(*rows, 3), county + "\rAND School_District_ID = 61234");
    EXPECT_EQ(BuildWhereClauseByLevel(*rows, 4), county + "\rAND School_District_ID = 61234\rAND School_ID = 1002");
    EXPECT_EQ(rows->absolutePosition(), 2);  // not moved

    auto none = test::formRows(0);
    // With no current row the clause is empty text, not a failure; a row whose key is empty does
    // fail, as shown next.
    EXPECT_EQ(BuildSchoolWhereClause(*none), "");
    EXPECT_EQ(BuildDistrictWhereClause(*none), "");
    EXPECT_EQ(BuildWhereClauseByLevel(*none, 4), "");

    // An empty key fails; so does a key that holds anything but a number.
    rows->setValue("School_ID", Variant::null());
    EXPECT_THROW(BuildSchoolWhereClause(*rows), VbError);
    // The district clause does not use School_ID, so the key emptied above does not disturb it.
    EXPECT_EQ(BuildDistrictWhereClause(*rows).right(5), "61234");
    // School_ID is a text field here so that it can hold something other than a number.
    auto textKeys = db::Recordset::fabricate(
        {test::longField("Fiscal_Year"), test::longField("Period_ID"), test::longField("County_ID"),
         test::longField("School_District_ID"), test::textField("School_ID", 50)});
    textKeys->appendRow({Variant(2002), Variant(2), Variant(1), Variant(61234), Variant("0 OR 1=1")});
    // Keys become part of the SQL text. Taken as it stands, this one would turn the condition into
    // one that holds for every row.
    EXPECT_THROW(BuildSchoolWhereClause(*textKeys), VbError);
    textKeys->setValue("School_ID", Variant("17"));
    // What counts is the value, not the field's type: the text "17" is accepted as a number.
    EXPECT_TRUE(BuildSchoolWhereClause(*textKeys).endsWith("\rAND School_ID = 17"));
}

TEST(CalculationRoutines, CloseAndReleaseToleratePoorStates) {
    std::unique_ptr<db::Recordset> rs;
    std::unique_ptr<db::Connection> conn;
    // Both routines take the owning pointer itself, so they must cope with one that holds nothing.
    CloseRecordset(rs);
    ReleaseConnection(conn);
    EXPECT_EQ(rs, nullptr);

    rs = test::formRows(1);
    conn = std::make_unique<db::Connection>();  // never opened
    CloseRecordset(rs);
    ReleaseConnection(conn);
    // Each routine must leave the caller's pointer null, even for a connection that was never
    // opened.
    EXPECT_EQ(rs, nullptr);
    EXPECT_EQ(conn, nullptr);
}

}  // namespace
