#include "entry_screen_services/FormWindow.h"

#include "entry_screen_services/BoxAnswers.h"
#include "entry_screen_services/CertKeys.h"
#include "entry_screen_services/FormChange.h"
#include "entry_screen_services/FormOpenClose.h"
#include "entry_screen_services/FormStatus.h"
#include "entry_screen_services/FormTables.h"
#include "entry_screen_services/FormValueRules.h"
#include "entry_screen_services/KeyClauses.h"
#include "entry_screen_services/SaveCalculation.h"
#include "entry_screen_services/SplitAndUpdateTable.h"
#include "entry_screen_services/frmFormNote.h"
#include "foundation/ErrHandler.h"
#include "foundation/Globals.h"
#include "foundation/frmStatus.h"
#include "foundation/HelpAccess.h"
#include "foundation/Utilities.h"
#include "foundation/clsGlobalParam.h"
#include "foundation/clsMyAdoUtils.h"
#include "platform/ui/EventLoops.h"
#include "printing/PrintQueries.h"
#include "platform/runtime/VbError.h"
#include "platform/ui/InputBlock.h"
#include "platform/ui/MsgBox.h"
#include "platform/ui/NumericBox.h"

#include <QAction>
#include <QHash>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QLabel>
#include <QVBoxLayout>
#include <QFont>
#include <QHBoxLayout>
#include <QLayout>
#include <QMenu>
#include <QMenuBar>
#include <QPrinter>
#include <QPushButton>
#include <QPointer>
#include <QRegularExpression>
#include <QLineEdit>
#include <QStyle>
#include <optional>

