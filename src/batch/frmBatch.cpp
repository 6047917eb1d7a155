/*
 * Runs the revenue-limit batch from a window and shows its progress, and deletes the worksheets it
 * computed. The batch runs inside cmdStart_Click and calls back into the window: showProgress
 * draws each update, and processEvents lets clicks through while the run is still on the stack.
 * Abort and closing therefore only set flags; the run reads m_abortRequested, and cmdStart_Click
 * acts on m_closeAfterRun once the run has returned. SetControls and setIdle bring the controls
 * back to rest between runs.
 */
#include "batch/frmBatch.h"

#include "edit_check/ServerClient.h"
#include "edit_check/clsECheck.h"
#include "foundation/DatabaseBusy.h"
#include "foundation/Utilities.h"
#include "foundation/clsGlobalParam.h"
#include "foundation/clsMyAdoUtils.h"
#include "foundation/frmStatus.h"
#include "platform/ui/MsgBox.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QCoreApplication>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace pd {

namespace {

// These texts are the entries of the list and also what Start and Delete compare the choice with
// to pick the batch, so the list must be filled from these constants.
const QString kDistrictType = QStringLiteral("District Revenue Limit");
const QString kCountyType = QStringLiteral("County Revenue Limit");
// Whole-number division, so fractions of a pixel are dropped: 7815 twips give 521 pixels, and 100
// twips give 6.
constexpr int kTwipsPerPixel = 15;

// The value of a cell of the cell map for one district, through an engine of
// its own on a copy of the session context.
Variant cellForDistrict(const QString& cell, const batch::BatchContext& ctx, std::int32_t districtId) {
    clsECheck engine;
    engine.setAdoUtil(gAdoUtil());
    // The session is copied first and the run's own keys are set over it; in the other order the
    // copy could put the session's year, period or district back. School 0 selects the row of the
    // district itself.
    gParam().CopyTo(engine.GParam);
    engine.GParam.ReportYear = ctx.reportYear;
    engine.GParam.ReportPeriod = ctx.reportPeriod;
    engine.GParam.CountyID = ctx.countyId;
    engine.GParam.DistrictID = districtId;
    engine.GParam.SchoolId = 0;
    return engine.EvaluateCTFields(cell);
}

}  // namespace

