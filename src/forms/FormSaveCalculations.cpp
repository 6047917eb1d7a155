/*
 * Ties each form's table name to the function that yields its window declaration, so the
 * calculation run on saving can be found by table without opening a window. Windows with a
 * declaration of their own go through declaredBy; window classes shared by several forms are
 * registered in loops, with the form bound into the function. Words for rows and captions for
 * child rows are registered beside them, taken from the same window classes where these supply
 * them, so both name things alike.
 */
#include "forms/FormSaveCalculations.h"

#include "entry_screen_services/FormValueRules.h"
#include "entry_screen_services/FormWindowDecl.h"
#include "entry_screen_services/SaveCalculation.h"
#include "forms/basic_aid_choice/ResidenceAttendance.h"
#include "forms/charter_basic_aid/CharterBasicAid.h"
#include "forms/charter_block_grant/frmATT_CS_BG_U.h"
#include "forms/charter_block_grant_eh/frmATT_CS_BG_EHS.h"
#include "forms/charter_revenue_limit/frmATT_CS_RL.h"
#include "forms/charter_small_school_basic_aid_revenue_limit/RevenueLimitForms.h"
#include "forms/class_size_penalty/ClassSizeBoxes.h"
#include "forms/cost_pool/CostPool.h"
#include "forms/county_charter_block_grant/frmAttCoeBgADA.h"
#include "forms/county_charter_block_grant/frmAttCsBgCoe.h"
#include "forms/county_charter_schools/frmSciCs.h"
#include "forms/county_community_school/CommunitySchoolForms.h"
#include "forms/county_office_attendance/frmAeCoe.h"
#include "forms/county_office_attendance/frmAttCoe.h"
#include "forms/district_attendance/frmATT_SD.h"
#include "forms/district_county_revenue_limit/frmCountyRevenueLimitFormO.h"
#include "forms/district_county_revenue_limit/frmDistrictRevenueLimitK12.h"
#include "forms/gate/Gate.h"
#include "forms/high_risk_youth/HighRiskYouth.h"
#include "forms/infant_funding/frmInfantFunding.h"
#include "forms/nps_lci/NpsLciForm.h"
#include "forms/rocp/frmRocpDistrict.h"
#include "forms/rocp/frmRocpSchool.h"
#include "forms/rocp_handicapped/RocpHandicapped.h"
#include "forms/selpa/SelpaAllocation.h"
#include "forms/small_schools/SmallSchoolForms.h"
#include "forms/taxes/TaxForms.h"

