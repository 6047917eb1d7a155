// The status text window: caption, showing the log, saving and printing it, and
// the printer handling that the reports share.
#include "TestSupport.h"

#include "foundation/clsGlobalParam.h"
#include "foundation/frmStatus.h"
#include "platform/files/CheckedFile.h"
#include "platform/report/Report.h"
#include "platform/ui/MsgBox.h"

#include <QCoreApplication>
#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPrinter>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollBar>
#include <QTest>
#include <QTextEdit>
#include <gtest/gtest.h>

#include <cerrno>

using namespace pd;
using ui::Answer;
using ui::MsgBoxScript;

namespace {

// Each test gets a filled session context and an empty temporary folder. The file chooser, print
// sink, printer check, printer provider and last shown window are static and shared by all tests,
// so whatever a test sets is put back in TearDown.
class StatusWindow : public ::testing::Test {
protected:
    void SetUp() override {
        MsgBoxScript::clear();
        // The context has to exist before gParam() is used to fill it.
        createGlobalParam();
        clsGlobalParam& g = gParam();
        g.FiscalYearText = "FY 2002-03";
        g.PeriodText = "P-1";
        g.LogonCountyName = "Alder County";
        g.LogonDistrictName = "Birch Unified";
        g.SchoolName = "Cedar Charter";
        // Group 2 is a user whose caption leaves the school out, although SchoolName is set above.
        g.LogonUserGroup = 2;
    }
    void TearDown() override {
        frmStatus::setFileChooser({});
        frmStatus::setPrintSink({});
        setPrinterInstalledCheck({});
        // The print tests' providers return a pointer to a QPrinter on the test's own stack, which
        // is gone by now. Dropping the provider keeps a later test from printing through it.
        report::setProgramPrinterProvider({});
        report::setPrinterInstalledOverride(-1);
        // A test may leave its window open. Deleting null does nothing, so tests that closed their
        // window or showed none pass here as well. The window goes before the session context it
        // was built from.
        delete frmStatus::lastShown();
        destroyGlobalParam();
        MsgBoxScript::clear();
    }
    // The path is captured by value, so the chooser stays usable after the caller's temporary
    // string is gone.
    static frmStatus::FileChooser choose(const QString& path) {
        return [path](QWidget*) { return frmStatus::FileChoice{frmStatus::FileChoice::Chosen, path}; };
    }
    static QByteArray readAll(const QString& path) {
        QFile f(path);
        // EXPECT rather than ASSERT, because ASSERT can only be used in a function returning void.
        // If the file does not open, the result is empty and the caller's comparison normally
        // fails too.
        EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << path.toStdString();
        return f.readAll();
    }
    pd::test::TempDir dir;
};

}  // namespace

TEST_F(StatusWindow, CaptionNamesYearPeriodCountyDistrictAndForCharterUsersTheSchool) {
    struct Case { int group; const char* caption; };
    const Case cases[] = {
        {2, "Status \\ FY 2002-03 \\ P-1 \\ Alder County \\ Birch Unified"},
        {3, "Status \\ FY 2002-03 \\ P-1 \\ Alder County \\ Birch Unified"},
        {4, "Status \\ FY 2002-03 \\ P-1 \\ Alder County \\ Birch Unified \\ Cedar Charter"},
    };
    for (const Case& c : cases) {
        // The group must be set before the window is built: the caption is read straight after
        // construction, without showing the window. Only group 4 adds the school.
        gParam().LogonUserGroup = c.group;
        frmStatus w;
        EXPECT_EQ(w.windowTitle(), QString::fromUtf8(c.caption)) << "group " << c.group;
    }
}

