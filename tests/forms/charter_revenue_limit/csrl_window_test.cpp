// The charter revenue-limit attendance window driven as a user drives it, on
// the demo charter school: opening without touching the row, the answers, the
// save's refusals, Save and Check/Save with totals from the calculation
// library and findings from the validation library, the track model with its
// refused switch, the Annual prerequisite on the P-2 status row, Cancel,
// Delete and the printed form.

#include "csrl_fixture.h"

#include "entry_screen_services/PageCopy.h"
#include "forms/charter_revenue_limit/rptATT_CS_RL.h"
#include "platform/ui/MaskedDateBox.h"
#include "platform/ui/NumericBox.h"

#include <QCheckBox>
#include <QScrollArea>
#include <QScrollBar>
#include <QFile>
#include <QTest>
#include <functional>

using namespace pd;
using namespace pd::test;

namespace {

const QString kReminder = QStringLiteral("If you select Yes, days of operation must be reported.");

}  // namespace

TEST_F(CsRlWindowTest, ANewFormOpensUnansweredAndUnchanged) {
    conn().execute("DELETE FROM ATT_CS_RL");
    for (int period : {1, 3}) {
        SCOPED_TRACE(period);
        setPeriod(period);
        frmATT_CS_RL& w = open();
        EXPECT_EQ(w.windowTitle(), QStringLiteral("Charter School Revenue Limit Attendance \\ FY2002-03 \\ ") +
                                       gParam().PeriodText +
                                       " \\ Demo County \\ Willowbend Unified School District \\ Northstar "
                                       "Independent Charter");
        EXPECT_EQ(w.ctlTabCombo1->pageCount(), 3);
        EXPECT_FALSE(w.bDirty());
        EXPECT_FALSE(p1().OptionYes());
        EXPECT_FALSE(p1().OptionNo());
        EXPECT_EQ(p1().Dater(), kNoDate);
        EXPECT_EQ(p1().OptionDayYes(), period == 3);
        EXPECT_EQ(p1().OptionDayNo(), period != 3);
        EXPECT_EQ(gOptionDayYes, period == 3);
        // Only the window may set the answer in the Annual period.
        EXPECT_EQ(p1().questions()->OpDayYes->isEnabled(), period != 3);
        // Outside the Annual period nothing on the days page can be used.
        EXPECT_EQ(p3().Option1->isEnabled(), period == 3);
        EXPECT_FALSE(p3().box("NumberOfSchDayST")->isEnabled());
        EXPECT_TRUE(boxTexts().isEmpty()) << boxTexts().join('\n').toStdString();
    }
}

TEST_F(CsRlWindowTest, OpeningAndAnsweringNeverChangeTheRow) {
    // A stored single-track row of a school that did not cease operation, and
    // stored track values.
    conn().execute("UPDATE ATT_CS_RL SET NumberOfSchDayST = 180, OptionDay = 0, BKADA = 7, Dater = '09/03/2002' "
                   "WHERE PERIOD_ID = 2");
    frmATT_CS_RL& w = open();
    EXPECT_TRUE(p1().OptionYes());
    EXPECT_EQ(p1().Dater(), "09/03/2002");
    EXPECT_TRUE(p1().OptionDayNo());
    // P-2 and not ceased: the page shows the stored single-track days only.
    EXPECT_DOUBLE_EQ(p3().NumberOfSchDayST(), 180);
    auto rowValue = [&](const char* c) { return w.rsFormRow()->value(c).toDouble(); };
    EXPECT_DOUBLE_EQ(rowValue("NumberOfSchDayST"), 180);
    EXPECT_DOUBLE_EQ(rowValue("BKADA"), 7);
    // Yes, then No: the page is cleared, the row in memory is not.
    p1().questions()->OpDayYes->click();
    EXPECT_TRUE(gOptionDayYes);
    EXPECT_TRUE(p3().Option1->isEnabled());
    EXPECT_TRUE(boxTexts().isEmpty());   // a stored row needs no reminder
    p1().questions()->OpDayNo->click();
    EXPECT_FALSE(gOptionDayYes);
    EXPECT_DOUBLE_EQ(p3().NumberOfSchDayST(), 0);
    EXPECT_DOUBLE_EQ(rowValue("NumberOfSchDayST"), 180);
    EXPECT_DOUBLE_EQ(rowValue("BKADA"), 7);
    // Cancel shows the stored days again.
    w.Cancel();
    EXPECT_DOUBLE_EQ(p3().NumberOfSchDayST(), 180);
    EXPECT_FALSE(w.bDirty());

    // In the Annual period the stored single-track days choose the calendar.
    setPeriod(3);
    conn().execute("INSERT INTO ATT_CS_RL (FISCAL_YEAR, PERIOD_ID, COUNTY_ID, SCHOOL_DISTRICT_ID, SCHOOL_ID, "
                   "NumberOfSchDayST, OptionDay) VALUES (2002, 3, 99, 99203, ?, 175, 0)",
                   {Variant(kSchool)});
    open();
    EXPECT_TRUE(p1().OptionDayYes());
    EXPECT_TRUE(p3().SingleTrack());
    EXPECT_DOUBLE_EQ(p3().NumberOfSchDayST(), 175);
    EXPECT_DOUBLE_EQ(window->rsFormRow()->value("NumberOfSchDayST").toDouble(), 175);
    EXPECT_FALSE(window->bDirty());
}

