#include "foundation/ctlAdoNav.h"

#include "foundation/ErrHandler.h"
#include "foundation/Utilities.h"
#include "platform/db/TypeMap.h"
#include "platform/ui/MsgBox.h"

#include <QCoreApplication>
#include <algorithm>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QToolButton>

namespace pd {

namespace {

const QString kSource = QStringLiteral("ctlAdoNav");

// A design place in twips, at 96 dots per inch.
QRect twips(int left, int top, int width, int height) {
    auto px = [](int t) { return qRound(t / 15.0); };
    return QRect(px(left), px(top), px(width), px(height));
}

// Runs a step whose failure is passed over.
template <class F>
void quietly(F&& f) {
    try {
        f();
    } catch (const ProgramAborted&) {
        throw;
    } catch (...) {
    }
}

bool isNumericType(int adoType) {
    using namespace db::adType;
    switch (adoType) {
    case BigInt: case Decimal: case Double: case Integer: case Numeric: case Single:
    case SmallInt: case TinyInt: case UnsignedBigInt: case UnsignedInt: case UnsignedSmallInt:
    case UnsignedTinyInt:
        return true;
    default:
        return false;
    }
}

}  // namespace

ctlAdoNav::ctlAdoNav(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("ctlAdoNav"));
    resize(twips(0, 0, 3705, 1095).size());

    auto moveButton = [this](const char* name, const char* tip, QStyle::StandardPixmap icon, QRect place) {
        auto* b = new QToolButton(this);
        b->setObjectName(QString::fromLatin1(name));
        b->setToolTip(QString::fromLatin1(tip));
        b->setIcon(style()->standardIcon(icon));
        b->setIconSize(QSize(12, 12));
        b->setGeometry(place);
        b->setFocusPolicy(Qt::StrongFocus);
        return b;
    };
    auto button = [this](const char* name, const char* caption, const char* tip, QRect place) {
        auto* b = new QPushButton(QString::fromLatin1(caption), this);
        b->setObjectName(QString::fromLatin1(name));
        if (tip) b->setToolTip(QString::fromLatin1(tip));
        b->setGeometry(place);
        b->setAutoDefault(false);
        return b;
    };

    cmdMoveFirst = moveButton("cmdMoveFirst", "Move First", QStyle::SP_MediaSkipBackward, twips(0, 60, 375, 255));
    cmdMovePrevious = moveButton("cmdMovePrevious", "Move Previous", QStyle::SP_MediaSeekBackward,
                                 twips(360, 60, 375, 255));
    Text2 = new QLineEdit(this);
    Text2->setObjectName(QStringLiteral("Text2"));
    Text2->setGeometry(twips(720, 45, 795, 285));
    Text2->setAlignment(Qt::AlignCenter);
    Text2->setReadOnly(true);
    cmdMoveNext = moveButton("cmdMoveNext", "Move Next", QStyle::SP_MediaSeekForward, twips(1485, 60, 375, 255));
    cmdMoveLast = moveButton("cmdMoveLast", "Move Last", QStyle::SP_MediaSkipForward, twips(1845, 60, 375, 255));
    cmdAddNew = button("cmdAddNew", "Add New", "Add New Record", twips(2205, 60, 735, 255));
    cmdDelete = button("cmdDelete", "Delete", "Delete Current Record", twips(2925, 60, 735, 255));
    cmdUpdate = button("cmdUpdate", "Update", nullptr, twips(840, 420, 735, 255));
    cmdCancel = button("cmdCancel", "&Cancel", "Cancel the changes", twips(1680, 420, 735, 255));
    cmdRefresh = button("cmdRefresh", "Refresh", "Refresh/Requery data", twips(480, 780, 852, 372));
    cmdUpdate->hide();
    cmdUpdate->setEnabled(false);
    cmdCancel->hide();
    cmdCancel->setEnabled(false);
    cmdRefresh->hide();

    setTabOrder(cmdMoveFirst, cmdMovePrevious);
    setTabOrder(cmdMovePrevious, cmdMoveNext);
    setTabOrder(cmdMoveNext, cmdMoveLast);
    setTabOrder(cmdMoveLast, cmdAddNew);
    setTabOrder(cmdAddNew, cmdDelete);
    setTabOrder(cmdDelete, Text2);
    setTabOrder(Text2, cmdUpdate);
    setTabOrder(cmdUpdate, cmdCancel);
    setTabOrder(cmdCancel, cmdRefresh);

