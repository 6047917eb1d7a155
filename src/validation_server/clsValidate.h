#pragma once
// The validation server's one creatable class. It holds nothing of its own: the
// connection strings are module values of the thread (modGeneralRoutines), so
// a string written through one object is read by every later object on the
// same thread.

#include "server_interfaces/ServerInterfaces.h"

namespace pd::srv::validation {

class clsValidate : public _clsValidate {
public:
    void setConnectionString(const QString& cs) override;
    QString ConnectionString() const override;
    void setPYConnectionString(const QString& cs) override;
    QString PYConnectionString() const override;

    // Checks the rows of CurrentValues by the rules of TableName and returns the
    // error rows; null for a table without rules. CurrentValues is left on the
    // row it was on. A failure that no rule procedure traps raises VbError.
    std::unique_ptr<db::Recordset> Validate(const QString& TableName, db::Recordset& CurrentValues,
                                            const ParamCollection* Params) override;
};

}  // namespace pd::srv::validation
