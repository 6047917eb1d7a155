#pragma once
// The session context: who is logged on and in which scope, the year, period and
// mode being worked, the chosen LEA and form with its status, and the program
// folder. One global object lives for the session; windows and engines work on
// copies made with CopyTo.

#include "platform/runtime/Variant.h"

#include <QString>
#include <cstdint>

namespace pd {

class clsGlobalParam {
public:
    clsGlobalParam();

    std::int32_t logonUserid = 0;
    std::int32_t UserGroup = 0;
    std::int32_t LogonUserGroup = 0;
    QString Username;
    QString CountyName;
    QString UserCountyName;
    QString DistrictName;
    QString DistrictType;
    QString ResDistrictType;
    QString formname;
    QString FormDisplayName;
    QString FormGroupName;
    std::int32_t ReportYear = 2002;
    std::int32_t ReportPeriod = 0;
    QString PeriodText;
    std::int32_t CountyID = 0;
    std::int32_t DistrictID = 0;
    QString FiscalYearText;
    std::int32_t LogonCountyID = 0;
    std::int32_t LogonDistrictID = 0;
    QString LogonCountyName;
    QString LogonDistrictName;
    QString LogonSchoolName;
    std::int32_t SchoolId = 0;
    std::int32_t RescountyId = 0;
    QString ResCountyName;
    std::int32_t ReschdistId = 0;
    QString ResDistName;
    QString UserDistrictName;
    std::int32_t FormNo = 0;
    std::int16_t NumRecord = 0;
    std::int16_t NumError = 0;
    std::int16_t NumWarning = 0;
    DateValue EditCheckDate;
    DateValue LastModifiedDate;
    std::int32_t CertKey = 0;
    QString UserPhone;
    QString UserFax;
    QString UserEMail;
    QString FormTitle;
    QString FormDisplayTitle;
    std::int32_t LocCountyID = 0;
    std::int32_t EditCounty = 0;
    std::int32_t EditDistrict = 0;
    std::int32_t EditSchool = 0;
    QString EditSchoolName;
    QString EditDistrictName;
    QString SchoolName;
    QString EditContact;
    std::int16_t GradeEditLow = 0;
    std::int16_t GradeEditHigh = 0;
    QString BasePath;
    std::int16_t SplRLAdj = 0;
    std::int16_t SmallDistrict = 0;
    DateValue LastExportDate;
    DateValue LastImportDate;
    QString PyReasonCode;
    QString PyCorrectionNote;
    QString PyFormsCorrected;
    std::int16_t AllCharterDistrict = 0;
    std::int32_t RocpId = 0;
    std::int32_t RocpType = 0;
    std::int16_t SmallRocp = 0;
    std::int16_t AttSdBlockRocp = 0;
    std::int16_t AttCoeBlockRocp = 0;
    std::int32_t CSPSequence = 0;
    QString AURegion;
    std::int16_t ReconciliationMode = 0;
    std::int16_t ForecastingMode = 0;
    std::int16_t bSelpaAu = 0;
    std::int16_t bDifferentSelpaLocation = 0;
    std::int32_t AuCountyId = 0;

    // Copies every field into target (nothing else of target changes).
    void CopyTo(clsGlobalParam& target) const;

    // Field-by-field equality of two contexts.
    bool operator==(const clsGlobalParam& other) const = default;

    // Database file paths under the program folder. The working files keep the
    // ".db" extension of this port. Each is BasePath and the fixed tail joined as
    // they stand: no separator is added or removed and nothing is checked.
    QString MDBFile() const;       // ReconMDBFile when ReconciliationMode <> 0, else RegMDBFile
    QString RegMDBFile() const;    // BasePath + "/Data/OVMLEA.db"
    QString ReconMDBFile() const;  // BasePath + "/Data/OVMLEA_Recon.db"
    QString ExportPath() const;    // BasePath + "/Export/"
};

// The global session context, created by start-up. gParam() raises "Object
// required" (424) before it exists.
clsGlobalParam& gParam();
bool hasGlobalParam();
void createGlobalParam();   // replaces any existing one with a new context
void destroyGlobalParam();

}  // namespace pd
