// Every member of a family reads its own cells and columns: each function is
// evaluated on values that tell its cells apart, against the result its line
// of the family's table gives.
#include "custfn_fixture.h"

#include <QMap>
#include <QRegularExpression>
#include <algorithm>
#include <functional>

using namespace pd;
using custfntest::CustFnTest;
using custfntest::Values;

namespace {

constexpr int kSchool = 6040003;
// Column name endings in span order: kSpans[k - 1] belongs to span k, and a track letter in front
// gives the full column, so track A's span 1 is AKADA. The order must match the order of the lines
// within a track, because the tests pair a name with a line by index alone.
const char* const kSpans[] = {"KADA",     "KClassADA",     "G1to3ADA", "G1to3ClassADA",  "G4to6ADA",
                              "G4to6ClassADA", "G7to8ADA", "G7to8ClassADA", "G9to12ADA", "G9to12ClassADA"};

QString ref(int form, double line, char col = 'A', bool prior = false) {
    return (prior ? QStringLiteral("PP") : QString()) + QString::number(form) + QLatin1Char(':') +
           QString::number(line) + QLatin1Char(':') + QLatin1Char(col);
}

// Numeric columns of a table that are neither key nor day-of-operation columns.
QStringList plainColumns(const char* table) {
    db::Recordset rs;
    rs.open(QStringLiteral("SELECT name, type FROM pragma_table_info(?)"), gAdoUtil().Conn(), {Variant(table)});
    QStringList out;
    // The pattern is anchored at the start only, so it rejects by prefix: AKADA falls to [A-E]K
    // and BG1to3ADA to [A-E]G. Leaving the track columns out keeps a whole-school cell from being
    // mapped onto a column that the tests also fill as a track.
    const QRegularExpression skip(QStringLiteral("^([A-E](NumberOfSchDayMT|K|G)|NumberOfSchDayST|FISCAL_YEAR|PERIOD_ID|"
                                                 "COUNTY_ID|SCHOOL_DISTRICT_ID|SCHOOL_ID|RES_|TYPE|FORM_NO)"));
    for (rs.moveFirst(); !rs.EOF(); rs.moveNext()) {
        const QString name = rs.value(QStringLiteral("name")).toString();
        if (rs.value(QStringLiteral("type")).toString().toUpper() == QLatin1String("DOUBLE") && !skip.match(name).hasMatch())
            out << name;
    }
    return out;
}

}  // namespace

// Adds to the fixture a way to point any cell at any column, so a test decides where a function's
// input comes from.
class MemberTest : public CustFnTest {
protected:
    // Maps a cell onto a column of the table and remembers it.
    void mapCell(const char* table, const QString& reference, const QString& column) {
        const QStringList p = (reference.startsWith(QLatin1String("PP")) ? reference.mid(2) : reference)
                                  .split(QLatin1Char(':'));
        mapChanged() = true;
        exec("INSERT INTO TABLE_INFO (table_name, field_name, Page_No, Line_No, Column_No) VALUES (?,?,?,?,?)",
             {Variant(table), Variant(column), Variant(p[0].toInt()), Variant(p[1].toDouble()), Variant(p[2])});
    }
};

