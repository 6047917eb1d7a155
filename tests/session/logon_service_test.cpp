// The logon's steps over the session context and the database.
#include "logon_test_fixture.h"

#include "entry_screen_services/PickLists.h"
#include "session/LogonService.h"

using namespace pd;
using pd::test::LogonTest;

namespace {

// Reads the contact from the row that find() has moved to. The check is an EXPECT because an
// ASSERT needs a function returning void, so an unknown name fails the test but does not stop it.
LogonContact contactNamed(const QString& name) {
    auto rs = getRS_Contacts();
    EXPECT_TRUE(rs->find(QStringLiteral("CONTACT = '") + name + QStringLiteral("'")));
    return LogonContact::fromRow(*rs);
}

}  // namespace

// Runs the logon steps without a window. LogonAs is called directly, so no password is asked for
// here; the password tests call checkLogonPassword themselves.
class LogonServiceTest : public LogonTest {
protected:
    LogonResult logon(const QString& name) {
        return LogonAs(contactNamed(name), conn(), gParam(), PeriodSetting);
    }
};

TEST_F(LogonServiceTest, ContactListHasOneRowPerContactInNameOrder) {
    auto rs = getRS_Contacts();
    QStringList names;
    while (!rs->EOF()) {
        names << rs->value("CONTACT").toString();
        rs->moveNext();
    }
    EXPECT_EQ(names.size(), 15);
    QStringList sorted = names;
    std::sort(sorted.begin(), sorted.end());
    // QString's own ordering compares code units and so is case sensitive. The next test adds a
    // lower-case name and therefore compares without regard to case.
    EXPECT_EQ(names, sorted);
    QStringList columns;
    for (int i = 0; i < rs->fieldCount(); ++i) columns << rs->fieldInfo(i).name;
    // The order matters as well as the names: the next test compares rows as text and takes the
    // contact's name by its position in the row.
    EXPECT_EQ(columns, QStringList({"COUNTY", "COUNTY_ID", "id", "CONTACT", "SCHOOL_DISTRICT_ID", "PHONE",
                                    "FAX", "EMAIL", "SCHOOL_ID", "USER_GROUP"}));
}

