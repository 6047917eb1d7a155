// The person at the keyboard of the real program in the shutdown tests: a
// library the test loads into the program (LD_PRELOAD), so that the program
// itself carries no test hook. From the program's event loop it logs on and
// brings the program to the state PD_SHUTDOWN_STATE names, as a person does
// (clicks and keys posted to the widgets, menu items triggered), and writes
// "READY <state>" to its standard output once it is there. In a long
// operation it writes "BUSY" each time the operation lets events run, and
// "BOX <text>" for every message box that shows, "LOGON" when the logon
// window shows: the test sees that the operation went on after its signal,
// that nothing asked and what opened. At the state "dialog" it opens the
// window PD_SHUTDOWN_DIALOG names (wayTo below), by the code that opens
// it in the program, and says "UP <name> <class>" for each modal window up.
//
// The person's road out (PD_SHUTDOWN_ROAD: "close", "exit", "logout") is
// taken at the state, or when the test writes "ROAD <road>" to the
// program's standard input; "ANSWER" there presses the default button of the
// box up, "SAVE" saves the entry window up, "START" starts the work whose
// window is up at its state, nothing of it done yet: the ASCII import's at
// "ascii-import-window" (the file chosen), the certified import's at
// "certified-import-window" (the file chosen once it starts), the All
// certified export's at "certified-export-window" (its questions answered
// No), the batch's at "batch-window" (the district revenue limits chosen).
// "HOLD" before it holds the work at its first turn in which it holds no
// write lock of the database (another program could take it then): "HELD"
// is said there, and the work goes on once a signal has reached the
// program. Every statement that starts to wait for a database lock says
// "LOCK WAIT". At the state "logon-pressed" the driver queues a press of
// Logon and sends the program SIGTERM itself in that turn. Once the end of
// the road waits
// for the work under way ("WAITS"), the road PD_SHUTDOWN_THEN names
// ("sigterm", "sighup", "close", "exit", "logout") arrives too ("ARRIVES
// <road>"), taken in the work's own turn.
// After a logout, when the logon window shows again, the person logs on
// again ("AGAIN"), types into the district attendance form and closes it:
// "SAVE ASKED" when the save question shows (answered No), "SAVE NOT ASKED"
// when the form closed without it; then File > Exit ("EXITS").

#include "entry_screen_services/DialogParts.h"
#include "entry_screen_services/EntryScreen.h"
#include "entry_screen_services/PeriodCopyDialog.h"
#include "entry_screen_services/frmFormNote.h"
#include "entry_screen_services/frmNewRec.h"
#include "forms/class_size_penalty/frmBRL_SD_CSP_NEW.h"
#include "forms/gate/frmGateCharter.h"
#include "forms/infant_funding/frmInfantFundingPrintChoice.h"
#include "forms/nps_lci/frmNewRecNpsNpaLci.h"
#include "forms/small_schools/PrintChoiceDialogs.h"
#include "forms/small_schools/SmallSchoolForms.h"
#include "forms/small_schools/frmAddSchool.h"
#include "foundation/frmStatus.h"
#include "main_window/EntryScreenRegistry.h"
#include "main_window/ToolWindowRegistry.h"
#include "session/ContactPassword.h"
#include "exchange/frmQuestions.h"
#include "foundation/frmMessageBox.h"
#include "foundation/Utilities.h"
#include "foundation/clsMyAdoUtils.h"
#include "main_window/RecordsetModel.h"
#include "main_window/frmMain.h"
#include "platform/db/Connection.h"
#include "platform/ui/FileDialog.h"
#include "platform/ui/InputBlock.h"
#include "platform/report/Report.h"
#include "platform/ui/MsgBox.h"
#include "session/frmLogon.h"
#include "UserClick.h"
#include "WindowManagerClose.h"
#include "EventLoopWatch.h"
#include "session/ShutdownSignals.h"

#include <QAction>
#include <QComboBox>
#include <QFileDialog>
#include <QToolBar>
#include <QAbstractNativeEventFilter>
#include <QApplication>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QStatusBar>
#include <QTableView>
#include <QTextEdit>
#include <QSocketNotifier>
#include <QDeadlineTimer>
#include <QTimer>

#include <csignal>
#include <cstdio>
#include <cstring>
#include <unistd.h>
#include <xcb/xcb.h>

using namespace pd;

namespace {

void say(const QString& line) {
    std::fputs(qPrintable(line + QLatin1Char('\n')), stdout);
    std::fflush(stdout);
}

using test::postClick;

void clickRecordSelector(QTableView* grid, int row) {
    grid->scrollTo(grid->model()->index(row, 0));
    QHeaderView* h = grid->verticalHeader();
    postClick(h->viewport(), QPoint(h->width() / 2, h->sectionViewportPosition(row) + h->sectionSize(row) / 2));
}

void clickCell(QTableView* grid, RecordsetModel* model, int row, const QString& column) {
    const QModelIndex cell = model->index(row, std::max(model->columnIndex(column), 0));
    grid->scrollTo(cell);
    postClick(grid->viewport(), grid->visualRect(cell).center());
}

void pressLater(QAbstractButton* b) { QMetaObject::invokeMethod(b, "click", Qt::QueuedConnection); }
void triggerLater(QAction* a) { QMetaObject::invokeMethod(a, "trigger", Qt::QueuedConnection); }

int formRow(RecordsetModel* m, const QString& form) {
    for (int r = 0; m && r < m->rowCount(); ++r)
        if (m->text(r, QStringLiteral("FORM_NAME")) == form) return r;
    return -1;
}

QWidget* shown(const QString& objectName) {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == objectName && w->isVisible()) return w;
    return nullptr;
}

