#include "foundation/HelpAccess.h"

#include "foundation/ErrHandler.h"
#include "foundation/clsGlobalParam.h"
#include "foundation/ctlTabCombo.h"
#include "platform/ui/MsgBox.h"
#include "platform/ui/NumericBox.h"

#include <QAbstractButton>
#include <QAbstractNativeEventFilter>
#include <QCheckBox>
#include <QRadioButton>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMap>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPointer>
#include <QRegularExpression>
#include <QScreen>
#include <QTabBar>
#include <QTextBrowser>
#include <QTextEdit>
#include <QTimer>
#include <QUrl>
#include <QVBoxLayout>
#include <QWindow>
#include <QGuiApplication>

#include <xcb/xcb.h>

#include <algorithm>
#include <optional>
#include <vector>

namespace pd {

namespace {

QMap<QString, QPointer<HelpWindow>>& helpWindows() {
    static QMap<QString, QPointer<HelpWindow>> windows;
    return windows;
}

// The program folder: the one start-up saved in the session context, else the
// folder of the executable.
QString programFolder() {
    if (hasGlobalParam() && !gParam().BasePath.isEmpty()) return gParam().BasePath;
    return QCoreApplication::applicationDirPath();
}

// A child of folder whose name equals name without regard to letter case.
QString childIgnoringCase(const QString& folder, const QString& name) {
    QDir dir(folder);
    if (dir.exists(name)) return dir.filePath(name);
    const QStringList entries = dir.entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
    for (const QString& e : entries)
        if (e.compare(name, Qt::CaseInsensitive) == 0) return dir.filePath(e);
    return dir.filePath(name);
}

HelpWindow* helpWindow(const QString& name) {
    QPointer<HelpWindow>& w = helpWindows()[name];
    if (!w) {
        w = new HelpWindow(name);
        w->setAttribute(Qt::WA_DeleteOnClose);
    }
    return w.data();
}

// Marks a window that stands as a transient of the program's window group
// (an entry form, a window opened over it).
constexpr char kStandsForOwnHelp[] = "pdStandsForOwnHelp";

bool standsForOwnHelp(const QWidget* w) { return w && w->property(kStandsForOwnHelp).toBool(); }

// The window the help stands over on the desktop while the modal window is
// up: the nearest window under it, itself included, that stands for its own
// help (a dialog or message box over a form leaves the help with the form,
// in front of it and under the dialog); else the modal window itself.
QWidget* deskOwner(QWidget* modal) {
    for (QWidget* w = modal; w; w = w->parentWidget() ? w->parentWidget()->window() : nullptr)
        if (standsForOwnHelp(w)) return w;
    return modal;
}

// The help takes its clicks, scrolling and keys while a modal window is up
// when that window counts as its owner for the program's modality; the
// window manager reads the owner only as the help is mapped, and that one
// stays the window the help stands over. So the help counts as the active
// modal window's own (a dialog over the form blocks the form and the main
// window, not the help), while on the desktop it stays with the form under
// that dialog.
void lendToActiveModal(HelpWindow* w) {
    QWindow* handle = w->windowHandle();
    QWidget* modal = QApplication::activeModalWidget();
    if (!handle || !w->owner || !modal || modal == w) return;
    QWindow* active = modal->window()->windowHandle();
    // A message box the help itself owns stays its own.
    if (!active || active == handle->transientParent() || handle->isAncestorOf(active, QWindow::IncludeTransients))
        return;
    handle->setTransientParent(active);
}

// A help window opened while a modal window is up (an entry form) belongs to
// that window as its transient: the window manager keeps it in front of the
// window and under any dialog or message box opened over it (their own
// transients, modal ones), and the modal window does not block its clicks,
// scrolling or closing. The X11 platform writes a window's owner
// (WM_TRANSIENT_FOR) only for windows of a dialog's type, so the help takes
// that type while it has an owner. With no modal window it is a window of its
// own beside the program.
void attachToModalWindow(HelpWindow* w) {
    QWidget* modal = QApplication::activeModalWidget();
    if (modal == w) return;
    w->winId();   // the window handle exists from here on
    QWindow* handle = w->windowHandle();
    if (!handle) return;
    QWidget* ownerWindow = modal ? deskOwner(modal->window()) : nullptr;
    QWindow* owner = ownerWindow ? ownerWindow->windowHandle() : nullptr;
    const Qt::WindowType type = owner ? Qt::Dialog : Qt::Window;
    if (w->owner != ownerWindow || w->windowType() != type) {
        const bool shown = w->isVisible();
        const QRect place = w->geometry();
        // The window system reads the owner and the type when the window is mapped.
        if (shown) w->hide();
        if (w->windowType() != type) {
            w->setWindowFlags(type | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinMaxButtonsHint |
                              Qt::WindowCloseButtonHint);
            w->winId();
            handle = w->windowHandle();
            if (!handle) return;
        }
        handle->setTransientParent(owner);
        w->owner = ownerWindow;
        if (shown) {
            w->setGeometry(place);
            w->show();
        }
        // When the owner closes (a window over the form), the help goes back
        // to the modal window under it, or stands on its own.
        if (ownerWindow) {
            struct OnHide : QObject {
                QPointer<HelpWindow> help;
                bool eventFilter(QObject*, QEvent* e) override {
                    if (e->type() == QEvent::Hide && help && help->isVisible()) {
                        QPointer<HelpWindow> h = help;
                        QTimer::singleShot(0, h, [h] {
                            if (!h || !h->isVisible()) return;
                            const bool quiet = h->testAttribute(Qt::WA_ShowWithoutActivating);
                            h->setAttribute(Qt::WA_ShowWithoutActivating, true);
                            attachToModalWindow(h);
                            h->setAttribute(Qt::WA_ShowWithoutActivating, quiet);
                        });
                        deleteLater();
                    }
                    return false;
                }
            };
            auto* filter = new OnHide;
            filter->setParent(ownerWindow);
            filter->help = w;
            ownerWindow->installEventFilter(filter);
        }
    }
    if (w->isVisible()) lendToActiveModal(w);
}

// The windows up that stand for their own help, bottom first (the form, then
// a window opened over it).
std::vector<QWidget*> standingWindows() {
    std::vector<std::pair<int, QWidget*>> found;
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (!w->isVisible() || !standsForOwnHelp(w)) continue;
        int depth = 0;
        for (QWidget* p = w->parentWidget(); p; p = p->parentWidget()) ++depth;
        found.emplace_back(depth, w);
    }
    std::stable_sort(found.begin(), found.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<QWidget*> out;
    for (const auto& f : found) out.push_back(f.second);
    return out;
}

// A window that stands for its own help has no owner the window manager
// knows, so it is not carried along when the window manager raises a window
// under it (a click on the main window, or on a form under a window opened
// over it): each is raised again from the bottom up, each with its help and
// its dialogs in front of it. A click on the help raises it over a dialog
// over the form: raising the form puts the dialog in front again. The help
// counts as the active modal window's own again (the form's, once a dialog
// over it has closed).
void restackStandingWindows() {
    for (QWidget* w : standingWindows()) w->raise();
    for (const QPointer<HelpWindow>& h : helpWindows())
        if (h && h->isVisible()) lendToActiveModal(h);
}

// Restacks once the events of the moment have run, once however many ask.
void scheduleRestack() {
    static bool pending = false;
    if (pending || !qApp) return;
    pending = true;
    QTimer::singleShot(0, qApp, [] {
        pending = false;
        restackStandingWindows();
    });
}

// The window manager's focus change at a click: on a window the modal window
// blocks it gives that window the focus for a moment, at the window system's
// level only (the platform hands it on to the modal window at once, and no
// focus change reaches the program). Every focus that comes in restacks.
class FocusInWatch : public QObject, public QAbstractNativeEventFilter {
public:
    using QObject::QObject;
    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) override {
        if (eventType != "xcb_generic_event_t") return false;
        const auto* e = static_cast<const xcb_generic_event_t*>(message);
        if ((e->response_type & 0x7f) == XCB_FOCUS_IN) scheduleRestack();
        return false;
    }
};

// The window that asked for help: the modal window up (an entry form), else
// the active window.
QWidget* askingWindow(const HelpWindow* help) {
    QWidget* asker = QApplication::activeModalWidget();
    if (!asker || asker == help) asker = QApplication::activeWindow();
    return asker && asker != help ? asker->window() : nullptr;
}

// The top of the asking window's lowest row of buttons (its record bar, Close,
// OK), in screen coordinates; its bottom when it has none in its lower half.
int buttonsTop(const QWidget& asker) {
    const QRect a = windowFrame(asker);
    int top = a.bottom();
    for (const QAbstractButton* b : asker.findChildren<QAbstractButton*>()) {
        if (!b->isVisible() || b->window() != &asker) continue;
        const QRect r(b->mapToGlobal(QPoint(0, 0)), b->size());
        if (r.top() > a.top() + a.height() / 2) top = std::min(top, r.top());
    }
    return top;
}

// The bottom of the asking window's title bar and of its menu bar, in screen
// coordinates.
int menuBottom(const QWidget& asker) {
    int bottom = asker.geometry().top() - 1;
    for (const QMenuBar* m : asker.findChildren<QMenuBar*>()) {
        if (!m->isVisible() || m->window() != &asker) continue;
        bottom = std::max(bottom, m->mapToGlobal(QPoint(0, m->height() - 1)).y());
    }
    return bottom;
}

// Whether a widget is a box the window lays out for entries, enabled or not
// (a form with no rows shows its boxes greyed): number and text boxes, lists,
// spin boxes, check boxes and option buttons. A read-only box (a record bar's
// position, a computed total) and one that never takes the focus are not.
bool laidOutForEntries(const QWidget* w) {
    if (w->focusPolicy() == Qt::NoFocus) return false;
    if (const auto* n = qobject_cast<const ui::NumericBox*>(w)) return !n->isReadOnly();
    if (const auto* e = qobject_cast<const QLineEdit*>(w)) return !e->isReadOnly();
    if (const auto* t = qobject_cast<const QPlainTextEdit*>(w)) return !t->isReadOnly();
    if (const auto* t = qobject_cast<const QTextEdit*>(w)) return !t->isReadOnly();
    if (qobject_cast<const QCheckBox*>(w) || qobject_cast<const QRadioButton*>(w)) return true;
    return qobject_cast<const QAbstractSpinBox*>(w) || qobject_cast<const QComboBox*>(w);
}

// Whether a widget is a caption of the window's lines or one of its page
// tabs: a label that shows a text, a tab strip.
bool captionOrTabs(const QWidget* w) {
    if (qobject_cast<const QTabBar*>(w)) return true;
    const auto* l = qobject_cast<const QLabel*>(w);
    return l && !l->text().trimmed().isEmpty();
}

// Each box the asking window lays out for entries, in screen coordinates.
std::vector<QRect> entryBoxes(const QWidget& asker) {
    std::vector<QRect> out;
    for (const QWidget* w : asker.findChildren<QWidget*>()) {
        if (!w->isVisible() || w->window() != &asker || !laidOutForEntries(w)) continue;
        // A line edit inside a combo box, spin box or numeric box counts with its owner.
        if (qobject_cast<const QLineEdit*>(w) && w->parentWidget() &&
            (qobject_cast<const QComboBox*>(w->parentWidget()) ||
             qobject_cast<const QAbstractSpinBox*>(w->parentWidget()) ||
             qobject_cast<const ui::NumericBox*>(w->parentWidget())))
            continue;
        out.emplace_back(w->mapToGlobal(QPoint(0, 0)), w->size());
    }
    return out;
}

// Each caption of the asking window's lines and each of its tab strips.
std::vector<QRect> captionsAndTabs(const QWidget& asker) {
    std::vector<QRect> out;
    for (const QWidget* w : asker.findChildren<QWidget*>())
        if (w->isVisible() && w->window() == &asker && captionOrTabs(w))
            out.emplace_back(w->mapToGlobal(QPoint(0, 0)), w->size());
    return out;
}

QRect unite(const std::vector<QRect>& rects) {
    QRect all;
    for (const QRect& r : rects) all |= r;
    return all;
}

}  // namespace

