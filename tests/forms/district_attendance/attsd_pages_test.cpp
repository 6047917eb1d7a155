// The four pages of the district attendance form on the demo county's working
// database: their declared boxes, which boxes open for which district, values
// moving between an ATT_SD row and the pages by name, Enter walking the open
// boxes across pages, and the table, demo rows and cell map that go with them.
#include "ProgramFolderFixture.h"
#include "TestSupport.h"

#include "entry_screen_services/AddRecordGlobals.h"
#include "entry_screen_services/EntryScreen.h"
#include "entry_screen_services/PageCopy.h"
#include "forms/district_attendance/ctlATT_SD_1.h"
#include "forms/district_attendance/ctlATT_SD_2.h"
#include "forms/district_attendance/ctlATT_SD_3.h"
#include "forms/district_attendance/ctlATT_SD_4.h"
#include "foundation/clsGlobalParam.h"
#include "foundation/clsMyAdoUtils.h"
#include "platform/db/Recordset.h"
#include "platform/ui/MsgBox.h"
#include "platform/ui/NumericBox.h"

#include <QApplication>
#include <QLabel>
#include <QScrollArea>
#include <QSet>
#include <QSignalBlocker>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

#include <memory>
#include <ostream>

using namespace pd;

namespace {

// Several rounds, because handling one event can post others: a focus change may lead to
// scrolling, and that to a layout. A single round could return before those follow-ups have run.
void pump() {
    for (int i = 0; i < 5; ++i) QApplication::processEvents();
}

// Keeps the order of the list. Some tests compare these lists as sets, but the tab sequence and
// the Enter walk compare them in order, so the entries must stay in line order.
QStringList stems(std::initializer_list<const char*> list, const char* prefix) {
    QStringList out;
    for (const char* s : list) out << QString::fromLatin1(prefix) + QString::fromLatin1(s);
    return out;
}

// The boxes that open for the Elementary and the High School grades, by page.
const QStringList elemA = stems({"REGSCHL_KINDER", "REGSCHL_GRADE1TO3", "REGSCHL_GRADE4TO6", "REGSCHL_GRADE7TO8",
                              "REGSCHL_OPP", "REGSCHL_HOME", "SP_EDU_SP_DAY_CLASS", "SP_EDU_NONPUB_56366",
                              "SP_EDU_NONPUB_56836", "COMM_DAYSCHL", "EXT_YEAR_SP_EDU_DAY_CLASS",
                              "EXT_YEAR_NONPUB_56366", "EXT_YEAR_NONPUB_56836"}, "ELEM_");
// Eleven of the fifteen High School boxes on the first page; the grade lines below 9 are closed
// for everyone. The Enter walk counts on this size and order.
const QStringList highA = stems({"REGSCHL_GRADE9TO12", "REGSCHL_CONT", "REGSCHL_OPP", "REGSCHL_HOME",
                              "SP_EDU_SP_DAY_CLASS", "SP_EDU_NONPUB_56366", "SP_EDU_NONPUB_56836",
                              "COMM_DAYSCHL", "EXT_YEAR_SP_EDU_DAY_CLASS", "EXT_YEAR_NONPUB_56366",
                              "EXT_YEAR_NONPUB_56836"}, "HIGH_");
// Five of the six High School boxes of the second page; the sixth, HIGH_ADA_TOT, is a total and
// stays closed. The page has no matching Elementary list because none of its Elementary boxes
// opens.
const QStringList highB = stems({"REG_OCCU_ADA", "ADULT_EDU_CONCURR", "ADULT_EDU_NOT_CONCURR",
                              "ADULT_STU_18TH_FULL_STUDY", "ADULT_EDU_CORRECTIONAL"}, "HIGH_");
// Nine of the ten Elementary boxes of the third page; ELEM_SUMMERSCHL_HR_TOT is tagged disabled
// and so is left out.
const QStringList elemC = stems({"SUMMERSCHL_GRADEK12_CORE", "SUMMERSCHL_GRADE7TO12", "SUMMERSCHL_RISK_7TO9",
                              "SUMMERSCHL_RISK_2TO6", "SUMMERSCHL_RISK_2TO6_1", "SUMMERSCHL_STAR_2TO6",
                              "SUMMERSCHL_STAR_2TO6_1", "SUMMERSCHL_INT_K4", "SUMMERSCHL_GRADE7TO8_INT"},
                              "ELEM_");
const QStringList highC = stems({"SUMMERSCHL_GRADEK12_CORE", "SUMMERSCHL_GRADE7TO12", "SUMMERSCHL_RISK_7TO9"},
                              "HIGH_");
// Eight of the eleven Elementary boxes of the fourth page. The two CALWORK lines and
// ELEM_APPRENTICE_HR never open for Elementary, whereas all eleven High School boxes can.
const QStringList elemD = stems({"ADA_IND_STUDY", "CUM_ADA_TOT", "COMM_MAND_5TH_HR_ADA", "COMM_MAND_6TH_HR_ADA",
                              "COMM_ALL_OTHR_5TH_HR_ADA", "COMM_ALL_OTHR_6TH_HR_ADA", "COMM_AFTER_7TH_HR",
                              "COMM_AFTER_8TH_HR"}, "ELEM_");

// Lays out the pages without a window. There are two contexts: the global one, filled in SetUp,
// and ctx, which the tests hand to SetLEAType. Keeping them apart lets a test make them disagree
// and see which one a page follows.
class AttSdPagesTest : public test::ProgramFolderTest {
protected:
    void SetUp() override {
        test::ProgramFolderTest::SetUp();
        clsGlobalParam& g = gParam();
        g.BasePath = dir.path();
        g.ReportYear = 2002;
        g.ReportPeriod = 1;
        g.CountyID = 99;
        g.formname = "ATT_SD";
        g.FormNo = 21;
        district(99203, 0, 12);   // Willowbend Unified
        // The raw pointers are for access by index; ownership goes to owned in the next line. A
        // test that replaces the pages must deal with both lists.
        pages = {new ctlATT_SD_1, new ctlATT_SD_2, new ctlATT_SD_3, new ctlATT_SD_4};
        for (EntryPage* p : pages) owned.emplace_back(p);
    }
    void TearDown() override {
        // The pages go before the base takes down the program folder they were built on. The
        // pointers in pages dangle from here on.
        owned.clear();
        test::ProgramFolderTest::TearDown();
    }
    // The window's own copy of the context for a district of the demo county.
    void district(int id, int low, int high, int rocpType = 0) {
        // Starting from an empty context drops whatever an earlier call or a test wrote into ctx,
        // such as a RocpType or another ReportYear. Changes to ctx therefore have to come after
        // this call.
        ctx = clsGlobalParam();
        ctx.ReportYear = 2002;
        ctx.ReportPeriod = 1;
        ctx.CountyID = 99;
        ctx.DistrictID = id;
        ctx.GradeEditLow = static_cast<std::int16_t>(low);
        ctx.GradeEditHigh = static_cast<std::int16_t>(high);
        ctx.RocpType = rocpType;
    }
    // Box names are "txt" plus the column, so dropping three characters turns txtELEM_REGSCHL_OPP
    // into ELEM_REGSCHL_OPP, which compares directly with the lists above.
    QStringList openColumns(EntryPage* p) {
        QStringList out;
        for (QWidget* w : p->boxes())
            if (w->isEnabled()) out << w->objectName().mid(3);
        return out;
    }
    static db::Connection& conn() { return gAdoUtil().Conn(); }
    // SCHOOL_ID = 0 selects the district's own row. The recordset is empty for a district without
    // one, so callers assert a count of 1 before they read values.
    std::unique_ptr<db::Recordset> attSd(int districtId) {
        auto rs = gAdoUtil().getNewRecordSet();
        rs->open("SELECT * FROM ATT_SD WHERE FISCAL_YEAR = 2002 AND PERIOD_ID = 1 AND COUNTY_ID = 99 AND "
                 "SCHOOL_DISTRICT_ID = ? AND SCHOOL_ID = 0",
                 conn(), {Variant(districtId)});
        return rs;
    }

