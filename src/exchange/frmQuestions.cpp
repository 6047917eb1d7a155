/*
 * Asks four yes/no questions before a certification and keeps the answers and comments in a
 * TruvLeaNotes row. showModal is the way in: Form_Load reads the row for the county, district,
 * year, period and school and fills the controls, then cmdOK_Click checks and writes them or
 * cmdCancel_Click leaves without writing. Those key fields must be set before showModal, since
 * they select the row and are stamped on a new one. The recordset opened in Form_Load stays in
 * m_notes until OK sends it back, and m_saved carries the outcome to the caller.
 */
#include "exchange/frmQuestions.h"

#include "entry_screen_services/DialogParts.h"
#include "exchange/SqlRows.h"
#include "platform/db/Connection.h"
#include "platform/runtime/VbError.h"
#include "platform/ui/MsgBox.h"

#include <QButtonGroup>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace pd::exchange {

// Yes must stay at index 0 and No at index 1: the constructor and cmdOK_Click pick the answers by
// position.
const std::vector<BoxChoice>& questionAnswers() {
    static const std::vector<BoxChoice> answers{{QStringLiteral("Yes"), QStringLiteral("1")},
                                                {QStringLiteral("No"), QStringLiteral("0")}};
    return answers;
}

// The whole name must match: "qn3" gets the box, while "Qn5" and "Qn1Comments" get none.
std::optional<EntryBox> questionAnswerBox(const QString& column) {
    for (int n = 1; n <= 4; ++n)
        if (column.compare(QStringLiteral("Qn%1").arg(n), Qt::CaseInsensitive) == 0)
            return EntryBox{.takesMinusSign = false, .answers = choiceValues(questionAnswers())};
    return std::nullopt;
}

namespace {

// One hook shared by all instances, created at first use and empty until setHeadlessHook fills it.
std::function<void(frmQuestions&)>& headlessHook() {
    static std::function<void(frmQuestions&)> hook;
    return hook;
}

// The order is tied to the columns: index 0 is stored in Qn1 and index 3 in Qn4, with the comments
// in Qn1Comments to Qn4Comments.
const char* const kQuestions[4] = {
    "1. Have you modified any of the data received from a Lower-Level LEA (such as data submitted by a school "
    "district) ?",
    "2. Do you wish to note any exceptions to the data you are certifying and submitting?",
    "3. Has the chartering entity modified any of the data received from the charter school?",
    "4. Have you modified any of the data received from the chartering entity or the charter school?",
};

}  // namespace

frmQuestions::frmQuestions(db::Connection& conn, QWidget* parent) : QDialog(parent), m_conn(conn) {
    setObjectName(QStringLiteral("frmQuestions"));
    setWindowTitle(QStringLiteral("Data modification"));
    // With the customize hint only the title bar is asked for, so the window shows no close button
    // and the user leaves through its own buttons.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setModal(true);
    auto* outer = new QVBoxLayout(this);
    auto* frame = new QGroupBox(QStringLiteral("Please answer the following questions prior to certification"), this);
    auto* col = new QVBoxLayout(frame);
    for (int n = 0; n < 4; ++n) {
        const QString question = QString::fromUtf8(kQuestions[n]);
        auto* label = new QLabel(question, frame);
        label->setWordWrap(true);
        col->addWidget(label);
        auto* row = new QHBoxLayout;
        auto* pair = new QGroupBox(frame);   // its own frame: the two options exclude each other
        // A screen reader names the answer and the comment by their question,
        // not by the frame's heading that the four share.
        pair->setAccessibleName(QStringLiteral("Answer to ") + question);
        auto* pairLayout = new QHBoxLayout(pair);
        // The loop counts from 0 and the columns from 1, so the third pass works on Qn3.
        const QString column = QStringLiteral("Qn%1").arg(n + 1);
        optYes[n] = new QRadioButton(questionAnswers()[0].text, pair);
        optYes[n]->setObjectName(QStringLiteral("optYes%1").arg(n + 1));
        bindAnswers(optYes[n], column, questionAnswers()[0].value);
        optNo[n] = new QRadioButton(questionAnswers()[1].text, pair);
        optNo[n]->setObjectName(QStringLiteral("optNo%1").arg(n + 1));
        bindAnswers(optNo[n], column, questionAnswers()[1].value);
        pairLayout->addWidget(optYes[n]);
        pairLayout->addWidget(optNo[n]);
        row->addWidget(pair);
        auto* commentsLabel = new QLabel(QStringLiteral("Comments"), frame);
        row->addWidget(commentsLabel);
        txtComments[n] = new QPlainTextEdit(frame);
        txtComments[n]->setObjectName(QStringLiteral("txtQn%1Comments").arg(n + 1));
        txtComments[n]->setAccessibleName(QStringLiteral("Comments on ") + question);
        txtComments[n]->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        txtComments[n]->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        txtComments[n]->setFixedHeight(60);
        // A comment is prose: Tab and Shift+Tab move on to the next or the
        // previous control instead of typing a tab into it.
        txtComments[n]->setTabChangesFocus(true);
        // Opened by a click on Yes or by a stored comment in Form_Load.
        txtComments[n]->setEnabled(false);
        row->addWidget(txtComments[n], 1);
        col->addLayout(row);
        // The clicked signal is not sent by setChecked, so filling the form in Form_Load neither
        // shows the messages nor clears comments. The index is captured by value because the loop
        // variable is gone when the click comes.
        connect(optYes[n], &QRadioButton::clicked, this, [this, n] { optYes_Click(n); });
        connect(optNo[n], &QRadioButton::clicked, this, [this, n] { optNo_Click(n); });
    }
    outer->addWidget(frame);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    cmdOK = new QPushButton(QStringLiteral("&Ok"), this);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    cmdCancel = new QPushButton(QStringLiteral("&Cancel"), this);
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    buttons->addWidget(cmdOK);
    buttons->addWidget(cmdCancel);
    outer->addLayout(buttons);
    connect(cmdOK, &QPushButton::clicked, this, &frmQuestions::cmdOK_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &frmQuestions::cmdCancel_Click);
    resize(760, 520);
}

