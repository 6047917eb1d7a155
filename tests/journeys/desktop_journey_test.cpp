// The help window on a real desktop: an X server (Xvfb) with a window manager
// (openbox), the program's windows on the X11 platform, activation asked of the
// window manager as a click asks it and the stacking order read back from it. Offscreen,
// a window's owner reads back whatever was set; only a window manager shows
// whether the help stays in front of the form it serves, and whether it is
// placed clear of the form's title bar, menu and boxes.
//
// The test starts the display and the window manager and runs this program
// again on them, with the desktop journeys (DISABLED_ here, so that no other
// run starts them) as its only tests.

#include "JourneyDriver.h"
#include "XvfbDisplay.h"

#include "foundation/HelpAccess.h"
#include "platform/ui/NumericBox.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDeadlineTimer>
#include <QGuiApplication>
#include <QLineEdit>
#include <QMenuBar>
#include <QProcess>
#include <QRadioButton>
#include <QStandardPaths>
#include <QTest>
#include <QTextBrowser>
#include <QTimer>

#include <iostream>
#include <memory>

using namespace pd;
using namespace pd::journey;

namespace {

// Output of a short X tool run on the display; empty when it fails.
QString runTool(const QString& program, const QStringList& args) {
    QProcess p;
    p.start(program, args);
    if (!p.waitForFinished(10000) || p.exitCode() != 0) return QString();
    return QString::fromLocal8Bit(p.readAllStandardOutput());
}

// The managed windows bottom first, as the window manager stacks them.
std::vector<WId> stacking() {
    const QString out = runTool(QStringLiteral("xprop"), {QStringLiteral("-root"), QStringLiteral("_NET_CLIENT_LIST_STACKING")});
    std::vector<WId> ids;
    const int hash = out.indexOf(QLatin1Char('#'));
    if (hash < 0) return ids;
    for (const QString& part : out.mid(hash + 1).split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        bool ok = false;
        const WId id = part.trimmed().toULongLong(&ok, 16);
        if (ok) ids.push_back(id);
    }
    return ids;
}

int stackPlace(const std::vector<WId>& ids, const QWidget* w) {
    if (!w) return -1;
    const auto it = std::find(ids.begin(), ids.end(), w->winId());
    return it == ids.end() ? -1 : static_cast<int>(it - ids.begin());
}

// Whether the help window stands above every one of the windows, in the
// window manager's order.
QString helpBelow(const QWidget* help, const std::vector<const QWidget*>& windows) {
    const std::vector<WId> ids = stacking();
    const int h = stackPlace(ids, help);
    if (h < 0) return QStringLiteral("the help window is not among the managed windows");
    for (const QWidget* w : windows) {
        const int place = stackPlace(ids, w);
        if (place > h) return QStringLiteral("the help window is under \"%1\"").arg(w->windowTitle());
    }
    return QString();
}

// Waits until the help window stands above the windows (the window manager
// restacks after a click); the reason when it still does not.
QString helpStaysInFront(const QWidget* help, const std::vector<const QWidget*>& windows) {
    QString why;
    waitFor([&] {
        why = helpBelow(help, windows);
        return why.isEmpty();
    }, 8000);
    return why;
}

// The desktop journeys see the program's message boxes and modal windows as
// windows, and the form as the modal window it is.
class DesktopRun {
public:
    DesktopRun() : m_wasHeadless(ui::MsgBoxScript::headless()) { ui::MsgBoxScript::setHeadless(false); }
    ~DesktopRun() { ui::MsgBoxScript::setHeadless(m_wasHeadless); }

private:
    bool m_wasHeadless;
};

// Opens a form of the LEA list's first LEA from the forms grid in the period
// and plays steps on its window; false when the grid does not list it.
bool inForm(ProgramRun& run, const QString& list, const char* period, const QString& form,
            const std::function<void(QWidget&)>& steps, QStringList* notClosed = nullptr) {
    frmMain& w = run.main();
    run.menu(list);
    run.menu(QString::fromLatin1(period));
    if (!run.chooseFirstLea()) return false;
    const int row = formRow(w, form);
    if (row < 0) return false;
    bool shown = false;
    run.player.expect(QStringLiteral("the entry window of ") + form,
                      [](QWidget* x) { return QApplication::activeModalWidget() == x && !qobject_cast<QMessageBox*>(x); },
                      [&](QWidget& x) {
                          shown = true;
                          // Framed and placed by the window manager, as a window is by
                          // the time a person presses a key in it.
                          waitFor([&] { return x.frameGeometry() != x.geometry(); }, 5000);
                          x.activateWindow();
                          waitFor([&] { return QApplication::activeWindow() == &x; }, 5000);
                          steps(x);
                          if (x.isVisible() && !useItem(x, "mnuFile_Close")) x.close();
                      },
                      false);
    const qsizetype boxesBefore = run.boxes() ? run.boxes()->answered().size() : 0;
    clickRecordSelector(w.dgForms, row);
    // Done once the window closed, or when a box said instead that the form
    // does not apply to the LEA and no window opened.
    const auto refused = [&] {
        return !shown && run.boxes() && run.boxes()->answered().size() > boxesBefore && !QApplication::activeModalWidget();
    };
    if (!waitFor([&] { return (run.player.idle() && !QApplication::activeModalWidget()) || refused(); }, 20000)) {
        if (notClosed) *notClosed << form;
        else ADD_FAILURE() << "the window of " << form.toStdString() << " did not open and close";
    }
    if (!shown) run.player.clear();
    while (QWidget* modal = QApplication::activeModalWidget()) {
        modal->close();
        QApplication::processEvents();
    }
    return shown;
}

// F1 in a form: the help window shown, framed by the window manager.
HelpWindow* pressF1(QWidget& form) {
    QWidget* focus = form.focusWidget() ? form.focusWidget() : &form;
    QTest::keyClick(focus, Qt::Key_F1);
    HelpWindow* help = nullptr;
    waitFor([&] {
        help = findHelpWindow(QStringLiteral("Second"));
        // Managed, and framed: the window manager has placed it.
        return help && help->isVisible() && help->frameGeometry() != help->geometry() &&
               stackPlace(stacking(), help) >= 0;
    }, 15000);
    return help && help->isVisible() ? help : nullptr;
}

QRect globalRect(const QWidget* w) { return QRect(w->mapToGlobal(QPoint(0, 0)), w->size()); }

// A person's click into the form while the help has the keyboard: the window
// manager activates and raises the form (asked as a click asks it), and the
// box takes the click. True once the form is the active window again.
bool clickIntoForm(QWidget& form, QWidget* help) {
    // The keyboard to the help first (the window manager may refuse it), so
    // that the form's activation is a change the window manager acts on.
    help->activateWindow();
    waitFor([&] { return QApplication::activeWindow() == help; }, 2000);
    // A window manager may pass over one request of an application's: it is
    // asked again, as a person clicks again.
    bool active = false;
    for (int ask = 0; ask < 3 && !active; ++ask) {
        form.activateWindow();
        active = waitFor([&] { return QApplication::activeWindow() == &form; }, 2000);
    }
    if (!active) return false;
    for (QWidget* w : form.findChildren<QWidget*>())
        if (w->isVisible() && w->isEnabled() && w->window() == &form && qobject_cast<ui::NumericBox*>(w) &&
            !static_cast<ui::NumericBox*>(w)->isReadOnly() && !help->frameGeometry().contains(globalRect(w).center())) {
            QTest::mouseClick(w, Qt::LeftButton);
            return true;
        }
    return false;
}

// Everything of the form a person must see beside its help: its boxes,
// enabled or not, check boxes included (in screen coordinates), and the band
// of its title bar and menu bar.
struct FormFace {
    std::vector<QRect> boxes;
    QRect titleAndMenu;
};
FormFace faceOf(QWidget& form) {
    FormFace f;
    for (QWidget* w : form.findChildren<QWidget*>()) {
        if (!w->isVisible() || w->window() != &form || w->focusPolicy() == Qt::NoFocus) continue;
        const bool box = (qobject_cast<ui::NumericBox*>(w) && !static_cast<ui::NumericBox*>(w)->isReadOnly()) ||
                         qobject_cast<QCheckBox*>(w) || qobject_cast<QRadioButton*>(w) || qobject_cast<QComboBox*>(w);
        if (box) f.boxes.push_back(globalRect(w));
    }
    int bottom = form.geometry().top() - 1;
    for (QMenuBar* m : form.findChildren<QMenuBar*>())
        if (m->isVisible() && m->window() == &form) bottom = std::max(bottom, globalRect(m).bottom());
    const QRect frame = form.frameGeometry();
    f.titleAndMenu = QRect(QPoint(frame.left(), frame.top()), QPoint(frame.right(), bottom));
    return f;
}

// ---- Run on the desktop (started by the test below) --------------------------

// The county office logged on to a fresh program folder, its message boxes
// and modal windows shown as windows on the desktop.
class DesktopJourney : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(QGuiApplication::platformName().toStdString(), "xcb");
        layOutProgram(dir.path());
        program = std::make_unique<ProgramRun>(dir.path(), ProgramRun::Boxes::OnScreen);
        ASSERT_TRUE(program->logOn(kCountyOffice));
    }
    void TearDown() override { program.reset(); }

    DesktopRun desktop;
    test::TempDir dir;
    std::unique_ptr<ProgramRun> program;
};

