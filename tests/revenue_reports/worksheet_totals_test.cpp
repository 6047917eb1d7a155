// Every total a worksheet prints adds the lines it prints, over random
// databases: the demo county's attendance, block grant and state parameter
// figures are drawn at random (with cents, hours with halves), the district
// and county revenue-limit batches compute every worksheet, the district
// revenue limit and the worksheets around it are computed as a client of the
// calculation server computes them, and each
// worksheet's printout is read back. A line whose caption names a sum or a
// difference of other lines ("(A-3 + A-5 + A-14)", "(Line B-6 plus B-8)",
// "(A-8 - A-18)") must print that sum of the printed lines: exactly where the
// lines say they are rounded or print the decimals they hold, within half a
// cent a term where they are money printed in cents.

#include "RevenueBatches.h"
#include "TestSupport.h"

#include "calculation_server/clsCalculate.h"

#include "foundation/Globals.h"
#include "foundation/clsGlobalParam.h"
#include "foundation/clsMyAdoUtils.h"
#include "platform/db/Recordset.h"
#include "platform/report/Report.h"
#include "platform/runtime/ShownNumber.h"
#include "platform/ui/MsgBox.h"
#include "revenue_reports/WorksheetLayouts.h"
#include "revenue_reports/mPrintRevReport.h"

#include <QHash>
#include <QRegularExpression>
#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <random>

using namespace pd;
using namespace pd::test;
using revreport::WorksheetLayoutDecl;
using revreport::WorksheetLineDecl;

namespace {

constexpr int kYear = 2002, kPeriod = 1, kCounty = 99, kCountyOffice = 10991;
const int kDistricts[] = {99201, 99202, 99203};

db::Connection& db() { return gAdoUtil().Conn(); }

bool roundedCaption(const QString& caption) {
    static const QRegularExpression rounded(QStringLiteral("\\bround(ed)? to\\b"),
                                            QRegularExpression::CaseInsensitiveOption);
    return rounded.match(caption).hasMatch();
}

// The lines a caption's formula adds (+1) and subtracts (-1), in its first
// parenthesis that is one: "(A-3 + A-5 + A-14)", "(Line B-6 plus B-8)",
// "(Sum of Lines A-2, A-3 and A-4)", "(Line A-1 minus Line A-5)", "Sum (A-1 -
// A-11)" (a range). Nothing for a formula that multiplies, divides or chooses.
std::optional<std::vector<std::pair<int, QString>>> sumOf(const QString& caption) {
    static const QRegularExpression group(QStringLiteral("\\(([^()]*)"));
    static const QRegularExpression ref(QStringLiteral("([A-Z])\\s*-\\s*(\\d+)"));
    for (auto it = group.globalMatch(caption); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        QString f = m.captured(1);
        const bool list = f.contains(QRegularExpression(QStringLiteral("\\bSum of Lines?\\b"),
                                                        QRegularExpression::CaseInsensitiveOption));
        f.replace(QRegularExpression(QStringLiteral("\\bSum of\\b"), QRegularExpression::CaseInsensitiveOption), "");
        f.replace(QRegularExpression(QStringLiteral("\\bLines?\\b"), QRegularExpression::CaseInsensitiveOption), "");
        f.replace(QRegularExpression(QStringLiteral("\\bplus\\b"), QRegularExpression::CaseInsensitiveOption), "+");
        f.replace(QRegularExpression(QStringLiteral("\\bminus\\b"), QRegularExpression::CaseInsensitiveOption), "-");
        if (list) f.replace(QRegularExpression(QStringLiteral(",|\\band\\b")), " + ");
        f.replace(ref, QStringLiteral("\\1-\\2"));
        // Operators stand apart from the line labels ("A-9 +A-11+ A-13").
        f.replace(QRegularExpression(QStringLiteral("\\+")), " + ");
        f.replace(QRegularExpression(QStringLiteral("(?<![A-Z])-|-(?!\\d)")), " - ");
        std::vector<std::pair<int, QString>> terms;
        int sign = 1;
        bool expectTerm = true, ok = true;
        for (const QString& token : f.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts)) {
            if (expectTerm && QRegularExpression(QStringLiteral("^[A-Z]-\\d+$")).match(token).hasMatch()) {
                terms.emplace_back(sign, token);
                expectTerm = false;
            } else if (!expectTerm && (token == "+" || token == "-")) {
                sign = token == "+" ? 1 : -1;
                expectTerm = true;
            } else {
                ok = false;
                break;
            }
        }
        if (!ok || expectTerm || terms.size() < 2) continue;
        // "Sum (A-1 - A-11)": the lines from the first to the last.
        if (caption.left(m.capturedStart()).trimmed().endsWith(QLatin1String("Sum")) && terms.size() == 2 &&
            terms[1].first < 0 && terms[0].second.at(0) == terms[1].second.at(0)) {
            const QChar letter = terms[0].second.at(0);
            const int from = terms[0].second.mid(2).toInt(), to = terms[1].second.mid(2).toInt();
            terms.clear();
            for (int n = from; n <= to; ++n) terms.emplace_back(1, QStringLiteral("%1-%2").arg(letter).arg(n));
        }
        return terms;
    }
    return std::nullopt;
}

