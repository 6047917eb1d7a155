#pragma once
// The report loop of the main window: the report of every chosen form for
// every chosen LEA, form by form, printed without a preview, and a status text
// listing each LEA and what its print produced. The loop works on its own copy
// of the session context: the session is put back as it was when it ends.

#include "platform/db/Connection.h"
#include "printing/InfantFundingArgs.h"
#include "reports/ReportRun.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

namespace pd::reports {

// One chosen LEA as the LEA list gives it.
struct LoopLea {
    QString districtId;   // decimal text
    QString schoolId;     // seven digits, "0000000" for a district
    QString countyId;
    QString leaType;      // the lea_type code
};

using printing::InfantFundingArgs;

// What the loop calls for forms that have printouts of their own; the
// program registers its printouts when it registers its form windows. Unset,
// the small-school forms go through the print driver and the infant funding
// printouts log that they are not available yet.
struct LoopPrinters {
    // Forms 110, 111 and 112 for a district: appends its result to PrintLogText.
    std::function<void(int formNo, std::int32_t districtId)> smallSchool;
    std::function<void(const InfantFundingArgs&)> infantFunding;
};
void setLoopPrinters(LoopPrinters printers);
// Sets the infant funding printer alone, keeping the other members.
void setInfantFundingPrinter(std::function<void(const InfantFundingArgs&)> printer);
const LoopPrinters& loopPrinters();

// The four infant funding printouts with their log headings.
struct InfantReport {
    const char* heading;
    const char* name;
};
const std::vector<InfantReport>& infantReports();
// Prints one infant funding report through the registered printer (or logs).
void printInfantFunding(const InfantFundingArgs& args);

class ReportLoop {
public:
    ReportLoop(ReportContext rc, db::Connection& conn);
    // Prints every form for every LEA and returns the status text.
    QString run(const std::vector<LoopLea>& leas, const QStringList& formNos,
                const QDateTime& started = QDateTime::currentDateTime());
    // The main window's context copy after each LEA's print (its GParam).
    std::function<void(const clsGlobalParam&)> contextChanged;
    // Why the LEA may not hold the form (its catalog name), "" when it may:
    // such a pair prints nothing and its log line says why. Unset: none.
    std::function<QString(const LoopLea&, const QString& formName)> notHeld;

private:
    void printOne(const LoopLea& lea, const QString& formNo, clsGlobalParam& ctx);
    ReportContext m_rc;
    db::Connection& m_conn;
};

}  // namespace pd::reports
