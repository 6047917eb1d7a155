// The page switcher of the entry screens, driven as a window drives it: the
// window registers its pages and answers TabClick by focusing the switcher.
#include "foundation/ctlTabCombo.h"
#include "platform/ui/MsgBox.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QTabBar>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>
#include <gtest/gtest.h>

using namespace pd;
using ui::Answer;
using ui::MsgBoxScript;

namespace {

// An entry screen with three pages, each holding two boxes.
class EntryScreen : public QWidget {
public:
    // Builds the screen unregistered and hidden; registerPages() must run before the switcher
    // knows any page. The pages and boxes belong to the screen through Qt parenting, so nothing
    // here deletes them.
    explicit EntryScreen(int pages = 3) {
        setObjectName("frmTest");
        resize(500, 300);
        ctlTabCombo1 = new ctlTabCombo(this);
        ctlTabCombo1->setObjectName("ctlTabCombo1");
        for (int i = 1; i <= pages; ++i) {
            auto* page = new QWidget(this);
            // arg() fills both %1 markers, so page 3 is named ctlPage_33. Tests that register
            // pages by hand rely on these names.
            page->setObjectName(QString("ctlPage_%1%1").arg(i));
            page->setGeometry(0, 25, 400, 200);
            auto* layout = new QVBoxLayout(page);
            for (int b = 0; b < 2; ++b) {
                auto* box = new QLineEdit(page);
                // Pages count from 1 but boxes from 0: txtBox1_1 is the second box of the first
                // page.
                box->setObjectName(QString("txtBox%1_%2").arg(i).arg(b));
                layout->addWidget(box);
            }
            page->setVisible(i == 1);
            pageWidgets << page;
        }
        // The index is recorded before the focus moves, so clicks holds what CurrentIndex() said
        // when the signal arrived. Focusing the switcher is what brings up the page of a newly
        // selected tab.
        QObject::connect(ctlTabCombo1, &ctlTabCombo::TabClick, this, [this] {
            clicks << ctlTabCombo1->CurrentIndex();
            if (answerClicks) ctlTabCombo1->setFocus();
        });
    }
    // The switcher gets the form first, then each page by object name rather than by pointer.
    // Registration order decides the tab position.
    void registerPages() {
        ctlTabCombo1->setParentForm(this);
        for (int i = 0; i < pageWidgets.size(); ++i)
            ctlTabCombo1->AddItem(QString("Page %1").arg(i + 1), pageWidgets[i]->objectName());
    }
    // Returns the page number counted from 1, 0 when none is shown and -1 when several are.
    // Because isVisible() also depends on the parents, the result is 0 until the screen itself is
    // shown.
    int visiblePage() const {
        int found = 0;
        for (int i = 0; i < pageWidgets.size(); ++i)
            if (pageWidgets[i]->isVisible()) {
                if (found) return -1;   // more than one shown
                found = i + 1;
            }
        return found;
    }
    bool focusIn(int page) const { return pageWidgets[page - 1]->isAncestorOf(QApplication::focusWidget()); }

    ctlTabCombo* ctlTabCombo1;
    QList<QWidget*> pageWidgets;
    QList<int> clicks;
    // When false, a click is still recorded but the switcher gets no focus, which separates
    // selecting a tab from showing its page.
    bool answerClicks = true;
};

class TabSwitcher : public ::testing::Test {
protected:
    void SetUp() override {
        MsgBoxScript::clear();
        screen.registerPages();
        screen.show();
        screen.activateWindow();
        // Focus checks need an active window, since QApplication::focusWidget() follows the active
        // one. A failure here is fatal, so the test body does not run.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&screen));
        // Cleared last, so a test counts only the clicks it causes itself.
        screen.clicks.clear();
    }
    void TearDown() override { MsgBoxScript::clear(); }
    ctlTabCombo& sw() { return *screen.ctlTabCombo1; }
    // GoogleTest makes a new fixture object for each test, so every test starts with a fresh
    // screen on page 1.
    EntryScreen screen;
};

}  // namespace

