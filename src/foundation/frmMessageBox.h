#pragma once
// The message box window: a question with the four answers Yes, No, Yes to All
// and No to All (the importers' overwrite questions). MessageBox (module
// Utilities) shows it and returns the answer code.

#include <QDialog>
#include <QString>
#include <array>
#include <cstdint>
#include <functional>
#include <vector>

class QLabel;
class QPushButton;

namespace pd {

// Answer codes of the window's buttons.
namespace msgAnswer {
constexpr std::int16_t None = 0;       // empty message: no window was shown
constexpr std::int16_t YesToAll = 1;
constexpr std::int16_t NoToAll = 2;
constexpr std::int16_t Yes = 6;
constexpr std::int16_t No = 7;
}  // namespace msgAnswer

class frmMessageBox : public QDialog {
    Q_OBJECT
public:
    explicit frmMessageBox(QWidget* parent = nullptr);

    QLabel* lblMessage = nullptr;
    // Elements 0..3: "&Yes" (6), "&No" (7), "Yes to &All" (1), "N&o to All" (2).
    std::array<QPushButton*, 4> cmdAction{};

    static std::int16_t answerCodeOf(int index);

    // The code of the button pressed; No (7) until one is pressed, and No when
    // the window is closed without a button (close box, Escape).
    std::int16_t answer() const { return m_answer; }
    bool buttonPressed() const { return m_pressed; }

    // Shows the window modal and returns the answer once it has closed. Without
    // a display it only shows the window and returns at once; the caller (a
    // test) presses a button and reads answer().
    std::int16_t run();

    // Called with the shown window by MessageBox when there is no display and
    // no scripted answer, so a test can press its buttons; an empty function
    // removes the hook.
    static void setHeadlessHook(std::function<void(frmMessageBox&)> hook);

signals:
    void answered(int code);

public slots:
    void cmdAction_Click(int index);

protected:
    void reject() override;

private:
    std::int16_t m_answer = msgAnswer::No;
    bool m_pressed = false;
};

// Shows message in a new message box window titled caption and returns the
// code of the button pressed: 6 Yes, 7 No, 1 Yes to All, 2 No to All; 0 at
// once for an empty message. Closing the window without a button answers No.
// Without a display the answer comes from MessageBoxScript, else from the
// headless hook's presses, else the default button (Yes) answers. Nobody
// answers under a shutdown (ui::unattended): every answer goes on with the
// work that asks, so it is abandoned instead (ui::Abandoned), at once or as
// soon as the window that was up is let go.
std::int16_t MessageBox(const QString& message, const QString& caption);

// Answers for MessageBox in tests and batch runs, taken in order.
class MessageBoxScript {
public:
    struct Shown {
        QString message;
        QString caption;
        std::int16_t answer = 0;
    };
    static void push(std::int16_t code);
    static void pushMany(std::initializer_list<std::int16_t> codes);
    static bool take(std::int16_t* out);
    static const std::vector<Shown>& shown();
    static void clear();
    static void record(const Shown& s);
};

}  // namespace pd
