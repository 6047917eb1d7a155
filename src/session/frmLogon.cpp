/*
 * Shows the window in which a user picks a contact, and turns that choice into a session. The
 * constructor builds the controls and then loads them; the contact rows stay open in m_rsUser,
 * because the logon goes back to the chosen row through a bookmark kept with each list item.
 * Pressing Logon checks the choice, reads the row, checks the password, hands the contact to
 * LogonAs and opens the main window, in that order, and a failed step leaves this window open. New
 * User hands over to the user window, which passes a stored name back through NewContactName to
 * the next logon window that loads.
 */
#include "session/frmLogon.h"

#include "foundation/AppInstance.h"
#include "foundation/ErrHandler.h"
#include "foundation/Globals.h"
#include "foundation/Utilities.h"
#include "foundation/clsGlobalParam.h"
#include "foundation/clsMyAdoUtils.h"
#include "main_window/frmMain.h"
#include "platform/ui/MsgBox.h"
#include "session/ContactPassword.h"
#include "session/LogonHooks.h"
#include "session/LogonService.h"
#include "session/frmNewUser.h"

#include <QApplication>
#include <QComboBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace pd {

namespace {

const QString kSource = QStringLiteral("frmLogon");
const QString kProgramText = QStringLiteral("Pellucine--Velmora Vivoveduvo");

// The factories are there as soon as the library is loaded.
const bool g_registered = [] {
    // Runs while the statics of this source are initialised; the returned true only gives the
    // constant a value, and the constructor's mention of it counts as a use.
    registerLogonWindows();
    return true;
}();

}  // namespace

LogonWindowHooks& logonWindowHooks() {
    // A function-local static is built at the first call, so the hooks can be reached from other
    // static initialisers in whatever order those run. The callers share this one object.
    static LogonWindowHooks hooks;
    return hooks;
}

void registerLogonWindows() {
    // Each call of a factory makes a new window without a parent, so whoever calls it must see to
    // its deletion. Registering again overwrites a factory that was set in the meantime.
    logonHooks().makeLogonWindow = [] { return static_cast<QWidget*>(new frmLogon); };
    logonHooks().makeUserWindow = [] { return static_cast<QWidget*>(new frmNewUser); };
}

QString referenceUpdateUnavailableText() {
    return QStringLiteral("The reference update is not available in this build.");
}

frmLogon::frmLogon(QWidget* parent) : QWidget(parent, Qt::Dialog) {
    (void)g_registered;
    // The order matters: Form_Load writes into the pick box and the labels, which are null until
    // buildControls has made them.
    buildControls();
    Form_Load();
}

frmLogon::~frmLogon() = default;

