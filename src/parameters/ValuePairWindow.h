#pragma once
// The tool window over one "original beside new" page: it lists the rows of a
// scope (one row, or several with a navigator), shows the current row's
// working-table values in the new-value column and the copy table's row of the
// same keys in the original-value column, and offers Save, Restore, Cancel and
// Close with the File and Help menus.
//
// Save copies the new-value boxes into the working row and writes that row
// whole, by its keys, in one transaction; a column that cannot be copied or a
// write that fails is reported, nothing is stored and the window stays marked
// as changed. Restore (after the "Forecasting" question) replaces the working
// rows of the whole scope by the copy table's rows in one transaction. Cancel
// shows the working row as last read or saved. Closing with changes asks
// "Save Data?"; a save that fails keeps the window open.
//
// A concrete window names its tables, keys, scope and page; the table and
// column names come only from those program lists.

#include "entry_screen_services/EntryScreen.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"

#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class QAction;
class QLineEdit;
class QMenuBar;
class QPushButton;
class QToolButton;

namespace pd::params {

struct PairWindowDecl {
    QString moduleName;       // "frmParam"
    QString caption;          // window caption
    QString tabCaption;       // the one tab
    QString workTable;        // "Param"
    QString copyTable;        // "ParamActual"
    QStringList keyColumns;   // the working table's key, in key order
    std::vector<std::int32_t> helpTopics;   // help context id of the tab
    bool navigator = false;   // move buttons, position text, Add New and Delete
    // The message when the scope has no row on opening; empty: the window opens
    // with every box at 0 and a save adds the row.
    QString noRowsText;
};

class ValuePairWindow : public EntryScreen {
    Q_OBJECT
public:
    ValuePairWindow(PairWindowDecl decl, EntryPage* page, QWidget* parent = nullptr);
    ~ValuePairWindow() override;

    const PairWindowDecl& declaration() const { return m_decl; }
    EntryPage* page() const { return m_page; }

    // The GlobeParam property: the context the window reads from now on.
    void setGlobeParam(clsGlobalParam& context);
    clsGlobalParam& context() { return m_context ? *m_context : GParam; }

    // Controls.
    QWidget* picFormheader = nullptr;
    QWidget* picControl = nullptr;
    QPushButton* cmdRestore = nullptr;
    QPushButton* cmdRecalculate = nullptr;   // "&Save"
    QPushButton* cmdCancel = nullptr;
    QPushButton* cmdClose = nullptr;
    QToolButton* cmdMoveFirst = nullptr;
    QToolButton* cmdMovePrevious = nullptr;
    QLineEdit* Text2 = nullptr;
    QToolButton* cmdMoveNext = nullptr;
    QToolButton* cmdMoveLast = nullptr;
    QPushButton* cmdAddNew = nullptr;
    QPushButton* cmdDelete = nullptr;
    QMenuBar* menuBar = nullptr;
    QAction* action(const QString& objectName) const;

    // The rows listed and the working and copy rows of the current one.
    db::Recordset* scopeRows() const { return m_scope.get(); }
    db::Recordset* workRow() const { return m_work.get(); }
    db::Recordset* copyRow() const { return m_copy.get(); }
    bool hasCurrent() const;
    // "n of m", or " 0 of 0 " without rows.
    QString positionText() const;

    // Shows the window modal and returns once it has closed. Without a display
    // it shows the window, runs the open hook (if any) and returns.
    void showModal();
    // What a headless run does while the window is shown (tests walk the
    // window as a user would); an empty hook removes it.
    static void setOpenHook(std::function<void(ValuePairWindow&)> hook);

    // The commands; Save and Restore return true when everything was stored.
    void Form_Load();
    bool Save(const QString& procedure = QStringLiteral("cmdRecalculate_Click"));
    bool Restore();
    void Cancel();
    void Help();
    void MoveTo(int where);   // 0 first, 1 previous, 2 next, 3 last
    bool closedOnLoad() const { return m_closedOnLoad; }

protected:
    // The rows of the scope on the given connection (listed in this order).
    virtual std::unique_ptr<db::Recordset> readScope(db::Connection& conn) = 0;
    // The WHERE part (with its values) that names the scope in the working and
    // the copy table, for Restore.
    virtual QString scopeWhere(db::Params& params) const = 0;
    // The key values of a new working row when the scope has none.
    virtual db::Params newRowKeys() const { return {}; }
    // Whether Restore may run with no copy row in the scope (it then leaves
    // the scope without rows).
    virtual bool restoreWithoutCopy() const { return true; }
    // After a move, a load or a restore: the current row is shown.
    virtual void currentRowShown() {}
    // Save: the new values are in the working row, not yet written; the
    // window may compute columns of its own here (raising stops the save).
    virtual void beforeRowWrite(db::Recordset& work) { (void)work; }
    // Save: the row is stored.
    virtual void rowSaved() {}
    // The caption, set when the window loads.
    virtual QString windowCaption() { return m_decl.caption; }

    void closeEvent(QCloseEvent* e) override;
    void reject() override;

private:
    void buildCommands();
    void showCurrent(const QString& procedure);
    void readCurrentRows(db::Connection& conn);
    void RefreshNavigator();
    void EnableMoveButtons(bool enabled);
    bool reportMissing(const QStringList& missing, const QString& what);

    PairWindowDecl m_decl;
    EntryPage* m_page = nullptr;
    clsGlobalParam* m_context = nullptr;
    std::unique_ptr<db::Recordset> m_scope;
    std::unique_ptr<db::Recordset> m_work;
    std::unique_ptr<db::Recordset> m_copy;
    bool m_loaded = false;
    bool m_closedOnLoad = false;
};

}  // namespace pd::params
