#pragma once
// The user window: adds a contact (New User), lets the logged-on user change
// their own name, phone, fax, e-mail and password (User Information), or shows
// the contact that came with an LEA's imported certified data (Contact
// Information). The mode is UserWindowMode when the window loads; the window
// loads when it is first shown.
//
// Phone and fax are stored as bare digits: the ten digits of the number, the
// phone followed by up to four digits of extension. The boxes show them
// through masks.

#include "foundation/clsGlobalParam.h"
#include "platform/db/Recordset.h"

#include <QString>
#include <QWidget>
#include <memory>

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace pd {

// The entry masks of the phone and fax boxes, as the program writes them
// ("9" an optional digit, "0" a required digit, other characters literal).
inline const QString kPhoneMask = QStringLiteral("(999) 000-0000 x 9999");
inline const QString kFaxMask = QStringLiteral("(999) 000-0000");

// The same mask in the line edit's own notation, blanks shown as "_".
QString lineEditMask(const QString& mask);
// The typed characters of the mask's input positions, a blank for each
// position not filled (21 -> 14 positions for the phone, 10 for the fax).
QString maskedValue(const QLineEdit* box, const QString& mask);
// Puts stored digits into a masked box (non-digits are dropped).
void setMaskedDigits(QLineEdit* box, const QString& digits);
// The stored form of a phone or fax value: the ten digits of the number and
// any extension digits; "" for a value without digits. valid is false when the
// number's ten positions are not all filled.
QString storedPhoneDigits(const QString& value, bool* valid = nullptr);

// The texts of the user groups ("County Office" for 2, ...); "" for another code.
QString userGroupText(int code);
// The code of a group text; 0 for another text.
int userGroupCode(const QString& text);

class frmNewUser : public QWidget {
    Q_OBJECT
public:
    explicit frmNewUser(QWidget* parent = nullptr);
    ~frmNewUser() override;

    // Display values of Contact Information, set before the window is shown.
    void setContactName(const QString& v) { m_contactName = v; }
    void setUserGroup(const QString& v) { m_userGroup = v; }
    void setCounty(const QString& v) { m_county = v; }
    void setSDist(const QString& v) { m_sdist = v; }
    void setSchool(const QString& v) { m_school = v; }
    void setPhone(const QString& v) { m_phone = v; }
    void setFax(const QString& v) { m_fax = v; }
    void setEmail(const QString& v) { m_email = v; }

    // Controls.
    QGroupBox* Frame1 = nullptr;
    QLabel* lblContact = nullptr;
    QLabel* lblUserGroup = nullptr;
    QLabel* lblCounty = nullptr;
    QLabel* Label3 = nullptr;          // "School District" / "Selpa AU"
    QLabel* lblSchool = nullptr;
    QLabel* lblPhone = nullptr;
    QLabel* lblFax = nullptr;
    QLabel* lblEmail = nullptr;
    QLabel* lblPassword = nullptr;
    QLabel* lblConfirmPassword = nullptr;
    QLineEdit* txtContact = nullptr;
    QComboBox* cboUserGroup = nullptr;
    QComboBox* cboCounty = nullptr;    // item data: COUNTY_ID
    QComboBox* cboSDistId = nullptr;   // item data: DISTRICT_ID
    QComboBox* cboSchool = nullptr;    // item data: SCHOOL_ID
    QComboBox* Combo1 = nullptr;       // display of the county
    QComboBox* Combo2 = nullptr;       // display of the district
    QComboBox* Combo3 = nullptr;       // display of the school
    QLineEdit* txtPhone = nullptr;
    QLineEdit* txtFax = nullptr;
    QLineEdit* txtEmail = nullptr;
    QLineEdit* txtPassword = nullptr;
    QLineEdit* txtConfirmPassword = nullptr;
    QPushButton* cmdSave = nullptr;    // "&OK": saves
    QPushButton* cmdOK = nullptr;      // "&OK": closes (Contact Information)
    QPushButton* cmdCancel = nullptr;

    // The user's name as loaded in User Information.
    QString mOriginalContact;
    // The mode the window loaded in.
    QString mode() const { return m_mode; }
    bool isLoaded() const { return m_loaded; }

    // Handlers.
    void Form_Load();
    void cboUserGroup_Click();
    void cboCounty_Click();
    void cboSDistId_Click();
    void cmdSave_Click();
    void cmdCancel_Click();
    void cmdOK_Click();
    bool bValidateEntries();

    void setVisible(bool visible) override;

protected:
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildControls();
    void OnFormOpen(clsGlobalParam& context);
    void loadCommonPart(bool updateUser);
    void showDisplay(QComboBox* display, QComboBox* entry, const QString& text);
    void Form_Unload();
    void CloseAfterSave(const QString& storedName);
    bool info(const QString& text, QWidget* focus);
    bool saveNewUser(const QString& name, const QString& phone, const QString& fax,
                     const QString& email, const QString& password);
    bool saveUserInformation(const QString& name, const QString& phone, const QString& fax,
                             const QString& email, const QString& password);

    QString m_contactName, m_userGroup, m_county, m_sdist, m_school, m_phone, m_fax, m_email;
    QString m_mode;
    bool m_loaded = false;
    bool m_unloaded = false;
    std::unique_ptr<clsGlobalParam> m_param;
};

}  // namespace pd
