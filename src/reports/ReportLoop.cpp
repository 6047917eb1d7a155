/*
 * Runs a batch of forms over a list of LEAs and gathers the outcome as text. ReportLoop::run reads
 * the catalog row of a form, then hands each LEA to printOne, which fills the shared context from
 * the LEA's directory row, publishes it through gParam() and picks a printout by form number.
 * Results travel through the global PrintLogText: printOne and the printouts append to it, and run
 * moves it into the status text and clears it after a form. Printers registered with
 * setLoopPrinters or setInfantFundingPrinter must be in place before run starts, because printOne
 * looks them up at the time of printing.
 */
#include "reports/ReportLoop.h"

#include "entry_screen_services/FormTables.h"
#include "foundation/ErrHandler.h"
#include "foundation/WaitMessage.h"
#include "platform/db/Recordset.h"
#include "printing/PrintDriver.h"
#include "printing/PrintState.h"

namespace pd::reports {

namespace {

// The store is built on first use, so a printer may be registered from anywhere at startup without
// depending on the order in which files are initialized.
LoopPrinters& printersStore() {
    static LoopPrinters p;
    return p;
}

const QString kWaitText = QStringLiteral("Printing Reports");

// The session context as the loop found it comes back when the loop ends.
struct SessionGuard {
    // Taken when the guard is constructed, so the guard must exist before printOne first assigns
    // gParam(). The destructor also restores the session when an exception leaves run.
    clsGlobalParam saved = gParam();
    ~SessionGuard() { gParam() = saved; }
};

}  // namespace

void setLoopPrinters(LoopPrinters printers) { printersStore() = std::move(printers); }
void setInfantFundingPrinter(std::function<void(const InfantFundingArgs&)> printer) {
    printersStore().infantFunding = std::move(printer);
}
const LoopPrinters& loopPrinters() { return printersStore(); }

const std::vector<InfantReport>& infantReports() {
    static const std::vector<InfantReport> r = {
        {" Infant Funding Allocation ", "INFANTFUNDINGALLOCATIONDATA"},
        {" Infant Entitlement ", "INFANTFUNDINGALLOCATION"},
        {" Infant Funding Transfer ", "INFANTFUNDINGTRANSFER"},
        {" Infant Funding Justification ", "INFANTFUNDINGJUSTIFICATION"},
    };
    return r;
}

// Without a registered printer the call still succeeds and ends the log line itself, so the loop
// goes on to the next printout.
void printInfantFunding(const InfantFundingArgs& args) {
    if (loopPrinters().infantFunding) return loopPrinters().infantFunding(args);
    PrintLogText += QStringLiteral("\t- Not yet implemented") + kCrLf;
}

ReportLoop::ReportLoop(ReportContext rc, db::Connection& conn) : m_rc(std::move(rc)), m_conn(conn) {}

// Works on the caller's ctx by reference: what is set here for one LEA stays in ctx for the next,
// until that LEA's own directory row overwrites it. The two early returns leave ctx and gParam()
// untouched.
void ReportLoop::printOne(const LoopLea& lea, const QString& formNo, clsGlobalParam& ctx) {
    const int form = ctx.FormNo;
    // The LEA's open directory row of the report year.
    db::Recordset dir;
    dir.open(QStringLiteral("SELECT * FROM OVM_LEAS WHERE FISCAL_YEAR = ? AND COUNTY_ID = ? AND SCHOOL_DISTRICT_ID = ? "
                            "AND SCHOOL_ID = ? AND STAT_TYPE = 'OPEN'"),
             m_conn, {ctx.ReportYear, lea.countyId.toLong(), lea.districtId.toLong(), lea.schoolId.toLong()});
    const bool infant = form >= 100 && form <= 102;
    // District 12345 gives "12345" alone, "12345-0000678" for its school 678, and the lea_type
    // code instead of the school number on an infant form.
    QString label = lea.districtId;
    if (infant) label += QLatin1Char('-') + lea.leaType;
    else if (lea.schoolId.toLong() != 0) label += QLatin1Char('-') + vb::format(lea.schoolId.toLong(), "0000000");
    PrintLogText += QStringLiteral("\tLEA: ") + label;
    // Asked before the directory check, so an LEA that fails both is logged with the reason from
    // notHeld.
    if (notHeld) {
        if (const QString why = notHeld(lea, ctx.formname); !why.isEmpty()) {
            PrintLogText += QStringLiteral(" - Not printed: ") + why + kCrLf;
            return;
        }
    }
    if (dir.EOF()) {
        PrintLogText += QStringLiteral(" - Not printed: the LEA has no open directory row for the fiscal year") + kCrLf;
        return;
    }
    ctx.DistrictID = dir.value("school_district_id").toLong();
    ctx.CountyID = dir.value("county_id").toLong();
    ctx.ReportYear = dir.value("fiscal_year").toLong();
    ctx.CountyName = dir.value("county_name").toString();
    ctx.DistrictName = dir.value("school_district_name").toString();
    // The forms kept per school print the LEA's school (a SELPA's keep the
    // school name as it was); every other form the district's.
    if (formtables::keepsStatusBySchool(ctx.formname)) {
        ctx.SchoolId = dir.value("SCHOOL_ID").toLong();
        if (!infant) ctx.SchoolName = dir.value("school_name").toString();
    } else {
        ctx.SchoolId = 0;
    }
    dir.close();
    // The print driver and the printouts read the session context.
    gParam() = ctx;
    // The callback and the print driver get this copy, so what they do with it cannot alter the
    // loop's own ctx. The callback runs before the printout starts.
    clsGlobalParam windowCtx;
    ctx.CopyTo(windowCtx);
    if (contextChanged) contextChanged(windowCtx);

    // The flag is reset by a destructor, so it also drops when a printout throws; guarded in run
    // then sees the failure with the flag already off.
    ReportLoopActive = true;
    struct LoopOff {
        ~LoopOff() { ReportLoopActive = false; }
    } loopOff;
    if (form == 110 || form == 111 || form == 112) {
        if (loopPrinters().smallSchool) {
            // The small school printouts print and log unless a form window asked.
            PrintSource = QStringLiteral("MAIN");
            struct SourceOff {
                ~SourceOff() { PrintSource.clear(); }
            } sourceOff;
            loopPrinters().smallSchool(form, ctx.DistrictID);
        } else {
            QString table = ctx.formname;
            mPrintForm(windowCtx, table, false);
        }
    } else if (form == 102) {
        // Form 102 stands for four printouts, logged one below the other under the same LEA line.
        // Forms 100 and 101 count as infant forms above, yet print through the driver like
        // ordinary forms.
        for (const InfantReport& r : infantReports()) {
            PrintLogText += kCrLf + QStringLiteral("\t\t") + QLatin1String(r.heading);
            InfantFundingArgs a;
            a.reportName = QLatin1String(r.name);
            a.districtId = ctx.DistrictID;
            a.countyId = ctx.CountyID;
            a.reportYear = ctx.ReportYear;
            a.reportPeriod = windowCtx.ReportPeriod;
            a.fiscalYearCaption = printing::fiscalYearCaption(windowCtx);
            a.periodText = windowCtx.PeriodText;
            a.countyName = ctx.CountyName;
            a.districtName = ctx.DistrictName;
            a.schoolId = ctx.SchoolId;
            a.formNo = static_cast<std::int16_t>(ctx.FormNo);
            printInfantFunding(a);
        }
    } else {
        QString table = ctx.formname;
        mPrintForm(windowCtx, table, false);
    }
    Q_UNUSED(formNo);
}

// A failure is contained at the level of one LEA: guarded answers false, the log line gets " -
// Print failed" and the next LEA follows. An empty LEA list still yields a block with the form's
// name.
QString ReportLoop::run(const std::vector<LoopLea>& leas, const QStringList& formNos, const QDateTime& started) {
    const QString stamp = runStamp(started);
    SessionGuard session;
    clsGlobalParam ctx = m_rc.session;
    PrintLogText.clear();
    QString text;
    ShowWaitMsg(kWaitText);
    for (const QString& formNo : formNos) {
        db::Recordset cat;
        cat.open(QStringLiteral("SELECT * FROM QTV_TRUV_FORMS WHERE FORM_NO = ?"), m_conn, {formNo.toInt()});
        // A form number that is not numeric converts to 0 and is looked up as such. Skipping here
        // leaves ctx with the previous form's values, which the next form found replaces.
        if (cat.EOF()) {
            text += formNo + QStringLiteral(" - Not printed: the form has no catalog row") + kCrLf + kCrLf + kCrLf;
            continue;
        }
        ctx.FormNo = cat.value("form_no").toLong();
        ctx.FormDisplayName = cat.value("form_display_name").toString();
        ctx.formname = cat.value("form_name").toString();
        ctx.FormDisplayTitle = cat.value("form_title1").toString();
        QString block = ctx.FormDisplayName + kCrLf;
        for (const LoopLea& lea : leas) {
            const bool ok = guarded(QStringLiteral("frmMain"), QStringLiteral("mnuNew_Reports_Click"),
                                    [&] { printOne(lea, formNo, ctx); });
            if (!ok) PrintLogText += QStringLiteral(" - Print failed") + kCrLf;
            ShowWaitMsg(QString());
            ShowWaitMsg(kWaitText);
        }
        PrintLogText += kCrLf;
        block += PrintLogText;
        text += block + kCrLf;
        // Cleared so that the next form's block does not repeat these lines.
        PrintLogText.clear();
    }
    ShowWaitMsg(QString());
    return QStringLiteral("Reports Printing.. Date & Time: ") + stamp + kCrLf + kCrLf + text + kCrLf +
           QStringLiteral(" Print Operation Completed.");
}

}  // namespace pd::reports
