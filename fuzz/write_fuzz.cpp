// Fuzz target of the write side: the reference update ("Get Latest") and the
// ASCII import's check and save, each on a private copy of the program
// folder's working database. Every input runs inside one transaction that is
// rolled back afterwards, so each starts from the same database.
//
// Input: one mode byte, then the content.
//   mode even: the content is a reference file;
//   mode odd:  the content's first byte picks the logon group, the period and
//              the answer to the overwrite question; the rest is an ASCII
//              form file.
// Run with --make-seeds=DIR to write a few valid starting inputs.

#include "WorkingCopy.h"
#include "entry_screen_services/SaveCalculation.h"
#include "exchange/AsciiImport.h"
#include "exchange/ReferenceUpdate.h"
#include "foundation/ErrHandler.h"
#include "foundation/clsGlobalParam.h"
#include "foundation/clsMyAdoUtils.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QStringList>
#include <QTemporaryDir>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>

using namespace pd;

namespace {

using fuzz::workPath;
using fuzz::writeFile;

QString quoted(const QString& v) {
    if (!v.contains(QLatin1Char(',')) && !v.contains(QLatin1Char('"')) && !v.contains(QLatin1Char('\r')) &&
        !v.contains(QLatin1Char('\n')))
        return v;
    return QLatin1Char('"') + QString(v).replace(QLatin1Char('"'), QStringLiteral("\"\"")) + QLatin1Char('"');
}

// The stored rows of a query as a section of a delimited file: the table's
// name and its column names, then one line per row.
QByteArray section(const QString& table, const QString& sql) {
    db::Recordset rs;
    rs.open(sql, *fuzz::working());
    QStringList header{table};
    for (int i = 0; i < rs.fieldCount(); ++i) header << rs.fieldInfo(i).name;
    QByteArray out = header.join(QLatin1Char(',')).toLatin1() + "\r\n";
    for (; !rs.EOF(); rs.moveNext()) {
        QStringList values{table};
        for (int i = 0; i < rs.fieldCount(); ++i) values << quoted(vb::strOrEmpty(rs.field(i).value()));
        out += values.join(QLatin1Char(',')).toLatin1() + "\r\n";
    }
    return out;
}

void makeSeeds(const QString& dir) {
    QDir().mkpath(dir);
    // A reference file of two directory sections.
    const QByteArray reference =
        section(QStringLiteral("OVM_LEAS"),
                QStringLiteral("SELECT * FROM OVM_LEAS WHERE COUNTY_ID = 99 ORDER BY SCHOOL_DISTRICT_ID LIMIT 2")) +
        "\r\n" + section(QStringLiteral("OvmNps"), QStringLiteral("SELECT * FROM OvmNps LIMIT 1")) + "\r\nEnd,\r\n";
    writeFile(dir + QStringLiteral("/reference"), QByteArray(1, '\x00') + reference);
    // A form file of the demo county's district attendance, for a county
    // office and a district, overwriting and not.
    const QByteArray form = section(QStringLiteral("ATT_SD"),
                                    QStringLiteral("SELECT * FROM ATT_SD WHERE COUNTY_ID = 99 AND FISCAL_YEAR = 2002 "
                                                   "ORDER BY SCHOOL_DISTRICT_ID"));
    for (char flags : {'\x02', '\x03', '\x12', '\x23'})
        writeFile(dir + QStringLiteral("/form-%1").arg(int(flags)), QByteArray(1, '\x01') + QByteArray(1, flags) + form);
}

exchange::AsciiImportScope scopeFor(std::uint8_t flags) {
    exchange::AsciiImportScope scope;
    scope.countyId = 99;
    scope.districtId = 99201;
    scope.logonUserGroup = flags % 8;
    scope.reportYear = 2002;
    scope.reportPeriod = 1 + (flags >> 4) % 3;
    return scope;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    fuzz::startOnWorkingCopy(argc, argv, makeSeeds);
    // The program's session on the copy: the import reads the tables' columns
    // and writes the keys through it, as in the program.
    fuzz::working()->close();
    createGlobalParam();
    gParam().BasePath = fuzz::folder()->path();
    createGlobalAdoUtil();
    gAdoUtil().OpenConnOrThrow();
    // No form window is linked: every form stores its rows as the file gives them.
    db::Recordset forms;
    forms.open(QStringLiteral("SELECT FORM_NAME FROM QTV_TRUV_FORMS"), gAdoUtil().Conn());
    for (; !forms.EOF(); forms.moveNext()) registerSaveCalculation(vb::strOrEmpty(forms.field(0).value()), SaveCalculation::None);
    // A failure the import reports in the Exception box is no crash: its
    // default answer (Abort) ends this input instead of the run.
    setAbortHandler([] { throw ProgramAborted{}; });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 2) return 0;
    const QByteArray content(reinterpret_cast<const char*>(data) + 1, static_cast<qsizetype>(size - 1));
    // The writes nest in this transaction: their commits stay inside it, and
    // the rollback leaves the copy as it was for the next input.
    db::Connection& conn = gAdoUtil().Conn();
    conn.beginTrans();
    try {
        if (data[0] % 2 == 0) {
            exchange::runReferenceUpdate(conn, content, QDateTime(QDate(2003, 1, 2), QTime(13, 5)));
        } else {
            const auto flags = static_cast<std::uint8_t>(content.at(0));
            const QByteArray file = content.mid(1);
            const exchange::AsciiImportScope scope = scopeFor(flags);
            const exchange::AsciiCheckResult checked = exchange::checkAsciiFormFile(conn, file, scope);
            if (checked.accepted) {
                const int answer = (flags & 0x08) ? 7 : 6;   // No or Yes to every overwrite question
                exchange::saveAsciiFormFile(conn, checked, scope,
                                            [answer](const QString&, const QString&) { return answer; });
            }
        }
    } catch (const std::exception&) {
        // A raised error is the windows' to report; what counts here is that
        // nothing crashes and no transaction is left open.
    } catch (const ProgramAborted&) {
    }
    conn.rollbackTrans();
    if (conn.inTransaction()) std::abort();   // a write left a transaction open
    return 0;
}
