// The two revenue-limit forms reached as their users reach them: the LEA kind
// ticked in the main window (its menu item is hidden, its handler is the
// main window's), the form opened from the forms grid, typed, saved, printed
// and deleted, and the forms grid showing the certificate number and the
// checked status after each closing.

#include "navlea_fixture.h"

#include "entry_screen_services/CertKeys.h"
#include "entry_screen_services/EntryPage.h"
#include "forms/district_county_revenue_limit/frmCountyRevenueLimitFormO.h"
#include "forms/district_county_revenue_limit/frmDistrictRevenueLimitK12.h"
#include "main_window/EntryScreenRegistry.h"
#include "main_window/RegisterFormWindows.h"
#include "platform/report/Report.h"
#include "platform/ui/NumericBox.h"
#include "printing/FormReport.h"
#include "printing/PrintDriver.h"

#include <QFile>
#include <functional>

using namespace pd;
using namespace pd::test;

namespace {

// Each test stores a function in atDistrict or atCounty and then opens the form from the grid; the
// function plays the user inside the real window, and the test goes on once that window has
// closed. The factories registered in SetUp read these members when a window is made, so one
// registration serves several openings with different actions. Results are then checked outside
// the window, in the forms grid and in the database. Period 2 is the one SetUp empties and stored
// counts, so the tests that save run in it.
class RevenueLimitWalkTest : public NavLeaTest {
protected:
    void SetUp() override {
        NavLeaTest::SetUp();
        // Maple Run's P-2 form is typed here into an empty period.
        gAdoUtil().Conn().execute("DELETE FROM DistrictLimitK12 WHERE SCHOOL_DISTRICT_ID = 99201 AND PERIOD_ID = 2");
        // The status row goes with the form row, so no certificate or check result of an earlier
        // form is left for this period.
        gAdoUtil().Conn().execute(
            "DELETE FROM LEA_FORMS_STATUS WHERE FORM_NO = 92 AND SCHOOL_DISTRICT_ID = 99201 AND PERIOD_ID = 2");
        // The program's windows are registered first and two of them replaced below; the other way
        // round they would take the place of the played ones.
        registerFormWindows();
        // The lambda captures the fixture, not the function: atDistrict is still empty here and is
        // looked up at each opening.
        registerEntryScreen(QStringLiteral("DISTRICTLIMITK12"), [this] {
            return std::make_unique<UserAtWindow<frmDistrictRevenueLimitK12>>(atDistrict);
        });
        registerEntryScreen(QStringLiteral("COUNTYREVENUELIMITFORMO"), [this] {
            return std::make_unique<UserAtWindow<frmCountyRevenueLimitFormO>>(atCounty);
        });
        report::setPrinterInstalledOverride(0);
    }
    // The registrations, the preview hook and the printer override outlive a fixture, and the two
    // factories hold a pointer to this one, so all are put back before it goes.
    void TearDown() override {
        registerFormWindows();   // the program's own windows again
        setFormReportPreviewHook({});
        report::setPrinterInstalledOverride(-1);
        NavLeaTest::TearDown();
    }

