#pragma once
// The window of an entry screen that keeps a form's rows for one LEA, fiscal
// year and period: the File, Note and Help menus, the command buttons Save,
// Check/Save, Delete, Cancel and Close, the changed mark, the question to save
// on closing, printing, and the write path.
//
// A form family declares what differs (FormWindowDecl): its table, its pages,
// its help topics, the forms whose checks read it, whether the servers cover
// it, and its printed report. Everything else is here, once.
//
// A form kept in several rows per LEA, fiscal year and period (one per
// district of residence, school, ...) shows one row at a time: the navigator
// (Move First/Previous/Next/Last and "n of m"), Add New (the row is chosen
// through chooseNewRow() and exists only in the pages until it is saved) and
// Delete of the current row. Every save keys every row before the group key,
// and the rows are read in a fixed order (FormWindowDecl::rowOrder, else the
// table's key order).
//
// The write path is atomic. Save copies the pages into the row, has the
// calculation server fill the computed columns, sets the certificate keys, and
// then writes in ONE transaction: the rows, the reset of the dependent forms'
// check status and the form's status row. Check/Save also runs the validation
// server on the computed row before that transaction and stores its counts and
// check date with it; a row (or child row) holding a value its column does not
// take (FormValueRules) is stored unchecked instead, the value named. Delete removes the row, empties the status row and
// resets the dependent forms in one transaction. Any failure (a calculation
// that did not run, a write that failed) is reported, nothing is stored, the
// window keeps its typed values and stays marked as changed.
//
// The services layer lies below the edit check and the start-up module; what
// the window needs of them (the server client, the printer setup, the wait
// message) it reaches through formWindowServices(), which the layers above
// fill in. Print goes to the printing engine's driver (mPrintForm), which
// finds the form's layout in the report catalog; the Print command is
// disabled while a print runs.

#include "entry_screen_services/EntryScreen.h"
#include "entry_screen_services/FormChange.h"
#include "entry_screen_services/FormStatus.h"
#include "entry_screen_services/FormWindowDecl.h"
#include "platform/db/Recordset.h"
#include "printing/FormReport.h"
#include "printing/PrintDriver.h"
#include "server_interfaces/ServerInterfaces.h"

#include <QSize>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>
#include <optional>
#include <memory>
#include <vector>

class QAction;
class QComboBox;
class QLabel;
class QLineEdit;
class QMenu;
class QMenuBar;
class QPushButton;

namespace pd {

class clsGlobalParam;

// The printed form (FormReport) and its printing live in the printing engine.

class FormWindow : public EntryScreen {
    Q_OBJECT
public:
    explicit FormWindow(FormWindowDecl decl, QWidget* parent = nullptr);
    ~FormWindow() override;

    const FormWindowDecl& declaration() const { return m_decl; }
    // A form without a check of its own (formstatus::checkStepOf, the list
    // the export reads): every successful Save is recorded as checked with
    // no errors and no warnings (the check date is the save's time), and the
    // Check/Save button and its menu item stay greyed for the window's life.
    bool checkedAtSave() const { return m_checkedAtSave; }

    // The form's rows for the LEA, fiscal year and period (none or more); null
    // after the window has closed.
    db::Recordset* rows() const { return m_rs.get(); }
    bool hasRow() const;
    bool bDirty() const { return dataChanged(); }
    // Before a path the window starts changes its rows (a copy): unsaved
    // typing is saved, dropped, or kept by staying, as the user answers
    // "Do you want to save the data?" as Close asks it. True when the path
    // may go on; once it has changed the rows, the window reads them again.
    bool saveBeforeRowsChange(const QString& procedure) { return leaveShownRow(procedure); }
    // A new row was chosen with Add New and is not yet saved.
    bool bNewRecord() const { return m_bNewRecord; }
    // "AddNew" while the window opened without rows and Add New was not yet
    // clicked.
    QString strMode() const { return m_strMode; }

    // Controls.
    QWidget* picFormheader = nullptr;
    QWidget* picControl = nullptr;
    QPushButton* cmdRecalculate = nullptr;   // "&Save"
    QPushButton* cmdEditCheck = nullptr;     // "Chec&k/Save"
    QPushButton* cmdDelete = nullptr;
    QPushButton* cmdCancel = nullptr;
    QPushButton* cmdClose = nullptr;
    // The navigator of a form with several rows (null otherwise).
    QPushButton* cmdMoveFirst = nullptr;
    QPushButton* cmdMovePrevious = nullptr;
    QLineEdit* Text2 = nullptr;               // "n of m"
    QPushButton* cmdMoveNext = nullptr;
    QPushButton* cmdMoveLast = nullptr;
    QPushButton* cmdAddNew = nullptr;
    QMenuBar* menuBar = nullptr;
    QAction* action(const QString& objectName) const;   // a menu item by name, or null
    // The kind chooser (null without kinds) and the kind chosen (0: none yet).
    QLabel* lblKind = nullptr;
    QComboBox* cboKind = nullptr;
    std::int16_t currentKind() const { return m_kind; }
    bool hasKinds() const { return !m_decl.kindColumn.isEmpty(); }