    clsGlobalParam ctx;
    QList<EntryPage*> pages;
    // Owns the pages as long as no window does; empty in the keyboard test, where the screen takes
    // them over.
    std::vector<std::unique_ptr<EntryPage>> owned;
};

// ---------------------------------------------------------------------------
// The declared boxes.

TEST_F(AttSdPagesTest, PagesDeclareTheirBoxesWithNamesTagsFormatsAndTooltips) {
    // Together 84 boxes, the number that the table and the cell map are checked against in the
    // last test.
    const int counts[] = {30, 12, 20, 22};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(pages[i]->boxes().size(), counts[i]) << i;
        // arg() replaces both %1 marks, so the first page's object name is "ctlATT_SD_11" while
        // its module name is "ctlATT_SD_1". The doubled digit is expected.
        EXPECT_EQ(pages[i]->objectName(), QStringLiteral("ctlATT_SD_%1%1").arg(i + 1));
        EXPECT_EQ(pages[i]->moduleName(), QStringLiteral("ctlATT_SD_%1").arg(i + 1));
    }
    struct Row {
        // Counts from 1, as the page names do; the loop below subtracts 1 to index pages.
        int page;
        const char* column;
        const char* tag;
        const char* format;
        const char* toolTip;
    };
    // A sample that covers open and closed boxes, both columns and both formats. Tags are lists
    // parted by semicolons, and "disabled" may stand beside another entry, as in "elem;disabled";
    // that is why the check below splits the tag instead of comparing it whole.
    const Row rows[] = {
        {1, "ELEM_REGSCHL_KINDER", "K", "#,##0.00;(#,##0.00)", "Kindergarten:"},
        {1, "ELEM_REGSCHL_GRADE1TO3", "O;T;3", "#,##0.00;(#,##0.00)", "Grades 1 - 3:"},
        {1, "HIGH_REGSCHL_GRADE7TO8", "disabled", "#,##0.00;(#,##0.00)", "Grades 7 - 8:"},
        {1, "ELEM_REGSCHL_CONT", "disabled", "#,##0.00;(#,##0.00)", "Continuation Education:"},
        {1, "HIGH_SP_EDU_NONPUB_56366", "9;A;B;C", "#,##0.00;(#,##0.00)",
         "Special Ed - Nonpublic, Nonsectarian Schools [E.C. 56366 (a)(7)]"},
        {1, "ELEM_EXT_YEAR_NONPUB_56836", "K;O;T;3;4;5;6;7;8", "#,##0.00;(#,##0.00)",
         "Extended Year Prog - Nonpublic, Nonsectarian Schools [E.C. 56836.16]"},
        {2, "HIGH_REG_OCCU_ADA", "9;A;B;C", "#,##0.00;(#,##0.00)",
         "Regional Occupational Centers/Progs ADA (Divisor 85/135/175):"},
        {2, "ELEM_ADULT_EDU_CONCURR", "disabled", "#,##0.00;(#,##0.00)", "Concurrently Enrolled Secondary Students"},
        {2, "HIGH_ADA_TOT", "disabled", "#,##0.00;(#,##0.00)", "ADA Totals :"},
        {3, "ELEM_SUMMERSCHL_RISK_7TO9", "T;3;4;5;6;7;8", "#,##0;(#,##0)",
         "Grades 2 - 9 for Pupils Retained/Recommended for Retention:"},
        {3, "HIGH_SUMMERSCHL_RISK_7TO9", "9", "#,##0;(#,##0)",
         "Grades 2 - 9 for Pupils Retained/Recommended for Retention:"},
        {3, "ELEM_SUMMERSCHL_RISK_2TO6", "T;3;4;5;6", "#,##0;(#,##0)",
         "Grades 2 - 6 Pupils at Risk of Retention (Report only hours served prior to January 1, 2003:"},
        {3, "ELEM_SUMMERSCHL_HR_TOT", "elem;disabled", "#,##0;(#,##0)", "Total Supplemental Instructional Hours"},
        {4, "HIGH_ADA_CALWORK1", "9;A;B;C", "#,##0.00;(#,##0.00)",
         "ADA for Students Participating  in the CALWORKS Program Pursuant to E.C. 33117.5 Included in B-1"},
        {4, "ELEM_APPRENTICE_HR", "disabled", "#,##0;(#,##0)",
         "Apprentice Hours Pursuant to Section 3074 of the Labor Code:"},
        {4, "ELEM_COMM_ALL_OTHR_5TH_HR_ADA", "K;O;T;3;4;5;6;7;8", "#,##0.00;(#,##0.00)", "5th Hour ADA:"},
        {4, "HIGH_COMM_AFTER_8TH_HR", "9;A;B;C", "#,##0;(#,##0)", "Pupil Hours for 8th Hour:"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.column);
        auto* box = qobject_cast<ui::NumericBox*>(pages[r.page - 1]->box(r.column));
        // Stops the test when the column is missing or its box is not a NumericBox, since the
        // lines below would dereference null.
        ASSERT_TRUE(box);
        EXPECT_EQ(box->objectName(), QStringLiteral("txt") + r.column);
        EXPECT_EQ(controlTag(box), r.tag);
        EXPECT_EQ(box->format(), r.format);
        EXPECT_EQ(box->toolTip(), r.toolTip);
        // Designed state: a box closed for everyone starts closed.
        if (QString(r.tag).split(';').contains("disabled")) { EXPECT_FALSE(box->isEnabled()); }
    }

