// The state parameters and preload windows on the demo database: what they
// show in both columns, Save, Restore, Cancel and closing, and the failures
// that must store nothing.
#include "params_fixture.h"

#include "parameters/frmParam.h"
#include "parameters/frmPreload.h"
#include "platform/db/Recordset.h"

#include <QAction>
#include <QCloseEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

using namespace pd;
using namespace pd::test;

namespace {

// The year is bound as a parameter so the same query can read the report year's row and the 2001
// row that must stay untouched.
const QString kParamCola = QStringLiteral("SELECT COLA FROM Param WHERE FISCAL_YEAR = ?");

// The globals go in before Form_Load, and the tests put their rows, triggers and dropped tables in
// place before calling this, so the load already meets them. The caller owns the window, and a
// second call makes a fresh one that reads the tables anew.
std::unique_ptr<frmParam> openParam() {
    auto w = std::make_unique<frmParam>();
    w->setGlobeParam(gParam());
    w->Form_Load();
    w->show();
    pump();
    return w;
}

// Same order as openParam. A test that needs another logon or report year changes gParam() first,
// since the window receives it here, ahead of the load.
std::unique_ptr<frmPreload> openPreload() {
    auto w = std::make_unique<frmPreload>();
    w->setGlobeParam(gParam());
    w->Form_Load();
    w->show();
    pump();
    return w;
}

}  // namespace

// The 2001 rows hold 9 and 8, so a window that took the first row instead of the report year's
// would show those. The copy's COLA is set to 1.01 because equal values in both tables would hide
// a mix-up of the two columns.
TEST_F(ParamsWindowTest, ParamShowsTheReportYearsRowBesideItsCopy) {
    // A row of another year that sorts first.
    conn().executeScript("INSERT INTO Param (FISCAL_YEAR, COLA, MealsFactor) VALUES (2001, 9, 9);"
                         "INSERT INTO ParamActual (FISCAL_YEAR, COLA, MealsFactor) VALUES (2001, 8, 8);"
                         "UPDATE ParamActual SET COLA = 1.01 WHERE FISCAL_YEAR = 2002;");
    auto w = openParam();
    EXPECT_EQ(w->windowTitle(), "State Parameters");
    EXPECT_DOUBLE_EQ(box(*w, "COLA")->value(), 1.0202);
    EXPECT_DOUBLE_EQ(box(*w, "COLAActual")->value(), 1.01);
    const double threshold = stored("SELECT ThreSELPa FROM Param WHERE FISCAL_YEAR = 2002");
    // A box without a value shows 0, so a stored threshold of 0 would let the two comparisons
    // below pass without proving that anything was loaded.
    EXPECT_NE(threshold, 0);
    EXPECT_DOUBLE_EQ(box(*w, "ThreSELPa")->value(), threshold);
    EXPECT_DOUBLE_EQ(box(*w, "ThreSELPaActual")->value(), threshold);
    // Filling the boxes at load must not count as an edit; otherwise closing an untouched window
    // would ask whether to save.
    EXPECT_FALSE(w->dataChanged());
    EXPECT_TRUE(ui::MsgBoxScript::shown().empty());
    // The window's commands.
    for (const char* name : {"mnuFile_Save", "mnuFile_Close", "mnuHelp_Help"}) EXPECT_NE(w->action(name), nullptr);
    EXPECT_EQ(w->action("mnuFile_Save")->shortcut(), QKeySequence("Ctrl+S"));
    EXPECT_EQ(w->action("mnuFile_Close")->shortcut(), QKeySequence("Ctrl+E"));
    EXPECT_EQ(w->action("mnuHelp_Help")->shortcut(), QKeySequence("F1"));
    EXPECT_EQ(w->cmdRestore->text(), "&Restore");
    // The button named cmdRecalculate is the one that carries the Save caption.
    EXPECT_EQ(w->cmdRecalculate->text(), "&Save");
}