frmQuestions::~frmQuestions() = default;

void frmQuestions::setHeadlessHook(std::function<void(frmQuestions&)> hook) { headlessHook() = std::move(hook); }

// The first question has its own text and the other three share one. It is shown when Yes is
// clicked and again when OK finds the comment blank.
QString frmQuestions::questionMessage(int n) {
    return n == 0 ? QStringLiteral("Please provide details of any Lower-Level LEA data changed.")
                  : QStringLiteral("Please provide details on any data you do not wish to certify, or note any "
                                   "exceptions.");
}

QString frmQuestions::certificationStatement() {
    // The empty string among the lines becomes a blank line between the two paragraphs.
    return QStringList{
        QStringLiteral("I hereby certify that, to the best of my knowledge and belief, and with any exceptions"),
        QStringLiteral("noted, the data submitted herein is true and correct and that all data have been "),
        QStringLiteral("compiled and reported in accordance with state and federal laws and"),
        QStringLiteral("regulations and the instructions for this data."),
        QString(),
        QStringLiteral("If you have modified Lower-Level LEA data or do not wish to certify all data submitted, "),
        QStringLiteral("please provide a detailed explanation of your changes/concerns and "),
        QStringLiteral("identify that portion of the data that is not being certified in writing to the "),
        QStringLiteral("Dravonne Director in conjunction with your signed Certification."),
    }.join(QStringLiteral("\r\n"));
}

void frmQuestions::Form_Load() {
    // While this is set, optYes_Click does nothing.
    LoadState = QStringLiteral("LOAD");
    m_notes = std::make_unique<db::Recordset>();
    // The values are bound by position, so their order must follow the question marks.
    m_notes->open(QStringLiteral("SELECT * FROM TruvLeaNotes WHERE County_id = ? AND School_District_id = ? AND "
                                 "Fiscal_Year = ? AND period_id = ? AND SCHOOL_ID = ?"),
                  m_conn, {Variant(CtyId), Variant(distid), Variant(YearId), Variant(PeriodId), Variant(SchId)});
    // The set is detached from the connection while the user answers; cmdOK_Click hands the
    // connection back at updateBatch.
    m_notes->disconnect();
    const bool none = m_notes->EOF();
    for (int n = 0; n < 4; ++n) {
        bool yes = false;
        QString comment;
        if (!none) {
            const Variant a = m_notes->value(QStringLiteral("Qn%1").arg(n + 1));
            // Only a stored 1 counts as Yes. A null, an empty value, a 0 or a missing row selects
            // No.
            yes = !a.isNull() && !a.isEmpty() && a.toDouble() == 1;
            const Variant c = m_notes->value(QStringLiteral("Qn%1Comments").arg(n + 1));
            comment = c.isNull() || c.isEmpty() ? QString() : c.toString();
        }
        (yes ? optYes[n] : optNo[n])->setChecked(true);
        txtComments[n]->setPlainText(comment);
        // Kept apart from the text box because optNo_Click clears the box.
        m_loaded[n] = comment;
        txtComments[n]->setEnabled(!comment.trimmed().isEmpty());
    }
    LoadState.clear();
}