    connect(cmdMoveFirst, &QToolButton::clicked, this, [this] { cmdMoveFirst_Click(); });
    connect(cmdMovePrevious, &QToolButton::clicked, this, [this] { cmdMovePrevious_Click(); });
    connect(cmdMoveNext, &QToolButton::clicked, this, [this] { cmdMoveNext_Click(); });
    connect(cmdMoveLast, &QToolButton::clicked, this, [this] { cmdMoveLast_Click(); });
    connect(cmdAddNew, &QPushButton::clicked, this, [this] { cmdAddNew_Click(); });
    connect(cmdDelete, &QPushButton::clicked, this, [this] { cmdDelete_Click(); });
    connect(cmdUpdate, &QPushButton::clicked, this, [this] { Update(); });
    connect(cmdCancel, &QPushButton::clicked, this, [this] { Cancel(); });
    connect(cmdRefresh, &QPushButton::clicked, this, [this] { cmdRefresh_Click(); });

    InitProperties();
}

// ---- row set ------------------------------------------------------------------

void ctlAdoNav::setRs(db::Recordset* recordset) {
    m_rs = recordset;
    m_adding = false;
    if (m_rs && m_rs->isOpen()) rs_MoveComplete();
}

std::unique_ptr<db::Recordset> ctlAdoNav::newRecordSet() {
    return guardedValue<std::unique_ptr<db::Recordset>>(
        kSource, QStringLiteral("newRecordSet"),
        []() -> std::unique_ptr<db::Recordset> {
            auto r = std::make_unique<db::Recordset>();
            r->cursorLocation = db::CursorLocation::Client;
            r->cursorType = db::CursorType::Dynamic;
            r->pageSize = 1;
            r->lockType = db::LockType::Optimistic;
            return r;
        },
        nullptr);
}

long ctlAdoNav::rowCount() const {
    if (!m_rs) throw VbError(91, QStringLiteral("Object variable or With block variable not set"));
    long n = m_rs->recordCount();
    // A row being added is not yet one of the stored rows.
    if (m_rs->editMode() == db::EditMode::Add && m_rs->absolutePosition() > 0) --n;
    return n;
}

long ctlAdoNav::position() const {
    if (!m_rs) throw VbError(91, QStringLiteral("Object variable or With block variable not set"));
    if (m_rs->editMode() == db::EditMode::Add) return -1;
    return m_rs->absolutePosition();
}

bool ctlAdoNav::saveRow() {
    // The row is written by ending its edit; a set that is not kept for a
    // batch writes it to the database at once.
    return guarded(kSource, QStringLiteral("Update"), [&] {
        if (m_rs->editMode() != db::EditMode::None) m_rs->update();
        if (m_rs->lockType != db::LockType::BatchOptimistic && m_rs->activeConnection() &&
            m_rs->hasPendingChanges())
            m_rs->updateBatch();
    });
}

// ---- buttons ------------------------------------------------------------------

void ctlAdoNav::EnableNavigation(bool on) {
    guarded(kSource, QStringLiteral("EnableNavigation"), [&] {
        const bool can = on && m_rs && rowCount() > 1;
        if (!can) {
            cmdMoveFirst->setEnabled(false);
            cmdMovePrevious->setEnabled(false);
            cmdMoveNext->setEnabled(false);
            cmdMoveLast->setEnabled(false);
        } else {
            const long p = position();
            const long n = rowCount();
            cmdMoveFirst->setEnabled(p != 1);
            cmdMovePrevious->setEnabled(p != 1);
            cmdMoveNext->setEnabled(p != n);
            cmdMoveLast->setEnabled(p != n);
        }
    });
    quietly([&] { cmdDelete->setEnabled(m_rs && rowCount() > 0 ? m_canDelete : false); });
}

