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

#include "DesktopSession.h"
#include "JourneyDriver.h"

#include "entry_screen_services/EntryPage.h"
#include "entry_screen_services/PeriodCopyDialog.h"
#include "entry_screen_services/TwoListChooser.h"
#include "foundation/HelpAccess.h"
#include "platform/ui/NumericBox.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QStandardPaths>
#include <QTabBar>
#include <QTest>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTextCursor>
#include <QTextDocument>
#include <QTimer>

#include <QScreen>
#include <QtGui/qguiapplication_platform.h>

#include <xcb/xcb.h>
#include <xcb/xtest.h>

#include <poll.h>
#include <signal.h>

#include <algorithm>
#include <cstring>
#include <iostream>
#include <memory>
#include <optional>

using namespace pd;
using namespace pd::journey;

namespace {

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

// Where the help window stands in the window manager's order: the reason it
// is not above each window of below and under each window of above (a dialog
// or message box over the form); empty when it is.
QString stackFault(const QWidget* help, const std::vector<const QWidget*>& below,
                   const std::vector<const QWidget*>& above = {}) {
    const std::vector<WId> ids = stacking();
    const int h = stackPlace(ids, help);
    if (h < 0) return QStringLiteral("the help window is not among the managed windows");
    for (const QWidget* w : below)
        if (stackPlace(ids, w) > h) return QStringLiteral("the help window is under \"%1\"").arg(w->windowTitle());
    for (const QWidget* w : above) {
        const int place = stackPlace(ids, w);
        if (place >= 0 && place < h)
            return QStringLiteral("the help window is over \"%1\"").arg(w->windowTitle());
    }
    return QString();
}

// Waits until the help window stands where it belongs (the window manager
// restacks after a click); the reason when it still does not.
QString helpStandsBetween(const QWidget* help, const std::vector<const QWidget*>& below,
                          const std::vector<const QWidget*>& above = {}) {
    QString why;
    waitFor([&] {
        why = stackFault(help, below, above);
        return why.isEmpty();
    }, 8000);
    return why;
}

// A person's click at the point of the screen, made with the X server's own
// pointer: the window manager sees it as it sees a click of the mouse (and
// raises the window it lands on as its bindings say).
void clickOnScreen(QPoint at, uint8_t button = 1) {
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    xcb_connection_t* c = x11 ? x11->connection() : nullptr;
    if (!c) return;
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
    xcb_test_fake_input(c, XCB_MOTION_NOTIFY, 0, XCB_CURRENT_TIME, root, static_cast<int16_t>(at.x()),
                        static_cast<int16_t>(at.y()), 0);
    xcb_test_fake_input(c, XCB_BUTTON_PRESS, button, XCB_CURRENT_TIME, root, 0, 0, 0);
    xcb_test_fake_input(c, XCB_BUTTON_RELEASE, button, XCB_CURRENT_TIME, root, 0, 0, 0);
    xcb_flush(c);
}

// The frames of the program's windows that stand over the window.
std::vector<QRect> framesOver(const QWidget& w) {
    const std::vector<WId> ids = stacking();
    std::vector<QRect> frames;
    for (const QWidget* t : QApplication::topLevelWidgets())
        if (t != &w && t->isVisible() && t->isWindow() && stackPlace(ids, t) > stackPlace(ids, &w))
            frames.push_back(windowFrame(*t));
    return frames;
}

bool coveredBy(const std::vector<QRect>& frames, QPoint p) {
    return std::any_of(frames.begin(), frames.end(), [&](const QRect& r) { return r.contains(p); });
}

// A point of the window that no window over it covers: in its face (its
// middle first), else on its title bar away from the buttons at either end;
// none when every such point is covered.
std::optional<QPoint> uncoveredPoint(const QWidget& w) {
    const std::vector<QRect> others = framesOver(w);
    const auto free = [&](QPoint p) { return !coveredBy(others, p); };
    const QRect face = w.geometry();
    if (free(face.center())) return face.center();
    for (int y = face.top() + 8; y < face.bottom(); y += 12)
        for (int x = face.left() + 8; x < face.right(); x += 12)
            if (free(QPoint(x, y))) return QPoint(x, y);
    const QRect frame = windowFrame(w);
    const int titleMiddle = (frame.top() + face.top()) / 2;
    for (int x = frame.left() + frame.width() / 4; x < frame.right() - frame.width() / 4; x += 12)
        if (free(QPoint(x, titleMiddle))) return QPoint(x, titleMiddle);
    return std::nullopt;
}

// Waits until the window manager has handled everything asked of it up to
// now (a click made a moment ago included): it answers a request for a new
// window's frame extents in turn, after all that came before it.
bool windowManagerCaughtUp() {
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    xcb_connection_t* c = x11 ? x11->connection() : nullptr;
    if (!c) return false;
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
    const auto atom = [c](const char* name) {
        xcb_intern_atom_reply_t* r =
            xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, static_cast<uint16_t>(strlen(name)), name), nullptr);
        const xcb_atom_t a = r ? r->atom : xcb_atom_t(XCB_ATOM_NONE);
        free(r);
        return a;
    };
    const xcb_atom_t request = atom("_NET_REQUEST_FRAME_EXTENTS"), extents = atom("_NET_FRAME_EXTENTS");
    const xcb_window_t probe = xcb_generate_id(c);
    xcb_create_window(c, XCB_COPY_FROM_PARENT, probe, screen->root, 0, 0, 1, 1, 0, XCB_WINDOW_CLASS_INPUT_OUTPUT,
                      screen->root_visual, 0, nullptr);
    xcb_client_message_event_t ask{};
    ask.response_type = XCB_CLIENT_MESSAGE;
    ask.format = 32;
    ask.window = probe;
    ask.type = request;
    xcb_send_event(c, 0, screen->root, XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                   reinterpret_cast<const char*>(&ask));
    xcb_flush(c);
    const bool answered = waitFor([&] {
        xcb_get_property_reply_t* r =
            xcb_get_property_reply(c, xcb_get_property(c, 0, probe, extents, XCB_ATOM_CARDINAL, 0, 4), nullptr);
        const bool set = r && r->value_len == 4;
        free(r);
        return set;
    }, 5000);
    xcb_destroy_window(c, probe);
    xcb_flush(c);
    return answered;
}

// Makes the window the active one as a person would: the window manager is
// asked as a click asks it, again when it passes over a request (a loaded
// window manager may), and at last the window's title bar is clicked with
// the X server's pointer. True once the program sees it active.
bool activate(QWidget& w) {
    const auto isActive = [&] { return QApplication::activeWindow() == &w; };
    if (isActive()) return true;
    for (int ask = 0; ask < 3; ++ask) {
        w.activateWindow();
        if (waitFor(isActive, 3000)) return true;
    }
    // Its title bar, away from the buttons at either end, so that the click
    // presses nothing of the window's own.
    windowManagerCaughtUp();
    const QRect frame = windowFrame(w);
    const std::vector<QRect> over = framesOver(w);
    for (int x = frame.left() + frame.width() / 4; x < frame.right() - frame.width() / 4; x += 12) {
        const QPoint at(x, (frame.top() + w.geometry().top()) / 2);
        if (coveredBy(over, at)) continue;
        clickOnScreen(at);
        windowManagerCaughtUp();
        break;
    }
    return waitFor(isActive, 5000);
}

// The program's windows as the window manager stacks them, bottom first, by
// title.
QString stackText() {
    QStringList titles;
    for (const WId id : stacking())
        for (const QWidget* t : QApplication::topLevelWidgets())
            if (t->isVisible() && t->internalWinId() == id) titles << QLatin1Char('"') + t->windowTitle() + QLatin1Char('"');
    return titles.join(QStringLiteral(", "));
}

// Whether the windows stand in the order given, bottom first; the reason
// when they do not.
QString orderFault(const std::vector<const QWidget*>& bottomFirst) {
    const std::vector<WId> ids = stacking();
    for (std::size_t i = 1; i < bottomFirst.size(); ++i) {
        const int under = stackPlace(ids, bottomFirst[i - 1]), over = stackPlace(ids, bottomFirst[i]);
        if (under < 0 || over < 0 || over < under)
            return QStringLiteral("\"%1\" is not over \"%2\" (bottom first: %3)")
                .arg(bottomFirst[i]->windowTitle(), bottomFirst[i - 1]->windowTitle(), stackText());
    }
    return QString();
}

