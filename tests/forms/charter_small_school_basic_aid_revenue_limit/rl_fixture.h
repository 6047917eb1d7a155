/*
 * Prepares the demo county for the revenue-limit window tests and reads back what the windows
 * store. A test class runs the base SetUp first, then names its form through useForm, which fills
 * the shared parameters a window works from, and only then opens its window. SQL runs on the
 * fixture's connection, and status() folds one status row into a string that a test can compare at
 * once. Teardown goes the other way: the derived class destroys its window before calling the
 * base.
 */
#pragma once
// The demo county with the build's server libraries, a context for one form
// of a district, and what the revenue-limit window tests read back.

#include "forms/form_window_fixture.h"

#include "edit_check/clsCustCalc.h"
#include "entry_screen_services/AddRecordGlobals.h"
#include "forms/small_schools/frmAddSchool.h"
#include "platform/runtime/VbError.h"

namespace rltest {

using namespace pd;
using test::pump;

class RlFixture : public test::FormWindowTest<> {
protected:
    RlFixture() : FormWindowTest({.period = 2}) {}
    void SetUp() override {
        FormWindowTest::SetUp();
        // A fatal failure inside the base SetUp returns only from that function, so it has to be
        // asked for here before the connection is used.
        if (HasFatalFailure()) return;
        // The cases build the small schools' P-2 rows themselves.
        test::removeSmallSchoolDemoRows(gAdoUtil().Conn());
        // These globals outlive a single test, so they are reset both before and after each one.
        gReminderShown = 0;
        gSmallSchoolType = 0;
        installCustCalc();   // as start-up does: the engine's custom rule functions
    }
    void TearDown() override {
        frmAddSchool::setHeadlessHook({});
        FormWindowTest::TearDown();
        gReminderShown = 0;
        gSmallSchoolType = 0;
    }

    // Call it before opening the window; g is a reference to the shared parameters, not a copy.
    void useForm(int district, int school, const char* form, int formNo, const char* title, int period = 2) {
        useSession(period);
        clsGlobalParam& g = gParam();
        g.DistrictID = district;
        g.SchoolId = school;
        g.DistrictName = "Demo District";
        g.formname = form;
        g.FormNo = formNo;
        g.FormDisplayName = title;
        g.FormDisplayTitle = title;
    }

    static void exec(const QString& sql, const db::Params& p = {}) {
        try {
            conn().execute(sql, p);
        } catch (const VbError& e) {
            // This failure is not fatal: the test goes on, and the report names the statement.
            ADD_FAILURE() << e.description().toStdString() << " in " << sql.toStdString();
        }
    }
    static long count(const QString& sql, const db::Params& p = {}) { return conn().scalar(sql, p).toLong(); }

    // NUM_RECORD|NUM_ERROR|NUM_WARNING|checked (check date = modified date)|CERTIFICATE_NUMBER,
    // or "none" / "empty" (no modified date).
    static QString status(int form, int district, int school = 0, int period = 2) {
        db::Recordset rs;
        rs.open("SELECT * FROM LEA_FORMS_STATUS WHERE FORM_NO = ? AND COUNTY_ID = 99 AND SCHOOL_DISTRICT_ID = ? "
                "AND SCHOOL_ID = ? AND FISCAL_YEAR = 2002 AND PERIOD_ID = ?",
                conn(), {Variant(form), Variant(district), Variant(school), Variant(period)});
        if (rs.recordCount() == 0) return "none";
        const Variant modified = rs.value("LAST_MODIFIED_DATE");
        if (modified.isNull()) return "empty";
        const Variant checked = rs.value("LAST_EDIT_CHECK_DATE");
        QStringList parts;
        for (const char* c : {"NUM_RECORD", "NUM_ERROR", "NUM_WARNING"}) parts << vb::strOrEmpty(rs.value(c));
        // The dates are compared as text and must be equal: checked 1/16/2003 against modified
        // 1/15/2003 gives "-".
        parts << (!checked.isNull() && vb::strOrEmpty(checked) == vb::strOrEmpty(modified) ? "checked" : "-");
        parts << vb::strOrEmpty(rs.value("CERTIFICATE_NUMBER"));
        return parts.join('|');
    }
    static Variant statusValue(int form, int district, const char* column, int school = 0, int period = 2) {
        // A placeholder can stand for a value but not for a column name, so the column is joined
        // into the text.
        return conn().scalar(QString("SELECT ") + column +
                                 " FROM LEA_FORMS_STATUS WHERE FORM_NO = ? AND COUNTY_ID = 99 AND "
                                 "SCHOOL_DISTRICT_ID = ? AND SCHOOL_ID = ? AND FISCAL_YEAR = 2002 AND PERIOD_ID = ?",
                             {Variant(form), Variant(district), Variant(school), Variant(period)});
    }

    static QStringList shownTexts() { return boxTexts(); }
};

}  // namespace rltest
