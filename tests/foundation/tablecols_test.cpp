/*
 * Exercises clsTableCols from both sides: key lists looked up by table name alone, and column
 * lists read from a database file. The column tests build small databases in a temporary directory
 * through createDb and then compare names in order. The global parameter object and the scripted
 * message boxes are shared by the whole process, so tests that depend on them set or clear them
 * first, and the one that replaces the global object puts it back.
 */
#include "foundation/clsGlobalParam.h"
#include "foundation/clsTableCols.h"

#include "TestSupport.h"
#include "platform/db/Connection.h"
#include "platform/ui/MsgBox.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>
#include <optional>

using pd::clsTableCols;
using pd::ui::Answer;
using pd::ui::MsgBoxScript;

namespace {

// ATT_SD expects the same five names in another order, and the comparisons below are
// order-sensitive, so the two lists can't be merged.
const QStringList kCommonWorksheetOrder = {"FISCAL_YEAR", "PERIOD_ID", "COUNTY_ID",
                                           "SCHOOL_DISTRICT_ID", "SCHOOL_ID"};

// The ASSERT leaves only this helper on failure; the calling test carries on and fails later at
// its own checks.
void createDb(const QString& path, const QString& script) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // Opening for writing has already created the empty file, and closing it releases the handle
    // before the connection opens the same path.
    f.close();
    pd::db::Connection c;
    c.open(pd::test::connectionStringFor(path));
    c.executeScript(script);
    c.close();
}

// Works through its own short-lived connection, so the change reaches the file without passing
// through the clsTableCols object under test.
void runSql(const QString& path, const QString& sql) {
    pd::db::Connection c;
    c.open(pd::test::connectionStringFor(path));
    c.execute(sql);
    c.close();
}

}  // namespace

// Letter case in the table name is ignored, but the key names keep their own spelling, as in
// "school_ID" for ae_coe. Names are not trimmed: " ATT_SD" gives an empty list, just as an
// unlisted or empty name does.
TEST(TableCols, KeyListsByUpperCasedName) {
    struct Case {
        QString table;
        QStringList keys;
    };
    const QStringList attSd = {"SCHOOL_DISTRICT_ID", "FISCAL_YEAR", "PERIOD_ID", "COUNTY_ID", "SCHOOL_ID"};
    const Case cases[] = {
        {"ATT_SD", attSd},
        {"att_sd", attSd},
        {"Att_Sd", attSd},
        {"AttCsBgCoeAda",
         {"COUNTY_ID", "SCHOOL_DISTRICT_ID", "PERIOD_ID", "FISCAL_YEAR", "SCHOOL_ID", "RES_COUNTY_ID",
          "RES_SCHOOL_DISTRICT_ID"}},
        {"AttCsBgCoe", {"COUNTY_ID", "SCHOOL_DISTRICT_ID", "PERIOD_ID", "FISCAL_YEAR", "SCHOOL_ID"}},
        {"CatBlkFund", kCommonWorksheetOrder},
        {"Secostpool",
         {"SCHOOL_DISTRICT_ID", "COUNTY_ID", "SCHOOL_ID", "FISCAL_YEAR", "PERIOD_ID", "SelpaLocation",
          "LicenseNumber"}},
        {"Att_Cs_Bg_U",
         {"FISCAL_YEAR", "PERIOD_ID", "COUNTY_ID", "SCHOOL_DISTRICT_ID", "SCHOOL_ID", "res_county_id",
          "res_school_district_id", "type", "form_no"}},
        {"SPEDTAXALLOC",
         {"SCHOOL_DISTRICT_ID", "FISCAL_YEAR", "COUNTY_ID", "PERIOD_ID", "RES_SCHOOL_DISTRICT_ID",
          "SCHOOL_ID"}},
        {"Param", {"FISCAL_YEAR"}},
        {"ComponentType", {"ComponentTypeID"}},
        {"ComponentConfiguration", {"FISCAL_YEAR", "PERIOD_ID", "ComponentTypeID"}},
        {"ae_coe",
         {"SCHOOL_DISTRICT_ID", "FISCAL_YEAR", "PERIOD_ID", "COUNTY_ID", "school_ID", "res_COUNTY_ID",
          "res_school_district_ID"}},
        {"WS_CS_BG", {"COUNTY_ID", "SCHOOL_DISTRICT_ID", "PERIOD_ID", "SCHOOL_ID", "FISCAL_YEAR"}},
        {"Param_State", {"FISCAL_YEAR"}},
        {"GateProcess", {}},
        {"SeNpsLciReport", {}},
        {"AB602", {}},
        {"", {}},
        {" ATT_SD", {}},
        {"ATT_SD ", {}},
    };
    clsTableCols tc;
    for (const Case& c : cases)
        EXPECT_EQ(tc.getPKeys(c.table).toStringList(), c.keys) << "table '" << c.table.toStdString() << "'";
}

