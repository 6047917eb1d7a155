/*
 * Moves the days of operation between the window's current row and the page, and applies the rules
 * that tie them to the calendar choice and the ceased-operation answer. The row has columns for
 * five tracks, but the page shows one track at a time, so showTrack loads the selected one and
 * storeIntoRow writes back only that one. The global gOptionDayYes holds the ceased-operation
 * answer, and strCurrentTrack names the track whose values the page holds. showCeaseAnswer has to
 * run before showRow, which reads that answer. Changes on the page reach the row only through
 * storeIntoRow.
 */
#include "forms/charter_common/DaysOfOperation.h"

#include "entry_screen_services/BoxAnswers.h"
#include "forms/charter_common/CharterGlobals.h"
#include "platform/ui/MsgBox.h"

#include <QAbstractButton>
#include <QCheckBox>

namespace pd {

namespace charterdays {

// Null and Empty count as 0, so callers can compare and show a column without testing for them.
double numberOf(const db::Recordset& row, const QString& column) {
    const Variant v = row.value(column);
    return (v.isNull() || v.isEmpty()) ? 0.0 : v.toDouble();
}

// One track with a day count above 0 makes the row multi-track; other track columns are not looked
// at.
bool rowIsMultiTrack(const db::Recordset& row) {
    for (const char* t : {"A", "B", "C", "D", "E"})
        if (numberOf(row, QString::fromLatin1(t) + QStringLiteral("NumberOfSchDayMT")) > 0) return true;
    return false;
}

// The position in trackNames gives the letter: index 2 is "C". An empty or unknown name gives an
// empty string, which callers take as no track.
QString trackLetter(const QString& selectedTrack) {
    const int i = DaysOfOperationPage::trackNames().indexOf(selectedTrack);
    return i < 0 ? QString() : QString(QChar(u'A' + i));
}

QStringList trackColumns() {
    QStringList out;
    for (const char* t : {"A", "B", "C", "D", "E"})
        for (const QString& f : DaysOfOperationPage::trackFields()) out << QString::fromLatin1(t) + f;
    return out;
}

QString trackSwitchRefusedText() {
    return QStringLiteral("The track cannot be changed while the form has unsaved changes.\r\n"
                          "Please save or cancel the changes first.");
}

QString daysReminderText() { return QStringLiteral("If you select Yes, days of operation must be reported."); }

}  // namespace charterdays

using namespace charterdays;

// The calendar and answer signals also arrive when code changes a choice, while clicked comes from
// the user alone, so loading a row does not mark the window as changed. Buttons of a question the
// form does not have are null and skipped.
CharterDaysController::CharterDaysController(FormWindow* window, DaysOfOperationPage* page,
                                             CharterQuestions* questions)
    : QObject(window), m_window(window), m_page(page), m_questions(questions) {
    connect(page, &DaysOfOperationPage::SingleTrackCheck, this, &CharterDaysController::singleTrackCheck);
    connect(page, &DaysOfOperationPage::MultiTrackCheck, this, &CharterDaysController::multiTrackCheck);
    connect(page, &DaysOfOperationPage::MultiTrackClicked, this, &CharterDaysController::multiTrackClicked);
    connect(questions, &CharterQuestions::OptionDayYesClicked, this, &CharterDaysController::optionDayYesClicked);
    connect(questions, &CharterQuestions::OptionDayNoClicked, this, &CharterDaysController::optionDayNoClicked);
    // An answer or calendar the user chooses is an edit of the row: the
    // window asks before it closes or moves on, and Cancel takes it back.
    for (QAbstractButton* b : {static_cast<QAbstractButton*>(questions->OpDayYes),
                               static_cast<QAbstractButton*>(questions->OpDayNo),
                               static_cast<QAbstractButton*>(questions->Opt1),
                               static_cast<QAbstractButton*>(questions->Opt2),
                               static_cast<QAbstractButton*>(page->Option1),
                               static_cast<QAbstractButton*>(page->Option2)})
        if (b) connect(b, &QAbstractButton::clicked, this, [this] { m_window->setDataChanged(true); });
}

// Choosing No here can raise optionDayNoClicked, which zeroes the page's days; called after
// showRow, it would wipe what was just loaded. The global is set even for a form without the
// question.
void CharterDaysController::showCeaseAnswer(bool ceased) {
    gOptionDayYes = ceased;
    if (!m_questions->OpDayYes) return;
    m_questions->setOptionDayYes(ceased);
    m_questions->setOptionDayNo(!ceased);
}

int CharterDaysController::period() const { return m_window->GParam.ReportPeriod; }

// Guards the uses of m_window->rows() in this class that read stored values: there must be a row,
// and it must not be a new one.
bool CharterDaysController::storedRowShown() const { return m_window->hasRow() && !m_window->bNewRecord(); }

// The page's boxes carry no track letter, so box f is filled from column letter + f. With no
// letter or no stored row the boxes keep what they show.
void CharterDaysController::showTrack(const QString& letter) {
    if (letter.isEmpty() || !storedRowShown()) return;
    const db::Recordset& row = *m_window->rows();
    for (const QString& f : DaysOfOperationPage::trackFields()) m_page->setValue(f, numberOf(row, letter + f));
}

void CharterDaysController::zeroMultiTrack() {
    for (const QString& f : DaysOfOperationPage::trackFields()) m_page->setValue(f, 0);
}

void CharterDaysController::zeroAll() {
    zeroMultiTrack();
    m_page->setValue(QStringLiteral("NumberOfSchDayST"), 0);
}

// Forgetting the current track also lets the next track selection through, since multiTrackClicked
// refuses only while one is recorded.
void CharterDaysController::clearPage() {
    zeroAll();
    strCurrentTrack.clear();
}

void CharterDaysController::showRow(bool opening) {
    if (!storedRowShown()) {
        zeroAll();
        return;
    }
    // The calendar choice is the stored row's, not one chosen since.
    m_page->setSingleTrack(false);
    m_page->setMultiTrack(false);
    const db::Recordset& row = *m_window->rows();
    if (rowIsMultiTrack(row)) {
        m_page->setMultiTrack(true);
        m_page->setSingleTrack(false);
        // Opening shows track A; Cancel the track the list shows, else track A.
        if (opening || trackLetter(m_page->SelectedTrack()).isEmpty())
            m_page->setSelectedTrack(DaysOfOperationPage::trackNames().first());
        showTrack(QStringLiteral("A"));
        // Normally this reloads the selected track over track A's values, and records it as the
        // one the page holds.
        const QString letter = trackLetter(m_page->SelectedTrack());
        if (!letter.isEmpty()) {
            strCurrentTrack = m_page->SelectedTrack();
            showTrack(letter);
        }
        m_page->setSBEAppWa(numberOf(row, QStringLiteral("CHECKSBEAppWa")) > 0 ? 1 : 0);
    } else {
        // The single-track count: in the Annual period, and in P-1 and P-2
        // when days are to be reported, with the single-track choice; a
        // stored count always shows.
        const double st = numberOf(row, QStringLiteral("NumberOfSchDayST"));
        if (period() != 3) zeroAll();
        // In P-2 with the answer No and a stored count of 175, this branch is skipped: the count
        // is put back further down, but neither calendar is chosen.
        if (period() == 3 || gOptionDayYes) {
            m_page->setValue(QStringLiteral("NumberOfSchDayST"), st);
            if (st > 0) {
                m_page->setSingleTrack(true);
                m_page->setMultiTrack(false);
                // Called directly so that the track boxes, the selection and strCurrentTrack are
                // cleared whether or not the write above raised the signal.
                singleTrackCheck();
            }
        }
        if (st > 0) m_page->setValue(QStringLiteral("NumberOfSchDayST"), st);
    }
    // With no count and no track selected, values left on the page from an earlier row must not
    // stay; the Annual period has not zeroed them above.
    if (m_page->NumberOfSchDayST() == 0 && m_page->SelectedTrack().isEmpty()) zeroAll();
}

// Works in a fixed order: first the single-track count and the zeroing of tracks, then the
// selected track, the waiver, and last the columns still without a value. Zeroing after the
// selected track was written would erase it.
void CharterDaysController::storeIntoRow(db::Recordset& row) {
    const QStringList tracks = trackColumns();
    auto setAll = [&](const Variant& v) {
        for (const QString& c : tracks) row.setValue(c, v);
    };
    const double st = m_page->NumberOfSchDayST();
    // The period rules of the single-track count and the other tracks.
    auto periodRules = [&] {
        // A single-track count excludes track days, so it clears all five tracks. With a count of
        // 0 the tracks are cleared outside the Annual period but kept in it.
        if (st > 0) {
            row.setValue(QStringLiteral("NumberOfSchDayST"), Variant(st));
            setAll(Variant(std::int16_t(0)));
        } else {
            row.setValue(QStringLiteral("NumberOfSchDayST"), Variant(std::int16_t(0)));
            if (period() != 3) setAll(Variant(std::int16_t(0)));
        }
    };
    if (st > 0 && m_page->SingleTrack()) {
        periodRules();
    } else {
        // With days to be reported and no single-track choice the rules are skipped, so the tracks
        // not on the page keep their stored values.
        if (!gOptionDayYes) periodRules();
        if (st == 0 && m_page->MultiTrack()) row.setValue(QStringLiteral("NumberOfSchDayST"), Variant(std::int16_t(0)));
    }
    // Neither calendar has anything to store: the tracks become 0 and the waiver column is left as
    // it was.
    if (st == 0 && m_page->SelectedTrack().isEmpty()) {
        setAll(Variant(std::int16_t(0)));
        return;
    }
    const QString letter = trackLetter(m_page->SelectedTrack());
    // The page holds this one track's values, so only its columns are written; the other four keep
    // what the steps above left.
    if (!letter.isEmpty())
        for (const QString& f : DaysOfOperationPage::trackFields()) row.setValue(letter + f, Variant(m_page->value(f)));
    // A stored value that is none of the box's answers stays as stored while
    // the box shows what it showed: the save's check refuses it by name.
    const Variant waiver = row.value(QStringLiteral("CHECKSBEAppWa"));
    const double stored = numberOf(row, QStringLiteral("CHECKSBEAppWa"));
    // If 2 is stored and is not one of the box's answers, the box shows 1. Left at 1, the row
    // keeps 2; changed to 0, the row gets 0.
    const bool answer = waiver.isNull() || waiver.isEmpty() ||
                        widgetAnswers(m_page->CHECKSBEAppWa).contains(QString::number(stored));
    if (answer || m_page->SBEAppWa() != (stored > 0 ? 1 : 0))
        row.setValue(QStringLiteral("CHECKSBEAppWa"), Variant(std::int16_t(m_page->SBEAppWa() == 1 ? 1 : 0)));
    // Tracks never entered may be Null. They are filled with 0, while values already present stay.
    if (m_page->MultiTrack() || !m_page->SelectedTrack().isEmpty())
        for (const QString& c : tracks)
            if (row.value(c).isNull() || row.value(c).isEmpty()) row.setValue(c, Variant(std::int16_t(0)));
}

// Writing a choice that is already set need not raise any change, so it is taken off and put back.
void CharterDaysController::refreshAfterSave() {
    if (m_page->NumberOfSchDayST() == 0 && !m_page->MultiTrack() && m_page->SingleTrack()) {
        m_page->setSingleTrack(false);
        m_page->setSingleTrack(true);
    }
}

// Also runs when the choice is taken off, which must not clear anything. Only the page is emptied;
// the row's tracks are zeroed by storeIntoRow.
void CharterDaysController::singleTrackCheck() {
    if (!m_page->SingleTrack()) return;
    zeroMultiTrack();
    m_page->setSelectedTrack(QString());
    strCurrentTrack.clear();
}

// The counterpart of singleTrackCheck: drops the single-track count and reloads the selected track
// from the row, if one is selected.
void CharterDaysController::multiTrackCheck() {
    if (!m_page->MultiTrack()) return;
    m_page->setValue(QStringLiteral("NumberOfSchDayST"), 0);
    showTrack(trackLetter(m_page->SelectedTrack()));
}

void CharterDaysController::multiTrackClicked() {
    // A first selection passes even with unsaved changes, because strCurrentTrack is still empty
    // and no track's values can be lost. Otherwise the list goes back to the recorded track.
    if (m_window->bDirty() && !strCurrentTrack.isEmpty()) {
        // The page holds one track's unsaved values: they would be lost.
        gTrackSwitchRefused = true;
        m_page->setSelectedTrack(strCurrentTrack);
        ui::msgBox(trackSwitchRefusedText(), ui::mb::Information | ui::mb::OKOnly);
        return;
    }
    if (!m_page->MultiTrack()) return;
    m_page->setValue(QStringLiteral("NumberOfSchDayST"), 0);
    if (!storedRowShown()) return;
    const QString letter = trackLetter(m_page->SelectedTrack());
    if (!letter.isEmpty()) {
        strCurrentTrack = m_page->SelectedTrack();
        showTrack(letter);
    }
    // The waiver column has no track letter: the whole row shares one value, whichever track is
    // shown.
    m_page->setSBEAppWa(numberOf(*m_window->rows(), QStringLiteral("CHECKSBEAppWa")) > 0 ? 1 : 0);
}

// The reminder is for a row not yet stored, outside the Annual period. It also appears when
// showCeaseAnswer is what chose Yes.
void CharterDaysController::optionDayYesClicked() {
    if (!m_questions->OptionDayYes()) return;
    gOptionDayYes = true;
    if (!storedRowShown() && period() != 3)
        ui::msgBox(daysReminderText(), ui::mb::Information | ui::mb::OKOnly);
    m_page->SetLEAType(m_window->GParam);
}

// At the save, storeIntoRow then finds a count of 0 and gOptionDayYes false, so it zeroes the
// stored count and, outside the Annual period, the track columns.
void CharterDaysController::optionDayNoClicked() {
    gOptionDayYes = false;
    m_page->SetLEAType(m_window->GParam);
    // Only the page is cleared: the row keeps its days until a save applies
    // the answer.
    zeroAll();
    m_page->setSingleTrack(false);
    m_page->setMultiTrack(false);
    m_page->SetLEAType(m_window->GParam);
}

}  // namespace pd
