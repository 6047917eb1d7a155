/*
 * Drives the validation library's class and free functions directly, replacing rule procedures
 * with small lambdas so that the machinery around the rules can be observed. Validate looks up the
 * form number, builds a where clause from the first row's keys, selects a procedure by table name
 * and puts the caller's row position back at the end. Inside a procedure, RunRuleProcedure
 * supplies the error set that AddErrorRow, SetErrorField and CopyKeysToErrorRow fill, and turns a
 * failure into a final error row when it was given a name. The connection strings, form number,
 * table name and where clause are state kept between calls, so several tests check that nothing of
 * an earlier call shows through.
 */
#include "servers_fixture.h"

#include "validation_server/ErrorRows.h"
#include "validation_server/clsValidate.h"
#include "validation_server/modGeneralRoutines.h"

#include <QFile>
#include <gtest/gtest.h>
#include <stdexcept>
#include <thread>

using namespace pd;
using namespace pd::srv::validation;

namespace {

// The key clause exactly as the library spells it, for the first row of formRows, whose school is
// 1000 + 1. It is compared as text, so its spacing and column order matter.
const QString kWhereFirstRow = QStringLiteral(
    "Fiscal_Year = 2002 AND Period_ID = 2 AND County_ID = 1 AND School_District_ID = 61234 AND School_ID = 1001");

// Builds clsValidate itself instead of loading the libraries, over a database that holds nothing
// but the form catalog. What a rule does here comes mostly from procedures put in with install().
class ValidationServerTest : public ::testing::Test {
protected:
    void SetUp() override {
        dbPath = tmp.file("catalog.db");
        test::buildCatalogDb(dbPath);
        // The string is kept per thread and not per object, so it has to be set again for each
        // test; otherwise a value from an earlier test would remain.
        server.setConnectionString(test::connectionStringFor(dbPath));
    }
    // The installed lambdas refer to locals of the test body, which no longer exist at this point.
    // Passing an empty function takes them out before a later test could call them.
    void TearDown() override {
        for (const QString& p : installed) SetRuleProcedureForTest(p, {});
    }
    // Runs fn in place of the named rule procedure for this test.
    void install(const QString& procedure, RuleProcedureFn fn) {
        SetRuleProcedureForTest(procedure, std::move(fn));
        // Remembers the name for TearDown. A name installed twice is simply cleared twice.
        installed << procedure;
    }

