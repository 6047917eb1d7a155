#pragma once
// A base for the tests of the county office's tax and SELPA allocation
// windows: the demo county in a private program folder with the build's
// server libraries, the county office's context for a form and period, the
// form's status row, fresh-key checks and screenshots on request.

#include "TestSupport.h"

#include "edit_check/ServerClient.h"
#include "entry_screen_services/CertKeys.h"
#include "entry_screen_services/FormWindow.h"
#include "entry_screen_services/PeriodCopyDialog.h"
#include "entry_screen_services/frmNewRec.h"
#include "foundation/clsGlobalParam.h"
#include "foundation/clsMyAdoUtils.h"
#include "platform/components/ComponentLoader.h"
#include "platform/db/Recordset.h"
#include "platform/report/Report.h"
#include "platform/ui/MsgBox.h"
#include "printing/PrintDriver.h"

#include <QApplication>
#include <QDir>
#include <gtest/gtest.h>

#include <memory>
#include <ostream>

inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace pd::test {

inline void pump() {
    for (int i = 0; i < 5; ++i) QApplication::processEvents();
}

class CountyOfficeFormsTest : public ::testing::Test {
protected:
    void SetUp() override {
        ui::MsgBoxScript::clear();
        layOutProgramFolderFromCopy(dir.path());
        createGlobalParam();
        useForm(0, QString(), QString(), 1);
        createGlobalAdoUtil();
        gAdoUtil().OpenConn();
        sys::ComponentLoader::setProgramDir(builtLibraryDir());
        ASSERT_TRUE(ComponentStatus(2002, 1));
        report::setPrinterInstalledOverride(0);
    }
    void TearDown() override {
        window.reset();
        frmNewRec::setHeadlessHook({});
        PeriodCopyDialog::setHeadlessHook({});
        setFormReportPreviewHook({});
        report::setPrinterInstalledOverride(-1);
        restoreLibraryDir();
        destroyGlobalAdoUtil();
        destroyGlobalParam();
        ui::MsgBoxScript::clear();
    }

    // The demo county office (county 99, district 10991) with a form and period.
    void useForm(int formNo, const QString& formName, const QString& displayName, int period) {
        clsGlobalParam& g = gParam();
        g.BasePath = dir.path();
        g.ReportYear = 2002;
        g.ReportPeriod = period;
        g.CountyID = 99;
        g.DistrictID = 10991;
        g.SchoolId = 0;
        g.CountyName = "Demo County";
        g.DistrictName = "Demo County Office of Education";
        g.DistrictType = "UNIFIED";
        g.UserGroup = g.LogonUserGroup = 2;
        g.formname = formName;
        g.FormNo = formNo;
        g.FormDisplayName = displayName;
        g.FormDisplayTitle = displayName;
        g.FiscalYearText = "FY2002-03";
        g.PeriodText = period == 1 ? "P-1" : period == 2 ? "P-2" : "Annual";
    }

    static db::Connection& conn() { return gAdoUtil().Conn(); }

    // Shows a new window of type W as the test's window.
    template <class W>
    W& open() {
        auto w = std::make_unique<W>();
        W& ref = *w;
        window = std::move(w);
        window->show();
        pump();
        return ref;
    }

    // "records|errors|warnings|checked" of the county office's status row of a
    // form; checked: "same" when the check date equals the last change,
    // "older" when it is another date, "" when there is none.
    QString status(int formNo, int period) {
        db::Recordset rs;
        rs.open("SELECT * FROM LEA_FORMS_STATUS WHERE FORM_NO = ? AND COUNTY_ID = 99 AND SCHOOL_DISTRICT_ID = 10991 "
                "AND FISCAL_YEAR = 2002 AND PERIOD_ID = ?",
                conn(), {Variant(formNo), Variant(period)});
        if (rs.recordCount() == 0) return "none";
        const Variant checked = rs.value("LAST_EDIT_CHECK_DATE");
        const Variant modified = rs.value("LAST_MODIFIED_DATE");
        return QStringList{vb::strOrEmpty(rs.value("NUM_RECORD")), vb::strOrEmpty(rs.value("NUM_ERROR")),
                           vb::strOrEmpty(rs.value("NUM_WARNING")),
                           checked.isNull() ? "" : vb::compare(checked, modified) == vb::CmpResult::Equal ? "same" : "older"}
            .join('|');
    }

    // Every stored key of the county office's rows of a period equals the key
    // computed afresh from the row.
    void expectKeysFresh(const QString& table, int period) {
        db::Recordset rs;
        rs.open("SELECT * FROM " + table + " WHERE SCHOOL_DISTRICT_ID = 10991 AND PERIOD_ID = ?", conn(),
                {Variant(period)});
        rs.disconnect();
        QStringList before, after;
        for (rs.moveFirst(); !rs.EOF(); rs.moveNext()) before << vb::strOrEmpty(rs.value("CERT_KEY"));
        certkey::setKeys(table, rs, false);
        for (rs.moveFirst(); !rs.EOF(); rs.moveNext()) after << vb::strOrEmpty(rs.value("CERT_KEY"));
        EXPECT_EQ(before, after) << table.toStdString();
    }

    // A window's picture for a person to look at, when asked for.
    static void snapshot(QWidget& w, const QString& name) {
        const QString folder = qEnvironmentVariable("PD_SCREENSHOT_DIR");
        if (!folder.isEmpty()) w.grab().save(QDir(folder).filePath(name));
    }

    TempDir dir;
    std::unique_ptr<FormWindow> window;
};

}  // namespace pd::test
