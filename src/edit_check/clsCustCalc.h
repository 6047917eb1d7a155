#pragma once
// clsCustCalc: the named custom functions that rule formulas and computed-cell
// formulas reach through a token ("<@S_41_1_A>", "<@DIV_35_1_A>").
//
// The dispatch is one table of data (custCalcTable): every token with the
// function that serves it and the function's kind (a truth for a rule, a
// number for a cell). The functions themselves are declared as rows of their
// shapes (a quotient of two cells, a column summed over a table, a track sum
// against the prior period, ...) in the clsCustCalc_*.cpp files; each shape is
// written once.
//
// The engine makes a fresh object for every token it evaluates (installCustCalc
// puts the class behind the CustomFunctions seam), so every function sees the
// session context of that moment through its own copy GParam. Cells are read
// through an engine object of the function's own (formula()), rows through
// statements whose values are all bound.
//
// Failures: a function that fails is reported in the "Exception" box under its
// own name (module "clsCustCalc"); Retry runs it again from its start, Ignore
// gives the failure result: False for a truth (the rule fails, never passes),
// Empty for a number.

#include "edit_check/CustomFunctions.h"
#include "foundation/clsGlobalParam.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/runtime/Variant.h"

#include <QHash>
#include <QString>
#include <functional>
#include <memory>
#include <vector>

namespace pd {

class clsECheck;
class clsCustCalc;

enum class CustKind { Truth, Number };

// One row of the dispatch table.
struct CustToken {
    const char* token;      // exact text, case counts
    const char* function;   // the function's name, also its error-report procedure
    CustKind kind;
};

// Every token the class serves.
const std::vector<CustToken>& custCalcTable();
// The row of a token, or null.
const CustToken* findCustToken(const QString& token);

// The implementations, by function name. A function reads what it needs
// itself and returns its value: a Boolean for a truth, a number or Empty for a
// number. A failure is thrown (VbError).
using CustFunction = std::function<Variant(clsCustCalc&)>;
using CustFunctionMap = QHash<QString, CustFunction>;
const CustFunctionMap& custCalcFunctions();

// Key columns a statement filters on, bound from the object's context.
enum CustKey : unsigned {
    kKeyCounty = 1,
    kKeyDistrict = 2,
    kKeySchool = 4,
    kKeyYear = 8,
    kKeyPeriod = 16,
    kKeyResDistrict = 32,   // RES_SCHOOL_DISTRICT_ID = the context's district
    kKeysDistrict = kKeyCounty | kKeyDistrict | kKeyYear | kKeyPeriod,
    kKeysSchool = kKeysDistrict | kKeySchool,
};

class clsCustCalc : public CustomCalcObject {
public:
    clsCustCalc();   // copies the session context
    ~clsCustCalc() override;

    bool Serves(const QString& token) const override;
    // The token's value: a Boolean for a truth-valued function, the function's
    // number (or Empty) for a number-valued one; the Integer 0 for a text that
    // is no token.
    Variant Calc(const QString& FuncName) override;

    // ---- what the functions use ----------------------------------------------
    clsGlobalParam GParam;

    // The object's engine, made on first use and kept for the object's life.
    clsECheck& formula();
    // A cell's value as the engine reads it ("35:1:A", "PP43:1:A"): the stored
    // number, 0 for a Null number or a cell the map lacks, Empty when no row is
    // stored. A failed read is thrown.
    Variant cell(const QString& reference);
    // The cell as a double (Empty and Null as 0).
    double cellNumber(const QString& reference);

    // " where <col> = ? and ..." over the chosen keys of GParam; the period is
    // the context's unless periodOverride is given.
    QString keyWhere(unsigned keys, db::Params& params, int periodOverride = 0) const;
    // The rows of a statement, read and cut loose from the shared connection,
    // on the first row when there is one.
    std::unique_ptr<db::Recordset> rows(const QString& sql, const db::Params& params = {});
    // The first column of the first row; Empty when the statement gives no row.
    Variant firstValue(const QString& sql, const db::Params& params = {});

private:
    std::unique_ptr<clsECheck> m_formula;
};

// Puts clsCustCalc behind the engine's seam (start-up calls it).
void installCustCalc();

// Answers to the small-school ADA question are kept per school and worksheet
// while a run is open, so a check or a county-wide calculation asks each
// school once. Runs nest; the answers are forgotten when the outermost ends.
// Outside a run every evaluation asks.
class CustCalcRun {
public:
    CustCalcRun();
    ~CustCalcRun();
    CustCalcRun(const CustCalcRun&) = delete;
    CustCalcRun& operator=(const CustCalcRun&) = delete;
    static bool open();
};

// Declares a family's functions: one per row of its data table, each running
// the family's shape on its row. A truth shape returns bool, a number shape a
// Variant.
template <class Rows, class Shape>
void addCustRows(CustFunctionMap& map, const Rows& rows, Shape shape) {
    for (const auto& row : rows) {
        const auto* r = &row;
        map.insert(QLatin1String(row.function), [r, shape](clsCustCalc& c) { return Variant(shape(c, *r)); });
    }
}
// Declares one function that has a shape of its own.
template <class Fn>
void addCustFunction(CustFunctionMap& map, const char* function, Fn fn) {
    map.insert(QLatin1String(function), [fn](clsCustCalc& c) { return Variant(fn(c)); });
}

// Family registrations (one per source file).
void addDaysFunctions(CustFunctionMap& map);
void addTrackFunctions(CustFunctionMap& map);
void addTableFunctions(CustFunctionMap& map);
void addCellFunctions(CustFunctionMap& map);
void addBandFunctions(CustFunctionMap& map);

}  // namespace pd
