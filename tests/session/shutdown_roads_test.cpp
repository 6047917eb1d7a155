// A road out that comes while another road's end is being carried out (a
// person's File > Exit or close in a turn of the logout's unload, a signal
// at its question) is kept when it is the stronger, and carried out once
// that end has finished; nobody-there is on only where a signal came.

#include "platform/ui/MsgBox.h"
#include "session/ShutdownSignals.h"

#include <QApplication>
#include <QGuiApplication>
#include <QWidget>

#include <gtest/gtest.h>

#include <vector>

using namespace pd;

namespace {

const char* nameOf(SessionEnd road) {
    switch (road) {
    case SessionEnd::Logout: return "logout";
    case SessionEnd::Exit: return "exit";
    case SessionEnd::WindowClose: return "close";
    case SessionEnd::Signal: return "signal";
    }
    return "?";
}

}  // namespace

TEST(ShutdownRoads, AStrongerRoadThatComesWhileAnEndIsCarriedOutIsCarriedOutAfterIt) {
    // The windows the kept road closes are this test's own; the test's
    // process goes on.
    const bool quits = QGuiApplication::quitOnLastWindowClosed();
    QGuiApplication::setQuitOnLastWindowClosed(false);
    const SessionEnd roads[] = {SessionEnd::Logout, SessionEnd::Exit, SessionEnd::WindowClose, SessionEnd::Signal};
    for (const SessionEnd first : roads) {
        for (const SessionEnd then : roads) {
            SCOPED_TRACE(std::string(nameOf(first)) + ", then " + nameOf(then));
            QWidget main;     // the window whose unload ends the session
            QWidget logon;    // what a logout shows again
            main.show();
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

            const bool stronger = static_cast<int>(then) > static_cast<int>(first);
            ASSERT_FALSE(carriedOut.empty());
            EXPECT_EQ(carriedOut.size(), 1u) << "the main window's unload ran twice";
            // The kept road ends the program from where the end left it: every
            // window closed, the logon a logout showed among them.
            EXPECT_EQ(logon.isVisible(), first == SessionEnd::Logout && !stronger)
                << "a logout's logon outlived a stronger road that came during it";
            const bool signal = first == SessionEnd::Signal || then == SessionEnd::Signal;
            EXPECT_EQ(unattendedInTheEnd, signal);
            EXPECT_EQ(ui::unattended(), signal);
            EXPECT_FALSE(shutdownPending());
            clearShutdown();
        }
    }
    QGuiApplication::setQuitOnLastWindowClosed(quits);
}
