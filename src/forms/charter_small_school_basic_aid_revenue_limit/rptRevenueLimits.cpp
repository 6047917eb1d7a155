/*
 * Assembles three printed forms, each as an rptRevenueLimit given a report name, a title and the
 * page declaration of its entry window. The two forms with several rows also pass heading
 * functions, which turn a row into the text printed above its lines, and a sort order. The
 * builders are registered by report name during static initialization, before main runs.
 */
#include "forms/charter_small_school_basic_aid_revenue_limit/rptRevenueLimits.h"

#include "forms/charter_small_school_basic_aid_revenue_limit/RevenueLimitForms.h"
#include "platform/runtime/Variant.h"
#include "printing/ReportCatalog.h"

namespace pd {

namespace {

// A column the row does not have reads as empty text, the same as Null, so a heading can ask for a
// name without checking first.
QString textOf(db::Recordset& row, const char* column) {
    const QString c = QString::fromLatin1(column);
    if (!row.hasField(c)) return QString();
    const Variant v = row.value(c);
    return v.isNull() || v.isEmpty() ? QString() : vb::strOrEmpty(v).trimmed();
}

// Two spaces part the id and the name. With no name the id stands alone, without trailing blanks.
QString joined(const QString& id, const QString& name) {
    return name.isEmpty() ? id : id + QStringLiteral("  ") + name;
}

// The constant exists for the side effect of its initializer. Each name registered here must equal
// the one its builder passes to rptRevenueLimit.
[[maybe_unused]] const bool kRegistered = [] {
    registerReportLayout(QStringLiteral("rptCharterRevenueLimitK12"), [] { return rptCharterRevenueLimitK12(); });
    registerReportLayout(QStringLiteral("rptDistSchlLimitK12"), [] { return rptDistSchlLimitK12(); });
    registerReportLayout(QStringLiteral("rptBasicAid"), [] { return rptBasicAid(); });
    return true;
}();

}  // namespace

// Searches the entry window's own list of types: 3 gives "New Continuation High School" and 4
// gives "". Null and Empty are answered before toLong is reached.
QString smallSchoolTypeName(const Variant& type) {
    if (type.isNull() || type.isEmpty()) return QString();
    for (const FormWindowDecl::RowKind& k : frmDistSchlLimitK12::declaration().kinds)
        if (k.value == type.toLong()) return k.text;
    return QString();
}

std::unique_ptr<FormReport> rptCharterRevenueLimitK12() {
    return std::make_unique<rptRevenueLimit>(QStringLiteral("rptCharterRevenueLimitK12"),
                                             QStringLiteral("Charter School Revenue Limit, Grades K-12"),
                                             std::vector<EntryPageDecl>{ctlCharterRevenueLimitK12_1::declaration()});
}

std::unique_ptr<FormReport> rptDistSchlLimitK12() {
    // The school's name is read from SCHOOL_NAME, not from the SCHOOLNAME column that the entry
    // window fills on a new row.
    std::vector<rptRevenueLimit::RowHeading> headings = {
        {QStringLiteral("Necessary Small School"),
         [](db::Recordset& r) { return joined(textOf(r, "SCHOOL_ID"), textOf(r, "SCHOOL_NAME")); }},
        {QStringLiteral("School Type"), [](db::Recordset& r) { return smallSchoolTypeName(r.value(QStringLiteral("TYPE"))); }},
    };
    return std::make_unique<rptRevenueLimit>(
        QStringLiteral("rptDistSchlLimitK12"), QStringLiteral("Small School District Revenue Limit, Grades K-12"),
        std::vector<EntryPageDecl>{ctlDistSchlLimitK12_1::declaration()}, std::move(headings),
        QStringLiteral("TYPE, SCHOOL_ID"));
}

std::unique_ptr<FormReport> rptBasicAid() {
    std::vector<rptRevenueLimit::RowHeading> headings = {
        {QStringLiteral("County of Residence"),
         [](db::Recordset& r) {
             // A one-digit county id gets a leading zero, so 7 prints as "07" while 19 and an
             // empty id stay as they are.
             const QString id = textOf(r, "RES_COUNTY_ID");
             return joined(id.size() == 1 ? QStringLiteral("0") + id : id, textOf(r, "ResCountyName"));
         }},
        {QStringLiteral("District of Residence"),
         [](db::Recordset& r) { return joined(textOf(r, "RES_SCHOOL_DISTRICT_ID"), textOf(r, "ResSchoolDistName")); }},
    };
    return std::make_unique<rptRevenueLimit>(QStringLiteral("rptBasicAid"),
                                             QStringLiteral("Basic Aid School District Revenue Limit"),
                                             std::vector<EntryPageDecl>{ctlBasicAid_1::declaration()},
                                             std::move(headings),
                                             QStringLiteral("RES_COUNTY_ID, RES_SCHOOL_DISTRICT_ID"));
}

}  // namespace pd
