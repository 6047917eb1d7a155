// The four infant funding printouts on a small SELPA of their own (county 98,
// fiscal year 2009): the entitlement's averages, rates and lines, the summary
// lists, the captions and certificate number, the log lines of a direct
// print, the empty and blank cases, the transfer captions and order, the
// justification's empty-text check, the print choice dialog, the printer's
// orientation, a failure, and the printed pages read back for texts that are
// cut off or overlap.

#include "ProgramFolderFixture.h"
#include "ReportLayoutCheck.h"
#include "TestSupport.h"

#include "forms/infant_funding/InfantFundingPages.h"
#include "forms/infant_funding/InfantFundingPrint.h"
#include "forms/infant_funding/frmInfantFunding.h"
#include "forms/infant_funding/frmInfantFundingPrintChoice.h"
#include "forms/infant_funding/rptInfantFunding.h"
#include "foundation/ErrHandler.h"
#include "foundation/Globals.h"
#include "foundation/clsGlobalParam.h"
#include "foundation/clsMyAdoUtils.h"
#include "platform/db/Recordset.h"
#include "platform/report/Report.h"
#include "platform/ui/MsgBox.h"
#include "printing/FormReport.h"
#include "printing/PrintState.h"
#include "printing/ReportCaptions.h"
#include "printing/ReportCatalog.h"
#include "reports/ReportLoop.h"
#include "printing/ReportOutput.h"

#include <QApplication>
#include <QFile>
#include <QAction>
#include <QHash>
#include <QLineEdit>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <gtest/gtest.h>

#include <cmath>
#include <ostream>

using namespace pd;
using ui::Answer;
using ui::MsgBoxScript;

namespace {

// Every seeded row belongs to kSelpa in county kCounty. The member districts are 98101 and 98102,
// kYear - 1 is used for rows that the printouts must leave out, and district 98302 is used by the
// empty cases because nothing is seeded for it.
constexpr int kCounty = 98, kSelpa = 98301, kYear = 2009, kPeriod = 2;

// What one printout handed to the printer or the preview.
struct Output {
    // The Name of the report layout, which tells which of the four printouts arrived.
    QString layout;
    // True when the report came through the print callback, false when it came through the preview
    // callback.
    bool printed = false;
    QString title;
    int pages = 0;
    QStringList texts;
    // The same render as texts, but with the control, page and rectangle of each piece, so that
    // tests can check page breaks and alignment.
    std::vector<report::DrawnText> drawn;
    QString pdf;
    QStringList faults;
    // Keyed by the control's name in lower case, as are visible and top. A control that the layout
    // lacks gets no entry, and looking it up then gives an empty caption.
    QHash<QString, QString> caption;
    QHash<QString, bool> visible;
    QHash<QString, double> top;   // twips
    // A copy of the report's data source, one hash per record with lower-case column names; it
    // stays empty when the report has no data source.
    std::vector<QHash<QString, Variant>> rows;
    // Lowers the column name to match the keys of rows. A row past the end throws from at(), while
    // an unknown column gives a default Variant, so spell the column with care.
    Variant value(size_t row, const char* column) const { return rows.at(row).value(QString::fromLatin1(column).toLower()); }
};

// Runs the real print routines against seeded tables and catches each finished report before it
// reaches a printer or a preview window. SetUp installs two callbacks that both end in keep(),
// which renders the report to a PDF and copies texts, captions, rows and layout faults into out.
// The tests then call a print routine and read out, boxes() and PrintLogText. Those three gather
// results until they are cleared, so a test that prints several times clears them itself between
// runs.
class InfantFundingPrintTest : public test::ProgramFolderTest {
protected:
    // The message script and the log text are globals, so what an earlier test left in them goes
    // first. The seed comes last because it needs the connection that the base set-up prepares and
    // the output callbacks play no part in it.
    void SetUp() override {
        MsgBoxScript::clear();
        PrintLogText.clear();
        test::ProgramFolderTest::SetUp();
        gParam().BasePath = dir.path();
        gParam().ReportYear = kYear;
        gVersionText = QStringLiteral("2.05");
        report::setPrinterInstalledOverride(1);
        // The first callback receives direct prints and the second previews; the flag handed to
        // keep() records which one was taken.
        printing::setReportOutput({[this](FormReport& r) { keep(r, true); }, [this](FormReport& r) { keep(r, false); }});
        seed();
    }
    // The output callbacks hold this fixture's pointer, and the printer provider and dialog hook
    // can hold references to locals of a test body. They are all replaced by empty ones here so
    // that none is called after its target has gone.
    void TearDown() override {
        printing::setReportOutput({});
        report::setPrinterInstalledOverride(-1);
        report::setProgramPrinterProvider({});
        frmInfantFundingPrintChoice::setHeadlessHook({});
        test::ProgramFolderTest::TearDown();
        MsgBoxScript::clear();
        PrintLogText.clear();
    }

    static db::Connection& conn() { return gAdoUtil().Conn(); }
    static void exec(const QString& sql, const db::Params& p = {}) { conn().execute(sql, p); }

