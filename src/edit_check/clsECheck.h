#pragma once
// clsECheck: the table-driven edit check. It checks every saved row of a form
// table against the rules of TABLE_EC (one rule list per cell of the cell map
// TABLE_INFO), logs each finding in Error_LOG, shows the error report and hands
// the counts back through the session context. The same engine evaluates the
// formulas of computed cells for the windows (getCTFormulas, EvaluateCTFields).
//
// Cell references ("49:17:A", "PA41:21.01:A") name a cell by form, line and
// column; a prefix reads another year or period (P previous year, PA/PT/PO the
// previous year's Annual/P-2/P-1, PP the previous period). Their rows are found
// with the key filter of the engine's context (getFilter).
//
// SQL: every key value (context numbers, the checked row's keys) is bound as a
// parameter. The filter and key-clause texts the engine shows and stores
// (getFilter, ecWhereClause, Error_LOG.Where_Clause) are built alongside for
// display only. Table and column names taken from TABLE_INFO and TABLE_EC must
// be program identifiers.
//
// Formulas that the evaluator cannot evaluate (and "<@" tokens that no custom
// function serves) never pass silently: inside a check the rule becomes a
// finding saying it could not be evaluated; called directly, EvaluateCTFields
// and EvaluateBooleanFormula report the failure through the error convention.
//
// The engine never pumps window events and never pauses: the calling window
// disables itself while the check runs.

#include "edit_check/CustomFunctions.h"
#include "edit_check/EngineSnapshot.h"
#include "edit_check/clsEval.h"
#include "foundation/clsDlookup.h"
#include "foundation/clsGlobalParam.h"
#include "foundation/clsMyAdoUtils.h"
#include "foundation/clsMyCollection.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/runtime/Variant.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace pd {

class EntryScreen;

// The district of the row the engine's check loop visited last (also the
// district the add-record dialog hands to the infant funding window).
extern std::int32_t gNewDistrictId;

// A formula that could not be evaluated: the formula and the reason.
class FormulaFailure : public VbError {
public:
    FormulaFailure(const QString& formula, const QString& reason)
        : VbError(err::TypeMismatch,
                  QStringLiteral("The formula could not be evaluated: ") + formula +
                      QStringLiteral(" (") + reason + QStringLiteral(")")),
          m_formula(formula), m_reason(reason) {}
    const QString& formula() const { return m_formula; }
    const QString& reason() const { return m_reason; }

private:
    QString m_formula;
    QString m_reason;
};

// A where condition kept twice: the text the engine shows and stores, and the
// same terms with "?" placeholders and their values, which is what runs.
struct KeyFilter {
    QString text;           // display form
    QString sql;            // "COL = ? and COL = ?"
    db::Params params;
    QString missingValue;   // a term whose value was Null: running it is an error
    bool matchesNothing = false;   // no row can match (a period before the first)

    bool isEmpty() const { return sql.isEmpty(); }
    // Appends a term: display text (already with its leading blank), column
    // and value. Terms after the first are joined with " and ".
    void add(const QString& displayTerm, const QString& column, const Variant& value);
    // Appends every term of another filter after " and ".
    void append(const KeyFilter& other);
};

// Viewer of the engine's error report: the rows (error log joined with the
// cell map) and the context whose fields the header shows. The program
// installs the report; without one nothing is shown.
using ErrorLogViewer = std::function<void(db::Recordset& rows, const clsGlobalParam& context)>;
void setErrorLogViewer(ErrorLogViewer viewer);

class clsECheck {
public:
    // Sets the engine up on the shared metadata (EngineSnapshot::shared() when
    // none is given) and a copy of the session context.
    explicit clsECheck(std::shared_ptr<const EngineSnapshot> snapshot = nullptr);
    ~clsECheck();
    clsECheck(const clsECheck&) = delete;
    clsECheck& operator=(const clsECheck&) = delete;

