// The infant funding form through the two server libraries as a caller reaches
// them: the operated totals of the form's row, and the rules of the row against
// its allocation and transfer rows, on the real tables built from the schema.

#include "servers_fixture.h"

#include <functional>
#include <gtest/gtest.h>
#include <ostream>

using namespace pd;

namespace {

// The expected findings have the "field|line|message" form that check() builds, so a change of
// wording in a rule fails here. Lists of them are compared in order, and the rules report in the
// order kI1 to kI4 before kDis or kI6.
const QString kI1 = "InSeSDC1|B-|Allocation must have at least one record";
const QString kI2 = "InAllocTotal(1)|A-5|Sum of Operated Units of all records of Allocation must be equal to Total "
                    "Operated of Infant Funding";
const QString kI3 = "InDTSCert|A-6|Sum of DIS FTE Certificated Of Allocation must be equal to DIS FTE Certificated "
                    "of Infant Funding";
const QString kI4 = "InDTSClass|A-7|Sum of DIS FTE Classified of Allocation must be equal to DIS FTE Classified of "
                    "Infant Funding";
// Unlike the sums above, this one is compared within each district, so totals that agree over the
// whole form do not hide a district that is out of balance.
const QString kDis = "InSeSDC2|B-6|Sum of DIS FTE Certificated (B-7) + Sum of DIS FTE Classified (B-8) must be "
                     "equal to DIS (B-6) by Districts";
const QString kI5 = "Justification|D-1|Justification must be filled";
// Stands on line A-5 like kI2; the suffix in the field name tells the two apart.
const QString kI6 = "InAllocTotal(2)|A-5|Sum of Allocated Units (B-1 to B-6) of all records of allocation must be "
                    "equal to Total Allocated of Infant Funding + (Sum of Transfer In - Sum of Transfer Out) of all "
                    "records of Transfer";

// Fills the form, allocation and transfer tables with rows under one key (99500, county 99, year
// 2002) and runs the validation on the form row of one period. The add functions take only what
// the cases vary; the rest is fixed in their SQL.
class InfantFundingServersTest : public test::ServersTest {
public:
    InfantFundingServersTest()
        : ServersTestOn({"440_nps_lci_cost_pool_infant.sql"},
                        "INSERT INTO QTV_TRUV_FORMS VALUES (102, 'INFANTFUNDING');") {}