    // Two member districts with units, their SELPA parameters of this year and
    // the year before (which must not double any row), the state's COLA, the
    // SELPA's directory rows of both years, its status row, three transfers
    // and a justification of this year and one of the year before.
    void seed() {
        // The directory name differs between the two years, so a heading that read the wrong
        // year's row would show "Old SELPA Name" instead of "Test SELPA".
        for (int year : {kYear - 1, kYear})
            exec(QStringLiteral("INSERT INTO OVM_LEAS (FISCAL_YEAR, COUNTY_ID, SCHOOL_DISTRICT_ID, SCHOOL_ID, COUNTY_NAME, "
                                "SCHOOL_DISTRICT_NAME, LEA_TYPE, STAT_TYPE) VALUES (?, ?, ?, 0, ?, ?, 5, 'OPEN')"),
                 {year, kCounty, kSelpa, QStringLiteral("Test County"),
                  year == kYear ? QStringLiteral("Test SELPA") : QStringLiteral("Old SELPA Name")});
        // The COLA amounts are added to the district's rates: SDC 1000 + 100 = 1100, RSP 500 + 50
        // = 550, and DIS stays at 20000 because its amount is 0.
        exec(QStringLiteral("INSERT INTO Param (FISCAL_YEAR, COLASDC, COLARSP, COLADIS, COLAAides) "
                            "VALUES (?, 100, 50, 0, 0)"),
             {kYear});
        // Only the SDC rate varies between calls. The support ratios stay at 0.05, 0.1 and 0.2,
        // which the expected lines use as factors: 0.2 on Alder's severe SDC cost, and 0.1 on its
        // DIS cost and on Birch's RSP cost.
        auto params = [](int year, int district, const char* name, double sdc) {
            exec(QStringLiteral("INSERT INTO LeaSelpaParams (AU_county, county_id, school_district_id, school_id, "
                                "fiscal_year, SchoolDistrictName, SSR, NSSSR, SSSR, SDCrate, RSPrate, DISrate, Aiderate) "
                                "VALUES (?, ?, ?, 0, ?, ?, 0.05, 0.1, 0.2, ?, 500, 20000, 10000)"),
                 {kCounty, kCounty, district, year, QString::fromLatin1(name), sdc});
        };
        params(kYear, 98101, "Alder Union", 1000);
        params(kYear, 98102, "Birch Elementary", 1000);
        // A second Alder row for the year before. A join that forgot the fiscal year would give
        // Alder two rows, and the row count of 2 in the entitlement test would fail.
        params(kYear - 1, 98101, "Alder Union", 900);
        // Alder: SDC1 severe allocated 1 and 2 (average 1.5) against 1.4
        // operated; SDC2 severe 1.5 against 2; DIS 2 against 1 + 2 * 10000 /
        // 20000 = 2 equivalents; the rest 0.
        allocation(98101, {{"P1AllocSDC1Se", 1}, {"P2AllocSDC1Se", 2}, {"P1AllocSDC1SeOp", 1.4}, {"P2AllocSDC1SeOp", 1.4},
                           {"P1AllocSDC2Se", 1}, {"P2AllocSDC2Se", 2}, {"P1AllocSDC2SeOp", 2}, {"P2AllocSDC2SeOp", 2},
                           {"P1AllocDIS", 2}, {"P2AllocDIS", 2}, {"InDTSCert", 1}, {"InDTSClass", 2}});
        // Birch has resource units only, 3 allocated and 3 operated in both periods, so its whole
        // entitlement comes from one line: 3 * 10550 * 1.1 = 34,815.
        allocation(98102, {{"P1AllocResSplt", 3}, {"P2AllocResSplt", 3}, {"P1AllocResSpltOp", 3},
                           {"P2AllocResSpltOp", 3}, {"InDTSCert", 0}, {"InDTSClass", 0}});
        // The certificate number is stored in decimal and printed in hexadecimal: 6699 is 1A2B,
        // hence the caption "Certificate Number: 00001A2B". It is found by form 102, the SELPA,
        // the year and the period, so these must agree with args().
        exec(QStringLiteral("INSERT INTO LEA_FORMS_STATUS (FORM_NO, COUNTY_ID, SCHOOL_DISTRICT_ID, SCHOOL_ID, FISCAL_YEAR, "
                            "PERIOD_ID, CERTIFICATE_NUMBER) VALUES (102, ?, ?, 0, ?, ?, 6699)"),
             {kCounty, kSelpa, kYear, kPeriod});
        // The three rows go in against the order in which they must print: type 2 first, then type
        // 1 for 98102 ahead of 98101. The printout has to sort them by type and then by district.
        transfer(98900, 98101, 2, 1.5);
        transfer(98900, 98102, 1, 2);
        transfer(98900, 98101, 1, 0.5);
        justification(kYear, QStringLiteral("Units moved to Alder for its new class."));
        justification(kYear - 1, QStringLiteral("Last year's reasons."));
    }

    // Member districts 3 to last, each with its SELPA parameters and one unit.
    void moreDistricts(int last) {
        // Numbering starts at 3 because seed() already made the first two, so moreDistricts(60)
        // leaves 60 districts in all, the last being 98160. A last below 3 adds nothing.
        for (int i = 3; i <= last; ++i) {
            const int district = 98100 + i;
            exec(QStringLiteral("INSERT INTO LeaSelpaParams (AU_county, county_id, school_district_id, school_id, "
                                "fiscal_year, SchoolDistrictName, SSR, NSSSR, SSSR, SDCrate, RSPrate, DISrate, Aiderate) "
                                "VALUES (?, ?, ?, 0, ?, ?, 0.05, 0.1, 0.2, 1000, 500, 20000, 10000)"),
                 {kCounty, kCounty, district, kYear, QStringLiteral("District %1").arg(i)});
            // One resource unit is enough to give each district a total of its own; the transfers
            // and the justification are not touched.
            allocation(district, {{"P1AllocResSplt", 1}, {"P2AllocResSplt", 1}, {"P1AllocResSpltOp", 1},
                                  {"P2AllocResSpltOp", 1}, {"InDTSCert", 0}, {"InDTSClass", 0}});
        }
    }
    // Inserts one allocation row for a member district under the SELPA's own key. The column list
    // and the parameter list are built side by side, so each name added to cols needs its value
    // pushed to p at the same position.
    void allocation(int district, std::initializer_list<std::pair<const char*, double>> values) {
        QStringList cols{"SCHOOL_DISTRICT_ID", "COUNTY_ID", "SCHOOL_ID", "FISCAL_YEAR", "PERIOD_ID", "SelpaAUDist",
                         "SelpaAUDistSchoolId"};
        db::Params p{kSelpa, kCounty, 0, kYear, kPeriod, district, 0};
        // Every unit column has a value (0 unless given).
        for (const char* period : {"P1", "P2"})
            for (const char* stem : {"SDC1Se", "SDC2Se", "SDC1NSe", "SDC2Nse", "ResSplt", "DIS"})
                for (const char* op : {"", "Op"}) {
                    // Puts names together such as P1AllocSDC1SeOp, 2 periods * 6 stems * 2 endings
                    // = 24 columns. The stems must match the spelling of the callers' names,
                    // including SDC2Nse, whose case differs from SDC1NSe.
                    const QString c = QLatin1String(period) + QStringLiteral("Alloc") + QLatin1String(stem) + QLatin1String(op);
                    double v = 0;
                    // The comparison is exact and case-sensitive. A given name that contains
                    // "Alloc" but matches none of the 24 columns is dropped without a message and
                    // the column keeps 0.
                    for (const auto& [name, given] : values)
                        if (c == QLatin1String(name)) v = given;
                    cols << c;
                    p.push_back(v);
                }
        // The second pass takes the given values that are not unit columns, such as InDTSCert and
        // InDTSClass. Names with "Alloc" are left out because the first pass has written them;
        // adding them again would list a column twice.
        for (const auto& [name, given] : values)
            if (!QString::fromLatin1(name).contains(QStringLiteral("Alloc"))) {
                cols << QString::fromLatin1(name);
                p.push_back(given);
            }
        // The placeholders are made from the length of cols, one question mark per column, so the
        // statement fits however many extra values were given.
        exec(QStringLiteral("INSERT INTO InfantFundingAllocation (%1) VALUES (%2)")
                 .arg(cols.join(QStringLiteral(", ")), QStringList(cols.size(), QStringLiteral("?")).join(',')),
             p);
    }
    // Adds one transfer in which only the SDC1 units can differ from 0. A type of 1 is printed
    // with the "Sending" and "Transfering in" captions, a type of 2 with "Receiving" and
    // "Transfering out". A district other than 98101 gets Birch's name.
    void transfer(int au, int district, int type, double sdc1) {
        exec(QStringLiteral("INSERT INTO InfantFundingTransfer (SCHOOL_DISTRICT_ID, COUNTY_ID, SCHOOL_ID, FISCAL_YEAR, "
                            "PERIOD_ID, SelpaAU, SelpaAuSchoolId, SelpaAuName, SelpaDist, SelpaDistSchoolId, "
                            "SelpaDistrictName, TrType, TrSDC1, TrSDC2, TrRs, TrDIS) "
                            "VALUES (?, ?, 0, ?, ?, ?, 0, 'Far SELPA AU', ?, 0, ?, ?, ?, 0, 0, 0)"),
             {kSelpa, kCounty, kYear, kPeriod, au, district,
              district == 98101 ? QStringLiteral("Alder Union") : QStringLiteral("Birch Elementary"), type, sdc1});
    }
    // The text is a Variant so that a test can store null as well as a string. OR REPLACE lets a
    // test overwrite the seeded row of the same year instead of adding a second one.
    void justification(int year, const Variant& text) {
        exec(QStringLiteral("INSERT OR REPLACE INTO InfantFunding (SCHOOL_DISTRICT_ID, COUNTY_ID, SCHOOL_ID, "
                             "FISCAL_YEAR, PERIOD_ID, Justification) VALUES (?, ?, 0, ?, ?, ?)"),
             {kSelpa, kCounty, year, kPeriod, text});
    }

