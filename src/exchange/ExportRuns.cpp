#include "exchange/ExportRuns.h"

#include "platform/db/Connection.h"
#include "platform/files/CheckedFile.h"

#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QRandomGenerator>
#include <QRegularExpression>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <dirent.h>
#include <stdexcept>
#include <utility>
#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace pd::exchange {

namespace runs {

namespace {

const QString kSealingPrefix = QStringLiteral(".sealing-");
const QString kSealingTime = QStringLiteral("yyyyMMddHHmmss");
const QString kCopyPrefix = QStringLiteral(".export-");
constexpr int kCopyDigits = 16;
const QString kKindExport = QStringLiteral("export");
const QString kKindCopy = QStringLiteral("copy");

QByteArray native(const QString& path) { return QFile::encodeName(path); }

QString kindText(Kind kind) { return kind == Kind::Export ? kKindExport : kKindCopy; }

QString userName(uid_t uid) {
    const struct passwd* pw = ::getpwuid(uid);
    return pw && pw->pw_name ? QString::fromLocal8Bit(pw->pw_name) : QString::number(uid);
}

// What stands under the runs file's name.
struct RunsFile {
    enum class State { Absent, Own, Link, NotAFile, OthersFile, OpenToOthers, Unreadable };
    State state = State::Absent;
    uid_t owner = 0;
    QByteArray text;   // the content of an own file

