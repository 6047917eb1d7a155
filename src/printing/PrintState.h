#pragma once
// The program-wide state of printing: the county office charter block grant
// choice, the report loop's marks and its print log, and whether a print is
// running (the print commands are disabled meanwhile, so that a second Print
// cannot start inside the first).

#include <QObject>
#include <QString>
#include <cstdint>

namespace pd {

// 999 no choice, 1 block grant report, 2 ADA allocation report.
extern std::int16_t BlockGrantPrintChoice;
// The tax summary choice: 999 no choice, 1 school district taxes, 0 county
// office taxes (the TaxType of the rows to print).
extern std::int16_t gTaxSummaryType;
// True only while the county office charter block grant window's Print runs the driver.
extern bool BlockGrantPrintFromWindow;
// True while the main window's report loop prints one form for one LEA.
extern bool ReportLoopActive;
// Who asked the small-school printouts for a print: "FORM" a form window
// (preview), anything else the report loop (print and log).
extern QString PrintSource;
// The print log of the main window's print runs (lines end in CR LF).
extern QString PrintLogText;

namespace printing {

// Tells the print commands when a print starts and ends.
class PrintActivity : public QObject {
    Q_OBJECT
public:
    static PrintActivity& instance();
    bool running() const { return m_depth > 0; }
signals:
    void runningChanged(bool running);
private:
    friend class PrintRun;
    int m_depth = 0;
};

// Marks a print as running for its lifetime.
class PrintRun {
public:
    PrintRun();
    ~PrintRun();
    PrintRun(const PrintRun&) = delete;
    PrintRun& operator=(const PrintRun&) = delete;
};

bool printRunning();

}  // namespace printing
}  // namespace pd