TEST_F(StatusWindow, TransferStatusShowsTheTextAndCloseEndsTheWindow) {
    TransferStatus("Export Date & Time\r\nLEA 1 exported\r\nExport Operation Completed.");
    frmStatus* w = frmStatus::lastShown();
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(w->isVisible());
    // The text went in with "\r\n" but comes back from the edit with "\n", since it keeps lines as
    // paragraphs and not as characters.
    EXPECT_EQ(w->txtStatus->toPlainText(),
              "Export Date & Time\nLEA 1 exported\nExport Operation Completed.");
    EXPECT_TRUE(w->windowTitle().startsWith("Status \\ FY 2002-03 \\ P-1"));
    EXPECT_EQ(w->findChild<QTextEdit*>("txtStatus"), w->txtStatus);
    EXPECT_EQ(w->cmdSave->text(), "&Save");
    EXPECT_EQ(w->cmdPrint->text(), "&Print");
    EXPECT_EQ(w->cmdClose->text(), "Clos&e");
    EXPECT_EQ(w->Label2->text(), "Status for");

    QTest::mouseClick(w->cmdClose, Qt::LeftButton);
    // Closing only schedules the window's deletion. No event loop runs here, so the deferred
    // delete has to be delivered by hand before lastShown() can turn null.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(frmStatus::lastShown(), nullptr);
    EXPECT_TRUE(MsgBoxScript::shown().empty());
}

TEST_F(StatusWindow, ALongLineWrapsAtTheWindowsEdgeInsteadOfBeingCutOff) {
    // The replacement applies to the 200 x's only and turns them into 40 times "word ", which
    // gives the line plenty of blanks to break at.
    const QString line = "\t\tLEA: 99201\t\t-- Export Failed: changed after the last Check/Save; run Check/Save "
                         "again. " + QString(200, 'x').replace("xxxxx", "word ");
    TransferStatus("Export Group: School District Attendance\r\n" + line);
    frmStatus* w = frmStatus::lastShown();
    ASSERT_NE(w, nullptr);
    // Lets the window take its final size and lay out the text. The scroll bar's range and the
    // document's height mean nothing before that.
    QApplication::processEvents();
    EXPECT_EQ(w->txtStatus->horizontalScrollBar()->maximum(), 0);   // nothing lies beyond the right edge
    // The log has two lines, so without wrapping it would be about two line spacings high plus the
    // margins. The limit of three leaves room for those margins.
    EXPECT_GT(w->txtStatus->document()->documentLayout()->documentSize().height(),
              3 * w->txtStatus->fontMetrics().lineSpacing());   // the long line takes more than one
    EXPECT_TRUE(w->txtStatus->toPlainText().endsWith(line));       // the text itself is unchanged
    w->close();
}

TEST_F(StatusWindow, LoadWithoutSessionContextIsReportedAndTheWindowStillOpens) {
    // Takes away what the caption is built from, so loading the window fails. TearDown destroys
    // the context a second time after this.
    destroyGlobalParam();
    // Queued beforehand, because the box comes up inside TransferStatus. Ignore lets the window go
    // on opening.
    MsgBoxScript::push(Answer::Ignore);
    TransferStatus("log");
    ASSERT_EQ(MsgBoxScript::shown().size(), 1u);
    const ui::ShownBox& box = MsgBoxScript::shown()[0];
    EXPECT_EQ(box.title, "Exception");
    EXPECT_TRUE(box.text.contains("Source: frmStatus")) << box.text.toStdString();
    EXPECT_TRUE(box.text.contains("Procedure: Form_Load"));
    ASSERT_NE(frmStatus::lastShown(), nullptr);
    // The failed load must not cost the user the log: the text is still put into the window.
    EXPECT_EQ(frmStatus::lastShown()->txtStatus->toPlainText(), "log");
}

