// Worksheet lines computed from a few cells: quotients, the supplemental
// instruction amounts and the single-cell formulas, each through the engine
// with the worksheet's cells in the cell map.
#include "custfn_fixture.h"

#include <QMap>

using namespace pd;
using custfntest::CustFnTest;

namespace {

// Worksheet cells mapped, one column each, onto the plain worksheet table.
class Sheet {
public:
    // Each reference reads "page:line:column", for example "63:1.3:A"; the line is parsed as a
    // double because some line numbers have a fraction. The constructor only writes the cell map;
    // store() supplies the values.
    explicit Sheet(std::initializer_list<const char*> references) {
        // One counter numbers the columns of both tables, so a page 1 reference must be among the
        // first five of the list: YearSheet ends at C5, CellSheet at C40.
        int n = 0;
        for (const char* ref : references) {
            const QStringList parts = QString::fromLatin1(ref).split(QLatin1Char(':'));
            const bool yearly = parts[0] == QLatin1String("1");
            const QString column = QStringLiteral("C") + QString::number(++n);
            m_columns.insert(QLatin1String(ref), column);
            CellMap::add(yearly ? "YearSheet" : "CellSheet", column, parts[0].toInt(), parts[1].toDouble(),
                         parts[2]);
        }
    }
    // Stores one row holding the given cells (the others empty).
    void store(const QMap<QString, Variant>& values) const {
        // Emptying both tables first leaves exactly one row in each, so no value of an earlier
        // case can leak into the next.
        CellMap::clear();
        QStringList cols, marks;
        // The keys are taken from the session context at the time of the call. After a change of
        // period the row must be stored again, or it stays under the old key.
        db::Params params = {Variant(gParam().ReportYear), Variant(gParam().ReportPeriod), Variant(gParam().CountyID),
                             Variant(gParam().DistrictID)};
        QStringList yearCols, yearMarks;
        db::Params yearParams = {Variant(gParam().ReportYear)};
        for (auto it = values.constBegin(); it != values.constEnd(); ++it) {
            // The key must be spelled exactly as it was given to the constructor. For an unknown
            // one value() returns an empty string, which would leave a gap in the INSERT's column
            // list.
            const QString column = m_columns.value(it.key());
            if (it.key().startsWith(QLatin1String("1:"))) {
                yearCols << column;
                yearMarks << QStringLiteral("?");
                yearParams.push_back(it.value());
            } else {
                // Column, placeholder and parameter are appended together, which keeps the three
                // lists aligned whatever order the map iterates in.
                cols << column;
                marks << QStringLiteral("?");
                params.push_back(it.value());
            }
        }
        // The row is inserted even when no cells are given, so an "all empty" case tests a row of
        // nulls and not a missing row. The school is 0, as the fixture sets it in the context.
        gAdoUtil().Conn().execute(
            QStringLiteral("INSERT INTO CellSheet (FISCAL_YEAR, PERIOD_ID, COUNTY_ID, SCHOOL_DISTRICT_ID, SCHOOL_ID") +
                (cols.isEmpty() ? QString() : QStringLiteral(",") + cols.join(',')) +
                QStringLiteral(") VALUES (?,?,?,?,0") +
                (marks.isEmpty() ? QString() : QStringLiteral(",") + marks.join(',')) + QStringLiteral(")"),
            params);
        gAdoUtil().Conn().execute(QStringLiteral("INSERT INTO YearSheet (FISCAL_YEAR") +
                                      (yearCols.isEmpty() ? QString() : QStringLiteral(",") + yearCols.join(',')) +
                                      QStringLiteral(") VALUES (?") +
                                      (yearMarks.isEmpty() ? QString() : QStringLiteral(",") + yearMarks.join(',')) +
                                      QStringLiteral(")"),
                                  yearParams);
    }

private:
    struct CellMap {
        static void add(const char* table, const QString& column, int page, double line, const QString& col) {
            // Tells the fixture to drop the shared engine metadata before the next evaluation;
            // without it an engine could go on using a cell map that lacks this row.
            CustFnTest::mapChanged() = true;
            gAdoUtil().Conn().execute(
                "INSERT INTO TABLE_INFO (table_name, field_name, Page_No, Line_No, Column_No) VALUES (?,?,?,?,?)",
                {Variant(table), Variant(column), Variant(page), Variant(line), Variant(col)});
        }
        // Only the value rows go. The TABLE_INFO rows stay, so the cases of one sheet share a
        // single metadata load.
        static void clear() {
            gAdoUtil().Conn().execute(QStringLiteral("DELETE FROM CellSheet"));
            gAdoUtil().Conn().execute(QStringLiteral("DELETE FROM YearSheet"));
        }
    };
    // Reference text, such as "35:1:A", to the column that holds its value.
    QMap<QString, QString> m_columns;
};

// One row of worksheet values and the number the token must give for it. Cells of the sheet not
// listed here are stored as null.
struct Case {
    QMap<QString, Variant> cells;
    double expected;
    const char* name;
};

}  // namespace

