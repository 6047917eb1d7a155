/*
 * Carries out two menu commands that open the user window, one to edit the user and one to show an
 * imported contact. Both compare the county of the shared context with that of the caller's copy
 * and stop on a mismatch. Both set UserWindowMode before they create the window, so the mode is in
 * place when its constructor runs. The contact command also reads one record and fills the window
 * from it before showing it.
 */
#include "session/UserTools.h"

#include "foundation/ErrHandler.h"
#include "foundation/Globals.h"
#include "foundation/clsDataAccess.h"
#include "foundation/clsMyAdoUtils.h"
#include "platform/ui/MsgBox.h"
#include "session/LogonHooks.h"
#include "session/frmNewUser.h"

namespace pd {

namespace {

const QString kSource = QStringLiteral("frmMain");

// True when the highlighted LEA lies in the logon county; otherwise says so.
bool inLogonCounty(const clsGlobalParam& mainWindowCopy) {
    // The shared context is compared with the copy that the caller passed in. The box is shown
    // here on a mismatch, so a caller that gets false just returns.
    if (gParam().CountyID == mainWindowCopy.CountyID) return true;
    ui::msgBox(keepLogonCountyText(), ui::mb::Critical | ui::mb::OKOnly);
    return false;
}

// Takes a window created without a parent. A replacement set through userWindowModalShow receives
// it instead of showModalAndWait, and the callers don't touch the pointer afterwards.
void showModal(QWidget* w) {
    if (userWindowModalShow())
        userWindowModalShow()(w);
    else
        showModalAndWait(w);
}

}  // namespace

// Hands out the one stored function by reference, so assigning to the result replaces it. It
// starts empty, and an empty function means the default way of showing.
std::function<void(QWidget*)>& userWindowModalShow() {
    static std::function<void(QWidget*)> show;
    return show;
}

QString keepLogonCountyText() {
    return QStringLiteral("Keep your Highlighted County to Logon County and try again.");
}

QString contactInfoNotAvailableText() {
    return QStringLiteral("Contact Information is not available for the selected LEA.");
}

void mnuTools_UserInfo_Click(const clsGlobalParam& mainWindowCopy) {
    guarded(kSource, QStringLiteral("mnuTools_UserInfo_Click"), [&] {
        if (!inLogonCounty(mainWindowCopy)) return;
        UserWindowMode = QStringLiteral("Edit");
        showModal(new frmNewUser);
    });
}

void mnuTools_ContactInfo_Click(const LeaGridRow& row, const clsGlobalParam& mainWindowCopy) {
    guarded(kSource, QStringLiteral("mnuTools_ContactInfo_Click"), [&] {
        // Tested before the county, so without a current row the command ends with no box at all.
        if (!row.hasCurrentRow) return;
        if (!inLogonCounty(mainWindowCopy)) return;
        UserWindowMode = QStringLiteral("ImportContact");

        const clsGlobalParam& p = gParam();
        clsDataAccess access;
        // The values bind to the question marks by position: county, district, school, then the
        // session's year and period. A change to the WHERE clause must keep both lists in the same
        // order.
        std::unique_ptr<db::Recordset> rs = access.GetRecordset(
            QStringLiteral("SELECT * FROM ImportContactInfo WHERE county_id = ? AND school_district_id = ? "
                           "AND school_id = ? AND FISCAL_YEAR = ? AND PERIOD_ID = ?"),
            {row.county_id, row.district_id, row.school_id, Variant(p.ReportYear), Variant(p.ReportPeriod)},
            gConnectionString, &gAdoUtil().Conn());
        if (rs->EOF()) {
            ui::msgBox(contactInfoNotAvailableText(), ui::mb::Information | ui::mb::OKOnly);
            return;
        }
        auto* w = new frmNewUser;
        w->setContactName(vb::strOrEmpty(rs->value(QStringLiteral("CONTACT"))));
        // The user group comes from the session context and the county name from the grid row; the
        // other fields come from the record.
        w->setUserGroup(QString::number(p.UserGroup));
        w->setCounty(vb::strOrEmpty(row.county_name));
        w->setSDist(vb::strOrEmpty(rs->value(QStringLiteral("SCHOOL_DISTRICT_NAME"))));
        w->setSchool(vb::strOrEmpty(rs->value(QStringLiteral("SCHOOL_NAME"))));
        w->setPhone(vb::strOrEmpty(rs->value(QStringLiteral("PHONE"))));
        w->setFax(vb::strOrEmpty(rs->value(QStringLiteral("FAX"))));
        w->setEmail(vb::strOrEmpty(rs->value(QStringLiteral("EMAIL"))));
        // Closed before the window is shown, since the fields are filled by now and the modal wait
        // lasts as long as the person keeps the window open.
        rs->close();
        showModal(w);
    });
}

}  // namespace pd
