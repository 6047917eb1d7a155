#include "platform/ui/MsgBox.h"

#include "platform/files/CheckedFile.h"
#include "platform/ui/EventLoops.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCloseEvent>
#include <QCursor>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMessageBox>
#include <QMutex>
#include <QMutexLocker>
#include <QPointer>
#include <QShowEvent>
#include <QThread>
#include <QWindow>

#include <algorithm>
#include <atomic>
#include <memory>
#include <utility>

namespace pd::ui {

namespace {

struct ScriptState {
    QMutex mutex;
    std::deque<Answer> queue;
    std::vector<ShownBox> shown;
    std::function<void(const ShownBox&)> whenShown;
    std::function<void(const ShownBox&)> keeper;   // kept through clear()
    bool headless = false;
    bool onScreen = false;
    bool unattended = false;
};

ScriptState& state() {
    static ScriptState s;
    return s;
}

// Nobody-there as a signal handler notes it, before setUnattended follows.
std::atomic<bool> gUnattendedNoted{false};
static_assert(std::atomic<bool>::is_always_lock_free, "set from a signal handler");

// The buttons of a button set, left to right.
std::vector<Answer> buttonsOf(int style) {
    switch (style & 7) {
    case mb::OKCancel: return {Answer::OK, Answer::Cancel};
    case mb::AbortRetryIgnore: return {Answer::Abort, Answer::Retry, Answer::Ignore};
    case mb::YesNoCancel: return {Answer::Yes, Answer::No, Answer::Cancel};
    case mb::YesNo: return {Answer::Yes, Answer::No};
    case mb::RetryCancel: return {Answer::Retry, Answer::Cancel};
    default: return {Answer::OK};
    }
}

QMessageBox::StandardButton standardButtonOf(Answer a) {
    switch (a) {
    case Answer::OK: return QMessageBox::Ok;
    case Answer::Cancel: return QMessageBox::Cancel;
    case Answer::Abort: return QMessageBox::Abort;
    case Answer::Retry: return QMessageBox::Retry;
    case Answer::Ignore: return QMessageBox::Ignore;
    case Answer::Yes: return QMessageBox::Yes;
    case Answer::No: return QMessageBox::No;
    }
    return QMessageBox::Ok;
}

bool answerOf(int standardButton, Answer* out) {
    switch (standardButton) {
    case QMessageBox::Ok: *out = Answer::OK; return true;
    case QMessageBox::Cancel: *out = Answer::Cancel; return true;
    case QMessageBox::Abort: *out = Answer::Abort; return true;
    case QMessageBox::Retry: *out = Answer::Retry; return true;
    case QMessageBox::Ignore: *out = Answer::Ignore; return true;
    case QMessageBox::Yes: *out = Answer::Yes; return true;
    case QMessageBox::No: *out = Answer::No; return true;
    default: return false;
    }
}

// A box that can be dismissed with Escape or its close button only when it
// has a Cancel button (or only an OK button), as the classic boxes behave;
// otherwise one of its buttons must be chosen. A box with an Ignore button
// (the error report) is the exception: a close button that the window system
// shows anyway closes it as Ignore, while Escape still does nothing.
class ClassicMessageBox : public QMessageBox {
public:
    ClassicMessageBox(bool escapable, int style, QWidget* parent)
        : QMessageBox(parent), m_escapable(escapable), m_style(style) {}

    int style() const { return m_style; }
    // Let go without an answer: the work that asked is abandoned.
    void abandon() {
        m_abandoned = true;
        done(0);
    }
    bool abandoned() const { return m_abandoned; }
    // Runs once the box has its size and before its window is mapped, so that
    // a window manager takes the place it is given as the program's own.
    void placeWhenShown(std::function<void(QWidget&)> place) { m_place = std::move(place); }

protected:
    void showEvent(QShowEvent* e) override {
        QMessageBox::showEvent(e);
        if (m_place) std::exchange(m_place, {})(*this);
    }
    void keyPressEvent(QKeyEvent* e) override {
        if (!m_escapable && e->key() == Qt::Key_Escape) {
            e->accept();
            return;
        }
        QMessageBox::keyPressEvent(e);
    }
    void closeEvent(QCloseEvent* e) override {
        if (!m_escapable && !clickedButton()) {
            if (QAbstractButton* ignore = button(QMessageBox::Ignore)) {
                e->ignore();
                ignore->click();   // answers Ignore and closes the box
                return;
            }
            e->ignore();
            return;
        }
        QMessageBox::closeEvent(e);
    }

private:
    bool m_escapable;
    int m_style;
    bool m_abandoned = false;
    std::function<void(QWidget&)> m_place;
};

// One entry per open "on": whether it set an override cursor.
std::vector<bool> hourglassStack;

bool onGuiThread() {
    auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance());
    return app && QThread::currentThread() == app->thread();
}

}  // namespace

