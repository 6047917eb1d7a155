// Record keys and group keys over fixed worked rows, checked against an
// independent CRC-32 (zlib) of the record text written out by hand.
#include "entryfw_fixture.h"

#include "entry_screen_services/CertKeys.h"
#include "entry_screen_services/FormChange.h"
#include "entry_screen_services/KeyClauses.h"

#include <zlib.h>

using namespace pd;

namespace {

// CRC-32 of the text's Latin-1 bytes from the second character on.
std::int32_t zlibKey(const QString& text) {
    // The key is signed because CERT_KEY is a LONG, so an unsigned CRC of CBF43926 must come out
    // as -873187034. Skipping the first byte repeats the rule of certkey::crc, without which the
    // two would disagree on nearly every text.
    const QByteArray b = text.toLatin1();
    // With fewer than two bytes nothing is left after the skip; the early return also keeps size
    // minus one from wrapping round for an empty text.
    if (b.size() < 2) return 0;
    const uLong c = crc32(0L, reinterpret_cast<const Bytef*>(b.constData()) + 1, uInt(b.size() - 1));
    // uLong may be 64 bits wide, so the value is cut to 32 unsigned bits first and only then read
    // as signed.
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(c));
}

// Record keys are CRCs of these texts, so a change in any rendering changes the keys. Doubles show
// at most 15 significant digits (0.1 + 0.2 gives 0.3), large and small ones turn to an exponent,
// and a date at midnight drops its time.
TEST(CertKeyText, ValuesRenderLocaleFreeAndFixed) {
    struct Case {
        Variant value;
        QString text;
    };
    const Case cases[] = {
        {Variant::null(), ""},
        {Variant(QStringLiteral(" a b ")), " a b "},
        {Variant(std::int16_t(-42)), "-42"},
        {Variant(2002), "2002"},
        {Variant(1234.5), "1234.5"},
        {Variant(0.25), "0.25"},
        {Variant(-0.5), "-0.5"},
        {Variant(1.0 / 3.0), "0.333333333333333"},
        {Variant(0.1 + 0.2), "0.3"},
        {Variant(1e15), "1E+15"},
        {Variant(0.00001), "1E-05"},
        {Variant(100.0), "100"},
        {Variant(0.1f), "0.1"},
        {Variant(Currency::fromDouble(12.5)), "12.5"},
        {Variant(QDateTime(QDate(2002, 7, 1), QTime(0, 0))), "7/1/2002"},
        {Variant(QDateTime(QDate(2003, 12, 31), QTime(13, 5, 9))), "12/31/2003 1:05:09 PM"},
        {Variant(true), "True"},
        {Variant(false), "False"},
    };
    for (const Case& c : cases) EXPECT_EQ(certkey::valueText(c.value), c.text) << c.text.toStdString();
}

// Only the text after the first character is summed: "0123456789" and "X123456789" both reduce to
// "123456789", whose well-known CRC-32 is CBF43926. A single character therefore gives 0, the same
// as no text.
TEST(CertKeyCrc, KnownValuesAndTheFirstCharacterNeverCounts) {
    EXPECT_EQ(certkey::crc("0123456789"), -873187034);
    EXPECT_EQ(certkey::crc("X123456789"), -873187034);
    EXPECT_EQ(FormatCertKey(-873187034), "CBF43926");
    EXPECT_EQ(certkey::crc("5-7"), -649138913);
    EXPECT_EQ(FormatCertKey(-649138913), "D94EED1F");
    EXPECT_EQ(certkey::crc("7"), 0);
    EXPECT_EQ(FormatCertKey(0), "00000000");
    // Small keys are padded with zeros to eight hex digits.
    EXPECT_EQ(FormatCertKey(255), "000000FF");
}

class CertKeysTest : public entryfw::DbTest {};