namespace pd {

namespace {

const QString kModMain = QStringLiteral("modMain");

std::int16_t rowCount(const db::Recordset& rs) {
    const long n = rs.recordCount();
    if (n > 32767) throw VbError(err::Overflow, QStringLiteral("Overflow"));
    return static_cast<std::int16_t>(std::max(0L, n));
}

// While an action runs the window takes no input and the pointer is the
// hourglass.
using Busy = ui::InputBlock;

const QString kNotSaved = QStringLiteral("The data has not been saved.");

}  // namespace

// ---- The window -------------------------------------------------------------

FormWindow::FormWindow(FormWindowDecl decl, QWidget* parent)
    : EntryScreen(parent),
      m_decl(std::move(decl)),
      // A form that its window checks at every save: the list of such forms
      // is the one the export reads too.
      m_checkedAtSave(formstatus::checkStepOf(m_decl.table) == formstatus::CheckStep::Save),
      m_open(std::make_unique<formchange::OpenForm>(this, [this] { rowsChangedElsewhere(); })) {
    setObjectName(m_decl.moduleName);
    setAttribute(Qt::WA_DeleteOnClose, false);
    resize(m_decl.sizePx);
    buildMenus();
    buildButtons();
    if (m_decl.severalRows) {
        buildNavigator();
        connect(this, &EntryScreen::DataChanged, this, &FormWindow::pageChanged);
    }
    if (hasKinds()) buildKindChooser();
}

FormWindow::~FormWindow() = default;

QAction* FormWindow::addItem(QMenu* menu, const QString& name, const QString& caption, const QKeySequence& key) {
    QAction* a = menu->addAction(caption);
    a->setObjectName(name);
    if (!key.isEmpty()) a->setShortcut(key);
    return a;
}

QAction* FormWindow::action(const QString& objectName) const {
    return menuBar ? menuBar->findChild<QAction*>(objectName) : nullptr;
}

void FormWindow::buildMenus() {
    menuBar = new QMenuBar(this);
    menuBar->setObjectName(QStringLiteral("menuBar"));
    menuBar->setNativeMenuBar(false);
    layout()->setMenuBar(menuBar);

    QMenu* file = menuBar->addMenu(QStringLiteral("&File"));
    file->setObjectName(QStringLiteral("mnuFile"));
    connect(addItem(file, QStringLiteral("mnuFile_Save"), QStringLiteral("&Save"), QKeySequence(QStringLiteral("Ctrl+S"))),
            &QAction::triggered, this, &FormWindow::mnuFile_Save_Click);
    connect(addItem(file, QStringLiteral("mnuFile_SaveAndCheck"), QStringLiteral("Chec&k/Save"),
                    QKeySequence(QStringLiteral("Ctrl+K"))),
            &QAction::triggered, this, &FormWindow::mnuFile_SaveAndCheck_Click);
    // The ASCII items have no action in a form window; they stay hidden.
    QAction* sep0 = file->addSeparator();
    sep0->setObjectName(QStringLiteral("mnuSep0"));
    sep0->setVisible(false);
    addItem(file, QStringLiteral("mnuFile_ImportAscii"), QStringLiteral("&Import ASCII"),
            QKeySequence(QStringLiteral("Ctrl+I")))->setVisible(false);
    addItem(file, QStringLiteral("mnuFile_ExportAscii"), QStringLiteral("Expor&t ASCII"),
            QKeySequence(QStringLiteral("Ctrl+T")))->setVisible(false);
    file->addSeparator()->setObjectName(QStringLiteral("mnuSep1"));
    QAction* print =
        addItem(file, QStringLiteral("mnuFile_Print"), QStringLiteral("&Print"), QKeySequence(QStringLiteral("Ctrl+P")));
    connect(print, &QAction::triggered, this, &FormWindow::mnuFile_Print_Click);
    // No second print can start while one runs.
    print->setEnabled(!printing::printRunning());
    connect(&printing::PrintActivity::instance(), &printing::PrintActivity::runningChanged, print,
            [print](bool running) { print->setEnabled(!running); });
    connect(addItem(file, QStringLiteral("mnuPrinterSetup"), QStringLiteral("Printer Set&up"),
                    QKeySequence(QStringLiteral("Ctrl+U"))),
            &QAction::triggered, this, &FormWindow::mnuPrinterSetup_Click);
    file->addSeparator()->setObjectName(QStringLiteral("mnuSep2"));
    connect(addItem(file, QStringLiteral("mnuFile_Close"), QStringLiteral("Clos&e"), QKeySequence(QStringLiteral("Ctrl+E"))),
            &QAction::triggered, this, &FormWindow::cmdClose_Click);

    QMenu* note = menuBar->addMenu(QStringLiteral("&Note"));
    note->setObjectName(QStringLiteral("mnuNote"));
    connect(addItem(note, QStringLiteral("mnuNote_Add"), QStringLiteral("Add &Note"), QKeySequence(QStringLiteral("Ctrl+N"))),
            &QAction::triggered, this, &FormWindow::mnuNote_Add_Click);

    QMenu* help = menuBar->addMenu(QStringLiteral("&Help"));
    help->setObjectName(QStringLiteral("mnuHelp"));
    connect(addItem(help, QStringLiteral("mnuHelp_Help"), QStringLiteral("&Help"), QKeySequence(Qt::Key_F1)),
            &QAction::triggered, this, &FormWindow::mnuHelp_Help_Click);
}

void FormWindow::buildButtons() {
    // The button row keeps its size and order, centred at the bottom.
    picFormheader = new QWidget(this);
    picFormheader->setObjectName(QStringLiteral("picFormheader"));
    picControl = new QWidget(picFormheader);
    picControl->setObjectName(QStringLiteral("picControl"));
    auto* outer = new QHBoxLayout(picFormheader);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(picControl);
    auto* row = new QHBoxLayout(picControl);
    row->setContentsMargins(0, 4, 0, 0);
    row->setSpacing(7);

    QFont font(QStringLiteral("MS Sans Serif"));
    font.setPointSizeF(8.25);
    auto make = [&](QPushButton*& b, const char* name, const QString& caption) {
        b = new QPushButton(caption, picControl);
        b->setObjectName(QString::fromLatin1(name));
        b->setFont(font);
        b->setFixedSize(77, 21);   // 1152 x 312 twips
        b->setAutoDefault(false);
        row->addWidget(b);
    };
    make(cmdRecalculate, "cmdRecalculate", QStringLiteral("&Save"));
    make(cmdEditCheck, "cmdEditCheck", QStringLiteral("Chec&k/Save"));
    make(cmdDelete, "cmdDelete", QStringLiteral("&Delete"));
    make(cmdCancel, "cmdCancel", QStringLiteral("&Cancel"));
    make(cmdClose, "cmdClose", QStringLiteral("Clos&e"));
    cmdEditCheck->setVisible(m_decl.validated || m_checkedAtSave);
    greyCheckSave();

    commandArea()->addStretch(1);
    commandArea()->addWidget(picFormheader);
    commandArea()->addStretch(1);

    connect(cmdRecalculate, &QPushButton::clicked, this, &FormWindow::cmdRecalculate_Click);
    connect(cmdEditCheck, &QPushButton::clicked, this, &FormWindow::cmdEditCheck_Click);
    connect(cmdDelete, &QPushButton::clicked, this, &FormWindow::cmdDelete_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &FormWindow::cmdCancel_Click);
    connect(cmdClose, &QPushButton::clicked, this, &FormWindow::cmdClose_Click);
}

bool FormWindow::hasRow() const {
    return m_rs && m_rs->isOpen() && m_rs->recordCount() >= 1 && !m_rs->EOF() && !m_rs->BOF();
}

QString FormWindow::keyWhere(db::Params& params) const {
    params = {Variant(GParam.CountyID), Variant(GParam.DistrictID), Variant(GParam.ReportYear),
              Variant(GParam.ReportPeriod), Variant(GParam.SchoolId)};
    return QStringLiteral("COUNTY_ID = ? AND SCHOOL_DISTRICT_ID = ? AND FISCAL_YEAR = ? AND PERIOD_ID = ? "
                          "AND SCHOOL_ID = ?");
}

void FormWindow::setNewRowKeys(db::Recordset& rs) const {
    rs.setValue(QStringLiteral("COUNTY_ID"), Variant(GParam.CountyID));
    rs.setValue(QStringLiteral("SCHOOL_DISTRICT_ID"), Variant(GParam.DistrictID));
    rs.setValue(QStringLiteral("FISCAL_YEAR"), Variant(GParam.ReportYear));
    rs.setValue(QStringLiteral("PERIOD_ID"), Variant(GParam.ReportPeriod));
    rs.setValue(QStringLiteral("SCHOOL_ID"), Variant(static_cast<std::int32_t>(GParam.SchoolId)));
}

bool FormWindow::readRows(const QString& procedure) {
    db::RecordsetPtr rs = readStoredRows(procedure);
    if (!rs) return false;
    m_rs = std::move(rs);
    return true;
}

db::RecordsetPtr FormWindow::readStoredRows(const QString& procedure) {
    db::RecordsetPtr read;
    guarded(m_decl.moduleName, procedure, [&] {
        read.reset();
        requirePlainTableName(m_decl.table);
        db::Params params;
        QString where = keyWhere(params);
        if (hasKinds()) {
            requirePlainTableName(m_decl.kindColumn);
            where += QStringLiteral(" AND ") + m_decl.kindColumn + QStringLiteral(" = ?");
            params.push_back(Variant(m_kind));
        }
        auto rs = gAdoUtil().getNewRecordSet();
        rs->cursorType = db::CursorType::Static;
        rs->lockType = db::LockType::BatchOptimistic;
        const QString order = orderColumns();
        for (const QString& c : order.split(QLatin1Char(','), Qt::SkipEmptyParts)) requirePlainTableName(c.trimmed());
        rs->open(QStringLiteral("SELECT * FROM ") + m_decl.table + QStringLiteral(" WHERE ") + where +
                     (order.isEmpty() ? QString() : QStringLiteral(" ORDER BY ") + order),
                 gAdoUtil().Conn(), params);
        rs->disconnect();
        if (rs->recordCount() > 0) rs->moveFirst();
        read = std::move(rs);
    });
    return read;
}

bool FormWindow::holdsStoredRows(db::Recordset& stored) const {
    if (!m_rs || !m_rs->isOpen() || m_rs->hasPendingChanges()) return false;
    if (stored.recordCount() != m_rs->recordCount() || stored.fieldCount() != m_rs->fieldCount()) return false;
    if (stored.recordCount() <= 0) return true;
    // The window's set is walked on a copy: its current row stays.
    const std::unique_ptr<db::Recordset> held = m_rs->clone();
    held->moveFirst();
    for (stored.moveFirst(); !stored.EOF(); stored.moveNext(), held->moveNext()) {
        if (held->EOF()) return false;
        for (int f = 0; f < stored.fieldCount(); ++f) {
            if (stored.fieldInfo(f).name.compare(held->fieldInfo(f).name, Qt::CaseInsensitive) != 0) return false;
            if (!stored.field(f).value().sameAs(held->field(f).value())) return false;
        }
    }
    return held->EOF();
}

void FormWindow::fillFromRows(FillReason reason) {
    if (hasRow()) {
        fillPages(*m_rs, false);
    } else {
        db::Recordset none;   // blanking reads no row
        fillPages(m_rs ? *m_rs : none, true);
    }
    rowsShown(reason);
    setDataChanged(false);
}

void FormWindow::revertRows() {
    if (!m_rs || !m_rs->isOpen()) return;
    try {
        if (m_rs->editMode() != db::EditMode::None) m_rs->cancelUpdate();
        m_rs->cancelBatch();
        if (m_rs->recordCount() > 0) m_rs->moveFirst();
    } catch (...) {
        // The rows are read again below when the set cannot be put back.
        readRows(QStringLiteral("revertRows"));
    }
}

long FormWindow::childRowCount() {
    const QStringList children = formtables::childTables(m_decl.table);
    if (children.isEmpty()) return 0;
    long n = -1;
    guarded(m_decl.moduleName, QStringLiteral("cmdDelete_Click"), [&] {
        n = 0;
        for (const QString& table : children) {
            requirePlainTableName(table);
            db::Params params;
            const QString where = keyWhere(params);
            const Variant v = gAdoUtil().Conn().scalar(
                QStringLiteral("SELECT COUNT(*) FROM ") + table + QStringLiteral(" WHERE ") + where, params);
            n += v.isNull() || v.isEmpty() ? 0 : v.toLong();
        }
    });
    return n;
}

void FormWindow::rowsChangedElsewhere() {
    if (m_closing || (hasKinds() && !m_rs)) return;   // closing, or no kind chosen: nothing shown
    Busy busy(this);
    if (dataChanged() || m_bNewRecord) {
        // A window opened over this one stored rows of the form (its child
        // rows, its status row) while the pages hold typing not saved: when
        // the rows the pages show are still as the window holds them, there
        // is nothing to show again and the typing stays, to be saved here.
        const db::RecordsetPtr stored = readStoredRows(QStringLiteral("Form_Activate"));
        if (stored && holdsStoredRows(*stored)) return;
    }
    // What is stored shows: the typing not saved was offered for saving
    // before the change (saveBeforeRowsChange).
    const long shownAt = hasRow() ? m_rs->absolutePosition() : 0;
    m_bNewRecord = false;
    readRows(QStringLiteral("Form_Activate"));
    if (shownAt > 0 && m_rs && m_rs->recordCount() >= shownAt) m_rs->setAbsolutePosition(shownAt);
    guarded(m_decl.moduleName, QStringLiteral("Form_Activate"), [&] {
        if (m_decl.severalRows || hasKinds()) showCurrentRow();
        else fillFromRows(FillReason::Load);
    });
}

void FormWindow::releaseRows() {
    if (m_rs && m_rs->isOpen()) m_rs->close();
    m_rs.reset();
}

void FormWindow::Form_Load() {
    Busy busy(this);
    guarded(m_decl.moduleName, QStringLiteral("Form_Load"), [&] {
        if (hasGlobalParam() && !keepOwnContext) {
            GParam = clsGlobalParam();
            gParam().CopyTo(GParam);
        }
        resize(m_decl.sizePx);
        if (formWindowHooks().setCheckTable) formWindowHooks().setCheckTable(GParam.formname);
        setWindowTitle(QStringList{GParam.FormDisplayName, GParam.FiscalYearText, GParam.PeriodText,
                                   GParam.CountyName, GParam.DistrictName}
                           .join(QStringLiteral(" \\ ")));
    });
    if (m_open) m_open->show(formstatus::keyOf(GParam));
    // A form of several kinds reads no row before a kind is chosen.
    if (hasKinds()) releaseRows();
    else readRows(QStringLiteral("Form_Load"));
    if (formWindowServices().closeWaitMessage) formWindowServices().closeWaitMessage();
    if (hasKinds()) {
        m_strMode.clear();
        showCurrentRow();
        return;
    }
    if (m_decl.severalRows) {
        m_strMode = hasRow() ? QString() : QStringLiteral("AddNew");
        showCurrentRow();
        return;
    }
    layoutPages();
    fillFromRows(FillReason::Load);
}

bool FormWindow::Save(const QString& procedure) { return saveForm(SaveKind::Save, procedure); }

bool FormWindow::CheckSave(const QString& procedure) {
    if (checkSaveGreyed()) return false;
    return saveForm(SaveKind::CheckSave, procedure);
}

bool FormWindow::checkSaveGreyed() const { return !m_decl.validated && m_checkedAtSave; }

// One Save or Check/Save: what it was asked, and what its latest try of the
// transaction found (a Retry of the Exception box tries again from the start).
struct FormWindow::SaveRun {
    SaveKind kind = SaveKind::Save;
    QString procedure;
    clsGlobalParam before;   // the context as the save found it
    long shownAt = 0;        // the row shown, to show again when nothing was stored
    SaveCalculation calculation = SaveCalculation::None;

