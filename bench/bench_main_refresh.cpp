// Times the main window's refresh of its lists (the LEA list and the forms
// list, with the recount of the LEAs' correction marks from their status rows)
// for a county office whose county holds many districts, each with twelve
// status rows (four forms in each of the three periods, one district in
// seven with a corrected form). The refresh at the small size is the
// yardstick: the large size, ten times the LEAs, must stay under its limit and
// grow about as the rows do, not with their square.
//
// Usage: pd_bench_main_refresh <program folder> [small [large [rounds]]]
//   the program folder holds Data/OVMLEA.db; it is copied, never changed.
//   small defaults to 1200 districts, large to 12000, rounds to 3 (the median
//   counts).

#include "BenchCommon.h"
#include "foundation/Globals.h"
#include "foundation/clsGlobalParam.h"
#include "foundation/clsMyAdoUtils.h"
#include "main_window/frmMain.h"
#include "platform/db/Recordset.h"
#include "platform/db/Storage.h"
#include "platform/ui/MsgBox.h"
#include "session/modMain.h"

#include <QApplication>
#include <QTemporaryDir>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <stdexcept>
#include <vector>

using namespace pd;
using Clock = std::chrono::steady_clock;

namespace {

constexpr int kCounty = 77;
constexpr int kYear = 2002;
constexpr int kDemoCounty = 99;
constexpr int kDemoDistrict = 99203;
constexpr int kCountyOffice = 77000;

class BenchMain : public frmMain {
protected:
    void endProgram(int) override {}
};

// The district rows of the bench county: copies of the demo district's row
// under the bench county's keys, district ids 77001.., and its county office.
void fillCounty(db::Connection& c, int districts) {
    db::Transaction t(c);
    QStringList names, picks;
    db::Recordset info;
    info.open("SELECT name FROM pragma_table_info('OVM_LEAS')", c);
    for (; !info.EOF(); info.moveNext()) {
        const QString n = info.value("name").toString();
        names << db::detail::quoteIdent(n);
        if (n.compare("COUNTY_ID", Qt::CaseInsensitive) == 0) picks << QString::number(kCounty);
        else if (n.compare("SCHOOL_DISTRICT_ID", Qt::CaseInsensitive) == 0) picks << "n.d";
        else if (n.compare("LEA_TYPE", Qt::CaseInsensitive) == 0) picks << "CASE WHEN n.d = 77000 THEN 2 ELSE LEA_TYPE END";
        else if (n.compare("SCHOOL_DISTRICT_NAME", Qt::CaseInsensitive) == 0) picks << "'Bench District ' || n.d";
        else if (n.compare("COUNTY_NAME", Qt::CaseInsensitive) == 0) picks << "'Bench County'";
        else picks << db::detail::quoteIdent(n);
    }
    info.close();
    c.execute("WITH RECURSIVE n(d) AS (SELECT ? UNION ALL SELECT d + 1 FROM n WHERE d < ?) INSERT INTO OVM_LEAS (" +
                  names.join(',') + ") SELECT " + picks.join(',') +
                  " FROM OVM_LEAS, n WHERE FISCAL_YEAR = ? AND COUNTY_ID = ? AND SCHOOL_DISTRICT_ID = ? AND SCHOOL_ID = 0",
              {Variant(kCountyOffice), Variant(kCountyOffice + districts), Variant(kYear), Variant(kDemoCounty),
               Variant(kDemoDistrict)});
    // Twelve status rows a district: four forms in each period.
    c.execute("WITH RECURSIVE n(d) AS (SELECT ? UNION ALL SELECT d + 1 FROM n WHERE d < ?),"
              " f(no) AS (VALUES (21), (25), (26), (30)), p(id) AS (VALUES (1), (2), (3))"
              " INSERT INTO LEA_FORMS_STATUS (FORM_NO, COUNTY_ID, SCHOOL_DISTRICT_ID, SCHOOL_ID, FISCAL_YEAR,"
              " PERIOD_ID, PY_FORMS_CORRECTED, PY_REASON_CODE)"
              " SELECT f.no, ?, n.d, 0, ?, p.id,"
              " CASE WHEN n.d % 7 = 0 AND f.no = 25 AND p.id = 2 THEN 'Yes' ELSE 'No' END, 0 FROM n, f, p",
              {Variant(kCountyOffice + 1), Variant(kCountyOffice + districts), Variant(kCounty), Variant(kYear)});
    t.commit();
}

void logOnAsCountyOffice() {
    clsGlobalParam& g = gParam();
    g.ReportYear = kYear;
    g.ReportPeriod = 1;
    g.CountyID = kCounty;
    g.DistrictID = kCountyOffice;
    g.SchoolId = 0;
    g.CountyName = "Bench County";
    g.FiscalYearText = "FY 2002-03";
    g.PeriodText = "P-1";
    g.LogonUserGroup = 2;
    g.UserGroup = 2;
    g.Username = "Bench User";
}

// The median of rounds refreshes of a county of the given size, in seconds;
// checks that every district is listed and that the marks were recounted.
double timeRefresh(const QString& source, int districts, int rounds) {
    QTemporaryDir dir;
    bench::copyWorkingDatabase(source, dir.path());
    for (const char* sub : {"Import", "Export", "Help"}) QDir(dir.path()).mkpath(sub);
    createGlobalParam();
    gParam().BasePath = dir.path();
    createGlobalAdoUtil();
    gAdoUtil().OpenConn();
    fillCounty(gAdoUtil().Conn(), districts);
    logOnAsCountyOffice();
    std::vector<double> times;
    {
        BenchMain w;
        w.show();
        QApplication::processEvents();
        for (int r = 0; r < rounds; ++r) {
            gAdoUtil().Conn().execute("UPDATE OVM_LEAS SET PY_LEA_CORRECTED = 'No' WHERE COUNTY_ID = ?",
                                      {Variant(kCounty)});
            const Clock::time_point start = Clock::now();
            w.RefreshTopandBottomGrid(true);
            times.push_back(std::chrono::duration<double>(Clock::now() - start).count());
        }
        const long marked = gAdoUtil()
                                .Conn()
                                .scalar("SELECT COUNT(*) FROM OVM_LEAS WHERE COUNTY_ID = ? AND PY_LEA_CORRECTED = 'Yes'",
                                        {Variant(kCounty)})
                                .toLong();
        if (marked != districts / 7)
            throw std::runtime_error("the refresh marked " + std::to_string(marked) + " LEAs corrected, not " +
                                     std::to_string(districts / 7));
        w.close();
    }
    destroyGlobalAdoUtil();
    destroyGlobalParam();
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    SetApplicationIdentity();
    if (argc < 2) {
        std::fprintf(stderr, "usage: pd_bench_main_refresh <program folder> [small [large [rounds]]]\n");
        return 2;
    }
    const QString source = QString::fromLocal8Bit(argv[1]) + "/Data/OVMLEA.db";
    const int small = argc > 2 ? std::max(1, std::atoi(argv[2])) : 1200;
    const int large = argc > 3 ? std::max(small, std::atoi(argv[3])) : 12000;
    const int rounds = argc > 4 ? std::max(1, std::atoi(argv[4])) : 3;
    ui::MsgBoxScript::clear();
    try {
        const double smallTime = timeRefresh(source, small, rounds);
        const double largeTime = timeRefresh(source, large, rounds);
        std::printf("main window refresh: %d districts %.3f s, %d districts %.3f s\n", small, smallTime, large,
                    largeTime);
        char figure[96], yard[96];
        std::snprintf(figure, sizeof figure, "main window refresh, %d LEAs", large);
        std::snprintf(yard, sizeof yard, "the same at %d LEAs", small);
        const double growth = 12.0 * large / (10.0 * small);
        bench::limitRow(figure, largeTime, "s", yard, smallTime, 0.5);
        bench::ratioRow(figure, largeTime, "s", yard, smallTime, growth);
        return 0;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
}