QString programTitle() { return QStringLiteral("Pellucine - Velmora"); }

Answer defaultAnswer(int style) {
    const auto buttons = buttonsOf(style);
    std::size_t index = 0;
    if (style & mb::DefaultButton3) index = 2;
    else if (style & mb::DefaultButton2) index = 1;
    // A default beyond the last button falls back to the first, as the
    // classic boxes do.
    if (index >= buttons.size()) index = 0;
    return buttons[index];
}

QMessageBox* createMessageBox(const QString& text, int style, const QString& title, QWidget* parent) {
    const auto buttons = buttonsOf(style);
    bool escapable = buttons.size() == 1;
    for (Answer a : buttons)
        if (a == Answer::Cancel) escapable = true;

    auto* box = new ClassicMessageBox(escapable, style, parent);
    box->setWindowTitle(title.isEmpty() ? programTitle() : title);
    box->setText(text);
    box->setTextFormat(Qt::PlainText);
    switch (style & 0x70) {
    case mb::Critical: box->setIcon(QMessageBox::Critical); break;
    case mb::Question: box->setIcon(QMessageBox::Question); break;
    case mb::Exclamation: box->setIcon(QMessageBox::Warning); break;
    case mb::Information: box->setIcon(QMessageBox::Information); break;
    default: box->setIcon(QMessageBox::NoIcon); break;
    }
    for (Answer a : buttons) box->addButton(standardButtonOf(a));
    box->setDefaultButton(standardButtonOf(defaultAnswer(style)));
    if (escapable) {
        for (Answer a : buttons)
            if (a == Answer::Cancel) box->setEscapeButton(QMessageBox::Cancel);
    }
    if (style & mb::SystemModal) box->setWindowFlag(Qt::WindowStaysOnTopHint, true);
    if (!escapable) box->setWindowFlag(Qt::WindowCloseButtonHint, false);
    box->setModal(true);
    return box;
}

void setUnattended(bool on) {
    {
        QMutexLocker lock(&state().mutex);
        state().unattended = on;
    }
    if (!on) gUnattendedNoted.store(false);
    // People answer again: an abandon of the ending is over.
    if (!on) dropAbandon();
}

void noteUnattended() { gUnattendedNoted.store(true); }

bool unattended() {
    if (gUnattendedNoted.load()) return true;
    QMutexLocker lock(&state().mutex);
    return state().unattended;
}

bool unattendedAnswer(int style, Answer* out) {
    const auto buttons = buttonsOf(style);
    if (buttons.size() == 1) {
        *out = buttons.front();
        return true;
    }
    const int declared = style & mb::AbandonMask;
    const auto answer = static_cast<Answer>(declared >> 16);
    if (declared == 0 || declared == mb::AbandonWork ||
        std::find(buttons.begin(), buttons.end(), answer) == buttons.end())
        return false;
    *out = answer;
    return true;
}

bool answerUnattended(QWidget* w) {
    auto* box = dynamic_cast<ClassicMessageBox*>(w);
    if (!box) return false;
    Answer answer;
    QAbstractButton* button = unattendedAnswer(box->style(), &answer) ? buttonFor(*box, answer) : nullptr;
    if (button)
        button->click();
    else
        box->abandon();
    return true;
}

QString siteOf(const char* file, int line) {
    // The compiler names the file as the build gave it (absolute, or
    // relative to the build folder): the site starts at the source tree's
    // own folder.
    QString name = QString::fromUtf8(file);
    const qsizetype src = name.lastIndexOf(QLatin1String("/src/"));
    if (src >= 0) name = name.mid(src + 1);
    return name + QLatin1Char(':') + QString::number(line);
}