// AppWaiverFactor is the probe for columns the page does not show: it is 0.75 in Param and 0.5 in
// the copy. Save has to leave the 0.75 alone, while Restore has to bring back the 0.5. The 2001
// row must keep its COLA of 9 through both.
TEST_F(ParamsWindowTest, ParamSaveRestoreAndCancelKeepEveryColumnOfTheYearsRow) {
    conn().executeScript("INSERT INTO Param (FISCAL_YEAR, COLA) VALUES (2001, 9);"
                         "UPDATE Param SET AppWaiverFactor = 0.75 WHERE FISCAL_YEAR = 2002;");
    {
        // The first window lives in its own block, so the values checked after it come from the
        // table and from a newly loaded window, not from boxes still holding the typed text.
        auto w = openParam();
        box(*w, "COLA")->setValue(1.5);
        box(*w, "ProOneTimeFactor")->setValue(0.5);
        EXPECT_TRUE(w->dataChanged());
        ASSERT_TRUE(w->Save());
        EXPECT_FALSE(w->dataChanged());
        // Nothing is pending after the save, so no answer is queued for this close.
        w->close();
    }
    EXPECT_DOUBLE_EQ(stored(kParamCola, {Variant(2002)}), 1.5);
    EXPECT_DOUBLE_EQ(stored(kParamCola, {Variant(2001)}), 9);
    // A column without a line on the page is kept.
    EXPECT_DOUBLE_EQ(stored("SELECT AppWaiverFactor FROM Param WHERE FISCAL_YEAR = 2002"), 0.75);

    auto w = openParam();
    EXPECT_DOUBLE_EQ(box(*w, "COLA")->value(), 1.5);
    // Save wrote 1.5 to Param alone; the original column still reads the copy's 1.0202.
    EXPECT_DOUBLE_EQ(box(*w, "COLAActual")->value(), 1.0202);

    // Cancel shows the saved row again.
    box(*w, "COLA")->setValue(7);
    // The typed 7 gives way to 1.5, the value last saved, and not to the original 1.0202, which is
    // what Restore is for.
    w->Cancel();
    EXPECT_DOUBLE_EQ(box(*w, "COLA")->value(), 1.5);
    EXPECT_FALSE(w->dataChanged());

    // Restore answered No changes nothing; Yes brings the whole original row back.
    ui::MsgBoxScript::push(ui::Answer::No);
    EXPECT_FALSE(w->Restore());
    EXPECT_DOUBLE_EQ(stored(kParamCola, {Variant(2002)}), 1.5);
    ui::MsgBoxScript::push(ui::Answer::Yes);
    ASSERT_TRUE(w->Restore());
    // The last box shown is still the question, so a Restore that succeeds puts up no further box
    // after the answer.
    const auto& question = ui::MsgBoxScript::shown().back();
    EXPECT_EQ(question.title, "Forecasting");
    EXPECT_EQ(question.text, "Do you want to restore the original parameters?\r\nIf Yes, all user entered parameter "
                             "information in the database will be overwritten!");
    EXPECT_DOUBLE_EQ(box(*w, "COLA")->value(), 1.0202);
    EXPECT_DOUBLE_EQ(stored(kParamCola, {Variant(2002)}), 1.0202);
    EXPECT_DOUBLE_EQ(stored("SELECT ProOneTimeFactor FROM Param WHERE FISCAL_YEAR = 2002"), 0.99870231);
    // This column has no box, so its 0.5 can only have come from copying the whole row out of
    // ParamActual.
    EXPECT_DOUBLE_EQ(stored("SELECT AppWaiverFactor FROM Param WHERE FISCAL_YEAR = 2002"), 0.5);
    EXPECT_DOUBLE_EQ(stored(kParamCola, {Variant(2001)}), 9);
    // Two rows, 2001 and 2002: the restored row took the place of the old one and was not added
    // beside it.
    EXPECT_EQ(stored("SELECT COUNT(*) FROM Param"), 2);
    EXPECT_FALSE(w->dataChanged());
    EXPECT_EQ(exceptionBoxes(), 0);
}

