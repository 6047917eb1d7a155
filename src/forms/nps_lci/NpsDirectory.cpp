/*
 * Maps each kind of directory to its table and column names and builds from that map the
 * statements that list, check and store entries. A typed entry passes through checkTyped first,
 * which sets its typed flag, and storeTyped later acts on that flag alone. The two row tests at
 * the end share one key clause and one parameter list, whose orders have to agree. Table and
 * column names come from the constants here, while entry and context values are bound.
 */
#include "forms/nps_lci/NpsDirectory.h"

namespace pd::nps {

namespace {

// The column names go into the SQL text as they stand, so they have to be plain constants and
// never user input.
struct Directory {
    const char* table;
    const char* code;
    const char* name;
    const char* address;   // null: the directory keeps no address
    const char* city;
    const char* state;
    const char* zip;
};

// Any kind other than Nps and Npa falls through to the LCI directory, so a new Kind value needs
// its own branch here and in word(). The rows are static, so the returned reference stays valid.
const Directory& directory(Kind kind) {
    static const Directory nps{"OvmNps", "NpsCode", "NpsName", "NpsAddress", "NpsCity", "NpsState", "NpsZip"};
    static const Directory npa{"OvmNpa", "NpaCode", "NpaName", nullptr, nullptr, nullptr, nullptr};
    static const Directory lci{"OvmLci", "LciLicenseNumber", "LciName", "LciAddress", "LciCity", "LciState", "LciZip"};
    return kind == Kind::Nps ? nps : kind == Kind::Npa ? npa : lci;
}

QString col(const char* c) { return QString::fromLatin1(c); }

}  // namespace

QString word(Kind kind) {
    return kind == Kind::Nps ? QStringLiteral("NPS") : kind == Kind::Npa ? QStringLiteral("NPA") : QStringLiteral("LCI");
}

db::RecordsetPtr listRows(db::Connection& conn, Kind kind, int formNo) {
    const Directory& d = directory(kind);
    QString sql = QStringLiteral("SELECT %1 AS code, %2 AS Name").arg(col(d.code), col(d.name));
    // A directory without an address yields only code, Name and UserAdded, so readers of the NPA
    // list cannot ask for the address columns.
    if (d.address)
        sql += QStringLiteral(", %1, %2, %3, %4").arg(col(d.address), col(d.city), col(d.state), col(d.zip));
    sql += QStringLiteral(", UserAdded FROM ") + col(d.table);
    db::Params params;
    // The state is compared in upper case, so a school stored with "ca" is listed too. The one
    // placeholder is matched by the one parameter; in the other cases both are absent.
    if (kind == Kind::Nps && formNo == 101) {
        sql += QStringLiteral(" WHERE UPPER(NpsState) = ? OR NpsState IS NULL");
        params.push_back(Variant(QString::fromLatin1(kHomeState)));
    }
    sql += QStringLiteral(" ORDER BY ") + col(d.name);
    auto rs = std::make_unique<db::Recordset>();
    rs->open(sql, conn, params);
    // The connection is released before the list is handed to the caller, which then owns the
    // recordset.
    rs->disconnect();
    return rs;
}

// The name is tested before the code, so an entry with both empty gets the name message. The entry
// is changed only once both are filled.
QString checkTyped(db::Connection& conn, Kind kind, Entry& entry) {
    const Directory& d = directory(kind);
    if (entry.name.isEmpty()) return word(kind) + QStringLiteral(" Name cannot be blank");
    if (entry.code.isEmpty())
        return kind == Kind::Lci ? QStringLiteral("LCI License Number cannot be blank")
                                 : word(kind) + QStringLiteral(" Certification Code cannot be blank");
    db::Recordset rs;
    // Code and name must both match. A listed code typed with another name therefore counts as a
    // new entry.
    rs.open(QStringLiteral("SELECT UserAdded FROM %1 WHERE %2 = ? AND %3 = ?").arg(col(d.table), col(d.code), col(d.name)),
            conn, {Variant(entry.code), Variant(entry.name)});
    if (!rs.EOF()) {
        // Listed already: the typed entry is the listed one.
        entry.typed = false;
        const Variant u = rs.value(QStringLiteral("UserAdded"));
        // UserAdded holds -1 for true, as storeTyped writes it; Null, empty or any other number
        // counts as not user-added.
        entry.userAdded = !u.isNull() && !u.isEmpty() && u.toLong() == -1;
    } else {
        entry.typed = true;
        entry.userAdded = true;
    }
    return QString();
}

void storeTyped(db::Connection& conn, Kind kind, const Entry& entry) {
    if (!entry.typed) return;
    const Directory& d = directory(kind);
    // The entry was looked up when it was typed, but an equal one may have been stored since.
    // Counting again just before the insert keeps the directory from getting a second copy.
    const Variant found = conn.scalar(
        QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2 = ? AND %3 = ?").arg(col(d.table), col(d.code), col(d.name)),
        {Variant(entry.code), Variant(entry.name)});
    if (found.toLong() > 0) return;
    if (d.address) {
        conn.execute(QStringLiteral("INSERT INTO %1 (%2, %3, %4, %5, %6, %7, UserAdded) VALUES (?, ?, ?, ?, ?, ?, -1)")
                         .arg(col(d.table), col(d.code), col(d.name), col(d.address), col(d.city), col(d.state),
                              col(d.zip)),
                     {Variant(entry.code), Variant(entry.name), Variant(entry.address), Variant(entry.city),
                      Variant(entry.state), Variant(entry.zip)});
    } else {
        // The address texts of the entry are dropped here, since this directory has no columns for
        // them.
        conn.execute(QStringLiteral("INSERT INTO %1 (%2, %3, UserAdded) VALUES (?, ?, -1)")
                         .arg(col(d.table), col(d.code), col(d.name)),
                     {Variant(entry.code), Variant(entry.name)});
    }
}

Variant selpaLocation(db::Connection& conn, const clsGlobalParam& ctx) {
    db::Recordset rs;
    // The open row sorts first (0 before 1), so a closed row supplies the county only when the LEA
    // has no open one that year.
    rs.open(QStringLiteral("SELECT AU_COUNTY FROM OVM_LEAS WHERE FISCAL_YEAR = ? AND COUNTY_ID = ? AND "
                           "SCHOOL_DISTRICT_ID = ? AND SCHOOL_ID = ? ORDER BY CASE WHEN STAT_TYPE = 'OPEN' THEN 0 "
                           "ELSE 1 END"),
            conn, {Variant(ctx.ReportYear), Variant(ctx.CountyID), Variant(ctx.DistrictID), Variant(ctx.SchoolId)});
    return rs.EOF() ? Variant() : rs.value(QStringLiteral("AU_COUNTY"));
}

namespace {

// The order of these five values is that of the placeholders in kLeaWhere. Change both together;
// further conditions append their values behind them.
db::Params leaKeys(const clsGlobalParam& ctx) {
    return {Variant(ctx.CountyID), Variant(ctx.DistrictID), Variant(ctx.ReportYear), Variant(ctx.ReportPeriod),
            Variant(ctx.SchoolId)};
}

const QString kLeaWhere = QStringLiteral(
    " WHERE COUNTY_ID = ? AND SCHOOL_DISTRICT_ID = ? AND FISCAL_YEAR = ? AND PERIOD_ID = ? AND SCHOOL_ID = ?");

}  // namespace

bool costPoolClaimExists(db::Connection& conn, const clsGlobalParam& ctx, const Entry& nps, const Variant& selpaLoc) {
    db::Params p = leaKeys(ctx);
    p.push_back(Variant(nps.name));
    p.push_back(Variant(nps.code));
    p.push_back(selpaLoc);
    return conn.scalar(QStringLiteral("SELECT COUNT(*) FROM SeCostPool") + kLeaWhere +
                           QStringLiteral(" AND Name = ? AND LicenseNumber = ? AND SelpaLocation = ?"),
                       p)
               .toLong() > 0;
}

bool npsLciRowExists(db::Connection& conn, const clsGlobalParam& ctx, int type, const Entry& npsNpa, const Entry& lci,
                     const Variant& selpaLoc) {
    db::Params p = leaKeys(ctx);
    // The pushes follow the placeholders after kLeaWhere: the name and code of the NPS or NPA,
    // then of the LCI, the type, the location. Any type other than 0 is looked up as 1.
    for (const Variant& v : {Variant(npsNpa.name), Variant(npsNpa.code), Variant(lci.name), Variant(lci.code),
                             Variant(type == 0 ? 0 : 1), selpaLoc})
        p.push_back(v);
    return conn.scalar(QStringLiteral("SELECT COUNT(*) FROM SeNpsLci") + kLeaWhere +
                           QStringLiteral(" AND Name = ? AND Code = ? AND LCIName = ? AND LCILicenseNumber = ? AND "
                                          "NpsNpaTypeID = ? AND SelpaLocation = ?"),
                       p)
               .toLong() > 0;
}

}  // namespace pd::nps
