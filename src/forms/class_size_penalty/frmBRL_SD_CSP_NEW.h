#pragma once
// The class size penalty form of a school district (table BRL_SD_CSP_NEW) for
// the fiscal year and period of the session, on three tabs:
//   "Grades K-3"     class size rows of kindergarten ("K") or grades 1-3 ("O"),
//                    in the full or less than full second period, browsed one
//                    at a time, with Add New, Save, Cancel, Delete and a search
//                    by average class enrollment size;
//   "Grades 4-8"     the district's one "F" row: pupils enrolled and teachers;
//   "Small Schools"  the necessary small schools excluded from the penalty
//                    ("S" rows), moved between two lists.
// The district's grade span opens the tabs (through the grade letters
// "KLLLMMMMMHHHH"). The form has no check and no calculation: every save or
// delete stores its rows, every row's certificate key and the form's status
// row (recorded as checked with no errors) in one transaction.

#include "foundation/clsGlobalParam.h"
#include "platform/db/Recordset.h"

#include <QDialog>
#include <QString>
#include <cstdint>

class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QMenuBar;
class QPushButton;
class QTabWidget;
class QWidget;

namespace pd {

namespace ui {
class NumericBox;
}

class frmBRL_SD_CSP_NEW : public QDialog {
    Q_OBJECT
public:
    explicit frmBRL_SD_CSP_NEW(QWidget* parent = nullptr);
    ~frmBRL_SD_CSP_NEW() override;

    clsGlobalParam GParam;
    db::RecordsetPtr rsClassSize;
    bool bDataChanged = false;
    bool bAddNew = false;
    bool bK3SaveOK = false;
    bool bGrade48SaveRefused = false;
    bool bFindTextChanged = false;
    bool bFindStarted = false;
    bool bFindHit = false;
    int iK3Choice[2] = {0, 0};
    long gSavedPosition = 0;

    // The letters of a grade span ("KLLLMMMMMHHHH" from low to high).
    static QString gradeLetters(int low, int high);

    QTabWidget* SSTabGrade = nullptr;
    // Grades K-3.
    QComboBox* cboGrade = nullptr;
    QComboBox* cboFullPeriod = nullptr;
    ui::NumericBox* txtAVG_CLASS_ENROLL_SIZE = nullptr;
    ui::NumericBox* txt_NO_CLASSES_SIZE = nullptr;
    ui::NumericBox* txt_FRACTION = nullptr;
    QWidget* picGradKto3 = nullptr;
    QLineEdit* txtFIND = nullptr;
    QPushButton* cmdFIND = nullptr;
    QLineEdit* Text2 = nullptr;
    QPushButton *cmdMoveFirst = nullptr, *cmdMovePrevious = nullptr, *cmdMoveNext = nullptr, *cmdMoveLast = nullptr;
    QPushButton *cmdAddNew = nullptr, *cmdDelete = nullptr, *cmdSave = nullptr, *cmdCancel = nullptr,
                *cmdCheck = nullptr, *cmdClose = nullptr;
    // Grades 4-8.
    ui::NumericBox* txt_NO_PUPILS_ENROLL = nullptr;
    ui::NumericBox* txt_NO_FULLTIME_TEACHERS = nullptr;
    QWidget* picGrade4to8 = nullptr;
    QPushButton *cmdSave2 = nullptr, *cmdCancel2 = nullptr, *cmdDelete2 = nullptr, *Command8 = nullptr,
                *cmdClose2 = nullptr;
    // Small schools.
    QListWidget* lstAvailableSchools = nullptr;
    QListWidget* lstSelectedSchools = nullptr;
    QPushButton *cmdRight = nullptr, *cmdRightAll = nullptr, *cmdLeft = nullptr, *cmdLeftAll = nullptr;
    QWidget* picSmallSchools = nullptr;
    QPushButton *cmdSave3 = nullptr, *cmdCancel3 = nullptr, *cmdDelete3 = nullptr, *cmdCheckSave3 = nullptr,
                *cmdClose3 = nullptr;
    QMenuBar* menuBar = nullptr;
    QAction* action(const QString& name) const;

    QString currentTab() const;
    bool EnableGradeControls();
    void EnableTabs();
    void DisableTabOptions();
    bool GiveLastMainRecordMessage();

    // Rows.
    void LoadGradeRecords(bool moveLast, long position);
    void ShowCurrentRecord();
    void ShowRecordPosition();
    void SetMoveButtons(bool enabled);
    void EnableFind(bool enabled);
    void ClearGradeBoxes();
    void SetEditMode();
    bool bCheckClassSizeEntry();

    // Small schools.
    void MoveSchoolsRight();
    void MoveAllSchoolsRight();
    void MoveSchoolsLeft();
    void MoveAllSchoolsLeft();
    bool SaveSmallSchools();
    void LoadSmallSchools();

    void showModal();

public slots:
    void SSTabGrade_Click();
    void cboGrade_Click();
    void cboFullPeriod_Click();
    void cmdMoveFirst_Click();
    void cmdMovePrevious_Click();
    void cmdMoveNext_Click();
    void cmdMoveLast_Click();
    void cmdAddNew_Click();
    void cmdSave_Click();
    void cmdCancel_Click();
    void cmdDelete_Click();
    void cmdSave2_Click();
    void cmdCancel2_Click();
    void cmdDelete2_Click();
    void cmdSave3_Click();
    void cmdCancel3_Click();
    void cmdFIND_Click();
    void mnuFile_Save_Click();
    void mnuFile_Print_Click();
    void mnuHelp_Help_Click();

protected:
    void closeEvent(QCloseEvent* e) override;
    void reject() override;
    bool eventFilter(QObject* watched, QEvent* e) override;
    void showEvent(QShowEvent* e) override;

private:
    // The notice of an empty grade list: shown now, or once the window is up
    // when it is still loading.
    void noticeNoRows();
    bool m_noticeOnShow = false;
    void buildK3(QWidget* tab);
    void build48(QWidget* tab);
    void buildSmallSchools(QWidget* tab);
    void buildMenus();
    void afterK3Edit(bool keepOpen);
    void editMode48();
    void moveSelected(QListWidget* from, QListWidget* to, bool all);
    bool deleteCurrent(bool k3);
    // One transaction: the change, then every row's key and the status row.
    bool writeWithBookkeeping(const QString& procedure, const std::function<void(db::Connection&)>& change,
                              bool checkedNow);
    // Whether the status row records a passed check of the stored rows, each
    // of them with its record key.
    bool storedRowsChecked();
    bool AskSaveK3OnClose();
    QString gradeCode() const;
    int fullPeriod() const;
    int m_lastKey = 0;
    bool m_closing = false;
    QString m_letters;
};

}  // namespace pd