// With the copy emptied, the original column shows 0 and the window still loads and saves as
// usual.
TEST_F(ParamsWindowTest, ParamWithoutCopyRowKeepsTheNewValuesAndRestoresNothing) {
    conn().execute("DELETE FROM ParamActual");
    auto w = openParam();
    EXPECT_DOUBLE_EQ(box(*w, "COLA")->value(), 1.0202);
    EXPECT_DOUBLE_EQ(box(*w, "COLAActual")->value(), 0);
    box(*w, "MealsFactor")->setValue(2);
    ASSERT_TRUE(w->Save());
    // Only MealsFactor was edited; the save must write COLA back as loaded and not take over the 0
    // of the original column.
    EXPECT_DOUBLE_EQ(stored(kParamCola, {Variant(2002)}), 1.0202);
    EXPECT_DOUBLE_EQ(stored("SELECT MealsFactor FROM Param WHERE FISCAL_YEAR = 2002"), 2);

    // Even when the user agrees, Restore has nothing to put back. It must find that out without
    // losing the year's row, hence the count of 1 at the end.
    ui::MsgBoxScript::push(ui::Answer::Yes);
    EXPECT_FALSE(w->Restore());
    EXPECT_EQ(boxesWith("No original values are available"), 1);
    EXPECT_EQ(stored("SELECT COUNT(*) FROM Param WHERE FISCAL_YEAR = 2002"), 1);
}

// The reverse case: the copy has the year's row and Param has none. Save has to insert here, since
// an update would match no row and the typed 1.1 would be lost.
TEST_F(ParamsWindowTest, ParamWithoutTheYearsRowAddsItOnSave) {
    conn().execute("DELETE FROM Param");
    auto w = openParam();
    EXPECT_DOUBLE_EQ(box(*w, "COLA")->value(), 0);
    EXPECT_DOUBLE_EQ(box(*w, "COLAActual")->value(), 1.0202);
    box(*w, "COLA")->setValue(1.1);
    ASSERT_TRUE(w->Save());
    EXPECT_DOUBLE_EQ(stored(kParamCola, {Variant(2002)}), 1.1);
    // The new row takes its values from the New Value boxes. An untouched box gives 0, not the
    // original value shown beside it.
    EXPECT_DOUBLE_EQ(stored("SELECT MealsFactor FROM Param WHERE FISCAL_YEAR = 2002"), 0);
}

TEST_F(ParamsWindowTest, AColumnMissingFromATableIsReported) {
    // The rebuilt copy has two columns, so COLA is among those it lacks, while MealsFactor is
    // still there and must load normally.
    conn().executeScript("DROP TABLE ParamActual;"
                         "CREATE TABLE ParamActual AS SELECT FISCAL_YEAR, MealsFactor FROM Param;");
    auto w = openParam();
    // The missing columns are gathered into one box; a box per column would make this count larger
    // than 1.
    ASSERT_EQ(boxesWith("These columns were not found"), 1);
    EXPECT_EQ(boxesWith("COLA"), 1);
    EXPECT_EQ(boxesWith("MealsFactor"), 0);
    EXPECT_DOUBLE_EQ(box(*w, "MealsFactorActual")->value(), 1.0215);
}

TEST_F(ParamsWindowTest, AFailedSaveStoresNothingAndKeepsTheWindowOpen) {
    // RAISE(ABORT) makes an UPDATE of a Param row fail while reads go on working, so the window
    // loads normally and the error first appears at the save.
    conn().execute("CREATE TRIGGER param_locked BEFORE UPDATE ON Param BEGIN SELECT RAISE(ABORT, 'locked'); END");
    auto w = openParam();
    box(*w, "COLA")->setValue(3);
    // Answers are queued before the call that asks for them; this one is for the box that the
    // failed save raises.
    ui::MsgBoxScript::push(ui::Answer::Ignore);
    EXPECT_FALSE(w->Save());
    EXPECT_EQ(exceptionBoxes(), 1);
    EXPECT_EQ(boxesWith("The data has not been saved."), 1);
    // The edit stays pending with its 3 in the box, so the user can try again or leave without
    // saving.
    EXPECT_TRUE(w->dataChanged());
    EXPECT_DOUBLE_EQ(box(*w, "COLA")->value(), 3);
    EXPECT_DOUBLE_EQ(stored(kParamCola, {Variant(2002)}), 1.0202);

    // Closing: Yes to the question, the save fails again, the window stays.
    ui::MsgBoxScript::pushMany({ui::Answer::Yes, ui::Answer::Ignore});
    // QWidget::close returns false when the close event is ignored, which is how the window stays
    // open after the failed save.
    EXPECT_FALSE(w->close());
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(boxesWith("Do you want to save the data?"), 1);
    // No closes without writing.
    ui::MsgBoxScript::push(ui::Answer::No);
    EXPECT_TRUE(w->close());
    EXPECT_DOUBLE_EQ(stored(kParamCola, {Variant(2002)}), 1.0202);
}

