// The two-list chooser and the copy of rows from the previous period.

#include "esdialogs_fixture.h"

#include "entry_screen_services/CertKeys.h"
#include "entry_screen_services/PeriodCopy.h"
#include "entry_screen_services/PeriodCopyDialog.h"
#include "entry_screen_services/TwoListChooser.h"
#include "platform/ui/EventLoops.h"

#include <QApplication>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QScreen>
#include <QPushButton>
#include <QTimer>
#include <QScrollBar>
#include <QWidget>

using namespace pd;
using ui::Answer;
using ui::MsgBoxScript;

namespace {

// Reads the item texts from top to bottom, so comparing with a QStringList checks the order as
// well as the contents. An empty list gives an empty result.
QStringList texts(const QListWidget* l) {
    QStringList out;
    for (int i = 0; i < l->count(); ++i) out << l->item(i)->text();
    return out;
}

// Pins the order each move produces, because chosenKeys() follows the right-hand list. A move of
// selected items appends them from the last selected to the first, while moving all keeps the
// order they stand in.
TEST(TwoListChooserTest, MovesKeepKeysAndFollowTheListOrder) {
    QWidget host;
    TwoListChooser c(&host, "left", "right");
    // Each key is a one-value list holding the text in lower case, so a key that got detached from
    // its item would show up as the wrong letter.
    for (const char* t : {"A", "B", "C", "D"}) c.addItem(t, QVariantList{QString(t).toLower()});

    c.moveRight();   // nothing selected: nothing moves, the flag stays clear
    EXPECT_FALSE(c.changed());
    EXPECT_EQ(c.chosenCount(), 0);

    // Selecting A, B and C and moving them gives C, B, A on the right: the selection is walked
    // from the bottom and each item is appended. D stays behind.
    for (int i : {0, 1, 2}) c.lstSchools->item(i)->setSelected(true);
    c.moveRight();
    EXPECT_TRUE(c.changed());
    EXPECT_EQ(texts(c.lstSelected), (QStringList{"C", "B", "A"}));
    EXPECT_EQ(texts(c.lstSchools), (QStringList{"D"}));
    ASSERT_EQ(c.chosenKeys().size(), 3);
    EXPECT_EQ(c.chosenKeys().first().toList().first().toString(), "c");

    c.lstSelected->item(1)->setSelected(true);   // B goes back to the end
    c.moveLeft();
    EXPECT_EQ(texts(c.lstSchools), (QStringList{"D", "B"}));
    // The left list holds D, B and the right one C, A at this point. Moving all appends D and then
    // B in their standing order, without the reversal that moving a selection shows.
    c.moveAllRight();
    EXPECT_EQ(texts(c.lstSelected), (QStringList{"C", "A", "D", "B"}));
    c.moveAllLeft();
    EXPECT_EQ(c.chosenCount(), 0);
    EXPECT_EQ(c.offeredCount(), 4);
}

// Seeds a small Tax table whose P-1 and P-2 rows overlap in known ways, and holds the plan and
// context that copyPeriodRows works from. Each P-2 row tests a different boundary of what a copy
// may touch.
class PeriodCopyTest : public esd::DemoDbTest {
protected:
    void SetUp() override {
        esd::DemoDbTest::SetUp();
        // Message boxes are answered from the script instead of waiting for a user, so a dialog
        // under test cannot block the run.
        MsgBoxScript::setHeadless(true);
        // The demo rows must go first, since the tests compare the complete set of P-2 rows and
        // exact counts.
        exec("DELETE FROM Tax;");
        // P-1 rows of the LEA (county 99, district 10991): residence 99201 as
        // County and District rows, 99202 as a District row; another LEA's row.
        addTax(10991, 1, 99201, 0, 100);
        addTax(10991, 1, 99201, 1, 200);
        addTax(10991, 1, 99202, 1, 300);
        addTax(10992, 1, 99201, 0, 999);
        // P-2: one row the copy replaces, one it leaves (another residence county),
        // one of a district not chosen.
        addTax(10991, 2, 99201, 0, 5);
        addTax(10991, 2, 99201, 0, 6, 98);
        addTax(10991, 2, 99203, 1, 7);
        // A copy of the global parameters: the settings below change only ctx, and fields not set
        // here keep the global values. Tests that open the dialog have to set gParam() itself,
        // because the dialog is not handed ctx.
        ctx = gParam();
        ctx.CountyID = 99;
        ctx.DistrictID = 10991;
        ctx.SchoolId = 0;
        ctx.ReportPeriod = 2;
        ctx.FormNo = 29;
        ctx.formname = "TAX";
    }
    // County 99, fiscal year 2002 and school 0 are fixed to agree with leaValues in plan(); a row
    // outside them would not belong to the LEA being copied. CERT_KEY starts at 1, the placeholder
    // that a copy has to overwrite. resCounty comes last among the parameters for its default, yet
    // is bound third.
    void addTax(int district, int period, int res, int type, double secured, int resCounty = 99) {
        conn().execute("INSERT INTO Tax (COUNTY_ID, SCHOOL_DISTRICT_ID, FISCAL_YEAR, PERIOD_ID, SCHOOL_ID, "
                       "RES_COUNTY_ID, RES_SCHOOL_DISTRICT_ID, TaxType, Secured, CERT_KEY) "
                       "VALUES (99, ?, 2002, ?, 0, ?, ?, ?, ?, 1)",
                       {Variant(district), Variant(period), Variant(resCounty), Variant(res), Variant(type),
                        Variant(secured)});
    }
    // Describes the copy of Tax from period 1 to period 2. Tests take a fresh plan and alter only
    // the part they are about, such as recompute or check.
    PeriodCopyPlan plan() const {
        PeriodCopyPlan s;
        s.table = "Tax";
        // Pairs with leaValues by position, so both lists must keep the same length and order. The
        // period is left out because it differs between source and target and is given by
        // fromPeriod and toPeriod.
        s.leaColumns = {"COUNTY_ID", "SCHOOL_DISTRICT_ID", "FISCAL_YEAR", "SCHOOL_ID"};
        s.leaValues = {Variant(99), Variant(10991), Variant(2002), Variant(0)};
        // The columns a chosen item's key supplies, one value per column: the key {99201} picks
        // the rows with that residence district, whatever their residence county or TaxType.
        s.pickColumns = {"RES_SCHOOL_DISTRICT_ID"};
        // A P-2 row is replaced only when all three columns agree with a P-1 row. That is why
        // 98|99201|0 survives a copy of 99|99201|0.
        s.matchColumns = {"RES_COUNTY_ID", "RES_SCHOOL_DISTRICT_ID", "TaxType"};
        s.fromPeriod = 1;
        s.toPeriod = 2;
        s.check = PeriodCopyPlan::CopyCheck::Passed;
        return s;
    }
    // Lists the LEA's P-2 rows as "county|district|type|secured" strings. The ORDER BY fixes the
    // sequence, so a test can compare the whole table state in one expectation, including rows
    // that should not have changed.
    QStringList p2() {
        db::Recordset rs;
        rs.open("SELECT * FROM Tax WHERE SCHOOL_DISTRICT_ID = 10991 AND PERIOD_ID = 2 "
                "ORDER BY RES_SCHOOL_DISTRICT_ID, RES_COUNTY_ID, TaxType", conn());
        return rows(&rs, {"RES_COUNTY_ID", "RES_SCHOOL_DISTRICT_ID", "TaxType", "Secured"});
    }
    clsGlobalParam ctx;
};

TEST_F(PeriodCopyTest, ReplacesMatchesAddsRowsKeysEveryRowAndWritesTheStatus) {
    // Only 99201 is chosen, and it has two P-1 rows, 100 and 200. The first replaces the P-2 row
    // of 5 and the second is added, so the result counts rows written, not rows replaced. The 300
    // of 99202 and the 999 of the other LEA stay out.
    const int n = copyPeriodRows(conn(), ctx, plan(), {QVariantList{99201}});
    EXPECT_EQ(n, 2);
    EXPECT_EQ(p2(), (QStringList{"98|99201|0|6", "99|99201|0|100", "99|99201|1|200", "99|99203|1|7"}));
    // Every P-2 row of the LEA keyed, none left at the placeholder.
    db::Recordset rs;
    rs.open("SELECT * FROM Tax WHERE SCHOOL_DISTRICT_ID = 10991 AND PERIOD_ID = 2", conn());
    // The loop also covers the two rows the copy did not bring in, 98|99201 and 99|99203: keys are
    // renewed for the whole form, not just for the copied rows.
    for (rs.moveFirst(); !rs.EOF(); rs.moveNext()) {
        EXPECT_NE(rs.value("CERT_KEY").toLong(), 1);
    }
    db::Recordset st;
    st.open("SELECT * FROM LEA_FORMS_STATUS WHERE FORM_NO = 29 AND SCHOOL_DISTRICT_ID = 10991 AND PERIOD_ID = 2",
            conn());
    ASSERT_EQ(st.recordCount(), 1);
    // Four is the total in P-2 after the copy (two untouched, one replaced, one added), not the
    // two rows that were copied.
    EXPECT_EQ(st.value("NUM_RECORD").toLong(), 4);
    EXPECT_EQ(st.value("NUM_ERROR").toLong(), 0);
    // The copy hands the new certificate key back through ctx, and the status row must carry the
    // same one.
    EXPECT_EQ(st.value("CERTIFICATE_NUMBER").toLong(), ctx.CertKey);
    // With CopyCheck::Passed the copy counts as the check too, so both stamps must be equal; a
    // later modification stamp would read as changed since the check.
    EXPECT_EQ(vb::strOrEmpty(st.value("LAST_EDIT_CHECK_DATE")), vb::strOrEmpty(st.value("LAST_MODIFIED_DATE")));
}

// The copy is all or nothing: when a step throws, the error reaches the caller and both the Tax
// rows and the status row read as they did before the call.
TEST_F(PeriodCopyTest, AFailingStepLeavesEverythingAsItWas) {
    const QStringList before = p2();
    const QString statusSql = "SELECT NUM_RECORD || '|' || CERTIFICATE_NUMBER FROM LEA_FORMS_STATUS WHERE FORM_NO = 29 "
                              "AND SCHOOL_DISTRICT_ID = 10991 AND PERIOD_ID = 2";
    const QString statusBefore = vb::strOrEmpty(conn().scalar(statusSql));
    PeriodCopyPlan s = plan();
    // The recompute hook runs inside the copy, which makes it a convenient place to raise an error
    // partway through.
    s.recompute = [](db::Recordset&) { throw VbError(err::Overflow, "Overflow"); };
    EXPECT_THROW(copyPeriodRows(conn(), ctx, s, {QVariantList{99201}, QVariantList{99202}}), VbError);
    EXPECT_EQ(p2(), before);
    EXPECT_EQ(vb::strOrEmpty(conn().scalar(statusSql)), statusBefore);
}

// Runs the dialog from an empty choice to a copy made on closing. The global parameters are set
// before the dialog is built, since it works from them.
TEST_F(PeriodCopyTest, DialogCopiesTheChosenItemsAndAsksOnClose) {
    gParam().CountyID = 99;
    gParam().DistrictID = 10991;
    gParam().ReportPeriod = 2;
    gParam().FormNo = 29;
    gParam().formname = "TAX";
    PeriodCopyTexts t{"District List", "left", "right", "&Copy", "Do you want to copy the data?", "frmTest"};
    auto loader = [](const clsGlobalParam&) {
        return QList<ChooserItem>{{"99201     Maple", {99201}}, {"99202     Ridge", {99202}}};
    };
    PeriodCopyDialog d(t, [this](const clsGlobalParam&) { return plan(); }, loader);

    // Nothing has been moved to the right yet, so the dialog reports that and copies nothing.
    d.cmdAddNew_Click();
    EXPECT_EQ(shownTexts(), QStringList{"No data selected. Cannot copy"});
    EXPECT_FALSE(d.copied());

    MsgBoxScript::clear();
    // Item 1 is 99202, which has no P-2 rows, so no replace question comes up. The exact list of
    // two boxes below depends on that.
    d.chooser->lstSchools->item(1)->setSelected(true);
    d.chooser->moveRight();
    MsgBoxScript::push(Answer::Yes);
    // Closing with an uncopied choice asks first. Yes runs the copy and then unloads the dialog,
    // so one scripted answer is enough.
    d.cmdCancel_Click();
    EXPECT_EQ(shownTexts(), (QStringList{"Do you want to copy the data?", "Copy operation completed"}));
    EXPECT_TRUE(d.copied());
    EXPECT_TRUE(d.isUnloaded());
    EXPECT_EQ(count("SELECT COUNT(*) FROM Tax WHERE SCHOOL_DISTRICT_ID = 10991 AND PERIOD_ID = 2 "
                    "AND RES_SCHOOL_DISTRICT_ID = 99202"),
              1);
}

// itemsReplacingRows returns positions in the list it is given, not district numbers, and compares
// by matchColumns: sharing a residence district is not enough to count as a replacement.
TEST_F(PeriodCopyTest, NamesTheChosenItemsWhoseCopyWouldReplaceRows) {
    // 99201: its P-1 County row meets a P-2 County row of the same residence;
    // 99202: P-1 rows only; 99203: P-2 rows only, nothing to copy over them.
    exec("UPDATE Tax SET RES_COUNTY_ID = 97 WHERE PERIOD_ID = 2 AND RES_COUNTY_ID = 99 AND RES_SCHOOL_DISTRICT_ID = 99201;");
    const QList<int> none;
    EXPECT_EQ(itemsReplacingRows(conn(), plan(), {{99201}, {99202}, {99203}}), none)
        << "a P-2 row of another residence county is not replaced";
    exec("UPDATE Tax SET RES_COUNTY_ID = 99 WHERE PERIOD_ID = 2 AND RES_COUNTY_ID = 97;");
    // The items are passed in another order on purpose: 99201 now stands second, so the answer is
    // 1.
    EXPECT_EQ(itemsReplacingRows(conn(), plan(), {{99202}, {99201}, {99203}}), QList<int>{1});
    exec("INSERT INTO Tax (COUNTY_ID, SCHOOL_DISTRICT_ID, FISCAL_YEAR, PERIOD_ID, SCHOOL_ID, RES_COUNTY_ID, "
         "RES_SCHOOL_DISTRICT_ID, TaxType, Secured) VALUES (99, 10991, 2002, 2, 0, 99, 99202, 0, 1);");
    EXPECT_EQ(itemsReplacingRows(conn(), plan(), {{99202}, {99201}}), QList<int>{1})
        << "the P-2 County row of 99202 meets no P-1 County row";
    // With TaxType 1 the P-2 row of 99202 meets its P-1 District row of 300, so both items are now
    // reported, in the order passed.
    exec("UPDATE Tax SET TaxType = 1 WHERE PERIOD_ID = 2 AND RES_SCHOOL_DISTRICT_ID = 99202;");
    EXPECT_EQ(itemsReplacingRows(conn(), plan(), {{99202}, {99201}}), (QList<int>{0, 1}));
}

// With LeftToCheck the copy updates the record count and the modification stamp but keeps the old
// error count, warning count and check stamp. The status of the form that depends on this one
// loses its check results for the same period only.
TEST_F(PeriodCopyTest, ACopyWithoutACheckReadsAsChangedSinceTheLastCheckAndClearsTheDependentForms) {
    // The form was checked with 2 errors; the allocation that reads it passed.
    exec("DELETE FROM LEA_FORMS_STATUS WHERE FORM_NO IN (29, 89) AND SCHOOL_DISTRICT_ID = 10991;"
         "INSERT INTO LEA_FORMS_STATUS (FORM_NO, COUNTY_ID, SCHOOL_DISTRICT_ID, SCHOOL_ID, FISCAL_YEAR, PERIOD_ID, "
         "NUM_RECORD, NUM_ERROR, NUM_WARNING, LAST_EDIT_CHECK_DATE, LAST_MODIFIED_DATE) VALUES "
         "(29, 99, 10991, 0, 2002, 2, 2, 2, 1, '2003-04-16 09:00:00', '2003-04-16 09:00:00'),"
         "(89, 99, 10991, 0, 2002, 2, 1, 0, 0, '2003-04-16 09:00:00', '2003-04-16 09:00:00'),"
         "(89, 99, 10991, 0, 2002, 1, 1, 0, 0, '2003-04-16 09:00:00', '2003-04-16 09:00:00');");
    PeriodCopyPlan s = plan();
    s.check = PeriodCopyPlan::CopyCheck::LeftToCheck;
    // Set to a value that differs from the stored 2, so the last expectation proves that the copy
    // loads the count from the status row into ctx.
    ctx.NumError = 0;
    copyPeriodRows(conn(), ctx, s, {QVariantList{99201}});
    // In SQL, joining NULL with || makes the whole result NULL, so ifnull shows a cleared column
    // as "-". The last part compares stamps as text, which works because year, month and day come
    // in that order; it gives 1 only if the row was stamped after the seeded day.
    const QString sql = "SELECT NUM_RECORD || '|' || ifnull(NUM_ERROR, '-') || '|' || ifnull(NUM_WARNING, '-') || '|' || "
                        "ifnull(LAST_EDIT_CHECK_DATE, '-') || '|' || (LAST_MODIFIED_DATE > '2003-04-17') "
                        "FROM LEA_FORMS_STATUS WHERE FORM_NO = ? AND SCHOOL_DISTRICT_ID = 10991 AND PERIOD_ID = ?";
    EXPECT_EQ(vb::strOrEmpty(conn().scalar(sql, {Variant(29), Variant(2)})), "4|2|1|2003-04-16 09:00:00|1");
    // The dependent form's counts and check stamp are cleared, but its record count and
    // modification stamp stay, since its own rows did not change.
    EXPECT_EQ(vb::strOrEmpty(conn().scalar(sql, {Variant(89), Variant(2)})), "1|-|-|-|0");
    EXPECT_EQ(vb::strOrEmpty(conn().scalar(sql, {Variant(89), Variant(1)})), "1|0|0|2003-04-16 09:00:00|0")
        << "another period's allocation stays checked";
    EXPECT_EQ(ctx.NumError, 2);
}

// Adds the global parameters and a ready-made dialog with two items: 99201, which holds P-2 rows,
// and 99202, which holds none.
class PeriodCopyDialogTest : public PeriodCopyTest {
protected:
    void SetUp() override {
        PeriodCopyTest::SetUp();
        gParam().CountyID = 99;
        gParam().DistrictID = 10991;
        gParam().SchoolId = 0;
        gParam().ReportPeriod = 2;
        gParam().FormNo = 29;
        gParam().formname = "TAX";
    }
    // Builds the dialog from the current table contents, so a test must arrange its rows before
    // calling this. The plan callback uses the fixture, which therefore has to outlive the dialog.
    std::unique_ptr<PeriodCopyDialog> dialog(const QString& longName = "Maple", QWidget* parent = nullptr) {
        // Asking before replacing is the copy's default.
        PeriodCopyTexts t{"District List", "left", "right", "&Copy", "Do you want to copy the data?", "frmTest"};
        // The name is captured by value because the dialog may call the loader after this function
        // and its arguments are gone.
        auto loader = [longName](const clsGlobalParam&) {
            return QList<ChooserItem>{{"99201     " + longName, {99201}}, {"99202     Ridge", {99202}}};
        };
        return std::make_unique<PeriodCopyDialog>(t, [this](const clsGlobalParam&) { return plan(); }, loader, parent);
    }
    // Gives the County row's amount for residence county 99 as text, such as "5.0". group_concat
    // joins several rows with commas, so a copy that added a second row instead of replacing the
    // first would show as "5.0,100.0".
    QString secured(int res) {
        return vb::strOrEmpty(conn().scalar("SELECT group_concat(Secured) FROM Tax WHERE SCHOOL_DISTRICT_ID = 10991 "
                                            "AND PERIOD_ID = 2 AND RES_COUNTY_ID = 99 AND RES_SCHOOL_DISTRICT_ID = ? "
                                            "AND TaxType = 0",
                                            {Variant(res)}));
    }
};

TEST_F(PeriodCopyDialogTest, MarksTheItemsThatHoldRowsAndAsksBeforeReplacingThem) {
    struct Case {
        const char* what;
        Answer answer;
        bool copied;
        const char* maple;   // Secured of Maple Run's P-2 County row after the copy
        int ridgeRows;       // Ridge's P-2 rows after the copy
    };
    const Case cases[] = {
        {"Cancel writes nothing", Answer::Cancel, false, "5.0", 0},
        {"No copies only to the LEA without P-2 rows", Answer::No, true, "5.0", 1},
        {"Yes replaces the P-2 rows", Answer::Yes, true, "100.0", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Puts the rows back before each case, as the cases share one database: Ridge has no P-2
        // rows, Maple's County row is 5 and its District row is gone. Without this, the No case
        // would leave a Ridge row that changes the marks and the question in the Yes case.
        exec("DELETE FROM Tax WHERE SCHOOL_DISTRICT_ID = 10991 AND PERIOD_ID = 2 AND RES_SCHOOL_DISTRICT_ID = 99202;"
             "UPDATE Tax SET Secured = 5 WHERE SCHOOL_DISTRICT_ID = 10991 AND PERIOD_ID = 2 AND RES_COUNTY_ID = 99 "
             "AND RES_SCHOOL_DISTRICT_ID = 99201 AND TaxType = 0;"
             "DELETE FROM Tax WHERE SCHOOL_DISTRICT_ID = 10991 AND PERIOD_ID = 2 AND RES_SCHOOL_DISTRICT_ID = 99201 "
             "AND TaxType = 1;");
        auto d = dialog();
        EXPECT_EQ(texts(d->chooser->lstSchools),
                  (QStringList{"99201     Maple   [P-2 rows exist]", "99202     Ridge"}));
        // Both items are chosen, so the answers can be told apart: No must still copy Ridge, while
        // Cancel must not.
        d->chooser->moveAllRight();
        MsgBoxScript::clear();
        MsgBoxScript::push(c.answer);
        d->cmdAddNew_Click();
        ASSERT_FALSE(MsgBoxScript::shown().empty());
        const ui::ShownBox& asked = MsgBoxScript::shown().front();
        // Only Maple is named, and without the mark that its list entry carries.
        EXPECT_EQ(asked.text, "The copy would replace the P-2 rows of:\r\n\r\n99201     Maple\r\n\r\nReplace them? "
                              "Yes replaces them, No copies only to the LEAs without P-2 rows, Cancel copies nothing.");
        // A box style packs several settings into one number: the low bits select the buttons and
        // a separate group the default button, so each is masked out before comparing. The third
        // button here is Cancel.
        EXPECT_EQ(asked.style & 7, ui::mb::YesNoCancel);
        EXPECT_EQ(asked.style & 0xF00, ui::mb::DefaultButton3) << "Enter writes nothing";
        EXPECT_EQ(d->copied(), c.copied);
        EXPECT_EQ(secured(99201), c.maple);
        EXPECT_EQ(count("SELECT COUNT(*) FROM Tax WHERE SCHOOL_DISTRICT_ID = 10991 AND PERIOD_ID = 2 AND "
                        "RES_SCHOOL_DISTRICT_ID = 99202"),
                  c.ridgeRows);
        if (c.copied) {
            EXPECT_EQ(shownTexts().back(), "Copy operation completed");
        } else {
            // The question is the only box: cancelling brings no completion message and no second
            // prompt.
            EXPECT_EQ(shownTexts().size(), 1);
            EXPECT_EQ(d->chooser->chosenCount(), 2) << "the choice stays for another try";
            EXPECT_TRUE(d->chooser->changed());
        }
    }
}

// A shutdown while the replace question is up (a desktop logout) answers it
// as the question says abandons the copy: Cancel, so nothing is copied, not
// even to the LEA without P-2 rows, and nothing says it was.
TEST_F(PeriodCopyDialogTest, AShutdownAtTheReplaceQuestionCopiesNothing) {
    exec("DELETE FROM Tax WHERE SCHOOL_DISTRICT_ID = 10991 AND PERIOD_ID = 2 AND RES_SCHOOL_DISTRICT_ID = 99202;"
         "UPDATE Tax SET Secured = 5 WHERE SCHOOL_DISTRICT_ID = 10991 AND PERIOD_ID = 2 AND RES_COUNTY_ID = 99 "
         "AND RES_SCHOOL_DISTRICT_ID = 99201 AND TaxType = 0;");
    const QString rowsBefore = vb::strOrEmpty(conn().scalar("SELECT group_concat(RES_SCHOOL_DISTRICT_ID || ':' || "
                                                            "ifnull(Secured, '-')) FROM Tax WHERE PERIOD_ID = 2"));
    auto d = dialog();
    d->chooser->moveAllRight();
    MsgBoxScript::clear();
    // The box has to be really up and waiting here, because the callback looks for a waiting
    // window to answer; a scripted reply would never open one.
    MsgBoxScript::setOnScreen(true);
    // What the shutdown's door does with the box it finds up.
    QTimer::singleShot(0, [] {
        ui::setUnattended(true);
        ASSERT_TRUE(ui::answerUnattended(ui::innermostWaitingWindow()));
    });
    d->cmdAddNew_Click();
    // Both switches outlive this test, so they are set back before the ASSERT below, which could
    // leave the function early.
    MsgBoxScript::setOnScreen(false);
    ui::setUnattended(false);
    ASSERT_FALSE(MsgBoxScript::shown().empty());
    EXPECT_EQ(MsgBoxScript::shown().front().answer, Answer::Cancel);
    EXPECT_FALSE(d->copied());
    EXPECT_EQ(vb::strOrEmpty(conn().scalar("SELECT group_concat(RES_SCHOOL_DISTRICT_ID || ':' || ifnull(Secured, '-')) "
                                           "FROM Tax WHERE PERIOD_ID = 2")),
              rowsBefore);
    EXPECT_FALSE(shownTexts().contains("Copy operation completed"));
}

// Only Maple is chosen, so No leaves nothing to copy. The dialog must say so instead of reporting
// completion, and the form's status must not be stamped as modified.
TEST_F(PeriodCopyDialogTest, NoWithOnlyItemsThatHoldRowsCopiesNothingAndSaysSo) {
    const QString statusBefore = vb::strOrEmpty(conn().scalar(
        "SELECT ifnull(LAST_MODIFIED_DATE, '-') FROM LEA_FORMS_STATUS WHERE FORM_NO = 29 AND SCHOOL_DISTRICT_ID = 10991 "
        "AND PERIOD_ID = 2"));
    auto d = dialog();
    d->chooser->lstSchools->item(0)->setSelected(true);
    d->chooser->moveRight();
    MsgBoxScript::clear();
    MsgBoxScript::push(Answer::No);
    d->cmdAddNew_Click();
    EXPECT_EQ(shownTexts().size(), 2);
    EXPECT_EQ(shownTexts().back(), "Every LEA chosen already holds P-2 rows: nothing was copied.");
    EXPECT_FALSE(d->copied());
    EXPECT_EQ(secured(99201), "5.0");
    EXPECT_EQ(vb::strOrEmpty(conn().scalar(
                  "SELECT ifnull(LAST_MODIFIED_DATE, '-') FROM LEA_FORMS_STATUS WHERE FORM_NO = 29 AND "
                  "SCHOOL_DISTRICT_ID = 10991 AND PERIOD_ID = 2")),
              statusBefore);
}

// The lists widen to their longest item while the dialog stays within its
// screen; an item longer than that scrolls sideways.
TEST_F(PeriodCopyDialogTest, ListsShowTheirLongestItemWithinTheScreen) {
    QScreen* screen = QGuiApplication::primaryScreen();
    ASSERT_NE(screen, nullptr);
    const QRect avail = screen->availableGeometry();
    // The window that opens the dialog, framed by the window system.
    QWidget owner;
    owner.setGeometry(avail.left() + 40, avail.top() + 40, 300, 200);
    owner.show();
    QApplication::processEvents();
    const QFontMetrics metrics(QApplication::font());
    // Grows a name one character at a time until the whole list entry, with number and mark, is at
    // least the given width in the application font. The words repeat when they run out, so any
    // screen width can be reached.
    const auto nameOf = [&](int width) {
        const QString words = "Maple Run Elementary School District of the Long Valley and the Far Hills ";
        QString name;
        for (int i = 0; metrics.horizontalAdvance("99201     " + name + "   [P-2 rows exist]") < width; ++i)
            name += words.at(i % words.size());
        return name;
    };
    const struct {
        const char* what;
        QString name;
        bool whole;
    } cases[] = {
        // Wider than the list as designed, narrower than half the screen.
        {"a long name shows whole", nameOf(avail.width() * 3 / 8), true},
        {"a name wider than the screen scrolls", nameOf(avail.width()), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The owner is declared outside the loop, so each dialog is destroyed before its parent
        // and Qt does not delete it a second time.
        auto d = dialog(c.name, &owner);
        d->show();
        // Frame sizes, layout and scroll bar visibility settle only once the show events have been
        // handled, so measuring must wait for this.
        QApplication::processEvents();
        EXPECT_LE(d->frameGeometry().width(), avail.width()) << "wider than its screen";
        for (QListWidget* l : {d->chooser->lstSchools, d->chooser->lstSelected}) {
            SCOPED_TRACE(l->objectName().toStdString());
            EXPECT_GE(l->x(), 0);
            EXPECT_LE(l->x() + l->width(), d->width());
        }
        // The move button has to stay between the lists without overlapping either, however far
        // they widen.
        EXPECT_LT(d->chooser->lstSchools->x() + d->chooser->lstSchools->width(), d->chooser->cmdRight->x());
        EXPECT_LT(d->chooser->cmdRight->x() + d->chooser->cmdRight->width(), d->chooser->lstSelected->x());
        EXPECT_LE(d->cmdCancel->x() + d->cmdCancel->width(), d->width());
        const auto showsItem = [&](QListWidget* l) {
            SCOPED_TRACE(l->objectName().toStdString());
            ASSERT_GT(l->count(), 0);
            const int text = l->fontMetrics().horizontalAdvance(l->item(0)->text());
            // Takes off the width of a vertical scroll bar even when none is showing, so the
            // longest item would still fit once the list grows long enough to need one.
            const int room = l->viewport()->width() - l->verticalScrollBar()->sizeHint().width();
            if (c.whole) {
                EXPECT_GE(room, text);
            } else {
                EXPECT_LT(room, text);
                EXPECT_TRUE(l->horizontalScrollBar()->isVisible()) << "the rest of the item cannot be reached";
                // The furthest scroll position plus the visible width must reach the end of the
                // text; otherwise the bar would show but the last characters would stay hidden.
                EXPECT_GE(l->horizontalScrollBar()->maximum() + l->viewport()->width(), text);
            }
        };
        showsItem(d->chooser->lstSchools);
        // Moved right, the item shows in the right-hand list the same way.
        d->chooser->moveAllRight();
        QApplication::processEvents();
        showsItem(d->chooser->lstSelected);
        d->hide();
    }
}

}  // namespace
