// Times the certified export of counties of 500 and 2,000 school districts
// with every district form filled, against a plain VACUUM INTO of the same
// database followed by sealing the copy (the physical limit of the copy and
// the encryption the export makes); the certified import of the larger
// county's file against a VACUUM INTO followed by unsealing it; and the ASCII
// export of one form against the VACUUM INTO.
//
// Usage: pd_bench_export <working database> [districts...]
//   the working database is the program folder's Data/OVMLEA.db; it is copied,
//   never changed. The districts default to 500 and 2000.

#include "BenchCommon.h"
#include "exchange/AsciiExport.h"
#include "exchange/CertifiedExport.h"
#include "exchange/CertifiedImport.h"
#include "exchange/ImportedValues.h"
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
        // The certified import finds rows by the primary key: a table with a
        // unique index in its place cannot be merged, so it is left out.
        if (c.scalar("SELECT count(*) FROM pragma_table_info(?) WHERE pk > 0", {Variant(table)}).toLong() == 0) {
            std::printf("left out: %s (no primary key)\n", qPrintable(table));
            continue;
        }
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
                else if (type.startsWith("TEXT") || type.startsWith("MEMO") || type.startsWith("LONGTEXT")) {
                    // Within the column's width, as the import checks.
                    const int open = type.indexOf('('), width = open < 0 ? 0 : type.mid(open + 1).chopped(1).toInt();
                    const QString text = QString("value %1").arg(d);
                    p.emplace_back(width > 0 ? text.right(width) : text);
                }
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

struct Times {
    double vacuum = 1e9, seal = 1e9, unseal = 1e9, exported = 1e9, ascii = 1e9, imported = -1;
};

// Fills a county of the given size in a scratch copy of the working database
// and times its exports (best of three runs); with import, also the certified
// import of the file into the same database (every row overwritten).
Times timeCounty(const QString& workingDb, int districts, bool import) {
    QTemporaryDir root;
    QDir(root.path()).mkpath("Export");
    const QString dbPath = bench::copyWorkingDatabase(workingDb, root.path());
    db::Connection working;
    bench::openDatabase(working, dbPath);
    const ProgramList programs = fillCounty(working, districts);
    std::printf("county of %d districts, %zu district forms filled; database %.1f MiB\n", districts, programs.size(),
                QFileInfo(dbPath).size() / 1048576.0);

    LeaList leas;
    for (int d = 1; d <= districts; ++d)
        leas.push_back({QString::number(kCounty * 1000 + d), "0000000", "", "", QString::number(kCounty), "No", "3", "",
                        ""});

    Times best;
    QString certified;
    for (int run = 0; run < 3; ++run) {
        const QString plain = root.filePath(QString("plain%1.db").arg(run));
        auto t = Clock::now();
        working.execute("VACUUM INTO ?", {Variant(plain)});
        best.vacuum = std::min(best.vacuum, secondsSince(t));
        t = Clock::now();
        db::sealed::sealFile(plain, plain + ".sealed", "bench password");
        best.seal = std::min(best.seal, secondsSince(t));
        QFile::remove(plain);
        t = Clock::now();
        db::sealed::unsealFile(plain + ".sealed", plain, "bench password");
        best.unseal = std::min(best.unseal, secondsSince(t));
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
        best.exported = std::min(best.exported, secondsSince(t));
        if (res.outcome != CertifiedExportResult::Outcome::Exported)
            throw std::runtime_error("certified export: " + (res.message + res.log.left(400)).toStdString());
        if (run == 0) std::printf("certified file %.1f MiB, %d pairs\n", QFileInfo(res.filePath).size() / 1048576.0,
                                  res.exportedPairs);
        if (!certified.isEmpty()) QFile::remove(certified);
        certified = res.filePath;

        AsciiExportRequest a;
        a.program = programs.front();
        a.leas = leas;
        a.reportYear = 2002;
        a.reportPeriod = 1;
        a.path = root.filePath("Export/ascii.txt");
        t = Clock::now();
        const AsciiExportResult ar = writeAsciiFormFile(a, working);
        best.ascii = std::min(best.ascii, secondsSince(t));
        if (!ar.completed) throw std::runtime_error("ascii export: " + ar.message.toStdString());
    }
    if (import) {
        ImportScope s;
        s.year = 2002;
        s.period = 1;
        s.logonUserGroup = 2;
        s.county = kCounty;
        s.district = kCounty * 1000;
        const auto t = Clock::now();
        CertifiedSource source;
        if (source.open(certified, "bench password") != CertifiedSource::Failure::None)
            throw std::runtime_error("certified import: the file cannot be opened");
        const double opened = secondsSince(t);
        if (!acceptCertifiedFile(source.conn(), working, s)) {
            // The values that do not fit tell why a generated county is refused.
            for (const ExportProgram& p : programs) {
                const QString fault = importedTableFault(source.conn(), working, p.formName);
                if (!fault.isEmpty()) std::fprintf(stderr, "%s: %s\n", qPrintable(p.formName), qPrintable(fault));
            }
            throw std::runtime_error("certified import: the file was refused");
        }
        const double accepted = secondsSince(t);
        const MergeResult merged = mergeCertifiedFile(source.conn(), working, s, QDateTime::currentDateTime(),
                                                      [](const QString&, const QString&) { return 1; });
        source.close();
        if (!merged.ok) throw std::runtime_error("certified import: " + merged.error.toStdString());
        best.imported = secondsSince(t);
        std::printf("certified import: %d rows copied, %d overwritten (unsealing %.3f s, checks %.3f s, merge %.3f s)\n",
                    merged.copied, merged.overwritten, opened, accepted - opened, best.imported - accepted);
    }
    return best;
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: pd_bench_export <working database> [districts...]\n");
        return 2;
    }
    std::vector<int> sizes;
    for (int i = 2; i < argc; ++i) sizes.push_back(std::max(1, std::atoi(argv[i])));
    if (sizes.empty()) sizes = {500, 2000};
    try {
        std::vector<Times> times;
        for (std::size_t i = 0; i < sizes.size(); ++i)
            times.push_back(timeCounty(QString::fromLocal8Bit(argv[1]), sizes[i], i + 1 == sizes.size()));
        for (std::size_t i = 0; i < sizes.size(); ++i) {
            const Times& t = times[i];
            const std::string n = std::to_string(sizes[i]);
            bench::ratioRow(("certified export, " + n + " districts").c_str(), t.exported, "s",
                            "VACUUM INTO + sealing", t.vacuum + t.seal, 2.0);
            std::printf("%d districts: ASCII export of one form %.3f s (%.1fx the VACUUM INTO)\n", sizes[i], t.ascii,
                        t.ascii / t.vacuum);
            if (i > 0) {
                // Linear in districts: the time per district of the larger
                // county against that of the smallest.
                const double per = t.exported / sizes[i], first = times[0].exported / sizes[0];
                bench::ratioRow(("certified export per district, " + n + " vs " + std::to_string(sizes[0])).c_str(),
                                per * 1000, "ms", "the same per district of the smallest county", first * 1000, 1.25);
            }
            if (t.imported >= 0)
                bench::ratioRow(("certified import, " + n + " districts").c_str(), t.imported, "s",
                                "VACUUM INTO + unsealing", t.vacuum + t.unseal, 3.0);
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "error: %s\n", e.what());
        return 1;
    }
    return 0;
}
