// Form status bookkeeping: a save and a delete through the change service, the status statements,
// the reset of an emptied form and the open and close bookkeeping.
#include "entryfw_fixture.h"
#include "FormWriteWatch.h"

#include "entry_screen_services/CertKeys.h"
#include "entry_screen_services/FormChange.h"
#include "entry_screen_services/FormOpenClose.h"
#include "entry_screen_services/FormStatus.h"
#include "entry_screen_services/KeyClauses.h"
#include "foundation/Globals.h"
#include "platform/runtime/VbError.h"

#include <functional>
#include <vector>

using namespace pd;
using pd::ui::Answer;
using pd::ui::MsgBoxScript;

namespace {

const QString kStatusKey =
    " WHERE FORM_NO = ? AND COUNTY_ID = ? AND SCHOOL_DISTRICT_ID = ? AND SCHOOL_ID = ? AND PERIOD_ID = ? "
    "AND FISCAL_YEAR = ?";

class StatusTest : public entryfw::DbTest {
protected:
    static db::Params key(const clsGlobalParam& c) {
        return {Variant(c.FormNo), Variant(c.CountyID), Variant(c.DistrictID), Variant(c.SchoolId),
                Variant(c.ReportPeriod), Variant(c.ReportYear)};
    }
    static Variant status(const clsGlobalParam& c, const QString& column) {
        return scalar("SELECT " + column + " FROM LEA_FORMS_STATUS" + kStatusKey, key(c));
    }
    static long statusRows() { return scalar("SELECT COUNT(*) FROM LEA_FORMS_STATUS").toLong(); }
    static long formRows() { return scalar("SELECT COUNT(*) FROM ATT_SD").toLong(); }
    // The window's row set of the district, with a new row added from the page values.
    static std::unique_ptr<db::Recordset> newDistrictRow(double elem) {
        auto rs = read("select * from ATT_SD where SCHOOL_DISTRICT_ID = 99201");
        rs->addNew();
        rs->setValue("FISCAL_YEAR", Variant(2002));
        rs->setValue("PERIOD_ID", Variant(1));
        rs->setValue("COUNTY_ID", Variant(99));
        rs->setValue("SCHOOL_DISTRICT_ID", Variant(99201));
        rs->setValue("SCHOOL_ID", Variant(0));
        rs->setValue("ELEM_X", Variant(elem));
        return rs;
    }
    using Recorded = FormChange::Recorded;
    // A change of the context's rows through the one change service, the
    // record keys set over the stored rows.
    static FormChangeResult change(clsGlobalParam& ctx, const QString& table, Recorded recorded,
                                   std::function<void(db::Connection&)> write) {
        FormChange c;
        c.table = table;
        c.recorded = recorded;
        c.keyRows = true;
        c.writeRows = [&](db::Connection& on) {
            write(on);
            return true;
        };
        return applyFormChange(conn(), ctx, c);
    }
    // The set's pending rows, as a window stores them.
    static std::function<void(db::Connection&)> storeSet(db::Recordset& rs) {
        return [&rs](db::Connection& on) { rs.updateBatch(&on); };
    }
    // The set's current row deleted, as a window's Delete does.
    static std::function<void(db::Connection&)> deleteCurrent(db::Recordset& rs) {
        return [&rs](db::Connection& on) {
            rs.deleteRecord();
            rs.updateBatch(&on);
        };
    }
};

TEST_F(StatusTest, SaveWritesRowKeysAndStatusRowTogether) {
    clsGlobalParam ctx = districtContext();
    auto rs = newDistrictRow(12.5);
    ASSERT_TRUE(change(ctx, "ATT_SD", Recorded::Unchecked, storeSet(*rs)).stored);

    const std::int32_t rowKey = certkey::crc("200219999201012.5");
    EXPECT_EQ(scalar("SELECT CERT_KEY FROM ATT_SD").toLong(), rowKey);
    const std::int32_t groupKey = certkey::crc(QString::number(rowKey));
    EXPECT_EQ(ctx.CertKey, groupKey);
    EXPECT_EQ(ctx.NumRecord, 1);
    EXPECT_EQ(status(ctx, "CERTIFICATE_NUMBER").toLong(), groupKey);
    EXPECT_EQ(status(ctx, "NUM_RECORD").toLong(), 1);
    EXPECT_EQ(status(ctx, "PY_FORMS_CORRECTED").toString(), "No");
    EXPECT_EQ(status(ctx, "PY_REASON_CODE").toLong(), 0);
    EXPECT_TRUE(status(ctx, "LAST_EDIT_CHECK_DATE").isNull());   // a Save is no check
    EXPECT_EQ(status(ctx, "LAST_MODIFIED_DATE").toDate(), ctx.LastModifiedDate);
    EXPECT_FALSE(rs->hasPendingChanges());
}

TEST_F(StatusTest, FailedStatusWriteLeavesTheDatabaseAndContextUnchanged) {
    exec("CREATE TRIGGER no_status BEFORE INSERT ON LEA_FORMS_STATUS BEGIN SELECT RAISE(ABORT, 'refused'); END");
    clsGlobalParam ctx = districtContext();
    const clsGlobalParam before = ctx;
    auto rs = newDistrictRow(3);
    EXPECT_ANY_THROW(change(ctx, "ATT_SD", Recorded::Unchecked, storeSet(*rs)));
    EXPECT_EQ(formRows(), 0);
    EXPECT_EQ(statusRows(), 0);
    EXPECT_EQ(ctx, before);

    exec("DROP TRIGGER no_status");
    auto again = newDistrictRow(3);
    EXPECT_TRUE(change(ctx, "ATT_SD", Recorded::Unchecked, storeSet(*again)).stored);
    EXPECT_EQ(formRows(), 1);
    EXPECT_EQ(statusRows(), 1);
}

TEST_F(StatusTest, FailedRowWriteLeavesTheOldStatusRow) {
    clsGlobalParam ctx = districtContext();
    exec("INSERT INTO LEA_FORMS_STATUS (FORM_NO, COUNTY_ID, SCHOOL_DISTRICT_ID, SCHOOL_ID, FISCAL_YEAR, "
         "PERIOD_ID, CERTIFICATE_NUMBER, NUM_RECORD) VALUES (21, 99, 99201, 0, 2002, 1, 1234, 7)");
    exec("CREATE TRIGGER no_rows BEFORE INSERT ON ATT_SD BEGIN SELECT RAISE(ABORT, 'refused'); END");
    auto rs = newDistrictRow(3);
    EXPECT_ANY_THROW(change(ctx, "ATT_SD", Recorded::Checked, storeSet(*rs)));
    EXPECT_EQ(formRows(), 0);
    EXPECT_EQ(status(ctx, "CERTIFICATE_NUMBER").toLong(), 1234);
    EXPECT_EQ(status(ctx, "NUM_RECORD").toLong(), 7);
    EXPECT_TRUE(status(ctx, "LAST_MODIFIED_DATE").isNull());
}

TEST_F(StatusTest, DeleteRecomputesOrEmptiesTheStatusInOneTransaction) {
    clsGlobalParam ctx = districtContext();
    auto rs = newDistrictRow(4);
    ASSERT_TRUE(change(ctx, "ATT_SD", Recorded::Checked, storeSet(*rs)).stored);
    exec("UPDATE LEA_FORMS_STATUS SET NUM_ERROR = 2, LAST_EXPORT_DATE = '2003-01-01 00:00:00'");

    auto rows = read("select * from ATT_SD");
    rows->moveFirst();
    ASSERT_TRUE(change(ctx, "ATT_SD", Recorded::Deleted, deleteCurrent(*rows)).stored);
    EXPECT_EQ(formRows(), 0);
    EXPECT_EQ(statusRows(), 1);   // the row stays, emptied
    for (const char* col : {"CERTIFICATE_NUMBER", "NUM_RECORD", "NUM_ERROR", "LAST_MODIFIED_DATE",
                            "LAST_EXPORT_DATE", "LAST_EDIT_CHECK_DATE"})
        EXPECT_TRUE(status(ctx, col).isNull()) << col;
    EXPECT_EQ(status(ctx, "PY_FORMS_CORRECTED").toString(), "No");
}

// A status row whose check is dated ahead of this machine's clock (another
// installation's clock, or a file's made-up date such as 12/31/9999): a Save
// here, or a Delete that leaves rows, withdraws that check, so the changed
// form never reads as checked since.
TEST_F(StatusTest, AChangeHereWithdrawsAStoredCheckDatedAheadOfIt) {
    // A form of two rows (the class size form keeps one row per grade).
    const QString table = "BRL_SD_CSP_NEW";
    const auto rowsOfTheForm = [&] { return read("select * from " + table + " order by GRADE"); };
    const struct {
        const char* change;
        std::function<bool(clsGlobalParam&)> run;
    } cases[] = {
        {"Save", [&](clsGlobalParam& c) {
             auto rows = rowsOfTheForm();
             rows->moveFirst();
             rows->setValue("NO_CLASSES_SIZE", Variant(7));
             return change(c, table, Recorded::Unchecked, storeSet(*rows)).stored;
         }},
        {"Delete of one of two rows", [&](clsGlobalParam& c) {
             auto rows = rowsOfTheForm();
             rows->moveFirst();
             return change(c, table, Recorded::Deleted, deleteCurrent(*rows)).stored;
         }},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.change);
        exec("DELETE FROM " + table);
        exec("DELETE FROM LEA_FORMS_STATUS");
        clsGlobalParam ctx = districtContext();
        ctx.FormNo = 24;
        auto rs = rowsOfTheForm();
        for (const char* grade : {"K", "O"}) {
            rs->addNew();
            const std::pair<const char*, int> keys[] = {
                {"FISCAL_YEAR", 2002}, {"PERIOD_ID", 1}, {"COUNTY_ID", 99}, {"SCHOOL_DISTRICT_ID", 99201}, {"SCHOOL_ID", 0}};
            for (const auto& [column, value] : keys) rs->setValue(column, Variant(value));
            rs->setValue("GRADE", Variant(QString::fromLatin1(grade)));
            rs->setValue("NO_CLASSES_SIZE", Variant(3));
        }
        ASSERT_TRUE(change(ctx, table, Recorded::Checked, storeSet(*rs)).stored);
        ASSERT_EQ(scalar("SELECT COUNT(*) FROM " + table).toLong(), 2);
        // As an import of a file with those dates leaves the status row.
        exec("UPDATE LEA_FORMS_STATUS SET NUM_ERROR = 0, LAST_MODIFIED_DATE = '9999-12-30 00:00:00', "
             "LAST_EDIT_CHECK_DATE = '9999-12-31 00:00:00'");
        const QString state = "SELECT " + formstatus::checkStateSql() + " FROM LEA_FORMS_STATUS" + kStatusKey;
        ASSERT_EQ(formstatus::checkStateOf(scalar(state, key(ctx))), formstatus::CheckState::Checked);
        ASSERT_TRUE(k.run(ctx));
        EXPECT_EQ(scalar("SELECT COUNT(*) FROM " + table).toLong(), k.change == QLatin1String("Save") ? 2 : 1);
        EXPECT_EQ(formstatus::checkStateOf(scalar(state, key(ctx))), formstatus::CheckState::NeverChecked);
    }
}