// The contact list is every contact of a county the directory holds, once
// for each name the directory gives that county, in name order: the rows of
// the join of each contact with every directory row of its county, made
// distinct. So on the demo and on a directory of several counties and years
// (a county of many LEAs, one with two names over the years, one without a
// name, one with no LEA, a contact without a county).
TEST_F(LogonServiceTest, TheContactListIsEachContactWithEachNameOfItsCountyInTheDirectory) {
    // The fields stand in the same order as in getRS_Contacts, or the row texts would never match.
    // No ORDER BY is needed, since both sides are sorted before they are compared.
    const QString joined = QStringLiteral(
        "SELECT DISTINCT OVM_LEAS.COUNTY_NAME, OVM_LEAS.COUNTY_ID, CONTACTS.id, CONTACTS.CONTACT, "
        "CONTACTS.SCHOOL_DISTRICT_ID, CONTACTS.PHONE, CONTACTS.FAX, CONTACTS.EMAIL, CONTACTS.SCHOOL_ID, "
        "CONTACTS.USER_GROUP FROM CONTACTS INNER JOIN OVM_LEAS ON CONTACTS.COUNTY_ID = OVM_LEAS.COUNTY_ID");
    // Checks the order on the list as delivered, then the contents on sorted copies, so that rows
    // with equal names may come in either order. Returns the row count for the caller to check
    // against a number worked out by hand.
    const auto expectTheJoin = [&] {
        auto list = getRS_Contacts();
        const QStringList listed = test::rowsAsText(*list);
        QStringList names;
        // Section numbers start at 0, so 3 is the fourth field, CONTACT.
        for (const QString& row : listed) names << row.section(QLatin1Char(';'), 3, 3);
        for (qsizetype i = 1; i < names.size(); ++i)
            EXPECT_LE(names[i - 1].compare(names[i], Qt::CaseInsensitive), 0) << names[i - 1].toStdString() << " before "
                                                                              << names[i].toStdString();
        db::Recordset reference;
        reference.open(joined, conn());
        QStringList expected = test::rowsAsText(reference), got = listed;
        expected.sort();
        got.sort();
        EXPECT_EQ(got, expected);
        return listed.size();
    };
    EXPECT_EQ(expectTheJoin(), 15);   // the demo

    const QString lea = QStringLiteral(
        "INSERT INTO OVM_LEAS (FISCAL_YEAR, COUNTY_ID, COUNTY_NAME, SCHOOL_DISTRICT_ID, SCHOOL_ID, SCHOOL_DISTRICT_NAME, "
        "LEA_TYPE, STAT_TYPE, CHARTER_ID, EXCEPTION_SD_SCH_2501, DISTRICT_TYPE) "
        "VALUES (?, ?, ?, ?, 0, 'Zz District', 3, 'OPEN', 'N', 0, 'UNIFIED')");
    // The demo's county with many more LEAs.
    for (int d = 1; d <= 40; ++d) exec(lea, {Variant(2002), Variant(99), Variant(QStringLiteral("Demo County")), Variant(990000 + d)});
    // A county named one way in one year and another way in the next.
    exec(lea, {Variant(2001), Variant(98), Variant(QStringLiteral("Lakeside")), Variant(980001)});
    exec(lea, {Variant(2002), Variant(98), Variant(QStringLiteral("Lakeside County")), Variant(980001)});
    // Differs from the row before only in the district, which is not a listed column. County 98
    // thus has three directory rows but two distinct names, and each of its contacts is listed
    // twice, not three times.
    exec(lea, {Variant(2002), Variant(98), Variant(QStringLiteral("Lakeside County")), Variant(980002)});
    // A county the directory gives no name.
    exec(lea, {Variant(2002), Variant(96), Variant(), Variant(960001)});
    const QString contact = QStringLiteral(
        "INSERT INTO CONTACTS (CONTACT, USER_GROUP, COUNTY_ID, SCHOOL_DISTRICT_ID, SCHOOL_ID, PHONE, FAX, EMAIL, FISCAL_YEAR) "
        "VALUES (?, 3, ?, ?, 0, '8005550100', NULL, 'z@example', 2002)");
    exec(contact, {Variant(QStringLiteral("Aa Lakeside")), Variant(98), Variant(980001)});
    exec(contact, {Variant(QStringLiteral("zz lakeside second")), Variant(98), Variant(980002)});
    // The join is on COUNTY_ID, so a NULL county name does not drop this contact; it is listed
    // once with an empty county.
    exec(contact, {Variant(QStringLiteral("Mm Unnamed County")), Variant(96), Variant(960001)});
    // County 95 has no directory row, so the inner join leaves this contact out.
    exec(contact, {Variant(QStringLiteral("Nn No Directory")), Variant(95), Variant(950001)});
    // A NULL county equals nothing in SQL, so this contact is left out too.
    exec(contact, {Variant(QStringLiteral("Oo No County")), Variant(), Variant(950001)});
    // County 99 now has more than 40 directory rows, but they share one name, so DISTINCT leaves a
    // single row for this contact.
    exec(contact, {Variant(QStringLiteral("Pp Demo Second")), Variant(99), Variant(990001)});
    // Two rows each for the two-named county's contacts, one for each other
    // contact of a listed county.
    EXPECT_EQ(expectTheJoin(), 15 + 2 * 2 + 1 + 1);
}

