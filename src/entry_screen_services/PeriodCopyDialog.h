#pragma once
// The modal dialog that copies a form's rows of chosen items from the previous
// period into the current one: a two-list chooser, "copy" and "&Close".
//
// The dialog keeps its own copy of the session context (made when it loads).
// Both lists are as wide as their longest item, so every item shows whole.
// Copy with nothing chosen says "No data selected. Cannot copy" and clears the
// changed flag. Unless the texts say Replacing::WithoutAsking, the chosen
// items whose copy would replace rows of the target period are named first and the user answers Yes
// (replace them), No (copy only the others) or Cancel (the default: write
// nothing; the lists and the changed flag stay); the offered items that would replace rows
// are marked in the lists. Then it runs the copy of PeriodCopy.h in one
// transaction, says "Copy operation completed", clears the changed flag, sets
// copied() and loads the lists again. A failed copy is reported and leaves the database and
// the lists as they were. "&Close" asks closeQuestion (title "Save Data?",
// Yes/No) while the changed flag is set and something is chosen; Yes copies
// first. The close box closes without a question.

#include "entry_screen_services/PeriodCopy.h"
#include "entry_screen_services/TwoListChooser.h"
#include "foundation/clsGlobalParam.h"

#include <QDialog>
#include <QList>
#include <QString>
#include <QVariant>
#include <functional>
#include <memory>
#include <optional>

class QAction;
class QMenuBar;
class QPushButton;

namespace pd {

struct ChooserItem {
    QString text;
    QVariantList key;   // values of the copy's pick columns
};

struct PeriodCopyTexts {
    QString caption;
    QString leftCaption;
    QString rightCaption;
    QString copyCaption;
    QString closeQuestion;
    QString module;               // source of error reports
    // With nothing offered at load.
    enum class WhenNothingOffered {
        KeepMoves,   // the lists and the copy stay as they are
        OnlyClose,   // only "&Close" acts
    };
    WhenNothingOffered whenNothingOffered = WhenNothingOffered::KeepMoves;
    // When "&Close" asks whether to copy first.
    enum class CloseQuestion {
        WhenChosen,    // after moves that leave something chosen
        AfterAnyMove,  // after moves, even with nothing chosen
    };
    CloseQuestion closeAsks = CloseQuestion::WhenChosen;
    // Rows of the target period that a copy would replace: by default the
    // list marks their items and a copy asks before it replaces any (see
    // runCopy); a copy opts out by name.
    enum class Replacing {
        Ask,
        WithoutAsking,
    };
    Replacing replacing = Replacing::Ask;
};

class PeriodCopyDialog : public QDialog {
    Q_OBJECT
public:
    // plan is made from the context copy when the dialog loads; loader gives
    // the offered items for that context.
    using PlanMaker = std::function<PeriodCopyPlan(const clsGlobalParam&)>;
    using Loader = std::function<QList<ChooserItem>(const clsGlobalParam&)>;

    PeriodCopyDialog(const PeriodCopyTexts& texts, PlanMaker plan, Loader loader, QWidget* parent = nullptr);

    clsGlobalParam GParam;   // the dialog's own context
    TwoListChooser* chooser = nullptr;
    QPushButton* cmdAddNew = nullptr;
    QPushButton* cmdCancel = nullptr;

    // True once a copy ran to its end.
    bool copied() const { return m_copied; }
    // Asked once the user confirmed the copy, before it writes; false calls
    // it off (the window whose rows it changes kept unsaved typing).
    std::function<bool()> beforeCopy;
    bool isUnloaded() const { return m_unloaded; }

    // Shows the dialog modal and returns when it has closed; headless it hands
    // the dialog to the hook (when set) and returns.
    void showModal();
    static void setHeadlessHook(std::function<void(PeriodCopyDialog&)> hook);

    void Form_Load();
    void LoadLists();

public slots:
    void cmdAddNew_Click();
    void cmdCancel_Click();

protected:
    void reject() override;

    // The text that marks an item whose copy would replace rows.
    QString replacedMark() const;

private:
    bool runCopy();
    // The chosen keys the user lets the copy write (all of them, or those
    // that replace nothing); nothing when the copy is called off.
    std::optional<QList<QVariantList>> confirmedPicks(const PeriodCopyPlan& plan, QList<QVariantList> picks);
    // Widens the lists (and the dialog) to their longest item, within the
    // screen; a longer item scrolls sideways.
    void fitLists();
    // How wide the dialog may be: its screen's free width less its frame.
    int dialogWidthOnScreen() const;

    PeriodCopyTexts m_texts;
    PlanMaker m_plan;
    Loader m_loader;
    bool m_copied = false;
    bool m_unloaded = false;
};

// A form window's copy command: a "&Tools" menu placed before the bar's last
// menu (Help), holding one item "mnuCopy" with the caption.
QAction* addCopyMenu(QMenuBar* bar, const QString& caption);

// The copy command's run: when the LEA has no rows in the source period,
// "Data does not exist"; otherwise the dialog made by make is shown modal.
// True when a copy ran to its end.
bool openPeriodCopy(const QString& module, const PeriodCopyPlan& plan,
                    const std::function<std::unique_ptr<PeriodCopyDialog>()>& make);
// The same from the form window whose rows it copies into: before the copy
// writes, the window's unsaved typing is offered for saving as its Close
// offers it (Cancel calls the copy off); once copied the window shows the
// stored rows (the change service tells it to read them again).
class FormWindow;
bool openPeriodCopy(FormWindow& window, const PeriodCopyPlan& plan,
                    const std::function<std::unique_ptr<PeriodCopyDialog>()>& make);

}  // namespace pd
