// Help access: the help file path, topics by number in the secondary window,
// topics by keyword, and the contents' links.
#include "TestSupport.h"

#include "foundation/HelpAccess.h"
#include "foundation/clsGlobalParam.h"
#include "foundation/ctlTabCombo.h"
#include "platform/ui/MsgBox.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QDirIterator>
#include <QGuiApplication>
#include <QPushButton>
#include <QScreen>
#include <QPointer>
#include <QSet>
#include <QTest>
#include <QWindow>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMap>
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

// The window with a Close button at its foot shown as a modal window, and the
// help it asks for.
HelpWindow* helpOverModal(QDialog& asker, QPushButton** closeButton = nullptr) {
    auto* close = new QPushButton("Close", &asker);
    close->setGeometry(asker.width() - 90, asker.height() - 30, 80, 24);
    if (closeButton) *closeButton = close;
    asker.setModal(true);
    asker.show();
    QApplication::processEvents();
    ShowHelpSecondary(1, 191);
    return findHelpWindow("Second");
}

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

namespace {

// Counts the blocking notices a window gets from the modal windows above it.
struct BlockWatch : QObject {
    bool blocked = false;
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::WindowBlocked) blocked = true;
        if (e->type() == QEvent::WindowUnblocked) blocked = false;
        return false;
    }
};

}  // namespace

// A form window is modal: the help it opens stays usable beside it and comes
// up in front of it, whether the help window was open before or not.
TEST_F(Help, HelpOpenedFromAModalWindowTakesInputAndStandsInFrontOfIt) {
    for (const bool openBefore : {false, true}) {
        SCOPED_TRACE(openBefore ? "help already open" : "help opened first from the modal window");
        if (openBefore) ShowHelpSecondary(1, 190);
        QDialog modal;
        modal.setWindowModality(Qt::ApplicationModal);
        modal.show();
        ASSERT_EQ(QApplication::activeModalWidget(), &modal);

        ShowHelpSecondary(1, 191);
        HelpWindow* help = findHelpWindow("Second");
        ASSERT_NE(help, nullptr);
        BlockWatch watch;
        help->installEventFilter(&watch);
        QCoreApplication::processEvents();
        // Asking the modal list again sends a fresh notice to each window.
        modal.hide();
        modal.show();
        QCoreApplication::processEvents();
        EXPECT_FALSE(watch.blocked);
        ASSERT_NE(help->windowHandle(), nullptr);
        EXPECT_EQ(help->windowHandle()->transientParent(), modal.windowHandle());
        EXPECT_EQ(help->currentPage(), helpFile("topic-191.html"));
        help->removeEventFilter(&watch);
        modal.hide();
        delete help;
    }
}