// Derives from the fixture so that the helper can reach its protected evaluation functions.
class CellTest : public CustFnTest {
protected:
    void expectCases(const Sheet& sheet, const char* token, const std::vector<Case>& cases) {
        for (const Case& c : cases) {
            sheet.store(c.cells);
            EXPECT_DOUBLE_EQ(number(QLatin1String(token)), c.expected) << token << ": " << c.name;
        }
        // The count covers the whole test so far, not just these cases. It matters most where 0 is
        // expected, since a failed evaluation gives an empty value that might otherwise be taken
        // for a 0.
        EXPECT_EQ(exceptionBoxes(), 0) << token;
    }
};

TEST_F(CellTest, QuotientsDivideOnlyByAPositiveDivisor) {
    Sheet sheet({"35:1:A", "35:2:A", "32:4:A", "32:5:A", "32:41:A"});
    expectCases(sheet, "<@DIV_35_1_A>",
                {{{{"35:2:A", Variant(1)}, {"35:1:A", Variant(3)}}, 0.33, "one third, rounded by the engine"},
                 {{{"35:2:A", Variant(-1)}, {"35:1:A", Variant(4)}}, -0.25, "negative numerator"},
                 {{{"35:2:A", Variant(5)}, {"35:1:A", Variant(0)}}, 0, "divisor 0"},
                 {{{"35:2:A", Variant(5)}, {"35:1:A", Variant(-2)}}, 0, "negative divisor"},
                 {{{"35:2:A", Variant(5)}}, 0, "empty divisor"},
                 {{{"35:1:A", Variant(5)}}, 0, "empty numerator"}});
    // The function's own value is not rounded.
    sheet.store({{"35:2:A", Variant(1)}, {"35:1:A", Variant(3)}});
    // raw() calls the dispatcher directly and so skips the engine's rounding. The row is stored
    // again first because the last case left the numerator empty.
    EXPECT_DOUBLE_EQ(raw(QStringLiteral("<@DIV_35_1_A>")).toDouble(), 1.0 / 3.0);
    // Two quotients share a divisor.
    sheet.store({{"32:4:A", Variant(10)}, {"32:41:A", Variant(30)}, {"32:5:A", Variant(4)}});
    EXPECT_DOUBLE_EQ(number(QStringLiteral("<@DIV_32_1_A>")), 2.5);
    EXPECT_DOUBLE_EQ(number(QStringLiteral("<@DIV_32_4_A>")), 7.5);
    // A divisor the cell map lacks reads 0.
    EXPECT_DOUBLE_EQ(number(QStringLiteral("<@DIV_16_1_A>")), 0);
}