// Appends to one returned list and overwrites an entry in it. If getPKeys handed out a shared
// list, the second call would show EXTRA or CHANGED.
TEST(TableCols, KeyListIsTheCallersOwn) {
    clsTableCols tc;
    pd::clsMyCollection keys = tc.getPKeys("Param");
    keys.Add(pd::Variant("EXTRA"));
    keys.setItem(1, pd::Variant("CHANGED"));
    EXPECT_EQ(tc.getPKeys("PARAM").toStringList(), QStringList({"FISCAL_YEAR"}));
}

TEST(TableCols, ColumnsInStoredOrderReadAfreshEachCall) {
    pd::test::TempDir dir;
    const QString file = dir.file("cols.db");
    createDb(file, "CREATE TABLE Sample (ZETA INTEGER, alpha TEXT, Mid REAL)");
    MsgBoxScript::clear();

    clsTableCols tc;
    EXPECT_EQ(tc.getColsOf(file, "Sample").toStringList(), QStringList({"ZETA", "alpha", "Mid"}));
    EXPECT_EQ(tc.getColsOf(file, "SAMPLE").toStringList(), QStringList({"ZETA", "alpha", "Mid"}));

    // The new name sorts first alphabetically but must come last, which rules out sorting; its
    // appearance at all rules out a list cached by the earlier calls.
    runSql(file, "ALTER TABLE Sample ADD COLUMN AAA_FIRST_BY_NAME TEXT");
    EXPECT_EQ(tc.getColsOf(file, "sample").toStringList(),
              QStringList({"ZETA", "alpha", "Mid", "AAA_FIRST_BY_NAME"}));

    // An unknown table in a readable file is an empty answer without a message box, unlike a
    // missing file.
    EXPECT_EQ(tc.getColsOf(file, "NoSuchTable").Count(), 0);
    EXPECT_TRUE(MsgBoxScript::shown().empty());
}

TEST(TableCols, GetColsReadsTheFileOfTheGlobalContext) {
    std::optional<pd::clsGlobalParam> saved;
    // Keeps a copy because createGlobalParam below replaces the state that other tests may be
    // using.
    if (pd::hasGlobalParam()) saved = pd::gParam();

    pd::test::TempDir dir;
    QDir(dir.path()).mkpath("Data");
    // Both files hold an ATT_SD table that differs only in its second column, so the result tells
    // which file was read.
    createDb(dir.file("Data/OVMLEA.db"), "CREATE TABLE ATT_SD (FISCAL_YEAR INTEGER, CERT_KEY INTEGER)");
    createDb(dir.file("Data/OVMLEA_Recon.db"), "CREATE TABLE ATT_SD (FISCAL_YEAR INTEGER, RECON_ONLY INTEGER)");

    pd::createGlobalParam();
    pd::gParam().BasePath = dir.path();
    clsTableCols tc;
    EXPECT_EQ(tc.getCols("Att_Sd").toStringList(), QStringList({"FISCAL_YEAR", "CERT_KEY"}));
    // The same tc object must now switch to OVMLEA_Recon.db, so the path has to be worked out per
    // call and not at construction.
    pd::gParam().ReconciliationMode = -1;
    EXPECT_EQ(tc.getCols("ATT_SD").toStringList(), QStringList({"FISCAL_YEAR", "RECON_ONLY"}));

    // Reached even when a check above fails, since EXPECT doesn't end the test.
    if (saved) saved->CopyTo(pd::gParam());
    else pd::destroyGlobalParam();
}

TEST(TableCols, MissingFileIsReportedAndGivesAnEmptyList) {
    pd::test::TempDir dir;
    MsgBoxScript::clear();
    // The first box is answered Retry, which repeats the open; the second is answered Ignore,
    // which ends the call with an empty list.
    MsgBoxScript::pushMany({Answer::Retry, Answer::Ignore});
    clsTableCols tc;
    EXPECT_EQ(tc.getColsOf(dir.file("missing.db"), "ATT_SD").Count(), 0);
    ASSERT_EQ(MsgBoxScript::shown().size(), 2u);   // the retry failed again
    for (const auto& box : MsgBoxScript::shown()) {
        EXPECT_TRUE(box.text.contains("clsTableCols")) << box.text.toStdString();
        EXPECT_TRUE(box.text.contains("getCols")) << box.text.toStdString();
    }
    // A failed read must not leave a new, empty database behind.
    EXPECT_FALSE(QFile::exists(dir.file("missing.db")));
    MsgBoxScript::clear();
}
