/*
 * Builds two printed layouts for each small school form, a summary bound to a database view and a
 * blank ruled page, and runs the printing of the summary. Static initialisation registers both
 * layouts as factories keyed by layout name. printSmallSchoolAda then queries the rows, makes the
 * summary by that name, binds the rows, fills the heading and footing captions and ends in a
 * preview or a print run. Captions find their labels by section and control name, so the names
 * given in the constructors and those used when printing must change together. One preview hook,
 * shared by all the forms, takes the finished report in place of the printer.
 */
#include "forms/small_schools/SmallSchoolPrint.h"

#include "forms/small_schools/SmallSchoolForms.h"
#include "foundation/ErrHandler.h"
#include "foundation/Globals.h"
#include "foundation/Utilities.h"
#include "foundation/clsGlobalParam.h"
#include "foundation/clsMyAdoUtils.h"
#include "platform/db/Recordset.h"
#include "platform/report/Report.h"
#include "platform/ui/MsgBox.h"
#include "printing/PrintDriver.h"
#include "printing/PrintState.h"
#include "printing/ReportCaptions.h"
#include "printing/ReportCatalog.h"

#include <QPrinter>

namespace pd {

using report::Align;
using report::Control;
using report::Section;

namespace {

// Positions in this file are written in twips, 20 to the point, and turned into points here: 1440
// twips become 72 points, one inch. A height or line coordinate handed to the report without this
// conversion would come out 20 times too large.
double pt(double twips) { return twips / 20.0; }
QRectF box(double l, double t, double w, double h) { return {pt(l), pt(t), pt(w), pt(h)}; }

const QString kFont = QStringLiteral("Courier New");

// Returns the control it was given, so a caller can go on to set format or canGrow in the same
// statement. The size is 9 points unless the caller passes another, as the form name does with
// 10.5.
Control& styled(Control& c, bool bold, double size = 9) {
    c.bold = bold;
    c.fontSize = size;
    return c;
}

// The rule is a filled box 45 twips high, 2.25 points; thinRule uses 15 twips, 0.75 points. The
// top given is the upper edge, so a section must be at least top plus that thickness high to hold
// it.
void heavyRule(Section& s, const QString& name, double left, double top, double width) {
    s.addBox(name, box(left, top, width, 45), Qt::black);
}
void thinRule(Section& s, const QString& name, double left, double top, double width) {
    s.addBox(name, box(left, top, width, 15), Qt::black);
}

// Only form 111 counts teachers; forms 112 and 110 both say employees. Both layouts take the
// heading from here, so the summary and the paper form agree.
QString teachersHeading(const SmallSchoolForm& f) {
    return f.formNo == 111 ? QStringLiteral("Number of FTE Certificated Teachers")
                           : QStringLiteral("Number of FTE Certificated Employees");
}

QString printTitle(const SmallSchoolForm& f) {
    // Any number other than 111 and 112 falls to the continuation title, so a further form would
    // need its own case here.
    switch (f.formNo) {
    case 111: return QStringLiteral("Necessary Small Elementary School ADA");
    case 112: return QStringLiteral("Necessary Small High School ADA");
    default: return QStringLiteral("New Necessary Small Continuation High School - ADA");
    }
}

// The page header's identification labels, common to the six layouts.
void identification(Section& s, double top, double width, double rightLeft) {
    // The caption is a placeholder equal to the control's name; printSmallSchoolAda replaces it
    // with printTitle for the summary.
    styled(s.addLabel(QStringLiteral("lblFormName"), box(144, top, width, 240), QStringLiteral("lblformname"),
                      Align::Center), true, 10.5);
    heavyRule(s, QStringLiteral("Rule1"), 144, top + 288, width);
    styled(s.addLabel(QStringLiteral("lblCountyName"), box(144, top + 432, 5400, 240), QString()), true);
    // The comparison counts as 1 or 0, so a layout narrower than 10000 twips has its right edge
    // moved in by 144. With rightLeft 7200 and width 10650 the box is 3588 wide and ends at 10788;
    // with 6624 and 9930 it is 4020 wide and ends at 10644.
    styled(s.addLabel(QStringLiteral("LBLFISCALYEAR"), box(rightLeft, top + 432, 10788 - rightLeft - 144 * (width < 10000), 240),
                      QStringLiteral("lblFiscalYear"), Align::Right), true);
    // The district line names the school too: it runs up to the period, which
    // stands at the right end of its box.
    const double right = 10788 - 144 * (width < 10000);
    // The box starts at 144 and ends 1000 twips short of the right edge, at 9788 on the summary.
    // It overlaps the period box, which starts at rightLeft, and the two texts stay apart because
    // this one runs from the left and the period is right-aligned.
    styled(s.addLabel(QStringLiteral("lblDistrictName"), box(144, top + 720, right - 1000 - 144, 240), QString()), true);
    styled(s.addLabel(QStringLiteral("LBLPERIOD"), box(rightLeft, top + 720, right - rightLeft, 240),
                      QStringLiteral("lblperiod"), Align::Right), true);
    styled(s.addLabel(QStringLiteral("Label2"), box(144, top + 1008, 1440, 240), QStringLiteral("CDS CODE")), true);
    styled(s.addLabel(QStringLiteral("lblCountyID"), box(1584, top + 1008, 570, 240), QString()), true);
    styled(s.addLabel(QStringLiteral("lblDistrictID"), box(2160, top + 1008, 870, 240), QString()), true);
    styled(s.addLabel(QStringLiteral("lblSchoolID"), box(3024, top + 1008, 1440, 240), QString()), true);
    // The left edge follows the width so that the certificate key ends level with the heavy rules:
    // 5904 + 4170 = 10074 = 144 + 9930 on the blank form, and 6624 + 4170 = 10794 = 144 + 10650 on
    // the summary.
    styled(s.addLabel(QStringLiteral("lblCertKey"), box(width < 10000 ? 5904 : 6624, top + 1008, 4170, 240), QString(),
                      Align::Right), true);
    heavyRule(s, QStringLiteral("Rule2"), 144, top + 1296, width);
}

// Needs 960 twips below top, since its last line starts at top + 720 and is 240 high. With top 144
// the summary uses 1104 of its 1248, and with 432 the blank form uses 1392 of its 1641.
void footing(Section& s, double top, double width) {
    heavyRule(s, QStringLiteral("Rule9"), 144, top, width);
    styled(s.addLabel(QStringLiteral("Label9"), box(144, top + 144, 5175, 240), QStringLiteral("Ostrevane")), true);
    styled(s.addLabel(QStringLiteral("label4"), box(144, top + 432, 5175, 240), QStringLiteral("label4")), true);
    styled(s.addLabel(QStringLiteral("lblVersion"), box(144, top + 720, 1440, 240), QStringLiteral("lblVersion")), true);
    // The version, page and time labels share one line and their boxes overlap; left, centre and
    // right alignment keep the texts apart.
    styled(s.addLabel(QStringLiteral("lblPage"), box(144, top + 720, width - 138, 240), QStringLiteral("Page %p of %P"),
                      Align::Center), true);
    styled(s.addLabel(QStringLiteral("lblNow"), box(7632, top + 720, 3144, 240), QStringLiteral("%d  %T"), Align::Right),
           true);
}

// The hook lives in a function-local static, so it is built on first use and does not depend on
// the order of static initialisation. The returned reference serves both to set the hook and to
// test it; an empty function means real previewing and printing.
std::function<void(FormReport&)>& previewHook() {
    static std::function<void(FormReport&)> hook;
    return hook;
}

}  // namespace

// ---- Summary layouts -----------------------------------------------------------------

SmallSchoolSummaryReport::SmallSchoolSummaryReport(const SmallSchoolForm& f) {
    // The layout name is also the key under which this class is registered and later made for
    // printing.
    Name = QString::fromLatin1(f.summaryLayout);
    report::Report& r = m_layout;
    r.fontFamily = kFont;
    r.margins = QMarginsF(36, 36, 36, 36);
    // The approval date marks the continuation form, so this one flag chooses the extra column,
    // the shifted positions and whether there is a report footer.
    const bool cont = f.hasDate;

    Section& head = r.pageHeader();
    // The captions are set through this section name and through Sec45 for the page footer;
    // renaming either here alone would cut printSmallSchoolAda off from its labels.
    head.name = QStringLiteral("Section1");
    head.height = pt(2310);
    identification(head, 0, 10650, f.formNo == 111 ? 7200 : 7776);
    // printSmallSchoolAda writes the county code and name into this label, but it is hidden; the
    // county line readers see comes from the bound fields of the group header.
    Control& hidden = head.addLabel(QStringLiteral("label1"), box(4608, 1008, 688, 240), QString());
    hidden.visible = false;
    auto heading = [&](const char* name, const QString& text, double l, double w, double h, Align a) {
        styled(head.addLabel(QString::fromLatin1(name), box(l, 1440, w, h), text, a), true).canGrow = false;
    };
    heading("lblHeadId", QStringLiteral("School ID"), cont ? 144 : 288, 1440, 240, Align::Right);
    heading("lblHeadName", QStringLiteral("School Name"), 2016, cont ? 3315 : 3456, 240, Align::Left);
    if (cont) heading("lblHeadDate", QStringLiteral("Date Approved"), 5616, 1440, 240, Align::Left);
    heading("lblHeadTeachers", teachersHeading(f), cont ? 7488 : 6336, 1440, 720, Align::Center);
    // The teachers heading is too long for one line of its 72-point-wide box, so it alone may
    // grow. The name must match the heading added just above, because the pointer found is used
    // directly.
    head.control(QStringLiteral("lblHeadTeachers"))->canGrow = true;
    heading("lblHeadAda", QStringLiteral("ADA"), 8496, 2160, 240, Align::Right);
    // The teachers heading ends at 1440 + 720 = 2160, so the rule starts just below it at 2190 and
    // ends at 2235, inside the 2310 of the section.
    heavyRule(head, QStringLiteral("Rule3"), 144, 2190, 10650);

    // Grouping needs the rows of one county to arrive together, which the print query ensures by
    // ordering on COUNTY_ID first.
    Section& groupHead = r.addGroup(QStringLiteral("County"), QStringLiteral("COUNTY_ID"));
    groupHead.height = pt(291);
    styled(groupHead.addField(QStringLiteral("txtCountyId"), box(288, 0, 1440, 240), QStringLiteral("COUNTY_ID")), true)
        .format = QStringLiteral("00");
    styled(groupHead.addField(QStringLiteral("txtCountyName"), box(1728, 0, 2745, 240), QStringLiteral("county_name")),
           true);

    Section& d = r.detail();
    d.height = pt(cont ? 450 : 435);
    // The id is padded to seven digits, so 12345 prints as 0012345.
    styled(d.addField(QStringLiteral("txtSchoolId"), box(cont ? 144 : 288, 0, 1440, 240), QStringLiteral("school_id"),
                      Align::Right), false)
        .format = QStringLiteral("0000000");
    // A name too long for its column may take further lines and make the row taller.
    styled(d.addField(QStringLiteral("txtSchoolName"), box(cont ? 1872 : 2016, 0, cont ? 3600 : 3456, 240),
                      QStringLiteral("school_name")), false)
        .canGrow = true;
    if (cont)
        styled(d.addField(QStringLiteral("txtDateApproved"), box(5616, 0, 1440, 240), QStringLiteral("DATERAPPROVED"),
                          Align::Right), false);
    styled(d.addField(QStringLiteral("txtTeachers"), box(cont ? 7488 : 6336, 0, 1440, 240),
                      QStringLiteral("NumberOfTeacher"), Align::Center), false)
        .format = QStringLiteral("#,##0");
    // The ADA column has its own name in each form's table, so it is read from the form's entry. A
    // negative figure prints in parentheses: -12.5 becomes (12.50).
    styled(d.addField(QStringLiteral("txtAda"), box(8496, 0, 2160, 240), QString::fromLatin1(f.adaColumn), Align::Right),
           false)
        .format = QStringLiteral("#,##0.00;(#,##0.00)");

    Section* groupFoot = r.groupFooter(QStringLiteral("County"));
    groupFoot->height = pt(495);
    thinRule(*groupFoot, QStringLiteral("Rule4"), 144, 0, 10650);
    styled(groupFoot->addLabel(QStringLiteral("lblAdaTotal"), box(5040, 144, 3456, 240), QStringLiteral("ADA Total"),
                               Align::Right), true);
    // The total sums the same column as the detail field, so both must keep using adaColumn; rows
    // of 10.25 and 20.50 give 30.75.
    Control& groupSum = styled(groupFoot->addField(QStringLiteral("txtAdaTotal"), box(8496, 144, 2160, 240),
                                                   QString::fromLatin1(f.adaColumn), Align::Right), false);
    groupSum.aggregate = Control::Aggregate::Sum;
    groupSum.format = cont ? QStringLiteral("#,##0.00") : QStringLiteral("#,##0.00;(#,##0.00)");

    // The continuation summary ends with the group's ADA total; only the elementary and high
    // school summaries add a county total.
    if (!cont) {
        Section& foot = r.reportFooter();
        foot.height = pt(447);
        thinRule(foot, QStringLiteral("Rule5"), 144, 0, 10650);
        styled(foot.addLabel(QStringLiteral("lblCountyTotal"), box(6624, 144, 1440, 240), QStringLiteral("County Total")),
               true);
        Control& sum = styled(foot.addField(QStringLiteral("txtCountyTotal"), box(8496, 144, 2160, 240),
                                            QString::fromLatin1(f.adaColumn), Align::Right), false);
        sum.aggregate = Control::Aggregate::Sum;
        sum.format = f.formNo == 111 ? QStringLiteral("0.00") : QStringLiteral("0.00;(0.00)");
        // This closing rule runs from 432 to 447 and exactly fills the 447 twips of the footer, so
        // moving it down means raising the height too.
        thinRule(foot, QStringLiteral("Rule6"), 144, 432, 10650);
    }

    Section& pageFoot = r.pageFooter();
    pageFoot.name = QStringLiteral("Sec45");
    pageFoot.height = pt(1248);
    footing(pageFoot, 144, 10650);
}

// ---- Blank paper forms -------------------------------------------------------------------

SmallSchoolBlankReport::SmallSchoolBlankReport(const SmallSchoolForm& f) {
    // The same "rpt" plus table name is the registration key at the end of the file; change both
    // together.
    Name = QStringLiteral("rpt") + QString::fromLatin1(f.table);
    report::Report& r = m_layout;
    r.fontFamily = kFont;
    r.margins = QMarginsF(36, 36, 36, 36);
    const bool cont = f.hasDate;
    Section& head = r.pageHeader();
    head.name = QStringLiteral("Section1");
    head.height = pt(2225);
    // A width of 9930 is below the 10000 limit in identification, which selects the narrower
    // positions there.
    identification(head, 0, 9930, 6624);
    auto heading = [&](const char* name, const QString& text, double l, double w, double h) {
        styled(head.addLabel(QString::fromLatin1(name), box(l, 1440, w, h), text, Align::Center), true).canGrow = true;
    };
    heading("lblHeadCode", QStringLiteral("School Code"), cont ? 288 : 144, 1296, 288);
    heading("lblHeadName", QStringLiteral("School Name"), cont ? 1728 : 1584, cont ? 3312 : 4896, 288);
    if (cont) heading("lblHeadDate", QStringLiteral("Date"), 5184, 1296, 240);
    heading("lblHeadTeachers", teachersHeading(f), cont ? 6624 : 7056, 1440, 720);
    heading("lblHeadAda", QStringLiteral("ADA"), cont ? 8496 : 8640, 1440, 240);
    heavyRule(head, QStringLiteral("Rule3"), 144, 2180, 9930);

    // 23 ruled rows, one segment under each column.
    struct Segment { double left, width; };
    // Each pair is the left edge and length of the line a writer fills in. The continuation form
    // has five columns because of the date, the others four, and the teachers segment of form 111
    // starts 144 twips further left than that of form 112.
    const std::vector<Segment> columns =
        cont ? std::vector<Segment>{{256, 1170}, {1696, 3330}, {5296, 1026}, {6880, 1026}, {8752, 1026}}
             : std::vector<Segment>{{256, 1890}, {2272, 4338}, {f.formNo == 111 ? 7168.0 : 7312.0, 1026}, {8752, 1314}};
    Section& d = r.detail();
    // The height is fitted to 23 rows 432 twips apart: the first line lies at 411 and the last at
    // 411 + 432 * 22 = 9915. A 24th would fall at 10347, outside the section, so more rows need a
    // greater height.
    d.height = pt(10059);
    for (int k = 0; k < 23; ++k)
        for (size_t c = 0; c < columns.size(); ++c) {
            const double top = 411 + 432 * k;
            // Row and column are counted from 1 in the name, so the lines run from Line1_1 to
            // Line23_4, or Line23_5 with the date column, and no name repeats within the section.
            d.addLine(QStringLiteral("Line%1_%2").arg(k + 1).arg(c + 1), pt(columns[c].left), pt(top),
                      pt(columns[c].left + columns[c].width), pt(top));
        }

    Section& pageFoot = r.pageFooter();
    pageFoot.name = QStringLiteral("Sec45");
    pageFoot.height = pt(1641);
    styled(pageFoot.addLabel(QStringLiteral("lblAdaTotal"), box(144, 0, 6480, 285),
                             cont ? QStringLiteral("Ada Total") : QStringLiteral("ADA Total"), Align::Right), true);
    pageFoot.addLine(QStringLiteral("LineTotal"), pt(8784), pt(288), pt(8784 + (cont ? 1002 : 1280)), pt(288));
    footing(pageFoot, 432, 9936);
}

namespace {

// The lambda runs for its side effect during static initialisation, so no caller has to register
// the layouts; the constant merely gives it something to initialise.
[[maybe_unused]] const bool kRegistered = [] {
    for (const SmallSchoolForm& f : smallSchoolForms()) {
        // The factories keep this pointer and use it much later, so the vector behind
        // smallSchoolForms must live as long as the program and must not move its elements.
        const SmallSchoolForm* form = &f;
        registerReportLayout(QString::fromLatin1(f.summaryLayout),
                             [form] { return std::make_unique<SmallSchoolSummaryReport>(*form); });
        registerReportLayout(QStringLiteral("rpt") + QString::fromLatin1(f.table),
                             [form] { return std::make_unique<SmallSchoolBlankReport>(*form); });
    }
    return true;
}();

// Null and empty values become an empty string before any conversion is tried.
QString text(const Variant& v) { return v.isNull() || v.isEmpty() ? QString() : vb::strOrEmpty(v); }

}  // namespace

// Passing an empty function removes the hook and brings back the real preview and printer.
void setSmallSchoolPreviewHook(std::function<void(FormReport&)> hook) { previewHook() = std::move(hook); }

// Prints one form's summary for a district, with year, period and county taken from the global
// context. PrintSource decides the manner: "FORM" means message boxes and a preview, while any
// other value prints directly and reports through PrintLogText.
void printSmallSchoolAda(const SmallSchoolForm& f, std::int32_t districtId) {
    const QString procedure = f.formNo == 111   ? QStringLiteral("PrintSmallElementaryADA")
                              : f.formNo == 112 ? QStringLiteral("PrintSmallHighADA")
                                                : QStringLiteral("PrintSmallContinuationADA");
    // A return inside this lambda leaves only the lambda, but as nothing follows the call it also
    // ends the print.
    guarded(QStringLiteral("modATT"), procedure, [&] {
        const clsGlobalParam& g = gParam();
        const bool fromForm = PrintSource == QLatin1String("FORM");
        const QString view = QString::fromLatin1(f.table) + QStringLiteral("_Summary");
        // Declared before the report that is bound to it, so it is destroyed after the report and
        // the binding does not outlive its rows.
        auto rows = std::make_unique<db::Recordset>();
        // A view name cannot be a bound parameter, so it is joined into the text from the fixed
        // form table; the changing values are all bound.
        rows->open(QStringLiteral("SELECT * FROM ") + view +
                       QStringLiteral(" WHERE COUNTY_ID = ? AND SCHOOL_DISTRICT_ID = ? AND FISCAL_YEAR = ? AND "
                                      "PERIOD_ID = ? ORDER BY COUNTY_ID, county_name, DISTRICT_TYPE, SCHOOL_NAME"),
                   gAdoUtil().Conn(),
                   {Variant(g.CountyID), Variant(districtId), Variant(g.ReportYear), Variant(g.ReportPeriod)});
        // Tested before the layout is made, because the county heading further down is read from
        // the first row and needs one to exist.
        if (rows->EOF()) {
            if (fromForm) ui::msgBox(QStringLiteral("No records to print"), ui::mb::Information);
            else PrintLogText += QStringLiteral("\t- ") + QStringLiteral(" No Records to Print") + QStringLiteral("\r\n");
            return;
        }
        auto made = makeReportLayout(QString::fromLatin1(f.summaryLayout));
        FormReport& rpt = *made;
        rpt.layout().orientation = QPageLayout::Portrait;
        rpt.bind(*rows);

        // The texts of the heading and footing.
        const QString fiscal = QStringLiteral("Fiscal Year: ") + g.FiscalYearText.mid(2);
        const QString county = QStringLiteral("County: ") + g.CountyName;
        const QString district = QStringLiteral("District: ") + g.DistrictName;
        auto set = [&](const char* section, const char* name, const QString& caption) {
            setReportCaption(rpt, QString::fromLatin1(section), QString::fromLatin1(name), caption);
        };
        // This row supplies the certificate number and, where it exists, the ids in the heading. A
        // missing row does not stop the print: the certificate key stays blank and the ids come
        // from the context.
        db::Recordset status;
        status.open(QStringLiteral("SELECT COUNTY_ID, SCHOOL_DISTRICT_ID, SCHOOL_ID, CERTIFICATE_NUMBER FROM "
                                   "LEA_FORMS_STATUS WHERE SCHOOL_ID = ? AND SCHOOL_DISTRICT_ID = ? AND COUNTY_ID = ? "
                                   "AND FISCAL_YEAR = ? AND PERIOD_ID = ? AND FORM_NO = ?"),
                    gAdoUtil().Conn(),
                    {Variant(g.SchoolId), Variant(g.DistrictID), Variant(g.CountyID), Variant(g.ReportYear),
                     Variant(g.ReportPeriod), Variant(f.formNo)});
        // The flag is tested before each read of status, so no value is taken from an empty
        // recordset.
        const bool found = !status.EOF();
        set("Section1", "lblCertKey",
            found && !status.value(QStringLiteral("CERTIFICATE_NUMBER")).isNull()
                ? certificateCaption(status.value(QStringLiteral("CERTIFICATE_NUMBER")).toLong())
                : QString());
        set("Section1", "lblFormName", printTitle(f));
        set("Section1", "LBLFISCALYEAR", fiscal);
        set("Section1", "LBLPERIOD", g.PeriodText);
        set("Sec45", "lblVersion", QString::number(g.ReportYear) + QLatin1Char('-') + gVersionText);
        // The callback is optional: it is tested before it is called, and when it is not set the
        // print counts as outside a correction period.
        const bool corrections = printServices().correctionPeriod && printServices().correctionPeriod();
        set("Sec45", "label4",
            reportTitleLine(g.ReconciliationMode != 0 || g.ForecastingMode != 0, ModeTitle, corrections));
        rpt.layout().title = QStringList{g.FormDisplayName, fiscal, g.PeriodText, county, district}.join(QStringLiteral(" \\ "));
        // The county for the heading is read from the current row, so the cursor goes back to the
        // first one. The query filters on one county, so any row would give the same id.
        rows->moveFirst();
        const Variant groupCounty = rows->value(QStringLiteral("COUNTY_ID"));
        const QString groupCountyName = text(rows->value(QStringLiteral("county_name")));
        set("Section1", "label1", vb::format(groupCounty, QStringLiteral("00")) + QStringLiteral("  ") + groupCountyName);
        set("Section1", "lblDistrictName", district);
        // Without a status row the ids come from the context.
        const Variant countyId = found ? status.value(QStringLiteral("COUNTY_ID")) : Variant(g.CountyID);
        const Variant districtIdShown = found ? status.value(QStringLiteral("SCHOOL_DISTRICT_ID")) : Variant(g.DistrictID);
        const Variant schoolId = found ? status.value(QStringLiteral("SCHOOL_ID")) : Variant(g.SchoolId);
        set("Section1", "lblCountyID", vb::format(countyId, QStringLiteral("00")));
        set("Section1", "lblCountyName", QStringLiteral("County: ") + groupCountyName);
        set("Section1", "lblDistrictID", text(districtIdShown));
        // Null is tested before the conversion to a number. A null or zero school leaves the id
        // blank instead of printing 0000000.
        if (schoolId.isNull() || schoolId.toLong() == 0) {
            set("Section1", "lblSchoolID", QString());
        } else {
            set("Section1", "lblSchoolID", vb::format(schoolId, QStringLiteral("0000000")));
            set("Section1", "lblDistrictName", district + QStringLiteral(" - "));
        }

        if (fromForm) {
            // With a hook set, the finished report goes to it and the function returns before the
            // printer is touched or a preview opens.
            if (previewHook()) {
                previewHook()(rpt);
                return;
            }
            QPrinter& printer = report::programPrinter();
            // The printer object is shared by the program, so its orientation is kept here and put
            // back after the preview; otherwise later reports would inherit portrait.
            const QPageLayout::Orientation kept = printer.pageLayout().orientation();
            printer.setPageOrientation(QPageLayout::Portrait);
            // The handler holds the report by reference, so it may be called only while the report
            // made above still exists.
            rpt.layout().onPrintError = [&rpt](bool& showError) { rpt.DataReport_Error(showError); };
            rpt.layout().preview(printer);
            printer.setPageOrientation(kept);
            return;
        }
        Time_Process();
        QPrinter& printer = report::programPrinter();
        printer.setPageOrientation(QPageLayout::Portrait);
        // Here the hook replaces only the rendering; unlike on the preview path, the function goes
        // on and still writes its log line.
        if (previewHook()) previewHook()(rpt);
        else rpt.layout().render(printer);
        const Variant printed = gAdoUtil().Conn().scalar(
            QStringLiteral("SELECT COUNT(*) FROM ") + view +
                QStringLiteral(" WHERE COUNTY_ID = ? AND FISCAL_YEAR = ? AND PERIOD_ID = ? AND SCHOOL_DISTRICT_ID = ?"),
            {Variant(g.CountyID), Variant(g.ReportYear), Variant(g.ReportPeriod), Variant(g.DistrictID)});
        PrintLogText += QStringLiteral("\t-  Number of Record(s) Printed = ") + QString::number(printed.toLong()) +
                        QStringLiteral("\r\n");
    });
}

// The three entry points dereference the lookup directly, so the form table must keep entries for
// 111, 112 and 110. Their names are repeated as the procedure names passed to guarded, so rename
// both together.
void PrintSmallElementaryADA(std::int32_t districtId) { printSmallSchoolAda(*smallSchoolForm(111), districtId); }
void PrintSmallHighADA(std::int32_t districtId) { printSmallSchoolAda(*smallSchoolForm(112), districtId); }
void PrintSmallContinuationADA(std::int32_t districtId) { printSmallSchoolAda(*smallSchoolForm(110), districtId); }

}  // namespace pd