    // The arguments of one print call, with a preview as the default. The defaults match the
    // seeded status row, so the certificate number is found. Passing district 98302 keeps the
    // captions of Test SELPA but selects no data.
    static InfantFundingArgs args(const char* name, bool print = false, int district = kSelpa) {
        InfantFundingArgs a;
        a.reportName = QString::fromLatin1(name);
        a.districtId = district;
        a.countyId = kCounty;
        a.reportYear = kYear;
        a.reportPeriod = kPeriod;
        a.fiscalYearCaption = QStringLiteral("Fiscal Year:  2009-10");
        a.periodText = QStringLiteral("P-2");
        a.countyName = QStringLiteral("County : Test County");
        a.districtName = QStringLiteral("District : Test SELPA");
        a.schoolId = 0;
        a.formNo = 102;
        a.print = print;
        return a;
    }

    // Does its work while the report is still open, copying what the tests need because only a
    // reference is handed in. The order matters: the render comes first, then the texts and
    // captions it left, and last the walk through the data source.
    void keep(FormReport& r, bool printed) {
        Output o;
        o.layout = r.Name;
        o.printed = printed;
        o.title = r.layout().title;
        // The size of out makes the file name unique among the reports held. After out.clear() the
        // numbers start again at 0 and the earlier PDF of that name is written over.
        const QString pdf = dir.path() + QStringLiteral("/out%1.pdf").arg(out.size());
        // The drawn texts and pieces read below are those of this render, so it has to run before
        // them.
        o.pages = r.layout().renderToPdf(pdf);
        o.texts = r.layout().drawnTexts();
        o.drawn = r.layout().lastRender();
        o.pdf = pdf;
        // PD_KEEP_REPORTS=<folder> keeps the PDFs for a look.
        if (!qEnvironmentVariableIsEmpty("PD_KEEP_REPORTS"))
            QFile::copy(pdf, qEnvironmentVariable("PD_KEEP_REPORTS") + QStringLiteral("/%1_%2.pdf").arg(kept++).arg(r.Name));
        o.faults = test::printoutLayoutFaults(r.layout());
        // The controls that the tests look at, from all four layouts together; no single layout
        // has to hold every one. A control needs its name here before a test can read its caption,
        // visibility or position.
        for (const char* name : {"lblFormName", "LBLFISCALYEAR", "LBLPERIOD", "lblCountyName", "lblDistrictName",
                                 "lblCountyID", "lblDistrictID", "lblSchoolID", "lblCertKey", "lblVersion", "label4",
                                 "lblList1", "lblList2", "lblList3", "label178", "label210", "Shape9", "Extra1",
                                 "Extra60", "lblSELPACaption", "lblDistrictCaption"}) {
            if (const report::Control* c = r.control(QString::fromLatin1(name))) {
                const QString key = QString::fromLatin1(name).toLower();
                o.caption[key] = c->caption;
                o.visible[key] = c->visible;
                // The rectangle is in points and a point is 20 twips, so a top of 575 is stored as
                // 11500, the position that the blank entitlement is checked against.
                o.top[key] = c->rect.top() * 20;
            }
        }
        if (db::Recordset* rows = r.layout().dataSource()) {
            // Moves the report's own cursor through to the end, which does no harm to the pages
            // because they have already been rendered.
            for (rows->moveFirst(); !rows->EOF(); rows->moveNext()) {
                QHash<QString, Variant> row;
                for (int i = 0; i < rows->fieldCount(); ++i)
                    row[rows->fieldInfo(i).name.toLower()] = rows->value(rows->fieldInfo(i).name);
                o.rows.push_back(row);
            }
        }
        out.push_back(o);
    }

    // What one control drew over the pages, in order.
    static std::vector<report::DrawnText> drawnBy(const Output& o, const char* control) {
        std::vector<report::DrawnText> d;
        // Names are compared without regard to case, as control names are written in mixed ways in
        // the layouts and tests. The pieces keep the order of drawing, so a text that runs over
        // several pages can be joined again.
        for (const report::DrawnText& t : o.drawn)
            if (t.control.compare(QLatin1String(control), Qt::CaseInsensitive) == 0) d.push_back(t);
        return d;
    }

    // The texts of the message boxes shown since the last MsgBoxScript::clear(). Many checks print
    // them on failure, since a refused or failed printout usually explains itself there.
    QStringList boxes() const {
        QStringList t;
        for (const ui::ShownBox& b : MsgBoxScript::shown()) t << b.text;
        return t;
    }