TEST_F(LogonServiceTest, DistrictUserGetsIdentityDistrictNameAndLogonCopies) {
    ASSERT_TRUE(logon("Ines Brathwick").ok);
    const clsGlobalParam& p = gParam();
    EXPECT_EQ(p.logonUserid, contactId("Ines Brathwick"));
    EXPECT_EQ(p.Username, "Ines Brathwick");
    EXPECT_EQ(p.CountyName, "Demo County");
    EXPECT_EQ(p.CountyID, 99);
    EXPECT_EQ(p.DistrictID, 99201);
    EXPECT_EQ(p.UserGroup, 3);
    EXPECT_EQ(p.LogonUserGroup, 3);
    EXPECT_EQ(p.SchoolId, 0);
    EXPECT_EQ(p.UserPhone, "8005550111");
    EXPECT_EQ(p.UserFax, "8005550118");
    EXPECT_EQ(p.UserEMail, "ibrathwick@maplerun.demo.example");
    // With school id 0 the school name holds the district's name. A charter contact, as in the
    // lookup test below, gets the name of its school here.
    EXPECT_EQ(p.EditSchoolName, "Maple Run Elementary School District");
    EXPECT_EQ(p.UserDistrictName, "Maple Run Elementary School District");
    EXPECT_EQ(p.DistrictName, p.UserDistrictName);
    // The identity is held three times: as the user's own, as the Logon copies and as the Edit
    // copies. A logon must set them all alike.
    EXPECT_EQ(p.LogonCountyID, 99);
    EXPECT_EQ(p.LogonDistrictID, 99201);
    EXPECT_EQ(p.LogonCountyName, "Demo County");
    EXPECT_EQ(p.LogonDistrictName, p.DistrictName);
    EXPECT_EQ(p.EditCounty, 99);
    EXPECT_EQ(p.EditDistrict, 99201);
    EXPECT_EQ(p.EditSchool, 0);
    EXPECT_EQ(p.EditContact, "Ines Brathwick");
    EXPECT_EQ(p.EditDistrictName, p.DistrictName);
    EXPECT_EQ(p.AURegion, "9901");
    EXPECT_EQ(p.bSelpaAu, 0);
    EXPECT_EQ(p.bDifferentSelpaLocation, 0);
    // Follows from the ReportPeriod of 2 that the fixture sets before each test.
    EXPECT_EQ(p.PeriodText, "P-2");
}

TEST_F(LogonServiceTest, DistrictZeroIsTheCountySuperintendent) {
    exec("INSERT INTO CONTACTS (CONTACT, USER_GROUP, COUNTY_ID, SCHOOL_DISTRICT_ID, SCHOOL_ID, PHONE, FISCAL_YEAR) "
         "VALUES ('Zelda Nought', 2, 99, 0, 0, '8005550100', 2002)");
    ASSERT_TRUE(logon("Zelda Nought").ok);
    const clsGlobalParam& p = gParam();
    // District id 0 gives this fixed text in all four names. An unknown id other than 0, such as
    // 99888 further down, refuses the logon instead.
    for (const QString& v : {p.UserDistrictName, p.DistrictName, p.LogonDistrictName, p.EditDistrictName})
        EXPECT_EQ(v, "County Superintendent");
}

TEST_F(LogonServiceTest, LookupsTakeTheReportYearCountyAndDistrict) {
    // Rows of another year and another county with the same ids come first in
    // key order; they must not be taken.
    exec("INSERT INTO OVM_LEAS (FISCAL_YEAR, COUNTY_ID, SCHOOL_DISTRICT_ID, SCHOOL_ID, COUNTY_NAME, "
         "SCHOOL_DISTRICT_NAME, SCHOOL_NAME, LEA_TYPE, STAT_TYPE) VALUES "
         "(2001, 99, 99203, 9900011, 'Demo County', 'Old Willowbend Name', 'Old Academy Name', 4, 'OPEN'), "
         "(2002, 12, 99203, 9900011, 'Other County', 'Foreign District', 'Foreign School', 4, 'OPEN')");
    // This contact belongs to county 99, district 99203 and school 9900011. A lookup that left out
    // the year could return 'Old Academy Name', and one that left out the county 'Foreign School'.
    ASSERT_TRUE(logon("Ansel Marrowby").ok);
    EXPECT_EQ(gParam().EditSchoolName, "Brightpath Charter Academy");
    EXPECT_EQ(gParam().DistrictName, "Willowbend Unified School District");
    EXPECT_EQ(gParam().SchoolId, 9900011);
}

// One contact, an optional change to the directory, and the four scope values expected after the
// logon. The two flags hold 0 or -1, where -1 means set.
struct ScopeCase {
    const char* contact;
    const char* setup;          // statement run first, or nullptr
    const char* region;
    int selpaAu;
    int differentLocation;
    // Stays 0 unless a county office has its AU in another county. A district in that position
    // gets only the differentLocation flag.
    int auCounty;
};

