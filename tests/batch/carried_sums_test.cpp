// Every worksheet line and edit check sum that adds a form's rows adds the
// rows a certified export carries, whatever the directory said when the rows
// were typed: a form held to the LEAs that have it (the basic aid choice
// attendance, the charter forms) counts a row only under an LEA that has the
// form, in the row's own year, and for a school, one the directory holds
// open. The directory changes after the rows are stored, as its reference
// update changes it; each line then equals the sum over the rows that still
// travel, and the receiver of the export, which holds only those rows,
// computes the same line.

#include "TestSupport.h"

#include "calculation_server/clsCalculate.h"
#include "edit_check/clsCustCalc.h"
#include "foundation/clsGlobalParam.h"
#include "foundation/clsMyAdoUtils.h"
#include "platform/db/Recordset.h"

#include <QFile>
#include <gtest/gtest.h>

#include <map>

using namespace pd;

namespace {

constexpr int kYear = 2002, kPeriod = 2, kCounty = 99, kDistrict = 99201, kCountyOffice = 10991;
// The district's charter schools: one files the revenue limit attendance
// (form 41), one the unified block grant (form 45), one form 43's rows of the
// block grant's table; the county office's charter school files form 49.
constexpr int kRl = 9920101, kBg = 9920102, kEhs = 9920103, kCoe = 9900022;

// The stored rows, each a power of two of ADA so a row counted or left out shows.
enum Row : unsigned {
    R22 = 1,      // form 22, the district's basic aid choice attendance
    R41 = 2,      // form 41 of kRl
    R45Res = 4,   // form 45, resident (type 1) of kBg
    R45Non = 8,   // form 45, non-resident (type 11) of kBg
    R43 = 16,     // form 43's row of kEhs
    R49 = 96,     // form 49 of kCoe: 32 elementary and 64 high school ADA
};

double adaOf(unsigned rows) {
    double ada = 0;
    for (unsigned r : {R22, R41, R45Res, R45Non, R43, R49})
        if (rows & r) ada += r;
    return ada;
}

class CarriedSums : public ::testing::Test {
protected:
    void SetUp() override {
        test::openProgramSession(root.path(), false);
        file = root.file("Data/OVMLEA.db");
        QFile catalog(test::sourceDir() + "/db/data/100_form_catalog.sql");
        ASSERT_TRUE(catalog.open(QIODevice::ReadOnly));
        conn().executeScript(QString::fromUtf8(catalog.readAll()));
        clsGlobalParam& g = gParam();
        g.ReportYear = kYear;
        g.ReportPeriod = kPeriod;
        g.CountyID = kCounty;
        g.DistrictID = kDistrict;
        g.SchoolId = 0;
        g.UserGroup = 3;
    }
    void TearDown() override {
        destroyGlobalAdoUtil();
        destroyGlobalParam();
    }
    static db::Connection& conn() { return gAdoUtil().Conn(); }

    // The directory as the rows were typed: each LEA has the forms it filed.
    void directory() {
        const auto lea = [](int district, int school, int type, const char* charter, int charterType,
                            const char* funding) {
            conn().execute("INSERT INTO OVM_LEAS (FISCAL_YEAR, COUNTY_ID, SCHOOL_DISTRICT_ID, SCHOOL_ID, LEA_TYPE, "
                           "STAT_TYPE, DISTRICT_TYPE, CHARTER_ID, CHARTER_TYPE, CharterFundingType, "
                           "CS_BA_CHARTER_FILL_BY_DIST, is_basic_aid_CHOICE) VALUES (?, ?, ?, ?, ?, 'OPEN', 'UNIFIED', ?, "
                           "?, ?, 0, ?)",
                           {Variant(kYear), Variant(kCounty), Variant(district), Variant(school), Variant(type),
                            Variant(QString::fromLatin1(charter)), Variant(charterType),
                            funding ? Variant(QString::fromLatin1(funding)) : Variant::null(),
                            Variant(type == 3 ? -1 : 0)});
        };
        lea(kDistrict, 0, 3, "N", 0, nullptr);       // a district that chose basic aid
        lea(kDistrict, kRl, 4, "Y", 6, "N");         // type 6, funding N: form 41
        lea(kDistrict, kBg, 4, "Y", 2, "L");         // type 2, funding L: the block grant
        lea(kDistrict, kEhs, 4, "Y", 2, "L");
        lea(kCountyOffice, 0, 2, "N", 0, nullptr);
        lea(kCountyOffice, kCoe, 4, "Y", 1, nullptr);   // type 1: form 49
    }