    // One entry per report caught, oldest first.
    std::vector<Output> out;
    // Static, so the numbers of kept PDFs run on through the tests of one process, where
    // out.size() starts again with each test.
    inline static int kept = 0;
};

double num(const Variant& v) { return v.toDouble(); }

// ---- The entitlement ------------------------------------------------------------------------

TEST_F(InfantFundingPrintTest, EntitlementWorksOutAveragesRatesAndLinesOncePerDistrict) {
    // The name in the arguments does not choose the layout here: the routine called decides it,
    // which the layout check below confirms with a name that no report has.
    PrintInfantFundingAllocation(args("ignored"));
    ASSERT_EQ(out.size(), 1u) << boxes().join('|').toStdString();
    const Output& o = out[0];
    EXPECT_EQ(o.layout, QStringLiteral("rptInfantFundingAllocation"));
    EXPECT_FALSE(o.printed);
    // One row per district: last year's SELPA parameters double nothing.
    ASSERT_EQ(o.rows.size(), 2u);
    EXPECT_EQ(o.value(0, "SchoolDistrictName").toString(), QStringLiteral("Alder Union"));
    // The mean of the two periods, (1 + 2) / 2 = 1.5, set against 1.4 operated in both. The two
    // averages are kept apart because the lower one is paid.
    EXPECT_DOUBLE_EQ(num(o.value(0, "P1P2AllocSDC1Se")), 1.5);
    EXPECT_DOUBLE_EQ(num(o.value(0, "P1P2AllocSDC1SeOp")), 1.4);
    EXPECT_DOUBLE_EQ(num(o.value(0, "CYSDCrate")), 1100);    // 1000 + COLA 100
    EXPECT_DOUBLE_EQ(num(o.value(0, "CYRSPrate")), 550);
    EXPECT_DOUBLE_EQ(num(o.value(0, "CY1AideRate")), 10000);
    // The second aide rate is twice the first. A SDC1 severe unit therefore costs 1100 + 10000 =
    // 11100 and a SDC2 severe unit 1100 + 20000 = 21100.
    EXPECT_DOUBLE_EQ(num(o.value(0, "CY2AideRate")), 20000);
    EXPECT_DOUBLE_EQ(num(o.value(0, "P1P2AllocDISOp")), 2);  // 1 + 2 * 10000 / 20000
    // The lesser average: operated 1.4 below 1.5; allocated 1.5 below 2; DIS 2 = 2.
    EXPECT_NEAR(num(o.value(0, "C1")), 1.4 * 11100, 1e-6);
    EXPECT_NEAR(num(o.value(0, "C2")), 1.5 * 21100, 1e-6);
    // The sum of the two severe SDC lines: 1.4 * 11100 = 15540 and 1.5 * 21100 = 31650 make 47190.
    EXPECT_NEAR(num(o.value(0, "C3")), 47190, 1e-6);
    // The severe support ratio of 0.2 on the line before, 47190 * 0.2 = 9438; C5 adds the two to
    // 56628.
    EXPECT_NEAR(num(o.value(0, "C4")), 9438, 1e-6);
    EXPECT_NEAR(num(o.value(0, "C5")), 56628, 1e-6);
    // DIS units at their rate, 2 * 20000 = 40000. With the 0.1 ratio on top, C16 becomes 44000.
    EXPECT_NEAR(num(o.value(0, "C14")), 40000, 1e-6);
    EXPECT_NEAR(num(o.value(0, "C16")), 44000, 1e-6);
    // The district's total is the severe SDC part and the DIS part, 56628 + 44000 = 100628; the
    // parts without units add 0.
    EXPECT_NEAR(num(o.value(0, "C17")), 100628, 1e-6);
    EXPECT_NEAR(num(o.value(0, "P1P2TotalAlloc")), 1.5 + 1.5 + 2, 1e-9);
    EXPECT_NEAR(num(o.value(0, "P1P2TotalOp")), 1.4 + 2 + 2, 1e-9);
    // Birch's resource units: 500 + 50 COLA + 10000 for the aide is 10550 a unit, times 3 units is
    // 31650, and the 0.1 ratio brings it to 34815. It has no other units, so C17 is the same
    // amount.
    EXPECT_NEAR(num(o.value(1, "C13")), 3 * 10550 * 1.1, 1e-6);
    EXPECT_NEAR(num(o.value(1, "C17")), 34815, 1e-6);

    // The summary page: one line per district in each list, the entry lines hidden.
    EXPECT_EQ(o.caption["lbllist1"], QStringLiteral("98     98101     Alder Union\r\n98     98102     Birch Elementary\r\n"));
    // The totals come as whole dollars because neither holds cents, and in the same district order
    // as the names, each line closed with a line break so that the lists stay level.
    EXPECT_EQ(o.caption["lbllist2"], QStringLiteral("100,628\r\n34,815\r\n"));
    EXPECT_EQ(o.caption["lbllist3"], QStringLiteral("$\r\n$\r\n"));
    EXPECT_FALSE(o.visible["extra1"]);
    EXPECT_FALSE(o.visible["extra60"]);
    EXPECT_TRUE(o.visible["shape9"]);
    // 100,628 + 34,815 = 135,443, the sum over both districts and not over one page.
    EXPECT_TRUE(o.texts.contains(QStringLiteral("135,443")));   // the total of C-17
    // Three pages per district, then the summary.
    EXPECT_EQ(o.pages, 7);
    EXPECT_TRUE(o.faults.isEmpty()) << o.faults.join('\n').toStdString();
}

TEST_F(InfantFundingPrintTest, HeadingFromTheArgumentsTheDirectoryOfTheYearAndTheStatusRow) {
    // Mode and title are globals, so they are set just for this one call and put back before the
    // first assertion. A failed ASSERT leaves the test at once and would otherwise carry the mode
    // into later tests. The captions are already copied by then.
    gParam().ReconciliationMode = 1;
    ModeTitle = QStringLiteral("Reconciliation");
    PrintInfantFundingAllocationData(args("INFANTFUNDINGALLOCATION"));
    gParam().ReconciliationMode = 0;
    ModeTitle.clear();
    ASSERT_EQ(out.size(), 1u);
    const Output& o = out[0];
    EXPECT_EQ(o.layout, QStringLiteral("rptInfantFundingAllocationData"));
    EXPECT_EQ(o.caption["lblformname"], QStringLiteral("SELPA District Infant Funding Ages 0-2 Program Allocation Report"));
    EXPECT_EQ(o.caption["lblfiscalyear"], QStringLiteral("Fiscal Year:  2009-10"));
    EXPECT_EQ(o.caption["lblperiod"], QStringLiteral("P-2"));
    // The argument reads "County : Test County"; the heading drops the blank before the colon,
    // while the document title further down keeps the argument's spelling.
    EXPECT_EQ(o.caption["lblcountyname"], QStringLiteral("County: Test County"));
    EXPECT_EQ(o.caption["lbldistrictname"], QStringLiteral("District: Test SELPA"));
    EXPECT_EQ(o.caption["lblcountyid"], QStringLiteral("98"));
    EXPECT_EQ(o.caption["lbldistrictid"], QStringLiteral("98301"));
    // A school id of 0 stands for the SELPA's own row and is shown as an empty caption, not as
    // "0".
    EXPECT_EQ(o.caption["lblschoolid"], QString());
    // The number from the status row in hexadecimal, padded with zeros to eight digits: 6699 gives
    // 00001A2B.
    EXPECT_EQ(o.caption["lblcertkey"], QStringLiteral("Certificate Number: 00001A2B"));
    // The report year, a dash and the version text that SetUp stored.
    EXPECT_EQ(o.caption["lblversion"], QStringLiteral("2009-2.05"));
    // The mode's title follows after a dash because reconciliation mode was on during the call.
    EXPECT_EQ(o.caption["label4"], QStringLiteral("Pellucine--Velmora Vivoveduvo - Reconciliation"));
    // The title joins the form's name with the caption texts of the arguments, unchanged, with a
    // backslash between them.
    EXPECT_EQ(o.title, QStringLiteral("Infant Funding \\ Fiscal Year:  2009-10 \\ P-2 \\ County : Test County \\ "
                                      "District : Test SELPA"));
    ASSERT_EQ(o.rows.size(), 2u);
    // The data report shows the rate as stored, 1000; the 100 of COLA enters only the
    // entitlement's CYSDCrate of 1100.
    EXPECT_DOUBLE_EQ(num(o.value(0, "SDCrate")), 1000);
    EXPECT_TRUE(o.texts.contains(QStringLiteral("Birch Elementary")));
    EXPECT_TRUE(o.faults.isEmpty()) << o.faults.join('\n').toStdString();
    EXPECT_EQ(certificateCaption(255), QStringLiteral("Certificate Number: 000000FF"));
}

TEST_F(InfantFundingPrintTest, SummaryListsKeepOneLinePerRowInTheirColumns) {
    // Calls the list builder on a recordset made in memory, so values that the seed does not hold,
    // such as short codes, a null total and cents, can be tried without a database row.
    auto rows = db::Recordset::fabricate({{"Au_County", 3}, {"school_district_id", 3}, {"SchoolDistrictName", 202},
                                          {"C17", 5}});
    // County 1 and district 1234 are shorter than their columns and must be padded with zeros to
    // 01 and 01234.
    rows->appendRow({Variant(1), Variant(1234), Variant(QStringLiteral("Cedar")), Variant(1234567.4)});
    // A district without a total still takes a line in all three lists. Its amount is an empty
    // line; leaving the line out would put the next district's money beside this name.
    rows->appendRow({Variant(98), Variant(98102), Variant(QStringLiteral("No Total")), Variant::null()});
    rows->appendRow({Variant(98), Variant(98103), Variant(QStringLiteral("Dogwood")), Variant(241662.37)});
    rows->appendRow({Variant(98), Variant(98104), Variant(QStringLiteral("Elm")), Variant(21450)});
    const InfantSummaryLists l = infantSummaryLists(*rows);
    EXPECT_EQ(l.list1, QStringLiteral("01     01234     Cedar\r\n98     98102     No Total\r\n98     98103     Dogwood\r\n"
                                      "98     98104     Elm\r\n"));
    // Amounts of money print as every other printout prints them: cents, both of them, where they hold any.
    EXPECT_EQ(l.list2, QStringLiteral("1,234,567.40\r\n\r\n241,662.37\r\n21,450\r\n"));
    EXPECT_EQ(l.list3, QStringLiteral("$\r\n$\r\n$\r\n$\r\n"));
    // The number of rows taken, including the one without a total.
    EXPECT_EQ(l.lines, 4);
}

TEST_F(InfantFundingPrintTest, MoneyPrintsItsCentsInTwos) {
    // The rates of the allocation data, the entitlement's dollar lines and
    // their summary total.
    const struct { const char* layout; const char* section; const char* control; } boxes[] = {
        {"rptInfantFundingAllocationData", "Section3", "txtSDCrate"},
        {"rptInfantFundingAllocation", "Section6", "Function1"},
        {"rptInfantFundingAllocation", nullptr, "txtC17"},
    };
    // Asks the layouts how they would print given amounts, without running a report. Cents come in
    // twos or not at all: 21450.5 prints as 21,450.50, but 21450 as 21,450.
    for (const auto& b : boxes) {
        SCOPED_TRACE(b.control);
        std::unique_ptr<FormReport> rpt = makeReportLayout(QString::fromLatin1(b.layout));
        ASSERT_NE(rpt, nullptr);
        // With a section given, the control is looked up inside that section; without one, by its
        // name in the whole layout.
        const report::Control* c = b.section ? rpt->control(QString::fromLatin1(b.section), QString::fromLatin1(b.control))
                                             : rpt->control(QString::fromLatin1(b.control));
        ASSERT_NE(c, nullptr);
        EXPECT_EQ(rpt->layout().printedText(*c, Variant(21450.5)), QStringLiteral("21,450.50"));
        EXPECT_EQ(rpt->layout().printedText(*c, Variant(241662.37)), QStringLiteral("241,662.37"));
        EXPECT_EQ(rpt->layout().printedText(*c, Variant(21450.0)), QStringLiteral("21,450"));
    }
}

// ---- Direct print and the empty cases ---------------------------------------------------------

TEST_F(InfantFundingPrintTest, DirectPrintLogsEachPrintoutAsTheReportLoopReadsIt) {
    // One run of all four printouts: the district to print, what to store as its justification
    // first, the log pieces expected and the number of reports that must reach the printer.
    struct Case {
        int district;
        const char* justification;   // null: keep the seeded text
        const char* log;
        int printed;
    };
    // The log pieces stand in the order allocation data, entitlement, transfers, justification.
    // The entitlement's line starts with two tabs. The justification ends its line with a line
    // break when its row exists, even when the text is blank, but not when the district has no row
    // at all.
    const Case cases[] = {
        {kSelpa, nullptr,
         "\t - Number of Record(s) Printed = 2|\t\t - Number of Record(s) Printed = 2|"
         "\t - Number of Record(s) Printed = 3|\t - Number of Record(s) Printed = 1\r\n",
         4},
        {kSelpa, "   ",
         "\t - Number of Record(s) Printed = 2|\t\t - Number of Record(s) Printed = 2|"
         "\t - Number of Record(s) Printed = 3|\t - No Records to Print\r\n",
         3},
        {98302, nullptr, "\t - No Records to Print|\t - No Records to Print|\t - No Records to Print|"
                         "\t - No Records to Print", 0},
    };
    for (const Case& c : cases) {
        // The cases share one database, so the blank text of the second case is still there in the
        // third; that one prints district 98302, which has no rows, and is not affected.
        if (c.justification) justification(kYear, QString::fromLatin1(c.justification));
        out.clear();
        MsgBoxScript::clear();
        QStringList log;
        for (const reports::InfantReport& r : reports::infantReports()) {
            // Cleared before each report so that every entry of log is the text of one printout
            // alone.
            PrintLogText.clear();
            printInfantFundingReport(args(r.name, true, c.district));
            log << PrintLogText;
        }
        // Joined with a bar so that a piece written by the wrong printout shows up as a
        // difference.
        EXPECT_EQ(log.join('|'), QString::fromLatin1(c.log)) << c.district;
        EXPECT_EQ(static_cast<int>(out.size()), c.printed);
        for (const Output& o : out) EXPECT_TRUE(o.printed);
        // A direct print tells its result in the log only, also when there was nothing to print; a
        // message box would stop a run over many districts.
        EXPECT_TRUE(boxes().isEmpty()) << boxes().join('|').toStdString();
    }
}

TEST_F(InfantFundingPrintTest, PreviewOfNothingSaysSoAndShowsNothing) {
    // Pairs a print routine with the district that leaves it without records. The justification
    // uses kSelpa itself, since its emptiness comes from a blank text and not from a missing row.
    struct Case {
        void (*routine)(InfantFundingArgs);
        int district;
    };
    // Two blanks count as no text, although the row exists.
    justification(kYear, QStringLiteral("  "));
    for (const Case& c : {Case{&PrintInfantFundingAllocation, 98302}, Case{&PrintInfantFundingAllocationData, 98302},
                          Case{&PrintInfantFundingTransfer, 98302}, Case{&PrintInfantFundingJustification, kSelpa}}) {
        MsgBoxScript::clear();
        c.routine(args("", false, c.district));
        EXPECT_EQ(boxes(), QStringList{QStringLiteral("No records to print")});
    }
    // Checked after the loop, so it holds for all four routines. The log stays empty too, because
    // a preview reports by message box.
    EXPECT_TRUE(out.empty());
    EXPECT_TRUE(PrintLogText.isEmpty());
}

TEST_F(InfantFundingPrintTest, JustificationOfTheFiscalYearOnlyAndANullTextPrintsEmpty) {
    PrintInfantFundingJustification(args(""));
    ASSERT_EQ(out.size(), 1u);
    ASSERT_EQ(out[0].rows.size(), 1u);   // not last year's text
    EXPECT_TRUE(out[0].texts.contains(QStringLiteral("Units moved to Alder for its new class.")));
    EXPECT_FALSE(out[0].texts.contains(QStringLiteral("Last year's reasons.")));
    EXPECT_EQ(out[0].caption["lblformname"], QStringLiteral("SELPA District Infant Funding Ages 0-2 Program Report"));
    EXPECT_TRUE(out[0].faults.isEmpty()) << out[0].faults.join('\n').toStdString();

    // Null and blank differ: a row with a null text is printed as an empty page with one record
    // logged, whereas a text of blanks is refused as nothing to print.
    justification(kYear, Variant::null());
    PrintLogText.clear();
    PrintInfantFundingJustification(args("", true));
    // The preview above is the first entry, so the direct print is the second.
    ASSERT_EQ(out.size(), 2u);
    EXPECT_EQ(PrintLogText, QStringLiteral("\t - Number of Record(s) Printed = 1\r\n"));
}

TEST_F(InfantFundingPrintTest, AJustificationLongerThanAPageGoesOnOverTheNextPage) {
    // 150 short lines are more than one page can hold, and their numbers make a lost, repeated or
    // misplaced line visible.
    QStringList lines;
    for (int i = 1; i <= 150; ++i) lines << QStringLiteral("Reason %1 for the units.").arg(i);
    const QString text = lines.join(QStringLiteral("\r\n"));
    justification(kYear, text);
    PrintInfantFundingJustification(args(""));
    ASSERT_EQ(out.size(), 1u);
    const Output& o = out[0];
    // Every line once and in order, a piece on each page under its page
    // header: the pieces put together are the text.
    const std::vector<report::DrawnText> pieces = drawnBy(o, "txtJustification");
    // With a single piece the text would not have been split and the checks below would prove
    // nothing.
    ASSERT_GE(pieces.size(), 2u);
    EXPECT_EQ(o.pages, static_cast<int>(pieces.size()));
    QString joined;
    for (size_t i = 0; i < pieces.size(); ++i) {
        EXPECT_EQ(pieces[i].page, static_cast<int>(i) + 1);
        joined += pieces[i].text;
    }
    // The line breaks at the page ends are part of the comparison, so a split may neither drop nor
    // add one.
    EXPECT_EQ(joined, text);
    // The form's name is drawn once on each page, which shows that the heading is repeated above
    // every piece.
    EXPECT_EQ(o.texts.count(QStringLiteral("SELPA District Infant Funding Ages 0-2 Program Report")), o.pages);
    EXPECT_TRUE(o.faults.isEmpty()) << o.faults.join('\n').toStdString();
}

TEST_F(InfantFundingPrintTest, TheSummaryOfSixtyDistrictsPrintsEveryDistrict) {
    moreDistricts(60);
    PrintInfantFundingAllocation(args(""));
    ASSERT_EQ(out.size(), 1u);
    const Output& o = out[0];
    ASSERT_EQ(o.rows.size(), 60u);
    // The three lists hold the same lines on each page, and every district once.
    const std::vector<report::DrawnText> names = drawnBy(o, "lblList1"), totals = drawnBy(o, "lblList2"),
                                         dollars = drawnBy(o, "lblList3");
    // The lists have to run over a page end for this test to mean anything; the two checks after
    // it make sure that the other lists were split into as many pieces.
    ASSERT_GE(names.size(), 2u);
    ASSERT_EQ(totals.size(), names.size());
    ASSERT_EQ(dollars.size(), names.size());
    QString list;
    for (size_t i = 0; i < names.size(); ++i) {
        EXPECT_EQ(names[i].page, totals[i].page);
        // Each page must carry equally many lines of names, totals and dollar signs. If one list
        // broke a line earlier, every amount on the next page would stand beside the wrong
        // district.
        EXPECT_EQ(names[i].text.count(QLatin1Char('\n')), totals[i].text.count(QLatin1Char('\n'))) << i;
        EXPECT_EQ(names[i].text.count(QLatin1Char('\n')), dollars[i].text.count(QLatin1Char('\n'))) << i;
        EXPECT_DOUBLE_EQ(names[i].rect.top(), totals[i].rect.top()) << i;
        list += names[i].text;
    }
    // The pieces joined give back the caption that the report had set, so nothing was cut off at a
    // page end.
    EXPECT_EQ(list, o.caption["lbllist1"]);
    // The line break is part of the search text: without it "District 3" would also be found in
    // "District 30" to "District 39". The names come from the start, middle and end of the list.
    for (const char* name : {"Alder Union", "Birch Elementary", "District 3", "District 45", "District 46", "District 60"})
        EXPECT_EQ(list.count(QLatin1String(name) + QStringLiteral("\r\n")), 1) << name;
    // The total after the lists, on the last page.
    const std::vector<report::DrawnText> total = drawnBy(o, "Label178");
    // The label of the total is drawn once, not again under each page's part of the lists.
    ASSERT_EQ(total.size(), 1u);
    EXPECT_EQ(total[0].page, o.pages);
    EXPECT_EQ(names.back().page, o.pages);
    // Below the end of the last piece's start, on the same page, so the total follows the lists
    // and does not sit at a fixed place among them.
    EXPECT_GT(total[0].rect.top(), names.back().rect.top());
    EXPECT_TRUE(o.faults.isEmpty()) << o.faults.join('\n').toStdString();
}

TEST_F(InfantFundingPrintTest, TheUnitsOfSixtyDistrictsPrintClearOfEachOtherAndOfThePageFooter) {
    // The overlap itself is found by printoutLayoutFaults(), whose result keep() stored in faults;
    // the page count only makes sure that the rows reached a page end.
    moreDistricts(60);
    PrintInfantFundingAllocationData(args(""));
    ASSERT_EQ(out.size(), 1u);
    const Output& o = out[0];
    EXPECT_EQ(o.layout, QStringLiteral("rptInfantFundingAllocationData"));
    EXPECT_EQ(o.rows.size(), 60u);
    EXPECT_GT(o.pages, 1);
    EXPECT_TRUE(o.faults.isEmpty()) << o.faults.join('\n').toStdString();
}

// ---- Transfers ------------------------------------------------------------------------------

TEST_F(InfantFundingPrintTest, TransfersInFirstEachOnItsPageWithTheDirectionsCaptions) {
    PrintInfantFundingTransfer(args(""));
    ASSERT_EQ(out.size(), 1u);
    const Output& o = out[0];
    EXPECT_EQ(o.caption["lblformname"], QStringLiteral("Units Transfered"));
    ASSERT_EQ(o.rows.size(), 3u);
    // Incoming transfers (type 1) by district, then the outgoing one, which is the reverse of how
    // seed() inserted them. The captions belong to each row, since one run can hold both
    // directions.
    const char* expected[][3] = {{"Sending SELPA AU", "Transfering in SELPA District", "98101"},
                                 {"Sending SELPA AU", "Transfering in SELPA District", "98102"},
                                 {"Receiving SELPA AU", "Transfering out SELPA District", "98101"}};
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(o.value(i, "SELPACaption").toString(), QString::fromLatin1(expected[i][0])) << i;
        EXPECT_EQ(o.value(i, "DISTRICTCaption").toString(), QString::fromLatin1(expected[i][1])) << i;
        EXPECT_EQ(vb::strOrEmpty(o.value(i, "SelpaDist")), QString::fromLatin1(expected[i][2])) << i;
    }
    // One page for each of the three transfers, although two of them concern the same district.
    EXPECT_EQ(o.pages, 3);
    // The layout's own captions name both directions at once and are for blank forms; with data
    // they are hidden and the row's captions are drawn.
    EXPECT_FALSE(o.visible["lblselpacaption"]);
    // The 1.5 units of the outgoing transfer, printed with two decimals.
    EXPECT_TRUE(o.texts.contains(QStringLiteral("1.50")));
    EXPECT_TRUE(o.faults.isEmpty()) << o.faults.join('\n').toStdString();
}

