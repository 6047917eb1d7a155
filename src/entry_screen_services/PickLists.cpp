/*
 * Builds the SQL for the pick lists and hands each caller a record set of its own. A list function
 * reads the session context through gParam(), picks a statement by form number, user group or
 * record mode, and binds the values in the order of the question marks. The statement then runs
 * either through openAttached on the shared connection or through readDetached. Failures follow
 * one of two ways: ignoringErrors swallows them and the caller gets whatever set exists, while
 * guarded reports them under a module and procedure name. splitHashedValue is the inverse of the
 * key text that the SELPA lists build in SQL.
 */
#include "entry_screen_services/PickLists.h"

#include "entry_screen_services/AddRecordGlobals.h"
#include "foundation/ErrHandler.h"
#include "foundation/clsDataAccess.h"
#include "foundation/clsGlobalParam.h"
#include "foundation/clsMyAdoUtils.h"

#include <optional>
#include <stdexcept>

namespace pd {

namespace {

// Module name under which the guarded lists here report an error; getSchoolList passes its own
// instead.
const QString kModMain = QStringLiteral("modMain");

// Begins with a blank and AND because it is glued straight onto a statement, so a WHERE with at
// least one condition must already stand before it. The same holds for the other condition
// fragments.
const QString kOpen = QStringLiteral(" AND STAT_TYPE = 'OPEN'");
// District id not beginning with "10".
const QString kNot10 = QStringLiteral(" AND CAST(SCHOOL_DISTRICT_ID AS TEXT) NOT LIKE '10%'");

// The casts to INTEGER keep decimals out of the key. The blank stands where a minus sign would:
// ids -5 and 12 give "-5: 12". A Null id makes the whole key Null, since joining text with Null
// gives Null in SQL.
QString hashedValueExpr() {
    return QStringLiteral(
        "(CASE WHEN SCHOOL_DISTRICT_ID >= 0 THEN ' ' ELSE '' END || "
        "CAST(SCHOOL_DISTRICT_ID AS INTEGER) || ':' || "
        "CASE WHEN SCHOOL_ID >= 0 THEN ' ' ELSE '' END || CAST(SCHOOL_ID AS INTEGER)) AS HashedValue");
}

// Runs fn; any failure is passed over (the set stays as far as it got).
template <class F>
void ignoringErrors(F fn) {
    // A return inside fn leaves only fn, so the calling function still reaches its own return
    // statement and can hand back the set it made before the call.
    try {
        fn();
    } catch (const VbError&) {
    } catch (const std::exception&) {
    }
}

// Never gives nullptr: when the utility has no set to offer, a fresh one takes its place, so
// callers can dereference the result without a test.
db::RecordsetPtr newAttached() {
    auto rs = gAdoUtil().getNewRecordSet();
    return rs ? std::move(rs) : std::make_unique<db::Recordset>();
}

// The set is bound to the shared connection, so it must not be used after that connection is
// closed. The number and order of params must match the question marks in sql.
void openAttached(db::Recordset& rs, const QString& sql, const db::Params& params) {
    rs.open(sql, gAdoUtil().Conn(), params);
}

// The data access object lives only for this call, and ownership of the set passes to the caller.
db::RecordsetPtr readDetached(const QString& sql, const db::Params& params) {
    clsDataAccess da;
    return da.GetRecordset(sql, params, gAdoUtil().ConnectionString, &gAdoUtil().Conn());
}

// A county id argument: Null or empty is -1; a number is that number; anything
// else is no number.
std::optional<std::int32_t> countyArgument(const Variant& v) {
    // Null and empty must be sorted out before the numeric test, because they count as -1 and not
    // as a failure. What -1 means is left to the caller: getRS_Districts refuses it,
    // getRS_DistrictsForCOETax goes on with it.
    if (v.isNull() || v.isEmpty()) return -1;
    // Only a text of length zero counts as empty here; a text of blanks goes on to the numeric
    // test.
    if (v.isString() && v.rawString().isEmpty()) return -1;
    if (!vb::isNumeric(v)) return std::nullopt;
    try {
        // A value can pass the numeric test and still be refused by the conversion; that case also
        // ends as no number.
        return v.toLong();
    } catch (const VbError&) {
        return std::nullopt;
    }
}

// An id handed over as text (a combo box key); nullopt when it is no number.
std::optional<std::int32_t> idArgument(const QString& text) {
    // Unlike countyArgument, an empty or blank text is nullopt here and not -1, so callers can
    // treat "nothing chosen" and "not a number" alike.
    const Variant v(text.trimmed());
    if (text.trimmed().isEmpty() || !vb::isNumeric(v)) return std::nullopt;
    try {
        return v.toLong();
    } catch (const VbError&) {
        return std::nullopt;
    }
}

// The district-type rule of forms 25 and 50, on the context's district type.
QString districtTypeRule(const QString& districtType) {
    // The comparison is exact, in capitals. Unified districts are let in for both kinds, as they
    // cover both. Any other type, UNIFIED included, adds no condition and so leaves the list open
    // to all district types.
    if (districtType == QLatin1String("ELEM") || districtType == QLatin1String("ELEMENTARY"))
        return QStringLiteral(" AND DISTRICT_TYPE IN ('ELEMENTARY', 'UNIFIED')");
    if (districtType == QLatin1String("HIGH"))
        return QStringLiteral(" AND DISTRICT_TYPE IN ('HIGH', 'UNIFIED')");
    return QString();
}

// A reported list that gives no set when it holds no rows (or after Ignore).
db::RecordsetPtr reportedListOrNone(const QString& procedure, const QString& sql,
                                    const db::Params& params) {
    // The set stays local to the guarded block until it is known to hold rows, so a half-opened or
    // empty set never reaches the caller. Callers must test for nullptr before they use the list.
    db::RecordsetPtr result;
    const bool ok = guarded(kModMain, procedure, [&] {
        auto rs = newAttached();
        openAttached(*rs, sql, params);
        if (rs->recordCount() > 0) result = std::move(rs);
        else result.reset();
    });
    // Covers a failure that guarded has reported: the outcome is the same nullptr as for an empty
    // list.
    if (!ok) result.reset();
    return result;
}

db::RecordsetPtr smallSchoolList(const QString& procedure, const QString& conditions) {
    const clsGlobalParam& g = gParam();
    // Exactly two values are bound, county and district, so the conditions passed in must be fixed
    // text without question marks of their own. They must also start with " AND", as they follow
    // kOpen directly.
    const QString sql =
        QStringLiteral("SELECT SCHOOL_ID AS school_id, SCHOOL_NAME AS school_name FROM OVM_LEAS "
                       "WHERE COUNTY_ID = ? AND SCHOOL_DISTRICT_ID = ? AND LEA_TYPE = 4 "
                       "AND CHARTER_ID = 'N'") +
        kOpen + conditions + QStringLiteral(" ORDER BY SCHOOL_NAME");
    return reportedListOrNone(procedure, sql, {Variant(g.CountyID), Variant(g.DistrictID)});
}

}  // namespace

db::RecordsetPtr getRS_Counties() {
    // Made outside the guarded part so that there is a set to return even when reading the context
    // or opening the statement fails; it is then still closed.
    auto rs = newAttached();
    ignoringErrors([&] {
        const clsGlobalParam& g = gParam();
        QString sql = QStringLiteral("SELECT DISTINCT COUNTY_ID AS county_id, COUNTY_NAME AS county "
                                     "FROM OVM_LEAS WHERE FISCAL_YEAR = ? AND LEA_TYPE = 2") +
                      kOpen;
        // Appending works because the statement has no ORDER BY; a sort order added above would
        // have to come after this condition.
        if (g.FormNo == 25) sql += QStringLiteral(" AND EXCEPTION_ATT_SUPP_LIST = -1");
        openAttached(*rs, sql, {Variant(g.ReportYear)});
    });
    return rs;
}

db::RecordsetPtr getRS_CountiesForTax() {
    db::RecordsetPtr result;
    const bool ok = guarded(kModMain, QStringLiteral("getRS_CountiesForTax"), [&] {
        const clsGlobalParam& g = gParam();
        QString sql;
        // For record mode 0 the period decides both the table and the direction of the lookup.
        // Period 3 searches taxcoe1 by loc_county_id and lists county_id; other periods search
        // taxcoe by county_id and list loc_county_id. Both name the result countyid.
        if (g.FormNo == 29 && gNewRecMode == 0) {
            sql = g.ReportPeriod == 3
                      ? QStringLiteral("SELECT DISTINCT county_id AS countyid, county_name AS COUNTY "
                                       "FROM taxcoe1 WHERE loc_county_id = ?")
                      : QStringLiteral("SELECT DISTINCT loc_county_id AS countyid, "
                                       "county_name AS COUNTY FROM taxcoe WHERE county_id = ?");
        } else if (g.FormNo == 29 && gNewRecMode == 1) {
            // Record mode 1 reads taxsd2 in every period and changes only the column that is
            // matched. The id column is called county_id here, not countyid as in mode 0, so a
            // caller must read the name that fits the mode.
            sql = g.ReportPeriod == 3
                      ? QStringLiteral("SELECT DISTINCT county_id AS COUNTY_ID, county_name AS "
                                       "COUNTY_Name FROM taxsd2 WHERE county_id = ?")
                      : QStringLiteral("SELECT DISTINCT county_id, county_name FROM taxsd2 "
                                       "WHERE loc_county_id = ?");
        } else if (g.FormNo == 30) {
            // Like the statements above, this one has exactly one question mark, which is why the
            // single CountyID serves every branch below.
            sql = QStringLiteral("SELECT DISTINCT COUNTY_ID, COUNTY_NAME AS COUNTY_Name FROM "
                                 "OVM_LEAS WHERE LEA_TYPE = 2 AND COUNTY_ID = ?") +
                  kOpen;
        }
        // No statement for any other case: the read fails and is reported.
        result = readDetached(sql, sql.isEmpty() ? db::Params{} : db::Params{Variant(g.CountyID)});
    });
    // Turns a reported failure into a closed set, so callers never receive nullptr from this list.
    if (!ok || !result) result = std::make_unique<db::Recordset>();
    return result;
}

db::RecordsetPtr getRS_Districts(const Variant& countyId) {
    auto rs = newAttached();
    ignoringErrors([&] {
        const clsGlobalParam& g = gParam();
        const auto county = countyArgument(countyId);
        // This also stops the -1 that countyArgument gives for Null or empty, so an unchosen
        // county runs no query.
        if (!county || *county <= 0) return;   // no list
        // The county is the first question mark of every statement built on this head. Each case
        // must therefore append its values after the county, in the order in which its own
        // conditions mention them.
        const QString head = QStringLiteral(
            "SELECT DISTINCT SCHOOL_DISTRICT_ID AS district_id, SCHOOL_DISTRICT_NAME AS district, "
            "COUNTY_ID AS county_id FROM OVM_LEAS WHERE COUNTY_ID = ?");
        const QString byName = QStringLiteral(" ORDER BY district");
        db::Params params{Variant(*county)};
        QString sql;
        switch (g.FormNo) {
        // Lists districts whose grade span overlaps that of the context's own district, so that
        // span has to be read first with a query of its own.
        case 22: {
            // Grade span of the context's own district.
            auto own = newAttached();
            openAttached(*own,
                         QStringLiteral("SELECT LOWEST_GRADE, HIGHEST_GRADE FROM OVM_LEAS WHERE "
                                        "FISCAL_YEAR = ? AND SCHOOL_ID = 0 AND COUNTY_ID = ? AND "
                                        "SCHOOL_DISTRICT_ID = ? AND LEA_TYPE = 3") +
                             kOpen,
                         {Variant(g.ReportYear), Variant(g.CountyID), Variant(g.DistrictID)});
            // Without an own district row, or with a Null grade below, there is no span to compare
            // with; the return leaves rs closed and so gives no list.
            if (own->EOF()) return;
            const Variant low = own->value(QStringLiteral("LOWEST_GRADE"));
            const Variant high = own->value(QStringLiteral("HIGHEST_GRADE"));
            if (low.isNull() || high.isNull()) return;
            // The four grade tests together mean "the spans overlap". With an own span of 6 to 8,
            // a district of 0 to 6 qualifies by its highest grade, one of 0 to 12 because 6 lies
            // inside it, and one of 9 to 12 fails all four. The outer brackets keep the ORs from
            // undoing the conditions before them.
            sql = head +
                  QStringLiteral(" AND IS_BASIC_AID <> -1 AND DISTRICT_TYPE IN ('ELEMENTARY', "
                                 "'UNIFIED', 'HIGH') AND FISCAL_YEAR = ? AND SCHOOL_ID = 0") +
                  kOpen + kNot10 +
                  QStringLiteral(" AND ((LOWEST_GRADE BETWEEN ? AND ?) OR (HIGHEST_GRADE BETWEEN ? "
                                 "AND ?) OR (? BETWEEN LOWEST_GRADE AND HIGHEST_GRADE) OR "
                                 "(? BETWEEN LOWEST_GRADE AND HIGHEST_GRADE))") +
                  byName;
            // After the county come the year, two low and high pairs for the BETWEEN tests on the
            // lowest and highest grade, then low and high once more for the last two tests: eight
            // values in all.
            params.insert(params.end(), {Variant(g.ReportYear), low, high, low, high, low, high});
            break;
        }
        case 50:
            // The district type rule holds no question mark, so the year is the second value
            // whether or not the rule adds text.
            sql = head + QStringLiteral(" AND IS_BASIC_AID <> -1") + districtTypeRule(g.DistrictType) +
                  QStringLiteral(" AND LEA_TYPE = 3 AND FISCAL_YEAR = ? AND SCHOOL_ID = 0") + kOpen +
                  kNot10 + byName;
            params.push_back(Variant(g.ReportYear));
            break;
        case 25:
            // Differs from form 50 in asking for the EXCEPTION_ATT_SUPP_LIST flag and in keeping
            // districts whose id begins with "10".
            sql = head +
                  QStringLiteral(" AND EXCEPTION_ATT_SUPP_LIST = -1 AND LEA_TYPE = 3 AND "
                                 "IS_BASIC_AID <> -1") +
                  districtTypeRule(g.DistrictType) +
                  QStringLiteral(" AND FISCAL_YEAR = ? AND SCHOOL_ID = 0") + kOpen + byName;
            params.push_back(Variant(g.ReportYear));
            break;
        case 45:
            // There is no SCHOOL_ID condition, so the rows of single schools match too; DISTINCT
            // folds them into one entry where district id, name and county agree.
            sql = head + QStringLiteral(" AND FISCAL_YEAR = ? AND LEA_TYPE IN (3, 2, 4)") + kOpen +
                  byName;
            params.push_back(Variant(g.ReportYear));
            break;
        case 26:
            // Neither year nor sort order is used here. The county stays the only value, and
            // adding a year would need both a question mark and a push_back.
            sql = head + QStringLiteral(" AND AdultEdCOEParticipation = -1") + kOpen;
            break;
        default:
            // Every form number without a case of its own ends here, so a new form gets this list
            // until it is given a case.
            sql = head + QStringLiteral(" AND FISCAL_YEAR = ? AND SCHOOL_ID = 0 AND LEA_TYPE = 3") +
                  kOpen + kNot10 + byName;
            params.push_back(Variant(g.ReportYear));
            break;
        }
        openAttached(*rs, sql, params);
    });
    return rs;
}

db::RecordsetPtr getRS_DistrictsHE(const Variant&) {
    // Only the conditions differ between the three small-school lists; the columns, the LEA and
    // charter tests, the sort order and the nullptr rule come from smallSchoolList.
    return smallSchoolList(QStringLiteral("getRS_DistrictsHE"),
                           QStringLiteral(" AND EXCEPTION_SD_SCH_2501 = -1 AND DISTRICT_TYPE IN "
                                          "('ELEMENTARY', 'UNIFIED') AND SCHL_TYPE IN "
                                          "('ELEMENTARY', 'MIDDLE')"));
}

db::RecordsetPtr getRS_DistrictsNSHS(const Variant&) {
    // School 2730133 is let in whatever its SCHL_TYPE. The brackets around the OR matter: the
    // school must still meet the district, charter and flag conditions.
    return smallSchoolList(QStringLiteral("getRS_DistrictsNSHS"),
                           QStringLiteral(" AND EXCEPTION_SD_SCH_2501 = -1 AND DISTRICT_TYPE IN "
                                          "('HIGH', 'UNIFIED') AND (SCHL_TYPE IN ('HIGH SCHOOL', "
                                          "'JUNIOR HIGH', 'JUVENILE HALL') OR SCHOOL_ID = 2730133)"));
}

db::RecordsetPtr getRS_DistrictsNSCHS(const Variant&) {
    // Unlike the other two lists, this one does not ask for the EXCEPTION_SD_SCH_2501 flag.
    return smallSchoolList(QStringLiteral("getRS_DistrictsNSCHS"),
                           QStringLiteral(" AND DISTRICT_TYPE IN ('HIGH', 'UNIFIED') AND "
                                          "SCHL_TYPE = 'CONTINUATION'"));
}

db::RecordsetPtr getRS_SELPADistricts(const QString& region, bool withRegions) {
    // The column list ends with a comma so that the HashedValue expression can follow; the
    // optional region columns bring their own leading comma and must be added before FROM.
    QString sql = QStringLiteral("SELECT SCHOOL_DISTRICT_ID AS SELPA_DISTRICT_ID, "
                                 "SCHOOL_DISTRICT_NAME AS SELPA_DISTRICT_NAME, "
                                 "SCHOOL_ID AS SELPA_SCHOOL_ID, ") +
                  hashedValueExpr();
    if (withRegions)
        sql += QStringLiteral(", SELPA_AU_REGION AS SELPA_AU_Region, "
                              "SELPA_DISTRICTREGION AS SELPA_DistrictRegion");
    sql += QStringLiteral(" FROM OVM_LEAS WHERE SELPA_AU_REGION = ?") + kOpen;
    // withRegions therefore changes the rows as well as the columns: the longer form can list
    // fewer members for the same region.
    if (withRegions) sql += QStringLiteral(" AND AllocationProgram = -1");
    sql += QStringLiteral(" ORDER BY SCHOOL_DISTRICT_NAME");
    return reportedListOrNone(QStringLiteral("getRS_SELPADistricts"), sql, {Variant(region)});
}

db::RecordsetPtr getRS_SELPAAus(const QString& region) {
    const clsGlobalParam& g = gParam();
    QString sql = QStringLiteral("SELECT SCHOOL_DISTRICT_ID AS SELPA_DISTRICT_ID, "
                                 "SCHOOL_DISTRICT_NAME AS SELPA_AU_NAME, "
                                 "SCHOOL_ID AS SELPA_SCHOOL_ID, ") +
                  hashedValueExpr() + QStringLiteral(" FROM OVM_LEAS WHERE LEA_TYPE = 5") + kOpen;
    db::Params params;
    if (g.FormNo == 89 || g.FormNo == 88) {
        // On forms 88 and 89 the region argument plays no part; county and year decide.
        sql += QStringLiteral(" AND COUNTY_ID = ? AND FISCAL_YEAR = ?");
        params = {Variant(g.CountyID), Variant(g.ReportYear)};
    } else {
        // A row whose SELPA_AU_REGION is Null is left out too, because comparing Null with <> is
        // not true in SQL.
        sql += QStringLiteral(" AND SELPA_AU_REGION <> ?");
        params = {Variant(region)};
    }
    sql += QStringLiteral(" ORDER BY SCHOOL_DISTRICT_NAME");
    return reportedListOrNone(QStringLiteral("getRS_SELPAAus"), sql, params);
}

db::RecordsetPtr getRS_ROCPCounties(bool smallRocp) {
    auto rs = newAttached();
    ignoringErrors([&] {
        const clsGlobalParam& g = gParam();
        // The base list is complete with these columns, the county and the year. Only the small
        // variant adds to them, and what it adds depends on the user group.
        QString columns = QStringLiteral("school_district_id, school_district_name");
        QString extra;
        db::Params params{Variant(g.CountyID), Variant(g.ReportYear)};
        if (smallRocp) {
            if (g.UserGroup == 3) {
                // This condition is put behind the county and year conditions, so RocpId has to be
                // the third value.
                extra = QStringLiteral(" AND SCHOOL_DISTRICT_ID = ? AND ROCP_SMALL = 1");
                params.push_back(Variant(g.RocpId));
            } else if (g.UserGroup == 2) {
                extra = QStringLiteral(" AND ROCP_TYPE = 1 AND ROCP_SMALL = 1");
                // With rocp among the columns, DISTINCT compares it too, so one district can
                // appear once for each rocp value it has.
                columns += QStringLiteral(", rocp");
            } else {
                return;   // no list for any other user group
            }
        }
        const QString sql = QStringLiteral("SELECT DISTINCT ") + columns +
                            QStringLiteral(" FROM OVM_LEAS WHERE COUNTY_ID = ? AND FISCAL_YEAR = ? "
                                           "AND LEA_TYPE = 6") +
                            kOpen + extra + QStringLiteral(" ORDER BY school_district_name");
        openAttached(*rs, sql, params);
    });
    return rs;
}

db::RecordsetPtr getRS_DistrictsForCOETax(const Variant& countyId) {
    auto rs = newAttached();
    ignoringErrors([&] {
        const clsGlobalParam& g = gParam();
        const auto county = countyArgument(countyId);
        // Only a value that is no number stops here. Null or empty goes on as -1, which matters
        // for form 30: its statement takes the county from the context and not from the argument.
        if (!county) return;
        QString sql;
        db::Params params;
        if (g.FormNo == 29 && gNewRecMode == 0) {
            sql = QStringLiteral("SELECT DISTINCT SCHOOL_DISTRICT_ID AS district_id, "
                                 "SCHOOL_DISTRICT_NAME AS district, COUNTY_ID AS county_id FROM "
                                 "OVM_LEAS WHERE COUNTY_ID = ? AND FISCAL_YEAR = ? AND SCHOOL_ID = 0 "
                                 "AND LEA_TYPE = 2") +
                  kOpen + QStringLiteral(" ORDER BY district");
            params = {Variant(*county), Variant(g.ReportYear)};
        } else if (g.FormNo == 29 && gNewRecMode == 1 && *county == g.CountyID) {
            // The context's own county is served from the directory. This branch must stay ahead
            // of the general mode 1 branch, which would otherwise catch it. Its columns are named
            // school_district_id and school_district_name, not district_id and district.
            sql = QStringLiteral("SELECT DISTINCT school_district_id, school_district_name, "
                                 "county_id FROM OVM_LEAS WHERE COUNTY_ID = ? AND FISCAL_YEAR = ? "
                                 "AND SCHOOL_ID = 0 AND LEA_TYPE = 3") +
                  kOpen + QStringLiteral(" ORDER BY school_district_name");
            params = {Variant(*county), Variant(g.ReportYear)};
        } else if (g.FormNo == 29 && gNewRecMode == 1) {
            // For another county the partner table is read instead, matched on the chosen county
            // and the context's county; the columns are those of taxsd itself.
            sql = QStringLiteral("SELECT * FROM taxsd WHERE county_id = ? AND loc_county_id = ?");
            params = {Variant(*county), Variant(g.CountyID)};
        } else if (g.FormNo == 30) {
            sql = QStringLiteral("SELECT DISTINCT SCHOOL_DISTRICT_ID AS district_id, "
                                 "SCHOOL_DISTRICT_NAME AS district, COUNTY_ID AS county_id FROM "
                                 "OVM_LEAS WHERE COUNTY_ID = ? AND FISCAL_YEAR = ? AND SCHOOL_ID = 0 "
                                 "AND LEA_TYPE IN (2, 3)") +
                  kOpen + QStringLiteral(" ORDER BY district");
            params = {Variant(g.CountyID), Variant(g.ReportYear)};
        } else {
            return;   // no statement
        }
        openAttached(*rs, sql, params);
    });
    return rs;
}

db::RecordsetPtr getRS_DistrictsForROCP(const QString& rocpId, std::int32_t formNo) {
    db::RecordsetPtr result;
    ignoringErrors([&] {
        const clsGlobalParam& g = gParam();
        QString sql;
        db::Params params;
        const auto rocp = idArgument(rocpId);
        const QString head = QStringLiteral(
            "SELECT DISTINCT school_district_id, school_district_name FROM OVM_LEAS WHERE ROCP = ? "
            "AND FISCAL_YEAR = ? AND SCHOOL_ID = 0");
        // The statement is chosen before the ROC/P id is checked, so a case without a statement is
        // dealt with first, whatever the id is.
        if (formNo == 94) {
            sql = head + QStringLiteral(" AND LEA_TYPE IN (3, 2)") + kOpen +
                  QStringLiteral(" ORDER BY school_district_name");
        } else if (formNo == 95 && g.UserGroup == 3) {
            sql = head + QStringLiteral(" AND COUNTY_ID = ? AND SCHOOL_DISTRICT_ID = ? AND LEA_TYPE = 3") +
                  kOpen;
        } else if (formNo == 95 && g.UserGroup == 2) {
            sql = head + QStringLiteral(" AND COUNTY_ID = ? AND LEA_TYPE = 3") + kOpen +
                  QStringLiteral(" ORDER BY school_district_name");
        }
        if (sql.isEmpty()) {
            // No statement for this case: the read fails and is reported.
            result = readDetached(QString(), {});
            return;
        }
        if (!rocp) return;   // no ROC/P chosen: no list
        // The two values that the shared head needs; the form 95 statements add county and, for
        // user group 3, district in this same order.
        params = {Variant(*rocp), Variant(g.ReportYear)};
        // Form 95 gets this far only with user group 2 or 3, since any other group left no
        // statement and has returned above.
        if (formNo == 95) {
            params.push_back(Variant(g.CountyID));
            if (g.UserGroup == 3) params.push_back(Variant(g.DistrictID));
        }
        result = readDetached(sql, params);
    });
    // Replaces a missing result by a closed set, so callers can test isOpen() without first
    // testing for nullptr.
    return result ? std::move(result) : std::make_unique<db::Recordset>();
}

db::RecordsetPtr getRS_SchoolForROCP(const QString& districtId, const QString& rocpId) {
    db::RecordsetPtr result;
    ignoringErrors([&] {
        const auto district = idArgument(districtId);
        const auto rocp = idArgument(rocpId);
        // Both ids are needed, as the statement matches on district and ROC/P together; one
        // missing id is enough to give a closed set.
        if (!district || !rocp) return;   // nothing chosen: no list
        const clsGlobalParam& g = gParam();
        result = readDetached(
            QStringLiteral("SELECT DISTINCT school_id, school_name FROM OVM_LEAS WHERE "
                           "SCHOOL_DISTRICT_ID = ? AND FISCAL_YEAR = ? AND LEA_TYPE = 4 AND "
                           "CHARTER_ID = 'N' AND ROCP = ?") +
                kOpen + QStringLiteral(" ORDER BY school_name"),
            {Variant(*district), Variant(g.ReportYear), Variant(*rocp)});
    });
    return result ? std::move(result) : std::make_unique<db::Recordset>();
}

db::RecordsetPtr getSchoolList(const QString& formTable) {
    db::RecordsetPtr result;
    const bool ok = guarded(QStringLiteral("modCOE"), QStringLiteral("getSchoolList"), [&] {
        // Only the three small-school form tables are joined.
        static const QStringList allowed{QStringLiteral("BRL_SD_NSES_ADA"),
                                         QStringLiteral("BRL_SD_NSHS_ADA"),
                                         QStringLiteral("BRL_SD_NSCHS_ADA")};
        // A table name cannot be bound as a parameter and is joined into the SQL text below, so it
        // has to match this fixed list first. Letter case is ignored, and the name goes into the
        // statement as the caller wrote it.
        if (!allowed.contains(formTable, Qt::CaseInsensitive))
            throw VbError(err::InvalidProcedureCall,
                          QStringLiteral("Invalid procedure call or argument (no school list for "
                                         "the table \"%1\")")
                              .arg(formTable));
        const clsGlobalParam& g = gParam();
        result = readDetached(
            QStringLiteral("SELECT L.SCHOOL_ID AS school_id, L.SCHOOL_NAME AS school_name FROM "
                           "OVM_LEAS AS L INNER JOIN ") +
                formTable +
                QStringLiteral(" AS T ON L.SCHOOL_ID = T.SCHOOL_ID WHERE T.COUNTY_ID = ? AND "
                               "T.SCHOOL_DISTRICT_ID = ? AND T.FISCAL_YEAR = ? AND T.PERIOD_ID = ?"),
            {Variant(g.CountyID), Variant(g.DistrictID), Variant(g.ReportYear),
             Variant(g.ReportPeriod)});
    });
    if (!ok || !result) result = std::make_unique<db::Recordset>();
    return result;
}

bool splitHashedValue(const QString& key, std::int32_t* districtId, std::int32_t* schoolId) {
    // Traced with " 99301: 0": the colon is at position 6, the left part trims to 99301 and the
    // right part to 0. A second colon, as in "1:2:3", leaves "2:3" on the right, which is no
    // number, and the result is false.
    const int colon = key.indexOf(QLatin1Char(':'));
    if (colon < 0) return false;
    bool ok1 = false, ok2 = false;
    // Read as 64 bits so that a number too large for an id can be recognised before it is
    // narrowed: "3000000000:0" parses but is refused by the range test.
    const qlonglong d = key.left(colon).trimmed().toLongLong(&ok1);
    const qlonglong s = key.mid(colon + 1).trimmed().toLongLong(&ok2);
    if (!ok1 || !ok2 || d < INT32_MIN || d > INT32_MAX || s < INT32_MIN || s > INT32_MAX)
        return false;
    // The outputs are written only after every test has passed, so on false they keep their old
    // values. Either pointer may be null when the caller needs only one part.
    if (districtId) *districtId = static_cast<std::int32_t>(d);
    if (schoolId) *schoolId = static_cast<std::int32_t>(s);
    return true;
}

}  // namespace pd
