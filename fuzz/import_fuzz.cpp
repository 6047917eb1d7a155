// Fuzz target of the certified import's reading side: the sealed-file reader
// and the acceptance checks over whatever database a file holds.
//
// Input: one mode byte, then the content.
//   mode even: the content is a sealed file, opened with the password "fuzz";
//   mode odd:  the content's first byte picks the logon group and flags, the
//              rest is a database file checked by the acceptance rules against
//              a copy of the program folder's working database.
// Run with --make-seeds=DIR to write a few valid starting inputs.

#include "WorkingCopy.h"
#include "exchange/CertifiedImport.h"
#include "platform/db/Connection.h"
#include "platform/db/SealedFile.h"

#include <QByteArray>
#include <QCoreApplication>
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

using fuzz::readFile;
using fuzz::workPath;
using fuzz::writeFile;

// A small certified file: the import tables of the working database with one
// district's status row, export row, form row and notes.
void makePlainSeed(const QString& path) {
    QFile::remove(path);
    writeFile(path, QByteArray());
    db::Connection c;
    c.open(db::connectionStringFor(path));
    for (const char* table :
         {"LEA_FORMS_STATUS", "EXPORT_FILE_INFO", "ATT_SD", "TRUV_FORM_NOTES", "TruvLeaNotes", "ImportContactInfo"}) {
        const Variant sql = fuzz::working()->scalar(
            QStringLiteral("SELECT sql FROM sqlite_master WHERE type = 'table' AND name = ? COLLATE NOCASE"),
            {Variant(QString::fromLatin1(table))});
        if (!sql.isEmpty() && !sql.isNull()) c.execute(sql.toString());
    }
    c.executeScript(QStringLiteral(
        "INSERT INTO LEA_FORMS_STATUS (FORM_NO, COUNTY_ID, SCHOOL_DISTRICT_ID, SCHOOL_ID, FISCAL_YEAR, PERIOD_ID, "
        "NUM_RECORD, PY_FORMS_CORRECTED) VALUES (21, 99, 99201, 0, 2002, 1, 1, 'No');"
        "INSERT INTO EXPORT_FILE_INFO (FORM_GROUP_NAME, FISCAL_YEAR, PERIOD_ID, COUNTY_ID, SCHOOL_DISTRICT_ID, "
        "SCHOOL_ID) VALUES ('ATT_SD', 2002, 1, 99, 99201, 0);"
        "INSERT INTO ATT_SD (FISCAL_YEAR, PERIOD_ID, COUNTY_ID, SCHOOL_DISTRICT_ID, SCHOOL_ID, CERT_KEY) "
        "VALUES (2002, 1, 99, 99201, 0, 5);"
        "INSERT INTO TRUV_FORM_NOTES (COUNTY_ID, SCHOOL_DISTRICT_ID, SCHOOL_ID, FISCAL_YEAR, PERIOD_ID, FORM_NAME, "
        "FORM_NOTE) VALUES (99, 99201, 0, 2002, 1, 'ATT_SD', 'n');"
        "INSERT INTO TruvLeaNotes (County_id, School_District_id, SCHOOL_ID, Fiscal_Year, period_id, Qn1) "
        "VALUES (99, 99201, 0, 2002, 1, 1)"));
    c.close();
}

void makeSeeds(const QString& dir) {
    QDir().mkpath(dir);
    const QString plain = workPath("seed.db");
    makePlainSeed(plain);
    for (char group : {'\x02', '\x03', '\x04', '\x05', '\x07'})
        writeFile(dir + QStringLiteral("/plain-%1").arg(int(group)),
                  QByteArray(1, '\x01') + QByteArray(1, group) + readFile(plain));
    const QString sealed = workPath("seed.sealed");
    db::sealed::sealFile(plain, sealed, QStringLiteral("fuzz"), db::sealed::Limits::minimal());
    writeFile(dir + QStringLiteral("/sealed"), QByteArray(1, '\x00') + readFile(sealed));
}

exchange::ImportScope scopeFor(std::uint8_t flags) {
    exchange::ImportScope scope;
    scope.year = 2002;
    scope.period = 1;
    scope.logonUserGroup = flags % 8;
    scope.selpaAu = (flags & 0x10) != 0;
    scope.corrections = (flags & 0x20) != 0;
    scope.county = 99;
    scope.district = 99201;
    scope.auRegion = QStringLiteral("9901");
    return scope;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    fuzz::startOnWorkingCopy(argc, argv, makeSeeds);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 2) return 0;
    const QByteArray content(reinterpret_cast<const char*>(data) + 1, static_cast<qsizetype>(size - 1));
    exchange::CertifiedSource source;
    if (data[0] % 2 == 0) {
        const QString in = workPath("in.sealed");
        writeFile(in, content);
        if (source.open(in, QStringLiteral("fuzz")) == exchange::CertifiedSource::Failure::None)
            exchange::acceptCertifiedFile(source.conn(), *fuzz::working(), scopeFor(2));
        return 0;
    }
    const QString in = workPath("in.db");
    writeFile(in, content.mid(1));
    if (source.openPlain(in) == exchange::CertifiedSource::Failure::None)
        exchange::acceptCertifiedFile(source.conn(), *fuzz::working(), scopeFor(static_cast<std::uint8_t>(content.at(0))));
    return 0;
}
