#pragma once
// The days-of-operation page of the charter attendance forms: the school's
// calendar, either single track (line C-1, the number of school days from
// July 1 through June 30) or multi track, with for the track shown in the list
// "Track A" to "Track E" its number of school days (C-2) and its ADA reported
// at P-2 by grade span, each with its classroom-based part (C-3 to C-12), and
// the "SBE Approved Waiver" check box.
//
// The calendar controls: Option1 "Single Track", Option2 "Multi Track",
// cboTrack, CHECKSBEAppWa. Choosing single track refills the track list with
// no track shown, unchecks and disables the waiver, disables the list and the
// eleven multi-track boxes, enables the single-track box and raises
// SingleTrackCheck. Choosing multi track enables the waiver and the list,
// enables the multi-track boxes when a track is shown, disables the
// single-track box and raises MultiTrackCheck. Picking another track in multi
// track raises MultiTrackClicked; when the window refuses the switch (it sets
// gTrackSwitchRefused) the list goes back to the track it showed. A change of
// the waiver raises SBEChecked. These run for a user's click and for a
// property write that changes the choice; a write that changes nothing runs
// nothing.
//
// The page shows one track at a time and keeps no row: which columns its boxes
// stand for is the window's matter (DaysOfOperation.h), so the window's
// by-name copy passes it over.

#include "entry_screen_services/EntryPage.h"
#include "forms/charter_common/OptionButton.h"

#include <QString>
#include <QStringList>

class QCheckBox;
class QComboBox;

namespace pd {

class DaysOfOperationPage : public EntryPage {
    Q_OBJECT
public:
    // name: the placed page's object name; moduleName: the source of its
    // error reports; section: the letter of the page's line numbers ("C-1").
    DaysOfOperationPage(const QString& name, const QString& moduleName, QWidget* parent = nullptr,
                        QChar section = u'C');

    // The page's lines: the calendar rows, the school days and the ADA rows,
    // numbered with the section letter.
    static EntryPageDecl declaration(const QString& name, const QString& moduleName, QChar section = u'C');

    // The track names of the list, in order.
    static const QStringList& trackNames();
    // The eleven multi-track fields of a track, in the order every reader and
    // writer visits them; a track's column is its letter followed by the field.
    static const QStringList& trackFields();

    bool SingleTrack() const;
    void setSingleTrack(bool on);
    bool MultiTrack() const;
    void setMultiTrack(bool on);
    QString SelectedTrack() const;
    void setSelectedTrack(const QString& track);   // a text that names no track changes nothing
    std::int16_t SBEAppWa() const;                 // 1 checked, 0 not
    void setSBEAppWa(int state);                   // 0 or 1; any other value changes nothing

    double NumberOfSchDayST() const { return value(QStringLiteral("NumberOfSchDayST")); }

    // Opens and closes the controls by the period, the ceased-operation
    // answer (gOptionDayYes) and the calendar shown.
    void SetLEAType(clsGlobalParam& ctx) override;
    // Kept for the pages that call it; it does nothing.
    void SetTrackEnableDisable() {}

    OptionButton* Option1 = nullptr;
    OptionButton* Option2 = nullptr;
    QComboBox* cboTrack = nullptr;
    QCheckBox* CHECKSBEAppWa = nullptr;

signals:
    void SingleTrackCheck();
    void MultiTrackCheck();
    void MultiTrackClicked();
    void SBEChecked();

private:
    void option1Chosen();
    void option2Chosen();
    void trackChosen();
    void setMultiTrackBoxesEnabled(bool on);
    QList<QWidget*> multiTrackBoxes() const;
    QWidget* singleTrackBox() const;

    QString m_prevTrack;   // the list's text as its last handling left it
};

}  // namespace pd
