/*
 * Passes calculation calls and connection strings on to the thread's module functions, and turns
 * exceptions into false with a reason where there is one. The exported factory creates the object
 * by class name. A connection string must be set on the thread that later calculates.
 */
#include "calculation_server/clsCalculate.h"

#include "calculation_server/modCalcRoutines.h"
#include "platform/runtime/VbError.h"

#include <exception>

namespace pd::srv::calculation {

void clsCalculate::setConnectionString(const QString& cs) { SetConnectionString(cs); }
QString clsCalculate::ConnectionString() const { return ReadConnectionString(); }
void clsCalculate::setPYConnectionString(const QString& cs) { SetPYConnectionString(cs); }
QString clsCalculate::PYConnectionString() const { return GetPYConnectionString(); }

bool clsCalculate::Calculate(const QString& TableName, db::Recordset& CurrentValues,
                             const ParamCollection* Params) {
    m_lastFailure.clear();
    try {
        const bool done = CalculateTable(TableName, CurrentValues, Params);
        // A procedure may catch its own error and just return false, so its reason is copied here
        // before the next dispatch clears it.
        if (!done) m_lastFailure = LastCalculationFailure();
        return done;
    } catch (const VbError& e) {
        // A failure that left a procedure is a failed calculation.
        m_lastFailure = e.description();
    } catch (const std::exception& e) {
        m_lastFailure = QString::fromLocal8Bit(e.what());
    } catch (...) {
    }
    return false;
}

QString clsCalculate::LastFailure() const { return m_lastFailure; }

}  // namespace pd::srv::calculation

// The library's factory: "clsCalculate" is its one class.
extern "C" __attribute__((visibility("default"))) pd::srv::ServerObject* pd_create_server_object(
    const char* className) noexcept {
    try {
        if (className &&
            QString::fromLatin1(className).compare(QLatin1String("clsCalculate"), Qt::CaseInsensitive) == 0)
            return new pd::srv::calculation::clsCalculate();
    } catch (...) {
    }
    // Null answers a null name, another class's name and a failed construction.
    return nullptr;
}
