// A road out that comes while another road's end is being carried out (a
// person's File > Exit or close in a turn of the logout's unload, a signal
// at its question) is kept when it is the stronger, and carried out once
// that end has finished; nobody-there (boxes answered at once, no wait for a
// database lock) is on only where a signal came.

#include "platform/db/Connection.h"
#include "platform/ui/MsgBox.h"
#include "session/ShutdownSignals.h"

#include <QApplication>
#include <QGuiApplication>
#include <QWidget>

#include <gtest/gtest.h>

#include <vector>

using namespace pd;

namespace {

// The roads out, weakest first, as a person and the system see them: a
// logout leaves the program running, File > Exit ends it, the main window's
// close ends it as Exit does but comes from the window manager, a signal
// ends it with nobody there.
struct Road {
    SessionEnd road;
    const char* name;
    int strength;
};
constexpr Road kRoads[] = {
    {SessionEnd::Logout, "logout", 1},
    {SessionEnd::Exit, "exit", 2},
    {SessionEnd::WindowClose, "close", 3},
    {SessionEnd::Signal, "signal", 4},
};

}  // namespace

TEST(ShutdownRoads, AStrongerRoadThatComesWhileAnEndIsCarriedOutIsCarriedOutAfterIt) {
    // The windows the kept road closes are this test's own; the test's
    // process goes on.
    const bool quits = QGuiApplication::quitOnLastWindowClosed();
    QGuiApplication::setQuitOnLastWindowClosed(false);
    for (const Road& a : kRoads) {
        for (const Road& b : kRoads) {
            SCOPED_TRACE(std::string(a.name) + ", then " + b.name);
            const SessionEnd first = a.road, then = b.road;
            QWidget main;     // the window whose unload ends the session
            QWidget logon;    // what a logout shows again
            QWidget other;    // a window the unload leaves open; a kept road's end closes it
            main.show();
            other.show();
            std::vector<SessionEnd> carriedOut;
            bool unattendedInTheEnd = false;
            setSessionEnder(&main, [&](SessionEnd road) {
                carriedOut.push_back(road);
                if (carriedOut.size() > 1) return;
                // The second road comes in a turn of this end.
                endSession(then);
                unattendedInTheEnd = ui::unattended();
                main.hide();
                if (road == SessionEnd::Logout) logon.show();
            });
            endSession(first);
            setSessionEnder(nullptr, {});

            const bool stronger = b.strength > a.strength;
            ASSERT_FALSE(carriedOut.empty());
            EXPECT_EQ(carriedOut.size(), 1u) << "the main window's unload ran twice";
            // The kept road ends the program from where the end left it: every
            // window closed, the logon a logout showed among them.
            EXPECT_EQ(logon.isVisible(), first == SessionEnd::Logout && !stronger)
                << "a logout's logon outlived a stronger road that came during it";
            EXPECT_EQ(other.isVisible(), !stronger) << (stronger ? "the stronger road was dropped" : "a weaker road was kept");
            const bool signal = first == SessionEnd::Signal || then == SessionEnd::Signal;
            EXPECT_EQ(unattendedInTheEnd, signal);
            EXPECT_EQ(ui::unattended(), signal);
            EXPECT_EQ(db::Connection::busyWaitsGivenUp(), signal) << "waits for a lock outlast nobody-there, or come without it";
            EXPECT_FALSE(shutdownPending());
            clearShutdown();
            EXPECT_FALSE(db::Connection::busyWaitsGivenUp()) << "waits for a lock stay given up after the end";
        }
    }
    QGuiApplication::setQuitOnLastWindowClosed(quits);
}