// For each family and each span k, writes rows in which only span k's cells agree with the sum of
// its tracks, and expects the function of that span to pass. It then moves one track by a
// hundredth and expects the same function to fail, so neither a misread cell nor a function that
// always passes gets through.
TEST_F(MemberTest, EveryTrackSumReadsItsOwnSpan) {
    charterSchool(kSchool);
    struct Family {
        const char* table;
        int form;
        int firstDays;
        // True when the table's rows have to be built through blockGrant.
        bool typed;
        // The whole-school cells of span k (1 to 10).
        std::function<QStringList(int)> whole;
    };
    const Family families[] = {
        {"ATT_CS_RL", 41, 38, false,
         [](int k) {
             // Spans 9 and 10 have their whole-school cells in column B, the earlier ones in
             // column A.
             const char col = k <= 8 ? 'A' : 'B';
             // Two cells make up a span: span 3 reads PP41:6:A and PP41:21.03:A, span 10 reads
             // PP41:9.5:B and PP41:21.1:B.
             return QStringList{ref(41, 5 + 0.5 * (k - 1), col, true), ref(41, 21 + k / 100.0, col, true)};
         }},
        {"ATT_CS_BG_EHS", 43, 38, false, [](int k) { return QStringList{ref(43, k, k <= 8 ? 'A' : 'B', true)}; }},
        {"ATT_CS_BG_U", 45, 43, true,
         [](int k) {
             const char col = k <= 8 ? 'A' : 'B';
             return QStringList{ref(45, k, col, true), ref(45, k + 12, col, true)};
         }},
        {"AttCsBgCoe", 49, 16, false,
         [](int k) {
             const double line = (k + 1) / 2 + (k % 2 == 0 ? 0.1 : 0.0);
             // Spans 1 to 8 read the prior period here, while 9 and 10 read the current one; this
             // is the only family whose whole-school cells fall in both rows.
             return QStringList{ref(49, line, 'A', k <= 8)};
         }},
    };
    for (const Family& f : families) {
        const QStringList columns = plainColumns(f.table);
        // Map every whole-school cell onto a column of its own.
        QMap<QString, QString> wholeColumn;
        // Runs on across all ten spans, so no two cells share a column. A family with two cells
        // per span needs 20 plain columns.
        int next = 0;
        for (int k = 1; k <= 10; ++k)
            for (const QString& r : f.whole(k)) {
                // Stops the test before columns.at() would be asked for an index past the end.
                ASSERT_LT(next, columns.size()) << f.table;
                wholeColumn.insert(r, columns.at(next++));
                mapCell(f.table, r, wholeColumn.value(r));
            }
        for (int t = 0; t < 5; ++t)
            for (int k = 1; k <= 10; ++k)
                mapCell(f.table, ref(f.form, f.firstDays + 11 * t + k),
                        QString(QChar('A' + t)) + QLatin1String(kSpans[k - 1]));

        for (int k = 1; k <= 10; ++k) {
            // Clears the rows of the span before, whose values would otherwise stand beside the
            // new ones.
            exec(QStringLiteral("DELETE FROM ") + QLatin1String(f.table));
            // Whole-school values: span k's cells add to 10 * k; all others 1000.
            Values prior = {{"NumberOfSchDayST", Variant(0)}};
            Values annual = {{"NumberOfSchDayST", Variant(0)}, {"ANumberOfSchDayMT", Variant(90)}};
            // Holds the names whose constData() pointers go into prior and annual, so they stay
            // valid until both rows are written. When the vector grows, the QByteArray objects
            // move but their character buffers stay where they are.
            std::vector<QByteArray> keep;
            for (auto it = wholeColumn.constBegin(); it != wholeColumn.constEnd(); ++it) {
                const bool mine = f.whole(k).contains(it.key());
                // Span 4 with two cells gets 20 in each, 40 together; with one cell it gets 40. A
                // cell of another span brings in 1000, which no expected sum can absorb.
                const double v = mine ? 10.0 * k / f.whole(k).size() : 1000.0;
                keep.push_back(it.value().toLatin1());
                (it.key().startsWith(QLatin1String("PP")) ? prior : annual).push_back({keep.back().constData(), Variant(v)});
            }
            // Tracks: span k adds to 10 * k over tracks A to E; other spans 7 each.
            for (int t = 0; t < 5; ++t)
                for (int j = 1; j <= 10; ++j) {
                    keep.push_back((QString(QChar('A' + t)) + QLatin1String(kSpans[j - 1])).toLatin1());
                    // Five tracks of 2 * k make the 10 * k of the whole-school cells. Any other
                    // span adds to 35, which is no multiple of 10 and so matches no span's total.
                    annual.push_back({keep.back().constData(), Variant(j == k ? 2.0 * k : 7.0)});
                }
            // The PP cells belong in the period 2 row and the rest in the period 3 row. Period 3
            // is set last and stays current for the evaluation below.
            period(2);
            put(f.table, f.typed ? blockGrant(1, prior) : prior);
            period(3);
            put(f.table, f.typed ? blockGrant(2, annual) : annual);
            // The function numbers run one ahead of the spans: span 1 is checked by <@S_41_2_A>,
            // span 10 by <@S_41_11_A>.
            const QString token = QStringLiteral("<@S_%1_%2_A>").arg(f.form).arg(k + 1);
            EXPECT_TRUE(truth(token)) << token.toStdString();
            // Raises track E, the last of the five, so the total becomes 10 * k + 0.01. The
            // failure expected next shows both that the fifth track is read and that a hundredth
            // counts.
            exec(QStringLiteral("UPDATE ") + QLatin1String(f.table) + QStringLiteral(" SET E") +
                 QLatin1String(kSpans[k - 1]) + QStringLiteral(" = E") + QLatin1String(kSpans[k - 1]) +
                 QStringLiteral(" + 0.01 WHERE PERIOD_ID = 3"));
            EXPECT_FALSE(truth(token)) << token.toStdString();
        }
    }
    EXPECT_EQ(exceptionBoxes(), 0);
}