// ---- Blank runs ------------------------------------------------------------------------------

TEST_F(InfantFundingPrintTest, BlankRunsPrintOneEmptyRowUnderTheHeadingAsked) {
    // With heading 0 the captions are empty forms to fill in, with heading 1 they are taken from
    // the arguments. Everything else must come out the same both times.
    for (int heading : {0, 1}) {
        out.clear();
        QStringList log;
        for (const reports::InfantReport& r : reports::infantReports()) {
            InfantFundingArgs a = args(r.name, true);
            // The arguments still name the seeded SELPA, which has data, so a single empty row
            // shows that the blank flag wins over the stored records.
            a.blank = true;
            a.heading = heading;
            PrintLogText.clear();
            printInfantFundingReport(a);
            log << PrintLogText;
        }
        EXPECT_EQ(log.join('|'), QStringLiteral("\t - Number of Record(s) Printed = 1|\t\t - Number of Record(s) Printed = 1|"
                                                "\t - Number of Record(s) Printed = 1|"
                                                "\t - Number of Record(s) Printed = 1\r\n"));
        ASSERT_EQ(out.size(), 4u);
        for (const Output& o : out) {
            SCOPED_TRACE(o.layout.toStdString() + " heading " + std::to_string(heading));
            ASSERT_EQ(o.rows.size(), 1u);
            // No certificate number under either heading, though the status row of this SELPA
            // holds one.
            EXPECT_EQ(o.caption["lblcertkey"], QString());
            if (heading == 0) {
                // The label is followed by eight no-break spaces, character A0, which an ordinary
                // space in the expected text would not match.
                EXPECT_EQ(o.caption["lblfiscalyear"], QStringLiteral("Fiscal Year:") + QString(8, QChar(0xA0)));
                EXPECT_EQ(o.caption["lblperiod"], QString());
                EXPECT_EQ(o.caption["lblcountyname"], QStringLiteral("County:"));
                EXPECT_EQ(o.caption["lbldistrictname"], QStringLiteral("District:"));
                EXPECT_EQ(o.caption["lbldistrictid"], QString());
            } else {
                EXPECT_EQ(o.caption["lbldistrictname"], QStringLiteral("District: Test SELPA"));
                EXPECT_EQ(o.caption["lblperiod"], QStringLiteral("P-2"));
            }
            EXPECT_TRUE(o.faults.isEmpty()) << o.faults.join('\n').toStdString();
        }
        // The second report of the loop, after the allocation data; the transfers follow at index
        // 2.
        const Output& entitlement = out[1];
        // In a blank run the total's label and its box go to a fixed place, 11500 twips down,
        // since no list stands above them to follow.
        EXPECT_EQ(entitlement.top["label178"], 11500);
        EXPECT_EQ(entitlement.top["label210"], 11500);
        // The reverse of a run with data: the frame of the lists is hidden and the ruled entry
        // lines are shown for writing by hand.
        EXPECT_FALSE(entitlement.visible["shape9"]);
        EXPECT_TRUE(entitlement.visible["extra1"]);
        EXPECT_TRUE(entitlement.visible["extra60"]);
        EXPECT_EQ(entitlement.caption["lbllist1"], QString());
        // Three pages for the one empty row and the summary page.
        EXPECT_EQ(entitlement.pages, 4);
        const Output& transfer = out[2];
        EXPECT_TRUE(transfer.visible["lblselpacaption"]);
        EXPECT_TRUE(transfer.visible["lbldistrictcaption"]);
        EXPECT_TRUE(transfer.texts.contains(QStringLiteral("Sending / Receiving SELPA AU")));
        EXPECT_TRUE(transfer.texts.contains(QStringLiteral("Transfering in / Transfering out SELPA District")));
    }
}

