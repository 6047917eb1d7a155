#pragma once
// The window side of the days-of-operation page: the row keeps all five
// tracks side by side, 55 track columns (the track letter A to E followed by
// one of the eleven fields of DaysOfOperationPage::trackFields()), with the
// single-track day count NumberOfSchDayST and the waiver CHECKSBEAppWa; the
// page shows one track at a time.
//
// The controller answers the page's track events and the first page's
// ceased-operation events, shows a row's calendar on the page (opening,
// Cancel) and carries the page into the row at save under the period rules.
// Every answer and calendar option the user clicks marks the window changed.
// Nothing but the save writes the row: loading, the answers and the track
// choice change only the pages, so Cancel always finds the row as stored.

#include "entry_screen_services/FormWindow.h"
#include "forms/charter_common/CharterQuestions.h"
#include "forms/charter_common/DaysOfOperationPage.h"

#include <QObject>
#include <QString>

namespace pd {

namespace charterdays {

// True when any track reports days (a Null counts as none): the row holds a
// multi-track calendar.
bool rowIsMultiTrack(const db::Recordset& row);
// "A" to "E" for the exact names "Track A" to "Track E"; empty otherwise.
QString trackLetter(const QString& selectedTrack);
// The 55 track columns, track by track, each track's fields in their order.
QStringList trackColumns();
// A column's value as a number for the page (a Null shows as 0).
double numberOf(const db::Recordset& row, const QString& column);

// The message of a refused track switch.
QString trackSwitchRefusedText();
// The reminder when the school answers that it ceased operation.
QString daysReminderText();

}  // namespace charterdays

class CharterDaysController : public QObject {
    Q_OBJECT
public:
    CharterDaysController(FormWindow* window, DaysOfOperationPage* page, CharterQuestions* questions);

    // The track whose values the page shows in multi track; empty while no
    // track is shown. A switch away from it is refused while the window holds
    // unsaved changes; the first track chosen is not a switch.
    QString strCurrentTrack;

    // The row's calendar on the page after the other pages were filled:
    // opening shows track A of a multi-track row (forgetTrack); Cancel shows
    // the track the list shows, else track A.
    void showRow(bool opening);
    // The ceased-operation answer shown and in force (gOptionDayYes); a form
    // without the question only takes it in force.
    void showCeaseAnswer(bool ceased);
    // The page emptied (a new form, after Delete).
    void clearPage();
    // The row's days columns from the page (the save): the single-track count
    // or the shown track's eleven values and the waiver, under the period
    // rules; in P-1 and P-2, and whenever single-track days are given, the
    // other tracks become 0.
    void storeIntoRow(db::Recordset& row);
    // After a save: a single-track calendar without days is chosen again, so
    // the page's single-track handling runs on the saved values.
    void refreshAfterSave();

    // The window's handlers of the page events.
    void singleTrackCheck();
    void multiTrackCheck();
    void multiTrackClicked();
    void optionDayYesClicked();
    void optionDayNoClicked();

private:
    void showTrack(const QString& letter);
    void zeroMultiTrack();
    void zeroAll();
    int period() const;
    // The pages show a stored row (not one added and not yet saved).
    bool storedRowShown() const;

    FormWindow* m_window;
    DaysOfOperationPage* m_page;
    CharterQuestions* m_questions;
};

}  // namespace pd