    void storedRows() {
        const db::Params keys{Variant(kYear), Variant(kPeriod), Variant(kCounty)};
        const auto with = [&](std::initializer_list<Variant> more) {
            db::Params p = keys;
            p.insert(p.end(), more);
            return p;
        };
        conn().execute("INSERT INTO ATT_SD_BS (FISCAL_YEAR, PERIOD_ID, COUNTY_ID, SCHOOL_DISTRICT_ID, SCHOOL_ID, "
                       "RES_COUNTY_ID, RES_SCHOOL_DISTRICT_ID, ELEM_ADA_TOT, HIGH_ADA_TOT) VALUES (?, ?, ?, ?, 0, ?, 99202, ?, 0)",
                       with({Variant(kDistrict), Variant(kCounty), Variant(double(R22))}));
        conn().execute("INSERT INTO ATT_CS_RL (FISCAL_YEAR, PERIOD_ID, COUNTY_ID, SCHOOL_DISTRICT_ID, SCHOOL_ID, "
                       "ELEM_ADA_TOT, HIGH_ADA_TOT) VALUES (?, ?, ?, ?, ?, ?, 0)",
                       with({Variant(kDistrict), Variant(kRl), Variant(double(R41))}));
        const auto blockGrant = [&](int school, int form, int type, int residence, double ada) {
            conn().execute("INSERT INTO ATT_CS_BG_U (FISCAL_YEAR, PERIOD_ID, COUNTY_ID, SCHOOL_DISTRICT_ID, SCHOOL_ID, "
                           "RES_COUNTY_ID, RES_SCHOOL_DISTRICT_ID, TYPE, FORM_NO, RES_ELEM_ADA_TOT, RES_HIGH_ADA_TOT) "
                           "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 0)",
                           with({Variant(kDistrict), Variant(school), Variant(kCounty), Variant(residence), Variant(type),
                                 Variant(form), Variant(ada)}));
        };
        blockGrant(kBg, 45, 1, kDistrict, R45Res);
        blockGrant(kBg, 45, 11, 99202, R45Non);
        blockGrant(kEhs, 43, 1, kDistrict, R43);
        conn().execute("INSERT INTO AttCsBgCoe (FISCAL_YEAR, PERIOD_ID, COUNTY_ID, SCHOOL_DISTRICT_ID, SCHOOL_ID, "
                       "ADATotalsElementary, ADATotalshigh) VALUES (?, ?, ?, ?, ?, 32, 64)",
                       with({Variant(kCountyOffice), Variant(kCoe)}));
    }

    // What the two worksheets read besides the forms.
    void worksheetInputs() {
        conn().execute("INSERT INTO Param (FISCAL_YEAR, FundRateADA, InflIncrease, OptionOneRate, COLA) VALUES (?, 1, 1, 1, 1)",
                       {Variant(kYear)});
        const db::Params keys{Variant(kYear), Variant(kPeriod), Variant(kCounty), Variant(kDistrict)};
        conn().execute("INSERT INTO Preload (FISCAL_YEAR, PERIOD_ID, COUNTY_ID, SCHOOL_DISTRICT_ID, SCHOOL_ID, PYTotBts2, "
                       "P2ROCPADA, PYP2ADAStudent) VALUES (?, ?, ?, ?, 0, 250, 0, 1000)",
                       keys);
        conn().execute("INSERT INTO DistrictLimitK12 (FISCAL_YEAR, PERIOD_ID, COUNTY_ID, SCHOOL_DISTRICT_ID, SCHOOL_ID, "
                       "SecondPrincipalADA) VALUES (?, ?, ?, ?, 0, 2000)",
                       keys);
        for (const char* sheet : {"DistBTS", "BrlSdRlada"})
            conn().execute(QStringLiteral("INSERT INTO %1 (FISCAL_YEAR, PERIOD_ID, COUNTY_ID, SCHOOL_DISTRICT_ID, "
                                          "SCHOOL_ID) VALUES (?, ?, ?, ?, 0)")
                               .arg(QLatin1String(sheet)),
                           keys);
    }