    test::TempDir tmp;
    QString dbPath;
    clsValidate server;
    QStringList installed;
};

// Fixes names, types, widths and order of the twenty error columns. Code that fills or reads the
// set by name, or cuts text to a width, depends on this layout.
TEST(ValidationErrorRows, LayoutOfTheErrorRowSet) {
    struct Expected {
        const char* name;
        int type;
        int width;
    };
    const int I = db::adType::Integer, T = db::adType::VarWChar;
    // The order counts, as the loop below compares by index. Number columns have width 0.
    const Expected expected[] = {
        {"FiscalYear", I, 0},         {"PeriodID", I, 0},
        {"CountyID", I, 0},           {"SchoolDistrictID", I, 0},
        {"School_ID", I, 0},          {"Table_Name", T, 30},
        {"FieldName", T, 255},        {"Where_Clause", T, 255},
        {"Error_Check", T, 70},       {"Form_No", I, 0},
        {"Line_Name", T, 50},         {"Error_Msg", T, 255},
        {"Error_Type", T, 10},        {"Where_Clause_Description", T, 255},
        {"Res_County_ID", I, 0},      {"Res_School_District_ID", I, 0},
        {"Line_Name2", T, 50},        {"Caption", T, 512},
        {"Column_No", T, 10},         {"Caption2", T, 255},
    };
    auto errors = NewErrorRecordset();
    ASSERT_TRUE(errors->isOpen());
    // The set is made in memory and belongs to no database.
    EXPECT_EQ(errors->activeConnection(), nullptr);
    EXPECT_TRUE(errors->BOF() && errors->EOF());
    ASSERT_EQ(errors->fieldCount(), 20);
    for (int i = 0; i < 20; ++i) {
        const db::FieldInfo& f = errors->fieldInfo(i);
        EXPECT_EQ(f.name, QLatin1String(expected[i].name)) << i;
        EXPECT_EQ(f.type, expected[i].type) << expected[i].name;
        EXPECT_EQ(f.definedSize, expected[i].width) << expected[i].name;
    }
}

// Shows which fields AddErrorRow fills from its arguments, which from the state of the running
// Validate call, and which it leaves empty.
TEST_F(ValidationServerTest, AddErrorRowFillsTheCommonFieldsFromTheRunningCall) {
    struct LineCase {
        const char* section;
        const char* line;
        const char* lineName;
        const char* lineName2;
    };
    // Line_Name joins the trimmed section and line. Line_Name2 trims only the section and gives
    // the last three characters of "00" plus the line as passed: "2" gives "002", "1234" gives
    // "234", the empty line gives "00", and " 7 " keeps its blanks.
    const LineCase lines[] = {
        {"A", "2", "A-2", "A-002"},   {"A", "10", "A-10", "A-010"}, {"D", "43", "D-43", "D-043"},
        {" B ", " 7 ", "B-7", "B- 7 "}, {"A", "", "A-", "A-00"},     {"C", "1234", "C-1234", "C-234"},
    };
    install("ValidateAttCoe", [&](db::Recordset& rows, const srv::ParamCollection*) {
        return RunRuleProcedure(rows, "AttCoe", [&](db::Recordset& errors) {
            for (const LineCase& c : lines)
                AddErrorRow(errors, c.section, c.line, "B", "W", "AdultsHigh(1)", "Adults, high school");
            // Applies to the current error row, which after the loop is the last one added; the
            // rows before it keep an empty message.
            SetErrorField(errors, "Error_Msg", Variant(QStringLiteral("Last message")));
        });
    });

    auto rows = test::formRows(3);
    // The caller stands on the third row, yet the where clause must describe the first.
    rows->move(2);
    // The mixed case shows two things at once: the catalog's ATTCOE is still found as number 26,
    // and Table_Name keeps the caller's spelling.
    auto errors = server.Validate("attCoe", *rows, nullptr);
    ASSERT_NE(errors, nullptr);
    ASSERT_EQ(errors->recordCount(), 6);

    errors->moveFirst();
    for (const LineCase& c : lines) {
        SCOPED_TRACE(c.lineName);
        EXPECT_EQ(errors->value("Line_Name").toString(), QLatin1String(c.lineName));
        EXPECT_EQ(errors->value("Line_Name2").toString(), QLatin1String(c.lineName2));
        EXPECT_EQ(errors->value("Column_No").toString(), "B");
        EXPECT_EQ(errors->value("Caption").toString(), "Adults, high school");
        EXPECT_EQ(errors->value("Error_Type").toString(), "W");
        EXPECT_EQ(errors->value("Error_Check").toString(), ".");
        EXPECT_EQ(errors->value("Where_Clause").toString(), kWhereFirstRow);
        EXPECT_EQ(errors->value("Where_Clause_Description").toString(), kWhereFirstRow);
        EXPECT_EQ(errors->value("Form_No").toLong(), 26);
        EXPECT_EQ(errors->value("FieldName").toString(), "AdultsHigh(1)");
        EXPECT_EQ(errors->value("Table_Name").toString(), "attCoe");  // as passed
        // AddErrorRow does not fill the key columns; a procedure that wants them must call
        // CopyKeysToErrorRow or set them itself.
        for (const char* untouched : {"FiscalYear", "PeriodID", "CountyID", "SchoolDistrictID", "School_ID",
                                      "Res_County_ID", "Res_School_District_ID", "Caption2"})
            EXPECT_TRUE(errors->value(untouched).isNull()) << untouched;
        errors->moveNext();
    }
    errors->moveLast();
    EXPECT_EQ(errors->value("Error_Msg").toString(), "Last message");
    errors->movePrevious();
    EXPECT_TRUE(errors->value("Error_Msg").isNull());
}

// The where clause describes the first row, but the copied keys describe the row the rules are
// looking at, so a procedure must be on the right row when it copies them.
TEST_F(ValidationServerTest, CopyKeysComeFromTheCallersCurrentRow) {
    install("ValidateCS_BA", [&](db::Recordset& rows, const srv::ParamCollection*) {
        return RunRuleProcedure(rows, "CS_BA", [&](db::Recordset& errors) {
            rows.moveFirst();
            rows.move(2);  // the third row
            // Emptied only now, when Validate has already built its where clause; the copy must
            // pass the Null on without failing.
            rows.setValue("Period_ID", Variant::null());
            AddErrorRow(errors, "A", "1", "A", "E", "ADA", "");
            // Copies into the error row added just before it, so the two calls have to stay in
            // this order.
            CopyKeysToErrorRow(rows, errors);
            SetErrorField(errors, "Res_County_ID", Variant(19));
        });
    });
    auto rows = test::formRows(4);
    auto errors = server.Validate("CS_BA", *rows, nullptr);
    ASSERT_NE(errors, nullptr);
    ASSERT_EQ(errors->recordCount(), 1);
    errors->moveFirst();
    EXPECT_EQ(errors->value("FiscalYear").toLong(), 2002);
    EXPECT_TRUE(errors->value("PeriodID").isNull());  // an empty key stays empty
    EXPECT_EQ(errors->value("CountyID").toLong(), 1);
    EXPECT_EQ(errors->value("SchoolDistrictID").toLong(), 61234);
    // 1000 + 3 shows that the third row was read, not the first.
    EXPECT_EQ(errors->value("School_ID").toLong(), 1003);
    EXPECT_EQ(errors->value("Res_County_ID").toLong(), 19);
    EXPECT_EQ(errors->value("Form_No").toLong(), 80);
}

// Covers the whole dispatch table: each name in three spellings, then one procedure that is really
// run.
TEST_F(ValidationServerTest, DispatchSelectsTheProcedureOfEachNameInAnyCase) {
    const std::pair<const char*, const char*> names[] = {
        {"ATT_SD", "ValidateATT_SD"},
        {"ATT_SD_BS", "ValidateATT_SD_BS"},
        {"ATT_SD_SUPP", "ValidateATT_SD_SUPP"},
        {"ATT_CS_RL", "ValidateATT_CS_RL"},
        {"ATT_CS_BG_U", "ValidateATT_CS_BG_U"},
        {"AttCsBgCoe", "ValidateAttCsBgCoe"},
        {"AttCoe", "ValidateAttCoe"},
        {"AeCoe", "ValidateAeCoe"},
        {"SciCs", "ValidateSciCs"},
        {"AttCoeCHCcSe", "ValidateAttCoeCHCcSe"},
        {"HighRiskYouth", "ValidateHighRiskYouth"},
        {"SE_SDCOE_ROCPH", "ValidateSE_SDCOE_ROCPH"},
        {"BRL_SD_NSCHS_ADA", "ValidateBRL_SD_NSCHS_ADA"},
        {"BRL_SD_NSES_ADA", "ValidateBRL_SD_NSES_ADA"},
        {"BRL_SD_NSHS_ADA", "ValidateBRL_SD_NSHS_ADA"},
        {"CS_BA", "ValidateCS_BA"},
        {"CharterRevenueLimitK12", "ValidateCharterRevenueLimitK12"},
        {"DistSchlLimitK12", "ValidateDistSchlLimitK12"},
        {"RocpSchool", "ValidateRocpSchool"},
        {"SeCostPool", "ValidateSeCostPool"},
        {"InfantFunding", "ValidateInfantFunding"},
        {"SpEdTaxAlloc", "ValidateSpEdTaxAlloc"},
    };
    // Equals the number of pairs above, so a table added to the dispatch without a pair here makes
    // the test stop.
    ASSERT_EQ(RuleDispatchTable().size(), 22u);
    auto rows = test::formRows(2);
    for (const auto& [name, procedure] : names) {
        const QString n = QString::fromLatin1(name);
        for (const QString& spelled : {n, n.toUpper(), n.toLower()}) {
            // The returned set is ignored on purpose; the recorded procedure name is what is being
            // checked.
            server.Validate(spelled, *rows, nullptr);
            EXPECT_EQ(LastDispatchedProcedure(), QLatin1String(procedure)) << spelled.toStdString();
        }
    }

    // The procedure selected is the one that runs, and its rows come back.
    install("ValidateATT_SD_BS", [](db::Recordset& rows, const srv::ParamCollection*) {
        return RunRuleProcedure(rows, "ATT_SD_BS", [](db::Recordset& errors) {
            AddErrorRow(errors, "A", "1", "A", "E", "ran", "");
        });
    });
    // Follows a name in small letters through to the installed procedure and back to its error
    // row.
    auto errors = server.Validate("att_sd_bs", *rows, nullptr);
    ASSERT_NE(errors, nullptr);
    errors->moveFirst();
    EXPECT_EQ(errors->value("FieldName").toString(), "ran");
}

// A null result means that the name has no rules, which differs from the empty set returned when
// rules ran and found nothing. Callers must allow for both.
TEST_F(ValidationServerTest, NamesWithoutRulesGiveNoErrorSet) {
    auto rows = test::formRows(2);
    // Not in the dispatch table: a trailing blank, a form without server rules,
    // nothing at all, an unknown name.
    for (const char* name : {"ATTCOE ", "AttCoeCcSe", "", "NoSuchTable"}) {
        // The name is not trimmed before the lookup, so "ATTCOE " with its trailing blank does not
        // match.
        EXPECT_EQ(server.Validate(QString::fromLatin1(name), *rows, nullptr), nullptr) << name;
    }
    // A catalog form without rules still sets the state of the call.
    server.Validate("AttCoeCcSe", *rows, nullptr);
    EXPECT_EQ(CurrentFormNo(), 46);
    EXPECT_EQ(CurrentTableName(), "AttCoeCcSe");
    // The record of the last procedure is cleared when nothing is dispatched, so it never shows an
    // earlier call's choice.
    EXPECT_TRUE(LastDispatchedProcedure().isEmpty());
    // A name the catalog does not know carries no earlier form number.
    server.Validate("NoSuchTable", *rows, nullptr);
    // The call before this one left 46, so 0 proves that the number is set anew and not just kept
    // on a failed lookup.
    EXPECT_EQ(CurrentFormNo(), 0);
}

// Guards against a form number that is read once and then kept, and against a connection that goes
// on reading a file no longer at its path.
TEST_F(ValidationServerTest, TheKeptConnectionSeesChangesAndAReplacedFile) {
    auto rows = test::formRows(1);
    // AttCoeCcSe is in the catalog but has no rules, so the call does the lookup and nothing more.
    auto formNoOfCoeCcSe = [&] {
        server.Validate("AttCoeCcSe", *rows, nullptr);
        return CurrentFormNo();
    };
    // This first call also makes the server open its connection, without which the two changes
    // below would test nothing.
    ASSERT_EQ(formNoOfCoeCcSe(), 46);
    {
        // A row changed in the file the connection has open.
        db::Connection write;
        // A separate connection writes the change, and the block closes it before the server looks
        // again.
        write.open(test::connectionStringFor(dbPath));
        write.execute("UPDATE QTV_TRUV_FORMS SET FORM_NO = 47 WHERE FORM_NAME = 'AttCoeCcSe'");
    }
    EXPECT_EQ(formNoOfCoeCcSe(), 47);
    // Another file moved in at the same path (as a copied-in shared database is).
    const QString other = tmp.file("other.db");
    // Prepared under another name and changed there, so that it can take the old file's place
    // complete.
    test::buildCatalogDb(other);
    {
        db::Connection write;
        write.open(test::connectionStringFor(other));
        write.execute("UPDATE QTV_TRUV_FORMS SET FORM_NO = 48 WHERE FORM_NAME = 'AttCoeCcSe'");
    }
    // QFile::rename does not overwrite an existing file, so the old one has to go first. An open
    // handle can still read a removed file, which would give 47; only opening the path again gives
    // 48.
    ASSERT_TRUE(QFile::remove(dbPath));
    ASSERT_TRUE(QFile::rename(other, dbPath));
    EXPECT_EQ(formNoOfCoeCcSe(), 48);
}

// Validate promises its caller an unmoved row. The installed procedure breaks that as far as it
// can by running past the last row.
TEST_F(ValidationServerTest, TheCallersRowIsRestoredWhereverTheRulesLeaveIt) {
    install("ValidateSciCs", [](db::Recordset& rows, const srv::ParamCollection*) {
        return RunRuleProcedure(rows, "SciCs", [&](db::Recordset& errors) {
            // Rules can rely on starting on the first row whatever row the caller was on.
            EXPECT_EQ(rows.absolutePosition(), 1);  // the rules start on the first row
            while (!rows.EOF()) rows.moveNext();
        });
    });
    // Start rows: 1-based, -1 before the first, -2 after the last.
    for (long start : {5L, 1L, 8L, -1L, -2L}) {
        // A new set for each start, so that no position is carried over. The two ends are reached
        // by stepping off the first row or the last one.
        auto rows = test::formRows(8);
        if (start > 0) rows->setAbsolutePosition(start);
        else if (start == -1) rows->movePrevious();
        else rows->moveLast(), rows->moveNext();
        auto errors = server.Validate("SCICS", *rows, nullptr);
        ASSERT_NE(errors, nullptr);
        // The procedure ran and added nothing, so the set exists and is empty.
        EXPECT_EQ(errors->recordCount(), 0);
        EXPECT_EQ(rows->absolutePosition(), start) << start;
    }

    // A name without rules moves nothing either.
    auto rows = test::formRows(8);
    rows->setAbsolutePosition(5);
    server.Validate("NoSuchTable", *rows, nullptr);
    EXPECT_EQ(rows->absolutePosition(), 5);
}

// A form without rows has no keys to read, but its procedure runs all the same, as a rule may have
// something to say about an empty form.
TEST_F(ValidationServerTest, EmptyRowsStillRunTheProcedureWithNoWhereClause) {
    bool ran = false;
    install("ValidateHighRiskYouth", [&](db::Recordset& rows, const srv::ParamCollection*) {
        ran = true;
        return RunRuleProcedure(rows, "HighRiskYouth", [&](db::Recordset& errors) {
            AddErrorRow(errors, "A", "1", "A", "E", "x", "");
        });
    });
    auto some = test::formRows(1);
    // Without this call the check below would pass even if the clause were never reset between
    // calls.
    server.Validate("AttCoe", *some, nullptr);  // leaves a where clause behind
    auto none = test::formRows(0);
    auto errors = server.Validate("HighRiskYouth", *none, nullptr);
    EXPECT_TRUE(ran);
    ASSERT_NE(errors, nullptr);
    errors->moveFirst();
    EXPECT_EQ(errors->value("Where_Clause").toString(), "");
    EXPECT_TRUE(errors->value("FiscalYear").isNull());
}

// A trapped failure does not undo the findings already made; it stops the remaining rules and adds
// one row that describes itself.
TEST_F(ValidationServerTest, AFailureInsideATrappingProcedureEndsInTheUnexpectedErrorRow) {
    const QString longText = QStringLiteral("Item cannot be found in the collection corresponding to the name");
    struct Case {
        const char* what;
        std::function<void()> fail;
        QString description;
    };
    // Both kinds of exception must end the same way, with their own text in the message.
    const Case cases[] = {
        {"numbered error", [&] { throw VbError(3265, longText); }, longText},
        {"other exception", [] { throw std::runtime_error("bad state"); }, QStringLiteral("bad state")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        bool laterRuleRan = false;
        // The second case installs over the first under the same name, so each run calls the
        // failure of its own case.
        install("ValidateCS_BA", [&](db::Recordset& rows, const srv::ParamCollection*) {
            return RunRuleProcedure(rows, "CS_BA", [&](db::Recordset& errors) {
                AddErrorRow(errors, "B", "3", "B", "E", "Before", "Caption");
                SetErrorField(errors, "Error_Msg", Variant(QStringLiteral("found first")));
                // Makes the current row differ from the first, which separates the keys copied to
                // the failure row (1002) from its where clause (1001).
                rows.move(1);  // examining the second row
                c.fail();
                laterRuleRan = true;
            });
        });
        auto rows = test::formRows(3);
        auto errors = server.Validate("cs_ba", *rows, nullptr);
        ASSERT_NE(errors, nullptr);
        EXPECT_FALSE(laterRuleRan);
        // One row for the finding made before the failure and one for the failure itself.
        ASSERT_EQ(errors->recordCount(), 2);
        errors->moveFirst();
        EXPECT_EQ(errors->value("Error_Msg").toString(), "found first");
        // On to the failure row. Its message is cut at 255 characters, the width of Error_Msg.
        errors->moveNext();
        // The failure's text is in the message; the where clause is the key clause.
        EXPECT_EQ(errors->value("Error_Msg").toString(), (kUnexpectedErrorMsg + ": " + c.description).left(255));
        EXPECT_EQ(errors->value("Where_Clause").toString(), kWhereFirstRow);
        EXPECT_EQ(errors->value("Where_Clause_Description").toString(), kWhereFirstRow);
        EXPECT_EQ(errors->value("Line_Name").toString(), "A-1");
        EXPECT_EQ(errors->value("Line_Name2").toString(), "A-001");
        EXPECT_EQ(errors->value("Column_No").toString(), "A");
        EXPECT_EQ(errors->value("Error_Type").toString(), "E");
        // The name handed to RunRuleProcedure, not the table name passed to Validate, which was in
        // small letters.
        EXPECT_EQ(errors->value("FieldName").toString(), "CS_BA");
        EXPECT_EQ(errors->value("Caption").toString(), "");
        // The keys of the row being examined.
        EXPECT_EQ(errors->value("FiscalYear").toLong(), 2002);
        EXPECT_EQ(errors->value("PeriodID").toLong(), 2);
        EXPECT_EQ(errors->value("CountyID").toLong(), 1);
        EXPECT_EQ(errors->value("SchoolDistrictID").toLong(), 61234);
        EXPECT_EQ(errors->value("School_ID").toLong(), 1002);
        // The caller's row is restored after a trapped failure too.
        EXPECT_EQ(rows->absolutePosition(), 1);
    }
}

// Covers a failure after the last row, where copying the keys would fail in turn. The error row is
// still returned, with its keys left empty.
TEST_F(ValidationServerTest, TheUnexpectedErrorRowGoesWithoutKeysWhenThereIsNoRow) {
    install("ValidateRocpSchool", [](db::Recordset& rows, const srv::ParamCollection*) {
        return RunRuleProcedure(rows, "RocpSchool", [&](db::Recordset&) {
            while (!rows.EOF()) rows.moveNext();
            // Moving on from the end is itself an error, which serves here as the failure.
            rows.moveNext();  // fails: already after the last row
        });
    });
    auto rows = test::formRows(2);
    auto errors = server.Validate("RocpSchool", *rows, nullptr);
    ASSERT_NE(errors, nullptr);
    ASSERT_EQ(errors->recordCount(), 1);
    errors->moveFirst();
    EXPECT_TRUE(errors->value("Error_Msg").toString().startsWith(kUnexpectedErrorMsg + ": "));
    EXPECT_TRUE(errors->value("School_ID").isNull());
}

TEST_F(ValidationServerTest, AFailureInAProcedureThatTrapsNothingFailsTheCall) {
    install("ValidateSeCostPool", [](db::Recordset& rows, const srv::ParamCollection*) {
        // An empty name tells RunRuleProcedure to trap nothing, so the error leaves Validate and
        // no error set comes back.
        return RunRuleProcedure(rows, QString(), [](db::Recordset&) { throw VbError(94, "Invalid use of Null"); });
    });
    auto rows = test::formRows(2);
    try {
        server.Validate("SECOSTPOOL", *rows, nullptr);
        FAIL() << "no failure";
    } catch (const VbError& e) {
        // The number and text arrive unchanged, so a caller can still tell errors apart.
        EXPECT_EQ(e.number(), 94);
        EXPECT_EQ(e.description(), "Invalid use of Null");
    }
    // Any other exception reaches the caller as a numbered error as well.
    install("ValidateInfantFunding", [](db::Recordset&, const srv::ParamCollection*) -> std::unique_ptr<db::Recordset> {
        // Thrown outside RunRuleProcedure, so Validate itself has to turn it into a VbError;
        // callers then need to catch only that type.
        throw std::runtime_error("boom");
    });
    EXPECT_THROW(server.Validate("InfantFunding", *rows, nullptr), VbError);
}

// Failures before dispatch have no error set to be written to, so they reach the caller as
// exceptions.
TEST_F(ValidationServerTest, CallFailuresBeforeTheRules) {
    // An empty key in the first row.
    auto rows = test::formRows(2);
    // The first row supplies the where clause, and an empty key there cannot be written into it.
    rows->setValue("County_ID", Variant::null());
    try {
        server.Validate("AttCoe", *rows, nullptr);
        FAIL() << "no failure";
    } catch (const VbError& e) {
        EXPECT_EQ(e.number(), err::InvalidUseOfNull);
    }
    // A key column missing from the rows.
    auto noKeys = db::Recordset::fabricate({test::longField("Fiscal_Year")});
    noKeys->appendRow({Variant(2002)});
    EXPECT_THROW(server.Validate("AttCoe", *noKeys, nullptr), VbError);
    // A connection string naming no database.
    server.setConnectionString(test::connectionStringFor(tmp.file("missing.db")));
    auto good = test::formRows(1);
    EXPECT_THROW(server.Validate("AttCoe", *good, nullptr), VbError);
}

// Two objects on one thread share their connection strings, while another thread has its own. A
// program that validates on a worker thread has to set the string there.
TEST_F(ValidationServerTest, ConnectionStringsAreModuleValuesOfTheThread) {
    clsValidate second;
    // second was never given a string; it shows the value SetUp set through server.
    EXPECT_EQ(second.ConnectionString(), test::connectionStringFor(dbPath));
    second.setPYConnectionString("prior year");
    EXPECT_EQ(server.PYConnectionString(), "prior year");
    EXPECT_EQ(server.ConnectionString(), test::connectionStringFor(dbPath));  // untouched by the PY put
    server.setConnectionString(test::connectionStringFor(dbPath));
    EXPECT_EQ(second.PYConnectionString(), "prior year");                    // untouched by the put

    // Another thread starts with empty values, and a Validate there fails when
    // it opens its connection.
    QString otherCs = "unset";
    bool failed = false;
    std::thread t([&] {
        clsValidate onThread;
        otherCs = onThread.ConnectionString();
        auto rows = test::formRows(1);
        // Caught within the thread, because an exception that leaves a thread's function ends the
        // whole program.
        try {
            onThread.Validate("AttCoe", *rows, nullptr);
        } catch (const VbError&) {
            failed = true;
        }
    });
    // The thread writes to locals of this test, so they may be read only once it has finished.
    t.join();
    EXPECT_EQ(otherCs, "");
    EXPECT_TRUE(failed);
    // SetUp sets only the other string anew, so this one would otherwise remain for later tests on
    // this thread.
    SetPYConnectionString(QString());
}

// Rules get a connection that can read but not write, so a rule procedure cannot change the data
// it judges.
TEST_F(ValidationServerTest, TheServersConnectionOnlyReads) {
    install("ValidateAeCoe", [](db::Recordset& rows, const srv::ParamCollection*) {
        return RunRuleProcedure(rows, "AeCoe", [](db::Recordset&) {
            auto conn = OpenReadConnection();
            // The four rows of the catalog, read before the attempt to delete them, show that the
            // connection itself works.
            EXPECT_EQ(conn->scalar("SELECT COUNT(*) FROM QTV_TRUV_FORMS").toLong(), 4);
            conn->execute("DELETE FROM QTV_TRUV_FORMS");
        });
    });
    auto rows = test::formRows(1);
    auto errors = server.Validate("AeCoe", *rows, nullptr);
    ASSERT_NE(errors, nullptr);
    ASSERT_EQ(errors->recordCount(), 1);  // the refused write is the unexpected error
    errors->moveFirst();
    EXPECT_TRUE(errors->value("Error_Msg").toString().startsWith(kUnexpectedErrorMsg + ": "));
    db::Connection check;
    // Counted again through a connection of its own, to show that the rows are still there and not
    // merely that an error was raised.
    check.open(test::connectionStringFor(dbPath));
    EXPECT_EQ(check.scalar("SELECT COUNT(*) FROM QTV_TRUV_FORMS").toLong(), 4);
}

// Key values stand unquoted in the where clause, so text passes only if it is a number once its
// blanks are trimmed, and 2002.0 is written without decimals. Anything else raises an error, Null
// included, which is how an empty key makes Validate fail.
TEST(ValidationKeyText, OnlyNumbersReachAWhereClause) {
    EXPECT_EQ(KeyValueText(Variant(2002)), "2002");
    EXPECT_EQ(KeyValueText(Variant(2002.0)), "2002");
    EXPECT_EQ(KeyValueText(Variant(QStringLiteral(" 17 "))), "17");
    EXPECT_THROW(KeyValueText(Variant(QStringLiteral("1 OR 1=1"))), VbError);
    EXPECT_THROW(KeyValueText(Variant::null()), VbError);
}

}  // namespace
