/*
 * Forwards the calls on the library's object to the module routines and keeps foreign exceptions
 * from crossing its boundary. Validate lets only VbError out, while the factory answers a failure
 * with null.
 */
#include "validation_server/clsValidate.h"

#include "validation_server/modGeneralRoutines.h"

#include <QString>
#include <cstring>
#include <exception>

namespace pd::srv::validation {

namespace {
constexpr int kAutomationError = 440;
}

void clsValidate::setConnectionString(const QString& cs) { SetConnectionString(cs); }
QString clsValidate::ConnectionString() const { return ReadConnectionString(); }
void clsValidate::setPYConnectionString(const QString& cs) { SetPYConnectionString(cs); }
QString clsValidate::PYConnectionString() const { return GetPYConnectionString(); }

std::unique_ptr<db::Recordset> clsValidate::Validate(const QString& TableName, db::Recordset& CurrentValues,
                                                     const ParamCollection* Params) {
    try {
        return ValidateTable(TableName, CurrentValues, Params);
    } catch (const VbError&) {
        // Passed on unchanged, so the error keeps its own number instead of becoming 440.
        throw;
    } catch (const std::exception& e) {
        // Every failure reaches the caller as a numbered error.
        throw VbError(kAutomationError, QString::fromLocal8Bit(e.what()));
    } catch (...) {
        throw VbError(kAutomationError, QStringLiteral("Unknown failure in the validation server"));
    }
}

}  // namespace pd::srv::validation

// The library's factory: "clsValidate" is its one class.
extern "C" __attribute__((visibility("default"))) pd::srv::ServerObject* pd_create_server_object(
    const char* className) noexcept {
    // The function is noexcept, so an exception escaping from the constructor or the string
    // conversion would end the process.
    try {
        // The null test comes first; case is ignored, so "CLSVALIDATE" matches too. The new object
        // is handed out as a raw pointer.
        if (className && QString::fromLatin1(className).compare(QLatin1String("clsValidate"), Qt::CaseInsensitive) == 0)
            return new pd::srv::validation::clsValidate();
    } catch (...) {
    }
    return nullptr;
}
