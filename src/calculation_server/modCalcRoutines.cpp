/*
 * Routes a table name to the procedure that fills that table's computed columns, and gives the
 * procedures shared helpers. CalculateTable clears the thread's last results, looks the name up in
 * the dispatch table and runs the match. RunCalculation wraps a procedure's work: it keeps the
 * caller's row position and turns exceptions into false with a stored reason. Connection strings,
 * that reason and the test replacements are thread-local, so they must be set on the thread that
 * calculates.
 */
#include "calculation_server/modCalcRoutines.h"

#include "calculation_server/CalculateATT_CS_BG_U.h"
#include "calculation_server/CalculateATT_CS_RL.h"
#include "calculation_server/CalculateAttCsBgCoe.h"
#include "calculation_server/CalculateATT_SD.h"
#include "calculation_server/CalculateAttCoeCcSe.h"
#include "calculation_server/CalculateInfantFunding.h"
#include "calculation_server/CalculateSE_SDCOE_ROCPH.h"
#include "calculation_server/CalculatePrograms.h"
#include "calculation_server/CalculateSciCs.h"
#include "calculation_server/CalculateSmallSchools.h"
#include "calculation_server/CalculateTax.h"
#include "calculation_server/CalculateWorksheetsCharter.h"
#include "calculation_server/CalculateWorksheetsCounty.h"
#include "calculation_server/CalculateWorksheetsDistrict.h"
#include "calculation_server/CalculateWorksheetsRevenueLimit.h"
#include "calculation_server/LineKinds.h"

#include "platform/runtime/VbError.h"

#include <QHash>
#include <exception>

