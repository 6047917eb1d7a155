#include "forms/EntryBoxes.h"

#include "entry_screen_services/BoxAnswers.h"
#include "entry_screen_services/EntryPage.h"
#include "entry_screen_services/frmNewRec.h"
#include "forms/basic_aid_choice/ResidenceAttendance.h"
#include "forms/charter_basic_aid/CharterBasicAid.h"
#include "forms/charter_block_grant/BgUPages.h"
#include "forms/charter_block_grant/ctlAttCsBgU4.h"
#include "forms/charter_block_grant_eh/ctlATT_CS_BG_EHS_1.h"
#include "forms/charter_block_grant_eh/ctlATT_CS_BG_EHS_2.h"
#include "forms/charter_block_grant_eh/ctlAttCsBgEhs4.h"
#include "forms/charter_common/CharterQuestions.h"
#include "forms/charter_common/DaysOfOperation.h"
#include "forms/charter_common/DaysOfOperationPage.h"
#include "forms/charter_common/NpsLciPage.h"
#include "forms/class_size_penalty/ClassSizeBoxes.h"
#include "forms/charter_revenue_limit/ctlATT_CS_RL_1.h"
#include "forms/charter_revenue_limit/ctlATT_CS_RL_2.h"
#include "forms/cost_pool/CostPool.h"
#include "forms/county_charter_block_grant/AttCsBgCoePages.h"
#include "forms/county_charter_block_grant/frmAttCoeBgADA.h"
#include "forms/county_charter_schools/SciCsPages.h"
#include "forms/county_community_school/CommunitySchoolForms.h"
#include "forms/county_office_attendance/AttCoePages.h"
#include "forms/county_office_attendance/frmAeCoe.h"
#include "forms/district_attendance/ctlATT_SD_1.h"
#include "forms/district_attendance/ctlATT_SD_2.h"
#include "forms/district_attendance/ctlATT_SD_3.h"
#include "forms/district_attendance/ctlATT_SD_4.h"
#include "forms/gate/Gate.h"
#include "forms/high_risk_youth/HighRiskYouth.h"
#include "forms/infant_funding/InfantFundingPages.h"
#include "forms/nps_lci/NpsLciForm.h"
#include "forms/district_county_revenue_limit/CountyRevenueLimitFormOPages.h"
#include "forms/district_county_revenue_limit/DistrictLimitK12Pages.h"
#include "forms/charter_small_school_basic_aid_revenue_limit/RevenueLimitForms.h"
#include "forms/rocp/RocpPages.h"
#include "forms/rocp_handicapped/RocpHandicapped.h"
#include "forms/selpa/SelpaAllocation.h"
#include "forms/small_schools/SmallSchoolForms.h"
#include "forms/taxes/TaxForms.h"

#include <QHash>
#include <QStringTokenizer>

#include <algorithm>

#include <functional>
#include <vector>