TEST_F(StatusWindow, SaveWritesTheTextAndOneLineBreakUnderTheExactName) {
    // The bytes are compared exactly, which pins three things at once: "\r\n" between lines, one
    // more "\r\n" at the end even for an empty log, and one Windows-1252 byte per character, such
    // as 0xE9 for the accented e.
    struct Case { QString text; QByteArray bytes; QString name; };
    const Case cases[] = {
        {"Line 1\r\nLine 2", "Line 1\r\nLine 2\r\n", "log.txt"},
        {"", "\r\n", "empty.txt"},
        {"caf\u00e9", QByteArray("caf\xe9\r\n"), "noextension"},
        // Only what Windows-1252 lacks becomes "?", the euro sign and the quotes around it kept.
        {"\u2603 5 \u201c\u20ac\u201d caf\u00e9", QByteArray("? 5 \x93\x80\x94 caf\xe9\r\n"), "mixed.txt"},
    };
    for (const Case& c : cases) {
        frmStatus w;
        w.txtStatus->setPlainText(c.text);
        const QString path = dir.file(c.name);
        frmStatus::setFileChooser(choose(path));
        QTest::mouseClick(w.cmdSave, Qt::LeftButton);
        EXPECT_EQ(readAll(path), c.bytes) << c.name.toStdString();
    }
    // The chosen name is used as it stands: no ".txt" is added to a name without an extension.
    EXPECT_FALSE(QFile::exists(dir.file("noextension.txt")));
    EXPECT_TRUE(MsgBoxScript::shown().empty());
}

TEST_F(StatusWindow, SaveReplacesAnExistingFile) {
    const QString path = dir.file("old.txt");
    {
        // The inner block closes the file, so its content is on disk and no handle is open when
        // Save replaces it.
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("a much longer earlier content\r\n");
    }
    frmStatus w;
    // Shorter than the old content on purpose: 5 bytes with the line break against 31. Anything
    // left of the old file would show up after them.
    w.txtStatus->setPlainText("new");
    frmStatus::setFileChooser(choose(path));
    w.cmdSave_Click();
    EXPECT_EQ(readAll(path), "new\r\n");
}

TEST_F(StatusWindow, CancelledSaveShowsNothingAndWritesNothing) {
    frmStatus w;
    // A default FileChoice counts as a cancelled dialog. Unlike the Failed kind in the next test,
    // it must end quietly.
    frmStatus::setFileChooser([](QWidget*) { return frmStatus::FileChoice{}; });
    w.cmdSave_Click();
    EXPECT_TRUE(MsgBoxScript::shown().empty());
    EXPECT_TRUE(QDir(dir.path()).entryList(QDir::Files).isEmpty());
}

TEST_F(StatusWindow, FailedDialogShowsItsTwoMessages) {
    frmStatus w;
    frmStatus::setFileChooser(
        [](QWidget*) { return frmStatus::FileChoice{frmStatus::FileChoice::Failed, QString()}; });
    w.cmdSave_Click();
    // Both boxes come from one click and in this order: first the dialog's failure, then that
    // copying cannot go on.
    ASSERT_EQ(MsgBoxScript::shown().size(), 2u);
    EXPECT_EQ(MsgBoxScript::shown()[0].text, "Unable to show file creation dialog");
    EXPECT_EQ(MsgBoxScript::shown()[0].style, ui::mb::Critical | ui::mb::OKOnly);
    EXPECT_EQ(MsgBoxScript::shown()[1].text, "Cannot proceed with copying. Check file and try again ");
    EXPECT_EQ(MsgBoxScript::shown()[1].style, ui::mb::Exclamation | ui::mb::OKOnly);
    EXPECT_EQ(MsgBoxScript::shown()[1].title, ui::programTitle());
}

TEST_F(StatusWindow, UnwritableFileAsksAgainUntilCancel) {
    // A folder cannot be opened as a file, whatever the user's rights.
    QDir(dir.path()).mkdir("taken");
    frmStatus w;
    w.txtStatus->setPlainText("log");
    frmStatus::setFileChooser(choose(dir.file("taken")));
    // Each OK leads to another try, which fails in the same way, and Cancel ends the loop. That
    // makes three boxes for three answers.
    MsgBoxScript::pushMany({Answer::OK, Answer::OK, Answer::Cancel});
    w.cmdSave_Click();
    ASSERT_EQ(MsgBoxScript::shown().size(), 3u);
    for (const ui::ShownBox& box : MsgBoxScript::shown()) {
        // The fixed sentence is followed on a new line by the reason, which names the file without
        // its folder.
        EXPECT_EQ(box.text, "Unable to write to file. It may be in use or write protected. Try again\r\n"
                            "taken could not be written: it is not a file.");
        EXPECT_EQ(box.style, ui::mb::Question | ui::mb::OKCancel);
    }
}

