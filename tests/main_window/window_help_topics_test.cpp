// Help from each page of every entry window: F1 on a page opens that page's
// own topic, whose page is there and is about that page (its title names the
// page's tab); a window whose pages share one topic has one help page for
// them all. Every window the main window opens, and the charter block grant
// window of elementary and high school districts, which is built but not yet
// listed there.
#include "../session/StartupFixture.h"
#include "TestSupport.h"

#include "entry_screen_services/FormWindow.h"
#include "forms/charter_block_grant_eh/frmATT_CS_BG_EHS.h"
#include "foundation/HelpAccess.h"
#include "foundation/clsGlobalParam.h"
#include "foundation/clsMyAdoUtils.h"
#include "main_window/EntryScreenRegistry.h"
#include "main_window/RegisterFormWindows.h"
#include "platform/ui/MsgBox.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QPointer>
#include <QSet>
#include <QTabBar>
#include <QTextBrowser>
#include <gtest/gtest.h>

#include <memory>

using namespace pd;
using namespace pd::test;

namespace {

// The window of a form that is built but that the main window does not open yet.
class Unlisted : public EntryWindow {
public:
    void showModal() override { m_window.showModal(); }
private:
    frmATT_CS_BG_EHS m_window;
};

class WindowHelpTopics : public StartupTest {
protected:
    void SetUp() override {
        StartupTest::SetUp();
        openProgramSession(dir.path(), true);
        const QDir source(sourceDir() + "/help");
        for (const QString& f : source.entryList(QDir::Files))
            QFile::copy(source.filePath(f), dir.file("Help/" + f));
        registerFormWindows();
        registerEntryScreen("ATT_CS_BG_EHS", [] { return std::make_unique<Unlisted>(); });
    }
    void TearDown() override {
        unregisterEntryScreen("ATT_CS_BG_EHS");
        for (const char* name : {"", "Second"}) delete findHelpWindow(name);
        StartupTest::TearDown();
    }

    // The session of a logon of the group on the LEA, the form chosen.
    void chooseForm(const QString& form, int group, int district, int school, int period) {
        clsGlobalParam& p = gParam();
        p.UserGroup = p.LogonUserGroup = group;
        p.ReportYear = 2002;
        p.ReportPeriod = period;
        p.PeriodText = period == 1 ? "P-1" : "P-2";
        p.CountyID = 99;
        p.DistrictID = district;
        p.SchoolId = school;
        p.CountyName = "Demo County";
        p.formname = form;
        const Variant no = gAdoUtil().Conn().scalar("SELECT FORM_NO FROM QTV_TRUV_FORMS WHERE FORM_NAME = ?", {form});
        p.FormNo = no.isNull() ? 0 : no.toInt();
        const auto name = [&](const char* column) {
            return gAdoUtil()
                .Conn()
                .scalar(QStringLiteral("SELECT %1 FROM OVM_LEAS WHERE FISCAL_YEAR = 2002 AND COUNTY_ID = 99 AND "
                                       "SCHOOL_DISTRICT_ID = ? AND SCHOOL_ID = ?")
                            .arg(column),
                        {district, school})
                .toString();
        };
        p.DistrictName = name("SCHOOL_DISTRICT_NAME");
        p.SchoolName = school ? name("SCHOOL_NAME") : QString();
    }