// Once the window manager and then the program have answered a click made a
// moment ago (the program answers a change of the active window): the reason
// the windows do not stand in the order given, bottom first; empty when they do.
QString orderOnceAnswered(const std::vector<const QWidget*>& bottomFirst) {
    if (!windowManagerCaughtUp()) return QStringLiteral("the window manager did not answer");
    QApplication::processEvents();
    windowManagerCaughtUp();
    QString why;
    waitFor([&] {
        why = orderFault(bottomFirst);
        return why.isEmpty();
    }, 3000);
    return why;
}

// A person's click on the window at a point no other window covers, once
// the window manager has acted on it: the order the windows then stand in,
// bottom first, or the reason when it is not that.
QString clickOnWindowLeaves(const QWidget& w, const std::vector<const QWidget*>& bottomFirst) {
    const std::optional<QPoint> at = uncoveredPoint(w);
    if (!at) return QStringLiteral("no point of \"%1\" is in view").arg(w.windowTitle());
    clickOnScreen(*at);
    return orderOnceAnswered(bottomFirst);
}

// A person's click on the first link of the help's page that no window
// covers: the help shows the page it links to, and the windows stand in the
// order given, bottom first. The reason when not.
QString helpLinkTakesAClick(HelpWindow& help, const std::vector<const QWidget*>& bottomFirst) {
    QTextBrowser* b = help.browser;
    const QString before = help.currentPage();
    const std::vector<QRect> over = framesOver(help);
    std::optional<QPoint> at;
    for (QTextBlock block = b->document()->begin(); block.isValid() && !at; block = block.next())
        for (auto it = block.begin(); !it.atEnd() && !at; ++it) {
            if (!it.fragment().charFormat().isAnchor()) continue;
            QTextCursor c(b->document());
            c.setPosition(it.fragment().position() + 1);
            const QRect r = b->cursorRect(c);
            const QPoint p = b->viewport()->mapToGlobal(r.center());
            if (b->viewport()->rect().contains(r.center()) && !coveredBy(over, p)) at = p;
        }
    if (!at) return QStringLiteral("no link of the help's page %1 is in view").arg(before);
    clickOnScreen(*at);
    windowManagerCaughtUp();
    if (!waitFor([&] { return help.currentPage() != before; }, 3000))
        return QStringLiteral("a click on a link of the help left it on %1").arg(before);
    const QString why = orderOnceAnswered(bottomFirst);
    return why.isEmpty() ? QString() : QStringLiteral("after a click on the help's link: ") + why;
}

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
                          waitFor([&] { return windowFrame(x) != x.geometry(); }, 5000);
                          if (!activate(x)) ADD_FAILURE() << form.toStdString() << " could not be made the active window";
                          steps(x);
                          if (x.isVisible() && !useItem(x, "mnuFile_Close")) x.close();
                      },
                      false);
    const std::size_t boxesBefore = ui::MsgBoxScript::shown().size();
    clickRecordSelector(w.dgForms, row);
    // Done once the window closed, or when a box said instead that the form
    // does not apply to the LEA and no window opened.
    const auto refused = [&] {
        return !shown && ui::MsgBoxScript::shown().size() > boxesBefore && !QApplication::activeModalWidget();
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

// The form opened from the first LEA list that lists it in the period, the
// steps played on its window; false when no list does.
bool inFirstListing(ProgramRun& run, const char* period, const QString& form, const std::function<void(QWidget&)>& steps) {
    for (const QString& list : leaLists(run.main()))
        if (inForm(run, list, period, form, steps)) return true;
    return false;
}

// F1 in a form: the help window shown, framed by the window manager.
HelpWindow* pressF1(QWidget& form) {
    QWidget* focus = form.focusWidget() ? form.focusWidget() : &form;
    QTest::keyClick(focus, Qt::Key_F1);
    HelpWindow* help = nullptr;
    waitFor([&] {
        help = findHelpWindow(QStringLiteral("Second"));
        // Managed, and framed: the window manager has placed it.
        return help && help->isVisible() && windowFrame(*help) != help->geometry() &&
               stackPlace(stacking(), help) >= 0;
    }, 15000);
    return help && help->isVisible() ? help : nullptr;
}

QRect globalRect(const QWidget* w) { return QRect(w->mapToGlobal(QPoint(0, 0)), w->size()); }

// The first box of the form a click can reach beside the help.
QWidget* firstBoxBeside(QWidget& form, const QWidget* help) {
    for (QWidget* w : form.findChildren<QWidget*>())
        if (w->isVisible() && w->isEnabled() && w->window() == &form && qobject_cast<ui::NumericBox*>(w) &&
            !static_cast<ui::NumericBox*>(w)->isReadOnly() && !windowFrame(*help).contains(globalRect(w).center()))
            return w;
    return nullptr;
}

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
    if (!activate(form)) return false;
    QWidget* box = firstBoxBeside(form, help);
    if (box) QTest::mouseClick(box, Qt::LeftButton);
    return box != nullptr;
}

// A person's click into the form that is already active: the window manager
// activates and raises it again (asked as a click asks it), and the widget
// takes the click at the point (its middle by default).
void clickActiveForm(QWidget& form, QWidget* widget, QPoint at = QPoint()) {
    form.activateWindow();
    if (!waitFor([&] { return QApplication::activeWindow() == &form; }, 2000)) activate(form);
    QTest::mouseClick(widget, Qt::LeftButton, {}, at.isNull() ? widget->rect().center() : at);
    QApplication::processEvents();
}

// The tab strip of the form's pages (null without one).
QTabBar* pageTabs(QWidget& form) {
    for (QTabBar* b : form.findChildren<QTabBar*>())
        if (b->isVisible() && b->window() == &form && b->count() > 1) return b;
    return nullptr;
}

// Everything of the form a person must see beside its help: its boxes,
// enabled or not, check boxes included (in screen coordinates), and the band
// of its title bar and menu bar.
struct FormFace {
    std::vector<QRect> boxes;
    std::vector<QRect> captionsAndTabs;   // the captions of its lines, its page tabs
    std::vector<std::pair<QString, QRect>> buttons;   // its buttons and its record bar, by their texts
    QRect titleAndMenu;
};
FormFace faceOf(QWidget& form) {
    FormFace f;
    for (QWidget* w : form.findChildren<QWidget*>()) {
        if (!w->isVisible() || w->window() != &form) continue;
        const auto* label = qobject_cast<QLabel*>(w);
        if (qobject_cast<QTabBar*>(w) || (label && !label->text().trimmed().isEmpty())) f.captionsAndTabs.push_back(globalRect(w));
        // A push button (Save, Add New, a move of the record bar) and the
        // record bar's "n of m".
        if (auto* b = qobject_cast<QPushButton*>(w))
            f.buttons.emplace_back(b->text().isEmpty() ? b->objectName() : b->text().remove(QLatin1Char('&')), globalRect(w));
        if (auto* l = qobject_cast<QLineEdit*>(w); l && l->isReadOnly() && !qobject_cast<ui::NumericBox*>(w->parentWidget()) &&
                                                    !qobject_cast<QComboBox*>(w->parentWidget()))
            f.buttons.emplace_back(QStringLiteral("the record bar's \"%1\"").arg(l->text()), globalRect(w));
        if (w->focusPolicy() == Qt::NoFocus) continue;
        const bool box = (qobject_cast<ui::NumericBox*>(w) && !static_cast<ui::NumericBox*>(w)->isReadOnly()) ||
                         qobject_cast<QCheckBox*>(w) || qobject_cast<QRadioButton*>(w) || qobject_cast<QComboBox*>(w);
        if (box) f.boxes.push_back(globalRect(w));
    }
    int bottom = form.geometry().top() - 1;
    for (QMenuBar* m : form.findChildren<QMenuBar*>())
        if (m->isVisible() && m->window() == &form) bottom = std::max(bottom, globalRect(m).bottom());
    const QRect frame = windowFrame(form);
    f.titleAndMenu = QRect(QPoint(frame.left(), frame.top()), QPoint(frame.right(), bottom));
    return f;
}

