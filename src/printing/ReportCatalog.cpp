/*
 * Maps catalog names to layout names and builds the layouts through makers registered at run time.
 * GetReport finds a name in the fixed table and hands the entry's layout name to makeReportLayout,
 * which runs the maker, sets Name and marks the money fields. Two pieces of shared state sit in
 * function statics: the makers, keyed by lower-case layout name, and one money column callback.
 * Both must be set before a layout is made, since an unregistered layout gives null and a missing
 * callback leaves the fields unmarked.
 */
#include "printing/ReportCatalog.h"

#include "foundation/ErrHandler.h"

#include <QHash>

namespace pd {

namespace {

// These folder names only fill the owner member of the entries; making a layout does not consult
// them.
const QString kDistrictAttendance = QStringLiteral("forms/district_attendance");
const QString kBasicAidChoice = QStringLiteral("forms/basic_aid_choice");
const QString kSmallSchools = QStringLiteral("forms/small_schools");
const QString kClassSize = QStringLiteral("forms/class_size_penalty");
const QString kCharter = QStringLiteral("forms/charter");
const QString kCharterBlockGrantEh = QStringLiteral("forms/charter_block_grant_eh");
const QString kCountyOffice = QStringLiteral("forms/county_office");
const QString kDistrictCountyRevenueLimit = QStringLiteral("forms/district_county_revenue_limit");
const QString kCharterSmallSchoolBasicAidRevenueLimit = QStringLiteral("forms/charter_small_school_basic_aid_revenue_limit");
const QString kTaxes = QStringLiteral("forms/taxes");
const QString kSelpa = QStringLiteral("forms/selpa");
const QString kSpecialEducation = QStringLiteral("forms/special_education");
const QString kInfant = QStringLiteral("forms/infant_funding");
const QString kRocp = QStringLiteral("forms/rocp");
const QString kPrograms = QStringLiteral("forms/programs");
const QString kBatch = QStringLiteral("batch");
const QString kExchange = QStringLiteral("exchange");
const QString kMainWindow = QStringLiteral("main_window");

// Names must be written in upper case here, because reportCatalogEntry upper-cases the name it is
// asked for and then compares exactly. A mixed-case entry would not be found.
std::vector<ReportCatalogEntry> buildCatalog() {
    std::vector<ReportCatalogEntry> c = {
        // Entry screens.
        {"ATT_SD", "rptATT_SD", kDistrictAttendance},
        {"ATT_SD_BS", "rptATT_SD_BS", kBasicAidChoice},
        {"ATT_SD_SUPP", "rptATT_SD_SUPP", kBasicAidChoice},
        {"BRL_SD_CSP_NEW", "rptBRL_SD_CSP_NEW", kClassSize},
        {"BRL_SD_NSES_ADA", "rptBRL_SD_NSES_ADA", kSmallSchools},
        {"BRL_SD_NSHS_ADA", "rptBRL_SD_NSHS_ADA", kSmallSchools},
        {"BRL_SD_NSCHS_ADA", "rptBRL_SD_NSCHS_ADA", kSmallSchools},
        {"EDS_CS", "rptEDS_CS", kCharter},
        {"CS_BA", "rptCS_BA", kCharter},
        {"ATT_CS_RL", "rptATT_CS_RL", kCharter},
        {"ATT_CS_BG_U", "rptATT_CS_BG_U_11", kCharter},
        {"ATT_CS_BG_E", "rptATT_CS_BG_E", kCharter},
        // The form prints its own lines; rptATT_CS_BG_EHS, the GATE worksheet
        // of the same family, is made by its layout name.
        {"ATT_CS_BG_EHS", "rptAttCsBgEhsForm", kCharterBlockGrantEh},
        {"ATTCSBGCOE", "rptAttCsBgCoe", kCountyOffice},
        {"ATTCSBGCOEADA", "rptAttCoeBgADA", kCountyOffice},
        {"SCICS", "rptSciCs", kCountyOffice},
        {"ATTCOECHCCSE", "rptAttCoeCHCcSe", kCountyOffice},
        {"ATTCOE", "rptAttCoe", kCountyOffice},
        {"AECOE", "rptAeCoe", kCountyOffice},
        {"ATTCOECCSE", "rptAttCoeCcSe", kCountyOffice},
        {"COUNTYREVENUELIMITFORMO", "rptCountyRevenueLimitFormO", kDistrictCountyRevenueLimit},
        {"DISTRICTLIMITK12", "rptDistrictLimitK12", kDistrictCountyRevenueLimit},
        {"CHARTERREVENUELIMITK12", "rptCharterRevenueLimitK12", kCharterSmallSchoolBasicAidRevenueLimit},
        {"DISTSCHLLIMITK12", "rptDistSchlLimitK12", kCharterSmallSchoolBasicAidRevenueLimit},
        {"BASICAID", "rptBasicAid", kCharterSmallSchoolBasicAidRevenueLimit},
        {"TAX", "rptTax", kTaxes},
        {"TAXMISC", "rptTaxMisc", kTaxes},
        {"SELPAADAALLOC", "rptSelpaADAAlloc", kSelpa},
        {"SPEDTAXALLOC", "rptSpEdTaxAlloc", kSelpa},
        {"ROCPDISTRICT", "rptRocpDistrict", kRocp},
        {"ROCPSCHOOL", "rptRocpSchool", kRocp},
        {"SE_SDCOE_ROCPH", "rptSE_SDCOE_ROCPH", kSpecialEducation},
        {"GATE", "rptGATE", kPrograms},
        {"HIGHRISKYOUTH", "rptHighRiskYouth", kPrograms},
        // Two worksheets whose layouts have other names.
        {"SENPSLCIESTIMATEREPORT", "rptSeNpsLciMainSummary", kBatch},
        {"SENPSLCIESTIMATEREPORTSUMMARY2", "rptSeNpsLciEstimateSummary2", kBatch},
        // Other printouts.
        {"RPTCERTPAGE", "rptCertPage", kExchange},
        {"BRL_SD_NSES_ADASUMMARY_11", "rptBRL_SD_NSES_ADASUMMARY_11", kSmallSchools},
        {"TRUVLEANOTES", "rptTruvLeaNotes", kMainWindow},
        {"INFANTFUNDINGALLOCATION", "rptInfantFundingAllocation", kInfant},
        {"INFANTFUNDINGTRANSFER", "rptInfantFundingTransfer", kInfant},
        {"INFANTFUNDINGJUSTIFICATION", "rptInfantFundingJustification", kInfant},
        {"INFANTFUNDINGALLOCATIONDATA", "rptInfantFundingAllocationData", kInfant},
    };
    // The computed worksheets of the revenue report window: "rpt" and the
    // worksheet's name in its mixed case.
    for (const char* w :
         {"CharterRevenueAdj", "AeSd", "BrlSdRlada", "SuppIns", "BrlSdNschs", "BrlSdNses", "BrlSdNshs", "DistMeals",
          "PersSfty", "FundsTr", "CdsSd", "DistBTS", "OneTime", "BAidGAdj", "RevLtAdj", "DistLoRev", "RevCalc",
          "DistRevLt", "BlkFund", "CatBlkFund", "WsCsBg", "WsCsBgCoe", "CtyCDS", "CtyBTS", "CtyLocRev",
          "CtyPersSfty", "CtySuppIns", "CtySpClass", "CtyRevLmt", "RocpAll", "RocpAllSmall", "RocpAllSmallSchl",
          "HighRiskYouthBP", "AB602", "SeNpsLciReport"}) {
        // "AeSd" becomes the catalog name "AESD" with the layout "rptAeSd".
        const QString mixed = QString::fromLatin1(w);
        c.push_back({mixed.toUpper(), QStringLiteral("rpt") + mixed, kBatch});
    }
    return c;
}

// As a function static the table is constructed on first use, so a family can register its makers
// even while static objects are still being initialized.
QHash<QString, ReportMaker>& makers() {
    static QHash<QString, ReportMaker> m;
    return m;
}

}  // namespace

const std::vector<ReportCatalogEntry>& reportCatalog() {
    // Built once, on the first call, which must come after the folder strings above are
    // constructed because buildCatalog copies them.
    static const std::vector<ReportCatalogEntry> catalog = buildCatalog();
    return catalog;
}

const ReportCatalogEntry* reportCatalogEntry(const QString& name) {
    const QString key = name.toUpper();
    // The returned pointer refers into the constant catalog, which is not changed after it is
    // built, so callers may keep it and must not delete it.
    for (const ReportCatalogEntry& e : reportCatalog())
        if (e.name == key) return &e;
    return nullptr;
}

void registerReportLayout(const QString& layoutName, ReportMaker maker) {
    // Registering, removing and looking up all lower-case the layout name, so "rptTax" and
    // "RPTTAX" are the same key.
    if (maker) makers().insert(layoutName.toLower(), std::move(maker));
    else makers().remove(layoutName.toLower());
}

bool reportLayoutRegistered(const QString& layoutName) { return makers().contains(layoutName.toLower()); }

namespace {
MoneyColumns& moneyColumns() {
    static MoneyColumns m;
    return m;
}
}  // namespace

// There is one callback for the whole program: a new one replaces the last, and an empty one turns
// money marking off.
void setMoneyColumns(MoneyColumns isMoney) { moneyColumns() = std::move(isMoney); }

bool isMoneyColumn(const QString& table, const QString& column) {
    // The callback is tested first because calling an empty std::function throws. Empty names
    // answer false without reaching it.
    return moneyColumns() && !table.isEmpty() && !column.isEmpty() && moneyColumns()(table, column);
}

void markMoneyFields(FormReport& rpt, const QString& table) {
    if (table.isEmpty()) return;
    // Only fields still at Shown are changed, so a layout's own choice of decimals is kept and a
    // second pass over the same layout changes nothing.
    for (report::Section* s : rpt.layout().sections())
        for (report::Control& c : s->controls)
            if (c.kind == report::Control::Kind::Field && c.held == vb::HeldDecimals::Shown &&
                isMoneyColumn(table, c.dataField))
                c.held = vb::HeldDecimals::Cents;
}

std::unique_ptr<FormReport> makeReportLayout(const QString& layoutName) {
    const auto it = makers().constFind(layoutName.toLower());
    if (it == makers().constEnd() || !it.value()) return {};
    std::unique_ptr<FormReport> r = it.value()();
    // A maker may itself return null; that is passed on before Name or the fields are touched.
    if (!r) return r;
    // Name takes the letter case of the caller's argument, and the errors of setReportCaption
    // quote it. Through GetReport it has the catalog's spelling.
    r->Name = layoutName;
    QString table = r->fieldsTable;
    // Without a fieldsTable the search runs backwards from layout to name: rptATT_CS_BG_U_11 gives
    // ATT_CS_BG_U. A layout with no catalog entry leaves the table empty, and no field is marked.
    if (table.isEmpty())
        for (const ReportCatalogEntry& e : reportCatalog())
            if (e.layout.compare(layoutName, Qt::CaseInsensitive) == 0) table = e.name;
    markMoneyFields(*r, table);
    return r;
}

std::unique_ptr<FormReport> GetReport(const QString& name) {
    return guardedValue<std::unique_ptr<FormReport>>(
        QStringLiteral("modMain"), QStringLiteral("GetReport"),
        [&]() -> std::unique_ptr<FormReport> {
            // The lookup takes two steps: "tax" finds the entry TAX, whose layout rptTax is then
            // made. An unknown name and an unregistered layout both give null, so callers must
            // test the result.
            const ReportCatalogEntry* e = reportCatalogEntry(name);
            return e ? makeReportLayout(e->layout) : nullptr;
        },
        {});
}

}  // namespace pd