// Miscellaneous Funds of the county office in P-2 (rows): F1 opens the help
// beside the boxes in front of the form; a click into A-1, Add New's dialog
// and its Cancel leave it in front of the form and the main window.
TEST_F(DesktopJourney, DISABLED_HelpStaysInFrontOfTheFormItServes) {
    ProgramRun& run = *program;
    const QWidget* mainWindow = &run.main();
    QStringList problems;
    bool opened = false;
    for (const QString& list : leaLists(run.main())) {
        if (opened) break;
        opened = inForm(run, list, "mnuPeriod_P2", QStringLiteral("TAXMISC"), [&](QWidget& x) {
        auto& form = static_cast<FormWindow&>(x);
        HelpWindow* help = pressF1(form);
        if (!help) {
            problems << QStringLiteral("F1 showed no help");
            return;
        }
        QString why = helpStaysInFront(help, {&form, mainWindow});
        if (!why.isEmpty()) problems << QStringLiteral("after F1: ") + why;
        // A window manager that passes over the activation leaves the stacking
        // as it was: what is read below is the same either way.
        clickIntoForm(form, help);
        why = helpStaysInFront(help, {&form, mainWindow});
        if (!why.isEmpty()) problems << QStringLiteral("after a click into the form's first box: ") + why;

        // Add New's dialog over the form, then its Cancel.
        // The window player answers from its own turn, which is this one: a
        // timer of its own answers the dialog from the dialog's loop.
        bool dialogSeen = false;
        QTimer answer;
        answer.setInterval(20);
        QObject::connect(&answer, &QTimer::timeout, [&] {
            auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            if (!d || d == &form || qobject_cast<QMessageBox*>(d) || !d->isVisible()) return;
            answer.stop();
            dialogSeen = true;
            const QString w = helpStaysInFront(help, {&form, mainWindow});
            if (!w.isEmpty()) problems << QStringLiteral("with Add New's dialog up: ") + w;
            for (QAbstractButton* b : d->findChildren<QAbstractButton*>())
                if (b->text().remove(QLatin1Char('&')) == QLatin1String("Cancel")) {
                    b->click();
                    return;
                }
            d->reject();
        });
        answer.start();
        // Expected by the player (which would refuse it), answered by the timer.
        run.player.expect(QStringLiteral("Add New's dialog"),
                          [&](QWidget* x) { return x != &form && qobject_cast<QDialog*>(x) && !qobject_cast<QMessageBox*>(x); },
                          [](QWidget&) {}, false);
        form.cmdAddNew->click();
        waitFor([&] { return dialogSeen && QApplication::activeModalWidget() == &form; }, 10000);
        answer.stop();
        run.player.clear();
        if (!dialogSeen) problems << QStringLiteral("Add New showed no dialog");
        if (dialogSeen) {
            clickIntoForm(form, help);
            why = helpStaysInFront(help, {&form, mainWindow});
            if (!why.isEmpty()) problems << QStringLiteral("after Add New's Cancel and a click into the form: ") + why;
        }
        help->close();
        });
    }
    ASSERT_TRUE(opened) << "the county office's forms grid does not list Miscellaneous Funds in P-2";
    EXPECT_TRUE(problems.isEmpty()) << problems.join(QStringLiteral("; ")).toStdString();
}

