/*
 * Builds a certified export request for one LEA and one form from the global session, runs it on
 * the shared connection and picks that LEA's line out of the returned log.
 */
#pragma once
// The line a certified export of one LEA's form logs for that LEA, the export
// run as the logged-on user of the session (logon LEA: the LEA itself).

#include "exchange/CertifiedExport.h"
#include "foundation/clsGlobalParam.h"
#include "foundation/clsMyAdoUtils.h"
#include "platform/db/SealedFile.h"

#include <QDateTime>
#include <QString>

namespace pd::test {

inline QString certifiedExportLine(const QString& programFolder, const char* district, const char* leaType,
                                   const exchange::ExportProgram& program, const char* email) {
    exchange::CertifiedExportRequest r;
    r.bSelected = true;
    // The contact fields below are set on the request's session, so the global one keeps its own
    // values.
    r.session = gParam();
    r.session.UserPhone = QStringLiteral("8005550111");
    r.session.UserFax = QStringLiteral("8005550118");
    r.session.UserEMail = QString::fromLatin1(email);
    // The district must be numeric text: toInt gives 0 for anything else, and the logon would then
    // name district 0.
    r.logon = {99, QString::fromLatin1(district).toInt(), 0};
    exchange::ExportLea lea;
    lea.districtId = QString::fromLatin1(district);
    // School 0 padded to seven digits, matching the 0 in the logon.
    lea.schoolId = QStringLiteral("0000000");
    lea.countyId = QStringLiteral("99");
    lea.corrected = QStringLiteral("No");
    lea.leaType = QString::fromLatin1(leaType);
    r.leas = {lea};
    r.programs = {program};
    r.programFolder = programFolder;
    r.exportTime = QDateTime::currentDateTime();
    r.password = QStringLiteral("test password");
    r.limits = db::sealed::Limits::minimal();
    const exchange::CertifiedExportResult res = exchange::runCertifiedExport(r, gAdoUtil().Conn());
    const QString mark = QStringLiteral("LEA: ") + QString::fromLatin1(district);
    // The first match wins, and a suffix does no harm: "LEA: 99201" also finds "LEA: 99201-9911".
    // Trimming keeps inner tabs.
    for (const QString& line : res.log.split(QStringLiteral("\r\n")))
        if (line.contains(mark)) return line.trimmed();
    // With no line for the LEA, the caller gets the whole log, not an empty string.
    return res.log;
}

}  // namespace pd::test
