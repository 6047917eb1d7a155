#pragma once
// The printing engine on a copy of the built working database (the demo
// county): the session context of Willowbend Unified's district attendance
// form for P-1 of 2002-03, a preview hook that renders the report into a PDF
// instead of a window, and a program printer that writes a PDF file, so that
// nothing reaches a real queue unless a test asks for it.
#include "TestSupport.h"

#include "forms/district_attendance/rptATT_SD.h"
#include "foundation/Globals.h"
#include "foundation/Utilities.h"
#include "foundation/clsGlobalParam.h"
#include "foundation/clsMyAdoUtils.h"
#include "platform/report/Report.h"
#include "platform/ui/MsgBox.h"
#include "printing/PrintDriver.h"
#include "printing/PrintState.h"
#include "printing/ReportCatalog.h"

#include <QPrinter>
#include <gtest/gtest.h>

#include <memory>
#include <ostream>

namespace pd::test {

class PrintingTest : public ::testing::Test {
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
        g.DistrictID = 99203;
        g.SchoolId = 0;
        g.CountyName = "Demo County";
        g.DistrictName = "Willowbend Unified School District";
        g.formname = "ATT_SD";
        g.FormNo = 21;
        g.FormDisplayName = "School District Attendance";
        g.FormDisplayTitle = "School District Attendance Report";
        g.FiscalYearText = "FY 2002-03";
        g.PeriodText = "P-1";
        g.LogonUserGroup = 3;
        g.UserGroup = 3;
        createGlobalAdoUtil();
        gAdoUtil().OpenConn();
        gVersionText = versionText();

        PrintLogText.clear();
        ReportLoopActive = false;
        BlockGrantPrintChoice = 999;
        BlockGrantPrintFromWindow = false;
        printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
        printer->setOutputFormat(QPrinter::PdfFormat);
        printer->setOutputFileName(dir.file("printer.pdf"));
        report::setProgramPrinterProvider([this] { return printer.get(); });
        report::setPrinterInstalledOverride(1);
        setFormReportPreviewHook([this](FormReport& r) {
            ++previews;
            r.layout().renderToPdf(dir.file("preview.pdf"));
            drawn = r.layout().drawnTexts();
            previewTitle = r.layout().title;
        });
    }

    void TearDown() override {
        setFormReportPreviewHook({});
        report::setProgramPrinterProvider({});
        report::setPrinterInstalledOverride(-1);
        printServices().blockGrantChoice = {};
        ReportLoopActive = false;
        PrintLogText.clear();
        destroyGlobalAdoUtil();
        destroyGlobalParam();
        ui::MsgBoxScript::clear();
    }

    // A copy of the session context, as a window or the report loop passes it.
    clsGlobalParam context() const {
        clsGlobalParam c;
        gParam().CopyTo(c);
        return c;
    }

    db::Connection& conn() { return gAdoUtil().Conn(); }

    static QStringList boxTexts() {
        QStringList out;
        for (const auto& b : ui::MsgBoxScript::shown()) out << b.text;
        return out;
    }

    TempDir dir;
    std::unique_ptr<QPrinter> printer;
    int previews = 0;
    QStringList drawn;
    QString previewTitle;
};

}  // namespace pd::test
