/*
 * Sets up a four-tab entry window over a single table and puts one condition on saving. The
 * constructor passes the settings to the base class, adds the pages and loads last, while
 * saveAllowed reads the rate from the Expenditures page.
 */
#include "forms/district_county_revenue_limit/frmDistrictRevenueLimitK12.h"

#include "forms/district_county_revenue_limit/DistrictLimitK12Pages.h"
#include "platform/ui/MsgBox.h"

namespace pd {

FormWindowDecl frmDistrictRevenueLimitK12::declaration() {
    FormWindowDecl d;
    d.table = QStringLiteral("DistrictLimitK12");
    d.moduleName = QStringLiteral("frmDistrictRevenueLimitK12");
    d.sizePx = QSize(740, 520);
    d.helpTopics = {603, 603, 603, 603};
    d.calculated = false;
    d.validated = false;
    return d;
}

frmDistrictRevenueLimitK12::frmDistrictRevenueLimitK12(QWidget* parent) : FormWindow(declaration(), parent) {
    ctlDistrictLimitK12_11 = new ctlDistrictLimitK12_1(this);
    ctlDistrictLimitK12_22 = new ctlDistrictLimitK12_2(this);
    ctlDistrictLimitK12_33 = new ctlDistrictLimitK12_3(this);
    ctlDistrictLimitK12_44 = new ctlDistrictLimitK12_4(this);
    addPage(ctlDistrictLimitK12_11, QStringLiteral("ADA Adjustments"));
    addPage(ctlDistrictLimitK12_22, QStringLiteral("Revenue Limit Adjustments"));
    addPage(ctlDistrictLimitK12_33, QStringLiteral("Expenditures"));
    addPage(ctlDistrictLimitK12_44, QStringLiteral("Community Day School Waiver"));
    Form_Load();
}

// The argument is ignored, so the same test holds whatever the caller passes. A rate of 0 is
// accepted and 1 is refused, as is a NaN, which fails both comparisons. The message appears before
// false is returned, so the user learns why.
bool frmDistrictRevenueLimitK12::saveAllowed(bool) {
    if (persRateAccepted(ctlDistrictLimitK12_33->PERSssp())) return true;
    ui::msgBox(QString::fromLatin1(kPersRateMessage), ui::mb::Information | ui::mb::OKOnly);
    return false;
}

}  // namespace pd
