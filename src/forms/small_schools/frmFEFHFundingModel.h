#pragma once
// The funding model of a district's necessary small elementary and high
// schools (column FundingModel of BRL_SD_NSES_ADA and BRL_SD_NSHS_ADA for the
// context's year and period): "NSS" (0) on the left, "Revenue Limit" (1) on
// the right. "&Update Funding Model" writes the models, every row's
// certificate key and the two forms' certificate numbers in one transaction.
// Each list item remembers the tables whose row it stands for, so a school
// carrying 0 in one table and 1 in the other keeps each table's choice.
// The window works on its own copy of the caller's context.

#include "foundation/clsGlobalParam.h"

#include <QDialog>
#include <QString>
#include <functional>

class QLabel;
class QListWidget;
class QPushButton;

namespace pd {

class DataComboBox;

class frmFEFHFundingModel : public QDialog {
    Q_OBJECT
public:
    explicit frmFEFHFundingModel(QWidget* parent = nullptr);

    // The caller's context, copied; then the load runs.
    void setGlobeParam(const clsGlobalParam& ctx);
    const clsGlobalParam& context() const { return GParam; }

    QLabel* Label3 = nullptr;
    DataComboBox* dcoDistrict = nullptr;
    QLabel *Label2 = nullptr, *Label1 = nullptr;
    QListWidget* lstNSSSchools = nullptr;
    QListWidget* lstRevSchools = nullptr;
    QPushButton *cmdRightAll = nullptr, *cmdRight = nullptr, *cmdLeft = nullptr, *cmdLeftAll = nullptr;
    QPushButton* cmdAddNew = nullptr;   // "&Update Funding Model"
    QPushButton* cmdCancel = nullptr;   // "&Close"
    bool bListsChanged = false;

    void MoveSchoolsRightGate();
    void MoveAllSchoolsRightGate();
    void MoveSchoolsLeftGate();
    void MoveAllSchoolsLeftGate();
    // The width a list's items need (pixels): the first item's, raised by a
    // margin whenever a later item is wider; the list scrolls sideways to it.
    static int lstAddHScroll(QListWidget* list);

    void showModal();
    static void setHeadlessHook(std::function<void(frmFEFHFundingModel&)> hook);

public slots:
    void Form_Load();
    void dcoDistrict_Change();
    void cmdAddNew_Click();
    void cmdCancel_Click();

private:
    void LoadSchoolLists();
    bool SaveSchools();
    void move(QListWidget* from, QListWidget* to, bool all);
    clsGlobalParam GParam;
};

}  // namespace pd
