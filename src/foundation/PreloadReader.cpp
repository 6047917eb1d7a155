/*
 * Builds the SELECT that lists an owner's Preload rows with the row to use first, and takes the
 * special education ratio from that first row. One template gives three statements, which differ
 * in the district condition, the school and the leading sort column. Each text is kept in a
 * function-local static, so the returned reads can hold it by reference while they own their
 * parameters. A Null key raises error 94 by column name before a statement is run.
 */
#include "foundation/PreloadReader.h"

#include "platform/db/Recordset.h"
#include "platform/runtime/VbError.h"

namespace pd::preload {

namespace {

// The owner's rows of the fiscal year (the school's, or school 0's), in the
// order they are taken: the period's row, then the earlier periods from the
// nearest, then the later ones from the nearest.
// The district's condition and the order are given: a read of one owner,
// or of every district of the county, each district's rows in their order.
QString rowsTextOf(const char* district, const char* school, const char* orderFirst) {
    // With period 3 asked for, its own row ranks 0 and periods 1 and 2 rank 1; the distance then
    // puts 2 before 1. With period 1 asked for, 2 and 3 rank 2 and 2 comes first.
    return QStringLiteral("SELECT * FROM Preload WHERE Fiscal_Year = ? AND County_ID = ?%1 AND School_ID = %2 AND "
                          "(ROP = 0 OR ROP = School_District_ID) ORDER BY %3CASE WHEN Period_ID = ? THEN 0 WHEN "
                          "Period_ID < ? THEN 1 ELSE 2 END, abs(Period_ID - ?), ROP, ROP_DISTRICT")
        .arg(QLatin1String(district), QLatin1String(school), QLatin1String(orderFirst));
}

QString rowsTextOf(const char* school) { return rowsTextOf(" AND School_District_ID = ?", school, ""); }

const QString& leaRows() {
    static const QString sql = rowsTextOf("0");
    return sql;
}

const QString& schoolRows() {
    static const QString sql = rowsTextOf("?");
    return sql;
}

// A Null bound to an equality matches no row in SQL, so it would look like a missing row. Empty
// passes here.
const Variant& required(const Variant& v, const char* column) {
    if (v.isNull()) throw VbError(94, QStringLiteral("Invalid use of Null: %1").arg(QLatin1String(column)));
    return v;
}

QString keyText(const Variant& v) { return v.isNull() || v.isEmpty() ? QStringLiteral("(none)") : vb::strOrEmpty(v); }

}  // namespace

OwnRowsRead ownRows(const Keys& keys, Owner owner) {
    const bool school = owner == Owner::School;
    // The parameters follow the order of the marks: year, county, district, the school for a
    // school only (an LEA's 0 stands in the text), then the period three times for the ORDER BY.
    db::Params params{required(keys.fiscalYear, "FISCAL_YEAR"), required(keys.county, "COUNTY_ID"),
                      required(keys.district, "SCHOOL_DISTRICT_ID")};
    if (school) params.push_back(required(keys.school, "SCHOOL_ID"));
    const Variant& period = required(keys.period, "PERIOD_ID");
    params.insert(params.end(), {period, period, period});
    return OwnRowsRead{ownRowsText(owner), std::move(params)};
}

const QString& ownRowsText(Owner owner) { return owner == Owner::School ? schoolRows() : leaRows(); }

CountyRowsRead countyLeaRows(const Keys& keys) {
    static const QString sql = rowsTextOf("", "0", "School_District_ID, ");
    const Variant& period = required(keys.period, "PERIOD_ID");
    // No district mark in this text, so five parameters: year, county and the period three times.
    return CountyRowsRead{sql, {required(keys.fiscalYear, "FISCAL_YEAR"), required(keys.county, "COUNTY_ID"), period,
                                period, period}};
}

QString noRowText(const Keys& keys, Owner owner) {
    if (owner == Owner::School)
        return QStringLiteral("The preload values (Preload) have no row for %1, school %2 in fiscal year %3.")
            .arg(keyText(keys.district), keyText(keys.school), keyText(keys.fiscalYear));
    return QStringLiteral("The preload values (Preload) have no row for %1 in fiscal year %2.")
        .arg(keyText(keys.district), keyText(keys.fiscalYear));
}

std::optional<double> specialEducationRatio(db::Connection& conn, const Keys& keys) {
    const OwnRowsRead s = ownRows(keys, Owner::Lea);
    db::Recordset rs;
    rs.open(s.sql, conn, s.params);
    if (rs.EOF()) return std::nullopt;
    const Variant r = rs.value(QStringLiteral("SpEdRatio"));
    // Only the first row counts: an empty ratio there is not filled from another period's row.
    if (r.isNull() || r.isEmpty()) return std::nullopt;
    return r.toDouble();
}

double requiredSpecialEducationRatio(db::Connection& conn, const Keys& keys) {
    const std::optional<double> ratio = specialEducationRatio(conn, keys);
    // A stored ratio of 0 is a value and is returned.
    if (!ratio) throw VbError(err::DatabaseError, missingRatioText(keys));
    return *ratio;
}

QString missingRatioText(const Keys& keys) {
    return QStringLiteral("The special education ratio of the county office (county %1, district %2) for fiscal "
                          "year %3 is missing from the preload values (Preload): the amounts it enters cannot be "
                          "computed.")
        .arg(keyText(keys.county), keyText(keys.district), keyText(keys.fiscalYear));
}

}  // namespace pd::preload
