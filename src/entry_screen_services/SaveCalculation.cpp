/*
 * The state is a map from upper-cased table name to a callable that yields the table's
 * calculation, plus one replaceable engine for stored rows. Registering stores a callable and
 * looking up runs it, so the answer for a declared form is worked out anew at each lookup. The two
 * functions that run a calculation return false both when no callable is installed and when the
 * callable itself returns false.
 */
#include "entry_screen_services/SaveCalculation.h"

#include "entry_screen_services/FormValueRules.h"
#include "entry_screen_services/FormWindowDecl.h"

#include <QHash>

#include <utility>

namespace pd {

namespace {

// By upper-case table: the calculation, or the declaration that tells it.
QHash<QString, std::function<SaveCalculation()>>& saveCalculations() {
    static QHash<QString, std::function<SaveCalculation()>> byTable;
    return byTable;
}

}  // namespace

SaveCalculation saveCalculationOf(const FormWindowDecl& decl) {
    // The table-driven flag is tested first: a declaration with both flags set gives Engine, and
    // calculated counts only without it.
    if (decl.tableDriven) return SaveCalculation::Engine;
    return decl.calculated ? SaveCalculation::Server : SaveCalculation::None;
}

void registerSaveCalculation(const QString& table, std::function<FormWindowDecl()> declaration) {
    // The window's words for its rows come from the same declaration.
    registerRowWords(table, [declaration] { return formKindWords(declaration()); });
    // The lambda above took its own copy, so declaration can be moved here; moving it first would
    // leave the row words an empty function.
    saveCalculations().insert(table.toUpper(), [declaration = std::move(declaration)] {
        return saveCalculationOf(declaration());
    });
}

void registerSaveCalculation(const QString& table, SaveCalculation how) {
    // A second registration of a table replaces the first. Unlike the overload above, this one
    // registers no row words.
    saveCalculations().insert(table.toUpper(), [how] { return how; });
}

void unregisterSaveCalculation(const QString& table) { saveCalculations().remove(table.toUpper()); }

bool calculateOnServer(const QString& table, db::Recordset& rows) {
    const auto& calculate = formWindowServices().calculate;
    return calculate && calculate(table, rows);
}

std::optional<SaveCalculation> saveCalculationOf(const QString& table) {
    const auto known = saveCalculations().constFind(table.toUpper());
    // An unregistered table gives nullopt, which callers can tell apart from a registered form
    // whose answer is None.
    if (known == saveCalculations().constEnd()) return std::nullopt;
    return (*known)();
}

namespace {

StoredRowEngine& storedRowEngine() {
    static StoredRowEngine calculate;
    return calculate;
}

}  // namespace

void setStoredRowEngine(StoredRowEngine calculate) { storedRowEngine() = std::move(calculate); }

bool calculateStoredRowWithEngine(const clsGlobalParam& rowContext, db::Recordset& rows, db::Connection& conn) {
    const StoredRowEngine& calculate = storedRowEngine();
    return calculate && calculate(rowContext, rows, conn);
}

}  // namespace pd