namespace pd::srv::calculation {

namespace {

struct ModuleValues {
    QString connectionString;
    QString pyConnectionString;
    QString lastDispatched;
    // Written only where RunCalculation catches an exception; a procedure that returns false
    // another way leaves it empty.
    QString lastFailure;
    // Keyed by procedure name, case-sensitive, not by table name: "CalculateTax", not "TAX".
    QHash<QString, CalculationProcedureFn> testProcedures;
};

// Each thread starts with its own empty values, so a string set on one thread reads as empty on
// another, and no lock is needed.
ModuleValues& module() {
    thread_local ModuleValues values;
    return values;
}

const QString kCR = QStringLiteral("\r");

}  // namespace

// Table names must be in upper case here, because CalculateTable upper-cases the caller's name and
// then compares exactly: "Att_Sd" finds "ATT_SD". The first match is used, so a second entry with
// the same name would never run.
const std::vector<CalculationDispatchEntry>& CalculationDispatchTable() {
    // The calculation procedures are added here as they are built; a null
    // procedure answers like a table that is not computed.
    static const std::vector<CalculationDispatchEntry> table = {
        {"ATT_SD", "CalculateATT_SD", CalculateATT_SD},
        {"ATT_SD_BS", "CalculateATT_SD_BS", CalculateATT_SD_BS},
        {"ATT_SD_SUPP", "CalculateATT_SD_SUPP", CalculateATT_SD_SUPP},
        {"ATT_CS_RL", "CalculateATT_CS_RL", CalculateATT_CS_RL},
        {"ATT_CS_BG_U", "CalculateATT_CS_BG_U", CalculateATT_CS_BG_U},
        {"ATTCSBGCOE", "CalculateAttCsBgCoe", CalculateAttCsBgCoe},
        {"ATTCOECCSE", "CalculateAttCoeCcSe", CalculateAttCoeCcSe},
        {"SE_SDCOE_ROCPH", "CalculateSE_SDCOE_ROCPH", CalculateSE_SDCOE_ROCPH},
        {"GATE_ALL", "CalculateGATE_ALL", CalculateGATE_ALL},
        {"ATTCOECHCCSE", "CalculateAttCoeCHCcSe", CalculateAttCoeCHCcSe},
        {"SCICS", "CalculateSciCs", CalculateSciCs},
        {"GATEPROCESS", "CalculateGateProcess", CalculateGateProcess},
        {"CATBLKFUND", "CalculateCatBlkFund", CalculateCatBlkFund},
        {"BLKFUND", "CalculateBlkFund", CalculateBlkFund},
        {"CHARTERREVENUEADJ", "CalculateCharterRevenueAdj", CalculateCharterRevenueAdj},
        {"ROCPALL", "CalculateRocpAll", CalculateRocpAll},
        {"ROCPALLSMALL", "CalculateRocpAllSmall", CalculateRocpAllSmall},
        {"ROCPALLSMALLSCHL", "CalculateRocpAllSmallSchl", CalculateRocpAllSmallSchl},
        {"AESD", "CalculateAeSd", CalculateAeSd},
        {"DISTREVLT", "CalculateDistRevLt", CalculateDistRevLt},
        {"BRLSDRLADA", "CalculateBrlSdRlAda", CalculateBrlSdRlAda},
        {"SUPPINS", "CalculateSuppIns", CalculateSuppIns},
        {"BRLSDNSCHS", "CalculateBrlSdNschs", &CalculateBrlSdNschs},
        {"BRLSDNSES", "CalculateBrlSdNses", &CalculateBrlSdNses},
        {"BRLSDNSHS", "CalculateBrlSdNshs", &CalculateBrlSdNshs},
        {"DISTMEALS", "CalculateDistMeals", CalculateDistMeals},
        {"PERSSFTY", "CalculatePersSfty", CalculatePersSfty},
        {"DISTBTS", "CalculateDistBts", CalculateDistBts},
        {"ONETIME", "CalculateOneTime", CalculateOneTime},
        {"BAIDGADJ", "CalculateBAidGAdj", CalculateBAidGAdj},
        {"REVLTADJ", "CalculateRevLtAdj", CalculateRevLtAdj},
        {"DISTLOREV", "CalculateDistLoRev", CalculateDistLoRev},
        {"REVCALC", "CalculateRevCalc", CalculateRevCalc},
        {"CTYREVLMT", "CalculateCtyRevLmt", CalculateCtyRevLmt},
        {"HIGHRISKYOUTHBP", "CalculateHighRiskYouthBP", CalculateHighRiskYouthBP},
        {"INFANTFUNDING", "CalculateInfantFunding", CalculateInfantFunding},
        {"TAX", "CalculateTax", CalculateTax},
        {"TAXMISC", "CalculateTaxMisc", CalculateTaxMisc},
        {"CTYPERSSFTY", "CalculateCtyPersSfty", CalculateCtyPersSfty},
        {"CTYLOCREV", "CalculateCtyLocRev", CalculateCtyLocRev},
        {"CTYCDS", "CalculateCtyCds", CalculateCtyCds},
        {"CTYBTS", "CalculateCtyBts", CalculateCtyBts},
        {"CTYSUPPINS", "CalculateCtySuppIns", CalculateCtySuppIns},
        {"CTYSPCLASS", "CalculateCtySpClass", CalculateCtySpClass},
        {"WSCSBG", "CalculateWsCsBg", CalculateWsCsBg},
        {"WSCSBGCOE", "CalculateWsCsBgCoe", CalculateWsCsBgCoe},
        {"FUNDSTR", "CalculateFundsTr", CalculateFundsTr},
        {"CDSSD", "CalculateCdsSd", CalculateCdsSd},
    };
    return table;
}

void SetConnectionString(const QString& cs) { module().connectionString = cs; }
QString ReadConnectionString() { return module().connectionString; }
void SetPYConnectionString(const QString& cs) { module().pyConnectionString = cs; }
QString GetPYConnectionString() { return module().pyConnectionString; }

std::unique_ptr<db::Connection> OpenReadConnection() {
    // The server only reads: the connection refuses every change.
    return OpenReadOnlyConnection(ReadConnectionString());
}

// A failing close is swallowed and the pointer ends null either way, so this can run while another
// error is being handled. A null or already closed row set is accepted.
void CloseRecordset(std::unique_ptr<db::Recordset>& rs) {
    try {
        if (rs && rs->isOpen()) rs->close();
    } catch (...) {
    }
    rs.reset();
}

void ReleaseConnection(std::unique_ptr<db::Connection>& conn) {
    try {
        if (conn && conn->isOpen()) conn->close();
    } catch (...) {
    }
    conn.reset();
}

namespace {

// Each part starts with a carriage return, which separates it from the text before it, so parts
// can be joined without adding blanks.
QString keyLine(db::Recordset& rs, const char* head, const char* column) {
    return kCR + QLatin1String(head) + KeyValueText(rs.value(QLatin1String(column)));
}

}  // namespace

// The emptiness test is repeated although the district clause has its own: that clause would come
// back empty, but keyLine would still read School_ID from a row that is not there.
QString BuildSchoolWhereClause(db::Recordset& rs) {
    if (IsEmpty(rs)) return QString();
    return BuildDistrictWhereClause(rs) + keyLine(rs, "AND School_ID = ", "School_ID");
}

QString BuildDistrictWhereClause(db::Recordset& rs) {
    if (IsEmpty(rs)) return QString();
    return keyLine(rs, "WHERE Fiscal_Year = ", "Fiscal_Year") + keyLine(rs, "AND Period_ID = ", "Period_ID") +
           keyLine(rs, "AND County_ID = ", "County_ID") +
           keyLine(rs, "AND School_District_ID = ", "School_District_ID");
}

// Level 4 filters by county, district and school, level 3 by county and district, and any other
// level by county alone. There is no period in the clause, so rows of several periods can match.
QString BuildWhereClauseByLevel(db::Recordset& rs, int level) {
    if (IsEmpty(rs)) return QString();
    QString clause = keyLine(rs, "WHERE Fiscal_Year = ", "Fiscal_Year") + keyLine(rs, "AND County_ID = ", "County_ID");
    if (level == 3 || level == 4) clause += keyLine(rs, "AND School_District_ID = ", "School_District_ID");
    if (level == 4) clause += keyLine(rs, "AND School_ID = ", "School_ID");
    return clause;
}

// The set ends past its last row; RunCalculation is what puts a caller back. fn must leave the set
// on the row it was given, since moveNext steps on from wherever the set stands.
void ForEachRow(db::Recordset& rows, const std::function<void()>& fn) {
    if (IsEmpty(rows)) return;
    rows.moveFirst();
    while (!rows.EOF()) {
        fn();
        rows.moveNext();
    }
}

bool RunCalculation(db::Recordset& CurrentValues, const std::function<void(db::Recordset& rows)>& body) {
    long saved = 0;
    // Turns true only after SavePosition has returned, so the handler never restores from the
    // initial 0.
    bool positionTaken = false;
    try {
        if (IsEmpty(CurrentValues)) return true;
        saved = SavePosition(CurrentValues);
        positionTaken = true;
        body(CurrentValues);
        // Inside the try on purpose: a restore that fails after a good body also makes the
        // calculation answer false.
        RestorePosition(CurrentValues, saved);
        return true;
    } catch (...) {
        // Rethrows the caught exception to sort it by type. One that is neither type leaves the
        // stored reason as it was.
        try {
            throw;
        } catch (const VbError& e) {
            module().lastFailure = e.description();
        } catch (const std::exception& e) {
            module().lastFailure = QString::fromLocal8Bit(e.what());
        } catch (...) {
        }
        if (positionTaken) {
            // A second failure here must not leave the function or replace the reason already
            // stored.
            try {
                RestorePosition(CurrentValues, saved);
            } catch (...) {
            }
        }
        return false;
    }
}

bool CalculateTable(const QString& TableName, db::Recordset& CurrentValues, const ParamCollection* Params) {
    ModuleValues& m = module();
    // Cleared before the lookup, so a table that is not found does not show the previous call's
    // procedure or failure.
    m.lastDispatched.clear();
    m.lastFailure.clear();
    const QString key = vb::upperCase(TableName);
    for (const CalculationDispatchEntry& entry : CalculationDispatchTable()) {
        if (key != QLatin1String(entry.tableName)) continue;
        const QString procedureName = QString::fromLatin1(entry.procedureName);
        // Recorded before the procedure runs, so it names the procedure even when that fails.
        m.lastDispatched = procedureName;
        // Each line the procedure sets is held as the table declares its kind.
        const HoldingLines lines(TableName);
        // A replacement goes before the table's own procedure, and also serves an entry whose
        // procedure is null.
        const auto replaced = m.testProcedures.constFind(procedureName);
        if (replaced != m.testProcedures.constEnd()) return replaced.value()(CurrentValues, Params);
        if (entry.procedure) return entry.procedure(CurrentValues, Params);
        return true;
    }
    // An unknown name succeeds with the rows untouched; the empty last dispatched name tells it
    // apart from an entry with a null procedure.
    return true;
}

QString LastDispatchedProcedure() { return module().lastDispatched; }

QString LastCalculationFailure() { return module().lastFailure; }

void SetCalculationProcedureForTest(const QString& procedureName, CalculationProcedureFn fn) {
    // An empty function takes the replacement away again, and the table's own procedure serves
    // once more on this thread.
    if (fn) module().testProcedures.insert(procedureName, std::move(fn));
    else module().testProcedures.remove(procedureName);
}

}  // namespace pd::srv::calculation
