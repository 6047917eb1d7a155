// The revenue reports over the demo county: the worksheets are computed by the
// revenue-limit and AB 602 batches (the worksheets no batch computes get a
// small fixture row), then every layout is printed to PDF and read back: its
// captions, line labels and formatted values against the stored rows, the
// header and footer texts, and the per-report adjustments. The window's lists,
// checks, run order and log are driven through the window itself.

#include "ReportLayoutCheck.h"
#include "RevenueBatches.h"
#include "TestSupport.h"

#include "batch/AB602Batch.h"
#include "foundation/PeriodName.h"
#include "batch/RevenueLimitBatch.h"
#include "calculation_server/clsCalculate.h"
#include "foundation/Globals.h"
#include "foundation/clsGlobalParam.h"
#include "foundation/clsMyAdoUtils.h"
#include "foundation/frmStatus.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/files/CheckedFile.h"
#include "platform/report/Report.h"
#include "platform/runtime/HeldDisplay.h"
#include "platform/ui/MsgBox.h"
#include "printing/PrintDriver.h"
#include "revenue_reports/WorksheetLayouts.h"
#include "revenue_reports/frmRevReport.h"
#include "revenue_reports/mPrintRevReport.h"
#include "revenue_reports/rptWorksheet.h"

#include <QFile>
#include <QPrinter>
#include <QRegularExpression>
#include <QFileInfo>
#include <QLabel>
#include <QListWidget>
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <optional>

using namespace pd;
using namespace pd::test;
using revreport::WorksheetLayoutDecl;
using revreport::WorksheetLineDecl;

namespace {

// The batches, the fixture rows and the lookups share this year, period and county, so a row
// stored under one set of keys is the row a report finds. The four ids are the LEAs the tests
// print for: the county office, one district and the SELPA's own LEA.
constexpr int kYear = 2002, kPeriod = 1, kCounty = 99, kCountyOffice = 10991, kMaple = 99201, kSelpa = 99301;

// One report as it reached the output.
struct Printed {
    QString layout, title;
    bool preview = false;
    // The page count is whatever the PDF render returned.
    int pages = 0;
    QStringList texts;
    std::vector<report::DrawnText> drawn;
    QStringList layoutFaults;   // texts printed cut off or over one another
    // Gives the first drawn text of a control, whatever the case of the name, so on a report with
    // one block per school it answers for the first block alone. The marker returned when nothing
    // matches keeps a control that was not drawn apart from one drawn with an empty text.
    QString text(const QString& control) const {
        for (const report::DrawnText& d : drawn)
            if (d.control.compare(control, Qt::CaseInsensitive) == 0) return d.text;
        return QStringLiteral("<not drawn>");
    }
};

// Usable only between createGlobalAdoUtil in the suite's set-up and destroyGlobalAdoUtil in its
// tear-down, since the connection belongs to that global object.
db::Connection& db() { return gAdoUtil().Conn(); }

// A fixture row of a worksheet no batch computes: the keys, and every other
// column a value of its type (numbers differ from column to column; one is
// negative so the parentheses show).
void insertRow(const QString& table, int district, int school, const QString& extraColumn = QString(),
               const Variant& extraValue = Variant()) {
    // The columns come from the table's own definition, so a column added to the schema gets a
    // value here without a change. The table name is spliced into the SQL because an identifier
    // cannot be bound as a parameter.
    db::Recordset cols;
    cols.open(QStringLiteral("pragma table_info(%1)").arg(table), db());
    QStringList names, marks;
    db::Params values;
    // Counts only the columns that get a generated value. Keys, the extra column and dates do not
    // advance it, so the numbers follow the column order with those left out.
    int i = 0;
    for (cols.moveFirst(); !cols.EOF(); cols.moveNext()) {
        const QString name = cols.value("name").toString();
        const QString type = cols.value("type").toString().toUpper();
        const QString upper = name.toUpper();
        Variant v;
        // The keys are tested first, then the caller's extra column, and the type last. That order
        // lets a given value win over the generated one its type would get, and keeps the row
        // findable by its keys.
        if (upper == "FISCAL_YEAR") v = Variant(kYear);
        else if (upper == "PERIOD_ID") v = Variant(kPeriod);
        else if (upper == "COUNTY_ID" || upper == "AU_COUNTY") v = Variant(kCounty);
        else if (upper == "SCHOOL_DISTRICT_ID") v = Variant(district);
        else if (upper == "SCHOOL_ID") v = Variant(school);
        else if (upper == "CERT_KEY") v = Variant(std::int32_t(0x1A2B3C));
        else if (!extraColumn.isEmpty() && upper == extraColumn.toUpper()) v = extraValue;
        else if (type.contains("TEXT") || type.contains("CHAR")) {
            // As long as the column takes ("TEXT(3)" three characters).
            const QRegularExpressionMatch size = QRegularExpression(QStringLiteral("\\((\\d+)\\)")).match(type);
            // The right end of the text is kept because the number that tells columns apart stands
            // there: for the twelfth generated value "Name 12", a TEXT(3) column holds " 12".
            const QString text = QStringLiteral("Name %1").arg(++i);
            v = Variant(size.hasMatch() ? text.right(size.captured(1).toInt()) : text);
        }
        else if (type.contains("DATE")) continue;
        else if (type.contains("LONG") || type.contains("INT")) v = Variant(std::int32_t(1000 * ++i));
        else {
            // The counter moves before the sign is chosen, so the third value is -(3000 + 0.75) =
            // -3000.75 and the fourth is 4001. The sign turns negative again at the tenth,
            // whenever the remainder by 7 is 3.
            ++i;
            v = Variant((i % 7 == 3 ? -1.0 : 1.0) * (1000.0 * i + 0.25 * i));
        }
        // Names, marks and values grow together, one entry each per column, so the bound values
        // line up with the column list. A date column has left the loop body by now and is absent
        // from all three, which leaves it to the table's default.
        names << name;
        marks << "?";
        values.push_back(v);
    }
    db().execute(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)").arg(table, names.join(','), marks.join(',')),
                 values);
}

// The worksheet table and the LEA a layout is printed for.
struct Target {
    // The defaults suit most worksheets: the row of the district itself, whose school id is 0. A
    // test overrides only what its report needs.
    QString program, key, title;
    int district = kMaple, school = 0;
};

// Works out from a layout's declaration which table, program and LEA it has to be printed with, so
// that the loops over all layouts find the rows the suite's set-up stored.
Target targetOf(const WorksheetLayoutDecl& d) {
    Target t;
    t.key = QString::fromLatin1(d.key);
    t.program = QString::fromLatin1(d.program);
    t.title = QStringLiteral("Title of ") + QString::fromLatin1(d.layout);
    const QString layout = QString::fromLatin1(d.layout);
    // A layout declared without a table shares one with others, and the start of its name tells
    // which: rptSuppIns3 reads SuppIns and rptCtySuppIns2 reads CtySuppIns. Whatever matches no
    // prefix falls to GateProcess, so a new layout without a key needs its own branch unless it
    // prints that table.
    if (t.key.isEmpty()) {
        t.key = layout.startsWith("rptPers") ? "PersSfty"
                : layout.startsWith("rptSuppIns") ? "SuppIns"
                : layout.startsWith("rptCtySuppIns") ? "CtySuppIns"
                                                     : "GateProcess";
    }
    // Upper case makes the comparisons below independent of how a layout spells its key.
    const QString k = t.key.toUpper();
    if (k.startsWith("CTY") || k.startsWith("ROCPALL") || k == "SENPSLCIREPORT" ||
        k == "SENPSLCIESTIMATEREPORTSUMMARY2" || k == "WSCSBGCOE")
        t.district = kCountyOffice;
    if (k == "AB602") t.district = kSelpa;
    // Has to come after the county office rule: this key also starts with ROCPALL and was just
    // given the county office, while its fixture row is stored under the district.
    if (k == "ROCPALLSMALLSCHL") t.district = kMaple;
    return t;
}

