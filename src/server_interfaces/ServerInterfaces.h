#pragma once
// The two server interfaces that the program and the server libraries share.
// A server library is a shared object loaded at run time; it exports the C
// factory below, which creates a class by its name ("clsValidate",
// "clsCalculate"). Rows pass by reference as db::Recordset, from the shared
// pd_core library that both sides link.

#include "platform/db/Recordset.h"
#include "platform/runtime/Variant.h"

#include <QMap>
#include <QString>
#include <memory>

namespace pd::srv {

// A collection of named values ("DistrictType", "LogonDistrictID", "UserGroup",
// "SingleTrack"). Callers that pass nothing pass a null pointer.
using ParamCollection = QMap<QString, Variant>;

class ServerObject {
public:
    virtual ~ServerObject() = default;
    virtual void setConnectionString(const QString& cs) = 0;
    virtual QString ConnectionString() const = 0;
    virtual void setPYConnectionString(const QString& cs) = 0;
    virtual QString PYConnectionString() const = 0;
};

class _clsValidate : public ServerObject {
public:
    // The error rows of the check: one row per failed rule, none when no rule
    // fires; a null pointer for a table the server does not check. Raises
    // VbError when the call fails.
    virtual std::unique_ptr<db::Recordset> Validate(const QString& TableName,
                                                    db::Recordset& CurrentValues,
                                                    const ParamCollection* Params) = 0;
};

class _clsCalculate : public ServerObject {
public:
    // Fills the computed columns of every row of CurrentValues in place; true on
    // success and for a table it does not compute, false after a failure inside.
    virtual bool Calculate(const QString& TableName, db::Recordset& CurrentValues,
                           const ParamCollection* Params) = 0;
    // Why the last Calculate on this object's thread answered false ("The
    // state parameter COLA has no value for fiscal year 2002."); empty after a
    // success or when the server gives no reason.
    virtual QString LastFailure() const { return QString(); }
};

}  // namespace pd::srv

// Exported by every server library. Returns a new object of the named class
// (ownership passes to the caller, who deletes it through ServerObject), or null
// when the library has no class of that name. Never throws.
extern "C" {
typedef pd::srv::ServerObject* (*PdCreateServerObjectFn)(const char* className);
}
#define PD_SERVER_FACTORY_SYMBOL "pd_create_server_object"