void ctlAdoNav::rs_MoveComplete() {
    if (!m_rs) return;
    bool outside = false;
    guarded(kSource, QStringLiteral("rs_MoveComplete"), [&] {
        outside = false;
        if (m_rs->editMode() != db::EditMode::Add && (m_rs->BOF() || m_rs->EOF())) {
            outside = true;
            Text2->setText(QStringLiteral("0 of 0"));
            EnableNavigation(false);
        }
    });
    if (outside) return;
    quietly([&] { EnableNavigation(true); });
    quietly([&] {
        long p = position();
        long n = rowCount();
        if (p == -1) p = n = n + 1;   // a row with no position yet: after the last
        Text2->setText(QStringLiteral("%1 of %2").arg(p).arg(n));
    });
    quietly([&] {
        cmdUpdate->setEnabled(false);
        cmdCancel->setEnabled(false);
    });
}

void ctlAdoNav::rs_WillChangeField() {
    guarded(kSource, QStringLiteral("rs_WillChangeField"), [&] {
        cmdUpdate->setEnabled(true);
        cmdCancel->setEnabled(true);
        setDirty(true);
    });
}

void ctlAdoNav::cmdMoveFirst_Click() {
    if (!m_rs) return;
    quietly([&] {
        m_rs->moveFirst();
        rs_MoveComplete();
    });
    emit FirstRecord();
}

void ctlAdoNav::cmdMoveLast_Click() {
    if (!m_rs) return;
    quietly([&] {
        m_rs->moveLast();
        rs_MoveComplete();
    });
    emit LastRecord();
}

void ctlAdoNav::cmdMoveNext_Click() {
    if (!m_rs) return;
    quietly([&] {
        m_rs->moveNext();
        rs_MoveComplete();
    });
    emit NextRecord();
    quietly([&] {
        if (m_rs->EOF()) cmdMoveNext->setEnabled(false);
    });
}

void ctlAdoNav::cmdMovePrevious_Click() {
    if (!m_rs) return;
    quietly([&] {
        m_rs->movePrevious();
        rs_MoveComplete();
    });
    emit PreviousRecord();
    quietly([&] {
        if (m_rs->BOF()) cmdMovePrevious->setEnabled(false);
    });
}

void ctlAdoNav::cmdAddNew_Click() {
    if (!m_rs) return;
    quietly([&] { m_rememberedPosition = rowCount() > 0 ? position() : 0; });
    bool added = false;
    quietly([&] {
        m_rs->addNew();
        added = true;
    });
    if (added) {
        m_adding = true;
        rs_MoveComplete();
        emit OnAddNew(m_rs);
    }
    quietly([&] {
        cmdUpdate->setEnabled(true);
        cmdCancel->setEnabled(true);
    });
    doEvents();
    doEvents();
    quietly([&] {
        const long n = rowCount();
        cmdAddNew->setEnabled(n == 0 || (n > 0 && !m_dirty));
    });
}

void ctlAdoNav::Update() {
    if (!m_rs) return;
    quietly([&] {
        for (int i = 0; i < m_rs->fieldCount(); ++i) {
            quietly([&] {
                db::Field f = m_rs->field(i);
                if (isNumericType(f.type()) && f.value().isNull()) f.setValue(Variant(0));
            });
        }
    });
    // A row that could not be written stays changed, and the failure is shown.
    if (!saveRow()) return;
    m_adding = false;
    setDirty(false);
    quietly([&] {
        rs_MoveComplete();
        cmdUpdate->setEnabled(false);
        cmdCancel->setEnabled(false);
    });
}

void ctlAdoNav::Cancel() {
    if (!m_rs) return;
    guarded(kSource, QStringLiteral("Cancel"), [&] {
        long p = 0;
        if (!m_adding) p = std::max(0L, position());
        const bool wasAdding = m_adding;
        m_adding = false;
        setDirty(false);
        if (m_rs->editMode() != db::EditMode::None) m_rs->cancelUpdate();
        m_rs->requery();
        if (wasAdding && m_rememberedPosition > 1)
            m_rs->move(m_rememberedPosition - 1);
        else if (p > 0)
            m_rs->move(p - 1);
        rs_MoveComplete();
        cmdUpdate->setEnabled(false);
        cmdCancel->setEnabled(false);
    });
}

