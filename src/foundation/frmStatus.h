#pragma once
// The status text window: shows the log of a long operation, prints it on the
// current printer (where the printer setup chose "Print to File (PDF)", into a
// PDF file of its own beside the setup's file, whose path it says), saves it
// as a text file, and is closed by the user.
// TransferStatus (module Utilities) is its one entry point.
//
// Also here: the common printer handling that every report shares (the "no
// printer" message, the report error answer, the page orientation of a job).

#include <QDialog>
#include <QPointer>
#include <QString>
#include <functional>

class QLabel;
class QPrinter;
class QPushButton;
class QTextEdit;

namespace pd {

// The status text window. Built in code; controls are named as the program
// names them.
class frmStatus : public QDialog {
    Q_OBJECT
public:
    explicit frmStatus(QWidget* parent = nullptr);
    ~frmStatus() override;

    QTextEdit* txtStatus = nullptr;
    QPushButton* cmdSave = nullptr;
    QPushButton* cmdPrint = nullptr;
    QPushButton* cmdClose = nullptr;
    QLabel* Label1 = nullptr;
    QLabel* Label2 = nullptr;

    // The caption the window gives itself on load, from the session context.
    static QString captionFromContext();

    // Result of the save-as dialog.
    struct FileChoice {
        enum Outcome { Chosen, Cancelled, Failed } outcome = Cancelled;
        QString path;
    };
    using FileChooser = std::function<FileChoice(QWidget* parent)>;
    // Replaces the save-as dialog (tests, batch runs); an empty function
    // restores the dialog. With no chooser set and no display, the dialog
    // counts as cancelled.
    static void setFileChooser(FileChooser chooser);

    // Replaces the printing of the text (tests). An empty function restores
    // printing on the current printer; with no display, printing is skipped.
    using PrintSink = std::function<void(const QString& text)>;
    static void setPrintSink(PrintSink sink);

    // The window most recently shown by TransferStatus without a display
    // (there it does not wait for the user); null once it has been closed.
    static frmStatus* lastShown();

public slots:
    void cmdSave_Click();
    void cmdPrint_Click();
    void cmdClose_Click();

private:
    void Form_Load();
};

// Shows text in a new status text window and returns when the user has closed
// it. Without a display the window is shown and the call returns at once; the
// window stays reachable through frmStatus::lastShown() until it is closed or
// the next one replaces it.
void TransferStatus(const QString& text);

// Writes the text and one CR LF to path in the single-byte code page through
// the checked writer, asking "Unable to write to file..." with the reason again
// on each failure until the user cancels (an earlier file then stays as it
// was). Returns true when the file was written.
bool writeStatusFile(const QString& path, const QString& text);

// ---- Printer handling shared by the reports --------------------------------

// "Cannot print due to a problem with the current printer setup." and its hints.
QString noPrinterMessageText();
// True when a system printer is installed (report::printerInstalled). Tests
// may replace the check.
bool printerInstalled();
void setPrinterInstalledCheck(std::function<bool()> check);
// The printer message: information icon, OK, program title.
void showNoPrinterMessage();

// Page orientation codes of the report layouts.
constexpr int kOrientationPortrait = 1;
constexpr int kOrientationLandscape = 2;

// Sets the orientation of one print job and puts the job's previous
// orientation back when it ends. Only this job changes: the printer's own
// defaults are left alone.
class PrintOrientationScope {
public:
    PrintOrientationScope(QPrinter& printer, int orientation);
    ~PrintOrientationScope();
    PrintOrientationScope(const PrintOrientationScope&) = delete;
    PrintOrientationScope& operator=(const PrintOrientationScope&) = delete;
    int savedOrientation() const { return m_saved; }
private:
    QPrinter& m_printer;
    int m_saved;
};
// The orientation code of a print job.
int printJobOrientation(const QPrinter& printer);

// The two events of the forms status report layout.
namespace rptStatus {
// On initialisation: the layout prints landscape. Returns the orientation to use.
int DataReport_Initialize();
// On a report error while printing or previewing: with no printer installed,
// shows the printer message and returns false (the report engine must not show
// its own message); otherwise returns true (the engine shows its own message).
bool DataReport_Error(int errorNumber);
}  // namespace rptStatus

}  // namespace pd
