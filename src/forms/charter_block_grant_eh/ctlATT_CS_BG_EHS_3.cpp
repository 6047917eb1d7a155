/*
 * Adapts the shared days-of-operation page to this form. The constructor only rewrites the line
 * labels that the base has already created; SetLEAType then opens or closes the controls in three
 * steps whose order matters: by Tag and period, by the calendar shown, and last the closing of the
 * calendar choice outside the Annual period.
 */
#include "forms/charter_block_grant_eh/ctlATT_CS_BG_EHS_3.h"

#include "foundation/ErrHandler.h"
#include "foundation/Utilities.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>

namespace pd {

namespace {

// The page's lines in order, as this form numbers them: the single-track
// days, the track's days, then each grade span and its classroom-based part.
const QStringList& lineNumbers() {
    static const QStringList n = {"D-1", "D-2", "D-3", "D-3a", "D-4", "D-4a",
                                  "D-5", "D-5a", "D-6", "D-6a", "D-7", "D-7a"};
    return n;
}

}  // namespace

ctlATT_CS_BG_EHS_3::ctlATT_CS_BG_EHS_3(QWidget* parent)
    : DaysOfOperationPage(QStringLiteral("ctlATT_CS_BG_EHS_33"), QStringLiteral("ctlATT_CS_BG_EHS_3"), parent) {
    // The shared page numbers its lines 1 to 12 after a section letter.
    for (QLabel* l : findChildren<QLabel*>()) {
        if (!l->objectName().startsWith(QLatin1String("lblLine"))) continue;
        const int dash = l->text().indexOf(u'-');
        // The number after the dash picks the new label: 4 gives entry 3, "D-3a", and 12 gives
        // "D-7a". No dash or no number gives 0, and such a label keeps its text.
        const int k = dash < 0 ? 0 : l->text().mid(dash + 1).toInt();
        if (k >= 1 && k <= lineNumbers().size()) l->setText(lineNumbers().at(k - 1));
    }
}

void ctlATT_CS_BG_EHS_3::SetLEAType(clsGlobalParam& ctx) {
    guarded(moduleName(), QStringLiteral("SetLEAType"), [&] {
        const bool annual = ctx.ReportPeriod == 3;
        for (QWidget* w : Controls()) {
            const QString tag = w->property("Tag").toString();
            if (!tag.contains(u'A') && !tag.contains(u'B')) continue;
            // These three get a plain setEnabled instead of EnableControl, and outside the Annual
            // period this loop leaves them to the last step.
            const bool calendarControl = w == CHECKSBEAppWa || w == Option1 || w == Option2;
            if (annual) {
                if (calendarControl) w->setEnabled(true);
                else EnableControl(w);
            } else if (!calendarControl) {
                DisableControl(w);
            }
        }
        QList<QWidget*> multi;
        for (const QString& f : trackFields())
            if (QWidget* b = box(f)) multi << b;
        QWidget* single = box(QStringLiteral("NumberOfSchDayST"));
        auto calendar = [&](bool tracks, bool days) {
            CHECKSBEAppWa->setEnabled(tracks);
            cboTrack->setEnabled(tracks);
            for (QWidget* b : multi) b->setEnabled(tracks);
            if (single) single->setEnabled(days);
        };
        // Single-track days come first: with days above zero the track controls close even if the
        // list still shows a track. The two options are not touched here.
        if (NumberOfSchDayST() > 0) calendar(false, true);
        else if (!cboTrack->currentText().isEmpty()) calendar(true, false);
        else calendar(false, false);
        // This must follow the calendar step, which opens the waiver again when a track is shown.
        if (!annual)
            for (QWidget* w : QList<QWidget*>{Option1, Option2, CHECKSBEAppWa}) w->setEnabled(false);
    });
}

}  // namespace pd