// Dates are kept to the second: a change without a check made in the same
// second as the last Check/Save (a script, a fast user), or a second before a
// check whose clock runs a little ahead, must still leave the form to be
// checked again, while a Check/Save reads as checked. A change that runs no
// check records it through the Save's statement; a Delete that leaves rows
// through the Delete's.
TEST_F(StatusTest, AChangeInTheSecondOfTheLastCheckLeavesTheFormToBeCheckedAgain) {
    // The status statements themselves, as the one change of a form's rows runs them.
    const test::FixtureWrites statementsUnderTest;
    using formstatus::CheckState;
    clsGlobalParam ctx = districtContext();
    auto rs = newDistrictRow(4);
    ASSERT_TRUE(change(ctx, "ATT_SD", Recorded::Checked, storeSet(*rs)).stored);
    const QDateTime checkedAt(QDate(2003, 1, 10), QTime(9, 30, 0));
    enum Writer { Save, Delete, CheckSave };
    const struct {
        const char* change;
        Writer writer;
        int seconds;   // the change's date, after the stored check's
        CheckState state;
    } cases[] = {
        {"Save in the second of the check", Save, 0, CheckState::ChangedSinceCheck},
        {"Save a second before the check", Save, -1, CheckState::ChangedSinceCheck},
        {"Save a second after the check", Save, 1, CheckState::ChangedSinceCheck},
        {"Delete in the second of the check", Delete, 0, CheckState::ChangedSinceCheck},
        {"Delete a second before the check", Delete, -1, CheckState::ChangedSinceCheck},
        {"Check/Save in the second of the check", CheckSave, 0, CheckState::Checked},
        {"Check/Save a second later", CheckSave, 1, CheckState::Checked},
        {"Save with the check minutes ahead", Save, -300, CheckState::NeverChecked},
        {"Delete with the check minutes ahead", Delete, -300, CheckState::NeverChecked},
    };
    const QString state = "SELECT " + formstatus::checkStateSql() + " FROM LEA_FORMS_STATUS" + kStatusKey;
    for (const auto& k : cases) {
        SCOPED_TRACE(k.change);
        exec("UPDATE LEA_FORMS_STATUS SET NUM_ERROR = 0, LAST_EDIT_CHECK_DATE = '2003-01-10 09:30:00', "
             "LAST_MODIFIED_DATE = '2003-01-10 09:30:00'");
        ASSERT_EQ(formstatus::checkStateOf(scalar(state, key(ctx))), CheckState::Checked);
        clsGlobalParam change = ctx;
        change.LastModifiedDate = DateValue::fromDateTime(checkedAt.addSecs(k.seconds));
        change.EditCheckDate = change.LastModifiedDate;
        db::Connection& conn = gAdoUtil().Conn();
        switch (k.writer) {
        case Save: formstatus::writeCOEStatus(conn, change, false); break;
        case Delete: formstatus::writeSetStatus(conn, change, false); break;
        case CheckSave: formstatus::writeCOEStatus(conn, change, true); break;
        }
        EXPECT_EQ(formstatus::checkStateOf(scalar(state, key(ctx))), k.state);
        EXPECT_EQ(status(ctx, "CERTIFICATE_NUMBER").toLong(), ctx.CertKey);
    }
    // The change is dated a second after the check, in the stored form.
    exec("UPDATE LEA_FORMS_STATUS SET LAST_EDIT_CHECK_DATE = '2003-01-10 09:30:00'");
    clsGlobalParam change = ctx;
    change.LastModifiedDate = DateValue::fromDateTime(checkedAt);
    formstatus::writeCOEStatus(gAdoUtil().Conn(), change, false);
    EXPECT_EQ(scalar("SELECT LAST_MODIFIED_DATE || '|' || LAST_EDIT_CHECK_DATE FROM LEA_FORMS_STATUS").toString(),
              "2003-01-10 09:30:01|2003-01-10 09:30:00");
}

