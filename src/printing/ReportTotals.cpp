/*
 * Computes figures with queries of its own and writes them into named controls of a layout. Each
 * fill function calls the value function that goes with it, then either sets captions or hides
 * what would stay empty. The value functions take county, year, period and, where needed, district
 * and school from the shared gParam(), and read over the connection of gAdoUtil(), so both must be
 * set for the report before a fill function runs. The fill functions only ever clear a visible
 * flag, so they count on a layout whose sections and controls start out visible.
 */
#include "printing/ReportTotals.h"

#include "foundation/Utilities.h"
#include "foundation/clsGlobalParam.h"
#include "foundation/clsMyAdoUtils.h"
#include "platform/runtime/VbError.h"
#include "printing/FormReport.h"
#include "printing/ReportCaptions.h"

namespace pd {

namespace {

const QString kCrLf = QStringLiteral("\r\n");

db::RecordsetPtr openRows(const QString& sql, const db::Params& params) {
    db::RecordsetPtr rs = gAdoUtil().getNewRecordSet();
    rs->open(sql, gAdoUtil().Conn(), params);
    return rs;
}

// The first row's value of a one-row aggregate, Null when there is none.
Variant firstValue(const QString& sql, const db::Params& params, const QString& column) {
    db::RecordsetPtr rs = openRows(sql, params);
    // sum() without GROUP BY gives one row even when nothing matches, with Null as its value, so a
    // caller gets Null with or without a row.
    if (rs->recordCount() <= 0) return Variant::null();
    rs->moveFirst();
    return rs->value(column);
}

// The sum over no rows, or over Null values only, is Null; the summary counts it as 0.
double numberOrZero(const Variant& v) { return v.isNull() || v.isEmpty() ? 0.0 : v.toDouble(); }

// The reference points into the layout of rpt and is good only as long as that control stays
// there.
report::Control& controlOf(FormReport& rpt, const QString& section, const QString& name) {
    report::Control* c = rpt.control(section, name);
    if (!c)
        throw VbError(err::ItemNotFound,
                      QStringLiteral("The report %1 has no control %2 in section %3.").arg(rpt.Name, name, section));
    return *c;
}

}  // namespace

EraSummary eraSummary() {
    const clsGlobalParam& s = gParam();
    EraSummary out;
    // The values stand in the order of the question marks in where: taxtype, county, period, year.
    // Changing one order means changing the other.
    const auto tail = [&](int type) -> db::Params {
        return {Variant(type), Variant(s.CountyID), Variant(s.ReportPeriod), Variant(s.ReportYear)};
    };
    const QString where = QStringLiteral(" FROM Tax WHERE taxtype = ? AND county_id = ? AND period_id = ? AND fiscal_year = ?");
    const bool districtRows = openRows(QStringLiteral("SELECT *") + where, tail(1))->recordCount() > 0;
    out.countyRows = openRows(QStringLiteral("SELECT *") + where, tail(0))->recordCount() > 0;
    // Rows of taxtype 1 alone make no summary: without taxtype 0 rows all six figures stay 0 and
    // countyRows stays false, which makes fillEraSummary hide the section.
    if (!out.countyRows) return out;
    // A column name cannot be bound as a parameter, so it becomes part of the SQL text; pass fixed
    // names only, as the calls below do.
    auto sum = [&](const QString& column, int type) {
        return numberOrZero(firstValue(QStringLiteral("SELECT sum(") + column + QStringLiteral(") AS total") + where,
                                       tail(type), QStringLiteral("total")));
    };
    out.a[0] = districtRows ? sum(QStringLiteral("EducationalRevenueAugmentationFund"), 1) : 0.0;
    out.a[1] = sum(QStringLiteral("EducationalRevenueAugmentationFund"), 0);
    out.a[2] = sum(QStringLiteral("CollegeERAF"), 0);
    // a[3] is the subtotal and a[5] the grand total. With 100, 250 and 50 in a[0] to a[2], a[3] is
    // 400; an a[4] of 30 then makes a[5] 430.
    out.a[3] = out.a[0] + out.a[1] + out.a[2];
    out.a[4] = sum(QStringLiteral("EstExcessERAF"), 0);
    out.a[5] = out.a[3] + out.a[4];
    return out;
}

QString gateCharterList() {
    const clsGlobalParam& s = gParam();
    // County and year are each bound twice, once for the outer query and once for the Gate
    // subquery, in the order year, county, county, year, period.
    db::RecordsetPtr rs = openRows(
        QStringLiteral("SELECT d.COUNTY_ID AS COUNTY_ID, d.SCHOOL_DISTRICT_ID AS DISTRICT_ID, d.SCHOOL_ID, "
                       "d.SCHOOL_DISTRICT_NAME AS DISTRICT_NAME, d.SCHOOL_NAME FROM OVM_LEAS d "
                       "WHERE d.STAT_TYPE = 'OPEN' AND d.FISCAL_YEAR = ? AND d.COUNTY_ID = ? AND d.LEA_TYPE = 4 "
                       "AND d.CHARTER_ID = 'Y' AND d.SCHOOL_ID IN (SELECT school_id FROM Gate WHERE county_id = ? "
                       "AND school_id <> 0 AND fiscal_year = ? AND period_id = ?) ORDER BY d.SCHOOL_NAME"),
        {Variant(s.ReportYear), Variant(s.CountyID), Variant(s.CountyID), Variant(s.ReportYear),
         Variant(s.ReportPeriod)});
    QString list;
    if (rs->recordCount() > 0)
        for (rs->moveFirst(); !rs->EOF(); rs->moveNext())
            list += vb::strOrEmpty(rs->value(QStringLiteral("DISTRICT_ID"))) + QStringLiteral("    ") +
                    vb::format(rs->value(QStringLiteral("SCHOOL_ID")), QStringLiteral("0000000")) +
                    QStringLiteral("    ") + vb::strOrEmpty(rs->value(QStringLiteral("SCHOOL_NAME"))) + kCrLf;
    if (list.trimmed().isEmpty()) return QString();
    return QStringLiteral("Charter Schools Funded Through Revenue Limits") + kCrLf + kCrLf + list;
}

QString adultEducationLines() {
    const clsGlobalParam& s = gParam();
    db::RecordsetPtr rs = openRows(
        QStringLiteral("SELECT * FROM AeCoe WHERE county_id = ? AND school_district_id = ? AND fiscal_year = ? AND "
                       "period_id = ? AND SCHOOL_ID = ?"),
        {Variant(s.CountyID), Variant(s.DistrictID), Variant(s.ReportYear), Variant(s.ReportPeriod),
         Variant(s.SchoolId)});
    // The name columns are padded to 20 and 40 characters with " - " between them, so for names
    // that fit the number starts after 63 characters on each line.
    QString text;
    if (rs->recordCount() > 0)
        for (rs->moveFirst(); !rs->EOF(); rs->moveNext())
            text += kCrLf + PadRight(vb::strOrEmpty(rs->value(QStringLiteral("ResCountyName"))), 20) +
                    QStringLiteral(" - ") + PadRight(vb::strOrEmpty(rs->value(QStringLiteral("ResSchoolDistName"))), 40) +
                    FormReport::printedNumber(rs->value(QStringLiteral("ADA")), QStringLiteral("#,##0.00"));
    return text;
}

void fillEraSummary(FormReport& rpt) {
    const EraSummary e = eraSummary();
    report::Section* sect = rpt.layout().section(QStringLiteral("Sect65"));
    if (!sect) throw VbError(err::ItemNotFound, QStringLiteral("The report %1 has no section Sect65.").arg(rpt.Name));
    if (!e.countyRows) {
        sect->visible = false;
        return;
    }
    // Index and control name differ by one: a[0] goes to A1 and a[5] to A6.
    for (int i = 0; i < 6; ++i)
        controlOf(rpt, QStringLiteral("Sect65"), QStringLiteral("A%1").arg(i + 1)).caption =
            FormReport::printedNumber(Variant(e.a[i]), QStringLiteral("#,#0"), vb::HeldDecimals::Cents);
}

void fillGateCharterList(FormReport& rpt) {
    const clsGlobalParam& s = gParam();
    // Both groups must be 2. Otherwise the layout is left untouched, and SchoolsList is not even
    // looked up.
    if (s.LogonUserGroup != 2 || s.UserGroup != 2) return;
    report::Control& list = controlOf(rpt, QStringLiteral("Section3"), QStringLiteral("SchoolsList"));
    const QString text = gateCharterList();
    if (text.isEmpty()) {
        list.caption = QStringLiteral("Charter Schools Funded Through Revenue Limits") + kCrLf + kCrLf;
        list.visible = false;
    } else {
        list.caption = text;
    }
}

void fillAdultEducationLines(FormReport& rpt) {
    // Both controls are looked up before the query runs, so a layout that lacks either one raises
    // the error whether or not there are rows.
    report::Control& lines = controlOf(rpt, QStringLiteral("Section3"), QStringLiteral("lblAdultEdADA"));
    report::Control& heading = controlOf(rpt, QStringLiteral("Section3"), QStringLiteral("lblAdultEdADAHdng"));
    const QString text = adultEducationLines();
    if (text.isEmpty()) {
        lines.visible = false;
        heading.visible = false;
    } else {
        lines.caption = text;
    }
}

}  // namespace pd
