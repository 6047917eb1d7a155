// The print driver on the demo county: the preview with its header and
// footer captions, the report loop's direct print and its log lines, the
// forms without rows or without a layout, the block grant choice, a missing
// directory row named, failures answered with Failed and logged, and no
// second print while one runs.
#include "printing_fixture.h"

#include "forms/charter_block_grant/rptATT_CS_BG_U.h"
#include "printing/ReportCaptions.h"

#include "platform/files/CheckedFile.h"

#include <QFile>

#include <cerrno>
#include <optional>

using namespace pd;
using test::PrintingTest;

namespace {

void setStatus(db::Connection& c, const Variant& cert, const Variant& numRecord) {
    c.execute("INSERT OR REPLACE INTO LEA_FORMS_STATUS (FORM_NO, COUNTY_ID, SCHOOL_DISTRICT_ID, SCHOOL_ID, FISCAL_YEAR, "
              "PERIOD_ID, CERTIFICATE_NUMBER, NUM_RECORD) VALUES (21, 99, 99203, 0, 2002, 1, ?, ?)",
              {cert, numRecord});
}

}  // namespace

TEST_F(PrintingTest, ThePreviewShowsTheFormWithItsHeaderAndFooter) {
    setStatus(conn(), Variant(255), Variant(1));
    const clsGlobalParam ctx = context();
    QString table = "ATT_SD";
    EXPECT_EQ(mPrintForm(ctx, table), PrintOutcome::Previewed);
    EXPECT_EQ(previews, 1);
    EXPECT_TRUE(boxTexts().isEmpty()) << boxTexts().join('|').toStdString();
    for (const char* text : {"School District Attendance Report", "Fiscal Year:  2002-03", "P-1",
                             "Certificate Number: 000000FF", "District: Willowbend Unified School District",
                             "County: Demo County", "99", "99203", "2002-2.05", "Pellucine--Velmora Vivoveduvo",
                             "Page 1 of 2", "CDS CODE"})
        EXPECT_TRUE(drawn.contains(text)) << text;
    EXPECT_EQ(previewTitle, "School District Attendance \\ Fiscal Year:  2002-03 \\ P-1 \\ County : Demo County \\ "
                            "District : Willowbend Unified School District");
    EXPECT_TRUE(PrintLogText.isEmpty());
}

TEST_F(PrintingTest, TheReportLoopPrintsWithoutPreviewAndLogsTheStatusRowsCount) {
    setStatus(conn(), Variant(-1), Variant(3));
    ReportLoopActive = true;
    const clsGlobalParam ctx = context();
    QString table = "ATT_SD";
    EXPECT_EQ(mPrintForm(ctx, table), PrintOutcome::Printed);
    EXPECT_EQ(previews, 0);
    EXPECT_GT(QFile(dir.file("printer.pdf")).size(), 1000);
    EXPECT_EQ(PrintLogText, "\t- Number of Record(s) Printed = 3\r\n");

    // The small school group's forms log three tabs deep; a Null count leaves its place empty.
    PrintLogText.clear();
    gParam().FormNo = 100;
    conn().execute("INSERT OR REPLACE INTO LEA_FORMS_STATUS (FORM_NO, COUNTY_ID, SCHOOL_DISTRICT_ID, SCHOOL_ID, FISCAL_YEAR, "
                   "PERIOD_ID) VALUES (100, 99, 99203, 0, 2002, 1)");
    EXPECT_EQ(mPrintForm(ctx, table), PrintOutcome::Printed);
    EXPECT_EQ(PrintLogText, "\t\t\t- Number of Record(s) Printed = \r\n");
}