// The help belongs to the window that asked for it, and to no window opened
// over that one: a window over the main window that shows its help stands for
// it (no owner of its own, so that the window manager keeps its help in front
// of it); a dialog opened over it leaves the help with it, to stand over the
// help, and does not block the help (the help counts as the dialog's own for
// the modality, shown or closed, and gone); a window nested in it takes the
// help when it asks, and gives it back when it closes; once the last closes
// the help is a window of its own.
TEST_F(Help, TheHelpBelongsToTheWindowThatAskedAndToNoDialogOverIt) {
    QWidget mainWindow;
    mainWindow.show();
    QDialog form(&mainWindow);
    form.setWindowModality(Qt::ApplicationModal);
    form.winId();
    ASSERT_EQ(form.windowHandle()->transientParent(), mainWindow.windowHandle());
    standForOwnHelp(form);
    form.show();
    EXPECT_EQ(form.windowHandle()->transientParent(), nullptr);

    ShowHelpSecondary(1, 191);
    HelpWindow* help = findHelpWindow("Second");
    ASSERT_NE(help, nullptr);
    // The window it stands over on the desktop, and the one it counts as the
    // own of for the modality.
    const auto owner = [&] { return help->owner.data(); };
    const auto countsAs = [&] { return help->windowHandle() ? help->windowHandle()->transientParent() : nullptr; };
    EXPECT_EQ(owner(), &form);
    EXPECT_EQ(countsAs(), form.windowHandle());
    BlockWatch watch;
    help->installEventFilter(&watch);

    // A dialog over the form, and the focus moving to it and back; then one
    // that goes while it is up.
    QDialog dialog(&form);
    dialog.setWindowModality(Qt::ApplicationModal);
    dialog.show();
    QApplication::setActiveWindow(&dialog);
    QApplication::processEvents();
    EXPECT_EQ(owner(), &form) << "a dialog over the form took the help";
    EXPECT_FALSE(watch.blocked) << "the dialog over the form blocks the help";
    EXPECT_EQ(countsAs(), dialog.windowHandle());
    dialog.hide();
    QApplication::setActiveWindow(&form);
    QApplication::processEvents();
    EXPECT_EQ(owner(), &form);
    EXPECT_EQ(countsAs(), form.windowHandle());
    EXPECT_FALSE(watch.blocked);
    {
        QDialog gone(&form);
        gone.setWindowModality(Qt::ApplicationModal);
        gone.show();
        QApplication::setActiveWindow(&gone);
        QApplication::processEvents();
        EXPECT_FALSE(watch.blocked) << "the dialog over the form blocks the help";
    }
    QApplication::setActiveWindow(&form);
    QApplication::processEvents();
    EXPECT_EQ(countsAs(), form.windowHandle()) << "the help stayed with a dialog that is gone";
    EXPECT_FALSE(watch.blocked) << "the form blocks its help once the dialog over it is gone";
    help->removeEventFilter(&watch);

    // A window nested in the form asks for its own topic.
    QDialog nested(&form);
    nested.setWindowModality(Qt::ApplicationModal);
    standForOwnHelp(nested);
    nested.show();
    QApplication::setActiveWindow(&nested);
    ShowHelpSecondary(1, 190);
    EXPECT_EQ(owner(), &nested);
    EXPECT_EQ(help->currentPage(), helpFile("topic-190.html"));
    nested.hide();
    QApplication::processEvents();
    EXPECT_EQ(owner(), &form) << "the help did not go back to the form";
    form.hide();
    QApplication::processEvents();
    EXPECT_EQ(owner(), nullptr);
    EXPECT_EQ(countsAs(), nullptr);
    EXPECT_TRUE(help->isVisible());
}

// A help left up when the window that asked closes is placed afresh for the
// next window that asks, beside that one.
TEST_F(Help, AHelpLeftUpIsPlacedForTheNextWindowThatAsks) {
    QScreen* screen = QGuiApplication::primaryScreen();
    ASSERT_NE(screen, nullptr);
    const QRect avail = screen->availableGeometry();
    const QSize size(avail.width() / 4, avail.height() / 2);
    QDialog first;
    first.setGeometry(QRect(avail.topLeft() + QPoint(0, 40), size));
    first.setModal(true);
    first.show();
    QApplication::processEvents();
    ShowHelpSecondary(1, 191);
    HelpWindow* help = findHelpWindow("Second");
    ASSERT_NE(help, nullptr);
    EXPECT_GE(help->frameGeometry().left(), first.frameGeometry().right());
    first.hide();
    QApplication::processEvents();
    ASSERT_TRUE(help->isVisible());

    // The next window stands where the help was left.
    QDialog next;
    next.setGeometry(QRect(help->geometry().topLeft(), size));
    next.setModal(true);
    next.show();
    QApplication::processEvents();
    ShowHelpSecondary(1, 190);
    EXPECT_FALSE(help->frameGeometry().intersects(next.frameGeometry()))
        << "the help stayed where it was left, over the next window";
}

