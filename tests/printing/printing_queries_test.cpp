// The data query of every printed form runs on the working database as the
// schema builds it, and the display columns read as the layouts expect.
#include "WorkingDbFixture.h"

#include "platform/db/Recordset.h"
#include "printing/PrintQueries.h"

using namespace pd;

namespace {

struct FormQuery {
    const char* form;    // the context's form name
    const char* table;   // the table name its window passes
    bool summary = false;
    std::int16_t choice = 999;
};

const FormQuery kForms[] = {
    {"ATT_SD", "ATT_SD"},
    {"ATT_SD_BS", "ATT_SD_BS"},
    {"ATT_SD_SUPP", "ATT_SD_SUPP"},
    {"BRL_SD_CSP_NEW", "BRL_SD_CSP_NEW"},
    {"BRL_SD_NSES_ADA", "BRL_SD_NSES_ADA"},
    {"BRL_SD_NSHS_ADA", "BRL_SD_NSHS_ADA"},
    {"BRL_SD_NSCHS_ADA", "BRL_SD_NSCHS_ADA"},
    {"EDS_CS", "EDS_CS"},
    {"CS_BA", "CS_BA"},
    {"ATT_CS_RL", "ATT_CS_RL"},
    {"ATT_CS_BG_U", "ATT_CS_BG_U"},
    {"ATT_CS_BG_EHS", "ATT_CS_BG_EHS"},
    {"ATTCSBGCOE", "AttCsBgCoe", false, 1},
    {"ATTCSBGCOE", "AttCsBgCoe", false, 2},
    {"SCICS", "SciCs"},
    {"ATTCOECHCCSE", "AttCoeCHCcSe"},
    {"ATTCOE", "AttCoe"},
    {"AECOE", "AeCoe"},
    {"ATTCOECCSE", "AttCoeCcSe"},
    {"COUNTYREVENUELIMITFORMO", "CountyRevenueLimitFormO"},
    {"DISTRICTLIMITK12", "DistrictLimitK12"},
    {"CHARTERREVENUELIMITK12", "CharterRevenueLimitK12"},
    {"DISTSCHLLIMITK12", "DistSchlLimitK12"},
    {"BASICAID", "BasicAid"},
    {"TAX", "Tax"},
    {"TAXMISC", "TaxMisc"},
    {"SELPAADAALLOC", "SelpaADAAlloc"},
    {"SPEDTAXALLOC", "SpEdTaxAlloc"},
    {"SENPSLCI", "SeNpsLci", true},
    {"ROCPDISTRICT", "RocpDistrict"},
    {"ROCPSCHOOL", "RocpSchool"},
    {"SE_SDCOE_ROCPH", "SE_SDCOE_ROCPH"},
    {"GATE", "Gate"},
    {"HIGHRISKYOUTH", "HighRiskYouth"},
};

const PrintKeys kKeys{99, 99203, 2002, 1, 0};

class PrintQueriesTest : public test::WorkingDbTest {
protected:
    // The failure text of opening the statement, empty when it ran.
    QString run(const PrintQuery& q) {
        try {
            db::Recordset rs;
            rs.open(q.sql, conn, q.params);
            return QString();
        } catch (const VbError& e) {
            return e.description();
        }
    }
};

}  // namespace

TEST_F(PrintQueriesTest, EveryFormsQueryRunsOnTheWorkingDatabase) {
    for (const FormQuery& f : kForms) {
        const PrintQueries q = buildPrintQueries(f.form, f.table, kKeys, f.summary, f.choice);
        for (const PrintQuery* each : {&q.main, &q.type11, &q.type2}) {
            if (each->isEmpty()) continue;
            const QString failure = run(*each);
            EXPECT_TRUE(failure.isEmpty()) << f.form << ": " << failure.toStdString();
        }
    }
}

TEST(PrintQueries, TheChoiceFollowsTheUpperCasedFormName) {
    const PrintQueries tax = buildPrintQueries("tax", "Tax", kKeys, false, 999);
    EXPECT_TRUE(tax.main.sql.contains("'County', 'School District') AS TaxType")) << tax.main.sql.toStdString();
    // The ADA allocation choice reads its own table under its own name.
    const PrintQueries ada = buildPrintQueries("AttCsBgCoe", "AttCsBgCoe", kKeys, false, 2);
    EXPECT_EQ(ada.formCode, "ATTCSBGCOEADA");
    EXPECT_EQ(ada.table, "ATTCSBGCOEADA");
    // The block grant choice asks the cease question of the caller's table.
    const PrintQueries bg = buildPrintQueries("ATTCSBGCOE", "AttCsBgCoe", kKeys, false, 1);
    EXPECT_EQ(bg.table, "AttCsBgCoe");
    EXPECT_TRUE(bg.main.sql.contains("AttCsBgCoe.OptionDay = 1, 'Yes', 'No') AS CEASE"));
    EXPECT_THROW(buildPrintQueries("ATT_SD", "ATT_SD; DROP TABLE X", kKeys, false, 999), VbError);
}
