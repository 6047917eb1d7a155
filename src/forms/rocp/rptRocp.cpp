/*
 * Builds the layouts of the two printed ROC/P forms and registers them by name, so that a report
 * is constructed only when its factory is called. Each constructor has buildReportPage set up the
 * common page and then fills one detail band through the helpers here. keyLine places an id with
 * its name and valueLine a numbered amount. Positions are given in twips and turned into points at
 * the last moment.
 */
#include "forms/rocp/rptRocp.h"

#include "forms/county_office_attendance/rptAttCoe.h"
#include "printing/ReportCatalog.h"

namespace pd {

namespace {

using report::Align;
using report::Control;
using report::Section;

// A point is 20 twips, so the common field width of 1900 twips becomes 95 points.
constexpr double pt(double twips) { return twips / 20.0; }
// The part after the semicolon formats negative amounts: -1234.5 prints as (1,234.50).
constexpr const char* kAmount = "#,##0.00;(#,##0.00)";

// Nothing reads the constant; its initializer is there to run the two registrations during static
// initialization. The names are the keys by which the layouts are looked up, so they must match
// what callers ask for.
[[maybe_unused]] const bool kRegistered = [] {
    registerReportLayout(QStringLiteral("rptRocpSchool"), [] { return std::make_unique<rptRocpSchool>(); });
    registerReportLayout(QStringLiteral("rptRocpDistrict"), [] { return std::make_unique<rptRocpDistrict>(); });
    return true;
}();

// Returns the control it was given, so an add call can be wrapped in it and the result still used
// to set a format.
Control& text(Control& c, bool bold, double size = 9) {
    c.bold = bold;
    c.fontSize = size;
    return c;
}

// One detail band per row, each on a page of its own.
Section& rowDetail(report::Report& r, double heightTwips) {
    Section& d = r.detail();
    d.name = QStringLiteral("Section3");
    d.height = pt(heightTwips);
    d.newPageBefore = true;
    return d;
}

// Puts a label, an id and a name side by side at one height, spanning 180 to 3020, 3280 to 5180
// and 5440 to 10080 twips. The format applies to the id only: under "00" the id 7 prints as 07.
// Seven text arguments follow each other, so two swapped ones would still compile.
void keyLine(Section& d, const char* label, const char* caption, const char* idField, const char* id,
             const char* format, const char* nameField, const char* name, double top) {
    text(d.addLabel(QString::fromLatin1(label), {pt(180), pt(top), pt(2840), pt(300)}, QString::fromLatin1(caption)),
         true);
    Control& f = text(d.addField(QString::fromLatin1(idField), {pt(3280), pt(top), pt(1900), pt(300)},
                                 QString::fromLatin1(id), Align::Right),
                      true);
    f.format = QString::fromLatin1(format);
    text(d.addField(QString::fromLatin1(nameField), {pt(5440), pt(top), pt(4640), pt(300)}, QString::fromLatin1(name)),
         true);
}

// Places caption, line number and amount, and draws a rule under the amount. For A-1, with left
// 6304 and top 1407, the rule lies at 1707 twips (85.35 points) and runs from 6304 to 8204. The
// control names are built from no and column, so both must differ between the lines of a band.
void valueLine(Section& d, const char* item, const char* caption, const char* no, const char* column, double left,
               double top, double captionHeight) {
    Control& c = text(d.addLabel(QString::fromLatin1(item), {pt(180), pt(top), pt(5100), pt(captionHeight)},
                                 QString::fromLatin1(caption)),
                      false);
    // Lets a caption that wraps beyond its given height extend downwards instead of being cut off.
    c.canGrow = true;
    text(d.addLabel(QStringLiteral("lbl%1").arg(QString::fromLatin1(no)), {pt(5444), pt(top), pt(500), pt(300)},
                    QString::fromLatin1(no), Align::Center),
         false);
    Control& f = text(d.addField(QStringLiteral("txt") + QString::fromLatin1(column), {pt(left), pt(top), pt(1900), pt(300)},
                                 QString::fromLatin1(column), Align::Right),
                      false);
    f.format = QString::fromLatin1(kAmount);
    d.addLine(QStringLiteral("Line_") + QString::fromLatin1(no), pt(left), pt(top + 300), pt(left + 1900), pt(top + 300));
}

}  // namespace

rptRocpSchool::rptRocpSchool() {
    Name = QStringLiteral("rptRocpSchool");
    report::Report& r = m_layout;
    attcoe::buildReportPage(r, QStringLiteral("Small High School ROC/P ADA/Service Allocation"));
    Section& d = rowDetail(r, 3772);
    keyLine(d, "Label5", "ROC/P", "txtRES_COUNTY_ID", "ROP", "00", "Text1", "ROPNAME", 111);
    keyLine(d, "Label6", "School District", "txtRES_SCHOOL_DISTRICT_ID", "ROP_DISTRICT", "0;(0)", "Text2",
            "ROPDISTNAME", 471);
    keyLine(d, "Label7", "Small High School", "Text3", "SCHOOL_ID", "0;(0)", "Text4", "HIGHSCHOOL", 903);
    valueLine(d, "Item3",
              "Prior Year concurrently enrolled annual ROC/P ADA in the small high school              "
              "(First Year Applicant Only)",
              "A-1", "PriorYearConcurrentlyEnrolledAnnualROCP", 6304, 1407, 732);
    valueLine(d, "Item8", "Total Grades 9 - 12 ADA in the small high school", "A-2",
              "TotalGrades9to12ADASmallHighSchool", 6304, 2199, 300);
    valueLine(d, "Item13", "Concurrently enrolled ROC/P ADA in the small high school", "A-3",
              "ConcurrentlyEnrolledAnnualROCPADASmallHighSchool", 6304, 2703, 444);
    // The last caption ends at 3328 + 444 = 3772 twips, exactly the band height passed to
    // rowDetail; moving it down or adding a line needs a taller band.
    valueLine(d, "Item18", "Number of ROC/P Full-time equivalent certificated employees at the small high school",
              "A-4", "NumberROCPCertifiedEmployeesSmallHighSchool", 6304, 3328, 444);
}

rptRocpDistrict::rptRocpDistrict() {
    Name = QStringLiteral("rptRocpDistrict");
    report::Report& r = m_layout;
    attcoe::buildReportPage(r, QStringLiteral("County, Joint Powers and School District ROC/P"));
    Section& d = rowDetail(r, 1746);
    keyLine(d, "Label5", "ROCP NAME", "txtRES_COUNTY_ID", "ROP", "00", "Text1", "ROPNAME", 255);
    keyLine(d, "Label6", "ROCP DISTRICT", "txtRES_SCHOOL_DISTRICT_ID", "ROP_DISTRICT", "0;(0)", "Text2",
            "ROPDISTNAME", 615);
    // Laid out directly because valueLine would also add a line number, which this amount does not
    // have. The rule below repeats the field's geometry by hand: 1335 + 300 = 1635 and 6160 + 1900
    // = 8060, so the two must be moved together.
    text(d.addLabel(QStringLiteral("Item8"), {pt(180), pt(1335), pt(5000), pt(300)}, QStringLiteral("Allocated ADA")),
         false);
    Control& f = text(d.addField(QStringLiteral("txtAllocatedADA"), {pt(6160), pt(1335), pt(1900), pt(300)},
                                 QStringLiteral("AllocatedADA"), Align::Right),
                      false);
    f.format = QString::fromLatin1(kAmount);
    d.addLine(QStringLiteral("Line12"), pt(6160), pt(1635), pt(8060), pt(1635));
}

}  // namespace pd
