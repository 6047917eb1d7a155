#pragma once
// The preload values page: one line per value column of Preload, the
// original value (PreloadActual) beside the new value (Preload), under a
// heading that names the county, district, school or ROC/P whose values it
// shows.

#include "entry_screen_services/EntryPage.h"
#include "parameters/ValuePairPage.h"

#include <QString>
#include <cstdint>
#include <vector>

class QLabel;

namespace pd {

class ctlPreload_1 : public EntryPage {
    Q_OBJECT
public:
    explicit ctlPreload_1(QWidget* parent = nullptr);
    static const std::vector<params::PairLine>& lines();

    // The heading's twelve labels.
    QLabel* lblCtyHeader = nullptr;
    QLabel* lblCtyId = nullptr;
    QLabel* lblCtyName = nullptr;
    QLabel* lblDistHeader = nullptr;
    QLabel* lblDistId = nullptr;
    QLabel* lblDistName = nullptr;
    QLabel* lblSchoolHeader = nullptr;
    QLabel* lblSchoolId = nullptr;
    QLabel* lblSchoolName = nullptr;
    QLabel* lblROCPHeader = nullptr;
    QLabel* lblRocpId = nullptr;
    QLabel* lblRocpName = nullptr;

    // The heading's write-only properties.
    void setCtyId(std::int32_t v);       // at least two digits
    void setDistId(std::int32_t v);
    void setSchoolId(std::int32_t v);    // seven digits
    void setRocppId(std::int32_t v);
    void setCtyName(const QString& v);
    void setDistName(const QString& v);
    void setSchoolName(const QString& v);
    void setRocpName(const QString& v);

    // Shows the heading rows of a kind of LEA: 1 county office (county), 2
    // school district (county, district), 3 school (county, district, school),
    // 4 ROC/P (county, ROC/P; its id and name are looked up in the LEA
    // directory), any other kind all four rows. A failed lookup raises.
    void ControlHeader(int iNowShowing, std::int32_t lngROCPid = 0);
};

}  // namespace pd