    // Caption labels carry their own tooltips where they differ from the boxes'.
    auto captionTip = [](EntryPage* p, const QString& text) {
        // Returns the tooltip of the first label with exactly this text. The fallback text differs
        // from an empty tooltip, so the "B-4" check below can't pass merely because the label is
        // missing.
        for (QWidget* w : p->Controls())
            if (auto* l = qobject_cast<QLabel*>(w); l && l->text() == text) return l->toolTip();
        return QStringLiteral("<no label>");
    };
    EXPECT_EQ(captionTip(pages[0], "Home and Hospital"), "Home and Hospital");
    EXPECT_EQ(captionTip(pages[0], "Grades 4 - 6"), "Grades 4 - 6:");
    EXPECT_EQ(captionTip(pages[1], "ADA Totals"), "ADA Totals");
    EXPECT_EQ(captionTip(pages[3], "ADA for students on full-time independent study included in Section A"),
              "ADA for students on full-time independent study included in Section A");
    EXPECT_EQ(captionTip(pages[1], "B-4"), "");   // line numbers have none

    // Tab sequence: the Elementary column top to bottom, then the High School column.
    const QStringList b = pages[1]->columns();
    // Compares in order, not as sets. Positions 0 to 5 are Elementary and 6 to 11 High School,
    // which the totals check in the last test relies on when it reads from position 6.
    EXPECT_EQ(b, stems({"REG_OCCU_ADA", "ADULT_EDU_CONCURR", "ADULT_EDU_NOT_CONCURR", "ADULT_STU_18TH_FULL_STUDY",
                        "ADULT_EDU_CORRECTIONAL", "ADA_TOT"}, "ELEM_") +
                     stems({"REG_OCCU_ADA", "ADULT_EDU_CONCURR", "ADULT_EDU_NOT_CONCURR", "ADULT_STU_18TH_FULL_STUDY",
                            "ADULT_EDU_CORRECTIONAL", "ADA_TOT"}, "HIGH_"));
    EXPECT_EQ(pages[2]->columns().at(4), "ELEM_SUMMERSCHL_RISK_2TO6_1");   // C-5 in line order

