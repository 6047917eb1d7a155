/*
 * Builds the days-of-operation page from a table of lines, then adds the two options, the waiver
 * and the track list by hand. Choosing an option, or a track in multi track, runs a private
 * handler that sets the enabled states before it emits the page's signal, so the window's handler
 * finds the controls already settled. The track remembered in m_prevTrack tells a real switch from
 * a repeat and is where a refused switch returns. SetLEAType works the enabled states out afresh
 * from the period, gOptionDayYes and the values shown.
 */
#include "forms/charter_common/DaysOfOperationPage.h"

#include "entry_screen_services/BoxAnswers.h"
#include "forms/charter_common/CharterGlobals.h"
#include "foundation/ErrHandler.h"
#include "foundation/Utilities.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QSignalBlocker>

namespace pd {

bool gOptionDayYes = false;
// trackChosen reads this straight after emitting MultiTrackClicked and never resets it, so the
// handler must run synchronously and leave the flag right for that one switch.
bool gTrackSwitchRefused = false;

namespace {

constexpr const char* kDaysFormat = "#,##0";
constexpr const char* kAdaFormat = "#,##0.00; (#,##0.00)";

struct DaysLine {
    const char* no;
    const char* caption;
    const char* field;   // nullptr: a row of the calendar controls
    const char* tag;
    const char* format;
    int digits;
};

const char* const kSchoolDays = "Number of school days from July 1 through June 30";

// The order is the order of the rows on the page. The constructor places the calendar controls at
// rows 0, 2 and 3, which are the indexes of blank entries here, so a line inserted above them
// means changing those numbers too.
const std::vector<DaysLine>& daysLines() {
    static const std::vector<DaysLine> lines = {
        {" ", "", nullptr, nullptr, nullptr, 0},   // Single Track
        {"C-1", kSchoolDays, "NumberOfSchDayST", "AS", kDaysFormat, 3},
        {" ", "", nullptr, nullptr, nullptr, 0},   // Multi Track, SBE Approved Waiver
        {" ", "Select Track", nullptr, nullptr, nullptr, 0},
        {"C-2", kSchoolDays, "NumberOfSchDayMT", "AM", kDaysFormat, 3},
        {"", "ADA reported at P-2", nullptr, nullptr, nullptr, 0},
        {"C-3", "Kindergarten", "KADA", "AM", kAdaFormat, 7},
        {"C-4", "Classroom-based", "KClassADA", "AM", kAdaFormat, 7},
        {"C-5", "Grades 1 - 3", "G1to3ADA", "AM", kAdaFormat, 7},
        {"C-6", "Classroom-based", "G1to3ClassADA", "A", kAdaFormat, 7},
        {"C-7", "Grades 4 - 6", "G4to6ADA", "AM", kAdaFormat, 7},
        {"C-8", "Classroom-based", "G4to6ClassADA", "AM", kAdaFormat, 7},
        {"C-9", "Grades 7 -  8", "G7to8ADA", "AM", kAdaFormat, 7},
        {"C-10", "Classroom-based", "G7to8ClassADA", "AM", kAdaFormat, 7},
        {"C-11", "Grades 9 - 12", "G9to12ADA", "AM", kAdaFormat, 7},
        {"C-12", "Classroom-based", "G9to12ClassADA", "AM", kAdaFormat, 7},
    };
    return lines;
}

// An option or check box with its text in a label beside it.
QWidget* labelled(QWidget* control, const QString& text, const QString& labelName) {
    auto* holder = new QWidget;
    auto* row = new QHBoxLayout(holder);
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(control);
    auto* label = new QLabel(text);
    label->setObjectName(labelName);
    label->setBuddy(control);
    row->addWidget(label);
    row->addStretch(1);
    return holder;
}

// Case-sensitive, and the letter may stand anywhere in the tag: "AS", "AM" and "A" pass, while the
// lower-case word "disabled" does not.
bool hasCalendarTag(const QWidget* w) {
    const QString tag = w->property("Tag").toString();
    return tag.contains(u'A') || tag.contains(u'B');
}

}  // namespace

EntryPageDecl DaysOfOperationPage::declaration(const QString& name, const QString& moduleName, QChar section) {
    EntryPageDecl d;
    d.name = name;
    d.moduleName = moduleName;
    d.columnMajor = true;
    d.lineNoAfterCaption = true;
    d.captionWidth = 390;
    for (const DaysLine& l : daysLines()) {
        EntryLineDecl line;
        line.lineNo = QString::fromLatin1(l.no);
        // Only the first letter is swapped, so section D turns "C-10" into "D-10"; the blank
        // numbers of the calendar rows do not start with C and stay as they are.
        if (line.lineNo.startsWith(u'C')) line.lineNo[0] = section;
        line.caption = QString::fromLatin1(l.caption);
        if (l.field) {
            EntryBoxDecl b(QString::fromLatin1(l.field), QString::fromLatin1(l.tag));
            b.format = QString::fromLatin1(l.format);
            b.maxDigits = l.digits;
            b.toolTip = line.caption + u':';
            line.toolTip = b.toolTip;
            line.boxes.push_back(b);
        }
        d.lines.push_back(std::move(line));
    }
    return d;
}

const QStringList& DaysOfOperationPage::trackNames() {
    static const QStringList names = {QStringLiteral("Track A"), QStringLiteral("Track B"),
                                      QStringLiteral("Track C"), QStringLiteral("Track D"),
                                      QStringLiteral("Track E")};
    return names;
}

// This is not the line order: kindergarten (C-3, C-4) comes ninth and tenth and the day count
// (C-2) last. The names must match the fields in daysLines(), because multiTrackBoxes() looks the
// boxes up by them and silently skips a name that has no box.
const QStringList& DaysOfOperationPage::trackFields() {
    static const QStringList fields = {
        QStringLiteral("G1to3ADA"),   QStringLiteral("G1to3ClassADA"),  QStringLiteral("G4to6ADA"),
        QStringLiteral("G4to6ClassADA"), QStringLiteral("G7to8ADA"),    QStringLiteral("G7to8ClassADA"),
        QStringLiteral("G9to12ADA"),  QStringLiteral("G9to12ClassADA"), QStringLiteral("KADA"),
        QStringLiteral("KClassADA"),  QStringLiteral("NumberOfSchDayMT")};
    return fields;
}

DaysOfOperationPage::DaysOfOperationPage(const QString& name, const QString& moduleName, QWidget* parent,
                                         QChar section)
    : EntryPage(parent) {
    build(declaration(name, moduleName, section));
    setCopiedByName(false);

    Option1 = new OptionButton(QString());
    Option1->setObjectName(QStringLiteral("Option1"));
    Option1->setProperty("Tag", QStringLiteral("A"));
    Option2 = new OptionButton(QString());
    Option2->setObjectName(QStringLiteral("Option2"));
    Option2->setProperty("Tag", QStringLiteral("A"));
    // Has to come before the connects below: Qt runs slots in connection order, so Option2 is
    // already off when option1Chosen runs, and the other way round.
    pairOptions(Option1, Option2);
    CHECKSBEAppWa = new QCheckBox;
    CHECKSBEAppWa->setObjectName(QStringLiteral("CHECKSBEAppWa"));
    CHECKSBEAppWa->setProperty("Tag", QStringLiteral("AM"));
    bindAnswers(CHECKSBEAppWa, QStringLiteral("CHECKSBEAppWa"));
    cboTrack = new QComboBox;
    cboTrack->setObjectName(QStringLiteral("cboTrack"));
    cboTrack->setProperty("Tag", QStringLiteral("AM"));
    cboTrack->setToolTip(QStringLiteral("Select Track:"));
    cboTrack->addItems(trackNames());
    // Filling an empty combo box selects its first item, so the index is put back to -1 to show no
    // track. The signal is not connected yet, so trackChosen does not run.
    cboTrack->setCurrentIndex(-1);
    cboTrack->setMinimumWidth(110);

    addControl(labelled(Option1, QStringLiteral("Single Track"), QStringLiteral("lblSingleTrack")), 0, 0);
    addControl(labelled(Option2, QStringLiteral("Multi Track"), QStringLiteral("lblMultiTrack")), 2, 0);
    addControl(labelled(CHECKSBEAppWa, QStringLiteral("SBE Approved Waiver"), QStringLiteral("lblSBEAppWa")), 2, 2);
    addControl(cboTrack, 3, 2);
    // The grid received the holder widgets; the controls inside them are added on their own
    // because SetLEAType compares the entries of Controls() with these pointers.
    for (QWidget* w : QList<QWidget*>{Option1, Option2, CHECKSBEAppWa}) addControl(w);
    setLeadingTabStops({Option1, Option2, CHECKSBEAppWa, cboTrack});

    // Only the option going on is handled. The partner is cleared with its signals blocked, so one
    // click runs one handler.
    connect(Option1, &QAbstractButton::toggled, this, [this](bool on) {
        if (on) option1Chosen();
    });
    connect(Option2, &QAbstractButton::toggled, this, [this](bool on) {
        if (on) option2Chosen();
    });
    connect(cboTrack, &QComboBox::currentIndexChanged, this, [this] { trackChosen(); });
    connect(CHECKSBEAppWa, &QCheckBox::toggled, this, [this] { emit SBEChecked(); });
}

QList<QWidget*> DaysOfOperationPage::multiTrackBoxes() const {
    QList<QWidget*> out;
    for (const QString& f : trackFields())
        if (QWidget* w = box(f)) out << w;
    return out;
}

QWidget* DaysOfOperationPage::singleTrackBox() const { return box(QStringLiteral("NumberOfSchDayST")); }

void DaysOfOperationPage::setMultiTrackBoxesEnabled(bool on) {
    for (QWidget* w : multiTrackBoxes()) w->setEnabled(on);
}

void DaysOfOperationPage::option1Chosen() {
    {
        // Emptying and refilling moves the index several times; unblocked, each move would run
        // trackChosen in the middle of the reset.
        const QSignalBlocker block(cboTrack);
        cboTrack->clear();
        // Without this, a user who had Track B, went to single track and back, and picked Track B
        // again would be stopped by the early return in trackChosen, and MultiTrackClicked would
        // not be raised.
        m_prevTrack.clear();
        cboTrack->addItems(trackNames());
        cboTrack->setCurrentIndex(-1);
    }
    CHECKSBEAppWa->setChecked(false);   // raises SBEChecked when it was checked
    CHECKSBEAppWa->setEnabled(false);
    cboTrack->setEnabled(false);
    setMultiTrackBoxesEnabled(false);
    if (QWidget* st = singleTrackBox()) st->setEnabled(true);
    emit SingleTrackCheck();
}

void DaysOfOperationPage::option2Chosen() {
    CHECKSBEAppWa->setEnabled(true);
    cboTrack->setEnabled(true);
    // Coming from single track the list shows nothing, so the boxes stay closed here and
    // trackChosen opens them once a track is picked.
    setMultiTrackBoxesEnabled(!cboTrack->currentText().isEmpty());
    if (QWidget* st = singleTrackBox()) st->setEnabled(false);
    emit MultiTrackCheck();
}

void DaysOfOperationPage::trackChosen() {
    const QString text = cboTrack->currentText();
    // Also ends the nested call made when a refused switch sets the list back, since the text then
    // equals m_prevTrack again.
    if (text == m_prevTrack) return;
    if (Option2->isChecked() && !text.isEmpty()) {
        setMultiTrackBoxesEnabled(true);
        emit MultiTrackClicked();
        // With Track B shown and Track C picked, m_prevTrack still holds B during the signal; a
        // refusal puts B back. A first choice has no earlier track to return to, so it stands
        // whatever the flag says.
        if (gTrackSwitchRefused && !m_prevTrack.isEmpty()) cboTrack->setCurrentText(m_prevTrack);
    } else {
        setMultiTrackBoxesEnabled(false);
    }
    // Read from the list again rather than taken from text, which would still name the refused
    // track.
    m_prevTrack = cboTrack->currentText();
}

bool DaysOfOperationPage::SingleTrack() const { return Option1->isChecked(); }

// Writing false only unchecks this option and does not check the other, so both can be off; the
// enabled states then stay as they were.
void DaysOfOperationPage::setSingleTrack(bool on) {
    setQuietly([&] { Option1->setChecked(on); });
}

bool DaysOfOperationPage::MultiTrack() const { return Option2->isChecked(); }

void DaysOfOperationPage::setMultiTrack(bool on) {
    setQuietly([&] { Option2->setChecked(on); });
}

QString DaysOfOperationPage::SelectedTrack() const { return cboTrack->currentText(); }

// The match is exact and case-sensitive, so "track a" is ignored. A written track passes through
// trackChosen like a picked one and can be turned back in the same way.
void DaysOfOperationPage::setSelectedTrack(const QString& track) {
    const int i = cboTrack->findText(track, Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (i < 0) return;
    setQuietly([&] { cboTrack->setCurrentIndex(i); });
}

std::int16_t DaysOfOperationPage::SBEAppWa() const { return CHECKSBEAppWa->isChecked() ? 1 : 0; }

void DaysOfOperationPage::setSBEAppWa(int state) {
    if (state != 0 && state != 1) return;
    setQuietly([&] { CHECKSBEAppWa->setChecked(state == 1); });
}

// Works in two passes: the first opens or closes the tagged controls as a group, the second
// narrows that to the calendar in use. The order matters because the second overwrites states set
// by the first.
void DaysOfOperationPage::SetLEAType(clsGlobalParam& ctx) {
    guarded(moduleName(), QStringLiteral("SetLEAType"), [&] {
        const bool annual = ctx.ReportPeriod == 3;
        // Which controls can be used at all, and their colour.
        QList<QWidget*> tagged;
        for (QWidget* w : Controls())
            if (hasCalendarTag(w)) tagged << w;
        for (QWidget* w : tagged) {
            // cboTrack is not in this group, so it goes through EnableControl and DisableControl
            // with the entry boxes.
            const bool calendarControl = w == CHECKSBEAppWa || w == Option1 || w == Option2;
            if (annual) {
                if (calendarControl) w->setEnabled(true);
                else EnableControl(w);
            } else if (!calendarControl) {
                if (gOptionDayYes) EnableControl(w);
                else DisableControl(w);
            }
        }
        // The calendar shown: enabled states only.
        QWidget* st = singleTrackBox();
        // A single-track count above 0 decides first, whichever option is checked and whatever the
        // list shows.
        if (NumberOfSchDayST() > 0) {
            CHECKSBEAppWa->setEnabled(false);
            cboTrack->setEnabled(false);
            setMultiTrackBoxesEnabled(false);
            if (st) st->setEnabled(true);
        } else if (!cboTrack->currentText().isEmpty()) {
            // In the annual period, or without the ceased-operation answer, a shown track changes
            // nothing here and the states of the first pass stand.
            if (!annual && gOptionDayYes) {
                CHECKSBEAppWa->setEnabled(true);
                cboTrack->setEnabled(true);
                setMultiTrackBoxesEnabled(true);
                if (st) st->setEnabled(false);
            }
        } else {
            // Neither days nor a track: everything below the options stays closed until choosing
            // one runs option1Chosen or option2Chosen.
            CHECKSBEAppWa->setEnabled(false);
            cboTrack->setEnabled(false);
            setMultiTrackBoxesEnabled(false);
            if (st) st->setEnabled(false);
        }
        // Leaves only the guarded lambda. The annual period opened the options in the first pass;
        // in the other periods they were left out there and take their state from the line below.
        if (annual) return;
        for (QWidget* w : QList<QWidget*>{Option1, Option2, CHECKSBEAppWa}) w->setEnabled(gOptionDayYes);
    });
}

}  // namespace pd
