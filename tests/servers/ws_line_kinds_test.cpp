// The declared kind of every computed worksheet line: every column of every
// worksheet table the server computes has one, and each kind holds a figure
// as it says.

#include "ws_fixture.h"

#include "calculation_server/LineKinds.h"
#include "calculation_server/WorksheetFrame.h"
#include "calculation_server/modCalcRoutines.h"

#include <gtest/gtest.h>

#include <cmath>
#include <iomanip>
#include <set>

namespace pd::test {
namespace {

using srv::calculation::declaredColumns;
using srv::calculation::declaredKind;
using srv::calculation::declaredKinds;
using srv::calculation::Held;
using srv::calculation::holdAs;
using srv::calculation::LineKind;

// The shipped working database with its catalog rows.
class LineKindDeclarationTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        s_dir = std::make_unique<TempDir>();
        buildWorkingDb(s_dir->file("OVMLEA.db"), true);
    }
    static void TearDownTestSuite() { s_dir.reset(); }
    void SetUp() override { conn.open(connectionStringFor(s_dir->file("OVMLEA.db"))); }

    // The columns of a table in the shipped schema, less its keys and its
    // certificate key.
    QStringList computedColumns(const QString& table) {
        db::Recordset rs;
        rs.open(QStringLiteral("SELECT name FROM pragma_table_info(?)"), conn, {Variant(table)});
        QStringList out;
        for (; !rs.EOF(); rs.moveNext()) {
            const QString c = rs.value(QStringLiteral("name")).toString();
            static const QStringList keys = {"FISCAL_YEAR", "PERIOD_ID", "COUNTY_ID", "SCHOOL_DISTRICT_ID",
                                             "SCHOOL_ID",   "ROP",       "CERT_KEY"};
            if (!keys.contains(c.toUpper())) out << c;
        }
        return out;
    }

    db::Connection conn;
    inline static std::unique_ptr<TempDir> s_dir;
};

class LineKindFailureTest : public WorksheetCalcTest {};

// The worksheet tables are those the form catalog marks computed ('S' for a
// kind of LEA) and the schema holds. Each one the server computes declares
// every column once and no column the table lacks; the others are computed
// outside the server (the AB 602 batch, the NPS/LCI report) and are named
// here, so that a worksheet added to the server cannot go undeclared.
TEST_F(LineKindDeclarationTest, EveryColumnOfEveryWorksheetTableTheServerComputesHasOneKind) {
    const QStringList computedElsewhere = {"AB602", "SENPSLCIREPORT", "SENPSLCIESTIMATEREPORT"};
    std::set<QString> dispatched;
    for (const auto& e : srv::calculation::CalculationDispatchTable()) dispatched.insert(QLatin1String(e.tableName));

    db::Recordset forms;
    forms.open(QStringLiteral("SELECT FORM_NAME FROM QTV_TRUV_FORMS WHERE (COE = 'S' OR SCHD = 'S' OR SELPA = 'S') "
                              "AND upper(FORM_NAME) IN (SELECT upper(name) FROM sqlite_master WHERE type = 'table') "
                              "ORDER BY FORM_NAME"),
               conn);
    int walked = 0;
    QStringList declaredTables;
    for (; !forms.EOF(); forms.moveNext()) {
        const QString table = forms.value(QStringLiteral("FORM_NAME")).toString();
        SCOPED_TRACE(table.toStdString());
        if (computedElsewhere.contains(table.toUpper())) {
            EXPECT_FALSE(dispatched.count(table.toUpper())) << "computed by the server: declare its lines";
            continue;
        }
        ASSERT_TRUE(dispatched.count(table.toUpper())) << "a worksheet nothing computes";
        const auto* kinds = declaredKinds(table);
        ASSERT_NE(kinds, nullptr) << "no declaration";
        declaredTables << table.toUpper();
        const QStringList columns = computedColumns(table);
        for (const QString& c : columns) {
            const QByteArray name = c.toLatin1();
            EXPECT_TRUE(declaredKind(*kinds, QLatin1String(name)).has_value()) << c.toStdString() << " has no kind";
        }
        QStringList seen;
        for (const QString& c : declaredColumns(*kinds)) {
            EXPECT_FALSE(seen.contains(c, Qt::CaseInsensitive)) << c.toStdString() << " declared twice";
            seen << c;
            EXPECT_TRUE(columns.contains(c, Qt::CaseInsensitive)) << c.toStdString() << " is no column of the table";
        }
        ++walked;
    }
    EXPECT_EQ(walked, 34);
    // Every declaration is of a worksheet table of the catalog.
    for (const QString& t : srv::calculation::tablesWithDeclaredKinds())
        EXPECT_TRUE(declaredTables.contains(t.toUpper())) << t.toStdString();
}