QString rectText(const QRect& r) { return QStringLiteral("(%1,%2 %3x%4)").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height()); }

// Whether the screen has a place of at least that size (a few pixels more
// each way, so that a place at the edge of the rule is not judged) that meets
// none of the rectangles: tried at every few pixels of the screen.
bool roomClearOf(const QRect& avail, const std::vector<QRect>& obstacles, QSize least) {
    constexpr int slack = 16, step = 8;
    const QSize size = least + QSize(slack, slack);
    for (int y = avail.top(); y + size.height() - 1 <= avail.bottom(); y += step)
        for (int x = avail.left(); x + size.width() - 1 <= avail.right(); x += step) {
            const QRect place(QPoint(x, y), size);
            if (std::none_of(obstacles.begin(), obstacles.end(), [&](const QRect& o) { return o.intersects(place); }))
                return true;
        }
    return false;
}

// What of the form's page shown the help covers where it stands: its title
// bar or menu; where the screen has room for a help, however small, clear of
// them, its boxes, its buttons and its record bar; where it has room for a
// readable help clear of those and of the captions and tabs, those too.
QStringList helpCovers(QWidget& form, const QWidget* help, const QString& where) {
    const QRect avail = form.screen()->availableGeometry();
    const FormFace face = faceOf(form);
    QStringList found;
    const QRect helpFrame = windowFrame(*help);
    if (helpFrame.intersects(face.titleAndMenu))
        found << where + QStringLiteral("the help %1 covers the form's title bar or menu %2")
                             .arg(rectText(helpFrame), rectText(face.titleAndMenu));
    const auto count = [&](const std::vector<QRect>& rects) {
        return std::count_if(rects.begin(), rects.end(), [&](const QRect& r) { return helpFrame.intersects(r); });
    };
    std::vector<QRect> mustSee{face.titleAndMenu};
    mustSee.insert(mustSee.end(), face.boxes.begin(), face.boxes.end());
    for (const auto& b : face.buttons) mustSee.push_back(b.second);
    const QRect frame = windowFrame(form);
    if (roomClearOf(avail, mustSee, QSize(kHelpNarrowestWidth, kHelpLowestHeight))) {
        if (count(face.boxes) > 0)
            found << where + QStringLiteral("the help %1 covers %2 of the form's %3 boxes (the form %4)")
                                 .arg(rectText(helpFrame)).arg(count(face.boxes)).arg(face.boxes.size()).arg(rectText(frame));
        QStringList covered;
        for (const auto& [text, r] : face.buttons)
            if (helpFrame.intersects(r)) covered << text;
        if (!covered.isEmpty())
            found << where + QStringLiteral("the help %1 covers the form's %2 (the form %3)")
                                 .arg(rectText(helpFrame), covered.join(QStringLiteral(", ")), rectText(frame));
    }
    mustSee.insert(mustSee.end(), face.captionsAndTabs.begin(), face.captionsAndTabs.end());
    if (count(face.captionsAndTabs) > 0 && roomClearOf(avail, mustSee, QSize(kHelpMinimumWidth, kHelpMinimumHeight)))
        found << where + QStringLiteral("the help %1 covers %2 of the form's %3 captions and tabs (the form %4)")
                             .arg(rectText(helpFrame)).arg(count(face.captionsAndTabs)).arg(face.captionsAndTabs.size())
                             .arg(rectText(frame));
    return found;
}

// What the help covers once it has come to rest (a busy window manager may
// still be placing it).
QStringList helpCoversAtRest(QWidget& form, const QWidget* help, const QString& where) {
    QStringList found;
    waitFor([&] {
        found = helpCovers(form, help, where);
        return found.isEmpty();
    }, 5000);
    return found;
}

// The window the button opens over the form (a window nested in it), from
// its own loop: framed, made the active window, used by steps and closed.
// False when none opened (a box said why instead).
bool inNestedWindow(ProgramRun& run, FormWindow& form, QPushButton& button, const std::function<void(FormWindow&)>& steps) {
    bool seen = false;
    QTimer inNested;
    inNested.setInterval(20);
    QObject::connect(&inNested, &QTimer::timeout, [&] {
        auto* nested = qobject_cast<FormWindow*>(QApplication::activeModalWidget());
        if (!nested || nested == &form || !nested->isVisible()) return;
        inNested.stop();
        seen = true;
        waitFor([&] { return windowFrame(*nested) != nested->geometry(); }, 5000);
        if (!activate(*nested)) ADD_FAILURE() << "the window nested in " << form.windowTitle().toStdString() << " could not be made the active window";
        steps(*nested);
        run.player.clear();
        if (nested->isVisible() && !useItem(*nested, "mnuFile_Close")) nested->close();
    });
    inNested.start();
    run.player.expect(QStringLiteral("the nested window"), [&form](QWidget* w) { return w != &form && qobject_cast<FormWindow*>(w); },
                      [](QWidget&) {}, false);
    button.click();   // returns once the nested window has closed
    inNested.stop();
    run.player.clear();
    return seen;
}

// ---- Run on the desktop (started by the test below) --------------------------

// Answers the modal dialog the journey opens over the form from the dialog's
// own loop: reads the stacking while it is up, then presses its Cancel.
class DialogOverForm : public WhenModalUp {
public:
    DialogOverForm(ProgramRun& run, QWidget& form, std::function<void(QDialog&)> whileUp)
        : WhenModalUp(
              run, QStringLiteral("the dialog over the form"),
              [&form](QWidget* x) { return x != &form && qobject_cast<QDialog*>(x) && !qobject_cast<QMessageBox*>(x); },
              [whileUp](QWidget& x) {
                  auto& d = static_cast<QDialog&>(x);
                  whileUp(d);
                  for (QAbstractButton* b : d.findChildren<QAbstractButton*>())
                      if (b->text().remove(QLatin1Char('&')) == QLatin1String("Cancel")) {
                          b->click();
                          return;
                      }
                  d.reject();
              }) {}
};