TEST(TabSwitcherCreation, StartsInTabViewWithNothingChosen) {
    ctlTabCombo sw;
    EXPECT_EQ(sw.displayMode(), "Tab");
    // The switcher is never shown here, so isVisible() would be false for every part;
    // isVisibleTo() tells what would appear if it were.
    EXPECT_FALSE(sw.cboCtl->isVisibleTo(&sw));
    EXPECT_TRUE(sw.tabCtl->isVisibleTo(&sw));
    EXPECT_FALSE(sw.cmdTab->isVisibleTo(&sw));
    EXPECT_TRUE(sw.cmdCombo->isVisibleTo(&sw));
    // With no pages the two numbers differ: TabNumber() gives 0 for no tab, while CurrentIndex()
    // already stands at 1.
    EXPECT_EQ(sw.TabNumber(), 0);
    EXPECT_EQ(sw.CurrentIndex(), 1);
    EXPECT_EQ(sw.cbotext(), "");
    EXPECT_EQ(sw.focusProxy(), sw.tabCtl);
}

TEST(TabSwitcherCreation, KeepsItsHeightWhateverTheWindowGivesIt) {
    ctlTabCombo sw;
    // Shown before resizing because Qt holds back the resize event of a hidden widget, and the
    // layout checks below depend on it.
    sw.show();
    sw.resize(600, 200);
    EXPECT_EQ(sw.height(), 21);   // 315 twips
    EXPECT_EQ(sw.width(), 600);
    EXPECT_EQ(sw.tabCtl->width(), 600 - 33);
    EXPECT_EQ(sw.cmdCombo->x(), sw.cboCtl->width());
}

TEST_F(TabSwitcher, RegistrationKeepsTabsAndListInStepAndRaisesNothing) {
    EXPECT_EQ(sw().tabCtl->count(), 3);
    EXPECT_EQ(sw().cboCtl->count(), 3);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(sw().tabCtl->tabText(i), sw().cboCtl->itemText(i));
        // pageControlName() counts from 0, unlike TabNumber() and CurrentIndex(), which count from
        // 1.
        EXPECT_EQ(sw().pageControlName(i), screen.pageWidgets[i]->objectName());
    }
    EXPECT_EQ(sw().cbotext(), "");
    EXPECT_EQ(sw().TabNumber(), 1);
    EXPECT_EQ(sw().CurrentIndex(), 1);
    EXPECT_TRUE(screen.clicks.isEmpty());
}

TEST_F(TabSwitcher, NextControlRunsThroughThePagesAndWrapsInTabView) {
    // The start is page 1, so the third step wraps from 3 to 1 and the fourth shows that the round
    // goes on.
    const int expected[] = {2, 3, 1, 2};
    for (int page : expected) {
        screen.clicks.clear();
        sw().NextControl();
        // The handler focuses the switcher during the signal; exactly one click shows that this
        // does not raise TabClick again.
        ASSERT_EQ(screen.clicks.size(), 1);
        EXPECT_EQ(screen.clicks[0], page);
        EXPECT_EQ(sw().CurrentIndex(), page);
        EXPECT_EQ(sw().TabNumber(), page);
        EXPECT_EQ(screen.visiblePage(), page);
        EXPECT_TRUE(screen.focusIn(page));
    }
}

TEST_F(TabSwitcher, ClickingATabShowsItsPageThroughTheWindowsAnswer) {
    QTabBar* tabs = sw().tabCtl;
    // Tab index 2 is the third tab, reported as 3.
    QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(2).center());
    ASSERT_EQ(screen.clicks.size(), 1);
    EXPECT_EQ(sw().TabNumber(), 3);
    EXPECT_EQ(sw().CurrentIndex(), 3);
    EXPECT_EQ(screen.visiblePage(), 3);
    EXPECT_TRUE(screen.focusIn(3));

    // Without the window's answer the page does not follow the tab.
    screen.answerClicks = false;
    QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(0).center());
    EXPECT_EQ(sw().TabNumber(), 1);
    EXPECT_EQ(screen.visiblePage(), 3);
}

