// The rules of the charter basic aid form run through the validation library
// as the program runs them: each row's classroom-based ADA against its ADA
// total, and the form's sums against the school's charter block grant totals
// of the resident or non-resident rows, on rows of the real tables built from
// the schema.

#include "servers_fixture.h"

#include <gtest/gtest.h>
#include <optional>
#include <ostream>

using namespace pd;

namespace {

const QString kA41Resident =
    "Sum of ADA totals must be less than or equal to Charter School Block Grant ADA totals A-41 for Resident";
const QString kA42Resident = "Sum of Classroom ADA totals must be less than or equal to Charter School Block Grant "
                             "Classroom-based ADA totals A-42 for Resident";
const QString kA41NonResident =
    "Sum of ADA totals must be less than or equal to Charter School Block Grant ADA totals A-41 for Non Resident";
const QString kA42NonResident = "Sum of Classroom ADA totals must be less than or equal to Charter School Block "
                                "Grant Classroom-based ADA totals A-42 for Non Resident";
const QString kRowRule = "Line A-2 must be less than or equal to line A-1";

class CharterBasicAidRulesTest : public test::ServersTest {
protected:
    CharterBasicAidRulesTest()
        : ServersTestOn({"340_cs_ba.sql", "360_att_cs_bg_u.sql"},
                        "INSERT INTO QTV_TRUV_FORMS VALUES (50, 'CS_BA');") {}

    void addRow(int resDistrict, const Variant& ada, const Variant& cls) {
        conn.execute("INSERT INTO CS_BA (FISCAL_YEAR, PERIOD_ID, COUNTY_ID, SCHOOL_DISTRICT_ID, SCHOOL_ID, "
                     "RES_COUNTY_ID, RES_SCHOOL_DISTRICT_ID, ADA_TOT, ClassADA) VALUES (2002, 1, 99, 99203, 9900011, "
                     "99, ?, ?, ?)",
                     {Variant(resDistrict), ada, cls});
    }
    // A block grant row of the school: its from the two columns each.
    void addBlockGrant(int type, int resDistrict, double elemAda, double highAda, double elemClass, double highClass,
                       int school = 9900011) {
        conn.execute("INSERT INTO ATT_CS_BG_U (FISCAL_YEAR, PERIOD_ID, COUNTY_ID, SCHOOL_DISTRICT_ID, SCHOOL_ID, "
                     "RES_COUNTY_ID, RES_SCHOOL_DISTRICT_ID, TYPE, FORM_NO, RES_ELEM_ADA_TOT, RES_HIGH_ADA_TOT, "
                     "ClassTotElem, ClassTotHigh) VALUES (2002, 1, 99, 99203, ?, 99, ?, ?, 45, ?, ?, ?, ?)",
                     {Variant(school), Variant(resDistrict), Variant(type), Variant(elemAda), Variant(highAda),
                      Variant(elemClass), Variant(highClass)});
    }

