// The property tax totals and the tax allocation percentage rule, run through
// the two server libraries as the program runs them, on the real tables.

#include "servers_fixture.h"

#include "validation_server/ValidateSpEdTaxAlloc.h"

#include <gtest/gtest.h>

using namespace pd;

namespace {

// Fixture for the tax forms. Unlike the single-row SciCs form, these hold one row per district of
// residence, so the tests also watch which row is current after a call.
class TaxServersTest : public test::ServersTest {
protected:
    // Number 89 must come back as Form_No in the percentage rule's error row.
    TaxServersTest() : ServersTestOn({"430_tax.sql"}, "INSERT INTO QTV_TRUV_FORMS VALUES (89, 'SpEdTaxAlloc');") {}

    // Returns a set cut off from the database, so the totals are checked in the very set that
    // Calculate was given.
    std::unique_ptr<db::Recordset> rows(const QString& sql) {
        auto rs = std::make_unique<db::Recordset>();
        rs->open(sql, conn);
        rs->disconnect();
        return rs;
    }
};

TEST_F(TaxServersTest, TotalsOfEveryRowKeepThePosition) {
    // Residence 1: all ten amounts and the two ERAF lines that never count;
    // residence 2: a Null amount; residence 3: a district row like the first.
    conn.executeScript(
        "INSERT INTO Tax VALUES (99,10991,2002,1,0,99,1,0, 1,2,3,4,5,6,7,8,9,10.5, NULL, 100,200, 'C','D','E',0);"
        "INSERT INTO Tax VALUES (99,10991,2002,1,0,99,2,0, 1,NULL,3,4,5,6,7,8,9,10, 7, 0,0, 'C','D','E',0);"
        "INSERT INTO Tax VALUES (99,10991,2002,1,0,99,3,1, 1,2,3,4,5,6,7,8,9,10.5, NULL, 0,0, 'C','D','E',0);"
        "INSERT INTO TaxMisc VALUES (99,10991,2002,1,0,99,1, 2.5,4, NULL, 'C','D','E',0);"
        "INSERT INTO TaxMisc VALUES (99,10991,2002,1,0,99,2, NULL,4, 9, 'C','D','E',0);");
    // The order fixes residences 1, 2 and 3 at positions 1, 2 and 3, which the checks below rely
    // on.
    auto tax = rows("SELECT * FROM Tax ORDER BY RES_SCHOOL_DISTRICT_ID");
    // Starting on the last row shows that Calculate goes through all the rows and then returns to
    // where the caller was.
    tax->setAbsolutePosition(3);
    ASSERT_TRUE(calculation->Calculate("Tax", *tax, nullptr));
    EXPECT_EQ(tax->absolutePosition(), 3);
    tax->moveFirst();
    // 1 to 9 add up to 45, and 10.5 makes 55.5. The 100 and 200 of the ERAF lines would have made
    // it 355.5.
    EXPECT_DOUBLE_EQ(tax->value("Total").toDouble(), 55.5);
    // The next row adds 1 + 3 + 4 + 5 + 6 + 7 + 8 + 9 + 10 = 53, which replaces the 7 stored as
    // its Total.
    tax->moveNext();
    EXPECT_DOUBLE_EQ(tax->value("Total").toDouble(), 53);   // the Null amount counts 0
    tax->moveNext();
    EXPECT_DOUBLE_EQ(tax->value("Total").toDouble(), 55.5);   // the tax type plays no part

    auto misc = rows("SELECT * FROM TaxMisc ORDER BY RES_SCHOOL_DISTRICT_ID");
    ASSERT_TRUE(calculation->Calculate("TaxMisc", *misc, nullptr));
    // 2.5 + 4 = 6.5. It is read without moving first, since Calculate leaves the set on its
    // starting row.
    EXPECT_DOUBLE_EQ(misc->value("Total").toDouble(), 6.5);
    misc->moveNext();
    // The Null amount adds nothing, and the stored 9 gives way to 4.
    EXPECT_DOUBLE_EQ(misc->value("Total").toDouble(), 4);

    // The condition 0 selects no row but keeps the columns. An empty form is a success with
    // nothing to do, and the name is accepted in capitals too.
    auto empty = rows("SELECT * FROM Tax WHERE 0");
    EXPECT_TRUE(calculation->Calculate("TAX", *empty, nullptr));
}

// The rule judges the whole set: however many rows there are, a wrong sum gives one error.
TEST_F(TaxServersTest, PercentagesMustAddUpToExactlyOneHundred) {
    struct Case {
        const char* what;
        std::vector<Variant> percentages;
        bool error;
    };
    // A sum below 100 fails just as one above does: 60 + 30 is 90, 60 + 50 is 110. The last case
    // shows that an excess of 0.0000001 is not rounded away.
    const Case cases[] = {
        {"50 and 50", {Variant(50.0), Variant(50.0)}, false},
        {"60 and 50", {Variant(60.0), Variant(50.0)}, true},
        {"thirds in decimal", {Variant(33.33), Variant(33.33), Variant(33.34)}, false},
        {"60, 40 and an empty one counting 0", {Variant(60.0), Variant(40.0), Variant::null()}, false},
        {"60, 30 and an empty one", {Variant(60.0), Variant(30.0), Variant::null()}, true},
        {"one of 100", {Variant(100.0)}, false},
        {"one of 99.5", {Variant(99.5)}, true},
        {"a hair above 100", {Variant(100.0000001)}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        conn.execute("DELETE FROM SpEdTaxAlloc");
        // Gives each row its own district of residence, 99901 onwards, since the other keys are
        // the same in all of them.
        int selpa = 0;
        for (const Variant& p : c.percentages)
            conn.execute("INSERT INTO SpEdTaxAlloc (COUNTY_ID, SCHOOL_DISTRICT_ID, FISCAL_YEAR, PERIOD_ID, SCHOOL_ID, "
                         "RES_SCHOOL_DISTRICT_ID, TaxPer) VALUES (99, 10991, 2002, 1, 0, ?, ?)",
                         {Variant(99900 + ++selpa), p});
        auto form = rows("SELECT * FROM SpEdTaxAlloc ORDER BY RES_SCHOOL_DISTRICT_ID");
        // Positions count from 1, so the number of rows is the last row's position; it must be
        // unchanged after the call.
        form->setAbsolutePosition(static_cast<long>(c.percentages.size()));
        auto errors = validation->Validate("SpEdTaxAlloc", *form, nullptr);
        EXPECT_EQ(form->absolutePosition(), static_cast<long>(c.percentages.size()));
        // The set is asked for its count only when it exists and has rows; otherwise the count is
        // 0.
        const long n = errors && !(errors->BOF() && errors->EOF()) ? errors->recordCount() : 0;
        ASSERT_EQ(n, c.error ? 1 : 0);
        // A case that passes may have no error set at all, so the reads below must not be reached.
        if (!c.error) continue;
        errors->moveFirst();
        EXPECT_EQ(errors->value("Error_Msg").toString(), "Sum of all Percentage must be equal to 100");
        EXPECT_EQ(errors->value("FieldName").toString(), "TaxPer");
        EXPECT_EQ(errors->value("Line_Name").toString(), "A-1");
        EXPECT_EQ(errors->value("Form_No").toLong(), 89);
    }

    // A failure inside (no TaxPer column) gives the unexpected-error row.
    auto partial = rows("SELECT COUNTY_ID, SCHOOL_DISTRICT_ID, FISCAL_YEAR, PERIOD_ID, SCHOOL_ID, "
                        "RES_SCHOOL_DISTRICT_ID FROM SpEdTaxAlloc");
    // Uses the single row left by the last case above. The call still returns a set, which holds
    // the failure as an ordinary error row.
    auto errors = validation->Validate("SpEdTaxAlloc", *partial, nullptr);
    ASSERT_EQ(errors->recordCount(), 1);
    EXPECT_TRUE(errors->value("Error_Msg").toString().startsWith("Unexpected Error generated in Rule Validation Engine"));
}

}  // namespace