    bool stored = false;
    bool calculationFailed = false;
    // The set was written inside a transaction that may have rolled back.
    bool rowsWritten = false;
    // The check's findings, shown once the check's rows and status are stored.
    std::function<void()> checkResult;
    // Why no check was recorded, said once the rows are stored; valueRefused:
    // it names a value of the rows that its column does not take.
    QString checkRefused;
    bool valueRefused = false;
    QList<QPair<QString, Variant>> savedKeys;   // the saved row's keys, to find it again
};

bool FormWindow::saveForm(SaveKind kind, const QString& procedure) {
    if (!m_rowChange && refuseUnreadBoxes()) return false;
    bool allowed = false;
    guarded(m_decl.moduleName, procedure, [&] { allowed = saveAllowed(kind == SaveKind::CheckSave); });
    if (!allowed) return false;
    Busy busy(this);
    SaveRun run;
    run.kind = kind;
    run.procedure = procedure;
    run.before = GParam;
    run.shownAt = hasRow() ? m_rs->absolutePosition() : 0;
    run.calculation = saveCalculationOf(m_decl);
    const bool ran = guarded(m_decl.moduleName, procedure, [&] { tryToStore(run); });
    if (!ran || !run.stored) return nothingStored(run);
    showSavedRows(run);
    return tellSaved(run);
}

bool FormWindow::refuseUnreadBoxes() {
    return EntryPage::refuseUnreadBoxes(pages(), [this](int page) { showPage(page); });
}

void FormWindow::tryToStore(SaveRun& run) {
    startTry(run);
    if (!putEntriesIntoRow()) return;   // a box failed and was reported: nothing is stored
    if (run.calculation == SaveCalculation::Server && !calculateOnServer(m_decl.table, *m_rs)) {
        run.calculationFailed = true;
        return;
    }
    // The engine computes from the stored row: its rows are keyed once it has.
    if (run.calculation != SaveCalculation::Engine) keyRows(run);
    const FormChangeResult result = applyFormChange(gAdoUtil().Conn(), GParam, saveChange(run));
    if (!result.stored) return;
    if (!result.valueRefusal.isEmpty()) {
        run.checkRefused = result.valueRefusal;
        run.valueRefused = true;
    }
    run.rowsWritten = false;
    // The set mirrors the stored row again.
    if (m_decl.wholeRowWrite && !m_decl.severalRows) readRows(run.procedure);
    run.stored = true;
}

void FormWindow::startTry(SaveRun& run) {
    GParam = run.before;
    run.stored = false;
    run.calculationFailed = false;
    run.checkResult = nullptr;
    run.checkRefused.clear();
    run.valueRefused = false;
    run.savedKeys.clear();
    if (run.rowsWritten) {
        readRows(run.procedure);
        run.rowsWritten = false;
    }
    if (!m_rs || !m_rs->isOpen())
        throw VbError(3704, QStringLiteral("Operation is not allowed when the object is closed."));
}

bool FormWindow::putEntriesIntoRow() {
    // A new row gets its keys from the context.
    if (m_decl.severalRows ? m_bNewRecord : !hasRow()) {
        m_rs->addNew();
        setNewRowKeys(*m_rs);
        if (hasKinds()) m_rs->setValue(m_decl.kindColumn, Variant(m_kind));
    } else if (!hasRow()) {
        throw VbError(err::NoCurrentRecord, QStringLiteral("There is no record to save."));
    }
    if (m_rowChange) {
        m_rowChange(*m_rs);
    } else {
        if (!writePages(*m_rs)) return false;
        writeRowExtras(*m_rs);
    }
    if (m_rs->editMode() != db::EditMode::None) m_rs->update();
    return true;
}

void FormWindow::keyRows(SaveRun& run) {
    // The record keys, in memory. With several rows the calculation may have
    // changed every row: every row is keyed, and the saved row's sort keys
    // are kept to find it again.
    if (!m_decl.severalRows) {
        certkey::setKeys(m_decl.table, *m_rs, true);
        return;
    }
    const long at = m_rs->absolutePosition();
    certkey::setKeys(m_decl.table, *m_rs, false);
    m_rs->setAbsolutePosition(at);
    for (const QString& c : sortColumns(GetSortOrder(GParam, m_decl.table)).split(u',', Qt::SkipEmptyParts))
        run.savedKeys.append({c.trimmed(), m_rs->value(c.trimmed())});
    if (hasKinds()) run.savedKeys.append({m_decl.kindColumn, m_rs->value(m_decl.kindColumn)});
}

bool FormWindow::recordsCheck(SaveKind kind) const {
    // A form is recorded as checked only while every stored value of its
    // rows is one its column takes (the change's rule).
    return kind == SaveKind::CheckSave ? m_decl.tableDriven || m_decl.validated : m_checkedAtSave;
}

FormChange FormWindow::saveChange(SaveRun& run) {
    FormChange change = formChange();
    change.step = run.kind == SaveKind::CheckSave ? formstatus::CheckStep::CheckSave : formstatus::CheckStep::Save;
    change.recorded = recordsCheck(run.kind) ? FormChange::Recorded::Checked : FormChange::Recorded::Unchecked;
    if (run.kind == SaveKind::CheckSave)
        change.check = [this, &run](db::Connection& conn, clsGlobalParam& probe) { return checkInSave(run, conn, probe); };
    change.writeRows = [this, &run](db::Connection& conn) { return writeInSave(run, conn); };
    return change;
}

bool FormWindow::checkInSave(SaveRun& run, db::Connection& conn, clsGlobalParam& probe) {
    run.checkRefused = checkRefusal(conn);
    // The table-driven engine checks once the rows are committed.
    if (!run.checkRefused.isEmpty() || m_decl.tableDriven || !m_decl.validated || !formWindowServices().validate)
        return false;
    // Its findings go into the error log on this transaction.
    run.checkResult = formWindowServices().validate(m_decl.table, *m_rs, probe, validationParams());
    return true;
}

bool FormWindow::writeInSave(SaveRun& run, db::Connection& conn) {
    run.rowsWritten = true;
    if (run.calculation == SaveCalculation::Engine && !computeWithEngine(run, conn)) return false;
    saveStatements(conn);
    try {
        if (m_decl.wholeRowWrite && !m_decl.severalRows) SplitAndUpdateTable(conn, m_decl.table, *m_rs, GParam);
        else m_rs->updateBatch(&conn);
    } catch (const VbError& e) {
        throw VbError(e.number(), QStringLiteral("The form's data could not be written: ") + e.description());
    }
    return true;
}

bool FormWindow::computeWithEngine(SaveRun& run, db::Connection& conn) {
    // The table-driven engine reads the cells it computes from the stored
    // row: the row is written first.
    m_rs->updateBatch(&conn);
    const auto& calculate = formWindowServices().engineCalculate;
    if (!calculate || !calculate(GParam, *m_rs)) {
        run.calculationFailed = true;
        return false;
    }
    if (m_rs->editMode() != db::EditMode::None) m_rs->update();
    keyRows(run);
    return true;
}

bool FormWindow::nothingStored(const SaveRun& run) {
    // The row set mirrors the database again, the pages keep what was typed,
    // and the window stays changed.
    GParam = run.before;
    if (run.rowsWritten) readRows(run.procedure);   // the rolled-back write left the set as written
    else revertRows();
    if (m_decl.severalRows && run.shownAt > 0 && m_rs && m_rs->recordCount() >= run.shownAt)
        m_rs->setAbsolutePosition(run.shownAt);
    if (run.calculationFailed)
        ui::msgBox(kNotSaved + QStringLiteral(" The form's totals could not be calculated."),
                   ui::mb::Exclamation | ui::mb::OKOnly);
    else
        ui::msgBox(kNotSaved, ui::mb::Exclamation | ui::mb::OKOnly);
    setDataChanged(true);
    if (m_decl.severalRows) pageChanged();
    return false;
}

void FormWindow::showSavedRows(const SaveRun& run) {
    if (!m_decl.severalRows) {
        if (!m_rowChange) fillFromRows(FillReason::Save);   // the computed values show
        return;
    }
    // The rows again in their order, on the row just saved.
    m_bNewRecord = false;
    readRows(run.procedure);
    if (m_rs && m_rs->recordCount() > 0) {
        for (m_rs->moveFirst(); !m_rs->EOF(); m_rs->moveNext()) {
            bool same = true;
            for (const auto& k : run.savedKeys)
                if (vb::compare(m_rs->value(k.first), k.second) != vb::CmpResult::Equal) same = false;
            if (same) break;
        }
        if (m_rs->EOF()) m_rs->moveFirst();
    }
    showCurrentRow();
}

bool FormWindow::tellSaved(const SaveRun& run) {
    if (run.checkResult) run.checkResult();
    if (!run.checkRefused.isEmpty()) {
        ui::msgBox(run.checkRefused, (run.valueRefused ? ui::mb::Exclamation : ui::mb::Information) | ui::mb::OKOnly);
        return true;
    }
    if (run.kind == SaveKind::CheckSave && m_decl.tableDriven) return engineCheck(run.procedure);
    return true;
}

FormChange FormWindow::formChange() {
    FormChange change;
    change.table = m_decl.table;
    change.origin = this;
    change.rowsWhere = keyWhere(change.rowsParams);
    change.childTables = formtables::childTables(m_decl.table);
    change.rowsOfAnotherForm = m_decl.partOfAnotherForm;
    change.rowWords = formKindWords(m_decl);
    change.certificate = [this](db::Connection& conn, clsGlobalParam& ctx) { return storedCertificate(conn, ctx); };
    return change;
}

std::int32_t FormWindow::storedCertificate(db::Connection& conn, clsGlobalParam& ctx) {
    // The rows of every kind as stored, in the key order (then by kind).
    requirePlainTableName(m_decl.table);
    db::Params params;
    const QString where = keyWhere(params);
    QString order = GetSortOrder(ctx, m_decl.table);
    if (m_decl.certKey) {
        const QString columns = orderColumns();
        order = columns.isEmpty() ? order : QStringLiteral(" ORDER BY ") + columns;
    } else if (hasKinds()) {
        requirePlainTableName(m_decl.kindColumn);
        order += (order.isEmpty() ? QStringLiteral(" Order by ") : QStringLiteral(", ")) + m_decl.kindColumn;
    }
    db::Recordset rows;
    rows.cursorType = db::CursorType::Static;
    rows.lockType = db::LockType::BatchOptimistic;
    rows.open(QStringLiteral("SELECT * FROM ") + m_decl.table + QStringLiteral(" WHERE ") + where + order, conn, params);
    rows.disconnect();
    if (m_decl.certKey) return m_decl.certKey(ctx, rows);
    // A row of another kind may come without its key: every row is keyed
    // from its columns, as a save keys the rows it shows.
    if (hasKinds() && rows.recordCount() > 0 && rows.hasField(QStringLiteral("CERT_KEY")))
        certkey::setKeys(m_decl.table, rows, false);
    ctx.NumRecord = rowCount(rows);
    return rows.recordCount() > 0 ? certkey::groupKey(rows, order) : 0;
}

bool FormWindow::engineCheck(const QString& procedure) {
    const auto& check = formWindowServices().engineCheck;
    Busy busy(this);
    std::function<void()> checkResult;   // shown once the counts are stored
    bool ran = false;
    bool stored = false;
    const clsGlobalParam before = GParam;
    // The engine checks the stored rows and logs its findings in the
    // change's transaction; the counts and the check date go into the status
    // row. A failure leaves the form as the save stored it (saved, not
    // checked) and says so.
    guarded(m_decl.moduleName, procedure, [&] {
        GParam = before;
        ran = false;
        checkResult = nullptr;
        FormChange change = formChange();
        change.recorded = FormChange::Recorded::Checked;
        change.step = formstatus::CheckStep::CheckSave;
        change.check = [&](db::Connection&, clsGlobalParam& probe) {
            ran = check && check(probe, QStringLiteral("frm") + m_decl.table, checkResult);
            if (ran) probe.EditCheckDate = probe.LastModifiedDate;
            return ran;
        };
        stored = applyFormChange(gAdoUtil().Conn(), GParam, change).checked;
    });
    if (!ran) {
        GParam = before;
        ui::msgBox(QStringLiteral("The data was saved, but the edit check did not run."),
                   ui::mb::Exclamation | ui::mb::OKOnly);
        return false;
    }
    if (!stored) {
        GParam = before;
        ui::msgBox(QStringLiteral("The result of the edit check could not be recorded."),
                   ui::mb::Exclamation | ui::mb::OKOnly);
    }
    if (checkResult) checkResult();
    return stored;
}

bool FormWindow::storeRowChange(const QString& procedure, const std::function<void(db::Recordset&)>& change) {
    if (!hasRow()) return false;
    const bool changed = dataChanged();
    m_rowChange = change;
    const bool stored = saveForm(SaveKind::Save, procedure);
    m_rowChange = nullptr;
    setDataChanged(changed || !stored);
    return stored;
}

bool FormWindow::Delete() {
    const QString proc = QStringLiteral("cmdDelete_Click");
    if (m_bNewRecord) return false;   // the row shown is not stored yet: Cancel drops it
    if (!hasRow()) {
        ui::msgBox(QStringLiteral("No record(s) to delete"), ui::mb::Information | ui::mb::OKOnly);
        return false;
    }
    // The child rows go with the form's row; the question says so.
    const long children = childRowCount();
    if (children < 0) return false;   // the look-up failed and was reported
    const QString question = children > 0 ? m_decl.childDeleteQuestion : QStringLiteral("Do you really want to delete?");
    if (ui::msgBox(question, ui::mb::Question | ui::mb::YesNo | ui::mb::AbandonNo, QStringLiteral("Delete?")) != ui::Answer::Yes)
        return false;

    Busy busy(this);
    bool deleted = false;
    bool stored = false;
    const bool ran = guarded(m_decl.moduleName, proc, [&] {
        stored = false;
        if (!deleted) {
            m_rs->deleteRecord();
            deleted = true;
        }
        clsGlobalParam status = GParam;
        FormChange change = formChange();
        // A Delete runs no check: the form is to be checked again.
        change.recorded = FormChange::Recorded::Deleted;
        change.writeRows = [&](db::Connection& conn) {
            // The child rows go with the form's row.
            for (const QString& table : change.childTables) {
                requirePlainTableName(table);
                db::Params params;
                const QString where = keyWhere(params);
                conn.execute(QStringLiteral("DELETE FROM ") + table + QStringLiteral(" WHERE ") + where, params);
            }
            deleteStatements(conn);
            m_rs->updateBatch(&conn);
            return true;
        };
        applyFormChange(gAdoUtil().Conn(), status, change);
        if (status.NumRecord > 0 || m_decl.partOfAnotherForm) GParam = status;
        stored = true;
    });
    if (!ran || !stored) {
        if (deleted) revertRows();
        ui::msgBox(QStringLiteral("The data has not been deleted."), ui::mb::Exclamation | ui::mb::OKOnly);
        return false;
    }
    readRows(proc);
    if (m_decl.severalRows) {
        showCurrentRow();
        if (!hasRow())
            ui::msgBox(QStringLiteral("Click Add New to add a new record"), ui::mb::Information | ui::mb::OKOnly);
        return true;
    }
    fillFromRows(FillReason::Delete);
    return true;
}

void FormWindow::Cancel() {
    if (m_decl.severalRows) {
        {
            Busy busy(this);
            // The shown row again as it was stored; a new row is dropped.
            m_bNewRecord = false;
            guarded(m_decl.moduleName, QStringLiteral("cmdCancel_Click"), [&] { showCurrentRow(); });
        }
        if (!hasRow())
            ui::msgBox(QStringLiteral("Click Add New to add a new record"), ui::mb::Information | ui::mb::OKOnly);
        return;
    }
    Busy busy(this);
    guarded(m_decl.moduleName, QStringLiteral("cmdCancel_Click"), [&] {
        // The values of the last load or save; the database is not read.
        if (m_rs && m_rs->isOpen() && m_rs->recordCount() > 0 && (m_rs->EOF() || m_rs->BOF())) m_rs->moveFirst();
        fillFromRows(FillReason::Cancel);
    });
    setDataChanged(false);
}

void FormWindow::Print() { PrintForm(false, QStringLiteral("mnuFile_Print_Click")); }

void FormWindow::PrintForm(bool summary, const QString& procedure) {
    if (printing::printRunning()) return;   // the command is disabled meanwhile
    guarded(m_decl.moduleName, procedure, [&] {
        if (dataChanged() || m_bNewRecord) {
            ui::msgBox(QStringLiteral("Current record not saved and cannot be printed"),
                       ui::mb::Information | ui::mb::OKOnly);
            return;
        }
        db::Connection& conn = gAdoUtil().Conn();
        const QString sql = QStringLiteral("SELECT LAST_MODIFIED_DATE FROM LEA_FORMS_STATUS") + formstatus::statusKeyWhere();
        const Variant saved = conn.scalar(sql, conn.byName(sql, formstatus::statusKeyParams(GParam)));
        if (saved.isEmpty() || saved.isNull()) {
            ui::msgBox(QStringLiteral("No records to print"), ui::mb::Information | ui::mb::OKOnly);
            return;
        }
        QString table = m_decl.table;
        mPrintForm(GParam, table, summary);
    });
}

void FormWindow::PrinterSetup() {
    guarded(m_decl.moduleName, QStringLiteral("mnuPrinterSetup_Click"), [&] {
        if (formWindowServices().printerSetup) formWindowServices().printerSetup();
    });
}

void FormWindow::Help() {
    guarded(m_decl.moduleName, QStringLiteral("mnuHelp_Help_Click"), [&] {
        const int index = ctlTabCombo1->CurrentIndex();
        if (index >= 1 && index <= static_cast<int>(m_decl.helpTopics.size()))
            ShowHelpSecondary(1, m_decl.helpTopics[static_cast<size_t>(index - 1)]);
    });
}

void FormWindow::Note() {
    guarded(m_decl.moduleName, QStringLiteral("mnuNote_Add_Click"), [&] { ShowFormNote(GParam); });
    Form_Activate();   // the window is active again
}

std::function<void(FormWindow&)>& FormWindow::headlessHook() {
    static std::function<void(FormWindow&)> hook;
    return hook;
}

void FormWindow::showModal() {
    if (ui::MsgBoxScript::headless()) {
        show();
        if (headlessHook()) headlessHook()(*this);
        return;
    }
    ui::execWaiting(*this);
}

void FormWindow::reject() { close(); }

void FormWindow::closeEvent(QCloseEvent* e) {
    if (m_closing) {
        e->accept();
        return;
    }
    if (dataChanged()) {
        // Nobody there: the window closes with the typing not saved.
        const ui::Answer a = ui::msgBox(QStringLiteral("Do you want to save the data?"),
                                        ui::mb::Question | ui::mb::YesNoCancel | ui::mb::AbandonNo,
                                        QStringLiteral("Save Data?"));
        if (a == ui::Answer::Cancel) {
            e->ignore();
            return;
        }
        if (a == ui::Answer::Yes && !Save(QStringLiteral("Form_QueryUnload"))) {
            e->ignore();   // the failure has been reported; the typed values stay
            return;
        }
    }
    m_closing = true;
    releaseRows();
    Time_Process();   // returns at once: nothing to wait for, nothing to repaint
    e->accept();
}

}  // namespace pd