// A box whose text does not read exactly as a number is refused at the save
// by its line, saying what the box takes; nothing is stored and the text
// stays to be put right. A text that reads is stored as typed.
TEST_F(ParamsWindowTest, ATextThatIsNoNumberIsRefusedByItsLineAndNothingIsStored) {
    auto w = openParam();
    ui::NumericBox* cola = box(*w, "COLA");
    // A good value in another box shows that one refused box stops the whole save: the 7 must stay
    // out of the table until COLA reads as a number, and it is stored by the first save that
    // succeeds further down.
    box(*w, "MealsFactor")->setValue(7);
    const QString takes = " is not a number. The box takes a number of up to 12 digits before the decimal point and "
                          "10 after it, a negative one with a minus sign or in parentheses. Nothing was saved.";
    // Refused are a minus sign in the middle, commas that do not part off three digits ("1,02",
    // "0,998"), a second decimal point, a space between digits, and eleven digits after the point
    // where ten are the limit.
    for (const char* typed : {"12-3", "1,02", "0,998", "1.0.2", "1 234.5", "0.12345678901"}) {
        SCOPED_TRACE(typed);
        cola->setFocus();
        cola->selectAll();
        // The text is typed as keystrokes over the selected old content, because setValue would
        // hand over a number and skip the reading of text that is tested here.
        QTest::keyClicks(cola, QString::fromLatin1(typed));
        // Emptying the record on each pass lets the count of 1 below speak for this text alone.
        ui::MsgBoxScript::clear();
        EXPECT_FALSE(w->Save());
        EXPECT_EQ(boxesWith(QStringLiteral("A-2 COLA, New Value: \"%1\"").arg(QString::fromLatin1(typed)) + takes), 1);
        EXPECT_TRUE(w->dataChanged());
        EXPECT_EQ(cola->text(), QString::fromLatin1(typed));
        EXPECT_DOUBLE_EQ(stored(kParamCola, {Variant(2002)}), 1.0202);
        EXPECT_NE(stored("SELECT MealsFactor FROM Param WHERE FISCAL_YEAR = 2002"), 7.0);
    }
    // In "(1,250.50)" the parentheses make the number negative and the comma parts off three
    // digits, so -1250.5 is stored. The first pair spells out its type because the list takes its
    // element type from it.
    for (const auto& [typed, value] : {std::pair{"1.02", 1.02}, {"1.0235", 1.0235}, {"(1,250.50)", -1250.5}}) {
        SCOPED_TRACE(typed);
        cola->setFocus();
        cola->selectAll();
        QTest::keyClicks(cola, QString::fromLatin1(typed));
        ASSERT_TRUE(w->Save());
        EXPECT_DOUBLE_EQ(stored(kParamCola, {Variant(2002)}), value);
    }
    EXPECT_DOUBLE_EQ(stored("SELECT MealsFactor FROM Param WHERE FISCAL_YEAR = 2002"), 7.0);
}

// ---- Preload --------------------------------------------------------------

