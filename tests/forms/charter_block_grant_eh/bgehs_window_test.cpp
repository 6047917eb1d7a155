// The charter block grant elementary/high window driven as a user drives it,
// on the demo charter school of the elementary district: opening, the pages'
// designed states and period locks, the first-year date, Save with the totals
// from the cell map's formulas, the save's refusals, the tracks, Check/Save
// with the engine's findings and the Annual prerequisite, Cancel, Print and
// Delete.

#include "bgehs_fixture.h"

#include "forms/charter_common/DaysOfOperation.h"

#include <QCheckBox>
#include <QSignalSpy>
#include <QTabBar>

using namespace pd;
using namespace pd::test;

TEST_F(BgEhsWindowTest, OpensTheSchoolsRowAsStored) {
    frmATT_CS_BG_EHS& w = open();
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Charter Block Grant Attendance (Elementary/High) \\ FY2002-03 \\ P-2 \\ "
                                              "Demo County \\ Maple Run Elementary School District \\ Harbor Lights "
                                              "Charter School"));
    ASSERT_EQ(w.ctlTabCombo1->pageCount(), 4);
    EXPECT_EQ(w.pages().at(1), &p4());   // NPS/LCI is the second tab
    EXPECT_FALSE(w.bDirty());
    EXPECT_TRUE(p1().OptionYes());
    EXPECT_EQ(p1().Dater(), "08/26/2002");
    EXPECT_DOUBLE_EQ(box("ELEM_KINDER")->value(), 40.5);
    EXPECT_DOUBLE_EQ(box("ELEM_ADA_TOT")->value(), 318.75);
    EXPECT_DOUBLE_EQ(box("ELEM_SP_ED_56836_1TO3")->value(), 1.5);
    EXPECT_DOUBLE_EQ(box("ELEM_SUPPL_INS_HR_TOT")->value(), 1430);
    // Outside the Annual period the days are not kept.
    EXPECT_DOUBLE_EQ(p3().NumberOfSchDayST(), 0);
    EXPECT_FALSE(p3().Option1->isEnabled());
    EXPECT_TRUE(boxTexts().isEmpty()) << boxTexts().join('\n').toStdString();

    // A school without a row: "No", the empty date, cleared pages, no row.
    conn().execute("DELETE FROM ATT_CS_BG_EHS");
    open();
    EXPECT_TRUE(p1().OptionNo());
    EXPECT_EQ(p1().Dater(), kNoDate);
    EXPECT_FALSE(p1().box("Dater")->isEnabled());
    EXPECT_DOUBLE_EQ(box("ELEM_KINDER")->value(), 0);
    EXPECT_FALSE(window->hasRow());
    EXPECT_FALSE(window->bDirty());
}

TEST_F(BgEhsWindowTest, PagesKeepTheirDesignedStatesAndThePeriodLocksOfTheHours) {
    struct Case {
        int period;
        bool c4, c5, c6, c7;   // the Elementary hours boxes open
    } cases[] = {{1, true, false, true, false}, {2, false, true, false, true}, {3, true, true, true, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.period);
        setPeriod(c.period);
        open();
        EXPECT_EQ(box("ELEM_SUMMERSCHL_RET_2TO6")->isEnabled(), c.c4);
        EXPECT_EQ(box("G261Elem")->isEnabled(), c.c5);
        EXPECT_EQ(box("ELEM_SUMMERSCHL_STAR_2TO6")->isEnabled(), c.c6);
        EXPECT_EQ(box("G26Star1Elem")->isEnabled(), c.c7);
        for (const char* closed : {"HIGH_SUMMERSCHL_RET_2TO6", "HIGH_SUPPL_INS_HR_TOT", "ELEM_SUPPL_INS_HR_TOT",
                                   "ELEM_ADA_TOT", "ClassTotHigh", "HIGH_KINDER", "ELEM_GRADE9TO12",
                                   "HIGH_SP_ED_56836_KINDER", "ELEM_SP_ED_56836_9TO12", "ClassB10Elem"})
            EXPECT_FALSE(box(closed)->isEnabled()) << closed;
        // Tags that say "disabled" do not decide: these start open.
        for (const char* open : {"SpDayHigh", "ExtYrNpNs1Elem", "ClassA16Elem", "HIGH_GRADE9TO12",
                                 "ELEM_SP_ED_56836_4TO6", "HIGH_SP_ED_56836_9TO12", "ClassB10High"})
            EXPECT_TRUE(box(open)->isEnabled()) << open;
    }
    // The NPS/LCI boxes spell some spans in lower case.
    EXPECT_EQ(box("ELEM_SP_ED_56836_7TO8")->objectName(), "txtELEM_SP_ED_56836_7to8");
    // Locks add up: the P-1 and P-2 locks together close all four.
    clsGlobalParam ctx = window->GParam;
    ctx.ReportPeriod = 1;
    p2().SetLEAType(ctx);
    ctx.ReportPeriod = 2;
    p2().SetLEAType(ctx);
    for (const char* c : {"ELEM_SUMMERSCHL_RET_2TO6", "G261Elem", "ELEM_SUMMERSCHL_STAR_2TO6", "G26Star1Elem"})
        EXPECT_FALSE(box(c)->isEnabled()) << c;
}

