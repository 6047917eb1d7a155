#pragma once
// The note window: one free-text note per form, LEA, fiscal year and period,
// kept in TRUV_FORM_NOTES. Every entry screen's Note menu opens it through
// ShowFormNote with the screen's own context. One window serves every opener.

#include "foundation/clsGlobalParam.h"
#include "platform/db/Recordset.h"

#include <QDialog>
#include <QString>
#include <cstdint>
#include <functional>

class QPlainTextEdit;
class QPushButton;

namespace pd {

class frmFormNote : public QDialog {
    Q_OBJECT
public:
    // The program's one note window, created on first use and again after
    // "Clos&e" has released it.
    static frmFormNote& instance();
    static bool hasInstance();

    // The opener's context, by reference. The window reads it and never
    // changes it.
    clsGlobalParam* GParam = nullptr;

    // Reads the note of the context's form, LEA, year and period into the box
    // (the box keeps its text when there is none). A period outside 1..3 is
    // brought into that range for this window only.
    void RefreshData();

    QPlainTextEdit* txtformnote = nullptr;
    QPushButton* cmdSave = nullptr;
    QPushButton* cmdCancel = nullptr;
    QPushButton* cmdDelete = nullptr;
    QPushButton* cmdClose = nullptr;

    // The note as last shown at activation, stored or deleted, trimmed.
    QString savedNote() const { return strSavedNote; }
    // The period the window works on (the context's, clamped to 1..3).
    std::int32_t period() const { return m_period; }
    bool isLoaded() const { return m_loaded; }

    // Loads the window when needed, shows it modal and returns when it has
    // closed. Without a display it shows the window and returns at once, after
    // handing it to the headless hook (if any).
    void showModal();
    static void setHeadlessHook(std::function<void(frmFormNote&)> hook);

public slots:
    void Form_Load();
    void Form_Activate();
    void cmdSave_Click();
    void cmdCancel_Click();
    void cmdDelete_Click();
    void cmdClose_Click();

protected:
    void closeEvent(QCloseEvent* event) override;   // the title-bar close box
    void reject() override;

private:
    explicit frmFormNote(QWidget* parent = nullptr);
    QString boxText() const;
    void setBoxText(const QString& text);
    // Word wrapping for ordinary text; breaking anywhere for a text with a very
    // long unbroken run, which word wrapping lays out in quadratic time.
    void fitWrapToText(const QString& text);
    // The same after text was typed or pasted at position: looks only at the
    // runs through the inserted characters.
    void fitWrapToInsertion(int position, int added);
    void storeNote();          // update the found row or insert a new one; raises on failure
    void Form_Unload();
    void unloadWindow();

    db::RecordsetPtr m_rs;
    QString strSavedNote;
    std::int32_t m_period = 1;
    bool m_loaded = false;
    bool m_unloading = false;
};

// Opens the note window for the caller's context (module "modMain").
void ShowFormNote(clsGlobalParam& GParam);

}  // namespace pd
