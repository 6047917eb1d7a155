// Events run in the middle of work only as counted loops: the work's own
// turns (doEvents) and the boxes that wait for an answer. The watch sees,
// from the event dispatcher, every other way of running them.
#include "EventLoopWatch.h"

#include "foundation/ErrHandler.h"
#include "foundation/Utilities.h"
#include "foundation/frmMessageBox.h"
#include "platform/ui/EventLoops.h"
#include "platform/ui/InputBlock.h"
#include "platform/ui/MsgBox.h"
#include "platform/runtime/AbandonedWork.h"

#include <QApplication>
#include <QDialog>
#include <QEventLoop>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <QWidget>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <stdexcept>
#include <thread>

using namespace pd;

namespace {

// Presses the first button of the box that is up once the loop runs.
void answerTheNextBox() {
    QTimer::singleShot(0, [] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) box->buttons().front()->click();
        if (auto* w = qobject_cast<frmMessageBox*>(QApplication::activeModalWidget())) w->cmdAction[1]->click();
    });
}

// A deadline of its own for a window's loop: a loop that is not left ends
// here (the window rejected), and hit says so.
struct LoopDeadline {
    explicit LoopDeadline(QDialog& dialog) {
        timer.setSingleShot(true);
        QObject::connect(&timer, &QTimer::timeout, &dialog, [this, &dialog] {
            hit = true;
            dialog.reject();
        });
        timer.start(10000);
    }
    bool hit = false;
    QTimer timer;
};

}  // namespace

TEST(EventLoopsInWork, EveryLoopThatRunsEventsInWorkIsCountedOrSeen) {
    struct Road {
        const char* what;
        std::function<void()> run;
        bool counted;
    };
    const Road roads[] = {
        {"a QEventLoop's processEvents", [] { QEventLoop loop; loop.processEvents(); }, false},
        {"QCoreApplication::processEvents", [] { QCoreApplication::processEvents(); }, false},
        {"a QEventLoop's exec",
         [] {
             QEventLoop loop;
             QTimer::singleShot(0, &loop, &QEventLoop::quit);
             loop.exec();
         },
         false},
        {"a dialog's exec",
         [] {
             QDialog d;
             QTimer::singleShot(0, &d, &QDialog::accept);
             d.exec();
         },
         false},
        {"a message box of its own",
         [] {
             QMessageBox box(QMessageBox::Question, "t", "Go on?", QMessageBox::Yes | QMessageBox::No);
             answerTheNextBox();
             box.exec();
         },
         false},
        {"the pause after a write", [] { Time_Process(); }, true},
        {"doEvents", [] { doEvents(); }, true},
        {"a box of msgBox, on screen",
         [] {
             ui::MsgBoxScript::setOnScreen(true);
             answerTheNextBox();
             ui::msgBox("Go on?", ui::mb::YesNo | ui::mb::AbandonNo);
             ui::MsgBoxScript::setOnScreen(false);
         },
         true},
        {"an uncounted loop nested in a counted one",
         [] {
             QTimer::singleShot(0, [] { QEventLoop loop; loop.processEvents(); });
             doEvents();
         },
         true},
    };
    QWidget window;
    for (const Road& r : roads) {
        SCOPED_TRACE(r.what);
        // Outside work every loop may run.
        {
            test::EventLoopWatch watch;
            r.run();
            EXPECT_EQ(watch.uncounted(), 0);
        }
        test::EventLoopWatch watch;
        {
            const ui::InputBlock busy(&window);   // the work of a menu command
            EXPECT_TRUE(ui::workUnderWay());
            QTimer::singleShot(0, [] {});         // an event waiting to run
            r.run();
        }
        if (r.counted)
            EXPECT_EQ(watch.uncounted(), 0);
        else
            EXPECT_GT(watch.uncounted(), 0) << "a loop in work ran unseen";
    }
    EXPECT_FALSE(ui::workUnderWay());
}

