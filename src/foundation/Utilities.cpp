#include "foundation/Utilities.h"

#include "foundation/ErrHandler.h"
#include "foundation/clsGlobalParam.h"
#include "platform/ui/EventLoops.h"
#include "platform/ui/MsgBox.h"

#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QPageLayout>
#include <QPalette>
#include <QPrinter>
#include <QWidget>

#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

namespace pd {

namespace {

const QString kSource = QStringLiteral("Utilities");

void setEntryBackground(QWidget* control, const QColor& colour) {
    // The pages set every box again at each resize: a box that already has
    // the colour is left alone (a palette change repolishes and repaints it).
    QPalette pal = control->palette();
    bool same = true;
    for (QPalette::ColorGroup g : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
        same = same && pal.color(g, QPalette::Base) == colour;
    if (same) return;
    for (QPalette::ColorGroup g : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
        pal.setColor(g, QPalette::Base, colour);
    control->setPalette(pal);
}

// Gives access to the focus step Tab itself runs (QWidget::focusNextPrevChild),
// so that the widget's own override (if any) applies exactly as for a Tab key.
struct FocusStep : QWidget {
    using QWidget::focusNextPrevChild;
};

void moveFocusLikeTab() {
    QWidget* w = QApplication::focusWidget();
    if (!w) {
        if (QWidget* win = QApplication::activeWindow()) w = win->focusWidget();
    }
    if (!w) return;
    bool (QWidget::*step)(bool) = &FocusStep::focusNextPrevChild;
    (w->*step)(true);
}

}  // namespace

QColor closedControlBackground() { return QColor(0xC0, 0xC0, 0xC0); }

void DisableControl(QWidget* control) {
    if (!control) return;
    control->setEnabled(false);
    setEntryBackground(control, closedControlBackground());
}

void EnableControl(QWidget* control) {
    if (!control) return;
    control->setEnabled(true);
    setEntryBackground(control, QApplication::palette(control).color(QPalette::Active, QPalette::Base));
}

void MySendKey(int keyAscii) {
    if (keyAscii != 13) return;
    guarded(kSource, QStringLiteral("MySendKey"), [] { moveFocusLikeTab(); });
}

void MySendKeyForm() {
    guarded(kSource, QStringLiteral("MySendKeyForm"), [] { moveFocusLikeTab(); });
}

namespace {
int gDoEventsDepth = 0;
}  // namespace

void doEvents(QEventLoop::ProcessEventsFlags flags) {
    if (!QCoreApplication::instance()) return;
    struct Depth {
        Depth() { ++gDoEventsDepth; }
        ~Depth() { --gDoEventsDepth; }
    } depth;
    const ui::CountedLoop counted;
    QCoreApplication::processEvents(flags);
}

int doEventsDepth() { return gDoEventsDepth; }

void Time_Process() {
    // The pause once waited for the database engine's lazy writes. An SQLite
    // commit is durable when it returns, so nothing is left to wait for, and
    // no event runs here either.
}

void ScreenMouseEnabled(bool enabled) {
    guarded(kSource, QStringLiteral("ScreenMouseEnabled"), [enabled] { ui::setHourglass(!enabled); });
}

bool CharacterAsciiKeyCheck(const QString& text) {
    if (text.isEmpty()) return false;
    for (QChar ch : text) {
        const int code = vb::ansiCode(ch);
        const bool allowed = (code >= 48 && code <= 57) || (code >= 65 && code <= 90) ||
                             (code >= 97 && code <= 122) || code == 32 || code == 8 ||
                             code == 95;
        if (!allowed) return false;
    }
    return true;
}

QString GetCertKeyFormatted(QString& key) {
    const QString trimmed = key.trimmed();
    if (trimmed.isEmpty()) return key;
    const qsizetype n = 8 - trimmed.size();
    if (n > 0) key.prepend(QString(n, QLatin1Char('0')));
    return key;
}

bool bIsNumberOfDaysCorrect(std::int16_t year, std::int16_t days, std::int16_t /*period*/) {
    if (days < 1) return false;
    const int limit = vb::dateDiffDays(vb::dateSerial(year, 7, 1), vb::dateSerial(year + 1, 6, 30)) + 1;
    return days <= limit;
}

Variant Nz(const Variant& value) {
    if (value.isNull()) return Variant(static_cast<std::int16_t>(0));
    return value;
}

Variant Nz(const Variant& value, const Variant& replacement) {
    return value.isNull() ? replacement : value;
}

QString QuoteSql(const QString& text) {
    QString out = text;
    out.replace(QLatin1Char('\''), QStringLiteral("''"));
    return out;
}

bool SetPrinterOrientation(QPrinter* printer, int orientation) {
    if (!printer) return false;
    if (orientation != 1 && orientation != 2) return false;
    return printer->setPageOrientation(orientation == 2 ? QPageLayout::Landscape
                                                        : QPageLayout::Portrait);
}

QString PadRight(const QString& text, std::int32_t width) {
    if (text.size() >= width) return text;
    return text + QString(width - text.size(), QLatin1Char(' '));
}

void ConvertTextCase(QLineEdit* box, std::int32_t mode) {
    if (!box) throw VbError(err::ObjectRequired, standardErrorText(err::ObjectRequired));
    const QString text = box->text();
    QString converted;
    switch (mode) {
    case 1:
        converted = text.toUpper();
        break;
    case 2:
        converted = text.toLower();
        break;
    case 3: {
        converted = text.toLower();
        bool wordStart = true;
        for (qsizetype i = 0; i < converted.size(); ++i) {
            const QChar ch = converted.at(i);
            if (ch.isSpace() || ch.isNull()) {
                wordStart = true;
            } else {
                if (wordStart) converted[i] = ch.toUpper();
                wordStart = false;
            }
        }
        break;
    }
    default:
        throw VbError(err::InvalidProcedureCall, standardErrorText(err::InvalidProcedureCall));
    }
    const int caret = box->cursorPosition();
    box->setText(converted);
    box->setCursorPosition(std::min<int>(caret, static_cast<int>(converted.size())));
}

namespace {

// Whether a process other than this one holds an fcntl lock (of either kind, so
// one that would block a write lock) on the file with this device and inode.
// The kernel's lock table is read instead of probing with F_GETLK through a
// descriptor of our own: closing such a descriptor would drop every POSIX lock
// this process holds on the file, the database engine's own locks included.
bool lockedByAnotherProcess(dev_t dev, ino_t ino) {
    std::ifstream locks("/proc/locks");
    if (!locks) return false;
    const long self = static_cast<long>(::getpid());
    std::string line;
    while (std::getline(locks, line)) {
        std::istringstream in(line);
        std::string id, kind, mode, access, pidText, devIno;
        in >> id >> kind;
        if (kind == "->") continue;  // a waiter, not a holder
        in >> mode >> access >> pidText >> devIno;
        if (kind != "POSIX" && kind != "OFDLCK") continue;
        unsigned int major = 0, minor = 0;
        unsigned long long inode = 0;
        if (std::sscanf(devIno.c_str(), "%x:%x:%llu", &major, &minor, &inode) != 3) continue;
        if (major != ::major(dev) || minor != ::minor(dev) || inode != static_cast<unsigned long long>(ino))
            continue;
        long pid = 0;
        try {
            pid = std::stol(pidText);
        } catch (...) {
            pid = -1;
        }
        // Our own POSIX locks never count (F_GETLK ignores them too); an
        // open-file-description lock conflicts with everyone.
        if (kind == "POSIX" && pid == self) continue;
        return true;
    }
    return false;
}

}  // namespace

FileLockState fileLockState(const QString& path) {
    if (path.isEmpty()) return FileLockState::Missing;
    const QByteArray native = QFile::encodeName(path);
    struct stat st {};
    if (::stat(native.constData(), &st) != 0) return FileLockState::Missing;
    // Not a plain file (a folder): it cannot be opened as a file.
    if (!S_ISREG(st.st_mode)) return FileLockState::Locked;
    if (::faccessat(AT_FDCWD, native.constData(), R_OK, AT_EACCESS) != 0) return FileLockState::Locked;
    if (lockedByAnotherProcess(st.st_dev, st.st_ino)) return FileLockState::Locked;
    return FileLockState::Free;
}

bool IsFileLocked(const QString& path) {
    return fileLockState(path) == FileLockState::Locked;
}

bool IsInArray(const QStringList& array, const QString& text, std::int16_t start) {
    if (start < 0) throw VbError(err::SubscriptOutOfRange, standardErrorText(err::SubscriptOutOfRange));
    for (qsizetype i = start; i < array.size(); ++i)
        if (array.at(i) == text) return true;
    return false;
}

bool IsDateInFiscalYear(const QString& text) {
    DateValue d;
    if (!vb::parseDate(text, &d)) return false;
    const int year = gParam().ReportYear;
    const DateValue first = vb::dateSerial(year, 7, 1);
    const DateValue last = vb::dateSerial(year + 1, 6, 30);
    return first.serial <= d.serial && last.serial >= d.serial;
}

}  // namespace pd