TEST_F(PrintingTest, WithoutAStatusRowTheLoopCountsTheRowsPrintedAndSaysTheFormIsNotSaved) {
    conn().execute("DELETE FROM LEA_FORMS_STATUS WHERE FORM_NO = 21");   // the demo form's own row
    ReportLoopActive = true;
    const clsGlobalParam ctx = context();
    const long rows = conn()
                          .scalar("SELECT COUNT(*) FROM ATT_SD WHERE FISCAL_YEAR = ? AND COUNTY_ID = ? AND PERIOD_ID = ? "
                                  "AND SCHOOL_DISTRICT_ID = ? AND SCHOOL_ID = 0",
                                  {Variant(ctx.ReportYear), Variant(ctx.CountyID), Variant(ctx.ReportPeriod),
                                   Variant(ctx.DistrictID)})
                          .toLong();
    ASSERT_GT(rows, 0);
    QString table = "ATT_SD";
    EXPECT_EQ(mPrintForm(ctx, table), PrintOutcome::Printed);
    EXPECT_EQ(PrintLogText, QString("\t- Number of Record(s) Printed = %1\r\n"
                                    "\t- The form has not been saved: no certificate number printed.\r\n")
                                .arg(rows));
}

TEST_F(PrintingTest, AFormWithoutRowsShowsNothingAndLogsOneLine) {
    gParam().ReportPeriod = 2;   // no P-2 rows in the demo county
    for (bool loop : {false, true}) {
        PrintLogText.clear();
        ReportLoopActive = loop;
        QString table = "ATT_SD";
        EXPECT_EQ(mPrintForm(context(), table), PrintOutcome::NothingToPrint);
        EXPECT_EQ(PrintLogText, "\t- No Records to Print\r\n");
    }
    EXPECT_EQ(previews, 0);
    EXPECT_TRUE(boxTexts().isEmpty());

    // The small school group's forms add their own line first.
    PrintLogText.clear();
    gParam().FormNo = 101;
    QString table = "ATT_SD";
    mPrintForm(context(), table);
    EXPECT_EQ(PrintLogText, "\t\t\t- No Records to Print\r\n\t- No Records to Print\r\n");
}

TEST_F(PrintingTest, AMissingDirectoryRowIsNamedInsteadOfNoRecords) {
    conn().execute("DELETE FROM OVM_LEAS WHERE SCHOOL_DISTRICT_ID = 99203 AND SCHOOL_ID = 0");
    QString table = "ATT_SD";
    EXPECT_EQ(mPrintForm(context(), table), PrintOutcome::Failed);
    ASSERT_EQ(boxTexts().size(), 1);
    EXPECT_TRUE(boxTexts()[0].contains("OVM_LEAS")) << boxTexts()[0].toStdString();
    EXPECT_TRUE(boxTexts()[0].contains("district 99203")) << boxTexts()[0].toStdString();

    ui::MsgBoxScript::clear();
    ReportLoopActive = true;
    EXPECT_EQ(mPrintForm(context(), table), PrintOutcome::Failed);
    EXPECT_TRUE(boxTexts().isEmpty());
    EXPECT_TRUE(PrintLogText.startsWith("\t- The form has rows, but the LEA directory (OVM_LEAS) has no row"));
}

TEST_F(PrintingTest, AFormWithoutLayoutSaysNotYetImplemented) {
    // The form's own print shows the box; a report run logs the line and
    // shows nothing, so that it goes on with the next LEA.
    for (bool loop : {false, true}) {
        for (const char* form : {"SECOSTPOOL", "SENPSLCI"}) {
            SCOPED_TRACE(std::string(form) + (loop ? " in a run" : ""));
            ui::MsgBoxScript::clear();
            PrintLogText.clear();
            ReportLoopActive = loop;
            gParam().formname = form;
            QString table = form;
            EXPECT_EQ(mPrintForm(context(), table), PrintOutcome::NoLayout);
            EXPECT_EQ(boxTexts(), loop ? QStringList{} : QStringList{"Not yet implemented"});
            EXPECT_EQ(PrintLogText, loop ? "\t- Not yet implemented\r\n" : "");
        }
    }
}

namespace {

// A layout with only the header and footer labels every printed form carries.
std::unique_ptr<FormReport> contractLayout() {
    auto r = std::make_unique<FormReport>();
    report::Report& l = r->layout();
    l.pageHeader().name = "Section1";
    l.pageFooter().name = "Sec45";
    double y = 0;
    for (const char* name : {"lblFormName", "LBLFISCALYEAR", "LBLPERIOD", "lblCertKey", "lblDistrictName", "lblCountyID",
                             "lblCountyName", "lblDistrictID", "lblSchoolID"}) {
        l.pageHeader().addLabel(name, {0, y, 400, 12}, "");
        y += 12;
    }
    l.pageHeader().height = y;
    l.pageFooter().addLabel("lblVersion", {0, 0, 200, 12}, "");
    l.pageFooter().addLabel("label4", {0, 12, 400, 12}, "");
    l.pageFooter().height = 24;
    l.detail().addField("txtName", {0, 0, 400, 12}, "Name");
    l.detail().height = 12;
    return r;
}

}  // namespace

