// The printed district attendance form as it comes out on paper: its dark
// bars and blocks are filled with the form's dark colour, the cells that
// apply stay clear.
#include "TestSupport.h"
#include "forms/district_attendance/rptATT_SD.h"
#include "platform/db/Recordset.h"
#include "platform/report/Report.h"
#include "platform/runtime/Variant.h"

#include <QImage>
#include <QProcess>
#include <QStandardPaths>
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

    const QString tool = QStandardPaths::findExecutable(QStringLiteral("pdftoppm"));
    if (tool.isEmpty()) GTEST_SKIP() << "pdftoppm is not installed";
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