    // Every page hands out its frame, traps, labels and boxes; no residence
    // (none chosen: earlier windows may have left one).
    gResCountyId = 0;
    gResDistrictId = 0;
    for (EntryPage* p : pages) {
        EXPECT_TRUE(p->Controls().contains(p->txtDUMMYOnReachEndFocus));
        EXPECT_TRUE(p->Controls().contains(p->picChild));
        EXPECT_EQ(p->RES_COUNTY_ID(), "0");
        EXPECT_EQ(p->RES_SCHOOL_DISTRICT_ID(), "0");
    }
}

// ---------------------------------------------------------------------------
// Which boxes open.

TEST_F(AttSdPagesTest, SetLEATypeOpensTheColumnsOfElementaryHighAndUnifiedDistricts) {
    // The page has 22 boxes with the Elementary column first, so the High School boxes start at
    // position 11.
    const QStringList highD = pages[3]->columns().mid(11);   // all eleven

    // Willowbend's adult education lines open by the grades alone here.
    conn().executeScript("UPDATE OVM_LEAS SET AdultEdCOEParticipation = 0 WHERE SCHOOL_DISTRICT_ID = 99203");
    struct Case {
        const char* name;
        int id, low, high;
        QList<QStringList> open;   // per page
    };
    // A box is expected to open when the district's range meets a grade of its tag. With grades 7
    // to 9, ELEM_SUMMERSCHL_RISK_2TO6, tagged "T;3;4;5;6", stays closed, while a High School box
    // tagged "9;A;B;C" opens through grade 9 alone. elemA.mid(4) skips the four grade lines at the
    // head of that list, and the 7 to 8 line is put back by name. A low grade above the high one
    // leaves an empty range and opens nothing.
    const Case cases[] = {
        // Maple Run takes part in adult education, but no page B box is open anyway.
        {"elementary", 99201, 0, 8, {elemA, {}, elemC, elemD}},
        {"high", 99202, 9, 12, {highA, highB, highC, highD}},
        {"unified", 99203, 0, 12, {elemA + highA, highB, elemC + highC, elemD + highD}},
        {"grades 7 to 9", 99203, 7, 9,
         {stems({"REGSCHL_GRADE7TO8"}, "ELEM_") + elemA.mid(4) + highA, highB,
          stems({"SUMMERSCHL_GRADEK12_CORE", "SUMMERSCHL_GRADE7TO12", "SUMMERSCHL_RISK_7TO9",
                 "SUMMERSCHL_GRADE7TO8_INT"}, "ELEM_") + highC,
          elemD + highD}},
        {"low above high", 99203, 9, 8, {{}, {}, {}, {}}},
    };
    // The same four pages serve every case, so a layout must also close what the one before it
    // opened: "high" would fail if the Elementary boxes of the first case stayed enabled.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        district(c.id, c.low, c.high);
        for (int i = 0; i < 4; ++i) {
            pages[i]->SetLEAType(ctx);
            const QStringList open = openColumns(pages[i]);
            // Sets, because only the choice of boxes matters here; their order is checked with the
            // tab sequence.
            EXPECT_EQ(QSet<QString>(open.begin(), open.end()),
                      QSet<QString>(c.open[i].begin(), c.open[i].end())) << "page " << i + 1;
            for (QWidget* w : pages[i]->boxes()) {
                const QColor bg = w->palette().color(QPalette::Base);
                if (!w->isEnabled()) { EXPECT_EQ(bg, QColor(0xC0, 0xC0, 0xC0)) << w->objectName().toStdString(); }
            }
        }
    }
    // A failing directory look-up would show a message, so none shown means that every layout
    // above got its answer from the database.
    EXPECT_EQ(ui::MsgBoxScript::shown().size(), 0u);
}