// Miscellaneous Funds of the county office in P-2 (rows): F1 opens the help
// in front of the form and the main window; it stays there through clicks
// into the form, the form already active or not; under Add New's dialog and
// under a message box over the form, and in front of the form again once each
// has closed. School District Attendance: through clicks on its page tabs.
TEST_F(DesktopJourney, DISABLED_HelpStaysInFrontOfTheFormItServesAndUnderWhatOpensOverIt) {
    ProgramRun& run = *program;
    const QWidget* mainWindow = &run.main();
    QStringList problems;
    const bool opened = inFirstListing(run, "mnuPeriod_P2", QStringLiteral("TAXMISC"), [&](QWidget& x) {
        auto& form = static_cast<FormWindow&>(x);
        HelpWindow* help = pressF1(form);
        if (!help) {
            problems << QStringLiteral("F1 showed no help");
            return;
        }
        const auto inFront = [&](const QString& when) {
            if (const QString why = helpStandsBetween(help, {&form, mainWindow}); !why.isEmpty())
                problems << when + QStringLiteral(": ") + why;
        };
        inFront(QStringLiteral("after F1"));
        // A window manager that passes over the activation leaves the stacking
        // as it was: what is read below is the same either way.
        for (int i = 1; i <= 3; ++i) {
            clickIntoForm(form, help);
            inFront(QStringLiteral("after click %1 into the form from the help").arg(i));
        }
        // Clicks on the main window, which the form blocks: the form and its
        // help stay over it.
        for (int i = 1; i <= 2; ++i)
            if (const QString why = clickOnWindowLeaves(*mainWindow, {mainWindow, &form, help}); !why.isEmpty())
                problems << QStringLiteral("after click %1 on the main window: ").arg(i) + why;
        QWidget* box = firstBoxBeside(form, help);
        if (!box) problems << QStringLiteral("no box of the form beside the help");
        for (int i = 1; box && i <= 3; ++i) {
            clickActiveForm(form, box);
            inFront(QStringLiteral("after click %1 into the active form").arg(i));
        }
        // Add New's dialog over the form, then its Cancel.
        {
            DialogOverForm dialog(run, form, [&](QDialog& d) {
                if (const QString why = helpStandsBetween(help, {&form, mainWindow}, {&d}); !why.isEmpty())
                    problems << QStringLiteral("with Add New's dialog up: ") + why;
                // The help takes a click on a link of its page while the
                // dialog is up, and the dialog stays in front of it.
                if (const QString why = helpLinkTakesAClick(*help, {mainWindow, &form, help, &d}); !why.isEmpty())
                    problems << QStringLiteral("with Add New's dialog up: ") + why;
                // A click on each window under the dialog leaves it in front.
                for (const QWidget* under : {mainWindow, static_cast<const QWidget*>(&form), static_cast<const QWidget*>(help)})
                    if (const QString why = clickOnWindowLeaves(*under, {mainWindow, &form, help, &d}); !why.isEmpty())
                        problems << QStringLiteral("with Add New's dialog up, after a click on \"%1\": ")
                                            .arg(under->windowTitle()) + why;
            });
            form.cmdAddNew->click();
            waitFor([&] { return dialog.seen && QApplication::activeModalWidget() == &form; }, 10000);
            if (!dialog.seen) problems << QStringLiteral("Add New showed no dialog");
        }
        inFront(QStringLiteral("after Add New's Cancel"));
        clickIntoForm(form, help);
        inFront(QStringLiteral("after Add New's Cancel and a click into the form"));

        // A message box over the form: the Save's refusal of a box that does
        // not read.
        box = firstBoxBeside(form, help);
        bool boxSeen = false;
        QString boxFault = QStringLiteral("no message box came up");
        run.boxes()->holdEachBoxUntil([&](QMessageBox& m) {
            boxSeen = true;
            boxFault = stackFault(help, {&form, mainWindow}, {&m});
            // The help takes a click on its link under the message box.
            if (boxFault.isEmpty()) boxFault = helpLinkTakesAClick(*help, {mainWindow, &form, help, &m});
            return boxFault.isEmpty();
        });
        if (box) {
            box->setFocus();
            static_cast<ui::NumericBox*>(box)->selectAll();
            QTest::keyClicks(box, QStringLiteral("1,2"));
            form.cmdRecalculate->click();
            waitFor([&] { return boxSeen && !qobject_cast<QMessageBox*>(QApplication::activeModalWidget()); }, 20000);
        }
        run.boxes()->holdEachBoxUntil({});
        if (!boxFault.isEmpty()) problems << QStringLiteral("with the Save's message box up: ") + boxFault;
        inFront(QStringLiteral("after the message box"));
        if (form.cmdCancel->isEnabled()) form.cmdCancel->click();
        help->close();
        });
    ASSERT_TRUE(opened) << "the county office's forms grid does not list Miscellaneous Funds in P-2";

    // School District Attendance, four page tabs: clicks on each, twice round.
    const bool tabsOpened = inFirstListing(run, "mnuPeriod_P2", QStringLiteral("ATT_SD"), [&](QWidget& form) {
            HelpWindow* help = pressF1(form);
            QTabBar* tabs = pageTabs(form);
            if (!help || !tabs) {
                problems << QStringLiteral("School District Attendance: no help or no page tabs");
                return;
            }
            for (int round = 0; round < 2; ++round)
                for (int t = 0; t < tabs->count(); ++t) {
                    clickActiveForm(form, tabs, tabs->tabRect(t).center());
                    if (const QString why = helpStandsBetween(help, {&form, mainWindow}); !why.isEmpty())
                        problems << QStringLiteral("after a click on the tab \"%1\": ").arg(tabs->tabText(t)) + why;
                }
            help->close();
        });
    EXPECT_TRUE(tabsOpened) << "the county office's forms grid does not list School District Attendance in P-2";
    EXPECT_TRUE(problems.isEmpty()) << problems.join(QStringLiteral("; ")).toStdString();
}

// County Office Attendance of the county office in P-1 and its Adult
// Education COE window over it: F1 in the nested window shows that window's
// page, in front of it, the form and the main window, clear of its boxes; a
// click into either leaves the order; once the nested window closes the help
// is in front of the form again.
TEST_F(DesktopJourney, DISABLED_TheHelpOfANestedWindowIsItsOwnAndInFrontOfIt) {
    ProgramRun& run = *program;
    const QWidget* mainWindow = &run.main();
    QStringList problems;
    const bool opened = inFirstListing(run, "mnuPeriod_P1", QStringLiteral("ATTCOE"), [&](QWidget& x) {
        auto& form = static_cast<FormWindow&>(x);
        HelpWindow* help = pressF1(form);
        if (!help) {
            problems << QStringLiteral("F1 showed no help");
            return;
        }
        const QString formPage = help->currentPage();
        auto* adultEd = form.findChild<QPushButton*>(QStringLiteral("cmdAdultEd"));
        if (!adultEd) {
            problems << QStringLiteral("the form has no Adult Ed. Allocation button");
            return;
        }
        const bool nestedSeen = inNestedWindow(run, form, *adultEd, [&](FormWindow& n) {
            FormWindow* nested = &n;
            // F1 goes to the active window's menu, as a person's key does.
            HelpWindow* own = pressF1(*nested);
            if (!own) {
                problems << QStringLiteral("F1 in the nested window showed no help");
            } else {
                waitFor([&] { return own->currentPage() != formPage; }, 5000);
                if (QFileInfo(own->currentPage()).fileName() != QLatin1String("topic-157.html"))
                    problems << QStringLiteral("F1 in the nested window shows ") + own->currentPage();
                const auto inFront = [&](const QString& when) {
                    if (const QString why = helpStandsBetween(own, {nested, &form, mainWindow}); !why.isEmpty())
                        problems << when + QStringLiteral(": ") + why;
                };
                inFront(QStringLiteral("after F1 in the nested window"));
                problems << helpCoversAtRest(*nested, own, QStringLiteral("the nested window: "));
                for (int i = 1; i <= 2; ++i) {
                    clickIntoForm(*nested, own);
                    inFront(QStringLiteral("after click %1 into the nested window from the help").arg(i));
                }
                if (QWidget* box = firstBoxBeside(*nested, own))
                    for (int i = 1; i <= 2; ++i) {
                        clickActiveForm(*nested, box);
                        inFront(QStringLiteral("after click %1 into the active nested window").arg(i));
                    }
                // Clicks on the windows under it, which it blocks: the main
                // window and the form stay under the nested window and its help.
                for (int i = 1; i <= 2; ++i)
                    for (const QWidget* under : {mainWindow, static_cast<const QWidget*>(&form)})
                        if (const QString why = clickOnWindowLeaves(*under, {mainWindow, &form, nested, own}); !why.isEmpty())
                            problems << QStringLiteral("after click %1 on \"%2\" with the nested window up: ")
                                                .arg(i).arg(under->windowTitle()) + why;
            }
        });
        if (!nestedSeen) {
            problems << QStringLiteral("Adult Ed. Allocation opened no window");
            return;
        }
        if (const QString why = helpStandsBetween(help, {&form, mainWindow}); !why.isEmpty())
            problems << QStringLiteral("after the nested window closed: ") + why;
        clickIntoForm(form, help);
        if (const QString why = helpStandsBetween(help, {&form, mainWindow}); !why.isEmpty())
            problems << QStringLiteral("after the nested window closed and a click into the form: ") + why;
        help->close();
        });
    ASSERT_TRUE(opened) << "the county office's forms grid does not list County Office Attendance in P-1";
    EXPECT_TRUE(problems.isEmpty()) << problems.join(QStringLiteral("; ")).toStdString();
}

// ---- Every window over the window that asked for it -------------------------

// Asks the X server to move the window's client area to the point, as the
// program itself or the user's drag through the window manager moves it.
void moveClientTo(const QWidget& w, QPoint to) {
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    xcb_connection_t* c = x11 ? x11->connection() : nullptr;
    if (!c) return;
    const uint32_t at[] = {uint32_t(to.x()), uint32_t(to.y())};
    xcb_configure_window(c, static_cast<xcb_window_t>(w.winId()), XCB_CONFIG_WINDOW_X | XCB_CONFIG_WINDOW_Y, at);
    xcb_flush(c);
}

