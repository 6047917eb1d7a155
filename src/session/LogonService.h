#pragma once
// The steps of a logon, apart from the window: the contact list, the county
// pick list of the user window, the look-ups that fill the session context with
// the chosen contact's identity and scope, and the password question.
//
// A logon either fills the whole identity or none of it: every identity and
// scope field it writes is reset first, the steps work on a copy, and only a
// logon whose every step succeeded is copied into the caller's context.

#include "foundation/clsGlobalParam.h"
#include "platform/db/Recordset.h"
#include "platform/runtime/Variant.h"

#include <QString>
#include <memory>
#include <optional>

class QWidget;

namespace pd {

// The chosen row of the contact list.
struct LogonContact {
    Variant id;          // CONTACTS.id
    Variant contact;     // CONTACT
    Variant county;      // COUNTY (the county's name)
    Variant countyId;    // COUNTY_ID
    Variant districtId;  // SCHOOL_DISTRICT_ID
    Variant userGroup;   // USER_GROUP
    Variant schoolId;    // SCHOOL_ID
    Variant phone;       // PHONE
    Variant fax;         // FAX
    Variant email;       // EMAIL

    // The current row of a contact list read by getRS_Contacts.
    static LogonContact fromRow(const db::Recordset& rs);
};

// The statement of the contact list: the distinct contacts joined with the LEA
// directory on the county, ordered by name, in the columns COUNTY, COUNTY_ID,
// id, CONTACT, SCHOOL_DISTRICT_ID, PHONE, FAX, EMAIL, SCHOOL_ID, USER_GROUP.
QString contactListSql();
// The contact list read into a new row set of the shared database utility.
std::unique_ptr<db::Recordset> getRS_Contacts();

// The county pick list is the entry screens' (getRS_Counties, PickLists.h).

// Clears every identity and scope field that a logon writes.
void resetLogonIdentity(clsGlobalParam& p);

// SCHOOL_NAME of the directory row of the year, county, district and school;
// "" when there is none.
QString lookupSchoolName(db::Connection& conn, int year, int countyId, int districtId, int schoolId);
// The district's name in the directory of the year and county; nothing when the
// district has no row there.
std::optional<QString> lookupDistrictName(db::Connection& conn, int year, int countyId, int districtId);
// The SELPA scope of the logon group: bSelpaAu, bDifferentSelpaLocation,
// AURegion and AuCountyId, reset first, then set from the directory rows of the
// context's report year (SELPA users by their own row; districts by the SELPA
// they administer, else by their own row's region and AU county; county offices
// by another AU county).
void applySelpaScope(db::Connection& conn, clsGlobalParam& p);

struct LogonResult {
    bool ok = false;
    QString message;   // why the logon was refused (empty on success)
};

// Fills the context with the contact's identity and scope. On success the
// context holds the new identity and periodSetting may have changed (SELPA and
// County Auditor users in P-2 corrections work in the Annual period). On
// failure the context's identity is reset and periodSetting is unchanged.
LogonResult LogonAs(const LogonContact& contact, db::Connection& conn, clsGlobalParam& p,
                    QString& periodSetting);

// The logon's password question for a contact.
// TooLong: the typed password is longer than any password may be (nothing is
// compared).
enum class PasswordCheck { NoPassword, Accepted, Wrong, Cancelled, TooLong };
PasswordCheck checkLogonPassword(db::Connection& conn, int contactId, const QString& contactName,
                                 QWidget* parent = nullptr);

// Message texts.
QString selectUserText();                  // "Please select Username"
QString wrongPasswordText();
QString logonRefusedText(const QString& contactName, const QString& reason);

}  // namespace pd
