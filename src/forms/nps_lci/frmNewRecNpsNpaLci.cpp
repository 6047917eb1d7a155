/*
 * Lets the user pick or type a school or agency and, where the form asks for it, an institution,
 * and hands the result back as a choice. The two halves work alike: a list backed by a recordset
 * or, once "Not listed" is ticked, boxes to type in. Picking an item fills the boxes through
 * showChoice, and entryOf later reads the entry back from those controls. cmdAddNew_Click checks
 * the entries and looks for an existing record before it sets the choice and closes; storing the
 * result is left to the caller.
 */
#include "forms/nps_lci/frmNewRecNpsNpaLci.h"

#include "entry_screen_services/DialogParts.h"
#include "foundation/ErrHandler.h"
#include "foundation/Utilities.h"
#include "foundation/clsMyAdoUtils.h"
#include "platform/ui/MsgBox.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <memory>

namespace pd {

namespace {

const QString kModule = QStringLiteral("frmNewRecNpsNpaLci");

// One hook shared by the dialogs of this class, created at first use. It stays in force until
// setHeadlessHook replaces it.
std::function<void(frmNewRecNpsNpaLci&)>& headlessHook() {
    static std::function<void(frmNewRecNpsNpaLci&)> hook;
    return hook;
}

void info(const QString& text) { ui::msgBox(text, ui::mb::Information); }

QString trimmed(const QLineEdit* box) { return dlg::trimBlanks(box->text()); }

// Null and empty values become an empty string, so a missing column value clears a box instead of
// leaving the previous entry's text in it.
QString text(const Variant& v) { return v.isNull() || v.isEmpty() ? QString() : v.toString(); }

// Case conversion of a box on every change (typed or filled): 1 upper, 3
// proper case; the caret stays where it was.
void convertOnChange(QLineEdit* box, int mode) {
    // Changing the text inside ConvertTextCase emits textChanged again, and the flag stops that
    // inner call from recursing. It lives behind a shared pointer because it must outlast this
    // function and be writable from the lambda.
    auto busy = std::make_shared<bool>(false);
    QObject::connect(box, &QLineEdit::textChanged, box, [box, mode, busy] {
        if (*busy) return;
        *busy = true;
        ConvertTextCase(box, mode);
        *busy = false;
    });
}

}  // namespace

frmNewRecNpsNpaLci::frmNewRecNpsNpaLci(const clsGlobalParam& ctx, int npsNpaType, QWidget* parent)
    : QDialog(parent), m_type(npsNpaType == 0 ? 0 : 1) {
    ctx.CopyTo(m_ctx);
    m_formNo = ctx.FormNo;
    // Agencies are handled on form 101 only; on another form the type passed in is overridden.
    // This has to stand before the lists are read, as m_type decides which one is loaded.
    if (m_formNo != 101) m_type = 0;
    setObjectName(kModule);
    setWindowTitle(QStringLiteral("Add New Record"));
    setModal(true);

    auto* layout = new QVBoxLayout(this);
    auto* npsHalf = new QWidget(this);
    npsHalf->setObjectName(QStringLiteral("picNPSNPA"));
    buildHalf(npsHalf, false);
    layout->addWidget(npsHalf);
    picLCI = new QWidget(this);
    picLCI->setObjectName(QStringLiteral("picLCI"));
    // Built even if it ends up hidden, because entryOf(true) and the connections below use its
    // controls on either form.
    buildHalf(picLCI, true);
    layout->addWidget(picLCI);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    cmdAddNew = new QPushButton(QStringLiteral("&Add Record"), this);
    cmdAddNew->setObjectName(QStringLiteral("cmdAddNew"));
    cmdCancel = new QPushButton(QStringLiteral("&Cancel"), this);
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    buttons->addWidget(cmdAddNew);
    buttons->addWidget(cmdCancel);
    buttons->addStretch();
    layout->addLayout(buttons);
    connect(cmdAddNew, &QPushButton::clicked, this, &frmNewRecNpsNpaLci::cmdAddNew_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &frmNewRecNpsNpaLci::cmdCancel_Click);
    connect(Check1, &QCheckBox::clicked, this, &frmNewRecNpsNpaLci::Check1_Click);
    connect(Check2, &QCheckBox::clicked, this, &frmNewRecNpsNpaLci::Check2_Click);

    // Form_Load.
    guarded(kModule, QStringLiteral("Form_Load"), [&] {
        const bool agency = m_type == 1;
        const QString kind = agency ? QStringLiteral("NPA") : QStringLiteral("NPS");
        lblNPSNPA->setText(QStringLiteral("Select ") + kind + QStringLiteral(" Name"));
        lblNPSNPACode->setText(kind + QStringLiteral(" Certification Code"));
        // The recordset is kept as a member because item n of the list is row n, and showChoice
        // finds the row by that position. Sorting the list or skipping a row in this loop would
        // put another entry's code and address beside the name.
        m_npsNpaRows = nps::listRows(gAdoUtil().Conn(), agency ? nps::Kind::Npa : nps::Kind::Nps, m_formNo);
        for (m_npsNpaRows->moveFirst(); !m_npsNpaRows->EOF(); m_npsNpaRows->moveNext())
            dcoNPSNPAName->addItem(text(m_npsNpaRows->value(QStringLiteral("Name"))));
        // QComboBox selects its first item by itself when an empty list is filled; this takes the
        // selection back so that the user has to choose. The signals are connected after loading,
        // so neither change reaches showChoice.
        dcoNPSNPAName->setCurrentIndex(-1);
        // For an agency these boxes stay closed and unfilled, and the tint marks them as not in
        // use.
        if (agency)
            for (QLineEdit* b : {txtAddress1, txtCity1, txtState1, txtZip1}) b->setStyleSheet(QStringLiteral("background: #bfcddb"));
        if (lciForm()) {
            lblLci->setText(QStringLiteral("Select LCI Name"));
            m_lciRows = nps::listRows(gAdoUtil().Conn(), nps::Kind::Lci, m_formNo);
            for (m_lciRows->moveFirst(); !m_lciRows->EOF(); m_lciRows->moveNext())
                dcoLCIName->addItem(text(m_lciRows->value(QStringLiteral("Name"))));
            dcoLCIName->setCurrentIndex(-1);
        } else {
            picLCI->hide();
        }
    });
    // currentIndexChanged reports changes made by code as well as by the user, while activated
    // follows a user's pick, even of the item already selected. Both fill the boxes, but the "User
    // Added" label is updated for the second alone.
    connect(dcoNPSNPAName, &QComboBox::currentIndexChanged, this, [this] { showChoice(false, false); });
    connect(dcoNPSNPAName, &QComboBox::activated, this, [this] { showChoice(false, true); });
    connect(dcoLCIName, &QComboBox::currentIndexChanged, this, [this] { showChoice(true, false); });
    connect(dcoLCIName, &QComboBox::activated, this, [this] { showChoice(true, true); });
}

// Creates one half's controls under their own object names and assigns the member pointers at the
// very end. Code using those members, such as the connections in the constructor, must come after
// the call for that half.
void frmNewRecNpsNpaLci::buildHalf(QWidget* host, bool lci) {
    auto* g = new QGridLayout(host);
    auto box = [&](const char* name, int maxLength) {
        auto* b = new QLineEdit(host);
        b->setObjectName(QString::fromLatin1(name));
        b->setMaxLength(maxLength);
        // Boxes start closed because a half begins in list mode; ticking "Not listed" opens them.
        // The event filter is what gives them the Enter key chain.
        b->setEnabled(false);
        b->installEventFilter(this);
        return b;
    };
    auto* list = new QComboBox(host);
    list->setObjectName(QString::fromLatin1(lci ? "dcoLCIName" : "dcoNPSNPAName"));
    list->setMinimumWidth(360);
    auto* name = box(lci ? "txtName2" : "txtName1", 200);
    name->hide();
    auto* caption = new QLabel(host);
    caption->setObjectName(QString::fromLatin1(lci ? "lblLci" : "lblNPSNPA"));
    auto* notListed = new QCheckBox(QStringLiteral("Not listed"), host);
    notListed->setObjectName(QString::fromLatin1(lci ? "Check2" : "Check1"));
    auto* userAdded = new QLabel(QStringLiteral("User Added"), host);
    userAdded->setObjectName(QString::fromLatin1(lci ? "lblUserAdded2" : "lblUserAdded1"));
    userAdded->hide();
    auto* codeLabel = new QLabel(lci ? QStringLiteral("LCI State License Number") : QString(), host);
    codeLabel->setObjectName(QString::fromLatin1(lci ? "Label11" : "lblNPSNPACode"));
    auto* code = box(lci ? "txtcode2" : "txtCode1", lci ? 20 : 9);
    auto* address = box(lci ? "txtAddress2" : "txtAddress1", 75);
    auto* city = box(lci ? "txtCity2" : "txtCity1", 75);
    auto* state = box(lci ? "txtState2" : "txtState1", 2);
    auto* zip = box(lci ? "txtZip2" : "txtZip1", 10);
    // The conversion also runs on text that showChoice fills in, so a listed city held as "LOS
    // ANGELES" is shown, and later handed back by entryOf, in proper case. Codes and zips are left
    // as they are.
    for (QLineEdit* b : {name, address, city}) convertOnChange(b, 3);
    convertOnChange(state, 1);

    g->addWidget(caption, 0, 0);
    g->addWidget(list, 0, 1, 1, 3);
    // Shares its cell with the list. EnableNpsNpaFields and EnableLciFields show one of the two
    // and hide the other.
    g->addWidget(name, 0, 1, 1, 3);
    g->addWidget(notListed, 0, 4);
    g->addWidget(codeLabel, 1, 0);
    g->addWidget(code, 1, 1);
    g->addWidget(userAdded, 1, 2);
    g->addWidget(new QLabel(QStringLiteral("Address"), host), 2, 0);
    g->addWidget(address, 2, 1, 1, 3);
    g->addWidget(new QLabel(QStringLiteral("City"), host), 3, 0);
    g->addWidget(city, 3, 1, 1, 3);
    auto* stateZip = new QHBoxLayout;
    stateZip->addWidget(new QLabel(QStringLiteral("State"), host));
    state->setMaximumWidth(40);
    stateZip->addWidget(state);
    stateZip->addWidget(new QLabel(QStringLiteral("Zip"), host));
    stateZip->addWidget(zip);
    stateZip->addStretch();
    g->addLayout(stateZip, 4, 1, 1, 3);

    if (lci) {
        dcoLCIName = list, txtName2 = name, lblLci = caption, Check2 = notListed, lblUserAdded2 = userAdded;
        txtcode2 = code, txtAddress2 = address, txtCity2 = city, txtState2 = state, txtZip2 = zip;
    } else {
        dcoNPSNPAName = list, txtName1 = name, lblNPSNPA = caption, Check1 = notListed, lblUserAdded1 = userAdded;
        lblNPSNPACode = codeLabel, txtCode1 = code, txtAddress1 = address, txtCity1 = city, txtState1 = state,
        txtZip1 = zip;
    }
}

// Fills one half's boxes from the row behind the selected item. A half without rows is left alone,
// which covers the hidden institution half, whose recordset is not opened. For an agency just the
// code is filled.
void frmNewRecNpsNpaLci::showChoice(bool lci, bool click) {
    db::Recordset* rows = lci ? m_lciRows.get() : m_npsNpaRows.get();
    QComboBox* list = lci ? dcoLCIName : dcoNPSNPAName;
    if (!rows || !rows->isOpen() || rows->recordCount() == 0) return;
    const int index = list->currentIndex();
    // The move below counts from the first row, so the cursor is reset first: index 2 ends on the
    // third row, which belongs to the third item. With no selection the boxes keep their text.
    rows->moveFirst();
    if (index < 0) return;
    rows->move(index);
    if (lci) {
        txtcode2->setText(text(rows->value(QStringLiteral("code"))));
        txtAddress2->setText(text(rows->value(QStringLiteral("LciAddress"))));
        txtCity2->setText(text(rows->value(QStringLiteral("LciCity"))));
        txtState2->setText(text(rows->value(QStringLiteral("LciState"))));
        txtZip2->setText(text(rows->value(QStringLiteral("LciZip"))));
    } else {
        txtCode1->setText(text(rows->value(QStringLiteral("code"))));
        if (m_type == 0) {
            txtAddress1->setText(text(rows->value(QStringLiteral("NpsAddress"))));
            txtCity1->setText(text(rows->value(QStringLiteral("NpsCity"))));
            txtState1->setText(text(rows->value(QStringLiteral("NpsState"))));
            txtZip1->setText(text(rows->value(QStringLiteral("NpsZip"))));
        }
    }
    if (click) {
        // The stored true is -1; a null or empty value counts as not added by a user.
        const Variant u = rows->value(QStringLiteral("UserAdded"));
        (lci ? lblUserAdded2 : lblUserAdded1)->setVisible(!u.isNull() && !u.isEmpty() && u.toLong() == -1);
    }
}

// Selects by name as a user would. setCurrentIndex does not emit activated, so it is emitted here;
// without it the "User Added" label would keep its earlier state. The comparison is exact and
// case-sensitive, the first of two equal names wins, and an unknown name returns false with the
// list unchanged.
bool frmNewRecNpsNpaLci::pick(QComboBox* list, const QString& name) {
    const int index = list->findText(name);
    if (index < 0) return false;
    list->setCurrentIndex(index);
    emit list->activated(index);
    return true;
}

// Runs on clicked, which setChecked() does not emit, so code that wants the mode switched has to
// click the box. The label is hidden in both directions because the boxes have just been emptied
// and no longer describe a listed entry.
void frmNewRecNpsNpaLci::Check1_Click() {
    mNpsNpaNotListed = Check1->isChecked();
    EnableNpsNpaFields(mNpsNpaNotListed);
    lblUserAdded1->hide();
}

void frmNewRecNpsNpaLci::Check2_Click() {
    mLciNotListed = Check2->isChecked();
    EnableLciFields(mLciNotListed);
    lblUserAdded2->hide();
}

// Switches the half between typing and picking. The boxes are cleared both ways so that text from
// one mode is not carried into the other.
void frmNewRecNpsNpaLci::EnableNpsNpaFields(bool enabled) {
    const QList<QLineEdit*> boxes{txtName1, txtCode1, txtAddress1, txtCity1, txtState1, txtZip1};
    for (QLineEdit* b : boxes) {
        b->setEnabled(enabled);
        b->clear();
    }
    const QString kind = m_type == 1 ? QStringLiteral("NPA") : QStringLiteral("NPS");
    if (enabled) {
        dcoNPSNPAName->hide();
        txtName1->show();
        lblNPSNPA->setText(QStringLiteral("Enter ") + kind + QStringLiteral(" Name"));
        txtName1->setFocus();
        if (m_type == 0 && lciForm()) {
            // Must follow the loop above, which has just cleared and opened this box. The state of
            // a typed school is fixed on this form, and nextInChain skips the box to match.
            txtState1->setText(QString::fromLatin1(nps::kHomeState));
            txtState1->setEnabled(false);
        } else if (m_type == 1) {
            // Closes again what the loop opened: an agency is typed with name and code, and
            // entryOf leaves its address out.
            for (QLineEdit* b : {txtAddress1, txtCity1, txtState1, txtZip1}) b->setEnabled(false);
        }
    } else {
        txtName1->hide();
        dcoNPSNPAName->show();
        lblNPSNPA->setText(QStringLiteral("Select ") + kind + QStringLiteral(" Name"));
        dcoNPSNPAName->setFocus();
    }
}

void frmNewRecNpsNpaLci::EnableLciFields(bool enabled) {
    for (QLineEdit* b : {txtName2, txtcode2, txtAddress2, txtCity2, txtState2, txtZip2}) {
        b->setEnabled(enabled);
        b->clear();
    }
    if (enabled) {
        dcoLCIName->hide();
        txtName2->show();
        lblLci->setText(QStringLiteral("Enter LCI Name"));
        txtName2->setFocus();
    } else {
        txtName2->hide();
        dcoLCIName->show();
        lblLci->setText(QStringLiteral("Select LCI Name"));
        dcoLCIName->setFocus();
        // The boxes are empty now, so the selection goes as well. showChoice receives -1 and
        // returns without refilling them, and picking the former name again counts as a change.
        dcoLCIName->setCurrentIndex(-1);
    }
}

// Call this while the dialog is on screen: isVisible() is false once the window is hidden, and for
// a listed entry userAdded comes from that label. A listed entry added by a user gives userAdded
// true and typed false; one typed now gives true for both. Code and address come from the boxes in
// either mode.
nps::Entry frmNewRecNpsNpaLci::entryOf(bool lci) const {
    nps::Entry e;
    if (lci) {
        e.name = mLciNotListed ? trimmed(txtName2) : dlg::trimBlanks(dcoLCIName->currentText());
        e.code = trimmed(txtcode2);
        e.address = trimmed(txtAddress2), e.city = trimmed(txtCity2), e.state = trimmed(txtState2),
        e.zip = trimmed(txtZip2);
        e.userAdded = lblUserAdded2->isVisible() || mLciNotListed;
        e.typed = mLciNotListed;
    } else {
        e.name = mNpsNpaNotListed ? trimmed(txtName1) : dlg::trimBlanks(dcoNPSNPAName->currentText());
        e.code = trimmed(txtCode1);
        if (m_type == 0)
            e.address = trimmed(txtAddress1), e.city = trimmed(txtCity1), e.state = trimmed(txtState1),
            e.zip = trimmed(txtZip1);
        e.userAdded = lblUserAdded1->isVisible() || mNpsNpaNotListed;
        e.typed = mNpsNpaNotListed;
    }
    return e;
}

// Each "return info(...)" leaves just the lambda: the message appears and the dialog stays open
// with its input, m_choice untouched.
void frmNewRecNpsNpaLci::cmdAddNew_Click() {
    guarded(kModule, QStringLiteral("cmdAddNew_Click"), [&] {
        db::Connection& conn = gAdoUtil().Conn();
        const nps::Kind kind = m_type == 1 ? nps::Kind::Npa : nps::Kind::Nps;
        nps::Entry npsNpa = entryOf(false);
        nps::Entry lci = entryOf(true);
        if (mNpsNpaNotListed) {
            const QString refusal = nps::checkTyped(conn, kind, npsNpa);
            if (!refusal.isEmpty()) return info(refusal);
        } else if (npsNpa.name.isEmpty()) {
            return info(nps::word(kind) + QStringLiteral(" Name cannot be blank"));
        }
        if (lciForm()) {
            if (mLciNotListed) {
                const QString refusal = nps::checkTyped(conn, nps::Kind::Lci, lci);
                if (!refusal.isEmpty()) return info(refusal);
            } else if (lci.name.isEmpty()) {
                return info(QStringLiteral("LCI Name cannot be blank"));
            }
        }
        bool exists = false;
        {
            ScreenMouseEnabled(false);
            // The dialog takes no input while the queries run, so a second click cannot start the
            // check again. What counts as a duplicate depends on the form: with institutions the
            // pair is tested, so the same school may be added with another institution; otherwise
            // the school alone is.
            setEnabled(false);
            const Variant location = nps::selpaLocation(conn, m_ctx);
            exists = lciForm() ? nps::npsLciRowExists(conn, m_ctx, m_type, npsNpa, lci, location)
                               : nps::costPoolClaimExists(conn, m_ctx, npsNpa, location);
            setEnabled(true);
            ScreenMouseEnabled(true);
        }
        if (exists) {
            if (!lciForm()) return info(QStringLiteral("Record already exists for this NPS"));
            return info(m_type == 0 ? QStringLiteral("Record already exists for this NPS & LCI combination")
                                    : QStringLiteral("Record already exists for this NPA & LCI combination"));
        }
        // Set as the last step before accept(), so chosen tells the caller that the checks have
        // passed. Without an institution half, the choice's lci is left as it was.
        m_choice.chosen = true;
        m_choice.npsNpa = npsNpa;
        if (lciForm()) m_choice.lci = lci;
        accept();
    });
    // If a query throws, the setEnabled(true) inside the block is skipped; this one opens the
    // dialog again once guarded returns.
    setEnabled(true);
}

// The boxes form rings that do not cross from one half to the other. A school on the institution
// form goes name, code, address, city, zip and back to name, passing over the closed state box; an
// agency alternates between name and code. Another object gives null.
QLineEdit* frmNewRecNpsNpaLci::nextInChain(QLineEdit* box) const {
    if (box == txtName1) return txtCode1;
    if (box == txtCode1) return m_type == 0 ? txtAddress1 : txtName1;
    if (box == txtAddress1) return txtCity1;
    if (box == txtCity1) return lciForm() && m_type == 0 ? txtZip1 : txtState1;
    if (box == txtState1) return txtZip1;
    if (box == txtZip1) return txtName1;
    if (box == txtName2) return txtcode2;
    if (box == txtcode2) return txtAddress2;
    if (box == txtAddress2) return txtCity2;
    if (box == txtCity2) return txtState2;
    if (box == txtState2) return txtZip2;
    if (box == txtZip2) return txtName2;
    return nullptr;
}

bool frmNewRecNpsNpaLci::eventFilter(QObject* watched, QEvent* e) {
    if (e->type() == QEvent::KeyPress) {
        const auto* k = static_cast<QKeyEvent*>(e);
        if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) {
            if (QLineEdit* next = nextInChain(qobject_cast<QLineEdit*>(watched))) {
                next->setFocus();
                // Swallows the key. Passed on, Enter would reach QDialog, which presses its
                // default button, and the record could be added halfway through typing.
                return true;
            }
        }
    }
    return QDialog::eventFilter(watched, e);
}

// Affects dialogs shown from now on; passing an empty function removes the hook.
void frmNewRecNpsNpaLci::setHeadlessHook(std::function<void(frmNewRecNpsNpaLci&)> hook) {
    headlessHook() = std::move(hook);
}

// The caller reads choice() afterwards and tests chosen, as frmSeNpsLci::chooseNewRow does.
void frmNewRecNpsNpaLci::showModal() { dlg::runModal(*this, headlessHook()); }

}  // namespace pd
