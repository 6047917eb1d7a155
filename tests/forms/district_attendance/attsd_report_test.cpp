// The printed district attendance form as it comes out on paper: its dark
// bars and blocks are filled with the form's dark colour, the cells that
// apply stay clear.
#include "TestSupport.h"
#include "forms/district_attendance/rptATT_SD.h"
#include "platform/db/Recordset.h"
#include "platform/report/Report.h"
#include "platform/runtime/Variant.h"

#include <QFontMetricsF>
#include <QImage>
#include <QProcess>
#include <gtest/gtest.h>

namespace pd::test {
namespace {

TEST(AttSdReportTest, BarsAndBlocksPrintInTheFormsDarkColour) {
    TempDir dir;
    std::vector<db::FieldInfo> fields;
    for (const char* name : {"ELEM_REGSCHL_KINDER", "HIGH_REGSCHL_KINDER"}) {
        db::FieldInfo f;
        f.name = QString::fromLatin1(name);
        f.type = 5;   // double
        fields.push_back(f);
    }
    auto rows = db::Recordset::fabricate(std::move(fields));
    rows->appendRow({Variant(1234.5), Variant(777.0)});
    rptATT_SD rpt;
    rpt.bind(*rows);
    const QString pdf = dir.file("attsd.pdf");
    ASSERT_EQ(rpt.layout().renderToPdf(pdf), 2);

    PD_REQUIRE_PDFTOPPM();
    const QString tool = test::pdftoppmPath();
    QProcess p;
    p.start(tool, {"-png", "-r", "50", "-f", "1", "-l", "1", "-singlefile", pdf, dir.file("page")});
    ASSERT_TRUE(p.waitForFinished(30000));
    ASSERT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    const QImage page = QImage(dir.file("page.png")).convertToFormat(QImage::Format_RGB32);
    ASSERT_FALSE(page.isNull());

    // Positions in points on the page: the margins are half an inch, the
    // page header 74.25 points high.
    struct Probe {
        const char* what;
        double x, y;
        bool dark;
    };
    const Probe probes[] = {
        {"bar under the title", 250, 58.7, true},
        {"bar under the CDS code", 250, 109, true},
        {"block over A-1 High School", 492, 141, true},
        {"block over B-1 Elementary", 392, 495, true},
        {"bar between A-15 and B-1", 250, 478.5, true},
        {"A-1 Elementary cell", 360, 141, false},
        {"between the two columns of A-1", 442, 141, false},
        {"A-1 description", 300, 141, false},
    };
    for (const Probe& pr : probes) {
        const QColor c = page.pixelColor(static_cast<int>(pr.x * 50 / 72), static_cast<int>(pr.y * 50 / 72));
        const bool dark = std::abs(c.red() - 64) <= 12 && c.green() <= 12 && std::abs(c.blue() - 64) <= 12;
        const bool clear = c.red() > 240 && c.green() > 240 && c.blue() > 240;
        EXPECT_TRUE(pr.dark ? dark : clear) << pr.what << ": " << c.name().toStdString();
    }
    EXPECT_TRUE(rpt.layout().drawnTexts(1).contains("1,234.50"));
    EXPECT_FALSE(rpt.layout().drawnTexts(1).contains("777.00"));   // under its block
}

}  // namespace
}  // namespace pd::test

namespace pd::test {
namespace {

// The printout breaks between sections: a section heading stands on the page
// of its lines (every line on the page of the nearest heading above it), and
// the row still takes two pages.
TEST(AttSdReportTest, EachSectionHeadingStaysWithItsLines) {
    TempDir dir;
    std::vector<db::FieldInfo> fields;
    for (const QString& name : rptATT_SD::boundColumns()) {
        db::FieldInfo f;
        f.name = name;
        f.type = 5;   // double
        fields.push_back(f);
    }
    const size_t columns = fields.size();
    auto rows = db::Recordset::fabricate(std::move(fields));
    rows->appendRow(std::vector<Variant>(columns, Variant(12345.67)));
    rptATT_SD rpt;
    rpt.bind(*rows);
    ASSERT_EQ(rpt.layout().renderToPdf(dir.file("attsd.pdf")), 2);

    QString heading;
    int headingPage = 0;
    int linesChecked = 0;
    // Down the pages, as a reader meets them.
    std::vector<report::DrawnText> texts = rpt.layout().lastRender();
    std::stable_sort(texts.begin(), texts.end(), [](const report::DrawnText& a, const report::DrawnText& b) {
        return a.page != b.page ? a.page < b.page : a.rect.top() < b.rect.top();
    });
    for (const report::DrawnText& t : texts) {
        if (t.section == "Section1" || t.section == "Sec45") continue;
        if (t.control.startsWith("lblHeading")) {
            heading = t.text;
            headingPage = t.page;
        } else if (t.control.startsWith("lblLine")) {
            ++linesChecked;
            EXPECT_EQ(t.page, headingPage) << t.control.toStdString() << " is not on the page of \""
                                           << heading.toStdString() << "\"";
        }
        // Nothing of the detail runs into the page footer (a letter page less
        // its half-inch margins is 720 points high; the footer is 50.85).
        EXPECT_LE(t.rect.bottom(), 720 - 50.85) << t.control.toStdString();
    }
    EXPECT_EQ(linesChecked, 42);   // A-1 to D-11
}

TEST(AttSdReportTest, WrappedDescriptionsKeepClearOfTheNextLineAndOfTheirLineNumber) {
    TempDir dir;
    rptATT_SD rpt;
    auto rows = db::Recordset::fabricate({});
    rpt.bind(*rows);
    report::Report& r = rpt.layout();
    r.renderToPdf(dir.file("attsd.pdf"));
    QImage surface(1, 1, QImage::Format_RGB32);
    surface.setDotsPerMeterX(qRound(300 / 0.0254));
    surface.setDotsPerMeterY(qRound(300 / 0.0254));
    int wrapped = 0;
    for (const char* name : {"Section3", "Section3b"}) {
        const report::Section* s = r.section(QString::fromLatin1(name));
        ASSERT_NE(s, nullptr);
        for (const report::Control& d : s->controls) {
            if (!d.name.startsWith("lblLine")) continue;
            SCOPED_TRACE(d.caption.toStdString());
            const double height = report::printedTextHeight(d, d.caption, r.fontFamily);
            if (height > d.rect.height()) ++wrapped;
            // The next line's texts start below the last line of this one.
            for (const report::Control& c : s->controls)
                if ((c.kind == report::Control::Kind::Label || c.kind == report::Control::Kind::Field) &&
                    c.rect.top() > d.rect.top() + 1 && c.rect.left() < d.rect.right()) {
                    EXPECT_GE(c.rect.top(), d.rect.top() + height) << c.name.toStdString();
                }
            // Its longest line ends a character's width before the line number.
            const report::Control* no = s->control("lblNo" + d.name.mid(7));
            ASSERT_NE(no, nullptr);
            QFont font(r.fontFamily);
            font.setPointSizeF(no->fontSize);
            const QFontMetricsF fm(font, &surface);
            const double noStart = no->rect.center().x() - fm.horizontalAdvance(no->caption) * 72 / 300 / 2;
            EXPECT_GE(noStart - d.rect.right(), fm.horizontalAdvance(u'0') * 72 / 300) << no->caption.toStdString();
        }
    }
    EXPECT_GT(wrapped, 10);   // C-3 to D-5 and more wrap
}

}  // namespace
}  // namespace pd::test