QRect helpEntryFace(const QWidget& asker) { return helpEntryBoxes(asker) | unite(captionsAndTabs(asker)); }

std::vector<QRect> helpControls(const QWidget& asker) {
    std::vector<QRect> out;
    for (const QWidget* w : asker.findChildren<QWidget*>()) {
        if (!w->isVisible() || w->window() != &asker) continue;
        const auto* line = qobject_cast<const QLineEdit*>(w);
        const bool recordBar = line && line->isReadOnly() && w->parentWidget() &&
                               !qobject_cast<const QComboBox*>(w->parentWidget()) &&
                               !qobject_cast<const QAbstractSpinBox*>(w->parentWidget()) &&
                               !qobject_cast<const ui::NumericBox*>(w->parentWidget());
        if (qobject_cast<const QAbstractButton*>(w) || recordBar) out.emplace_back(w->mapToGlobal(QPoint(0, 0)), w->size());
    }
    return out;
}

QRect helpEntryBoxes(const QWidget& asker) { return unite(entryBoxes(asker)); }

void standForOwnHelp(QWidget& window) {
    window.winId();
    if (QWindow* handle = window.windowHandle()) handle->setTransientParent(nullptr);
    window.setProperty(kStandsForOwnHelp, true);
    // The restacking follows every change of the active window, the program's
    // own and, on X11, the window manager's.
    static QPointer<QCoreApplication> watching;
    if (qApp && watching != qApp) {
        watching = qApp;
        QObject::connect(qApp, &QGuiApplication::focusWindowChanged, qApp, [] { scheduleRestack(); });
        if (QGuiApplication::platformName() == QLatin1String("xcb")) qApp->installNativeEventFilter(new FocusInWatch(qApp));
    }
}

