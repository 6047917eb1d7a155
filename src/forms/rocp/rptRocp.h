#pragma once
// The printed ROC/P forms, one page per row under the page header naming the
// form, county, district, CDS code, fiscal year, period and certificate
// number, over the page footer with the program title, version, page and date.
//
// rptRocpSchool: the row's ROC/P ("00"), district served and small high school
// (whole numbers) with their names, and lines
// ("#,##0.00;(#,##0.00)"). The school printed is the row's own.
// rptRocpDistrict: the row's ROC/P and district served with their names and
// the allocated ADA.

#include "printing/FormReport.h"

namespace pd {

class rptRocpSchool : public FormReport {
public:
    rptRocpSchool();
};

class rptRocpDistrict : public FormReport {
public:
    rptRocpDistrict();
};

}  // namespace pd
