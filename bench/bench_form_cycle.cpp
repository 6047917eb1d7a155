// Times one cycle of the district attendance form as a user goes through it,
// headless, against the SQLite C API doing the same row reads and writes:
//   open     the window reads the district's ATT_SD row and fills its pages;
//   fill     eight boxes on the four pages get new values;
//   save     Save: the calculation server fills the totals, the certificate
//            keys are set, and the row, the dependent forms' status and the
//            form's status row are written in one transaction;
//   check    Check/Save: the same save with the validation server's check,
//            its findings written to the error log;
//   close    the window closes and lets go of its rows.
// The raw side reads the row, writes it whole with its key and the status
// rows in one transaction, twice, and empties and fills the error log as the
// check does. Each side runs a few warm-up cycles, then the timed cycles;
// the best and the median count. Prints the times and the ratio against the
// goal of a whole cycle under 15 ms (median).
//
// Usage: pd_bench_form [program folder [cycles]]   (default: the build's bin
// folder, 40 timed cycles; a profiler run takes a few)

#include "BenchCommon.h"
#include "edit_check/ServerClient.h"
#include "edit_check/rptErrorLog.h"
#include "forms/district_attendance/ctlATT_SD_1.h"
#include "forms/district_attendance/ctlATT_SD_2.h"
#include "forms/district_attendance/ctlATT_SD_3.h"
#include "forms/district_attendance/ctlATT_SD_4.h"
#include "forms/district_attendance/frmATT_SD.h"
#include "foundation/clsGlobalParam.h"
#include "foundation/clsMyAdoUtils.h"
#include "platform/components/ComponentLoader.h"
#include "platform/report/Report.h"
#include "platform/ui/MsgBox.h"
#include "platform/ui/NumericBox.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;
constexpr int kWarmUp = 5;
constexpr int kDefaultCycles = 40;
constexpr double kGoalMs = 15.0;

double msSince(Clock::time_point t0) {
    return std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
}

const char* const kFilled[] = {"ELEM_REGSCHL_KINDER",           "ELEM_REGSCHL_GRADE1TO3",
                               "HIGH_REGSCHL_GRADE9TO12",       "HIGH_REG_OCCU_ADA",
                               "ELEM_SUMMERSCHL_GRADEK12_CORE", "HIGH_SUMMERSCHL_GRADEK12_CORE",
                               "ELEM_COMM_MAND_5TH_HR_ADA",     "HIGH_CUM_ADA_TOT"};

void setUpSession(const QString& folder) {
    pd::createGlobalParam();
    pd::clsGlobalParam& g = pd::gParam();
    g.BasePath = folder;
    g.ReportYear = 2002;
    g.ReportPeriod = 2;
    g.CountyID = 99;
    g.DistrictID = 99203;
    g.SchoolId = 0;
    g.CountyName = "Demo County";
    g.DistrictName = "Willowbend Unified School District";
    g.formname = "ATT_SD";
    g.FormNo = 21;
    g.FormDisplayName = "School District Attendance";
    g.FiscalYearText = "FY2002-03";
    g.PeriodText = "P-2";
    g.GradeEditLow = 0;
    g.GradeEditHigh = 12;
    pd::createGlobalAdoUtil();
    pd::gAdoUtil().OpenConn();
}

// Times of one cycle's steps, in ms.
struct Steps {
    double open = 0, fill = 0, save = 0, check = 0, close = 0;
    double total() const { return open + fill + save + check + close; }
};

// Not inlined, so that a profiler can collect this function alone.
[[gnu::noinline]] Steps formCycle(int n) {
    Steps s;
    auto t = Clock::now();
    auto w = std::make_unique<pd::frmATT_SD>();
    w->show();
    QCoreApplication::processEvents();
    s.open = msSince(t);

    t = Clock::now();
    int i = 0;
    for (const char* column : kFilled) {
        for (pd::EntryPage* p : {static_cast<pd::EntryPage*>(w->ctlATT_SD_11), static_cast<pd::EntryPage*>(w->ctlATT_SD_22),
                                 static_cast<pd::EntryPage*>(w->ctlATT_SD_33), static_cast<pd::EntryPage*>(w->ctlATT_SD_44)})
            if (auto* b = qobject_cast<pd::ui::NumericBox*>(p->box(QString::fromLatin1(column))))
                b->setValue(10.0 + n + ++i);
    }
    s.fill = msSince(t);

    t = Clock::now();
    if (!w->Save()) throw std::runtime_error("Save failed");
    s.save = msSince(t);

    t = Clock::now();
    if (!w->CheckSave()) throw std::runtime_error("Check/Save failed");
    s.check = msSince(t);

    t = Clock::now();
    w->close();
    w.reset();
    QCoreApplication::processEvents();
    s.close = msSince(t);
    return s;
}

