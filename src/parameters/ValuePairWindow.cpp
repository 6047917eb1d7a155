/*
 * Runs a window that edits one row of a working table beside its untouched copy, optionally with
 * buttons to step through several rows. m_scope lists the rows in reach and holds the position;
 * m_work and m_copy hold the current row from the two tables. Loading, moving and restoring end in
 * showCurrent, which reads both rows again and fills the page. Save writes the boxes through
 * m_work, Restore replaces the scope's working rows from the copy table, and closing asks about
 * unsaved values first.
 */
#include "parameters/ValuePairWindow.h"

#include "entry_screen_services/FormWindow.h"
#include "foundation/ErrHandler.h"
#include "foundation/HelpAccess.h"
#include "foundation/Utilities.h"
#include "foundation/clsMyAdoUtils.h"
#include "parameters/ValuePairPage.h"
#include "platform/ui/EventLoops.h"
#include "platform/ui/MsgBox.h"

#include <QAction>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QStyle>
#include <QToolButton>

namespace pd::params {

namespace {

// The hourglass and a disabled window while a command runs.
class Busy {
public:
    // Whether to disable is decided once, from the visibility at construction. A window still
    // hidden, as in its first load, is left enabled, and the destructor undoes just what was done
    // here.
    explicit Busy(QWidget* w) : m_w(w), m_disable(w->isVisible()) {
        ScreenMouseEnabled(false);
        if (m_disable) m_w->setEnabled(false);
    }
    // Being a destructor, this also runs on the early returns of the commands, so none of them has
    // to restore the cursor itself.
    ~Busy() {
        if (m_disable) m_w->setEnabled(true);
        ScreenMouseEnabled(true);
    }
    // A copy would enable the window and end the hourglass a second time, while the first command
    // may still be running.
    Busy(const Busy&) = delete;
    Busy& operator=(const Busy&) = delete;
private:
    QWidget* m_w;
    bool m_disable;
};

const QString kNotSaved = QStringLiteral("The data has not been saved.");

// Returns a reference to one static object, so setOpenHook can assign through it and showModal
// sees the same hook in each window.
std::function<void(ValuePairWindow&)>& openHook() {
    static std::function<void(ValuePairWindow&)> hook;
    return hook;
}

bool hasCurrentRow(const db::Recordset* rs) {
    return rs && rs->isOpen() && rs->recordCount() > 0 && !rs->EOF() && !rs->BOF();
}

// Keys "A" and "B" give "A = ? AND B = ?". The values must be supplied in the same order as the
// names.
QString keyWhere(const QStringList& keys) {
    QStringList parts;
    for (const QString& k : keys) parts << k + QStringLiteral(" = ?");
    return parts.join(QStringLiteral(" AND "));
}

}  // namespace

// decl has been moved from when the body runs, so the body reads m_decl.
ValuePairWindow::ValuePairWindow(PairWindowDecl decl, EntryPage* page, QWidget* parent)
    : EntryScreen(parent), m_decl(std::move(decl)), m_page(page) {
    setObjectName(m_decl.moduleName);
    setWindowTitle(m_decl.caption);
    resize(740, 520);
    addPage(m_page, m_decl.tabCaption);
    buildCommands();
    // While values are unsaved the move buttons are off, because moving refills the boxes and
    // would drop what was typed. RefreshNavigator turns them on again, so it has to run after the
    // change mark is cleared.
    connect(this, &EntryScreen::DataChanged, this, [this] {
        if (m_decl.navigator) EnableMoveButtons(false);
    });
}

ValuePairWindow::~ValuePairWindow() = default;

void ValuePairWindow::setGlobeParam(clsGlobalParam& context) {
    // The address is kept along with the copy in GParam, so the caller's object must live as long
    // as m_context is used.
    m_context = &context;
    context.CopyTo(GParam);
}

QAction* ValuePairWindow::action(const QString& objectName) const {
    return menuBar ? menuBar->findChild<QAction*>(objectName) : nullptr;
}

void ValuePairWindow::buildCommands() {
    menuBar = new QMenuBar(this);
    menuBar->setObjectName(QStringLiteral("menuBar"));
    // Keeps the bar inside the window on platforms where Qt would otherwise hand it to the
    // system's own menu bar.
    menuBar->setNativeMenuBar(false);
    layout()->setMenuBar(menuBar);
    auto item = [this](QMenu* menu, const QString& name, const QString& caption, const QString& key) {
        QAction* a = menu->addAction(caption);
        a->setObjectName(name);
        if (!key.isEmpty()) a->setShortcut(QKeySequence(key));
        return a;
    };
    QMenu* file = menuBar->addMenu(QStringLiteral("&File"));
    file->setObjectName(QStringLiteral("mnuFile"));
    connect(item(file, QStringLiteral("mnuFile_Save"), QStringLiteral("&Save"), QStringLiteral("Ctrl+S")),
            &QAction::triggered, this, [this] { Save(QStringLiteral("mnuFile_Save_Click")); });
    file->addSeparator()->setObjectName(QStringLiteral("mnuSep2"));
    if (m_decl.navigator) {
        // Kept for the menu's shape; not offered.
        QAction* print = item(file, QStringLiteral("mnuFile_Print"), QStringLiteral("&Print"), QStringLiteral("Ctrl+P"));
        print->setVisible(false);
        QAction* setup =
            item(file, QStringLiteral("mnuPrinterSetup"), QStringLiteral("Printer Set&up"), QStringLiteral("Ctrl+U"));
        setup->setVisible(false);
        connect(setup, &QAction::triggered, this, [] {
            if (formWindowServices().printerSetup) formWindowServices().printerSetup();
        });
        QAction* sep = file->addSeparator();
        sep->setObjectName(QStringLiteral("mnuSep3"));
        sep->setVisible(false);
    }
    connect(item(file, QStringLiteral("mnuFile_Close"), QStringLiteral("Clos&e"), QStringLiteral("Ctrl+E")),
            &QAction::triggered, this, &QWidget::close);
    QMenu* help = menuBar->addMenu(QStringLiteral("&Help"));
    help->setObjectName(QStringLiteral("mnuHelp"));
    connect(item(help, QStringLiteral("mnuHelp_Help"), QStringLiteral("&Help"), QStringLiteral("F1")),
            &QAction::triggered, this, &ValuePairWindow::Help);

    picFormheader = new QWidget(this);
    picFormheader->setObjectName(QStringLiteral("picFormheader"));
    auto* outer = new QHBoxLayout(picFormheader);
    outer->setContentsMargins(0, 0, 0, 0);
    picControl = new QWidget(picFormheader);
    picControl->setObjectName(QStringLiteral("picControl"));
    outer->addWidget(picControl);
    auto* row = new QHBoxLayout(picControl);
    row->setContentsMargins(0, 4, 0, 0);
    auto button = [this, row](const QString& name, const QString& text) {
        auto* b = new QPushButton(text, picControl);
        b->setObjectName(name);
        // An auto-default button in a dialog can be pressed by Enter in another field; here Enter
        // is meant to move on like Tab.
        b->setAutoDefault(false);
        row->addWidget(b);
        return b;
    };
    if (m_decl.navigator) {
        // The number passed as where is the code MoveTo reads: 0 first, 1 previous, 2 next, 3
        // last.
        auto move = [this, row](const QString& name, const QString& tip, QStyle::StandardPixmap icon, int where) {
            auto* b = new QToolButton(picControl);
            b->setObjectName(name);
            b->setToolTip(tip);
            b->setIcon(style()->standardIcon(icon));
            row->addWidget(b);
            connect(b, &QToolButton::clicked, this, [this, where] { MoveTo(where); });
            return b;
        };
        cmdMoveFirst = move(QStringLiteral("cmdMoveFirst"), QStringLiteral("Move First"), QStyle::SP_MediaSkipBackward, 0);
        cmdMovePrevious =
            move(QStringLiteral("cmdMovePrevious"), QStringLiteral("Move Previous"), QStyle::SP_MediaSeekBackward, 1);
        Text2 = new QLineEdit(picControl);
        Text2->setObjectName(QStringLiteral("Text2"));
        Text2->setReadOnly(true);
        Text2->setFocusPolicy(Qt::NoFocus);
        Text2->setAlignment(Qt::AlignCenter);
        Text2->setFixedWidth(80);
        row->addWidget(Text2);
        cmdMoveNext = move(QStringLiteral("cmdMoveNext"), QStringLiteral("Move Next"), QStyle::SP_MediaSeekForward, 2);
        cmdMoveLast = move(QStringLiteral("cmdMoveLast"), QStringLiteral("Move Last"), QStyle::SP_MediaSkipForward, 3);
        cmdAddNew = button(QStringLiteral("cmdAddNew"), QStringLiteral("Add New"));
        cmdAddNew->setToolTip(QStringLiteral("Add New Record"));
        cmdAddNew->setEnabled(false);
        cmdDelete = button(QStringLiteral("cmdDelete"), QStringLiteral("Delete"));
        cmdDelete->setToolTip(QStringLiteral("Delete Current Record"));
        cmdDelete->setEnabled(false);
        // Despite its name, this button saves: its click calls Save, just like the File menu's
        // command.
        cmdRecalculate = button(QStringLiteral("cmdRecalculate"), QStringLiteral("&Save"));
        cmdRestore = button(QStringLiteral("cmdRestore"), QStringLiteral("&Restore"));
    } else {
        // Restore stands before Save in this form and after it in the navigator form; the order of
        // creation is the order in the row.
        cmdRestore = button(QStringLiteral("cmdRestore"), QStringLiteral("&Restore"));
        cmdRecalculate = button(QStringLiteral("cmdRecalculate"), QStringLiteral("&Save"));
    }
    cmdCancel = button(QStringLiteral("cmdCancel"), QStringLiteral("&Cancel"));
    cmdClose = button(QStringLiteral("cmdClose"), QStringLiteral("Clos&e"));
    connect(cmdRecalculate, &QPushButton::clicked, this, [this] { Save(QStringLiteral("cmdRecalculate_Click")); });
    connect(cmdRestore, &QPushButton::clicked, this, [this] { Restore(); });
    connect(cmdCancel, &QPushButton::clicked, this, &ValuePairWindow::Cancel);
    connect(cmdClose, &QPushButton::clicked, this, &QWidget::close);
    commandArea()->addStretch();
    commandArea()->addWidget(picFormheader);
    commandArea()->addStretch();
}

bool ValuePairWindow::hasCurrent() const { return hasCurrentRow(m_scope.get()); }

// Positions count from 1, so the second of five rows reads "2 of 5".
QString ValuePairWindow::positionText() const {
    if (!hasCurrent()) return QStringLiteral(" 0 of 0 ");
    return QString::number(m_scope->absolutePosition()) + QStringLiteral(" of ") +
           QString::number(m_scope->recordCount());
}

void ValuePairWindow::showModal() {
    if (!m_loaded) Form_Load();
    // A load that failed or found no rows has already been reported or closed, so the window must
    // not be shown again.
    if (m_closedOnLoad) return;
    // Without a user there is nobody to end a modal loop, so the window is shown, handed to the
    // hook if one is set, and the call returns.
    if (ui::MsgBoxScript::headless()) {
        show();
        if (openHook()) openHook()(*this);
        return;
    }
    ui::execWaiting(*this);
}

void ValuePairWindow::setOpenHook(std::function<void(ValuePairWindow&)> hook) { openHook() = std::move(hook); }

void ValuePairWindow::Form_Load() {
    // Set before the work starts, so a later showModal does not load again even if this load
    // fails.
    m_loaded = true;
    Busy busy(this);
    setWindowTitle(windowCaption());
    bool listed = false;
    guarded(m_decl.moduleName, QStringLiteral("Form_Load"), [&] {
        m_scope = readScope(gAdoUtil().Conn());
        // Reached only when readScope has returned, so listed tells a failed read from a list that
        // is merely empty.
        listed = true;
    });
    if (formWindowServices().closeWaitMessage) formWindowServices().closeWaitMessage();
    layoutPages();
    if (!listed) {
        m_closedOnLoad = true;
        setDataChanged(false);
        return;
    }
    // A declaration without this text lets the window open on an empty scope; readCurrentRows then
    // takes its keys from newRowKeys.
    if (!hasCurrent() && !m_decl.noRowsText.isEmpty()) {
        ui::msgBox(m_decl.noRowsText, ui::mb::Information | ui::mb::OKOnly);
        // The flag and the cleared change mark come before close(), so closeEvent asks nothing
        // about saving.
        m_closedOnLoad = true;
        setDataChanged(false);
        close();
        return;
    }
    if (hasCurrent()) m_scope->moveFirst();
    showCurrent(QStringLiteral("Form_Load"));
    // The focus starts in the first new value.
    if (QWidget* first = m_page->firstOpenBox()) first->setFocus(Qt::OtherFocusReason);
}

// Finds the working row and its copy by the same key values. They come from the current row of
// m_scope, or from newRowKeys when the scope has none.
void ValuePairWindow::readCurrentRows(db::Connection& conn) {
    db::Params keys;
    if (hasCurrent()) {
        for (const QString& k : m_decl.keyColumns) keys.push_back(m_scope->value(k));
    } else {
        keys = newRowKeys();
    }
    // Both are dropped before the keys are checked, so the rows of the previous position cannot
    // stay behind. With no keys, or a count other than that of keyColumns, they stay null: the
    // boxes show 0 and Save refuses.
    m_work.reset();
    m_copy.reset();
    if (keys.empty() || keys.size() != static_cast<size_t>(m_decl.keyColumns.size())) return;
    const QString where = keyWhere(m_decl.keyColumns);
    m_work = std::make_unique<db::Recordset>();
    m_work->open(QStringLiteral("SELECT * FROM ") + m_decl.workTable + QStringLiteral(" WHERE ") + where, conn, keys);
    // The row is held without a connection from here on, which is why Save passes one to
    // updateBatch.
    m_work->disconnect();
    m_copy = std::make_unique<db::Recordset>();
    m_copy->open(QStringLiteral("SELECT * FROM ") + m_decl.copyTable + QStringLiteral(" WHERE ") + where, conn, keys);
    m_copy->disconnect();
}

void ValuePairWindow::showCurrent(const QString& procedure) {
    QStringList missing;
    guarded(m_decl.moduleName, procedure, [&] {
        // missing lives outside the guarded body because it is reported afterwards; clearing it
        // here gives a clean list should the body run again.
        missing.clear();
        readCurrentRows(gAdoUtil().Conn());
        missing << fillColumn(*m_page, m_work.get(), false);
        missing << fillColumn(*m_page, m_copy.get(), true);
        currentRowShown();
    });
    // RefreshNavigator reads the change mark, so clearing it comes first; otherwise the move
    // buttons would stay off.
    setDataChanged(false);
    RefreshNavigator();
    reportMissing(missing, QStringLiteral("show 0"));
}

// Returns true if it showed a message, which lets Save choose between this text and its general
// one. A column absent from both tables arrives twice but is named once.
bool ValuePairWindow::reportMissing(const QStringList& missing, const QString& what) {
    if (missing.isEmpty()) return false;
    QStringList unique;
    for (const QString& c : missing)
        if (!unique.contains(c, Qt::CaseInsensitive)) unique << c;
    ui::msgBox(QStringLiteral("These columns were not found in the table and ") + what + QStringLiteral(": ") +
                   unique.join(QStringLiteral(", ")),
               ui::mb::Exclamation | ui::mb::OKOnly);
    return true;
}

// Returns true only after the commit; closeEvent relies on this to decide whether the window may
// go.
bool ValuePairWindow::Save(const QString& procedure) {
    if (!m_work) {
        ui::msgBox(QStringLiteral("No record to save."), ui::mb::Information | ui::mb::OKOnly);
        return false;
    }
    // Boxes whose texts do not read as numbers are refused by their lines,
    // and nothing is stored; the texts stay in the boxes to be put right.
    if (EntryPage::refuseUnreadBoxes({m_page})) {
        // The mark stays set, so closing still asks about the texts that could not be read.
        setDataChanged(true);
        return false;
    }
    Busy busy(this);
    QStringList missing;
    bool stored = false;
    guarded(m_decl.moduleName, procedure, [&] {
        stored = false;
        missing.clear();
        // Drops edits left pending in m_work before the boxes are copied, and before the test for
        // a current row below.
        m_work->cancelBatch();
        // No working row exists yet for these keys, so one is added. Its key columns are set by
        // hand here; the loop stops at the shorter of the two lists.
        if (!hasCurrentRow(m_work.get())) {
            const db::Params keys = newRowKeys();
            m_work->addNew();
            for (int i = 0; i < m_decl.keyColumns.size() && i < static_cast<int>(keys.size()); ++i)
                m_work->setValue(m_decl.keyColumns.at(i), keys[static_cast<size_t>(i)]);
        }
        missing = copyNewValues(*m_page, *m_work);
        // One missing column stops the whole save before update(), so a row is not stored with
        // part of its values.
        if (!missing.isEmpty()) return;
        // Called after the boxes are copied and before update(), so that columns set in it go out
        // in the same write.
        beforeRowWrite(*m_work);
        m_work->update();
        db::Connection& conn = gAdoUtil().Conn();
        db::Transaction t(conn);
        m_work->updateBatch(&conn);
        t.commit();
        // Set after the commit, so a failure in the update or in the commit itself counts as not
        // stored.
        stored = true;
    });
    if (!stored) {
        // The pending row is given up, but the boxes are not refilled: the user keeps the typed
        // values and can try again.
        m_work->cancelBatch();
        if (!reportMissing(missing, QStringLiteral("cannot be saved; nothing was stored")))
            ui::msgBox(kNotSaved, ui::mb::Exclamation | ui::mb::OKOnly);
        setDataChanged(true);
        return false;
    }
    rowSaved();
    setDataChanged(false);
    RefreshNavigator();
    return true;
}

// Overwrites the working rows of the whole scope, not just the row on show, with those of the copy
// table.
bool ValuePairWindow::Restore() {
    if (ui::msgBox(QStringLiteral("Do you want to restore the original parameters?") + QStringLiteral("\r\n") +
                       QStringLiteral("If Yes, all user entered parameter information in the database will be "
                                      "overwritten!"),
                   ui::mb::Question | ui::mb::YesNo | ui::mb::AbandonNo, QStringLiteral("Forecasting")) != ui::Answer::Yes)
        return false;
    // Created after the question is answered, so the hourglass and the disabled window do not
    // cover the dialog.
    Busy busy(this);
    bool restored = false;
    bool noCopy = false;
    guarded(m_decl.moduleName, QStringLiteral("cmdRestore_Click"), [&] {
        restored = false;
        db::Connection& conn = gAdoUtil().Conn();
        db::Params params;
        const QString where = scopeWhere(params);
        // An empty filter means no scope. Leaving here keeps the DELETE below from being built
        // without a condition, and the user is told that nothing was restored.
        if (where.isEmpty()) return;
        // This test keeps working rows from being deleted when the copy has none to replace them.
        // Where restoreWithoutCopy() is true it is skipped, and an empty copy then leaves the
        // scope empty.
        if (!restoreWithoutCopy()) {
            const Variant n =
                conn.scalar(QStringLiteral("SELECT COUNT(*) FROM ") + m_decl.copyTable + QStringLiteral(" WHERE ") + where,
                            params);
            if (n.toDouble() < 1) {
                noCopy = true;
                return;
            }
        }
        // The working table's columns that the copy has too.
        db::Recordset work, copy;
        // "WHERE 0" matches no row; the two queries serve only to learn the column names.
        work.open(QStringLiteral("SELECT * FROM ") + m_decl.workTable + QStringLiteral(" WHERE 0"), conn);
        copy.open(QStringLiteral("SELECT * FROM ") + m_decl.copyTable + QStringLiteral(" WHERE 0"), conn);
        // With working columns A, B, C and copy columns A, C the list is "A, C". B is not named in
        // the INSERT, so the database fills it with its default.
        QStringList columns;
        for (int i = 0; i < work.fieldCount(); ++i)
            if (copy.hasField(work.fieldInfo(i).name)) columns << work.fieldInfo(i).name;
        const QString list = columns.join(QStringLiteral(", "));
        // Delete and insert share one transaction, so the rows are not left deleted without their
        // replacement. The delete must come first, or it would remove the rows just inserted.
        db::Transaction t(conn);
        conn.execute(QStringLiteral("DELETE FROM ") + m_decl.workTable + QStringLiteral(" WHERE ") + where, params);
        conn.execute(QStringLiteral("INSERT INTO ") + m_decl.workTable + QStringLiteral(" (") + list +
                         QStringLiteral(") SELECT ") + list + QStringLiteral(" FROM ") + m_decl.copyTable +
                         QStringLiteral(" WHERE ") + where,
                     params);
        t.commit();
        restored = true;
    });
    if (noCopy) {
        ui::msgBox(QStringLiteral("No original values are available. Nothing has been restored."),
                   ui::mb::Information | ui::mb::OKOnly);
        return false;
    }
    if (!restored) {
        ui::msgBox(QStringLiteral("The original values have not been restored."), ui::mb::Exclamation | ui::mb::OKOnly);
        return false;
    }
    // The rows behind m_scope have been replaced, so the list is read again; the window returns to
    // the first row, not to the one shown before.
    guarded(m_decl.moduleName, QStringLiteral("cmdRestore_Click"),
            [&] { m_scope = readScope(gAdoUtil().Conn()); });
    if (hasCurrent()) m_scope->moveFirst();
    showCurrent(QStringLiteral("cmdRestore_Click"));
    return true;
}

// Puts back the values as last read or saved, without going to the database. The original-value
// boxes are closed and need no refill; with m_work null the new values show 0.
void ValuePairWindow::Cancel() {
    Busy busy(this);
    guarded(m_decl.moduleName, QStringLiteral("cmdCancel_Click"), [&] {
        if (m_work) m_work->cancelBatch();
        fillColumn(*m_page, m_work.get(), false);
    });
    setDataChanged(false);
    RefreshNavigator();
}

void ValuePairWindow::Help() {
    guarded(m_decl.moduleName, QStringLiteral("mnuHelp_Help_Click"), [&] {
        if (!m_decl.helpTopics.empty()) ShowHelpSecondary(1, m_decl.helpTopics.front());
    });
}

void ValuePairWindow::MoveTo(int where) {
    if (!hasCurrent()) return;
    static const char* const names[] = {"cmdMoveFirst_Click", "cmdMovePrevious_Click", "cmdMoveNext_Click",
                                        "cmdMoveLast_Click"};
    // The clamp keeps the index within the four names; the switch below likewise treats other
    // numbers as "last".
    const QString proc = QString::fromLatin1(names[std::clamp(where, 0, 3)]);
    bool moved = false;
    guarded(m_decl.moduleName, proc, [&] {
        moved = false;
        const long pos = m_scope->absolutePosition();
        const long count = m_scope->recordCount();
        long target = pos;
        // At row 5 of 5, next gives min(5, 6) = 5, and at row 1 previous gives max(1, 0) = 1, so
        // the position stays within the list.
        switch (where) {
        case 0: target = 1; break;
        case 1: target = std::max(1L, pos - 1); break;
        case 2: target = std::min(count, pos + 1); break;
        default: target = count; break;
        }
        m_scope->setAbsolutePosition(target);
        moved = true;
    });
    // Moving changes the position in m_scope only; showCurrent then reads the two table rows for
    // the new keys.
    if (moved) showCurrent(proc);
}

void ValuePairWindow::EnableMoveButtons(bool enabled) {
    // The null test covers a window built without the navigator, where these buttons are not
    // created.
    for (QToolButton* b : {cmdMoveFirst, cmdMovePrevious, cmdMoveNext, cmdMoveLast})
        if (b) b->setEnabled(enabled);
}

void ValuePairWindow::RefreshNavigator() {
    // Text2 exists only in the navigator form, so this return must come before its first use.
    if (!m_decl.navigator) return;
    QAction* save = action(QStringLiteral("mnuFile_Save"));
    Text2->setText(positionText());
    if (!hasCurrent()) {
        EnableMoveButtons(false);
        cmdCancel->setEnabled(false);
        cmdRecalculate->setEnabled(false);
        if (save) save->setEnabled(false);
        return;
    }
    cmdCancel->setEnabled(true);
    cmdRecalculate->setEnabled(true);
    if (save) save->setEnabled(true);
    const long pos = m_scope->absolutePosition();
    const long count = m_scope->recordCount();
    // Unsaved values or a single row leave nowhere to go. Otherwise the position decides: at row 1
    // of 3, first and previous are off, next and last are on.
    if (dataChanged() || count <= 1) {
        EnableMoveButtons(false);
        return;
    }
    cmdMoveFirst->setEnabled(pos > 1);
    cmdMovePrevious->setEnabled(pos > 1);
    cmdMoveNext->setEnabled(pos < count);
    cmdMoveLast->setEnabled(pos < count);
}

// Goes through close(), so leaving the dialog this way also meets the question in closeEvent.
void ValuePairWindow::reject() { close(); }

void ValuePairWindow::closeEvent(QCloseEvent* e) {
    if (dataChanged() && !m_closedOnLoad) {
        const ui::Answer a = ui::msgBox(QStringLiteral("Do you want to save the data?"),
                                        ui::mb::Question | ui::mb::YesNo | ui::mb::AbandonNo, QStringLiteral("Save Data?"));
        // Yes closes the window only if Save succeeds. Any other answer discards the typed values.
        if (a == ui::Answer::Yes && !Save(QStringLiteral("Form_QueryUnload"))) {
            e->ignore();   // the failure has been reported; the typed values stay
            return;
        }
    }
    // With the mark cleared, a further close event does not ask again.
    setDataChanged(false);
    e->accept();
}

}  // namespace pd::params
