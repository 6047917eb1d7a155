/*
 * Fills, at program start, the tables through which windows are opened by name: entry screens by
 * form name and tool dialogs by window name. Two class templates adapt a concrete window or dialog
 * to the interface its registry expects, so the registries hold factories and a window is made
 * when one is asked for. The same function hands callbacks to the form windows, the print
 * services, the report loop, the logon window and the import dialog, through which they reach the
 * main window and the start-up functions. It has to run before the first screen or tool is opened,
 * since a name without an entry has no window.
 */
#include "main_window/RegisterFormWindows.h"

#include "batch/frmAB602.h"
#include "batch/frmBatch.h"
#include "entry_screen_services/FormWindow.h"
#include "exchange/frmImport.h"
#include "exchange/frmImportAscii.h"
#include "exchange/frmReconciliation.h"
#include "exchange/frmTransfer.h"
#include "exchange/frmUpdateCDS.h"
#include "forms/charter_block_grant/frmATT_CS_BG_U.h"
#include "forms/charter_revenue_limit/frmATT_CS_RL.h"
#include "forms/basic_aid_choice/ResidenceAttendance.h"
#include "forms/charter_basic_aid/CharterBasicAid.h"
#include "forms/county_charter_schools/frmSciCs.h"
#include "forms/county_community_school/CommunitySchoolForms.h"
#include "forms/county_charter_block_grant/frmAttCsBgCoe.h"
#include "forms/county_office_attendance/frmAttCoe.h"
#include "forms/cost_pool/CostPool.h"
#include "forms/district_attendance/frmATT_SD.h"
#include "forms/infant_funding/InfantFundingPrint.h"
#include "forms/infant_funding/frmInfantFunding.h"
#include "forms/nps_lci/NpsLciForm.h"
#include "forms/nps_lci/frmNpsLciEstimate.h"
#include "forms/gate/Gate.h"
#include "forms/high_risk_youth/HighRiskYouth.h"
#include "forms/rocp/TagWordLeaType.h"
#include "forms/rocp/frmRocpSchool.h"
#include "forms/district_county_revenue_limit/frmCountyRevenueLimitFormO.h"
#include "forms/rocp_handicapped/RocpHandicapped.h"
#include "forms/district_county_revenue_limit/frmDistrictRevenueLimitK12.h"
#include "forms/class_size_penalty/frmBRL_SD_CSP_NEW.h"
#include "forms/charter_small_school_basic_aid_revenue_limit/RevenueLimitForms.h"
#include "forms/small_schools/PrintChoiceDialogs.h"
#include "forms/small_schools/SmallSchoolForms.h"
#include "forms/small_schools/SmallSchoolPrint.h"
#include "forms/small_schools/frmFEFHFundingModel.h"
#include "main_window/EntryScreenRegistry.h"
#include "main_window/ToolWindowRegistry.h"
#include "main_window/frmMain.h"
#include "forms/selpa/SelpaAllocation.h"
#include "forms/taxes/TaxForms.h"
#include "parameters/frmLeaSelpaParams.h"
#include "parameters/frmParam.h"
#include "parameters/frmPreload.h"
#include "platform/ui/EventLoops.h"
#include "reports/ReportLoop.h"
#include "revenue_reports/frmRevReport.h"
#include "session/frmLogon.h"
#include "session/modMain.h"

#include <QAction>
#include <functional>
#include <memory>

