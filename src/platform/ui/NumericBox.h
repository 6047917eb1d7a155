#pragma once
// The numeric entry box of the entry screens. It holds its value as a double:
// while it has the focus it shows the plain number for editing ("1234.5"),
// otherwise the number in its display format ("1,234.50"). The value read or
// stored is always the number, never the shown text.
//
// Every box reads its text by one rule (reads()): the whole text, blanks
// around it aside, as boxes show numbers: "." is the decimal point, "," only
// between groups of three digits before it after a first group that does not
// start with 0 ("0,500" is no number), an optional "$", and a leading
// "-" or parentheses for a negative where the box takes one; at most
// maxDigits() digits before the point and decimals() after it. Nothing typed
// or pasted is refused or dropped: a text that does not read stays in the box
// as typed, keeps the value last read, and unreadText() gives it until the
// box reads again or a value is set; the box's owner refuses it by name,
// saying what the box takes (takes()). An empty box is 0. Enter moves the
// focus on as Tab does. Change() is raised once for every change of the
// text: each edit typed by the user and each setValue, whether or not the
// value differs.
//
// A page shows dozens of boxes and edits one at a time, so a box is a light
// widget that paints its frame and text itself; the line editor that takes
// the typing is made when the box first gets the focus (or a key) and stays
// inside its frame from then on. The box keeps the focus: keys, input method
// and shortcut checks go on to the editor, so focus order and the focused
// widget are the box's own.

#include <QLineEdit>
#include <QString>
#include <QStringList>

#include <algorithm>

namespace pd::ui {

// What a numeric box takes.
struct NumberRule {
    int maxDigits = 10;   // digits before the decimal point
    int decimals = 2;     // digits after it
    bool allowNegative = false;
};

class NumericBox : public QWidget {
    Q_OBJECT
public:
    static constexpr const char* kDefaultFormat = "#,##0.00;(#,##0.00)";

    explicit NumericBox(QWidget* parent = nullptr);
    // A box with its display format set from the start (the text is laid out once).
    explicit NumericBox(const QString& mask, QWidget* parent = nullptr);

    double value() const { return m_value; }
    void setValue(double v);

    // Display format (the runtime's Format masks, e.g. "#,##0.00;(#,##0.00)",
    // "#,##0", "0"). Setting it also sets decimals() to the number of decimal
    // places of its first section, and to 2 at least: a box shown in whole
    // numbers still takes "820.5" as 820.5. The box shows what it holds: a
    // value with more decimals than the format shows (up to decimals()) is
    // shown with them ("820.5" under "#,##0"); a line that takes whole numbers
    // only sets decimals() to 0, and a decimal typed there is refused.
    QString format() const { return m_format; }
    void setFormat(const QString& mask);

    // The decimals a typed number may carry (and the edited text shows).
    int decimals() const { return m_rule.decimals; }
    void setDecimals(int n);
    int maxDigits() const { return m_rule.maxDigits; }
    void setMaxDigits(int n);
    bool allowNegative() const { return m_rule.allowNegative; }
    void setAllowNegative(bool allow);
    const NumberRule& rule() const { return m_rule; }

    // The number a text gives under a box's rule; false when the text is not
    // wholly such a number (an empty text included).
    static bool reads(const QString& text, const NumberRule& rule, double* out);
    // What a box of the rule takes, as a sentence for the message that
    // refuses a text: "The box takes a number of up to 7 digits before the
    // decimal point and 2 after it, with no minus sign."
    static QString takes(const NumberRule& rule);
    QString takes() const { return takes(m_rule); }

    // The typed text that does not read as a number; empty when the box reads.
    QString unreadText() const { return m_unread; }
    // The message that refuses the unread text, for the box of the given name
    // ("A-2 COLA: "1,02" is not a number. The box takes ... Nothing was
    // saved."; a fraction in a box of whole numbers "is not a whole number");
    // empty when the box reads.
    QString refusal(const QString& name) const;
    // The refusals of several boxes as one message: one line each, and
    // "Nothing was saved." once at its end.
    static QString refusalOfAll(const QStringList& refusals);

    // The text shown while the box has no focus, and while it has; both show
    // the decimals the value holds, up to shownDecimals(), rounded alike (the
    // held display, HeldDisplay.h).
    QString formattedText() const;
    QString editText() const;
    // The decimals a shown value carries at most: those the box takes, and 2
    // at least.
    int shownDecimals() const;

    // Decimal places of a format's first section ("#,##0.00" gives 2, "0" 0).
    static int decimalsOf(const QString& mask);
    // The decimals a box of the format takes (setFormat): its decimal
    // places, 2 at least.
    static int decimalsTaken(const QString& mask) { return std::max(decimalsOf(mask), 2); }

    // The text shown (the edited form while the box has the focus).
    QString text() const;
    QString selectedText() const;
    void selectAll();
    bool isReadOnly() const { return m_readOnly; }
    void setReadOnly(bool readOnly);

    // The line editor, once the box has been edited (null before).
    QLineEdit* editor() const { return m_editor; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    QVariant inputMethodQuery(Qt::InputMethodQuery query) const override;

signals:
    void Change();

protected:
    bool event(QEvent* e) override;
    void paintEvent(QPaintEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void inputMethodEvent(QInputMethodEvent* e) override;
    void focusInEvent(QFocusEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;
    void contextMenuEvent(QContextMenuEvent* e) override;

private:
    void showText();
    void onEdited(const QString& text);
    QLineEdit* ensureEditor();
    QRect editorRect() const;
    void forwardMouse(QMouseEvent* e);

    NumberRule m_rule;
    QLineEdit* m_editor = nullptr;
    QString m_shown;   // what the box paints while it has no editor
    bool m_readOnly = false;
    QString m_format;
    double m_value = 0.0;
    QString m_unread;   // typed text that does not read
    // The last text formattedText() made, for the value and format it was made
    // of: a box shows the same value again and again (filled, refreshed, focus
    // changes), and formatting is the costly part of showing it.
    mutable bool m_formattedValid = false;
    mutable double m_formattedValue = 0.0;
    mutable QString m_formattedMask;
    mutable QString m_formattedText;
};

}  // namespace pd::ui
