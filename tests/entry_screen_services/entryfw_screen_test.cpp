// An entry screen built from two declared pages: Enter walks the open boxes,
// passes closed ones, goes on to the next page at the end, and the box with
// the focus is always in view.
#include "entry_screen_services/EntryScreen.h"
#include "entry_screen_services/PageCopy.h"
#include "foundation/clsGlobalParam.h"

#include <QApplication>
#include <QLineEdit>
#include <QScrollArea>
#include <QSignalSpy>
#include <QTabBar>
#include <QTest>
#include <gtest/gtest.h>

using namespace pd;

namespace {

void pump() {
    for (int i = 0; i < 5; ++i) QApplication::processEvents();
}

// Page one: 20 lines with an Elementary (grades K-8) and a High School
// (grades 9-12) column, and one line closed for everyone; page two: 2 lines.
EntryPageDecl pageOne() {
    EntryPageDecl d;
    d.name = "ctlTEST_11";
    d.moduleName = "ctlTEST_1";
    d.columnHeadings = {"Elementary", "High School"};
    for (int i = 1; i <= 20; ++i) {
        EntryLineDecl line;
        line.lineNo = QStringLiteral("A-%1").arg(i);
        line.caption = QStringLiteral("Line %1:").arg(i);
        line.boxes.push_back({QStringLiteral("ELEM_%1").arg(i), "K;O;T;3;4;5;6;7;8"});
        line.boxes.push_back({QStringLiteral("HIGH_%1").arg(i), "9;A;B;C"});
        d.lines.push_back(line);
    }
    EntryLineDecl total;
    total.lineNo = "A-21";
    total.caption = "Total:";
    total.boxes.push_back({"ELEM_TOT", "disabled"});
    d.lines.push_back(total);
    return d;
}

EntryPageDecl pageTwo() {
    EntryPageDecl d;
    d.name = "ctlTEST_22";
    d.columnHeadings = {"Elementary"};
    for (int i = 1; i <= 2; ++i) {
        EntryLineDecl line;
        line.lineNo = QStringLiteral("B-%1").arg(i);
        line.caption = QStringLiteral("Other %1:").arg(i);
        line.boxes.push_back({QStringLiteral("B_ELEM_%1").arg(i), "K;8"});
        d.lines.push_back(line);
    }
    return d;
}

bool fullyVisible(EntryPage* page, QWidget* box) {
    QWidget* viewport = page->picParent->viewport();
    const QRect r(box->mapTo(viewport, QPoint(0, 0)), box->size());
    return viewport->rect().contains(r);
}

class EntryScreenTest : public ::testing::Test {
protected:
    void SetUp() override {
        screen.GParam.GradeEditLow = 0;
        screen.GParam.GradeEditHigh = 8;   // an elementary district: High School closed
        one = new EntryPage(pageOne());
        two = new EntryPage(pageTwo());
        screen.addPage(one, "Regular ADA");
        screen.addPage(two, "Other ADA");
        screen.resize(520, 260);
        screen.show();
        screen.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&screen));
        pump();
    }
    EntryScreen screen;
    EntryPage* one = nullptr;
    EntryPage* two = nullptr;
};

TEST_F(EntryScreenTest, BoxesAreDeclaredByNameAndOpenByGradeSpan) {
    EXPECT_EQ(one->boxes().size(), 41);
    QWidget* elem = one->box("ELEM_1");
    QWidget* high = one->box("HIGH_1");
    ASSERT_TRUE(elem && high);
    EXPECT_EQ(elem->objectName(), "txtELEM_1");
    EXPECT_EQ(controlTag(elem), "K;O;T;3;4;5;6;7;8");
    EXPECT_TRUE(elem->isEnabled());
    EXPECT_FALSE(high->isEnabled());
    EXPECT_FALSE(one->box("ELEM_TOT")->isEnabled());
    EXPECT_TRUE(one->Controls().contains(one->txtDUMMYOnReachEnd));

    // A high school district opens the other column.
    screen.GParam.GradeEditLow = 9;
    screen.GParam.GradeEditHigh = 12;
    screen.layoutPages();
    EXPECT_FALSE(elem->isEnabled());
    EXPECT_TRUE(high->isEnabled());
    EXPECT_FALSE(one->box("ELEM_TOT")->isEnabled());
}

