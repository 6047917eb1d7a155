#include "session/modMain.h"

#include "edit_check/ServerClient.h"
#include "edit_check/clsECheck.h"
#include "edit_check/clsCustCalc.h"
#include "exchange/CertifiedExport.h"
#include "exchange/ExportRuns.h"
#include "exchange/CertifiedImport.h"
#include "foundation/AppInstance.h"
#include "foundation/DatabaseBusy.h"
#include "foundation/ErrHandler.h"
#include "foundation/Globals.h"
#include "foundation/PeriodName.h"
#include "foundation/frmWait.h"
#include "foundation/clsGlobalParam.h"
#include "foundation/clsMyAdoUtils.h"
#include "foundation/WorkingDatabaseCheck.h"
#include "main_window/frmMain.h"
#include "platform/files/CheckedFile.h"
#include "platform/report/Report.h"
#include "platform/runtime/Variant.h"
#include "platform/system/ProtectedSetting.h"
#include "platform/system/Settings.h"
#include "platform/ui/EventLoops.h"
#include "platform/ui/MsgBox.h"
#include "session/LogonHooks.h"
#include "session/ShutdownSignals.h"

#include <QApplication>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QFont>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QPrintDialog>
#include <QPrinter>
#include <QLabel>
#include <QPointer>
#include <QWidget>
#include <functional>
#include <memory>
#include <optional>
#include <thread>

#include <unistd.h>