frmBatch::frmBatch(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frmBatch"));
    setWindowTitle(QStringLiteral("Calculate Revenue Limit "));
    auto* window = new QHBoxLayout(this);
    auto* outer = new QVBoxLayout;
    window->addLayout(outer, 1);

    Frame1 = new QGroupBox(this);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    auto* f1 = new QVBoxLayout(Frame1);
    auto* typeRow = new QHBoxLayout;
    auto* Label1 = new QLabel(QStringLiteral("Select Revenue Limit Calculation Type"), Frame1);
    cboBatch = new QComboBox(Frame1);
    cboBatch->setObjectName(QStringLiteral("cboBatch"));
    cboBatch->setMinimumWidth(220);
    typeRow->addWidget(Label1);
    typeRow->addWidget(cboBatch, 1);
    f1->addLayout(typeRow);
    lblStatus = new QLabel(Frame1);
    lblStatus->setObjectName(QStringLiteral("lblStatus"));
    lblBatchName = new QLabel(Frame1);
    lblBatchName->setObjectName(QStringLiteral("lblBatchName"));
    lblPercent = new QLabel(Frame1);
    lblPercent->setObjectName(QStringLiteral("lblPercent"));
    f1->addWidget(lblStatus);
    auto* nameRow = new QHBoxLayout;
    nameRow->addWidget(lblBatchName, 1);
    nameRow->addWidget(lblPercent);
    f1->addLayout(nameRow);
    Picture1 = new QFrame(Frame1);
    Picture1->setObjectName(QStringLiteral("Picture1"));
    Picture1->setFrameShape(QFrame::Panel);
    Picture1->setFrameShadow(QFrame::Sunken);
    // The trough is 521 pixels wide and 11 + 4 = 15 high; the bar inside starts at 2, 2 and is 6
    // by 9 pixels until progress arrives.
    Picture1->setFixedSize(7815 / kTwipsPerPixel, 170 / kTwipsPerPixel + 4);
    Shape1 = new QFrame(Picture1);
    Shape1->setObjectName(QStringLiteral("Shape1"));
    Shape1->setStyleSheet(QStringLiteral("background-color: #000080;"));
    Shape1->setGeometry(2, 2, 100 / kTwipsPerPixel, 135 / kTwipsPerPixel);
    f1->addWidget(Picture1);
    outer->addWidget(Frame1);

    Frame2 = new QGroupBox(QStringLiteral("Tax Parameters"), this);
    Frame2->setObjectName(QStringLiteral("Frame2"));
    auto* f2 = new QFormLayout(Frame2);
    auto box = [&](const char* name) {
        auto* e = new QLineEdit(Frame2);
        e->setObjectName(QLatin1String(name));
        e->setAlignment(Qt::AlignRight);
        // Nothing typed is dropped: the text is read whole when a run starts,
        // and a text that does not read is refused by name.
        return e;
    };
    txtLocRev = box("txtLocRev");
    txtMisc = box("txtMisc");
    txtTotCharter = box("txtTotCharter");
    f2->addRow(QStringLiteral("Local Property Taxes  $"), txtLocRev);
    f2->addRow(QStringLiteral("Miscellaneous Funds 50%  $"), txtMisc);
    f2->addRow(QStringLiteral("Total Charter Schools in Lieu Taxes  $"), txtTotCharter);
    outer->addWidget(Frame2);

    auto* buttons = new QVBoxLayout;
    auto button = [&](const char* name, const char* caption) {
        auto* b = new QPushButton(QString::fromLatin1(caption), this);
        b->setObjectName(QLatin1String(name));
        // A push button in a dialog is an auto-default button unless told otherwise, and Enter
        // typed in a tax box would then press one.
        b->setAutoDefault(false);
        buttons->addWidget(b);
        return b;
    };
    cmdStart = button("cmdStart", "&Start");
    cmdDelete = button("cmdDelete", "&Delete");
    cmdAbort = button("cmdAbort", "&Abort");
    cmdTax = button("cmdTax", "&Tax param");
    cmdClose = button("cmdClose", "&Close");
    buttons->addStretch(1);
    window->addLayout(buttons);
    outer->addStretch(1);

    connect(cmdStart, &QPushButton::clicked, this, [this] { cmdStart_Click(); });
    connect(cmdAbort, &QPushButton::clicked, this, [this] { cmdAbort_Click(); });
    connect(cmdDelete, &QPushButton::clicked, this, [this] { cmdDelete_Click(); });
    connect(cmdTax, &QPushButton::clicked, this, [this] { cmdTax_Click(); });
    connect(cmdClose, &QPushButton::clicked, this, [this] { close(); });
    // Connected before the list is filled, so filling it already calls SetControls; all the
    // widgets that method touches must exist by now. The first signal also comes when the user
    // picks the same entry again, the second when the choice is changed by code.
    connect(cboBatch, &QComboBox::activated, this, [this] { SetControls(); });
    connect(cboBatch, &QComboBox::currentTextChanged, this, [this] { SetControls(); });

    const bool countyOffice = gParam().LogonUserGroup == 2;
    if (countyOffice) {
        cboBatch->addItems({kCountyType, kDistrictType});
        // Adding entries to an empty list selects the first one. Clearing that makes a county
        // office user choose, and Start and Delete refuse until then.
        cboBatch->setCurrentIndex(-1);
    } else {
        cboBatch->addItem(kDistrictType);
        cboBatch->setCurrentIndex(0);
        fillTaxBoxes();
    }
    SetControls();
}

batch::BatchContext frmBatch::context() const {
    const clsGlobalParam& g = gParam();
    // Filled by position, and the members are all integers, so two values in the wrong order would
    // still compile. The order is that of BatchContext: county, district, user group, year,
    // period.
    return {g.CountyID, g.DistrictID, g.LogonUserGroup, g.ReportYear, g.ReportPeriod};
}

void frmBatch::fillTaxBoxes() {
    const clsGlobalParam& g = gParam();
    db::Recordset rs;
    rs.open(QStringLiteral("SELECT LoPropTax, MiscFund, Total FROM DistLoRev WHERE FISCAL_YEAR = ? AND PERIOD_ID = ? "
                           "AND COUNTY_ID = ? AND SCHOOL_DISTRICT_ID = ? AND SCHOOL_ID = 0"),
            gAdoUtil().Conn(),
            {Variant(g.ReportYear), Variant(g.ReportPeriod), Variant(g.CountyID), Variant(g.DistrictID)});
    const bool found = !(rs.BOF() && rs.EOF());
    auto text = [&](const char* c) {
        // A missing row and an empty column both show "0", so the boxes are never left blank by
        // the fill.
        const Variant v = found ? rs.value(QLatin1String(c)) : Variant(0);
        return v.isNull() ? QStringLiteral("0") : vb::str(v);
    };
    txtLocRev->setText(text("LoPropTax"));
    txtMisc->setText(text("MiscFund"));
    txtTotCharter->setText(text("Total"));
}

void frmBatch::setHeightTwips(int twips) {
    // The height serves only as a switch: 3075 hides the tax boxes, 4890 shows them, and
    // adjustSize then works out the real size from what is visible.
    Frame2->setVisible(twips > 3075);
    adjustSize();
}

