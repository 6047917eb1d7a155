// The handicapped persons ROC/P totals and rules and the cost pool rule, run
// through the two server libraries as the program runs them, on rows of the
// real tables built from the schema.

#include "servers_fixture.h"

#include <gtest/gtest.h>
#include <utility>

using namespace pd;

namespace {

using Values = std::vector<std::pair<const char*, Variant>>;

class RocpHandicappedCostPoolServersTest : public test::ServersTest {
protected:
    // The ids 23 and 100 are the form numbers expected in the error rows of the two forms.
    RocpHandicappedCostPoolServersTest()
        : ServersTestOn({"440_nps_lci_cost_pool_infant.sql", "450_rocp_gate_high_risk_youth.sql"},
                        "INSERT INTO QTV_TRUV_FORMS VALUES (23, 'SE_SDCOE_ROCPH');"
                        "INSERT INTO QTV_TRUV_FORMS VALUES (100, 'SECOSTPOOL');") {}

    // Stores a single row for the period and returns it as a record set. Columns not named in
    // values are not written, unlike a column given as 0, and the rules treat empty and 0
    // differently.
    std::unique_ptr<db::Recordset> rocph(int period, const Values& values) {
        conn.execute("DELETE FROM SE_SDCOE_ROCPH");
        conn.execute("INSERT INTO SE_SDCOE_ROCPH (COUNTY_ID, SCHOOL_DISTRICT_ID, FISCAL_YEAR, PERIOD_ID, SCHOOL_ID) "
                     "VALUES (1, 61234, 2002, ?, 0)",
                     {Variant(period)});
        // No WHERE is needed because the table was emptied above and holds just the new row.
        for (const auto& [column, value] : values)
            conn.execute("UPDATE SE_SDCOE_ROCPH SET " + QString::fromLatin1(column) + " = ?", {value});
        auto rs = std::make_unique<db::Recordset>();
        rs->open("SELECT * FROM SE_SDCOE_ROCPH", conn);
        rs->disconnect();
        return rs;
    }

