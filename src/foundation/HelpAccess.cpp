#include "foundation/HelpAccess.h"

#include "foundation/ErrHandler.h"
#include "foundation/clsGlobalParam.h"
#include "platform/ui/MsgBox.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QMap>
#include <QPointer>
#include <QRegularExpression>
#include <QScreen>
#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>
#include <QWindow>

#include <algorithm>

namespace pd {

namespace {

QMap<QString, QPointer<HelpWindow>>& helpWindows() {
    static QMap<QString, QPointer<HelpWindow>> windows;
    return windows;
}

// The program folder: the one start-up saved in the session context, else the
// folder of the executable.
QString programFolder() {
    if (hasGlobalParam() && !gParam().BasePath.isEmpty()) return gParam().BasePath;
    return QCoreApplication::applicationDirPath();
}

// A child of folder whose name equals name without regard to letter case.
QString childIgnoringCase(const QString& folder, const QString& name) {
    QDir dir(folder);
    if (dir.exists(name)) return dir.filePath(name);
    const QStringList entries = dir.entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
    for (const QString& e : entries)
        if (e.compare(name, Qt::CaseInsensitive) == 0) return dir.filePath(e);
    return dir.filePath(name);
}

HelpWindow* helpWindow(const QString& name) {
    QPointer<HelpWindow>& w = helpWindows()[name];
    if (!w) {
        w = new HelpWindow(name);
        w->setAttribute(Qt::WA_DeleteOnClose);
    }
    return w.data();
}

// A help window opened while a modal window is up (an entry form) belongs to
// that modal window as its transient: the window system keeps it in front of
// the modal window, and the modal window does not block its clicks, scrolling
// or closing. With no modal window it stands alone beside the program.
void attachToModalWindow(HelpWindow* w) {
    QWidget* modal = QApplication::activeModalWidget();
    if (modal == w) return;
    w->winId();   // the window handle exists from here on
    QWindow* handle = w->windowHandle();
    if (!handle) return;
    QWindow* owner = modal ? modal->window()->windowHandle() : nullptr;
    if (handle->transientParent() == owner) return;
    const bool shown = w->isVisible();
    // The window system reads the owner when the window is mapped.
    if (shown) w->hide();
    handle->setTransientParent(owner);
    if (shown) w->show();
}

// The window that asked for help: the modal window up (an entry form), else
// the active window.
QWidget* askingWindow(const HelpWindow* help) {
    QWidget* asker = QApplication::activeModalWidget();
    if (!asker || asker == help) asker = QApplication::activeWindow();
    return asker && asker != help ? asker->window() : nullptr;
}

// The top of the asking window's lowest row of buttons (its record bar, Close,
// OK), in screen coordinates; its bottom when it has none in its lower half.
int buttonsTop(const QWidget& asker) {
    const QRect a = asker.frameGeometry();
    int top = a.bottom();
    for (const QAbstractButton* b : asker.findChildren<QAbstractButton*>()) {
        if (!b->isVisible() || b->window() != &asker) continue;
        const QRect r(b->mapToGlobal(QPoint(0, 0)), b->size());
        if (r.top() > a.top() + a.height() / 2) top = std::min(top, r.top());
    }
    return top;
}

}  // namespace

void placeHelpBeside(QWidget& help, const QWidget& asker) {
    QScreen* screen = asker.screen();
    if (!screen) return;
    const QRect avail = screen->availableGeometry();
    const QRect a = asker.frameGeometry();
    // The frame the window system adds around the help window.
    const QSize frame = help.frameGeometry().size() - help.geometry().size();
    QSize size = help.size() + frame;
    size = size.boundedTo(avail.size());
    const int top = std::clamp(a.top(), avail.top(), std::max(avail.top(), avail.bottom() + 1 - size.height()));
    const int rightRoom = avail.right() - a.right();
    const int leftRoom = a.left() - avail.left();
    QRect place;
    if (rightRoom >= size.width()) {
        place = QRect(QPoint(a.right() + 1, top), size);
    } else if (leftRoom >= size.width()) {
        place = QRect(QPoint(a.left() - size.width(), top), size);
    } else {
        // No room beside it: at the screen's edge on the side with more room,
        // ending above the asking window's buttons.
        const int x = rightRoom >= leftRoom ? avail.right() + 1 - size.width() : avail.left();
        const int bottom = std::max(avail.top() + 200, buttonsTop(asker) - 4);
        place = QRect(QPoint(x, avail.top()), QSize(size.width(), std::min(size.height(), bottom - avail.top())));
    }
    help.resize(place.size() - frame);
    help.move(place.topLeft());
}

namespace {

void bringForward(HelpWindow* w) {
    attachToModalWindow(w);
    // A window opened now goes beside the one that asked; one already up
    // stays where the user left it.
    if (!w->isVisible())
        if (QWidget* asker = askingWindow(w)) placeHelpBeside(*w, *asker);
    w->show();
    w->raise();
    if (!ui::MsgBoxScript::headless()) w->activateWindow();
}

// The keywords a page lists in <meta name="keywords" content="a; b">.
QStringList pageKeywords(const QString& file) {
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly)) return {};
    const QString html = QString::fromUtf8(f.readAll());
    static const QRegularExpression meta(
        QStringLiteral("<meta\\s+name\\s*=\\s*\"keywords\"\\s+content\\s*=\\s*\"([^\"]*)\""),
        QRegularExpression::CaseInsensitiveOption);
    QStringList out;
    auto it = meta.globalMatch(html);
    while (it.hasNext()) {
        for (const QString& k : it.next().captured(1).split(QLatin1Char(';')))
            if (!k.trimmed().isEmpty()) out << k.trimmed();
    }
    return out;
}

}  // namespace