TEST_F(BgEhsWindowTest, TheFirstYearDateFollowsTheAnswerAndTheWindowsPeriod) {
    // A stored date loaded in P-1: "Yes", and the date box emptied and closed.
    setPeriod(1);
    conn().execute("INSERT INTO ATT_CS_BG_EHS (FISCAL_YEAR, PERIOD_ID, COUNTY_ID, SCHOOL_DISTRICT_ID, SCHOOL_ID, "
                   "Dater) VALUES (2002, 1, 99, 99201, ?, '09/03/2002')",
                   {Variant(kSchool)});
    open();
    EXPECT_TRUE(p1().OptionYes());
    EXPECT_EQ(p1().Dater(), kNoDate);
    EXPECT_FALSE(p1().box("Dater")->isEnabled());
    // The window's period decides, not the session's.
    gParam().ReportPeriod = 2;
    QSignalSpy disabled(&p1(), &ctlATT_CS_BG_EHS_1::DaterDisabled);
    QSignalSpy enabled(&p1(), &ctlATT_CS_BG_EHS_1::DaterEnabled);
    p1().questions()->Opt2->click();
    p1().questions()->Opt1->click();
    EXPECT_EQ(disabled.count(), 2);
    EXPECT_EQ(enabled.count(), 0);

    // P-2: "Yes" opens the box and keeps a typed date; the writes of the
    // answers leave the next edit marked.
    setPeriod(2);
    frmATT_CS_BG_EHS& w = open();
    QSignalSpy opened(&p1(), &ctlATT_CS_BG_EHS_1::DaterEnabled);
    p1().setOptionNo(true);
    p1().setOptionYes(true);
    EXPECT_EQ(opened.count(), 1);
    EXPECT_TRUE(p1().box("Dater")->isEnabled());
    EXPECT_FALSE(w.bDirty());
    type("ELEM_KINDER", "41");
    EXPECT_TRUE(w.bDirty());

    // The save's check of the date: blanks go, a date read otherwise than
    // typed is refused.
    struct Case {
        const char* text;
        const char* stored;   // nullptr: refused
    } cases[] = {{"1_/2_/2003", "1/2/2003"}, {"13/01/2003", nullptr}, {"02/29/2003", nullptr},
                 {"__/__/____", ""}, {"01/02/2003", "1/2/2003"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        ui::MsgBoxScript::clear();
        p1().setDater(QString::fromLatin1(c.text));
        type("ELEM_KINDER", "41");
        const bool saved = w.Save();
        EXPECT_EQ(saved, c.stored != nullptr);
        if (c.stored) EXPECT_EQ(vb::strOrEmpty(stored("Dater", 2)), QString::fromLatin1(c.stored));
        else EXPECT_EQ(boxTexts(), QStringList{"Invalid date provided"});
        EXPECT_EQ(w.bDirty(), !saved);
    }
}

TEST_F(BgEhsWindowTest, SaveComputesTheTotalsFromTheCellMap) {
    frmATT_CS_BG_EHS& w = open();
    type("ELEM_KINDER", "50");
    type("ClassA14Elem", "1.25");
    type("HIGH_GRADE9TO12", "4");
    w.ctlTabCombo1->tabCtl->setCurrentIndex(1);
    type("ELEM_SP_ED_56836_4to6", "2");
    w.ctlTabCombo1->tabCtl->setCurrentIndex(2);
    type("G261Elem", "30");
    ASSERT_TRUE(w.Save()) << boxTexts().join('\n').toStdString();
    EXPECT_FALSE(w.bDirty());
    // and C-9 as the cell map's formulas give them.
    EXPECT_DOUBLE_EQ(stored("ELEM_ADA_TOT", 2).toDouble(), 50 + 120.25 + 95.5 + 60 + 2.5);
    EXPECT_DOUBLE_EQ(stored("HIGH_ADA_TOT", 2).toDouble(), 4);
    EXPECT_DOUBLE_EQ(stored("ClassTotElem", 2).toDouble(), 30 + 100 + 80 + 50 + 2 + 1.25);
    EXPECT_DOUBLE_EQ(stored("ELEM_SUPPL_INS_HR_TOT", 2).toDouble(), 1200 + 150 + 30 + 80);
    EXPECT_DOUBLE_EQ(stored("ELEM_SP_ED_56836_4TO6", 2).toDouble(), 2);
    EXPECT_DOUBLE_EQ(box("ELEM_ADA_TOT")->value(), 328.25);   // the page shows the totals
    EXPECT_DOUBLE_EQ(box("ELEM_SUPPL_INS_HR_TOT")->value(), 1460);
    // Outside the Annual period the days are stored as 0.
    EXPECT_DOUBLE_EQ(stored("NumberOfSchDayST", 2).toDouble(), 0);
    EXPECT_DOUBLE_EQ(stored("EKADA", 2).toDouble(), 0);
    EXPECT_FALSE(stored("CERT_KEY", 2).isNull());
    const QStringList parts = status(2).split('|');
    EXPECT_EQ(parts.mid(0, 4), (QStringList{"1", "0", "0", ""}));   // saved, not checked
    EXPECT_EQ(parts[4], "modified");
    EXPECT_EQ(findings, -1);   // a Save checks nothing
}

TEST_F(BgEhsWindowTest, TheAnnualSaveNeedsATrackChoiceAndSecondPeriodData) {
    setPeriod(3);
    conn().execute("DELETE FROM ATT_CS_BG_EHS WHERE PERIOD_ID = 3");
    frmATT_CS_BG_EHS& w = open();
    type("ELEM_KINDER", "41");
    EXPECT_FALSE(w.Save());
    EXPECT_EQ(boxTexts(), QStringList{"Please select a track"});
    // Multi track without saved P-2 data.
    ui::MsgBoxScript::clear();
    p3().Option2->click();
    EXPECT_FALSE(w.Save());
    EXPECT_EQ(boxTexts(), QStringList{"Data not available for second period. No data should be reported in the "
                                      "tracks.\r\nCannot Save Record(s) now."});
    EXPECT_TRUE(stored("ELEM_KINDER", 3).isEmpty());
    EXPECT_TRUE(w.bDirty());
    // A P-2 status row with a record count of 0 counts as data.
    setStatus(2, "0, 0, 0, NULL, NULL");
    ui::MsgBoxScript::clear();
    EXPECT_TRUE(w.Save()) << boxTexts().join('\n').toStdString();
    // Single track needs no P-2 data.
    conn().execute("DELETE FROM LEA_FORMS_STATUS");
    p3().Option1->click();
    type("NumberOfSchDayST", "180");
    ASSERT_TRUE(w.Save()) << boxTexts().join('\n').toStdString();
    EXPECT_DOUBLE_EQ(stored("NumberOfSchDayST", 3).toDouble(), 180);
}

TEST_F(BgEhsWindowTest, TracksSwitchWhileNothingIsUnsavedAndSaveIntoTheChosenTrack) {
    setPeriod(3);
    setStatus(2, "1, 0, 0, '2003-04-21 09:30:00', '2003-04-21 09:30:00'");
    frmATT_CS_BG_EHS& w = open();
    EXPECT_TRUE(p3().MultiTrack());
    EXPECT_EQ(p3().SelectedTrack(), "Track A");
    EXPECT_DOUBLE_EQ(p3().value("KADA"), 20.25);
    EXPECT_DOUBLE_EQ(p3().value("NumberOfSchDayMT"), 175);
    EXPECT_FALSE(w.bDirty());
    p3().cboTrack->setCurrentIndex(1);
    EXPECT_EQ(w.days()->strCurrentTrack, "Track B");
    EXPECT_DOUBLE_EQ(p3().value("NumberOfSchDayMT"), 180);
    EXPECT_DOUBLE_EQ(p3().value("G1to3ADA"), 60.12);
    // An unsaved value: another track is refused, with the reason.
    type("KADA", "21");
    ui::MsgBoxScript::clear();
    p3().cboTrack->setCurrentIndex(2);
    EXPECT_EQ(p3().SelectedTrack(), "Track B");
    EXPECT_EQ(boxTexts(), QStringList{charterdays::trackSwitchRefusedText()});
    EXPECT_DOUBLE_EQ(p3().value("KADA"), 21);
    // The save stores the boxes into track B only.
    p3().setSBEAppWa(1);
    ASSERT_TRUE(w.Save()) << boxTexts().join('\n').toStdString();
    EXPECT_DOUBLE_EQ(stored("BKADA", 3).toDouble(), 21);
    EXPECT_DOUBLE_EQ(stored("AKADA", 3).toDouble(), 20.25);
    EXPECT_DOUBLE_EQ(stored("CKADA", 3).toDouble(), 0);
    EXPECT_EQ(stored("CHECKSBEAppWa", 3).toLong(), 1);
    EXPECT_FALSE(gTrackSwitchRefused);
    // Saved: the switch goes through again.
    p3().cboTrack->setCurrentIndex(0);
    EXPECT_DOUBLE_EQ(p3().value("KADA"), 20.25);
    // Single track zeroes the track boxes; the row keeps them until a save.
    p3().Option1->click();
    EXPECT_DOUBLE_EQ(p3().value("KADA"), 0);
    EXPECT_TRUE(p3().SelectedTrack().isEmpty());
    EXPECT_DOUBLE_EQ(w.rows()->value("BKADA").toDouble(), 21);
    // Single-track days saved: every track column becomes 0.
    type("NumberOfSchDayST", "180");
    ASSERT_TRUE(w.Save()) << boxTexts().join('\n').toStdString();
    EXPECT_DOUBLE_EQ(stored("NumberOfSchDayST", 3).toDouble(), 180);
    for (const QString& c : charterdays::trackColumns()) EXPECT_DOUBLE_EQ(stored(c, 3).toDouble(), 0) << c.toStdString();
}

TEST_F(BgEhsWindowTest, CheckSaveChecksTheStoredFormAfterTheSecondPeriodPassed) {
    setPeriod(3);
    // P-2 saved but never checked: the Annual row is stored as a Save stores
    // it, computed and keyed with its status row, and the check refused.
    setStatus(2, "1, NULL, NULL, NULL, '2003-04-21 09:30:00'");
    frmATT_CS_BG_EHS& w = open();
    type("ELEM_KINDER", "42");
    ASSERT_TRUE(w.CheckSave());
    EXPECT_EQ(boxTexts(),
              QStringList{"Prior period has not passed the edit check process.\r\nCannot process edit check(s) now."});
    EXPECT_DOUBLE_EQ(stored("ELEM_ADA_TOT", 3).toDouble(), 42 + 121 + 96 + 60 + 2.5);
    EXPECT_FALSE(stored("CERT_KEY", 3).isNull());
    EXPECT_EQ(status(3), "1|0|0||modified");
    EXPECT_FALSE(w.bDirty());
    EXPECT_EQ(findings, -1);

    // P-2 passed: the tracks add up to the P-2 lines, the days fit the year.
    setStatus(2, "1, 0, 0, '2003-04-21 09:30:00', '2003-04-21 09:30:00'");
    ui::MsgBoxScript::clear();
    ASSERT_TRUE(w.CheckSave());
    EXPECT_EQ(boxTexts(), QStringList{"The data has passed the edit check process"});
    QStringList parts = status(3).split('|');
    EXPECT_EQ(parts.mid(0, 3), (QStringList{"1", "0", "0"}));
    EXPECT_FALSE(parts[3].isEmpty());

    // Track B's kindergarten off by 0.01: one finding on its line.
    p3().cboTrack->setCurrentIndex(1);
    type("KADA", "20.24");
    ui::MsgBoxScript::clear();
    ASSERT_TRUE(w.CheckSave());
    EXPECT_EQ(findings, 1);
    db::Recordset log;
    log.open("SELECT Field_Name, Error_Msg FROM Error_LOG WHERE Table_Name = 'ATT_CS_BG_EHS' AND PERIOD_ID = 3",
             conn());
    ASSERT_EQ(log.recordCount(), 1);
    EXPECT_EQ(log.value("Field_Name").toString(), "AKADA");
    EXPECT_EQ(log.value("Error_Msg").toString(),
              "The sum of ADA reported on line D-3 for all Tracks must equal the ADA on line A-1 reported for the "
              "second period");
    parts = status(3).split('|');
    EXPECT_EQ(parts.mid(0, 3), (QStringList{"1", "1", "0"}));

    // A P-2 save withdraws the Annual check.
    setPeriod(2);
    open();
    type("ELEM_KINDER", "40.5");
    ASSERT_TRUE(window->Save());
    EXPECT_EQ(status(3).split('|').mid(0, 4), (QStringList{"1", "", "", ""}));
}

TEST_F(BgEhsWindowTest, CancelPrintAndDelete) {
    frmATT_CS_BG_EHS& w = open();
    type("ELEM_KINDER", "99");
    p1().setOptionNo(true);
    ui::MsgBoxScript::clear();
    w.Print();
    EXPECT_EQ(boxTexts(), QStringList{"Current record not saved and cannot be printed"});
    w.Cancel();
    EXPECT_DOUBLE_EQ(box("ELEM_KINDER")->value(), 40.5);
    EXPECT_TRUE(p1().OptionYes());
    EXPECT_EQ(p1().Dater(), "08/26/2002");
    EXPECT_FALSE(w.bDirty());

    // Never saved: nothing to print.
    ui::MsgBoxScript::clear();
    w.Print();
    EXPECT_EQ(boxTexts(), QStringList{"No records to print"});
    ASSERT_TRUE(w.Save());
    QString previewed;
    setFormReportPreviewHook([&](FormReport& r) { previewed = r.Name; });
    ui::MsgBoxScript::clear();
    w.Print();
    EXPECT_EQ(previewed, "rptAttCsBgEhsForm") << boxTexts().join('\n').toStdString();

    ui::MsgBoxScript::push(ui::Answer::No);
    EXPECT_FALSE(w.Delete());
    EXPECT_FALSE(stored("ELEM_KINDER", 2).isEmpty());
    ui::MsgBoxScript::push(ui::Answer::Yes);
    ASSERT_TRUE(w.Delete());
    EXPECT_TRUE(stored("ELEM_KINDER", 2).isEmpty());
    EXPECT_EQ(status(2), "||||");
    EXPECT_TRUE(p1().OptionNo());
    EXPECT_EQ(p1().Dater(), kNoDate);
    EXPECT_DOUBLE_EQ(box("ELEM_KINDER")->value(), 0);
    EXPECT_FALSE(w.bDirty());
    ui::MsgBoxScript::clear();
    w.Delete();
    EXPECT_EQ(boxTexts(), QStringList{"No record(s) to delete"});
}

TEST_F(BgEhsWindowTest, EnterWalksTheOpenBoxesColumnByColumn) {
    setPeriod(1);
    frmATT_CS_BG_EHS& w = open();
    w.activateWindow();
    struct Case {
        int tab;
        const char* from;
        const char* to;
    } cases[] = {
        {0, "ELEM_GRADE7TO8", "AdaClassE7to8"},
        {0, "AdaClassE7to8", "SpDayElem"},                         // Elementary are closed
        {0, "ELEM_GRADE1TO12_CUM_ENROLL", "HIGH_GRADE9TO12"},      // then the High School column
        {1, "ClassB8Elem", "HIGH_SP_ED_56836_9TO12"},
        {2, "ELEM_SUMMERSCHL_RET_2TO6", "ELEM_SUMMERSCHL_STAR_2TO6"},   // C-5 is locked at P-1
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.from);
        w.ctlTabCombo1->tabCtl->setCurrentIndex(c.tab);
        QApplication::processEvents();
        QWidget* from = box(QString::fromLatin1(c.from));
        from->setFocus();
        QApplication::processEvents();
        QTest::keyClick(from, Qt::Key_Return);
        QApplication::processEvents();
        EXPECT_EQ(QApplication::focusWidget(), box(QString::fromLatin1(c.to)));
    }
}