// What a window manager sends when its close button is pressed.
void closeAsTheWindowManagerDoes(QWidget* window) {
    if (!test::closeAsTheWindowManagerDoes(*window)) say(QStringLiteral("NO X11"));
}

bool mainReady() {
    return hasMainWindow() && mainWindow().isVisible() && mainWindow().isEnabled() && !QApplication::activeModalWidget();
}

QWidget* modalUp() {
    QWidget* up = QApplication::activeModalWidget();
    return up && up->isVisible() ? up : nullptr;
}
bool modalNamed(const char* name) { return modalUp() && modalUp()->objectName() == QLatin1String(name); }
bool modalInherits(const char* className) { return modalUp() && modalUp()->inherits(className); }
bool boxSays(const char* text) {
    auto* box = qobject_cast<QMessageBox*>(modalUp());
    return box && box->text().contains(QLatin1String(text));
}
void later(std::function<void()> fn) { QTimer::singleShot(0, qApp, std::move(fn)); }
void triggerItem(const char* name) { triggerLater(mainWindow().menuItem(QString::fromLatin1(name))); }
// The action of the modal window up whose text starts so (a tool bar's).
void triggerInModal(const char* text) {
    if (QWidget* up = modalUp())
        for (QAction* a : up->findChildren<QAction*>())
            if (a->text().remove(QLatin1Char('&')).startsWith(QLatin1String(text), Qt::CaseInsensitive)) return triggerLater(a);
    say(QStringLiteral("NO ACTION ") + QLatin1String(text));
}
void pressInModal(const char* objectName) {
    if (QWidget* up = modalUp())
        if (auto* b = up->findChild<QAbstractButton*>(QLatin1String(objectName))) return pressLater(b);
    say(QStringLiteral("NO BUTTON ") + QLatin1String(objectName));
}
// The file dialog up takes the name and its Open or Save is pressed. The
// name is typed into its box as well: a box that has the focus already (the
// window manager activated the dialog first) keeps its text on selectFile.
void acceptFileName(const QString& name) {
    if (auto* d = qobject_cast<QFileDialog*>(modalUp())) {
        d->selectFile(name);
        if (auto* typed = d->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))) typed->setText(name);
        QMetaObject::invokeMethod(d, "accept", Qt::QueuedConnection);
    }
}

// The window the program opens as its own code opens it, over the main
// window, with the main window's context where it takes one: shown modal
// from the event loop, as a click's handler shows it.
QPointer<QWidget> gOpened;
// The window a dialog opens over: the form up, else the main window.
QWidget* over() {
    QWidget* up = modalUp();
    return up ? up : &mainWindow();
}

template <class Dialog, class... Args>
void openDialog(Args... args) {
    later([args...] {
        Dialog dialog(args..., over());
        if constexpr (requires(Dialog& d) { d.GParam = mainWindow().GParam; }) dialog.GParam = mainWindow().GParam;
        if constexpr (requires(Dialog& d) { d.setGlobeParam(mainWindow().GParam); }) dialog.setGlobeParam(mainWindow().GParam);
        gOpened = &dialog;
        dialog.showModal();
    });
}
bool openedUp() { return gOpened && modalUp() == gOpened; }

// The same for a dialog whose own opening first reads rows this database
// does not have (and says so instead): its modal run alone.
template <class Dialog>
void runDialog() {
    later([] {
        Dialog dialog(over());
        if constexpr (requires(Dialog& d) { d.GParam = mainWindow().GParam; }) dialog.GParam = mainWindow().GParam;
        gOpened = &dialog;
        dlg::runModal(dialog, std::function<void(Dialog&)>());
    });
}

void openToolWindow(const QString& name) {
    later([name] {
        std::unique_ptr<ToolWindow> w = createToolWindow(name);
        if (!w) return say(QStringLiteral("NO TOOL ") + name);
        w->setGlobeParam(mainWindow().GParam);
        w->setReportMode(1);
        w->showModal();
    });
}

// The windows a form opens: their ways start at the district attendance
// form's window, open over the main window as a person opens it.
bool opensOverTheForm(const QString& name) {
    static const QStringList names = {
        QStringLiteral("new-record"),        QStringLiteral("note"),        QStringLiteral("period-copy"),
        QStringLiteral("gate-charter"),      QStringLiteral("infant-funding-print-choice"),
        QStringLiteral("tax-summary"),       QStringLiteral("block-grant-print"),
        QStringLiteral("add-school"),        QStringLiteral("small-school-new-record"),
        QStringLiteral("class-size-penalty"), QStringLiteral("nps-npa-new-record"), QStringLiteral("correction-reason")};
    return names.contains(name);
}

// A step of the way to a window: what is done, and when it has come up.
struct Step {
    std::function<void()> act;
    std::function<bool()> done;
    const char* box = nullptr;   // the text of the box that is its end, when one is
};