TEST_F(AttSdPagesTest, RocpTypeAndAdultEducationCloseTheirLinesFromTheWindowsCopy) {
    // Held by its own type because directoryQueries() is called on it below.
    auto* b = static_cast<ctlATT_SD_2*>(pages[1]);
    EntryPage* d = pages[3];
    // The global context says nothing; only the window's copy counts.
    gParam().RocpType = 0;
    // Set to contradict ctx. A page that read the global context would see type 0, leave
    // HIGH_REG_OCCU_ADA open for types 1 and 5, and fail below.
    gParam().DistrictID = 99201;
    // Without this the adult lines could be closed by the directory, and the check that
    // HIGH_ADULT_EDU_CONCURR stays open would say nothing about the ROC/P type.
    conn().executeScript("UPDATE OVM_LEAS SET AdultEdCOEParticipation = 0 WHERE SCHOOL_DISTRICT_ID = 99203");
    // Types 1 and 5 close the two lines and 3 does not. Having 3 last also shows that boxes closed
    // by an earlier layout open again on the same page.
    for (int type : {1, 5, 3}) {
        SCOPED_TRACE(type);
        district(99203, 0, 12, type);
        b->SetLEAType(ctx);
        d->SetLEAType(ctx);
        const bool closes = type != 3;
        EXPECT_EQ(b->box("HIGH_REG_OCCU_ADA")->isEnabled(), !closes);
        EXPECT_EQ(d->box("HIGH_ADA_CALWORK1")->isEnabled(), !closes);
        EXPECT_FALSE(d->box("ELEM_ADA_CALWORK1")->isEnabled());
        EXPECT_TRUE(b->box("HIGH_ADULT_EDU_CONCURR")->isEnabled());
        EXPECT_TRUE(d->box("HIGH_ADA_CALWORK2")->isEnabled());   // only D-2 follows the ROC/P type
    }
    // The directory was asked once for Willowbend, however often the window lays out.
    EXPECT_EQ(b->directoryQueries(), 1);

    // Willowbend takes part in the county office's adult education: B-2 to B-4
    // close, B-5 stays open. A row of another year, another status or without
    // the flag changes nothing.
    conn().executeScript("UPDATE OVM_LEAS SET AdultEdCOEParticipation = -1 WHERE SCHOOL_DISTRICT_ID = 99203 "
                         "AND SCHOOL_ID = 0");
    const QStringList adult = {"HIGH_ADULT_EDU_CONCURR", "HIGH_ADULT_EDU_NOT_CONCURR",
                               "HIGH_ADULT_STU_18TH_FULL_STUDY"};
    struct Case {
        const char* name;
        int year;
        const char* status;
        bool closes;
    };
    // Each case after the first differs from it in one point only. "other year" leaves the row as
    // it is and moves the context to 2003, so the look-up must match on the context's year;
    // "closed district" keeps the year and changes the row's status.
    for (const Case& c : {Case{"open row", 2002, "OPEN", true}, Case{"other year", 2003, "OPEN", false},
                          Case{"closed district", 2002, "CLOSED", false}}) {
        SCOPED_TRACE(c.name);
        conn().executeScript(QStringLiteral("UPDATE OVM_LEAS SET STAT_TYPE = '%1' WHERE SCHOOL_DISTRICT_ID = 99203 "
                                            "AND SCHOOL_ID = 0").arg(c.status));
        auto page = std::make_unique<ctlATT_SD_2>();   // a new window: a new look-up
        district(99203, 0, 12);
        // Has to follow district(), which puts 2002 back. The other way round, the "other year"
        // case would find the row and close the lines.
        ctx.ReportYear = c.year;
        page->SetLEAType(ctx);
        for (const QString& col : adult) EXPECT_EQ(page->box(col)->isEnabled(), !c.closes) << col.toStdString();
        EXPECT_TRUE(page->box("HIGH_ADULT_EDU_CORRECTIONAL")->isEnabled());
        // Open in each case, since ctx has RocpType 0 and the adult education flag concerns only
        // B-2 to B-4.
        EXPECT_TRUE(page->box("HIGH_REG_OCCU_ADA")->isEnabled());
    }

    // A failed look-up is reported once per layout and keeps the boxes closed.
    conn().executeScript("ALTER TABLE OVM_LEAS RENAME TO OVM_LEAS_GONE");
    // The answer is queued first because the message comes up inside SetLEAType.
    ui::MsgBoxScript::push(ui::Answer::Ignore);
    auto page = std::make_unique<ctlATT_SD_2>();
    page->SetLEAType(ctx);
    // One message, although three lines depend on the look-up. The assert also guards front(),
    // which must not be called on an empty list.
    ASSERT_EQ(ui::MsgBoxScript::shown().size(), 1u);
    EXPECT_EQ(ui::MsgBoxScript::shown().front().title, "Exception");
    for (const QString& col : adult) EXPECT_FALSE(page->box(col)->isEnabled()) << col.toStdString();
    // B-5 does not depend on the directory, so a failed look-up leaves it to the grades.
    EXPECT_TRUE(page->box("HIGH_ADULT_EDU_CORRECTIONAL")->isEnabled());
}

// ---------------------------------------------------------------------------
// Values by name.

