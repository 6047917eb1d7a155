/*
 * Shows one contact form in three modes: a new contact, the logged-on user's own data, or a
 * read-only contact handed in for import. The mode is read from UserWindowMode when the window is
 * first shown, and it decides what Form_Load fills, how a save is stored and what closing does.
 * For a new contact the lists depend on each other: the group opens the county, the county fills
 * the districts and the district fills the schools. Saving validates the entries, writes the
 * CONTACTS row in a transaction and closes the window; closing then brings back the logon or
 * enables the main window again.
 */
#include "session/frmNewUser.h"

#include "entry_screen_services/PickLists.h"
#include "foundation/ErrHandler.h"
#include "foundation/Globals.h"
#include "foundation/Utilities.h"
#include "foundation/clsMyAdoUtils.h"
#include "main_window/frmMain.h"
#include "platform/ui/KeyText.h"
#include "platform/ui/MsgBox.h"
#include "session/ContactPassword.h"
#include "session/LogonHooks.h"
#include "session/LogonService.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QStatusBar>
#include <QTimer>
#include <QVBoxLayout>

namespace pd {

namespace {

const QString kSource = QStringLiteral("frmNewUser");
const QString kModeEdit = QStringLiteral("Edit");
const QString kModeImport = QStringLiteral("ImportContact");

const QString kCountyOffice = QStringLiteral("County Office");
const QString kSchoolDistrict = QStringLiteral("School District");
const QString kCharterSchool = QStringLiteral("Charter School");
const QString kSelpa = QStringLiteral("SELPA");
const QString kCountyAuditor = QStringLiteral("County Auditor");

// Prepares a database value as item data for a pick list. Null and empty become an invalid
// QVariant, text stays text, and other values are stored as a 64-bit integer, which idValue reads
// back.
QVariant qtValue(const Variant& v) {
    if (v.isNull() || v.isEmpty()) return QVariant();
    if (v.isString()) return QVariant(v.rawString());
    return QVariant(static_cast<qlonglong>(v.toLong()));
}

Variant idValue(const QVariant& v) {
    // currentData() of a box with nothing chosen is invalid too, so a missing choice reaches the
    // database as null and not as 0.
    if (!v.isValid()) return Variant::null();
    return Variant(static_cast<int>(v.toLongLong()));
}

// Fills a pick list from a row set: the list column shown, the bound column as
// the item data; nothing chosen afterwards.
void fillBoundCombo(QComboBox* box, db::Recordset& rs, const QString& listField,
                    const QString& boundField) {
    // The first item added to an empty box becomes current and would send currentIndexChanged;
    // blocking keeps the filling from looking like a choice.
    const QSignalBlocker block(box);
    box->clear();
    // A row set that is not open simply leaves the list empty.
    if (rs.isOpen()) {
        if (!rs.EOF()) rs.moveFirst();
        while (!rs.EOF()) {
            box->addItem(vb::strOrEmpty(rs.value(listField)), qtValue(rs.value(boundField)));
            rs.moveNext();
        }
    }
    box->setCurrentIndex(-1);
}

// Takes away the choice only; the items stay in the list and can be picked again.
void emptyText(QComboBox* box) {
    const QSignalBlocker block(box);
    box->setCurrentIndex(-1);
}

// The two digit places of the program's own masks: '9' may stay blank, '0' must be filled. Other
// mask characters are literals that are shown but not stored.
bool isMaskInput(QChar c) {
    return c == QLatin1Char('9') || c == QLatin1Char('0');
}

// QChar::isDigit also accepts digits of other scripts; the limit of 128 keeps plain 0 to 9.
QString digitsOnly(const QString& text) {
    QString out;
    for (QChar c : text)
        if (c.isDigit() && c.unicode() < 128) out += c;
    return out;
}

}  // namespace

// Turns one of the program's masks into a QLineEdit mask, where the two digit signs mean the
// opposite: '9' demands a digit and '0' allows one. So "(999) 000-0000" becomes "(000)
// 999-9999;_".
QString lineEditMask(const QString& mask) {
    // These characters have a meaning of their own in a QLineEdit mask. As literals they need a
    // backslash: the 'x' before an extension becomes "\x", which would otherwise be a place for a
    // hexadecimal digit.
    static const QString special = QStringLiteral("AaNnXx90Dd#HhBb><!\\[]{}");
    QString out;
    for (QChar c : mask) {
        if (c == QLatin1Char('9'))
            out += QLatin1Char('0');   // optional digit
        else if (c == QLatin1Char('0'))
            out += QLatin1Char('9');   // required digit
        else if (special.contains(c))
            out += QLatin1Char('\\') + QString(c);
        else
            out += c;
    }
    // Sets the underscore as the sign for an unfilled place; maskedValue relies on that sign.
    return out + QStringLiteral(";_");
}

// Returns the digit places alone, with a blank for each unfilled one, so the length depends on the
// mask and not on what was typed. With the mask "000-0000" and "555-12__" shown, the result is
// "55512" followed by two blanks. displayText() is used because text() drops unfilled places, and
// a gap could no longer be seen.
QString maskedValue(const QLineEdit* box, const QString& mask) {
    const QString shown = box->displayText();
    QString out;
    for (qsizetype i = 0; i < mask.size(); ++i) {
        if (!isMaskInput(mask.at(i))) continue;
        // Text shorter than the mask counts as unfilled places.
        QChar c = i < shown.size() ? shown.at(i) : QLatin1Char(' ');
        if (c == QLatin1Char('_')) c = QLatin1Char(' ');
        out += c;
    }
    return out;
}

void setMaskedDigits(QLineEdit* box, const QString& digits) {
    // The mask supplies brackets and separators itself, so a stored value is reduced to its digits
    // first: "(555) 123-4567" goes in as "5551234567".
    box->setText(digitsOnly(digits));
}

// Takes the value of maskedValue apart: the first ten places must all be digits, and what follows
// is an extension of any length. "555123456712" plus three blanks gives "555123456712" and is
// valid; "555 234567" has a gap in the first ten and is not.
QString storedPhoneDigits(const QString& value, bool* valid) {
    const QString number = value.left(10);
    const bool complete = number.size() == 10 && digitsOnly(number).size() == 10;
    // A wholly blank entry is valid here, which is what lets the fax stay empty. Where a number is
    // required, the caller must test for blank itself.
    if (valid) *valid = complete || value.trimmed().isEmpty();
    // An incomplete number still yields its digits, so a caller that needs a full number has to
    // look at the flag and not at the result.
    if (!complete) return digitsOnly(value);
    return number + digitsOnly(value.mid(10));
}

QString userGroupText(int code) {
    // Codes without a case, such as 6, give an empty text, which Form_Load takes as no group to
    // show.
    switch (code) {
    case 2: return kCountyOffice;
    case 3: return kSchoolDistrict;
    case 4: return kCharterSchool;
    case 5: return kSelpa;
    case 7: return kCountyAuditor;
    default: return QString();
    }
}

int userGroupCode(const QString& text) {
    // Searches through userGroupText, so that the texts stand in one place. A new group needs a
    // case there and its code in this list; an unknown or empty text gives 0.
    for (int code : {2, 3, 4, 5, 7})
        if (userGroupText(code) == text) return code;
    return 0;
}

frmNewUser::frmNewUser(QWidget* parent) : QWidget(parent, Qt::Dialog) {
    // Only the controls are made here. Loading waits for the first showing, which leaves time to
    // set the mode and the data that Form_Load reads.
    buildControls();
}

frmNewUser::~frmNewUser() = default;

void frmNewUser::buildControls() {
    setObjectName(QStringLiteral("frmNewUser"));
    setWindowTitle(QStringLiteral("New User"));

    // The labels and entries are children of this box, so import mode can disable them in one
    // call, while the buttons belong to the window and stay usable.
    Frame1 = new QGroupBox(this);
    Frame1->setObjectName(QStringLiteral("Frame1"));

    auto label = [this](const QString& name, const QString& text) {
        auto* l = new QLabel(text, Frame1);
        l->setObjectName(name);
        return l;
    };
    auto combo = [this](const QString& name) {
        auto* c = new QComboBox(Frame1);
        c->setObjectName(name);
        c->setEditable(false);
        c->setMinimumWidth(290);
        c->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
        return c;
    };
    auto line = [this](const QString& name) {
        auto* e = new QLineEdit(Frame1);
        e->setObjectName(name);
        return e;
    };

    lblContact = label(QStringLiteral("lblContact"), QStringLiteral("Contact Name"));
    lblUserGroup = label(QStringLiteral("lblUserGroup"), QStringLiteral("User Group"));
    lblCounty = label(QStringLiteral("lblCounty"), QStringLiteral("County"));
    Label3 = label(QStringLiteral("Label3"), kSchoolDistrict);
    lblSchool = label(QStringLiteral("lblSchool"), QStringLiteral("School"));
    lblPhone = label(QStringLiteral("lblPhone"), QStringLiteral("Phone"));
    lblFax = label(QStringLiteral("lblFax"), QStringLiteral("Fax"));
    lblEmail = label(QStringLiteral("lblEmail"), QStringLiteral("E-Mail"));
    lblPassword = label(QStringLiteral("lblPassword"), QStringLiteral("Password"));
    lblConfirmPassword = label(QStringLiteral("lblConfirmPassword"), QStringLiteral("Confirm Password"));

    txtContact = line(QStringLiteral("txtContact"));
    txtContact->setMaxLength(50);
    cboUserGroup = combo(QStringLiteral("cboUserGroup"));
    cboCounty = combo(QStringLiteral("cboCounty"));
    cboSDistId = combo(QStringLiteral("cboSDistId"));
    cboSchool = combo(QStringLiteral("cboSchool"));
    Combo1 = combo(QStringLiteral("Combo1"));
    Combo2 = combo(QStringLiteral("Combo2"));
    Combo3 = combo(QStringLiteral("Combo3"));
    // These three share grid cells with the county, district and school lists. showDisplay puts
    // one in place of its list when the value is only to be read, and without a focus policy they
    // cannot be tabbed or clicked into.
    for (QComboBox* display : {Combo1, Combo2, Combo3}) {
        display->setFocusPolicy(Qt::NoFocus);
        display->hide();
    }
    txtPhone = line(QStringLiteral("txtPhone"));
    txtPhone->setInputMask(lineEditMask(kPhoneMask));
    txtFax = line(QStringLiteral("txtFax"));
    txtFax->setInputMask(lineEditMask(kFaxMask));
    txtEmail = line(QStringLiteral("txtEmail"));
    txtEmail->setMaxLength(50);
    txtPassword = line(QStringLiteral("txtPassword"));
    txtPassword->setEchoMode(QLineEdit::Password);
    txtConfirmPassword = line(QStringLiteral("txtConfirmPassword"));
    txtConfirmPassword->setEchoMode(QLineEdit::Password);
    // The masked boxes need no more room than their masks.
    const int phoneWidth = txtPhone->fontMetrics().horizontalAdvance(QStringLiteral("(000) 000-0000 x 00000")) + 16;
    txtPhone->setFixedWidth(phoneWidth);
    txtFax->setFixedWidth(phoneWidth);

    auto* grid = new QGridLayout(Frame1);
    grid->setHorizontalSpacing(12);
    grid->setVerticalSpacing(8);
    grid->setColumnStretch(1, 1);
    // One entry per grid row, from top to bottom. Where a display box is given it goes into the
    // same cell as the entry, so at most one of the two may be visible at a time.
    const struct {
        QLabel* label;
        QWidget* entry;
        QWidget* display;
    } rows[] = {
        {lblContact, txtContact, nullptr},
        {lblUserGroup, cboUserGroup, nullptr},
        {lblCounty, cboCounty, Combo1},
        {Label3, cboSDistId, Combo2},
        {lblSchool, cboSchool, Combo3},
        {lblPhone, txtPhone, nullptr},
        {lblFax, txtFax, nullptr},
        {lblEmail, txtEmail, nullptr},
        {lblPassword, txtPassword, nullptr},
        {lblConfirmPassword, txtConfirmPassword, nullptr},
    };
    int r = 0;
    for (const auto& row : rows) {
        grid->addWidget(row.label, r, 0, Qt::AlignLeft | Qt::AlignVCenter);
        // The phone and fax boxes have a fixed width and stay at the left; an empty alignment lets
        // the other entries fill their cell.
        const Qt::Alignment align =
            (row.entry == txtPhone || row.entry == txtFax) ? Qt::AlignLeft : Qt::Alignment();
        grid->addWidget(row.entry, r, 1, align);
        if (row.display) grid->addWidget(row.display, r, 1);
        row.label->setBuddy(row.entry);
        ++r;
    }

    cmdSave = new QPushButton(QStringLiteral("&OK"), this);
    cmdSave->setObjectName(QStringLiteral("cmdSave"));
    // Two buttons carry the same caption: cmdSave stores the entries, while cmdOK only closes the
    // window and takes the place of the other two in import mode.
    cmdOK = new QPushButton(QStringLiteral("&OK"), this);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    cmdOK->hide();
    cmdCancel = new QPushButton(QStringLiteral("&Cancel"), this);
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    for (QPushButton* b : {cmdSave, cmdOK, cmdCancel}) {
        b->setAutoDefault(true);
        b->setMinimumWidth(90);
    }

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(cmdSave);
    buttons->addWidget(cmdOK);
    buttons->addWidget(cmdCancel);

    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(12, 12, 12, 12);
    outer->setSpacing(10);
    outer->addWidget(Frame1);
    outer->addLayout(buttons);
    // The window follows its layout's size and cannot be resized by the user, so it shrinks when
    // import mode hides the password rows.
    outer->setSizeConstraint(QLayout::SetFixedSize);

    // Tab order: the rows, then the buttons.
    QWidget* order[] = {txtContact, cboUserGroup, cboCounty, cboSDistId, cboSchool, txtPhone,
                        txtFax, txtEmail, txtPassword, txtConfirmPassword, cmdSave, cmdOK, cmdCancel};
    // Each call links two neighbours, so the loop stops one short of the end: 13 widgets give 12
    // links.
    for (size_t i = 0; i + 1 < std::size(order); ++i) setTabOrder(order[i], order[i + 1]);

    // eventFilter gets the events of these four boxes before they do. The password boxes are not
    // watched, so their keys take the usual way.
    for (QWidget* w : {static_cast<QWidget*>(txtContact), static_cast<QWidget*>(txtPhone),
                       static_cast<QWidget*>(txtFax), static_cast<QWidget*>(txtEmail)})
        w->installEventFilter(this);

    // This signal also comes when code changes the group. The filling in edit and import mode
    // therefore runs cboUserGroup_Click too, which sets the district label to suit the group; an
    // index of -1, as after clear(), is left out.
    connect(cboUserGroup, &QComboBox::currentIndexChanged, this, [this](int index) {
        if (index >= 0) cboUserGroup_Click();
    });
    // activated comes from a choice by the user and not from code, so filling these lists or
    // preselecting an item starts no further query.
    connect(cboCounty, &QComboBox::activated, this, [this] { cboCounty_Click(); });
    connect(cboSDistId, &QComboBox::activated, this, [this] { cboSDistId_Click(); });
    connect(cmdSave, &QPushButton::clicked, this, [this] { cmdSave_Click(); });
    connect(cmdCancel, &QPushButton::clicked, this, [this] { cmdCancel_Click(); });
    connect(cmdOK, &QPushButton::clicked, this, [this] { cmdOK_Click(); });
}

// show() ends up here as well, so each way of showing the window loads it. Loading comes before
// the base call, so the window appears already filled.
void frmNewUser::setVisible(bool visible) {
    // The window loads when it is first shown.
    if (visible && !m_loaded) Form_Load();
    QWidget::setVisible(visible);
}

// Replaces a list by a box that holds a single text, so the user sees the value but has nothing
// else to pick. The hidden list has no choice of its own, and code that runs in edit mode must not
// ask it for one.
void frmNewUser::showDisplay(QComboBox* display, QComboBox* entry, const QString& text) {
    entry->hide();
    display->clear();
    display->addItem(text);
    display->setCurrentIndex(0);
    display->show();
}

void frmNewUser::Form_Load() {
    // Set before the work starts: an error message during loading lets events run, and a second
    // showing must not load again. Form_Unload also acts only on a loaded window.
    m_loaded = true;
    // Kept as a copy, because the shared variable may be set for another window while this one is
    // open. Saving and closing go by the copy.
    m_mode = UserWindowMode;
    guarded(kSource, QStringLiteral("Form_Load"), [&] {
        if (m_mode == kModeEdit) {
            setWindowTitle(QStringLiteral("User Information"));
            clsGlobalParam& p = gParam();
            db::Recordset rs;
            rs.open(QStringLiteral("SELECT id, CONTACT, PHONE, FAX, EMAIL FROM CONTACTS WHERE id = ?"),
                    gAdoUtil().Conn(), {Variant(p.logonUserid)});
            if (!rs.EOF()) {
                DisableControl(cboUserGroup);
                showDisplay(Combo1, cboCounty, p.CountyName);
                showDisplay(Combo2, cboSDistId, p.DistrictName);
                // The school name is shown for group 4 alone, the code of the charter schools; for
                // the other groups the box stays blank.
                showDisplay(Combo3, cboSchool, p.LogonUserGroup == 4 ? p.SchoolName : QString());
                txtContact->setText(vb::strOrEmpty(rs.value(QStringLiteral("CONTACT"))));
                // The name as loaded. saveUserInformation needs it to tell the user's own name
                // from a duplicate and to find the export records under the old name.
                mOriginalContact = txtContact->text();
                const QString group = userGroupText(p.LogonUserGroup);
                cboUserGroup->clear();
                if (!group.isEmpty()) {
                    cboUserGroup->addItem(group);
                    cboUserGroup->setCurrentIndex(0);
                }
                const QString phone = vb::strOrEmpty(rs.value(QStringLiteral("PHONE")));
                const QString fax = vb::strOrEmpty(rs.value(QStringLiteral("FAX")));
                const QString email = vb::strOrEmpty(rs.value(QStringLiteral("EMAIL")));
                setMaskedDigits(txtPhone, phone);
                setMaskedDigits(txtFax, fax);
                txtEmail->setText(email);
                // The session takes over what the database holds now, even if the user then
                // cancels.
                p.UserPhone = phone;
                p.UserFax = fax;
                p.UserEMail = email;
                return;
            }
            // The logged-on user's row is gone: the window works as for a new
            // user, on a copy of the session.
            loadCommonPart(true);
            return;
        }

        if (m_mode == kModeImport) {
            setWindowTitle(QStringLiteral("Contact Information"));
            txtContact->setText(m_contactName);
            // The group arrives as text holding a code. One that userGroupText does not know
            // leaves the box empty.
            const QString group = userGroupText(static_cast<int>(vb::val(m_userGroup)));
            cboUserGroup->clear();
            if (!group.isEmpty()) {
                cboUserGroup->addItem(group);
                cboUserGroup->setCurrentIndex(0);
            }
            DisableControl(cboUserGroup);
            showDisplay(Combo1, cboCounty, m_county);
            showDisplay(Combo2, cboSDistId, m_sdist);
            showDisplay(Combo3, cboSchool, m_school);
            setMaskedDigits(txtPhone, m_phone);
            setMaskedDigits(txtFax, m_fax);
            txtEmail->setText(m_email);
            for (QWidget* w : {static_cast<QWidget*>(lblPassword), static_cast<QWidget*>(txtPassword),
                               static_cast<QWidget*>(lblConfirmPassword),
                               static_cast<QWidget*>(txtConfirmPassword)})
                w->hide();
            // Makes the entries read-only in one step; cmdOK lies outside the box and still works.
            Frame1->setEnabled(false);
            cmdOK->show();
            cmdSave->hide();
            cmdCancel->hide();
            // Enter then closes the window at once, as the focused button is an auto-default one.
            cmdOK->setFocus();
            return;
        }

        // New User: the general county list.
        gParam().FormNo = 0;
        loadCommonPart(false);
    });
}

void frmNewUser::loadCommonPart(bool updateUser) {
    std::unique_ptr<db::Recordset> counties = getRS_Counties();
    fillBoundCombo(cboCounty, *counties, QStringLiteral("COUNTY"), QStringLiteral("county_id"));

    // A context of the window's own: a copy of the session when a user is updated, a fresh one for
    // a new user.
    m_param = std::make_unique<clsGlobalParam>();
    if (updateUser) {
        gParam().CopyTo(*m_param);
        CurrentWindowName = QStringLiteral("Update User");
        setWindowTitle(CurrentWindowName);
    } else {
        // The title is still "New User" from buildControls. The name has to be set before
        // OnFormOpen, which compares it to decide what to do.
        CurrentWindowName = windowTitle();
    }
    OnFormOpen(*m_param);
    // The three lists open one after the other: a group opens the county, and the handlers of
    // county and district open what follows.
    DisableControl(cboCounty);
    DisableControl(cboSDistId);
    DisableControl(cboSchool);
}

void frmNewUser::OnFormOpen(clsGlobalParam& context) {
    // The window-open bookkeeping of the user window: the group list, and the
    // main window disabled while the window works over it.
    (void)context;
    if (CurrentWindowName == QLatin1String("New User") || CurrentWindowName == QLatin1String("Update User")) {
        // Blocked so that adding the first item does not run cboUserGroup_Click and open the
        // county list before the user has picked a group.
        const QSignalBlocker block(cboUserGroup);
        // SELPA is not offered for picking, though the handlers below and userGroupText know it,
        // so a stored user of that group is still shown by name.
        cboUserGroup->addItems({kCountyOffice, kCountyAuditor, kSchoolDistrict, kCharterSchool});
        cboUserGroup->setCurrentIndex(-1);
    }
    // Form_Unload enables the main window again. For a new user it is left alone, because that
    // window returns to the logon.
    if (CurrentWindowName != QLatin1String("New User") && CurrentWindowName != QLatin1String("frmMain")) {
        if (hasMainWindow()) mainWindow().setEnabled(false);
    }
}

void frmNewUser::cboUserGroup_Click() {
    guarded(kSource, QStringLiteral("cboUserGroup_Click"), [&] {
        // The choices below the group depend on it, so they are dropped before the new group is
        // looked at.
        emptyText(cboCounty);
        emptyText(cboSDistId);
        emptyText(cboSchool);
        const QString group = cboUserGroup->currentText();
        // For these groups the district waits for a county, and a charter school's user gets the
        // school list only after picking a district. For the others the district list keeps its
        // state until a county is picked.
        if (group == kCountyOffice || group == kCharterSchool || group == kCountyAuditor) {
            DisableControl(cboSDistId);
            DisableControl(cboSchool);
        } else {
            DisableControl(cboSchool);
        }
        EnableControl(cboCounty);
        Label3->setText(group == kSelpa ? QStringLiteral("Selpa AU") : kSchoolDistrict);
    });
}

void frmNewUser::cboCounty_Click() {
    // Goes on past any failure: the district list is then empty.
    emptyText(cboSDistId);
    // Both lists are closed until the query has succeeded, so no district can be picked from a
    // list that belongs to another county.
    DisableControl(cboSDistId);
    DisableControl(cboSchool);
    try {
        const QString group = cboUserGroup->currentText();
        // The added condition is one of a few fixed texts chosen by group, while the county and
        // the year are bound as parameters. A group not named below adds no condition, so the
        // county's open rows of any LEA_TYPE are listed.
        QString filter;
        if (group == kCountyOffice || group == kCountyAuditor)
            filter = QStringLiteral(" AND LEA_TYPE = 2");
        else if (group == kCharterSchool)
            filter = QStringLiteral(" AND LEA_TYPE IN (2, 3, 4)");
        else if (group == kSchoolDistrict)
            filter = QStringLiteral(" AND (CHARTER_TYPE = 0 OR CHARTER_TYPE IS NULL) AND LEA_TYPE = 3");
        else if (group == kSelpa)
            filter = QStringLiteral(" AND (CHARTER_TYPE = 0 OR CHARTER_TYPE IS NULL) AND LEA_TYPE = 5");
        db::Recordset rs;
        rs.open(QStringLiteral("SELECT DISTINCT SCHOOL_DISTRICT_ID AS DISTRICT_ID, "
                               "SCHOOL_DISTRICT_NAME AS DISTRICT, COUNTY_ID FROM OVM_LEAS "
                               "WHERE COUNTY_ID = ? AND FISCAL_YEAR = ? AND STAT_TYPE = 'OPEN'") +
                    filter + QStringLiteral(" ORDER BY SCHOOL_DISTRICT_NAME"),
                gAdoUtil().Conn(), {idValue(cboCounty->currentData()), Variant(gParam().ReportYear)});
        fillBoundCombo(cboSDistId, rs, QStringLiteral("DISTRICT"), QStringLiteral("DISTRICT_ID"));
        if (group == kCountyOffice || group == kCountyAuditor) {
            // The county office itself, not to be changed.
            if (cboSDistId->count() > 0) {
                // The first row is taken for the user and the list stays disabled, as it was
                // closed at the top. With the signals blocked, and activated not sent by code, the
                // school query does not run.
                const QSignalBlocker block(cboSDistId);
                cboSDistId->setCurrentIndex(0);
            }
        } else {
            EnableControl(cboSDistId);
        }
    } catch (const std::exception&) {
        // EnableControl stands at the end of the work above, so after a failed query the list is
        // both empty and closed.
        const QSignalBlocker block(cboSDistId);
        cboSDistId->clear();
    }
}

void frmNewUser::cboSDistId_Click() {
    // Goes on past any failure: the school list is then empty.
    {
        const QSignalBlocker block(cboSchool);
        cboSchool->clear();
    }
    // Opened again below only when the query succeeds and the group calls for a school.
    DisableControl(cboSchool);
    try {
        db::Recordset rs;
        rs.open(QStringLiteral("SELECT DISTINCT SCHOOL_ID AS SCHOOL_ID, SCHOOL_NAME AS SCHOOL, "
                               "SCHOOL_DISTRICT_ID, CS_BA_CHARTER_FILL_BY_DIST FROM OVM_LEAS "
                               "WHERE SCHOOL_DISTRICT_ID = ? AND CS_BA_CHARTER_FILL_BY_DIST = 0 "
                               "AND LEA_TYPE = 4 AND CHARTER_ID = 'Y' AND FISCAL_YEAR = ? "
                               "AND STAT_TYPE = 'OPEN' ORDER BY SCHOOL_NAME"),
                gAdoUtil().Conn(), {idValue(cboSDistId->currentData()), Variant(gParam().ReportYear)});
        fillBoundCombo(cboSchool, rs, QStringLiteral("SCHOOL"), QStringLiteral("SCHOOL_ID"));
        const QString group = cboUserGroup->currentText();
        // The schools are read for any group, but users of a school district or a county office do
        // not choose one.
        if (group != kSchoolDistrict && group != kCountyOffice) EnableControl(cboSchool);
    } catch (const std::exception&) {
        const QSignalBlocker block(cboSchool);
        cboSchool->clear();
    }
}

// Returns false in all cases, so that a failed check can report and leave in one statement. The
// focus moves after the message is closed, and not to a disabled entry; null leaves it where it
// was.
bool frmNewUser::info(const QString& text, QWidget* focus) {
    ui::msgBox(text, ui::mb::Information | ui::mb::OKOnly);
    if (focus && focus->isEnabled()) focus->setFocus();
    return false;
}

bool frmNewUser::bValidateEntries() {
    // In edit mode the county, district and school lists are hidden behind display boxes and have
    // no choice, so the checks on them would fail for each user. They apply to the other modes
    // only.
    const bool newUser = m_mode != kModeEdit;
    const QString name = txtContact->text().trimmed();

    if (name.isEmpty()) return info(QStringLiteral("Contact Name cannot be blank"), nullptr);
    // The blank test above must come first, as at(0) needs at least one character.
    if (name.at(0).isDigit()) {
        ui::msgBox(QStringLiteral("The first letter in the Contact Name field must be a character"),
                   ui::mb::Critical | ui::mb::OKOnly);
        txtContact->setText(name);
        txtContact->selectAll();
        txtContact->setFocus();
        return false;
    }
    if (cboUserGroup->currentIndex() < 0 || cboUserGroup->currentText().isEmpty())
        return info(QStringLiteral("User Group cannot be blank "), cboUserGroup);
    if (newUser && cboCounty->currentText().isEmpty())
        return info(QStringLiteral("County name cannot be blank "), cboCounty);
    if (newUser && cboSDistId->currentText().isEmpty())
        return info(QStringLiteral("District name cannot be blank "), cboSDistId);
    if (newUser && cboUserGroup->currentText() == kCharterSchool && cboSchool->currentText().isEmpty())
        return info(QStringLiteral("School name cannot be blank "), cboSchool);

    const QString phone = maskedValue(txtPhone, kPhoneMask);
    // Tested apart from completeness, because storedPhoneDigits accepts a blank value. The fax has
    // no such test and may be left empty.
    if (phone.trimmed().isEmpty()) return info(QStringLiteral("Phone field cannot be blank "), txtPhone);
    bool complete = false;
    // Only the flag is wanted here; cmdSave_Click calls the function again for the digits to
    // store.
    storedPhoneDigits(phone, &complete);
    if (!complete) return info(QStringLiteral("Incomplete phone number"), nullptr);
    const QString fax = maskedValue(txtFax, kFaxMask);
    storedPhoneDigits(fax, &complete);
    if (!complete) return info(QStringLiteral("Incomplete FAX number"), nullptr);

    // eventFilter sifts typed characters, but a pasted name reaches the box without that, so the
    // whole text is checked once more.
    if (!CharacterAsciiKeyCheck(name)) return info(QStringLiteral("Invalid data entry"), nullptr);

    if (txtPassword->text().size() > kMaxPasswordLength) {
        info(passwordTooLongText(), nullptr);
        txtPassword->selectAll();
        txtPassword->setFocus();
        return false;
    }
    // Two empty boxes match as well: a new contact is then stored without a password, and an
    // existing one keeps what it has.
    if (txtPassword->text() != txtConfirmPassword->text()) {
        info(QStringLiteral("Password and Confirm Password do not match"), nullptr);
        txtPassword->selectAll();
        txtPassword->setFocus();
        return false;
    }
    return true;
}

bool frmNewUser::saveNewUser(const QString& name, const QString& phone, const QString& fax,
                             const QString& email, const QString& password) {
    db::Connection& conn = gAdoUtil().Conn();
    db::Recordset dup;
    dup.open(QStringLiteral("SELECT CONTACT FROM CONTACTS WHERE CONTACT = ?"), conn, {Variant(name)});
    while (!dup.EOF()) {
        // The database's own comparison decides which rows come back; a row counts as a duplicate
        // when the names are equal apart from letter case.
        if (vb::strOrEmpty(dup.value(QStringLiteral("CONTACT"))).toUpper() == name.toUpper()) {
            ui::msgBox(QStringLiteral("Contact name already used. Please enter a different name."),
                       ui::mb::Critical | ui::mb::OKOnly);
            return false;
        }
        dup.moveNext();
    }
    dup.close();

    // No chosen school is stored as 0, unlike county and district, where idValue gives null for a
    // missing choice.
    const Variant schoolId = (cboSchool->currentIndex() >= 0 && !cboSchool->currentText().isEmpty())
                                 ? idValue(cboSchool->currentData())
                                 : Variant(0);
    // Hashed before the transaction starts, so a failure here has not touched the database. An
    // empty password gives an empty hash, and the column is then left out of the insert.
    const QString hash = password.isEmpty() ? QString() : hashContactPassword(password);

    db::Transaction trans(conn);
    // The values must keep the order of the column list below. The hash is added at the end of
    // columns, marks and values together, so that the three stay in step.
    db::Params params{Variant(name),
                      Variant(static_cast<std::int16_t>(userGroupCode(cboUserGroup->currentText()))),
                      idValue(cboCounty->currentData()),
                      idValue(cboSDistId->currentData()),
                      schoolId,
                      Variant(phone),
                      Variant(fax),
                      Variant(email),
                      Variant(static_cast<std::int16_t>(2002))};
    QString columns = QStringLiteral(
        "CONTACT, USER_GROUP, COUNTY_ID, SCHOOL_DISTRICT_ID, SCHOOL_ID, PHONE, FAX, EMAIL, FISCAL_YEAR");
    QString marks = QStringLiteral("?, ?, ?, ?, ?, ?, ?, ?, ?");
    if (!hash.isEmpty()) {
        // Has to run before the statement that names PASSWORD_HASH, and only when there is a hash
        // to store.
        ensurePasswordColumn(conn);
        columns += QStringLiteral(", PASSWORD_HASH");
        marks += QStringLiteral(", ?");
        params.push_back(Variant(hash));
    }
    conn.execute(QStringLiteral("INSERT INTO CONTACTS (") + columns + QStringLiteral(") VALUES (") + marks +
                     QStringLiteral(")"),
                 params);
    trans.commit();
    return true;
}

bool frmNewUser::saveUserInformation(const QString& name, const QString& phone, const QString& fax,
                                     const QString& email, const QString& password) {
    db::Connection& conn = gAdoUtil().Conn();
    const bool used = conn.scalar(QStringLiteral("SELECT COUNT(*) FROM CONTACTS WHERE CONTACT = ?"),
                                  {Variant(name)})
                          .toLong() > 0;
    // A name already in the table is fine when it is the one loaded: "North Office" may be changed
    // to "NORTH OFFICE", while the name of another contact is refused.
    if (used && name.toUpper() != mOriginalContact.trimmed().toUpper()) {
        ui::msgBox(QStringLiteral("Contact name already used. Please enter a different name."),
                   ui::mb::Critical | ui::mb::OKOnly);
        return false;
    }
    const Variant id(gParam().logonUserid);
    // An UPDATE that matches no row is no error in SQL, so the row is looked for first. The result
    // false keeps the window open with its entries.
    if (conn.scalar(QStringLiteral("SELECT COUNT(*) FROM CONTACTS WHERE id = ?"), {id}).toLong() == 0)
        return false;

    const QString hash = password.isEmpty() ? QString() : hashContactPassword(password);

    // The export records follow the new name, in one piece with the rename.
    db::Transaction trans(conn);
    // Matched by the name as loaded, since these records hold the contact's name and not its id.
    // An unchanged name just writes the same value again.
    conn.execute(QStringLiteral("UPDATE EXPORT_FILE_INFO SET CONTACT = ? WHERE CONTACT = ?"),
                 {Variant(name), Variant(mOriginalContact)});
    // With no password typed the statement leaves PASSWORD_HASH out, so changing a phone number
    // does not remove the stored password.
    if (hash.isEmpty()) {
        conn.execute(QStringLiteral("UPDATE CONTACTS SET CONTACT = ?, PHONE = ?, FAX = ?, EMAIL = ? WHERE id = ?"),
                     {Variant(name), Variant(phone), Variant(fax), Variant(email), id});
    } else {
        ensurePasswordColumn(conn);
        conn.execute(QStringLiteral("UPDATE CONTACTS SET CONTACT = ?, PHONE = ?, FAX = ?, EMAIL = ?, "
                                    "PASSWORD_HASH = ? WHERE id = ?"),
                     {Variant(name), Variant(phone), Variant(fax), Variant(email), Variant(hash), id});
    }
    trans.commit();
    return true;
}

void frmNewUser::cmdSave_Click() {
    const QString proc = QStringLiteral("cmdSave_Click");
    // These live outside the guarded step because the session update and the closing below need
    // them. The flag is set again inside, so that a repeated run of the step starts from false.
    bool saved = false;
    QString name, phone, fax, email;
    guarded(kSource, proc, [&] {
        saved = false;
        if (!bValidateEntries()) return;
        name = txtContact->text().trimmed();
        phone = storedPhoneDigits(maskedValue(txtPhone, kPhoneMask));
        fax = storedPhoneDigits(maskedValue(txtFax, kFaxMask));
        email = txtEmail->text().trimmed();
        const QString password = txtPassword->text();
        saved = m_mode == kModeEdit ? saveUserInformation(name, phone, fax, email, password)
                                    : saveNewUser(name, phone, fax, email, password);
    });
    // A failed check, a refused name or an error leaves the window open with what was typed, ready
    // for another try.
    if (!saved) return;
    // The passwords are not needed once the hash is stored, so they do not stay in the boxes while
    // the window closes.
    txtPassword->clear();
    txtConfirmPassword->clear();

    if (m_mode == kModeEdit) {
        // The session describes the user as now stored.
        guarded(kSource, proc, [&] {
            // Done only after the save has succeeded, so the session does not show data that the
            // database refused.
            clsGlobalParam& p = gParam();
            p.Username = name;
            p.UserPhone = phone;
            p.UserFax = fax;
            p.UserEMail = email;
            if (hasMainWindow()) {
                // The status bar may have no such panel; the name is then changed in the session
                // alone.
                if (QLabel* panel = mainWindow().statusPanel(2)) panel->setText(name);
            }
        });
    }
    CloseAfterSave(name);
}

void frmNewUser::CloseAfterSave(const QString& storedName) {
    guarded(kSource, QStringLiteral("CloseAfterSave"), [&] {
        // Must stand before close(): closing runs Form_Unload, which opens the logon window, and
        // that window reads this name while it loads to show the new contact as chosen.
        if (m_mode != kModeEdit && m_mode != kModeImport) NewContactName = storedName;
        close();
    });
}

void frmNewUser::cmdCancel_Click() {
    guarded(kSource, QStringLiteral("cmdCancel_Click"), [&] { close(); });
}

void frmNewUser::cmdOK_Click() {
    close();
}

void frmNewUser::Form_Unload() {
    // A window can get more than one close event; the flag is set before any work, so a second
    // logon window is not opened.
    if (m_unloaded) return;
    m_unloaded = true;
    guarded(kSource, QStringLiteral("Form_Unload"), [&] {
        // A window that was never shown has changed nothing, so there is nothing to bring back.
        if (!m_loaded) return;
        if (m_mode != kModeEdit && m_mode != kModeImport) {
            // Back to the logon.
            ShowLogonWindow(false);
        } else {
            // The counterpart of OnFormOpen. In modes that did not disable the main window this
            // has no effect.
            if (hasMainWindow()) mainWindow().setEnabled(true);
            doEvents();
        }
    });
}

void frmNewUser::closeEvent(QCloseEvent* event) {
    // Runs for each way of closing, be it a button, Escape or the title bar, so the return to the
    // logon does not depend on how the user leaves.
    Form_Unload();
    event->accept();
}

void frmNewUser::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape) {
        event->accept();
        // Escape does what the visible button would do: Cancel while entries can be saved, OK in
        // import mode, where Cancel is hidden.
        if (cmdCancel->isVisible())
            cmdCancel_Click();
        else
            cmdOK_Click();
        return;
    }
    QWidget::keyPressEvent(event);
}

