#include "foundation/frmStatus.h"

#include "foundation/ErrHandler.h"
#include "foundation/clsGlobalParam.h"
#include "platform/files/CheckedFile.h"
#include "platform/report/CheckedPdf.h"
#include "platform/report/Report.h"
#include "platform/runtime/AnsiText.h"
#include "platform/ui/EventLoops.h"
#include "platform/ui/MsgBox.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QLabel>
#include <QPageLayout>
#include <QPainter>
#include <QPrinter>
#include <QPushButton>
#include <QTextEdit>
#include <QTextLayout>
#include <QTextOption>
#include <QVBoxLayout>

namespace pd {

namespace {

frmStatus::FileChooser& fileChooser() {
    static frmStatus::FileChooser chooser;
    return chooser;
}

frmStatus::PrintSink& printSink() {
    static frmStatus::PrintSink sink;
    return sink;
}

std::function<bool()>& printerCheck() {
    static std::function<bool()> check;
    return check;
}

QPointer<frmStatus>& lastHeadlessWindow() {
    static QPointer<frmStatus> w;
    return w;
}

// The save-as dialog: filter "Text (*.txt)", no default extension, no initial
// folder and no overwrite question.
frmStatus::FileChoice showSaveDialog(QWidget* parent) {
    frmStatus::FileChoice choice;
    if (ui::MsgBoxScript::headless()) return choice;  // no one to answer it
    QFileDialog dlg(parent, QStringLiteral("Save As"));
    dlg.setAcceptMode(QFileDialog::AcceptSave);
    dlg.setFileMode(QFileDialog::AnyFile);
    dlg.setNameFilter(QStringLiteral("Text (*.txt)"));
    dlg.setOption(QFileDialog::DontConfirmOverwrite, true);
    if (ui::execWaiting(dlg) != QDialog::Accepted || dlg.selectedFiles().isEmpty()) return choice;
    choice.outcome = frmStatus::FileChoice::Chosen;
    choice.path = dlg.selectedFiles().constFirst();
    return choice;
}

// The text in the Windows-1252 code page; only the characters outside it become "?".
QByteArray singleByte(const QString& text) { return vb::ansiText(text); }

// Paints the text on the painter's device as plain lines, one page after
// another. A line wider than the page goes on in the lines below it, broken
// between words where it can and anywhere else where it cannot, each
// character printed once.
void paintLines(QPainter& painter, QPagedPaintDevice& device, const QString& text) {
    QFont font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    font.setPointSize(10);
    painter.setFont(font);
    const QRect page = painter.viewport();
    const int lineHeight = painter.fontMetrics().lineSpacing();
    int y = lineHeight;
    const auto paintLine = [&](const QString& line) {
        if (y > page.height()) {
            device.newPage();
            y = lineHeight;
        }
        painter.drawText(0, y, line);
        y += lineHeight;
    };
    QTextOption wrap;
    wrap.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    const QStringList lines = QString(text).replace(QStringLiteral("\r\n"), QStringLiteral("\n"))
                                  .split(QLatin1Char('\n'));
    for (const QString& line : lines) {
        // The font as the painter measures it on this device.
        QTextLayout layout(line, painter.font(), &device);
        layout.setTextOption(wrap);
        layout.beginLayout();
        bool painted = false;
        for (QTextLine part = layout.createLine(); part.isValid(); part = layout.createLine()) {
            part.setLineWidth(page.width());
            paintLine(line.mid(part.textStart(), part.textLength()));
            painted = true;
        }
        layout.endLayout();
        if (!painted) paintLine(line);   // an empty line
    }
}

// Sends the text to the program's current printer, and ends the document so
// that it prints at once.
void printOnCurrentPrinter(QPrinter& printer, const QString& text) {
    QPainter painter;
    if (!painter.begin(&printer))
        throw VbError(482, QStringLiteral("Printer error"));
    paintLines(painter, printer, text);
    painter.end();
}

// The file the log prints to when the printer setup writes a PDF file: one of
// its own beside the setup's file, never over it (that file holds the
// printouts of the run the log tells of), nor over a log printed before:
// "printer.pdf" gives "printer Status.pdf", then "printer Status 2.pdf", the
// first name no file holds.
QString statusPdfBeside(const QString& setupFile) {
    const QFileInfo setup(setupFile);
    const QString base = setup.completeBaseName().isEmpty() ? QStringLiteral("Printer") : setup.completeBaseName();
    for (int n = 1;; ++n) {
        const QString name = base + QStringLiteral(" Status") +
                             (n > 1 ? QStringLiteral(" %1").arg(n) : QString()) + QStringLiteral(".pdf");
        const QString path = setup.dir().filePath(name);
        if (!QFileInfo::exists(path) && !QFileInfo(path).isSymLink()) return path;
    }
}

// Writes the text to a PDF file of its own beside the printer setup's file,
// through the checked writer (Retry writes it again, Cancel leaves it
// unwritten), and says where.
void printToPdfBeside(const QPrinter& printer, const QString& title, const QString& text) {
    const QString path = statusPdfBeside(printer.outputFileName());
    report::CheckedPdf pdf(path, report::PdfSetup{title, printer.creator(), printer.resolution(),
                                                  printer.pageLayout(), printer.pdfVersion()});
    QPainter painter;
    if (!painter.begin(&pdf.device()))
        throw VbError(482, QStringLiteral("Printer error"));
    paintLines(painter, pdf.device(), text);
    const bool ended = painter.end();
    for (;;) {
        try {
            pdf.commit(ended);
            break;
        } catch (const files::FileWriteError& e) {
            // The log's file is a new one beside the setup's: no earlier file of its name.
            if (!ui::askRetryWrite(e, ui::WriteTarget::NewFile)) return;
        }
    }
    ui::msgBox(QStringLiteral("The status was printed to the file \"") + QDir::toNativeSeparators(path) +
                   QStringLiteral("\"."),
               ui::mb::Information | ui::mb::OKOnly);
}

}  // namespace

frmStatus::frmStatus(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frmStatus"));
    setWindowTitle(QStringLiteral("Transfer Status"));
    resize(640, 420);

    Label2 = new QLabel(QStringLiteral("Status for"), this);
    Label2->setObjectName(QStringLiteral("Label2"));
    Label1 = new QLabel(this);
    Label1->setObjectName(QStringLiteral("Label1"));

    txtStatus = new QTextEdit(this);
    txtStatus->setObjectName(QStringLiteral("txtStatus"));
    txtStatus->setAcceptRichText(false);
    // Long lines wrap at the window's edge, so that no message is cut off.
    txtStatus->setLineWrapMode(QTextEdit::WidgetWidth);
    txtStatus->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));

    cmdSave = new QPushButton(QStringLiteral("&Save"), this);
    cmdSave->setObjectName(QStringLiteral("cmdSave"));
    cmdPrint = new QPushButton(QStringLiteral("&Print"), this);
    cmdPrint->setObjectName(QStringLiteral("cmdPrint"));
    cmdClose = new QPushButton(QStringLiteral("Clos&e"), this);
    cmdClose->setObjectName(QStringLiteral("cmdClose"));
    for (QPushButton* b : {cmdSave, cmdPrint, cmdClose}) b->setAutoDefault(false);

    auto* heading = new QHBoxLayout;
    heading->addWidget(Label2);
    heading->addWidget(Label1, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(cmdSave);
    buttons->addWidget(cmdPrint);
    buttons->addWidget(cmdClose);
    buttons->addStretch(1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(heading);
    layout->addWidget(txtStatus, 1);
    layout->addLayout(buttons);

    setTabOrder(txtStatus, cmdSave);
    setTabOrder(cmdSave, cmdPrint);
    setTabOrder(cmdPrint, cmdClose);

    connect(cmdSave, &QPushButton::clicked, this, &frmStatus::cmdSave_Click);
    connect(cmdPrint, &QPushButton::clicked, this, &frmStatus::cmdPrint_Click);
    connect(cmdClose, &QPushButton::clicked, this, &frmStatus::cmdClose_Click);

    Form_Load();
}

frmStatus::~frmStatus() = default;

QString frmStatus::captionFromContext() {
    const clsGlobalParam& g = gParam();
    const QString sep = QStringLiteral(" \\ ");
    QString caption = QStringLiteral("Status") + sep + g.FiscalYearText + sep + g.PeriodText + sep +
                      g.LogonCountyName + sep + g.LogonDistrictName;
    if (g.LogonUserGroup == 4) caption += sep + g.SchoolName;
    return caption;
}

void frmStatus::Form_Load() {
    guarded(QStringLiteral("frmStatus"), QStringLiteral("Form_Load"),
            [this] { setWindowTitle(captionFromContext()); });
}

void frmStatus::setFileChooser(FileChooser chooser) { fileChooser() = std::move(chooser); }
void frmStatus::setPrintSink(PrintSink sink) { printSink() = std::move(sink); }
frmStatus* frmStatus::lastShown() { return lastHeadlessWindow().data(); }

void frmStatus::cmdSave_Click() {
    const FileChoice choice = fileChooser() ? fileChooser()(this) : showSaveDialog(this);
    if (choice.outcome == FileChoice::Cancelled) return;
    if (choice.outcome == FileChoice::Failed) {
        ui::msgBox(QStringLiteral("Unable to show file creation dialog"),
                   ui::mb::Critical | ui::mb::OKOnly);
        ui::msgBox(QStringLiteral("Cannot proceed with copying. Check file and try again "),
                   ui::mb::Exclamation | ui::mb::OKOnly);
        return;
    }
    // The box keeps its lines apart with LF; the file has CR LF, as the log was given.
    writeStatusFile(choice.path, txtStatus->toPlainText().replace(QLatin1Char('\n'), QStringLiteral("\r\n")));
}

void frmStatus::cmdPrint_Click() {
    guarded(QStringLiteral("frmStatus"), QStringLiteral("cmdPrint_Click"), [this] {
        QPrinter& printer = report::programPrinter();
        const QString text = txtStatus->toPlainText();
        // The printer setup's "Print to File (PDF)" needs no system printer.
        if (report::printsToPdfFile(printer)) {
            printToPdfBeside(printer, windowTitle(), text);
            return;
        }
        if (!printerInstalled()) {
            showNoPrinterMessage();
            return;
        }
        if (printSink())
            printSink()(text);
        else if (!ui::MsgBoxScript::headless())
            printOnCurrentPrinter(printer, text);
    });
}

void frmStatus::cmdClose_Click() {
    guarded(QStringLiteral("frmStatus"), QStringLiteral("cmdClose_Click"), [this] {
        if (isModal())
            done(QDialog::Rejected);
        else
            close();
    });
}

void TransferStatus(const QString& text) {
    if (ui::MsgBoxScript::headless()) {
        // Nothing can wait for a person here: show the window and return.
        QPointer<frmStatus>& last = lastHeadlessWindow();
        delete last.data();
        auto* w = new frmStatus;
        w->setAttribute(Qt::WA_DeleteOnClose);
        if (!guarded(QStringLiteral("Utilities"), QStringLiteral("TransferStatus"),
                     [&] { w->txtStatus->setPlainText(text); })) {
            delete w;
            return;
        }
        last = w;
        w->show();
        return;
    }
    frmStatus w;
    if (!guarded(QStringLiteral("Utilities"), QStringLiteral("TransferStatus"),
                 [&] { w.txtStatus->setPlainText(text); }))
        return;
    w.setModal(true);
    ui::NormalCursorGuard arrow;
    ui::execWaiting(w);
}

bool writeStatusFile(const QString& path, const QString& text) {
    const QByteArray data = singleByte(text + QStringLiteral("\r\n"));
    // The file is replaced whole or not at all; OK writes it again.
    for (;;) {
        try {
            files::writeFile(path, data);
            return true;
        } catch (const files::FileWriteError& e) {
            if (ui::msgBox(QStringLiteral("Unable to write to file. It may be in use or write protected. Try again\r\n") +
                               e.message(),
                           ui::mb::Question | ui::mb::OKCancel | ui::mb::AbandonCancel) != ui::Answer::OK)
                return false;
        }
    }
}

// ---- Printer handling -------------------------------------------------------

QString noPrinterMessageText() {
    const QString crlf = QStringLiteral("\r\n");
    return QStringLiteral("Cannot print due to a problem with the current printer setup.") + crlf +
           QStringLiteral("Try one or more of the following:") + crlf +
           QStringLiteral("*Check the printer by printing a test page from Windows.") + crlf +
           QStringLiteral("*Make sure the printer is turned on and online.") + crlf +
           QStringLiteral("*Reinstall the printer driver.");
}

bool printerInstalled() {
    if (printerCheck()) return printerCheck()();
    return report::printerInstalled();
}

void setPrinterInstalledCheck(std::function<bool()> check) { printerCheck() = std::move(check); }

void showNoPrinterMessage() {
    ui::msgBox(noPrinterMessageText(), ui::mb::Information | ui::mb::OKOnly);
}

int printJobOrientation(const QPrinter& printer) {
    return printer.pageLayout().orientation() == QPageLayout::Landscape ? kOrientationLandscape
                                                                         : kOrientationPortrait;
}

namespace {
void setJobOrientation(QPrinter& printer, int orientation) {
    printer.setPageOrientation(orientation == kOrientationLandscape ? QPageLayout::Landscape
                                                                    : QPageLayout::Portrait);
}
}  // namespace

PrintOrientationScope::PrintOrientationScope(QPrinter& printer, int orientation)
    : m_printer(printer), m_saved(printJobOrientation(printer)) {
    setJobOrientation(printer, orientation);
}

PrintOrientationScope::~PrintOrientationScope() { setJobOrientation(m_printer, m_saved); }

namespace rptStatus {

int DataReport_Initialize() { return kOrientationLandscape; }

bool DataReport_Error(int errorNumber) {
    bool engineShowsMessage = true;
    guarded(QStringLiteral("rptStatus"), QStringLiteral("DataReport_Error"), [&] {
        if (!printerInstalled()) {
            showNoPrinterMessage();
            engineShowsMessage = false;
        }
    });
    return engineShowsMessage;
}

}  // namespace rptStatus

}  // namespace pd