TEST_F(CsRlWindowTest, AWriteOfAnAnswerOrATrackPropertyLeavesTheNextEditMarked) {
    frmATT_CS_RL& w = open();
    p1().setOptionYes(true);
    p1().setDater("09/01/2002");
    EXPECT_FALSE(w.bDirty());
    type("ELEM_REGSCHL_KINDER", "1");
    EXPECT_TRUE(w.bDirty());
    w.Cancel();
    p3().setSBEAppWa(1);
    p3().setValue("KADA", 2);
    EXPECT_FALSE(w.bDirty());
    type("ELEM_SUMMERSCHL_GRADEK12_CORE", "5");
    EXPECT_TRUE(w.bDirty());
}

TEST_F(CsRlWindowTest, TabAndEnterReachTheQuestionsBeforeTheLines) {
    open();
    QList<QWidget*> chain;
    QWidget* w = p1().txtDUMMYOnReachEndFocus->nextInFocusChain();
    for (int i = 0; i < 8 && w; ++i, w = w->nextInFocusChain()) chain << w;
    const QStringList names = [&] {
        QStringList n;
        for (QWidget* c : chain) n << c->objectName();
        return n;
    }();
    EXPECT_EQ(names.mid(0, 6), (QStringList{"OpDayYes", "OpDayNo", "Opt1", "Opt2", "txtDater",
                                            "txtELEM_REGSCHL_KINDER"}));
    for (QWidget* c : chain.mid(0, 4)) EXPECT_TRUE(c->focusPolicy() & Qt::TabFocus);
}

TEST_F(CsRlWindowTest, TheSaveRefusesWhatTheFormRequires) {
    struct Case {
        int period;
        std::function<void(CsRlWindowTest&)> setUp;
        QString message;
    } cases[] = {
        {1, [](CsRlWindowTest&) {}, "Please respond to the question  Is this Charter School in its First Year of Operation?"},
        {3, [](CsRlWindowTest& t) { t.p1().setOptionNo(true); }, "Please select a track"},
        {1,
         [](CsRlWindowTest& t) {
             t.p1().setOptionNo(true);
             t.p1().questions()->OpDayYes->click();
             t.p3().Option1->click();
         },
         "Days of Operation must be reported"},
        {1,
         [](CsRlWindowTest& t) {
             t.p1().setOptionYes(true);
             t.p1().setDater("02/30/2003");
         },
         "Invalid date provided"},
        {1,
         [](CsRlWindowTest& t) {
             t.p1().setOptionYes(true);
             t.p1().setDater("07/01/2003");
         },
         "Date Range should be between July 1st and June 30th of the current fiscal year."},
        // The untouched date passes the date test but not the range.
        {1, [](CsRlWindowTest& t) { t.p1().setOptionYes(true); },
         "Date Range should be between July 1st and June 30th of the current fiscal year."},
        // An Annual multi-track form needs saved P-2 data.
        {3,
         [](CsRlWindowTest& t) {
             t.p1().setOptionNo(true);
             t.p3().Option2->click();
             t.p3().setValue("NumberOfSchDayMT", 180);
         },
         "Data not available for second period. No data should be reported in the tracks.\r\nCannot Save Record(s) now."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message.toStdString());
        conn().execute("DELETE FROM ATT_CS_RL WHERE PERIOD_ID <> 2");
        conn().execute("DELETE FROM LEA_FORMS_STATUS WHERE FORM_NO = 41");
        setPeriod(c.period);
        frmATT_CS_RL& w = open();
        c.setUp(*this);
        ui::MsgBoxScript::clear();
        EXPECT_FALSE(w.Save());
        EXPECT_EQ(boxTexts(), QStringList{c.message});
        EXPECT_EQ(rowsOfPeriod(c.period), c.period == 2 ? 1 : 0);
        EXPECT_EQ(status(c.period), "none");
    }
    // Accepted: the dates of the fiscal year's edges, typed with "/".
    for (const char* typed : {"7/1/2002", "06302003"}) {
        conn().execute("DELETE FROM ATT_CS_RL WHERE PERIOD_ID = 1");
        setPeriod(1);
        open();
        p1().setOptionYes(true);
        type("Dater", QString::fromLatin1(typed));
        EXPECT_NE(p1().Dater(), kNoDate) << typed;
        ui::MsgBoxScript::clear();
        EXPECT_TRUE(window->Save()) << boxTexts().join('\n').toStdString();
        EXPECT_EQ(stored("Dater", 1).toString(), typed[0] == '7' ? "7/1/2002" : "6/30/2003");
    }
}

