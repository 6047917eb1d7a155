#pragma once
// Help access: the program's help is a folder of HTML pages under the program
// folder's Help/ (index.html is the contents; topic-<n>.html is the topic with
// context number n; a page's <meta name="keywords"> lists the keywords that
// find it, separated by ";"). The help viewer shows them in its own windows,
// which stay open beside the program.

#include <QMargins>
#include <QPointer>
#include <QRect>
#include <QString>
#include <QWidget>
#include <cstdint>
#include <vector>

class QKeyEvent;
class QLabel;
class QTextBrowser;

namespace pd {

// Help commands of the viewer.
constexpr int HELP_CONTEXT = 1;
constexpr int HELP_KEY = 0x0101;

// The full path of help file number n: for 1 the program folder's
// "Help/index.html"; for any other number the empty text.
QString SetHelpStrings(int helpFileNumber);
// Opens the help file at the topic found by the keyword (main help window).
void ShowHelpKeyword(int helpFileNumber, const QString& keyword);
// Opens the topic with that context number in the help file's secondary
// window "Second".
void ShowHelpSecondary(int helpFileNumber, std::int32_t topic);

// The help viewer. path is a help file path, optionally followed by ">" and a
// window name ("Second"); command is HELP_CONTEXT (data: the topic number) or
// HELP_KEY (keyword: the keyword). Problems (no file, no such topic or
// keyword) are reported inside the help window. Returns true when a page
// was found.
bool WinHelp(const QString& path, int command, std::int32_t data, const QString& keyword = QString());
// Moves and sizes a help window, frame included, beside the window that
// asked, on its screen: to its right or left when there is room, narrowed to
// the room there (at least kHelpMinimumWidth wide); else over it beside the
// boxes the asking window lays out with their captions and its page tabs,
// else beside its boxes alone (narrowed to the room there), or below or above
// them (at least kHelpMinimumHeight high), covering none of its buttons and
// its record bar; else beside the window, over the window under it, narrowed
// to the room there (at least kHelpNarrowestWidth wide); else where it covers
// none of its boxes and buttons, smaller still; else at the screen's edge on
// the side with more room, ending above the asking window's lowest buttons.
// Over the asking window it never covers its title bar or menu bar. The
// frame it was placed in.
QRect placeHelpBeside(QWidget& help, const QWidget& asker);
// Where placeHelpBeside puts a help window's frame of that size beside the
// asking window on a screen whose free area is avail.
QRect helpFramePlaceBeside(const QWidget& asker, const QRect& avail, QSize size);
// The boxes the asking window lays out for entries, in screen coordinates (an
// empty rectangle when it shows none): visible editable boxes, check boxes
// and option buttons that take the focus, enabled or not (a form with no rows
// shows them greyed); a read-only box (a record bar's "1 of 3") is none.
QRect helpEntryBoxes(const QWidget& asker);
// Those boxes with the captions of its lines and the tabs of its pages.
QRect helpEntryFace(const QWidget& asker);
// The asking window's buttons and its record bar (the navigator's "n of m"),
// each in screen coordinates: what the user must press or read beside its help.
std::vector<QRect> helpControls(const QWidget& asker);
constexpr int kHelpMinimumWidth = 320;
// Beside the window, where nothing leaves room over it, the help may be
// narrower still, down to this.
constexpr int kHelpNarrowestWidth = 100;
constexpr int kHelpMinimumHeight = 200;
// Where nothing else leaves the asking window's boxes and buttons free, the
// help may be shorter still, down to this.
constexpr int kHelpLowestHeight = 100;
// A top-level window's frame, title bar and borders included, in screen
// coordinates. The platform measures a frame once, and a frame measured while
// the window manager is still building it (a busy desktop) is a point at the
// window's corner that stays so; the widget takes a frame in only as the
// window moves or changes its size, so a frame the window manager names after
// the window's last move is none to it. Such a frame is read again from what
// the window manager says of it (its frame extents), else it is the window's
// own geometry.
QRect windowFrame(const QWidget& window);
// The frame the window system puts around the help window: its own once it is
// framed, else that of the asking window.
QMargins helpFrameMargins(const QWidget& help, const QWidget& asker);
// The asking window as help placement sees it, in screen coordinates.
struct HelpAsker {
    QRect frame;          // its frame
    QRect boxes;          // the boxes it lays out for entries (may be empty)
    int buttonsTop = 0;   // the top of its lowest buttons
    int menuBottom = 0;   // the bottom of its title bar and menu bar
    QRect face;           // its boxes with their captions and its tabs (empty: its boxes)
    std::vector<QRect> controls;   // its buttons and its record bar
    // Each of its boxes, and each of its captions and tabs (none: boxes and
    // face stand for them).
    std::vector<QRect> eachBox;
    std::vector<QRect> eachCaption;
};
// Where the help window's frame goes: avail the screen's free area, size the
// help window's size with its frame. Placed over the asking window beside its
// boxes, it leaves the window's title bar and menu bar in view. Where neither
// the area of the boxes with their captions and tabs nor that of the boxes
// leaves room, it goes where it meets none of them one by one; and where the
// screen has no room for a readable help beside the window or clear of its
// boxes, it goes, narrower or lower than readable (at least
// kHelpNarrowestWidth by kHelpLowestHeight), where it covers none of its boxes
// and buttons: over the window between them, or over the part of the screen
// the window leaves free.
QRect helpFramePlace(const QRect& avail, const HelpAsker& asker, QSize size);

// A window that shows its help beside it (an entry form, modal over the main
// window) stands as a transient of the program's window group instead of the
// window under it: a window manager that raises a modal window by raising
// its owner would otherwise drop that window's own transients, its help, under
// it; so the window manager keeps its help in front of it, and any dialog or
// message box over it in front of the help. As the window manager does not
// carry such a window along when it raises the main window (or a form under a
// window nested in it), the program raises them again, bottom first, at each
// change of the active window: the order stays main window, form(s), help,
// dialog. Called as the window is shown (its showEvent), before it is mapped.
void standForOwnHelp(QWidget& window);

// One help window per window name ("" is the main help window).
class HelpWindow : public QWidget {
    Q_OBJECT
public:
    explicit HelpWindow(const QString& windowName, QWidget* parent = nullptr);
    QString windowName() const { return m_name; }
    QTextBrowser* browser = nullptr;
    QLabel* lblNote = nullptr;        // the viewer's own messages
    void showPage(const QString& file);
    void showProblem(const QString& text, const QString& contentsFile = QString());
    QString currentPage() const;      // absolute path of the page shown, or ""
    // The size it is placed from each time it is placed: the one it opened
    // with (a place narrowed for one window is not kept for the next).
    QSize fullSize;
    // The window it stands over on the desktop (mapped as its transient), or
    // null when it stands on its own.
    QPointer<QWidget> owner;
protected:
    // Escape closes the help window, as it closes a dialog.
    void keyPressEvent(QKeyEvent* event) override;
    // A modal window that comes up over the one it stands over does not
    // block it.
    bool event(QEvent* event) override;
private:
    QString m_name;
    bool m_hasPage = false;
};

// The open help window of that name, or null.
HelpWindow* findHelpWindow(const QString& windowName);

}  // namespace pd
