/*
 * Prints forms without figures for the selected LEAs and returns a text that sums up the run.
 * BlankRun::run goes through the LEAs and, for each, through the selected forms; printForm then
 * picks a layout, builds a recordset of one row with the keys and the directory data, writes
 * heading and footer and hands the layout to printing::printReport. Infant funding forms take a
 * path of their own inside run. A form that cannot be printed is noted in m_failures and the run
 * goes on, but a form without columns ends it. With noLea set, one pass is made and the headings
 * stay empty.
 */
#include "reports/BlankForms.h"

#include "foundation/ErrHandler.h"
#include "foundation/Globals.h"
#include "foundation/Utilities.h"
#include "foundation/WaitMessage.h"
#include "platform/runtime/VbError.h"
#include "platform/ui/MsgBox.h"
#include "printing/FormReport.h"
#include "printing/PrintQueries.h"
#include "printing/ReportCatalog.h"
#include "reports/ReportLoop.h"
#include "reports/SummaryLayout.h"

#include <mutex>

namespace pd::reports {

namespace {

using report::Align;
using report::Control;
using report::Section;

const QChar kNbsp(0x00A0);

QString plain(const Variant& v) { return v.isNull() || v.isEmpty() ? QString() : v.toString(); }

// The form table's columns in their stored order.
QStringList formColumns(db::Connection& conn, const QString& formName) {
    requirePlainTableName(formName);
    db::Recordset rs;
    rs.open(QStringLiteral("SELECT name FROM pragma_table_info(?) ORDER BY cid"), conn, {formName});
    QStringList cols;
    for (; !rs.EOF(); rs.moveNext()) cols << rs.value("name").toString();
    return cols;
}

// The value of one column in the blank row; invalid Variant: Null.
Variant blankValue(const QString& col, const BlankLea& lea, const clsGlobalParam& s, bool& isKey) {
    // isKey starts as true and is cleared only when no name matches, so it tells a key column
    // whose value happens to be Null from an ordinary column. The names are compared with their
    // letter case.
    isKey = true;
    if (col == QLatin1String("COUNTY_ID")) return s.CountyID;
    if (col == QLatin1String("SCHOOL_DISTRICT_ID")) return lea.districtId;
    if (col == QLatin1String("PERIOD_ID")) return s.ReportPeriod;
    if (col == QLatin1String("FISCAL_YEAR")) return s.ReportYear;
    if (col == QLatin1String("SCHOOL_ID")) return lea.schoolId;
    if (col == QLatin1String("SelpaLocation")) {
        // Raised while run builds the column list, this makes the form count as one whose blank
        // row could not be built; the other forms still print.
        if (lea.selpaLocation.isEmpty()) raise(3265, QStringLiteral("The LEA list has no SELPA_LOCATION"));
        return lea.selpaLocation;
    }
    if (col == QLatin1String("LicenseNumber") || col == QLatin1String("NpsNpaTypeId") || col == QLatin1String("Code") ||
        col == QLatin1String("LCILicenseNumber"))
        return 213;
    isKey = false;
    return Variant::null();
}

// A missing label raises an error instead of being skipped. Within printForm this stops the form
// before it is printed, and run notes it as a failed print.
void setLabel(FormReport& rpt, const QString& name, const QString& text) {
    if (Control* c = rpt.control(QStringLiteral("Section1"), name)) c->caption = text;
    else raise(3265, QStringLiteral("The layout has no label ") + name);
}

// No row, an unknown field and a Null value all give an empty text, so the headings need no checks
// of their own. firstVariant does the same with Null, for callers that must tell Null from a value
// or format a number.
QString firstValue(db::Recordset& rows, const QString& field) {
    return rows.EOF() || !rows.hasField(field) ? QString() : plain(rows.value(field));
}
Variant firstVariant(db::Recordset& rows, const QString& field) {
    return rows.EOF() || !rows.hasField(field) ? Variant::null() : rows.value(field);
}

// The heading for a form that belongs to no LEA: the captions stay, with room to write after them.
// The period label may be missing from the layout, while the other three must exist.
void emptyHeading(FormReport& rpt) {
    setLabel(rpt, QStringLiteral("lblDistrictName"), QStringLiteral("District: "));
    setLabel(rpt, QStringLiteral("lblCountyName"), QStringLiteral("County: "));
    setLabel(rpt, QStringLiteral("LBLFISCALYEAR"), QStringLiteral("Fiscal Year:") + QString(8, kNbsp));
    if (Control* p = rpt.control(QStringLiteral("Section1"), QStringLiteral("LBLPERIOD"))) p->visible = false;
}

}  // namespace

// Builds the select list of the blank row as text, for example "10 as COUNTY_ID,Null as ADA" for
// county 10 and a table with those two columns. The result is empty only when the table has no
// columns. The printed row itself comes from blankRows, which calls the same blankValue.
QString blankColumnList(db::Connection& conn, const QString& formName, const BlankLea& lea,
                        const clsGlobalParam& session) {
    QStringList items;
    for (const QString& col : formColumns(conn, formName)) {
        bool key = false;
        const Variant v = blankValue(col, lea, session, key);
        // These four names are tested before key because blankValue reports them as keys too, and
        // they are written in a form of their own.
        if (col == QLatin1String("LicenseNumber") || col == QLatin1String("NpsNpaTypeId") ||
            col == QLatin1String("Code") || col == QLatin1String("LCILicenseNumber"))
            items << QStringLiteral(" 213  as ") + col;
        else if (key) items << plain(v) + QStringLiteral(" as ") + col;
        else items << QStringLiteral("Null as ") + col;
    }
    return items.join(QLatin1Char(','));
}

// Builds the row the layout is bound to: first the form's columns, with keys filled and the rest
// Null, then the columns of the LEA's directory row. The key values come from session and lea,
// while mainCtx gives the county and year used to find the directory row.
db::RecordsetPtr blankRows(db::Connection& conn, const QString& formName, const BlankLea& lea,
                           const clsGlobalParam& session, const clsGlobalParam& mainCtx) {
    const QStringList cols = formColumns(conn, formName);
    db::Recordset dir;
    // The comparison FISCAL_YEAR = ? yields 1 or 0, so sorting it downwards puts the report year
    // first and the other years after it, newest first. With report year 2009 and rows for 2008,
    // 2009 and 2010 the order is 2009, 2010, 2008. Only the first row is read, so an LEA without a
    // row for the report year gets its newest one.
    dir.open(QStringLiteral("SELECT * FROM OVM_LEAS WHERE STAT_TYPE = 'OPEN' AND SCHOOL_DISTRICT_ID = ? AND COUNTY_ID = ? "
                            "AND SCHOOL_ID = ? ORDER BY FISCAL_YEAR = ? DESC, FISCAL_YEAR DESC"),
             conn, {lea.districtId, mainCtx.CountyID, lea.schoolId, mainCtx.ReportYear});

    std::vector<db::FieldInfo> fields;
    std::vector<Variant> values;
    // Fields and values must grow together, because appendRow below matches them by position. Add
    // columns only through this function.
    auto add = [&](const QString& name, const Variant& v) {
        db::FieldInfo f;
        f.name = name;
        f.type = 202;
        fields.push_back(f);
        values.push_back(v);
    };
    // Names already used, in upper case, so that a clash is found whatever the letter case.
    QStringList taken;
    for (const QString& col : cols) {
        bool key = false;
        add(col, blankValue(col, lea, session, key));
        taken << col.toUpper();
    }
    // A directory column whose name the form also has goes in as "ovm_leas." plus its name.
    // COUNTY_ID in both gives the form's COUNTY_ID and ovm_leas.COUNTY_ID, and the headings read
    // the second.
    for (int i = 0; !dir.EOF() && i < dir.fieldCount(); ++i) {
        const QString name = dir.fieldInfo(i).name;
        add(taken.contains(name.toUpper()) ? QStringLiteral("ovm_leas.") + name : name, dir.value(name));
        taken << name.toUpper();
    }
    // The headings read the three ids under these qualified names, which must therefore exist even
    // for a form table that has no such column itself.
    for (const char* key : {"county_id", "school_district_id", "school_id"}) {
        const QString q = QStringLiteral("ovm_leas.") + QLatin1String(key);
        if (!taken.contains(q.toUpper()) && !dir.EOF()) add(q, dir.value(QLatin1String(key)));
    }
    // Display columns of the charter and block grant layouts.
    if (!taken.contains(QStringLiteral("CEASE"))) add(QStringLiteral("CEASE"), Variant::null());
    if (formName == QLatin1String("ATT_CS_BG_U")) {
        add(QStringLiteral("TYPO"), QStringLiteral("Supplemental Instructional Hours and Days of Operation"));
        add(QStringLiteral("TYPO1"), session.DistrictType == QLatin1String("UNIFIED")
                                         ? QStringLiteral("Block Grant - Unified")
                                         : QStringLiteral("Block Grant - Elementary/High School"));
    }
    db::RecordsetPtr rows = db::Recordset::fabricate(fields);
    // Without a directory row the recordset keeps its fields but gets no row; printForm recognises
    // this by the record count of 0 and does not print.
    if (!dir.EOF()) rows->appendRow(values);
    if (!rows->EOF() || rows->recordCount() > 0) rows->moveFirst();
    return rows;
}

// An empty result means that the form has no blank layout of its own here, and printForm then asks
// GetReport. Without an LEA there is no district type to go by, so the unified layout is used.
QString firstBlankLayout(const QString& formName, const BlankLea& lea, bool noLea) {
    if (formName.toUpper() == QLatin1String("ATT_CS_BG_U"))
        return noLea || lea.districtType == QLatin1String("UNIFIED") ? QStringLiteral("rptATT_CS_BG_U")
                                                                      : QStringLiteral("rptATT_CS_BG_E");
    if (formName.toUpper() == QLatin1String("CS_BA")) return QStringLiteral("rptCS_BA_Blank");
    return QString();
}

// The result decides more than the layout: for a form named here printForm binds the rows before
// writing the heading, leaves out writeHeadingB and does not hide the detail controls that start
// with T.
QString specialBlankLayout(const QString& formName) {
    if (formName == QLatin1String("BRL_SD_NSCHS_ADA")) return QStringLiteral("rptBRL_SD_NSCHS_ADA");
    if (formName == QLatin1String("BRL_SD_NSES_ADA")) return QStringLiteral("rptBRL_SD_NSES_ADA");
    if (formName == QLatin1String("BRL_SD_NSHS_ADA")) return QStringLiteral("rptBRL_SD_NSHS_ADA");
    if (formName == QLatin1String("BRL_SD_CSP_NEW")) return QStringLiteral("rptJ7_1TO3_BLANK");
    if (formName.toUpper() == QLatin1String("ROCPSCHOOL")) return QStringLiteral("rptRocpSchool");
    return QString();
}

// Builds the empty class size form in code: the heading labels that writeHeadingA fills, then a
// ruled grid of six columns and fifteen lines. It carries no bound fields, so nothing but the
// heading and footer varies between LEAs.
std::unique_ptr<FormReport> makeClassSizeBlankLayout() {
    class ClassSizeBlank : public FormReport {
    public:
        ClassSizeBlank() {
            report::Report& r = m_layout;
            nameFormSections(r);
            Section& ph = r.pageHeader();
            ph.height = 50;
            Control& f = ph.addLabel(QStringLiteral("lblFormName"), QRectF(0, 0, 720, 14), QString(), Align::Center);
            f.bold = true;
            ph.addLabel(QStringLiteral("lblCountyName"), QRectF(0, 18, 300, 11), QString());
            ph.addLabel(QStringLiteral("lblDistrictName"), QRectF(0, 30, 400, 11), QString());
            ph.addLabel(QStringLiteral("lblCDS"), QRectF(420, 18, 50, 11), QStringLiteral("CDS CODE"));
            ph.addLabel(QStringLiteral("lblCountyID"), QRectF(472, 18, 18, 11), QStringLiteral("00"));
            ph.addLabel(QStringLiteral("lblDistrictID"), QRectF(492, 18, 40, 11), QStringLiteral("00000"));
            ph.addLabel(QStringLiteral("lblSchoolID"), QRectF(534, 18, 60, 11), QStringLiteral("0000000"));
            ph.addLabel(QStringLiteral("LBLPERIOD"), QRectF(600, 18, 120, 11), QString(), Align::Right);
            ph.addLabel(QStringLiteral("LBLFISCALYEAR"), QRectF(600, 30, 120, 11), QString(), Align::Right);
            ph.addLine(QStringLiteral("lnHead"), 0, 46, 720, 46);
            // An empty grid: the class lines and the calculation lines 1 to 15.
            Section& d = r.detail();
            const char* heads[] = {"Line", "Grade", "Classes maintained full second period",
                                   "Classes maintained less than full second period", "Average enrollment",
                                   "Excess enrollment"};
            // The grade column holds "K-3 combination" on one line.
            const double xs[] = {0, 40, 120, 290, 460, 590, 720};
            // xs holds seven edges for six columns, so xs[i + 1] exists for the last one too. Each
            // cell is inset by 2 on both sides: column 1 runs from 40 to 120, and its label starts
            // at 42 and is 76 wide.
            for (int i = 0; i < 6; ++i) {
                Control& h = d.addLabel(QStringLiteral("lblHead%1").arg(i), QRectF(xs[i] + 2, 2, xs[i + 1] - xs[i] - 4, 22),
                                        QLatin1String(heads[i]), Align::Center);
                h.canGrow = true;
                h.bold = true;
            }
            const char* grades[] = {"K", "1", "2", "3", "K-3 combination", "4-8 average"};
            double y = 26;
            // The rows are 16 high and start at 26, below the column heads. Row 15 starts at 250
            // and y leaves the loop at 266, where the bottom line is drawn and the column lines
            // end. Only the first six lines have a grade, matching the six entries of grades.
            for (int line = 1; line <= 15; ++line, y += 16) {
                d.addLine(QStringLiteral("lnRow%1").arg(line), 0, y, 720, y);
                d.addLabel(QStringLiteral("lblLine%1").arg(line), QRectF(2, y + 3, 36, 11), QString::number(line),
                           Align::Center);
                if (line <= 6)
                    d.addLabel(QStringLiteral("lblGrade%1").arg(line), QRectF(xs[1] + 2, y + 3, xs[2] - xs[1] - 4, 11),
                               QLatin1String(grades[line - 1]));
            }
            d.addLine(QStringLiteral("lnBottom"), 0, y, 720, y);
            for (int i = 0; i < 7; ++i) d.addLine(QStringLiteral("lnCol%1").arg(i), xs[i], 0, xs[i], y);
            d.height = y + 4;
            addStandardFooter(r.pageFooter(), QStringLiteral("label4"), QStringLiteral("Page %p of %P"));
            // The print error: with no printer installed, the printer message
            // instead of the layout's own box.
            r.onPrintError = [this](bool& showError) { DataReport_Error(showError); };
        }
    };
    // The print error handler keeps a pointer to this object. Owned through unique_ptr, the object
    // stays at one address for its whole life, so the pointer stays good.
    return std::make_unique<ClassSizeBlank>();
}

// Makes the layout known under the name specialBlankLayout gives for BRL_SD_CSP_NEW, so that
// makeReportLayout can find it. The once flag lets each BlankRun call this while the registration
// happens a single time.
void registerBlankLayouts() {
    static std::once_flag once;
    std::call_once(once, [] { registerReportLayout(QStringLiteral("rptJ7_1TO3_BLANK"), &makeClassSizeBlankLayout); });
}

void writeHeadingA(FormReport& rpt, const BlankForm& form, db::Recordset& rows, const BlankHeading& h) {
    if (h.noLea) {
        emptyHeading(rpt);
    } else {
        const Variant district = firstVariant(rows, QStringLiteral("school_district_name"));
        // A Null name empties the whole label, the "District: " caption included.
        setLabel(rpt, QStringLiteral("lblDistrictName"),
                 district.isNull() ? QString() : QStringLiteral("District: ") + district.toString());
        setLabel(rpt, QStringLiteral("lblCountyID"), vb::format(firstVariant(rows, "ovm_leas.county_id"), "00"));
        setLabel(rpt, QStringLiteral("lblCountyName"), QStringLiteral("County: ") + firstValue(rows, "county_name"));
        setLabel(rpt, QStringLiteral("lblDistrictID"), firstValue(rows, "ovm_leas.school_district_id"));
        const Variant school = firstVariant(rows, "ovm_leas.school_id");
        // School 0 or Null stands for the district itself, and the id is left blank instead of
        // printing seven zeros.
        setLabel(rpt, QStringLiteral("lblSchoolID"),
                 school.isNull() || school.toDouble() == 0 ? QString() : vb::format(school, "0000000"));
        // mid(2) drops the first two characters, so a text such as "2007-08" prints as "07-08".
        setLabel(rpt, QStringLiteral("LBLFISCALYEAR"), QStringLiteral("Fiscal Year: ") + h.fiscalYearText.mid(2));
        setLabel(rpt, QStringLiteral("LBLPERIOD"), h.periodText);
    }
    setLabel(rpt, QStringLiteral("lblFormName"), form.title1);
}

// Runs after writeHeadingA and overwrites its school id and district name. For a school above 0
// the id label also takes the charter number, so school 123456 with charter 12 gives "0123456
// 0012", and the school's name follows the district's. Otherwise the id is blank and the district
// stands alone.
void writeHeadingB(FormReport& rpt, db::Recordset& rows, const BlankHeading& h) {
    if (h.noLea) return emptyHeading(rpt);
    const Variant school = firstVariant(rows, "ovm_leas.school_id");
    const QString district = QStringLiteral("District: ") + firstValue(rows, "school_district_name");
    if (school.isNull() || school.toDouble() <= 0) {
        setLabel(rpt, QStringLiteral("lblSchoolID"), QString());
        setLabel(rpt, QStringLiteral("lblDistrictName"), district);
    } else {
        setLabel(rpt, QStringLiteral("lblSchoolID"),
                 vb::format(school, "0000000") + QStringLiteral("  ") + vb::format(firstVariant(rows, "charter_no"), "0000"));
        setLabel(rpt, QStringLiteral("lblDistrictName"),
                 district + QStringLiteral(" : ") + firstValue(rows, "school_name"));
    }
}

BlankRun::BlankRun(ReportContext rc, db::Connection& conn) : m_rc(std::move(rc)), m_conn(conn) {
    registerBlankLayouts();
}

// Returns false when the form could not be printed, after noting the reason in m_failures. Errors
// raised on the way are left to the caller, and run catches them with guarded. Since run ignores
// the result, a form noted here gets no second "Print failed" line.
bool BlankRun::printForm(const BlankLea& lea, const BlankForm& form) {
    const QString name = form.formName;
    const QString special = specialBlankLayout(name);
    QString layoutName = special.isEmpty() ? firstBlankLayout(name, lea, noLea) : special;
    std::unique_ptr<FormReport> rpt;
    if (layoutName.isEmpty()) {
        rpt = GetReport(name);
        // The report itself comes from GetReport; the layout's name is looked up here only for the
        // message given when there is no report.
        if (const ReportCatalogEntry* e = reportCatalogEntry(name)) layoutName = e->layout;
    } else {
        rpt = makeReportLayout(layoutName);
    }
    db::RecordsetPtr rows = blankRows(m_conn, name, lea, m_rc.session, m_rc.mainCtx);
    if (rows->recordCount() == 0) {
        m_failures << QStringLiteral("\t") + form.displayName + m_leaLabel +
                          QStringLiteral(" - Not printed: the LEA has no open directory row in the county");
        return false;
    }
    if (!rpt) {
        m_failures << QStringLiteral("\t") + form.displayName + m_leaLabel + QStringLiteral(" - Not printed: the layout ") +
                          (layoutName.isEmpty() ? name : layoutName) + QStringLiteral(" is not available yet");
        return false;
    }
    const BlankHeading h{noLea, m_rc.mainCtx.FiscalYearText, m_rc.mainCtx.PeriodText};
    auto footer = [&] {
        // Both footer labels are optional: a layout without them prints without the version or the
        // title line.
        if (Control* v = rpt->control(QStringLiteral("Sec45"), QStringLiteral("lblVersion")))
            v->caption = QString::number(m_rc.mainCtx.ReportYear) + QLatin1Char('-') + gVersionText;
        if (Control* t = rpt->control(QStringLiteral("Sec45"), QStringLiteral("label4"))) t->caption = titleLine(m_rc);
        const clsGlobalParam& m = m_rc.mainCtx;
        rpt->layout().title = m.FormDisplayName + QStringLiteral(" \\ ") + m.FiscalYearText + QStringLiteral(" \\ ") +
                              m.PeriodText + QStringLiteral(" \\ ") + m.CountyName + QStringLiteral(" \\ ") +
                              m.DistrictName;
    };
    if (!special.isEmpty()) {
        rpt->bind(*rows);
        writeHeadingA(*rpt, form, *rows, h);
        footer();
        // The class size grid is 720 points wide, more than the 612 of an upright Letter page, so
        // this form is printed across.
        rpt->layout().orientation =
            name == QLatin1String("BRL_SD_CSP_NEW") ? QPageLayout::Landscape : QPageLayout::Portrait;
        if (name == QLatin1String("RocpSchool"))
            if (Control* t = rpt->control(QStringLiteral("Section3"), QStringLiteral("Text3"))) t->visible = false;
    } else {
        writeHeadingA(*rpt, form, *rows, h);
        footer();
        if (m_rc.session.UserGroup == 4) doEvents();
        // Must follow writeHeadingA, which would otherwise put the plain district name and school
        // id back.
        writeHeadingB(*rpt, *rows, h);
        rpt->bind(*rows);
        const QString upper = name.toUpper();
        // SECOSTPOOL and SENPSLCI are matched in any letter case, the other three only as spelled
        // here.
        const bool keepBoxes = upper == QLatin1String("SECOSTPOOL") || upper == QLatin1String("SENPSLCI") ||
                               name == QLatin1String("ATT_CS_BG_U") || name == QLatin1String("ATT_CS_BG_EHS") ||
                               name == QLatin1String("ATT_CS_RL");
        // Hides the detail controls whose names start with T in either case, so the form prints
        // without them: a control named Text3 would go, one named lblTotal would stay.
        if (!keepBoxes)
            for (Control& c : rpt->layout().detail().controls)
                if (c.name.toUpper().startsWith(QLatin1Char('T'))) c.visible = false;
        rpt->layout().orientation = QPageLayout::Portrait;
    }
    // Printing starts from the first row, wherever binding has left the cursor.
    rows->moveFirst();
    printing::printReport(*rpt);
    m_printed << rpt->Name;
    doEvents();
    return true;
}

// Returns the summary for the user, or an empty text when the run was ended early. noLea, and
// notHeld where it is wanted, must be set before the call. The LEA label kept in m_leaLabel is
// shared with printForm, so that its failure notes name the same LEA.
QString BlankRun::run(const std::vector<BlankLea>& leas, const std::vector<BlankForm>& forms, const QDateTime& started) {
    const QString stamp = runStamp(started);
    QString leaList, formList;
    ShowWaitMsg(QStringLiteral("Printing Blank Reports..."));
    // Clears the wait message on every way out of run: the normal end, the early return and an
    // exception.
    struct WaitOff {
        ~WaitOff() { ShowWaitMsg(QString()); }
    } waitOff;
    for (const BlankLea& lea : leas) {
        const QString sel = lea.selected.toUpper();
        // Without an LEA, the entry only supplies the row to print from, so one marked NO serves
        // as well as one marked YES.
        const bool printFor = sel == QLatin1String("YES") || (noLea && sel == QLatin1String("NO"));
        if (printFor) {
            m_leaLabel.clear();
            if (!noLea) {
                // District 1234 with school 56 gives "01234-0000056", and without a school
                // "01234". For user group 5 the SELPA region stands in place of the school.
                QString line = vb::format(lea.districtId, "00000");
                if (m_rc.session.UserGroup == 5) line += QLatin1Char('-') + lea.selpaRegion;
                else if (lea.schoolId.toDouble() != 0) line += QLatin1Char('-') + vb::format(lea.schoolId, "0000000");
                leaList += QStringLiteral("\t") + line + kCrLf;
                m_leaLabel = QStringLiteral(" (LEA ") + line + QLatin1Char(')');
            }
            // Started anew for each LEA, so that the summary names each selected program once and
            // not once per LEA.
            formList.clear();
            for (const BlankForm& form : forms) {
                if (form.selected.toUpper() != QLatin1String("YES")) continue;
                formList += QStringLiteral("\t") + form.displayName + kCrLf;
                // This one entry stands for several reports, printed one after another from their
                // own arguments. They go through neither the notHeld check nor the blank row nor
                // printForm, hence the continue.
                if (form.formName.toUpper() == QLatin1String("INFANTFUNDING")) {
                    for (const InfantReport& r : infantReports()) {
                        InfantFundingArgs a;
                        a.reportName = QLatin1String(r.name);
                        a.districtId = lea.districtId.toLong();
                        a.countyId = lea.countyId.toLong();
                        a.reportYear = m_rc.session.ReportYear;
                        a.reportPeriod = m_rc.mainCtx.ReportPeriod;
                        a.fiscalYearCaption = printing::fiscalYearCaption(m_rc.mainCtx);
                        a.periodText = m_rc.mainCtx.PeriodText;
                        a.countyName = lea.countyName;
                        a.districtName = lea.districtName;
                        a.schoolId = lea.schoolId.toLong();
                        a.blank = true;
                        a.heading = noLea ? 0 : 1;
                        printInfantFunding(a);
                    }
                    continue;
                }
                // notHeld is optional and is asked only when there is an LEA. An empty answer lets
                // the form print; any other text is the reason shown in the summary.
                if (const QString why = !noLea && notHeld ? notHeld(lea, form.formName) : QString(); !why.isEmpty()) {
                    m_failures << QStringLiteral("\t") + form.displayName + m_leaLabel + QStringLiteral(" - Not printed: ") + why;
                    continue;
                }
                // The list is built only to see whether it can be: an error skips this form, while
                // an empty list means that the form's table has no columns. printForm does not use
                // the text.
                QString columns;
                const bool listed = guarded(QStringLiteral("frmMain"), QStringLiteral("mnuNew_BlankReports_Click"),
                                            [&] { columns = blankColumnList(m_conn, form.formName, lea, m_rc.session); });
                if (listed && columns.isEmpty()) {
                    ui::msgBox(QStringLiteral("Selectable columns are not defined for this entry screen or entry screen "
                                              "not implemented"),
                               ui::mb::Information | ui::mb::OKOnly);
                    // The wait message is taken down before the last box is shown, then the whole
                    // run ends, with the remaining forms and LEAs left unprinted.
                    ShowWaitMsg(QString());
                    ui::msgBox(QStringLiteral("Print job cannot be completed"), ui::mb::Exclamation | ui::mb::OKOnly);
                    return QString();
                }
                if (!listed) {
                    m_failures << QStringLiteral("\t") + form.displayName + m_leaLabel +
                                      QStringLiteral(" - Not printed: its blank row could not be built");
                    continue;
                }
                const bool ok = guarded(QStringLiteral("frmMain"), QStringLiteral("mnuNew_BlankReports_Click"),
                                        [&] { printForm(lea, form); });
                if (!ok)
                    m_failures << QStringLiteral("\t") + form.displayName + m_leaLabel +
                                      QStringLiteral(" - Print failed");
            }
        }
        // One empty form is enough, so the loop stops after the first entry.
        if (noLea) break;
    }
    QString text = QStringLiteral("Blank Reports Printing.. Date & Time: ") + stamp + kCrLf + kCrLf;
    if (!noLea) text += QStringLiteral("Selected LEA(s) ") + kCrLf + kCrLf + leaList + kCrLf;
    text += QStringLiteral("Selected Program(s)") + kCrLf + kCrLf + formList + kCrLf;
    // The section appears only when something failed; each note already starts with a tab, as the
    // LEA and program lines do.
    if (!m_failures.isEmpty()) text += QStringLiteral("Not Printed") + kCrLf + kCrLf + m_failures.join(kCrLf) + kCrLf + kCrLf;
    text += QStringLiteral("Print Operation Completed.");
    return text;
}

}  // namespace pd::reports