namespace pd {

namespace {

using Boxes = QHash<QString, QHash<QString, EntryBox>>;  // upper-case table, upper-case column
using Pages = std::vector<std::function<EntryPageDecl()>>;

// The days-of-operation page as its window stores it: each track box stands
// for one column per track (the track letter before the box's field), and the
// calendar's waiver check box and the ceased-operation answer are stored as 0
// or 1, with no minus sign.
EntryPageDecl daysOfOperation() {
    EntryPageDecl page = DaysOfOperationPage::declaration(QString(), QString());
    const std::vector<EntryLineDecl> shown = page.lines;
    // Each track's column stands on the line of the box it is typed in.
    for (const EntryLineDecl& line : shown) {
        EntryLineDecl stored;
        stored.lineNo = line.lineNo;
        for (const QString& column : charterdays::trackColumns())
            for (const EntryBoxDecl& box : line.boxes)
                if (box.column == column.mid(1)) {
                    EntryBoxDecl copy = box;
                    copy.column = column;
                    stored.boxes.push_back(copy);
                }
        if (!stored.boxes.empty()) page.lines.push_back(stored);
    }
    EntryLineDecl answers;
    // The calendar's waiver check box.
    answers.boxes.emplace_back(QStringLiteral("CHECKSBEAppWa"), QStringLiteral("chk"));
    // Whether the school ceased operation, as the question's options store it.
    EntryBoxDecl ceased(QStringLiteral("OptionDay"));
    ceased.answers = choiceValues(CharterQuestions::ceasedAnswers());
    answers.boxes.push_back(ceased);
    page.lines.push_back(answers);
    return page;
}

// Every form table with the pages whose boxes hold its columns, as the form
// windows place them (a window's pages may hold the columns of more than one
// table).
std::vector<std::pair<QString, Pages>> formPages() {
    std::vector<std::pair<QString, Pages>> forms{
        {"ATT_SD", {ctlATT_SD_1::declaration, ctlATT_SD_2::declaration, ctlATT_SD_3::declaration, ctlATT_SD_4::declaration}},
        {"TAX", {ctlTax_1::declaration}},
        {"TAXMISC", {ctlTaxMisc_1::declaration}},
        {"SE_SDCOE_ROCPH", {ctlSE_SDCOE_ROCPH_1::declaration}},
        {"DISTRICTLIMITK12", {ctlDistrictLimitK12_1::declaration, ctlDistrictLimitK12_2::declaration,
                              ctlDistrictLimitK12_3::declaration, ctlDistrictLimitK12_4::declaration}},
        {"COUNTYREVENUELIMITFORMO", {ctlCountyRevenueLimitFormO_1::declaration, ctlCountyRevenueLimitFormO_2::declaration,
                                     ctlCountyRevenueLimitFormO_3::declaration}},
        {"CHARTERREVENUELIMITK12", {ctlCharterRevenueLimitK12_1::declaration}},
        {"DISTSCHLLIMITK12", {ctlDistSchlLimitK12_1::declaration}},
        {"BASICAID", {ctlBasicAid_1::declaration}},
        {"ATT_CS_BG_U", {ctlATT_CS_BG_U_1::declaration, ctlATT_CS_BG_U_2::declaration,
                         [] { return NpsLciPage::declaration(ctlAttCsBgU4::layout()); }, daysOfOperation}},
        {"ATT_CS_BG_EHS", {ctlATT_CS_BG_EHS_1::declaration, ctlATT_CS_BG_EHS_2::declaration,
                           [] { return NpsLciPage::declaration(ctlAttCsBgEhs4::layout()); }, daysOfOperation}},
        {"ATT_CS_RL", {ctlATT_CS_RL_1::declaration, ctlATT_CS_RL_2::declaration, daysOfOperation}},
        {"ATTCSBGCOE", {ctlAttCsBgCoe_1::declaration, ctlAttCsBgCoe_2::declaration, daysOfOperation}},
        {"ATTCSBGCOEADA", {ctlAttCoeBgADA_1::declaration}},
        {"CS_BA", {ctlCS_BA_1::declaration}},
        {"EDS_CS", {ctlEDS_CS_1::declaration}},
        {"GATE", {ctlGate_1::declaration}},
        {"ATTCOE", {ctlAttCoe_1::declaration, ctlAttCoe_2::declaration, ctlAttCoe_3::declaration}},
        {"AECOE", {ctlAeCoe_1::declaration}},
        {"SCICS", {ctlSciCs_1::declaration, ctlSciCs_2::declaration, ctlSciCs_3::declaration}},
        {"SPEDTAXALLOC", {ctlSpEdTaxAlloc_1::declaration}},
        {"SELPAADAALLOC", {ctlSelpaADAAlloc_1::declaration}},
        {"INFANTFUNDING", {ctlInfantFunding_1::declaration, ctlInfantFunding_4::declaration}},
        {"INFANTFUNDINGALLOCATION", {ctlInfantFunding_2::declaration}},
        {"INFANTFUNDINGTRANSFER", {ctlInfantFunding_3::declaration}},
        {"SECOSTPOOL", {ctlSeCostPool_1::declaration}},
        {"SENPSLCI", {[] { return ctlSeNpsLci_1::declaration(); }}},
        {"ROCPSCHOOL", {ctlRocpSchool_1::declaration}},
        {"ROCPDISTRICT", {ctlRocpDistrict_1::declaration}},
        {"HIGHRISKYOUTH", {ctlHighRisk_1::declaration, ctlHighRisk_2::declaration}},
    };
    for (const ResidenceAttendanceForm* form : {&basicAidChoiceForm(), &supplementalForm()})
        forms.push_back({QString::fromLatin1(form->table),
                         {[form] { return ResidenceAttendanceSectionA::declaration(*form); },
                          [form] { return ResidenceAttendanceSectionB::declaration(*form); }}});
    for (const CommunitySchoolForm* form : {&countyCommunitySchoolForm(), &charterCommunitySchoolForm()})
        forms.push_back({QString::fromLatin1(form->table), {[form] { return CommunitySchoolPage::declaration(*form); }}});
    for (const SmallSchoolForm& form : smallSchoolForms())
        forms.push_back({QString::fromLatin1(form.table), {[&form] { return SmallSchoolPage::declaration(form); }}});
    return forms;
}

// The columns a window's own choice sets rather than a box of its pages: the
// kind chooser above the tabs (FormWindowDecl::kinds), the transfer type
// choice of the infant funding window, the record type the charter block
// grant's new-row dialog offers. Each answers as the widget built from it.
struct Chooser {
    QString table;
    QString column;
    QStringList answers;
    // Where a row's answers are those of its district's kind (EntryBox::answersOfDistrictKind).
    std::function<QStringList(const QString& districtKind)> ofDistrictKind = nullptr;
};
std::vector<Chooser> choosers() {
    std::vector<Chooser> out;
    for (const FormWindowDecl& d : {frmTax::formDeclaration(), frmSeNpsLci::declaration(), frmDistSchlLimitK12::declaration()}) {
        QStringList kinds;
        for (const FormWindowDecl::RowKind& k : d.kinds) kinds << QString::number(k.value);
        out.push_back({d.table, d.kindColumn, kinds});
    }
    out.push_back({QStringLiteral("InfantFundingTransfer"), QStringLiteral("TrType"),
                   choiceValues(ctlInfantFunding_3::transferTypes())});
    // A row's record type is one the dialog offers its district's kind.
    QStringList types;
    for (const char* district : {"UNIFIED", "ELEMENTARY", "HIGH"})
        for (const QString& type : choiceValues(frmNewRec::charterRecordTypes(QString::fromLatin1(district))))
            if (!types.contains(type)) types << type;
    out.push_back({QStringLiteral("ATT_CS_BG_U"), QStringLiteral("TYPE"), types,
                   [](const QString& kind) { return choiceValues(frmNewRec::charterRecordTypes(kind)); }});
    return out;
}

// The AB 602 worksheet builds its boxes itself rather than from page
// declarations, with no digits of their own; each takes a minus sign (a
// negative shows in parentheses).
const QString kAb602 = QStringLiteral("AB602");

// Whether the user types in the box: a box declared closed is opened only by
// a rule of its own.
bool typedIn(const EntryBoxDecl& box) {
    for (QStringView part : qTokenize(box.tag, u';'))
        if (part == QLatin1String("disabled")) return static_cast<bool>(box.enabledRule);
    return true;
}

const Boxes& boxes() {
    static const Boxes all = [] {
        Boxes out;
        for (const auto& [table, pages] : formPages()) {
            QHash<QString, EntryBox>& columns = out[table.toUpper()];
            for (const auto& page : pages)
                for (const EntryLineDecl& line : page().lines)
                    for (const EntryBoxDecl& box : line.boxes) {
                        if (box.column.isEmpty()) continue;
                        const QString column = box.column.toUpper();
                        const auto known = columns.constFind(column);
                        EntryBox b{.maxDigits = box.maxDigits,
                                             .takesMinusSign = box.allowNegative,
                                             .typed = typedIn(box),
                                             .maxDecimals = box.decimalsTaken(),
                                             .money = line.unit == QLatin1String("$"),
                                             .answers = declaredAnswers(box)};
                        if (known != columns.constEnd()) {
                            b.maxDigits = std::max(*known->maxDigits, box.maxDigits);
                            b.maxDecimals = std::max(*known->maxDecimals, *b.maxDecimals);
                            b.takesMinusSign = b.takesMinusSign || known->takesMinusSign;
                            b.typed = b.typed || known->typed;
                            b.money = b.money || known->money;
                            // A column of answers in one box and none in another takes any value.
                            if (known->answers != b.answers) b.answers = {};
                        }
                        // A column on two lines is named by the first.
                        b.line = known != columns.constEnd() && !known->line.isEmpty() ? known->line : line.lineNo;
                        columns.insert(column, b);
                    }
        }
        for (const Chooser& c : choosers()) {
            EntryBox& b = out[c.table.toUpper()][c.column.toUpper()];
            b.takesMinusSign = false;
            b.answers = c.answers;
            b.answersOfDistrictKind = c.ofDistrictKind;
        }
        return out;
    }();
    return all;
}

}  // namespace

std::optional<EntryBox> formEntryBox(const QString& table, const QString& column) {
    // The class size penalty's other columns (its keys) take no minus sign
    // either, and are typed in no box.
    if (table.compare(QLatin1String("BRL_SD_CSP_NEW"), Qt::CaseInsensitive) == 0)
        return classSizeEntryBox(column).value_or(EntryBox{.takesMinusSign = false, .typed = false});
    if (table.compare(kAb602, Qt::CaseInsensitive) == 0) return EntryBox{.takesMinusSign = true};
    const auto form = boxes().constFind(table.toUpper());
    if (form == boxes().constEnd()) return std::nullopt;
    const auto box = form->constFind(column.toUpper());
    if (box == form->constEnd()) return std::nullopt;
    return *box;
}

std::optional<bool> formEntryTakesMinusSign(const QString& table, const QString& column) {
    const std::optional<EntryBox> box = formEntryBox(table, column);
    if (!box) return std::nullopt;
    return box->takesMinusSign;
}

}  // namespace pd
