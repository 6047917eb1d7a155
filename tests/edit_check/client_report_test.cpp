// The report layer (sections, bound fields, groups, page numbering, PDF) and
// the error log report built on it.
#include "client_fixture.h"

#include <QFile>
#include <QImage>
#include <QPrinter>
#include <QProcess>

namespace pd::test {
namespace {

// Adds small row sets and a way to look at a finished page. Reports are checked at two levels: the
// list of drawn texts, which needs only the report layer, and the pixels of the PDF, which need an
// external converter.
class ReportTest : public ClientTest {
protected:
    // Rows of a small table: (group, name) pairs.
    std::unique_ptr<db::Recordset> rowsOf(const std::vector<std::pair<QString, QString>>& values) {
        db::Connection& c = gAdoUtil().Conn();
        c.executeScript(QStringLiteral("DROP TABLE IF EXISTS R; CREATE TABLE R (GRP TEXT(10), NAME TEXT(50))"));
        for (const auto& [g, n] : values)
            c.execute(QStringLiteral("INSERT INTO R VALUES (?, ?)"), {Variant(g), Variant(n)});
        auto rs = std::make_unique<db::Recordset>();
        rs->open(QStringLiteral("SELECT * FROM R ORDER BY rowid"), c);
        // Disconnecting lets an earlier set live on when the next call drops table R; the first
        // test below holds two such sets at once.
        rs->disconnect();
        return rs;
    }

    static bool isPdf(const QString& path) {
        QFile f(path);
        // The signature alone is not enough: the size limit also rejects a file that has little
        // more than a header.
        return f.open(QIODevice::ReadOnly) && f.read(5) == "%PDF-" && f.size() > 500;
    }