TEST_F(StatusTest, FailedDeleteKeepsTheRowAndItsStatus) {
    clsGlobalParam ctx = districtContext();
    auto rs = newDistrictRow(4);
    ASSERT_TRUE(change(ctx, "ATT_SD", Recorded::Unchecked, storeSet(*rs)).stored);
    exec("CREATE TRIGGER no_delete BEFORE DELETE ON ATT_SD BEGIN SELECT RAISE(ABORT, 'refused'); END");
    const Variant certBefore = status(ctx, "CERTIFICATE_NUMBER");
    const clsGlobalParam before = ctx;
    auto rows = read("select * from ATT_SD");
    rows->moveFirst();
    EXPECT_ANY_THROW(change(ctx, "ATT_SD", Recorded::Deleted, deleteCurrent(*rows)));
    EXPECT_EQ(formRows(), 1);
    EXPECT_EQ(status(ctx, "CERTIFICATE_NUMBER").toLong(), certBefore.toLong());
    EXPECT_EQ(status(ctx, "NUM_RECORD").toLong(), 1);
    EXPECT_EQ(ctx, before);
}

TEST_F(StatusTest, StatusStatementsBindTheirValuesAndKeepOtherColumns) {
    // The status statements themselves, as the one change of a form's rows runs them.
    const test::FixtureWrites statementsUnderTest;
    db::Connection& c = conn();
    clsGlobalParam ctx = districtContext();
    ctx.CertKey = -5;
    ctx.NumRecord = 3;
    ctx.NumError = 1;
    ctx.NumWarning = 2;
    ctx.LastModifiedDate = DateValue::fromDateTime(QDateTime(QDate(2003, 2, 1), QTime(14, 30, 0)));
    ctx.EditCheckDate = DateValue::fromDateTime(QDateTime(QDate(2003, 2, 2), QTime(9, 0, 0)));
    formstatus::writeCOEStatus(c, ctx, false);
    EXPECT_EQ(status(ctx, "NUM_WARNING").toLong(), 2);
    EXPECT_TRUE(status(ctx, "LAST_EDIT_CHECK_DATE").isNull());
    formstatus::writeCOEStatus(c, ctx, true);
    EXPECT_EQ(status(ctx, "LAST_EDIT_CHECK_DATE").toDate(), ctx.EditCheckDate);

    // Delete with rows left, a day after the check: only key, count and
    // date change.
    ctx.CertKey = 77;
    ctx.NumRecord = 2;
    ctx.NumError = 0;
    ctx.LastModifiedDate = DateValue::fromDateTime(QDateTime(QDate(2003, 2, 3), QTime(14, 30, 0)));
    formstatus::writeSetStatus(c, ctx, false);
    EXPECT_EQ(status(ctx, "CERTIFICATE_NUMBER").toLong(), 77);
    EXPECT_EQ(status(ctx, "NUM_ERROR").toLong(), 1);
    EXPECT_EQ(vb::str(status(ctx, "LAST_MODIFIED_DATE")), "2/3/2003 2:30:00 PM");

    // The close bookkeeping keeps stored dates when the context holds none.
    ctx.LastModifiedDate = DateValue{};
    ctx.EditCheckDate = DateValue{};
    formstatus::writeFormStatus(c, ctx);
    EXPECT_EQ(vb::str(status(ctx, "LAST_MODIFIED_DATE")), "2/3/2003 2:30:00 PM");
    EXPECT_FALSE(status(ctx, "LAST_EDIT_CHECK_DATE").isNull());

    // A missing row stays missing after a delete's statement.
    clsGlobalParam other = ctx;
    other.FormNo = 22;
    formstatus::writeSetStatus(c, other, true);
    EXPECT_EQ(statusRows(), 1);
}

