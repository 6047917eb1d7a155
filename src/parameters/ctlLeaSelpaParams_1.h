#pragma once
// The SELPA parameters page: the infant program allocations (A-1 to A-4 and
// their total A-6, closed), the support services ratios (A-7 to A-9, four
// decimals) and the prior-year base rates, each as the original
// value (LeaSelpaParamsActual) beside the new value (LeaSelpaParams), under a
// heading naming the SELPA county, district and region of the row shown.

#include "entry_screen_services/EntryPage.h"
#include "parameters/ValuePairPage.h"

#include <QString>
#include <cstdint>
#include <vector>

class QLabel;

namespace pd {

class ctlLeaSelpaParams_1 : public EntryPage {
    Q_OBJECT
public:
    explicit ctlLeaSelpaParams_1(QWidget* parent = nullptr);
    static const std::vector<params::PairLine>& lines();

    QLabel* lblCtyId = nullptr;
    QLabel* lblCtyName = nullptr;
    QLabel* lblDistId = nullptr;
    QLabel* lblDistName = nullptr;
    QLabel* lblSelpaCode = nullptr;

    // The heading's write-only properties.
    void setAuCty(std::int32_t v);          // at least two digits
    void setdistid(std::int32_t v);         // plain digits
    void setSELPAcodeId(const QString& v);
    void setDistName(const QString& v);
    void setAuCtyName(const QString& v);
    // The total box, written by the program (no change mark).
    void setInAllocTotal(double v);
};

}  // namespace pd
