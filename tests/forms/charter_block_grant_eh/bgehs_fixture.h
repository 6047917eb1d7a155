#pragma once
// The charter block grant elementary/high window on the demo county, for the
// demo charter school of the elementary district, Harbor Lights (99201 /
// 9900013), whose P-2 and Annual rows of 2002-03 the demo data holds. The form
// is computed and checked by the edit-check engine over the working
// database's cell map and rules.

#include "TestSupport.h"

#include "edit_check/EngineSnapshot.h"
#include "edit_check/clsCustCalc.h"
#include "edit_check/clsECheck.h"
#include "forms/charter_block_grant_eh/ctlATT_CS_BG_EHS_1.h"
#include "forms/charter_block_grant_eh/ctlATT_CS_BG_EHS_2.h"
#include "forms/charter_block_grant_eh/ctlATT_CS_BG_EHS_3.h"
#include "forms/charter_block_grant_eh/ctlAttCsBgEhs4.h"
#include "forms/charter_block_grant_eh/frmATT_CS_BG_EHS.h"
#include "forms/charter_common/CharterGlobals.h"
#include "foundation/clsGlobalParam.h"
#include "foundation/clsMyAdoUtils.h"
#include "platform/db/Recordset.h"
#include "platform/report/Report.h"
#include "platform/ui/MsgBox.h"
#include "platform/ui/NumericBox.h"
#include "printing/PrintDriver.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QTest>
#include <gtest/gtest.h>

#include <memory>

namespace pd::test {

class BgEhsWindowTest : public ::testing::Test {
protected:
    static constexpr int kSchool = 9900013;

    void SetUp() override {
        ui::MsgBoxScript::clear();
        layOutProgramFolderFromCopy(dir.path());
        createGlobalParam();
        setPeriod(2);
        createGlobalAdoUtil();
        gAdoUtil().OpenConn();
        // Each case starts from the demo rows as never saved from the window.
        gAdoUtil().Conn().execute("DELETE FROM LEA_FORMS_STATUS WHERE FORM_NO = 43");
        EngineSnapshot::resetShared();
        installCustCalc();
        report::setPrinterInstalledOverride(0);
        setErrorLogViewer([this](db::Recordset& rows, const clsGlobalParam&) { findings = rows.recordCount(); });
    }

    void TearDown() override {
        window.reset();
        setErrorLogViewer(nullptr);
        setFormReportPreviewHook({});
        report::setPrinterInstalledOverride(-1);
        CustomFunctions::clear();
        EngineSnapshot::resetShared();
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
        g.DistrictID = 99201;
        g.SchoolId = kSchool;
        g.UserGroup = 3;
        g.CountyName = "Demo County";
        g.DistrictName = "Maple Run Elementary School District";
        g.SchoolName = "Harbor Lights Charter School";
        g.formname = "ATT_CS_BG_EHS";
        g.FormNo = 43;
        g.FormDisplayName = "Charter Block Grant Attendance (Elementary/High)";
        g.FormDisplayTitle = "Charter School Block Grant Attendance, Elementary and High School Districts";
        g.FiscalYearText = "FY2002-03";
        g.PeriodText = period == 3 ? "Annual" : (period == 2 ? "P-2" : "P-1");
    }

    static db::Connection& conn() { return gAdoUtil().Conn(); }

    frmATT_CS_BG_EHS& open() {
        window.reset();
        window = std::make_unique<frmATT_CS_BG_EHS>();
        window->show();
        for (int i = 0; i < 5; ++i) QApplication::processEvents();
        return *window;
    }

    ctlATT_CS_BG_EHS_1& p1() { return *window->ctlATT_CS_BG_EHS_11; }
    ctlATT_CS_BG_EHS_2& p2() { return *window->ctlATT_CS_BG_EHS_22; }
    ctlATT_CS_BG_EHS_3& p3() { return *window->ctlATT_CS_BG_EHS_33; }
    ctlAttCsBgEhs4& p4() { return *window->ctlAttCsBgEhs4_; }

    // A box of any page by its column (without regard to case).
    ui::NumericBox* box(const QString& column) {
        for (EntryPage* p : window->pages())
            if (QWidget* b = p->box(column)) return qobject_cast<ui::NumericBox*>(b);
        return nullptr;
    }
    // Types a value into a box as the user does.
    void type(const QString& column, const QString& text) {
        QWidget* b = nullptr;
        for (EntryPage* p : window->pages())
            if ((b = p->box(column))) break;
        ASSERT_NE(b, nullptr) << column.toStdString();
        ASSERT_TRUE(b->isEnabled()) << column.toStdString();
        b->setFocus();
        if (auto* n = qobject_cast<pd::ui::NumericBox*>(b)) n->selectAll();
        else if (auto* e = qobject_cast<QLineEdit*>(b)) e->selectAll();
        QTest::keyClicks(b, text);
    }

    // A stored value of the school's row of the period (Empty without a row).
    static Variant stored(const QString& column, int period) {
        return conn().scalar("SELECT " + column +
                                 " FROM ATT_CS_BG_EHS WHERE FISCAL_YEAR = 2002 AND PERIOD_ID = ? AND COUNTY_ID = 99 "
                                 "AND SCHOOL_DISTRICT_ID = 99201 AND SCHOOL_ID = ?",
                             {Variant(period), Variant(kSchool)});
    }
    // The form's status row as "records|errors|warnings|checked|modified".
    static QString status(int period) {
        db::Recordset rs;
        rs.open("SELECT * FROM LEA_FORMS_STATUS WHERE FORM_NO = 43 AND SCHOOL_ID = ? AND PERIOD_ID = ? "
                "AND FISCAL_YEAR = 2002",
                conn(), {Variant(kSchool), Variant(period)});
        if (rs.recordCount() == 0) return "none";
        QStringList parts;
        for (const char* c : {"NUM_RECORD", "NUM_ERROR", "NUM_WARNING", "LAST_EDIT_CHECK_DATE"})
            parts << vb::strOrEmpty(rs.value(c));
        parts << (rs.value("LAST_MODIFIED_DATE").isNull() ? "" : "modified");
        return parts.join('|');
    }
    static void setStatus(int period, const QString& values) {
        conn().execute("DELETE FROM LEA_FORMS_STATUS WHERE FORM_NO = 43 AND SCHOOL_ID = ? AND PERIOD_ID = ?",
                       {Variant(kSchool), Variant(period)});
        conn().execute("INSERT INTO LEA_FORMS_STATUS (FORM_NO, COUNTY_ID, SCHOOL_DISTRICT_ID, SCHOOL_ID, "
                       "FISCAL_YEAR, PERIOD_ID, NUM_RECORD, NUM_ERROR, NUM_WARNING, LAST_EDIT_CHECK_DATE, "
                       "LAST_MODIFIED_DATE) VALUES (43, 99, 99201, ?, 2002, ?, " +
                           values + ")",
                       {Variant(kSchool), Variant(period)});
    }
    static QStringList boxTexts() {
        QStringList out;
        for (const ui::ShownBox& b : ui::MsgBoxScript::shown()) out << b.text;
        return out;
    }

    TempDir dir;
    std::unique_ptr<frmATT_CS_BG_EHS> window;
    long findings = -1;
};

}  // namespace pd::test