TEST_F(EntryScreenTest, EnterWalksOpenBoxesThenTheNextPageKeepingTheFocusInView) {
    QSignalSpy changed(&screen, &EntryScreen::DataChanged);
    // Entering the page lands on its first open box.
    one->txtDUMMYOnReachEndFocus->setFocus(Qt::TabFocusReason);
    pump();
    ASSERT_EQ(QApplication::focusWidget(), one->box("ELEM_1"));

    for (int i = 1; i <= 20; ++i) {
        QWidget* box = one->box(QStringLiteral("ELEM_%1").arg(i));
        ASSERT_EQ(QApplication::focusWidget(), box) << i;
        EXPECT_TRUE(fullyVisible(one, box)) << i;
        QTest::keyClick(box, Qt::Key_Return);
        pump();
    }
    // The closed High School column and the closed total were passed over; the
    // second page shows with the focus on its first box.
    EXPECT_TRUE(one->isHidden());
    EXPECT_FALSE(two->isHidden());
    EXPECT_EQ(screen.ctlTabCombo1->CurrentIndex(), 2);
    EXPECT_EQ(QApplication::focusWidget(), two->box("B_ELEM_1"));
    EXPECT_EQ(changed.count(), 0);   // moving about is no change

    // Typing marks the data changed; closed boxes take nothing.
    QTest::keyClicks(two->box("B_ELEM_1"), "42");
    EXPECT_TRUE(screen.dataChanged());
    EXPECT_DOUBLE_EQ(two->value("B_ELEM_1"), 42.0);
    auto* closed = static_cast<ui::NumericBox*>(one->box("HIGH_1"));
    QTest::keyClicks(closed, "9");
    EXPECT_DOUBLE_EQ(closed->value(), 0.0);

    // After the last page, the first again.
    QTest::keyClick(two->box("B_ELEM_1"), Qt::Key_Return);
    pump();
    QTest::keyClick(two->box("B_ELEM_2"), Qt::Key_Return);
    pump();
    EXPECT_FALSE(one->isHidden());
    EXPECT_EQ(QApplication::focusWidget(), one->box("ELEM_1"));
    EXPECT_TRUE(fullyVisible(one, one->box("ELEM_1")));
}

TEST_F(EntryScreenTest, ProgramWritesThroughTheValuePropertyRaiseNoChange) {
    QSignalSpy changes(one, &EntryPage::PropChanged);
    one->setValue("ELEM_3", 7.5);
    EXPECT_EQ(changes.count(), 0);
    EXPECT_DOUBLE_EQ(one->value("ELEM_3"), 7.5);
    static_cast<ui::NumericBox*>(one->box("ELEM_3"))->setValue(8);   // as a row copy writes
    EXPECT_EQ(changes.count(), 1);
}

}  // namespace

TEST(GradeTags, OpenForAGradeOfTheSpanAndTellWhetherTheyNameGrades) {
    struct Case {
        const char* tag;
        int low, high;
        bool opens, hasCodes;
    };
    const Case cases[] = {
        {"K;O;T;3;4;5;6;7;8", 0, 12, true, true},  {"K;O;T;3;4;5;6;7;8", 9, 12, false, true},
        {"9;A;B;C", 9, 12, true, true},            {"9;A;B;C", 0, 8, false, true},
        {"C", 12, 12, true, true},                 {"K", 1, 12, false, true},
        {"K", 0, 0, true, true},                   {"3; 4", 4, 4, true, true},
        {"disabled", 0, 12, false, false},         {"elem;9", 0, 8, false, true},
        {"", 0, 12, false, false},                 {"chk", 0, 12, false, false},
        {"A", 12, 10, false, true},   // an empty span opens nothing
        {"12", 0, 12, false, false},  // grades past 9 are letters
    };
    for (int pass = 0; pass < 2; ++pass)   // a tag read once answers alike the second time
        for (const Case& c : cases) {
            bool hasCodes = !c.hasCodes;
            EXPECT_EQ(EntryPage::gradeTagOpens(c.tag, c.low, c.high, &hasCodes), c.opens)
                << c.tag << " " << c.low << ".." << c.high;
            EXPECT_EQ(hasCodes, c.hasCodes) << c.tag;
        }
}