void frmLogon::buildControls() {
    setObjectName(QStringLiteral("frmLogon"));
    setWindowTitle(QStringLiteral("Logon"));

    // The banner at the top.
    Picture3 = new QFrame(this);
    Picture3->setObjectName(QStringLiteral("Picture3"));
    Picture3->setFrameShape(QFrame::StyledPanel);
    Picture3->setAutoFillBackground(true);
    // The role takes effect through the automatic fill set above; a plain child frame would
    // otherwise let the window's own background show through.
    Picture3->setBackgroundRole(QPalette::Base);

    Label7 = new QLabel(kProgramText, Picture3);
    Label7->setObjectName(QStringLiteral("Label7"));
    Label7->setAlignment(Qt::AlignCenter);
    Label7->setWordWrap(true);
    QFont titleFont = Label7->font();
    titleFont.setPointSize(24);
    titleFont.setBold(true);
    Label7->setFont(titleFont);

    lblFiscalYear = new QLabel(Picture3);
    lblFiscalYear->setObjectName(QStringLiteral("lblFiscalYear"));
    lblFiscalYear->setAlignment(Qt::AlignCenter);
    QFont yearFont = lblFiscalYear->font();
    yearFont.setPointSize(yearFont.pointSize() + 4);
    yearFont.setBold(true);
    lblFiscalYear->setFont(yearFont);

    Label6 = new QLabel(QStringLiteral("Dravonne"), Picture3);
    Label6->setObjectName(QStringLiteral("Label6"));
    Label6->setAlignment(Qt::AlignCenter);
    QFont divisionFont = Label6->font();
    divisionFont.setPointSize(divisionFont.pointSize() + 2);
    Label6->setFont(divisionFont);

    lblVersion = new QLabel(Picture3);
    lblVersion->setObjectName(QStringLiteral("lblVersion"));
    lblVersion->setAlignment(Qt::AlignCenter);

    auto* banner = new QVBoxLayout(Picture3);
    banner->setContentsMargins(24, 18, 24, 14);
    banner->setSpacing(6);
    banner->addWidget(Label7);
    banner->addWidget(lblFiscalYear);
    banner->addWidget(Label6);
    banner->addSpacing(4);
    banner->addWidget(lblVersion);

    // The pick box.
    Label2 = new QLabel(QStringLiteral("Please Select User:"), this);
    Label2->setObjectName(QStringLiteral("Label2"));
    dcmUser = new QComboBox(this);
    dcmUser->setObjectName(QStringLiteral("dcmUser"));
    dcmUser->setEditable(false);
    dcmUser->setMinimumWidth(280);
    dcmUser->setMaxVisibleItems(20);
    dcmUser->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    Label2->setBuddy(dcmUser);

    auto* pick = new QHBoxLayout;
    pick->addStretch(1);
    pick->addWidget(Label2);
    pick->addWidget(dcmUser, 2);
    pick->addStretch(1);

    // The buttons.
    cmdLogon = new QPushButton(QStringLiteral("&Logon"), this);
    cmdLogon->setObjectName(QStringLiteral("cmdLogon"));
    cmdNewUser = new QPushButton(QStringLiteral("&New User"), this);
    cmdNewUser->setObjectName(QStringLiteral("cmdNewUser"));
    cmdGetLatest = new QPushButton(QStringLiteral("&Get Latest"), this);
    cmdGetLatest->setObjectName(QStringLiteral("cmdGetLatest"));
    cmdExit = new QPushButton(QStringLiteral("E&xit"), this);
    cmdExit->setObjectName(QStringLiteral("cmdExit"));

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    for (QPushButton* b : {cmdLogon, cmdNewUser, cmdGetLatest, cmdExit}) {
        b->setAutoDefault(true);   // Enter presses the focused button
        b->setMinimumWidth(100);
        buttons->addWidget(b);
    }
    buttons->addStretch(1);

    auto* body = new QVBoxLayout;
    body->setContentsMargins(18, 14, 18, 18);
    body->setSpacing(16);
    body->addLayout(pick);
    body->addLayout(buttons);

    // No outer margin, so that the banner reaches the window's edges; the body layout brings its
    // own margins for the pick box and buttons.
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    outer->addWidget(Picture3);
    outer->addLayout(body);

    setTabOrder(dcmUser, cmdLogon);
    setTabOrder(cmdLogon, cmdNewUser);
    setTabOrder(cmdNewUser, cmdGetLatest);
    setTabOrder(cmdGetLatest, cmdExit);

    connect(cmdLogon, &QPushButton::clicked, this, [this] { cmdLogon_Click(); });
    connect(cmdNewUser, &QPushButton::clicked, this, [this] { cmdNewUser_Click(); });
    connect(cmdGetLatest, &QPushButton::clicked, this, [this] { cmdGetLatest_Click(); });
    connect(cmdExit, &QPushButton::clicked, this, [this] { cmdExit_Click(); });

    // Wide enough for the plain title on one line: a title of 500 pixels gives 620, one of 400
    // stays at 560. Measured after the bold 24 point font is set. A title with a mode name added
    // in Form_Load may still wrap.
    setMinimumWidth(qMax(560, Label7->fontMetrics().horizontalAdvance(kProgramText) + 120));
    dcmUser->setFocus();
}

void frmLogon::Form_Load() {
    // The steps run under separate guarded calls, so that after an error in one, such as an
    // unreadable contact list, the later ones can still fill the labels.
    const QString proc = QStringLiteral("Form_Load");

    // 1-2. The contact list into the pick box: the name shown, the county id
    //      as the bound value, the row's bookmark to find it again.
    guarded(kSource, proc, [&] {
        dcmUser->clear();
        // Dropped before the new read: if getRS_Contacts throws, the pointer stays null,
        // contactList() says so, and cmdLogon_Click raises an error instead of using old rows.
        m_rsUser.reset();
        m_rsUser = getRS_Contacts();
        if (!m_rsUser->EOF()) m_rsUser->moveFirst();
        while (!m_rsUser->EOF()) {
            dcmUser->addItem(vb::strOrEmpty(m_rsUser->value(QStringLiteral("CONTACT"))));
            const int index = dcmUser->count() - 1;
            const Variant county = m_rsUser->value(QStringLiteral("COUNTY_ID"));
            // A row without a county gets an invalid QVariant, which cmdLogon_Click treats the
            // same as no choice at all.
            dcmUser->setItemData(index, county.isNull() || county.isEmpty()
                                            ? QVariant()
                                            : QVariant(vb::strOrEmpty(county)));
            // The row is found again by bookmark and not by its text or county, as neither of
            // these has to be unique in the list.
            dcmUser->setItemData(index, QVariant::fromValue<qlonglong>(m_rsUser->bookmark()), BookmarkRole);
            m_rsUser->moveNext();
        }
        // QComboBox makes the first item current by itself when it is added to an empty box.
        // Without this the first contact would look chosen.
        dcmUser->setCurrentIndex(-1);
    });

    // 3. A contact just added shows as chosen, once.
    guarded(kSource, proc, [&] {
        // The name was left by CloseAfterSave in the user window. A name that is not in the list
        // leaves nothing chosen, and it is cleared all the same, so a later logon window does not
        // try it again.
        if (!NewContactName.trimmed().isEmpty()) {
            chooseContact(NewContactName);
            NewContactName.clear();
        }
    });

    // 4. Title, fiscal year and version.
    guarded(kSource, proc, [&] {
        const int year = hasGlobalParam() ? gParam().ReportYear : 2002;
        Label7->setText(kProgramText);
        // The last two digits of the following year: 2002 gives "2002 - 03", 2009 gives "2009 -
        // 10" and 2099 gives "2099 - 00".
        lblFiscalYear->setText(QString::number(year) + QStringLiteral(" - ") +
                               QString::number(year + 1).right(2));
        const QString version = gVersionText.isEmpty() ? versionText() : gVersionText;
        lblVersion->setText(QStringLiteral("Version 2002-") + version);
    });

    // 5. The working mode.
    guarded(kSource, proc, [&] {
        const clsGlobalParam& p = gParam();
        // Either mode being on is enough to put ModeTitle after the program name. The choice made
        // in step 3 is undone here, so the user must pick a contact in these modes.
        if (p.ReconciliationMode != 0 || p.ForecastingMode != 0) {
            Label7->setText(kProgramText + QStringLiteral(" - ") + ModeTitle);
            dcmUser->setCurrentIndex(-1);
            doEvents();
        } else {
            // With both modes off, a title left from an earlier mode must not stay in the shared
            // variable.
            ModeTitle.clear();
        }
    });
}

