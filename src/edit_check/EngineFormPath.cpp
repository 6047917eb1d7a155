// The form windows' table-driven path: the calculated cells of a form from the
// cell map's formulas, and the engine's check of the stored rows, for the
// forms that neither server covers (FormWindowDecl::tableDriven).
//
// The window hands its context and its rows with each call: the engine is set
// up for that call alone (the session's current engine, or one made for the
// call when the session has none), so no window leaves its context or rows
// behind in a shared engine for the next caller.
#include "edit_check/EngineFormPath.h"

#include "edit_check/clsECheck.h"
#include "entry_screen_services/FormWindow.h"
#include "entry_screen_services/SaveCalculation.h"
#include "foundation/clsMyAdoUtils.h"
#include "platform/runtime/Variant.h"

#include <memory>

namespace pd {

namespace {

// The session's current engine, or one of its own for this call. The engine
// gets the caller's context and rows for the call only: afterwards its context
// and table are as they were, and it keeps no row set of the caller's.
class EngineForCall {
public:
    EngineForCall() {
        m_engine = gCurrentECheck();
        if (!m_engine) {
            m_own = std::make_unique<clsECheck>();
            m_own->setAdoUtil(gAdoUtil());
            m_engine = m_own.get();
        }
        m_context = m_engine->GParam;
        m_table = m_engine->CurrentTableName;
        m_showResult = m_engine->showResult;
        m_cellConnection = m_engine->cellConnection;
        m_keysOfContext = m_engine->keysOfContext;
    }
    ~EngineForCall() {
        m_engine->GParam = m_context;
        m_engine->CurrentTableName = m_table;
        m_engine->ecCurrRS = nullptr;
        m_engine->showResult = m_showResult;
        m_engine->resultToShow = nullptr;
        m_engine->cellConnection = m_cellConnection;
        m_engine->keysOfContext = m_keysOfContext;
    }
    clsECheck* operator->() const { return m_engine; }
    clsECheck& operator*() const { return *m_engine; }

private:
    clsECheck* m_engine = nullptr;
    std::unique_ptr<clsECheck> m_own;
    clsGlobalParam m_context;
    QString m_table;
    clsECheck::ShowResult m_showResult = clsECheck::ShowResult::AtOnce;
    db::Connection* m_cellConnection = nullptr;
    bool m_keysOfContext = false;
};

bool isBlank(const Variant& v) { return v.isNull() || v.isEmpty() || vb::strOrEmpty(v).trimmed().isEmpty(); }

// The formulas of ctx.formname over the current row, on an engine set up for
// the call.
bool calculateCells(EngineForCall& engine, const clsGlobalParam& ctx, db::Recordset& rows) {
    ctx.CopyTo(engine->GParam);
    engine->CurrentTableName = ctx.formname;
    engine->ecCurrRS = &rows;
    std::unique_ptr<db::Recordset> cells = engine->getCTFormulas(ctx);
    if (!cells) return false;
    if (cells->recordCount() <= 0) return true;   // a form without calculated cells
    for (cells->moveFirst(); !cells->EOF(); cells->moveNext()) {
        const Variant field = cells->value(QStringLiteral("Field_Name"));
        if (isBlank(field)) continue;
        const QString formula = vb::strOrEmpty(cells->value(QStringLiteral("CT_Fields")));
        const Variant value = engine->EvaluateCTFields(formula);
        // A formula that gave no value was reported by the engine: the row
        // would be stored with a wrong total, so the calculation fails.
        if (value.isNull() || value.isEmpty()) return false;
        rows.setValue(vb::strOrEmpty(field).trimmed(), value);
    }
    return true;
}

}  // namespace

bool CalculateFormCells(const clsGlobalParam& ctx, db::Recordset& rows) {
    EngineForCall engine;
    return calculateCells(engine, ctx, rows);
}

bool CalculateStoredRowCells(const clsGlobalParam& rowContext, db::Recordset& rows, db::Connection& conn) {
    EngineForCall engine;
    engine->cellConnection = &conn;
    engine->keysOfContext = true;
    return calculateCells(engine, rowContext, rows);
}

bool CheckFormRows(clsGlobalParam& ctx, const QString& windowName, std::function<void()>& resultToShow) {
    EngineForCall engine;
    engine->ecCurrRS = nullptr;
    engine->showResult = clsECheck::ShowResult::Later;
    engine->resultToShow = nullptr;
    engine->CheckError(ctx, windowName);
    resultToShow = std::move(engine->resultToShow);
    // The check read the form's stored rows into ecCurrRS; none read means
    // nothing was checked.
    if (!engine->ecCurrRS || engine->ecCurrRS->recordCount() == 0) return false;
    ctx.NumError = engine->NumError;
    ctx.NumWarning = engine->NumWarning;
    return true;
}

void installEngineFormPath() {
    FormWindowServices& s = formWindowServices();
    s.engineCalculate = CalculateFormCells;
    s.engineCheck = CheckFormRows;
    setStoredRowEngine(CalculateStoredRowCells);
}

namespace {
[[maybe_unused]] const bool kEngineFormPathInstalled = [] {
    installEngineFormPath();
    return true;
}();
}  // namespace

}  // namespace pd
