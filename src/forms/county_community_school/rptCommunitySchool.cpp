/*
 * Lays out one block per district of residence from the same line table the window uses, so both
 * forms share this one class. The constructor builds the page frame, then stacks the residence
 * rows, the column headings and the form's lines downwards, with top carrying the position.
 * boundColumns lists the columns of those fields. The catalog entries make the report with the
 * table that belongs to its name.
 */
#include "forms/county_community_school/rptCommunitySchool.h"

#include "forms/county_community_school/CommunitySchoolForms.h"
#include "forms/county_office_attendance/rptAttCoe.h"
#include "printing/ReportCaptions.h"
#include "printing/ReportCatalog.h"

namespace pd {

namespace {

using report::Align;
using report::Control;
using report::Section;

// A twip is a twentieth of a point, so the line step of 300 comes to 15 points.
constexpr double pt(double twips) { return twips / 20.0; }

const QColor kDark(64, 0, 64);

// All in twips. A value takes 240 of a 300 step, and the columns run from 6160 to 8060 and from
// 8180 to 10080, with 120 between them.
constexpr double kLineStep = 300, kValueHeight = 240, kFirstLine = 1020;
constexpr double kElemLeft = 6160, kHighLeft = 8180, kCellWidth = 1900;
// The characters a caption column holds on one line.
constexpr int kCaptionChars = 50;

Control& text(Control& c, bool bold = false) {
    c.bold = bold;
    c.fontSize = 8;
    return c;
}

// The report catalog makes the layouts for the forms' names.
[[maybe_unused]] const bool kRegistered = [] {
    registerReportLayout(QStringLiteral("rptAttCoeCcSe"),
                         [] { return std::make_unique<rptCommunitySchool>(countyCommunitySchoolForm()); });
    registerReportLayout(QStringLiteral("rptAttCoeCHCcSe"),
                         [] { return std::make_unique<rptCommunitySchool>(charterCommunitySchoolForm()); });
    return true;
}();

}  // namespace

rptCommunitySchool::rptCommunitySchool(const CommunitySchoolForm& form) : m_form(form) {
    Name = QString::fromLatin1(form.reportName);
    report::Report& r = m_layout;
    attcoe::buildReportPage(r, QString::fromLatin1(form.title));
    // The charter variant's long title wraps onto a second line with its
    // funding line, and the district line holds the school's name after its
    // district's (running on below the period, printed flush right and short).
    makeRoomForTitleLine(r);
    // The page header must hold lblDistrictName by now, so this stays after buildReportPage.
    r.pageHeader().control(QStringLiteral("lblDistrictName"))->rect.setWidth(pt(9000));

    // One district of residence per block.
    Section& d = r.detail();
    d.name = QStringLiteral("Section3");

    // Both helpers take twips and convert them here, so callers pass plain numbers. They return
    // the control for the caller to set a format or a height.
    auto label = [&](const QString& name, double left, double top, double width, const QString& caption,
                     Align align = Align::Left, bool bold = true) -> Control& {
        return text(d.addLabel(name, {pt(left), pt(top), pt(width), pt(kValueHeight)}, caption, align), bold);
    };
    auto field = [&](const QString& column, double left, double top, double width, Align align) -> Control& {
        return text(d.addField(QStringLiteral("txt") + column, {pt(left), pt(top), pt(width), pt(kValueHeight)},
                               column, align),
                    true);
    };
    label(QStringLiteral("lblResCounty"), 180, 120, 2600, QStringLiteral("County of Residence"));
    field(QStringLiteral("RES_COUNTY_ID"), 2900, 120, 600, Align::Left).format = QStringLiteral("00");
    field(QStringLiteral("ResCountyName"), 3600, 120, 6400, Align::Left);
    label(QStringLiteral("lblResDistrict"), 180, 420, 2600, QStringLiteral("District of Residence"));
    field(QStringLiteral("RES_SCHOOL_DISTRICT_ID"), 2900, 420, 600, Align::Left).format = QStringLiteral("0");
    field(QStringLiteral("ResSchoolDistName"), 3600, 420, 6400, Align::Left);
    label(QStringLiteral("lblElementary"), kElemLeft, 720, kCellWidth, QStringLiteral("Elementary"), Align::Right);
    label(QStringLiteral("lblHighSchool"), kHighLeft, 720, kCellWidth, QStringLiteral("High School"), Align::Right);

    double top = kFirstLine;
    for (const CommunitySchoolLine& l : form.lines) {
        const QString no = QString::fromLatin1(l.no);
        // A caption longer than its column takes two lines.
        const QString captionText = QString::fromUtf8(l.caption).simplified();
        // Runs of spaces are folded before the count, so the padding inside a caption such as the
        // charter form's A-1 does not push it over the limit. "Total ADA", with 9 characters,
        // stays on one line.
        const bool twoLines = captionText.size() > kCaptionChars;
        Control& caption = label(QStringLiteral("lblLine") + no, 180, top, 5000, captionText, Align::Left, l.total);
        if (twoLines) {
            caption.rect.setHeight(pt(2 * kValueHeight));
            caption.canGrow = true;
        }
        label(QStringLiteral("lblNo") + no, 5300, top, 600, no, Align::Center);
        for (int col = 0; col < 2; ++col) {
            const QString column = QString::fromLatin1(col == 0 ? l.elem : l.high);
            const double left = col == 0 ? kElemLeft : kHighLeft;
            field(column, left, top, kCellWidth, Align::Right).format = QString::fromLatin1(kCommunitySchoolFormat);
            // The E or H at the end keeps the two rules of a line apart by name. The rule lies 240
            // below top, under the value, even where the caption runs on to 480.
            d.addLine(QStringLiteral("rule") + no + (col == 0 ? QStringLiteral("E") : QStringLiteral("H")), pt(left),
                      pt(top + kValueHeight), pt(left + kCellWidth), pt(top + kValueHeight));
        }
        // A second caption line adds 240, which makes the step 540 instead of 300.
        top += twoLines ? kLineStep + kValueHeight : kLineStep;
    }
    // The bar that closes the block.
    d.addBox(QStringLiteral("Bar1"), {pt(144), pt(top + 90), pt(9930), pt(30)}, kDark);
    // On the county form three captions wrap and three do not, so top ends at 1020 + 3 * 540 + 3 *
    // 300 = 3540. The bar then lies at 3630 and the height is 3720 twips, or 186 points.
    d.height = pt(top + 180);
}

// Follows the order in which the constructor adds the fields, total lines included. A bound field
// added there belongs in this list too.
QStringList rptCommunitySchool::boundColumns() const {
    QStringList out{QStringLiteral("RES_COUNTY_ID"), QStringLiteral("ResCountyName"),
                    QStringLiteral("RES_SCHOOL_DISTRICT_ID"), QStringLiteral("ResSchoolDistName")};
    for (const CommunitySchoolLine& l : m_form.lines) out << QString::fromLatin1(l.elem) << QString::fromLatin1(l.high);
    return out;
}

}  // namespace pd
