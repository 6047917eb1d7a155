#pragma once
// The printed class size penalty form (landscape, fixed pitch): the
// kindergarten and grades 1-3 class lists for the full and the less than full
// second period with their total lines, the excess enrollment calculation of
// each grade group (lines 12 to 15), the grades 4-8 average number of pupils
// per teacher and the excluded necessary small schools. Every value is a
// label caption computed when the driver binds the report to the district's
// one key row.

#include "printing/FormReport.h"

namespace pd {

class rptBRL_SD_CSP_NEW : public FormReport {
public:
    rptBRL_SD_CSP_NEW();
    void bind(db::Recordset& rows) override;

private:
    // Moves the controls under each filled list down as far as it grew.
    void makeRoom();
};

}  // namespace pd
