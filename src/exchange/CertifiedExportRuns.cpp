// The runs file of the certified export and what killed runs left.

#include "exchange/CertifiedExportRun.h"

namespace pd::exchange::certexport {

// A sealed file waits in the export folder under this name until the working
// database records its export: ".sealing-", the export time, "-", the name.
const QString kSealingPrefix = QStringLiteral(".sealing-");
const QString kSealingTime = QStringLiteral("yyyyMMddHHmmss");

// Renames from over to, replacing a file of that name in one step.
bool renameOver(const QString& from, const QString& to) {
    return std::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) == 0;
}

QString sealingName(const QDateTime& exportTime, const QString& fileName) {
    return kSealingPrefix + QLocale::c().toString(exportTime, kSealingTime) + QLatin1Char('-') + fileName;
}

// What the runs under way have made in the export folder, one line each,
// kind and name: "export" and the sealing name of a run begun (its export
// time and file name), "copy" and the folder of its plain copy. A run adds a
// line before it makes what the line names and takes it out once that is
// gone; a run that is killed leaves its lines, and the next start finishes
// or removes what they name, and nothing else (finishInterruptedExports).
const QString kRunsFile = QStringLiteral(".certified-exports");


// A name the runs file may hold: a plain name of this folder.
bool plainName(const QString& name) {
    return !name.isEmpty() && name != QLatin1String(".") && name != QLatin1String("..") &&
           !name.contains(QLatin1Char('/')) && !name.contains(QLatin1Char('\t')) && !name.contains(QLatin1Char('\n'));
}

std::vector<RunEntry> readRuns(const QDir& exportFolder) {
    std::vector<RunEntry> runs;
    QFile f(exportFolder.filePath(kRunsFile));
    if (!f.open(QIODevice::ReadOnly)) return runs;
    for (const QByteArray& line : f.readAll().split('\n')) {
        const QString text = QString::fromUtf8(line);
        const qsizetype tab = text.indexOf(QLatin1Char('\t'));
        if (tab < 0) continue;
        RunEntry e{text.left(tab), text.mid(tab + 1)};
        if ((e.kind == kRunExport || e.kind == kRunCopy) && plainName(e.name)) runs.push_back(std::move(e));
    }
    return runs;
}

// Writes the runs file through the checked writer; an empty list removes it.
void writeRuns(const QDir& exportFolder, const std::vector<RunEntry>& runs) {
    const QString path = exportFolder.filePath(kRunsFile);
    if (runs.empty()) {
        QFile::remove(path);
        return;
    }
    QByteArray text;
    for (const RunEntry& e : runs) text += e.kind.toUtf8() + '\t' + e.name.toUtf8() + '\n';
    files::writeFile(path, text, {.access = files::WriteOptions::Access::OwnerOnly});
}

void addRun(const QDir& exportFolder, const RunEntry& entry) {
    std::vector<RunEntry> runs = readRuns(exportFolder);
    runs.push_back(entry);
    writeRuns(exportFolder, runs);
}

// Takes the entry out; a failure to write leaves it for the next start, which
// finds what it names gone or removes it then.
void removeRun(const QDir& exportFolder, const RunEntry& entry) noexcept {
    try {
        std::vector<RunEntry> runs = readRuns(exportFolder);
        const auto was = runs.size();
        std::erase(runs, entry);
        if (runs.size() != was) writeRuns(exportFolder, runs);
    } catch (...) {
    }
}

// A folder of this user, not a link: what a run made as its plain copy.
bool ownFolder(const QString& path) {
    struct stat st {};
    return ::lstat(QFile::encodeName(path).constData(), &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == ::getuid();
}

// Removes the plain copies' folders that the runs file names and takes their
// lines out; returns their names. A folder of that name that is not this
// user's own folder stays.
QStringList removePlainCopies(const QDir& exportFolder) {
    QStringList removed;
    std::vector<RunEntry> runs = readRuns(exportFolder);
    const auto was = runs.size();
    std::erase_if(runs, [&](const RunEntry& e) {
        if (e.kind != kRunCopy) return false;
        const QString path = exportFolder.filePath(e.name);
        if (!QFileInfo::exists(path) && !QFileInfo(path).isSymLink()) return true;
        if (!ownFolder(path)) return true;
        if (!QDir(path).removeRecursively()) return false;
        removed << e.name;
        return true;
    });
    if (runs.size() != was) writeRuns(exportFolder, runs);
    return removed;
}

}  // namespace pd::exchange::certexport

namespace pd::exchange {

using namespace certexport;

ExportLeftovers finishInterruptedExports(const QString& programFolder, db::Connection& working) {
    ExportLeftovers out;
    const QDir folder(QDir(programFolder).filePath(QStringLiteral("Export")));
    if (!folder.exists()) return out;
    out.removed = removePlainCopies(folder);
    std::vector<RunEntry> runs = readRuns(folder);
    const auto was = runs.size();
    std::erase_if(runs, [&](const RunEntry& run) {
        if (run.kind != kRunExport) return false;
        // ".sealing-", the export time, "-", the name.
        const QString rest = run.name.mid(kSealingPrefix.size());
        const QDateTime when = QDateTime::fromString(rest.left(kSealingTime.size()), kSealingTime);
        const QString name = rest.mid(kSealingTime.size() + 1);
        if (!run.name.startsWith(kSealingPrefix) || !when.isValid() || rest.mid(kSealingTime.size(), 1) != QLatin1String("-") ||
            name.isEmpty())
            return true;
        bool isRecorded = false;
        try {
            isRecorded = working.scalar(QStringLiteral("SELECT COUNT(*) FROM EXPORT_FILE_INFO WHERE CERTIFIED_DATE = ?"),
                                        {Variant(when)})
                             .toLong() > 0;
        } catch (const std::exception&) {
            return false;   // the record cannot be read now: the run waits for the next start
        }
        const QString sealed = folder.filePath(run.name);
        const QFileInfo sealedInfo(sealed);
        const bool sealedHere = sealedInfo.isFile() && !sealedInfo.isSymLink();
        if (isRecorded) {
            if (sealedHere) {
                if (!renameOver(sealed, folder.filePath(name))) return false;
                out.placed << name;
            }
            if (QFileInfo(folder.filePath(name)).isFile()) out.finished << name;
            return true;
        }
        if (sealedHere && QFile::remove(sealed)) out.removed << run.name;
        out.undone << name;
        return true;
    });
    try {
        if (runs.size() != was) writeRuns(folder, runs);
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
    return lines.join(kCrLf);
}

}  // namespace pd::exchange