namespace pd {

namespace {

const QString kSource = QStringLiteral("modMain");

// Start-up work that shows and asks nothing, run on a thread of its own while
// the start-up goes on; finish() (at the latest the end of the object) waits
// for it. What it throws is passed over, as a start-up clean-up's failure is.
class StartUpSideWork {
public:
    explicit StartUpSideWork(std::function<void()> work)
        : m_thread([work = std::move(work)] {
              try {
                  work();
              } catch (...) {
              }
          }) {}
    StartUpSideWork(const StartUpSideWork&) = delete;
    StartUpSideWork& operator=(const StartUpSideWork&) = delete;
    ~StartUpSideWork() { finish(); }
    void finish() {
        if (m_thread.joinable()) m_thread.join();
    }

private:
    std::thread m_thread;
};

// The font configuration read and the font files of the application font's
// family opened, in its regular and bold weights, so that the first window
// finds them ready: the font database is shared by every thread. The fonts
// here are made afresh from the description, so that this thread shares no
// font object with the one that shows the windows.
void loadFonts(const QStringList& families, qreal pointSize, int pixelSize) {
    for (const QFont::Weight weight : {QFont::Normal, QFont::Bold}) {
        QFont font(families, -1, weight);
        if (pointSize > 0)
            font.setPointSizeF(pointSize);
        else if (pixelSize > 0)
            font.setPixelSize(pixelSize);
        (void)QFontMetrics(font).horizontalAdvance(QStringLiteral("Logon"));
    }
}

// The working database that CheckWorkingDatabase finds, opened and its
// schema read on a thread of its own while the checks before the opening
// run; the opening takes it when it is the file it opens. What stands beside
// the file is read first, while no connection has it open. Nothing is
// written: a file that does not open here is opened again there, which says
// why, and one not taken is closed as it was found.
class EarlyDatabase {
public:
    explicit EarlyDatabase(const QString& programFolder)
        : m_work([this, path = findPathNoCase(programFolder, QStringLiteral("Data/OVMLEA.db"))] {
              if (path.isEmpty() || !QFileInfo(path).isFile()) return;
              m_found = readLeftovers(path);
              // A connection that may write would move a log beside the file
              // into it, or roll a journal back into it, before the check has
              // judged whose they are: such a file is opened after it.
              if (m_found->any()) return;
              auto conn = std::make_unique<db::Connection>();
              try {
                  conn->openFile(path);
              } catch (const std::exception&) {
                  return;
              }
              m_conn = std::move(conn);
          }) {}
    ~EarlyDatabase() {
        m_work.finish();
        if (m_conn) m_conn->closeScratch();
    }
    std::unique_ptr<db::Connection> take() {
        m_work.finish();
        return std::move(m_conn);
    }
    std::optional<DatabaseLeftovers> found() {
        m_work.finish();
        return m_found;
    }

private:
    std::unique_ptr<db::Connection> m_conn;
    std::optional<DatabaseLeftovers> m_found;
    StartUpSideWork m_work;
};

QString& programFolderSlot() {
    static QString folder;
    return folder;
}

// The window a second copy's request brings forward: the modal window in front
// (the logon window at start-up), else the first visible top-level window.
void bringRunningWindowForward() {
    QWidget* w = QApplication::activeModalWidget();
    if (!w) {
        for (QWidget* top : QApplication::topLevelWidgets()) {
            if (!top->isVisible() || top->parentWidget()) continue;
            const Qt::WindowType type = top->windowType();
            if (type != Qt::Window && type != Qt::Dialog) continue;
            w = top;
            break;
        }
    }
    if (!w) return;
    if (w->isMinimized()) w->showNormal();
    w->raise();
    w->activateWindow();
}

QString yearDash(std::int32_t first, const QString& second) {
    return QString::number(first) + QStringLiteral(" - ") + second;
}

}  // namespace

QString ProgramFolder() {
    if (programFolderSlot().isEmpty() && QCoreApplication::instance())
        return QCoreApplication::applicationDirPath();
    return programFolderSlot();
}

QString findPathNoCase(const QString& folder, const QString& relativePath) {
    QString current = folder;
    const QStringList parts = relativePath.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    for (const QString& part : parts) {
        QDir dir(current);
        if (!dir.exists()) return QString();
        if (QFileInfo::exists(dir.filePath(part))) {   // exact spelling first
            current = dir.filePath(part);
            continue;
        }
        QString match;
        const QStringList entries =
            dir.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
        for (const QString& e : entries) {
            if (e.compare(part, Qt::CaseInsensitive) == 0) {
                match = e;
                break;
            }
        }
        if (match.isEmpty()) return QString();
        current = dir.filePath(match);
    }
    return current;
}

QString databaseMissingText(const QString& programFolder) {
    return QStringLiteral("OVMLEA Database is not available at") + QLatin1Char('\n') + programFolder +
           QStringLiteral("/DATA/") + QLatin1Char('\n') + QStringLiteral("Cannot continue.");
}

QString foldersMissingText() {
    return QStringLiteral("Folder(s) for Export/Import/Help - Missing") + QLatin1Char('\n') +
           QStringLiteral("Cannot continue.");
}

bool CheckSingleInstance() {
    SetActivationHandler(bringRunningWindowForward);
    if (IsAppInstance()) {
        SetFocusToApplication();
        return false;
    }
    return true;
}

bool CheckWorkingDatabase(const QString& programFolder) {
    const QString path = findPathNoCase(programFolder, QStringLiteral("Data/OVMLEA.db"));
    if (!path.isEmpty() && QFileInfo(path).isFile()) return true;
    ui::msgBox(databaseMissingText(programFolder), ui::mb::Critical | ui::mb::OKOnly);
    return false;
}

bool CheckProgramFolders(const QString& programFolder) {
    bool allThere = true;
    for (const char* name : {"Import", "Export", "Help"}) {
        const QString path = findPathNoCase(programFolder, QString::fromLatin1(name));
        if (path.isEmpty() || !QFileInfo(path).isDir()) allThere = false;
    }
    if (!allThere) ui::msgBox(foldersMissingText(), ui::mb::Critical | ui::mb::OKOnly);
    return allThere;
}

void SetUpRun(const QString& programFolder) {
    guarded(kSource, QStringLiteral("Main"), [] { ProcessId = GetProcessID(); });
    gVersionText = versionText();
    createGlobalParam();
    guarded(kSource, QStringLiteral("Main"), [&] {
        gParam().BasePath = programFolder;
        sys::Settings::set(QStringLiteral("BasePath"), programFolder);
    });
    ReadSettings();
}

QString databaseUnopenableText(const QString& reason) {
    return QStringLiteral("OVMLEA Database cannot be opened:") + QLatin1Char('\n') + reason + QLatin1Char('\n') +
           QStringLiteral("Cannot continue.");
}

namespace {

// The reason a database did not open, for the start-up's message. The
// write-ahead log and its index are made beside the database: where its
// folder cannot be written, the library says only that it cannot open the
// file, and the message says what it means in the words of the read-only
// notice, the library's text after them.
QString unopenedReason(const QString& reason, const QString& file) {
    if (file.isEmpty() || !reason.contains(QLatin1String("unable to open database file"))) return reason;
    const QString folder = QFileInfo(file).absolutePath();
    if (::access(QFile::encodeName(folder).constData(), W_OK) == 0) return reason;
    return QStringLiteral("The database cannot be written: the folder it is in, %1, is read-only. Have it made "
                          "writable, then start the program again.")
               .arg(QDir::toNativeSeparators(folder)) +
           QLatin1Char('\n') + QLatin1Char('(') + reason + QLatin1Char(')');
}

}  // namespace

bool OpenSharedConnection() { return OpenSharedConnection(nullptr, std::nullopt); }

bool OpenSharedConnection(std::unique_ptr<db::Connection> opened, std::optional<DatabaseLeftovers> found) {
    createGlobalAdoUtil();
    // The working database is the file the start-up check found, whatever the
    // letter case of its folder and name.
    QString file = hasGlobalParam() ? gParam().MDBFile() : QString();
    if (hasGlobalParam() && gParam().ReconciliationMode == 0) {
        QString located = findPathNoCase(gParam().BasePath, QStringLiteral("Data/OVMLEA.db"));
        if (!located.isEmpty() && QFileInfo(located).isFile() && located != gParam().MDBFile()) {
            gAdoUtil().ResetMDBFile(located);
            file = located;
        }
    }
    const QString checked = db::dataSourceOf(gAdoUtil().ConnectionString);
    // A database that does not open ends the start-up with one message that
    // names the file and the reason; nothing after it could work. One that
    // another program holds past the wait, or on a full disk, is asked about
    // (Retry and Cancel).
    try {
        const bool opens = retryWhileDatabaseBusy([&] {
            // What stands beside the file is read while no connection of the
            // process has it open: the early one's reading, when it is of
            // this file and the connection is still open.
            if (!found || !opened || !opened->isOpen() ||
                QFileInfo(found->file).canonicalFilePath() != QFileInfo(checked).canonicalFilePath()) {
                if (opened) opened->closeScratch();
                opened.reset();
                found = readLeftovers(checked);
            }
            // What the program relies on in the file is checked before
            // anything writes to it; a file refused is left as it was found,
            // its log too.
            checkWorkingDatabase(*found, opened.get());
            gAdoUtil().OpenConnOrThrow(std::move(opened));
        });
        if (!opens) {
            if (opened) opened->closeScratch();
            return false;
        }
    } catch (const std::exception& e) {
        if (opened) opened->closeScratch();
        const auto* vbe = dynamic_cast<const VbError*>(&e);
        const QString reason = vbe ? vbe->description() : QString::fromLocal8Bit(e.what());
        ui::msgBox(databaseUnopenableText(unopenedReason(reason, file)), ui::mb::Critical | ui::mb::OKOnly);
        return false;
    }
    // An upgrade the opening could not make (the file busy past the wait, a
    // full disk, a read-only file) is said now, in words; the work that needs
    // it tries it again.
    const QString due = gAdoUtil().upgradeDueText();
    if (!due.isEmpty()) ui::msgBox(due, ui::mb::Exclamation | ui::mb::OKOnly);
    return true;
}

void ClearExportLeftovers(const QString& programFolder) {
    try {
        const QString said =
            exchange::interruptedExportsText(exchange::finishInterruptedExports(programFolder, gAdoUtil().Conn()));
        if (!said.isEmpty()) ui::msgBox(said, ui::mb::Information | ui::mb::OKOnly);
    } catch (const std::exception&) {
        // Nothing here stops the program from starting.
    }
}

QStringList RemoveAbandonedWrites(const QString& programFolder) {
    QStringList folders;
    for (const char* name : {"Data", "Export", "Import"}) {
        const QString found = findPathNoCase(programFolder, QString::fromLatin1(name));
        if (!found.isEmpty()) folders << found;
    }
    if (hasGlobalAdoUtil() && !gAdoUtil().Conn().filePath().isEmpty())
        folders << QFileInfo(gAdoUtil().Conn().filePath()).absolutePath();
    folders << QFileInfo(sys::protectedKeyFilePath()).absolutePath();
    QStringList removed;
    QStringList seen;
    for (const QString& folder : folders) {
        const QString canonical = QFileInfo(folder).canonicalFilePath();
        if (canonical.isEmpty() || seen.contains(canonical)) continue;
        seen << canonical;
        for (const QString& name : files::removeAbandonedTemporaries(canonical))
            removed << QDir(canonical).filePath(name);
    }
    return removed;
}

void createEngineObjects() {
    guarded(kSource, QStringLiteral("Main"), [] {
        installCustCalc();
        createSessionEngines();
    });
}

bool CheckServerComponents(std::int32_t year) {
    for (std::int32_t period : {1, 2, 3})
        if (!ComponentStatus(year, period)) return false;
    return true;
}

bool CheckPeriodServerComponents(std::int32_t year, std::int32_t period) {
    const QString validation = gValidationProgID;
    const QString calculation = gCalculationProgID;
    if (ComponentStatus(year, period)) return true;
    // The switch does not happen: the servers of the period in force stay.
    gValidationProgID = validation;
    gCalculationProgID = calculation;
    return false;
}

namespace {

// A shutdown during start-up ends it as the logon window's Exit does: the
// shared connection closed, its log folded into the database file.
StartOutcome endStartUpForShutdown() {
    guarded(kSource, QStringLiteral("Main"), [] {
        if (hasGlobalAdoUtil()) gAdoUtil().CloseConn();
    });
    return StartOutcome::ShutDown;
}

}  // namespace

StartOutcome Main() {
    return Main(QCoreApplication::applicationDirPath(), true);
}

StartOutcome Main(const QString& programFolder, bool checkSingleInstance) {
    programFolderSlot() = programFolder;
    ui::standDialogsOverAskingWindow();
    // The fonts load while the checks run.
    std::unique_ptr<StartUpSideWork> fonts;
    if (qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
        const QFont font = QGuiApplication::font();
        fonts = std::make_unique<StartUpSideWork>(
            [families = font.families(), points = font.pointSizeF(), pixels = font.pixelSize()] {
                loadFonts(families, points, pixels);
            });
    }
    EarlyDatabase database(programFolder);
    if (checkSingleInstance && !CheckSingleInstance()) return StartOutcome::AnotherCopyRunning;
    if (!CheckWorkingDatabase(programFolder)) return StartOutcome::DatabaseMissing;
    if (!CheckProgramFolders(programFolder)) return StartOutcome::FoldersMissing;
    SetUpRun(programFolder);
    std::optional<DatabaseLeftovers> found = database.found();
    if (!OpenSharedConnection(database.take(), std::move(found))) return StartOutcome::DatabaseUnopenable;
    // What killed imports left is in the temporary folder, apart from
    // everything else the start-up reads and writes: it is removed while the
    // start-up goes on, before the logon window.
    StartUpSideWork importLeftovers([] { exchange::removeImportLeftovers(); });
    ClearExportLeftovers(programFolder);
    // A shutdown at the start-up box (or before) ends the start-up: no logon
    // window opens for nobody.
    if (shutdownRequested()) return endStartUpForShutdown();
    RemoveAbandonedWrites(programFolder);
    report::setProgramPrinterProvider([] { return &ProgramPrinter(); });
    createEngineObjects();
    if (!CheckServerComponents(hasGlobalParam() ? gParam().ReportYear : 2002))
        return StartOutcome::ComponentCheckFailed;
    frmMain::setPeriodComponentCheck(&CheckPeriodServerComponents);
    if (shutdownRequested()) return endStartUpForShutdown();
    importLeftovers.finish();
    fonts.reset();
    if (!ShowLogonWindow(true)) return StartOutcome::LogonUnavailable;
    return StartOutcome::LogonShown;
}

void ReadSettings() {
    // The period and the base path are read as two steps, so that a period the
    // conversion refuses (reported, then ignored) still lets the path be read.
    guarded(kSource, QStringLiteral("ReadSettings"), [] {
        PeriodSetting = sys::Settings::get(QStringLiteral("Period"));
        clsGlobalParam& p = gParam();
        if (PeriodSetting.isEmpty())
            p.ReportPeriod = 1;
        else if (PeriodSetting == QLatin1String("PY_P2"))
            p.ReportPeriod = 2;
        else if (PeriodSetting == QLatin1String("PY_ANNUAL"))
            p.ReportPeriod = 3;
        else
            p.ReportPeriod = Variant(PeriodSetting).toLong();
    });
    guarded(kSource, QStringLiteral("ReadSettings"), [] {
        clsGlobalParam& p = gParam();
        p.BasePath = sys::Settings::get(QStringLiteral("BasePath"));
        if (p.BasePath.isEmpty()) {
            p.BasePath = QDir::homePath() + QStringLiteral("/QTV-OVM/FY") + QString::number(p.ReportYear);
            SaveSettings();
        }
    });
}

void SaveSettings() {
    guarded(kSource, QStringLiteral("SaveSettings"), [] {
        const clsGlobalParam& p = gParam();
        sys::Settings::set(QStringLiteral("BasePath"), p.BasePath);
        QString period;
        if (PeriodSetting == QLatin1String("PY_P2"))
            period = QStringLiteral("PY_P2");
        else if (PeriodSetting == QLatin1String("PY_ANNUAL"))
            period = QStringLiteral("PY_ANNUAL");
        else
            period = QString::number(p.ReportPeriod);
        sys::Settings::set(QStringLiteral("Period"), period);
    });
}

QString getPeriodText() {
    return guardedValue<QString>(kSource, QStringLiteral("getPeriodText"), [] {
        clsGlobalParam& p = gParam();
        p.PeriodText = periodName(p.ReportPeriod);
        return p.PeriodText;
    }, QString());
}

QPrinter& ProgramPrinter() {
    static QPrinter* printer = [] {
        auto* p = new QPrinter(QPrinter::HighResolution);
        // The reports are laid out for US Letter; the printer setup may choose
        // another paper.
        p->setPageSize(QPageSize(QPageSize::Letter));
        // Goes with the application object, before the print system unloads.
        if (QCoreApplication::instance()) qAddPostRoutine([] { delete printer; printer = nullptr; });
        return p;
    }();
    return *printer;
}

namespace {

// What the printer is set to: a system queue by its name, or a PDF file.
struct PrinterChoice {
    bool toFile = false;
    QString file;
    QString queue;