TEST_F(AttSdPagesTest, ValuesRoundTripBetweenTheRowAndThePagesByName) {
    auto rs = attSd(99203);
    ASSERT_EQ(rs->recordCount(), 1);
    // With false as the last argument the boxes are filled from the row; with true, further down,
    // they are cleared. No layout has run yet, so filling can't depend on which boxes are open.
    for (EntryPage* p : pages) ASSERT_TRUE(SetValuesFromRs(*rs, p->Controls(), false));

    // Every box shows its column, closed boxes too, grouped values in full.
    for (EntryPage* p : pages)
        for (const QString& col : p->columns())
            EXPECT_DOUBLE_EQ(p->value(col), rs->value(col).toDouble()) << col.toStdString();
    auto* grade13 = static_cast<ui::NumericBox*>(pages[0]->box("ELEM_REGSCHL_GRADE1TO3"));
    // The text is grouped but the value has to come back whole: reading "1,851.75" only up to the
    // comma would give 1.
    EXPECT_EQ(grade13->text(), "1,851.75");
    EXPECT_DOUBLE_EQ(pages[0]->value("ELEM_REGSCHL_GRADE1TO3"), 1851.75);
    EXPECT_EQ(static_cast<ui::NumericBox*>(pages[2]->box("HIGH_SUMMERSCHL_HR_TOT"))->text(), "19,580");

    // Typed and program-written values, grouped and negative, go back as numbers.
    district(99203, 0, 12);
    // Opens the Kindergarten box for grades 0 to 12, because a closed box would ignore the typing
    // below.
    pages[0]->SetLEAType(ctx);
    auto* kinder = static_cast<ui::NumericBox*>(pages[0]->box("ELEM_REGSCHL_KINDER"));
    // With everything selected the typed digits replace the loaded value instead of being inserted
    // into it.
    kinder->selectAll();
    QTest::keyClicks(kinder, "1234.5");
    pages[3]->setValue("HIGH_APPRENTICE_HR", 98765);
    // HIGH_ADA_TOT is closed to the user, yet the program can write it and its value still goes
    // back to the row. The negative number is shown in parentheses by the second half of the
    // format and must be read back as -2500.25.
    pages[1]->setValue("HIGH_ADA_TOT", -2500.25);
    EXPECT_EQ(static_cast<ui::NumericBox*>(pages[1]->box("HIGH_ADA_TOT"))->text(), "(2,500.25)");
    for (EntryPage* p : pages) ASSERT_TRUE(SetValuesInRs(*rs, p->Controls()));
    EXPECT_DOUBLE_EQ(rs->value("ELEM_REGSCHL_KINDER").toDouble(), 1234.5);
    EXPECT_DOUBLE_EQ(rs->value("HIGH_APPRENTICE_HR").toDouble(), 98765);
    EXPECT_DOUBLE_EQ(rs->value("HIGH_ADA_TOT").toDouble(), -2500.25);
    // A box nobody touched writes back the value it was loaded with, grouping and all.
    EXPECT_DOUBLE_EQ(rs->value("ELEM_REGSCHL_GRADE1TO3").toDouble(), 1851.75);

    // Cleared pages show 0 everywhere.
    for (EntryPage* p : pages) SetValuesFromRs(*rs, p->Controls(), true);
    for (EntryPage* p : pages)
        for (const QString& col : p->columns()) EXPECT_DOUBLE_EQ(p->value(col), 0.0) << col.toStdString();
}

TEST_F(AttSdPagesTest, APropertyWriteWithoutAChangeLeavesTheNextEditMarked) {
    EntryPage* a = pages[0];
    // Grades 0 to 8 open the Kindergarten, opportunity and home boxes used below.
    district(99201, 0, 8);
    a->SetLEAType(ctx);
    QSignalSpy changed(a, &EntryPage::PropChanged);

    a->setValue("ELEM_REGSCHL_HOME", 12.5);   // a property write: no change reported
    EXPECT_EQ(changed.count(), 0);
    {
        // A write that raises no Change of the box.
        QSignalBlocker quiet(a->box("ELEM_REGSCHL_OPP"));
        // While the blocker lives, the box's signals do not reach the page. If a property write
        // left a mark behind for a change that never arrives, that mark would swallow the user's
        // next edit; the keystroke below would then not be counted.
        a->setValue("ELEM_REGSCHL_OPP", 3);
    }
    // An unknown column is passed over without an exception or a signal.
    a->setValue("NO_SUCH_COLUMN", 1);
    EXPECT_EQ(changed.count(), 0);

    // The user's next edit, in any box, is a change.
    auto* kinder = static_cast<ui::NumericBox*>(a->box("ELEM_REGSCHL_KINDER"));
    // The selection makes the single key "7" one replacing edit, which is expected to raise the
    // count from 0 to 1.
    kinder->selectAll();
    QTest::keyClicks(kinder, "7");
    EXPECT_EQ(changed.count(), 1);
    // So is a row copied into the page.
    static_cast<ui::NumericBox*>(a->box("ELEM_REGSCHL_HOME"))->setValue(4);
    // The spy is never cleared, so this is 1 for the key plus 1 for the write. Setting the box
    // directly counts as a change, unlike setValue() of the page above.
    EXPECT_EQ(changed.count(), 2);
}

// ---------------------------------------------------------------------------
// Keyboard.