// ---- Output, failure ----------------------------------------------------------------------------

TEST_F(InfantFundingPrintTest, PrintsPortraitToThePrinterAndLeavesItsOrientationAsItWas) {
    // Takes out the capturing callbacks so that the report goes the whole way to the printer; out
    // stays empty in this test.
    printing::setReportOutput({});
    QPrinter printer(QPrinter::HighResolution);
    // Writing to a PDF file lets the pages be looked at without a device.
    printer.setOutputFormat(QPrinter::PdfFormat);
    const QString pdf = dir.path() + QStringLiteral("/printer.pdf");
    printer.setOutputFileName(pdf);
    printer.setPageSize(QPageSize(QPageSize::Letter));
    // Set against the report's portrait on purpose, so that both the switch for the print and the
    // return afterwards can be seen.
    printer.setPageOrientation(QPageLayout::Landscape);
    // The provider refers to the printer of this test body, so it must not be used after the test;
    // TearDown removes it.
    report::setProgramPrinterProvider([&] { return &printer; });
    PrintInfantFundingAllocation(args("", true));
    EXPECT_EQ(PrintLogText, QStringLiteral("\t\t - Number of Record(s) Printed = 2"));
    // The caller's printer has its landscape setting back once the print is done.
    EXPECT_EQ(printer.pageLayout().orientation(), QPageLayout::Landscape);
    QFile f(pdf);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();
    // The first page box in the raw PDF tells how the page was really written. Letter is 8.5
    // inches wide, 8.5 * 72 = 612 points, so a width of 612 means portrait; landscape would begin
    // with 792.
    const qsizetype at = bytes.indexOf("/MediaBox");
    ASSERT_GE(at, 0);
    EXPECT_TRUE(bytes.mid(at, 40).startsWith("/MediaBox [0 0 612")) << bytes.mid(at, 40).toStdString();
}