    // Shows the window modal and returns once it has closed. Without a display
    // it shows the window, hands it to the headless hook (when set, a test
    // plays the user there) and returns.
    void showModal();
    static std::function<void(FormWindow&)>& headlessHook();

    // What the handlers do; each reports a failure under its own procedure name.
    // Save and Check/Save return true when everything was stored.
    bool Save(const QString& procedure = QStringLiteral("cmdRecalculate_Click"));
    bool CheckSave(const QString& procedure = QStringLiteral("cmdEditCheck_Click"));
    bool Delete();
    void Cancel();
    // The form's printout; a family with a printout of its own replaces it.
    virtual void Print();
    // The printout through the printing engine, unless the shown row has
    // unsaved changes or the form was never saved; summary: the form's
    // summary layout.
    void PrintForm(bool summary, const QString& procedure);
    // Several rows: the moves, Add New, the navigator's state and the
    // activation notice of an empty window.
    enum class Move { First, Previous, Next, Last };
    void MoveTo(Move where);
    void AddNew();
    void RefreshNavigator();
    void EnableMoveButtons(bool enabled);
    // Chooses the kind shown by its item (0-based; what a click on the
    // drop-down does): a pending new row is dropped and the kind's rows read.
    void ChooseKind(int index);
    // The window became active: the notice of an empty window (a family may
    // show more first).
    virtual void Form_Activate();
    // What a family says once its window is up, before the notice of an empty
    // window; each box is answered before the next one shows.
    virtual void remindOnOpening() {}
    void PrinterSetup();
    void Help();
    void Note();

public slots:
    // Reads the rows and fills the pages (the window's load). The concrete
    // window calls it once its pages are in place.
    void Form_Load();
    void cmdRecalculate_Click() { Save(QStringLiteral("cmdRecalculate_Click")); }
    void mnuFile_Save_Click() { Save(QStringLiteral("mnuFile_Save_Click")); }
    void cmdEditCheck_Click() { CheckSave(QStringLiteral("cmdEditCheck_Click")); }
    void mnuFile_SaveAndCheck_Click() { CheckSave(QStringLiteral("mnuFile_SaveAndCheck_Click")); }
    void cmdDelete_Click() { Delete(); }
    void cmdAddNew_Click() { AddNew(); }
    void cmdMoveFirst_Click() { MoveTo(Move::First); }
    void cmdMovePrevious_Click() { MoveTo(Move::Previous); }
    void cmdMoveNext_Click() { MoveTo(Move::Next); }
    void cmdMoveLast_Click() { MoveTo(Move::Last); }
    void cmdCancel_Click() { Cancel(); }
    void cmdClose_Click() { close(); }
    void mnuFile_Print_Click() { Print(); }
    void mnuPrinterSetup_Click() { PrinterSetup(); }
    void mnuHelp_Help_Click() { Help(); }
    void mnuNote_Add_Click() { Note(); }

protected:
    // What a form window adds to the write path and to showing its rows. The
    // defaults add nothing.
    enum class FillReason { Load, Save, Cancel, Delete };
    // After the pages were filled from the rows, or blanked: what the by-name
    // copy does not carry (answers, a page the window moves itself).
    virtual void rowsShown(FillReason /*reason*/) {}
    // After the pages were copied into the current row: the row's further
    // columns (in memory).
    virtual void writeRowExtras(db::Recordset& /*row*/) {}
    // The named values handed to the validation with the rows; null: none.
    virtual const srv::ParamCollection* validationParams() { return nullptr; }
    // Before the check of Check/Save: empty when the check may run, else the
    // message that tells why it does not; the save is stored all the same,
    // with the counts and check date as they were, and the message follows.
    virtual QString checkRefusal(db::Connection& /*conn*/) { return QString(); }
    // Further statements of the save's transaction, after the status row.
    virtual void saveStatements(db::Connection& /*conn*/) {}
    // Further statements of Delete's transaction, before the rows are written.
    virtual void deleteStatements(db::Connection& /*conn*/) {}

    // The load query's WHERE part and its values: the context's county,
    // district, fiscal year, period and school.
    virtual QString keyWhere(db::Params& params) const;
    // The keys of a new row, from the context.
    virtual void setNewRowKeys(db::Recordset& rs) const;
    // Checks a save must pass before anything changes; false refuses it (the
    // window has told the user why) and nothing is stored.
    virtual bool saveAllowed(bool /*checkSave*/) { return true; }

