#include "entry_screen_services/FormWindow.h"

#include "entry_screen_services/CertKeys.h"
#include "entry_screen_services/FormOpenClose.h"
#include "entry_screen_services/FormStatus.h"
#include "entry_screen_services/FormValueRules.h"
#include "entry_screen_services/KeyClauses.h"
#include "entry_screen_services/SplitAndUpdateTable.h"
#include "entry_screen_services/frmFormNote.h"
#include "foundation/ErrHandler.h"
#include "foundation/Globals.h"
#include "foundation/frmStatus.h"
#include "foundation/HelpAccess.h"
#include "foundation/Utilities.h"
#include "foundation/clsGlobalParam.h"
#include "foundation/clsMyAdoUtils.h"
#include "printing/PrintQueries.h"
#include "platform/runtime/VbError.h"
#include "platform/ui/InputBlock.h"
#include "platform/ui/MsgBox.h"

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

// The date and time at the whole second the status row keeps.
DateValue nowToTheSecond() {
    QDateTime t = vb::now().dateTime();
    t.setTime(QTime(t.time().hour(), t.time().minute(), t.time().second()));
    return DateValue::fromDateTime(t);
}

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

FormWindowServices& formWindowServices() {
    static FormWindowServices services;
    return services;
}

namespace {

// By upper-case table: the calculation, or the declaration that tells it.
QHash<QString, std::function<SaveCalculation()>>& saveCalculations() {
    static QHash<QString, std::function<SaveCalculation()>> byTable;
    return byTable;
}

}  // namespace

SaveCalculation saveCalculationOf(const FormWindowDecl& decl) {
    if (decl.tableDriven) return SaveCalculation::Engine;
    return decl.calculated ? SaveCalculation::Server : SaveCalculation::None;
}

void registerSaveCalculation(const QString& table, std::function<FormWindowDecl()> declaration) {
    saveCalculations().insert(table.toUpper(), [declaration = std::move(declaration)] {
        return saveCalculationOf(declaration());
    });
}

void registerSaveCalculation(const QString& table, SaveCalculation how) {
    saveCalculations().insert(table.toUpper(), [how] { return how; });
}

bool calculateOnServer(const QString& table, db::Recordset& rows) {
    const auto& calculate = formWindowServices().calculate;
    return calculate && calculate(table, rows);
}

std::optional<SaveCalculation> saveCalculationOf(const QString& table) {
    const auto known = saveCalculations().constFind(table.toUpper());
    if (known == saveCalculations().constEnd()) return std::nullopt;
    return (*known)();
}

// ---- Statements of the write path ---------------------------------------------

namespace formwindow {

void keepStoredCounts(db::Connection& conn, clsGlobalParam& ctx) {
    db::Recordset rs;
    rs.open(QStringLiteral("SELECT NUM_ERROR, NUM_WARNING FROM LEA_FORMS_STATUS WHERE FORM_NO = ? AND "
                           "COUNTY_ID = ? AND SCHOOL_DISTRICT_ID = ? AND SCHOOL_ID = ? AND PERIOD_ID = ? "
                           "AND FISCAL_YEAR = ?"),
            conn,
            {Variant(ctx.FormNo), Variant(ctx.CountyID), Variant(ctx.DistrictID), Variant(ctx.SchoolId),
             Variant(ctx.ReportPeriod), Variant(ctx.ReportYear)});
    if (rs.recordCount() == 0) return;
    rs.moveFirst();
    const Variant e = rs.value(QStringLiteral("NUM_ERROR"));
    const Variant w = rs.value(QStringLiteral("NUM_WARNING"));
    ctx.NumError = e.isNull() ? std::int16_t(0) : static_cast<std::int16_t>(e.toLong());
    ctx.NumWarning = w.isNull() ? std::int16_t(0) : static_cast<std::int16_t>(w.toLong());
}

void recordChangeWithoutCheck(db::Connection& conn, clsGlobalParam& ctx) {
    ctx.LastModifiedDate = formstatus::nowToTheSecond();
    keepStoredCounts(conn, ctx);
    formstatus::writeCOEStatus(conn, ctx, false);
}

}  // namespace formwindow

// ---- The window -------------------------------------------------------------