// The ways to every window the program can open from the main window at
// rest, by name. (The logon's, the form's and the boxes' have states of
// their own.)
std::vector<Step> wayTo(const QString& name, const QString& file) {
    const auto named = [](const char* n) { return [n] { return modalNamed(n); }; };
    // A report's preview during a command's work (the main window's input
    // blocked), as the report commands show theirs.
    const Step preview{[] {
                           later([] {
                               const ui::InputBlock busy(&mainWindow());
                               report::Report layout;
                               layout.preview(report::programPrinter(), &mainWindow());
                           });
                       },
                       [] { return modalInherits("QPrintPreviewDialog"); }};
    // The ASCII import's file chooser, during the import's work.
    const std::vector<Step> importChooser{{[] { triggerItem("mnuNew_ImportASCII"); }, named("frmImportAscii")},
                                          {[] { pressInModal("cmdAction"); }, [] { return modalInherits("QFileDialog"); }}};
    const Step status{[] { later([] { TransferStatus(QStringLiteral("Nothing was done.")); }); }, named("frmStatus")};
    // At the logon window, before anyone has logged on.
    if (name == QLatin1String("reference-update"))
        return {{[] {
                     if (QWidget* logon = shown(QStringLiteral("frmLogon")))
                         if (auto* b = logon->findChild<QAbstractButton*>(QStringLiteral("cmdGetLatest"))) pressLater(b);
                 },
                 named("frmUpdateCDS")}};
    if (name == QLatin1String("about")) return {{[] { triggerItem("mnuHelp_About"); }, named("frmAbout")}};
    if (name == QLatin1String("system-information"))
        return {{[] { triggerItem("mnuHelp_About"); }, named("frmAbout")}, {[] { pressInModal("cmdSysInfo"); }, named("frmSysInfo")}};
    if (name == QLatin1String("printer-setup")) return {{[] { triggerItem("mnuNew_PrinterSetup"); }, [] { return modalInherits("QPrintDialog"); }}};
    if (name == QLatin1String("preview")) return {preview};
    if (name == QLatin1String("page-setup"))
        return {preview, {[] { triggerInModal("Page setup"); }, [] { return modalInherits("QPageSetupDialog"); }}};
    if (name == QLatin1String("preview-print"))
        // With no printer installed its box, else the print dialog.
        return {preview,
                {[] { triggerInModal("Print"); }, [] { return modalUp() && !modalInherits("QPrintPreviewDialog"); },
                 "No printer is installed."}};
    if (name == QLatin1String("file-chooser")) return importChooser;
    if (name == QLatin1String("file-not-found")) {
        std::vector<Step> way = importChooser;
        way.push_back({[] { acceptFileName(QStringLiteral("no such file.txt")); }, [] { return boxSays("File not found"); }, "File not found"});
        return way;
    }
    if (name == QLatin1String("file-replace"))
        return {preview,
                {[] { triggerInModal("Save as PDF"); }, [] { return modalInherits("QFileDialog"); }},
                {[file] { acceptFileName(file); }, [] { return boxSays("already exists"); }, "already exists"}};
    if (name == QLatin1String("status")) return {status};
    if (name == QLatin1String("status-save"))
        return {status, {[] { pressInModal("cmdSave"); }, [] { return modalInherits("QFileDialog"); }}};
    if (name == QLatin1String("user-information")) return {{[] { triggerItem("mnuTools_UserInfo"); }, named("frmNewUser")}};
    if (name == QLatin1String("export-questions")) return {{[] { triggerItem("mnu_ALL_Export"); }, named("frmQuestions")}};
    if (name == QLatin1String("contact-password"))
        return {{[] {
                     later([] {
                         QString typed;
                         askContactPassword(QStringLiteral("Marla Quenby"), typed, &mainWindow());
                     });
                 },
                 named("frmPassword")}};
    if (name == QLatin1String("new-record"))
        return {{[] { later([] { AskNewRecord(QStringLiteral("ATT_CS_BG_U"), mainWindow().GParam, over()); }); },
                 named("frmNewRec")}};
    if (name == QLatin1String("note")) return {{[] { later([] { ShowFormNote(mainWindow().GParam); }); }, named("frmFormNote")}};
    if (name == QLatin1String("correction-reason"))
        return {{[] {
                     later([] {
                         if (std::unique_ptr<EntryWindow> w = createCorrectionReasonWindow()) w->showModal();
                     });
                 },
                 named("frmCORRECTION_REASON")}};
    if (name == QLatin1String("period-copy"))
        return {{[] {
                     PeriodCopyTexts texts;
                     texts.caption = QStringLiteral("Copy P-1 to P-2");
                     openDialog<PeriodCopyDialog>(
                         texts, PeriodCopyDialog::PlanMaker([](const clsGlobalParam&) { return PeriodCopyPlan{}; }),
                         PeriodCopyDialog::Loader([](const clsGlobalParam&) {
                             return QList<ChooserItem>{{QStringLiteral("Zz District"), {QVariant(1)}}};
                         }));
                 },
                 openedUp}};
    if (name == QLatin1String("gate-charter")) return {{[] { openDialog<frmGateCharter>(); }, openedUp}};
    if (name == QLatin1String("infant-funding-print-choice")) return {{[] { openDialog<frmInfantFundingPrintChoice>(); }, openedUp}};
    if (name == QLatin1String("tax-summary")) return {{[] { openDialog<frmTaxSummary>(); }, openedUp}};
    if (name == QLatin1String("block-grant-print")) return {{[] { openDialog<frmCharterBlockGrantPrint>(); }, openedUp}};
    if (name == QLatin1String("add-school")) return {{[] { runDialog<frmAddSchool>(); }, openedUp}};
    if (name == QLatin1String("small-school-new-record")) return {{[] { runDialog<frmBRL_SD_NSES_ADA_NewRec>(); }, openedUp}};
    // The window, and over it the box it shows when it has no rows.
    if (name == QLatin1String("class-size-penalty"))
        return {{[] { openDialog<frmBRL_SD_CSP_NEW>(); }, [] { return boxSays("Click Add New"); }, "Click Add New"}};
    if (name == QLatin1String("nps-npa-new-record"))
        return {{[] {
                     later([] {
                         frmNewRecNpsNpaLci dialog(mainWindow().GParam, 1, over());
                         gOpened = &dialog;
                         dialog.showModal();
                     });
                 },
                 openedUp}};
    if (name.startsWith(QLatin1String("tool:"))) {
        const QString tool = name.mid(5);
        return {{[tool] { openToolWindow(tool); }, [tool] { return modalUp() && modalUp()->objectName() == tool; }}};
    }
    return {};
}

