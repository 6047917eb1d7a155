// The county office's two SELPA allocation windows on the demo county with the
// build's server libraries, driven as a user drives them: rows added by SELPA,
// amounts computed at every save, the percentage check, the copy from the
// previous period, the drawn attendance, the stored rows, keys, status rows and
// printed forms.
#include "../county_office_forms_fixture.h"
#include "ReportLayoutCheck.h"

#include "edit_check/rptErrorLog.h"
#include "forms/selpa/SelpaAllocation.h"
#include "foundation/PreloadReader.h"
#include "platform/ui/NumericBox.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

using namespace pd;
using pd::test::pump;

namespace {

const QString kSelpa = QStringLiteral("Demo County SELPA");
const QString kNorth = QStringLiteral("North Demo SELPA");
constexpr double kRatio = 0.112345;   // the demo county office's ratio

class SelpaWindowsTest : public test::CountyOfficeFormsTest {
protected:
    void SetUp() override {
        test::CountyOfficeFormsTest::SetUp();
        useForm(89, 1);
        rptErrorLog::setPreviewHook([this](rptErrorLog&) { ++findingsShown; });
        // A second SELPA of the county, and the county's tax rows of P-1 and
        // P-2: County rows total 1,000,000 in P-1 (a District row never counts).
        conn().executeScript(
            "DELETE FROM Tax;"
            "INSERT INTO OVM_LEAS (FISCAL_YEAR, COUNTY_ID, SCHOOL_DISTRICT_ID, SCHOOL_ID, COUNTY_NAME, "
            "  SCHOOL_DISTRICT_NAME, SCHOOL_NAME, LEA_TYPE, STAT_TYPE) "
            "  VALUES (2002, 99, 99302, 0, 'Demo County', 'North Demo SELPA', 'North Demo SELPA', 5, 'OPEN');"
            "INSERT INTO Tax (COUNTY_ID, SCHOOL_DISTRICT_ID, FISCAL_YEAR, PERIOD_ID, SCHOOL_ID, RES_COUNTY_ID, "
            "  RES_SCHOOL_DISTRICT_ID, TaxType, Total) VALUES "
            "  (99, 10991, 2002, 1, 0, 99, 99201, 0, 600000), (99, 10991, 2002, 1, 0, 99, 99202, 0, 400000),"
            "  (99, 10991, 2002, 1, 0, 99, 99203, 1, 777777), (99, 10991, 2002, 2, 0, 99, 99201, 0, 2000000);");
    }
    void TearDown() override {
        rptErrorLog::setPreviewHook({});
        test::CountyOfficeFormsTest::TearDown();
    }

    void useForm(int formNo, int period) {
        test::CountyOfficeFormsTest::useForm(
            formNo, formNo == 89 ? "SpEdTaxAlloc" : "SelpaADAAlloc",
            formNo == 89 ? "Special Education Tax Allocation" : "SELPA ADA Allocation", period);
    }

    static ui::NumericBox* box(SelpaAllocationWindow& w, const QString& column) {
        return qobject_cast<ui::NumericBox*>(w.page()->box(column));
    }

    void addNew(SelpaAllocationWindow& w, const QString& selpa) {
        frmNewRec::setHeadlessHook([&](frmNewRec& d) {
            d.dcoRES_SCHOOL_DISTRICT_ID->setText(selpa);
            d.cmdAddNew_Click();
        });
        w.cmdAddNew->click();
        frmNewRec::setHeadlessHook({});
    }

    Variant stored(const QString& table, const QString& column, int selpa, int period) {
        return conn().scalar("SELECT " + column + " FROM " + table +
                                 " WHERE COUNTY_ID = 99 AND SCHOOL_DISTRICT_ID = 10991 AND FISCAL_YEAR = 2002 AND "
                                 "PERIOD_ID = ? AND RES_SCHOOL_DISTRICT_ID = ? AND SCHOOL_ID = 0",
                             {Variant(period), Variant(selpa)});
    }