    // ---- public variables ----------------------------------------------------
    clsDlookup objDlookup;                      // windows set its CurrentTable
    QString ColumnInfo = QStringLiteral("TABLE_INFO");
    QString ErrorCheckInfo = QStringLiteral("TABLE_EC");
    QString ErrorMsgInfo = QStringLiteral("ERROR_MSGS");
    clsMyAdoUtils* AdoUtil = nullptr;           // own object, or the shared one (setAdoUtil)
    clsMyCollection PrimKeys;
    clsMyCollection CommKeys;
    QString CurrentTableName;
    clsMyCollection CurrentPrimKeys;
    db::Recordset* ecCurrRS = nullptr;          // rows being checked or computed (not owned
                                                // unless the check loop read them)
    QString ecCurrTableName;
    std::int16_t NumError = 0;
    std::int16_t NumWarning = 0;
    std::unique_ptr<CustomCalcObject> GCUSTCALC;
    clsGlobalParam GParam;
    // Where a check's result (the "passed" box or the findings) goes: shown
    // at once, or kept in resultToShow for the caller to show once it has
    // stored what the check counted.
    enum class ShowResult { AtOnce, Later };
    ShowResult showResult = ShowResult::AtOnce;
    std::function<void()> resultToShow;
    // Where the formulas' cell references read the stored rows: the shared
    // connection when null.
    db::Connection* cellConnection = nullptr;
    // Whether the key filter is the engine's context alone: its form stands
    // for the session's form, and no charter school of the LEA grid applies.
    // Off, the filter also reads the session's user group and form
    // (gParam()), as a window's call wants; the school is always the
    // context's.
    bool keysOfContext = false;

    // Uses the given utility object (start-up gives the shared one).
    void setAdoUtil(clsMyAdoUtils& util) { AdoUtil = &util; }
    // The metadata is read at the engine's first use of it, not when the
    // engine is made (start-up makes the session's engines before the logon).
    const std::shared_ptr<const EngineSnapshot>& snapshot() const {
        readMetadata();
        return m_snapshot;
    }

    // ---- entry points ---------------------------------------------------------
    bool Preloading() const { return true; }
    // Copies the window's context, repaints it and checks its table (the
    // window's name without "frm").
    Variant CheckError(EntryScreen& frm);
    Variant CheckError(const clsGlobalParam& windowContext, const QString& windowName);
    Variant CheckErrorOneForm(const QString& name);
    Variant CheckErrorAllForms() { return Variant(); }
    Variant SetFlags() { return Variant(); }

    // ---- check loops ----------------------------------------------------------
    // Checks every saved row of the table for the engine's context. True when
    // no error was counted; false with errors or when the table has no rows.
    bool errorCheckTable(const QString& table);
    void errorCheckTableField(const QString& table, const QString& field);
    // Shows the report of the log rows of the table just checked.
    Variant showErrorLog(const QString& table);
    // Shows a result at once, or keeps it in resultToShow (showResult).
    void present(std::function<void()> show);

    // ---- cells ------------------------------------------------------------------
    Variant getData(const QString& table, const QString& field, const Variant& fiscalYear);
    double toLong(const QString& strvalue);
    double toDouble(const QString& strvalue);
    void MySplit(const QString& str, QStringList& strarr, const QString& strToken);
    double ecGV(const QString& reference);
    Variant ecGVType(const QString& reference);
    QString ecGS(const QString& reference);
    void getTableFieldName(const QString& reference, QString& table, QString& field);
    Variant Nz(const Variant& data1, const Variant& defaultData);
    QString getCaption(const QString& table, const QString& field);

    // ---- formulas -------------------------------------------------------------
    bool EvaluateBooleanFormula(const QString& strFormula);
    Variant EvaluateCTFields(const QString& strFormula);
    // A bare cell reference's stored value, as EvaluateCTFields gives it (0 for a
    // Null number or a cell the map lacks, Empty when no row is stored), with a
    // failure thrown to the caller instead of reported.
    Variant cellValue(const QString& reference);
    // The table and column the cell map gives a reference ("X", "X" when the
    // map lacks it); a malformed reference is thrown.
    void cellColumn(const QString& reference, QString& table, QString& field) { findCell(reference, table, field); }
    // The evaluator's value for a prepared text; lastEvalFailed() tells whether
    // the evaluator refused it.
    Variant Eval(const QString& strFormula);
    bool lastEvalFailed() const { return m_lastEvalFailed; }
    QString lastEvalError() const { return m_lastEvalError; }

    // ---- filters, metadata, SQL -------------------------------------------------
    QString getFilter();
    KeyFilter getKeyFilter();    // getFilter with its bound form
    std::unique_ptr<db::Recordset> getCTFormulas(const clsGlobalParam& context);
    std::unique_ptr<db::Recordset> getErrorCheckRules(const QString& table, const QString& field);
    std::unique_ptr<db::Recordset> getRS_SQL(const QString& sql, const db::Params& params = {});
    Variant executeSQL(const QString& sql, const db::Params& params = {});
    Variant setCallingContext(const QString& table);
    clsMyCollection getPKeys(const QString& table);
    clsMyCollection getPKeys1(const QString& table);
    clsMyCollection getPKeys2(const QString& table);
    void SetECTFName(std::int16_t pageNo);
    QString getFormulas(const QString&, const QString&, const Variant&) { return QString(); }
    QString getNotes(const QString&, const QString&, const Variant&) { return QString(); }
    QString getECRules(const QString&, const QString&, const Variant&) { return QString(); }
    void Reset() {}
    void Reset1() {}
    void Init();
    void PreloadMetadataAndRules();