TEST_F(CertKeysTest, RecordKeyOfAWorkedRowOfEveryKind) {
    // CERT_KEY (999) stands between FLAG and SMALL, so a key that took it in would show 999
    // between True and -3. The trailing blank of the name must survive as well.
    exec("INSERT INTO KINDS VALUES (7, 'Alder ', 1234.5, 0.25, 12.5, '2002-07-01 13:05:00', -1, 999, -3)");
    auto rs = read("SELECT * FROM KINDS");
    const QString expected = "7" "Alder " "1234.5" "0.25" "12.5" "7/1/2002 1:05:00 PM" "True" "-3";
    EXPECT_EQ(fcnGetStringForCertKey("KINDS", *rs), expected);   // CERT_KEY left out
    // With true as the last argument the set still stands on its row afterwards, so the key can be
    // read without moving.
    ASSERT_TRUE(SetCertKeysInRs("KINDS", *rs, true));
    EXPECT_EQ(rs->value("CERT_KEY").toLong(), zlibKey(expected));
    // The key never feeds on itself: a second run gives the same key.
    ASSERT_TRUE(SetCertKeysInRs("KINDS", *rs, true));
    EXPECT_EQ(rs->value("CERT_KEY").toLong(), zlibKey(expected));
}

// No separator or marker stands between values, so different rows can share a key. Columns the
// inserts leave out add nothing either: row 1 is just "1" + "" + "23".
TEST_F(CertKeysTest, NullCountsAsNothingAndValuesRunTogether) {
    exec("INSERT INTO KINDS (ID, NAME, AMT) VALUES (1, NULL, 23)");
    exec("INSERT INTO KINDS (ID, NAME, AMT) VALUES (2, '', 23)");
    exec("INSERT INTO KINDS (ID, NAME, AMT) VALUES (3, '1', 23)");
    exec("INSERT INTO KINDS (ID, NAME, AMT) VALUES (31, NULL, 23)");
    auto rs = read("SELECT * FROM KINDS ORDER BY ID");
    // With false the call runs through the whole set and leaves it at EOF, hence the moveFirst
    // before the keys are read back.
    ASSERT_TRUE(SetCertKeysInRs("KINDS", *rs, false));
    EXPECT_TRUE(rs->EOF());
    std::vector<std::int32_t> keys;
    for (rs->moveFirst(); !rs->EOF(); rs->moveNext()) keys.push_back(rs->value("CERT_KEY").toLong());
    // An assertion, since the lines below index the vector. ORDER BY ID fixes the positions: IDs
    // 1, 2, 3 and 31 are keys 0 to 3.
    ASSERT_EQ(keys.size(), 4u);
    EXPECT_EQ(keys[0], zlibKey("123"));
    EXPECT_EQ(keys[0], keys[1]);           // Null and "" contribute the same
    EXPECT_EQ(keys[2], keys[3]);           // "3"+"1"+"23" = "31"+""+"23"
}

// Keys of one table's sets opened one after another, as a batch keys them:
// each follows its own fields and the table's columns as they stand.
TEST_F(CertKeysTest, KeysOfSetsOpenedInTurnFollowTheirFieldsAndTheTablesColumns) {
    exec("INSERT INTO KINDS (ID, NAME, AMT, SMALL) VALUES (1, 'a', 2, 3)");
    // Each call opens a fresh set. The check inside is an EXPECT because gtest's ASSERT macros
    // cannot be used in a function that returns a value.
    auto key = [](const QString& sql) {
        auto rs = read(sql);
        EXPECT_TRUE(SetCertKeysInRs("KINDS", *rs, true));
        return rs->value("CERT_KEY").toLong();
    };
    // ID 1, NAME a, AMT 2, SMALL 3; the columns between them are Null and add nothing.
    const std::int32_t byTable = zlibKey("1a23");
    EXPECT_EQ(key("SELECT * FROM KINDS"), byTable);
    EXPECT_EQ(key("SELECT * FROM KINDS"), byTable);
    // Fields in another order: the text still follows the table's columns.
    EXPECT_EQ(key("SELECT SMALL, CERT_KEY, FLAG, STAMP, CUR, RATE, AMT, NAME, ID FROM KINDS"), byTable);
    // Asked again after the reordered set, to show that its field order has not stuck to the
    // table.
    EXPECT_EQ(key("SELECT * FROM KINDS"), byTable);
    // A column added to the table counts from then on.
    exec("ALTER TABLE KINDS ADD COLUMN EXTRA TEXT(5) DEFAULT 'z'");
    // EXTRA is the last column and the existing row reads its default, so z goes at the end of the
    // text.
    EXPECT_EQ(key("SELECT * FROM KINDS"), zlibKey("1a23z"));
}