// One database serves the whole suite, so what a test updates stays for the tests after it; tests
// set the columns they depend on themselves. A suite derived from this class runs the static
// set-up again and starts from a fresh folder.
class RevenueReportsTest : public ::testing::Test {
protected:
    // The order matters: the folder is filled before BasePath names it, and the global database
    // object must exist before db() is called for the batches and the fixture rows.
    static void SetUpTestSuite() {
        s_dir = std::make_unique<TempDir>();
        layOutProgramFolder(s_dir->path(), true);
        createGlobalParam();
        gParam().BasePath = s_dir->path();
        createGlobalAdoUtil();
        // The batches compute the demo county's worksheets.
        const auto [district, county] = runRevenueLimitBatches(db(), s_dir->path(), kPeriod);
        // A fatal failure leaves this function at once, so the fixture rows below are never
        // inserted next to half-computed worksheets.
        ASSERT_EQ(district, batch::RevenueLimitBatch::Outcome::Completed);
        ASSERT_EQ(county, batch::RevenueLimitBatch::Outcome::Completed);
        // The AB 602 batch takes its year, period and county from this context of its own and not
        // from gParam(), whose report keys are set only in SetUp.
        clsGlobalParam ctx;
        ctx.ReportYear = kYear;
        ctx.ReportPeriod = kPeriod;
        ctx.CountyID = kCounty;
        batch::AB602Batch ab602(db(), ctx);
        ab602.AB602Process("AB602", kCounty, kSelpa, 0,
                           {100, 20, 5, 1.5, 126.5, 1000, 2000, 300, 0.95, 1, 1, 1, 1, 1, 1, 0.5});

        // The worksheets no batch computes, and those the demo LEA has no input for.
        for (const char* t : {"GateProcess", "HighRiskYouthBP"})
            if (db().scalar(QStringLiteral("select count(*) from %1 where school_district_id = ?").arg(t),
                            {Variant(kMaple)}).toLong() == 0)
                insertRow(t, kMaple, 0);
        // These rows go in unconditionally, unlike the two tables above, which get one only where
        // no row exists for the district.
        for (const char* t : {"DistRevLt", "RevCalc", "RevLtAdj", "BAidGAdj", "OneTime"}) insertRow(t, kMaple, 0);
        // The higher school id is stored first on purpose of the check on rptWsCsBg, which expects
        // the blocks as 9900012, 9900013: the order of insertion alone would not give that.
        for (const char* t : {"BrlSdNses", "BrlSdNshs", "BrlSdNschs", "WsCsBg", "BlkFund", "CatBlkFund"}) {
            insertRow(t, kMaple, 9900013);
            insertRow(t, kMaple, 9900012);
        }
        // The charter school id here is not 0, which is why firstRow looks this table up without
        // the school key.
        insertRow("WsCsBgCoe", kCountyOffice, 9900021);
        insertRow("CtyRevLmt", kCountyOffice, 0);
        insertRow("RocpAll", kCountyOffice, 0);
        insertRow("RocpAllSmall", kCountyOffice, 0);
        insertRow("RocpAllSmallSchl", kMaple, 9900013);
        // One row of each kind: type 1 reads as NPA and type 0 as NPS in the query of firstRow.
        // The higher district id goes in first, while the report is expected to list 99201 before
        // 99203.
        insertRow("SeNpsLciReport", 99203, 0, "NpsNpaTypeID", Variant(1));
        insertRow("SeNpsLciReport", kMaple, 0, "NpsNpaTypeID", Variant(0));
        // The region codes run against the order of insertion: 99030, 99020, 99010. The SELPA
        // summary is expected to start with the county office, whose code is the lowest.
        insertRow("SeNpsLciEstimateReport", 99203, 0, "SELPA_DISTRICTREGION", Variant(QStringLiteral("99030")));
        insertRow("SeNpsLciEstimateReport", kMaple, 0, "SELPA_DISTRICTREGION", Variant(QStringLiteral("99020")));
        insertRow("SeNpsLciEstimateReport", kCountyOffice, 0, "SELPA_DISTRICTREGION", Variant(QStringLiteral("99010")));
    }
    static void TearDownTestSuite() {
        // The reverse of the set-up: the owner of the connection goes before the folder that holds
        // its database file.
        destroyGlobalAdoUtil();
        destroyGlobalParam();
        s_dir.reset();
    }

    // Puts the global state back before each test, so a forecasting mode, mode title or logon
    // group set by one test does not reach the next. The database is not restored here.
    void SetUp() override {
        ui::MsgBoxScript::clear();
        clsGlobalParam& g = gParam();
        g.ReportYear = kYear;
        g.ReportPeriod = kPeriod;
        g.CountyID = kCounty;
        g.CountyName = "Demo County";
        g.DistrictID = kCountyOffice;
        g.SchoolId = 0;
        g.LogonUserGroup = g.UserGroup = 2;
        g.FiscalYearText = "FY 2002-03";
        g.PeriodText = "P-1";
        g.ReconciliationMode = g.ForecastingMode = 0;
        g.AuCountyId = 0;
        g.bSelpaAu = 0;
        ModeTitle.clear();
        gVersionText = "2.05";
        // The flag is read at each call and not copied, so a test can switch corrections on
        // between two prints.
        printServices().correctionPeriod = [this] { return corrections; };
        printed.clear();
        // Takes the place of the real output: each report is rendered to a PDF numbered by the
        // count so far, so N.pdf belongs to printed[N]. The render comes first, because the drawn
        // texts and layout faults read after it describe that render. Clearing the list restarts
        // the numbering, and later files replace earlier ones.
        setRevReportOutput([this](FormReport& rpt, bool preview) {
            Printed p;
            p.layout = rpt.Name;
            p.title = rpt.layout().title;
            p.preview = preview;
            p.pages = rpt.layout().renderToPdf(s_dir->file(QStringLiteral("%1.pdf").arg(printed.size())));
            p.texts = rpt.layout().drawnTexts();
            p.drawn = rpt.layout().lastRender();
            p.layoutFaults = printoutLayoutFaults(rpt.layout());
            printed.push_back(p);
        });
        gRevReportShown = false;
    }
    // With PD_KEEP_REPORTS naming a folder, the PDFs are copied there for a look by eye, as layout
    // name and index, such as rptAB602_0.pdf. This must happen while the list is intact, since the
    // index leads back to the file.
    void TearDown() override {
        if (!qEnvironmentVariableIsEmpty("PD_KEEP_REPORTS"))
            for (size_t i = 0; i < printed.size(); ++i)
                QFile::copy(s_dir->file(QStringLiteral("%1.pdf").arg(i)),
                            qEnvironmentVariable("PD_KEEP_REPORTS") + QStringLiteral("/%1_%2.pdf").arg(printed[i].layout).arg(i));
        // Both hooks hold a pointer to this fixture object, which is destroyed after the test, so
        // they have to be withdrawn here.
        setRevReportOutput({});
        printServices().correctionPeriod = {};
        ui::MsgBoxScript::clear();
    }

    // Fills in the constant arguments and returns the routine's status text, such as "Report
    // Printed", "No Records to Print" or an empty string for a key without a layout. The district
    // name stays "Maple Run" even when the target is the county office or the SELPA, which is what
    // some expected headers show.
    QString print(const Target& t, bool preview = false, const QString& districtName = "Maple Run") {
        return mPrintRevReport(kYear, kPeriod, kCounty, "Demo County", t.district, districtName, t.school, t.program,
                               t.title, t.key, preview, "FY 2002-03");
    }

    // Read by the hook set in SetUp; a new fixture object per test starts it at false again.
    bool corrections = false;
    std::vector<Printed> printed;
    // Static because the folder outlives the single tests; a pointer, so that tear-down can drop
    // it and the derived suite can create another.
    inline static std::unique_ptr<TempDir> s_dir;
};

// The first row the report printed, as stored.
std::unique_ptr<db::Recordset> firstRow(const Target& t) {
    // The recordset comes back unopened for the two estimate reports, so callers must ask isOpen()
    // before they count or read rows.
    auto rs = std::make_unique<db::Recordset>();
    const QString k = t.key.toUpper();
    if (k == "SENPSLCIESTIMATEREPORT" || k == "SENPSLCIESTIMATEREPORTSUMMARY2") return rs;
    // These tables hold rows per school, while the target carries school id 0. A filter on the
    // school would find nothing, so they are looked up by district alone.
    const bool districtOnly = QStringList{"BLKFUND", "CATBLKFUND", "WSCSBGCOE", "WSCSBG", "ROCPALLSMALLSCHL",
                                          "BRLSDNSCHS", "BRLSDNSES", "BRLSDNSHS"}
                                  .contains(k);
    // This report covers the whole county, so its lookup has no district key. The computed
    // NpsNpaTypeID1 makes the NPS or NPA text available under the name of a column.
    if (k == "SENPSLCIREPORT")
        rs->open(QStringLiteral("select iif(NpsNpaTypeID=0,'NPS','NPA') as NpsNpaTypeID1, * from SeNpsLciReport "
                                "where fiscal_year = ? and county_id = ? and period_id = ?"),
                 db(), {Variant(kYear), Variant(kCounty), Variant(kPeriod)});
    else if (districtOnly)
        rs->open(QStringLiteral("select * from %1 where fiscal_year = ? and county_id = ? and school_district_id = ? "
                                "and period_id = ?").arg(t.key),
                 db(), {Variant(kYear), Variant(kCounty), Variant(t.district), Variant(kPeriod)});
    else
        rs->open(QStringLiteral("select * from %1 where fiscal_year = ? and county_id = ? and school_district_id = ? "
                                "and school_id = ? and period_id = ?").arg(t.key),
                 db(), {Variant(kYear), Variant(kCounty), Variant(t.district), Variant(t.school), Variant(kPeriod)});
    return rs;
}

// Whether a value box of the printout shows what its row holds: a number
// reads back as the stored value (the decimals it holds printed, rates,
// factors and hours alike), except on a line whose caption says it is
// rounded, which prints as its mask rounds; any other value as Format gives it.
// The decimals a printed number shows ("1,250.50": 2).
int printedDecimals(const QString& text) {
    const qsizetype point = text.indexOf('.');
    if (point < 0) return 0;
    int n = 0;
    // Stops at the first character that is no digit, so the closing parenthesis of a negative
    // amount does not count: "(1,250.50)" gives 2.
    for (qsizetype i = point + 1; i < text.size() && text.at(i).isDigit(); ++i) ++n;
    return n;
}