    int findingsShown = 0;
};

TEST_F(SelpaWindowsTest, TaxAllocationComputesEveryAmountAndChecksTheSum) {
    auto& w = open<frmSpEdTaxAlloc>();
    EXPECT_EQ(w.ctlTabCombo1->pageCount(), 1);
    EXPECT_EQ(w.Text2->text(), " 0 of 0 ");
    EXPECT_FALSE(w.mnuCopy->isEnabled());   // P-1 has no previous period

    addNew(w, kSelpa);
    ASSERT_TRUE(w.bNewRecord());
    EXPECT_EQ(w.ctlSpEdTaxAlloc_11->header->lblCountyID->text(), "99301");
    EXPECT_EQ(w.ctlSpEdTaxAlloc_11->header->lblCountyName->text(), kSelpa);
    box(w, "TaxPer")->setValue(60);
    snapshot(w, "frmSpEdTaxAlloc.png");
    ui::MsgBoxScript::clear();
    ASSERT_TRUE(w.CheckSave());
    EXPECT_EQ(findingsShown, 1);
    EXPECT_DOUBLE_EQ(stored("SpEdTaxAlloc", "TaxAmount", 99301, 1).toDouble(), kRatio * (0.6 * 1000000.0));
    EXPECT_EQ(stored("SpEdTaxAlloc", "ResSchoolDistName", 99301, 1).toString(), kSelpa);
    EXPECT_EQ(status(89, 1), "1|1|0|same");

    // A second SELPA at 40: the first row's amount follows the new tax total.
    conn().execute("UPDATE Tax SET Total = 800000 WHERE PERIOD_ID = 1 AND RES_SCHOOL_DISTRICT_ID = 99202");
    addNew(w, kNorth);
    box(w, "TaxPer")->setValue(40);
    ASSERT_TRUE(w.CheckSave());
    EXPECT_EQ(findingsShown, 1);   // nothing to list
    EXPECT_DOUBLE_EQ(stored("SpEdTaxAlloc", "TaxAmount", 99301, 1).toDouble(), kRatio * (0.6 * 1400000.0));
    EXPECT_DOUBLE_EQ(stored("SpEdTaxAlloc", "TaxAmount", 99302, 1).toDouble(), kRatio * (0.4 * 1400000.0));
    EXPECT_EQ(status(89, 1), "2|0|0|same");
    expectKeysFresh("SpEdTaxAlloc", 1);

    // A plain save keeps the counts of the last check, and its date.
    box(w, "TaxPer")->setValue(30);
    ASSERT_TRUE(w.CheckSave());
    EXPECT_EQ(status(89, 1), "2|1|0|same");
    box(w, "TaxPer")->setValue(35);
    ASSERT_TRUE(w.Save());
    EXPECT_EQ(status(89, 1).section('|', 0, 2), "2|1|0");

    // Without the county office's ratio nothing is saved, and the window says why.
    conn().execute("UPDATE Preload SET SpEdRatio = NULL WHERE SCHOOL_DISTRICT_ID = 10991");
    box(w, "TaxPer")->setValue(40);
    ui::MsgBoxScript::clear();
    EXPECT_FALSE(w.Save());
    ASSERT_EQ(test::shownBoxTexts().size(), 1);
    EXPECT_TRUE(test::shownBoxTexts().first().startsWith("The special education ratio of the county office"));
    EXPECT_DOUBLE_EQ(stored("SpEdTaxAlloc", "TaxPer", 99302, 1).toDouble(), 35.0);
    conn().execute("UPDATE Preload SET SpEdRatio = 0.112345 WHERE SCHOOL_DISTRICT_ID = 10991 AND SCHOOL_ID = 0 AND ROP = 0");
    ASSERT_TRUE(w.Save());

    // The printed form: both SELPAs, the header total and the unallocated rest.
    QStringList drawn;
    setFormReportPreviewHook([&](FormReport& r) {
        EXPECT_GT(r.layout().renderToPdf(dir.file("tax.pdf")), 0);
        drawn = r.layout().drawnTexts(1);
    });
    ui::MsgBoxScript::clear();
    w.Print();
    EXPECT_TRUE(test::shownBoxTexts().isEmpty()) << test::shownBoxTexts().join('\n').toStdString();
    for (const QString& text : {kSelpa, kNorth, QStringLiteral("Total County Special Education Taxes"),
                                QStringLiteral("60.000000000"), QStringLiteral("40.000000000")})
        EXPECT_TRUE(drawn.contains(text)) << text.toStdString();
}

// Check/Save shows its result (the findings, or "passed") only once the rows
// and the status row are committed: read from a second connection while the
// result shows, as after a crash with the box open, the edit is there.
TEST_F(SelpaWindowsTest, CheckSaveShowsItsResultOnceTheRowsAndTheStatusAreStored) {
    auto& w = open<frmSpEdTaxAlloc>();
    QStringList seen;   // what the file held while each result showed
    const auto look = [&] {
        db::Connection other;
        other.openFile(conn().filePath());
        db::Recordset rs;
        rs.open("SELECT group_concat(TaxPer, ',') AS Per, (SELECT NUM_RECORD || '|' || NUM_ERROR FROM "
                "LEA_FORMS_STATUS WHERE FORM_NO = 89 AND SCHOOL_DISTRICT_ID = 10991 AND PERIOD_ID = 1) AS St "
                "FROM (SELECT TaxPer FROM SpEdTaxAlloc WHERE SCHOOL_DISTRICT_ID = 10991 AND PERIOD_ID = 1 "
                "ORDER BY RES_SCHOOL_DISTRICT_ID)",
                other);
        seen << vb::strOrEmpty(rs.value("Per")) + " / " + vb::strOrEmpty(rs.value("St"));
    };
    rptErrorLog::setPreviewHook([&](rptErrorLog&) { look(); });
    ui::MsgBoxScript::setWhenShown([&](const ui::ShownBox& b) {
        if (b.text == "The data has passed the edit check process") look();
    });
    addNew(w, kSelpa);
    box(w, "TaxPer")->setValue(60);
    ASSERT_TRUE(w.CheckSave());   // the sum is not 100: the findings show
    addNew(w, kNorth);
    box(w, "TaxPer")->setValue(40);
    ASSERT_TRUE(w.CheckSave());   // passed
    EXPECT_EQ(seen, (QStringList{"60.0 / 1|1", "60.0,40.0 / 2|0"}));
    ui::MsgBoxScript::setWhenShown({});
}

TEST_F(SelpaWindowsTest, ThePrintedAllocationTakesEveryFigureFromTheTaxTotalOfNow) {
    // P-2: the county's tax total 2,000,000; Demo County SELPA at 100 %, checked.
    useForm(89, 2);
    auto& w = open<frmSpEdTaxAlloc>();
    addNew(w, kSelpa);
    box(w, "TaxPer")->setValue(100);
    ASSERT_TRUE(w.CheckSave());
    EXPECT_DOUBLE_EQ(stored("SpEdTaxAlloc", "TaxAmount", 99301, 2).toDouble(), kRatio * 2000000.0);
    // The county's taxes grow by 1,000,000 after the allocation was saved.
    conn().execute("UPDATE Tax SET Total = 3000000 WHERE PERIOD_ID = 2 AND TaxType = 0");
    QStringList drawn;
    setFormReportPreviewHook([&](FormReport& r) {
        EXPECT_GT(r.layout().renderToPdf(dir.file("stale.pdf")), 0);
        drawn = r.layout().drawnTexts(1);
    });
    ui::MsgBoxScript::clear();
    w.Print();
    EXPECT_TRUE(test::shownBoxTexts().isEmpty()) << test::shownBoxTexts().join('\n').toStdString();
    // The total above, the SELPA's line, the allocated sum and the rest agree,
    // every amount money in cents.
    for (const QString& text : {QStringLiteral("100.000000000"), QStringLiteral("0.000000000"), QStringLiteral("0.00")})
        EXPECT_TRUE(drawn.contains(text)) << text.toStdString() << " in " << drawn.join(" / ").toStdString();
    EXPECT_EQ(drawn.count(QStringLiteral("337,035.00")), 3) << drawn.join(" / ").toStdString();
    EXPECT_FALSE(drawn.contains(QStringLiteral("224,690.00"))) << "the amount stored before the change";
    // The certificate number printed is the stored amounts': the page says
    // its figures are not those, until a Check/Save stores them.
    const QString notice =
        QStringLiteral("under the certificate number above: run Check/Save before the form is certified.");
    EXPECT_TRUE(drawn.contains(notice)) << drawn.join(" / ").toStdString();
    ASSERT_TRUE(w.CheckSave());
    drawn.clear();
    w.Print();
    EXPECT_TRUE(drawn.contains(QStringLiteral("337,035.00"))) << drawn.join(" / ").toStdString();
    EXPECT_FALSE(drawn.contains(notice)) << drawn.join(" / ").toStdString();
}

TEST_F(SelpaWindowsTest, TheFiguresOfNowCountTheCountyOfficesOwnRowsAndNameAMissingRatio) {
    // P-1: County rows total 1,000,000. Two SELPAs of the county office, one
    // row of another county office of the county.
    conn().executeScript(
        "INSERT INTO SpEdTaxAlloc (COUNTY_ID, SCHOOL_DISTRICT_ID, FISCAL_YEAR, PERIOD_ID, SCHOOL_ID, "
        "  RES_SCHOOL_DISTRICT_ID, TaxPer, TaxAmount) VALUES "
        "  (99, 10991, 2002, 1, 0, 99301, 60, 1), (99, 10991, 2002, 1, 0, 99302, 15, 2),"
        "  (99, 10992, 2002, 1, 0, 99303, 25, 3);");
    selpa::AllocationNow now = selpa::allocationNow(conn(), 99, 10991, 2002, 1);
    EXPECT_DOUBLE_EQ(now.specialEducationTaxes(), kRatio * 1000000.0);
    EXPECT_DOUBLE_EQ(now.allocatedPercent, 75.0);
    EXPECT_DOUBLE_EQ(now.allocatedAmount, kRatio * 750000.0);
    EXPECT_DOUBLE_EQ(now.amount(60), kRatio * 600000.0);

    // Without County rows nothing is allocated, and no ratio is needed.
    conn().execute("UPDATE Preload SET SpEdRatio = NULL WHERE SCHOOL_DISTRICT_ID = 10991");
    conn().execute("UPDATE Tax SET TaxType = 1 WHERE PERIOD_ID = 1");
    now = selpa::allocationNow(conn(), 99, 10991, 2002, 1);
    EXPECT_EQ(now.specialEducationTaxes(), 0.0);
    EXPECT_EQ(now.allocatedAmount, 0.0);
    EXPECT_DOUBLE_EQ(now.allocatedPercent, 75.0);
    // With them, the missing ratio is named.
    conn().execute("UPDATE Tax SET TaxType = 0 WHERE PERIOD_ID = 1 AND RES_SCHOOL_DISTRICT_ID = 99201");
    try {
        selpa::allocationNow(conn(), 99, 10991, 2002, 1);
        ADD_FAILURE() << "no failure without the ratio";
    } catch (const VbError& e) {
        EXPECT_EQ(e.description(), preload::missingRatioText({Variant(2002), Variant(1), Variant(99), Variant(10991), Variant(0)}));
        EXPECT_TRUE(e.description().contains("(county 99, district 10991) for fiscal year 2002"))
            << e.description().toStdString();
    }
}

// The ratio is the county office's own row as the worksheets read it: in
// Annual its P-2 row before its P-1 row, and never its charter school's row of
// the period.
TEST_F(SelpaWindowsTest, TheRatioIsTheCountyOfficesOwnRowAsTheWorksheetsReadIt) {
    conn().executeScript(
        "INSERT INTO Preload (FISCAL_YEAR, PERIOD_ID, COUNTY_ID, SCHOOL_DISTRICT_ID, SCHOOL_ID, ROP, ROP_DISTRICT, "
        "  SpEdRatio) VALUES (2002, 2, 99, 10991, 0, 0, 0, 0.2), (2002, 3, 99, 10991, 9900021, 0, 0, 0.9);"
        "INSERT INTO Tax (COUNTY_ID, SCHOOL_DISTRICT_ID, FISCAL_YEAR, PERIOD_ID, SCHOOL_ID, RES_COUNTY_ID, "
        "  RES_SCHOOL_DISTRICT_ID, TaxType, Total) VALUES (99, 10991, 2002, 3, 0, 99, 99201, 0, 1000);");
    EXPECT_DOUBLE_EQ(selpa::allocationNow(conn(), 99, 10991, 2002, 3).ratio, 0.2);
    EXPECT_DOUBLE_EQ(selpa::allocationNow(conn(), 99, 10991, 2002, 1).ratio, kRatio);
}

TEST_F(SelpaWindowsTest, ATaxAllocationOfFiftySelpasPrintsClearOfEachOtherAndOfThePageFooter) {
    // Fifty SELPAs of the county at 2% each.
    for (int i = 1; i <= 50; ++i) {
        const QString name = QStringLiteral("Demo SELPA Number %1").arg(i);
        conn().execute("INSERT INTO OVM_LEAS (FISCAL_YEAR, COUNTY_ID, SCHOOL_DISTRICT_ID, SCHOOL_ID, COUNTY_NAME, "
                       "SCHOOL_DISTRICT_NAME, SCHOOL_NAME, LEA_TYPE, STAT_TYPE) "
                       "VALUES (2002, 99, ?, 0, 'Demo County', ?, ?, 5, 'OPEN')",
                       {Variant(99400 + i), Variant(name), Variant(name)});
        conn().execute("INSERT INTO SpEdTaxAlloc (COUNTY_ID, SCHOOL_DISTRICT_ID, FISCAL_YEAR, PERIOD_ID, SCHOOL_ID, "
                       "RES_SCHOOL_DISTRICT_ID, TaxPer, TaxAmount, ResSchoolDistName) "
                       "VALUES (99, 10991, 2002, 1, 0, ?, 2, 0, ?)",
                       {Variant(99400 + i), Variant(name)});
    }
    auto& w = open<frmSpEdTaxAlloc>();
    ASSERT_TRUE(w.CheckSave());
    int pages = 0;
    QStringList drawn, faults;
    setFormReportPreviewHook([&](FormReport& r) {
        pages = r.layout().renderToPdf(dir.file("taxlist.pdf"));
        drawn = r.layout().drawnTexts();
        faults = test::printoutLayoutFaults(r.layout());
    });
    ui::MsgBoxScript::clear();
    w.Print();
    EXPECT_TRUE(test::shownBoxTexts().isEmpty()) << test::shownBoxTexts().join('\n').toStdString();
    EXPECT_GT(pages, 1);
    for (int i : {1, 25, 50}) EXPECT_EQ(drawn.count(QStringLiteral("Demo SELPA Number %1").arg(i)), 1) << i;
    EXPECT_TRUE(faults.isEmpty()) << faults.join('\n').toStdString();
}

TEST_F(SelpaWindowsTest, CopyReplacesChosenSelpasAndRecomputesEveryAmount) {
    // P-1: both SELPAs; P-2: a row of the first SELPA to be replaced.
    conn().executeScript(
        "INSERT INTO SpEdTaxAlloc (COUNTY_ID, SCHOOL_DISTRICT_ID, FISCAL_YEAR, PERIOD_ID, SCHOOL_ID, "
        "  RES_SCHOOL_DISTRICT_ID, TaxPer, TaxAmount, ResSchoolDistName) VALUES "
        "  (99, 10991, 2002, 1, 0, 99301, 70, 1, 'Demo County SELPA'),"
        "  (99, 10991, 2002, 1, 0, 99302, 30, 2, 'North Demo SELPA'),"
        "  (99, 10991, 2002, 2, 0, 99301, 10, 3, 'Demo County SELPA');");
    // P-2 was last checked with an error.
    conn().execute("INSERT INTO LEA_FORMS_STATUS (FORM_NO, COUNTY_ID, SCHOOL_DISTRICT_ID, SCHOOL_ID, FISCAL_YEAR, "
                   "PERIOD_ID, NUM_RECORD, NUM_ERROR, NUM_WARNING, LAST_EDIT_CHECK_DATE, LAST_MODIFIED_DATE) VALUES "
                   "(89, 99, 10991, 0, 2002, 2, 1, 1, 0, '2003-04-16 09:00:00', '2003-04-16 09:00:00')");
    useForm(89, 2);
    auto& w = open<frmSpEdTaxAlloc>();
    EXPECT_EQ(w.Text2->text(), "1 of 1");
    ASSERT_TRUE(w.mnuCopy->isEnabled());
    QStringList offered;
    PeriodCopyDialog::setHeadlessHook([&](PeriodCopyDialog& d) {
        EXPECT_EQ(d.windowTitle(), "Copy Tax Allocation Percentages");
        EXPECT_TRUE(d.isEnabled());   // usable over its window
        EXPECT_TRUE(d.cmdAddNew->isEnabled());
        for (int i = 0; i < d.chooser->lstSchools->count(); ++i) offered << d.chooser->lstSchools->item(i)->text();
        d.chooser->moveAllRight();
        snapshot(d, "frmSelpaCopy.png");
        d.cmdAddNew_Click();
        d.cmdCancel_Click();
    });
    ui::MsgBoxScript::clear();
    ui::MsgBoxScript::push(ui::Answer::Yes);
    w.mnuCopy->trigger();
    EXPECT_EQ(offered, (QStringList{"99301 0     Demo County SELPA     70.0000%   [P-2 rows exist]",
                                    "99302 0     North Demo SELPA     30.0000%"}));
    EXPECT_EQ(test::shownBoxTexts(),
              (QStringList{"The copy would replace the P-2 rows of:\r\n\r\n99301 0     Demo County SELPA     "
                           "70.0000%\r\n\r\nReplace them? Yes replaces them, No copies only to the LEAs without "
                           "P-2 rows, Cancel copies nothing.",
                           "Copy operation completed"}));
    EXPECT_EQ(w.Text2->text(), "1 of 2");   // read again
    EXPECT_DOUBLE_EQ(stored("SpEdTaxAlloc", "TaxPer", 99301, 2).toDouble(), 70.0);
    EXPECT_DOUBLE_EQ(stored("SpEdTaxAlloc", "TaxAmount", 99301, 2).toDouble(), kRatio * (0.7 * 2000000.0));
    EXPECT_DOUBLE_EQ(stored("SpEdTaxAlloc", "TaxAmount", 99302, 2).toDouble(), kRatio * (0.3 * 2000000.0));
    EXPECT_EQ(conn().scalar("SELECT COUNT(*) FROM SpEdTaxAlloc WHERE PERIOD_ID = 2").toLong(), 2);
    // No check ran: the counts of the last check stay and the form reads as
    // changed since then.
    EXPECT_EQ(status(89, 2), "2|1|0|older");
    expectKeysFresh("SpEdTaxAlloc", 2);

    // In the Annual period with no P-2 rows of its own: "Data does not exist".
    conn().execute("DELETE FROM SpEdTaxAlloc WHERE PERIOD_ID = 2");
    useForm(89, 3);
    auto& annual = open<frmSpEdTaxAlloc>();
    ui::MsgBoxScript::clear();
    annual.mnuCopy->trigger();
    EXPECT_EQ(test::shownBoxTexts(), QStringList{"Data does not exist"});
}

TEST_F(SelpaWindowsTest, AdaAllocationDrawsAttendanceAtAddAndAtEverySave) {
    useForm(88, 2);
    const double coe = selpa::attendanceCoe(conn(), gParam());
    const double operated = selpa::attendanceOperatedPrograms(conn(), gParam());
    EXPECT_DOUBLE_EQ(operated, 18.25 + 12.75 + 24);   // the demo county office's two residences
    auto& w = open<frmSelpaADAAlloc>();
    EXPECT_FALSE(w.cmdEditCheck->isEnabled());
    addNew(w, kSelpa);
    EXPECT_DOUBLE_EQ(box(w, "AttCOE")->value(), coe);
    EXPECT_DOUBLE_EQ(box(w, "AttCOEOP")->value(), operated);
    EXPECT_FALSE(box(w, "AttCOE")->isEnabled());
    EXPECT_FALSE(box(w, "Total")->isVisible());
    box(w, "DistADA")->setValue(3.5);
    box(w, "ADAAdjust")->setValue(1.25);
    snapshot(w, "frmSelpaADAAlloc.png");
    ASSERT_TRUE(w.Save());
    EXPECT_DOUBLE_EQ(stored("SelpaADAAlloc", "Total", 99301, 2).toDouble(), 1.25 + coe + operated + 3.5);
    EXPECT_EQ(status(88, 2), "1|0|0|same");

    // The attendance form changes: the next save draws it again.
    conn().execute("UPDATE AttCoeCcSe SET TotalADAHigh = TotalADAHigh + 10 WHERE PERIOD_ID = 2 AND "
                   "RES_SCHOOL_DISTRICT_ID = 99203");
    ASSERT_TRUE(w.Save());
    EXPECT_DOUBLE_EQ(stored("SelpaADAAlloc", "AttCOEOP", 99301, 2).toDouble(), operated + 10);
    expectKeysFresh("SelpaADAAlloc", 2);

    QStringList drawn;
    setFormReportPreviewHook([&](FormReport& r) {
        EXPECT_GT(r.layout().renderToPdf(dir.file("ada.pdf")), 0);
        drawn = r.layout().drawnTexts(1);
    });
    w.Print();
    for (const QString& text : {kSelpa, QStringLiteral("Attendance COE allocated to this SELPA"), QStringLiteral("3.50")})
        EXPECT_TRUE(drawn.contains(text)) << text.toStdString();
}

}  // namespace
