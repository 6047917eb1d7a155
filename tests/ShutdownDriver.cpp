// The person at the keyboard of the real program in the shutdown tests: a
// library the test loads into the program (LD_PRELOAD), so that the program
// itself carries no test hook. From the program's event loop it logs on and
// brings the program to the state PD_SHUTDOWN_STATE names, as a person does
// (clicks and keys posted to the widgets, menu items triggered), and writes
// "READY <state>" to its standard output once it is there. In a long
// operation it writes "BUSY" each time the operation lets events run, and
// "BOX <text>" for every message box that shows, "LOGON" when the logon
// window shows: the test sees that the operation went on after its signal,
// that nothing asked and what opened.

#include "entry_screen_services/EntryScreen.h"
#include "exchange/frmQuestions.h"
#include "foundation/frmMessageBox.h"
#include "foundation/Utilities.h"
#include "main_window/RecordsetModel.h"
#include "main_window/frmMain.h"
#include "platform/ui/FileDialog.h"
#include "platform/report/Report.h"
#include "platform/ui/MsgBox.h"
#include "session/frmLogon.h"
#include "UserClick.h"
#include "EventLoopWatch.h"
#include "session/ShutdownSignals.h"

#include <QAction>
#include <QApplication>
#include <QHeaderView>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QStatusBar>
#include <QTableView>
#include <QTextEdit>
#include <QTimer>

#include <cstdio>
#include <cstring>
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
    auto* x11 = qApp->nativeInterface<QNativeInterface::QX11Application>();
    xcb_connection_t* c = x11 ? x11->connection() : nullptr;
    if (!c) return say(QStringLiteral("NO X11"));
    const auto atom = [c](const char* name) {
        xcb_intern_atom_reply_t* r =
            xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, static_cast<uint16_t>(std::strlen(name)), name), nullptr);
        const xcb_atom_t a = r ? r->atom : xcb_atom_t(XCB_ATOM_NONE);
        std::free(r);
        return a;
    };
    xcb_client_message_event_t close{};
    close.response_type = XCB_CLIENT_MESSAGE;
    close.format = 32;
    close.window = static_cast<xcb_window_t>(window->winId());
    close.type = atom("WM_PROTOCOLS");
    close.data.data32[0] = atom("WM_DELETE_WINDOW");
    close.data.data32[1] = XCB_CURRENT_TIME;
    xcb_send_event(c, 0, close.window, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char*>(&close));
    xcb_flush(c);
}

bool mainReady() {
    return hasMainWindow() && mainWindow().isVisible() && mainWindow().isEnabled() && !QApplication::activeModalWidget();
}

class Driver : public QObject {
    static constexpr int kStarted = 100;   // the long operation has been started

public:
    Driver()
        : m_state(qEnvironmentVariable("PD_SHUTDOWN_STATE")), m_road(qEnvironmentVariable("PD_SHUTDOWN_ROAD")),
          m_file(qEnvironmentVariable("PD_SHUTDOWN_FILE")),
          m_loops([](int level) { say(QStringLiteral("UNCOUNTED loop level %1").arg(level)); }) {
        qApp->installEventFilter(this);
        m_timer.setInterval(20);
        connect(&m_timer, &QTimer::timeout, this, [this] { tick(); });
        m_timer.start();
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
        if (e->type() == QEvent::Show && o->objectName() == QLatin1String("frmLogon")) say(QStringLiteral("LOGON"));
        if (e->type() == QEvent::Show && o->objectName() == QLatin1String("frmStatus"))
            if (auto* text = o->findChild<QTextEdit*>()) say(QStringLiteral("STATUS ") + text->toPlainText().simplified());
        if (e->type() == QEvent::Show && o->objectName() == QLatin1String("frmMessageBox") && m_state == QLatin1String("overwrite"))
            QTimer::singleShot(0, this, [this] { ready(); });   // the import's overwrite question is up
        if (e->type() == QEvent::Show)
            if (auto* box = qobject_cast<QMessageBox*>(o))
                say((expected(*box) ? QStringLiteral("ASKED ") : QStringLiteral("BOX ")) + box->text().simplified());
        return false;
    }

private:
    // A box the way to the state shows: it is answered, not counted.
    static bool expected(const QMessageBox& box) { return box.text().startsWith(QLatin1String("I hereby certify")); }

    void ready() {
        m_phase = -1;
        say(QStringLiteral("READY ") + m_state);
        // The person's own road out, taken at the state.
        if (m_road == QLatin1String("close")) closeAsTheWindowManagerDoes(&mainWindow());
        if (m_road == QLatin1String("exit")) triggerLater(mainWindow().menuItem(QStringLiteral("mnuNew_Exit")));
    }
    void sayWhetherTheEndWaits() {
        if (m_saidWaits || !hasMainWindow() || !mainWindow().statusBar()) return;
        if (mainWindow().statusBar()->currentMessage() != sessionEndWaitText()) return;
        m_saidWaits = true;
        say(QStringLiteral("WAITS"));
    }
    // The operation lets events run: the first time it is the state, later
    // it shows the operation going on.
    void inOperation() {
        if (doEventsDepth() == 0) return;
        if (m_phase != -1) ready();
        else say(QStringLiteral("BUSY"));
    }

