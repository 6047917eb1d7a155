#pragma once
// A navigator bar bound to one row set: first / previous / next / last, a box
// with the position ("p of n"), Add New and Delete, and the operations to save
// (Update) or discard (Cancel) the changes of the current row. It tells its
// host about every move, addition and deletion through signals and enables its
// buttons by the position, the row count, the changed flag and the two
// permissions CanAdd and CanDelete.
//
// The row set has no notifications of its own: the bar calls rs_MoveComplete
// after each move it makes, and a host that moves the row set itself, or is
// about to change one of its fields, calls rs_MoveComplete or
// rs_WillChangeField.

#include "platform/db/Recordset.h"

#include <QVariantMap>
#include <QWidget>
#include <memory>

class QLineEdit;
class QPushButton;
class QToolButton;

namespace pd {

class ctlAdoNav : public QWidget {
    Q_OBJECT
    Q_PROPERTY(bool CanAdd READ CanAdd WRITE setCanAdd)
    Q_PROPERTY(bool CanDelete READ CanDelete WRITE setCanDelete)
public:
    explicit ctlAdoNav(QWidget* parent = nullptr);

    QToolButton* cmdMoveFirst = nullptr;
    QToolButton* cmdMovePrevious = nullptr;
    QLineEdit* Text2 = nullptr;          // the position box
    QToolButton* cmdMoveNext = nullptr;
    QToolButton* cmdMoveLast = nullptr;
    QPushButton* cmdAddNew = nullptr;
    QPushButton* cmdDelete = nullptr;
    QPushButton* cmdUpdate = nullptr;    // hidden
    QPushButton* cmdCancel = nullptr;    // hidden
    QPushButton* cmdRefresh = nullptr;   // hidden

    // The row set navigated; the host owns it. Setting it shows its position.
    db::Recordset* rs() const { return m_rs; }
    void setRs(db::Recordset* recordset);

    // Saves the current row: Null numeric fields become 0 first.
    void Update();
    // Discards the changes of the current row and reloads the row set, back on
    // the same row (or the row that was current when Add New was pressed).
    void Cancel();
    // A new, unopened row set for a client-side cursor, dynamic, page size 1,
    // optimistic locking. The caller owns it.
    static std::unique_ptr<db::Recordset> newRecordSet();

    bool CanAdd() const { return m_canAdd; }
    void setCanAdd(bool new_CanAdd);
    bool CanDelete() const { return m_canDelete; }
    void setCanDelete(bool new_CanDelete);
    bool Dirty() const { return m_dirty; }
    void setDirty(bool newValue);
    bool adding() const { return m_adding; }

    // Notifications of the row set.
    void rs_MoveComplete();
    void rs_WillChangeField();

    // Properties kept with the host's design: "CanAdd" (default true) and
    // "CanDelete" (default false).
    void InitProperties();
    void ReadProperties(const QVariantMap& bag);
    QVariantMap WriteProperties() const;

signals:
    void OnAddNew(pd::db::Recordset* rs);
    void NextRecord();
    void PreviousRecord();
    void LastRecord();
    void FirstRecord();
    void OnDeleteRecord();

private:
    void EnableNavigation(bool on);
    void cmdMoveFirst_Click();
    void cmdMovePrevious_Click();
    void cmdMoveNext_Click();
    void cmdMoveLast_Click();
    void cmdAddNew_Click();
    void cmdDelete_Click();
    void cmdRefresh_Click();
    bool saveRow();               // writes the current row's pending changes
    long rowCount() const;        // stored rows, a row being added not counted
    long position() const;        // 1-based; -1 for a row being added or no position

    db::Recordset* m_rs = nullptr;
    bool m_canAdd = true;
    bool m_canDelete = false;
    bool m_dirty = false;
    bool m_adding = false;
    long m_rememberedPosition = 0;
};

}  // namespace pd
