/*
 * Answers from two fixed lists which child tables go with a form, which form a child table belongs
 * to and how a form's rows relate to the schools of their district; names compare without regard
 * to letter case. rowsHeldTo joins these answers with formholders: it first turns a child table
 * into its parent form, then asks for the holders of that form.
 */
#include "entry_screen_services/FormTables.h"

#include <algorithm>
#include <array>

namespace pd::formtables {

namespace {

struct Child {
    const char* form;
    const char* table;
    bool keyedBySchool;
};
// In the order each form's child tables are written and merged.
constexpr std::array<Child, 4> kChildren{{
    {"ATTCOE", "AeCoe", false},
    {"ATTCSBGCOE", "AttCsBgCoeAda", true},
    {"INFANTFUNDING", "InfantFundingAllocation", true},
    {"INFANTFUNDING", "InfantFundingTransfer", true},
}};

constexpr std::array<const char*, 9> kDistrictWide{"BRL_SD_CSP_NEW",   "BRL_SD_NSCHS_ADA", "BRL_SD_NSES_ADA",
                                                   "BRL_SD_NSHS_ADA",  "DISTSCHLLIMITK12", "GATE_ALL",
                                                   "ROCPSCHOOL",       "SELPAADAALLOC",    "SPEDTAXALLOC"};

bool same(const QString& a, const char* b) { return a.compare(QLatin1String(b), Qt::CaseInsensitive) == 0; }

}  // namespace

QStringList childTables(const QString& form) {
    QStringList tables;
    for (const Child& c : kChildren)
        if (same(form, c.form)) tables << QString::fromLatin1(c.table);
    return tables;
}

QString formOfChild(const QString& table) {
    for (const Child& c : kChildren)
        if (same(table, c.table)) return QString::fromLatin1(c.form);
    return QString();
}

bool childKeyedBySchool(const QString& childTable) {
    // A table that kChildren does not list answers true as well, so ask formOfChild first where
    // that difference matters.
    return std::none_of(kChildren.begin(), kChildren.end(),
                        [&](const Child& c) { return same(childTable, c.table) && !c.keyedBySchool; });
}

bool isDistrictWideForm(const QString& form) {
    return std::any_of(kDistrictWide.begin(), kDistrictWide.end(), [&](const char* f) { return same(form, f); });
}

bool rowsSpanSchools(const QString& form) { return isDistrictWideForm(form) || rowsNameCountyCharters(form); }

bool rowsNameCountyCharters(const QString& form) { return same(form, "GATE"); }

bool keepsStatusBySchool(const QString& form) { return formholders::keptPerSchool(form); }

std::optional<formholders::Holders> rowsHeldTo(db::Connection& conn, const QString& table, const QString& prefix) {
    const QString parent = formOfChild(table);
    const QString form = parent.isEmpty() ? table : parent;
    // A child table is judged by its parent form, but AeCoe, whose rows belong to the district, is
    // held to no LEAs.
    if ((!keepsStatusBySchool(form) && !formholders::heldPerDistrict(form)) || (!parent.isEmpty() && !childKeyedBySchool(table))) return std::nullopt;
    formholders::Holders holders = formholders::holdersOf(conn, form, prefix);
    // ownRows counts for a form's own table only; a child table keyed by school needs just known
    // holders.
    if (!holders.known || (parent.isEmpty() && !holders.ownRows)) return std::nullopt;
    return holders;
}

}  // namespace pd::formtables