// Also runs on each choice in the list, so choosing a type folds the tax boxes away again. Their
// texts stay, and Start reads them even while they are hidden.
void frmBatch::SetControls() {
    lblBatchName->clear();
    lblStatus->clear();
    lblPercent->clear();
    setIdle();
    Shape1->hide();
    Shape1->resize(100 / kTwipsPerPixel, Shape1->height());
    setHeightTwips(3075);
}

void frmBatch::cmdTax_Click() { setHeightTwips(4890); }

void frmBatch::showProgress(const batch::BatchProgress& p) {
    if (m_abortRequested) {
        // "Stopping" stays until the run has stopped.
        lblStatus->setText(p.status);
        return;
    }
    lblStatus->setText(p.status);
    lblBatchName->setText(p.batchName);
    lblPercent->setText(p.percent);
    Shape1->show();
    // The width comes in twips: 3000 gives a bar of 200 pixels.
    Shape1->resize(p.barWidth / kTwipsPerPixel, Shape1->height());
}

// Clears the abort request as well, so it must not be called while a run has yet to read it. The
// list cannot cause that through SetControls, because Frame1 is disabled for the length of a run.
void frmBatch::setIdle() {
    cmdStart->setEnabled(true);
    cmdClose->setEnabled(true);
    cmdDelete->setEnabled(true);
    Frame1->setEnabled(true);
    const bool district = gParam().LogonUserGroup == 3;
    Frame2->setEnabled(district);
    cmdTax->setEnabled(district);
    cmdAbort->setEnabled(false);
    m_abortRequested = false;
}

void frmBatch::cmdStart_Click() {
    // Everything is off before the checks, so each early return below has to call setIdle or the
    // window would stay locked. Abort comes on only when the run is about to begin.
    for (QWidget* w : std::initializer_list<QWidget*>{cmdStart, cmdClose, cmdDelete, Frame1, Frame2, cmdTax, cmdAbort})
        w->setEnabled(false);
    m_abortRequested = false;
    const QString type = cboBatch->currentIndex() < 0 ? QString() : cboBatch->currentText();
    if (type.isEmpty()) {
        ui::msgBox(QStringLiteral("Please select a Batch process type!"), ui::mb::Question | ui::mb::OKOnly);
        setIdle();
        return;
    }
    const batch::BatchContext ctx = context();
    const batch::LocalRevenueBoxes boxes{txtLocRev->text(), txtMisc->text(), txtTotCharter->text()};
    if (ctx.userGroup == 3) {
        // A box is read whole, as it shows its number, or the run does not start.
        const QString refusal = boxes.refusal();
        if (!refusal.isEmpty()) {
            ui::msgBox(refusal, ui::mb::Exclamation | ui::mb::OKOnly);
            setIdle();
            return;
        }
        // Must follow the refusal test: localRevenueAmount raises on a text that is no number, and
        // with the test passed the empty caption is never shown. The amount is rounded to a whole
        // number first, so "0.50" becomes 0 and is refused, while "1.50" becomes 2.
        if (batch::localRevenueAmount(QString(), boxes.localPropertyTaxes).toDouble() <= 0) {
            ui::msgBox(QStringLiteral("Local Property Taxes is required!"), ui::mb::Question | ui::mb::OKOnly);
            setIdle();
            return;
        }
    }
    Shape1->show();
    Shape1->resize(100 / kTwipsPerPixel, Shape1->height());
    lblPercent->setText(QStringLiteral("0 %"));
    lblBatchName->setText(QStringLiteral("Loading required data..."));

    batch::RevenueLimitBatch run(gAdoUtil().Conn(), ctx);
    // The server is looked for once for the whole run.
    std::shared_ptr<srv::_clsCalculate> server;
    // A calculator set on the window takes the place of the server, and it comes without a source
    // for failure reasons.
    if (m_calculator) {
        run.setCalculator(m_calculator);
    } else {
        // The lambdas below each hold a share of the server, which keeps it alive as long as the
        // run can call it. When none is created the run gets no calculator, and the NoServer
        // outcome is handled further down.
        server = CreateCalculationServer();
        if (server)
            run.setCalculator([server](const QString& t, db::Recordset& rows,
                                       const srv::ParamCollection* p) { return server->Calculate(t, rows, p); },
                              [server] { return server->LastFailure(); });
    }
    run.setCellEvaluator(cellForDistrict);
    run.setLocalRevenueBoxes(boxes);
    // The callbacks hold this window, so it has to outlive the run; closeEvent sees to that by
    // putting off a close.
    run.onProgress = [this](const batch::BatchProgress& p) { showProgress(p); };
    run.processEvents = [] { doEvents(); };
    run.abortRequested = [this] { return m_abortRequested; };

    // Set before the first doEvents, since a close request can already be delivered there and
    // closeEvent must know that a run is under way.
    m_running = true;
    cmdAbort->setEnabled(true);
    doEvents();
    // Another program holding the database: try the run again, or give it up
    // as if aborted (what was stored before stays).
    auto outcome = batch::RevenueLimitBatch::Outcome::Aborted;
    retryWhileDatabaseBusy([&] { outcome = type == kDistrictType ? run.DistrictProcess() : run.CountyProcess(); });
    // Reset before any message or close below: closeEvent ignores the request as long as this is
    // true.
    m_running = false;

    if (outcome == batch::RevenueLimitBatch::Outcome::NoServer) {
        // Cleared ahead of the message, so that "Loading required data..." and the bar do not
        // stand behind it.
        SetControls();
        ui::msgBox(cannotCreateCalculationText(), ui::mb::Exclamation | ui::mb::OKOnly);
    } else if (outcome == batch::RevenueLimitBatch::Outcome::Aborted) {
        SetControls();
    } else {
        TransferStatus(run.log());
    }
    setIdle();
    // A close asked for during the run is carried out here, when nothing of the batch is executing
    // any more. The flag is separate from m_abortRequested because setIdle has just cleared that
    // one.
    if (m_closeAfterRun) {
        m_closeAfterRun = false;
        close();
    }
}