// The runs of events the watch must find, each planted whole, beside the
// runs it must let be: work begun in an event of a counted loop (the work's
// own turn, a box waiting for its answer) that runs events its own way; a
// run after a counted loop ended, the work going on; work nested two deep;
// against the work's own turn inside a box shown in work, and work that
// began and ended in an event of a counted loop before events ran.
TEST(EventLoopsInWork, TheWatchFindsEachRunOfEventsOutsideTheRule) {
    const auto runEvents = [] {
        QEventLoop loop;
        loop.processEvents();
    };
    struct Plant {
        const char* what;
        std::function<void()> run;
        bool seen;   // the watch must find it
    };
    const Plant plants[] = {
        {"work begun in an event of the work's own turn runs events",
         [&] {
             QTimer::singleShot(0, [&] {
                 const ui::WorkUnderWay command;
                 runEvents();
             });
             doEvents();
         },
         true},
        {"work begun in an event while a box waits for its answer runs events",
         [&] {
             ui::MsgBoxScript::setOnScreen(true);
             QTimer::singleShot(0, [&] {
                 {
                     const ui::WorkUnderWay command;
                     runEvents();
                 }
                 answerTheNextBox();
             });
             ui::msgBox("Go on?", ui::mb::YesNo | ui::mb::AbandonNo);
             ui::MsgBoxScript::setOnScreen(false);
         },
         true},
        {"events run after the work's own turn ended, the work going on",
         [&] {
             const ui::WorkUnderWay work;
             doEvents();
             QTimer::singleShot(0, [] {});
             runEvents();
         },
         true},
        {"events run in work nested two deep",
         [&] {
             const ui::WorkUnderWay outer;
             const ui::WorkUnderWay inner;
             QTimer::singleShot(0, [] {});
             runEvents();
         },
         true},
        {"the work's own turn in an event of a box shown in work",
         [&] {
             const ui::WorkUnderWay work;
             ui::MsgBoxScript::setOnScreen(true);
             QTimer::singleShot(0, [] {
                 doEvents();
                 answerTheNextBox();
             });
             ui::msgBox("Go on?", ui::mb::YesNo | ui::mb::AbandonNo);
             ui::MsgBoxScript::setOnScreen(false);
         },
         false},
        {"work begun and ended in an event of the work's own turn, then events",
         [&] {
             const ui::WorkUnderWay work;
             QTimer::singleShot(0, [&] {
                 { const ui::WorkUnderWay command; }
                 runEvents();
             });
             doEvents();
         },
         false},
    };
    for (const Plant& p : plants) {
        SCOPED_TRACE(p.what);
        int deepest = -1;
        test::EventLoopWatch watch([&](int level) { deepest = std::max(deepest, level); });
        p.run();
        if (p.seen)
            EXPECT_GT(watch.uncounted(), 0) << "a run of events outside the rule went unseen";
        else
            EXPECT_EQ(watch.uncounted(), 0) << "a run the rule allows was seen, at loop level " << deepest;
        EXPECT_FALSE(ui::workUnderWay());
    }
}

// A window waits for a person unless work began after it was shown: the
// window an import runs in stays while it imports, minimised and restored
// or not; a box or dialog shown in the work, and the window once its work
// has ended, are let go.
TEST(EventLoopsInWork, AWindowWaitsForAPersonUnlessWorkBeganInIt) {
    ui::watchShownWindows();
    QWidget window;
    EXPECT_FALSE(ui::waitsForAPerson(&window)) << "not shown";
    EXPECT_FALSE(ui::waitsForAPerson(nullptr));
    window.show();
    EXPECT_TRUE(ui::waitsForAPerson(&window));
    {
        const ui::WorkUnderWay work;   // begun in the window
        EXPECT_FALSE(ui::waitsForAPerson(&window));
        // Minimised and restored by the window manager meanwhile: the same
        // window its work runs in still.
        window.setWindowState(Qt::WindowMinimized);
        window.setWindowState(Qt::WindowNoState);
        ASSERT_TRUE(window.isVisible());
        EXPECT_FALSE(ui::waitsForAPerson(&window)) << "a restore counted as a new show";
        QDialog asked(&window);
        asked.show();
        EXPECT_TRUE(ui::waitsForAPerson(&asked));
        {
            const ui::WorkUnderWay inner;   // begun in the dialog
            EXPECT_FALSE(ui::waitsForAPerson(&asked));
        }
        EXPECT_TRUE(ui::waitsForAPerson(&asked));
    }
    EXPECT_TRUE(ui::waitsForAPerson(&window));
}