// ---- Several rows ---------------------------------------------------------------

namespace pd {

void FormWindow::buildNavigator() {
    // Move First, Move Previous, the "n of m" box, Move Next, Move Last, Add
    // New and Delete, left of the command buttons.
    auto* row = static_cast<QHBoxLayout*>(picControl->layout());
    QFont small(QStringLiteral("MS Sans Serif"));
    small.setPointSizeF(7);
    small.setBold(true);
    int at = 0;
    auto move = [&](QPushButton*& b, const char* name, QStyle::StandardPixmap icon, const QString& tip) {
        b = new QPushButton(picControl);
        b->setObjectName(QString::fromLatin1(name));
        b->setIcon(style()->standardIcon(icon));
        b->setIconSize(QSize(12, 12));
        b->setToolTip(tip);
        b->setFixedSize(25, 17);   // 375 x 255 twips
        b->setAutoDefault(false);
        row->insertWidget(at++, b);
    };
    move(cmdMoveFirst, "cmdMoveFirst", QStyle::SP_MediaSkipBackward, QStringLiteral("Move First"));
    move(cmdMovePrevious, "cmdMovePrevious", QStyle::SP_MediaSeekBackward, QStringLiteral("Move Previous"));
    Text2 = new QLineEdit(picControl);
    Text2->setObjectName(QStringLiteral("Text2"));
    Text2->setReadOnly(true);
    Text2->setFocusPolicy(Qt::NoFocus);
    Text2->setAlignment(Qt::AlignCenter);
    Text2->setFixedSize(60, 19);
    row->insertWidget(at++, Text2);
    move(cmdMoveNext, "cmdMoveNext", QStyle::SP_MediaSeekForward, QStringLiteral("Move Next"));
    move(cmdMoveLast, "cmdMoveLast", QStyle::SP_MediaSkipForward, QStringLiteral("Move Last"));
    auto small_button = [&](QPushButton* b, const QString& tip) {
        b->setFont(small);
        b->setToolTip(tip);
        b->setFixedSize(49, 17);   // 735 x 255 twips
        row->insertWidget(at++, b);
    };
    cmdAddNew = new QPushButton(QStringLiteral("Add New"), picControl);
    cmdAddNew->setObjectName(QStringLiteral("cmdAddNew"));
    cmdAddNew->setAutoDefault(false);
    small_button(cmdAddNew, QStringLiteral("Add New Record"));
    row->removeWidget(cmdDelete);
    small_button(cmdDelete, QStringLiteral("Delete Current Record"));
    row->insertSpacing(at++, 16);

    connect(cmdMoveFirst, &QPushButton::clicked, this, &FormWindow::cmdMoveFirst_Click);
    connect(cmdMovePrevious, &QPushButton::clicked, this, &FormWindow::cmdMovePrevious_Click);
    connect(cmdMoveNext, &QPushButton::clicked, this, &FormWindow::cmdMoveNext_Click);
    connect(cmdMoveLast, &QPushButton::clicked, this, &FormWindow::cmdMoveLast_Click);
    connect(cmdAddNew, &QPushButton::clicked, this, &FormWindow::cmdAddNew_Click);
}

QString FormWindow::orderColumns() const {
    if (!m_decl.rowOrder.isEmpty()) return m_decl.rowOrder;
    return m_decl.severalRows ? sortColumns(GetSortOrder(GParam, m_decl.table)) : QString();
}

void FormWindow::showCurrentRow() {
    // The row into the pages (the copy marks the pages changed: the mark is
    // cleared after it), or blank and closed pages without a row.
    if (hasRow()) {
        enablePages(true);
        fillPages(*m_rs, false);
    } else {
        db::Recordset none;
        fillPages(m_rs ? *m_rs : none, true);
        enablePages(false);
    }
    rowShown();
    setDataChanged(false);
    RefreshNavigator();
}

void FormWindow::pageChanged() {
    if (!m_decl.severalRows) return;
    if (cboKind) cboKind->setEnabled(false);
    if (m_decl.movesWhileChanged) return;
    EnableMoveButtons(false);
    cmdAddNew->setEnabled(false);
    cmdDelete->setEnabled(false);
}

void FormWindow::greyCheckSave() {
    if (!checkSaveGreyed()) return;
    cmdEditCheck->setEnabled(false);
    if (QAction* a = action(QStringLiteral("mnuFile_SaveAndCheck"))) a->setEnabled(false);
}

void FormWindow::EnableMoveButtons(bool enabled) {
    if (!cmdMoveFirst) return;
    for (QPushButton* b : {cmdMoveFirst, cmdMoveLast, cmdMovePrevious, cmdMoveNext}) b->setEnabled(enabled);
}

void FormWindow::RefreshNavigator() {
    if (!m_decl.severalRows) return;
    auto commands = [&](bool on) {
        for (QPushButton* b : {cmdDelete, cmdCancel, cmdRecalculate, cmdEditCheck}) b->setEnabled(on);
        for (const char* item : {"mnuFile_SaveAndCheck", "mnuFile_Save"})
            if (QAction* a = action(QString::fromLatin1(item))) a->setEnabled(on);
        greyCheckSave();
    };
    if (cboKind) cboKind->setEnabled(true);
    if (hasKinds() && !m_rs) {
        // No kind chosen yet: only the chooser and Close.
        EnableMoveButtons(false);
        cmdAddNew->setEnabled(false);
        commands(false);
        return;
    }
    cmdAddNew->setEnabled(true);
    if (!hasRow()) {
        Text2->setText(QStringLiteral(" 0 of 0 "));
        EnableMoveButtons(false);
        commands(false);
        return;
    }
    const long pos = m_rs->absolutePosition();
    const long count = m_rs->recordCount();
    Text2->setText(QStringLiteral("%1 of %2").arg(pos).arg(count));
    commands(true);
    auto set = [&](bool back, bool forward) {
        cmdMoveFirst->setEnabled(back);
        cmdMovePrevious->setEnabled(back);
        cmdMoveNext->setEnabled(forward);
        cmdMoveLast->setEnabled(forward);
    };
    if (count == 1 && pos == 1) set(false, false);
    else if (pos == 1) set(false, true);
    else if (pos == count) set(true, false);
    else if (count > 1 && pos > 1) set(true, true);
}

bool FormWindow::leaveShownRow(const QString& procedure) {
    if (!dataChanged() && !m_bNewRecord) return true;
    if (dataChanged()) {
        const ui::Answer a = ui::msgBox(QStringLiteral("Do you want to save the data?"),
                                        ui::mb::Question | ui::mb::YesNoCancel | ui::mb::AbandonCancel,
                                        QStringLiteral("Save Data?"));
        if (a == ui::Answer::Cancel) return false;
        if (a == ui::Answer::Yes) return Save(procedure);   // a refused or failed save keeps the row shown
    }
    // The changes are dropped, and with them a row added and not yet saved.
    m_bNewRecord = false;
    setDataChanged(false);
    return true;
}

void FormWindow::MoveTo(Move where) {
    if (!hasRow()) return;
    if (!leaveShownRow(QStringLiteral("cmdMove_Click"))) return;
    if (!hasRow()) return;
    guarded(m_decl.moduleName, QStringLiteral("cmdMove_Click"), [&] {
        switch (where) {
        case Move::First: m_rs->moveFirst(); break;
        case Move::Previous: m_rs->movePrevious(); break;
        case Move::Next: m_rs->moveNext(); break;
        case Move::Last: m_rs->moveLast(); break;
        }
        // A button that would pass an end is off; a move past one anyway
        // stays on the end row.
        if (m_rs->BOF()) m_rs->moveFirst();
        if (m_rs->EOF()) m_rs->moveLast();
        showCurrentRow();
    });
}

void FormWindow::AddNew() {
    if (m_decl.movesWhileChanged && !leaveShownRow(QStringLiteral("cmdAddNew_Click"))) return;
    bool chosen = false;
    guarded(m_decl.moduleName, QStringLiteral("cmdAddNew_Click"), [&] {
        m_strMode.clear();
        m_bNewRecord = false;
        chosen = chooseNewRow();
    });
    if (!chosen) {
        if (!hasRow())
            ui::msgBox(QStringLiteral("Click Add New to add a new record"), ui::mb::Information | ui::mb::OKOnly);
        return;
    }
    guarded(m_decl.moduleName, QStringLiteral("cmdAddNew_Click"), [&] {
        m_bNewRecord = true;
        enablePages(true);
        db::Recordset none;
        fillPages(m_rs ? *m_rs : none, true);
        const long n = m_rs ? std::max(0L, m_rs->recordCount()) : 0;
        Text2->setText(QStringLiteral("%1 of %1").arg(n + 1));
        EnableMoveButtons(false);
        cmdAddNew->setEnabled(false);
        cmdDelete->setEnabled(false);
        for (QPushButton* b : {cmdCancel, cmdRecalculate, cmdEditCheck}) b->setEnabled(true);
        for (const char* item : {"mnuFile_SaveAndCheck", "mnuFile_Save"})
            if (QAction* a = action(QString::fromLatin1(item))) a->setEnabled(true);
        greyCheckSave();
        if (currentPageIndex() != 0) showPage(0);
        rowShown();
        setDataChanged(true);
    });
}

void FormWindow::Form_Activate() {
    if (!m_decl.severalRows || m_closing) return;
    if (m_strMode == QLatin1String("AddNew")) {
        ui::msgBox(QStringLiteral("Click Add New to add a new record"), ui::mb::Information | ui::mb::OKOnly);
        if (cmdAddNew) cmdAddNew->setFocus(Qt::OtherFocusReason);
    }
}

void FormWindow::showEvent(QShowEvent* e) {
    EntryScreen::showEvent(e);
    if (!m_shownOnce) {
        m_shownOnce = true;
        // Once the window is up: the family's reminder, then the notice of an
        // empty window, in one call so that the notice waits for the
        // reminder's answer instead of opening over it.
        QPointer<FormWindow> self(this);
        QMetaObject::invokeMethod(
            this,
            [self] {
                if (self) self->remindOnOpening();
                if (self && self->m_decl.severalRows) self->Form_Activate();
            },
            Qt::QueuedConnection);
    }
}

}  // namespace pd