// A person's drag of the window by its title bar with the X server's own
// pointer, by the offset: pressed, moved a step past the window manager's
// threshold, moved on and let go, each step handled by the window manager
// before the next, as a hand is slower than the window manager.
void dragByTitleBar(const QWidget& w, QPoint by) {
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    xcb_connection_t* c = x11 ? x11->connection() : nullptr;
    if (!c) return;
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
    const QRect frame = windowFrame(w);
    const QPoint from(frame.left() + frame.width() / 3, (frame.top() + w.geometry().top()) / 2);
    const auto pointerTo = [&](QPoint p) {
        xcb_test_fake_input(c, XCB_MOTION_NOTIFY, 0, XCB_CURRENT_TIME, root, static_cast<int16_t>(p.x()),
                            static_cast<int16_t>(p.y()), 0);
    };
    const auto button = [&](uint8_t type) { xcb_test_fake_input(c, type, 1, XCB_CURRENT_TIME, root, 0, 0, 0); };
    pointerTo(from);
    button(XCB_BUTTON_PRESS);
    windowManagerCaughtUp();
    pointerTo(from + by / 4);
    windowManagerCaughtUp();
    pointerTo(from + by);
    windowManagerCaughtUp();
    button(XCB_BUTTON_RELEASE);
    windowManagerCaughtUp();
}

// Whether the X server answers a request of a connection of its own within
// the bound: not while a window manager held still holds the server grabbed
// (as it does while it frames a window). The answer is read in any case.
bool serverAnswersWhileHeld(qint64 wm) {
    static xcb_connection_t* own = xcb_connect(nullptr, nullptr);
    if (!own || xcb_connection_has_error(own)) return false;
    const xcb_get_input_focus_cookie_t asked = xcb_get_input_focus(own);
    xcb_flush(own);
    pollfd fd{xcb_get_file_descriptor(own), POLLIN, 0};
    const bool answered = ::poll(&fd, 1, 2000) > 0;
    if (!answered) ::kill(pid_t(wm), SIGCONT);   // the grab ends, and with it the wait for the answer
    free(xcb_get_input_focus_reply(own, asked, nullptr));
    return answered;
}

// The window manager held still while it lives (a window manager busy with
// other programs' windows), going on again at the end. It is held once it
// has handled what was asked of it and holds no grab of the server: a
// window manager stopped in a grab would stop every program of the display,
// this one included.
class WindowManagerHeld {
public:
    explicit WindowManagerHeld(qint64 pid) : m_pid(pid) {
        if (m_pid <= 0) return;
        for (int attempt = 0; attempt < 5; ++attempt) {
            windowManagerCaughtUp();
            ::kill(pid_t(m_pid), SIGSTOP);
            if (serverAnswersWhileHeld(m_pid)) return;
        }
        ADD_FAILURE() << "the window manager could not be held still outside a grab of the server";
        release();
    }
    ~WindowManagerHeld() { release(); }
    void release() {
        if (m_pid > 0) ::kill(pid_t(m_pid), SIGCONT);
        m_pid = 0;
    }

private:
    qint64 m_pid;
};

// The window's frame once it has come to rest: the same before and after the
// window manager, and then the program, have answered all that was asked of
// them (a frame the window manager gave a moment ago may be placed again).
QRect frameAtRest(const QWidget& w) {
    for (int round = 0; round < 10; ++round) {
        const QRect before = windowFrame(w);
        windowManagerCaughtUp();
        for (int turn = 0; turn < 3; ++turn) QApplication::processEvents();
        windowManagerCaughtUp();
        if (windowFrame(w) == before) break;
    }
    return windowFrame(w);
}

// The window manager late at each of its answers: each time the help's
// frame or place changes, the window manager is held still while the program
// answers it, then goes on; till the help stands at the frame given (or
// stays as it is for a while, the window manager having nothing left to do).
void stutterWindowManager(qint64 wm, const QWidget& help, const QRect& until) {
    for (int answer = 0; answer < 8 && windowFrame(help) != until; ++answer) {
        const QRect frame = windowFrame(help), client = help.geometry();
        if (!waitFor([&] { return windowFrame(help) != frame || help.geometry() != client; }, 3000)) return;
        WindowManagerHeld held(wm);
        for (int turn = 0; turn < 3; ++turn) QApplication::processEvents();
    }
}

// A point of the help's page that no window covers and no link is under.
std::optional<QPoint> helpPagePoint(const HelpWindow& help) {
    const QWidget* page = help.browser->viewport();
    const std::vector<QRect> over = framesOver(help);
    for (int y = 8; y < page->height() - 8; y += 12)
        for (int x = 8; x < page->width() - 8; x += 12) {
            const QPoint at = page->mapToGlobal(QPoint(x, y));
            if (help.browser->anchorAt(QPoint(x, y)).isEmpty() && !coveredBy(over, at)) return at;
        }
    return std::nullopt;
}

// A person's ordinary click on the help's page, with the X server's own
// pointer: true once the program sees the help active.
bool clickOnHelpPage(HelpWindow& help) {
    const std::optional<QPoint> at = helpPagePoint(help);
    if (!at) return false;
    clickOnScreen(*at);
    windowManagerCaughtUp();
    return waitFor([&] { return QApplication::activeWindow() == &help; }, 5000);
}

// A person's right click on the help's page, with the X server's own
// pointer: the page's menu opens and takes the keyboard, and Escape closes it.
// True once it has closed and the help is the active window again.
bool helpPageMenuOpensAndCloses(HelpWindow& help) {
    const std::optional<QPoint> at = helpPagePoint(help);
    if (!at) return false;
    clickOnScreen(*at, 3);
    if (!waitFor([] { return QApplication::activePopupWidget() != nullptr; }, 5000)) return false;
    // Shown, and the program has taken in what the menu's grab of the
    // keyboard did, as it has by the time a person presses a key in it.
    if (!QTest::qWaitForWindowExposed(QApplication::activePopupWidget())) return false;
    windowManagerCaughtUp();
    QTest::keyClick(QApplication::activePopupWidget(), Qt::Key_Escape);
    return waitFor([&] { return !QApplication::activePopupWidget() && QApplication::activeWindow() == &help; }, 5000);
}

// A person's ordinary click into a box of the form beside the help, with the
// X server's own pointer: true once the program sees the form active.
bool clickOnFormBox(QWidget& form, const HelpWindow& help) {
    const QWidget* box = firstBoxBeside(form, &help);
    if (!box) return false;
    clickOnScreen(globalRect(box).center());
    windowManagerCaughtUp();
    return waitFor([&] { return QApplication::activeWindow() == &form; }, 5000);
}

