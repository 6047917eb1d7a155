// The county office's copies from the previous period and the special
// education tax allocation that reads its property taxes, through the real
// windows: Tools > Copy P-1 to P-2 of the Property Taxes window names the
// districts whose P-2 rows it would replace and asks before it writes, every
// district shows whole in its lists, and the copy records no check; a
// Property Taxes save leaves the allocation to be checked again, and its
// printout takes every figure from the tax total of now.

#include "JourneyDriver.h"

#include "entry_screen_services/PeriodCopyDialog.h"
#include "entry_screen_services/TwoListChooser.h"
#include "platform/ui/NumericBox.h"

#include <QApplication>
#include <QListWidget>
#include <QScreen>
#include <QScrollBar>
#include <QTest>

#include <ostream>

using namespace pd;
using namespace pd::journey;

namespace {

const QString kMaple = QStringLiteral("Maple Run Elementary School District");
const QString kOffice = QStringLiteral("Demo County Office of Education");
const QString kRidge = QStringLiteral("Ridgecrest Union High School District");
const char* const kBefore = "2003-04-16 09:00:00";

// A status row of the county office checked without errors when it last changed.
void checkedStatus(db::Connection& c, int formNo, int period, int records) {
    c.execute("DELETE FROM LEA_FORMS_STATUS WHERE FORM_NO = ? AND COUNTY_ID = 99 AND SCHOOL_DISTRICT_ID = 10991 AND "
              "SCHOOL_ID = 0 AND FISCAL_YEAR = 2002 AND PERIOD_ID = ?",
              {Variant(formNo), Variant(period)});
    c.execute("INSERT INTO LEA_FORMS_STATUS (FORM_NO, COUNTY_ID, SCHOOL_DISTRICT_ID, SCHOOL_ID, FISCAL_YEAR, PERIOD_ID, "
              "NUM_RECORD, NUM_ERROR, NUM_WARNING, LAST_EDIT_CHECK_DATE, LAST_MODIFIED_DATE) "
              "VALUES (?, 99, 10991, 0, 2002, ?, ?, 0, 0, ?, ?)",
              {Variant(formNo), Variant(period), Variant(records), Variant(QString::fromLatin1(kBefore)),
               Variant(QString::fromLatin1(kBefore))});
}

// The demo county in a program folder of its own, with the rows of script
// added and the county office's status rows of (form, period, records)
// checked when they last changed.
struct Checked {
    int form, period, records;
};
void layOutCounty(const QString& root, const char* script, std::initializer_list<Checked> checked) {
    layOutProgram(root);
    auto db = openDatabase(root);
    db->executeScript(QString::fromLatin1(script));
    for (const Checked& c : checked) checkedStatus(*db, c.form, c.period, c.records);
}

// What the export reads of a status row of the county office: "passes"
// (checked without errors since its last change), "changed" (changed since
// its last check), "unchecked" (no check to go by), "none".
QString exportState(db::Connection& c, int formNo, int period) {
    const Variant v = c.scalar(
        "SELECT CASE WHEN NUM_ERROR = 0 AND LAST_EDIT_CHECK_DATE >= LAST_MODIFIED_DATE THEN 'passes' "
        "WHEN NUM_ERROR = 0 AND LAST_EDIT_CHECK_DATE < LAST_MODIFIED_DATE THEN 'changed' ELSE 'unchecked' END "
        "FROM LEA_FORMS_STATUS WHERE FORM_NO = ? AND COUNTY_ID = 99 AND SCHOOL_DISTRICT_ID = 10991 AND SCHOOL_ID = 0 "
        "AND FISCAL_YEAR = 2002 AND PERIOD_ID = ?",
        {Variant(formNo), Variant(period)});
    return v.isNull() || v.isEmpty() ? QStringLiteral("none") : v.toString();
}

// The county office's P-2 tax rows as "residence/type/Total".
QStringList p2Taxes(db::Connection& c) {
    QStringList out;
    db::Recordset rs;
    rs.open("SELECT RES_SCHOOL_DISTRICT_ID || '/' || TaxType || '/' || CAST(Total AS INTEGER) FROM Tax WHERE "
            "COUNTY_ID = 99 AND SCHOOL_DISTRICT_ID = 10991 AND FISCAL_YEAR = 2002 AND PERIOD_ID = 2 "
            "ORDER BY RES_SCHOOL_DISTRICT_ID, TaxType",
            c);
    for (; !rs.EOF(); rs.moveNext()) out << rs.field(0).value().toString();
    return out;
}

// In P-2, the form of the forms grid of the first LEA of whichever LEA list
// lists it, its window used by steps and then closed. False when no list
// lists the form or its window did not show.
bool inForm(ProgramRun& run, const QString& form, const std::function<void(FormWindow&)>& steps) {
    frmMain& w = run.main();
    for (const QString& list : leaLists(w)) {
        run.menu(list);
        if (!run.chooseFirstLea()) continue;
        if (!w.menuItem(QStringLiteral("mnuPeriod_P2"))->isChecked()) {
            run.menu(QStringLiteral("mnuPeriod_P2"));
            if (!run.chooseFirstLea()) continue;
        }
        const int row = formRow(w, form);
        if (row < 0) continue;
        bool shown = false;
        run.player.expect(QStringLiteral("the entry window of ") + form,
                          [](QWidget* x) { return qobject_cast<FormWindow*>(x) != nullptr; },
                          [&](QWidget& x) {
                              shown = true;
                              steps(static_cast<FormWindow&>(x));
                              if (x.isVisible() && !useItem(x, "mnuFile_Close")) x.close();
                          },
                          true);
        clickRecordSelector(w.dgForms, row);
        EXPECT_TRUE(waitFor([&] { return w.isEnabled(); }, 30000)) << "the main window stays disabled after " << form.toStdString();
        if (!shown) run.player.clear();
        return shown;
    }
    ADD_FAILURE() << "no LEA list lists " << form.toStdString();
    return false;
}

// The items of a list that cannot be read whole: wider than the list beside
// its scroll bar, with no sideways scrolling that brings the rest into view
// (a list as wide as its screen allows scrolls a longer item).
QStringList cutItems(const QListWidget& l) {
    QStringList out;
    const int room = l.viewport()->width() - l.verticalScrollBar()->sizeHint().width();
    const QScrollBar* across = l.horizontalScrollBar();
    const int reach = across->isVisible() ? across->maximum() + l.viewport()->width() : room;
    for (int i = 0; i < l.count(); ++i) {
        const int text = l.fontMetrics().horizontalAdvance(l.item(i)->text());
        if (text > room && text > reach) out << l.item(i)->text();
    }
    return out;
}

struct TaxCopy : JourneyRow {
    ui::Answer answer;          // to "The copy would replace the P-2 rows of: ..."
    QStringList p2After;        // the P-2 rows afterwards
    const char* taxState;       // the export's reading of the Property Taxes status
    const char* allocationState;  // and of the special education tax allocation's
};

const QStringList kP2Demo = {"10991/0/2147000", "99201/1/1068100", "99203/1/2754600"};

const TaxCopy kTaxCopies[] = {
    {"YesReplacesTheTypedRows", ui::Answer::Yes, {"10991/0/1900000", "99201/1/114608", "99202/1/50000", "99203/1/2754600"},
     "changed", "unchecked"},
    {"NoCopiesOnlyToTheDistrictWithoutP2Rows", ui::Answer::No,
     {"10991/0/2147000", "99201/1/1068100", "99202/1/50000", "99203/1/2754600"}, "changed", "unchecked"},
    {"CancelWritesNothing", ui::Answer::Cancel, kP2Demo, "passes", "passes"},
};

class TaxCopyJourney : public ::testing::TestWithParam<TaxCopy> {};

TEST_P(TaxCopyJourney, TheCopyAsksBeforeItReplacesP2Rows) {
    const TaxCopy c = GetParam();
    test::TempDir dir;
    // P-1 rows of the county office: its own County row and District rows of
    // Maple Run (which hold P-2 rows) and Ridgecrest (which holds none). P-2
    // was saved (and so checked); so was the allocation that reads it.
    layOutCounty(dir.path(),
            "INSERT INTO Tax (COUNTY_ID, SCHOOL_DISTRICT_ID, FISCAL_YEAR, PERIOD_ID, SCHOOL_ID, RES_COUNTY_ID, "
            "  RES_SCHOOL_DISTRICT_ID, TaxType, Secured, Total, ResCountyName, ResSchoolDistName) VALUES "
            "  (99, 10991, 2002, 1, 0, 99, 10991, 0, 1700000, 1900000, 'Demo County', 'Demo County Office of Education'),"
            "  (99, 10991, 2002, 1, 0, 99, 99201, 1, 100000, 114608, 'Demo County', 'Maple Run Elementary School District'),"
            "  (99, 10991, 2002, 1, 0, 99, 99202, 1, 50000, 50000, 'Demo County', 'Ridgecrest Union High School District');",
            {{29, 2, 3}, {89, 2, 1}});
    ASSERT_EQ(p2Taxes(*openDatabase(dir.path())), kP2Demo);
    ProgramRun run(dir.path(), ProgramRun::Boxes::OnScreen);
    ASSERT_TRUE(run.logOn(QStringLiteral("Lucia Fennimore")));
    QStringList offered, cut;
    bool dialogShown = false;
    ASSERT_TRUE(inForm(run, QStringLiteral("TAX"), [&](FormWindow& w) {
        w.ChooseKind(1);   // District
        run.player.expect(QStringLiteral("the copy dialog"),
                          [](QWidget* x) { return qobject_cast<PeriodCopyDialog*>(x) != nullptr; },
                          [&](QWidget& x) {
                              dialogShown = true;
                              auto& d = static_cast<PeriodCopyDialog&>(x);
                              for (int i = 0; i < d.chooser->lstSchools->count(); ++i)
                                  offered << d.chooser->lstSchools->item(i)->text();
                              d.chooser->cmdRightAll->click();
                              QApplication::processEvents();   // the lists lay out what they now hold
                              cut = cutItems(*d.chooser->lstSchools) + cutItems(*d.chooser->lstSelected);
                              EXPECT_LE(d.frameGeometry().width(), d.screen()->availableGeometry().width())
                                  << "the copy dialog is wider than its screen";
                              ui::MsgBoxScript::push(c.answer);
                              // Called off: Close asks whether to copy the districts still chosen.
                              if (c.answer == ui::Answer::Cancel) ui::MsgBoxScript::push(ui::Answer::No);
                              d.cmdAddNew->click();
                              d.cmdCancel->click();
                          },
                          true);
        EXPECT_TRUE(useItem(w, "mnuCopy")) << "Tools > Copy P-1 to P-2 is not available";
    }));
    EXPECT_TRUE(dialogShown);
    EXPECT_EQ(offered, (QStringList{"10991     " + kOffice + "   [P-2 rows exist]",
                                    "99201     " + kMaple + "   [P-2 rows exist]", "99202     " + kRidge}));
    EXPECT_TRUE(cut.isEmpty()) << "cut: " << cut.join(" | ").toStdString();
    const QStringList answered = run.boxes()->answered();
    ASSERT_FALSE(answered.isEmpty());
    EXPECT_EQ(answered.front(), "District List: The copy would replace the P-2 rows of:\r\n\r\n10991     " + kOffice +
                                    "\r\n99201     " + kMaple +
                                    "\r\n\r\nReplace them? Yes replaces them, No copies only to the LEAs without P-2 "
                                    "rows, Cancel copies nothing.");
    EXPECT_EQ(answered.size() > 1 && answered[1].endsWith(QLatin1String("Copy operation completed")),
              c.answer != ui::Answer::Cancel)
        << answered.join(" | ").toStdString();
    auto db = openDatabase(dir.path());
    EXPECT_EQ(p2Taxes(*db), c.p2After);
    EXPECT_EQ(exportState(*db, 29, 2), QString::fromLatin1(c.taxState));
    EXPECT_EQ(exportState(*db, 89, 2), QString::fromLatin1(c.allocationState));
}

INSTANTIATE_TEST_SUITE_P(Answers, TaxCopyJourney, ::testing::ValuesIn(kTaxCopies), JourneyRowName{});

// The SELPA allocation copy: a P-2 row typed at 100 % and a P-1 row at 40 %.
TEST(SelpaCopyJourney, TheCopyAsksBeforeItReplacesTheP2RowAndRecordsNoCheck) {
    test::TempDir dir;
    layOutCounty(dir.path(),
                 "INSERT INTO SpEdTaxAlloc (COUNTY_ID, SCHOOL_DISTRICT_ID, FISCAL_YEAR, PERIOD_ID, SCHOOL_ID, "
                 "  RES_SCHOOL_DISTRICT_ID, TaxPer, TaxAmount, ResSchoolDistName) VALUES "
                 "  (99, 10991, 2002, 1, 0, 99301, 40, 1, 'Demo County SELPA'),"
                 "  (99, 10991, 2002, 2, 0, 99301, 100, 241204.715, 'Demo County SELPA');",
                 {{89, 2, 1}});
    ProgramRun run(dir.path(), ProgramRun::Boxes::OnScreen);
    ASSERT_TRUE(run.logOn(kCountyOffice));
    QStringList offered;
    ASSERT_TRUE(inForm(run, QStringLiteral("SPEDTAXALLOC"), [&](FormWindow& w) {
        run.player.expect(QStringLiteral("the copy dialog"),
                          [](QWidget* x) { return qobject_cast<PeriodCopyDialog*>(x) != nullptr; },
                          [&](QWidget& x) {
                              auto& d = static_cast<PeriodCopyDialog&>(x);
                              for (int i = 0; i < d.chooser->lstSchools->count(); ++i)
                                  offered << d.chooser->lstSchools->item(i)->text();
                              d.chooser->cmdRightAll->click();
                              ui::MsgBoxScript::push(ui::Answer::Yes);
                              d.cmdAddNew->click();
                              d.cmdCancel->click();
                          },
                          true);
        EXPECT_TRUE(useItem(w, "mnuCopy")) << "Tools > Copy Data is not available";
    }));
    EXPECT_EQ(offered, QStringList{"99301 0     Demo County SELPA     40.0000%   [P-2 rows exist]"});
    const QStringList answered = run.boxes()->answered();
    ASSERT_FALSE(answered.isEmpty());
    EXPECT_TRUE(answered.front().startsWith(QLatin1String(
        "Copy Tax Allocation Percentages: The copy would replace the P-2 rows of:\r\n\r\n99301 0     Demo County SELPA")))
        << answered.join(" | ").toStdString();
    auto db = openDatabase(dir.path());
    EXPECT_DOUBLE_EQ(db->scalar("SELECT TaxPer FROM SpEdTaxAlloc WHERE PERIOD_ID = 2 AND RES_SCHOOL_DISTRICT_ID = 99301")
                         .toDouble(),
                     40.0);
    // 40 % would fail its check: the copy claims none.
    EXPECT_EQ(exportState(*db, 89, 2), "changed");
}

// Property Taxes, County, A-1 Secured 1,850,000 -> 2,850,000, Save; then the
// allocation (Demo County SELPA at 100 %, checked on the old total) printed.
TEST(SpecialEducationTaxJourney, APropertyTaxesSaveLeavesTheAllocationToBeCheckedAndItsPrintoutAgrees) {
    PD_REQUIRE_PDFTOTEXT();
    test::TempDir dir;
    // 0.112345 x 2,147,000: the amount the last save stored.
    layOutCounty(dir.path(),
                 "INSERT INTO SpEdTaxAlloc (COUNTY_ID, SCHOOL_DISTRICT_ID, FISCAL_YEAR, PERIOD_ID, SCHOOL_ID, "
                 "RES_SCHOOL_DISTRICT_ID, TaxPer, TaxAmount, ResSchoolDistName) "
                 "VALUES (99, 10991, 2002, 2, 0, 99301, 100, 241204.715, 'Demo County SELPA');",
                 {{89, 2, 1}});
    ProgramRun run(dir.path(), ProgramRun::Boxes::OnScreen);
    ASSERT_TRUE(run.logOn(kCountyOffice));
    bool saved = false;
    ASSERT_TRUE(inForm(run, QStringLiteral("TAX"), [&](FormWindow& w) {
        w.ChooseKind(0);   // County
        auto* secured = qobject_cast<ui::NumericBox*>(w.findChild<QWidget*>(QStringLiteral("txtSecured")));
        ASSERT_NE(secured, nullptr);
        secured->setFocus();
        secured->selectAll();
        QTest::keyClicks(secured, "2850000");
        saved = useItem(w, "mnuFile_Save");
    }));
    ASSERT_TRUE(saved);
    {
        auto db = openDatabase(dir.path());
        EXPECT_DOUBLE_EQ(db->scalar("SELECT SUM(Total) FROM Tax WHERE PERIOD_ID = 2 AND TaxType = 0").toDouble(), 3147000);
        EXPECT_EQ(exportState(*db, 89, 2), "unchecked") << "the allocation stays checked on the old total";
    }
    const QString pdf = dir.file(QStringLiteral("allocation.pdf"));
    run.printToPdf(pdf);
    ASSERT_TRUE(inForm(run, QStringLiteral("SPEDTAXALLOC"), [&](FormWindow& w) { printForm(run.player, w); }));
    const QStringList printed = words(pdfText(pdf));
    ASSERT_FALSE(printed.isEmpty()) << "nothing printed; boxes: " << run.boxes()->answered().join(" | ").toStdString();
    // 0.112345 x 3,147,000 = 353,549.715 above, on the SELPA's line and in the
    // allocated sum, money in cents; nothing left unallocated.
    EXPECT_EQ(printed.count(QStringLiteral("353,549.72")), 3) << printed.join(' ').toStdString();
    EXPECT_EQ(printed.count(QStringLiteral("100.000000000")), 2) << printed.join(' ').toStdString();
    EXPECT_TRUE(printed.contains(QStringLiteral("0.000000000")));
    EXPECT_TRUE(printed.contains(QStringLiteral("0.00")));
    EXPECT_FALSE(printed.contains(QStringLiteral("241,204.72"))) << "the amount stored on the old total";
    EXPECT_FALSE(printed.contains(QStringLiteral("112,345.00"))) << "an unallocated amount beside 100 %";
}

}  // namespace