// A line that a calculation sets without a declared kind fails the
// calculation by name, and nothing after it is stored as computed.
TEST_F(LineKindFailureTest, ALineOfNoDeclaredKindFailsTheCalculation) {
    srv::calculation::SetCalculationProcedureForTest(
        QStringLiteral("CalculateDistMeals"), [](db::Recordset& rows, const srv::ParamCollection*) {
            return srv::calculation::RunCalculation(rows, [](db::Recordset& r) {
                srv::calculation::ws::set(r, "MealsNedy", Variant(2.5));
                srv::calculation::ws::set(r, "CERT_KEY", Variant(1));
            });
        });
    worksheet("DistMeals");
    const bool computed = calculate("DistMeals");
    srv::calculation::SetCalculationProcedureForTest(QStringLiteral("CalculateDistMeals"), {});
    EXPECT_FALSE(computed);
    EXPECT_EQ(server.LastFailure(), QStringLiteral("The worksheet DistMeals sets CERT_KEY, a line of no declared kind."));
    EXPECT_DOUBLE_EQ(number("MealsNedy"), 3.0);   // held as its kind says, before the failure
}

// Each kind on decimal halves and on binary noise: an amount and a caption's
// whole number take a half away from zero, a calculation's own rounding the
// even neighbour, both on the figure's decimal form of 15 digits; an ADA, a
// count, a rate or a factor is kept as computed.
TEST(LineKindHoldTest, EachKindHoldsItsCases) {
    const LineKind amount{Held::Amount}, kept{Held::AsComputed}, whole{Held::WholeAsPrinted};
    auto rounded = [](int places) { return LineKind{Held::Rounded, places}; };
    struct Case {
        LineKind kind;
        double value, held;
    } cases[] = {
        {amount, 130839.225, 130839.23},          // held as 130,839.22499...
        {amount, 4606.094999999999, 4606.10},     // binary noise of 4,606.095
        {amount, -0.125, -0.13},
        {amount, 0.033749999999999995, 0.03},
        {amount, 15.0075, 15.01},
        {amount, 2.675, 2.68},                    // held as 2.67499...
        {kept, 67.925, 67.925},
        {kept, 176.58749999999998, 176.58749999999998},
        {kept, 4606.094999999999, 4606.094999999999},
        {rounded(0), 2.5, 2.0},
        {rounded(0), 3.5, 4.0},
        {rounded(0), -2.5, -2.0},
        {rounded(0), 5176.5, 5176.0},
        {rounded(0), 398489.49999999994, 398490.0},   // 514.18 x 775
        {rounded(0), 2000.4999999, 2000.0},
        {rounded(2), 21610.125, 21610.12},
        {rounded(2), 1.005, 1.0},                 // held as 1.00499...: the decimal half, to the even 1.00
        {rounded(2), 4606.094999999999, 4606.10},
        {rounded(4), 0.21961966, 0.2196},
        {whole, 2.5, 3.0},
        {whole, 4.5, 5.0},
        {whole, -2.5, -3.0},
        {whole, 2710.962, 2711.0},
        {whole, 8211.4, 8211.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << static_cast<int>(c.kind.held) << "/" << c.kind.places << " "
                                        << std::setprecision(17) << c.value);
        const Variant held = holdAs(c.kind, Variant(c.value));
        EXPECT_EQ(held.toDouble(), c.held);
        EXPECT_FALSE(std::signbit(held.toDouble()) && held.toDouble() == 0.0);
    }
    // Null, Empty and a text are held as they are, whatever the kind.
    for (const LineKind& k : {amount, kept, whole, rounded(2)}) {
        EXPECT_TRUE(holdAs(k, Variant::null()).isNull());
        EXPECT_EQ(holdAs(k, Variant(QStringLiteral("Yes"))).toString(), QStringLiteral("Yes"));
    }
}

// The small amount a formula adds before its own rounding carries a half
// upwards while the sum stands more than two units of its last binary place
// above the half: 0.0000001 below 2^28 (268,435,456), 0.000001 below 2^31
// (2,147,483,648). At and above these the sum is taken for the half's own
// binary noise and goes to the even neighbour, as it does on 12 integer digits,
// where the Double cannot hold the amount at all (its step there is 1/65536).
TEST(LineKindHoldTest, ASmallAmountAddedBeforeARoundingCarriesTheHalfWhileTheFigureHoldsIt) {
    auto rounded = [](int places) { return LineKind{Held::Rounded, places}; };
    struct Case {
        double figure, added;
        int places;
        double held;
    } cases[] = {
        {100000000.50, 0.0000001, 0, 100000001.0},
        {200000000.50, 0.0000001, 0, 200000001.0},   // three units above the half
        {300000000.50, 0.0000001, 0, 300000000.0},   // above 2^28: two units, the half
        {100000000.50, 0.000001, 0, 100000001.0},
        {123456788.125, 0.0000001, 2, 123456788.13},
        {1000000000.50, 0.000001, 0, 1000000001.0},
        {1234567890.50, 0.000001, 0, 1234567891.0},
        {2000000000.50, 0.000001, 0, 2000000001.0},
        {4000000000.50, 0.000001, 0, 4000000000.0},  // above 2^31: two units, the half
        {1000000000.125, 0.000001, 2, 1000000000.13},
        {100000000000.50, 0.000001, 0, 100000000000.0},
        {100000000001.50, 0.000001, 0, 100000000002.0},
        {100000000000.50, 0.0, 0, 100000000000.0},   // no amount added: the half to the even neighbour
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << std::setprecision(17) << c.figure << " + " << c.added << " to "
                                        << c.places);
        EXPECT_EQ(holdAs(rounded(c.places), Variant(c.figure + c.added)).toDouble(), c.held);
    }
}

}  // namespace
}  // namespace pd::test
