// The district attendance totals, run through clsCalculate on rows of the real
// ATT_SD table.

#include "servers_fixture.h"

#include "calculation_server/clsCalculate.h"
#include "calculation_server/modCalcRoutines.h"

#include <QFile>
#include <algorithm>
#include <array>
#include <gtest/gtest.h>
#include <map>
#include <set>

using namespace pd;
using namespace pd::srv::calculation;

namespace {

// Which total each input column of the form enters; columns not listed enter none.
enum Total { ElemAda, HighAda, ElemHours, HighHours };
// Indexed by Total, so the order must follow the enum. The base arrays and Case::lessTotals in the
// tests below rely on the same order, so a new total needs an entry at the same place in each.
const char* const kTotalColumn[] = {"ELEM_ADA_TOT", "HIGH_ADA_TOT", "ELEM_SUMMERSCHL_HR_TOT", "HIGH_SUMMERSCHL_HR_TOT"};

// The expected formula of each total. The static map is built on the first call and returned by
// reference, so find() and end() taken from separate calls belong to the same container. The keys
// compare case-sensitively and stay in upper case to match what columns() returns.
const std::map<QString, Total>& membership() {
    static const std::map<QString, Total> m = {
        // Elementary ADA.
        {"ELEM_REGSCHL_KINDER", ElemAda}, {"ELEM_REGSCHL_GRADE1TO3", ElemAda},
        {"ELEM_REGSCHL_GRADE4TO6", ElemAda}, {"ELEM_REGSCHL_GRADE7TO8", ElemAda},
        {"ELEM_REGSCHL_OPP", ElemAda}, {"ELEM_REGSCHL_HOME", ElemAda},
        {"ELEM_SP_EDU_SP_DAY_CLASS", ElemAda}, {"ELEM_SP_EDU_NONPUB_56366", ElemAda},
        {"ELEM_SP_EDU_NONPUB_56836", ElemAda}, {"ELEM_COMM_DAYSCHL", ElemAda},
        {"ELEM_EXT_YEAR_SP_EDU_DAY_CLASS", ElemAda}, {"ELEM_EXT_YEAR_NONPUB_56366", ElemAda},
        {"ELEM_EXT_YEAR_NONPUB_56836", ElemAda},
        // High school ADA, B-1 to B-5.
        {"HIGH_REGSCHL_GRADE9TO12", HighAda}, {"HIGH_REGSCHL_CONT", HighAda},
        {"HIGH_REGSCHL_OPP", HighAda}, {"HIGH_REGSCHL_HOME", HighAda},
        {"HIGH_SP_EDU_SP_DAY_CLASS", HighAda}, {"HIGH_SP_EDU_NONPUB_56366", HighAda},
        {"HIGH_SP_EDU_NONPUB_56836", HighAda}, {"HIGH_COMM_DAYSCHL", HighAda},
        {"HIGH_EXT_YEAR_SP_EDU_DAY_CLASS", HighAda}, {"HIGH_EXT_YEAR_NONPUB_56366", HighAda},
        {"HIGH_EXT_YEAR_NONPUB_56836", HighAda}, {"HIGH_REG_OCCU_ADA", HighAda},
        {"HIGH_ADULT_EDU_CONCURR", HighAda}, {"HIGH_ADULT_EDU_NOT_CONCURR", HighAda},
        {"HIGH_ADULT_STU_18TH_FULL_STUDY", HighAda}, {"HIGH_ADULT_EDU_CORRECTIONAL", HighAda},
        // Elementary hours: C-1 to C-9.
        {"ELEM_SUMMERSCHL_GRADEK12_CORE", ElemHours}, {"ELEM_SUMMERSCHL_GRADE7TO12", ElemHours},
        {"ELEM_SUMMERSCHL_RISK_7TO9", ElemHours}, {"ELEM_SUMMERSCHL_RISK_2TO6", ElemHours},
        {"ELEM_SUMMERSCHL_RISK_2TO6_1", ElemHours}, {"ELEM_SUMMERSCHL_STAR_2TO6", ElemHours},
        {"ELEM_SUMMERSCHL_STAR_2TO6_1", ElemHours}, {"ELEM_SUMMERSCHL_INT_K4", ElemHours},
        {"ELEM_SUMMERSCHL_GRADE7TO8_INT", ElemHours},
        // High school hours: C-1 to C-3.
        {"HIGH_SUMMERSCHL_GRADEK12_CORE", HighHours}, {"HIGH_SUMMERSCHL_GRADE7TO12", HighHours},
        {"HIGH_SUMMERSCHL_RISK_7TO9", HighHours},
    };
    return m;
}

// Upper-case names that are not form inputs. districtRows() uses the set to choose between 99 and
// 1 for a column, and inputs() uses it to drop the totals from the list that columns() gives.
const std::set<QString> kNotInputs = {"FISCAL_YEAR", "PERIOD_ID", "COUNTY_ID", "SCHOOL_DISTRICT_ID", "SCHOOL_ID",
                                      "CERT_KEY", "ELEM_ADA_TOT", "HIGH_ADA_TOT", "ELEM_SUMMERSCHL_HR_TOT",
                                      "HIGH_SUMMERSCHL_HR_TOT"};

// Gives each test its own database file with an empty ATT_SD and its own server object. The
// helpers take the columns from the recordset, so an input column added to the schema is picked up
// by the first test and is expected to enter no total until membership() names it.
class AttSdCalculationTest : public ::testing::Test {
protected:
    void SetUp() override {
        SetConnectionString(QString());  // the totals read no table
        path = tmp.file("attsd.db");
        QFile(path).open(QIODevice::WriteOnly);
        conn.open(test::connectionStringFor(path));
        QFile schema(test::sourceDir() + "/db/schema/200_att_sd.sql");
        ASSERT_TRUE(schema.open(QIODevice::ReadOnly));
        conn.executeScript(QString::fromUtf8(schema.readAll()));
    }

