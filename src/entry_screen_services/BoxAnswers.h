#pragma once
// The answers a box gives, as its column holds them, read from the widget its
// window declares: a check box's two states (and the third where it shows
// one), a list's items, the value of each option button of a group or of a
// tab that stands for one. The value rule takes a box's answers from the same
// declaration the widget is built from (declaredAnswers in EntryPage.h,
// choiceValues), so that a value no widget can hold is refused on every path.

#include <QString>
#include <QStringList>

#include <vector>

class QComboBox;
class QWidget;

namespace pd {

// A choice a list offers: the text it shows and the value its column holds.
struct BoxChoice {
    QString text;
    QString value;
};
// The values of the choices, in their order.
QStringList choiceValues(const std::vector<BoxChoice>& choices);
// Fills a list with the choices, each item holding its value as its data.
void addChoices(QComboBox* list, const std::vector<BoxChoice>& choices);

// Marks the widget as giving the column's answers: all of them (a check box,
// a list), or the one answer given (an option button, a tab whose rows hold
// one value).
void bindAnswers(QWidget* w, const QString& column, const QString& answer = QString());
// The column a widget gives answers for; "" for a widget bound to none.
QString answersColumnOf(const QWidget* w);
// The answers the widget gives: a check box's states, a list's items (the
// value each holds, else its text), the answer bound with any other widget.
QStringList widgetAnswers(const QWidget* w);
// A check box that shows a third state for a stored "2".
void showsThirdState(QWidget* checkBox);

}  // namespace pd
