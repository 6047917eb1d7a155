#pragma once
// Two lists side by side and the four buttons between them (">>", ">", "<",
// "<<"): the left list offers items, the right one holds the chosen ones. Both
// lists allow extended selection and are not sorted; an item is always in
// exactly one of them. Each item carries its key as item data (Qt::UserRole),
// so whoever reads the choice never parses the shown text.
//
// A move of the selected items visits the source from its last item to its
// first and appends each selected one to the end of the other list, so items
// moved together arrive in the reverse of their order; a move of all items
// keeps their order. A double click moves the selected items across. The
// changed flag is set by every move that had something to move.

#include <QList>
#include <QListWidget>
#include <QString>
#include <QVariant>
#include <QWidget>

class QLabel;
class QPushButton;

namespace pd {

class TwoListChooser : public QObject {
    Q_OBJECT
public:
    // Places the labels, lists and buttons on parent at the usual positions of
    // the copy dialogs (twips: lists 4215/4290 x 2205 from top 600, buttons
    // between them). The labels carry leftCaption and rightCaption.
    TwoListChooser(QWidget* parent, const QString& leftCaption, const QString& rightCaption);

    QLabel* Label1 = nullptr;
    QLabel* Label2 = nullptr;
    QListWidget* lstSchools = nullptr;    // offered
    QListWidget* lstSelected = nullptr;   // chosen
    QPushButton* cmdRightAll = nullptr;
    QPushButton* cmdRight = nullptr;
    QPushButton* cmdLeft = nullptr;
    QPushButton* cmdLeftAll = nullptr;

    // Empties both lists (the changed flag stays as it is).
    void clear();
    // Appends an item to the left list.
    void addItem(const QString& text, const QVariant& key);

    // The chosen items' keys, in the right list's order.
    QList<QVariant> chosenKeys() const;
    int chosenCount() const { return lstSelected->count(); }
    int offeredCount() const { return lstSchools->count(); }

    bool changed() const { return m_changed; }
    void setChanged(bool on) { m_changed = on; }

    // Enables or disables the four move buttons.
    void setMovesEnabled(bool on);

public slots:
    void moveRight();
    void moveAllRight();
    void moveLeft();
    void moveAllLeft();

signals:
    void moved();

private:
    void moveSelected(QListWidget* from, QListWidget* to);
    void moveAll(QListWidget* from, QListWidget* to);

    bool m_changed = false;
};

}  // namespace pd