namespace {

// The frame extents (left, right, top, bottom) the window manager gives the
// window, when it names them.
std::optional<QMargins> frameExtents(const QWidget& window) {
    auto* x11 = qApp ? qApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    xcb_connection_t* c = x11 ? x11->connection() : nullptr;
    if (!c || !window.windowHandle()) return std::nullopt;
    static const char name[] = "_NET_FRAME_EXTENTS";
    xcb_intern_atom_reply_t* atom =
        xcb_intern_atom_reply(c, xcb_intern_atom(c, 1, sizeof name - 1, name), nullptr);
    if (!atom) return std::nullopt;
    const xcb_atom_t extents = atom->atom;
    free(atom);
    if (extents == XCB_ATOM_NONE) return std::nullopt;
    xcb_get_property_reply_t* reply = xcb_get_property_reply(
        c, xcb_get_property(c, 0, static_cast<xcb_window_t>(window.winId()), extents, XCB_ATOM_CARDINAL, 0, 4),
        nullptr);
    std::optional<QMargins> out;
    if (reply && reply->type == XCB_ATOM_CARDINAL && reply->format == 32 && xcb_get_property_value_length(reply) == 16) {
        const auto* v = static_cast<const quint32*>(xcb_get_property_value(reply));
        out = QMargins(int(v[0]), int(v[2]), int(v[1]), int(v[3]));
    }
    free(reply);
    return out;
}

}  // namespace

