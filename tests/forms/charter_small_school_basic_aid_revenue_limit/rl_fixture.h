#pragma once
// The demo county with the build's server libraries, a context for one form
// of a district, and what the revenue-limit window tests read back.
#include "TestSupport.h"

#include "edit_check/ServerClient.h"
#include "edit_check/clsCustCalc.h"
#include "edit_check/rptErrorLog.h"
#include "entry_screen_services/AddRecordGlobals.h"
#include "entry_screen_services/frmNewRec.h"
#include "forms/small_schools/frmAddSchool.h"
#include "foundation/clsGlobalParam.h"
#include "foundation/clsMyAdoUtils.h"
#include "platform/components/ComponentLoader.h"
#include "platform/db/Recordset.h"
#include "platform/report/Report.h"
#include "platform/runtime/VbError.h"
#include "platform/ui/MsgBox.h"
#include "platform/ui/NumericBox.h"
#include "printing/PrintDriver.h"

#include <QApplication>
#include <QTest>
#include <gtest/gtest.h>

#include <ostream>

inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace rltest {

using namespace pd;

inline void pump() {
    for (int i = 0; i < 5; ++i) QApplication::processEvents();
}

class RlFixture : public ::testing::Test {
protected:
    void SetUp() override {
        ui::MsgBoxScript::clear();
        test::layOutProgramFolderFromCopy(dir.path());
        createGlobalParam();
        gParam().BasePath = dir.path();
        createGlobalAdoUtil();
        gAdoUtil().OpenConn();
        // The cases build the small schools' P-2 rows themselves.
        test::removeSmallSchoolDemoRows(gAdoUtil().Conn());
        sys::ComponentLoader::setProgramDir(test::builtLibraryDir());
        ASSERT_TRUE(ComponentStatus(2002, 2));
        report::setPrinterInstalledOverride(0);
        rptErrorLog::setPreviewHook([this](rptErrorLog&) { ++findingsShown; });
        gReminderShown = 0;
        gSmallSchoolType = 0;
        installCustCalc();   // as start-up does: the engine's custom rule functions
    }
    void TearDown() override {
        frmNewRec::setHeadlessHook({});
        frmAddSchool::setHeadlessHook({});
        rptErrorLog::setPreviewHook({});
        setFormReportPreviewHook({});
        report::setPrinterInstalledOverride(-1);
        test::restoreLibraryDir();
        destroyGlobalAdoUtil();
        destroyGlobalParam();
        ui::MsgBoxScript::clear();
        gReminderShown = 0;
        gSmallSchoolType = 0;
    }

    void useForm(int district, int school, const char* form, int formNo, const char* title, int period = 2) {
        clsGlobalParam& g = gParam();
        g.BasePath = dir.path();
        g.ReportYear = 2002;
        g.ReportPeriod = period;
        g.CountyID = 99;
        g.DistrictID = district;
        g.SchoolId = school;
        g.CountyName = "Demo County";
        g.DistrictName = "Demo District";
        g.formname = form;
        g.FormNo = formNo;
        g.FormDisplayName = title;
        g.FormDisplayTitle = title;
        g.FiscalYearText = "FY2002-03";
        g.PeriodText = period == 1 ? "P-1" : period == 2 ? "P-2" : "Annual";
    }

    static db::Connection& conn() { return gAdoUtil().Conn(); }
    static void exec(const QString& sql, const db::Params& p = {}) {
        try {
            conn().execute(sql, p);
        } catch (const VbError& e) {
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
        parts << (!checked.isNull() && vb::strOrEmpty(checked) == vb::strOrEmpty(modified) ? "checked" : "-");
        parts << vb::strOrEmpty(rs.value("CERTIFICATE_NUMBER"));
        return parts.join('|');
    }
    static Variant statusValue(int form, int district, const char* column, int school = 0, int period = 2) {
        return conn().scalar(QString("SELECT ") + column +
                                 " FROM LEA_FORMS_STATUS WHERE FORM_NO = ? AND COUNTY_ID = 99 AND "
                                 "SCHOOL_DISTRICT_ID = ? AND SCHOOL_ID = ? AND FISCAL_YEAR = 2002 AND PERIOD_ID = ?",
                             {Variant(form), Variant(district), Variant(school), Variant(period)});
    }

    static QStringList shownTexts() {
        QStringList out;
        for (const ui::ShownBox& b : ui::MsgBoxScript::shown()) out << b.text;
        return out;
    }

    static void type(QWidget* w, const QString& text) {
        ASSERT_NE(w, nullptr);
        w->setFocus();
        if (auto* n = qobject_cast<pd::ui::NumericBox*>(w)) n->selectAll();
        else if (auto* e = qobject_cast<QLineEdit*>(w)) e->selectAll();
        QTest::keyClicks(w, text);
    }

    test::TempDir dir;
    int findingsShown = 0;
};

}  // namespace rltest