FormWindow::FormWindow(FormWindowDecl decl, QWidget* parent) : EntryScreen(parent), m_decl(std::move(decl)) {
    // A form that its window checks at every save: the list of such forms
    // is the one the export reads too.
    if (formstatus::checkStepOf(m_decl.table) == formstatus::CheckStep::Save) {
        m_decl.checkedAtSave = true;
        m_decl.checkSaveGreyed = true;
    }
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
    cmdEditCheck->setVisible(m_decl.validated || m_decl.checkSaveGreyed);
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
    return guarded(m_decl.moduleName, procedure, [&] {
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
        m_rs = std::move(rs);
    });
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

void FormWindow::setCertificate(clsGlobalParam& ctx) {
    if (!m_decl.certKey && hasKinds()) {
        const db::RecordsetPtr all = rowsOfAllKinds();
        QString order = GetSortOrder(ctx, m_decl.table);
        order += (order.isEmpty() ? QStringLiteral(" Order by ") : QStringLiteral(", ")) + m_decl.kindColumn;
        ctx.CertKey = certkey::groupKey(*all, order);
        ctx.NumRecord = rowCount(*all);
        return;
    }
    if (!m_decl.certKey) {
        ctx.CertKey = certkey::groupKey(*m_rs, GetSortOrder(ctx, m_decl.table));
        ctx.NumRecord = rowCount(*m_rs);
        return;
    }
    // The key walks the rows in key order: come back to the current row.
    const long position = m_rs->EOF() || m_rs->BOF() ? -1 : m_rs->absolutePosition();
    ctx.CertKey = m_decl.certKey(ctx, *m_rs);
    if (position > 0 && position <= m_rs->recordCount()) m_rs->setAbsolutePosition(position);
}

long FormWindow::childRowCount() {
    if (m_decl.childTable.isEmpty()) return 0;
    long n = -1;
    guarded(m_decl.moduleName, QStringLiteral("cmdDelete_Click"), [&] {
        n = 0;
        for (const QString& table : QStringList{m_decl.childTable} + m_decl.moreChildTables) {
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

bool FormWindow::checkSaveGreyed() const { return !m_decl.validated && m_decl.checkSaveGreyed; }

bool FormWindow::saveForm(SaveKind kind, const QString& procedure) {
    // A box whose text does not read as the number it takes is refused by its
    // line, and nothing is stored; the text stays in the box to be put right.
    if (!m_rowChange) {
        for (int i = 0; i < pages().size(); ++i) {
            const EntryPage::UnreadBox unread = pages().at(i)->firstUnreadBox();
            if (!unread.box) continue;
            ui::msgBox(unread.message, ui::mb::Exclamation | ui::mb::OKOnly);
            showPage(i);
            unread.box->setFocus();
            return false;
        }
    }
    bool allowed = false;
    guarded(m_decl.moduleName, procedure, [&] { allowed = saveAllowed(kind == SaveKind::CheckSave); });
    if (!allowed) return false;
    Busy busy(this);
    QString checkRefused;
    bool valueRefused = false;   // checkRefused names a value of the rows that its column does not take
    const clsGlobalParam before = GParam;
    const bool several = m_decl.severalRows;
    const long shownAt = hasRow() ? m_rs->absolutePosition() : 0;
    bool stored = false;
    bool calculationFailed = false;
    std::function<void()> checkResult;   // shown once the check's rows and status are stored
    bool rowsWritten = false;   // the engine path wrote the row set inside the rolled-back transaction
    QList<QPair<QString, Variant>> savedKeys;   // the saved row's keys, to find it again
    const bool ran = guarded(m_decl.moduleName, procedure, [&] {
        GParam = before;
        stored = false;
        calculationFailed = false;
        checkResult = nullptr;
        if (rowsWritten) {
            readRows(procedure);
            rowsWritten = false;
        }
        if (!m_rs || !m_rs->isOpen())
            throw VbError(3704, QStringLiteral("Operation is not allowed when the object is closed."));

        // The pages into the row (a new row gets its keys from the context).
        if (several ? m_bNewRecord : !hasRow()) {
            m_rs->addNew();
            setNewRowKeys(*m_rs);
            if (hasKinds()) m_rs->setValue(m_decl.kindColumn, Variant(m_kind));
        } else if (!hasRow()) {
            throw VbError(err::NoCurrentRecord, QStringLiteral("There is no record to save."));
        }
        if (m_rowChange) {
            m_rowChange(*m_rs);
        } else {
            if (!writePages(*m_rs)) return;   // a box failed and was reported: nothing is stored
            writeRowExtras(*m_rs);
        }
        if (m_rs->editMode() != db::EditMode::None) m_rs->update();

        // The table-driven engine reads the cells it computes from the stored
        // row: the row is written first, inside the save's transaction.
        std::optional<db::Transaction> engineTx;
        const SaveCalculation calculation = saveCalculationOf(m_decl);
        if (calculation == SaveCalculation::Engine) {
            db::Connection& conn = gAdoUtil().Conn();
            engineTx.emplace(conn);
            rowsWritten = true;
            m_rs->updateBatch(&conn);
            const auto& calculate = formWindowServices().engineCalculate;
            if (!calculate || !calculate(GParam, *m_rs)) {
                calculationFailed = true;
                return;
            }
            if (m_rs->editMode() != db::EditMode::None) m_rs->update();
        } else if (calculation == SaveCalculation::Server) {
            if (!calculateOnServer(m_decl.table, *m_rs)) {
                calculationFailed = true;
                return;
            }
        }

        // Certificate keys and the counts, in memory. With several rows the
        // calculation may have changed every row: every row is keyed before
        // the group key is built from them.
        if (several) {
            const long at = m_rs->absolutePosition();
            certkey::setKeys(m_decl.table, *m_rs, false);
            m_rs->setAbsolutePosition(at);
            for (const QString& c : sortColumns(GetSortOrder(GParam, m_decl.table)).split(u',', Qt::SkipEmptyParts))
                savedKeys.append({c.trimmed(), m_rs->value(c.trimmed())});
            if (hasKinds()) savedKeys.append({m_decl.kindColumn, m_rs->value(m_decl.kindColumn)});
        } else {
            certkey::setKeys(m_decl.table, *m_rs, true);
        }
        setCertificate(GParam);
        GParam.LastModifiedDate = nowToTheSecond();

        // The check of the computed row. Its counts and date count only when
        // it ran.
        bool checked = false;
        if (kind == SaveKind::Save && m_decl.checkedAtSave) {
            checked = true;
            GParam.NumError = 0;
            GParam.NumWarning = 0;
            GParam.EditCheckDate = GParam.LastModifiedDate;
        }
        // A form is recorded as checked only while every value of its rows
        // is one its column takes (one stored before its box took fewer
        // decimals is not): the save is stored all the same, not as checked,
        // and the value is named.
        checkRefused.clear();
        valueRefused = false;
        const bool checks = kind == SaveKind::CheckSave ? m_decl.tableDriven || m_decl.validated : m_decl.checkedAtSave;
        if (checks) {
            checkRefused = storedValueRefusal(kind == SaveKind::CheckSave ? formstatus::CheckStep::CheckSave
                                                                          : formstatus::CheckStep::Save);
            valueRefused = !checkRefused.isEmpty();
        }
        if (valueRefused && checked) {
            checked = false;
            GParam.NumError = before.NumError;
            GParam.NumWarning = before.NumWarning;
            GParam.EditCheckDate = before.EditCheckDate;
        }
        if (kind == SaveKind::CheckSave && checks && !valueRefused) checkRefused = checkRefusal(gAdoUtil().Conn());
        if (kind == SaveKind::CheckSave && m_decl.validated && !m_decl.tableDriven && checkRefused.isEmpty() &&
            formWindowServices().validate) {
            clsGlobalParam probe = GParam;
            probe.EditCheckDate = DateValue();
            checkResult = formWindowServices().validate(m_decl.table, *m_rs, probe, validationParams());
            if (probe.EditCheckDate.serial != 0.0) {
                checked = true;
                GParam.NumError = probe.NumError;
                GParam.NumWarning = probe.NumWarning;
                GParam.EditCheckDate = probe.EditCheckDate;
                GParam.LastModifiedDate = probe.LastModifiedDate;
            }
        }

        // One transaction: the dependent forms, the status row, the rows last
        // (a failed batch keeps its pending rows).
        db::Connection& conn = gAdoUtil().Conn();
        std::optional<db::Transaction> ownTx;
        if (!engineTx) ownTx.emplace(conn);
        db::Transaction& t = engineTx ? *engineTx : *ownTx;
        // The status row clears the checks of the forms that read this one.
        // A save without a check keeps the stored error and warning counts.
        if (checked) {
            formstatus::writeCOEStatus(conn, GParam, true);
        } else {
            formwindow::keepStoredCounts(conn, GParam);
            formstatus::writeCOEStatus(conn, GParam, false);
        }
        saveStatements(conn);
        try {
            if (m_decl.wholeRowWrite && !several) {
                rowsWritten = true;
                SplitAndUpdateTable(conn, m_decl.table, *m_rs, GParam);
            } else {
                m_rs->updateBatch(&conn);
            }
        } catch (const VbError& e) {
            throw VbError(e.number(), QStringLiteral("The form's data could not be written: ") + e.description());
        }
        t.commit();
        // The set mirrors the stored row again.
        if (m_decl.wholeRowWrite && !several) {
            rowsWritten = false;
            readRows(procedure);
        }
        stored = true;
    });

    if (!ran || !stored) {
        // Nothing was stored: the row set mirrors the database again, the
        // pages keep what was typed, and the window stays changed.
        GParam = before;
        if (rowsWritten) readRows(procedure);   // the rolled-back write left the set as written
        else revertRows();
        if (several && shownAt > 0 && m_rs && m_rs->recordCount() >= shownAt) m_rs->setAbsolutePosition(shownAt);
        if (calculationFailed)
            ui::msgBox(kNotSaved + QStringLiteral(" The form's totals could not be calculated."),
                       ui::mb::Exclamation | ui::mb::OKOnly);
        else
            ui::msgBox(kNotSaved, ui::mb::Exclamation | ui::mb::OKOnly);
        setDataChanged(true);
        if (several) pageChanged();
        return false;
    }
    if (several) {
        // The rows again in their order, on the row just saved.
        m_bNewRecord = false;
        readRows(procedure);
        if (m_rs && m_rs->recordCount() > 0) {
            for (m_rs->moveFirst(); !m_rs->EOF(); m_rs->moveNext()) {
                bool same = true;
                for (const auto& k : savedKeys)
                    if (vb::compare(m_rs->value(k.first), k.second) != vb::CmpResult::Equal) same = false;
                if (same) break;
            }
            if (m_rs->EOF()) m_rs->moveFirst();
        }
        showCurrentRow();
        if (checkResult) checkResult();
        if (!checkRefused.isEmpty()) {
            ui::msgBox(checkRefused, (valueRefused ? ui::mb::Exclamation : ui::mb::Information) | ui::mb::OKOnly);
            return true;
        }
        if (kind == SaveKind::CheckSave && m_decl.tableDriven) return engineCheck(procedure);
        return true;
    }
    if (!m_rowChange) fillFromRows(FillReason::Save);   // the computed values show
    if (checkResult) checkResult();
    if (!checkRefused.isEmpty()) {
        ui::msgBox(checkRefused, (valueRefused ? ui::mb::Exclamation : ui::mb::Information) | ui::mb::OKOnly);
        return true;
    }
    if (kind == SaveKind::CheckSave && m_decl.tableDriven) return engineCheck(procedure);
    return true;
}

QString FormWindow::storedValueRefusal(formstatus::CheckStep step) {
    db::Connection& conn = gAdoUtil().Conn();
    // The form's rows as the save is about to store them, of every kind; its
    // child rows as stored (their own saves store them).
    std::optional<RefusedStoredValue> refused;
    if (hasKinds()) {
        const db::RecordsetPtr all = rowsOfAllKinds();
        refused = firstRefusedValue(conn, m_decl.table, *all);
    } else {
        refused = firstRefusedValue(conn, m_decl.table, *m_rs);
    }
    if (!m_decl.childTable.isEmpty())
        for (const QString& child : QStringList{m_decl.childTable} + m_decl.moreChildTables) {
            if (refused) break;
            requirePlainTableName(child);
            db::Params params;
            const QString where = keyWhere(params);
            db::Recordset rows;
            rows.open(QStringLiteral("SELECT * FROM ") + child + QStringLiteral(" WHERE ") + where, conn, params);
            refused = firstRefusedValue(conn, child, rows);
        }
    return refused ? savedButNotChecked(*refused, m_decl.table, step) : QString();
}

bool FormWindow::engineCheck(const QString& procedure) {
    const auto& check = formWindowServices().engineCheck;
    Busy busy(this);
    clsGlobalParam probe = GParam;
    std::function<void()> checkResult;   // shown once the counts are stored
    if (!check || !check(probe, QStringLiteral("frm") + m_decl.table, checkResult)) {
        ui::msgBox(QStringLiteral("The data was saved, but the edit check did not run."),
                   ui::mb::Exclamation | ui::mb::OKOnly);
        return false;
    }
    // The counts and the check date go into the status row; a failure leaves
    // the row as the save stored it (saved, not checked) and says so.
    bool stored = false;
    const clsGlobalParam before = GParam;
    guarded(m_decl.moduleName, procedure, [&] {
        GParam = before;
        GParam.NumError = probe.NumError;
        GParam.NumWarning = probe.NumWarning;
        GParam.LastModifiedDate = nowToTheSecond();
        GParam.EditCheckDate = GParam.LastModifiedDate;
        db::Connection& conn = gAdoUtil().Conn();
        db::Transaction t(conn);
        formstatus::writeCOEStatus(conn, GParam, true);
        t.commit();
        stored = true;
    });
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
    if (ui::msgBox(question, ui::mb::Question | ui::mb::YesNo, QStringLiteral("Delete?")) != ui::Answer::Yes)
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
        db::Connection& conn = gAdoUtil().Conn();
        db::Transaction t(conn);
        const long left = hasKinds() ? rowsOfAllKinds()->recordCount() : m_rs->recordCount();
        if (left > 0 || m_decl.partOfAnotherForm) {
            setCertificate(status);
            status.LastModifiedDate = nowToTheSecond();
            formstatus::writeSetStatus(conn, status, false);
        } else {
            formstatus::writeSetStatus(conn, status, true);
        }
        if (!m_decl.childTable.isEmpty()) {
            for (const QString& table : QStringList{m_decl.childTable} + m_decl.moreChildTables) {
                requirePlainTableName(table);
                db::Params params;
                const QString where = keyWhere(params);
                conn.execute(QStringLiteral("DELETE FROM ") + table + QStringLiteral(" WHERE ") + where, params);
            }
        }
        deleteStatements(conn);
        m_rs->updateBatch(&conn);
        t.commit();
        if (left > 0 || m_decl.partOfAnotherForm) GParam = status;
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
        const Variant saved = gAdoUtil().Conn().scalar(
            QStringLiteral("SELECT LAST_MODIFIED_DATE FROM LEA_FORMS_STATUS WHERE FISCAL_YEAR = ? AND "
                           "COUNTY_ID = ? AND SCHOOL_DISTRICT_ID = ? AND SCHOOL_ID = ? AND PERIOD_ID = ? "
                           "AND FORM_NO = ?"),
            {Variant(GParam.ReportYear), Variant(GParam.CountyID), Variant(GParam.DistrictID),
             Variant(GParam.SchoolId), Variant(GParam.ReportPeriod), Variant(GParam.FormNo)});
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

void FormWindow::showModal() {
    if (ui::MsgBoxScript::headless()) {
        show();
        return;
    }
    exec();
}

void FormWindow::reject() { close(); }

void FormWindow::closeEvent(QCloseEvent* e) {
    if (m_closing) {
        e->accept();
        return;
    }
    if (dataChanged()) {
        const ui::Answer a = ui::msgBox(QStringLiteral("Do you want to save the data?"),
                                        ui::mb::Question | ui::mb::YesNoCancel, QStringLiteral("Save Data?"));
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
                                        ui::mb::Question | ui::mb::YesNoCancel, QStringLiteral("Save Data?"));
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

db::RecordsetPtr FormWindow::rowsOfAllKinds() {
    requirePlainTableName(m_decl.table);
    requirePlainTableName(m_decl.kindColumn);
    db::Params params;
    const QString where = keyWhere(params);
    params.push_back(Variant(m_kind));
    db::Recordset others;
    others.open(QStringLiteral("SELECT * FROM ") + m_decl.table + QStringLiteral(" WHERE ") + where +
                    QStringLiteral(" AND ") + m_decl.kindColumn + QStringLiteral(" <> ?"),
                gAdoUtil().Conn(), params);
    others.disconnect();
    std::vector<db::FieldInfo> fields;
    for (int i = 0; i < others.fieldCount(); ++i) fields.push_back(others.fieldInfo(i));
    db::RecordsetPtr all = db::Recordset::fabricate(fields);
    auto copy = [&](const db::Recordset& from) {
        if (from.recordCount() <= 0) return;
        std::unique_ptr<db::Recordset> walk = from.clone();
        for (walk->moveFirst(); !walk->EOF(); walk->moveNext()) {
            std::vector<Variant> values;
            for (const db::FieldInfo& f : fields) values.push_back(walk->value(f.name));
            all->appendRow(values);
        }
    };
    copy(others);
    if (m_rs && m_rs->isOpen()) copy(*m_rs);
    // Every row keyed from its columns, as a save keys the rows it shows (a
    // row of another kind may come without its key).
    if (all->hasField(QStringLiteral("CERT_KEY"))) certkey::setKeys(m_decl.table, *all, false);
    return all;
}

}  // namespace pd
