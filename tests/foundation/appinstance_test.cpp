/*
 * Tests the one-running-copy guard and the search for a window by caption, all inside one process.
 * A second copy is played by a SingleInstance object on the same name. WeAreAlone keeps the name
 * once it gets it, so the tests that call it finish with EndApp to give it back. Lock names and
 * most captions carry a fresh UUID, so that neither other tests nor other programs on the desktop
 * can match them.
 */
#include "foundation/AppInstance.h"

#include "platform/system/SingleInstance.h"
#include "platform/ui/MsgBox.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>
#include <QUuid>
#include <QWidget>
#include <gtest/gtest.h>
#include <memory>
#include <unistd.h>

using namespace pd;

namespace {

QString uniqueText(const char* tag) {
    return QStringLiteral("%1 %2").arg(QLatin1String(tag),
                                       QUuid::createUuid().toString(QUuid::WithoutBraces));
}

// A widget with a parent needs the Qt::Window flag to be a top-level window owned by that parent
// and not an embedded child. The parent would also delete it, so the returned pointer must be
// destroyed before the parent; declaring it after the parent does that.
std::unique_ptr<QWidget> window(const QString& title, bool visible, QWidget* parent = nullptr) {
    auto w = std::make_unique<QWidget>(parent, parent ? Qt::Window : Qt::WindowFlags());
    w->setWindowTitle(title);
    if (visible) w->show();
    return w;
}

template <class Pred>
bool spinUntil(Pred done, int limitMs = 5000) {
    QElapsedTimer t;
    t.start();
    while (!done() && t.elapsed() < limitMs) {
        // Short event loops keep window events and signals flowing on this thread while it waits;
        // a plain sleep would hold back the very change awaited.
        QEventLoop loop;
        QTimer::singleShot(10, &loop, &QEventLoop::quit);
        loop.exec();
    }
    return done();
}

}  // namespace

TEST(AppInstance, LockNameAndProcessId) {
    EXPECT_EQ(lockName(), "Pellucine - Velmora-2.0.5_APPLICATION_MUTEX");
    EXPECT_EQ(GetProcessID(), static_cast<std::int32_t>(::getpid()));
}

TEST(AppInstance, WeAreAloneUntilAnotherCopyHoldsTheName) {
    const QString name = uniqueText("alone");
    ASSERT_TRUE(WeAreAlone(name));
    EXPECT_TRUE(WeAreAlone(name));   // held by this copy already
    pd::sys::SingleInstance other(name);
    EXPECT_FALSE(other.tryAcquire());
    EndApp();
    EXPECT_TRUE(other.tryAcquire());
    EXPECT_FALSE(WeAreAlone(name));   // another holder now
    other.release();
    EXPECT_TRUE(WeAreAlone(name));
    EndApp();
}

TEST(AppInstance, RunningCopyBringsTheWindowWithTheProgramTitleForward) {
    const QString name = uniqueText("front");
    ASSERT_TRUE(WeAreAlone(name));
    auto main = window(ui::programTitle(), true);
    auto other = window(uniqueText("other"), true);
    other->activateWindow();
    // The result is ignored on purpose: this only gives the other window time to come to the
    // front, and the check after the signal is what counts.
    spinUntil([&] { return QApplication::activeWindow() == other.get(); }, 1000);
    main->showMinimized();

    pd::sys::SingleInstance second(name);
    EXPECT_FALSE(second.tryAcquire());
    EXPECT_TRUE(second.signalRunningCopy());
    EXPECT_TRUE(spinUntil([&] { return QApplication::activeWindow() == main.get(); }));
    EXPECT_FALSE(main->isMinimized());
    EndApp();
}

TEST(FindWindowWild, MatchesVisibleTopLevelCaptionsIgnoringCase) {
    const QString title = uniqueText("Attendance Main");
    // Stays alive for the whole test, as does the owned window below, so later hits must pick the
    // third window out of three with equal captions.
    auto hidden = window(title, false);
    EXPECT_EQ(FindWindowWild(title, false), nullptr);

    auto owner = window(uniqueText("owner"), true);
    auto owned = window(title, true, owner.get());   // a window owned by another
    ASSERT_TRUE(owned->isVisible());
    EXPECT_EQ(FindWindowWild(title, false), nullptr);

    auto shown = window(title, true);
    EXPECT_EQ(FindWindowWild(title.toLower(), false), shown.get());
    EXPECT_EQ(FindWindowWild(title.toUpper(), false), shown.get());
    EXPECT_EQ(FindWindowWild(title, true), shown.get());
    EXPECT_EQ(FindWindowWild(title.toLower(), true), nullptr);
    // Like rules, whole caption: wildcards match, a bare prefix does not.
    EXPECT_EQ(FindWindowWild(title.left(10) + "*", false), shown.get());
    EXPECT_EQ(FindWindowWild(title.left(10), false), nullptr);
    EXPECT_EQ(FindWindowWild(title.left(10) + "?*", false), shown.get());
    EXPECT_EQ(FindWindowWild("", false), nullptr);
}

TEST(FindWindowWild, ComparesOnlyTheFirst127Characters) {
    // The unique text is 41 characters long and is padded with x to 127, so "TAIL" lies wholly
    // beyond the compared part.
    const QString head = uniqueText("long").leftJustified(127, u'x');
    ASSERT_EQ(head.size(), 127);
    auto w = window(head + "TAIL", true);
    EXPECT_EQ(FindWindowWild(head, false), w.get());
    EXPECT_EQ(FindWindowWild(head + "TAIL", false), nullptr);
    EXPECT_EQ(FindWindowWild(head + "*", false), w.get());
}

TEST(FindWindowWild, EnumWinProcSkipsHiddenOwnedAndUntitledWindows) {
    auto untitled = window(QString(), true);
    // True means carry on with the next window, which is the answer for a skipped window and for a
    // null pointer.
    EXPECT_TRUE(EnumWinProc(untitled.get(), false));
    EXPECT_TRUE(EnumWinProc(nullptr, false));
}