    // The first page that has the column decides. If its control is not a NumericBox the cast
    // gives null and later pages are not tried, so callers that use the result directly must name
    // a numeric column of the form.
    static ui::NumericBox* box(QWidget& window, const char* column) {
        for (EntryPage* p : window.findChildren<EntryPage*>())
            if (QWidget* b = p->box(QLatin1String(column))) return qobject_cast<ui::NumericBox*>(b);
        return nullptr;
    }
    static void type(QWidget& window, const char* column, const QString& text) {
        ui::NumericBox* b = box(window, column);
        ASSERT_NE(b, nullptr) << column;
        // Selecting the old content makes the keys replace it; without this, typing 0.125 after a
        // refused 1 would add to the 1.
        b->setFocus();
        b->selectAll();
        QTest::keyClicks(b, text);
    }
    // The text for a missing row is not empty, so the isEmpty checks after a delete fail if the
    // form has dropped out of the grid.
    static QString grid(frmMain& w, const char* form, const char* column) {
        const int row = formRow(w, form);
        return row < 0 ? QStringLiteral("no row") : w.formsModel()->text(row, QLatin1String(column));
    }
    static QStringList boxTexts() {
        QStringList out;
        for (const ui::ShownBox& b : ui::MsgBoxScript::shown()) out << b.text;
        return out;
    }
    // Prints the open window to a PDF; the texts drawn on its first page.
    QStringList printToPdf(FormWindow& window, const QString& pdf) {
        QStringList drawn;
        // The hook fills drawn while the menu action runs. It holds pdf and drawn by reference and
        // so is cleared before they go out of scope.
        setFormReportPreviewHook([&](FormReport& r) {
            r.layout().renderToPdf(pdf);
            drawn = r.layout().drawnTexts();
        });
        window.action("mnuFile_Print")->trigger();
        setFormReportPreviewHook({});
        return drawn;
    }
    // A table name cannot be a bound parameter, so it is put into the text; pass literals only.
    // Year 2002 and period 2 are fixed, so a count means nothing for a test in another period.
    static long stored(const char* table, int district) {
        return gAdoUtil()
            .Conn()
            .scalar(QStringLiteral("SELECT count(*) FROM %1 WHERE SCHOOL_DISTRICT_ID = ? AND FISCAL_YEAR = 2002 AND "
                                   "PERIOD_ID = 2")
                        .arg(QLatin1String(table)),
                    {Variant(district)})
            .toLong();
    }

