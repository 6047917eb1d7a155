/*
 * Ties widgets to the columns they answer for by keeping the column name, and a single answer
 * where one is given, as dynamic properties on the widget itself. widgetAnswers reads these marks
 * back, or else works the answers out from the check box or list. No separate table is kept, so
 * the marks go when the widget goes.
 */
#include "entry_screen_services/BoxAnswers.h"

#include <QCheckBox>
#include <QComboBox>
#include <QVariant>

namespace pd {

namespace {
constexpr const char* kColumn = "answersColumn";
constexpr const char* kAnswer = "answer";
constexpr const char* kThirdState = "showsThirdState";
const QString kUnchecked = QStringLiteral("0");
const QString kChecked = QStringLiteral("1");
const QString kThird = QStringLiteral("2");
}  // namespace

QStringList choiceValues(const std::vector<BoxChoice>& choices) {
    QStringList values;
    for (const BoxChoice& c : choices) values << c.value;
    return values;
}

void addChoices(QComboBox* list, const std::vector<BoxChoice>& choices) {
    for (const BoxChoice& c : choices) list->addItem(c.text, QVariant(c.value));
}

void bindAnswers(QWidget* w, const QString& column, const QString& answer) {
    w->setProperty(kColumn, column);
    // Left unset for a null answer, which is how widgetAnswers knows to look at the widget's kind.
    if (!answer.isNull()) w->setProperty(kAnswer, answer);
}

QString answersColumnOf(const QWidget* w) { return w->property(kColumn).toString(); }

void showsThirdState(QWidget* checkBox) { checkBox->setProperty(kThirdState, true); }

QStringList widgetAnswers(const QWidget* w) {
    // A bound answer outranks the widget's kind: a check box bound to "3" gives just "3".
    if (w->property(kAnswer).isValid()) return {w->property(kAnswer).toString()};
    if (const auto* check = qobject_cast<const QCheckBox*>(w)) {
        QStringList states{kUnchecked, kChecked};
        if (check->isTristate() || check->property(kThirdState).toBool()) states << kThird;
        return states;
    }
    if (const auto* list = qobject_cast<const QComboBox*>(w)) {
        QStringList items;
        for (int i = 0; i < list->count(); ++i)
            items << (list->itemData(i).isValid() ? list->itemData(i).toString() : list->itemText(i));
        return items;
    }
    return {};
}

}  // namespace pd