TEST_F(InfantFundingPrintTest, AFailureIsReportedAndPrintsNothing) {
    // With the table of the COLA amounts gone under another name, the entitlement's query fails
    // inside the print routine.
    exec(QStringLiteral("ALTER TABLE Param RENAME TO ParamAway"));
    // The answer has to be waiting before the call, because the error box asks for it while the
    // routine runs.
    MsgBoxScript::push(Answer::Ignore);
    PrintInfantFundingAllocation(args("", true));
    EXPECT_TRUE(out.empty());
    ASSERT_EQ(MsgBoxScript::shown().size(), 1u);
    // The box names the routine in which the error came up.
    EXPECT_TRUE(MsgBoxScript::shown()[0].text.contains(QStringLiteral("PrintInfantFundingAllocation")))
        << MsgBoxScript::shown()[0].text.toStdString();
    // In a direct print the failure also goes to the log, after the box has been answered.
    EXPECT_TRUE(PrintLogText.startsWith(QStringLiteral("\t - Print failed: "))) << PrintLogText.toStdString();
    exec(QStringLiteral("ALTER TABLE ParamAway RENAME TO Param"));
}

// ---- The print choice --------------------------------------------------------------------------

TEST_F(InfantFundingPrintTest, PrintChoiceViewsTheChosenPrintoutWithItsValues) {
    frmInfantFundingPrintChoice d;
    // The setters take the same values that args() uses, so each printout is found under the same
    // keys and shows the same certificate number.
    d.setmDistId(kSelpa);
    d.setmCountID(kCounty);
    d.setmrptYEAR(kYear);
    d.setmrptPERIOD(kPeriod);
    d.setmFiscalYearText(QStringLiteral("Fiscal Year:  2009-10"));
    d.setmPeriodText(QStringLiteral("P-2"));
    d.setmCountyName(QStringLiteral("County : Test County"));
    d.setmDistrictName(QStringLiteral("District : Test SELPA"));
    d.setmschlid(0);
    d.setmFormNumber(102);
    d.show();
    // View without a chosen option asks for one and prints nothing.
    d.cmdView->click();
    EXPECT_EQ(boxes(), QStringList{QStringLiteral("Please select report type")});
    EXPECT_TRUE(out.empty());
    const std::pair<QRadioButton*, const char*> options[] = {{d.optAllocationData, "rptInfantFundingAllocationData"},
                                                             {d.optAllocation, "rptInfantFundingAllocation"},
                                                             {d.optTransfer, "rptInfantFundingTransfer"},
                                                             {d.optJustification, "rptInfantFundingJustification"}};
    for (const auto& [option, layout] : options) {
        option->click();
        // The key goes to the dialog and not to the button, which shows that Return starts the
        // view whichever option was clicked last.
        QTest::keyClick(&d, Qt::Key_Return);   // the default button
        ASSERT_FALSE(out.empty());
        EXPECT_EQ(out.back().layout, QString::fromLatin1(layout));
        EXPECT_FALSE(out.back().printed);
        EXPECT_EQ(out.back().caption["lblcertkey"], QStringLiteral("Certificate Number: 00001A2B"));
    }
    // One report for each of the four options; the first click without an option added none.
    EXPECT_EQ(out.size(), 4u);
    // Viewing does not close the dialog, so the next printout can be chosen from it.
    EXPECT_TRUE(d.isVisible());
    EXPECT_TRUE(PrintLogText.isEmpty());
}