// Every form of the county office in P-1 and P-2, most of them empty in P-1:
// the help F1 opens covers neither the form's title bar and menu bar nor the
// boxes it lays out, enabled or not, where the screen has room beside, below
// or above them.
TEST_F(DesktopJourney, DISABLED_HelpLeavesTheTitleMenuAndBoxesOfEveryFormInView) {
    ProgramRun& run = *program;
    QStringList problems, notClosed;
    int visited = 0;
    for (const QString& list : leaLists(run.main())) {
        for (const char* period : {"mnuPeriod_P1", "mnuPeriod_P2"}) {
        run.menu(list);
        run.menu(QString::fromLatin1(period));
        if (!run.chooseFirstLea()) continue;
        QStringList forms;
        RecordsetModel* m = run.main().formsModel();
        for (int r = 0; m && r < m->rowCount(); ++r) forms << m->text(r, QStringLiteral("FORM_NAME"));
        const QStringList only = qEnvironmentVariable("PD_DESKTOP_FORMS").split(QLatin1Char(','), Qt::SkipEmptyParts);
        for (const QString& name : forms) {
            if (!only.isEmpty() && !only.contains(name)) continue;
            inForm(run, list, period, name, [&](QWidget& form) {
                ++visited;
                HelpWindow* help = pressF1(form);
                const QString where = QStringLiteral("%1 %2 %3: ").arg(list, QString::fromLatin1(period).mid(10), name);
                if (!help) {
                    problems << where + QStringLiteral("F1 showed no help");
                    return;
                }
                const QRect avail = form.screen()->availableGeometry();
                const FormFace face = faceOf(form);
                const auto text = [](const QRect& r) {
                    return QStringLiteral("(%1,%2 %3x%4)").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
                };
                QRect all;
                for (const QRect& b : face.boxes) all |= b;
                const bool room = std::max(avail.right() - all.right(), all.left() - avail.left()) >= kHelpMinimumWidth ||
                                  std::max(avail.bottom() - all.bottom(), all.top() - face.titleAndMenu.bottom()) >=
                                      kHelpMinimumHeight;
                // What the help covers where it stands now.
                const auto covers = [&]() {
                    QStringList found;
                    const QRect helpFrame = help->frameGeometry();
                    if (helpFrame.intersects(face.titleAndMenu))
                        found << where + QStringLiteral("the help %1 covers the form's title bar or menu %2")
                                             .arg(text(helpFrame), text(face.titleAndMenu));
                    int covered = 0;
                    for (const QRect& b : face.boxes)
                        if (helpFrame.intersects(b)) ++covered;
                    if (all.isValid() && room && covered > 0)
                        found << where + QStringLiteral("the help %1 covers %2 of the form's %3 boxes %4")
                                             .arg(text(helpFrame)).arg(covered).arg(face.boxes.size()).arg(text(all));
                    return found;
                };
                // A busy window manager may still be placing the help: its place
                // is the one it comes to rest in.
                QStringList found;
                waitFor([&] {
                    found = covers();
                    return found.isEmpty();
                }, 5000);
                problems << found;
                help->close();
            }, &notClosed);
        }
        }
    }
    // A window whose closing asks more than this walk answers is closed by
    // force; what matters here is where the help went while it was up.
    if (!notClosed.isEmpty()) std::cout << "closed by force: " << notClosed.join(", ").toStdString() << "\n";
    if (qEnvironmentVariableIsEmpty("PD_DESKTOP_FORMS")) { EXPECT_GT(visited, 10) << "the walk opened too few forms"; }
    EXPECT_TRUE(problems.isEmpty()) << problems.join(QStringLiteral("\n")).toStdString();
}

