#pragma once
// What a form window is made of, without the window: the declaration a form
// family gives (FormWindowDecl), the services the layers above provide to
// every form window (formWindowServices()), and the words a window of a
// declaration names its rows by. The paths that store a form's rows without
// its window (SaveCalculation) read the declaration from here.

#include "entry_screen_services/FormValueRules.h"
#include "server_interfaces/ServerInterfaces.h"

#include <QSize>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>
#include <vector>

namespace pd {

namespace db {
class Recordset;
}
class clsGlobalParam;

// ---- What the layers above provide ---------------------------------------

struct FormWindowServices {
    // Fills the computed columns of the rows; false when the calculation did
    // not run (the server client has told the user why).
    std::function<bool(const QString& table, db::Recordset& rows)> calculate;
    // Checks the rows, logs the findings and counts them into the context
    // (NumError, NumWarning, EditCheckDate, LastModifiedDate). A check that
    // did not run leaves the context's EditCheckDate alone. params: the
    // window's named values for the rules (null: none). Shows nothing: it
    // returns what to show (the "passed" box or the findings), which the
    // window shows once the rows and the status row are stored.
    std::function<std::function<void()>(const QString& table, db::Recordset& rows, clsGlobalParam& ctx,
                                        const srv::ParamCollection* params)>
        validate;
    // The printer setup dialog of the program.
    std::function<void()> printerSetup;
    // Takes down a wait message the main window may still show.
    std::function<void()> closeWaitMessage;

    // The table-driven engine, for the forms that neither server covers
    // (FormWindowDecl::tableDriven). Both run on the shared connection inside
    // or after the save's transaction, so they read the rows as just written.
    // engineCalculate: sets the current row's calculated cells from the cell
    // map's formulas of ctx.formname, in LINE_ORDER; false when a formula
    // gave no value (the engine has reported why).
    std::function<bool(const clsGlobalParam& ctx, db::Recordset& rows)> engineCalculate;
    // engineCheck: checks the stored rows of the window's form for ctx's
    // keys, logs the findings, and leaves the error and warning counts in
    // ctx; false when the check did not run. What there is to show goes into
    // resultToShow, which the window shows once the counts are stored.
    std::function<bool(clsGlobalParam& ctx, const QString& windowName, std::function<void()>& resultToShow)>
        engineCheck;
};

FormWindowServices& formWindowServices();

// ---- The declaration ----------------------------------------------------------

struct FormWindowDecl {
    QString table;        // the form table, e.g. "ATT_SD"
    QString moduleName;   // source of the window's error reports, e.g. "frmATT_SD"
    QSize sizePx{740, 520};
    // Help context ids by tab, in tab order (help file 1).
    std::vector<std::int32_t> helpTopics;
    bool calculated = true;   // the calculation server fills computed columns
    bool validated = true;    // Check/Save runs the validation server
    // The table-driven engine computes the form's calculated cells and checks
    // it (no server): Save writes the row, computes the cells from the stored
    // values, keys the row and writes it again, with the status row, in one
    // transaction; Check/Save then checks the stored rows and records the
    // counts and the check date in a second one. calculated and validated
    // are not looked at.
    bool tableDriven = false;
    // Several rows per LEA, year and period, with the navigator and Add New.
    bool severalRows = false;
    // Several rows: the navigator, Add New and Delete stay usable while the
    // shown row has unsaved changes; a move or Add New first asks whether to
    // save them, as closing does. Unset: they are disabled until the changes
    // are saved or cancelled.
    bool movesWhileChanged = false;
    // The order the rows are read, moved through and printed in: columns of
    // the table, separated by ","; empty: the table's key order.
    QString rowOrder;
    // When the LEA has rows of the form's child tables (formtables::childTables),
    // Delete asks childDeleteQuestion instead of the usual question and
    // removes them with the form's row in the one transaction.
    QString childDeleteQuestion;
    // The certificate number of the form and its record count (set into
    // ctx.NumRecord), computed over the window's rows after the keys were set;
    // it raises on failure. Unset: the group key of the form's own rows.
    std::function<std::int32_t(clsGlobalParam& ctx, db::Recordset& rows)> certKey;
    // The rows are part of another form whose status row this window writes
    // (the context's form number): deleting the last of them recomputes that
    // status instead of emptying it.
    bool partOfAnotherForm = false;
    // A form of one wide row: Save writes the row whole through
    // SplitAndUpdateTable (every column, in one statement of the save's
    // transaction) and reads it back once stored. Forms of one row only.
    bool wholeRowWrite = false;
    // Several rows of several kinds, one kind shown at a time (schools by
    // school type): a drop-down above the tabs chooses the kind, and no row is
    // read until one is chosen. The rows read, moved through, added and
    // deleted are those of the chosen kind (kindColumn holds its value); the
    // certificate number and record count cover the rows of every kind, in
    // the table's key order and then by kindColumn. Empty: no chooser.
    struct RowKind {
        QString text;
        std::int16_t value = 0;
    };
    QString kindColumn;
    QString kindCaption;     // the label left of the drop-down
    QString kindComboName;   // the drop-down's object name
    std::vector<RowKind> kinds;
};

// How a window of the declaration names a row: a row of a kind by the kind
// the chooser shows for it ("TAX Type District"); nothing for a declaration
// without kinds.
RowKeyWords formKindWords(const FormWindowDecl& decl);

}  // namespace pd
