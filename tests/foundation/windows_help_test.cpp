// Help access: the help file path, topics by number in the secondary window,
// topics by keyword, and the contents' links.
#include "TestSupport.h"

#include "foundation/HelpAccess.h"
#include "foundation/clsGlobalParam.h"
#include "platform/ui/MsgBox.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QRegularExpression>
#include <QTextBrowser>
#include <gtest/gtest.h>

using namespace pd;

namespace {

class Help : public ::testing::Test {
protected:
    void SetUp() override {
        ui::MsgBoxScript::clear();
        createGlobalParam();
        gParam().BasePath = root.path();
        QDir(root.path()).mkdir(helpFolderName());
        const QDir source(pd::test::sourceDir() + "/help");
        for (const QString& f : source.entryList(QDir::Files))
            QFile::copy(source.filePath(f), root.file(helpFolderName() + "/" + f));
    }
    void TearDown() override {
        for (const char* name : {"", "Second"}) delete findHelpWindow(name);
        destroyGlobalParam();
    }
    virtual QString helpFolderName() const { return "Help"; }
    QString helpFile(const QString& name) const { return root.file(helpFolderName() + "/" + name); }
    pd::test::TempDir root;
};

class HelpInLowerCaseFolder : public Help {
protected:
    QString helpFolderName() const override { return "help"; }
};

}  // namespace

TEST_F(Help, HelpFileOneIsTheContentsPageUnderTheProgramFolder) {
    EXPECT_EQ(SetHelpStrings(1), helpFile("index.html"));
    EXPECT_EQ(SetHelpStrings(2), "");
    EXPECT_EQ(SetHelpStrings(0), "");
}

TEST_F(HelpInLowerCaseFolder, FolderNameIsMatchedWithoutRegardToCase) {
    EXPECT_EQ(SetHelpStrings(1), helpFile("index.html"));
    ShowHelpSecondary(1, 190);
    ASSERT_NE(findHelpWindow("Second"), nullptr);
    EXPECT_EQ(findHelpWindow("Second")->currentPage(), helpFile("topic-190.html"));
}

TEST_F(Help, TopicNumberOpensItsPageInTheSecondaryWindow) {
    ShowHelpSecondary(1, 191);
    HelpWindow* w = findHelpWindow("Second");
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(w->currentPage(), helpFile("topic-191.html"));
    EXPECT_TRUE(w->browser->toPlainText().contains("ROC/P, Adults and CalWORKS"));
    EXPECT_FALSE(w->lblNote->isVisible());
    EXPECT_EQ(findHelpWindow(""), nullptr);   // the main help window is not involved

    // The same window serves the next topic.
    ShowHelpSecondary(1, 192);
    EXPECT_EQ(findHelpWindow("Second"), w);
    EXPECT_EQ(w->currentPage(), helpFile("topic-192.html"));
    EXPECT_TRUE(ui::MsgBoxScript::shown().empty());
}

TEST_F(Help, ProblemsAreReportedInsideTheHelpWindow) {
    ShowHelpSecondary(1, 9999);
    HelpWindow* w = findHelpWindow("Second");
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(w->lblNote->isVisible());
    EXPECT_TRUE(w->lblNote->text().contains("9999"));
    EXPECT_EQ(w->currentPage(), helpFile("index.html"));

    // File number 2 names no file: the viewer is handed ">Second".
    ShowHelpSecondary(2, 191);
    EXPECT_TRUE(w->lblNote->text().startsWith("Cannot find the help file"));
    EXPECT_EQ(w->currentPage(), "");
    EXPECT_TRUE(ui::MsgBoxScript::shown().empty());
}

TEST_F(Help, KeywordOpensTheMatchingTopicInTheMainHelpWindow) {
    ShowHelpKeyword(1, "main window");
    HelpWindow* w = findHelpWindow("");
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->currentPage(), helpFile("main-window.html"));
    EXPECT_EQ(findHelpWindow("Second"), nullptr);

    ShowHelpKeyword(1, "Contents");
    EXPECT_EQ(w->currentPage(), helpFile("index.html"));

    ShowHelpKeyword(1, "no such keyword");
    EXPECT_TRUE(w->lblNote->isVisible());
    EXPECT_EQ(w->currentPage(), helpFile("index.html"));
}

TEST(HelpPages, EveryLinkOfThePagesLeadsToAPage) {
    const QDir help(pd::test::sourceDir() + "/help");
    const QStringList pages = help.entryList({"*.html"}, QDir::Files);
    ASSERT_TRUE(pages.contains("index.html"));
    const QRegularExpression href("href=\"([^\"]+)\"");
    for (const QString& page : pages) {
        QFile f(help.filePath(page));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        const QString html = QString::fromUtf8(f.readAll());
        auto it = href.globalMatch(html);
        while (it.hasNext()) {
            const QString target = it.next().captured(1);
            EXPECT_TRUE(QFileInfo::exists(help.filePath(target)))
                << page.toStdString() << " links to " << target.toStdString();
        }
    }
}