TEST_F(AttSdPagesTest, EnterWalksTheOpenBoxesAcrossThePagesAndClosedBoxesTakeNothing) {
    EntryScreen screen;
    district(99202, 9, 12);   // Ridgecrest: High School columns only
    // The test itself never calls SetLEAType; which boxes open follows from the window's context,
    // so it is set before the pages are added.
    screen.GParam = ctx;
    // Frees the fixture's pages and leaves owned empty, so the new ones are not deleted twice. The
    // new pointers are valid only while screen lives, which is until the end of this test.
    owned.clear();   // the window owns its pages
    pages = {new ctlATT_SD_1, new ctlATT_SD_2, new ctlATT_SD_3, new ctlATT_SD_4};
    const char* captions[] = {"Regular Elementary and High School ADA", "ROC/P and Adult ADA",
                              "Supplemental Instruction", "Other"};
    for (int i = 0; i < 4; ++i) screen.addPage(pages[i], captions[i]);
    screen.resize(640, 300);   // small: the pages must scroll
    screen.show();
    screen.activateWindow();
    // Keyboard focus needs an active window; without one focusWidget() can return null and the
    // walk could not start.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&screen));
    pump();

    // Focus given to this control is passed on to the first open box, so the walk begins at
    // HIGH_REGSCHL_GRADE9TO12 and the control itself does not appear in visited.
    pages[0]->txtDUMMYOnReachEndFocus->setFocus(Qt::TabFocusReason);
    pump();
    QStringList visited;
    QWidget* last = nullptr;
    // The bound lies well above the 21 boxes expected and ends a walk that runs in circles. If
    // Enter fails to move the focus, the comparison with last ends it earlier, and the shorter
    // list shows where it stuck.
    for (int step = 0; step < 40; ++step) {
        QWidget* w = QApplication::focusWidget();
        ASSERT_TRUE(w);
        if (w == last) break;
        last = w;
        EXPECT_TRUE(w->isEnabled()) << w->objectName().toStdString();
        // The focused box is wholly in view.
        for (EntryPage* p : pages)
            if (p->picChild->isAncestorOf(w)) {
                QWidget* viewport = p->picParent->viewport();
                // The box's corner is mapped into the viewport's coordinates, whose rectangle
                // starts at 0,0. A box cut off at an edge is therefore not contained and fails.
                const QRect r(w->mapTo(viewport, QPoint(0, 0)), w->size());
                EXPECT_TRUE(viewport->rect().contains(r)) << w->objectName().toStdString();
            }
        visited << w->objectName().mid(3);
        // 11 boxes on the first page, 5 on the second, 3 on the third and 2 on the fourth make 21.
        // Leaving before the next Enter keeps the focus on the fourth page for the tab check
        // below.
        if (visited.size() == 11 + 5 + 3 + 2) break;   // into page D
        QTest::keyClick(w, Qt::Key_Return);
        pump();
    }
    // In walking order. Closed boxes are skipped, so after HIGH_ADULT_EDU_CORRECTIONAL the next
    // Enter passes over HIGH_ADA_TOT and the Elementary column of the third page.
    // HIGH_ADA_CALWORK1 is open because RocpType is 0.
    const QStringList expected = highA + highB + highC + stems({"ADA_IND_STUDY", "ADA_CALWORK1"}, "HIGH_");
    EXPECT_EQ(visited, expected);
    // The tabs count from 1, so 4 is the last page: Enter has switched the tab along with the
    // focus.
    EXPECT_EQ(screen.ctlTabCombo1->CurrentIndex(), 4);

    // A closed box takes no typing.
    auto* closed = static_cast<ui::NumericBox*>(pages[3]->box("ELEM_ADA_IND_STUDY"));
    QTest::keyClicks(closed, "55");
    EXPECT_DOUBLE_EQ(closed->value(), 0.0);
    // Covers the whole walk as well as the typing: moving through 21 boxes with Enter must not
    // mark the data as changed.
    EXPECT_FALSE(screen.dataChanged());
}

// ---------------------------------------------------------------------------
// Table, demo rows and cell map.

