// The charter block grant attendance rules and totals, run through the server
// libraries as the program runs them, on one school's rows of an ATT_CS_BG_U
// table built from the schema script: the days of operation of the
// hours-and-days row (single track, track sums against the school's P-2 rows,
// track lines and day counts), the section A and B lines of the resident and
// non-resident rows, and what every error row carries.

#include "servers_fixture.h"

#include <gtest/gtest.h>
#include <ostream>
#include <utility>

using namespace pd;

namespace {

using Values = std::vector<std::pair<const char*, Variant>>;

// Findings are compared as whole strings, so this text must match the rule's message character for
// character. Tests put "D-1|A|NumberOfSchDayST|" or "D-2|A|NumberOfSchDayMT|" in front of it.
const char* const kDays = "Number of school days cannot equal zero nor exceed the number of days in a year";

// Tests seed rows with addRow, then let check validate one period and flatten the error set to
// strings. The keys of those same errors go to last, index for index with the returned list.
class AttCsBgURulesTest : public test::ServersTest {
protected:
    // The form number 45 registered here is the default formNo of addRow.
    AttCsBgURulesTest()
        : ServersTestOn({"360_att_cs_bg_u.sql"},
                        "INSERT INTO QTV_TRUV_FORMS VALUES (45, 'ATT_CS_BG_U')") {}

    // A row of the school (county 1, district 61234, school 7001) with every
    // number 0, then the values.
    void addRow(int year, int period, int resDistrict, int type, const Values& values, int formNo = 45) {
        // The insert, the zeroing and one UPDATE per value form a single transaction, closed by
        // the commit at the end.
        db::Transaction t(conn);
        // The order must follow the placeholders of the WHERE text below: year, period, residence
        // district, type. The school is left out because every row here belongs to school 7001.
        const db::Params keys{Variant(year), Variant(period), Variant(resDistrict), Variant(type)};
        conn.execute("INSERT INTO ATT_CS_BG_U (FISCAL_YEAR, PERIOD_ID, COUNTY_ID, SCHOOL_DISTRICT_ID, SCHOOL_ID, "
                     "RES_COUNTY_ID, RES_SCHOOL_DISTRICT_ID, TYPE, FORM_NO) VALUES (?, ?, 1, 61234, 7001, 1, ?, ?, ?)",
                     {Variant(year), Variant(period), Variant(resDistrict), Variant(type), Variant(formNo)});
        const QString where = QStringLiteral(" WHERE FISCAL_YEAR = ? AND PERIOD_ID = ? AND RES_SCHOOL_DISTRICT_ID = ? "
                                             "AND TYPE = ?");
        // Column names come from the table itself, so a number column added to the schema script
        // is zeroed too. TYPE must stay out of the list: once set to 0, the row would no longer
        // match TYPE = ? and the value updates below would miss it.
        QStringList zeros;
        db::Recordset cols;
        cols.open("SELECT name FROM pragma_table_info('ATT_CS_BG_U') WHERE type IN ('DOUBLE', 'SHORT') "
                  "AND name NOT IN ('CERT_KEY', 'TYPE', 'FORM_NO')",
                  conn);
        for (; !cols.EOF(); cols.moveNext()) zeros << cols.value("name").toString() + " = 0";
        conn.execute("UPDATE ATT_CS_BG_U SET " + zeros.join(", ") + where, keys);
        // A column name cannot be a bound parameter, so it is spliced into the text. The value is
        // bound first because its placeholder stands in SET, ahead of the four keys in WHERE.
        for (const auto& [column, value] : values) {
            db::Params p{value};
            p.insert(p.end(), keys.begin(), keys.end());
            conn.execute(QStringLiteral("UPDATE ATT_CS_BG_U SET %1 = ?").arg(QString::fromLatin1(column)) + where, p);
        }
        t.commit();
    }

    // The order by residence district, then TYPE, is what lets tests predict the order of findings
    // and step through rows by position. The caller owns the disconnected set.
    std::unique_ptr<db::Recordset> rowsOf(int year, int period) {
        auto rs = std::make_unique<db::Recordset>();
        rs->open("SELECT * FROM ATT_CS_BG_U WHERE PERIOD_ID = ? AND FISCAL_YEAR = ? ORDER BY RES_SCHOOL_DISTRICT_ID, "
                 "TYPE",
                 conn, {Variant(period), Variant(year)});
        rs->disconnect();
        return rs;
    }