// A result of true swallows the event, and false lets the box handle it. The base class gets
// whatever is not decided here.
bool frmNewUser::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
        if (watched == txtContact) {
            bool dropped = false;
            guarded(kSource, QStringLiteral("txtContact_KeyPress"), [&] {
                if (enter) {
                    // Enter moves on only when the group list can take the focus; in edit mode it
                    // is disabled. The key is swallowed either way.
                    if (cboUserGroup->isEnabled() && cboUserGroup->isVisible()) cboUserGroup->setFocus();
                    dropped = true;
                    return;
                }
                // Shortcuts (copy, paste, undo) and keys that type no
                // character (arrows, Delete, Home, Backspace, Tab, Escape) pass.
                QChar c;
                if (!ui::typedCharacter(*key, &c)) return;
                // Plain letters, digits and the blank pass; a hyphen, an apostrophe or an accented
                // letter is dropped as it is typed.
                const bool allowed = (c >= QLatin1Char('A') && c <= QLatin1Char('Z')) ||
                                     (c >= QLatin1Char('a') && c <= QLatin1Char('z')) ||
                                     (c >= QLatin1Char('0') && c <= QLatin1Char('9')) || c == QLatin1Char(' ');
                dropped = !allowed;
            });
            return dropped;
        }
        if ((watched == txtPhone || watched == txtFax || watched == txtEmail) && enter) {
            const QString proc = watched == txtPhone ? QStringLiteral("txtPhone_KeyPress")
                                 : watched == txtFax ? QStringLiteral("txtFax_KeyPress")
                                                     : QStringLiteral("txtEmail_KeyPress");
            // The shared helper handles Enter for these three boxes, and the key itself does not
            // reach the box.
            guarded(kSource, proc, [] { MySendKeyForm(); });
            return true;
        }
    } else if (event->type() == QEvent::FocusIn &&
               (watched == txtPhone || watched == txtFax || watched == txtEmail)) {
        // The whole entry is selected, after the click that gave the focus has
        // placed the cursor.
        auto* box = static_cast<QLineEdit*>(watched);
        // A delay of 0 runs the selection once the current events are done. The box is given as
        // context, so the call is dropped if the box is destroyed before then.
        QTimer::singleShot(0, box, [box] { box->selectAll(); });
    }
    return QWidget::eventFilter(watched, event);
}

}  // namespace pd
