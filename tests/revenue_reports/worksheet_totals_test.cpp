// Every formula a worksheet's captions name holds on its printed lines, over
// random databases: the demo county's attendance, block grant, prior-year and state
// parameter figures are drawn at random (with cents, hours with halves), the
// district and county revenue-limit batches compute every worksheet, the
// district revenue limit and the worksheets around it are computed as a
// client of the calculation server computes them, and each worksheet's
// printout is read back. A sum or difference of other lines ("(A-3 + A-5 +
// A-14)", "(Line B-6 plus B-8)") prints the sum of the printed lines to the
// cent (within half a unit where its caption says it is rounded); a product
// ("(Line A-3 times A-4)") the product of its printed factors within half a
// unit of its own last printed decimal; a choice ("max(...)", "Greater of")
// the line it chooses. Every money line prints what it holds (it is stored
// in cents where it is computed), and so does every line that says it is
// rounded.

#include "RevenueBatches.h"
#include "TestSupport.h"

#include "calculation_server/clsCalculate.h"

#include "foundation/Globals.h"
#include "foundation/clsGlobalParam.h"
#include "foundation/clsMyAdoUtils.h"
#include "platform/db/Recordset.h"
#include "platform/report/Report.h"
#include "platform/runtime/HeldDisplay.h"
#include "platform/runtime/ShownNumber.h"
#include "platform/ui/MsgBox.h"
#include "revenue_reports/WorksheetLayouts.h"
#include "revenue_reports/mPrintRevReport.h"

#include <QHash>
#include <QLocale>
#include <QRegularExpression>
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <optional>
#include <random>

using namespace pd;
using namespace pd::test;
using revreport::WorksheetLayoutDecl;
using revreport::WorksheetLineDecl;

namespace {

constexpr int kYear = 2002, kPeriod = 1, kCounty = 99, kCountyOffice = 10991;
const int kDistricts[] = {99201, 99202, 99203};
// Willowbend Unified and its necessary small schools.
constexpr int kWillowbend = 99203, kSmallElementary = 9900031, kSmallHigh = 9900033, kContinuation = 9900017;
// The county's ROC/P and the necessary small high school it serves.
constexpr int kRocp = 99601, kPineFlat = 9900016;

db::Connection& db() { return gAdoUtil().Conn(); }

bool roundedCaption(const QString& caption) {
    static const QRegularExpression rounded(QStringLiteral("\\bround(ed)? to\\b"),
                                            QRegularExpression::CaseInsensitiveOption);
    return rounded.match(caption).hasMatch();
}

// A line that says it is not rounded ("Base Revenue Limit per ADA (not
// rounded)"): a rate per unit, held with the decimals it has and printed as
// its mask shows it.
bool notRoundedCaption(const QString& caption) {
    return caption.contains(QLatin1String("(not rounded)"), Qt::CaseInsensitive);
}

// The lines a caption says its figure takes unrounded ("(A-3 * A-4) (A-3 not
// rounded)"): factors whose unprinted decimals the printed figure carries.
QSet<QString> unroundedFactors(const QString& caption) {
    static const QRegularExpression note(QStringLiteral("\\(([A-Z]-\\d+) not rounded\\)"),
                                         QRegularExpression::CaseInsensitiveOption);
    QSet<QString> out;
    for (auto it = note.globalMatch(caption); it.hasNext();) out.insert(it.next().captured(1));
    return out;
}

// What a caption's formula does with the lines it names.
enum class Op { Sum, Product, Greatest, Least, OneOf };

struct Formula {
    Op op = Op::Sum;
    std::vector<std::pair<int, QString>> terms;   // sign (+1/-1, a sum's) and line label
    bool operator==(const Formula& o) const { return op == o.op && terms == o.terms; }
};

// The formula of a caption, in its first parenthesis that is one: a sum or a
// difference ("(A-3 + A-5 + A-14)", "(Line B-6 plus B-8)", "(Sum of Lines
// A-2, A-3 and A-4)", "(Line A-1 minus Line A-5)", "Sum (A-1 - A-11)", a
// range), a product ("(A-3 * A-4)", "(Line A-1 times A-3 times A-4)"), a
// choice ("(max(A-10, A-15))", "(Greater of A-7 or A-19)", "(min(D-2,
// D-12))", "(Line A-11 or A-14)"). Nothing for a formula that divides or
// mixes, nor for one the caption makes conditional ("If Line A-9 is ...").
std::optional<Formula> formulaOf(const QString& caption) {
    static const QRegularExpression group(QStringLiteral("\\(([^()]*)"));
    static const QRegularExpression ref(QStringLiteral("([A-Z])\\s*-\\s*(\\d+)"));
    static const QRegularExpression label(QStringLiteral("^[A-Z]-\\d+$"));
    const auto ci = QRegularExpression::CaseInsensitiveOption;
    if (caption.contains(QRegularExpression(QStringLiteral("\\bif\\b|\\bat least\\b"), ci))) return std::nullopt;
    // A choice: max(...), min(...), "Greater of", "Lesser of", "A or B".
    const QRegularExpressionMatch fn =
        QRegularExpression(QStringLiteral("\\(\\s*(max|min)\\s*\\(([^()]*)\\)\\s*\\)"), ci).match(caption);
    const QString searched = fn.hasMatch() ? fn.captured(0).mid(1) : caption;
    for (auto it = group.globalMatch(searched); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        QString f = m.captured(1).trimmed();
        // A group that is itself a factor ("(A-6 + A-8) * C-1", "((A-13 +
        // A-43) * A-47)") mixes a sum with a product.
        static const QRegularExpression timesAfter(QStringLiteral("^\\)\\s*(\\*|times\\b)"),
                                                   QRegularExpression::CaseInsensitiveOption);
        static const QRegularExpression timesBefore(QStringLiteral("(\\*|\\btimes)\\s*$"),
                                                    QRegularExpression::CaseInsensitiveOption);
        if (timesAfter.match(searched.mid(m.capturedEnd())).hasMatch() ||
            timesBefore.match(searched.left(m.capturedStart())).hasMatch())
            return std::nullopt;
        Formula out;
        const QRegularExpressionMatch of =
            QRegularExpression(QStringLiteral("^(greater|lesser) of (.*)$"), ci).match(f);
        if (fn.hasMatch() || of.hasMatch()) {
            const QString word = (fn.hasMatch() ? fn.captured(1) : of.captured(1)).toLower();
            out.op = word == "max" || word == "greater" ? Op::Greatest : Op::Least;
            f = fn.hasMatch() ? fn.captured(2) : of.captured(2);
        } else if (f.contains(QRegularExpression(QStringLiteral("\\bor\\b"), ci))) {
            out.op = Op::OneOf;
        }
        f.replace(QRegularExpression(QStringLiteral("\\bLines?\\b"), ci), "");
        f.replace(ref, QStringLiteral("\\1-\\2"));
        if (out.op != Op::Sum) {
            for (QString t : f.split(QRegularExpression(QStringLiteral(",|\\bor\\b"), ci))) {
                t = t.trimmed();
                if (!label.match(t).hasMatch()) return std::nullopt;
                out.terms.emplace_back(1, t);
            }
            if (out.terms.size() < 2) continue;
            return out;
        }
        const bool list = f.contains(QRegularExpression(QStringLiteral("\\bSum of\\b"), ci));
        f.replace(QRegularExpression(QStringLiteral("\\bSum of\\b"), ci), "");
        f.replace(QRegularExpression(QStringLiteral("\\bplus\\b"), ci), "+");
        f.replace(QRegularExpression(QStringLiteral("\\bminus\\b"), ci), "-");
        f.replace(QRegularExpression(QStringLiteral("\\btimes\\b"), ci), "*");
        if (list) f.replace(QRegularExpression(QStringLiteral(",|\\band\\b")), " + ");
        // Operators stand apart from the line labels ("A-9 +A-11+ A-13").
        f.replace(QRegularExpression(QStringLiteral("\\+")), " + ");
        f.replace(QRegularExpression(QStringLiteral("\\*")), " * ");
        f.replace(QRegularExpression(QStringLiteral("(?<![A-Z])-|-(?!\\d)")), " - ");
        int sign = 1;
        bool expectTerm = true, ok = true, product = false, sum = false;
        for (const QString& token : f.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts)) {
            if (expectTerm && label.match(token).hasMatch()) {
                out.terms.emplace_back(sign, token);
                expectTerm = false;
            } else if (!expectTerm && (token == "+" || token == "-" || token == "*")) {
                (token == "*" ? product : sum) = true;
                sign = token == "-" ? -1 : 1;
                expectTerm = true;
            } else {
                ok = false;
                break;
            }
        }
        if (!ok || expectTerm || out.terms.size() < 2 || (product && sum)) {
            out.terms.clear();
            continue;
        }
        if (product) {
            out.op = Op::Product;
            return out;
        }
        // "Sum (A-1 - A-11)": the lines from the first to the last.
        if (caption.left(m.capturedStart()).trimmed().endsWith(QLatin1String("Sum")) && out.terms.size() == 2 &&
            out.terms[1].first < 0 && out.terms[0].second.at(0) == out.terms[1].second.at(0)) {
            const QChar letter = out.terms[0].second.at(0);
            const int from = out.terms[0].second.mid(2).toInt(), to = out.terms[1].second.mid(2).toInt();
            out.terms.clear();
            for (int n = from; n <= to; ++n) out.terms.emplace_back(1, QStringLiteral("%1-%2").arg(letter).arg(n));
        }
        return out;
    }
    return std::nullopt;
}