    // The worksheet's row of the district, computed as the batch computes it.
    std::map<QString, double> computed(const char* procedure, const char* table, std::initializer_list<const char*> lines) {
        srv::calculation::clsCalculate calc;
        calc.setConnectionString(test::connectionStringFor(file));
        db::Recordset rows;
        rows.open(QStringLiteral("SELECT * FROM %1").arg(QLatin1String(table)), conn());
        EXPECT_TRUE(calc.Calculate(QLatin1String(procedure), rows, nullptr)) << procedure << ": " << calc.LastFailure().toStdString();
        std::map<QString, double> out;
        for (const char* line : lines) out[QLatin1String(line)] = rows.value(QLatin1String(line)).toDouble();
        return out;
    }

    // Every line over the forms' rows: the two worksheets' and the edit check's sums of them.
    std::map<QString, double> lines() {
        std::map<QString, double> out = computed("DistBts", "DistBTS", {"ADAP22", "TotBTS"});
        out.merge(computed("BrlSdRlAda", "BrlSdRlada",
                           {"ADARl", "ADABgEhs", "ADABgURes", "ADABgUNRes", "ADABgCounty", "TotP2ADA"}));
        for (const char* sum : {"S_62_9_A", "S_62_10_A", "S_62_11_A", "S_62_12_A", "S_62_13_A"}) {
            clsCustCalc check;
            out[QLatin1String(sum)] = check.Calc(QStringLiteral("<@%1>").arg(QLatin1String(sum))).toDouble();
        }
        return out;
    }

    test::TempDir root;
    QString file;
};

// The rows each line adds, as its caption names them.
const std::map<QString, unsigned> kLineRows = {
    {"ADAP22", R22 | R41},                                  // DistBTS B-5: forms 22 and 41
    {"ADARl", R41},
    {"ADABgEhs", R43},
    {"ADABgURes", R45Res},
    {"ADABgUNRes", R45Non},
    {"ADABgCounty", R49},
    {"TotP2ADA", R41 | R43 | R45Res | R45Non | R49},
    {"S_62_9_A", R41},
    {"S_62_10_A", R43},
    {"S_62_11_A", R45Res},
    {"S_62_12_A", R45Non},
    {"S_62_13_A", R49},
};

}  // namespace

