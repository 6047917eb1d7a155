#pragma once
// The state parameters page: one line per column of Param, the original value
// (ParamActual) beside the new value (Param).

#include "entry_screen_services/EntryPage.h"
#include "parameters/ValuePairPage.h"

#include <vector>

namespace pd {

class ctlParam_1 : public EntryPage {
    Q_OBJECT
public:
    explicit ctlParam_1(QWidget* parent = nullptr);
    // The page's lines, in page order.
    static const std::vector<params::PairLine>& lines();
};

}  // namespace pd