// Fills a single track at a time with its days and one span, so the check can only react by
// reading that track's own cells. 400 days must fail and 180 must pass; the exact limit between
// them is not pinned here.
TEST_F(MemberTest, EveryTrackDaysCheckReadsItsOwnTracks) {
    charterSchool(kSchool);
    struct Family {
        const char* table;
        int form;
        int firstDays;
        bool typed;
    };
    for (const Family& f : {Family{"ATT_CS_RL", 41, 38, false}, Family{"ATT_CS_BG_EHS", 43, 38, false},
                            Family{"ATT_CS_BG_U", 45, 43, true}}) {
        // Unlike the mapping for the sums, k starts at 0 here, because the days line of each track
        // is read too.
        for (int t = 0; t < 5; ++t)
            for (int k = 0; k <= 10; ++k)
                mapCell(f.table, ref(f.form, f.firstDays + 11 * t + k),
                        QString(QChar('A' + t)) + (k == 0 ? QStringLiteral("NumberOfSchDayMT") : QLatin1String(kSpans[k - 1])));
        const QString token = QStringLiteral("<@S_%1_111_A>").arg(f.form);
        for (int t = 0; t < 5; ++t) {
            const QByteArray days = (QString(QChar('A' + t)) + QStringLiteral("NumberOfSchDayMT")).toLatin1();
            // Picks a different span for each track: A to E take indexes 0, 3, 6, 9 and 2, the
            // last from 12 % 10.
            const QByteArray ada = (QString(QChar('A' + t)) + QLatin1String(kSpans[(t * 3) % 10])).toLatin1();
            exec(QStringLiteral("DELETE FROM ") + QLatin1String(f.table));
            const Values row = {{days.constData(), Variant(400)}, {ada.constData(), Variant(5.0)}};
            put(f.table, f.typed ? blockGrant(2, row) : row);
            EXPECT_FALSE(truth(token)) << token.toStdString() << " track " << t;
            // Needs no WHERE clause, as the table holds only the row just written.
            exec(QStringLiteral("UPDATE ") + QLatin1String(f.table) + QStringLiteral(" SET ") +
                 QLatin1String(days) + QStringLiteral(" = 180"));
            EXPECT_TRUE(truth(token)) << token.toStdString() << " track " << t;
        }
    }
    EXPECT_EQ(exceptionBoxes(), 0);
}

TEST_F(MemberTest, EveryTaxAndSumLineReadsItsOwnColumn) {
    // Listed in the order of form 14's lines: entry i is the column that <@S_14_(i+1)_A> must
    // read.
    const char* const taxColumns[] = {"Secured", "Unsecured", "HOX", "Subventions", "DistributionTimberYieldTax",
                                      "DistributionPriorYearTax", "ReleasePriorYearTaxImpound",
                                      "PriorYearRestrictedMonie", "SupplementalTax",
                                      "EducationalRevenueAugmentationFund"};
    Values row = {{"RES_COUNTY_ID", Variant(custfntest::kCounty)}, {"TaxType", Variant(0)}, {"RES_SCHOOL_DISTRICT_ID", Variant(1)}};
    for (int i = 0; i < 10; ++i) row.push_back({taxColumns[i], Variant(10.0 * (i + 1) + 0.5)});
    put("Tax", row, false);
    for (int i = 0; i < 10; ++i)
        EXPECT_DOUBLE_EQ(number(QStringLiteral("<@S_14_%1_A>").arg(i + 1)), 10.0 * (i + 1) + 0.5) << taxColumns[i];

    put("BrlSdNschs", {{"TotNSCHSRev", Variant(12.0)}});
    put("BRL_SD_NSHS_ADA", {{"HIGH_ADA_GRADE9TO12", Variant(13.0)}});
    // The last two functions expect the same 13 because both read HIGH_ADA_GRADE9TO12.
    const std::pair<const char*, double> sums[] = {{"<@S_61_3_A>", 12}, {"<@S_62_5_A>", 13}, {"<@S_70_2_A>", 13}};
    for (const auto& [token, expected] : sums) EXPECT_DOUBLE_EQ(number(QLatin1String(token)), expected) << token;
}