TEST_F(CarriedSums, EveryLineAddsTheRowsTheExportCarriesAfterTheDirectoryChanges) {
    const struct Case {
        const char* what;
        const char* change;   // run on the working database after the rows are stored
        unsigned leftOut;     // the rows no export carries since
        double coeAda = R49;  // what the form 49 row adds where it is carried
    } cases[] = {
        {"the directory as the rows were typed", "", 0},
        {"the district no longer chose basic aid",
         "UPDATE OVM_LEAS SET is_basic_aid_CHOICE = 0 WHERE SCHOOL_DISTRICT_ID = 99201 AND SCHOOL_ID = 0", R22},
        {"the revenue limit charter school now of charter type 2",
         "UPDATE OVM_LEAS SET CHARTER_TYPE = 2 WHERE SCHOOL_ID = 9920101", R41},
        {"the revenue limit charter school's district now fills in its basic aid",
         "UPDATE OVM_LEAS SET CS_BA_CHARTER_FILL_BY_DIST = -1 WHERE SCHOOL_ID = 9920101", R41},
        {"the block grant charter school no longer a charter school",
         "UPDATE OVM_LEAS SET CHARTER_ID = 'N' WHERE SCHOOL_ID = 9920102", R45Res | R45Non},
        {"the block grant charter school now of charter type 1",
         "UPDATE OVM_LEAS SET CHARTER_TYPE = 1 WHERE SCHOOL_ID = 9920102", R45Res | R45Non},
        {"the block grant charter school missing from the directory",
         "DELETE FROM OVM_LEAS WHERE SCHOOL_ID = 9920102", R45Res | R45Non},
        {"form 43's school closed", "UPDATE OVM_LEAS SET STAT_TYPE = 'CLOSED' WHERE SCHOOL_ID = 9920103", R43},
        {"the county office charter school held only for another year",
         "UPDATE OVM_LEAS SET FISCAL_YEAR = 2001 WHERE SCHOOL_ID = 9900022", R49},
        {"the county office charter school, open, now of charter type 2 (no form 49)",
         "UPDATE OVM_LEAS SET CHARTER_TYPE = 2 WHERE SCHOOL_ID = 9900022", R49},
        {"the county office charter school's district now fills in its basic aid",
         "UPDATE OVM_LEAS SET CS_BA_CHARTER_FILL_BY_DIST = -1 WHERE SCHOOL_ID = 9900022", R49},
        {"several changes at once",
         "UPDATE OVM_LEAS SET is_basic_aid_CHOICE = 0 WHERE SCHOOL_ID = 0 AND SCHOOL_DISTRICT_ID = 99201;"
         "UPDATE OVM_LEAS SET CHARTER_TYPE = 2 WHERE SCHOOL_ID = 9920101;"
         "DELETE FROM OVM_LEAS WHERE SCHOOL_ID = 9920102",
         R22 | R41 | R45Res | R45Non},
        // A held form 49 row with a box left empty: the other box counts, in
        // A-25 and in the edit check's sum of it alike.
        {"a held form 49 row with its high school box empty", "UPDATE AttCsBgCoe SET ADATotalshigh = NULL", 0, 32},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (const char* t : {"OVM_LEAS", "ATT_SD_BS", "ATT_CS_RL", "ATT_CS_BG_U", "AttCsBgCoe", "Param", "Preload",
                              "DistrictLimitK12", "DistBTS", "BrlSdRlada"})
            conn().execute(QStringLiteral("DELETE FROM %1").arg(QLatin1String(t)));
        directory();
        storedRows();
        worksheetInputs();
        conn().executeScript(QLatin1String(c.change));
        const std::map<QString, double> sender = lines();
        for (const auto& [line, rows] : kLineRows) {
            const unsigned carried = rows & ~c.leftOut;
            const double expected = adaOf(carried & ~R49) + ((carried & R49) ? c.coeAda : 0.0);
            EXPECT_DOUBLE_EQ(sender.at(line), expected) << line.toStdString();
        }
        EXPECT_DOUBLE_EQ(sender.at("TotBTS"), 250.0 + 250.0 * sender.at("ADAP22"));   // C-1: A-8 + B-9 at rates of 1

        // The receiver of the export holds only the rows it carries, under the
        // same directory: every line is the same there.
        for (const auto& [table, row] : std::initializer_list<std::pair<const char*, unsigned>>{
                 {"ATT_SD_BS", R22}, {"ATT_CS_RL", R41}, {"AttCsBgCoe", R49}})
            if (c.leftOut & row) conn().execute(QStringLiteral("DELETE FROM %1").arg(QLatin1String(table)));
        if (c.leftOut & R45Res) conn().execute("DELETE FROM ATT_CS_BG_U WHERE FORM_NO = 45");
        if (c.leftOut & R43) conn().execute("DELETE FROM ATT_CS_BG_U WHERE FORM_NO = 43");
        EXPECT_EQ(lines(), sender);
    }
}