// Whether the control printed v as its line shows it: a line that says it is
// rounded, or is declared to print its mask's decimals, as its mask rounds; money in cents (both of them, or none for a
// whole amount; more only where its mask shows more), no further than half a
// cent from what it holds; any other number all the decimals it holds.
bool printsAsHeld(const Printed& p, const QString& control, const Variant& v, const QString& mask,
                  const QString& caption, bool money, bool asMask) {
    // Matches "round to" and "rounded to" as whole words in either case. It is static so the
    // pattern is built once for the many calls.
    static const QRegularExpression rounded("\\bround(ed)? to\\b", QRegularExpression::CaseInsensitiveOption);
    // A value that formats to nothing has nothing to look for on the page, so the next line
    // accepts it without searching the printout.
    const QString formatted = vb::format(v, mask);
    if (formatted.isEmpty()) return true;
    // Only a true number with a mask is compared by value. Text, including digits stored as text,
    // and anything without a mask must match the formatted string exactly.
    const bool number = v.isNumeric() && !v.isString() && !mask.isEmpty();
    // The mask's decimals are found by formatting 1 with it: "#,##0.00" gives "1.00" and so 2,
    // "#,##0" gives 0.
    const int maskDecimals = printedDecimals(vb::format(Variant(1.0), mask));
    // A report with a block per school draws the same control several times, so every occurrence
    // is tried and one match is enough.
    for (const report::DrawnText& d : p.drawn) {
        if (d.control.compare(control, Qt::CaseInsensitive) != 0) continue;
        if (!number || asMask || rounded.match(caption).hasMatch()) {
            if (d.text == formatted) return true;
            continue;
        }
        double back = 0.0;
        if (!vb::shownNumber(d.text, &back)) continue;
        if (money) {
            const int shown = printedDecimals(d.text);
            // A mask of two or more decimals must print exactly that many. A mask with fewer may
            // print its own count or two: under "#,##0", both "1,250" and "1,250.50" pass, but
            // "1,250.5" does not.
            const bool cents = maskDecimals >= 2 ? shown == maskDecimals : shown == maskDecimals || shown == 2;
            // The allowance is half a unit of the last printed digit. For 37.485 printed as
            // "37.49" it is 0.005, just the difference, and the added 1e-9 absorbs the binary
            // error that would otherwise decide such a tie.
            if (cents && std::fabs(back - v.toDouble()) <= 0.5 * std::pow(10.0, -shown) + 1e-9) return true;
            continue;
        }
        // The allowance grows with the size of the number but never drops below 1e-10. A factor of
        // 12.8125 printed as "12.81" is off by 0.0025 and fails.
        if (std::fabs(back - v.toDouble()) <= 1e-10 * std::max(1.0, std::fabs(back))) return true;
    }
    return false;
}

TEST_F(RevenueReportsTest, EveryLayoutPrintsItsCaptionsLineLabelsAndStoredValues) {
    // The fixed count makes a new or dropped layout show up here. A new one also needs a stored
    // row and, where its keys differ, a rule in targetOf, because each layout must answer "Report
    // Printed" below.
    ASSERT_EQ(revreport::worksheetLayouts().size(), 45u);
    for (const WorksheetLayoutDecl& d : revreport::worksheetLayouts()) {
        SCOPED_TRACE(d.layout);
        const Target t = targetOf(d);
        // The count before printing is both the index of the new entry and the number in its PDF's
        // file name, used for the size check further down.
        const size_t before = printed.size();
        ASSERT_EQ(print(t), "Report Printed");
        ASSERT_EQ(printed.size(), before + 1);
        const Printed& p = printed.back();
        EXPECT_EQ(p.layout.toStdString(), d.layout);
        EXPECT_FALSE(p.preview);
        EXPECT_GE(p.pages, 1);
        EXPECT_GT(QFileInfo(s_dir->file(QStringLiteral("%1.pdf").arg(before))).size(), 1000);
        EXPECT_TRUE(p.layoutFaults.isEmpty()) << p.layoutFaults.join('\n').toStdString();
        std::unique_ptr<db::Recordset> row = firstRow(t);
        // Reports without a row from firstRow still have their captions, labels and dollar signs
        // checked; only the comparison of values is skipped.
        const bool haveRow = row->isOpen() && row->recordCount() > 0;
        if (haveRow) row->moveFirst();
        for (const revreport::WorksheetSectionDecl& s : d.sections) {
            for (const WorksheetLineDecl& line : s.lines) {
                const QString caption = QString::fromUtf8(line.caption);
                // Captions the printing routine replaces or hides are checked on their own.
                const bool replaced = line.captionName && (QByteArray(line.captionName).startsWith("LabelA") ||
                                                           QByteArray(line.captionName).startsWith("LabelB") ||
                                                           QByteArray(line.captionName).startsWith("Item") ||
                                                           QByteArray(line.captionName).startsWith("lblNote"));
                if (!caption.isEmpty() && !replaced) { EXPECT_TRUE(p.texts.contains(caption)) << caption.toStdString(); }
                if (*line.line) { EXPECT_TRUE(p.texts.contains(QString::fromUtf8(line.line))) << line.line; }
                if (line.amount.dollar) { EXPECT_TRUE(p.texts.contains("$")); }
                if (!haveRow || line.kind != WorksheetLineDecl::Kind::Value || line.hidden) continue;
                // Columns are parted by commas but formats by bars, because a mask such as
                // "#,##0.00" has a comma of its own.
                const QStringList columns = QString::fromLatin1(line.columns).split(',');
                const QStringList formats = QString::fromLatin1(line.formats).split('|');
                for (int i = 0; i < columns.size(); ++i) {
                    // A column the row lacks is passed over here; the test on distinct values
                    // reports it as a failure.
                    if (!row->hasField(columns[i])) continue;
                    // A declared control name counts only for a line with a single column.
                    // Otherwise each box is named after its column, with "txt" in front.
                    const QString control = line.valueName && columns.size() == 1 ? QString::fromLatin1(line.valueName)
                                                                                  : "txt" + columns[i];
                    // On a line of several columns only the last is the money amount. The ones
                    // before it are compared as plain numbers and must show all their decimals.
                    const bool money = line.amount.money && i + 1 == columns.size();
                    EXPECT_TRUE(printsAsHeld(p, control, row->value(columns[i]), formats.value(i), caption, money,
                                             line.amount.asMask))
                        << columns[i].toStdString() << " " << vb::strOrEmpty(row->value(columns[i])).toStdString()
                        << " in " << p.texts.join("|").toStdString();
                }
            }
        }
    }
}

// The value a printout prints level with a line label on the page (the first
// block that has the label), read off the page rather than by control name.
QString printedBesideLabel(const Printed& p, const QString& label) {
    // Pairs label and value by position: same page, starting to the right of the label, tops less
    // than one unit apart, and not the dollar sign, which can stand between them. A value bound to
    // the wrong box is caught this way even if its control name is right.
    for (const report::DrawnText& l : p.drawn) {
        // The control must be a line label too, since a value or caption could happen to carry the
        // same text.
        if (l.text != label || !l.control.startsWith(QLatin1String("lblLine"), Qt::CaseInsensitive)) continue;
        for (const report::DrawnText& v : p.drawn)
            if (v.page == l.page && v.rect.left() > l.rect.right() && std::fabs(v.rect.top() - l.rect.top()) < 1 &&
                !v.control.startsWith(QLatin1String("lblDollar"), Qt::CaseInsensitive))
                return v.text;
        // The first block with the label decides. Without a value beside it the result is empty,
        // and later blocks are not searched.
        return QString();
    }
    return QString();
}

// Every value line of every layout prints the column it names: each numeric
// column of the printed rows holds a value no other column holds (1,000 times
// its place, and a quarter), and the figure printed level with each line's
// label reads back as that column's value (a whole number where its caption
// says it is rounded to one). A line naming a column its rows do not have
// fails.
TEST_F(RevenueReportsTest, EveryLinePrintsTheDistinctValueOfItsColumnBesideItsLabel) {
    static const QRegularExpression whole("\\bround(ed)? to whole\\b", QRegularExpression::CaseInsensitiveOption);
    // Counts the figures really compared, for the lower bound at the end of the test.
    int lines = 0;
    for (const WorksheetLayoutDecl& d : revreport::worksheetLayouts()) {
        SCOPED_TRACE(d.layout);
        const Target t = targetOf(d);
        // Used to learn whether the table has a row and which columns it offers; the expected
        // figures come from the map filled below and not from this row.
        std::unique_ptr<db::Recordset> row = firstRow(t);
        if (!row->isOpen() || row->recordCount() == 0) continue;   // rows of a query of its own
        // Opened anew for each layout, so the figures given to one do not carry over to the next
        // layout on the same table, as the rptSuppIns ones share SuppIns.
        db::Transaction undone(db());   // the distinct values are never kept
        db::Recordset cols;
        cols.open(QStringLiteral("pragma table_info(%1)").arg(t.key), db());
        QHash<QString, double> distinct;   // upper-case column -> its value
        QStringList assign;
        db::Params values;
        for (cols.moveFirst(); !cols.EOF(); cols.moveNext()) {
            const QString name = cols.value("name").toString();
            const QString type = cols.value("type").toString().toUpper();
            const QString upper = name.toUpper();
            // The keys keep their values, since the report finds its rows by them, and so does the
            // NPS/NPA type, which decides between two texts. Text and date columns are left alone
            // because they cannot hold a distinct number.
            if (!(type.contains("DOUBLE") || type.contains("LONG") || type.contains("INT")) ||
                QStringList{"FISCAL_YEAR", "PERIOD_ID", "COUNTY_ID", "SCHOOL_DISTRICT_ID", "SCHOOL_ID", "CERT_KEY",
                            "AU_COUNTY", "NPSNPATYPEID"}
                    .contains(upper))
                continue;
            // Tells whether the column is of an integer type. Inside this loop the name hides the
            // caption pattern declared at the top of the test.
            const bool whole = !type.contains("DOUBLE");
            // The value follows the column's place among those filled: the first gives 1000.25 if
            // it is a DOUBLE, the third 3000 if it is a LONG. Quarters are exact in binary, which
            // allows the tight comparison below.
            const double v = 1000.0 * (distinct.size() + 1) + (whole ? 0 : 0.25);
            distinct.insert(upper, v);
            assign << name + " = ?";
            if (whole) values.emplace_back(static_cast<std::int32_t>(v));
            else values.emplace_back(v);
        }
        // There is no condition on purpose of the comparison: all rows of the table get the same
        // figures, so it does not matter which of them the first printed block shows.
        db().execute(QStringLiteral("UPDATE %1 SET %2").arg(t.key, assign.join(", ")), values);
        ASSERT_EQ(print(t), "Report Printed");
        const Printed& p = printed.back();
        // A label used more than once in a layout cannot be tied to one line, because
        // printedBesideLabel stops at its first occurrence. All sections are read before any
        // comparison, as the repeat may stand in a later one.
        QSet<QString> labels, twice;
        for (const revreport::WorksheetSectionDecl& s : d.sections)
            for (const WorksheetLineDecl& line : s.lines) {
                if (!*line.line) continue;
                const QString label = QString::fromUtf8(line.line);
                if (labels.contains(label)) twice << label;
                labels << label;
            }
        for (const revreport::WorksheetSectionDecl& s : d.sections) {
            for (const WorksheetLineDecl& line : s.lines) {
                const QStringList columns = QString::fromLatin1(line.columns).split(',', Qt::SkipEmptyParts);
                // Checked for all declared columns, those of hidden lines and of lines skipped
                // below included.
                for (const QString& c : columns)
                    EXPECT_TRUE(row->hasField(c)) << line.line << " names " << c.toStdString() << ", which "
                                                  << t.key.toStdString() << " does not have";
                const QString label = QString::fromUtf8(line.line);
                if (line.kind != WorksheetLineDecl::Kind::Value || line.hidden || columns.size() != 1 ||
                    label.isEmpty() || twice.contains(label) || !distinct.contains(columns.front().toUpper()))
                    continue;
                // The fraction is 0 or 0.25, so rounding to a whole number always goes down and
                // std::floor gives the same result: 3000.25 is expected as 3000.
                const double held = distinct.value(columns.front().toUpper());
                const double expected =
                    whole.match(QString::fromUtf8(line.caption)).hasMatch() ? std::floor(held) : held;
                const QString text = printedBesideLabel(p, label);
                double shown = 0;
                ++lines;
                EXPECT_TRUE(vb::shownNumber(text, &shown) && std::fabs(shown - expected) < 1e-9)
                    << label.toStdString() << " (" << columns.front().toStdString() << ", " << expected
                    << ") printed \"" << text.toStdString() << "\"";
            }
        }
    }
    // The conditions above skip many lines. Without this bound, a change that made them skip
    // nearly all would let the test pass with little compared.
    EXPECT_GT(lines, 500);
}

