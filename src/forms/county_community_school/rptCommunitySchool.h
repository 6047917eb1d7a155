#pragma once
// The printed county community school and special education ADA forms
// (rptAttCoeCcSe, rptAttCoeCHCcSe): a block per district of residence, in
// residence order, each with the county and district of residence (ids and
// names) and the form's lines in an Elementary and a High School column, under
// the page header naming the form, county, district, CDS code, fiscal year,
// period and certificate number, over the page footer with the agency, the
// program title, version, "Page %p of %P" and the date and time.
//
// Sections: "Section2" report header (empty), "Section1" page header,
// "Section3" one district of residence, "Sec45" page footer, "Sect65" report
// footer (empty). Bound boxes are named "txt" plus their column; ADA prints
// as "#,##0.00; (#,##0.00)", the county of residence as "00".

#include "printing/FormReport.h"

#include <QStringList>

namespace pd {

struct CommunitySchoolForm;

class rptCommunitySchool : public FormReport {
public:
    explicit rptCommunitySchool(const CommunitySchoolForm& form);

    // The bound columns, in printed order.
    QStringList boundColumns() const;

private:
    const CommunitySchoolForm& m_form;
};

}  // namespace pd