TEST_F(ParamsWindowTest, PreloadListsTheScopeWithItsPositionAndAHeadingPerKind) {
    auto w = openPreload();
    EXPECT_EQ(w->windowTitle(), "Preload Values \\ Fiscal Year : FY 2002-03");
    db::Recordset* rows = w->scopeRows();
    ASSERT_NE(rows, nullptr);
    const long count = rows->recordCount();
    // The join repeats the window's scope: a preload row counts when OVM_LEAS has the same year,
    // county, district and school, so a row without its LEA would be in neither number.
    const long expected = static_cast<long>(stored(
        "SELECT COUNT(*) FROM Preload p JOIN OVM_LEAS o ON o.FISCAL_YEAR = p.FISCAL_YEAR AND o.COUNTY_ID = p.COUNTY_ID "
        "AND o.SCHOOL_DISTRICT_ID = p.SCHOOL_DISTRICT_ID AND o.SCHOOL_ID = p.SCHOOL_ID WHERE p.COUNTY_ID = 99"));
    ASSERT_EQ(count, expected);
    ASSERT_GE(count, 3);
    EXPECT_EQ(w->Text2->text(), QStringLiteral("1 of %1").arg(count));
    // On the first row the two backward moves are off and the forward ones on; the end of the test
    // checks the reverse on the last row.
    EXPECT_FALSE(w->cmdMoveFirst->isEnabled());
    EXPECT_FALSE(w->cmdMovePrevious->isEnabled());
    EXPECT_TRUE(w->cmdMoveNext->isEnabled());
    EXPECT_TRUE(w->cmdMoveLast->isEnabled());
    EXPECT_FALSE(w->cmdAddNew->isEnabled());
    EXPECT_FALSE(w->cmdDelete->isEnabled());
    EXPECT_FALSE(w->action("mnuFile_Print")->isVisible());
    EXPECT_FALSE(w->action("mnuPrinterSetup")->isVisible());

    ctlPreload_1& p = *w->ctlPreload_11;
    QSet<int> kinds;
    for (long pos = 1; pos <= count; ++pos) {
        SCOPED_TRACE(pos);
        // MoveTo(2) goes one row on. The recordset follows the window, so rows->value reads the
        // row now shown.
        if (pos > 1) w->MoveTo(2);
        EXPECT_EQ(w->Text2->text(), QStringLiteral("%1 of %2").arg(pos).arg(count));
        const int rop = rows->value("ROP").toDouble();
        const int school = rows->value("SCHOOL_ID").toDouble();
        // The kind decides which names show: 1 neither district, school nor ROCP, 2 the district,
        // 3 the district and its school, 4 the ROCP.
        const int kind = frmPreload::headingKind(rop, school, rows->value("lea_type").toDouble());
        kinds << kind;
        EXPECT_EQ(p.lblCtyId->text(), "99");
        EXPECT_EQ(p.lblCtyName->text(), "Demo County");
        // isHidden tells whether the label itself was hidden, while isVisible would also be false
        // because of a hidden parent.
        EXPECT_EQ(!p.lblDistName->isHidden(), kind == 2 || kind == 3);
        EXPECT_EQ(!p.lblSchoolName->isHidden(), kind == 3);
        EXPECT_EQ(!p.lblRocpName->isHidden(), kind == 4);
        if (kind == 4) {
            EXPECT_EQ(p.lblRocpId->text(), "99601");
            EXPECT_EQ(p.lblRocpName->text(), "Tri-Valley Regional Occupational Program");
        }
        if (kind == 3) {
            EXPECT_EQ(p.lblSchoolId->text().size(), 7);
        }
        if (pos == 1) {
            EXPECT_EQ(kind, 1);   // the county office comes first
        }
    }
    // All four kinds must have turned up, since the checks inside the loop that depend on a kind
    // would otherwise be skipped unnoticed.
    EXPECT_EQ(kinds, (QSet<int>{1, 2, 3, 4}));
    EXPECT_TRUE(w->cmdMoveFirst->isEnabled());
    EXPECT_FALSE(w->cmdMoveNext->isEnabled());
    EXPECT_FALSE(w->cmdMoveLast->isEnabled());
    EXPECT_EQ(exceptionBoxes(), 0);
}