// Miscellaneous Funds of the county office in P-2, F1 with the window manager
// idle, held still as F1 comes, held still while something moves the help as
// it is framed (the window manager put the frame where the client area was
// asked), late at each of its answers as it frames the help, and putting the
// help elsewhere again and again once it stands where F1 placed it: the help
// stands where F1 placed it, however late and however often, following the
// form as the form moves; ordinary clicks into the form and on the help's
// page, and the page's menu opened and closed, are not the user taking the
// help, which still stands where F1 placed it as the window manager then puts
// it elsewhere; the user's drag of it is kept, and the help then stays where
// the user put it as the form moves.
TEST_F(DesktopJourney, DISABLED_TheHelpStandsWhereF1PlacedItTillTheUserMovesIt) {
    const qint64 wm = qEnvironmentVariable("PD_DESKTOP_WM").toLongLong();
    ASSERT_GT(wm, 0) << "the window manager's process is not named";
    QStringList problems;
    const bool opened = inFirstListing(*program, "mnuPeriod_P2", QStringLiteral("TAXMISC"), [&](QWidget& form) {
        const struct {
            const char* name;
            bool held;          // the window manager held still as F1 comes
            bool movedAsFramed;   // and the help moved by its frame's margins meanwhile
            bool formMoves;     // the form moved before the user's drag
            bool stutters;      // the window manager late at each of its answers as it frames the help
            int movedAgain;     // times the help is put elsewhere, the window manager busy, once it stands placed
            bool clicks;        // before that the user clicks on the help's page (its menu opened and closed),
                                // into the form, on the help's page and into the form
        } cases[] = {
            {"the window manager idle", false, false, false, false, 0, false},
            {"the window manager busy as F1 comes", true, false, false, false, 0, false},
            {"the window manager busy, the help moved as it is framed", true, true, true, false, 0, false},
            {"the window manager late at each answer as it frames the help", true, true, false, true, 0, false},
            {"the window manager busy, the help put elsewhere again and again", true, false, true, true, 4, false},
            {"the user clicks the help, its page's menu, the form, the help and the form, then the help is put elsewhere",
             false, false, false, false, 2, true},
        };
        QRect placed;
        const QPoint formAt = form.geometry().topLeft();
        for (const auto& c : cases) {
            const QString name = QString::fromLatin1(c.name) + QStringLiteral(": ");
            if (HelpWindow* open = findHelpWindow(QStringLiteral("Second"))) open->close();
            activate(form);
            HelpWindow* help = nullptr;
            {
                WindowManagerHeld held(c.held ? wm : 0);
                QTest::keyClick(form.focusWidget() ? form.focusWidget() : &form, Qt::Key_F1);
                // A closed help is gone; F1 makes it anew.
                waitFor([&] {
                    help = findHelpWindow(QStringLiteral("Second"));
                    return help && help->isVisible();
                }, 3000);
                if (!help) {
                    problems << name + QStringLiteral("F1 showed no help");
                    return;
                }
                if (c.movedAsFramed) {
                    const QMargins m = helpFrameMargins(*help, form);
                    moveClientTo(*help, help->geometry().topLeft() + QPoint(m.left(), m.top()));
                }
                QApplication::processEvents();
            }
            if (c.stutters) stutterWindowManager(wm, *help, placed);
            const auto standsAt = [&](const QRect& where, const QString& when) {
                windowManagerCaughtUp();
                QApplication::processEvents();
                windowManagerCaughtUp();
                if (!waitFor([&] { return windowFrame(*help) == where; }, 5000))
                    problems << name + QStringLiteral("%1: the help stands at %2, not at %3")
                                           .arg(when, rectText(windowFrame(*help)), rectText(where));
            };
            if (!waitFor([&] { return windowFrame(*help) != help->geometry(); }, 5000)) {
                problems << name + QStringLiteral("the help was not framed");
                continue;
            }
            if (!placed.isValid()) {
                problems << helpCoversAtRest(form, help, name);
                placed = frameAtRest(*help);
            }
            standsAt(placed, QStringLiteral("as F1 placed it"));
            // The keyboard goes from the help and back to it as the user
            // clicks, each time with no grab of the window manager's.
            if (c.clicks) {
                const auto active = [] {
                    const QWidget* w = QApplication::activeWindow();
                    return w ? QLatin1Char('"') + w->windowTitle() + QLatin1Char('"') : QStringLiteral("none");
                };
                for (int round = 1; round <= 2; ++round) {
                    const QString when = QStringLiteral(" (round %1; the active window %2; bottom first: %3)");
                    if (!clickOnHelpPage(*help))
                        problems << name + QStringLiteral("a click on the help's page left it inactive") +
                                        when.arg(round).arg(active(), stackText());
                    if (round == 1 && !helpPageMenuOpensAndCloses(*help))
                        problems << name + QStringLiteral("a right click on the help's page opened no menu, or it did not close") +
                                        when.arg(round).arg(active(), stackText());
                    if (!clickOnFormBox(form, *help))
                        problems << name + QStringLiteral("a click into the form from the help left the form inactive") +
                                        when.arg(round).arg(active(), stackText());
                }
                standsAt(placed, QStringLiteral("after the clicks"));
            }
            // Put elsewhere while the window manager is busy, by as much as its
            // frame and then some, each time once it stands placed again.
            for (int again = 1; again <= c.movedAgain; ++again) {
                {
                    WindowManagerHeld held(wm);
                    const QMargins m = helpFrameMargins(*help, form);
                    moveClientTo(*help, help->geometry().topLeft() + QPoint(m.left() + 7 * again, m.top() + 5 * again));
                    QApplication::processEvents();
                }
                if (c.stutters) stutterWindowManager(wm, *help, placed);
                standsAt(placed, QStringLiteral("put elsewhere %1 times").arg(again));
            }
            QRect from = placed;
            if (c.formMoves) {
                // The form moved: the help follows it.
                moveClientTo(form, formAt + QPoint(0, 16));
                waitFor([&] { return form.geometry().topLeft() == formAt + QPoint(0, 16); }, 5000);
                from = placed.translated(0, 16);
                standsAt(from, QStringLiteral("after the form moved down"));
            }
            // The user drags the help: it stays where the user let it go, also
            // as the form moves (back). After the clicks the form is the active
            // window: the user clicks the help's page before dragging it.
            if (c.clicks && !clickOnHelpPage(*help)) problems << name + QStringLiteral("a click on the help's page left it inactive");
            const QPoint by(-60, 80);
            const QRect client = help->geometry();
            dragByTitleBar(*help, by);
            if (!waitFor([&] { return help->geometry() != client; }, 5000)) {
                problems << name + QStringLiteral("the user's drag did not move the help from %1 (bottom first: %2)")
                                       .arg(rectText(from), stackText());
            } else {
                windowManagerCaughtUp();
                const QRect dragged = windowFrame(*help);
                if ((dragged.topLeft() - (from.topLeft() + by)).manhattanLength() > 24)
                    problems << name + QStringLiteral("the user's drag by (%1,%2) took the help from %3 to %4")
                                           .arg(by.x()).arg(by.y()).arg(rectText(from), rectText(dragged));
                standsAt(dragged, QStringLiteral("dragged by the user"));
                const QPoint formNow = form.geometry().topLeft();
                const QPoint formTo = c.formMoves ? formAt : formAt + QPoint(0, 16);
                moveClientTo(form, formTo);
                waitFor([&] { return form.geometry().topLeft() == formTo; }, 5000);
                standsAt(dragged, QStringLiteral("dragged by the user, after the form moved"));
                moveClientTo(form, formNow);
                waitFor([&] { return form.geometry().topLeft() == formNow; }, 5000);
            }
            moveClientTo(form, formAt);
            waitFor([&] { return form.geometry().topLeft() == formAt; }, 5000);
        }
        if (HelpWindow* open = findHelpWindow(QStringLiteral("Second"))) open->close();
    });
    ASSERT_TRUE(opened) << "no LEA list shows Miscellaneous Funds in P-2";
    EXPECT_TRUE(problems.isEmpty()) << problems.join(QStringLiteral("\n")).toStdString();
}

// A frame the window manager names after the window's last move (here on a
// window it does not manage, its extents written as a window manager writes
// them, left, right, top, bottom): the window's frame is the one named, though
// the window has not moved since.
TEST(DesktopFrame, DISABLED_AFrameNamedAfterTheWindowsLastMoveIsItsFrame) {
    ASSERT_EQ(QGuiApplication::platformName().toStdString(), "xcb");
    QWidget w(nullptr, Qt::Window | Qt::X11BypassWindowManagerHint);
    w.setGeometry(100, 120, 200, 150);
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    const QRect client = w.geometry();
    ASSERT_EQ(rectText(windowFrame(w)).toStdString(), rectText(client).toStdString()) << "a window with no frame named has a frame";
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    xcb_connection_t* c = x11 ? x11->connection() : nullptr;
    ASSERT_TRUE(c);
    static const char name[] = "_NET_FRAME_EXTENTS";
    xcb_intern_atom_reply_t* atom = xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, sizeof name - 1, name), nullptr);
    ASSERT_TRUE(atom);
    const quint32 extents[] = {3, 4, 22, 5};
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, static_cast<xcb_window_t>(w.winId()), atom->atom, XCB_ATOM_CARDINAL, 32, 4,
                        extents);
    free(atom);
    xcb_flush(c);
    const QRect named = client.adjusted(-3, -22, 4, 5);
    EXPECT_EQ(rectText(windowFrame(w)).toStdString(), rectText(named).toStdString());
    // And once the program has taken in the change of the property.
    QApplication::processEvents();
    EXPECT_EQ(rectText(windowFrame(w)).toStdString(), rectText(named).toStdString());
}

