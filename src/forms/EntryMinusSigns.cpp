/*
 * Answers whether the entry box of a table's column accepts a minus sign. On the first question
 * the page declarations of the forms listed here are read into one nested hash, by table and then
 * by column; later questions only look it up. Building and lookup both turn names to upper case,
 * so a column is found whatever case the caller or the declaration uses.
 */
#include "forms/EntryMinusSigns.h"

#include "forms/charter_block_grant/BgUPages.h"
#include "forms/charter_block_grant/ctlAttCsBgU4.h"
#include "forms/charter_common/NpsLciPage.h"
#include "forms/charter_revenue_limit/ctlATT_CS_RL_1.h"
#include "forms/charter_revenue_limit/ctlATT_CS_RL_2.h"
#include "forms/county_office_attendance/AttCoePages.h"
#include "forms/district_attendance/ctlATT_SD_1.h"
#include "forms/district_attendance/ctlATT_SD_2.h"
#include "forms/district_attendance/ctlATT_SD_3.h"
#include "forms/district_attendance/ctlATT_SD_4.h"
#include "forms/gate/Gate.h"
#include "forms/revenue_limit/CountyRevenueLimitFormOPages.h"
#include "forms/revenue_limit/DistrictLimitK12Pages.h"
#include "forms/rocp_handicapped/RocpHandicapped.h"
#include "forms/taxes/TaxForms.h"

#include <QHash>

#include <functional>
#include <vector>

namespace pd {

namespace {

using Signs = QHash<QString, QHash<QString, bool>>;  // upper-case table, upper-case column

// The function-local static puts off reading the declarations until the first call and does it
// once, even if several threads ask together.
const Signs& signs() {
    static const Signs all = [] {
        // The lists hold functions, so a page's declaration is built only when the loop below
        // calls it. The NpsLciPage entry is wrapped in a lambda because its declaration needs a
        // layout argument, which the stored function type has no room for.
        const std::vector<std::pair<const char*, std::vector<std::function<EntryPageDecl()>>>> forms{
            {"ATT_SD", {ctlATT_SD_1::declaration, ctlATT_SD_2::declaration, ctlATT_SD_3::declaration, ctlATT_SD_4::declaration}},
            {"TAX", {ctlTax_1::declaration}},
            {"TAXMISC", {ctlTaxMisc_1::declaration}},
            {"SE_SDCOE_ROCPH", {ctlSE_SDCOE_ROCPH_1::declaration}},
            {"DISTRICTLIMITK12", {ctlDistrictLimitK12_1::declaration, ctlDistrictLimitK12_2::declaration,
                                  ctlDistrictLimitK12_3::declaration, ctlDistrictLimitK12_4::declaration}},
            {"COUNTYREVENUELIMITFORMO", {ctlCountyRevenueLimitFormO_1::declaration, ctlCountyRevenueLimitFormO_2::declaration,
                                         ctlCountyRevenueLimitFormO_3::declaration}},
            {"ATT_CS_BG_U", {ctlATT_CS_BG_U_1::declaration, ctlATT_CS_BG_U_2::declaration,
                             [] { return NpsLciPage::declaration(ctlAttCsBgU4::layout()); }}},
            {"ATT_CS_RL", {ctlATT_CS_RL_1::declaration, ctlATT_CS_RL_2::declaration}},
            {"GATE", {ctlGate_1::declaration}},
            {"ATTCOE", {ctlAttCoe_1::declaration, ctlAttCoe_2::declaration, ctlAttCoe_3::declaration}},
        };
        Signs out;
        for (const auto& [table, pages] : forms) {
            // A column shown in several boxes takes the sign as soon as one of them does: value()
            // gives false for a column not met yet, so false then true, or true then false, both
            // end as true. Boxes without a column are passed over.
            QHash<QString, bool>& boxes = out[QString::fromLatin1(table)];
            for (const auto& page : pages)
                for (const EntryLineDecl& line : page().lines)
                    for (const EntryBoxDecl& box : line.boxes)
                        if (!box.column.isEmpty()) boxes[box.column.toUpper()] = boxes.value(box.column.toUpper()) || box.allowNegative;
        }
        return out;
    }();
    return all;
}

}  // namespace

std::optional<bool> formEntryTakesMinusSign(const QString& table, const QString& column) {
    const auto form = signs().constFind(table.toUpper());
    // Nothing is a different answer from false: it means the table, or further down the column, is
    // not in the hash, while a known box that refuses the sign gives false.
    if (form == signs().constEnd()) return std::nullopt;
    const auto box = form->constFind(column.toUpper());
    if (box == form->constEnd()) return std::nullopt;
    return *box;
}

}  // namespace pd