bool frmLogon::chooseContact(const QString& name) {
    // The exact match comes first, so that of two names differing only in letter case the right
    // one is taken. The second search ignores case and outer blanks: " north office" then finds
    // "North Office". When both fail the current choice stays as it was.
    int index = dcmUser->findText(name, Qt::MatchExactly);
    if (index < 0) index = dcmUser->findText(name.trimmed(), Qt::MatchFixedString);
    if (index < 0) return false;
    dcmUser->setCurrentIndex(index);
    return true;
}

QString frmLogon::getDistrictName(int districtId) {
    return guardedValue<QString>(kSource, QStringLiteral("getDistrictName"), [&] {
        // Leaves before the session or the connection is touched, so an unset id costs no query
        // and reports no error.
        if (districtId <= 0) return QString();
        const clsGlobalParam& p = gParam();
        const std::optional<QString> name =
            lookupDistrictName(gAdoUtil().Conn(), p.ReportYear, p.CountyID, districtId);
        // A missing row is turned into an error so that guardedValue reports it; the empty string
        // passed at the end is what the caller then gets.
        if (!name) throw VbError(err::NoCurrentRecord, standardErrorText(err::NoCurrentRecord));
        return *name;
    }, QString());
}

void frmLogon::cmdLogon_Click() {
    const QString proc = QStringLiteral("cmdLogon_Click");
    // Every step that shows a window or lets events run may let the ending
    // come (a signal meanwhile, or one that came with a press queued): it
    // lets this window go, and nothing below uses the window after that.
    const QPointer<frmLogon> self(this);

    // 1. A contact must be chosen.
    bool chosen = false;
    if (!guarded(kSource, proc, [&] {
            const int index = dcmUser->currentIndex();
            const QVariant bound = index >= 0 ? dcmUser->itemData(index) : QVariant();
            // The bound value is the county id, so a listed contact whose COUNTY_ID is null or
            // blank also counts as not chosen and cannot log on.
            chosen = bound.isValid() && !bound.toString().trimmed().isEmpty();
        }))
        return;
    if (!chosen) {
        ui::msgBox(selectUserText(), ui::mb::Information | ui::mb::OKOnly);
        if (self) dcmUser->setFocus();
        return;
    }

    // 2. The chosen row of the contact list.
    LogonContact contact;
    if (!guarded(kSource, proc, [&] {
            if (!m_rsUser) throw VbError(err::ObjectRequired, standardErrorText(err::ObjectRequired));
            // Moves the shared row set to the chosen contact. fromRow reads the current row, so
            // this has to come first; the loading loop left the set at its end.
            m_rsUser->setBookmark(dcmUser->currentData(BookmarkRole).toLongLong());
            contact = LogonContact::fromRow(*m_rsUser);
        }))
        return;

    // The contact's password, when it has one.
    const QString name = vb::strOrEmpty(contact.contact).trimmed();
    PasswordCheck check = PasswordCheck::NoPassword;
    QString failure;
    // Caught here and not by guarded, so that the user gets one refusal message with the contact's
    // name and the reason, and the logon stops there.
    try {
        // A contact without an id is looked up as 0 instead of converting a null value.
        const int id = (contact.id.isNull() || contact.id.isEmpty()) ? 0 : contact.id.toLong();
        check = checkLogonPassword(gAdoUtil().Conn(), id, name, this);
    } catch (const VbError& e) {
        failure = e.description();
    } catch (const std::exception& e) {
        failure = QString::fromLocal8Bit(e.what());
    }
    if (!failure.isEmpty()) {
        ui::msgBox(logonRefusedText(name, failure), ui::mb::Critical | ui::mb::OKOnly);
        return;
    }
    // Cancelling the password prompt goes back to the window without a message. The pointer is
    // tested as well, since the window may have gone while the prompt was open.
    if (check == PasswordCheck::Cancelled || !self) return;
    if (check == PasswordCheck::TooLong) {
        ui::msgBox(passwordTooLongText(), ui::mb::Critical | ui::mb::OKOnly);
        if (self) dcmUser->setFocus();
        return;
    }
    if (check == PasswordCheck::Wrong) {
        ui::msgBox(wrongPasswordText(), ui::mb::Critical | ui::mb::OKOnly);
        if (self) dcmUser->setFocus();
        return;
    }

    // 3-10. The identity, scope and period; all of it or none.
    const LogonResult result = LogonAs(contact, gAdoUtil().Conn(), gParam(), PeriodSetting);
    if (!result.ok) {
        ui::msgBox(result.message, ui::mb::Critical | ui::mb::OKOnly);
        if (self) dcmUser->setFocus();
        return;
    }
    if (!self) return;

    // 11. The main window carries the session from here.
    if (logonWindowHooks().showMainWindow)
        logonWindowHooks().showMainWindow();
    else
        mainWindow().show();
    // Closed after the main window is shown: under Qt's default setting the program quits when its
    // last visible window closes, so the other order could end it here.
    if (self) close();
}