// Of a box's buttons the one that starts nothing further (No, Cancel,
// Ignore), else its default; the one of the answer asked for where it has it.
QAbstractButton* buttonToPress(QMessageBox& box, std::optional<ui::Answer> wanted) {
    if (wanted)
        if (QAbstractButton* b = ui::buttonFor(box, *wanted)) return b;
    for (const ui::Answer a : {ui::Answer::No, ui::Answer::Cancel, ui::Answer::Ignore})
        if (QAbstractButton* b = ui::buttonFor(box, a)) return b;
    if (QAbstractButton* b = box.defaultButton()) return b;
    return box.buttons().isEmpty() ? nullptr : box.buttons().front();
}

// Answers every message box as a person does: once the window manager has
// framed and placed it and it is the active window, a click of the X
// server's own pointer on its button. A box that stands under another window
// takes no such click (the click lands on the window over it): that is a
// problem, named with the box's text and the order the windows stood in,
// and the box is then answered by its button so that the walk goes on.
class PointerAnswers {
public:
    explicit PointerAnswers(ProgramRun& run) : m_run(run) {
        // The box player holds every box: the pointer answers it.
        run.boxes()->holdEachBoxUntil([](QMessageBox&) { return false; });
        m_timer.setInterval(20);
        QObject::connect(&m_timer, &QTimer::timeout, [this] { poll(); });
        m_timer.start();
    }
    ~PointerAnswers() {
        m_timer.stop();
        m_run.boxes()->holdEachBoxUntil({});
    }
    // The answer of the next box, where it has that button.
    void answerNextWith(ui::Answer a) { m_next = a; }
    // Where the boxes come from, for the problems.
    QString where;
    QStringList problems;
    QStringList answered;   // each box's text

private:
    void poll() {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box || !box->isVisible() || m_busy) return;
        m_busy = true;
        answer(box);
        m_busy = false;
    }
    void answer(QMessageBox* shown) {
        QPointer<QMessageBox> box(shown);
        const QString text = box->text();
        answered << text;
        waitFor([&] { return !box || (windowFrame(*box) != box->geometry() && QApplication::activeWindow() == box); }, 5000);
        if (!box) return;
        windowManagerCaughtUp();
        QAbstractButton* button = buttonToPress(*box, m_next);
        m_next.reset();
        if (!button) return;
        const QString order = stackText();
        clickOnScreen(button->mapToGlobal(button->rect().center()));
        windowManagerCaughtUp();
        if (waitFor([&] { return !box || !box->isVisible(); }, 3000)) return;
        problems << where + QStringLiteral("the box \"%1\" took no click on its button %2 (the windows bottom first: %3)")
                                .arg(text, button->text().remove(QLatin1Char('&')), order);
        if (box) button->click();
    }

    ProgramRun& m_run;
    QTimer m_timer;
    bool m_busy = false;
    std::optional<ui::Answer> m_next;
};

// F1 in a window: the help shown, and what of the window it covers on each of
// its pages (each shown in turn, the first again at the end).
QStringList helpBeside(QWidget& window, const QString& where) {
    HelpWindow* help = pressF1(window);
    if (!help) return {where + QStringLiteral("F1 showed no help")};
    // Left up as the window closes: the next window's F1 places it afresh.
    QStringList covers = helpCoversAtRest(window, help, where);
    const auto trace = [&](const QString& page) {
        if (qEnvironmentVariableIsSet("PD_JOURNEY_TRACE"))
            qInfo("help: %s%s window %s help %s", qPrintable(where), qPrintable(page), qPrintable(rectText(windowFrame(window))),
                  qPrintable(rectText(windowFrame(*help))));
    };
    trace(QString());
    auto* screen = qobject_cast<EntryScreen*>(&window);
    if (!screen || screen->pages().size() < 2) return covers;
    const int first = screen->currentPageIndex();
    for (int i = 0; i < screen->pages().size(); ++i) {
        if (i == first) continue;
        screen->showPage(i);
        const QString page = QStringLiteral("page %1 of %2: ").arg(i + 1).arg(screen->pages().size());
        covers << helpCoversAtRest(window, help, where + page);
        trace(page);
    }
    screen->showPage(first);
    return covers;
}

// The windows nested in a form, by the form and the button that opens them.
const struct {
    const char* form;
    const char* button;
} kNestedWindows[] = {{"ATTCOE", "cmdAdultEd"}, {"ATTCSBGCOE", "cmdADA"}};

// What the walk asks of the window manager: PD_DESKTOP_WALK "help" walks only
// the county office's P-1 and P-2 with F1 in every form.
bool helpWalkOnly() { return qEnvironmentVariable("PD_DESKTOP_WALK") == QLatin1String("help"); }

// Asks the window manager to close the window, as its close button does.
void askWindowManagerToClose(const QWidget& w) {
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    xcb_connection_t* c = x11 ? x11->connection() : nullptr;
    if (!c) return;
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
    static const char name[] = "_NET_CLOSE_WINDOW";
    xcb_intern_atom_reply_t* r = xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, sizeof name - 1, name), nullptr);
    if (!r) return;
    xcb_client_message_event_t ask{};
    ask.response_type = XCB_CLIENT_MESSAGE;
    ask.format = 32;
    ask.window = static_cast<xcb_window_t>(w.winId());
    ask.type = r->atom;
    ask.data.data32[1] = 2;   // from a pager, as a person's click
    free(r);
    xcb_send_event(c, 0, screen->root, XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                   reinterpret_cast<const char*>(&ask));
    xcb_flush(c);
}