// The control that prints a declared line's value.
QString valueControl(const WorksheetLineDecl& line) {
    if (line.valueName) return QString::fromLatin1(line.valueName);
    const QStringList columns = QString::fromLatin1(line.columns).split(',');
    return QStringLiteral("txt") + columns.back();
}

// Half a unit of the last decimal a printed number shows ("1,250.50": 0.005).
double halfUnit(const QString& text) {
    const qsizetype point = text.indexOf('.');
    int n = 0;
    if (point >= 0)
        for (qsizetype i = point + 1; i < text.size() && text.at(i).isDigit(); ++i) ++n;
    return 0.5 * std::pow(10.0, -n);
}

struct Checked {
    QStringList faults;
    int formulas = 0;     // the formulas worked out
    int products = 0;     // of them products
    int choices = 0;      // and choices
    int heldLines = 0;    // money and rounded lines read against what they hold
};

// Works out every formula a printout's captions name over its printed lines:
// a sum to the cent (within half a unit where the caption says it is
// rounded), a product within half a unit of the total's last printed decimal,
// a choice exactly. And every money line prints what it holds.
void checkFormulas(const WorksheetLayoutDecl& d, const report::Report& layout, Checked* out) {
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
    const auto text = [&](const WorksheetLineDecl& l, int row) {
        const QStringList& all = texts.value(valueControl(l).toUpper());
        return row < all.size() ? all.at(row) : QString();
    };
    const auto printed = [&](const WorksheetLineDecl& l, int row, double* v) {
        return vb::shownNumber(text(l, row), v);
    };
    // A money line prints what it holds, its cents and no further decimal
    // hidden, and a line that says it is rounded holds it rounded: the mask
    // rounds nothing, so no half is rounded by another rule than the line's.
    if (db::Recordset* rows = layout.dataSource(); rows && rows->recordCount() > 0) {
        int row = 0;
        for (rows->moveFirst(); !rows->EOF(); rows->moveNext(), ++row)
            for (auto it = lines.cbegin(); it != lines.cend(); ++it) {
                const WorksheetLineDecl& l = *it.value();
                const QStringList columns = QString::fromLatin1(l.columns).split(',');
                if (twice.contains(it.key()) || l.hidden || l.kind != WorksheetLineDecl::Kind::Value ||
                    !(l.amount.money || roundedCaption(QString::fromUtf8(l.caption))) ||
                    notRoundedCaption(QString::fromUtf8(l.caption)) || columns.size() != 1 ||
                    !rows->hasField(columns.front()))
                    continue;
                const Variant held = rows->value(columns.front());
                double shown = 0;
                if (held.isNull() || !printed(l, row, &shown)) continue;
                ++out->heldLines;
                if (std::fabs(shown - held.toDouble()) > 1e-9 * std::max(1.0, std::fabs(shown)))
                    out->faults << QStringLiteral("%1 %2 (%3) printed \"%4\" and holds %5")
                                       .arg(QString::fromLatin1(d.layout), it.key(), columns.front(), text(l, row))
                                       .arg(held.toDouble(), 0, 'g', 17);
            }
    }
    for (auto it = lines.cbegin(); it != lines.cend(); ++it) {
        const WorksheetLineDecl& total = *it.value();
        if (twice.contains(it.key()) || total.hidden) continue;
        const QString caption = QString::fromUtf8(total.caption);
        const auto formula = formulaOf(caption);
        if (!formula) continue;
        bool known = true;
        // A formula naming its own line is no formula of it.
        for (const auto& [sign, label] : formula->terms)
            known = known && label != it.key() && lines.contains(label) && !twice.contains(label);
        if (!known) continue;
        const int rows = int(texts.value(valueControl(total).toUpper()).size());
        for (int row = 0; row < rows; ++row) {
            double v = 0;
            bool all = printed(total, row, &v);
            std::vector<double> values;
            QStringList shown;
            for (const auto& [sign, label] : formula->terms) {
                double t = 0;
                if (!all || !printed(*lines.value(label), row, &t)) {
                    all = false;
                    break;
                }
                values.push_back(sign * t);
                shown << QStringLiteral("%1 %2 %3").arg(sign > 0 ? "+" : "-", label, text(*lines.value(label), row));
            }
            if (!all) continue;
            ++out->formulas;
            double expected = 0, slack = 1e-6;
            bool holds = true;
            // A figure held unrounded prints within half its last unit; a
            // term taken unrounded may carry half a unit of its own.
            const QSet<QString> unrounded = unroundedFactors(caption);
            switch (formula->op) {
            case Op::Sum:
                for (double t : values) expected += t;
                if (roundedCaption(caption) || notRoundedCaption(caption)) slack = halfUnit(text(total, row)) + 1e-9;
                for (const auto& [sign, label] : formula->terms)
                    if (unrounded.contains(label) || lines.value(label)->amount.asMask)
                        slack += halfUnit(text(*lines.value(label), row));
                holds = std::fabs(v - expected) <= slack;
                break;
            case Op::Product:
                ++out->products;
                expected = 1;
                for (double t : values) expected *= t;
                slack = halfUnit(text(total, row)) + 1e-9 * std::max(1.0, std::fabs(expected));
                // A factor printed with as many decimals as a worksheet shows
                // may hold more: its last half unit times the other factors.
                // So may one its caption says is taken unrounded, and one
                // printed in its mask's decimals.
                for (size_t i = 0; i < values.size(); ++i) {
                    const QString factor = text(*lines.value(formula->terms[i].second), row);
                    if (halfUnit(factor) > 0.5 * std::pow(10.0, -vb::kWorksheetDecimals) &&
                        !unrounded.contains(formula->terms[i].second) &&
                        !lines.value(formula->terms[i].second)->amount.asMask)
                        continue;
                    double others = 1;
                    for (size_t j = 0; j < values.size(); ++j)
                        if (j != i) others *= std::fabs(values[j]);
                    slack += halfUnit(factor) * others;
                }
                holds = std::fabs(v - expected) <= slack;
                break;
            case Op::Greatest:
            case Op::Least:
                ++out->choices;
                if (roundedCaption(caption)) slack = halfUnit(text(total, row)) + 1e-9;
                expected = formula->op == Op::Greatest ? *std::max_element(values.begin(), values.end())
                                                       : *std::min_element(values.begin(), values.end());
                holds = std::fabs(v - expected) <= slack;
                break;
            case Op::OneOf:
                ++out->choices;
                if (roundedCaption(caption)) slack = halfUnit(text(total, row)) + 1e-9;
                holds = std::any_of(values.begin(), values.end(), [&](double t) { return std::fabs(v - t) <= slack; });
                break;
            }
            if (!holds)
                out->faults << QStringLiteral("%1 %2 printed \"%3\" over %4")
                                   .arg(QString::fromLatin1(d.layout), it.key(), text(total, row), shown.join(' '));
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
            drawn[rpt.Name] = rpt.layout().lastRender();
            const WorksheetLayoutDecl* d = revreport::worksheetLayout(rpt.Name.toLatin1().constData());
            if (d) checkFormulas(*d, rpt.layout(), &checked);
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
        numbers("Preload", {}, false);
        // The salaries of the PERS worksheet, at the demo's PERS rates.
        for (const char* c : {"TotalSalariesEmployeesPERS", "PositionsSupportedFederalFund", "PositionsSupportedFund",
                              "TotalSalariesSchoolSafetyPersonnel", "PositionsSupportedFederalFund1"})
            db().execute(QStringLiteral("UPDATE DistrictLimitK12 SET %1 = ? * (1 + rowid % 3)").arg(QLatin1String(c)),
                         {Variant(cents(rng) / 100.0 * 100)});
        std::uniform_int_distribution<int> rate(200, 700);
        db().execute("UPDATE Param SET SuppInsFactor5 = ?, HRiskAcaPerHrFT = ? WHERE FISCAL_YEAR = ?",
                     {Variant(rate(rng) / 100.0), Variant(rate(rng) / 100.0), Variant(kYear)});
    }

    // Computes and stores a district's row of a worksheet that no batch step
    // computes, through the calculation server, as a client that names it
    // does; answers the server's failure, empty when it computed.
    // keys are the table's further keys (a ROC/P's), inputs the row's own
    // boxes, set on the row before it is computed, as the client sets them.
    using Cells = std::vector<std::pair<const char*, Variant>>;
    QString compute(const QString& table, int district, int school = 0, const Cells& keys = {},
                    const Cells& inputs = {}) {
        QString where = QStringLiteral(" WHERE FISCAL_YEAR = ? AND PERIOD_ID = ? AND COUNTY_ID = ? AND "
                                       "SCHOOL_DISTRICT_ID = ? AND SCHOOL_ID = ?");
        db::Params params{Variant(kYear), Variant(kPeriod), Variant(kCounty), Variant(district), Variant(school)};
        for (const auto& [column, value] : keys) {
            where += QStringLiteral(" AND %1 = ?").arg(QLatin1String(column));
            params.push_back(value);
        }
        db::Recordset rows;
        rows.open(QStringLiteral("SELECT * FROM %1").arg(table) + where, db(), params);
        if (rows.BOF() && rows.EOF()) {
            rows.addNew();
            for (const auto& [column, value] : {std::pair<const char*, int>{"FISCAL_YEAR", kYear},
                                                {"PERIOD_ID", kPeriod},
                                                {"COUNTY_ID", kCounty},
                                                {"SCHOOL_DISTRICT_ID", district},
                                                {"SCHOOL_ID", school}})
                rows.setValue(QLatin1String(column), Variant(value));
            for (const auto& [column, value] : keys) rows.setValue(QLatin1String(column), value);
            rows.update();
        }
        rows.moveFirst();
        for (const auto& [column, value] : inputs) rows.setValue(QLatin1String(column), value);
        srv::calculation::clsCalculate calc;
        calc.setConnectionString(connectionStringFor(dir.path() + QStringLiteral("/Data/OVMLEA.db")));
        if (!calc.Calculate(table, rows, nullptr)) {
            rows.cancelBatch();
            return QStringLiteral("%1 of %2: %3").arg(table).arg(district).arg(calc.LastFailure());
        }
        rows.updateBatch(&db());
        return {};
    }

    // The worksheets that neither the batch nor the revenue limit round
    // computes, each computed as a client that names it computes it, its own
    // boxes drawn at random (ADA and amounts with cents), the amounts per ADA
    // of the charter block grants drawn with cents too: the charter block
    // grant worksheets of Harbor Lights (99201) and of a county office charter
    // school, the ROC/P's revenue limit and small ROC/P worksheets and Pine
    // Flat High's small high school allocation, the county office's revenue
    // limit, and a district's high-risk youth worksheet.
    void otherWorksheets(std::mt19937& rng) {
        std::uniform_int_distribution<int> cents(1, 999999), adaCents(0, 99999), hours(1, 4000);
        const auto amount = [&] { return Variant(cents(rng) / 100.0); };
        const auto ada = [&] { return Variant(adaCents(rng) / 100.0); };
        for (const char* c : {"BGPADAKto3", "BGPADAG4to6", "BGPADA7to8", "BGPADA9to12", "GPADAKto3", "GPADAG4to6",
                              "GPADA7to8", "GPADA9to12", "GKto3", "G4to6", "G7to8", "G9to12", "TaxPerADA",
                              "AmtPerDisAdvStu"})
            db().execute(QStringLiteral("UPDATE Param SET %1 = ? WHERE FISCAL_YEAR = ?").arg(QLatin1String(c)),
                         {Variant(cents(rng) % 600000 / 100.0), Variant(kYear)});
        QStringList failures;
        const auto cellsOf = [&](std::initializer_list<const char*> columns, const std::function<Variant()>& draw) {
            Cells out;
            for (const char* c : columns) out.emplace_back(c, draw());
            return out;
        };
        const std::initializer_list<const char*> spans = {"GKto3", "G4to6ADA", "G7to8", "G9to12"};
        const std::initializer_list<const char*> residents = {"GKto3R", "G4to6R", "G7to8R", "G9to12R"};
        constexpr int kCharter = 9900013, kOfficeCharter = 9900099;
        failures << compute("BlkFund", 99201, kCharter, {}, cellsOf(spans, ada));
        Cells categorical = cellsOf(spans, ada);
        categorical.emplace_back("MinBlkGrant", amount());
        failures << compute("CatBlkFund", 99201, kCharter, {}, categorical);
        failures << compute("WsCsBg", 99201, kCharter, {},
                            cellsOf({"GKto3R", "G4to6R", "G7to8R", "G9to12R", "GKto3NR", "G4to6NR", "G7to8NR",
                                     "G9to12NR"},
                                    ada));
        Cells office = cellsOf(residents, ada);
        office.emplace_back("TotTax", amount());
        failures << compute("WsCsBgCoe", kCountyOffice, kOfficeCharter, {}, office);
        failures << compute("RocpAll", kRocp, 0, {{"ROP", Variant(kRocp)}},
                            cellsOf({"EstimatedAnnualADA", "CalWORKSAllocation", "ExcessLocalIncome",
                                     "EstimatedAmountOfExcessLocalIncomePerADA", "ApprovedCalWORKSADA", "EstiCalWorks",
                                     "RevLtperExcessADA", "EstimatedTotalADAForSmallROCP"},
                                    ada));
        failures << compute("RocpAllSmall", kRocp, 0, {{"ROP", Variant(kRocp)}, {"ROP_DISTRICT", Variant(99202)}},
                            cellsOf({"RLperExcessADA"}, amount));
        db().execute("DELETE FROM RocpSchool WHERE FISCAL_YEAR = ? AND PERIOD_ID = ? AND SCHOOL_ID = ?",
                     {Variant(kYear), Variant(kPeriod), Variant(kPineFlat)});
        db().execute("INSERT INTO RocpSchool (FISCAL_YEAR, PERIOD_ID, COUNTY_ID, SCHOOL_DISTRICT_ID, SCHOOL_ID, ROP, "
                     "ROP_DISTRICT, PriorYearConcurrentlyEnrolledAnnualROCP, TotalGrades9to12ADASmallHighSchool, "
                     "ConcurrentlyEnrolledAnnualROCPADASmallHighSchool, NumberROCPCertifiedEmployeesSmallHighSchool) "
                     "VALUES (?, ?, ?, 99202, ?, ?, 99202, ?, ?, ?, ?)",
                     {Variant(kYear), Variant(kPeriod), Variant(kCounty), Variant(kPineFlat), Variant(kRocp),
                      ada(), Variant(hours(rng) % 350 + cents(rng) % 100 / 100.0), ada(),
                      Variant(cents(rng) % 170 / 100.0)});
        failures << compute("RocpAllSmallSchl", 99202, kPineFlat, {{"ROP", Variant(kRocp)}, {"ROP_DISTRICT", Variant(99202)}});
        db().execute("DELETE FROM RevCalc WHERE FISCAL_YEAR = ? AND PERIOD_ID = ? AND SCHOOL_DISTRICT_ID = ?",
                     {Variant(kYear), Variant(kPeriod), Variant(kCountyOffice)});
        db().execute("INSERT INTO RevCalc (FISCAL_YEAR, PERIOD_ID, COUNTY_ID, SCHOOL_DISTRICT_ID, SCHOOL_ID, "
                     "TotUnEmpRev) VALUES (?, ?, ?, ?, 0, ?)",
                     {Variant(kYear), Variant(kPeriod), Variant(kCounty), Variant(kCountyOffice), amount()});
        failures << compute("CtyRevLmt", kCountyOffice, 0, {},
                            cellsOf({"OtPurpADA", "MinTeachSal", "UnEmpIns7576", "AdultEdRev", "CommSchlAccc"}, ada));
        // The district in the high risk youth program, as the county office's
        // directory marks a district that runs it: the fact that holds its
        // form rows to it.
        db().execute("UPDATE OVM_LEAS SET HighRiskYouth = -1 WHERE FISCAL_YEAR = ? AND COUNTY_ID = ? AND "
                     "SCHOOL_DISTRICT_ID = 99201 AND SCHOOL_ID = 0",
                     {Variant(kYear), Variant(kCounty)});
        db().execute("DELETE FROM HighRiskYouth WHERE FISCAL_YEAR = ? AND PERIOD_ID = ? AND SCHOOL_DISTRICT_ID = 99201",
                     {Variant(kYear), Variant(kPeriod)});
        db::Params youth{Variant(kYear), Variant(kPeriod), Variant(kCounty)};
        for (int i = 0; i < 10; ++i) youth.push_back(Variant(hours(rng) / 2.0));
        db().execute("INSERT INTO HighRiskYouth (FISCAL_YEAR, PERIOD_ID, COUNTY_ID, SCHOOL_DISTRICT_ID, SCHOOL_ID, "
                     "NumberOfSchDaysFT, SuppAcademicHoursFT, NonAcademicHoursInsDaysFT, NonAcademicHoursNonInsDaysFT, "
                     "DaysOfEnrollmentFT, NumberOfSchDaysTY, SuppAcademicHoursTY, NonAcademicHoursInsDaysTY, "
                     "NonAcademicHoursNonInsDaysTY, DaysOfEnrollmentTY) VALUES (?, ?, ?, 99201, 0, ?, ?, ?, ?, ?, ?, ?, "
                     "?, ?, ?)",
                     youth);
        failures << compute("HighRiskYouthBP", 99201);
        failures.removeAll(QString());
        EXPECT_TRUE(failures.isEmpty()) << failures.join('\n').toStdString();
    }

    // Willowbend's necessary small schools of the period, one of each kind
    // (an elementary school of 3 teachers, a high school of 11, a new
    // continuation high school), their ADA drawn with cents, and their
    // worksheets computed on the current year's ADA ("Current year Data?"
    // answered Yes), before the batch: the funds transfer and the district
    // revenue limit take the allowances.
    void smallSchools(std::mt19937& rng) {
        // ADA with cents inside the band of each school's staff.
        std::uniform_int_distribution<int> cents(0, 1399);
        const db::Params keys{Variant(kYear), Variant(kPeriod), Variant(kCounty), Variant(kWillowbend)};
        for (const char* t : {"BRL_SD_NSES_ADA", "BRL_SD_NSHS_ADA", "BRL_SD_NSCHS_ADA"})
            db().execute(QStringLiteral("DELETE FROM %1 WHERE FISCAL_YEAR = ? AND PERIOD_ID = ? AND COUNTY_ID = ? AND "
                                        "SCHOOL_DISTRICT_ID = ?")
                             .arg(QLatin1String(t)),
                         keys);
        const auto form = [&](const char* sql, int school, int teachers, double ada) {
            db::Params p = keys;
            p.push_back(Variant(school));
            p.push_back(Variant(teachers));
            p.push_back(Variant(ada));
            db().execute(QLatin1String(sql), p);
        };
        form("INSERT INTO BRL_SD_NSES_ADA (FISCAL_YEAR, PERIOD_ID, COUNTY_ID, SCHOOL_DISTRICT_ID, SCHOOL_ID, "
             "NumberOfTeacher, ELEM_ADA_GRADEK8) VALUES (?, ?, ?, ?, ?, ?, ?)",
             kSmallElementary, 3, 49 + cents(rng) / 100.0);
        form("INSERT INTO BRL_SD_NSHS_ADA (FISCAL_YEAR, PERIOD_ID, COUNTY_ID, SCHOOL_DISTRICT_ID, SCHOOL_ID, "
             "NumberOfTeacher, HIGH_ADA_GRADE9TO12) VALUES (?, ?, ?, ?, ?, ?, ?)",
             kSmallHigh, 11, 130 + cents(rng) / 100.0);
        form("INSERT INTO BRL_SD_NSCHS_ADA (FISCAL_YEAR, PERIOD_ID, COUNTY_ID, SCHOOL_DISTRICT_ID, SCHOOL_ID, "
             "NumberOfTeacher, HIGH_ADA, DATERAPPROVED) VALUES (?, ?, ?, ?, ?, ?, ?, '10/15/2002')",
             kContinuation, 4, 20 + cents(rng) / 100.0);
        QStringList failures;
        for (const auto& [table, school] : {std::pair<const char*, int>{"BrlSdNses", kSmallElementary},
                                            {"BrlSdNshs", kSmallHigh}}) {
            ui::MsgBoxScript::push(ui::Answer::Yes);
            failures << compute(QLatin1String(table), kWillowbend, school);
        }
        failures << compute(QStringLiteral("BrlSdNschs"), kWillowbend, kContinuation);
        failures.removeAll(QString());
        EXPECT_TRUE(failures.isEmpty()) << failures.join('\n').toStdString();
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
            leas.push_back(kRocp);
            for (int lea : leas)
                mPrintRevReport(kYear, kPeriod, kCounty, "Demo County", lea, "District", 0, program,
                                "Title", key, false, "FY 2002-03");
        }
    }

    // The printed value of a line by its label, read off the page: the value
    // printed level with the label (the first such line of the printout).
    QString printedLine(const QString& layout, const QString& label) const {
        const std::vector<report::DrawnText>& texts = drawn.value(layout);
        for (const report::DrawnText& l : texts) {
            if (l.text != label || !l.control.startsWith(QLatin1String("lblLine"))) continue;
            for (const report::DrawnText& v : texts)
                if (v.page == l.page && v.control.startsWith(QLatin1String("txt")) && v.rect.left() > l.rect.right() &&
                    std::fabs(v.rect.top() - l.rect.top()) < 1)
                    return v.text;
        }
        return QStringLiteral("<no line %1>").arg(label);
    }

    TempDir dir;
    QHash<QString, std::vector<report::DrawnText>> drawn;   // the last print of each layout
    Checked checked;
    QSet<QString> printedLayouts;
    const report::Report* last = nullptr;
};

}  // namespace