// A window that shows another of its pages has its help placed again for
// what that page shows: the help beside the boxes of the first page stands
// clear of those of the second, which fill the place it had.
TEST_F(Help, TheHelpIsPlacedAgainForThePageTheWindowShows) {
    QScreen* screen = QGuiApplication::primaryScreen();
    ASSERT_NE(screen, nullptr);
    const QRect avail = screen->availableGeometry();
    QDialog asker;
    asker.setGeometry(avail.adjusted(8, 40, -8, -8));   // no room beside it
    auto* tabs = new ctlTabCombo(&asker);
    tabs->setGeometry(0, 0, asker.width(), 24);
    tabs->setParentForm(&asker);
    // Each page's boxes in one half of the window, the first page's on the left.
    std::vector<QLineEdit*> boxes[2];
    for (int page = 0; page < 2; ++page) {
        auto* p = new QWidget(&asker);
        p->setObjectName(QStringLiteral("picPage%1").arg(page));
        p->setGeometry(0, 30, asker.width(), asker.height() - 70);
        const int left = page == 0 ? 10 : asker.width() / 2;
        for (int y = 10; y + 24 < p->height(); y += 30)
            for (int x = left; x + 100 < left + asker.width() / 2 - 10; x += 110) {
                boxes[page].push_back(new QLineEdit(p));
                boxes[page].back()->setGeometry(x, y, 100, 24);
            }
        tabs->AddItem(QStringLiteral("Page %1").arg(page + 1), p->objectName());
        p->setVisible(page == 0);
    }
    HelpWindow* help = helpOverModal(asker);
    ASSERT_NE(help, nullptr);
    const auto covered = [&](int page) {
        int n = 0;
        for (const QLineEdit* b : boxes[page])
            n += help->frameGeometry().intersects(QRect(b->mapToGlobal(QPoint(0, 0)), b->size()));
        return n;
    };
    EXPECT_EQ(covered(0), 0) << "the help covers boxes of the first page";
    ASSERT_GT(covered(1), 0) << "the test's second page leaves the help where it stands";
    asker.findChild<QWidget*>("picPage0")->hide();
    asker.findChild<QWidget*>("picPage1")->show();
    QApplication::processEvents();
    QApplication::processEvents();
    EXPECT_EQ(covered(1), 0) << "the help covers boxes of the second page";
}

