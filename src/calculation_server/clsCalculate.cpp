#include "calculation_server/clsCalculate.h"

#include "calculation_server/modCalcRoutines.h"

namespace pd::srv::calculation {

void clsCalculate::setConnectionString(const QString& cs) { SetConnectionString(cs); }
QString clsCalculate::ConnectionString() const { return ReadConnectionString(); }
void clsCalculate::setPYConnectionString(const QString& cs) { SetPYConnectionString(cs); }
QString clsCalculate::PYConnectionString() const { return GetPYConnectionString(); }

bool clsCalculate::Calculate(const QString& TableName, db::Recordset& CurrentValues,
                             const ParamCollection* Params) {
    try {
        return CalculateTable(TableName, CurrentValues, Params);
    } catch (...) {
        // A failure that left a procedure is a failed calculation.
        return false;
    }
}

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
    return nullptr;
}
