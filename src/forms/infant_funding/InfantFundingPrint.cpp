/*
 * Prints or previews the four infant funding reports through one shared routine, run(), with a
 * constant Printout record supplying what differs between them. It gets the report from the
 * catalog, opens the query into a disconnected recordset, settles the empty and blank-form cases,
 * binds the rows, fills the captions and sends the result to the printer or the preview. The
 * entitlement amounts are calculated wholly in SQL by nested SELECTs. When printing, outcomes are
 * added to PrintLogText; in the preview an empty result is told in a message box.
 */
#include "forms/infant_funding/InfantFundingPrint.h"

#include "forms/infant_funding/rptInfantFunding.h"
#include "foundation/ErrHandler.h"
#include "foundation/Globals.h"
#include "foundation/Utilities.h"
#include "foundation/WaitMessage.h"
#include "foundation/clsGlobalParam.h"
#include "foundation/clsMyAdoUtils.h"
#include "platform/db/Recordset.h"
#include "platform/report/Report.h"
#include "platform/runtime/VbError.h"
#include "platform/ui/MsgBox.h"
#include "printing/PrintDriver.h"
#include "printing/PrintState.h"
#include "printing/ReportCaptions.h"
#include "printing/ReportCatalog.h"
#include "printing/ReportOutput.h"

#include <QCoreApplication>
#include <QPrinter>