TEST_F(CellTest, SupplementalInstructionFloors) {
    Sheet sheet({"17:1:A", "17:2:A", "17:3:A", "17:9:A", "17:16:A", "63:1:A", "63:1.3:A", "63:2:A", "63:3:A", "63:9:A",
                 "63:32:A"});
    // p = 9 x 1 x 2: below, at and above the floor.
    auto county = [](double floor) {
        return QMap<QString, Variant>{
            {"17:9:A", Variant(9)}, {"17:1:A", Variant(1)}, {"17:2:A", Variant(2)}, {"17:3:A", Variant(floor)}};
    };
    // The county form gives the floor only when it exceeds the product of 18, and otherwise 0,
    // even when the two are equal.
    expectCases(sheet, "<@S_17_1_A>", {{county(19), 19, "floor above"}, {county(18), 0, "at the floor"},
                                       {county(10), 0, "above the floor"}, {{}, 0, "all empty"}});
    auto district = [](double floor) {
        return QMap<QString, Variant>{
            {"63:9:A", Variant(9)}, {"63:1:A", Variant(1)}, {"63:2:A", Variant(2)}, {"63:3:A", Variant(floor)}};
    };
    // The district form gives the larger of the two, so a floor of 10 yields the product 18 where
    // the county form yields 0.
    expectCases(sheet, "<@S_63_1_A>", {{district(19), 19, "floor above"}, {district(18), 18, "at the floor"},
                                       {district(10), 18, "above the floor"}, {{}, 0, "all empty"}});
    // The county's second block takes 0.1 as its factor.
    expectCases(sheet, "<@S_17_4_A>",
                {{{{"17:16:A", Variant(100)}, {"17:2:A", Variant(2)}, {"17:3:A", Variant(25)}}, 25, "floor"},
                 {{{"17:16:A", Variant(100)}, {"17:2:A", Variant(2)}, {"17:3:A", Variant(15)}}, 0, "product"}});
    // No floor on line 32.
    expectCases(sheet, "<@S_63_15_A>",
                {{{{"63:32:A", Variant(3)}, {"63:1.3:A", Variant(2)}, {"63:2:A", Variant(1.5)}, {"63:3:A", Variant(100)}},
                  9, "below the floor"}});
}

TEST_F(CellTest, SupplementalInstructionSizeTestsAndTiers) {
    Sheet sheet({"17:4:A", "17:5:A", "17:6:A", "17:7:A", "17:8:A", "17:8.1:A", "17:9:A", "17:12:A", "63:4:A", "63:5:A",
                 "63:15:A", "63:19:A"});
    auto row = [](double size, double hours) {
        return QMap<QString, Variant>{{"17:9:A", Variant(size)}, {"17:4:A", Variant(100)}, {"17:12:A", Variant(hours)},
                                      {"17:5:A", Variant(3)},    {"17:6:A", Variant(2)},   {"17:8.1:A", Variant(10)},
                                      {"17:7:A", Variant(20)},   {"17:8:A", Variant(500)}};
    };
    expectCases(sheet, "<@S_17_2_A>", {{row(100, 7), 21, "size at the threshold"}, {row(99, 7), 0, "below"},
                                       {{}, 0, "all empty: 0 x 0"}});
    // Below the size threshold, exactly one tier pays.
    expectCases(sheet, "<@S_17_31_A>", {{row(99, 10), 20, "hours at the lower bound"}, {row(99, 11), 0, "above it"},
                                        {row(100, 5), 0, "size at the threshold"}});
    // Each bound belongs to the lower tier: 10 hours pay in the first and give 0 here, 20 hours
    // pay 500 here and give 0 in the third.
    expectCases(sheet, "<@S_17_32_A>", {{row(99, 10), 0, "at the lower bound"}, {row(99, 20), 500, "at the upper"},
                                        {row(99, 21), 0, "above the upper"}});
    // 21 hours x 3 = 63, with the same rate cell as the amount for sizes at the threshold.
    expectCases(sheet, "<@S_17_33_A>", {{row(99, 20), 0, "at the upper bound"}, {row(99, 21), 63, "hours x rate"}});
    // The district's second block gives its size when small.
    expectCases(sheet, "<@S_63_7_A>",
                {{{{"63:15:A", Variant(40)}, {"63:4:A", Variant(50)}, {"63:19:A", Variant(6)}, {"63:5:A", Variant(2)}},
                  40, "below the threshold"},
                 {{{"63:15:A", Variant(50)}, {"63:4:A", Variant(50)}, {"63:19:A", Variant(6)}, {"63:5:A", Variant(2)}},
                  12, "at the threshold"}});
}

