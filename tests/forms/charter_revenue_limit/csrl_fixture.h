#pragma once
// The charter revenue-limit attendance window on the demo county with the
// build's server libraries, for the demo charter school Northstar (99203 /
// 9900015), whose P-2 row of 2002-03 the demo data holds.

#include "TestSupport.h"

#include "edit_check/ServerClient.h"
#include "edit_check/rptErrorLog.h"
#include "forms/charter_common/CharterGlobals.h"
#include "forms/charter_common/DaysOfOperation.h"
#include "forms/charter_revenue_limit/ctlATT_CS_RL_1.h"
#include "forms/charter_revenue_limit/ctlATT_CS_RL_2.h"
#include "forms/charter_revenue_limit/ctlATT_CS_RL_3.h"
#include "forms/charter_revenue_limit/frmATT_CS_RL.h"
#include "foundation/Utilities.h"
#include "foundation/clsGlobalParam.h"
#include "foundation/clsMyAdoUtils.h"
#include "platform/components/ComponentLoader.h"
#include "platform/db/Recordset.h"
#include "platform/report/Report.h"
#include "platform/ui/MsgBox.h"
#include "platform/ui/NumericBox.h"

#include <QApplication>
#include <QComboBox>
#include <gtest/gtest.h>

#include <memory>
#include <ostream>

inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace pd::test {

inline void pump() {
    for (int i = 0; i < 5; ++i) QApplication::processEvents();
}

class CsRlWindowTest : public ::testing::Test {
protected:
    static constexpr int kSchool = 9900015;

    void SetUp() override {
        ui::MsgBoxScript::clear();
        layOutProgramFolderFromCopy(dir.path());
        createGlobalParam();
        setPeriod(2);
        createGlobalAdoUtil();
        gAdoUtil().OpenConn();
        // Each case starts from the demo rows as never saved from the window.
        gAdoUtil().Conn().execute("DELETE FROM LEA_FORMS_STATUS WHERE FORM_NO = 41");
        sys::ComponentLoader::setProgramDir(builtLibraryDir());
        ASSERT_TRUE(ComponentStatus(2002, 2));
        report::setPrinterInstalledOverride(0);
        rptErrorLog::setPreviewHook([this](rptErrorLog&) { ++findingsShown; });
    }

    void TearDown() override {
        window.reset();
        rptErrorLog::setPreviewHook({});
        setFormReportPreviewHook({});
        report::setPrinterInstalledOverride(-1);
        restoreLibraryDir();
        destroyGlobalAdoUtil();
        destroyGlobalParam();
        ui::MsgBoxScript::clear();
    }

    void setPeriod(int period) {
        clsGlobalParam& g = gParam();
        g.BasePath = dir.path();
        g.ReportYear = 2002;
        g.ReportPeriod = period;
        g.CountyID = 99;
        g.DistrictID = 99203;
        g.SchoolId = kSchool;
        g.CountyName = "Demo County";
        g.DistrictName = "Willowbend Unified School District";
        g.SchoolName = "Northstar Independent Charter";
        g.formname = "ATT_CS_RL";
        g.FormNo = 41;
        g.FormDisplayName = "Charter School Revenue Limit Attendance";
        g.FormDisplayTitle = "Charter School Revenue Limit Attendance";
        g.FiscalYearText = "FY2002-03";
        g.PeriodText = period == 3 ? "Annual" : (period == 2 ? "P-2" : "P-1");
        g.GradeEditLow = 0;
        g.GradeEditHigh = 12;
    }

    static db::Connection& conn() { return gAdoUtil().Conn(); }

    frmATT_CS_RL& open() {
        window.reset();
        window = std::make_unique<frmATT_CS_RL>();
        window->show();
        pump();
        return *window;
    }

public:
    ctlATT_CS_RL_1& p1() { return *window->ctlATT_CS_RL_11; }
    ctlATT_CS_RL_2& p2() { return *window->ctlATT_CS_RL_22; }
    ctlATT_CS_RL_3& p3() { return *window->ctlATT_CS_RL_33; }

protected:
    // A box of any page by its column.
    ui::NumericBox* box(const QString& column) {
        for (EntryPage* p : window->pages())
            if (QWidget* b = p->box(column)) return qobject_cast<ui::NumericBox*>(b);
        return nullptr;
    }
    // Types a value into a box as the user does.
    void type(const QString& column, const QString& text);

    // A stored value of the school's row of the period (Empty without a row).
    Variant stored(const QString& column, int period) {
        return conn().scalar("SELECT " + column +
                             " FROM ATT_CS_RL WHERE FISCAL_YEAR = 2002 AND PERIOD_ID = ? AND COUNTY_ID = 99 "
                             "AND SCHOOL_DISTRICT_ID = 99203 AND SCHOOL_ID = ?",
                             {Variant(period), Variant(kSchool)});
    }
    long rowsOfPeriod(int period) {
        return conn()
            .scalar("SELECT COUNT(*) FROM ATT_CS_RL WHERE PERIOD_ID = ? AND SCHOOL_ID = ?",
                    {Variant(period), Variant(kSchool)})
            .toLong();
    }
    // The form's status row as "records|errors|warnings|checked|modified".
    QString status(int period) {
        db::Recordset rs;
        rs.open("SELECT * FROM LEA_FORMS_STATUS WHERE FORM_NO = 41 AND SCHOOL_ID = ? AND PERIOD_ID = ? "
                "AND FISCAL_YEAR = 2002",
                conn(), {Variant(kSchool), Variant(period)});
        if (rs.recordCount() == 0) return "none";
        QStringList parts;
        for (const char* c : {"NUM_RECORD", "NUM_ERROR", "NUM_WARNING", "LAST_EDIT_CHECK_DATE"})
            parts << vb::strOrEmpty(rs.value(c));
        parts << (rs.value("LAST_MODIFIED_DATE").isNull() ? "" : "modified");
        return parts.join('|');
    }
    void setStatus(int period, const QString& values) {
        conn().execute("DELETE FROM LEA_FORMS_STATUS WHERE FORM_NO = 41 AND SCHOOL_ID = ? AND PERIOD_ID = ?",
                       {Variant(kSchool), Variant(period)});
        conn().execute("INSERT INTO LEA_FORMS_STATUS (FORM_NO, COUNTY_ID, SCHOOL_DISTRICT_ID, SCHOOL_ID, "
                       "FISCAL_YEAR, PERIOD_ID, NUM_RECORD, NUM_ERROR, NUM_WARNING, LAST_EDIT_CHECK_DATE, "
                       "LAST_MODIFIED_DATE) VALUES (41, 99, 99203, ?, 2002, ?, " +
                           values + ")",
                       {Variant(kSchool), Variant(period)});
    }
    QStringList boxTexts() const {
        QStringList out;
        for (const ui::ShownBox& b : ui::MsgBoxScript::shown()) out << b.text;
        return out;
    }

    TempDir dir;
    std::unique_ptr<frmATT_CS_RL> window;
    int findingsShown = 0;
};

}  // namespace pd::test