TEST_F(StatusTest, CheckedStatusAddsAMissingRowAndKeepsTheOtherColumnsOfAStoredOne) {
    // The status statements themselves, as the one change of a form's rows runs them.
    const test::FixtureWrites statementsUnderTest;
    db::Connection& c = conn();
    clsGlobalParam ctx = districtContext();
    ctx.CertKey = 9;
    ctx.NumRecord = 4;
    ctx.LastModifiedDate = DateValue::fromDateTime(QDateTime(QDate(2003, 3, 1), QTime(8, 0, 0)));
    ctx.EditCheckDate = DateValue::fromDateTime(QDateTime(QDate(2003, 3, 2), QTime(9, 15, 0)));
    // A missing row is added with the values, the check date and the correction defaults.
    formstatus::writeCOEStatus(c, ctx, true);
    EXPECT_EQ(statusRows(), 1);
    EXPECT_EQ(status(ctx, "CERTIFICATE_NUMBER").toLong(), 9);
    EXPECT_EQ(status(ctx, "NUM_RECORD").toLong(), 4);
    EXPECT_EQ(vb::str(status(ctx, "LAST_EDIT_CHECK_DATE")), "3/2/2003 9:15:00 AM");
    EXPECT_EQ(vb::str(status(ctx, "LAST_MODIFIED_DATE")), "3/1/2003 8:00:00 AM");
    EXPECT_EQ(status(ctx, "PY_FORMS_CORRECTED").toString(), "No");
    EXPECT_EQ(status(ctx, "PY_REASON_CODE").toLong(), 0);

    // A stored row keeps what the status write does not set; each write stores its own date.
    exec("UPDATE LEA_FORMS_STATUS SET PY_FORMS_CORRECTED = 'Yes', PY_REASON_CODE = 3, PY_CORRECTION_NOTE = 'n', "
         "LAST_EXPORT_DATE = '2003-01-05 10:00:00'");
    ctx.CertKey = 10;
    ctx.LastModifiedDate = DateValue::fromDateTime(QDateTime(QDate(2003, 4, 1), QTime(8, 0, 0)));
    formstatus::writeCOEStatus(c, ctx, false);
    EXPECT_EQ(statusRows(), 1);
    EXPECT_EQ(status(ctx, "CERTIFICATE_NUMBER").toLong(), 10);
    EXPECT_EQ(vb::str(status(ctx, "LAST_MODIFIED_DATE")), "4/1/2003 8:00:00 AM");
    EXPECT_EQ(vb::str(status(ctx, "LAST_EDIT_CHECK_DATE")), "3/2/2003 9:15:00 AM");
    EXPECT_EQ(vb::str(status(ctx, "LAST_EXPORT_DATE")), "1/5/2003 10:00:00 AM");
    EXPECT_EQ(status(ctx, "PY_FORMS_CORRECTED").toString(), "Yes");
    EXPECT_EQ(status(ctx, "PY_REASON_CODE").toLong(), 3);
    EXPECT_EQ(status(ctx, "PY_CORRECTION_NOTE").toString(), "n");
}