void ctlAdoNav::cmdDelete_Click() {
    if (!m_rs) return;
    bool proceed = false;
    guarded(kSource, QStringLiteral("cmdDelete_Click"), [&] {
        if (rowCount() < 1) {
            ui::msgBox(QStringLiteral("No record(s) to delete"), ui::mb::Information | ui::mb::OKOnly);
            return;
        }
        proceed = ui::msgBox(QStringLiteral("Do you really want to delete?"),
                             ui::mb::YesNo | ui::mb::Question | ui::mb::AbandonNo, QStringLiteral("Delete?")) == ui::Answer::Yes;
    });
    if (!proceed) return;

    if (m_adding) {
        // Only the new row goes; no stored row is touched.
        Cancel();
        EnableNavigation(true);
        emit OnDeleteRecord();
        return;
    }
    long before = 0;
    quietly([&] { before = position(); });
    bool deleted = false;
    // A deletion that could not be written is shown, never passed over.
    guarded(kSource, QStringLiteral("cmdDelete_Click"), [&] {
        m_rs->deleteRecord();
        if (m_rs->lockType != db::LockType::BatchOptimistic && m_rs->activeConnection())
            m_rs->updateBatch();
        deleted = true;
    });
    if (!deleted) {
        quietly([&] { m_rs->cancelBatch(); });
        quietly([&] {
            if (before > 0) m_rs->setAbsolutePosition(before);
            rs_MoveComplete();
        });
        return;
    }
    // On to the row that followed the deleted one, or the last row.
    quietly([&] {
        const long n = rowCount();
        if (n <= 1)
            m_rs->moveFirst();
        else if (before < 1 || before > n)
            m_rs->moveLast();
        else
            m_rs->setAbsolutePosition(before);
    });
    quietly([&] { rs_MoveComplete(); });
    EnableNavigation(true);
    emit OnDeleteRecord();
}

void ctlAdoNav::cmdRefresh_Click() {
    if (!m_rs) return;
    long p = 0;
    quietly([&] { p = std::max(0L, position()); });
    quietly([&] { m_rs->requery(); });
    quietly([&] {
        if (p <= m_rs->recordCount()) {
            if (p > 1) m_rs->move(p - 1);
        } else {
            m_rs->moveLast();
        }
    });
    quietly([&] { rs_MoveComplete(); });
}

// ---- properties ---------------------------------------------------------------

void ctlAdoNav::setCanAdd(bool new_CanAdd) {
    guarded(kSource, QStringLiteral("CanAdd[Let]"), [&] {
        m_canAdd = new_CanAdd;
        cmdAddNew->setEnabled(new_CanAdd);
    });
}

void ctlAdoNav::setCanDelete(bool new_CanDelete) {
    guarded(kSource, QStringLiteral("CanDelete[Let]"), [&] {
        m_canDelete = new_CanDelete;
        cmdDelete->setEnabled(new_CanDelete);
    });
}

void ctlAdoNav::setDirty(bool newValue) {
    guarded(kSource, QStringLiteral("Dirty[Let]"), [&] {
        m_dirty = newValue;
        if (newValue) {
            EnableNavigation(false);
        } else {
            EnableNavigation(true);
            cmdAddNew->setEnabled(m_canAdd);
        }
    });
}

void ctlAdoNav::InitProperties() {
    guarded(kSource, QStringLiteral("UserControl_InitProperties"), [&] {
        m_canAdd = true;
        m_canDelete = false;
        cmdAddNew->setEnabled(true);
        cmdDelete->setEnabled(false);
    });
}

void ctlAdoNav::ReadProperties(const QVariantMap& bag) {
    guarded(kSource, QStringLiteral("UserControl_ReadProperties"), [&] {
        m_canAdd = bag.value(QStringLiteral("CanAdd"), true).toBool();
        cmdAddNew->setEnabled(m_canAdd);
        m_canDelete = bag.value(QStringLiteral("CanDelete"), false).toBool();
        cmdDelete->setEnabled(m_canDelete);
    });
}

QVariantMap ctlAdoNav::WriteProperties() const {
    QVariantMap bag;
    // Values equal to their defaults are not written.
    if (!m_canAdd) bag.insert(QStringLiteral("CanAdd"), false);
    if (m_canDelete) bag.insert(QStringLiteral("CanDelete"), true);
    return bag;
}

}  // namespace pd