// With the copy sorted the other way, pairing rows by position would set one district's values
// beside another's. District 99202 then differs from Preload by its 0.7, and 99201 has no original
// row.
TEST_F(ParamsWindowTest, PreloadPairsTheOriginalRowByItsKeys) {
    // The copy's rows in another order, one of them changed and one missing.
    conn().executeScript("DROP TABLE PreloadActual;"
                         "CREATE TABLE PreloadActual AS SELECT * FROM Preload ORDER BY SCHOOL_DISTRICT_ID DESC;"
                         "UPDATE PreloadActual SET PyAmtMeal = 0.7 WHERE SCHOOL_DISTRICT_ID = 99202 AND SCHOOL_ID = 0;"
                         "DELETE FROM PreloadActual WHERE SCHOOL_DISTRICT_ID = 99201 AND SCHOOL_ID = 0;");
    auto w = openPreload();
    db::Recordset* rows = w->scopeRows();
    bool sawChanged = false, sawMissing = false;
    for (long pos = 1; pos <= rows->recordCount(); ++pos) {
        if (pos > 1) w->MoveTo(2);
        const int district = rows->value("SCHOOL_DISTRICT_ID").toDouble();
        const int school = rows->value("SCHOOL_ID").toDouble();
        // The changed and the deleted copy rows are district rows with SCHOOL_ID 0, so the school
        // rows of the same districts are passed over.
        if (school != 0) continue;
        const double shownNew = box(*w, "PyAmtMeal")->value();
        const double shownOriginal = box(*w, "PyAmtMealActual")->value();
        EXPECT_DOUBLE_EQ(shownNew, rows->value("PyAmtMeal").toDouble());
        if (district == 99202) {
            EXPECT_DOUBLE_EQ(shownOriginal, 0.7);
            sawChanged = true;
        } else if (district == 99201) {
            // A missing original must read 0; boxes not cleared on the move would still show the
            // row before.
            EXPECT_DOUBLE_EQ(shownOriginal, 0);
            EXPECT_DOUBLE_EQ(box(*w, "PYP2ADAStudentActual")->value(), 0);
            sawMissing = true;
        } else {
            // The copy was made from Preload itself, so the rows left alone agree in both columns.
            EXPECT_DOUBLE_EQ(shownOriginal, shownNew);
        }
    }
    // The loop would also pass if neither district were in the scope; these flags prove that both
    // were met.
    EXPECT_TRUE(sawChanged);
    EXPECT_TRUE(sawMissing);
}

TEST_F(ParamsWindowTest, PreloadSaveWritesTheLeaShownAndCancelBringsTheMovesBack) {
    auto w = openPreload();
    // Working on the second row exposes a save that writes to the first row or to the wrong keys.
    w->MoveTo(2);
    db::Recordset* rows = w->scopeRows();
    const Variant district = rows->value("SCHOOL_DISTRICT_ID");
    const Variant school = rows->value("SCHOOL_ID");
    // The total over the table catches writes to other rows: after the save it may have grown by
    // the 100 added to this row and by nothing else.
    const double before = stored("SELECT SUM(PyAmtMeal) FROM Preload");
    const double own = stored("SELECT PyAmtMeal FROM Preload WHERE SCHOOL_DISTRICT_ID = ? AND SCHOOL_ID = ?",
                              {district, school});

    box(*w, "PyAmtMeal")->setValue(own + 100);
    EXPECT_TRUE(w->dataChanged());
    // Moving on with an edit pending would leave it without a row, so the moves are off until
    // Cancel or Save settles it.
    EXPECT_FALSE(w->cmdMoveNext->isEnabled());
    EXPECT_FALSE(w->cmdMoveFirst->isEnabled());
    w->Cancel();
    EXPECT_DOUBLE_EQ(box(*w, "PyAmtMeal")->value(), own);
    EXPECT_TRUE(w->cmdMoveNext->isEnabled());

    box(*w, "PyAmtMeal")->setValue(own + 100);
    ASSERT_TRUE(w->Save());
    EXPECT_TRUE(w->cmdMoveNext->isEnabled());
    EXPECT_DOUBLE_EQ(stored("SELECT PyAmtMeal FROM Preload WHERE SCHOOL_DISTRICT_ID = ? AND SCHOOL_ID = ?",
                            {district, school}),
                     own + 100);
    EXPECT_DOUBLE_EQ(stored("SELECT SUM(PyAmtMeal) FROM Preload"), before + 100);
    // The original-value column never reaches a table.
    EXPECT_DOUBLE_EQ(stored("SELECT PyAmtMeal FROM PreloadActual WHERE SCHOOL_DISTRICT_ID = ? AND SCHOOL_ID = ?",
                            {district, school}),
                     own);
}

