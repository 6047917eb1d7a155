// The kind of report tsan.supp names, on its own: a counter that two threads
// raise, each under one std::mutex, after the main thread has started a child
// process. Built with the compiler and flags of the ThreadSanitizer build,
//   g++ -std=c++20 -O2 -g -fPIC -fsanitize=thread tests/sanitizers/tsan_child_start.cpp \
//       -o /tmp/tsan_child_start $(pkg-config --cflags --libs Qt6Core)
// "/tmp/tsan_child_start qprocess" starts the child with QProcess (Qt 6.4: as
// vfork does, the child running on the main thread's state until it executes
// /bin/true) and the tool reports the counter as raced; "/tmp/tsan_child_start
// spawn" starts it with posix_spawn and the tool reports nothing. Not built by
// the project: it shows the tool's limit, it tests nothing of the program.
#include <QCoreApplication>
#include <QProcess>
#include <atomic>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <spawn.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

static int counter;

// The worker's turn comes after the main thread's: a relaxed flag orders
// nothing for the tool, the mutex does.
static void raiseTwice() {
    std::mutex lock;
    std::atomic<bool> go{false};
    std::thread worker([&] {
        while (!go.load(std::memory_order_relaxed)) std::this_thread::yield();
        std::lock_guard<std::mutex> hold(lock);
        ++counter;
    });
    {
        std::lock_guard<std::mutex> hold(lock);
        ++counter;
    }
    go.store(true, std::memory_order_relaxed);
    worker.join();
}

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    raiseTwice();   // no report
    if (argc > 1 && std::strcmp(argv[1], "qprocess") == 0) {
        QProcess child;
        child.start(QStringLiteral("/bin/true"), {});
        child.waitForFinished();
    } else {
        pid_t pid = 0;
        char* args[] = {const_cast<char*>("/bin/true"), nullptr};
        if (posix_spawn(&pid, "/bin/true", nullptr, nullptr, args, environ) == 0) waitpid(pid, nullptr, 0);
    }
    raiseTwice();   // a report after QProcess, none after posix_spawn
    std::printf("%d\n", counter);
}