// ---- Several kinds ----------------------------------------------------------------

namespace pd {

void FormWindow::buildKindChooser() {
    auto* row = new QHBoxLayout;
    row->setContentsMargins(0, 0, 0, 0);
    lblKind = new QLabel(m_decl.kindCaption, this);
    lblKind->setObjectName(QStringLiteral("lblCaption"));
    QFont bold = lblKind->font();
    bold.setBold(true);
    lblKind->setFont(bold);
    cboKind = new QComboBox(this);
    cboKind->setObjectName(m_decl.kindComboName.isEmpty() ? QStringLiteral("cboKind") : m_decl.kindComboName);
    for (const FormWindowDecl::RowKind& k : m_decl.kinds) cboKind->addItem(k.text, QVariant(int(k.value)));
    bindAnswers(cboKind, m_decl.kindColumn);
    cboKind->setCurrentIndex(-1);   // no kind at load
    cboKind->setMinimumWidth(153);  // 2295 twips
    row->addStretch(1);
    row->addWidget(lblKind);
    row->addWidget(cboKind);
    row->addStretch(1);
    static_cast<QVBoxLayout*>(layout())->insertLayout(0, row);
    connect(cboKind, &QComboBox::activated, this, &FormWindow::ChooseKind);
}

void FormWindow::ChooseKind(int index) {
    if (!hasKinds() || index < 0 || index >= static_cast<int>(m_decl.kinds.size())) return;
    if (cboKind && cboKind->currentIndex() != index) cboKind->setCurrentIndex(index);
    {
        Busy busy(this);
        // A row chosen with Add New for the kind shown before is dropped.
        m_bNewRecord = false;
        m_kind = m_decl.kinds[static_cast<size_t>(index)].value;
        readRows(QStringLiteral("cboKind_Click"));
        guarded(m_decl.moduleName, QStringLiteral("cboKind_Click"), [&] { showCurrentRow(); });
    }
    if (!hasRow())
        ui::msgBox(QStringLiteral("Click Add New to add a new record"), ui::mb::Information | ui::mb::OKOnly);
    guarded(m_decl.moduleName, QStringLiteral("cboKind_Click"), [&] { kindChosen(); });
}

}  // namespace pd