// A file marked read-only is not replaced behind its protection: Save asks
// again until Cancel, keeping the file; once the protection is lifted, OK
// writes it.
TEST_F(StatusWindow, AWriteProtectedFileAsksAgainUntilCancelOrItMayBeWritten) {
    const QString path = dir.file("status.txt");
    for (const bool lifted : {false, true}) {
        SCOPED_TRACE(lifted ? "the protection lifted at the second question" : "cancelled");
        MsgBoxScript::clear();
        {
            QFile f(path);
            // On the first pass there is no file yet and this call changes nothing, so its result
            // is not checked.
            f.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            f.write("earlier\r\n");
        }
        // Must succeed, or the file would simply be written and no question would come up.
        ASSERT_TRUE(QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther));
        frmStatus w;
        w.txtStatus->setPlainText("log");
        frmStatus::setFileChooser(choose(path));
        MsgBoxScript::pushMany({Answer::OK, lifted ? Answer::OK : Answer::Cancel});
        int asked = 0;
        // The hook runs while a box is up. On the lifting pass it makes the file writable during
        // the second question, so the OK to that question leads to a write that succeeds. Both
        // passes therefore show exactly two boxes: OK then Cancel, or OK then OK.
        MsgBoxScript::setWhenShown([&](const ui::ShownBox&) {
            if (++asked == 2 && lifted) QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        });
        w.cmdSave_Click();
        // The hook holds references to this pass's locals, so it is removed before they go out of
        // scope.
        MsgBoxScript::setWhenShown({});
        ASSERT_EQ(MsgBoxScript::shown().size(), 2u);
        for (const ui::ShownBox& box : MsgBoxScript::shown()) {
            EXPECT_TRUE(box.text.startsWith("Unable to write to file. It may be in use or write protected. Try again\r\n"
                                            "status.txt could not be written: it is write protected"))
                << box.text.toStdString();
            EXPECT_EQ(box.style, ui::mb::Question | ui::mb::OKCancel);
        }
        // Cancel leaves the earlier content whole, and the lifted protection lets the new log
        // replace it.
        EXPECT_EQ(readAll(path), lifted ? QByteArray("log\r\n") : QByteArray("earlier\r\n"));
        // Makes the file writable again after the cancelled pass too, so it can be rewritten and
        // removed with the folder.
        QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    }
}

TEST_F(StatusWindow, PrintWithoutPrinterShowsThePrinterMessageOnly) {
    setPrinterInstalledCheck([] { return false; });
    int printed = 0;
    // Counts calls instead of printing. The count must stay 0, as the printer check comes before
    // the text is sent.
    frmStatus::setPrintSink([&](const QString&) { ++printed; });
    frmStatus w;
    QTest::mouseClick(w.cmdPrint, Qt::LeftButton);
    EXPECT_EQ(printed, 0);
    ASSERT_EQ(MsgBoxScript::shown().size(), 1u);
    EXPECT_EQ(MsgBoxScript::shown()[0].text,
              "Cannot print due to a problem with the current printer setup.\r\n"
              "Try one or more of the following:\r\n"
              "*Check the printer by printing a test page from Windows.\r\n"
              "*Make sure the printer is turned on and online.\r\n"
              "*Reinstall the printer driver.");
    EXPECT_EQ(MsgBoxScript::shown()[0].style, ui::mb::Information | ui::mb::OKOnly);
    EXPECT_EQ(MsgBoxScript::shown()[0].title, ui::programTitle());
}