// ---- The same reads and writes through the SQLite C API ----------------------

void check(int rc, sqlite3* db, const char* what) {
    if (rc != SQLITE_OK && rc != SQLITE_DONE && rc != SQLITE_ROW)
        throw std::runtime_error(std::string(what) + ": " + sqlite3_errmsg(db));
}

void exec(sqlite3* db, const char* sql) { check(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), db, sql); }

struct Raw {
    sqlite3* db = nullptr;
    std::vector<std::string> columns;
    sqlite3_stmt *read = nullptr, *write = nullptr, *status = nullptr, *reset = nullptr, *logDelete = nullptr,
                 *logInsert = nullptr;
};

void prepare(Raw& r, const std::string& sql, sqlite3_stmt** st) {
    check(sqlite3_prepare_v2(r.db, sql.c_str(), -1, st, nullptr), r.db, sql.c_str());
}

const char* kKeyWhere = " WHERE COUNTY_ID = 99 AND SCHOOL_DISTRICT_ID = 99203 AND FISCAL_YEAR = 2002 AND "
                        "PERIOD_ID = 2 AND SCHOOL_ID = 0";

Raw openRaw(const QString& path) {
    Raw r;
    r.db = pd::bench::openRawDatabase(path);
    prepare(r, std::string("SELECT * FROM ATT_SD") + kKeyWhere, &r.read);
    for (int c = 0; c < sqlite3_column_count(r.read); ++c) r.columns.emplace_back(sqlite3_column_name(r.read, c));
    std::string set;
    for (const std::string& c : r.columns) set += (set.empty() ? "" : ", ") + c + " = ?";
    prepare(r, "UPDATE ATT_SD SET " + set + kKeyWhere, &r.write);
    prepare(r, "UPDATE LEA_FORMS_STATUS SET CERTIFICATE_NUMBER = ?, NUM_RECORD = 1, NUM_ERROR = ?, NUM_WARNING = ?, "
               "LAST_MODIFIED_DATE = '2003-01-15 10:00:00' WHERE FORM_NO = 21 AND COUNTY_ID = 99 AND "
               "SCHOOL_DISTRICT_ID = 99203 AND SCHOOL_ID = 0 AND FISCAL_YEAR = 2002 AND PERIOD_ID = 2",
            &r.status);
    prepare(r, "UPDATE LEA_FORMS_STATUS SET NUM_ERROR = NULL, NUM_WARNING = NULL, LAST_EDIT_CHECK_DATE = NULL "
               "WHERE FISCAL_YEAR = 2002 AND PERIOD_ID = 2 AND COUNTY_ID = 99 AND FORM_NO = ? AND "
               "SCHOOL_DISTRICT_ID = 99203",
            &r.reset);
    prepare(r, "DELETE FROM Error_LOG", &r.logDelete);
    prepare(r, "INSERT INTO Error_Log VALUES (2002, 2, 99, 99203, 0, 'ATT_SD', ?, 'w', 'check', 21, 0, 0, 'A-1', "
               "'message', ?, 'where', 99, 99203)",
            &r.logInsert);
    return r;
}

void closeRaw(Raw& r) {
    for (sqlite3_stmt* st : {r.read, r.write, r.status, r.reset, r.logDelete, r.logInsert}) sqlite3_finalize(st);
    sqlite3_close(r.db);
}

void run(sqlite3_stmt* st, sqlite3* db) {
    check(sqlite3_step(st), db, sqlite3_sql(st));
    sqlite3_reset(st);
}