TEST_F(InfantFundingPrintTest, WindowPrintOffersTheChoiceForItsSelpaUnlessAChangeIsUnsaved) {
    // The window takes its LEA, form and period from these globals, so they are filled in before
    // it is made. The names are given plain here, and the expected title shows that the window
    // puts "County : " and "District : " in front and turns "FY 2009-10" into "Fiscal Year:
    // 2009-10".
    clsGlobalParam& g = gParam();
    g.CountyID = kCounty;
    g.DistrictID = kSelpa;
    g.SchoolId = 0;
    g.ReportPeriod = kPeriod;
    g.UserGroup = 5;
    g.CountyName = QStringLiteral("Test County");
    g.DistrictName = QStringLiteral("Test SELPA");
    g.DistrictType = QStringLiteral("SELPA");
    g.formname = QStringLiteral("INFANTFUNDING");
    g.FormNo = 102;
    g.FormDisplayName = QStringLiteral("Infant Funding");
    g.FiscalYearText = QStringLiteral("FY 2009-10");
    g.PeriodText = QStringLiteral("P-2");
    int dialogs = 0;
    // The hook plays the user in the dialog: it picks the entitlement, views it and closes. The
    // counter tells afterwards whether the dialog came up at all.
    frmInfantFundingPrintChoice::setHeadlessHook([&](frmInfantFundingPrintChoice& d) {
        ++dialogs;
        EXPECT_EQ(d.windowTitle(), QStringLiteral("Infant Funding Report selection"));
        d.optAllocation->click();
        d.cmdView->click();
        d.cmdClose->click();
    });
    frmInfantFunding w;
    w.show();
    QApplication::processEvents();
    // Drops any box that opening the window may have shown, so boxes() holds only what printing
    // brings.
    MsgBoxScript::clear();
    QAction* print = w.action(QStringLiteral("mnuFile_Print"));
    ASSERT_NE(print, nullptr);
    print->trigger();
    EXPECT_EQ(dialogs, 1);
    ASSERT_EQ(out.size(), 1u) << boxes().join('|').toStdString();
    EXPECT_EQ(out[0].layout, QStringLiteral("rptInfantFundingAllocation"));
    EXPECT_EQ(out[0].title, QStringLiteral("Infant Funding \\ Fiscal Year:  2009-10 \\ P-2 \\ County : Test County \\ "
                                           "District : Test SELPA"));
    EXPECT_EQ(out[0].caption["lblcertkey"], QStringLiteral("Certificate Number: 00001A2B"));

    // An unsaved change: no dialog.
    auto* box = qobject_cast<ui::NumericBox*>(w.ctlInfantFunding_11->box(QStringLiteral("InDTSCert")));
    ASSERT_NE(box, nullptr);
    // Typed with focus and key clicks like a user's entry, over the selected old value, so that
    // the window notices the change and becomes dirty.
    box->setFocus();
    box->selectAll();
    QTest::keyClicks(box, QStringLiteral("3"));
    ASSERT_TRUE(w.bDirty());
    MsgBoxScript::clear();
    print->trigger();
    // Still 1 from the first print: the unsaved change is refused with a message before the dialog
    // is made.
    EXPECT_EQ(dialogs, 1);
    EXPECT_EQ(boxes(), QStringList{QStringLiteral("Current record not saved and cannot be printed")});
    // Closing a window with unsaved changes asks a question, so the answer is queued before
    // close().
    MsgBoxScript::push(Answer::No);   // leave without saving
    w.close();
}

}  // namespace
