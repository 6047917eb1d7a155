#pragma once
// What a user does in the windows the walks open: the boxes that can be typed
// in as the window shows now, typing into one, and a new row's dialog
// answered as a user answers it.

#include "entry_screen_services/frmNewRec.h"
#include "forms/nps_lci/frmNewRecNpsNpaLci.h"
#include "forms/small_schools/SmallSchoolForms.h"
#include "forms/small_schools/frmAddSchool.h"
#include "platform/ui/NumericBox.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QList>
#include <QString>
#include <QStringList>
#include <QTest>

namespace pd::test {

// The boxes of the window a user can type in as it shows now.
inline QList<ui::NumericBox*> typableBoxes(QWidget* w) {
    QList<ui::NumericBox*> out;
    for (ui::NumericBox* b : w->findChildren<ui::NumericBox*>())
        if (b->isVisible() && b->isEnabled() && !b->isReadOnly()) out << b;
    return out;
}

inline void type(ui::NumericBox* b, const QString& text) {
    b->setFocus(Qt::TabFocusReason);
    b->selectAll();
    QTest::keyClicks(b, text);
}

inline void pump() {
    for (int i = 0; i < 3; ++i) QApplication::processEvents();
}

inline QString captionOf(const QAbstractButton* b) {
    QString caption = b->text();
    caption.remove(QLatin1Char('&'));
    return caption;
}

// A new row's dialog answered as a user answers it: in each list it shows,
// from the top, an entry that gives the list below it entries, and in the
// last list one entry after another until the dialog takes one; Cancel when
// none is taken.
inline void answerNewRow(QDialog& d) {
    const auto button = [&](const QStringList& captions) -> QAbstractButton* {
        for (QAbstractButton* b : d.findChildren<QAbstractButton*>())
            if (b->isVisible() && b->isEnabled() && captions.contains(captionOf(b))) return b;
        return nullptr;
    };
    const auto shownLists = [&] {
        QList<QComboBox*> lists;
        for (QComboBox* l : d.findChildren<QComboBox*>())
            if (l->isVisible() && l->isEnabled()) lists << l;
        return lists;
    };
    // (a choice may show or fill the lists below it)
    for (int i = 0; i + 1 < shownLists().size(); ++i) {
        QComboBox* list = shownLists()[i];
        for (int entry = 0; entry < list->count(); ++entry) {
            list->setCurrentIndex(entry);
            pump();
            const QList<QComboBox*> now = shownLists();
            if (i + 1 < now.size() && now[i + 1]->count() > 0) break;
        }
    }
    QComboBox* last = shownLists().isEmpty() ? nullptr : shownLists().back();
    for (int entry = 0;; ++entry) {
        if (last && entry < last->count()) last->setCurrentIndex(entry);
        pump();
        if (QAbstractButton* add = button({"Add New", "Add Record", "Add", "OK"})) add->click();
        pump();
        if (!d.isVisible()) return;
        if (!last || entry + 1 >= last->count()) break;
    }
    if (QAbstractButton* cancel = button({"Cancel"})) cancel->click();
    pump();
}

// Add New, its dialog answered (answerNewRow).
inline void addNew(QAbstractButton* button) {
    const auto answer = [](auto& d) { answerNewRow(d); };
    frmNewRec::setHeadlessHook(answer);
    frmNewRecNpsNpaLci::setHeadlessHook(answer);
    frmBRL_SD_NSES_ADA_NewRec::setHeadlessHook(answer);
    frmAddSchool::setHeadlessHook(answer);
    button->click();
    pump();
    frmNewRec::setHeadlessHook({});
    frmNewRecNpsNpaLci::setHeadlessHook({});
    frmBRL_SD_NSES_ADA_NewRec::setHeadlessHook({});
    frmAddSchool::setHeadlessHook({});
}

}  // namespace pd::test