// ---- The desktop ---------------------------------------------------------------

// An X server and a window manager of this test's own, ended with the object.
class Desktop {
public:
    ~Desktop() {
        if (m_wm.state() == QProcess::NotRunning) return;
        m_wm.terminate();
        if (!m_wm.waitForFinished(5000)) m_wm.kill();
        m_wm.waitForFinished(2000);
    }
    // Starts both; the reason when it could not.
    QString start() {
        if (const QString why = m_x.start(); !why.isEmpty()) return why;
        m_display = m_x.name();
        QDeadlineTimer deadline(20000);
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("DISPLAY"), m_display);
        env.remove(QStringLiteral("XAUTHORITY"));
        m_wm.setProcessEnvironment(env);
        m_wm.setProgram(QStringLiteral("openbox"));
        m_wm.setArguments({QStringLiteral("--sm-disable")});
        m_wm.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        m_wm.start();
        // The window manager is up once it names its check window on the root.
        QProcess probe;
        probe.setProcessEnvironment(env);
        while (!deadline.hasExpired()) {
            probe.start(QStringLiteral("xprop"), {QStringLiteral("-root"), QStringLiteral("_NET_SUPPORTING_WM_CHECK")});
            probe.waitForFinished(5000);
            if (QString::fromLatin1(probe.readAllStandardOutput()).contains(QLatin1String("window id"))) return QString();
            if (m_wm.state() == QProcess::NotRunning) return QStringLiteral("openbox ended");
            m_wm.waitForFinished(100);   // a turn for the window manager to come up
        }
        return QStringLiteral("openbox did not come up on ") + m_display;
    }
    QString display() const { return m_display; }