TEST_F(TabSwitcher, ListViewKeepsThePageAndTheListDrivesThePages) {
    sw().NextControl();   // page 2
    QTest::mouseClick(sw().cmdCombo, Qt::LeftButton);
    EXPECT_EQ(sw().displayMode(), "Combo");
    EXPECT_TRUE(sw().cboCtl->isVisible());
    EXPECT_FALSE(sw().tabCtl->isVisible());
    EXPECT_TRUE(sw().cmdTab->isVisible());
    EXPECT_FALSE(sw().cmdCombo->isVisible());
    EXPECT_EQ(sw().cbotext(), "Page 2");
    EXPECT_EQ(sw().CurrentIndex(), 2);
    EXPECT_EQ(screen.visiblePage(), 2);

    // A choice in the list shows its page before TabClick; the tab strip stays.
    screen.clicks.clear();
    sw().cboCtl->setFocus();
    QTest::keyClick(sw().cboCtl, Qt::Key_Down);
    ASSERT_EQ(screen.clicks.size(), 1);
    EXPECT_EQ(screen.clicks[0], 3);
    EXPECT_EQ(sw().CurrentIndex(), 3);
    // The list has moved to 3 while the strip still holds 2, so in list view only CurrentIndex()
    // follows the choice.
    EXPECT_EQ(sw().TabNumber(), 2);
    EXPECT_EQ(screen.visiblePage(), 3);

    // NextControl in list view wraps as well.
    sw().NextControl();
    EXPECT_EQ(sw().CurrentIndex(), 1);
    EXPECT_EQ(sw().cbotext(), "Page 1");
    EXPECT_EQ(screen.visiblePage(), 1);

    // Back to tab view: the tab at the list's position is selected.
    QTest::mouseClick(sw().cmdTab, Qt::LeftButton);
    EXPECT_EQ(sw().displayMode(), "Tab");
    EXPECT_TRUE(sw().tabCtl->isVisible());
    EXPECT_FALSE(sw().cboCtl->isVisible());
    EXPECT_EQ(sw().TabNumber(), 1);
    EXPECT_EQ(sw().CurrentIndex(), 1);
    EXPECT_EQ(screen.visiblePage(), 1);
}

TEST_F(TabSwitcher, FocusOnTheSwitcherReturnsToTabViewAndShowsTheSelectedTabsPage) {
    screen.answerClicks = false;
    sw().tabCtl->setCurrentIndex(1);
    EXPECT_EQ(screen.visiblePage(), 1);
    // Focus goes to a box first, since Qt sends no focus event to a widget that already has the
    // focus.
    screen.pageWidgets[0]->findChild<QLineEdit*>()->setFocus();
    sw().setFocus();
    EXPECT_EQ(screen.visiblePage(), 2);
    EXPECT_TRUE(screen.focusIn(2));
    EXPECT_EQ(sw().CurrentIndex(), 2);
}

TEST_F(TabSwitcher, ThePageShownAgainIsNeverHiddenOnTheWay) {
    // Counts the hide events of the first page.
    struct HideCount : QObject {
        int hides = 0;
        bool eventFilter(QObject*, QEvent* e) override {
            // Counting events catches a brief hide and show that a check of the final state would
            // miss. Returning false lets the page handle the event as usual.
            if (e->type() == QEvent::Hide) ++hides;
            return false;
        }
    } count;
    screen.pageWidgets[0]->installEventFilter(&count);
    screen.pageWidgets[0]->findChild<QLineEdit*>("txtBox1_1")->setFocus();
    sw().setFocus();   // the switcher shows the chosen page (the first) and focuses it
    EXPECT_EQ(screen.visiblePage(), 1);
    EXPECT_TRUE(screen.focusIn(1));
    EXPECT_EQ(count.hides, 0);
    sw().tabCtl->setCurrentIndex(1);
    EXPECT_EQ(screen.visiblePage(), 2);
    EXPECT_EQ(count.hides, 1);   // a page left for another one is hidden
}