HelpWindow::HelpWindow(const QString& windowName, QWidget* parent)
    : QWidget(parent, Qt::Window), m_name(windowName) {
    setObjectName(windowName.isEmpty() ? QStringLiteral("frmHelp")
                                       : QStringLiteral("frmHelp_") + windowName);
    setWindowTitle(ui::programTitle() + QStringLiteral(" Help"));
    resize(windowName.isEmpty() ? QSize(640, 520) : QSize(520, 440));

    lblNote = new QLabel(this);
    lblNote->setObjectName(QStringLiteral("lblNote"));
    lblNote->setWordWrap(true);
    lblNote->hide();
    browser = new QTextBrowser(this);
    browser->setObjectName(QStringLiteral("browser"));
    browser->setOpenLinks(true);
    browser->setOpenExternalLinks(false);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->addWidget(lblNote);
    layout->addWidget(browser, 1);

    connect(browser, &QTextBrowser::sourceChanged, this, [this] {
        const QString title = browser->documentTitle();
        setWindowTitle(title.isEmpty() ? ui::programTitle() + QStringLiteral(" Help") : title);
    });
}

void HelpWindow::showPage(const QString& file) {
    lblNote->clear();
    lblNote->hide();
    browser->setSource(QUrl::fromLocalFile(QFileInfo(file).absoluteFilePath()));
    m_hasPage = true;
}

void HelpWindow::showProblem(const QString& text, const QString& contentsFile) {
    if (!contentsFile.isEmpty() && QFileInfo::exists(contentsFile)) {
        browser->setSource(QUrl::fromLocalFile(QFileInfo(contentsFile).absoluteFilePath()));
        m_hasPage = true;
    } else {
        browser->clear();
        m_hasPage = false;
    }
    lblNote->setText(text);
    lblNote->show();
}

QString HelpWindow::currentPage() const {
    if (!m_hasPage) return QString();
    const QUrl url = browser->source();
    return url.isLocalFile() ? url.toLocalFile() : QString();
}

HelpWindow* findHelpWindow(const QString& windowName) {
    auto it = helpWindows().find(windowName);
    return it == helpWindows().end() ? nullptr : it->data();
}

bool WinHelp(const QString& path, int command, std::int32_t data, const QString& keyword) {
    QString file = path;
    QString windowName;
    const int gt = path.lastIndexOf(QLatin1Char('>'));
    if (gt >= 0) {
        file = path.left(gt);
        windowName = path.mid(gt + 1);
    }
    HelpWindow* w = helpWindow(windowName);
    bringForward(w);

    const QFileInfo info(file);
    if (file.isEmpty() || !info.isFile()) {
        w->showProblem(QStringLiteral("Cannot find the help file \"%1\".").arg(file));
        return false;
    }
    const QDir folder = info.absoluteDir();

    if (command == HELP_CONTEXT) {
        const QString page = folder.filePath(QStringLiteral("topic-%1.html").arg(data));
        if (!QFileInfo::exists(page)) {
            w->showProblem(QStringLiteral("Help topic %1 does not exist in this help file.").arg(data),
                           info.absoluteFilePath());
            return false;
        }
        w->showPage(page);
        return true;
    }
    if (command == HELP_KEY) {
        // The contents page first, then the topic pages in file-name order.
        QStringList pages{info.absoluteFilePath()};
        for (const QString& name : folder.entryList({QStringLiteral("*.html")}, QDir::Files, QDir::Name)) {
            const QString p = folder.filePath(name);
            if (p != info.absoluteFilePath()) pages << p;
        }
        for (const QString& p : pages) {
            for (const QString& k : pageKeywords(p)) {
                if (k.compare(keyword.trimmed(), Qt::CaseInsensitive) == 0) {
                    w->showPage(p);
                    return true;
                }
            }
        }
        w->showProblem(QStringLiteral("No help topic is found for the keyword \"%1\".").arg(keyword),
                       info.absoluteFilePath());
        return false;
    }
    w->showPage(info.absoluteFilePath());
    return true;
}

QString SetHelpStrings(int helpFileNumber) {
    return guardedValue<QString>(
        QStringLiteral("modWinHelp"), QStringLiteral("SetHelpStrings"),
        [&]() -> QString {
            if (helpFileNumber != 1) return QString();
            return QDir(childIgnoringCase(programFolder(), QStringLiteral("Help")))
                .filePath(QStringLiteral("index.html"));
        },
        QString());
}

void ShowHelpKeyword(int helpFileNumber, const QString& keyword) {
    guarded(QStringLiteral("modWinHelp"), QStringLiteral("ShowHelpKeyword"),
            [&] { WinHelp(SetHelpStrings(helpFileNumber), HELP_KEY, 0, keyword); });
}

void ShowHelpSecondary(int helpFileNumber, std::int32_t topic) {
    guarded(QStringLiteral("modWinHelp"), QStringLiteral("ShowHelpSecondary"), [&] {
        WinHelp(SetHelpStrings(helpFileNumber) + QStringLiteral(">Second"), HELP_CONTEXT, topic);
    });
}

}  // namespace pd
