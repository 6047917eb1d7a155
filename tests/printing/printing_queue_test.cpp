// The district attendance form printed through QPrinter to a real print
// queue: the PDF queue of printer-driver-cups-pdf, which the test command
// starts (scripts/start-cups.sh). The queue writes each job as a PDF file into
// the folder its configuration names; the test reads that file's text. It
// skips, saying why, only when the machine has no such queue, and fails then
// in CI, which starts the queue.
#include "printing_fixture.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QPrinterInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTextStream>
#include <QTimer>
#include <unistd.h>

using namespace pd;
using test::PrintingTest;

namespace {

const QString kQueue = QStringLiteral("PDF");

// The folder the queue writes into, from its configuration ("Out" with
// ${HOME} for the job owner's home).
QString queueOutputDir() {
    QString out = QStringLiteral("${HOME}/PDF");
    QFile conf(QStringLiteral("/etc/cups/cups-pdf.conf"));
    if (conf.open(QIODevice::ReadOnly | QIODevice::Text)) {
        QTextStream in(&conf);
        static const QRegularExpression line(QStringLiteral("^\\s*Out\\s+(\\S.*)$"));
        while (!in.atEnd()) {
            const auto m = line.match(in.readLine());
            if (m.hasMatch()) out = m.captured(1).trimmed();
        }
    }
    out.replace(QStringLiteral("${HOME}"), QDir::homePath());
    out.replace(QStringLiteral("${USER}"), qEnvironmentVariable("USER", QStringLiteral("root")));
    return out;
}

// True while the queue still holds a job that is not completed.
bool queueBusy() {
    QProcess p;
    p.start(QStringLiteral("lpstat"), {QStringLiteral("-o"), kQueue});
    if (!p.waitForFinished(10000)) return true;
    return !p.readAllStandardOutput().trimmed().isEmpty();
}

// Waits (without blocking the event loop) until the queue has finished its
// jobs and a PDF whose name holds the job's name reads as text, or the time
// runs out.
QString waitForJobText(const QString& folder, const QString& jobName, int timeoutMs) {
    QString text;
    QEventLoop loop;
    QTimer poll, deadline;
    QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
        if (queueBusy()) return;
        const QFileInfoList files = QDir(folder).entryInfoList({QStringLiteral("*.pdf")}, QDir::Files);
        for (const QFileInfo& f : files) {
            if (!f.fileName().contains(jobName)) continue;
            text = test::pdfText(f.filePath());
            if (!text.isEmpty()) {
                if (qEnvironmentVariableIsEmpty("PD_KEEP_QUEUE_PDF")) QFile::remove(f.filePath());
                loop.quit();
                return;
            }
        }
    });
    QObject::connect(&deadline, &QTimer::timeout, &loop, &QEventLoop::quit);
    poll.start(100);
    deadline.setSingleShot(true);
    deadline.start(timeoutMs);
    loop.exec();
    return text;
}

}  // namespace

TEST_F(PrintingTest, TheDistrictAttendanceFormPrintsToTheQueue) {
    const QPrinterInfo queue = QPrinterInfo::printerInfo(kQueue);
    if (queue.isNull())
        PD_SKIP_UNLESS_CI("No print queue named \"PDF\" (printer-driver-cups-pdf) on this machine; "
                          "scripts/start-cups.sh sets it up.");
    conn().execute("INSERT OR REPLACE INTO LEA_FORMS_STATUS (FORM_NO, COUNTY_ID, SCHOOL_DISTRICT_ID, SCHOOL_ID, FISCAL_YEAR, "
                   "PERIOD_ID, CERTIFICATE_NUMBER, NUM_RECORD) VALUES (21, 99, 99203, 0, 2002, 1, 48879, 1)");

    // The program's printer on the queue, as the printer setup leaves it.
    QPrinter onQueue(queue, QPrinter::HighResolution);
    const QString jobName = QStringLiteral("pdtest%1x%2").arg(::getpid()).arg(QDateTime::currentMSecsSinceEpoch());
    onQueue.setDocName(jobName);
    report::setProgramPrinterProvider([&] { return &onQueue; });
    report::setPrinterInstalledOverride(-1);

    ReportLoopActive = true;   // the report loop prints straight to the printer
    QString table = "ATT_SD";
    ASSERT_EQ(mPrintForm(context(), table), PrintOutcome::Printed) << PrintLogText.toStdString();
    EXPECT_EQ(PrintLogText, "\t- Number of Record(s) Printed = 1\r\n");

    const QString text = waitForJobText(queueOutputDir(), jobName, 60000);
    ASSERT_FALSE(text.isEmpty()) << "no PDF of job " << jobName.toStdString() << " in "
                                 << queueOutputDir().toStdString();
    for (const char* expected : {"School District Attendance Report", "Willowbend Unified School District",
                                 "Certificate Number: 0000BEEF", "Kindergarten", "Page 1 of 2", "Page 2 of 2"})
        EXPECT_TRUE(text.contains(QString::fromLatin1(expected))) << expected;
}