namespace pd {

namespace {

const QString kModMain = QStringLiteral("modMain");
const QString kCrLf = QStringLiteral("\r\n");
// Starts with AND, so it has to follow a WHERE condition. It lets a blank form run the same query
// and get its columns without a single row.
const QString kNever = QStringLiteral(" AND ( 1 <> 1 )");

// run() tests the kind for the steps that apply to one report: the Null and blank text check, the
// captions of a blank transfer, and the entitlement's lists and footer.
enum class Kind { AllocationData, Entitlement, Transfer, Justification };

// What sets one printout apart in the frame.
struct Printout {
    Kind kind;
    // The procedure name passed to guarded() together with the module name.
    const char* procedure;
    // Serves both to fetch the report from the catalog and to match a requested name, which is
    // upper-cased first; it must therefore be written in capitals.
    const char* catalogName;
    const char* title;
    const char* blankNullColumn;   // the column set to Null in a blank form's row
    const char* countTab;          // before the printed count in the log
    const char* countEnd;          // after it
    // Builds the SQL with its parameters; it must return the column named in blankNullColumn, or
    // the blank row cannot be filled.
    InfantQuery (*query)(const InfantFundingArgs&);
};

const Printout kAllocationData{Kind::AllocationData, "PrintInfantFundingAllocationData", "INFANTFUNDINGALLOCATIONDATA",
                               "SELPA District Infant Funding Ages 0-2 Program Allocation Report", "P2AllocDISOp",
                               "\t", "", &infantAllocationDataQuery};
const Printout kEntitlement{Kind::Entitlement, "PrintInfantFundingAllocation", "INFANTFUNDINGALLOCATION",
                            "SELPA District Infant Funding Ages 0-2 Program Report", "COLASDC", "\t\t", "",
                            &infantEntitlementQuery};
const Printout kTransfer{Kind::Transfer, "PrintInfantFundingTransfer", "INFANTFUNDINGTRANSFER", "Units Transfered",
                         "TrSDC1", "\t", "", &infantTransferQuery};
const Printout kJustification{Kind::Justification, "PrintInfantFundingJustification", "INFANTFUNDINGJUSTIFICATION",
                              "SELPA District Infant Funding Ages 0-2 Program Report", "Justification", "\t", "\r\n",
                              &infantJustificationQuery};

// The keys of the SELPA's rows, in the order of the key conditions below.
db::Params keyParams(const InfantFundingArgs& a) {
    // Five values for the five placeholders of keyWhere(); changing the order in one place means
    // changing it in the other.
    return {Variant(a.countyId), Variant(a.schoolId), Variant(a.districtId), Variant(a.reportYear),
            Variant(a.reportPeriod)};
}

// Each %1 is replaced by the alias, so "IFA" gives "IFA.COUNTY_ID = ?" and so on. The text starts
// with a space, and further conditions can be added with AND.
QString keyWhere(const QString& alias) {
    return QStringLiteral(" WHERE %1.COUNTY_ID = ? AND %1.SCHOOL_ID = ? AND %1.SCHOOL_DISTRICT_ID = ? AND "
                          "%1.FISCAL_YEAR = ? AND %1.PERIOD_ID = ?")
        .arg(alias);
}

// The unit kinds as they stand within the column names: "P1" + "Alloc" + "SDC1Se" + "Op" is
// P1AllocSDC1SeOp. The column list, the averages and the totals all loop over this list, so a stem
// added here reaches each of them but not the amounts C1 to C17.
const char* const kStems[] = {"SDC1Se", "SDC2Se", "SDC1NSe", "SDC2Nse", "ResSplt", "DIS"};

// The 24 unit columns of the allocation row, P-1 then P-2, allocated then operated.
QStringList unitColumns() {
    QStringList c;
    for (const char* period : {"P1", "P2"})
        for (const char* suffix : {"", "Op"})
            for (const char* stem : kStems)
                c << QLatin1String(period) + QStringLiteral("Alloc") + QLatin1String(stem) + QLatin1String(suffix);
    return c;
}

// The allocation rows of the SELPA joined with each district's SELPA
// parameters of the same fiscal year (one row each, so that nothing is
// counted twice) and the state parameters of that year.
QString allocationFrom() {
    // Inner joins: an allocation row without SELPA parameters, or a year without state parameters,
    // drops out of the report. The county is matched with AU_county, not with the district's own
    // county_id.
    return QStringLiteral(
               " FROM InfantFundingAllocation IFA"
               " INNER JOIN LeaSelpaParams LSP ON IFA.SelpaAUDist = LSP.school_district_id"
               " AND IFA.SelpaAUDistSchoolId = LSP.school_id AND IFA.COUNTY_ID = LSP.AU_county"
               " AND IFA.FISCAL_YEAR = LSP.fiscal_year"
               " INNER JOIN Param ON IFA.FISCAL_YEAR = Param.FISCAL_YEAR") +
           keyWhere(QStringLiteral("IFA"));
}

// Each entry of more is a complete select expression, with its alias if it needs one. No FROM is
// added; allocationFrom() brings it with its leading space.
QString allocationSelect(const QStringList& more) {
    QStringList cols{QStringLiteral("LSP.county_id"), QStringLiteral("LSP.school_district_id"),
                     QStringLiteral("LSP.SchoolDistrictName"), QStringLiteral("IFA.SelpaAUDist")};
    for (const QString& c : unitColumns()) cols << QStringLiteral("IFA.") + c;
    cols << more;
    return QStringLiteral("SELECT ") + cols.join(QStringLiteral(", "));
}

const QString kDistrictOrder = QStringLiteral(" ORDER BY IFA.SelpaAUDist, IFA.SelpaAUDistSchoolId");

// The lesser of the allocated and the operated average: the allocated one
// when it is strictly below, else the operated one (also when either is Null).
QString lesser(const QString& allocated, const QString& operated) {
    // With 3 allocated and 5 operated units the result is 3; with 4 and 3.5 it is 3.5. When either
    // is Null the comparison is not true, so the ELSE branch gives the operated value.
    return QStringLiteral("(CASE WHEN %1 < %2 THEN %1 ELSE %2 END)").arg(allocated, operated);
}

void setCaption(FormReport& rpt, const char* section, const char* control, const QString& caption) {
    setReportCaption(rpt, QString::fromLatin1(section), QString::fromLatin1(control), caption);
}

// A control of a section by name; raises when the layout lacks it.
report::Control& controlOf(FormReport& rpt, const QString& section, const QString& name) {
    report::Control* c = rpt.control(section, name);
    if (!c) raise(err::ItemNotFound, QStringLiteral("The report %1 has no control %2 in %3.").arg(rpt.Name, name, section));
    return *c;
}

// Moves a control to a top (twips); its section grows to hold it.
void setTop(FormReport& rpt, const QString& section, const QString& name, double twips) {
    report::Control& c = controlOf(rpt, section, name);
    // A point is 20 twips, so 11500 twips become 575 points. The control keeps its size, and the
    // section's height is only ever raised, never lowered.
    c.rect.moveTop(twips / 20.0);
    if (report::Section* s = rpt.layout().section(section)) s->height = std::max(s->height, c.rect.bottom());
}

// Blank entitlement: the total line low on the page, the entry lines in view.
// Filled: the entry lines hidden, the total line under the lists.
void entitlementFooter(FormReport& rpt, const InfantFundingArgs& a, const InfantSummaryLists& lists) {
    const QString footer = QStringLiteral("Section6");
    report::Section* s = rpt.layout().section(footer);
    if (!s) raise(err::ItemNotFound, QStringLiteral("The report %1 has no section %2.").arg(rpt.Name, footer));
    // Both labels are moved to the same top so that they stay on one line.
    if (a.blank) {
        setTop(rpt, footer, QStringLiteral("label178"), 11500);
        setTop(rpt, footer, QStringLiteral("label210"), 11500);
        controlOf(rpt, footer, QStringLiteral("Shape9")).visible = false;
    } else {
        // Matches the first five letters of the name without regard to case, so a control whose
        // name begins with "Extra" in any spelling is hidden on a filled form.
        for (report::Control& c : s->controls)
            if (c.name.left(5).toUpper() == QLatin1String("EXTRA")) {
                c.visible = false;
                doEvents();
            }
        // The total line is placed by the number of districts listed. The cast is tested because
        // run() holds the report as a plain FormReport.
        if (auto* layout = dynamic_cast<rptInfantFundingAllocation*>(&rpt)) layout->placeTotalUnderLists(lists.lines);
    }
    // On a blank form the lists are empty, so these captions are set to empty text.
    setCaption(rpt, "Section6", "lblList1", lists.list1);
    setCaption(rpt, "Section6", "lblList2", lists.list2);
    setCaption(rpt, "Section6", "lblList3", lists.list3);
}

// "Fiscal Year:" and eight no-break spaces: a blank form's heading without LEA.
QString blankFiscalYear() { return QStringLiteral("Fiscal Year:") + QString(8, QChar(0xA0)); }

// Step 4 of the frame: the blank row, or the empty case. False when there is
// nothing to print (said or logged).
bool rowsToPrint(const Printout& p, const InfantFundingArgs& a, db::Recordset& rows, bool& blankRow) {
    blankRow = false;
    // A printed blank form needs one record to have something to print. The query of a blank form
    // returns no rows, so one is added here with a single column set to Null. In the preview no
    // row is added, and a blank form ends with the message below.
    if (a.print && a.blank && (a.heading == 0 || a.heading == 1)) {
        rows.addNew();
        rows.setValue(QString::fromLatin1(p.blankNullColumn), Variant::null());
        rows.update();
        blankRow = true;
        return true;
    }
    if (rows.recordCount() >= 1) return true;
    if (a.print) {
        PrintLogText += QStringLiteral("\t - No Records to Print");
    } else {
        // The wait text is emptied and pending events are handled before the box opens, since the
        // box holds up the program until it is answered.
        ShowWaitMsg(QString());
        doEvents();
        ui::msgBox(QStringLiteral("No records to print"), ui::mb::Information | ui::mb::OKOnly);
    }
    return false;
}

// The justification's own check: an empty or all-blank first text prints
// nothing (a Null text prints empty, on a blank form or not).
bool justificationToPrint(const InfantFundingArgs& a, db::Recordset& rows) {
    // Called after rowsToPrint() has returned true, so a first row exists. The one added for a
    // blank form holds a Null text and therefore passes.
    rows.moveFirst();
    const Variant text = rows.value(QStringLiteral("Justification"));
    if (text.isNull()) return true;
    if (!vb::strOrEmpty(text).trimmed().isEmpty()) return true;
    // The line break is written here because this way out skips output(), where countEnd would
    // have ended the log line.
    if (a.print) {
        PrintLogText += QStringLiteral("\t - No Records to Print") + kCrLf;
    } else {
        ShowWaitMsg(QString());
        doEvents();
        ui::msgBox(QStringLiteral("No records to print"), ui::mb::Information | ui::mb::OKOnly);
    }
    return false;
}

// Steps 7 to 11: heading, footing, window, LEA captions, certificate number.
void fillCaptions(const Printout& p, const InfantFundingArgs& a, FormReport& rpt) {
    db::Connection& conn = gAdoUtil().Conn();
    // A blank form with heading 0 leaves out the year, the period and the LEA; one with any other
    // heading shows them like a filled form.
    const bool emptyHeading = a.blank && a.heading == 0;
    setCaption(rpt, "Section1", "lblFormName", QString::fromLatin1(p.title));
    setCaption(rpt, "Section1", "LBLFISCALYEAR", emptyHeading ? blankFiscalYear() : a.fiscalYearCaption);
    setCaption(rpt, "Section1", "LBLPERIOD", emptyHeading ? QString() : a.periodText);

    const clsGlobalParam& g = gParam();
    setCaption(rpt, "Sec45", "lblVersion", QString::number(a.reportYear) + QLatin1Char('-') + gVersionText);
    // correctionPeriod is a callback that may be unset, so it is tested before it is called; unset
    // counts as no correction period.
    const bool corrections = printServices().correctionPeriod && printServices().correctionPeriod();
    setCaption(rpt, "Sec45", "label4",
               reportTitleLine(g.ReconciliationMode != 0 || g.ForecastingMode != 0, ModeTitle, corrections));
    rpt.layout().title = QStringList{QStringLiteral("Infant Funding"), a.fiscalYearCaption, a.periodText,
                                     a.countyName, a.districtName}
                             .join(QStringLiteral(" \\ "));
    rpt.layout().previewSize = QSize(740, 520);

    if (emptyHeading) {
        setCaption(rpt, "Section1", "lblCountyName", QStringLiteral("County:"));
        setCaption(rpt, "Section1", "lblDistrictName", QStringLiteral("District:"));
    } else {
        // The LEA's directory row of the report's fiscal year.
        db::Recordset lea;
        lea.open(QStringLiteral("SELECT county_id, county_name, school_district_id, school_district_name FROM OVM_LEAS "
                                "WHERE school_district_id = ? AND school_id = ? AND county_id = ? AND fiscal_year = ?"),
                 conn, {Variant(a.districtId), Variant(a.schoolId), Variant(a.countyId), Variant(a.reportYear)});
        // Without a directory row for that year the four LEA captions are not touched and keep
        // what the layout gave them.
        if (!lea.EOF()) {
            setCaption(rpt, "Section1", "lblDistrictName",
                       QStringLiteral("District: ") + vb::strOrEmpty(lea.value(QStringLiteral("school_district_name"))));
            setCaption(rpt, "Section1", "lblCountyID", vb::format(lea.value(QStringLiteral("county_id")),
                                                                  QStringLiteral("00")));
            setCaption(rpt, "Section1", "lblCountyName",
                       QStringLiteral("County: ") + vb::strOrEmpty(lea.value(QStringLiteral("county_name"))));
            setCaption(rpt, "Section1", "lblDistrictID", vb::strOrEmpty(lea.value(QStringLiteral("school_district_id"))));
        }
    }

    // A blank form belongs to no saved certificate, so the status row is read for a filled one
    // only. A missing row or a Null number leaves the caption as it is.
    if (!a.blank) {
        db::Recordset status;
        status.open(QStringLiteral("SELECT certificate_number FROM lea_forms_status WHERE county_id = ? AND "
                                   "school_district_id = ? AND fiscal_year = ? AND period_id = ? AND SCHOOL_ID = ? "
                                   "AND FORM_NO = ?"),
                    conn,
                    {Variant(a.countyId), Variant(a.districtId), Variant(a.reportYear), Variant(a.reportPeriod),
                     Variant(a.schoolId), Variant(a.formNo)});
        if (!status.EOF() && !status.value(QStringLiteral("certificate_number")).isNull())
            setCaption(rpt, "Section1", "lblCertKey",
                       certificateCaption(static_cast<std::int32_t>(
                           status.value(QStringLiteral("certificate_number")).toLong())));
    }
}

// Step 12: the printer without a dialog (and the log), or the modal preview.
// The default printer's orientation is the same afterwards.
void output(const Printout& p, const InfantFundingArgs& a, FormReport& rpt, long count) {
    // The orientation is set on the report's layout, not on the printer, which is why the
    // printer's own setting is not affected.
    rpt.layout().orientation = QPageLayout::Portrait;
    if (!a.print) {
        printing::previewReport(rpt);
        return;
    }
    // Tested before printing so that an unusable printer ends as a line in the log, with no count
    // after it.
    if (!printing::printerUsable()) {
        PrintLogText += QStringLiteral("\t - ") + FormReport::printerProblemText();
        return;
    }
    Time_Process();
    printing::printReport(rpt);
    for (int i = 0; i < 3; ++i) doEvents();
    // The count is the number of records in the recordset, so a blank form is logged as 1.
    PrintLogText += QLatin1String(p.countTab) + QStringLiteral(" - Number of Record(s) Printed = ") +
                    QString::number(count) + QLatin1String(p.countEnd);
}

// Takes the arguments by value because it overwrites reportName with the catalog name. The work
// runs inside guarded(); a return in the lambda is an ordinary end with nothing printed, while an
// exception is noted and passed on to guarded().
void run(const Printout& p, InfantFundingArgs a) {
    // Declared outside the lambda so that the text of the error is still at hand for the log once
    // guarded() has returned.
    QString failure;
    const bool completed = guarded(kModMain, QString::fromLatin1(p.procedure), [&] {
        try {
            a.reportName = QString::fromLatin1(p.catalogName);
            std::unique_ptr<FormReport> rpt = GetReport(a.reportName);
            if (!rpt) raise(err::ItemNotFound, QStringLiteral("The report %1 is not available.").arg(a.reportName));
            const InfantQuery q = p.query(a);
            db::Recordset rows;
            // A client-side static copy can be counted and walked more than once, and it stays
            // usable after disconnect(). The row added later for a blank form then stays in memory
            // and is not written to the table.
            rows.cursorLocation = db::CursorLocation::Client;
            rows.cursorType = db::CursorType::Static;
            rows.lockType = db::LockType::BatchOptimistic;
            rows.open(q.sql, gAdoUtil().Conn(), q.params);
            rows.disconnect();

            bool blankRow = false;
            // These checks come before bind() and the captions, so a report without records ends
            // here, with its message or log entry already given.
            if (!rowsToPrint(p, a, rows, blankRow)) return;
            if (p.kind == Kind::Justification && !justificationToPrint(a, rows)) return;
            // Without data no caption text comes from the query, so the layout's fixed captions
            // for the AU and the district are shown instead.
            if (p.kind == Kind::Transfer && blankRow) {
                controlOf(*rpt, QStringLiteral("Section3"), QStringLiteral("lblSELPACaption")).visible = true;
                controlOf(*rpt, QStringLiteral("Section3"), QStringLiteral("lblDistrictCaption")).visible = true;
            }
            InfantSummaryLists lists;
            // The lists need the calculated C17 of each row and walk the whole recordset, so they
            // are made before the report is bound to it.
            if (p.kind == Kind::Entitlement && !a.blank) lists = infantSummaryLists(rows);

            // The report is bound with the recordset standing on its first row, whatever the steps
            // above did to the position.
            rows.moveFirst();
            rpt->bind(rows);
            fillCaptions(p, a, *rpt);
            if (p.kind == Kind::Entitlement) entitlementFooter(*rpt, a, lists);
            output(p, a, *rpt, rows.recordCount());
        } catch (const VbError& e) {
            // The text is kept for the log line below, then the error is thrown again so that
            // guarded() still handles it.
            failure = e.description();
            throw;
        } catch (const std::exception& e) {
            failure = QString::fromLocal8Bit(e.what());
            throw;
        }
    });
    // The error text goes into the log only when printing, as the preview does not write to it.
    if (!completed && a.print) PrintLogText += QStringLiteral("\t - Print failed: ") + failure;
}

}  // namespace

// Builds the calculation in layers, a to f, because a SELECT cannot use its own column aliases:
// each value is named in one layer and read in the next one out. The placeholders all lie in the
// innermost query, so the five key values are passed once however many layers surround it.
InfantQuery infantEntitlementQuery(const InfantFundingArgs& a) {
    // The columns the layers below add are read by the layers above them.
    const QString base =
        allocationSelect({QStringLiteral("IFA.InDTSCert"), QStringLiteral("IFA.InDTSClass"),
                          QStringLiteral("LSP.AU_county AS Au_County"), QStringLiteral("LSP.SDCrate"),
                          QStringLiteral("Param.COLASDC + LSP.SDCrate AS CYSDCrate"), QStringLiteral("LSP.RSPrate"),
                          QStringLiteral("Param.COLARSP + LSP.RSPrate AS CYRSPrate"), QStringLiteral("LSP.DISrate"),
                          QStringLiteral("Param.COLADIS + LSP.DISrate AS CYDISrate"), QStringLiteral("LSP.Aiderate"),
                          QStringLiteral("Param.COLAAides + LSP.Aiderate AS CY1AideRate"), QStringLiteral("LSP.SSR"),
                          QStringLiteral("LSP.NSSSR"), QStringLiteral("LSP.SSSR"), QStringLiteral("Param.COLASDC"),
                          QStringLiteral("Param.COLARSP"), QStringLiteral("Param.COLADIS"),
                          QStringLiteral("Param.COLAAides"),
                          QStringLiteral("IFA.SelpaAUDist || '-' || IFA.SelpaAUDistSchoolId AS DistrictKey")}) +
        allocationFrom() + (a.blank ? kNever : QString()) + kDistrictOrder;

    // The P-1/P-2 averages, the DIS equivalents and aide rate 2.
    QStringList averages;
    // Gives the mean of P-1 and P-2 for each kind, allocated and operated: 3 and 4 units give 3.5.
    // Dividing by 2.0 keeps the fraction even for whole numbers. If either period is Null, so is
    // the average.
    for (const char* stem : kStems)
        for (const char* suffix : {"", "Op"}) {
            const QString s = QLatin1String(stem) + QLatin1String(suffix);
            // Operated DIS units are not averaged from the two periods; the expression added after
            // the loop supplies P1P2AllocDISOp under the same naming pattern, so the totals and
            // the C14 line find it like the others.
            if (s == QLatin1String("DISOp")) continue;
            averages << QStringLiteral("(a.P1Alloc%1 + a.P2Alloc%1) / 2.0 AS P1P2Alloc%1").arg(s);
        }
    // Classified staff count by the ratio of the aide rate to the DIS rate. With 2 certificated,
    // 1.5 classified and rates of 20,000 and 60,000 the result is 2 + 1.5 * (1/3) = 2.5.
    averages << QStringLiteral("a.InDTSCert + a.InDTSClass * (a.CY1AideRate / a.CYDISrate) AS P1P2AllocDISOp")
             << QStringLiteral("a.CY1AideRate * 2 AS CY2AideRate");
    const QString withAverages =
        QStringLiteral("SELECT a.*, ") + averages.join(QStringLiteral(", ")) + QStringLiteral(" FROM (") + base +
        QStringLiteral(") a");

    // The totals and the entitlement of each setting.
    auto sum = [](const QString& suffix) {
        // Adds the averages of all six kinds; the suffix "Op" picks the operated ones and an empty
        // suffix the allocated ones. One Null average makes the whole total Null.
        QStringList t;
        for (const char* stem : kStems) t << QStringLiteral("b.P1P2Alloc") + QLatin1String(stem) + suffix;
        return t.join(QStringLiteral(" + "));
    };
    // Pays the lesser of allocated and operated units at the given rate: 3 allocated, 2.5 operated
    // and a rate of 80,000 give 200,000. A rate made of a sum must come in brackets, as the
    // multiplication is simply put in front of it.
    auto line = [](const char* stem, const QString& rate, const char* name) {
        const QString s = QLatin1String(stem);
        return lesser(QStringLiteral("b.P1P2Alloc") + s, QStringLiteral("b.P1P2Alloc") + s + QStringLiteral("Op")) +
               QStringLiteral(" * ") + rate + QStringLiteral(" AS ") + QLatin1String(name);
    };
    // The one-aide classes and the resource specialists add one aide rate, the two-aide classes
    // add the doubled one, and DIS adds none.
    const QString withSettings =
        QStringLiteral("SELECT b.*, ") + sum(QString()) + QStringLiteral(" AS P1P2TotalAlloc, ") +
        sum(QStringLiteral("Op")) + QStringLiteral(" AS P1P2TotalOp, ") +
        QStringList{line("SDC1Se", QStringLiteral("(b.CYSDCrate + b.CY1AideRate)"), "C1"),
                    line("SDC2Se", QStringLiteral("(b.CYSDCrate + b.CY2AideRate)"), "C2"),
                    line("SDC1NSe", QStringLiteral("(b.CYSDCrate + b.CY1AideRate)"), "C6"),
                    line("SDC2Nse", QStringLiteral("(b.CYSDCrate + b.CY2AideRate)"), "C7"),
                    line("ResSplt", QStringLiteral("(b.CYRSPrate + b.CY1AideRate)"), "C11"),
                    line("DIS", QStringLiteral("b.CYDISrate"), "C14")}
            .join(QStringLiteral(", ")) +
        QStringLiteral(" FROM (") + withAverages + QStringLiteral(") b");

    // With C1 100,000, C2 50,000 and SSSR 0.1, C3 is 150,000, C4 15,000 and C5 165,000. With C8
    // 100,000 and NSSSR 0.2, C10 is 120,000. C11 of 50,000 gives C13 60,000 and C14 of 30,000
    // gives C16 36,000. C17 adds the four subtotals to 381,000; a Null in any of them makes it
    // Null.
    const QString sql =
        QStringLiteral("SELECT f.*, f.C5 + f.C10 + f.C13 + f.C16 AS C17 FROM ("
                       "SELECT e.*, e.C3 + e.C4 AS C5, e.C8 + e.C9 AS C10 FROM ("
                       "SELECT d.*, d.C3 * d.SSSR AS C4, d.C8 * d.NSSSR AS C9, d.C11 + d.C12 AS C13, "
                       "d.C14 + d.C15 AS C16 FROM ("
                       "SELECT c.*, c.C1 + c.C2 AS C3, c.C6 + c.C7 AS C8, c.C11 * c.NSSSR AS C12, "
                       "c.C14 * c.NSSSR AS C15 FROM (") +
        withSettings + QStringLiteral(") c) d) e) f");
    return {sql, keyParams(a)};
}

// Reads the same joined rows as the entitlement but without any calculation, so a district missing
// from one report is missing from the other too.
InfantQuery infantAllocationDataQuery(const InfantFundingArgs& a) {
    return {allocationSelect({QStringLiteral("LSP.AU_county AS Au_County"), QStringLiteral("LSP.SDCrate")}) +
                allocationFrom() + (a.blank ? kNever : QString()) + kDistrictOrder,
            keyParams(a)};
}

// Words the captions row by row from TrType: 1 is a transfer in, and any other value, Null
// included, is worded as out. Sorting by TrType first keeps the transfers of one direction
// together.
InfantQuery infantTransferQuery(const InfantFundingArgs& a) {
    return {QStringLiteral("SELECT IFT.SelpaAU, IFT.SelpaAUName, IFT.SelpaAuSchoolId, IFT.SelpaDist, "
                           "IFT.SelpaDistrictName, IFT.SelpaDistSchoolId, IFT.TrSDC1, IFT.TrSDC2, IFT.TrRs, IFT.TrDIS, "
                           "CASE WHEN IFT.TrType = 1 THEN 'Sending SELPA AU' ELSE 'Receiving SELPA AU' END "
                           "AS SELPACaption, "
                           "CASE WHEN IFT.TrType = 1 THEN 'Transfering in SELPA District' "
                           "ELSE 'Transfering out SELPA District' END AS DISTRICTCaption "
                           "FROM InfantFundingTransfer IFT") +
                keyWhere(QStringLiteral("IFT")) + (a.blank ? kNever : QString()) +
                QStringLiteral(" ORDER BY IFT.TrType, IFT.SelpaAU, IFT.SelpaDist"),
            keyParams(a)};
}

InfantQuery infantJustificationQuery(const InfantFundingArgs& a) {
    return {QStringLiteral("SELECT IFN.Justification FROM InfantFunding IFN") + keyWhere(QStringLiteral("IFN")) +
                (a.blank ? kNever : QString()),
            keyParams(a)};
}

// Builds three texts with one line per district, so that equal line numbers belong together when
// the captions stand side by side. County 7 and district 1234 begin their line with "07", five
// spaces and "01234". The row count is returned for placing the total line, and a recordset
// without rows gives empty lists.
InfantSummaryLists infantSummaryLists(db::Recordset& rows) {
    InfantSummaryLists l;
    if (rows.recordCount() <= 0) return l;
    const QString gap(5, QLatin1Char(' '));
    for (rows.moveFirst(); !rows.EOF(); rows.moveNext()) {
        l.list1 += vb::format(rows.value(QStringLiteral("Au_County")), QStringLiteral("00")) + gap +
                   vb::format(rows.value(QStringLiteral("school_district_id")), QStringLiteral("00000")) + gap +
                   vb::strOrEmpty(rows.value(QStringLiteral("SchoolDistrictName"))) + kCrLf;
        const Variant total = rows.value(QStringLiteral("C17"));
        // C17 is turned into text here rather than by a bound control, because the whole list is
        // printed as a single caption.
        l.list2 += FormReport::printedNumber(total, QStringLiteral("#,##0"), vb::HeldDecimals::Cents) + kCrLf;
        l.list3 += QStringLiteral("$") + kCrLf;
        ++l.lines;
    }
    // The loop leaves the recordset past its last row, so it is put back on the first for the next
    // reader.
    rows.moveFirst();
    return l;
}

void PrintInfantFundingAllocationData(InfantFundingArgs args) { run(kAllocationData, std::move(args)); }
void PrintInfantFundingAllocation(InfantFundingArgs args) { run(kEntitlement, std::move(args)); }
void PrintInfantFundingTransfer(InfantFundingArgs args) { run(kTransfer, std::move(args)); }
void PrintInfantFundingJustification(InfantFundingArgs args) { run(kJustification, std::move(args)); }

// Finds the printout by its catalog name in any mix of upper and lower case and runs it; a name
// that matches none of the four does nothing.
void printInfantFundingReport(const InfantFundingArgs& args) {
    const QString name = args.reportName.toUpper();
    for (const Printout* p : {&kAllocationData, &kEntitlement, &kTransfer, &kJustification})
        if (name == QLatin1String(p->catalogName)) return run(*p, args);
}

}  // namespace pd