    // count district rows of the table, read as the window reads them; every
    // input column holds 1 and every total a stale 99.
    std::unique_ptr<db::Recordset> districtRows(int count) {
        // Districts are numbered from 61001 and the query below sorts by that number, so row k is
        // district 61000 + k. A second call in one test reuses the same numbers, so the table has
        // to be emptied in between.
        for (int i = 1; i <= count; ++i)
            conn.execute("INSERT INTO ATT_SD (FISCAL_YEAR, PERIOD_ID, COUNTY_ID, SCHOOL_DISTRICT_ID, SCHOOL_ID) "
                         "VALUES (2002, 2, 1, ?, 0)",
                         {Variant(61000 + i)});
        auto rs = std::make_unique<db::Recordset>();
        rs->open("SELECT * FROM ATT_SD ORDER BY SCHOOL_DISTRICT_ID", conn);
        // Ones make a total equal its number of terms, and 99 differs from all four of those
        // counts, so a total that was not written shows up. The values are set in the recordset
        // and not saved, so the table keeps null in its totals.
        for (rs->moveFirst(); !rs->EOF(); rs->moveNext())
            for (const QString& c : columns(*rs)) rs->setValue(c, Variant(kNotInputs.count(c) ? 99.0 : 1.0));
        rs->moveFirst();
        return rs;
    }

    static std::vector<QString> columns(db::Recordset& rs) {
        std::vector<QString> out;
        for (int i = 0; i < rs.fieldCount(); ++i) {
            // Upper case makes the names comparable with kNotInputs and membership(), whose
            // lookups are case-sensitive.
            const QString n = rs.fieldInfo(i).name.toUpper();
            if (n == "FISCAL_YEAR" || n == "PERIOD_ID" || n == "COUNTY_ID" || n == "SCHOOL_DISTRICT_ID" ||
                n == "SCHOOL_ID" || n == "CERT_KEY")
                continue;
            out.push_back(n);
        }
        return out;
    }
    static std::vector<QString> inputs(db::Recordset& rs) {
        std::vector<QString> out;
        for (const QString& c : columns(rs))
            if (!kNotInputs.count(c)) out.push_back(c);
        return out;
    }
    static double num(db::Recordset& rs, const char* column) { return rs.value(column).toDouble(); }