QRect windowFrame(const QWidget& window) {
    const QRect frame = window.frameGeometry(), client = window.geometry();
    if (frame != client && frame.contains(client)) return frame;
    if (const std::optional<QMargins> m = frameExtents(window)) return client.marginsAdded(*m);
    return client;
}

QMargins helpFrameMargins(const QWidget& help, const QWidget& asker) {
    const auto margins = [](const QWidget& w) {
        const QRect f = windowFrame(w), g = w.geometry();
        return QMargins(g.left() - f.left(), g.top() - f.top(), f.right() - g.right(), f.bottom() - g.bottom());
    };
    // A window the window system has not framed yet (not shown, or shown
    // again a moment ago under a new owner) has no frame to measure: it will
    // get the one the asking window has.
    if (help.isVisible() && windowFrame(help) != help.geometry()) return margins(help);
    return asker.isVisible() ? margins(asker) : QMargins();
}

namespace {

// A few pixels clear of what the help leaves in view: the window manager may
// frame the help a pixel wider or higher than the frame it was placed by.
constexpr int kClear = 4;

// The longest run down a column of the screen (x, width) from underMenu that
// meets none of the rectangles, capped at the help's height; the earliest of
// the longest. Empty when the column has no such run.
QRect clearRunDown(const QRect& avail, const std::vector<QRect>& obstacles, int x, int width, int height,
                   int underMenu) {
    const auto across = [&](const QRect& o) { return o.right() + kClear >= x && o.left() - kClear <= x + width - 1; };
    std::vector<int> tops{underMenu};
    for (const QRect& o : obstacles)
        if (across(o) && o.bottom() + kClear + 1 > underMenu) tops.push_back(o.bottom() + kClear + 1);
    std::sort(tops.begin(), tops.end());
    QRect best;
    for (const int top : tops) {
        int bottom = avail.bottom();
        bool blocked = false;
        for (const QRect& o : obstacles) {
            if (!across(o) || o.bottom() + kClear < top) continue;
            if (o.top() - kClear <= top) {
                blocked = true;
                break;
            }
            bottom = std::min(bottom, o.top() - kClear - 1);
        }
        if (blocked || bottom < top) continue;
        const int run = std::min(height, bottom - top + 1);
        if (run > best.height()) best = QRect(x, top, width, run);
    }
    return best;
}

// Over the asking window beside the area (its boxes, or its boxes with their
// captions and tabs), narrowed to the room there while it stays readable, or
// below or above the area: in view of its title bar and menu, clear of the
// area and of every button and the record bar, at least the readable height.
// Nothing where the window leaves no such room.
std::optional<QRect> placeBesideArea(const QRect& avail, const HelpAsker& shape, const QRect& area, QSize size,
                                     int underMenu) {
    if (!area.isValid()) return std::nullopt;
    std::vector<QRect> obstacles = shape.controls;
    obstacles.push_back(area);
    const auto run = [&](int x, int width) {
        const QRect r = clearRunDown(avail, obstacles, x, width, size.height(), underMenu);
        return r.height() >= std::min(size.height(), kHelpMinimumHeight) ? std::optional<QRect>(r) : std::nullopt;
    };
    // Beside the area, on the side with more room.
    const int rightRoom = avail.right() - area.right() - kClear;
    const int leftRoom = area.left() - avail.left() - kClear;
    std::vector<std::pair<int, int>> columns;   // x, width
    if (std::max(rightRoom, leftRoom) >= kHelpMinimumWidth) {
        const int width = std::min(size.width(), std::max(rightRoom, leftRoom));
        columns.emplace_back(rightRoom >= leftRoom ? avail.right() + 1 - width : avail.left(), width);
        const int other = std::min(rightRoom, leftRoom);
        if (other >= kHelpMinimumWidth) {
            const int w = std::min(size.width(), other);
            columns.emplace_back(rightRoom >= leftRoom ? avail.left() : avail.right() + 1 - w, w);
        }
    }
    // Below or above the area (between the boxes and the buttons, or below
    // the buttons), at the window's left edge, else at the screen's right.
    const int width = std::min(size.width(), avail.width());
    columns.emplace_back(std::clamp(shape.frame.left(), avail.left(), avail.right() + 1 - width), width);
    columns.emplace_back(avail.right() + 1 - width, width);
    for (const auto& [x, w] : columns)
        if (const std::optional<QRect> p = run(x, w)) return p;
    return std::nullopt;
}

// The place on the screen clear of the rectangles (each by kClear) that shows
// the most of a help of that size, at least least in size: of the largest
// free rectangles (measured in cells of a few pixels) the one that holds the
// most of the help, the earliest from the screen's top of those; the help in
// its top corner on the side away from the middle of the asking window.
// Nothing where no such rectangle is free.
std::optional<QRect> mostOfHelpClearOf(const QRect& avail, const QRect& asker, const std::vector<QRect>& obstacles,
                                       QSize size, QSize least) {
    constexpr int cell = 4;
    const int cols = (avail.width() + cell - 1) / cell, rows = (avail.height() + cell - 1) / cell;
    if (cols <= 0 || rows <= 0) return std::nullopt;
    std::vector<char> blocked(std::size_t(cols) * rows, 0);
    for (const QRect& o : obstacles) {
        const QRect r = o.adjusted(-kClear, -kClear, kClear, kClear) & avail;
        if (r.isEmpty()) continue;
        const int c0 = (r.left() - avail.left()) / cell, c1 = (r.right() - avail.left()) / cell;
        const int r0 = (r.top() - avail.top()) / cell, r1 = (r.bottom() - avail.top()) / cell;
        for (int y = r0; y <= r1; ++y) std::fill_n(blocked.begin() + std::size_t(y) * cols + c0, c1 - c0 + 1, 1);
    }
    // Row by row, each column's run of free cells up to that row; the widest
    // span of columns each run at least as high gives a largest free rectangle.
    std::vector<int> height(cols, 0), left(cols), right(cols), stack;
    std::optional<QRect> best;
    long long bestShown = 0;
    for (int y = 0; y < rows; ++y) {
        for (int x = 0; x < cols; ++x) height[x] = blocked[std::size_t(y) * cols + x] ? 0 : height[x] + 1;
        stack.clear();
        for (int x = 0; x < cols; ++x) {
            while (!stack.empty() && height[stack.back()] >= height[x]) stack.pop_back();
            left[x] = stack.empty() ? 0 : stack.back() + 1;
            stack.push_back(x);
        }
        stack.clear();
        for (int x = cols - 1; x >= 0; --x) {
            while (!stack.empty() && height[stack.back()] >= height[x]) stack.pop_back();
            right[x] = stack.empty() ? cols - 1 : stack.back() - 1;
            stack.push_back(x);
        }
        for (int x = 0; x < cols; ++x) {
            if (height[x] == 0 || (left[x] != x && height[x - 1] == height[x])) continue;   // found from its first column
            const QRect free = QRect(avail.left() + left[x] * cell, avail.top() + (y - height[x] + 1) * cell,
                                     (right[x] - left[x] + 1) * cell, height[x] * cell) & avail;
            if (free.width() < least.width() || free.height() < least.height()) continue;
            const long long shown =
                static_cast<long long>(std::min(free.width(), size.width())) * std::min(free.height(), size.height());
            if (shown <= bestShown) continue;
            bestShown = shown;
            best = free;
        }
    }
    if (!best) return std::nullopt;
    const QSize fits = size.boundedTo(best->size());
    const int x = best->center().x() >= asker.center().x() ? best->right() + 1 - fits.width() : best->left();
    return QRect(QPoint(x, best->top()), fits);
}

}  // namespace