void frmQuestions::optNo_Click(int n) {
    // cmdOK_Click stores the comment whatever the answer is, so text left here would be saved
    // beside a No.
    txtComments[n]->clear();
    txtComments[n]->setEnabled(false);
}

void frmQuestions::optYes_Click(int n) {
    if (LoadState == QStringLiteral("LOAD") || !optYes[n]->isChecked()) return;
    ui::msgBox(questionMessage(n), ui::mb::Information | ui::mb::OKOnly);
    txtComments[n]->setEnabled(true);
    // Puts back the comment as it was loaded: No followed by Yes restores the stored text, not
    // what was typed since.
    txtComments[n]->setPlainText(m_loaded[n]);
    // Comes after the message box and the enabling, since a disabled control cannot take the
    // focus.
    txtComments[n]->setFocus();
}

void frmQuestions::cmdOK_Click() {
    // All four answers are checked before anything is written. The first Yes with a blank comment
    // stops the save, gets the focus and leaves the window open; a No needs no comment.
    for (int n = 0; n < 4; ++n) {
        if (optYes[n]->isChecked() && dlg::trimBlanks(txtComments[n]->toPlainText()).isEmpty()) {
            ui::msgBox(questionMessage(n), ui::mb::Information | ui::mb::OKOnly);
            txtComments[n]->setFocus();
            return;
        }
    }
    // The box has only an OK button: it states what is being certified, and the save follows once
    // it is closed.
    ui::msgBox(certificationStatement(), ui::mb::OKOnly);
    try {
        // At both ends at once means the set is empty. Only then is a row added, with its keys and
        // the district and school names; in an existing row those columns are left as they are.
        if (m_notes->EOF() && m_notes->BOF()) {
            m_notes->addNew();
            m_notes->setValue(QStringLiteral("County_id"), Variant(CtyId));
            m_notes->setValue(QStringLiteral("School_District_id"), Variant(distid));
            m_notes->setValue(QStringLiteral("Fiscal_Year"), Variant(YearId));
            m_notes->setValue(QStringLiteral("period_id"), Variant(PeriodId));
            m_notes->setValue(QStringLiteral("SCHOOL_ID"), Variant(SchId));
            m_notes->setValue(QStringLiteral("SCHOOL_DISTRICT_NAME"), Variant(SchDistName));
            m_notes->setValue(QStringLiteral("SCHOOL_NAME"), Variant(SchName));
        } else {
            m_notes->moveFirst();
        }
        for (int n = 0; n < 4; ++n) {
            // Yes on question 2 stores the number 1 in Qn2, and No stores 0. Form_Load compares
            // with 1, so the two must keep to the same values.
            m_notes->setValue(QStringLiteral("Qn%1").arg(n + 1),
                              Variant((optYes[n]->isChecked() ? questionAnswers()[0] : questionAnswers()[1]).value.toInt()));
            m_notes->setValue(QStringLiteral("Qn%1Comments").arg(n + 1), Variant(txtComments[n]->toPlainText()));
        }
        // The edit of the row is completed first; updateBatch then writes it through the
        // connection.
        m_notes->update();
        m_notes->updateBatch(&m_conn);
    } catch (const VbError& e) {
        // The reason is left empty because it would only repeat the first sentence; the advice and
        // the database's reason still follow. Exceptions other than VbError are not caught here
        // and pass to the caller.
        ui::msgBox(failureBoxText(QStringLiteral("The certification answers could not be saved; the export is not run."),
                                            QString(), whatToDoAfter(e, QStringLiteral("export again")),
                                            db::databaseReason(e)),
                   ui::mb::Critical | ui::mb::OKOnly);
        // Set before the window closes, because showModal returns this flag and not the dialog's
        // result code.
        m_saved = false;
        reject();
        return;
    }
    m_saved = true;
    accept();
}

void frmQuestions::cmdCancel_Click() {
    m_saved = false;
    reject();
}

bool frmQuestions::showModal() {
    // Must run before the window opens: it creates m_notes, which cmdOK_Click uses without a test.
    Form_Load();
    dlg::runModal(*this, headlessHook());
    return m_saved;
}

}  // namespace pd::exchange