    // Set the matching function before calling open; it may refer to locals of the test, since it
    // runs before open returns.
    std::function<void(frmDistrictRevenueLimitK12&)> atDistrict;
    std::function<void(frmCountyRevenueLimitFormO&)> atCounty;
};

TEST_F(RevenueLimitWalkTest, ElementaryDistrictUserSavesPrintsAndDeletesItsForm) {
    gParam().ReportPeriod = 2;
    logOnAs(3, 99, 99201, 0);
    LeaTestMain w;
    w.show();
    QApplication::processEvents();
    w.mnuLEA_SD_Revenue_Click();
    ASSERT_EQ(w.dgLEAModel->rowCount(), 1);

    // Stays 0 unless the callback reaches the line after its save. A failed ASSERT in there leaves
    // only the callback, which is why the key is tested again after open.
    std::int32_t certKey = 0;
    atDistrict = [&](frmDistrictRevenueLimitK12& f) {
        EXPECT_FALSE(box(f, "Amount")->isEnabled());                 // B-5: no exception
        EXPECT_FALSE(box(f, "SumOfDaysOfOperation")->isEnabled());   // D-2: Annual only
        type(f, "SecondPrincipalADA", "2468.4");
        type(f, "CommunityRedevelopmentFund", "18500");
        type(f, "TotalSalariesEmployeesPERS", "8450000");
        type(f, "ApprovedWaiverAmount", "1");
        // A PERSssp of 1 is refused with one message and no stored row; 0.125 in the same box then
        // lets the save through.
        type(f, "PERSssp", "1");
        ui::MsgBoxScript::clear();
        EXPECT_FALSE(f.Save());
        EXPECT_EQ(boxTexts(), QStringList{frmDistrictRevenueLimitK12::kPersRateMessage});
        EXPECT_EQ(stored("DistrictLimitK12", 99201), 0);
        type(f, "PERSssp", "0.125");
        ASSERT_TRUE(f.Save());
        certKey = f.GParam.CertKey;
    };
    open(w, 99201, "DISTRICTLIMITK12");
    EXPECT_EQ(stored("DistrictLimitK12", 99201), 1);
    ASSERT_NE(certKey, 0);
    // The grid shows the key as formatted text, so the expected value goes through the same
    // formatting.
    EXPECT_EQ(grid(w, "DISTRICTLIMITK12", "CERTIFICATE_NUMBER"),
              frmMain::certificateNumberText(Variant(certKey)).toString());
    EXPECT_EQ(grid(w, "DISTRICTLIMITK12", "NUM_ERROR"), QStringLiteral("0"));
    EXPECT_FALSE(grid(w, "DISTRICTLIMITK12", "LAST_EDIT_CHECK_DATE").isEmpty());

    // Opened again: the stored row, printed, then deleted.
    const QString pdf = dir.path() + QStringLiteral("/district.pdf");
    QStringList drawn;
    atDistrict = [&](frmDistrictRevenueLimitK12& f) {
        // Typed as 18500 in the first window, so the grouped text here shows that the value came
        // back from the stored row.
        EXPECT_EQ(box(f, "CommunityRedevelopmentFund")->formattedText(), QStringLiteral("18,500"));
        drawn = printToPdf(f, pdf);
        // The answer is queued first, because Delete asks its question before it returns.
        ui::MsgBoxScript::push(ui::Answer::Yes);
        EXPECT_TRUE(f.Delete());
    };
    open(w, 99201, "DISTRICTLIMITK12");
    EXPECT_GT(QFile(pdf).size(), 1000);
    EXPECT_TRUE(drawn.contains(QStringLiteral("8,450,000")));
    EXPECT_TRUE(drawn.contains(QStringLiteral("Certificate Number: ") + FormatCertKey(certKey)));
    EXPECT_EQ(stored("DistrictLimitK12", 99201), 0);
    EXPECT_TRUE(grid(w, "DISTRICTLIMITK12", "CERTIFICATE_NUMBER").isEmpty());
}

// Period 3 is the annual one, so SumOfDaysOfOperation is open here while it was shut in period 2.
// The flag seen makes the test fail if the window never opens, as the checks inside would then not
// run at all.
TEST_F(RevenueLimitWalkTest, UnifiedDistrictWithTheExceptionOpensItsSpecialAdjustmentLine) {
    gParam().ReportPeriod = 3;
    logOnAs(2, 99, 10991, 0);
    LeaTestMain w;
    w.show();
    QApplication::processEvents();
    w.mnuLEA_SD_Revenue_Click();
    bool seen = false;
    atDistrict = [&](frmDistrictRevenueLimitK12& f) {
        seen = true;
        EXPECT_TRUE(box(f, "Amount")->isEnabled());
        EXPECT_TRUE(box(f, "SumOfDaysOfOperation")->isEnabled());
    };
    open(w, 99203, "DISTRICTLIMITK12");
    EXPECT_TRUE(seen);
}

TEST_F(RevenueLimitWalkTest, CountyOfficeUserSavesPrintsAndDeletesFormO) {
    gParam().ReportPeriod = 2;
    logOnAs(2, 99, 10991, 0);
    LeaTestMain w;
    w.show();
    QApplication::processEvents();
    w.mnuLEA_COE_Revenue_Click();

    std::int32_t certKey = 0;
    atCounty = [&](frmCountyRevenueLimitFormO& f) {
        EXPECT_FALSE(box(f, "ExcessEducationRevenueAugmentationFund")->isEnabled());   // no ERAF exception
        EXPECT_FALSE(box(f, "DaysofOperation")->isEnabled());                          // Annual only
        type(f, "TotalSalary", "11850000");
        ASSERT_TRUE(f.Save());
        certKey = f.GParam.CertKey;
    };
    open(w, 10991, "COUNTYREVENUELIMITFORMO");
    // If the save in the callback fails, the callback ends there and the test carries on to this
    // count, which then reports it.
    EXPECT_EQ(stored("CountyRevenueLimitFormO", 10991), 1);
    EXPECT_EQ(grid(w, "COUNTYREVENUELIMITFORMO", "CERTIFICATE_NUMBER"),
              frmMain::certificateNumberText(Variant(certKey)).toString());
    EXPECT_EQ(grid(w, "COUNTYREVENUELIMITFORMO", "NUM_ERROR"), QStringLiteral("0"));

    const QString pdf = dir.path() + QStringLiteral("/formo.pdf");
    QStringList drawn;
    atCounty = [&](frmCountyRevenueLimitFormO& f) {
        drawn = printToPdf(f, pdf);
        ui::MsgBoxScript::push(ui::Answer::Yes);
        EXPECT_TRUE(f.Delete());
    };
    open(w, 10991, "COUNTYREVENUELIMITFORMO");
    EXPECT_GT(QFile(pdf).size(), 1000);
    EXPECT_TRUE(drawn.contains(QStringLiteral("11,850,000")));
    // The row is gone, while the form itself stays listed in the grid with an empty certificate
    // cell.
    EXPECT_EQ(stored("CountyRevenueLimitFormO", 10991), 0);
    EXPECT_TRUE(grid(w, "COUNTYREVENUELIMITFORMO", "CERTIFICATE_NUMBER").isEmpty());
}

}  // namespace