TEST_F(CsRlWindowTest, SaveCheckAndTracksEndToEnd) {
    frmATT_CS_RL& w = open();
    EXPECT_TRUE(p1().OptionNo());   // the demo row has no date
    // Resident and non-resident lines, hours (shown in whole hours, typed with a half).
    type("ELEM_REGSCHL_KINDER", "42.5");
    type("NRES_ELEM_KINDER", "5");
    type("HIGH_SUMMERSCHL_GRADE7TO12", "10.5");
    // The school ceased operation: single track with 150 days.
    p1().questions()->OpDayYes->click();
    p3().Option1->click();
    type("NumberOfSchDayST", "150");
    ASSERT_TRUE(w.Save()) << boxTexts().join('\n').toStdString();
    EXPECT_TRUE(boxTexts().isEmpty());
    EXPECT_FALSE(w.bDirty());
    EXPECT_EQ(rowsOfPeriod(2), 1);
    EXPECT_DOUBLE_EQ(stored("ELEM_ADA_TOT", 2).toDouble(), 42.5 + 120.25 + 95.5 + 60);
    EXPECT_DOUBLE_EQ(stored("NRES_ELEM_ADA_TOT", 2).toDouble(), 5 + 10 + 6 + 3);
    EXPECT_DOUBLE_EQ(stored("HIGH_SUPPL_INS_HR_TOT", 2).toDouble(), 310.5);
    // The hours boxes show what they hold.
    EXPECT_EQ(box("HIGH_SUMMERSCHL_GRADE7TO12")->formattedText(), "10.5");
    EXPECT_EQ(box("HIGH_SUPPL_INS_HR_TOT")->formattedText(), "310.5");
    EXPECT_DOUBLE_EQ(box("ELEM_ADA_TOT")->value(), 318.25);   // the page shows the total
    EXPECT_DOUBLE_EQ(stored("NumberOfSchDayST", 2).toDouble(), 150);
    EXPECT_EQ(stored("OptionDay", 2).toLong(), 1);
    for (const QString& c : charterdays::trackColumns()) EXPECT_DOUBLE_EQ(stored(c, 2).toDouble(), 0) << c.toStdString();
    EXPECT_EQ(status(2), "1|0|0||modified");

    // Multi track: track A, then a switch with unsaved values is refused.
    p3().Option2->click();
    EXPECT_DOUBLE_EQ(p3().NumberOfSchDayST(), 0);
    p3().cboTrack->setCurrentIndex(0);
    EXPECT_EQ(p3().SelectedTrack(), "Track A");
    type("NumberOfSchDayMT", "180");
    type("KADA", "20.25");
    type("KClassADA", "10");
    ui::MsgBoxScript::clear();
    p3().cboTrack->setCurrentIndex(1);
    EXPECT_EQ(boxTexts(), QStringList{charterdays::trackSwitchRefusedText()});
    EXPECT_EQ(p3().SelectedTrack(), "Track A");
    EXPECT_DOUBLE_EQ(p3().value("KADA"), 20.25);
    ui::MsgBoxScript::clear();
    ASSERT_TRUE(w.Save()) << boxTexts().join('\n').toStdString();
    EXPECT_DOUBLE_EQ(stored("AKADA", 2).toDouble(), 20.25);
    EXPECT_DOUBLE_EQ(stored("ANumberOfSchDayMT", 2).toDouble(), 180);
    EXPECT_DOUBLE_EQ(stored("NumberOfSchDayST", 2).toDouble(), 0);
    // Saved: the switch shows track B's stored values; its values go to the B columns.
    p3().cboTrack->setCurrentIndex(1);
    EXPECT_TRUE(boxTexts().isEmpty());
    EXPECT_EQ(p3().SelectedTrack(), "Track B");
    EXPECT_DOUBLE_EQ(p3().value("KADA"), 0);
    type("NumberOfSchDayMT", "400");
    type("KADA", "25.25");
    ASSERT_TRUE(w.Save()) << boxTexts().join('\n').toStdString();
    EXPECT_DOUBLE_EQ(stored("AKADA", 2).toDouble(), 20.25);
    EXPECT_DOUBLE_EQ(stored("BKADA", 2).toDouble(), 25.25);

    // Check/Save: the rules get the calendar. The P-2 row is this row, whose
    // lines the tracks do not add up to (kindergarten 20.25 + 25.25 against
    // 42.5 + 5, and the other lines against 0), and track B's 400 days do not
    // fit the year.
    ASSERT_TRUE(w.CheckSave());
    EXPECT_EQ(findingsShown, 1);
    db::Recordset log;
    log.open("SELECT LINE_NAME, Field_Name, Error_Msg FROM Error_LOG WHERE Table_Name = 'ATT_CS_RL' AND "
             "SCHOOL_ID = ? ORDER BY Line_Name",
             conn(), {Variant(kSchool)});
    QStringList lines;
    for (; !log.EOF(); log.moveNext()) lines << log.value("LINE_NAME").toString() + " " + log.value("Field_Name").toString();
    EXPECT_EQ(lines.size(), 11) << lines.join('\n').toStdString();
    for (const char* l : {"C-2 NumberOfSchDayMt", "C-3 AKADA(1)", "C-4 AdaClassEK(1)", "C-12 AG9to12ClassADA(1)"})
        EXPECT_TRUE(lines.contains(QString::fromLatin1(l))) << l;
    const QStringList parts = status(2).split('|');
    EXPECT_EQ(parts.mid(0, 3), (QStringList{"1", "11", "0"}));
    EXPECT_FALSE(parts[3].isEmpty());   // the check date

    // The printed form: three pages, the ceased-operation answer outside Annual.
    rptATT_CS_RL rpt;
    const QString pdf = dir.file("csrl.pdf");
    int pages = 0;
    EXPECT_EQ(printFormReport(w.GParam, "ATT_CS_RL", rpt, PrintTarget::Pdf, pdf, &pages), PrintOutcome::Printed);
    EXPECT_EQ(pages, 3);
    EXPECT_TRUE(QFile::exists(pdf));
    const QStringList first = rpt.layout().drawnTexts(1);
    EXPECT_TRUE(first.contains("Yes"));
    EXPECT_TRUE(first.contains("318.25"));
    QStringList all;
    for (int page = 1; page <= pages; ++page) all += rpt.layout().drawnTexts(page);
    EXPECT_TRUE(all.contains("10.5"));    // the hours as they are held, never rounded
    EXPECT_TRUE(all.contains("310.5"));
    EXPECT_FALSE(all.contains("311"));
    EXPECT_TRUE(rpt.layout().drawnTexts(3).contains("25.25"));
    // The Print command finds the layout in the report catalog.
    QString previewed;
    setFormReportPreviewHook([&](FormReport& r) { previewed = r.Name; });
    ui::MsgBoxScript::clear();
    w.Print();
    EXPECT_EQ(previewed, "rptATT_CS_RL") << boxTexts().join('\n').toStdString();
}

