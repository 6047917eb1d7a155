// Times the certified export and the ASCII export of a county of 500 school
// districts with every district form filled, against a plain VACUUM INTO of
// the same database (the physical limit of the copy the export starts with).
//
// Usage: pd_bench_export <working database> [districts]
//   the working database is the program folder's Data/OVMLEA.db; it is copied,
//   never changed. districts defaults to 500.

#include "exchange/AsciiExport.h"
#include "exchange/CertifiedExport.h"
#include "exchange/SqlRows.h"
#include "platform/db/Connection.h"
#include "platform/db/SealedFile.h"
#include "platform/db/Storage.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <chrono>
#include <cstdio>

using namespace pd;
using namespace pd::exchange;
using Clock = std::chrono::steady_clock;

namespace {

double secondsSince(Clock::time_point t) { return std::chrono::duration<double>(Clock::now() - t).count(); }

constexpr int kCounty = 77;

// One row of every district form for each district, and a status row that
// passes the export's check.
ProgramList fillCounty(db::Connection& c, int districts) {
    db::Transaction t(c);
    c.execute("INSERT INTO OVM_LEAS (FISCAL_YEAR, COUNTY_ID, SCHOOL_DISTRICT_ID, SCHOOL_ID, SCHOOL_DISTRICT_NAME, "
              "LEA_TYPE, STAT_TYPE) VALUES (2002, ?, ?, 0, 'Bench County Office', 2, 'OPEN')",
              {Variant(kCounty), Variant(kCounty * 1000)});
    for (int d = 1; d <= districts; ++d)
        c.execute("INSERT INTO OVM_LEAS (FISCAL_YEAR, COUNTY_ID, SCHOOL_DISTRICT_ID, SCHOOL_ID, SCHOOL_DISTRICT_NAME, "
                  "LEA_TYPE, STAT_TYPE) VALUES (2002, ?, ?, 0, ?, 3, 'OPEN')",
                  {Variant(kCounty), Variant(kCounty * 1000 + d), Variant(QString("Bench District %1").arg(d))});
    ProgramList programs;
    const SqlResult forms = queryRows(c, "SELECT FORM_DISPLAY_NAME, FORM_NO, FORM_NAME FROM QTV_TRUV_FORMS WHERE "
                                         "SCHD = 'Y' AND COE IS NULL ORDER BY FORM_NO");
    for (const auto& f : forms.rows) {
        const QString table = f[2].toString();
        const SqlResult cols = queryRows(c, "SELECT name, type, \"notnull\" FROM pragma_table_info(?)", {Variant(table)});
        if (cols.empty()) continue;
        QStringList names, marks;
        for (const auto& col : cols.rows) names << db::detail::quoteIdent(col[0].toString()), marks << "?";
        const QString insert = "INSERT INTO " + db::detail::quoteIdent(table) + " (" + names.join(',') + ") VALUES (" +
                               marks.join(',') + ")";
        for (int d = 1; d <= districts; ++d) {
            db::Params p;
            for (const auto& col : cols.rows) {
                const QString n = col[0].toString().toUpper();
                const QString type = col[1].toString().toUpper();
                if (n == "FISCAL_YEAR") p.emplace_back(2002);
                else if (n == "PERIOD_ID") p.emplace_back(1);
                else if (n == "COUNTY_ID" || n == "RES_COUNTY_ID") p.emplace_back(kCounty);
                else if (n == "SCHOOL_DISTRICT_ID" || n == "RES_SCHOOL_DISTRICT_ID") p.emplace_back(kCounty * 1000 + d);
                else if (n == "SCHOOL_ID") p.emplace_back(0);
                else if (type.startsWith("TEXT") || type.startsWith("MEMO") || type.startsWith("LONGTEXT"))
                    p.emplace_back(QString("value %1").arg(d));
                else if (type.startsWith("DATE")) p.emplace_back(QDateTime(QDate(2002, 12, 1), QTime(9, 0)));
                else p.emplace_back(d * 1.25);
            }
            c.execute(insert, p);
        }
        c.execute("INSERT INTO LEA_FORMS_STATUS (FORM_NO, COUNTY_ID, SCHOOL_DISTRICT_ID, SCHOOL_ID, FISCAL_YEAR, "
                  "PERIOD_ID, CERTIFICATE_NUMBER, NUM_RECORD, NUM_ERROR, NUM_WARNING, LAST_EDIT_CHECK_DATE, "
                  "LAST_MODIFIED_DATE) SELECT ?, COUNTY_ID, SCHOOL_DISTRICT_ID, 0, 2002, 1, 1234, 1, 0, 0, "
                  "'2002-12-01 10:00:00', '2002-12-01 09:00:00' FROM OVM_LEAS WHERE COUNTY_ID = ? AND LEA_TYPE = 3",
                  {f[1], Variant(kCounty)});
        programs.push_back({f[0].toString(), f[1].toString(), table, "No", "3"});
    }
    t.commit();
    return programs;
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: pd_bench_export <working database> [districts]\n");
        return 2;
    }
    const int districts = argc > 2 ? std::atoi(argv[2]) : 500;
    QTemporaryDir root;
    QDir(root.path()).mkpath("Data");
    QDir(root.path()).mkpath("Export");
    const QString dbPath = root.filePath("Data/OVMLEA.db");
    if (!QFile::copy(QString::fromLocal8Bit(argv[1]), dbPath)) {
        std::fprintf(stderr, "cannot copy %s\n", argv[1]);
        return 2;
    }
    QFile(dbPath).setPermissions(QFile::ReadOwner | QFile::WriteOwner);
    db::Connection working;
    working.open(dbPath);
    const ProgramList programs = fillCounty(working, districts);
    std::printf("county of %d districts, %zu district forms filled; database %.1f MiB\n", districts, programs.size(),
                QFileInfo(dbPath).size() / 1048576.0);