// With the printer setup's "Print to File (PDF)" and no system printer, Print
// writes the log into a PDF file of its own beside the setup's file and says
// where: the setup's file keeps the printouts of the run the log tells of, and
// a second Print keeps the first one's file.
TEST_F(StatusWindow, PrintToThePrinterSetupsPdfFileWritesTheLogBesideIt) {
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    const QString setupFile = dir.file("printer.pdf");
    printer.setOutputFileName(setupFile);
    // Known content for the setup's own file, compared at the end to show that no log was written
    // over it.
    const QByteArray printouts("%PDF-1.4 the run's printouts\n");
    {
        QFile f(setupFile);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(printouts);
    }
    report::setProgramPrinterProvider([&] { return &printer; });
    // Says that no system printer is installed, so only the PDF output file can make printing
    // possible.
    report::setPrinterInstalledOverride(0);
    frmStatus w;
    w.txtStatus->setPlainText("Export Date & Time\nLEA 99201 exported\nExport Operation Completed.");
    // A PDF printer with no file to write is no printer: the printer message.
    printer.setOutputFileName(QString());
    QTest::mouseClick(w.cmdPrint, Qt::LeftButton);
    ASSERT_EQ(MsgBoxScript::shown().size(), 1u);
    EXPECT_EQ(MsgBoxScript::shown()[0].text, noPrinterMessageText());
    printer.setOutputFileName(setupFile);
    // A link named like a log's file, pointing nowhere: no log is written through it.
    const QString away = dir.file("away.pdf");
    // The link's target does not exist, so a plain existence check would report this name as free.
    ASSERT_TRUE(QFile::link(away, dir.file("printer Status 3.pdf")));
    // The first log gets no number and the second gets 2. The link occupies 3, so the third log
    // goes to 4.
    const QString names[] = {"printer Status.pdf", "printer Status 2.pdf", "printer Status 4.pdf"};
    QStringList written;
    for (int print = 1; print <= 3; ++print) {
        SCOPED_TRACE(testing::Message() << "print " << print);
        MsgBoxScript::clear();
        QTest::mouseClick(w.cmdPrint, Qt::LeftButton);
        // Collects the PDF files that are neither the setup's file nor a log from an earlier
        // round. Exactly one may be new after each click.
        QStringList fresh;
        for (const QString& name : QDir(dir.path()).entryList({QStringLiteral("*.pdf")}, QDir::Files))
            if (dir.file(name) != setupFile && !written.contains(dir.file(name))) fresh << dir.file(name);
        ASSERT_EQ(fresh.size(), 1) << fresh.join(QStringLiteral(", ")).toStdString();
        const QString log = fresh.constFirst();
        EXPECT_EQ(QFileInfo(log).fileName(), names[print - 1]);
        const QByteArray bytes = readAll(log);
        EXPECT_TRUE(bytes.startsWith("%PDF"));
        // The character after "/Page" matters: a bare search would also find "/Type /Pages", the
        // page tree, which is there even without a page.
        EXPECT_GT(bytes.count("/Type /Page\n") + bytes.count("/Type /Page\r") + bytes.count("/Type /Page "), 0)
            << "the PDF file holds no page";
        ASSERT_EQ(MsgBoxScript::shown().size(), 1u);
        // The box must give the full path in quotes, with the platform's own separators, so the
        // user can find the file.
        EXPECT_TRUE(MsgBoxScript::shown()[0].text.contains(QLatin1Char('"') + QDir::toNativeSeparators(log) +
                                                           QLatin1Char('"')))
            << MsgBoxScript::shown()[0].text.toStdString();
        EXPECT_EQ(MsgBoxScript::shown()[0].style, ui::mb::Information | ui::mb::OKOnly);
        written << log;
    }
    EXPECT_EQ(readAll(setupFile), printouts);
    EXPECT_FALSE(QFileInfo::exists(away)) << "a log was written through the link";
    // Read again after the last print: no later log may have damaged an earlier one.
    for (const QString& log : written) EXPECT_TRUE(readAll(log).startsWith("%PDF")) << log.toStdString();
}

