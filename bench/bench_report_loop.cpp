// Times File > Print over a county of 200 districts and two forms (district
// attendance and supplemental attendance) into one PDF file: the main window's
// report loop inside one print run, the program's printer set to print to a
// PDF file as the printer setup leaves it. The yardstick, in the same run and
// on the same printer: one district's finished attendance printout printed
// 400 times in one print run through the program's print path (the cost of
// painting and writing the pages alone). The difference is what the loop adds
// per printout: the directory and form reads, the layout, its totals and
// captions, the log. The two take turns five times; the round with the median
// ratio counts.
//
// The districts are copies of the demo county's: each gets the demo district's
// directory row, form rows and form status rows under its own keys.
//
// Usage: pd_bench_report_loop <program folder> [districts [rounds]]
//   the program folder holds Data/OVMLEA.db; it is copied, never changed.
//   districts defaults to 200, rounds to 5 (a profiler run takes one).

#include "BenchCommon.h"
#include "foundation/Globals.h"
#include "foundation/clsGlobalParam.h"
#include "foundation/clsMyAdoUtils.h"
#include "main_window/RegisterFormWindows.h"
#include "platform/db/Recordset.h"
#include "platform/db/Storage.h"
#include "platform/report/Report.h"
#include "platform/ui/MsgBox.h"
#include "printing/PrintDriver.h"
#include "printing/PrintState.h"
#include "printing/ReportOutput.h"
#include "reports/ReportLoop.h"
#include "session/modMain.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QPrinter>
#include <QTemporaryDir>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <stdexcept>

using namespace pd;
using Clock = std::chrono::steady_clock;

