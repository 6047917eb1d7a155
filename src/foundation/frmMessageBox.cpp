/*
 * Puts a question to the user in a window with four answer buttons and returns the press as a
 * numeric code. MessageBox is the way in: it throws when nobody can answer, takes a queued answer
 * when there is no display, and otherwise builds a new frmMessageBox and reads its result. The
 * window keeps the code together with a pressed flag, which tells a chosen No from a mere close.
 * The answer queue, the record of boxes and the hook are shared by the whole process and outlast
 * each window.
 */
#include "foundation/frmMessageBox.h"

#include "foundation/ErrHandler.h"
#include "platform/ui/EventLoops.h"
#include "platform/ui/MsgBox.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>
#include <deque>

namespace pd {

namespace {

// Function-local statics are built on first use, so these three stores work whatever the order of
// static initialisation.
std::function<void(frmMessageBox&)>& headlessHook() {
    static std::function<void(frmMessageBox&)> hook;
    return hook;
}

std::deque<std::int16_t>& scriptQueue() {
    static std::deque<std::int16_t> q;
    return q;
}

std::vector<MessageBoxScript::Shown>& shownList() {
    static std::vector<MessageBoxScript::Shown> v;
    return v;
}

}  // namespace

// The codes do not follow the button order: index 0 gives 6, index 2 gives 1. An index outside 0
// to 3 counts as No.
std::int16_t frmMessageBox::answerCodeOf(int index) {
    static constexpr std::int16_t codes[4] = {msgAnswer::Yes, msgAnswer::No, msgAnswer::YesToAll,
                                              msgAnswer::NoToAll};
    return (index >= 0 && index < 4) ? codes[index] : msgAnswer::No;
}

frmMessageBox::frmMessageBox(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frmMessageBox"));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    resize(440, 130);

    lblMessage = new QLabel(this);
    lblMessage->setObjectName(QStringLiteral("lblMessage"));
    lblMessage->setWordWrap(true);
    lblMessage->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);

    static const char* const captions[4] = {"&Yes", "&No", "Yes to &All", "N&o to All"};
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    for (int i = 0; i < 4; ++i) {
        auto* b = new QPushButton(QString::fromLatin1(captions[i]), this);
        b->setObjectName(QStringLiteral("cmdAction"));  // one control array; "index" tells them apart
        b->setProperty("index", i);
        b->setAutoDefault(true);
        // The index is captured by value because the loop variable is gone when the click comes.
        connect(b, &QPushButton::clicked, this, [this, i] { cmdAction_Click(i); });
        cmdAction[static_cast<size_t>(i)] = b;
        buttons->addWidget(b);
    }
    buttons->addStretch(1);
    cmdAction[0]->setDefault(true);
    for (int i = 0; i < 3; ++i) setTabOrder(cmdAction[i], cmdAction[i + 1]);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(lblMessage, 1);
    layout->addLayout(buttons);
}

void frmMessageBox::cmdAction_Click(int index) {
    // A failure here ends the handler without a report.
    try {
        // Code and flag are set before the signal and accept(), so slots and the code that resumes
        // after exec() read the final answer.
        m_answer = answerCodeOf(index);
        m_pressed = true;
        emit answered(m_answer);
        accept();
    } catch (...) {
    }
}

void frmMessageBox::reject() {
    // Closed through the window's controls: the answer is No, never an answer
    // left over from an earlier window.
    if (!m_pressed) m_answer = msgAnswer::No;
    QDialog::reject();
}

std::int16_t frmMessageBox::run() {
    if (ui::MsgBoxScript::headless()) {
        show();
        return m_answer;
    }
    setModal(true);
    const ui::CountedLoop waiting(this);
    exec();
    return m_answer;
}

void frmMessageBox::setHeadlessHook(std::function<void(frmMessageBox&)> hook) {
    headlessHook() = std::move(hook);
}

std::int16_t MessageBox(const QString& message, const QString& caption) {
    // Every answer goes on with the import that asks (Yes and No each go on
    // to the next row): nobody's answer abandons the import instead.
    const auto abandon = [&] {
        MessageBoxScript::record({message, caption, msgAnswer::None});
        throw ui::Abandoned();
    };
    // Thrown outside guardedValue, so the exception does not depend on how that treats one raised
    // inside it.
    if (!message.isEmpty() && ui::unattended()) abandon();
    const std::int16_t code = guardedValue<std::int16_t>(
        QStringLiteral("Utilities"), QStringLiteral("MessageBox"),
        [&]() -> std::int16_t {
            if (message.isEmpty()) return msgAnswer::None;
            std::int16_t code = msgAnswer::None;
            if (ui::MsgBoxScript::headless()) {
                // A queued answer is used without building a window, so the hook is not called for
                // it.
                if (MessageBoxScript::take(&code)) {
                    MessageBoxScript::record({message, caption, code});
                    return code;
                }
                frmMessageBox w;
                w.lblMessage->setText(message);
                w.setWindowTitle(caption);
                w.run();
                // A press gives its code, a hook that only closes the window gives No, and a
                // window still open gives Yes. Pressing button 2, for example, yields 1.
                if (headlessHook()) headlessHook()(w);
                // Unanswered with no one to answer: the default button.
                code = (w.buttonPressed() || !w.isVisible()) ? w.answer() : msgAnswer::Yes;
                // Close only after reading the code: a hidden window without a press would give No
                // (7) instead of Yes (6).
                w.close();
                MessageBoxScript::record({message, caption, code});
                return code;
            }
            frmMessageBox w;
            w.lblMessage->setText(message);
            w.setWindowTitle(caption);
            code = w.run();
            // Let go by a shutdown while it was up: nobody pressed a button.
            if (!w.buttonPressed() && ui::unattended()) code = msgAnswer::None;
            return code;
        },
        msgAnswer::None);
    // An empty message or a queued 0 also gives None, so the code alone does not prove a shutdown.
    if (code == msgAnswer::None && !message.isEmpty() && ui::unattended()) abandon();
    return code;
}

void MessageBoxScript::push(std::int16_t code) { scriptQueue().push_back(code); }
void MessageBoxScript::pushMany(std::initializer_list<std::int16_t> codes) {
    for (auto c : codes) scriptQueue().push_back(c);
}
// First in, first out: after pushing 6 and 7, the first call gives 6. With an empty queue, *out is
// left untouched.
bool MessageBoxScript::take(std::int16_t* out) {
    if (scriptQueue().empty()) return false;
    *out = scriptQueue().front();
    scriptQueue().pop_front();
    return true;
}
// This is the live list, so later boxes and clear() change what the caller sees.
const std::vector<MessageBoxScript::Shown>& MessageBoxScript::shown() { return shownList(); }
// The headless hook stays set; only setHeadlessHook changes it.
void MessageBoxScript::clear() {
    scriptQueue().clear();
    shownList().clear();
}
void MessageBoxScript::record(const Shown& s) { shownList().push_back(s); }

}  // namespace pd