TEST_F(LogonServiceTest, SelpaScopeByUserGroup) {
    // The cases share one database and their changes add up, so their order matters. The update
    // for Teodor Vasquel touches every LEA_TYPE 2 row, so the county office in its own AU county
    // has to be tried before it.
    const ScopeCase cases[] = {
        // SELPA: its own row.
        {"Corwin Ashdale", nullptr, "9901", -1, 0, 0},
        // A district in the SELPA of its own county.
        {"Ines Brathwick", nullptr, "9901", 0, 0, 0},
        // A district whose row names another AU county.
        {"Dorian Pellham", "UPDATE OVM_LEAS SET AU_COUNTY = 98 WHERE SCHOOL_DISTRICT_ID = 99202", "9901", 0, -1, 0},
        // A district that administers a SELPA: its own row's AU county is not looked at.
        {"Sunniva Okorafor",
         "INSERT INTO OVM_LEAS (FISCAL_YEAR, COUNTY_ID, SCHOOL_DISTRICT_ID, SCHOOL_ID, LEA_TYPE, STAT_TYPE, "
         "SELPA_AU_REGION) VALUES (2002, 99, 99203, 1, 5, 'OPEN', 'X77'); "
         "UPDATE OVM_LEAS SET AU_COUNTY = 98 WHERE SCHOOL_DISTRICT_ID = 99203 AND LEA_TYPE = 3",
         "X77", -1, 0, 0},
        // A county office in its own AU county.
        {"Marla Quenby", nullptr, "", 0, 0, 0},
        // A county office whose AU is another county.
        {"Teodor Vasquel", "UPDATE OVM_LEAS SET AU_COUNTY = 98 WHERE LEA_TYPE = 2", "", 0, -1, 98},
        // Charter schools and auditors have no SELPA scope.
        {"Ansel Marrowby", nullptr, "", 0, 0, 0},
        {"Lucia Fennimore", nullptr, "", 0, 0, 0},
    };
    for (const ScopeCase& c : cases) {
        SCOPED_TRACE(c.contact);
        // Run as a script because a setup may hold several statements, as the INSERT and UPDATE
        // for Sunniva Okorafor do.
        if (c.setup) conn().executeScript(QString::fromUtf8(c.setup));
        // A scope left by the previous case must not survive.
        gParam().bSelpaAu = -1;
        gParam().bDifferentSelpaLocation = -1;
        gParam().AURegion = "stale";
        // No case expects 77, so a logon that merely left the field alone would fail. The same
        // goes for the "stale" region.
        gParam().AuCountyId = 77;
        ASSERT_TRUE(logon(c.contact).ok);
        EXPECT_EQ(gParam().AURegion, c.region);
        EXPECT_EQ(gParam().bSelpaAu, c.selpaAu);
        EXPECT_EQ(gParam().bDifferentSelpaLocation, c.differentLocation);
        EXPECT_EQ(gParam().AuCountyId, c.auCounty);
    }
}

