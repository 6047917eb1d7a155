#pragma once
// The printed form of the attendance forms kept per district of residence
// (rptATT_SD_BS, rptATT_SD_SUPP): one page per row, the residence block, lines
// and B-1 to B-7 in an Elementary and a High School column, the
// cells that do not apply to their column printed as solid dark blocks, under
// a page header naming the form, county, district, CDS code, fiscal year,
// period and certificate number, over a page footer with the agency, the
// program title, version, "Page %p of %P" and the date and time.
//
// Sections: "Section2" report header (empty), "Section1" page header,
// "Section3" one row (each row begins a page), "Sec45" page footer, "Sect65"
// report footer (empty). Bound boxes are named "txt" plus their column; ADA
// prints as "#,##0.00;(#,##0.00)", line B-7 as "#,##0;(#,##0)", the county of
// residence as "00". The report catalog makes the layouts "rptATT_SD_BS" and
// "rptATT_SD_SUPP".

#include "printing/FormReport.h"

#include <QStringList>

namespace pd {

struct ResidenceAttendanceForm;

class rptResidenceAttendance : public FormReport {
public:
    explicit rptResidenceAttendance(const ResidenceAttendanceForm& form);

    // The bound columns, in printed order.
    QStringList boundColumns() const;

private:
    bool m_supplemental;
};

}  // namespace pd
