#pragma once
// The tag-word form of a page's SetLEAType, shared by the ROC/P pages and the
// transitioning youth page. For every control of the page, in its control
// order: a Tag holding "disabled" disables the control; otherwise the word of
// the context's district type ("high" for "Elem", "elem" for "high", none for
// any other text; compared case-sensitively) disables a control whose Tag
// holds it. Then a caption holding "$year$", "$pyear$" or "$ppyear$" has them
// replaced by the fiscal-year texts of the context's report year. Nothing is
// enabled and no tool tip changes. No window of these forms calls it.

#include "foundation/clsGlobalParam.h"

#include <QList>
#include <QString>
#include <cstdint>
#include <functional>

class QWidget;

namespace pd::tagword {

// The three fiscal-year rewrites of a caption, in order current, previous,
// prior-prior; filled by the program (the start-up module keeps them). Unset:
// captions stay as they are.
struct YearTexts {
    std::function<QString(const QString&, std::int32_t)> current;
    std::function<QString(const QString&, std::int32_t)> previous;
    std::function<QString(const QString&, std::int32_t)> priorPrior;
};
YearTexts& yearTexts();

// The span word of a district type ("" for none).
QString spanWord(const QString& districtType);

void SetLEAType(const QList<QWidget*>& controls, const clsGlobalParam& ctx);

}  // namespace pd::tagword