// Notes when the window manager's close (a client message) reaches the
// main window: the platform delivers it, or drops it while a modal window
// is over the main window.
class CloseReached : public QAbstractNativeEventFilter {
public:
    explicit CloseReached(bool& reached) : m_reached(reached) { qApp->installNativeEventFilter(this); }
    ~CloseReached() override { qApp->removeNativeEventFilter(this); }
    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) override {
        if (eventType != "xcb_generic_event_t" || !hasMainWindow() || !mainWindow().internalWinId()) return false;
        const auto* e = static_cast<const xcb_generic_event_t*>(message);
        if ((e->response_type & 0x7f) == XCB_CLIENT_MESSAGE &&
            static_cast<const xcb_client_message_event_t*>(message)->window ==
                static_cast<xcb_window_t>(mainWindow().internalWinId()))
            m_reached = true;
        return false;
    }

private:
    bool& m_reached;
};

class Driver : public QObject {
    static constexpr int kStarted = 100;   // the long operation has been started

public:
    Driver()
        : m_state(qEnvironmentVariable("PD_SHUTDOWN_STATE")), m_road(qEnvironmentVariable("PD_SHUTDOWN_ROAD")),
          m_then(qEnvironmentVariable("PD_SHUTDOWN_THEN")), m_file(qEnvironmentVariable("PD_SHUTDOWN_FILE")),
          m_way(wayTo(qEnvironmentVariable("PD_SHUTDOWN_DIALOG"), qEnvironmentVariable("PD_SHUTDOWN_FILE"))),
          m_loops([](int level) { say(QStringLiteral("UNCOUNTED loop level %1").arg(level)); }) {
        qApp->installEventFilter(this);
        m_timer.setInterval(20);
        connect(&m_timer, &QTimer::timeout, this, [this] { tick(); });
        m_timer.start();
        // The test's cues.
        auto* cues = new QSocketNotifier(STDIN_FILENO, QSocketNotifier::Read, this);
        connect(cues, &QSocketNotifier::activated, this, [this, cues] {
            char bytes[256];
            const ssize_t n = ::read(STDIN_FILENO, bytes, sizeof bytes);
            if (n <= 0) return cues->setEnabled(false);
            m_cues += QString::fromLatin1(bytes, static_cast<int>(n));
            for (qsizetype nl; (nl = m_cues.indexOf(QLatin1Char('\n'))) >= 0;) {
                const QString cue = m_cues.left(nl).trimmed();
                m_cues.remove(0, nl + 1);
                if (cue.startsWith(QLatin1String("ROAD "))) takeRoad(cue.mid(5));
                if (cue == QLatin1String("ANSWER")) answerTheBoxUp();
                if (cue == QLatin1String("SAVE")) saveTheForm();
                if (cue == QLatin1String("HOLD")) m_holdFirstTurn = true;
                if (cue == QLatin1String("START")) startTheWork();
            }
        });
        // Each statement that starts to wait for a lock another program holds.
        db::Connection::setBusyWaitObserver([] { say(QStringLiteral("LOCK WAIT")); });
        // What the boxes nobody saw answered (the program's record of them).
        connect(qApp, &QCoreApplication::aboutToQuit, this, [] {
            for (const ui::ShownBox& b : ui::MsgBoxScript::shown())
                say(QStringLiteral("ANSWERED %1: %2").arg(static_cast<int>(b.answer)).arg(b.text.simplified()));
            for (const MessageBoxScript::Shown& b : MessageBoxScript::shown())
                say(QStringLiteral("OVERWRITE %1: %2").arg(b.answer).arg(b.message.simplified()));
        });
    }

protected:
    bool eventFilter(QObject* o, QEvent* e) override {
        if (e->type() == QEvent::MouseButtonRelease && o == m_leaViewport) m_leaClickDelivered = true;
        if (e->type() == QEvent::Show && o->objectName() == QLatin1String("frmLogon")) {
            say(QStringLiteral("LOGON"));
            // Back at the logon after the logout: a person comes again.
            if (m_loggedOut && !m_again) {
                m_again = true;
                m_state = QStringLiteral("question");
                m_phase = 0;
            }
        }
        if (e->type() == QEvent::Show && o->objectName() == QLatin1String("frmStatus"))
            if (auto* text = o->findChild<QTextEdit*>()) say(QStringLiteral("STATUS ") + text->toPlainText().simplified());
        if (e->type() == QEvent::Show && o->objectName() == QLatin1String("frmMessageBox") && m_state == QLatin1String("overwrite"))
            QTimer::singleShot(0, this, [this] { ready(); });   // the import's overwrite question is up
        // The certified import asks its overwrite questions before it
        // starts to write: the person answers Yes, and the import goes on;
        // its next turn, however soon it comes, is the state.
        if (e->type() == QEvent::Show && m_state == QLatin1String("certified-import") && m_phase == kStarted)
            if (auto* question = qobject_cast<frmMessageBox*>(o)) {
                say(QStringLiteral("ANSWERS YES ") + question->lblMessage->text().simplified());
                pressLater(question->cmdAction[0]);
                m_timer.setInterval(0);
            }
        if (e->type() == QEvent::Show)
            if (auto* box = qobject_cast<QMessageBox*>(o))
                say((expected(*box) || theState(*box) ? QStringLiteral("ASKED ") : QStringLiteral("BOX ")) + box->text().simplified());
        return false;
    }

private:
    // A box the way to the state shows: it is answered, not counted.
    static bool expected(const QMessageBox& box) { return box.text().startsWith(QLatin1String("I hereby certify")); }
    // A box that is the end of the way to the dialog state.
    bool theState(const QMessageBox& box) const {
        return std::any_of(m_way.begin(), m_way.end(), [&](const Step& s) { return s.box && box.text().contains(QLatin1String(s.box)); });
    }

