#pragma once
// The about box: the program's name, fiscal year, agency division and version,
// and a button that shows what the system offers about itself.

#include <QDialog>

class QFrame;
class QLabel;
class QPushButton;

namespace pd {

class frmAbout : public QDialog {
    Q_OBJECT
public:
    explicit frmAbout(QWidget* parent = nullptr);

    // Shows the system information window, or the message that it is not
    // available.
    void StartSysInfo();

    QLabel* Label7 = nullptr;
    QLabel* lblFiscalYear = nullptr;
    QLabel* Label6 = nullptr;
    QLabel* lblVersion = nullptr;
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdSysInfo = nullptr;

private:
    void Form_Load();
    void cmdOK_Click();
    void cmdSysInfo_Click();

    QFrame* Picture3 = nullptr;
};

// What the platform tells about itself, one "label: value" line each (operating
// system, kernel, Qt version, processors, memory); empty when nothing is known.
QString systemInformationText();

// "2002 - 03" for 2002.
QString fiscalYearLabelText(int year);
// "Version 2002-2.05".
QString versionLabelText();

}  // namespace pd
