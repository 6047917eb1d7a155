#pragma once
// The program's client of the two server libraries (module
// modValidationCalculation): finds the validation and calculation servers
// configured for a fiscal year and period, creates a server object by its
// class identifier for every call, hands it the working database's connection
// string and calls it on a form's rows; the validation findings are previewed
// in the error log report, copied into Error_LOG and counted into the contexts.

#include "server_interfaces/ServerInterfaces.h"

#include <QString>
#include <cstdint>
#include <functional>
#include <memory>

namespace pd {

class clsGlobalParam;

namespace db {
class Recordset;
}

// Class identifiers kept by the last ComponentStatus ("Veritask2002_P2.clsValidate",
// "Sumwright2002_P2.clsCalculate"); empty when that run found no such row.
extern QString gValidationProgID;
extern QString gCalculationProgID;

// Looks up the servers configured for the fiscal year and period, keeps their
// class identifiers and tries to create each once. True when both are
// configured and can be created; otherwise one box lists what is missing.
bool ComponentStatus(std::int32_t fiscalYear, std::int32_t period);

// Runs the calculation server on the rows, which it fills in place. True when
// the server did its work. A server that cannot be created, refuses or fails
// is reported in a box, the rows are put back as they were and the result is
// false, so the caller stores nothing as if the calculation had worked.
bool CalculateTable(const QString& TableName, db::Recordset& rows, const srv::ParamCollection* Params);

// A calculation server object of the configured class (through a test's
// factory when one is installed), its connection string set to the working
// database; null when it cannot be created. Nothing is shown.
std::unique_ptr<srv::_clsCalculate> CreateCalculationServer();

// Runs the validation server on the rows of the window's context, previews
// the findings (unless silent), replaces the log rows of this table, LEA,
// year and period with them, and puts the counts and the check date into the
// window's context and the session context. True when no error was found
// (warnings do not count). False, with the log and the contexts as they were,
// when the server cannot be created or the check or its log write fails.
bool Validate(const QString& TableName, db::Recordset& rows, clsGlobalParam& context, bool silent,
              const srv::ParamCollection* Params);

// What a check found, kept to be shown once the checked rows are stored: the
// "passed" box, or the preview of the findings. Empty when the check did not
// run.
class ValidationOutcome {
public:
    bool isEmpty() const { return !m_findings; }
    void show() const;

private:
    friend bool ValidateForSave(const QString&, db::Recordset&, clsGlobalParam&, const srv::ParamCollection*,
                                ValidationOutcome&);
    std::shared_ptr<db::Recordset> m_findings;
    std::shared_ptr<clsGlobalParam> m_context;
};

// Validate for a window's Check/Save: the same check, log and counts, but
// nothing is shown; what there is to show goes into outcome, for the caller to
// show after its transaction has stored the rows and the status row.
bool ValidateForSave(const QString& TableName, db::Recordset& rows, clsGlobalParam& context,
                     const srv::ParamCollection* Params, ValidationOutcome& outcome);

// The tables whose validation reads the "SingleTrack" item of Params (True
// for a single-track school); the server returns no findings at all without it.
bool validationNeedsSingleTrack(const QString& TableName);

// Texts of the client's own messages.
QString cannotCreateValidationText();
QString cannotCreateCalculationText();
QString passedEditCheckText();

// How server objects are made: by the component loader unless a test installs
// its own factory (an empty function restores the loader).
using ValidateFactory = std::function<std::unique_ptr<srv::_clsValidate>(const QString& classId)>;
using CalculateFactory = std::function<std::unique_ptr<srv::_clsCalculate>(const QString& classId)>;
void setServerFactories(ValidateFactory validate, CalculateFactory calculate);

}  // namespace pd
