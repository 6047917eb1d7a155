#pragma once
// The calculation server's one creatable class. It holds nothing of its own but
// the reason of its last failed Calculate: the connection strings are module
// values of the thread (modCalcRoutines), so a string written through one
// object is read by every later object on the same thread.

#include "server_interfaces/ServerInterfaces.h"

namespace pd::srv::calculation {

class clsCalculate : public _clsCalculate {
public:
    void setConnectionString(const QString& cs) override;
    QString ConnectionString() const override;
    void setPYConnectionString(const QString& cs) override;
    QString PYConnectionString() const override;

    // Fills the computed columns of the rows of CurrentValues for TableName and
    // leaves the rows on the row they were on. True on success and for a table
    // it does not compute; false after any failure inside. Never throws.
    bool Calculate(const QString& TableName, db::Recordset& CurrentValues,
                   const ParamCollection* Params) override;
    QString LastFailure() const override;

private:
    QString m_lastFailure;
};

}  // namespace pd::srv::calculation