// An exception that an event's handler throws in a modal window's loop,
// where no procedure runs, does not cross Qt's loop: the loop ends by its
// exit, the window is hidden and can go, and execWaiting throws the
// exception again once the loop has returned. An abandon goes on to the
// procedure around the window, which it ends, not counted as missed.
TEST(EventLoopsInWork, AnExceptionThrownInAModalWindowsLoopLeavesTheLoopByItsExit) {
    struct Case {
        const char* name;
        std::function<void()> thrower;
        bool abandon;
    };
    const Case cases[] = {
        {"an abandon", [] { throw AbandonedWork(); }, true},
        {"another failure", [] { throw std::runtime_error("failed in the loop"); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto* dialog = new QDialog;
        LoopDeadline deadline(*dialog);
        QTimer::singleShot(0, dialog, c.thrower);   // an event of the window's loop
        const int missed = missedAbandons();
        bool wentOn = false;
        if (c.abandon) {
            EXPECT_FALSE(guarded(QStringLiteral("modTest"), QStringLiteral("Run"), [&] {
                ui::execWaiting(*dialog);
                wentOn = true;
            }));
            EXPECT_FALSE(abandonUnderWay()) << "the abandon outlived the procedure around the window";
            EXPECT_EQ(missedAbandons(), missed);
        } else {
            EXPECT_THROW(
                {
                    ui::execWaiting(*dialog);
                    wentOn = true;
                },
                std::runtime_error);
        }
        EXPECT_FALSE(wentOn) << "the work went on past the window as if nothing was thrown";
        EXPECT_FALSE(deadline.hit) << "the window's loop was not left";
        ASSERT_FALSE(dialog->isVisible()) << "the window stays shown";
        EXPECT_NE(QApplication::activeModalWidget(), dialog);
        // A loop left by its exit leaves the window as any closed one: it
        // runs again (Qt's loop, crossed by the exception, would still be
        // the window's and refuse the new one).
        deadline.timer.stop();
        QTimer::singleShot(0, dialog, [dialog] { dialog->accept(); });
        EXPECT_EQ(ui::execWaiting(*dialog), QDialog::Accepted) << "the window does not run again";
        delete dialog;
    }
}

namespace {

// An object whose handler of the user event throws.
class ThrowingObject : public QObject {
public:
    bool event(QEvent* e) override {
        if (e->type() == QEvent::User) throw std::runtime_error("thrown by the event sent");
        return QObject::event(e);
    }
};

}  // namespace

// An exception thrown by an event that a handler in the window's loop sends
// itself (not the loop) goes back to that handler, as anywhere else: its own
// catch has it, and the window's loop goes on to the handler's close.
TEST(EventLoopsInWork, AnExceptionOfAnEventAHandlerSendsGoesBackToThatHandler) {
    QDialog dialog;
    ThrowingObject thrower;
    bool caught = false, wentOn = false;
    const LoopDeadline deadline(dialog);
    QTimer::singleShot(0, &dialog, [&] {
        try {
            QEvent sent(QEvent::User);
            QCoreApplication::sendEvent(&thrower, &sent);
            wentOn = true;
        } catch (const std::runtime_error&) {
            caught = true;
        }
        dialog.accept();
    });
    int result = -1;
    EXPECT_NO_THROW(result = ui::execWaiting(dialog));
    EXPECT_TRUE(caught) << "the handler that sent the event did not catch what it threw";
    EXPECT_FALSE(wentOn) << "the handler went on past the send as if nothing was thrown";
    EXPECT_EQ(result, QDialog::Accepted);
}

// Another thread's events are none of a modal window's loop, even while one
// of them is being handled (it waits here for the window's loop to throw):
// an exception thrown by an event of the window's loop then leaves that loop
// by its exit and is thrown again after it, as ever.
TEST(EventLoopsInWork, AnotherThreadsEventsLeaveAModalWindowsLoopItsOwn) {
    auto* dialog = new QDialog;
    std::mutex mutex;
    std::condition_variable changed;
    bool handling = false, thrown = false;
    // The other thread, started by the window's loop below, runs an event loop
    // of its own (Qt adopts the thread) and holds nothing but that loop. It is a
    // std::thread, not a QThread: a QThread tells its end to wait() under Qt's
    // own lock, out of ThreadSanitizer's sight in the system's Qt, and the
    // deletion after wait() then reads as racing with that end; the join here
    // is one the tool sees.
    std::thread worker;
    const auto runWorker = [&] {
        QEventLoop loop;
        QTimer::singleShot(0, &loop, [&] {
            std::unique_lock<std::mutex> lock(mutex);
            handling = true;
            changed.wait_for(lock, std::chrono::seconds(10), [&] { return thrown; });
            loop.quit();
        });
        loop.exec();
    };
    const auto handlingThere = [&] {
        const std::lock_guard<std::mutex> lock(mutex);
        return handling;
    };
    const LoopDeadline deadline(*dialog);
    // Once the other thread handles its event, an event of the window's loop throws.
    QTimer poll;
    poll.setInterval(1);
    QObject::connect(&poll, &QTimer::timeout, dialog, [&] {
        if (!handlingThere()) return;
        poll.stop();
        throw std::runtime_error("thrown in the window's loop");
    });
    QTimer::singleShot(0, dialog, [&] {
        worker = std::thread(runWorker);
        poll.start();
    });
    EXPECT_THROW(ui::execWaiting(*dialog), std::runtime_error);
    {
        const std::lock_guard<std::mutex> lock(mutex);
        thrown = true;
    }
    changed.notify_all();
    if (worker.joinable()) worker.join();
    EXPECT_FALSE(deadline.hit) << "the window's loop was not left";
    EXPECT_FALSE(dialog->isVisible()) << "the window stays shown";
    delete dialog;
}