TEST_F(PrintingTest, TheNpsLciSummaryPreviewsLandscapeWithItsOwnTitle) {
    conn().execute("INSERT INTO SeNpsLci (FISCAL_YEAR, PERIOD_ID, COUNTY_ID, SCHOOL_DISTRICT_ID, SCHOOL_ID, "
                   "NpsNpaTypeID, SelpaLocation, Code, LCILicenseNumber, Name) "
                   "VALUES (2002, 1, 99, 99203, 0, 0, 1, 'N1', 'L1', 'North')");
    registerReportLayout("rptSeNpsLciFormSummary", contractLayout);
    gParam().formname = "SENPSLCI";
    QPageLayout::Orientation shown = QPageLayout::Portrait;
    QString title;
    setFormReportPreviewHook([&](FormReport& r) {
        shown = r.layout().orientation;
        title = r.control("Section1", "lblFormName")->caption;
    });
    QString table = "SeNpsLci";
    EXPECT_EQ(mPrintForm(context(), table, true), PrintOutcome::Previewed);
    EXPECT_EQ(shown, QPageLayout::Landscape);
    EXPECT_EQ(title, "Summary NPS/LCI Data Entry Report");
    EXPECT_EQ(printer->pageLayout().orientation(), QPageLayout::Portrait);   // the printer as it was
    // The form's own report has no layout.
    ui::MsgBoxScript::clear();
    EXPECT_EQ(mPrintForm(context(), table, false), PrintOutcome::NoLayout);
    EXPECT_EQ(boxTexts(), QStringList{"Not yet implemented"});
    registerReportLayout("rptSeNpsLciFormSummary", {});
}

namespace {

// The charter block grant layout: the contract labels, and a record of the
// further rows it was handed.
struct BlockGrantPages : FormReport {
    BlockGrantPages() {
        auto c = contractLayout();
        m_layout.pageHeader() = c->layout().pageHeader();
        m_layout.pageFooter() = c->layout().pageFooter();
        m_layout.detail() = c->layout().detail();
    }
    void bindFurther(db::Recordset& nonResident, db::Recordset& supplemental) override {
        further.push_back({nonResident.recordCount(), supplemental.recordCount()});
    }
    static inline std::vector<std::pair<long, long>> further;
};

}  // namespace

TEST_F(PrintingTest, TheCharterBlockGrantFormPrintsThePagesThatHaveRows) {
    registerReportLayout("rptATT_CS_BG_U_11", [] { return std::make_unique<BlockGrantPages>(); });
    std::vector<QString> waits;
    printServices().waitMessage = [&](const QString& t) { waits.push_back(t); };
    gParam().formname = "ATT_CS_BG_U";
    auto addRow = [&](int type) {
        conn().execute("INSERT INTO ATT_CS_BG_U (FISCAL_YEAR, PERIOD_ID, COUNTY_ID, SCHOOL_DISTRICT_ID, SCHOOL_ID, "
                       "RES_COUNTY_ID, RES_SCHOOL_DISTRICT_ID, TYPE, FORM_NO) VALUES (2002, 1, 99, 99203, 0, 99, ?, ?, 1)",
                       {Variant(99200 + type), Variant(type)});
    };
    auto print = [&] {
        BlockGrantPages::further.clear();
        PrintLogText.clear();
        QFile::remove(dir.file("printer.pdf"));
        QString table = "ATT_CS_BG_U";
        return mPrintForm(context(), table);
    };
    ReportLoopActive = true;
    // No rows of any kind.
    EXPECT_EQ(print(), PrintOutcome::NothingToPrint);
    EXPECT_EQ(PrintLogText, "\t- No Records to Print\r\n\t- Number of Record(s) Printed = 0\r\n");
    EXPECT_TRUE(BlockGrantPages::further.empty());
    // Non-resident rows only: the further pages, to the printer in the loop.
    addRow(11);
    EXPECT_EQ(print(), PrintOutcome::Printed);
    EXPECT_EQ(PrintLogText, "\t- Number of Record(s) Printed = 1\r\n");
    EXPECT_EQ(BlockGrantPages::further, (std::vector<std::pair<long, long>>{{1, 0}}));
    EXPECT_TRUE(QFile::exists(dir.file("printer.pdf")));
    // From its window it shows the preview, as every form does.
    addRow(1);
    addRow(2);
    ReportLoopActive = false;
    waits.clear();
    EXPECT_EQ(print(), PrintOutcome::Previewed);
    EXPECT_EQ(previews, 1);
    EXPECT_EQ(BlockGrantPages::further, (std::vector<std::pair<long, long>>{{1, 1}}));
    EXPECT_EQ(waits, (std::vector<QString>{"Printing Reports..", ""}));
    printServices().waitMessage = {};
    // The family's own layout again, for the tests after this one.
    registerReportLayout("rptATT_CS_BG_U_11",
                         [] { return std::make_unique<rptATT_CS_BG_U>(rptATT_CS_BG_U::Kind::Resident); });
}