// A worksheet's paper multiplies out: hours, ADA and factors print the
// decimals they hold, money its cents in twos and no further decimals (with
// "$" or without), the amounts their captions call rounded print rounded,
// and the AB 602 worksheet prints its typed proration factors as typed.
// The program's own print to "Print to File (PDF)" on a disk without room:
// the box names the file and asks Retry or Cancel, not the "Exception" box;
// Cancel keeps the earlier file and reports no print, Retry (room made
// meanwhile) prints it.
TEST_F(RevenueReportsTest, APdfFileWithoutRoomAsksRetryOrCancel) {
    // Takes the capturing output away, so the program's own print path runs and writes to the
    // printer set below.
    setRevReportOutput({});
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    const QString path = s_dir->file("worksheet.pdf");
    printer.setOutputFileName(path);
    // The provider refers to the local printer, so it is withdrawn at the end of the test, before
    // the printer is gone.
    report::setProgramPrinterProvider([&] { return &printer; });
    const Target t = targetOf(revreport::worksheetLayouts().front());
    const QByteArray earlier = "%PDF-1.4 the earlier worksheet\n";
    for (const ui::Answer answer : {ui::Answer::Cancel, ui::Answer::Retry}) {
        SCOPED_TRACE(answer == ui::Answer::Retry ? "Retry" : "Cancel");
        ASSERT_TRUE(test::earlierFileAndAnswer(path, earlier, answer));
        // The earlier text is 31 bytes, so files may grow to 47, too little for a worksheet. The
        // optional lets the box callback lift the limit while the print is still waiting for its
        // answer, which is the room a Retry then finds.
        std::optional<FileSizeLimit> limit(std::in_place, earlier.size() + 16);
        ui::MsgBoxScript::setWhenShown([&](const ui::ShownBox&) { limit.reset(); });
        const QString result = print(t);
        // Lifts the limit in case no box appeared; once the callback has done so, this does
        // nothing. The checks below then run without a limit on files.
        limit.reset();
        ASSERT_EQ(ui::MsgBoxScript::shown().size(), 1u);
        const ui::ShownBox& box = ui::MsgBoxScript::shown().front();
        EXPECT_NE(box.title, "Exception");
        // The low three bits of the style hold the kind of buttons; the mask drops the icon and
        // the other flags.
        EXPECT_EQ(box.style & 7, ui::mb::RetryCancel);
        EXPECT_TRUE(box.text.startsWith("worksheet.pdf could not be written: ")) << box.text.toStdString();
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        if (answer == ui::Answer::Cancel) {
            EXPECT_NE(result, "Report Printed");
            EXPECT_EQ(f.readAll(), earlier);
        } else {
            EXPECT_EQ(result, "Report Printed");
            // The earlier file begins with "%PDF-" as well, so it is the size that shows a new
            // worksheet has replaced it.
            EXPECT_TRUE(f.read(5) == "%PDF-" && f.size() > 1000);
        }
    }
    report::setProgramPrinterProvider({});
}