    // The SELPA's row of a period: allocated 4/3/2/1 (total 10), operated as given.
    void addMain(int period, double opSdc1, double opSdc2, double opTotal, double cert, double cls,
                 const Variant& justification = Variant::null()) {
        // Operated Rs and DIS are fixed at 2 and 1, so opSdc1 4 and opSdc2 3 repeat the allocated
        // split and add up to 10. The operated total is passed separately and not computed, which
        // lets a case set it apart from its parts.
        conn.execute("INSERT INTO InfantFunding (SCHOOL_DISTRICT_ID, COUNTY_ID, SCHOOL_ID, FISCAL_YEAR, PERIOD_ID, "
                     "InAllocSDC1, InAllocSDC2, InAllocRs, InAllocDIS, InAllocTotal, InOpSDC1, InOpSDC2, InOpRs, "
                     "InOpDIS, InOpTotal, InDTSCert, InDTSClass, Justification) "
                     "VALUES (99500, 99, 0, 2002, ?, 4, 3, 2, 1, 10, ?, ?, 2, 1, ?, ?, ?, ?)",
                     {Variant(period), Variant(opSdc1), Variant(opSdc2), Variant(opTotal), Variant(cert),
                      Variant(cls), justification});
    }
    // An allocation row: each of the six allocated columns of both periods
    // holds alloc / 6, each operated column op / 6 (so B-6 operated is op / 6).
    void addAllocation(int period, int district, const Variant& alloc, const Variant& op, double cert, double cls) {
        // Null has to stay Null in all six columns; dividing it would turn it into a number and
        // lose the case of an empty box. Otherwise the six shares add up to the argument again: 6
        // gives 1 per column, 4 gives 2/3.
        const Variant a = alloc.isNull() ? alloc : Variant(alloc.toDouble() / 6);
        const Variant o = op.isNull() ? op : Variant(op.toDouble() / 6);
        QString cols, marks;
        // The order follows the placeholders of the INSERT: these four come first, then the pairs
        // appended by the loop.
        db::Params values{Variant(period), Variant(district), Variant(cert), Variant(cls)};
        // Two periods, six columns and an allocated and operated version of each make 24 columns.
        // Names, marks and values grow together in one pass, so they cannot get out of step; the
        // first pair is P1AllocSDC1Se and P1AllocSDC1SeOp.
        for (const char* p : {"P1", "P2"})
            for (const char* c : {"AllocSDC1Se", "AllocSDC2Se", "AllocSDC1NSe", "AllocSDC2Nse", "AllocResSplt",
                                  "AllocDIS"}) {
                cols += QStringLiteral(", %1%2, %1%2Op").arg(p, c);
                marks += ", ?, ?";
                values.push_back(a);
                values.push_back(o);
            }
        conn.execute("INSERT INTO InfantFundingAllocation (SCHOOL_DISTRICT_ID, COUNTY_ID, SCHOOL_ID, FISCAL_YEAR, "
                     "PERIOD_ID, SelpaAUDist, SelpaAUDistSchoolId, InDTSCert, InDTSClass" +
                         cols + ") VALUES (99500, 99, 0, 2002, ?, ?, 0, ?, ?" + marks + ")",
                     values);
    }
    // Type 1 is a transfer in and type 2 a transfer out. The units go into TrSDC1 alone, with the
    // other three columns 0, so the row's sum is the units argument; Null leaves that one column
    // empty.
    void addTransfer(int period, int type, int district, const Variant& units) {
        conn.execute("INSERT INTO InfantFundingTransfer (SCHOOL_DISTRICT_ID, COUNTY_ID, SCHOOL_ID, FISCAL_YEAR, "
                     "PERIOD_ID, SelpaAU, SelpaAuSchoolId, SelpaDist, SelpaDistSchoolId, TrType, TrSDC1, TrSDC2, "
                     "TrRs, TrDIS) VALUES (99500, 99, 0, 2002, ?, 99500, 0, ?, 0, ?, ?, 0, 0, 0)",
                     {Variant(period), Variant(district), Variant(type), units});
    }

