// The File > Print revenue report commands of the main window over the demo
// county: each opens the revenue report window in its own mode with the main
// window's context, with its item ticked while the window is open; the window
// here prints every listed program for every listed LEA to PDF.

#include "../session/StartupFixture.h"
#include "TestSupport.h"

#include "main_window/ToolWindowRegistry.h"
#include "main_window/frmMain.h"
#include "platform/report/Report.h"
#include "revenue_reports/frmRevReport.h"
#include "revenue_reports/mPrintRevReport.h"

#include <QAction>
#include <QFileInfo>
#include <QListWidget>
#include <QPrinter>
#include <QRegularExpression>
#include <gtest/gtest.h>

using namespace pd;

namespace {

class TestMain : public frmMain {
protected:
    void endProgram(int) override {}
};

// What the window saw and did while it was open.
struct Opened {
    int mode = 0;
    QStringList tickedItems;   // exactly the command's own item
    QString title;
    int leas = 0, programs = 0;
    QString log;
};

class RevenueReportCommandsTest : public test::StartupTest {
protected:
    void SetUp() override {
        test::StartupTest::SetUp();
        test::openProgramSession(dir.path(), true);
        clsGlobalParam& p = gParam();
        p.UserGroup = p.LogonUserGroup = 2;
        p.CountyID = 99;
        p.DistrictID = 10991;
        p.SchoolId = 0;
        p.ReportYear = 2002;
        p.ReportPeriod = 1;
        db::Connection& c = gAdoUtil().Conn();
        // A few stored worksheets of the demo LEAs.
        c.executeScript(
            "INSERT INTO DistMeals (FISCAL_YEAR, PERIOD_ID, COUNTY_ID, SCHOOL_DISTRICT_ID, SCHOOL_ID, PyAmtMeal, "
            "MealsFactor, PupilPart) VALUES (2002, 1, 99, 99201, 0, 0.1234, 1.0175, 5000);"
            "INSERT INTO CtyBTS (FISCAL_YEAR, PERIOD_ID, COUNTY_ID, SCHOOL_DISTRICT_ID, SCHOOL_ID) "
            "VALUES (2002, 1, 99, 10991, 0);"
            "INSERT INTO SeNpsLciEstimateReport (COUNTY_ID, SCHOOL_DISTRICT_ID, SCHOOL_ID, FISCAL_YEAR, PERIOD_ID, "
            "DistrictName, SELPA_DISTRICTREGION, au_COUNTY, Total) VALUES (99, 10991, 0, 2002, 1, "
            "'Demo County Office of Education', '99010', 99, 1234.5);");
        report::setPrinterInstalledOverride(1);
        setRevReportOutput([this](FormReport& rpt, bool) {
            const QString path = dir.file(QStringLiteral("report%1.pdf").arg(pdfs.size()));
            rpt.layout().renderToPdf(path);
            pdfs << path;
        });
        registerToolWindow(toolwin::RevReport, [this] {
            // The real window, run as a user would: load, choose everything, Print.
            struct Window : ToolWindow {
                RevenueReportCommandsTest* t;
                clsGlobalParam* ctx = nullptr;
                int mode = 0;
                void setGlobeParam(clsGlobalParam& c) override { ctx = &c; }
                void setReportMode(int m) override { mode = m; }
                void showModal() override {
                    frmRevReport w;
                    w.setGlobeParam(*ctx);
                    w.setReportMode(mode);
                    w.Form_Load();
                    Opened o;
                    o.mode = mode;
                    for (const char* item : {"mnu_CtyLimits", "mnu_DstLimits", "mnuAB602Report", "mnuNPSLCIEstimateReport"})
                        if (t->main->menuItem(QString::fromLatin1(item))->isChecked()) o.tickedItems << item;
                    o.title = w.windowTitle();
                    o.leas = w.lstleas->count();
                    o.programs = w.lstPrograms->count();
                    w.lstleas->selectAll();
                    w.lstPrograms->selectAll();
                    w.cmdPrint_Click();
                    o.log = w.lastLog();
                    t->opened.push_back(o);
                }
            };
            auto w = std::make_unique<Window>();
            w->t = this;
            return w;
        });
    }
    void TearDown() override {
        unregisterToolWindow(toolwin::RevReport);
        setRevReportOutput({});
        report::setPrinterInstalledOverride(-1);
        test::StartupTest::TearDown();
    }
    bool ticked(const char* item) { return main->menuItem(QString::fromLatin1(item))->isChecked(); }