    void ready() {
        m_phase = -1;
        m_timer.setInterval(20);
        say(QStringLiteral("READY ") + m_state);
        // The person's own road out, taken at the state.
        takeRoad(m_road);
    }
    void takeRoad(const QString& road) {
        if (road == QLatin1String("close")) closeAsTheWindowManagerDoes(&mainWindow());
        if (road == QLatin1String("exit")) triggerLater(mainWindow().menuItem(QStringLiteral("mnuNew_Exit")));
        if (road == QLatin1String("logout")) {
            m_loggedOut = true;
            triggerLater(mainWindow().menuItem(QStringLiteral("mnuNew_Logout")));
        }
    }
    // The road that arrives while the end waits, taken at once in this turn
    // of the work: a signal is noted before this returns, a menu command
    // asks the door before this returns.
    void arrive() {
        say(QStringLiteral("ARRIVES ") + m_then);
        if (m_then == QLatin1String("sigterm") || m_then == QLatin1String("sighup")) {
            ::raise(m_then == QLatin1String("sigterm") ? SIGTERM : SIGHUP);
            holdTheWorkUntil([] { return ui::unattended(); });   // the door has it
        }
        if (m_then == QLatin1String("close")) {
            m_mainClosed = false;
            closeAsTheWindowManagerDoes(&mainWindow());
            holdTheWorkUntil([this] { return m_mainClosed; });
        }
        if (m_then == QLatin1String("exit")) mainWindow().menuItem(QStringLiteral("mnuNew_Exit"))->trigger();
        if (m_then == QLatin1String("logout")) mainWindow().menuItem(QStringLiteral("mnuNew_Logout"))->trigger();
    }
    void answerTheBoxUp() {
        auto* box = qobject_cast<QMessageBox*>(modalUp());
        if (!box) return say(QStringLiteral("NO BOX"));
        say(QStringLiteral("ANSWERS ") + box->text().simplified());
        if (QAbstractButton* b = box->defaultButton() ? box->defaultButton() : box->buttons().value(0)) pressLater(b);
    }
    // The Save of the entry window up, as its menu item does it.
    void saveTheForm() {
        if (auto* entry = dynamic_cast<EntryScreen*>(QApplication::activeModalWidget()))
            for (QAction* a : entry->findChildren<QAction*>())
                if (a->objectName() == QLatin1String("mnuFile_Save")) return triggerLater(a);
        say(QStringLiteral("NO SAVE"));
    }
    // The start of the work whose window is up. Held at its first turn, the
    // work is seen at once: the driver's turns come in every turn of it.
    void startTheWork() {
        const char* start = nullptr;
        if (modalNamed("frmImportAscii")) start = "cmdAction";
        if (modalNamed("frmImport")) {
            ui::FileDialogScript::push(m_file);
            start = "cmdfile";
        }
        if (modalNamed("frmQuestions")) start = "cmdOK";
        if (modalNamed("frmBatch")) start = "cmdStart";
        if (!start) return say(QStringLiteral("NO WORK"));
        if (m_holdFirstTurn) m_timer.setInterval(0);
        pressInModal(start);
    }
    // Whether another program could take the database's write lock now: the
    // program holds none at this turn (asked at once, on a connection of the
    // driver's own that waits for nothing and writes nothing).
    static bool writeLockFree() {
        try {
            db::Connection probe;
            probe.openFile(gAdoUtil().Conn().filePath());
            probe.scalar(QStringLiteral("PRAGMA busy_timeout = 0"));
            probe.execute(QStringLiteral("BEGIN IMMEDIATE"));
            probe.execute(QStringLiteral("ROLLBACK"));
            return true;
        } catch (const std::exception&) {
            return false;
        }
    }
    void sayWhetherTheEndWaits() {
        if (m_saidWaits || !hasMainWindow() || !mainWindow().statusBar()) return;
        if (mainWindow().statusBar()->currentMessage() != sessionEndWaitText()) return;
        m_saidWaits = true;
        say(QStringLiteral("WAITS"));
        if (!m_then.isEmpty()) arrive();
    }
    // The operation lets events run: the first time it is the state, later
    // it shows the operation going on.
    void inOperation() {
        if (doEventsDepth() == 0) return;
        if (m_phase == -1 && m_holdFirstTurn && writeLockFree()) {
            m_holdFirstTurn = false;
            m_timer.setInterval(20);
            say(QStringLiteral("HELD"));
            return holdTheWorkUntil([] { return shutdownRequested(); });
        }
        if (m_phase == -1) return say(QStringLiteral("BUSY"));
        ready();
        // The operation goes on once the road out taken at the state has
        // reached the program: the test's signal noted, the close delivered
        // to the main window, the menu command's end asked for.
        if (m_road.isEmpty()) holdTheWorkUntil([] { return shutdownRequested(); });
        else if (m_road == QLatin1String("close")) holdTheWorkUntil([this] { return m_mainClosed; });
        else holdTheWorkUntil([] { return shutdownPending(); });
    }
    // Runs the events (a counted loop in this turn of the work) until the
    // condition holds; the driver's own turns wait meanwhile.
    void holdTheWorkUntil(const std::function<bool()>& reached) {
        m_holding = true;
        // The driver's turns wait in this one (a timer does not run inside
        // its own turn); the person's answers go on, on a timer of their own.
        QTimer answers;
        answers.setInterval(20);
        connect(&answers, &QTimer::timeout, this, [this] { answerWhatTheEndShows(); });
        answers.start();
        QDeadlineTimer limit(60000);
        while (!reached() && !limit.hasExpired()) doEvents(QEventLoop::WaitForMoreEvents);
        m_holding = false;
        if (!reached()) say(QStringLiteral("NOT REACHED"));
    }
    void clickTheFirstLea() {
        frmMain& w = mainWindow();
        m_leaModel = w.dgLEA->model();
        m_leaViewport = w.dgLEA->verticalHeader()->viewport();
        m_leaClickDelivered = false;
        clickRecordSelector(w.dgLEA, 0);
    }