    static PrinterChoice of(const QPrinter& p) { return {report::printsToPdfFile(p), p.outputFileName(), p.printerName()}; }
    void applyTo(QPrinter& p) const {
        if (toFile) {
            p.setOutputFormat(QPrinter::PdfFormat);
            p.setOutputFileName(file);
        } else {
            p.setOutputFileName(QString());
            p.setOutputFormat(QPrinter::NativeFormat);
            if (!queue.isEmpty()) p.setPrinterName(queue);
        }
    }
};

// The print dialog turns its printer to the system's default queue as it is
// made, whatever the printer was set to. This one opens on the choice in use
// (the PDF file or the queue), and Cancel puts that choice back.
class PrinterSetupDialog : public QPrintDialog {
public:
    PrinterSetupDialog(QPrinter& printer, const PrinterChoice& inUse, QWidget* parent)
        : QPrintDialog(&printer, parent), m_inUse(inUse) {
        setObjectName(QStringLiteral("PrinterSetup"));
        setWindowTitle(QStringLiteral("Printer Setup"));
    }

protected:
    // The lists are filled once the dialog is being shown; the person sees
    // the choice in use from the first moment.
    void showEvent(QShowEvent* e) override {
        QPrintDialog::showEvent(e);
        showChoiceInUse();
    }

public:
    void done(int result) override {
        if (result != QDialog::Accepted) m_inUse.applyTo(*printer());
        QPrintDialog::done(result);
    }

private:
    void showChoiceInUse() {
        // The list of printers is the one that ends with the file output.
        const QString toFile = QCoreApplication::translate("QPrintDialog", "Print to File (PDF)");
        const QString item = m_inUse.toFile ? toFile : m_inUse.queue;
        if (item.isEmpty()) return;
        for (QComboBox* list : findChildren<QComboBox*>()) {
            if (list->findText(toFile) < 0) continue;
            const int at = list->findText(item);
            if (at >= 0) list->setCurrentIndex(at);
        }
    }