TEST_F(AttSdPagesTest, TableDemoRowsAndCellMapMatchThePages) {
    // The table holds the keys, one column per box and the certificate key.
    QStringList tableColumns;
    {
        auto rs = gAdoUtil().getNewRecordSet();
        // The condition is never true, so only the field list comes back. Names are put in upper
        // case to match the box columns whatever case the database reports.
        rs->open("SELECT * FROM ATT_SD WHERE 0 = 1", conn());
        for (int i = 0; i < rs->fieldCount(); ++i) tableColumns << rs->fieldInfo(i).name.toUpper();
    }
    QStringList boxColumns;
    for (EntryPage* p : pages) boxColumns += p->columns();
    QStringList expected = QStringList{"FISCAL_YEAR", "PERIOD_ID", "COUNTY_ID", "SCHOOL_DISTRICT_ID", "SCHOOL_ID"};
    expected += boxColumns;
    expected << "CERT_KEY";
    EXPECT_EQ(QSet<QString>(tableColumns.begin(), tableColumns.end()), QSet<QString>(expected.begin(), expected.end()));
    // 5 keys, 84 boxes and the certificate key make 90. The comparison of sets above would hide a
    // column that occurs twice; the count does not.
    EXPECT_EQ(tableColumns.size(), 5 + 84 + 1);

    // The key: one row per district, year, period, county and school.
    EXPECT_THROW(conn().executeScript("INSERT INTO ATT_SD (FISCAL_YEAR, PERIOD_ID, COUNTY_ID, SCHOOL_DISTRICT_ID, "
                                      "SCHOOL_ID) VALUES (2002, 1, 99, 99201, 0)"),
                 VbError);

    // Demo rows: the three open districts, each with the totals the calculation gives.
    EXPECT_EQ(conn().scalar("SELECT COUNT(*) FROM ATT_SD").toLong(), 3);
    for (int id : {99201, 99202, 99203}) {
        SCOPED_TRACE(id);
        auto rs = attSd(id);
        ASSERT_EQ(rs->recordCount(), 1);
        auto v = [&](const QString& c) { return rs->value(c).toDouble(); };
        double elem = 0, high = 0, elemHours = 0, highHours = 0;
        const QStringList a = pages[0]->columns();
        // The first page holds 15 Elementary boxes followed by the same 15 lines for High School,
        // so line i is a[i] and a[15 + i]. Elementary adds 13 lines, High School the 11 from
        // position 4 on, the same numbers as in elemA and highA.
        for (int i = 0; i < 15; ++i) {
            if (i != 4 && i != 5) elem += v(a[i]);           // are not elementary lines
            if (i >= 4) high += v(a[15 + i]);
        }
        // Positions 6 to 10; the total at 11 is left out, or it would be added to itself. Nothing
        // on this page adds to the Elementary total.
        for (int i = 0; i < 5; ++i) high += v(pages[1]->columns()[6 + i]);   // B-1 to B-5
        const QStringList c = pages[2]->columns();
        // Each half of the third page has 10 boxes with the total last: positions 0 to 8 are the
        // Elementary hours, 10 to 12 the High School lines that can open.
        for (int i = 0; i < 9; ++i) elemHours += v(c[i]);
        for (int i = 0; i < 3; ++i) highHours += v(c[10 + i]);
        // ADA has two decimals, and adding such doubles leaves small errors, so half of the last
        // decimal is allowed. The hours are whole numbers and need no such margin.
        EXPECT_NEAR(v("ELEM_ADA_TOT"), elem, 0.005);
        EXPECT_NEAR(v("HIGH_ADA_TOT"), high, 0.005);
        EXPECT_DOUBLE_EQ(v("ELEM_SUMMERSCHL_HR_TOT"), elemHours);
        EXPECT_DOUBLE_EQ(v("HIGH_SUMMERSCHL_HR_TOT"), highHours);
    }

    // The cell map: exactly one cell per box, named by its line and column,
    // every field a column of the table.
    auto rs = gAdoUtil().getNewRecordSet();
    rs->open("SELECT * FROM TABLE_INFO WHERE table_name = 'ATT_SD' ORDER BY Line_No, Column_No", conn());
    QStringList mapped;
    QHash<QString, QString> lineOf;   // field -> line name
    // No moveFirst is needed, as a newly opened recordset stands on its first row.
    for (; !rs->EOF(); rs->moveNext()) {
        const QString field = rs->value("field_name").toString().toUpper();
        mapped << field;
        lineOf.insert(field, rs->value("line_name").toString());
        EXPECT_TRUE(tableColumns.contains(field)) << field.toStdString();
        EXPECT_EQ(rs->value("Page_No").toLong(), 21);
        EXPECT_EQ(rs->value("Column_No").toString(), field.startsWith("ELEM_") ? "A" : "B") << field.toStdString();
        EXPECT_FALSE(rs->value("caption").toString().isEmpty());
    }
    // The count and the set comparison below belong together: 84 cells that cover 84 different
    // boxes leave no room for a box mapped twice or not at all.
    EXPECT_EQ(mapped.size(), 84);
    EXPECT_EQ(QSet<QString>(mapped.begin(), mapped.end()), QSet<QString>(boxColumns.begin(), boxColumns.end()));
    EXPECT_EQ(lineOf.value("HIGH_REG_OCCU_ADA"), "B-1");
    EXPECT_EQ(lineOf.value("ELEM_SUMMERSCHL_RISK_2TO6_1"), "C-5");
    EXPECT_EQ(lineOf.value("HIGH_COMM_AFTER_8TH_HR"), "D-11");
    // The look-up the other way, from position to field. Line numbers run on through the pages:
    // 15, 6 and 10 lines come before the fourth page, so 38 is its seventh line.
    EXPECT_EQ(conn().scalar("SELECT field_name FROM TABLE_INFO WHERE Page_No = 21 AND Line_No = 38 AND "
                            "Column_No = 'A'").toString(),
              "ELEM_COMM_MAND_6TH_HR_ADA");
}

}  // namespace
