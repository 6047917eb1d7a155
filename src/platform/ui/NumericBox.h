#pragma once
// The numeric entry box of the entry screens. It holds its value as a double:
// while it has the focus it shows the plain number for editing ("1234.5"),
// otherwise the number in its display format ("1,234.50"). The value read or
// stored is always the number, never the shown text.
//
// Typing is limited by the box's mask: digits, one "." when the box has
// decimals, a leading "-" only where negatives are allowed, at most
// maxDigits() digits before the point and decimals() after it. Enter moves the
// focus on as Tab does. Change() is raised once for every change of the value:
// each edit typed by the user and each setValue, whether or not the value
// differs.
//
// A page shows dozens of boxes and edits one at a time, so a box is a light
// widget that paints its frame and text itself; the line editor that takes
// the typing is made when the box first gets the focus (or a key) and stays
// inside its frame from then on. The box keeps the focus: keys, input method
// and shortcut checks go on to the editor, so focus order and the focused
// widget are the box's own.

#include <QLineEdit>
#include <QString>
#include <QValidator>

namespace pd::ui {

// The typing rule of a numeric box.
class NumericValidator : public QValidator {
    Q_OBJECT
public:
    explicit NumericValidator(QObject* parent = nullptr) : QValidator(parent) {}
    int maxDigits = 10;
    int decimals = 2;
    bool allowNegative = false;
    // The text may be typed or pasted as a box shows a number: "," grouping,
    // a "$", blanks around it and parentheses for a negative ("(1,250.50)").
    // The limits on digits still hold; a text of those characters that is not
    // (yet) wholly a number is Intermediate.
    bool shownForm = false;
    State validate(QString& input, int& pos) const override;

private:
    State validateShown(const QString& input) const;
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
    // places of its first section.
    QString format() const { return m_format; }
    void setFormat(const QString& mask);

    int decimals() const { return m_validator->decimals; }
    void setDecimals(int n);
    int maxDigits() const { return m_validator->maxDigits; }
    void setMaxDigits(int n);
    bool allowNegative() const { return m_validator->allowNegative; }
    void setAllowNegative(bool allow);
    // Whether the box takes a number typed or pasted as boxes show numbers
    // ("1,250,000", "(500)" for -500), read whole (vb::shownNumber). A text
    // that does not read whole stays in the box as typed, keeps the value
    // last read, and unreadText() gives it until the box reads again or a
    // value is set; the box's owner refuses it by name.
    bool readsShownNumbers() const { return m_validator->shownForm; }
    void setReadsShownNumbers(bool on) { m_validator->shownForm = on; }
    // The typed text that does not read as a number; empty when the box reads.
    QString unreadText() const { return m_unread; }

    // The text shown while the box has no focus, and while it has.
    QString formattedText() const;
    QString editText() const;

    // Decimal places of a format's first section ("#,##0.00" gives 2, "0" 0).
    static int decimalsOf(const QString& mask);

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

    NumericValidator* m_validator;
    QLineEdit* m_editor = nullptr;
    QString m_shown;   // what the box paints while it has no editor
    bool m_readOnly = false;
    QString m_format;
    double m_value = 0.0;
    QString m_unread;   // typed text that does not read whole (shown-number boxes)
    // The last text formattedText() made, for the value and format it was made
    // of: a box shows the same value again and again (filled, refreshed, focus
    // changes), and formatting is the costly part of showing it.
    mutable bool m_formattedValid = false;
    mutable double m_formattedValue = 0.0;
    mutable QString m_formattedMask;
    mutable QString m_formattedText;
};

}  // namespace pd::ui
