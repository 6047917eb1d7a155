/*
 * Lays out the edit check report and fits its header to one check. The constructor creates every
 * section with named controls, many holding empty or placeholder captions; Init then finds
 * controls by those names and fills them from GParam, so a name must stay the same in both places.
 * The detail fields take their rows from the data source by column name. Show passes the report to
 * the preview hook, which all instances share, or else to the print preview. Print errors come
 * back through DataReport_Error.
 */
#include "edit_check/rptErrorLog.h"

#include "foundation/ErrHandler.h"
#include "foundation/Globals.h"
#include "foundation/frmStatus.h"
#include "platform/runtime/Variant.h"
#include "platform/ui/MsgBox.h"

#include <QPrinter>

namespace pd {

namespace {

const QString kModule = QStringLiteral("rptErrorLog");
using report::Align;

std::function<void(rptErrorLog&)>& previewHook() {
    // The static inside the function is created on first use, so the hook can be set at any time,
    // even during static initialization elsewhere.
    static std::function<void(rptErrorLog&)> hook;
    return hook;
}

constexpr double kWidth = 540;   // printable width of a portrait Letter page, in points

}  // namespace

// The layout is built here so that the controls exist before Init or a caller looks them up by
// name.
rptErrorLog::rptErrorLog() {
    build();
}

void rptErrorLog::build() {
    m_report.title = QStringLiteral("Edit Check Report");
    m_report.orientation = QPageLayout::Portrait;
    // The callback keeps this, so the object must stay alive and at its address while m_report can
    // still call it. The handler ignores its first three arguments, hence the fixed values.
    m_report.onPrintError = [this](bool& showError) { DataReport_Error(0, 0, nullptr, showError); };

    m_report.reportHeader().height = 0;
    m_report.reportFooter().height = 0;

    // Page header.
    report::Section& ph = m_report.pageHeader();
    // The lowest element is the rule at 97, so a row added below it needs a larger height.
    ph.height = 100;
    report::Control& title = ph.addLabel(QStringLiteral("Label5"), {0, 0, kWidth, 16},
                                         QStringLiteral("Edit Check Report"), Align::Center);
    title.bold = true;
    title.fontSize = 12;
    report::Control& form = ph.addLabel(QStringLiteral("lblFormName"), {0, 18, kWidth, 14},
                                        QStringLiteral("Form Name"), Align::Center);
    form.bold = true;
    form.fontSize = 10;
    ph.addLine(QStringLiteral("Line1"), 0, 34, kWidth, 34);
    // Labels with an empty caption reserve their place here; the county, district and id texts are
    // known only in Init.
    ph.addLabel(QStringLiteral("lblCountyName"), {0, 38, 300, 12}, QString());
    ph.addLabel(QStringLiteral("lblFiscalYear"), {kWidth / 2, 38, kWidth / 2, 12}, QStringLiteral("Fiscal Year"),
                Align::Right);
    ph.addLabel(QStringLiteral("lblDistrictName"), {0, 52, 400, 12}, QString());
    ph.addLabel(QStringLiteral("lblPeriod"), {400, 52, kWidth - 400, 12}, QStringLiteral("Period"), Align::Right);
    ph.addLabel(QStringLiteral("Label7"), {0, 66, 56, 12}, QStringLiteral("CDS CODE"));
    ph.addLabel(QStringLiteral("lblCountyID"), {58, 66, 20, 12}, QString());
    ph.addLabel(QStringLiteral("lblDistrictID"), {80, 66, 44, 12}, QString());
    ph.addLabel(QStringLiteral("lblSchoolID"), {126, 66, 60, 12}, QString());
    ph.addLine(QStringLiteral("Line2"), 0, 80, kWidth, 80);
    ph.addLabel(QStringLiteral("Label10"), {0, 83, 60, 12}, QStringLiteral("Line No")).bold = true;
    ph.addLabel(QStringLiteral("Label11"), {100, 83, 150, 12}, QStringLiteral("Field Caption")).bold = true;
    ph.addLabel(QStringLiteral("Label12"), {255, 83, 30, 12}, QStringLiteral("Type")).bold = true;
    ph.addLabel(QStringLiteral("Label13"), {290, 83, 170, 12}, QStringLiteral("Message")).bold = true;
    // The last column ends at 465 + 75 = 540, exactly the printable width, so widening a column
    // means taking the space from another.
    ph.addLabel(QStringLiteral("Label14"), {465, 83, 75, 12}, QStringLiteral("Comments/Note")).bold = true;
    ph.addLine(QStringLiteral("Line3"), 0, 97, kWidth, 97);

    // Detail: the residence ids (or school, or where clause) on the first line,
    // the finding on the second.
    report::Section& d = m_report.detail();
    // Two lines of 11 points start at 2 and 14, so the second ends at 25 and leaves 3 points
    // before the next finding.
    d.height = 28;
    d.addField(QStringLiteral("Text6"), {0, 2, 30, 11}, QStringLiteral("RES_COUNTY_ID"));
    d.addField(QStringLiteral("Text7"), {32, 2, 60, 11}, QStringLiteral("RES_SCHOOL_DISTRICT_ID"));
    // Text8 and Text9 start at the same place and are both hidden at first. Init shows at most one
    // of them, chosen by the form number, so they do not print over each other.
    d.addField(QStringLiteral("Text8"), {95, 2, 80, 11}, QStringLiteral("SCHOOL_ID")).visible = false;
    d.addField(QStringLiteral("Text9"), {95, 2, kWidth - 95, 11}, QStringLiteral("WHERE_CLAUSE")).visible = false;
    d.addField(QStringLiteral("Text1"), {0, 14, 45, 11}, QStringLiteral("LINE_NAME"));
    d.addField(QStringLiteral("Text3"), {47, 14, 50, 11}, QStringLiteral("column_no"));
    d.addField(QStringLiteral("Text2"), {100, 14, 150, 11}, QStringLiteral("CAPTION")).canGrow = true;
    d.addField(QStringLiteral("Text5"), {255, 14, 30, 11}, QStringLiteral("ERROR_TYPE"));
    d.addField(QStringLiteral("Text4"), {290, 14, 170, 11}, QStringLiteral("Error_msg")).canGrow = true;

    // Page footer.
    report::Section& pf = m_report.pageFooter();
    // The last row ends at 52 + 11 = 63, within this height.
    pf.height = 66;
    pf.addLine(QStringLiteral("Line4"), 0, 0, kWidth, 0);
    pf.addLabel(QStringLiteral("Label1"), {0, 3, 30, 11}, QStringLiteral("Note:")).bold = true;
    pf.addLabel(QStringLiteral("Label2"), {32, 3, kWidth - 32, 11},
                QStringLiteral(" 1. Error ( Type E ) message(s)  will stop you from Exporting data."));
    pf.addLabel(QStringLiteral("Label3"), {32, 14, kWidth - 32, 11},
                QStringLiteral(" 2. Warning ( Type W ) message(s) will not stop you from Exporting data."));
    pf.addLabel(QStringLiteral("Label6"), {0, 27, kWidth, 11}, QStringLiteral("Ostrevane"), Align::Center);
    pf.addLabel(QStringLiteral("Label4"), {0, 39, kWidth, 11}, QString(), Align::Center);
    pf.addLabel(QStringLiteral("lblVersion"), {0, 52, 150, 11}, QString());
    pf.addLabel(QStringLiteral("Label8"), {150, 52, kWidth - 300, 11}, QStringLiteral("Page %p of %P"),
                Align::Center);
    pf.addLabel(QStringLiteral("Label9"), {kWidth - 150, 52, 150, 11}, QStringLiteral("%d  %T"), Align::Right);
}

// Fills the controls made by build and changes their visibility. The pointers from control are
// used without a check, so each name here must exist in the layout. Visibility is only changed for
// particular forms and not reset first, so a second call with another form would keep earlier
// settings.
void rptErrorLog::Init() {
    guarded(kModule, QStringLiteral("Init"), [this] {
        const clsGlobalParam& p = GParam;
        report::Control* countyId = control(QStringLiteral("lblCountyID"));
        report::Control* districtId = control(QStringLiteral("lblDistrictID"));
        report::Control* schoolId = control(QStringLiteral("lblSchoolID"));
        report::Control* districtName = control(QStringLiteral("lblDistrictName"));

        // The mask pads the county id to two digits, so 7 prints as 07.
        countyId->caption = vb::format(Variant(p.CountyID), QStringLiteral("00"));
        control(QStringLiteral("lblCountyName"))->caption = QStringLiteral("County: ") + p.CountyName;
        districtId->caption = QString::number(p.DistrictID);

        const QString districtLine = QStringLiteral("District: ") + p.DistrictName;
        // The school is named only when a school id is set and the form is not one of the
        // exceptions below; otherwise the line shows the district alone.
        if (p.SchoolId == 0) {
            schoolId->caption.clear();
            districtName->caption = districtLine;
        } else if (p.formname == QLatin1String("DistrictSchoolRevenueLimitK12") ||
                   p.formname == QLatin1String("BRL_SD_NSES_ADA") || p.formname == QLatin1String("BRL_SD_NSHS_ADA") ||
                   p.formname == QLatin1String("BRL_SD_NSCHS_ADA")) {
            // For these forms lblSchoolID keeps the empty caption it got in build.
            districtName->caption = districtLine;
        } else if (p.FormNo == 95 || p.FormNo == 100 || p.FormNo == 102) {
            schoolId->visible = false;
            districtName->caption = districtLine;
        } else {
            // School ids are padded to seven digits, so 1234 prints as 0001234.
            schoolId->caption = vb::format(Variant(p.SchoolId), QStringLiteral("0000000"));
            districtName->caption = districtLine + QStringLiteral(" :  ") + p.SchoolName;
        }

        report::Control* resCounty = control(QStringLiteral("Text6"));
        report::Control* resDistrict = control(QStringLiteral("Text7"));
        report::Control* school = control(QStringLiteral("Text8"));
        report::Control* where = control(QStringLiteral("Text9"));
        // Form 95 adds the school id beside the residence ids; forms 100 and 45 add the where
        // clause in the same place.
        if (p.FormNo == 95) school->visible = true;
        if (p.FormNo == 100) where->visible = true;
        if (p.FormNo == 89) {
            // Form 89 hides all four fields of the first detail line, so only the finding line
            // carries text.
            school->visible = false;
            where->visible = false;
            resDistrict->visible = false;
            resCounty->visible = false;
        }
        if (p.FormNo == 45) where->visible = true;

        control(QStringLiteral("lblFormName"))->caption = p.FormDisplayTitle;
        control(QStringLiteral("lblPeriod"))->caption = p.PeriodText;
        // The first two characters are dropped, so a text such as 2023-24 would print as 23-24. A
        // text of two characters or fewer leaves only the prefix.
        control(QStringLiteral("lblFiscalYear"))->caption = QStringLiteral("Fiscal Year: ") + p.FiscalYearText.mid(2);
        control(QStringLiteral("lblVersion"))->caption = QString::number(p.ReportYear) + QStringLiteral("-") + gVersionText;

        QString product = kProjectText;   // "Pellucine--Velmora Vivoveduvo"
        // Either mode being nonzero adds the mode title to the product line; with both at 0 the
        // line is the project text alone.
        if (p.ReconciliationMode != 0 || p.ForecastingMode != 0) {
            product += QStringLiteral(" - ");
            product += ModeTitle;
        }
        control(QStringLiteral("Label4"))->caption = product;

        // The size is stored on the report, so it must be set before Show opens the preview.
        m_report.previewSize = QSize(740, 520);
    });
}

QString rptErrorLog::printerProblemText() {
    return noPrinterMessageText();
}

void rptErrorLog::DataReport_Error(int jobType, int cookie, const VbError* error, bool& showError) {
    (void)jobType;
    (void)cookie;
    (void)error;
    guarded(kModule, QStringLiteral("DataReport_Error"), [&] {
        // With a printer installed showError keeps the value the caller passed in; it is cleared
        // only after the message box has closed.
        if (report::printerInstalled()) return;
        ui::msgBox(printerProblemText(), ui::mb::Information | ui::mb::OKOnly);
        showError = false;
    });
}

void rptErrorLog::setPreviewHook(std::function<void(rptErrorLog&)> hook) {
    // The new hook replaces the old one for every report object, not just one.
    previewHook() = std::move(hook);
}

void rptErrorLog::Show(QPrinter& printer, QWidget* parent) {
    // The hook receives this report as it stands, and printer and parent are then not used.
    if (previewHook()) {
        previewHook()(*this);
        return;
    }
    m_report.preview(printer, parent);
}

}  // namespace pd