    // Several rows. Asks for the key of a new row (the add-record dialog);
    // true when one was chosen.
    virtual bool chooseNewRow() { return false; }
    // The row shown (or the new row chosen, or none) has changed: the window
    // shows what identifies it and sets the context and the pages' open boxes
    // for it. The default lays the pages out for the context.
    virtual void rowShown() { layoutPages(); }
    // A kind was chosen and its rows are shown.
    virtual void kindChosen() {}

    void closeEvent(QCloseEvent* e) override;
    void showEvent(QShowEvent* e) override;
    void reject() override;   // Escape closes the window as Close does

    // Set before Form_Load by a window that its caller hands a context: the
    // load keeps GParam as it stands instead of copying the global context.
    bool keepOwnContext = false;

    // Stores the form's row with only what change sets into it (not the
    // pages), with its certificate keys, the status row and the dependent
    // forms' reset, in the one transaction of Save. Edits on the pages stay
    // as they are, unsaved and marked. Needs a stored row; true when stored.
    bool storeRowChange(const QString& procedure, const std::function<void(db::Recordset&)>& change);

private:
    enum class SaveKind { Save, CheckSave };
    struct SaveRun;
    // Save and Check/Save, one step each: the boxes that do not read are
    // refused; the form's own checks; then, in one transaction that a Retry
    // runs again from the start, the entries into the row, the calculation,
    // the keys and the change; then either the row set put back as stored or
    // the saved rows shown, and what there is to say.
    bool saveForm(SaveKind kind, const QString& procedure);
    // Whether a box's text does not read: every such box named in one
    // message, the focus in the first.
    bool refuseUnreadBoxes();
    void tryToStore(SaveRun& run);
    // The context as the save found it, the findings of an earlier try gone,
    // and the set read again where that try wrote it.
    void startTry(SaveRun& run);
    // The pages (or storeRowChange's change) into the current row, a new row
    // made first; false when a box failed (and was reported).
    bool putEntriesIntoRow();
    void keyRows(SaveRun& run);
    // Whether the save records a check of the form.
    bool recordsCheck(SaveKind kind) const;
    FormChange saveChange(SaveRun& run);
    // Inside the change's transaction: the check of Check/Save (false when
    // none ran), and the write of the rows.
    bool checkInSave(SaveRun& run, db::Connection& conn, clsGlobalParam& probe);
    bool writeInSave(SaveRun& run, db::Connection& conn);
    // The table-driven engine's cells from the row written first, then its keys.
    bool computeWithEngine(SaveRun& run, db::Connection& conn);
    // After a save that stored nothing: says so; false.
    bool nothingStored(const SaveRun& run);
    void showSavedRows(const SaveRun& run);
    // The check's findings or why none was recorded, then a table-driven
    // Check/Save's check; true when everything was stored.
    bool tellSaved(const SaveRun& run);
    // After a table-driven Check/Save stored the row: the engine's check of
    // the stored rows and its counts and date into the status row.
    bool engineCheck(const QString& procedure);
    // The change of the window's rows, as the change service takes it: the
    // table, the rows' WHERE part, the child tables, the certificate.
    FormChange formChange();
    // The certificate number and record count (into ctx) of the stored rows
    // of every kind.
    std::int32_t storedCertificate(db::Connection& conn, clsGlobalParam& ctx);
    // Another path changed the form's rows: they are read again and shown.
    // While the window holds typing not saved, a change that left the rows
    // it shows as it holds them (a window opened over it stored the form's
    // child rows) keeps the pages, the typing and the changed mark.
    void rowsChangedElsewhere();
    bool readRows(const QString& procedure);
    // The window's rows as stored (null when the read failed, reported).
    db::RecordsetPtr readStoredRows(const QString& procedure);
    // Whether the stored rows hold what the window's set holds, row by row.
    bool holdsStoredRows(db::Recordset& stored) const;
    void fillFromRows(FillReason reason);
    void revertRows();
    void buildMenus();
    void buildButtons();
    void buildNavigator();
    void buildKindChooser();
    bool checkSaveGreyed() const;
    void greyCheckSave();
    void showCurrentRow();
    void pageChanged();
    QString orderColumns() const;
    QAction* addItem(QMenu* menu, const QString& name, const QString& caption, const QKeySequence& key);
    void releaseRows();
    // Before the shown row is left (a move, Add New): unsaved changes are
    // saved, dropped with a pending addition, or kept by staying, as the user
    // answers. True when the window may go on.
    bool leaveShownRow(const QString& procedure);
    // The number of the child table's rows of the LEA (0 without a child table).
    long childRowCount();

    FormWindowDecl m_decl;
    bool m_checkedAtSave = false;
    std::unique_ptr<formchange::OpenForm> m_open;   // told when another path changes the rows
    db::RecordsetPtr m_rs;
    std::function<void(db::Recordset&)> m_rowChange;   // set while storeRowChange runs
    bool m_closing = false;
    bool m_bNewRecord = false;
    bool m_shownOnce = false;
    std::int16_t m_kind = 0;
    QString m_strMode;
};


}  // namespace pd
