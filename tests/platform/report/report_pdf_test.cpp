// A report reaches a PDF file from its preview: "Save as PDF" asks for the
// file through the file dialog seam, and Print writes the file the printer
// setup chose with "Print to File (PDF)", with or without a printer.
#include "TestSupport.h"

#include "platform/files/CheckedFile.h"
#include "platform/report/Report.h"
#include "platform/ui/FileDialog.h"
#include "platform/ui/MsgBox.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QToolBar>
#include <gtest/gtest.h>

#include <cerrno>
#include <functional>
#include <optional>

using namespace pd;

namespace {

class ReportPdf : public ::testing::Test {
protected:
    void SetUp() override {
        ui::MsgBoxScript::clear();
        ui::FileDialogScript::clear();
        report::setPrinterInstalledOverride(0);
        rpt.title = "School District Attendance \\ Fiscal Year: 2002-03 \\ P-1";
        rpt.reportHeader().height = 40;
        rpt.reportHeader().addLabel("lblTitle", QRectF(0, 0, 300, 20), "Attendance report");
    }
    void TearDown() override {
        report::setPrinterInstalledOverride(-1);
        ui::FileDialogScript::clear();
    }
    static bool isPdf(const QString& path) {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) && f.read(5) == "%PDF-" && f.size() > 500;
    }
    static QAction* actionOf(QPrintPreviewDialog& d, const QString& text) {
        for (QAction* a : d.findChildren<QAction*>())
            if (a->text().remove('&') == text) return a;
        return nullptr;
    }
    pd::test::TempDir dir;
    report::Report rpt;
    QPrinter printer{QPrinter::HighResolution};
};

}  // namespace

TEST_F(ReportPdf, SaveAsPdfOnThePreviewWritesTheChosenFile) {
    auto preview = rpt.createPreview(printer);
    QAction* save = actionOf(*preview, "Save as PDF");
    ASSERT_NE(save, nullptr);
    ASSERT_NE(preview->findChild<QToolBar*>(), nullptr);
    EXPECT_TRUE(preview->findChild<QToolBar*>()->actions().contains(save));

    // Cancelled: nothing is written, nothing is said.
    ui::FileDialogScript::push(QString());
    save->trigger();
    // Chosen: the file holds the report.
    ui::FileDialogScript::push(dir.file("attendance"));
    save->trigger();
    EXPECT_TRUE(isPdf(dir.file("attendance.pdf")));
    EXPECT_TRUE(rpt.drawnTexts(1).contains("Attendance report"));
    // A place that cannot be written is said, and Cancel gives it up.
    ui::FileDialogScript::push(dir.file("no-such-folder/a.pdf"));
    ui::MsgBoxScript::push(ui::Answer::Cancel);
    save->trigger();

    const auto& asked = ui::FileDialogScript::shown();
    ASSERT_EQ(asked.size(), 3u);
    EXPECT_EQ(asked[0].mode, ui::FileDialogMode::Save);
    EXPECT_EQ(asked[0].filter, "PDF files (*.pdf)");
    EXPECT_TRUE(asked[0].defaultPath.endsWith("/School District Attendance - Fiscal Year - 2002-03 - P-1.pdf"))
        << asked[0].defaultPath.toStdString();
    ASSERT_EQ(ui::MsgBoxScript::shown().size(), 1u);
    EXPECT_TRUE(ui::MsgBoxScript::shown()[0].text.startsWith("a.pdf could not be written"));
    EXPECT_EQ(ui::MsgBoxScript::shown()[0].style & 7, ui::mb::RetryCancel);
}

TEST_F(ReportPdf, PrintWritesThePdfFileChosenInThePrinterSetup) {
    // Without a printer and without a PDF choice, Print says so.
    {
        auto preview = rpt.createPreview(printer);
        actionOf(*preview, "Print")->trigger();
        ASSERT_EQ(ui::MsgBoxScript::shown().size(), 1u);
        EXPECT_EQ(ui::MsgBoxScript::shown()[0].text, "No printer is installed.");
    }
    // "Print to File (PDF)" in the printer setup leaves the printer so.
    for (const int installed : {0, 1}) {
        SCOPED_TRACE(installed ? "with a printer" : "without a printer");
        ui::MsgBoxScript::clear();
        report::setPrinterInstalledOverride(installed);
        const QString path = dir.file(QString("setup-%1.pdf").arg(installed));
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(path);
        auto preview = rpt.createPreview(printer);
        actionOf(*preview, "Print")->trigger();
        EXPECT_TRUE(isPdf(path));
        EXPECT_TRUE(ui::MsgBoxScript::shown().empty());
    }
    // A file that cannot be written is said, and Cancel gives it up.
    printer.setOutputFileName(dir.file("no-such-folder/b.pdf"));
    auto preview = rpt.createPreview(printer);
    ui::MsgBoxScript::push(ui::Answer::Cancel);
    actionOf(*preview, "Print")->trigger();
    ASSERT_EQ(ui::MsgBoxScript::shown().size(), 1u);
    EXPECT_TRUE(ui::MsgBoxScript::shown()[0].text.startsWith("b.pdf could not be written"));
    EXPECT_EQ(ui::MsgBoxScript::shown()[0].style & 7, ui::mb::RetryCancel);
}

