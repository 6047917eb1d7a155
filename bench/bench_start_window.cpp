// The start bench's yardstick: a minimal Qt Widgets program that shows one
// window and ends as soon as the window has painted (exit code 0).

#include "StartBench.h"

#include <QApplication>
#include <QWidget>

int main(int argc, char** argv) {
    pd::bench::phase("main");
    QApplication app(argc, argv);
    pd::bench::phase("application");
    QWidget window;
    window.setWindowTitle(QStringLiteral("Yardstick"));
    window.resize(400, 300);
    new pd::bench::ExitWhenShown(&window);
    window.show();
    app.exec();
    return 1;   // the window closed without having been shown
}