QRect helpFramePlace(const QRect& avail, const HelpAsker& shape, QSize size) {
    const QRect& asker = shape.frame;
    const int buttonsTop = shape.buttonsTop;
    size = size.boundedTo(avail.size());
    const int top = std::clamp(asker.top(), avail.top(), std::max(avail.top(), avail.bottom() + 1 - size.height()));
    // Beside the whole asking window, to its right, else to its left.
    const int rightOfWindow = avail.right() - asker.right();
    const int leftOfWindow = asker.left() - avail.left();
    if (rightOfWindow >= size.width()) return QRect(QPoint(asker.right() + 1, top), size);
    if (leftOfWindow >= size.width()) return QRect(QPoint(asker.left() - size.width(), top), size);
    // Beside it still, narrowed to the room on the wider side, at least the
    // width given: it covers nothing of the window.
    const auto besideNarrowed = [&](int least) -> std::optional<QRect> {
        const int width = std::max(rightOfWindow, leftOfWindow);
        if (width < least) return std::nullopt;
        const int x = rightOfWindow >= leftOfWindow ? asker.right() + 1 : asker.left() - width;
        return QRect(QPoint(x, top), QSize(width, size.height()));
    };
    // So while it stays readable.
    if (const std::optional<QRect> p = besideNarrowed(kHelpMinimumWidth)) return *p;
    // Over the window, the help starts a few pixels below its title bar and
    // menu bar (the window manager may frame the help a pixel higher than the
    // frame it was placed by).
    const int underMenu = std::clamp(std::max(top, shape.menuBottom + 5), avail.top(),
                                     std::max(avail.top(), avail.bottom() + 1 - kHelpMinimumHeight));
    // Clear of its boxes with their captions and tabs where the screen has
    // room for that, else clear of its boxes.
    if (shape.face.isValid() && shape.face != shape.boxes)
        if (const std::optional<QRect> p = placeBesideArea(avail, shape, shape.face | shape.boxes, size, underMenu))
            return *p;
    // What the user must see and press, one by one: its title bar and menu
    // bar, its buttons and record bar, each box; each caption and tab.
    std::vector<QRect> mustSee = shape.controls;
    mustSee.emplace_back(QPoint(asker.left(), asker.top()), QPoint(asker.right(), underMenu - 1));
    if (!shape.eachBox.empty()) mustSee.insert(mustSee.end(), shape.eachBox.begin(), shape.eachBox.end());
    else if (shape.boxes.isValid()) mustSee.push_back(shape.boxes);
    std::vector<QRect> face = mustSee;
    if (!shape.eachCaption.empty()) face.insert(face.end(), shape.eachCaption.begin(), shape.eachCaption.end());
    else if (shape.face.isValid()) face.push_back(shape.face);
    // (A window without boxes keeps the help beside it.)
    const bool boxes = shape.boxes.isValid();
    const QSize readable = QSize(kHelpMinimumWidth, kHelpMinimumHeight).boundedTo(size);
    if (boxes)
        if (const std::optional<QRect> p = mostOfHelpClearOf(avail, asker, face, size, readable)) return *p;
    if (const std::optional<QRect> p = placeBesideArea(avail, shape, shape.boxes, size, underMenu)) return *p;
    if (boxes)
        if (const std::optional<QRect> p = mostOfHelpClearOf(avail, asker, mustSee, size, readable)) return *p;
    // No room over the window clear of what the user must see and press:
    // beside the window still, over the window under it, narrowed further;
    // else smaller still, clear of its boxes and buttons.
    if (const std::optional<QRect> p = besideNarrowed(kHelpNarrowestWidth)) return *p;
    if (boxes)
        if (const std::optional<QRect> p = mostOfHelpClearOf(
                avail, asker, mustSee, size, QSize(kHelpNarrowestWidth, kHelpLowestHeight).boundedTo(size)))
            return *p;
    // No room anywhere: at the screen's edge on the side with more room,
    // under the window's menu bar, ending above its buttons.
    const int x = rightOfWindow >= leftOfWindow ? avail.right() + 1 - size.width() : avail.left();
    const int height = std::min({size.height(), avail.bottom() + 1 - underMenu,
                                 std::max(kHelpMinimumHeight, buttonsTop - 4 - underMenu)});
    return QRect(QPoint(x, underMenu), QSize(size.width(), height));
}

