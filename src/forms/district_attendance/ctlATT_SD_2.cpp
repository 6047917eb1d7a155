/*
 * Builds page B and gives some boxes closing rules that look at more than the grade span. The
 * constructor takes the static declaration, attaches the rules and only then calls build.
 * SetLEAType clears the failure flag before EntryPage does its part, and the adult education rule
 * then answers from a cache of one year, county and district, or asks the directory.
 */
#include "forms/district_attendance/ctlATT_SD_2.h"

#include "forms/district_attendance/AttSdPages.h"
#include "foundation/ErrHandler.h"
#include "foundation/clsMyAdoUtils.h"
#include "platform/db/Recordset.h"

namespace pd {

using namespace attsd;

EntryPageDecl ctlATT_SD_2::declaration() {
    constexpr const char* H = kHighGrades;
    constexpr const char* X = kClosed;
    return pageDecl(2, {
        {"B-1", "Regional Occupational Centers/Progs ADA (Divisor 85/135/175)", "ELEM_REG_OCCU_ADA", X,
         "HIGH_REG_OCCU_ADA", H},
        heading("Classes for Adults ADA (Divisor 85/135/175)"),
        {"B-2", "Concurrently Enrolled Secondary Students", "ELEM_ADULT_EDU_CONCURR", X,
         "HIGH_ADULT_EDU_CONCURR", H, Tip::Caption, Tip::Caption},
        {"B-3", "Adults Enrolled, State Apportioned", "ELEM_ADULT_EDU_NOT_CONCURR", X,
         "HIGH_ADULT_EDU_NOT_CONCURR", H, Tip::Caption, Tip::Caption},
        {"B-4",
         "Students 21 Years or Older and Students 19 or Older Not Continuously Enrolled Since Their 18th "
         "Birthday, Participating in Full-Time Independent Study",
         "ELEM_ADULT_STU_18TH_FULL_STUDY", X, "HIGH_ADULT_STU_18TH_FULL_STUDY", H, Tip::Own, Tip::Own,
         kAdaFormat,
         "Students 21 Years or Older and Students 19 or Older Not continuously Enrolled Since Their 18th "
         "Birthday, Participating in Full-Time Independent Study:",
         "Students 21 Years or Older and Students 19 or Older Not continuously Enrolled Since Their 18th "
         "Birthday, Participating in Full-Time Independent Study:"},
        {"B-5", "Adults in Correctional Facilities ADA", "ELEM_ADULT_EDU_CORRECTIONAL", X,
         "HIGH_ADULT_EDU_CORRECTIONAL", H, Tip::Caption, Tip::Caption},
        // Totals, filled by the calculation when the form is saved.
        {"B-6", "ADA Totals", "ELEM_ADA_TOT", X, "HIGH_ADA_TOT", X, Tip::Own, Tip::Caption, kAdaFormat,
         "ADA Totals :"},
    }, 10);
}

ctlATT_SD_2::ctlATT_SD_2(QWidget* parent) : EntryPage(parent) {
    // The base starts without a declaration because the rule for B-2 to B-4 captures this, which
    // the static declaration() cannot do. B-5 gets no rule and depends on its grade tag alone.
    EntryPageDecl d = declaration();
    for (const char* c : {"ELEM_REG_OCCU_ADA", "HIGH_REG_OCCU_ADA"})
        findBox(d, QString::fromLatin1(c))->closedWhen = rocpTypeClosesLine;
    for (const char* c : {"HIGH_ADULT_EDU_CONCURR", "HIGH_ADULT_EDU_NOT_CONCURR", "HIGH_ADULT_STU_18TH_FULL_STUDY"})
        findBox(d, QString::fromLatin1(c))->closedWhen = [this](const clsGlobalParam& ctx) {
            return adultEdParticipation(ctx);
        };
    build(d);
}

void ctlATT_SD_2::SetLEAType(clsGlobalParam& ctx) {
    // Must come before the base call, or a look-up that failed last time would keep the boxes
    // closed without a new try.
    m_lookupFailed = false;
    EntryPage::SetLEAType(ctx);
}

bool ctlATT_SD_2::adultEdParticipation(const clsGlobalParam& ctx) {
    // After one failure the remaining boxes of this pass get the closed answer at once, with no
    // second query.
    if (m_lookupFailed) return true;
    const auto key = std::make_tuple(int(ctx.ReportYear), int(ctx.CountyID), int(ctx.DistrictID));
    // One answer serves all three boxes: the first call queries, the next two find the same key.
    if (m_adultKey && *m_adultKey == key) return m_adultParticipates;
    // Counted before the query runs, so failed attempts count too.
    ++m_queries;
    std::optional<bool> found;
    guarded(moduleName(), QStringLiteral("SetLEAType"), [&] {
        auto rs = gAdoUtil().getNewRecordSet();
        rs->open(QStringLiteral("SELECT COUNT(*) AS N FROM OVM_LEAS WHERE STAT_TYPE = 'OPEN' AND "
                                "AdultEdCOEParticipation = -1 AND FISCAL_YEAR = ? AND "
                                "SCHOOL_DISTRICT_ID = ? AND COUNTY_ID = ?"),
                 gAdoUtil().Conn(),
                 {Variant(ctx.ReportYear), Variant(ctx.DistrictID), Variant(ctx.CountyID)});
        const Variant n = rs->EOF() ? Variant(0) : rs->value(QStringLiteral("N"));
        rs->close();
        // found stays empty when an error ends the block early, which keeps a failure apart from a
        // plain no. No row, a null count or 0 gives false.
        found = !n.isNull() && n.toDouble() > 0;
    });
    if (!found) {
        // Not known: keep the boxes closed; the next layout asks again.
        m_lookupFailed = true;
        return true;
    }
    m_adultKey = key;
    m_adultParticipates = *found;
    return m_adultParticipates;
}

}  // namespace pd