TEST_F(CsRlWindowTest, TheAnnualFormDependsOnTheSecondPeriod) {
    // P-2 saved and checked without errors: Annual multi track is saved and checked.
    setStatus(2, "1, 0, 0, '2003-04-21 09:30:00', '2003-04-21 09:30:00'");
    setPeriod(3);
    frmATT_CS_RL& w = open();
    p1().setOptionNo(true);
    p3().Option2->click();
    p3().cboTrack->setCurrentIndex(0);
    type("NumberOfSchDayMT", "180");
    for (const auto& [column, value] : {std::pair{"KADA", "45.5"}, {"KClassADA", "34"}, {"G1to3ADA", "130.25"},
                                        {"G1to3ClassADA", "108"}, {"G4to6ADA", "101.5"}, {"G4to6ClassADA", "85"},
                                        {"G7to8ADA", "63"}, {"G7to8ClassADA", "52"}, {"G9to12ADA", "47"},
                                        {"G9to12ClassADA", "41"}})
        type(column, value);
    ASSERT_TRUE(w.CheckSave()) << boxTexts().join('\n').toStdString();
    EXPECT_EQ(boxTexts(), QStringList{passedEditCheckText()});
    QStringList parts = status(3).split('|');
    EXPECT_EQ(parts.mid(0, 3), (QStringList{"1", "0", "0"}));
    EXPECT_FALSE(parts[3].isEmpty());

    // The P-2 form changed after its check: no check, the counts and the
    // date stay as stored.
    conn().execute("UPDATE LEA_FORMS_STATUS SET NUM_ERROR = 2, LAST_EDIT_CHECK_DATE = '2003-05-01 08:00:00' "
                   "WHERE FORM_NO = 41 AND PERIOD_ID = 3");
    setStatus(2, "1, 0, 0, '2003-04-21 09:30:00', '2003-04-22 09:30:00'");
    ui::MsgBoxScript::clear();
    type("KADA", "45.5");
    ASSERT_TRUE(w.CheckSave());
    EXPECT_EQ(boxTexts(),
              QStringList{"Prior period has not passed the edit check process.\r\nCannot process edit check(s) now."});
    parts = status(3).split('|');
    EXPECT_EQ(parts.mid(0, 2), (QStringList{"1", "2"}));
    EXPECT_EQ(parts[3], "5/1/2003 8:00:00 AM");

    // A P-2 save withdraws the Annual check.
    setPeriod(2);
    open();
    type("ELEM_REGSCHL_KINDER", "40.5");
    ASSERT_TRUE(window->Save());
    parts = status(3).split('|');
    EXPECT_EQ(parts.mid(0, 4), (QStringList{"1", "", "", ""}));
}

