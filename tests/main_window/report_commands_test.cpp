// The report commands of File > Print driven from the main window as a county
// office user would: mark LEAs and programs, run Summary, Reports, Blank
// Reports (with chosen LEAs and with none), Status and Certification
// Exception, and read each run's log in the status text window.

#include "navlea_fixture.h"

#include "forms/small_schools/PrintChoiceDialogs.h"
#include "main_window/RegisterFormWindows.h"
#include "main_window/ToolWindowRegistry.h"
#include "foundation/frmStatus.h"
#include "platform/report/Report.h"
#include "printing/FormReport.h"
#include "printing/ReportOutput.h"
#include "reports/ReportRun.h"

#include "platform/files/CheckedFile.h"

#include <QAction>
#include <QFile>
#include <QMenu>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QTextEdit>

#include <algorithm>
#include <cerrno>
#include <optional>

namespace pd::test {
namespace {

class ReportCommandsTest : public NavLeaTest {
protected:
    void SetUp() override {
        NavLeaTest::SetUp();
        logOnAs(2, 99, 10991, 0);
        gParam().ReportPeriod = 1;
        gParam().PeriodText = QStringLiteral("P-1");
        gParam().CountyName = QStringLiteral("Demo County");
        ui::MsgBoxScript::clear();
        printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
        printer->setOutputFormat(QPrinter::PdfFormat);
        printer->setOutputFileName(dir.file("printer.pdf"));
        report::setProgramPrinterProvider([this] { return printer.get(); });
        report::setPrinterInstalledOverride(1);
        printing::setReportOutput({[this](FormReport& r) { printed << r.Name; },
                                  [this](FormReport& r) {
                                      r.layout().renderToPdf(dir.file("preview.pdf"));
                                      previewed << r.layout().drawnTexts().join('\n');
                                  }});
    }
    void TearDown() override {
        printing::setReportOutput({});
        report::setProgramPrinterProvider({});
        report::setPrinterInstalledOverride(-1);
        NavLeaTest::TearDown();
    }
    void mark(LeaTestMain& w, const QString& leas, const QString& forms) {
        db::Connection& c = gAdoUtil().Conn();
        c.execute("UPDATE OVM_LEAS SET SELECTED = 'No'");
        c.execute("UPDATE QTV_TRUV_FORMS SET SELECTED = 'No'");
        if (!leas.isEmpty())
            c.execute("UPDATE OVM_LEAS SET SELECTED = 'Yes' WHERE SCHOOL_ID = 0 AND SCHOOL_DISTRICT_ID IN (" + leas + ")");
        c.execute("UPDATE QTV_TRUV_FORMS SET SELECTED = 'Yes' WHERE FORM_NO IN (" + forms + ")");
        w.refresh_LEA();
        w.refreshForms();
    }
    static QString statusText() {
        frmStatus* s = frmStatus::lastShown();
        return s ? s->txtStatus->toPlainText() : QString();
    }
    std::unique_ptr<QPrinter> printer;
    QStringList printed, previewed;
};

TEST_F(ReportCommandsTest, EveryPrintCommandEndsWithItsLog) {
    LeaTestMain w;
    w.show();
    w.mnuLEA_SD_Attendance_Click();
    mark(w, "99201,99203", "21,25");

    w.menuItem("mnuNew_SummaryPrint")->trigger();
    QString log = statusText();
    EXPECT_TRUE(log.startsWith("Summary Reports Printing.. Date & Time: ")) << log.toStdString();
    EXPECT_TRUE(log.contains("\tSchool District Attendance\t\t\t\t - Report Printed"));
    EXPECT_TRUE(log.contains(" Print Operation Completed."));
    EXPECT_TRUE(printed.contains("rptATT_SDSUMMARY_66"));
    EXPECT_TRUE(w.isEnabled());

    w.menuItem("mnuNew_Reports")->trigger();
    log = statusText();
    EXPECT_TRUE(log.startsWith("Reports Printing.. Date & Time: ")) << log.toStdString();
    EXPECT_TRUE(log.contains("\tLEA: 99201"));
    EXPECT_TRUE(log.contains("\tLEA: 99203"));
    EXPECT_LT(log.indexOf("School District Attendance"), log.indexOf("Supplemental Attendance"));

    printed.clear();
    w.menuItem("mnuNew_BlankReports")->trigger();
    log = statusText();
    EXPECT_TRUE(log.startsWith("Blank Reports Printing.. Date & Time: ")) << log.toStdString();
    EXPECT_TRUE(log.contains("Selected LEA(s) \n\n\t99201\n\t99203\n"));
    EXPECT_EQ(printed.size(), 4);
    EXPECT_FALSE(w.menuItem("mnuNew_BlankReports")->isChecked());

    // No LEA chosen: the forms print once with the empty heading.
    mark(w, QString(), "21");
    printed.clear();
    w.menuItem("mnuNew_BlankReports")->trigger();
    log = statusText();
    EXPECT_FALSE(log.contains("Selected LEA(s)")) << log.toStdString();
    EXPECT_EQ(printed, QStringList({"rptATT_SD"}));

    w.menuItem("mnuStatus")->trigger();
    ASSERT_EQ(previewed.size(), 1);
    EXPECT_TRUE(previewed[0].contains("LEA Programs Status"));

    gAdoUtil().Conn().execute("INSERT INTO TruvLeaNotes (County_id, School_District_id, SCHOOL_ID, Fiscal_Year, period_id, "
                              "SCHOOL_DISTRICT_NAME, Qn1, Qn2, Qn3, Qn4) VALUES (99, 99201, 0, 2002, 1, 'Maple', 1, 0, 0, 0)");
    w.menuItem("mnuPrintCertException")->trigger();
    ASSERT_EQ(previewed.size(), 2);
    EXPECT_TRUE(previewed[1].contains("Certification Exception Report"));
    EXPECT_TRUE(previewed[1].contains("YES"));
}

// The pages of a PDF file as pdftotext reads them; a failure when the file
// is missing or empty.
::testing::AssertionResult readPdfPages(const QString& path, QStringList* pages) {
    QString text;
    ::testing::AssertionResult read = test::readPdfText(path, &text);
    *pages = text.split('\f', Qt::SkipEmptyParts);
    return read;
}

// With "Print to File (PDF)", one File > Print command writes every printout
// of its run into that file, in order; the next command replaces the file.
TEST_F(ReportCommandsTest, OneCommandWritesEveryPrintoutOfItsRunIntoThePdfFile) {
    PD_REQUIRE_PDFTOTEXT();
    int summaryPages = 0, summaryJobs = 0;
    printing::setReportOutput({[&](FormReport& r) {
                                  ++summaryJobs;
                                  summaryPages += r.layout().render(*printer);
                              },
                              {}});
    LeaTestMain w;
    w.show();
    w.mnuLEA_SD_Attendance_Click();
    mark(w, "99201,99202,99203", "21");
    w.menuItem("mnuNew_Reports")->trigger();
    QStringList pages;
    ASSERT_TRUE(readPdfPages(dir.file("printer.pdf"), &pages));
    const QString all = pages.join('\f');
    const qsizetype maple = all.indexOf("Maple Run Elementary");
    EXPECT_GE(maple, 0);
    EXPECT_GT(all.indexOf("Ridgecrest Union High"), maple);
    EXPECT_GT(all.indexOf("Willowbend Unified"), all.indexOf("Ridgecrest Union High"));

    mark(w, "99201,99203", "21,25");
    w.menuItem("mnuNew_SummaryPrint")->trigger();
    ASSERT_TRUE(readPdfPages(dir.file("printer.pdf"), &pages));
    EXPECT_GE(summaryJobs, 2);
    EXPECT_EQ(pages.size(), summaryPages);   // every job of the run, and only this run's
    EXPECT_TRUE(w.isEnabled());
}

// File > Print > Reports to "Print to File (PDF)" on a disk without room for
// the run's file: the box names the file and asks Retry or Cancel (no
// "Exception" box). Cancel keeps the earlier file and the run's log ends by
// saying the file was not written; Retry, once there is room, writes it.
TEST_F(ReportCommandsTest, APrintRunsPdfFileWithoutRoomAsksRetryOrCancel) {
    LeaTestMain w;
    w.show();
    w.mnuLEA_SD_Attendance_Click();
    mark(w, "99201,99203", "21");
    const QByteArray earlier = "%PDF-1.4 the earlier run\n";
    const QString path = dir.file("printer.pdf");
    for (const ui::Answer answer : {ui::Answer::Cancel, ui::Answer::Retry}) {
        SCOPED_TRACE(answer == ui::Answer::Retry ? "Retry" : "Cancel");
        ASSERT_TRUE(test::earlierFileAndAnswer(path, earlier, answer));
        std::optional<FileSizeLimit> limit(std::in_place, earlier.size() + 16);
        ui::MsgBoxScript::setWhenShown([&](const ui::ShownBox&) { limit.reset(); });   // room made meanwhile
        w.menuItem("mnuNew_Reports")->trigger();
        limit.reset();
        QStringList boxes;
        for (const auto& b : ui::MsgBoxScript::shown()) boxes << b.title + ": " + b.text;
        ASSERT_EQ(ui::MsgBoxScript::shown().size(), 1u) << boxes.join('|').toStdString();
        const ui::ShownBox& box = ui::MsgBoxScript::shown().front();
        EXPECT_NE(box.title, "Exception");
        EXPECT_EQ(box.style & 7, ui::mb::RetryCancel);
        EXPECT_TRUE(box.text.startsWith("printer.pdf could not be written: " + files::systemReason(EFBIG)))
            << box.text.toStdString();
        const QString log = statusText();
        EXPECT_TRUE(log.startsWith("Reports Printing.. Date & Time: ")) << log.toStdString();
        const QString lastLine = log.trimmed().split('\n').last();
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        if (answer == ui::Answer::Cancel) {
            EXPECT_EQ(f.readAll(), earlier);
            EXPECT_TRUE(lastLine.startsWith("The PDF file was not written: printer.pdf could not be written: "))
                << log.toStdString();
        } else {
            EXPECT_TRUE(f.read(5) == "%PDF-" && f.size() > 1000);
            EXPECT_FALSE(log.contains("not written")) << log.toStdString();
        }
        EXPECT_TRUE(w.isEnabled());
    }
}

// Without a system printer, with the printer setup's "Print to File (PDF)",
// every road a print run takes to the printer writes its pages into that
// file and none says the printer problem: the print driver's forms, the
// printouts that print on their own (Infant Funding's four, in the run of
// File > Print > Reports and of Blank Reports), the blank forms and the
// summaries. The program's own printouts, as the menu runs them.
TEST_F(ReportCommandsTest, EveryPrintRoadWritesThePdfFileWithoutASystemPrinter) {
    registerFormWindows();   // the printouts that print on their own
    printing::setReportOutput({});
    report::setPrinterInstalledOverride(0);
    const struct Road {
        const char* what;
        bool selpa;          // the SELPA list, in P-2 (the demo SELPA's Infant Funding)
        const char* leas;
        const char* forms;
        const char* item;
        const char* printed;   // what the run's log says of a printout printed (a blank run says nothing)
    } roads[] = {
        {"Reports: School District Attendance", false, "99201", "21", "mnuNew_Reports", "Number of Record(s) Printed"},
        {"Reports: Infant Funding", true, "99301", "102", "mnuNew_Reports", "Number of Record(s) Printed"},
        {"Blank Reports: School District Attendance", false, "99201", "21", "mnuNew_BlankReports", ""},
        {"Blank Reports: Infant Funding", true, "99301", "102", "mnuNew_BlankReports", ""},
        {"Summary: School District Attendance", false, "99201", "21", "mnuNew_SummaryPrint", "Report Printed"},
    };
    const QString pdf = dir.file("printer.pdf");
    for (const Road& r : roads) {
        SCOPED_TRACE(r.what);
        gParam().ReportPeriod = r.selpa ? 2 : 1;
        gParam().PeriodText = r.selpa ? QStringLiteral("P-2") : QStringLiteral("P-1");
        LeaTestMain w;
        w.show();
        if (r.selpa) w.mnuSelpa_Click();
        else w.mnuLEA_SD_Attendance_Click();
        mark(w, QString::fromLatin1(r.leas), QString::fromLatin1(r.forms));
        QFile::remove(pdf);
        printer->setOutputFormat(QPrinter::PdfFormat);
        printer->setOutputFileName(pdf);
        ui::MsgBoxScript::clear();
        w.menuItem(r.item)->trigger();
        const QString log = statusText();
        const QString said = test::shownBoxTexts().join(QStringLiteral(" | "));
        EXPECT_FALSE(log.contains(FormReport::printerProblemText().section(QLatin1Char('\r'), 0, 0))) << log.toStdString();
        EXPECT_FALSE(said.contains(QStringLiteral("Cannot print"))) << said.toStdString();
        if (*r.printed) {
            EXPECT_TRUE(log.contains(QString::fromLatin1(r.printed))) << log.toStdString();
        }
        QFile f(pdf);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << "no PDF file was written; the log: " << log.toStdString();
        const QByteArray bytes = f.readAll();
        EXPECT_TRUE(bytes.startsWith("%PDF"));
        EXPECT_GT(bytes.count("/Type /Page\n") + bytes.count("/Type /Page\r") + bytes.count("/Type /Page "), 0)
            << "the PDF file holds no page";
    }
}

// Every command of File > Print asks the one rule of the printer: without a
// system printer each says the printer problem and opens nothing, unless the
// printer setup chose "Print to File (PDF)", where none says it. The commands
// are read from the menu, so that one added later is walked too.
TEST_F(ReportCommandsTest, EveryPrintCommandTakesThePdfFileForAPrinter) {
    LeaTestMain w;
    w.show();
    w.mnuLEA_SD_Attendance_Click();
    mark(w, "99201", "21");
    report::setPrinterInstalledOverride(0);
    // The revenue report window stands for itself: it says that it opened.
    int opened = 0;
    struct Window : ToolWindow {
        int* opened;
        void showModal() override { ++*opened; }
    };
    registerToolWindow(toolwin::RevReport, [&] {
        auto window = std::make_unique<Window>();
        window->opened = &opened;
        return window;
    });
    struct Unregister {
        ~Unregister() { unregisterToolWindow(toolwin::RevReport); }
    } unregister;
    const auto saysPrinterProblem = [] {
        const QStringList said = test::shownBoxTexts();
        return std::any_of(said.begin(), said.end(), [](const QString& t) {
            return t.startsWith("Cannot print due to a problem with the current printer setup.");
        });
    };
    QStringList walked;
    for (QAction* item : w.menuItem("mnuNew_Print")->menu()->actions()) {
        if (item->isSeparator()) continue;
        SCOPED_TRACE(item->objectName().toStdString());
        walked << item->objectName();
        printer->setOutputFileName(QString());
        printer->setOutputFormat(QPrinter::NativeFormat);
        opened = 0;
        ui::MsgBoxScript::clear();
        item->trigger();
        EXPECT_TRUE(saysPrinterProblem()) << test::shownBoxTexts().join(" | ").toStdString();
        EXPECT_EQ(opened, 0);

        printer->setOutputFormat(QPrinter::PdfFormat);
        printer->setOutputFileName(dir.file("printer.pdf"));
        ui::MsgBoxScript::clear();
        item->trigger();
        EXPECT_FALSE(saysPrinterProblem()) << test::shownBoxTexts().join(" | ").toStdString();
    }
    for (const char* item : {"mnuNew_Reports", "mnuNew_Certification", "mnu_DstLimits", "mnuNPSLCIEstimateReport"})
        EXPECT_TRUE(walked.contains(item)) << item << " is not under File > Print";
}

TEST_F(ReportCommandsTest, TaxSummaryAsksForTheTaxChoice) {
    gAdoUtil().Conn().execute(
        "INSERT INTO Tax (COUNTY_ID, SCHOOL_DISTRICT_ID, FISCAL_YEAR, PERIOD_ID, SCHOOL_ID, RES_COUNTY_ID, "
        "RES_SCHOOL_DISTRICT_ID, TaxType, Secured, Total, ResSchoolDistName, ResDistrictType) "
        "VALUES (99, 10991, 2002, 1, 0, 99, 99201, 1, 10, 10, 'Maple Run', 'Elementary')");
    int asked = 0;
    QString caption;
    PrintChoiceDialog::setHeadlessHook([&](PrintChoiceDialog& d) {
        ++asked;
        caption = d.windowTitle();
        if (auto* tax = qobject_cast<frmTaxSummary*>(&d)) {
            tax->optDistrict->setChecked(true);
            tax->cmdView->click();
        }
    });
    LeaTestMain w;
    w.show();
    w.mnuTAX_SD_Click();
    mark(w, QString(), "29,30");
    w.menuItem("mnuNew_SummaryPrint")->trigger();
    PrintChoiceDialog::setHeadlessHook({});
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(caption, "Taxes (not applicable to miscellaneous funds)");
    const QString log = statusText();
    EXPECT_TRUE(log.contains("\tProperty Taxes\t\t\t\t - Report Printed")) << log.toStdString();
    EXPECT_TRUE(log.contains("\tMiscellaneous Funds\t\t\t\t\t\t\t - No Records to Print"));
    EXPECT_EQ(printed, QStringList({"rptTaxSUMMARY_11", "rptTaxSUMMARY_22"}));
}

}  // namespace
}  // namespace pd::test
