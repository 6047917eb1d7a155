#pragma once
// The LEA and program lists an export, a print run or the ASCII export walks,
// as the main window's selection builds them.

#include <QString>
#include <cstdint>
#include <functional>
#include <vector>

namespace pd::exchange {

struct ExportLea {
    QString districtId;     // SCHOOL_DISTRICT_ID as text
    QString schoolId;       // SCHOOL_ID as seven digits ("0000000" for a district row)
    QString districtName;
    QString schoolName;
    QString countyId;
    QString corrected;      // PY_LEA_CORRECTED, "Yes" or "No"
    QString leaType;        // 2 county office, 3 district, 4 school, 5 SELPA
    QString selpaRegion;    // SELPA_DISTRICTREGION, empty when Null
    QString selpaLocation;  // AU_COUNTY, empty when Null or not filled
    std::int64_t county() const { return countyId.toLongLong(); }
    std::int64_t district() const { return districtId.toLongLong(); }
    std::int64_t school() const { return schoolId.toLongLong(); }
};

struct ExportProgram {
    QString displayName;    // FORM_DISPLAY_NAME
    QString formNo;
    QString formName;       // FORM_NAME: the form's table and its form group
    QString corrected;
    QString programType;    // the LEA type the program belongs to
};

using LeaList = std::vector<ExportLea>;
using ProgramList = std::vector<ExportProgram>;

// Why the LEA may not hold the program's form, in a log's words; empty when
// it may. A road given it names each chosen pair of such an LEA in its log
// and leaves the pair out.
using PairNotHeld = std::function<QString(const ExportLea&, const ExportProgram&)>;

// The ids of the logged-on contact's own LEA, which every scope rule of the
// exports and letters is built from.
struct LogonIds {
    std::int32_t countyId = 0;
    std::int32_t districtId = 0;
    std::int32_t schoolId = 0;
};

// "\r\n".
inline const QString kCrLf = QStringLiteral("\r\n");

// A certificate key as 8 upper-case hexadecimal digits (a negative key as its
// two's complement).
QString certificateHex(std::int64_t certificate);

// The display form of a phone number stored as digits: "(" 1-3 ")" 4-6 "-" 7-10
// " * " 11-14; characters past the end give empty pieces.
QString phoneDisplay(const QString& digits);
// The display form of a fax: empty when blank, else "(" 1-3 ")" 4-6 "-" 7-10.
QString faxDisplay(const QString& digits);

}  // namespace pd::exchange