TEST_F(CsRlWindowTest, CancelAndDelete) {
    frmATT_CS_RL& w = open();
    type("ELEM_REGSCHL_KINDER", "99");
    p1().setOptionYes(true);
    w.Cancel();
    EXPECT_DOUBLE_EQ(box("ELEM_REGSCHL_KINDER")->value(), 40.5);
    EXPECT_TRUE(p1().OptionNo());
    EXPECT_FALSE(w.bDirty());

    p1().questions()->OpDayYes->click();
    ui::MsgBoxScript::push(ui::Answer::Yes);
    ASSERT_TRUE(w.Delete());
    EXPECT_EQ(rowsOfPeriod(2), 0);
    EXPECT_TRUE(p1().OptionNo());
    EXPECT_TRUE(p1().OptionDayNo());
    EXPECT_FALSE(gOptionDayYes);
    EXPECT_DOUBLE_EQ(box("ELEM_REGSCHL_KINDER")->value(), 0);
    ui::MsgBoxScript::clear();
    w.Print();
    EXPECT_EQ(boxTexts(), QStringList{"No records to print"});
    // After Delete a new form: answering Yes reminds of the days.
    ui::MsgBoxScript::clear();
    p1().questions()->OpDayYes->click();
    EXPECT_EQ(boxTexts(), QStringList{kReminder});
}