namespace pd {

namespace {

// A form whose window is declared by the window's class.
template <class Window>
void declaredBy(const QString& table) {
    // Takes declaration() where the class can be called that way without arguments, otherwise
    // formDeclaration(); a class offering neither does not compile. The test has to sit in a
    // template, since only there does an invalid call make the requires expression false instead
    // of an error. A class whose formDeclaration needs a form argument, such as
    // ResidenceAttendanceWindow, cannot come through here and is registered by a loop below.
    if constexpr (requires { Window::declaration(); })
        registerSaveCalculation(table, [] { return Window::declaration(); });
    else
        registerSaveCalculation(table, [] { return Window::formDeclaration(); });
}

}  // namespace

void registerFormSaveCalculations() {
    // The forms whose windows are declared by the form they show.
    for (const ResidenceAttendanceForm* form : {&basicAidChoiceForm(), &supplementalForm()})
        registerSaveCalculation(QString::fromLatin1(form->table),
                                [form] { return ResidenceAttendanceWindow::formDeclaration(*form); });
    // The lambda copies the pointer, because the loop variable is gone once the function is called
    // later. The form it points to must therefore live as long as the registration.
    for (const CommunitySchoolForm* form : {&countyCommunitySchoolForm(), &charterCommunitySchoolForm()})
        registerSaveCalculation(QString::fromLatin1(form->table),
                                [form] { return CommunitySchoolWindow::formDeclaration(*form); });
    // Here the lambda holds a reference to the list's element itself, so the list that
    // smallSchoolForms() gives must outlive the registration and must not be rebuilt or moved.
    for (const SmallSchoolForm& form : smallSchoolForms())
        registerSaveCalculation(QString::fromLatin1(form.table), [&form] { return SmallSchoolWindow::declaration(form); });
    // The class size penalty window computes nothing and names its rows by their grade.
    registerSaveCalculation(QStringLiteral("BRL_SD_CSP_NEW"), SaveCalculation::None);
    // Row words are registered apart from the calculation, so a table that needs both takes two
    // calls, as INFANTFUNDING does further down.
    registerRowWords(QStringLiteral("BRL_SD_CSP_NEW"), classSizeRowWords);

    // From here on each line pairs a table name with its window class. The compiler cannot tell
    // whether the two belong together: a wrong pairing would still build and give the table
    // another form's calculation.
    declaredBy<frmATT_SD>(QStringLiteral("ATT_SD"));
    declaredBy<frmDistrictRevenueLimitK12>(QStringLiteral("DISTRICTLIMITK12"));
    declaredBy<frmCountyRevenueLimitFormO>(QStringLiteral("COUNTYREVENUELIMITFORMO"));
    declaredBy<frmCharterRevenueLimitK12>(QStringLiteral("CHARTERREVENUELIMITK12"));
    declaredBy<frmDistSchlLimitK12>(QStringLiteral("DISTSCHLLIMITK12"));
    declaredBy<frmBasicAid>(QStringLiteral("BASICAID"));
    declaredBy<frmATT_CS_RL>(QStringLiteral("ATT_CS_RL"));
    declaredBy<frmATT_CS_BG_U>(QStringLiteral("ATT_CS_BG_U"));
    // Elementary/High: the forms grid opens no window of it, its rows still travel.
    declaredBy<frmATT_CS_BG_EHS>(QStringLiteral("ATT_CS_BG_EHS"));
    declaredBy<frmCS_BA>(QStringLiteral("CS_BA"));
    declaredBy<frmEDS_CS>(QStringLiteral("EDS_CS"));
    declaredBy<frmAttCoe>(QStringLiteral("ATTCOE"));
    declaredBy<frmAttCsBgCoe>(QStringLiteral("ATTCSBGCOE"));
    declaredBy<frmSpEdTaxAlloc>(QStringLiteral("SPEDTAXALLOC"));
    declaredBy<frmSelpaADAAlloc>(QStringLiteral("SELPAADAALLOC"));
    declaredBy<frmTaxMisc>(QStringLiteral("TAXMISC"));
    declaredBy<frmTax>(QStringLiteral("TAX"));
    declaredBy<frmInfantFunding>(QStringLiteral("INFANTFUNDING"));
    // Passed as a function, not as finished text, so the words can be made for whichever row is
    // being named.
    registerRowWords(QStringLiteral("INFANTFUNDING"), &frmInfantFunding::rowWords);
    declaredBy<frmSE_SDCOE_ROCPH>(QStringLiteral("SE_SDCOE_ROCPH"));
    declaredBy<frmSeCostPool>(QStringLiteral("SECOSTPOOL"));
    declaredBy<frmSeNpsLci>(QStringLiteral("SENPSLCI"));
    declaredBy<frmRocpSchool>(QStringLiteral("ROCPSCHOOL"));
    // The forms grid opens no window of the ROC/P form, its rows still travel.
    declaredBy<frmRocpDistrict>(QStringLiteral("ROCPDISTRICT"));
    declaredBy<frmHighRiskYouth>(QStringLiteral("HIGHRISKYOUTH"));
    declaredBy<frmGate>(QStringLiteral("GATE"));
    declaredBy<frmSciCs>(QStringLiteral("SCICS"));

    // The child rows of three forms, named as their windows show them.
    registerChildRowsCaption(QStringLiteral("AeCoe"), QString::fromLatin1(frmAeCoe::kCaption));
    registerChildRowsCaption(QStringLiteral("AttCsBgCoeAda"), QString::fromLatin1(frmAttCoeBgADA::kCaption));
    // Tabs 1 and 2 of the infant funding window show these child tables. Asking the window for the
    // captions keeps both in step when a tab is renamed, but reordering the tabs means changing
    // the numbers here.
    registerChildRowsCaption(QStringLiteral("InfantFundingAllocation"), frmInfantFunding::tabCaption(1));
    registerChildRowsCaption(QStringLiteral("InfantFundingTransfer"), frmInfantFunding::tabCaption(2));
}

}  // namespace pd
