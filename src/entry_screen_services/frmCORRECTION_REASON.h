#pragma once
// The prior-year correction window: marks one form of the chosen LEA as
// corrected, with a reason from PY_CORRECTION_REASON and a note, or takes the
// mark away. It writes PY_FORMS_CORRECTED, PY_REASON_CODE and
// PY_CORRECTION_NOTE of that one LEA_FORMS_STATUS row, keyed by the global
// session context's year, period and LEA and by gCorrectionFormNo; the stored
// reason and note come in through gCorrectionReasonCode and gCorrectionNote.

#include <QDialog>
#include <cstdint>
#include <functional>

class QComboBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;

namespace pd {

class frmCORRECTION_REASON : public QDialog {
    Q_OBJECT
public:
    static constexpr int kMaxNoteLength = 255;

    // Builds the controls and runs the loading step.
    explicit frmCORRECTION_REASON(QWidget* parent = nullptr);

    QLabel* Label1 = nullptr;
    QLabel* Label2 = nullptr;
    QComboBox* cboRCode = nullptr;       // each entry's data is its PY_REASON_CODE
    QPlainTextEdit* txtnotes = nullptr;  // at most 255 characters
    QPushButton* cmdSave = nullptr;
    QPushButton* cmdDelete = nullptr;
    QPushButton* cmdClose = nullptr;

    // A reason was chosen since the window loaded or last stored or reset.
    bool bDataChanged = false;

    // Shows the window modal and returns when it has closed. Without a display
    // it shows the window and returns at once, after handing it to the
    // headless hook (if any), so a test can press its buttons.
    void showModal();
    static void setHeadlessHook(std::function<void(frmCORRECTION_REASON&)> hook);
    bool isUnloaded() const { return m_unloaded; }

public slots:
    void Form_Load();
    void cboRCode_Click();
    void cmdSave_Click();
    void cmdDelete_Click();
    void cmdClose_Click();

protected:
    void reject() override;                        // Escape presses "&Close"
    void closeEvent(QCloseEvent* event) override;  // only "&Close" closes the window

private:
    void Form_Unload();
    void limitNote();

    bool m_unloaded = false;
    bool m_closing = false;
};

}  // namespace pd