TEST_F(StatusTest, StatusRowIsKeyedByTheCallersFormAndSchool) {
    // The status statements themselves, as the one change of a form's rows runs them.
    const test::FixtureWrites statementsUnderTest;
    gParam().FormNo = 110;   // the form last chosen in the main window
    for (int school : {0, 5})
        exec("INSERT INTO LEA_FORMS_STATUS (FORM_NO, COUNTY_ID, SCHOOL_DISTRICT_ID, SCHOOL_ID, FISCAL_YEAR, "
             "PERIOD_ID) VALUES (111, 99, 99201, ?, 2002, 1)",
             {Variant(school)});
    clsGlobalParam ctx = districtContext();
    ctx.FormNo = 111;
    ctx.SchoolId = 5;
    ctx.CertKey = 42;
    formstatus::writeCOEStatus(conn(), ctx, false);
    EXPECT_EQ(status(ctx, "CERTIFICATE_NUMBER").toLong(), 42);
    ctx.SchoolId = 0;
    EXPECT_TRUE(status(ctx, "CERTIFICATE_NUMBER").isNull());
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM LEA_FORMS_STATUS WHERE FORM_NO = 110").toLong(), 0);
}

TEST_F(StatusTest, FormNumberByNameIgnoresCase) {
    exec("INSERT INTO QTV_TRUV_FORMS (FORM_NO, FORM_NAME) VALUES (21, 'ATT_SD')");
    EXPECT_EQ(getFormDetails("att_sd"), 21);
    MsgBoxScript::push(Answer::Ignore);
    EXPECT_EQ(getFormDetails("O'Neil"), 0);
    EXPECT_EQ(exceptionBoxes(), 1);
}