void frmBatch::cmdAbort_Click() {
    // The click is handled inside the run's processEvents call, so the batch stands still until
    // the question is answered.
    if (ui::msgBox(QStringLiteral(" Are you sure you want abort this operation?"),
                   ui::mb::Question | ui::mb::YesNo | ui::mb::AbandonNo) != ui::Answer::Yes)
        return;
    lblBatchName->setText(QStringLiteral("Stopping ...Please wait"));
    lblPercent->clear();
    Shape1->hide();
    for (QWidget* w : std::initializer_list<QWidget*>{Frame1, cmdStart, cmdClose, cmdDelete, cmdAbort})
        w->setEnabled(false);
    // Stops nothing by itself: the batch ends when it next asks abortRequested. Until then
    // showProgress changes only the status line, and the disabled Abort button tells closeEvent
    // that the question has been answered.
    m_abortRequested = true;
}

void frmBatch::cmdDelete_Click() {
    const QString type = cboBatch->currentIndex() < 0 ? QString() : cboBatch->currentText();
    if (type.isEmpty()) {
        ui::msgBox(QStringLiteral(" Please select a Batch process type!"), ui::mb::Question | ui::mb::OKOnly);
        return;
    }
    SetControls();
    const bool district = type == kDistrictType;
    const QString question = district
                                 ? QStringLiteral("Are you sure you want to delete all calculated district revenue limits ?")
                                 : QStringLiteral("Are you sure you want to delete all calculated county revenue limits ?");
    if (ui::msgBox(question, ui::mb::Question | ui::mb::YesNo | ui::mb::AbandonNo) != ui::Answer::Yes) return;
    setEnabled(false);
    try {
        // Needs no calculator or callbacks, because only the deletion is called on it.
        batch::RevenueLimitBatch run(gAdoUtil().Conn(), context());
        // The boxes go to zero only when the deletion went through and was the district one. A
        // district user must then type the local property taxes again, since Start refuses an
        // amount of 0.
        if (retryWhileDatabaseBusy([&] { run.DeleteWorksheets(district); }) && district) {
            txtLocRev->setText(QStringLiteral("0"));
            txtMisc->setText(QStringLiteral("0"));
            txtTotCharter->setText(QStringLiteral("0"));
        }
    } catch (const std::exception& e) {
        ui::msgBox(QStringLiteral("The calculated worksheets could not be deleted; nothing was deleted.\r\n") +
                       QString::fromLocal8Bit(e.what()),
                   ui::mb::Exclamation | ui::mb::OKOnly);
    }
    setEnabled(true);
}

void frmBatch::closeEvent(QCloseEvent* e) {
    if (!m_running) {
        e->accept();
        return;
    }
    // During a run: ask while Abort can be pressed; the window closes once the
    // run has stopped.
    e->ignore();
    // With Abort off while a run is on, an abort is already under way: the close is remembered
    // without a second question and carried out after the run.
    if (!cmdAbort->isEnabled()) {
        m_closeAfterRun = m_abortRequested || m_closeAfterRun;
        return;
    }
    if (ui::msgBox(QStringLiteral(" Are you sure you want abort this operation?"),
                   ui::mb::Question | ui::mb::YesNo | ui::mb::AbandonNo) != ui::Answer::Yes)
        return;
    m_abortRequested = true;
    // Only noted here; the event stays ignored and cmdStart_Click closes the window when the run
    // returns.
    m_closeAfterRun = true;
}

}  // namespace pd