QRect helpFramePlaceBeside(const QWidget& asker, const QRect& avail, QSize size) {
    HelpAsker shape;
    shape.frame = windowFrame(asker);
    shape.boxes = helpEntryBoxes(asker);
    shape.face = helpEntryFace(asker);
    shape.buttonsTop = buttonsTop(asker);
    shape.menuBottom = menuBottom(asker);
    shape.controls = helpControls(asker);
    shape.eachBox = entryBoxes(asker);
    shape.eachCaption = captionsAndTabs(asker);
    return helpFramePlace(avail, shape, size);
}

QRect placeHelpBeside(QWidget& help, const QWidget& asker) {
    QScreen* screen = asker.screen();
    if (!screen) return QRect();
    const QMargins frame = helpFrameMargins(help, asker);
    const QSize frameSize(frame.left() + frame.right(), frame.top() + frame.bottom());
    const auto* h = qobject_cast<const HelpWindow*>(&help);
    const QSize size = h && h->fullSize.isValid() ? h->fullSize : help.size();
    const QRect place = helpFramePlaceBeside(asker, screen->availableGeometry(), size + frameSize);
    // The client area inside that frame: the window system adds the frame
    // around it, also for a window it has not yet framed.
    help.setGeometry(place.marginsRemoved(frame));
    return place;
}