TEST_F(CertKeysTest, GroupKeyFollowsTheTablesSortOrderNotTheReadOrder) {
    // Two districts; the second in sort order is inserted first.
    exec("INSERT INTO ATT_SD (FISCAL_YEAR, PERIOD_ID, COUNTY_ID, SCHOOL_DISTRICT_ID, SCHOOL_ID, CERT_KEY) "
         "VALUES (2002, 1, 99, 2, 0, -7)");
    exec("INSERT INTO ATT_SD (FISCAL_YEAR, PERIOD_ID, COUNTY_ID, SCHOOL_DISTRICT_ID, SCHOOL_ID, CERT_KEY) "
         "VALUES (2002, 1, 99, 1, 0, 5)");
    // Ordering by rowid gives the insertion order: district 2 with key -7, then district 1 with
    // key 5.
    auto rs = read("SELECT * FROM ATT_SD ORDER BY rowid");
    const clsGlobalParam ctx = districtContext();
    // Sorted by district, the keys 5 and -7 join to "5-7", the text worked in the CRC test above.
    // genFormCertKey takes the rows as they come and joins "-75" instead.
    EXPECT_EQ(GetGroupCertKey(*rs, GetSortOrder(ctx, "ATT_SD")), -649138913);   // "5-7"
    EXPECT_EQ(genFormCertKey(*rs), zlibKey("-75"));                                // read order
    // A different read order gives the same group key.
    auto other = read("SELECT * FROM ATT_SD ORDER BY SCHOOL_DISTRICT_ID DESC");
    EXPECT_EQ(GetGroupCertKey(*other, GetSortOrder(ctx, "ATT_SD")), -649138913);
}

TEST_F(CertKeysTest, EmptyFormHasGroupKeyZeroAndANullKeyIsReported) {
    auto empty = read("SELECT * FROM ATT_SD");
    // No rows is a valid state with key 0, unlike a row whose key is Null, which gives no value at
    // all.
    EXPECT_EQ(GetGroupCertKey(*empty, " Order by SCHOOL_DISTRICT_ID"), 0);

    exec("INSERT INTO ATT_SD (FISCAL_YEAR, PERIOD_ID, COUNTY_ID, SCHOOL_DISTRICT_ID) VALUES (2002, 1, 99, 1)");
    auto rs = read("SELECT * FROM ATT_SD");
    // The answer has to be queued before the call, because the Null key raises an exception box
    // during it.
    ui::MsgBoxScript::push(ui::Answer::Ignore);
    EXPECT_FALSE(GetGroupCertKey(*rs, "").has_value());
    EXPECT_EQ(exceptionBoxes(), 1);
}

TEST_F(CertKeysTest, RecomputingEveryKeyWritesTheRows) {
    exec("INSERT INTO ATT_SD VALUES (2002, 1, 99, 99201, 0, 1.5, NULL, 0)");
    clsGlobalParam ctx = districtContext();
    // Opened directly on the connection instead of through read(), which would disconnect the set.
    // The key is then fetched with a separate query, so the check sees what reached the table.
    auto rs = gAdoUtil().getNewRecordSet();
    rs->open("select * from ATT_SD", conn());
    ASSERT_TRUE(genRecCertKey(ctx, *rs, ""));
    EXPECT_EQ(scalar("SELECT CERT_KEY FROM ATT_SD").toLong(), zlibKey("20021999920101.5"));
}

