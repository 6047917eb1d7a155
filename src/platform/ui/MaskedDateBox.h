#pragma once
// The masked date box of the entry screens: month, day and year in the mask
// "99/99/9999" with "_" in every place not typed, so the untouched box shows
// "__/__/____". Typing "/" never enters the character: it moves the caret to
// the first place of the day (from the month) or of the year (from the day),
// so a one-digit month or day is typed as the digit followed by "/"
// (9, "/", 1, "/", 2002 gives "9_/1_/2002"). shownText() is the text with its
// prompt characters; text() without them (the line edit's own rule);
// storedText() the text a row keeps.

#include <QLineEdit>
#include <QString>

namespace pd::ui {

class MaskedDateBox : public QLineEdit {
    Q_OBJECT
public:
    static constexpr const char* kMask = "99/99/9999;_";
    static constexpr const char* kEmpty = "__/__/____";

    explicit MaskedDateBox(QWidget* parent = nullptr);

    // The text as shown, "_" in every place not typed.
    QString shownText() const { return displayText(); }
    // Sets the shown text; "" or the empty mask empties the box.
    void setShownText(const QString& text);

    // The text a row keeps: without prompt characters and blanks, and a date
    // whose three parts are numbers as M/d/yyyy, without the zeros that lead
    // a month or a day ("01/15/2003" and "1_/15/2003" give "1/15/2003"); a
    // box with no digit gives "". Every window stores a typed date the same
    // way, so certificate keys over it agree.
    QString storedText() const { return storedForm(displayText()); }
    static QString storedForm(const QString& shown);
    // A stored month/day/year text as the mask shows it, month and day in
    // two places ("1/15/2003" gives "01/15/2003"); another text as it is.
    static QString shownForm(const QString& stored);

    // Where "/" typed with the caret at position moves it (3 from the month,
    // 6 from the day); the position itself from the year on.
    static int slashTarget(int position);

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void focusInEvent(QFocusEvent* e) override;
};

}  // namespace pd::ui
