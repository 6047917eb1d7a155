// The working database as the build makes it: every row that carries a record
// key holds the key the program computes for it, and every LEA, year and
// period with rows of an entry form has that form's status row, numbered with
// the group key of those rows.

#include "TestSupport.h"

#include "entry_screen_services/CertKeys.h"
#include "entry_screen_services/KeyClauses.h"
#include "foundation/clsGlobalParam.h"
#include "foundation/clsMyAdoUtils.h"
#include "platform/db/Catalog.h"
#include "platform/db/Recordset.h"

#include <gtest/gtest.h>

using namespace pd;

namespace {

// One program session serves all tests of this class. They only run SELECT statements on it, so
// neither test depends on the order in which they run.
class DemoRowsTest : public ::testing::Test {
protected:
    // The folder must exist before the session is opened on its path.
    static void SetUpTestSuite() {
        s_dir = std::make_unique<test::TempDir>();
        test::openProgramSession(s_dir->path(), true);
    }
    // The global objects go first and the folder last, because the connection belongs to the
    // global utility and its files should be released before the folder is removed.
    static void TearDownTestSuite() {
        destroyGlobalAdoUtil();
        destroyGlobalParam();
        s_dir.reset();
    }
    static db::Connection& conn() { return gAdoUtil().Conn(); }
    // Tables are found by their CERT_KEY column instead of a fixed list, so a new table with that
    // column is tested without a change here. The name is compared with case.
    static QStringList tablesWithKeys() {
        QStringList out;
        db::Catalog catalog(&conn());
        for (const QString& t : catalog.tables())
            for (const db::ColumnInfo& c : catalog.columns(t))
                if (c.name == QLatin1String("CERT_KEY")) out << t;
        return out;
    }
    // Static, because the test framework makes a new fixture object for each test while the folder
    // has to outlast them all.
    inline static std::unique_ptr<test::TempDir> s_dir;
};

TEST_F(DemoRowsTest, EveryStoredRecordKeyIsTheKeyOfItsRow) {
    long rows = 0;
    for (const QString& table : tablesWithKeys()) {
        // The column list depends on the table alone, so it is fetched once and reused for its
        // rows.
        const QStringList columns = certkey::columnsOf(table);
        db::Recordset rs;
        rs.open("SELECT * FROM \"" + table + "\"", conn());
        for (; !rs.EOF(); rs.moveNext(), ++rows) {
            const Variant stored = rs.value("CERT_KEY");
            // The key is computed again from the row's current contents: the chosen columns are
            // joined to one text, and the checksum of that text is the key.
            const std::int32_t computed = certkey::crc(certkey::recordText(table, rs, columns));
            EXPECT_FALSE(stored.isNull()) << table.toStdString() << " has a row without its key";
            // A null key has already been reported above; it is not converted to a number, and the
            // loop goes on to show further bad rows.
            if (!stored.isNull()) {
                EXPECT_EQ(static_cast<std::int32_t>(stored.toLong()), computed)
                    << table.toStdString() << ": " << certkey::recordText(table, rs, columns).toStdString();
            }
        }
    }
    // Without this check the test would pass on an empty database, where the loops compare
    // nothing.
    EXPECT_GT(rows, 30) << "the demo county's form rows are there";
}

// Which LEA's status row a form's rows count under: the district's for the
// forms that list a whole district's schools, the row's own LEA otherwise.
TEST_F(DemoRowsTest, EveryDemoFormRowHasItsStatusRowNumberedWithItsGroupKey) {
    const QStringList districtWide = {"BRL_SD_CSP_NEW", "BRL_SD_NSCHS_ADA", "BRL_SD_NSES_ADA", "BRL_SD_NSHS_ADA",
                                      "DISTSCHLLIMITK12", "GATE", "ROCPSCHOOL", "SELPAADAALLOC", "SPEDTAXALLOC"};
    // For these forms only the presence of the status row, a positive record count and a
    // modification date are checked. The count and key are not compared with the form's own table.
    const QStringList severalTables = {"ATTCOE", "ATTCSBGCOE", "INFANTFUNDING"};
    const QStringList withKeys = tablesWithKeys();
    db::Recordset forms;
    // A form is taken when at least one of the four flags is Y in either case. Its name is
    // upper-cased because the lists above are searched with case, and it also serves as the table
    // name below.
    forms.open("SELECT FORM_NO, UPPER(FORM_NAME) AS FORM_NAME FROM QTV_TRUV_FORMS WHERE 'Y' IN "
               "(UPPER(IFNULL(COE, '')), UPPER(IFNULL(SCHD, '')), UPPER(IFNULL(CHARTER, '')), UPPER(IFNULL(SELPA, '')))",
               conn());
    int groups = 0;
    for (; !forms.EOF(); forms.moveNext()) {
        const QString form = forms.value("FORM_NAME").toString();
        if (!withKeys.contains(form, Qt::CaseInsensitive)) continue;
        // The constant 0 stands in for the school on district-wide forms, so DISTINCT folds the
        // district's rows into one group: schools 1, 2 and 3 of a district give a single owner
        // with S = 0.
        const QString school = districtWide.contains(form) ? "0" : "SCHOOL_ID";
        db::Recordset owners;
        owners.open("SELECT DISTINCT COUNTY_ID, SCHOOL_DISTRICT_ID, " + school +
                        " AS S, FISCAL_YEAR, PERIOD_ID FROM \"" + form + "\"",
                    conn());
        for (; !owners.EOF(); owners.moveNext(), ++groups) {
            // The order must match the placeholders below. Later code also takes the district,
            // school, year and period from here by index.
            const db::Params lea{forms.value("FORM_NO"), owners.value("COUNTY_ID"), owners.value("SCHOOL_DISTRICT_ID"),
                                 owners.value("S"), owners.value("FISCAL_YEAR"), owners.value("PERIOD_ID")};
            const QString where = "FORM_NO = ? AND COUNTY_ID = ? AND SCHOOL_DISTRICT_ID = ? AND SCHOOL_ID = ? AND "
                                  "FISCAL_YEAR = ? AND PERIOD_ID = ?";
            db::Recordset status;
            status.open("SELECT CERTIFICATE_NUMBER, NUM_RECORD, LAST_MODIFIED_DATE FROM LEA_FORMS_STATUS WHERE " +
                            where,
                        conn(), lea);
            const std::string what = form.toStdString() + " of " + lea[2].toString().toStdString() + "/" +
                                     lea[3].toString().toStdString() + " period " + lea[5].toString().toStdString();
            // This one ends the test on failure, since the checks after it read fields of the row
            // found.
            ASSERT_FALSE(status.EOF()) << "no status row for " << what;
            EXPECT_GT(status.value("NUM_RECORD").toLong(), 0) << what;
            EXPECT_FALSE(status.value("LAST_MODIFIED_DATE").isNull()) << what;
            // The group still counts towards the total, because continue runs the loop's
            // increment.
            if (severalTables.contains(form)) continue;
            db::Recordset rows;
            const QString rowWhere = districtWide.contains(form)
                                         ? "COUNTY_ID = ? AND SCHOOL_DISTRICT_ID = ? AND FISCAL_YEAR = ? AND PERIOD_ID = ?"
                                         : "COUNTY_ID = ? AND SCHOOL_DISTRICT_ID = ? AND SCHOOL_ID = ? AND "
                                           "FISCAL_YEAR = ? AND PERIOD_ID = ?";
            // The school is added only when the condition has a placeholder for it, giving four
            // values for district-wide forms and five for the others.
            db::Params rowParams{lea[1], lea[2]};
            if (!districtWide.contains(form)) rowParams.push_back(lea[3]);
            rowParams.push_back(lea[4]);
            rowParams.push_back(lea[5]);
            // The query sets no order of its own; the form's sort order is passed to the group key
            // calculation below.
            rows.open("SELECT * FROM \"" + form + "\" WHERE " + rowWhere, conn(), rowParams);
            EXPECT_EQ(status.value("NUM_RECORD").toLong(), rows.recordCount()) << what;
            EXPECT_EQ(static_cast<std::int32_t>(status.value("CERTIFICATE_NUMBER").toLong()),
                      certkey::groupKey(rows, GetSortOrder(gParam(), form)))
                << what;
        }
    }
    // Guards against a pass in which no form matched a table and no group was compared.
    EXPECT_GT(groups, 20);
}

}  // namespace
