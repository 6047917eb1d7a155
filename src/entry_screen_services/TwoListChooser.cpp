/*
 * Builds two lists with captions and move buttons on a parent widget and carries items between
 * them. The buttons and double clicks lead to four slots that only choose the direction and pass
 * the work to moveSelected or moveAll. Those hand over the item objects themselves, so text and
 * key travel together. A move that finds something to do sets the changed flag first and emits
 * moved last; filling or clearing the lists does neither.
 */
#include "entry_screen_services/TwoListChooser.h"

#include "entry_screen_services/DialogParts.h"
#include "platform/ui/MsgBox.h"

#include <QFont>
#include <QLabel>
#include <QPushButton>

namespace pd {

namespace {

// Top and height are fixed here so that the two lists line up; only the left edge and width differ
// between them.
QListWidget* makeList(QWidget* parent, const char* name, int left, int width) {
    auto* l = new QListWidget(parent);
    l->setObjectName(QLatin1String(name));
    l->setSelectionMode(QAbstractItemView::ExtendedSelection);
    l->setSortingEnabled(false);
    l->setGeometry(dlg::px(left), dlg::px(600), dlg::px(width), dlg::px(2205));
    return l;
}

QLabel* makeLabel(QWidget* parent, const char* name, const QString& caption, int left) {
    auto* l = new QLabel(caption, parent);
    l->setObjectName(QLatin1String(name));
    QFont f = l->font();
    f.setBold(true);
    l->setFont(f);
    l->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    l->setWordWrap(true);
    l->setGeometry(dlg::px(left), dlg::px(120), dlg::px(4215), dlg::px(375));
    return l;
}

QPushButton* makeMove(QWidget* parent, const char* name, const char* caption, int left, int top) {
    auto* b = new QPushButton(QLatin1String(caption), parent);
    b->setObjectName(QLatin1String(name));
    b->setGeometry(dlg::px(left), dlg::px(top), dlg::px(375), dlg::px(375));
    return b;
}

}  // namespace

// The chooser and its widgets all become children of parent, so Qt deletes them along with it.
TwoListChooser::TwoListChooser(QWidget* parent, const QString& leftCaption, const QString& rightCaption)
    : QObject(parent) {
    Label1 = makeLabel(parent, "Label1", leftCaption, 120);
    Label2 = makeLabel(parent, "Label2", rightCaption, 4920);
    lstSchools = makeList(parent, "lstSchools", 120, 4215);
    cmdRightAll = makeMove(parent, "cmdRightAll", ">>", 4440, 720);
    cmdRight = makeMove(parent, "cmdRight", ">", 4440, 1240);
    lstSelected = makeList(parent, "lstSelected", 4920, 4290);
    cmdLeft = makeMove(parent, "cmdLeft", "<", 4440, 1760);
    cmdLeftAll = makeMove(parent, "cmdLeftAll", "<<", 4455, 2280);

    connect(cmdRight, &QPushButton::clicked, this, &TwoListChooser::moveRight);
    connect(cmdRightAll, &QPushButton::clicked, this, &TwoListChooser::moveAllRight);
    connect(cmdLeft, &QPushButton::clicked, this, &TwoListChooser::moveLeft);
    connect(cmdLeftAll, &QPushButton::clicked, this, &TwoListChooser::moveAllLeft);
    // The slot takes no argument, so the item that was double-clicked is dropped and the whole
    // selection moves.
    connect(lstSchools, &QListWidget::itemDoubleClicked, this, &TwoListChooser::moveRight);
    connect(lstSelected, &QListWidget::itemDoubleClicked, this, &TwoListChooser::moveLeft);
}

// QListWidget::clear deletes the items, so pointers to them must not be used afterwards.
void TwoListChooser::clear() {
    lstSchools->clear();
    lstSelected->clear();
}

void TwoListChooser::addItem(const QString& text, const QVariant& key) {
    // The item is created without a list; addItem then gives lstSchools ownership of it.
    auto* item = new QListWidgetItem(text);
    item->setData(Qt::UserRole, key);
    lstSchools->addItem(item);
}

QList<QVariant> TwoListChooser::chosenKeys() const {
    QList<QVariant> keys;
    for (int i = 0; i < lstSelected->count(); ++i) keys << lstSelected->item(i)->data(Qt::UserRole);
    return keys;
}

void TwoListChooser::setMovesEnabled(bool on) {
    for (QPushButton* b : {cmdRightAll, cmdRight, cmdLeft, cmdLeftAll}) b->setEnabled(on);
}

void TwoListChooser::moveRight() { moveSelected(lstSchools, lstSelected); }
void TwoListChooser::moveLeft() { moveSelected(lstSelected, lstSchools); }
void TwoListChooser::moveAllRight() { moveAll(lstSchools, lstSelected); }
void TwoListChooser::moveAllLeft() { moveAll(lstSelected, lstSchools); }

void TwoListChooser::moveSelected(QListWidget* from, QListWidget* to) {
    // Leaving here keeps the flag unchanged and sends no signal when nothing is selected.
    if (from->selectedItems().isEmpty()) return;
    ui::HourglassGuard wait;
    from->setUpdatesEnabled(false);
    to->setUpdatesEnabled(false);
    m_changed = true;
    // Counting down keeps the indexes still to be visited valid, because takeItem shifts only the
    // items after the one removed. With A, B, C, D and both B and D selected, i = 3 takes D and i
    // = 1 takes B, so the other list gains D, then B.
    for (int i = from->count() - 1; i >= 0; --i) {
        if (!from->item(i)->isSelected()) continue;
        // takeItem gives up ownership, so the item must be added to the other list or it would
        // leak.
        QListWidgetItem* item = from->takeItem(i);
        item->setSelected(false);
        to->addItem(item);
    }
    from->setUpdatesEnabled(true);
    to->setUpdatesEnabled(true);
    // Sent after the loop, so a receiver that reads the counts or keys sees the finished move.
    emit moved();
}

void TwoListChooser::moveAll(QListWidget* from, QListWidget* to) {
    if (from->count() == 0) return;
    ui::HourglassGuard wait;
    from->setUpdatesEnabled(false);
    to->setUpdatesEnabled(false);
    m_changed = true;
    // The front item is taken each time, since the rest shift down to index 0: A, B, C are
    // appended as A, B, C.
    while (from->count() > 0) {
        QListWidgetItem* item = from->takeItem(0);
        item->setSelected(false);
        to->addItem(item);
    }
    from->setUpdatesEnabled(true);
    to->setUpdatesEnabled(true);
    emit moved();
}

}  // namespace pd
