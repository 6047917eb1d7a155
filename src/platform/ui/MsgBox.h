#pragma once
// Message boxes with the classic style flags and answers. Every box the program
// shows goes through here, so tests (and batch runs) can answer boxes without a
// person: answers queued with MsgBoxScript are taken in order, and with no
// script and no display the default button answers.

#include "platform/runtime/AbandonedWork.h"

#include <QString>
#include <QStringList>
#include <deque>
#include <stdexcept>
#include <functional>
#include <vector>

class QAbstractButton;
class QMessageBox;
class QWidget;

namespace pd::files {
class FileWriteError;
}

namespace pd::ui {

namespace mb {
// Buttons.
constexpr int OKOnly = 0, OKCancel = 1, AbortRetryIgnore = 2, YesNoCancel = 3, YesNo = 4,
              RetryCancel = 5;
// Icons.
constexpr int Critical = 16, Question = 32, Exclamation = 48, Information = 64;
// Default button.
constexpr int DefaultButton1 = 0, DefaultButton2 = 256, DefaultButton3 = 512;
// Topmost over every window.
constexpr int SystemModal = 4096;
// What a question says about itself: which of its answers abandons the work
// it guards, the answer given when nobody is there to choose (a shutdown).
// Every box with more than one button declares one.
constexpr int AbandonOK = 1 << 16, AbandonCancel = 2 << 16, AbandonIgnore = 5 << 16, AbandonYes = 6 << 16,
              AbandonNo = 7 << 16;
// Every answer starts something (a choice of data): nobody's answer abandons
// the work that asked instead, through ui::Abandoned.
constexpr int AbandonWork = 15 << 16;
constexpr int AbandonMask = 15 << 16;
}  // namespace mb

enum class Answer { OK = 1, Cancel = 2, Abort = 3, Retry = 4, Ignore = 5, Yes = 6, No = 7 };

// Thrown where a question that nobody is there to answer guards work that
// every answer would start: the work ends with nothing of it kept (its
// transaction undone). guarded() ends its procedure on it without a report;
// until then no write step goes on (platform/runtime/AbandonedWork.h).
using Abandoned = AbandonedWork;

struct ShownBox {
    QString text;
    QString title;
    int style = 0;              // without the declaration of what abandons it
    int abandons = 0;           // that declaration (mb::Abandon...), 0 for none
    Answer answer = Answer::OK;
    bool abandoned = false;     // nobody answered: the work that asked was abandoned
    // The call that showed it, "src/<folder>/<file>.cpp:<line>": a question
    // is known by where it is asked, whatever its text and style hold.
    QString site;
    // Whether the window the box opens over was enabled (or there was none):
    // a box must never wait over a window that its own code has disabled.
    bool overEnabledWindow = true;
};

// The window that asks for a window the program opens now (a message box, a
// report's preview, a dialog), which that window stands over: the modal
// window up, which blocks every window under it (an entry form, also one
// still opening and not yet active, a window nested in it, a dialog over
// it), else the active window; null when there is none, or off the window
// thread.
QWidget* askingWindow();

// From now on each dialog the program shows without a parent (a status
// window, a window of its own kind) stands over the asking window as it is
// shown, as one made with that window as its parent does; without that the
// window system stacks it with the program's group, under an entry form
// raised over the group. Once per application; windows made with a parent,
// or given a window to stand over, keep theirs.
void standDialogsOverAskingWindow();

// Whether a window of its own opened now over parent (the asking window when
// parent is null) opens over an enabled window, or over none.
bool opensOverEnabledWindow(const QWidget* parent = nullptr);

// The answer a box gives when no one presses a button: its default button.
Answer defaultAnswer(int style);

// Shows a box (or answers it from the script). The title defaults to the
// program title; file and line are where it is asked (ShownBox::site).
Answer msgBox(const QString& text, int style = mb::OKOnly, const QString& title = QString(),
              const char* file = __builtin_FILE(), int line = __builtin_LINE());
// Shows a box with a lone OK button that waits for nobody: the call returns
// at once and the work that showed it goes on (an upload keeps moving) while
// the box stands over the window over (the asking window when null) until
// its OK closes it. Recorded as msgBox records a box; shown only where
// msgBox would open a dialog. place, when given, puts the box where it is to
// stand once it has its size and before it is on screen. The box, or null
// where none opened.
QMessageBox* showNotice(const QString& text, int icon = mb::Information, QWidget* over = nullptr,
                        std::function<void(QWidget&)> place = {}, const char* file = __builtin_FILE(),
                        int line = __builtin_LINE());
// The site of a call as ShownBox names it.
QString siteOf(const char* file, int line);

// The box of an expected condition the user can mend (a busy database, a full
// disk): the question with Retry and Cancel, Retry the default. True for Retry.
bool askRetry(const QString& question);

// The box of a file that could not be written: the checked writer's message
// (naming the file), that nothing was written and the earlier file is kept,
// and whether to write it again (askRetry). True for Retry. A write that was
// to make a new file, whose name no file held, names it with its folder
// (the person did not choose where it goes) and keeps no earlier file.
enum class WriteTarget { Replaces, NewFile };
QString writeFailureQuestion(const files::FileWriteError& e, WriteTarget target = WriteTarget::Replaces);
bool askRetryWrite(const files::FileWriteError& e, WriteTarget target = WriteTarget::Replaces);

// The program title used as the caption of message boxes.
QString programTitle();

// Nobody is there to answer (the program ends on a shutdown): from now on
// every box answers at once, without showing, and is recorded. A box with
// one button gives it; a question gives the answer it declares abandons its
// work (mb::Abandon...); a question whose every answer starts work, or that
// declares nothing, abandons the work that asked (throws Abandoned).
void setUnattended(bool on);
bool unattended();
// What a signal handler may do of setUnattended(true): unattended() is true
// from here on, before the event loop reads the signal and sets it (a box
// that work meeting the signal asks meanwhile does not show). Safe in a
// signal handler; setUnattended(false) ends it too.
void noteUnattended();
// The unattended answer of a style; false where the work is abandoned instead.
bool unattendedAnswer(int style, Answer* out);
// Lets a box that msgBox shows go as nobody there would answer it: presses
// its unattended answer, or closes it so that msgBox abandons the work;
// false when the widget is no such box.
bool answerUnattended(QWidget* box);

// Builds the dialog msgBox shows for a style (icon, buttons, default button,
// topmost for SystemModal, modal); the caller owns it. Escape and the close
// button answer only a box with a Cancel button or a lone OK button.
QMessageBox* createMessageBox(const QString& text, int style, const QString& title,
                              QWidget* parent = nullptr);

// The button of a box made by createMessageBox that gives the answer; null
// when the box has none.
QAbstractButton* buttonFor(QMessageBox& box, Answer answer);

class MsgBoxScript {
public:
    // Queue answers for the next boxes, in order.
    static void push(Answer a);
    static void pushMany(std::initializer_list<Answer> answers);
    // Every box shown since the last clear, with the answer it gave.
    static const std::vector<ShownBox>& shown();
    static void clear();   // empties the queue and the record, and drops whenShown
    // Runs act for every box recorded from now on, as if done while the box
    // waited for its answer (the world changing before the user answers).
    static void setWhenShown(std::function<void(const ShownBox&)> act);
    // True when no box may open a real dialog (tests, offscreen platform).
    static bool headless();
    static void setHeadless(bool on);
    // On: every box opens as a modal window, also where headless() holds,
    // and waits until a button of it is pressed (by whoever plays the user);
    // queued answers stay for that player to take. Each box is recorded with
    // the answer it was given.
    static bool onScreen();
    static void setOnScreen(bool on);
    // Next scripted answer, if any.
    static bool take(Answer* out);
    static void record(const ShownBox& box);
    // Runs keep for every box recorded from now on, clear() or not: a record
    // of every box a whole run showed (null: none).
    static void setKeeper(std::function<void(const ShownBox&)> keep);
};

// Hourglass: application-wide wait cursor, restored on scope exit.
void setHourglass(bool on);
class HourglassGuard {
public:
    HourglassGuard() { setHourglass(true); }
    ~HourglassGuard() { setHourglass(false); }
};

// While a window of its own waits for the user (a box, a file dialog, the
// status window) the pointer is the normal arrow, even under an hourglass;
// the hourglass comes back when the guard ends.
class NormalCursorGuard {
public:
    NormalCursorGuard();
    ~NormalCursorGuard();
    NormalCursorGuard(const NormalCursorGuard&) = delete;
    NormalCursorGuard& operator=(const NormalCursorGuard&) = delete;

private:
    bool m_set = false;
};

}  // namespace pd::ui
