/*
 * Sets up a three-tab entry window over a single table, with calculation and validation switched
 * off. The constructor hands these settings to the base class, adds the pages in tab order and
 * then loads.
 */
#include "forms/district_county_revenue_limit/frmCountyRevenueLimitFormO.h"

#include "forms/district_county_revenue_limit/CountyRevenueLimitFormOPages.h"

namespace pd {

FormWindowDecl frmCountyRevenueLimitFormO::declaration() {
    FormWindowDecl d;
    d.table = QStringLiteral("CountyRevenueLimitFormO");
    d.moduleName = QStringLiteral("frmCountyRevenueLimitFormO");
    d.sizePx = QSize(740, 520);
    d.helpTopics = {604, 604, 604};
    d.calculated = false;
    d.validated = false;
    return d;
}

frmCountyRevenueLimitFormO::frmCountyRevenueLimitFormO(QWidget* parent) : FormWindow(declaration(), parent) {
    ctlCountyRevenueLimitFormO_11 = new ctlCountyRevenueLimitFormO_1(this);
    ctlCountyRevenueLimitFormO_22 = new ctlCountyRevenueLimitFormO_2(this);
    ctlCountyRevenueLimitFormO_33 = new ctlCountyRevenueLimitFormO_3(this);
    addPage(ctlCountyRevenueLimitFormO_11, QStringLiteral("Additional Funding"));
    addPage(ctlCountyRevenueLimitFormO_22, QStringLiteral("Revenues"));
    addPage(ctlCountyRevenueLimitFormO_33, QStringLiteral("Expenditures"));
    // Comes last so that all three pages are in the window when loading starts; a page added
    // afterwards would miss it.
    Form_Load();
}

}  // namespace pd