    // The findings on the rows of a period as "line|column|field|message".
    QStringList check(int year, int period) {
        auto rows = rowsOf(year, period);
        auto errors = validation->Validate("ATT_CS_BG_U", *rows, nullptr);
        // A fatal ASSERT needs a function returning void, so this only records the failure, and
        // the null test below keeps the loop from using a missing set.
        EXPECT_NE(errors, nullptr);
        QStringList out;
        // Cleared before the early return, so that a check without findings does not leave the
        // keys of an earlier one behind.
        last.clear();
        if (!errors || (errors->BOF() && errors->EOF())) return out;
        for (errors->moveFirst(); !errors->EOF(); errors->moveNext()) {
            out << QStringList{errors->value("Line_Name").toString(), errors->value("Column_No").toString(),
                               errors->value("FieldName").toString(), errors->value("Error_Msg").toString()}
                       .join('|');
            // One entry is added per name, so positions are fixed and tests pick them with
            // section: 6 is the residence district, 7 the Where_Clause label.
            QStringList carried;
            for (const char* f : {"FiscalYear", "PeriodID", "CountyID", "SchoolDistrictID", "School_ID",
                                  "Res_County_ID", "Res_School_District_ID", "Where_Clause"})
                carried << vb::strOrEmpty(errors->value(f));
            last << carried.join('|');
        }
        return out;
    }
    // Removes every year and period, so a case in a loop is judged on its own row alone and not
    // together with those of earlier cases.
    void clear() { conn.execute("DELETE FROM ATT_CS_BG_U"); }

    QStringList last;   // what each error row of the last check carries
};

}  // namespace

// In 2002 the allowed range is 1 to 365 and in 2003 it is 1 to 366, so 366 fails in one year and
// passes in the other. The value 0.5 shows that the lower bound is 1, not just anything above
// zero.
TEST_F(AttCsBgURulesTest, TheSingleTrackCountFitsTheFiscalYearsLength) {
    struct Case {
        int year;
        Variant days;
        bool fails;
    } cases[] = {
        {2002, 0.5, true}, {2002, 1, false}, {2002, 365, false}, {2002, 366, true},
        // July 2003 to June 2004 holds February 29.
        {2003, 366, false}, {2003, 367, true},
    };
    for (const Case& c : cases) {
        clear();
        addRow(c.year, 2, 61234, 2, {{"OptionDay", 1}, {"NumberOfSchDayST", c.days}});
        const QStringList found = check(c.year, 2);
        // The whole list is compared, so an extra finding fails the case as well as a missing one.
        EXPECT_EQ(found, c.fails ? QStringList{QString("D-1|A|NumberOfSchDayST|") + kDays} : QStringList())
            << c.year << " " << c.days.toString().toStdString();
    }
    // Not ceased in P-2: no days checks at all.
    clear();
    // Both 500 days and a classroom part of 3 on a track line of 0 would break a rule. The empty
    // result therefore shows that with OptionDay at 0 neither rule runs in period 2.
    addRow(2002, 2, 61234, 2, {{"NumberOfSchDayST", 500}, {"AKClassADA", 3}});
    EXPECT_TRUE(check(2002, 2).isEmpty());
}

// CKADA of 5 is what makes track C need days; the cases then vary only the day count. OptionDay is
// 1 because these rows are in period 1.
TEST_F(AttCsBgURulesTest, ATrackWithAdaNeedsDaysThatFitAndEachRowIsJudgedAlone) {
    struct Case {
        Variant days;
        bool fails;
    } cases[] = {{Variant::null(), true}, {-1, true}, {0, true}, {365, false}, {366, true}};
    for (const Case& c : cases) {
        clear();
        addRow(2002, 1, 61234, 2, {{"OptionDay", 1}, {"CKADA", 5}, {"CNumberOfSchDayMT", c.days}});
        EXPECT_EQ(check(2002, 1).size(), c.fails ? 1 : 0) << c.days.toString().toStdString();
    }
    // Two hours-and-days rows: only the one whose track lacks days is told so.
    clear();
    addRow(2002, 1, 61234, 2, {{"OptionDay", 1}, {"CKADA", 5}, {"CNumberOfSchDayMT", 0}});
    addRow(2002, 1, 61299, 2, {{"OptionDay", 1}, {"CKADA", 5}, {"CNumberOfSchDayMT", 180}});
    // The finding does not name the track or the row in its text, so the residence district
    // carried with it, read on the next line, is what tells the two rows apart.
    EXPECT_EQ(check(2002, 1), QStringList{QString("D-2|A|NumberOfSchDayMT|") + kDays});
    EXPECT_EQ(last.value(0).section('|', 6, 6), "61234");
    // The classroom part of a track at most its line.
    clear();
    // The 100 days are valid, which leaves 12.5 against 10 as the only broken rule.
    addRow(2002, 1, 61234, 2, {{"OptionDay", 1}, {"BKADA", 10}, {"BKClassADA", 12.5}, {"BNumberOfSchDayMT", 100}});
    EXPECT_EQ(check(2002, 1),
              QStringList{"D-4|A|BKClassADA|Line D-4 must be less than or equal to line D-3 (Track B)"});
}