Answer msgBox(const QString& text, int style, const QString& title, const char* file, int line) {
    ShownBox box;
    box.site = siteOf(file, line);
    box.text = text;
    box.title = title.isEmpty() ? programTitle() : title;
    box.style = style & ~mb::AbandonMask;
    box.abandons = style & mb::AbandonMask;
    box.overEnabledWindow = opensOverEnabledWindow();
    // Nobody answers: the declared answer, or the work that asked is abandoned.
    const auto unanswered = [&] {
        box.abandoned = !unattendedAnswer(style, &box.answer);
        MsgBoxScript::record(box);
        if (box.abandoned) throw Abandoned();
        return box.answer;
    };

    if (unattended()) return unanswered();

    const bool onScreen = MsgBoxScript::onScreen() && onGuiThread();
    Answer scripted;
    if (!onScreen && MsgBoxScript::take(&scripted)) {
        box.answer = scripted;
        MsgBoxScript::record(box);
        return scripted;
    }
    // Off the window thread no dialog may open: the default button answers.
    if (!onScreen && (MsgBoxScript::headless() || !onGuiThread())) {
        box.answer = defaultAnswer(style);
        MsgBoxScript::record(box);
        return box.answer;
    }

    // A real box takes the normal cursor while it waits for the user.
    std::unique_ptr<QMessageBox> dialog(createMessageBox(text, style, box.title, askingWindow()));
    {
        NormalCursorGuard arrow;
        const CountedLoop waiting(dialog.get());
        dialog->exec();
    }
    if (static_cast<ClassicMessageBox*>(dialog.get())->abandoned()) return unanswered();

    Answer answer = defaultAnswer(style);
    if (QAbstractButton* clicked = dialog->clickedButton()) {
        Answer a;
        if (answerOf(dialog->standardButton(clicked), &a)) answer = a;
    }
    if (onScreen) {
        box.answer = answer;
        MsgBoxScript::record(box);
    }
    return answer;
}

QMessageBox* showNotice(const QString& text, int icon, QWidget* over, std::function<void(QWidget&)> place,
                        const char* file, int line) {
    ShownBox box;
    box.site = siteOf(file, line);
    box.text = text;
    box.title = programTitle();
    box.style = mb::OKOnly | (icon & 0x70);
    box.overEnabledWindow = opensOverEnabledWindow(over);
    box.answer = Answer::OK;
    MsgBoxScript::record(box);
    const bool onScreen = MsgBoxScript::onScreen() && onGuiThread();
    if (unattended() || (!onScreen && (MsgBoxScript::headless() || !onGuiThread()))) return nullptr;
    QMessageBox* dialog = createMessageBox(text, box.style, box.title, over ? over : askingWindow());
    dialog->setWindowModality(Qt::NonModal);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    if (place) static_cast<ClassicMessageBox*>(dialog)->placeWhenShown(std::move(place));
    dialog->show();
    return dialog;
}

bool askRetry(const QString& question) {
    return msgBox(question, mb::RetryCancel | mb::Exclamation | mb::DefaultButton1 | mb::AbandonCancel) == Answer::Retry;
}

QString writeFailureQuestion(const files::FileWriteError& e, WriteTarget target) {
    QString failure = e.message();
    QString nothing = QStringLiteral("Nothing was written; the earlier file is kept. ");
    if (target == WriteTarget::NewFile) {
        // The message begins with the file's name: the whole path in its place.
        const QString name = QFileInfo(e.path()).fileName();
        if (!name.isEmpty() && failure.startsWith(name))
            failure = QDir::toNativeSeparators(QFileInfo(e.path()).absoluteFilePath()) + failure.mid(name.size());
        nothing = QStringLiteral("Nothing was written. ");
    }
    return failure + QStringLiteral("\r\n") + nothing +
           (e.diskFull() ? QStringLiteral("Make room on the disk, then try again?") : QStringLiteral("Try again?"));
}

bool askRetryWrite(const files::FileWriteError& e, WriteTarget target) {
    return askRetry(writeFailureQuestion(e, target));
}

QAbstractButton* buttonFor(QMessageBox& box, Answer answer) { return box.button(standardButtonOf(answer)); }

void MsgBoxScript::push(Answer a) {
    QMutexLocker lock(&state().mutex);
    state().queue.push_back(a);
}

void MsgBoxScript::pushMany(std::initializer_list<Answer> answers) {
    QMutexLocker lock(&state().mutex);
    for (Answer a : answers) state().queue.push_back(a);
}

const std::vector<ShownBox>& MsgBoxScript::shown() { return state().shown; }

void MsgBoxScript::clear() {
    QMutexLocker lock(&state().mutex);
    state().queue.clear();
    state().shown.clear();
    state().whenShown = nullptr;
}

