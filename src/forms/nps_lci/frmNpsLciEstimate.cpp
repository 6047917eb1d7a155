/*
 * Builds a small dialog with a status frame, a progress bar and Start and Close buttons, and runs
 * the NPS/LCI estimate inside the Start handler. The run calls back with its progress, which goes
 * straight to the labels and the bar. When it returns, the dialog either tells the user that no
 * scope was found or shows a full bar and passes the log on. The context set with setGlobeParam is
 * held as a pointer, so it must be set before Start and outlive the dialog.
 */
#include "forms/nps_lci/frmNpsLciEstimate.h"

#include "entry_screen_services/DialogParts.h"
#include "forms/nps_lci/NpsLciEstimate.h"
#include "foundation/ErrHandler.h"
#include "foundation/Utilities.h"
#include "foundation/clsMyAdoUtils.h"
#include "foundation/frmStatus.h"
#include "platform/ui/MsgBox.h"

#include <QApplication>
#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>

namespace pd {

namespace {

// A function-local static, created on first use and shared by all instances of the dialog, so a
// hook stays in place until another one replaces it.
std::function<void(frmNpsLciEstimate&)>& headlessHook() {
    static std::function<void(frmNpsLciEstimate&)> hook;
    return hook;
}

}  // namespace

frmNpsLciEstimate::frmNpsLciEstimate(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frmNpsLciEstimate"));
    setWindowTitle(QStringLiteral("NPS/LCI Estimate Reporting"));
    auto* g = new QGridLayout(this);
    auto* frame = new QFrame(this);
    frame->setObjectName(QStringLiteral("Frame1"));
    frame->setFrameShape(QFrame::Box);
    auto* f = new QGridLayout(frame);
    lblStatus = new QLabel(frame);
    lblStatus->setObjectName(QStringLiteral("lblStatus"));
    lblBatchName = new QLabel(frame);
    lblBatchName->setObjectName(QStringLiteral("lblBatchName"));
    lblPercent = new QLabel(frame);
    lblPercent->setObjectName(QStringLiteral("lblPercent"));
    lblPercent->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    Picture1 = new QFrame(frame);
    Picture1->setObjectName(QStringLiteral("Picture1"));
    Picture1->setFrameShape(QFrame::Panel);
    Picture1->setFrameShadow(QFrame::Sunken);
    Picture1->setFixedSize(dlg::px(7815), 18);
    Shape1 = new QFrame(Picture1);
    Shape1->setObjectName(QStringLiteral("Shape1"));
    Shape1->setStyleSheet(QStringLiteral("background: #000080"));
    // The bar is placed by hand inside Picture1, not by a layout, so that setBar can change its
    // width freely. It starts with no width and hidden.
    Shape1->setGeometry(1, 1, 0, 16);
    Shape1->hide();
    f->addWidget(lblStatus, 0, 0, 1, 2);
    f->addWidget(lblBatchName, 1, 0);
    f->addWidget(lblPercent, 1, 1);
    f->addWidget(Picture1, 2, 0, 1, 2);
    g->addWidget(frame, 0, 0, 2, 1);
    cmdStart = dlg::commandButton(this, QStringLiteral("&Start"), QStringLiteral("cmdStart"), 0, 0);
    cmdClose = dlg::commandButton(this, QStringLiteral("&Close"), QStringLiteral("cmdClose"), 0, 0);
    g->addWidget(cmdStart, 0, 1, Qt::AlignTop);
    g->addWidget(cmdClose, 1, 1, Qt::AlignTop);
    connect(cmdStart, &QPushButton::clicked, this, &frmNpsLciEstimate::cmdStart_Click);
    connect(cmdClose, &QPushButton::clicked, this, &QDialog::reject);
}

// Keeps the width in twips as given, so barTwips() is free of pixel rounding. A negative value is
// drawn as width 0.
void frmNpsLciEstimate::setBar(int twips) {
    m_barTwips = twips;
    Shape1->setFixedWidth(std::max(0, dlg::px(twips)));
}

void frmNpsLciEstimate::cmdStart_Click() {
    if (!GParam) return;
    // The progress callback pumps events during the run. With the dialog disabled, a second click
    // on Start cannot begin a run inside the first.
    setEnabled(false);
    ScreenMouseEnabled(false);
    nps::EstimateRun run;
    const bool ran = guarded(QStringLiteral("frmNpsLciEstimate"), QStringLiteral("cmdStart_Click"), [&] {
        const clsGlobalParam& session = gParam();
        run = nps::runNpsLciEstimate(gAdoUtil().Conn(), *GParam, session.AuCountyId, session.bSelpaAu != 0,
                                     [this](const nps::EstimateProgress& p) {
                                         Shape1->show();
                                         lblStatus->setText(p.leaName);
                                         lblBatchName->setText(QStringLiteral("Calculating [NPS/LCI Estimate]"));
                                         lblPercent->setText(QString::number(p.percent) + QLatin1Char('%'));
                                         setBar(p.barTwips);
                                         // The estimate runs within this slot, so without pumping
                                         // events here the new texts and bar width might not be
                                         // painted until the end.
                                         doEvents();
                                     });
    });
    // Input comes back before the outcome is looked at, so the early returns below also leave a
    // usable dialog.
    setEnabled(true);
    ScreenMouseEnabled(true);
    if (!ran) return;
    if (!run.inScope) {
        ui::msgBox(nps::kNoSelpaMessage, ui::mb::Information | ui::mb::OKOnly);
        return;
    }
    lblBatchName->setText(QStringLiteral("Completed"));
    // 7750 of the 7815 twips of Picture1, so the full bar ends just inside the frame.
    setBar(7750);
    lblPercent->setText(QStringLiteral("100 %"));
    TransferStatus(run.log);
}

void frmNpsLciEstimate::setHeadlessHook(std::function<void(frmNpsLciEstimate&)> hook) {
    headlessHook() = std::move(hook);
}

void frmNpsLciEstimate::showModal() { dlg::runModal(*this, headlessHook()); }

}  // namespace pd