    // The first page of a PDF as an image at 50 dots per inch; null when the
    // converter is not installed.
    QImage firstPage(const QString& pdf) {
        // Callers run PD_REQUIRE_PDFTOPPM first, so the path is there to be used.
        const QString tool = test::pdftoppmPath();
        const QString prefix = dir.file("page");
        QProcess p;
        // With -singlefile the tool writes exactly prefix.png; otherwise it would add a page
        // number to the name and the image below would not be found.
        p.start(tool, {"-png", "-r", "50", "-f", "1", "-l", "1", "-singlefile", pdf, prefix});
        EXPECT_TRUE(p.waitForFinished(30000));
        EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
        // If the tool wrote no file, the image is null and stays null through the conversion,
        // which the caller checks.
        return QImage(prefix + ".png").convertToFormat(QImage::Format_RGB32);
    }
};

// The colour of the image at a page position in points (50 dots per inch).
QColor at(const QImage& page, double xPt, double yPt) {
    // A point is 1/72 inch, so x = 236 gives 236 * 50 / 72 = 163.9 and, cut off, pixel 163.
    return page.pixelColor(static_cast<int>(xPt * 50 / 72), static_cast<int>(yPt * 50 / 72));
}

TEST_F(ReportTest, SectionsGroupsAndPageNumbersRenderToPdf) {
    report::Report r;
    r.pageHeader().height = 20;
    r.pageHeader().addLabel("Title", {0, 0, 540, 14}, "Names");
    // addGroup returns the header section of the group; its footer is fetched by the group's name.
    // The group column is also found without regard to case, "grp" for GRP.
    report::Section& gh = r.addGroup("ByGroup", "grp");
    gh.height = 14;
    gh.addField("GroupName", {0, 0, 200, 12}, "GRP");
    r.groupFooter("ByGroup")->height = 14;
    r.groupFooter("ByGroup")->addLabel("End", {0, 0, 200, 12}, "end of group");
    r.detail().height = 14;
    r.detail().addField("Name", {20, 0, 200, 12}, "name");   // bound without regard to case
    r.pageFooter().height = 14;
    r.pageFooter().addLabel("PageNo", {0, 0, 540, 12}, "Page %p of %P", report::Align::Center);
    r.reportFooter().height = 14;
    r.reportFooter().addLabel("Done", {0, 0, 200, 12}, "The end");

    // The group value changes once, from A to B, so two headers and two footers are expected.
    auto rows = rowsOf({{"A", "one"}, {"A", "two"}, {"B", "three"}});
    // Starting on the second row shows that rendering begins with the first row all the same.
    rows->setAbsolutePosition(2);
    r.setDataSource(rows.get());
    const QString pdf = dir.file("names.pdf");
    EXPECT_EQ(r.renderToPdf(pdf), 1);
    EXPECT_TRUE(isPdf(pdf));
    // The texts come in drawing order: the report footer follows the last group, and the page
    // footer closes the page. %p is the page number and %P the number of pages.
    EXPECT_EQ(r.drawnTexts(), (QStringList{"Names", "A", "one", "two", "end of group", "B", "three", "end of group",
                                           "The end", "Page 1 of 1"}));
    EXPECT_EQ(rows->absolutePosition(), 2);   // the rows are put back

    // Captions and visibility change at run time.
    r.findControl("Title")->caption = "Other names";
    // Hiding the footer section removes both of its texts; hiding the one control in the detail
    // section removes the three names.
    r.groupFooter("ByGroup")->visible = false;
    r.detail().control("name")->visible = false;
    r.renderToPdf(pdf);
    EXPECT_EQ(r.drawnTexts(), (QStringList{"Other names", "A", "B", "The end", "Page 1 of 1"}));

    // Enough rows for several pages: every page has its header and footer.
    std::vector<std::pair<QString, QString>> many;
    // 120 rows of 14 points need 1680 points, more than twice the 792 points of a Letter page, so
    // there must be several pages.
    for (int i = 0; i < 120; ++i) many.emplace_back("A", QStringLiteral("row %1").arg(i));
    auto big = rowsOf(many);
    // The report gets a plain pointer, so the row set has to stay alive while the report renders.
    r.setDataSource(big.get());
    // The field was hidden above and must be shown again for the row texts to appear.
    r.detail().control("name")->visible = true;
    const int pages = r.renderToPdf(pdf);
    ASSERT_GT(pages, 1);
    EXPECT_EQ(r.pageCount(), pages);
    for (int p = 1; p <= pages; ++p) {
        // Pages are counted from 1. The first text of each page must be its header and the last
        // its footer, with the total already right on page 1.
        const QStringList texts = r.drawnTexts(p);
        EXPECT_EQ(texts.front(), QStringLiteral("Other names")) << p;
        EXPECT_EQ(texts.back(), QStringLiteral("Page %1 of %2").arg(p).arg(pages)) << p;
    }
    // The last row must be on the last page, which shows that the page breaks lost nothing at the
    // end.
    EXPECT_TRUE(r.drawnTexts(pages).contains(QStringLiteral("row 119")));
}

TEST_F(ReportTest, BoxesAreFilledWithTheirColourAndBorderedInside) {
    // Margins of 36 points: a control at (x, y) of the report header lies at
    // (36 + x, 36 + y) on the page.
    report::Report r;
    report::Section& h = r.reportHeader();
    h.height = 300;
    // The two colours are the filling and the border, and 6 is the border's width in points.
    h.addBox("Filled", {100, 40, 200, 100}, QColor(64, 0, 64), Qt::black, 6);
    // An invalid QColor means no filling, so the paper shows through inside the border.
    h.addBox("Outline", {100, 180, 200, 100}, QColor(), QColor(0, 0, 255), 6);
    h.addBox("Hidden", {350, 40, 100, 100}, Qt::red).visible = false;
    h.addLabel("After", {350, 180, 100, 20}, "after the boxes");
    const QString pdf = dir.file("boxes.pdf");
    ASSERT_EQ(r.renderToPdf(pdf), 1);
    EXPECT_EQ(r.drawnTexts(), QStringList{"after the boxes"});   // boxes are no texts

    // The checks above need no converter and therefore come before this line.
    PD_REQUIRE_PDFTOPPM();
    const QImage page = firstPage(pdf);
    ASSERT_FALSE(page.isNull()) << "pdftoppm made no picture of " << pdf.toStdString();
    // 8.5 inches at 50 dots per inch are 425 pixels. Another paper size or margin would shift all
    // the probes below.
    ASSERT_EQ(page.width(), 425);   // Letter, 8.5 inches
    // Each channel may be off by up to 8, so slight differences in how the converter draws do not
    // matter.
    auto near = [](const QColor& c, int red, int green, int blue) {
        return std::abs(c.red() - red) <= 8 && std::abs(c.green() - green) <= 8 && std::abs(c.blue() - blue) <= 8;
    };
    auto rgb = [](const QColor& c) { return c.name().toStdString(); };
    struct Probe {
        const char* what;
        double x, y;   // points on the page
        int red, green, blue;
    };
    // The filled box spans x from 36 + 100 = 136 to 336 and y from 36 + 40 = 76 to 176, with its
    // centre at (236, 126). Its border lies inside, so the left one covers 136 to 142 and the
    // bottom one 170 to 176; 139 and 173 are their middles. The points at x = 128 and y = 184 lie
    // 8 points outside and must be white.
    const Probe probes[] = {
        {"filled box, centre", 236, 126, 64, 0, 64},
        {"filled box, near its right end", 326, 126, 64, 0, 64},
        {"filled box, border on the left edge", 139, 126, 0, 0, 0},
        {"filled box, border on the bottom edge", 236, 173, 0, 0, 0},
        {"left of the filled box", 128, 126, 255, 255, 255},
        {"below the filled box", 236, 184, 255, 255, 255},
        {"outline box, border", 139, 266, 0, 0, 255},
        {"outline box, inside stays clear", 236, 266, 255, 255, 255},
        {"hidden box", 436, 126, 255, 255, 255},
    };
    for (const Probe& p : probes)
        EXPECT_TRUE(near(at(page, p.x, p.y), p.red, p.green, p.blue)) << p.what << ": " << rgb(at(page, p.x, p.y));
}

TEST_F(ReportTest, ErrorLogHeaderFollowsTheContext) {
    struct Case {
        const char* what;
        int school;
        QString formname;
        int formNo;
        QString district;   // lblDistrictName
        QString schoolId;   // lblSchoolID caption
        bool schoolShown;
    };
    // Three cases carry school 1234, but only the last one names the school. The small schools
    // form and form 100 are headed as district reports, and form 100 hides the school label
    // altogether.
    const Case cases[] = {
        {"district", 0, "ATT_SD", 21, "District: Alder", "", true},
        {"small schools form", 1234, "BRL_SD_NSES_ADA", 62, "District: Alder", "", true},
        {"form 100", 1234, "SeCostPool", 100, "District: Alder", "", false},
        {"school", 1234, "ATT_CS_RL", 41, "District: Alder :  Birch Charter", "0001234", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        rptErrorLog r;
        r.GParam = window;
        r.GParam.CountyID = 7;
        r.GParam.CountyName = "Demo";
        r.GParam.DistrictName = "Alder";
        r.GParam.SchoolName = "Birch Charter";
        r.GParam.SchoolId = c.school;
        r.GParam.formname = c.formname;
        r.GParam.FormNo = c.formNo;
        // Init builds the captions from GParam, so the context has to be complete before this
        // call.
        r.Init();
        // Numbers are padded with zeros: county 7 becomes 07, and school 1234 becomes 0001234,
        // seven digits long.
        EXPECT_EQ(r.control("lblCountyID")->caption, QStringLiteral("07"));
        EXPECT_EQ(r.control("lblCountyName")->caption, QStringLiteral("County: Demo"));
        EXPECT_EQ(r.control("lblDistrictID")->caption, QStringLiteral("99201"));
        EXPECT_EQ(r.control("lblDistrictName")->caption, c.district);
        EXPECT_EQ(r.control("lblSchoolID")->caption, c.schoolId);
        EXPECT_EQ(r.control("lblSchoolID")->visible, c.schoolShown);
        EXPECT_EQ(r.control("lblFormName")->caption, QStringLiteral("School District Attendance Report"));
        EXPECT_EQ(r.control("lblPeriod")->caption, QStringLiteral("P-2"));
        // The context says "FY 2002-03"; the report replaces the FY with its own label.
        EXPECT_EQ(r.control("lblFiscalYear")->caption, QStringLiteral("Fiscal Year:  2002-03"));
        EXPECT_EQ(r.control("lblVersion")->caption, QStringLiteral("2002-") + gVersionText);
        EXPECT_EQ(r.control("Label4")->caption, QStringLiteral("Pellucine--Velmora Vivoveduvo"));
        EXPECT_EQ(r.layout().previewSize, QSize(740, 520));
    }
}

TEST_F(ReportTest, ErrorLogDetailFieldsByForm) {
    // Text6 RES_COUNTY_ID, Text7 RES_SCHOOL_DISTRICT_ID, Text8 SCHOOL_ID, Text9 WHERE_CLAUSE.
    struct Case {
        int formNo;
        bool resCounty, resDistrict, school, where;
    };
    // Form 21 shows the two residence fields only. Form 95 adds the school, forms 100 and 45 add
    // the where clause, and form 89 hides all four. Text1 to Text5 stay visible for each of these
    // forms.
    for (const Case& c : {Case{21, true, true, false, false}, Case{95, true, true, true, false},
                          Case{100, true, true, false, true}, Case{45, true, true, false, true},
                          Case{89, false, false, false, false}}) {
        SCOPED_TRACE(c.formNo);
        rptErrorLog r;
        r.GParam = window;
        r.GParam.FormNo = c.formNo;
        r.Init();
        EXPECT_EQ(r.control("Text6")->visible, c.resCounty);
        EXPECT_EQ(r.control("Text7")->visible, c.resDistrict);
        EXPECT_EQ(r.control("Text8")->visible, c.school);
        EXPECT_EQ(r.control("Text9")->visible, c.where);
        for (const char* shown : {"Text1", "Text2", "Text3", "Text4", "Text5"})
            EXPECT_TRUE(r.control(shown)->visible) << shown;
    }
}

TEST_F(ReportTest, ErrorLogRendersItsRowsAndFooter) {
    db::Connection& c = gAdoUtil().Conn();
    c.executeScript(QStringLiteral(
        "INSERT INTO Error_LOG (Fiscal_Year, PERIOD_ID, COUNTY_ID, SCHOOL_DISTRICT_ID, SCHOOL_ID, Table_Name, "
        "Field_Name, Where_Clause, LINE_NAME, Error_Msg, Error_Type, RES_COUNTY_ID, RES_SCHOOL_DISTRICT_ID) "
        "VALUES (2002, 2, 99, 99201, 0, 'ATT_SD', 'F1', 'Resident', 'A-10', 'Too many days', 'E', 19, 64321)"));
    db::Recordset rows;
    // The log query supplies the caption and the column number as extra columns, because the
    // report prints them next to the log's own fields.
    rows.open(QStringLiteral("SELECT e.*, 'Days' AS CAPTION, 'B' AS column_no FROM Error_LOG e"), c);
    rptErrorLog r;
    r.GParam = window;
    // Form 45 is chosen because it shows the where clause. With the fixture's form 21 that field
    // is hidden and "Resident" would not be drawn.
    r.GParam.FormNo = 45;
    r.GParam.ReconciliationMode = 1;
    // The mode title is a global that Init adds to the heading. It is cleared right after Init, as
    // TearDown does not reset it, and the caption keeps the text it was given.
    ModeTitle = QStringLiteral("Reconciliation");
    r.setDataSource(&rows);
    r.Init();
    ModeTitle.clear();
    EXPECT_EQ(r.control("Label4")->caption, QStringLiteral("Pellucine--Velmora Vivoveduvo - Reconciliation"));

    const QString pdf = dir.file("errors.pdf");
    EXPECT_EQ(r.renderToPdf(pdf), 1);
    EXPECT_TRUE(isPdf(pdf));
    const QStringList texts = r.layout().drawnTexts();
    // This checks presence only, not order: the row's values, the fixed labels and the footer must
    // each appear somewhere as a complete text.
    for (const char* expected : {"Edit Check Report", "19", "64321", "Resident", "A-10", "B", "Days", "E",
                                 "Too many days", "Line No", "Comments/Note", "Ostrevane", "Page 1 of 1",
                                 " 1. Error ( Type E ) message(s)  will stop you from Exporting data."})
        EXPECT_TRUE(texts.contains(QString::fromUtf8(expected))) << expected;
}

TEST_F(ReportTest, ErrorLogFitsInsideTheMarginsOfTheProgramPrinter) {
    // The printer's paper does not follow the machine's locale: every text of
    // the report stays within the printable width, none in the right margin.
    rptErrorLog r;
    // This printer is shared by the whole program. Its output goes to a file for the one
    // rendering, and the empty name afterwards ends that redirection.
    QPrinter& printer = report::programPrinter();
    printer.setOutputFileName(dir.file("fit.pdf"));
    const int pages = r.layout().render(printer);
    printer.setOutputFileName(QString());
    ASSERT_GE(pages, 1);
    const double width = printer.pageLayout().paintRect(QPageLayout::Point).width();
    // Without any drawn text the loop below would pass without having checked anything.
    ASSERT_FALSE(r.layout().lastRender().empty());
    // Both sides are in points, measured from the left edge of the printable area. The 0.01 allows
    // for rounding.
    for (const report::DrawnText& t : r.layout().lastRender())
        EXPECT_LE(t.rect.right(), width + 0.01) << t.control.toStdString() << " " << t.text.toStdString();
}

TEST_F(ReportTest, PrintingWithoutAPrinterGivesThePrinterMessageOnly) {
    rptErrorLog r;
    bool showError = true;
    report::setPrinterInstalledOverride(0);
    // With no printer, printing stops at one message, the report's own explanation.
    r.layout().printFromPreview(report::programPrinter(), nullptr);
    ASSERT_EQ(ui::MsgBoxScript::shown().size(), 1u);
    EXPECT_EQ(ui::MsgBoxScript::shown().front().text, rptErrorLog::printerProblemText());
    // Four line breaks make a text of five lines.
    EXPECT_EQ(ui::MsgBoxScript::shown().front().text.count(QStringLiteral("\r\n")), 4);
    EXPECT_EQ(ui::MsgBoxScript::shown().front().style, ui::mb::Information | ui::mb::OKOnly);

    ui::MsgBoxScript::clear();
    report::setPrinterInstalledOverride(1);
    // With a printer reported as present, the handler adds no box and leaves showError true. The
    // box of the first half has to be cleared first for this to be visible.
    r.DataReport_Error(0, 0, nullptr, showError);
    EXPECT_TRUE(showError);
    EXPECT_TRUE(ui::MsgBoxScript::shown().empty());
}

}  // namespace
}  // namespace pd::test