    void tick() {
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
        // After the person's road out, the person answers what the end of
        // the work shows (its last box, its status window) as it comes.
        if (m_phase == -1 && !m_road.isEmpty()) {
            if (QWidget* up = QApplication::activeModalWidget(); up && up->isVisible() && up != m_answered) {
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
        // Started (or under way): the operation's turns.
        if (m_phase == -1 || m_phase == kStarted) {
            if (m_state.startsWith(QLatin1String("ascii")) || m_state.startsWith(QLatin1String("certified")) ||
                m_state == QLatin1String("print"))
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
        if (m_phase == 0) {
            auto* logon = qobject_cast<frmLogon*>(shown(QStringLiteral("frmLogon")));
            if (!logon || !logon->isEnabled() || !logon->cmdLogon->isEnabled()) return;
            if (m_state == QLatin1String("logon")) return ready();
            if (!logon->chooseContact(QStringLiteral("Marla Quenby"))) return;
            pressLater(logon->cmdLogon);
            m_phase = 1;
            return;
        }
        if (!mainReady() && m_phase < 10) return;
        frmMain& w = mainWindow();
        switch (m_phase) {
        case 1:
            if (m_state == QLatin1String("idle")) return ready();
            triggerLater(w.menuItem(QStringLiteral("mnuLEA_SD_Attendance")));
            m_phase = 2;
            return;
        case 2:
            if (!w.dgLEA->model() || w.dgLEA->model()->rowCount() == 0) return;
            clickRecordSelector(w.dgLEA, 0);
            m_phase = 3;
            return;
        case 3:
            if (qEnvironmentVariableIsSet("PD_SHUTDOWN_TRACE")) {
                QStringList forms;
                for (int r = 0; w.formsModel() && r < w.formsModel()->rowCount(); ++r) forms << w.formsModel()->text(r, QStringLiteral("FORM_NAME"));
                say(QStringLiteral("TRACE enabled=%1 forms=%2 lea=%3").arg(w.dgForms->isEnabled()).arg(forms.join(',')).arg(w.dgLEAModel ? w.dgLEAModel->currentRow() : -9));
            }
            if (!w.dgForms->isEnabled() || formRow(w.formsModel(), QStringLiteral("ATT_SD")) < 0) {
                // The click came before the list was the new one: again.
                if (++m_waits % 25 == 0) clickRecordSelector(w.dgLEA, 0);
                return;
            }
            if (m_state.startsWith(QLatin1String("form")) || m_state == QLatin1String("question")) {
                clickRecordSelector(w.dgForms, formRow(w.formsModel(), QStringLiteral("ATT_SD")));
                m_phase = 10;
            } else if (m_state == QLatin1String("ascii-import") || m_state == QLatin1String("overwrite")) {
                ui::FileDialogScript::push(m_file);
                triggerLater(w.menuItem(QStringLiteral("mnuNew_ImportASCII")));
                m_phase = 20;
            } else if (m_state == QLatin1String("ascii-export") || m_state == QLatin1String("print")) {
                pressLater(w.cmdSelection(2));   // every LEA
                pressLater(w.cmdSelection(1));   // no form ...
                m_phase = 30;
            } else if (m_state == QLatin1String("certified-import")) {
                triggerLater(w.menuItem(QStringLiteral("mnuNew_ImportCertified")));
                m_phase = 50;
            } else if (m_state == QLatin1String("certified-export")) {
                triggerLater(w.menuItem(QStringLiteral("mnu_ALL_Export")));
                m_phase = 40;
            }
            return;
        default:
            break;
        }
        if (m_phase >= 10 && m_phase < 20) return form();
        if (m_phase == 20) {
            auto* import = shown(QStringLiteral("frmImportAscii"));
            if (!import || QApplication::activeModalWidget() != import) return;
            pressLater(import->findChild<QPushButton*>(QStringLiteral("cmdAction")));
            m_phase = kStarted;
            return;
        }
        if (m_phase == 50) {
            auto* import = shown(QStringLiteral("frmImport"));
            if (!import || QApplication::activeModalWidget() != import) return;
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
            pressLater(q->cmdOK);
            m_phase = kStarted;
            return;
        }
    }

    // The entry window of the district attendance form, and what is done in it.
    void form() {
        if (m_phase == 12) {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (box && box->isVisible() && box->text().contains(QLatin1String("save"))) ready();
            return;
        }
        auto* entry = dynamic_cast<EntryScreen*>(QApplication::activeModalWidget());
        if (!entry) return;
        if (m_state == QLatin1String("form")) return ready();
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
    QString m_file;
    test::EventLoopWatch m_loops;
    bool m_saidWaits = false;
    QPointer<QWidget> m_answered;
    int m_phase = 0;
    int m_saidPhase = -2;
    int m_waits = 0;
    QPointer<QMessageBox> m_accepted;
};

void startDriver() {
    if (qEnvironmentVariableIsEmpty("PD_SHUTDOWN_STATE")) return;
    // Made once the event loop runs, by the first event it delivers.
    QMetaObject::invokeMethod(qApp, [] { new Driver; }, Qt::QueuedConnection);
}

}  // namespace

Q_COREAPP_STARTUP_FUNCTION(startDriver)
