/*
 * Keeps one map from upper-cased form names to window factories, and a separate slot for the
 * correction window's factory, and makes a new window from them on request. Registering, removing
 * and looking up a factory all upper-case the name first, so callers may pass any case. The
 * dispatch table is independent of the map: a form can have a row there and still have no factory.
 * The correction window's factory is put into its slot while the program's static objects are
 * being initialized.
 */
#include "main_window/EntryScreenRegistry.h"

#include "entry_screen_services/frmCORRECTION_REASON.h"
#include "main_window/frmMain.h"

#include <QHash>

namespace pd {

namespace {

// Built on the first call, so a registration made by a static initializer finds a constructed map
// whatever the order of initialization.
QHash<QString, EntryWindowFactory>& factories() {
    static QHash<QString, EntryWindowFactory> map;
    return map;
}

EntryWindowFactory& correctionFactory() {
    static EntryWindowFactory factory;
    return factory;
}

}  // namespace

const std::vector<EntryScreenDispatch>& entryScreenDispatchTable() {
    using T = EntryTest;
    // The rows are built once and never change, so references and row pointers handed out stay
    // valid until the program ends.
    static const std::vector<EntryScreenDispatch> table = {
        {"BRL_SD_CSP_NEW", "frmBRL_SD_CSP_NEW", T::District},
        {"BRL_SD_NSES_ADA", "frmBRL_SD_NSES_ADA", T::District},
        {"BRL_SD_NSHS_ADA", "frmBRL_SD_NSHS_ADA", T::District},
        {"BRL_SD_NSCHS_ADA", "frmBRL_SD_NSCHS_ADA", T::District},
        {"ATT_SD", "frmATT_SD", T::District},
        {"ATT_SD_BS", "frmATT_SD_BS", T::District},
        {"ATT_SD_SUPP", "frmATT_SD_SUPP", T::District},
        {"SE_SDCOE_ROCPH", "frmSE_SDCOE_ROCPH", T::District},
        {"GATE", "frmGate", T::District},
        {"HIGHRISKYOUTH", "frmHighRiskYouth", T::District},
        {"ROCPSCHOOL", "frmRocpSchool", T::District},
        {"EDS_CS", "frmEDS_CS", T::Charter},
        {"ATT_CS_BG_U", "frmATT_CS_BG_U", T::Charter},
        {"ATT_CS_RL", "frmATT_CS_RL", T::Charter},
        {"CS_BA", "frmCS_BA", T::Charter},
        {"ATTCSBGCOE", "frmAttCsBgCoe", T::Charter},
        {"SCICS", "frmSciCs", T::Charter},
        {"ATTCOECHCCSE", "frmAttCoeCHCcSe", T::Charter},
        {"ATTCOE", "frmAttCoe", T::None},
        {"ATTCOECCSE", "frmAttCoeCcSe", T::None},
        {"COUNTYREVENUELIMITFORMO", "frmCountyRevenueLimitFormO", T::None},
        {"BASICAID", "frmBasicAid", T::None},
        {"DISTRICTLIMITK12", "frmDistrictRevenueLimitK12", T::None},
        {"CHARTERREVENUELIMITK12", "frmCharterRevenueLimitK12", T::None},
        {"DISTSCHLLIMITK12", "frmDistSchlLimitK12", T::None},
        {"TAX", "frmTax", T::None},
        {"TAXMISC", "frmTaxMisc", T::None},
        {"SPEDTAXALLOC", "frmSpEdTaxAlloc", T::None},
        {"SELPAADAALLOC", "frmSelpaADAAlloc", T::None},
        {"SECOSTPOOL", "frmSeCostPool", T::None},
        {"SENPSLCI", "frmSeNpsLci", T::None},
        {"INFANTFUNDING", "frmInfantFunding", T::None},
    };
    return table;
}

// Scans the rows in table order and compares exactly: "GATE" yields the frmGate row with the
// District test, "gate" yields null. The caller does not own the row.
const EntryScreenDispatch* findEntryScreenDispatch(const QString& upperFormName) {
    for (const EntryScreenDispatch& d : entryScreenDispatchTable())
        if (d.formName == upperFormName) return &d;
    return nullptr;
}

void registerEntryScreen(const QString& formName, EntryWindowFactory factory) {
    // Calling an empty std::function throws, so an empty factory is never stored; it takes the
    // entry away instead.
    if (!factory) {
        unregisterEntryScreen(formName);
        return;
    }
    // A second registration under the same name, in whatever case, replaces the first.
    factories().insert(formName.toUpper(), std::move(factory));
}

void unregisterEntryScreen(const QString& formName) { factories().remove(formName.toUpper()); }

bool isEntryScreenRegistered(const QString& formName) {
    return factories().contains(formName.toUpper());
}

std::unique_ptr<EntryWindow> createEntryScreen(const QString& formName) {
    const auto it = factories().constFind(formName.toUpper());
    if (it == factories().constEnd()) return nullptr;
    // Runs the factory anew for each call, so two openings never share a window through this map.
    return (*it)();
}

QString entryScreenNotImplementedText(const QString& formDisplayName) {
    return formDisplayName + QStringLiteral(" not yet implemented!");
}

void registerCorrectionReasonWindow(EntryWindowFactory factory) {
    correctionFactory() = std::move(factory);
}

bool isCorrectionReasonWindowRegistered() { return static_cast<bool>(correctionFactory()); }

std::unique_ptr<EntryWindow> createCorrectionReasonWindow() {
    if (!correctionFactory()) return nullptr;
    return correctionFactory()();
}

namespace {

// The correction window as the main window opens it: made new for each
// opening, shown modal over the main window, released when it returns.
class CorrectionReasonEntryWindow : public EntryWindow {
public:
    // Runs when the factory is called, not when it is registered; the parent is therefore looked
    // up at opening time and is null while there is no main window.
    CorrectionReasonEntryWindow()
        : m_window(std::make_unique<frmCORRECTION_REASON>(hasMainWindow() ? &mainWindow() : nullptr)) {}
    void showModal() override { m_window->showModal(); }
private:
    std::unique_ptr<frmCORRECTION_REASON> m_window;
};

// The program's correction window is there from the start.
[[maybe_unused]] const bool kCorrectionWindowRegistered = [] {
    registerStandardCorrectionReasonWindow();
    return true;
}();

}  // namespace

void registerStandardCorrectionReasonWindow() {
    registerCorrectionReasonWindow([] { return std::make_unique<CorrectionReasonEntryWindow>(); });
}

QString correctionReasonWindowMissingText() {
    return entryScreenNotImplementedText(QStringLiteral("Correction Reason"));
}

}  // namespace pd
