/*
 * Lays out and prints certification letters in three runs: letters for LEAs whose form is
 * certified, a county office letter listing its certified LEAs, and blank letters. Each run goes
 * through the chosen programs, reads the letter text, fills a layout's named controls, passes the
 * report to the output callback and returns a text log of what was printed or why not.
 * formCertified() decides for the first two runs whether a form counts as certified; blank letters
 * do not ask it. The layouts and the runs are tied together by section and control names, which
 * must be changed on both sides.
 */
#include "exchange/CertificationLetters.h"

#include "entry_screen_services/FormStatus.h"
#include "exchange/SqlRows.h"
#include "foundation/WaitMessage.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/report/Report.h"
#include "printing/ReportCatalog.h"
#include "platform/runtime/VbError.h"

#include <QFontMetricsF>
#include <QImage>
#include <QLocale>

namespace pd::exchange {

namespace {

using report::Align;
using report::Report;

// Layout positions are designed in twips; the report layer works in points.
QRectF tw(double left, double top, double width, double height) {
    // One point is 20 twips: 1440 twips become 72 points, and the usual left edge of 144 becomes
    // 7.2.
    return {left / 20.0, top / 20.0, width / 20.0, height / 20.0};
}

report::Control& label(report::Section& s, const QString& name, const QRectF& r, const QString& caption, Align a,
                       double size, bool bold, bool grows = false) {
    // The control belongs to the section. The reference is returned so that a caller can change it
    // further, for example hide it.
    report::Control& c = s.addLabel(name, r, caption, a);
    c.fontSize = size;
    c.bold = bold;
    c.canGrow = grows;
    return c;
}

report::Control& field(report::Section& s, const QString& name, const QRectF& r, const QString& column, Align a,
                       double size, bool bold, bool grows = false) {
    // Unlike a label, whose caption is set by code, a field takes its text from the named column
    // of the bound rows. The name must match a column of the letter query.
    report::Control& c = s.addField(name, r, column, a);
    c.fontSize = size;
    c.bold = bold;
    c.canGrow = grows;
    return c;
}

void rule(report::Section& s, const QString& name, double left, double top, double width, double height) {
    s.addBox(name, tw(left, top, width, height), Qt::black);
}

void hline(report::Section& s, const QString& name, double left, double top, double width) {
    // The report layer wants both end points of a line, so the width is turned into a right end
    // before the conversion to points.
    s.addLine(name, left / 20.0, top / 20.0, (left + width) / 20.0, top / 20.0);
}

QString tab() { return QStringLiteral("\t"); }

// Whether the letter rows carry the form's statement (its letter text).
bool hasStatement(const db::Recordset& rows) {
    const Variant text = rows.value(QStringLiteral("CERT_CONTENT"));
    // A text of blanks alone counts as missing, just like a null one, because it would print as an
    // empty letter body.
    return !text.isNull() && !text.isEmpty() && !text.toString().trimmed().isEmpty();
}

// What the log says of a letter printed without its statement, so that
// nobody signs such a page unaware.
QString withoutStatement(const QString& form) {
    return QStringLiteral("No certification letter text for ") + form + QStringLiteral(": printed without its statement.");
}

// The statement of a status row's certification, bound. A form is certified
// when it passes its check, was exported from here, and every export row of
// its form group and LEA records the certificate number (the group key of its
// rows) the form has now: the rows checked are the rows exported, and a change
// after the export (which leaves the form unchecked, or checked with another
// key) fails. No two dates are compared: a form's check and change dates keep
// the clock of the installation that wrote them, the export date this one's.
const QString kStatusSql = QStringLiteral("SELECT CASE WHEN ") + formstatus::passedCheckSql(QStringLiteral("s.")) +
                           QStringLiteral(
    " AND s.LAST_EXPORT_DATE IS NOT NULL AND NOT EXISTS (SELECT 1 FROM QTV_TRUV_FORMS f JOIN EXPORT_FILE_INFO e "
    "ON e.FORM_GROUP_NAME = f.FORM_NAME AND e.FISCAL_YEAR = s.FISCAL_YEAR AND e.PERIOD_ID = s.PERIOD_ID AND "
    "e.COUNTY_ID = s.COUNTY_ID AND e.SCHOOL_DISTRICT_ID = s.SCHOOL_DISTRICT_ID AND e.SCHOOL_ID = s.SCHOOL_ID "
    "WHERE f.FORM_NO = s.FORM_NO AND e.CERTIFICATE IS NOT NULL AND "
    "e.CERTIFICATE IS NOT ifnull(s.CERTIFICATE_NUMBER, 0)) THEN 1 ELSE 0 END "
    "FROM LEA_FORMS_STATUS s WHERE s.PERIOD_ID = ? AND s.FISCAL_YEAR = ? AND s.COUNTY_ID = ? AND "
    "s.SCHOOL_DISTRICT_ID = ? AND s.SCHOOL_ID = ? AND s.FORM_NO = ? LIMIT 1");

// Pads with zeros on the left and does not cut: fmt(7, 2) gives "07", and fmt(123, 2) still gives
// "123".
QString fmt(std::int64_t v, int digits) { return QStringLiteral("%1").arg(v, digits, 10, QLatin1Char('0')); }

// The certification page as the report catalog makes it.
class rptCertPage : public FormReport {
public:
    // The layout is complete once the object exists, so the catalog's report and
    // newCertPageLayout() share one definition.
    rptCertPage() { layOutCertPage(m_layout); }
};

// The constant exists for its side effect: its initializer registers the layout when the program
// loads, so that GetReport() can find it by name. Nothing reads the value, hence the attribute.
[[maybe_unused]] const bool kRegistered = [] {
    registerReportLayout(QStringLiteral("rptCertPage"), [] { return std::make_unique<rptCertPage>(); });
    return true;
}();

}  // namespace

QString letterFooterTitle(const LetterContext& ctx) {
    QString title = QStringLiteral("Pellucine--Velmora Vivoveduvo");
    // Either mode adds the same mode text, and a correction run adds its own mark after it, so a
    // title can end in " - ", the mode text and " - Corrections".
    if (ctx.session.ReconciliationMode != 0 || ctx.session.ForecastingMode != 0)
        title += QStringLiteral(" - ") + ctx.modeText;
    if (ctx.correctionMode) title += QStringLiteral(" - Corrections");
    return title;
}

int certPageTextVariant(const QString& districtId, const QString& formGroup) {
    static const QStringList kCounty{"GATE", "HIGHRISKYOUTH", "ROCPSCHOOL", "SE_SDCOE_ROCPH"};
    // The number selects the letter text by SNO. Both conditions must hold for 2: GATE for a
    // district code beginning 10 gives 2, while GATE for one beginning 19, or another form group
    // for 10, gives 1. The group's case does not matter.
    return districtId.left(2) == QStringLiteral("10") && kCounty.contains(formGroup.toUpper()) ? 2 : 1;
}

bool formCertified(db::Connection& conn, std::int32_t year, std::int32_t period, std::int64_t county,
                   std::int64_t district, std::int64_t school, std::int64_t formNo, bool* hasRow) {
    // The values follow the question marks of the status query, where the period comes before the
    // year, unlike in this function's own parameters.
    const SqlResult r = queryRows(conn, kStatusSql,
                                  {Variant(period), Variant(year), Variant(county), Variant(district), Variant(school),
                                   Variant(formNo)});
    // A false result has two causes, no status row or a row that fails. hasRow tells them apart
    // for a caller that must treat them differently; others may pass null.
    if (hasRow) *hasRow = !r.empty();
    return !r.empty() && r.rows.front()[0].toLong() == 1;
}

QString letterStartTime(const QDateTime& now) {
    // The C locale keeps the month's abbreviation in English, such as Dec, whatever the language
    // of the machine.
    return QLocale::c().toString(now, QStringLiteral("MMM-dd-yyyy")) + QLatin1Char(' ') +
           now.toString(QStringLiteral("HH:mm:ss"));
}


std::unique_ptr<Report> newCertPageLayout() {
    auto r = std::make_unique<Report>();
    // The same layout as the catalog's report, but as a plain Report that the caller owns and has
    // to bind to rows itself.
    layOutCertPage(*r);
    return r;
}

std::unique_ptr<Report> newBlankLetterLayout() {
    auto r = std::make_unique<Report>();
    // Returns a fresh letter for each call. That matters because filling a letter may move its
    // header rule and show hidden controls, which must not carry over to the next one.
    layOutBlankLetter(*r);
    return r;
}

void layOutCertPage(Report& layout) {
    // runCertificationLetters() reaches into this layout by the names given here, such as Section8
    // and lblCountyCode. Labels with an empty caption are places it fills for each letter.
    Report* r = &layout;
    r->title = QStringLiteral("rptCertPage");
    r->fontFamily = QStringLiteral("Courier New");
    r->margins = QMarginsF(36, 36, 36, 36);
    report::Section& ph = r->pageHeader();
    ph.name = QStringLiteral("Section2");
    // The heights and positions are in twips like those given to tw(): 705 twips are 35.25 points.
    ph.height = 705 / 20.0;
    label(ph, "Label1", tw(144, 0, 9936, 240), "Certification", Align::Center, 11.25, true, true);
    rule(ph, "Shape1", 144, 288, 9936, 45);
    label(ph, "lblCountyDist", tw(144, 432, 6912, 240), "", Align::Left, 9, true);
    label(ph, "lblFiscalYear", tw(7344, 432, 2724, 240), "", Align::Right, 9, true);

    // The identification block: the CDS code and the certificate on the first
    // line, then the LEA's name (a school's after its district's) with the
    // period. The name is the block's last line, so that a name that wraps
    // grows the block downward instead of printing over the line below it.
    report::Section& gh = r->addGroup(QStringLiteral("Command1"), QStringLiteral("CERTIFICATE"));
    gh.name = QStringLiteral("Section8");
    gh.height = 576 / 20.0;
    label(gh, "Label11", tw(144, 0, 1005, 240), "CDS CODE", Align::Left, 8.25, true);
    label(gh, "lblCountyCode", tw(1152, 0, 585, 240), "", Align::Center, 9, true);
    field(gh, "Text10", tw(1728, 0, 855, 240), "school_district_id", Align::Center, 9, true);
    // The seven-digit school code, already padded by the query. It is shown only for user group 4;
    // the caller hides it for the others.
    field(gh, "Text8", tw(2736, 0, 1440, 240), "SCHOOL_ID_TEXT", Align::Left, 9, true);
    field(gh, "Text1", tw(7632, 0, 2445, 240), "CERTIFICATE_TEXT", Align::Right, 9, true);
    label(gh, "Label8", tw(144, 288, 1005, 240), "District:", Align::Left, 8.25, true);
    field(gh, "Text12", tw(1152, 288, 6912, 240), "LEA_NAME", Align::Left, 9, true, true);
    label(gh, "lblperiod", tw(8208, 288, 1860, 240), "", Align::Right, 9, true);

    // The rule under the identification block opens the letter's band, which
    // prints once for each export row, with or without a letter text.
    report::Section& d = r->detail();
    d.name = QStringLiteral("Section1");
    d.height = 1230 / 20.0;
    rule(d, "Shape2", 144, 72, 9930, 45);
    field(d, "Text7", tw(144, 288, 9924, 288), "FORM_TITLE1", Align::Center, 11.25, true, true);
    // The statement starts as a single line and grows with its text. It stays empty when the query
    // finds no letter text for the group.
    field(d, "Text2", tw(144, 864, 9927, 288), "CERT_CONTENT", Align::Left, 9, false, true);

    // groupFooter() finds the footer by the group's name, so addGroup() above has to come first
    // and use the same name.
    report::Section& gf = *r->groupFooter(QStringLiteral("Command1"));
    gf.name = QStringLiteral("Section9");
    gf.height = 1552 / 20.0;
    label(gf, "Label3", tw(153, 432, 1575, 240), "CONTACT NAME", Align::Right, 9, true, true);
    field(gf, "Text6", tw(1872, 432, 8196, 240), "CONTACT", Align::Left, 9, false);
    label(gf, "Label5", tw(144, 720, 1584, 240), "PHONE", Align::Right, 9, true, true);
    field(gf, "Text3", tw(1872, 720, 8196, 240), "PHONE", Align::Left, 9, false);
    label(gf, "Label10", tw(1152, 1008, 576, 240), "FAX", Align::Right, 9, true, true);
    field(gf, "Text5", tw(1872, 1008, 8196, 240), "Fax", Align::Left, 9, false);
    label(gf, "Label9", tw(144, 1296, 1584, 240), "E-Mail", Align::Right, 9, true, true);
    field(gf, "Text4", tw(1872, 1296, 8196, 240), "Email", Align::Left, 9, false);
    // The lines sit 16 twips under the contact fields: 688 under the one that ends at 672, then
    // every 288. The last, at 688 + 864 = 1552, falls on the bottom edge of the section, so the
    // section's height must grow if a line is added.
    for (int i = 0; i < 4; ++i)
        hline(gf, QStringLiteral("Line%1").arg(i + 1), 1872, 688 + 288 * i, 4032);

    report::Section& pf = r->pageFooter();
    pf.name = QStringLiteral("Section3");
    pf.height = 1215 / 20.0;
    rule(pf, "Shape6", 144, 144, 9936, 45);
    label(pf, "Label7", tw(144, 288, 5184, 240), "Ostrevane", Align::Left, 9, true);
    label(pf, "Label4", tw(144, 576, 9924, 240), "", Align::Left, 9, false);
    label(pf, "lblVersion", tw(144, 864, 1440, 240), "", Align::Left, 9, true);
    // The page numbers, date and time are placeholders left for the report layer to fill in. This
    // label shares its line with the version on the left and the date on the right, which works
    // because its text is short and centered.
    label(pf, "Label2", tw(144, 864, 9924, 240), "Page %p of %P", Align::Center, 9, true);
    label(pf, "Label6", tw(6912, 864, 3000, 240), "%d  %T", Align::Right, 9, true);
}

void layOutBlankLetter(Report& layout) {
    // Used by the county office letter as well as the blank one. The parts that only the first
    // needs are made here too, but hidden.
    Report* r = &layout;
    r->title = QStringLiteral("rptJ7_KINDERGARTEN_BLANK");
    r->fontFamily = QStringLiteral("Courier New");
    r->margins = QMarginsF(36, 36, 36, 36);
    report::Section& ph = r->pageHeader();
    ph.name = QStringLiteral("Section1");
    ph.height = 1620 / 20.0;
    // The LEA's name has the header's last line to itself, across the page;
    // fitLetterHeader() lowers the rule under it when the name wraps.
    label(ph, "lblformname", tw(144, 0, 9792, 384), "Certification", Align::Center, 11.25, true);
    label(ph, "lblCountyName", tw(144, 576, 7200, 240), "", Align::Left, 9, true);
    label(ph, "Label9", tw(144, 864, 1440, 240), "CDS CODE", Align::Left, 8.25, true);
    label(ph, "lblCountyID", tw(1584, 864, 570, 240), "", Align::Left, 9, true);
    label(ph, "lblDistrictID", tw(2160, 864, 870, 240), "", Align::Left, 9, true);
    label(ph, "lblSchoolID", tw(3024, 864, 1440, 240), "", Align::Left, 9, true);
    label(ph, "lblFiscalYear", tw(6336, 576, 3588, 240), "lblFiscalYear", Align::Right, 9, true);
    label(ph, "lblperiod", tw(6336, 864, 3588, 240), "lblperiod", Align::Right, 9, true);
    label(ph, "lblDistrictName", tw(144, 1152, 9792, 240), "", Align::Left, 9, true, true);
    rule(ph, "Shape2", 144, 432, 9930, 45);
    // The rule lies just below the name, which ends at 1392 twips. fitLetterHeader() finds it by
    // the name Shape1 to move it.
    rule(ph, "Shape1", 144, 1440, 9930, 45);

    report::Section& d = r->detail();
    d.name = QStringLiteral("Section12");
    d.height = 4560 / 20.0;
    field(d, "Text1", tw(144, 144, 9792, 288), "FORM_TITLE1", Align::Center, 11.25, true, true);
    field(d, "Text2", tw(144, 720, 9792, 288), "CERT_CONTENT", Align::Left, 9, false, true);
    // The four arrays run in parallel, one entry for each contact line. The names do not follow
    // the order of the lines: the FAX value is Label24 and the E-mail value Label23.
    const char* captions[4] = {"CONTACT NAME", "PHONE", "FAX", "E-mail"};
    const char* names[4] = {"Label6", "Label10", "Label14", "Label13"};
    const char* values[4] = {"Label21", "Label22", "Label24", "Label23"};
    const double tops[4] = {1728, 2016, 2364, 2736};
    const double lines[4] = {1994, 2282, 2625, 3002};
    for (int i = 0; i < 4; ++i) {
        label(d, names[i], tw(144, tops[i], 1440, 240), captions[i], Align::Right, 9, true);
        label(d, values[i], tw(1872, tops[i], 4176, 240), "", Align::Left, 9, true);
        hline(d, QStringLiteral("Line%1").arg(i + 1), 1872, lines[i], 4176);
    }
    d.addBox("Label2", tw(144, 3312, 9792, 240), QColor(), Qt::black);
    // From here to Shape3 the heading of the LEA list is hidden. runCoeCertification() shows these
    // six controls by name, so a new one has to be added to its list as well.
    d.addBox("Label20Frame", tw(144, 3600, 9792, 240), QColor(), Qt::black).visible = false;
    label(d, "Label20", tw(144, 3600, 9792, 240), "CERTIFIED LEA LIST", Align::Center, 8.25, true).visible = false;
    label(d, "Label7", tw(144, 3888, 1584, 240), "CDS CODE", Align::Left, 8.25, true).visible = false;
    label(d, "Label15", tw(1872, 3888, 6336, 240), "LEA NAME", Align::Left, 8.25, true).visible = false;
    label(d, "Label16", tw(8352, 3888, 1584, 240), "CERTIFICATE NO", Align::Left, 8.25, true).visible = false;
    d.addBox("Shape3", tw(144, 4176, 9792, 30), Qt::black).visible = false;
    // The three columns of the list are separate growing labels. They keep in step only while they
    // share one font size and hold the same number of lines, which runCoeCertification() sees to.
    label(d, "Label17", tw(144, 4320, 1584, 240), "", Align::Left, 8.25, false, true);
    label(d, "Label18", tw(1872, 4320, 6336, 240), "", Align::Left, 8.25, false, true);
    label(d, "Label19", tw(8352, 4320, 1584, 240), "", Align::Left, 8.25, false, true);

    report::Section& pf = r->pageFooter();
    pf.name = QStringLiteral("Sec45");
    pf.height = 1290 / 20.0;
    rule(pf, "Shape6", 144, 144, 9936, 45);
    label(pf, "Label12", tw(144, 288, 5184, 240), "Ostrevane", Align::Left, 9, true);
    label(pf, "Label4", tw(144, 576, 9924, 240), "", Align::Left, 9, true);
    label(pf, "lblVersion", tw(144, 864, 1440, 240), "lblVersion", Align::Left, 9, true);
    label(pf, "Label8", tw(144, 864, 9924, 240), "Page %p of %P", Align::Center, 9, true);
    label(pf, "Label11", tw(6912, 864, 3000, 240), "%d  %T", Align::Right, 9, true);
}

QString runCertificationLetters(db::Connection& conn, const LetterContext& ctx, const LeaList& leas,
                                const ProgramList& programs, const QString& startTime, const LetterOutput& output,
                                const PairNotHeld& notHeld) {
    // LEAs are handled one by one for each program, and a failure ends only the letter at hand.
    // The returned text holds a block for each program, even when no LEA gave a line.
    const clsGlobalParam& s = ctx.session;
    QString log;
    // Builds one log line, such as "LEA: ", the district code, "-0000042" for school 42 and the
    // outcome. The school part is left out when the number is 0.
    const auto leaLine = [](const ExportLea& lea, const QString& outcome) {
        return tab() + QStringLiteral("LEA: ") + lea.districtId +
               (lea.school() != 0 ? QStringLiteral("-") + fmt(lea.school(), 7) : QString()) + outcome + kCrLf;
    };
    for (const ExportProgram& p : programs) {
        QString block = QStringLiteral("Certification Group: ") + p.displayName + kCrLf + kCrLf;
        for (const ExportLea& lea : leas) {
            // The callback is optional. An empty reason means that the LEA may have this program;
            // otherwise the reason goes into the log and the status is not looked up.
            if (const QString why = notHeld ? notHeld(lea, p) : QString(); !why.isEmpty()) {
                block += leaLine(lea, QStringLiteral(" - Not Printed: ") + why);
                continue;
            }
            bool hasRow = false;
            const bool certified = formCertified(conn, s.ReportYear, s.ReportPeriod, lea.county(), lea.district(),
                                                 lea.school(), p.formNo.toLongLong(), &hasRow);
            // An LEA without a status row for the form is passed over without a log line, in
            // contrast to one that has a row and fails.
            if (!hasRow) continue;
            QString outcome;
            if (!certified) {
                outcome = QStringLiteral(" - Print Failed due to Error(s) in Certification Process");
            } else {
                // Whatever is thrown while reading or printing becomes this LEA's outcome,
                // including the error for a missing layout raised below, so the remaining letters
                // are still printed.
                try {
                    db::Recordset rows;
                    // The text variant is the first value because its question mark stands in the
                    // join, ahead of the WHERE clause. The left join keeps an export row that has
                    // no letter text. The mask limits the certificate to 32 bits, so that a
                    // negative key prints as eight hex digits: -1 becomes FFFFFFFF and 255 becomes
                    // 000000FF.
                    rows.open(QStringLiteral(
                                  "SELECT e.FORM_GROUP_NAME, e.FISCAL_YEAR, e.PERIOD_ID, e.COUNTY_ID, "
                                  "e.SCHOOL_DISTRICT_ID, e.SCHOOL_DISTRICT_NAME, e.SCHOOL_ID, "
                                  "IFNULL(e.SCHOOL_DISTRICT_NAME, '') || CASE WHEN e.SCHOOL_ID > 0 AND "
                                  "IFNULL(e.SCHOOL_NAME, '') <> '' THEN ' : ' || e.SCHOOL_NAME ELSE '' END AS LEA_NAME, "
                                  "printf('%07d', e.SCHOOL_ID) AS SCHOOL_ID_TEXT, e.SCHOOL_NAME, e.CERTIFICATE, "
                                  "printf('%08X', e.CERTIFICATE & 4294967295) AS CERTIFICATE_TEXT, e.CERTIFIED_DATE, "
                                  "e.CONTACT, e.PHONE, e.FAX, e.EMAIL, c.FORM_TITLE1, c.CERT_CONTENT "
                                  "FROM EXPORT_FILE_INFO e LEFT JOIN TRUV_FORM_GROUP_CERT c ON c.FORM_GROUP = "
                                  "e.FORM_GROUP_NAME AND c.SNO = ? WHERE e.PERIOD_ID = ? AND e.FISCAL_YEAR = ? AND "
                                  "e.COUNTY_ID = ? AND e.SCHOOL_DISTRICT_ID = ? AND e.SCHOOL_ID = ? AND "
                                  "e.CERTIFICATE IS NOT NULL AND e.FORM_GROUP_NAME = ? ORDER BY e.CERTIFICATE"),
                              conn,
                              {Variant(certPageTextVariant(lea.districtId, p.formName)), Variant(s.ReportPeriod),
                               Variant(s.ReportYear), Variant(lea.county()), Variant(lea.district()),
                               Variant(lea.school()), Variant(p.formName)});
                    // The code below works on the rows already read, apart from the connection.
                    rows.disconnect();
                    // No row, or a certificate of 0 in the first one, means that there is nothing
                    // to print on the page; the log says so in place of a letter.
                    if (rows.EOF() || rows.value(QStringLiteral("CERTIFICATE")).toLong() == 0) {
                        outcome = QStringLiteral(" - No Certificate Found in the Export Information");
                    } else {
                        std::unique_ptr<FormReport> report = GetReport(QStringLiteral("rptcertpage"));
                        if (!report) throw VbError(3021, QStringLiteral("The certification page layout is missing."));
                        // The page belongs to the report object, so the pointer holds good only as
                        // long as report does, which covers the call of output.
                        report::Report* page = &report->layout();
                        // Printing moves through the rows: whether the letter has its
                        // statement is read first.
                        const bool statement = hasStatement(rows);
                        report->bind(rows);
                        // School codes are of use only to user group 4; for other groups the
                        // column is hidden, not left empty.
                        page->control("Section8", "TEXT8")->visible = s.UserGroup == 4;
                        page->control("Section2", "lblCountyDist")->caption = QStringLiteral("County: ") + s.CountyName;
                        // The county is padded to two digits, so county 7 prints as 07.
                        page->control("Section8", "lblCountyCode")->caption = fmt(s.CountyID, 2);
                        page->control("Section2", "LBLFISCALYEAR")->caption =
                            QStringLiteral("Fiscal Year: ") + s.FiscalYearText;
                        page->control("Section8", "LBLPERIOD")->caption = s.PeriodText;
                        page->control("Section3", "lblVersion")->caption =
                            QString::number(s.ReportYear) + QLatin1Char('-') + ctx.versionText;
                        page->control("Section3", "label4")->caption = letterFooterTitle(ctx);
                        reportProgress(QStringLiteral("Printing Certificate..."));
                        // Hands over a fully filled page. The rows and the report go away at the
                        // end of this block, so the callback has to be done with the page when it
                        // returns.
                        output(*page);
                        // A letter without its statement still counts as printed, but the log
                        // carries the warning in place of the usual words.
                        outcome = statement ? QStringLiteral(" - Certification Letter Generated")
                                                     : QStringLiteral(" - ") + withoutStatement(p.displayName);
                    }
                } catch (const VbError& e) {
                    outcome = QStringLiteral(" - Print Failed: ") + e.description();
                } catch (const std::exception& e) {
                    outcome = QStringLiteral(" - Print Failed: ") + QString::fromUtf8(e.what());
                }
            }
            block += leaLine(lea, outcome);
        }
        log += block + kCrLf;
    }
    return QStringLiteral("Certification Printing.. Date and Time ") + startTime + kCrLf + kCrLf + log + kCrLf +
           QStringLiteral("Print Operation Completed.");
}

namespace {

// The letter row of a program: its catalog names with the letter title and
// text of the given variant. A group without that text still gives its row,
// with an empty title and text, so that its letter prints the LEA and the
// contact lines without a letter body. A program the catalog does not know
// raises.
void openLetterRows(db::Recordset& rows, db::Connection& conn, const ExportProgram& p, int variant) {
    // The variant is tested in the join and not in the WHERE clause: there it would drop a form
    // that has no such text, and the caller would take the form for unknown. As it stands, the
    // form's names come back with a null title and text.
    rows.open(QStringLiteral("SELECT f.FORM_NAME, f.FORM_DISPLAY_NAME, c.SNO, c.FORM_TITLE1, c.CERT_CONTENT FROM "
                             "QTV_TRUV_FORMS f LEFT JOIN TRUV_FORM_GROUP_CERT c ON c.FORM_GROUP = f.FORM_NAME AND "
                             "c.SNO = ? WHERE f.FORM_NO = ?"),
              conn, {Variant(variant), Variant(static_cast<std::int64_t>(p.formNo.toLongLong()))});
    rows.disconnect();
    // Because of the left join, an empty result can only mean that the form number is not in the
    // catalog.
    if (rows.EOF())
        throw VbError(3021, QStringLiteral("The form catalog has no form ") + p.displayName + QLatin1Char('.'));
}

// The lines a growing text of the control takes when it wraps at the
// control's width, measured at the resolution the letters are written with.
int wrappedLines(const Report& letter, const report::Control& c, const QString& text) {
    // The image is never drawn on. It only lends its resolution to the font metrics, so that lines
    // break as they would at 300 dots per inch and not at the screen's resolution.
    QImage surface(1, 1, QImage::Format_RGB32);
    constexpr double kDpi = 300, k = kDpi / 72;
    surface.setDotsPerMeterX(qRound(kDpi / 0.0254));
    surface.setDotsPerMeterY(qRound(kDpi / 0.0254));
    // Family, size and weight must be those of the printed control, as a bold text wraps earlier
    // than a plain one.
    QFont font(letter.fontFamily);
    font.setPointSizeF(c.fontSize);
    font.setBold(c.bold);
    const QFontMetricsF fm(font, &surface);
    // The control's width goes from points to dots: 316.8 points times 300 / 72 is 1320. The
    // height of 1e6 is as good as unlimited, so that it does not hold back the measured text.
    const double height =
        fm.boundingRect(QRectF(0, 0, c.rect.width() * k, 1e6), Qt::AlignLeft | Qt::TextWordWrap, text).height();
    // The height divided by the line spacing gives the number of lines. At least 1 is returned,
    // also for an empty text, so callers can subtract 1 without going below zero.
    return std::max(1, qRound(height / fm.lineSpacing()));
}

// The page header does not grow with its texts: when the LEA's name takes
// more than its one line, the header is made taller by the extra lines (with
// a point to spare for other devices) and the rule under the name goes down
// with them.
void fitLetterHeader(Report& letter) {
    report::Section& header = *letter.section(QStringLiteral("Section1"));
    const report::Control& name = *header.control(QStringLiteral("lblDistrictName"));
    // Measures the caption as it is now, so the name must be set before this runs.
    const int lines = wrappedLines(letter, name, name.caption);
    if (lines < 2) return;
    // Three lines at 9 points need (3 - 1) * 9 * 1.25 + 1 = 23.5 points more. The amount is added
    // to the current height, so the function must run just once for a letter.
    const double extra = (lines - 1) * name.fontSize * 1.25 + 1;
    header.height += extra;
    header.control(QStringLiteral("Shape1"))->rect.translate(0, extra);
}

// The header and footer the county office and blank letters share.
void fillLetterFrame(Report& letter, const LetterContext& ctx) {
    // Comes first here, but depends on the caller having set lblDistrictName; a name set later
    // would not be measured and could print over the rule.
    fitLetterHeader(letter);
    const clsGlobalParam& s = ctx.session;
    // Drops the first two characters of the fiscal year text, so one beginning 2030 prints from
    // 30. The certification page prints the text in full.
    letter.control("Section1", "lblFiscalYear")->caption = QStringLiteral("Fiscal Year: ") + s.FiscalYearText.mid(2);
    letter.control("Sec45", "Label4")->caption = letterFooterTitle(ctx);
    letter.control("Sec45", "lblVersion")->caption = QString::number(s.ReportYear) + QLatin1Char('-') + ctx.versionText;
}

}  // namespace

QString runCoeCertification(db::Connection& conn, const LetterContext& ctx, const ProgramList& programs,
                            const QString& startTime, const LetterOutput& output) {
    const clsGlobalParam& s = ctx.session;
    // The rows come newest fiscal year first and only the first is used, so the letter names the
    // county office by its latest open entry.
    const SqlResult office = queryRows(
        conn,
        QStringLiteral("SELECT COUNTY_ID, SCHOOL_DISTRICT_ID, SCHOOL_DISTRICT_NAME FROM OVM_LEAS WHERE STAT_TYPE = "
                       "'OPEN' AND LEA_TYPE = 2 AND COUNTY_ID = ? ORDER BY FISCAL_YEAR DESC"),
        {Variant(s.CountyID)});
    if (office.empty()) throw VbError(3021, QStringLiteral("The county has no open county office."));
    // A reference into office, which therefore has to stay alive through the loop. Its columns are
    // read by position: county, district, name.
    const auto& coe = office.rows.front();
    QString log;
    for (const ExportProgram& p : programs) {
        db::Recordset letterRows;
        // The county office letter takes text variant 2 for every program. An unknown program
        // raises here, and as nothing in this function catches it, the whole run stops without a
        // log.
        openLetterRows(letterRows, conn, p, 2);
        const QString formName = letterRows.value(QStringLiteral("FORM_NAME")).toString();
        QString block = letterRows.value(QStringLiteral("FORM_DISPLAY_NAME")).toString() + kCrLf;
        // Finds the export rows with a certificate and a certified date. They are only candidates,
        // since a form may have changed after its export; formCertified() decides below.
        const SqlResult leas = queryRows(
            conn,
            QStringLiteral("SELECT SCHOOL_DISTRICT_ID, SCHOOL_ID, COUNTY_ID, SCHOOL_DISTRICT_NAME, SCHOOL_NAME, "
                           "CERTIFICATE FROM EXPORT_FILE_INFO WHERE FISCAL_YEAR = ? AND PERIOD_ID = ? AND "
                           "CERTIFIED_DATE IS NOT NULL AND CERTIFICATE IS NOT NULL AND FORM_GROUP_NAME = ? AND "
                           "COUNTY_ID = ? ORDER BY COUNTY_ID, SCHOOL_DISTRICT_ID, SCHOOL_ID"),
            {Variant(s.ReportYear), Variant(s.ReportPeriod), Variant(formName), Variant(s.CountyID)});
        QString codes, names, certificates;
        bool any = false;
        // A name that wraps takes more than one line of the list: the codes
        // and certificates get as many lines, so that the lists stay in step.
        const std::unique_ptr<Report> measure = newBlankLetterLayout();
        // A letter that is never printed serves as the ruler: its Label18 has the width and font
        // of the name column. nameList points into measure, which must outlive the loop.
        const report::Control& nameList = *measure->control(QStringLiteral("Section12"), QStringLiteral("Label18"));
        for (const auto& l : leas.rows) {
            const std::int64_t district = l[0].toDouble(), school = l[1].toDouble();
            // No hasRow is passed, because an LEA without a status row is left out of the list
            // just like one that fails.
            if (!formCertified(conn, s.ReportYear, s.ReportPeriod, s.CountyID, district, school, p.formNo.toLongLong()))
                continue;
            any = true;
            // Each entry begins with a line break, so the three lists start with the same empty
            // line. County 10, district 1234 and school 42 give 10-01234-0000042; the last part is
            // missing for a district.
            codes += kCrLf + fmt(s.CountyID, 2) + QLatin1Char('-') + fmt(district, 5) +
                     (school > 0 ? QLatin1Char('-') + fmt(school, 7) : QString());
            const QString name = (l[3].isNull() ? QString() : l[3].toString()) +
                                 (school > 0 ? QStringLiteral(" : ") + (l[4].isNull() ? QString() : l[4].toString())
                                             : QString());
            names += kCrLf + name;
            certificates += kCrLf + certificateHex(static_cast<std::int64_t>(l[5].toDouble()));
            // A name that takes three lines adds two empty lines to both the codes and the
            // certificates, so the next LEA starts level in all columns. A name on one line adds
            // none.
            const QString more = kCrLf.repeated(wrappedLines(*measure, nameList, name) - 1);
            codes += more;
            certificates += more;
        }
        if (any) {
            block += tab() + QStringLiteral("LEA: ") + fmt(coe[0].toLong(), 2) + QLatin1Char('-') + fmt(coe[1].toLong(), 5);
            if (!hasStatement(letterRows))
                block += QStringLiteral(" - ") +
                         withoutStatement(letterRows.value(QStringLiteral("FORM_DISPLAY_NAME")).toString());
            std::unique_ptr<Report> letter = newBlankLetterLayout();
            // The letter is given the address of letterRows, so the rows have to live until output
            // is done with it.
            letter->setDataSource(&letterRows);
            letter->control("Section1", "lblCountyName")->caption = QStringLiteral("County: ") + s.CountyName;
            letter->control("Section1", "lblCountyID")->caption = fmt(s.CountyID, 2);
            // Must be set before fillLetterFrame(), which measures this caption to fit the header.
            letter->control("Section1", "lblDistrictName")->caption =
                QStringLiteral("District: ") + (coe[2].isNull() ? QString() : coe[2].toString());
            letter->control("Section1", "lblDistrictID")->caption = fmt(coe[1].toLong(), 5);
            letter->control("Section1", "lblperiod")->caption = s.PeriodText;
            fillLetterFrame(*letter, ctx);
            // The same controls that layOutBlankLetter() hides; they make up the frame and
            // headings of the LEA list.
            for (const char* n : {"Label7", "Label15", "Label16", "Label20Frame", "Label20", "Shape3"})
                letter->control("Section12", n)->visible = true;
            letter->control("Section12", "Label17")->caption = codes;
            letter->control("Section12", "Label18")->caption = names;
            letter->control("Section12", "Label19")->caption = certificates;
            // The contact lines hold the logged-on user's own details, not those of an exported
            // LEA. Label23 is the E-mail line and Label24 the FAX line.
            letter->control("Section12", "Label21")->caption = s.Username;
            letter->control("Section12", "Label22")->caption = phoneDisplay(s.UserPhone);
            letter->control("Section12", "Label23")->caption = s.UserEMail;
            letter->control("Section12", "Label24")->caption = s.UserFax;
            reportProgress(QStringLiteral("Printing COE Certification"));
            output(*letter);
        } else {
            // Without a certified LEA no letter is made for the program, and only the log tells of
            // it.
            block += tab() + QStringLiteral("No Certified LEA Found.");
        }
        log += block + kCrLf + kCrLf;
    }
    return QStringLiteral("Reports Printing.. Date & Time: ") + startTime + kCrLf + kCrLf + log + kCrLf +
           QStringLiteral(" Print Operation Completed.");
}

QString runBlankCertification(db::Connection& conn, const LetterContext& ctx, const LeaList& leas,
                              const ProgramList& programs, bool withoutLea, const QString& startTime,
                              const LetterOutput& output, const PairNotHeld& notHeld) {
    // Blank letters need no certification, so the status rows are not looked at. With withoutLea
    // the letter also leaves out the LEA's names and codes, to be filled in by hand.
    const clsGlobalParam& s = ctx.session;
    QString log;
    for (const ExportProgram& p : programs) {
        QString block;
        {
            db::Recordset form;
            // Read once before the LEAs, only for the name at the head of the log block. It also
            // makes an unknown program raise when the list of LEAs is empty.
            openLetterRows(form, conn, p, 1);
            block = form.value(QStringLiteral("FORM_DISPLAY_NAME")).toString() + kCrLf;
        }
        QString leaLine;
        // Without LEA data one letter for each program is enough: five LEAs give 1, and an empty
        // list gives 0 and so no letter.
        const std::size_t n = withoutLea ? std::min<std::size_t>(leas.size(), 1) : leas.size();
        for (std::size_t i = 0; i < n; ++i) {
            const ExportLea& lea = leas[i];
            // The check is skipped when the letter names no LEA, and also when no callback was
            // given.
            if (const QString why = !withoutLea && notHeld ? notHeld(lea, p) : QString(); !why.isEmpty()) {
                leaLine += tab() + QStringLiteral("LEA: ") + lea.districtId +
                           (lea.school() != 0 ? QLatin1Char('-') + fmt(lea.school(), 7) : QString()) +
                           QStringLiteral(" - Not Printed: ") + why + kCrLf;
                continue;
            }
            db::Recordset letterRows;
            // Here the district code alone picks the text: 2 for codes beginning 10, otherwise 1.
            // The form group plays no part, unlike in certPageTextVariant(). The first LEA's code
            // decides this even for a letter without LEA data.
            openLetterRows(letterRows, conn, p, lea.districtId.left(2) == QStringLiteral("10") ? 2 : 1);
            const QString display = letterRows.value(QStringLiteral("FORM_DISPLAY_NAME")).toString();
            if (!withoutLea)
                leaLine += tab() + QStringLiteral("LEA: ") + lea.districtId +
                           (lea.school() != 0 ? QLatin1Char('-') + fmt(lea.school(), 7) : QString()) +
                           (hasStatement(letterRows) ? QString() : QStringLiteral(" - ") + withoutStatement(display));
            else if (!hasStatement(letterRows))
                leaLine += tab() + withoutStatement(display) + kCrLf;
            std::unique_ptr<Report> letter = newBlankLetterLayout();
            letter->setDataSource(&letterRows);
            const bool school = lea.school() > 0;
            if (withoutLea) {
                letter->control("Section1", "lblCountyName")->caption = QStringLiteral("County: ");
                // The codes are hidden, and the name lines keep only their headings. For logon
                // group 4 the second colon leaves room for a school's name after the district's.
                letter->control("Section1", "lblCountyID")->visible = false;
                letter->control("Section1", "lblDistrictName")->caption =
                    s.LogonUserGroup == 4 ? QStringLiteral("District:  : ") : QStringLiteral("District: ");
                letter->control("Section1", "lblDistrictID")->visible = false;
                letter->control("Section1", "lblSchoolID")->visible = false;
                letter->control("Section1", "lblperiod")->caption = QString();
            } else {
                letter->control("Section1", "lblCountyName")->caption = QStringLiteral("County: ") + s.CountyName;
                letter->control("Section1", "lblCountyID")->caption = fmt(s.CountyID, 2);
                letter->control("Section1", "lblDistrictName")->caption =
                    QStringLiteral("District: ") + lea.districtName +
                    (school ? QStringLiteral(" : ") + lea.schoolName : QString());
                letter->control("Section1", "lblDistrictID")->caption = fmt(lea.district(), 5);
                // For a district the label keeps the empty caption of the layout, so nothing
                // prints in its place.
                if (school) letter->control("Section1", "lblSchoolID")->caption = fmt(lea.school(), 7);
                letter->control("Section1", "lblperiod")->caption = s.PeriodText;
            }
            // Called after both branches, when the name line has its final text and its height can
            // be measured.
            fillLetterFrame(*letter, ctx);
            reportProgress(QStringLiteral("Printing Blank Certification"));
            output(*letter);
        }
        if (!withoutLea) leaLine += kCrLf;
        log += block + leaLine + kCrLf;
    }
    return QStringLiteral("Reports Printing.. Date & Time: ") + startTime + kCrLf + kCrLf + log + kCrLf +
           QStringLiteral(" Print Operation Completed.");
}

}  // namespace pd::exchange
