/*
 * A modal dialog for choosing a correction reason and writing a note, which
 * formchange::markCorrection stores or removes. The constructor builds and connects the controls,
 * then Form_Load fills the reason list and shows the correction held in gCorrectionReasonCode and
 * gCorrectionNote. Choosing a reason sets bDataChanged, a completed save or delete clears it, and
 * closing asks about saving while it is set. Cancelling is routed through cmdClose_Click, which
 * also resets the two globals.
 */
#include "entry_screen_services/frmCORRECTION_REASON.h"

#include "entry_screen_services/AddRecordGlobals.h"
#include "entry_screen_services/DialogParts.h"
#include "entry_screen_services/FormChange.h"
#include "foundation/ErrHandler.h"
#include "foundation/clsGlobalParam.h"
#include "foundation/clsMyAdoUtils.h"
#include "platform/db/Recordset.h"
#include "platform/ui/MsgBox.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextCursor>

namespace pd {

namespace {

const QString kModule = QStringLiteral("frmCORRECTION_REASON");

using dlg::commandButton;
using dlg::px;
using dlg::trimBlanks;

std::function<void(frmCORRECTION_REASON&)>& headlessHook() {
    static std::function<void(frmCORRECTION_REASON&)> hook;
    return hook;
}

// The clicked form's status row of the global context's year, period and LEA.
formstatus::FormKey statusKey() {
    // The context is read at each call, so a save or delete uses the keys current at that moment,
    // not those from when the dialog opened.
    const clsGlobalParam& g = gParam();
    return {.form = gCorrectionFormNo, .county = g.CountyID, .district = g.DistrictID, .school = g.SchoolId,
            .year = g.ReportYear, .period = g.ReportPeriod};
}

}  // namespace

frmCORRECTION_REASON::frmCORRECTION_REASON(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frmCORRECTION_REASON"));
    setWindowTitle(QStringLiteral("Correction Reason"));
    // No close box, no maximize or minimize button.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setModal(true);
    setFixedSize(px(6630), px(3000));

    Label1 = new QLabel(QStringLiteral("Correction Reason"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setGeometry(px(120), px(240), px(1935), px(255));
    Label2 = new QLabel(QStringLiteral("Correction Notes"), this);
    Label2->setObjectName(QStringLiteral("Label2"));
    Label2->setGeometry(px(2400), px(240), px(1815), px(255));
    cboRCode = new QComboBox(this);
    cboRCode->setObjectName(QStringLiteral("cboRCode"));
    cboRCode->setEditable(false);
    cboRCode->setGeometry(px(120), px(600), px(2055), px(315));
    txtnotes = new QPlainTextEdit(this);
    txtnotes->setObjectName(QStringLiteral("txtnotes"));
    txtnotes->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // Tab leaves the notes box instead of typing a tab character, which the tab order set below
    // relies on.
    txtnotes->setTabChangesFocus(true);
    txtnotes->setGeometry(px(2280), px(600), px(4215), px(1755));
    cmdSave = commandButton(this, QStringLiteral("&Save"), QStringLiteral("cmdSave"), 2640, 2520);
    cmdDelete = commandButton(this, QStringLiteral("&Delete"), QStringLiteral("cmdDelete"), 3960, 2520);
    // Delete stays off until there is a correction to remove: Form_Load enables it for an existing
    // note, cmdSave_Click after a save.
    cmdDelete->setEnabled(false);
    cmdClose = commandButton(this, QStringLiteral("&Close"), QStringLiteral("cmdClose"), 5280, 2520);
    // Buttons in a QDialog are auto-default unless told otherwise, and Enter in the reason box
    // could then press one of them.
    for (QPushButton* b : {cmdSave, cmdDelete, cmdClose}) b->setAutoDefault(false);
    setTabOrder(cboRCode, txtnotes);
    setTabOrder(txtnotes, cmdSave);
    setTabOrder(cmdSave, cmdDelete);
    setTabOrder(cmdDelete, cmdClose);

    // The signal also comes with -1 when the choice is cleared, as after a delete; the test keeps
    // that from counting as an edit.
    connect(cboRCode, &QComboBox::currentIndexChanged, this, [this](int index) {
        if (index >= 0) cboRCode_Click();
    });
    connect(txtnotes, &QPlainTextEdit::textChanged, this, &frmCORRECTION_REASON::limitNote);
    connect(cmdSave, &QPushButton::clicked, this, &frmCORRECTION_REASON::cmdSave_Click);
    connect(cmdDelete, &QPushButton::clicked, this, &frmCORRECTION_REASON::cmdDelete_Click);
    connect(cmdClose, &QPushButton::clicked, this, &frmCORRECTION_REASON::cmdClose_Click);

    // This must come last, because it fills the controls created above. The signals are already
    // connected, so Form_Load has to block them or undo their effect.
    Form_Load();
}

void frmCORRECTION_REASON::setHeadlessHook(std::function<void(frmCORRECTION_REASON&)> hook) {
    headlessHook() = std::move(hook);
}

void frmCORRECTION_REASON::showModal() {
    // Once cmdClose_Click has completed, the same object is not shown again.
    if (m_unloaded) return;
    dlg::runModal(*this, headlessHook());
}

void frmCORRECTION_REASON::limitNote() {
    const QString t = txtnotes->toPlainText();
    if (t.size() <= kMaxNoteLength) return;
    // setPlainText emits textChanged, which would call this method again from within itself.
    const QSignalBlocker block(txtnotes);
    // The cut is made at the end of the text, so typing in the middle of a full note pushes out
    // its last characters.
    txtnotes->setPlainText(t.left(kMaxNoteLength));
    // Replacing the whole text puts the cursor at the start, so it is moved back to the end for
    // further typing.
    txtnotes->moveCursor(QTextCursor::End);
}

void frmCORRECTION_REASON::Form_Load() {
    guarded(kModule, QStringLiteral("Form_Load"), [&] {
        {
            const QSignalBlocker block(cboRCode);
            cboRCode->clear();
        }
        // Each entry keeps its own code; the list is in code order.
        auto rs = gAdoUtil().getNewRecordSet();
        // Code 0 is kept out of the choices; it is also the value to which closing resets
        // gCorrectionReasonCode.
        rs->open(QStringLiteral("SELECT * FROM PY_CORRECTION_REASON WHERE PY_REASON_CODE <> 0 "
                                "ORDER BY PY_REASON_CODE"),
                 gAdoUtil().Conn());
        {
            const QSignalBlocker block(cboRCode);
            while (!rs->EOF()) {
                // The code travels as item data and saving reads it from there, so neither the
                // position nor the shown text has to identify a reason.
                cboRCode->addItem(vb::strOrEmpty(rs->value(QStringLiteral("PY_REASON_DESC"))),
                                  rs->value(QStringLiteral("PY_REASON_CODE")).toLong());
                rs->moveNext();
            }
            // A combo box selects the first item added to it when it was empty. Index -1 undoes
            // that, so the user has to choose a reason.
            cboRCode->setCurrentIndex(-1);
        }
        // The note alone decides whether a correction exists: with a blank one, the code is not
        // shown and Delete stays off.
        if (!trimBlanks(gCorrectionNote).isEmpty()) {
            cmdDelete->setEnabled(true);
            // findData returns -1 for a code that is not in the list; the note then appears with
            // no reason selected.
            cboRCode->setCurrentIndex(cboRCode->findData(static_cast<int>(gCorrectionReasonCode)));
            txtnotes->setPlainText(gCorrectionNote);
        }
        // Selecting the reason above ran cboRCode_Click, so the flag is cleared last; otherwise
        // merely opening an existing correction would count as a change.
        bDataChanged = false;
    });
}

void frmCORRECTION_REASON::cboRCode_Click() { bDataChanged = true; }

void frmCORRECTION_REASON::cmdSave_Click() {
    guarded(kModule, QStringLiteral("cmdSave_Click"), [&] {
        const int index = cboRCode->currentIndex();
        // Both parts are required: a chosen reason with a note of three blanks is refused. The
        // return leaves bDataChanged as it was, which cmdClose_Click depends on.
        if (index < 0 || trimBlanks(txtnotes->toPlainText()).isEmpty()) {
            ui::msgBox(QStringLiteral("Reason Code / Notes cannot be blank"), ui::mb::Information);
            return;
        }
        const std::int32_t code = cboRCode->itemData(index).toInt();
        const QString note = txtnotes->toPlainText().left(kMaxNoteLength);
        // The lines after this run only if the call returns normally, so an exception leaves
        // bDataChanged set for a changed reason.
        formchange::markCorrection(gAdoUtil().Conn(), statusKey(), formchange::Correction{code, note});
        ui::msgBox(QStringLiteral("Correction details saved"), ui::mb::Information);
        cmdDelete->setEnabled(true);
        bDataChanged = false;
    });
}

void frmCORRECTION_REASON::cmdDelete_Click() {
    guarded(kModule, QStringLiteral("cmdDelete_Click"), [&] {
        const QString text =
            QStringLiteral("This would delete the Correction Reason and Correction Notes and resets "
                           "the Corrected Status to \"No\" \r\nDo you really want to delete?");
        if (ui::msgBox(text, ui::mb::YesNo | ui::mb::Question | ui::mb::DefaultButton1 | ui::mb::AbandonNo,
                       QStringLiteral("Delete?")) != ui::Answer::Yes)
            return;
        // An empty optional in place of a Correction is what makes this a removal; the status key
        // is built the same way as for a save.
        formchange::markCorrection(gAdoUtil().Conn(), statusKey(), std::nullopt);
        cmdDelete->setEnabled(false);
        txtnotes->clear();
        // Index -1 does not pass the test in the connected lambda, so clearing the choice does not
        // set bDataChanged.
        cboRCode->setCurrentIndex(-1);
        bDataChanged = false;
    });
}

void frmCORRECTION_REASON::cmdClose_Click() {
    guarded(kModule, QStringLiteral("cmdClose_Click"), [&] {
        if (bDataChanged) {
            if (ui::msgBox(QStringLiteral("Do you want to save the data?"),
                           ui::mb::YesNo | ui::mb::Question | ui::mb::DefaultButton1 | ui::mb::AbandonNo,
                           QStringLiteral("Save Data?")) == ui::Answer::Yes) {
                // cmdSave_Click returns no result, so the flag tells the outcome: still set means
                // nothing was stored. Answering No skips this and drops the changes.
                cmdSave_Click();
                if (bDataChanged) return;   // the save was refused or failed: stay open
            }
        }
        // Form_Load reads these globals, so clearing them keeps this correction from showing up in
        // the next dialog unless they are set again.
        gCorrectionReasonCode = 0;
        gCorrectionNote.clear();
        Form_Unload();
        // Set before done, because closeEvent refuses to close the window while this is false.
        m_unloaded = true;
        // While done runs, this turns a nested reject into a no-op, so the close steps cannot
        // start a second time.
        m_closing = true;
        done(QDialog::Rejected);
        m_closing = false;
    });
}

void frmCORRECTION_REASON::Form_Unload() {
    // The window holds no row set between its steps: nothing to release.
}

void frmCORRECTION_REASON::reject() {
    // QDialog calls reject for the Escape key; sending it through the Close button's path means a
    // changed reason still brings up the save question.
    if (!m_closing) cmdClose_Click();
}

void frmCORRECTION_REASON::closeEvent(QCloseEvent* event) {
    // A close request that arrives before cmdClose_Click has finished its work is ignored, and the
    // dialog stays open.
    if (m_unloaded) event->accept();
    else event->ignore();
}

}  // namespace pd