    test::TempDir dir;
    TestMain* main = nullptr;
    std::vector<Opened> opened;
    QStringList pdfs;
};

TEST_F(RevenueReportCommandsTest, EachCommandOpensTheWindowInItsModeAndPrintsEveryProgram) {
    TestMain w;
    main = &w;
    w.show();
    struct Case {
        void (frmMain::*handler)();
        const char* item;
        int mode;
        const char* caption;
    };
    for (const Case& c : {Case{&frmMain::mnu_CtyLimits_Click, "mnu_CtyLimits", 1, "County Revenue Limits - Reports"},
                          Case{&frmMain::mnu_DstLimits_Click, "mnu_DstLimits", 2, "District Revenue Limits - Reports"},
                          Case{&frmMain::mnuNPSLCIEstimateReport_Click, "mnuNPSLCIEstimateReport", 4,
                               "NPS/LCI Estimate Report"}}) {
        opened.clear();
        pdfs.clear();
        (w.*c.handler)();
        ASSERT_EQ(opened.size(), 1u) << c.item;
        const Opened& o = opened.front();
        EXPECT_EQ(o.mode, c.mode);
        EXPECT_EQ(o.tickedItems, QStringList({c.item}));
        EXPECT_FALSE(ticked(c.item));
        EXPECT_TRUE(o.title.startsWith(QString::fromLatin1(c.caption) + " \\ ")) << o.title.toStdString();
        EXPECT_GT(o.leas, 0);
        EXPECT_GT(o.programs, 0);
        // Every program once, each followed by its LEAs.
        EXPECT_EQ(o.log.count("\tLEA - "), o.leas * o.programs);
        ASSERT_FALSE(pdfs.isEmpty()) << c.item;
        for (const QString& pdf : pdfs) EXPECT_GT(QFileInfo(pdf).size(), 1000);
    }
}

TEST_F(RevenueReportCommandsTest, WithoutAPrinterNothingOpens) {
    TestMain w;
    main = &w;
    w.show();
    report::setPrinterInstalledOverride(0);
    ui::MsgBoxScript::clear();
    w.mnu_DstLimits_Click();
    EXPECT_TRUE(opened.empty());
    EXPECT_FALSE(ticked("mnu_DstLimits"));
    ASSERT_EQ(test::shownBoxTexts().size(), 1);
    EXPECT_TRUE(test::shownBoxTexts()[0].startsWith("Cannot print due to a problem with the current printer setup."));
}

// Without a system printer the revenue report commands follow the rule of
// every File > Print command: with "Print to File (PDF)" chosen in the
// printer setup the window opens and its print run writes every report into
// that file, page by page in the order printed; with a system queue chosen
// (none there) nothing opens and the printer problem is said.
TEST_F(RevenueReportCommandsTest, WithoutAPrinterEachCommandPrintsIntoThePdfFileTheSetupChose) {
    PD_REQUIRE_PDFTOTEXT();
    TestMain w;
    main = &w;
    w.show();
    report::setPrinterInstalledOverride(0);
    setRevReportOutput({});   // the program's own printer
    QPrinter printer(QPrinter::HighResolution);
    report::setProgramPrinterProvider([&] { return &printer; });
    // Each report rendered into the file: its pages and the texts it drew on its first.
    struct Job {
        int pages = 0;
        QStringList firstPage;
    };
    std::vector<Job> jobs;
    report::setRenderObserver([&](report::Report& r, QPagedPaintDevice& device) {
        if (&device != &printer) return;
        Job job{r.pageCount(), {}};
        for (const report::DrawnText& t : r.lastRender())
            if (t.page == 1 && (t.control == "lblDistrictName" || t.control == "lblFormName")) job.firstPage << t.text;
        jobs.push_back(job);
    });
    struct Reset {
        ~Reset() {
            report::setRenderObserver({});
            report::setProgramPrinterProvider({});
        }
    } reset;
    const auto squeezed = [](QString t) { return t.remove(QRegularExpression("\\s+")); };
    struct Case {
        void (frmMain::*handler)();
        const char* item;
    };
    for (const Case& c : {Case{&frmMain::mnu_CtyLimits_Click, "mnu_CtyLimits"},
                          Case{&frmMain::mnu_DstLimits_Click, "mnu_DstLimits"},
                          Case{&frmMain::mnuNPSLCIEstimateReport_Click, "mnuNPSLCIEstimateReport"}}) {
        SCOPED_TRACE(c.item);
        // A system queue chosen, and no printer there.
        printer.setOutputFileName(QString());
        printer.setOutputFormat(QPrinter::NativeFormat);
        opened.clear();
        ui::MsgBoxScript::clear();
        (w.*c.handler)();
        EXPECT_TRUE(opened.empty());
        ASSERT_EQ(test::shownBoxTexts().size(), 1);
        EXPECT_TRUE(test::shownBoxTexts()[0].startsWith("Cannot print due to a problem with the current printer setup."));

        const QString pdf = dir.file(QStringLiteral("%1.pdf").arg(c.item));
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(pdf);
        opened.clear();
        jobs.clear();
        ui::MsgBoxScript::clear();
        (w.*c.handler)();
        ASSERT_EQ(opened.size(), 1u) << test::shownBoxTexts().join(" | ").toStdString();
        EXPECT_TRUE(test::shownBoxTexts().isEmpty()) << test::shownBoxTexts().join(" | ").toStdString();
        const QString& log = opened.front().log;
        ASSERT_GT(log.count("\t\tReport Printed"), 0) << log.toStdString();
        EXPECT_EQ(static_cast<qsizetype>(jobs.size()), log.count("\t\tReport Printed")) << log.toStdString();
        QString text;
        ASSERT_TRUE(test::readPdfText(pdf, &text));
        const QStringList pages = text.split('\f', Qt::SkipEmptyParts);
        int at = 0;
        for (const Job& job : jobs) {
            ASSERT_LT(at, pages.size());
            for (const QString& drawn : job.firstPage)
                EXPECT_TRUE(squeezed(pages[at]).contains(squeezed(drawn)))
                    << "page " << at + 1 << " lacks " << drawn.toStdString();
            at += job.pages;
        }
        EXPECT_EQ(pages.size(), at) << "the file's pages are not the run's";
    }
}

}  // namespace