namespace {

// A report of one labelled page (two with a break after its header).
std::unique_ptr<report::Report> job(const QString& text, bool twoPages = false) {
    auto r = std::make_unique<report::Report>();
    r->reportHeader().height = 40;
    r->reportHeader().addLabel("lblTitle", QRectF(0, 0, 300, 20), text);
    r->reportHeader().newPageAfter = twoPages;
    if (twoPages) {
        r->reportFooter().height = 40;
        r->reportFooter().addLabel("lblEnd", QRectF(0, 0, 300, 20), text + " end");
    }
    return r;
}

}  // namespace

// Each job of a print run goes into the run's PDF file after the jobs before
// it, whatever its orientation; the next run writes the file anew, and
// outside a run each job writes it on its own.
TEST_F(ReportPdf, APrintRunWritesEveryJobIntoTheOneFileInOrder) {
    PD_REQUIRE_PDFTOTEXT();
    const QString path = dir.file("run.pdf");
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(path);
    {
        report::PrintCommandRun run;
        auto first = job("District one", true);
        EXPECT_EQ(first->render(printer), 2);
        printer.setPageOrientation(QPageLayout::Landscape);
        {
            report::PrintCommandRun inner;   // a nested run adds to the outer one
            auto second = job("District two");
            second->orientation = QPageLayout::Landscape;
            EXPECT_EQ(second->render(printer), 1);
        }
        printer.setPageOrientation(QPageLayout::Portrait);
        auto third = job("District three");
        EXPECT_EQ(third->render(printer), 1);
    }
    QString all;
    ASSERT_TRUE(test::readPdfText(path, &all));
    const QStringList pages = all.split('\f', Qt::SkipEmptyParts);
    ASSERT_GE(pages.size(), 4) << all.toStdString();
    EXPECT_TRUE(pages[0].contains("District one"));
    EXPECT_TRUE(pages[1].contains("District one end"));
    EXPECT_TRUE(pages[2].contains("District two"));
    EXPECT_TRUE(pages[3].contains("District three"));

    // The next run replaces the file.
    {
        report::PrintCommandRun run;
        job("Second run")->render(printer);
    }
    EXPECT_TRUE(test::pdfText(path).contains("Second run"));
    EXPECT_FALSE(test::pdfText(path).contains("District one"));

    // Outside a run the last job is what the file holds.
    job("Alone one")->render(printer);
    job("Alone two")->render(printer);
    EXPECT_FALSE(test::pdfText(path).contains("Alone one"));
    EXPECT_TRUE(test::pdfText(path).contains("Alone two"));
}

// A run whose reports go to two printers' PDF files writes each file at the
// run's end; the file that cannot be written is said there, in its own run,
// and neither fails the other printer's report nor waits for a later run.
TEST_F(ReportPdf, EachPrintersFileIsWrittenAndSaidInItsOwnRun) {
    PD_REQUIRE_PDFTOTEXT();
    QPrinter other(QPrinter::HighResolution);
    other.setOutputFormat(QPrinter::PdfFormat);
    other.setOutputFileName(dir.file("other.pdf"));
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(dir.file("missing/run.pdf"));   // a folder that is not there
    ui::MsgBoxScript::clear();
    ui::MsgBoxScript::push(ui::Answer::Cancel);
    QString log;
    {
        report::PrintCommandRun run;
        EXPECT_EQ(job("District one")->render(printer), 1);
        int pages = -1;
        EXPECT_NO_THROW(pages = job("District two")->render(other));
        EXPECT_EQ(pages, 1);
        EXPECT_NO_THROW(pages = job("District three")->render(printer));
        EXPECT_EQ(pages, 1);
        EXPECT_TRUE(ui::MsgBoxScript::shown().empty()) << "said before the run ended";
        log = run.end("Printed three.\r\n");
    }
    ASSERT_EQ(ui::MsgBoxScript::shown().size(), 1u);
    EXPECT_TRUE(ui::MsgBoxScript::shown().front().text.startsWith("run.pdf could not be written: "))
        << ui::MsgBoxScript::shown().front().text.toStdString();
    EXPECT_TRUE(log.startsWith("Printed three.\r\nThe PDF file was not written: run.pdf could not be written: "))
        << log.toStdString();
    EXPECT_TRUE(test::pdfText(dir.file("other.pdf")).contains("District two"));
    EXPECT_FALSE(test::pdfText(dir.file("other.pdf")).contains("District one"));

    // The next run starts clean: nothing of the failed file is said again.
    ui::MsgBoxScript::clear();
    {
        report::PrintCommandRun run;
        printer.setOutputFileName(dir.file("run.pdf"));
        EXPECT_EQ(job("Next run")->render(printer), 1);
        EXPECT_EQ(run.end("Printed one.\r\n"), "Printed one.\r\n");
    }
    EXPECT_TRUE(ui::MsgBoxScript::shown().empty());
    EXPECT_TRUE(test::pdfText(dir.file("run.pdf")).contains("Next run"));
}

