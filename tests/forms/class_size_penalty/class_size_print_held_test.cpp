// The class size penalty printout over rows whose numbers hold decimals
// beyond the masks of their boxes: every stored value and every figure of
// stored values prints as the program's one display rule shows it, the
// roundings the form makes (the modified excess, the averages) stay, and
// each printed total adds up from the printed lines above it.
#include "class_size_fixture.h"

#include "platform/report/Report.h"
#include "platform/runtime/HeldDisplay.h"
#include "printing/FormReport.h"
#include "printing/ReportCatalog.h"

#include <QApplication>
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <vector>

using namespace pd;

namespace {

// As a box of the form shows a stored value.
QString held(double v, const char* mask = "#,##0") {
    return vb::formatHeld(Variant(v), QString::fromLatin1(mask), {.maxDecimals = vb::kBoxDecimals});
}

const QString kMarks(7, u'*');

class ClassSizePrintHeldTest : public test::ClassSizeDistrictTest {
protected:
    using Row = ClassRow;

    // Prints the district's form over the rows; each run-time label's words
    // as drawn on the page (no-break spaces read as blanks).
    std::map<QString, QStringList> print(const std::vector<Row>& rows) {
        conn().execute("DELETE FROM BRL_SD_CSP_NEW WHERE SCHOOL_DISTRICT_ID = 99203");
        addRows(rows);
        std::unique_ptr<FormReport> rpt = GetReport("BRL_SD_CSP_NEW");
        db::Recordset keys;
        keys.open("SELECT DISTINCT SCHOOL_DISTRICT_ID, PERIOD_ID, FISCAL_YEAR, COUNTY_ID, SCHOOL_ID FROM BRL_SD_CSP_NEW "
                  "WHERE FISCAL_YEAR = 2002 AND COUNTY_ID = 99 AND PERIOD_ID = 2 AND SCHOOL_DISTRICT_ID = 99203 AND "
                  "SCHOOL_ID = 0",
                  conn());
        rpt->bind(keys);
        rpt->layout().renderToPdf(dir.path() + "/held.pdf");
        std::map<QString, QString> drawn;
        for (const report::DrawnText& t : rpt->layout().lastRender()) drawn[t.control] += t.text + u' ';
        std::map<QString, QStringList> words;
        for (const char* name : {"lblKinderFull", "lblKinderFullTotal", "lblKinderLess", "lblKinderLessTotal",
                                 "lblKinderComp", "lblGradeFull", "lblGradeFullTotal", "lblGradeLess",
                                 "lblGradeLessTotal", "lblGradeComp", "lblGrade48comp"}) {
            QString t = drawn[name];
            t.replace(QChar(0xA0), u' ');
            words[name] = t.simplified().split(u' ', Qt::SkipEmptyParts);
        }
        return words;
    }
};

double number(const QString& t) {
    QString s = t;
    s.remove(u',');
    return s.toDouble();
}

// The sum of every n-th word from the first (column i of lines of n words),
// marks left out.
double columnSum(const QStringList& words, int n, int i) {
    double sum = 0;
    for (int w = i; w < words.size(); w += n)
        if (!words.at(w).startsWith(u'*')) sum += number(words.at(w));
    return sum;
}

TEST_F(ClassSizePrintHeldTest, StoredValuesPrintAsTheyShowAndTotalsAddUpFromTheirLines) {
    struct Case {
        const char* name;
        std::vector<Row> rows;
        std::map<QString, QStringList> expected;   // the words of these labels
    };
    const std::vector<Case> cases = {
        {"classes holding a half, kindergarten full period",
         {{"K", 0, 34, 2.5, 1}, {"K", 0, 40, 1.25, 1}},
         {{"lblKinderFull", {held(34), held(2.5), held(85), held(82.5), held(2.5),   //
                             held(40), held(1.25), held(50), held(41.25), held(8.75)}},
          {"lblKinderFullTotal", {"Total", held(3.75), held(135), held(123.75), held(11.25)}},
          // 3.75 classes, 135 pupils, 36.0 a class, the excess 11.25 taken to one decimal.
          {"lblKinderComp", {held(3.75), held(135), "36.0", held(11.3)}}}},
        {"averages holding a decimal, grades 1-3 full period",
         {{"O", 0, 31.5, 2, 1}, {"O", 0, 30.5, 1, 1}, {"O", 0, 29.5, 4, 1}},
         {{"lblGradeFull", {held(29.5), held(4), held(118), kMarks, kMarks,    //
                            held(30.5), held(1), held(30.5), held(30), held(0.5),   //
                            held(31.5), held(2), held(63), held(60), held(3)}},
          {"lblGradeFullTotal", {"Total", held(7), held(211.5), held(90), held(3.5)}},
          {"lblGradeComp", {held(7), held(211.5), "30.2", held(3.5)}}}},
        {"fractions with a third decimal, kindergarten less than full period",
         // (40 - 33) x 1 x 0.555 = 3.885: 3.89 taken to one decimal, a whole 4.
         {{"K", 1, 40, 1, 0.555}, {"K", 1, 35.5, 2, 0.5}},
         {{"lblKinderLess", {held(35.5), held(2), "33", held(5), held(0.5, "0.00"), "3",   //
                             held(40), held(1), "33", held(7), held(0.555, "0.00"), "4"}},
          {"lblKinderLessTotal", {"Total", held(3), held(12), held(1.055, "#,##0.00"), "7"}},
          // Pupils counted from the printed numbers: 35.5 x 2 + 40.
          {"lblKinderComp", {held(3), held(111), "37.0", "7"}}}},
        {"grades 1-3 less than full period, an excess holding a half",
         // (35.5 - 30) x 3 x 0.5 = 8.25: the whole number 8.
         {{"O", 1, 35.5, 3, 0.5}},
         {{"lblGradeLess", {held(35.5), held(3), "30", held(16.5), held(0.5, "0.00"), "8"}},
          {"lblGradeLessTotal", {"Total", held(3), held(16.5), held(0.5, "#,##0.00"), "8"}},
          {"lblGradeComp", {held(3), held(106.5), "35.5", "8"}}}},
        {"grades 4-8 pupils and teachers beyond their boxes' decimals",
         {{"F", 0, 300.5, 0, 12.25}},
         // 300.5 / 12.25 = 24.53: pupils per teacher taken to one decimal.
         {{"lblGrade48comp", {held(300.5), held(12.25, "#,##0.0"), "24.5"}}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::map<QString, QStringList> words = print(c.rows);
        for (const auto& [label, expected] : c.expected) EXPECT_EQ(words.at(label), expected) << label.toStdString();

        // Each total against the printed lines above it, and lines 12, 13 and
        // 15 against the printed totals.
        for (const char* g : {"Kinder", "Grade"}) {
            const QString p = "lbl" + QString::fromLatin1(g);
            const QStringList full = words.at(p + "Full"), fullTotal = words.at(p + "FullTotal");
            const QStringList less = words.at(p + "Less"), lessTotal = words.at(p + "LessTotal");
            const QStringList comp = words.at(p + "Comp");
            if (!full.isEmpty()) {
                for (int i = 1; i <= 4; ++i)
                    EXPECT_NEAR(number(fullTotal.at(i)), columnSum(full, 5, i), 1e-9) << g << " full column " << i;
            }
            double lessPupils = 0;
            if (!less.isEmpty()) {
                EXPECT_NEAR(number(lessTotal.at(1)), columnSum(less, 6, 1), 1e-9) << g << " less classes";
                EXPECT_NEAR(number(lessTotal.at(2)), columnSum(less, 6, 3), 1e-9) << g << " less excess";
                EXPECT_NEAR(number(lessTotal.at(4)), columnSum(less, 6, 5), 1e-9) << g << " modified excess";
                for (int w = 0; w + 1 < less.size(); w += 6) lessPupils += number(less.at(w)) * number(less.at(w + 1));
            }
            auto total = [](const QStringList& t, int i) { return t.at(i).startsWith(u'*') ? 0.0 : number(t.at(i)); };
            EXPECT_NEAR(number(comp.at(0)), total(fullTotal, 1) + total(lessTotal, 1), 1e-9) << g << " line 12";
            EXPECT_NEAR(number(comp.at(1)), total(fullTotal, 2) + lessPupils, 1e-9) << g << " line 13";
            // Line 15 adds (5) and (11), taken to one decimal.
            const double excess = total(fullTotal, 4) + total(lessTotal, 4);
            EXPECT_NEAR(number(comp.at(3)), std::floor(excess * 10 + 0.5) / 10, 1e-9) << g << " line 15";
        }
    }
}

}  // namespace