void MsgBoxScript::setWhenShown(std::function<void(const ShownBox&)> act) {
    QMutexLocker lock(&state().mutex);
    state().whenShown = std::move(act);
}

bool MsgBoxScript::headless() {
    {
        QMutexLocker lock(&state().mutex);
        if (state().headless) return true;
    }
    if (!qobject_cast<QApplication*>(QCoreApplication::instance())) return true;
    const QString platform = QGuiApplication::platformName();
    return platform == QLatin1String("offscreen") || platform == QLatin1String("minimal");
}

void MsgBoxScript::setHeadless(bool on) {
    QMutexLocker lock(&state().mutex);
    state().headless = on;
}

bool MsgBoxScript::onScreen() {
    QMutexLocker lock(&state().mutex);
    return state().onScreen;
}

void MsgBoxScript::setOnScreen(bool on) {
    QMutexLocker lock(&state().mutex);
    state().onScreen = on;
}

bool MsgBoxScript::take(Answer* out) {
    QMutexLocker lock(&state().mutex);
    if (state().queue.empty()) return false;
    if (out) *out = state().queue.front();
    state().queue.pop_front();
    return true;
}

void MsgBoxScript::record(const ShownBox& box) {
    std::function<void(const ShownBox&)> act, keep;
    {
        QMutexLocker lock(&state().mutex);
        state().shown.push_back(box);
        act = state().whenShown;
        keep = state().keeper;
    }
    if (keep) keep(box);
    if (act) act(box);
}

void MsgBoxScript::setKeeper(std::function<void(const ShownBox&)> keep) {
    QMutexLocker lock(&state().mutex);
    state().keeper = std::move(keep);
}

QWidget* askingWindow() {
    if (!qobject_cast<QApplication*>(QCoreApplication::instance()) || !onGuiThread()) return nullptr;
    // The active window lags behind a modal window that is opening (the
    // window manager activates it a moment later): the modal one asks.
    if (QWidget* modal = QApplication::activeModalWidget()) return modal->window();
    return QApplication::activeWindow();
}

namespace {

// Gives a dialog without a parent the asking window to stand over as it is
// shown (before the window system maps it, which reads it then).
class OverAskingWindow : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject* o, QEvent* e) override {
        if (e->type() != QEvent::Show || !o->isWidgetType()) return false;
        auto* w = static_cast<QWidget*>(o);
        if (!w->isWindow() || w->parentWidget() || w->windowType() != Qt::Dialog) return false;
        QWindow* handle = w->windowHandle();
        if (!handle || handle->transientParent()) return false;
        // Only while a modal window is up (an entry form, raised over the
        // program's group): with none, the dialog stands with the group as
        // a window of its own.
        if (!QApplication::activeModalWidget()) return false;
        QWidget* asker = askingWindow();
        if (!asker || asker == w || !asker->windowHandle()) return false;
        handle->setTransientParent(asker->windowHandle());
        return false;
    }
};

}  // namespace

void standDialogsOverAskingWindow() {
    static QPointer<QCoreApplication> watching;
    auto* app = qobject_cast<QApplication*>(QCoreApplication::instance());
    if (!app || watching == app) return;
    watching = app;
    app->installEventFilter(new OverAskingWindow(app));
}

bool opensOverEnabledWindow(const QWidget* parent) {
    if (!parent) {
        if (!qobject_cast<QApplication*>(QCoreApplication::instance()) || !onGuiThread()) return true;
        parent = askingWindow();
    }
    return !parent || parent->window()->isEnabled();
}

NormalCursorGuard::NormalCursorGuard() {
    m_set = onGuiThread() && QGuiApplication::overrideCursor() != nullptr;
    if (m_set) QGuiApplication::setOverrideCursor(Qt::ArrowCursor);
}

NormalCursorGuard::~NormalCursorGuard() {
    if (m_set) QGuiApplication::restoreOverrideCursor();
}

void setHourglass(bool on) {
    // Calls nest: the wait cursor stays until every "on" has had its "off".
    if (on) {
        const bool apply = onGuiThread();
        if (apply) QGuiApplication::setOverrideCursor(Qt::WaitCursor);
        hourglassStack.push_back(apply);
        return;
    }
    if (hourglassStack.empty()) return;
    const bool applied = hourglassStack.back();
    hourglassStack.pop_back();
    // Restore only what was set; an "on" made before the application existed
    // (or off its thread) has nothing to restore.
    if (applied && onGuiThread()) QGuiApplication::restoreOverrideCursor();
}

}  // namespace pd::ui
