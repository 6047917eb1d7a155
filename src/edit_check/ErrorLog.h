#pragma once
// The error log Error_LOG: the findings of the edit checks, one row per finding,
// kept per form table, LEA, fiscal year and period. A check replaces only the
// rows of what it checked (clearErrorLog), so the findings of other forms and
// LEAs stay in the log.
//
// The validation road copies the server's error rows in by position through
// the 18-parameter insert command; the engine road writes rows by column name.

#include "platform/runtime/Variant.h"

#include <QString>
#include <QStringList>
#include <array>
#include <cstdint>
#include <memory>
#include <optional>

namespace pd {

class clsGlobalParam;

namespace db {
class Connection;
}

// The 18 columns of Error_LOG in their stored order.
const QStringList& errorLogColumns();

// What one check covers: a form table for one LEA, fiscal year and period.
// The school narrows it for a school's own check and is left out for a
// district, county office or SELPA check (whose rows may name many schools).
struct ErrorLogScope {
    QString table;
    std::int32_t fiscalYear = 0;
    std::int32_t period = 0;
    std::int32_t countyId = 0;
    std::int32_t districtId = 0;
    std::optional<std::int32_t> schoolId;
};

// The scope of a check of table for the LEA, year and period of the context:
// the school is part of it when the context's SchoolId is not 0.
ErrorLogScope errorLogScope(const QString& table, const clsGlobalParam& context);

// Deletes the log rows of the scope (the table name compared without regard to
// case) and returns how many went. Values are bound. Raises VbError on failure.
int clearErrorLog(db::Connection& conn, const ErrorLogScope& scope);

// The parameterised insert "INSERT INTO Error_Log VALUES( ?,...)" with one slot
// per column; the caller sets Parameters before each Execute.
class ErrorLogCommand {
public:
    static constexpr int kParameterCount = 18;
    explicit ErrorLogCommand(db::Connection& conn);

    // Slots by position: FiscalYear, PeriodID, CountyID, SchoolDistrictID,
    // SchoolID, TableName, FieldName, WhereClause, ErrorCheck, FormNum, Type,
    // EntityID, LineName, ErrorMsg, ErrorType, WhereClauseDescription,
    // ResCountyID, ResSchoolID.
    std::array<Variant, kParameterCount> Parameters;

    QString CommandText() const;
    // Inserts one row from the slots. Raises VbError when the row cannot be
    // written.
    void Execute();

private:
    db::Connection& m_conn;
};

std::unique_ptr<ErrorLogCommand> CreateErrorLogCommand(db::Connection& conn);

}  // namespace pd