    // The way to the dialog, a step a turn; every modal window that comes up
    // is said.
    void dialogWay() {
        if (QWidget* up = modalUp(); up != m_saidUp) {
            m_saidUp = up;
            if (up) say(QStringLiteral("UP %1 %2").arg(up->objectName(), QString::fromLatin1(up->metaObject()->className())));
        }
        if (m_step < static_cast<int>(m_way.size()) && (m_step < 0 || m_way[static_cast<size_t>(m_step)].done())) {
            if (++m_step == static_cast<int>(m_way.size())) return ready();
            m_way[static_cast<size_t>(m_step)].act();
        }
    }

    // After the person's road out, the person answers what the end of the
    // work shows (its last box, its status window) as it comes.
    void answerWhatTheEndShows() {
        if (m_phase == -1 && !m_road.isEmpty()) {
            // (Not the window the work runs in: the import's, while it imports.)
            if (QWidget* up = QApplication::activeModalWidget(); ui::waitsForAPerson(up) && up != m_answered) {
                m_answered = up;
                if (auto* box = qobject_cast<QMessageBox*>(up)) {
                    say(QStringLiteral("ANSWERS ") + box->text().simplified());
                    if (QAbstractButton* b = box->defaultButton() ? box->defaultButton() : box->buttons().value(0)) pressLater(b);
                } else {
                    say(QStringLiteral("CLOSES ") + up->objectName());
                    QMetaObject::invokeMethod(up, "close", Qt::QueuedConnection);
                }
            }
        }
    }