    // Why the file is not used, and what the user can do; empty when it is.
    QString refusal() const {
        switch (state) {
        case State::Absent:
        case State::Own: return QString();
        case State::Link: return QStringLiteral("it is a symbolic link, which the program does not follow; remove the link");
        case State::NotAFile: return QStringLiteral("it is not a plain file; remove it");
        case State::OthersFile:
            return QStringLiteral("it belongs to the user ") + userName(owner) +
                   QStringLiteral(", not to you; that user or the administrator can remove it");
        case State::OpenToOthers:
            return QStringLiteral("other users may write it; remove it, or take the write permission of group and "
                                  "others away (chmod go-w)");
        case State::Unreadable: return QStringLiteral("it cannot be read; remove it");
        }
        return QString();
    }
};

QString runsPath(const QDir& exportFolder) { return exportFolder.filePath(fileName()); }

// Opens the runs file without following a link and reads it if it is this
// user's plain file that nobody else may write.
RunsFile inspect(const QDir& exportFolder) {
    RunsFile out;
    const int fd = ::open(native(runsPath(exportFolder)).constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        struct stat st {};
        if (errno == ENOENT) return out;
        out.state = ::lstat(native(runsPath(exportFolder)).constData(), &st) == 0 && S_ISLNK(st.st_mode)
                        ? RunsFile::State::Link
                        : RunsFile::State::Unreadable;
        return out;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0) {
        out.state = RunsFile::State::Unreadable;
    } else if (!S_ISREG(st.st_mode)) {
        out.state = RunsFile::State::NotAFile;
    } else if (st.st_uid != ::getuid()) {
        out.state = RunsFile::State::OthersFile;
        out.owner = st.st_uid;
    } else if (st.st_mode & (S_IWGRP | S_IWOTH)) {
        out.state = RunsFile::State::OpenToOthers;
    } else {
        QFile f;
        if (f.open(fd, QIODevice::ReadOnly, QFileDevice::DontCloseHandle)) {
            out.text = f.readAll();
            out.state = RunsFile::State::Own;
        } else {
            out.state = RunsFile::State::Unreadable;
        }
    }
    ::close(fd);
    return out;
}

// The entries of a runs file's text; said gets a line for each line that
// names nothing of the program's own forms.
std::vector<Entry> parse(const QByteArray& text, QStringList* said) {
    std::vector<Entry> entries;
    for (const QByteArray& line : text.split('\n')) {
        if (line.isEmpty()) continue;
        const QString l = QString::fromUtf8(line);
        const qsizetype tab = l.indexOf(QLatin1Char('\t'));
        const QString kind = l.left(tab), name = tab < 0 ? QString() : l.mid(tab + 1);
        if (kind == kKindExport && isSealingName(name)) {
            entries.push_back({Kind::Export, name});
        } else if (kind == kKindCopy && isCopyName(name)) {
            entries.push_back({Kind::Copy, name});
        } else if (said) {
            *said << QStringLiteral("Export/") + fileName() + QStringLiteral(" names \"") + (tab < 0 ? l : name) +
                         QStringLiteral("\", which is not a name the program gives what it makes; it was left as it is.");
        }
    }
    return entries;
}

void save(const QDir& exportFolder, const std::vector<Entry>& entries) {
    const QString path = runsPath(exportFolder);
    const RunsFile now = inspect(exportFolder);
    if (!now.refusal().isEmpty()) throw files::FileWriteError(path, 0, now.refusal());
    if (entries.empty()) {
        if (now.state == RunsFile::State::Own) QFile::remove(path);
        return;
    }
    QByteArray text;
    for (const Entry& e : entries) text += kindText(e.kind).toUtf8() + '\t' + e.name.toUtf8() + '\n';
    files::writeFile(path, text,
                     {.access = files::WriteOptions::Access::OwnerOnly, .links = files::WriteOptions::Links::Refused});
}

std::vector<Entry> read(const QDir& exportFolder, QStringList* said = nullptr) {
    const RunsFile file = inspect(exportFolder);
    if (!file.refusal().isEmpty()) {
        if (said)
            *said << QStringLiteral("Export/") + fileName() + QStringLiteral(" was left as it is: ") + file.refusal() +
                         QLatin1Char('.');
        return {};
    }
    return parse(file.text, said);
}

// A descriptor, closed with its scope.
class Fd {
public:
    explicit Fd(int fd = -1) : m_fd(fd) {}
    Fd(Fd&& o) noexcept : m_fd(std::exchange(o.m_fd, -1)) {}
    ~Fd() {
        if (m_fd >= 0) ::close(m_fd);
    }
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    Fd& operator=(Fd&&) = delete;
    int get() const { return m_fd; }
    int release() { return std::exchange(m_fd, -1); }
    explicit operator bool() const { return m_fd >= 0; }

private:
    int m_fd;
};

std::function<void(const QString&)>& checkedHook() {
    static std::function<void(const QString&)> hook;
    return hook;
}

void checked(const QString& name) {
    if (checkedHook()) checkedHook()(name);
}

QString refusalOf(const struct stat& st) {
    if (!(st.st_mode & (S_IWGRP | S_IWOTH)) || (st.st_mode & S_ISVTX)) return QString();
    return QStringLiteral("other users may write it and it has no sticky bit, so that they could rename what the "
                          "program makes there and put something else under its name; take their write permission "
                          "away (chmod go-w) or set the sticky bit (chmod +t)");
}

// The export folder, opened (the folder a link of the program folder's
// names is the export folder), and why it is not used; fd is not set when
// the folder cannot be opened.
struct OpenFolder {
    Fd fd;
    QString refusal;
};

OpenFolder openFolder(const QDir& exportFolder) {
    OpenFolder out{Fd(::open(native(exportFolder.path()).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)), QString()};
    struct stat st {};
    if (out.fd && ::fstat(out.fd.get(), &st) == 0) out.refusal = refusalOf(st);
    return out;
}

QString folderRefusalLine(const QString& refusal) {
    return QStringLiteral("Export/ was left as it is: ") + refusal + QLatin1Char('.');
}

// The entry of the folder open at dir, opened without following a link,
// when it is this user's of the given type (its status in st); not set
// otherwise.
Fd openOwn(int dir, const QString& name, mode_t type, struct stat* st) {
    const int flags = O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | (type == S_IFDIR ? O_DIRECTORY : 0);
    Fd fd(::openat(dir, native(name).constData(), flags));
    if (!fd || ::fstat(fd.get(), st) != 0 || (st->st_mode & S_IFMT) != type || st->st_uid != ::getuid()) return Fd();
    return fd;
}

// Whether the name of the folder open at dir still names the entry checked.
bool stillNames(int dir, const QString& name, const struct stat& checkedStat) {
    struct stat now {};
    return ::fstatat(dir, native(name).constData(), &now, AT_SYMLINK_NOFOLLOW) == 0 && now.st_dev == checkedStat.st_dev &&
           now.st_ino == checkedStat.st_ino;
}

// Removes all the folder open at fd holds, through it: nothing is looked up
// by a path outside it, no link followed (a link is removed as a link).
bool emptyFolder(int fd) {
    QList<QByteArray> names;
    {
        Fd listed(::dup(fd));
        DIR* d = listed ? ::fdopendir(listed.get()) : nullptr;
        if (!d) return false;
        listed.release();   // the stream owns it
        while (const struct dirent* e = ::readdir(d)) {
            const QByteArray n(e->d_name);
            if (n != "." && n != "..") names << n;
        }
        ::closedir(d);
    }
    bool ok = true;
    for (const QByteArray& n : names) {
        if (::unlinkat(fd, n.constData(), 0) == 0) continue;
        if (errno != EISDIR && errno != EPERM) {
            ok = false;
            continue;
        }
        Fd sub(::openat(fd, n.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
        ok = sub && emptyFolder(sub.get()) && ::unlinkat(fd, n.constData(), AT_REMOVEDIR) == 0 && ok;
    }
    return ok;
}

// Removes the folder checked (open at fd, its status st) and all it holds;
// its name in the folder open at dir goes only while it names that folder.
bool removeCheckedFolder(int dir, const QString& name, int fd, const struct stat& st) {
    return emptyFolder(fd) && stillNames(dir, name, st) && ::unlinkat(dir, native(name).constData(), AT_REMOVEDIR) == 0;
}

// The names of the folder's entries of a form.
QStringList namesOfForm(const QDir& folder, bool (*isOfForm)(const QString&)) {
    QStringList names;
    for (const QString& name : folder.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot))
        if (isOfForm(name)) names << name;
    return names;
}

bool isSealingNameOnly(const QString& name) { return isSealingName(name); }

}  // namespace

QString fileName() { return QStringLiteral(".certified-exports-") + QString::number(::getuid()); }

QString sealingName(const QDateTime& exportTime, const QString& fileName) {
    return kSealingPrefix + QLocale::c().toString(exportTime, kSealingTime) + QLatin1Char('-') + fileName;
}

bool isSealingName(const QString& name, QDateTime* when, QString* fileName) {
    // ".sealing-", the time, "-", then the file's name as the export gives it:
    // version, year, period (C: corrections), county, district and school
    // for the logon groups that have them, and the same time again.
    static const QRegularExpression form(
        QStringLiteral("^\\.sealing-(\\d{14})-(V\\d+_\\d+_\\d{4}_\\d+C?_\\d+(?:_\\d+){0,2}_([A-Z][a-z]{2}_\\d{2}_\\d{4}_"
                       "\\d{2}_\\d{2}_\\d{2}))$"));
    const QRegularExpressionMatch m = form.match(name);
    if (!m.hasMatch()) return false;
    const QDateTime time = QDateTime::fromString(m.captured(1), kSealingTime);
    if (!time.isValid() || QLocale::c().toString(time, QStringLiteral("MMM_dd_yyyy_HH_mm_ss")) != m.captured(3))
        return false;
    if (when) *when = time;
    if (fileName) *fileName = m.captured(2);
    return true;
}

QString newCopyName() {
    return kCopyPrefix +
           QStringLiteral("%1").arg(QRandomGenerator::system()->generate64(), kCopyDigits, 16, QLatin1Char('0'));
}

bool isCopyName(const QString& name) {
    if (name.size() != kCopyPrefix.size() + kCopyDigits || !name.startsWith(kCopyPrefix)) return false;
    for (const QChar c : QStringView(name).mid(kCopyPrefix.size()))
        if (!((c >= QLatin1Char('0') && c <= QLatin1Char('9')) || (c >= QLatin1Char('a') && c <= QLatin1Char('f'))))
            return false;
    return true;
}

void add(const QDir& exportFolder, const Entry& entry) {
    if (const QString refusal = folderRefusal(exportFolder); !refusal.isEmpty())
        throw files::FileWriteError(exportFolder.path(), 0, refusal);
    std::vector<Entry> entries = read(exportFolder);
    entries.push_back(entry);
    save(exportFolder, entries);
}

void remove(const QDir& exportFolder, const Entry& entry) noexcept { remove(exportFolder, std::vector<Entry>{entry}); }

void remove(const QDir& exportFolder, const std::vector<Entry>& ended) noexcept {
    if (ended.empty()) return;
    try {
        std::vector<Entry> entries = read(exportFolder);
        const auto was = entries.size();
        std::erase_if(entries, [&](const Entry& e) { return std::find(ended.begin(), ended.end(), e) != ended.end(); });
        if (entries.size() != was) save(exportFolder, entries);
    } catch (...) {
    }
}

QString folderRefusal(const QDir& exportFolder) { return openFolder(exportFolder).refusal; }

OwnFolder::OwnFolder(const QString& path) {
    const QFileInfo info(path);
    m_name = info.fileName();
    Fd parent(::open(native(info.path()).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    struct stat st {};
    Fd folder = parent ? openOwn(parent.get(), m_name, S_IFDIR, &st) : Fd();
    if (!folder)
        throw std::runtime_error(native(m_name).toStdString() + ": not the folder the export made; it was left as it is");
    m_parent = parent.release();
    m_folder = folder.release();
}

OwnFolder::~OwnFolder() {
    struct stat st {};
    if (::fstat(m_folder, &st) == 0) removeCheckedFolder(m_parent, m_name, m_folder, st);
    ::close(m_folder);
    ::close(m_parent);
}

void setCheckedHook(std::function<void(const QString& name)> hook) { checkedHook() = std::move(hook); }

QStringList removePlainCopies(const QDir& exportFolder, QStringList* said) {
    QStringList removed;
    const OpenFolder folder = openFolder(exportFolder);
    if (!folder.refusal.isEmpty()) {
        if (said) *said << folderRefusalLine(folder.refusal);
        return removed;
    }
    std::vector<Entry> entries = read(exportFolder, said);
    if (folder.fd)
        for (const QString& name : namesOfForm(exportFolder, isCopyName)) {
            struct stat st {};
            const Fd copy = openOwn(folder.fd.get(), name, S_IFDIR, &st);
            if (!copy) continue;
            checked(name);
            if (removeCheckedFolder(folder.fd.get(), name, copy.get(), st)) removed << name;
        }
    const auto was = entries.size();
    std::erase_if(entries, [&](const Entry& e) {
        return e.kind == Kind::Copy && !QFileInfo::exists(exportFolder.filePath(e.name)) &&
               !QFileInfo(exportFolder.filePath(e.name)).isSymLink();
    });
    try {
        if (entries.size() != was) save(exportFolder, entries);
    } catch (const std::exception&) {
        // The lines stay; the next start finds what they name gone.
    }
    return removed;
}

}  // namespace runs

ExportLeftovers finishInterruptedExports(const QString& programFolder, db::Connection& working) {
    ExportLeftovers out;
    const QDir folder(QDir(programFolder).filePath(QStringLiteral("Export")));
    if (!folder.exists()) return out;
    out.removed = runs::removePlainCopies(folder, &out.said);
    const runs::OpenFolder open = runs::openFolder(folder);
    if (!open.fd || !open.refusal.isEmpty()) return out;   // the refusal is said
    const int dir = open.fd.get();
    // The sealed files of this user found by their form; the runs file's
    // lines only say which were begun, and are taken out once done.
    std::vector<runs::Entry> entries = runs::read(folder);
    const auto was = entries.size();
    for (const QString& sealingName : runs::namesOfForm(folder, runs::isSealingNameOnly)) {
        QDateTime when;
        QString name;
        runs::isSealingName(sealingName, &when, &name);
        struct stat st {};
        if (!runs::openOwn(dir, sealingName, S_IFREG, &st)) {
            out.said << QStringLiteral("Export/") + sealingName +
                            QStringLiteral(" was left as it is: it is not a file of yours the program made.");
            continue;
        }
        bool isRecorded = false;
        try {
            isRecorded = working.scalar(QStringLiteral("SELECT COUNT(*) FROM EXPORT_FILE_INFO WHERE CERTIFIED_DATE = ?"),
                                        {Variant(when)})
                             .toLong() > 0;
        } catch (const std::exception&) {
            continue;   // the record cannot be read now: the run waits for the next start
        }
        // What is renamed or removed is the file checked, while its name names it.
        runs::checked(sealingName);
        if (!runs::stillNames(dir, sealingName, st)) continue;
        if (isRecorded) {
            if (::renameat(dir, runs::native(sealingName).constData(), dir, runs::native(name).constData()) != 0) continue;
            out.placed << name;
            out.finished << name;
        } else {
            if (::unlinkat(dir, runs::native(sealingName).constData(), 0) != 0) continue;
            out.removed << sealingName;
            out.undone << name;
        }
    }
    // A run of the runs file whose sealed file is gone: finished when it has
    // its name, else undone.
    std::erase_if(entries, [&](const runs::Entry& e) {
        if (e.kind != runs::Kind::Export) return false;
        if (QFileInfo::exists(folder.filePath(e.name)) || QFileInfo(folder.filePath(e.name)).isSymLink()) return false;
        QString name;
        runs::isSealingName(e.name, nullptr, &name);
        if (!out.finished.contains(name) && !out.undone.contains(name)) {
            const QFileInfo placed(folder.filePath(name));
            (placed.isFile() ? out.finished : out.undone) << name;
        }
        return true;
    });
    try {
        if (entries.size() != was) runs::save(folder, entries);
    } catch (const std::exception&) {
        // The lines stay; the next start finds what they name done.
    }
    return out;
}

QString interruptedExportsText(const ExportLeftovers& leftovers) {
    QStringList lines;
    for (const QString& name : leftovers.finished)
        lines << QStringLiteral("The certified export ") + name +
                     QStringLiteral(", interrupted after it was recorded, was finished: the file is in the Export folder.");
    for (const QString& name : leftovers.undone)
        lines << QStringLiteral("The certified export ") + name +
                     QStringLiteral(", interrupted before it was recorded, was not finished: nothing was exported. "
                                    "Export again.");
    lines << leftovers.said;
    return lines.join(QStringLiteral("\r\n"));
}

}  // namespace pd::exchange
