// The display columns the print queries put in front of "*": the tax type's
// text and the tax rows' order, GATE participation, the cease question of the
// two texts that ask it, and the NPS/LCI summary's joined name and address,
// where a missing piece empties the "+" joins but not the "&" ones.
#include "printing_fixture.h"

#include "printing/PrintQueries.h"

using namespace pd;
using test::PrintingTest;

namespace {

class DisplayColumnsTest : public PrintingTest {
protected:
    void SetUp() override {
        PrintingTest::SetUp();
    }

    // The values of column over the rows of the form's print query.
    QStringList column(const char* form, const char* table, const char* name, std::int16_t choice = 999,
                       bool summary = false) {
        const PrintQueries q = buildPrintQueries(form, table, PrintKeys{99, 99203, 2002, 1, 0}, summary, choice);
        db::Recordset rs;
        rs.open(q.main.sql, conn(), q.main.params);
        QStringList out;
        if (rs.recordCount() > 0)
            for (rs.moveFirst(); !rs.EOF(); rs.moveNext()) {
                const Variant v = rs.value(name);
                out << (v.isNull() ? QString("<null>") : vb::strOrEmpty(v));
            }
        return out;
    }
};

const char* kKeyColumns = "FISCAL_YEAR, PERIOD_ID, COUNTY_ID, SCHOOL_DISTRICT_ID, SCHOOL_ID";

}  // namespace

TEST_F(DisplayColumnsTest, TaxRowsReadTheirTypeAndComeCountyFirst) {
    conn().execute(QString("INSERT INTO Tax (%1, RES_COUNTY_ID, RES_SCHOOL_DISTRICT_ID, TaxType, rescountyname, "
                           "resschooldistname) VALUES (2002, 1, 99, 99203, 0, 1, 1, 1, 'Alpha', 'Zeta'), "
                           "(2002, 1, 99, 99203, 0, 2, 2, 0, 'Beta', 'B'), (2002, 1, 99, 99203, 0, 3, 3, 2, 'Alpha', 'Able'), "
                           "(2002, 1, 99, 99203, 0, 4, 4, 0, 'Alpha', 'C')")
                       .arg(kKeyColumns));
    EXPECT_EQ(column("tax", "Tax", "TaxType"),
              (QStringList{"County", "County", "School District", "School District"}));
    EXPECT_EQ(column("Tax", "Tax", "resschooldistname"), (QStringList{"C", "B", "Able", "Zeta"}));
}

TEST_F(DisplayColumnsTest, GateParticipationReadsYesOrNo) {
    conn().execute(QString("INSERT INTO Gate (%1, GateParticipation) VALUES (2002, 1, 99, 99203, 0, 1)").arg(kKeyColumns));
    EXPECT_EQ(column("GATE", "Gate", "GateParticipation"), QStringList{"YES"});
    conn().execute("UPDATE Gate SET GateParticipation = NULL WHERE SCHOOL_DISTRICT_ID = 99203");
    EXPECT_EQ(column("GATE", "Gate", "GateParticipation"), QStringList{"No"});
}

TEST_F(DisplayColumnsTest, TheCeaseQuestionDiffersBetweenItsTwoTexts) {
    // The block grant's supplemental rows: any nonzero answer (and Null) reads Yes.
    // The charter revenue-limit form: only 1 does.
    const struct {
        Variant option;
        const char* blockGrant;
        const char* revenueLimit;
    } cases[] = {{Variant(0), "No", "No"}, {Variant(1), "Yes", "Yes"}, {Variant(2), "Yes", "No"},
                 {Variant::null(), "Yes", "No"}};
    const QString cols = "FISCAL_YEAR, PERIOD_ID, COUNTY_ID, SCHOOL_DISTRICT_ID, SCHOOL_ID";
    for (const auto& c : cases) {
        conn().execute("DELETE FROM ATT_CS_RL");
        conn().execute("DELETE FROM ATT_CS_BG_U");
        conn().execute("INSERT INTO ATT_CS_RL (" + cols + ", OptionDay) VALUES (2002, 1, 99, 99203, 0, ?)", {c.option});
        conn().execute("INSERT INTO ATT_CS_BG_U (" + cols +
                           ", RES_COUNTY_ID, RES_SCHOOL_DISTRICT_ID, TYPE, FORM_NO, Optionday) "
                           "VALUES (2002, 1, 99, 99203, 0, 99, 99203, 2, 1, ?)",
                       {c.option});
        EXPECT_EQ(column("ATT_CS_RL", "ATT_CS_RL", "CEASE"), QStringList{c.revenueLimit});
        const PrintQueries q = buildPrintQueries("ATT_CS_BG_U", "ATT_CS_BG_U", PrintKeys{99, 99203, 2002, 1, 0}, false, 999);
        db::Recordset rs;
        rs.open(q.type2.sql, conn(), q.type2.params);
        ASSERT_EQ(rs.recordCount(), 1);
        EXPECT_EQ(rs.value("CEASE").toString(), c.blockGrant);
    }
}

