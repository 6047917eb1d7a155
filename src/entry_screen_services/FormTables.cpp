#include "entry_screen_services/FormTables.h"

#include "entry_screen_services/FormChange.h"
#include "platform/db/Recordset.h"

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
    if ((!keepsStatusBySchool(form) && !formholders::heldPerDistrict(form)) || (!parent.isEmpty() && !childKeyedBySchool(table))) return std::nullopt;
    formholders::Holders holders = formholders::holdersOf(conn, form, prefix);
    if (!holders.known || (parent.isEmpty() && !holders.ownRows)) return std::nullopt;
    return holders;
}

long removeRowsOfLea(db::Connection& conn, const QString& form, const Variant& county, const Variant& district,
                     const Variant& school, const Variant& year, const Variant& period) {
    const long own = formholders::ownRowsOfLea(conn, form, county, district, school, year, period);
    db::Recordset catalog;
    catalog.open(QStringLiteral("SELECT FORM_NO, FORM_NAME FROM QTV_TRUV_FORMS WHERE FORM_NAME = ? COLLATE NOCASE"), conn,
                 {Variant(form)});
    if (catalog.EOF()) return 0;
    clsGlobalParam ctx;
    ctx.FormNo = catalog.field(0).value().toLong();
    ctx.formname = vb::strOrEmpty(catalog.field(1).value());
    ctx.CountyID = county.toLong();
    ctx.DistrictID = district.toLong();
    ctx.SchoolId = school.toLong();
    ctx.ReportYear = year.toLong();
    ctx.ReportPeriod = period.toLong();
    const QString keys = QStringLiteral(" WHERE COUNTY_ID = ? AND SCHOOL_DISTRICT_ID = ? AND SCHOOL_ID = ? AND "
                                        "FISCAL_YEAR = ? AND PERIOD_ID = ?");
    const db::Params params{county, district, school, year, period};
    const auto quoted = [](QString t) { return QLatin1Char('"') + t.replace(QLatin1Char('"'), QStringLiteral("\"\"")) + QLatin1Char('"'); };
    // One change of the form's rows: none of them left, its status row
    // returns to its created state.
    FormChange change;
    change.table = ctx.formname;
    change.recorded = FormChange::Recorded::Deleted;
    change.writeRows = [&](db::Connection& c) {
        if (own == 0) return false;
        for (const QString& child : childTables(form))
            if (childKeyedBySchool(child)) c.execute(QStringLiteral("DELETE FROM ") + quoted(child) + keys, params);
        c.execute(QStringLiteral("DELETE FROM ") + quoted(ctx.formname) + keys, params);
        return true;
    };
    for (const QString& child : childTables(form))
        if (childKeyedBySchool(child)) change.childTables << child;
    return applyFormChange(conn, ctx, change).stored ? own : 0;
}

}  // namespace pd::formtables