// Every form of the catalog opened from the forms grid of every LEA list by
// one contact of each kind of user in each period, with the pointer answering
// every box (as the form opens, as a window nested in it opens, as it
// closes): each stands over the window that asked for it and takes the
// click on its button. F1 in every form and nested window leaves on each of
// its pages the window's title bar and menu in view, its boxes, buttons and
// record bar where the screen has room for a help clear of them, and its
// captions and tabs where it has room for a readable help clear of those
// too (in the walk of the help alone, the county office's in P-1 and P-2); a failed
// Check/Save's Edit Check Report stands over the form; Property Taxes' "Copy
// operation completed" over the copy's window; the main window's close while
// a form is open says why it does not close.
TEST(DesktopWalk, DISABLED_EveryBoxStandsOverTheWindowThatAskedForItAndTakesAClick) {
    ASSERT_EQ(QGuiApplication::platformName().toStdString(), "xcb");
    DesktopRun desktop;
    test::TempDir dir;
    layOutProgram(dir.path());
    const QDir pages(test::sourceDir() + QStringLiteral("/help"));
    for (const QString& f : pages.entryList(QDir::Files)) QFile::copy(pages.filePath(f), dir.file(QStringLiteral("Help/") + f));
    // P-1 property taxes of the county office for a district, so that a copy
    // to P-2 has something to copy.
    openDatabase(dir.path())->executeScript(QStringLiteral(
        "INSERT INTO Tax (COUNTY_ID, SCHOOL_DISTRICT_ID, FISCAL_YEAR, PERIOD_ID, SCHOOL_ID, RES_COUNTY_ID, "
        "  RES_SCHOOL_DISTRICT_ID, TaxType, Secured, Total, ResCountyName, ResSchoolDistName) VALUES "
        "  (99, 10991, 2002, 1, 0, 99, 99202, 1, 50000, 50000, 'Demo County', 'Ridgecrest Union High School District');"));
    const QStringList only = qEnvironmentVariable("PD_DESKTOP_FORMS").split(QLatin1Char(','), Qt::SkipEmptyParts);
    QStringList problems, notClosed;
    QSet<QString> visited;
    // The forms opened, by user group, period, LEA list and form: a form a
    // contact of the same kind opened there already is not opened again.
    QSet<QString> opened;
    bool closeAsked = false, reportSeen = false, copied = false;
    QElapsedTimer clock;
    clock.start();
    // Every contact the logon lists, by kind (the county office first).
    std::vector<std::pair<QString, int>> contacts;
    {
        auto c = openDatabase(dir.path());
        db::Recordset rs;
        rs.open(QStringLiteral("SELECT CONTACT, USER_GROUP FROM CONTACTS ORDER BY USER_GROUP, CONTACT"), *c);
        for (; !rs.EOF(); rs.moveNext()) contacts.emplace_back(rs.field(0).value().toString(), rs.field(1).value().toInt());
    }
    for (const auto& [user, group] : contacts) {
        const bool countyOffice = user == kCountyOffice;
        if (helpWalkOnly() && !countyOffice) continue;
        ProgramRun run(dir.path(), ProgramRun::Boxes::OnScreen);
        PointerAnswers pointer(run);
        pointer.where = user + QStringLiteral(", at the logon: ");
        if (!run.logOn(user)) continue;
        for (const char* period : {"mnuPeriod_P1", "mnuPeriod_P2", "mnuPeriod_Annual"}) {
            // F1 in every form of every logon; in the walk of the help alone,
            // the county office's in P-1 and P-2.
            const bool withHelp =
                !helpWalkOnly() || (countyOffice && QLatin1String(period) != QLatin1String("mnuPeriod_Annual"));
            if (helpWalkOnly() && !withHelp) continue;
            for (const QString& list : leaLists(run.main())) {
                run.menu(list);
                run.menu(QString::fromLatin1(period));
                pointer.where = QStringLiteral("%1, %2 %3: ").arg(user, list, QString::fromLatin1(period).mid(10));
                if (!run.chooseFirstLea()) continue;
                QStringList forms;
                RecordsetModel* m = run.main().formsModel();
                for (int r = 0; m && r < m->rowCount(); ++r) forms << m->text(r, QStringLiteral("FORM_NAME"));
                for (const QString& name : forms) {
                    if (!only.isEmpty() && !only.contains(name)) continue;
                    const QString key = QStringLiteral("%1 %2 %3 %4").arg(group).arg(QString::fromLatin1(period), list, name);
                    if (opened.contains(key)) continue;
                    opened << key;
                    const QString where = QStringLiteral("%1, %2 %3 %4: ").arg(user, list, QString::fromLatin1(period).mid(10), name);
                    pointer.where = where;
                    if (qEnvironmentVariableIsSet("PD_JOURNEY_TRACE")) qInfo("walk: %s at %lld ms", qPrintable(where), clock.elapsed());
                    inForm(run, list, period, name, [&](QWidget& x) {
                        auto& form = static_cast<FormWindow&>(x);
                        visited << name;
                        if (!closeAsked) {
                            // The main window's close, while the form is open over it.
                            closeAsked = true;
                            const qsizetype before = pointer.answered.size();
                            askWindowManagerToClose(run.main());
                            waitFor([&] { return pointer.answered.size() > before && QApplication::activeModalWidget() == &form; }, 10000);
                            const QString said = pointer.answered.size() > before ? pointer.answered.back() : QString();
                            if (!said.contains(QStringLiteral("\"%1\"").arg(form.windowTitle())) || !said.contains(QLatin1String("Close")))
                                problems << where + QStringLiteral("the main window's close said \"%1\"").arg(said);
                            if (!run.main().isVisible()) problems << where + QStringLiteral("the main window closed under the form");
                            activate(form);
                        }
                        if (withHelp) problems << helpBeside(form, where);
                        for (const auto& n : kNestedWindows) {
                            if (name != QLatin1String(n.form)) continue;
                            auto* button = form.findChild<QPushButton*>(QString::fromLatin1(n.button));
                            if (!button || !button->isEnabled()) continue;
                            inNestedWindow(run, form, *button, [&](FormWindow& nested) {
                                if (withHelp) problems << helpBeside(nested, where + QStringLiteral("the nested window: "));
                            });
                            activate(form);
                        }
                        if (countyOffice && name == QLatin1String("TAX") && !copied &&
                            QLatin1String(period) == QLatin1String("mnuPeriod_P2") && form.hasKinds()) {
                            // Tools > Copy P-1 to P-2 of the districts' rows, all of them.
                            form.ChooseKind(1);
                            {
                                WhenModalUp copy(run, QStringLiteral("the copy dialog"),
                                                 [](QWidget* w) { return qobject_cast<PeriodCopyDialog*>(w) != nullptr; },
                                                 [&](QWidget& w) {
                                                     auto& d = static_cast<PeriodCopyDialog&>(w);
                                                     activate(d);
                                                     d.chooser->cmdRightAll->click();
                                                     const qsizetype before = pointer.answered.size();
                                                     pointer.answerNextWith(ui::Answer::Yes);
                                                     d.cmdAddNew->click();
                                                     copied = pointer.answered.mid(before).contains(
                                                         QStringLiteral("Copy operation completed"));
                                                     d.cmdCancel->click();
                                                 });
                                if (!useItem(form, "mnuCopy"))
                                    problems << where + QStringLiteral("Tools > Copy P-1 to P-2 is not available");
                            }
                            activate(form);
                        }
                        if (countyOffice && !reportSeen && name == QLatin1String("ATTCOE") && form.hasRow()) {
                            // Check/Save with more 8th-hour than 7th-hour pupil hours
                            // typed: its Edit Check Report over the form.
                            ui::NumericBox* hours = nullptr;
                            for (EntryPage* p : form.pages())
                                if (auto* b = qobject_cast<ui::NumericBox*>(p->box(QStringLiteral("Th8hourADAHigh")))) hours = b;
                            if (!hours) {
                                problems << where + QStringLiteral("no box of 8th-hour pupil hours");
                                return;
                            }
                            for (int i = 0; i < form.pages().size(); ++i)
                                if (form.pages().at(i)->isAncestorOf(hours)) form.showPage(i);
                            hours->setFocus();
                            hours->selectAll();
                            QTest::keyClicks(hours, QStringLiteral("5000"));
                            QString fault;
                            WhenModalUp report(run, QStringLiteral("the Edit Check Report"),
                                               [](QWidget* w) { return qobject_cast<QPrintPreviewDialog*>(w) != nullptr; },
                                               [&](QWidget& w) {
                                                   const std::vector<const QWidget*> order{&run.main(), &form, &w};
                                                   fault = orderOnceAnswered(order);
                                                   if (fault.isEmpty()) fault = clickOnWindowLeaves(w, order);
                                                   static_cast<QDialog&>(w).reject();
                                               });
                            form.cmdEditCheck->click();
                            if (report.seen) {
                                reportSeen = true;
                                if (!fault.isEmpty()) problems << where + QStringLiteral("the Edit Check Report: ") + fault;
                            }
                            activate(form);
                        }
                    }, &notClosed);
                }
            }
        }
        problems << pointer.problems;
    }
    if (!notClosed.isEmpty()) std::cout << "closed by force: " << notClosed.join(", ").toStdString() << "\n";
    if (HelpWindow* help = findHelpWindow(QStringLiteral("Second"))) help->close();
    if (only.isEmpty()) {
        if (!helpWalkOnly()) {
            EXPECT_GE(visited.size(), 20) << "the walk opened too few forms";
            EXPECT_TRUE(reportSeen) << "no Check/Save of the county office showed its Edit Check Report";
            EXPECT_TRUE(copied) << "Property Taxes' Copy P-1 to P-2 did not say \"Copy operation completed\"";
        }
        EXPECT_TRUE(closeAsked);
    }
    EXPECT_TRUE(problems.isEmpty()) << problems.join(QStringLiteral("\n")).toStdString();
}

// The help's journeys at 1024x768, and the frame a window manager names late.
TEST(OnARealDesktop, TheHelpStaysInFrontOfTheFormAndOfAWindowNestedInItAndWhereItWasPlaced) {
    if (!desktopTools()) GTEST_SKIP();
    runOnADesktop(QStringLiteral("1024x768"), QStringLiteral("DesktopJourney.DISABLED_*:DesktopFrame.DISABLED_*"), QString(), 4);
}

// The walk over every form at 1024x768, and at 1280x1024 the county office's
// F1 in every form.
TEST(OnARealDesktop, EveryWindowStandsOverTheOneThatAskedAndTheHelpBesideWhatItMustNotCover) {
    if (!desktopTools()) GTEST_SKIP();
    runOnADesktop(QStringLiteral("1024x768"), QStringLiteral("DesktopWalk.DISABLED_*"),
                  qEnvironmentVariable("PD_DESKTOP_FORMS"), 1);
    runOnADesktop(QStringLiteral("1280x1024"), QStringLiteral("DesktopWalk.DISABLED_*"),
                  qEnvironmentVariable("PD_DESKTOP_FORMS"), 1, QStringLiteral("help"));
}

}  // namespace
