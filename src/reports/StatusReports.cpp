/*
 * Builds and previews two reports, the LEA program status grid and the certification exception
 * report. Both follow the same path: a query is composed from the session and main window
 * contexts, a layout is built in code, rows are bound to it, captions are filled in by section and
 * control name, and the result goes to the preview. The list in statusColumns ties the status grid
 * together, since the query, the boxes, the headings and the legend are generated from it. Column
 * rules must be applied after the layout exists and before it is previewed.
 */
#include "reports/StatusReports.h"

#include "foundation/Globals.h"
#include "foundation/Utilities.h"
#include "foundation/WaitMessage.h"
#include "platform/db/Recordset.h"
#include "platform/ui/MsgBox.h"
#include "printing/FormReport.h"
#include "printing/ReportCatalog.h"
#include "reports/SummaryLayout.h"

#include <mutex>

namespace pd::reports {

namespace {

using report::Align;
using report::Control;
using report::Section;

// The grid has to fit this width: 18 boxes of 26 starting at 230 end at 698, within 720. A wider
// box or more than one further column would run past the right edge.
constexpr double kWidth = 720;
constexpr double kLine = 11;
constexpr double kBoxLeft = 230;
constexpr double kBoxW = 26;

// A name that matches no control is passed over silently, so a renamed section or label shows up
// as a missing caption, not as an error.
void caption(FormReport& rpt, const QString& section, const QString& control, const QString& text) {
    if (Control* c = rpt.control(section, control)) c->caption = text;
}

}  // namespace

// The order of the entries sets the position on the page, while the heading number sets the
// printed label, the legend side and whether the box is bound late. Box names are also used
// literally in applyStatusColumnRules, so a rename has to be made in both places.
const std::vector<StatusColumn>& statusColumns() {
    static const std::vector<StatusColumn> cols = {
        {1, "txt21", {"ATT_SD"}, "Attendance School District"},
        {2, "txt22", {"ATT_SD_BS"}, "Attendance Basic Aid Choice District"},
        {3, "txt23", {"ATT_SD_SUPP"}, "Attendance Vivoveduvo SD"},
        {4, "txt24", {"BRL_SD_CSP_NEW"}, "Class Size Penalties SD"},
        {5, "txt25", {"BRL_SD_NSCHS_ADA"}, "New Necessary Small Continuation High School -ADA"},
        {6, "txt26", {"BRL_SD_NSES_ADA"}, "Necessary Small Elementary School - ADA"},
        {7, "txt27", {"BRL_SD_NSHS_ADA"}, "Necessary Small High School - ADA"},
        {8, "txt28", {"GATE"}, "Gifted and Talented Education"},
        {9, "txtHighRisk", {"HIGHRISKYOUTH"}, "High-Risk Youth Education and Public Safety Program"},
        {10, "txtSmallRocp", {"ROCPSCHOOL"}, "Small High School ROC/P ADA/Service Allocation"},
        {11, "txtROCP", {"SE_SDCOE_ROCPH"}, "Handicapped ROCP"},
        // A charter school files the block grant attendance of a unified
        // district or that of an elementary or high school district.
        {12, "txt45", {"ATT_CS_BG_U", "ATT_CS_BG_EHS"}, "Attendance Charter School - Block Grant"},
        {13, "txt49", {"ATT_CS_RL"}, "Attendance Charter School - Revenue Limit"},
        {14, "txtCOOPCHart", {"SCICS"}, "Attendance County Operated Charter Schools Program COE"},
        {15, "txtBGCOE", {"ATTCSBGCOE"}, "Attendance Charter School Block Grant COE"},
        {16, "txt50", {"CS_BA"}, "Basic Aid Vivoveduvo Charter School"},
        {17, "txt48", {"EDS_CS"}, "Educationally Disadvantaged Pupil Data"},
        // The catalog holds no revenue-limit attendance form of a county
        // office's charter school: the column stays empty.
        {18, "txtCOERL", {}, "Attendance COE Charter School - Revenue Limit"},
    };
    return cols;
}

namespace {

// The result points into the static list and stays valid for the whole run; null means that no
// column uses that box name.
const StatusColumn* columnOfBox(const char* box) {
    for (const StatusColumn& c : statusColumns())
        if (qstrcmp(c.box, box) == 0) return &c;
    return nullptr;
}

}  // namespace

// Only the structure is laid out here; labels created with an empty text are filled by
// runStatusReport. The section names matter, because captions and column rules find their controls
// through them: Section1 is the detail, Section2 the page header and Section3 the page footer.
std::unique_ptr<FormReport> makeStatusLayout() {
    auto rpt = std::make_unique<FormReport>();
    rpt->Name = QStringLiteral("rptStatus");
    report::Report& r = rpt->layout();
    r.orientation = QPageLayout::Landscape;
    r.title = QStringLiteral("LEA Programs Status");
    r.reportHeader().name = QStringLiteral("Section6");
    r.pageHeader().name = QStringLiteral("Section2");
    r.detail().name = QStringLiteral("Section1");
    r.pageFooter().name = QStringLiteral("Section3");
    r.reportFooter().name = QStringLiteral("Section7");

    Section& ph = r.pageHeader();
    ph.height = 58;
    Control& t = ph.addLabel(QStringLiteral("lblTitle"), QRectF(0, 0, kWidth, 16), QStringLiteral("LEA Programs Status"),
                             Align::Center);
    t.bold = true;
    t.fontSize = 12;
    ph.addLabel(QStringLiteral("lblCountyName"), QRectF(0, 20, 300, kLine), QString());
    ph.addLabel(QStringLiteral("lblFiscalYear"), QRectF(560, 18, 160, kLine), QString(), Align::Right);
    ph.addLabel(QStringLiteral("lblperiod"), QRectF(560, 30, 160, kLine), QString(), Align::Right);
    ph.addLine(QStringLiteral("lnTop"), 0, 43, kWidth, 43);
    const auto& cols = statusColumns();
    for (size_t i = 0; i < cols.size(); ++i) {
        // Uses the same left edge and step as the boxes in the detail, so number and box line up:
        // the first column starts at 230, the last at 230 + 17 * 26 = 672.
        Control& h = ph.addLabel(QStringLiteral("lblHead%1").arg(cols[i].heading),
                                 QRectF(kBoxLeft + kBoxW * i, 45, kBoxW, kLine), QString::number(cols[i].heading),
                                 Align::Center);
        h.bold = true;
    }
    ph.addLine(QStringLiteral("lnHead"), 0, 57, kWidth, 57);

    // The group breaks when the district name changes, so it relies on the query sorting by
    // SCHOOL_DISTRICT_NAME first.
    Section& gh = r.addGroup(QStringLiteral("District"), QStringLiteral("SCHOOL_DISTRICT_NAME"));
    gh.name = QStringLiteral("Section4");
    Section* gf = r.groupFooter(QStringLiteral("District"));
    gf->name = QStringLiteral("Section5");
    gf->height = 4;
    gf->addLine(QStringLiteral("lnDistrict"), 0, 2, kWidth, 2);

    Section& d = r.detail();
    d.height = 26;
    d.addField(QStringLiteral("Text1"), QRectF(0, 2, kBoxLeft - 4, kLine), QStringLiteral("school_district_name"));
    d.addField(QStringLiteral("txtschool_name"), QRectF(10, 13, kBoxLeft - 14, kLine), QStringLiteral("school_name"));
    for (size_t i = 0; i < cols.size(); ++i) {
        // Heading 4 and headings 12 to 18 start without a data field, because whether they show
        // depends on the period and on the schools present. They stay blank until
        // applyStatusColumnRules binds them; the other boxes are bound here for good.
        const bool runTime = cols[i].heading == 4 || cols[i].heading >= 12;
        Control& b = d.addField(QLatin1String(cols[i].box), QRectF(kBoxLeft + kBoxW * i, 7, kBoxW, kLine),
                                runTime ? QString() : cols[i].field(), Align::Center);
        Q_UNUSED(b);
    }

    Section& pf = r.pageFooter();
    pf.height = 30;
    pf.addLine(QStringLiteral("lnFoot"), 0, 1, kWidth, 1);
    pf.addLabel(QStringLiteral("Label18"), QRectF(0, 4, 150, kLine), QStringLiteral("Ostrevane"));
    pf.addLabel(QStringLiteral("label19"), QRectF(150, 4, 400, kLine), QStringLiteral("Quorvane Software"), Align::Center);
    pf.addLabel(QStringLiteral("lblPage"), QRectF(560, 4, 160, kLine), QStringLiteral("Page %p of %P"), Align::Right);
    pf.addLabel(QStringLiteral("lblVersion"), QRectF(0, 16, 150, kLine), QString());
    pf.addLabel(QStringLiteral("lblDateTime"), QRectF(560, 16, 160, kLine), QStringLiteral("%d  %T"), Align::Right);

    Section& rf = r.reportFooter();
    auto entry = [](const StatusColumn& c) {
        // Single-digit numbers get an extra blank to line up with two-digit ones: heading 1
        // becomes "1  : ...", heading 12 "12 : ...". Heading 3 takes a period in place of that
        // blank, "3. : ...".
        QString num = c.heading == 3 ? QStringLiteral("3.") : QString::number(c.heading);
        if (c.heading < 10 && c.heading != 3) num += QLatin1Char(' ');
        return num + QStringLiteral(" : ") + QLatin1String(c.legend);
    };
    QStringList left, right;
    // Headings 1 to 11 fill the left label and 12 to 18 the right one, which is where the heights
    // of 11 and 7 lines below come from.
    for (const StatusColumn& c : cols) (c.heading <= 11 ? left : right) << entry(c);
    Control& l20 = rf.addLabel(QStringLiteral("Label20"), QRectF(0, 8, 350, kLine * 11), left.join(QLatin1Char('\n')));
    l20.canGrow = true;
    Control& l21 = rf.addLabel(QStringLiteral("Label21"), QRectF(370, 8, 350, kLine * 7), right.join(QLatin1Char('\n')));
    l21.canGrow = true;
    // Top margin 8, eleven lines of 11 and 4 below make 133; the longer left list decides the
    // height.
    rf.height = 8 + kLine * 11 + 4;
    return rpt;
}

// Turns the checklist, with its row per form, into one row per LEA with a column per heading. The
// statement uses positional markers, so the parameters must be pushed in the order in which the
// markers appear in the text: form codes first, then period, year and county.
StatusQuery statusQuery(const clsGlobalParam& s) {
    // Each heading's forms by their codes in the form catalog.
    QString pivot;
    db::Params codes;
    for (const StatusColumn& c : statusColumns()) {
        // A heading without forms still needs its column, since its box may be bound to that name,
        // and an empty IN list must not be produced.
        if (c.forms.empty()) {
            pivot += QStringLiteral(", NULL AS ") + c.field();
            continue;
        }
        // One marker per code keeps both lists in step. Heading 12 with two codes gives "IN (?,
        // ?)" and adds two parameters, and its counts for both forms are summed into one box.
        QStringList marks;
        for (const char* code : c.forms) {
            marks << QStringLiteral("?");
            codes.push_back(Variant(QString::fromLatin1(code)));
        }
        // The CASE has no ELSE, so an LEA without a record for these forms gets NULL, which
        // differs from a count of 0.
        pivot += QStringLiteral(", SUM(CASE WHEN FORM_NO IN (SELECT FORM_NO FROM QTV_TRUV_FORMS WHERE FORM_NAME IN (") +
                 marks.join(QStringLiteral(", ")) + QStringLiteral(")) THEN NUM_RECORD END) AS ") + c.field();
    }
    // One line per LEA: its status rows of the period and the row without a
    // period that lists it in any period are one group. The district's own
    // line leads its group.
    StatusQuery q;
    // PERIOD_ID is not part of the grouping, so it has to be aggregated. MAX ignores NULL: an LEA
    // with a row of period 2 and one without a period reports 2.
    q.sql = QStringLiteral("SELECT FISCAL_YEAR, MAX(PERIOD_ID) AS PERIOD_ID, COUNTY_ID, SCHOOL_DISTRICT_NAME, SCHOOL_NAME") +
            pivot +
            QStringLiteral(" FROM CHECKLIST WHERE (PERIOD_ID = ? OR PERIOD_ID IS NULL) AND FISCAL_YEAR = ? AND COUNTY_ID = ?");
    // The 18 form codes stand first because the pivot columns precede the WHERE clause; the three
    // values of that clause follow, 21 in total.
    q.params = codes;
    for (const Variant& v : {Variant(s.ReportPeriod), Variant(s.ReportYear), Variant(s.CountyID)}) q.params.push_back(v);
    // Appended before GROUP BY, where a condition on rows has to stand. It carries its value in
    // the text, so the parameter list is the same for every logon group.
    if (s.LogonUserGroup == 2) q.sql += QStringLiteral(" AND cs_ba_charter_fill_by_dist = 0");
    // The comparison SCHOOL_ID <> 0 yields 0 for the district itself and 1 for a school, which
    // puts the district first. Grouping by the ids as well as the names keeps two schools of the
    // same name on separate lines.
    q.sql += QStringLiteral(
        " GROUP BY FISCAL_YEAR, COUNTY_ID, SCHOOL_DISTRICT_ID, SCHOOL_ID, SCHOOL_DISTRICT_NAME, SCHOOL_NAME"
        " ORDER BY SCHOOL_DISTRICT_NAME, SCHOOL_ID <> 0, SCHOOL_NAME, SCHOOL_ID");
    return q;
}

// Decides which late-bound boxes count and which disappear; n is the number of distinct school ids
// with status rows. Districts alone share school id 0 and give 1, so a larger number means that
// schools are present and the charter columns make sense. Binding never makes a hidden box visible
// again, so a hide wins whatever the order. With period 2 and n = 1, for example, txt24 is bound
// and the seven charter boxes are hidden.
void applyStatusColumnRules(FormReport& rpt, long n, std::int32_t period, bool correctedP2, bool correctedAnnual) {
    // Section1 is the detail section in this layout, so the rules reach the boxes but not the
    // numbers above them: the heading of a hidden column still prints.
    auto box = [&](const char* name) { return rpt.control(QStringLiteral("Section1"), QLatin1String(name)); };
    // A box bound at run time counts its heading's forms.
    auto bind = [&](const char* name) {
        if (Control* c = box(name))
            if (const StatusColumn* col = columnOfBox(name)) c->dataField = col->field();
    };
    auto hide = [&](const char* name) {
        if (Control* c = box(name)) c->visible = false;
    };
    if (n > 1) {
        bind("txt45");
        bind("txt49");
        bind("txt50");
        bind("txtCOOPCHart");
        bind("txtBGCOE");
        bind("txtCOERL");
    } else {
        // The seven boxes of headings 12 to 18. Together with txt24 below they are the ones the
        // layout leaves unbound.
        for (const char* b : {"txt45", "txt48", "txt49", "txt50", "txtCOOPCHart", "txtBGCOE", "txtCOERL"}) hide(b);
    }
    if (period == 2) bind("txt24");
    else hide("txt24");
    if (period == 3) hide("txt48");
    // This box needs both conditions, schools present and a period other than 3, so it is left out
    // of the bindings above.
    if (period != 3 && n > 1) bind("txt48");
    else hide("txt48");
    // The prior-year P-2 corrections leave out the columns of the gifted and
    // talented (27) and high-risk youth (28) forms, found by their forms.
    if (correctedP2)
        for (const StatusColumn& col : statusColumns())
            for (const char* form : col.forms)
                if (qstrcmp(form, "GATE") == 0 || qstrcmp(form, "HIGHRISKYOUTH") == 0) hide(col.box);
    // Applied last, on top of the period rules: even a box that was bound above is taken out for
    // these corrections.
    if (correctedAnnual) {
        hide("txt24");
        hide("txt48");
    }
}

// Rows and rules follow the session context, while the captions show the main window's texts. A
// selection without rows is previewed as well, with no message.
std::unique_ptr<FormReport> runStatusReport(const ReportContext& rc, const StatusOptions& opt, db::Connection& conn) {
    const StatusQuery q = statusQuery(rc.session);
    ShowWaitMsg(QStringLiteral("Generating Report. Please Wait..."));
    db::Recordset rows;
    try {
        rows.open(q.sql, conn, q.params);
    } catch (...) {
        // The wait message has no guard object in this function, so it is taken down by hand
        // before the error travels on to the caller.
        ShowWaitMsg(QString());
        throw;
    }
    std::unique_ptr<FormReport> rpt = makeStatusLayout();
    rpt->bind(rows);
    ShowWaitMsg(QString());
    db::Recordset schools;
    // Counts over STATUS, not over the rows bound above: recordCount of the distinct ids is the n
    // of the column rules, for the same year, period and county as the main query.
    schools.open(QStringLiteral("SELECT DISTINCT school_id FROM STATUS WHERE fiscal_year = ? AND period_id = ? AND county_id = ?"),
                 conn, {rc.session.ReportYear, rc.session.ReportPeriod, rc.session.CountyID});
    applyStatusColumnRules(*rpt, schools.recordCount(), rc.session.ReportPeriod, opt.correctedP2, opt.correctedAnnual);
    caption(*rpt, QStringLiteral("Section2"), QStringLiteral("lblCountyName"), rc.mainCtx.CountyName);
    caption(*rpt, QStringLiteral("Section2"), QStringLiteral("lblFiscalYear"), rc.mainCtx.FiscalYearText);
    caption(*rpt, QStringLiteral("Section2"), QStringLiteral("lblperiod"), rc.mainCtx.PeriodText);
    caption(*rpt, QStringLiteral("Section3"), QStringLiteral("lblVersion"),
            QString::number(rc.mainCtx.ReportYear) + QLatin1Char('-') + gVersionText);
    // Replaces the text that the layout put in the middle of the footer with the title line,
    // including the mode and corrections remarks.
    caption(*rpt, QStringLiteral("Section3"), QStringLiteral("label19"), titleLine(rc));
    printing::previewReport(*rpt);
    return rpt;
}

// ---- Certification exception report -----------------------------------------

std::unique_ptr<FormReport> makeCertExceptionLayout() {
    auto rpt = std::make_unique<FormReport>();
    report::Report& r = rpt->layout();
    nameFormSections(r);
    // As wide as a landscape page: the answers stand at its right edge.
    r.orientation = QPageLayout::Landscape;

    Section& ph = r.pageHeader();
    ph.height = 60;
    Control& f = ph.addLabel(QStringLiteral("lblFormName"), QRectF(0, 0, kWidth, 14), QString(), Align::Center);
    f.bold = true;
    f.fontSize = 11;
    ph.addLabel(QStringLiteral("lblCountyName"), QRectF(0, 18, 300, kLine), QString());
    ph.addLabel(QStringLiteral("lblDistrictName"), QRectF(0, 30, 400, kLine), QString());
    ph.addLabel(QStringLiteral("lblFiscalYear"), QRectF(560, 18, 160, kLine), QString(), Align::Right);
    ph.addLabel(QStringLiteral("lblperiod"), QRectF(560, 30, 160, kLine), QString(), Align::Right);
    ph.addLabel(QStringLiteral("lblCDS"), QRectF(0, 42, 50, kLine), QStringLiteral("CDS CODE"));
    ph.addLabel(QStringLiteral("lblCountyID"), QRectF(52, 42, 18, kLine), QString());
    ph.addLabel(QStringLiteral("lblDistrictID"), QRectF(72, 42, 40, kLine), QString());
    ph.addLabel(QStringLiteral("lblSchoolID"), QRectF(114, 42, 100, kLine), QString());
    ph.addLine(QStringLiteral("lnHead"), 0, 56, kWidth, 56);
    ph.addLabel(QStringLiteral("lblcertkey"), QRectF(400, 42, 150, kLine), QString());

    // The query builds LEA_KEY from county, district and school, for example "1/12345/678", so the
    // group changes with any of the three. The section is invisible and serves only to carry the
    // group and its id fields.
    Section& g = r.addGroup(QStringLiteral("Lea"), QStringLiteral("LEA_KEY"));
    g.name = QStringLiteral("Section4");
    g.visible = false;
    g.addField(QStringLiteral("txtCounty"), QRectF(0, 0, 30, kLine), QStringLiteral("county_id"));
    g.addField(QStringLiteral("txtDistrict"), QRectF(32, 0, 40, kLine), QStringLiteral("school_district_id"));
    g.addField(QStringLiteral("txtSchool"), QRectF(74, 0, 60, kLine), QStringLiteral("school_id"));
    // The empty group footer and report footer take no room, so that the page
    // break after each LEA leaves no blank page behind.
    r.groupFooter(QStringLiteral("Lea"))->name = QStringLiteral("Section5");
    r.section(QStringLiteral("Section5"))->visible = false;
    r.reportFooter().visible = false;

    Section& d = r.detail();
    // Starts a new page after each detail row, that is after each row of notes the query returns.
    d.newPageAfter = true;
    d.addField(QStringLiteral("txtDistrictId"), QRectF(0, 4, 40, kLine), QStringLiteral("school_district_id"));
    d.addField(QStringLiteral("txtDistrictName"), QRectF(42, 4, 260, kLine), QStringLiteral("school_district_name"));
    // SCHOOL_ID_TEXT is a column made by the query; it is blank for a district, where the raw id
    // would print as 0.
    d.addField(QStringLiteral("txtSchoolId"), QRectF(310, 4, 60, kLine), QStringLiteral("SCHOOL_ID_TEXT"));
    d.addField(QStringLiteral("txtSchoolName"), QRectF(372, 4, 300, kLine), QStringLiteral("school_name"));
    const char* questions[] = {
        "1. Have you modified any of the data received from a Lower-Level LEA (such as data submitted by a school "
        "district) ?",
        "2. Do you wish to note any exceptions to the data you are certifying and submitting?",
        "3. Has the chartering entity modified any of the data received from the charter school?",
        "4. Have you modified any of the data received from the chartering entity or the charter school?",
    };
    // Each question takes 40 units: the text and answer at y, the comments 13 below. The questions
    // start at 24, 64, 104 and 144, and y ends at 184, which becomes the section height.
    double y = 24;
    for (int i = 0; i < 4; ++i) {
        const QString n = QString::number(i + 1);
        d.addLabel(QStringLiteral("lblQn") + n, QRectF(0, y, 640, kLine), QLatin1String(questions[i]));
        // The names Qn1 to Qn4 serve as control name and data field alike and must match the
        // aliases in certExceptionQuery; the comment fields add "Comments" to the same stem.
        Control& a = d.addField(QStringLiteral("Qn") + n, QRectF(650, y, 60, kLine), QStringLiteral("Qn") + n, Align::Right);
        a.bold = true;
        d.addLabel(QStringLiteral("lblComments") + n, QRectF(10, y + 13, 60, kLine), QStringLiteral("Comments"));
        Control& c = d.addField(QStringLiteral("Qn") + n + QStringLiteral("Comments"), QRectF(72, y + 13, 640, kLine),
                                QStringLiteral("Qn") + n + QStringLiteral("Comments"));
        // Long comments stretch the field instead of being cut off at one line.
        c.canGrow = true;
        y += 40;
    }
    d.height = y;

    addStandardFooter(r.pageFooter(), QStringLiteral("label4"), QStringLiteral("Page %p of %P"));
    return rpt;
}

// The logon group of the session decides how wide the selection is, while the ids come from the
// main window. Group 2 gets the whole county, group 3 a district with its schools, groups 4 and 7
// a single LEA. The parameters of each case follow the order of the markers: county, year, period,
// then those of the extra condition.
StatusQuery certExceptionQuery(const ReportContext& rc) {
    const clsGlobalParam& m = rc.mainCtx;
    StatusQuery q;
    QString where;
    switch (rc.session.LogonUserGroup) {
    case 2:
        q.params = {m.CountyID, m.ReportYear, m.ReportPeriod};
        break;
    case 7:
    case 4:
        where = QStringLiteral(" AND SCHOOL_DISTRICT_ID = ? AND SCHOOL_ID = ?");
        q.params = {m.CountyID, m.ReportYear, m.ReportPeriod, m.DistrictID, m.SchoolId};
        break;
    case 3:
        where = QStringLiteral(" AND SCHOOL_DISTRICT_ID = ?");
        q.params = {m.CountyID, m.ReportYear, m.ReportPeriod, m.DistrictID};
        break;
    default:
        // An empty statement tells the caller that this group has no such report; it must be
        // checked before a recordset is opened.
        return {};
    }
    // An answer other than 1, NULL included, comes out as NO.
    q.sql = QStringLiteral(
                "SELECT CASE WHEN Qn1 = 1 THEN 'YES' ELSE 'NO' END AS Qn1, CASE WHEN Qn2 = 1 THEN 'YES' ELSE 'NO' END AS Qn2, "
                "CASE WHEN Qn3 = 1 THEN 'YES' ELSE 'NO' END AS Qn3, CASE WHEN Qn4 = 1 THEN 'YES' ELSE 'NO' END AS Qn4, "
                "CASE WHEN SCHOOL_ID = 0 THEN '' ELSE SCHOOL_ID END AS SCHOOL_ID_TEXT, "
                "COUNTY_ID || '/' || SCHOOL_DISTRICT_ID || '/' || SCHOOL_ID AS LEA_KEY, "
                "COUNTY_ID, SCHOOL_DISTRICT_ID, SCHOOL_ID, FISCAL_YEAR, PERIOD_ID, SCHOOL_DISTRICT_NAME, SCHOOL_NAME, "
                "Qn1Comments, Qn2Comments, Qn3Comments, Qn4Comments "
                "FROM TruvLeaNotes WHERE COUNTY_ID = ? AND FISCAL_YEAR = ? AND PERIOD_ID = ?") +
            where + QStringLiteral(" ORDER BY SCHOOL_DISTRICT_ID, SCHOOL_ID");
    return q;
}

// May be called before each run: the once flag lets the registration happen a single time, even
// with several threads.
void registerStatusLayouts() {
    static std::once_flag once;
    std::call_once(once, [] { registerReportLayout(QStringLiteral("rptTruvLeaNotes"), &makeCertExceptionLayout); });
}

// Registration has to come before the GetReport call that looks the layout up. The refusals are
// tested from cheap to costly, layout, logon group, then rows, and each one shows its message and
// returns its own outcome; the preview is reached only with at least one row.
CertExceptionOutcome runCertExceptionReport(const ReportContext& rc, db::Connection& conn) {
    registerStatusLayouts();
    const clsGlobalParam& m = rc.mainCtx;
    ShowWaitMsg(QStringLiteral("Printing Certificate Exception Report..."));
    // Covers the paths that leave by an exception, such as a failing query. On the normal paths
    // the message is taken down earlier by hand, because this destructor runs only after a message
    // box or the preview call has returned.
    struct WaitOff {
        ~WaitOff() { ShowWaitMsg(QString()); }
    } waitOff;
    std::unique_ptr<FormReport> rpt = GetReport(QStringLiteral("TruvLeaNotes"));
    if (!rpt) {
        ShowWaitMsg(QString());
        doEvents();
        ui::msgBox(QStringLiteral("Not yet implemented"), ui::mb::Information | ui::mb::OKOnly);
        return CertExceptionOutcome::NoLayout;
    }
    const StatusQuery q = certExceptionQuery(rc);
    if (q.sql.isEmpty()) {
        ShowWaitMsg(QString());
        ui::msgBox(QStringLiteral("The Certification Exception Report is not available for this logon."),
                   ui::mb::Information | ui::mb::OKOnly);
        return CertExceptionOutcome::NotAvailable;
    }
    db::Recordset rows;
    rows.open(q.sql, conn, q.params);
    if (rows.EOF()) {
        ShowWaitMsg(QString());
        doEvents();
        ui::msgBox(QStringLiteral("No records to print"), ui::mb::Information | ui::mb::OKOnly);
        return CertExceptionOutcome::NoRecords;
    }
    rpt->bind(rows);
    const QString fy = printing::fiscalYearCaption(m);
    // The caption texts go in after binding and before the preview. They come from the main window
    // context, the same one that supplied the ids of the query.
    caption(*rpt, QStringLiteral("Section1"), QStringLiteral("lblFormName"), QStringLiteral("Certification Exception Report"));
    caption(*rpt, QStringLiteral("Section1"), QStringLiteral("lblFiscalYear"), fy);
    caption(*rpt, QStringLiteral("Section1"), QStringLiteral("lblperiod"), m.PeriodText);
    caption(*rpt, QStringLiteral("Sec45"), QStringLiteral("lblVersion"),
            QString::number(m.ReportYear) + QLatin1Char('-') + gVersionText);
    caption(*rpt, QStringLiteral("Sec45"), QStringLiteral("label4"), titleLine(rc));
    rpt->layout().title = QStringLiteral("Certification Exception Report \\ ") + fy + QStringLiteral(" \\ ") + m.PeriodText +
                          QStringLiteral(" \\ County : ") + m.CountyName + QStringLiteral(" \\ District : ") +
                          m.DistrictName;
    // The page header names the LEA chosen in the main window.
    db::Recordset lea;
    // FISCAL_YEAR = ? is 1 for the report year and sorts first, then the newest year follows. With
    // rows for 2001, 2003 and 2004, report year 2003 picks 2003; without that row it picks 2004.
    // The first row is the one used, so the ordering makes the choice.
    lea.open(QStringLiteral("SELECT * FROM OVM_LEAS WHERE SCHOOL_DISTRICT_ID = ? AND SCHOOL_ID = ? AND COUNTY_ID = ? "
                            "ORDER BY FISCAL_YEAR = ? DESC, FISCAL_YEAR DESC"),
             conn, {m.DistrictID, m.SchoolId, m.CountyID, m.ReportYear});
    // Without a directory row the header labels keep their empty text and the report is previewed
    // all the same.
    if (!lea.EOF()) {
        const QString district = lea.value("school_district_name").toString();
        caption(*rpt, QStringLiteral("Section1"), QStringLiteral("lblDistrictName"), QStringLiteral("District: ") + district);
        // Padded to two digits, so county 1 prints as "01".
        caption(*rpt, QStringLiteral("Section1"), QStringLiteral("lblCountyID"), vb::format(lea.value("county_id"), "00"));
        caption(*rpt, QStringLiteral("Section1"), QStringLiteral("lblCountyName"),
                QStringLiteral("County: ") + lea.value("county_name").toString());
        caption(*rpt, QStringLiteral("Section1"), QStringLiteral("lblDistrictID"), lea.value("school_district_id").toString());
        const Variant school = lea.value("school_id");
        // A missing school id and a zero one both mean the district itself, so the school part of
        // the CDS code stays blank.
        if (school.isNull() || school.toDouble() == 0) {
            caption(*rpt, QStringLiteral("Section1"), QStringLiteral("lblSchoolID"), QString());
        } else {
            // School 678 with charter number 56 prints as "0000678  0056". The field test lets
            // directories without a charter_no column through.
            caption(*rpt, QStringLiteral("Section1"), QStringLiteral("lblSchoolID"),
                    vb::format(school, "0000000") + QStringLiteral("  ") + vb::format(lea.hasField("charter_no") ? lea.value("charter_no") : Variant::null(), "0000"));
            // Overwrites the district caption set above, adding the school's name after it.
            caption(*rpt, QStringLiteral("Section1"), QStringLiteral("lblDistrictName"),
                    QStringLiteral("District: ") + district + QStringLiteral(" : ") + lea.value("school_name").toString());
        }
    }
    ShowWaitMsg(QString());
    printing::previewReport(*rpt);
    return CertExceptionOutcome::Previewed;
}

}  // namespace pd::reports
