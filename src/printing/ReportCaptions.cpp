/*
 * Fills the header and footer labels of a form's layout from the prepared HeaderTexts, the current
 * row of the print's recordset, the session's gParam() and the form's LEA_FORMS_STATUS row.
 * setHeaderCaptions drives the work: title, year, period and footer first, then the funding line,
 * then the certificate and the LEA lines inside a try block. A VbError in that last step runs the
 * LEA lines again without the county office lookup. Label texts are written through
 * setReportCaption, which raises for a missing section or control instead of skipping it.
 */
#include "printing/ReportCaptions.h"

#include "foundation/ErrHandler.h"
#include "foundation/Globals.h"
#include "foundation/Utilities.h"
#include "foundation/clsGlobalParam.h"
#include "foundation/clsMyAdoUtils.h"
#include "platform/runtime/VbError.h"
#include "printing/FormReport.h"

namespace pd {

namespace {

const QString kHeader = QStringLiteral("Section1");
const QString kFooter = QStringLiteral("Sec45");

// The SELPA and ROC/P forms, whose rows describe other LEAs than the one printed.
bool sessionLeaForm(const QString& formname) {
    // Upper-casing makes this match ignore letter case, unlike the CS_BA comparison in
    // setLeaLines.
    const QString code = formname.toUpper();
    return code == QLatin1String("ROCPSCHOOL") || code == QLatin1String("SELPAADAALLOC") ||
           code == QLatin1String("SPEDTAXALLOC");
}

QString text(const db::Recordset& rows, const QString& column) {
    return vb::strOrEmpty(rows.value(column));
}

// Raises when the rows lack the column, as reading a missing column does.
Variant column(const db::Recordset& rows, const QString& name) {
    if (!rows.hasField(name))
        throw VbError(err::ItemNotFound,
                      QStringLiteral("Item cannot be found in the collection corresponding to the requested name or "
                                     "ordinal (%1).")
                          .arg(name));
    return rows.value(name);
}

// The district id on a charter basic aid printout: the county office's when a
// district of the county fills in a charter school's basic aid form (its rows
// are kept under that id), else the session's. Raises when the county has no
// county office in the LEA directory.
QString charterBasicAidDistrictId() {
    const clsGlobalParam& session = gParam();
    db::Connection& conn = gAdoUtil().Conn();
    const Variant filled = conn.scalar(QStringLiteral("SELECT COUNT(*) FROM OVM_LEAS WHERE COUNTY_ID = ? AND LEA_TYPE = 4 "
                                                      "AND CS_BA_CHARTER_FILL_BY_DIST = -1"),
                                       {Variant(session.CountyID)});
    // A count of 0 means that no matching row has the flag, so the session's own district id is
    // used and the second query is not run.
    if (filled.isNull() || filled.isEmpty() || filled.toLong() == 0) return QString::number(session.DistrictID);
    const Variant office = conn.scalar(
        QStringLiteral("SELECT SCHOOL_DISTRICT_ID FROM OVM_LEAS WHERE COUNTY_ID = ? AND LEA_TYPE = 2"),
        {Variant(session.CountyID)});
    // Raising here lands in the catch block of setHeaderCaptions, which then prints the district
    // id of the rows.
    if (office.isNull() || office.isEmpty())
        throw VbError(err::NoCurrentRecord,
                      QStringLiteral("The LEA directory has no county office row for county %1").arg(session.CountyID));
    return vb::strOrEmpty(office);
}

// The LEA lines of the header. The first pass gives a charter basic aid
// printout the district id above; the fallback pass takes the rows' own.
void setLeaLines(FormReport& rpt, const db::Recordset& rows, const QString& formname, bool firstPass) {
    const clsGlobalParam& session = gParam();
    const bool fromSession = sessionLeaForm(formname);
    if (fromSession) {
        setReportCaption(rpt, kHeader, QStringLiteral("lblDistrictName"), QStringLiteral("District: ") + session.DistrictName);
        // The county code is padded to two digits: 7 prints as "07".
        setReportCaption(rpt, kHeader, QStringLiteral("lblCountyID"), vb::format(Variant(session.CountyID), QStringLiteral("00")));
        setReportCaption(rpt, kHeader, QStringLiteral("lblCountyName"), QStringLiteral("County: ") + session.CountyName);
        setReportCaption(rpt, kHeader, QStringLiteral("lblDistrictID"), QString::number(session.DistrictID));
    } else {
        const QString district = vb::strOrEmpty(column(rows, QStringLiteral("school_district_name")));
        setReportCaption(rpt, kHeader, QStringLiteral("lblDistrictName"), QStringLiteral("District: ") + district);
        setReportCaption(rpt, kHeader, QStringLiteral("lblCountyID"),
                         vb::format(column(rows, QStringLiteral("ovm_leas.county_id")), QStringLiteral("00")));
        setReportCaption(rpt, kHeader, QStringLiteral("lblCountyName"),
                         QStringLiteral("County: ") + vb::strOrEmpty(column(rows, QStringLiteral("county_name"))));
        // The name compared as stored, letter case included.
        if (firstPass && formname == QLatin1String("CS_BA"))
            setReportCaption(rpt, kHeader, QStringLiteral("lblDistrictID"), charterBasicAidDistrictId());
        else
            setReportCaption(rpt, kHeader, QStringLiteral("lblDistrictID"),
                             vb::strOrEmpty(column(rows, QStringLiteral("ovm_leas.school_district_id"))));
    }

    // School id and charter number.
    const Variant school = column(rows, QStringLiteral("ovm_leas.school_id"));
    // The school id above is read for the session forms too, so their rows also need the
    // ovm_leas.school_id column. The text stays empty for a null or zero id, which clears the
    // label.
    QString schoolText;
    if (!school.isNull() && !school.isEmpty() && school.toLong() != 0) {
        // School 1234 with charter number 56 gives "0001234  0056"; rows without a charter_no
        // column give the id and the two spaces.
        schoolText = vb::format(school, QStringLiteral("0000000")) + QStringLiteral("  ");
        if (rows.hasField(QStringLiteral("charter_no")))
            schoolText += vb::format(rows.value(QStringLiteral("charter_no")), QStringLiteral("0000"));
    }
    setReportCaption(rpt, kHeader, QStringLiteral("lblSchoolID"), schoolText);

    // The district line names the school too.
    if (!fromSession && !school.isNull() && !school.isEmpty() && school.toLong() != -1 && school.toLong() != 0) {
        // Replaces the district caption set earlier, giving "District: X : Y" for district X and
        // school Y. An id of 0 or -1 keeps the plain district line, and the session forms skip
        // this because their rows name other LEAs.
        setReportCaption(rpt, kHeader, QStringLiteral("lblDistrictName"),
                         QStringLiteral("District: ") + vb::strOrEmpty(column(rows, QStringLiteral("school_district_name"))) +
                             QStringLiteral(" : ") + text(rows, QStringLiteral("school_name")));
    }
}

// The form's status row, read with the session context's keys.
db::RecordsetPtr openStatusRow() {
    // FORM_NO is taken from the session as well, so the session must stand on the form being
    // printed; otherwise the row of another form would supply the certificate.
    const clsGlobalParam& s = gParam();
    db::RecordsetPtr rs = gAdoUtil().getNewRecordSet();
    rs->open(QStringLiteral("SELECT * FROM LEA_FORMS_STATUS WHERE SCHOOL_ID = ? AND SCHOOL_DISTRICT_ID = ? AND "
                            "COUNTY_ID = ? AND FISCAL_YEAR = ? AND PERIOD_ID = ? AND FORM_NO = ?"),
             gAdoUtil().Conn(),
             {Variant(s.SchoolId), Variant(s.DistrictID), Variant(s.CountyID), Variant(s.ReportYear),
              Variant(s.ReportPeriod), Variant(s.FormNo)});
    return rs;
}

void setCertificate(FormReport& rpt, db::Recordset& status, HeaderResult& result) {
    // The result is filled before the certificate is looked at, so a status row without a
    // certificate number still reports statusFound and its NUM_RECORD. In that case lblCertKey is
    // not touched.
    result.statusFound = status.recordCount() > 0;
    if (!result.statusFound) return;
    status.moveFirst();
    result.numRecord = status.value(QStringLiteral("NUM_RECORD"));
    const Variant cert = status.value(QStringLiteral("CERTIFICATE_NUMBER"));
    if (cert.isNull() || cert.isEmpty()) return;
    setReportCaption(rpt, kHeader, QStringLiteral("lblCertKey"),
                     certificateCaption(static_cast<std::int32_t>(cert.toLong())));
}

}  // namespace

HeaderTexts HeaderTexts::of(const clsGlobalParam& ctx) {
    HeaderTexts t;
    t.formname = ctx.formname;
    t.formDisplayTitle = ctx.FormDisplayTitle;
    // mid(2) drops the first two characters; a text of two characters or fewer leaves just the
    // "Fiscal Year: " label.
    t.fiscalYearText = QStringLiteral("Fiscal Year: ") + ctx.FiscalYearText.mid(2);
    t.periodText = ctx.PeriodText;
    t.formDisplayName = ctx.FormDisplayName;
    t.countyText = QStringLiteral("County : ") + ctx.CountyName;
    t.districtText = QStringLiteral("District : ") + ctx.DistrictName;
    t.reportYear = ctx.ReportYear;
    return t;
}

// The two marks are independent: with a mode name of "M" and corrections on, the line ends in " -
// M - Corrections".
QString reportTitleLine(bool reconciliationOrForecasting, const QString& modeName, bool corrections) {
    QString line = kProjectText;
    if (reconciliationOrForecasting) line += QStringLiteral(" - ") + modeName;
    if (corrections) line += QStringLiteral(" - Corrections");
    return line;
}

QString certificateCaption(std::int32_t certificateNumber) {
    // The unsigned cast gives a negative number its 32-bit pattern, so -1 becomes FFFFFFFF. No
    // zeros are added at this point: 255 reaches GetCertKeyFormatted as "FF".
    QString hex = QString::number(static_cast<std::uint32_t>(certificateNumber), 16).toUpper();
    return QStringLiteral("Certificate Number: ") + GetCertKeyFormatted(hex);
}

void setReportCaption(FormReport& rpt, const QString& section, const QString& control, const QString& caption) {
    report::Section* s = rpt.layout().section(section);
    if (!s)
        throw VbError(err::ItemNotFound, QStringLiteral("The report %1 has no section %2.").arg(rpt.Name, section));
    report::Control* c = s->control(control);
    if (!c)
        throw VbError(err::ItemNotFound,
                      QStringLiteral("The report %1 has no control %2 in section %3.").arg(rpt.Name, control, section));
    // A later call for the same label replaces the earlier text. setHeaderCaptions relies on this
    // for lblFormName, and setLeaLines for lblDistrictName.
    c->caption = caption;
}

HeaderResult setHeaderCaptions(FormReport& rpt, db::Recordset& rows, const HeaderTexts& t, bool corrections) {
    HeaderResult result;
    const clsGlobalParam& session = gParam();
    // The captions read the current row, so a recordset standing past either end is brought back
    // to its first row. One already on a row keeps its position, and an empty one is not moved.
    if (rows.recordCount() > 0 && (rows.EOF() || rows.BOF())) rows.moveFirst();

    setReportCaption(rpt, kHeader, QStringLiteral("lblFormName"), t.formDisplayTitle);
    setReportCaption(rpt, kHeader, QStringLiteral("LBLFISCALYEAR"), t.fiscalYearText);
    setReportCaption(rpt, kHeader, QStringLiteral("LBLPERIOD"), t.periodText);
    setReportCaption(rpt, kFooter, QStringLiteral("lblVersion"), QString::number(t.reportYear) + QStringLiteral("-") + gVersionText);
    setReportCaption(rpt, kFooter, QStringLiteral("label4"),
                     reportTitleLine(session.ReconciliationMode != 0 || session.ForecastingMode != 0, ModeTitle,
                                     corrections));
    // The join keeps empty parts, so the title has five parts and four separators even when a text
    // is blank.
    rpt.layout().title = QStringList{t.formDisplayName, t.fiscalYearText, t.periodText, t.countyText, t.districtText}
                             .join(QStringLiteral(" \\ "));

    // Direct funding line.
    const Variant funding = column(rows, QStringLiteral("CharterFundingType"));
    // A null or blank type leaves the plain title. "D" gives Yes and any other text gives No, with
    // letter case counting. The column is read outside the try block below, so rows without it
    // raise to the caller and do not start the fallback.
    const QString fundingText = funding.isNull() || funding.isEmpty() ? QString() : vb::strOrEmpty(funding).trimmed();
    if (!fundingText.isEmpty())
        setReportCaption(rpt, kHeader, QStringLiteral("lblFormName"),
                         t.formDisplayTitle + QStringLiteral("\r\n") +
                             (fundingText == QLatin1String("D") ? QStringLiteral(" Direct Funded Charter School -- Yes")
                                                                : QStringLiteral(" Direct Funded Charter School -- No")));
    rpt.layout().previewSize = QSize(740, 520);

    // From here on a failure falls back to the rows alone.
    try {
        db::RecordsetPtr status = openStatusRow();
        setCertificate(rpt, *status, result);
        setLeaLines(rpt, rows, t.formname, true);
    } catch (const VbError&) {
        // The certificate may already be set when the LEA lines fail. The status row is read again
        // in a try block of its own, because a failure that came from that table may repeat and
        // must not keep the LEA lines from being written.
        result.fallback = true;
        // The certificate from the status row when it can be read at all.
        try {
            db::RecordsetPtr status = openStatusRow();
            setCertificate(rpt, *status, result);
        } catch (const VbError&) {
        }
        // Passing false makes CS_BA skip the county office lookup. Other forms repeat the same
        // steps, so a lasting cause such as a missing column or label raises again here and
        // reaches the caller.
        setLeaLines(rpt, rows, t.formname, false);
    }
    return result;
}

// Call this once per layout instance: each call moves the controls and adds to the header height
// again. One line is 264 / 20 = 13.2 points.
void makeRoomForTitleLine(report::Report& layout) {
    constexpr double kLine = 264.0 / 20.0;   // points
    report::Section& header = layout.pageHeader();
    report::Control* title = header.control(QStringLiteral("lblFormName"));
    if (!title) return;
    title->canGrow = true;
    // Only controls that start strictly lower than the title move, so the title and labels level
    // with it stay put. With the title's top at 10, a control at 10 stays and one at 24 goes to
    // 37.2.
    const double below = title->rect.top();
    for (report::Control& c : header.controls)
        if (c.rect.top() > below) c.rect.translate(0, kLine);
    header.height += kLine;
}

}  // namespace pd
