// The demo rows of the unified district's small-school and class size penalty
// forms (P-2) are stored as the program stores them: closing each form re-keys
// its rows and rewrites its status row, and neither the row keys nor the
// status change. And the README's walk over them: the district attendance
// form of P-2 typed and checked, then each small-school form's Check/Save of
// its demo school finds nothing, and the class size penalty form shows its rows
// and its excluded school.
#include "ProgramFolderFixture.h"
#include "TestSupport.h"

#include "edit_check/ServerClient.h"
#include "edit_check/rptErrorLog.h"
#include "entry_screen_services/FormOpenClose.h"
#include "forms/class_size_penalty/frmBRL_SD_CSP_NEW.h"
#include "forms/district_attendance/frmATT_SD.h"
#include "forms/small_schools/SmallSchoolForms.h"
#include "foundation/clsGlobalParam.h"
#include "foundation/clsMyAdoUtils.h"
#include "platform/components/ComponentLoader.h"
#include "platform/db/Recordset.h"
#include "platform/ui/MsgBox.h"
#include "platform/ui/NumericBox.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QListWidget>
#include <QStringList>
#include <QTabWidget>
#include <gtest/gtest.h>

#include <memory>

using namespace pd;

namespace {

// Compares stored text before and after for the form closes, and reads windows and status rows for
// the walk. The helpers query the one shared connection, with the district fixed at 99203, and
// turn rows into plain strings, so a whole table state compares with one equality and prints
// readably on failure. The first test passes its own context to the form services, while the
// second fills gParam() before each window is built. In that walk the order counts: libraries
// first, then the attendance form, then the forms of the single schools.
class SmallSchoolDemoRowsTest : public test::ProgramFolderTest {
protected:
    static db::Connection& conn() { return gAdoUtil().Conn(); }

