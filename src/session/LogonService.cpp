/*
 * Turns a chosen contact into the logged-on identity held in clsGlobalParam. The contact list
 * supplies rows, fromRow copies one, and LogonAs builds the new identity from it on a working
 * copy, with names and SELPA scope looked up in OVM_LEAS for the report year. The shared
 * parameters receive that copy only when the steps succeed; a refusal clears their identity
 * instead. The password check is a separate call that LogonAs does not make, so the order of the
 * two lies with the caller.
 */
#include "session/LogonService.h"

#include "foundation/PeriodName.h"
#include "foundation/clsMyAdoUtils.h"
#include "session/ContactPassword.h"

#include <exception>

namespace pd {

namespace {

// A logon step that cannot go on; its text tells the user why.
struct LogonRefused {
    // Thrown and caught inside LogonAs alone; it carries the text to the common refusal path
    // there.
    QString reason;
};

// A text of spaces is blank, but the number 0 is not: a contact whose id is 0 passes this test.
bool isBlank(const Variant& v) {
    if (v.isEmpty() || v.isNull()) return true;
    return v.isString() && v.rawString().trimmed().isEmpty();
}

// A whole number of the row; Null and Empty count as 0.
std::int32_t idOf(const Variant& v) {
    if (v.isEmpty() || v.isNull()) return 0;
    return v.toLong();
}

QString textOf(const Variant& v) {
    return vb::strOrEmpty(v);
}

}  // namespace

// Reads the current row by the column aliases of contactListSql, so a renamed alias must change in
// both. Values stay Variants, because LogonAs must still tell a Null from a 0 or an empty text.
LogonContact LogonContact::fromRow(const db::Recordset& rs) {
    LogonContact c;
    c.county = rs.value(QStringLiteral("COUNTY"));
    c.countyId = rs.value(QStringLiteral("COUNTY_ID"));
    c.id = rs.value(QStringLiteral("id"));
    c.contact = rs.value(QStringLiteral("CONTACT"));
    c.districtId = rs.value(QStringLiteral("SCHOOL_DISTRICT_ID"));
    c.phone = rs.value(QStringLiteral("PHONE"));
    c.fax = rs.value(QStringLiteral("FAX"));
    c.email = rs.value(QStringLiteral("EMAIL"));
    c.schoolId = rs.value(QStringLiteral("SCHOOL_ID"));
    c.userGroup = rs.value(QStringLiteral("USER_GROUP"));
    return c;
}

// Each contact of a county the directory holds, with each name the directory
// gives that county. The directory's counties and their names are read once
// (one pass over the directory, into a list as long as the counties), and
// each contact, in the order of the contact name index, finds its county's
// rows there by an index: the work grows with the contacts, not with the
// contacts times the LEAs of their county.
QString contactListSql() {
    // The inner join drops contacts whose county is missing from the directory. DISTINCT works on
    // the pair of id and name: a county listed under two names gives each of its contacts two
    // rows, while one listed by 40 LEAs under a single name gives one. No fiscal year is applied
    // here, so a listed contact can still be refused by LogonAs when its district is absent in the
    // report year.
    return QStringLiteral(
        "SELECT LEA_COUNTIES.COUNTY_NAME AS COUNTY, LEA_COUNTIES.COUNTY_ID AS COUNTY_ID, "
        "CONTACTS.id AS id, CONTACTS.CONTACT AS CONTACT, "
        "CONTACTS.SCHOOL_DISTRICT_ID AS SCHOOL_DISTRICT_ID, CONTACTS.PHONE AS PHONE, "
        "CONTACTS.FAX AS FAX, CONTACTS.EMAIL AS EMAIL, CONTACTS.SCHOOL_ID AS SCHOOL_ID, "
        "CONTACTS.USER_GROUP AS USER_GROUP "
        "FROM CONTACTS INNER JOIN (SELECT DISTINCT COUNTY_ID, COUNTY_NAME FROM OVM_LEAS) AS LEA_COUNTIES "
        "ON CONTACTS.COUNTY_ID = LEA_COUNTIES.COUNTY_ID "
        "ORDER BY CONTACTS.CONTACT");
}

std::unique_ptr<db::Recordset> getRS_Contacts() {
    auto rs = gAdoUtil().getNewRecordSet();
    rs->open(contactListSql(), gAdoUtil().Conn());
    return rs;
}


// Clears who is logged on, but leaves ReportYear, ReportPeriod and PeriodText alone. LogonAs
// relies on this: it resets its working copy first and then still looks up names by that copy's
// ReportYear. A new field that belongs to the user must be added here, or it would carry over from
// one logon to the next.
void resetLogonIdentity(clsGlobalParam& p) {
    p.logonUserid = 0;
    p.Username.clear();
    p.CountyName.clear();
    p.CountyID = 0;
    p.DistrictID = 0;
    p.UserGroup = 0;
    p.LogonUserGroup = 0;
    p.SchoolId = 0;
    p.UserPhone.clear();
    p.UserFax.clear();
    p.UserEMail.clear();
    p.EditSchoolName.clear();
    p.bSelpaAu = 0;
    p.bDifferentSelpaLocation = 0;
    p.AURegion.clear();
    p.AuCountyId = 0;
    p.UserDistrictName.clear();
    p.DistrictName.clear();
    p.LogonCountyID = 0;
    p.LogonDistrictID = 0;
    p.LogonCountyName.clear();
    p.LogonDistrictName.clear();
    p.EditCounty = 0;
    p.EditDistrict = 0;
    p.EditSchool = 0;
    p.EditContact.clear();
    p.EditDistrictName.clear();
}

QString lookupSchoolName(db::Connection& conn, int year, int countyId, int districtId, int schoolId) {
    db::Recordset rs;
    rs.open(QStringLiteral("SELECT SCHOOL_NAME FROM OVM_LEAS WHERE FISCAL_YEAR = ? AND COUNTY_ID = ? "
                           "AND SCHOOL_DISTRICT_ID = ? AND SCHOOL_ID = ?"),
            conn, {Variant(year), Variant(countyId), Variant(districtId), Variant(schoolId)});
    QString name;
    // No matching row and a Null name both give an empty text, so a missing school name does not
    // stop a logon.
    if (!rs.EOF()) name = textOf(rs.value(QStringLiteral("SCHOOL_NAME")));
    rs.close();
    return name;
}

std::optional<QString> lookupDistrictName(db::Connection& conn, int year, int countyId, int districtId) {
    db::Recordset rs;
    rs.open(QStringLiteral("SELECT DISTINCT SCHOOL_DISTRICT_NAME FROM OVM_LEAS WHERE FISCAL_YEAR = ? "
                           "AND COUNTY_ID = ? AND SCHOOL_DISTRICT_ID = ?"),
            conn, {Variant(year), Variant(countyId), Variant(districtId)});
    // Unlike the school lookup, no row is kept apart from an empty name: LogonAs refuses the logon
    // on nullopt, yet accepts a row without a name. If the directory holds several names, the
    // first row returned is used.
    if (rs.EOF()) return std::nullopt;
    return textOf(rs.value(QStringLiteral("SCHOOL_DISTRICT_NAME")));
}

// Works from ReportYear, LogonUserGroup, CountyID, DistrictID and SchoolId, so these must be set
// before the call. The flags hold 0 for no and -1 for yes. The four results are cleared first, so
// a group without a case, or a lookup that finds nothing, leaves no scope.
void applySelpaScope(db::Connection& conn, clsGlobalParam& p) {
    p.bSelpaAu = 0;
    p.bDifferentSelpaLocation = 0;
    p.AURegion.clear();
    p.AuCountyId = 0;

    const Variant year(p.ReportYear);
    db::Recordset rs;
    switch (p.LogonUserGroup) {
    case 5:   // SELPA: its own directory row
        rs.open(QStringLiteral("SELECT DISTINCT SELPA_AU_REGION FROM OVM_LEAS WHERE FISCAL_YEAR = ? "
                               "AND SCHOOL_DISTRICT_ID = ? AND SCHOOL_ID = ? AND LEA_TYPE = 5"),
                conn, {year, Variant(p.DistrictID), Variant(p.SchoolId)});
        if (!rs.EOF()) {
            p.AURegion = textOf(rs.value(QStringLiteral("SELPA_AU_REGION")));
            p.bSelpaAu = -1;
        }
        break;
    case 3:   // School district: the SELPA it administers, else its own row
        rs.open(QStringLiteral("SELECT DISTINCT SELPA_AU_REGION FROM OVM_LEAS WHERE FISCAL_YEAR = ? "
                               "AND SCHOOL_DISTRICT_ID = ? AND LEA_TYPE = 5"),
                conn, {year, Variant(p.DistrictID)});
        if (!rs.EOF()) {
            p.AURegion = textOf(rs.value(QStringLiteral("SELPA_AU_REGION")));
            p.bSelpaAu = -1;
            // A district that administers a SELPA is done here; the lookup of its own row below
            // would otherwise replace the region.
            break;
        }
        // The same recordset serves the second query, so the first must be closed before it is
        // opened again.
        rs.close();
        rs.open(QStringLiteral("SELECT DISTINCT SELPA_AU_REGION, AU_COUNTY FROM OVM_LEAS "
                               "WHERE FISCAL_YEAR = ? AND SCHOOL_DISTRICT_ID = ? AND LEA_TYPE = 3"),
                conn, {year, Variant(p.DistrictID)});
        if (!rs.EOF()) {
            p.AURegion = textOf(rs.value(QStringLiteral("SELPA_AU_REGION")));
            const Variant au = rs.value(QStringLiteral("AU_COUNTY"));
            // For a district in county 19, an AU_COUNTY of 33 sets the flag to -1, while 19 leaves
            // it 0. A Null is tested first and counts as no difference.
            if (!au.isNull() && !au.isEmpty() && au.toLong() != p.CountyID) p.bDifferentSelpaLocation = -1;
        }
        break;
    case 2:   // County office: an administrative unit in another county
        rs.open(QStringLiteral("SELECT AU_COUNTY FROM OVM_LEAS WHERE FISCAL_YEAR = ? AND COUNTY_ID = ? "
                               "AND AU_COUNTY <> ? AND LEA_TYPE = 2"),
                conn, {year, Variant(p.CountyID), Variant(p.CountyID)});
        if (!rs.EOF()) {
            // The value cannot be Null here: in SQL, comparing Null by <> is not true, so such
            // rows were left out by the query.
            p.AuCountyId = rs.value(QStringLiteral("AU_COUNTY")).toLong();
            p.bDifferentSelpaLocation = -1;
        }
        break;
    default:  // charter schools, county auditors and any other group
        break;
    }
    rs.close();
}

// Changes go to the copy "next" and to nextSetting, so a failure halfway leaves no mixture of the
// old and the new user in p. Refusals, database errors and other standard exceptions all end as a
// reason text in the result rather than reaching the caller.
LogonResult LogonAs(const LogonContact& c, db::Connection& conn, clsGlobalParam& p,
                    QString& periodSetting) {
    clsGlobalParam next;
    p.CopyTo(next);
    resetLogonIdentity(next);
    QString nextSetting = periodSetting;
    const QString shownName = textOf(c.contact).trimmed();
    QString reason;

    try {
        // Only these four values are required. District and school may be missing and then become
        // 0, which further down means a county-level contact.
        if (isBlank(c.id) || isBlank(c.contact) || isBlank(c.countyId) || isBlank(c.userGroup))
            throw LogonRefused{QStringLiteral("The contact's record is incomplete.")};

        // The chosen row.
        next.logonUserid = c.id.toLong();
        next.Username = textOf(c.contact);
        next.CountyName = textOf(c.county);
        next.CountyID = c.countyId.toLong();
        // A missing district becomes 0 and so takes the County Superintendent branch below instead
        // of a directory lookup.
        next.DistrictID = idOf(c.districtId);
        next.UserGroup = c.userGroup.toLong();
        next.LogonUserGroup = next.UserGroup;
        next.SchoolId = idOf(c.schoolId);
        next.UserPhone = textOf(c.phone);
        next.UserFax = textOf(c.fax);
        next.UserEMail = textOf(c.email);

        // The name of the contact's own LEA.
        next.EditSchoolName =
            lookupSchoolName(conn, next.ReportYear, next.CountyID, next.DistrictID, next.SchoolId);

        // The SELPA scope of the group.
        applySelpaScope(conn, next);

        // SELPA and County Auditor users correct P-2 data in the Annual period.
        if (nextSetting == QLatin1String("PY_P2") &&
            (next.LogonUserGroup == 5 || next.LogonUserGroup == 7)) {
            // Period and setting change together. With "PY_P2", group 5 gets period 3 and setting
            // "3", while group 3 keeps both as they were. This must precede the period text below,
            // which is derived from ReportPeriod.
            next.ReportPeriod = 3;
            nextSetting = QStringLiteral("3");
        }

        // The district's name.
        if (next.DistrictID > 0) {
            const std::optional<QString> name =
                lookupDistrictName(conn, next.ReportYear, next.CountyID, next.DistrictID);
            // A district number with no directory row in the report year ends the logon, since its
            // name would be unknown.
            if (!name)
                throw LogonRefused{QStringLiteral("The contact's district %1 is not in the LEA directory "
                                                  "of fiscal year %2.")
                                       .arg(next.DistrictID)
                                       .arg(next.ReportYear)};
            next.UserDistrictName = *name;
        } else {
            next.UserDistrictName = QStringLiteral("County Superintendent");
        }
        // Must be set before the logon and edit copies below, which take their district name from
        // it.
        next.DistrictName = next.UserDistrictName;

        // A period of 0 or less counts as not chosen and becomes 1 before its name is looked up.
        if (next.ReportPeriod <= 0) next.ReportPeriod = 1;
        next.PeriodText = periodName(next.ReportPeriod);

        // The logon and edit copies.
        next.LogonCountyID = next.CountyID;
        next.LogonDistrictID = next.DistrictID;
        next.LogonCountyName = next.CountyName;
        next.LogonDistrictName = next.DistrictName;
        next.EditCounty = next.CountyID;
        next.EditDistrict = next.DistrictID;
        next.EditSchool = next.SchoolId;
        next.EditContact = textOf(c.contact);
        next.EditDistrictName = next.DistrictName;
    } catch (const LogonRefused& e) {
        reason = e.reason;
    } catch (const VbError& e) {
        reason = e.description();
    } catch (const std::exception& e) {
        reason = QString::fromLocal8Bit(e.what());
    }

    if (!reason.isEmpty()) {
        // A refused logon also ends the identity that was in p before. The report year and period
        // in p, and the caller's periodSetting, keep their values, as only the copies were
        // changed.
        resetLogonIdentity(p);
        return {false, logonRefusedText(shownName, reason)};
    }
    // The one place where the new identity becomes visible to the caller, together with the period
    // setting that belongs to it.
    next.CopyTo(p);
    periodSetting = nextSetting;
    return {true, QString()};
}

// A contact without a stored hash is passed without a question. Otherwise the result tells a
// cancel, an overlong text and a wrong password apart, so the caller can react to each.
PasswordCheck checkLogonPassword(db::Connection& conn, int contactId, const QString& contactName,
                                 QWidget* parent) {
    const QString hash = contactPasswordHash(conn, contactId);
    if (hash.isEmpty()) return PasswordCheck::NoPassword;
    QString typed;
    if (!askContactPassword(contactName, typed, parent)) return PasswordCheck::Cancelled;
    // Tested before the costly hash is computed. With the limit of 128, a text of 128 goes on to
    // the check and one of 129 is TooLong. QString counts UTF-16 units, so a character such as an
    // emoji counts as two.
    if (typed.size() > kMaxPasswordLength) {
        typed.fill(QLatin1Char(' '));
        return PasswordCheck::TooLong;
    }
    const bool ok = verifyContactPassword(hash, typed);
    // Overwriting has to wait until the check has read the text; the result is kept in ok for that
    // reason.
    typed.fill(QLatin1Char(' '));
    return ok ? PasswordCheck::Accepted : PasswordCheck::Wrong;
}

QString selectUserText() {
    return QStringLiteral("Please select Username");
}

QString wrongPasswordText() {
    return QStringLiteral("The password is not correct.");
}

// Gives two lines, the refusal and below it the reason, for example "The contact's record is
// incomplete."
QString logonRefusedText(const QString& contactName, const QString& reason) {
    return QStringLiteral("Cannot log on as %1.").arg(contactName) + QLatin1Char('\n') + reason;
}

}  // namespace pd