TEST_F(AttCsBgURulesTest, TheTracksAddUpToEveryBlockOfTheSchoolsSecondPeriod) {
    // P-2: two rows; one leaves a block of kindergarten blank, which counts 0.
    addRow(2002, 2, 61234, 1, {{"Kinder1", 10}, {"Kinder2", 2}, {"ClassKinder1", 4}});
    // Together with the row above, kindergarten comes to 10 + 2 + 3 + blank = 15 and its classroom
    // part to 4. These are the figures the annual tracks have to meet.
    addRow(2002, 2, 61234, 11, {{"Kinder1", 3}, {"Kinder3", Variant::null()}});
    // Annual, multi track: 15 kindergarten over the tracks, 4 classroom-based.
    addRow(2002, 3, 61234, 2, {{"AKADA", 10}, {"BKADA", 5}, {"AKClassADA", 4}, {"ANumberOfSchDayMT", 180},
                               {"BNumberOfSchDayMT", 180}});
    EXPECT_TRUE(check(2002, 3).isEmpty()) << check(2002, 3).join('\n').toStdString();
    // Tracks now give 10 + 4.99 = 14.99 against 15, so a hundredth is already a difference. The
    // classroom sum is still 4 and stays silent.
    conn.execute("UPDATE ATT_CS_BG_U SET BKADA = 4.99 WHERE PERIOD_ID = 3");
    EXPECT_EQ(check(2002, 3),
              QStringList{"D-3|A|Kinder1|The sum of ADA reported on line D-3 for all Tracks must equal the ADA on "
                          "lines A-1 + A-11 + A-21 + A-31 reported for the second period"});
    EXPECT_EQ(last.value(0).section('|', 7, 7), "Supplemental Hours and Days of Operation");
    // Annual without an hours-and-days row while P-2 has resident rows.
    conn.execute("DELETE FROM ATT_CS_BG_U WHERE PERIOD_ID = 3");
    // Only a type 1 row is left in period 3, with no type 2 row beside it. The finding concerns a
    // row that is absent, so its column part is empty.
    addRow(2002, 3, 61234, 1, {});
    EXPECT_EQ(check(2002, 3),
              QStringList{"D-1||Days of Operation|Days of Operation data must be entered when P-2 data is present"});
}