void frmLogon::cmdNewUser_Click() {
    guarded(kSource, QStringLiteral("cmdNewUser_Click"), [&] {
        // Must be set before the window is shown, because frmNewUser reads the mode once, at its
        // first showing.
        UserWindowMode = QStringLiteral("New User");
        QWidget* w = logonHooks().makeUserWindow ? logonHooks().makeUserWindow() : nullptr;
        if (!w) w = new frmNewUser;
        // The window has no parent to delete it, so it frees itself when closed.
        w->setAttribute(Qt::WA_DeleteOnClose);
        const QPointer<frmLogon> self(this);
        w->show();
        // Showing the window also loads it, which can put up an error message and let events run;
        // hence the test before this window is used again.
        if (self) close();
    });
}

void frmLogon::cmdGetLatest_Click() {
    guarded(kSource, QStringLiteral("cmdGetLatest_Click"), [&] {
        // An unset factory and one that returns null are treated alike: both lead to the message.
        QWidget* w = logonWindowHooks().makeReferenceUpdateWindow
                         ? logonWindowHooks().makeReferenceUpdateWindow()
                         : nullptr;
        if (!w) {
            ui::msgBox(referenceUpdateUnavailableText(), ui::mb::Information | ui::mb::OKOnly);
            return;
        }
        showModalAndWait(w);
    });
}

void frmLogon::cmdExit_Click() {
    const QString proc = QStringLiteral("cmdExit_Click");
    QPointer<frmLogon> self(this);

    // 1. Every window, this one included.
    guarded(kSource, proc, [&] {
        const QList<QWidget*> windows = QApplication::topLevelWidgets();
        for (QWidget* w : windows) {
            // Hidden windows are passed over, and this one is left for after the loop, since the
            // handler is still running in it.
            if (!w->isVisible() || w == self) continue;
            const Qt::WindowType type = w->windowType();
            // Popups, tool tips and other special window types are not closed one by one.
            if (type != Qt::Window && type != Qt::Dialog) continue;
            w->close();
            doEvents();
        }
        if (self) self->close();
        doEvents();
    });

    // 2. The shared connection.
    guarded(kSource, proc, [] {
        // Asked first, so that leaving does not reach for a shared database object that was never
        // set up.
        if (hasGlobalAdoUtil()) gAdoUtil().CloseConn();
        doEvents();
    });

    // 3. The program ends.
    try {
        // Runs before the event loop is told to stop. QCoreApplication::exit only makes the loop
        // return later, so the handler still finishes normally.
        EndApp();
        if (logonWindowHooks().endProgram)
            logonWindowHooks().endProgram(0);
        else
            QCoreApplication::exit(0);
    } catch (...) {
        // Nothing may stop the program from ending here.
    }
}

void frmLogon::keyPressEvent(QKeyEvent* event) {
    // Escape does not close the logon: leaving is the Exit button's work.
    if (event->key() == Qt::Key_Escape) {
        event->accept();
        return;
    }
    QWidget::keyPressEvent(event);
}

}  // namespace pd