// District 99201 has a school 123 in OVM_LEAS flagged as filled by its district, so its row is
// keyed with 99100, the id of the LEA_TYPE 2 row. The three CS_BA rows differ only in the district
// id, so rows 99100 and 99201 end with equal keys. The table name is passed in lower case on
// purpose of the same lookup.
TEST_F(CertKeysTest, CharterFilledByItsDistrictCountsWithTheCountyOfficesId) {
    exec("INSERT INTO OVM_LEAS (FISCAL_YEAR, COUNTY_ID, SCHOOL_DISTRICT_ID, SCHOOL_ID, LEA_TYPE) "
         "VALUES (2002, 99, 99100, 0, 2)");
    exec("INSERT INTO OVM_LEAS (FISCAL_YEAR, COUNTY_ID, SCHOOL_DISTRICT_ID, SCHOOL_ID, LEA_TYPE, "
         "CS_BA_CHARTER_FILL_BY_DIST) VALUES (2002, 99, 99201, 123, 4, -1)");
    exec("INSERT INTO CS_BA VALUES (2002, 1, 99, 99201, 0, 99, 99300, 2.5, NULL)");
    exec("INSERT INTO CS_BA VALUES (2002, 1, 99, 99100, 0, 99, 99300, 2.5, NULL)");
    exec("INSERT INTO CS_BA VALUES (2002, 1, 99, 99202, 0, 99, 99300, 2.5, NULL)");
    auto rs = read("SELECT * FROM CS_BA ORDER BY SCHOOL_DISTRICT_ID");
    ASSERT_TRUE(SetCertKeysInRs("cs_ba", *rs, false));
    std::vector<std::int32_t> keys;
    for (rs->moveFirst(); !rs->EOF(); rs->moveNext()) keys.push_back(rs->value("CERT_KEY").toLong());
    EXPECT_EQ(keys[0], zlibKey(QString("2002") + "1" + "99" + "99100" + "0" + "99" + "99300" + "2.5"));   // the county office itself
    EXPECT_EQ(keys[1], keys[0]);                               // 99201, filled by its district
    EXPECT_EQ(keys[2], zlibKey(QString("2002") + "1" + "99" + "99202" + "0" + "99" + "99300" + "2.5"));   // no such charter: its own id
}

// The group key is taken in two steps. The allocation rows, sorted by residence district, give 22
// then 11, so "2211" is hashed; that number, written in decimal, is hashed again as the joined
// text. The empty main form adds no text.
TEST_F(CertKeysTest, TwoTableKeyJoinsTheTablesKeysAndCountsBoth) {
    const QString alloc = "INSERT INTO AttCsBgCoeAda (FISCAL_YEAR, PERIOD_ID, COUNTY_ID, "
                          "SCHOOL_DISTRICT_ID, SCHOOL_ID, RES_COUNTY_ID, RES_SCHOOL_DISTRICT_ID, "
                          "CERT_KEY) VALUES ";
    exec(alloc + "(2002, 1, 99, 99201, 0, 99, 2, 11)");
    exec(alloc + "(2002, 1, 99, 99201, 0, 99, 1, 22)");
    clsGlobalParam ctx = districtContext();
    auto main = read("SELECT * FROM AttCsBgCoe");   // the main form has no rows
    const std::int32_t allocKey = zlibKey("2211");   // sorted by residence district
    EXPECT_EQ(getAttCsBgCoeGroupCertKey(ctx, *main, true), zlibKey(QString::number(allocKey)));
    // NumRecord is the count over both tables, here 0 + 2. The second half shows that it is set
    // back to 0 rather than left at 2.
    EXPECT_EQ(ctx.NumRecord, 2);

    exec("DELETE FROM AttCsBgCoeAda");
    auto none = read("SELECT * FROM AttCsBgCoe");
    EXPECT_EQ(getAttCsBgCoeGroupCertKey(ctx, *none, true), 0);
    EXPECT_EQ(ctx.NumRecord, 0);
}

}  // namespace