// Each value breaks a chosen line: G9to121 is 10 on line A-9, so enrollment of 9 is too low and 11
// on B-9 too high. ClassB10High of 12 fails twice, against 11 on B-9 and against 0 on A-10.
TEST_F(AttCsBgURulesTest, LineRulesNameTheRecordAndCarryItsKeysAndResidence) {
    addRow(2002, 2, 61234, 1, {{"Kinder4", 1}, {"ClassKinder4", 2}, {"G9to121", 10}, {"RES_HIGH_GRADE1TO12_ENROLL", 9},
                               {"RES_HIGH_SP_ED_56836_9TO12", 11}, {"ClassB10High", 12}});
    addRow(2002, 2, 61299, 11, {{"RES_ELEM_SP_ED_KINDER", 2}, {"ClassB2Elem", 3}}, 45);
    EXPECT_EQ(check(2002, 2),
              (QStringList{"A-32|A|ClassKinder4|Line A-32 must be less than or equal to line A-31",
                           "B-10|B|ClassB10High|Line B-10 must be less than or equal to line B-9",
                           "A-43|B|RES_HIGH_GRADE1TO12_ENROLL|High cumulative enrollment on line A-43 must be greater "
                           "than or equal to line A-9",
                           "B-9|B|RES_HIGH_SP_ED_56836_9TO12|Line B-9 must be less than or equal to line A-9",
                           "B-10|B|ClassB10High|Line B-10 must be less than or equal to line A-10",
                           "B-2|A|ClassB2Elem|Line B-2 must be less than or equal to line B-1",
                           "B-1|A|RES_ELEM_SP_ED_KINDER|Line B-1 must be less than or equal to line A-1",
                           "B-2|A|ClassB2Elem|Line B-2 must be less than or equal line A-2"}));
    EXPECT_EQ(last.value(0),
              "2002|2|1|61234|7001|1|61234|Elementary and High School and NPS/LCI - Resident");
    // The first row gives five findings, indexes 0 to 4, so index 5 is the first one of the
    // non-resident row. Adding a finding to the first row shifts this index.
    EXPECT_EQ(last.value(5).section('|', 6), "61299|Elementary and High School and NPS/LCI - Non Resident");
    // A resident row of form 43 is labelled without "Resident".
    clear();
    addRow(2002, 2, 61234, 1, {{"ClassKinder1", 1}}, 43);
    // Called for what it leaves in last; the findings themselves do not matter here.
    check(2002, 2);
    EXPECT_EQ(last.value(0).section('|', 7), "Elementary and High School and NPS/LCI");
}

// Rows of types 1 and 11 each hold a classroom part of 1 on a line of 0, and the type 2 row is all
// zeros. Under the filter one finding would be seen, so a count of 2 proves that filtered-out rows
// are checked too.
TEST_F(AttCsBgURulesTest, TheCallersFilterAndRowComeBack) {
    addRow(2002, 2, 61234, 1, {{"ClassKinder1", 1}});
    addRow(2002, 2, 61234, 2, {});
    addRow(2002, 2, 61234, 11, {{"ClassKinder1", 1}});
    auto rows = rowsOf(2002, 2);
    rows->setFilter("TYPE = 11");
    // Taken after the filter is set, so it marks the caller's position within the filtered view.
    const auto at = rows->bookmark();
    auto errors = validation->Validate("ATT_CS_BG_U", *rows, nullptr);
    ASSERT_NE(errors, nullptr);
    EXPECT_EQ(errors->recordCount(), 2);   // every row is checked
    EXPECT_EQ(rows->filter(), "TYPE = 11");
    EXPECT_EQ(rows->bookmark(), at);
}

TEST_F(AttCsBgURulesTest, TheTotalsComeFromEachRowsOwnColumns) {
    // The elementary total is 1.5 + 2 = 3.5 and the high school total 3. The classroom values add
    // up separately to 0.25 and 1.
    addRow(2002, 2, 61234, 1, {{"Kinder1", 1.5}, {"G7to84", 2}, {"G9to123", 3}, {"ClassKinder2", 0.25},
                               {"ClassG9to124", 1}});
    addRow(2002, 2, 61234, 2, {{"ELEM_SUMMERSCHL_GRADEK12_CORE", 10}, {"G26Star1Elem", 5},
                               {"ELEM_SUMMERSCHL_RET_2TO6", Variant::null()}, {"HIGH_SUMMERSCHL_RET_7TO9", 4}});
    auto rows = rowsOf(2002, 2);
    ASSERT_TRUE(calculation->Calculate("ATT_CS_BG_U", *rows, nullptr));
    // Calculate writes the totals into the set it is given. The position is set here explicitly,
    // and rowsOf puts type 1 before type 2.
    rows->moveFirst();
    EXPECT_DOUBLE_EQ(rows->value("RES_ELEM_ADA_TOT").toDouble(), 3.5);
    EXPECT_DOUBLE_EQ(rows->value("RES_HIGH_ADA_TOT").toDouble(), 3);
    EXPECT_DOUBLE_EQ(rows->value("ClassTotElem").toDouble(), 0.25);
    EXPECT_DOUBLE_EQ(rows->value("ClassTotHigh").toDouble(), 1);
    rows->moveNext();
    EXPECT_DOUBLE_EQ(rows->value("ELEM_SUPPL_INS_HR_TOT").toDouble(), 15);   // a blank term counts 0
    EXPECT_DOUBLE_EQ(rows->value("HIGH_SUPPL_INS_HR_TOT").toDouble(), 4);
}