// County 99 is set to 42 and the county 98 row to 5, so a row's value tells whether it was
// replaced. The trigger is made after that insert, which it would otherwise abort as well.
TEST_F(ParamsWindowTest, PreloadRestoreReplacesTheScopeInOneTransaction) {
    // Another county's row stays whatever happens.
    conn().executeScript("INSERT INTO Preload (FISCAL_YEAR, PERIOD_ID, COUNTY_ID, SCHOOL_DISTRICT_ID, PyAmtMeal) "
                         "VALUES (2002, 1, 98, 98201, 5);"
                         "UPDATE Preload SET PyAmtMeal = 42 WHERE COUNTY_ID = 99;");
    const double rowsBefore = stored("SELECT COUNT(*) FROM Preload");
    conn().execute("CREATE TRIGGER preload_locked BEFORE INSERT ON Preload BEGIN SELECT RAISE(ABORT, 'locked'); END");
    auto w = openPreload();
    ui::MsgBoxScript::pushMany({ui::Answer::Yes, ui::Answer::Ignore});
    EXPECT_FALSE(w->Restore());
    EXPECT_EQ(boxesWith("The original values have not been restored."), 1);
    // The trigger stops inserts but not deletes. If the old rows were removed outside the
    // transaction of the inserts, the count would have dropped here.
    EXPECT_EQ(stored("SELECT COUNT(*) FROM Preload"), rowsBefore);
    // All rows but the one of county 98 still hold 42, so the user's values survived the failed
    // attempt.
    EXPECT_EQ(stored("SELECT COUNT(*) FROM Preload WHERE PyAmtMeal = 42"), rowsBefore - 1);

    conn().execute("DROP TRIGGER preload_locked");
    // Leaves the first row beforehand, so that the "1 of " seen afterwards is the work of Restore.
    w->MoveTo(3);
    ui::MsgBoxScript::push(ui::Answer::Yes);
    ASSERT_TRUE(w->Restore());
    EXPECT_EQ(stored("SELECT COUNT(*) FROM Preload"), rowsBefore);
    EXPECT_EQ(stored("SELECT COUNT(*) FROM Preload WHERE PyAmtMeal = 42"), 0);
    EXPECT_DOUBLE_EQ(stored("SELECT PyAmtMeal FROM Preload WHERE COUNTY_ID = 98"), 5);
    EXPECT_EQ(w->Text2->text().left(5), "1 of ");
    EXPECT_FALSE(w->dataChanged());
}

TEST_F(ParamsWindowTest, PreloadRestoreOfADistrictLogonTouchesOnlyItsRows) {
    // A reference is needed: the changes must reach the object that openPreload hands to the
    // window.
    clsGlobalParam& g = gParam();
    g.UserGroup = g.LogonUserGroup = 3;
    g.DistrictID = 99203;
    // All rows get 42, whatever their district, so after the restore a row that still holds 42 is
    // one that was not touched.
    conn().execute("UPDATE Preload SET PyAmtMeal = 42");
    auto w = openPreload();
    for (long pos = 1; pos <= w->scopeRows()->recordCount(); ++pos)
        EXPECT_EQ(w->scopeRows()->value("SCHOOL_DISTRICT_ID").toDouble(), 99203);
    ui::MsgBoxScript::push(ui::Answer::Yes);
    ASSERT_TRUE(w->Restore());
    EXPECT_EQ(stored("SELECT COUNT(*) FROM Preload WHERE PyAmtMeal = 42 AND SCHOOL_DISTRICT_ID = 99203"), 0);
    // The number of rows at 42 outside the district equals the number of rows there, so none of
    // them was replaced.
    EXPECT_EQ(stored("SELECT COUNT(*) FROM Preload WHERE PyAmtMeal = 42 AND SCHOOL_DISTRICT_ID <> 99203"),
              stored("SELECT COUNT(*) FROM Preload WHERE SCHOOL_DISTRICT_ID <> 99203"));
}

TEST_F(ParamsWindowTest, PreloadWithoutRowsSaysSoAndCloses) {
    // The report year is moved to one without preload rows, which leaves the scope empty.
    gParam().ReportYear = 2003;
    auto w = std::make_unique<frmPreload>();
    w->setGlobeParam(gParam());
    // showModal has to come back by itself: the window closes during its load, and nobody is there
    // to close it.
    w->showModal();
    EXPECT_TRUE(w->closedOnLoad());
    EXPECT_FALSE(w->isVisible());
    EXPECT_EQ(boxesWith("No matching parameters available for this login. Cannot continue.."), 1);
}