// The control that prints a declared line's value.
QString valueControl(const WorksheetLineDecl& line) {
    if (line.valueName) return QString::fromLatin1(line.valueName);
    const QStringList columns = QString::fromLatin1(line.columns).split(',');
    return QStringLiteral("txt") + columns.back();
}

struct Checked {
    QStringList faults;
    int totals = 0;   // the totals added up
};

// Adds up every total of a printout whose caption names a sum of its lines.
void checkTotals(const WorksheetLayoutDecl& d, const report::Report& layout, Checked* out) {
    // Line label -> its declaration; labels printed twice on one worksheet name no line.
    QHash<QString, const WorksheetLineDecl*> lines;
    QSet<QString> twice;
    for (const revreport::WorksheetSectionDecl& s : d.sections)
        for (const WorksheetLineDecl& l : s.lines) {
            if (!*l.line || l.kind == WorksheetLineDecl::Kind::Heading) continue;
            const QString label = QString::fromUtf8(l.line);
            if (lines.contains(label)) twice.insert(label);
            lines.insert(label, &l);
        }
    // Each control's printed texts, one for each block (row) it printed in.
    QHash<QString, QStringList> texts;
    for (const report::DrawnText& t : layout.lastRender()) texts[t.control.toUpper()] << t.text;
    const auto printed = [&](const WorksheetLineDecl& l, int row, double* v, double* slack) {
        const QStringList& all = texts.value(valueControl(l).toUpper());
        if (row >= all.size() || !vb::shownNumber(all.at(row), v)) return false;
        // Rounded and held lines print what they hold; money is within half a cent.
        *slack = l.amount.money && !roundedCaption(QString::fromUtf8(l.caption)) ? 0.005 : 1e-8;
        return true;
    };
    for (auto it = lines.cbegin(); it != lines.cend(); ++it) {
        const WorksheetLineDecl& total = *it.value();
        if (twice.contains(it.key()) || total.hidden) continue;
        const auto terms = sumOf(QString::fromUtf8(total.caption));
        if (!terms) continue;
        bool known = true;
        for (const auto& [sign, label] : *terms) known = known && lines.contains(label) && !twice.contains(label);
        if (!known) continue;
        const int rows = int(texts.value(valueControl(total).toUpper()).size());
        for (int row = 0; row < rows; ++row) {
            double sum = 0, slack = 0, v = 0, s = 0;
            bool all = printed(total, row, &v, &slack);
            QStringList shown;
            for (const auto& [sign, label] : *terms) {
                double t = 0, ts = 0;
                if (!printed(*lines.value(label), row, &t, &ts)) {
                    all = false;
                    break;
                }
                sum += sign * t;
                s += ts;
                shown << QStringLiteral("%1 %2 %3").arg(sign > 0 ? "+" : "-", label,
                                                        texts.value(valueControl(*lines.value(label)).toUpper()).at(row));
            }
            if (!all) continue;
            ++out->totals;
            if (std::fabs(v - sum) > slack + s + 1e-9)
                out->faults << QStringLiteral("%1 %2 printed \"%3\" over %4")
                                   .arg(QString::fromLatin1(d.layout), it.key(),
                                        texts.value(valueControl(total).toUpper()).at(row), shown.join(' '));
        }
    }
}

class WorksheetTotalsTest : public ::testing::Test {
protected:
    void SetUp() override {
        ui::MsgBoxScript::clear();
        openProgramSession(dir.path(), true);
        clsGlobalParam& g = gParam();
        g.ReportYear = kYear;
        g.ReportPeriod = kPeriod;
        g.CountyID = kCounty;
        g.CountyName = "Demo County";
        g.DistrictID = kCountyOffice;
        g.LogonUserGroup = g.UserGroup = 2;
        gVersionText = "2.05";
        setRevReportOutput([this](FormReport& rpt, bool) {
            rpt.layout().renderToPdf(dir.file(QStringLiteral("worksheet.pdf")));
            last = &rpt.layout();
            const WorksheetLayoutDecl* d = revreport::worksheetLayout(rpt.Name.toLatin1().constData());
            if (d) checkTotals(*d, rpt.layout(), &checked);
            printedLayouts.insert(rpt.Name);
        });
    }
    void TearDown() override {
        setRevReportOutput({});
        destroyGlobalAdoUtil();
        destroyGlobalParam();
        ui::MsgBoxScript::clear();
    }