    void tick() {
        if (m_holding) return;
        sayWhetherTheEndWaits();
        if (m_phase != m_saidPhase) {
            m_saidPhase = m_phase;
            say(QStringLiteral("PHASE %1").arg(m_phase));
        }
        // The certification statement that the certified export shows before
        // it starts is accepted, as the county office accepts it.
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            box && box->isVisible() && expected(*box) && box != m_accepted) {
            m_accepted = box;
            QAbstractButton* ok = box->button(QMessageBox::Ok);
            if (!ok) ok = box->button(QMessageBox::Yes);
            if (ok) pressLater(ok);
            return;
        }
        answerWhatTheEndShows();
        // The import's window over the main window refused its close: once
        // the import has ended and its windows are closed, the person ends
        // the program by File > Exit.
        if (m_phase == -1 && m_road == QLatin1String("close") && m_state == QLatin1String("ascii-import") && !m_exited &&
            mainReady()) {
            m_exited = true;
            say(QStringLiteral("EXITS"));
            triggerLater(mainWindow().menuItem(QStringLiteral("mnuNew_Exit")));
        }
        // Started (or under way): the operation's turns.
        if (m_phase == -1 || m_phase == kStarted) {
            if (m_state.startsWith(QLatin1String("ascii")) || m_state.startsWith(QLatin1String("certified")) ||
                m_state == QLatin1String("print") || m_state.startsWith(QLatin1String("batch")))
                inOperation();
            return;
        }
        if (m_state == QLatin1String("startup-box")) {
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                say(QStringLiteral("UP ") + box->text().simplified());
                ready();
            }
            return;
        }
        if (m_phase == 60) return dialogWay();
        if (m_phase == 0) {
            auto* logon = qobject_cast<frmLogon*>(shown(QStringLiteral("frmLogon")));
            if (!logon || !logon->isEnabled() || !logon->cmdLogon->isEnabled()) return;
            if (m_state == QLatin1String("logon")) return ready();
            // The press of Logon queued, and the signal in the same turn: the
            // press comes to a window the ending may have let go.
            if (m_state == QLatin1String("logon-pressed")) {
                if (!logon->chooseContact(QStringLiteral("Marla Quenby"))) return;
                pressLater(logon->cmdLogon);
                ready();
                ::raise(SIGTERM);
                return;
            }
            if (m_state == QLatin1String("dialog") && qEnvironmentVariable("PD_SHUTDOWN_DIALOG") == QLatin1String("reference-update")) {
                m_phase = 60;
                return;
            }
            if (!logon->chooseContact(QStringLiteral("Marla Quenby"))) return;
            if (m_again) say(QStringLiteral("AGAIN"));
            pressLater(logon->cmdLogon);
            m_phase = 1;
            return;
        }
        if (!mainReady() && m_phase < 10) return;
        frmMain& w = mainWindow();
        switch (m_phase) {
        case 1:
            if (m_state == QLatin1String("idle")) return ready();
            if (m_state == QLatin1String("dialog")) {
                say(QStringLiteral("TOOLS ") + registeredToolWindows().join(QLatin1Char(',')));
                if (m_way.empty()) return say(QStringLiteral("NO WAY ") + qEnvironmentVariable("PD_SHUTDOWN_DIALOG"));
                if (!opensOverTheForm(qEnvironmentVariable("PD_SHUTDOWN_DIALOG"))) {
                    m_phase = 60;
                    return;
                }
            }
            triggerLater(w.menuItem(QStringLiteral("mnuLEA_SD_Attendance")));
            m_phase = 2;
            return;
        case 2:
            if (!w.dgLEA->model() || w.dgLEA->model()->rowCount() == 0) return;
            clickTheFirstLea();
            m_phase = 3;
            return;
        case 3:
            if (qEnvironmentVariableIsSet("PD_SHUTDOWN_TRACE")) {
                QStringList forms;
                for (int r = 0; w.formsModel() && r < w.formsModel()->rowCount(); ++r) forms << w.formsModel()->text(r, QStringLiteral("FORM_NAME"));
                say(QStringLiteral("TRACE enabled=%1 forms=%2 lea=%3 delivered=%4 same=%5").arg(w.dgForms->isEnabled()).arg(forms.join(QLatin1Char(','))).arg(w.dgLEAModel ? w.dgLEAModel->currentRow() : -9).arg(m_leaClickDelivered).arg(w.dgLEA->model() == m_leaModel));
            }
            if (!w.dgForms->isEnabled() || formRow(w.formsModel(), QStringLiteral("ATT_SD")) < 0) {
                // The click, delivered, came before the list was the new one
                // (the forms grid waits for a click on it): again.
                if (m_leaClickDelivered && (!w.dgForms->isEnabled() || w.dgLEA->model() != m_leaModel)) clickTheFirstLea();
                return;
            }
            if (m_state.startsWith(QLatin1String("form")) || m_state == QLatin1String("question") || m_state == QLatin1String("dialog")) {
                clickRecordSelector(w.dgForms, formRow(w.formsModel(), QStringLiteral("ATT_SD")));
                m_phase = 10;
            } else if (m_state == QLatin1String("ascii-import") || m_state == QLatin1String("ascii-import-window") ||
                       m_state == QLatin1String("overwrite")) {
                ui::FileDialogScript::push(m_file);
                triggerLater(w.menuItem(QStringLiteral("mnuNew_ImportASCII")));
                m_phase = 20;
            } else if (m_state == QLatin1String("ascii-export") || m_state == QLatin1String("print")) {
                pressLater(w.cmdSelection(2));   // every LEA
                pressLater(w.cmdSelection(1));   // no form ...
                m_phase = 30;
            } else if (m_state.startsWith(QLatin1String("certified-import"))) {
                triggerLater(w.menuItem(QStringLiteral("mnuNew_ImportCertified")));
                m_phase = 50;
            } else if (m_state.startsWith(QLatin1String("certified-export"))) {
                triggerLater(w.menuItem(QStringLiteral("mnu_ALL_Export")));
                m_phase = 40;
            } else if (m_state == QLatin1String("batch-window")) {
                openToolWindow(toolwin::Batch);
                m_phase = 70;
            }
            return;
        default:
            break;
        }
        if (m_phase >= 10 && m_phase < 20) return form();
        if (m_phase == 20) {
            auto* import = shown(QStringLiteral("frmImportAscii"));
            if (!import || QApplication::activeModalWidget() != import) return;
            if (m_state == QLatin1String("ascii-import-window")) return ready();
            pressLater(import->findChild<QPushButton*>(QStringLiteral("cmdAction")));
            m_phase = kStarted;
            return;
        }
        if (m_phase == 50) {
            auto* import = shown(QStringLiteral("frmImport"));
            if (!import || QApplication::activeModalWidget() != import) return;
            if (m_state == QLatin1String("certified-import-window")) return ready();
            ui::FileDialogScript::push(m_file);
            pressLater(import->findChild<QPushButton*>(QStringLiteral("cmdfile")));
            m_phase = kStarted;
            return;
        }
        if (m_phase == 30) {
            if (!mainReady()) return;
            const int row = formRow(w.formsModel(), QStringLiteral("ATT_SD"));
            if (row < 0) return;
            clickCell(w.dgForms, w.formsModel(), row, QStringLiteral("SELECTED"));   // ... but this one
            m_phase = 31;
            return;
        }
        if (m_phase == 31) {
            const int row = formRow(w.formsModel(), QStringLiteral("ATT_SD"));
            if (!mainReady() || w.formsModel()->text(row, QStringLiteral("SELECTED")) != QLatin1String("Yes")) return;
            if (m_state == QLatin1String("print")) {
                // File > Print's report loop, into the PDF file chosen as the printer.
                QPrinter& printer = report::programPrinter();
                printer.setOutputFormat(QPrinter::PdfFormat);
                printer.setOutputFileName(m_file);
                triggerLater(w.menuItem(QStringLiteral("mnuNew_Reports")));
            } else {
                ui::FileDialogScript::push(m_file);
                triggerLater(w.menuItem(QStringLiteral("mnuNew_ExportASCII")));
            }
            m_phase = kStarted;
            return;
        }
        if (m_phase == 40) {
            auto* q = qobject_cast<exchange::frmQuestions*>(shown(QStringLiteral("frmQuestions")));
            if (!q || !q->isEnabled()) return;
            for (QRadioButton* no : q->optNo) no->click();
            if (m_state == QLatin1String("certified-export-window")) return ready();
            pressLater(q->cmdOK);
            m_phase = kStarted;
            return;
        }
        if (m_phase == 70) {
            auto* type = modalNamed("frmBatch") ? modalUp()->findChild<QComboBox*>(QStringLiteral("cboBatch")) : nullptr;
            if (!type) return;
            type->setCurrentIndex(type->findText(QStringLiteral("District Revenue Limit")));
            return ready();
        }
    }

    // The entry window of the district attendance form, and what is done in it.
    void form() {
        if (m_phase == 12) {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            const bool asked = box && box->isVisible() && box->text().contains(QLatin1String("save"));
            if (!m_again) {
                if (asked) ready();
                return;
            }
            if (asked) {
                say(QStringLiteral("SAVE ASKED"));
                pressLater(box->button(QMessageBox::No));
            } else if (QApplication::activeModalWidget()) {
                return;   // the form closes
            } else {
                say(QStringLiteral("SAVE NOT ASKED"));
            }
            m_phase = 13;
            return;
        }
        if (m_phase == 13) {
            if (!mainReady()) return;
            say(QStringLiteral("EXITS"));
            triggerLater(mainWindow().menuItem(QStringLiteral("mnuNew_Exit")));
            m_phase = 14;
            return;
        }
        auto* entry = dynamic_cast<EntryScreen*>(QApplication::activeModalWidget());
        if (!entry) return;
        if (m_state == QLatin1String("form")) return ready();
        if (m_state == QLatin1String("dialog")) {
            m_phase = 60;
            return;
        }
        if (m_phase == 10) {
            for (QLineEdit* box : entry->findChildren<QLineEdit*>()) {
                if (!box->isVisible() || !box->isEnabled() || box->isReadOnly()) continue;
                box->setFocus();
                box->selectAll();   // typed over
                QCoreApplication::postEvent(box, new QKeyEvent(QEvent::KeyPress, Qt::Key_7, Qt::NoModifier, QStringLiteral("7")));
                QCoreApplication::postEvent(box, new QKeyEvent(QEvent::KeyRelease, Qt::Key_7, Qt::NoModifier, QStringLiteral("7")));
                m_phase = 11;
                return;
            }
            return;
        }
        if (m_phase == 11) {
            if (!entry->dataChanged()) return;
            if (m_state == QLatin1String("form-typed")) return ready();
            for (QAction* a : entry->findChildren<QAction*>())
                if (a->objectName() == QLatin1String("mnuFile_Close")) triggerLater(a);
            m_phase = 12;
        }
    }

    QTimer m_timer;
    QString m_state;
    QString m_road;
    QString m_then;
    QString m_file;
    QString m_cues;
    bool m_loggedOut = false;
    bool m_again = false;
    std::vector<Step> m_way;
    int m_step = -1;
    QPointer<QWidget> m_saidUp;
    test::EventLoopWatch m_loops;
    bool m_saidWaits = false;
    bool m_holdFirstTurn = false;
    bool m_exited = false;
    QPointer<QWidget> m_answered;
    int m_phase = 0;
    int m_saidPhase = -2;
    bool m_holding = false;
    bool m_mainClosed = false;
    CloseReached m_closeReached{m_mainClosed};
    QPointer<QAbstractItemModel> m_leaModel;
    QPointer<QWidget> m_leaViewport;
    bool m_leaClickDelivered = false;
    QPointer<QMessageBox> m_accepted;
};

void startDriver() {
    if (qEnvironmentVariableIsEmpty("PD_SHUTDOWN_STATE")) return;
    // Made once the event loop runs, by the first event it delivers.
    QMetaObject::invokeMethod(qApp, [] { new Driver; }, Qt::QueuedConnection);
}

}  // namespace

Q_COREAPP_STARTUP_FUNCTION(startDriver)
