#pragma once
// The school district attendance window (form 21, table ATT_SD): the
// district's one row for the fiscal year and period on four tabbed pages,
// A regular and extended-year ADA, B ROC/P and adult ADA, C supplemental
// instructional hours and D other attendance. Everything a form window does
// comes from FormWindow; this window declares its table, pages, help topics,
// the forms whose checks read it and its report.

#include "entry_screen_services/FormWindow.h"

namespace pd {

class ctlATT_SD_1;
class ctlATT_SD_2;
class ctlATT_SD_3;
class ctlATT_SD_4;

class frmATT_SD : public FormWindow {
    Q_OBJECT
public:
    explicit frmATT_SD(QWidget* parent = nullptr);

    static FormWindowDecl declaration();

    ctlATT_SD_1* ctlATT_SD_11 = nullptr;   // page A
    ctlATT_SD_2* ctlATT_SD_22 = nullptr;   // page B
    ctlATT_SD_3* ctlATT_SD_33 = nullptr;   // page C
    ctlATT_SD_4* ctlATT_SD_44 = nullptr;   // page D

    db::Recordset* rsATT_SD() const { return rows(); }
};

// The server client as the form windows reach it (installed when the forms
// layer loads; the services layer below cannot see the edit check).
void installFormServerClient();

}  // namespace pd