TEST(CharterDater, TheDateInstructionCommenced) {
    struct Case {
        const char* text;
        bool valid;
        const char* cleaned;
    } cases[] = {
        {"__/__/____", true, ""},   {"07/04/2003", true, "07/04/2003"}, {"13/05/2003", false, ""},
        {"02/29/2003", false, ""},  {"9_/1_/2002", true, "9/1/2002"},   {"1_/2_/02__", false, ""},
        {"1 2/01/2003", false, ""},
    };
    for (const Case& c : cases) {
        QString cleaned;
        EXPECT_EQ(IsDaterValid(QString::fromLatin1(c.text), &cleaned), c.valid) << c.text;
        EXPECT_EQ(cleaned, QString::fromLatin1(c.cleaned)) << c.text;
    }
    EXPECT_TRUE(IsDateInFiscalYearOf("07/01/2002", 2002));
    EXPECT_TRUE(IsDateInFiscalYearOf("06/30/2003", 2002));
    EXPECT_FALSE(IsDateInFiscalYearOf("07/01/2003", 2002));
    EXPECT_FALSE(IsDateInFiscalYearOf("__/__/____", 2002));
}

TEST(CharterDater, SlashMovesTheCaretToTheNextPart) {
    ui::MaskedDateBox box;
    box.show();
    EXPECT_EQ(box.shownText(), "__/__/____");
    for (auto [from, to] : {std::pair{0, 3}, {1, 3}, {2, 3}, {3, 6}, {5, 6}, {6, 6}, {8, 8}}) {
        box.setCursorPosition(from);
        QTest::keyClick(&box, '/');
        EXPECT_EQ(box.cursorPosition(), to) << from;
        EXPECT_EQ(box.shownText(), "__/__/____");
    }
    box.setCursorPosition(0);
    QTest::keyClicks(&box, "9/1/2002");
    EXPECT_EQ(box.shownText(), "9_/1_/2002");
}

TEST_F(CsRlWindowTest, TheFirstHighSchoolBoxShowsThePageFromItsTopAndStaysInView) {
    frmATT_CS_RL& w = open();
    w.resize(740, 420);
    pump();
    QScrollBar* bar = p1().picParent->verticalScrollBar();
    bar->setValue(bar->maximum());
    QWidget* a9 = p1().box("HIGH_REGSCHL_GRADE9TO12");
    a9->setFocus();
    pump();
    const QRect inView(QPoint(0, bar->value()), p1().picParent->viewport()->size());
    const QRect box(a9->mapTo(p1().picChild, QPoint(0, 0)), a9->size());
    EXPECT_TRUE(inView.contains(box)) << bar->value();
    EXPECT_LT(bar->value(), bar->maximum());
    // Enter in the date box moves on like Tab.
    p1().setOptionYes(true);
    QWidget* date = p1().box("Dater");
    date->setFocus();
    pump();
    QTest::keyClick(date, Qt::Key_Return);
    pump();
    EXPECT_EQ(QApplication::focusWidget(), p1().box("ELEM_REGSCHL_KINDER"));
}

TEST_F(CsRlWindowTest, AFailedCalculationStoresNothingAndKeepsWhatWasTyped) {
    frmATT_CS_RL& w = open();
    type("ELEM_REGSCHL_KINDER", "41");
    p1().questions()->OpDayYes->click();
    p3().Option1->click();
    type("NumberOfSchDayST", "150");
    gCalculationProgID = QStringLiteral("NoSuchServer.clsCalculate");
    ui::MsgBoxScript::clear();
    const Variant keyBefore = stored("CERT_KEY", 2);
    EXPECT_FALSE(w.Save());
    EXPECT_EQ(boxTexts().value(0), cannotCreateCalculationText());
    EXPECT_DOUBLE_EQ(stored("ELEM_REGSCHL_KINDER", 2).toDouble(), 40.5);
    EXPECT_DOUBLE_EQ(stored("NumberOfSchDayST", 2).toDouble(), 0);
    EXPECT_EQ(stored("OptionDay", 2).toLong(), 0);
    EXPECT_EQ(stored("CERT_KEY", 2).toLong(), keyBefore.toLong());
    EXPECT_EQ(status(2), "none");
    // The row in memory is the stored row again; the pages keep the typing.
    EXPECT_DOUBLE_EQ(w.rsFormRow()->value("NumberOfSchDayST").toDouble(), 0);
    EXPECT_TRUE(w.bDirty());
    EXPECT_DOUBLE_EQ(p3().NumberOfSchDayST(), 150);
    ASSERT_TRUE(ComponentStatus(2002, 2));
    EXPECT_TRUE(w.Save());
    EXPECT_DOUBLE_EQ(stored("NumberOfSchDayST", 2).toDouble(), 150);
}

