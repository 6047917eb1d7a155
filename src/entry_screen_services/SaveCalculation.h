#pragma once
// The calculation a form's Save runs on its rows before it stores them
// (FormWindow::saveForm), and where every other path that stores a form's
// rows without its window (the ASCII import) finds it: none, the calculation
// server's (FormWindowServices::calculate) or the table-driven engine's
// (FormWindowServices::engineCalculate; calculateStoredRowWithEngine for a
// row no window shows), as the form's declaration says.

#include <QString>

#include <functional>
#include <optional>

namespace pd {

namespace db {
class Connection;
class Recordset;
}
class clsGlobalParam;
struct FormWindowDecl;

enum class SaveCalculation { None, Server, Engine };
SaveCalculation saveCalculationOf(const FormWindowDecl& decl);

// The same by form table (letter case ignored): known once the program has
// registered the form (at start-up, with its window); nothing for a form it
// has not. A declaration is made when it is first asked for, in the session
// that asks (a declaration may read the session).
void registerSaveCalculation(const QString& table, std::function<FormWindowDecl()> declaration);
void registerSaveCalculation(const QString& table, SaveCalculation how);
std::optional<SaveCalculation> saveCalculationOf(const QString& table);
// Forgets a form's registration (a test that runs a form the program does not know).
void unregisterSaveCalculation(const QString& table);

// The calculation server's work on a form's rows, the call a Save makes:
// fills their computed columns; false when it did not run (the user was told
// why).
bool calculateOnServer(const QString& table, db::Recordset& rows);

// The table-driven engine's work on a form's row that no window shows, the
// formulas a Save runs: the caller has stored the row on conn (inside its own
// transaction) and hands it as the current row of rows; rowContext holds the
// row's own keys (ReportYear, ReportPeriod, CountyID, DistrictID, SchoolId)
// and its form (FormNo, formname), which alone find the stored cells the
// formulas read over conn. Fills the row's computed cells in rows; false when
// it did not run (the engine has told why). The edit-check engine installs
// the calculation (setStoredRowEngine); without it nothing runs.
using StoredRowEngine = std::function<bool(const clsGlobalParam& rowContext, db::Recordset& rows, db::Connection& conn)>;
void setStoredRowEngine(StoredRowEngine calculate);
bool calculateStoredRowWithEngine(const clsGlobalParam& rowContext, db::Recordset& rows, db::Connection& conn);

}  // namespace pd