    // "field|line|message" of every error row for the row of the period.
    QStringList check(int period) {
        // The validation is handed just this period's form row. Allocations, transfers and the row
        // of the earlier period are looked up by the rules in the database, so they must be
        // inserted before this call.
        db::Recordset rs;
        rs.open("SELECT * FROM InfantFunding WHERE PERIOD_ID = ?", conn, {Variant(period)});
        rs.disconnect();
        auto errors = validation->Validate("InfantFunding", rs, nullptr);
        QStringList out;
        // No recordset and a recordset without rows both mean that nothing was found, and both
        // give an empty list.
        if (!errors || (errors->BOF() && errors->EOF())) return out;
        for (errors->moveFirst(); !errors->EOF(); errors->moveNext()) {
            // Checked here for each finding because the returned text carries neither the type nor
            // the district.
            EXPECT_EQ(errors->value("Error_Type").toString(), "E");
            EXPECT_EQ(errors->value("SchoolDistrictID").toLong(), 99500);
            out << QStringList{errors->value("FieldName").toString(), errors->value("Line_Name").toString(),
                               errors->value("Error_Msg").toString()}
                       .join('|');
        }
        return out;
    }
    // The cases of a test share one database, so rows left by one case would enter the sums of the
    // next.
    void clear() { conn.executeScript("DELETE FROM InfantFunding; DELETE FROM InfantFundingAllocation; "
                                      "DELETE FROM InfantFundingTransfer;"); }
};

TEST_F(InfantFundingServersTest, TheRowAgainstItsAllocationsAndTransfers) {
    struct Case {
        const char* what;
        std::function<void(InfantFundingServersTest&)> rows;
        int period;
        QStringList expected;
    };
    // A balanced P-1 form: operated units equal to the allocated ones, two
    // districts with 6 + 4 allocated and operated units (B-6 operated 1 + 2/3)
    // and FTE that add up to B-6.
    const auto balanced = [](InfantFundingServersTest& t) {
        // The form's FTE is 1.5 + 1/6 = 10/6. By district, 99501 has 1 + 0 against 6/6 and 99502
        // has 0.5 + 1/6 against 4/6, so the comparison by district holds too.
        t.addMain(1, 4, 3, 10, 1.5, 0.1666666666666667);
        t.addAllocation(1, 99501, 6, 6, 1, 0);
        t.addAllocation(1, 99502, 4, 4, 0.5, 0.1666666666666667);
    };
    // The cases start from the balanced form and mostly disturb one thing, so an extra finding is
    // a failure as much as a missing one. Without allocation rows the operated and FTE sums are
    // still reported against the form, but the allocated sum (kI6) is not.
    const Case cases[] = {
        {"balanced", balanced, 1, {}},
        {"no allocation rows", [](auto& t) { t.addMain(1, 4, 3, 10, 1, 2); }, 1, {kI1, kI2, kI3, kI4}},
        {"operated total off by a cent",
         [](auto& t) {
             // The allocations operate 6 + 4 = 10 against 9.99, so a difference of 0.01 must not
             // be lost in a tolerance.
             t.addMain(1, 4, 3, 9.99, 1.5, 0.1666666666666667);
             t.addAllocation(1, 99501, 6, 6, 1, 0);
             t.addAllocation(1, 99502, 4, 4, 0.5, 0.1666666666666667);
         },
         1, {kI2}},
        {"a Null operated column raises no sum rule",
         [](auto& t) {
             // The operated total 9 has no sum to differ from, so neither kI2 nor kDis appears.
             // The others are still compared: FTE 1 against 1.5, 0 against 1/6, and 6 allocated
             // units against 10.
             t.addMain(1, 4, 3, 9, 1.5, 0.1666666666666667);
             t.addAllocation(1, 99501, 6, Variant::null(), 1, 0);
         },
         1, {kI3, kI4, kI6}},
        {"FTE sums differ from the form and from B-6",
         [](auto& t) {
             // The allocation has 1 and 1 against the form's 2 and 2, and its own FTE sum of 2
             // differs from its B-6 of 10/6.
             t.addMain(1, 4, 3, 10, 2, 2);
             t.addAllocation(1, 99501, 10, 10, 1, 1);
         },
         1, {kI3, kI4, kDis}},
        {"P-1 units redistributed without a justification",
         [](auto& t) {
             // Operated 5 and 2 against allocated 4 and 3 leave the total at 10, so only the split
             // has changed. A justification of nothing but blanks counts as not filled.
             t.addMain(1, 5, 2, 10, 1.5, 0.1666666666666667, Variant(QStringLiteral("   ")));
             t.addAllocation(1, 99501, 6, 6, 1, 0);
             t.addAllocation(1, 99502, 4, 4, 0.5, 0.1666666666666667);
         },
         1, {kI5}},
        {"P-1 units redistributed with a justification",
         [](auto& t) {
             t.addMain(1, 5, 2, 10, 1.5, 0.1666666666666667, Variant(QStringLiteral("moved to SDC 1")));
             t.addAllocation(1, 99501, 6, 6, 1, 0);
             t.addAllocation(1, 99502, 4, 4, 0.5, 0.1666666666666667);
         },
         1, {}},
        {"P-2 uses the P2 columns and compares with P-1",
         [](auto& t) {
             // This row is what P-2 is compared with. Its operated units are the same 4 and 3, so
             // P-2 needs no justification; its own lack of allocations is not reported because
             // only period 2 is validated.
             t.addMain(1, 4, 3, 10, 1, 0);
             t.addMain(2, 4, 3, 10, 1.5, 0.1666666666666667);
             t.addAllocation(2, 99501, 6, 6, 1, 0);
             t.addAllocation(2, 99502, 4, 4, 0.5, 0.1666666666666667);
         },
         2, {}},
        {"Annual without a P-2 row needs a justification",
         [](auto& t) {
             // The operated units equal the allocated ones of the same row, yet a justification is
             // asked for, because the units to compare with would be those of P-2.
             t.addMain(3, 4, 3, 10, 1.5, 0.1666666666666667);
             t.addAllocation(3, 99501, 6, 6, 1, 0);
             t.addAllocation(3, 99502, 4, 4, 0.5, 0.1666666666666667);
         },
         3, {kI5}},
        {"transfers in 2.5 and out 1 balance 11.5 allocated",
         [](auto& t) {
             // The limit is 10 + 2.5 - 1 = 11.5, and the FTE follows the larger allocation: 1.5 +
             // 0.41667 = 11.5 / 6.
             t.addMain(1, 4, 3, 11.5, 1.5, 0.4166666666666667);
             t.addAllocation(1, 99501, 11.5, 11.5, 1.5, 0.4166666666666667);
             t.addTransfer(1, 1, 99501, 2.5);
             t.addTransfer(1, 2, 99502, 1);
         },
         1, {}},
        {"transfers in 2.5 and out 1 against 11 allocated",
         [](auto& t) {
             // The same transfers ask for 11.5. Operated total and FTE are set to fit 11 (1.5 +
             // 1/3 = 11 / 6), which leaves kI6 as the one finding.
             t.addMain(1, 4, 3, 11, 1.5, 0.3333333333333333);
             t.addAllocation(1, 99501, 11, 11, 1.5, 0.3333333333333333);
             t.addTransfer(1, 1, 99501, 2.5);
             t.addTransfer(1, 2, 99502, 1);
         },
         1, {kI6}},
        {"a transfer without units counts 0",
         [](auto& t) {
             t.addMain(1, 4, 3, 10, 1.5, 0.1666666666666667);
             t.addAllocation(1, 99501, 6, 6, 1, 0);
             t.addAllocation(1, 99502, 4, 4, 0.5, 0.1666666666666667);
             // With the empty transfer out as 0 the limit is 10 + 2 - 0 = 12 against 10 allocated.
             // Unlike an empty operated column, the Null does not silence the rule.
             t.addTransfer(1, 1, 99501, 2);
             t.addTransfer(1, 2, 99502, Variant::null());
         },
         1, {kI6}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        clear();
        c.rows(*this);
        EXPECT_EQ(check(c.period), c.expected);
    }
}

TEST_F(InfantFundingServersTest, AFailureEndsInTheUnexpectedErrorRow) {
    addMain(1, 4, 3, 10, 1, 0);
    // Makes a query of the rules fail in the middle of a validation whose form row is in order to
    // be read.
    conn.execute("DROP TABLE InfantFundingTransfer");
    const QStringList rows = check(1);
    ASSERT_FALSE(rows.isEmpty());
    // Only the last row is checked, since rules that ran before the failure may have left findings
    // ahead of it.
    EXPECT_TRUE(rows.last().startsWith("InfantFunding|A-1|")) << rows.last().toStdString();
}

TEST_F(InfantFundingServersTest, OperatedTotalsFromTheSevereAndNonSevereUnits) {
    // The calculation works on the recordset alone, so no table is filled. The values below follow
    // this column order, with the two SDC inputs ahead of the operated columns they feed.
    auto rows = db::Recordset::fabricate({test::doubleField("InSeSDC1"), test::doubleField("InNSeSDC1"),
                                          test::doubleField("InSeSDC2"), test::doubleField("InNSeSDC2"),
                                          test::doubleField("InOpRs"), test::doubleField("InOpDIS"),
                                          test::doubleField("InOpSDC1"), test::doubleField("InOpSDC2"),
                                          test::doubleField("InOpTotal")});
    // The second row's stale operated columns must not reach its total.
    rows->appendRow({Variant(2.0), Variant(3.0), Variant(1.0), Variant(0.0), Variant(4.0), Variant(5.0),
                     Variant(99.0), Variant(99.0), Variant(0.0)});
    // Same inputs as the first row except for the Null in InOpDIS.
    rows->appendRow({Variant(2.0), Variant(3.0), Variant(1.0), Variant(0.0), Variant(4.0), Variant::null(),
                     Variant(0.0), Variant(0.0), Variant(0.0)});
    // One call computes both rows. In the first, SDC1 is 2 + 3 = 5 and SDC2 is 1 + 0 = 1, and the
    // total is 5 + 1 + 4 + 5 = 15. Had the total been taken before the two parts were replaced,
    // the 99s would have made it 207.
    ASSERT_TRUE(calculation->Calculate("InfantFunding", *rows, nullptr));
    rows->moveFirst();
    EXPECT_EQ(rows->value("InOpSDC1").toDouble(), 5);
    EXPECT_EQ(rows->value("InOpSDC2").toDouble(), 1);
    EXPECT_EQ(rows->value("InOpTotal").toDouble(), 15);
    rows->moveNext();
    EXPECT_EQ(rows->value("InOpSDC1").toDouble(), 5);
    EXPECT_EQ(rows->value("InOpSDC2").toDouble(), 1);
    EXPECT_EQ(rows->value("InOpTotal").toDouble(), 10);   // the empty DIS units count 0
}

}  // namespace