    // "field|line name|res district|message" of every error row.
    QStringList check(std::optional<srv::ParamCollection> params) {
        db::Recordset rs;
        rs.open("SELECT * FROM CS_BA ORDER BY RES_COUNTY_ID, RES_SCHOOL_DISTRICT_ID", conn);
        rs.disconnect();
        auto errors = validation->Validate("CS_BA", rs, params ? &*params : nullptr);
        QStringList out;
        if (!errors || (errors->BOF() && errors->EOF())) return out;
        for (errors->moveFirst(); !errors->EOF(); errors->moveNext())
            out << QStringList{errors->value("FieldName").toString(), errors->value("Line_Name").toString(),
                               vb::strOrEmpty(errors->value("Res_School_District_ID")),
                               errors->value("Error_Msg").toString()}
                       .join('|');
        return out;
    }
    static srv::ParamCollection params(const QString& type, int logon = 99203) {
        return {{"DistrictType", Variant(type)}, {"LogonDistrictID", Variant(logon)}};
    }
};

TEST_F(CharterBasicAidRulesTest, RowsAgainstThemselvesAndTheBlockGrantTotals) {
    // Resident A-41 = 10 + 5 + 2 = 17, A-42 = 8 + 4 = 12; non-resident 30 / 25;
    // another school's rows do not count.
    addBlockGrant(1, 99201, 10, 5, 6, 2);
    addBlockGrant(1, 99202, 0, 2, 0, 4);
    addBlockGrant(11, 99201, 20, 10, 20, 5);
    addBlockGrant(1, 99201, 100, 100, 100, 100, 9900015);
    struct Case {
        const char* what;
        double ada1, cls1, ada2, cls2;
        const char* type;
        QStringList expected;
    };
    const Case cases[] = {
        {"sums equal to the resident totals", 10.1, 6.2, 6.9, 5.8, "ELEMENTARY", {}},
        {"A-1 sum above A-41 by a cent", 10.11, 6, 6.9, 6, "HIGH", {"ADA_TOT|A-1||" + kA41Resident}},
        {"a row's A-2 above its A-1, and the classroom sum above A-42", 4, 5, 10, 7.5, "ELEMENTARY",
         {"ClassADA|A-2|99201|" + kRowRule, "ClassADA|A-2||" + kA42Resident}},
        {"unified in any case: the non-resident rows", 30, 25, 0, 0, "Unified", {}},
        {"unified: above the non-resident totals", 20, 20, 10.5, 5.5, "UNIFIED",
         {"ADA_TOT|A-1||" + kA41NonResident, "ClassADA|A-2||" + kA42NonResident}},
        {"blanks around the type: resident", 30, 25, 0, 0, " UNIFIED ",
         {"ADA_TOT|A-1||" + kA41Resident, "ClassADA|A-2||" + kA42Resident}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        conn.execute("DELETE FROM CS_BA");
        addRow(99201, c.ada1, c.cls1);
        addRow(99202, c.ada2, c.cls2);
        EXPECT_EQ(check(params(c.type)), c.expected);
    }
}

TEST_F(CharterBasicAidRulesTest, MissingTotalsNullsAndTheExemptLogon) {
    // No block grant rows: both sum rules fail, even with zeros.
    addRow(99201, 0.0, 0.0);
    EXPECT_EQ(check(params("ELEMENTARY")), QStringList({"ADA_TOT|A-1||" + kA41Resident, "ClassADA|A-2||" + kA42Resident}));

    // A Null amount makes its sum Null: it passes against a total, the other rule still runs.
    addBlockGrant(1, 99201, 1, 1, 1, 1);
    conn.execute("DELETE FROM CS_BA");
    addRow(99201, Variant::null(), 5.0);
    addRow(99202, 50.0, Variant::null());
    EXPECT_EQ(check(params("ELEMENTARY")), QStringList());
    conn.execute("DELETE FROM CS_BA");
    addRow(99201, Variant::null(), 5.0);
    addRow(99202, 1.0, 0.0);
    EXPECT_EQ(check(params("ELEMENTARY")), QStringList({"ClassADA|A-2||" + kA42Resident}));

    // The exempt logon district checks nothing.
    conn.execute("DELETE FROM CS_BA");
    addRow(99201, 1.0, 9.0);
    EXPECT_EQ(check(params("ELEMENTARY", 67041)), QStringList());

    // No rows: nothing, even without parameters. Rows without them: the unexpected-error row.
    conn.execute("DELETE FROM CS_BA");
    EXPECT_EQ(check(std::nullopt), QStringList());
    addRow(99201, 1.0, 0.5);
    const QStringList failed = check(std::nullopt);
    ASSERT_EQ(failed.size(), 1);
    EXPECT_TRUE(failed[0].startsWith("CS_BA|A-1||Unexpected Error generated in Rule Validation Engine"))
        << failed[0].toStdString();
}

}  // namespace