TEST_F(DisplayColumnsTest, TheNpsLciSummaryJoinsNameAndAddress) {
    conn().execute(QString("INSERT INTO SeNpsLci (%1, SelpaLocation, LCILicenseNumber, NpsNpaTypeID, UserAddedNpsNpa, "
                           "UserAddedLCI, code, Name, LCIName, LCIAddress, LCICity, LCIState, LCIZip) VALUES "
                           "(2002, 1, 99, 99203, 0, 1, 'L1', 0, -1, 0, 'N1', 'North School', 'Home', '1 Main', 'Town', 'ST', '90000'), "
                           "(2002, 1, 99, 99203, 0, 1, 'L2', 1, 1, -1, 'N2', NULL, 'Lodge', NULL, 'Town', 'ST', '90001'), "
                           "(2002, 1, 99, 99203, 0, 1, 'L3', 2, -1, -1, 'N3', NULL, NULL, 'x', 'y', 'z', '1')")
                       .arg(kKeyColumns));
    EXPECT_EQ(column("SENPSLCI", "SeNpsLci", "NpsNpaTypeID", 999, true), (QStringList{"NPS", "NPA", "NPA"}));
    // Without a name: nothing, or " (User Added)" alone for a user's entry.
    EXPECT_EQ(column("SENPSLCI", "SeNpsLci", "Name", 999, true),
              (QStringList{"N1\rNorth School (User Added)", "<null>", " (User Added)"}));
    // Without an address: nothing; without a name but added by the user: " (User Added)" and the address.
    EXPECT_EQ(column("SENPSLCI", "SeNpsLci", "LCIName", 999, true),
              (QStringList{"Home\r1 Main\rTown\rST  90000", "<null>", " (User Added)\rx\ry\rz  1"}));
}

TEST_F(DisplayColumnsTest, SmallSchoolRowsJoinTheirSchoolsDirectoryRowOfTheSameYear) {
    // Cedar Hollow Elementary of Maple Run, with a directory row of an earlier year too.
    conn().execute("INSERT INTO OVM_LEAS (FISCAL_YEAR, COUNTY_ID, SCHOOL_DISTRICT_ID, SCHOOL_ID, COUNTY_NAME, "
                   "SCHOOL_DISTRICT_NAME, SCHOOL_NAME, LEA_TYPE, STAT_TYPE) VALUES (2001, 99, 99201, 9900012, "
                   "'Old County', 'Old District', 'Old School Name', 4, 'OPEN')");
    conn().execute("INSERT INTO DistSchlLimitK12 (COUNTY_ID, SCHOOL_DISTRICT_ID, FISCAL_YEAR, PERIOD_ID, SCHOOL_ID, "
                   "TYPE, NumberOfTeacher) VALUES (99, 99201, 2002, 1, 9900012, 1, 3)");
    const PrintKeys keys{99, 99201, 2002, 1, 0};
    const PrintQueries q = buildPrintQueries("DistSchlLimitK12", "DistSchlLimitK12", keys, false, 999);
    db::Recordset rs;
    rs.open(q.main.sql, conn(), q.main.params);
    ASSERT_EQ(rs.recordCount(), 1);
    EXPECT_EQ(rs.value("SCHOOL_NAME").toString(), "Cedar Hollow Elementary");

    // The header names the school of that year.
    gParam().DistrictID = 99201;
    clsGlobalParam ctx = context();
    ctx.formname = "DISTSCHLLIMITK12";
    rptATT_SD rpt;
    ASSERT_EQ(printFormReport(ctx, "DistSchlLimitK12", rpt, PrintTarget::Pdf, dir.file("s.pdf")), PrintOutcome::Printed);
    EXPECT_EQ(rpt.control("Section1", "lblDistrictName")->caption,
              "District: Maple Run Elementary School District : Cedar Hollow Elementary");
    EXPECT_EQ(rpt.control("Section1", "lblCountyName")->caption, "County: Demo County");
}
