// Help from each page of every entry window: F1 on a page opens that page's
// own topic, whose page is there and is about that page (its title names the
// page's tab); a window whose pages share one topic has one help page for
// them all. Every window the main window opens, and the charter block grant
// window of elementary and high school districts, which is built but not yet
// listed there.
#include "../session/StartupFixture.h"
#include "TestSupport.h"
#include "window_openings.h"

#include "entry_screen_services/FormWindow.h"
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

class WindowHelpTopics : public StartupTest {
protected:
    void SetUp() override {
        StartupTest::SetUp();
        openProgramSession(dir.path(), true);
        const QDir source(sourceDir() + "/help");
        for (const QString& f : source.entryList(QDir::Files))
            QFile::copy(source.filePath(f), dir.file("Help/" + f));
        registerFormWindows();
        unlisted = std::make_unique<UnlistedWindowRegistration>();
    }
    void TearDown() override {
        unlisted.reset();
        for (const char* name : {"", "Second"}) delete findHelpWindow(name);
        StartupTest::TearDown();
    }

    TempDir dir;
    std::unique_ptr<UnlistedWindowRegistration> unlisted;
};

// The title of the page the secondary help window shows ("" when none shows).
QString shownHelpTitle(QString* page) {
    HelpWindow* help = findHelpWindow("Second");
    if (!help || !help->isVisible()) return QString();
    *page = QFileInfo(help->currentPage()).fileName();
    return help->browser->documentTitle();
}

TEST_F(WindowHelpTopics, EachPageOfEveryWindowCallsItsOwnTopic) {
    const std::vector<std::pair<QString, WindowOpening>> openings = everyWindowOpening();

    int pagesChecked = 0;
    for (const auto& [form, o] : openings) {
        SCOPED_TRACE((form + QString(" for group %1").arg(o.group)).toStdString());
        std::unique_ptr<EntryWindow> entry;
        QAction* helpItem = nullptr;
        QDialog* w = openEntryWindow(form, o, entry, &helpItem);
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