TEST_F(TabSwitcher, EnableCtlAndTheSwitchersOwnEnabling) {
    sw().EnableCtl(false);
    for (QWidget* p : screen.pageWidgets) EXPECT_FALSE(p->isEnabled());
    // EnableCtl() reaches every registered page, shown or not, but leaves the switcher usable.
    EXPECT_TRUE(sw().isEnabled());
    sw().EnableCtl(true);
    for (QWidget* p : screen.pageWidgets) EXPECT_TRUE(p->isEnabled());

    sw().cboCTL_Disable();
    EXPECT_FALSE(sw().tabCtl->isEnabled());
    EXPECT_FALSE(sw().cmdCombo->isEnabled());
    sw().cboCTL_Enable();
    EXPECT_TRUE(sw().tabCtl->isEnabled());
}

TEST_F(TabSwitcher, AfterClearingTheFirstTabIsTheFirstPageRegisteredAgain) {
    sw().DelItem();
    EXPECT_EQ(sw().tabCtl->count(), 0);
    EXPECT_EQ(sw().cboCtl->count(), 0);
    EXPECT_EQ(sw().pageCount(), 0);
    EXPECT_EQ(sw().TabNumber(), 0);
    sw().AddItem("Third", "ctlPage_33");
    sw().AddItem("First", "ctlPage_11");
    EXPECT_EQ(sw().tabCtl->tabText(0), "Third");
    // Position 1 is now ctlPage_33 and position 2 is ctlPage_11, so one step shows page 1 and the
    // next wraps to page 3.
    sw().NextControl();
    EXPECT_EQ(screen.visiblePage(), 1);
    sw().NextControl();
    EXPECT_EQ(sw().TabNumber(), 1);
    EXPECT_EQ(screen.visiblePage(), 3);
}

TEST_F(TabSwitcher, AnUnknownPageNameIsReported) {
    sw().AddItem("Ghost", "ctlNoSuchPage");
    // The answer is queued before the focus change that raises the box. The first tab is still
    // selected, so the bad name is reported although its page was not chosen.
    MsgBoxScript::push(Answer::Ignore);
    screen.pageWidgets[0]->findChild<QLineEdit*>()->setFocus();
    sw().setFocus();
    ASSERT_EQ(MsgBoxScript::shown().size(), 1u);
    const QString text = MsgBoxScript::shown()[0].text;
    EXPECT_TRUE(text.contains("Source: ctlTabCombo")) << text.toStdString();
    EXPECT_TRUE(text.contains("Procedure: VisibleCtl"));
}

TEST(TabSwitcherLimits, The102ndPageIsReportedAndTheFirst101KeepWorking) {
    MsgBoxScript::clear();
    QWidget host;
    // Declared after host, so it is destroyed first; the other order would have host delete a
    // child that lives on the stack.
    ctlTabCombo sw(&host);
    sw.setParentForm(&host);
    for (int i = 0; i < 101; ++i) {
        auto* page = new QWidget(&host);
        page->setObjectName(QString("p%1").arg(i));
        sw.AddItem(QString("Page %1").arg(i), page->objectName());
    }
    EXPECT_TRUE(MsgBoxScript::shown().empty());
    MsgBoxScript::push(Answer::Ignore);
    sw.AddItem("One too many", "p101");
    ASSERT_EQ(MsgBoxScript::shown().size(), 1u);
    EXPECT_TRUE(MsgBoxScript::shown()[0].text.contains("Procedure: AddItem"));
    EXPECT_TRUE(MsgBoxScript::shown()[0].text.contains("Error No: 9"));
    // The refused page still leaves its tab on the strip: 102 tabs stand against 101 pages.
    EXPECT_EQ(sw.tabCtl->count(), 102);
    EXPECT_EQ(sw.pageCount(), 101);
    // Index 99 is the 100th page, so one step reaches the 101st, the last that was registered.
    sw.tabCtl->setCurrentIndex(99);
    sw.NextControl();
    EXPECT_EQ(sw.CurrentIndex(), 101);
    MsgBoxScript::clear();
}