TEST(WorksheetTotalsFormula, CaptionsNameTheirFormulas) {
    using Terms = std::vector<std::pair<int, QString>>;
    const auto sum = [](Terms t) { return Formula{Op::Sum, std::move(t)}; };
    const struct {
        const char* caption;
        std::optional<Formula> formula;
    } cases[] = {
        {"Total (A-3 + A-5 + A-14)", sum({{1, "A-3"}, {1, "A-5"}, {1, "A-14"}})},
        {"Total for BTS#2 (Line B-6 plus B-8)", sum({{1, "B-6"}, {1, "B-8"}})},
        {"Total Exclusions (Sum of Lines A-2, A-3 and A-4)", sum({{1, "A-2"}, {1, "A-3"}, {1, "A-4"}})},
        {"Regular ADA (Includes ADA) (A-20 + A-21 + A -24)", sum({{1, "A-20"}, {1, "A-21"}, {1, "A-24"}})},
        {"State Aid Portion (A-20 - A-21 + A-22)", sum({{1, "A-20"}, {-1, "A-21"}, {1, "A-22"}})},
        {"Total (A-22 + A-23 + A-25 + B-13 (To In-Leiu Tax)", sum({{1, "A-22"}, {1, "A-23"}, {1, "A-25"}, {1, "B-13"}})},
        {"Revenues Sum (A-1 - A-3)", sum({{1, "A-1"}, {1, "A-2"}, {1, "A-3"}})},
        {"Total (A-22 + A-25 + B-11) (Rounded to Whole Number)", sum({{1, "A-22"}, {1, "A-25"}, {1, "B-11"}})},
        {"Funding (Line A-3 times A-4) (Rounded to Whole Number)", Formula{Op::Product, {{1, "A-3"}, {1, "A-4"}}}},
        {"Hours (Line A-1 times A-3 times A-4)", Formula{Op::Product, {{1, "A-1"}, {1, "A-3"}, {1, "A-4"}}}},
        {"Direct Service Revenue Limit (A-3 * A-4)", Formula{Op::Product, {{1, "A-3"}, {1, "A-4"}}}},
        {"Direct Service Revenue Limit (A-3 * A-4) (A-3 not rounded)", Formula{Op::Product, {{1, "A-3"}, {1, "A-4"}}}},
        {"Base Revenue Limit per ADA (not rounded)", std::nullopt},
        {"Adult Base Revenue Limit (A-1 + A-11) (not rounded)", sum({{1, "A-1"}, {1, "A-11"}})},
        {"Total Funding (max(A-11, A-16, A-17, A-18))",
         Formula{Op::Greatest, {{1, "A-11"}, {1, "A-16"}, {1, "A-17"}, {1, "A-18"}}}},
        {"Total Additional Funding (min(D-2, D-12))", Formula{Op::Least, {{1, "D-2"}, {1, "D-12"}}}},
        {"ADA per [E.C. 42338.5] (Greater of A-7 or A-19)", Formula{Op::Greatest, {{1, "A-7"}, {1, "A-19"}}}},
        {"Total Funding (Line A-11 or A-14 or A-15 or A-18) (Rounded to Whole Number)",
         Formula{Op::OneOf, {{1, "A-11"}, {1, "A-14"}, {1, "A-15"}, {1, "A-18"}}}},
        {"Waiver (A-16 - A-22 for P1 and P2)", std::nullopt},
        {"If Line A-9 is greater than A-14, multiply (A-9 times A-10)", std::nullopt},
        {"Total funding if A-8 is greater than A-13 (A-8 * A-9)", std::nullopt},
        {"Fundable Hours (A-1 * A-3 * A-4) (Rounded to Whole Number, at least 1,500)", std::nullopt},
        {"Incentive Funding per ADA (B-3 * max(B-1, B-2))", std::nullopt},
        {"Mixed (A-1 * A-2 + A-3)", std::nullopt},
        {"Local Revenue (In Lieu of Property Taxes ( A-6 + A-8 + B-7) * C-1", std::nullopt},
        {"Entitlement of Excess Local Income ((A-13 + A-43) * A-47)", std::nullopt},
        {"Funding (C-1 * (A-2 + A-3))", std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(formulaOf(QString::fromUtf8(c.caption)), c.formula) << c.caption;
}

TEST_F(WorksheetTotalsTest, EveryPrintedTotalAddsItsPrintedLinesOverRandomDatabases) {
    for (unsigned seed = 1; seed <= 4; ++seed) {
        SCOPED_TRACE(seed);
        std::mt19937 rng(seed);
        randomize(rng);
        smallSchools(rng);
        runRevenueLimitBatches(gAdoUtil().Conn(), dir.path(), kPeriod);
        computeRevenueLimits();
        otherWorksheets(rng);
        printAll();
        // Willowbend's revenue limit takes its small schools' allowances.
        db::Recordset limit;
        limit.open("SELECT AllNSES, AllNSHS, NSCHSRev FROM DistRevLt WHERE FISCAL_YEAR = ? AND PERIOD_ID = ? AND "
                   "SCHOOL_DISTRICT_ID = ?",
                   gAdoUtil().Conn(), {Variant(kYear), Variant(kPeriod), Variant(kWillowbend)});
        ASSERT_FALSE(limit.EOF());
        for (const char* c : {"AllNSES", "AllNSHS", "NSCHSRev"}) EXPECT_GT(limit.value(QLatin1String(c)).toDouble(), 0) << c;
    }
    EXPECT_TRUE(checked.faults.isEmpty()) << checked.faults.join('\n').toStdString();
    EXPECT_GT(checked.formulas, 100);
    EXPECT_GT(checked.products, 40);
    EXPECT_GT(checked.choices, 10);
    EXPECT_GT(checked.heldLines, 400);
    // Among them the pupil promotion, beginning teacher salary, revenue limit
    // ADA, adult education and community day school worksheets, and the county
    // office's special classes, community day school and beginning teacher
    // salary worksheets, and the district revenue limit with its calculation,
    // one-time and basic aid guarantee adjustment worksheets.
    for (const char* layout : {"rptSuppIns3", "rptDistBTS", "rptBrlSdRlada", "rptAeSd", "rptCdsSd", "rptPersSfty",
                               "rptCtySpClass", "rptCtyCDS", "rptCtyBTS", "rptDistRevLt", "rptRevCalc",
                               "rptRevLtAdj", "rptOneTime", "rptBAidGAdj", "rptFundsTr", "rptBrlSdNses",
                               "rptBrlSdNshs", "rptBrlSdNschs", "rptBlkFund", "rptCatBlkFund", "rptWsCsBg",
                               "rptWsCsBgCoe", "rptRocpAll", "rptRocpAllSmall", "rptRocpAllSmallSchl", "rptCtyRevLmt",
                               "rptHighRiskYouthBP"})
        EXPECT_TRUE(printedLayouts.contains(layout)) << layout;
}

// On the demo county: the intensive reading printout prints each line the
// column the worksheet computes for it (A-16 to A-18 the three small
// district amounts, A-19 the program total), and the district revenue limit's
// state aid is the revenue limit with its adjustments less the local revenue.
TEST_F(WorksheetTotalsTest, TheDemoIntensiveReadingLinesAndStateAidPrintTheirFigures) {
    runRevenueLimitBatches(gAdoUtil().Conn(), dir.path(), kPeriod);
    computeRevenueLimits();
    const WorksheetLayoutDecl* reading = revreport::worksheetLayout("rptSuppIns2");
    ASSERT_NE(reading, nullptr);
    bool someFunding = false;
    for (int district : kDistricts) {
        SCOPED_TRACE(district);
        mPrintRevReport(kYear, kPeriod, kCounty, "Demo County", district, "District", 0,
                        QString::fromLatin1(reading->program), "Title", "SuppIns", false, "FY 2002-03");
        db::Recordset row;
        row.open("SELECT * FROM SuppIns WHERE FISCAL_YEAR = ? AND PERIOD_ID = ? AND SCHOOL_DISTRICT_ID = ?", gAdoUtil().Conn(),
                 {Variant(kYear), Variant(kPeriod), Variant(district)});
        ASSERT_FALSE(row.EOF());
        for (const auto& [label, column] : {std::pair{"A-11", "TotCoreFundC"}, std::pair{"A-16", "TotCoreFundAdjC1"},
                                            std::pair{"A-17", "TotCoreFundAdjC2"}, std::pair{"A-18", "TotCoreFundAdjC3"},
                                            std::pair{"A-19", "TotCoreFundAdjC"}}) {
            const double stored = row.value(QLatin1String(column)).toDouble();
            double shown = -1;
            EXPECT_TRUE(vb::shownNumber(printedLine("rptSuppIns2", label), &shown)) << label;
            EXPECT_EQ(shown, stored) << label << " " << column;
        }
        someFunding = someFunding || row.value("TotCoreFundAdjC").toDouble() > 0;

        db::Recordset limit;
        limit.open("SELECT * FROM DistRevLt WHERE FISCAL_YEAR = ? AND PERIOD_ID = ? AND SCHOOL_DISTRICT_ID = ?", gAdoUtil().Conn(),
                   {Variant(kYear), Variant(kPeriod), Variant(district)});
        ASSERT_FALSE(limit.EOF());
        const auto v = [&](const char* c) { return limit.value(QLatin1String(c)).isNull() ? 0.0 : limit.value(QLatin1String(c)).toDouble(); };
        const double adjusted = v("RevLt") + v("UnEmpRev") + v("NSCHSRev") + v("LongDayYrPen") + v("ExcROCPRes") +
                                v("PERSAdj") + v("PERSSchlSaf") + v("TotCtyTrans");
        EXPECT_NEAR(v("TotRevLt"), adjusted, 0.005);
        EXPECT_NEAR(v("StPortRevLt"), adjusted - v("LocRev") + v("TotChartBGFund"), 0.005);
        // The revenue limit is millions, the local revenue less: the state
        // aid stands well above the basic aid floor.
        EXPECT_GT(v("RevLt"), 1e6);
        EXPECT_GT(v("TotStateAid"), 100000.0);
    }
    EXPECT_TRUE(someFunding);
}

// On the demo county in P-1: the rates per ADA keep their decimals, so the
// county office's state aid (C-6) and each district's beginning teacher
// salary total (C-1) are, to the cent, the figures worked out from the lines
// they stand on with nothing rounded but what the lines themselves round.
TEST_F(WorksheetTotalsTest, TheDemoCountyRevenueLimitAndTeacherSalaryTotalsTakeTheRatesUnrounded) {
    runRevenueLimitBatches(gAdoUtil().Conn(), dir.path(), kPeriod);
    gAdoUtil().Conn().execute("DELETE FROM RevCalc WHERE FISCAL_YEAR = ? AND PERIOD_ID = ? AND SCHOOL_DISTRICT_ID = ?",
                 {Variant(kYear), Variant(kPeriod), Variant(kCountyOffice)});
    gAdoUtil().Conn().execute("INSERT INTO RevCalc (FISCAL_YEAR, PERIOD_ID, COUNTY_ID, SCHOOL_DISTRICT_ID, SCHOOL_ID, TotUnEmpRev) "
                 "VALUES (?, ?, ?, ?, 0, 0)",
                 {Variant(kYear), Variant(kPeriod), Variant(kCounty), Variant(kCountyOffice)});
    ASSERT_EQ(compute("CtyRevLmt", kCountyOffice), QString());
    const auto row = [&](const char* table, int lea) {
        auto r = std::make_shared<db::Recordset>();
        r->open(QStringLiteral("SELECT * FROM %1 WHERE FISCAL_YEAR = ? AND PERIOD_ID = ? AND SCHOOL_DISTRICT_ID = ?")
                    .arg(QLatin1String(table)),
                gAdoUtil().Conn(), {Variant(kYear), Variant(kPeriod), Variant(lea)});
        return r;
    };
    const auto limit = row("CtyRevLmt", kCountyOffice);
    ASSERT_FALSE(limit->EOF());
    const auto v = [](const std::shared_ptr<db::Recordset>& r, const char* c) {
        const Variant x = r->value(QLatin1String(c));
        return x.isNull() || x.isEmpty() ? 0.0 : x.toDouble();
    };
    const double perAda = v(limit, "PYBaseRevLtADA11") * v(limit, "ColaFact");
    EXPECT_NEAR(v(limit, "BaseRevLtAADA"), perAda, 1e-9);
    const double stateAid = perAda * v(limit, "PYAnnADA") +
                            v(limit, "PYBaseRevLtADAOt") * v(limit, "ColaFact") * v(limit, "OtPurpADA") +
                            v(limit, "IncFundTot") + v(limit, "AddlnCost") + v(limit, "AmtsRep") - v(limit, "TotSourrev");
    EXPECT_NEAR(v(limit, "TotStateAid"), stateAid, 0.005 + 1e-9);
    EXPECT_NEAR(v(limit, "TotStateAid"), 10444226.06, 0.001);
    for (int district : kDistricts) {
        SCOPED_TRACE(district);
        const auto bts = row("DistBTS", district);
        ASSERT_FALSE(bts->EOF());
        const double incFund = v(bts, "FundRateADA") * v(bts, "InflIncrease");
        EXPECT_NEAR(v(bts, "IncFund"), incFund, 1e-9);
        const double first = vb::roundHalfEven(vb::roundHalfEven(incFund * v(bts, "ADAP21"), 0) +
                                                   vb::roundHalfEven(incFund * v(bts, "RocpP2ADA"), 0),
                                               0);
        // B-8 as its caption says, rounded to a whole number (as its mask prints it).
        const double second = v(bts, "IncFund2") * v(bts, "ADAP22") +
                              vb::roundAsShown(v(bts, "IncFund2") * v(bts, "RocpP2ADA2"), 0);
        EXPECT_NEAR(v(bts, "TotBTS"), first + second, 0.005 + 1e-9);
    }
}

// The intensive reading printouts of a district and of the county office print
// each line's own column, for the lines whose caption names no column of
// theirs: each stored column holds a figure of its
// own, and the line must print it. The county's community day school C-1,
// the districts' funding, is money: 1,000.10 + 200.02 + 34.005 is held and
// printed as 1,234.13.
TEST_F(WorksheetTotalsTest, TheIntensiveReadingAndCommunityDaySchoolLinesPrintTheirOwnColumns) {
    runRevenueLimitBatches(gAdoUtil().Conn(), dir.path(), kPeriod);
    const struct {
        const char* layout;
        const char* table;
        const char* key;
        int lea;
    } printouts[] = {{"rptSuppIns2", "SuppIns", "SuppIns", 99201}, {"rptCtySuppIns1", "CtySuppIns", "CtySuppIns", kCountyOffice}};
    const std::pair<const char*, const char*> lines[] = {{"A-11", "TotCoreFundC"},     {"A-16", "TotCoreFundAdjC1"},
                                                         {"A-17", "TotCoreFundAdjC2"}, {"A-18", "TotCoreFundAdjC3"},
                                                         {"A-19", "TotCoreFundAdjC"}};
    for (const auto& p : printouts) {
        SCOPED_TRACE(p.layout);
        int figure = 1000;
        for (const auto& [label, column] : lines)
            gAdoUtil().Conn().execute(QStringLiteral("UPDATE %1 SET %2 = ? WHERE FISCAL_YEAR = ? AND PERIOD_ID = ? AND "
                                        "SCHOOL_DISTRICT_ID = ?")
                             .arg(QLatin1String(p.table), QLatin1String(column)),
                         {Variant(figure += 111), Variant(kYear), Variant(kPeriod), Variant(p.lea)});
        const WorksheetLayoutDecl* d = revreport::worksheetLayout(p.layout);
        ASSERT_NE(d, nullptr);
        mPrintRevReport(kYear, kPeriod, kCounty, "Demo County", p.lea, "District", 0, QString::fromLatin1(d->program),
                        "Title", p.key, false, "FY 2002-03");
        figure = 1000;
        for (const auto& [label, column] : lines)
            EXPECT_EQ(printedLine(p.layout, label), QLocale(QLocale::English).toString(figure += 111))
                << label << " " << column;
    }

    const double funding[] = {1000.1, 200.02, 34.005};
    for (size_t i = 0; i < std::size(kDistricts); ++i)
        gAdoUtil().Conn().execute("UPDATE CdsSd SET TotCommDayAdlFund = ? WHERE FISCAL_YEAR = ? AND PERIOD_ID = ? AND "
                     "SCHOOL_DISTRICT_ID = ?",
                     {Variant(funding[i]), Variant(kYear), Variant(kPeriod), Variant(kDistricts[i])});
    ASSERT_EQ(compute("CtyCds", kCountyOffice), QString());
    mPrintRevReport(kYear, kPeriod, kCounty, "Demo County", kCountyOffice, "District", 0, "", "Title", "CTYCDS", false,
                    "FY 2002-03");
    EXPECT_EQ(printedLine("rptCtyCDS", "C-1"), QStringLiteral("1,234.13"));
    db::Recordset cds;
    cds.open("SELECT TotElemHighUnif FROM CtyCds WHERE FISCAL_YEAR = ? AND PERIOD_ID = ? AND SCHOOL_DISTRICT_ID = ?",
             gAdoUtil().Conn(), {Variant(kYear), Variant(kPeriod), Variant(kCountyOffice)});
    ASSERT_FALSE(cds.EOF());
    EXPECT_DOUBLE_EQ(cds.value("TotElemHighUnif").toDouble(), 1234.13);
    // A row stored with the half cent (before the sum was held in cents)
    // prints it as money prints, in cents.
    gAdoUtil().Conn().execute("UPDATE CtyCds SET TotElemHighUnif = 1234.125 WHERE FISCAL_YEAR = ? AND PERIOD_ID = ? AND "
                              "SCHOOL_DISTRICT_ID = ?",
                              {Variant(kYear), Variant(kPeriod), Variant(kCountyOffice)});
    mPrintRevReport(kYear, kPeriod, kCounty, "Demo County", kCountyOffice, "District", 0, "", "Title", "CTYCDS", false,
                    "FY 2002-03");
    EXPECT_EQ(printedLine("rptCtyCDS", "C-1"), QStringLiteral("1,234.13"));
}