namespace pd {

namespace {

// A form window as the navigator opens it: made new for every opening over the
// main window, shown modal, released when it returns.
template <class Window>
class FormEntryWindow : public EntryWindow {
public:
    // hasMainWindow() is asked first because mainWindow() creates the main window when there is
    // none; without it the new window gets a null parent.
    FormEntryWindow() : m_window(std::make_unique<Window>(hasMainWindow() ? &mainWindow() : nullptr)) {}
    // Window must have a showModal() of its own: a type without one fails to compile as soon as it
    // is registered.
    void showModal() override { m_window->showModal(); }
private:
    // Owned here even where the window takes the main window as its Qt parent: a child destroyed
    // first removes itself from its parent, so this wrapper has to be released before the main
    // window goes.
    std::unique_ptr<Window> m_window;
};

// The factory captures nothing, so it stays valid for the whole run. The type is fixed by the
// template argument at compile time, and formName is only the key the factory is stored under.
template <class Window>
void registerWindow(const QString& formName) {
    // What the window's Save computes and how it names its rows are
    // registered by the forms' library for every path (FormSaveCalculations.h).
    registerEntryScreen(formName, [] { return std::make_unique<FormEntryWindow<Window>>(); });
}

// A dialog as the main window's Tools and File menus open it: made new for every
// opening, handed the main window's context when it takes one, shown modal.
template <class Dialog>
class DialogToolWindow : public ToolWindow {
public:
    DialogToolWindow() : m_dialog(std::make_unique<Dialog>(hasMainWindow() ? &mainWindow() : nullptr)) {}
    void setGlobeParam(clsGlobalParam& context) override {
        // The test is settled for each Dialog at compile time: a dialog without a matching
        // setGlobeParam gets an empty body. A method with another name or signature therefore
        // still compiles, and the context does not reach that dialog.
        if constexpr (requires(Dialog& d) { d.setGlobeParam(context); }) m_dialog->setGlobeParam(context);
    }
    void setReportMode(int mode) override {
        // Must be called before showModal(), which returns only after the dialog has closed. For a
        // dialog that has no setReportMode the mode is dropped.
        if constexpr (requires(Dialog& d) { d.setReportMode(mode); }) m_dialog->setReportMode(mode);
    }
    // A dialog with a load of its own (and a headless form) opens through it.
    void showModal() override {
        if constexpr (requires(Dialog& d) { d.showModal(); })
            m_dialog->showModal();
        else
            ui::execWaiting(*m_dialog);
    }
    bool GetCancel() const override {
        // The test uses a const Dialog because this method is const: a GetCancel() that is not
        // const in the dialog would end in the false branch. That false looks the same to the
        // caller as a dialog closed without its Cancel button.
        if constexpr (requires(const Dialog& d) { d.GetCancel(); })
            return m_dialog->GetCancel();
        else
            return false;
    }
private:
    // Kept after showModal() returns, so GetCancel() can still be asked until the wrapper is
    // released.
    std::unique_ptr<Dialog> m_dialog;
};

template <class Dialog>
void registerDialog(const QString& windowName) {
    // A second registration under the same name replaces the first, because the registry inserts
    // into a hash.
    registerToolWindow(windowName, [] { return std::make_unique<DialogToolWindow<Dialog>>(); });
}

}  // namespace

// The callbacks that need the main window ask for it when they run, not here, so this can be
// called before the main window exists.
void registerFormWindows() {
    FormWindowServices& s = formWindowServices();
    s.printerSetup = [] { ShowPrinterSetup(); };
    s.closeWaitMessage = [] { ShowWaitMsg(QString()); };
    printServices().waitMessage = [](const QString& text) { ShowWaitMsg(text); };
    // True while a prior-year corrections period is chosen in the main window.
    const std::function<bool()> correctionPeriod = [] {
        // Without this test the call of mainWindow() below would create the main window just to
        // read its menu.
        if (!hasMainWindow()) return false;
        // Either item is enough. frmMain::RefreshTitle() reads the same pair for its Correction
        // suffix, so a further correction item has to be added in both places.
        for (const char* item : {"mnu_PY_P2", "mnu_PY_Annual"}) {
            QAction* a = mainWindow().menuItem(QString::fromLatin1(item));
            // menuItem() gives null for a name it does not know, which counts as not checked.
            if (a && a->isChecked()) return true;
        }
        return false;
    };
    // The same function goes to the print services here and to frmImport at the end, so both
    // follow the live check marks of the menu.
    printServices().correctionPeriod = correctionPeriod;
    printServices().blockGrantChoice = [](bool showClose) { askBlockGrantPrintChoice(showClose); };

    // Each string is the key its screen is stored under and must equal the form name the navigator
    // asks for. The compiler cannot check the pairing of name and class.
    registerWindow<frmATT_SD>(QStringLiteral("ATT_SD"));
    registerWindow<frmDistrictRevenueLimitK12>(QStringLiteral("DISTRICTLIMITK12"));
    registerWindow<frmCountyRevenueLimitFormO>(QStringLiteral("COUNTYREVENUELIMITFORMO"));
    registerWindow<frmCharterRevenueLimitK12>(QStringLiteral("CHARTERREVENUELIMITK12"));
    registerWindow<frmDistSchlLimitK12>(QStringLiteral("DISTSCHLLIMITK12"));
    registerWindow<frmBasicAid>(QStringLiteral("BASICAID"));
    registerWindow<frmATT_SD_BS>(QStringLiteral("ATT_SD_BS"));
    registerWindow<frmATT_SD_SUPP>(QStringLiteral("ATT_SD_SUPP"));
    registerWindow<frmATT_CS_RL>(QStringLiteral("ATT_CS_RL"));
    registerWindow<frmATT_CS_BG_U>(QStringLiteral("ATT_CS_BG_U"));
    registerWindow<frmCS_BA>(QStringLiteral("CS_BA"));
    registerWindow<frmEDS_CS>(QStringLiteral("EDS_CS"));
    registerWindow<frmAttCoe>(QStringLiteral("ATTCOE"));
    registerWindow<frmAttCsBgCoe>(QStringLiteral("ATTCSBGCOE"));
    registerWindow<frmBRL_SD_CSP_NEW>(QStringLiteral("BRL_SD_CSP_NEW"));
    registerWindow<frmBRL_SD_NSES_ADA>(QStringLiteral("BRL_SD_NSES_ADA"));
    registerWindow<frmBRL_SD_NSHS_ADA>(QStringLiteral("BRL_SD_NSHS_ADA"));
    registerWindow<frmBRL_SD_NSCHS_ADA>(QStringLiteral("BRL_SD_NSCHS_ADA"));
    registerWindow<frmAttCoeCcSe>(QStringLiteral("ATTCOECCSE"));
    registerWindow<frmSpEdTaxAlloc>(QStringLiteral("SPEDTAXALLOC"));
    registerWindow<frmSelpaADAAlloc>(QStringLiteral("SELPAADAALLOC"));
    registerWindow<frmTaxMisc>(QStringLiteral("TAXMISC"));
    registerWindow<frmTax>(QStringLiteral("TAX"));
    registerWindow<frmAttCoeCHCcSe>(QStringLiteral("ATTCOECHCCSE"));
    registerWindow<frmInfantFunding>(QStringLiteral("INFANTFUNDING"));
    // The report loop's printouts of the forms that print on their own.
    reports::setLoopPrinters({[](int formNo, std::int32_t districtId) {
                                  // A form number for which smallSchoolForm() gives null prints
                                  // nothing, and no message is shown.
                                  if (const SmallSchoolForm* form = smallSchoolForm(formNo))
                                      printSmallSchoolAda(*form, districtId);
                              },
                              &printInfantFundingReport});
    registerWindow<frmSE_SDCOE_ROCPH>(QStringLiteral("SE_SDCOE_ROCPH"));
    registerWindow<frmSeCostPool>(QStringLiteral("SECOSTPOOL"));
    registerWindow<frmSeNpsLci>(QStringLiteral("SENPSLCI"));
    registerWindow<frmRocpSchool>(QStringLiteral("ROCPSCHOOL"));
    registerWindow<frmHighRiskYouth>(QStringLiteral("HIGHRISKYOUTH"));
    registerWindow<frmGate>(QStringLiteral("GATE"));
    // The functions are assigned by position: current, previous, prior-prior year.
    tagword::yearTexts() = {&ReplaceFYTextCurrent, &ReplaceFYTextPrevious, &ReplaceFYTextPriorPrior};
    registerWindow<frmSciCs>(QStringLiteral("SCICS"));
    // The literal has the same text as toolwin::ImportAscii, so both lead to the same registry
    // entry.
    registerDialog<frmImportAscii>(QStringLiteral("frmImportAscii"));
    registerDialog<frmParam>(toolwin::Param);
    registerDialog<frmFEFHFundingModel>(toolwin::FundingModel);
    registerDialog<frmPreload>(toolwin::Preload);
    registerDialog<frmLeaSelpaParams>(toolwin::LeaSelpaParams);
    // The hook returns a raw pointer to a new window that nothing here keeps, so whoever calls the
    // hook has to see to its release.
    logonWindowHooks().makeReferenceUpdateWindow = [] { return static_cast<QWidget*>(new frmUpdateCDS); };
    registerDialog<frmTransfer>(toolwin::Transfer);
    registerDialog<frmReconciliation>(toolwin::Reconciliation);
    registerDialog<frmImport>(toolwin::Import);
    registerDialog<frmBatch>(toolwin::Batch);
    registerDialog<frmAB602>(toolwin::AB602);
    registerDialog<frmNpsLciEstimate>(toolwin::NpsLciEstimate);
    registerDialog<frmRevReport>(toolwin::RevReport);
    frmImport::setCorrectionsCheck(correctionPeriod);
}

}  // namespace pd