// A preview shown while a print run is open (a print command that previews its
// report) draws its page as it does outside a run, and its Print writes the
// page into the run's file.
TEST_F(ReportPdf, APreviewInsideAPrintRunShowsItsPageAndPrintsIntoTheRunsFile) {
    const QString path = dir.file("preview-run.pdf");
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(path);
    // What the preview shows of the page, as a person sees it.
    auto shown = [&](QPrintPreviewDialog& preview) {
        preview.show();
        QApplication::processEvents();
        auto* view = preview.findChild<QPrintPreviewWidget*>();
        return view ? view->grab().toImage() : QImage();
    };
    QImage outside;
    {
        auto preview = rpt.createPreview(printer);
        outside = shown(*preview);
        preview->close();
    }
    ASSERT_FALSE(outside.isNull());
    QImage inside;
    {
        report::PrintCommandRun run;
        auto preview = rpt.createPreview(printer);
        inside = shown(*preview);
        actionOf(*preview, "Print")->trigger();
        preview->close();
    }
    EXPECT_TRUE(inside == outside) << "the preview inside the run does not show the page";
    EXPECT_TRUE(ui::MsgBoxScript::shown().empty());
    ASSERT_TRUE(isPdf(path));
    PD_REQUIRE_PDFTOTEXT();
    QString text;
    ASSERT_TRUE(test::readPdfText(path, &text));
    EXPECT_TRUE(text.contains("Attendance report")) << text.toStdString();
}

// Every road to a PDF file is the checked writer's: on a disk without room
// for the new file the road says what failed, naming the file, and asks
// Retry or Cancel. Cancel keeps the earlier file whole, with no part of the
// new one beside it; Retry, once there is room, writes the new file.
TEST_F(ReportPdf, APdfFileWithoutRoomIsSaidAndKeepsTheEarlierFile) {
    const QByteArray earlier = "%PDF-1.4 the earlier file\n";
    printer.setOutputFormat(QPrinter::PdfFormat);
    const struct {
        const char* what;
        std::function<void(const QString& path)> write;
    } roads[] = {
        {"the preview's Save as PDF",
         [&](const QString& path) {
             auto preview = rpt.createPreview(printer);
             ui::FileDialogScript::push(path);
             actionOf(*preview, "Save as PDF")->trigger();
         }},
        {"the preview's Print to a PDF file",
         [&](const QString& path) {
             printer.setOutputFileName(path);
             auto preview = rpt.createPreview(printer);
             actionOf(*preview, "Print")->trigger();
         }},
        {"the preview's Print to a PDF file, the preview on screen",
         [&](const QString& path) {
             printer.setOutputFileName(path);
             auto preview = rpt.createPreview(printer);
             preview->show();
             QApplication::processEvents();
             ASSERT_TRUE(preview->findChild<QPrintPreviewWidget*>()->isVisible());
             actionOf(*preview, "Print")->trigger();
         }},
        {"the preview's Print inside a print run",
         [&](const QString& path) {
             printer.setOutputFileName(path);
             report::PrintCommandRun run;
             auto preview = rpt.createPreview(printer);
             actionOf(*preview, "Print")->trigger();
         }},
        {"a print run of two printouts",
         [&](const QString& path) {
             printer.setOutputFileName(path);
             report::PrintCommandRun run;
             EXPECT_EQ(job("District one")->render(printer), 1);
             EXPECT_EQ(job("District two")->render(printer), 1);
         }},
    };
    for (const auto& road : roads) {
        for (const ui::Answer answer : {ui::Answer::Cancel, ui::Answer::Retry}) {
            SCOPED_TRACE(std::string(road.what) + (answer == ui::Answer::Retry ? ", Retry" : ", Cancel"));
            ui::MsgBoxScript::clear();
            ui::MsgBoxScript::push(answer);
            const QString path = dir.file("earlier.pdf");
            {
                QFile f(path);
                ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
                f.write(earlier);
            }
            {
                std::optional<test::FileSizeLimit> limit(std::in_place, earlier.size() + 16);
                ui::MsgBoxScript::setWhenShown([&](const ui::ShownBox&) { limit.reset(); });   // room made meanwhile
                road.write(path);
            }
            EXPECT_EQ(ui::MsgBoxScript::shown().size(), 1u) << "the failure was not said";
            for (const auto& box : ui::MsgBoxScript::shown()) {
                EXPECT_EQ(box.text, "earlier.pdf could not be written: " + files::systemReason(EFBIG) +
                                        ".\r\nNothing was written; the earlier file is kept. Make room on the disk, "
                                        "then try again?");
                EXPECT_EQ(box.style & 7, ui::mb::RetryCancel);
            }
            if (answer == ui::Answer::Cancel) {
                QFile f(path);
                ASSERT_TRUE(f.open(QIODevice::ReadOnly));
                EXPECT_EQ(f.readAll(), earlier);
            } else {
                EXPECT_TRUE(isPdf(path));
            }
            EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"earlier.pdf"});
        }
    }
}