TEST_F(MemberTest, EveryWorksheetFormulaReadsItsOwnCells) {
    // Every cell the supplemental instruction and quotient functions read gets a
    // value of its own; the expected results follow the formulas' table.
    const QStringList cells = {
        "14:13:A", "14:16:A", "16:10:A", "16:11:A", "32:4:A",   "32:5:A",   "32:8:A",   "32:7:A",   "32:20:A",
        "32:19:A", "32:41:A", "35:2:A",  "35:1:A",  "35:5:A",   "35:6:A",   "70:1:A",   "70:5:A",   "76:10:A",
        "76:11:A", "17:1:A",  "17:2:A",  "17:3:A",  "17:4:A",   "17:5:A",   "17:6:A",   "17:7:A",   "17:8:A",
        "17:8.1:A", "17:9:A", "17:12:A", "17:13:A", "17:13.1:A", "17:13.2:A", "17:13.3:A", "17:15:A", "17:16:A",
        "17:19:A", "17:20:A", "17:20.1:A", "17:20.2:A", "17:20.3:A", "63:1:A", "63:1.1:A", "63:1.2:A", "63:1.3:A",
        "63:2:A",  "63:3:A",  "63:4:A",  "63:4.1:A", "63:5:A",   "63:6:A",   "63:7:A",   "63:8:A",   "63:8.1:A",
        "63:8.2:A", "63:8.3:A", "63:8.4:A", "63:9:A", "63:12:A", "63:13:A",  "63:13.1:A", "63:13.2:A", "63:13.3:A",
        "63:15:A", "63:16:A", "63:19:A", "63:20:A", "63:21.1:A", "63:21.2:A", "63:21.3:A", "63:22:A", "63:25:A",
        "63:26:A", "63:122.1:A", "63:122.2:A", "63:122.3:A", "63:32:A"};
    // One row of this table feeds every formula, whichever form its cells are on. The five key
    // columns come first, then one W column per cell.
    exec(QStringLiteral("CREATE TABLE WideSheet (FISCAL_YEAR LONG, PERIOD_ID LONG, COUNTY_ID LONG, "
                        "SCHOOL_DISTRICT_ID LONG, SCHOOL_ID LONG)"));
    for (int i = 0; i < cells.size(); ++i) {
        // The index i ties cells[i] to column Wi, and the insert further down relies on the same
        // order.
        exec(QStringLiteral("ALTER TABLE WideSheet ADD COLUMN W%1 DOUBLE").arg(i));
        mapCell("WideSheet", cells[i], QStringLiteral("W%1").arg(i));
    }
    using Get = std::function<double(const char*)>;
    // Pairs a function with its expected result, computed from the cell values without going
    // through the functions under test.
    struct Formula {
        const char* token;
        std::function<double(const Get&)> f;
    };
    // Below the floor the result is the floor. At or above it, the district form gives the product
    // and the other gives 0: with a floor of 10, a product of 8 gives 10 in both, and 12 gives 12
    // or 0.
    auto floorOf = [](double p, double floor, bool district) { return p < floor ? floor : (district ? p : 0.0); };
    auto greatest = [](double a, double b, double c, double d) {
        const double g = std::max({a, b, c});
        return g > d ? g : d;
    };
    // A divisor of zero or less yields 0 instead of a division.
    auto q = [](double n, double d) { return d > 0 ? n / d : 0.0; };
    // Watch the near-twins: below their threshold <@S_63_7_A> and <@S_63_11_A> return the compared
    // cell itself, where the similar formulas return 0.
    const Formula formulas[] = {
        {"<@DIV_14_1_A>", [&](const Get& v) { return q(v("14:13:A"), v("14:16:A")); }},
        {"<@DIV_16_1_A>", [&](const Get& v) { return q(v("16:10:A"), v("16:11:A")); }},
        {"<@DIV_32_1_A>", [&](const Get& v) { return q(v("32:4:A"), v("32:5:A")); }},
        {"<@DIV_32_2_A>", [&](const Get& v) { return q(v("32:8:A"), v("32:7:A")); }},
        {"<@DIV_32_3_A>", [&](const Get& v) { return q(v("32:20:A"), v("32:19:A")); }},
        {"<@DIV_32_4_A>", [&](const Get& v) { return q(v("32:41:A"), v("32:5:A")); }},
        {"<@DIV_35_1_A>", [&](const Get& v) { return q(v("35:2:A"), v("35:1:A")); }},
        {"<@DIV_35_2_A>", [&](const Get& v) { return q(v("35:5:A"), v("35:6:A")); }},
        {"<@DIV_70_1_A>", [&](const Get& v) { return q(v("70:1:A"), v("70:5:A")); }},
        {"<@DIV_76_1_A>", [&](const Get& v) { return q(v("76:10:A"), v("76:11:A")); }},
        {"<@S_17_1_A>", [&](const Get& v) { return floorOf(v("17:9:A") * v("17:1:A") * v("17:2:A"), v("17:3:A"), false); }},
        {"<@S_17_4_A>", [&](const Get& v) { return floorOf(v("17:16:A") * 0.1 * v("17:2:A"), v("17:3:A"), false); }},
        {"<@S_63_1_A>", [&](const Get& v) { return floorOf(v("63:9:A") * v("63:1:A") * v("63:2:A"), v("63:3:A"), true); }},
        {"<@S_63_5_A>", [&](const Get& v) { return floorOf(v("63:16:A") * v("63:1.1:A") * v("63:2:A"), v("63:3:A"), true); }},
        {"<@S_63_9_A>", [&](const Get& v) { return floorOf(v("63:22:A") * v("63:1.2:A") * v("63:2:A"), v("63:3:A"), true); }},
        {"<@S_63_15_A>", [&](const Get& v) { return v("63:32:A") * v("63:1.3:A") * v("63:2:A"); }},
        {"<@S_17_2_A>", [&](const Get& v) { return v("17:9:A") >= v("17:4:A") ? v("17:12:A") * v("17:5:A") : 0; }},
        {"<@S_17_5_A>", [&](const Get& v) { return v("17:15:A") >= v("17:4:A") ? v("17:19:A") * v("17:5:A") : 0; }},
        {"<@S_63_3_A>", [&](const Get& v) { return v("63:9:A") >= v("63:4:A") ? v("63:12:A") * v("63:5:A") : 0; }},
        {"<@S_63_7_A>", [&](const Get& v) { return v("63:15:A") >= v("63:4:A") ? v("63:19:A") * v("63:5:A") : v("63:15:A"); }},
        {"<@S_63_11_A>", [&](const Get& v) { return v("63:22:A") >= v("63:4.1:A") ? v("63:25:A") * v("63:5:A") : v("63:22:A"); }},
        {"<@S_17_3_A>", [&](const Get& v) { return greatest(v("17:13.1:A"), v("17:13.2:A"), v("17:13.3:A"), v("17:13:A")); }},
        {"<@S_17_6_A>", [&](const Get& v) { return greatest(v("17:20.1:A"), v("17:20.2:A"), v("17:20.3:A"), v("17:20:A")); }},
        {"<@S_63_4_A>", [&](const Get& v) { return greatest(v("63:13.1:A"), v("63:13.2:A"), v("63:13.3:A"), v("63:13:A")); }},
        {"<@S_63_8_A>", [&](const Get& v) { return greatest(v("63:21.1:A"), v("63:21.2:A"), v("63:21.3:A"), v("63:20:A")); }},
        {"<@S_63_12_A>", [&](const Get& v) { return greatest(v("63:122.1:A"), v("63:122.2:A"), v("63:122.3:A"), v("63:26:A")); }},
    };
    // Tiers: (S, T, H, L1, R1, L2, F, R3) per triple.
    struct Triple {
        const char* tokens[3];
        const char* cells[8];
    };
    const Triple triples[] = {
        {{"<@S_17_31_A>", "<@S_17_32_A>", "<@S_17_33_A>"},
         {"17:9:A", "17:4:A", "17:12:A", "17:8.1:A", "17:6:A", "17:7:A", "17:8:A", "17:5:A"}},
        {{"<@S_17_61_A>", "<@S_17_62_A>", "<@S_17_63_A>"},
         {"17:15:A", "17:4:A", "17:19:A", "17:8.1:A", "17:6:A", "17:7:A", "17:8:A", "17:5:A"}},
        {{"<@S_63_41_A>", "<@S_63_42_A>", "<@S_63_43_A>"},
         {"63:9:A", "63:4:A", "63:12:A", "63:8.1:A", "63:6:A", "63:7:A", "63:8:A", "63:5:A"}},
        {{"<@S_63_81_A>", "<@S_63_82_A>", "<@S_63_83_A>"},
         {"63:15:A", "63:4:A", "63:19:A", "63:8.1:A", "63:6:A", "63:7:A", "63:8:A", "63:5:A"}},
        {{"<@S_63_121_A>", "<@S_63_122_A>", "<@S_63_123_A>"},
         {"63:22:A", "63:4.1:A", "63:25:A", "63:8.1:A", "63:8.2:A", "63:8.3:A", "63:8.4:A", "63:5:A"}},
    };

    // Several assignments of distinct values, so conditions go both ways.
    for (int seed = 1; seed <= 4; ++seed) {
        QMap<QString, double> values;
        // With seed 1 the first two cells get 3.25 and 10.25. As 7 * seed has no factor in common
        // with 53, the values differ within any run of 53 cells, and the added quarter keeps them
        // above zero, so each quotient has a positive divisor.
        for (int i = 0; i < cells.size(); ++i) values.insert(cells[i], double((i * 7 * seed + 3 * seed) % 53) + 0.25 * seed);
        QStringList cols, marks;
        // The four keys must come first, then the cell values in column order; SCHOOL_ID is the
        // literal 0 in the statement and takes no parameter.
        db::Params params = {Variant(gParam().ReportYear), Variant(gParam().ReportPeriod), Variant(gParam().CountyID),
                             Variant(gParam().DistrictID)};
        for (int i = 0; i < cells.size(); ++i) {
            cols << QStringLiteral("W%1").arg(i);
            marks << QStringLiteral("?");
            params.push_back(Variant(values.value(cells[i])));
        }
        exec(QStringLiteral("DELETE FROM WideSheet"));
        exec(QStringLiteral("INSERT INTO WideSheet (FISCAL_YEAR, PERIOD_ID, COUNTY_ID, SCHOOL_DISTRICT_ID, SCHOOL_ID, ") +
                 cols.join(',') + QStringLiteral(") VALUES (?,?,?,?,0,") + marks.join(',') + QStringLiteral(")"),
             params);
        const Get v = [&](const char* r) { return values.value(QLatin1String(r)); };
        for (const Formula& f : formulas) {
            const double expected = f.f(v);
            // The small tolerance allows for products multiplied in a different order.
            EXPECT_NEAR(raw(QLatin1String(f.token)).toDouble(), expected, 1e-9) << f.token << " seed " << seed;
        }
        for (const Triple& t : triples) {
            const double S = v(t.cells[0]), T = v(t.cells[1]), H = v(t.cells[2]), L1 = v(t.cells[3]),
                         R1 = v(t.cells[4]), L2 = v(t.cells[5]), F = v(t.cells[6]), R3 = v(t.cells[7]);
            const bool small = S < T;
            // The tiers include their upper limit: H equal to L1 is in the first, H equal to L2 in
            // the second. With S at or above T all three are 0. Each tier is worked out by itself,
            // since the generated values may put L1 above L2: with L1 20, L2 5 and H 10, the first
            // and third both apply.
            const double expected[3] = {small && H <= L1 ? H * R1 : 0, small && H > L1 && H <= L2 ? F : 0,
                                        small && H > L2 ? H * R3 : 0};
            for (int i = 0; i < 3; ++i)
                EXPECT_NEAR(raw(QLatin1String(t.tokens[i])).toDouble(), expected[i], 1e-9) << t.tokens[i] << " seed " << seed;
        }
    }
    EXPECT_EQ(exceptionBoxes(), 0);
}