    // Every number an input row holds, drawn anew: ADA and amounts with
    // cents, hours with halves, so that products hold decimals.
    void randomize(std::mt19937& rng) {
        std::uniform_int_distribution<int> cents(0, 50000), halves(0, 4000);
        const auto numbers = [&](const QString& table, const QStringList& skip, bool hours) {
            db::Recordset cols;
            cols.open(QStringLiteral("pragma table_info(%1)").arg(table), db());
            QStringList sets;
            for (cols.moveFirst(); !cols.EOF(); cols.moveNext()) {
                const QString name = cols.value("name").toString();
                const QString type = cols.value("type").toString().toUpper();
                if (!type.contains("DOUBLE") || skip.contains(name, Qt::CaseInsensitive)) continue;
                sets << name;
            }
            db::Recordset rows;
            rows.open(QStringLiteral("SELECT rowid AS r FROM %1").arg(table), db());
            for (rows.moveFirst(); !rows.EOF(); rows.moveNext()) {
                QStringList assign;
                db::Params values;
                for (const QString& c : sets) {
                    assign << c + " = ?";
                    const bool hour = hours && c.contains("SUMMERSCHL", Qt::CaseInsensitive);
                    values.push_back(Variant(hour ? halves(rng) / 2.0 : cents(rng) / 100.0));
                }
                values.push_back(rows.value("r"));
                db().execute(QStringLiteral("UPDATE %1 SET %2 WHERE rowid = ?").arg(table, assign.join(", ")), values);
            }
        };
        numbers("ATT_SD", {}, true);
        numbers("ATT_CS_BG_U", {}, false);
        // The county office's attendance and revenue limit forms.
        numbers("AttCoe", {}, false);
        numbers("CountyRevenueLimitFormO", {}, false);
        std::uniform_int_distribution<int> rate(200, 700);
        db().execute("UPDATE Param SET SuppInsFactor5 = ?, HRiskAcaPerHrFT = ? WHERE FISCAL_YEAR = ?",
                     {Variant(rate(rng) / 100.0), Variant(rate(rng) / 100.0), Variant(kYear)});
    }

    // Computes and stores a district's row of a worksheet that no batch step
    // computes, through the calculation server, as a client that names it
    // does; answers the server's failure, empty when it computed.
    QString compute(const QString& table, int district) {
        db::Recordset rows;
        rows.open(QStringLiteral("SELECT * FROM %1 WHERE FISCAL_YEAR = ? AND PERIOD_ID = ? AND COUNTY_ID = ? AND "
                                 "SCHOOL_DISTRICT_ID = ? AND SCHOOL_ID = 0")
                      .arg(table),
                  db(), {Variant(kYear), Variant(kPeriod), Variant(kCounty), Variant(district)});
        if (rows.BOF() && rows.EOF()) {
            rows.addNew();
            for (const auto& [column, value] : {std::pair<const char*, int>{"FISCAL_YEAR", kYear},
                                                {"PERIOD_ID", kPeriod},
                                                {"COUNTY_ID", kCounty},
                                                {"SCHOOL_DISTRICT_ID", district},
                                                {"SCHOOL_ID", 0}})
                rows.setValue(QLatin1String(column), Variant(value));
            rows.update();
        }
        rows.moveFirst();
        srv::calculation::clsCalculate calc;
        calc.setConnectionString(connectionStringFor(dir.path() + QStringLiteral("/Data/OVMLEA.db")));
        if (!calc.Calculate(table, rows, nullptr)) {
            rows.cancelBatch();
            return QStringLiteral("%1 of %2: %3").arg(table).arg(district).arg(calc.LastFailure());
        }
        rows.updateBatch(&db());
        return {};
    }

    // The district revenue limit and the worksheets it reads and that read
    // it (its calculation, adjustment, one-time and basic aid guarantee
    // adjustment worksheets), each
    // reading what the others last stored: a first round on a revenue limit
    // row of zeros, a second on the figures of the first.
    void computeRevenueLimits() {
        for (int district : kDistricts) {
            db().execute("DELETE FROM DistRevLt WHERE FISCAL_YEAR = ? AND PERIOD_ID = ? AND SCHOOL_DISTRICT_ID = ?",
                         {Variant(kYear), Variant(kPeriod), Variant(district)});
            db().execute("INSERT INTO DistRevLt (FISCAL_YEAR, PERIOD_ID, COUNTY_ID, SCHOOL_DISTRICT_ID, SCHOOL_ID, "
                         "TotRevLt, LongDayYrPen, BasicAidGuarant) VALUES (?, ?, ?, ?, 0, 0, 0, 0)",
                         {Variant(kYear), Variant(kPeriod), Variant(kCounty), Variant(district)});
            QStringList failures;
            failures << compute("RevLtAdj", district);
            for (int round = 0; round < 2; ++round)
                for (const char* table : {"RevCalc", "OneTime", "BAidGAdj", "DistRevLt"})
                    failures << compute(QLatin1String(table), district);
            failures.removeAll(QString());
            EXPECT_TRUE(failures.isEmpty()) << failures.join('\n').toStdString();
        }
    }