TEST_F(BgEhsWindowTest, ClosingWithChangesAsksAndSavesAsSaveDoes) {
    // Yes while the save's check fails: the window stays open with its changes.
    setPeriod(3);
    conn().execute("DELETE FROM ATT_CS_BG_EHS WHERE PERIOD_ID = 3");
    frmATT_CS_BG_EHS& annual = open();
    type("ELEM_KINDER", "41");
    ui::MsgBoxScript::pushMany({ui::Answer::Yes, ui::Answer::OK});
    EXPECT_FALSE(annual.close());
    EXPECT_EQ(boxTexts(), (QStringList{"Do you want to save the data?", "Please select a track"}));
    EXPECT_TRUE(annual.bDirty());

    // Yes: stored and computed.
    setPeriod(2);
    frmATT_CS_BG_EHS& w = open();
    type("ELEM_KINDER", "50");
    ui::MsgBoxScript::clear();
    ui::MsgBoxScript::push(ui::Answer::Yes);
    EXPECT_TRUE(w.close());
    EXPECT_DOUBLE_EQ(stored("ELEM_ADA_TOT", 2).toDouble(), 328.25);
    EXPECT_EQ(status(2).split('|').first(), "1");
}

TEST_F(BgEhsWindowTest, AChosenAnswerOrCalendarIsAnEditThatCancelTakesBack) {
    // P-2: the stored first-year answer Yes; Annual: a stored multi-track row.
    {
        frmATT_CS_BG_EHS& w = open();
        ASSERT_TRUE(p1().OptionYes());
        EXPECT_FALSE(w.bDirty());
        p1().questions()->Opt2->click();
        EXPECT_TRUE(w.bDirty());
        ui::MsgBoxScript::clear();
        ui::MsgBoxScript::push(ui::Answer::Cancel);
        EXPECT_FALSE(w.close());
        EXPECT_EQ(boxTexts(), QStringList{"Do you want to save the data?"});
        w.Cancel();
        EXPECT_TRUE(p1().OptionYes());
        EXPECT_EQ(p1().Dater(), "08/26/2002");
        EXPECT_FALSE(w.bDirty());
    }
    setPeriod(3);
    setStatus(2, "1, 0, 0, '2003-04-21 09:30:00', '2003-04-21 09:30:00'");
    frmATT_CS_BG_EHS& w = open();
    ASSERT_TRUE(p3().MultiTrack());
    EXPECT_FALSE(w.bDirty());
    p3().Option1->click();
    EXPECT_TRUE(w.bDirty());
    w.Cancel();
    EXPECT_TRUE(p3().MultiTrack());
    EXPECT_FALSE(p3().SingleTrack());
    EXPECT_DOUBLE_EQ(p3().value("KADA"), 20.25);
    EXPECT_FALSE(w.bDirty());
}
