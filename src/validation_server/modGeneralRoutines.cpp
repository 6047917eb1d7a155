#include "validation_server/modGeneralRoutines.h"

#include "validation_server/ValidateATT_CS_BG_U.h"
#include "validation_server/ValidateATT_CS_RL.h"
#include "validation_server/ValidateAttCsBgCoe.h"
#include "validation_server/ValidateATT_SD.h"
#include "validation_server/ValidateAttCoe.h"
#include "validation_server/ValidateAttCoeCHCcSe.h"
#include "validation_server/ValidateCS_BA.h"
#include "validation_server/ValidateInfantFunding.h"
#include "validation_server/ValidatePrograms.h"
#include "validation_server/ValidateSpEdTaxAlloc.h"
#include "validation_server/ValidateResidenceAttendance.h"
#include "validation_server/ValidateSciCs.h"
#include "validation_server/ValidateRevenueLimits.h"
#include "validation_server/ValidateSmallSchools.h"
#include "validation_server/ValidateRocpHandicappedCostPool.h"

#include <QHash>

namespace pd::srv::validation {

namespace {

// The module values, one copy per thread.
struct ModuleValues {
    QString connectionString;
    QString pyConnectionString;
    QString currentWhereClause;
    QString currentTableName;
    std::int32_t currentFormNo = 0;
    QString lastDispatched;
    QHash<QString, RuleProcedureFn> testProcedures;
};

ModuleValues& module() {
    thread_local ModuleValues values;
    return values;
}

}  // namespace

const std::vector<RuleDispatchEntry>& RuleDispatchTable() {
    // The rule procedures are added here as they are built; a null procedure
    // answers like a table without rules.
    static const std::vector<RuleDispatchEntry> table = {
        {"ATT_SD", "ValidateATT_SD", &ValidateATT_SD},
        {"ATT_SD_BS", "ValidateATT_SD_BS", &ValidateATT_SD_BS},
        {"ATT_SD_SUPP", "ValidateATT_SD_SUPP", &ValidateATT_SD_SUPP},
        {"ATT_CS_RL", "ValidateATT_CS_RL", &ValidateATT_CS_RL},
        {"ATT_CS_BG_U", "ValidateATT_CS_BG_U", &ValidateATT_CS_BG_U},
        {"ATTCSBGCOE", "ValidateAttCsBgCoe", &ValidateAttCsBgCoe},
        {"ATTCOE", "ValidateAttCoe", &ValidateAttCoe},
        {"AECOE", "ValidateAeCoe", &ValidateAeCoe},
        {"SCICS", "ValidateSciCs", &ValidateSciCs},
        {"ATTCOECHCCSE", "ValidateAttCoeCHCcSe", &ValidateAttCoeCHCcSe},
        {"HIGHRISKYOUTH", "ValidateHighRiskYouth", &ValidateHighRiskYouth},
        {"SE_SDCOE_ROCPH", "ValidateSE_SDCOE_ROCPH", &ValidateSE_SDCOE_ROCPH},
        {"BRL_SD_NSCHS_ADA", "ValidateBRL_SD_NSCHS_ADA", &ValidateBRL_SD_NSCHS_ADA},
        {"BRL_SD_NSES_ADA", "ValidateBRL_SD_NSES_ADA", &ValidateBRL_SD_NSES_ADA},
        {"BRL_SD_NSHS_ADA", "ValidateBRL_SD_NSHS_ADA", &ValidateBRL_SD_NSHS_ADA},
        {"CS_BA", "ValidateCS_BA", &ValidateCS_BA},
        {"CHARTERREVENUELIMITK12", "ValidateCharterRevenueLimitK12", &ValidateCharterRevenueLimitK12},
        {"DISTSCHLLIMITK12", "ValidateDistSchlLimitK12", &ValidateDistSchlLimitK12},
        {"ROCPSCHOOL", "ValidateRocpSchool", &ValidateRocpSchool},
        {"SECOSTPOOL", "ValidateSeCostPool", &ValidateSeCostPool},
        {"INFANTFUNDING", "ValidateInfantFunding", &ValidateInfantFunding},
        {"SPEDTAXALLOC", "ValidateSpEdTaxAlloc", &ValidateSpEdTaxAlloc},
    };
    return table;
}

void SetConnectionString(const QString& cs) { module().connectionString = cs; }
QString ReadConnectionString() { return module().connectionString; }
void SetPYConnectionString(const QString& cs) { module().pyConnectionString = cs; }
QString GetPYConnectionString() { return module().pyConnectionString; }

QString CurrentTableName() { return module().currentTableName; }
std::int32_t CurrentFormNo() { return module().currentFormNo; }
QString CurrentWhereClause() { return module().currentWhereClause; }

std::unique_ptr<db::Connection> OpenReadConnection() {
    // The server only reads: the connection refuses every change.
    return OpenReadOnlyConnection(ReadConnectionString());
}

std::unique_ptr<db::Recordset> ValidateTable(const QString& TableName, db::Recordset& CurrentValues,
                                             const ParamCollection* Params) {
    ModuleValues& m = module();
    m.lastDispatched.clear();

    // 1. The read-only connection of this thread, kept between calls.
    thread_local KeptReadOnlyConnection kept;
    db::Connection* conn = &kept.get(ReadConnectionString());

    // 2. The form number of the table from the form catalog.
    const Variant formNo = conn->scalar(
        QStringLiteral("SELECT DISTINCT FORM_NO FROM QTV_TRUV_FORMS WHERE FORM_NAME = ?"), {Variant(TableName)});
    // A name the catalog does not know gives 0, so no row carries the form
    // number of an earlier call.
    m.currentFormNo = formNo.isEmpty() ? 0 : formNo.toLong();

    // 3. The table name as passed.
    m.currentTableName = TableName;

    // 4. The caller's position; the rules start on the first row.
    long saved = 0;
    if (!IsEmpty(CurrentValues)) {
        saved = SavePosition(CurrentValues);
        CurrentValues.moveFirst();
    }

    // 5. The key where clause of the first row (empty for no rows, so no row
    // carries the clause of an earlier call).
    if (!IsEmpty(CurrentValues)) {
        m.currentWhereClause =
            QStringLiteral("Fiscal_Year = ") + KeyValueText(CurrentValues.value(QStringLiteral("Fiscal_Year"))) +
            QStringLiteral(" AND Period_ID = ") + KeyValueText(CurrentValues.value(QStringLiteral("Period_ID"))) +
            QStringLiteral(" AND County_ID = ") + KeyValueText(CurrentValues.value(QStringLiteral("County_ID"))) +
            QStringLiteral(" AND School_District_ID = ") +
            KeyValueText(CurrentValues.value(QStringLiteral("School_District_ID"))) +
            QStringLiteral(" AND School_ID = ") + KeyValueText(CurrentValues.value(QStringLiteral("School_ID")));
    } else {
        m.currentWhereClause.clear();
    }

    // 6. The rule procedure of the name.
    std::unique_ptr<db::Recordset> result;
    const QString key = TableName.toUpper();
    for (const RuleDispatchEntry& entry : RuleDispatchTable()) {
        if (key != QLatin1String(entry.tableName)) continue;
        const QString procedureName = QString::fromLatin1(entry.procedureName);
        m.lastDispatched = procedureName;
        const auto replaced = m.testProcedures.constFind(procedureName);
        if (replaced != m.testProcedures.constEnd()) result = replaced.value()(CurrentValues, Params);
        else if (entry.procedure) result = entry.procedure(CurrentValues, Params);
        break;
    }

    // 7. Back to the caller's row.
    RestorePosition(CurrentValues, saved);

    return result;
}

QString LastDispatchedProcedure() { return module().lastDispatched; }

void SetRuleProcedureForTest(const QString& procedureName, RuleProcedureFn fn) {
    if (fn) module().testProcedures.insert(procedureName, std::move(fn));
    else module().testProcedures.remove(procedureName);
}

}  // namespace pd::srv::validation
