/*
 * Takes one form from its context to the printer, a PDF file or the preview. Both entry points
 * pack their arguments into a Job and go through guardedRun, which admits one print at a time and
 * answers a reported failure with Failed. Inside it, run picks the layout, opens the rows, binds
 * them, computes the figures, fills the header captions and hands the report to output, in that
 * order, since each step works on what the one before prepared. The Job also carries the table
 * name and page count back. ReportLoopActive turns messages into log lines and a preview into a
 * direct print.
 */
#include "printing/PrintDriver.h"

#include "foundation/ErrHandler.h"
#include "foundation/Utilities.h"
#include "foundation/clsGlobalParam.h"
#include "foundation/clsMyAdoUtils.h"
#include "platform/runtime/VbError.h"
#include "platform/ui/MsgBox.h"
#include "printing/PrintQueries.h"
#include "printing/ReportCaptions.h"
#include "printing/ReportCatalog.h"
#include "printing/ReportOutput.h"

#include <QCoreApplication>
#include <QPrinter>

namespace pd {

namespace {

const QString kModMain = QStringLiteral("modMain");
const QString kCrLf = QStringLiteral("\r\n");

// The hook is a function-local static handed out by reference, so that setFormReportPreviewHook
// and output work on the same one.
std::function<void(FormReport&)>& previewHook() {
    static std::function<void(FormReport&)> hook;
    return hook;
}

// Without a registered service the text is dropped and the print goes on.
void waitMessage(const QString& text) {
    if (printServices().waitMessage) printServices().waitMessage(text);
}

// The small school forms (100 to 102) log under their group, three tabs deep.
bool smallSchoolForm() {
    const std::int32_t form = gParam().FormNo;
    return form >= 100 && form <= 102;
}

void log(const QString& line, bool deep = false) {
    PrintLogText += (deep ? QStringLiteral("\t\t\t") : QStringLiteral("\t")) + line + kCrLf;
}

// The form has rows for the LEA but the LEA has no directory row of that
// fiscal year, which the form's query joins: that row is missing. (The
// queries that join other directory rows, or none, are not asked.)
bool directoryRowMissing(const QString& code, const QString& table, const PrintKeys& k) {
    // The names stand in capitals because run passes the form code in upper case. For these forms
    // an empty result is reported as no records.
    for (const char* other : {"BRL_SD_CSP_NEW", "DISTSCHLLIMITK12", "SELPAADAALLOC", "SPEDTAXALLOC"})
        if (code == QLatin1String(other)) return false;
    try {
        // The table name is joined into the SQL text, as a name cannot be bound as a parameter. A
        // name that fails the check throws VbError, which the catch below turns into false.
        requirePlainTableName(table);
        db::Connection& conn = gAdoUtil().Conn();
        const Variant directory = conn.scalar(
            QStringLiteral("SELECT COUNT(*) FROM OVM_LEAS WHERE COUNTY_ID = ? AND SCHOOL_DISTRICT_ID = ? AND "
                           "SCHOOL_ID = ? AND FISCAL_YEAR = ?"),
            {Variant(k.countyId), Variant(k.districtId), Variant(k.schoolId), Variant(k.fiscalYear)});
        // With a directory row present the empty result has another cause, so the form's rows are
        // counted only when it is absent. An LEA with neither directory row nor form rows gets
        // false as well, and run reports no records.
        if (directory.toLong() > 0) return false;
        const Variant rows = conn.scalar(
            QStringLiteral("SELECT COUNT(*) FROM ") + table +
                QStringLiteral(" WHERE FISCAL_YEAR = ? AND COUNTY_ID = ? AND PERIOD_ID = ? AND SCHOOL_DISTRICT_ID = ? "
                               "AND SCHOOL_ID = ?"),
            {Variant(k.fiscalYear), Variant(k.countyId), Variant(k.periodId), Variant(k.districtId),
             Variant(k.schoolId)});
        return rows.toLong() > 0;
    } catch (const VbError&) {
        return false;   // a table that cannot be counted says nothing about the directory
    }
}

QString directoryRowMissingText(const PrintKeys& k) {
    return QStringLiteral("The form has rows, but the LEA directory (OVM_LEAS) has no row for county %1, district %2, "
                          "school %3 in fiscal year %4: the form cannot be printed.")
        .arg(k.countyId)
        .arg(k.districtId)
        .arg(k.schoolId)
        .arg(k.fiscalYear);
}

// Holds what one print needs and what it gives back. The context and the table name are references
// and must outlive the Job; run writes the name of the table it really read into table.
struct Job {
    Job(const clsGlobalParam& context, QString& formTable) : ctx(context), table(formTable) {}
    const clsGlobalParam& ctx;
    QString& table;
    bool summary = false;
    FormReport* given = nullptr;     // a layout chosen by the caller; null: from the catalog
    PrintTarget target = PrintTarget::Preview;
    QString pdfPath;
    int pages = 0;
    // The charter block grant form: the rows of its further pages.
    db::RecordsetPtr nonResident, supplemental;
};

// Sends a bound and captioned report to the job's target. The layout's orientation is set before
// rendering in each case. A PDF or printer run that yields no pages throws, so that it ends as a
// reported failure and not as Printed.
PrintOutcome output(Job& job, FormReport& rpt, const QString& code) {
    report::Report& layout = rpt.layout();
    // The class size penalty and basic-aid choice forms print landscape on every path.
    const bool wide = code == QLatin1String("BRL_SD_CSP_NEW") || code == QLatin1String("ATT_SD_BS");
    switch (job.target) {
    case PrintTarget::Pdf:
        layout.orientation = wide ? QPageLayout::Landscape : QPageLayout::Portrait;
        job.pages = layout.renderToPdf(job.pdfPath);   // a file that cannot be written: FileWriteError, asked by guarded
        if (job.pages <= 0)
            throw VbError(err::PermissionDenied, QStringLiteral("The PDF file %1 could not be written.").arg(job.pdfPath));
        return PrintOutcome::Printed;
    case PrintTarget::Printer: {
        QPrinter& printer = report::programPrinter();
        if (!printing::printerUsable()) {
            // Said as a preview's print says it; a direct print of the report loop logs it.
            if (ReportLoopActive) log(QStringLiteral("- ") + FormReport::printerProblemText());
            else ui::msgBox(FormReport::printerProblemText(), ui::mb::Information | ui::mb::OKOnly);
            return PrintOutcome::Failed;
        }
        // The printer object is shared by the whole program, so its orientation is noted here (2
        // landscape, 1 portrait) and put back after the render, also when the render throws.
        // Otherwise the next print would start from this form's setting.
        const int before = printer.pageLayout().orientation() == QPageLayout::Landscape ? 2 : 1;
        doEvents();
        SetPrinterOrientation(&printer, wide ? 2 : 1);
        layout.orientation = wide ? QPageLayout::Landscape : QPageLayout::Portrait;
        try {
            job.pages = layout.render(printer);   // a PDF file chosen in the printer setup: FileWriteError
        } catch (...) {
            SetPrinterOrientation(&printer, before);
            throw;
        }
        SetPrinterOrientation(&printer, before);
        if (job.pages <= 0)
            throw VbError(err::DatabaseError,
                          QStringLiteral("The report could not be sent to the printer %1.").arg(printer.printerName()));
        return PrintOutcome::Printed;
    }
    case PrintTarget::Preview: {
        const bool summaryLandscape = code == QLatin1String("SENPSLCI") && job.summary;
        const bool landscape = summaryLandscape || wide;
        if (summaryLandscape) setReportCaption(rpt, QStringLiteral("Section1"), QStringLiteral("lblFormName"),
                                        QStringLiteral("Summary NPS/LCI Data Entry Report"));
        layout.orientation = landscape ? QPageLayout::Landscape : QPageLayout::Portrait;
        // The hook gets the report with its rows, captions and orientation in place, and the
        // printer's own setting is not touched.
        if (previewHook()) {
            previewHook()(rpt);
            return PrintOutcome::Previewed;
        }
        QPrinter& printer = report::programPrinter();
        const int before = printer.pageLayout().orientation() == QPageLayout::Landscape ? 2 : 1;
        SetPrinterOrientation(&printer, landscape ? 2 : 1);
        layout.preview(printer, ui::askingWindow());
        SetPrinterOrientation(&printer, before);
        return PrintOutcome::Previewed;
    }
    }
    return PrintOutcome::Failed;
}

// The charter block grant form prints under the wait message.
PrintOutcome outputWaiting(Job& job, FormReport& rpt, const QString& code) {
    // The message is taken down on both ways out. The exception is passed on, so that guardedRun
    // still logs and reports it.
    waitMessage(QStringLiteral("Printing Reports.."));
    try {
        const PrintOutcome outcome = output(job, rpt, code);
        waitMessage(QString());
        return outcome;
    } catch (...) {
        waitMessage(QString());
        throw;
    }
}

// Carries out the steps of one print. Expected endings, such as no choice, no layout or no rows,
// come back as outcomes; failures leave as exceptions for guardedRun to report.
PrintOutcome run(Job& job) {
    const clsGlobalParam& ctx = job.ctx;
    const QString code = ctx.formname.toUpper();
    const HeaderTexts texts = HeaderTexts::of(ctx);
    const PrintKeys keys{ctx.CountyID, ctx.DistrictID, ctx.ReportYear, ctx.ReportPeriod, ctx.SchoolId};

    // The county office charter block grant choice.
    if (code == QLatin1String("ATTCSBGCOE") && !job.given) {
        ScreenMouseEnabled(true);
        // 999 stands for no answer yet. It is set before the dialog opens, so that the choice of
        // an earlier print is not taken for this one. If it is still there afterwards, because the
        // dialog was closed or no dialog service is registered, the print ends with NoChoice.
        BlockGrantPrintChoice = 999;
        if (printServices().blockGrantChoice) printServices().blockGrantChoice(BlockGrantPrintFromWindow);
        for (int i = 0; i < 3; ++i) doEvents();
        ScreenMouseEnabled(BlockGrantPrintFromWindow);
        if (BlockGrantPrintChoice == 999) return PrintOutcome::NoChoice;
    }

    // The layout.
    std::unique_ptr<FormReport> made;
    // rpt points to the layout in use in both cases. A layout from the catalog is owned by made
    // and lives until run returns; a given one stays the caller's.
    FormReport* rpt = job.given;
    if (!rpt) {
        if (code == QLatin1String("SENPSLCI") && job.summary) made = makeReportLayout(QStringLiteral("rptSeNpsLciFormSummary"));
        else if (code == QLatin1String("ATTCSBGCOE") && BlockGrantPrintChoice == 2) made = GetReport(QStringLiteral("ATTCSBGCOEADA"));
        else made = GetReport(ctx.formname);
        rpt = made.get();
        if (!rpt) {
            // A report run logs it and goes on with the next LEA; the form's
            // own print says it.
            if (ReportLoopActive) log(QStringLiteral("- Not yet implemented"));
            else ui::msgBox(QStringLiteral("Not yet implemented"), ui::mb::Information | ui::mb::OKOnly);
            return PrintOutcome::NoLayout;
        }
    }

    // The rows.
    const PrintQueries queries = buildPrintQueries(ctx.formname, job.table, keys, job.summary, BlockGrantPrintChoice);
    // The query builder may change the table: choice 2 of the county office block grant turns it
    // into ATTCSBGCOEADA. The name is stored before directoryRowMissing needs it, and mPrintForm's
    // caller sees it too.
    job.table = queries.table;
    db::RecordsetPtr rows = gAdoUtil().getNewRecordSet();
    rows->open(queries.main.sql, gAdoUtil().Conn(), queries.main.params);
    long extraRows = 0;
    // buildPrintQueries fills type11 and type2 together and just for ATT_CS_BG_U, so testing one
    // of them is enough.
    if (!queries.type11.isEmpty()) {
        for (auto [q, set] : {std::pair{&queries.type11, &job.nonResident}, std::pair{&queries.type2, &job.supplemental}}) {
            *set = gAdoUtil().getNewRecordSet();
            (*set)->open(q->sql, gAdoUtil().Conn(), q->params);
            (*set)->disconnect();
            // A negative count is taken as 0, so that it cannot lower the sum.
            extraRows += std::max(0L, (*set)->recordCount());
        }
    }

    const bool bgU = code == QLatin1String("ATT_CS_BG_U");
    // A block grant form with no main rows but, say, three supplemental rows still prints.
    if (rows->recordCount() <= 0 && !(bgU && extraRows > 0)) {
        if (directoryRowMissing(code, job.table, keys)) {
            const QString text = directoryRowMissingText(keys);
            if (ReportLoopActive) log(QStringLiteral("- ") + text);
            else ui::msgBox(text, ui::mb::Exclamation | ui::mb::OKOnly);
            return PrintOutcome::Failed;
        }
        if (ReportLoopActive && smallSchoolForm()) log(QStringLiteral("- No Records to Print"), true);
        // This line is logged outside the report loop too. No box appears, so the caller has to
        // act on NothingToPrint.
        log(QStringLiteral("- No Records to Print"));
        if (bgU && ReportLoopActive) log(QStringLiteral("- Number of Record(s) Printed = 0"));
        return PrintOutcome::NothingToPrint;
    }
    // The charter block grant form: its further pages in the same report; its
    // header from the first kind of rows it has.
    db::Recordset* headerRows = rows.get();
    // The further rows must be handed over before bind, as FormReport asks. When the main rows are
    // empty, the check above has made sure that at least one further set has rows, so the header
    // is filled from a set that is not empty.
    if (bgU) {
        rpt->bindFurther(*job.nonResident, *job.supplemental);
        if (rows->recordCount() <= 0)
            headerRows = job.nonResident->recordCount() > 0 ? job.nonResident.get() : job.supplemental.get();
    }

    // Bind, totals, captions.
    rpt->bind(*rows);
    rpt->computeFigures(*rows);
    // Without a registered service the print counts as outside a corrections period.
    const bool corrections = printServices().correctionPeriod && printServices().correctionPeriod();
    const HeaderResult header = setHeaderCaptions(*rpt, *headerRows, texts, corrections);

    // Output: in the report loop straight to the printer, with its log lines.
    if (ReportLoopActive && job.target == PrintTarget::Preview) job.target = PrintTarget::Printer;
    const PrintOutcome outcome = bgU ? outputWaiting(job, *rpt, code) : output(job, *rpt, code);
    if (ReportLoopActive && outcome == PrintOutcome::Printed) {
        if (bgU) {
            // With 12 main, 3 non-resident and 2 supplemental rows extraRows is 5 and the log says
            // 17.
            log(QStringLiteral("- Number of Record(s) Printed = %1").arg(std::max(0L, rows->recordCount()) + extraRows));
        } else {
            // A form never saved has no status row to count its records:
            // the rows printed are counted instead.
            const QString count = header.statusFound ? vb::strOrEmpty(header.numRecord)
                                                     : QString::number(std::max(0L, rows->recordCount()));
            log(QStringLiteral("- Number of Record(s) Printed = ") + count, smallSchoolForm());
            if (!header.statusFound) log(QStringLiteral("- The form has not been saved: no certificate number printed."));
        }
    }
    return outcome;
}

PrintOutcome guardedRun(Job& job) {
    // A print lets waiting events run (doEvents), so another print command can arrive in the
    // middle of it; it ends here with Busy. The test comes before running is made, and running
    // lives until the function returns, which covers the error box and a repeated try.
    if (printing::printRunning()) return PrintOutcome::Busy;
    printing::PrintRun running;
    PrintOutcome outcome = PrintOutcome::Failed;
    const bool completed = guarded(kModMain, QStringLiteral("mPrintForm"), [&] {
        // The exception is logged here and thrown again, because guarded has to see it to report
        // it. A Retry runs this block again with the same Job, so run must cope with a table and
        // target already changed by the first try.
        try {
            outcome = run(job);
        } catch (const VbError& e) {
            if (ReportLoopActive) log(QStringLiteral("- Print failed: ") + e.description());
            throw;
        } catch (const std::exception& e) {
            if (ReportLoopActive) log(QStringLiteral("- Print failed: ") + QString::fromLocal8Bit(e.what()));
            throw;
        }
    });
    return completed ? outcome : PrintOutcome::Failed;
}

}  // namespace

// The one set of services, returned by reference so that the layers above can fill in its members.
// The driver tests each for being set before calling it.
PrintServices& printServices() {
    static PrintServices services;
    return services;
}

void setFormReportPreviewHook(std::function<void(FormReport&)> hook) { previewHook() = std::move(hook); }

PrintOutcome mPrintForm(const clsGlobalParam& ctx, QString& table, bool summary) {
    Job job{ctx, table};
    job.summary = summary;
    return guardedRun(job);
}

PrintOutcome printFormReport(const clsGlobalParam& ctx, const QString& table, FormReport& rpt, PrintTarget target,
                             const QString& pdfPath, int* pages) {
    // The caller's name is const, so the Job works on a copy, and a changed table name is not
    // passed back.
    QString t = table;
    Job job{ctx, t};
    job.given = &rpt;
    job.target = target;
    job.pdfPath = pdfPath;
    const PrintOutcome outcome = guardedRun(job);
    // The count stays 0 for a preview and for a run that ended before rendering.
    if (pages) *pages = job.pages;
    return outcome;
}

}  // namespace pd