TEST_F(CsRlWindowTest, AChosenAnswerIsAnEditThatCancelTakesBack) {
    // A stored row of a school that ceased operation: single track, 180 days.
    conn().execute("UPDATE ATT_CS_RL SET NumberOfSchDayST = 180, OptionDay = 1 WHERE PERIOD_ID = 2");
    struct Case {
        const char* name;
        std::function<void(CsRlWindowTest&)> choose;
    };
    const Case cases[] = {
        {"ceased: No", [](CsRlWindowTest& t) { t.p1().questions()->OpDayNo->click(); }},
        {"first year: Yes", [](CsRlWindowTest& t) { t.p1().questions()->Opt1->click(); }},
        {"multi track", [](CsRlWindowTest& t) { t.p3().Option2->click(); }},
    };
    for (const Case& c : cases) {
        frmATT_CS_RL& w = open();
        ASSERT_TRUE(p1().OptionDayYes()) << c.name;
        ASSERT_TRUE(p3().SingleTrack()) << c.name;
        EXPECT_FALSE(w.bDirty()) << c.name;
        c.choose(*this);
        EXPECT_TRUE(w.bDirty()) << c.name;
        // Closing asks before the answer is dropped.
        ui::MsgBoxScript::clear();
        ui::MsgBoxScript::push(ui::Answer::Cancel);
        EXPECT_FALSE(w.close()) << c.name;
        EXPECT_EQ(boxTexts(), QStringList{"Do you want to save the data?"}) << c.name;
        // Cancel shows every answer of the stored row again ...
        w.Cancel();
        EXPECT_FALSE(w.bDirty()) << c.name;
        EXPECT_TRUE(p1().OptionDayYes()) << c.name;
        EXPECT_TRUE(gOptionDayYes) << c.name;
        EXPECT_TRUE(p1().OptionNo()) << c.name;
        EXPECT_TRUE(p3().SingleTrack()) << c.name;
        EXPECT_FALSE(p3().MultiTrack()) << c.name;
        EXPECT_DOUBLE_EQ(p3().NumberOfSchDayST(), 180) << c.name;
        // ... so a later save writes the stored answer, not the one taken back.
        ui::MsgBoxScript::clear();
        ASSERT_TRUE(w.Save()) << c.name << boxTexts().join('\n').toStdString();
        EXPECT_EQ(stored("OptionDay", 2).toLong(), 1) << c.name;
        EXPECT_DOUBLE_EQ(stored("NumberOfSchDayST", 2).toDouble(), 180) << c.name;
    }
}

// A stored value that is none of the waiver check box's answers shows as the
// box can show it, but the window's next Save keeps it as stored, not turned
// into an answer the user never chose, and Check/Save refuses it by name.
TEST_F(CsRlWindowTest, AStoredWaiverNoneOfTheCheckBoxsAnswersIsRefusedByNameNotRewritten) {
    // A multi-track calendar, whose waiver the page shows.
    conn().execute("UPDATE ATT_CS_RL SET CHECKSBEAppWa = 7, ANumberOfSchDayMT = 180 WHERE SCHOOL_ID = ? AND PERIOD_ID = 2",
                   {Variant(kSchool)});
    frmATT_CS_RL& w = open();
    type("ELEM_REGSCHL_KINDER", "42.5");
    ui::MsgBoxScript::clear();
    ASSERT_TRUE(w.Save()) << boxTexts().join('\n').toStdString();
    EXPECT_EQ(stored("CHECKSBEAppWa", 2).toLong(), 7);
    // Check/Save names it and records no check.
    ui::MsgBoxScript::clear();
    w.CheckSave();
    EXPECT_EQ(stored("CHECKSBEAppWa", 2).toLong(), 7);
    EXPECT_TRUE(boxTexts().join('\n').contains(
        "the value \"7\" of CHECKSBEAppWa is none of the answers its window gives (0, 1)."))
        << boxTexts().join('\n').toStdString();
    EXPECT_NE(status(2).section('|', 3, 3), "checked") << status(2).toStdString();
}