TEST_F(PrintingTest, TheBlockGrantChoiceLeadsToItsLayoutOrToNothing) {
    gParam().formname = "ATTCSBGCOE";
    std::vector<bool> closeShown;
    std::int16_t answer = 999;
    printServices().blockGrantChoice = [&](bool showClose) {
        closeShown.push_back(showClose);
        BlockGrantPrintChoice = answer;
    };
    // Closed without a choice: nothing printed, nothing logged.
    ReportLoopActive = true;
    QString table = "AttCsBgCoe";
    EXPECT_EQ(mPrintForm(context(), table), PrintOutcome::NoChoice);
    EXPECT_TRUE(PrintLogText.isEmpty());
    EXPECT_TRUE(boxTexts().isEmpty());
    // "ADA Allocation" asks the catalog for the ADA allocation layout.
    answer = 2;
    BlockGrantPrintFromWindow = true;
    ReportLoopActive = false;
    const PrintOutcome outcome = mPrintForm(context(), table);
    if (reportLayoutRegistered("rptAttCoeBgADA")) {
        EXPECT_NE(outcome, PrintOutcome::NoLayout);
        EXPECT_EQ(table, "ATTCSBGCOEADA");
    } else {
        EXPECT_EQ(outcome, PrintOutcome::NoLayout);
    }
    EXPECT_EQ(closeShown, (std::vector<bool>{false, true}));
    BlockGrantPrintFromWindow = false;
}

TEST_F(PrintingTest, AFailureIsReportedAnsweredWithFailedAndLogged) {
    // A layout without the header labels cannot be printed.
    FormReport bare;
    bare.Name = "rptBare";
    ui::MsgBoxScript::push(ui::Answer::Ignore);
    ReportLoopActive = true;
    EXPECT_EQ(printFormReport(context(), "ATT_SD", bare, PrintTarget::Preview), PrintOutcome::Failed);
    ASSERT_EQ(ui::MsgBoxScript::shown().size(), 1u);
    EXPECT_EQ(ui::MsgBoxScript::shown().front().title, "Exception");
    EXPECT_TRUE(PrintLogText.startsWith("\t- Print failed: The report rptBare has no section Section1."))
        << PrintLogText.toStdString();

    // No printer: a printer set to print to a PDF file still prints ...
    report::setPrinterInstalledOverride(0);
    ui::MsgBoxScript::clear();
    PrintLogText.clear();
    ReportLoopActive = false;
    {
        rptATT_SD rpt;
        EXPECT_EQ(printFormReport(context(), "ATT_SD", rpt, PrintTarget::Printer), PrintOutcome::Printed);
        EXPECT_GT(QFile(dir.file("printer.pdf")).size(), 1000);
    }
    // ... otherwise the direct print fails and says so, in the log inside the
    // report loop and in a message outside it.
    printer->setOutputFileName(QString());
    for (bool loop : {true, false}) {
        ui::MsgBoxScript::clear();
        PrintLogText.clear();
        ReportLoopActive = loop;
        rptATT_SD rpt;
        EXPECT_EQ(printFormReport(context(), "ATT_SD", rpt, PrintTarget::Printer), PrintOutcome::Failed);
        EXPECT_EQ(PrintLogText, loop ? "\t- " + FormReport::printerProblemText() + "\r\n" : QString());
        EXPECT_EQ(boxTexts(), loop ? QStringList() : QStringList{FormReport::printerProblemText()});
    }
}