namespace {

double secondsSince(Clock::time_point t) { return std::chrono::duration<double>(Clock::now() - t).count(); }
double cpuSince(std::clock_t t) { return double(std::clock() - t) / CLOCKS_PER_SEC; }

constexpr int kCounty = 77;
constexpr int kYear = 2002;
constexpr int kPeriod = 1;
constexpr int kDemoCounty = 99;
constexpr int kRounds = 5;

int districtId(int d) { return kCounty * 1000 + d; }

// The forms printed, each with the demo district whose rows every bench
// district gets.
struct PrintedForm {
    int formNo;
    const char* table;
    int demoDistrict;
};
const PrintedForm kForms[] = {{21, "ATT_SD", 99203}, {25, "ATT_SD_SUPP", 99202}};

// Copies the rows of table that match where (with its parameters) once for
// each district, with the columns of set given those values (the district's
// id is bound in place of the text "?d").
void copyRows(db::Connection& c, const QString& table, const QString& where, const db::Params& whereParams,
              const std::vector<std::pair<QString, Variant>>& set, int districts) {
    QStringList names, picks;
    std::vector<const Variant*> bound;   // the values of the picks bound by parameter, in column order
    db::Recordset info;
    info.open("SELECT name FROM pragma_table_info(?)", c, {Variant(table)});
    for (; !info.EOF(); info.moveNext()) {
        const QString n = info.value("name").toString();
        names << db::detail::quoteIdent(n);
        QString pick = db::detail::quoteIdent(n);
        for (const auto& [col, value] : set) {
            if (col.compare(n, Qt::CaseInsensitive) != 0) continue;
            pick = QStringLiteral("?");
            bound.push_back(&value);
        }
        picks << pick;
    }
    info.close();
    if (names.isEmpty()) throw std::runtime_error("no table " + table.toStdString());
    const QString sql = "INSERT INTO " + db::detail::quoteIdent(table) + " (" + names.join(',') + ") SELECT " +
                        picks.join(',') + " FROM " + db::detail::quoteIdent(table) + " WHERE " + where;
    for (int d = 1; d <= districts; ++d) {
        db::Params p;
        for (const Variant* value : bound) {
            const QString text = value->toString();
            if (text == QLatin1String("?d")) p.emplace_back(districtId(d));
            else if (text.contains(QLatin1String("%1"))) p.emplace_back(text.arg(d));
            else p.push_back(*value);
        }
        for (const Variant& w : whereParams) p.push_back(w);
        c.execute(sql, p);
    }
}

void fillCounty(db::Connection& c, int districts) {
    db::Transaction t(c);
    copyRows(c, "OVM_LEAS", "FISCAL_YEAR = ? AND COUNTY_ID = ? AND SCHOOL_DISTRICT_ID = ? AND SCHOOL_ID = 0",
             {Variant(kYear), Variant(kDemoCounty), Variant(99203)},
             {{"COUNTY_ID", Variant(kCounty)},
              {"SCHOOL_DISTRICT_ID", Variant("?d")},
              {"COUNTY_NAME", Variant("Bench County")},
              {"SCHOOL_DISTRICT_NAME", Variant("Bench District %1")}},
             districts);
    for (const PrintedForm& f : kForms) {
        const db::Params where = {Variant(kYear), Variant(kPeriod), Variant(kDemoCounty), Variant(f.demoDistrict)};
        copyRows(c, f.table, "FISCAL_YEAR = ? AND PERIOD_ID = ? AND COUNTY_ID = ? AND SCHOOL_DISTRICT_ID = ?", where,
                 {{"COUNTY_ID", Variant(kCounty)}, {"SCHOOL_DISTRICT_ID", Variant("?d")}}, districts);
        copyRows(c, "LEA_FORMS_STATUS",
                 "FISCAL_YEAR = ? AND PERIOD_ID = ? AND COUNTY_ID = ? AND SCHOOL_DISTRICT_ID = ? AND FORM_NO = ?",
                 {where[0], where[1], where[2], where[3], Variant(f.formNo)},
                 {{"COUNTY_ID", Variant(kCounty)}, {"SCHOOL_DISTRICT_ID", Variant("?d")}}, districts);
    }
    t.commit();
}

void setUpSession(const QString& folder) {
    createGlobalParam();
    clsGlobalParam& g = gParam();
    g.BasePath = folder;
    g.ReportYear = kYear;
    g.ReportPeriod = kPeriod;
    g.CountyID = kCounty;
    g.CountyName = "Bench County";
    g.FiscalYearText = "FY2002-03";
    g.PeriodText = "P-1";
    g.LogonUserGroup = 2;
    g.UserGroup = 2;
    createGlobalAdoUtil();
    gAdoUtil().OpenConn();
    gVersionText = versionText();
}

// Sets the program's printer to print to a PDF file, as the printer setup's
// "Print to File (PDF)" leaves it.
void printTo(const QString& pdf) {
    QPrinter& p = ProgramPrinter();
    p.setOutputFormat(QPrinter::PdfFormat);
    p.setOutputFileName(pdf);
}

int pdfPages(const QString& pdf) {
    QFile f(pdf);
    if (!f.open(QIODevice::ReadOnly)) return -1;
    const QByteArray all = f.readAll();
    return static_cast<int>(all.count("/Type /Page") - all.count("/Type /Pages"));
}

// Passes on every message but the offscreen platform's notes on what it
// cannot do (one for each wait message shown).
QtMessageHandler g_nextHandler = nullptr;
void quietPlatform(QtMsgType type, const QMessageLogContext& context, const QString& text) {
    if (text.startsWith(QLatin1String("This plugin does not support"))) return;
    if (g_nextHandler) g_nextHandler(type, context, text);
}

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    g_nextHandler = qInstallMessageHandler(quietPlatform);
    SetApplicationIdentity();
    if (argc < 2) {
        std::fprintf(stderr, "usage: pd_bench_report_loop <program folder> [districts [rounds]]\n");
        return 2;
    }
    const int districts = argc > 2 ? std::atoi(argv[2]) : 200;
    const int roundCount = argc > 3 ? std::max(1, std::atoi(argv[3])) : kRounds;
    const int printouts = districts * static_cast<int>(std::size(kForms));
    QTemporaryDir dir;
    try {
        bench::copyWorkingDatabase(QString::fromLocal8Bit(argv[1]) + "/Data/OVMLEA.db", dir.path());
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    for (const char* sub : {"Import", "Export", "Help"}) QDir(dir.path()).mkpath(sub);
    registerFormWindows();
    setUpSession(dir.path());
    fillCounty(gAdoUtil().Conn(), districts);
    report::setProgramPrinterProvider([] { return &ProgramPrinter(); });
    ui::MsgBoxScript::clear();

    // The report loop: every district, both forms, one print run.
    reports::ReportContext rc;
    gParam().CopyTo(rc.session);
    rc.session.LogonUserGroup = gParam().LogonUserGroup;
    gParam().CopyTo(rc.mainCtx);
    std::vector<reports::LoopLea> leas;
    for (int d = 1; d <= districts; ++d)
        leas.push_back({QString::number(districtId(d)), "0000000", QString::number(kCounty), "3"});
    QStringList forms;
    for (const PrintedForm& f : kForms) forms << QString::number(f.formNo);

    // The yardstick's printout: the first district's attendance form as the
    // print driver finishes it, printed again and again in one run.
    clsGlobalParam ctx;
    gParam().CopyTo(ctx);
    ctx.DistrictID = districtId(1);
    ctx.DistrictName = "Bench District 1";
    ctx.SchoolId = 0;
    ctx.FormNo = kForms[0].formNo;
    ctx.formname = kForms[0].table;

    // The two sides take turns, a round each after the other; the round whose
    // ratio is the median counts (the machine is shared: a slow spell on one
    // side should not decide the ratio).
    struct Round {
        double loop = 0, loopCpu = 0, yard = 0, yardCpu = 0;
        double ratio() const { return yard > 0 ? loop / yard : 0; }
    };
    std::vector<Round> rounds;
    const QString loopPdf = dir.filePath("loop.pdf"), yardPdf = dir.filePath("yardstick.pdf");
    QString status;
    int printed = 0;
    bool yardPrinted = true;
    for (int round = 0; round < roundCount; ++round) {
        Round r;
        printTo(loopPdf);
        const std::clock_t c0 = std::clock();
        const auto t0 = Clock::now();
        {
            report::PrintCommandRun run;
            reports::ReportLoop loop(rc, gAdoUtil().Conn());
            status = loop.run(leas, forms);
        }
        r.loop = secondsSince(t0);
        r.loopCpu = cpuSince(c0);
        printed = static_cast<int>(status.count("- Number of Record(s) Printed = "));
        if (printed != printouts) break;

        printTo(yardPdf);
        setFormReportPreviewHook([&](FormReport& rpt) {
            const std::clock_t c1 = std::clock();
            const auto t1 = Clock::now();
            {
                report::PrintCommandRun run;
                for (int i = 0; i < printouts; ++i) printing::printReport(rpt);
            }
            r.yard = secondsSince(t1);
            r.yardCpu = cpuSince(c1);
        });
        QString table = ctx.formname;
        yardPrinted = mPrintForm(ctx, table) == PrintOutcome::Previewed;
        setFormReportPreviewHook({});
        if (!yardPrinted) break;
        std::printf("round %d: report loop %.3f s, yardstick %.3f s, %.2fx\n", round + 1, r.loop, r.yard, r.ratio());
        rounds.push_back(r);
    }
    std::sort(rounds.begin(), rounds.end(), [](const Round& a, const Round& b) { return a.ratio() < b.ratio(); });
    const Round median = rounds.empty() ? Round() : rounds[rounds.size() / 2];
    const double loopTime = median.loop, loopCpu = median.loopCpu, yardTime = median.yard, yardCpu = median.yardCpu;

    int boxes = 0;
    for (const auto& b : ui::MsgBoxScript::shown()) {
        std::printf("box shown: %s\n", qPrintable(b.text));
        ++boxes;
    }
    const int loopPages = pdfPages(loopPdf), yardPages = pdfPages(yardPdf);
    std::printf("report loop: %d districts x %zu forms, %d printouts logged as printed, %d pages, %.1f MiB; "
                "median round %.3f s (processor %.3f s)\n",
                districts, std::size(kForms), printed, loopPages, QFileInfo(loopPdf).size() / 1048576.0, loopTime,
                loopCpu);
    std::printf("yardstick: one printout x %d, %d pages, %.1f MiB; same round %.3f s (processor %.3f s)\n", printouts, yardPages,
                QFileInfo(yardPdf).size() / 1048576.0, yardTime, yardCpu);
    if (printed != printouts || !yardPrinted || boxes > 0) {
        std::fprintf(stderr, "the run did not print every printout:\n%s\n", qPrintable(status));
        return 1;
    }
    const std::string figure =
        "report loop to PDF, " + std::to_string(districts) + " LEAs x " + std::to_string(std::size(kForms)) + " forms";
    const std::string yard = "one printout x " + std::to_string(printouts) + ", same printer, one run";
    bench::ratioRow(figure.c_str(), loopTime, "s", yard.c_str(), yardTime, 1.5);
    destroyGlobalAdoUtil();
    destroyGlobalParam();
    return 0;
}