TEST_F(LogonServiceTest, CorrectionsPeriodAndPeriodZero) {
    // The setting text and the period number before a logon, and both after it with the period's
    // caption. From "PY_P2" and 2, Corwin Ashdale and Lucia Fennimore are moved to "3" and 3,
    // while Ines Brathwick keeps what was there. A period of 0 or -3 becomes 1 and the setting
    // text is left as it was.
    struct Case {
        const char* contact;
        const char* settingBefore;
        int periodBefore;
        const char* settingAfter;
        int periodAfter;
        const char* text;
    } cases[] = {
        {"Corwin Ashdale", "PY_P2", 2, "3", 3, "Annual"},
        {"Lucia Fennimore", "PY_P2", 2, "3", 3, "Annual"},
        {"Ines Brathwick", "PY_P2", 2, "PY_P2", 2, "P-2"},
        {"Corwin Ashdale", "PY_ANNUAL", 3, "PY_ANNUAL", 3, "Annual"},
        {"Ines Brathwick", "0", 0, "0", 1, "P-1"},
        {"Marla Quenby", "", -3, "", 1, "P-1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.contact) + " " + c.settingBefore);
        // Both inputs are set anew for each case, since a logon may rewrite them and the next case
        // would otherwise start from the result of the last.
        PeriodSetting = c.settingBefore;
        gParam().ReportPeriod = c.periodBefore;
        ASSERT_TRUE(logon(c.contact).ok);
        EXPECT_EQ(PeriodSetting, c.settingAfter);
        EXPECT_EQ(gParam().ReportPeriod, c.periodAfter);
        EXPECT_EQ(gParam().PeriodText, c.text);
    }
}

TEST_F(LogonServiceTest, ASecondLogonLeavesNothingOfTheFirst) {
    // A contact whose school has no directory row and whose group has no scope.
    exec("INSERT INTO CONTACTS (CONTACT, USER_GROUP, COUNTY_ID, SCHOOL_DISTRICT_ID, SCHOOL_ID, PHONE, FAX, EMAIL, "
         "FISCAL_YEAR) VALUES ('Quill Nullard', 4, 99, 99203, 9999999, '8005550199', NULL, NULL, 2002)");
    const QStringList names = {"Corwin Ashdale", "Ansel Marrowby", "Teodor Vasquel", "Quill Nullard",
                               "Sunniva Okorafor", "Lucia Fennimore"};
    // Gives Teodor Vasquel an AU in another county, so that his logon leaves an AuCountyId and a
    // location flag for the next logon to clear.
    exec("UPDATE OVM_LEAS SET AU_COUNTY = 98 WHERE LEA_TYPE = 2");

    // Logs on from a newly made context and returns a copy of the result. BasePath and
    // ReportPeriod are set again because the old context is destroyed, and PeriodSetting is
    // cleared because it lives outside the context. The database connection is not touched.
    auto fresh = [&](const QString& name) {
        destroyGlobalParam();
        createGlobalParam();
        gParam().BasePath = dir.path();
        gParam().ReportPeriod = 2;
        PeriodSetting.clear();
        EXPECT_TRUE(logon(name).ok);
        clsGlobalParam copy;
        gParam().CopyTo(copy);
        return copy;
    };
    // Tries each ordered pair of different contacts, 6 x 5 = 30 in all. The context after first
    // and then second must equal the one that second gets alone, so a field that some logon path
    // fails to reset shows up as a difference.
    for (const QString& second : names) {
        const clsGlobalParam expected = fresh(second);
        for (const QString& first : names) {
            if (first == second) continue;
            SCOPED_TRACE((first + " then " + second).toStdString());
            // The returned copy is not needed; the call is made for the context it leaves behind.
            fresh(first);
            ASSERT_TRUE(logon(second).ok);
            EXPECT_TRUE(gParam() == expected);
        }
    }
    // A school without a directory row does not refuse the logon, as a missing district does; its
    // name is just empty. A NULL fax likewise becomes an empty text.
    fresh("Quill Nullard");
    EXPECT_EQ(gParam().EditSchoolName, "");
    EXPECT_EQ(gParam().UserFax, "");
}

TEST_F(LogonServiceTest, AFailedStepRefusesTheLogonAndLeavesNoIdentity) {
    // A successful logon comes first, so that there is an identity for the failed one to clear.
    ASSERT_TRUE(logon("Corwin Ashdale").ok);
    // A district that the directory of the year does not hold.
    exec("INSERT INTO CONTACTS (CONTACT, USER_GROUP, COUNTY_ID, SCHOOL_DISTRICT_ID, SCHOOL_ID, PHONE, FISCAL_YEAR) "
         "VALUES ('Ghost District', 3, 99, 99888, 0, '8005550100', 2002)");
    PeriodSetting = "PY_P2";
    const LogonResult r = logon("Ghost District");
    EXPECT_FALSE(r.ok);
    EXPECT_TRUE(r.message.startsWith("Cannot log on as Ghost District.\n"));
    EXPECT_TRUE(r.message.contains("99888"));
    // Resetting a copy of the context must change nothing, which shows that the failed logon has
    // already reset every identity field. Fields that resetLogonIdentity leaves alone are not
    // judged by this comparison.
    clsGlobalParam cleared;
    gParam().CopyTo(cleared);
    resetLogonIdentity(cleared);
    EXPECT_TRUE(gParam() == cleared);
    EXPECT_EQ(gParam().logonUserid, 0);
    EXPECT_EQ(gParam().Username, "");
    EXPECT_EQ(gParam().AURegion, "");
    EXPECT_EQ(PeriodSetting, "PY_P2");

    // A failing statement is a failed step too.
    exec("ALTER TABLE OVM_LEAS RENAME TO OVM_LEAS_GONE");
    // Filled in by hand because the contact list reads the directory table, which has just been
    // renamed.
    LogonContact c;
    c.id = 1;
    c.contact = "Marla Quenby";
    c.countyId = 99;
    c.userGroup = 2;
    c.districtId = 10991;
    // The database error has to come back as a result that is not ok; an exception leaving LogonAs
    // would fail the test.
    EXPECT_FALSE(LogonAs(c, conn(), gParam(), PeriodSetting).ok);
    EXPECT_EQ(gParam().Username, "");
}

TEST_F(LogonServiceTest, PasswordIsAskedOnlyWhenSetAndStoredOnlyAsAHash) {
    const int id = contactId("Marla Quenby");
    EXPECT_EQ(checkLogonPassword(conn(), id, "Marla Quenby"), PasswordCheck::NoPassword);
    EXPECT_TRUE(promptedFor.isEmpty());

    const QString hash = hashContactPassword("s3cret pass");
    EXPECT_TRUE(hash.startsWith("$argon2id$"));
    EXPECT_FALSE(hash.contains("s3cret"));
    EXPECT_NE(hash, hashContactPassword("s3cret pass"));   // salted
    exec("UPDATE CONTACTS SET PASSWORD_HASH = ? WHERE id = ?", {Variant(hash), Variant(id)});

    // One entry for each of the four checks below, in order; nullopt stands for Cancel. The last
    // is the right password followed by kMaxPasswordLength spaces, 11 characters over the limit.
    // It must be reported as too long, neither trimmed to a match nor called wrong.
    typedPasswords = {QString("s3cret pass"), QString("wrong"), std::nullopt,
                      QString("s3cret pass") + QString(kMaxPasswordLength, ' ')};
    EXPECT_EQ(checkLogonPassword(conn(), id, "Marla Quenby"), PasswordCheck::Accepted);
    EXPECT_EQ(checkLogonPassword(conn(), id, "Marla Quenby"), PasswordCheck::Wrong);
    EXPECT_EQ(checkLogonPassword(conn(), id, "Marla Quenby"), PasswordCheck::Cancelled);
    EXPECT_EQ(checkLogonPassword(conn(), id, "Marla Quenby"), PasswordCheck::TooLong);
    // Only the four checks made after the hash was stored have prompted, and the overlong entry is
    // refused after typing, so it counts too.
    EXPECT_EQ(promptedFor, QStringList({"Marla Quenby", "Marla Quenby", "Marla Quenby", "Marla Quenby"}));
    // An empty or malformed stored hash matches no password; the answer is false rather than an
    // error.
    EXPECT_FALSE(verifyContactPassword("", "anything"));
    EXPECT_FALSE(verifyContactPassword("not a hash", "anything"));
}

TEST_F(LogonServiceTest, ADatabaseWithoutTheHashColumnLogsOnWithoutPasswords) {
    exec("ALTER TABLE CONTACTS DROP COLUMN PASSWORD_HASH");
    EXPECT_FALSE(contactsHavePasswordColumn(conn()));
    EXPECT_EQ(checkLogonPassword(conn(), contactId("Marla Quenby"), "Marla Quenby"), PasswordCheck::NoPassword);
    // Adds the missing column, so that passwords can be stored in a database that came without it.
    ensurePasswordColumn(conn());
    EXPECT_TRUE(contactsHavePasswordColumn(conn()));
}

TEST_F(LogonServiceTest, CountyListIsTheOpenCountyOfficesOfTheYear) {
    // The first row fails on its status and the second on its year. The third passes both and
    // differs from the first two in having EXCEPTION_ATT_SUPP_LIST at 0, which matters only for
    // the form number set below.
    exec("INSERT INTO OVM_LEAS (FISCAL_YEAR, COUNTY_ID, SCHOOL_DISTRICT_ID, SCHOOL_ID, COUNTY_NAME, LEA_TYPE, "
         "STAT_TYPE, EXCEPTION_ATT_SUPP_LIST) VALUES (2002, 12, 12101, 0, 'Closed County', 2, 'CLOSED', -1), "
         "(2003, 13, 13101, 0, 'Next Year County', 2, 'OPEN', -1), (2002, 14, 14101, 0, 'Plain County', 2, 'OPEN', 0)");
    // Sorted here, so the test says nothing about the order in which getRS_Counties delivers its
    // rows.
    auto names = [] {
        QStringList out;
        auto rs = getRS_Counties();
        while (!rs->EOF()) {
            out << rs->value("COUNTY").toString();
            rs->moveNext();
        }
        out.sort();
        return out;
    };
    EXPECT_EQ(names(), QStringList({"Demo County", "Plain County"}));
    // The list is read again under this form number, and Plain County, whose
    // EXCEPTION_ATT_SUPP_LIST is 0, drops out.
    gParam().FormNo = 25;
    EXPECT_EQ(names(), QStringList({"Demo County"}));
}