private:
    // The window manager goes first, the display after it.
    test::XvfbDisplay m_x;
    QProcess m_wm;
    QString m_display;
};

TEST(OnARealDesktop, TheHelpStaysInFrontOfTheFormAndBesideEveryForm) {
    QStringList missing;
    for (const char* tool : {"Xvfb", "openbox", "xprop"})
        if (QStandardPaths::findExecutable(QString::fromLatin1(tool)).isEmpty()) missing << QString::fromLatin1(tool);
    if (!missing.isEmpty()) {
        const std::string why = "the desktop journeys need " + missing.join(", ").toStdString();
        if (qEnvironmentVariableIsSet("CI")) FAIL() << why;
        GTEST_SKIP() << why;
    }
    Desktop desktop;
    const QString problem = desktop.start();
    ASSERT_TRUE(problem.isEmpty()) << problem.toStdString();

    QProcess run;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("DISPLAY"), desktop.display());
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    // The journeys below keep their files outside this program's watched
    // folder: they run under a watch of their own.
    if (const QString unwatched = qEnvironmentVariable("PD_UNWATCHED_TMPDIR"); !unwatched.isEmpty())
        env.insert(QStringLiteral("TMPDIR"), unwatched);
    for (const char* name : {"XAUTHORITY", "GTEST_TOTAL_SHARDS", "GTEST_SHARD_INDEX", "GTEST_OUTPUT"})
        env.remove(QString::fromLatin1(name));
    run.setProcessEnvironment(env);
    run.setProcessChannelMode(QProcess::MergedChannels);
    run.start(QCoreApplication::applicationFilePath(),
              {QStringLiteral("--gtest_also_run_disabled_tests"), QStringLiteral("--gtest_filter=DesktopJourney.DISABLED_*")});
    ASSERT_TRUE(run.waitForStarted(10000));
    const bool ended = run.waitForFinished(600000);
    const QString out = QString::fromLocal8Bit(run.readAll());
    ASSERT_TRUE(ended) << "the desktop journeys did not end:\n" << out.toStdString();
    EXPECT_EQ(run.exitStatus(), QProcess::NormalExit) << out.toStdString();
    EXPECT_EQ(run.exitCode(), 0) << out.toStdString();
    EXPECT_TRUE(out.contains(QLatin1String("[  PASSED  ] 2 tests"))) << out.toStdString();
}

}  // namespace