// Each column gets a number of its own, so a line bound to the wrong column shows up. For the
// third line (i = 2) Param holds 3, the copy 1003, and 2003 is typed in.
TEST_F(ParamsWindowTest, EveryLineShowsAndSavesItsOwnColumn) {
    const auto& lines = ctlParam_1::lines();
    for (size_t i = 0; i < lines.size(); ++i) {
        const QString column = lines[i].column;
        // The column name is joined into the text because a placeholder can stand for a value but
        // not for a name.
        conn().execute("UPDATE Param SET " + column + " = ? WHERE FISCAL_YEAR = 2002", {Variant(double(i + 1))});
        conn().execute("UPDATE ParamActual SET " + column + " = ? WHERE FISCAL_YEAR = 2002", {Variant(double(i + 1001))});
    }
    auto w = openParam();
    for (size_t i = 0; i < lines.size(); ++i) {
        const QString column = lines[i].column;
        EXPECT_DOUBLE_EQ(box(*w, column)->value(), double(i + 1)) << column.toStdString();
        EXPECT_DOUBLE_EQ(box(*w, column + "Actual")->value(), double(i + 1001)) << column.toStdString();
        box(*w, column)->setValue(double(i + 2001));
    }
    ASSERT_TRUE(w->Save());
    for (size_t i = 0; i < lines.size(); ++i) {
        const QString column = lines[i].column;
        EXPECT_DOUBLE_EQ(stored("SELECT " + column + " FROM Param WHERE FISCAL_YEAR = 2002"), double(i + 2001))
            << column.toStdString();
        // The copy still holds its i + 1001, so the save did not reach the original values.
        EXPECT_DOUBLE_EQ(stored("SELECT " + column + " FROM ParamActual WHERE FISCAL_YEAR = 2002"), double(i + 1001))
            << column.toStdString();
    }
    EXPECT_TRUE(ui::MsgBoxScript::shown().empty());
}

TEST_F(ParamsWindowTest, EveryPreloadLineShowsAndSavesItsOwnColumnOfTheRowShown) {
    // The edits go to this one row, and the window must open on it, as the ASSERT after the load
    // makes sure; no move is needed.
    const QString row = QStringLiteral(" WHERE COUNTY_ID = 99 AND SCHOOL_DISTRICT_ID = 10991 AND SCHOOL_ID = 0");
    std::vector<QString> columns;
    for (const auto& l : ctlPreload_1::lines())
        if (!l.column.isEmpty()) columns.push_back(l.column);
    // Lines without a column are skipped above, so the fixed number makes a line that lost its
    // column fail here and not drop out quietly.
    ASSERT_EQ(columns.size(), 46u);
    for (size_t i = 0; i < columns.size(); ++i) {
        conn().execute("UPDATE Preload SET " + columns[i] + " = ?" + row, {Variant(double(i + 1))});
        conn().execute("UPDATE PreloadActual SET " + columns[i] + " = ?" + row, {Variant(double(i + 1001))});
    }
    // The sum over the other districts guards against a save that writes to more than the row
    // shown. TOTAL gives 0 where SUM would give NULL for no rows.
    const double othersBefore = stored("SELECT TOTAL(PyAmtMeal + PYADA) FROM Preload WHERE SCHOOL_DISTRICT_ID <> 10991");
    auto w = openPreload();
    ASSERT_EQ(w->scopeRows()->value("SCHOOL_DISTRICT_ID").toDouble(), 10991);
    for (size_t i = 0; i < columns.size(); ++i) {
        EXPECT_DOUBLE_EQ(box(*w, columns[i])->value(), double(i + 1)) << columns[i].toStdString();
        EXPECT_DOUBLE_EQ(box(*w, columns[i] + "Actual")->value(), double(i + 1001)) << columns[i].toStdString();
        box(*w, columns[i])->setValue(double(i + 2001));
    }
    ASSERT_TRUE(w->Save());
    for (size_t i = 0; i < columns.size(); ++i) {
        EXPECT_DOUBLE_EQ(stored("SELECT " + columns[i] + " FROM Preload" + row), double(i + 2001)) << columns[i].toStdString();
        EXPECT_DOUBLE_EQ(stored("SELECT " + columns[i] + " FROM PreloadActual" + row), double(i + 1001));
    }
    EXPECT_DOUBLE_EQ(stored("SELECT TOTAL(PyAmtMeal + PYADA) FROM Preload WHERE SCHOOL_DISTRICT_ID <> 10991"), othersBefore);
}