    test::TempDir tmp;
    QString path;
    db::Connection conn;
    clsCalculate server;
};

// All rows are calculated in one call, then each total is compared with its base count, plus 1000
// where membership() puts the raised column in that total. A column that enters the wrong total,
// two totals or none fails on its own row.
TEST_F(AttSdCalculationTest, EachColumnEntersExactlyItsOwnTotalOnItsOwnRow) {
    // Row k raises input column k by 1000 over the all-ones row, so each row
    // shows which totals that one column enters, and that no row sees another.
    auto probe = districtRows(1);
    const std::vector<QString> in = inputs(*probe);
    // Every term of the totals is a column of the table.
    for (const auto& [column, total] : membership())
        ASSERT_NE(std::find(in.begin(), in.end(), column), in.end()) << column.toStdString();
    probe->close();
    // The probe's district 61001 would otherwise still be in the table when districtRows() inserts
    // the same number again.
    conn.execute("DELETE FROM ATT_SD");

    auto rows = districtRows(static_cast<int>(in.size()));
    for (size_t k = 0; k < in.size(); ++k) {
        rows->setAbsolutePosition(static_cast<long>(k + 1));
        rows->setValue(in[k], Variant(1001.0));
    }
    // Parks the caller inside the set, so that a position left at either end by Calculate's walk
    // would be noticed.
    rows->setAbsolutePosition(3);
    ASSERT_TRUE(server.Calculate("ATT_SD", *rows, nullptr));
    EXPECT_EQ(rows->absolutePosition(), 3);

    // With all ones the totals are the term counts: 13, 16, 9 and 3.
    const double base[] = {13, 16, 9, 3};
    for (size_t k = 0; k < in.size(); ++k) {
        rows->setAbsolutePosition(static_cast<long>(k + 1));
        const auto it = membership().find(in[k]);
        for (int t = ElemAda; t <= HighHours; ++t) {
            // Example: on the row that raises HIGH_REGSCHL_CONT the high school ADA total is 15
            // ones plus 1001 = 1016, which is 16 + 1000, while the others stay 13, 9 and 3. For a
            // column outside membership() the iterator is end() and all four totals stay at the
            // base.
            const double expected = base[t] + ((it != membership().end() && it->second == t) ? 1000 : 0);
            EXPECT_EQ(num(*rows, kTotalColumn[t]), expected) << in[k].toStdString() << " -> " << kTotalColumn[t];
        }
    }
}

TEST_F(AttSdCalculationTest, WorkedRowsAreSummedAsStoredWithoutRounding) {
    auto rows = districtRows(2);
    // Row 1: a district with every A, B and C line filled.
    const std::pair<const char*, double> filled[] = {
        {"Elem_RegSchl_Kinder", 120.25}, {"Elem_RegSchl_Grade1to3", 410.5}, {"Elem_RegSchl_Grade4to6", 395.75},
        {"Elem_RegSchl_Grade7to8", 260}, {"Elem_RegSchl_Opp", 3.5}, {"Elem_RegSchl_Home", 1.25},
        {"Elem_Sp_Edu_Sp_Day_Class", 22}, {"Elem_SP_Edu_NonPub_56366", 2.5}, {"Elem_SP_Edu_NonPub_56836", 0.75},
        {"Elem_Comm_DaySchl", 6}, {"Elem_Ext_Year_Sp_Edu_Day_Class", 4.25}, {"Elem_Ext_Year_NonPub_56366", 0.5},
        {"Elem_Ext_Year_NonPub_56836", 0.25},
        {"Elem_RegSchl_Grade9to12", 5000}, {"Elem_Reg_Occu_Ada", 5000}, {"Elem_Adult_Edu_Correctional", 5000},
        {"High_RegSchl_Grade9to12", 880.5}, {"High_RegSchl_Cont", 45.25}, {"High_RegSchl_Opp", 7},
        {"High_RegSchl_Home", 2.75}, {"High_SP_Edu_Sp_Day_Class", 30}, {"High_SP_Edu_NonPub_56366", 1.5},
        {"High_SP_Edu_NonPub_56836", 0.5}, {"High_Comm_DaySchl", 12.25}, {"High_Adult_Edu_Concurr", 15},
        {"High_Adult_Edu_Not_Concurr", 40.5}, {"High_Adult_Stu_18th_Full_Study", 3},
        {"High_Adult_Edu_Correctional", 8.75}, {"High_Reg_Occu_Ada", 60}, {"High_Ext_Year_Sp_Edu_Day_Class", 5.5},
        {"High_Ext_Year_NonPub_56366", 1}, {"High_Ext_Year_NonPub_56836", 0.25},
        {"High_RegSchl_Kinder", 7000}, {"High_RegSchl_Grade7to8", 7000},
        {"Elem_SummerSchl_GradeK12_Core", 1200}, {"Elem_SummerSchl_Grade7to12", 340},
        {"Elem_SummerSchl_Risk_7to9", 95}, {"Elem_SummerSchl_Risk_2to6", 410}, {"Elem_SummerSchl_Star_2to6", 220},
        {"Elem_SummerSchl_Int_K4", 150}, {"Elem_SummerSchl_Grade7to8_Int", 80},
        {"Elem_SummerSchl_Risk_2to6_1", 130}, {"Elem_SummerSchl_Star_2to6_1", 75},
        {"High_SummerSchl_GradeK12_Core", 0.1}, {"High_SummerSchl_Grade7to12", 0.2},
        {"High_SummerSchl_Risk_7to9", 0.3},
        // High school boxes of C-4 to C-9 hold values but enter no total.
        {"High_SummerSchl_Risk_2to6", 900}, {"High_SummerSchl_Star_2to6", 900}, {"High_SummerSchl_Int_K4", 900},
        {"High_SummerSchl_Grade7to8_Int", 900}, {"High_SummerSchl_Risk_2to6_1", 900},
        {"High_SummerSchl_Star_2to6_1", 900},
    };
    // The names are mixed case here and upper case in kTotalColumn, and both are used on rows of
    // the same table, so the recordset's column lookup has to ignore case.
    for (const auto& [column, value] : filled) rows->setValue(column, Variant(value));
    // Row 2 keeps its ones, apart from a third of an ADA that no rounding may touch.
    rows->moveNext();
    rows->setValue("Elem_RegSchl_Kinder", Variant(1.0 / 3.0));
    rows->moveFirst();

    // The table name is given in mixed, upper or lower case across these tests, so Calculate must
    // match it without regard to case.
    ASSERT_TRUE(server.Calculate("Att_Sd", *rows, nullptr));
    EXPECT_EQ(rows->absolutePosition(), 1);
    // These amounts are multiples of a quarter, which doubles hold exactly, so the sum can be
    // compared with EXPECT_EQ. The 5000 and 7000 entries sit in columns outside the formulas and
    // would push a total far off if they were summed.
    EXPECT_EQ(num(*rows, "Elem_ADA_Tot"), 1227.5);
    EXPECT_EQ(num(*rows, "High_ADA_Tot"), 1113.75);
    EXPECT_EQ(num(*rows, "Elem_SummerSchl_Hr_Tot"), 2700);
    // Left to right as stored: (0.1 + 0.2) + 0.3, not 0.6.
    EXPECT_EQ(num(*rows, "High_SummerSchl_Hr_Tot"), 0.1 + 0.2 + 0.3);
    // As doubles, the left-to-right sum is 0.6000000000000001. Rounding the total, or adding 0.2
    // and 0.3 first, gives 0.6 and fails here.
    EXPECT_NE(num(*rows, "High_SummerSchl_Hr_Tot"), 0.6);
    rows->moveNext();
    // Kindergarten is the first term, so the expected value adds twelve ones to a third in that
    // order. Each addition may round, so writing 12 + 1.0 / 3.0 could differ in the last bit.
    EXPECT_EQ(num(*rows, "Elem_ADA_Tot"), 1.0 / 3.0 + 1 + 1 + 1 + 1 + 1 + 1 + 1 + 1 + 1 + 1 + 1 + 1);
    EXPECT_EQ(num(*rows, "High_ADA_Tot"), 16);

    // The totals are the caller's to save: the database rows are untouched.
    EXPECT_TRUE(conn.scalar("SELECT COUNT(*) FROM ATT_SD WHERE ELEM_ADA_TOT IS NOT NULL").toLong() == 0);
}

// One column is null on each row, and all rows are calculated in one call. The null must leave its
// total a number instead of making it null, and must not reach the other totals.
TEST_F(AttSdCalculationTest, ANullTermCountsZeroInOnlyItsOwnTotal) {
    struct Case {
        const char* nullColumn;
        std::array<bool, 4> lessTotals;  // ElemAda, HighAda, ElemHours, HighHours: the term's value missing
    };
    const Case cases[] = {
        {"Elem_Comm_DaySchl", {true, false, false, false}},
        {"Elem_Ext_Year_NonPub_56836", {true, false, false, false}},
        {"High_RegSchl_Grade9to12", {false, true, false, false}},
        {"High_Reg_Occu_Ada", {false, true, false, false}},
        {"Elem_SummerSchl_Star_2to6_1", {false, false, true, false}},
        {"High_SummerSchl_Risk_7to9", {false, false, false, true}},
        // Columns outside every total change nothing.
        {"High_RegSchl_Kinder", {false, false, false, false}},
        {"Elem_Reg_Occu_Ada", {false, false, false, false}},
        {"High_SummerSchl_Int_K4", {false, false, false, false}},
        {"Elem_Ada_Ind_Study", {false, false, false, false}},
    };
    const int n = static_cast<int>(std::size(cases));
    auto rows = districtRows(n);
    for (int i = 0; i < n; ++i) {
        rows->setAbsolutePosition(i + 1);
        rows->setValue(cases[i].nullColumn, Variant::null());
    }
    rows->setAbsolutePosition(n);
    ASSERT_TRUE(server.Calculate("att_sd", *rows, nullptr));
    EXPECT_EQ(rows->absolutePosition(), n);
    const double base[] = {13, 16, 9, 3};
    for (int i = 0; i < n; ++i) {
        rows->setAbsolutePosition(i + 1);
        for (int t = ElemAda; t <= HighHours; ++t) {
            const Variant v = rows->value(kTotalColumn[t]);
            ASSERT_FALSE(v.isNull()) << cases[i].nullColumn << " -> " << kTotalColumn[t];   // the stale 99 is gone
            if (cases[i].lessTotals[t]) {
                // Example: with Elem_Comm_DaySchl null the elementary ADA total is 12 ones, below
                // 13. A leftover 99 would fail here as well.
                EXPECT_LT(v.toDouble(), base[t]) << cases[i].nullColumn << " -> " << kTotalColumn[t];
            } else {
                EXPECT_EQ(v.toDouble(), base[t]) << cases[i].nullColumn << " -> " << kTotalColumn[t];
            }
        }
    }
}

// Totals are written row by row and, within a row, one after another, and a failure does not undo
// them. A caller that gets false therefore holds a recordset that may be partly calculated.
TEST_F(AttSdCalculationTest, AFailureAnswersFalseAndKeepsWhatWasAssigned) {
    // Rows whose High_Reg_Occu_Ada column holds text: the third row's text is
    // no number, so its high school total cannot be summed.
    auto source = districtRows(1);
    std::vector<db::FieldInfo> fields;
    for (int i = 0; i < source->fieldCount(); ++i) {
        db::FieldInfo f = source->fieldInfo(i);
        if (f.name.compare("HIGH_REG_OCCU_ADA", Qt::CaseInsensitive) == 0) f = test::textField("HIGH_REG_OCCU_ADA", 20);
        fields.push_back(f);
    }
    auto rows = db::Recordset::fabricate(fields);
    for (int r = 1; r <= 4; ++r) {
        rows->appendRow({Variant(2002), Variant(2), Variant(1), Variant(61000 + r), Variant(0)});
        for (const QString& c : columns(*rows)) rows->setValue(c, Variant(kNotInputs.count(c) ? 99.0 : 1.0));
        // Text that reads as a number is still summed: rows 1 and 2 hold "1" here and reach the
        // full 16.
        rows->setValue("HIGH_REG_OCCU_ADA", Variant(r == 3 ? "n/a" : "1"));
    }
    rows->setAbsolutePosition(4);
    EXPECT_FALSE(server.Calculate("ATT_SD", *rows, nullptr));
    EXPECT_EQ(rows->absolutePosition(), 4);

    const std::array<double, 4> done = {13, 16, 9, 3}, untouched = {99, 99, 99, 99};
    // Row 3 has its elementary ADA total because that one is assigned first; the high school ADA
    // sum then fails and the two hour totals are not reached. Row 4 comes after the failure and
    // keeps its 99s, although it was the caller's current row.
    const std::array<double, 4> expected[] = {done, done, {13, 99, 99, 99}, untouched};
    for (int r = 0; r < 4; ++r) {
        rows->setAbsolutePosition(r + 1);
        for (int t = ElemAda; t <= HighHours; ++t)
            EXPECT_EQ(num(*rows, kTotalColumn[t]), expected[r][t]) << "row " << r + 1 << " " << kTotalColumn[t];
    }

    // A row set without a column the totals read fails on its first row.
    auto narrow = test::formRows(3);
    narrow->setAbsolutePosition(2);
    EXPECT_FALSE(server.Calculate("ATT_SD", *narrow, nullptr));
    EXPECT_EQ(narrow->absolutePosition(), 2);

    // No rows: nothing to compute.
    auto none = test::formRows(0);
    // With no row to visit, the missing columns do not matter, so the answer is true.
    EXPECT_TRUE(server.Calculate("ATT_SD", *none, nullptr));
}

}  // namespace