namespace {

// Places the help again while the window it was placed for moves, changes
// its size or shows another page (a busy window manager may still be placing
// or framing it when F1 comes), till the user moves it: once the user has
// moved it, or the help or that window is hidden, it follows no more.
//
// A frame the window manager gives the help elsewhere than it was placed is
// its own doing (a window manager framing the help late, or mapping it again
// under a new owner, may put the frame where the client area was asked, and
// may do so again after the help was placed back), and the help is placed
// again each time, however late and however often that comes; only a move
// the user makes is kept. The two are told apart by what the user does: to
// move or size a window by its frame,
// the window manager takes the keyboard (the help, which a press on its frame
// made the active window, loses the keyboard to that grab) and moves the frame
// as the user lets go. A popup of the program's own that takes the keyboard
// is no such grab.
class FollowAsker : public QObject, public QAbstractNativeEventFilter {
public:
    FollowAsker(HelpWindow* help, QWidget* asker, const QRect& frame)
        : QObject(asker), m_help(help), m_helpObject(help), m_asker(asker), m_frame(frame) {
        m_placed = help->geometry();
        asker->installEventFilter(this);
        help->installEventFilter(this);
        // Its menu bar may come to its size only after F1.
        for (QMenuBar* m : asker->findChildren<QMenuBar*>())
            if (m->window() == asker) m->installEventFilter(this);
        // Another of its pages shown: placed for what that page shows.
        for (const ctlTabCombo* t : asker->findChildren<ctlTabCombo*>())
            if (t->window() == asker)
                for (int i = 0; i < t->pageCount(); ++i)
                    if (QWidget* page = asker->findChild<QWidget*>(t->pageControlName(i))) page->installEventFilter(this);
        if (QGuiApplication::platformName() == QLatin1String("xcb")) qApp->installNativeEventFilter(this);
        settleSoon();
    }
    ~FollowAsker() override {
        if (m_help) m_help->removeEventFilter(this);
    }
    bool eventFilter(QObject* o, QEvent* e) override {
        const QEvent::Type type = e->type();
        if (type != QEvent::Move && type != QEvent::Resize && type != QEvent::Show && type != QEvent::Hide)
            return false;
        // By address: the help may be in its destructor, no longer a help window.
        if (o == m_helpObject) {
            if (type != QEvent::Hide) settleSoon();
        } else if (type == QEvent::Hide) {
            if (o == m_asker) deleteLater();
        } else {
            QTimer::singleShot(0, this, [this] { follow(); });
        }
        return false;
    }
    // The window manager's grab of the keyboard from the help; and its
    // framing of the help, which the platform learns of without an event of
    // the help's (the frame's extents may come after the help's last move).
    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) override {
        if (eventType != "xcb_generic_event_t" || !m_help) return false;
        const auto id = static_cast<xcb_window_t>(m_help->internalWinId());
        const auto* e = static_cast<const xcb_generic_event_t*>(message);
        switch (e->response_type & 0x7f) {
        case XCB_FOCUS_OUT: {
            const auto* f = static_cast<const xcb_focus_out_event_t*>(message);
            if (f->mode == XCB_NOTIFY_MODE_GRAB && f->event == id && !QApplication::activePopupWidget())
                m_userHolds = true;
            break;
        }
        case XCB_PROPERTY_NOTIFY:
            if (static_cast<const xcb_property_notify_event_t*>(message)->window == id) settleSoon();
            break;
        case XCB_REPARENT_NOTIFY:
            if (static_cast<const xcb_reparent_notify_event_t*>(message)->window == id) settleSoon();
            break;
        default:
            break;
        }
        return false;
    }
private:
    void settleSoon() {
        if (m_settleDue) return;
        m_settleDue = true;
        QTimer::singleShot(0, this, [this] {
            m_settleDue = false;
            settle();
        });
    }
    // The help as the window manager framed it, against the frame it was
    // placed in.
    void settle() {
        if (!m_help || !m_asker || !m_help->isVisible()) return;
        const QRect framed = windowFrame(*m_help);
        if (framed == m_help->geometry() || framed == m_frame) return;   // not framed yet, or where placed
        if (m_userHolds) {
            deleteLater();   // moved by the user
            return;
        }
        m_help->setGeometry(m_frame.marginsRemoved(helpFrameMargins(*m_help, *m_asker)));
        m_placed = m_help->geometry();
    }
    void follow() {
        if (!m_help || !m_asker || !m_help->isVisible() || askingWindow(m_help) != m_asker ||
            (m_userHolds && m_help->geometry() != m_placed)) {
            deleteLater();
            return;
        }
        m_frame = placeHelpBeside(*m_help, *m_asker);
        m_placed = m_help->geometry();
        settleSoon();
    }
    QPointer<HelpWindow> m_help;
    const QObject* m_helpObject;
    QPointer<QWidget> m_asker;
    QRect m_frame;    // where the help's frame was placed
    QRect m_placed;   // the help's client area as placed
    bool m_settleDue = false;
    // The window manager took the keyboard from the help for the user (a move
    // or a change of size by its frame): a move from here on is the user's.
    bool m_userHolds = false;
};

void bringForward(HelpWindow* w) {
    attachToModalWindow(w);
    // Placed for the window that asked, each time it asks (a help left up by
    // a window that has closed is not left over the next one's boxes).
    if (QWidget* asker = askingWindow(w)) {
        const QRect frame = placeHelpBeside(*w, *asker);
        static QPointer<FollowAsker> following;
        delete following.data();
        following = new FollowAsker(w, asker, frame);
    }
    w->show();
    w->raise();
    if (!ui::MsgBoxScript::headless()) w->activateWindow();
}

// The keywords a page lists in <meta name="keywords" content="a; b">.
QStringList pageKeywords(const QString& file) {
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly)) return {};
    const QString html = QString::fromUtf8(f.readAll());
    static const QRegularExpression meta(
        QStringLiteral("<meta\\s+name\\s*=\\s*\"keywords\"\\s+content\\s*=\\s*\"([^\"]*)\""),
        QRegularExpression::CaseInsensitiveOption);
    QStringList out;
    auto it = meta.globalMatch(html);
    while (it.hasNext()) {
        for (const QString& k : it.next().captured(1).split(QLatin1Char(';')))
            if (!k.trimmed().isEmpty()) out << k.trimmed();
    }
    return out;
}

}  // namespace