    TempDir dir;
};

// The title of the page the secondary help window shows ("" when none shows).
QString shownHelpTitle(QString* page) {
    HelpWindow* help = findHelpWindow("Second");
    if (!help || !help->isVisible()) return QString();
    *page = QFileInfo(help->currentPage()).fileName();
    return help->browser->documentTitle();
}

TEST_F(WindowHelpTopics, EachPageOfEveryWindowCallsItsOwnTopic) {
    // The LEA and logon group each kind of form opens for; the forms whose
    // topics differ by logon group open for both groups.
    // (a form kept per district of residence at the district whose demo rows
    // hold two, in P-1: an empty one keeps its pages closed.)
    struct Opening {
        int group, district, school, period = 2;
    };
    const Opening district{3, 99203, 0}, county{2, 10991, 0}, charter{4, 99203, 9900011},
        elementaryCharter{4, 99201, 9900013}, countyCharter{4, 10991, 9900022}, selpa{5, 99301, 0},
        residence{3, 99202, 0, 1};
    const QSet<QString> byGroup = {"GATE", "HIGHRISKYOUTH", "ROCPSCHOOL"};
    std::vector<std::pair<QString, Opening>> openings;
    for (const EntryScreenDispatch& e : entryScreenDispatchTable()) {
        if (!isEntryScreenRegistered(e.formName)) continue;
        Opening o = e.test == EntryTest::Charter ? charter : e.test == EntryTest::District ? district : county;
        if (e.formName == "ATTCSBGCOE" || e.formName == "ATTCOECHCCSE" || e.formName == "SCICS") o = countyCharter;
        if (e.formName == "INFANTFUNDING" || e.formName == "SECOSTPOOL" || e.formName == "SENPSLCI") o = selpa;
        if (e.formName == "ATT_SD_BS" || e.formName == "ATT_SD_SUPP") o = residence;
        openings.push_back({e.formName, o});
        if (byGroup.contains(e.formName)) openings.push_back({e.formName, o.group == 2 ? district : county});
    }
    openings.push_back({"ATT_CS_BG_EHS", elementaryCharter});

    int pagesChecked = 0;
    for (const auto& [form, o] : openings) {
        SCOPED_TRACE((form + QString(" for group %1").arg(o.group)).toStdString());
        chooseForm(form, o.group, o.district, o.school, o.period);
        ui::MsgBoxScript::clear();
        std::unique_ptr<EntryWindow> entry = createEntryScreen(form);
        ASSERT_NE(entry, nullptr);
        entry->showModal();   // shown; offscreen it does not block
        // The entry window: the dialog up with the entry screens' Help menu.
        QDialog* w = nullptr;
        QAction* helpItem = nullptr;
        for (QWidget* t : QApplication::topLevelWidgets())
            if (auto* d = qobject_cast<QDialog*>(t); d && d->isVisible())
                for (QAction* a : d->findChildren<QAction*>())
                    if (a->objectName() == "mnuHelp_Help") {
                        w = d;
                        helpItem = a;
                    }
        if (!w) {
            ADD_FAILURE() << "the window did not open; boxes: " << shownBoxTexts().join(" | ").toStdString();
            continue;
        }
        // Its pages: the tabs of its tab strip (one page without one).
        QTabBar* tabs = nullptr;
        for (QTabBar* b : w->findChildren<QTabBar*>())
            if (b->isVisibleTo(w) && b->count() > 0 && !tabs) tabs = b;
        const int pages = tabs ? tabs->count() : 1;
        QStringList topicPages;
        std::vector<std::pair<QString, QString>> seen;   // the tab's caption, the help page's title
        for (int i = 0; i < pages; ++i) {
            // The person comes back to the window (the help took the focus),
            // chooses the page's tab, then Help.
            if (HelpWindow* old = findHelpWindow("Second")) old->hide();
            w->activateWindow();
            QElapsedTimer t;
            t.start();
            while (QApplication::activeWindow() != w && t.elapsed() < 20000) QApplication::processEvents();
            ASSERT_EQ(QApplication::activeWindow(), w) << "the window is not active again";
            if (tabs) tabs->setCurrentIndex(i);
            QApplication::processEvents();
            if (auto* f = qobject_cast<FormWindow*>(w)) { ASSERT_EQ(f->currentPageIndex(), i); }
            helpItem->trigger();
            QString page;
            const QString title = shownHelpTitle(&page);
            EXPECT_FALSE(title.isEmpty()) << "page " << i + 1 << " opens no help page (" << page.toStdString() << ")";
            topicPages << page;
            seen.push_back({tabs ? tabs->tabText(i) : QString(), title});
        }
        // One topic for every page: one help page about the window. Else each
        // page its own topic, about that page.
        if (pages > 1 && QSet<QString>(topicPages.begin(), topicPages.end()).size() > 1) {
            EXPECT_EQ(QSet<QString>(topicPages.begin(), topicPages.end()).size(), topicPages.size())
                << "pages share a topic: " << topicPages.join(", ").toStdString();
            for (size_t i = 0; i < seen.size(); ++i) {
                const auto& [caption, title] = seen[i];
                if (caption.isEmpty()) continue;
                ++pagesChecked;
                EXPECT_TRUE(title.contains(caption, Qt::CaseInsensitive))
                    << "the page \"" << caption.toStdString() << "\" calls " << topicPages[static_cast<int>(i)].toStdString()
                    << ", \"" << title.toStdString() << "\"";
            }
            // The window going back to its first page by itself (as Add New
            // does, from whichever page): F1 there opens the first page's topic.
            if (auto* f = qobject_cast<FormWindow*>(w)) {
                f->showPage(0);
                if (HelpWindow* old = findHelpWindow("Second")) old->hide();
                helpItem->trigger();
                QString page;
                shownHelpTitle(&page);
                EXPECT_EQ(page, topicPages.front()) << "F1 on the first page, shown again by the window";
            }
        }
        if (w->isVisible()) w->close();
        QApplication::processEvents();
    }
    // The walk reached the windows of several pages.
    EXPECT_GT(pagesChecked, 20);
}

}  // namespace
