/*
 * Answers two questions about a table from separate sources: its columns come from the database's
 * schema, its key columns from a list compiled in here. getCols and getColsOf go through
 * readColumns, which opens a connection, has columnsOn read the catalog and closes it again, with
 * failures handled by guarded. columnsOn itself works on the caller's open connection and lets
 * failures out. getPKeys opens no database; it looks in a hash built once from kKeyTable. Nothing
 * here compares the two sources, so a change to a table's key in the database needs the matching
 * change in kKeyTable.
 */
#include "foundation/clsTableCols.h"

#include "foundation/ErrHandler.h"
#include "foundation/clsGlobalParam.h"
#include "platform/db/Catalog.h"
#include "platform/db/Connection.h"

#include <QHash>
#include <algorithm>
#include <functional>
#include <initializer_list>

namespace pd {

namespace {

// One entry of the key-list table: the upper-case table names that share a key
// list, and the list itself. In the lists the common keys are written as short
// codes (expanded below); every other token is a column name as it stands,
// letter case included.
struct KeyEntry {
    // An initializer_list does not own its elements. They last here because the entries are
    // brace-initialised directly in a namespace-scope array, whose lifetime they share.
    std::initializer_list<const char*> tables;
    const char* keys;
};

// The match is exact and minds letter case, and a token without an entry comes back unchanged:
// "RC" becomes RES_COUNTY_ID, while "ROP" stays "ROP". A column whose real name equals one of the
// codes could therefore not be written in a key list.
QString expandCode(const QString& token) {
    static const QHash<QString, QString> codes = {
        {QStringLiteral("Y"), QStringLiteral("FISCAL_YEAR")},
        {QStringLiteral("P"), QStringLiteral("PERIOD_ID")},
        {QStringLiteral("C"), QStringLiteral("COUNTY_ID")},
        {QStringLiteral("D"), QStringLiteral("SCHOOL_DISTRICT_ID")},
        {QStringLiteral("S"), QStringLiteral("SCHOOL_ID")},
        {QStringLiteral("RC"), QStringLiteral("RES_COUNTY_ID")},
        {QStringLiteral("RD"), QStringLiteral("RES_SCHOOL_DISTRICT_ID")},
    };
    return codes.value(token, token);
}

// The order of the tokens is the order in which getPKeys returns the columns, so it differs on
// purpose from row to row: "D C P Y S" for SCICS gives SCHOOL_DISTRICT_ID, COUNTY_ID, PERIOD_ID,
// FISCAL_YEAR, SCHOOL_ID. Table names must be written in upper case, because the lookup
// upper-cases the name it is given and would never reach an entry in mixed case.
const KeyEntry kKeyTable[] = {
    // Form tables.
    {{"SPEDTAXALLOC", "SELPAADAALLOC"}, "D Y C P RD S"},
    {{"ATTCOECCSE", "ATTCOECHCCSE", "ATT_SD_BS"}, "D Y C P RC RD S"},
    {{"ATTCOE"}, "D Y C P S"},
    {{"SCICS"}, "D C P Y S"},
    {{"ATTCSBGCOE"}, "C D P Y S"},
    {{"ATTCSBGCOEADA", "AECOE", "BASICAID"}, "C D P Y S RC RD"},
    {{"COUNTYREVENUELIMITFORMO", "CHARTERREVENUELIMITK12", "DISTRICTLIMITK12",
      "DISTSCHLLIMITK12", "BRL_SD_NSES_ADA", "BRL_SD_NSHS_ADA", "BRL_SD_NSCHS_ADA",
      "HIGHRISKYOUTH"},
     "Y P C D S"},
    {{"ROCPDISTRICT", "ROCPSCHOOL"}, "Y P C D S ROP ROP_DISTRICT"},
    {{"ROCPSCHOOLADA"}, "Y P C D S ROP"},
    {{"TAXMISC", "TAX"}, "D Y C P S RC RD"},
    {{"INFANTFUNDING"}, "D C S Y P"},
    {{"INFANTFUNDINGALLOCATION"}, "D C S Y P SelpaAUDist SelpaAUDistSchoolId"},
    {{"INFANTFUNDINGTRANSFER"},
     "D C S Y P SelpaAU SelpaAuSchoolId SelpaDist SelpaDistSchoolId TrType"},
    {{"SECOSTPOOL"}, "D C S Y P SelpaLocation LicenseNumber"},
    {{"SENPSLCI"}, "D C S P Y NpsNpaTypeID SelpaLocation Code LCILicenseNumber"},
    {{"BRL_SD_CSP_NEW"},
     "Y P C D S GRADE FULL_PERIOD AVG_CLASS_ENROLL_SIZE FRACTION_IN_SESSION"},
    {{"ATT_SD"}, "D Y P C S"},
    {{"ATT_SD_SUPP"}, "C Y D P RD RC S"},
    {{"SE_SDCOE_ROCPH", "GATE"}, "C D Y P S"},
    {{"EDS_CS", "ATT_CS_BG_EHS", "ATT_CS_RL"}, "Y D C P S"},
    {{"ATT_CS_BG_U"}, "Y P C D S res_county_id res_school_district_id type form_no"},
    {{"CS_BA"}, "Y P C D S RC RD"},

    // Computed worksheet tables.
    {{"ROCPALLSMALL", "ROCPALLSMALLSCHL"}, "Y P C D S ROP ROP_DISTRICT"},
    {{"ROCPALL"}, "Y P C D S ROP"},
    {{"CHARTERREVENUEADJ", "AESD", "DISTREVLT", "BRLSDRLADA", "SUPPINS", "BRLSDNSCHS",
      "BRLSDNSES", "BRLSDNSHS", "DISTMEALS", "PERSSFTY", "FUNDSTR", "CDSSD", "DISTBTS",
      "ONETIME", "BAIDGADJ", "REVLTADJ", "DISTLOREV", "REVCALC", "CATBLKFUND", "BLKFUND",
      "WSCSBGCOE", "WSCSBG", "CTYSPCLASS", "CTYPERSSFTY", "CTYLOCREV", "CTYCDS", "CTYBTS",
      "CTYSUPPINS", "CTYREVLMT", "HIGHRISKYOUTHBP"},
     "Y P C D S"},

    // Reference tables.
    {{"OVM_LEAS"}, "Y C D S"},
    {{"PARAM"}, "Y"},
    {{"PRELOAD"}, "Y P C D S ROP ROP_DISTRICT"},
    {{"COMPONENTCONFIGURATION"}, "Y P ComponentTypeID"},
    {{"COMPONENTTYPE"}, "ComponentTypeID"},

    // Tables that only a reference update file or an imported file may name.
    {{"ATTCOEBGADA"}, "C D P Y S RC RD"},
    {{"LEA_LOCATIONS"}, "Y C D S LOC_COUNTY_ID"},
    {{"BRL_COE_DATAENTRY", "BRL_SD_NSS", "BRL_SD_DATAENTRY", "BRL_SD_CSP_J7", "BLKFUNDADA"},
     "Y P C D S"},
    {{"ROCP_ALL_SMALL_SCHL", "BRL_COE_ERAF", "BRL_SD", "SI_SD_CORE", "BRL_SD_NSHS",
      "BRL_SD_MEALS", "SI_SD_EXITPPR", "CDS_SD", "BRL_COE_HCP", "PY_PRELOAD", "PARAM_LEA"},
     "D Y P C S"},
    {{"BRL_SD_CSP_J7_1TO3", "BRL_SD_CSP_J7_KINDERGARTEN"},
     "Y P C D S AVG_CLASS_ENROLL FRACT_PERIOD_SESSION"},
    {{"BRL_SD_ADJ"}, "D Y P C S ADJ_SR_ID"},
    {{"AE_SD", "ATT_COE", "CDS_COE", "BRL_COE_BTS"}, "D Y C P S"},
    {{"AE_COE"}, "D Y P C school_ID res_COUNTY_ID res_school_district_ID"},
    {{"ATT_COE_CC_SE"}, "Y C D P RD RC S"},
    {{"TAX_SD", "TAX_SDCOE_MISC"}, "C D Y P S"},
    {{"TAX_COE"}, "C D P Y S"},
    {{"BRL_COE", "BRL_COE_PERS", "SI_COE_CORE", "SI_COE_EXIT"}, "C P Y D S"},
    {{"ROCP_ALL", "ROCP_ALL_SMALL", "BRL_SD_DS", "SS_SD_PPR"}, "D P Y C S"},
    {{"ROCP_ALL_JPAPP"}, "D P C Y S"},
    {{"SCI_CS", "WS_CS_COE"}, "Y D C P S"},
    {{"ATT_CS_BG_COE", "BRL_SD_BTS"}, "D C P Y S"},
    {{"WS_CS_BG"}, "C D P S Y"},
    {{"WS_CS_U_R", "WS_CS_U_NR", "BRL_SD_NSES"}, "Y P D C S"},
    {{"ESIRP_SD", "BRL_SD_NSCHS"}, "Y D P C S"},
    {{"IAIAP_SD"}, "P D C Y S"},
    {{"BRL_SD_PERS", "BRL_SD_RLADA", "BRL_SD_SPPERS"}, "P Y D C S"},
    {{"PARAM_STATE"}, "Y"},
};

// Built by the first call and kept for the rest of the run; the language guarantees that the
// static is initialised once even when threads arrive together. The reference returned stays valid
// because the hash is never changed afterwards.
const QHash<QString, QStringList>& keyLists() {
    static const QHash<QString, QStringList> lists = [] {
        QHash<QString, QStringList> h;
        for (const KeyEntry& e : kKeyTable) {
            QStringList keys;
            for (const QString& token :
                 QString::fromLatin1(e.keys).split(QLatin1Char(' '), Qt::SkipEmptyParts))
                keys << expandCode(token);
            // Each table of the entry gets the same list. Inserting a name again replaces its
            // earlier list, so a table named in two entries would keep the keys of the later one.
            for (const char* table : e.tables) h.insert(QString::fromLatin1(table), keys);
        }
        return h;
    }();
    return lists;
}

// Takes a function for the file name instead of the name itself, so that asking the global context
// for it happens inside guarded and a failure there is handled like one from opening the file.
clsMyCollection readColumns(const std::function<QString()>& fileOf, const QString& tableName) {
    clsMyCollection cols;
    guarded(QStringLiteral("clsTableCols"), QStringLiteral("getCols"), [&] {
        // The body can run again after a Retry. Without this, columns added before the failure
        // would appear twice.
        cols.removeAll();
        // A connection of its own, opened and closed on every call: the schema is
        // read afresh each time, never cached.
        db::Connection conn;
        conn.open(db::connectionStringFor(fileOf()));
        for (const QString& c : clsTableCols::columnsOn(conn, tableName)) cols.Add(Variant(c));
        conn.close();
    });
    return cols;
}

}  // namespace

QStringList clsTableCols::columnsOn(db::Connection& conn, const QString& tableName) {
    std::vector<db::ColumnInfo> columns = db::Catalog(&conn).columns(tableName);
    // The catalog's order is not relied on: columns arriving with ordinals 3, 1, 2 leave as 1, 2,
    // 3. Equal ordinals keep the order in which they arrived.
    std::stable_sort(columns.begin(), columns.end(),
                     [](const db::ColumnInfo& a, const db::ColumnInfo& b) { return a.ordinal < b.ordinal; });
    QStringList out;
    for (const db::ColumnInfo& c : columns) out << c.name;
    return out;
}

clsMyCollection clsTableCols::getCols(const QString& tableName) const {
    return readColumns([] { return gParam().MDBFile(); }, tableName);
}

// The lambda holds dbFile by reference, which is enough because readColumns calls it before this
// method returns.
clsMyCollection clsTableCols::getColsOf(const QString& dbFile, const QString& tableName) const {
    return readColumns([&] { return dbFile; }, tableName);
}

clsMyCollection clsTableCols::getPKeys(const QString& tableName) const {
    clsMyCollection keys;
    const auto& lists = keyLists();
    // The iterator points into the shared hash, and the loop copies the names out, so the caller
    // may change the returned collection without affecting later lookups.
    const auto it = lists.constFind(tableName.toUpper());
    if (it != lists.constEnd())
        for (const QString& k : *it) keys.Add(Variant(k));
    return keys;
}

}  // namespace pd