TEST_F(RevenueReportsTest, RatesHoursAndFactorsPrintTheDecimalsTheyHold) {
    // One SuppIns row feeds both rptSuppIns3 and rptSuppIns4. Its figures show the rules side by
    // side: 8211.4 prints as "8,211", 37.485 in cents as "37.49", and 1250.5 hours keep their
    // single decimal.
    db().execute("UPDATE SuppIns SET SuppInsFactor5 = 3.5, NumPupHrsE1 = 2300, TotRetnFund = 8211.4, "
                 "RemedialHours = 1250.5, TotalRemedialFund = 4464.285, FundHrsE = 10.5, TotStarFund = 37.485 "
                 "WHERE school_district_id = ? AND fiscal_year = ? AND period_id = ?",
                 {Variant(kMaple), Variant(kYear), Variant(kPeriod)});
    // The rate is money and prints as "2,975.60" in spite of its nine decimals, while the ADA
    // beside it keeps all four of 12.8125.
    db().execute("UPDATE AeSd SET AdultBaseRevLt = 2975.600456934, TotalCAPADA = 12.8125 WHERE school_district_id = ?",
                 {Variant(kMaple)});
    // The ROC/P's eligible excess growth ADA, held as computed, prints the two decimals of its mask.
    db().execute("UPDATE RocpAll SET EligExcessADA = 103.213295739");
    db().execute("UPDATE CharterRevenueAdj SET TotrevLtAdj = 6944155.29279999, BaseRevLt = 4512.5, TotAdjAda = 15.575 "
                 "WHERE school_district_id = ?",
                 {Variant(kMaple)});
    // None of these three is money: the ten decimals of A22 must come out whole, not cut to the
    // width of a mask.
    db().execute("UPDATE AB602 SET A18 = 0.987654, A22 = 1.0123456789, A5 = 1225.625 WHERE school_district_id = ?",
                 {Variant(kSelpa)});
    // Each layout name must be one that worksheetLayout knows, as its result is dereferenced
    // without a test for null.
    const struct {
        const char* layout;
        std::vector<std::pair<const char*, const char*>> texts;   // control, printed text
    } cases[] = {
        {"rptSuppIns3",
         {{"txtSuppInsFactor5", "3.50"}, {"txtNumPupHrsE1", "2,300"}, {"txtTotRetnFund", "8,211"},
          {"txtFundHrsE", "10.5"}, {"txtTotStarFund", "37.49"}}},
        {"rptSuppIns4",
         {{"txtRemedialHours", "1,250.5"}, {"txtSuppInsFactor5", "3.50"}, {"txtTotalRemedialFund", "4,464"}}},
        {"rptAeSd", {{"txtAdultBaseRevLt", "2,975.60"}, {"txtTotalCAPADA", "12.8125"}}},
        {"rptRocpAll", {{"txtEligExcessADA", "103.21"}}},
        {"rptCharterRevenueAdj",
         {{"txtTotrevLtAdj", "6,944,155.29"}, {"txtBaseRevLt", "4,512.50"}, {"txtTotAdjAda", "15.575"}}},
        {"rptAB602", {{"txtA18", "0.987654"}, {"txtA22", "1.0123456789"}, {"txtA5", "1,225.625"}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.layout);
        ASSERT_EQ(print(targetOf(*revreport::worksheetLayout(c.layout))), "Report Printed");
        for (const auto& [control, text] : c.texts) EXPECT_EQ(printed.back().text(control), text) << control;
    }
}

// A line whose layout prints two decimals of a figure kept as computed (the
// continuation funding, an ADA priced by a factor) prints them, and the row
// keeps every decimal.
TEST_F(RevenueReportsTest, TheContinuationFundingPrintsTwoDecimalsOfTheFigureItKeeps) {
    // Both charter schools of the district get the figures, so the first block shows them
    // whichever school it is for.
    db().execute("UPDATE BrlSdNschs SET ContFound = 176.5875, FoundFactor = 4.25 WHERE school_district_id = ?",
                 {Variant(kMaple)});
    ASSERT_EQ(print(targetOf(*revreport::worksheetLayout("rptBrlSdNschs"))), "Report Printed");
    EXPECT_EQ(printed.back().text("txtContFound"), "176.59");
    EXPECT_EQ(printed.back().text("txtFoundFactor"), "4.25");
    // Reads the column back after printing: 176.5875 must still be stored, although the page
    // showed 176.59.
    EXPECT_EQ(db().scalar("SELECT ContFound FROM BrlSdNschs WHERE school_district_id = ? AND school_id = 9900013",
                          {Variant(kMaple)})
                  .toDouble(),
              176.5875);
}

// The line labels a layout prints, in order.
QStringList lineLabels(const Printed& p) {
    QStringList out;
    for (const report::DrawnText& d : p.drawn)
        if (d.control.startsWith("lblLine")) out << d.text;
    return out;
}

TEST_F(RevenueReportsTest, UnusualLineLabelsAndBlocksPerSchoolPrintAsDesigned) {
    print(targetOf(*revreport::worksheetLayout("rptWsCsBg")));
    // A-3 is missing from the expected sequence on purpose: the form's numbering goes from A-2 to
    // A-4.
    EXPECT_EQ(lineLabels(printed.back()).mid(0, 5), QStringList({"A-1", "A-2", "A-4", "A-5", "A-6"}));
    // One block per charter school, each named on top with its seven-digit id.
    QStringList schools;
    for (const report::DrawnText& d : printed.back().drawn)
        if (d.control == "txtschool_id") schools << d.text;
    EXPECT_EQ(schools, QStringList({"9900012", "9900013"}));

    print(targetOf(*revreport::worksheetLayout("rptOneTime")));
    EXPECT_TRUE(lineLabels(printed.back()).isEmpty());
    EXPECT_TRUE(printed.back().texts.contains("Prorated One-Time Adjustment"));

    // Several layouts print the SuppIns table, and here no layout name is given: the program's
    // name alone has to lead to the right one.
    Target promotion;
    promotion.program = "School District Pupil Promotion Retention for Grades 2-9";
    promotion.key = "SuppIns";
    print(promotion);
    EXPECT_EQ(lineLabels(printed.back()).count("A-7"), 2);

    print(targetOf(*revreport::worksheetLayout("rptBrlSdNses")));
    // A caption with a line break is drawn as one text, so the break is part of the expected
    // string.
    EXPECT_TRUE(printed.back().texts.contains("Total Necessary Small School Allowance\n(A-6 + A-10)"));
}

TEST_F(RevenueReportsTest, HeaderAndFooterTexts) {
    const Target t = targetOf(*revreport::worksheetLayout("rptDistMeals"));
    // The batches write this worksheet, so its certificate key is read from the row and not
    // assumed. It is shown as eight hexadecimal digits, filled with leading zeros.
    const QString key = vb::hexPadded(db().scalar("select cert_key from DistMeals where school_district_id = ?",
                                                  {Variant(kMaple)}).toLong(), 8);
    ASSERT_EQ(print(t), "Report Printed");
    const Printed& p = printed.back();
    EXPECT_EQ(p.text("lblFormName"), "Title of rptDistMeals");
    EXPECT_EQ(p.text("LBLFISCALYEAR"), "Fiscal Year: 2002");
    EXPECT_EQ(p.text("LBLPERIOD"), "P-1");
    // The report year and gVersionText, joined by a hyphen.
    EXPECT_EQ(p.text("lblVersion"), "2002-2.05");
    EXPECT_EQ(p.text("label4"), "Pellucine--Velmora Vivoveduvo");
    EXPECT_EQ(p.text("lblCertKey"), "Certificate Number: " + key);
    EXPECT_EQ(p.text("lblDistrictName"), "District: Maple Run");
    EXPECT_EQ(p.text("lblCountyName"), "County: Demo County");
    EXPECT_EQ(p.text("lblCountyID"), "99");
    EXPECT_EQ(p.text("lblDistrictID"), "99201");
    EXPECT_EQ(p.text("Label9"), "CDS CODE");
    // The document title carries the bare period number 1, where the page header shows "P-1". The
    // part before the first backslash is empty in this setting.
    EXPECT_EQ(p.title, " \\ 2002 \\ 1 \\ Demo County \\ Maple Run");
    EXPECT_EQ(p.text("Label1"), "Page 1 of 1");
}

TEST_F(RevenueReportsTest, CertificateKeysPeriodsAndFooterTitle) {
    // The key is a signed 32-bit number shown by its bits: 255 pads to 000000FF, and -1, with all
    // bits set, gives FFFFFFFF.
    const Target t = targetOf(*revreport::worksheetLayout("rptRevLtAdj"));
    for (const auto& [key, shown] : std::vector<std::pair<std::int32_t, QString>>{
             {255, "Certificate Number: 000000FF"}, {-1, "Certificate Number: FFFFFFFF"}}) {
        db().execute("update RevLtAdj set cert_key = ?", {Variant(key)});
        print(t);
        EXPECT_EQ(printed.back().text("lblCertKey"), shown);
    }
    db().execute("update RevLtAdj set cert_key = NULL");
    print(t);
    EXPECT_EQ(printed.back().text("lblCertKey"), "<not drawn>");   // as designed: empty

    EXPECT_EQ(periodName(2), "P-2");
    EXPECT_EQ(periodName(3), "Annual");
    EXPECT_EQ(periodName(4), "");

    // A mode other than 0 brings the mode title into the footer. The title is left set when the
    // mode goes back to 0 below, which proves that the mode decides and not the text.
    gParam().ForecastingMode = -1;
    ModeTitle = "Forecasting 2003-2004";
    corrections = true;
    print(t);
    EXPECT_EQ(printed.back().text("label4"), "Pellucine--Velmora Vivoveduvo - Forecasting 2003-2004 - Corrections");
    gParam().ForecastingMode = 0;
    print(t);
    EXPECT_EQ(printed.back().text("label4"), "Pellucine--Velmora Vivoveduvo - Corrections");
}

TEST_F(RevenueReportsTest, RevenueLimitAdaTotalsAreSumsOfTheStoredColumns) {
    // The figures can be followed by hand: the first seven add up to 1,021.25 (B-8), and 2,000.5
    // more gives 3,021.75 (B-9). 10 + 20 is B-12, and both together make 3,051.75 (B-13). B-14
    // adds 2 + 3 + 8 = 13; the 1 in ADABgUNRes stays out, or the total would be 3,065.75.
    const Target t = targetOf(*revreport::worksheetLayout("rptBrlSdRlada"));
    db().execute("update BrlSdRlada set AnnNonPubADA = 1.25, AnnCommADA = 2, P2CtySpEdADA = 3, CountyOfficeSplClass = 4,"
                 " P2CtyCommADA = 5, AnnCtyNpsLci = 6, AnnCtyNpsLciExt = 1000, RegChartADA = 2000.5, ElemAda = 10,"
                 " HIGHada = 20, ADABgUNRes = 1, ADABgURes = 2, ADABgEhs = 3, ADABgCounty = 8 where school_district_id = ?",
                 {Variant(kMaple)});
    ASSERT_EQ(print(t), "Report Printed");
    const Printed& p = printed.back();
    EXPECT_EQ(p.text("LABEL21"), "1,021.25");   // B-8
    EXPECT_EQ(p.text("LABEL42"), "3,021.75");   // B-9
    EXPECT_EQ(p.text("LABEL22"), "30.00");      // B-12
    EXPECT_EQ(p.text("LABEL23"), "3,051.75");   // B-13
    EXPECT_EQ(p.text("LABEL45"), "3,064.75");   // B-14: A-22 + A-23 + A-25 + B-13 (A-24 is in A-27)
}

// A-25 adds the county's county office charter block grant rows the
// certified export carries: the printout names each row of the county it
// leaves out (under an LEA without the form, or of a school the directory
// does not hold), and says nothing where it leaves none out; so do A-21 to
// A-24 of theirs.
TEST_F(RevenueReportsTest, TheRevenueLimitAdaPrintoutNamesTheRowsItsLinesLeaveOut) {
    const Target t = targetOf(*revreport::worksheetLayout("rptBrlSdRlada"));
    // Starts from a table without rows for the period, so the first print shows that the note is
    // not drawn when nothing is left out.
    db().execute("DELETE FROM AttCsBgCoe WHERE FISCAL_YEAR = ? AND PERIOD_ID = ?", {Variant(kYear), Variant(kPeriod)});
    ASSERT_EQ(print(t), "Report Printed");
    EXPECT_EQ(printed.back().text("lblLeftOut"), "<not drawn>");
    // School id 0 stands for the LEA itself. With the row of the unknown school added next, the
    // county has three rows that A-25 must leave out, for two different reasons.
    for (const int district : {kMaple, kCountyOffice})
        db().execute("INSERT INTO AttCsBgCoe (FISCAL_YEAR, PERIOD_ID, COUNTY_ID, SCHOOL_DISTRICT_ID, SCHOOL_ID, "
                     "ADATotalsElementary, ADATotalshigh) VALUES (?, ?, ?, ?, 0, 5, 5)",
                     {Variant(kYear), Variant(kPeriod), Variant(kCounty), Variant(district)});
    db().execute("INSERT INTO AttCsBgCoe (FISCAL_YEAR, PERIOD_ID, COUNTY_ID, SCHOOL_DISTRICT_ID, SCHOOL_ID, "
                 "ADATotalsElementary, ADATotalshigh) VALUES (?, ?, ?, ?, 9900099, 5, 5)",
                 {Variant(kYear), Variant(kPeriod), Variant(kCounty), Variant(kCountyOffice)});
    // A-21's rows too: a form 41 row of a school the directory does not hold.
    db().execute("INSERT INTO ATT_CS_RL (FISCAL_YEAR, PERIOD_ID, COUNTY_ID, SCHOOL_DISTRICT_ID, SCHOOL_ID, ELEM_ADA_TOT, "
                 "HIGH_ADA_TOT) VALUES (?, ?, ?, ?, 9900098, 5, 5)",
                 {Variant(kYear), Variant(kPeriod), Variant(kCounty), Variant(kMaple)});
    ASSERT_EQ(print(t), "Report Printed");
    const QString kept = " has no County Office Charter Block Grant Attendance (form 49): the form is kept for the "
                         "county office's charter schools that their district does not fill in, of charter type 1 or 5.";
    // A-21 comes before A-25, and within A-25 the rows go by district and then school: 10991-0,
    // 10991-9900099, 99201-0. They were inserted with 99201 first, so the expected order is not
    // that of insertion.
    EXPECT_EQ(printed.back().text("lblLeftOut"),
              "A-21 leaves out 1 row(s) of the county that no certified export carries:\n"
              "ATT_CS_RL: the directory holds no LEA 99-99201-9900098 in the fiscal year " + QString::number(kYear) +
              ", and no export carries its rows.\n"
              "A-25 leaves out 3 row(s) of the county that no certified export carries:\n"
              "ATTCSBGCOE: the LEA 99-10991-0 (Demo County Office of Education)" + kept + "\n"
              "ATTCSBGCOE: the directory holds no LEA 99-10991-9900099 in the fiscal year " + QString::number(kYear) +
              ", and no export carries its rows.\n"
              "ATTCSBGCOE: the LEA 99-99201-0 (Maple Run Elementary School District)" + kept);
    EXPECT_TRUE(printed.back().layoutFaults.isEmpty()) << printed.back().layoutFaults.join("; ").toStdString();
}

// The script copies the 2002 row aside, puts it back as 2001 and then adds it once more as 2002. A
// report that took the first row of the table would print $9 and $99,999 in place of the 2002
// figures.
TEST_F(RevenueReportsTest, HighRiskYouthCaptionsCarryTheReportYearsRates) {
    // Another year's rates stand first in the table.
    db().executeScript("CREATE TEMP TABLE p AS SELECT * FROM Param WHERE FISCAL_YEAR = 2002;"
                       "DELETE FROM Param WHERE FISCAL_YEAR = 2002;"
                       "INSERT INTO Param SELECT * FROM p; UPDATE Param SET FISCAL_YEAR = 2001 WHERE FISCAL_YEAR = 2002;"
                       "INSERT INTO Param SELECT * FROM p; DROP TABLE p;"
                       "UPDATE Param SET HRiskAcaPerHrFT = 9, HRiskEnrCapFT = 99999 WHERE FISCAL_YEAR = 2001;"
                       "UPDATE Param SET HRiskAcaPerHrFT = 5.5, HRiskEnrCapFT = 1500.25, HRiskEnrCapTY = 4600.5 "
                       "WHERE FISCAL_YEAR = 2002;");
    ASSERT_EQ(print(targetOf(*revreport::worksheetLayout("rptHighRiskYouthBP"))), "Report Printed");
    const Printed& p = printed.back();
    // Rates and caps are money: cents in twos, none for a whole amount.
    EXPECT_EQ(p.text("LabelA3"), "Funding for Supplemental Academic Hours (A-2 * $5.50)");
    // This rate is not set above: it comes from the demo data, and as a whole amount it prints
    // without cents.
    EXPECT_EQ(p.text("LabelA7"), "Funding for Non-academic Supervised Activity Hours (A-6 * $3)");
    EXPECT_EQ(p.text("LabelA11"), "Program Cap (A-11 * $1,500.25)");
    EXPECT_EQ(p.text("LabelB3"), "Funding for Supplemental Academic Hours (B-2 * $5)");
    EXPECT_EQ(p.text("LabelB11"), "Program Cap (B-11 * $4,600.50)");
}

TEST_F(RevenueReportsTest, ProgramNamesChooseTheFundingLayoutsAndReadTheSharedTable) {
    struct Case {
        const char* program;
        const char* key;
        const char* layout;
    };
    // The second case differs from the first only in its letter case, and the GATE key is all
    // capitals, so neither the program's name nor the key may be matched by case.
    for (const Case& c : {Case{"School District Remedial Program Funding", "SuppIns", "rptSuppIns4"},
                          Case{"school district remedial program funding", "SuppIns", "rptSuppIns4"},
                          Case{"School District Core Academic Program Funding", "SuppIns", "rptSuppIns"},
                          Case{"School District PERS", "PersSfty", "rptPers"},
                          Case{"GATE Calculation", "GATEPROCESS", "rptATT_CS_BG_EHS"},
                          Case{"County Remedial Program Funding", "CtySuppIns", "rptCtySuppIns2"}}) {
        Target t;
        t.program = c.program;
        t.key = c.key;
        t.district = QByteArray(c.key).startsWith("Cty") ? kCountyOffice : kMaple;
        printed.clear();
        EXPECT_EQ(print(t), "Report Printed") << c.program;
        ASSERT_EQ(printed.size(), 1u);
        EXPECT_EQ(printed.back().layout, c.layout);
    }
    // No layout: nothing read or shown; no row: nothing shown.
    printed.clear();
    // A key without a layout answers with an empty text, which differs from the "No Records to
    // Print" of a known layout whose row is missing.
    Target none;
    none.key = "SECOSTPOOL";
    EXPECT_EQ(print(none, true), "");
    Target noRow = targetOf(*revreport::worksheetLayout("rptDistMeals"));
    noRow.school = 1234567;
    EXPECT_EQ(print(noRow, true), "No Records to Print");
    EXPECT_TRUE(printed.empty());
    // Neither of the two previews above reached the screen, so the flag must still be false. Only
    // the next one, which has a row, sets it.
    EXPECT_FALSE(gRevReportShown);
    EXPECT_EQ(print(targetOf(*revreport::worksheetLayout("rptDistMeals")), true), "Report Printed");
    EXPECT_TRUE(gRevReportShown);
    EXPECT_TRUE(printed.back().preview);
}

TEST_F(RevenueReportsTest, NpsLciReports) {
    // The county worksheet names each row's district; the header names none.
    print(targetOf(*revreport::worksheetLayout("rptSeNpsLciReport")));
    QStringList districts;
    for (const report::DrawnText& d : printed.back().drawn)
        if (d.control == "Text8") districts << d.text;
    // One entry per row in the order of the district ids, though 99203 was inserted first.
    EXPECT_EQ(districts, QStringList({"99201", "99203"}));
    EXPECT_EQ(printed.back().text("lblDistrictName"), "<not drawn>");
    EXPECT_TRUE(printed.back().texts.contains("SELPA District"));
    EXPECT_TRUE(printed.back().texts.contains("NPA"));

    // The estimate of one LEA: the county office wording, or the district's.
    Target est;
    est.key = "SeNpsLciEstimateReport";
    est.program = "LEA Detail NPS/LCI Estimate Report";
    est.district = kCountyOffice;
    ASSERT_EQ(print(est), "Report Printed");
    EXPECT_EQ(printed.back().text("Item76"), "Non-Public Schools / Licensed Children's Institution - Elementary");
    EXPECT_EQ(printed.back().text("lblNote1"), "<not drawn>");   // the LEA lies in the county
    est.district = kMaple;
    print(est);
    EXPECT_EQ(printed.back().text("Item117"),
              "Extended Year Prog - Nonpublic, Nonsectarian Schools - [E.C. 56836.16] - High");
    EXPECT_EQ(printed.back().text("lblCertKey"), "<not drawn>");
    // The estimate row and the directory entry both move to county 98, so the data agree that the
    // LEA lies outside the county. The end of the test moves them back, as later tests share the
    // database.
    db().execute("update SeNpsLciEstimateReport set COUNTY_ID = 98 where SCHOOL_DISTRICT_ID = ?", {Variant(kMaple)});
    db().execute("update OVM_LEAS set COUNTY_ID = 98 where SCHOOL_DISTRICT_ID = ?", {Variant(kMaple)});
    print(est);
    EXPECT_EQ(printed.back().text("lblNote1"), "Note:");

    // The SELPA total: one line per LEA by region code, the sum, the note.
    Target total;
    total.key = "SeNpsLciEstimateReportSummary2";
    total.program = "SELPA Total NPS/LCI Estimate Report";
    total.district = kCountyOffice;
    print(total);
    const Printed& p = printed.back();
    QStringList order;
    for (const report::DrawnText& d : p.drawn)
        if (d.control == "txtSCHOOL_DISTRICT_ID") order << d.text;
    EXPECT_EQ(order, QStringList({"10,991.00", "99,201.00", "99,203.00"}));   // as designed: F2
    EXPECT_EQ(p.text("lblDistrictName"), "District: Demo County");
    // Summed by the AU's county and not by COUNTY_ID, so the district just moved to county 98
    // still counts.
    const double sum = db().scalar("select sum(Total) from SeNpsLciEstimateReport where AU_County = 99").toDouble();
    // text() answers for the first line drawn, which is the county office's, as it has the lowest
    // region code.
    EXPECT_EQ(p.text("txtA12"), vb::format(Variant(db().scalar(
                                               "select Total from SeNpsLciEstimateReport where SCHOOL_DISTRICT_ID = 10991")),
                                           "#,##0.00;(#,##0.00)"));
    // The total is recognised by its section and its figure, not by a control name.
    bool sumShown = false;
    for (const report::DrawnText& d : p.drawn)
        if (d.section == "Section4" && d.text == vb::format(Variant(sum), "#,##0.00")) sumShown = true;
    EXPECT_TRUE(sumShown);
    EXPECT_EQ(p.text("lblNote2"), "This estimate does not include revenue limit deductions for LEAs outside your county");
    db().execute("update SeNpsLciEstimateReport set COUNTY_ID = 99");
    db().execute("update OVM_LEAS set COUNTY_ID = 99 where SCHOOL_DISTRICT_ID = ?", {Variant(kMaple)});
    print(total);
    EXPECT_EQ(printed.back().text("lblNote2"), "<not drawn>");
}

TEST_F(RevenueReportsTest, LongWorksheetsFlowOntoFurtherPagesBetweenLines) {
    print(targetOf(*revreport::worksheetLayout("rptAB602")));
    const Printed& p = printed.back();
    EXPECT_GE(p.pages, 2);
    // The report sets a fixed form name, spelled as the layout has it, in place of the title
    // passed in.
    EXPECT_EQ(p.text("lblFormName"), "SELPA SPECIAL EDUCATION FUNDING EXIBIT");
    EXPECT_EQ(p.text("lblDistrictName"), "SELPA AU: Maple Run");
    // The two pages start unequal, so the comparison fails if the caption, the value's label or
    // both are never drawn. The last check puts the line on the final page, with pages counted
    // from 1.
    EXPECT_TRUE(p.texts.contains("A79"));
    // A line keeps its value beside it on the same page.
    int captionPage = 0, valuePage = -1;
    for (const report::DrawnText& d : p.drawn) {
        if (d.text == "Total Apportionment") captionPage = d.page;
        if (d.text == "A-85") valuePage = d.page;
    }
    EXPECT_EQ(captionPage, valuePage);
    EXPECT_EQ(valuePage, p.pages);
}

// ---- The window ----------------------------------------------------------

class RevReportWindowTest : public RevenueReportsTest {
protected:
    // The context and the mode must be set before Form_Load, which fills the lists from them.
    // Form_Activate is not run here; a test that needs it calls it itself.
    std::unique_ptr<frmRevReport> open(int mode, clsGlobalParam& ctx) {
        auto w = std::make_unique<frmRevReport>();
        w->setGlobeParam(ctx);
        w->setReportMode(mode);
        w->Form_Load();
        return w;
    }
    // Copies the global parameters and then puts in the logon the test wants. The logon group is
    // also written to gParam(), so the global state and the window's context agree on it.
    clsGlobalParam context(int group, int district, int school = 0) {
        clsGlobalParam c;
        gParam().CopyTo(c);
        c.LogonUserGroup = c.UserGroup = group;
        gParam().LogonUserGroup = group;
        c.DistrictID = district;
        c.SchoolId = school;
        return c;
    }
    static QStringList entries(const QListWidget* l) {
        QStringList out;
        for (int i = 0; i < l->count(); ++i) out << l->item(i)->text();
        return out;
    }
    // Sets the state of each entry, so an earlier choice is undone. A text that matches no entry
    // is passed over silently and selects nothing.
    static void choose(QListWidget* l, const QStringList& texts) {
        for (int i = 0; i < l->count(); ++i) l->item(i)->setSelected(texts.contains(l->item(i)->text()));
    }
};

TEST_F(RevReportWindowTest, CountyModeListsTheCountyOfficeAndTheCountyWorksheets) {
    clsGlobalParam ctx = context(2, kCountyOffice);
    auto w = open(1, ctx);
    EXPECT_EQ(w->windowTitle(), "County Revenue Limits - Reports \\ FY 2002-03 \\ P-1 \\ Demo County");
    EXPECT_EQ(w->lblLea->text(), "County Offices of Education");
    EXPECT_EQ(w->Label1->text(), "Available Programs");
    ASSERT_EQ(entries(w->lstleas), QStringList({"10991     Demo County Office of Education"}));
    EXPECT_TRUE(w->lstleas->item(0)->isSelected());
    const QStringList programs = entries(w->lstPrograms);
    EXPECT_FALSE(programs.contains("LEA Detail NPS/LCI Estimate Report"));
    // indexOf gives -1 when the entry is missing; the assertion after it stops the test before at
    // + 2 is used as a row.
    const int at = int(programs.indexOf("County Core Academic Program Funding"));
    ASSERT_GE(at, 0);
    EXPECT_EQ(programs.mid(at, 3), QStringList({"County Core Academic Program Funding",
                                                "County Elementary Intensive Reading Program Funding",
                                                "County Remedial Program Funding"}));
    // This list runs parallel to lstPrograms: the same row holds the table key and the report
    // title, parted by a bar. Adding or sorting entries in one without the other would print the
    // wrong worksheet.
    EXPECT_EQ(w->lstProgramsFields->item(at + 2)->text(), "CtySuppIns|County Remedial Program Funding");
    EXPECT_FALSE(programs.contains("County Supplemental Instruction Worksheet"));
    EXPECT_GT(w->horizontalExtent(w->lstPrograms), 0);

    // A county without an open county office says so and lists nothing.
    ctx.CountyID = 98;
    auto none = open(1, ctx);
    EXPECT_EQ(none->lstleas->count(), 0);
    EXPECT_EQ(shownBoxTexts(), QStringList({"No open county office of education is listed for this county."}));
}

TEST_F(RevReportWindowTest, DistrictModeListsAndFixedProgramEntries) {
    clsGlobalParam coe = context(2, kCountyOffice);
    auto w = open(2, coe);
    EXPECT_EQ(entries(w->lstleas), QStringList({"99201     Maple Run Elementary School District",
                                                "99202     Ridgecrest Union High School District",
                                                "99203     Willowbend Unified School District"}));
    // With several LEAs nothing is chosen beforehand, whereas the single county office in county
    // mode comes up selected.
    EXPECT_TRUE(w->lstleas->selectedItems().isEmpty());
    const QStringList programs = entries(w->lstPrograms);
    const int pers = int(programs.indexOf("School District PERS"));
    ASSERT_GE(pers, 0);
    EXPECT_EQ(programs[pers + 1], "School District PERS Safety Personnel");
    const int supp = int(programs.indexOf("School District Core Academic Program Funding"));
    ASSERT_GE(supp, 0);
    EXPECT_EQ(programs.mid(supp, 5),
              QStringList({"School District Core Academic Program Funding",
                           "School District Intensive Algebra Program Funding",
                           "School District Pupil Promotion Retention for Grades 2-9",
                           "School District Elementary Intensive Reading Program Funding",
                           "School District Remedial Program Funding"}));
    // The text after the bar is the report's title and may differ from the entry in the visible
    // list, here by the word "Report".
    EXPECT_EQ(w->lstProgramsFields->item(pers)->text(), "PersSfty|School District PERS Report");

    // A logon of group 3 sees its own district alone, where the county office's logon above sees
    // all three.
    clsGlobalParam district = context(3, 99202);
    auto own = open(2, district);
    EXPECT_EQ(entries(own->lstleas), QStringList({"99202     Ridgecrest Union High School District"}));
}

TEST_F(RevReportWindowTest, HorizontalExtentOfTheLists) {
    EXPECT_EQ(frmRevReport::lstAddHScroll({1000, 2500, 2400}), 173);
    EXPECT_EQ(frmRevReport::lstAddHScroll({1500}), 100);
    // An empty list needs no horizontal scrolling and must give 0.
    EXPECT_EQ(frmRevReport::lstAddHScroll({}), 0);
}

TEST_F(RevReportWindowTest, PrintRunsProgramsOuterAndLeasInnerAndLogsEachStatus) {
    clsGlobalParam coe = context(2, kCountyOffice);
    auto w = open(2, coe);
    choose(w->lstleas, {"99201     Maple Run Elementary School District", "99202     Ridgecrest Union High School District",
                        "99203     Willowbend Unified School District"});
    // The meals worksheet is named first here, yet the revenue calculation is printed first: the
    // run follows the order of the list and not that of the choice.
    choose(w->lstPrograms, {"School District Meals for Needy Pupils", "Revenue Calculation Worksheet"});
    w->cmdPrint_Click();
    // One revenue calculation and three meals worksheets. An LEA without a row gets its line in
    // the log and does not stop the run.
    ASSERT_EQ(printed.size(), 4u);   // only Maple Run has a revenue calculation row
    EXPECT_EQ(printed[0].layout, "rptRevCalc");
    EXPECT_EQ(printed[1].layout, "rptDistMeals");
    const QString log = w->lastLog();
    EXPECT_TRUE(log.startsWith("District Revenue Limits - Reports Printing.. Date & Time:  "));
    EXPECT_TRUE(log.contains(QRegularExpression(
        "Date & Time:  [A-Z][a-z]{2}-\\d\\d-\\d{4} \\d\\d:\\d\\d:\\d\\d\r\n\r\n\r\nRevenue Calculation Worksheet\r\n"
        "\tLEA - 99201\t\tReport Printed\r\n\tLEA - 99202\t\tNo Records to Print\r\n\tLEA - 99203\t\tNo Records to Print\r\n"
        "\r\nSchool District Meals for Needy Pupils\r\n\tLEA - 99201\t\tReport Printed\r\n")));
    EXPECT_TRUE(log.endsWith("\r\n\r\nOperation Completed.\r\n"));
    ASSERT_NE(frmStatus::lastShown(), nullptr);
    // The status line is emptied and the window usable again once the run is over.
    EXPECT_EQ(w->lblStatus1->text(), "");
    EXPECT_TRUE(w->isEnabled());
}

// Several reports printed at once to the printer setup's PDF file: the file
// holds every report of the run, each on pages of its own in the order the
// log lists them, as File > Print's runs write theirs. A file the run cannot
// write is named in the log, after the reports it lists as printed.
TEST_F(RevReportWindowTest, SeveralReportsPrintedToThePdfFileAreAllInIt) {
    PD_REQUIRE_PDFTOTEXT();
    setRevReportOutput({});   // the program's own printer
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    report::setProgramPrinterProvider([&] { return &printer; });
    // Withdraws the provider on every way out, a failed assertion included. Being declared after
    // the printer it is destroyed before it, so the provider never refers to a printer that is
    // gone.
    struct Reset {
        ~Reset() { report::setProgramPrinterProvider({}); }
    } reset;
    const QStringList programs = {"Revenue Calculation Worksheet", "School District Meals for Needy Pupils",
                                  "School District One-Time Adjustment"};
    // Each call opens a window of its own and prints for one LEA, so the single runs and the joint
    // run differ only in the programs chosen.
    const auto printInto = [&](const QString& path, const QStringList& chosen) {
        printer.setOutputFileName(path);
        clsGlobalParam coe = context(2, kCountyOffice);
        auto w = open(2, coe);
        choose(w->lstleas, {"99201     Maple Run Elementary School District"});
        choose(w->lstPrograms, chosen);
        w->cmdPrint_Click();
        return w->lastLog();
    };
    // The pages' texts, the time they print read as one.
    const auto pagesOf = [](const QString& text) {
        // The runs happen at different moments, so printed dates and times are replaced by fixed
        // marks before comparing. The pages are then split at the form feeds that end them in the
        // extracted text.
        QString timeless = text;
        timeless.replace(QRegularExpression("\\d{1,2}/\\d{1,2}/\\d{4}"), "<date>");
        timeless.replace(QRegularExpression("\\d{1,2}:\\d\\d:\\d\\d [AP]M"), "<time>");
        return timeless.split(QLatin1Char('\f'), Qt::SkipEmptyParts);
    };
    // Each report on its own, for its pages.
    QStringList alone;
    // Collects the pages in the order of the list above, which must be the order the window prints
    // them in for the final comparison to hold.
    for (const QString& program : programs) {
        const QString path = s_dir->file(program + ".pdf");
        ASSERT_TRUE(printInto(path, {program}).contains("\tLEA - 99201\t\tReport Printed"));
        QString text;
        ASSERT_TRUE(readPdfText(path, &text));
        alone << pagesOf(text);
    }
    const QString path = s_dir->file("run.pdf");
    const QString log = printInto(path, programs);
    EXPECT_EQ(log.count("\tLEA - 99201\t\tReport Printed"), 3) << log.toStdString();
    QString text;
    ASSERT_TRUE(readPdfText(path, &text));
    // Equality of the whole list proves the order and the number of pages, and also that page
    // numbers begin again with each report, since a report printed alone starts at page 1.
    EXPECT_EQ(pagesOf(text), alone);

    // A file that cannot be written is asked about once, for the run, and
    // named in the log.
    ui::MsgBoxScript::clear();
    // Three answers are queued though one box is expected. A run that asked once per report would
    // thus still get its answers and be caught by the count of boxes.
    for (int i = 0; i < 3; ++i) ui::MsgBoxScript::push(ui::Answer::Cancel);
    const QString lost = s_dir->file("no-such-folder/run.pdf");
    const QString said = printInto(lost, programs);
    EXPECT_EQ(ui::MsgBoxScript::shown().size(), 1u) << shownBoxTexts().join(" | ").toStdString();
    ui::MsgBoxScript::clear();
    EXPECT_FALSE(QFileInfo::exists(lost));
    EXPECT_TRUE(said.contains("run.pdf")) << said.toStdString();
    // The file's name must stand after the last line that reports a print, so its first occurrence
    // is compared with the last of "Report Printed".
    EXPECT_GT(said.indexOf("run.pdf"), said.lastIndexOf("Report Printed")) << said.toStdString();
}

TEST_F(RevReportWindowTest, ChoiceChecksAndPreview) {
    clsGlobalParam coe = context(2, kCountyOffice);
    auto w = open(2, coe);
    struct Case {
        QStringList leas, programs;
        bool preview;
        const char* message;
    };
    const QString maple = "99201     Maple Run Elementary School District";
    const QString quarry = "99202     Ridgecrest Union High School District";
    const QString meals = "School District Meals for Needy Pupils";
    // Preview takes exactly one LEA and one program, while printing takes one or more, so the
    // messages differ between the two buttons. The last case passes these checks and fails only
    // because its LEA has no row.
    for (const Case& c : {Case{{}, {meals}, true, "Select an LEA and try again"},
                          Case{{}, {meals}, false, "Select one or more LEA(s) and try again"},
                          Case{{maple, quarry}, {meals}, true, "Only one LEA can be selected for print preview. Try again"},
                          Case{{maple}, {}, true, "Select a program and try again"},
                          Case{{maple}, {}, false, "Select one or more program(s) and try again"},
                          Case{{maple}, {meals, "School District Adult Education"}, true,
                               "Only one program can be selected for print preview. Try again"},
                          Case{{quarry}, {"Revenue Calculation Worksheet"}, true, "No records to print"}}) {
        ui::MsgBoxScript::clear();
        printed.clear();
        choose(w->lstleas, c.leas);
        choose(w->lstPrograms, c.programs);
        if (c.preview) w->cmdPrintPreview_Click();
        else w->cmdPrint_Click();
        EXPECT_EQ(shownBoxTexts(), QStringList({c.message}));
        EXPECT_TRUE(printed.empty());
        // After a refusal the preview flag is down and the window enabled, so the next case starts
        // from the same state.
        EXPECT_FALSE(w->bPreview);
        EXPECT_TRUE(w->isEnabled());
    }
    ui::MsgBoxScript::clear();
    choose(w->lstleas, {maple});
    choose(w->lstPrograms, {meals});
    w->cmdPrintPreview_Click();
    EXPECT_TRUE(shownBoxTexts().isEmpty());
    ASSERT_EQ(printed.size(), 1u);
    EXPECT_TRUE(printed[0].preview);
}

TEST_F(RevReportWindowTest, Ab602ModePassesTheChosenAusOwnIdsAndName) {
    // The AB 602 list shows the school id after the name, here the 0 at the end of the entry. The
    // header printed below must carry the name without it.
    clsGlobalParam selpa = context(5, kSelpa, 0);
    auto w = open(3, selpa);
    EXPECT_EQ(w->windowTitle(), "AB 602 - Reports \\ FY 2002-03 \\ P-1 \\ Demo County");
    EXPECT_EQ(w->lblLea->text(), "SELPA AU(s)");
    ASSERT_EQ(entries(w->lstleas), QStringList({"99301     Demo County SELPA  0"}));
    ASSERT_EQ(entries(w->lstPrograms), QStringList({"AB602"}));
    choose(w->lstleas, entries(w->lstleas));
    choose(w->lstPrograms, {"AB602"});
    w->cmdPrintPreview_Click();
    ASSERT_EQ(printed.size(), 1u);
    EXPECT_EQ(printed[0].text("lblDistrictName"), "SELPA AU: Demo County SELPA");
    EXPECT_EQ(printed[0].text("lblFormName"), "SELPA SPECIAL EDUCATION FUNDING EXIBIT");
    // Prints the same selection once more, now as a run with a log.
    w->cmdPrint_Click();
    EXPECT_TRUE(w->lastLog().startsWith("AB 602 - Reports Printing.. Date & Time:  "));
    EXPECT_TRUE(w->lastLog().contains("\r\nAB602\r\n\tLEA - 99301\t\tReport Printed\r\n"));
}

TEST_F(RevReportWindowTest, NpsLciEstimateMode) {
    clsGlobalParam coe = context(2, kCountyOffice);
    auto w = open(4, coe);
    EXPECT_EQ(w->lblLea->text(), "SELPA LEAs");
    EXPECT_EQ(w->Label1->text(), "Reports");
    // By SELPA AU region and district region: the SELPA's own region code is the shortest.
    EXPECT_EQ(entries(w->lstleas), QStringList({"99301     Demo County SELPA",
                                                "10991     Demo County Office of Education",
                                                "99201     Maple Run Elementary School District",
                                                "99202     Ridgecrest Union High School District",
                                                "99203     Willowbend Unified School District"}));
    EXPECT_EQ(entries(w->lstPrograms),
              QStringList({"LEA Detail NPS/LCI Estimate Report", "SELPA Total NPS/LCI Estimate Report"}));
    // The SELPA total is the county office's: other LEAs are not applicable.
    choose(w->lstleas, {"10991     Demo County Office of Education", "99201     Maple Run Elementary School District"});
    choose(w->lstPrograms, {"SELPA Total NPS/LCI Estimate Report"});
    w->cmdPrint_Click();
    // Two LEAs were chosen but only the county office's report is printed; the other is logged as
    // not applicable and the run goes on.
    EXPECT_EQ(printed.size(), 1u);
    EXPECT_TRUE(w->lastLog().contains("\tLEA - 99201\t\tNot Applicable\r\n"));
    // In this mode the log begins directly with the program, without the heading line that the
    // other modes write.
    EXPECT_TRUE(w->lastLog().startsWith("\r\nSELPA Total NPS/LCI Estimate Report\r\n"));
    ui::MsgBoxScript::clear();
    choose(w->lstleas, {"99201     Maple Run Elementary School District"});
    // The program chosen for the run above is still selected, so this previews the SELPA total for
    // a district.
    w->cmdPrintPreview_Click();
    EXPECT_EQ(shownBoxTexts(), QStringList({"Accessible only by COE"}));

    // A group with no SELPA scope gets an empty list and the message.
    ui::MsgBoxScript::clear();
    clsGlobalParam auditor = context(7, 0);
    auto none = open(4, auditor);
    EXPECT_EQ(none->lstleas->count(), 0);
    // The message belongs to the activation of the window and not to its loading, so the event is
    // raised by hand before the boxes are read.
    none->Form_Activate();
    EXPECT_EQ(shownBoxTexts(),
              QStringList({"Since no Selpa is listed for this Logon, cannot Print NPS/LCI Estimate report."}));
    // Without a SELPA scope the SELPA total is not offered, only the report on a single LEA.
    EXPECT_EQ(entries(none->lstPrograms), QStringList({"LEA Detail NPS/LCI Estimate Report"}));
}

}  // namespace
