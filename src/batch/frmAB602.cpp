/*
 * Builds the AB 602 input window, fills its sixteen boxes from the stored worksheet row and runs
 * the calculation for the chosen SELPA AU. The constructor lays the boxes out from one table and
 * ends with fillFromStoredRow, which keeps both the stored numbers and the texts they were shown
 * as. With those two copies untouched, inputs and showAdaTotal can use a stored number itself
 * rather than read its text back. Start first tests the boxes through inputRefusal; SelpaProcess
 * then reads them again, computes and returns the log, which is handed to TransferStatus.
 */
#include "batch/frmAB602.h"

#include "batch/RevenueLimitBatch.h"
#include "foundation/DatabaseBusy.h"
#include "foundation/clsMyAdoUtils.h"
#include "foundation/frmStatus.h"
#include "platform/db/Recordset.h"
#include "platform/runtime/HeldDisplay.h"
#include "platform/runtime/VbError.h"
#include "platform/ui/MsgBox.h"

#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>

namespace pd {

namespace {

// The tab is the 0-based page index. Line and caption are the two labels of a box, and inputs
// joins them to name the box in its refusal, as in "A-1 School District ADA".
struct BoxLine {
    int tab;
    const char* line;
    const char* caption;
};

// The position in this table is the box's index everywhere: in txtA, in AB602Inputs and, plus one,
// in the object name. Fixed indexes rest on it too: 0 to 3 are the summed ADA boxes, 4 their
// total, 7 the box of the ERAF exception, and 0, 5 and 8 the first box of each tab. A line moved
// or inserted here must be followed in all of those.
const BoxLine kBoxes[16] = {
    {0, "A-1", "School District ADA"},
    {0, "A-2", "Charter School ADA"},
    {0, "A-3", "County ADA"},
    {0, "A-4", "ADA Adjustments"},
    {0, "A-5", "Total"},
    {1, "A-6", "K-12 Part B, Federal IDEA, PL 94-142, Local Assistance Grants"},
    {1, "A-7", "Local Special Education property taxes - [E.C. 2572]"},
    {1, "A-8", "Excess Education Revenue Augumentation Fund"},
    {2, "A-9", "Base Proration Factor"},
    {2, "A-10", "COLA Proration Factor"},
    {2, "A-11", "Growth Proration Factor"},
    {2, "A-12", "Special Disabilities Proration Factor"},
    {2, "A-13", "Necessary Small SELPA Program specialist/Regional services proration factor"},
    {2, "A-14", "Program specialist/Regional services Proration Factor"},
    {2, "A-15", "Nonpublic Schools / Licensed Children's Institutions Proration Factor"},
    {2, "A-16", "Nonpublic Extraordinaty Cost Pool Proration Factor"},
};

// A box shows its number in "#,##0.00;(#,##0.00)" with every decimal it holds
// beyond those two, up to those a worksheet shows (a proration factor of
// 0.987654 shows as typed), so that the text shown reads back as the value it
// stands for; the printed worksheet shows it alike.
QString amountText(double v) {
    return vb::formatHeld(Variant(v), QStringLiteral("#,##0.00;(#,##0.00)"), {.maxDecimals = vb::kWorksheetDecimals});
}

// A box's text read whole, as the box shows its number; an empty box is 0.
bool boxValue(const QLineEdit* e, double* out) {
    *out = 0.0;
    // The output is set to 0 beforehand, so a blank box answers true with 0 and its text is never
    // parsed.
    return e->text().trimmed().isEmpty() || vb::shownNumber(e->text(), out);
}

}  // namespace

frmAB602::frmAB602(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frmAB602"));
    setWindowTitle(QStringLiteral("AB602 Reporting"));
    setMinimumWidth(640);
    auto* outer = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    top->addWidget(new QLabel(QStringLiteral("SELPA AU"), this));
    dcoSelpa = new QComboBox(this);
    dcoSelpa->setObjectName(QStringLiteral("dcoSelpa"));
    dcoSelpa->setMinimumWidth(300);
    top->addWidget(dcoSelpa, 1);
    outer->addLayout(top);

    STab = new QTabWidget(this);
    STab->setObjectName(QStringLiteral("STab"));
    QGridLayout* grids[3];
    for (int t = 0; t < 3; ++t) {
        auto* page = new QWidget(STab);
        grids[t] = new QGridLayout(page);
        STab->addTab(page, t == 0   ? QStringLiteral("&Estimated AB602 ADA")
                           : t == 1 ? QStringLiteral("&Funding Adjustments")
                                    : QStringLiteral("Proration Factors"));
    }
    for (int i = 0; i < 16; ++i) {
        const BoxLine& b = kBoxes[i];
        QGridLayout* g = grids[b.tab];
        // Taken once, before anything is added: each addWidget can extend the grid, so asking
        // again for the caption or the box would put them on different rows.
        const int row = g->rowCount();
        auto* e = new QLineEdit(STab->widget(b.tab));
        e->setObjectName(QStringLiteral("txtA%1").arg(i + 1));
        e->setAlignment(Qt::AlignRight);
        e->setMaximumWidth(160);
        e->setText(amountText(0));
        e->installEventFilter(this);
        g->addWidget(new QLabel(QString::fromLatin1(b.line), e->parentWidget()), row, 0);
        auto* caption = new QLabel(QString::fromLatin1(b.caption), e->parentWidget());
        caption->setWordWrap(true);
        g->addWidget(caption, row, 1);
        g->addWidget(e, row, 2);
        txtA[i] = e;
    }
    // The total A-5 follows the four ADA boxes as they show, so that it is
    // the sum Start writes into A27.
    for (int i = 0; i < 4; ++i) connect(txtA[i], &QLineEdit::textChanged, this, [this] { showAdaTotal(); });
    // The empty row after the last box takes the spare height, which keeps the boxes at the top of
    // the page on tabs holding five, three and eight of them.
    for (QGridLayout* g : grids) {
        g->setRowStretch(g->rowCount(), 1);
        g->setColumnStretch(1, 1);
    }
    outer->addWidget(STab);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    cmdStart = new QPushButton(QStringLiteral("&Start"), this);
    cmdStart->setObjectName(QStringLiteral("cmdStart"));
    cmdClose = new QPushButton(QStringLiteral("&Close"), this);
    cmdClose->setObjectName(QStringLiteral("cmdClose"));
    buttons->addWidget(cmdStart);
    buttons->addWidget(cmdClose);
    outer->addLayout(buttons);
    connect(cmdStart, &QPushButton::clicked, this, [this] { cmdStart_Click(); });
    connect(cmdClose, &QPushButton::clicked, this, [this] { close(); });

    const clsGlobalParam& g = gParam();
    db::Connection& conn = gAdoUtil().Conn();
    // A-8 only with the county office's excess ERAF exception.
    const long eraf = conn.scalar(QStringLiteral("SELECT count(*) FROM ovm_leas WHERE LEA_TYPE = 2 AND "
                                                 "stat_type = 'OPEN' AND fiscal_year = ? AND COUNTY_ID = ? AND "
                                                 "ExceptionERAF = -1"),
                                  {Variant(g.ReportYear), Variant(g.CountyID)})
                           .toLong();
    // Disabling only stops typing. The value of A-8 is still read by inputs and passed to the run
    // with the others.
    txtA[7]->setEnabled(eraf > 0);

    // The logon's SELPA AU; the entry carries its ids as numbers.
    db::Recordset rs;
    // Both ids of the logon are in the condition, so the list offers only the SELPA AU the user is
    // logged on to, and nothing when it is not open in the report year.
    rs.open(QStringLiteral("SELECT SCHOOL_DISTRICT_ID, SCHOOL_DISTRICT_NAME, SCHOOL_ID FROM ovm_leas WHERE "
                           "stat_type = 'OPEN' AND LEA_TYPE = 5 AND fiscal_year = ? AND COUNTY_ID = ? AND "
                           "school_id = ? AND school_district_id = ? ORDER BY SCHOOL_DISTRICT_NAME"),
            conn, {Variant(g.ReportYear), Variant(g.CountyID), Variant(g.SchoolId), Variant(g.DistrictID)});
    if (!(rs.BOF() && rs.EOF()))
        for (rs.moveFirst(); !rs.EOF(); rs.moveNext())
            dcoSelpa->addItem(vb::strOrEmpty(rs.value("SCHOOL_DISTRICT_NAME")),
                              QVariantList{rs.value("SCHOOL_DISTRICT_ID").toLong(), rs.value("SCHOOL_ID").toLong()});
    // With no entry the index is -1: fillFromStoredRow then returns at once and Start asks for a
    // SELPA AU.
    dcoSelpa->setCurrentIndex(dcoSelpa->count() > 0 ? 0 : -1);
    fillFromStoredRow();
}

void frmAB602::fillFromStoredRow() {
    if (dcoSelpa->currentIndex() < 0) return;
    // The entry's data is a list of district id, then school id, in the order the constructor
    // added them; SelpaProcess reads it by the same positions.
    const QVariantList ids = dcoSelpa->currentData().toList();
    batch::AB602Batch run(gAdoUtil().Conn(), gParam());
    batch::AB602Inputs stored{};
    // Without a stored row the boxes keep their initial zeros and m_filledFromRow stays false, so
    // every box is read from its text.
    if (!run.StoredInputs(gParam().CountyID, ids.value(0).toInt(), ids.value(1).toInt(), stored)) return;
    // Setting A-1 to A-4 fires showAdaTotal, which changes A-5 on the way; A-5 comes later in the
    // loop and so ends with its own stored value.
    for (int i = 0; i < 16; ++i) txtA[i]->setText(amountText(stored[i]));
    m_filled = stored;
    // The texts are recorded only after the whole loop above, when no signal changes a box any
    // more, and the flag that makes them count is set last.
    for (int i = 0; i < 16; ++i) m_filledText[i] = txtA[i]->text();
    m_filledFromRow = true;
}

void frmAB602::showAdaTotal() {
    double total = 0.0;
    for (int i = 0; i < 4; ++i) {
        double v = 0.0;
        // The same choice as in inputs, so the total adds the numbers a run would use. With
        // 1,200.50 in A-1, 300.25 in A-2 and zeros in the other two, A-5 shows 1,500.75.
        if (untouched(i)) v = m_filled[i];
        else if (!boxValue(txtA[i], &v)) return;   // a text that is no number leaves the total as it is
        total += v;
    }
    txtA[4]->setText(amountText(total));
}

// Compares texts rather than noting edits: a box that was changed and then typed back to its first
// text counts as untouched and gives the stored value again.
bool frmAB602::untouched(int box) const { return m_filledFromRow && txtA[box]->text() == m_filledText[box]; }

batch::AB602Inputs frmAB602::inputs() const {
    batch::AB602Inputs in{};
    for (int i = 0; i < 16; ++i) {
        // A box left as filled from the stored row gives back the stored value itself.
        if (untouched(i)) {
            in[i] = m_filled[i];
        } else if (!boxValue(txtA[i], &in[i])) {
            // Leaves at the first box that does not read, so the message names one box even when
            // several are wrong.
            throw VbError(err::TypeMismatch, batch::notANumberText(QString::fromLatin1(kBoxes[i].line) + u' ' +
                                                                       QString::fromLatin1(kBoxes[i].caption),
                                                                   txtA[i]->text()));
        }
    }
    return in;
}

QString frmAB602::inputRefusal() const {
    try {
        // Only the raised error matters here; the values are dropped. Running the same method that
        // the run uses keeps the test and the run to one rule.
        inputs();
    } catch (const VbError& e) {
        return e.description();
    }
    return QString();
}

bool frmAB602::eventFilter(QObject* watched, QEvent* event) {
    auto* box = qobject_cast<QLineEdit*>(watched);
    if (box && event->type() == QEvent::FocusIn) {
        // Focus on the first box of a page brings that page to the front: box 0 shows tab 0, box 5
        // tab 1 and box 8 tab 2.
        for (int i : {0, 5, 8})
            if (box == txtA[i]) STab->setCurrentIndex(i == 0 ? 0 : i == 5 ? 1 : 2);
        // Selected once control is back in the event loop, because a mouse click that gave the
        // focus goes on to place the cursor and would undo the selection. The box is the timer's
        // context, so nothing runs if it is destroyed first.
        QTimer::singleShot(0, box, [box] { box->selectAll(); });
    } else if (box && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            // Enter moves on like Tab and is consumed; passed on, the dialog would take it as a
            // press of its default button.
            focusNextChild();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

QString frmAB602::SelpaProcess() {
    const QVariantList ids = dcoSelpa->currentData().toList();
    const clsGlobalParam& g = gParam();
    db::Connection& conn = gAdoUtil().Conn();
    db::Recordset selpas;
    // The placeholders ask for the school id before the district id, the reverse of their order in
    // the entry's data, hence value(1) ahead of value(0).
    selpas.open(QStringLiteral("SELECT COUNTY_ID, school_district_id, school_id FROM ovm_leas WHERE LEA_TYPE = 5 AND "
                               "stat_type = 'OPEN' AND fiscal_year = ? AND COUNTY_ID = ? AND school_id = ? AND "
                               "school_district_id = ? ORDER BY school_district_name"),
                conn, {Variant(g.ReportYear), Variant(g.CountyID), Variant(ids.value(1).toInt()),
                       Variant(ids.value(0).toInt())});
    // A private copy of the session context: the run changes nothing of the session's.
    batch::AB602Batch run(conn, g);
    // Read once, before the first SELPA: a text that is no number raises here, outside the loop's
    // handler, and ends the run with nothing computed.
    const batch::AB602Inputs in = inputs();
    QString failures;
    if (!(selpas.BOF() && selpas.EOF()))
        for (selpas.moveFirst(); !selpas.EOF(); selpas.moveNext()) {
            // Caught inside the loop, so that a SELPA that fails adds its line to the log and the
            // next one is still computed.
            try {
                // Another program holding the database: try again, or leave this SELPA's row as stored.
                bool full = false;
                if (!retryWhileDatabaseBusy(
                        [&] {
                            run.AB602Process(QStringLiteral("AB602"), selpas.value("COUNTY_ID").toLong(),
                                             selpas.value("school_district_id").toLong(),
                                             selpas.value("school_id").toLong(), in);
                        },
                        &full))
                    failures += QStringLiteral("SELPA ") + vb::str(selpas.value("school_district_id")) +
                                QStringLiteral(": not computed, the stored row was kept. ") +
                                (full ? db::kDatabaseFullText : db::kDatabaseBusyText) + QStringLiteral("\r\n");
            } catch (const std::exception& e) {
                failures += QStringLiteral("SELPA ") + vb::str(selpas.value("school_district_id")) +
                            QStringLiteral(": not computed, the stored row was kept. ") +
                            QString::fromLocal8Bit(e.what()) + QStringLiteral("\r\n");
            }
        }
    QString log = batch::AB602Batch::LogText();
    // The failures go in just ahead of the closing words, so that the log does not report
    // completion before naming them.
    if (!failures.isEmpty()) log.insert(log.indexOf(QStringLiteral("Operation Completed.")), failures);
    return log;
}

void frmAB602::cmdStart_Click() {
    if (dcoSelpa->currentText().trimmed().isEmpty()) {
        ui::msgBox(QStringLiteral("Select a SELPA AU"), ui::mb::Information | ui::mb::OKOnly);
        return;
    }
    // Every box is read whole, as it shows its number, or nothing runs.
    const QString refusal = inputRefusal();
    if (!refusal.isEmpty()) {
        ui::msgBox(refusal, ui::mb::Exclamation | ui::mb::OKOnly);
        return;
    }
    setEnabled(false);
    QString log;
    try {
        // The guard lives only inside the try block, so the hourglass is gone before the handler
        // opens its message.
        ui::HourglassGuard hourglass;
        log = SelpaProcess();
    } catch (const std::exception& e) {
        setEnabled(true);
        ui::msgBox(QStringLiteral("The AB 602 worksheet could not be computed; nothing was stored.\r\n") +
                       QString::fromLocal8Bit(e.what()),
                   ui::mb::Exclamation | ui::mb::OKOnly);
        return;
    }
    setEnabled(true);
    TransferStatus(log);
}

}  // namespace pd