// ---- reset of an emptied form ------------------------------------------------

class ResetTest : public StatusTest {
protected:
    void SetUp() override {
        StatusTest::SetUp();
        exec("INSERT INTO OVM_LEAS (FISCAL_YEAR, COUNTY_ID, SCHOOL_DISTRICT_ID, SCHOOL_ID, LEA_TYPE, "
             "PY_LEA_CORRECTED) VALUES (2002, 99, 99201, 0, 3, 'Yes')");
        exec("INSERT INTO ATT_SD (FISCAL_YEAR, PERIOD_ID, COUNTY_ID, SCHOOL_DISTRICT_ID, SCHOOL_ID) "
             "VALUES (2002, 1, 99, 99201, 0)");
        exec("INSERT INTO LEA_FORMS_STATUS (FORM_NO, COUNTY_ID, SCHOOL_DISTRICT_ID, SCHOOL_ID, FISCAL_YEAR, "
             "PERIOD_ID, CERTIFICATE_NUMBER, NUM_RECORD, PY_FORMS_CORRECTED, PY_REASON_CODE, "
             "PY_CORRECTION_NOTE) VALUES (21, 99, 99201, 0, 2002, 1, 9, 1, 'Yes', 3, 'note')");
    }
};

TEST_F(ResetTest, NeverSavedFormLosesItsRowsAndStatusInOneStep) {
    clsGlobalParam ctx = districtContext();
    int refreshed = 0;
    formWindowHooks().refreshLEAs = [&] { ++refreshed; };
    ASSERT_TRUE(ValidateDeleteFormStatus(ctx));
    formWindowHooks() = {};
    EXPECT_EQ(formRows(), 0);
    EXPECT_EQ(statusRows(), 1);
    EXPECT_TRUE(status(ctx, "CERTIFICATE_NUMBER").isNull());
    EXPECT_TRUE(status(ctx, "PY_CORRECTION_NOTE").isNull());
    EXPECT_EQ(status(ctx, "PY_FORMS_CORRECTED").toString(), "No");
    EXPECT_EQ(scalar("SELECT PY_LEA_CORRECTED FROM OVM_LEAS").toString(), "No");
    EXPECT_EQ(refreshed, 1);
}

TEST_F(ResetTest, ASavedFormThatHoldsRowsKeepsThemAndItsStatusRow) {
    // A status row emptied over stored rows would say the form holds none.
    exec("UPDATE LEA_FORMS_STATUS SET LAST_MODIFIED_DATE = '2003-01-01 00:00:00'");
    exec("INSERT INTO LEA_FORMS_STATUS (FORM_NO, COUNTY_ID, SCHOOL_DISTRICT_ID, SCHOOL_ID, FISCAL_YEAR, "
         "PERIOD_ID, PY_FORMS_CORRECTED) VALUES (22, 99, 99201, 0, 2002, 1, 'No')");
    clsGlobalParam ctx = districtContext();
    ASSERT_TRUE(ValidateDeleteFormStatus(ctx));
    EXPECT_EQ(formRows(), 1);
    EXPECT_FALSE(status(ctx, "LAST_MODIFIED_DATE").isNull());
    EXPECT_EQ(status(ctx, "CERTIFICATE_NUMBER").toLong(), 9);
    EXPECT_EQ(status(ctx, "PY_FORMS_CORRECTED").toString(), "Yes");
    EXPECT_EQ(scalar("SELECT PY_LEA_CORRECTED FROM OVM_LEAS").toString(), "Yes");
}