    PrinterChoice m_inUse;
};

}  // namespace

void ShowPrinterSetup() {
    guarded(kSource, QStringLiteral("ShowPrinterSetup"), [] {
        QPrinter& printer = ProgramPrinter();
        const PrinterChoice inUse = PrinterChoice::of(printer);
        // No loop can wait for a person without a display: the window is
        // shown, and its buttons act when they are pressed. It stays until
        // the next opening (or its parent) ends it.
        if (ui::MsgBoxScript::headless()) {
            static QPointer<PrinterSetupDialog> shown;
            delete shown.data();
            shown = new PrinterSetupDialog(printer, inUse, ui::askingWindow());
            shown->show();
            return;
        }
        PrinterSetupDialog dialog(printer, inUse, ui::askingWindow());
        ui::execWaiting(dialog);   // OK applies the choice to the printer; Cancel puts back the one in use
    });
}

QString ReplaceFYTextCurrent(const QString& text, std::int32_t year) {
    QString out = text;
    return out.replace(QStringLiteral("$year$"), yearDash(year, QString::number(year + 1).mid(2, 2)));
}

QString ReplaceFYTextPrevious(const QString& text, std::int32_t year) {
    QString out = text;
    return out.replace(QStringLiteral("$pyear$"), yearDash(year - 1, QString::number(year)));
}

QString ReplaceFYTextPriorPrior(const QString& text, std::int32_t year) {
    QString out = text;
    return out.replace(QStringLiteral("$ppyear$"), yearDash(year - 2, QString::number(year - 1)));
}

void SetApplicationIdentity() {
    QCoreApplication::setOrganizationName(QStringLiteral("QTV-OVM"));
    QCoreApplication::setApplicationName(QStringLiteral("PellucineDesk"));
}

}  // namespace pd