// A PDF file the driver cannot write (a disk without room) is no program
// error: the box names the file, says nothing was written and asks Retry or
// Cancel. Cancel keeps the earlier file and answers Failed; Retry, once there
// is room, prints again and writes the file. Both the driver's own PDF target
// and a printer set to "Print to File (PDF)" go this way.
TEST_F(PrintingTest, APdfFileWithoutRoomAsksRetryOrCancelAndKeepsTheEarlierFile) {
    setStatus(conn(), Variant(255), Variant(1));
    const QByteArray earlier = "%PDF-1.4 the earlier file\n";
    const struct {
        const char* what;
        PrintTarget target;
        const char* file;
    } roads[] = {{"the PDF target", PrintTarget::Pdf, "form.pdf"}, {"a printer printing to a file", PrintTarget::Printer, "printer.pdf"}};
    for (const auto& road : roads) {
        for (const ui::Answer answer : {ui::Answer::Cancel, ui::Answer::Retry}) {
            SCOPED_TRACE(std::string(road.what) + (answer == ui::Answer::Retry ? ", Retry" : ", Cancel"));
            const QString path = dir.file(road.file);
            {
                QFile f(path);
                ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
                f.write(earlier);
            }
            ui::MsgBoxScript::clear();
            ui::MsgBoxScript::push(answer);
            PrintLogText.clear();
            std::optional<test::FileSizeLimit> limit(std::in_place, earlier.size() + 16);
            // The user makes room while the box waits.
            ui::MsgBoxScript::setWhenShown([&](const ui::ShownBox&) { limit.reset(); });
            rptATT_SD rpt;
            const PrintOutcome outcome = printFormReport(context(), "ATT_SD", rpt, road.target, path);
            limit.reset();
            ASSERT_EQ(ui::MsgBoxScript::shown().size(), 1u) << boxTexts().join('|').toStdString();
            const ui::ShownBox& box = ui::MsgBoxScript::shown().front();
            EXPECT_NE(box.title, "Exception");
            EXPECT_EQ(box.style & 7, ui::mb::RetryCancel);
            EXPECT_TRUE(box.text.startsWith(QString(road.file) + " could not be written: " + files::systemReason(EFBIG)))
                << box.text.toStdString();
            EXPECT_TRUE(box.text.contains("Nothing was written; the earlier file is kept.")) << box.text.toStdString();
            QFile f(path);
            ASSERT_TRUE(f.open(QIODevice::ReadOnly));
            if (answer == ui::Answer::Cancel) {
                EXPECT_EQ(outcome, PrintOutcome::Failed);
                EXPECT_EQ(f.readAll(), earlier);
            } else {
                EXPECT_EQ(outcome, PrintOutcome::Printed);
                EXPECT_TRUE(f.read(5) == "%PDF-" && f.size() > 1000);
            }
        }
    }
}

TEST_F(PrintingTest, NoSecondPrintStartsWhileOneRuns) {
    std::vector<bool> changes;
    QObject guard;
    QObject::connect(&printing::PrintActivity::instance(), &printing::PrintActivity::runningChanged, &guard,
                     [&](bool running) { changes.push_back(running); });
    int nested = -1;
    setFormReportPreviewHook([&](FormReport&) {
        QString table = "ATT_SD";
        nested = static_cast<int>(mPrintForm(context(), table));
    });
    QString table = "ATT_SD";
    EXPECT_EQ(mPrintForm(context(), table), PrintOutcome::Previewed);
    EXPECT_EQ(nested, static_cast<int>(PrintOutcome::Busy));
    EXPECT_EQ(changes, (std::vector<bool>{true, false}));
    EXPECT_FALSE(printing::printRunning());
}