TEST_F(CellTest, SupplementalInstructionGreatestOfThree) {
    Sheet sheet({"63:20:A", "63:21.1:A", "63:21.2:A", "63:21.3:A"});
    auto row = [](double a, double b, double c, double base) {
        return QMap<QString, Variant>{
            {"63:21.1:A", Variant(a)}, {"63:21.2:A", Variant(b)}, {"63:21.3:A", Variant(c)}, {"63:20:A", Variant(base)}};
    };
    // The result is the greatest of the three lines and the base line. The tie matters because
    // strict comparisons alone would find no winner; in the last row the zeros win over a base of
    // -4.
    expectCases(sheet, "<@S_63_8_A>", {{row(5, 5, 5, 5), 5, "all equal"}, {row(1, 6, 3, 5), 6, "second"},
                                       {row(1, 2, 3, 7), 7, "base line"}, {row(0, 0, 0, -4), 0, "negative base"}});
}

TEST_F(CellTest, SingleCellFormulas) {
    // The page 1 cells lead the list so that they get C1 to C3, which YearSheet has.
    Sheet sheet({"1:5:A", "1:90:A", "1:91:A", "35:3:A", "35:4:A", "2:14:A", "21:38:A", "21:38:B", "21:39:A", "21:39:B",
                 "61:23:A", "61:25:A", "73:16:A", "73:19:A", "73:22:A"});
    // The county of the session chooses the line of form 1.
    sheet.store({{"1:5:A", Variant(0.5)}, {"1:90:A", Variant(0.9)}, {"1:91:A", Variant(0.91)}});
    for (auto [county, expected] : {std::pair{19, 0.9}, std::pair{37, 0.91}, std::pair{1, 0.5}}) {
        gParam().CountyID = county;
        EXPECT_DOUBLE_EQ(number(QStringLiteral("<@S_13_A>")), expected) << county;
    }
    gParam().CountyID = custfntest::kCounty;
    // The bound itself belongs to the lower result: 1.1 gives 1.02, and only a value above it
    // gives 1.1. An empty cell counts as below.
    expectCases(sheet, "<@S_35_1_A>", {{{{"35:3:A", Variant(1.1)}}, 1.02, "exactly 1.1"},
                                       {{{"35:3:A", Variant(1.11)}}, 1.1, "above"},
                                       {{}, 1.02, "empty"}});
    // An empty cell counts as 0, and the result is not held at 0: 0 - 1 = -1.
    expectCases(sheet, "<@S_35_2_A>", {{{}, -1, "empty"}, {{{"35:4:A", Variant(1.5)}}, 0.5, "less one"}});
    expectCases(sheet, "<@S_61_4_A>",
                {{{{"61:23:A", Variant(2000)}, {"61:25:A", Variant(2400)}}, 2400, "both at or below"},
                 {{{"61:23:A", Variant(3000)}, {"61:25:A", Variant(2500)}}, 3000, "line 23"},
                 {{{"61:23:A", Variant(2500)}, {"61:25:A", Variant(3000)}}, 3000, "line 25"},
                 {{{"61:23:A", Variant(3000)}}, 3000, "line 25 empty"}});
    // The values are chosen to tell the sources apart: 7 is form 2's cell, while 1 + 2 + 3 + 4 =
    // 10 is the sum of the four form 21 cells. For the differences, 10 - 15 = -5 and 12 - 15 = -3.
    const QMap<QString, Variant> periods = {{"2:14:A", Variant(7)},   {"21:38:A", Variant(1)}, {"21:38:B", Variant(2)},
                                            {"21:39:A", Variant(3)},  {"21:39:B", Variant(4)}, {"73:16:A", Variant(10)},
                                            {"73:19:A", Variant(12)}, {"73:22:A", Variant(15)}};
    for (auto [p, ada, difference] : {std::tuple{1, 7.0, -5.0}, std::tuple{2, 7.0, -5.0}, std::tuple{3, 10.0, -3.0}}) {
        period(p);
        // Must follow period(p), since the row takes its PERIOD_ID from the context.
        sheet.store(periods);
        EXPECT_DOUBLE_EQ(number(QStringLiteral("<@S_35_4_A>")), ada) << p;
        EXPECT_DOUBLE_EQ(number(QStringLiteral("<@S_73_8_A>")), difference) << p;
    }
    // Covers the evaluations made directly in the loop above, which no expectCases call checks
    // afterwards.
    EXPECT_EQ(exceptionBoxes(), 0);
}