    LeaList leas;
    for (int d = 1; d <= districts; ++d)
        leas.push_back({QString::number(kCounty * 1000 + d), "0000000", "", "", QString::number(kCounty), "No", "3", "",
                        ""});

    double best[4] = {1e9, 1e9, 1e9, 1e9};
    for (int run = 0; run < 3; ++run) {
        const QString plain = root.filePath(QString("plain%1.db").arg(run));
        auto t = Clock::now();
        working.execute("VACUUM INTO ?", {Variant(plain)});
        best[0] = std::min(best[0], secondsSince(t));
        t = Clock::now();
        db::sealed::sealFile(plain, plain + ".sealed", "bench password");
        best[3] = std::min(best[3], secondsSince(t));
        QFile::remove(plain);
        QFile::remove(plain + ".sealed");

        CertifiedExportRequest r;
        r.bSelected = false;
        r.session.LogonUserGroup = 2;
        r.session.UserGroup = 2;
        r.session.ReportYear = 2002;
        r.session.ReportPeriod = 1;
        r.session.CountyID = kCounty;
        r.session.Username = "Bench User";
        r.logon = {kCounty, kCounty * 1000, 0};
        r.leas = leas;
        r.programs = programs;
        r.programFolder = root.path();
        r.exportTime = QDateTime::currentDateTime().addSecs(run);
        r.password = "bench password";
        t = Clock::now();
        const CertifiedExportResult res = runCertifiedExport(r, working);
        best[1] = std::min(best[1], secondsSince(t));
        if (res.outcome != CertifiedExportResult::Outcome::Exported) {
            std::fprintf(stderr, "certified export: %s\n", qPrintable(res.message + res.log.left(400)));
            return 1;
        }
        if (run == 0) std::printf("certified file %.1f MiB, %d pairs\n", QFileInfo(res.filePath).size() / 1048576.0,
                                  res.exportedPairs);
        QFile::remove(res.filePath);

        AsciiExportRequest a;
        a.program = programs.front();
        a.leas = leas;
        a.reportYear = 2002;
        a.reportPeriod = 1;
        a.path = root.filePath("Export/ascii.txt");
        t = Clock::now();
        const AsciiExportResult ar = writeAsciiFormFile(a, working);
        best[2] = std::min(best[2], secondsSince(t));
        if (!ar.completed) {
            std::fprintf(stderr, "ascii export: %s\n", qPrintable(ar.message));
            return 1;
        }
    }
    std::printf("VACUUM INTO (physical limit): %8.3f s\n", best[0]);
    std::printf("sealing the whole database:    %8.3f s  (the password's key derivation included)\n", best[3]);
    std::printf("certified export:              %8.3f s  (%.1fx the copy)\n", best[1], best[1] / best[0]);
    std::printf("ASCII export of %s:   %8.3f s  (%.1fx the copy)\n", qPrintable(programs.front().formName), best[2],
                best[2] / best[0]);
    return 0;
}