// Every help topic the program's windows call has its page, and a page of its
// own: the topic numbers of the form declarations (helpTopics = {...}, a
// declaration helper's last argument) and of direct calls by number, and the
// keywords of calls by keyword, as the source names them. No topic number
// serves two windows, and each page is one page under one title.
TEST(HelpPages, EveryTopicAndKeywordTheCodeCallsHasItsOwnPage) {
    const QDir help(pd::test::sourceDir() + "/help");
    const QRegularExpression topicList(R"(helpTopics\s*=\s*\{([^}]*)\})");
    const QRegularExpression topicCall(R"(ShowHelpSecondary\s*\(\s*1\s*,\s*(\d+)\s*\))");
    const QRegularExpression declCall(R"(\w+Decl\s*\([^;{}]*?,\s*(\d+)\s*\)\s*;)");
    const QRegularExpression keywordCall(R"re(ShowHelpKeyword\s*\(\s*1\s*,\s*QStringLiteral\("([^"]+)"\))re");
    const QRegularExpression number(R"(\d+)");
    QMap<int, QSet<QString>> topics;   // the source files that call each topic
    QSet<QString> keywords;
    const QDir src(pd::test::sourceDir() + "/src");
    QDirIterator it(src.path(), {"*.cpp", "*.h"}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        QFile f(it.next());
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        const QString file = src.relativeFilePath(f.fileName());
        const QString code = QString::fromUtf8(f.readAll());
        for (auto m = topicList.globalMatch(code); m.hasNext();)
            for (auto n = number.globalMatch(m.next().captured(1)); n.hasNext();)
                topics[n.next().captured(0).toInt()] << file;
        for (auto m = topicCall.globalMatch(code); m.hasNext();) topics[m.next().captured(1).toInt()] << file;
        for (auto m = declCall.globalMatch(code); m.hasNext();) topics[m.next().captured(1).toInt()] << file;
        for (auto m = keywordCall.globalMatch(code); m.hasNext();) keywords << m.next().captured(1);
    }
    // The walk finds what the district attendance form, the miscellaneous
    // funds window and the main window call.
    ASSERT_TRUE(topics.contains(43) && topics.contains(97) && topics.contains(66));
    ASSERT_TRUE(keywords.contains("Main Window"));

    for (auto t = topics.cbegin(); t != topics.cend(); ++t) {
        const QString page = help.filePath(QStringLiteral("topic-%1.html").arg(t.key()));
        EXPECT_TRUE(QFileInfo::exists(page)) << "help topic " << t.key() << " has no page";
        QStringList callers = t.value().values();
        callers.sort();
        EXPECT_EQ(callers.size(), 1) << "help topic " << t.key() << " serves the windows of "
                                     << callers.join(", ").toStdString();
    }
    static const QRegularExpression heading(R"(<h1[\s>])", QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression title(R"(<title>[^<]+</title>)", QRegularExpression::CaseInsensitiveOption);
    for (const QString& name : help.entryList({"topic-*.html"}, QDir::Files)) {
        QFile f(help.filePath(name));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        const QString html = QString::fromUtf8(f.readAll());
        EXPECT_EQ(html.count(heading), 1) << name.toStdString() << " is not one page under one heading";
        EXPECT_TRUE(title.match(html).hasMatch()) << name.toStdString() << " has no title";
    }

    // A keyword finds its page the way the help viewer looks for it.
    QStringList pageKeywords;
    const QRegularExpression meta(R"re(<meta\s+name="keywords"\s+content="([^"]*)")re");
    for (const QString& page : help.entryList({"*.html"}, QDir::Files)) {
        QFile f(help.filePath(page));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        for (auto m = meta.globalMatch(QString::fromUtf8(f.readAll())); m.hasNext();)
            for (const QString& k : m.next().captured(1).split(';')) pageKeywords << k.trimmed().toLower();
    }
    for (const QString& keyword : std::as_const(keywords))
        EXPECT_TRUE(pageKeywords.contains(keyword.toLower())) << "help keyword " << keyword.toStdString() << " has no page";
}

// A help window opens beside the window that asked, on its screen: to its
// right, else to its left, else at the screen's edge ending above the asking
// window's buttons.
TEST_F(Help, HelpOpensBesideTheAskingWindowNotOverItsButtons) {
    QScreen* screen = QGuiApplication::primaryScreen();
    ASSERT_NE(screen, nullptr);
    const QRect avail = screen->availableGeometry();
    struct Case {
        const char* name;
        QRect asker;   // relative to the screen's free area
        const char* side;
    };
    const int w = avail.width(), h = avail.height();
    const Case cases[] = {
        {"room on the right", QRect(0, 40, w / 4, h / 2), "right"},
        {"room on the left", QRect(w - w / 4, 40, w / 4, h / 2), "left"},
        {"no room beside it", QRect(w / 16, 20, w - w / 8, h - 40), "edge"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QDialog asker;
        asker.setGeometry(c.asker.translated(avail.topLeft()));
        QPushButton* close = nullptr;
        HelpWindow* help = helpOverModal(asker, &close);
        ASSERT_NE(help, nullptr);
        const QRect placed = help->frameGeometry();
        EXPECT_TRUE(avail.contains(placed)) << "off its screen";
        const QRect a = asker.frameGeometry();
        if (QLatin1String(c.side) == QLatin1String("right")) { EXPECT_GE(placed.left(), a.right()); }
        if (QLatin1String(c.side) == QLatin1String("left")) { EXPECT_LE(placed.right(), a.left()); }
        const QRect button(close->mapToGlobal(QPoint(0, 0)), close->size());
        EXPECT_FALSE(placed.intersects(button)) << "over the asking window's Close button";
        delete help;
    }
}

// The window system frames a help window only once it shows it: a help window
// placed before that is placed with the frame the asking window has, so that
// its title bar is on the screen too, and the frame's whole size fits there.
TEST_F(Help, AHelpWindowNotYetShownIsPlacedWithItsFrameOnTheScreen) {
    QScreen* screen = QGuiApplication::primaryScreen();
    ASSERT_NE(screen, nullptr);
    const QRect avail = screen->availableGeometry();
    QDialog asker;
    asker.setGeometry(QRect(avail.topLeft() + QPoint(0, 40), QSize(avail.width() / 4, avail.height() / 2)));
    asker.show();
    QApplication::processEvents();
    const QMargins frame(asker.geometry().left() - asker.frameGeometry().left(),
                         asker.geometry().top() - asker.frameGeometry().top(),
                         asker.frameGeometry().right() - asker.geometry().right(),
                         asker.frameGeometry().bottom() - asker.geometry().bottom());
    ASSERT_GT(frame.top(), 0) << "the platform draws no frame to place";

    HelpWindow help("Second");
    help.resize(avail.width() / 2, avail.height() * 2);   // taller than the screen
    ASSERT_FALSE(help.isVisible());
    EXPECT_EQ(helpFrameMargins(help, asker), frame);
    placeHelpBeside(help, asker);
    const QRect framed = help.geometry().marginsAdded(frame);
    EXPECT_TRUE(avail.contains(framed)) << "the frame reaches off the screen: " << framed.top() << " " << framed.bottom();
    EXPECT_GE(help.geometry().top(), avail.top() + frame.top()) << "the title bar is above the screen";
}

// Where no room is left beside the asking window, the help goes over it
// beside the boxes it describes (narrowed, but readable, under the window's
// title bar and menu), else below or above them, never over the window's
// buttons; else beside the window still, narrowed further; and only else
// over the boxes at the screen's edge, above the asking window's buttons.
TEST(HelpPlace, BesideTheBoxesWhereTheScreenAllows) {
    const QRect avail(0, 0, 1024, 738);   // a 1024x768 screen less a panel
    const QSize help(520, 440);
    const struct {
        const char* name;
        QRect asker, boxes;
        const char* where;   // "beside" (the window), "right", "left", "below", "above" (of the boxes), "edge"
        QRect face = QRect();   // the boxes with their captions and tabs (none: the boxes)
    } cases[] = {
        {"room right of the window", QRect(0, 0, 480, 500), QRect(10, 40, 400, 400), "right"},
        {"room right of the boxes", QRect(0, 0, 1000, 700), QRect(10, 60, 600, 500), "right"},
        {"room left of the boxes", QRect(24, 0, 1000, 700), QRect(450, 60, 560, 500), "left"},
        {"room below the boxes, between them and the buttons", QRect(0, 0, 1000, 700), QRect(10, 40, 990, 300), "below"},
        {"room above the boxes", QRect(0, 0, 1000, 738), QRect(10, 420, 990, 280), "above"},
        {"boxes everywhere", QRect(0, 0, 1024, 738), QRect(10, 40, 1000, 660), "edge"},
        {"no boxes, the window filling the screen", QRect(0, 0, 1024, 738), QRect(), "edge"},
        {"no boxes, a window too wide for a readable help beside it", QRect(142, 100, 700, 500), QRect(), "beside"},
        {"no boxes, a window too wide for any help beside it", QRect(80, 100, 864, 500), QRect(), "edge"},
        {"boxes low in a high window", QRect(0, 0, 1024, 738), QRect(10, 300, 1000, 400), "above"},
        {"room right of the window, narrower than the help", QRect(0, 0, 628, 700), QRect(10, 60, 600, 500), "beside"},
        {"room left of the window, narrower than the help", QRect(400, 0, 624, 500), QRect(410, 60, 500, 400), "beside"},
        {"room right of the boxes and their captions, more left of the boxes", QRect(0, 0, 1000, 700),
         QRect(450, 60, 250, 500), "right", QRect(10, 30, 690, 530)},
        {"room only beside the boxes, not their captions", QRect(0, 0, 1000, 700), QRect(10, 60, 600, 500), "right",
         QRect(10, 60, 990, 500)},
        // Below the boxes only over the buttons, and the window lower than
        // the readable height above the screen's foot: narrowed beside it.
        {"room below the boxes only over the buttons", QRect(180, 0, 664, 700), QRect(190, 60, 640, 580), "beside"},
        {"room below the boxes and the buttons", QRect(0, 0, 1000, 480), QRect(10, 40, 990, 360), "below"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const int buttonsTop = c.asker.bottom() - 30;
        const int menuBottom = c.asker.top() + 50;
        // A row of buttons (Save, ..., Close, the record bar) across the window's foot.
        const QRect buttons(c.asker.left() + 10, buttonsTop, c.asker.width() - 20, 24);
        const QRect p = helpFramePlace(avail, {c.asker, c.boxes, buttonsTop, menuBottom, c.face, {buttons}, {}, {}}, help);
        EXPECT_TRUE(avail.contains(p));
        const std::string where = c.where;
        EXPECT_GE(p.width(), std::min(help.width(), where == "beside" ? kHelpNarrowestWidth : kHelpMinimumWidth));
        if (p.intersects(c.asker)) { EXPECT_GT(p.top(), menuBottom) << "over the window's title bar or menu"; }
        if (where == "beside") {
            EXPECT_FALSE(p.intersects(c.asker)) << "over the window";
            continue;
        }
        // Clear of the captions and tabs wherever the screen has room for that.
        const QRect face = c.face.isValid() ? c.face | c.boxes : c.boxes;
        if (std::max(avail.right() - face.right(), face.left() - avail.left()) >= kHelpMinimumWidth + 4) {
            EXPECT_FALSE(p.intersects(face)) << "over the captions or tabs";
        }
        if (where == "edge") {
            EXPECT_LT(p.bottom(), buttonsTop);
            continue;
        }
        EXPECT_FALSE(p.intersects(c.boxes)) << "over the boxes";
        EXPECT_FALSE(p.intersects(buttons)) << "over the buttons";
        EXPECT_GE(p.height(), kHelpMinimumHeight);
        if (where == "right") { EXPECT_GT(p.left(), c.boxes.right()); }
        if (where == "left") { EXPECT_LT(p.right(), c.boxes.left()); }
        if (where == "below") { EXPECT_GT(p.top(), c.boxes.bottom()); }
        if (where == "above") { EXPECT_LT(p.bottom(), c.boxes.top()); }
    }
}

// Where the area of the boxes (with their captions and tabs) leaves no room,
// the help goes where it meets none of them one by one: between two columns
// of boxes, under a strip of tabs across the window beside the boxes; and
// where nothing leaves room for a readable help, lower than readable, clear
// of every box and button, over the part of the screen the window leaves free.
TEST(HelpPlace, ClearOfEachBoxWhereTheirAreaLeavesNoRoom) {
    const QRect avail(0, 0, 1024, 738);
    const QSize help(520, 440);
    // Rows of boxes (100x30, 20 apart) across the columns from left to right.
    const auto grid = [](int left, int right, int top, int bottom) {
        std::vector<QRect> boxes;
        for (int y = top; y + 30 <= bottom; y += 50)
            for (int x = left; x + 100 <= right; x += 120) boxes.emplace_back(x, y, 100, 30);
        return boxes;
    };
    const auto concat = [](std::vector<QRect> a, const std::vector<QRect>& b) {
        a.insert(a.end(), b.begin(), b.end());
        return a;
    };
    const struct {
        const char* name;
        QRect asker;
        std::vector<QRect> boxes, captions;
        QSize least;   // the size the help keeps at least
    } cases[] = {
        {"room between two columns of boxes", QRect(0, 0, 1024, 738), concat(grid(10, 300, 60, 650), grid(700, 1010, 60, 650)),
         {}, QSize(kHelpMinimumWidth, kHelpMinimumHeight)},
        {"room beside the boxes under a strip of tabs across the window", QRect(0, 0, 1000, 700), grid(10, 600, 84, 580),
         {QRect(10, 60, 980, 20), QRect(10, 590, 300, 20)}, QSize(kHelpMinimumWidth, kHelpMinimumHeight)},
        {"boxes all over a window nearly as wide as the screen", QRect(21, 40, 982, 560), grid(31, 993, 100, 540), {},
         QSize(kHelpNarrowestWidth, kHelpLowestHeight)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const int buttonsTop = c.asker.bottom() - 30;
        const int menuBottom = c.asker.top() + 50;
        const QRect buttons(c.asker.left() + 10, buttonsTop, c.asker.width() - 20, 24);
        QRect boxes, face;
        for (const QRect& b : c.boxes) boxes |= b;
        face = boxes;
        for (const QRect& t : c.captions) face |= t;
        const QRect p = helpFramePlace(avail, {c.asker, boxes, buttonsTop, menuBottom, face, {buttons}, c.boxes, c.captions}, help);
        EXPECT_TRUE(avail.contains(p));
        EXPECT_GE(p.width(), c.least.width());
        EXPECT_GE(p.height(), c.least.height());
        if (p.intersects(c.asker)) { EXPECT_GT(p.top(), menuBottom) << "over the window's title bar or menu"; }
        EXPECT_FALSE(p.intersects(buttons)) << "over the buttons";
        for (const QRect& b : c.boxes) EXPECT_FALSE(p.intersects(b)) << "over the box at " << b.x() << "," << b.y();
        for (const QRect& t : c.captions) EXPECT_FALSE(p.intersects(t)) << "over the caption at " << t.x() << "," << t.y();
    }
}

// Escape closes a help window, as it closes a dialog.
TEST_F(Help, EscapeClosesTheHelpWindow) {
    ShowHelpSecondary(1, 191);
    QPointer<HelpWindow> help = findHelpWindow("Second");
    ASSERT_FALSE(help.isNull());
    ASSERT_TRUE(help->isVisible());
    QTest::keyClick(help->browser, Qt::Key_Escape);
    QApplication::processEvents();
    EXPECT_TRUE(help.isNull() || !help->isVisible());
}