// A disk without room for the log's PDF file: the checked writer's question,
// Retry writing it again, Cancel leaving no file of it and saying no path.
TEST_F(StatusWindow, PrintToThePrinterSetupsPdfFileWithoutRoomAsksRetryOrCancel) {
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(dir.file("printer.pdf"));
    report::setProgramPrinterProvider([&] { return &printer; });
    frmStatus w;
    w.txtStatus->setPlainText("Export Date & Time\nLEA 99201 exported");
    // The first write fails and asks, Retry fails again and asks once more, and Cancel gives up.
    MsgBoxScript::pushMany({Answer::Retry, Answer::Cancel});
    {
        // The limit holds only inside this block and is far too small for a PDF. It must be gone
        // before the checks below.
        pd::test::FileSizeLimit room(64);
        w.cmdPrint_Click();
    }
    ASSERT_EQ(MsgBoxScript::shown().size(), 2u);
    // The log's file is put beside the setup's, a new one: the box names its
    // folder, and no earlier file of that name is there to keep.
    for (const auto& box : MsgBoxScript::shown()) {
        // A write past a file size limit fails with EFBIG, so the system's own text for that error
        // is expected in the message.
        EXPECT_EQ(box.text, QDir::toNativeSeparators(dir.file("printer Status.pdf")) + " could not be written: " +
                                files::systemReason(EFBIG) +
                                ".\r\nNothing was written. Make room on the disk, then try again?");
        // Only the low four bits, which hold the choice of buttons, are compared. The icon is left
        // open.
        EXPECT_EQ(box.style & 0xF, ui::mb::RetryCancel);
    }
    // The folder must be empty: no partial log remains, and the setup's printer.pdf was not
    // created either.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::NoDotAndDotDot), QStringList());
}

// A line wider than the page goes on in the lines below it on the paper:
// the printed text holds every character of the log once, in its order (a
// path without a blank as well as words), broken between words, every word
// whole, and a line that begins on a page's last line goes on at the top of
// the next page.
TEST_F(StatusWindow, PrintWrapsALineWiderThanThePageAndPrintsEachCharacterOnce) {
    PD_REQUIRE_PDFTOTEXT();
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(dir.file("printer.pdf"));
    report::setProgramPrinterProvider([&] { return &printer; });
    report::setPrinterInstalledOverride(0);
    // Prints the lines through a new window and returns the text read back from the PDF. The
    // previous log is removed first, otherwise the next one would get a numbered name and the old
    // file would be read.
    const auto print = [&](const QStringList& lines) {
        QFile::remove(dir.file("printer Status.pdf"));
        frmStatus w;
        w.txtStatus->setPlainText(lines.join('\n'));
        w.cmdPrint_Click();
        QString printed;
        EXPECT_TRUE(test::readPdfText(dir.file("printer Status.pdf"), &printed));
        return printed;
    };
    // How many lines a page holds, from a printout of short lines.
    QStringList numbered;
    for (int i = 1; i <= 300; ++i) numbered << QStringLiteral("Line %1").arg(i);
    // Pages are separated by form feeds in the extracted text, so the part before the first one is
    // page one, and its non-empty lines are counted.
    const int perPage = static_cast<int>(print(numbered).section('\f', 0, 0).split('\n', Qt::SkipEmptyParts).size());
    ASSERT_GT(perPage, 2);
    // If all 300 lines fitted on one page, the count would be the number of lines printed and not
    // what a page can hold.
    ASSERT_LT(perPage, 300);

    // The repeated name gives 168 characters in a row without a blank, so this stretch can only be
    // wrapped by breaking inside it.
    const QString path = "/srv/shares/County Office of Education/Attendance/Certified Data/2002-2003/Second Period/" +
                         QString("V2_05_2002_2_99_99201_Dec_16_2002_15_17_22").repeated(4);
    QStringList lines{"Import Date & Time: Dec-16-2002 15:17:22"};
    // One heading and perPage - 2 short lines fill all but the last line of the page. With 50
    // lines to a page that is 1 + 48 = 49, and the long line starts on the 50th.
    for (int i = 1; i <= perPage - 2; ++i) lines << QStringLiteral("LEA %1 imported").arg(99200 + i);
    // On the first page's last line.
    const QString longLine = "Certified Data FileName: " + path;
    // Words of several lengths, so that no line's end falls between two of
    // them by chance: each is whole on the paper.
    QStringList words;
    // The number is padded to three digits and followed by 0 to 4 x's, as in Word004xxxx and
    // Word005, so each word is unique and 7 to 11 characters long.
    for (int i = 1; i <= 90; ++i) words << QStringLiteral("Word%1").arg(i, 3, 10, QLatin1Char('0')) + QString(i % 5, 'x');
    lines << longLine << words.join(' ') << "Import Operation Completed.";
    const QString printed = print(lines);
    // Wrapping turns blanks into line ends or page breaks, so all white space is dropped on both
    // sides. What remains shows a lost, doubled or misplaced character, but not where a line was
    // broken.
    const auto withoutBlanks = [](QString text) { return text.remove(QRegularExpression("\\s")); };
    EXPECT_EQ(withoutBlanks(printed), withoutBlanks(lines.join('\n'))) << printed.toStdString();
    const QStringList tokens = printed.split(QRegularExpression("\\s+"), Qt::SkipEmptyParts);
    const qsizetype first = tokens.indexOf(words.first());
    ASSERT_GE(first, 0) << printed.toStdString();
    // This covers what the comparison above cannot see: a word split over two lines would give two
    // tokens and no longer match the list.
    EXPECT_EQ(tokens.mid(first, words.size()), words) << printed.toStdString();
    // The first page ends in the middle of the long line.
    const QString firstPage = withoutBlanks(printed.section('\f', 0, 0));
    const QString onTheFirst = firstPage.mid(firstPage.indexOf("CertifiedDataFileName:"));
    // What page one holds of the long line must be a true beginning of it and shorter than the
    // whole. The contains() test comes first because the position used above is meaningless if the
    // line is not on the page.
    EXPECT_TRUE(firstPage.contains("CertifiedDataFileName:") && withoutBlanks(longLine).startsWith(onTheFirst) &&
                onTheFirst.size() < withoutBlanks(longLine).size())
        << "the long line does not cross the end of the first page:\n" << printed.toStdString();
}