HelpWindow::HelpWindow(const QString& windowName, QWidget* parent)
    : QWidget(parent, Qt::Window), m_name(windowName) {
    setObjectName(windowName.isEmpty() ? QStringLiteral("frmHelp")
                                       : QStringLiteral("frmHelp_") + windowName);
    setWindowTitle(ui::programTitle() + QStringLiteral(" Help"));
    resize(windowName.isEmpty() ? QSize(640, 520) : QSize(520, 440));
    fullSize = size();

    lblNote = new QLabel(this);
    lblNote->setObjectName(QStringLiteral("lblNote"));
    lblNote->setWordWrap(true);
    lblNote->hide();
    browser = new QTextBrowser(this);
    browser->setObjectName(QStringLiteral("browser"));
    browser->setOpenLinks(true);
    browser->setOpenExternalLinks(false);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->addWidget(lblNote);
    layout->addWidget(browser, 1);

    connect(browser, &QTextBrowser::sourceChanged, this, [this] {
        const QString title = browser->documentTitle();
        setWindowTitle(title.isEmpty() ? ui::programTitle() + QStringLiteral(" Help") : title);
    });
}

void HelpWindow::showPage(const QString& file) {
    lblNote->clear();
    lblNote->hide();
    browser->setSource(QUrl::fromLocalFile(QFileInfo(file).absoluteFilePath()));
    m_hasPage = true;
}

void HelpWindow::showProblem(const QString& text, const QString& contentsFile) {
    if (!contentsFile.isEmpty() && QFileInfo::exists(contentsFile)) {
        browser->setSource(QUrl::fromLocalFile(QFileInfo(contentsFile).absoluteFilePath()));
        m_hasPage = true;
    } else {
        browser->clear();
        m_hasPage = false;
    }
    lblNote->setText(text);
    lblNote->show();
}

void HelpWindow::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        event->accept();
        close();
        return;
    }
    QWidget::keyPressEvent(event);
}

bool HelpWindow::event(QEvent* event) {
    const bool handled = QWidget::event(event);
    if (event->type() == QEvent::WindowBlocked) lendToActiveModal(this);
    return handled;
}

QString HelpWindow::currentPage() const {
    if (!m_hasPage) return QString();
    const QUrl url = browser->source();
    return url.isLocalFile() ? url.toLocalFile() : QString();
}

HelpWindow* findHelpWindow(const QString& windowName) {
    auto it = helpWindows().find(windowName);
    return it == helpWindows().end() ? nullptr : it->data();
}

bool WinHelp(const QString& path, int command, std::int32_t data, const QString& keyword) {
    QString file = path;
    QString windowName;
    const int gt = path.lastIndexOf(QLatin1Char('>'));
    if (gt >= 0) {
        file = path.left(gt);
        windowName = path.mid(gt + 1);
    }
    HelpWindow* w = helpWindow(windowName);
    bringForward(w);

    const QFileInfo info(file);
    if (file.isEmpty() || !info.isFile()) {
        w->showProblem(QStringLiteral("Cannot find the help file \"%1\".").arg(file));
        return false;
    }
    const QDir folder = info.absoluteDir();

    if (command == HELP_CONTEXT) {
        const QString page = folder.filePath(QStringLiteral("topic-%1.html").arg(data));
        if (!QFileInfo::exists(page)) {
            w->showProblem(QStringLiteral("Help topic %1 does not exist in this help file.").arg(data),
                           info.absoluteFilePath());
            return false;
        }
        w->showPage(page);
        return true;
    }
    if (command == HELP_KEY) {
        // The contents page first, then the topic pages in file-name order.
        QStringList pages{info.absoluteFilePath()};
        for (const QString& name : folder.entryList({QStringLiteral("*.html")}, QDir::Files, QDir::Name)) {
            const QString p = folder.filePath(name);
            if (p != info.absoluteFilePath()) pages << p;
        }
        for (const QString& p : pages) {
            for (const QString& k : pageKeywords(p)) {
                if (k.compare(keyword.trimmed(), Qt::CaseInsensitive) == 0) {
                    w->showPage(p);
                    return true;
                }
            }
        }
        w->showProblem(QStringLiteral("No help topic is found for the keyword \"%1\".").arg(keyword),
                       info.absoluteFilePath());
        return false;
    }
    w->showPage(info.absoluteFilePath());
    return true;
}

QString SetHelpStrings(int helpFileNumber) {
    return guardedValue<QString>(
        QStringLiteral("modWinHelp"), QStringLiteral("SetHelpStrings"),
        [&]() -> QString {
            if (helpFileNumber != 1) return QString();
            return QDir(childIgnoringCase(programFolder(), QStringLiteral("Help")))
                .filePath(QStringLiteral("index.html"));
        },
        QString());
}

void ShowHelpKeyword(int helpFileNumber, const QString& keyword) {
    guarded(QStringLiteral("modWinHelp"), QStringLiteral("ShowHelpKeyword"),
            [&] { WinHelp(SetHelpStrings(helpFileNumber), HELP_KEY, 0, keyword); });
}

void ShowHelpSecondary(int helpFileNumber, std::int32_t topic) {
    guarded(QStringLiteral("modWinHelp"), QStringLiteral("ShowHelpSecondary"), [&] {
        WinHelp(SetHelpStrings(helpFileNumber) + QStringLiteral(">Second"), HELP_CONTEXT, topic);
    });
}

}  // namespace pd