TEST_F(ResetTest, AFormCorrectedInAnotherPeriodOfTheYearKeepsTheFlag) {
    exec("INSERT INTO LEA_FORMS_STATUS (FORM_NO, COUNTY_ID, SCHOOL_DISTRICT_ID, SCHOOL_ID, FISCAL_YEAR, "
         "PERIOD_ID, PY_FORMS_CORRECTED) VALUES (22, 99, 99201, 0, 2002, 3, 'Yes')");
    clsGlobalParam ctx = districtContext();
    ASSERT_TRUE(ValidateDeleteFormStatus(ctx));
    EXPECT_EQ(status(ctx, "PY_FORMS_CORRECTED").toString(), "No");
    EXPECT_EQ(scalar("SELECT PY_LEA_CORRECTED FROM OVM_LEAS").toString(), "Yes");
    // Another year's corrections do not count.
    exec("UPDATE LEA_FORMS_STATUS SET FISCAL_YEAR = 2001 WHERE FORM_NO = 22");
    ASSERT_TRUE(ValidateDeleteFormStatus(ctx));
    EXPECT_EQ(scalar("SELECT PY_LEA_CORRECTED FROM OVM_LEAS").toString(), "No");
}

TEST_F(ResetTest, AFailureHalfWayChangesNothing) {
    // The status row cannot be written: the delete of the rows before it
    // must not stay.
    exec("CREATE TRIGGER no_status BEFORE UPDATE ON LEA_FORMS_STATUS BEGIN SELECT RAISE(ABORT, 'refused'); END");
    clsGlobalParam ctx = districtContext();
    MsgBoxScript::push(Answer::Ignore);
    EXPECT_FALSE(ValidateDeleteFormStatus(ctx));
    EXPECT_EQ(formRows(), 1);
    EXPECT_EQ(status(ctx, "CERTIFICATE_NUMBER").toLong(), 9);
    EXPECT_EQ(status(ctx, "PY_FORMS_CORRECTED").toString(), "Yes");
    EXPECT_EQ(scalar("SELECT PY_LEA_CORRECTED FROM OVM_LEAS").toString(), "Yes");
}

// ---- open and close bookkeeping ---------------------------------------------

TEST_F(StatusTest, OpenReadsTheStatusWithNullsAsZeroAndHandsOnToTheWindows) {
    exec("INSERT INTO LEA_FORMS_STATUS (FORM_NO, COUNTY_ID, SCHOOL_DISTRICT_ID, SCHOOL_ID, FISCAL_YEAR, "
         "PERIOD_ID, NUM_RECORD, LAST_MODIFIED_DATE) VALUES (21, 99, 99201, 0, 2002, 1, 4, '2003-01-05 00:00:00')");
    clsGlobalParam ctx = districtContext();
    ctx.NumError = 9;
    ctx.EditCheckDate = vb::now();
    QString table;
    bool armed = false;
    formWindowHooks().setCheckTable = [&](const QString& t) { table = t; };
    formWindowHooks().armMainWindow = [&] { armed = true; };
    CurrentWindowName = "frmMain";
    OnFormOpen(ctx);
    formWindowHooks() = {};
    CurrentWindowName.clear();
    EXPECT_EQ(ctx.NumRecord, 4);
    EXPECT_EQ(ctx.NumError, 0);
    EXPECT_EQ(ctx.EditCheckDate.serial, 0.0);
    EXPECT_EQ(vb::str(Variant(ctx.LastModifiedDate)), "1/5/2003");
    EXPECT_EQ(table, "ATT_SD");
    EXPECT_TRUE(armed);
}

TEST_F(StatusTest, CloseOfACountyOfficeLogonTouchesOnlyTheLeasRows) {
    // Two districts of the county hold rows; the county office works on 99201.
    exec("INSERT INTO ATT_SD VALUES (2002, 1, 99, 99201, 0, 1, NULL, NULL)");
    exec("INSERT INTO ATT_SD VALUES (2002, 1, 99, 99202, 0, 2, NULL, 123)");
    exec("INSERT INTO QTV_TRUV_FORMS (FORM_NO, FORM_NAME, CATEGORY) VALUES (21, 'ATT_SD', 'A')");
    for (int logon : {2, 7}) {
        clsGlobalParam ctx = districtContext();
        ctx.LogonUserGroup = logon;
        ctx.UserGroup = 3;
        QString category;
        formWindowHooks().refreshForms = [&](const QString&, const QString& c) { category = c; };
        ASSERT_TRUE(OnFormClose(ctx));
        formWindowHooks() = {};
        EXPECT_EQ(ctx.NumRecord, 1);
        const std::int32_t own = certkey::crc("2002199992010" "1");
        EXPECT_EQ(scalar("SELECT CERT_KEY FROM ATT_SD WHERE SCHOOL_DISTRICT_ID = 99201").toLong(), own);
        EXPECT_EQ(scalar("SELECT CERT_KEY FROM ATT_SD WHERE SCHOOL_DISTRICT_ID = 99202").toLong(), 123);
        EXPECT_EQ(ctx.CertKey, certkey::crc(QString::number(own)));
        EXPECT_EQ(status(ctx, "CERTIFICATE_NUMBER").toLong(), ctx.CertKey);
        EXPECT_EQ(category, "A");
    }
    // The county office working as itself gets its own district's rows only.
    clsGlobalParam coe = districtContext();
    coe.LogonUserGroup = 2;
    coe.UserGroup = 2;
    coe.DistrictID = 99100;
    EXPECT_TRUE(formCloseWhereClause(coe).endsWith(" and SCHOOL_DISTRICT_ID = 99100"));
    ASSERT_TRUE(OnFormClose(coe));
    EXPECT_EQ(coe.NumRecord, 0);
    EXPECT_EQ(coe.CertKey, 0);
    EXPECT_EQ(scalar("SELECT CERT_KEY FROM ATT_SD WHERE SCHOOL_DISTRICT_ID = 99202").toLong(), 123);
}