// One save: the row read, changed and written whole, the status rows, one commit.
void rawSave(Raw& r, int n, int findings) {
    std::vector<double> row(r.columns.size());
    check(sqlite3_step(r.read), r.db, "read");
    for (size_t c = 0; c < row.size(); ++c) row[c] = sqlite3_column_double(r.read, static_cast<int>(c));
    sqlite3_reset(r.read);
    row[5] = 10.0 + n;
    exec(r.db, "BEGIN");
    for (int form : {110, 111, 112, 95}) {
        sqlite3_bind_int(r.reset, 1, form);
        run(r.reset, r.db);
    }
    sqlite3_bind_int(r.status, 1, n);
    sqlite3_bind_int(r.status, 2, findings);
    sqlite3_bind_int(r.status, 3, findings);
    run(r.status, r.db);
    for (size_t c = 0; c < row.size(); ++c) sqlite3_bind_double(r.write, static_cast<int>(c + 1), row[c]);
    run(r.write, r.db);
    exec(r.db, "COMMIT");
}

double rawCycle(Raw& r, int n) {
    const auto t = Clock::now();
    check(sqlite3_step(r.read), r.db, "open");
    sqlite3_reset(r.read);
    rawSave(r, n, 0);
    // The check: the error log emptied and filled, then the save with the counts.
    run(r.logDelete, r.db);
    exec(r.db, "BEGIN");
    for (int i = 0; i < 4; ++i) {
        sqlite3_bind_text(r.logInsert, 1, ("FIELD" + std::to_string(i)).c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(r.logInsert, 2, i % 2 ? "W" : "E", -1, SQLITE_STATIC);
        run(r.logInsert, r.db);
    }
    exec(r.db, "COMMIT");
    rawSave(r, n, 2);
    return msSince(t);
}

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QString built = argc > 1 ? QString::fromLocal8Bit(argv[1])
                                   : QDir(QCoreApplication::applicationDirPath() + "/../bin").absolutePath();
    QTemporaryDir folder;
    try {
        const QString db = pd::bench::copyWorkingDatabase(built + "/Data/OVMLEA.db", folder.path());
        pd::ui::MsgBoxScript::setHeadless(true);
        pd::report::setPrinterInstalledOverride(0);
        pd::rptErrorLog::setPreviewHook([](pd::rptErrorLog&) {});
        setUpSession(folder.path());
        pd::sys::ComponentLoader::setProgramDir(built);
        if (!pd::ComponentStatus(2002, 2)) throw std::runtime_error("the server libraries cannot be loaded");

        const int cycles = argc > 2 ? std::max(1, std::atoi(argv[2])) : kDefaultCycles;
        std::vector<Steps> form;
        for (int n = 0; n < kWarmUp + cycles; ++n) {
            const Steps s = formCycle(n);
            pd::ui::MsgBoxScript::clear();
            if (n >= kWarmUp) form.push_back(s);
        }
        pd::destroyGlobalAdoUtil();

        Raw raw = openRaw(db);
        std::vector<double> rawTimes;
        for (int n = 0; n < kWarmUp + cycles; ++n) {
            const double ms = rawCycle(raw, n);
            if (n >= kWarmUp) rawTimes.push_back(ms);
        }
        closeRaw(raw);

        auto pick = [&](double Steps::*step) {
            std::vector<double> v;
            for (const Steps& s : form) v.push_back(s.*step);
            return median(v);
        };
        std::vector<double> totals;
        for (const Steps& s : form) totals.push_back(s.total());
        const double best = *std::min_element(totals.begin(), totals.end());
        const double med = median(totals);
        const double rawMed = median(rawTimes);
        std::printf("district attendance form cycle, %d cycles (median ms): open %.2f  fill %.2f  save %.2f  "
                    "check %.2f  close %.2f\n",
                    cycles, pick(&Steps::open), pick(&Steps::fill), pick(&Steps::save), pick(&Steps::check),
                    pick(&Steps::close));
        std::printf("whole cycle: median %.2f ms, best %.2f ms; raw SQLite median %.3f ms\n", med, best, rawMed);
        pd::bench::limitRow("district attendance form cycle (median)", med, "ms", "raw SQLite, same rows", rawMed,
                            kGoalMs);
        return 0;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "bench failed: %s\n", e.what());
        return 1;
    }
}