    // "school grade ... = key" of each row of the district's P-2 form, in key order.
    static QStringList rowKeys(const QString& table) {
        QStringList keys;
        db::Recordset rs;
        // Ordering by rowid gives two reads of unchanged rows the same sequence, so the lists can
        // be compared entry by entry.
        rs.open("SELECT * FROM " + table +
                    " WHERE FISCAL_YEAR = 2002 AND PERIOD_ID = 2 AND COUNTY_ID = 99 AND SCHOOL_DISTRICT_ID = 99203 "
                    "ORDER BY rowid",
                conn());
        for (; !rs.EOF(); rs.moveNext())
            keys << vb::strOrEmpty(rs.value("SCHOOL_ID")) + "=" + vb::strOrEmpty(rs.value("CERT_KEY"));
        return keys;
    }
    // The error log's findings of a table for the district ("type line: message").
    static QString findings(const QString& table) {
        // This text serves only as the failure message of the attendance check, so the query can
        // leave out year and period without affecting a result.
        QStringList out;
        db::Recordset rs;
        rs.open("SELECT * FROM Error_LOG WHERE Table_Name = ? AND SCHOOL_DISTRICT_ID = 99203", conn(), {Variant(table)});
        for (; !rs.EOF(); rs.moveNext())
            out << vb::strOrEmpty(rs.value("Error_Type")) + " " + vb::strOrEmpty(rs.value("LINE_NAME")) + ": " +
                       vb::strOrEmpty(rs.value("Error_Msg"));
        return out.join('\n');
    }
    // Joins six columns with '|', so section 1 is NUM_RECORD. Both dates are part of the text, so
    // a close that only touched LAST_MODIFIED_DATE would already show as a difference.
    static QString status(int form) {
        db::Recordset rs;
        rs.open("SELECT CERTIFICATE_NUMBER, NUM_RECORD, NUM_ERROR, NUM_WARNING, LAST_EDIT_CHECK_DATE, "
                "LAST_MODIFIED_DATE FROM LEA_FORMS_STATUS WHERE FORM_NO = ? AND COUNTY_ID = 99 AND "
                "SCHOOL_DISTRICT_ID = 99203 AND SCHOOL_ID = 0 AND FISCAL_YEAR = 2002 AND PERIOD_ID = 2",
                conn(), {Variant(form)});
        // A missing row gives a text without '|'. Two missing rows would compare equal, but
        // section 1 is then empty and the row count comparison still fails.
        if (rs.EOF()) return "no status row";
        QStringList parts;
        for (const char* c : {"CERTIFICATE_NUMBER", "NUM_RECORD", "NUM_ERROR", "NUM_WARNING", "LAST_EDIT_CHECK_DATE",
                              "LAST_MODIFIED_DATE"})
            parts << vb::strOrEmpty(rs.value(c));
        return parts.join('|');
    }

};

TEST_F(SmallSchoolDemoRowsTest, RowKeysAndStatusRowsAreThoseTheProgramWrites) {
    struct Case { int form; const char* table; int rows; };
    const Case cases[] = {
        {111, "BRL_SD_NSES_ADA", 1}, {112, "BRL_SD_NSHS_ADA", 1}, {110, "BRL_SD_NSCHS_ADA", 1}, {24, "BRL_SD_CSP_NEW", 6},
    };
    for (const Case& c : cases) {
        const QStringList keysBefore = rowKeys(c.table);
        const QString statusBefore = status(c.form);
        ASSERT_EQ(keysBefore.size(), c.rows) << c.table;
        // A district logon closing the form of its district.
        clsGlobalParam ctx;
        ctx.LogonUserGroup = 3;
        ctx.UserGroup = 3;
        ctx.ReportYear = 2002;
        ctx.ReportPeriod = 2;
        ctx.CountyID = 99;
        ctx.DistrictID = 99203;
        // School 0 is the district's own status row, the one status() reads.
        ctx.SchoolId = 0;
        ctx.FormNo = c.form;
        ctx.formname = c.table;
        // The same context goes through both calls, the load first and then the close, as in a
        // real opening and closing of the form.
        ASSERT_TRUE(LoadFormStatus(ctx)) << c.table;
        ASSERT_TRUE(OnFormClose(ctx)) << c.table;
        EXPECT_EQ(rowKeys(c.table), keysBefore) << c.table;
        EXPECT_EQ(status(c.form), statusBefore) << c.table;
        // Equality before and after says nothing about the count itself, so NUM_RECORD is compared
        // with the expected rows: for form 24, section 1 must read "6".
        EXPECT_EQ(status(c.form).section('|', 1, 1), QString::number(c.rows)) << c.table;
        // Rows lacking a key both times would also compare equal. An entry such as "9900031="
        // shows an empty key and fails here.
        for (const QString& k : keysBefore) EXPECT_FALSE(k.endsWith('=')) << c.table << " " << k.toStdString();
    }
    EXPECT_TRUE(test::shownBoxTexts().isEmpty()) << test::shownBoxTexts().join('\n').toStdString();
}

TEST_F(SmallSchoolDemoRowsTest, TheReadmeWalkChecksEachDemoSchool) {
    clsGlobalParam& g = gParam();
    g.ReportYear = 2002;
    g.ReportPeriod = 2;
    g.CountyID = 99;
    g.DistrictID = 99203;
    g.SchoolId = 0;
    g.LogonUserGroup = 3;
    g.UserGroup = 3;
    g.CountyName = "Demo County";
    g.DistrictName = "Willowbend Unified School District";
    g.DistrictType = "UNIFIED";
    g.FiscalYearText = "FY2002-03";
    g.PeriodText = "P-2";
    g.GradeEditLow = 0;
    g.GradeEditHigh = 12;
    // The program directory must point at the built libraries before ComponentStatus is asked
    // about them; the last line of the test puts it back.
    sys::ComponentLoader::setProgramDir(test::builtLibraryDir());
    ASSERT_TRUE(ComponentStatus(2002, 2));
    int findingsShown = 0;
    rptErrorLog::setPreviewHook([&](rptErrorLog&) { ++findingsShown; });
    auto pump = [] {
        for (int i = 0; i < 5; ++i) QApplication::processEvents();
    };
    // True only when exactly one status row has a check date and no errors. A form never checked
    // has no date and fails; warnings are not looked at.
    auto checked = [](int form) {
        return conn().scalar("SELECT COUNT(*) FROM LEA_FORMS_STATUS WHERE FORM_NO = ? AND SCHOOL_DISTRICT_ID = 99203 "
                             "AND PERIOD_ID = 2 AND NUM_ERROR = 0 AND LAST_EDIT_CHECK_DATE IS NOT NULL",
                             {Variant(form)})
                   .toLong() == 1;
    };

    // The district attendance form of P-2, typed as the README says.
    g.formname = "ATT_SD";
    g.FormNo = 21;
    g.FormDisplayName = "School District Attendance";
    g.FormDisplayTitle = "School District Attendance Report";
    {
        frmATT_SD w;
        w.show();
        pump();
        // The four ELEM_REGSCHL columns add up to 1,700 beside an ELEM_CUM_ADA_TOT of 1,900, and
        // the two HIGH_REGSCHL columns to 685 beside a HIGH_CUM_ADA_TOT of 720.
        for (auto [column, value] : {std::pair{"ELEM_REGSCHL_KINDER", 180.0}, std::pair{"ELEM_REGSCHL_GRADE1TO3", 620.0},
                                     std::pair{"ELEM_REGSCHL_GRADE4TO6", 540.0}, std::pair{"ELEM_REGSCHL_GRADE7TO8", 360.0},
                                     std::pair{"HIGH_REGSCHL_GRADE9TO12", 640.0}, std::pair{"HIGH_REGSCHL_CONT", 45.0},
                                     std::pair{"ELEM_CUM_ADA_TOT", 1900.0}, std::pair{"HIGH_CUM_ADA_TOT", 720.0}}) {
            // The columns are spread over the window's entry pages, so each page is asked until
            // one yields a numeric box; the first match is kept.
            ui::NumericBox* box = nullptr;
            for (EntryPage* p : w.findChildren<EntryPage*>())
                if (!box) box = qobject_cast<ui::NumericBox*>(p->box(column));
            ASSERT_NE(box, nullptr) << column;
            box->setValue(value);
        }
        ui::MsgBoxScript::clear();
        ASSERT_TRUE(w.CheckSave());
        EXPECT_TRUE(checked(21)) << findings("ATT_SD").toStdString();
        w.close();
    }

    // Each small-school form shows its demo school; Check/Save finds nothing.
    for (int form : {111, 112, 110}) {
        const SmallSchoolForm& f = *smallSchoolForm(form);
        // The globals are set before the window is built, since its constructor takes no
        // arguments.
        g.FormNo = form;
        g.formname = f.table;
        g.FormDisplayName = f.table;
        std::unique_ptr<SmallSchoolWindow> w;
        if (form == 111) w = std::make_unique<frmBRL_SD_NSES_ADA>();
        else if (form == 112) w = std::make_unique<frmBRL_SD_NSHS_ADA>();
        else w = std::make_unique<frmBRL_SD_NSCHS_ADA>();
        w->show();
        pump();
        EXPECT_EQ(w->page->SCHOOL_ID(), form == 111 ? "9900031" : form == 112 ? "9900033" : "9900017");
        EXPECT_FALSE(w->page->lblSchoolName->text().isEmpty()) << form;
        ui::MsgBoxScript::clear();
        // Reset for each form, so that a report shown by an earlier check is not counted against
        // this one.
        findingsShown = 0;
        ASSERT_TRUE(w->CheckSave()) << form;
        EXPECT_TRUE(checked(form)) << form << " " << test::shownBoxTexts().join('\n').toStdString();
        // The status row tells of errors only; the hook counts each showing of the findings
        // report, whatever it lists.
        EXPECT_EQ(findingsShown, 0) << form;
        w.reset();
    }

    // The class size penalty form: two kindergarten rows, the excluded school.
    g.FormNo = 24;
    g.formname = "BRL_SD_CSP_NEW";
    {
        frmBRL_SD_CSP_NEW w;
        w.show();
        // Each choice is followed by a direct call of its handler, grade first, so the record
        // counter below reflects both: two of the form's six rows match.
        w.cboGrade->setCurrentIndex(0);
        w.cboGrade_Click();
        w.cboFullPeriod->setCurrentIndex(0);
        w.cboFullPeriod_Click();
        EXPECT_EQ(w.Text2->text(), "1 of 2");
        w.SSTabGrade->setCurrentIndex(2);
        // Stops here on an empty list, where item(0) would be null.
        ASSERT_EQ(w.lstSelectedSchools->count(), 1);
        EXPECT_TRUE(w.lstSelectedSchools->item(0)->text().contains("Fernhill Elementary"));
    }
    // The hook refers to findingsShown, a local of this test, so it is removed before that
    // variable goes away.
    rptErrorLog::setPreviewHook({});
    test::restoreLibraryDir();
}

}  // namespace