TEST_F(StatusTest, FailedCloseRekeysNothing) {
    exec("INSERT INTO ATT_SD VALUES (2002, 1, 99, 99201, 0, 1, NULL, 55)");
    exec("CREATE TRIGGER no_status BEFORE INSERT ON LEA_FORMS_STATUS BEGIN SELECT RAISE(ABORT, 'refused'); END");
    clsGlobalParam ctx = districtContext();
    MsgBoxScript::push(Answer::Ignore);
    EXPECT_FALSE(OnFormClose(ctx));
    EXPECT_EQ(scalar("SELECT CERT_KEY FROM ATT_SD").toLong(), 55);
}

}  // namespace

// A change of many LEAs' rows: the path's statements, then each LEA's change
// applied as the path gives it (a file of many LEAs holds one at a time),
// the open windows told once the whole change is committed, and a failure
// in any LEA's change storing nothing.
TEST_F(StatusTest, ManyLeasChangesAreAppliedOneAtATimeAndWindowsAreToldAfterTheCommit) {
    const std::vector<std::int32_t> districts{99201, 99202, 99203};
    // The form of the last district is open in a window.
    clsGlobalParam shown = districtContext();
    shown.DistrictID = districts.back();
    std::vector<bool> toldInTransaction;
    formchange::OpenForm window(this, [&] { toldInTransaction.push_back(conn().inTransaction()); });
    window.show(formstatus::keyOf(shown));

    const auto run = [&](std::size_t failAt) {
        std::vector<long> statusRowsBefore;
        applyFormChanges(conn(), [&](db::Connection& on) -> NextLeaChange {
            for (const std::int32_t d : districts)
                on.execute("INSERT INTO ATT_SD (FISCAL_YEAR, PERIOD_ID, COUNTY_ID, SCHOOL_DISTRICT_ID, SCHOOL_ID, ELEM_X) "
                           "VALUES (2002, 1, 99, ?, 0, 1)",
                           {Variant(d)});
            return [&, at = std::size_t(0)](db::Connection&, LeaChange& next) mutable {
                if (at == districts.size()) return false;
                // The changes given before this one are stored already.
                statusRowsBefore.push_back(statusRows());
                if (at == failAt) throw VbError(err::InvalidProcedureCall, "the change of this LEA cannot be made");
                next.ctx = districtContext();
                next.ctx.DistrictID = districts[at++];
                next.change.table = "ATT_SD";
                next.change.recorded = Recorded::CheckWithdrawn;
                next.change.certificate = [](db::Connection&, clsGlobalParam&) { return std::int32_t(7); };
                return true;
            };
        });
        return statusRowsBefore;
    };

    EXPECT_THROW(run(2), VbError);
    EXPECT_EQ(formRows(), 0);
    EXPECT_EQ(statusRows(), 0);
    EXPECT_TRUE(toldInTransaction.empty());

    EXPECT_EQ(run(districts.size()), (std::vector<long>{0, 1, 2}));
    EXPECT_EQ(formRows(), 3);
    for (const std::int32_t d : districts) {
        clsGlobalParam c = districtContext();
        c.DistrictID = d;
        EXPECT_EQ(status(c, "CERTIFICATE_NUMBER").toLong(), 7) << d;
        EXPECT_EQ(status(c, "NUM_RECORD").toLong(), 1) << d;
    }
    EXPECT_EQ(toldInTransaction, std::vector<bool>{false});
}
