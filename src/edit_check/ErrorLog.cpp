/*
 * Defines the layout of the error log, the deletion of the rows one check replaces, and the insert
 * of a single finding. A caller derives a scope from its context, clears it, then fills the
 * command's slots and executes it once per finding. No transaction is opened here, so a caller
 * that needs the delete and the inserts to stand or fall together must hold one.
 */
#include "edit_check/ErrorLog.h"

#include "foundation/clsGlobalParam.h"
#include "platform/db/Connection.h"

namespace pd {

const QStringList& errorLogColumns() {
    static const QStringList columns = {
        QStringLiteral("Fiscal_Year"),       QStringLiteral("PERIOD_ID"),
        QStringLiteral("COUNTY_ID"),         QStringLiteral("SCHOOL_DISTRICT_ID"),
        QStringLiteral("SCHOOL_ID"),         QStringLiteral("Table_Name"),
        QStringLiteral("Field_Name"),        QStringLiteral("Where_Clause"),
        QStringLiteral("Error_Check"),       QStringLiteral("FORM_NO"),
        QStringLiteral("TYPE"),              QStringLiteral("ENTITY_ID"),
        QStringLiteral("LINE_NAME"),         QStringLiteral("Error_Msg"),
        QStringLiteral("Error_Type"),        QStringLiteral("Where_Clause_Desc"),
        QStringLiteral("RES_COUNTY_ID"),     QStringLiteral("RES_SCHOOL_DISTRICT_ID"),
    };
    return columns;
}

ErrorLogScope errorLogScope(const QString& table, const clsGlobalParam& context) {
    ErrorLogScope scope;
    scope.table = table;
    scope.fiscalYear = context.ReportYear;
    scope.period = context.ReportPeriod;
    scope.countyId = context.CountyID;
    scope.districtId = context.DistrictID;
    // School 0 leaves the scope without a school, and clearing it then removes the rows of every
    // school in the district.
    if (context.SchoolId != 0) scope.schoolId = context.SchoolId;
    return scope;
}

int clearErrorLog(db::Connection& conn, const ErrorLogScope& scope) {
    QString sql = QStringLiteral(
        "DELETE FROM Error_LOG WHERE Table_Name = ? COLLATE NOCASE AND Fiscal_Year = ? AND PERIOD_ID = ? "
        "AND COUNTY_ID = ? AND SCHOOL_DISTRICT_ID = ?");
    // The values must follow the order of the question marks; the optional school is appended last
    // to both the text and the list.
    db::Params params = {Variant(scope.table), Variant(scope.fiscalYear), Variant(scope.period),
                         Variant(scope.countyId), Variant(scope.districtId)};
    if (scope.schoolId) {
        sql += QStringLiteral(" AND SCHOOL_ID = ?");
        params.push_back(Variant(*scope.schoolId));
    }
    return conn.execute(sql, params);
}

ErrorLogCommand::ErrorLogCommand(db::Connection& conn) : m_conn(conn) {}

QString ErrorLogCommand::CommandText() const {
    // The statement names no columns, so a value's slot alone decides its column: slot 0 goes to
    // Fiscal_Year, slot 13 to Error_Msg.
    return QStringLiteral("INSERT INTO Error_Log VALUES( ?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)");
}

void ErrorLogCommand::Execute() {
    m_conn.execute(CommandText(), db::Params(Parameters.begin(), Parameters.end()));
}

std::unique_ptr<ErrorLogCommand> CreateErrorLogCommand(db::Connection& conn) {
    return std::make_unique<ErrorLogCommand>(conn);
}

}  // namespace pd
