/*
 * Takes one report request from key to output. The program name or key picks the layout, rowQuery
 * builds the bound query for the key's table, and the rows are bound to the layout before labels
 * are filled from the first row, from the arguments or from further queries. Labels are reached
 * through revReportControl, because a worksheet layout may spread one named section over several.
 * The finished layout goes to sendToOutput, which hands it to an installed output function or else
 * to the preview or printer. That function and gRevReportShown are the state that outlives a call.
 */
#include "revenue_reports/mPrintRevReport.h"

#include "foundation/CarriedRows.h"
#include "foundation/ErrHandler.h"
#include "foundation/Globals.h"
#include "foundation/PeriodName.h"
#include "foundation/Utilities.h"
#include "foundation/clsGlobalParam.h"
#include "foundation/clsMyAdoUtils.h"
#include "platform/report/Report.h"
#include "platform/runtime/VbError.h"
#include "printing/PrintDriver.h"
#include "printing/ReportCatalog.h"
#include "printing/ReportOutput.h"
#include "revenue_reports/rptWorksheet.h"

#include <QRegularExpression>
#include <QScreen>

namespace pd {

bool gRevReportShown = false;

namespace {

const QString kModule = QStringLiteral("modCOE");
const QString kProc = QStringLiteral("mPrintRevReport");
const QString kProgramTitle = QStringLiteral("Pellucine--Velmora Vivoveduvo");

// Built on first use, so setRevReportOutput can be called during static initialisation of another
// source file without meeting an unconstructed object. It starts empty, which sendToOutput takes
// to mean the ordinary preview and printer.
RevReportOutput& output() {
    static RevReportOutput o;
    return o;
}

// The worksheet keys whose rows are one per district, without a school.
bool districtOnlyKey(const QString& upper) {
    // The comparison is case-sensitive against upper-case names, so the caller must pass the key
    // already upper-cased.
    static const QStringList keys = {"BLKFUND",   "CATBLKFUND", "WSCSBGCOE", "WSCSBG",
                                     "ROCPALLSMALLSCHL", "BRLSDNSCHS", "BRLSDNSES", "BRLSDNSHS"};
    return keys.contains(upper);
}

// The row query of a report key. Every value is bound; the key names a
// worksheet table of the form catalog and must be a plain table name.
QString rowQuery(const QString& key, db::Params& params, std::int32_t year, std::int32_t period,
                 std::int32_t county, std::int32_t district, std::int32_t school) {
    // A table name can't be bound as a parameter and is joined into the SQL text, so the key is
    // checked before any branch uses it. "BRLSDNSES" passes; "A B", "1ABC" and an empty key throw.
    static const QRegularExpression plainName(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
    if (!plainName.match(key).hasMatch())
        throw VbError(3001, QStringLiteral("The report key \"%1\" is not a worksheet table.").arg(key));
    // Upper case serves only to choose the branch. The SQL text takes the key as the caller
    // spelled it.
    const QString upper = key.toUpper();
    if (districtOnlyKey(upper)) {
        // Parameters are positional: their order here must follow the order of the question marks
        // in the text below. The same holds for each branch, and the school argument plays no part
        // in this one.
        params = {Variant(year), Variant(county), Variant(district), Variant(period)};
        return QStringLiteral("select * from ") + key +
               QStringLiteral(" where fiscal_year = ? and county_id = ? and school_district_id = ? and period_id = ?");
    }
    // One report covers all districts of the county, so district and school are not used as
    // filters. The added column reads "NPS" for type 0 and "NPA" for any other value, while the
    // star keeps the original column beside it.
    if (upper == QLatin1String("SENPSLCIREPORT")) {
        params = {Variant(year), Variant(county), Variant(period)};
        return QStringLiteral("select iif(NpsNpaTypeID=0,'NPS','NPA') as NpsNpaTypeID1, * from ") + key +
               QStringLiteral(" where fiscal_year = ? and county_id = ? and period_id = ?");
    }
    // The inner join supplies LEA_TYPE, which later picks the wording of four captions. An
    // estimate row with no matching OVM_LEAS row drops out, and if none remains the caller gets
    // "No Records to Print". The county is selected but not filtered on, so it can differ from the
    // county asked for; the notes in step 18 depend on that comparison.
    if (upper == QLatin1String("SENPSLCIESTIMATEREPORT")) {
        params = {Variant(year), Variant(district), Variant(school), Variant(period)};
        return QStringLiteral(
            "SELECT OVM.LEA_TYPE, NPS.ADA AS A1, NPS.TuitionCosts AS a2, NPS.ELEM1 AS a3, NPS.HIGH1 AS A4, "
            "NPS.ELEM2 AS a5, NPS.HIGH2 AS a6, NPS.TotNPSLCIAda AS a7, NPS.RevenueLimit AS A8, NPS.Deduction AS A9, "
            "NPS.NPSTuitionCostSubTot AS A10, NPS.RelatedCosts AS a11, NPS.Total AS a12, NPS.COUNTY_ID "
            "FROM SeNpsLciEstimateReport NPS INNER JOIN OVM_LEAS OVM ON (NPS.SCHOOL_ID = OVM.SCHOOL_ID) "
            "AND (NPS.SCHOOL_DISTRICT_ID = OVM.SCHOOL_DISTRICT_ID) AND (NPS.COUNTY_ID = OVM.COUNTY_ID) "
            "AND (NPS.FISCAL_YEAR = OVM.FISCAL_YEAR) WHERE NPS.FISCAL_YEAR = ? AND NPS.SCHOOL_DISTRICT_ID = ? "
            "AND NPS.SCHOOL_ID = ? AND NPS.PERIOD_ID = ?");
    }
    // Rows are chosen by AU_County, not by the LEA's own county, so LEAs lying in other counties
    // are included. The coder column is two characters starting at the third, so "12345" gives
    // "34"; mPrintRevReport sorts by it.
    if (upper == QLatin1String("SENPSLCIESTIMATEREPORTSUMMARY2")) {
        params = {Variant(year), Variant(county), Variant(period)};
        return QStringLiteral(
            "select SCHOOL_DISTRICT_ID, DistrictName, Total As a12, substr(selpa_districtregion,3,2) as coder "
            "from SeNpsLciEstimateReport where fiscal_year = ? and AU_County = ? and period_id = ?");
    }
    // Keys with no branch of their own are read as one LEA's worksheet, which takes all five
    // values to identify.
    params = {Variant(year), Variant(county), Variant(district), Variant(school), Variant(period)};
    return QStringLiteral("select * from ") + key +
           QStringLiteral(" where fiscal_year = ? and county_id = ? and school_district_id = ? and school_id = ? "
                          "and period_id = ?");
}

// A missing control stops the report with error 730 instead of leaving a label silently unfilled.
// The section is the designed name: on a worksheet layout, "Section3" also finds a label that
// build placed in "Section3_2".
void setCaption(FormReport& rpt, const QString& section, const QString& name, const QString& caption) {
    report::Control* c = revReportControl(rpt, section, name);
    if (!c) throw VbError(730, QStringLiteral("Control '%1' not found").arg(name));
    c->caption = caption;
}

void setVisible(FormReport& rpt, const QString& section, const QString& name, bool visible) {
    report::Control* c = revReportControl(rpt, section, name);
    if (!c) throw VbError(730, QStringLiteral("Control '%1' not found").arg(name));
    c->visible = visible;
}

// Reads the row the recordset stands on, so the caller must have positioned it first.
double number(const db::Recordset& rs, const char* column) {
    // A Null among the summands is the runtime's "Invalid use of Null".
    return rs.value(QString::fromLatin1(column)).toDouble();
}

// The revenue reports leave the program as every other printout does: the
// preview over the window that asked, or the print on the program's printer
// (a system printer, or the PDF file the printer setup chose).
void sendToOutput(FormReport& rpt, bool preview) {
    // An installed output replaces both ways out and receives the preview flag to decide for
    // itself; nothing below runs for it.
    if (output()) {
        output()(rpt, preview);
        return;
    }
    if (preview) {
        // Must come before the preview: the window is modal, so a call placed after it would take
        // effect only once the user had closed it.
        ScreenMouseEnabled(true);
        printing::previewReport(rpt);
        return;
    }
    printing::printReport(rpt);
}

}  // namespace

// The function stays in force for later reports until it is replaced. It must finish with the
// report before it returns, because mPrintRevReport owns the layout and destroys it on leaving.
void setRevReportOutput(RevReportOutput o) { output() = std::move(o); }

// The program name is tried before the key, so programs that share one worksheet table can still
// have different layouts. GetReport is asked only when no worksheet is declared for the program.
std::unique_ptr<FormReport> revenueReportLayout(const QString& programName, const QString& reportKey) {
    if (const revreport::WorksheetLayoutDecl* d = revreport::worksheetLayoutForProgram(programName))
        return std::make_unique<rptWorksheet>(*d);
    return GetReport(reportKey);
}

QString revReportTitle(bool correctionsChecked) {
    QString title = kProgramTitle;
    const clsGlobalParam& g = gParam();
    // Either mode adds the single ModeTitle suffix, and both together still add it once. The
    // corrections suffix is independent and comes last, so a title can carry both.
    if (g.ReconciliationMode != 0 || g.ForecastingMode != 0) title += QStringLiteral(" - ") + ModeTitle;
    if (correctionsChecked) title += QStringLiteral(" - Corrections");
    return title;
}

QString mPrintRevReport(std::int32_t fiscalYear, std::int32_t periodId, std::int32_t countyId,
                        const QString& countyName, std::int32_t districtId, const QString& districtName,
                        std::int32_t schoolId, const QString& programName, const QString& formTitle,
                        const QString& reportKey, const bool& preview, const QString& fiscalYearText) {
    (void)fiscalYearText;
    return guardedValue<QString>(kModule, kProc, [&]() -> QString {
        // 1. The layout.
        std::unique_ptr<FormReport> rpt = revenueReportLayout(programName, reportKey);
        // Checked before the query runs; the empty text lets the caller tell a missing layout from
        // a layout without rows.
        if (!rpt) return QString();
        const QString key = reportKey.toUpper();

        // 2-3. The rows.
        db::Params params;
        const QString sql = rowQuery(reportKey, params, fiscalYear, periodId, countyId, districtId, schoolId);
        db::Recordset rows;
        rows.open(sql, gAdoUtil().Conn(), params);
        // Returns before anything is bound or printed, so an empty result yields no blank page.
        // The later steps read the current row and rely on there being at least one.
        if (rows.recordCount() < 1) return QStringLiteral("No Records to Print");
        rows.moveFirst();

        // 4-5. The row source.
        if (key == QLatin1String("SENPSLCIESTIMATEREPORTSUMMARY2")) rows.setSort(QStringLiteral("coder asc"));
        rpt->bind(rows);
        // Binding may walk the rows, so the position is set again; the totals, certificate number
        // and LEA type below are read from the first row.
        rows.moveFirst();

        // 6. The revenue-limit ADA totals.
        if (key == QLatin1String("BRLSDRLADA")) {
            // Each total builds on the earlier ones. If these seven sum to 10, RegChartADA is 2,
            // the elementary and high ADA are 100 and 50, and the three A-line figures are 5, 3
            // and 2, then B-8 is 10, B-9 is 12, B-12 is 150, B-13 is 162 and B-14 is 172.
            const double b8 = number(rows, "AnnNonPubADA") + number(rows, "AnnCommADA") +
                              number(rows, "P2CtySpEdADA") + number(rows, "CountyOfficeSplClass") +
                              number(rows, "P2CtyCommADA") + number(rows, "AnnCtyNpsLci") +
                              number(rows, "AnnCtyNpsLciExt");
            const double b9 = b8 + number(rows, "RegChartADA");
            const double b12 = number(rows, "ElemAda") + number(rows, "HIGHada");
            const double b13 = b9 + b12;
            // B-14 as its caption adds: A-22 + A-23 + A-25 + B-13 (A-24 is in A-27).
            const double b14 = number(rows, "ADABgEhs") + number(rows, "ADABgURes") + number(rows, "ADABgCounty") + b13;
            // These totals are not columns of the row, so no bound field can format them; they
            // become caption text here, through the layout's own number formatting.
            const auto printed = [&](double v) { return rpt->layout().printedNumber(Variant(v), QStringLiteral("#,##0.00")); };
            setCaption(*rpt, "Section3", "LABEL21", printed(b8));
            setCaption(*rpt, "Section3", "LABEL42", printed(b9));
            setCaption(*rpt, "Section3", "LABEL22", printed(b12));
            setCaption(*rpt, "Section3", "LABEL23", printed(b13));
            setCaption(*rpt, "Section3", "LABEL45", printed(b14));
            // The rows of the county that the lines leave out, as the batch's log names them.
            QStringList leftOut;
            for (const carriedrows::SummedForm& sum : carriedrows::formsSummedBy(key)) {
                const std::vector<carriedrows::RowNotCarried> left = carriedrows::rowsNotCarried(
                    gAdoUtil().Conn(), QLatin1String(sum.form), Variant(countyId), Variant(fiscalYear), Variant(periodId));
                // A form with nothing left out adds no heading. Otherwise its heading carries the
                // count and each row follows on its own line.
                if (left.empty()) continue;
                QString caption =
                    carriedrows::leftOutHeading(QLatin1String(sum.lines), static_cast<qsizetype>(left.size()));
                for (const carriedrows::RowNotCarried& row : left) caption += QLatin1Char('\n') + row.named();
                leftOut << caption;
            }
            // The label is filled and shown only if some form left out a row; otherwise it stays
            // as designed.
            if (!leftOut.isEmpty()) {
                setCaption(*rpt, "Section3", "lblLeftOut", leftOut.join(QLatin1Char('\n')));
                setVisible(*rpt, "Section3", "lblLeftOut", true);
            }
        }

        // 7-12. Header and footer.
        if (key != QLatin1String("AB602")) setCaption(*rpt, "Section1", "lblFormName", formTitle);
        setCaption(*rpt, "Section1", "LBLFISCALYEAR", QStringLiteral("Fiscal Year: ") + QString::number(fiscalYear));
        if (const QString period = periodName(periodId); !period.isEmpty())
            setCaption(*rpt, "Section1", "LBLPERIOD", period);
        setCaption(*rpt, "Sec45", "lblVersion", QString::number(fiscalYear) + QStringLiteral("-") + gVersionText);
        // The service may be unset, so it is tested before it is called; without it the title
        // carries no corrections suffix.
        const bool corrections = printServices().correctionPeriod && printServices().correctionPeriod();
        setCaption(*rpt, "Sec45", "label4", revReportTitle(corrections));
        const QString sep = QStringLiteral(" \\ ");
        rpt->layout().title = programName + sep + QString::number(fiscalYear) + sep + QString::number(periodId) +
                              sep + countyName + sep + districtName;

        // 13. The county NPS/LCI worksheet names the district of each row.
        if (key == QLatin1String("SENPSLCIREPORT")) {
            // With many districts in one report, a single district name in the header would be
            // wrong, so it is hidden and Text8 prints each row's own district id. The data field
            // must be set before output. Step 17 still writes the header caption, but it stays
            // hidden.
            report::Control* text8 = revReportControl(*rpt, "Section3", "Text8");
            if (!text8) throw VbError(730, QStringLiteral("Control 'Text8' not found"));
            text8->dataField = QStringLiteral("SCHOOL_DISTRICT_ID");
            text8->visible = true;
            setVisible(*rpt, "Section1", "lblDistrictName", false);
            setVisible(*rpt, "Section3", "Label21", true);
        }

        // 14. The preview window's size.
        rpt->layout().previewSize = QSize(740, 520);

        // 15. The certificate number.
        if (key != QLatin1String("AB602") && key != QLatin1String("SENPSLCIESTIMATEREPORT") &&
            key != QLatin1String("SENPSLCIESTIMATEREPORTSUMMARY2") && rows.hasField(QStringLiteral("cert_key"))) {
            // A null or empty key leaves the label as designed. Otherwise the number is turned to
            // hexadecimal first, 255 giving "FF", and then formatted.
            const Variant certKey = rows.value(QStringLiteral("cert_key"));
            if (!certKey.isNull() && !certKey.isEmpty()) {
                QString hex = vb::hex(certKey.toLong());
                setCaption(*rpt, "Section1", "lblCertKey",
                           QStringLiteral("Certificate Number: ") + GetCertKeyFormatted(hex));
            }
        }

        // 16-17. The LEA.
        QString district;
        // The arguments change meaning with the key: for AB602 districtName holds the SELPA AU's
        // name, and for the SELPA summary the name after "District: " comes from countyName.
        if (key == QLatin1String("AB602")) district = QStringLiteral("SELPA AU: ") + districtName;
        else if (key == QLatin1String("SENPSLCIESTIMATEREPORTSUMMARY2")) district = QStringLiteral("District: ") + countyName;
        else district = QStringLiteral("District: ") + districtName;
        setCaption(*rpt, "Section1", "lblDistrictName", district);
        // The mask pads to two digits: county 7 prints as "07", 34 as "34".
        setCaption(*rpt, "Section1", "lblCountyID", vb::format(Variant(countyId), QStringLiteral("00")));
        setCaption(*rpt, "Section1", "lblCountyName", QStringLiteral("County: ") + countyName);
        if (reportKey != QLatin1String("CS_BA"))
            setCaption(*rpt, "Section1", "lblDistrictID", QString::number(districtId));

        // 18. The NPS/LCI estimate of one LEA.
        if (key == QLatin1String("SENPSLCIESTIMATEREPORT")) {
            const clsGlobalParam& g = gParam();
            const Variant leaType = rows.value(QStringLiteral("Lea_type"));
            // Either test is enough: the row's LEA type is 2, or the logged-on user is in group 2
            // and the report is for that user's own district. A null LEA type leaves the decision
            // to the second test.
            const bool countyOffice = (!leaType.isNull() && leaType.toLong() == 2) ||
                                      (g.LogonUserGroup == 2 && g.DistrictID == districtId);
            if (countyOffice) {
                setCaption(*rpt, "Section3", "Item76", "Non-Public Schools / Licensed Children's Institution - Elementary");
                setCaption(*rpt, "Section3", "Item84", "Non-Public Schools / Licensed Children's Institution - High");
                setCaption(*rpt, "Section3", "Item109",
                           "Non-Public Schools / Licensed Children's Institution Extended Year - Elementary");
                setCaption(*rpt, "Section3", "Item117",
                           "Non-Public Schools / Licensed Children's Institution Extended Year - High");
            } else {
                setCaption(*rpt, "Section3", "Item76",
                           "Special Ed - Nonpublic, Nonsectarian Schools - [E.C. 56836.16] - Elementary");
                setCaption(*rpt, "Section3", "Item84", "Special Ed - Nonpublic, Nonsectarian Schools - [E.C. 56836.16] - High");
                setCaption(*rpt, "Section3", "Item109",
                           "Extended Year Prog - Nonpublic, Nonsectarian Schools - [E.C. 56836.16] - Elementary");
                setCaption(*rpt, "Section3", "Item117",
                           "Extended Year Prog - Nonpublic, Nonsectarian Schools - [E.C. 56836.16] - High");
            }
            const Variant rowCounty = rows.value(QStringLiteral("county_id"));
            // The notes go only when the row's county is known and equals the requested one; a
            // null county keeps them.
            if (!rowCounty.isNull() && rowCounty.toLong() == countyId) {
                setVisible(*rpt, "Section3", "lblNote1", false);
                setVisible(*rpt, "Section3", "lblNote2", false);
            }
        }

        // 19. The SELPA total: the note only when an LEA lies outside the county.
        if (key == QLatin1String("SENPSLCIESTIMATEREPORTSUMMARY2")) {
            db::Recordset outside;
            outside.open(QStringLiteral("Select * from SeNpsLciEstimateReport where AU_County = ? and county_Id <> ?"),
                         gAdoUtil().Conn(), {Variant(countyId), Variant(countyId)});
            // The recordset has just been opened, so standing at either end means it is empty. A
            // row with a null county_Id never satisfies the <> test and so does not keep the
            // notes.
            if (outside.BOF() || outside.EOF()) {
                setVisible(*rpt, "Section4", "lblNote1", false);
                setVisible(*rpt, "Section4", "lblNote2", false);
            }
        }

        // 20. The high-risk youth rates of the report year.
        if (key == QLatin1String("HIGHRISKYOUTHBP")) {
            db::Recordset param;
            param.open(QStringLiteral("Select * from param where FISCAL_YEAR = ?"), gAdoUtil().Conn(),
                       {Variant(fiscalYear)});
            // Without a param row for the year the six labels keep their designed text and the
            // report still prints.
            if (param.recordCount() > 0) {
                param.moveFirst();
                // The hourly rates and the caps are money: cents in twos.
                auto money = [&](const char* c) {
                    return rpt->layout().printedNumber(param.value(QString::fromLatin1(c)), QStringLiteral("#,##0"),
                                                       vb::HeldDecimals::Cents);
                };
                // The columns ending in FT fill the A lines and those ending in TY the B lines; a
                // swapped pair would print a believable but wrong rate.
                setCaption(*rpt, "Section3", "LabelA3",
                           "Funding for Supplemental Academic Hours (A-2 * $" + money("HRiskAcaPerHrFT") + ")");
                setCaption(*rpt, "Section3", "LabelA7",
                           "Funding for Non-academic Supervised Activity Hours (A-6 * $" + money("HRiskNonAcaPerHrFT") +
                               ")");
                setCaption(*rpt, "Section3", "LabelA11", "Program Cap (A-11 * $" + money("HRiskEnrCapFT") + ")");
                setCaption(*rpt, "Section3", "LabelB3",
                           "Funding for Supplemental Academic Hours (B-2 * $" + money("HRiskAcaPerHrTY") + ")");
                setCaption(*rpt, "Section3", "LabelB7",
                           "Funding for Non-academic Supervised Activity Hours (B-6 * $" + money("HRiskNonAcaPerHrTY") +
                               ")");
                setCaption(*rpt, "Section3", "LabelB11", "Program Cap (B-11 * $" + money("HRiskEnrCapTY") + ")");
            }
        }

        // 21-23. Portrait; preview or print.
        doEvents();
        rpt->layout().orientation = QPageLayout::Portrait;
        sendToOutput(*rpt, preview);
        // Set only after the output call has returned, so an error thrown while previewing leaves
        // the flag as it was.
        if (preview) gRevReportShown = true;
        else doEvents();
        return QStringLiteral("Report Printed");
    }, QString());
}

}  // namespace pd