    // Prints every worksheet layout for every LEA that has its rows.
    void printAll() {
        for (const WorksheetLayoutDecl& d : revreport::worksheetLayouts()) {
            QString key = QString::fromLatin1(d.key);
            const QString program = QString::fromLatin1(d.program);
            const QString layout = QString::fromLatin1(d.layout);
            if (key.isEmpty())
                key = layout.startsWith("rptPers")        ? "PersSfty"
                      : layout.startsWith("rptSuppIns")   ? "SuppIns"
                      : layout.startsWith("rptCtySuppIns") ? "CtySuppIns"
                                                           : "GateProcess";
            if (key.compare("AB602", Qt::CaseInsensitive) == 0 || key.startsWith("SENPSLCI", Qt::CaseInsensitive))
                continue;
            std::vector<int> leas(std::begin(kDistricts), std::end(kDistricts));
            leas.push_back(kCountyOffice);
            for (int lea : leas)
                mPrintRevReport(kYear, kPeriod, kCounty, "Demo County", lea, "District", 0, program,
                                "Title", key, false, "FY 2002-03");
        }
    }

    TempDir dir;
    Checked checked;
    QSet<QString> printedLayouts;
    const report::Report* last = nullptr;
};

}  // namespace

TEST(WorksheetTotalsFormula, CaptionsNameTheirSums) {
    using Terms = std::vector<std::pair<int, QString>>;
    EXPECT_EQ(sumOf("Total (A-3 + A-5 + A-14)"), Terms({{1, "A-3"}, {1, "A-5"}, {1, "A-14"}}));
    EXPECT_EQ(sumOf("Total for BTS#2 (Line B-6 plus B-8)"), Terms({{1, "B-6"}, {1, "B-8"}}));
    EXPECT_EQ(sumOf("Total Exclusions (Sum of Lines A-2, A-3 and A-4)"), Terms({{1, "A-2"}, {1, "A-3"}, {1, "A-4"}}));
    EXPECT_EQ(sumOf("Regular ADA (Includes ADA) (A-20 + A-21 + A -24)"),
              Terms({{1, "A-20"}, {1, "A-21"}, {1, "A-24"}}));
    EXPECT_EQ(sumOf("State Aid Portion (A-20 - A-21 + A-22)"), Terms({{1, "A-20"}, {-1, "A-21"}, {1, "A-22"}}));
    EXPECT_EQ(sumOf("Total (A-22 + A-23 + A-25 + B-13 (To In-Leiu Tax)"),
              Terms({{1, "A-22"}, {1, "A-23"}, {1, "A-25"}, {1, "B-13"}}));
    EXPECT_EQ(sumOf("Revenues Sum (A-1 - A-3)"), Terms({{1, "A-1"}, {1, "A-2"}, {1, "A-3"}}));
    EXPECT_EQ(sumOf("Funding (Line A-3 times A-4) (Rounded to Whole Number)"), std::nullopt);
    EXPECT_EQ(sumOf("Waiver (A-16 - A-22 for P1 and P2)"), std::nullopt);
}

TEST_F(WorksheetTotalsTest, EveryPrintedTotalAddsItsPrintedLinesOverRandomDatabases) {
    for (unsigned seed = 1; seed <= 4; ++seed) {
        SCOPED_TRACE(seed);
        std::mt19937 rng(seed);
        randomize(rng);
        runRevenueLimitBatches(gAdoUtil().Conn(), dir.path(), kPeriod);
        computeRevenueLimits();
        printAll();
    }
    EXPECT_TRUE(checked.faults.isEmpty()) << checked.faults.join('\n').toStdString();
    EXPECT_GT(checked.totals, 100);
    // Among them the pupil promotion, beginning teacher salary, revenue limit
    // ADA, adult education and community day school worksheets, and the county
    // office's special classes, community day school and beginning teacher
    // salary worksheets, and the district revenue limit with its calculation,
    // one-time and basic aid guarantee adjustment worksheets.
    for (const char* layout : {"rptSuppIns3", "rptDistBTS", "rptBrlSdRlada", "rptAeSd", "rptCdsSd", "rptPersSfty",
                               "rptCtySpClass", "rptCtyCDS", "rptCtyBTS", "rptDistRevLt", "rptRevCalc",
                               "rptRevLtAdj", "rptOneTime", "rptBAidGAdj"})
        EXPECT_TRUE(printedLayouts.contains(layout)) << layout;
}