    // ---- state of the check, readable for windows and tests ---------------------
    QString ecErrMsg() const { return m_errMsg; }
    QString ecErrType() const { return m_errType; }
    QString ecWhereClause() const { return m_whereClause; }
    QString ecWhereClauseDesc() const { return m_whereDesc; }

    // Decides one rule for the current row: sets ecErrMsg/ecErrType and returns
    // the message (empty when the rule found nothing).
    QString checkRule(const RuleRow& rule);

private:
    friend struct ContextRestore;

    // Rule interpreter.
    QString checkError_RS(const RuleRow& rule);
    bool runKind(const QString& kind, const RuleRow& rule, bool& known, QString& type,
                 bool& replaceP1, double& constant);
    QString getErrorMsg(const Variant& number);
    QString ownText(const RuleRow& rule);
    double ownNumber(const RuleRow& rule);
    static QString paramText(const Variant& v);

    // Error rows.
    void addErrorLog(const QString& table, const QString& field, const QString& message,
                     const QString& type, QString& whereClause, const QString& errorCheck,
                     std::int32_t checkOrder);
    QString ecGetWhereClause();
    QString ecGetWhereClause_Desc();
    Variant rowValue(const QString& column, bool* readable = nullptr) const;
    void deleteCheckedScope(const QString& table, const KeyFilter& filter);
    void raiseCount(std::int16_t& counter);

    // Cells and formulas.
    struct CellRef {
        QString table, field;
        KeyFilter filter;
    };
    struct Looked {
        bool hasRow = false;
        Variant value;
        int type = 0;
    };
    // Resolves the reference and its year/period filter; restores GParam.
    CellRef resolve(const QString& reference);
    Looked lookup(const QString& field, const QString& table, const KeyFilter& filter);
    Variant literalOf(const Looked& found) const;
    QString substitute(const QString& formula);
    bool evaluateBoolean(const QString& formula);
    Variant evaluateValue(const QString& formula);
    Variant evalChecked(const QString& formula, const QString& text);
    Variant callCustom(const QString& formula);
    void findCell(const QString& reference, QString& table, QString& field);

    // Reads the metadata once, on the first call (PreloadMetadataAndRules).
    void readMetadata() const {
        if (!m_metadataRead) const_cast<clsECheck*>(this)->PreloadMetadataAndRules();
    }
    const EngineSnapshot& metadata() const {
        readMetadata();
        return *m_snapshot;
    }

    std::shared_ptr<const EngineSnapshot> m_snapshot;
    std::unique_ptr<clsMyAdoUtils> m_ownAdoUtil;
    std::unique_ptr<clsEval> m_eval;
    std::unique_ptr<db::Recordset> m_rsTableInfo;    // clones of the shared rows
    std::unique_ptr<db::Recordset> m_rsErrorCheck;
    bool m_metadataRead = false;
    std::unique_ptr<db::Recordset> m_checkedRows;    // rows read by the check loop
    QString m_formName;

    QString m_errMsg, m_errType;
    QString m_whereClause, m_whereDesc;
    KeyFilter m_whereKeys;                           // bound form of m_whereClause

    bool m_lastEvalFailed = false;
    QString m_lastEvalError;

    // Lookups made during one check run are kept until the run ends.
    bool m_cacheOn = false;
    QHash<QString, std::shared_ptr<db::Recordset>> m_cache;

public:
    // The row sets of the loaded metadata (clones of the shared snapshot).
    db::Recordset& rsTableInfo() {
        readMetadata();
        return *m_rsTableInfo;
    }
    db::Recordset& rsErrorCheck() {
        readMetadata();
        return *m_rsErrorCheck;
    }
};

// The engines of a session. Start-up makes two on the shared utility object and
// makes the second current; the main window makes the first current once it
// has loaded.
clsECheck* gCurrentECheck();
void setCurrentECheck(clsECheck* engine);
void createSessionEngines();
clsECheck* sessionEngine(int index);   // 0 or 1; null before createSessionEngines
void destroySessionEngines();

}  // namespace pd