TEST_F(StatusWindow, PrintSendsTheWholeText) {
    // With the check forced to true and a sink in place, the text can be examined without a
    // printer.
    setPrinterInstalledCheck([] { return true; });
    QString printed;
    frmStatus::setPrintSink([&](const QString& t) { printed = t; });
    frmStatus w;
    w.txtStatus->setPlainText("one\ntwo");
    w.cmdPrint_Click();
    EXPECT_EQ(printed, "one\ntwo");
    EXPECT_TRUE(MsgBoxScript::shown().empty());
}

// Runs without the fixture, so it clears the script and puts the printer check back itself.
TEST(ReportPrinting, StatusLayoutIsLandscapeAndAnswersErrorsWithoutPrinter) {
    MsgBoxScript::clear();
    EXPECT_EQ(rptStatus::DataReport_Initialize(), kOrientationLandscape);

    setPrinterInstalledCheck([] { return true; });
    // The same error number is passed both times. The printer check alone decides between true
    // without a box and false with the printer message.
    EXPECT_TRUE(rptStatus::DataReport_Error(482));
    EXPECT_TRUE(MsgBoxScript::shown().empty());

    setPrinterInstalledCheck([] { return false; });
    EXPECT_FALSE(rptStatus::DataReport_Error(482));
    ASSERT_EQ(MsgBoxScript::shown().size(), 1u);
    EXPECT_EQ(MsgBoxScript::shown()[0].text, noPrinterMessageText());
    setPrinterInstalledCheck({});
    MsgBoxScript::clear();
}

TEST(ReportPrinting, OrientationIsSetForOneJobAndPutBack) {
    QPrinter printer;
    printer.setOutputFormat(QPrinter::PdfFormat);
    // Set explicitly, so that the orientation to be put back is known and differs from the one the
    // scope sets.
    printer.setPageOrientation(QPageLayout::Portrait);
    {
        // The scope remembers the printer's orientation and sets the new one when it is built, and
        // its destructor restores the old one. The inner block therefore marks the extent of the
        // job.
        PrintOrientationScope scope(printer, kOrientationLandscape);
        EXPECT_EQ(scope.savedOrientation(), kOrientationPortrait);
        EXPECT_EQ(printJobOrientation(printer), kOrientationLandscape);
    }
    EXPECT_EQ(printJobOrientation(printer), kOrientationPortrait);
}
