#pragma once
// The working database of the demo county and the session context of one LEA,
// for the ROC/P, GATE and high-risk youth window tests: the build's server
// libraries, scripted message boxes, no printer, and read-outs of the stored
// rows and status rows.
#include "TestSupport.h"

#include "edit_check/ServerClient.h"
#include "edit_check/rptErrorLog.h"
#include "entry_screen_services/AddRecordGlobals.h"
#include "entry_screen_services/frmNewRec.h"
#include "foundation/clsGlobalParam.h"
#include "foundation/clsMyAdoUtils.h"
#include "platform/components/ComponentLoader.h"
#include "platform/db/Recordset.h"
#include "platform/report/Report.h"
#include "platform/ui/MsgBox.h"
#include "printing/PrintDriver.h"

#include <QApplication>
#include <gtest/gtest.h>
#include <ostream>

inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace pd::test {

inline void pump() {
    for (int i = 0; i < 5; ++i) QApplication::processEvents();
}

class ProgramFormsTest : public ::testing::Test {
protected:
    void SetUp() override {
        ui::MsgBoxScript::clear();
        layOutProgramFolderFromCopy(dir.path());
        createGlobalParam();
        clsGlobalParam& g = gParam();
        g.BasePath = dir.path();
        g.ReportYear = 2002;
        g.ReportPeriod = 1;
        g.CountyID = 99;
        g.CountyName = "Demo County";
        g.FiscalYearText = "FY2002-03";
        g.PeriodText = "P-1";
        createGlobalAdoUtil();
        gAdoUtil().OpenConn();
        sys::ComponentLoader::setProgramDir(builtLibraryDir());
        ASSERT_TRUE(ComponentStatus(2002, 1));
        report::setPrinterInstalledOverride(0);
        rptErrorLog::setPreviewHook([this](rptErrorLog&) { ++findingsShown; });
    }

    void TearDown() override {
        frmNewRec::setHeadlessHook({});
        gNewResCountyId = gNewResDistrictId = gNewSchoolId = 0;
        rptErrorLog::setPreviewHook({});
        setFormReportPreviewHook({});
        report::setPrinterInstalledOverride(-1);
        restoreLibraryDir();
        destroyGlobalAdoUtil();
        destroyGlobalParam();
        ui::MsgBoxScript::clear();
    }

    // The LEA of the session: its district, user group and the form.
    static void lea(int district, int userGroup, int formNo, const QString& formName, const QString& display,
                    const QString& districtName) {
        clsGlobalParam& g = gParam();
        g.DistrictID = district;
        g.SchoolId = 0;
        g.UserGroup = static_cast<std::int16_t>(userGroup);
        g.LogonUserGroup = static_cast<std::int16_t>(userGroup);
        g.FormNo = formNo;
        g.formname = formName;
        g.FormDisplayName = display;
        g.DistrictName = districtName;
    }

    static db::Connection& conn() { return gAdoUtil().Conn(); }

    // "certificate|records|errors|warnings|checked|modified" of a status row.
    static QString status(int form, int district) {
        db::Recordset rs;
        rs.open("SELECT * FROM LEA_FORMS_STATUS WHERE FORM_NO = ? AND COUNTY_ID = 99 AND SCHOOL_DISTRICT_ID = ? "
                "AND SCHOOL_ID = 0 AND FISCAL_YEAR = 2002 AND PERIOD_ID = 1",
                conn(), {Variant(form), Variant(district)});
        if (rs.recordCount() == 0) return "none";
        QStringList parts;
        for (const char* c : {"CERTIFICATE_NUMBER", "NUM_RECORD", "NUM_ERROR", "NUM_WARNING"})
            parts << vb::strOrEmpty(rs.value(c));
        parts << (rs.value("LAST_EDIT_CHECK_DATE").isNull() ? "" : "checked");
        parts << (rs.value("LAST_MODIFIED_DATE").isNull() ? "" : "modified");
        return parts.join('|');
    }
    // Whether the status row's check date equals its modification date.
    static bool checkedAtModification(int form, int district) {
        db::Recordset rs;
        rs.open("SELECT LAST_EDIT_CHECK_DATE, LAST_MODIFIED_DATE FROM LEA_FORMS_STATUS WHERE FORM_NO = ? AND "
                "COUNTY_ID = 99 AND SCHOOL_DISTRICT_ID = ? AND FISCAL_YEAR = 2002 AND PERIOD_ID = 1",
                conn(), {Variant(form), Variant(district)});
        return !rs.EOF() && !rs.value("LAST_EDIT_CHECK_DATE").isNull() &&
               vb::compare(rs.value("LAST_EDIT_CHECK_DATE"), rs.value("LAST_MODIFIED_DATE")) == vb::CmpResult::Equal;
    }
    static QStringList boxTexts() {
        QStringList out;
        for (const ui::ShownBox& b : ui::MsgBoxScript::shown()) out << b.text;
        return out;
    }
    static long count(const QString& sql) { return conn().scalar(sql).toLong(); }

    // Prints through the window's File > Print, into a PDF; the drawn texts.
    QStringList printed(const std::function<void()>& print, int* pages = nullptr) {
        QStringList drawn;
        const QString pdf = dir.file("form.pdf");
        setFormReportPreviewHook([&](FormReport& r) {
            const int n = r.layout().renderToPdf(pdf);
            if (pages) *pages = n;
            drawn = r.layout().drawnTexts();
        });
        print();
        setFormReportPreviewHook({});
        return drawn;
    }

    TempDir dir;
    int findingsShown = 0;
};

}  // namespace pd::test