    // "field|column|line|message" of every error row.
    static QStringList findings(db::Recordset* errors) {
        // No set and an empty set both give an empty list. The cursor ends past the last error, so
        // the tests call moveFirst before they read more fields.
        QStringList out;
        if (!errors || (errors->BOF() && errors->EOF())) return out;
        for (errors->moveFirst(); !errors->EOF(); errors->moveNext())
            out << QStringList{errors->value("FieldName").toString(), errors->value("Column_No").toString(),
                               errors->value("Line_Name").toString(), errors->value("Error_Msg").toString()}
                       .join('|');
        return out;
    }
};

TEST_F(RocpHandicappedCostPoolServersTest, RocpHandicappedLinesPairAdaWithExpendituresInAnnualOnly) {
    // The blank at the end belongs to the expected text, since the messages are compared in full.
    const QString a1 = "Line A-1 Expenditures must be greater than 0 if line A-1 ADA is greater than 0 ";
    const QString a2 = "Line A-2 Expenditures must be greater than 0 if line A-2 ADA is greater than 0 ";
    const QString a3 = "Line A-3 Expenditures must be greater than 0 if line A-3 ADA is greater than 0 ";
    // The expenditures are given as 0 and not left out, because an empty side raises no finding.
    const Values adaOnly{{"ADA_HADICAPPED_PERSONS", 1},  {"ADA_DEAF_PERSONS", 2},   {"ADA_ORTHO_HANDICAP", 3},
                         {"EXP_HADICAPPED_PERSONS", 0}, {"EXP_DEAF_PERSONS", 0}, {"EXP_ORTHO_HANDICAP", 0}};
    struct Case {
        const char* what;
        int period;
        Values values;
        QStringList found;
    };
    // A finding names the ADA field in both directions; the column tells which side is lacking, B
    // for the expenditures and A for the ADA. Despite the wording "greater than 0", expenditures
    // of -5 against an ADA of 0 are reported, and an ADA of -1 with expenditures of 5 passes.
    // Lines a case does not mention stay empty and add nothing.
    const Case cases[] = {
        {"P-2 is never checked", 2, adaOnly, {}},
        {"Annual: ADA without expenditures on every line",
         3,
         adaOnly,
         {"ADA_HADICAPPED_PERSONS|B|A-1|" + a1, "ADA_DEAF_PERSONS|B|A-2|" + a2, "ADA_ORTHO_HANDICAP|B|A-3|" + a3}},
        {"expenditures without ADA",
         3,
         {{"ADA_ORTHO_HANDICAP", 0}, {"EXP_ORTHO_HANDICAP", 1200}},
         {"ADA_ORTHO_HANDICAP|A|A-3|Line A-3 ADA must be greater than 0 if line A-3 Expenditures are greater than 0 "}},
        {"a negative expenditure counts as not 0",
         3,
         {{"ADA_DEAF_PERSONS", 0}, {"EXP_DEAF_PERSONS", -5}},
         {"ADA_DEAF_PERSONS|A|A-2|Line A-2 ADA must be greater than 0 if line A-2 Expenditures are greater than 0 "}},
        {"both 0 or both set pass",
         3,
         {{"ADA_HADICAPPED_PERSONS", 0}, {"EXP_HADICAPPED_PERSONS", 0}, {"ADA_DEAF_PERSONS", -1}, {"EXP_DEAF_PERSONS", 5}},
         {}},
        {"an empty side never holds", 3, {{"EXP_DEAF_PERSONS", 500}}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto rows = rocph(c.period, c.values);
        auto errors = validation->Validate("SE_SDCOE_ROCPH", *rows, nullptr);
        EXPECT_EQ(findings(errors.get()), c.found);
        // Cases that pass have no error row to read, so the common fields are checked only when
        // there is one.
        if (errors && !(errors->BOF() && errors->EOF())) {
            errors->moveFirst();
            EXPECT_EQ(errors->value("Error_Type").toString(), "E");
            EXPECT_EQ(errors->value("Form_No").toLong(), 23);
            EXPECT_EQ(errors->value("SchoolDistrictID").toLong(), 61234);
            // The first finding is on a different line from case to case, so only the part common
            // to lines A-1 to A-3 is compared.
            EXPECT_EQ(errors->value("Line_Name2").toString().left(4), "A-00");
        }
    }
}

// Uses period 2, in which the rules above report nothing, to show that the totals do not depend on
// the period. EXP_ORTHO_HANDICAP is left empty at first, so EXP_TOT is 100 + 50 = 150.
TEST_F(RocpHandicappedCostPoolServersTest, RocpHandicappedTotalsInEveryPeriodAnEmptyLineCountingZero) {
    auto rows = rocph(2, {{"ADA_HADICAPPED_PERSONS", 1.25}, {"ADA_DEAF_PERSONS", 2}, {"ADA_ORTHO_HANDICAP", 0.5},
                          {"EXP_HADICAPPED_PERSONS", 100}, {"EXP_DEAF_PERSONS", 50}});
    ASSERT_TRUE(calculation->Calculate("SE_SDCOE_ROCPH", *rows, nullptr));
    EXPECT_DOUBLE_EQ(rows->value("ADA_TOT").toDouble(), 3.75);
    EXPECT_DOUBLE_EQ(rows->value("EXP_TOT").toDouble(), 150);
    // The second run must build the total anew from its lines: 100 + 50 + 25 = 175. Adding to the
    // stored 150 would give 325.
    rows->setValue("EXP_ORTHO_HANDICAP", Variant(25.0));
    ASSERT_TRUE(calculation->Calculate("SE_SDCOE_ROCPH", *rows, nullptr));
    EXPECT_DOUBLE_EQ(rows->value("EXP_TOT").toDouble(), 175);
}

TEST_F(RocpHandicappedCostPoolServersTest, CostPoolClaimsNeedACostAboveZeroAndTheFilterComesBack) {
    // The cost is a Variant so that a claim can have an empty cost as well as a number.
    struct Claim {
        const char* license;
        Variant cost;
    };
    // Replaces all stored claims and returns the new ones in licence order, which settles which
    // failing claim comes first.
    auto claims = [&](const std::vector<Claim>& list) {
        conn.execute("DELETE FROM SeCostPool");
        for (const Claim& c : list)
            conn.execute("INSERT INTO SeCostPool (SCHOOL_DISTRICT_ID, COUNTY_ID, SCHOOL_ID, FISCAL_YEAR, PERIOD_ID, "
                         "SelpaLocation, LicenseNumber, TotalNonPubSinglePlace) VALUES (61234, 1, 0, 2002, 3, 1, ?, ?)",
                         {Variant(QString::fromLatin1(c.license)), c.cost});
        auto rs = std::make_unique<db::Recordset>();
        rs->open("SELECT * FROM SeCostPool ORDER BY LicenseNumber", conn);
        rs->disconnect();
        return rs;
    };
    const QString fails = "TotalNonPubSinglePlace|A|A-10|Must be greater than Zero";
    struct Case {
        const char* what;
        std::vector<Claim> claims;
        QStringList found;
        // A non-null value turns on the checks of the form number and period below; it is null
        // where no finding is expected.
        const char* keysOf;
    };
    // The rule gives one row for the whole set, however many claims fail: N2 and N3 are both at 0
    // and still yield a single finding. Zero, empty and negative costs all fail, while 0.5 passes.
    const Case cases[] = {
        {"all above 0", {{"N1", 10.0}, {"N2", 0.5}}, {}, nullptr},
        {"two at 0: one row, keys of the first", {{"N1", 5.0}, {"N2", 0.0}, {"N3", 0.0}}, {fails}, "N2"},
        {"an empty cost fails", {{"N1", 5.0}, {"N2", Variant()}}, {fails}, "N2"},
        {"a negative cost fails", {{"N1", -3.0}}, {fails}, "N1"},
        {"no claims", {}, {}, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto rows = claims(c.claims);
        // The caller's filter hides the failing claims: the rule still sees them.
        if (!c.claims.empty()) rows->setFilter("LicenseNumber = 'N1'");
        // With the filter on N1, a failing N2 is out of the caller's view, so the finding appears
        // only if the rule looks past the filter. The same filter text must be in force
        // afterwards.
        auto errors = validation->Validate("SECOSTPOOL", *rows, nullptr);
        EXPECT_EQ(findings(errors.get()), c.found);
        if (!c.claims.empty()) {
            EXPECT_EQ(rows->filter(), "LicenseNumber = 'N1'");
        }
        if (c.keysOf) {
            errors->moveFirst();
            EXPECT_EQ(errors->value("Form_No").toLong(), 100);
            EXPECT_EQ(errors->value("PeriodID").toLong(), 3);
        }
    }

    // A failure inside (rows without the cost column) is reported in a row of
    // its own and leaves the caller's filter in force.
    auto partial = std::make_unique<db::Recordset>();
    // Called only to store the claim; the returned set is dropped, because the query below needs
    // one without the cost column.
    claims({{"N1", 0.0}});
    partial->open("SELECT SCHOOL_DISTRICT_ID, COUNTY_ID, SCHOOL_ID, FISCAL_YEAR, PERIOD_ID, LicenseNumber FROM "
                  "SeCostPool",
                  conn);
    partial->disconnect();
    partial->setFilter("LicenseNumber = 'N1'");
    const QStringList found = findings(validation->Validate("SECOSTPOOL", *partial, nullptr).get());
    // The stored cost of 0 would break the rule, but it is not among the selected columns, so the
    // only row is the unexpected error.
    ASSERT_EQ(found.size(), 1);
    // Such a row has the table name in place of a field name and line A-1 instead of the rule's
    // own A-10. Only the start of the message is compared, so the text after it may vary.
    EXPECT_TRUE(found[0].startsWith("SeCostPool|A|A-1|Unexpected Error generated in Rule Validation Engine"));
    // The filter has to be put back on the failure path too, not just after a completed check.
    EXPECT_EQ(partial->filter(), "LicenseNumber = 'N1'");
}

}  // namespace
